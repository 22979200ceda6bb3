// Planar plates with many holes through the whole facetting road: every face facets to its
// analytic area within the error the chord tolerance itself allows, whether its hole arcs carry
// exact rational (u,v) curves or polynomial ones of high degree, and a facet the triangulation
// cannot cut is reported rather than left out of a smaller area.
//
// The bound. A boundary arc of radius r is replaced by chords whose sagitta s stays within the
// chord tolerance t. The circular segment between a chord of length c and its arc has area
// (2/3) c s + O(s^2) <= c t, and the chords of an arc add up to no more than its length, so an
// arc of length L moves the faceted area by at most L t. Straight edges are exact. A face whose
// curved loops have total length P therefore facets to its area within P t (holes drawn inwards
// make the face larger, an outer arc makes it smaller; the bound is on the magnitude). The
// polynomial (u,v) curves stand for circles only to their own fit error e, which adds P e.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/ogl_fsurf.h"
#include "geometry/facets/triangulation/fsurf_triangulation.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

const double kPi = std::acos(-1.0);

// One edge of a loop in the plate's (u,v) = (x,y), in the loop's own direction: a segment from
// a to b, or an arc of centre c and radius r from angle t0 to t1 (t1 < t0 runs clockwise).
struct Piece {
    bool arc = false;
    double a[2]{}, b[2]{};
    double c[2]{}, r = 0, t0 = 0, t1 = 0;
    int degree = 0; // an arc's (u,v) curve: 0 exact rational, else a polynomial of this degree
};

Piece segment(double ax, double ay, double bx, double by)
{
    Piece p;
    p.a[0] = ax, p.a[1] = ay, p.b[0] = bx, p.b[1] = by;
    return p;
}

Piece arc(double cx, double cy, double r, double t0, double t1, int degree = 0)
{
    Piece p;
    p.arc = true;
    p.c[0] = cx, p.c[1] = cy, p.r = r, p.t0 = t0, p.t1 = t1, p.degree = degree;
    p.a[0] = cx + r * std::cos(t0), p.a[1] = cy + r * std::sin(t0);
    p.b[0] = cx + r * std::cos(t1), p.b[1] = cy + r * std::sin(t1);
    return p;
}

using Loop = std::vector<Piece>;

// A hole circle as two half arcs, clockwise.
Loop circle_hole(double cx, double cy, double r, int degree = 0)
{
    return {arc(cx, cy, r, kPi, 0, degree), arc(cx, cy, r, 0, -kPi, degree)};
}

// A slot hole between centres (x0, y0) and (x1, y1) of radius r, clockwise.
Loop slot_hole(double x0, double y0, double x1, double y1, double r)
{
    const double ang = std::atan2(y1 - y0, x1 - x0), nx = -std::sin(ang), ny = std::cos(ang);
    return {segment(x0 + r * nx, y0 + r * ny, x1 + r * nx, y1 + r * ny),
            arc(x1, y1, r, ang + kPi / 2, ang - kPi / 2),
            segment(x1 - r * nx, y1 - r * ny, x0 - r * nx, y0 - r * ny),
            arc(x0, y0, r, ang - kPi / 2, ang - 3 * kPi / 2)};
}

Loop rectangle(double w, double h)
{
    return {segment(0, 0, w, 0), segment(w, 0, w, h), segment(w, h, 0, h), segment(0, h, 0, 0)};
}

// ---- (u,v) curves

// Solves the dense n x n system a x = b in place (partial pivoting).
void solve(std::vector<double>& a, std::vector<double>& b, int n)
{
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[p * n + c])) p = r;
        for (int k = 0; k < n; ++k) std::swap(a[c * n + k], a[p * n + k]);
        std::swap(b[c], b[p]);
        for (int r = c + 1; r < n; ++r) {
            const double f = a[r * n + c] / a[c * n + c];
            for (int k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    for (int c = n - 1; c >= 0; --c) {
        for (int k = c + 1; k < n; ++k) b[c] -= a[c * n + k] * b[k];
        b[c] /= a[c * n + c];
    }
}

double bernstein(int n, int i, double t)
{
    double binom = 1.0;
    for (int k = 1; k <= i; ++k) binom = binom * (n - i + k) / k;
    return binom * std::pow(t, i) * std::pow(1 - t, n - i);
}

// A non-rational Bezier of the arc's degree through the arc at Chebyshev parameters (its ends
// exact), as a real reader's re-fit gives it.
GCO_Pcurve* polynomial_arc(const Piece& p)
{
    const int n = p.degree, m = n + 1;
    std::vector<double> t(m);
    for (int i = 0; i < m; ++i) t[i] = 0.5 - 0.5 * std::cos(kPi * i / n);
    std::vector<double> a(m * m);
    for (int i = 0; i < m; ++i)
        for (int k = 0; k < m; ++k) a[i * m + k] = bernstein(n, k, t[i]);
    std::vector<double> pts(4 * m);
    for (int c = 0; c < 2; ++c) {
        std::vector<double> lhs = a, rhs(m);
        for (int i = 0; i < m; ++i) {
            const double th = p.t0 + (p.t1 - p.t0) * t[i];
            rhs[i] = c == 0 ? p.r * std::cos(th) : p.r * std::sin(th);
        }
        solve(lhs, rhs, m);
        for (int k = 0; k < m; ++k) pts[4 * k + c] = rhs[k];
    }
    for (int k = 0; k < m; ++k) pts[4 * k + 3] = 1.0;
    std::vector<double> knots(2 * n);
    for (int k = 0; k < n; ++k) knots[n + k] = 1.0;
    const double origin[3] = {p.c[0], p.c[1], 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, n, m, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0,
                         0, 0);
}

// The exact arc as a rational quadratic of quarter spans at most, in the loop's direction.
GCO_Pcurve* rational_arc(const Piece& p)
{
    const double sweep = std::fabs(p.t1 - p.t0), dir = p.t1 > p.t0 ? 1.0 : -1.0;
    const int m = static_cast<int>(std::ceil(sweep / (kPi / 2) - 1e-9));
    const double delta = sweep / m, w = std::cos(delta / 2);
    const int np = 2 * m + 1;
    std::vector<double> pts(4 * np), knots(np + 1);
    for (int i = 0; i < np; ++i) {
        const double th = p.t0 + dir * i * delta / 2, wi = i % 2 == 0 ? 1.0 : w;
        pts[4 * i] = p.r * std::cos(th) / wi;
        pts[4 * i + 1] = p.r * std::sin(th) / wi;
        pts[4 * i + 3] = wi;
    }
    for (int i = 0; i <= m; ++i) knots[2 * i] = knots[2 * i + 1] = i * delta;
    const double origin[3] = {p.c[0], p.c[1], 0}, ext[2] = {0, m * delta};
    return create_pcurve(GCO_PCURVE_NURBS, 2, np, pts.data(), knots.data(), origin, 0, ext, 0, 1, 0,
                         2, 0);
}

// ---- the plate

// The arc in 3D on z = 0, running as the piece does.
GCO_Conic* arc_curve(const Piece& p)
{
    const double s = p.t1 > p.t0 ? 1.0 : -1.0; // a clockwise arc in a frame turned over
    const double orient[9] = {1, 0, 0, 0, s, 0, 0, 0, s};
    const double local[3] = {p.c[0], s * p.c[1], 0};
    return create_conic(GCO_CONIC_ARC, local, p.r, s * p.t0, s * p.t1, orient);
}

struct Plate {
    brep_fixtures::Brep_Model m;
    int face_id = -1;
    int next = 1;
    int put(int type, void* record)
    {
        const int id = next++;
        GCO_Data& s = m.block.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        s.entity = record;
        s.he_id = id;
        return id;
    }
    int vertex(const double* uv)
    {
        const double P[3] = {uv[0], uv[1], 0};
        return put(GCO_VERTEX,
                   create_vertex(GCO_VERTEX_FULL, P, 0, 0, static_cast<const int32_t*>(nullptr)));
    }
};

// A one-face solid of the plane z = 0 bounded by the loops (outer first, counter-clockwise;
// holes clockwise). 0, or -1.
int build_plate(const std::vector<Loop>& loops, Plate* plate)
{
    int entries = 0;
    for (const Loop& l : loops) entries += static_cast<int>(l.size());
    GCO_Block& b = plate->m.block;
    if (expand_gco_block(&b, 4 + 3 * entries) != 0) return -1;
    b.num_ents = 4 + 3 * entries;
    plate->face_id = plate->put(GCO_FACE, nullptr);
    const Vec3 o{0, 0, 0}, x{1, 0, 0}, y{0, 1, 0};
    const int surf =
        plate->put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, &o.x, &x.x, &y.x));
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, static_cast<int>(loops.size()), entries, 1);
    int at = 0;
    for (size_t l = 0; l < loops.size(); ++l) {
        const Loop& loop = loops[l];
        const int n = static_cast<int>(loop.size());
        f->nedges[l] = n;
        std::vector<int> verts(n);
        for (int k = 0; k < n; ++k) verts[k] = plate->vertex(loop[k].a);
        for (int k = 0; k < n; ++k) {
            const Piece& p = loop[k];
            const double A[3] = {p.a[0], p.a[1], 0}, B[3] = {p.b[0], p.b[1], 0};
            const int curve =
                p.arc ? plate->put(GCO_CONIC, arc_curve(p))
                      : plate->put(
                            GCO_STRING,
                            create_string(GCO_STRING_SEGMENT_ARRAY,
                                          std::vector<double>{A[0], A[1], 0, B[0], B[1], 0}.data(),
                                          GCO_STRING_END));
            const int32_t faces[2] = {plate->face_id, -1}, ends[2] = {verts[k], verts[(k + 1) % n]};
            const int edge =
                plate->put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 1, faces, ends));
            add_vertex_edge(&b, ends[0], edge);
            add_vertex_edge(&b, ends[1], edge);
            f->edgeptr[at] = edge;
            f->direction[at] = 1;
            f->edgecurve[at] = !p.arc         ? brep_fixtures::uv_segment(A[0], A[1], B[0], B[1])
                               : p.degree > 0 ? polynomial_arc(p)
                                              : rational_arc(p);
            ++at;
        }
    }
    b.gco_data[plate->face_id].entity = f;
    plate->m.face_ids.push_back(plate->face_id);
    b.num_ents = plate->next;
    const int32_t nfaces[1] = {1};
    GCO_Data& s = b.gco_data[0];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
    s.entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, &plate->face_id);
    s.he_id = 0;
    plate->m.solid_id = 0;
    return s.entity != nullptr ? 0 : -1;
}

// ---- areas

struct Facet_Area {
    double total = 0;   // sum of triangle areas
    double signed_ = 0; // the same with the sign of each triangle's turn about +z
};

// Of the facets' points, or of their (u,v) pairs (the plate's (u,v) is its (x,y)).
Facet_Area facet_area(const OGL_Fsurf& f, bool uv = false)
{
    const double* at = uv ? f.uv : f.points;
    const int stride = uv ? 2 : 3;
    Facet_Area a;
    for (int k = 0; k < f.nfacets; ++k) {
        const int32_t* l = f.facets[k].loops;
        for (int i = 2; i < l[0]; ++i) {
            const double* p = &at[stride * l[1]];
            const double* q = &at[stride * l[i]];
            const double* r = &at[stride * l[i + 1]];
            const double z = 0.5 * ((q[0] - p[0]) * (r[1] - p[1]) - (r[0] - p[0]) * (q[1] - p[1]));
            a.total += std::fabs(z);
            a.signed_ += z;
        }
    }
    return a;
}

struct Plate_Case {
    const char* name;
    std::vector<Loop> loops;
    double area;    // analytic
    double curved;  // total length of the curved boundary
    double fit = 0; // the polynomial (u,v) curves' own error against their circles
    // a hole grazes the grid cell's diagonal: moving boundary points onto their edges may turn
    // a sliver reaching from there to a far point (within the area bound)
    bool grazing = false;
};

// Outer 300 x 200 with six holes of circles and slots, two of them 2 mm apart.
Plate_Case seven_loops()
{
    const double r1 = 15, r2 = 15, r5 = 20, r6 = 12, rs = 10, rv = 8;
    const double ls = 60, lv = 70;
    const double area = 300.0 * 200 - kPi * (r1 * r1 + r2 * r2 + r5 * r5 + r6 * r6) -
                        (2 * rs * ls + kPi * rs * rs) - (2 * rv * lv + kPi * rv * rv);
    const double curved = 2 * kPi * (r1 + r2 + r5 + r6 + rs + rv);
    return {"seven loops",
            {rectangle(300, 200), circle_hole(40, 50, r1), circle_hole(40, 82, r2),
             slot_hole(80, 40, 140, 40, rs), slot_hole(160, 30, 160, 100, rv),
             circle_hole(205, 60, r5), circle_hole(239, 60, r6)},
            area,
            curved};
}

// Outer 120 x 80 with four circle holes whose (u,v) curves are polynomials of degree 6 and 8.
Plate_Case polynomial_holes()
{
    const double r[4] = {9, 7, 11, 6};
    double holes = 0, curved = 0;
    for (double x : r) holes += kPi * x * x, curved += 2 * kPi * x;
    return {"polynomial holes",
            {rectangle(120, 80), circle_hole(25, 25, r[0], 6), circle_hole(25, 55, r[1], 8),
             circle_hole(70, 40, r[2], 6), circle_hole(100, 40, r[3], 8)},
            120.0 * 80 - holes,
            curved,
            // a degree-6 interpolant of a half circle at Chebyshev nodes strays by about
            // r (pi/2)^7 / 7! / 2^6 < 1e-4 r
            1e-4 * 11};
}

struct Circle {
    double x, y, r;
};

// A 300 x 200 plate with circle holes whose (u,v) curves are of the given degree (0 exact).
Plate_Case circle_plate(const char* name, const std::vector<Circle>& holes, int degree)
{
    Plate_Case c{name, {rectangle(300, 200)}, 300.0 * 200, 0, 0};
    double largest = 0;
    for (const Circle& h : holes) {
        c.loops.push_back(circle_hole(h.x, h.y, h.r, degree));
        c.area -= kPi * h.r * h.r;
        c.curved += 2 * kPi * h.r;
        largest = std::max(largest, h.r);
    }
    if (degree > 0) c.fit = 1e-4 * largest;
    return c;
}

// Plates whose bridged polygons left an ear over a hole or no ear at all: cut short with "cannot
// find valid cut" (to two thirds of the area, or with triangles laid twice) yet reported made.
std::vector<Plate_Case> cut_short_plates()
{
    return {circle_plate("four holes of degree 6",
                         {{254, 102, 17}, {262, 63, 21}, {128, 112, 13}, {120, 162, 25}}, 6),
            circle_plate(
                "five holes of degree 8",
                {{30, 48, 22}, {279, 179, 6}, {229, 141, 26}, {103, 107, 13}, {121, 160, 33}}, 8),
            circle_plate("six holes",
                         {{266, 95, 12},
                          {201, 54, 8},
                          {145, 130, 32},
                          {158, 28, 16},
                          {163, 73, 25},
                          {233, 185, 11}},
                         0),
            circle_plate("five exact holes",
                         {{219, 86, 12}, {10, 33, 5}, {180, 82, 13}, {131, 115, 19}, {241, 33, 12}},
                         0)};
}

// Holes 0.05 apart and 0.05 from the outline, and a plate of 24 holes in rows.
std::vector<Plate_Case> crowded_plates()
{
    std::vector<Plate_Case> c;
    c.push_back(circle_plate("near-touching holes",
                             {{40, 50, 20},
                              {80.05, 50, 20},
                              {110.1, 50, 10},
                              {120, 100, 20},
                              {279.95, 100, 20},
                              {200, 179.95, 20}},
                             6));
    std::vector<Circle> rows;
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 4; ++j) rows.push_back({27.0 + 49 * i, 24.0 + 49 * j + 2 * i, 9.0 + i});
    c.push_back(circle_plate("24 holes in rows", rows, 8));
    return c;
}

// Twenty holes, one of them (at 81, 60) crossing the diagonal of the plate's one grid cell by
// less than a hundredth: the trace through the cell's two triangles ran out of room and the
// half beyond the diagonal was left out.
std::vector<Plate_Case> grazing_plates()
{
    const std::vector<Circle> holes{{166, 60, 16},  {245, 97, 6},   {207, 28, 23}, {145, 48, 3},
                                    {55, 150, 10},  {137, 132, 30}, {33, 93, 5},   {250, 23, 14},
                                    {175, 101, 5},  {181, 122, 6},  {81, 60, 5},   {152, 19, 13},
                                    {36, 34, 23},   {273, 136, 5},  {245, 165, 5}, {123, 39, 13},
                                    {240, 182, 10}, {228, 71, 6},   {202, 98, 19}, {26, 107, 5}};
    std::vector<Plate_Case> c;
    for (const auto& [name, degree] : {std::pair{"twenty holes", 0},
                                       {"twenty holes of degree 6", 6},
                                       {"twenty holes of degree 8", 8}}) {
        c.push_back(circle_plate(name, holes, degree));
        c.back().grazing = true;
    }
    return c;
}

struct Tol_Guard {
    double tol = surf_facet_tol, uf = units_factor;
    explicit Tol_Guard(double t)
    {
        surf_facet_tol = t;
        units_factor = 1.0;
    }
    ~Tol_Guard()
    {
        surf_facet_tol = tol;
        units_factor = uf;
    }
};

TEST(HoledPlateFacets, EveryPlateFacetsToItsAreaWithinTheChordError)
{
    std::vector<Plate_Case> cases{seven_loops(), polynomial_holes()};
    for (auto more : {cut_short_plates(), crowded_plates(), grazing_plates()})
        cases.insert(cases.end(), more.begin(), more.end());
    for (const Plate_Case& c : cases)
        for (double tol : {0.01, 0.1, 0.5}) {
            Tol_Guard g(tol);
            Plate plate;
            ASSERT_EQ(build_plate(c.loops, &plate), 0) << c.name;
            surface_test::Log_Capture log;
            OGL_Fsurf f;
            EXPECT_EQ(create_face_ogl_facets(&plate.m.block, plate.face_id, &f), 0) << c.name;
            const Facet_Area a = facet_area(f);
            const double bound = c.curved * (tol + c.fit);
            EXPECT_NEAR(a.total, c.area, bound) << c.name << " tol " << tol << "\n" << log.text();
            // no triangle turned over nor laid twice: as cut, in (u,v); and in space, but for
            // slivers where the (u,v) curves stray from the edges within their own fit
            const Facet_Area cut = facet_area(f, true);
            EXPECT_NEAR(cut.signed_, cut.total, 1e-9 * c.area) << c.name << " tol " << tol;
            if (!c.grazing) {
                EXPECT_NEAR(a.signed_, a.total, 1e-9 * c.area + c.curved * c.fit)
                    << c.name << " tol " << tol;
            }
            EXPECT_EQ(log.text().find("Error"), std::string::npos) << c.name << " " << log.text();
            free_ogl_fsurf(&f);
        }
}

// A hole that runs out across the outline leaves a polygon no cut can finish: the face fails,
// with the triangulation's message, rather than passing a facet set short of the face.
TEST(HoledPlateFacets, FaceThatCannotBeCutFails)
{
    Tol_Guard g(0.1);
    Plate plate;
    ASSERT_EQ(build_plate({rectangle(100, 100), circle_hole(95, 50, 20)}, &plate), 0);
    surface_test::Log_Capture log;
    OGL_Fsurf f;
    EXPECT_EQ(create_face_ogl_facets(&plate.m.block, plate.face_id, &f), FACE_FACETS_INCOMPLETE);
    EXPECT_TRUE(log.has("Error in triangulation - cannot find valid cut\n")) << log.text();
    EXPECT_TRUE(log.has("Error in creation of OGL facetted definition of face " +
                        std::to_string(plate.face_id)))
        << log.text();
    free_ogl_fsurf(&f);
    OGL_Fsurf fine, coarse;
    EXPECT_EQ(facet_face_into_fsurf(&plate.m.block, plate.face_id, &fine, &coarse),
              FACE_FACETS_INCOMPLETE);
    free_ogl_fsurf(&fine);
    free_ogl_fsurf(&coarse);
}

} // namespace
