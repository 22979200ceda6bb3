// Labels and GD&T symbols from finished text rows: the leader tied to the datum object in its
// drawing view when the dimension2 asks for it, the leader's end from the terminator symbol or the
// first leader line, drawing positions less the drawing offset, the text-above-leader preference,
// and view independence for a model text.
#include "nx/write/frames/labels.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The association modifier of a leader tied at a drawing position.
constexpr int LABEL_ASSOC_MODIFIER = 0;
// The type printed for a first graphics entry that is missing from a damaged record.
constexpr int MISSING_GRAPHICS_TYPE = -1;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

bool qex()
{
    return nx_write_settings.qex != 0;
}

// The entry at k of a list a file gave: null out of range or for a null list.
template <typename T>
const T* entry_of(T* const* list, int count, int k)
{
    return list == nullptr || k < 0 || k >= count ? nullptr : list[k];
}

const GCO_Dim2_Graphics* graphic_at(const GCO_Dimension2& d, int k)
{
    return entry_of(d.graphics, d.ngraphics, k);
}

bool is_leader_line(const GCO_Dim2_Graphics* g)
{
    return g != nullptr && g->type == DIM2_ROLE_LEADER && g->sub_type == DIM2_GEOM_LINE;
}

// The first leader line in graphics order, or null.
const GCO_Dim2_Graphics* first_leader_line(const GCO_Dimension2& d)
{
    for (int k = 0; k < d.ngraphics; ++k)
        if (is_leader_line(graphic_at(d, k))) return graphic_at(d, k);
    return nullptr;
}

const GCO_Dim2_Term_Symbol* first_symbol(const GCO_Dimension2& d)
{
    return entry_of(d.term_symbols, d.nsymbols, 0);
}

std::string upper(std::string text)
{
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// What one label is made from, and the association and attach type worked out for it.
struct Label_Call {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    int drawing = -1;
    const GCO_Dimension2* dimension = nullptr;
    double origin[3] = {0, 0, 0}; // as given, before the drawing offset
    double offset[2] = {0, 0};
    UF_DRF_object_s association;
    int attach = NX_LEADER_ATTACH_POSITION;
};

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// ---- the datum association

// The datum entity of the first datum: the last slot of its he_id, written to NX (a tag), and
// whether it is a drawing entity; false when none is found.
bool find_datum_object(const Label_Call& c, const GCO_Dim2_Datum& datum, tag_t* object,
                       bool* drawing_entity)
{
    bool found = false;
    for (int k = 0; k < c.count; ++k) {
        const GCO_Data& s = c.slots[k];
        if (s.he_id != datum.he_id) continue;
        // A datum never written to NX has no object to tie the leader to.
        found = s.tg_id > 0;
        *object = found ? static_cast<tag_t>(s.tg_id) : NULL_TAG;
        *drawing_entity = s.header != nullptr && s.header->realm == GCO_REALM_DRAWING;
    }
    return found;
}

// The last view slot whose number is the datum's picture, or null.
const GCO_View* find_datum_view(const Label_Call& c, const GCO_Dim2_Datum& datum)
{
    const GCO_View* found = nullptr;
    for (int k = 0; k < c.count; ++k) {
        const auto* v = slot_record<GCO_View>(c.slots, c.count, k, GCO_VIEW);
        if (v != nullptr && v->number == datum.picture) found = v;
    }
    return found;
}

// The sheet view of the drawing ("<NAME>@0") must exist; 0, or -1 with the write status.
int check_sheet_view(const Label_Call& c)
{
    const auto* d = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    const std::string name =
        upper(d != nullptr && d->name != nullptr ? d->name : "") + NX_SHEET_VIEW_SUFFIX;
    tag_t view = NULL_TAG;
    if (report_uf_failure("calling UF_VIEW_ask_tag_of_view_name",
                          UF_VIEW_ask_tag_of_view_name(name.c_str(), &view)) == 0)
        return 0;
    fail_write();
    return -1;
}

// The NX views of the drawing; an empty list when it cannot be had. Freed with UF_free.
tag_t* drawing_views(const Label_Call& c, int* listed)
{
    const tag_t tag = c.drawing >= 0 && c.drawing < c.count
                          ? static_cast<tag_t>(c.slots[c.drawing].tg_id)
                          : NULL_TAG;
    report_uf_failure("UF_DRAW_ask_num_views", UF_DRAW_ask_num_views(tag, listed));
    tag_t* views = nullptr;
    if (report_uf_failure("UF_DRAW_ask_views", UF_DRAW_ask_views(tag, listed, &views)) != 0) {
        print_error_message("<ERROR> - Unable to get views for drawing tg_id = %d\n",
                            static_cast<int>(tag));
        UF_free(views);
        views = nullptr;
    }
    if (views == nullptr) *listed = 0;
    return views;
}

// The NX view whose name begins with the neutral view's name as the views writer gave it
// (cleaned as a part name, in capitals): true with its name. An empty name matches no view.
bool match_datum_view(const Label_Call& c, const GCO_View& view, std::string* matched)
{
    std::string wanted = view.name != nullptr ? view.name : "";
    sanitise_part_name(wanted);
    wanted = upper(wanted);
    int listed = 0;
    tag_t* views = drawing_views(c, &listed);
    bool found = false;
    for (int i = 0; i < listed && !found && !wanted.empty(); ++i) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        if (report_uf_failure("UF_OBJ_ask_name for view tag", UF_OBJ_ask_name(views[i], name)) != 0)
            break;
        if (kwl_debug()) print_debug_message("<INFO> - view %d = '%s'\n", i, name);
        found = std::strncmp(name, wanted.c_str(), wanted.size()) == 0;
        if (found) *matched = name;
    }
    UF_free(views);
    return found;
}

// The view, type, modifier and point of a leader tied in the matched view: the first terminator
// symbol, else the first leader line's start, else the label origin (then attached at a
// position).
void fill_association(Label_Call& c, const std::string& view_name)
{
    UF_DRF_object_s& a = c.association;
    report_uf_failure("calling UF_VIEW_ask_tag_of_view_name",
                      UF_VIEW_ask_tag_of_view_name(view_name.c_str(), &a.object_view_tag));
    a.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    a.object_assoc_modifier = LABEL_ASSOC_MODIFIER;
    const GCO_Dimension2& d = *c.dimension;
    const GCO_Dim2_Graphics* leader = first_leader_line(d);
    if (const GCO_Dim2_Term_Symbol* s = first_symbol(d)) {
        a.assoc_dwg_pos[0] = s->position.x;
        a.assoc_dwg_pos[1] = s->position.y;
    } else if (leader != nullptr) {
        a.assoc_dwg_pos[0] = leader->dim_graphics.dim_line.start.x;
        a.assoc_dwg_pos[1] = leader->dim_graphics.dim_line.start.y;
    } else {
        a.assoc_dwg_pos[0] = c.origin[0];
        a.assoc_dwg_pos[1] = c.origin[1];
        c.attach = NX_LEADER_ATTACH_POSITION;
    }
}

// Ties the leader to the first datum's object where it can; a problem only leaves the label
// attached at a position. -1 (write status) when the datum's drawing has no sheet view.
int associate_datum(Label_Call& c)
{
    const GCO_Dimension2& d = *c.dimension;
    const GCO_Dim2_Datum* datum = entry_of(d.datum, d.ndatum, 0);
    if (d.associative != DRAFT_YES || datum == nullptr) return 0;
    c.attach = NX_LEADER_ATTACH_OBJECT;
    bool drawing_entity = false;
    if (!find_datum_object(c, *datum, &c.association.object_tag, &drawing_entity)) {
        print_error_message("Error - Cannot find datum object for UG label %d\n", c.id);
        c.attach = NX_LEADER_ATTACH_POSITION;
        return 0;
    }
    const GCO_View* view = find_datum_view(c, *datum);
    if (view == nullptr && drawing_entity) return check_sheet_view(c);
    if (view == nullptr) {
        print_error_message("Error - Cannot find datum view for UG label %d\n", c.id);
        c.attach = NX_LEADER_ATTACH_POSITION;
        return 0;
    }
    std::string matched;
    if (!match_datum_view(c, *view, &matched)) {
        print_error_message("Error - in finding view name for label %d\n", c.id);
        c.attach = NX_LEADER_ATTACH_POSITION;
        return 0;
    }
    fill_association(c, matched);
    return 0;
}

// ---- the leader end and the object made

// The leader's end less the drawing offset (z 0), and whether the text becomes a GD&T symbol
// (no leader at all).
bool leader_end(const Label_Call& c, const double nx_origin[3], double end[3])
{
    const GCO_Dimension2& d = *c.dimension;
    end[0] = nx_origin[0], end[1] = nx_origin[1], end[2] = 0;
    const GCO_Dim2_Graphics* first = graphic_at(d, 0);
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    count_dim2_graphics(&d, &leaders, &frames, &dimension_lines, &others);
    if (const GCO_Dim2_Term_Symbol* s = first_symbol(d)) {
        end[0] = s->position.x - c.offset[0];
        end[1] = s->position.y - c.offset[1];
    } else if (is_leader_line(first)) {
        const Dim2_Line& l = first->dim_graphics.dim_line;
        const double from_start = std::hypot(l.start.x - c.origin[0], l.start.y - c.origin[1]);
        const double from_end = std::hypot(l.end.x - c.origin[0], l.end.y - c.origin[1]);
        const Vec2& far = from_start > from_end ? l.start : l.end;
        end[0] = far.x - c.offset[0];
        end[1] = far.y - c.offset[1];
    } else if (leaders > 0) {
        print_warn_message("Warning - leader graphics type (%d) unsupported\n",
                           first != nullptr ? first->type : MISSING_GRAPHICS_TYPE);
    } else {
        return true;
    }
    return false;
}

void print_positions(const Label_Call& c, const double nx_origin[3], const double end[3])
{
    print_debug_message("<DIM_INFO> - originx = %f, originy = %f\n", c.origin[0], c.origin[1]);
    print_debug_message("<DIM_INFO> - model_pos[0] = %f, model_pos[1] = %f\n", end[0], end[1]);
}

int create_symbol(const Label_Call& c, char rows[][TEXT_ROW_SIZE], int row_count,
                  const double nx_origin[3], double end[3], tag_t* tag)
{
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - GDT info :\n");
        print_positions(c, nx_origin, end);
        print_debug_message("<DIM_INFO> - origin[0], [1] = %f %f\n", nx_origin[0], nx_origin[1]);
    }
    return report_uf_failure(
        "UF_DRF_create_gdt_symbol",
        UF_DRF_create_gdt_symbol(row_count, rows, nx_origin, NX_GDT_SYMBOL_LEADER_PLAIN, c.attach,
                                 &c.association, end, NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, tag));
}

int create_label(const Label_Call& c, char rows[][TEXT_ROW_SIZE], int row_count,
                 const double nx_origin[3], double end[3], tag_t* tag)
{
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - Label info :\n");
        print_positions(c, nx_origin, end);
        print_debug_message("<DIM_INFO> - leader_attach_type = %d\n", c.attach);
        print_debug_message("<DIM_INFO> - origin[0], [1] = %f %f\n", nx_origin[0], nx_origin[1]);
    }
    if (qex())
        set_text_above_leader_ug(c.dimension);
    else
        report_uf_failure("UF_DRF_set_text_above_leader",
                          UF_DRF_set_text_above_leader(LABEL_TEXT_LEADER_DEFAULT));
    return report_uf_failure(
        "UF_DRF_create_label",
        UF_DRF_create_label(row_count, rows, nx_origin, c.attach, &c.association, end, tag));
}

void print_text_above_leader()
{
    int value = 0;
    if (report_uf_failure("UF_DRF_ask_text_above_leader", UF_DRF_ask_text_above_leader(&value)) ==
        0)
        print_debug_message("<DIM_INFO> - text above leader option = %d\n", value);
}

// The object made, its status reported; -1 (error, write status) when NX made none, or when a
// model text's view dependency cannot be removed (the tag kept).
int make_object(const Label_Call& c, char rows[][TEXT_ROW_SIZE], int row_count, tag_t* tag)
{
    const double nx_origin[3] = {c.origin[0] - c.offset[0], c.origin[1] - c.offset[1], c.origin[2]};
    double end[3];
    const bool symbol = leader_end(c, nx_origin, end);
    if (kwl_debug()) print_text_above_leader();
    if (symbol)
        create_symbol(c, rows, row_count, nx_origin, end, tag);
    else
        create_label(c, rows, row_count, nx_origin, end, tag);
    if (*tag == NULL_TAG) {
        print_error_message("Error : Failure creating ZID Text \n");
        fail_write();
        return -1;
    }
    if (c.drawing < 0) {
        const int status = uc6401("", *tag);
        if (status != 0) {
            print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                                static_cast<int>(*tag));
            fail_write();
            return -1;
        }
    }
    return 0;
}

// ---- the text-above-leader preference

// The end of the leader at the place of the leader count, and the last frame entry's centre;
// (0, 0) each when not found.
void leader_and_frame(const GCO_Dimension2& d, int leaders, Vec2* leader, Vec2* frame)
{
    *leader = *frame = Vec2{0, 0};
    for (int k = 0; k < d.ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = graphic_at(d, k);
        if (g == nullptr) continue;
        if (is_leader_line(g) && k + 1 == leaders) *leader = g->dim_graphics.dim_line.end;
        if (g->type != DIM2_ROLE_FRAME) continue;
        if (g->sub_type == DIM2_GEOM_LINE) {
            const Dim2_Line& l = g->dim_graphics.dim_line;
            *frame = Vec2{(l.start.x + l.end.x) / 2, (l.start.y + l.end.y) / 2};
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            *frame = g->dim_graphics.dim_arc.origin;
        }
    }
}

} // namespace

int create_label_ug(GCO_Data* slots, int count, int id, char rows[][TEXT_ROW_SIZE], int row_count,
                    double origin_x, double origin_y, double origin_z, double offset_x,
                    double offset_y, int drawing, tag_t* tag)
{
    if (tag == nullptr) return -1;
    *tag = NULL_TAG;
    Label_Call c;
    c.dimension = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (c.dimension == nullptr) {
        print_error_message("Error - Entity %d is not a dimension2 to write\n", id);
        fail_write();
        return -1;
    }
    c.slots = slots, c.count = count, c.id = id, c.drawing = drawing;
    c.origin[0] = origin_x, c.origin[1] = origin_y, c.origin[2] = origin_z;
    c.offset[0] = offset_x, c.offset[1] = offset_y;
    report_uf_failure("UF_DRF_init_object_structure", UF_DRF_init_object_structure(&c.association));
    if (associate_datum(c) != 0) return -1;
    if (qex() && nx_write_environment.attach_label_to_dwg_pos) c.attach = NX_LEADER_ATTACH_POSITION;
    if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON &&
        print_drf_preferences(id, NULL_TAG, 0) != 0)
        print_error_message("Error in printing old drafting parameters\n");
    if (make_object(c, rows, row_count, tag) != 0) return -1;
    if (kwl_debug()) {
        print_debug_message("<DIM_INFO> - drafting parameters of created label\n");
        print_drf_preferences(id, *tag, 0);
    }
    return 0;
}

int set_text_above_leader_ug(const GCO_Dimension2* dimension)
{
    if (qex() && nx_write_environment.text_leader.set)
        return report_uf_failure(
            "UF_DRF_set_text_above_leader",
            UF_DRF_set_text_above_leader(std::atoi(nx_write_environment.text_leader.c_str())));
    if (dimension == nullptr) return 0;
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    count_dim2_graphics(dimension, &leaders, &frames, &dimension_lines, &others);
    Dim2_Text_Direction direction = Dim2_Text_Direction::inclined;
    double angle = 0;
    if (!dim2_text_direction(dimension, &direction, &angle))
        direction = Dim2_Text_Direction::inclined;
    if (dimension->ngraphics <= 0 || leaders == 0 || frames == 0 ||
        direction == Dim2_Text_Direction::inclined)
        return 0;
    Vec2 leader, frame;
    leader_and_frame(*dimension, leaders, &leader, &frame);
    const bool beyond =
        direction == Dim2_Text_Direction::horizontal ? frame.y > leader.y : frame.x > leader.x;
    const int value = beyond ? LABEL_TEXT_ABOVE_LEADER : LABEL_TEXT_BELOW_LEADER;
    if (kwl_debug()) print_debug_message("<DIM_INFO> - Text leader set to  %d\n", value);
    return report_uf_failure("UF_DRF_set_text_above_leader", UF_DRF_set_text_above_leader(value));
}
