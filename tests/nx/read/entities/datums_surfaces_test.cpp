// B-surfaces and planes read into a slot's record: the psurface and plane in output units (B-surface
// poles scaled like every other length, weights not), the type answers, NX failures, and
// uf5464's counts refused before they size a buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/entities/datums_fixture.h"

namespace {

using namespace datums_test;

// A 3 x 2 net of orders 2 x 2 about (10, 20, 30); the last pole weighs 2.
constexpr double kOffset[3] = {10, 20, 30};
// Poles are listed u first: indices 0 to 2 are the first row along u, 3 to 5 the second. The
// offset is left out because the record is expected to hold poles relative to its origin, so these
// numbers times the unit factor are what the rows must contain.
constexpr double kPositions[6][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                     {0, 1, 0}, {1, 1, 0}, {2, 1, 1}};
// One weight other than 1 is enough to make the surface rational. It also lets the test tell a
// stored position from one still multiplied by its weight.
constexpr double kWeights[6] = {1, 1, 1, 1, 1, 2};

// The tests build an NX object, read it into slot 0 and check the record there. The type the
// reader answered is kept in zid_, because nothing else on a slot without a header tells how to
// free its record.
class NxReadSurfaces : public Datums_Test {
protected:
    // The readers leave the header to their caller: the record is freed by its type here.
    void TearDown() override
    {
        // This has to run before the base TearDown, which frees the block itself. An untouched
        // slot, or a type without a free routine, is passed over.
        if (slots_[0].header == nullptr && slots_[0].entity != nullptr)
            if (Gco_Free_Routine f = gco_free_routine(zid_); f != nullptr) f(&slots_[0].entity);
        Datums_Test::TearDown();
    }

    tag_t bsurface()
    {
        // A clamped direction needs poles plus order knots: 3 + 2 = 5 along u and 2 + 2 = 4 along
        // v.
        const double ku[5] = {0, 0, 0.5, 1, 1}, kv[4] = {0, 0, 1, 1};
        double poles[24];
        for (int p = 0; p < 6; ++p) {
            // Poles go in as homogeneous coordinates, each position already multiplied by its
            // weight. The last pole, (2, 1, 1) plus the offset, is (12, 21, 31) and goes in as
            // (24, 42, 62) with weight 2.
            for (int c = 0; c < 3; ++c)
                poles[4 * p + c] = (kPositions[p][c] + kOffset[c]) * kWeights[p];
            poles[4 * p + 3] = kWeights[p];
        }
        tag_t tag = NULL_TAG;
        int knot_fix = 0, pole_fix = 0;
        EXPECT_EQ(UF_MODL_create_bsurf(3, 2, 2, 2, ku, kv, poles, &tag, &knot_fix, &pole_fix), 0);
        return tag;
    }
    // The plane through (1, 2, 3) whose normal is (0, 0, 1).
    tag_t plane()
    {
        // The order of the points fixes the sign of the normal: (p2 - p1) x (p3 - p1) = (1, 0, 0)
        // x (0, 1, 0) = (0, 0, 1). Swapping p2 and p3 would turn the normal round and break the
        // expected c and d.
        const double p1[3] = {1, 2, 3}, p2[3] = {2, 2, 3}, p3[3] = {1, 3, 3};
        tag_t tag = NULL_TAG;
        uf5374(p1, p2, p3, &tag);
        // The call's result is not used, so the tag is the sign that a plane was made.
        EXPECT_NE(tag, NULL_TAG);
        return tag;
    }

    // The starting values are none that the tests expect back, so an output the reader failed to
    // write shows up as a mismatch.
    struct Answer {
        int result = 99, zid = -9, nx_type = -9;
        char word[16] = "unset";
    };
    Answer read_surface(tag_t tag)
    {
        Answer a;
        a.result = read_surface_ug(tag, &slots_[0], &a.zid, a.word, &a.nx_type);
        // Kept even when the read fails, so TearDown has the type for whatever was left on the
        // slot.
        zid_ = a.zid;
        return a;
    }

    int zid_ = 0;
};

class NxReadSurfacesUnits : public NxReadSurfaces,
                            public ::testing::WithParamInterface<Units_Case> {};

TEST_P(NxReadSurfacesUnits, BsurfacePolesTakeTheLengthFactorAndWeightsDoNot)
{
    const Units_Case& u = GetParam();
    const tag_t tag = bsurface();
    // The factors are set once the surface exists, so they act on the reading alone.
    set_units(u);
    const Answer a = read_surface(tag);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.zid, GCO_PSURFACE);
    EXPECT_STREQ(a.word, "bsurface");
    EXPECT_EQ(a.nx_type, UF_bsurf_type);
    const auto* s = static_cast<const GCO_Psurface*>(slots_[0].entity);
    ASSERT_NE(s, nullptr);
    // Degree is order minus one, so order 2 gives 1.
    EXPECT_EQ(s->degree_u, 1);
    EXPECT_EQ(s->degree_v, 1);
    EXPECT_EQ(s->ncols, 3);
    EXPECT_EQ(s->nrows, 2);
    EXPECT_EQ(s->rational, 1);
    EXPECT_EQ(s->uclosed, 0);
    EXPECT_EQ(s->vclosed, 0);
    // The first pole serves as the origin. With inch_into_mm its x is 10 * 25.4 = 254, and the
    // last pole is then stored as (50.8, 25.4, 25.4) with weight 2.
    EXPECT_NEAR(s->origin.x, kOffset[0] * u.factor, 1e-12);
    EXPECT_NEAR(s->origin.y, kOffset[1] * u.factor, 1e-12);
    EXPECT_NEAR(s->origin.z, kOffset[2] * u.factor, 1e-12);
    for (int p = 0; p < 6; ++p) {
        // Each row holds ncols poles of four doubles. Pole 5 is in row 5 / 3 = 1 at column 5 % 3 =
        // 2, so its values start at index 8. Its position is expected with the weight divided out:
        // 24 / 2 - 10 = 2 before scaling.
        const double* pole = s->rows[p / 3] + 4 * (p % 3);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(pole[c], kPositions[p][c] * u.factor, 1e-12) << "pole " << p << " " << c;
        EXPECT_DOUBLE_EQ(pole[3], kWeights[p]) << "pole " << p;
    }
    // The slot's record only: the driver completes the slot.
    EXPECT_EQ(slots_[0].header, nullptr);
    EXPECT_EQ(slots_[0].he_id, -1);
}

TEST_P(NxReadSurfacesUnits, PlaneOriginTakesTheLengthFactorAndItsNormalDoesNot)
{
    const Units_Case& u = GetParam();
    const tag_t tag = plane();
    set_units(u);
    const Answer a = read_surface(tag);
    ASSERT_EQ(a.result, 0);
    EXPECT_EQ(a.zid, GCO_PLANE);
    EXPECT_STREQ(a.word, "plane");
    EXPECT_EQ(a.nx_type, UF_plane_type);
    const auto* p = static_cast<const GCO_Plane*>(slots_[0].entity);
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->a, 0);
    EXPECT_DOUBLE_EQ(p->b, 0);
    EXPECT_DOUBLE_EQ(p->c, 1);
    EXPECT_NEAR(p->org.x, 1 * u.factor, 1e-12);
    EXPECT_NEAR(p->org.y, 2 * u.factor, 1e-12);
    EXPECT_NEAR(p->org.z, 3 * u.factor, 1e-12);
    // d is minus the dot product of normal and origin, so it is a length and scales with the
    // origin: -3 in millimetres, -76.2 for inch_into_mm.
    EXPECT_NEAR(p->d, -3 * u.factor, 1e-12);
    EXPECT_EQ(slots_[0].header, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Units, NxReadSurfacesUnits, ::testing::ValuesIn(kUnitsCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NxReadSurfaces, AnotherTypeIsRefusedWithItsNumber)
{
    const tag_t tag = point(1, 2, 3);
    Answer a;
    const std::string log = messages([&] { a = read_surface(tag); });
    EXPECT_EQ(a.result, -1);
    EXPECT_EQ(a.nx_type, UF_point_type);
    // The word is emptied rather than left at "unset", so a caller never sees a stale type name
    // after a refusal.
    EXPECT_STREQ(a.word, "");
    EXPECT_TRUE(has(log, "Error - unsupported surface type 2\n")) << log;
    EXPECT_EQ(slots_[0].entity, nullptr);
}

// A failing NX call leaves the slot empty, reported under its name.
struct Surface_Fault {
    const char* name;
    // Has to begin with the six-character name of the call, since the test cuts the name it
    // expects in the log from here.
    const char* fault;
    bool plane;
};
const Surface_Fault kSurfaceFaults[] = {
    {"counts", "uf5464=ifail:947004@1", false},
    {"knots_and_poles", "uf5441=ifail:947004@1", false},
    {"plane_data", "uf5375=ifail:947004@1", true},
};

class NxReadSurfacesFaults : public NxReadSurfaces,
                             public ::testing::WithParamInterface<Surface_Fault> {};

TEST_P(NxReadSurfacesFaults, AFailingCallGivesMinusOneAndNoRecord)
{
    const Surface_Fault& f = GetParam();
    const tag_t tag = f.plane ? plane() : bsurface();
    // Set after the object is made, so that only the calls of the read can meet it.
    ASSERT_EQ(nx_inject_faults(f.fault), 0);
    Answer a;
    const std::string log = messages([&] { a = read_surface(tag); });
    EXPECT_EQ(a.result, -1);
    EXPECT_EQ(slots_[0].entity, nullptr);
    const std::string call = std::string(f.fault).substr(0, 6);
    EXPECT_TRUE(has(log, "ERROR : " + call + " - ")) << log;
}

INSTANTIATE_TEST_SUITE_P(Calls, NxReadSurfacesFaults, ::testing::ValuesIn(kSurfaceFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// uf5464 answering a damaged number of u poles: refused before any buffer is sized or filled.
TEST_F(NxReadSurfaces, DamagedPoleCountsAreRefusedBeforeTheKnotsAndPolesAreAsked)
{
    const tag_t tag = bsurface();
    // 0 and -3 are no counts at all, and 1 is positive but below the surface's order of 2. The
    // last value is the largest 32-bit int, where even adding the order for a knot count would
    // overflow.
    for (const char* fault : {"uf5464=answer:0@1", "uf5464=answer:-3@1", "uf5464=answer:1@1",
                              "uf5464=answer:10001@1", "uf5464=answer:2147483647@1"}) {
        // Clears the fault of the pass before, so each pass runs with its own alone.
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(fault), 0) << fault;
        int result = 99;
        std::string journal;
        const std::string log = messages(
            [&] { journal = journal_of([&] { result = read_bsurface_ug(tag, &slots_[0]); }); });
        EXPECT_EQ(result, -1) << fault;
        EXPECT_EQ(slots_[0].entity, nullptr) << fault;
        // uf5441 is the call that fills the knots and poles. Its absence from the journal shows
        // that the refusal came before it.
        EXPECT_FALSE(has(journal, "uf5441")) << fault << "\n" << journal;
        EXPECT_TRUE(has(log, "Error - B-surface (tag ")) << fault << "\n" << log;
    }
}

// The counts' rule: each direction at least one pole and order 1..poles, bounded per direction
// and in all.
struct Counts_Case {
    int pu, pv, ou, ov;
    int expected;
};
// Needs no fixture: the check works on four plain numbers and touches neither a session nor a
// block.
TEST(NxReadSurfaceCounts, CountsAreCheckedForSignOrderAndBounds)
{
    const int max = NX_READ_BSURF_POLES_MAX;
    // Most rows break one rule at a time. {max + 1, 2} stays far below the total and fails on its
    // direction alone, while {max, 101} keeps each direction in bounds and fails on the total.
    // {max, 100} meets both limits exactly and passes.
    const Counts_Case cases[] = {
        {1, 1, 1, 1, 0},      {3, 2, 2, 2, 0},      {0, 2, 1, 2, -1},       {2, 0, 2, 1, -1},
        {-1, 2, 1, 2, -1},    {2, 2, 0, 2, -1},     {2, 2, 2, -1, -1},      {2, 2, 3, 2, -1},
        {2, 2, 2, 3, -1},     {max, 100, 4, 4, 0},  {max + 1, 2, 2, 2, -1}, {2, max + 1, 2, 2, -1},
        {max, 101, 4, 4, -1}, {max, max, 2, 2, -1},
    };
    // Ties the 100 and 101 in the cases to the two limits: if one limit changes alone, the build
    // stops instead of the cases quietly missing the edge. The product is taken in long long so
    // that it cannot overflow an int.
    static_assert(static_cast<long long>(NX_READ_BSURF_POLES_MAX) * 100 ==
                  NX_READ_BSURF_TOTAL_POLES_MAX);
    for (const Counts_Case& c : cases)
        EXPECT_EQ(check_bsurface_counts_ug(c.pu, c.pv, c.ou, c.ov), c.expected)
            << c.pu << " x " << c.pv << " orders " << c.ou << ", " << c.ov;
}

} // namespace
