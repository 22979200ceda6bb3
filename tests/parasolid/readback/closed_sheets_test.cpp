// Sheets whose faces lie on closed surfaces, read back alone: the side of a cylinder or cone, a
// sphere's and a torus's face, a toroidal band, bands with a notch across the seam or a hole, and
// a band of three faces. Each reads as one open solid with every face whole or split at its seam,
// the faces' (u,v) loops closed.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/pcurve_eval.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/occt_bodies.h"

namespace {

using occt_bodies::Shape_Kind;

class Closed_Sheets : public Readback_Test {
protected:
    void SetUp() override
    {
        Readback_Test::SetUp();
        ASSERT_EQ(expand_gco_block(&block, 2000), 0);
        slots = block.gco_data;
        reset_ps_attribute_types();
        units_factor = 1.0;
        set_readback_scale_factor();
    }
    void TearDown() override
    {
        reset_ps_attribute_types();
        Readback_Test::TearDown();
    }
    // The largest (u,v) gap between one edge use's end and the next one's start in any loop of
    // the open solid's faces.
    double largest_loop_gap(const GCO_Brep* b)
    {
        double gap = 0;
        for (int k = 0; k < b->nfaces[0]; ++k) {
            const auto* f = rec<GCO_Face>(b->faceid[k]);
            int at = 0;
            for (int d = 0; d < f->ndom; ++d) {
                for (int i = 0; i < f->nedges[d]; ++i) {
                    const int j = at + (i + 1) % f->nedges[d];
                    GCO_Pcurve *a = f->edgecurve[at + i], *c = f->edgecurve[j];
                    if (a == nullptr || c == nullptr) continue;
                    const double t[2] = {0, 1};
                    double pa[6], pc[6];
                    if (eval_pcurve_pts(a, 2, t, 1, pa) != 0 ||
                        eval_pcurve_pts(c, 2, t, 1, pc) != 0)
                        return 1e300;
                    gap = std::max(gap, std::hypot(pa[3] - pc[0], pa[4] - pc[1]));
                }
                at += f->nedges[d];
            }
        }
        return gap;
    }
};

TEST_F(Closed_Sheets, ASheetOnAClosedSurfaceReadsAsOneOpenSolidWithEveryFace)
{
    const Shape_Kind kinds[] = {Shape_Kind::cylinder_side,       Shape_Kind::cone_side,
                                Shape_Kind::sphere_side,         Shape_Kind::torus_side,
                                Shape_Kind::torus_band,          Shape_Kind::notched_band,
                                Shape_Kind::holed_band,          Shape_Kind::segmented_band,
                                Shape_Kind::seam_crossing_patch, Shape_Kind::seam_crossing_torus};
    for (Shape_Kind kind : kinds) {
        SCOPED_TRACE(occt_bodies::name(kind));
        const occt_bodies::Made made = occt_bodies::make(kind);
        ASSERT_NE(made.body, 0);
        ASSERT_TRUE(made.sheet);
        const int first = next;
        int merged = 0, status = -99;
        run_status = {0, 0};
        const std::string log =
            log_of([&] { status = read_ps_bodies(made.body, &block, &next, &merged); });
        slots = block.gco_data;
        EXPECT_EQ(status, 0) << log;
        EXPECT_EQ(run_status.read_status, 0) << log;
        EXPECT_FALSE(has(log, "Error")) << log;
        int solids = 0, faces = 0;
        for (int id = first; id < next; ++id) {
            if (slots[id].he_id < 0 || type_of(id) == 0) continue;
            ASSERT_NE(type_of(id), GCO_BREP) << "a sheet is no closed solid";
            if (type_of(id) != GCO_OPEN_SOLID) continue;
            ++solids;
            const auto* b = rec<GCO_Brep>(id);
            ASSERT_EQ(b->nshells, 1);
            faces += b->nfaces[0];
            for (int k = 0; k < b->nfaces[0]; ++k) EXPECT_GE(slots[b->faceid[k]].he_id, 0);
            EXPECT_LT(largest_loop_gap(b), 1e-6) << "a loop's (u,v) curves meet end to end";
        }
        EXPECT_EQ(solids, 1) << log;
        EXPECT_GE(faces, made.faces) << log;
        EXPECT_LE(faces, 4 * made.faces) << "whole, or split at its one or two seams\n" << log;
    }
}

} // namespace
