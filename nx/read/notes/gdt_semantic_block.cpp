// The text block one drafting object of a GD&T display instance gives the instance's record: its
// text entries as sub-texts (control codes parsed), its lines, arcs and arrows, and a GD&T
// symbol's leaders with the objects they point at.
#include <cmath>
#include <cstring>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "nx/read/notes/gdt_text_codes.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/text_orientation.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* kRoutine = "util_gdt_display_instance";
// Preference entries this reader alone reads.
constexpr int kDimensionTextStyle = 78; // a dimension's text colour, font, density
constexpr int kTextDensity = 89;
constexpr int kDensityFirst = 1, kDensityLast = 3;
// NX's spacing factors as the record's.
constexpr double kLineSpacingFactor = 1.5;
constexpr double kGapFactor = 1.333;
constexpr char kLeftToRight = 'l';
// Entries whose depth differs from the first's by more than this lie off its plane.
constexpr double kDepthTolerance = 1e-4;

struct Block_Read {
    tag_t object = NULL_TAG;
    tag_t instance = NULL_TAG;
    tag_t font_table = NULL_TAG;
    GCO_Dimension2* record = nullptr;
    Nx_Drafting_Preferences prefs;
    int type = 0;
    int subtype = 0;
    Gdt_Object_Texts texts;
    double first_origin[3] = {0, 0, 0};
};

const int kLinesAndArcs[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
const int kArrows[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};

// Preferences and type; false (reported) when the type cannot be had.
bool read_kind(Block_Read& r)
{
    r.prefs = read_annotation_preferences(r.object, "UF_DRF_ask_object_preferences");
    print_debug_message("GDT composite frame flag %d\n", r.prefs.mpi[DRF_I_GDT_COMPOSITE_FRAME]);
    const int status = UF_OBJ_ask_type_and_subtype(r.object, &r.type, &r.subtype);
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype", status) == 0) return true;
    print_error_message("Error getting object type/subtype for tag %d\n",
                        static_cast<int>(r.object));
    return false;
}

// The entries by the object's kind: false when the kind is none of ours (no more texts then).
bool read_entries(Block_Read& r, bool* given)
{
    const bool dimension = r.type == UF_dimension_type;
    if (!dimension && r.type != UF_drafting_entity_type) {
        print_error_message("Unsupported type %d, subtype %d in util_gdt_display_instance\n",
                            r.type, r.subtype);
        return false;
    }
    if (!dimension && r.subtype != UF_draft_gdt_subtype && r.subtype != UF_draft_note_subtype &&
        r.subtype != UF_draft_label_subtype)
        print_error_message("Error - unsupported gtag text type %d, %d\n", r.type, r.subtype);
    *given = read_gdt_object_texts(r.object, r.subtype, dimension, &r.texts);
    if (!r.texts.entries.empty()) {
        std::copy(r.texts.entries[0].origin, r.texts.entries[0].origin + 3, r.first_origin);
        order_gdt_text_entries(&r.texts.entries);
    }
    return true;
}

// The object's lines and arcs, ordered, then its arrows; the box and associativity logged.
void stroke_object(Block_Read& r)
{
    const int* mpi = r.prefs.mpi;
    const double* mpr = r.prefs.mpr;
    dr_ug_dim2_origin(r.object, NX_DIM2_MODE_ANNOTATION, r.record, kLinesAndArcs, mpi, mpr,
                      nullptr);
    order_dim2_graphics(r.record);
    dr_ug_dim2_origin(r.object, NX_DIM2_MODE_ANNOTATION, r.record, kArrows, mpi, mpr, nullptr);
    double upper_left[3] = {0, 0, 0}, length = 0, height = 0;
    if (report_uf_failure("UF_DRF_ask_annotation_text_box",
                          UF_DRF_ask_annotation_text_box(r.object, upper_left, &length, &height)) ==
        0)
        print_debug_message("INFO : Text box upper left pt (%f %f %f), len=%f,ht=%f\n",
                            upper_left[0], upper_left[1], upper_left[2], length, height);
    int count = 0;
    UF_DRF_assoc_data_t* items = nullptr;
    if (UF_DRF_ask_associativity_data(r.instance, &count, &items) == 0) {
        print_debug_message("INFO : number of associative items %d\n", count);
        for (int k = 0; items != nullptr && k < count; ++k)
            print_debug_message("INFO : associative items %d\n",
                                static_cast<int>(items[k].assoc_object_1));
    }
    UF_free(items);
}

char horizontal_justification(int preference)
{
    if (preference == DRF_JUSTIFY_LEFT) return DIM2_JUSTIFY_LEFT;
    if (preference == DRF_JUSTIFY_CENTRE) return DIM2_JUSTIFY_CENTRE;
    return DIM2_JUSTIFY_RIGHT;
}

// A new block at the first entry's origin in the instance's plane; null when memory runs out.
Gco_char_block2* new_block(const Block_Read& r)
{
    Gco_char_block2* b = create_dim2_text(0);
    if (check_alloc(b, kRoutine) != 0) return nullptr;
    b->text_type = 0;
    b->nlines = 1;
    gdt_block_orient(r.instance, b);
    const double* o = r.texts.entries[0].origin;
    b->origin = {o[0], o[1], o[2]};
    b->params.horiz_just = horizontal_justification(r.prefs.mpi[DRF_I_HORIZONTAL_JUSTIFICATION]);
    b->params.justification = DIM2_JUSTIFY_LEFT;
    b->params.vjustification = DIM2_JUSTIFY_BOTTOM;
    b->params.proportional = DRAFT_NO;
    b->params.mirror = DRAFT_NO;
    b->params.direction = kLeftToRight;
    b->params.base_angle = r.prefs.mpr[DRF_R_TEXT_ANGLE] * std::atan(1.0) / 45.0;
    return b;
}

bool append_subtext(Gco_char_block2* b, GCO_Dim2_Subtext* s)
{
    auto* grown = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(b->stxt, static_cast<size_t>(b->nstxt + 1) * sizeof(*b->stxt)));
    if (grown == nullptr) return false;
    b->stxt = grown;
    b->stxt[b->nstxt++] = s;
    return true;
}

void warn_depth(const Block_Read& r, const Gdt_Text_Entry& e)
{
    if (std::fabs(e.origin[2] - r.first_origin[2]) <= kDepthTolerance) return;
    print_warn_message("Warning - mismatch in Z co-ordinate for GDT Text!!!!\n");
    print_info_message("%f, %f, %f\n", r.first_origin[0], r.first_origin[1], r.first_origin[2]);
    print_info_message("%f, %f, %f\n", e.origin[0], e.origin[1], e.origin[2]);
}

// The entry's first sub-text: its place and character parameters.
GCO_Dim2_Subtext* entry_subtext(const Block_Read& r, const Gdt_Text_Entry& e)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    if (check_alloc(s, kRoutine) != 0) return nullptr;
    s->nline = 1;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    s->origin = {e.origin[0], e.origin[1]};
    GCO_Dim2_Subtext_Params& p = s->params;
    p.height = e.size;
    p.slant = e.angle_degrees;
    p.width = e.size * e.aspect_ratio;
    p.line_spacing = e.line_spacing * kLineSpacingFactor;
    p.inter_char_spacing = e.gap * kGapFactor;
    const int style =
        r.type == UF_dimension_type ? kDimensionTextStyle : DRF_I_DRAFT_AID_TEXT_STYLE;
    p.colour = ug_colour_to_rgb(r.prefs.mpi[style]);
    p.font_id = e.font;
    gdt_font_name(r.font_table, e.font, p.font_name, DIM2_FONT_NAME_SIZE);
    const int density = r.prefs.mpi[kTextDensity];
    p.text_density = density >= kDensityFirst && density <= kDensityLast ? density : 1;
    return s;
}

// One entry's sub-texts: the first, then those its control codes start. False when memory runs
// out (what was made stays in the block).
bool add_entry(const Block_Read& r, const Gdt_Text_Entry& e, Gco_char_block2* b)
{
    warn_depth(r, e);
    GCO_Dim2_Subtext* s = entry_subtext(r, e);
    if (s == nullptr) return false;
    if (!append_subtext(b, s)) {
        free_dim2_subtext(&s);
        check_alloc(nullptr, kRoutine);
        return false;
    }
    const int first = b->nstxt - 1;
    const GCO_Dim2_Subtext_Params p = s->params;
    const int parsed =
        util_gdt_parse_text(b, e.string, e.count, e.font, r.prefs.mpi[kTextDensity],
                            e.angle_degrees, e.size, p.width, p.inter_char_spacing, p.line_spacing);
    for (int k = first; k < b->nstxt; ++k) {
        GCO_Dim2_Subtext* t = b->stxt[k];
        if (t->frame != nullptr) t->frame->colour = t->frame->int_colour = p.colour;
        if (k > first && t->params.font_id != p.font_id)
            gdt_font_name(r.font_table, t->params.font_id, t->params.font_name,
                          DIM2_FONT_NAME_SIZE);
    }
    if (parsed == 0) return true;
    check_alloc(nullptr, kRoutine); // the parser gives up only when memory runs out
    return false;
}

// The block of the entries; false when memory runs out (a block that holds any sub-text is
// kept).
bool add_block(const Block_Read& r)
{
    Gco_char_block2* b = new_block(r);
    if (b == nullptr) return false;
    bool whole = true;
    for (const Gdt_Text_Entry& e : r.texts.entries)
        if (!(whole = add_entry(r, e, b))) break;
    if (b->nstxt > 0 && append_dim2_text(r.record, b)) return whole;
    if (b->nstxt > 0) check_alloc(nullptr, kRoutine);
    free_dimension2_text(&b);
    return false;
}

// Leader segments hold start x, y, z then end x, y, z.
constexpr int kLeaderSegmentValues = 6;
// A leader's object is a point datum at its first end.
constexpr int kLeaderDatumPoint = DATUM_END_1;

bool has_datum(const GCO_Dimension2* record, int tag)
{
    for (int k = 0; record->datum != nullptr && k < record->ndatum; ++k)
        if (record->datum[k] != nullptr && record->datum[k]->he_id == tag) return true;
    return false;
}

bool append_point_datum(GCO_Dimension2* record, int tag)
{
    auto* grown = static_cast<GCO_Dim2_Datum**>(gco_realloc(
        record->datum, static_cast<size_t>(record->ndatum + 1) * sizeof(*record->datum)));
    if (grown == nullptr) return false;
    record->datum = grown;
    auto* d = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
    if (d == nullptr) return false;
    *d = {tag, 0, DATUM_POINT, kLeaderDatumPoint};
    record->datum[record->ndatum++] = d;
    return true;
}

// A GD&T symbol's leaders (the first leader line in arrow line 1's colour, the rest in arrow line
// 2's) and its arrows; false when memory runs out.
bool add_symbol_leaders(const Block_Read& r)
{
    const UF_DRF_gdt_symbol_info_t* info = r.texts.symbol;
    if (info == nullptr) return true;
    GCO_Dimension2* d = r.record;
    const int first = d->ngraphics;
    for (int k = 0; info->leaders != nullptr && k < info->num_leaders; ++k)
        if (util_gdt_add_leaders(d, info->leaders[k]) < 0) {
            check_alloc(nullptr, kRoutine);
            return false;
        }
    const int* mpi = r.prefs.mpi;
    for (int k = first; k < d->ngraphics; ++k)
        d->graphics[k]->colour =
            ug_colour_to_rgb(mpi[k == first ? DRF_I_ARROW_LINE_1_STYLE : DRF_I_ARROW_LINE_2_STYLE]);
    for (int k = 0; info->symbols != nullptr && k < info->num_symbols; ++k) {
        const UF_DRF_label_symbol_s& y = info->symbols[k];
        const double point[2] = {y.position[0], y.position[1]};
        dr_ug_dim2_arrow(d, y.type, point, y.angle, mpi, r.prefs.mpr);
    }
    return true;
}

} // namespace

Gdt_Block_Result read_gdt_text_block(tag_t object, tag_t instance, tag_t font_table,
                                     GCO_Dimension2* record)
{
    Block_Read r;
    r.object = object;
    r.instance = instance;
    r.font_table = font_table;
    r.record = record;
    if (!read_kind(r)) return Gdt_Block_Result::stop;
    bool given = false;
    if (!read_entries(r, &given)) return Gdt_Block_Result::stop;
    stroke_object(r);
    Gdt_Block_Result result = Gdt_Block_Result::no_text;
    if (!r.texts.entries.empty())
        result = add_block(r) ? Gdt_Block_Result::built : Gdt_Block_Result::no_memory;
    if (result != Gdt_Block_Result::no_memory && !add_symbol_leaders(r))
        result = Gdt_Block_Result::no_memory;
    free_gdt_object_texts(&r.texts);
    if (!given) run_status.read_status = RUN_STATUS_FAILED; // its texts are lost
    return result;
}

void gdt_block_orient(tag_t instance, Gco_char_block2* b)
{
    double m[NX_MATRIX_VALUES] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(instance, &matrix) != 0 || matrix == NULL_TAG) {
        print_warn_message("Warning - failed to get GDT positioning matrix\n");
    } else {
        double values[NX_MATRIX_VALUES] = {};
        print_debug_message("UF_CSYS_ask_matrix_values\n");
        if (report_uf_failure("UF_CSYS_ask_matrix_values",
                              UF_CSYS_ask_matrix_values(matrix, values)) == 0) {
            std::copy(values, values + NX_MATRIX_VALUES, m);
            for (int i = 0; i < 3; ++i)
                print_debug_message("  %.6f  %.6f  %.6f\n", m[i * 3], m[i * 3 + 1], m[i * 3 + 2]);
        }
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b->orient.m[i][j] = m[j * 3 + i];
}

int util_gdt_add_leaders(GCO_Dimension2* record, const UF_DRF_label_leader_s& leader)
{
    if (record == nullptr) return -1;
    int added = 0;
    const Dim2_Graphic_Style style; // solid, normal, width -1.0; coloured by the caller
    for (int k = 0; leader.segments != nullptr && k < leader.num_segments; ++k) {
        const double* s = leader.segments + kLeaderSegmentValues * k;
        GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_LEADER, DIM2_GEOM_LINE, style);
        if (g == nullptr) return -1;
        g->dim_graphics.dim_line = {{s[0], s[1]}, {s[3], s[4]}};
        ++added;
    }
    if (leader.num_objects <= 0 || leader.objects == nullptr) return added;
    record->associative = DRAFT_YES;
    for (int k = 0; k < leader.num_objects; ++k) {
        const int tag = static_cast<int>(leader.objects[k].object);
        if (tag <= 0 || has_datum(record, tag)) continue;
        if (!append_point_datum(record, tag)) return -1;
    }
    return added;
}
