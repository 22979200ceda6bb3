/*
 * Checks the constraint record of a face: its two printed forms, the insertion and deletion of
 * entries, and the growth of its arrays. The entries lie in one array, fconstraint face
 * constraints first and pconstraint point constraints after them, with nconstraint as the sum, and
 * most checks here guard that layout. item() builds single entries and fill_face_one() the record
 * that both dump tests print. The dumps are compared as whole strings, so a changed space or line
 * break fails.
 */
#include "fixer/constraints/surface_constraints.h"

#include <gtest/gtest.h>

#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

constraint_item item(int type, int surf, int face, int iso, double v1 = 0, double v2 = 0)
{
    // The braces set the members not assigned below to zero, among them org and vec. The dump test
    // relies on that for its lines of zeros.
    constraint_item c{};
    c.type = type;
    c.surf_gco_id = surf;
    c.face_id = face;
    c.iso_type = iso;
    c.value1 = v1;
    c.value2 = v2;
    return c;
}

// Face 1 on surface 7: one type 5 face constraint towards face 0 and a
// vertex constraint; face 0 comes before it.
void fill_face_one(Records& rec)
{
    rec[1].surf_gco_id = 7;
    constraint_item touch = item(CONSTRAINT_TOUCH, 3, 0, ISO_CONSTANT_V, 1.5, 0.25);
    touch.org[0] = 1;
    touch.org[1] = 2;
    touch.org[2] = 3;
    touch.spare = 4; // never printed
    give(&rec[1], {touch}, {item(CONSTRAINT_VERTEX, 40, 2, POINT_UNRESOLVED)});
    // Gives the dumps a before list with one entry, face 0, while the after list stays empty
    // unless a test adds to it.
    add_before(&rec[1], 0);
}

} // namespace

TEST(SurfaceConstraints, FullDumpPrintsEveryEntryLineByLine)
{
    Records rec(3);
    fill_face_one(rec);
    Log_Capture log;
    // The group lists face numbers. The heading "constraint 0 face 1" shows both counts: position
    // 0 in the group, which holds face 1.
    const int group[1] = {1};
    print_surface_constraints(rec.r, group, 1);
    // Neither entry sets vec, so both end with the same lines.
    const char* entry_tail = "vec   0.000000  0.000000 0.000000\n \n";
    EXPECT_EQ(log.text(),
              std::string("constraint 0 face 1\n\n") +
                  "surf gco_id     7     nconstraint  2   fconstraint  1    pconstraint  1\n"
                  "nbefore  1    nafter  0\n"
                  "beforelist    0 \n  \n\n"
                  "constraint[1].constraints[0] data\n\n"
                  "type 5  surf gco_id 3  face_id 0   iso_type  2\n"
                  "value1 1.500000  value2 0.250000\n"
                  "org   1.000000  2.000000 3.000000\n" +
                  entry_tail +
                  "constraint[1].constraints[1] data\n\n"
                  "type 9  surf gco_id 40  face_id 2   iso_type  0\n"
                  "value1 0.000000  value2 0.000000\n"
                  "org   0.000000  0.000000 0.000000\n" +
                  entry_tail + "End of constraint[1] --------\n\n\n");
}

TEST(SurfaceConstraints, ShortDumpPrintsTheFaceConstraintsOnly)
{
    Records rec(3);
    fill_face_one(rec);
    add_after(&rec[1], 2);
    // The first member is the face's id. The record and this table are both read at index 1, hence
    // the 55 in the expected text; the 0 passed to the call is only printed as the face's
    // position.
    Face_Edge_Map face_data[3] = {{50, 0, 0, nullptr}, {55, 0, 0, nullptr}, {60, 0, 0, nullptr}};
    Log_Capture log;
    print_unordered_face(rec.r, face_data, 0, 1);
    // nconstraint is 2, but just entry 0 is listed: the loop over entries ends at fconstraint, so
    // the vertex constraint shows up only in the counts.
    EXPECT_EQ(log.text(), "\nface 0 constraint 1 surf gco_id 7 face gco id 55\n"
                          "nconstraint 2     fconstraint 1     pconstraint 1\n"
                          "nbefore 1\nbefore_list 0 \n"
                          "nafter 1\nafter_list 2 \n"
                          "    constraint 0 id 0\n"
                          "       type  5       gco id  3       iso type  2\n");
}

TEST(SurfaceConstraints, AnEntryInsertedAtTheFaceConstraintsEndMovesThePointConstraintsUp)
{
    Records rec(2);
    give(&rec[0], {item(CONSTRAINT_PARALLEL, 3, 1, 1), item(CONSTRAINT_TOUCH, 4, 1, 2)},
         {item(CONSTRAINT_VERTEX, 40, 0, 0), item(CONSTRAINT_POINT, 41, 1, 1)});
    // The first insertion lands at index 2 and moves the point constraints to 3 and 4; the second
    // lands at 3 and moves them to 4 and 5. New face constraints thus keep the order in which they
    // were inserted.
    for (int type : {CONSTRAINT_FLAT_PARALLEL, CONSTRAINT_FLAT_PERPENDICULAR})
        ASSERT_EQ(insert_face_constraint(&rec[0], item(type, 9, 1, 0)), 0);
    const surface_constraints& r = rec[0];
    EXPECT_EQ(r.nconstraint, 6);
    EXPECT_EQ(r.fconstraint, 4);
    EXPECT_EQ(r.pconstraint, 2);
    const int types[6] = {CONSTRAINT_PARALLEL,      CONSTRAINT_TOUCH,
                          CONSTRAINT_FLAT_PARALLEL, CONSTRAINT_FLAT_PERPENDICULAR,
                          CONSTRAINT_VERTEX,        CONSTRAINT_POINT};
    for (int j = 0; j < 6; ++j) EXPECT_EQ(r.constraints[j].type, types[j]) << j;
    // Looks at the id as well as the type, to show that the whole entry was moved.
    EXPECT_EQ(r.constraints[5].surf_gco_id, 41);
}

TEST(SurfaceConstraints, DeletingTheLastFaceConstraintKeepsThePointConstraints)
{
    Records rec(1);
    give(&rec[0], {item(CONSTRAINT_TOUCH, 3, 1, 2)},
         {item(CONSTRAINT_VERTEX, 40, 0, 0), item(CONSTRAINT_VERTEX, 41, 1, 0)});
    // Entry 0 is removed and the two vertex constraints move from 1 and 2 to 0 and 1, so
    // fconstraint drops to 0 and nconstraint to 2.
    delete_face_constraint(&rec[0], 0);
    const surface_constraints& r = rec[0];
    EXPECT_EQ(r.fconstraint, 0);
    EXPECT_EQ(r.nconstraint, 2);
    EXPECT_EQ(r.pconstraint, 2);
    EXPECT_EQ(r.constraints[0].surf_gco_id, 40);
    EXPECT_EQ(r.constraints[1].surf_gco_id, 41);
    delete_face_constraint(&rec[0], 0); // a point constraint is no face constraint: kept
    EXPECT_EQ(r.nconstraint, 2);
}

TEST(SurfaceConstraints, ArraysGrowPastTheirFirstRoomAndFacesThatNeverJoinedStayEmpty)
{
    Records rec(3);
    // Room for one entry of each kind, so the forty rounds below force the arrays to grow.
    ASSERT_EQ(allocate_constraint_arrays(&rec[1], 1, 1), 0);
    for (int i = 0; i < 40; ++i) {
        // The returned pointer is used at once, since the next append may have to move the array.
        append_constraint(&rec[1])->surf_gco_id = i;
        ASSERT_EQ(add_before(&rec[1], i), 0);
        ASSERT_EQ(add_after(&rec[1], 100 + i), 0);
    }
    EXPECT_EQ(rec[1].constraints[39].surf_gco_id, 39);
    EXPECT_TRUE(in_before_list(rec[1], 39));
    EXPECT_TRUE(in_after_list(rec[1], 139));
    // The after list holds 100 to 139. Finding 39 in it would mean that the two lists had been
    // mixed up.
    EXPECT_FALSE(in_after_list(rec[1], 39));
    EXPECT_EQ(rec[0].constraints, nullptr);
    EXPECT_EQ(rec[2].beforelist, nullptr);
    // A second fill of the same record starts empty (no leak of the first).
    ASSERT_EQ(allocate_constraint_arrays(&rec[1], 2, 2), 0);
    // None of the three counts can be negative, so a sum of 0 means that each one was reset.
    EXPECT_EQ(rec[1].nconstraint + rec[1].nbefore + rec[1].nafter, 0);
}
