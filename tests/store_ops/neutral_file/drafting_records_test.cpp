// Drafting bodies: texts, dimension2 and the old dimension, drawings and views with their mask
// words, 3D views and cross hatches.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "tests/store_ops/neutral_file/reader_support.h"

using namespace kvn_test;

namespace {

class ReaderDrafting : public Reader_Test {};

// Flag k of a mask: bit 7 - k % 8 of byte k / 8.
bool mask_flag(const uint16_t* mask, int k)
{
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(mask);
    return (bytes[k / 8] >> (7 - k % 8)) & 1;
}

const std::string kAxes = "1,0,0,0,1,0,0,0,1";
// A graphic: type 1, sub_type, its geometry, visible 'y', colour 5, font 1, density 1, width 0.35,
// no symbols.
std::string graphic(int sub_type, const std::string& geometry)
{
    return "1," + std::to_string(sub_type) + (geometry.empty() ? "" : "," + geometry) +
           ",121,5,1,1,0.35,0";
}

TEST_F(ReaderDrafting, Dimension2ValuesAndGraphics)
{
    Read_Block read;
    // A line from (1, 2) to (3, 4) is held as 1, 2, 4, 3; an arc; a curve id; a sub_type without
    // geometry, whose visible flag follows it directly.
    std::string body = "8,1,0,0,0,0,1.5,0,0,0,110,4," + graphic(0, "1,2,4,3") + "," +
                       graphic(1, "5,6,2,0,1.5") + "," + graphic(3, "1") + "," + graphic(7, "") +
                       ",0,0";
    ASSERT_EQ(read_one(GCO_DIMENSION2, body, read), 2) << progress();
    const GCO_Dimension2* d = read.record<GCO_Dimension2>(0);
    EXPECT_EQ(d->value_factor, 1.5);
    ASSERT_EQ(d->ngraphics, 4);
    const Dim2_Line& line = d->graphics[0]->dim_graphics.dim_line;
    EXPECT_EQ(line.start.x, 1.0);
    EXPECT_EQ(line.start.y, 2.0);
    EXPECT_EQ(line.end.x, 3.0);
    EXPECT_EQ(line.end.y, 4.0);
    EXPECT_EQ(d->graphics[1]->dim_graphics.dim_arc.end_angle, 1.5);
    EXPECT_EQ(d->graphics[2]->dim_graphics.dim_pcurve, 1);
    EXPECT_EQ(d->graphics[3]->visible, 'y');
    EXPECT_EQ(d->appearance, nullptr);
    EXPECT_EQ(d->text, nullptr);
    // Form 7 has no value factor; without an appearance each value has three doubles.
    ASSERT_EQ(read_one(GCO_DIMENSION2, "7,1,0,0,0,2,1,2,3,4,5,6,0,0,0,110,0,0,0", read), 2)
        << progress();
    d = read.record<GCO_Dimension2>(0);
    EXPECT_EQ(d->value_factor, 0.0);
    EXPECT_EQ(d->value[1], 4.0);
    EXPECT_EQ(d->lower_tol_value[1], 5.0);
    EXPECT_EQ(d->upper_tol_value[1], 6.0);
    EXPECT_EQ(d->dual_lower_tol_value, nullptr);
}

TEST_F(ReaderDrafting, Dimension2AppearanceDecidesTheValueGroups)
{
    // A value format: 4 ints, 4 bytes, 2 ints and the units.
    const std::string format = "1,2,3,0,115,46,121,121,0,0,2,MM";
    // An appearance of a first value only gives three doubles per value; with a dual value, five.
    const std::string first_only = "0,0,0,1," + format + ",0,0,0,0,0.5";
    const std::string dual = "0,0,0,1," + format + ",1," + format + ",0,0,0,0.5";
    Read_Block read;
    ASSERT_EQ(
        read_one(GCO_DIMENSION2, "8,1,0,1," + first_only + ",0,1,1,10,-1,1,0,0,0,110,0,0,0", read),
        2)
        << progress();
    const GCO_Dimension2* d = read.record<GCO_Dimension2>(0);
    ASSERT_NE(d->appearance->first_value, nullptr);
    EXPECT_EQ(d->appearance->dual_value, nullptr);
    EXPECT_STREQ(d->appearance->first_value->units, "MM");
    EXPECT_EQ(d->upper_tol_value[0], 1.0);
    EXPECT_EQ(d->dual_upper_tol_value, nullptr);
    ASSERT_EQ(
        read_one(GCO_DIMENSION2, "8,1,0,1," + dual + ",0,1,1,10,-1,1,-2,2,0,0,0,110,0,0,0", read),
        2)
        << progress();
    d = read.record<GCO_Dimension2>(0);
    EXPECT_EQ(d->dual_lower_tol_value[0], -2.0);
    EXPECT_EQ(d->dual_upper_tol_value[0], 2.0);
}

TEST_F(ReaderDrafting, Dimension2TextsAndFixedFields)
{
    // A text of one sub-text: its string flag 0 leaves no string; its font name, longer than its
    // field, is cut; the value format's units likewise.
    std::string subtext = "0,0,0,0,0,0,3.5,0,0,0,0,0,0,30,abcdefghijklmnopqrstuvwxyz1234,0,0,0,0";
    std::string text = "0,1,1," + subtext + ",0,0,0,108,98,0,121,110,0,0," + kAxes + ",0,0,0,0,0";
    std::string format = "1,2,3,0,115,46,121,121,0,0,11,MILLIMETRES";
    std::string body =
        "8,1,0,1,0,0,0,1," + format + ",0,0,0,0,0,0,0,1.5,1," + text + ",0,0,110,0,0,0";
    Read_Block read;
    ASSERT_EQ(read_one(GCO_DIMENSION2, body, read), 2) << progress();
    const GCO_Dimension2* d = read.record<GCO_Dimension2>(0);
    ASSERT_EQ(d->ntext, 1);
    const GCO_Dim2_Subtext* s = d->text[0]->stxt[0];
    EXPECT_EQ(s->string, nullptr);
    EXPECT_EQ(s->params.height, 3.5);
    EXPECT_EQ(std::string(s->params.font_name, sizeof s->params.font_name), "abcdefghijklmnop");
    EXPECT_EQ(std::string(d->appearance->first_value->units, 8), "MILLIMET");
    EXPECT_EQ(d->text[0]->params.justification, 'l');
    EXPECT_EQ(d->text[0]->params.mirror, 'n');
    // A file that ends inside the sub-text fails the whole body.
    std::string messages;
    EXPECT_EQ(read_bytes(text_file({{GCO_DIMENSION2, body.substr(0, body.find(",30,abc"))}}), read),
              -1);
}

TEST_F(ReaderDrafting, OldDimensionSlotsAndTolerances)
{
    // Appearance; picture 0; two values, then the upper tolerances, then the lower ones; 4 x 2
    // slot flags for each of the five value-text lists and 10 more: 50 flags, the first a 2
    // followed by a text body.
    std::string appearance = "0,121,110,110,110,1,3,115,46,121,2,+-,110,2,MM,2,IN,1,121,1.5,5";
    std::string text = "2,2,97,98,0,1,2,3,108,98,121,110,4,1,0,2.5,0,1.5,0," + kAxes + ",7,3,abc";
    std::string flags = "2," + text;
    for (int i = 1; i < 50; ++i) flags += ",0";
    std::string body =
        "1,1,0," + appearance + ",0,2,1,1.5,2.5,0.1,0.2,-0.1,-0.2," + flags + ",0,0,121,0,0,0,0";
    Read_Block read;
    ASSERT_EQ(read_one(GCO_DIMENSION, body, read), 2) << progress();
    const GCO_Dimension* d = read.record<GCO_Dimension>(0);
    EXPECT_EQ(d->upper_tol_value[1], 0.2);
    EXPECT_EQ(d->lower_tol_value[1], -0.2);
    EXPECT_EQ(d->value[0], 1.5);
    ASSERT_NE(d->value_text[0], nullptr);
    EXPECT_EQ(d->value_text[0]->string[1].nchars, 0);
    EXPECT_EQ(d->value_text[0]->string[0].nchars, 2);
    EXPECT_EQ(d->value_text[0]->string[0].gco_chars[1], 'b');
    EXPECT_EQ(std::string(d->value_text[0]->font_name), "abc");
    EXPECT_EQ(d->value_text[1], nullptr);
    EXPECT_EQ(d->suffix[7], nullptr);
    EXPECT_EQ(d->text[9], nullptr);
    EXPECT_STREQ(d->appearance->first_mode, "MM");
    EXPECT_EQ(d->associative, 'y');
}

TEST_F(ReaderDrafting, TextsAndTheirLines)
{
    Read_Block read;
    // Two lines, the second without characters.
    std::string body = "1,2,2,97,98,0,1,2,3,108,98,121,110,4,1,0,2.5,0,1.5,0," + kAxes + ",7,3,abc";
    ASSERT_EQ(read_one(GCO_TEXT, body, read), 2) << progress();
    const GCO_Text* t = read.record<GCO_Text>(0);
    ASSERT_EQ(t->nlines, 2);
    EXPECT_EQ(t->string[1].nchars, 0);
    EXPECT_EQ(t->string[1].gco_chars, nullptr);
    EXPECT_EQ(t->params.height, 4.0);
    EXPECT_STREQ(t->font_name, "abc");
    std::string messages;
    EXPECT_EQ(read_bytes(text_file({{GCO_TEXT, body.substr(0, body.size() - 1)}}), read), -1);
    EXPECT_NE(
        progress().find("Error in creation of text object\nError for gco id 0 - text entity\n"),
        std::string::npos);
}

TEST_F(ReaderDrafting, ViewFormsAndMaskWords)
{
    // Form 1: no drawing data, no parameters; a layer count of -20 has two words: 256 sets flag
    // 7, 32768 flag 16 (flag 0 of the second word).
    std::string head = "1,V,7,3,0,0,1,1,0,0,1,1,0,0," + kAxes + ",-20,256,32768,17,1,2";
    Read_Block read;
    ASSERT_EQ(read_one(GCO_VIEW, "1," + head, read), 2) << progress();
    const GCO_View* v = read.record<GCO_View>(0);
    EXPECT_EQ(v->layer_mask_count, -20);
    for (int k = 0; k < 32; ++k) EXPECT_EQ(mask_flag(v->layer_mask, k), k == 7 || k == 16) << k;
    EXPECT_EQ(v->entity_mask_count, 17);
    EXPECT_TRUE(mask_flag(v->entity_mask, 15));
    EXPECT_TRUE(mask_flag(v->entity_mask, 30));
    EXPECT_EQ(v->parms->hidden_line, -1);
    EXPECT_EQ(v->parms->section_xhatch, -1);
    EXPECT_EQ(v->parms->hidden_line_width, 0.0);
    EXPECT_EQ(v->parent_view, -1);
    EXPECT_EQ(v->section_line, -1);
    EXPECT_EQ(v->view_type, 0);
    // Form 2 adds the drawing data; form 3 the parameters and the links.
    ASSERT_EQ(read_one(GCO_VIEW, "2," + head + ",1,0.5,10,20", read), 2) << progress();
    v = read.record<GCO_View>(0);
    EXPECT_EQ(v->draw_tr[1], 20.0);
    EXPECT_EQ(v->parms->smooth_edges, -1);
    ASSERT_EQ(read_one(GCO_VIEW,
                       "3," + head + ",1,0.5,10,20,1,2,3,4,0.5,5,6,7,8,0.25,9,10,11,2,12,13", read),
              2)
        << progress();
    v = read.record<GCO_View>(0);
    EXPECT_EQ(v->parms->smooth_edge_width, 0.25);
    EXPECT_EQ(v->parms->section_xhatch, 11);
    EXPECT_EQ(v->section_line, 13);
    // The lowest int has no words.
    ASSERT_EQ(read_one(GCO_VIEW, "1,1,V,7,3,0,0,1,1,0,0,1,1,0,0," + kAxes + ",-2147483648,0", read),
              2);
    EXPECT_EQ(read.record<GCO_View>(0)->layer_mask, nullptr);
    std::string messages;
    EXPECT_EQ(
        read_one(GCO_VIEW, "1," + head.substr(0, head.find(",-20")) + ",-20,256", read, &messages),
        -1);
    EXPECT_EQ(messages.rfind("Error in creation of view object\n", 0), 0u);
}

TEST_F(ReaderDrafting, DrawingsAnd3dViewsAndCrossHatches)
{
    Read_Block read;
    // No views: the layer count follows the scale; 16 flags are one word, 17 two.
    ASSERT_EQ(read_one(GCO_DRAWING, "1,3,DRW,4,25.4,0,0,420,297,0.5,0,17,1,2,16,3,100,200", read),
              2)
        << progress();
    const GCO_Drawing* d = read.record<GCO_Drawing>(0);
    EXPECT_EQ(d->view_ids, nullptr);
    EXPECT_TRUE(mask_flag(d->layer_mask, 15));
    EXPECT_TRUE(mask_flag(d->layer_mask, 30));
    EXPECT_TRUE(mask_flag(d->entity_mask, 14));
    EXPECT_EQ(d->last_modification_date, 200);
    // A count below 1 keeps no mask, and is kept as 0.
    ASSERT_EQ(read_one(GCO_DRAWING, "1,3,DRW,4,25.4,0,0,420,297,0.5,1,7,-5,0,100,200", read), 2)
        << progress();
    d = read.record<GCO_Drawing>(0);
    EXPECT_EQ(d->view_ids[0], 7);
    EXPECT_EQ(d->layer_mask_count, 0);
    EXPECT_EQ(d->layer_mask, nullptr);
    // A 3D view of form 3 gets the window -1000 to 1000.
    std::string view3d = "1,V,0,0,0,1,0,0,0,1,0,1,2.5,0,0,0,0,100";
    ASSERT_EQ(read_one(GCO_VIEW_3D, "3," + view3d, read), 2);
    const GCO_View3d* v = read.record<GCO_View3d>(0);
    EXPECT_EQ(v->xmin, -1000.0);
    EXPECT_EQ(v->ymax, 1000.0);
    EXPECT_EQ(v->pdist, 100.0);
    ASSERT_EQ(read_one(GCO_VIEW_3D, "4," + view3d + ",-1,1,-2,2", read), 2);
    EXPECT_EQ(read.record<GCO_View3d>(0)->ymin, -2.0);
    // The writer's -1 for a missing 3D view: a slot without record.
    ASSERT_EQ(read_one(GCO_VIEW_3D, "4,-1", read), 2);
    EXPECT_EQ(read.slot(0).entity, nullptr);
    // A cross hatch keeps the kind of its file, which must be its own.
    std::string xhatch = ",2,1,1,1," + graphic(0, "0,0,0,1") + ",1,1,0.5,1,0.01,1,0,0,1,1";
    ASSERT_EQ(read_one(GCO_XHATCH, "1,38" + xhatch, read), 2) << progress();
    const GCO_Xhatch* x = read.record<GCO_Xhatch>(0);
    EXPECT_EQ(x->record_type, GCO_XHATCH);
    EXPECT_EQ(x->ent_list[0], 1);
    EXPECT_EQ(x->lines[0]->end.y, 1.0);
    EXPECT_EQ(read_one(GCO_XHATCH, "1,37" + xhatch, read), -1);
}

} // namespace
