/*
 * Collects the plane normals, offsets and sweep or axis directions of swept, revolved and plane
 * surfaces, makes nearly parallel, perpendicular or coplanar ones exactly so, and writes the
 * result back into the surface records. The collect functions fill one face_alignment per surface
 * together with a form code for its generator. align_directions_and_planes then works on all
 * records at once, changing them in place, and the apply functions move axes, directrices, control
 * points and frames to match. Collecting and applying must agree on the order inside a record,
 * because the apply side reads planes[0] and dirs[0].
 */
#include "fixer/core/surface_alignment.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// Enough for the fullest case, a tcyl generator's own plane plus one tangent plane at each of its
// two ends. add_plane drops whatever goes beyond this.
constexpr int kMaxPlanes = 3;
// A vector component below this is zero when deciding whether it lies on a
// coordinate axis.
constexpr double kAxisZero = 1e-10;
// A moved point or a changed value worth a trace line.
constexpr double kTraceMove = 1e-9;
// A conic normal this square to the srev axis makes the circle's plane
// contain the axis.
constexpr double kSquareToAxis = 1e-7;
// The tolerance of rebuilding a plane's uvec and vvec.
constexpr double kPlaneFrameTol = 1e-6;

Vec3 operator-(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 operator+(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 operator*(double s, const Vec3& a)
{
    return Vec3{s * a.x, s * a.y, s * a.z};
}
double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The two points of a string made of one section of two points.
bool two_point_string(const GCO_String* s, Vec3* p0, Vec3* p1)
{
    // Anything but a single two-point section is refused and leaves *p0 and *p1 unwritten, so
    // callers test the result before reading them.
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npts != 2 ||
        !s->sections[0].points)
        return false;
    const double* q = s->sections[0].points;
    *p0 = Vec3{q[0], q[1], q[2]};
    *p1 = Vec3{q[3], q[4], q[5]};
    return true;
}

void set_string_point(GCO_String* s, int k, const Vec3& p)
{
    // Neither the section nor k is checked here. Callers have already read the same string through
    // two_point_string or first_segment_points, which proves points 0 and 1 exist.
    double* q = s->sections[0].points + 3 * k;
    q[0] = p.x;
    q[1] = p.y;
    q[2] = p.z;
}

Vec3 control_point(const GCO_Pcurve* pc, int i)
{
    // Control points are stored four doubles apart and relative to pc->origin, so adding the
    // origin gives the world position. The fourth double is not touched here or in
    // set_control_point.
    const double* q = pc->points + 4 * i;
    return Vec3{q[0] + pc->origin.x, q[1] + pc->origin.y, q[2] + pc->origin.z};
}

void set_control_point(GCO_Pcurve* pc, int i, const Vec3& p)
{
    double* q = pc->points + 4 * i;
    q[0] = p.x - pc->origin.x;
    q[1] = p.y - pc->origin.y;
    q[2] = p.z - pc->origin.z;
}

Vec3 column(const Mat3& m, int c)
{
    return Vec3{m.m[0][c], m.m[1][c], m.m[2][c]};
}

void add_plane(face_alignment* r, const Vec3& normal, const Vec3& point)
{
    // A full record ignores further planes without reporting it, and so does a failed allocation,
    // which leaves nplanes as it was. Callers that need a plane must look at nplanes.
    if (r->nplanes >= kMaxPlanes) return;
    if (!r->planes) {
        // The whole array is allocated at once and never grows, so pointers to its elements, as
        // Vector_List keeps them, stay good until free_face_alignment.
        r->planes = static_cast<Alignment_Plane*>(std::calloc(kMaxPlanes, sizeof(Alignment_Plane)));
        if (!r->planes) return;
    }
    // The offset makes dot(normal, p) + offset zero for points on the plane. Normal (0, 0, 1)
    // through (1, 2, 5) gives offset -5.
    r->planes[r->nplanes++] = Alignment_Plane{normal, -dot(normal, point), point};
}

void add_direction(face_alignment* r, const Vec3& d)
{
    // A record holds one direction at most, and the first one added wins.
    if (r->ndirs >= 1) return;
    if (!r->dirs) {
        r->dirs = static_cast<Vec3*>(std::calloc(1, sizeof(Vec3)));
        if (!r->dirs) return;
    }
    r->dirs[r->ndirs++] = d;
}

// unit(a x b), else unit(a x c) when a is parallel to b. False when neither.
bool unit_cross_or(const Vec3& a, const Vec3& b, const Vec3& c, double tol, Vec3* out)
{
    // vec_cross_unit returns 0 on success, so c is tried only after b has failed, and *out then
    // comes from the second product.
    return vec_cross_unit(a, b, out, tol) == 0 || vec_cross_unit(a, c, out, tol) == 0;
}

// The planes through the generator's start and end containing the tangent
// there and the sweep direction; one that cannot be formed is left out.
void add_tangent_planes(const double* ends, const Vec3& direction, double t, face_alignment* r)
{
    for (int k = 0; k < 2; ++k) {
        // Each end takes six doubles, the point followed by the first derivative, in the layout
        // generator_ends asks the evaluators for.
        const double* e = ends + 6 * k;
        Vec3 n;
        if (vec_cross_unit(Vec3{e[3], e[4], e[5]}, direction, &n, t) == 0)
            add_plane(r, n, Vec3{e[0], e[1], e[2]});
    }
}

bool generator_ends(const GCO_Generator* g, double* ends)
{
    // Parameters 0 and 1 are the generator's two ends. Whatever is not a pcurve is cast to a
    // conic, so a string must not get here; tcyl_generator_planes returns earlier for one.
    const double params[2] = {0.0, 1.0};
    if (g->curve_type == GCO_PCURVE)
        return eval_pcurve_derivs_by_kind(static_cast<GCO_Pcurve*>(g->curve), 2, params, 1, ends) ==
               0;
    return eval_conic_pts_derivs(static_cast<const GCO_Conic*>(g->curve), 2, params, 1, ends) == 0;
}

bool usable_generator(const GCO_Generator* g)
{
    // Guards the casts and the point reads that follow in the collectors. A pcurve with a single
    // control point passes, but pcurve_plane_or_line finds it degenerate and its form becomes
    // GENERATOR_OTHER.
    if (!g || !g->curve) return false;
    if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        return pc->points && pc->npoints >= 1;
    }
    if (g->curve_type == GCO_STRING) {
        const GCO_String* s = static_cast<const GCO_String*>(g->curve);
        return s->nsections >= 1 && s->sections && s->sections[0].npts >= 2 &&
               s->sections[0].points;
    }
    return g->curve_type == GCO_CONIC;
}

void first_segment_points(const GCO_String* s, Vec3* p0, Vec3* p1)
{
    const double* q = s->sections[0].points;
    *p0 = Vec3{q[0], q[1], q[2]};
    *p1 = Vec3{q[3], q[4], q[5]};
}

void first_segment(const GCO_Generator* g, Vec3* p0, Vec3* p1)
{
    first_segment_points(static_cast<const GCO_String*>(g->curve), p0, p1);
}

// The pcurve generator's polygon: its form and, for a planar or straight one,
// its plane or line.
int polygon_form(const GCO_Pcurve* pc, double t, double* out)
{
    // Degenerate polygons and those that are neither planar nor straight both end as
    // GENERATOR_OTHER, in which case the values in out must not be used.
    const int shape = pcurve_plane_or_line(pc, t, out);
    if (shape == POLYGON_PLANAR) return GENERATOR_PLANAR;
    if (shape == POLYGON_STRAIGHT) return GENERATOR_STRAIGHT;
    return GENERATOR_OTHER;
}

} // namespace

void free_face_alignment(face_alignment* record)
{
    // Resetting the record after the frees clears its pointers and counts together, so it can be
    // filled again or passed here a second time.
    std::free(record->planes);
    std::free(record->dirs);
    *record = face_alignment{};
}

// Classifies the polygon of a pcurve within distance e. A planar result puts the unit normal and
// the world offset in out, a straight one only the unit direction, leaving out[3] unset. The
// stored coordinates serve without the origin until the offset is formed, since a shift changes
// neither directions nor distances.
int pcurve_plane_or_line(const GCO_Pcurve* pc, double e, double out[4])
{
    if (!pc || !pc->points || pc->npoints < 2) return POLYGON_DEGENERATE;
    const int n = pc->npoints;
    auto P = [pc](int i) {
        return Vec3{pc->points[4 * i], pc->points[4 * i + 1], pc->points[4 * i + 2]};
    };
    const Vec3 p0 = P(0);
    // The line runs from the first pole to the middle one, so a closed polygon whose last pole
    // repeats the first still gives a direction. Should the middle pole coincide with the first,
    // the result is degenerate.
    Vec3 d = P(n > 2 ? n / 2 : 1) - p0;
    if (vec_normalise(&d) != 0) return POLYGON_DEGENERATE;
    // The pole farthest from the line P0 + s D.
    double c = -1.0;
    // Starting c below zero makes pole 1 replace it at once, so m names a real pole even when
    // every distance is zero.
    int m = 1;
    for (int i = 1; i < n; ++i) {
        const Vec3 q = P(i) - p0;
        const Vec3 off = q - dot(q, d) * d;
        const double d2 = dot(off, off);
        if (d2 > c) {
            c = d2;
            m = i;
        }
    }
    // c is a squared distance, hence the comparison with e squared.
    if (c < e * e) {
        out[0] = d.x, out[1] = d.y, out[2] = d.z;
        return POLYGON_STRAIGHT;
    }
    const Vec3 q = P(m) - p0;
    // The farthest pole gives the best conditioned second direction in the plane. For poles
    // (0,0,0), (1,1,0), (2,0,0), d is (0.707, 0.707, 0), pole 2 lies off it by (1, -1, 0), and d x
    // side gives the normal (0, 0, -1).
    Vec3 side = q - dot(q, d) * d, normal;
    if (vec_normalise(&side) != 0 || vec_cross_unit(d, side, &normal, e) != 0)
        return POLYGON_DEGENERATE;
    // The normal came from three poles only, so the others still have to be tested against the
    // plane. One of them farther than e makes the polygon neither planar nor straight.
    for (int i = 1; i < n; ++i)
        if (std::fabs(dot(P(i) - p0, normal)) > e) return POLYGON_NEITHER;
    out[0] = normal.x, out[1] = normal.y, out[2] = normal.z;
    // Here the origin has to come in, because the offset is a world value. With p0 at zero, origin
    // (0, 0, 5) and normal (0, 0, -1) the offset is 5.
    out[3] = -dot(normal, p0 + pc->origin);
    return POLYGON_PLANAR;
}

namespace {

// The srev generator's plane: the polygon's plane, the plane of a straight
// generator and the axis (or of the generator and A0 when it is parallel to
// the axis), the conic's plane.
int srev_generator_plane(const GCO_Generator* g, const Vec3& axis, const Vec3& a0, double t,
                         face_alignment* r, int* form)
{
    // Returns -1 when a straight generator gives no plane, neither with the axis nor with the line
    // to A0. A pcurve of form GENERATOR_OTHER returns 0 without adding a plane, and
    // apply_srev_alignment later refuses such a record.
    Vec3 n;
    if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        double f[4];
        *form = polygon_form(pc, t, f);
        // The first control point in world coordinates serves as the plane's point; f holds only a
        // normal or a direction at this stage.
        const Vec3 q0 = control_point(pc, 0);
        if (*form == GENERATOR_PLANAR) add_plane(r, Vec3{f[0], f[1], f[2]}, q0);
        if (*form != GENERATOR_STRAIGHT) return 0;
        if (!unit_cross_or(Vec3{f[0], f[1], f[2]}, axis, q0 - a0, t, &n)) return -1;
        add_plane(r, n, q0);
        return 0;
    }
    if (g->curve_type == GCO_STRING) {
        Vec3 p0, p1;
        first_segment(g, &p0, &p1);
        if (!unit_cross_or(p1 - p0, axis, p0 - a0, t, &n)) return -1;
        add_plane(r, n, 0.5 * (p0 + p1));
        return 0;
    }
    // Column 2 of the conic's orientation is the normal of its plane.
    const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
    add_plane(r, column(c->orient, 2), conic_world_centre(c));
    return 0;
}

// The tcyl generator's planes; the direction for a planar pcurve and a conic.
int tcyl_generator_planes(const GCO_Generator* g, const Vec3& direction, double t,
                          face_alignment* r, int* form)
{
    // A straight generator and the sweep direction span one plane, which is the whole surface, so
    // that plane alone is recorded. The missing direction matters later: with ndirs zero,
    // apply_tcyl_alignment skips tcyl_directrix_along.
    Vec3 n;
    double ends[12];
    if (g->curve_type == GCO_STRING) {
        Vec3 p0, p1;
        first_segment(g, &p0, &p1);
        // A generator parallel to the sweep direction spans no plane with it, which is reported as
        // -1.
        if (vec_cross_unit(p1 - p0, direction, &n, t) != 0) return -1;
        add_plane(r, n, 0.5 * (p0 + p1));
        return 0;
    }
    if (g->curve_type == GCO_PCURVE) {
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(g->curve);
        double f[4];
        *form = polygon_form(pc, t, f);
        const Vec3 q0 = control_point(pc, 0);
        if (*form == GENERATOR_STRAIGHT) {
            if (vec_cross_unit(Vec3{f[0], f[1], f[2]}, direction, &n, t) != 0) return -1;
            add_plane(r, n, q0);
            return 0;
        }
        if (*form != GENERATOR_PLANAR) return 0;
        add_plane(r, Vec3{f[0], f[1], f[2]}, q0);
    } else {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        add_plane(r, column(c->orient, 2), conic_world_centre(c));
    }
    // The tangent planes come after the generator's plane, which must stay at planes[0] for the
    // apply step. They are optional, so a failed evaluation still leaves a usable record.
    if (generator_ends(g, ends)) add_tangent_planes(ends, direction, t, r);
    add_direction(r, direction);
    return 0;
}

} // namespace

int collect_srev_directions(GCO_Block* block, int surface_id, double t, face_alignment* record,
                            int* form)
{
    *form = GENERATOR_OTHER;
    GCO_Srev* s = fixer_record<GCO_Srev>(block, surface_id, GCO_SREVOLUTION);
    Vec3 a0, a1;
    if (!s || !two_point_string(s->axis, &a0, &a1)) return -1;
    Vec3 axis = a1 - a0;
    if (vec_normalise(&axis) != 0 || !usable_generator(s->generator)) return -1;
    // The axis goes in before the plane is attempted, so on -1 from srev_generator_plane the
    // record can already hold a direction.
    add_direction(record, axis);
    return srev_generator_plane(s->generator, axis, a0, t, record, form);
}

int collect_tcyl_directions(GCO_Block* block, int surface_id, double t, face_alignment* record,
                            int* form)
{
    *form = GENERATOR_OTHER;
    GCO_Tcyl* tc = fixer_record<GCO_Tcyl>(block, surface_id, GCO_TCYLINDER);
    // The directrix must be a two-point string, since its end points are the only source of the
    // sweep direction. Nothing is added to the record until these checks have passed.
    if (!tc || !tc->directrix || tc->directrix->curve_type != GCO_STRING) return -1;
    Vec3 d0, d1;
    if (!two_point_string(static_cast<const GCO_String*>(tc->directrix->curve), &d0, &d1))
        return -1;
    Vec3 direction = d1 - d0;
    if (vec_normalise(&direction) != 0 || !usable_generator(tc->generator)) return -1;
    return tcyl_generator_planes(tc->generator, direction, t, record, form);
}

int collect_plane_direction(GCO_Block* block, int surface_id, double t, face_alignment* record)
{
    GCO_Plane* p = fixer_record<GCO_Plane>(block, surface_id, GCO_PLANE);
    Vec3 n;
    // The normal comes from uvec x vvec and not from the stored a, b, c, d. apply_plane_alignment
    // rebuilds the two vectors with the same handedness, so collecting again gives a normal of the
    // same sense.
    if (!p || vec_cross_unit(p->uvec, p->vvec, &n, t) != 0) return -1;
    add_plane(record, n, p->org);
    return 0;
}

int collect_surface_directions(GCO_Block* block, int face_id, double t, face_alignment* record,
                               int* form)
{
    *form = GENERATOR_OTHER;
    // Takes a face and looks up its surface, whereas apply_aligned_directions takes the surface id
    // itself.
    const int id = fixer_face_surface(block, face_id);
    switch (fixer_slot_type(block, id)) {
    case GCO_TCYLINDER: return collect_tcyl_directions(block, id, t, record, form);
    case GCO_SREVOLUTION: return collect_srev_directions(block, id, t, record, form);
    case GCO_PLANE: return collect_plane_direction(block, id, t, record);
    // Other surface types succeed with nothing added, so they have no influence on the alignment.
    default: return 0;
    }
}

namespace {

// Every plane normal and direction of every record, in record order, each
// record's normals before its direction.
struct Vector_List {
    std::vector<Vec3> v;
    std::vector<Alignment_Plane*> plane; // null for a direction
    std::vector<Vec3*> dir;
    std::vector<int> group; // the leader's index, -1 in none yet
    std::vector<int> sign;
};

void list_vectors(face_alignment* records, int count, Vector_List* l)
{
    for (int r = 0; r < count; ++r) {
        for (int k = 0; k < records[r].nplanes; ++k) {
            l->v.push_back(records[r].planes[k].normal);
            l->plane.push_back(&records[r].planes[k]);
            l->dir.push_back(nullptr);
        }
        for (int k = 0; k < records[r].ndirs; ++k) {
            l->v.push_back(records[r].dirs[k]);
            l->plane.push_back(nullptr);
            l->dir.push_back(&records[r].dirs[k]);
        }
    }
    l->group.assign(l->v.size(), -1);
    l->sign.assign(l->v.size(), 1);
}

// Exactly two components zero.
bool on_axis(const Vec3& v)
{
    // Meant for unit vectors, where two zero components leave the third at 1 or -1. A zero vector
    // has three zero components and does not count.
    return (std::fabs(v.x) < kAxisZero) + (std::fabs(v.y) < kAxisZero) +
               (std::fabs(v.z) < kAxisZero) ==
           2;
}

Vec3 snapped(const Vec3& v)
{
    // Each component becomes 0, 1 or -1, so (0, 1e-12, -0.9999) turns into (0, 0, -1). It makes
    // sense only after on_axis has said yes.
    auto s = [](double c) { return std::fabs(c) < kAxisZero ? 0.0 : (c > 0.0 ? 1.0 : -1.0); };
    return Vec3{s(v.x), s(v.y), s(v.z)};
}

// One pass of leader k's running value L over the later vectors.
void group_pass(Vector_List* l, int k, double p, Vec3* L, int* count)
{
    const int n = static_cast<int>(l->v.size());
    for (int m = k + 1; m < n; ++m) {
        // For unit vectors this is the cosine of the angle between them. h records whether vector
        // m points with the leader or against it.
        const double P = dot(*L, l->v[m]);
        int h = 0;
        if (std::fabs(P - 1.0) < p)
            h = 1;
        else if (std::fabs(P + 1.0) < p)
            h = -1;
        if (h == 0) continue;
        const bool m_axis = on_axis(l->v[m]), l_axis = on_axis(*L);
        // A vector on a coordinate axis beats the average: L takes its exact value, turned to the
        // leader's sense. Once L is on an axis, later members join without moving it.
        if (m_axis && !l_axis) {
            l->v[m] = snapped(l->v[m]);
            *L = static_cast<double>(h) * l->v[m];
        } else if (!m_axis && !l_axis) {
            // Weighted mean of the count values already in L and the new one, flipped by h so that
            // opposite vectors do not cancel. With count 2 the result is (2 L + h v) / 3,
            // normalised again.
            Vec3 mean = (1.0 / (*count + 1)) *
                        (static_cast<double>(*count) * *L + static_cast<double>(h) * l->v[m]);
            if (vec_normalise(&mean) == 0) *L = mean;
        }
        ++*count;
        // Only indices above k are written, so a leader keeps its own group entry for good.
        // vectors_back relies on that when it reads the leader's vector.
        l->group[m] = k;
        l->sign[m] = h;
    }
}

void group_parallel(Vector_List* l, double a, double z)
{
    // Near 1 a cosine falls short by half the squared angle, so this limit on the cosine admits
    // angles up to about 4.5 a. For a = 0.001, p is 1e-5 and the limit is about 0.00447 radians.
    const double p = 10.0 * a * a;
    for (size_t k = 0; k < l->v.size(); ++k) {
        // A vector that has a leader does not become one itself.
        if (l->group[k] >= 0) continue;
        const int lead = static_cast<int>(k);
        l->group[k] = lead;
        l->sign[k] = 1;
        Vec3 L = on_axis(l->v[k]) ? snapped(l->v[k]) : l->v[k];
        int count = 1;
        group_pass(l, lead, p, &L, &count);
        // The first pass may have moved L, so the later vectors are tested again against the new
        // value, which can bring in some that narrowly missed. The count carries on, which makes L
        // harder to move in this pass.
        group_pass(l, lead, p, &L, &count);
        for (int c = 0; c < 3; ++c)
            if (std::fabs(L[c]) < z) L[c] = 0.0;
        // Zeroing small components shortens the vector slightly, so its length is restored before
        // it is stored as the group's value.
        vec_normalise(&L);
        l->v[k] = L;
    }
}

// b turned about a x b until it is square to a.
void square_to(const Vec3& a, Vec3* b, double tol)
{
    Vec3 n, s;
    // For a unit a, (a x b) x a is b less its part along a. With a = (0, 0, 1) and b = (1, 0,
    // 0.001), n is (0, 1, 0) and the result (1, 0, 0). When either product fails, b stays as it
    // was.
    if (vec_cross_unit(a, *b, &n, tol) == 0 && vec_cross_unit(n, a, &s, tol) == 0) *b = s;
}

void square_perpendicular(Vector_List* l, double a)
{
    const int n = static_cast<int>(l->v.size());
    std::vector<char> done(n, 0);
    std::vector<int> listed;
    for (int i = 0; i < n; ++i) {
        // Only leaders are turned. The other members take the leader's value in vectors_back, so
        // parallel vectors stay parallel.
        if (l->group[i] != i) continue;
        done[i] = 1;
        listed.clear();
        // The partners are gathered before any vector moves, so turning one cannot change which
        // others qualify. A leader already squared as j is left out of later lists.
        for (int j = i + 1; j < n; ++j)
            if (l->group[j] == j && !done[j] && std::fabs(dot(l->v[i], l->v[j])) < a)
                listed.push_back(j);
        for (int j : listed) {
            if (done[j]) continue;
            done[j] = 1;
            // The vector that is not on a coordinate axis is the one that gives way, which keeps
            // snapped values exact. When both are on axes, neither is moved.
            if (!on_axis(l->v[j]))
                square_to(l->v[i], &l->v[j], a);
            else if (!on_axis(l->v[i]))
                square_to(l->v[j], &l->v[i], a);
        }
    }
}

void vectors_back(Vector_List* l)
{
    for (size_t k = 0; k < l->v.size(); ++k) {
        // The sign gives every vector back its original sense, so surface orientations survive
        // although the group shares one value.
        const Vec3 v = static_cast<double>(l->sign[k]) * l->v[l->group[k]];
        if (l->plane[k]) {
            l->plane[k]->normal = v;
            // The plane turns about its own stored point, so the offset has to be formed again
            // from the new normal.
            l->plane[k]->offset = -dot(v, l->plane[k]->point);
        } else {
            *l->dir[k] = v;
        }
    }
}

// The 0.01 grid value next to g, a tenth of the tolerance towards zero.
double grid_value(double g, double q)
{
    // Adding q away from zero before truncating lets a value just short of a grid line reach it:
    // with q = 0.0001, 1.24995 gives 1.25 and -1.24995 gives -1.25. It does not round to the
    // nearest, as 1.257 also gives 1.25.
    return std::trunc((g >= 0.0 ? g + q : g - q) * 100.0) / 100.0;
}

// Planes of one parallel group whose offsets lie within a of each other take
// their mean, or the grid value one of them lies on when the mean is near it.
void coplanar_offsets(Vector_List* l, double a, double z)
{
    const int n = static_cast<int>(l->v.size());
    std::vector<char> candidate(n);
    for (int k = 0; k < n; ++k) candidate[k] = l->plane[k] != nullptr;
    std::vector<int> joined;
    const double q = a / 10.0;
    for (int m = 0; m < n; ++m) {
        if (!candidate[m]) continue;
        // Multiplying by the sign expresses the offset in the leader's sense. Without it, two
        // coincident planes with opposite normals would show offsets of opposite sign and never
        // match.
        double g = l->plane[m]->offset * l->sign[m];
        const double O = grid_value(g, q);
        bool exact = std::fabs(g - O) < z;
        joined.clear();
        for (int j = m + 1; j < n; ++j) {
            if (!candidate[j] || l->group[j] != l->group[m]) continue;
            const double value = l->plane[j]->offset * l->sign[j];
            // The comparison is with the running mean and not with the first plane, so the
            // reference shifts a little as planes join.
            if (std::fabs(value - g) >= a) continue;
            if (std::fabs(value - O) < z) exact = true;
            // i is the number of offsets already in the mean, the first plane's included.
            const double i = static_cast<double>(joined.size() + 1);
            g = (i * g + value) / (i + 1.0);
            joined.push_back(j);
        }
        // A plane with no partner keeps its offset, even one very close to a grid value.
        if (joined.empty()) continue;
        // With a = 0.001, offsets 1.25 and 1.2501 average 1.25005, within q = 0.0001 of the grid,
        // and both become 1.25. Offsets 1.25 and 1.2504 average 1.2502, which is too far away, so
        // the mean stays.
        if (exact && std::fabs(g - O) < q) g = O;
        l->plane[m]->offset = g * l->sign[m];
        for (int j : joined) {
            l->plane[j]->offset = g * l->sign[j];
            // Planes that have joined are finished and must not start or enter another set.
            candidate[j] = 0;
        }
    }
}

} // namespace

int align_directions_and_planes(face_alignment* records, int count, double a, double z)
{
    // The order of the steps matters. Grouping creates the leaders that squaring works on,
    // vectors_back turns the planes and recomputes their offsets, and only then can offsets of
    // parallel planes be compared. The records are changed in place, and empty ones simply
    // contribute nothing.
    Vector_List l;
    list_vectors(records, count, &l);
    group_parallel(&l, a, z);
    square_perpendicular(&l, a);
    vectors_back(&l);
    coplanar_offsets(&l, a, z);
    return 0;
}

void trace_axis_change(const GCO_String* axis, double saved[6], int stage, double threshold,
                       const char* label)
{
    // Both stages make the same check, so a string that was too short to save is not compared with
    // an unfilled buffer either. The caller passes the same six doubles to both calls.
    if (!axis || !axis->sections || axis->nsections < 1 || axis->sections[0].npts < 2) return;
    const double* q = axis->sections[0].points;
    if (stage == TRACE_SAVE) {
        std::memcpy(saved, q, 6 * sizeof(double));
        return;
    }
    bool moved = false;
    // The threshold applies to each coordinate separately and not to the distance moved.
    for (int c = 0; c < 6; ++c) moved = moved || std::fabs(q[c] - saved[c]) > threshold;
    if (!moved) return;
    print_info_message("original %s\n   %-.9f, %-.9f, %-.9f   %-.9f, %-.9f, %-.9f\n", label,
                       saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
    print_info_message("modded %s\n   %-.9f, %-.9f, %-.9f   %-.9f, %-.9f, %-.9f\n", label, q[0],
                       q[1], q[2], q[3], q[4], q[5]);
}

namespace {

bool conic_changed(const GCO_Conic* c, const GCO_Conic* s, double threshold)
{
    // Compares the radius, the position and all nine orientation entries, so a turn about an
    // unmoved centre is noticed too.
    bool moved = std::fabs(c->hmajor - s->hmajor) > threshold;
    for (int k = 0; k < 3; ++k) {
        moved = moved || std::fabs(c->vertex[k] - s->vertex[k]) > threshold;
        for (int j = 0; j < 3; ++j)
            moved = moved || std::fabs(c->orient.m[k][j] - s->orient.m[k][j]) > threshold;
    }
    return moved;
}

void print_conic_frame(const GCO_Conic* c, const char* label, const char* which)
{
    print_info_message("%s %s origin %-.9f %-.9f %-.9f  radius %.9f\n", label, which, c->vertex.x,
                       c->vertex.y, c->vertex.z, c->hmajor);
    for (int k = 0; k < 3; ++k)
        print_info_message("conic orient %s %-.9f %-.9f %-.9f\n", which, c->orient.m[k][0],
                           c->orient.m[k][1], c->orient.m[k][2]);
}

} // namespace

void trace_conic_change(const GCO_Conic* conic, GCO_Conic* saved, int stage, double threshold,
                        const char* label)
{
    if (!conic || !saved) return;
    if (stage == TRACE_SAVE) {
        *saved = *conic;
        return;
    }
    // Nothing is printed for a change within the threshold. Otherwise the saved frame is printed
    // first, then the present one.
    if (!conic_changed(conic, saved, threshold)) return;
    print_conic_frame(saved, label, "start");
    print_conic_frame(conic, label, "modded");
}

namespace {

// A control point moved onto the plane through `point` with unit normal n.
Vec3 onto_plane(const Vec3& p, const Vec3& point, const Vec3& n)
{
    return p - dot(p - point, n) * n;
}

// Every control point of the pcurve generator onto the plane, traced with the
// two formats when the debug switch is on.
void pcurve_onto_plane(GCO_Pcurve* pc, const Vec3& point, const Vec3& n, const char* before,
                       const char* after)
{
    for (int i = 0; i < pc->npoints; ++i) {
        // The projection is done in world coordinates because the plane is given in them, while
        // the trace prints the stored values relative to the origin.
        const Vec3 p = control_point(pc, i);
        const Vec3 q = onto_plane(p, point, n);
        set_control_point(pc, i, q);
        if (!fix_solid_debug || vec_length(q - p) <= kTraceMove) continue;
        const double* s = pc->points + 4 * i;
        print_info_message(before, p.x - pc->origin.x, p.y - pc->origin.y, p.z - pc->origin.z);
        print_info_message(after, s[0], s[1], s[2]);
    }
    // The cached evaluation data belongs to the old control points, so it is dropped once they
    // have been rewritten.
    free_pcurve_eval_data(&pc->eval_cache);
}

// The srev's circle turned to the aligned axis direction d (or to the plane
// normal n), then the axis ends put on its plane when both lie near it.
void align_srev_conic(GCO_Conic* c, const Vec3& d, const Vec3& n, double t, Vec3* a0, Vec3* a1)
{
    GCO_Conic saved{};
    if (fix_solid_debug) trace_conic_change(c, &saved, TRACE_SAVE, kTraceMove, "srev conic");
    const Vec3 centre = conic_world_centre(c), x = column(c->orient, 0);
    Vec3 normal = column(c->orient, 2), k, n2, y2;
    // When the circle's plane contains the axis, the new normal is the old one less its part along
    // d, which keeps the axis direction exactly in that plane. Otherwise the aligned plane normal
    // from the record is taken.
    if (std::fabs(dot(d, normal)) < kSquareToAxis) {
        // The steps are chained so that normal changes only if the conic's frame really was set.
        // After a failure the axis test below still uses the normal the conic has.
        if (vec_cross_unit(d, normal, &k, t) == 0 && vec_cross_unit(k, d, &n2, t) == 0 &&
            vec_cross_unit(n2, x, &y2, t) == 0 && set_conic_frame(c, centre, x, y2) == 0)
            normal = n2;
    } else if (vec_cross_unit(n, x, &y2, t) == 0 && set_conic_frame(c, centre, x, y2) == 0) {
        normal = n;
    }
    *a1 = *a0 + d;
    // Signed distances of the two axis ends from the circle's plane. Both must be under 10 t, or
    // 0.01 for t = 0.001; moving just one end would tilt the axis away from d.
    const double s0 = dot(*a0 - centre, normal), s1 = dot(*a1 - centre, normal);
    if (std::fabs(s0) < 10.0 * t && std::fabs(s1) < 10.0 * t) {
        *a0 = *a0 - s0 * normal;
        *a1 = *a1 - s1 * normal;
    }
    if (fix_solid_debug) trace_conic_change(c, &saved, TRACE_COMPARE, kTraceMove, "srev conic");
}

} // namespace

int apply_srev_alignment(GCO_Block* block, int surface_id, double t, const face_alignment* record,
                         int form)
{
    GCO_Srev* s = fixer_record<GCO_Srev>(block, surface_id, GCO_SREVOLUTION);
    Vec3 a0, a1;
    // All requirements are tested before anything is changed. A record without a plane or a
    // direction is refused here.
    if (!s || !two_point_string(s->axis, &a0, &a1) || record->nplanes < 1 || record->ndirs < 1 ||
        !s->generator || !s->generator->curve)
        return -1;
    const Vec3 n = record->planes[0].normal, d = record->dirs[0];
    // The point of the plane nearest the coordinate origin. It is built from the offset, so it
    // follows the value that coplanar_offsets gave to the whole set.
    const Vec3 f0 = -record->planes[0].offset * n;
    double saved[6];
    if (fix_solid_debug) trace_axis_change(s->axis, saved, TRACE_SAVE, kTraceMove, "srev axis");
    GCO_Generator* g = s->generator;
    switch (g->curve_type) {
    case GCO_PCURVE:
        if (form != GENERATOR_PLANAR && form != GENERATOR_STRAIGHT) break;
        pcurve_onto_plane(static_cast<GCO_Pcurve*>(g->curve), f0, n,
                          "srev pcurve start point %-.9f, %-.9f, %-.9f\n",
                          "           modded point %-.9f, %-.9f, %-.9f\n");
        // The axis turns about its start point and comes out one unit long, whatever its length
        // was.
        a1 = a0 + d;
        break;
    case GCO_STRING: a1 = a0 + d; break;
    case GCO_CONIC: align_srev_conic(static_cast<GCO_Conic*>(g->curve), d, n, t, &a0, &a1); break;
    default: return -1;
    }
    set_string_point(s->axis, 0, a0);
    set_string_point(s->axis, 1, a1);
    // Dropped after the new axis is stored and before the generator is snapped to it, so that no
    // evaluation rests on the old axis.
    free_srevolution_eval_data(&s->eval_cache);
    if (fix_solid_debug) trace_axis_change(s->axis, saved, TRACE_COMPARE, kTraceMove, "srev axis");
    int uc, vc;
    UvBox box;
    // Failure to snap is not an error for the caller. It is reported only with the debug switch
    // on, and the function still returns 0.
    if (snap_srev_generator_to_axis(s, 10.0 * t, &uc, &vc, &box) != 0 && fix_solid_debug)
        print_debug_message("Error in surface degeneracy constraint for surface %d\n", surface_id);
    return 0;
}

namespace {

// A line-string generator's first two points moved so that G + D0 lies on
// the plane, then the directrix so that D + G0 does.
void tcyl_string_onto_plane(GCO_String* gs, GCO_String* ds, const Vec3& w, const Vec3& n)
{
    double saved[6];
    Vec3 g0, g1, d0, d1;
    if (!two_point_string(ds, &d0, &d1)) return;
    first_segment_points(gs, &g0, &g1);
    if (fix_solid_debug) trace_axis_change(gs, saved, TRACE_SAVE, kTraceMove, "tcyl generator");
    // Both generator points are corrected with the old D0, so afterwards g0 + d0 lies on the
    // plane. Only the first two points of the string are moved.
    g0 = g0 - dot(g0 + d0 - w, n) * n;
    g1 = g1 - dot(g1 + d0 - w, n) * n;
    set_string_point(gs, 0, g0);
    set_string_point(gs, 1, g1);
    if (fix_solid_debug) {
        // The buffer is shared, so the generator must be compared before the directrix is saved
        // over it.
        trace_axis_change(gs, saved, TRACE_COMPARE, kTraceMove, "tcyl generator");
        trace_axis_change(ds, saved, TRACE_SAVE, kTraceMove, "tcyl vector");
    }
    // These use the moved g0, which leaves d0 with almost no correction and mainly levels d1. For
    // the plane z = 5 with g0 at z 5.02, d0 at 0 and d1 at 0.01, g0 goes to 5, d0 stays and d1
    // goes to 0.
    d0 = d0 - dot(d0 + g0 - w, n) * n;
    d1 = d1 - dot(d1 + g0 - w, n) * n;
    set_string_point(ds, 0, d0);
    set_string_point(ds, 1, d1);
    if (fix_solid_debug) trace_axis_change(ds, saved, TRACE_COMPARE, kTraceMove, "tcyl vector");
}

// The directrix kept at its place along d and its length, along d exactly.
void tcyl_directrix_along(GCO_String* ds, const Vec3& d)
{
    Vec3 d0, d1;
    if (!two_point_string(ds, &d0, &d1)) return;
    // d must be a unit vector with the sense of d1 - d0, because the length is added along it;
    // vectors_back keeps that sense. From (0, 0, 2) and (0.001, 0, 5) with d = (0, 0, 1), the ends
    // become (0, 0, 2) and about (0, 0, 5).
    const double u = dot(d0, d), length = vec_length(d1 - d0);
    set_string_point(ds, 0, u * d);
    set_string_point(ds, 1, (u + length) * d);
}

void tcyl_conic_to_plane(GCO_Conic* c, const Vec3& n, double t)
{
    GCO_Conic saved{};
    if (fix_solid_debug) trace_conic_change(c, &saved, TRACE_SAVE, kTraceMove, "tcyl conic");
    Vec3 y, x;
    // y is square to n and to the old x axis, and y x n then gives that x axis without its part
    // along n. The centre stays where it is, and if a product fails the conic is left alone.
    if (vec_cross_unit(n, column(c->orient, 0), &y, t) == 0 && vec_cross_unit(y, n, &x, t) == 0)
        set_conic_frame(c, conic_world_centre(c), x, y);
    if (fix_solid_debug) trace_conic_change(c, &saved, TRACE_COMPARE, kTraceMove, "tcyl conic");
}

// The generator (and for a straight pcurve the directrix) onto the record's
// first plane. -1 for a generator of another kind.
int tcyl_generator_onto_plane(GCO_Tcyl* tc, GCO_String* ds, const face_alignment* r, int form,
                              double t)
{
    GCO_Generator* g = tc->generator;
    if (!g || !g->curve) return -1;
    // Without a plane the generator is left alone and the result is still 0; n and w are only
    // placeholders then.
    const bool plane = r->nplanes > 0;
    const Vec3 n = plane ? r->planes[0].normal : Vec3{0, 0, 0};
    const Vec3 w = plane ? r->planes[0].point : Vec3{0, 0, 0};
    switch (g->curve_type) {
    case GCO_PCURVE:
        if (!plane || (form != GENERATOR_PLANAR && form != GENERATOR_STRAIGHT)) return 0;
        pcurve_onto_plane(static_cast<GCO_Pcurve*>(g->curve), w, n,
                          "pcurve start point %-.8f, %-.8f, %-.8f\n",
                          "       modded point %-.8f, %-.8f, %-.8f\n");
        Vec3 d0, d1;
        if (form == GENERATOR_STRAIGHT && two_point_string(ds, &d0, &d1)) {
            double saved[6];
            if (fix_solid_debug)
                trace_axis_change(ds, saved, TRACE_SAVE, kTraceMove, "tcyl vector");
            set_string_point(ds, 0, onto_plane(d0, w, n));
            set_string_point(ds, 1, onto_plane(d1, w, n));
            if (fix_solid_debug)
                trace_axis_change(ds, saved, TRACE_COMPARE, kTraceMove, "tcyl vector");
        }
        return 0;
    case GCO_STRING:
        if (plane && usable_generator(g))
            tcyl_string_onto_plane(static_cast<GCO_String*>(g->curve), ds, w, n);
        return 0;
    case GCO_CONIC:
        if (plane) tcyl_conic_to_plane(static_cast<GCO_Conic*>(g->curve), n, t);
        return 0;
    default: return -1;
    }
}

} // namespace

int apply_tcyl_alignment(GCO_Block* block, int surface_id, double t, const face_alignment* record,
                         int form)
{
    GCO_Tcyl* tc = fixer_record<GCO_Tcyl>(block, surface_id, GCO_TCYLINDER);
    if (!tc || !tc->directrix || tc->directrix->curve_type != GCO_STRING) return -1;
    GCO_String* ds = static_cast<GCO_String*>(tc->directrix->curve);
    Vec3 d0, d1;
    if (!two_point_string(ds, &d0, &d1)) return -1;
    double saved[6];
    if (fix_solid_debug) trace_axis_change(ds, saved, TRACE_SAVE, kTraceMove, "tcyl vector");
    if (record->ndirs > 0) {
        // The directrix is settled before the generator, because tcyl_string_onto_plane reads its
        // points. Only planar pcurve and conic generators record a direction, so for straight ones
        // this step is skipped.
        tcyl_directrix_along(ds, record->dirs[0]);
        if (fix_solid_debug) trace_axis_change(ds, saved, TRACE_COMPARE, kTraceMove, "tcyl vector");
    }
    const int rc = tcyl_generator_onto_plane(tc, ds, record, form, t);
    // Dropped even when the generator was refused, since the directrix may have changed by then.
    free_tcylinder_eval_data(&tc->eval_cache);
    return rc;
}

int apply_plane_alignment(GCO_Block* block, int surface_id, double, const face_alignment* record)
{
    GCO_Plane* p = fixer_record<GCO_Plane>(block, surface_id, GCO_PLANE);
    if (!p) return -1;
    // Plane surfaces contribute exactly one plane when collected. An empty record means there is
    // nothing to apply and counts as success.
    if (record->nplanes != 1) return 0;
    const Vec3 n = record->planes[0].normal;
    const double e = record->planes[0].offset;
    const double old[4] = {p->a, p->b, p->c, p->d}, now[4] = {n.x, n.y, n.z, e};
    bool changed = false;
    // This test only decides whether to print; the new values are written in either case.
    for (int k = 0; k < 4; ++k) changed = changed || std::fabs(old[k] - now[k]) > 1e-10;
    if (fix_solid_debug && changed) {
        print_debug_message(" Plane %d\n", surface_id);
        print_debug_message(" Plane fixes a %-.9f to %-.9f\n", old[0], now[0]);
        print_debug_message("             b %-.9f to %-.9f\n", old[1], now[1]);
        print_debug_message("             c %-.9f to %-.9f\n", old[2], now[2]);
        print_debug_message("             d %-.9f to %-.9f\n", old[3], now[3]);
    }
    p->a = n.x, p->b = n.y, p->c = n.z, p->d = e;
    // Moves the origin along n by its signed distance from the new plane. With n = (0, 0, 1),
    // offset -5 and an origin at z 5.002, the distance is 0.002 and z becomes 5.
    p->org = p->org - (dot(p->org, n) + e) * n;
    Vec3 v, u;
    // vvec is formed first as n x uvec, then uvec as vvec x n, which gives a right-handed frame
    // with uvec x vvec equal to n and uvec turned as little as possible. A uvec parallel to n
    // returns -1 with the equation and origin already written.
    if (vec_cross_unit(n, p->uvec, &v, kPlaneFrameTol) != 0) return -1;
    p->vvec = v;
    if (vec_cross_unit(v, n, &u, kPlaneFrameTol) != 0) return -1;
    p->uvec = u;
    return 0;
}

int apply_aligned_directions(GCO_Block* block, int surface_id, double t,
                             const face_alignment* record, int form)
{
    // Must be given the record and form that were collected for this same surface, since each
    // branch reads them by its own surface type's rules. Types that are not collected return 0
    // unchanged.
    switch (fixer_slot_type(block, surface_id)) {
    case GCO_TCYLINDER: return apply_tcyl_alignment(block, surface_id, t, record, form);
    case GCO_SREVOLUTION: return apply_srev_alignment(block, surface_id, t, record, form);
    case GCO_PLANE: return apply_plane_alignment(block, surface_id, t, record);
    default: return 0;
    }
}
