/*
 * Creates an NX ordinate dimension in three stages: an origin on the first object, a margin on
 * that origin, and the dimension from the margin to the second object. The first graphic of the
 * dimension must be a line, since its start places the margin and its direction selects the
 * quadrant and the sign of the margin offset. Origins are kept with their margins in a list shared
 * by all calls, so later dimensions on the same object, view, quadrant and direction hang from the
 * same margin. The list holds NX tags and lasts until it is reset.
 */
#include "nx/write/dimensions/associative/ordinate_dimension.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The ordinate dimension's sub_type: the direction it measures along.
constexpr int ORD_HORIZONTAL = 0;
constexpr int ORD_VERTICAL = 1;
// Datums of an ordinate dimension: the origin's, the one dimensioned, the third.
constexpr int ORD_DATUMS = 3;

// Quadrant codes handed to NX with an origin.
constexpr int POS_QUAD_DEFAULT = 1;
// Chosen when the first line's start.x is greater than its end.x; the margin offset changes sign
// with it.
constexpr int POS_QUAD_RIGHT_TO_LEFT = 2; // vertical, drawn from right to left
constexpr int POS_QUAD_DOWNWARDS = 4;     // horizontal, drawn downwards
// Chosen for a first value above zero, whichever way the line is drawn.
constexpr int POS_QUAD_POSITIVE = 5;

constexpr double DEFAULT_OFFSET_FACTOR = 1;
// Room for the longest context built here: a status of up to 11 characters, " calling " and a
// 26-character routine name. snprintf would cut a longer one rather than overrun.
constexpr int CONTEXT_MAX = 64;
constexpr int ORD_NAME_MAX = 32;

// An origin made during the run, with the margin made on it.
struct Ordinate_Origin {
    tag_t origin = NULL_TAG;
    // Part of the search key, together with the margin type: one object can own several entries
    // that differ only in these.
    int pos_quad = POS_QUAD_DEFAULT;
    UF_DRF_object_s object; // object 0 as it was; its association type stays initialised
    // Stays NULL_TAG when the margin could not be made. The entry is stored all the same, and
    // origin_usable is what keeps it from being picked for a later dimension.
    tag_t margin = NULL_TAG;
    int margin_type = NX_ORD_MARGIN_HORIZONTAL;
};

// Newest last; searched from the back.
std::vector<Ordinate_Origin> ordinate_origins;
// Counts attempts rather than successes, so a name is not used twice between two resets even when
// NX refuses an origin.
int ordinate_origins_made = 0;

// The environment's choices for one call. They are read afresh for each dimension, so a changed
// environment takes effect at the next one.
struct Ordinate_Settings {
    double offset_factor = DEFAULT_OFFSET_FACTOR;
    int text_origin = NX_ORD_TEXT_AT_ORIGIN;
    int display = NX_ORD_DISPLAY_ORIGIN;
    bool create_new = false;
};

// Where the origin sits against the dimension and how the margin offset runs.
struct Ordinate_Layout {
    int pos_quad = POS_QUAD_DEFAULT;
    // Signed: negative when the first line runs downwards or from right to left. It is never zero,
    // because read_ordinate_settings replaces a zero before the layout is built.
    double offset_factor = DEFAULT_OFFSET_FACTOR;
    int margin_type = NX_ORD_MARGIN_HORIZONTAL;
    // Points into the dimension's own graphics, so a layout must not outlive the dimension it was
    // built from.
    const Dim2_Line* line = nullptr; // the first graphic
};

bool debug()
{
    return nx_write_environment.debug;
}

// Puts the status number into the message and passes on report_uf_failure's result, which callers
// compare with 0.
int report_numbered_failure(const char* call, int status)
{
    char context[CONTEXT_MAX];
    std::snprintf(context, sizeof context, "%d calling %s", status, call);
    return report_uf_failure(context, status);
}

Ordinate_Settings read_ordinate_settings()
{
    const Nx_Write_Environment& e = nx_write_environment;
    Ordinate_Settings s;
    if (e.ord_offset_fac.set) {
        // atof gives 0 for text that is no number, so such text ends in the warning below along
        // with a literal 0. A negative factor is accepted and reverses the offset.
        s.offset_factor = std::atof(e.ord_offset_fac.c_str());
        // The margin offset is divided by the factor.
        if (s.offset_factor == 0 || !std::isfinite(s.offset_factor)) {
            print_warn_message("Warning - KWL_ORD_OFFSET_FAC '%s' is no usable factor: 1 used\n",
                               e.ord_offset_fac.c_str());
            s.offset_factor = DEFAULT_OFFSET_FACTOR;
        }
    }
    if (e.text_origin) s.text_origin = NX_ORD_TEXT_AUTOMATIC;
    if (e.ord_nodisp_origin) s.display = NX_ORD_HIDE_ORIGIN;
    s.create_new = e.create_new_ord;
    return s;
}

// The first graphic, which places the margin and tells the drawing direction; the file may hold
// none, or something else first.
const Dim2_Line* first_graphic_line(const GCO_Dimension2* dimension)
{
    // Tested before graphics[0] is read. A null result makes the caller give up before any NX
    // object is made.
    if (dimension->ngraphics < 1 || dimension->graphics == nullptr) return nullptr;
    const GCO_Dim2_Graphics* g = dimension->graphics[0];
    // The sub_type has to say line before dim_line is read from the graphic's data.
    if (g == nullptr || g->sub_type != DIM2_GEOM_LINE) return nullptr;
    return &g->dim_graphics.dim_line;
}

// Works out the search key and the offset sign from the drawn line, which must not be null. The
// comparisons are strict, so a line with equal coordinates keeps the default quadrant and the
// positive factor.
Ordinate_Layout ordinate_layout(const GCO_Dimension2* dimension, const Dim2_Line* line,
                                double offset_factor)
{
    Ordinate_Layout l;
    l.line = line;
    l.offset_factor = offset_factor;
    l.margin_type =
        dimension->sub_type == ORD_HORIZONTAL ? NX_ORD_MARGIN_HORIZONTAL : NX_ORD_MARGIN_VERTICAL;
    if (dimension->sub_type == ORD_HORIZONTAL && line->start.y > line->end.y) {
        l.pos_quad = POS_QUAD_DOWNWARDS;
        l.offset_factor = -l.offset_factor;
    } else if (dimension->sub_type == ORD_VERTICAL && line->start.x > line->end.x) {
        l.pos_quad = POS_QUAD_RIGHT_TO_LEFT;
        l.offset_factor = -l.offset_factor;
    }
    // Replaces only the quadrant; a sign already turned stays turned. Example: a horizontal
    // dimension with its line from y 40 to y 10, factor 1 and value 12 first gets quadrant 4 and
    // factor -1, and leaves with quadrant 5 and factor -1.
    if (dimension->nvals > 0 && dimension->value != nullptr && dimension->value[0] > 0)
        l.pos_quad = POS_QUAD_POSITIVE;
    return l;
}

void print_object_lines(int index, const UF_DRF_object_s& o)
{
    print_debug_message("<DIM_INFO> - object[%d].object_tag = %d\n", index, o.object_tag);
    print_debug_message("<DIM_INFO> - object[%d].object_assoc_type = %d\n", index,
                        o.object_assoc_type);
    print_debug_message("<DIM_INFO> - object[%d].object_view_tag = %d\n", index, o.object_view_tag);
    print_debug_message("<DIM_INFO> - object[%d].object_assoc_modifier = %d\n", index,
                        o.object_assoc_modifier);
}

void print_layout(const Ordinate_Layout& l)
{
    print_debug_message("<DIM_INFO> - pos_quad = %d\n", l.pos_quad);
    print_debug_message("<DIM_INFO> - off_fac = %f\n", l.offset_factor);
}

void print_ordinate_start(const GCO_Dimension2* dimension, const UF_DRF_object_s objects[3])
{
    print_debug_message("<DIM_INFO> - DIM2_ORDINATE type %d\n", dimension->sub_type);
    for (int k = 0; k < ORD_DATUMS; ++k)
        print_debug_message("<DIM_INFO> - obj %d, tag = %d, type = %d, mod = %d\n", k,
                            objects[k].object_tag, objects[k].object_assoc_type,
                            objects[k].object_assoc_modifier);
}

void print_origin_entry(const Ordinate_Origin& o)
{
    print_debug_message("<DIM_INFO> - origin_tag = %d\n", o.origin);
    print_debug_message("<DIM_INFO> - pos_quad_id = %d\n", o.pos_quad);
    print_debug_message("<DIM_INFO> - object.object_tag = %d\n", o.object.object_tag);
    print_debug_message("<DIM_INFO> - object.object_view_tag = %d\n", o.object.object_view_tag);
    print_debug_message("<DIM_INFO> - object.object_assoc_type = %d\n", o.object.object_assoc_type);
    print_debug_message("<DIM_INFO> - ord_margin_tag = %d\n", o.margin);
}

// An origin and margin still in the part: one whose margin failed, or of a part since closed,
// cannot carry a dimension.
bool origin_usable(const Ordinate_Origin& o)
{
    return UF_OBJ_ask_status(o.origin) == UF_OBJ_ALIVE &&
           UF_OBJ_ask_status(o.margin) == UF_OBJ_ALIVE;
}

// The association type is left out because stored entries do not carry the caller's. The offset
// factor and the line's position are not compared either, so a reused margin stays where its first
// dimension put it. The NX status queries come last and run only for an entry whose stored fields
// agree.
bool origin_matches(const Ordinate_Origin& o, const Ordinate_Layout& l,
                    const UF_DRF_object_s& object)
{
    return o.object.object_tag == object.object_tag &&
           o.object.object_assoc_modifier == object.object_assoc_modifier &&
           o.object.object_view_tag == object.object_view_tag && o.pos_quad == l.pos_quad &&
           o.margin_type == l.margin_type && origin_usable(o);
}

// The newest origin made for the same object, view, quadrant and direction; null for none.
const Ordinate_Origin* find_ordinate_origin(const Ordinate_Layout& l, const UF_DRF_object_s& object)
{
    if (debug()) {
        print_layout(l);
        print_object_lines(0, object);
        for (auto o = ordinate_origins.rbegin(); o != ordinate_origins.rend(); ++o)
            print_origin_entry(*o);
    }
    // Walking backwards makes the latest entry win when several match, as happens after create_new
    // has added further origins for the same object.
    for (auto o = ordinate_origins.rbegin(); o != ordinate_origins.rend(); ++o) {
        if (!origin_matches(*o, l, object)) continue;
        print_debug_message("<DIM_INFO> - matching ordinate\n");
        UF_DRF_dim_info_s info;
        // For the diagnostics only: a failed query is reported, but the entry is still returned.
        const int status =
            report_uf_failure("asking ord_info", UF_DRF_ask_dim_info(o->origin, &info));
        if (debug() && status == 0) {
            print_debug_message("<DIM_INFO> -   Origin %f %f %f\n", info.origin[0], info.origin[1],
                                info.origin[2]);
            print_debug_message("<DIM_INFO> -   pos_quad_id %d\n", info.pos_quad);
        }
        // A pointer into the vector, good until the next entry is added or the list is cleared.
        return &*o;
    }
    return nullptr;
}

// The margin's leader length: the leader lines' extent across the margin's direction.
double leader_length(const GCO_Dimension2* dimension, int sub_type)
{
    // Stays 0 when there are no leader lines, which gives a margin offset of 0. The loop relies on
    // first_graphic_line having already found the graphics array present.
    double length = 0;
    for (int k = 0; k < dimension->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = dimension->graphics[k];
        if (g == nullptr || g->type != DIM2_ROLE_LEADER || g->sub_type != DIM2_GEOM_LINE) continue;
        const Dim2_Line& line = g->dim_graphics.dim_line;
        // Absolute values, so the drawing direction does not matter here; the sign comes from the
        // offset factor. Example: a horizontal dimension with leader lines from y 50 to 30 and
        // from y 30 to 25 gives 20 + 5 = 25.
        length += sub_type == ORD_HORIZONTAL ? std::fabs(line.start.y - line.end.y)
                                             : std::fabs(line.start.x - line.end.x);
    }
    return length;
}

void print_new_origin_object(const Ordinate_Layout& l, const UF_DRF_object_s& object)
{
    print_layout(l);
    print_object_lines(0, object);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object.object_tag, &type, &subtype);
    print_debug_message("<DIM_INFO> - object[0] - type = %d, subtype = %d, status = %d\n", type,
                        subtype, UF_OBJ_ask_status(object.object_tag));
}

// The margin on a new origin; a failure is reported and leaves the margin NULL_TAG.
tag_t create_margin(const GCO_Dimension2* dimension, const Ordinate_Layout& l, tag_t origin)
{
    // The margin passes through the start of the first graphic, in the plane z = 0.
    const double point[3] = {l.line->start.x, l.line->start.y, 0};
    const bool horizontal = dimension->sub_type == ORD_HORIZONTAL;
    // A horizontal margin runs along x and a vertical one along y, which is why leader_length
    // measures the other axis.
    const double direction[3] = {horizontal ? 1.0 : 0.0, horizontal ? 0.0 : 1.0, 0};
    const double length = leader_length(dimension, dimension->sub_type);
    // Dividing means a larger factor brings a smaller offset: length 25 gives 12.5 with factor 2,
    // and -25 with the factor -1 of a line drawn downwards.
    const double offset = length / l.offset_factor;
    if (debug()) {
        print_debug_message("<DIM_INFO> - margin_xy_point[] = %f %f %f\n", point[0], point[1],
                            point[2]);
        print_debug_message("<DIM_INFO> - total_leader_length = %f\n", length);
        print_debug_message("<DIM_INFO> - marginoffset dist = %f\n", offset);
        print_debug_message("<DIM_INFO> - pos_quad = %d\n", l.pos_quad);
    }
    // An initialised object with nothing set in it: the point and the direction place the margin,
    // not an association.
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t margin = NULL_TAG;
    if (report_numbered_failure("UF_DRF_create_ordmargin",
                                UF_DRF_create_ordmargin(l.margin_type, origin, &none, point,
                                                        direction, offset, &margin)) != 0)
        margin = NULL_TAG;
    return margin;
}

// A new origin on object 0 with its margin, stored first in the list; null when NX makes no
// origin.
const Ordinate_Origin* create_ordinate_origin(const GCO_Dimension2* dimension,
                                              const Ordinate_Layout& l, const Ordinate_Settings& s,
                                              UF_DRF_object_s& object)
{
    if (debug()) print_new_origin_object(l, object);
    char name[ORD_NAME_MAX];
    // Counted up before the NX call, so the first name after a reset is ORD_1 and a refused origin
    // leaves a gap in the numbers.
    std::snprintf(name, sizeof name, "ORD_%d", ++ordinate_origins_made);
    Ordinate_Origin o;
    const int status = UF_DRF_create_ordorigin(&object, l.pos_quad, NX_ORD_INHERIT_VIEW, s.display,
                                               name, &o.origin);
    // Returns before anything is stored, so each entry in the list has an origin that NX reported
    // as made.
    if (report_numbered_failure("UF_DRF_create_ordorigin", status) != 0) return nullptr;
    if (debug())
        print_debug_message("<DIM_INFO> - Ordinate origin '%s', Tag %d created OK\n", name,
                            o.origin);
    UF_DRF_dim_info_s info;
    if (report_uf_failure("asking ord_info", UF_DRF_ask_dim_info(o.origin, &info)) == 0 && debug())
        print_debug_message("<DIM_INFO> -   Origin %f %f %f\n", info.origin[0], info.origin[1],
                            info.origin[2]);
    o.pos_quad = l.pos_quad;
    // Initialised first and then filled field by field, so that whatever is not copied keeps NX's
    // initial value.
    UF_DRF_init_object_structure(&o.object);
    o.object.object_tag = object.object_tag;
    o.object.object_view_tag = object.object_view_tag;
    o.object.object_assoc_modifier = object.object_assoc_modifier;
    o.object.object2_tag = object.object2_tag;
    o.object.assoc_dwg_pos[0] = object.assoc_dwg_pos[0];
    o.object.assoc_dwg_pos[1] = object.assoc_dwg_pos[1];
    o.margin_type = l.margin_type;
    o.margin = create_margin(dimension, l, o.origin);
    // Adding may move the vector's storage, so pointers handed out earlier must no longer be in
    // use. Within one call the search has returned null before this point is reached.
    ordinate_origins.push_back(o);
    return &ordinate_origins.back();
}

void print_dimension_call(const Ordinate_Origin& o, const Ordinate_Layout& l,
                          const UF_DRF_object_s& object)
{
    print_debug_message("<DIM_INFO> - o->ord_margin_tag = %d\n", o.margin);
    print_debug_message("<DIM_INFO> - o->margin_type = %d\n", o.margin_type);
    print_layout(l);
    print_object_lines(1, object);
}

} // namespace

// Needed when the stored tags no longer apply, such as for another part. The numbering restarts as
// well, so the next origin is ORD_1 again.
void reset_ordinate_origins()
{
    ordinate_origins.clear();
    ordinate_origins_made = 0;
}

// Returns 0 with the new tag, or -1 with *tag NULL_TAG. objects[0] carries the origin and
// objects[1] is the one dimensioned; objects[2] is only printed in the diagnostics. An origin made
// before a later failure stays in the part and in the list.
int create_ordinate_dimension2_ug(const GCO_Dimension2* dimension, int, double origin[3],
                                  UF_DRF_text_s* text, UF_DRF_object_s objects[3], tag_t* tag)
{
    *tag = NULL_TAG;
    // Refused without a message, unlike the datum count and first graphic checks below.
    if (dimension->sub_type != ORD_HORIZONTAL && dimension->sub_type != ORD_VERTICAL) return -1;
    if (debug()) print_dimension2(dimension);
    if (dimension->ndatum != ORD_DATUMS) {
        print_error_message("Error - Cannot create associative UG dimension ");
        print_message_continuation("- type %d - DIM2_ORDINATE \n", dimension->dim_type);
        return -1;
    }
    if (debug()) print_ordinate_start(dimension, objects);
    const Ordinate_Settings settings = read_ordinate_settings();
    const Dim2_Line* line = first_graphic_line(dimension);
    if (line == nullptr) {
        print_error_message("Error - Ordinate dimension has no line as its first graphic\n");
        return -1;
    }
    const Ordinate_Layout layout = ordinate_layout(dimension, line, settings.offset_factor);

    const Ordinate_Origin* o = nullptr;
    // With create_new the search is skipped, but the new origin still joins the list and can be
    // found once the setting is off.
    if (!settings.create_new && !ordinate_origins.empty())
        o = find_ordinate_origin(layout, objects[0]);
    if (o == nullptr) o = create_ordinate_origin(dimension, layout, settings, objects[0]);
    // From here o points into the shared list; nothing may be added to the list before the NX call
    // below has used it.
    if (o == nullptr) return -1;

    if (debug()) print_dimension_call(*o, layout, objects[1]);
    tag_t made = NULL_TAG;
    const int status = UF_DRF_create_orddimension(o->margin, o->margin_type, &objects[1], 0.0, 0.0,
                                                  text, settings.text_origin, origin, &made);
    // A zero status without a tag counts as a failure too, so a result of 0 always comes with a
    // usable tag value.
    if (report_numbered_failure("UF_DRF_create_orddimension", status) != 0 || made == NULL_TAG)
        return -1;
    *tag = made;
    return 0;
}
