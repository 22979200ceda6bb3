#include "geometry/face_prep/cell_split_codes.h"

#include <gtest/gtest.h>

#include "gco/store/curve_records.h"
#include "geometry/splines/uv_primitives.h"

namespace {

const Split_Lines kLines = make_split_lines(UvBox{0.0, 0.0, 2.0, 4.0}); // mids 1 and 2

GCO_Pcurve* line(double u0, double v0, double u1, double v1)
{
    GCO_Pcurve* pc = nullptr;
    create_uv_line_pcurve(u0, v0, u1, v1, &pc);
    return pc;
}

TEST(CellCodes, CornerCodesFollowTheCounterClockwiseWalk)
{
    struct Case {
        int u_line, v_line, cell, end;
        int rc, code;
        double param;
    } cases[] = {
        {0, 1, 1, 1, 0, 1, 0.0}, // start at (umin, vmin): arrives down the u = umin side
        {0, 1, 1, 2, 0, 2, 0.0}, // end there: leaves along v = vmin
        {2, 3, 1, 1, 0, 3, 2.0}, // (umid, vmid) in cell 1: arrives up u = umid
        {2, 3, 1, 2, 0, 4, 1.0},
        {2, 3, 4, 1, 0, 3, 2.0}, // in cell 4: arrives down u = umid, leaves along v = vmid
        {2, 3, 4, 2, 0, 4, 1.0},
        {4, 1, 2, 2, 0, 5, 0.0},  // (umax, vmin) in cell 2: leaves up u = umax
        {4, 1, 1, 1, -1, 0, 0.0}, // not a corner of cell 1
    };
    for (const Case& c : cases) {
        int code = 0;
        double param = -1;
        EXPECT_EQ(corner_boundary_code(kLines, c.u_line, c.v_line, c.cell, c.end, &code, &param),
                  c.rc)
            << c.u_line << " " << c.v_line << " cell " << c.cell << " end " << c.end;
        if (c.rc != 0) continue;
        EXPECT_EQ(code, c.code) << c.u_line << " " << c.v_line << " cell " << c.cell;
        EXPECT_EQ(param, c.param) << c.u_line << " " << c.v_line << " cell " << c.cell;
    }
    // Off every line, and on one line only.
    int code = 0;
    double param = 0;
    const double off[2] = {0.5, 0.5}, on_mid_u[2] = {1.0, 0.7};
    EXPECT_EQ(cell_boundary_code(kLines, 1, 1, off, 1, 1, &code, &param), -1);
    ASSERT_EQ(cell_boundary_code(kLines, 1, 1, on_mid_u, 1, 1, &code, &param), 0);
    EXPECT_EQ(code, 3);
    EXPECT_EQ(param, 0.7);
    // A direction that is not closed has no lines.
    EXPECT_EQ(cell_boundary_code(kLines, 0, 1, on_mid_u, 1, 1, &code, &param), -1);
}

TEST(CellCodes, HalfOfACurveAndRunsAlongTheSeam)
{
    struct Case {
        const char* name;
        double u0, v0, u1, v1;
        int half;
        double u_after;
    } cases[] = {
        {"low half", 0.2, 1, 0.8, 3, 1, 0.2},
        {"from the mid line up", 1.0, 1, 1.5, 3, 2, 1.0},
        {"along umin, v rising: the cell on its left is the high half", 0.0, 1, 0.0, 3, 2, 2.0},
        {"along umin, v falling", 0.0, 3, 0.0, 1, 1, 0.0},
        {"along umax, v falling: moved onto umin", 2.0, 3, 2.0, 1, 1, 0.0},
        {"along umid, v rising", 1.0, 1, 1.0, 3, 1, 1.0},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = line(c.u0, c.v0, c.u1, c.v1);
        int half = 0;
        edge_cell_half(pc, kLines, 1, &half);
        EXPECT_EQ(half, c.half) << c.name;
        EXPECT_NEAR(pc->points[0] + pc->origin.x, c.u_after, 1e-12) << c.name;
        free_pcurve(&pc);
    }
}

TEST(CellCodes, RightTurns)
{
    GCO_Pcurve* east = line(0, 0, 1, 0);
    GCO_Pcurve* down = line(1, 0, 1, -1);
    GCO_Pcurve* up = line(1, 0, 1, 1);
    EXPECT_EQ(is_right_turn(east, down), 1);
    EXPECT_EQ(is_right_turn(east, up), 0);
    free_pcurve(&east);
    free_pcurve(&down);
    free_pcurve(&up);
}

} // namespace
