/*
 * Describes round bodies as plain data and turns such a description into a kernel body. Each shape
 * function creates its curves and surfaces at once, stores their tags in a Spec and works out
 * volume and area by formula; build then numbers the topology in one table, has CRTOBY make it and
 * attaches the geometry by the same indices. Several shapes start from another one and alter its
 * spec, so the order of faces, edges and points in the base shapes matters. In the solids, each
 * edge is used once in each direction.
 */
#include "tests/support/round_bodies.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/support/kernel/kernel_bodies.h"

#include <cmath>
#include <utility>

namespace round_bodies {
namespace {

constexpr double PI = 3.14159265358979323846;

int attach(int entity, int geometry, int sense)
{
    int ifail = 0;
    ATTGEO(&entity, &geometry, &sense, &ifail);
    return ifail;
}

// Identifiers: body 1, shell 2, then faces, loops, edges, vertices.
kernel_bodies::Table table_of(const Spec& s)
{
    kernel_bodies::Table t;
    // An identifier is the row's position plus one, so rows must be added in exactly the order
    // that the first_ offsets below assume.
    auto add = [&](int cls, std::vector<int> children) {
        t.classes.push_back(cls);
        t.ids.push_back(static_cast<int>(t.ids.size()) + 1);
        t.children.push_back(std::move(children));
    };
    int nloops = 0;
    for (const Face& f : s.faces) nloops += static_cast<int>(f.loops.size());
    const int nfaces = static_cast<int>(s.faces.size());
    // For the plain cylinder, with 3 faces, 4 loops, 2 edges and 2 points, the faces start at 3,
    // the loops at 6, the edges at 10 and the vertices at 12.
    const int first_face = 3, first_loop = first_face + nfaces;
    const int first_edge = first_loop + nloops;
    const int first_vertex = first_edge + static_cast<int>(s.edges.size());
    add(KI_class_body, {2});
    std::vector<int> faces;
    for (int f = 0; f < nfaces; ++f) faces.push_back(first_face + f);
    add(KI_class_shell, faces);
    int loop = first_loop;
    for (const Face& f : s.faces) {
        std::vector<int> loops;
        for (size_t l = 0; l < f.loops.size(); ++l) loops.push_back(loop++);
        add(KI_class_face, loops);
    }
    // Walks faces and loops in the same order as the pass above, so that each loop row lands on
    // the identifier its face already lists.
    for (const Face& f : s.faces)
        for (const Loop& l : f.loops) {
            // The sign of a use carries its direction. With the first edge at 10, use 2 becomes 11
            // and use -2 becomes -11. This is why loops count edges from 1: an index of 0 could
            // not be negated.
            std::vector<int> uses;
            for (int e : l.edges)
                uses.push_back(e > 0 ? first_edge + e - 1 : -(first_edge - e - 1));
            if (l.vertex >= 0) uses.push_back(first_vertex + l.vertex);
            add(KI_class_loop, uses);
        }
    // An edge that starts and ends at the same vertex, such as a full circle, lists that vertex
    // once.
    for (const Edge& e : s.edges)
        add(KI_class_edge, e.v0 == e.v1
                               ? std::vector<int>{first_vertex + e.v0}
                               : std::vector<int>{first_vertex + e.v0, first_vertex + e.v1});
    for (size_t v = 0; v < s.points.size(); ++v) add(KI_class_vertex, {});
    return t;
}

int circle(double z, double r)
{
    const double centre[3] = {0, 0, z}, normal[3] = {0, 0, 1};
    int c = 0, ifail = 0;
    CRCICU(centre, normal, &r, &c, &ifail);
    return c;
}

int circle_about(const Point& centre, const Point& normal, double r)
{
    int c = 0, ifail = 0;
    CRCICU(centre.data(), normal.data(), &r, &c, &ifail);
    return c;
}

int plane(double z, double nz)
{
    const double origin[3] = {0, 0, z}, normal[3] = {0, 0, nz};
    int s = 0, ifail = 0;
    CRPLSU(origin, normal, &s, &ifail);
    return s;
}

// The sense that turns the face's normal outwards: the surface's own normal at the point
// compared with the outward direction there.
int outward_sense(int surface, const Point& at, const Point& outward)
{
    // The point is first projected to get its (u,v), then the surface is evaluated there without
    // derivatives but with the normal. Only the sign of the dot product counts, so the outward
    // direction need not have unit length.
    double uv[2], foot[3], values[3], n[3];
    int ifail = 0, zero = 0, with_normal = 1;
    ENPAPS(&surface, at.data(), uv, foot, &ifail);
    ENPOPS(&surface, &uv[0], &uv[1], &zero, &zero, &with_normal, values, n, &ifail);
    return n[0] * outward[0] + n[1] * outward[1] + n[2] * outward[2] > 0 ? 1 : 0;
}

// Caps of a side between the circles at z = 0 (edge 1) and z = h (edge 2).
void add_caps(Spec* s)
{
    s->faces.push_back({plane(0, -1), 1, {Loop{{-1}}}});
    s->faces.push_back({plane(s->points[1][2], 1), 1, {Loop{{2}}}});
}

} // namespace

// An ifail from CRTOBY takes precedence over its state, and either one ends the work before
// geometry is attached. After that each loop runs only while the failure is 0, so the first
// failing attach is the one reported. Faces, edges and vertices of the result are matched to the
// spec by index.
int build(const Spec& spec, int* failure)
{
    const kernel_bodies::Table t = table_of(spec);
    const kernel_bodies::Built b =
        kernel_bodies::run_crtoby(t, spec.sheet ? KI_crtoby_sheet : KI_crtoby_solid);
    *failure = b.ifail != 0 ? b.ifail : b.state != KI_crtoby_ok ? b.state : 0;
    if (*failure != 0) return 0;
    for (size_t f = 0; f < spec.faces.size() && *failure == 0; ++f)
        *failure = attach(b.faces[f], spec.faces[f].surface, spec.faces[f].sense);
    for (size_t e = 0; e < spec.edges.size() && *failure == 0; ++e)
        *failure = attach(b.edges[e], spec.edges[e].curve, 1);
    for (size_t v = 0; v < spec.points.size() && *failure == 0; ++v) {
        const Point& p = spec.points[v];
        int point = 0;
        CRCAPO(&p[0], &p[1], &p[2], &point, failure);
        if (*failure == 0) *failure = attach(b.vertices[v], point, 1);
    }
    return *failure == 0 ? b.body : 0;
}

Round_Body cylinder(double r, double h)
{
    Round_Body b{"cylinder without seam", {}, PI * r * r * h, 2 * PI * r * (r + h)};
    Spec& s = b.spec;
    s.points = {{r, 0, 0}, {r, 0, h}};
    s.edges = {{circle(0, r), 0, 0}, {circle(h, r), 1, 1}};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int side = 0, ifail = 0;
    CRCYSU(o, z, &r, &side, &ifail);
    s.faces.push_back(
        {side, outward_sense(side, {r, 0, h / 2}, {1, 0, 0}), {Loop{{1}}, Loop{{-2}}}});
    add_caps(&s);
    return b;
}

// The loop runs round the bottom circle, up the seam, back round the top circle and down the seam,
// so the side face uses edge 3 twice, once each way. The side is face 0 because cylinder adds it
// before the caps.
Round_Body cylinder_with_seam(double r, double h)
{
    Round_Body b = cylinder(r, h);
    b.name = "cylinder with seam";
    const double a[3] = {r, 0, 0}, z[3] = {0, 0, 1};
    int line = 0, ifail = 0;
    CRLICU(a, z, &line, &ifail);
    b.spec.edges.push_back({line, 0, 1});
    b.spec.faces[0].loops = {Loop{{1, 3, -2, -3}}};
    return b;
}

Round_Body cylinder_turned_circles(double r, double h)
{
    Round_Body b = cylinder(r, h);
    b.name = "cylinder with its circles' vertices a quarter turn apart";
    // The new point still lies on the top circle, so the curves, volume and area of the base
    // cylinder stay right.
    b.spec.points[1] = {0, r, h};
    return b;
}

Round_Body cylinder_side_with_window(double r, double h, double a0, double a1, double z0, double z1)
{
    Round_Body b = cylinder(r, h);
    b.name = "cylinder side with a window";
    b.volume = 0;
    // The window takes an arc length times a height off the side: with r = 5, angles 0 to 1 and
    // heights 2 to 4 that is 10. The formula needs a0 < a1 and z0 < z1.
    b.area = 2 * PI * r * h - r * (a1 - a0) * (z1 - z0);
    Spec& s = b.spec;
    s.sheet = true;
    // Keeps the side alone; the caps come after it in the list.
    s.faces.resize(1);
    // The circles' vertices half a turn round, where the side's (u,v) period starts.
    s.points = {{-r, 0, 0}, {-r, 0, h}};
    // W0 W1 along the lower arc, W2 W3 along the upper; the lines W1 W2 and W0 W3.
    for (const auto& [a, z] :
         {std::pair{a0, z0}, std::pair{a1, z0}, std::pair{a1, z1}, std::pair{a0, z1}})
        s.points.push_back({r * std::cos(a), r * std::sin(a), z});
    const auto line = [&](int from, int to) {
        const Point& p = s.points[static_cast<size_t>(from)];
        const Point& q = s.points[static_cast<size_t>(to)];
        const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        int l = 0, ifail = 0;
        CRLICU(p.data(), d, &l, &ifail);
        return l;
    };
    // The window's corners are points 2 to 5 and its edges are numbers 3 to 6 in loops. The upper
    // arc is stored from W3 to W2, so that both arcs run towards growing angle like their circles.
    s.edges.push_back({circle(z0, r), 2, 3});
    s.edges.push_back({line(3, 4), 3, 4});
    s.edges.push_back({circle(z1, r), 5, 4});
    s.edges.push_back({line(2, 5), 2, 5});
    // The window runs round against the face: the face lies to the left of it.
    s.faces[0].loops.push_back(Loop{{5, -4, -3, 6}});
    return b;
}

Round_Body sphere(double r)
{
    Round_Body b{"sphere of two hemispheres", {}, 4 * PI * r * r * r / 3, 4 * PI * r * r};
    Spec& s = b.spec;
    s.points = {{r, 0, 0}};
    s.edges = {{circle(0, r), 0, 0}};
    const double o[3] = {0, 0, 0};
    int surface = 0, ifail = 0;
    CRSPSU(o, &r, &surface, &ifail);
    const int sense = outward_sense(surface, {0, 0, r}, {0, 0, 1});
    // Both hemispheres share one surface and one sense; only the direction of the equator tells
    // them apart. Run forwards it has the upper half on its left, run backwards the lower one.
    s.faces = {{surface, sense, {Loop{{1}}}}, {surface, sense, {Loop{{-1}}}}};
    return b;
}

Round_Body sphere_in_quarters(double r)
{
    Round_Body b{
        "sphere in quarters meeting at its poles", {}, 4 * PI * r * r * r / 3, 4 * PI * r * r};
    Spec& s = b.spec;
    s.points = {{r, 0, 0}, {-r, 0, 0}, {0, 0, r}, {0, 0, -r}}; // E, W, N, S
    // The equator's halves E-W through y > 0 and W-E through y < 0; the meridian in y = 0 from E
    // up over N, W and S back to E, in quarters.
    const Point o = {0, 0, 0}, down_y = {0, -1, 0};
    s.edges = {{circle(0, r), 0, 1},
               {circle(0, r), 1, 0},
               {circle_about(o, down_y, r), 0, 2},
               {circle_about(o, down_y, r), 2, 1},
               {circle_about(o, down_y, r), 1, 3},
               {circle_about(o, down_y, r), 3, 0}};
    int surface = 0, ifail = 0;
    CRSPSU(o.data(), &r, &surface, &ifail);
    const int sense = outward_sense(surface, {0, 0, r}, {0, 0, 1});
    // The faces are upper y > 0, upper y < 0, lower y > 0 and lower y < 0. The first runs E to W
    // on the equator, then W to N and N to E against the meridian's edges.
    s.faces = {{surface, sense, {Loop{{1, -4, -3}}}},
               {surface, sense, {Loop{{2, 3, 4}}}},
               {surface, sense, {Loop{{-1, -6, -5}}}},
               {surface, sense, {Loop{{-2, 5, 6}}}}};
    return b;
}

// With r0 = 5, r1 = 2 and h = 4 the slant is 5, the volume 52 pi and the area 64 pi. The outward
// direction (h, 0, r0 - r1), here (4, 0, 3), is perpendicular to the slope (-3, 0, 4).
Round_Body frustum(double r0, double r1, double h)
{
    const double slant = std::hypot(h, r0 - r1);
    Round_Body b{"cone frustum",
                 {},
                 PI * h * (r0 * r0 + r0 * r1 + r1 * r1) / 3,
                 PI * (r0 * r0 + r1 * r1 + (r0 + r1) * slant)};
    Spec& s = b.spec;
    s.points = {{r0, 0, 0}, {r1, 0, h}};
    s.edges = {{circle(0, r0), 0, 0}, {circle(h, r1), 1, 1}};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, angle = std::atan((r0 - r1) / h);
    int side = 0, ifail = 0;
    CRCOSU(o, z, &r0, &angle, &side, &ifail);
    const double mid = (r0 + r1) / 2;
    const int sense = outward_sense(side, {mid, 0, h / 2}, {h, 0, r0 - r1});
    s.faces.push_back({side, sense, {Loop{{1}}, Loop{{-2}}}});
    add_caps(&s);
    return b;
}

Round_Body cone(double r, double h)
{
    const double slant = std::hypot(h, r);
    Round_Body b{"cone", {}, PI * r * r * h / 3, PI * r * (r + slant)};
    Spec& s = b.spec;
    s.points = {{r, 0, 0}, {0, 0, h}};
    s.edges = {{circle(0, r), 0, 0}};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, angle = std::atan(r / h);
    int side = 0, ifail = 0;
    CRCOSU(o, z, &r, &angle, &side, &ifail);
    // The normal is sampled halfway up, since a cone has no single normal at its apex.
    const int sense = outward_sense(side, {r / 2, 0, h / 2}, {h, 0, r});
    // The apex loop has no edges, so its table row holds just the vertex. There is no top circle
    // either, which is why the one cap is added here and not by add_caps.
    Loop apex;
    apex.vertex = 1;
    s.faces.push_back({side, sense, {Loop{{1}}, apex}});
    s.faces.push_back({plane(0, -1), 1, {Loop{{-1}}}});
    return b;
}

// Needs R > r, since the inner equator has radius R - r: 7 for R = 10 and r = 3, with the outer
// one at 13. The sense is taken at the top of the tube, where outward is straight up.
Round_Body torus(double R, double r)
{
    Round_Body b{"torus", {}, 2 * PI * PI * R * r * r, 4 * PI * PI * R * r};
    Spec& s = b.spec;
    s.points = {{R + r, 0, 0}, {R - r, 0, 0}};
    s.edges = {{circle(0, R + r), 0, 0}, {circle(0, R - r), 1, 1}};
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int surface = 0, ifail = 0;
    CRTOSU(o, z, &R, &r, &surface, &ifail);
    const int sense = outward_sense(surface, {R, 0, r}, {0, 0, 1});
    s.faces = {{surface, sense, {Loop{{1}}, Loop{{-2}}}},
               {surface, sense, {Loop{{-1}}, Loop{{2}}}}};
    return b;
}

Round_Body sphere_band_and_caps(double r, double a)
{
    Round_Body b{"sphere of a band and two caps", {}, 4 * PI * r * r * r / 3, 4 * PI * r * r};
    Spec& s = b.spec;
    // The radius of the circles at height a, which must be less than r: 4 for r = 5 and a = 3.
    const double c = std::sqrt(r * r - a * a);
    s.points = {{c, 0, -a}, {c, 0, a}};
    s.edges = {{circle(-a, c), 0, 0}, {circle(a, c), 1, 1}};
    const double o[3] = {0, 0, 0};
    int surface = 0, ifail = 0;
    CRSPSU(o, &r, &surface, &ifail);
    const int sense = outward_sense(surface, {0, 0, r}, {0, 0, 1});
    s.faces = {{surface, sense, {Loop{{1}}, Loop{{-2}}}},
               {surface, sense, {Loop{{2}}}},
               {surface, sense, {Loop{{-1}}}}};
    return b;
}

// The remaining face keeps the surface and sense found by sphere. Its loops go together with the
// points and edges, since they would otherwise refer to edges no longer there.
Round_Body sphere_of_one_face(double r)
{
    Round_Body b = sphere(r);
    b.name = "sphere of one face";
    b.spec.points.clear();
    b.spec.edges.clear();
    b.spec.faces.resize(1);
    b.spec.faces[0].loops.clear();
    return b;
}

Round_Body torus_of_one_face(double R, double r)
{
    Round_Body b = torus(R, r);
    b.name = "torus of one face";
    b.spec.points.clear();
    b.spec.edges.clear();
    b.spec.faces.resize(1);
    b.spec.faces[0].loops.clear();
    return b;
}

Round_Body torus_on_meridians(double R, double r)
{
    Round_Body b = torus(R, r);
    b.name = "torus cut on two meridians";
    Spec& s = b.spec;
    s.points = {{R + r, 0, 0}, {-R - r, 0, 0}};
    // Both circles turn about +y from their outermost points, which lie on opposite sides of the
    // axis. Their directions are therefore opposite there, and each half takes both loops with the
    // same sign, unlike the halves in torus.
    s.edges = {{circle_about({R, 0, 0}, {0, 1, 0}, r), 0, 0},
               {circle_about({-R, 0, 0}, {0, 1, 0}, r), 1, 1}};
    // The half on y > 0 runs the first meridian down and the second up, round the tube.
    s.faces[0].loops = {Loop{{1}}, Loop{{2}}};
    s.faces[1].loops = {Loop{{-1}}, Loop{{-2}}};
    return b;
}

} // namespace round_bodies
