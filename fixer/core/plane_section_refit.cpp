#include "fixer/core/plane_section_refit.h"

#include <algorithm>
#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/topology/fixer_access.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 2.0 * kPi;
// Tolerance of the recognition of a surface of revolution as a cone or cylinder.
constexpr double kAnalyticTol = 5e-5;
// Tolerance of the recognition of a pcurve edge of a tabulated cylinder as an arc.
constexpr double kArcTol = 0.01;

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 scale(const Vec3& a, double s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}

// The axes of a conic's frame and its centre in model space.
struct Conic_Frame {
    Vec3 centre, x, y, z;
};

Conic_Frame frame_of(const GCO_Conic* c)
{
    Conic_Frame f;
    mat3_apply_axes(c->vertex, c->orient, &f.centre, &f.x, &f.y, &f.z);
    return f;
}

// What the section is built from: the axis point P and direction a of the
// cone or cylinder, its radius and half angle, the reference axes x0, y0 of
// the turn test, and the plane's oriented normal, point and v direction.
struct Section_Setup {
    Vec3 P, a;
    double r = 0, alpha = 0;
    Vec3 x0, y0;
    Vec3 n, org, vvec;
};

struct Section {
    Vec3 q, v, w, b, centre;
    double theta = 0, K = 0, major = 0, minor = 0;
    bool turned = false;
};

enum Section_Result { SECTION_MADE, SECTION_PARABOLIC, SECTION_HYPERBOLIC, SECTION_FAILED };

// The directions across the plane: q along the plane's trace square to the
// axis, v, w (the major axis) and b (the minor direction), and the angle
// between the plane's normal and the axis.
Section_Result section_directions(const Section_Setup& s, double x, Section* out)
{
    Vec3 c;
    vec_cross(s.a, s.n, &c);
    const double lc = vec_length(c);
    if (lc < 5e-8) {
        if (vec_cross_unit(s.a, s.x0, &out->q, x) != 0) out->q = s.vvec;
        out->theta = 0.0;
    } else {
        out->q = scale(c, 1.0 / lc);
        out->theta = std::acos(std::clamp(point_dot(s.n, s.a), -1.0, 1.0));
    }
    if (point_dot(out->q, s.y0) < 0.0) out->q = scale(out->q, -1.0);
    out->turned = std::fabs(std::fabs(point_dot(out->q, s.y0)) - 1.0) > 0.01;
    if (vec_cross_unit(out->q, s.a, &out->v, x) != 0 ||
        vec_cross_unit(out->q, s.n, &out->w, x) != 0 ||
        vec_cross_unit(s.n, out->w, &out->b, x) != 0)
        return SECTION_FAILED;
    if (point_dot(s.n, out->v) < 0.0) out->theta = -out->theta;
    return SECTION_MADE;
}

// The ellipse (or circle) cut from the cone or cylinder by the plane.
Section_Result plane_section(const Section_Setup& s, double x, Section* out)
{
    const Section_Result dirs = section_directions(s, x, out);
    if (dirs != SECTION_MADE) return dirs;
    const double D = point_dot(s.n, s.org) - point_dot(s.n, s.P);
    const double ct = std::cos(out->theta), st = std::sin(out->theta), ta = std::tan(s.alpha);
    out->K = ct * ct - (st * ta) * (st * ta);
    if (std::fabs(out->K) < 1e-6) return SECTION_PARABOLIC;
    if (out->K < 0.0) return SECTION_HYPERBOLIC;
    const double L0 = D * ct * ta + s.r;
    const double I = (L0 * ta + D * ct) * st;
    const double L = L0 * L0 - (st * D) * (st * D) + I * I / out->K;
    if (!(L > 0.0)) return SECTION_FAILED; // the plane misses the surface
    out->major = std::sqrt(L / out->K);
    out->minor = std::sqrt(L);
    out->centre = sub(add(s.P, scale(s.n, D)), scale(out->w, I / out->K));
    return SECTION_MADE;
}

// The new conic's frame, type and sizes; its angles are set afterwards.
int section_conic(const Section& sec, double x, GCO_Conic* c)
{
    Vec3 w = sec.w, b = sec.b, local;
    Mat3 m;
    if (frame_from_axes(sec.centre, &w, &b, &local, &m) != 0) return -1;
    c->vertex = local;
    c->orient = m;
    c->theta = 0.0;
    c->hmajor = sec.major;
    if (std::fabs(sec.major - sec.minor) > x) {
        c->type = 'e';
        c->hminor = sec.minor;
    } else {
        c->type = 'a';
        c->hminor = 0.0;
    }
    return 0;
}

// The angle phi moved by whole turns next to the old angle when it lies more
// than half a turn from it and a shift is allowed.
double angle_near(double old, double phi, bool shift)
{
    const double d = old - phi;
    if (!shift || std::fabs(d) <= kPi) return phi;
    const double W = d > 0.0 ? d + kPi : d - kPi;
    return std::trunc(W / kTwoPi) * kTwoPi + phi;
}

// The angle of a vertex on the conic; false when there is none.
bool vertex_angle(GCO_Block* block, int vertex_id, GCO_Conic* conic, double* angle)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return false;
    const double Q[3] = {v->org.x, v->org.y, v->org.z};
    double foot[3], d;
    return project_point_to_conic(conic, Q, foot, angle, &d) == 0;
}

// The plane's unit normal; -1 when its directions are parallel.
int plane_normal(const GCO_Plane* plane, double x, Vec3* n)
{
    return vec_cross_unit(plane->uvec, plane->vvec, n, x);
}

// Which of the two surfaces is the plane and which is of the other type.
template <class T>
bool plane_and(GCO_Block* block, int sa, int sb, int type, GCO_Plane** plane, T** other)
{
    *plane = fixer_record<GCO_Plane>(block, sa, GCO_PLANE);
    *other = fixer_record<T>(block, sb, type);
    if (*plane && *other) return true;
    *plane = fixer_record<GCO_Plane>(block, sb, GCO_PLANE);
    *other = fixer_record<T>(block, sa, type);
    return *plane && *other;
}

// Axis, radius and half angle of a surface of revolution of a line generator
// that is a cone or a cylinder.
int srev_axis(GCO_Srev* srev, Section_Setup* s)
{
    if (!srev->generator || srev->generator->curve_type != GCO_STRING) return -1;
    void* record = nullptr;
    int type = 0, sense = 0;
    if (srev_to_analytic(srev, kAnalyticTol, &record, &type, &sense) != 0 || !record) return -1;
    int rc = 0;
    if (type == GCO_CONE) {
        GCO_Cone* cone = static_cast<GCO_Cone*>(record);
        s->P = cone->centre_point;
        s->a = cone->centre_vector;
        s->r = cone->radius;
        s->alpha = cone->cone_angle;
        free_cone(&cone);
    } else if (type == GCO_CYLINDER) {
        GCO_Cylinder* cyl = static_cast<GCO_Cylinder*>(record);
        s->P = cyl->centre_point;
        s->a = cyl->centre_vector;
        s->r = cyl->radius;
        s->alpha = 0.0;
        free_cylinder(&cyl);
    } else {
        if (Gco_Free_Routine release = gco_free_routine(type)) release(&record);
        rc = -1;
    }
    return rc;
}

// Step 14 onwards for the surface of revolution: a whole turn about the old
// middle, then the angles of the vertices.
void srev_section_angles(GCO_Block* block, const GCO_Edge* e, double s0, double e0, bool turned,
                         GCO_Conic* c)
{
    const double h = 0.5 * (s0 + kTwoPi - e0);
    c->start_angle = s0 - h;
    c->end_angle = e0 + h;
    double phi;
    if (vertex_angle(block, e->vertid[0], c, &phi)) c->start_angle = angle_near(s0, phi, !turned);
    if (turned) c->end_angle = c->start_angle + 1.999 * kPi;
    if (!vertex_angle(block, e->vertid[1], c, &phi)) return;
    c->end_angle = angle_near(e0, phi, !turned);
    if (c->end_angle < c->start_angle + 1e-6) c->end_angle += kTwoPi;
}

} // namespace

int refit_plane_srev_edge_conic(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    GCO_Conic* conic = e ? fixer_record<GCO_Conic>(block, e->curvid, GCO_CONIC) : nullptr;
    GCO_Plane* plane = nullptr;
    GCO_Srev* srev = nullptr;
    if (!conic || !plane_and(block, surf_a, surf_b, GCO_SREVOLUTION, &plane, &srev)) return -1;
    Section_Setup s;
    if (srev_axis(srev, &s) != 0) return -1;
    const Conic_Frame f = frame_of(conic);
    if (plane_normal(plane, x, &s.n) != 0 || vec_normalise(&s.a) != 0) return -1;
    if (point_dot(s.n, f.z) < 0.0) s.n = scale(s.n, -1.0);
    if (point_dot(s.a, f.z) < 0.0) s.alpha = -s.alpha;
    s.x0 = f.x;
    s.y0 = f.y;
    s.org = plane->org;
    s.vvec = plane->vvec;
    Section sec;
    switch (plane_section(s, x, &sec)) {
    case SECTION_PARABOLIC: return 0;
    case SECTION_HYPERBOLIC:
    case SECTION_FAILED: return -1;
    case SECTION_MADE: break;
    }
    GCO_Conic fresh = *conic;
    if (section_conic(sec, x, &fresh) != 0) return -1;
    srev_section_angles(block, e, conic->start_angle, conic->end_angle, sec.turned, &fresh);
    *conic = fresh;
    return 0;
}

namespace {

// The edge's arc on a tabulated cylinder: its conic, or the arc of its pcurve
// (new, owned by the caller).
struct Edge_Arc {
    GCO_Conic* conic = nullptr;
    GCO_Conic* made = nullptr;
};

int edge_arc(GCO_Block* block, int curve_id, Edge_Arc* arc)
{
    switch (fixer_slot_type(block, curve_id)) {
    case GCO_CONIC: arc->conic = fixer_record<GCO_Conic>(block, curve_id, GCO_CONIC); return 0;
    case GCO_PCURVE: {
        GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, curve_id, GCO_PCURVE);
        if (pcurve_to_arc(pc, kArcTol, &arc->made) != 0 || !arc->made) return -1;
        arc->conic = arc->made;
        return 0;
    }
    default: return -1;
    }
}

// Axis, radius and reference axes from the arc generator; the axis direction
// from the directrix, which must be square to the arc.
int tcyl_axis(const GCO_Tcyl* tcyl, double x, Section_Setup* s)
{
    const GCO_Generator* g = tcyl->generator;
    const GCO_Generator* d = tcyl->directrix;
    if (!g || g->curve_type != GCO_CONIC || !g->curve || !d || d->curve_type != GCO_STRING ||
        !d->curve)
        return -1;
    const GCO_Conic* arc = static_cast<const GCO_Conic*>(g->curve);
    const GCO_String* line = static_cast<const GCO_String*>(d->curve);
    if (arc->type != 'a' || line->nsections < 1 || !line->sections || line->sections[0].npts < 2 ||
        !line->sections[0].points)
        return -1;
    const Conic_Frame f = frame_of(arc);
    const double* p = line->sections[0].points;
    s->P = f.centre;
    s->r = arc->hmajor;
    s->alpha = 0.0;
    s->x0 = f.x;
    s->y0 = f.y;
    Vec3 z = f.z;
    s->a = Vec3{p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    if (vec_normalise(&s->a) != 0 || vec_normalise(&z) != 0) {
        s->a = f.z;
        return 0;
    }
    return std::fabs(std::fabs(point_dot(s->a, z)) - 1.0) <= x ? 0 : -1;
}

// The frame of the section by its shape: a circle takes the edge conic's own
// x axis and never counts as turned; an ellipse keeps the plane's axes, its
// major axis turned to the edge conic's side.
void tcyl_section_frame(const Conic_Frame& fe, double x, Section_Setup* s, Section* sec)
{
    if (std::fabs(sec->major - sec->minor) <= x) {
        if (point_dot(s->n, fe.z) < 0.0) s->n = scale(s->n, -1.0);
        Vec3 b, w;
        if (vec_cross_unit(s->n, fe.x, &b, x) == 0) sec->b = b;
        if (vec_cross_unit(sec->b, s->n, &w, x) == 0) sec->w = w;
        sec->turned = false;
    } else if (point_dot(s->n, fe.z) < 0.0) {
        sec->w = scale(sec->w, -1.0);
    }
}

void tcyl_section_angles(GCO_Block* block, const GCO_Edge* e, double s0, double e0, bool turned,
                         GCO_Conic* c)
{
    const double h = 0.5 * (s0 + kTwoPi - e0);
    c->start_angle = s0 - h;
    c->end_angle = e0 + h;
    double phi;
    c->start_angle = vertex_angle(block, e->vertid[0], c, &phi) ? angle_near(s0, phi, !turned) : s0;
    if (turned) c->end_angle = c->start_angle + 1.999 * kPi;
    c->end_angle = vertex_angle(block, e->vertid[1], c, &phi) ? angle_near(e0, phi, !turned) : e0;
    if (c->end_angle < c->start_angle + 1e-6) c->end_angle += kTwoPi;
    const double over = c->end_angle - c->start_angle;
    if (over > kTwoPi) c->end_angle -= std::trunc((over - 0.001) / kTwoPi) * kTwoPi;
}

// The refit once the arc of the edge is known; the new conic into *out.
int tcyl_refit(GCO_Block* block, const GCO_Edge* e, const GCO_Plane* plane, const GCO_Tcyl* tcyl,
               const GCO_Conic* arc, double x, GCO_Conic* out)
{
    Section_Setup s;
    if (tcyl_axis(tcyl, x, &s) != 0 || plane_normal(plane, x, &s.n) != 0) return -1;
    if (point_dot(s.n, s.a) < 0.0) s.n = scale(s.n, -1.0);
    s.org = plane->org;
    s.vvec = plane->vvec;
    Section sec;
    const Section_Result r = plane_section(s, x, &sec);
    if (r == SECTION_PARABOLIC || r == SECTION_HYPERBOLIC) return 1;
    if (r == SECTION_FAILED) return -1;
    const Conic_Frame fe = frame_of(arc);
    tcyl_section_frame(fe, x, &s, &sec);
    *out = *arc;
    if (section_conic(sec, x, out) != 0) return -1;
    tcyl_section_angles(block, e, arc->start_angle, arc->end_angle, sec.turned, out);
    return 0;
}

} // namespace

int refit_plane_tcyl_edge_conic(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    GCO_Plane* plane = nullptr;
    GCO_Tcyl* tcyl = nullptr;
    if (!e || !plane_and(block, surf_a, surf_b, GCO_TCYLINDER, &plane, &tcyl)) return -1;
    Edge_Arc arc;
    if (edge_arc(block, e->curvid, &arc) != 0) return -1;
    GCO_Conic fresh{};
    const int rc = tcyl_refit(block, e, plane, tcyl, arc.conic, x, &fresh);
    if (rc != 0) {
        if (arc.made) free_conic(&arc.made);
        return rc > 0 ? 0 : -1;
    }
    *arc.conic = fresh;
    if (arc.made) {
        // The pcurve's slot takes the new conic.
        GCO_Data& slot = block->gco_data[e->curvid];
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slot.entity);
        free_pcurve(&pc);
        slot.entity = arc.made;
        slot.header->entity_type = GCO_CONIC;
    }
    return 0;
}
