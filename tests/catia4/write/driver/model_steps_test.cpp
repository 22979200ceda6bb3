// The model's colours made CATIA V4 indexes and a solid's colour given to its
// faces, surfaces and edge curves; the details of a model and their names.
#include "catia4/write/driver/model_steps.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/model/colour_table.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "gco/store/topology_records.h"
#include "tests/catia4/write/driver/driver_test_support.h"
#include "tests/catia4/write/elements/entities/entity_test_support.h"

namespace {

using driver_test::DriverTest;
using entity_test::Test_Block;

// The colour kind whose value is packed as 0xRRGGBB. The tests also use kind 0, a numbered colour,
// and expect kind 1, an index, after the conversion.
constexpr int RGB = 100;
constexpr int GREEN = 0x00FF00, RED = 0xFF0000;

// A solid of two faces; each face on a surface of its own, bounded by one
// edge on a curve of its own.
struct Solid {
    // The records are members that point at one another and are handed to the block by address, so
    // a Solid has to stay where it was built and must not be copied.
    Test_Block b;
    GCO_Edge edges[2]{};
    int32_t nedges[2] = {1, 1};
    int32_t edgeptr[2][1]{};
    GCO_Face faces[2]{};
    int32_t nfaces = 2;
    int32_t faceid[2]{};
    GCO_Brep brep{};
    int solid = 0, face[2]{}, surface[2]{}, curve[2]{}, edge[2]{};
    Solid()
    {
        // The solid is added while its record is still zero, because the faces need its id as
        // their owner. The record is filled in last, once the face ids are known, which relies on
        // the block keeping the address and not a copy.
        solid = b.add(GCO_BREP, &brep);
        for (int k = 0; k < 2; ++k) {
            curve[k] = b.add(GCO_PCURVE, nullptr, 'm', 'g');
            surface[k] = b.add(GCO_PSURFACE, nullptr, 'm', 'g');
            edges[k].record_type = GCO_EDGE;
            edges[k].curvid = curve[k];
            edge[k] = b.add(GCO_EDGE, &edges[k], 'm', 'g');
            edgeptr[k][0] = edge[k];
            // One loop per face: nedges[k] holds its edge count of 1 and edgeptr[k] the id of that
            // edge, so a walk goes from face to edge and through curvid to the curve.
            faces[k] = GCO_Face{GCO_FACE,   solid,   surface[k], 1, &nedges[k],
                                edgeptr[k], nullptr, nullptr,    1};
            face[k] = b.add(GCO_FACE, &faces[k], 'm', 'g');
            faceid[k] = face[k];
        }
        brep = GCO_Brep{GCO_BREP, 1, 1, &nfaces, faceid};
    }
    // Gives the value without its kind; a test that cares whether an index was stored reads the
    // attribute itself.
    int colour(int id) const
    {
        int kind = 0, value = -1;
        get_colour_attribute(b.block.gco_data, id, &kind, &value);
        return value;
    }
};

// Expected values come from the same converter the code under test uses, so no index number is
// fixed in the tests. The converter overwrites its argument, here a local copy.
int index_of(int kind, int value)
{
    map_colour_to_catia(kind, &value);
    return value;
}

} // namespace

TEST_F(DriverTest, ASolidsColourReachesItsFacesSurfacesAndEdgeCurves)
{
    const int green = index_of(RGB, GREEN), red = index_of(RGB, RED);
    // If both colours fell on one index, the checks below could not tell a face that kept its red
    // from one that took the green.
    ASSERT_NE(green, red);
    for (bool face_colours : {true, false}) {
        SCOPED_TRACE(face_colours ? "face colours" : "solid colours");
        catia_write_settings.face_colours = face_colours;
        // Built anew for each pass, since the preparation rewrites the colours in place and a
        // second run would start from indexes.
        Solid s;
        s.b.colour(s.solid, RGB, GREEN);
        s.b.colour(s.face[1], RGB, RED);
        EXPECT_EQ(prepare_colours_catia(s.b.block.gco_data, s.b.block.num_ents), 0);
        // With face colours the solid's green moves down to the faces and the solid is left with
        // 0; without them it keeps its index and even the red face turns green.
        EXPECT_EQ(s.colour(s.solid), face_colours ? 0 : green);
        EXPECT_EQ(s.colour(s.face[0]), green) << "a face without a colour takes the solid's";
        EXPECT_EQ(s.colour(s.face[1]), face_colours ? red : green);
        for (int k = 0; k < 2; ++k) {
            // Surfaces and curves follow the solid in both modes, so those of the red face are
            // green too.
            EXPECT_EQ(s.colour(s.surface[k]), green);
            EXPECT_EQ(s.colour(s.curve[k]), green);
        }
        int kind = 0, value = 0;
        get_colour_attribute(s.b.block.gco_data, s.face[1], &kind, &value);
        EXPECT_EQ(kind, 1) << "stored as an index";
    }
}

TEST_F(DriverTest, AFaceColourAboveTheRgbRangeTakesItsSolids)
{
    Solid s;
    s.b.colour(s.solid, RGB, GREEN);
    // 0x1FFFFFF lies above 0xFFFFFF, the largest packed value, so it counts as no colour of the
    // face's own.
    s.b.colour(s.face[0], RGB, 0x1FFFFFF);
    prepare_colours_catia(s.b.block.gco_data, s.b.block.num_ents);
    EXPECT_EQ(s.colour(s.face[0]), index_of(RGB, GREEN));
}

TEST_F(DriverTest, FacetColoursAndDittoColoursAreConverted)
{
    Test_Block b;
    Fsol_Facet facets[3]{};
    facets[0].colour = 0x2000000 + 5; // a colour of its own
    facets[1].colour = 0x1000010;     // between: left alone
    facets[2].colour = 3;             // the solid's kind
    GCO_Fsol fsol{GCO_FSOL, 0, 3, nullptr, facets};
    const int f = b.add(GCO_FSOL, &fsol);
    b.colour(f, 0, 4);
    GCO_Ditto ditto{};
    ditto.record_type = GCO_DITTO;
    const int d = b.add(GCO_DITTO, &ditto);
    b.colour(d, 0, 4);
    catia_write_settings.use_default_colours = CATIA_DEFAULT_DITTO_COLOURS;
    prepare_colours_catia(b.block.gco_data, b.block.num_ents);
    // The offset 0x2000000 is taken off, the remaining 5 is converted with the solid's kind 0, and
    // the facet stores 256 minus that index. The plain 3 of the third facet is stored as the index
    // itself.
    EXPECT_EQ(facets[0].colour, 256 - index_of(0, 5));
    EXPECT_EQ(facets[1].colour, 0x1000010);
    EXPECT_EQ(facets[2].colour, index_of(0, 3));
    int kind = 0, value = -1;
    get_colour_attribute(b.block.gco_data, d, &kind, &value);
    // With the default ditto colours set, the ditto's colour 4 becomes 0 and not index_of(0, 4).
    EXPECT_EQ(value, 0);
}

TEST_F(DriverTest, EveryColourInsideADimensionIsConverted)
{
    // One text block of one sub-text with a frame and a score, a graphic and
    // a terminator symbol, each with a colour of the numbered kind 0 (3 to 10).
    GCO_Text_Frame frame{};
    frame.colour = 4;
    frame.int_colour = 5;
    GCO_Text_Score score{};
    score.colour = 6;
    GCO_Dim2_Subtext sub{};
    sub.params.colour = 3;
    sub.frame = &frame;
    sub.score = &score;
    GCO_Dim2_Subtext* subs[] = {&sub, nullptr};
    Gco_char_block2 block{};
    // The count includes a null entry, as does ntext below, so the conversion has to test each
    // pointer before it follows it.
    block.nstxt = 2;
    block.stxt = subs;
    Gco_char_block2* texts[] = {&block, nullptr};
    GCO_Dim2_Graphics graphic{};
    graphic.colour = 7;
    GCO_Dim2_Graphics* graphics[] = {&graphic};
    GCO_Dim2_Term_Symbol symbol{};
    symbol.colour = 8;
    symbol.int_colour = 9;
    // Here the null comes first: a walk that ended at a null entry, and did not just pass over it,
    // would leave colours 8 and 9 unconverted.
    GCO_Dim2_Term_Symbol* symbols[] = {nullptr, &symbol};
    GCO_Dimension2 dim{};
    dim.record_type = GCO_DIMENSION2;
    dim.ntext = 2;
    dim.text = texts;
    dim.ngraphics = 1;
    dim.graphics = graphics;
    dim.nsymbols = 2;
    dim.term_symbols = symbols;
    Test_Block b;
    const int d = b.add(GCO_DIMENSION2, &dim);
    b.colour(d, 0, 10);
    prepare_colours_catia(b.block.gco_data, b.block.num_ents);
    // The pairs copy the fields, so they are built after the conversion. Each holds the present
    // value and the number it started from.
    const std::pair<int, int> fields[] = {
        {sub.params.colour, 3}, {frame.colour, 4},  {frame.int_colour, 5}, {score.colour, 6},
        {graphic.colour, 7},    {symbol.colour, 8}, {symbol.int_colour, 9}};
    for (const auto& [now, was] : fields) EXPECT_EQ(now, index_of(0, was)) << was;
    int kind = 0, value = -1;
    get_colour_attribute(b.block.gco_data, d, &kind, &value);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(value, index_of(0, 10));
}

TEST_F(DriverTest, TwoDetailsOfOneNameGetOneNameBetweenThem)
{
    // The entities are written directly and not through write_catia_model_file, so the test has to
    // open the model first.
    ASSERT_EQ(open_model(), 0);
    Test_Block b;
    GCO_Detail details[2] = {{GCO_DETAIL, 0, nullptr}, {GCO_DETAIL, 0, nullptr}};
    const int a = b.add(GCO_DETAIL, &details[0]);
    const int c = b.add(GCO_DETAIL, &details[1]);
    // Names are put in capitals and cut to 16 characters. Both tags of 18 lose their last two, Q1
    // and q2, and become ABCDEFGHIJKLMNOP.
    b.tag(a, "ABCDEFGHIJKLMNOPQ1");
    b.tag(c, "abcdefghijklmnopq2");
    int written = 0, errors = 0;
    EXPECT_EQ(write_model_entities_catia(1, 0, 1, &b.block, &written, &errors, nullptr), 0)
        << captured();
    // A name clash is only reported: both details are still made, and it does not count as an
    // error.
    EXPECT_EQ(written, 2);
    EXPECT_EQ(errors, 0);
    EXPECT_NE(captured().find("Detail name clash ABCDEFGHIJKLMNOP: name cannot be used\n"),
              std::string::npos);
    EXPECT_NE(captured().find("Begin processing for detail ABCDEFGHIJKLMNOP\n"), std::string::npos);
    EXPECT_GT(get_tgid_jele(b[a].tg_id), 0);
    EXPECT_GT(get_tgid_jele(b[c].tg_id), 0);
    // Without top the details are the model's entities only: none is made.
    Test_Block plain;
    GCO_Detail alone{GCO_DETAIL, 0, nullptr};
    plain.add(GCO_DETAIL, &alone);
    written = 0;
    write_model_entities_catia(1, 0, 0, &plain.block, &written, &errors, nullptr);
    EXPECT_EQ(written, 0);
}

TEST_F(DriverTest, ADetailOfTheDrawingRealmIsMarkedWithValidate)
{
    ASSERT_EQ(open_model(), 0);
    Test_Block b;
    GCO_Detail drawn{GCO_DETAIL, 0, nullptr};
    const int d = b.add(GCO_DETAIL, &drawn, 'd');
    // With validate set, the 'd' detail is not written but gets a marker in tg_id in place of an
    // element's id.
    catia_write_settings.validate = true;
    int written = 0, errors = 0;
    write_model_entities_catia(1, 0, 1, &b.block, &written, &errors, nullptr);
    EXPECT_EQ(b[d].tg_id, CATIA_TGID_DRAWING_REALM);
    EXPECT_EQ(written, 0);
}

TEST_F(DriverTest, TheDetailWalkStopsAtTheErrorLimit)
{
    ASSERT_EQ(open_model(), 0);
    Test_Block b;
    GCO_Detail details[3] = {
        {GCO_DETAIL, 0, nullptr}, {GCO_DETAIL, 0, nullptr}, {GCO_DETAIL, 0, nullptr}};
    for (GCO_Detail& d : details) b.add(GCO_DETAIL, &d);
    catia_write_settings.max_nerr = 1;
    // The count is read as well as raised: errors the caller brings along weigh against max_nerr.
    int written = 0, errors = 1; // the limit reached before the walk
    write_model_entities_catia(1, 0, 1, &b.block, &written, &errors, nullptr);
    EXPECT_EQ(written, 0) << "no detail made once the errors reach max_nerr";
}

TEST_F(DriverTest, AFailedDetailIsCountedAndTheWalkGoesOnUpToTheLimit)
{
    struct Case {
        int max_nerr;
        int written, errors;
    };
    // The first detail's records cannot be written.
    const Case cases[] = {{0, 2, 1}, {1, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_nerr);
        ASSERT_EQ(open_model(), 0);
        Test_Block b;
        GCO_Detail details[3] = {
            {GCO_DETAIL, 0, nullptr}, {GCO_DETAIL, 0, nullptr}, {GCO_DETAIL, 0, nullptr}};
        for (GCO_Detail& d : details) b.add(GCO_DETAIL, &d);
        catia_write_settings.max_nerr = c.max_nerr;
        int written = 0, errors = 0;
        // Armed after open_model, whose own writes could otherwise use up the fault, and cleared
        // right after the walk so that the next pass can open its model.
        arm_catia_file_fault(CATIA_OP_WRITE, 1);
        write_model_entities_catia(1, 0, 1, &b.block, &written, &errors, nullptr);
        reset_catia_file_faults();
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(written, c.written);
    }
}
