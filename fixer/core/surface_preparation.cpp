/*
 * Makes nearly exact relations in a face's surface exact, and converts or cuts surfaces. The
 * public functions do not call one another; ruled_surface_to_psurface builds a new surface, the
 * others edit the block in place. For a surface of revolution the axis is cleaned first; the
 * points of a string or pcurve generator are then copied out, moved against that axis by
 * snap_to_meridian, and written back if it reports a change. Evaluation caches are freed after
 * direct edits, since they were built from the old values.
 */
#include "fixer/core/surface_preparation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/generator_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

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

Vec3 column(const Mat3& m, int c)
{
    return Vec3{m.m[0][c], m.m[1][c], m.m[2][c]};
}

void free_if(GCO_Pcurve** p)
{
    if (*p) free_pcurve(p);
}

} // namespace

int ruled_surface_to_psurface(const GCO_Rsurface* rs, double t, GCO_Psurface** out)
{
    if (!rs || !rs->generators || !out) return -1;
    GCO_Pcurve* c[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k)
        if (generator_to_pcurve(rs->generators[k], t, &c[k]) != 0 || !c[k]) {
            free_if(&c[0]);
            free_if(&c[1]);
            return -1;
        }
    // The ruling is given two pcurves of one degree: with degrees 2 and 3, low is 0 and the first
    // generator is made again at degree 3.
    if (c[0]->degree != c[1]->degree) {
        // The lower degree one made again at the other's degree.
        const int low = c[0]->degree < c[1]->degree ? 0 : 1;
        const int degree = c[1 - low]->degree;
        free_pcurve(&c[low]);
        if (generator_to_pcurve_exact(rs->generators[low], degree, &c[low]) != 0 || !c[low]) {
            free_if(&c[0]);
            free_if(&c[1]);
            return -1;
        }
    }
    // Reversing the first pcurve makes the ruling join its former end to the other's start.
    if (rs->jdir == 1) reverse_pcurve(&c[0]);
    const int rc = ruled_psurface_from_pcurves(&c[0], &c[1], out);
    free_if(&c[0]);
    free_if(&c[1]);
    if (rc == 0 && *out) return 0;
    print_error_message("Error in conversion of ruled surface to psurface %d\n", rc);
    return -1;
}

int cut_srev_to_face_range(GCO_Block* block, int face_id)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (!face) return -1;
    const int sid = face->surfid;
    const GCO_Srev* s = fixer_record<GCO_Srev>(block, sid, GCO_SREVOLUTION);
    if (!s || !s->generator || !s->generator->curve) return -1;
    const int kind = s->generator->curve_type;
    if (kind != GCO_CONIC && kind != GCO_STRING) return -1;
    if (!face->edgecurve || !face->edgecurve[0])
        if (generate_face_edge_data_alt(block, face_id) != 0) return -1;
    UvBox box;
    if (face_uv_box(face, &box) != 0) return -1;
    // A face with u from 0.2 to 0.7 leaves the surface uncut; one from 0 to 0.5 touches the limit
    // and is cut.
    if (box.umin > 0.0 && box.umax < 1.0) return 0;
    if (cut_surface_u_range(block->gco_data, sid, box.umin, box.umax) != 0) return -1;
    if (kind == GCO_CONIC && cut_surface_v_range(block->gco_data, sid, box.vmin, box.vmax) != 0)
        return -1;
    return 0;
}

namespace {

// Axis coordinates below f made 0, then A1's made equal to A0's within f.
void clean_axis(double* a, double f)
{
    for (int c = 0; c < 6; ++c)
        if (std::fabs(a[c]) < f) a[c] = 0.0;
    // Runs after the zeroing, so A1 is compared with A0's final values. With f = 0.0001, ends at x
    // = 5.00003 and x = 5 both get 5.00003, and the axis is then exactly square to the x
    // direction.
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[3 + c] - a[c]) < f) a[3 + c] = a[c];
}

double small_to_zero(double v, double limit)
{
    return std::fabs(v) < limit ? 0.0 : v;
}

Vec3 cleaned(const Vec3& v, double limit)
{
    return Vec3{small_to_zero(v.x, limit), small_to_zero(v.y, limit), small_to_zero(v.z, limit)};
}

// The circle's plane turned to hold the axis when both ends lie on it within
// f, else the one end that does moved onto it.
void fix_srev_circle(GCO_Conic* c, Vec3* a0, Vec3* a1, double T, double f)
{
    // A direction error of f / radius moves a point of the circle by about f, so smaller frame
    // components count as noise: radius 50 and f = 0.001 give 0.00002.
    const double limit = c->hmajor != 0.0 ? f / c->hmajor : f;
    const Vec3 centre = conic_world_centre(c);
    const Vec3 x = cleaned(column(c->orient, 0), limit);
    const Vec3 n = cleaned(column(c->orient, 2), limit);
    const double w0 = dot(*a0 - centre, n), w1 = dot(*a1 - centre, n);
    const bool on0 = std::fabs(w0) < f, on1 = std::fabs(w1) < f;
    if (on0 && on1) {
        const Vec3 d = *a1 - *a0;
        Vec3 x1, n1, y1, x2;
        // n1 is the old normal without its part along the axis, and x2 the old x direction brought
        // into the new plane, so the frame turns little. A failed cross product returns before the
        // conic is touched.
        if (vec_cross_unit(d, n, &x1, T) != 0 || vec_cross_unit(x1, d, &n1, T) != 0 ||
            vec_cross_unit(n1, x, &y1, T) != 0 || vec_cross_unit(y1, n1, &x2, T) != 0)
            return;
        set_conic_frame(c, centre - dot(centre - *a0, n1) * n1, x2, y1);
    } else if (on0) {
        *a0 = *a0 - w0 * n;
    } else if (on1) {
        *a1 = *a1 - w1 * n;
    }
}

// Points of a string or pcurve generator, with whether each may take its
// predecessor's distance from the axis.
struct Generator_Points {
    std::vector<Vec3> p;
    std::vector<char> may_equalise;
};

// Each coordinate of F within f of A0's (else of A1's) made equal to it.
Vec3 snap_to_axis_ends(Vec3 F, const Vec3& a0, const Vec3& a1, double f)
{
    for (int c = 0; c < 3; ++c) {
        if (std::fabs(F[c] - a0[c]) < f)
            F[c] = a0[c];
        else if (std::fabs(F[c] - a1[c]) < f)
            F[c] = a1[c];
    }
    return F;
}

// The points put into the meridian plane through the farthest point: 1 when
// moved, 0 when nothing changes, -1 when the in-plane direction fails.
int snap_to_meridian(Generator_Points* g, const Vec3& a0, const Vec3& a1, double T, double f)
{
    Vec3 d = a1 - a0;
    if (vec_normalise(&d) != 0) return 0;
    double largest = -1.0;
    size_t far = 0;
    // The farthest point fixes the meridian plane best: an error in its position turns the plane
    // less than the same error nearer the axis.
    for (size_t i = 0; i < g->p.size(); ++i) {
        const Vec3 q = g->p[i] - a0, off = q - dot(q, d) * d;
        if (dot(off, off) > largest) largest = dot(off, off), far = i;
    }
    if (largest <= T) return 0;
    const Vec3 F = snap_to_axis_ends(g->p[far], a0, a1, f);
    Vec3 m, r;
    // m is the unit normal of the meridian plane. r lies in that plane, square to the axis and
    // pointing towards F, so F has a positive radius.
    if (vec_cross_unit(d, F - a0, &m, T) != 0) return 0;
    if (vec_cross_unit(m, d, &r, T) != 0) return -1;
    // The whole list is tested before the first write: one point farther than f from the plane
    // leaves the generator as it is.
    for (size_t i = 0; i < g->p.size(); ++i)
        if (std::fabs(dot((i == far ? F : g->p[i]) - a0, m)) > f) return 0;
    g->p[far] = F;
    double r_prev = 0.0;
    for (size_t i = 0; i < g->p.size(); ++i) {
        Vec3 p = g->p[i] - dot(g->p[i] - a0, m) * m;
        const double rr = dot(p - a0, r);
        // Points within f of the axis go onto it. Otherwise a point may take its predecessor's
        // radius: with f = 0.0001, 25.00004 after 25 becomes 25, and the piece between them runs
        // parallel to the axis.
        if (std::fabs(rr) < f)
            p = p - rr * r;
        else if (g->may_equalise[i] && std::fabs(rr - r_prev) < f)
            p = p - (rr - r_prev) * r;
        g->p[i] = p;
        r_prev = rr;
    }
    return 1;
}

int fix_string_generator(GCO_String* s, const Vec3& a0, const Vec3& a1, double T, double f)
{
    Generator_Points g;
    for (int k = 0; k < s->nsections; ++k)
        for (int i = 0; i < s->sections[k].npts; ++i) {
            const double* q = s->sections[k].points + 3 * i;
            g.p.push_back(Vec3{q[0], q[1], q[2]});
            // The list joins the sections, so without this a section's first point could be
            // matched to the last point of the section before.
            g.may_equalise.push_back(i > 0);
        }
    const int rc = snap_to_meridian(&g, a0, a1, T, f);
    if (rc <= 0) return rc;
    size_t at = 0;
    for (int k = 0; k < s->nsections; ++k)
        for (int i = 0; i < s->sections[k].npts; ++i, ++at) {
            double* q = s->sections[k].points + 3 * i;
            q[0] = g.p[at].x, q[1] = g.p[at].y, q[2] = g.p[at].z;
        }
    return 0;
}

int fix_pcurve_generator(GCO_Pcurve* pc, const Vec3& a0, const Vec3& a1, double T, double f)
{
    Generator_Points g;
    for (int i = 0; i < pc->npoints; ++i) {
        const double* q = pc->points + 4 * i;
        // Poles are stored relative to origin, four doubles apart, while the axis is not; origin
        // is added here and taken off again below. The fourth double stays as it is.
        g.p.push_back(pc->origin + Vec3{q[0], q[1], q[2]});
        g.may_equalise.push_back(i >= 2);
    }
    const int rc = snap_to_meridian(&g, a0, a1, T, f);
    if (rc <= 0) return rc;
    for (int i = 0; i < pc->npoints; ++i) {
        double* q = pc->points + 4 * i;
        const Vec3 local = g.p[i] - pc->origin;
        q[0] = local.x, q[1] = local.y, q[2] = local.z;
    }
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

bool string_sections_valid(const GCO_String* s)
{
    if (!s || s->nsections < 1 || !s->sections) return false;
    for (int k = 0; k < s->nsections; ++k)
        if (s->sections[k].npts < 0 || (s->sections[k].npts > 0 && !s->sections[k].points))
            return false;
    return true;
}

} // namespace

int fix_srev_axis_and_generator(GCO_Block* block, int surface_id, double T, double)
{
    GCO_Srev* s = fixer_record<GCO_Srev>(block, surface_id, GCO_SREVOLUTION);
    if (!s || !s->axis || s->axis->nsections < 1 || !s->axis->sections ||
        s->axis->sections[0].npts < 2 || !s->axis->sections[0].points)
        return 0;
    const double f = T / 100.0;
    double* a = s->axis->sections[0].points;
    // The generator is measured against the cleaned axis, which stays cleaned even if the
    // generator step then returns -1.
    clean_axis(a, f);
    Vec3 a0{a[0], a[1], a[2]}, a1{a[3], a[4], a[5]};
    int rc = 0;
    GCO_Generator* g = s->generator;
    if (g && g->curve && g->curve_type == GCO_CONIC) {
        fix_srev_circle(static_cast<GCO_Conic*>(g->curve), &a0, &a1, T, f);
        a[0] = a0.x, a[1] = a0.y, a[2] = a0.z, a[3] = a1.x, a[4] = a1.y, a[5] = a1.z;
    } else if (g && g->curve && g->curve_type == GCO_STRING &&
               string_sections_valid(static_cast<GCO_String*>(g->curve))) {
        rc = fix_string_generator(static_cast<GCO_String*>(g->curve), a0, a1, T, f);
    } else if (g && g->curve && g->curve_type == GCO_PCURVE &&
               static_cast<GCO_Pcurve*>(g->curve)->points) {
        rc = fix_pcurve_generator(static_cast<GCO_Pcurve*>(g->curve), a0, a1, T, f);
    }
    // Freed for -1 and for other generator kinds too, since the axis may have changed by then.
    free_srevolution_eval_data(&s->eval_cache);
    return rc;
}

int fix_tcyl_circle_normal(GCO_Block* block, int surface_id, double T, double t)
{
    GCO_Tcyl* tc = fixer_record<GCO_Tcyl>(block, surface_id, GCO_TCYLINDER);
    Vec3 d;
    double lo, hi;
    if (!tc || tcyl_line_direction(tc, &d, &lo, &hi) != 0) return 0;
    if (!tc->generator || tc->generator->curve_type != GCO_CONIC || !tc->generator->curve) return 0;
    GCO_Conic* c = static_cast<GCO_Conic*>(tc->generator->curve);
    // Rounding can put the dot product of two unit vectors slightly above 1, which would make the
    // square root below a NaN.
    const double cosine = std::clamp(dot(d, column(c->orient, 2)), -1.0, 1.0);
    // Sine times radius is how far the rim stands off the square plane. For T = 0.01 and radius
    // 50, a sine of 0.0001 gives 0.005 and is corrected; 0.001 gives 0.05 and is left.
    if (std::sqrt(1.0 - cosine * cosine) * c->hmajor >= T) return 0;
    // Keeps the normal on its old side, so the circle is not turned over.
    if (cosine < 0.0) d = -1.0 * d;
    Vec3 y, x;
    if (vec_cross_unit(d, column(c->orient, 0), &y, t) == 0 && vec_cross_unit(y, d, &x, t) == 0 &&
        set_conic_frame(c, conic_world_centre(c), x, y) == 0)
        free_tcylinder_eval_data(&tc->eval_cache);
    return 0;
}

int recentre_plane_origin(GCO_Block* block, int face_id)
{
    GCO_Face* face = fixer_face(block, face_id);
    GCO_Plane* p = face ? fixer_record<GCO_Plane>(block, face->surfid, GCO_PLANE) : nullptr;
    UvBox b;
    if (!p || face_uv_box(face, &b) != 0) return 0;
    // A range from 100 to 110 has its nearer limit 100 away against an extent of 10, so it is far;
    // a range that holds 0 is not.
    const bool far_in_v = std::min(std::fabs(b.vmin), std::fabs(b.vmax)) > b.vmax - b.vmin;
    const bool far_in_u = std::min(std::fabs(b.umin), std::fabs(b.umax)) > b.umax - b.umin;
    if (!far_in_u && !far_in_v) return 0;
    const double uc = 0.5 * (b.umin + b.umax), vc = 0.5 * (b.vmin + b.vmax);
    const Vec3 old = p->org;
    // One far direction is enough to shift both. Moving the origin by (uc, vc) and the curves by
    // the opposite keeps the face in place in space: with a centre of (105, 10), the curve point
    // (102, 5) becomes (-3, -5).
    p->org = p->org + uc * p->uvec + vc * p->vvec;
    if (fix_solid_debug) {
        print_debug_message("Plane definition - face extents shift of org\n");
        print_debug_message("                   From %-.8f, %-.8f, %-.8f\n", old.x, old.y, old.z);
        print_debug_message("                    to  %-.8f, %-.8f, %-.8f\n", p->org.x, p->org.y,
                            p->org.z);
    }
    const size_t total = face_entry_count(face);
    for (size_t k = 0; face->edgecurve && k < total; ++k) {
        GCO_Pcurve* pc = face->edgecurve[k];
        if (!pc) continue;
        pc->origin.x -= uc;
        pc->origin.y -= vc;
        free_pcurve_eval_data(&pc->eval_cache);
    }
    return 0;
}
