// A stroked PMI dimension turned to face the view that draws it flipped. The view check with the
// base angle: the matrix turned once at the first view, the flipped matrix of the turned one,
// its own tolerance line, exceptions and the array. The stage: dimensions not turned, the first
// of two flipped views, the re-check with the base angle, the text box corner moved by the flips,
// the extents in the view, failed queries, the matrix tried and given back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"
#include "nx/read/pmi/stroking/view_orientation.h"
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
// Seen from behind: x and z reversed, y kept.
const M9 kBehind = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
// Upside down: y and z reversed, x kept.
const M9 kUpsideDown = {1, 0, 0, 0, -1, 0, 0, 0, -1};
const double kDeg30 = std::numbers::pi / 6;

M9 about_z(double angle)
{
    const double c = std::cos(angle), s = std::sin(angle);
    return {c, s, 0, -s, c, 0, 0, 0, 1};
}
void expect_matrix(const double* got, const M9& want, const std::string& what)
{
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(got[i], want[i], 1e-12) << what << " [" << i << "]";
}

class Dim_Reorient_Base : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        reset_pmi_flip_tolerance_log();
        reset_dim_orient_tolerance_log();
        work_ = view("W", kIdentity);
    }
    void TearDown() override
    {
        free_pmi_views(&views_);
        gco_allocations_left = -1;
        if (slots_[0].attributes != nullptr) free_attributes(&slots_[0].attributes);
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
    // A PMI dimension in the plane of m, shown in the views (a new current layout holding W
    // alone, its work view).
    tag_t dimension(const M9& m, const std::vector<tag_t>& views)
    {
        tag_t t = NULL_TAG, matrix = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &t), 0);
        EXPECT_EQ(UF_CSYS_create_matrix(m.data(), &matrix), 0);
        EXPECT_EQ(UF_CSYS_edit_matrix_of_object(t, matrix), 0);
        EXPECT_EQ(nx_set_annotation_views(t, views), 0);
        const std::string name = "L" + std::to_string(layouts_++);
        tag_t layout = NULL_TAG;
        EXPECT_EQ(nx_create_layout(name.c_str(), &work_, 1, work_, &layout), 0);
        return t;
    }
    static tag_t work_view()
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_work_view(&v), 0);
        return v;
    }
    static tag_t matrix_tag(tag_t t)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        return m;
    }
    static M9 matrix_of(tag_t t)
    {
        M9 v(9, 0.0);
        EXPECT_EQ(UF_CSYS_ask_matrix_values(matrix_tag(t), v.data()), 0);
        return v;
    }
    bool has_extents() const
    {
        double out[GCO_DIM_EXTENTS_VALUES];
        return get_dim_extents_attribute(slots_[0].attributes, out) == 1;
    }

    tag_t work_ = NULL_TAG;
    int layouts_ = 0;
    PMI_view_struct* views_ = nullptr;
    int count_ = -1;
    GCO_Data slots_[1] = {};
};

// --- The view check with the base angle.

class Orient_In_Views2 : public Dim_Reorient_Base {
protected:
    std::string check(tag_t t, M9* matrix, double base_angle, int expected = 0)
    {
        free_pmi_views(&views_);
        return messages([&] {
            EXPECT_EQ(check_pmi_orient_in_views2(t, matrix->data(), &views_, &count_, base_angle),
                      expected);
        });
    }
};

// Seen from behind and turned by +-30 degrees: R.A = (-c, s, 0), (s, c, 0), (0, 0, -1) is handed
// back; against the front view its x and z rows are past a right angle, so the stored flipped
// matrix is (c, -s, 0), (s, c, 0), (0, 0, 1), and the view becomes the work view.
TEST_F(Orient_In_Views2, TheBaseAngleTurnsTheMatrixAtTheFirstView)
{
    for (const double angle : {kDeg30, -kDeg30}) {
        const tag_t front = view(angle > 0 ? "F+" : "F-", kIdentity);
        const tag_t t = dimension(kBehind, {front});
        M9 a = kBehind;
        const std::string log = check(t, &a, angle);
        const double c = std::cos(angle), s = std::sin(angle);
        const std::string what = std::to_string(angle);
        expect_matrix(a.data(), {-c, s, 0, s, c, 0, 0, 0, -1}, what);
        ASSERT_EQ(count_, 1) << what;
        EXPECT_EQ(views_[0].match, PMI_VIEW_FLIPPED) << what;
        expect_matrix(views_[0].matrix, {c, -s, 0, s, c, 0, 0, 0, 1}, what);
        EXPECT_EQ(work_view(), front) << what;
        EXPECT_EQ(occurrences(log, "INFO : Applying base_angle rot to aMatrix\n"), 1) << log;
        EXPECT_TRUE(has(log, "INFO :  aMatrix\n-1.000000 0.000000 0.000000 \n")) << log;
        EXPECT_TRUE(has(log, "INFO : base_angle x aMatrix\n"));
        EXPECT_TRUE(has(log, "INFO : Rot Ann-View Vector angle diff (X Y Z) = "));
        EXPECT_TRUE(has(log, "INFO : aMatrix x base_angle\n"));
        EXPECT_TRUE(has(log, "INFO : Ann Rot-View Vector angle diff (X Y Z) = "));
        // Before the turn, the given matrix against the view.
        EXPECT_TRUE(has(log, "INFO : Orig Ann-View 'F" + std::string(angle > 0 ? "+" : "-") +
                                 "' Vector angle diff (X Y Z) = 3.141593 0.000000 3.141593\n"))
            << log;
        EXPECT_FALSE(has(log, "rot angles")) << log;
    }
}

// Two views that accept the turned matrix as oblique: three passes, the matrix turned in the
// first alone; a base angle within 0.001 leaves it as it is.
TEST_F(Orient_In_Views2, TheMatrixIsTurnedOnceWhateverThePasses)
{
    // At 0.3 the turned rows' 0.5 stays oblique in every pass (0.1, 0.2, 0.3).
    nx_reader_environment.view_matrix_tol = 0.3;
    const M9 turned = about_z(kDeg30);
    const tag_t t = dimension(kIdentity, {view("A", turned), view("B", turned)});
    M9 a = kIdentity;
    const std::string log = check(t, &a, kDeg30);
    ASSERT_EQ(count_, 2);
    EXPECT_EQ(occurrences(log, "View iso = "), 6) << log;
    EXPECT_EQ(occurrences(log, "INFO : Applying base_angle rot to aMatrix\n"), 1);
    EXPECT_EQ(occurrences(log, "INFO : base_angle x aMatrix\n"), 6);
    expect_matrix(a.data(), turned, "turned once");
    for (int i = 0; i < 2; ++i) EXPECT_EQ(views_[i].match, PMI_VIEW_OBLIQUE) << i;
    M9 b = kIdentity;
    const std::string small = check(t, &b, 0.0009);
    EXPECT_EQ(b, kIdentity);
    EXPECT_FALSE(has(small, "Applying base_angle"));
}

TEST_F(Orient_In_Views2, ItsToleranceLineIsItsOwnOncePerProcess)
{
    const tag_t t = dimension(kIdentity, {view("A", kIdentity)});
    M9 a = kIdentity;
    messages([&] { check_pmi_orient_in_views(t, a.data(), &views_, &count_); });
    free_pmi_views(&views_);
    EXPECT_EQ(occurrences(check(t, &a, 0), "INFO : Tol used for deciding flip = 0.500000\n"), 1);
    EXPECT_FALSE(has(check(t, &a, 0), "Tol used for deciding flip"));
}

TEST_F(Orient_In_Views2, NoViewsAnArrayThatCannotBeHadAndMissingArguments)
{
    const tag_t t = dimension(kIdentity, {});
    M9 a = kIdentity;
    check(t, &a, kDeg30);
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    const tag_t shown = dimension(kIdentity, {view("A", kIdentity)});
    gco_allocations_left = 0;
    const std::string log = check(shown, &a, 0, -1);
    gco_allocations_left = -1;
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    EXPECT_TRUE(
        has(log, "Error: malloc'ing PMI_view_struct for PMI tag " + std::to_string(shown) + "\n"))
        << log;
    EXPECT_EQ(check_pmi_orient_in_views2(t, nullptr, &views_, &count_, 0), -1);
    EXPECT_EQ(check_pmi_orient_in_views2(t, a.data(), nullptr, &count_, 0), -1);
    EXPECT_EQ(check_pmi_orient_in_views2(t, a.data(), &views_, nullptr, 0), -1);
}

// Written to the standard output; no view handed out, also when the array was already made and
// only partly filled (its zero entries would read as flipped views).
TEST_F(Orient_In_Views2, ExceptionsAreWrittenAndNoViewsGiven)
{
    const tag_t t = dimension(kIdentity, {view("A", kIdentity), view("B", kIdentity)});
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::Annotation::GetViews=text:3520016/Bad "
                               "views@1;NXOpen::View::Matrix=text:boom@2"),
              0);
    M9 a = kIdentity;
    std::string out = quillon_test::stdout_of([&] { check(t, &a, 0); });
    EXPECT_EQ(out, "ERROR : Exception thown in 'check_pmi_orient_in_views2' for tag " +
                       std::to_string(t) + " Message : Bad views Code : 3520016\n");
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    out = quillon_test::stdout_of([&] { check(t, &a, 0); });
    EXPECT_EQ(out, "ERROR : Unknown Exception thown for PMI Tag " + std::to_string(t) + "\n");
    EXPECT_EQ(count_, 0);
    EXPECT_EQ(views_, nullptr);
    ASSERT_EQ(nx_inject_faults(""), 0);
    check(t, &a, 0);
    EXPECT_EQ(count_, 2);
}

// --- The stage.

class Dim_Reorient : public Dim_Reorient_Base {
protected:
    void SetUp() override
    {
        Dim_Reorient_Base::SetUp();
        addin_options.view.orient_pmi_in_view = 1;
    }
    std::string run(tag_t t, double base_angle = 0, int expected = 0, int orientation = 2)
    {
        in_.tag = t;
        in_.subtype = UF_dim_vertical_subtype;
        in_.slots = slots_;
        in_.slot = 0;
        in_.base_angle = base_angle;
        in_.h = kH;
        in_.text_orientation = orientation;
        return messages([&] { EXPECT_EQ(reorient_stroked_dim_to_view(in_, &s_), expected); });
    }
    static constexpr double kH = 5;
    Dim_Reorient_Input in_;
    Dim_Reorient_State s_;
};

TEST_F(Dim_Reorient, ADimensionNotFlippedInEveryViewIsNotTurned)
{
    struct Case {
        const char* what;
        M9 annotation;
        std::vector<M9> views;
        const char* counted; // empty: no view counted
    };
    const Case cases[] = {
        {"in no view", kBehind, {}, ""},
        {"as its view", kIdentity, {kIdentity}, "INFO : PMI in 1 views (0 flipped, 0 iso 1 ok)\n"},
        {"flipped in one, agreeing in another",
         kBehind,
         {kIdentity, kBehind},
         "INFO : PMI in 2 views (1 flipped, 0 iso 1 ok)\n"},
    };
    int k = 0;
    for (const Case& c : cases) {
        std::vector<tag_t> views;
        for (const M9& m : c.views) views.push_back(view(("V" + std::to_string(k++)).c_str(), m));
        const tag_t t = dimension(c.annotation, views);
        const tag_t own = matrix_tag(t);
        addin_options.view.use_pmi_text_angle = 1;
        const std::string log = run(t, kDeg30);
        EXPECT_EQ(s_.tag, t) << c.what;
        EXPECT_EQ(s_.reorient, 0) << c.what;
        EXPECT_EQ(s_.base_angle_flag, 0) << c.what;
        EXPECT_EQ(s_.mismatch, 0) << c.what;
        EXPECT_EQ(s_.matrix_object, NULL_TAG) << c.what;
        EXPECT_FALSE(s_.extents_set) << c.what;
        EXPECT_FALSE(has_extents()) << c.what;
        EXPECT_EQ(matrix_tag(t), own) << c.what;
        expect_matrix(s_.a, c.annotation, c.what);
        EXPECT_TRUE(has(log, "INFO : checking PMI orient in view(s)\n")) << c.what;
        EXPECT_TRUE(has(log, "INFO : orient_status_in_view = 0\n")) << c.what << log;
        EXPECT_EQ(has(log, "INFO : PMI in "), c.counted[0] != '\0') << c.what;
        if (c.counted[0] != '\0') {
            EXPECT_TRUE(has(log, c.counted)) << c.what << log;
        }
        EXPECT_FALSE(has(log, "Re-checking")) << c.what;
        EXPECT_FALSE(has(log, "annotation orient differs")) << c.what;
        // Nothing to give back.
        EXPECT_EQ(restore_dim_matrix(s_), 0);
        EXPECT_EQ(matrix_tag(t), own);
    }
    // Not an annotation: its matrix cannot be read, no view is asked.
    const std::string log = run(line(0, 0, 0, 1, 0, 0));
    EXPECT_EQ(s_.reorient, 0);
    EXPECT_FALSE(has(log, "INFO : checking PMI orient"));
    // Missing arguments.
    EXPECT_EQ(reorient_stroked_dim_to_view(in_, nullptr), -1);
    Dim_Reorient_Input no_slots = in_;
    no_slots.slots = nullptr;
    EXPECT_EQ(reorient_stroked_dim_to_view(no_slots, &s_), -1);
}

} // namespace
