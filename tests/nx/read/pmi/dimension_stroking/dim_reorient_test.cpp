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
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/dimension_stroking/dim_reorient.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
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

// One oblique view against an axis-aligned matrix: rows within a right angle accepted, past one
// flipped (at 0.2 the 45 degree rows are oblique).
TEST_F(Orient_In_Views2, ASingleObliqueViewIsJudgedByItsRows)
{
    nx_reader_environment.view_matrix_tol = 0.2;
    struct Case {
        double degrees;
        int match;
        M9 matrix;
    };
    const Case cases[] = {{45, PMI_VIEW_OBLIQUE, about_z(std::numbers::pi / 4)},
                          {135, PMI_VIEW_FLIPPED, {-1, 0, 0, 0, -1, 0, 0, 0, 1}}};
    for (const Case& c : cases) {
        const M9 turned = about_z(c.degrees * std::numbers::pi / 180);
        const tag_t t = dimension(kIdentity, {view(std::to_string(c.degrees).c_str(), turned)});
        M9 a = kIdentity;
        check(t, &a, 0);
        ASSERT_EQ(count_, 1) << c.degrees;
        EXPECT_EQ(views_[0].match, c.match) << c.degrees;
        expect_matrix(views_[0].matrix, c.matrix, std::to_string(c.degrees));
        EXPECT_EQ(a, kIdentity);
    }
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

// Dimension texts of size 5, aspect 1, no gap: a blank spans 5 x 5 from its baseline.
constexpr double kH = 5;
using Text = Nx_Dimension_Text_Spec;
Text text(int type, double x, double y, const char* line)
{
    Text t;
    t.type = type;
    t.origin[0] = x;
    t.origin[1] = y;
    t.lines = {line};
    return t;
}
// Four blanks at (10, 20): a box 20 long, 5 high, its upper left (10, 25) in the plane.
const std::vector<Text> kValue = {text(NX_DIM_TEXT_VALUE, 10, 20, "    ")};

// The three numbers logged after the text.
Vec3 logged(const std::string& log, const std::string& text)
{
    Vec3 p{NAN, NAN, NAN};
    const size_t at = log.find(text);
    if (at != std::string::npos)
        std::sscanf(log.c_str() + at + text.size(), "%lf %lf %lf", &p.x, &p.y, &p.z);
    return p;
}
constexpr const char* kCorner = "INFO : Text box corner pt - (2D ann) (";
constexpr const char* kXFlipped = "INFO : Text box corner pt (xflip) - (2D ann) (";
constexpr const char* kYFlipped = "INFO : Text box corner pt (yflip) - (2D ann) (";

// The other annotation of an aligned origin stores these extents.
int aligned_reader(tag_t, int, GCO_Data* slots, int* counter)
{
    slots[*counter].entity = create_dimension2(0);
    const double box[8] = {0, 10, 30, 10, 0, 16, 30, 16};
    set_dim_extents_attribute(slots, *counter, box);
    ++*counter;
    return 0;
}

class Dim_Reorient : public Dim_Reorient_Base {
protected:
    void SetUp() override
    {
        Dim_Reorient_Base::SetUp();
        addin_options.view.orient_pmi_in_view = 1;
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        const double values[4] = {kH, 1, 0, 1};
        std::copy_n(values, 4, reals + NX_DIM_TEXT_SIZE_REAL);
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        Dim_Reorient_Base::TearDown();
    }
    tag_t dimension(const M9& m, const std::vector<tag_t>& views,
                    const std::vector<Text>& texts = kValue, int frames = 0)
    {
        const tag_t t = Dim_Reorient_Base::dimension(m, views);
        if (!texts.empty()) {
            EXPECT_EQ(nx_set_dimension_texts(t, texts, frames), 0);
        }
        return t;
    }
    std::string run(tag_t t, double base_angle = 0, int expected = 0, int orientation = 2)
    {
        in_.tag = t;
        in_.subtype = UF_dim_vertical_subtype;
        in_.slots = slots_;
        in_.slot = 0;
        in_.corner_set = true;
        in_.base_angle = base_angle;
        in_.h = kH;
        in_.text_orientation = orientation;
        return messages([&] { EXPECT_EQ(reorient_stroked_dim_to_view(in_, &s_), expected); });
    }
    std::vector<double> stored() const
    {
        std::vector<double> out(GCO_DIM_EXTENTS_VALUES, 0.0);
        EXPECT_EQ(get_dim_extents_attribute(slots_[0].attributes, out.data()), 1);
        return out;
    }
    static void expect_box(const double* got, const std::vector<double>& want,
                           const std::string& what)
    {
        for (int i = 0; i < GCO_DIM_EXTENTS_VALUES; ++i)
            EXPECT_NEAR(got[i], want[i], 1e-9) << what << " [" << i << "]";
    }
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

// Flipped in both views: the first chosen (its flipped matrix the identity, the second's its
// own upside-down one), the view-facing matrix made, tried and the dimension's own given back.
TEST_F(Dim_Reorient, TheFirstOfTwoFlippedViewsIsChosen)
{
    const tag_t f1 = view("F1", kIdentity), f2 = view("F2", kUpsideDown);
    const tag_t t = dimension(kBehind, {f1, f2});
    const tag_t own = matrix_tag(t);
    const std::string log = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.mismatch, 2);
    EXPECT_TRUE(has(log, "INFO : PMI in 2 views (2 flipped, 0 iso 0 ok)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : annotation orient differs in view (0 of 2) tag " +
                             std::to_string(f1) + " 'F1' \n"));
    EXPECT_TRUE(has(log, "INFO : annotation orient differs in view (1 of 2) tag " +
                             std::to_string(f2) + " 'F2' \n"));
    EXPECT_TRUE(has(log, "INFO : orient_status_in_view = 2\n"));
    EXPECT_TRUE(has(log, "INFO : PMI orient does not match view orient\n"
                         "        but PMI is displayed in 2 views [NOT YET FULLY SUPPORTED]\n"
                         "  -- The PMI will be reoriented to that of the FIRST view only\n"));
    expect_matrix(s_.v, kIdentity, "V");
    expect_matrix(s_.v_t, kIdentity, "V^T");
    expect_matrix(s_.a, kBehind, "A");
    expect_matrix(s_.a_t, kBehind, "A^T");
    EXPECT_EQ(s_.x_flip, 1);
    EXPECT_EQ(s_.y_flip, 0);
    EXPECT_EQ(s_.base_angle_flag, 0);
    EXPECT_EQ(s_.previous_matrix, own);
    ASSERT_NE(s_.matrix_object, NULL_TAG);
    M9 made(9, 0.0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(s_.matrix_object, made.data()), 0);
    EXPECT_EQ(made, kIdentity);
    EXPECT_TRUE(has(log, "INFO : Dim (Tag " + std::to_string(t) + ") re-oriented\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Original Annotation Matrix <===> View Matrix\n"));
    EXPECT_EQ(matrix_tag(t), own);
    EXPECT_EQ(matrix_of(t), kBehind);
    // The texts ordered for the layout: the one value text.
    EXPECT_EQ(s_.order.ntexts, 1);
    EXPECT_EQ(s_.order.value_text, 0);
}

// Flipped at a base angle of +-30 degrees with the text angle used: checked again with the
// angle, the matrix turned (R.A, see the view check's test) while the held transpose stays A's,
// the flipped matrix of the turned one taken; without the setting, or within 0.001, not.
TEST_F(Dim_Reorient, TheBaseAngleChecksTheViewsAgain)
{
    struct Case {
        double angle;
        int use_angle;
        bool again;
    };
    const Case cases[] = {
        {kDeg30, 1, true}, {-kDeg30, 1, true}, {kDeg30, 0, false}, {0.0009, 1, false}};
    for (const Case& c : cases) {
        addin_options.view.use_pmi_text_angle = c.use_angle;
        const tag_t t =
            dimension(kBehind, {view(("F" + std::to_string(layouts_)).c_str(), kIdentity)});
        const std::string log = run(t, c.angle);
        const std::string what = std::to_string(c.angle) + " " + std::to_string(c.use_angle);
        EXPECT_EQ(s_.reorient, 1) << what;
        EXPECT_EQ(s_.mismatch, 1) << what;
        char line[96];
        std::snprintf(line, sizeof line,
                      "INFO : Re-checking PMI orient in view(s) for base_angle %f\n", c.angle);
        EXPECT_EQ(has(log, line), c.again) << what << log;
        EXPECT_EQ(s_.base_angle_flag, c.again ? 1 : 0) << what;
        expect_matrix(s_.a_t, kBehind, what);
        const double cs = std::cos(c.angle), sn = std::sin(c.angle);
        if (c.again) {
            expect_matrix(s_.a, {-cs, sn, 0, sn, cs, 0, 0, 0, -1}, what);
            expect_matrix(s_.v, {cs, -sn, 0, sn, cs, 0, 0, 0, 1}, what);
            expect_matrix(s_.v_t, {cs, sn, 0, -sn, cs, 0, 0, 0, 1}, what);
        } else {
            expect_matrix(s_.a, kBehind, what);
            expect_matrix(s_.v, kIdentity, what);
        }
        EXPECT_EQ(matrix_of(t), kBehind) << what;
    }
}

// The text box corner (A.P in the plane) moved where NX draws a flipped text: by the X flip only
// over the dimension line at a base angle beyond 0.01; by the Y flip 3.5 h down with a dual
// text, else over the dimension line at such an angle, else one h down.
TEST_F(Dim_Reorient, TheTextBoxCornerMovesForTheFlips)
{
    struct Case {
        const char* what;
        M9 annotation;
        double angle;
        int use_angle;
        int orientation;
        bool dual;
        const char* moved; // kXFlipped, kYFlipped or null: logged unmoved
        double dx, dy;
    };
    const double s = std::sin(kDeg30);
    const Case cases[] = {
        {"behind, aligned", kBehind, 0, 0, 2, false, nullptr, 0, 0},
        {"behind, over the line, angle used", kBehind, kDeg30, 1, 3, false, kXFlipped, 2 * kH, kH},
        {"behind, over the line", kBehind, kDeg30, 0, 3, false, kXFlipped, -2 * kH * s, 2 * kH * s},
        {"behind, over the line within 0.01", kBehind, 0.005, 1, 3, false, nullptr, 0, 0},
        {"upside down, aligned", kUpsideDown, 0, 0, 2, false, kYFlipped, 0, -kH},
        {"upside down, dual", kUpsideDown, kDeg30, 0, 3, true, kYFlipped, 0, -3.5 * kH},
        {"upside down, over the line", kUpsideDown, kDeg30, 0, 3, false, kYFlipped, 0, 2 * kH * s},
        // Turned by the angle the matrix stays upside down against its view (its y row
        // reversed): 4 h back and 5.5 h down.
        {"upside down, over the line, angle used", kUpsideDown, kDeg30, 1, 3, false, kYFlipped,
         -4 * kH, -5.5 * kH},
    };
    for (const Case& c : cases) {
        addin_options.view.use_pmi_text_angle = c.use_angle;
        std::vector<Text> texts = kValue;
        if (c.dual) texts.push_back(text(NX_DIM_TEXT_DUAL, 30, 20, "  "));
        const tag_t t = dimension(
            c.annotation, {view(("F" + std::to_string(layouts_)).c_str(), kIdentity)}, texts);
        const std::string log = run(t, c.angle, 0, c.orientation);
        ASSERT_EQ(s_.reorient, 1) << c.what;
        EXPECT_EQ(s_.order.dual_text, c.dual ? 1 : -1) << c.what;
        const Vec3 before = logged(log, kCorner);
        ASSERT_FALSE(std::isnan(before.x)) << c.what << log;
        EXPECT_EQ(has(log, kXFlipped), c.moved == kXFlipped) << c.what << log;
        EXPECT_EQ(has(log, kYFlipped), c.moved == kYFlipped) << c.what << log;
        if (c.moved == nullptr) continue;
        const Vec3 after = logged(log, c.moved);
        EXPECT_NEAR(after.x - before.x, c.dx, 1e-5) << c.what;
        EXPECT_NEAR(after.y - before.y, c.dy, 1e-5) << c.what;
        EXPECT_NEAR(after.z, before.z, 1e-6) << c.what;
    }
}

// Upside down, no dual text, aligned: NX's box spans y -25 .. -20 in the model, its corner
// c = A.(10, -25, 0) = (10, 25) in the plane; one h down to (10, 20), the Y flip lays the box up
// from there to 25; back through A^T into the view: x 10 .. 30, y -25 .. -20, NX's box again
// (unmoved it would lie one h below it).
TEST_F(Dim_Reorient, UpsideDownTheCornerGoesDownByOneTextHeight)
{
    const tag_t t = dimension(kUpsideDown, {view("TOP", kIdentity)});
    double p[3], length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(t, p, &length, &height), 0);
    ASSERT_NEAR(length, 20, 1e-12);
    ASSERT_NEAR(height, kH, 1e-12);
    ASSERT_NEAR(p[1], -25, 1e-12); // the plane's (10, 25) upside down
    const std::string log = run(t);
    EXPECT_EQ(s_.y_flip, 1);
    EXPECT_EQ(s_.x_flip, 0);
    const Vec3 moved = logged(log, kYFlipped);
    EXPECT_NEAR(moved.x, 10, 1e-9);
    EXPECT_NEAR(moved.y, 20, 1e-9);
    ASSERT_TRUE(s_.extents_set);
    const std::vector<double> want = {10, -25, 30, -25, 10, -20, 30, -20};
    expect_box(s_.extents, want, "state");
    expect_box(stored().data(), want, "attribute");
    EXPECT_NEAR(s_.box_length, 20, 1e-12);
    EXPECT_NEAR(s_.box_height, kH, 1e-12);
    EXPECT_TRUE(has(log, " Dim_extents (re-ordered)\n")) << log;
}

// Seen from behind (X and Z reversed, base angle 0) the 20 x 5 box spans 20 x 5 in the view; so
// it does in a plane tilted by phi against its view, where the box vector's z is 20 sin 2 phi.
TEST_F(Dim_Reorient, TheTextBoxSpansItsLengthAndHeightInTheView)
{
    const double phi = 0.2, c = std::cos(phi), s = std::sin(phi);
    struct Case {
        const char* what;
        M9 annotation, view;
        double z;
    };
    // The tilted plane: X (0, -1, 0), Y (s, 0, c), Z (-c, 0, s); its view X (0, 1, 0), the same
    // Y, Z (c, 0, -s): X and Z reversed. The corner's offset from the extents' upper left is
    // (20, 0, 0), taken through A and then V^T = A^T D (D the flips) to 20 (2 sc) in z.
    const Case cases[] = {
        {"behind", kBehind, kIdentity, 0},
        {"tilted", {0, -1, 0, s, 0, c, -c, 0, s}, {0, 1, 0, s, 0, c, c, 0, -s}, 20 * 2 * s * c},
    };
    for (const Case& k : cases) {
        const tag_t t = dimension(k.annotation, {view(k.what, k.view)});
        const std::string log = run(t);
        ASSERT_EQ(s_.reorient, 1) << k.what;
        expect_matrix(s_.v, k.view, k.what);
        EXPECT_EQ(s_.x_flip, 1) << k.what;
        EXPECT_EQ(s_.y_flip, 0) << k.what;
        ASSERT_TRUE(s_.extents_set) << k.what;
        const double* e = s_.extents;
        EXPECT_NEAR(e[2] - e[0], 20, 1e-9) << k.what;
        EXPECT_NEAR(e[5] - e[1], kH, 1e-9) << k.what;
        EXPECT_EQ(e[1], e[3]) << k.what;
        EXPECT_EQ(e[4], e[0]) << k.what;
        EXPECT_EQ(e[6], e[2]) << k.what;
        EXPECT_EQ(e[7], e[5]) << k.what;
        expect_box(stored().data(), std::vector<double>(e, e + 8), k.what);
        EXPECT_NEAR(s_.box_vector_z, k.z, 1e-9) << k.what << log;
    }
    // Behind: NX's corner (-10, 25, 0) is (10, 25) in the plane, laid 20 along (the X flip
    // against cos pi) and 5 down, back by A^T: x -30 .. -10, y 20 .. 25, NX's box.
    const tag_t t = dimension(kBehind, {view("again", kIdentity)});
    run(t);
    expect_box(s_.extents, {-30, 20, -10, 20, -30, 25, -10, 25}, "behind");
}

TEST_F(Dim_Reorient, TextsThatCannotBeReadEndTheRead)
{
    const tag_t t = dimension(kBehind, {view("BACK", kIdentity)});
    const tag_t own = matrix_tag(t);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_draft_aid_text_info=ifail:947004@1"), 0);
    const std::string log = run(t, 0, 1);
    EXPECT_TRUE(has(log, "Error - Unable to read text info from dim (tag " + std::to_string(t) +
                             ", subtype 2) for rendering\n"))
        << log;
    EXPECT_EQ(s_.matrix_object, NULL_TAG);
    EXPECT_FALSE(has_extents());
    EXPECT_EQ(matrix_tag(t), own);
    // No text: reported, and the dimension still turned (its box cannot be had).
    const tag_t bare = dimension(kBehind, {view("BARE", kIdentity)}, {});
    const std::string none = run(bare);
    EXPECT_TRUE(has(none, "Error - No text info read from dim (tag " + std::to_string(bare) +
                              ", subtype = 2) for rendering\n"))
        << none;
    EXPECT_TRUE(
        has(none, "please check output - continuing with graphic data (lines/arrows/etc)\n"));
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.order.ntexts, 0);
    EXPECT_FALSE(s_.extents_set);
    EXPECT_NE(s_.matrix_object, NULL_TAG);
}

TEST_F(Dim_Reorient, FailedQueriesStillTurnItWithoutBoxOrMatrix)
{
    const tag_t t = dimension(kBehind, {view("BACK", kIdentity)});
    // The text box: no extents, no attribute, box vector z 0; reported with debugging only.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_annotation_text_box=ifail:947004@1+"), 0);
    progress_log.debug_on = 0;
    EXPECT_FALSE(has(run(t), "calling UF_DRF_ask_annotation_text_box"));
    progress_log.debug_on = 1;
    const std::string unboxed = run(t);
    EXPECT_TRUE(has(unboxed, "calling UF_DRF_ask_annotation_text_box")) << unboxed;
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_FALSE(s_.extents_set);
    EXPECT_FALSE(has_extents());
    EXPECT_EQ(s_.box_vector_z, 0);
    EXPECT_NE(s_.matrix_object, NULL_TAG);
    ASSERT_EQ(nx_inject_faults(""), 0);
    // The matrix cannot be made: none, the dimension keeps its own.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_create_matrix=ifail:947004@1"), 0);
    const std::string unmade = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.matrix_object, NULL_TAG);
    EXPECT_TRUE(has(unmade, "UF_CSYS_create_matrix")) << unmade;
    EXPECT_EQ(matrix_of(t), kBehind);
    ASSERT_EQ(nx_inject_faults(""), 0);
    // Made but refused by the dimension: kept, nothing re-oriented.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947004@1"), 0);
    const std::string refused = run(t);
    EXPECT_NE(s_.matrix_object, NULL_TAG);
    EXPECT_FALSE(has(refused, "re-oriented\n")) << refused;
    EXPECT_EQ(matrix_of(t), kBehind);
}

// Aligned with another annotation: that one's extents logged, nothing else taken from them.
TEST_F(Dim_Reorient, AnAlignedOriginIsLogged)
{
    nx_pmi_readers.drafting_aid2_stroke = aligned_reader;
    const tag_t t = dimension(kBehind, {view("BACK", kIdentity)});
    tag_t other = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &other), 0);
    namespace A = NXOpen::Annotations;
    A::AssociativeOriginData data;
    data.OriginType = A::AssociativeOriginTypeAtAPoint;
    data.AlignmentPosition = PMI_ORIGIN_ALIGNED;
    data.OtherAnnotation = dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(other));
    ASSERT_NE(data.OtherAnnotation, nullptr);
    dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(t))
        ->SetAssociativeOrigin(data, {1, 2, 3});
    const std::string log = run(t);
    EXPECT_TRUE(has(log, "INFO : PMI tag " + std::to_string(t) +
                             " is positioned below  Assoc PMI tag " + std::to_string(other) +
                             ", with dim_extents :-\n"))
        << log;
    EXPECT_TRUE(has(log, " (0.000000 16.000000)                         (30.000000 16.000000)\n"));
    expect_box(s_.extents, {-30, 20, -10, 20, -30, 25, -10, 25}, "its own box");
}

// The reader gives the dimension the view-facing matrix while it strokes it; whichever way it
// returns, its own is given back.
TEST_F(Dim_Reorient, ItsOwnMatrixIsGivenBack)
{
    const tag_t t = dimension(kBehind, {view("BACK", kIdentity)});
    const tag_t own = matrix_tag(t);
    run(t);
    ASSERT_EQ(s_.reorient, 1);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(t, s_.matrix_object), 0);
    EXPECT_EQ(matrix_of(t), kIdentity);
    const std::string log = messages([&] { EXPECT_EQ(restore_dim_matrix(s_), 0); });
    EXPECT_EQ(matrix_tag(t), own);
    EXPECT_EQ(matrix_of(t), kBehind);
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n"));
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947004@1"), 0);
    int result = 0;
    const std::string failed = messages([&] { result = restore_dim_matrix(s_); });
    EXPECT_EQ(result, 947004);
    EXPECT_TRUE(has(failed, "UF_CSYS_edit_matrix_of_object")) << failed;
}

} // namespace
