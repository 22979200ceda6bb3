// The stroked dimension reader: an NX dimension read as NX draws it into a dimension2 of rendered
// graphics (its annotation data's lines and arcs, arrows, a hole callout and every text stroked by
// NX), its kind kept in the picture number, facing the view NX shows it flipped in while it is
// read. Its own matrix is given back on every way out once it was turned.
#include <cstdlib>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "nx/read/pmi/annotation_display.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/dimension_associativity.h"
#include "nx/read/pmi/dimension_reader.h"
#include "nx/read/pmi/dimension_stroking/dim_stroke_read.h"
#include "nx/read/pmi/dimension_stroking/hole_callout.h"
#include "nx/read/pmi/dimension_stroking/tolerance_frames.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/component_check.h"
#include "nx/read/pmi/stroking/stroke_logs.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr const char* ROUTINE = "RD_dimension2_stroke_UG";
constexpr int DIM2_RECORD_TYPE = 37;
// The picture number keeps the kind: dim_type times this plus the variant.
constexpr int PICTURE_KIND_FACTOR = 100;
// The annotation data the reader draws: lines and arcs, no texts, no arrows.
constexpr int LINES_ARCS[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
constexpr double DEGREES_TO_RADIANS = 0.017453292519943295;
// The alignment position the reader leaves every dimension with (top left).
constexpr int ENTITY_SITE_TOP_LEFT = 1;
constexpr const char* TEXT_ORIENTATIONS[] = {"Horizontal", "Aligned", "Over Dim line", "By Angle",
                                             "Perpendicular"};

int finish(int result)
{
    if (nx_read_tracing()) print_debug_message("DEBG : End %s [%d]\n", ROUTINE, result);
    return result;
}

const char* text_orientation_name(int orientation)
{
    const int n = static_cast<int>(sizeof(TEXT_ORIENTATIONS) / sizeof(TEXT_ORIENTATIONS[0]));
    return orientation >= 1 && orientation <= n ? TEXT_ORIENTATIONS[orientation - 1]
                                                : TEXT_ORIENTATIONS[0];
}

// A preference query or write whose failure only the debug switch reports.
void report_when_debugging(const char* context, int status)
{
    if (status != 0 && nx_read_debugging()) report_uf_failure(context, status);
}

// ---- before the record

void begin_slot(const Dim_Stroke_Read& r)
{
    if (!addin_options.view.pmi_attr) return;
    print_debug_message("\nINFO : processing tag %d (sub_type %d) in RD_dimension_stroke_UG\n",
                        static_cast<int>(r.tag), r.subtype);
    char* earlier = nullptr;
    if (get_pmi_polyline_unicode_attribute(r.slots, r.slot, &earlier) == 0) {
        print_info_message("INFO : Dim has unicode attr '%s'\n", earlier);
        std::free(earlier);
    }
}

void read_reference(Dim_Stroke_Read* r)
{
    int nx_reference = NX_DIM_NOT_REFERENCE;
    UF_DRF_ask_dim_reference_type(r->tag, &nx_reference);
    print_debug_message("INFO : dim is %s", nx_reference == NX_DIM_REFERENCE
                                                ? "a reference type\n"
                                                : "NOT a reference type\n");
    check_dim_reference_type(r->tag, &r->reference);
    print_debug_message("INFO : Dim is %s", r->reference ? "a referenceDiameter type\n"
                                                         : "NOT a referenceDiameter type\n");
}

// The preferences, written back with the alignment position top left; without them the
// defaults and the pen (1, 1, 1), nothing written.
void read_preferences(Dim_Stroke_Read* r)
{
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    int* mpi = r->prefs.mpi;
    double* mpr = r->prefs.mpr;
    const int status = UF_DRF_ask_object_preferences(r->tag, mpi, mpr, radius, diameter);
    report_when_debugging("calling UF_DRF_ask_object_preferences", status);
    r->prefs_read = status == 0;
    if (!r->prefs_read) dr_ug_drafting_preference_defaults(mpi, mpr);
    r->base_angle = mpr[DRF_R_TEXT_ANGLE] * DEGREES_TO_RADIANS;
    r->h = mpr[DRF_DIMENSION_TEXT.real_base + DRF_KIND_SIZE];
    r->text_orientation = mpi[DRF_I_TEXT_ORIENTATION];
    print_debug_message("INFO : base_angle = %f, text_height = %f, line_space_fac = %f, text dist "
                        "to dim line = %f\n",
                        r->base_angle, r->h, mpr[DRF_R_DRAFT_AID_TEXT_ASPECT],
                        mpr[DRF_R_TEXT_TO_DIM_LINE]);
    print_debug_message("INFO : Entity site - alignment position is '%s'\n",
                        stroked_entity_site_name(mpi[DRF_I_ENTITY_SITE]));
    print_debug_message("INFO : Text Orient '%s'\n", text_orientation_name(r->text_orientation));
    if (!r->prefs_read) return;
    mpi[DRF_I_ENTITY_SITE] = ENTITY_SITE_TOP_LEFT;
    report_when_debugging("calling UF_DRF_set_object_preferences",
                          UF_DRF_set_object_preferences(r->tag, mpi, mpr, radius, diameter));
    r->pen[PEN_TRIPLE_COLOUR] = mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_COLOUR];
    r->pen[PEN_TRIPLE_FONT] = 1;
    r->pen[PEN_TRIPLE_DENSITY] = mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_DENSITY];
}

// Display instance, origin, matrix and NX's text box corner in annotation 2D space.
void read_geometry(Dim_Stroke_Read* r)
{
    logical instance = 0;
    r->display_instance = UF_DRF_is_pmi_display_instance(r->tag, &instance) == 0 && instance;
    UF_DRF_ask_origin(r->tag, r->origin);
    tag_t matrix = NULL_TAG;
    if (UF_CSYS_ask_matrix_of_object(r->tag, &matrix) == 0) UF_CSYS_ask_matrix_values(matrix, r->a);
    double p[3] = {}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(r->tag, p, &length, &height);
    report_when_debugging("calling UF_DRF_ask_annotation_text_box", status);
    if (status != 0) return;
    for (int k = 0; k < 3; ++k)
        r->corner[k] = r->a[3 * k] * p[0] + r->a[3 * k + 1] * p[1] + r->a[3 * k + 2] * p[2];
    r->corner_set = true;
    print_debug_message("INFO : Text box corner pt - (2D ann) (%f %f %f), box length = %f, "
                        "box_height = %f\n",
                        r->corner[0], r->corner[1], r->corner[2], length, height);
}

// The reorientation stage: false when it found the texts unreadable (the reader returns 1).
bool reorient_to_view(Dim_Stroke_Read* r)
{
    if (!addin_options.view.orient_pmi_in_view || !r->display_instance) return true;
    Dim_Reorient_Input in;
    in.tag = r->tag;
    in.subtype = r->subtype;
    in.slots = r->slots;
    in.slot = r->slot;
    in.corner_set = r->corner_set;
    std::memcpy(in.corner, r->corner, sizeof(in.corner));
    in.base_angle = r->base_angle;
    in.h = r->h;
    in.text_orientation = r->text_orientation;
    return reorient_stroked_dim_to_view(in, &r->view) != 1;
}

// NX's dimension type; false with NX's status when it cannot say for a dimension not drawn
// from loose pieces.
bool ask_dimension_type(Dim_Stroke_Read* r, int* status)
{
    double origin[3] = {};
    UF_DRF_dimension_info_t* info = nullptr;
    int type = r->subtype;
    *status = UF_DRF_ask_dim_info(r->tag, &type, origin, &info);
    if (info != nullptr) UF_DRF_free_dimension(&info);
    if (*status == 0) {
        r->nx_type = type;
        return true;
    }
    r->nx_type = r->subtype;
    if (r->nx_type == UF_dim_assorted_parts_subtype) return true;
    print_error_message("Error %d asking dimension information for tag %d\n", *status,
                        static_cast<int>(r->tag));
    return false;
}

// ---- the record and its fixed graphics

// The record, of the kind NX's type maps to (a type outside the table: reported, the read
// status set, -1 and -1 kept). False when memory runs out.
bool make_record(Dim_Stroke_Read* r)
{
    r->record = create_dimension2(GCO_DIM2_EMPTY);
    if (r->record == nullptr) return false;
    GCO_Dimension2* d = r->record;
    d->record_type = DIM2_RECORD_TYPE;
    d->dim_type = DIM2_KIND_RENDERED_DIM;
    int dim_type = DIM2_UNDEFINED, sub_type = DIM2_SUB_UNDEFINED;
    if (!dimension2_kind_of_nx_type(r->nx_type, &dim_type, &sub_type)) {
        print_error_message("Error - Dimension Cannot set type/subtype for tag %d\n",
                            static_cast<int>(r->tag));
        run_status.read_status = RUN_STATUS_FAILED;
    }
    d->dim_type = dim_type;
    d->sub_type = DIM2_SUB_RENDERED;
    d->picture_number = dim_type * PICTURE_KIND_FACTOR + sub_type;
    return true;
}

// The lines of the dual brackets and basic tolerance box, found once the dimension is flipped.
void find_frames(Dim_Stroke_Read* r)
{
    if (!r->view.x_flip && !r->view.y_flip) return;
    if (find_dual_bracket_graphics(r->record, &r->dual_count, &r->dual_list) != 1)
        r->dual_count = 0;
    if (find_basic_tol_graphics(r->record, &r->basic_count, &r->basic_list) != 1)
        r->basic_count = 0;
}

// The dimension takes the view-facing matrix while it is stroked; its plane text made again in it.
void face_view(Dim_Stroke_Read* r, int g0)
{
    GCO_Dimension2* d = r->record;
    if (g0 < d->ngraphics) reorient_dim2_graphics(d, g0, d->ngraphics, r->view.a_t, r->view.v);
    report_uf_failure("UF_CSYS_edit_matrix_of_object",
                      UF_CSYS_edit_matrix_of_object(r->tag, r->view.matrix_object));
    r->matrix_given = true;
    free_dimension2_texts(d);
    dr_ug_dim2_plane_origin(r->tag, d);
    find_frames(r);
}

void fixed_graphics(Dim_Stroke_Read* r)
{
    GCO_Dimension2* d = r->record;
    dr_ug_dim2_plane_origin(r->tag, d);
    const int g0 = d->ngraphics;
    double value = 0;
    dr_ug_dim2_origin(r->tag, NX_DIM2_MODE_ANNOTATION, d, LINES_ARCS, r->prefs.mpi, r->prefs.mpr,
                      &value);
    read_dim_arrows_ug(r->tag, d, r->prefs.mpi, r->prefs.mpr);
    r->rotation_start = d->ngraphics;
    if (r->view.reorient) face_view(r, g0);
    if (d->ngraphics > 0) set_dim2_line_display(d, r->prefs.mpi, nullptr, nullptr);
}

// ---- ways out

void release(Dim_Stroke_Read* r)
{
    dim_stroke_free_texts(r);
    if (r->pen_data != nullptr) free_pen_data(&r->pen_data);
    std::free(r->dual_list);
    std::free(r->basic_list);
    r->dual_list = r->basic_list = nullptr;
    // After the view-facing matrix was given (its own given back, logged there).
    if (r->matrix_given) {
        restore_dim_matrix(r->view);
        r->matrix_given = false;
    }
}

// A failure after the record was made: it is not stored.
int fail(Dim_Stroke_Read* r, int result)
{
    free_dimension2(&r->record);
    release(r);
    return finish(result);
}

// The strokes added and, with the base angle flag, the graphics after the fixed ones turned back
// by it. False when nothing at all was drawn (the record freed, the slot's attributes dropped
// with the PMI attributes setting).
bool keep_strokes(Dim_Stroke_Read* r)
{
    GCO_Dimension2* d = r->record;
    Pen_Data* pen = r->pen_data;
    const bool strokes = pen != nullptr && (pen->line.num_points > 0 || pen->arc.num_arcs > 0);
    if (!strokes && d->ngraphics == 0) {
        free_dimension2(&r->record);
        print_error_message("No render info returned\n");
        GCO_Data& slot = r->slots[r->slot];
        if (addin_options.view.pmi_attr && slot.attributes != nullptr)
            free_attributes(&slot.attributes);
        return false;
    }
    if (strokes) add_pen_data_to_dim2(d, pen, r->pen);
    if (pen != nullptr) free_pen_data(&r->pen_data);
    if (r->view.base_angle_flag) {
        if (addin_options.run.rddim_diags) {
            print_debug_message("INFO : dim2 BEFORE graphics rotate (ang = %f)\n", r->base_angle);
            print_dimension2(d);
        }
        rotate_dim2_graphics(d, r->rotation_start, -r->base_angle);
    }
    return true;
}

// Pcurves, associativity, and the record stored in the slot given on entry.
int store(Dim_Stroke_Read* r)
{
    GCO_Dimension2* d = r->record;
    if (addin_options.view.pmi_pcurves)
        check_annotation_component_data(r->tag, d, r->slot, r->slots, r->gco_id);
    dr_ug_dim2_associativity(r->tag, d);
    r->slots[r->slot].entity = d;
    r->record = nullptr;
    if (addin_options.run.rddim_diags) print_dimension2(d);
    release(r);
    return finish(0);
}

int read_stroked_dimension(Dim_Stroke_Read* r)
{
    begin_slot(*r);
    read_reference(r);
    read_preferences(r);
    if (nx_reader_environment.debug)
        print_debug_message("INFO : Dim tag %d, subtype %d\n", static_cast<int>(r->tag),
                            r->subtype);
    read_geometry(r);
    if (!reorient_to_view(r)) return finish(1);
    int status = 0;
    if (!ask_dimension_type(r, &status)) return finish(status);
    if (!make_record(r)) {
        print_error_message("ERROR : no memory for the record of dimension tag %d\n",
                            static_cast<int>(r->tag));
        return finish(-1);
    }
    fixed_graphics(r);
    if (!dim_stroke_hole_callout(r) || !dim_stroke_read_texts(r)) return fail(r, 1);
    dim_stroke_render_texts(r);
    if (!keep_strokes(r)) {
        release(r);
        return finish(1);
    }
    return store(r);
}

} // namespace

int RD_dimension2_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* gco_id)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin %s\n", ROUTINE);
    if (slots == nullptr || gco_id == nullptr || *gco_id < 0) {
        print_error_message("ERROR : %s given no slot - NX tag %d not read\n", ROUTINE,
                            static_cast<int>(tag));
        return finish(-1);
    }
    Dim_Stroke_Read r;
    r.tag = tag;
    r.subtype = subtype;
    r.slots = slots;
    r.gco_id = gco_id;
    r.slot = *gco_id;
    r.part = UF_PART_ask_display_part();
    return read_stroked_dimension(&r);
}
