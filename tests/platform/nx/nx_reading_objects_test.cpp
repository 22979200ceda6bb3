// The reading calls of objects: cycling all objects and by type through the type index (also
// after deletes), displayability, translucency, view dependence, and the older counting calls on
// real kernel bodies.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_uf.h"

#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::faces_of;
using nx_bodies_test::kernel_block;

namespace {

// The helpers gather whole walks into vectors, so one comparison checks membership, order and
// duplicates together. They check status with EXPECT, which does not stop the test: after a failed
// call the helper still returns whatever it holds.
class Nx_Reading_Objects_Test : public Nx_Test {
protected:
    tag_t line(double x)
    {
        UF_CURVE_line_t data;
        data.start_point[0] = data.end_point[0] = x;
        data.end_point[1] = 1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&data, &tag), 0);
        return tag;
    }

    // Direction matters: trim() chains these segments end to end, so the start and end points must
    // not be swapped.
    tag_t segment(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t data;
        data.start_point[0] = x0;
        data.start_point[1] = y0;
        data.end_point[0] = x1;
        data.end_point[1] = y1;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&data, &tag), 0);
        return tag;
    }

    // The bilinear B-surface over x 0..10, y 0..4, trimmed to the rectangle x 1..9, y 1..3.
    tag_t bsurf()
    {
        // Two poles of order 2 need 2 + 2 = 4 knots, and the same array serves both directions.
        const double k[4] = {0, 0, 1, 1};
        // Four numbers per pole, x, y, z and weight, with x running fastest: (0,0), (10,0), (0,4),
        // (10,4), each of weight 1.
        const double poles[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 4, 0, 1, 10, 4, 0, 1};
        tag_t t = NULL_TAG;
        int kf = 0, pf = 0;
        EXPECT_EQ(UF_MODL_create_bsurf(2, 2, 2, 2, k, k, poles, &t, &kf, &pf), 0);
        return t;
    }

    // Works in place: the surface keeps its tag, so a caller goes on using the same tag after the
    // trim, though the object is then found under another type.
    int trim(tag_t surface)
    {
        // The corners run (1,1), (9,1), (9,3), (1,3) and back to (1,1). Each segment starts where
        // the one before it ended, so all four can carry the same sense.
        const std::vector<tag_t> curves = {segment(1, 1, 9, 1), segment(9, 1, 9, 3),
                                           segment(9, 3, 1, 3), segment(1, 3, 1, 1)};
        // The counts and types have one entry per loop, the senses one per curve: a single loop of
        // four curves here.
        const std::vector<int> counts = {4}, types = {NX_TRIM_LOOP_BOUNDARY}, senses = {1, 1, 1, 1};
        const double tolerance = 0.01;
        const int flag = NX_TRIM_FLAG, loops = 1;
        int status = -1;
        uf5409(&surface, &tolerance, &flag, &loops, counts.data(), types.data(), curves.data(),
               senses.data(), &status);
        return status;
    }

    // UF_MODL_ask_object takes the last object through t and puts the next one there, so t starts
    // as NULL_TAG and must be carried unchanged between calls. NULL_TAG coming back with status 0
    // is the end. The guard bounds a walk that does not end, which an answer fault can cause.
    std::vector<tag_t> walk(int type, int subtype)
    {
        std::vector<tag_t> seen;
        tag_t t = NULL_TAG;
        for (int guard = 0; guard < 1000; ++guard) {
            EXPECT_EQ(UF_MODL_ask_object(type, subtype, &t), 0);
            if (t == NULL_TAG) break;
            seen.push_back(t);
        }
        return seen;
    }

    // Unlike the call behind walk(), this one returns the next tag directly and has no status, so
    // a refusal and the end of the part look the same. The size limit stops a cycle that keeps
    // answering.
    std::vector<tag_t> cycle_all(tag_t part)
    {
        std::vector<tag_t> seen;
        for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG && seen.size() < 1000;
             t = UF_OBJ_cycle_all(part, t))
            seen.push_back(t);
        return seen;
    }
};

TEST_F(Nx_Reading_Objects_Test, CycleAllGivesEveryAliveObjectInCreationOrderButFacesAndEdges)
{
    const tag_t part = new_part("all.prt");
    const tag_t p1 = point(0, 0, 0), l1 = line(1), p2 = point(2, 0, 0);
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    ASSERT_EQ(faces_of(body).size(), 6u); // face objects exist now, and are never cycled
    EXPECT_EQ(cycle_all(part), (std::vector<tag_t>{p1, l1, p2, body}));
    // The deleted line stood between two points, so the second walk has to step over a gap and not
    // merely end sooner.
    ASSERT_EQ(UF_OBJ_delete_object(l1), 0);
    EXPECT_EQ(cycle_all(part), (std::vector<tag_t>{p1, p2, body}));
    // From a deleted object the walk goes on from its place.
    EXPECT_EQ(UF_OBJ_cycle_all(part, l1), p2);
    EXPECT_EQ(UF_OBJ_cycle_all(NULL_TAG, NULL_TAG), NULL_TAG);
    // A tag that belongs to no object ends the walk, while the deleted line above still had a
    // place to go on from.
    EXPECT_EQ(UF_OBJ_cycle_all(part, 12345), NULL_TAG);
}

TEST_F(Nx_Reading_Objects_Test, AskObjectWalksATypeAndSubtypeAndStaysRightAfterDeletes)
{
    new_part("types.prt");
    std::vector<tag_t> points, lines;
    // Points and lines are made in turn, so neighbours in one type's list are not neighbours in
    // creation order, and a walk that ignored the type would fail at once.
    for (int i = 0; i < 20; ++i) {
        points.push_back(point(i, 0, 0));
        lines.push_back(line(i));
    }
    EXPECT_EQ(walk(UF_point_type, 0), points);
    EXPECT_EQ(walk(UF_line_type, 0), lines);
    // The same type with another subtype finds nothing, so the subtype takes part in the choice as
    // well as the type.
    EXPECT_TRUE(walk(UF_line_type, 1).empty());
    EXPECT_TRUE(walk(254, 254).empty()); // a type no object has: the end at once, no failure

    // Objects made after a first walk join the index; deleted ones drop out of it.
    const tag_t late = point(99, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(points[0]), 0);
    ASSERT_EQ(UF_OBJ_delete_object(points[7]), 0);
    ASSERT_EQ(UF_OBJ_delete_object(points[19]), 0);
    // Dropping both ends removes points[0] and points[19] and leaves points[1] to points[18]. In
    // that copy points[7] sits at index 6, which the next line erases. With the late point added,
    // 17 + 1 = 18 tags are expected.
    std::vector<tag_t> expected(points.begin() + 1, points.end() - 1);
    expected.erase(expected.begin() + 6);
    expected.push_back(late);
    EXPECT_EQ(walk(UF_point_type, 0), expected);

    // A walk standing on an object that is deleted under it goes on from its place.
    tag_t t = points[5];
    ASSERT_EQ(UF_OBJ_delete_object(points[6]), 0);
    // Deleting 6 before 5 leaves three dead points in a row, since 7 went earlier. The step from 5
    // must pass over 6 and 7 and land on 8.
    ASSERT_EQ(UF_OBJ_delete_object(points[5]), 0);
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), 0);
    EXPECT_EQ(t, points[8]);
}

TEST_F(Nx_Reading_Objects_Test, AskObjectRefusesWhatItCannotWalkFrom)
{
    new_part("refuse.prt");
    const tag_t p = point(0, 0, 0);
    const tag_t l = line(0);
    tag_t t = l; // a line is not in the points' list
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), NX_status_bad_tag);
    t = 77777;
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, nullptr), NX_status_null_argument);
    t = NULL_TAG;
    // The fault hits the first call after it is set, and no later one. The failed call must leave
    // t at NULL_TAG: had it moved t on to p, the retry would answer the end of the list and not p.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_object=ifail:947004@1"), 0);
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), 0);
    EXPECT_EQ(t, p);
}

TEST_F(Nx_Reading_Objects_Test, AnAnswerFaultMakesTheWalkEndless)
{
    new_part("endless.prt");
    const tag_t p = point(0, 0, 0);
    // The fault replaces the answer with the tag of p, and the trailing plus keeps it in force
    // from the first call onwards.
    ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_object=answer:" + std::to_string(p) + "@1+").c_str()),
              0);
    tag_t t = NULL_TAG;
    // With one point in the part, an unfaulted second call would answer NULL_TAG. Getting p every
    // time is why loops over this call need a bound of their own.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), 0);
        EXPECT_EQ(t, p);
    }
    t = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_object(UF_line_type, 0, &t), 0); // no line: the answer at once
    EXPECT_EQ(t, p);
}

TEST_F(Nx_Reading_Objects_Test, DisplayabilityFollowsTheTypeTable)
{
    new_part("disp.prt");
    struct Case {
        const char* what;
        tag_t object;
        int displayable;
    };
    tag_t matrix = NULL_TAG;
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
    const Nx_Feature_Spec spec{"BLOCK"};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The matrix and the feature are valid objects, so the call succeeds and answers 0 for them.
    // Not displayable is an answer here, not an error status.
    const Case cases[] = {{"point", point(0, 0, 0), 1},
                          {"line", line(0), 1},
                          {"matrix", matrix, 0},
                          {"feature", feature, 0}};
    for (const Case& c : cases) {
        // Reset for each case, so an answer left from the case before cannot pass for a new one.
        int displayable = -1;
        EXPECT_EQ(UF_OBJ_is_displayable(c.object, &displayable), 0) << c.what;
        EXPECT_EQ(displayable, c.displayable) << c.what;
    }
    int d = -1;
    EXPECT_EQ(UF_OBJ_is_displayable(NULL_TAG, &d), NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_is_displayable(cases[0].object, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Reading_Objects_Test, TranslucencyIsKeptRefusedOutOfRangeAndUnchangedOnFailure)
{
    new_part("trans.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    int t = -1;
    ASSERT_EQ(UF_OBJ_ask_translucency(body, &t), 0);
    EXPECT_EQ(t, 0);
    ASSERT_EQ(UF_OBJ_set_translucency(body, 30), 0);
    // The values just outside the accepted range, one below 0 and one above 100.
    for (int bad : {-1, 101}) EXPECT_EQ(UF_OBJ_set_translucency(body, bad), NX_status_bad_value);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_translucency=ifail:947017@1"), 0);
    EXPECT_EQ(UF_OBJ_set_translucency(body, 80), NX_status_kernel_failed);
    // Three sets have failed since 30 was stored, two by range and one by the fault, and none may
    // have changed the stored value.
    ASSERT_EQ(UF_OBJ_ask_translucency(body, &t), 0);
    EXPECT_EQ(t, 30);
    EXPECT_EQ(UF_OBJ_set_translucency(NX_TRANSLUCENCY_MAX, 10), NX_status_bad_tag);
    const Nx_Feature_Spec spec{"BLOCK"};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
    // The tag is good but the feature cannot be shown, so the status differs from the one for a
    // bad tag.
    EXPECT_EQ(UF_OBJ_set_translucency(feature, 10), NX_status_not_displayable);
    EXPECT_EQ(UF_OBJ_ask_translucency(body, nullptr), NX_status_null_argument);
}

TEST_F(Nx_Reading_Objects_Test, ViewDependenceNamesTheViewWhileItLives)
{
    new_part("dep.prt");
    const tag_t l = line(0);
    Nx_Model_View_Spec spec;
    spec.name = "TOP";
    tag_t view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    int dependent = -1;
    char name[UF_OBJ_NAME_BUFSIZE] = "x";
    ASSERT_EQ(uc6409(l, &dependent, name), 0);
    EXPECT_EQ(dependent, 0);
    EXPECT_STREQ(name, "");
    ASSERT_EQ(nx_set_view_dependent(l, view), 0);
    ASSERT_EQ(uc6409(l, &dependent, name), 0);
    EXPECT_EQ(dependent, 1);
    EXPECT_STREQ(name, "TOP");
    // The second argument must be a view; a line is refused by its type.
    EXPECT_EQ(nx_set_view_dependent(l, l), NX_status_wrong_type);
    EXPECT_EQ(uc6409(NULL_TAG, &dependent, name), NX_status_bad_tag);
    EXPECT_EQ(uc6409(l, nullptr, name), NX_status_null_argument);
    // The dependent line does not keep the view from being deleted. Nothing is called on the line
    // itself afterwards, yet it reads as independent again.
    ASSERT_EQ(UF_OBJ_delete_object(view), 0);
    ASSERT_EQ(uc6409(l, &dependent, name), 0);
    EXPECT_EQ(dependent, 0);
}

TEST_F(Nx_Reading_Objects_Test, OlderCountsOfABlockAndOfSurfaces)
{
    new_part("counts.prt");
    const tag_t block = body_object(kernel_block(0, 0, 0, 0.1, 0.2, 0.3));
    int flag = -1, count = -1;
    // This call has no return value: success or failure comes through flag, and the count follows
    // it.
    uf6546(&block, &flag, &count);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(count, 6);
    const tag_t p = point(0, 0, 0);
    uf6546(&p, &flag, &count);
    EXPECT_NE(flag, 0);
    // The count held 6 from the block, so a zero shows that a failed call clears it.
    EXPECT_EQ(count, 0);
    uf6546(nullptr, &flag, &count);
    EXPECT_NE(flag, 0);
    ASSERT_EQ(nx_inject_faults("uf6546=ifail:947017@1"), 0);
    uf6546(&block, &flag, &count);
    EXPECT_EQ(flag, NX_status_kernel_failed);
    EXPECT_EQ(count, 0);

    // A face of the block: one loop of four edges.
    const std::vector<tag_t> faces = faces_of(block);
    ASSERT_EQ(faces.size(), 6u);
    EXPECT_EQ(uf5411(faces[0]), 0);
    // Mind the order: count comes before flag here, while uf6546 takes flag before count. Both are
    // int pointers, so the compiler will not catch a swap.
    uf5363(&faces[0], &count, &flag);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 0);
    // Loops are numbered from 1. The face has one loop, so item 2 is past the end and gives a
    // count of 0.
    const int item = 1, beyond = 2;
    uf5364(&faces[0], &item, &count);
    EXPECT_EQ(count, 4);
    uf5364(&faces[0], &beyond, &count);
    EXPECT_EQ(count, 0);

    // An untrimmed plane: no loops, flagged untrimmed; a point is no surface.
    tag_t plane = NULL_TAG;
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
    // Three points fix the plane. There is no status to check, so the tag alone tells whether it
    // was made.
    uf5374(a, b, c, &plane);
    ASSERT_NE(plane, NULL_TAG);
    EXPECT_EQ(uf5411(plane), 0);
    uf5363(&plane, &count, &flag);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(uf5411(p), NX_status_wrong_type);
    EXPECT_EQ(uf5411(block), NX_status_wrong_type); // a solid is no surface
    EXPECT_EQ(uf5411(NULL_TAG), NX_status_bad_tag);
}

TEST_F(Nx_Reading_Objects_Test, ASurfaceTrimmedIntoASheetIsWalkedAsABody)
{
    new_part("sheet.prt");
    const tag_t surface = bsurf();
    const tag_t block = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    EXPECT_EQ(walk(UF_bsurf_type, 0), std::vector<tag_t>{surface});
    EXPECT_EQ(walk(UF_solid_type, 0), std::vector<tag_t>{block});
    int count = -1, flag = -1;
    uf5363(&surface, &count, &flag); // untrimmed
    EXPECT_EQ(count, 0);
    EXPECT_EQ(flag, 1);
    // From here the same tag names a sheet body: it leaves the B-surface list and joins the solid
    // one.
    ASSERT_EQ(trim(surface), NX_TRIM_OK);
    EXPECT_TRUE(walk(UF_bsurf_type, 0).empty());
    // The surface comes first because it was made before the block, although it became a body
    // later. The type walk follows creation order, not the order of joining the type.
    EXPECT_EQ(walk(UF_solid_type, 0), (std::vector<tag_t>{surface, block}));
    EXPECT_EQ(uf5411(surface), 0);
    uf5363(&surface, &count, &flag);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(flag, 0);
    const int item = 1;
    uf5364(&surface, &item, &count);
    // The four trimming segments have become the four edges of the one loop.
    EXPECT_EQ(count, 4);
    uf6546(&surface, &flag, &count);
    EXPECT_EQ(flag, 0);
    // As a body, the sheet has a single face, against six for a block.
    EXPECT_EQ(count, 1);
}

TEST_F(Nx_Reading_Objects_Test, TheReadingCallsAreJournalled)
{
    new_part("journal.prt");
    const tag_t p = point(0, 0, 0);
    Nx_Model_View_Spec spec;
    spec.name = "Top";
    tag_t view = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &view), 0);
    // Set before the journal is cleared, so the text examined below starts with the calls under
    // test.
    ASSERT_EQ(nx_inject_faults("uc6449=ifail:947004@1"), 0);
    nx_journal_clear();
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_object(UF_point_type, 0, &t), 0);
    // A view named Top does exist, so the refusal comes from the fault alone, and the journal has
    // to mark it as injected.
    EXPECT_EQ(uc6449("Top"), NX_status_bad_value);
    int type = -1, subtype = -1;
    ASSERT_EQ(UF_VIEW_ask_type(view, &type, &subtype), 0);
    const int faces = 0;
    // A point has no loops. The call returns nothing, but its journal line still carries the
    // wrong-type status; type merely serves as a place for the count.
    uf5364(&p, &faces, &type);
    const std::string text = nx_journal_text();
    const std::string P = std::to_string(p), V = std::to_string(view);
    // Each entry is searched for as a piece of the whole text, so neither the order of the calls
    // nor other journal lines matter, but the spelling and spacing of each entry do.
    const std::string lines[] = {
        "UF_MODL_ask_object(type=2, subtype=0, object=0) -> object=" + P + " status=0",
        "uc6449(view=\"Top\") -> status=" + std::to_string(NX_status_bad_value) + " (injected)",
        "UF_VIEW_ask_type(view=" + V + ") -> type=0, subtype=0 status=0",
        "uf5364(object=" + P + ", item=0) -> status=" + std::to_string(NX_status_wrong_type),
    };
    for (const std::string& line : lines)
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(Nx_Reading_Objects_Test, ColourTableNeedsAWorkPart)
{
    // Must run before new_part(), which supplies the work part that the second call needs.
    EXPECT_EQ(UF_DISP_load_color_table(), NX_status_no_work_part);
    new_part("colours.prt");
    EXPECT_EQ(UF_DISP_load_color_table(), 0);
}

} // namespace
