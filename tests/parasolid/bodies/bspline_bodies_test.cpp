// Solids of B-spline faces made with Open CASCADE, read back into the neutral model and built
// again by the bridge: the body the bridge makes holds the volume of the one it was given and
// passes the checks, whether the repairs and the check run or not.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "tests/parasolid/bodies/body_fixture.h"
#include "tests/support/kernel/bspline_bodies.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/occt_check.h"

namespace {

constexpr int SLOTS = 2000;

struct Read_Block {
    GCO_Block block{};
    ~Read_Block() { free_gco_block(&block); }
};

// The first brep solid of the block's slots before `end`, or -1.
int first_brep(const GCO_Block& b, int end)
{
    for (int id = 0; id < end; ++id)
        if (b.gco_data[id].header != nullptr && b.gco_data[id].he_id >= 0 &&
            b.gco_data[id].header->entity_type == GCO_BREP)
            return id;
    return -1;
}

class Bspline_Bodies : public Body_Test {
protected:
    void SetUp() override
    {
        Body_Test::SetUp();
        reset_readback_settings();
    }
    void TearDown() override
    {
        reset_readback_settings();
        Body_Test::TearDown();
    }
};

TEST_F(Bspline_Bodies, ReadBackAndBuiltAgainTheyKeepTheirVolumeAndPassTheChecks)
{
    // Faces of the converted box and cylinder run against their surfaces: read back, their
    // B-surfaces must be turned with them, else the bridge builds those faces inside out and
    // only the repairs (when they run) can mend the body; without them the check refuses it.
    // The blends of the block meet its planes along B-spline edges; the loft's side is one
    // closed B-spline face split at its seam.
    for (bspline_bodies::Kind kind : bspline_bodies::all_kinds) {
        for (int checked : {0, 1}) {
            for (int repairs : {0, 1}) {
                SCOPED_TRACE(bspline_bodies::name(kind) + " check " + std::to_string(checked) +
                             " repairs " + std::to_string(repairs));
                nocheck = checked ? 0 : 1;
                repair_bodies = repairs;
                const bspline_bodies::Made m = bspline_bodies::make(kind);
                ASSERT_GT(m.body, 0);
                ASSERT_GT(m.bsplines, 0);
                Read_Block read;
                expand_gco_block(&read.block, SLOTS);
                int next = 0, merged = 0;
                std::string log = log_of(
                    [&] { EXPECT_EQ(read_ps_bodies(m.body, &read.block, &next, &merged), 0); });
                read.block.num_ents = next;
                const int brep = first_brep(read.block, next);
                ASSERT_GE(brep, 0) << log;
                int body = 0, result = -99;
                log = log_of([&] { result = brep_solid_to_ps_body(&read.block, brep, &body); });
                ASSERT_EQ(result, 0) << log;
                ASSERT_GT(body, 0);
                EXPECT_NEAR(volume_of(body), m.volume, 1e-6 * m.volume) << log;
                EXPECT_EQ(kernel_calls::fault_count(body), 0) << log;
                EXPECT_TRUE(occt_check::shape_valid(body)) << log;
            }
        }
    }
}

} // namespace
