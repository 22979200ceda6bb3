// The plane data of a lightweight section: far origins and the direction along the smaller-x
// side, the box's bounding planes, the slab floor in millimetre and inch models, the clip
// origin's adjustment and the cap colour's packing.
#include <gtest/gtest.h>

#include "nx/read/model_views/section_planes.h"
#include "nx/read/reader_state.h"

namespace {

void expect3(const double* got, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(got[0], x, 1e-12) << what;
    EXPECT_NEAR(got[1], y, 1e-12) << what;
    EXPECT_NEAR(got[2], z, 1e-12) << what;
}

TEST(Section_Planes, TheStartPointIsOnTheSmallerXSideAndTheEndOneThicknessAlongTheDirection)
{
    struct Case {
        const char* what;
        double normal[3];
        double far[3], direction[3], start[3], end[3];
    };
    const double origin[3] = {10, 20, 30};
    // Thickness 4: the far origin is 4 against the normal.
    const Case cases[] = {
        // N.x < 0: O2 at larger x, D = -N, A = O, B = O2.
        {"normal -x", {-1, 0, 0}, {14, 20, 30}, {1, 0, 0}, {10, 20, 30}, {14, 20, 30}},
        // N.x > 0: D = N, A = O2, B = O.
        {"normal +x", {1, 0, 0}, {6, 20, 30}, {1, 0, 0}, {6, 20, 30}, {10, 20, 30}},
        // N.x = 0: O2 not at larger x, D = N, A = O2.
        {"normal +z", {0, 0, 1}, {10, 20, 26}, {0, 0, 1}, {10, 20, 26}, {10, 20, 30}},
        {"normal -z", {0, 0, -1}, {10, 20, 34}, {0, 0, -1}, {10, 20, 34}, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        const Section_Plane p = make_section_plane(origin, c.normal, 4);
        expect3(p.origin, 10, 20, 30, c.what);
        expect3(p.normal, c.normal[0], c.normal[1], c.normal[2], c.what);
        EXPECT_EQ(p.thickness, 4) << c.what;
        expect3(p.far_origin, c.far[0], c.far[1], c.far[2], c.what);
        expect3(p.direction, c.direction[0], c.direction[1], c.direction[2], c.what);
        expect3(p.start, c.start[0], c.start[1], c.start[2], c.what);
        expect3(p.end, c.end[0], c.end[1], c.end[2], c.what);
        // B = A + t D in every case.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p.end[i], p.start[i] + 4 * p.direction[i], 1e-12) << c.what;
    }
}

TEST(Section_Planes, TheBoxHasItsSixBoundingPlanesInAxisOrderEndThenStart)
{
    const double ox[3] = {50, 0, 0}, nx[3] = {-1, 0, 0}; // X: start O, end O2 = (70, 0, 0)
    const double oy[3] = {0, 40, 0}, ny[3] = {0, 1, 0};  // Y: start O2 = (0, 10, 0), end O
    const double oz[3] = {0, 0, 60}, nz[3] = {0, 0, 1};  // Z: start O2 = (0, 0, 20), end O
    const Section_Plane planes[3] = {make_section_plane(ox, nx, 20), make_section_plane(oy, ny, 30),
                                     make_section_plane(oz, nz, 40)};
    const Box_Section box = make_box_section(planes);
    expect3(box.origins + 0, 70, 0, 0, "X end");
    expect3(box.normals + 0, -1, 0, 0, "X end normal N");
    expect3(box.origins + 3, 50, 0, 0, "X start");
    expect3(box.normals + 3, 1, 0, 0, "X start normal -N");
    expect3(box.origins + 6, 0, 40, 0, "Y end");
    expect3(box.normals + 6, 0, 1, 0, "Y end normal");
    expect3(box.origins + 9, 0, 10, 0, "Y start");
    expect3(box.normals + 9, 0, -1, 0, "Y start normal");
    expect3(box.origins + 12, 0, 0, 60, "Z end");
    expect3(box.origins + 15, 0, 0, 20, "Z start");
    expect3(box.normals + 15, 0, 0, -1, "Z start normal");
    expect3(box.directions + 0, 1, 0, 0, "D_X = -N_X");
    expect3(box.directions + 3, 0, 1, 0, "D_Y");
    expect3(box.directions + 6, 0, 0, 1, "D_Z");
    EXPECT_EQ(box.thicknesses[0], 20);
    EXPECT_EQ(box.thicknesses[1], 30);
    EXPECT_EQ(box.thicknesses[2], 40);
}

TEST(Section_Planes, AThicknessBelowTheFloorBecomesTheMinimumSlabInModelUnits)
{
    struct Case {
        double thickness, unit_factor, expected;
    };
    const Case cases[] = {
        {0.005, 1.0, 0.2},
        {0.005, 25.4, 0.2 / 25.4},
        {0.0, 1.0, 0.2},
        {-3.0, 1.0, 0.2},
        {0.01, 1.0, 0.01},
        {12.5, 25.4, 12.5},
        {0.00999, 25.4, 0.2 / 25.4},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(floored_section_thickness(c.thickness, c.unit_factor), c.expected)
            << c.thickness << " at " << c.unit_factor;
}

TEST(Section_Planes, TheClipOriginMovesAlongTheNormalByTheDistanceInModelUnits)
{
    struct Case {
        const char* what;
        bool adjust;
        double distance_mm, unit_factor;
        double expected_z;
    };
    const double origin[3] = {1, 2, 3}, normal[3] = {0, 0, 1};
    const Case cases[] = {
        {"2 mm in a millimetre model", true, 2.0, 1.0, 5.0},
        {"25.4 mm in an inch model", true, 25.4, 25.4, 4.0},
        {"negative distance", true, -2.0, 1.0, 1.0},
        {"1e-6 is none", true, 1e-6, 1.0, 3.0},
        {"1e-5 is none", true, 1e-5, 1.0, 3.0},
        {"adjustment off", false, 2.0, 1.0, 3.0},
    };
    for (const Case& c : cases) {
        double out[3];
        adjusted_clip_origin(origin, normal, c.adjust, c.distance_mm, c.unit_factor, out);
        expect3(out, 1, 2, c.expected_z, c.what);
    }
}

TEST(Section_Planes, TheCapColourPacksItsComponentsTruncatedOnce)
{
    EXPECT_EQ(packed_cap_colour(1, 0, 0), 16711680);
    EXPECT_EQ(packed_cap_colour(0, 1, 0), 65280);
    EXPECT_EQ(packed_cap_colour(0, 0, 1), 255);
    EXPECT_EQ(packed_cap_colour(1, 1, 1), 16777215);
    // 0.5 x 255 = 127.5 per component: one truncation at the end keeps the halves
    // ((127.5 x 256 + 127.5) x 256 + 127.5 = 8388607.5), where truncating each would give 8355711.
    EXPECT_EQ(packed_cap_colour(0.5, 0.5, 0.5), 8388607);
}

TEST(Section_Planes, TheUnitFactorIsThePartsOrOneBeforeItIsKnown)
{
    const double saved = part_units_factor;
    part_units_factor = 0;
    EXPECT_EQ(section_unit_factor(), 1.0);
    part_units_factor = 25.4;
    EXPECT_EQ(section_unit_factor(), 25.4);
    part_units_factor = saved;
}

} // namespace
