/*
 * Builds a kernel body for an offset-surface primitive by sweeping a flat profile instead of
 * offsetting the surface. The base psurface is recognised as a tabulated cylinder or, failing
 * that, as a surface of revolution, and its generator is thickened between the two offsets into a
 * closed ring of four curves. The ring and a prism or vase primitive go into a temporary block,
 * which is handed to the linear or rotational sweep builder. Ownership moves with them: the
 * profile holds its curves until the block takes them over, and the block's destructor releases it
 * once the sweep has returned.
 */
#include "parasolid/bodies/offset_swept_solid.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/conversion/psurface_tcylinder.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bodies/swept_solids.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double RECOGNITION_MM = 5e-6; // d: psurface as tcyl or srev
constexpr double NORMAL_FACTOR = 10.0;  // projections and normals within 10 d
constexpr double PARALLEL_TOL = 1e-4;   // arc normal along the sweep direction
constexpr double DIRECTION_TOL = 1e-6;
// Serves both as a bound on cosines and cross products and as a distance in model units from the
// plane that holds the axis.
constexpr double AXIS_TOL = 1e-5;
constexpr int ALLOW_KERNEL_METHODS = 1;
constexpr int PROFILE_SEGMENTS = 4;
constexpr double DEGREES_PER_RADIAN = 57.29577951308232;

Vec3 add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 times(const Vec3& a, double s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}
double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The profile of the sweep: four curves (conics or two-point strings) in ring order and the
// contour's plane.
struct Profile {
    // Owned here until fill_sweep_block clears the list; a profile abandoned before that frees its
    // records in the destructor.
    std::vector<std::pair<int, void*>> curves; // entity type, record
    Plane_Frame plane{};
    ~Profile()
    {
        for (auto& [type, record] : curves) {
            if (type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&record));
            if (type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&record));
        }
    }
    void line(const Vec3& a, const Vec3& b)
    {
        curves.push_back({GCO_STRING, create_string(GCO_STRING_SEGMENT, a.x, a.y, a.z, b.x, b.y,
                                                    b.z, GCO_STRING_END)});
    }
    void arc(GCO_Conic* conic) { curves.push_back({GCO_CONIC, conic}); }
};

// Points along the ring: each curve at 0, 1/4, 1/2 and 3/4 of its range.
std::vector<Vec3> ring_points(const Profile& p)
{
    // The point at t = 1 is left out because the next curve starts there. Four curves give 16
    // points when every evaluation succeeds; a point that fails is dropped.
    std::vector<Vec3> points;
    for (const auto& [type, record] : p.curves)
        for (double t : {0.0, 0.25, 0.5, 0.75}) {
            Vec3 q;
            const int rc = type == GCO_CONIC
                               ? eval_conic_pts(static_cast<GCO_Conic*>(record), 1, &t, 1, &q.x)
                               : eval_string_pts(static_cast<GCO_String*>(record), 1, &t, 1, &q.x);
            if (rc == 0) points.push_back(q);
        }
    return points;
}

// The ring turned round when it does not run counter-clockwise about its plane's normal (its
// Newell normal against it): the contour face starts the sweep facing along its plane, so the
// swept solid has its material inside whichever way it is swept.
void orient_ring(Profile* p)
{
    Vec3 facing;
    // The reference normal is x cross y of the plane frame, so the result depends on the order in
    // which a profile builder gives its two axes.
    vec_cross(p->plane.x_axis, p->plane.y_axis, &facing);
    const std::vector<Vec3> q = ring_points(*p);
    if (q.size() < 3) return;
    // Newell's sum gives twice the enclosed area along the ring's normal. The square (0,0), (1,0),
    // (1,1), (0,1) in the xy plane adds up to z = 2, and the same square walked backwards to z =
    // -2.
    Vec3 n{0, 0, 0};
    for (size_t i = 0; i < q.size(); ++i) {
        const Vec3 &a = q[i], &b = q[(i + 1) % q.size()];
        n = add(n, Vec3{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x),
                        (a.x - b.x) * (a.y + b.y)});
    }
    if (dot(n, facing) >= 0) return;
    // Both the order of the curves and the sense of each one must change: reversing only one of
    // them would leave curve ends that no longer meet the next start.
    std::reverse(p->curves.begin(), p->curves.end());
    for (auto& [type, record] : p->curves) {
        if (type == GCO_CONIC) reverse_conic(reinterpret_cast<GCO_Conic**>(&record));
        if (type == GCO_STRING) reverse_string(reinterpret_cast<GCO_String**>(&record));
    }
}

bool conic_end(const GCO_Conic* c, double t, Vec3* p)
{
    return eval_conic_pts(c, 1, &t, 1, &p->x) == 0;
}

// A copy of the arc with its radius grown by delta, reversed when asked.
GCO_Conic* grown_arc(const GCO_Conic* arc, double delta, bool reversed)
{
    // The cast only serves copy_conic, which takes the address of a non-const pointer; the radius
    // is changed on the copy.
    GCO_Conic* source = const_cast<GCO_Conic*>(arc);
    GCO_Conic* copy = copy_conic(&source);
    if (copy == nullptr) return nullptr;
    // Only the radius changes, so grown copies of one arc are concentric and their ends lie on the
    // same rays from the centre. That makes the closing lines of annular_sector radial.
    copy->hmajor += delta;
    if (reversed) reverse_conic(&copy);
    return copy;
}

// The annular sector between the arc grown by a and by b: the first copy, a line from its end
// to the second's start, the second, a line back to the first's start.
bool annular_sector(const GCO_Conic* arc, double a, double b, bool reverse_first, Profile* p)
{
    // The two copies get opposite senses, so the end of the first lies on the same ray as the
    // start of the second. An arc of radius 10 with a = -2 and b = 3 gives radii 8 and 13, joined
    // by two lines of length 5.
    GCO_Conic* first = grown_arc(arc, a, reverse_first);
    GCO_Conic* second = grown_arc(arc, b, !reverse_first);
    Vec3 f0, f1, s0, s1;
    const bool ends = first != nullptr && second != nullptr && conic_end(first, 0, &f0) &&
                      conic_end(first, 1, &f1) && conic_end(second, 0, &s0) &&
                      conic_end(second, 1, &s1);
    if (!ends) {
        if (first != nullptr) free_conic(&first);
        if (second != nullptr) free_conic(&second);
        return false;
    }
    // From here the profile owns both copies; the failure branch above has to free them itself.
    p->arc(first);
    p->line(f1, s0);
    p->arc(second);
    p->line(s1, f0);
    return true;
}

// The corners are the segment p0 p1 shifted by c and by e along n. With c below e the ring runs
// counter-clockwise about (p1 - p0) cross n.
void rectangle(const Vec3& p0, const Vec3& p1, const Vec3& n, double c, double e, Profile* p)
{
    const Vec3 a = add(p0, times(n, c)), b = add(p1, times(n, c));
    const Vec3 bb = add(p1, times(n, e)), aa = add(p0, times(n, e));
    p->line(a, b);
    p->line(b, bb);
    p->line(bb, aa);
    p->line(aa, a);
}

// The unit normal of a surface slot's point and derivatives (9 doubles).
bool unit_normal(const double* d, double tol, Vec3* n)
{
    // Doubles 0 to 2 are the point, 3 to 5 and 6 to 8 the two first derivatives. It fails where
    // their cross product vanishes within tol, as at a pole.
    return vec_cross_unit(Vec3{d[3], d[4], d[5]}, Vec3{d[6], d[7], d[8]}, n, tol) == 0;
}

// The sign of the recognised surface's normal against the psurface's at a point of it.
template <class Project>
bool normal_sign(GCO_Psurface* ps, double d, Project project_other, double* sign)
{
    UvBox box{};
    psurface_uv_box(ps, &box);
    // The middle of the parameter box keeps the test away from the edges, where a surface may be
    // degenerate.
    const double uv[2] = {(box.umin + box.umax) / 2, (box.vmin + box.vmax) / 2};
    double point[3], on_ps[9], on_other[9], uv_ps[2], uv_other[2];
    if (eval_psurface_pts(ps, 1, uv, point) != 0) return false;
    // The point is projected back onto the psurface itself as well, because the projection returns
    // the derivatives that the normal needs and the evaluation above gives only the position.
    if (project_point_to_psurface(point, ps, NORMAL_FACTOR * d, 0, 0, on_ps, uv_ps) != 0 ||
        project_other(point, on_other, uv_other) != 0)
        return false;
    Vec3 n1, n2;
    if (!unit_normal(on_ps, NORMAL_FACTOR * d, &n1) ||
        !unit_normal(on_other, NORMAL_FACTOR * d, &n2))
        return false;
    *sign = dot(n1, n2) > 0 ? 1.0 : -1.0;
    return true;
}

// Multiplying both offsets by -1 swaps their order: 2 and 5 become -2 and -5, which this puts back
// as -5 and -2. The profile builders rely on c not exceeding e for the sense of their rings.
void order(double* c, double* e)
{
    if (*c > *e) std::swap(*c, *e);
}

// The temporary model of the sweep: the primitive in slot 0 (on the offset's layer, realm 'm',
// status and visibility 'y', usage 'n'), the profile's curves in slots 1 to 4 (usage 'g').
struct Sweep_Block {
    GCO_Block block{};
    ~Sweep_Block() { free_gco_block(&block); }
    bool place(int id, int type, void* record, int layer, char usage)
    {
        // The record is stored even when the header could not be made, so the block holds it
        // whatever this returns.
        GCO_Data& s = block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 'y', 'y', usage);
        s.entity = record;
        s.he_id = id;
        return s.header != nullptr;
    }
};

char* text_of(double value)
{
    // %g keeps six significant digits, so 12.3456789 becomes "12.3457"; the exact value travels in
    // the numeric field beside the text. The copy is on the heap and passes to the sweep record.
    char text[64];
    std::snprintf(text, sizeof text, "%g", value);
    return strdup(text);
}

// The profile's contour definition over slots 1 to 4.
GCO_Cont_Def* profile_contour(const Plane_Frame& plane)
{
    // One ring of four curves, whose ids are the block slots that fill_sweep_block uses in the
    // same order.
    const int32_t counts[1] = {PROFILE_SEGMENTS}, ids[PROFILE_SEGMENTS] = {1, 2, 3, 4};
    return build_cont_def(1, counts, ids, 1, &plane);
}

// The profile and the psol into the temporary block, the curves handed over.
bool fill_sweep_block(Sweep_Block* s, Profile* p, GCO_Psol* psol, int layer)
{
    if (expand_gco_block(&s->block, PROFILE_SEGMENTS + 1) != 0) return false;
    s->block.num_ents = PROFILE_SEGMENTS + 1;
    bool ok = s->place(0, GCO_PSOL, psol, layer, 'n');
    for (int k = 0; k < PROFILE_SEGMENTS; ++k) {
        // place stands before && ok so that it runs for every curve even after a failure.
        // Otherwise the clear below would drop curves that no slot holds.
        ok = s->place(k + 1, p->curves[static_cast<size_t>(k)].first,
                      p->curves[static_cast<size_t>(k)].second, layer, 'g') &&
             ok;
    }
    // The block holds the records now; leaving them in the list as well would have them freed
    // twice.
    p->curves.clear();
    return ok;
}

// A result of 0 with no bodies counts as a failure. The array is freed either way, and *body is
// written only on success.
int first_body(int result, int n, int* bodies, int* body)
{
    const bool made = result == 0 && n > 0;
    if (made) *body = bodies[0];
    std::free(bodies);
    return made ? 0 : -1;
}

int sweep_linear_profile(Profile* p, const Vec3& direction, double lo, double hi, int layer,
                         int* body)
{
    GCO_Plswp* sweep = create_plswp(GCO_MODE_EMPTY);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
    if (sweep == nullptr || psol == nullptr) {
        free_psol(&psol);
        free_plswp(&sweep);
        return -1;
    }
    // Joined only after both records exist, so the failure branch above can free each one
    // separately.
    psol->prim.plswp = sweep;
    sweep->contour = profile_contour(p->plane);
    sweep->direction = direction;
    sweep->parallel_limits = 1;
    // The limits are distances along direction, as tcyl_line_direction gave them; the profile
    // itself stays in the generator's plane.
    sweep->start_dist = lo;
    sweep->start_dist_exp = text_of(lo);
    sweep->end_dist = hi;
    sweep->end_dist_exp = text_of(hi);
    sweep->sweep_flag = ALLOW_KERNEL_METHODS;
    Sweep_Block s;
    if (!fill_sweep_block(&s, p, psol, layer)) return -1;
    int n = 0;
    int* bodies = nullptr;
    const int result = create_ps_linear_swept_solid(&s.block.gco_data[0], &s.block, &n, &bodies);
    return first_body(result, n, bodies, body);
}

int sweep_rotational_profile(Profile* p, const Vec3& point, const Vec3& direction, double a0,
                             double a1, int layer, int* body)
{
    GCO_Cont_Def* contour = profile_contour(p->plane);
    char t0[64], t1[64];
    // The numeric angles stay in radians while their texts are in degrees: an a0 of pi/2 gets the
    // text "90".
    std::snprintf(t0, sizeof t0, "%g", a0 * DEGREES_PER_RADIAN);
    std::snprintf(t1, sizeof t1, "%g", a1 * DEGREES_PER_RADIAN);
    GCO_Feature_Info* info = create_feature_info(GCO_MODE_EMPTY);
    GCO_Prswp* sweep =
        create_prswp(GCO_FEATURE_FULL, info, contour, &point, &direction, Feature_Value{a0, t0},
                     Feature_Value{a1, t1}, Feature_Value{0.0, "0.0"}, Feature_Value{0.0, "0.0"});
    // Released before the check that follows, so neither way out has to free the local contour and
    // feature info.
    free_cont_def(&contour);
    free_feature_info(&info);
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VASE);
    if (psol == nullptr || sweep == nullptr || sweep->contour == nullptr) {
        free_psol(&psol);
        free_prswp(&sweep);
        return -1;
    }
    psol->prim.prswp = sweep;
    Sweep_Block s;
    if (!fill_sweep_block(&s, p, psol, layer)) return -1;
    int n = 0;
    int* bodies = nullptr;
    const int result =
        create_ps_rotational_swept_solid(&s.block.gco_data[0], &s.block, &n, &bodies);
    return first_body(result, n, bodies, body);
}

// --- The linear route

bool linear_profile(const GCO_Tcyl* tcyl, const Vec3& direction, double c, double e, Profile* p)
{
    const GCO_Generator* g = tcyl->generator;
    if (g == nullptr || g->curve == nullptr) return false;
    if (g->curve_type == GCO_CONIC) {
        const auto* arc = static_cast<const GCO_Conic*>(g->curve);
        if (arc->type != 'a') return false;
        Vec3 centre, x, y, normal;
        mat3_apply_axes(arc->vertex, arc->orient, &centre, &x, &y, &normal);
        const double along = dot(normal, direction);
        const double sign = along < 0 ? -1.0 : 1.0;
        // The sweep direction must be square to the arc's plane, with either sense; an oblique
        // cylinder is refused here.
        if (std::fabs(sign * along - 1) > PARALLEL_TOL) return false;
        // The surface normal follows the generator's tangent cross the direction, so a direction
        // against the arc's normal turns outward offsets inward. Offsets 1 and 3 become -3 and -1,
        // and radius 10 gives 7 and 9.
        c *= sign;
        e *= sign;
        order(&c, &e);
        // c is the smaller offset, so testing it alone keeps both radii from going negative.
        if (arc->hmajor + c < 0) return false;
        p->plane = Plane_Frame{centre, x, y};
        return annular_sector(arc, c, e, false, p);
    }
    if (g->curve_type != GCO_STRING) return false;
    double ends[6], dir[3];
    if (line_string_direction(static_cast<const GCO_String*>(g->curve), ends, dir) != 0)
        return false;
    Vec3 n;
    const Vec3 gen{dir[0], dir[1], dir[2]};
    // The offset direction for a straight generator is square to both the line and the sweep. It
    // has no value when the two are parallel, and the profile is then refused.
    if (vec_cross_unit(gen, direction, &n, DIRECTION_TOL) != 0) return false;
    const Vec3 p0{ends[0], ends[1], ends[2]}, p1{ends[3], ends[4], ends[5]};
    p->plane = Plane_Frame{p0, gen, n};
    rectangle(p0, p1, n, c, e, p);
    return true;
}

// Every step that fails leaves result at -1, so the caller can go on to the rotational route; the
// recognised cylinder is freed on that way too.
int linear_route(GCO_Psurface* ps, const GCO_Pofst* offset, double d, int layer, int* body)
{
    GCO_Tcyl* tcyl = nullptr;
    if (psurface_to_tcylinder(ps, &tcyl, d) != 0) return -1;
    int result = -1;
    double s = 1.0, lo = 0.0, hi = 0.0;
    Vec3 direction;
    auto onto_tcyl = [&](const double* P, double* out, double* uv) {
        return project_point_to_tcyl(P, tcyl, NORMAL_FACTOR * d, 0, 0, out, uv);
    };
    if (normal_sign(ps, d, onto_tcyl, &s) && tcyl_line_direction(tcyl, &direction, &lo, &hi) == 0) {
        // The offsets are measured along the psurface's normal, and s carries them over to the
        // normal of the recognised cylinder.
        double c = s * offset->offset1, e = s * offset->offset2;
        order(&c, &e);
        Profile p;
        if (linear_profile(tcyl, direction, c, e, &p)) {
            // A sector made by linear_profile runs the smaller arc forwards and the larger one
            // back, which is clockwise for an arc that turns counter-clockwise in its plane, so
            // such a ring is turned here. The rectangle already runs the right way.
            orient_ring(&p);
            result = sweep_linear_profile(&p, direction, lo, hi, layer, body);
        }
    }
    free_tcylinder(&tcyl);
    if (result == 0) print_write_message("Offset surface solid created as linear swept solid\n");
    return result;
}

// --- The rotational route

bool axis_of(const GCO_Srev* srev, Vec3* point, Vec3* direction)
{
    // The axis is the line through the first two points of the string's first section; two
    // coincident points leave no direction and fail the normalisation.
    const GCO_String* axis = srev->axis;
    if (axis == nullptr || axis->nsections < 1 || axis->sections[0].npts < 2) return false;
    const double* a = axis->sections[0].points;
    *point = Vec3{a[0], a[1], a[2]};
    *direction = Vec3{a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    return vec_normalise(direction) == 0;
}

// The part of x - point square to the axis.
Vec3 radial(const Vec3& x, const Vec3& point, const Vec3& axis)
{
    // With the axis along z through the origin, (3, 4, 7) gives (3, 4, 0).
    const Vec3 r = sub(x, point);
    return sub(r, times(axis, dot(r, axis)));
}

bool srev_normal(const GCO_Srev* srev, double u, double v, Vec3* n)
{
    const double uv[2] = {u, v};
    double d[9];
    return eval_srev_pts_derivs(srev, 1, uv, d) == 0 && unit_normal(d, AXIS_TOL, n);
}

bool rotational_arc_profile(const GCO_Srev* srev, const GCO_Conic* arc, double c, double e,
                            Profile* p)
{
    Vec3 centre, x, y, normal, point, axis;
    mat3_apply_axes(arc->vertex, arc->orient, &centre, &x, &y, &normal);
    if (!axis_of(srev, &point, &axis)) return false;
    // The arc's plane must contain the axis: the axis has to be square to the plane's normal and
    // its point has to lie in the plane. Otherwise the flat profile would not sweep out the offset
    // surface.
    if (std::fabs(dot(axis, normal)) > AXIS_TOL ||
        std::fabs(dot(sub(point, centre), normal)) > AXIS_TOL)
        return false;
    Vec3 N;
    if (!srev_normal(srev, 0.0, 0.0, &N)) return false;
    // g is 1 when the surface normal at the start of the generator points along the arc's x axis,
    // so that positive offsets enlarge the radius, and -1 when they shrink it.
    const double g = dot(x, N) > 0 ? 1.0 : -1.0;
    // Multiplying by g = -1 undoes the ordering of c and e, hence the minimum. Radius 10 with
    // offsets -1 and 2 then gives 11 and 8.
    if (arc->hmajor + std::min(g * c, g * e) < 0) return false;
    p->plane = Plane_Frame{centre, x, y};
    // With c not above e, reversing the first copy just when g is positive makes the larger arc
    // run forwards and the smaller one back for either sign of g.
    return annular_sector(arc, g * c, g * e, g > 0, p);
}

bool rotational_line_profile(const GCO_Srev* srev, const GCO_String* line, double c, double e,
                             Profile* p)
{
    double ends[6], dir[3];
    Vec3 point, axis;
    if (line_string_direction(line, ends, dir) != 0 || !axis_of(srev, &point, &axis)) return false;
    const Vec3 p0{ends[0], ends[1], ends[2]}, p1{ends[3], ends[4], ends[5]},
        along{dir[0], dir[1], dir[2]};
    Vec3 plane_normal, N, q;
    // A line parallel to the axis always shares a plane with it, so the failing cross product
    // skips the test. For a slanted line the middle must lie in the plane through the axis and the
    // line's direction, which rules out skew lines.
    if (vec_cross_unit(axis, along, &plane_normal, AXIS_TOL) == 0) {
        const Vec3 mid = times(add(p0, p1), 0.5);
        if (std::fabs(dot(sub(mid, point), plane_normal)) > AXIS_TOL) return false;
    }
    // Parameter 0.5 is the middle of the line, away from an end that may touch the axis, where a
    // cone has no normal. The cross product only checks that the line and N can span a plane; q is
    // not used further.
    if (!srev_normal(srev, 0.5, 0.0, &N) || vec_cross_unit(along, N, &q, AXIS_TOL) != 0)
        return false;
    // A rectangle reaching across the axis would turn into a solid that passes through itself.
    const Vec3 mid = times(add(p0, p1), 0.5);
    // Each corner must lie on the same side of the axis as the middle of the line. For a cylinder
    // of radius 5 with an outward normal, an offset of -7 puts corners at -2, the product is -10
    // and the profile is refused.
    const Vec3 side = radial(mid, point, axis);
    for (const Vec3& end : {p0, p1})
        for (double o : {c, e})
            if (dot(radial(add(end, times(N, o)), point, axis), side) < 0) return false;
    p->plane = Plane_Frame{p0, along, N};
    rectangle(p0, p1, N, c, e, p);
    return true;
}

int rotational_route(GCO_Psurface* ps, const GCO_Pofst* offset, double d, int layer, int* body)
{
    GCO_Srev* srev = nullptr;
    if (psurface_to_srev(ps, &srev, d) != 0) return -1;
    int result = -1;
    double s = 1.0;
    auto onto_srev = [&](const double* P, double* out, double* uv) {
        return project_point_to_srev(P, srev, NORMAL_FACTOR * d, 0, 0, out, uv);
    };
    const GCO_Generator* g = srev->generator;
    Vec3 point, axis;
    if (normal_sign(ps, d, onto_srev, &s) && g != nullptr && g->curve != nullptr &&
        axis_of(srev, &point, &axis)) {
        // Same conversion as in the linear route, here onto the normal of the surface of
        // revolution.
        double c = s * offset->offset1, e = s * offset->offset2;
        order(&c, &e);
        Profile p;
        bool made = false;
        if (g->curve_type == GCO_CONIC && static_cast<const GCO_Conic*>(g->curve)->type == 'a')
            made = rotational_arc_profile(srev, static_cast<const GCO_Conic*>(g->curve), c, e, &p);
        else if (g->curve_type == GCO_STRING)
            made =
                rotational_line_profile(srev, static_cast<const GCO_String*>(g->curve), c, e, &p);
        // The profile's sense is the one its construction gives (the copies reversed by the side
        // the arc's axis lies on), which the turning sweep keeps the material inside with.
        if (made)
            result = sweep_rotational_profile(&p, point, axis, srev->start_angle, srev->end_angle,
                                              layer, body);
    }
    free_srevolution(&srev);
    if (result == 0)
        print_write_message("Offset surface solid created as rotational swept solid\n");
    return result;
}

} // namespace

// Returns 0 with *body set, or -1 with *body untouched. Only an offset primitive whose reference
// is a psurface in the block is accepted.
int offset_surface_to_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* body)
{
    if (primitive == nullptr || primitive->header == nullptr || primitive->entity == nullptr ||
        primitive->header->entity_type != GCO_PSOL)
        return -1;
    const auto* psol = static_cast<const GCO_Psol*>(primitive->entity);
    if (psol->prim_type != PSOL_OFFSET || psol->prim.pofst == nullptr) return -1;
    const GCO_Pofst* offset = psol->prim.pofst;
    if (block_entity_type(block, offset->ref_id) != GCO_PSURFACE) return -1;
    auto* ps = static_cast<GCO_Psurface*>(block->gco_data[offset->ref_id].entity);
    // The recognition distance is converted once, and both routes derive their projection and
    // normal tolerances from it.
    const double d = model_tolerance(RECOGNITION_MM);
    const int layer = primitive->header->layer_number;
    // A surface that both routes could build is made by the linear one.
    if (linear_route(ps, offset, d, layer, body) == 0) return 0;
    return rotational_route(ps, offset, d, layer, body);
}
