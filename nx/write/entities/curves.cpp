/*
 * Makes NX curves from conic and pcurve records, with strings passed on to their own creator.
 * create_curve_ug picks the creator by entity type, and create_conic_ug then by the conic's type
 * letter. Arcs, ellipses and hyperbolas have their angles normalised first, and the new angles are
 * written back into the record. A pcurve is trimmed in the record, turned into knots and weighted
 * poles, created in NX, and trimmed there as well if its trim flag is still set. Failures leave no
 * tag, and some of them also mark the entity write as failed.
 */
#include "nx/write/entities/curves.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "maths/vecmath.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/entities/wireframe.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr char CONIC_ARC = 'a', CONIC_ELLIPSE = 'e', CONIC_HYPERBOLA = 'h', CONIC_PARABOLA = 'p';
constexpr char PCURVE_EXPLICIT_KNOTS = 'n';
// A range within this of one turn is a full turn; one further than this from it is nonsense
// that is written as a full turn too.
constexpr double FULL_TURN_TOLERANCE = 1e-4;
// In radians, like the angles: start 0 and end 2000 lie about 1994 away from one turn, so the arc
// becomes 0 to 2pi.
constexpr double FULL_TURN_NONSENSE = 1000;

const double TWO_PI = 8 * std::atan(1.0);
const double PI = 4 * std::atan(1.0);

// The angle brought into [0, 2pi] by whole turns: a value above 2pi comes down to (0, 2pi], one
// below 0 up to [0, 2pi), as repeated turns would (fmod is exact, and never loops on a huge
// value).
double into_one_turn(double a)
{
    // Infinity and NaN are passed through unchanged, leaving NX to judge them.
    if (!std::isfinite(a)) return a;
    if (a > TWO_PI) {
        const double r = std::fmod(a, TWO_PI);
        // An exact multiple such as 4pi leaves remainder 0, and is given as 2pi so that an end
        // angle does not collapse onto a start of 0.
        return r == 0 ? TWO_PI : r;
    }
    if (a < 0) {
        const double r = std::fmod(a, TWO_PI);
        return r < 0 ? r + TWO_PI : r;
    }
    return a;
}

// end moved on by whole turns until it is not below start; then no more than a turn past it.
void at_most_one_turn(double start, double* end)
{
    // With start 1 and end -10, d is -11, two turns are added and end becomes about 2.57. With
    // start 1 and end 20, d is 19 and end is cut to 1 + 2pi, about 7.28.
    double d = *end - start;
    if (d < 0 && std::isfinite(d)) {
        const double turns = std::ceil(-d / TWO_PI);
        *end += turns * TWO_PI;
        d += turns * TWO_PI;
        // Rounding may leave a hair below start.
        if (d < 0) {
            *end += TWO_PI;
            d += TWO_PI;
        }
    }
    if (d > TWO_PI) *end = start + TWO_PI;
}

bool full_turn(double start, double end)
{
    return std::fabs(end - start - TWO_PI) < FULL_TURN_TOLERANCE;
}

// The matrix of the conic's orientation; its failure is the creator's (already logged).
bool conic_matrix(const GCO_Conic& conic, tag_t* matrix)
{
    // Callers test the conic for null first in the same condition, as it is dereferenced here.
    return create_csys_matrix_ug(conic.orient, matrix) == 0;
}

UF_CURVE_conic_t conic_data(const GCO_Conic& c, tag_t matrix, int type)
{
    UF_CURVE_conic_t d;
    d.matrix_tag = matrix;
    d.conic_type = type;
    // Angles are copied as they stand, so any normalising has to be done on the record before this
    // call. The parabola uses them without any.
    d.rotation_angle = c.theta;
    d.start_param = c.start_angle;
    d.end_param = c.end_angle;
    d.center[0] = c.vertex.x;
    d.center[1] = c.vertex.y;
    d.center[2] = c.vertex.z;
    d.k1 = c.hmajor;
    d.k2 = c.hminor;
    return d;
}

} // namespace

void normalise_arc_angles(double* start, double* end)
{
    // Measured on the raw angles. An arc from 6.11 to 0.17 is neither case, and at_most_one_turn
    // moves its end to about 6.45, so it runs on through zero. The start is left where it is, even
    // outside 0 to 2pi.
    const double off_turn = std::fabs(*end - *start - TWO_PI);
    if (off_turn < FULL_TURN_TOLERANCE || off_turn > FULL_TURN_NONSENSE) {
        *start = 0;
        *end = TWO_PI;
        return;
    }
    at_most_one_turn(*start, end);
}

void normalise_ellipse_angles(double* start, double* end)
{
    // Has to come before the angles are reduced one by one: start 1 and end 1 + 2pi would both
    // come down to about 1, and the full ellipse would shrink to nothing.
    if (full_turn(*start, *end)) {
        *start = 0;
        *end = TWO_PI;
        return;
    }
    *end = into_one_turn(*end);
    *start = into_one_turn(*start);
    // Reducing each angle can put the end below the start: 6 to 7 becomes 6 to about 0.72, and
    // this step brings the end back to 7.
    at_most_one_turn(*start, end);
}

int normalise_hyperbola_angles(double* start, double* end)
{
    const double span = std::fabs(*end - *start);
    // Written as a negated test so that NaN angles are refused too. Nothing has been changed at
    // this point.
    if (!(span < PI)) return -1;
    if (*start <= -PI / 2) {
        const double turns = std::floor((-PI / 2 - *start) / TWO_PI) + 1;
        *start += turns * TWO_PI;
        *end += turns * TWO_PI;
    }
    // Both angles move by the same whole turns, which keeps the span. For 5.5 to 6.5, one turn is
    // taken off, giving about -0.78 to 0.22.
    if (*end >= PI / 2) {
        const double turns = std::floor((*end - PI / 2) / TWO_PI) + 1;
        *start -= turns * TWO_PI;
        *end -= turns * TWO_PI;
    }
    return 0;
}

int create_conic_ug(GCO_Conic* conic, tag_t* tag)
{
    if (conic == nullptr) return -1;
    switch (conic->type) {
    case CONIC_ARC: return create_arc_ug(conic, tag);
    case CONIC_ELLIPSE: return create_ellipse_ug(conic, tag);
    case CONIC_HYPERBOLA: return create_hyperbola_ug(conic, tag);
    case CONIC_PARABOLA: return create_parabola_ug(conic, tag);
    // An unknown letter is refused without a message and without touching *tag. create_curve_ug
    // likewise leaves it alone for a missing record or another kind, so callers should clear the
    // tag first, as wr_curve_entity_ug does.
    default: return -1;
    }
}

int create_arc_ug(GCO_Conic* conic, tag_t* tag)
{
    *tag = NULL_TAG;
    tag_t matrix = NULL_TAG;
    if (conic == nullptr || !conic_matrix(*conic, &matrix)) return -1;
    // Works directly on the record, so the model holds the normalised angles afterwards, even when
    // NX refuses the arc.
    normalise_arc_angles(&conic->start_angle, &conic->end_angle);
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    arc.start_angle = conic->start_angle;
    arc.end_angle = conic->end_angle;
    arc.arc_center[0] = conic->vertex.x;
    arc.arc_center[1] = conic->vertex.y;
    arc.arc_center[2] = conic->vertex.z;
    arc.radius = conic->hmajor;
    const int status = UF_CURVE_create_arc(&arc, tag);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating arc - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    // The arc passes on NX's own status and marks the write failed, while the other conics give -1
    // and leave the marking to their callers.
    fail_entity_write();
    return status;
}

int create_ellipse_ug(GCO_Conic* conic, tag_t* tag)
{
    *tag = NULL_TAG;
    tag_t matrix = NULL_TAG;
    if (conic == nullptr || !conic_matrix(*conic, &matrix)) return -1;
    normalise_ellipse_angles(&conic->start_angle, &conic->end_angle);
    const UF_CURVE_conic_t data = conic_data(*conic, matrix, UF_conic_ellipse_subtype);
    const int status = UF_CURVE_create_conic(&data, tag);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating conic (ellipse) - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    return -1;
}

int create_parabola_ug(GCO_Conic* conic, tag_t* tag)
{
    *tag = NULL_TAG;
    tag_t matrix = NULL_TAG;
    if (conic == nullptr || !conic_matrix(*conic, &matrix)) return -1;
    const UF_CURVE_conic_t data = conic_data(*conic, matrix, UF_conic_parabola_subtype);
    const int status = UF_CURVE_create_conic(&data, tag);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating conic (parabola) - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    return -1;
}

int create_hyperbola_ug(GCO_Conic* conic, tag_t* tag)
{
    *tag = NULL_TAG;
    tag_t matrix = NULL_TAG;
    if (conic == nullptr || !conic_matrix(*conic, &matrix)) return -1;
    const double before = conic->end_angle - conic->start_angle;
    // The angles are checked on copies, and the record takes them over only once they are valid.
    // The first debug message prints the record, so it must stay ahead of the assignments.
    double start = conic->start_angle, end = conic->end_angle;
    if (normalise_hyperbola_angles(&start, &end) != 0) {
        print_error_message("Error - Invalid hyperbola parameters - ");
        print_error_message("difference between start and end angle > pi\n");
        return -1;
    }
    if (entity_debug())
        print_debug_message("Before - end_angle = %f, start_angle= %f, angle = %f\n",
                            conic->end_angle, conic->start_angle, before);
    conic->start_angle = start;
    conic->end_angle = end;
    if (entity_debug())
        print_debug_message("After - end_angle = %f, start_angle= %f, angle = %f\n", end, start,
                            before);
    const UF_CURVE_conic_t data = conic_data(*conic, matrix, UF_conic_hyperbola_subtype);
    const int status = UF_CURVE_create_conic(&data, tag);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating conic (hyperbola) - %s (start/end angle = %f, %f)\n",
                        status, nx_entity_fail_text(status).c_str(), start, end);
    return -1;
}

bool full_normalised_knots(char kind, int degree, int count, const double* stored,
                           std::vector<double>* out)
{
    // The full vector has one knot more at each end than the stored one, which holds count +
    // degree - 1 values. With degree 3 and 4 poles, the stored 0 0 0 2 2 2 becomes 0 0 0 0 2 2 2 2
    // and, after scaling, 0 0 0 0 1 1 1 1.
    const int m = count + degree + 1;
    if (degree < 1 || count < 1) return false;
    std::vector<double>& full = *out;
    full.assign(static_cast<size_t>(m), 0.0);
    if (kind == PCURVE_EXPLICIT_KNOTS) {
        if (stored == nullptr) return false;
        full[0] = stored[0];
        for (int i = 1; i <= m - 2; ++i) full[i] = stored[i - 1];
    } else {
        // The uniform knots are written from index 1 on, leaving the first place for the repeated
        // end knot.
        make_uniform_knots(degree, m - 2, full.data() + 1);
        full[0] = full[1];
    }
    full[m - 1] = full[m - 2];
    const double first = full[0], range = full[m - 1] - full[0];
    // Refuses equal or reversed ends and NaN before the division below. The output vector has
    // already been overwritten when this returns false.
    if (!(range > 0) || !std::isfinite(range)) return false;
    for (double& k : full) k = (k - first) / range;
    return true;
}

bool build_nx_spline_data(const GCO_Pcurve& pc, Nx_Spline_Data* out)
{
    if (pc.points == nullptr || pc.npoints < 1) return false;
    if (!full_normalised_knots(pc.kind, pc.degree, pc.npoints, pc.knots, &out->knots)) return false;
    out->npoles = pc.npoints;
    out->order = pc.degree + 1;
    out->poles.resize(4 * static_cast<size_t>(pc.npoints));
    const double origin[3] = {pc.origin.x, pc.origin.y, pc.origin.z};
    for (int i = 0; i < pc.npoints; ++i) {
        const double* p = pc.points + 4 * i;
        const double w = p[3];
        // The poles are homogeneous, and the origin must be added before the weight is applied. A
        // point (1, 2, 3) of weight 2 with origin (10, 0, 0) gives (22, 4, 6, 2).
        for (int c = 0; c < 3; ++c) out->poles[4 * i + c] = w * (p[c] + origin[c]);
        out->poles[4 * i + 3] = w;
    }
    return true;
}

void trim_spline_in_nx(GCO_Pcurve* pc, tag_t spline)
{
    double untrimmed[6] = {}, trimmed[6] = {};
    // The first and last stored knots are the parameters of the untrimmed ends; for degree 3 and 4
    // poles the last index is 5.
    const double ends[2] = {pc->knots != nullptr ? pc->knots[0] : 0,
                            pc->knots != nullptr ? pc->knots[pc->npoints + pc->degree - 2] : 0};
    const int e = pc->knots != nullptr ? eval_pcurve_n_pts(pc, 2, ends, 0, untrimmed) : -1;
    if (e != 0) {
        print_error_message("Error %d getting untrimmed curve ends \n", e);
        fail_entity_write();
    }
    const int t = pcurve_end_points(pc, trimmed);
    if (t != 0) {
        print_error_message("Error %d getting trimmed curve ends \n", t);
        fail_entity_write();
    }
    // Temporary points at the trimmed ends serve as the limits of the trim. They are deleted at
    // the end, or they would remain in the part as extra entities.
    tag_t points[2] = {NULL_TAG, NULL_TAG};
    UF_CURVE_create_point(trimmed, &points[0]);
    UF_CURVE_create_point(trimmed + 3, &points[1]);
    for (int end = 0; end < 2; ++end) {
        const int s =
            UF_CURVE_edit_trim_curve(spline, points[end], untrimmed + 3 * end, trimmed + 3 * end);
        // Each end is trimmed on its own, so a failure at the first is reported and the second is
        // still tried.
        if (s == 0) continue;
        print_error_message("Error %d trimming curve end %d \n", s, end + 1);
        fail_entity_write();
    }
    for (tag_t p : points)
        if (p != NULL_TAG) UF_OBJ_delete_object(p);
}

int create_spline_ug(GCO_Pcurve** holder, tag_t* tag)
{
    *tag = NULL_TAG;
    if (holder == nullptr || *holder == nullptr) {
        fail_entity_write();
        return -1;
    }
    // A failed trim marks the write as failed but does not stop it; the curve is still written
    // from the record as it stands.
    if (trim_pcurve(holder) != 0) {
        print_error_message("Error trimming gco curve \n");
        fail_entity_write();
    }
    // Read only after trim_pcurve, which is given the address of the pointer and so can put
    // another record in its place.
    GCO_Pcurve* pc = *holder;
    Nx_Spline_Data data;
    if (!build_nx_spline_data(*pc, &data)) {
        print_error_message("Error - curve of %d poles has no knot range to write\n", pc->npoints);
        fail_entity_write();
        return -1;
    }
    int knot_fix = 0, pole_fix = 0;
    const int status = UF_MODL_create_spline(data.npoles, data.order, data.knots.data(),
                                             data.poles.data(), tag, &knot_fix, &pole_fix);
    if (status != 0) {
        *tag = NULL_TAG;
        print_error_message("Error %d creating spline - %s \n", status,
                            nx_entity_fail_text(status).c_str());
        fail_entity_write();
        return -1;
    }
    // The trim flag is looked at after the spline exists, since this second trim edits the NX
    // curve. Its failures are reported and marked, but the spline is kept and 0 returned.
    if (pc->trim != 0) trim_spline_in_nx(pc, *tag);
    return 0;
}

int create_curve_ug(GCO_Data* slot, tag_t* tag)
{
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr) return -1;
    switch (slot->header->entity_type) {
    case GCO_CONIC: return create_conic_ug(static_cast<GCO_Conic*>(slot->entity), tag);
    case GCO_STRING: return create_string_ug(static_cast<const GCO_String*>(slot->entity), tag);
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slot->entity);
        const int r = create_spline_ug(&pc, tag);
        // The pointer goes back into the slot even on failure, because trimming may have replaced
        // the record.
        slot->entity = pc;
        return r;
    }
    default: return -1;
    }
}
