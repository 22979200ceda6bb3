// A sheet thickened, a block shelled, faces offset and tapered (sizes in mm, held in metres):
// the volumes and boxes by hand, which side each offset goes, the faces that keep their
// attributes and the new ones that carry none, and the arguments refused.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

using kernel_calls::body_type;
using kernel_calls::connected;
using kernel_calls::fault_count;
using kernel_solid_calls::he_id_of;
using kernel_solid_calls::mass_of;
using kernel_solid_calls::put_he_id;

namespace {

constexpr double mm = 1e-3;
constexpr double mm3 = 1e-9;

int block(double a, double b, double c)
{
    const double corner[3] = {0, 0, 0}, x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
    const double lengths[3] = {a * mm, b * mm, c * mm};
    int body = 0;
    EXPECT_EQ(kernel_make_block(corner, x_axis, y_axis, lengths, &body), 0);
    return body;
}

// The 100 x 50 mm sheet on the plane z = 0, its normal +z.
int flat_sheet()
{
    const auto built = kernel_bodies::sheet_body(kernel_bodies::single_face(
        kernel_bodies::cuboid({0, 0, -20 * mm}, 100 * mm, 50 * mm, 20 * mm), 5));
    EXPECT_NE(built.body, 0);
    return built.body;
}

// The box in mm (low x, y, z, high x, y, z).
std::array<double, 6> box_mm(int entity)
{
    std::array<double, 6> box{};
    int ifail = 0;
    ENBXEN(&entity, box.data(), &ifail);
    EXPECT_EQ(ifail, 0);
    for (double& v : box) v /= mm;
    return box;
}

void expect_box(int entity, std::array<double, 6> want, const std::string& what)
{
    const std::array<double, 6> box = box_mm(entity);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(box[i], want[i], 1e-5) << what << " [" << i << "]";
}

// The face lying in the plane of the axis (0 x, 1 y, 2 z) at value mm, spanning the widest box.
int face_on(int body, int axis, double value)
{
    int best = 0;
    double widest = -1;
    for (int f : connected(body, KI_class_face)) {
        const std::array<double, 6> b = box_mm(f);
        if (std::fabs(b[axis] - value) > 1e-5 || std::fabs(b[axis + 3] - value) > 1e-5) continue;
        const double span = (b[3] - b[0]) + (b[4] - b[1]) + (b[5] - b[2]);
        if (span > widest) widest = span, best = f;
    }
    return best;
}

double volume_mm3(int body)
{
    return mass_of(body).volume / mm3;
}

using Thicken = Kernel_Test;

// First offset along the sheet's normal (+z), second against it.
TEST_F(Thicken, ASheetBecomesASolidBetweenItsTwoOffsets)
{
    struct Case {
        double first, second, low, high;
    } cases[] = {{2, 1, -1, 2}, {2, 0, 0, 2}, {0, 3, -3, 0}, {5, -2, 2, 5}};
    for (const Case& c : cases) {
        const std::string what =
            "offsets " + std::to_string(c.first) + ", " + std::to_string(c.second);
        const int sheet = flat_sheet();
        std::vector<int> made;
        ASSERT_EQ(kernel_thicken_sheet(sheet, c.first * mm, c.second * mm, &made), 0) << what;
        EXPECT_EQ(body_type(sheet), KI_body_solid) << what;
        EXPECT_EQ(connected(sheet, KI_class_face).size(), 6u) << what;
        EXPECT_NEAR(volume_mm3(sheet), 5000 * (c.high - c.low), 1e-4) << what;
        expect_box(sheet, {0, 0, c.low, 100, 50, c.high}, what);
        EXPECT_EQ(fault_count(sheet), 0) << what;
        for (int f : made) EXPECT_EQ(he_id_of(f), -1) << what;
    }
}

// The sheet's face goes on as the solid's face on its normal side, at the first offset, its
// attribute with it; the four walls and the far face are new.
TEST_F(Thicken, TheSheetsFaceKeepsItsAttribute)
{
    const int sheet = flat_sheet();
    const int face = connected(sheet, KI_class_face)[0];
    put_he_id(face, 31);
    std::vector<int> made;
    ASSERT_EQ(kernel_thicken_sheet(sheet, 2 * mm, 1 * mm, &made), 0);
    int carrying = 0;
    for (int f : connected(sheet, KI_class_face))
        if (he_id_of(f) == 31) {
            ++carrying;
            const std::array<double, 6> b = box_mm(f);
            EXPECT_NEAR(b[2], 2, 1e-5) << "the face on the normal side";
            EXPECT_NEAR(b[5], 2, 1e-5) << "the face on the normal side";
        }
    EXPECT_EQ(carrying, 1);
    EXPECT_EQ(made.size(), 5u);
    for (int f : made) EXPECT_EQ(he_id_of(f), -1);
}

// A tube sheet (a cylinder r 5, h 10 with its ends removed), its normal outward: thickened
// outward by 1 it is the ring from r 5 to r 6, by 1 each way the ring from r 4 to r 6.
TEST_F(Thicken, ACurvedSheetThickensAlongItsNormal)
{
    struct Case {
        double first, second, inner, outer;
    } cases[] = {{1, 0, 5, 6}, {1, 1, 4, 6}, {0, 1, 4, 5}, {6, 0, 5, 11}};
    for (const Case& c : cases) {
        const std::string what =
            "offsets " + std::to_string(c.first) + ", " + std::to_string(c.second);
        const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        int tube = 0, ifail = 0;
        ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &tube), 0);
        for (double z : {0.0, 10.0}) {
            const int end = face_on(tube, 2, z);
            PIERCE(&end, &ifail);
            ASSERT_EQ(ifail, 0) << what;
        }
        ASSERT_EQ(body_type(tube), KI_body_sheet);
        ASSERT_EQ(kernel_thicken_sheet(tube, c.first * mm, c.second * mm, nullptr), 0) << what;
        EXPECT_NEAR(volume_mm3(tube), M_PI * (c.outer * c.outer - c.inner * c.inner) * 10, 1e-3)
            << what;
        expect_box(tube, {-c.outer, -c.outer, 0, c.outer, c.outer, 10}, what);
        EXPECT_EQ(fault_count(tube), 0) << what;
    }
}

// A tube r 5 thickened 6 against its normal would cross its axis: the engine's refusal, the
// sheet as it was.
TEST_F(Thicken, PastTheAxisIsRefused)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int tube = 0, ifail = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &tube), 0);
    for (double z : {0.0, 10.0}) {
        const int end = face_on(tube, 2, z);
        PIERCE(&end, &ifail);
        ASSERT_EQ(ifail, 0);
    }
    const std::vector<int> faces = connected(tube, KI_class_face);
    EXPECT_EQ(kernel_thicken_sheet(tube, 0, 6 * mm, nullptr), KI_thicken_failed);
    EXPECT_EQ(body_type(tube), KI_body_sheet);
    EXPECT_EQ(connected(tube, KI_class_face), faces);
}

TEST_F(Thicken, BadArgumentsAreIfails)
{
    const int sheet = flat_sheet(), solid = block(10, 10, 10);
    const int face = connected(sheet, KI_class_face)[0];
    EXPECT_EQ(kernel_thicken_sheet(sheet, 0, 0, nullptr), KI_bad_thickness);
    EXPECT_EQ(kernel_thicken_sheet(sheet, 1 * mm, -1 * mm, nullptr), KI_bad_thickness);
    EXPECT_EQ(kernel_thicken_sheet(sheet, -3 * mm, 1 * mm, nullptr), KI_bad_thickness);
    EXPECT_EQ(kernel_thicken_sheet(sheet, std::nan(""), 1 * mm, nullptr), KI_bad_argument);
    EXPECT_EQ(kernel_thicken_sheet(solid, 2 * mm, 1 * mm, nullptr), KI_solid_body);
    EXPECT_EQ(kernel_thicken_sheet(face, 2 * mm, 1 * mm, nullptr), KI_wrong_class);
    EXPECT_EQ(kernel_thicken_sheet(0, 2 * mm, 1 * mm, nullptr), KI_bad_tag);
    EXPECT_EQ(body_type(sheet), KI_body_sheet);
    EXPECT_EQ(connected(sheet, KI_class_face), std::vector<int>{face});
}

using Shell = Kernel_Test;

// Walls 2 mm thick inward, the top open: 11 faces; outward, the walls outside the block.
TEST_F(Shell, TheBlockHollowedWithItsTopRemoved)
{
    struct Case {
        double thickness, volume;
        std::array<double, 6> box;
    } cases[] = {
        {2, 100000 - 96 * 46 * 18, {0, 0, 0, 100, 50, 20}},      // 20,512
        {-2, 104 * 54 * 22 - 100000, {-2, -2, -2, 102, 52, 20}}, // 23,552
    };
    for (const Case& c : cases) {
        const std::string what = "thickness " + std::to_string(c.thickness);
        const int body = block(100, 50, 20);
        const int top = face_on(body, 2, 20), side = face_on(body, 0, 0);
        put_he_id(side, 41);
        std::vector<int> made;
        ASSERT_EQ(kernel_shell_body(body, 1, &top, c.thickness * mm, &made), 0) << what;
        EXPECT_EQ(connected(body, KI_class_face).size(), 11u) << what;
        EXPECT_EQ(made.size(), 6u) << what << ": five walls inside and the rim";
        EXPECT_NEAR(volume_mm3(body), c.volume, 1e-3) << what;
        expect_box(body, c.box, what);
        EXPECT_EQ(fault_count(body), 0) << what;
        EXPECT_EQ(he_id_of(side), 41) << what;
        for (int f : made) EXPECT_EQ(he_id_of(f), -1) << what;
    }
}

// A cylinder r 5, h 10 with its top removed, walls 1 thick inward: the cup's volume is the
// cylinder's less the hollow r 4, h 9.
TEST_F(Shell, ACylinderHollowedIntoACup)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &body), 0);
    const int top = face_on(body, 2, 10);
    std::vector<int> made;
    ASSERT_EQ(kernel_shell_body(body, 1, &top, 1 * mm, &made), 0);
    EXPECT_NEAR(volume_mm3(body), 250 * M_PI - 16 * M_PI * 9, 1e-3); // 106 pi
    EXPECT_EQ(connected(body, KI_class_face).size(), 5u);
    EXPECT_EQ(made.size(), 3u) << "the inner wall and floor, and the rim";
    EXPECT_EQ(fault_count(body), 0);
}

TEST_F(Shell, BadArgumentsAreIfailsAndChangeNothing)
{
    const int body = block(100, 50, 20), other = block(10, 10, 10);
    const int top = face_on(body, 2, 20), edge = connected(body, KI_class_edge)[0];
    const int other_face = connected(other, KI_class_face)[0];
    const std::vector<int> all = connected(body, KI_class_face);
    const int mixed[2] = {top, other_face};
    struct Case {
        const char* what;
        int body, n;
        const int* faces;
        double thickness;
        int code;
    } cases[] = {
        {"thickness 0", body, 1, &top, 0, KI_bad_thickness},
        {"an edge in the list", body, 1, &edge, 2 * mm, KI_wrong_class},
        {"a face of another body", body, 2, mixed, 2 * mm, KI_not_in_same_body},
        {"faces of another body", other, 1, &top, 2 * mm, KI_not_in_same_body},
        {"every face", body, 6, all.data(), 2 * mm, KI_all_faces_in_body},
        {"no face", body, 0, &top, 2 * mm, KI_bad_argument},
        {"walls that meet", body, 1, &top, 30 * mm, KI_shell_failed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kernel_shell_body(c.body, c.n, c.faces, c.thickness, nullptr), c.code) << c.what;
    EXPECT_EQ(connected(body, KI_class_face), all);
    EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
}

using Offset = Kernel_Test;

TEST_F(Offset, TheTopFaceMovesAlongItsOutwardNormal)
{
    for (double d : {5.0, -5.0}) {
        const int body = block(100, 50, 20);
        const int top = face_on(body, 2, 20), side = face_on(body, 0, 0);
        put_he_id(top, 51);
        put_he_id(side, 52);
        std::vector<int> faces = connected(body, KI_class_face);
        std::sort(faces.begin(), faces.end());
        ASSERT_EQ(kernel_offset_faces(1, &top, d * mm), 0) << d;
        EXPECT_NEAR(volume_mm3(body), 5000 * (20 + d), 1e-3) << d; // 125,000 and 75,000
        expect_box(body, {0, 0, 0, 100, 50, 20 + d}, "offset");
        std::vector<int> now = connected(body, KI_class_face);
        std::sort(now.begin(), now.end());
        EXPECT_EQ(now, faces) << d << ": every face keeps its tag";
        EXPECT_EQ(he_id_of(top), 51) << d;
        EXPECT_EQ(he_id_of(side), 52) << d;
        EXPECT_EQ(fault_count(body), 0) << d;
    }
}

// The side of a cylinder r 5, h 10 moved 1 inward is the cylinder r 4; moved 6 inward it would
// pass the axis: refused, and a cup's walls 6 thick likewise.
TEST_F(Offset, ACylindersSideMovesInwardUpToItsAxis)
{
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int body = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 5 * mm, 5 * mm, 10 * mm, &body), 0);
    int side = 0;
    for (int f : connected(body, KI_class_face))
        if (f != face_on(body, 2, 0) && f != face_on(body, 2, 10)) side = f;
    ASSERT_NE(side, 0);
    const int top = face_on(body, 2, 10);
    EXPECT_EQ(kernel_offset_faces(1, &side, -6 * mm), KI_face_offset_failed);
    EXPECT_EQ(kernel_shell_body(body, 1, &top, 6 * mm, nullptr), KI_shell_failed);
    EXPECT_NEAR(volume_mm3(body), 250 * M_PI, 1e-3);
    put_he_id(side, 71);
    ASSERT_EQ(kernel_offset_faces(1, &side, -1 * mm), 0);
    EXPECT_NEAR(volume_mm3(body), 160 * M_PI, 1e-3);
    expect_box(body, {-4, -4, 0, 4, 4, 10}, "moved in");
    EXPECT_EQ(he_id_of(side), 71);
    EXPECT_EQ(fault_count(body), 0);
}

TEST_F(Offset, BadArgumentsAreIfails)
{
    const int body = block(100, 50, 20);
    const int top = face_on(body, 2, 20), edge = connected(body, KI_class_edge)[0];
    EXPECT_EQ(kernel_offset_faces(1, &edge, 5 * mm), KI_wrong_class);
    EXPECT_EQ(kernel_offset_faces(1, &top, std::nan("")), KI_bad_argument);
    EXPECT_EQ(kernel_offset_faces(-1, &top, 5 * mm), KI_bad_argument);
    EXPECT_EQ(kernel_offset_faces(1, nullptr, 5 * mm), KI_bad_argument);
    // Inward past the bottom: the engine's refusal.
    EXPECT_EQ(kernel_offset_faces(1, &top, -30 * mm), KI_face_offset_failed);
    // By nothing: nothing moves.
    EXPECT_EQ(kernel_offset_faces(1, &top, 0), 0);
    EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
}

using Draft = Kernel_Test;

// The four sides of a 100 x 100 x 20 block tapered about its bottom by atan 0.1: each leans
// 2 mm over the 20 mm height, in for a positive angle, out for a negative one; the volume a
// frustum's, h/3 (A + a + sqrt(A a)).
TEST_F(Draft, FourSidesTaperedAboutTheBottomPlane)
{
    for (double sign : {1.0, -1.0}) {
        const int body = block(100, 100, 20);
        std::vector<int> sides;
        for (int axis : {0, 1})
            for (double at : {0.0, 100.0}) sides.push_back(face_on(body, axis, at));
        put_he_id(sides[0], 61);
        const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        ASSERT_EQ(kernel_draft_faces(4, sides.data(), origin, up, sign * std::atan(0.1)), 0);
        const double top_side = 100 - sign * 4;
        const int top = face_on(body, 2, 20);
        ASSERT_NE(top, 0);
        expect_box(top, {sign * 2, sign * 2, 20, 100 - sign * 2, 100 - sign * 2, 20}, "top");
        EXPECT_NEAR(volume_mm3(body), 20.0 / 3 * (10000 + top_side * top_side + 100 * top_side),
                    1e-3);
        EXPECT_EQ(connected(body, KI_class_face).size(), 6u);
        EXPECT_EQ(he_id_of(sides[0]), 61);
        EXPECT_EQ(fault_count(body), 0);
    }
}

TEST_F(Draft, BadArgumentsAreIfails)
{
    const int body = block(100, 100, 20);
    const int side = face_on(body, 0, 0), edge = connected(body, KI_class_edge)[0];
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1}, none[3] = {0, 0, 0};
    const double pi = std::acos(-1.0);
    EXPECT_EQ(kernel_draft_faces(1, &side, origin, up, pi / 2), KI_bad_angle);
    EXPECT_EQ(kernel_draft_faces(1, &side, origin, up, -2.0), KI_bad_angle);
    EXPECT_EQ(kernel_draft_faces(1, &side, origin, none, 0.1), KI_bad_argument);
    EXPECT_EQ(kernel_draft_faces(1, &edge, origin, up, 0.1), KI_wrong_class);
    EXPECT_EQ(kernel_draft_faces(1, &side, nullptr, up, 0.1), KI_bad_argument);
    // The top face meets no neutral plane below it that it could turn about.
    const int top = face_on(body, 2, 20);
    EXPECT_EQ(kernel_draft_faces(1, &top, origin, up, 0.1), KI_draft_failed);
    EXPECT_NEAR(volume_mm3(body), 200000, 1e-6);
}

// Every call of the set answers its own injected failure and changes nothing.
TEST_F(Shell, InjectedFailuresChangeNothing)
{
    const int body = block(100, 50, 20);
    const int top = face_on(body, 2, 20);
    const double origin[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    ASSERT_EQ(kernel_inject_faults("kernel_shell_body=ifail:30@1;kernel_offset_faces=ifail:30@1;"
                                   "kernel_draft_faces=ifail:30@1"),
              0);
    EXPECT_EQ(kernel_shell_body(body, 1, &top, 2 * mm, nullptr), 30);
    EXPECT_EQ(kernel_offset_faces(1, &top, 5 * mm), 30);
    EXPECT_EQ(kernel_draft_faces(1, &top, origin, up, 0.1), 30);
    EXPECT_EQ(connected(body, KI_class_face).size(), 6u);
    EXPECT_NEAR(volume_mm3(body), 100000, 1e-6);
    const std::string journal = kernel_journal_text();
    EXPECT_NE(journal.find("kernel_shell_body(body=" + std::to_string(body) + ", removed=[" +
                           std::to_string(top) + "], thickness="),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("kernel_offset_faces(faces=[" + std::to_string(top) + "], distance="),
              std::string::npos)
        << journal;
}

} // namespace
