// The annotation data walk's forms, arcs and arrows: a linear dimension's extension and dimension
// lines, its arrows of the two arrowhead preferences with their numbers and arrow data; an angle's
// arc with its angles, minor and major; an assorted parts object's lines, arcs, texts and arrows
// as made; a label's and GD&T symbol's leader, rows and arrow; the refused blocks and injected faults of the two new calls.
#include <cmath>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "platform/nx/objects/access.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double kPi = 3.141592653589793;
const int kArcs[NX_ANN_MASK_SIZE] = {0, 1, 0, 0};
const int kAll[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
const int kArrows[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};

// Preferences counted from 0: arrowhead 1 and 2 types, filled control; arrow size, included
// angle, dot diameter.
constexpr int kArrowhead1 = 29, kArrowhead2 = 37, kFilled = 39;
constexpr int kArrowSize = 5, kArrowAngle = 27, kDotDiameter = 28;

struct Item {
    int type = 0, form = 0, segments = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;
    int data[NX_ANN_DATA_SIZE] = {};
};

struct Arrow_Data {
    int status = -1, type = -1, filled = -1;
    double origin[2] = {-1, -1};
    double angle = -1, include = -1, height = -1, length = -1;
};

Arrow_Data arrow_data(const int data[NX_ANN_DATA_SIZE])
{
    Arrow_Data a;
    a.status = UF_DRF_ask_arrow_data(data, &a.type, &a.filled, a.origin, &a.angle, &a.include,
                                     &a.height, &a.length);
    return a;
}

UF_DRF_object_s end_of(tag_t object, int modifier)
{
    UF_DRF_object_s o;
    UF_DRF_init_object_structure(&o);
    o.object_tag = object;
    o.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    o.object_assoc_modifier = modifier;
    return o;
}

class Nx_Annotation_Arrows : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("arrows.prt");
        tag_t drawing = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SHEET", &drawing), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(drawing), 0);
        // Open first, filled second, filled heads; size 3, 30 degrees, dots 1.5 across.
        preferences(
            {{kArrowhead1, NX_ARROWHEAD_OPEN}, {kArrowhead2, NX_ARROWHEAD_FILLED}, {kFilled, 1}},
            {{kArrowSize, 3}, {kArrowAngle, 30}, {kDotDiameter, 1.5}});
    }

    void preferences(const std::vector<std::pair<int, int>>& ints,
                     const std::vector<std::pair<int, double>>& reals_changed = {})
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        for (const auto& [at, value] : ints) integers[at] = value;
        for (const auto& [at, value] : reals_changed) reals[at] = value;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    }

    tag_t line(double x1, double y1, double x2, double y2)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x1, l.start_point[1] = y1, l.start_point[2] = 0;
        l.end_point[0] = x2, l.end_point[1] = y2, l.end_point[2] = 0;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // A dimension as the creators leave one, on the open drawing, with the preferences in force.
    tag_t dimension(int subtype, const std::vector<UF_DRF_object_s>& associations, double ox,
                    double oy)
    {
        nx::Part* part = nx::work_part(nx::store());
        nx::Object* o = nx::add_object(nx::store(), *part, UF_dimension_type, subtype);
        nx::Drafting_Object& d = o->drafting;
        d.associations = associations;
        d.dimension_origin[0] = ox;
        d.dimension_origin[1] = oy;
        d.drawing = part->current_drawing;
        const nx::Drafting_Preferences& p = part->settings.drafting;
        d.preferences = {p.integers, p.reals, p.radius_symbol, p.diameter_symbol, {}, {}};
        return o->tag;
    }

    static std::vector<Item> items(tag_t object, const int mask[NX_ANN_MASK_SIZE])
    {
        std::vector<Item> out;
        int cycle = 0;
        do {
            Item i;
            EXPECT_EQ(UF_DRF_ask_ann_data(&object, mask, &cycle, i.data, &i.type, &i.form,
                                          &i.segments, i.origin, &i.angle),
                      0);
            if (cycle != 0) out.push_back(i);
        } while (cycle != 0 && out.size() < 20);
        return out;
    }

    // A horizontal dimension from (0, 0) to (10, 0) with its origin at (5, 5).
    tag_t horizontal()
    {
        const tag_t a = line(0, 0, -4, 0), b = line(10, 0, 14, 0);
        return dimension(UF_dim_horizontal_subtype,
                         {end_of(a, NX_DRF_END_FIRST), end_of(b, NX_DRF_END_FIRST)}, 5, 5);
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(Nx_Annotation_Arrows, ALinearDimensionGivesItsLineFormsArrowFormsNumbersAndArrowData)
{
    const tag_t dim = horizontal();
    const std::vector<Item> all = items(dim, kAll);
    ASSERT_EQ(all.size(), 6u); // three lines, the value text, two arrows
    const int forms[] = {NX_ANN_LINE_EXTENSION, NX_ANN_LINE_EXTENSION, NX_ANN_LINE_DIMENSION};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(all[k].type, NX_ANN_TYPE_LINE);
        EXPECT_EQ(all[k].form, forms[k]);
        EXPECT_EQ(all[k].data[NX_ANN_DATA_ARROW_NUMBER], 0);
    }
    EXPECT_EQ(all[3].type, NX_ANN_TYPE_TEXT);
    const Item& first = all[4];
    const Item& second = all[5];
    EXPECT_EQ(first.form, NX_ARROWHEAD_OPEN);
    EXPECT_EQ(first.data[NX_ANN_DATA_ARROW_NUMBER], 1);
    EXPECT_EQ(second.form, NX_ARROWHEAD_FILLED);
    EXPECT_EQ(second.data[NX_ANN_DATA_ARROW_NUMBER], 2);

    // The open head: its tip (0, 5), pointing -x, so its axis runs back along +x (angle 0);
    // 30 degrees, base 2 x 3 x tan 15 = 1.6076952.
    const Arrow_Data a = arrow_data(first.data);
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.type, NX_ARROWHEAD_OPEN);
    EXPECT_EQ(a.filled, 0); // an open head is never filled
    EXPECT_NEAR(a.origin[0], 0, 1e-12);
    EXPECT_NEAR(a.origin[1], 5, 1e-12);
    EXPECT_NEAR(a.angle, 0, 1e-12);
    EXPECT_NEAR(a.include, kPi / 6, 1e-12);
    EXPECT_NEAR(a.height, 1.6076951545867, 1e-9);
    EXPECT_NEAR(a.length, 3, 1e-12);
    // The filled head: its tip (10, 5) a length ahead of its origin, pointing +x.
    const Arrow_Data b = arrow_data(second.data);
    EXPECT_EQ(b.type, NX_ARROWHEAD_FILLED);
    EXPECT_EQ(b.filled, 1);
    EXPECT_NEAR(b.origin[0], 7, 1e-12);
    EXPECT_NEAR(b.origin[1], 5, 1e-12);
    EXPECT_NEAR(b.angle, 0, 1e-12);
}

TEST_F(Nx_Annotation_Arrows, ArrowheadTypesOutsideTheListDrawClosedAndADotIsItsDiameterHigh)
{
    preferences({{kArrowhead1, NX_ARROWHEAD_DOT}, {kArrowhead2, 16}, {kFilled, 2}});
    const std::vector<Item> arrows = items(horizontal(), kArrows);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_EQ(arrows[0].form, NX_ARROWHEAD_DOT);
    EXPECT_EQ(arrows[1].form, NX_ARROWHEAD_CLOSED);
    const Arrow_Data dot = arrow_data(arrows[0].data);
    EXPECT_EQ(dot.filled, 0);
    EXPECT_NEAR(dot.height, 1.5, 1e-12);
    // A closed head is filled as the preference says: not here, then yes.
    EXPECT_EQ(arrow_data(arrows[1].data).filled, 0);
    preferences({{kArrowhead2, NX_ARROWHEAD_CLOSED}, {kFilled, 1}});
    const std::vector<Item> again = items(horizontal(), kArrows);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(arrow_data(again[1].data).filled, 1);
    // The second's tip (10, 5) pointing +x: its axis back along -x.
    EXPECT_NEAR(std::fabs(arrow_data(arrows[1].data).angle), kPi, 1e-12);
}

TEST_F(Nx_Annotation_Arrows, AnAnglesArcRunsCounterClockwiseBetweenItsRays)
{
    const tag_t a = line(2, 0, 12, 0), b = line(2, 0, 2, 10);
    struct Case {
        int subtype;
        double start, end;
    } cases[] = {
        {UF_dim_angular_minor_subtype, 0, kPi / 2},
        {UF_dim_angular_major_subtype, kPi / 2, 2 * kPi},
    };
    for (const Case& c : cases) {
        const tag_t dim = dimension(c.subtype, {end_of(a, 1), end_of(b, 2)}, 5, 4);
        const std::vector<Item> arcs = items(dim, kArcs);
        ASSERT_EQ(arcs.size(), 1u);
        double start = -1, end = -1;
        EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, arcs[0].data, &start, &end), 0);
        EXPECT_NEAR(start, c.start, 1e-12) << c.subtype;
        EXPECT_NEAR(end, c.end, 1e-12) << c.subtype;
        EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(2, arcs[0].data, &start, &end),
                  NX_status_bad_index);
        EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(0, arcs[0].data, &start, &end),
                  NX_status_bad_index);
    }
}

TEST_F(Nx_Annotation_Arrows, AnAssortedPartsObjectGivesItsPiecesAsMade)
{
    int seg_counts[] = {0, 2}; // an entry of no segments gives no item
    double segs[] = {0, 0, 4, 0, 4, 0, 4, 3};
    int arc_flags[] = {0, 0};
    double arc_values[] = {1, 2, 3, 0.5, 2.0, 0, 0, 1, 1.5, 0.5};
    int arrow_types[] = {NX_ARROWHEAD_DOT, 9};
    double arrow_values[] = {4, 3, kPi / 2, 0, 0, kPi};
    int text_flags[] = {0};
    double text_at[] = {3, 4};
    char text[] = "AB";
    char* strings[] = {text};
    UF_DRF_assortpart_arc_t arcs{2, arc_flags, arc_values};
    UF_DRF_assortpart_arrow_t arrows{2, arrow_types, arrow_values};
    UF_DRF_assortpart_line_t lines{2, seg_counts, segs};
    UF_DRF_assortpart_text_t texts{1, text_flags, text_at, strings};
    tag_t aid = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &aid), 0);
    const std::vector<Item> all = items(aid, kAll);
    ASSERT_EQ(all.size(), 6u);
    // The line entry of two segments.
    EXPECT_EQ(all[0].type, NX_ANN_TYPE_LINE);
    EXPECT_EQ(all[0].form, NX_ANN_LINE_DIMENSION);
    EXPECT_EQ(all[0].segments, 2);
    double s[2], e[2];
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(2, all[0].data, s, e), 0);
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(e[0], 4);
    EXPECT_EQ(e[1], 3);
    // The arcs: centre and radius in the item, the angles asked; the second ends a turn on.
    EXPECT_EQ(all[1].type, NX_ANN_TYPE_ARC);
    EXPECT_EQ(all[1].origin[0], 1);
    EXPECT_EQ(all[1].origin[1], 2);
    EXPECT_EQ(all[1].angle, 3);
    double start = 0, end = 0;
    EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, all[1].data, &start, &end), 0);
    EXPECT_EQ(start, 0.5);
    EXPECT_EQ(end, 2.0);
    EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, all[2].data, &start, &end), 0);
    EXPECT_EQ(start, 1.5);
    EXPECT_NEAR(end, 0.5 + 2 * kPi, 1e-12);
    // The text, its one line.
    EXPECT_EQ(all[3].type, NX_ANN_TYPE_TEXT);
    EXPECT_EQ(all[3].origin[0], 3);
    char line_text[NX_ANN_TEXT_BUFSIZE] = {};
    int length = 0;
    EXPECT_EQ(uc5574(1, all[3].data, line_text, &length), 0);
    EXPECT_EQ(std::string(line_text), "AB");
    // The arrows: a dot, then a type outside the list drawn closed; numbered 1 and 2.
    EXPECT_EQ(all[4].form, NX_ARROWHEAD_DOT);
    EXPECT_EQ(all[4].data[NX_ANN_DATA_ARROW_NUMBER], 1);
    EXPECT_EQ(all[4].origin[0], 4);
    EXPECT_EQ(all[4].angle, kPi / 2);
    EXPECT_EQ(all[5].form, NX_ARROWHEAD_CLOSED);
    EXPECT_EQ(all[5].data[NX_ANN_DATA_ARROW_NUMBER], 2);
    // Without preferences of its own it draws its arrows by its part's in force.
    nx::find_object(nx::store(), aid)->drafting.preferences = {};
    EXPECT_NEAR(arrow_data(all[4].data).length, 3, 1e-12);
    // The item queries refuse blocks of another type.
    EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, all[0].data, &start, &end), NX_status_wrong_type);
    EXPECT_EQ(arrow_data(all[1].data).status, NX_status_wrong_type);
    EXPECT_EQ(UF_DRF_ask_ann_line_seg_ends(1, all[1].data, s, e), NX_status_wrong_type);
}

TEST_F(Nx_Annotation_Arrows, ALabelGivesItsLeaderRowsAndTheArrowAtTheLeadersEnd)
{
    char rows[2][NX_NOTE_ROW_SIZE] = {"HOLE", "2X"};
    const double origin[3] = {10, 10, 0}, end[3] = {4, 2, 0};
    UF_DRF_object_s none;
    UF_DRF_init_object_structure(&none);
    tag_t label = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(2, rows, origin, NX_LEADER_ATTACH_POSITION, &none, end, &label),
              0);
    const std::vector<Item> all = items(label, kAll);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].type, NX_ANN_TYPE_LINE);
    EXPECT_EQ(all[0].form, NX_ANN_LINE_LEADER);
    double s[2], e[2];
    ASSERT_EQ(UF_DRF_ask_ann_line_seg_ends(1, all[0].data, s, e), 0);
    EXPECT_EQ(s[0], 4);
    EXPECT_EQ(s[1], 2);
    EXPECT_EQ(e[0], 10);
    EXPECT_EQ(e[1], 10);
    EXPECT_EQ(all[1].type, NX_ANN_TYPE_TEXT);
    EXPECT_EQ(all[1].segments, 2);
    char text[NX_ANN_TEXT_BUFSIZE] = {};
    int length = 0;
    ASSERT_EQ(uc5574(2, all[1].data, text, &length), 0);
    EXPECT_EQ(std::string(text), "2X");
    // The arrow at (4, 2) points along the leader away from the text: (-6, -8).
    EXPECT_EQ(all[2].type, NX_ANN_TYPE_ARROW);
    EXPECT_EQ(all[2].form, NX_ARROWHEAD_OPEN);
    EXPECT_EQ(all[2].data[NX_ANN_DATA_ARROW_NUMBER], 1);
    EXPECT_NEAR(all[2].angle, std::atan2(-8.0, -6.0), 1e-12);
    const Arrow_Data a = arrow_data(all[2].data);
    EXPECT_EQ(a.status, 0);
    EXPECT_NEAR(a.origin[0], 4, 1e-12);
    EXPECT_NEAR(a.angle, std::atan2(8.0, 6.0), 1e-12); // back along the leader
    EXPECT_NEAR(a.length, 3, 1e-12);

    // A GD&T symbol whose leader ends on its origin: its rows only.
    tag_t symbol = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows, origin, NX_GDT_SYMBOL_LEADER_PLAIN,
                                       NX_LEADER_ATTACH_POSITION, &none, origin,
                                       NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT, &symbol),
              0);
    const std::vector<Item> rows_only = items(symbol, kAll);
    ASSERT_EQ(rows_only.size(), 1u);
    EXPECT_EQ(rows_only[0].type, NX_ANN_TYPE_TEXT);
    EXPECT_EQ(rows_only[0].segments, 1);
}

TEST_F(Nx_Annotation_Arrows, StaleBlocksNullArgumentsAndInjectedFaultsAnswerNothing)
{
    const tag_t dim = horizontal();
    const std::vector<Item> arrows = items(dim, kArrows);
    ASSERT_EQ(arrows.size(), 2u);
    int block[NX_ANN_DATA_SIZE];
    std::copy_n(arrows[0].data, NX_ANN_DATA_SIZE, block);
    block[1] = 40; // no item there
    EXPECT_EQ(arrow_data(block).status, NX_status_bad_value);
    int type = 0, filled = 0;
    double origin[2], angle, include, height;
    EXPECT_EQ(UF_DRF_ask_arrow_data(arrows[0].data, &type, &filled, origin, &angle, &include,
                                    &height, nullptr),
              NX_status_null_argument);
    double start = 0;
    EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, nullptr, &start, &start), NX_status_null_argument);

    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_arrow_data=ifail:947030@1;"
                               "UF_DRF_ask_ann_arc_seg_angles=ifail:947031@1"),
              0);
    const Arrow_Data refused = arrow_data(arrows[0].data);
    EXPECT_EQ(refused.status, 947030);
    EXPECT_EQ(refused.type, 0);
    EXPECT_EQ(refused.length, 0);
    EXPECT_EQ(arrow_data(arrows[0].data).status, 0);
    const tag_t a = line(2, 0, 12, 0), b = line(2, 0, 2, 10);
    const tag_t angular =
        dimension(UF_dim_angular_minor_subtype, {end_of(a, 1), end_of(b, 2)}, 5, 4);
    const std::vector<Item> arcs = items(angular, kArcs);
    ASSERT_EQ(arcs.size(), 1u);
    double s = 7, e = 7;
    EXPECT_EQ(UF_DRF_ask_ann_arc_seg_angles(1, arcs[0].data, &s, &e), 947031);
    EXPECT_EQ(s, 0);
    EXPECT_EQ(e, 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_DRF_ask_arrow_data"), std::string::npos);
    EXPECT_NE(journal.find("UF_DRF_ask_ann_arc_seg_angles"), std::string::npos);
    // A deleted object's block: its tag is gone.
    ASSERT_EQ(UF_OBJ_delete_object(dim), 0);
    EXPECT_EQ(arrow_data(arrows[0].data).status, NX_status_bad_tag);
}

} // namespace
