// Edge blends and chamfers on a 100 x 50 x 20 mm block (held in metres): the volumes by hand,
// the faces they make and those that keep their attributes, the first face of an edge, the
// failures that change nothing, injected failures and the journal line.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "platform/kernel/kernel_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/kernel/kernel_solid_calls.h"

using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_solid_calls::face_middle;
using kernel_solid_calls::he_id_of;
using kernel_solid_calls::mass_of;
using kernel_solid_calls::put_he_id;

namespace {

constexpr double mm = 1e-3;
constexpr double mm3 = 1e-9;
const double pi = std::numbers::pi;

int block(double a, double b, double c)
{
    const double corner[3] = {0, 0, 0}, x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    const double lengths[3] = {a * mm, b * mm, c * mm};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &body), 0);
    return body;
}

std::array<double, 6> box_of(int entity)
{
    std::array<double, 6> box{};
    int ifail = 0;
    ENBXEN(&entity, box.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    return box;
}

// The entity of the class whose box is the one given in mm (low x, y, z, high x, y, z).
int entity_in_box(int body, int cls, std::array<double, 6> want)
{
    for (int e : connected(body, cls)) {
        const std::array<double, 6> box = box_of(e);
        bool same = true;
        for (int i = 0; i < 6; ++i) same = same && std::fabs(box[i] - want[i] * mm) < 1e-6;
        if (same) return e;
    }
    return 0;
}

// The block's edges named by where they run (mm).
int top_front_edge(int body) // y = 0, z = 20, along x
{
    return entity_in_box(body, KI_class_edge, {0, 0, 20, 100, 0, 20});
}
int bottom_back_edge(int body) // y = 50, z = 0, along x
{
    return entity_in_box(body, KI_class_edge, {0, 50, 0, 100, 50, 0});
}
int top_back_edge(int body) // y = 50, z = 20, along x
{
    return entity_in_box(body, KI_class_edge, {0, 50, 20, 100, 50, 20});
}
int corner_edge(int body) // x = 0, y = 0, along z
{
    return entity_in_box(body, KI_class_edge, {0, 0, 0, 0, 0, 20});
}
int top_face(int body)
{
    return entity_in_box(body, KI_class_face, {0, 0, 20, 100, 50, 20});
}
int end_face(int body, double x) // the face on the plane x (mm)
{
    return entity_in_box(body, KI_class_face, {x, 0, 0, x, 50, 20});
}

double volume_mm3(int body)
{
    return mass_of(body).volume / mm3;
}
double area_mm2(int face)
{
    return kernel_calls::amount(face) / (mm * mm);
}

bool alive(int tag)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&tag, &ntypes, types, &ifail);
    return ifail == 0;
}

struct Surface {
    int type = 0;
    double radius = 0;
};
Surface surface_of(int face)
{
    int surface = 0, sense = 0, ifail = 0;
    IDSOFF(&face, &surface, &sense, &ifail);
    Surface out;
    double point[3], direction[3], r2 = 0;
    OUTSUR(&surface, &out.type, point, direction, &out.radius, &r2, &sense, &ifail);
    EXPECT_EQ(ifail, 0);
    return out;
}

// The outward normal at the face's middle (the surface's turned by the face's sense).
std::array<double, 3> outward_normal(int face)
{
    const auto m = face_middle(face);
    const double s = m.sense == 1 ? -1 : 1;
    return {s * m.normal[0], s * m.normal[1], s * m.normal[2]};
}

using Blend = Kernel_Test;

TEST_F(Blend, OneEdgeRoundedByACylinderOfItsRadius)
{
    const int body = block(100, 50, 20);
    const int edge = top_front_edge(body), top = top_face(body), far = bottom_back_edge(body);
    ASSERT_NE(edge, 0);
    ASSERT_NE(top, 0);
    put_he_id(top, 11);
    put_he_id(far, 12);
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges(1, &edge, 5 * mm, &made), 0);
    EXPECT_EQ(connected(body, KI_class_face).size(), 7u);
    ASSERT_EQ(made.size(), 1u);
    const Surface s = surface_of(made[0]);
    EXPECT_EQ(s.type, KI_surface_cylinder);
    EXPECT_NEAR(s.radius, 5 * mm, 1e-12);
    EXPECT_NEAR(volume_mm3(body), 100000 - (1 - pi / 4) * 25 * 100, 1e-3); // 99,463.50
    EXPECT_EQ(fault_count(body), 0);
    // The trimmed top face and the untouched edge keep their tags and attributes; the blend
    // face carries none and the rounded edge is gone.
    EXPECT_EQ(he_id_of(top), 11);
    EXPECT_NEAR(area_mm2(top), 100 * 45, 1e-6);
    EXPECT_EQ(he_id_of(far), 12);
    EXPECT_EQ(he_id_of(made[0]), -1);
    EXPECT_FALSE(alive(edge));
}

TEST_F(Blend, TwoEdgesWithoutACommonVertexMakeTwoFaces)
{
    const int body = block(100, 50, 20);
    const int edges[2] = {top_front_edge(body), bottom_back_edge(body)};
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges(2, edges, 5 * mm, &made), 0);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_EQ(connected(body, KI_class_face).size(), 8u);
    EXPECT_NEAR(volume_mm3(body), 100000 - 2 * (1 - pi / 4) * 25 * 100, 1e-3);
    EXPECT_EQ(fault_count(body), 0);
}

// The rim of a cylinder r 5, h 10 rounded by r 1: the ring swept by the corner's spandrel,
// area (1 - pi/4) r^2 with its centroid (10 - 3 pi) / (3 (4 - pi)) r in from the corner (Pappus).
TEST_F(Blend, ACylindersRimRoundedByATorus)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &body), 0);
    const int rim = entity_in_box(body, KI_class_edge, {-5, -5, 10, 5, 5, 10});
    ASSERT_NE(rim, 0);
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges(1, &rim, 1 * mm, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(surface_of(made[0]).type, KI_surface_torus);
    const double inset = (10 - 3 * pi) / (3 * (4 - pi));
    EXPECT_NEAR(volume_mm3(body), 250 * pi - 2 * pi * (5 - inset) * (1 - pi / 4), 1e-3);
    EXPECT_EQ(connected(body, KI_class_face).size(), 4u);
    EXPECT_EQ(fault_count(body), 0);
}

// A radius the 20 mm side cannot hold fails the set whole: the body is as it was, tags and
// volume; the edge of the set that can take it alone is rounded alone.
TEST_F(Blend, ASetThatCannotBeBlendedChangesNothing)
{
    const int body = block(100, 50, 20);
    const int good = corner_edge(body), bad = bottom_back_edge(body);
    ASSERT_NE(good, 0);
    const std::vector<int> faces = connected(body, KI_class_face);
    const std::vector<int> edges_before = connected(body, KI_class_edge);
    for (const std::vector<int>& set : {std::vector<int>{bad}, std::vector<int>{good, bad}}) {
        std::vector<int> made{-1};
        EXPECT_EQ(kernel_blend_edges(static_cast<int>(set.size()), set.data(), 30 * mm, &made),
                  KI_blend_failed);
        EXPECT_EQ(connected(body, KI_class_face), faces);
        EXPECT_EQ(connected(body, KI_class_edge), edges_before);
        EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
    }
    ASSERT_EQ(kernel_blend_edges(1, &good, 30 * mm, nullptr), 0);
    EXPECT_NEAR(volume_mm3(body), 100000 - (1 - pi / 4) * 900 * 20, 1e-3);
    EXPECT_EQ(fault_count(body), 0);
}

// The radius from 4 mm at the edge's start to 6 mm at its end: each end face loses the corner
// of its own radius, (1 - pi/4) r^2.
TEST_F(Blend, AVaryingRadiusRunsFromTheEdgesStart)
{
    const int body = block(100, 50, 20);
    const int edge = top_front_edge(body);
    int curve = 0, type = 0, sense = 0, ifail = 0;
    double parameters[2], ends[6];
    OUGEEF(&edge, &curve, &type, parameters, ends, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    const double start_x = std::round(ends[0] / mm), end_x = 100 - start_x;
    const Kernel_Radius_Point points[2] = {{0, 4 * mm}, {1, 6 * mm}};
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges_varying(1, &edge, 2, points, &made), 0);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(area_mm2(end_face(body, start_x)), 1000 - (1 - pi / 4) * 16, 1e-3);
    EXPECT_NEAR(area_mm2(end_face(body, end_x)), 1000 - (1 - pi / 4) * 36, 1e-3);
    const double v = volume_mm3(body);
    EXPECT_LT(v, 100000 - (1 - pi / 4) * 16 * 100);
    EXPECT_GT(v, 100000 - (1 - pi / 4) * 36 * 100);
    EXPECT_EQ(fault_count(body), 0);
}

// A block's corner rounded by r 10 joins its top front and top left edges by an arc into one
// tangent run: a radius from 2 to 4 mm given on the front edge runs along the whole run in that
// edge's direction, so the right face (x = 100) and the back face (y = 50), where the run ends,
// each lose the corner of the radius at their end.
TEST_F(Blend, AVaryingRadiusRunsAlongATangentRunInTheEdgesDirection)
{
    const int body = block(100, 50, 20);
    const int corner = corner_edge(body);
    ASSERT_EQ(kernel_blend_edges(1, &corner, 10 * mm, nullptr), 0);
    const int edge = entity_in_box(body, KI_class_edge, {10, 0, 20, 100, 0, 20});
    ASSERT_NE(edge, 0);
    int curve = 0, type = 0, sense = 0, ifail = 0;
    double parameters[2], ends[6];
    OUGEEF(&edge, &curve, &type, parameters, ends, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    const bool towards_right = ends[3] > ends[0];
    const Kernel_Radius_Point points[2] = {{0, 2 * mm}, {1, 4 * mm}};
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges_varying(1, &edge, 2, points, &made), 0);
    EXPECT_EQ(made.size(), 3u) << "one face along each edge of the run";
    const double right_r = towards_right ? 4 : 2, back_r = towards_right ? 2 : 4;
    const int right = entity_in_box(body, KI_class_face, {100, 0, 0, 100, 50, 20});
    const int back = entity_in_box(body, KI_class_face, {0, 50, 0, 100, 50, 20});
    EXPECT_NEAR(area_mm2(right), 1000 - (1 - pi / 4) * right_r * right_r, 1e-3);
    EXPECT_NEAR(area_mm2(back), 2000 - (1 - pi / 4) * back_r * back_r, 1e-3);
    EXPECT_EQ(fault_count(body), 0);
}

TEST_F(Blend, OnePointGivesAConstantRadiusAndPointsOutOfOrderAreRefused)
{
    const int body = block(100, 50, 20);
    const int edge = top_front_edge(body);
    const Kernel_Radius_Point disordered[2] = {{0.7, 4 * mm}, {0.2, 6 * mm}};
    const Kernel_Radius_Point outside[1] = {{1.5, 4 * mm}};
    const Kernel_Radius_Point zero[2] = {{0, 4 * mm}, {1, 0}};
    EXPECT_EQ(kernel_blend_edges_varying(1, &edge, 2, disordered, nullptr), KI_bad_argument);
    EXPECT_EQ(kernel_blend_edges_varying(1, &edge, 1, outside, nullptr), KI_bad_argument);
    EXPECT_EQ(kernel_blend_edges_varying(1, &edge, 2, zero, nullptr), KI_radius_eq_0);
    EXPECT_EQ(kernel_blend_edges_varying(1, &edge, 0, zero, nullptr), KI_bad_argument);
    const Kernel_Radius_Point one[1] = {{0.5, 5 * mm}};
    ASSERT_EQ(kernel_blend_edges_varying(1, &edge, 1, one, nullptr), 0);
    EXPECT_NEAR(volume_mm3(body), 100000 - (1 - pi / 4) * 25 * 100, 1e-3);
}

// Arguments the calls refuse, each an ifail that changes nothing.
TEST_F(Blend, BadArgumentsAreIfails)
{
    const int body = block(100, 50, 20), other = block(10, 10, 10);
    const int edge = top_front_edge(body), face = top_face(body);
    const int other_edge = connected(other, KI_class_edge)[0];
    const int mixed[2] = {edge, other_edge}, twice[2] = {edge, edge};
    struct Case {
        const char* what;
        int n;
        const int* edges;
        double radius;
        int code;
    } cases[] = {
        {"radius 0", 1, &edge, 0, KI_radius_eq_0},
        {"negative radius", 1, &edge, -5 * mm, KI_bad_argument},
        {"radius not a number", 1, &edge, std::nan(""), KI_bad_argument},
        {"an edge of another body", 2, mixed, 5 * mm, KI_not_in_same_body},
        {"an edge twice", 2, twice, 5 * mm, KI_duplicate_item},
        {"a face", 1, &face, 5 * mm, KI_wrong_class},
        {"the body", 1, &body, 5 * mm, KI_wrong_class},
        {"no edge", 0, &edge, 5 * mm, KI_bad_argument},
        {"a negative count", -3, &edge, 5 * mm, KI_bad_argument},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kernel_blend_edges(c.n, c.edges, c.radius, nullptr), c.code) << c.what;
        EXPECT_EQ(kernel_chamfer_edges(c.n, c.edges, c.radius, nullptr),
                  c.code == KI_radius_eq_0 ? KI_bad_argument : c.code)
            << c.what;
    }
    EXPECT_EQ(kernel_blend_edges(1, nullptr, 5 * mm, nullptr), KI_bad_argument);
    EXPECT_EQ(connected(body, KI_class_face).size(), 6u);
    EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
}

// A sheet's boundary edge has one face: nothing to round it against.
TEST_F(Blend, AnEdgeOfOneFaceIsRefused)
{
    // The 100 x 50 mm sheet on the plane z = 0.
    const auto sheet_built = kernel_bodies::sheet_body(kernel_bodies::single_face(
        kernel_bodies::cuboid({0, 0, -20 * mm}, 100 * mm, 50 * mm, 20 * mm), 5));
    const int sheet = sheet_built.body;
    ASSERT_NE(sheet, 0);
    const int edge = connected(sheet, KI_class_edge)[0];
    int first = 0, second = 0;
    EXPECT_EQ(kernel_edge_faces(edge, &first, &second), KI_edge_one_face);
    EXPECT_EQ(kernel_blend_edges(1, &edge, 5 * mm, nullptr), KI_edge_one_face);
}

// On every edge of the block: the first face's loop runs along the edge, so with the face's
// outward normal n1 and the edge's direction d, n1 x d points from the edge into that face; the
// second face is the edge's other one.
TEST_F(Blend, AnEdgesFirstFaceLiesToTheLeftOfItsDirection)
{
    const int body = block(100, 50, 20);
    for (int edge : connected(body, KI_class_edge)) {
        int curve = 0, type = 0, sense = 0, ifail = 0, first = 0, second = 0;
        double parameters[2], ends[6];
        OUGEEF(&edge, &curve, &type, parameters, ends, &sense, &ifail);
        ASSERT_EQ(ifail, 0);
        ASSERT_EQ(kernel_edge_faces(edge, &first, &second), 0);
        const std::vector<int> faces = connected(edge, KI_class_face);
        ASSERT_EQ(faces.size(), 2u);
        EXPECT_TRUE((first == faces[0] && second == faces[1]) ||
                    (first == faces[1] && second == faces[0]));
        const double d[3] = {ends[3] - ends[0], ends[4] - ends[1], ends[5] - ends[2]};
        const double mid[3] = {(ends[0] + ends[3]) / 2, (ends[1] + ends[4]) / 2,
                               (ends[2] + ends[5]) / 2};
        for (int face : {first, second}) {
            const auto n = outward_normal(face);
            const double left[3] = {n[1] * d[2] - n[2] * d[1], n[2] * d[0] - n[0] * d[2],
                                    n[0] * d[1] - n[1] * d[0]};
            const auto inside = face_middle(face).point;
            double dot = 0;
            for (int i = 0; i < 3; ++i) dot += left[i] * (inside[i] - mid[i]);
            if (face == first)
                EXPECT_GT(dot, 0) << "edge " << edge;
            else
                EXPECT_LT(dot, 0) << "edge " << edge;
        }
    }
}

// A body of a partition other than the current one is blended where it is: its faces, new and
// old, stay in its partition and the current one gains nothing.
TEST_F(Blend, ABodyOfAnotherPartitionStaysInIt)
{
    int home = 0, other = 0;
    ASSERT_EQ(kernel_ask_current_partition(&home), 0);
    ASSERT_EQ(kernel_create_partition(&other), 0);
    ASSERT_EQ(kernel_set_current_partition(other), 0);
    const int body = block(100, 50, 20);
    const int edge = top_front_edge(body);
    ASSERT_EQ(kernel_set_current_partition(home), 0);
    const int before = kernel_entity_count();
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges(1, &edge, 5 * mm, &made), 0);
    EXPECT_EQ(kernel_entity_count(), before);
    ASSERT_EQ(made.size(), 1u);
    for (int face : connected(body, KI_class_face)) {
        int partition = 0;
        ASSERT_EQ(kernel_partition_of(face, &partition), 0);
        EXPECT_EQ(partition, other) << "face " << face;
    }
    EXPECT_NEAR(volume_mm3(body), 100000 - (1 - pi / 4) * 25 * 100, 1e-3);
}

using Chamfer = Kernel_Test;

TEST_F(Chamfer, VolumesByOffsetsAndAngle)
{
    struct Case {
        const char* what;
        int kind; // 0 one offset, 1 two offsets, 2 offset and angle
        double a, b;
        double volume;
    } cases[] = {
        {"offset 2", 0, 2 * mm, 0, 99800},
        {"offsets 2 and 5", 1, 2 * mm, 5 * mm, 99500},
        {"offset 2 at 30 degrees", 2, 2 * mm, pi / 6, 100000 - 100 * std::tan(pi / 6) * 2},
    };
    for (const Case& c : cases) {
        const int body = block(100, 50, 20);
        const int edge = top_front_edge(body);
        std::vector<int> made;
        const int code = c.kind == 0   ? kernel_chamfer_edges(1, &edge, c.a, &made)
                         : c.kind == 1 ? kernel_chamfer_edges_two(1, &edge, c.a, c.b, &made)
                                       : kernel_chamfer_edges_angle(1, &edge, c.a, c.b, &made);
        ASSERT_EQ(code, 0) << c.what;
        ASSERT_EQ(made.size(), 1u) << c.what;
        EXPECT_EQ(surface_of(made[0]).type, KI_surface_plane) << c.what;
        EXPECT_EQ(he_id_of(made[0]), -1) << c.what;
        EXPECT_EQ(connected(body, KI_class_face).size(), 7u) << c.what;
        EXPECT_NEAR(volume_mm3(body), c.volume, 1e-3) << c.what;
        EXPECT_EQ(fault_count(body), 0) << c.what;
    }
}

// The first offset is on the edge's first face: that face loses a 2 mm strip, the second a
// 5 mm one, and the chamfer face faces along 2 n1 + 5 n2; the angle's first leg likewise.
TEST_F(Chamfer, TheFirstOffsetLiesOnTheEdgesFirstFace)
{
    for (int angle = 0; angle < 2; ++angle) {
        const int body = block(100, 50, 20);
        const int edge = top_front_edge(body);
        int first = 0, second = 0;
        ASSERT_EQ(kernel_edge_faces(edge, &first, &second), 0);
        ASSERT_NE(first, second);
        const double a1 = area_mm2(first), a2 = area_mm2(second);
        const auto n1 = outward_normal(first), n2 = outward_normal(second);
        put_he_id(first, 21);
        std::vector<int> made;
        // tan(atan 2.5) = 2.5: the second leg 5 mm either way.
        ASSERT_EQ(angle ? kernel_chamfer_edges_angle(1, &edge, 2 * mm, std::atan(2.5), &made)
                        : kernel_chamfer_edges_two(1, &edge, 2 * mm, 5 * mm, &made),
                  0);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_NEAR(area_mm2(first), a1 - 100 * 2, 1e-6);
        EXPECT_NEAR(area_mm2(second), a2 - 100 * 5, 1e-6);
        EXPECT_EQ(he_id_of(first), 21);
        const auto n = outward_normal(made[0]);
        const double len = std::sqrt(29.0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(n[i], (2 * n1[i] + 5 * n2[i]) / len, 1e-9);
        EXPECT_NEAR(volume_mm3(body), 99500, 1e-3);
    }
}

TEST_F(Chamfer, BadOffsetsAndAnglesAreIfails)
{
    const int body = block(100, 50, 20);
    const int edge = top_front_edge(body);
    EXPECT_EQ(kernel_chamfer_edges_two(1, &edge, 2 * mm, 0, nullptr), KI_bad_argument);
    EXPECT_EQ(kernel_chamfer_edges_two(1, &edge, -2 * mm, 5 * mm, nullptr), KI_bad_argument);
    for (double a : {0.0, -0.1, pi / 2, 2.0, std::nan("")})
        EXPECT_EQ(kernel_chamfer_edges_angle(1, &edge, 2 * mm, a, nullptr), KI_bad_angle) << a;
    // Legs wider than the 20 mm face: the engine's refusal, nothing changed.
    EXPECT_EQ(kernel_chamfer_edges_two(1, &edge, 2 * mm, 30 * mm, nullptr), KI_chamfer_failed);
    EXPECT_EQ(connected(body, KI_class_face).size(), 6u);
    EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
}

// The second use fails with the code injected: the body, its tags and its volume are as
// before; the third succeeds. The journal holds the edge tags and the radius as passed.
TEST_F(Blend, AnInjectedFailureOnTheSecondUseChangesNothing)
{
    const int body = block(100, 50, 20);
    const int edges[2] = {top_front_edge(body), bottom_back_edge(body)};
    // An edge apart from both, so that the blends add up.
    const int one = top_back_edge(body);
    ASSERT_EQ(kernel_inject_faults("kernel_blend_edges=ifail:999@2"), 0);
    ASSERT_EQ(kernel_blend_edges(1, &one, 3 * mm, nullptr), 0);
    const std::vector<int> faces = connected(body, KI_class_face);
    const std::vector<int> edge_tags = connected(body, KI_class_edge);
    const double volume = volume_mm3(body);
    kernel_journal_clear();
    EXPECT_EQ(kernel_blend_edges(2, edges, 5 * mm, nullptr), 999);
    EXPECT_EQ(connected(body, KI_class_face), faces);
    EXPECT_EQ(connected(body, KI_class_edge), edge_tags);
    EXPECT_DOUBLE_EQ(volume_mm3(body), volume);
    const std::string journal = kernel_journal_text();
    const std::string head = "kernel_blend_edges(edges=[" + std::to_string(edges[0]) + ", " +
                             std::to_string(edges[1]) + "], radius=";
    const size_t at = journal.find(head);
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_EQ(std::strtod(journal.c_str() + at + head.size(), nullptr), 5 * mm) << journal;
    EXPECT_NE(journal.find("code=999 (injected)", at), std::string::npos) << journal;
    std::vector<int> made;
    ASSERT_EQ(kernel_blend_edges(2, edges, 5 * mm, &made), 0);
    EXPECT_EQ(made.size(), 2u);
    EXPECT_NEAR(volume_mm3(body), volume - 2 * (1 - pi / 4) * 25 * 100, 1e-3);
    EXPECT_NE(kernel_journal_text().find("new_faces=[" + std::to_string(made[0]) + ", " +
                                         std::to_string(made[1]) + "]"),
              std::string::npos);
}

} // namespace
