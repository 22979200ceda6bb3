// Distance, angle and radius dimensions read whole, as the read driver reads
// them: their records, graphics, symbols, texts and datums; the plane search
// and the annotation pass with dimensions.
#include <cmath>

#include "catia4/read/dimensions/dimension_common.h"
#include "tests/support/catia4/catia4_dimension_test_support.h"

namespace {

constexpr double PI = 3.141592653589793;

// A draft with a view of plane 1 (angle 0) and one of plane 2 (angle 90),
// the dimension defaults, and `unit` millimetres per model unit.
Catia4Builder viewed_model(Catia4Flavour f = CATIA4_WORKSTATION, double unit = 1.0,
                           const Catia4DimDefaults& defaults = Catia4DimDefaults{})
{
    Catia4Builder b = catia4_builder(f);
    b.header.unit = unit;
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // Three planes, but only 1 and 2 get a view below. Plane 3 is left without one, and the plane
    // search test uses it as the last plane tried.
    std::vector<Catia4Plane> planes(3);
    for (int n = 0; n < 3; ++n) planes[n].number = n + 1;
    catia4_add_planes(b, planes);
    // Without this record no dimension is made at all, so the test for missing defaults builds its
    // model by hand instead of calling this.
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(defaults, f)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    catia4_add_view(b, d, v);
    v.plane = 2;
    v.angle_degrees = 90;
    catia4_add_view(b, d, v);
    return b;
}

// Passes on the null of an element that was not made, so callers check the result before using it.
// The cast does not look at the entity type: the slot must be that of a dimension.
const GCO_Dimension2* dim_of(const GCO_Data* s)
{
    return s ? static_cast<const GCO_Dimension2*>(s->entity) : nullptr;
}

// Only for straight graphics, since the same dim_graphics also holds the arcs of angles. k counts
// through all graphics, whatever their role.
const Dim2_Line& line_of(const GCO_Dimension2* d, int k)
{
    return d->graphics[k]->dim_graphics.dim_line;
}

// Role 0 is the dimension line with its segments or halves, role 1 the witness lines.
int graphics_of(const GCO_Dimension2* d, int role)
{
    int n = 0;
    for (int k = 0; k < d->ngraphics; ++k) n += d->graphics[k]->type == role ? 1 : 0;
    return n;
}

} // namespace

TEST_F(Catia4DimensionTest, AnIsoDistanceWithItsSegmentsWitnessesAndSymbols)
{
    // Two millimetres a unit, so that widths which are not converted show up: the 0.1 of an ISO
    // dimension line must come out as 0.05 and the 0.2 of the other lines as 0.1.
    Catia4Builder b = viewed_model(CATIA4_MAINFRAME, 2.0);
    Catia4DimBlock d;
    d.stype = 17;
    d.format = 0x21;
    d.values = {10};
    d.witness = {{2, 5}};
    // The value's text past the line's end, a free text before its start:
    // the leader grows both ways past the arrowheads.
    d.text_cells = {{1, 12}, {1, -5}};
    d.free_texts = {"A"};
    const int n = add_dim(b, d, 1);
    ASSERT_EQ(read_model(b), 0);
    const GCO_Dimension2* r = dim_of(slot_of(n));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dim_type, 0);
    EXPECT_EQ(r->sub_type, 4);
    EXPECT_EQ(r->appearance->standard, 0);
    EXPECT_EQ(r->appearance->first_value->linear_precision, 2); // one decimal
    EXPECT_EQ(r->nvals, 1);
    EXPECT_FLOAT_EQ(static_cast<float>(r->value[0]), 10.0f);
    EXPECT_EQ(r->associative, 'n'); // no parents
    EXPECT_NEAR(r->proj_angle, 90.0, 1e-9);
    // The line itself, one segment before its start and one past its end; the two witness lines
    // follow them as graphics 3 and 4.
    ASSERT_EQ(graphics_of(r, 0), 3);
    ASSERT_EQ(graphics_of(r, 1), 2);
    // The dimension line between the tips, thin under ISO; the segments and
    // witness lines of the ordinary width. Widths are over 2 mm a unit.
    EXPECT_NEAR(line_of(r, 0).start.x, 0.0, 1e-5);
    EXPECT_NEAR(line_of(r, 0).end.x, 10.0, 1e-5);
    EXPECT_NEAR(r->graphics[0]->line_width, 0.05, 1e-12);
    // Before the start the segment reaches exactly to the text cell at -5. Past the end it goes
    // beyond the cell at 12 by 2 x 1.2 x 2 = 4.8, to 16.8.
    EXPECT_NEAR(line_of(r, 1).start.x, -5.0, 1e-5);
    EXPECT_NEAR(line_of(r, 2).end.x, 12 + 2 * 1.2 * 2, 1e-5);
    EXPECT_NEAR(r->graphics[1]->line_width, 0.1, 1e-12);
    EXPECT_NEAR(r->graphics[3]->line_width, 0.1, 1e-12);
    ASSERT_EQ(r->nsymbols, 2);
    // Location 1 is the start of the line and 2 its end, where the arrowhead is turned half round.
    EXPECT_EQ(r->term_symbols[0]->location, 1);
    EXPECT_EQ(r->term_symbols[1]->location, 2);
    EXPECT_NEAR(r->term_symbols[1]->angle, -180.0, 1e-9);
    EXPECT_NEAR(r->term_symbols[0]->length, 2 * 3.0 * std::cos(0.25), 1e-5);
    // The index of the graphic the symbol sits on: the dimension line, not one of the segments
    // added to it.
    EXPECT_EQ(r->term_symbols[0]->assoc_graphics, 0);
    ASSERT_EQ(r->ntext, 2);
    EXPECT_EQ(r->text[0]->text_type, 1);
    EXPECT_EQ(r->text[1]->text_type, 4); // the free text before the value
}

TEST_F(Catia4DimensionTest, AnIsoAngle)
{
    Catia4Builder b = viewed_model();
    Catia4DimBlock d;
    d.stype = 64;
    d.format = 2; // degrees and minutes
    d.radius = 10;
    // The block holds radians. The value comes out in degrees, 90, while the arc's start and end
    // angles stay in radians.
    d.values = {3.1415927 / 2};
    const int n = add_dim(b, d, 1);
    ASSERT_EQ(read_model(b), 0);
    const GCO_Dimension2* r = dim_of(slot_of(n));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dim_type, 2);
    EXPECT_EQ(r->sub_type, -1);
    EXPECT_NEAR(r->value[0], 90.0, 1e-5);
    EXPECT_EQ(r->appearance->first_value->angular_precision, 'm');
    EXPECT_EQ(r->appearance->first_value->linear_precision, 0);
    // Type 64 has no witness lines, so the arc is the only graphic.
    ASSERT_EQ(r->ngraphics, 1);
    const Dim2_Arc& a = r->graphics[0]->dim_graphics.dim_arc;
    EXPECT_EQ(r->graphics[0]->sub_type, 1);
    EXPECT_NEAR(a.radius, 10.0, 1e-5);
    EXPECT_NEAR(a.start_angle, 0.0, 1e-6);
    EXPECT_NEAR(a.end_angle, PI / 2, 1e-6);
    EXPECT_NEAR(r->graphics[0]->line_width, 0.1, 1e-12);
    ASSERT_EQ(r->nsymbols, 2);
    // Each angle, in degrees, runs from the tip along the arc into the span: straight up (90) at
    // (10, 0) and to the right (0) at (0, 10).
    EXPECT_NEAR(r->term_symbols[0]->angle, 90.0, 1e-5);
    EXPECT_NEAR(r->term_symbols[0]->position.x, 10.0, 1e-5);
    EXPECT_NEAR(r->term_symbols[1]->angle, 0.0, 1e-5);
    EXPECT_NEAR(r->term_symbols[1]->position.y, 10.0, 1e-5);
}

TEST_F(Catia4DimensionTest, AnAnsiAngleBreaksAroundItsText)
{
    Catia4Builder b = viewed_model();
    Catia4DimBlock d;
    d.stype = 64;
    d.ansi = true;
    d.format = 0;
    // Large enough for the text to leave an arc on both sides: the gap found below runs only from
    // about 42.4 to 47.7 degrees.
    d.radius = 50;
    d.values = {3.1415927 / 2};
    const int n = add_dim(b, d, 1);
    ASSERT_EQ(read_model(b), 0);
    const GCO_Dimension2* r = dim_of(slot_of(n));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->ngraphics, 2);
    const Dim2_Arc& first = r->graphics[0]->dim_graphics.dim_arc;
    const Dim2_Arc& second = r->graphics[1]->dim_graphics.dim_arc;
    EXPECT_NEAR(first.start_angle, 0.0, 1e-6);
    EXPECT_LT(first.end_angle, PI / 4);
    EXPECT_GT(second.start_angle, PI / 4);
    EXPECT_NEAR(second.end_angle, PI / 2, 1e-6);
    // The text box (3 characters of 2 x 1.25 wide, 1.3 x 2.5 high, at the
    // arc's middle) meets the circle where the arcs end: at its bottom and
    // top sides.
    const double cy = 50 * std::sin(PI / 4);
    EXPECT_NEAR(50 * std::sin(first.end_angle), cy - 0.65 * 2.5, 1e-4);
    EXPECT_NEAR(50 * std::sin(second.start_angle), cy + 0.65 * 2.5, 1e-4);
    EXPECT_NEAR(r->text[0]->params.base_angle, 0.0, 1e-12);
}

TEST_F(Catia4DimensionTest, RadiusSymbolsOnTheirLeaders)
{
    Catia4Builder b = viewed_model();
    Catia4DimBlock out;
    out.stype = 85;
    out.values = {10};
    // The length of the leader beyond the circle. The bent radius keeps it from this copy; the
    // diameter sets it back to 0, so its line runs just across the circle.
    out.at20 = 4;
    const int radius = add_dim(b, out, 1);
    Catia4DimBlock dia = out;
    dia.stype = 81;
    dia.at20 = 0;
    const int diameter = add_dim(b, dia, 1);
    Catia4DimBlock bent = out;
    bent.stype = 86;
    bent.second_angle = 1;
    bent.second_length = 3;
    const int elbow = add_dim(b, bent, 1);
    // The message looked for below is written during the read, so capturing has to begin before
    // it.
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Dimension2* r = dim_of(slot_of(radius));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->dim_type, 1);
    EXPECT_EQ(r->sub_type, 0);
    ASSERT_EQ(r->nsymbols, 1);
    EXPECT_EQ(r->term_symbols[0]->location, 1);
    EXPECT_EQ(r->term_symbols[0]->symbol_in, 1);
    EXPECT_NEAR(r->term_symbols[0]->angle, 180.0, 1e-9);
    // The point on the circle that takes the symbol: the centre at the origin plus the radius of
    // 10 along angle 0.
    EXPECT_NE(take_log().find("ANS POINT : X10.000000Y0.000000\n"), std::string::npos);
    r = dim_of(slot_of(diameter));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->sub_type, 3);
    // A diameter is a single line with a symbol at each end, where the radius above has just one
    // symbol.
    ASSERT_EQ(r->ngraphics, 1);
    ASSERT_EQ(r->nsymbols, 2);
    EXPECT_EQ(r->term_symbols[0]->location, 2); // the first on the circle point, the line's end
    EXPECT_EQ(r->term_symbols[1]->location, 1);
    EXPECT_EQ(r->term_symbols[0]->symbol_in, 0);
    r = dim_of(slot_of(elbow));
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->ngraphics, 2);
    ASSERT_EQ(r->nsymbols, 2); // one point, a symbol on each leader
    // The symbol's point, (10, 0), is neither end of the first leader, hence location 0 and the
    // check of its position. The second leader starts there, hence location 1.
    EXPECT_EQ(r->term_symbols[0]->location, 0);
    EXPECT_NEAR(r->term_symbols[0]->position.x, 10.0, 1e-5);
    EXPECT_EQ(r->term_symbols[1]->location, 1);
    EXPECT_EQ(r->graphics[1]->nsymbols, 1);
}

TEST_F(Catia4DimensionTest, AnAnsiTextReadsLevelInTheViewOfItsPlane)
{
    // The view of plane 2 (at 90 degrees) is not the slot numbered 2.
    Catia4Builder b = viewed_model();
    // One value on plane 2, whose view is turned by 90 degrees; the text must be turned back by as
    // much, to -PI / 2, to read level.
    Catia4DimBlock d;
    d.stype = 16;
    d.ansi = true;
    d.values = {30};
    d.text_cells = {{1, 15}};
    const int n = add_dim(b, d, 2);
    ASSERT_EQ(read_model(b), 0);
    const GCO_Data* s = slot_of(n);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->header->realm, 'v');
    EXPECT_EQ(s->header->realm_id, 2);
    const GCO_Dimension2* r = dim_of(s);
    EXPECT_EQ(r->appearance->standard, 2);
    ASSERT_EQ(r->ntext, 1);
    EXPECT_NEAR(r->text[0]->params.base_angle, -PI / 2, 1e-9);
    // No extension segment: the line broken in two about its text.
    ASSERT_EQ(graphics_of(r, 0), 2);
    // At one millimetre a unit the ordinary width stays 0.2: under ANSI the dimension line is not
    // thinned as it is under ISO.
    EXPECT_NEAR(r->graphics[0]->line_width, 0.2, 1e-12);
    EXPECT_LT(line_of(r, 0).end.x, line_of(r, 1).start.x);
    ASSERT_EQ(r->nsymbols, 2);
    // The end of the line is on its second half, so the second symbol must name graphic 1 and not
    // 0.
    EXPECT_EQ(r->term_symbols[1]->assoc_graphics, 1);
}

TEST_F(Catia4DimensionTest, DatumsOfADistance)
{
    Catia4Builder b = viewed_model();
    Catia4Entry point = catia4_draw_entry(80, 1);
    // The witness lines stand at x = 0 and x = 10. The point (0, 3) lies on the first of them and
    // (4, 3) on neither, though both points are read and both are parents.
    const uint32_t on = catia4_add_element(b, point, {{2, model_doubles({0, 3}, b.flavour)}});
    const uint32_t off = catia4_add_element(b, point, {{2, model_doubles({4, 3}, b.flavour)}});
    const uint32_t hidden =
        catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, b.flavour)}});
    Catia4DimBlock d;
    d.stype = 17;
    d.values = {10};
    d.witness = {{2, 5}};
    d.text_cells = {{1, 5}};
    const int n = add_dim(
        b, d, 1, {catia4_entry_of(b, on), catia4_entry_of(b, off), catia4_entry_of(b, hidden)});
    // Its only parent is not read, so it ends with no datum and is not associative, but the
    // dimension itself must still be made.
    const int lonely = add_dim(b, d, 1, {catia4_entry_of(b, hidden)});
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    const GCO_Dimension2* r = dim_of(slot_of(n));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->associative, 'y');
    // The point on the first witness line stays, the other touches no line.
    ASSERT_EQ(r->ndatum, 1);
    EXPECT_EQ(r->datum[0]->he_id, static_cast<int>(on));
    EXPECT_EQ(r->datum[0]->type, 2);
    EXPECT_EQ(r->datum[0]->picture, 1);
    EXPECT_EQ(r->datum[0]->dim_point, 0);
    r = dim_of(slot_of(lonely));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->associative, 'n');
    EXPECT_EQ(r->ndatum, 0);
    const std::string log = take_log();
    EXPECT_NE(log.find("Warning: Dimension datum CATIA id " + std::to_string(hidden) +
                       " not accessable in ZID\n"),
              std::string::npos);
}

TEST_F(Catia4DimensionTest, DimensionsThePlaneSearchRefuses)
{
    Catia4Builder b = viewed_model();
    Catia4DimBlock unknown;
    unknown.stype = 20;
    unknown.values = {1};
    // The same unknown kind on the first plane and on the last. Only the second ends the search
    // with its own message, "unrecognised dimension type"; the first ends with the back-plane
    // error.
    const int on_first = add_dim(b, unknown, 1);
    const int on_last = add_dim(b, unknown, 3);
    Catia4DimBlock cumulative = unknown;
    cumulative.stype = 33;
    // A known kind that is not converted, also on the last plane, so that its message can be told
    // from that of an unknown kind.
    const int not_converted = add_dim(b, cumulative, 3);
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_EQ(slot_of(on_first), nullptr);
    EXPECT_EQ(slot_of(on_last), nullptr);
    EXPECT_EQ(slot_of(not_converted), nullptr);
    // Refused dimensions do not fail the read, which returned 0 above; they are only noted in the
    // read status.
    EXPECT_EQ(run_status.read_status, 1);
    const std::string log = take_log();
    // The search goes on past the dimension's own plane: its own message
    // only when that plane is the last one tried.
    EXPECT_NE(log.find("Error: accessing entity back-plane\n"), std::string::npos);
    EXPECT_NE(log.find("Error: unrecognised dimension type\n"), std::string::npos);
    EXPECT_NE(log.find("Error: unsupported dimension type\n"), std::string::npos);
    EXPECT_NE(log.find("Error: Dimension " + std::to_string(on_first) +
                       " has unknown secondary type of 20\n"),
              std::string::npos);
}

TEST(Catia4DimensionSymbols, TheLastDrawnBlockSetsEverySymbol)
{
    // One header word, then the blocks in order: arrowhead 8, circle 4, cumulative mark 5, tnode
    // 3, and 4 words at the end whose block gives its length as 0.
    std::vector<double> t(1 + 8 + 4 + 5 + 3 + 4, 0.0);
    t[0] = table_pair(3, static_cast<int>(t.size()));
    t[1] = table_pair(1, 8); // an arrowhead: barbs (0, 1) (0, -1), tip (2, 0)
    const double arrow[] = {0, 1, 2, 0, 0, -1};
    for (int k = 0; k < 6; ++k) t[2 + k] = arrow[k];
    t[8] = table_pair(0, 1); // not filled
    t[9] = table_pair(3, 4); // a circle of radius 0.7 about (5, 6)
    t[10] = 5;
    t[11] = 6;
    t[12] = 0.7;
    t[13] = table_pair(4, 5); // a cumulative mark: named, not drawn
    t[18] = table_pair(9, 3); // a tnode
    // The walk steps on by the length in each block's first word, so a length of 0 would keep it
    // in the same place for ever.
    t[21] = table_pair(2, 0); // a block that does not move on ends the table
    Dim_Symbols s;
    walk_dim_symbols(Dim_Table{t.data(), static_cast<int>(t.size())}, 4, &s);
    ASSERT_EQ(s.count(), 2);
    // The arrowhead gives its tip (2, 0) and the circle its centre (5, 6), as x and y in turn. The
    // mark and the tnode add no point.
    EXPECT_EQ(s.points, (std::vector<double>{2, 0, 5, 6}));
    EXPECT_EQ(s.type, 4);
    EXPECT_EQ(s.sub_type, 3);
    // The circle's radius and not the arrowhead's width of 2: the later drawn block replaces the
    // measures of the earlier.
    EXPECT_DOUBLE_EQ(s.width, 0.7);
    Dim_Symbols one;
    // Nine words are the header and the arrowhead alone. The header still speaks of 25, so the
    // walk must stop at the size it is given; reading on would bring back the circle's width.
    walk_dim_symbols(Dim_Table{t.data(), 9}, 1, &one);
    EXPECT_EQ(one.type, 1);
    EXPECT_EQ(one.sub_type, 1); // fill flag 0: open
    // The barbs at y = 1 and y = -1 are 2 apart, and the tip at x = 2 is 2 away from the line
    // between them.
    EXPECT_DOUBLE_EQ(one.width, 2.0);
    EXPECT_DOUBLE_EQ(one.length, 2.0);
}

TEST(Catia4DimensionPrecision, DecimalsFromThePrecision)
{
    // The decimals for 1, 0.1, 0.01 and so on. The entry for n = 4 is only a filler and is not
    // compared.
    const int expected[] = {1, 2, 2, 3, 0, 5};
    double preci = 1.0;
    for (int n = 0; n <= 5; ++n) {
        if (n != 4) {
            EXPECT_EQ(dim_precision(preci, 4), expected[n]) << n;
        }
        // Outside the condition, so that the skipped step still leads on to the fifth. Repeated
        // multiplication gives values slightly off the exact powers of ten, which the function has
        // to put up with.
        preci *= 0.1;
    }
    EXPECT_EQ(dim_precision(1e-30, 4), 4); // beyond the steps: the fallback
    // A precision of zero gives the fallback as well, here 1.
    EXPECT_EQ(dim_precision(0.0, 1), 1);
}

TEST_F(Catia4DimensionTest, PointAssociativityNamesTheUnitsOfADistance)
{
    struct Case {
        bool pt_assoc;
        double unit;
        double value_factor;
        const char* distance_units;
    };
    // Without point associativity the factor stays 0 and the units are millimetres, even in a
    // model of 25.4 mm a unit. With it the factor is 1 and the model's unit decides the name.
    const Case cases[] = {
        {false, 25.4, 0.0, "MM"},
        {true, 25.4, 1.0, "IN"},
        {true, 1.0005, 1.0, "MM"}, // within 0.001 of a millimetre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // The block belongs to the fixture and still holds the entities of the round before, where
        // slot_of could find them instead of the new ones.
        free_gco_block(&block);
        Catia4Builder b = viewed_model(CATIA4_WORKSTATION, c.unit);
        Catia4DimBlock d;
        d.stype = 17;
        d.values = {1};
        d.witness = {{2, 5}};
        d.text_cells = {{1, 5}};
        const int distance = add_dim(b, d, 1);
        Catia4DimBlock a;
        a.stype = 64;
        a.radius = 10;
        a.values = {1};
        const int angle = add_dim(b, a, 1);
        // Set before the read, which is when the units are chosen.
        catia4_drafting_settings.pt_assoc = c.pt_assoc;
        ASSERT_EQ(read_model(b), 0);
        const GCO_Dimension2* r = dim_of(slot_of(distance));
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->value_factor, c.value_factor);
        EXPECT_STREQ(r->appearance->first_value->units, c.distance_units);
        // Only a distance names inches.
        const GCO_Dimension2* s = dim_of(slot_of(angle));
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->appearance->first_value->units, "MM");
    }
}

TEST_F(Catia4DimensionTest, WithoutDraftingDefaultsNoDimensionIsMade)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    // One plane with one view and everything else a dimension needs, so that the missing defaults
    // are the only reason for the refusal.
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    catia4_add_view(b, d, v);
    Catia4DimBlock distance;
    distance.stype = 17;
    distance.values = {10};
    distance.witness = {{2, 5}};
    Catia4DimBlock radius;
    radius.stype = 85;
    radius.values = {5};
    const int ids[] = {add_dim(b, distance, 1), add_dim(b, radius, 1)};
    capture_all();
    // The model as a whole still reads; the failures show in the empty slots, the log and the read
    // status.
    ASSERT_EQ(read_model(b), 0);
    for (int n : ids) EXPECT_EQ(slot_of(n), nullptr) << n;
    const std::string log = take_log();
    size_t errors = 0;
    // Counts the message by searching on from one past each hit. Two hits mean one for each
    // dimension, so the first failure does not end the pass.
    for (size_t at = log.find("Error: reading annotation data\n"); at != std::string::npos;
         at = log.find("Error: reading annotation data\n", at + 1))
        ++errors;
    EXPECT_EQ(errors, 2u);
    EXPECT_EQ(run_status.read_status, 1);
}
