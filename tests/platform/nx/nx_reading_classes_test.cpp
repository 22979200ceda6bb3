// The class interface the reader uses: the classes of views, layouts and bodies, model views
// and layouts through the part, integer options, the displayed-parts option and undo marks that
// put back the object store and the kernel.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"

#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

// Adds three helpers to Nx_Test: one makes a named model view, one turns a thrown NXException into
// its status code, and one fetches the session. With them a test can compare what the class
// interface throws with the same NX_status constants that the C calls return.
class Nx_Reading_Classes_Test : public Nx_Test {
protected:
    tag_t view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t tag = NULL_TAG;
        // EXPECT, not ASSERT, because gtest's ASSERT macros only work in functions returning void.
        // A failed create is recorded and the test runs on with whatever the tag then holds.
        EXPECT_EQ(nx_create_model_view(&spec, &tag), 0);
        return tag;
    }

    // Runs the callable, drops its result and gives the code of the NXException it threw, or 0
    // when nothing was thrown. An exception of another type is not caught here and fails the test.
    template <typename F>
    int code_of(F&& f)
    {
        try {
            f();
        } catch (const NXOpen::NXException& e) {
            return e.ErrorCode();
        }
        return 0;
    }

    NXOpen::Session* session() { return NXOpen::Session::GetSession(); }
};

TEST_F(Nx_Reading_Classes_Test, TheManagerGivesViewsLayoutsAndBodiesTheirClasses)
{
    new_part("classes.prt");
    const tag_t v = view("Top");
    tag_t layout = NULL_TAG;
    // A layout of one view, which is also named as its work view.
    ASSERT_EQ(nx_create_layout("L1", &v, 1, v, &layout), 0);
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    // The cast checks the run-time class behind the pointer the manager returns; a missing object
    // and one of the wrong class both come out as nullptr.
    EXPECT_NE(dynamic_cast<NXOpen::ModelingView*>(NXOpen::NXObjectManager::Get(v)), nullptr);
    EXPECT_NE(dynamic_cast<NXOpen::Layout*>(NXOpen::NXObjectManager::Get(layout)), nullptr);
    auto* b = dynamic_cast<NXOpen::Body*>(NXOpen::NXObjectManager::Get(body));
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsOccurrence());
    // A body that is not an occurrence is its own prototype, while its owning component is null.
    EXPECT_EQ(b->Prototype(), b);
    EXPECT_EQ(b->OwningComponent(), nullptr);
}

TEST_F(Nx_Reading_Classes_Test, ViewsAndLayoutsThroughThePart)
{
    new_part("layout.prt");
    NXOpen::Part* part = session()->Parts()->Work();
    ASSERT_NE(part, nullptr);
    // Before any layout exists the two questions differ: the work view is answered with null, but
    // the current layout throws.
    EXPECT_EQ(part->ModelingViews()->WorkView(), nullptr);
    EXPECT_EQ(code_of([&] { part->Layouts()->Current(); }), NX_status_not_found);

    // "Right" is made but left out of the layout, so that it can be swapped in later.
    const tag_t top = view("Top"), front = view("Front"), right = view("Right");
    const tag_t shown[] = {top, front};
    tag_t layout_tag = NULL_TAG;
    ASSERT_EQ(nx_create_layout("L2", shown, 2, top, &layout_tag), 0);
    NXOpen::Layout* layout = part->Layouts()->Current();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Name(), "L2");
    // The work view passed to nx_create_layout has become the part's work view.
    NXOpen::ModelingView* work = part->ModelingViews()->WorkView();
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work->Tag(), top);
    // Lookup by name covers the part's views, not just those in the layout. A name that matches
    // none throws instead of giving null.
    NXOpen::ModelingView* r = part->ModelingViews()->FindObject("Right");
    EXPECT_EQ(r->Tag(), right);
    EXPECT_EQ(code_of([&] { part->ModelingViews()->FindObject("Nowhere"); }), NX_status_not_found);

    // The new view takes the slot of the old one, so {top, front} becomes {right, front} with the
    // order kept. As top was the work view, right takes over that role too.
    layout->ReplaceView(work, r, false);
    std::vector<tag_t> views;
    for (NXOpen::ModelingView* v : layout->GetViews()) views.push_back(v->Tag());
    EXPECT_EQ(views, (std::vector<tag_t>{right, front}));
    EXPECT_EQ(part->ModelingViews()->WorkView()->Tag(), right);
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    // The C call must report the same work view as the class interface.
    ASSERT_EQ(uc6448(name), 0);
    EXPECT_STREQ(name, "Right");
    // A view not in the layout cannot be replaced; nothing changes.
    auto* t = part->ModelingViews()->FindObject("Top");
    EXPECT_EQ(code_of([&] { layout->ReplaceView(t, r, false); }), NX_status_not_found);
    EXPECT_EQ(code_of([&] { layout->ReplaceView(nullptr, r, false); }), NX_status_null_argument);
    EXPECT_EQ(part->ModelingViews()->WorkView()->Tag(), right);
}

TEST_F(Nx_Reading_Classes_Test, IntegerOptionsComeFromTheCustomerDefaults)
{
    NXOpen::OptionsManager* options = session()->OptionsManager();
    // A default that was never set throws; it does not read as 0.
    EXPECT_EQ(code_of([&] { options->GetIntValue("UG_viewFittingOption"); }), NX_status_not_found);
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    EXPECT_EQ(options->GetIntValue("UG_viewFittingOption"), 1);
    // Text that is no number gives the same code as a default that is missing.
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "Fit"), 0);
    EXPECT_EQ(code_of([&] { options->GetIntValue("UG_viewFittingOption"); }), NX_status_not_found);
    // The whole text has to be a number: "2x" is refused, not read as 2.
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "2x"), 0);
    EXPECT_EQ(code_of([&] { options->GetIntValue("UG_viewFittingOption"); }), NX_status_not_found);
}

TEST_F(Nx_Reading_Classes_Test, MultipleDisplayedPartsCanBeTurnedOff)
{
    NXOpen::PartCollection* parts = session()->Parts();
    EXPECT_TRUE(parts->AllowMultipleDisplayedParts());
    parts->SetAllowMultipleDisplayedParts(false);
    EXPECT_FALSE(parts->AllowMultipleDisplayedParts());
    // The number after @ picks the call that fails, here the first one made after the injection.
    // The setter must then leave the flag at false.
    ASSERT_EQ(nx_inject_faults("NXOpen::PartCollection::SetAllowMultipleDisplayedParts=ifail:"
                               "947004@1"),
              0);
    EXPECT_EQ(code_of([&] { parts->SetAllowMultipleDisplayedParts(true); }), NX_status_bad_value);
    EXPECT_FALSE(parts->AllowMultipleDisplayedParts());
}

TEST_F(Nx_Reading_Classes_Test, UndoingAVisibleMarkPutsBackADeletedObjectAndAKernelBody)
{
    new_part("undo.prt");
    const tag_t p = point(1, 2, 3);
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    int kernel_body = 0;
    ASSERT_EQ(nx_body_kernel_body(body, &kernel_body), 0);
    // Counted before the mark and the deletions, so that the undo can be checked to bring back
    // exactly as many kernel entities.
    const int entities = kernel_entity_count();
    NXOpen::Session* s = session();
    s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    // An invisible mark on top of the visible one: undoing one visible mark has to pass over it
    // and go back to "Start".
    s->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "Hidden");
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    const tag_t later = point(5, 5, 5);
    // Deleting the body object also removed its entities from the kernel, so the undo has work to
    // do on both sides.
    EXPECT_LT(kernel_entity_count(), entities);

    EXPECT_EQ(s->UndoLastNVisibleMarks(1), 1);
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(body), UF_OBJ_ALIVE);
    // An object made after the mark ends as unknown, not as deleted: after the undo its tag stands
    // for nothing.
    EXPECT_EQ(UF_OBJ_ask_status(later), NX_OBJ_UNKNOWN);
    EXPECT_EQ(kernel_entity_count(), entities);
    int flag = -1, faces = 0;
    uf6546(&body, &flag, &faces);
    // A block has six faces, so the restored object is joined to a whole kernel body again.
    EXPECT_EQ(faces, 6);
    // The mark went with the undo, and the invisible one after it.
    EXPECT_EQ(code_of([&] { s->UndoLastNVisibleMarks(1); }), NX_status_bad_value);
}

TEST_F(Nx_Reading_Classes_Test, AMarkKeepsThePartitionsOfPartsThatAreNotTheWorkPart)
{
    new_part("a.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    new_part("b.prt"); // the work part now; a's partition is not current
    NXOpen::Session* s = session();
    s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    int flag = -1, faces = 0;
    uf6546(&body, &flag, &faces);
    // The flag is nonzero while the body is deleted and 0 once it can be asked again.
    EXPECT_NE(flag, 0);
    EXPECT_EQ(s->UndoLastNVisibleMarks(1), 1);
    uf6546(&body, &flag, &faces);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(faces, 6);
    // The undo restored a body in a.prt without changing which part is displayed.
    EXPECT_EQ(UF_PART_ask_display_part(), UF_PART_ask_part_tag(path("b.prt").c_str()));
}

TEST_F(Nx_Reading_Classes_Test, MarksAreUndoneToDeletedAndRefusedWhenMissing)
{
    new_part("marks.prt");
    NXOpen::Session* s = session();
    const tag_t p = point(0, 0, 0);
    const auto first = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "A");
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    const auto second = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "B");
    const tag_t q = point(1, 0, 0);
    s->UndoToMark(second, "B"); // q goes, p stays deleted; the mark stays
    EXPECT_EQ(UF_OBJ_ask_status(q), NX_OBJ_UNKNOWN);
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_DELETED);
    // Going back to the same mark twice in a row is allowed; the second time there is nothing to
    // undo.
    s->UndoToMark(second, "B");
    s->DeleteUndoMark(second, "B");
    EXPECT_EQ(code_of([&] { s->UndoToMark(second, "B"); }), NX_status_not_found);
    EXPECT_EQ(code_of([&] { s->DeleteUndoMark(second, "B"); }), NX_status_not_found);
    // The count must be at least 1 and no more than the visible marks left. Only "A" remains here,
    // so 0 and 2 are both refused.
    EXPECT_EQ(code_of([&] { s->UndoLastNVisibleMarks(0); }), NX_status_bad_value);
    EXPECT_EQ(code_of([&] { s->UndoLastNVisibleMarks(2); }), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_DELETED); // refusals change nothing
    // p was deleted after "A" but before "B", so only going back to the older mark revives it.
    s->UndoToMark(first, "A");
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
    // A visibility outside the enumeration is refused.
    EXPECT_EQ(
        code_of([&] { s->SetUndoMark(static_cast<NXOpen::Session::MarkVisibility>(7), "bad"); }),
        NX_status_bad_value);
}

TEST_F(Nx_Reading_Classes_Test, UndoToMarkWithStatusCountsWhatItUndidAndKeepsTheMark)
{
    new_part("status.prt");
    NXOpen::Session* s = session();
    const tag_t p = point(0, 0, 0);
    EXPECT_TRUE(s->UndoMarkNames().empty());
    const auto start = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    // Nothing changed since: nothing undone.
    EXPECT_EQ(s->UndoToMarkWithStatus(start, "Start"), 0);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    const tag_t q = point(1, 0, 0), r = point(2, 0, 0);
    s->SetUndoMark(NXOpen::Session::MarkVisibilityInvisible, "Later");
    // Names come oldest first and include the invisible marks.
    EXPECT_EQ(s->UndoMarkNames(), (std::vector<std::string>{"Start", "Later"}));
    // One deleted, two made: three changes; the marks after it go, the mark stays.
    EXPECT_EQ(s->UndoToMarkWithStatus(start, "Start"), 3);
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(q), NX_OBJ_UNKNOWN);
    EXPECT_EQ(UF_OBJ_ask_status(r), NX_OBJ_UNKNOWN);
    EXPECT_EQ(s->UndoMarkNames(), std::vector<std::string>{"Start"});
    EXPECT_EQ(s->UndoToMarkWithStatus(start, "Start"), 0);
    s->DeleteUndoMark(start, "Start");
    EXPECT_TRUE(s->UndoMarkNames().empty());
    // For a mark that is gone this call gives bad_value, whereas UndoToMark and DeleteUndoMark
    // give not_found.
    EXPECT_EQ(code_of([&] { s->UndoToMarkWithStatus(start, "Start"); }), NX_status_bad_value);
    // Journalled and injectable.
    const auto again = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Again");
    // Emptied so that the search at the end can only match calls made from here on.
    nx_journal_clear();
    // Two faults in one string, parted by a semicolon; each counts the calls of its own function.
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::UndoToMarkWithStatus=ifail:947014@1;"
                               "NXOpen::Session::UndoMarkNames=ifail:947004@1"),
              0);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_EQ(code_of([&] { s->UndoToMarkWithStatus(again, "Again"); }), NX_status_not_found);
    // The injected failure came before any change, so p is still deleted.
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_DELETED);
    EXPECT_EQ(code_of([&] { s->UndoMarkNames(); }), NX_status_bad_value);
    // The fault was for the first call only. This one goes through and counts a single change, the
    // deletion of p.
    EXPECT_EQ(s->UndoToMarkWithStatus(again, "Again"), 1);
    EXPECT_NE(nx_journal_text().find("NXOpen::Session::UndoToMarkWithStatus("), std::string::npos);
}

TEST_F(Nx_Reading_Classes_Test, AMarkTheKernelRefusesIsNoMarkAndAFailedUndoChangesNothing)
{
    new_part("refused.prt");
    new_part("second.prt"); // two partitions besides the base one
    NXOpen::Session* s = session();
    // The second PK_MARK_create_2 call fails, so one kernel mark has already been made when the
    // session mark is refused.
    ASSERT_EQ(kernel_inject_faults("PK_MARK_create_2=ifail:20@2"), 0);
    EXPECT_EQ(code_of([&] { s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "A"); }),
              NX_status_kernel_failed);
    // No visible mark may be left from the refused attempt, so there is nothing to undo.
    EXPECT_EQ(code_of([&] { s->UndoLastNVisibleMarks(1); }), NX_status_bad_value);
    kernel_clear_faults();

    const tag_t p = point(0, 0, 0);
    s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "B");
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::UndoLastNVisibleMarks=ifail:947004@1"), 0);
    EXPECT_EQ(code_of([&] { s->UndoLastNVisibleMarks(1); }), NX_status_bad_value);
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_DELETED);
    EXPECT_EQ(s->UndoLastNVisibleMarks(1), 1); // the mark is still there
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
}

TEST_F(Nx_Reading_Classes_Test, AMarkOfAClosedPartsPartitionIsNotGoneBackTo)
{
    new_part("kept.prt");
    // Both parts are open when the mark is set, so the mark covers the partition that is closed
    // next.
    const tag_t closing = new_part("closing.prt");
    NXOpen::Session* s = session();
    const auto mark = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Before");
    ASSERT_EQ(UF_PART_close(closing, 0, 1), 0);
    // One of the partitions the mark recorded is gone, so the undo is refused as a whole.
    EXPECT_EQ(code_of([&] { s->UndoToMark(mark, "Before"); }), NX_status_bad_partition);
    // The refused undo has not brought the closed part back.
    EXPECT_EQ(UF_PART_ask_part_tag(path("closing.prt").c_str()), NULL_TAG);
}

TEST_F(Nx_Reading_Classes_Test, APartOpenedAfterTheMarkGoesWithItsPartition)
{
    new_part("first.prt");
    NXOpen::Session* s = session();
    const auto mark = s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Before");
    const tag_t later = new_part("later.prt");
    // Gives the later part's partition some content that has to go with it.
    body_object(kernel_block(0, 0, 0, 1, 1, 1));
    s->UndoToMark(mark, "Before");
    // The part can be found neither by its path nor by its tag.
    EXPECT_EQ(UF_PART_ask_part_tag(path("later.prt").c_str()), NULL_TAG);
    EXPECT_EQ(UF_OBJ_ask_status(later), NX_OBJ_UNKNOWN);
    // The session goes on: a new part and body are made.
    new_part("again.prt");
    // The undo removed the partition of the part that was the work part. A body can only be made
    // now if the session has moved on to a partition that exists.
    EXPECT_NE(body_object(kernel_block(0, 0, 0, 1, 1, 1)), NULL_TAG);
}

} // namespace
