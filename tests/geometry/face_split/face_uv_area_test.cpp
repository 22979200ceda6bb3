/*
 * Builds one-face breps from fixtures and checks the signed (u, v) area of their loops, first by
 * face id through the model block, then by domain on the face record. Both measures are twice the
 * enclosed area, and their sign carries the loop's direction, so size and sign are checked
 * separately.
 */
#include "geometry/face_split/face_loop_checks.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using namespace brep_fixtures;

TEST(FaceUvArea, MinusTwiceTheAreaForACounterClockwiseLoop)
{
    struct Case {
        const char* name;
        Face_Spec spec;
        // Taken in parameters, not in space: the strip spans 4 by 1.5 - 0.5 = 1, giving 4 whatever
        // the radius 2.
        double area; // the face's (u,v) area
    } cases[] = {
        {"plane 2 x 3", plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 2, 3}), 6.0},
        {"cylinder strip", cylinder_face(2.0, {0, 0, 0}, {0, 0.5, 4, 1.5}), 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({c.spec}, &m), 0);
        const int face = m.face_ids[0];
        double area = 0.0;
        ASSERT_EQ(compute_face_uv_area(&m.block, face, &area), 0);
        // The fixture's loops run counter-clockwise about the face's normal: with dirn 1 the
        // measure is negative.
        EXPECT_NEAR(std::fabs(area), 2 * c.area, 1e-9);
        // Kept because the next call overwrites area; the size check above accepts either sign.
        const double first = area;
        EXPECT_LT(first, 0.0);
        reverse_face_sense(m.rec<GCO_Face>(face));
        ASSERT_EQ(compute_face_uv_area(&m.block, face, &area), 0);
        EXPECT_NEAR(area, -first, 1e-9);
    }
}

TEST(FaceUvArea, LoopAreaOfOneDomainAndAMissingOne)
{
    Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1, 1})}, &m),
              0);
    GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    double a1 = 0.0, a2 = 0.0;
    ASSERT_EQ(loop_uv_area(f, 0, 1, 1, &a1), 0);
    // On the unit square only the side v = 1 adds to mode 1: |du| (v0 + v1) = 1 * 2.
    ASSERT_EQ(loop_uv_area(f, 0, 1, 2, &a2), 0);
    // Mode 1 sums (du)(v0 + v1), mode 2 (u0 + u1)(dv): opposite signs for one loop.
    EXPECT_NEAR(std::fabs(a1), 2.0, 1e-12);
    EXPECT_NEAR(a1, -a2, 1e-12);
    // The face has one loop, domain 0, so index 3 must be refused.
    EXPECT_EQ(loop_uv_area(f, 3, 1, 1, &a1), -1);
}

} // namespace
