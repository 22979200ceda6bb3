/*
 * Moves a surface of revolution S with an arc generator so that it touches its neighbours (tcyls
 * and srevs with a straight generator), then refits the edges they share. fix_srev_type10 gathers
 * the neighbours, reads their axes into a Fillet_Job, finds a target for the arc centre and places
 * S as a sphere or a torus. Each step reads what the one before left in the job, and the edges
 * come last because they are fitted to the moved surface. Coaxial and conical neighbours are
 * solved in (r, z) coordinates about the axis. The echo fix moves no surface: it replaces the
 * shared curves by iso curves of the straight surface.
 */
#include "fixer/solvers/srev/srev_fillet_fixes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/solvers/constrained_edge_vertices.h"
#include "fixer/solvers/srev/fillet_edge_refits.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/srev/srev_type4_fixes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// Below this a centre's distance from an axis gives it no direction.
constexpr double kNoLength = 1e-9;

// The surface of the face a constraint names, or -1 (no face).
int face_surface(const Fix_Context& c, const constraint_item& item)
{
    return item.face_id >= 0 ? c.records[item.face_id].surf_gco_id : -1;
}

// Adds id once only. The size of the list chooses the procedure later, so two constraints that
// name the same surface must count as one.
void add_block(GCO_Block* block, std::vector<int>* list, int id)
{
    if (is_block_surface(block, id) && std::find(list->begin(), list->end(), id) == list->end())
        list->push_back(id);
}

std::vector<int> collect_fillet_block(const Fix_Context& c, int face, int count, const int* list)
{
    // Fillet constraints give their surface directly. For a constraint in the range identical to
    // related the search goes one face further and takes the fillet surfaces of that face, no
    // deeper. The order of the list matters: the first axes found are the ones tried for a meeting
    // point.
    std::vector<int> block;
    const constraint_item* items = c.records[face].constraints;
    for (int j = 0; j < count; ++j) {
        const constraint_item& item = items[list[j]];
        if (item.type == CONSTRAINT_FILLET) {
            add_block(c.block, &block, face_surface(c, item));
        } else if (item.type >= CONSTRAINT_IDENTICAL && item.type <= CONSTRAINT_RELATED &&
                   item.face_id >= 0) {
            const surface_constraints& n = c.records[item.face_id];
            for (int k = 0; k < n.nconstraint; ++k)
                if (n.constraints[k].type == CONSTRAINT_FILLET)
                    add_block(c.block, &block, face_surface(c, n.constraints[k]));
        }
    }
    return block;
}

// (r, z) of P about the line (O, D): its distance from the line and its station.
Vec2 meridian_of(const Vec3& P, const Vec3& O, const Vec3& D)
{
    // D must have unit length, or z would be scaled. With the z axis as the line, P (3, 4, 7)
    // gives r = 5 and z = 7. r is a distance and so never negative: points on opposite sides of
    // the axis fall on the same (r, z).
    const double z = dot(sub(P, O), D);
    return Vec2{distance3(P, add(O, scale(D, z))), z};
}

// The world point of meridian (r, z) in the half-plane of P about (O, D);
// false when P lies on the line.
bool from_meridian(const Vec3& P, const Vec3& O, const Vec3& D, const Vec2& m, Vec3* out)
{
    // P only supplies the half-plane. About the z axis, P (3, 4, 7) and m (10, 9) give F (0, 0,
    // 7); P - F is stretched by 10 / 5 to (6, 8, 0) and raised by 9 - 7, so the result is (6, 8,
    // 9).
    const double zp = dot(sub(P, O), D);
    const Vec3 F = add(O, scale(D, zp));
    const double r = distance3(P, F);
    if (r < kNoLength) return false;
    *out = add(add(F, scale(sub(P, F), m.x / r)), scale(D, m.y - zp));
    return true;
}

// The foot of p on the 2D line (A, unit u) and its distance.
Vec2 foot_2d(const Vec2& p, const Vec2& A, const Vec2& u, double* d)
{
    // u must be a unit vector, since t is used both as the projection and as the length along the
    // line.
    const double t = (p.x - A.x) * u.x + (p.y - A.y) * u.y;
    const Vec2 f{A.x + t * u.x, A.y + t * u.y};
    *d = std::hypot(p.x - f.x, p.y - f.y);
    return f;
}

// A srev's generator line in meridian coordinates about (O, D).
bool meridian_line(const GCO_Srev* s, const Vec3& O, const Vec3& D, Vec2* start, Vec2* dir)
{
    Vec3 G0, G1;
    if (!generator_line(s, &G0, &G1)) return false;
    *start = meridian_of(G0, O, D);
    const Vec2 e = meridian_of(G1, O, D);
    // A generator whose ends fall on the same (r, z) has no direction in the half-plane and is
    // refused. The unit dir is what foot_2d relies on.
    const double len = std::hypot(e.x - start->x, e.y - start->y);
    if (len < 1e-10) return false;
    *dir = Vec2{(e.x - start->x) / len, (e.y - start->y) / len};
    return true;
}

void rebuild_arc(GCO_Srev* s, GCO_Conic* arc, const Vec3& C)
{
    // The old x and y directions are passed back, so the arc is shifted without being turned.
    // srev_changed has to follow the edit of the generator, which is why the moves of the arc go
    // through this function.
    const Conic_Frame f = conic_frame(arc);
    set_conic_frame(arc, C, f.x, f.y);
    srev_changed(s);
}

} // namespace

bool is_block_surface(GCO_Block* block, int id)
{
    // The tcyl test comes first and accepts a tcyl with any generator; whether that generator is a
    // circle is only found out in block_axis. A srev counts only with a straight generator, so a
    // neighbour with an arc leaves the block empty.
    if (tcyl_of(block, id)) return true;
    return generator_kind(srev_of(block, id)) == GCO_STRING;
}

// Returns 1 with the axis, 0 for a tcyl whose generator is no conic, and -1 when no axis can be
// read. D comes back with unit length. cone is only ever set, never cleared, so the caller starts
// it at false and may gather it over several surfaces; P may already be written when -1 is
// returned.
int block_axis(GCO_Block* block, int id, double gap_tol, Vec3* P, Vec3* D, double* R, bool* cone)
{
    if (const GCO_Tcyl* t = tcyl_of(block, id)) {
        const GCO_Conic* circle = conic_of(t->generator);
        double lo, hi;
        if (!circle) return 0;
        if (tcyl_line_direction(t, D, &lo, &hi) != 0 || vec_normalise(D) != 0) return -1;
        *P = conic_frame(circle).c;
        *R = circle->hmajor;
        return 1;
    }
    const GCO_Srev* s = srev_of(block, id);
    Vec3 A1, G0, G1;
    if (!s || !two_point_string(s->axis, P, &A1) || !generator_line(s, &G0, &G1)) return -1;
    *D = sub(A1, *P);
    if (vec_normalise(D) != 0) return -1;
    *R = meridian_of(G0, *P, *D).x;
    if (std::fabs(meridian_of(G1, *P, *D).x - *R) > gap_tol) *cone = true;
    return 1;
}

namespace {

// State handed from step to step of one type 10 fix. P, D and axis_of run in parallel, one entry
// per axis found, and may be shorter than block.
struct Fillet_Job {
    const Fix_Context& c;
    int face, srev;
    GCO_Srev* s;
    GCO_Conic* arc;
    std::vector<int> block, axis_of; // axis_of: the block surface of each recorded axis
    std::vector<Vec3> P, D;
    // R is the neighbour's radius, rho the arc's, and u the distance of the arc centre from the
    // axis. R holds the value of the last surface read and is used only when there is a single
    // axis, as is u.
    double R = 0.0, rho = 0.0, u = 0.0;
    // mismatch tells a torus from a sphere and is worked out for a single axis only. single means
    // that the apex of a triangular face was moved, so its two other edges need a refit too.
    bool cone = false, failed = false, mismatch = false, single = false;
    Vec3 C{}, target{};
    int apex = -1;
};

bool record_axes(Fillet_Job& job)
{
    for (int id : job.block) {
        Vec3 P, D;
        const int rc = block_axis(job.c.block, id, job.c.gap_tol, &P, &D, &job.R, &job.cone);
        if (rc < 0) job.failed = true;
        // A surface without a circular section is passed over without an error. It stays in block,
        // so its edges are still refitted, but no axis is recorded for it; this is why axes are
        // matched to surfaces through axis_of and not by position.
        if (rc <= 0) continue;
        job.P.push_back(P);
        job.D.push_back(D);
        job.axis_of.push_back(id);
    }
    if (job.P.empty() || job.failed) {
        fix_message(Fix_Channel::Info_Trace, "Error in fillet block set for type 10 constraint");
        return false;
    }
    return true;
}

Vec3 foot_on_axis(const Fillet_Job& job, int k, const Vec3& X)
{
    // D is a unit vector, so the dot product is the distance along the axis from P.
    return add(job.P[k], scale(job.D[k], dot(sub(X, job.P[k]), job.D[k])));
}

// The centre's target: the foot on the single axis (perhaps slid for a
// triangular face), or the meeting point of the axes. 1 go on, 0 solved by
// the coaxial fix, -1 failed.
int find_target(Fillet_Job& job)
{
    const int n = static_cast<int>(job.P.size());
    auto meet = [&](int a, int b) {
        double s1, s2, X[3];
        const double pa[3] = {job.P[a].x, job.P[a].y, job.P[a].z},
                     da[3] = {job.D[a].x, job.D[a].y, job.D[a].z},
                     pb[3] = {job.P[b].x, job.P[b].y, job.P[b].z},
                     db[3] = {job.D[b].x, job.D[b].y, job.D[b].z};
        // Only the return value 1 counts as a meeting point, and target is left alone otherwise.
        if (intersect_lines_3d(pa, da, pb, db, &s1, &s2, X) != 1) return false;
        job.target = at(X);
        return true;
    };
    if (n == 1) {
        // u is measured before the triangular case may slide the target along the axis, so it
        // stays the true perpendicular distance of the centre from the axis.
        job.target = foot_on_axis(job, 0, job.C);
        job.u = distance3(job.C, job.target);
        // An arc as large as the pipe, within tol, has its centre on the axis and makes a sphere;
        // another radius makes a torus whose centre stands off the axis.
        job.mismatch = std::fabs(job.rho - job.R) > job.c.tol;
        if (fix_srev_type10_single(job.c, job.face, job.srev, job.axis_of[0], job.rho, job.D[0],
                                   &job.target, &job.apex) == 1) {
            job.single = true;
            fix_message(Fix_Channel::Info_Trace,
                        "Single type10 constraint srev processing successful");
        }
        return 1;
    }
    // With three axes a second pair is tried when the first two do not meet, for instance because
    // they are parallel.
    if (!meet(0, 1) && !(n == 3 && meet(0, 2))) {
        // Axes that do not meet may still be one line, which the coaxial fix handles. It can be
        // tried here because it makes its checks before it moves S, so after a -1 the work goes on
        // from unchanged geometry.
        if (fix_srev_2xtype10(job.c, job.face, job.srev, job.block.data()) == 0) return 0;
        fix_message(Fix_Channel::Info_Trace,
                    "Error in fillet block centre calcs for type 10 constraint");
        job.target = foot_on_axis(job, 0, job.C);
        if (distance3(job.target, job.C) > 1e-8)
            fix_message(Fix_Channel::Info_Trace, "type 10 centre shift %.9f",
                        distance3(job.target, job.C));
        // With two axes and no meeting point the result will be -1, but the function still returns
        // 1: S is placed at the foot on the first axis and the edges are left alone. With three
        // axes the fix goes on with that foot as its target.
        if (n == 2) job.failed = true;
    }
    // The target came from one or two axes only. Its distance from the others is reported and does
    // not stop the fix.
    for (int k = 1; k < n; ++k) {
        const double off = distance3(job.target, foot_on_axis(job, k, job.target));
        if (off > 1e-8) fix_message(Fix_Channel::Info_Trace, "type 10 centre offset %.9f", off);
    }
    return 1;
}

void trace_centres(const Vec3& from, const Vec3& to)
{
    fix_message(Fix_Channel::Info_Trace, "Srev type 10 original centre %.9f %.9f %.9f", from.x,
                from.y, from.z);
    fix_message(Fix_Channel::Info_Trace, "Srev type 10 modded centre %.9f %.9f %.9f", to.x, to.y,
                to.z);
}

// A torus fillet on one axis: the centre at R - rho (inside) or R + rho
// from the axis, S's axis onto the neighbour's.
int place_torus(Fillet_Job& job)
{
    if (job.cone) {
        if (fix_srev_type10_cone_centre(job.c, job.srev, job.axis_of[0], &job.target) != 0)
            return -1;
    } else {
        const double R = job.R, rho = job.rho, u = job.u;
        // A negative radius means that the centre stays. With R = 10 and rho = 2, a centre at u =
        // 7.9 lies inside and goes to 8, and one at 12.1 lies outside and goes to 12. R - rho is
        // also negative when the arc is larger than the pipe, and the centre then stays as well.
        double radius = -1.0;
        if (R > u && std::fabs(u + rho - R) > 1e-8) radius = R - rho;
        if (R < u && std::fabs(u - rho - R) > 1e-8) radius = R + rho;
        if (radius >= 0.0) {
            // The centre slides along its own radius from the axis. u is at least kNoLength here,
            // because fix_srev_type10 returns before this for a smaller one unless the neighbour
            // is a cone.
            const Vec3 C = add(job.target, scale(sub(job.C, job.target), radius / u));
            trace_centres(job.C, C);
            rebuild_arc(job.s, job.arc, C);
        }
    }
    Vec3 A[2];
    if (!two_point_string(job.s->axis, &A[0], &A[1])) return -1;
    // Null for a tcyl, whose axis is a line given by point and direction. A srev has an axis
    // string, and the ends of S's axis are then put on that string; an end that cannot be
    // projected keeps its place.
    const GCO_Srev* n = srev_of(job.c.block, job.axis_of[0]);
    for (int i = 0; i < 2; ++i) {
        Vec3 F = foot_on_axis(job, 0, A[i]);
        double f[3], t, d;
        const double p[3] = {A[i].x, A[i].y, A[i].z};
        if (n && project_point_to_string(n->axis, p, f, &t, &d) != 0) continue;
        if (n) F = at(f);
        if (distance3(F, A[i]) > 1e-8)
            fix_message(Fix_Channel::Info_Trace,
                        "Srev type 10 axis string pt %d shift  %.9f %.9f %.9f", i, F.x - A[i].x,
                        F.y - A[i].y, F.z - A[i].z);
        A[i] = F;
    }
    set_srev_axis(job.s, A[0], A[1]);
    return 0;
}

// A sphere: the centre at the target and S's axis through it.
int place_sphere(Fillet_Job& job)
{
    if (distance3(job.target, job.C) > 1e-8) trace_centres(job.C, job.target);
    // The arc moves first and the axis follows, so that the centre ends up on the axis as a sphere
    // requires.
    rebuild_arc(job.s, job.arc, job.target);
    const double p[3] = {job.target.x, job.target.y, job.target.z};
    double f[3], t, d;
    Vec3 A0, A1;
    if (project_point_to_string(job.s->axis, p, f, &t, &d) != 0 ||
        !two_point_string(job.s->axis, &A0, &A1))
        return -1;
    // Both ends get the same shift, from the axis point found for the target to the target itself.
    // S's axis keeps its direction and length.
    const Vec3 shift = sub(job.target, at(f));
    if (norm(shift) > 1e-8)
        fix_message(Fix_Channel::Info_Trace, "Srev type 10 string shift %.9f %.9f %.9f", shift.x,
                    shift.y, shift.z);
    set_srev_axis(job.s, add(A0, shift), add(A1, shift));
    return 0;
}

void refit_block_edges(Fillet_Job& job)
{
    const Fix_Context& c = job.c;
    const Face_Edge_Map& f = c.face_data[job.face];
    const double p[3] = {job.target.x, job.target.y, job.target.z};
    for (int id : job.block) {
        bool found = false;
        for (int i = 0; i < f.nentries; ++i) {
            const int row = f.edge_index[i];
            // Empty map entries are negative and have to be skipped before edge_data is indexed. A
            // block surface may share more than one edge with S, and each of them is refitted.
            if (row < 0 || edge_other_surface(c.edge_data[row], job.srev) != id) continue;
            found = true;
            const GCO_Edge* e = fixer_edge(c.block, c.edge_data[row].edge);
            fix_message(Fix_Channel::Info_Trace, "srev type10 curve %d", e ? e->curvid : -1);
            fix_message(Fix_Channel::Info_Trace, "srev type10 vertices %d %d",
                        e ? e->vertid[0] : -1, e ? e->vertid[1] : -1);
            if (fix_srev_type10_edge(c, id, row, p) != 0) {
                job.failed = true;
                fix_message(Fix_Channel::Info_Trace, "Error in refix of srev type10 edge %d",
                            c.edge_data[row].edge);
            }
            // Once the apex has moved, the two edges that meet there no longer end at it. They are
            // refitted after the shared edge, and only if nothing has failed so far.
            int rows[4];
            if (!job.single || job.failed || face_edge_rows(c, job.face, rows, 4) != 3) continue;
            // Picks the two rows that are not row, in map order. If row is rows[1], other0 is
            // rows[0] and other1 is rows[2].
            const int other0 = rows[0] == row ? rows[1] : rows[0];
            const int other1 = rows[2] == row ? rows[1] : rows[2];
            if (fix_srev_type10s_edges(c, other0, other1, job.apex, p) != 0) {
                job.failed = true;
                fix_message(Fix_Channel::Info_Trace, "Error in refix of srev type10s edges %d %d",
                            c.edge_data[other0].edge, c.edge_data[other1].edge);
            }
        }
        // Each surface of the block must border S on this face, including those reached through an
        // identical or related neighbour; one without a shared edge makes the whole fix return -1.
        if (!found) {
            fix_message(Fix_Channel::Info_Trace,
                        "Error in location of srev type10 constraint edge");
            job.failed = true;
        }
    }
}

} // namespace

int fix_srev_type10(const Fix_Context& c, int face, int srev, int count, const int* list)
{
    Fillet_Job job{c, face, srev, srev_of(c.block, srev), nullptr, {}, {}, {}, {}};
    job.block = collect_fillet_block(c, face, count, list);
    const int size = static_cast<int>(job.block.size());
    // An empty block with a single constraint can mean that the roles are swapped: S is the
    // straight surface and the neighbour has the arc. That case is passed on as type 4 before the
    // error is reported.
    if (size < 1 || size > 3) {
        if (count == 1 && fix_srev_type10_as_type4(c, face, srev, count, list) == 0) return 0;
        fix_message(Fix_Channel::Info_Trace, "Error %d in fillet block set for type 10 constraint",
                    size);
        return -1;
    }
    if (!record_axes(job)) return -1;
    // The generator must be known to be a conic before the cast below.
    if (generator_kind(job.s) != GCO_CONIC) return -1;
    job.arc = static_cast<GCO_Conic*>(job.s->generator->curve);
    job.C = conic_frame(job.arc).c;
    job.rho = job.arc->hmajor;
    // 0 means that the coaxial fix has already placed S and refitted the edges, so nothing more
    // may be done to it here.
    const int go_on = find_target(job);
    if (go_on <= 0) return go_on;
    const bool torus = job.P.size() == 1 && job.mismatch;
    // A centre on the axis has no direction to move in: S stays as it is.
    if (torus && !job.cone && job.u < kNoLength) return -1;
    if ((torus ? place_torus(job) : place_sphere(job)) != 0) return -1;
    // job.failed may already be set by find_target. The edges are then not fitted, although S has
    // been placed.
    if (!job.failed) refit_block_edges(job);
    return job.failed ? -1 : 0;
}

int fix_srev_type10_as_type4(const Fix_Context& c, int face, int srev, int count, const int* list)
{
    if (count != 1) return -1;
    constraint_item& item = c.records[face].constraints[list[0]];
    const int neighbour = face_surface(c, item);
    if (item.type != CONSTRAINT_FILLET || generator_kind(srev_of(c.block, srev)) != GCO_STRING ||
        generator_kind(srev_of(c.block, neighbour)) != GCO_CONIC)
        return -1;
    surface_constraints& other = c.records[item.face_id];
    // The constraint is held by both faces, so both records are changed to parallel before the
    // type 4 fix runs, and they stay so whatever it returns. Without a matching constraint on the
    // other face neither is touched.
    for (int k = 0; k < other.nconstraint; ++k) {
        constraint_item& back = other.constraints[k];
        if (back.type != CONSTRAINT_FILLET || back.face_id != face) continue;
        item.type = CONSTRAINT_PARALLEL;
        back.type = CONSTRAINT_PARALLEL;
        return fix_srev_type4(c, face, srev, list[0]);
    }
    return -1;
}

namespace {

// The apex of a triangular face: a vertex of its other edges that the shared
// edge (the first towards the neighbour) does not have. -1 when none.
int triangle_apex(const Fix_Context& c, int face, int neighbour, int* shared)
{
    int rows[4];
    if (face_edge_rows(c, face, rows, 4) != 3) return -1;
    *shared = -1;
    for (int r : rows)
        if (c.edge_data[r].surface1 == neighbour || c.edge_data[r].surface2 == neighbour) {
            *shared = r;
            break;
        }
    if (*shared < 0) return -1;
    const Edge_Data& s = c.edge_data[*shared];
    // With the shared edge between vertices 1 and 2 and the others running 2 to 3 and 3 to 1, the
    // first vertex that is neither 1 nor 2 is 3.
    for (int k = 0; k < 3; ++k) {
        if (rows[k] == *shared) continue;
        for (int v : {c.edge_data[rows[k]].start_vertex, c.edge_data[rows[k]].end_vertex})
            if (v >= 0 && v != s.start_vertex && v != s.end_vertex) return v;
    }
    return -1;
}

// The apex's fourth surface: neither S nor the other surface of the face's
// two other edges; -1 unless exactly one.
int fourth_surface(const Fix_Context& c, int face, int srev, int shared, const Vertex_Data& apex)
{
    int rows[4], others[2], n = 0;
    face_edge_rows(c, face, rows, 4);
    for (int k = 0; k < 3; ++k)
        if (rows[k] != shared) others[n++] = edge_other_surface(c.edge_data[rows[k]], srev);
    int found = -1;
    // An apex on S, A, B and F, with A and B across the two other edges, gives F. If both edges
    // border the same surface two candidates remain and the answer is -1.
    for (int k = 0; k < apex.nsurfs; ++k) {
        const int s = apex.surfaces[k];
        if (s == srev || s == others[0] || s == others[1]) continue;
        if (found >= 0) return -1;
        found = s;
    }
    return found;
}

double gap_to(const Vertex_Data& v, int surface)
{
    // -1 stands for a surface that is not listed at the vertex; the caller tests for a negative
    // gap.
    for (int k = 0; k < v.nsurfs; ++k)
        if (v.surfaces[k] == surface) return v.gaps[k];
    return -1.0;
}

} // namespace

// Slides the centre along dir until its distance from the fourth surface F equals rho, so that the
// point of F nearest to it lies on the sphere about it, and makes that point the apex. Returns 1
// when done and 0 when the case does not apply or does not settle. Nothing is written before
// success, so after a 0 the caller's target still stands.
int fix_srev_type10_single(const Fix_Context& c, int face, int srev, int neighbour, double rho,
                           const Vec3& dir, Vec3* target, int* apex_out)
{
    int shared = -1;
    const int row = triangle_apex(c, face, neighbour, &shared);
    if (row < 0) return 0;
    Vertex_Data& apex = c.vertex_data[row];
    GCO_Vertex* vertex = vertex_of_row(c, row);
    // Only a vertex with exactly four surfaces and no earlier fix may be moved; the fix_state set
    // at the end keeps a later call from moving it again.
    if (!vertex || apex.nsurfs != 4 || apex.fix_state != 0) return 0;
    const int F = fourth_surface(c, face, srev, shared, apex);
    const double E = gap_to(apex, srev), G = F >= 0 ? gap_to(apex, F) : -1.0;
    if (F < 0 || E < 0.0) return 0;
    GCO_Data* slots = c.block->gco_data;
    double R[9], uv[2];
    const double a[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    if (project_point_to_surface(a, slots, F, 1e-5, 0, 1, R, uv) != 0) return 0;
    Vec3 X = *target, Y{};
    // The gaps of the apex to F and to S set the scale of what may be corrected: a distance error
    // above twice their sum, or a step above ten times it, is taken as a wrong case and not as a
    // tolerance error.
    const double limit = G + E;
    bool exact = false;
    for (int round = 0;; ++round) {
        const double p[3] = {X.x, X.y, X.z};
        if (project_point_to_surface(p, slots, F, 1e-7, 1, 1, R, uv) != 0) return 0;
        Y = at(R);
        const double L = distance3(X, Y), M = L - rho;
        if (std::fabs(M) > 2.0 * limit || L < 1e-7) return 0;
        if (std::fabs(M) < 1e-9) {
            exact = true;
            break;
        }
        // Three steps along the axis, then the last distance decides.
        if (round == 3) {
            if (std::fabs(M) < limit) break;
            return 0;
        }
        // The step along dir is M divided by the cosine between dir and the way to F. With a
        // distance of 5.02, rho 5 and cosine 0.5 the centre moves 0.04, which shortens the
        // distance by about 0.02. Near a right angle the step would grow without bound, hence the
        // limit of 0.1.
        const double cosine = dot(sub(Y, X), dir) / L;
        if (std::fabs(cosine) <= 0.1) return 0;
        const double step = M / cosine;
        if (std::fabs(step) > 10.0 * limit) return 0;
        X = add(X, scale(dir, step));
    }
    if (exact) {
        fix_message(Fix_Channel::Trace,
                    "Srev type 10 single constraint - vertex %d fixed to surfs %d %d", apex.vertex,
                    srev, F);
        fix_message(Fix_Channel::Trace, " vertex position from %.9f  %.9f %.9f", vertex->org.x,
                    vertex->org.y, vertex->org.z);
        fix_message(Fix_Channel::Trace, "                 to   %.9f  %.9f %.9f", Y.x, Y.y, Y.z);
    }
    // X and Y belong together: Y is the point of F found from this X in the last round, so both
    // are handed over without a further step.
    vertex->org = Y;
    *target = X;
    apex.fix_state = 4;
    apex.fix_ref[0] = srev;
    apex.fix_ref[1] = F;
    apex.fix_ref[2] = F;
    *apex_out = row;
    return 1;
}

namespace {

// A block surface's generator line in the meridian plane of (O, D): start
// and unit direction (a tcyl: a parallel to the axis at its radius).
bool block_meridian(GCO_Block* block, int id, const Vec3& O, const Vec3& D, Vec3* P, Vec3* dir_j,
                    Vec2* start, Vec2* dir)
{
    // Along a tcyl the distance from the axis is constant, so its line in the half-plane runs
    // straight up at r = R. This holds only when its axis is parallel to D, which the caller
    // checks merely through the position of P.
    if (const GCO_Tcyl* t = tcyl_of(block, id)) {
        double R;
        bool cone = false;
        if (!conic_of(t->generator) || block_axis(block, id, 0.0, P, dir_j, &R, &cone) != 1)
            return false;
        *start = Vec2{R, dot(sub(*P, O), D)};
        *dir = Vec2{0.0, 1.0};
        return true;
    }
    const GCO_Srev* s = srev_of(block, id);
    Vec3 A1;
    if (generator_kind(s) != GCO_STRING || !two_point_string(s->axis, P, &A1)) return false;
    *dir_j = sub(A1, *P);
    return vec_normalise(dir_j) == 0 && meridian_line(s, O, D, start, dir);
}

// The meridian centre offset by rho towards the centre from each line.
Vec2 offset_point(const Vec2& c, const Vec2& start, const Vec2& dir, double rho)
{
    // Keeps the centre on its own side of the line. For the line r = 10, a centre at r = 7.9 and
    // rho = 2 the distance is 2.1, and the result is r = 8. Within 1e-5 of the line there is no
    // side to choose and the centre is returned as it is.
    double a;
    const Vec2 f = foot_2d(c, start, dir, &a);
    return a > 1e-5 ? Vec2{f.x + (c.x - f.x) * rho / a, f.y + (c.y - f.y) * rho / a} : c;
}

void trace_axis_points(const char* head, const Vec3& a, const Vec3& b)
{
    fix_message(Fix_Channel::Trace, "%s%.8f %.8f %.8f,  %.8f %.8f %.8f", head, a.x, a.y, a.z, b.x,
                b.y, b.z);
}

} // namespace

// Fits the arc between two surfaces on one common axis. A return of -1 comes before S is changed,
// and find_target relies on this when it tries the fix and goes on with another method.
int fix_srev_2xtype10(const Fix_Context& c, int face, int srev, const int* block)
{
    GCO_Srev* s = srev_of(c.block, srev);
    Axis axis;
    if (generator_kind(s) != GCO_CONIC || !srev_axis_line(s, &axis)) return -1;
    auto* arc = static_cast<GCO_Conic*>(s->generator->curve);
    Vec3 P[2], Dj[2];
    Vec2 start[2], dir[2];
    Vec3 O, D;
    double R;
    bool cone = false;
    // The first surface's axis is the reference for all (r, z) values below, so both lines and the
    // centre are in the same coordinates.
    if (block_axis(c.block, block[0], 0.0, &O, &D, &R, &cone) != 1) return -1;
    for (int j = 0; j < 2; ++j)
        if (!block_meridian(c.block, block[j], O, D, &P[j], &Dj[j], &start[j], &dir[j])) return -1;
    // The two axes must be one line, and S's axis on it.
    if (meridian_of(P[1], O, D).x > c.gap_tol || meridian_of(axis.a0, O, D).x > c.tol ||
        meridian_of(axis.a1, O, D).x > c.tol)
        return -1;
    const Vec3 A0 = add(O, scale(D, dot(sub(axis.a0, O), D)));
    const Vec3 A1 = add(O, scale(D, dot(sub(axis.a1, O), D)));
    const Vec3 C = conic_frame(arc).c;
    const Vec2 mc = meridian_of(C, O, D);
    if (mc.x < kNoLength) return -1; // a centre on the axis has no half-plane
    const double rho = arc->hmajor;
    const Vec2 pi0 = offset_point(mc, start[0], dir[0], rho),
               pi1 = offset_point(mc, start[1], dir[1], rho);
    double t1, t2;
    Vec2 m;
    // The centre lies where the two offset lines cross. For a cylinder r = 10, a flat srev z = 0,
    // rho = 2 and an old centre at (7.9, 2.1) the lines are r = 8 and z = 2, so m is (8, 2).
    // Parallel offset lines have no crossing and are accepted only if they agree within gap_tol;
    // the middle is then used.
    if (intersect_lines_2d(pi0, dir[0], pi1, dir[1], &t1, &t2, &m) != 1) {
        if (std::fabs(pi0.x - pi1.x) > c.gap_tol || std::fabs(pi0.y - pi1.y) > c.gap_tol) return -1;
        m = Vec2{0.5 * (pi0.x + pi1.x), 0.5 * (pi0.y + pi1.y)};
    }
    const Vec3 FC = add(O, scale(D, mc.y));
    const Vec3 C2 = add(add(FC, scale(sub(C, FC), m.x / mc.x)), scale(axis.d, m.y - mc.y));
    if (std::fabs(m.x - mc.x) > 1e-8 || std::fabs(m.y - mc.y) > 1e-8) {
        fix_message(Fix_Channel::Trace, "fix arc 2xtype10 centre - original %.8f %.8f %.8f", C.x,
                    C.y, C.z);
        fix_message(Fix_Channel::Trace, "fix srev arc 2xtype10 centre - corrected %.8f %.8f %.8f",
                    C2.x, C2.y, C2.z);
    }
    rebuild_arc(s, arc, C2);
    set_srev_axis(s, A0, A1);
    if (!same_point(A0, axis.a0, 1e-8) || !same_point(A1, axis.a1, 1e-8)) {
        fix_message(Fix_Channel::Trace, "fix srev 2xtype10 axis");
        trace_axis_points("   original ", axis.a0, axis.a1);
        trace_axis_points("   modified ", A0, A1);
    }
    for (int j = 0; j < 2; ++j) {
        double a;
        // T is the axis point level with the contact between arc and surface. In the example with
        // m (8, 2) the foot on r = 10 is at z = 2 and the foot on z = 0 is at 0, so each shared
        // edge is fitted at its own level.
        const Vec3 T = add(O, scale(D, foot_2d(m, start[j], dir[j], &a).y));
        const double p[3] = {T.x, T.y, T.z};
        const Shared_Edge_Text text{"Error in refix of srev 2xtype10 edge %d",
                                    "Error in location of srev 2xtype10 constraint edge",
                                    Fix_Channel::Trace, Fix_Channel::Trace};
        refit_shared_edges(c, face, srev, block[j], text, [&](int row) {
            const GCO_Edge* e = fixer_edge(c.block, c.edge_data[row].edge);
            fix_message(Fix_Channel::Trace, "srev 2xtype10 curve %d", e ? e->curvid : -1);
            fix_message(Fix_Channel::Trace, "srev 2xtype10 vertices %d %d", e ? e->vertid[0] : -1,
                        e ? e->vertid[1] : -1);
            return fix_srev_type10_edge(c, block[j], row, p);
        });
    }
    // Trouble with a shared edge is traced but does not alter the result, since S itself has been
    // placed by now.
    return 0;
}

// Moves the arc centre at right angles to the cone's generator until it is rho away from it.
// target receives the axis point level with the contact.
int fix_srev_type10_cone_centre(const Fix_Context& c, int srev, int cone, Vec3* target)
{
    GCO_Srev *s = srev_of(c.block, srev), *k = srev_of(c.block, cone);
    Vec3 A, A1;
    Vec2 start, dir;
    if (generator_kind(s) != GCO_CONIC || generator_kind(k) != GCO_STRING ||
        !two_point_string(k->axis, &A, &A1))
        return -1;
    Vec3 n = sub(A1, A);
    if (vec_normalise(&n) != 0 || !meridian_line(k, A, n, &start, &dir)) return -1;
    auto* arc = static_cast<GCO_Conic*>(s->generator->curve);
    const Vec3 C = conic_frame(arc).c;
    const Vec2 mc = meridian_of(C, A, n);
    if (mc.x < kNoLength) return -1; // a centre on the cone's axis has no half-plane
    double delta;
    // The foot is taken from the old centre and still holds for the new one, because the centre
    // moves along the very perpendicular that meets the line at f.
    const Vec2 f = foot_2d(mc, start, dir, &delta);
    *target = add(A, scale(n, f.y));
    const double rho = arc->hmajor;
    const Vec2 m = delta > 1e-5 ? offset_point(mc, start, dir, rho) : f;
    Vec3 C2;
    // Its return value needs no test: it is false only for a centre on the axis, and that was
    // refused above.
    from_meridian(C, A, n, m, &C2);
    if (std::fabs(m.x - mc.x) > 1e-8 || std::fabs(m.y - mc.y) > 1e-8) {
        fix_message(Fix_Channel::Trace, "fix arc cone type10 centre - original  %.8f %.8f %.8f",
                    C.x, C.y, C.z);
        fix_message(Fix_Channel::Trace, "fix arc cone type10 centre - corrected %.8f %.8f %.8f",
                    C2.x, C2.y, C2.z);
    }
    rebuild_arc(s, arc, C2);
    return 0;
}

namespace {

// The fillet (a srev with an arc generator) and its base surface in an echo
// pair, with the base's iso direction. false for another pair.
bool echo_pair(GCO_Block* block, int srev, int neighbour, int* fillet, int* base, int* direction)
{
    // The constraint can be seen from either side, so S may be the fillet or the base. The iso
    // direction is 1 for a base srev with a straight generator and 2 for a tcyl; in both cases the
    // iso curve is the cross-section circle.
    const int own = generator_kind(srev_of(block, srev));
    const int other = generator_kind(srev_of(block, neighbour));
    const GCO_Tcyl* t = tcyl_of(block, neighbour);
    *fillet = srev;
    *base = neighbour;
    *direction = 1;
    if (own == GCO_CONIC && other == GCO_STRING) return true;
    if (own == GCO_CONIC && t && conic_of(t->generator)) {
        *direction = 2;
        return true;
    }
    if (own == GCO_STRING && other == GCO_CONIC) {
        *fillet = neighbour;
        *base = srev;
        return true;
    }
    return false;
}

// The edge's curve replaced by a fresh copy of the base's iso curve, turned to
// run the old curve's way at its middle.
int replace_by_iso_curve(const Fix_Context& c, int curve, int base, int direction, double h)
{
    GCO_Data* slots = c.block->gco_data;
    const double half = 0.5;
    double M[6];
    // The middle of the old curve, point and tangent, has to be read before its slot is
    // overwritten, as it is the only record of which way the edge ran.
    if (eval_curve_pts_derivs(slots, curve, 1, &half, 1, M) != 0) return -1;
    int type = 0;
    void* fresh = nullptr;
    if (extract_iso_curve(slots, base, direction, h, 0, &type, &fresh) != 0) return -1;
    replace_slot_record(c.block, curve, type, fresh);
    // The new curve's tangent is compared with the old one at the point nearest to the old middle,
    // and the curve is reversed if they oppose each other. If that point cannot be found the curve
    // stays as extracted and the result is still 0.
    double foot[3], t, d, N[6];
    if (project_point_to_curve_tol(slots, curve, M, 0.001, foot, &t, &d) == 0 &&
        eval_curve_pts_derivs(slots, curve, 1, &t, 0, N) == 0 && dot(at(N + 3), at(M + 3)) < 0.0)
        reverse_curve(&slots[curve]);
    return 0;
}

} // namespace

int fix_srev_echo_type10(const Fix_Context& c, int face, int srev, int index)
{
    const int neighbour = c.records[face].constraints[index].surf_gco_id;
    int fillet, base, direction;
    if (!echo_pair(c.block, srev, neighbour, &fillet, &base, &direction)) return -1;
    // The first shared edge supplies a vertex that shows on which side of the axis the face lies.
    // Without one the level of the circle cannot be found.
    int first = -1;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries && first < 0; ++i)
        if (f.edge_index[i] >= 0 &&
            edge_other_surface(c.edge_data[f.edge_index[i]], srev) == neighbour)
            first = f.edge_index[i];
    const GCO_Vertex* V = first >= 0 ? vertex_of_row(c, edge_vertex_row(c, first, 0)) : nullptr;
    if (!V) {
        fix_message(Fix_Channel::Trace, "Error in location of srev echo type10 constraint edge");
        return -1;
    }
    // The arc centre turned into the vertex's meridian half-plane of the fillet.
    const GCO_Srev* fs = srev_of(c.block, fillet);
    Axis axis;
    if (!srev_axis_line(fs, &axis)) return -1;
    Vec3 C = conic_frame(static_cast<const GCO_Conic*>(fs->generator->curve)).c;
    // The centre keeps its level and its distance from the axis and only turns about it. With the
    // z axis, a vertex (8, 0, 3) and a centre (0, 5, 1) give FC (0, 0, 1), dV = 8 and dC = 5, so
    // the centre becomes (5, 0, 1). A vertex within 1e-4 of the axis shows no half-plane, and the
    // centre is then left as it is.
    const Vec3 FV = add(axis.a0, scale(axis.d, dot(sub(V->org, axis.a0), axis.d)));
    const Vec3 FC = add(axis.a0, scale(axis.d, dot(sub(C, axis.a0), axis.d)));
    const double dV = distance3(V->org, FV), dC = distance3(C, FC);
    if (dV > 1e-4) C = add(FC, scale(sub(V->org, FV), dC / dV));
    double R[9], uv[2];
    const double p[3] = {C.x, C.y, C.z};
    if (project_point_to_surface(p, c.block->gco_data, base, 0.001, 0, 1, R, uv) != 0) return -1;
    // The projection of the centre onto the base gives the parameter of the contact circle: uv[0]
    // for direction 1 and uv[1] for direction 2.
    const double h = uv[direction - 1];
    bool failed = false;
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || edge_other_surface(c.edge_data[row], srev) != neighbour) continue;
        const int curve = edge_curve(c, row);
        if (curve < 0) return -1;
        // The vertices first: free ones settle the iso line between them, and
        // the curve is then that line, so that it runs through them.
        double x = h;
        if (fix_constrained_edge_vertices(c.block, base, row, direction, &x, "type10", c.edge_data,
                                          c.vertex_data) != 0) {
            // The edge still gets its curve, at the unadjusted h, and the remaining edges are
            // worked through before -1 is returned.
            failed = true;
            fix_message(Fix_Channel::Trace, "Error in refix of srev echo type10 edge %d",
                        c.edge_data[row].edge);
            x = h;
        }
        if (replace_by_iso_curve(c, curve, base, direction, x) != 0) return -1;
        fix_message(Fix_Channel::Trace, "srev echo type10 curve %d edge %d fixed", curve,
                    c.edge_data[row].edge);
    }
    return failed ? -1 : 0;
}
