// Display properties, colours and names of NX objects as every reader of NX objects takes them:
// the take-it flag (blanked, smart model instances, layers, alive), a component's default
// colours, colours as RGB and their names from the table or from NX, MATERIAL_NAME, object names
// and the read channel's line.
#include <gtest/gtest.h>

#include <cstring>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/driver/display_setup.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Tests set properties on a point through UF calls and read them back with props_of, or look
// colours up with and without the table in nx_reader_state. Injected faults stand in for kinds and
// states of objects that a plain point cannot have.
class NxDisplayProps : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("props.prt");
        progress_log.debug_on = 1;
    }

    // The kind of object hardly matters to these tests, so a point does for them all. Where a
    // component or a smart model instance is needed, its type is injected for one call.
    tag_t point(double x)
    {
        const double p[3] = {x, 0, 0};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }

    // The fields start at -1, so a value that was not written can be told from a zero that was.
    struct Props {
        int type = -1, subtype = -1, layer = -1, take_it = -1, colour = -1, font = -1, width = -1;
    };
    Props props_of(tag_t tag)
    {
        Props p;
        ask_object_display_props_ug(tag, &p.type, &p.subtype, &p.layer, &p.take_it, &p.colour,
                                    &p.font, &p.width);
        return p;
    }

    // The colour table as the set-up loads it.
    void load_table()
    {
        // Fills the shared table that ug_colour_to_rgb and ask_colour_name_ug look in first. Tests
        // that want the answer from NX itself make their lookup before calling this.
        Nx_Colour_Table& t = nx_reader_state.colours;
        ASSERT_EQ(load_colour_table_ug(&t.num_colours, &t.rgb, &t.names, &t.has_name), 0);
        ASSERT_GT(t.num_colours, 0);
    }

    tag_t part_ = NULL_TAG;
};

TEST_F(NxDisplayProps, AShownObjectIsTakenWithItsLayerColourFontAndWidth)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_OBJ_set_layer(p, 12), 0);
    ASSERT_EQ(UF_OBJ_set_color(p, 6), 0);
    ASSERT_EQ(UF_OBJ_set_font(p, 2), 0);
    ASSERT_EQ(UF_OBJ_set_line_width(p, 1), 0);
    const Props got = props_of(p);
    EXPECT_EQ(got.type, UF_point_type);
    EXPECT_EQ(got.layer, 12);
    EXPECT_EQ(got.take_it, 1);
    EXPECT_EQ(got.colour, 6);
    EXPECT_EQ(got.font, 2);
    EXPECT_EQ(got.width, 1);
}

TEST_F(NxDisplayProps, BlankedObjectsAreLeftButABlankedSmartModelInstanceIsTaken)
{
    const tag_t p = point(1);
    ASSERT_EQ(UF_OBJ_set_blank_status(p, 1), 0);
    EXPECT_EQ(props_of(p).take_it, 0);
    // The same object answered as a smart model instance (type 158).
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:158@1"), 0);
    // The point is still blanked and just its type is answered differently, so the changed flag
    // can come from nothing but the type.
    const Props smart = props_of(p);
    EXPECT_EQ(smart.type, UF_smart_object_type);
    EXPECT_EQ(smart.take_it, 1);
}

TEST_F(NxDisplayProps, ObjectsOffTheLayersOrNotAliveAreLeftWithTheReason)
{
    const tag_t p = point(1);
    // No properties from NX: the object stands on no layer and is left.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:947002@1"), 0);
    std::string text;
    // Besides the flag, the log has to give the reason. The layer in it is 0 because the
    // properties that would have held the real one were refused.
    text = messages([&] { EXPECT_EQ(props_of(p).take_it, 0); });
    EXPECT_TRUE(has(text, "INFO : ignoring entity " + std::to_string(p) + " (type " +
                              std::to_string(UF_point_type) + ") on invalid layer 0\n"))
        << text;
    EXPECT_TRUE(has(text, "UF_OBJ_ask_display_properties")) << text;
    // Without this fault the point would be taken, so the refusal below comes from its status
    // alone.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:1@1"), 0);
    text = messages([&] { EXPECT_EQ(props_of(p).take_it, 0); });
    EXPECT_TRUE(has(text, "INFO : entity " + std::to_string(p) + " is not alive (status = 1)\n"))
        << text;
}

TEST_F(NxDisplayProps, NotDisplayableGivesZerosAndAComponentSaysItIsBlanked)
{
    const tag_t p = point(1);
    // A layer other than 0 is set on purpose: the 0 expected below then shows that the properties
    // were cleared and not read from the object.
    ASSERT_EQ(UF_OBJ_set_layer(p, 12), 0);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_is_displayable=ifail:947018@1"), 0);
    Props got = props_of(p);
    EXPECT_EQ(got.type, UF_point_type);
    // Five fields left at their starting value would add up to -5, so a sum of 0 tells that they
    // were written. The type is still given, as the line before checks.
    EXPECT_EQ(got.layer + got.take_it + got.colour + got.font + got.width, 0);
    // Two faults can be set at once, separated by a semicolon. The type answer of 63 makes the
    // same point pass for a component, which is the kind that gets its own message.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_is_displayable=ifail:947018@1;"
                               "UF_OBJ_ask_type_and_subtype=answer:63@1"),
              0);
    const std::string text = messages([&] { got = props_of(p); });
    EXPECT_EQ(got.take_it, 0);
    EXPECT_TRUE(has(text, "INFO : Component " + std::to_string(p) + " is blanked\n")) << text;
}

TEST_F(NxDisplayProps, AComponentInEitherDefaultColourReportsColourZero)
{
    // The two defaults differ, so each comparison is tested by itself: 6 matches the first, 9 the
    // second, and 7 neither and must come back as 7.
    nx_reader_state.colours.default_object_colour = 6;
    nx_reader_state.colours.default_create_colour = 9;
    const tag_t p = point(1);
    for (const auto& [colour, expected] : {std::pair{6, 0}, {9, 0}, {7, 7}}) {
        SCOPED_TRACE(colour);
        ASSERT_EQ(UF_OBJ_set_color(p, colour), 0);
        // Set again in each round, as the type answer holds for one call. With the faults cleared,
        // the second query sees a point again and must report the colour unchanged, also for 6 and
        // 9.
        ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=answer:63@1"), 0);
        EXPECT_EQ(props_of(p).colour, expected);
        nx_clear_faults();
        // Another kind of object keeps its colour.
        EXPECT_EQ(props_of(p).colour, colour);
    }
}

TEST_F(NxDisplayProps, ColourZeroOfTheLoadedTableIsBlackWithoutANameOrAnNxCall)
{
    load_table();
    // The table is loaded before the capture starts. Loading asks NX for the colours, and those
    // calls would otherwise stand in the journal that must hold none.
    std::string journal = journal_of([] {
        EXPECT_EQ(ug_colour_to_rgb(0), 0);
        EXPECT_FALSE(ask_colour_name_ug(0).has_value());
    });
    EXPECT_FALSE(has(journal, "UF_DISP_ask_color")) << journal;
    // A colour of the table comes from it too.
    double rgb[3] = {0, 0, 0};
    char* name = nullptr;
    // The reference values are fetched outside the capture for the same reason as the table. The
    // name is copied before UF_free, since NX allocated it and the pointer is no longer valid
    // afterwards.
    ASSERT_EQ(UF_DISP_ask_color(5, NX_COLOR_MODEL_RGB, &name, rgb), 0);
    const std::string expected_name = name;
    UF_free(name);
    journal = journal_of([&] {
        EXPECT_EQ(ug_colour_to_rgb(5), nx_packed_rgb(rgb));
        EXPECT_EQ(ask_colour_name_ug(5), expected_name);
    });
    EXPECT_FALSE(has(journal, "UF_DISP_ask_color")) << journal;
}

TEST_F(NxDisplayProps, HalfIntensityIsCutTo127FromTheTableAndFromNx)
{
    const double half[3] = {0.5, 0.5, 0.5};
    // Defined before the table is loaded, so the table picks it up. Both ways of answering must
    // cut 127.5 to 127; rounding in one of them would give 128 and make a colour depend on whether
    // the table was there.
    ASSERT_EQ(UF_DISP_set_color(20, NX_COLOR_MODEL_RGB, "Half", half), 0);
    const int expected = 127 * 65536 + 127 * 256 + 127;
    EXPECT_EQ(ug_colour_to_rgb(20), expected); // no table: asked of NX
    load_table();
    EXPECT_EQ(nx_reader_state.colours.rgb[20], expected);
    EXPECT_EQ(ug_colour_to_rgb(20), expected);
    EXPECT_EQ(ask_colour_name_ug(20), std::string("Half"));
}

TEST_F(NxDisplayProps, AColourNxFailedToReportIsAskedAgainNotTakenAsBlack)
{
    const double blue[3] = {0, 0, 1};
    // Colour 3 gets known values first, so that the later answer from NX can be checked exactly:
    // full blue alone is 255 in the lowest byte.
    ASSERT_EQ(UF_DISP_set_color(3, NX_COLOR_MODEL_RGB, "Deep", blue), 0);
    // The third colour asked while loading (colour 3) fails.
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color=ifail:947004@3"), 0);
    // load_table still expects a result of 0, so one colour that cannot be read does not fail the
    // load.
    const std::string text = messages([&] { load_table(); });
    EXPECT_TRUE(has(text, "ERROR: 947004 from UF_DISP_ask_color for colour id 3\n")) << text;
    const Nx_Colour_Table& t = nx_reader_state.colours;
    // -1 marks an entry without a colour. A 0 here would be taken for black and NX would not be
    // asked again.
    EXPECT_EQ(t.rgb[3], -1);
    EXPECT_EQ(t.has_name[3], 0);
    // The entry before the failed one is intact, so the failure stays with its own colour.
    EXPECT_NE(t.rgb[2], -1);
    // Unset in the table: NX is asked, and answers now.
    const std::string journal = journal_of([] {
        EXPECT_EQ(ug_colour_to_rgb(3), 0x0000FF);
        EXPECT_EQ(ask_colour_name_ug(3), std::string("Deep"));
    });
    // One call for the RGB value and one for the name. Each lookup falls back to NX by itself and
    // does not use what the other has just been told.
    EXPECT_EQ(occurrences(journal, "UF_DISP_ask_color"), 2) << journal;
}

TEST_F(NxDisplayProps, AColourNxDoesNotKnowGivesMinusOneAndNoName)
{
    load_table();
    // The table has num_colours + 1 entries, so five past the count lies beyond its end. Such a
    // number must go to NX and not be used as an index, and the same holds for -1 further down.
    const int unknown = nx_reader_state.colours.num_colours + 5;
    std::string text = messages([&] { EXPECT_EQ(ug_colour_to_rgb(unknown), -1); });
    EXPECT_TRUE(has(text, "Error ")) << text;
    EXPECT_TRUE(has(text, " Asking Colour " + std::to_string(unknown) + " - ")) << text;
    text = messages([&] { EXPECT_FALSE(ask_colour_name_ug(-1).has_value()); });
    EXPECT_TRUE(has(text, " Asking Colour -1 - ")) << text;
}

TEST_F(NxDisplayProps, WithKwlDebugEveryColourIsListedBeforeOneIsAsked)
{
    nx_reader_environment.debug = true;
    // No table is loaded, so the lookup goes to NX, where the debug listing is written.
    const std::string text = messages([] { EXPECT_NE(ug_colour_to_rgb(7), -1); });
    // Colours 1 .. count - 1, then the one asked.
    int count = 0;
    ASSERT_EQ(UF_DISP_ask_color_count(&count), 0);
    // With a count of 10, for example, colours 1 to 9 are listed and the one asked for adds a
    // tenth line.
    EXPECT_EQ(occurrences(text, "INFO : Colour ("), count - 1 + 1) << text;
}

TEST_F(NxDisplayProps, TheMaterialNameIsAddedOnceAndReplacedOnlyWhenAsked)
{
    GCO_Block block{};
    ASSERT_EQ(expand_gco_block(&block, 2), 0);
    block.num_ents = 2;
    GCO_Data* s = block.gco_data;
    // Null slots, a negative index and a null name are refused with -1 before anything is stored,
    // which the next successful add with a result of 0 confirms.
    EXPECT_EQ(add_material_name_attribute(nullptr, 0, "Red", 0), -1);
    EXPECT_EQ(add_material_name_attribute(s, -1, "Red", 0), -1);
    EXPECT_EQ(add_material_name_attribute(s, 1, nullptr, 0), -1);
    EXPECT_EQ(add_material_name_attribute(s, 1, "Red", 0), 0);
    // The last argument allows replacing. Without it an existing name stays and the result is -1;
    // with it the result is 1, which differs from the 0 of a first add.
    EXPECT_EQ(add_material_name_attribute(s, 1, "Blue", 0), -1);
    char* text = get_text_attribute(s, 1, 60000);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Red");
    gco_free(text);
    EXPECT_EQ(add_material_name_attribute(s, 1, "Blue", 1), 1);
    text = get_text_attribute(s, 1, 60000);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "Blue");
    gco_free(text);
    ASSERT_NE(s[1].attributes, nullptr);
    // A replacement must reuse the row. A second row with the same code would leave it open which
    // of the two names a reader finds.
    EXPECT_EQ(s[1].attributes->count, 1);
    free_gco_block(&block);
}

TEST_F(NxDisplayProps, ObjectNamesAndTheReadChannelsLine)
{
    const tag_t named = point(1), unnamed = point(2);
    ASSERT_EQ(UF_OBJ_set_name(named, "P1"), 0);
    // Both outputs start with a wrong value, so an object without a name has to clear them
    // actively to pass.
    char name[UF_OBJ_NAME_BUFSIZE] = "junk";
    int length = -1;
    get_object_name_ug(&named, &length, name);
    EXPECT_STREQ(name, "P1");
    EXPECT_EQ(length, 2);
    std::strcpy(name, "junk");
    get_object_name_ug(&unnamed, &length, name);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(length, 0);
    // A null tag pointer is accepted and gives length 0. The buffer is not checked for this case.
    get_object_name_ug(nullptr, &length, name);
    EXPECT_EQ(length, 0);

    const std::string n = std::to_string(named), u = std::to_string(unnamed);
    // After the tag come the layer, the kind, the gco id and the colour, while the line prints the
    // colour before the gco id. The values differ within each call, so a mix-up shows. The three
    // calls cover a named object, one without a name, which drops the ident part, and no tag,
    // which leaves blanks in its place.
    const std::string text = messages([&] {
        log_entity_processed_ug(named, 3, "Point", 12, 7);
        log_entity_processed_ug(unnamed, 4, "Point", 13, 8);
        log_entity_processed_ug(NULL_TAG, 5, "Line", 14, 9);
    });
    EXPECT_TRUE(
        has(text, "Point NX id " + n + " ident P1 layer 3 colour 7 processed - gco id 12\n"))
        << text;
    EXPECT_TRUE(has(text, "Point NX id " + u + " layer 4 colour 8 processed - gco id 13\n"))
        << text;
    EXPECT_TRUE(has(text, "Line            layer 5 colour 9 processed - gco id 14\n")) << text;
}

} // namespace
