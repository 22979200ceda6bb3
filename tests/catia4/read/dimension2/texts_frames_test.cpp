// The texts of an annotation with their lines and scores, the frames drawn
// around them, the components its text draws, and the driver storing it all.
#include "catia4/read/dimension2/annotation_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <unistd.h>

#include "catia4/read/dimension2/access/progress_lines.h"
#include "catia4/read/dimension2/access/symbol_helpers.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/dimension2_driver.h"
#include "catia4/read/dimension2/frames.h"
#include "catia4/read/dimension2/geometric_components.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/text_box.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/settings.h"
#include "tests/support/catia4/dimension2_test_support.h"

namespace {

constexpr double PI = 3.141592654;
constexpr int COLOUR = 0x123456;

// A box 10 x 4 about (0, 0) along x.
Frame_Box_V4 box_10_by_4(P2 d = {1, 0})
{
    Frame_Box_V4 b;
    const P2 n{-d.y, d.x};
    b.corners[0] = -5.0 * d + 2.0 * n;
    b.corners[1] = -5.0 * d - 2.0 * n;
    b.corners[2] = 5.0 * d - 2.0 * n;
    b.corners[3] = 5.0 * d + 2.0 * n;
    b.direction = d;
    return b;
}

Frame_Segment_V4 segment(int kind, int j, bool wide = false, bool shorten = false)
{
    Frame_Segment_V4 s;
    frame_outline_segment_v4(box_10_by_4(), kind, frame_margin_v4(kind, wide), shorten, j, &s);
    return s;
}

void expect_points(const double* g, std::initializer_list<double> v, double tol = 1e-9)
{
    int k = 0;
    for (double x : v) EXPECT_NEAR(g[k++], x, tol) << "coordinate " << k - 1;
}

struct Record {
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR);
    ~Record() { free_dimension2(&d); }
};

// A distance from (-50, 0) to (50, 0) with the value 25.4 about the origin.
Ann distance(int standard)
{
    Ann a = plain(1);
    a.general = general(1, 0, standard);
    Bytes g = model_doubles({0, -50, 0, 50, 0, 0, 0, 0, 0, 0}, WS);
    g.resize(200, 0);
    put_u8(g, 2, 1);
    put_u8(g, 5, 1);
    a.geometry = g;
    Catia4AnnValue v;
    v.value = 25.4;
    v.precision = 0.1;
    a.values = catia4_ann_values({v}, {}, WS);
    return a;
}

std::string chars_of(const GCO_Dim2_Subtext* s)
{
    std::string out;
    for (int k = 0; k < s->string->nchars; ++k) out += static_cast<char>(s->string->gco_chars[k]);
    return out;
}

} // namespace

TEST(FrameOutlines, ShapesAroundATenByFourBox)
{
    // Rectangles: margin 2 gives 14 x 8, the tight kind 11 margin 1 gives 12 x 6,
    // and the wide text selector adds 2 more.
    expect_points(segment(1, 1).geometry, {-7, 4, -7, -4});
    expect_points(segment(1, 2).geometry, {-7, -4, 7, -4});
    expect_points(segment(1, 4).geometry, {7, 4, -7, 4});
    expect_points(segment(11, 2).geometry, {-6, -3, 6, -3});
    expect_points(segment(1, 2, true).geometry, {-9, -6, 9, -6});
    // A panel's tip stands 5 beyond the middle of its front; shortened, the front
    // moves back by 5 and the tip with it.
    expect_points(segment(2, 3).geometry, {7, -4, 12, 0});
    expect_points(segment(2, 4, false, true).geometry, {7, 0, 2, 4});
    // An oblong's back is a half circle about the middle of its side.
    const Frame_Segment_V4 back = segment(3, 1);
    EXPECT_EQ(back.plot, 2);
    expect_points(back.geometry, {-7, 4, -7, -4, -7, 0});
    // A kind-4 circle passes through the grown upper-left corner (margin 0.8).
    const double r = static_cast<float>(std::hypot(5.8, 2.8));
    expect_points(segment(4, 1).geometry, {r, 0, r, 0, 0, 0});
    // A fixed circle of kind 16 has radius 7 and starts right of the centre
    // along x, whatever the text direction.
    Frame_Segment_V4 c;
    frame_outline_segment_v4(box_10_by_4({0, 1}), 16, 0, false, 1, &c);
    EXPECT_EQ(c.plot, 2);
    expect_points(c.geometry, {7, 0, 7, 0, 0, 0});
    // The large triangle: apex 10 above the centre, base 5 below and 17.3205 long.
    const double w = 15 / std::tan(PI / 3);
    expect_points(segment(20, 1).geometry, {0, 10, -w, -5});
    const Frame_Segment_V4 base = segment(20, 2);
    EXPECT_NEAR(base.geometry[2] - base.geometry[0], 17.3205, 1e-4);
    expect_points(segment(21, 1).geometry, {0, 4.95, -4.95, 0});
    // A kind outside the table: a zero line at the origin.
    const Frame_Segment_V4 none = segment(7, 1);
    EXPECT_EQ(none.plot, 1);
    expect_points(none.geometry, {0, 0, 0, 0, 0, 0});
    EXPECT_EQ(frame_row_v4(7).type, -1);
    EXPECT_EQ(frame_row_v4(7).segments, 0);
    EXPECT_EQ(frame_row_v4(12).segments, 5);
    EXPECT_EQ(frame_row_v4(17).type, 7);
}

TEST_F(Dimension2Test, SubTextsGetNoFrame)
{
    cache(plain(1));
    Record r;
    Frame_Outlines_V4 outlines;
    EXPECT_EQ(dr_cat_dim_frames_v4(0, 1, 1, 1, r.d, COLOUR, &outlines), nullptr);
    GCO_Text_Frame* f = dr_cat_dim_frames_v4(0, 1, 1, -1, r.d, COLOUR, &outlines);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->type, -1); // an undefined kind: its graphics alone
    EXPECT_EQ(f->line_font, 1);
    EXPECT_EQ(f->line_density, 0);
    EXPECT_EQ(f->colour, COLOUR); // colour index 0: the annotation's
    EXPECT_EQ(f->ngraphics, 0);
    EXPECT_EQ(f->length, 0.0);
    std::free(f->graphics);
    std::free(f);
    // No frames, no record.
    EXPECT_EQ(dr_cat_dim_frames_v4(0, 1, 0, -1, r.d, COLOUR, &outlines), nullptr);
    // Two frames of the whole text: the last one's record, the first's freed.
    Frame_Outlines_V4 two;
    f = dr_cat_dim_frames_v4(0, 1, 2, -1, r.d, COLOUR, &two);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(two.added.size(), 2u);
    std::free(f->graphics);
    std::free(f);
}

TEST(TextComponents, SeparatorRunsMidwayBetweenTheValueBoxes)
{
    // Part 0 above (10 wide, y 1 to 4), part 1 below (6 wide, y -3 to 0).
    Text_Box_V4 b, a;
    const double top[8] = {-5, 4, -5, 1, 5, 1, 5, 4};
    const double bottom[8] = {-3, 0, -3, -3, 3, -3, 3, 0};
    for (int k = 0; k < 8; ++k) b.box[k] = top[k], a.box[k] = bottom[k];
    double line[4];
    separator_between_boxes_v4(b, a, line);
    expect_points(line, {-5, 0.5, 5, 0.5});
}

TEST(TextComponents, ArcLengthSymbolChordsAreClamped)
{
    Graphics_Params_V4 p;
    p.min_length = 6.096, p.max_length = 8.89;
    p.offset1 = 1.0; // arc height
    p.offset2 = 0.5; // gap
    struct Case {
        double chord_end, chord;
    };
    for (const Case& c : {Case{20, 8.89}, Case{2, 6.096}, Case{7, 7}}) {
        SCOPED_TRACE(c.chord_end);
        const double chord[4] = {0, 0, c.chord_end, 0};
        double g[6];
        ASSERT_EQ(arc_symbol_on_chord_v4(chord, p, g), 0);
        // From the right end to the left one, 0.5 above the chord, centred on it.
        EXPECT_NEAR(g[0] - g[2], c.chord, 1e-9);
        EXPECT_NEAR(g[1], 0.5, 1e-12);
        EXPECT_NEAR((g[0] + g[2]) / 2, c.chord_end / 2, 1e-9);
        // The apex lies 1 above the chord's middle: the radius is (h^2 + 1) / 2.
        const double h = c.chord / 2, radius = (h * h + 1) / 2;
        EXPECT_NEAR(g[4], c.chord_end / 2, 1e-9);
        EXPECT_NEAR(g[5], 1.5 - radius, 1e-9);
        EXPECT_NEAR(std::hypot(g[0] - g[4], g[1] - g[5]), radius, 1e-9);
    }
    // No height: the three points lie on a line and give no centre.
    p.offset1 = 0.0;
    const double chord[4] = {0, 0, 7, 0};
    double g[6];
    EXPECT_EQ(arc_symbol_on_chord_v4(chord, p, g), -30);
}

TEST(TextParameters, LineSpacingFallsBackBelowItsThreshold)
{
    EXPECT_EQ(text_line_spacing_v4(true, 1e-6), 1.2);
    EXPECT_EQ(text_line_spacing_v4(true, 0.0), 1.2);
    EXPECT_EQ(text_line_spacing_v4(false, 5.0), 1.2);
    EXPECT_EQ(text_line_spacing_v4(true, 1.4), 1.4);
    EXPECT_EQ(text_line_spacing_v4(true, -2.0), -2.0);
}

TEST_F(Dimension2Test, TextParametersByJustificationAndWritingRule)
{
    Ann a = plain(9);
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    d.bytes[9] = 7;  // anchor code: right, top
    d.bytes[13] = 2; // writing rule -90 - 90
    a.description = catia4_ann_description(d, WS);
    cache(a);
    struct Case {
        int text_type;
        double angle, base;
    };
    const Case cases[] = {{0, 135, 315}, {0, 200, 20}, {0, 300, 300}, {0, 45, 45}, {9, 135, 135}};
    for (bool validate : {false, true}) {
        catia4_drafting_settings.validate = validate;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << validate << " " << c.text_type << " " << c.angle);
            Gco_char_block2* t = create_dim2_text(0);
            t->text_type = c.text_type;
            const double sizes[5] = {10, 2, 0, 0.2, c.angle};
            const int flags[5] = {2, 1, 0, 1, 0};
            Text_Codes_V4 codes;
            dr_cat_dim_text_params_v4(0, 1, t, sizes, flags, &codes);
            EXPECT_EQ(t->params.justification, validate ? 'r' : 'c');
            EXPECT_EQ(t->params.vjustification, validate ? 't' : 'm');
            EXPECT_EQ(codes.horizontal, validate ? 2 : 1);
            EXPECT_EQ(t->params.horiz_just, 'l');
            EXPECT_EQ(t->params.proportional, 'y');
            EXPECT_EQ(t->params.mirror, 'y'); // no horizontal mirroring, vertical mirroring
            EXPECT_EQ(t->params.direction, 'l');
            const double base = c.base * M_PI / 180;
            EXPECT_NEAR(t->params.base_angle, base, 1e-12);
            EXPECT_NEAR(t->orient.m[0][1], -std::sin(base), 1e-12);
            EXPECT_NEAR(t->orient.m[1][0], std::sin(base), 1e-12);
            EXPECT_EQ(t->orient.m[2][2], 1.0);
            free_dimension2_text(&t);
        }
    }
}

namespace {

// A simple text of three lines: its entries ONE, TWO and THREE (in EBCDIC
// for a mainframe model).
Ann three_lines(bool ebcdic = false)
{
    auto code = [&](const std::string& s) {
        if (!ebcdic) return s;
        const Bytes e = catia4_ebcdic(s);
        return std::string(e.begin(), e.end());
    };
    Ann a = plain(9);
    a.texts = catia4_ann_texts({{9, code("ONE")}, {9, code("TWO")}, {9, code("THREE")}}, 2.5f, WS);
    Bytes stack = catia4_ann_stack(0, 0, {0, 0});
    put_u8(stack, 13, 3);
    a.stack = stack;
    return a;
}

} // namespace

TEST_F(Dimension2Test, TextLinesMatchTheirSubTextAndScoreIt)
{
    cache(three_lines());
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    int lines = 0;
    EXPECT_EQ(dr_cat_dim_text_lines_v4(0, 1, 0, {"TWO", false}, s, &lines, COLOUR), 1);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(s->nline, 2);
    ASSERT_NE(s->score, nullptr);
    EXPECT_EQ(s->score->type, -1);
    EXPECT_EQ(s->score->line_font, 1);
    EXPECT_EQ(s->score->graphics, -1);
    EXPECT_EQ(s->score->dist, 1.0);
    EXPECT_EQ(s->score->colour, COLOUR);
    free_dim2_subtext(&s);
    // Characters no line holds: no match, nothing set.
    s = create_dim2_subtext(0);
    EXPECT_EQ(dr_cat_dim_text_lines_v4(0, 1, 0, {"FOUR", false}, s, &lines, COLOUR), 0);
    EXPECT_EQ(s->nline, 0);
    EXPECT_EQ(s->score, nullptr);
    // A Before text has no text part: 0, the line count left alone; a Fake
    // text's part has no lines.
    lines = 77;
    EXPECT_EQ(dr_cat_dim_text_lines_v4(0, 1, 6, {"TWO", false}, s, &lines, COLOUR), 0);
    EXPECT_EQ(lines, 77);
    EXPECT_EQ(dr_cat_dim_text_lines_v4(0, 1, 11, {"TWO", false}, s, &lines, COLOUR), 0);
    EXPECT_EQ(lines, 0);
    free_dim2_subtext(&s);
}

TEST_F(Dimension2Test, MainframeSubTextsAreComparedInTheTextReadersCode)
{
    // The placed text was converted from EBCDIC; the stored entries are EBCDIC.
    cache(three_lines(true));
    mainframe_model = 1;
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    int lines = 0;
    EXPECT_EQ(dr_cat_dim_text_lines_v4(0, 1, 0, {"THREE", false}, s, &lines, COLOUR), 1);
    EXPECT_EQ(s->nline, 3);
    free_dim2_subtext(&s);
    mainframe_model = 0;
}

TEST_F(Dimension2Test, ADimensionValueBecomesOneTextRecord)
{
    cache(distance(1));
    Record r;
    dr_cat_dim_texts_v4(0, 1, 1, 0, r.d, nullptr, COLOUR);
    ASSERT_EQ(r.d->ntext, 1);
    const Gco_char_block2* t = r.d->text[0];
    EXPECT_EQ(t->text_type, 1);
    EXPECT_EQ(t->nlines, 1);
    ASSERT_EQ(t->nstxt, 1);
    EXPECT_EQ(t->params.justification, 'c');
    EXPECT_EQ(t->params.vjustification, 'm');
    const GCO_Dim2_Subtext* s = t->stxt[0];
    EXPECT_EQ(chars_of(s), "25.4");
    EXPECT_EQ(s->params.font_id, -1);
    EXPECT_EQ(s->origin_in_use, 1);
    EXPECT_NEAR(s->params.height, 3.5, 1e-6);
    EXPECT_EQ(s->params.line_spacing, 1.4); // the standard's interline spacing
    EXPECT_EQ(s->params.colour, COLOUR);
    EXPECT_EQ(s->frame, nullptr);
    // Read again into the same record: the value joins its text record.
    dr_cat_dim_texts_v4(0, 1, 1, 0, r.d, nullptr, COLOUR);
    EXPECT_EQ(r.d->ntext, 1);
    EXPECT_EQ(r.d->text[0]->nstxt, 2);
}

TEST_F(Dimension2Test, DimensionTextQueriesAnswerWithTheirLine)
{
    cache(distance(2));
    // The value's box now that the line is read: 12.3 x 3.5 about the origin.
    Text_Box_V4 b;
    ASSERT_EQ(text_part_box_v4(0, 3, BOX_ALL_ITEMS, &b), 0);
    expect_points(b.box, {-6.15, 1.75, -6.15, -1.75, 6.15, -1.75, 6.15, 1.75}, 1e-6);
    ASSERT_EQ(text_part_box_v4(0, 6, BOX_ALL_ITEMS, &b), 0);
    expect_points(b.box, {-6.15, 1.75, -6.15, -1.75, 6.15, -1.75, 6.15, 1.75}, 1e-6);
    // A line drawn right to left reads as left to right: angle 0.
    Ann a = distance(1);
    Bytes g = model_doubles({0, 50, 0, -50, 0, 0, 0, 0, 0, 0}, WS);
    g.resize(200, 0);
    put_u8(g, 2, 1);
    put_u8(g, 5, 1);
    a.geometry = g;
    Catia4AnnDescription d;
    d.reals = {0, 0, 0, 0, 0, 0.5};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    d.bytes[14] = 1, d.bytes[18] = 3; // parallel, to the dimension line
    a.description = catia4_ann_description(d, WS);
    cache(a);
    double line = -1, text = -1;
    ASSERT_EQ(dr_cat_dim_text_angle_v4(0, &line, &text), 0);
    EXPECT_EQ(line, 0.0);
    EXPECT_EQ(text, 0.0);
    // Mode 5 by the stored angle from the screen.
    d.bytes[14] = 5, d.bytes[18] = 1;
    a.description = catia4_ann_description(d, WS);
    cache(a);
    ASSERT_EQ(dr_cat_dim_text_angle_v4(0, &line, &text), 0);
    EXPECT_EQ(text, 0.5);
}

TEST_F(Dimension2Test, TheDriverStoresADimensionWithItsMembers)
{
    const int position = load_annotation(distance(2));
    GCO_Block own{};
    ASSERT_EQ(expand_gco_block(&own, 4), 0);
    int free_id = 1;
    const int entity = position / 8 + 1;
    EXPECT_EQ(dr_cat_dim_v4(0, entity, 1, 1, 'n', 1, COLOUR, &free_id, own.gco_data), 0);
    ASSERT_EQ(free_id, 2);
    const auto* d = static_cast<const GCO_Dimension2*>(own.gco_data[1].entity);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->ntext, 1);
    // The line broken around the ANSI mask, and the two extension lines.
    ASSERT_EQ(d->ngraphics, 4);
    EXPECT_EQ(d->graphics[0]->type, 0);
    EXPECT_EQ(d->graphics[1]->type, 0);
    EXPECT_EQ(d->graphics[2]->type, 1);
    EXPECT_EQ(d->graphics[3]->type, 1);
    EXPECT_NEAR(d->dim_angle, 180.0, 1e-9);
    own.num_ents = free_id;
    free_gco_block(&own);
}

TEST_F(Dimension2Test, ARingOfMembersBecomesOneRecord)
{
    Catia4Builder b = planes_model();
    Ann member = distance(2);
    member.general = general(1, 0, 2, 2); // a member of a linked group
    Ann head = member;
    head.group = geometry_bytes(32, {{4, 2}});
    const std::vector<uint32_t> two_links = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = add_annotation(b, head, 3, two_links);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = two_links;
    const uint32_t m1 = catia4_add_element(b, e, member.subrecords());
    const uint32_t m2 = catia4_add_element(b, e, member.subrecords());
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    catia4_set_link(b, h, 1, link(m2));
    catia4_set_link(b, h, 2, link(m1));
    catia4_set_link(b, m1, 1, link(h));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 1, link(m1));
    catia4_set_link(b, m2, 2, link(h));
    ASSERT_EQ(load_single(b), 0);
    GCO_Block own{};
    ASSERT_EQ(expand_gco_block(&own, 4), 0);
    int free_id = 1;
    EXPECT_EQ(dr_cat_dim_v4(0, static_cast<int>(h), 3, 1, 'n', 1, COLOUR, &free_id, own.gco_data),
              0);
    // The two members fill one record, stored at the free id under the group's number.
    ASSERT_EQ(free_id, 2);
    EXPECT_EQ(own.gco_data[1].he_id, static_cast<int>(h));
    const auto* d = static_cast<const GCO_Dimension2*>(own.gco_data[1].entity);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->ntext, 1);
    EXPECT_EQ(d->text[0]->nstxt, 2); // each member's value
    EXPECT_EQ(own.gco_data[2].entity, nullptr);
    own.num_ents = free_id;
    free_gco_block(&own);
}

TEST_F(Dimension2Test, PlainProgressLinesStayWellFormedInAnXmlFile)
{
    capture_debug();
    progress_line_v4("Debug: text string is: %s\n", "A<B&C");
    EXPECT_EQ(captured(), "Debug: text string is: A<B&C\n");
    std::rewind(log);
    ftruncate(fileno(log), 0);
    progress_log.xml_mode = 1;
    progress_line_v4("Debug: text string is: %s\n", "A<B&C");
    progress_line_v4("Warning: reading annotation text %d information\n", 3);
    EXPECT_EQ(captured(), "<kw_info> Debug: text string is: A&lt;B&amp;C </kw_info>\n"
                          "<kw_warn> Warning: reading annotation text 3 information </kw_warn>\n");
    progress_log.xml_mode = 0;
}

namespace {

Ann_Text_V4 text_of(int kind, const std::string& chars)
{
    Ann_Text_V4 t;
    t.kind = kind;
    t.count = static_cast<int>(chars.size());
    t.chars = chars;
    t.writing_mode = 1;
    t.position[0] = 1.5, t.position[1] = 2.5;
    const double sizes[5] = {4.0 * t.count, 2.5, 0, 0.2, 0};
    for (int k = 0; k < 5; ++k) t.sizes[k] = sizes[k];
    for (int& f : t.flags) f = 1;
    return t;
}

} // namespace

TEST_F(Dimension2Test, TextsFindTheirRecordByTheirPart)
{
    // A distance whose Above part holds A1 and whose Dual Above part holds D1.
    Ann a = distance(1);
    a.texts = catia4_ann_texts({{2, "A1"}, {13, "D1"}}, 2.5f, WS);
    cache(a);
    Record r;
    Text_Reader_V4 reader;
    reader.member = 1, reader.colour = COLOUR, reader.record = r.d;
    struct Step {
        int kind;
        const char* chars;
        int ntext;        // records after the text
        int type;         // the record that took it
        int subtexts;     // in that record
        int nline, lines; // the sub-text's line, the record's line count
    };
    const Step steps[] = {
        {9, "A1", 1, 9, 1, 1, 1},  // found in the Above part
        {9, "A2", 1, 9, 2, 0, 1},  // found nowhere: the Above record all the same
        {9, "D1", 2, 19, 1, 1, 1}, // found in the Dual Above part only
        {12, "X", 3, -1, 1, 0, 1}, // a kind without a type
        {7, "B", 4, 6, 1, 0, 1},   // a Before text: no text part, one line
        {1, "25.4", 5, 1, 1, 0, 1},
    };
    int i = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.chars);
        dr_cat_dim_add_text_v4(&reader, ++i, text_of(s.kind, s.chars));
        ASSERT_EQ(r.d->ntext, s.ntext);
        const Gco_char_block2* t = nullptr;
        for (int k = 0; k < r.d->ntext; ++k)
            if (r.d->text[k]->text_type == s.type) t = r.d->text[k];
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->nstxt, s.subtexts);
        EXPECT_EQ(t->nlines, s.lines);
        const GCO_Dim2_Subtext* sub = t->stxt[t->nstxt - 1];
        EXPECT_EQ(chars_of(sub), s.chars);
        EXPECT_EQ(sub->nline, s.nline);
        EXPECT_EQ(sub->score != nullptr, s.nline > 0);
        // Character width: length / count less the spacing share of the height.
        EXPECT_NEAR(sub->params.width, 4.0 - 0.2 * 2.5, 1e-12);
        EXPECT_NEAR(sub->params.inter_char_spacing, 4.0 / 3.5, 1e-12);
        EXPECT_EQ(sub->origin.x, 1.5);
    }
    // No Dual Above record was left from the texts that stayed in the Above one.
    int dual_records = 0;
    for (int k = 0; k < r.d->ntext; ++k) dual_records += r.d->text[k]->text_type == 19;
    EXPECT_EQ(dual_records, 1);
}

TEST_F(Dimension2Test, TextsOfPointAssociativeDimensionsTakeTheirFirstSubTextsOrigin)
{
    cache(distance(1));
    catia4_drafting_settings.pt_assoc = true;
    Record r;
    dr_cat_dim_texts_v4(0, 1, 1, 0, r.d, nullptr, COLOUR);
    ASSERT_EQ(r.d->ntext, 1);
    EXPECT_EQ(r.d->text[0]->origin.x, r.d->text[0]->stxt[0]->origin.x);
    EXPECT_EQ(r.d->text[0]->origin.y, r.d->text[0]->stxt[0]->origin.y);
    catia4_drafting_settings.pt_assoc = false;
}

// A model with a draft whose view shows plane 1, a distance on it and a ring of
// a group and two members.
class Dimension2ModelTest : public Dimension2Test {
protected:
    static Catia4Builder annotated_model(uint32_t* single, uint32_t* group);
};

Catia4Builder Dimension2ModelTest::annotated_model(uint32_t* single, uint32_t* group)
{
    Catia4Builder b = planes_model();
    Catia4Draft draft = catia4_add_draft(b, "SHEET");
    Catia4View view;
    view.plane = 1;
    catia4_add_view(b, draft, view);
    *single = add_annotation(b, distance(2));
    Ann member = distance(1);
    member.general = general(1, 0, 1, 2);
    Ann head = member;
    head.group = geometry_bytes(32, {{4, 2}});
    const std::vector<uint32_t> two_links = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = add_annotation(b, head, 3, two_links);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = two_links;
    const uint32_t m1 = catia4_add_element(b, e, member.subrecords());
    const uint32_t m2 = catia4_add_element(b, e, member.subrecords());
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    catia4_set_link(b, h, 1, link(m2));
    catia4_set_link(b, h, 2, link(m1));
    catia4_set_link(b, m1, 1, link(h));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 1, link(m1));
    catia4_set_link(b, m2, 2, link(h));
    *group = h;
    return b;
}

TEST_F(Dimension2ModelTest, AModelReadCarriesItsAnnotations)
{
    uint32_t single = 0, group = 0;
    Catia4Builder b = annotated_model(&single, &group);
    ASSERT_EQ(read_model(b), 0);
    const std::vector<int> ids = slots_of_type(GCO_DIMENSION2);
    int found = 0;
    for (int id : ids) {
        const GCO_Data& s = block.gco_data[id];
        if (s.he_id != static_cast<int>(single) && s.he_id != static_cast<int>(group)) continue;
        ++found;
        const auto* d = record<GCO_Dimension2>(id);
        EXPECT_GE(d->ntext, 1);
        EXPECT_GE(d->ngraphics, 2);
        EXPECT_EQ(s.header->realm, 'v');
    }
    EXPECT_EQ(found, 2);
}
