/*
 * Checks the pieces used to cut a face on a doubly periodic surface into four cells: the tables
 * that step along free edges, the walk round a cell's corners, the curves on split lines, and the
 * slots, surface copies and edges created for the cells. The table tests share one set of split
 * lines and compare each answer with geometry worked out independently or with a second function.
 * The later tests build small entity blocks, where the search position and slot count are handed
 * from call to call because each new entity moves them on.
 */
#include "geometry/face_prep/split_face_entities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/progress_capture.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

const Split_Lines kLines = make_split_lines(UvBox{0.0, 0.0, 4.0, 2.0}); // mids 2 and 1

// The cell left of a side: a point just left of its middle, wrapped into the period.
int cell_left_of(int line, double p0, double p1)
{
    const double c = split_line_value(kLines, line), mid = 0.5 * (p0 + p1), eps = 1e-3;
    double u, v;
    if (line % 2 == 1) { // constant u, walking in v: left of +v is -u
        u = c + (p1 > p0 ? -eps : eps);
        v = mid;
    } else { // constant v, walking in u: left of +u is +v
        u = mid;
        v = c + (p1 > p0 ? eps : -eps);
    }
    // A point left of an outer line falls outside the box and belongs to the cell at the opposite
    // side. The 4.0 and 2.0 are the periods of kLines, so they must change together with it.
    u = u < kLines.umin ? u + 4.0 : (u >= kLines.umax ? u - 4.0 : u);
    v = v < kLines.vmin ? v + 2.0 : (v >= kLines.vmax ? v - 2.0 : v);
    return 1 + (u >= kLines.umid ? 1 : 0) + (v >= kLines.vmid ? 2 : 0);
}

TEST(FreeEdgeTables, EveryCornerStepMatchesTheSidesAroundItsCell)
{
    int rows = 0;
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 4; ++b)
            for (int s : {1, -1}) {
                int next, next_sense, cell, next_line;
                Log_Capture log;
                // Combinations that name no side must fail with exactly one message. The capture
                // is made anew in each pass, so text from earlier failures can't add up.
                if (free_edge_corner_step(a, b, s, &next, &next_sense, &cell, &next_line) != 0) {
                    EXPECT_EQ(log.text(), "Error in corner trace for free edge\n");
                    continue;
                }
                ++rows;
                SCOPED_TRACE(std::to_string(a) + "->" + std::to_string(b) + " s " +
                             std::to_string(s));
                int line, next_side_line;
                double p0, p1, q0, q1;
                ASSERT_EQ(free_edge_side_by_corners(kLines, a, b, s, &line, &p0, &p1), 0);
                ASSERT_EQ(free_edge_side_by_corners(kLines, b, next, next_sense, &next_side_line,
                                                    &q0, &q1),
                          0);
                // The step names the next side's line, the cell left of both sides, and the
                // next side starts where this one ends.
                EXPECT_EQ(next_side_line, next_line);
                EXPECT_EQ(cell_left_of(line, p0, p1), cell);
                EXPECT_EQ(cell_left_of(next_line, q0, q1), cell);
            }
    // Of the 16 ordered corner pairs, 4 repeat a corner and 4 are diagonals. The other 8, each in
    // two senses, give 16, which is also four cells with four sides each.
    EXPECT_EQ(rows, 16);
}

TEST(FreeEdgeTables, SideFromVerticesAndItsFailures)
{
    // These are vertex ids, and a vertex's place in the array is its corner number: 41 to 43 is
    // corner 1 to corner 3. With sense -1 that side runs down u = umid from vmax to vmid.
    const int32_t corners[4] = {40, 41, 42, 43};
    double p0, p1;
    int line;
    ASSERT_EQ(free_edge_side(corners, 41, 43, -1, kLines, &p0, &p1, &line), 0);
    EXPECT_EQ(line, 3);
    EXPECT_EQ(p0, kLines.vmax);
    EXPECT_EQ(p1, kLines.vmid);
    Log_Capture log;
    // The same vertex twice and a vertex that is not among the corners give the definition
    // message. Two known corners with no side between them give the location message.
    EXPECT_EQ(free_edge_side(corners, 41, 41, 1, kLines, &p0, &p1, &line), -1);
    EXPECT_EQ(free_edge_side(corners, 41, 99, 1, kLines, &p0, &p1, &line), -1);
    EXPECT_EQ(free_edge_side(corners, 40, 43, 1, kLines, &p0, &p1, &line), -1); // a diagonal
    EXPECT_EQ(log.text(), "Error in definition of free edge\nError in definition of free edge\n"
                          "Error in edge location for free edge\n");
}

TEST(CellCorners, WalkRoundEachCellCounterClockwise)
{
    for (int cell = 1; cell <= 4; ++cell) {
        SCOPED_TRACE(cell);
        const int first = cell <= 2 ? 2 : 4;
        int line = first, slots_seen = 0;
        for (int k = 0; k < 4; ++k) {
            int next, slot;
            double p_this, p_next;
            ASSERT_EQ(next_cell_corner(kLines, line, cell, &next, &p_this, &slot, &p_next), 0);
            slots_seen |= 1 << slot;
            // The corner's parameter on each side is the other side's line value.
            EXPECT_EQ(p_this, split_line_value(kLines, next));
            EXPECT_EQ(p_next, split_line_value(kLines, line));
            line = next;
        }
        EXPECT_EQ(line, first);
        EXPECT_EQ(slots_seen, 0xF); // a cell touches all four corner slots
    }
    int next, slot;
    double a, b;
    EXPECT_EQ(next_cell_corner(kLines, 5, 1, &next, &a, &slot, &b),
              -1); // u = umax bounds cells 2, 4
}

TEST(BoundaryLineCurve, RunsAlongItsLine)
{
    GCO_Pcurve* pc = nullptr;
    boundary_line_uv_curve(0.5, 1.5, 3, kLines, &pc);
    ASSERT_NE(pc, nullptr);
    double s, e, P[6];
    pcurve_param_range(pc, &s, &e);
    const double t[2] = {s, e};
    ASSERT_EQ(eval_pcurve_pts(pc, 2, t, 0, P), 0);
    EXPECT_NEAR(P[0], 2.0, 1e-12);
    EXPECT_NEAR(P[1], 0.5, 1e-12);
    EXPECT_NEAR(P[3], 2.0, 1e-12);
    EXPECT_NEAR(P[4], 1.5, 1e-12);
    free_pcurve(&pc);
}

TEST(FreeGcoSlot, ReusesAnEmptySlotThenAppendsGrowingTheBlock)
{
    GCO_Block b{};
    ASSERT_EQ(expand_gco_block(&b, 4), 0);
    // The capacity is read back rather than taken to be 4, and every slot is filled, so the one
    // emptied below is the only one to find.
    const int cap = b.max_ents;
    for (int id = 0; id < cap; ++id)
        b.gco_data[id].header = create_entity_header(601, GCO_POINT, 0, 'm', 'y', 'y', 'g');
    b.num_ents = cap;
    // Losing its header is what makes a slot empty, even while it still holds an attribute list.
    free_entity_header(&b.gco_data[2].header);
    b.gco_data[2].attributes = create_attributes(0, 0); // the emptied slot's list goes too
    int count = cap, found = -1;
    // Only lists that are there are freed: no store error for the missing relations.
    std::string out = quillon_test::stdout_of([&] { found = find_free_gco_slot(&b, 0, &count); });
    EXPECT_EQ(found, 2);
    EXPECT_EQ(b.gco_data[2].attributes, nullptr);
    EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
    EXPECT_EQ(count, cap);
    // With slot 2 taken again no slot is free, so the next search has to append and enlarge the
    // block.
    b.gco_data[2].header = create_entity_header(601, GCO_POINT, 0, 'm', 'y', 'y', 'g');
    out = quillon_test::stdout_of([&] { found = find_free_gco_slot(&b, 0, &count); });
    EXPECT_EQ(found, cap); // full: appended past the old capacity
    EXPECT_FALSE(quillon_test::has_free_error(out)) << out;
    EXPECT_EQ(count, cap + 1);
    EXPECT_GT(b.max_ents, cap);
    free_gco_block(&b);
}

TEST(CellSurfaces, CopyAndBoundaryEdgeOnACylinder)
{
    surface_test::Block blk(8);
    blk.put(1, GCO_CYLINDER, surface_test::cylinder(2.0));
    blk.b.gco_data[1].he_id = 77;
    blk.put(2, GCO_VERTEX, nullptr);
    blk.put(3, GCO_VERTEX, nullptr);
    UvBox box{};
    surface_uv_box(blk.slots(), 1, &box);
    const Split_Lines lines = make_split_lines(box);
    // Search and count start at 8, so the copy lands in slot 8 although this test put nothing in
    // slots 4 to 7.
    int search = 8, count = 8, copy = -1;
    // Starting from -1 shows that both offsets get written, including the one that is 0.
    double offset[2] = {-1, -1};
    ASSERT_EQ(copy_surface_for_cell(&blk.b, 2, 1, lines, &search, &count, 1, &copy, offset), 0);
    EXPECT_EQ(copy, 8);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(blk.b.gco_data[copy].header->entity_type, GCO_CYLINDER);
    EXPECT_EQ(blk.b.gco_data[copy].he_id, 77);
    EXPECT_EQ(offset[0], lines.umid);
    EXPECT_EQ(offset[1], 0.0);
    // Vertices at both ends of a stretch of line 4 (v = vmid), then the edge between them.
    const double p0 = lines.umin + 0.25 * (lines.umax - lines.umin),
                 p1 = lines.umin + 0.5 * (lines.umax - lines.umin);
    double ends[2][3];
    for (int k = 0; k < 2; ++k) {
        const double uv[2] = {k == 0 ? p0 : p1, lines.vmid};
        ASSERT_EQ(eval_surface_pts(blk.slots(), 1, 1, uv, ends[k]), 0);
        // The vertices sit exactly on the surface points at the two ends of the stretch, so the
        // new edge's curve can be compared with them below.
        blk.b.gco_data[2 + k].entity = create_vertex(2300, ends[k], 0, 0, nullptr);
    }
    // The -1 stands for no second face, which is why the edge counts one.
    const int32_t faces[2] = {5, -1};
    int edge = -1;
    ASSERT_EQ(create_boundary_curve_edge(&blk.b, p0, p1, 4, lines, 1, &search, &count, 1, 2, 3,
                                         faces, &edge),
              0);
    const GCO_Edge* e = blk.rec<GCO_Edge>(edge);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->vertid[0], 2);
    EXPECT_EQ(e->vertid[1], 3);
    EXPECT_EQ(e->nface, 1);
    double P[6];
    const double t[2] = {0.0, 1.0};
    ASSERT_EQ(eval_curve_pts(blk.slots(), e->curvid, 2, t, 1, P), 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_NEAR(P[c], ends[0][c], 1e-9);
        EXPECT_NEAR(P[3 + c], ends[1][c], 1e-9);
    }
    // The vertex was created with no curves, so the 1 shows that creating the edge also entered it
    // at its vertex.
    EXPECT_EQ(blk.rec<GCO_Vertex>(2)->ncurves, 1);
    EXPECT_EQ(vertex_at_edge_end(&blk.b, 99, 0, 1), -1);
    // A plane has no closed direction to cut.
    Log_Capture log;
    blk.put(4, GCO_PLANE, surface_test::plane_xy());
    EXPECT_EQ(copy_surface_for_cell(&blk.b, 1, 1, lines, &search, &count, 4, &copy, offset), -1);
    EXPECT_EQ(log.text(), "Failure to copy surface 4 for split surface process (type 22)\n");
}

} // namespace
