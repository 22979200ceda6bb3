// Finishing an entity read from an NX object (line style, header, colour, he_id, names, the link
// to its semantic PMI) and the user attributes it takes: single values, arrays, its feature's
// when it has none, a linked body's; the growable tag list and the attribute feature types.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/topology_records.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/entity_attributes.h"
#include "nx/read/pmi/stroking/text_box_leaders.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/entities/attributes_fixture.h"

namespace {

using namespace attributes_test;

// Each test gives every call its own slot of slots_, so rows stored by one read are not mixed with
// those of another. Records on a test's stack go in through lend(); records from the gco creation
// calls are put into the slot directly and left for the base fixture to free.
class NxEntityAttributes : public Attributes_Test {
protected:
    void SetUp() override
    {
        Attributes_Test::SetUp();
        progress_log.debug_on = 1;
    }

    void TearDown() override
    {
        // The test body has returned by now, so a lent record on its stack no longer exists. The
        // pointer is only overwritten here, and this must come before the base TearDown, which
        // frees what the slots still hold.
        for (int i = 0; i < kSlots; ++i)
            if (borrowed_[i]) slots_[i].entity = nullptr; // records of the test's own
        Attributes_Test::TearDown();
    }

    // A record of the test's own in the slot, taken out again before the block is freed.
    void lend(int id, void* record)
    {
        slots_[id].entity = record;
        // Nothing clears this flag during a test, so a heap record put into the same slot later
        // would be dropped by TearDown and not freed.
        borrowed_[id] = true;
    }

    // The 0 or -1 that tells a stroked dimension from another stays -1 here, so a test that needs
    // it calls finish_entity_ug itself. The default linked = -1 leaves the entity without a link
    // to a semantic PMI.
    int finish(tag_t tag, int id, int zid_type, int* count, int linked = -1)
    {
        return finish_entity_ug(tag, slots_, id, count, zid_type, "line", -1, -1, linked);
    }

    // A fixed datum axis and, when asked, the DATUM_AXIS feature that made it.
    tag_t datum_axis(tag_t* feature)
    {
        const double from[3] = {0, 0, 0}, to[3] = {0, 0, 5};
        tag_t axis = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
        if (feature != nullptr) {
            // The axis has to exist before the feature, because the spec only points at the tag.
            // The DATUM_AXIS feature is what get_ug_attr falls back on when the axis has no
            // attributes of its own.
            Nx_Feature_Spec spec;
            spec.kind = "DATUM_AXIS";
            spec.objects = &axis;
            spec.object_count = 1;
            EXPECT_EQ(nx_create_feature(&spec, feature), 0);
        }
        return axis;
    }

    // Runs parallel to slots_ by index. GoogleTest builds a new fixture object for each test, so
    // every flag starts false.
    bool borrowed_[kSlots] = {};
};

TEST_F(NxEntityAttributes, ACurvesFontAndWidthBecomeItsLineStyle)
{
    // The rows sit on both ends of the width range: 5 gives 0.13 mm and 13 gives 2.0, while 4 and
    // 14 give no width row. Font 12 is stored as line type 1, and font 0 gives no line type and
    // hides the curve. The last row repeats the first one's font and width on a point, which takes
    // neither.
    const struct {
        int zid_type, font, width;
        int line_type;   // -1: no KW_ATTR_LINE_TYPE
        double width_mm; // 0: no LINE_WIDTH_MM
        char visible;
    } cases[] = {
        {GCO_STRING, 12, 10, 1, 0.7, 'y'}, {GCO_STRING, 0, 3, -1, 0, 'n'},
        {GCO_CONIC, 8, 4, 8, 0, 'y'},      {GCO_PCURVE, 1, 5, 1, 0.13, 'y'},
        {GCO_PCURVE, 2, 13, 2, 2.0, 'y'},  {GCO_STRING, 1, 2, 1, 0, 'y'},
        {GCO_STRING, 3, 14, 3, 0, 'y'},    {GCO_POINT, 12, 10, -1, 0, 'y'},
    };
    // The case number is also the slot, so the table may not grow beyond kSlots rows.
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        // Set again for each case: the 'n' that font 0 gives in the second case would otherwise
        // still be there in the third if the call leaves the flag alone.
        char visible = 'y';
        add_curve_line_style_ug(slots_, id, c.zid_type, c.font, c.width, &visible);
        EXPECT_EQ(visible, c.visible);
        const std::vector<Row> type = rows_with(slots_[id], 11111);
        if (c.line_type < 0) {
            EXPECT_TRUE(type.empty());
        } else {
            ASSERT_EQ(type.size(), 1u);
            EXPECT_EQ(type[0].name, "KW_ATTR_LINE_TYPE");
            EXPECT_EQ(type[0].flag, 'k');
            EXPECT_EQ(type[0].ints, std::vector<int>{c.line_type});
        }
        const std::vector<Row> width = rows_with(slots_[id], 11112);
        // An exact comparison with zero is fine here, because 0 is a literal of the table that
        // means no row and not a computed width.
        if (c.width_mm == 0) {
            EXPECT_TRUE(width.empty());
        } else {
            ASSERT_EQ(width.size(), 1u);
            EXPECT_EQ(width[0].name, "LINE_WIDTH_MM");
            EXPECT_EQ(width[0].flag, 'k');
            EXPECT_EQ(width[0].reals, std::vector<double>{c.width_mm});
        }
        ++id;
    }
}

TEST_F(NxEntityAttributes, AFinishedLineHasItsHeaderColourHeIdAndNameAndTheCountMoves)
{
    const tag_t l = line();
    ASSERT_EQ(UF_OBJ_set_layer(l, 12), 0);
    ASSERT_EQ(UF_OBJ_set_color(l, 6), 0);
    ASSERT_EQ(UF_OBJ_set_name(l, "EDGE_1"), 0);
    // The count equals the slot being finished, so it moves from 3 to 4 once slot 3 has its
    // header.
    int count = 3;
    std::string log;
    log = messages([&] { EXPECT_EQ(finish(l, 3, GCO_STRING, &count), 0); });
    EXPECT_EQ(count, 4);
    const GCO_Header* h = slots_[3].header;
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->entity_type, GCO_STRING);
    EXPECT_EQ(h->layer_number, 12);
    EXPECT_EQ(h->realm, 'm');
    EXPECT_EQ(h->status, 'y');
    EXPECT_EQ(h->visible, 'y');
    EXPECT_EQ(h->usage, 'n');
    EXPECT_EQ(slots_[3].he_id, static_cast<int>(l));
    // The expected colour comes from the same conversion of index 6 and not from a literal, so the
    // test does not depend on the palette. The assert stops the test if the index has no colour,
    // as there would be nothing to compare with.
    const int rgb = ug_colour_to_rgb(6);
    ASSERT_GE(rgb, 0);
    const std::vector<Row> colour = rows_with(slots_[3], 1002);
    ASSERT_EQ(colour.size(), 1u);
    EXPECT_EQ(colour[0].flag, 'k');
    EXPECT_EQ(colour[0].ints, std::vector<int>({100, rgb}));
    // This row comes with the colour row 1002: when UF_DISP_ask_color fails,
    // AColourWithoutRgbGivesNeitherColourNorMaterialName expects both to be missing.
    EXPECT_EQ(rows_with(slots_[3], 60000).size(), 1u);
    const std::vector<Row> tag = rows_with(slots_[3], 1001);
    ASSERT_EQ(tag.size(), 1u);
    EXPECT_EQ(tag[0].texts, std::vector<std::string>{"EDGE_1"});
    EXPECT_TRUE(has(log, "Adding NX entity name 'EDGE_1', (length = 6) as tag attr to gco id 3"))
        << log;
    // Finished again: the name is there and saying so is an error; the colour only flagged.
    log = messages([&] { finish(l, 3, GCO_STRING, &count); });
    EXPECT_TRUE(has(log, "Error - Adding name 'EDGE_1' as tag attr to gco ent 3")) << log;
    // Finishing an entity twice must not store a second colour row; the one from the first call
    // stays alone.
    EXPECT_EQ(rows_with(slots_[3], 1002).size(), 1u);
    EXPECT_EQ(count, 4); // the slot at the count has no header
}

TEST_F(NxEntityAttributes, ABlankedCurveAndOneOfFontZeroAreInvisibleAndNamesFollowTheSetting)
{
    const tag_t blanked = line();
    ASSERT_EQ(UF_OBJ_set_blank_status(blanked, UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_OBJ_set_name(blanked, "HIDDEN"), 0);
    int count = 1;
    // The object has a name in NX, so the missing 1001 row below can only come from this setting.
    // The header is made all the same.
    addin_options.assembly.read_name = 0;
    finish(blanked, 1, GCO_STRING, &count);
    ASSERT_NE(slots_[1].header, nullptr);
    EXPECT_EQ(slots_[1].header->visible, 'n');
    EXPECT_TRUE(rows_with(slots_[1], 1001).empty());
}

TEST_F(NxEntityAttributes, AColourWithoutRgbGivesNeitherColourNorMaterialName)
{
    const tag_t p = point(1);
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:1@1+"), 0);
    int count = 2;
    finish(p, 2, GCO_POINT, &count);
    // The fault is taken away as soon as the finish is done. The header is still expected, so a
    // colour that NX cannot give does not stop the rest of the work.
    nx_clear_faults();
    EXPECT_NE(slots_[2].header, nullptr);
    EXPECT_TRUE(rows_with(slots_[2], 1002).empty());
    EXPECT_TRUE(rows_with(slots_[2], 60000).empty());
}

// A body read through its kernel keeps what the read-back made but takes visibility, name and
// attributes; a tabular note keeps its he_id.
TEST_F(NxEntityAttributes, ABodysHeaderAndHeIdAreLeftAndATabularNoteKeepsItsHeId)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_OBJ_set_name(p, "BODY"), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(p, UF_OBJ_BLANKED), 0);
    give_header(1, GCO_BREP);
    slots_[1].he_id = 5;
    // The point is made to answer as type 70, so the body branch runs without a real body. The
    // header and the he_id 5 set above stand for what the kernel read-back left in the slot.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:70@1+"), 0);
    // Slot 1 lies below the count, so finishing it leaves the count at 2. The second finish works
    // on slot 2, which is the slot at the count, and moves it to 3.
    int count = 2;
    finish(p, 1, GCO_BREP, &count);
    nx_clear_faults();
    EXPECT_EQ(count, 2);
    EXPECT_EQ(slots_[1].he_id, 5);
    EXPECT_EQ(slots_[1].header->entity_type, GCO_BREP);
    EXPECT_EQ(slots_[1].header->visible, 'n');
    EXPECT_TRUE(rows_with(slots_[1], 1002).empty());
    EXPECT_EQ(rows_with(slots_[1], 1001).size(), 1u);

    // Set before the finish, because an ordinary entity would get its tag written here, as the
    // finished line does. The -1 has to survive.
    slots_[2].he_id = -1;
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:165@1+"), 0);
    finish(p, 2, GCO_DIMENSION2, &count);
    nx_clear_faults();
    EXPECT_EQ(count, 3);
    EXPECT_EQ(slots_[2].he_id, -1);
    EXPECT_TRUE(rows_with(slots_[2], 1001).empty()); // no name on a negative he_id
}

TEST_F(NxEntityAttributes, AnEntityLinkedToItsSemanticPmiPointsAtItAndTheTargetServesIt)
{
    // The target needs a header of its own, since the link is recorded on both sides: a row with
    // the target's id in the linked slot, and usage 'g' in the target's header.
    give_header(1, GCO_DIMENSION2);
    const tag_t p = point(1);
    int count = 2;
    finish(p, 2, GCO_STRING, &count, 1);
    const std::vector<Row> link = rows_with(slots_[2], 30311);
    ASSERT_EQ(link.size(), 1u);
    EXPECT_EQ(link[0].name, "KW_ATTR_SEMANTIC_PMI");
    EXPECT_EQ(link[0].flag, 'u');
    EXPECT_EQ(link[0].ints, std::vector<int>{1});
    EXPECT_EQ(slots_[1].header->usage, 'g');
    // No link for 0 and -1; a link past the slots in use touches no slot.
    finish(p, 3, GCO_STRING, &count, 0);
    EXPECT_TRUE(rows_with(slots_[3], 30311).empty());
    // The count is still below 6 here, so slot 6 is not in use. The row is written with the id as
    // given, but no header is made or changed for the target.
    finish(p, 4, GCO_STRING, &count, 6);
    EXPECT_EQ(rows_with(slots_[4], 30311).size(), 1u);
    EXPECT_EQ(slots_[6].header, nullptr);
}

TEST_F(NxEntityAttributes, AFacetModelReadAsFsol2TakesItsFirstFacetsColour)
{
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part_, &model), 0);
    // The two facets differ so that the test can tell which one was taken. The log prints the
    // packed value in decimal: 0x102030 is 16 * 65536 + 32 * 256 + 48 = 1056816.
    Facet2 facets[2] = {};
    facets[0].colour = 0x102030;
    facets[1].colour = 0x405060;
    GCO_Fsol2 fsol{};
    fsol.record_type = GCO_FSOL2;
    fsol.nfac = 2;
    fsol.facets = facets;
    lend(1, &fsol);
    int count = 1;
    std::string log = messages([&] { finish(model, 1, GCO_FSOL2, &count); });
    EXPECT_EQ(rows_with(slots_[1], 1002)[0].ints, std::vector<int>({100, 0x102030}));
    EXPECT_TRUE(has(log, "INFO : changing colour to RGB 1056816 (facet face colour)")) << log;
    // A first facet without a colour leaves the model's own.
    facets[0].colour = FACET_NO_COLOUR;
    // Slot 5 borrows the same fsol as slot 1. The colour row of slot 1 was stored and checked
    // before the facet was changed, so it is not affected.
    give_header(5, GCO_FSOL2);
    lend(5, &fsol);
    finish(model, 5, GCO_FSOL2, &count);
    EXPECT_NE(rows_with(slots_[5], 1002)[0].ints[1], FACET_NO_COLOUR);
    // Without facets the model's own colour stands.
    GCO_Fsol2 empty{};
    // nfac stays 0 while the facets pointer is set, so this shows that the facet count decides and
    // not the pointer.
    empty.record_type = GCO_FSOL2;
    empty.facets = facets;
    lend(2, &empty);
    finish(model, 2, GCO_FSOL2, &count);
    EXPECT_NE(rows_with(slots_[2], 1002)[0].ints[1], 0x102030);
}

TEST_F(NxEntityAttributes, AnOpenSolidOfOneFaceNamesThatFaceUnlessItHasAName)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_OBJ_set_name(p, "SKIN"), 0);
    // nfaces holds one count per shell, and faceid holds the slots of the faces in a single list
    // for all shells. One shell with one face in slot 2 makes a total of one, so slot 2 takes the
    // solid's name.
    int nfaces[1] = {1}, faceid[1] = {2};
    GCO_Brep brep{};
    brep.record_type = GCO_BREP;
    brep.nshells = 1;
    brep.nfaces = nfaces;
    brep.faceid = faceid;
    lend(4, &brep);
    give_header(2, GCO_FACE);
    int count = 4;
    std::string log = messages([&] { finish(p, 4, GCO_OPEN_SOLID, &count); });
    EXPECT_EQ(rows_with(slots_[2], 1001)[0].texts, std::vector<std::string>{"SKIN"});
    EXPECT_TRUE(has(log, "Adding NX opensol entity name 'SKIN', as tag attr to gco face id 2"))
        << log;
    // Two faces in all: the faces are left.
    int two[2] = {1, 1}, ids[2] = {5, 6};
    // Each shell still has just one face, but the total is 2. The rule therefore has to add up the
    // shells: looking at the first shell alone would wrongly name slot 5.
    brep.nshells = 2;
    brep.nfaces = two;
    brep.faceid = ids;
    lend(7, &brep);
    count = 7;
    finish(p, 7, GCO_OPEN_SOLID, &count);
    EXPECT_TRUE(rows_with(slots_[5], 1001).empty());
    EXPECT_EQ(rows_with(slots_[7], 1001).size(), 1u);
}

TEST_F(NxEntityAttributes, AnArrayOfThreeIntegersIsOneRowAndTheAttributeAfterItIsRead)
{
    const tag_t p = point(1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "HOLES", i, 10 + i, 0), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "MAT", UF_ATTR_NOT_ARRAY, "Brass", 0), 0);
    int added = -1;
    EXPECT_EQ(get_ug_attr(slots_, 1, p, &added), 0);
    // The count is of rows and not of values: the three elements of HOLES make one row and MAT
    // makes the second. If the iterator were not moved past the remaining elements, HOLES would
    // come back in place of MAT.
    EXPECT_EQ(added, 2);
    const std::vector<Row> rows = rows_of(slots_[1]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "HOLES");
    EXPECT_EQ(rows[0].letter, 'i');
    EXPECT_EQ(rows[0].ints, std::vector<int>({10, 11, 12}));
    EXPECT_EQ(rows[1].name, "MAT");
    EXPECT_EQ(rows[1].texts, std::vector<std::string>{"Brass"});
}

TEST_F(NxEntityAttributes, AttributesOfEveryKindAndNullOnesOnlyWithTheirSetting)
{
    const tag_t p = point(1);
    const int when[2] = {3, 4};
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(p, "D", UF_ATTR_NOT_ARRAY, 0.25, 0), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "N", UF_ATTR_NOT_ARRAY, 0), 0);
    ASSERT_EQ(UF_ATTR_set_time_user_attribute(p, "T", UF_ATTR_NOT_ARRAY, when, 0), 0);
    ASSERT_EQ(UF_ATTR_set_reference_user_attribute(p, "R", UF_ATTR_NOT_ARRAY, "x", 0), 0);
    int added = -1;
    EXPECT_EQ(get_ug_attr(slots_, 1, p, &added), 0);
    EXPECT_EQ(added, 3);
    // Each row adds its name and its type letter, so one string checks the order, the kinds and
    // the absence of others. "DdTtRt" reads as D stored as 'd', and T and R both stored as text
    // 't'; the null attribute N is left out.
    std::string letters;
    for (const Row& r : rows_of(slots_[1])) letters += r.name + r.letter;
    EXPECT_EQ(letters, "DdTtRt");
    addin_options.body.read_null_value_attrs = 1;
    EXPECT_EQ(get_ug_attr(slots_, 2, p, &added), 0);
    EXPECT_EQ(added, 4);
    letters.clear();
    for (const Row& r : rows_of(slots_[2])) letters += r.name + r.letter;
    EXPECT_EQ(letters, "DdNnTtRt");
    // With nulls read, N takes index 1 and the time attribute moves to index 2. Its two integers 3
    // and 4 are stored as the text "3,4".
    EXPECT_EQ(rows_of(slots_[2])[2].texts, std::vector<std::string>{"3,4"});
}

TEST_F(NxEntityAttributes, ADatumAxisWithoutAttributesTakesItsFeatures)
{
    tag_t feature = NULL_TAG;
    const tag_t axis = datum_axis(&feature);
    // The attribute is put on the feature and not on the axis, so the axis's own count is 0 and
    // the one row must come from the feature.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(feature, "DATUM", UF_ATTR_NOT_ARRAY, "A", 0), 0);
    int added = -1;
    std::string log = messages([&] { EXPECT_EQ(get_ug_attr(slots_, 1, axis, &added), 0); });
    EXPECT_EQ(added, 1);
    ASSERT_EQ(rows_of(slots_[1]).size(), 1u);
    EXPECT_EQ(rows_of(slots_[1])[0].name, "DATUM");
    EXPECT_TRUE(has(log, "UF_ATTR_count_user_attributes return 1 attrs")) << log;
    // Its own attributes, when it has some, stand alone.
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(axis, "OWN", UF_ATTR_NOT_ARRAY, 1, 0), 0);
    // The axis now has one attribute of its own, so its feature is not asked. The rows are not
    // merged: DATUM is missing from slot 2.
    EXPECT_EQ(get_ug_attr(slots_, 2, axis, &added), 0);
    ASSERT_EQ(rows_of(slots_[2]).size(), 1u);
    EXPECT_EQ(rows_of(slots_[2])[0].name, "OWN");
}

TEST_F(NxEntityAttributes, ObjectsOfOtherTypesOrSlotsServingPmiNeverTakeTheFeatures)
{
    tag_t feature = NULL_TAG;
    const tag_t axis = datum_axis(&feature);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(feature, "DATUM", UF_ATTR_NOT_ARRAY, "A", 0), 0);
    int added = -1;
    // A component (and type 68) as NX would answer for the object: no feature attributes.
    for (const char* fault :
         {"UF_OBJ_ask_type_and_subtype=answer:63@1", "UF_OBJ_ask_type_and_subtype=answer:68@1"}) {
        SCOPED_TRACE(fault);
        ASSERT_EQ(nx_inject_faults(fault), 0);
        EXPECT_EQ(get_ug_attr(slots_, 1, axis, &added), 0);
        EXPECT_EQ(added, 0);
        nx_clear_faults();
    }
    // Usage 'g' is what finishing a linked entity sets on the slot of its semantic PMI. The axis
    // is the same as before, so only the slot's header keeps the feature's attribute out.
    give_header(2, GCO_STRING, 'g');
    EXPECT_EQ(get_ug_attr(slots_, 2, axis, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(rows_of(slots_[1]).empty());
    EXPECT_TRUE(rows_of(slots_[2]).empty());
    // NX cannot count the feature's: -1.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_count_user_attributes=ifail:1@2"), 0);
    // The first count, of the axis itself, succeeds with 0, and the second, of the feature, is the
    // one that fails. The fault set after this one hits the first count, and the result is -1 in
    // both cases.
    EXPECT_EQ(get_ug_attr(slots_, 3, axis, &added), -1);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_count_user_attributes=ifail:1@1"), 0);
    EXPECT_EQ(get_ug_attr(slots_, 3, axis, &added), -1);
}

TEST_F(NxEntityAttributes, AttributeTypesOfTheFeatureRule)
{
    for (int type : {3, 5, 6, 9, 134, 196, 197})
        EXPECT_EQ(is_attribute_feature_type_ug(type), 1) << type;
    // 198 lies just above the highest accepted type of the list before. 63 and 68 are the answers
    // that kept the datum axis from taking its feature's attributes in the test above.
    for (int type : {0, 2, 45, 63, 68, 70, 198})
        EXPECT_EQ(is_attribute_feature_type_ug(type), 0) << type;
}

// The 16-bit row count: a list one row short of full takes the array and no further row.
TEST_F(NxEntityAttributes, ANearlyFullListTakesOneRowAndReportsTheAttributesLeft)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", 0, 1, 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", 1, 2, 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "B", UF_ATTR_NOT_ARRAY, 3, 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "C", UF_ATTR_NOT_ARRAY, 4, 0), 0);
    // The list starts with 32766 rows, so one is free. The array A takes it with both its values
    // in index 32766, then B finds no room and ends the read with -1, while the one row added is
    // still reported.
    fill_rows(1, GCO_MAX_INT16_COUNT - 1);
    int added = -1;
    std::string log = messages([&] { EXPECT_EQ(get_ug_attr(slots_, 1, p, &added), -1); });
    EXPECT_EQ(added, 1);
    ASSERT_EQ(slots_[1].attributes->count, GCO_MAX_INT16_COUNT);
    const GCO_Attribute& last = slots_[1].attributes->rows[GCO_MAX_INT16_COUNT - 1];
    EXPECT_STREQ(last.name, "A");
    EXPECT_EQ(last.nvalues, 2);
    // B and C are both left over, yet the error appears once: the read stops at the first
    // attribute that does not fit.
    EXPECT_EQ(occurrences(log, "Error - attribute list of gco id 1 holds 32767 rows"), 1) << log;
    EXPECT_TRUE(has(log, "NX attribute 'B' and those after it not added")) << log;
    // Full: nothing more, and still a positive count.
    EXPECT_EQ(get_ug_attr(slots_, 1, p, &added), -1);
    EXPECT_EQ(added, 0);
    // The count must stay at 32767, because one more row would overflow a signed 16-bit count and
    // make it negative.
    EXPECT_EQ(slots_[1].attributes->count, GCO_MAX_INT16_COUNT);
}

TEST_F(NxEntityAttributes, ALinkedBodysAttributesAreCopiedAndCounted)
{
    const tag_t source = point(1);
    ASSERT_EQ(UF_OBJ_set_name(source, "SRC"), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(source, "A", UF_ATTR_NOT_ARRAY, 1, 0), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(source, "B", UF_ATTR_NOT_ARRAY, "b", 0), 0);
    int added = -1;
    std::string log;
    log =
        messages([&] { EXPECT_EQ(read_linked_body_attributes_ug(slots_, 1, source, &added), 2); });
    EXPECT_EQ(added, 2);
    EXPECT_EQ(rows_of(slots_[1]).size(), 2u);
    EXPECT_TRUE(has(log, "<FEAT> - body tag = " + std::to_string(source) + " name = SRC")) << log;
    // A source without attributes is a success with 0, and no attribute list is created for the
    // slot. Only a failing count gives -1.
    EXPECT_EQ(read_linked_body_attributes_ug(slots_, 2, point(2), &added), 0);
    EXPECT_EQ(slots_[2].attributes, nullptr);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_count_user_attributes=ifail:1@1"), 0);
    EXPECT_EQ(read_linked_body_attributes_ug(slots_, 3, source, &added), -1);
}

TEST_F(NxEntityAttributes, TheTagListGrowsByAHundredWhenOneCellIsLeft)
{
    int* list = nullptr;
    int count = 0, capacity = 0;
    ASSERT_EQ(append_tag_ug(7, &list, &count, &capacity), 0);
    EXPECT_EQ(capacity, 100);
    // The loop adds 98 tags to the first one, which makes 99 in 100 cells, with 7 + 98 = 105 in
    // the last. The next append finds only one free cell and grows the list to 200 before it
    // stores 500 at index 99.
    for (int i = 1; i < 99; ++i) ASSERT_EQ(append_tag_ug(7 + i, &list, &count, &capacity), 0);
    EXPECT_EQ(count, 99);
    EXPECT_EQ(capacity, 100);
    ASSERT_EQ(append_tag_ug(500, &list, &count, &capacity), 0);
    EXPECT_EQ(capacity, 200);
    EXPECT_EQ(count, 100);
    EXPECT_EQ(list[0], 7);
    EXPECT_EQ(list[98], 105);
    EXPECT_EQ(list[99], 500);
    EXPECT_EQ(append_tag_ug(1, nullptr, &count, &capacity), -1);
    // The caller owns the grown list and releases it with free().
    std::free(list);
}

TEST_F(NxEntityAttributes, TextExtentsAreAskedOnlyOfADimensionWithText)
{
    give_header(1, GCO_STRING);
    EXPECT_EQ(set_annotation_extents_ug(point(1), slots_, 1), -1);
    give_header(2, GCO_DIMENSION2);
    GCO_Dimension2 record{};
    lend(2, &record);
    EXPECT_EQ(set_annotation_extents_ug(point(1), slots_, 2), -1);
    record.ntext = 1;
    const int result = set_annotation_extents_ug(point(1), slots_, 2);
    double extents[8];
    // The object is a point, so the test does not settle whether extents can be had for it. It
    // only ties the two outcomes together: result 0 goes with a stored attribute and any other
    // result with none.
    EXPECT_EQ(get_dim_extents_attribute(slots_[2].attributes, extents), result == 0 ? 1 : 0);
}

TEST_F(NxEntityAttributes, ANotesTextExtentsAreItsTextBoxInItsPlane)
{
    // Note texts of size 3.5, aspect 0.6: a blank is one cell 2.1 x 3.5.
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    // The preferences are asked first and then set with two values changed, because the set call
    // takes the whole arrays and would otherwise overwrite the rest with zeros.
    ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
    reals[NX_NOTE_SIZE_REAL] = 3.5;
    reals[NX_NOTE_ASPECT_REAL] = 0.6;
    ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
    std::string text = " ";
    char* lines[1] = {text.data()};
    const double origin[3] = {5, 7, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    give_header(2, GCO_DIMENSION2);
    GCO_Dimension2* record = create_dimension2(GCO_DIM2_EMPTY);
    ASSERT_NE(record, nullptr);
    record->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    record->text[0] = create_dim2_text(0);
    // With an identity orientation the text's plane has the axes of the model, so the extents can
    // be compared with the note's origin directly.
    mat3_identity(&record->text[0]->orient);
    record->ntext = 1;
    slots_[2].entity = record;
    ASSERT_EQ(set_annotation_extents_ug(note, slots_, 2), 0);
    double extents[8];
    ASSERT_EQ(get_dim_extents_attribute(slots_[2].attributes, extents), 1);
    // The corners are x, y pairs in the order lower left, lower right, upper left, upper right,
    // and so not a walk around the box. From the origin (5, 7), the cell of 2.1 by 3.5 ends at 5 +
    // 2.1 = 7.1 and 7 + 3.5 = 10.5.
    const double expected[8] = {5, 7, 7.1, 7, 5, 10.5, 7.1, 10.5};
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(extents[i], expected[i], 1e-9) << i;

    // A stroked reader stores the box before the driver gives the slot its header: the record
    // tells the kind then. A record of another kind without a header is refused.
    GCO_Dimension2* stroked = copy_dimension2(&record);
    ASSERT_NE(stroked, nullptr);
    stroked->record_type = GCO_DIMENSION2;
    slots_[3].entity = stroked;
    ASSERT_EQ(set_annotation_extents_ug(note, slots_, 3), 0);
    ASSERT_EQ(get_dim_extents_attribute(slots_[3].attributes, extents), 1);
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(extents[i], expected[i], 1e-9) << i;
    stroked->record_type = GCO_STRING;
    EXPECT_EQ(set_annotation_extents_ug(note, slots_, 3), -1);
    // The kind is put back before the copy is released, so that free_dimension2 gets a dimension
    // record.
    stroked->record_type = GCO_DIMENSION2;
    slots_[3].entity = nullptr; // a slot without a header is not the fixture's to free
    free_dimension2(&stroked);
}

TEST_F(NxEntityAttributes, AStrokedDimensionGetsItsPolylineAttributesOnlyWithThePmiSetting)
{
    // The three records are alike, so the calls below differ only in the PMI setting and in the
    // stroked argument. The records are on the heap and belong to the slots once they are stored.
    for (int id : {1, 2, 3}) {
        GCO_Dimension2* record = create_dimension2(GCO_DIM2_EMPTY);
        ASSERT_NE(record, nullptr);
        record->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
        ASSERT_NE(record->text, nullptr);
        record->text[0] = create_dim2_text(0);
        record->ntext = 1;
        slots_[id].entity = record;
    }
    const tag_t p = point(1);
    int count = 1;
    finish_entity_ug(p, slots_, 1, &count, GCO_DIMENSION2, "dimension", -1, 0, -1);
    EXPECT_TRUE(rows_with(slots_[1], 201002021).empty()); // the setting is off
    addin_options.view.pmi_attr = 1;
    finish_entity_ug(p, slots_, 2, &count, GCO_DIMENSION2, "dimension", -1, -1, -1);
    EXPECT_TRUE(rows_with(slots_[2], 201002021).empty()); // not stroked
    finish_entity_ug(p, slots_, 3, &count, GCO_DIMENSION2, "dimension", -1, 0, -1);
    EXPECT_EQ(rows_with(slots_[3], 201002021).size(), 1u);
    EXPECT_EQ(rows_with(slots_[3], 201002022).size(), 1u);
    // The count starts at 1 and each finish works on the slot at the count, so three finishes
    // bring it to 4, whether or not the polyline rows were added.
    EXPECT_EQ(count, 4);
}

TEST_F(NxEntityAttributes, WhatNXFailsToGiveEndsTheReadingWithItsAnswer)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", UF_ATTR_NOT_ARRAY, 1, 0), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "B", UF_ATTR_NOT_ARRAY, 2, 0), 0);
    // Two attributes are set so that a failing step to the next one loses something: A is kept and
    // B is lost, with result 0 and one row. Only a failing count is reported as -1; the other
    // failures end the read with what it has so far.
    const struct {
        const char* fault;
        int result, added;
    } cases[] = {
        {"UF_ATTR_init_user_attribute_iterator=ifail:1@1", 0, 0},
        {"UF_ATTR_count_user_attributes=ifail:1@1", -1, 0},
        {"UF_ATTR_init_user_attribute_info=ifail:1@1", 0, 0},
        {"UF_ATTR_get_user_attribute=ifail:1@1", 0, 0},
        {"UF_ATTR_get_next_user_attribute=ifail:1@1", 0, 1},
    };
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        // Starting from -1 shows that the number added is written on the failing paths too.
        int added = -1;
        EXPECT_EQ(get_ug_attr(slots_, id, p, &added), c.result);
        EXPECT_EQ(added, c.added);
        EXPECT_EQ(static_cast<int>(rows_of(slots_[id]).size()), c.added);
        nx_clear_faults();
        ++id;
    }
}

TEST_F(NxEntityAttributes, AFinishedEntityTakesItsUserAttributesWithTheSetting)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "PART_NO", UF_ATTR_NOT_ARRAY, "42", 0), 0);
    int count = 1;
    finish(p, 1, GCO_POINT, &count);
    // Row code 0 is where the user attributes are found. The point has one in NX, so its absence
    // here is due to read_attrs being off.
    EXPECT_TRUE(rows_with(slots_[1], 0).empty());
    addin_options.body.read_attrs = 1;
    finish(p, 2, GCO_POINT, &count);
    const std::vector<Row> rows = rows_with(slots_[2], 0);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "PART_NO");
    EXPECT_EQ(rows[0].texts, std::vector<std::string>{"42"});
}

TEST_F(NxEntityAttributes, AnArrayOfAKindNotStoredGivesNoRow)
{
    UF_ATTR_iterator_s it;
    UF_ATTR_info_s info;
    char title[] = "ODD";
    // The title is a local array, so the function may neither free nor replace it. The pointer
    // comparison at the end checks that.
    info.title = title;
    info.type = NX_ATTR_any;
    info.array = 1;
    info.index = 0;
    std::string log =
        messages([&] { EXPECT_EQ(read_attribute_array_ug(slots_, 1, &info, &it, NULL_TAG), -1); });
    EXPECT_TRUE(has(log, "INFO :    No attribute")) << log;
    EXPECT_TRUE(rows_of(slots_[1]).empty());
    EXPECT_EQ(info.title, title); // the record is the caller's still
}

} // namespace
