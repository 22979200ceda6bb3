// A stroked drafting aid turned to face the view that draws it flipped: the first of two flipped
// views chosen; a view that shows it as it is keeps it (its box stored unchanged); seen from
// behind and upside down, the flips and the text shift; the box re-ordered only at base angle 0;
// aligned under another PMI; failed queries; the texts laid out in the view-facing plane; the
// initial matrix given back.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/aid_reorient.h"
#include "nx/read/pmi/stroking/text_line_box.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

namespace A = NXOpen::Annotations;
using M9 = std::vector<double>;
using Box = std::vector<double>;

const M9 kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// Seen from behind: x and z reversed, y kept.
const M9 kBehind = {-1, 0, 0, 0, 1, 0, 0, 0, -1};
// Upside down: y and z reversed, x kept.
const M9 kUpsideDown = {1, 0, 0, 0, -1, 0, 0, 0, -1};
constexpr double kH = 5; // the aid's text height

// The box the aligned-to PMI's reader stores (lower y 10).
Box aligned_box = {0, 10, 30, 10, 0, 16, 30, 16};
int aligned_reads = 0;
int aligned_reader(tag_t, int, GCO_Data* slots, int* counter)
{
    ++aligned_reads;
    slots[*counter].entity = create_dimension2(0);
    set_dim_extents_attribute(slots, *counter, aligned_box.data());
    ++*counter;
    return 0;
}

template <typename T>
T* as(tag_t tag)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

class Aid_Reorient : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        reset_pmi_flip_tolerance_log();
        aligned_reads = 0;
        nx_pmi_readers.drafting_aid2_stroke = aligned_reader;
        text_preferences();
        work_ = view("W", kIdentity);
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        clear_extents();
        Reader_Filter_Test::TearDown();
    }

    void clear_extents()
    {
        if (slots_[0].attributes != nullptr) free_attributes(&slots_[0].attributes);
    }
    // Note texts of size 3.5 and aspect 0.6, gap 0.1, line spacing 1.5.
    static void text_preferences()
    {
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        reals[NX_NOTE_ASPECT_REAL] = 0.6;
        reals[NX_NOTE_GAP_REAL] = 0.1;
        reals[NX_NOTE_LINE_SPACING_REAL] = 1.5;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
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
    // A note of these lines at the origin, in the plane of m, shown in the views (the current
    // layout holding W alone, its work view).
    tag_t note(const std::vector<std::string>& lines, const M9& m, const std::vector<tag_t>& views)
    {
        std::vector<std::string> copies = lines;
        std::vector<char*> p;
        for (std::string& s : copies) p.push_back(s.data());
        const double origin[3] = {0, 0, 0};
        tag_t t = NULL_TAG, matrix = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(p.size()), p.data(), origin,
                                     NX_NOTE_ORIENTATION_HORIZONTAL, &t),
                  0);
        EXPECT_EQ(UF_CSYS_create_matrix(m.data(), &matrix), 0);
        EXPECT_EQ(UF_CSYS_edit_matrix_of_object(t, matrix), 0);
        EXPECT_EQ(nx_set_annotation_views(t, views), 0);
        const std::string name = "L" + std::to_string(layouts_++);
        tag_t layout = NULL_TAG;
        EXPECT_EQ(nx_create_layout(name.c_str(), &work_, 1, work_, &layout), 0);
        return t;
    }
    // NX's text box of the aid: upper left (model), length, height.
    static void nx_box(tag_t t, double p[3], double* length, double* height)
    {
        ASSERT_EQ(UF_DRF_ask_annotation_text_box(t, p, length, height), 0);
    }
    std::string run(tag_t t, double base_angle = 0, int extents_flag = 0, int expected = 0)
    {
        in_.tag = t;
        in_.gco_data = slots_;
        in_.slot = 0;
        in_.base_angle = base_angle;
        in_.text_height = kH;
        in_.extents_flag = extents_flag;
        return messages([&] { EXPECT_EQ(reorient_stroked_aid_to_view(in_, &s_), expected); });
    }
    Box stored() const
    {
        Box out(8, 0.0);
        EXPECT_EQ(get_dim_extents_attribute(slots_[0].attributes, out.data()), 1);
        return out;
    }
    bool has_extents() const
    {
        double out[8];
        return get_dim_extents_attribute(slots_[0].attributes, out) == 1;
    }
    static M9 matrix_of(tag_t t)
    {
        tag_t m = NULL_TAG;
        M9 v(9, 0.0);
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        EXPECT_EQ(UF_CSYS_ask_matrix_values(m, v.data()), 0);
        return v;
    }
    static tag_t matrix_tag(tag_t t)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(t, &m), 0);
        return m;
    }
    static void expect_box(const Box& got, const Box& want)
    {
        ASSERT_EQ(got.size(), 8u);
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(got[i], want[i], 1e-9) << i;
    }
    Box state_box() const { return Box(s_.text_box, s_.text_box + 8); }

    tag_t work_ = NULL_TAG;
    int layouts_ = 0;
    GCO_Data slots_[1] = {};
    Aid_Reorient_Input in_;
    Aid_Reorient_State s_;
};

TEST_F(Aid_Reorient, TheFirstOfTwoFlippedViewsIsChosen)
{
    const tag_t f1 = view("F1", kIdentity), f2 = view("F2", kIdentity);
    const tag_t t = note({"AB"}, kBehind, {f1, f2});
    const tag_t initial = matrix_tag(t);
    ASSERT_EQ(UF_DRF_set_suppress_view_update(1), 0);
    const std::string log = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_TRUE(has(log, "UF_DRF_ask_suppress_view_update returns 1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : PMI in 2 views (2 flipped, 0 iso 0 ok)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : annotation orient differs in view (0 of 2) tag " +
                             std::to_string(f1) + " 'F1' \n"));
    EXPECT_TRUE(has(log, "INFO : annotation orient differs in view (1 of 2) tag " +
                             std::to_string(f2) + " 'F2' \n"));
    EXPECT_TRUE(has(log, "INFO : PMI orient does not match view orient\n"
                         "        but PMI is displayed in 2 views [NOT YET FULLY SUPPORTED]\n"
                         "  -- The PMI will be reoriented to that of the FIRST view (0) only\n"));
    // The view-facing matrix: the flipped rows negated; made, tried and the initial given back.
    EXPECT_EQ(M9(s_.v, s_.v + 9), kIdentity);
    EXPECT_EQ(M9(s_.a, s_.a + 9), kBehind);
    ASSERT_NE(s_.matrix_object, NULL_TAG);
    M9 made(9, 0.0);
    ASSERT_EQ(UF_CSYS_ask_matrix_values(s_.matrix_object, made.data()), 0);
    EXPECT_EQ(made, kIdentity);
    EXPECT_TRUE(has(log, "INFO : Dim (Tag " + std::to_string(t) + ") re-oriented\n"));
    EXPECT_EQ(matrix_tag(t), initial);
    EXPECT_EQ(s_.initial_matrix, initial);
}

TEST_F(Aid_Reorient, AViewShowingItAsItIsKeepsItAndItsBoxStoredUnchanged)
{
    const tag_t back = view("BACK", kIdentity), rear = view("REAR", kBehind);
    const tag_t t = note({"AB"}, kBehind, {back, rear});
    const Box reader_box = {1, 2, 3, 2, 1, 4, 3, 4};
    std::copy(reader_box.begin(), reader_box.end(), in_.text_box);
    const std::string log = run(t, 0, 1);
    EXPECT_EQ(s_.reorient, 0);
    EXPECT_EQ(s_.extents_flag, 1);
    EXPECT_EQ(s_.matrix_object, NULL_TAG);
    expect_box(stored(), reader_box);
    EXPECT_TRUE(has(log, "INFO : PMI in 2 views (1 flipped, 0 iso 1 ok)\n")) << log;
    EXPECT_FALSE(has(log, "annotation orient differs"));
    EXPECT_EQ(matrix_of(t), kBehind);
    // Without the reader's box, nothing is stored.
    clear_extents();
    run(t, 0, 0);
    EXPECT_FALSE(has_extents());
}

TEST_F(Aid_Reorient, NoViewOrAFailedCheckLeavesTheAidAsItIs)
{
    const tag_t t = note({"AB"}, kBehind, {});
    const Box reader_box = {1, 2, 3, 2, 1, 4, 3, 4};
    std::copy(reader_box.begin(), reader_box.end(), in_.text_box);
    run(t, 0, 1);
    EXPECT_EQ(s_.reorient, 0);
    expect_box(stored(), reader_box);
    // The aid's matrix cannot be read: no view is asked.
    const tag_t line_tag = line(0, 0, 0, 1, 0, 0);
    const std::string log = run(line_tag);
    EXPECT_EQ(s_.reorient, 0);
    EXPECT_FALSE(has(log, "INFO : PMI in "));
    // Missing arguments.
    EXPECT_EQ(reorient_stroked_aid_to_view(in_, nullptr), -1);
    Aid_Reorient_Input no_slots = in_;
    no_slots.gco_data = nullptr;
    EXPECT_EQ(reorient_stroked_aid_to_view(no_slots, &s_), -1);
}

// Seen from behind (X flipped, Y kept) and upside down (Y flipped): the box's corners in the view
// and the text shift. The box of the behind case, corner c = A.P = (-Px, Py) in the plane: the X
// flip lays it to c.x + L, carried back by A^T to x = Px - L; the Y flip is clear, so it spans
// c.y - h .. c.y.
TEST_F(Aid_Reorient, SeenFromBehindTheTextsShiftByTheFirstLineLength)
{
    const tag_t back = view("BACK", kIdentity);
    const tag_t t = note({"AB", "ABCDEF"}, kBehind, {back});
    double p[3], length = 0, height = 0;
    nx_box(t, p, &length, &height);
    double l0 = 0, h0 = 0;
    ASSERT_EQ(get_text_line0_box_size(t, &l0, &h0), 0);
    ASSERT_GT(length - l0, 1.0); // the second line is the longer
    run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.x_flip, 1);
    EXPECT_EQ(s_.y_flip, 0);
    EXPECT_NEAR(s_.text_shift[0], -l0, 1e-9);
    EXPECT_EQ(s_.text_shift[1], 0);
    EXPECT_EQ(s_.extents_flag, 1);
    const Box want = {p[0] - l0, p[1] - kH, p[0], p[1] - kH, p[0] - l0, p[1], p[0], p[1]};
    expect_box(stored(), want);
    expect_box(state_box(), want);
    EXPECT_EQ(s_.box_height, height);
    // At a base angle of 30 degrees the corners keep the order they were laid out in.
    clear_extents();
    const std::string log = run(t, std::numbers::pi / 6);
    expect_box(stored(), {p[0], p[1], p[0] - l0, p[1], p[0], p[1] - kH, p[0] - l0, p[1] - kH});
    EXPECT_FALSE(has(log, " Dim_extents (re-ordered)\n"));
    EXPECT_TRUE(has(log, " Dim_extents (re-oriented in View Matrix)\n")) << log;
}

TEST_F(Aid_Reorient, AFirstLineThatCannotBeMeasuredTakesNXsBoxLength)
{
    const tag_t back = view("BACK", kIdentity);
    const tag_t t = note({"", "ABCD"}, kBehind, {back});
    double p[3], length = 0, height = 0;
    nx_box(t, p, &length, &height);
    double l0 = 0, h0 = 0;
    ASSERT_NE(get_text_line0_box_size(t, &l0, &h0), 0);
    const std::string log = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_NEAR(s_.text_shift[0], -length, 1e-9);
    EXPECT_FALSE(has(log, "IFO : Text line 0 length"));
}

TEST_F(Aid_Reorient, UpsideDownTheTextsShiftDownAndAThreeLineTextUp)
{
    const tag_t top = view("TOP", kIdentity);
    const tag_t t = note({"AB"}, kUpsideDown, {top});
    run(t);
    EXPECT_EQ(s_.x_flip, 0);
    EXPECT_EQ(s_.y_flip, 1);
    EXPECT_EQ(s_.text_shift[0], 0);
    EXPECT_NEAR(s_.text_shift[1], -kH, 1e-9);
    // Two texts at plane (2, 3, 1): A^T gives (2, -3, -1), the view keeps it; shifted by
    // (0, -5) to (2, -8); the three-line one 2 x 5 x 1.2 = 12 higher.
    UF_DRF_draft_aid_text_info_s texts[2];
    for (auto& x : texts) {
        x.origin[0] = 2;
        x.origin[1] = 3;
        x.origin[2] = 1;
    }
    texts[0].num_lines = 1;
    texts[1].num_lines = 3;
    const std::string log =
        messages([&] { EXPECT_EQ(layout_reoriented_aid_texts(texts, 2, s_), 0); });
    EXPECT_NEAR(texts[0].origin[0], 2, 1e-9);
    EXPECT_NEAR(texts[0].origin[1], -8, 1e-9);
    EXPECT_EQ(texts[0].origin[2], 1);
    EXPECT_NEAR(texts[1].origin[1], 4, 1e-9);
    EXPECT_TRUE(has(log, "INFO : (Orig) text 0, orgAbs (2.000000 -3.000000 -1.000000)\n")) << log;
    EXPECT_TRUE(has(log, "INFO : (after) text 0, org (2.000000 -8.000000 1.000000)\n"));
    EXPECT_FALSE(has(log, "Tot nlines"));
}

TEST_F(Aid_Reorient, BelowAnotherPMITheBoxMovesUnderItsBox)
{
    const tag_t back = view("BACK", kIdentity);
    const tag_t t = note({"AB"}, kBehind, {back});
    const tag_t other = note({"XY"}, kIdentity, {});
    double p[3], length = 0, height = 0;
    nx_box(t, p, &length, &height);
    // The aid's own box spans p.y - 5 .. p.y in the view, its left x p.x - L0.
    double l0 = 0, h0 = 0;
    ASSERT_EQ(get_text_line0_box_size(t, &l0, &h0), 0);
    const double left = p[0] - l0;
    struct Case {
        double lower_y;  // the other box's
        double left_off; // the aid's left x minus the other's
        double x_shift;
    };
    // Overlapping the other box: moved under it, x kept within 0.1, moved beyond; already
    // under it: y kept.
    const Case cases[] = {{p[1] - 2, 0.05, 0}, {p[1] - 2, -2, -2}, {p[1] + 1, 0.05, 0}};
    for (const Case& c : cases) {
        aligned_box = {left - c.left_off, c.lower_y,     left + 30, c.lower_y,
                       left - c.left_off, c.lower_y + 6, left + 30, c.lower_y + 6};
        A::AssociativeOriginData data;
        data.OriginType = A::AssociativeOriginTypeAtAPoint;
        data.AlignmentPosition = 1;
        data.OtherAnnotation = as<A::Annotation>(other);
        as<A::Annotation>(t)->SetAssociativeOrigin(data, {1, 2, 3});
        clear_extents();
        const std::string log = run(t);
        EXPECT_EQ(s_.aligned_pmi, other);
        // Upper y: the other's lower y less half the text height; lower y that less NX's height.
        const bool moved = c.lower_y < p[1];
        const double upper = moved ? c.lower_y - kH / 2 : p[1];
        const double lower = moved ? upper - height : p[1] - kH;
        const double x0 = left - c.x_shift;
        expect_box(stored(),
                   {x0, lower, p[0] - c.x_shift, lower, x0, upper, p[0] - c.x_shift, upper});
        EXPECT_NEAR(s_.y_shift, moved ? p[1] - lower : 0, 1e-9);
        EXPECT_EQ(has(log, " Dim_extents (after Y-shift ("), moved);
        EXPECT_NEAR(s_.x_shift, c.x_shift, 1e-9);
        EXPECT_NEAR(s_.box_height, height, 1e-9);
        EXPECT_TRUE(has(log, "INFO : PMI tag " + std::to_string(t) +
                                 " is positioned below  assoc PMI tag " + std::to_string(other) +
                                 ", with dim_extents :-\n"))
            << log;
        EXPECT_EQ(has(log, " Dim_extents (after X-shift ("), c.x_shift != 0);
        // Text shift: g.x = |L0 cos pi| + X shift.
        EXPECT_NEAR(s_.text_shift[0], -std::fabs(l0 + c.x_shift), 1e-9);
    }
    // Two one-line texts spread over the box height (the first a half height up), both at the
    // box's left x; a single one-line text not spread.
    aligned_box = {left, p[1] - 2, left + 30, p[1] - 2, left, p[1] + 4, left + 30, p[1] + 4};
    run(t);
    UF_DRF_draft_aid_text_info_s one[1];
    one[0].num_lines = 1;
    EXPECT_EQ(layout_reoriented_aid_texts(one, 1, s_), 0);
    EXPECT_NEAR(one[0].origin[1], 0, 1e-9);
    UF_DRF_draft_aid_text_info_s texts[2];
    texts[0].num_lines = texts[1].num_lines = 1;
    const std::string log =
        messages([&] { EXPECT_EQ(layout_reoriented_aid_texts(texts, 2, s_), 0); });
    EXPECT_NEAR(texts[0].origin[0], s_.text_box[0], 1e-9);
    EXPECT_NEAR(texts[1].origin[0], s_.text_box[0], 1e-9);
    EXPECT_NEAR(texts[0].origin[1] - texts[1].origin[1], height / 2, 1e-9);
    EXPECT_NEAR(texts[1].origin[1], 0, 1e-9);
    EXPECT_TRUE(has(log, "INFO : Tot nlines = 2, shiftYincr = ")) << log;
}

TEST_F(Aid_Reorient, FailedQueriesStillReorientWithoutBoxOrMatrix)
{
    const tag_t back = view("BACK", kIdentity);
    const tag_t t = note({"AB"}, kBehind, {back});
    // A failed suppression query is reported and does not stop the stage.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_suppress_view_update=ifail:947004@1"), 0);
    const std::string unasked = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_TRUE(has(unasked, "UF_DRF_ask_suppress_view_update")) << unasked;
    EXPECT_FALSE(has(unasked, "UF_DRF_ask_suppress_view_update returns"));
    ASSERT_EQ(nx_inject_faults(""), 0);
    clear_extents();
    // The reader's box, of the aid's own plane, is neither kept nor stored.
    std::fill(in_.text_box, in_.text_box + 8, 1.0);
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_annotation_text_box=ifail:947004@1+"), 0);
    // Reported with debugging on only.
    progress_log.debug_on = 0;
    EXPECT_FALSE(has(run(t, 0, 1), "calling UF_DRF_ask_annotation_text_box"));
    progress_log.debug_on = 1;
    EXPECT_TRUE(has(run(t, 0, 1), "calling UF_DRF_ask_annotation_text_box"));
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.extents_flag, 0);
    EXPECT_FALSE(has_extents());
    expect_box(state_box(), Box(8, 0.0));
    EXPECT_EQ(s_.text_shift[0], 0);
    EXPECT_EQ(s_.text_shift[1], 0);
    ASSERT_EQ(nx_inject_faults(""), 0);
    ASSERT_EQ(nx_inject_faults("UF_CSYS_create_matrix=ifail:947004@1"), 0);
    const std::string log = run(t);
    EXPECT_EQ(s_.reorient, 1);
    EXPECT_EQ(s_.matrix_object, NULL_TAG);
    EXPECT_TRUE(has(log, "UF_CSYS_create_matrix")) << log;
    EXPECT_EQ(matrix_of(t), kBehind);
    // The matrix made but refused by the aid: the aid keeps its own.
    ASSERT_EQ(nx_inject_faults(""), 0);
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947004@1"), 0);
    const std::string refused = run(t);
    EXPECT_NE(s_.matrix_object, NULL_TAG);
    EXPECT_FALSE(has(refused, "re-oriented\n"));
    EXPECT_EQ(matrix_of(t), kBehind);
}

// The reader gives the aid the view-facing matrix while it strokes it; whichever way it returns,
// the initial one is given back.
TEST_F(Aid_Reorient, TheInitialMatrixIsGivenBack)
{
    const tag_t back = view("BACK", kIdentity);
    const tag_t t = note({"AB"}, kBehind, {back});
    const tag_t initial = matrix_tag(t);
    run(t);
    ASSERT_EQ(s_.reorient, 1);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(t, s_.matrix_object), 0);
    EXPECT_EQ(matrix_of(t), kIdentity);
    const std::string log = messages([&] { EXPECT_EQ(restore_aid_matrix(s_), 0); });
    EXPECT_EQ(matrix_tag(t), initial);
    EXPECT_EQ(matrix_of(t), kBehind);
    EXPECT_TRUE(has(log, "INFO : Reset dim2 orient\n"));
    // Not reoriented: nothing to give back.
    Aid_Reorient_State none;
    none.tag = t;
    none.initial_matrix = s_.matrix_object;
    EXPECT_EQ(restore_aid_matrix(none), 0);
    EXPECT_EQ(matrix_tag(t), initial);
    // A failing edit is reported and answered.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947004@1"), 0);
    int result = 0;
    const std::string failed = messages([&] { result = restore_aid_matrix(s_); });
    EXPECT_EQ(result, 947004);
    EXPECT_TRUE(has(failed, "UF_CSYS_edit_matrix_of_object")) << failed;
}

TEST_F(Aid_Reorient, TheLayoutLeavesAnAidNotReorientedAlone)
{
    UF_DRF_draft_aid_text_info_s text;
    text.origin[0] = 7;
    Aid_Reorient_State none;
    EXPECT_EQ(layout_reoriented_aid_texts(&text, 1, none), 0);
    EXPECT_EQ(text.origin[0], 7);
    Aid_Reorient_State turned;
    turned.reorient = 1;
    EXPECT_EQ(layout_reoriented_aid_texts(nullptr, 1, turned), -1);
    EXPECT_EQ(layout_reoriented_aid_texts(nullptr, 0, turned), 0);
}

} // namespace
