// The master cut of a section view: named by the "COPY_BODY_CUT(n)" feature right after the
// view's "CUT" feature; nothing when there is none, when the cut is the last feature, or when
// the name's number is not 1 to 9 characters at its start.
#include "tests/nx/read/sketches/group_read_fixture.h"

#include "platform/nx/nx_session.h"

namespace {

using namespace group_read_test;

// Every case fills a work part with features in a given order and asks for the master cut of one
// view. A "CUT" feature whose name begins with the view's name arms the search, and the feature
// directly after it has to carry the number, or the search is disarmed until another such cut. The
// answer comes back in the caller's buffer while the status stays 0, so an empty text is what
// stands for "none".
class Master_Cut : public Group_Read_Test {
protected:
    // Features of the kinds and names, in order, in a new work part.
    void features(const std::vector<std::pair<const char*, const char*>>& list)
    {
        // The counter gives each list a part of its own; features left from the case before would
        // otherwise come first in the order and could arm the search.
        new_part("cuts" + std::to_string(++parts_) + ".prt");
        for (const auto& [kind, name] : list) {
            const tag_t f = made_feature(kind, NULL_TAG);
            if (name != nullptr) {
                // A failed ASSERT leaves this helper but not the test that called it.
                ASSERT_EQ(UF_OBJ_set_name(f, name), 0) << name;
            }
        }
    }

    std::string master_cut(const char* view, int size = 64)
    {
        // One byte more than the size passed on, all zero, so the text is terminated and reads as
        // empty when nothing is written.
        std::vector<char> text(static_cast<size_t>(size) + 1, '\0');
        EXPECT_EQ(get_master_cut_feature_for_view(view, text.data(), size), 0);
        return text.data();
    }

    int parts_ = 0;
};

TEST_F(Master_Cut, TheCopyBodyCutRightAfterTheViewsCutNamesIt)
{
    using List = std::vector<std::pair<const char*, const char*>>;
    struct Case {
        const char* what;
        List list;
        const char* expected;
    } cases[] = {
        {"right after",
         {{"CUT", "SECTION_A cut"}, {"EXTRUDED", "COPY_BODY_CUT(1234)"}},
         "MASTER_CUT(1234)"},
        {"the cut last", {{"EXTRUDED", "COPY_BODY_CUT(1234)"}, {"CUT", "SECTION_A cut"}}, ""},
        {"another view's cut", {{"CUT", "SECTION_B cut"}, {"EXTRUDED", "COPY_BODY_CUT(5)"}}, ""},
        {"not right after",
         {{"CUT", "SECTION_A cut"}, {"BLOCK", nullptr}, {"EXTRUDED", "COPY_BODY_CUT(7)"}},
         ""},
        {"armed again by a later cut",
         {{"CUT", "SECTION_A cut"},
          {"BLOCK", nullptr},
          {"CUT", "SECTION_A again"},
          {"EXTRUDED", "COPY_BODY_CUT(8)"}},
         "MASTER_CUT(8)"},
        {"a cut kind only", {{"EXTRUDED", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(9)"}}, ""},
        {"nine characters",
         {{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(123456789)"}},
         "MASTER_CUT(123456789)"},
        {"ten characters", {{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(1234567890)"}}, ""},
        {"an empty number", {{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT()"}}, ""},
        {"no closing bracket", {{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(12"}}, ""},
        {"not at the start", {{"CUT", "SECTION_A"}, {"EXTRUDED", "X COPY_BODY_CUT(12)"}}, ""},
    };
    for (const Case& c : cases) {
        // The checks sit partly in the helpers, so the case is named through the scope.
        SCOPED_TRACE(c.what);
        features(c.list);
        EXPECT_EQ(master_cut("SECTION_A"), c.expected);
    }
}

TEST_F(Master_Cut, ABufferTooSmallForTheNameStaysEmpty)
{
    features({{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(1234)"}});
    EXPECT_EQ(master_cut("SECTION_A", 16), ""); // "MASTER_CUT(1234)" needs 17 bytes
    // 10 letters, 2 brackets and 4 digits make 16 characters, and the closing zero makes 17: an
    // exact fit is accepted, and one byte less gives nothing rather than a cut name.
    EXPECT_EQ(master_cut("SECTION_A", 17), "MASTER_CUT(1234)");
}

TEST_F(Master_Cut, AnExceptionIsReportedWithTheViewAndNothingWritten)
{
    features({{"CUT", "SECTION_A"}, {"EXTRUDED", "COPY_BODY_CUT(1234)"}});
    const std::string fault = "NXOpen::Features::FeatureCollection::GetFeatures=ifail:" +
                              std::to_string(NX_status_kernel_failed) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(master_cut("SECTION_A"), "");
    const std::string out = testing::internal::GetCapturedStdout();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the text.
    EXPECT_EQ(out.rfind("ERROR : Exception thrown in 'get_master_cut_feature_for_view' for view "
                        "SECTION_A Message : ",
                        0),
              0u)
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_kernel_failed) + "\n"));
}

} // namespace
