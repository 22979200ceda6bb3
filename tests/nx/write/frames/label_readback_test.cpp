// The labels the text builders make, read back from the stand-in: the rows (drawn frames, frames
// analysed from graphics, several lines), the origin less the drawing offset, and no label for a
// text frame of type "Use graphics".
#include <cstdlib>

#include "nx/write/frames/frame_text_steps.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "tests/nx/write/frames/frame_text_fixture.h"

namespace label_readback_test {

constexpr int SHEET_NUMBER = 3;
constexpr double CORNER_X = 10, CORNER_Y = 20; // the drawing offset

class Label_Readback : public frame_text_test::Frame_Text {
protected:
    // The drawing slot "sheet_1" with its NX drawing open, and the dimension2 as a drawing text of
    // it (the slot owns the record from here on).
    void SetUp() override
    {
        Frame_Text::SetUp();
        sheet_ = add(GCO_DRAWING, create_drawing(GCO_DRAWING_FULL, "sheet_1", SHEET_NUMBER, 1.0,
                                                 CORNER_X, CORNER_Y, 430.0, 302.0, 1.0, 0, nullptr,
                                                 0, nullptr, 0, nullptr, 0, 0));
        tag_t drawing = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SHEET_1", &drawing), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
        slot(sheet_).tg_id = static_cast<int32_t>(drawing);
        dimension_->dim_type = DIM2_TEXT;
        dimension_->associative = DRAFT_NO;
        label_ = add(GCO_DIMENSION2, dimension_);
        slot(label_).header->realm = GCO_REALM_DRAWING;
        slot(label_).header->realm_id = SHEET_NUMBER;
    }
    void TearDown() override
    {
        dimension_ = nullptr; // the block frees it
        Frame_Text::TearDown();
    }

    Nx_Label_Data read(tag_t tag)
    {
        Nx_Label_Data data;
        EXPECT_EQ(nx_ask_label(tag, &data), 0);
        return data;
    }

    int sheet_ = -1;
    int label_ = -1;
};

TEST_F(Label_Readback, ADrawnFrameLabelHoldsItsRowsAtTheOffsetOrigin)
{
    Gco_char_block2* t = text();
    t->frame = frame(TEXT_FRAME_RECTANGULAR);
    GCO_Dim2_Subtext* a = sub(t, "A", 60, 45);
    GCO_Dim2_Subtext* b = sub(t, "B", 62, 40); // one line down
    tag_t tag = NULL_TAG;
    EXPECT_EQ(wr_label_text_ug(slots(), block_.num_ents, label_, sheet_, dimension_, CORNER_X,
                               CORNER_Y, 'y', &tag),
              0);
    ASSERT_NE(tag, NULL_TAG);
    const Nx_Label_Data data = read(tag);
    ASSERT_EQ(data.rows.size(), 2u);
    EXPECT_EQ(data.rows[0], "<&70><+>" + plain(a, "A"));
    EXPECT_EQ(data.rows[1], plain(b, "B") + "<+><&90>");
    EXPECT_EQ(data.origin[0], 50); // the smaller corner (60, 40) less the offset
    EXPECT_EQ(data.origin[1], 20);
}

TEST_F(Label_Readback, ALabelNeverHasMoreRowsThanTheTable)
{
    Gco_char_block2* t = text();
    sub(t, "A", 60, 1000);
    sub(t, "B", 60, 700);                       // 60 lines down
    GCO_Dim2_Subtext* c = sub(t, "C", 60, 400); // 60 more: held at the last row
    tag_t tag = NULL_TAG;
    wr_label_text_ug(slots(), block_.num_ents, label_, sheet_, dimension_, CORNER_X, CORNER_Y, 'y',
                     &tag);
    ASSERT_NE(tag, NULL_TAG);
    const Nx_Label_Data data = read(tag);
    ASSERT_EQ(data.rows.size(), static_cast<size_t>(TEXT_ROW_LIMIT));
    EXPECT_EQ(data.rows[TEXT_ROW_LIMIT - 1], plain(c, "C"));
}

TEST_F(Label_Readback, AUseGraphicsTextFrameMakesNoLabel)
{
    Gco_char_block2* t = text();
    t->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
    sub(t, "A", 60, 45);
    tag_t tag = 77;
    EXPECT_EQ(wr_label_text_ug(slots(), block_.num_ents, label_, sheet_, dimension_, CORNER_X,
                               CORNER_Y, 'y', &tag),
              -1);
    EXPECT_EQ(tag, NULL_TAG);
}

TEST_F(Label_Readback, AnAnalysedFrameLabelSitsAtItsLastRowsOrigin)
{
    Gco_char_block2* t = text();
    double x = 60;
    for (const char* c : {"A", "B", "C"}) {
        sub(t, c, x, 45)->frame = frame(TEXT_FRAME_USE_GRAPHICS, {0});
        x += 5;
    }
    t->frame = list_frame(3);
    tag_t tag = NULL_TAG;
    EXPECT_EQ(wr_framed_label_text_ug(slots(), block_.num_ents, label_, sheet_, dimension_,
                                      CORNER_X, CORNER_Y, 'y', FRAME_KIND_SINGLE, 1, &tag),
              0);
    ASSERT_NE(tag, NULL_TAG);
    const Nx_Label_Data data = read(tag);
    ASSERT_EQ(data.rows.size(), 1u);
    EXPECT_EQ(data.rows[0], "<&70><+>A<+>B<+>C<+><&90>");
    EXPECT_EQ(data.origin[0], 50);
    EXPECT_EQ(data.origin[1], 25);
}

} // namespace label_readback_test
