// A PMI annotation against the model views it is shown in: no views; a matching view; rows the
// view turns past a right angle negated, the view made the work view (unless it was); oblique
// annotations and views; the passes of KW_VIEW_MATRIX_TOL 0.3 over three views at 0.1, 0.2,
// 0.3, none after a pass in which a view failed; the tolerance line once; the array that cannot
// be had; NX exceptions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/progress_capture.h"

using reader_filter_test::has;
using reader_filter_test::occurrences;
using reader_filter_test::Reader_Filter_Test;

namespace {

using M9 = std::vector<double>;
const M9 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// The x row opposite the identity's (and z with it, to stay a rotation).
const M9 kXOpposite = {-1, 0, 0, 0, 1, 0, 0, 0, -1};

// A rotation about z whose x row is (c, s, 0).
M9 about_z(double s)
{
    const double c = std::sqrt(1 - s * s);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}
M9 about_z_degrees(double degrees)
{
    const double a = degrees * std::acos(-1.0) / 180;
    return {std::cos(a), std::sin(a), 0, -std::sin(a), std::cos(a), 0, 0, 0, 1};
}
// About x by 45 degrees: y and z oblique, x not.
const double kR = std::sqrt(0.5);
const M9 kAboutX45 = {1, 0, 0, 0, kR, kR, 0, -kR, kR};

class Orient_In_Views : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        reset_pmi_flip_tolerance_log();
        work_ = view("W", kIdentity);
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &note_), 0);
    }
    void TearDown() override
    {
        free_pmi_views(&views_);
        gco_allocations_left = -1;
        Reader_Filter_Test::TearDown();
    }

    tag_t view(const char* name, const M9& m)
    {
        Nx_Model_View_Spec spec;
        spec.name = name;
        spec.matrix = m.data();
        tag_t v = NULL_TAG;
        EXPECT_EQ(nx_create_model_view(&spec, &v), 0) << name;
        return v;
    }
    // The note shown in these views; a new current layout ("L" the first) holds W alone, its
    // work view.
    void show_in(const std::vector<tag_t>& views)
    {
        ASSERT_EQ(nx_set_annotation_views(note_, views), 0);
        const std::string name = layouts_++ == 0 ? "L" : "L" + std::to_string(layouts_);
        tag_t layout = NULL_TAG;
        ASSERT_EQ(nx_create_layout(name.c_str(), &work_, 1, work_, &layout), 0);
    }
    int layouts_ = 0;
    std::string check(const M9& matrix, int expected = 0)
    {
        free_pmi_views(&views_);
        return messages([&] {
            EXPECT_EQ(check_pmi_orient_in_views(note_, matrix.data(), &views_, &count_), expected);
        });
    }
    static tag_t work_view()
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&v), 0);
        return v;
    }
    M9 stored(int i) const { return M9(views_[i].matrix, views_[i].matrix + 9); }

    tag_t work_ = NULL_TAG, note_ = NULL_TAG;
    PMI_view_struct* views_ = nullptr;
    int count_ = -1;
};

TEST_F(Orient_In_Views, AnAnnotationInNoViewHasNone)
{
    check(kIdentity);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    // Nor has an object that is no annotation; missing arguments are refused.
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(check_pmi_orient_in_views(l, kIdentity.data(), &views_, &count_), 0);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(check_pmi_orient_in_views(note_, nullptr, &views_, &count_), -1);
    EXPECT_EQ(check_pmi_orient_in_views(note_, kIdentity.data(), nullptr, &count_), -1);
    EXPECT_EQ(views_, nullptr);
}

TEST_F(Orient_In_Views, AMatchingViewKeepsItsOwnMatrix)
{
    const tag_t front = view("F1", kIdentity);
    show_in({front});
    const std::string log = check(kIdentity);
    ASSERT_EQ(count_, 1);
    EXPECT_STREQ(views_[0].view_name, "F1");
    EXPECT_EQ(views_[0].view_tag, front);
    EXPECT_EQ(views_[0].match, PMI_VIEW_MATCHES);
    EXPECT_EQ(stored(0), kIdentity);
    EXPECT_EQ(work_view(), work_);
    EXPECT_TRUE(has(log, "INFO : Ann Tag " + std::to_string(note_) + " is in view 'F1'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : View Matrix is\n1.000000 0.000000 0.000000\n"));
    EXPECT_TRUE(has(log, "INFO : Orig Ann-View 'F1' Vector angle diff (X Y Z) = 0.000000 "
                         "0.000000 0.000000\n"));
    EXPECT_TRUE(has(log, "INFO : ann_iso = 0 (0 0 0), View iso = 0 (0 0 0)\n"));
}

TEST_F(Orient_In_Views, AnOppositeXRowIsFlippedAndItsViewMadeTheWorkView)
{
    const tag_t back = view("BACK", kIdentity);
    show_in({back});
    const std::string log = check(kXOpposite);
    ASSERT_EQ(count_, 1);
    EXPECT_EQ(views_[0].match, PMI_VIEW_FLIPPED);
    // Rows x and z turned by pi: negated; y kept.
    EXPECT_EQ(stored(0), (M9{1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(work_view(), back);
    EXPECT_TRUE(has(log, "INFO : Current View Layout 'L'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Current work view (Tag " + std::to_string(work_) + ") is 'W'\n"));
    EXPECT_TRUE(has(log, "INFO : New work view (Tag " + std::to_string(back) + ") is 'BACK'\n"));
}

TEST_F(Orient_In_Views, AFlippedWorkViewStaysWhereItIs)
{
    show_in({work_});
    const std::string log = check(kXOpposite);
    ASSERT_EQ(count_, 1);
    EXPECT_EQ(views_[0].match, PMI_VIEW_FLIPPED);
    EXPECT_EQ(work_view(), work_);
    EXPECT_FALSE(has(log, "INFO : New work view")) << log;
    EXPECT_TRUE(has(log, "INFO : Current work view (Tag " + std::to_string(work_) + ") is 'W'\n"));
}

TEST_F(Orient_In_Views, ObliqueAnnotationsAndViewsByTheirRows)
{
    struct Case {
        const char* what;
        M9 annotation, view;
        bool single;
        int match;
        M9 matrix; // empty: the view's
    };
    // At 0.5 no element but 0.5 itself is oblique: 0.2 lets 45 degrees be.
    nx_reader_environment.view_matrix_tol = 0.2;
    const M9 flipped_45 = {-1, 0, 0, 0, kR, kR, 0, kR, -kR};
    const Case cases[] = {
        // Annotation oblique in x and y, the view not: accepted.
        {"oblique ann", about_z_degrees(45), kIdentity, true, PMI_VIEW_OBLIQUE, {}},
        // Oblique in y only, x about the view's: no row past a right angle, so it matches.
        {"ann y oblique", kAboutX45, kIdentity, true, PMI_VIEW_MATCHES, kAboutX45},
        {"ann y oblique, x opposite", flipped_45, kIdentity, true, PMI_VIEW_FLIPPED, kAboutX45},
        // The view oblique, one view: its rows within a right angle are accepted...
        {"oblique view", kIdentity, about_z_degrees(45), true, PMI_VIEW_OBLIQUE, {}},
        // ... past one they are flipped.
        {"turned view",
         kIdentity,
         about_z_degrees(135),
         true,
         PMI_VIEW_FLIPPED,
         {-1, 0, 0, 0, -1, 0, 0, 0, 1}},
        // Its x row within a right angle, its y row past one: y and z flipped.
        {"view y turned",
         kIdentity,
         {0.8, 0.6, 0, 0.6, -0.8, 0, 0, 0, -1},
         true,
         PMI_VIEW_FLIPPED,
         {1, 0, 0, 0, -1, 0, 0, 0, -1}},
        // Among two views the same one is only oblique.
        {"turned view of two", kIdentity, about_z_degrees(135), false, PMI_VIEW_OBLIQUE, {}},
        {"both oblique", about_z_degrees(45), about_z_degrees(30), true, PMI_VIEW_OBLIQUE, {}},
    };
    int k = 0;
    for (const Case& c : cases) {
        const std::string name = "V" + std::to_string(k++);
        const tag_t v = view(name.c_str(), c.view);
        if (c.single)
            show_in({v});
        else
            show_in({v, work_});
        check(c.annotation);
        ASSERT_EQ(count_, c.single ? 1 : 2) << c.what;
        EXPECT_EQ(views_[0].match, c.match) << c.what;
        const M9 expected = c.matrix.empty() ? c.view : c.matrix;
        for (int i = 0; i < 9; ++i) EXPECT_NEAR(views_[0].matrix[i], expected[i], 1e-12) << c.what;
    }
}

TEST_F(Orient_In_Views, ThreeViewsArePassedAtAThirdTwoThirdsAndAllOfTheTolerance)
{
    setenv("KW_VIEW_MATRIX_TOL", "0.3", 1);
    read_nx_reader_environment();
    unsetenv("KW_VIEW_MATRIX_TOL");
    ASSERT_EQ(nx_reader_environment.view_matrix_tol, 0.3);
    progress_log.debug_on = 1;
    // Oblique while the tolerance is at most 0.15, 0.25; never.
    show_in({view("A", about_z(0.15)), view("B", about_z(0.25)), view("C", kIdentity)});
    const std::string log = check(kIdentity);
    ASSERT_EQ(count_, 3);
    const std::string pass_01 = "View iso = 1 (1 1 0)\n", clear = "View iso = 0 (0 0 0)\n";
    std::vector<std::string> flags;
    for (size_t at = log.find("View iso = "); at != std::string::npos;
         at = log.find("View iso = ", at + 1))
        flags.push_back(log.substr(at, log.find('\n', at) - at + 1));
    const std::vector<std::string> expected = {pass_01, pass_01, clear,  // 0.1
                                               clear,   pass_01, clear,  // 0.2
                                               clear,   clear,   clear}; // 0.3
    EXPECT_EQ(flags, expected) << log;
    // The last pass decides: each matches within 0.3.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(views_[i].match, PMI_VIEW_MATCHES) << i;
    EXPECT_EQ(occurrences(log, "INFO : Tol used for deciding flip = 0.300000\n"), 1);
    // Once per process.
    EXPECT_FALSE(has(check(kIdentity), "Tol used for deciding flip"));
}

TEST_F(Orient_In_Views, NoPassFollowsOneInWhichAViewFailed)
{
    const tag_t a = view("A", about_z(0.15)), b = view("B", kXOpposite), c = view("C", kIdentity);
    show_in({a, b, c});
    const std::string log = check(kIdentity);
    ASSERT_EQ(count_, 3);
    EXPECT_EQ(occurrences(log, "View iso = "), 3) << log;
    EXPECT_EQ(views_[1].match, PMI_VIEW_FLIPPED);
    EXPECT_EQ(stored(1), kXOpposite);
    EXPECT_EQ(views_[2].match, PMI_VIEW_MATCHES); // the pass went on
    EXPECT_EQ(views_[2].view_tag, c);
    EXPECT_EQ(work_view(), b);
}

TEST_F(Orient_In_Views, AnArrayThatCannotBeHadIsAnError)
{
    show_in({view("A", kIdentity)});
    gco_allocations_left = 0;
    const std::string log = check(kIdentity, -1);
    gco_allocations_left = -1;
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    EXPECT_TRUE(
        has(log, "Error: malloc'ing PMI_view_struct for PMI tag " + std::to_string(note_) + "\n"))
        << log;
}

TEST_F(Orient_In_Views, AnNXExceptionIsWrittenAndNoViewsGiven)
{
    ASSERT_EQ(UF_OBJ_delete_object(note_), 0);
    std::string out = quillon_test::stdout_of([&] { check(kIdentity); });
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'check_pmi_orient_in_views' for tag " +
                             std::to_string(note_) + " Message : "))
        << out;
}

TEST_F(Orient_In_Views, ScriptedExceptionsAreWrittenWhole)
{
    show_in({view("A", kIdentity)});
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Annotation::GetViews=text:3520016/Bad "
                               "views@1;NXOpen::Annotations::Annotation::GetViews=text:boom@2"),
              0);
    std::string out = quillon_test::stdout_of([&] { check(kIdentity); });
    EXPECT_EQ(out, "ERROR : Exception thrown in 'check_pmi_orient_in_views' for tag " +
                       std::to_string(note_) + " Message : Bad views Code : 3520016\n");
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    out = quillon_test::stdout_of([&] { check(kIdentity); });
    EXPECT_EQ(out, "ERROR : Unknown Exception thrown for PMI Tag " + std::to_string(note_) + "\n");
    EXPECT_EQ(count_, 0);
    // The third call is not scripted.
    check(kIdentity);
    EXPECT_EQ(count_, 1);
}

} // namespace
