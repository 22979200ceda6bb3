/*
 * Builds the pole nets of extruded and revolved generators. Both entry points turn the generator
 * into a pcurve, then pair its poles with a second direction: the two directrix points, or the
 * poles of an exact unit arc. The net is stored row by row, so with n generator poles, pole i of
 * row j starts at 4 * (j * n + i) and holds x, y, z and weight. Temporary pcurves sit in guards,
 * so an early return needs no clean-up of its own.
 */
#include "geometry/surfaces/conversion/swept_psurfaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/record_conversions.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// A weight this far from 1 makes a net rational.
constexpr double kUnitWeightTol = 1e-5;
// The generator lies on the axis when no pole is farther from it.
constexpr double kOnAxisRadius = 1e-7;
// A pole nearer the axis than this is taken as on it (smaller generators
// get the finer threshold).
constexpr double kSmallGenerator = 2e-4;
constexpr double kFineRadius = 1e-6;
constexpr double kCoarseRadius = 1e-4;

// The generator as a NURBS pcurve with its knots: the temporary G of both
// conversions, freed by the guard.
struct Pcurve_Guard {
    GCO_Pcurve* p = nullptr;
    Pcurve_Guard() = default;
    Pcurve_Guard(const Pcurve_Guard&) = delete;
    Pcurve_Guard& operator=(const Pcurve_Guard&) = delete;
    ~Pcurve_Guard()
    {
        if (p) free_pcurve(&p);
    }
};

// The checks here let both conversions index points and knots untested. A pcurve that fails them
// stays in the guard, which frees it.
bool nurbs_generator(const GCO_Generator* g, Pcurve_Guard* out)
{
    if (generator_to_pcurve_direct(g, &out->p) != 0 || !out->p) return false;
    const GCO_Pcurve* p = out->p;
    return p->npoints >= 1 && p->points && p->knots && p->degree >= 1;
}

// Stored coordinates are relative to the pcurve's origin and not multiplied by the weight, so
// offsets can be added directly; the weight is read separately.
Vec3 pole(const GCO_Pcurve* p, int i)
{
    const double* q = p->points + 4 * i;
    return Vec3{q[0] + p->origin.x, q[1] + p->origin.y, q[2] + p->origin.z};
}

// The net holds absolute positions, hence the zero origin. A knot vector has poles + degree - 1
// values, so two rows of degree 1 need just two v knots.
GCO_Psurface* make_net(const GCO_Pcurve* u, int degree_v, int nrows, const double* vknots,
                       const std::vector<double>& net, int rational)
{
    static const double origin[3] = {0.0, 0.0, 0.0};
    return create_psurface(GCO_PSURFACE_NURBS, static_cast<int>(u->degree), degree_v,
                           static_cast<int>(u->npoints), nrows, net.data(), 0.0, u->knots, vknots,
                           origin, 0, 0, rational, 0, 0, 0, 0);
}

void put(std::vector<double>& net, size_t at, const Vec3& p, double w)
{
    net[at] = p.x;
    net[at + 1] = p.y;
    net[at + 2] = p.z;
    net[at + 3] = w;
}

// The two points of a directrix made of one straight section, else false
// after the message.
bool straight_directrix(const GCO_Generator* d, Vec3* d0, Vec3* d1)
{
    const GCO_String* s =
        d && d->curve_type == GCO_STRING ? static_cast<const GCO_String*>(d->curve) : nullptr;
    // Both counts stay 0 for a directrix that is not a string, and the message then reports 0 and
    // 0.
    const int nsegs = s ? s->nsections : 0;
    const int nlocs = s && s->nsections > 0 && s->sections ? s->sections[0].npts : 0;
    if (nsegs != 1 || nlocs != 2 || !s->sections[0].points) {
        print_screen_message("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                             nlocs);
        return false;
    }
    const double* q = s->sections[0].points;
    *d0 = Vec3{q[0], q[1], q[2]};
    *d1 = Vec3{q[3], q[4], q[5]};
    return true;
}

// A0 and the unit direction of a two-point axis; false when it has no length.
bool revolution_axis(const GCO_String* axis, Vec3* a0, Vec3* z)
{
    if (!axis || axis->nsections < 1 || !axis->sections || axis->sections[0].npts < 2 ||
        !axis->sections[0].points)
        return false;
    const double* q = axis->sections[0].points;
    *a0 = Vec3{q[0], q[1], q[2]};
    *z = Vec3{q[3] - q[0], q[4] - q[1], q[5] - q[2]};
    return vec_normalise(z) == 0;
}

// The unit arc of the srev's angles in the xy plane, exactly.
bool unit_arc(double start, double end, Pcurve_Guard* out)
{
    // Radius 1 about the origin makes each arc pole's x and y plain factors for a generator pole's
    // radius.
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const double centre[3] = {0.0, 0.0, 0.0};
    GCO_Conic* arc = create_conic(GCO_CONIC_ARC, centre, 1.0, start, end, identity);
    if (!arc) return false;
    const int rc = conic_to_pcurve_exact(arc, &out->p);
    free_conic(&arc);
    return rc == 0 && out->p && out->p->knots && out->p->npoints >= 1;
}

Vec3 add(const Vec3& a, const Vec3& b, double s)
{
    return Vec3{a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

} // namespace

int tcyl_to_psurface_linear(const GCO_Tcyl* tcyl, GCO_Psurface** out)
{
    if (!tcyl || !out) return -1;
    Pcurve_Guard g;
    if (!nurbs_generator(tcyl->generator, &g)) return -1;
    Vec3 d0, d1;
    if (!straight_directrix(tcyl->directrix, &d0, &d1)) return -1;
    const GCO_Pcurve* G = g.p;
    const int n = G->npoints;
    std::vector<double> net(8 * static_cast<size_t>(n));
    int rational = 0;
    // With n = 3, pole 1 goes to net[4] in the first row and net[16] in the second. A shift leaves
    // the weight as it was.
    for (int i = 0; i < n; ++i) {
        const Vec3 p = pole(G, i);
        const double w = G->points[4 * i + 3];
        if (std::fabs(w - 1.0) > kUnitWeightTol) rational = 1;
        put(net, 4 * static_cast<size_t>(i), add(p, d0, 1.0), w);
        put(net, 4 * static_cast<size_t>(n + i), add(p, d1, 1.0), w);
    }
    // The d0 row belongs to low_bound and the d1 row to high_bound, which keeps v equal to the
    // directrix parameter.
    const double vknots[2] = {tcyl->low_bound, tcyl->high_bound};
    *out = make_net(G, 1, 2, vknots, net, rational);
    return *out ? 0 : -1;
}

int srev_to_psurface_rational(const GCO_Srev* srev, GCO_Psurface** out)
{
    if (!srev || !out) return -1;
    Pcurve_Guard g, a;
    if (!nurbs_generator(srev->generator, &g)) return -1;
    if (!unit_arc(srev->start_angle, srev->end_angle, &a)) return -1;
    Vec3 a0, z;
    if (!revolution_axis(srev->axis, &a0, &z)) return -1;
    const GCO_Pcurve* G = g.p;
    const GCO_Pcurve* A = a.p;
    const int n = G->npoints, m = A->npoints;
    // The foot and radius of every generator pole about the axis.
    std::vector<Vec3> foot(n), out_dir(n);
    std::vector<double> rho(n);
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const Vec3 p = pole(G, i);
        // The foot is the pole's projection on the axis; what remains is perpendicular to z, and
        // its length is the radius.
        foot[i] = add(a0, z, point_dot(Vec3{p.x - a0.x, p.y - a0.y, p.z - a0.z}, z));
        out_dir[i] = Vec3{p.x - foot[i].x, p.y - foot[i].y, p.z - foot[i].z};
        rho[i] = vec_length(out_dir[i]);
        largest = std::max(largest, rho[i]);
    }
    if (largest < kOnAxisRadius) return -1;
    // With a largest radius of 5e-5 the coarse threshold would collapse the whole surface onto its
    // axis, so a small generator is tested against 1e-6 instead.
    const double threshold = largest < kSmallGenerator ? kFineRadius : kCoarseRadius;
    std::vector<double> net(4 * static_cast<size_t>(n) * m);
    for (int i = 0; i < n; ++i) {
        const double w = G->points[4 * i + 3];
        Vec3 x{0, 0, 0}, y{0, 0, 0};
        // A pole on the axis repeats its foot in each row, giving an exact degenerate side, and
        // its tiny radius is never used as a divisor.
        const bool off_axis = rho[i] > threshold;
        if (off_axis) {
            x = Vec3{out_dir[i].x / rho[i], out_dir[i].y / rho[i], out_dir[i].z / rho[i]};
            // x points from the axis to the pole and y = z cross x, so angles grow from x towards
            // y and angle 0 is the generator itself.
            vec_cross(z, x, &y);
        }
        for (int j = 0; j < m; ++j) {
            Vec3 p = foot[i];
            if (off_axis) {
                const Vec3 aj = pole(A, j);
                // An arc pole at (1, 1, 0) with radius 2 gives foot + 2x + 2y.
                p = add(add(add(p, x, rho[i] * aj.x), y, rho[i] * aj.y), z, rho[i] * aj.z);
            }
            // The product of both weights makes the net a true tensor product of the two rational
            // curves.
            put(net, 4 * (static_cast<size_t>(j) * n + i), p, w * A->points[4 * j + 3]);
        }
    }
    const int rational = (G->rational > 0 || A->rational > 0) ? 1 : 0;
    *out = make_net(G, A->degree, m, A->knots, net, rational);
    return *out ? 0 : -1;
}
