// The basic leader of a stroked drafting aid: drawn from the first association's point to the
// text box NX gives (left or right edge by the leader side), a balloon's circle square, a
// reoriented aid's stored box (the side the point lies on when flipped in X), or the text origin
// without a box; nothing without an association, with a leader already there or for a geometric
// kind; failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>
#include <string>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/stroking/aid_basic_leader.h"
#include "nx/read/pmi/stroking/aid_reorient.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/pmi/leaders/leader_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using reader_filter_test::has;

namespace {

constexpr double kEps = 1e-9;
// The association point (in the text's plane at z 2: the record's plane is the identity).
constexpr double kPoint[3] = {-10, 4, 2};

class Aid_Basic_Leader : public leader_test::Leader_Test {
protected:
    // Labels made from here on have texts of size 3.5 that NX can lay out.
    void SetUp() override
    {
        Leader_Test::SetUp();
        int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
        double mpr[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", d[NX_DRF_SYMBOL_BUFSIZE] = "";
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = 3.5;
        mpr[DRF_AID_TEXT.real_base + DRF_KIND_ASPECT] = 1;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    void TearDown() override
    {
        nx_clear_faults();
        Leader_Test::TearDown();
    }
    // A label whose leader is attached to a point object, ending at `at`.
    tag_t associated_label(const double at[3] = kPoint)
    {
        const tag_t p = point(at[0], at[1], at[2]);
        const char rows[1][NX_NOTE_ROW_SIZE] = {"LABEL"};
        UF_DRF_object_s leader;
        UF_DRF_init_object_structure(&leader);
        leader.object_tag = p;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, leader_test::ORIGIN, NX_LEADER_ATTACH_OBJECT,
                                      &leader, at, &tag),
                  0);
        return tag;
    }
    Aid_Basic_Leader_Input input(tag_t tag, const Aid_Reorient_State* view = nullptr)
    {
        Aid_Basic_Leader_Input in{};
        in.tag = tag;
        in.slots = model_.slots();
        in.aid_slot = id_;
        in.gco_id = &cur_;
        in.view = view;
        std::copy_n(leader_test::ORIGIN, 3, in.origin);
        in.leader_side = 1;
        in.arrow_size = 1;
        in.line_font = 1;
        return in;
    }
    int run(const Aid_Basic_Leader_Input& in, std::string* log = nullptr)
    {
        int rc = -5;
        const std::string text = messages([&] { rc = add_stroked_aid_basic_leader(in, record()); });
        if (log != nullptr) *log = text;
        return rc;
    }
    // The leader lines of the record.
    int leaders()
    {
        int n = 0;
        for (int g = 0; g < graphics(); ++g) n += graphic(g).type == DIM2_ROLE_LEADER ? 1 : 0;
        return n;
    }
    const Dim2_Line* leader_line()
    {
        for (int g = 0; g < graphics(); ++g)
            if (graphic(g).type == DIM2_ROLE_LEADER) return &line(g);
        return nullptr;
    }
    void expect_leader(double x0, double y0, double x1, double y1)
    {
        const Dim2_Line* l = leader_line();
        ASSERT_NE(l, nullptr);
        EXPECT_NEAR(l->start.x, x0, kEps);
        EXPECT_NEAR(l->start.y, y0, kEps);
        EXPECT_NEAR(l->end.x, x1, kEps);
        EXPECT_NEAR(l->end.y, y1, kEps);
    }
    // A balloon record with its stroked circle centred (20, 23), radius 3, and a stroked line.
    void balloon()
    {
        record()->dim_type = DIM2_KIND_BALLOON;
        GCO_Dim2_Graphics* c = quillon_test::arc_of(20, 23, 3, 0, 2 * std::numbers::pi);
        c->type = DIM2_ROLE_RENDER_TEXT;
        quillon_test::add_graphics(record(), c);
        add_render_line(0, 0, 1, 1);
    }
    int cur_ = 0;
};

// In its own plane the leader meets the box NX lays the label's text out in.
TEST_F(Aid_Basic_Leader, ToTheTextBoxNxGives)
{
    const tag_t tag = associated_label();
    double box[TEXT_BOX_VALUES];
    ASSERT_EQ(get_annotation_extenst(tag, record(), box), 0);
    std::string log;
    EXPECT_EQ(run(input(tag), &log), 0);
    EXPECT_TRUE(has(log, "INFO : num leaders = 1\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Creating basic leader using extents\n")) << log;
    EXPECT_EQ(leaders(), 1);
    expect_leader(kPoint[0], kPoint[1], box[0], (box[1] + box[7]) / 2);
    EXPECT_EQ(model_.slot(id_).entity, record());
    EXPECT_EQ(cur_, 0);
    // The right edge for another side.
    fresh_record();
    Aid_Basic_Leader_Input in = input(tag);
    in.leader_side = 2;
    EXPECT_EQ(run(in), 0);
    expect_leader(kPoint[0], kPoint[1], box[2], (box[1] + box[7]) / 2);
}

TEST_F(Aid_Basic_Leader, BalloonMeetsTheSquareRoundItsCircle)
{
    balloon();
    EXPECT_EQ(run(input(associated_label())), 0);
    // The square [17, 23] x [20, 26]: its left edge's middle.
    expect_leader(kPoint[0], kPoint[1], 17, 23);
    // A balloon without its circle meets NX's box.
    fresh_record(DIM2_KIND_BALLOON);
    add_render_line(0, 0, 1, 1);
    const tag_t tag = associated_label();
    double box[TEXT_BOX_VALUES];
    ASSERT_EQ(get_annotation_extenst(tag, record(), box), 0);
    EXPECT_EQ(run(input(tag)), 0);
    expect_leader(kPoint[0], kPoint[1], box[0], (box[1] + box[7]) / 2);
}

TEST_F(Aid_Basic_Leader, ToTheTextOriginWithoutABox)
{
    const tag_t tag = associated_label();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_annotation_text_box=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(run(input(tag), &log), 0);
    EXPECT_TRUE(has(log, "INFO : Creating basic leader\n")) << log;
    EXPECT_FALSE(has(log, "using extents")) << log;
    expect_leader(kPoint[0], kPoint[1], leader_test::ORIGIN[0], leader_test::ORIGIN[1]);
}

// Nothing is called for: no association, a leader graphic already there, a geometric kind.
TEST_F(Aid_Basic_Leader, NothingCalledFor)
{
    const char rows[1][NX_NOTE_ROW_SIZE] = {"FREE"};
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t free_label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, leader_test::ORIGIN, NX_LEADER_ATTACH_POSITION, &none,
                                  kPoint, &free_label),
              0);
    std::string log;
    EXPECT_EQ(run(input(free_label), &log), 0);
    EXPECT_FALSE(has(log, "num leaders")) << log;
    EXPECT_EQ(graphics(), 0);

    const tag_t tag = associated_label();
    Aid_Basic_Leader_Input in = input(tag);
    in.geometric = 1;
    EXPECT_EQ(run(in, &log), 0);
    EXPECT_TRUE(has(log, "INFO : num leaders = 1\n")) << log;
    EXPECT_FALSE(has(log, "Creating basic leader")) << log;
    EXPECT_EQ(graphics(), 0);

    quillon_test::add_graphics(record(), quillon_test::line_of(0, 0, 5, 5, DIM2_ROLE_LEADER));
    EXPECT_EQ(run(input(tag), &log), 0);
    EXPECT_EQ(graphics(), 1);
    EXPECT_FALSE(has(log, "Creating basic leader")) << log;
}

TEST_F(Aid_Basic_Leader, AssociationQueryFailingIsReported)
{
    const tag_t tag = associated_label();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_associativity_data=ifail:947004@1"), 0);
    std::string log;
    EXPECT_EQ(run(input(tag), &log), 0);
    EXPECT_TRUE(has(log, "calling UF_DRF_ask_associativity_data")) << log;
    EXPECT_EQ(graphics(), 0);
}

// A reoriented aid: the stored box, in the view-facing plane; flipped in X the leader takes the
// side the point lies on in the view, whatever the preference.
struct Side_Case {
    int x_flip, preference;
    double point_x;
    double end_x;
};
class Aid_Basic_Leader_Side : public Aid_Basic_Leader,
                              public ::testing::WithParamInterface<Side_Case> {};

TEST_P(Aid_Basic_Leader_Side, StoredBoxAndSide)
{
    const Side_Case& c = GetParam();
    const double at[3] = {c.point_x, 4, 2};
    const tag_t tag = associated_label(at);
    Aid_Reorient_State s;
    s.reorient = 1;
    s.x_flip = c.x_flip;
    s.extents_flag = 1;
    const double box[8] = {40, 50, 60, 50, 40, 54, 60, 54};
    std::copy_n(box, 8, s.text_box);
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy_n(identity, 9, s.a), std::copy_n(identity, 9, s.a_t);
    std::copy_n(identity, 9, s.v), std::copy_n(identity, 9, s.v_t);
    Aid_Basic_Leader_Input in = input(tag, &s);
    in.leader_side = c.preference;
    std::string log;
    EXPECT_EQ(run(in, &log), 0);
    EXPECT_TRUE(has(log, "INFO : (New) dim_extents [0], [1] = 40.000000 50.000000\n")) << log;
    expect_leader(c.point_x, 4, c.end_x, 52);
}
INSTANTIATE_TEST_SUITE_P(Sides, Aid_Basic_Leader_Side,
                         ::testing::Values(Side_Case{0, 1, 0, 40}, Side_Case{0, 2, 0, 60},
                                           // Flipped: left of the box, the left edge.
                                           Side_Case{1, 2, 0, 40},
                                           // Flipped: right of the box, the right edge.
                                           Side_Case{1, 1, 70, 60},
                                           // Flipped, within the box's x: the preference.
                                           Side_Case{1, 2, 50, 60}));

TEST_F(Aid_Basic_Leader, ReorientedBalloonAndReorientedWithoutBox)
{
    const tag_t tag = associated_label();
    Aid_Reorient_State s;
    s.reorient = 1;
    s.extents_flag = 1;
    balloon();
    EXPECT_EQ(run(input(tag, &s)), 0);
    expect_leader(kPoint[0], kPoint[1], 17, 23);
    // Without the stored box: to the text origin, NX's box not asked.
    fresh_record();
    s.extents_flag = 0;
    std::string log;
    EXPECT_EQ(run(input(tag, &s), &log), 0);
    EXPECT_TRUE(has(log, "INFO : Creating basic leader\n")) << log;
    expect_leader(kPoint[0], kPoint[1], leader_test::ORIGIN[0], leader_test::ORIGIN[1]);
}

TEST_F(Aid_Basic_Leader, Failures)
{
    const tag_t tag = associated_label();
    Aid_Basic_Leader_Input in = input(tag);
    EXPECT_EQ(add_stroked_aid_basic_leader(in, nullptr), -1);
    in.slots = nullptr;
    EXPECT_EQ(run(in), -1);
    in = input(tag);
    in.aid_slot = -1;
    EXPECT_EQ(run(in), -1);
    // A record without text: the leader cannot be made.
    GCO_Dimension2* bare = create_dimension2(0);
    bare->dim_type = DIM2_TEXT;
    EXPECT_EQ(add_stroked_aid_basic_leader(input(tag), bare), -1);
    EXPECT_EQ(bare->ngraphics, 0);
    free_dimension2(&bare);
}

} // namespace
