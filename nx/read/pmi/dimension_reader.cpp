// The semantic reader of an NX dimension: NX's dimension information (its type and origin, and
// with the diagnostics on, its listing), the kind by type, the appearance and value formats, the
// tolerances by unit and tolerance type, the graphics, texts and arrows of the annotation walk,
// the dimension and projection angles, the associated geometry, and a dimension drawn from loose
// pieces recognised as a rendered one.
#include "nx/read/pmi/dimension_reader.h"

#include <cmath>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_display.h"
#include "nx/read/pmi/annotation_graphics.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "nx/read/pmi/dimension_formats.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Builds one GCO_Dimension2 from an NX dimension tag and puts it in the caller's slot.
// RD_dimension2_UG drives the steps: NX's type is asked first, since without it no record is made;
// then the record is created and given its kind, formats, value arrays, tolerances, graphics and
// associated geometry. The order matters: the arrays must exist before the tolerances and the
// value are written, and the graphics must be counted before a rendered dimension can be
// recognised. One copy of the preferences serves both the tolerances and the graphics.
constexpr int DIM2_RECORD_TYPE = 37;
constexpr int DIM2_FOLDED = 4;
constexpr int DIM2_CHAMFER = 6;
constexpr int DIM2_ORDINATE = 8;
// Sub-types of the kinds NX's types give.
constexpr int DIM2_SUB_HORIZONTAL = 0;
constexpr int DIM2_SUB_VERTICAL = 1;
constexpr int DIM2_SUB_ORDINATE_ORIGIN = 2;
constexpr int DIM2_SUB_DIAMETER_INNER = 3;
constexpr int DIM2_SUB_DIAMETER_HOLE = 4;
constexpr int DIM2_SUB_DISTANCE = 5;
// Shares the number 5 with DIM2_SUB_DISTANCE, so a sub-type can be read only together with its
// dim_type: 5 is a distance under DIM2_LINEAR and a concentric diameter under DIM2_RADIAL.
constexpr int DIM2_SUB_DIAMETER_CONCENTRIC = 5;
constexpr int DIM2_SUB_DIAMETER_CYLINDER = 6;
// NX's dimension types that are not the stand-in's subtypes (nx_tokens.h names those).
constexpr int NX_DIM_FOLDED_RADIUS = 16;
constexpr int NX_DIM_UNDEFINED = 17;
constexpr int NX_DIM_CHAMFER = 20;
// Length of the value array and of the four tolerance arrays; one_value allocates by it and nvals
// reports it.
constexpr int VALUES = 1;
constexpr double VALUE_FACTOR = 1.0;
constexpr int NO_GRAPHIC = -1;

struct Dimension_Kind {
    int nx_type;
    int dim_type;
    int sub_type;
};
// Different NX types may share a pair: parallel and perpendicular both become a linear distance,
// so the NX type cannot be recovered from the record's kind.
constexpr Dimension_Kind DIMENSION_KINDS[] = {
    {UF_dim_horizontal_subtype, DIM2_LINEAR, DIM2_SUB_HORIZONTAL},
    {UF_dim_vertical_subtype, DIM2_LINEAR, DIM2_SUB_VERTICAL},
    {UF_dim_parallel_subtype, DIM2_LINEAR, DIM2_SUB_DISTANCE},
    {UF_dim_cylindrical_subtype, DIM2_RADIAL, DIM2_SUB_DIAMETER_CYLINDER},
    {UF_dim_perpendicular_subtype, DIM2_LINEAR, DIM2_SUB_DISTANCE},
    {UF_dim_angular_minor_subtype, DIM2_ANGULAR, DIM2_SUB_UNDEFINED},
    {UF_dim_angular_major_subtype, DIM2_ANGULAR, DIM2_SUB_UNDEFINED},
    {UF_dim_arc_length_subtype, DIM2_ARC_LENGTH, DIM2_SUB_UNDEFINED},
    {UF_dim_radius_subtype, DIM2_RADIAL, DIM2_SUB_RADIAL_INNER},
    {UF_dim_diameter_subtype, DIM2_RADIAL, DIM2_SUB_DIAMETER_INNER},
    {UF_dim_hole_subtype, DIM2_RADIAL, DIM2_SUB_DIAMETER_HOLE},
    {UF_dim_concentric_circle_subtype, DIM2_RADIAL, DIM2_SUB_DIAMETER_CONCENTRIC},
    {UF_dim_ordinate_horiz_subtype, DIM2_ORDINATE, DIM2_SUB_HORIZONTAL},
    {UF_dim_ordinate_vert_subtype, DIM2_ORDINATE, DIM2_SUB_VERTICAL},
    {UF_dim_assorted_parts_subtype, DIM2_KIND_ASSORTED_PARTS, DIM2_SUB_UNDEFINED},
    {NX_DIM_FOLDED_RADIUS, DIM2_FOLDED, DIM2_SUB_UNDEFINED},
    {NX_DIM_UNDEFINED, DIM2_UNDEFINED, DIM2_SUB_UNDEFINED},
    {UF_dim_ordinate_origin_subtype, DIM2_ORDINATE, DIM2_SUB_ORDINATE_ORIGIN},
    {NX_DIM_CHAMFER, DIM2_CHAMFER, DIM2_SUB_UNDEFINED},
};
// The two masks do not overlap, so the two walks in read_graphics never ask for the same sort of
// item twice.
constexpr int LINES_ARCS_TEXTS[NX_ANN_MASK_SIZE] = {1, 1, 1, 0};
constexpr int ARROWS[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};

using Preferences = Nx_Drafting_Preferences;

bool diagnostics()
{
    return addin_options.run.rddim_diags != 0;
}

// The dimension's preferences; the fixed defaults when NX cannot give them.
Preferences preferences_of(tag_t tag)
{
    return read_annotation_preferences(tag, nullptr);
}

// NX's own message and the object's name are added when there are any; the read is marked as
// failed either way.
void report_info_failure(tag_t tag, int status)
{
    print_error_message("Error %d asking dimension information for tag %d\n", status,
                        static_cast<int>(tag));
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) == 0 && text[0] != '\0')
        print_message_continuation("%s\n", text);
    run_status.read_status = RUN_STATUS_FAILED;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&tag, &length, name);
    if (length > 0) print_message_continuation("Ident %s\n", name);
}

// NX's type and origin, listed with the diagnostics on; false (reported) when NX gives none.
bool ask_dimension(tag_t tag, int* type, int* status)
{
    double origin[3] = {0, 0, 0};
    UF_DRF_dimension_info_t* info = nullptr;
    *status = UF_DRF_ask_dim_info(tag, type, origin, &info);
    if (*status != 0) {
        report_info_failure(tag, *status);
        return false;
    }
    if (diagnostics()) {
        print_debug_message("Dimension %d Sub_type %d Origin X = %.6g, Y = %.6g Z = %.6g\n",
                            static_cast<int>(tag), *type, origin[0], origin[1], origin[2]);
        print_ug_dim_info(info);
    }
    // NX allocates the information and it is freed once listed, so nothing may keep a pointer into
    // it; the type has already been written to the caller's variable.
    UF_DRF_free_dimension(&info);
    return true;
}

// Writes messages and nothing else: the record is not passed in, so a failure here does not stop
// the dimension from being read.
void trace_associative_origin(tag_t tag)
{
    int has = 0;
    if (report_uf_failure("calling UF_DRF_has_associative_origin",
                          UF_DRF_has_associative_origin(tag, &has)) != 0)
        return;
    if (!has) {
        if (diagnostics()) print_debug_message("<INFO> - has no associative_origin\n");
        return;
    }
    if (diagnostics()) print_debug_message("<INFO> - has_associative_origin\n");
    UF_DRF_associative_origin_s origin;
    double point[3] = {0, 0, 0};
    // The call's status is tested before the diagnostics, so a failure is reported even with them
    // off; only the listing depends on them.
    if (report_uf_failure("calling UF_DRF_ask_associative_origin",
                          UF_DRF_ask_associative_origin(tag, &origin, point)) != 0 ||
        !diagnostics())
        return;
    print_debug_message("<INFO> - Horiz Ordinate origin %f %f %f\n", point[0], point[1], point[2]);
    print_debug_message("     origin type = %d, tssoc view = %d\n", origin.origin_type,
                        static_cast<int>(origin.associated_view));
}

void trace_ordinate_origin(tag_t tag)
{
    UF_DRF_ordorigin_info_s info;
    if (report_uf_failure("calling UF_DRF_ask_ordorigin_info",
                          UF_DRF_ask_ordorigin_info(tag, &info)) != 0)
        return;
    if (diagnostics()) {
        print_debug_message("<INFO> - Ordinate origin %d\n", static_cast<int>(tag));
        print_debug_message("     quad type = %d, display type = %d\n", info.pos_quad,
                            info.display);
        print_debug_message("     origin name = %s, arrow line type = %d\n", info.name,
                            info.arrow_line_type);
        print_debug_message("     Symbol font = %d\n", info.symbol_font);
        print_debug_message("     No assoc obj = %d\n", info.num_assoc_objs);
        for (int i = 0; i < info.num_assoc_objs; ++i) {
            const UF_DRF_object_s& o = info.assoc_objs[i];
            print_debug_message("  obj %d - assoc tag = %d, view tag = %d, type/mod = %d/%d\n", i,
                                static_cast<int>(o.object_tag), static_cast<int>(o.object_view_tag),
                                o.object_assoc_type, o.object_assoc_modifier);
        }
    }
    // Stands outside the diagnostics test because NX hands over the object list whether or not it
    // is printed.
    UF_free(info.assoc_objs);
}

// The kind by NX's type: false (the record's -1 / -1 kept) for a type outside the table.
bool set_kind(tag_t tag, int nx_type, GCO_Dimension2* d)
{
    int dim_type = DIM2_UNDEFINED, sub_type = DIM2_SUB_UNDEFINED;
    const bool known = dimension2_kind_of_nx_type(nx_type, &dim_type, &sub_type);
    d->dim_type = dim_type;
    d->sub_type = sub_type;
    if (known) {
        if (nx_type == UF_dim_ordinate_horiz_subtype) trace_associative_origin(tag);
        if (nx_type == UF_dim_ordinate_origin_subtype) trace_ordinate_origin(tag);
        return true;
    }
    print_error_message("Error - Dimension Cannot set type/subtype for tag %d\n",
                        static_cast<int>(tag));
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

double* one_value(double v)
{
    auto* p = static_cast<double*>(gco_calloc(VALUES, sizeof(double)));
    if (p != nullptr) *p = v;
    return p;
}

bool set_values(GCO_Dimension2* d)
{
    d->picture_number = 0;
    d->nvals = VALUES;
    d->value_factor = VALUE_FACTOR;
    d->value = one_value(0);
    d->upper_tol_value = one_value(0);
    d->lower_tol_value = one_value(0);
    d->dual_lower_tol_value = one_value(0);
    d->dual_upper_tol_value = one_value(0);
    // Tested together after the last allocation: one missing array fails the whole set, and the
    // caller then gives the record to free_dimension2.
    return d->value != nullptr && d->upper_tol_value != nullptr && d->lower_tol_value != nullptr &&
           d->dual_lower_tol_value != nullptr && d->dual_upper_tol_value != nullptr;
}

// The tolerances: the primary pair in the primary unit's reals, the dual pair in the others'; a
// unilateral type zeroes its side, a bilateral one takes the lower as minus the upper.
void set_tolerances(const Preferences& p, GCO_Dimension2* d)
{
    const bool metric = p.mpi[DRF_I_LINEAR_UNITS] < DRF_UNITS_INCH;
    const double inch[2] = {p.mpr[DRF_R_UPPER_TOLERANCE_INCH], p.mpr[DRF_R_LOWER_TOLERANCE_INCH]};
    const double mm[2] = {p.mpr[DRF_R_UPPER_TOLERANCE_METRIC], p.mpr[DRF_R_LOWER_TOLERANCE_METRIC]};
    // No value is converted between units: with metric preferences of 0.2 / -0.1 mm and 0.008 /
    // -0.004 inch, the first pair becomes the primary tolerance and the second the dual one, as
    // stored.
    const double* first = metric ? mm : inch;
    const double* dual = metric ? inch : mm;
    const int type = p.mpi[DRF_I_TOLERANCE_TYPE];
    const bool no_upper = type == DRF_TOL_UNILATERAL_BELOW;
    d->upper_tol_value[0] = no_upper ? 0 : first[0];
    d->dual_upper_tol_value[0] = no_upper ? 0 : dual[0];
    // With first = {0.2, -0.1}, this type gives 0.2 and -0.2, ignoring the stored lower value;
    // unilateral above gives 0.2 and 0, unilateral below 0 and -0.1, and other types 0.2 and -0.1.
    if (type == DRF_TOL_BILATERAL_ONE_LINE) {
        d->lower_tol_value[0] = -first[0];
        d->dual_lower_tol_value[0] = -dual[0];
    } else if (type == DRF_TOL_UNILATERAL_ABOVE) {
        d->lower_tol_value[0] = d->dual_lower_tol_value[0] = 0;
    } else {
        d->lower_tol_value[0] = first[1];
        d->dual_lower_tol_value[0] = dual[1];
    }
}

// The direction of a line graphic in degrees; 0 for none or another geometry.
double line_angle(const GCO_Dimension2* d, int graphic)
{
    // NO_GRAPHIC fails the first test, so a dimension without the line asked for gets 0, the same
    // angle as a horizontal line drawn left to right.
    if (graphic < 0 || graphic >= d->ngraphics || d->graphics[graphic] == nullptr) return 0;
    const GCO_Dim2_Graphics& g = *d->graphics[graphic];
    if (g.sub_type != DIM2_GEOM_LINE) return 0;
    const Dim2_Line& l = g.dim_graphics.dim_line;
    // atan(1) is a quarter of pi, so the factor turns radians into degrees. The line's direction
    // counts: from (0,0) to (1,1) gives 45, from (1,1) to (0,0) gives -135.
    return std::atan2(l.end.y - l.start.y, l.end.x - l.start.x) * 45 / std::atan(1.0);
}

// Drawn from loose pieces with graphics, no arrows and one text: rendered; a rendered dimension
// when the text is one blank.
void mark_rendered(GCO_Dimension2* d)
{
    if (d->dim_type != DIM2_KIND_ASSORTED_PARTS || d->ngraphics <= 0 || d->nsymbols != 0 ||
        d->ntext != 1)
        return;
    // Set before the text is looked at, so a dimension with a real text keeps the assorted-parts
    // kind but still gets the rendered sub-type.
    d->sub_type = DIM2_SUB_RENDERED;
    const Gco_char_block2* t = d->text[0];
    // The pointers are tested from the outside in before the character is read. Exactly one piece
    // of one character qualifies: two blanks or an empty string leave the kind alone.
    if (t != nullptr && t->nstxt == 1 && t->stxt[0] != nullptr && t->stxt[0]->string != nullptr &&
        t->stxt[0]->string->nchars == 1 && t->stxt[0]->string->gco_chars[0] == ZID_CHAR_BLANK)
        d->dim_type = DIM2_KIND_RENDERED_DIM;
}

// The graphics, texts and arrows of the walk, their display, and the angles.
void read_graphics(tag_t tag, const Preferences& p, GCO_Dimension2* d)
{
    d->ngraphics = d->nsymbols = d->ntext = 0;
    // Writes through d->value, so set_values must have succeeded before this is called.
    dr_ug_dim2_origin(tag, NX_DIM2_MODE_DIMENSION, d, LINES_ARCS_TEXTS, p.mpi, p.mpr, &d->value[0]);
    // Has to come before set_dim2_line_display, which gives back indices into the graphics;
    // sorting afterwards would leave those indices on other lines.
    order_dim2_graphics(d);
    double scratch = 0;
    // An arrow read marks a drafting aid's sub_type undefined; a dimension's kind (horizontal,
    // vertical, ...) is its NX type's and stays.
    const int kind = d->sub_type;
    // The second walk gets a scratch double for its value, so it cannot overwrite the one the
    // first walk left in d->value.
    dr_ug_dim2_origin(tag, NX_DIM2_MODE_DIMENSION, d, ARROWS, p.mpi, p.mpr, &scratch);
    d->sub_type = kind;
    int first_dimension = NO_GRAPHIC, first_extension = NO_GRAPHIC;
    set_dim2_line_display(d, p.mpi, &first_dimension, &first_extension);
    set_dim2_arrow_display(d, p.mpi);
    d->dim_angle = line_angle(d, first_dimension);
    d->proj_angle = line_angle(d, first_extension);
}

} // namespace

bool dimension2_kind_of_nx_type(int nx_type, int* dim_type, int* sub_type)
{
    *dim_type = DIM2_UNDEFINED;
    *sub_type = DIM2_SUB_UNDEFINED;
    for (const Dimension_Kind& k : DIMENSION_KINDS) {
        if (k.nx_type != nx_type) continue;
        *dim_type = k.dim_type;
        *sub_type = k.sub_type;
        return true;
    }
    return false;
}

int RD_dimension2_UG(tag_t tag, GCO_Data* slots, int* counter)
{
    if (slots == nullptr || counter == nullptr || *counter < 0) return -1;
    const Preferences p = preferences_of(tag);
    int nx_type = 0, status = 0;
    // Nothing has been created yet, so NX's nonzero status can be returned without any release.
    if (!ask_dimension(tag, &nx_type, &status)) return status;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_BLANK_STYLED);
    if (d == nullptr) return -1;
    d->record_type = DIM2_RECORD_TYPE;
    // The result is not tested: a type outside the table marks the read as failed, yet the rest of
    // the dimension is still read and stored with the undefined kind.
    set_kind(tag, nx_type, d);
    // If the appearance fails, set_values is not run. Either failure frees the record before the
    // slot is touched, so the slot never points to a freed dimension.
    if (dr_ug_dim2_appearance(tag, d->appearance) != 0 || !set_values(d)) {
        free_dimension2(&d);
        return -1;
    }
    set_tolerances(p, d);
    read_graphics(tag, p, d);
    dr_ug_dim2_associativity(tag, d);
    // Runs after read_graphics because it decides by the numbers of graphics, arrows and texts
    // found there, and after set_kind because it may replace the kind.
    mark_rendered(d);
    // From here the slot holds the record and this function no longer frees it. The counter is
    // read but not advanced, so moving to the next slot is left to the caller.
    slots[*counter].entity = d;
    if (diagnostics()) print_dimension2(d);
    return 0;
}
