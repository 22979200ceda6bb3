// Roll marks: the partition goes back to what it was at the mark; tags given
// since are never given again. With roll marks refused, PK marks still work.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

class Marks : public Kernel_Test {
protected:
    // A sheet body of one square, and a plane attached to it: what a mark undoes.
    int sheet_and_attachment()
    {
        Polyhedron p = single_face(cuboid({0, 0, 0}, 1, 1, 1), 0);
        const Table t = table_of(p);
        const Built b = run_crtoby(t, KI_crtoby_sheet);
        EXPECT_EQ(b.state, KI_crtoby_ok);
        int plane = 0, ifail = 0, sense = 1;
        const double o[3] = {0, 0, 0}, n[3] = {-1, 0, 0};
        CRPLSU(o, n, &plane, &ifail);
        ATTGEO(&b.faces[0], &plane, &sense, &ifail);
        EXPECT_EQ(ifail, 0);
        return b.body;
    }
};

TEST_F(Marks, RollingBackRestoresThePartitionAndNeverGivesATagAgain)
{
    const int before = kernel_entity_count();
    int ifail = 0;
    ROLSMK(&ifail);
    ASSERT_EQ(ifail, 0);
    const int body = sheet_and_attachment();
    const int highest = kernel_next_tag() - 1;
    ASSERT_GT(kernel_entity_count(), before);
    ROLBLM(&ifail);
    ASSERT_EQ(ifail, 0);
    EXPECT_EQ(kernel_entity_count(), before);
    int type = 0;
    ENBYTY(&body, &type, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
    int list = 0, list_type = KI_list_tags;
    CRLIST(&list_type, &list, &ifail);
    EXPECT_GT(list, highest);
    // The mark stays: a second roll back returns to it again.
    ROLBLM(&ifail);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(kernel_entity_count(), before);
}

TEST_F(Marks, ARollBackWithoutAMarkFails)
{
    int ifail = 0;
    ROLBLM(&ifail);
    EXPECT_EQ(ifail, KI_no_mark);
}

TEST_F(Marks, AMarkPerFaceIsCheapAndEachUndoesOnlyWhatFollowedIt)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Table t = table_of(p);
    const Built b = run_crtoby(t, KI_crtoby_solid);
    ASSERT_EQ(attach_geometry(p, t, b, true), 0);
    int ifail = 0;
    ROLBLM(&ifail); // back to the mark set before the last face's plane
    ASSERT_EQ(ifail, 0);
    int surface = 0, sense = 0;
    IDSOFF(&b.faces[5], &surface, &sense, &ifail);
    EXPECT_EQ(ifail, KI_missing_geom) << "the last face lost its plane";
    IDSOFF(&b.faces[4], &surface, &sense, &ifail);
    EXPECT_EQ(ifail, 0) << "the face before keeps its own";
}

class Refused_Marks : public Marks {
    void start_options(Kernel_Start_Options* o) override { o->no_roll_marks = true; }
};

TEST_F(Refused_Marks, RollMarksFailWhilePkMarksRestoreThePartition)
{
    int ifail = 0;
    ROLSMK(&ifail);
    EXPECT_EQ(ifail, KI_no_mark);
    const int before = kernel_entity_count();
    PK_MARK_t mark = 0;
    ASSERT_EQ(PK_MARK_create_2(nullptr, &mark), 0);
    sheet_and_attachment();
    ASSERT_GT(kernel_entity_count(), before);
    PK_MARK_goto_o_t options;
    EXPECT_EQ(PK_MARK_goto_2(mark, &options), 0);
    EXPECT_EQ(kernel_entity_count(), before);
    options.mode = 1;
    EXPECT_EQ(PK_MARK_goto_2(mark, &options), KI_bad_argument);
    EXPECT_EQ(PK_MARK_goto_2(mark + 100, nullptr), KI_no_mark);
}

} // namespace
