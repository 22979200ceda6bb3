// Leaders to an annotation's text box or text origin: the model point carried into the text
// plane, the end by side, stubs (the threshold, a roughness record's from its texts), arrows
// (half the text height, none when tiny, the angle pointing back), the display values, the
// refused records, and memory running out part way leaving the record whole.
#include <gtest/gtest.h>

#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"

namespace {

constexpr int kColour = 0x123456;
// Lower left (1, 2), lower right (9, 2), upper left (1, 6), upper right (9, 6).
const double kBox[TEXT_BOX_VALUES] = {1, 2, 9, 2, 1, 6, 9, 6};

class Text_Box_Leaders : public ::testing::Test {
protected:
    void SetUp() override
    {
        d_ = create_dimension2(0);
        ASSERT_NE(d_, nullptr);
        slots_.resize(3);
    }
    void TearDown() override
    {
        gco_allocations_left = -1;
        if (slots_[1].entity != d_) free_dimension2(&d_);
        if (slots_[1].entity != nullptr) {
            GCO_Dimension2* kept = static_cast<GCO_Dimension2*>(slots_[1].entity);
            free_dimension2(&kept);
        }
    }

    // Text 0 at the origin, its orient the identity, with sub-texts of these character counts,
    // the first of height 3.5 and character width 2 in kColour.
    void add_text(const std::vector<int>& counts, Vec3 origin = {0, 0, 0})
    {
        Gco_char_block2* block = create_dim2_text(0);
        ASSERT_NE(block, nullptr);
        block->origin = origin;
        mat3_identity(&block->orient);
        block->stxt = static_cast<GCO_Dim2_Subtext**>(
            gco_calloc(counts.size() + 1, sizeof(GCO_Dim2_Subtext*)));
        for (int n : counts) {
            GCO_Dim2_Subtext* s = create_dim2_subtext(0);
            s->string->nchars = n;
            s->string->gco_chars = static_cast<int32_t*>(gco_calloc(n + 1, sizeof(int32_t)));
            s->params.height = 3.5;
            s->params.width = 2;
            s->params.colour = kColour;
            block->stxt[block->nstxt++] = s;
        }
        d_->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        d_->text[0] = block;
        d_->ntext = 1;
    }
    const Dim2_Line& line(int i) const { return d_->graphics[i]->dim_graphics.dim_line; }
    const GCO_Dim2_Term_Symbol& symbol(int i) const { return *d_->term_symbols[i]; }

    int to_box(const double point[3], double stub, double arrow, int side)
    {
        return add_dim2_leader_to_text_box(d_, point, stub, arrow, 2, side, kBox, slots_.data(), 1);
    }

    GCO_Dimension2* d_ = nullptr;
    std::vector<GCO_Data> slots_;
};

TEST_F(Text_Box_Leaders, ALeaderWithoutStubEndsAtTheSideOfTheBoxWithItsArrow)
{
    add_text({4});
    const double left[3] = {-10, 4, 0}, right[3] = {20, 4, 7};
    ASSERT_EQ(to_box(left, 0, -1, 1), 0);
    ASSERT_EQ(to_box(right, 0.001, 0.8, 2), 0); // a stub of 0.001 is none
    EXPECT_EQ(slots_[1].entity, d_);
    ASSERT_EQ(d_->ngraphics, 2);
    ASSERT_EQ(d_->nsymbols, 2);
    // Left edge's middle (1, (2 + 6) / 2); the right edge's for any other side.
    EXPECT_EQ(line(0).start.x, -10);
    EXPECT_EQ(line(0).start.y, 4);
    EXPECT_EQ(line(0).end.x, 1);
    EXPECT_EQ(line(0).end.y, 4);
    EXPECT_EQ(line(1).start.x, 20);
    EXPECT_EQ(line(1).end.x, 9);
    const GCO_Dim2_Graphics& g = *d_->graphics[0];
    EXPECT_EQ(g.type, DIM2_ROLE_LEADER);
    EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
    EXPECT_EQ(g.visible, 'y');
    EXPECT_EQ(g.colour, kColour);
    EXPECT_EQ(g.line_font, 2);
    EXPECT_EQ(g.line_density, 1);
    EXPECT_EQ(g.line_width, -1.0);
    ASSERT_EQ(g.nsymbols, 1);
    EXPECT_EQ(g.term_symbols[0], 0);
    EXPECT_EQ(d_->graphics[1]->term_symbols[0], 1);
    // Arrow size -1: half the height 3.5.
    const GCO_Dim2_Term_Symbol& a = symbol(0);
    EXPECT_EQ(a.type, TERM_ARROW);
    EXPECT_EQ(a.sub_type, TERM_CLOSED);
    EXPECT_EQ(a.assoc_graphics, 0);
    EXPECT_EQ(a.location, TERM_AT_START);
    EXPECT_EQ(a.visible, 'y');
    EXPECT_EQ(a.length, 1.75);
    EXPECT_EQ(a.diam, 1.75);
    EXPECT_EQ(a.symbol_in, 0);
    EXPECT_EQ(a.colour, kColour);
    EXPECT_EQ(a.int_colour, kColour);
    EXPECT_EQ(a.line_font, 1);
    EXPECT_EQ(a.line_density, 1);
    EXPECT_EQ(a.line_width, -1.0);
    EXPECT_EQ(a.position.x, -10);
    EXPECT_EQ(a.position.y, 4);
    EXPECT_EQ(a.ngraphics, 0);
    // From the left the arrow points back at 180 + 180; from the right at 180.
    EXPECT_DOUBLE_EQ(a.angle, 360);
    EXPECT_DOUBLE_EQ(symbol(1).angle, 180);
    EXPECT_EQ(symbol(1).length, 0.8);
    EXPECT_EQ(symbol(1).assoc_graphics, 1);
}

TEST_F(Text_Box_Leaders, ArrowAnglesPointBackAlongTheLeader)
{
    add_text({1});
    struct Case {
        double x, y, angle;
    };
    // The box's left middle is (1, 4).
    const Case cases[] = {{1, -6, 450}, {1, 14, 270}, {11, 14, 225}, {-9, -6, 405}};
    int i = 0;
    for (const Case& c : cases) {
        const double p[3] = {c.x, c.y, 0};
        ASSERT_EQ(to_box(p, 0, 1, 1), 0);
        EXPECT_DOUBLE_EQ(symbol(i).angle, c.angle) << i;
        ++i;
    }
}

TEST_F(Text_Box_Leaders, StubsRunFromTheTextAndTheLeaderMeetsTheirFarEnd)
{
    add_text({3});
    const double p[3] = {-10, 0, 0};
    ASSERT_EQ(to_box(p, 4, 1e-7, 1), 0); // no arrow below 1e-6
    ASSERT_EQ(to_box(p, 4, 1, 2), 0);
    ASSERT_EQ(d_->ngraphics, 4);
    EXPECT_EQ(d_->graphics[0]->nsymbols, 0);
    EXPECT_DOUBLE_EQ(line(0).end.x, 1 - 3); // 0.75 x 4 away from the left side
    EXPECT_EQ(line(1).start.x, 1);          // the stub from the box
    EXPECT_DOUBLE_EQ(line(1).end.x, -2);
    EXPECT_EQ(line(1).end.y, 4);
    EXPECT_EQ(d_->graphics[1]->nsymbols, 0);
    EXPECT_EQ(d_->graphics[1]->type, DIM2_ROLE_LEADER);
    EXPECT_EQ(d_->graphics[1]->line_font, 2);
    EXPECT_DOUBLE_EQ(line(2).end.x, 9 + 3);
    EXPECT_EQ(line(3).start.x, 9);
    ASSERT_EQ(d_->nsymbols, 1);
    EXPECT_EQ(symbol(0).assoc_graphics, 2);
}

TEST_F(Text_Box_Leaders, ARoughnessStubIsSizedByItsLongestText)
{
    // Sub-texts of 3, 5 and 2 characters of width 2 (and a fourth, longer, not looked at).
    add_text({3, 5, 2, 9}, {30, 40, 0});
    d_->dim_type = DIM2_KIND_ROUGHNESS;
    const double p[3] = {0, 40, 0};
    ASSERT_EQ(to_box(p, 0, 1, 1), 0);
    ASSERT_EQ(d_->ngraphics, 2);
    // To the text origin, not the box; the stub of 10 from it, the leader ending 7.5 out.
    EXPECT_DOUBLE_EQ(line(0).end.x, 30 - 7.5);
    EXPECT_EQ(line(0).end.y, 40);
    EXPECT_EQ(line(1).start.x, 30);
    // A stub given of 0.01 or more is kept.
    ASSERT_EQ(to_box(p, 0.02, 1, 2), 0);
    EXPECT_DOUBLE_EQ(line(2).end.x, 30 + 0.015);
}

TEST_F(Text_Box_Leaders, ARoughnessRecordWithoutCharactersHasNoStub)
{
    add_text({0});
    d_->dim_type = DIM2_KIND_ROUGHNESS;
    const double p[3] = {-5, 0, 0};
    ASSERT_EQ(to_box(p, 0, 1, 1), 0);
    EXPECT_EQ(d_->ngraphics, 1);
    EXPECT_EQ(line(0).end.x, 0);
}

TEST_F(Text_Box_Leaders, ThePointIsTakenIntoTheTextPlane)
{
    add_text({1});
    // Plane axes (columns): x along model y, y along model -x.
    d_->text[0]->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    const double p[3] = {3, 4, 5};
    ASSERT_EQ(to_box(p, 0, 1, 1), 0);
    EXPECT_EQ(line(0).start.x, 4);
    EXPECT_EQ(line(0).start.y, -3);
    EXPECT_EQ(symbol(0).position.y, -3);
}

TEST_F(Text_Box_Leaders, ToTheOriginTheStubCrossesItOnThePointsSide)
{
    add_text({2}, {10, 5, 0});
    struct Case {
        double x;
        double leader_end, stub_start;
    };
    // Stub 4: from the left the leader ends at 10 - 3 and the stub starts at 10 + 1; from the
    // right the leader ends at 10 + 1 and the stub starts at 10 - 3.
    const Case cases[] = {{0, 7, 11}, {20, 11, 7}, {10, 11, 7}};
    int i = 0;
    for (const Case& c : cases) {
        const double p[3] = {c.x, 0, 0};
        ASSERT_EQ(add_dim2_leader_to_text_origin(d_, p, 4, 1, 1, slots_.data(), 1), 0);
        EXPECT_EQ(line(i).start.x, c.x);
        EXPECT_EQ(line(i).end.x, c.leader_end) << c.x;
        EXPECT_EQ(line(i).end.y, 5);
        EXPECT_EQ(line(i + 1).start.x, c.stub_start) << c.x;
        EXPECT_EQ(line(i + 1).start.y, 5);
        EXPECT_EQ(line(i + 1).end.x, c.leader_end);
        i += 2;
    }
    const double p[3] = {0, 0, 0};
    ASSERT_EQ(add_dim2_leader_to_text_origin(d_, p, 0, 1, 1, slots_.data(), 1), 0);
    EXPECT_EQ(d_->ngraphics, 7);
    EXPECT_EQ(line(6).end.x, 10);
    EXPECT_EQ(line(6).end.y, 5);
    EXPECT_EQ(slots_[1].entity, d_);
}

TEST_F(Text_Box_Leaders, RecordsWithoutTextOrSubTextAreRefused)
{
    const double p[3] = {0, 0, 0};
    EXPECT_EQ(to_box(p, 0, 1, 1), -1);
    EXPECT_EQ(add_dim2_leader_to_text_origin(d_, p, 0, 1, 1, slots_.data(), 1), -1);
    add_text({});
    EXPECT_EQ(to_box(p, 0, 1, 1), -1);
    EXPECT_EQ(add_dim2_leader_to_text_origin(d_, p, 0, 1, 1, slots_.data(), 1), -1);
    EXPECT_EQ(d_->ngraphics, 0);
    EXPECT_EQ(slots_[1].entity, nullptr);
    EXPECT_EQ(add_dim2_leader_to_text_box(nullptr, p, 0, 1, 1, 1, kBox, slots_.data(), 1), -1);
}

TEST_F(Text_Box_Leaders, MemoryRunningOutLeavesTheRecordAsItWas)
{
    add_text({3});
    const double p[3] = {-10, 0, 0};
    int result = -1;
    long allowed = 0;
    for (; allowed < 20 && result != 0; ++allowed) {
        gco_allocations_left = allowed;
        result = to_box(p, 4, 1, 1);
        gco_allocations_left = -1;
        if (result != 0) {
            EXPECT_EQ(d_->ngraphics, 0) << allowed;
            EXPECT_EQ(d_->nsymbols, 0) << allowed;
            EXPECT_EQ(slots_[1].entity, nullptr);
        }
    }
    EXPECT_EQ(result, 0);
    EXPECT_GT(allowed, 3);
    EXPECT_EQ(d_->ngraphics, 2);
    EXPECT_EQ(d_->nsymbols, 1);
}

} // namespace
