// A view told to be a section view by its listing: either label makes it one, the work view and
// the temporary folder as before after every question, NX's listing kept off the console only in
// a batch run, and exceptions written, not thrown.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/driver/section_view_listing.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/progress_capture.h"

namespace {

using namespace reader_base_test;

// Runs is_a_section_view on views of a saved part and compares its answer, the captured console
// text, the work view and the temporary folder with what they must be. SetUp makes the state these
// checks lean on: an empty folder named by UGII_TMP_DIR, and a layout with mine_ as its work view.
// The views asked about are others than mine_, so a question that left its own view as the work
// view would show up in the comparison.
class Read_Section_Views_Test : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        tmp_ = path("tmp");
        // mkdir fails on a folder that exists already, so the test starts with an empty one or
        // stops here.
        ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
        setenv("UGII_TMP_DIR", tmp_.c_str(), 1);
        saved_part("views.prt");
        mine_ = view("Mine");
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("Top", &top_), 0);
        const tag_t both[2] = {mine_, top_};
        tag_t layout = NULL_TAG;
        ASSERT_EQ(nx_create_layout("L2", both, 2, mine_, &layout), 0);
    }
    void TearDown() override
    {
        // The variable belongs to the whole process; left set, it would point later tests at this
        // test's folder.
        unsetenv("UGII_TMP_DIR");
        nx_clear_faults();
        Reader_Base_Test::TearDown();
    }

    // A gtest ASSERT needs a void function, so a failed creation is only recorded here and the
    // caller goes on with the tag it gets.
    tag_t view(const char* name)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0) << name;
        return v;
    }

    static tag_t work_view()
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&v), 0);
        return v;
    }

    bool tmp_empty() const
    {
        DIR* d = opendir(tmp_.c_str());
        // A folder that cannot be opened counts as not empty, so losing the folder itself fails
        // the check too.
        if (d == nullptr) return false;
        int n = 0;
        while (const dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") ++n;
        closedir(d);
        return n == 0;
    }

    std::string tmp_;
    tag_t mine_ = NULL_TAG, top_ = NULL_TAG;
};

// The view's name is a line of its listing ("Name    : <name>"), so a view named with a label
// has a listing that holds it.
TEST_F(Read_Section_Views_Test, AViewIsASectionViewWhenItsListingHoldsEitherLabel)
{
    // The last two names show the limits of the match: one shares only a word with the labels, the
    // other has a label's words in lower case, and both must answer 0.
    const struct {
        const char* name;
        int expected;
    } cases[] = {
        {"Lightweight Section View A", 1},
        {"SECTION VIEW INPUT", 1},
        {"Section B", 0},
        {"lightweight section view", 0},
    };
    for (const auto& c : cases) {
        const tag_t v = view(c.name);
        // -1 is neither answer, so a call that sets nothing cannot pass.
        int answer = -1;
        const std::string out =
            quillon_test::stdout_of([&] { messages([&] { answer = is_a_section_view(v); }); });
        EXPECT_EQ(answer, c.expected) << c.name;
        EXPECT_EQ(work_view(), mine_) << c.name << ": the undo mark gives the work view back";
        EXPECT_TRUE(tmp_empty()) << c.name << ": the listing file goes";
        EXPECT_EQ(out, "") << c.name << ": a batch run keeps NX's listing off the console";
    }
}

// A lightweight section's own view lists the label its section keeps.
TEST_F(Read_Section_Views_Test, ASectionsViewIsOneByTheLabelItsSectionKeeps)
{
    auto* sections =
        NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->PmiLightweightSections();
    NXOpen::Annotations::LightweightSectionBuilder* b =
        sections->CreateLightweightSectionBuilder(nullptr);
    b->SetViewName("CUT");
    b->SetNormal({0, 0, 1});
    NXOpen::NXObject* section = b->Commit();
    b->Destroy();
    tag_t cut = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("CUT", &cut), 0);
    // Each pass edits the same section and asks about the same view. With 0 last, a label left
    // over from the passes with 1 and 2 would give a wrong 1.
    for (const int label : {1, 2, 0}) {
        b = sections->CreateLightweightSectionBuilder(
            dynamic_cast<NXOpen::Annotations::LightweightSection*>(section));
        b->SetListingLabel(label);
        b->Commit();
        b->Destroy();
        int answer = -1;
        quillon_test::stdout_of([&] { messages([&] { answer = is_a_section_view(cut); }); });
        EXPECT_EQ(answer, label == 0 ? 0 : 1) << label;
    }
}

TEST_F(Read_Section_Views_Test, OnlyABatchRunSilencesTheListingAndOutputAfterItIsKept)
{
    const tag_t v = view("SECTION VIEW INPUT");
    int answer = -1;
    const std::string batch = quillon_test::stdout_of([&] {
        // Not flushed on purpose of the check: this text may still sit in the stdio buffer when
        // the listing is silenced, and it must come out all the same, ahead of "after".
        std::printf("before\n");
        messages([&] { answer = is_a_section_view(v); });
        std::printf("after\n");
        // Pushes "after" out while standard output is still being captured.
        std::fflush(stdout);
    });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(batch, "before\nafter\n") << "standard output is given back its own descriptor";
    // Inside an interactive session both listings (the first label missing) reach the console.
    addin_options.run.internal_mode = 1;
    const std::string inside =
        quillon_test::stdout_of([&] { messages([&] { answer = is_a_section_view(v); }); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(inside, "Information listing written\nInformation listing written\n");
    EXPECT_EQ(work_view(), mine_);
    EXPECT_TRUE(tmp_empty());
}

TEST_F(Read_Section_Views_Test, AnExceptionIsWrittenAndTheViewIsNoSectionView)
{
    const tag_t v = view("SECTION VIEW INPUT");
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::SetUndoMark=ifail:947004@1"), 0);
    int answer = -1;
    std::string out =
        quillon_test::stdout_of([&] { messages([&] { answer = is_a_section_view(v); }); });
    EXPECT_EQ(answer, 0);
    // The whole output is compared, so the error must be all that reaches the console. The
    // expected message is taken from an exception made with the same code, not spelled out here.
    EXPECT_EQ(out, "ERROR : Exception thrown in 'is_a_section_view' for tag " + std::to_string(v) +
                       " Message : " + NXOpen::NXException::Create(947004).Message() +
                       " Code : 947004\n");
    // A failure past the mark still takes the mark back: the work view stays.
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObject::Name=ifail:947004@1"), 0);
    out = quillon_test::stdout_of([&] { messages([&] { answer = is_a_section_view(v); }); });
    EXPECT_EQ(answer, 0);
    EXPECT_NE(out.find("Code : 947004\n"), std::string::npos) << out;
    EXPECT_EQ(work_view(), mine_);
    EXPECT_TRUE(tmp_empty());
}

} // namespace
