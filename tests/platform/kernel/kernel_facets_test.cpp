// Faceting of bodies: each facet with its face, points on the faces' surfaces with their
// normals turned with the faces' senses, one point where two faces meet, the volume the facets
// close, and the arguments that hand nothing out.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::connected;
using kernel_calls::tag_list;
using kernel_solid_calls::face_middle;

namespace {

using Vec = std::array<double, 3>;
// Facets blocks, cylinders and spheres, and measures the meshes against the exact shapes. A test
// fills a request with options(), kernel_facet_body fills a Kernel_Facets record, and take()
// copies that into a Mesh and frees the record, after which the areas, volume and winding come
// from the Mesh alone. Tests that compare several records keep them and free them themselves.
// Lengths are written as multiples of this constant and tolerances are in metres too, so 1e-12
// stands for a billionth of a millimetre.
const double mm = 1e-3; // the layer's lengths are metres

Vec sub(const Vec& a, const Vec& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
Vec cross(const Vec& a, const Vec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double dot(const Vec& a, const Vec& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The facets handed out, read back as plain vectors and given back at once.
struct Mesh {
    // Facet f owns the entries of index from start[f] up to, but not including, start[f + 1], so
    // start has one entry more than face. Two triangles give start = {0, 3, 6}, and facet 1 reads
    // index 3 to 5.
    std::vector<int> face, start, index;
    // The two run in parallel: one number out of index picks a point and the normal at it.
    std::vector<Vec> points, normals;
    Vec point(int facet, int k) const { return points[index[start[facet] + k]]; }
    int corners(int facet) const { return start[facet + 1] - start[facet]; }
    // The product of two sides leaving the first corner. It points to the side from which the
    // corners run anticlockwise, and its length is twice the triangle's area, which is why area()
    // halves it.
    Vec cross_of(int facet) const
    {
        const Vec a = point(facet, 0);
        return cross(sub(point(facet, 1), a), sub(point(facet, 2), a));
    }
    double area(int facet) const
    {
        const Vec n = cross_of(facet);
        return std::sqrt(dot(n, n)) / 2;
    }
    // The volume the facets close (the divergence theorem): positive when they face outwards.
    double volume() const
    {
        // Each facet makes a tetrahedron with the origin, whose signed volume is a sixth of this
        // product. For the 10 mm cube with a corner at the origin, the three faces through the
        // origin add 0 and the other three add a third of 1000 cubic millimetres each.
        double v = 0;
        for (size_t f = 0; f < face.size(); ++f)
            v += dot(point(static_cast<int>(f), 0), cross_of(static_cast<int>(f))) / 6;
        return v;
    }
};

// Empties the record into a Mesh and frees it, so the caller must not read the record's arrays
// afterwards. The check inside is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
Mesh take(Kernel_Facets* f)
{
    Mesh m;
    m.face.assign(f->facet_face, f->facet_face + f->n_facets);
    m.start.assign(f->facet_start, f->facet_start + f->n_facets + 1);
    // The last start is the total number of corners, so start has to be copied before index.
    m.index.assign(f->facet_points, f->facet_points + m.start.back());
    for (int i = 0; i < f->n_points; ++i) {
        m.points.push_back({f->points[3 * i], f->points[3 * i + 1], f->points[3 * i + 2]});
        m.normals.push_back({f->normals[3 * i], f->normals[3 * i + 1], f->normals[3 * i + 2]});
    }
    // Freed only once everything is copied, as the pointers in the record are null from here on.
    kernel_free_facets(f);
    EXPECT_EQ(f->facet_face, nullptr);
    return m;
}

// Fills a request. A faces tag of 0 asks for the whole body, and another value is the tag of a
// list of faces.
Kernel_Facet_Options options(double chord, double angle = 0.5, int faces = 0)
{
    Kernel_Facet_Options o;
    o.chord_tolerance = chord;
    o.angle_tolerance = angle;
    o.max_facet_edges = 30;
    o.faces = faces;
    return o;
}

// The block reaches from the origin along the positive axes, so its bottom lies at z = 0 and its
// top at z = side.
int cube(double side)
{
    const double corner[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    const double lengths[3] = {side, side, side};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x, y, lengths, &body), 0);
    return body;
}

// A cylinder is made as a cone with the same radius at both ends, standing on z = 0 with its top
// at z = height.
int cylinder(double radius, double height)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    EXPECT_EQ(kernel_make_cone(base, axis, radius, radius, height, &body), 0);
    return body;
}

// The face whose middle lies at height z with its normal along z (0 when none).
int face_at_z(int body, double z)
{
    // The sign of the normal is ignored, so top and bottom are both found. The side of a cylinder
    // is passed over, as its normal is level.
    for (int face : connected(body, KI_class_face)) {
        const auto m = face_middle(face);
        if (std::fabs(m.point[2] - z) < 1e-12 && std::fabs(std::fabs(m.normal[2]) - 1) < 1e-12)
            return face;
    }
    return 0;
}

// Points merged within the distance, each taken by the first it lies near.
size_t merged_count(const std::vector<Vec>& points, double within)
{
    // The result depends on the order of the points. With a distance of 1, points at 0, 0.9 and
    // 1.8 keep 0, drop 0.9 and keep 1.8, because a dropped point takes no others with it.
    std::vector<Vec> kept;
    for (const Vec& p : points) {
        bool near = false;
        for (const Vec& k : kept) near = near || std::sqrt(dot(sub(p, k), sub(p, k))) <= within;
        if (!near) kept.push_back(p);
    }
    return kept.size();
}

using Faceting = Kernel_Test;

TEST_F(Faceting, TheTenMillimetreCubeGivesSixFacesOfFacetsThatCloseItsVolume)
{
    const int body = cube(10 * mm);
    const int top = face_at_z(body, 10 * mm);
    ASSERT_NE(top, 0);
    Kernel_Facets facets;
    const Kernel_Facet_Options o = options(0.1 * mm);
    ASSERT_EQ(kernel_facet_body(body, &o, &facets), 0);
    const Mesh m = take(&facets);
    const std::vector<int> faces = connected(body, KI_class_face);
    // Comparing sets works both ways: no facet carries a tag from elsewhere, and no face is left
    // without a facet.
    const std::set<int> tagged(m.face.begin(), m.face.end());
    EXPECT_EQ(tagged, std::set<int>(faces.begin(), faces.end())) << "every facet with a face";
    double area = 0;
    for (size_t f = 0; f < m.face.size(); ++f) {
        const int facet = static_cast<int>(f);
        EXPECT_GE(m.corners(facet), 3);
        EXPECT_LE(m.corners(facet), o.max_facet_edges);
        area += m.area(facet);
        if (m.face[f] != top) continue;
        EXPECT_GT(m.cross_of(facet)[2], 0) << "top facets wound about +z";
        for (int k = 0; k < m.corners(facet); ++k)
            EXPECT_EQ(m.normals[m.index[m.start[f] + k]], (Vec{0, 0, 1}));
    }
    // Six faces of 10 x 10 mm make 600 square millimetres, so a facet missing or given twice would
    // show here.
    EXPECT_NEAR(area, 600 * mm * mm, 1e-15);
    EXPECT_NEAR(m.volume(), 1000 * mm * mm * mm, 1e-18) << "every facet faces outwards";
    EXPECT_EQ(merged_count(m.points, 1e-5 * mm), 8u);
    // Not merely near: the corners are the vertices' own points in all three faces.
    EXPECT_EQ(std::set<Vec>(m.points.begin(), m.points.end()).size(), 8u);
}

TEST_F(Faceting, ACylindersPointsLieOnItsSurfacesAndItsFacetsCloseAnInscribedVolume)
{
    const double r = 5 * mm, h = 10 * mm, chord = 0.05 * mm;
    const int body = cylinder(r, h);
    const int top = face_at_z(body, h);
    ASSERT_NE(top, 0);
    Kernel_Facets facets;
    const Kernel_Facet_Options o = options(chord);
    ASSERT_EQ(kernel_facet_body(body, &o, &facets), 0);
    const Mesh m = take(&facets);
    // The cap's points and the side's points at the same height are gathered apart, to be matched
    // once all facets are read.
    std::set<Vec> top_points, side_rim;
    for (size_t f = 0; f < m.face.size(); ++f) {
        const auto middle = face_middle(m.face[f]);
        // The z of the normal is 0 on the side and 1 or -1 on the caps, so 0.5 parts them with
        // room to spare.
        const bool side = std::fabs(middle.normal[2]) < 0.5;
        for (int k = 0; k < 3; ++k) {
            const int i = m.index[m.start[f] + k];
            const Vec& p = m.points[i];
            const Vec& n = m.normals[i];
            if (side) {
                const double rho = std::hypot(p[0], p[1]);
                EXPECT_NEAR(rho, r, 1e-9 * mm);
                // Outward: the radial direction.
                EXPECT_NEAR(n[0], p[0] / rho, 1e-9);
                EXPECT_NEAR(n[1], p[1] / rho, 1e-9);
                EXPECT_NEAR(n[2], 0, 1e-12);
                // Compared exactly on purpose, since the rim points are expected to have the very
                // height given to the cylinder.
                if (p[2] == h) side_rim.insert(p);
            } else {
                EXPECT_TRUE(p[2] == 0 || p[2] == h);
                EXPECT_EQ(n[2], p[2] == h ? 1.0 : -1.0) << "caps face out of the solid";
                if (m.face[f] == top) top_points.insert(p);
            }
        }
    }
    // An empty rim would let the loop below pass without checking a point.
    ASSERT_FALSE(side_rim.empty());
    // The set finds a point only if all three coordinates are equal to the last bit, so points
    // that are merely close fail.
    for (const Vec& p : side_rim) EXPECT_EQ(top_points.count(p), 1u) << "one point in both faces";
    // The fewest sides of a polygon inscribed within the chord tolerance of the circle.
    int sides = 3;
    while (r * (1 - std::cos(M_PI / sides)) > chord) ++sides;
    // The volume over a regular polygon inscribed in the circle. With r = 5 mm and a chord
    // tolerance of 0.05 mm, 22 sides miss by 0.051 mm and 23 by 0.047 mm, so sides is 23 and the
    // prism holds about 775.7 of the cylinder's 785.4 cubic millimetres.
    const double prism = sides / 2.0 * r * r * std::sin(2 * M_PI / sides) * h;
    EXPECT_GE(m.volume(), prism - 1e-18);
    EXPECT_LT(m.volume(), 250 * M_PI * mm * mm * mm);
}

TEST_F(Faceting, ASpheresNormalsPointOutwardsAtItsPolesToo)
{
    const double centre[3] = {0, 0, 0}, r = 5 * mm;
    int body = 0;
    ASSERT_EQ(kernel_make_sphere(centre, r, &body), 0);
    Kernel_Facets facets;
    const Kernel_Facet_Options o = options(0.05 * mm, 0.3);
    ASSERT_EQ(kernel_facet_body(body, &o, &facets), 0);
    const Mesh m = take(&facets);
    // The loop proves nothing about a mesh without points, so that case stops here.
    ASSERT_FALSE(m.points.empty());
    bool pole = false;
    for (size_t i = 0; i < m.points.size(); ++i) {
        const Vec& p = m.points[i];
        const double rho = std::sqrt(dot(p, p));
        EXPECT_NEAR(rho, r, 1e-9 * mm);
        // The product of this normal with the radius direction is the cosine of the angle between
        // them, and a value over 0.95 keeps them within about 18 degrees.
        const Vec& n = m.normals[i];
        EXPECT_NEAR(dot(n, n), 1, 1e-12) << "a unit normal at every point";
        // Where the surface gives none (a pole) the facets round it give one, near the radius.
        EXPECT_GT(dot(n, p) / rho, 0.95);
        pole = pole || std::fabs(std::fabs(p[2]) - r) < 1e-12;
    }
    EXPECT_TRUE(pole) << "the mesh reaches a pole";
    // A positive volume means that the facets face outwards on the whole. It stays below the
    // ball's because flat facets with their corners on a sphere cut inside it.
    EXPECT_GT(m.volume(), 0);
    EXPECT_LT(m.volume(), 4 * M_PI / 3 * r * r * r);
}

TEST_F(Faceting, AFaceListFacetsThoseFacesAlone)
{
    const int body = cube(10 * mm);
    const int top = face_at_z(body, 10 * mm), bottom = face_at_z(body, 0);
    Kernel_Facets facets;
    const Kernel_Facet_Options o = options(0.1 * mm, 0.5, tag_list({bottom, top}));
    ASSERT_EQ(kernel_facet_body(body, &o, &facets), 0);
    const Mesh m = take(&facets);
    double top_area = 0, bottom_area = 0;
    for (size_t f = 0; f < m.face.size(); ++f) {
        // The sum below counts whatever is not the top as the bottom, so a facet of a third face
        // has to stop the test first.
        ASSERT_TRUE(m.face[f] == top || m.face[f] == bottom);
        (m.face[f] == top ? top_area : bottom_area) += m.area(static_cast<int>(f));
        EXPECT_EQ(m.normals[m.index[m.start[f]]][2], m.face[f] == top ? 1.0 : -1.0);
    }
    // Each face is summed on its own, so one taken twice could not make up for the other being
    // left out.
    EXPECT_NEAR(top_area, 100 * mm * mm, 1e-15);
    EXPECT_NEAR(bottom_area, 100 * mm * mm, 1e-15);
}

TEST_F(Faceting, BadArgumentsAnswerAFailureAndHandNothingOut)
{
    // The second cube exists to supply a face that is valid but belongs to another body.
    const int body = cube(10 * mm), other = cube(20 * mm);
    const int face = connected(body, KI_class_face)[0];
    const int edge = connected(body, KI_class_edge)[0];
    const int other_face = connected(other, KI_class_face)[0];
    struct Case {
        const char* name;
        int body;
        double chord, angle;
        int max_edges, faces, code;
    };
    // Each row spoils one argument and keeps the rest usable, so the code can be put down to that
    // argument. The NAN row matters because every ordered comparison with it is false, so a test
    // for "zero or less" alone would let it through. An angle of 4 is over a half turn, which is
    // about 3.14.
    const Case cases[] = {
        {"a chord tolerance of 0", body, 0, 0.5, 30, 0, KI_bad_tolerance},
        {"a negative chord tolerance", body, -1e-4, 0.5, 30, 0, KI_bad_tolerance},
        {"a chord tolerance not a number", body, NAN, 0.5, 30, 0, KI_bad_tolerance},
        {"an angle of 0", body, 1e-4, 0, 30, 0, KI_bad_angle},
        {"an angle over a half turn", body, 1e-4, 4, 30, 0, KI_bad_angle},
        {"facets of two edges", body, 1e-4, 0.5, 2, 0, KI_bad_argument},
        {"a face list holding an edge", body, 1e-4, 0.5, 30, tag_list({face, edge}),
         KI_wrong_class},
        {"a face of another body", body, 1e-4, 0.5, 30, tag_list({other_face}),
         KI_not_in_same_body},
        {"a face twice", body, 1e-4, 0.5, 30, tag_list({face, face}), KI_duplicate_item},
        {"an empty face list", body, 1e-4, 0.5, 30, tag_list({}), KI_bad_argument},
        {"a face for the body", face, 1e-4, 0.5, 30, 0, KI_wrong_class},
        {"a tag of nothing", 999999, 1e-4, 0.5, 30, 0, KI_bad_tag},
    };
    for (const Case& c : cases) {
        Kernel_Facet_Options o = options(c.chord, c.angle, c.faces);
        o.max_facet_edges = c.max_edges;
        // A new record in each round, so nothing from an earlier row can be mistaken for this
        // one's answer.
        Kernel_Facets facets;
        EXPECT_EQ(kernel_facet_body(c.body, &o, &facets), c.code) << c.name;
        EXPECT_EQ(facets.n_facets, 0) << c.name;
        EXPECT_EQ(facets.points, nullptr) << c.name;
    }
    const Kernel_Facet_Options o = options(1e-4);
    EXPECT_EQ(kernel_facet_body(body, nullptr, nullptr), KI_bad_argument);
    // The options are good here, so the null record alone has to bring the refusal.
    EXPECT_EQ(kernel_facet_body(body, &o, nullptr), KI_bad_argument);
    kernel_free_facets(nullptr); // taken, as an empty record is
}

TEST_F(Faceting, AnInjectedFailureHandsNothingOutAndTheNextUseWorks)
{
    const int body = cube(10 * mm);
    // Arms the second use of the call to answer 999. The uses before and after it run as usual.
    ASSERT_EQ(kernel_inject_faults("kernel_facet_body=ifail:999@2"), 0);
    const Kernel_Facet_Options o = options(0.1 * mm);
    Kernel_Facets first, second, third;
    ASSERT_EQ(kernel_facet_body(body, &o, &first), 0);
    EXPECT_EQ(kernel_facet_body(body, &o, &second), 999);
    EXPECT_EQ(second.n_facets, 0);
    EXPECT_EQ(second.facet_face, nullptr);
    ASSERT_EQ(kernel_facet_body(body, &o, &third), 0);
    EXPECT_EQ(third.n_facets, first.n_facets) << "an earlier mesh changes nothing";
    // Six square faces of two triangles each.
    EXPECT_EQ(third.n_facets, 12);
    kernel_free_facets(&first);
    kernel_free_facets(&third);
    // The line shows the arguments as they were passed, so 0.1 mm appears as 0.0001 metres.
    EXPECT_NE(kernel_journal_text().find("kernel_facet_body(body=" + std::to_string(body) +
                                         ", chord_tolerance=0.0001, angle_tolerance=0.5, "
                                         "max_facet_edges=30, faces=0) -> code=999 (injected)"),
              std::string::npos)
        << kernel_journal_text();
}

TEST_F(Faceting, ACoarseToleranceAfterAFineOneGivesTheCoarseMesh)
{
    // The body's shape keeps no mesh of an earlier call that would be taken again.
    const int body = cylinder(5 * mm, 10 * mm);
    Kernel_Facets fine, coarse;
    // An angle of 3 is almost a half turn, which leaves the chord tolerance to decide how fine the
    // mesh is.
    const Kernel_Facet_Options a = options(0.01 * mm, 3), b = options(1 * mm, 3);
    // The fine mesh has to come first: it would also satisfy the coarse tolerance, so if it were
    // kept it could be handed out again.
    ASSERT_EQ(kernel_facet_body(body, &a, &fine), 0);
    ASSERT_EQ(kernel_facet_body(body, &b, &coarse), 0);
    EXPECT_LT(coarse.n_facets, fine.n_facets);
    // Within 0.01 mm of a 5 mm circle the inscribed polygon misses under 0.3% of its area.
    const Mesh m = take(&fine);
    // A depth of 0.01 mm on a radius of 5 mm means 1 - cos(a) = 0.002 for half a side's angle a.
    // That makes a squared about 0.004, and the area lost is two thirds of it, about 0.27%.
    EXPECT_GT(m.volume(), 250 * M_PI * mm * mm * mm * (1 - 3e-3));
    kernel_free_facets(&coarse);
}

} // namespace
