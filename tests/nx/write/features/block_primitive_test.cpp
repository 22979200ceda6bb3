// The parallelepiped: an NX block on a coordinate system of its edges (left-handed edges built
// from the opposite face), a kernel body when its edges lean, and the WCS put back on every path.
#include <cmath>
#include <string>

#include "nx/write/features/primitives.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

using creators_test::Creators_Test;
using creators_test::has;
using creators_test::Mass;

// The literals below rest on these lengths: 6000 is 10 x 20 x 30, and the centroids use half of
// each. A change here has to be carried into them and into the journal texts.
constexpr double kLengths[3] = {10, 20, 30};

class Block_Primitive : public Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        // Read before a test makes a block, so wcs_ is the coordinate system that has to be in
        // force again afterwards.
        wcs_ = wcs();
    }

    // The volume tolerance is relative (0.006 for 6000), the centroid's an absolute 1e-6 on each
    // axis. The centroid is what tells a block on the wrong side of its origin from a right one,
    // since both have the same volume.
    void expect_mass(tag_t body, double volume, const Vec3& centroid)
    {
        const Mass m = mass_of(body);
        EXPECT_NEAR(m.volume, volume, 1e-6 * volume);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(m.centroid[k], centroid[k], 1e-6) << k;
    }

    tag_t wcs_ = NULL_TAG;
};

TEST_F(Block_Primitive, SquareEdgesGiveABlockOnTheirFrame)
{
    struct Case {
        const char* what;
        Vec3 origin, x, y, z;
        Vec3 centroid; // origin + (10 x + 20 y + 30 z) / 2
    };
    // Following the lean would move the centroid's x by 15 sin(t), about 1.5e-4 and far over the
    // 1e-6 allowed. The expected 5 therefore holds only for a block squared to the frame.
    const double t = 1e-5; // a third edge off the frame's z by less than the angle test allows
    const Case cases[] = {
        {"left-handed", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, {5, 10, -15}},
        {"turned", {1, 1, 1}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {-9, 6, 16}},
        {"left-handed turned", {1, 1, 1}, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {11, 6, -14}},
        {"z nearly square",
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0},
         {std::sin(t), 0, std::cos(t)},
         {5, 10, 15}},
    };
    // Each block goes 100 further along x, which keeps the bodies apart. The expected centroid
    // moves by the same amount.
    double shift = 0;
    for (const Case& c : cases) {
        const Vec3 origin{c.origin.x + shift, c.origin.y, c.origin.z};
        const int id = add_ppipd(origin, c.x, c.y, c.z, kLengths);
        tag_t f = NULL_TAG;
        // Starts at a value that is neither answer, so the 0 checked below must have been written
        // by the call.
        int parasolid = -1;
        ASSERT_EQ(create_block_feature_ug(slot(id), &f, &parasolid), 0) << c.what;
        EXPECT_EQ(parasolid, 0) << c.what;
        EXPECT_EQ(type_of(f), UF_feature_type) << c.what;
        expect_mass(f, 6000, {c.centroid.x + shift, c.centroid.y, c.centroid.z});
        EXPECT_EQ(wcs(), wcs_) << c.what;
        shift += 100;
    }
}

TEST_F(Block_Primitive, TheLeftHandedCornerIsOnTheOppositeFace)
{
    // x cross y is +z while the third edge runs along -z. The corner moves to the far end of that
    // edge, 0 + 30 x (-1) = -30, and the block is built upwards from there with its lengths
    // unchanged.
    const int id = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1}, kLengths);
    nx_journal_clear();
    tag_t f = NULL_TAG;
    int parasolid = -1;
    ASSERT_EQ(create_block_feature_ug(slot(id), &f, &parasolid), 0);
    const std::string journal = nx_journal_text();
    const size_t call = journal.find("UF_MODL_create_block1");
    ASSERT_NE(call, std::string::npos) << journal;
    // Cuts out the one journal line of the call, so the corner and lengths cannot be matched in
    // another entry.
    const std::string line = journal.substr(call, journal.find('\n', call) - call);
    EXPECT_TRUE(has(line, "corner=[0, 0, -30]")) << line;
    EXPECT_TRUE(has(line, "x=\"10\", y=\"20\", z=\"30\"")) << line;
}

TEST_F(Block_Primitive, LeaningEdgesGiveAKernelBody)
{
    // The y edge is 0.1 degree off square, about 1.7e-3 radians against the 1e-5 accepted as
    // square above. The volume drops by only about 0.009, just over the tolerance, but the
    // centroid's x becomes 5.01745.
    const double a = 89.9 * M_PI / 180;
    const int id =
        add_ppipd({0, 0, 0}, {1, 0, 0}, {std::cos(a), std::sin(a), 0}, {0, 0, 1}, kLengths);
    const int features = count_of(UF_feature_type);
    tag_t body = NULL_TAG;
    int parasolid = -1;
    ASSERT_EQ(create_block_feature_ug(slot(id), &body, &parasolid), 0);
    EXPECT_EQ(parasolid, 1);
    ASSERT_NE(body, NULL_TAG);
    EXPECT_EQ(count_of(UF_feature_type), features) << "no NX block";
    tag_t nx_body = NULL_TAG;
    // The returned body is a Parasolid tag, so it needs an NX object before its mass can be asked
    // for.
    ASSERT_EQ(UF_PS_create_obj_from_ps_tag(body, &nx_body), 0);
    // Base 10 x 20 sin(a), height 30.
    const Vec3 centre{5 + 10 * std::cos(a), 10 * std::sin(a), 15};
    expect_mass(nx_body, 6000 * std::sin(a), centre);
    EXPECT_EQ(wcs(), wcs_);
}

TEST_F(Block_Primitive, AKernelBodyThatCannotBeMadeIsAFailure)
{
    // A zero edge leans (no angle to it) and makes no faces.
    const int flat = add_ppipd({0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 1}, kLengths);
    // A non-null start shows that a failure clears the caller's tag.
    tag_t body = 99;
    int parasolid = -1;
    EXPECT_EQ(create_block_feature_ug(slot(flat), &body, &parasolid), -1);
    EXPECT_EQ(body, NULL_TAG);
    EXPECT_EQ(parasolid, 0);
    const double a = 89.9 * M_PI / 180;
    const int id =
        add_ppipd({0, 0, 0}, {1, 0, 0}, {std::cos(a), std::sin(a), 0}, {0, 0, 1}, kLengths);
    // Here the edges are sound and the kernel call itself fails, so its own code comes back
    // instead of -1.
    ASSERT_EQ(nx_inject_faults("UF_PS_create_partition=ifail:947004@1"), 0);
    EXPECT_EQ(create_block_feature_ug(slot(id), &body, &parasolid), 947004);
    EXPECT_EQ(body, NULL_TAG);
    EXPECT_EQ(parasolid, 0);
}

TEST_F(Block_Primitive, AFailedStepReturnsItsStatusWithTheWcsPutBack)
{
    struct Case {
        const char* fault;
        const char* context;
    };
    // UF_CSYS_set_wcs appears twice: @1 is the change to the block's system, @2 the change back.
    const Case cases[] = {
        {"UF_MTX3_initialize=ifail:947004@1", "Failure to create matrix for block"},
        {"UF_CSYS_create_matrix=ifail:947004@1", "Failure to create matrix object for block"},
        {"UF_CSYS_create_csys=ifail:947004@1", "Failure to create CSYS for block"},
        {"UF_CSYS_ask_wcs=ifail:947004@1", "Failure to get current CSYS for block"},
        {"UF_CSYS_set_wcs=ifail:947004@1", "Failure to change to CSYS for block"},
        {"UF_MODL_create_block1=ifail:947004@1", "Failure to create block"},
        {"UF_CSYS_set_wcs=ifail:947004@2", "Failure to change to current CSYS for block"},
    };
    for (const Case& c : cases) {
        const int id = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kLengths);
        // The second fault fixes the text NX gives for the failure, so the whole message line can
        // be compared.
        ASSERT_EQ(
            nx_inject_faults((std::string(c.fault) + ";UF_get_fail_message=text:bad@1").c_str()),
            0);
        tag_t f = 99;
        int parasolid = -1;
        const std::string out = messages([&] {
            EXPECT_EQ(create_block_feature_ug(slot(id), &f, &parasolid), 947004) << c.fault;
        });
        // Cleared before the test's own NX calls, so a fault still pending cannot reach wcs() or
        // the restore below.
        nx_clear_faults();
        EXPECT_TRUE(has(out, std::string("ERROR : ") + c.context + " - bad\n")) << out;
        // This holds in the last row too, where the block was already made when the restore
        // failed.
        EXPECT_EQ(f, NULL_TAG) << c.fault;
        EXPECT_EQ(parasolid, 0) << c.fault;
        // Only a WCS NX will not set back stays on the block's coordinate system.
        const bool restore_refused = has(c.fault, "set_wcs=ifail:947004@2");
        // Compares two truth values, so the last row must leave the WCS changed and the others
        // must not.
        EXPECT_EQ(wcs() == wcs_, !restore_refused) << c.fault;
        ASSERT_EQ(UF_CSYS_set_wcs(wcs_), 0);
    }
}

TEST_F(Block_Primitive, ANamedLengthIsMadeWithTheBlock)
{
    // Only the x length has an expression, and its value equals kLengths[0], so volume and
    // centroid stay those of the plain block.
    const char* exps[3] = {"width=10", nullptr, nullptr};
    const int id = add_ppipd({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, kLengths, exps);
    tag_t f = NULL_TAG;
    int parasolid = -1;
    ASSERT_EQ(create_block_feature_ug(slot(id), &f, &parasolid), 0);
    bool named = false;
    for (const std::string& s : expressions_of(f)) named = named || s == "width=10";
    EXPECT_TRUE(named);
    expect_mass(f, 6000, {5, 10, 15});
}

TEST_F(Block_Primitive, ASlotWithoutABlockIsRefused)
{
    // The slot is filled, but with a sphere, so the refusal comes from the missing block record.
    const int sphere = add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 10);
    tag_t f = 99;
    int parasolid = -1;
    const std::string out =
        messages([&] { EXPECT_EQ(create_block_feature_ug(slot(sphere), &f, &parasolid), -1); });
    EXPECT_TRUE(has(out, "ERROR : in block definition - no primitive record\n")) << out;
    EXPECT_EQ(f, NULL_TAG);
    EXPECT_EQ(parasolid, 0);
}

} // namespace
