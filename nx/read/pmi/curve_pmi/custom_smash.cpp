// The objects a custom symbol's smash made, read one by one into the symbol's record: curves and
// sketches through the curve graphics adders, drafting aids stroked and, when they face another
// way than the record's plane, their strokes moved into it.
#include "nx/read/pmi/curve_pmi/custom_smash.h"

#include <cmath>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/matrix_compare.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// How far an aid's matrix may stray, element by element, from the record's plane and still be
// drawn as it strokes.
constexpr double SAME_PLANE_TOL = 0.2;
// Axis angles within this of 0 (X) or of pi (Y) count as unflipped and flipped.
constexpr double FLIP_ANGLE_TOL = 0.001;

using Plane_Adder = int (*)(tag_t, GCO_Dimension2*);
using Pcurve_Adder = int (*)(tag_t, GCO_Dimension2*, GCO_Data*, int*);

// The adders of each NX type a smash makes (a null adder: not read in that form).
struct Smash_Adders {
    int nx_type;
    Plane_Adder plane;
    Pcurve_Adder pcurves;
};
constexpr Smash_Adders SMASH_ADDERS[] = {
    {UF_line_type, add_line_to_dim2, add_curve_pcurves_data_to_dim2},
    {UF_circle_type, add_arc_to_dim2, add_curve_pcurves_data_to_dim2},
    {UF_conic_type, nullptr, add_curve_pcurves_data_to_dim2},
    {UF_sketch_type, add_sketch_to_dim2, add_sketch_pcurves_to_dim2},
};

// The object's line, its colour asked first so that the colour lookup's own lines stand before
// it rather than inside it.
void log_plane_object(int k, tag_t object, int type, int subtype)
{
    UF_OBJ_disp_props_t props;
    const int status = UF_OBJ_ask_display_properties(object, &props);
    if (status != 0 && nx_reader_environment.debug)
        report_uf_failure("UF_OBJ_ask_display_properties", status);
    const int rgb = status == 0 ? ug_colour_to_rgb(props.color) : 0;
    print_debug_message("INFO : Object %d, Tag %d is type, subtype %d %d ", k,
                        static_cast<int>(object), type, subtype);
    if (status == 0) print_debug_message("colour %d (RGB colour %d)", props.color, rgb);
    print_debug_message("\n");
}

void add_curve(const Custom_Read& read, tag_t object, int type)
{
    for (const Smash_Adders& a : SMASH_ADDERS) {
        if (a.nx_type != type) continue;
        if (read.form == Custom_Form::plane && a.plane != nullptr) {
            a.plane(object, read.record);
            return;
        }
        if (read.form == Custom_Form::pcurves && a.pcurves != nullptr) {
            a.pcurves(object, read.record, read.slots, read.gco_id);
            return;
        }
    }
    print_info_message("INFO : Smash entities type %d not currently supported\n", type);
}

// ---- drafting aids

// The record's plane as rows (text 0's orient transposed); false without text 0.
bool record_plane(const GCO_Dimension2* d, Mat3* t)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t->m[i][j] = d->text[0]->orient.m[j][i];
    return true;
}

Mat3 transposed(const Mat3& a)
{
    Mat3 t;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t.m[i][j] = a.m[j][i];
    return t;
}

// The aid's origin O and matrix A (rows X, Y, Z), logged; false when NX cannot give them.
bool aid_frame(tag_t aid, Vec3* origin, Mat3* a)
{
    double o[3] = {};
    if (report_uf_failure("UF_DRF_ask_origin", UF_DRF_ask_origin(aid, o)) != 0) return false;
    print_debug_message("INFO : Custom tag origin - (orig) (%f %f %f)\n", o[0], o[1], o[2]);
    tag_t matrix = NULL_TAG;
    if (report_uf_failure("UF_CSYS_ask_matrix_of_object",
                          UF_CSYS_ask_matrix_of_object(aid, &matrix)) != 0)
        return false;
    double v[9] = {};
    if (report_uf_failure("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, v)) != 0)
        return false;
    print_debug_message("INFO : ann (tag %d) matrix :\n", static_cast<int>(aid));
    for (int i = 0; i < 3; ++i) {
        print_debug_message("%f %f %f\n", v[3 * i], v[3 * i + 1], v[3 * i + 2]);
        for (int j = 0; j < 3; ++j) a->m[i][j] = v[3 * i + j];
    }
    *origin = {o[0], o[1], o[2]};
    return true;
}

// The pcurve form's diagnostics of a turned aid: its axes' angles to the plane's, the flips they
// show and the text box offset that goes with them (none of it moves anything).
void log_turned_aid(const Custom_Read& read, const Mat3& a, const Mat3& t)
{
    double angle[3];
    for (int i = 0; i < 3; ++i)
        angle[i] = vec_angle({a.m[i][0], a.m[i][1], a.m[i][2]}, {t.m[i][0], t.m[i][1], t.m[i][2]});
    print_debug_message("INFO : Ann-View Vector angle diff (X Y Z) = %f %f %f\n", angle[0],
                        angle[1], angle[2]);
    const int xflip = std::fabs(angle[0]) > FLIP_ANGLE_TOL ? 1 : 0;
    const int yflip = std::fabs(angle[1] - std::numbers::pi) <= FLIP_ANGLE_TOL ? 1 : 0;
    print_debug_message("INFO : xflip = %d, yflip = %d\n", xflip, yflip);
    print_debug_message("INFO : Org shift %f %f %f\n", xflip ? read.box_length : 0.0,
                        yflip ? -read.box_height : 0.0, 0.0);
}

void move_graphics(GCO_Dimension2* d, int from, const Vec3& s)
{
    for (int k = from; k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr) continue;
        if (g->sub_type == DIM2_GEOM_LINE) {
            Dim2_Line& l = g->dim_graphics.dim_line;
            l.start.x += s.x, l.start.y += s.y, l.end.x += s.x, l.end.y += s.y;
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            g->dim_graphics.dim_arc.origin.x += s.x;
            g->dim_graphics.dim_arc.origin.y += s.y;
        }
    }
}

struct Aid_Preferences {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
};

void stroke_aid(tag_t aid, GCO_Dimension2* record, const Aid_Preferences& p)
{
    // Every kind of annotation data, asked afresh for each object.
    const int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    double scratch = 0;
    dr_ug_dim2_origin(aid, NX_DIM2_MODE_ANNOTATION, record, mask, p.mpi, p.mpr, &scratch);
}

} // namespace

bool custom_aid_shift(const Mat3& t, const Mat3& a, const Vec3& o, Vec3* shift)
{
    if (matrix_equal_tol(t, a, SAME_PLANE_TOL) == 1) return false;
    // The aid's origin read in its own plane, carried into the record's.
    Vec3 in_aid, in_plane;
    mat3_apply(transposed(a), o, &in_aid);
    mat3_apply(t, in_aid, &in_plane);
    *shift = {in_plane.x - o.x, in_plane.y - o.y, in_plane.z - o.z};
    return true;
}

void read_smashed_drafting_aid(const Custom_Read& read, tag_t aid)
{
    GCO_Dimension2* d = read.record;
    const int first = d->ngraphics;
    Aid_Preferences p;
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    report_uf_failure("UF_DRF_ask_object_preferences",
                      UF_DRF_ask_object_preferences(aid, p.mpi, p.mpr, radius, diameter));
    Mat3 t, a;
    Vec3 o, s;
    const bool framed = record_plane(d, &t) && aid_frame(aid, &o, &a);
    if (!framed || !addin_options.view.orient_pmi_in_view || !custom_aid_shift(t, a, o, &s)) {
        stroke_aid(aid, d, p);
        return;
    }
    if (read.form == Custom_Form::pcurves) {
        log_turned_aid(read, a, t);
        print_debug_message("INFO : Org shift %f %f %f\n", s.x, s.y, s.z);
    }
    stroke_aid(aid, d, p);
    move_graphics(d, first, s);
    if (read.form == Custom_Form::pcurves)
        print_debug_message("INFO : No of graphics added from exploded draft aid = %d (%d - %d)\n",
                            d->ngraphics - first, first, d->ngraphics);
}

void read_smashed_object(const Custom_Read& read, int k, tag_t object)
{
    int type = 0, subtype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    if (status != 0) {
        report_uf_failure("UF_OBJ_ask_type_and_subtype", status);
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    if (read.form == Custom_Form::plane)
        log_plane_object(k, object, type, subtype);
    else
        print_debug_message("INFO : Object %d, tag %d is type, subtype %d, %d\n", k,
                            static_cast<int>(object), type, subtype);
    if (type == UF_drafting_entity_type)
        read_smashed_drafting_aid(read, object);
    else
        add_curve(read, object, type);
}
