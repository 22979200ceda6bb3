// The display part's set-up: the default colours from the customer default and the creation
// settings, the colour table, the layer mask from the part's layer statuses, one displayed part,
// the work view, the modelling undo mark, the view fitting default read once, and the list of
// valid (part, reference set) pairs with the force, facet and single reference set options.
#include <gtest/gtest.h>

#include "nx/read/driver/display_setup.h"
#include "platform/nx/nx_open.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

// Each test changes a customer default, a layer status or a session setting in NX and then checks
// what the set-up functions take from it. Several of these functions answer 0 even when NX fails,
// so the tests also read the messages or the screen output.
class NxDisplaySetup : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("setup.prt");
    }
    // Whether a visible undo mark is left (it is undone to find out).
    static bool visible_mark_left()
    {
        // The check uses up the mark it finds. Calling it twice in a row therefore tells one mark
        // from several: the first call must succeed and the second must not.
        try {
            return NXOpen::Session::GetSession()->UndoLastNVisibleMarks(1) == 1;
        } catch (const NXOpen::NXException&) {
            return false; // fewer visible marks than asked
        }
    }
    tag_t part_ = NULL_TAG;
};

TEST_F(NxDisplaySetup, TheDefaultColoursComeFromTheCustomerDefaultAndTheCreationSettings)
{
    ASSERT_EQ(nx_set_customer_default("UG_objectColor", "12"), 0);
    // The creation colour is read from NX beforehand and not fixed here, so the test holds for
    // whatever the new part starts with.
    int creation = 0, font = 0, width = 0;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&creation, &font, &width), 0);
    int object = -1, create = -1;
    const std::string text =
        messages([&] { EXPECT_EQ(get_default_colours_ug(&object, &create), 0); });
    EXPECT_EQ(object, 12);
    EXPECT_EQ(create, creation);
    // The default is logged twice: as the text NX holds, and further down as the number made from
    // it.
    EXPECT_TRUE(has(text, "INFO: Default object colour is '12'\n")) << text;
    EXPECT_TRUE(has(text, "INFO: Default customer object colour No. is 12\n")) << text;
    EXPECT_TRUE(has(text, "INFO: Default NX create object colour No. is " +
                              std::to_string(creation) + "\n"))
        << text;
}

TEST_F(NxDisplaySetup, ADefaultThatIsNoNumberLeavesTheObjectColourAndWarns)
{
    // Text after the digits, a negative number and one too large for an int (the limit is
    // 2147483647) must be refused as a whole, not read in part: "1a" must not become 1.
    for (const char* value : {"1a", "", "-3", "99999999999999"}) {
        SCOPED_TRACE(value);
        ASSERT_EQ(nx_set_customer_default("UG_objectColor", value), 0);
        // 4 stands for a colour set earlier, which has to survive a bad default. The creation
        // colour must still be filled in, so one failure does not stop the other value from being
        // read.
        int object = 4, create = -1;
        const std::string text =
            messages([&] { EXPECT_EQ(get_default_colours_ug(&object, &create), 0); });
        EXPECT_EQ(object, 4);
        EXPECT_NE(create, -1);
        EXPECT_TRUE(has(text, "Unable to set default object color no. from customer default '" +
                                  std::string(value) + "'\n"))
            << text;
    }
    // Not set at all: NX's failure is reported, the colour stays.
    ASSERT_EQ(nx_set_customer_default("UG_objectColor", nullptr), 0);
    int object = 4, create = -1;
    const std::string text =
        messages([&] { EXPECT_EQ(get_default_colours_ug(&object, &create), 0); });
    EXPECT_EQ(object, 4);
    EXPECT_TRUE(has(text, "ERROR : UF_get_customer_default - ")) << text;
    // The creation settings' status is the answer.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_def_cre_settings=ifail:947007@1"), 0);
    create = -1;
    // A failing customer default is just logged, but a failure of the creation settings is passed
    // on as the NX code, with the output left alone.
    EXPECT_EQ(get_default_colours_ug(&object, &create), 947007);
    EXPECT_EQ(create, -1);
}

TEST_F(NxDisplaySetup, TheColourTableHoldsEveryColourButTheLastWithEntryZeroBlack)
{
    int count = 0;
    std::vector<int> rgb;
    std::vector<std::string> names;
    std::vector<char> named;
    ASSERT_EQ(load_colour_table_ug(&count, &rgb, &names, &named), 0);
    int nx_count = 0;
    ASSERT_EQ(UF_DISP_ask_color_count(&nx_count), 0);
    EXPECT_EQ(count, nx_count);
    // One entry more than the count, so that a colour number is its own index: a count of 10 gives
    // indexes 0 to 10, with 1 to 9 read from NX.
    ASSERT_EQ(rgb.size(), static_cast<size_t>(count) + 1);
    ASSERT_EQ(names.size(), rgb.size());
    EXPECT_EQ(rgb[0], 0);
    EXPECT_EQ(named[0], 0);
    // NX is asked again for each colour, so the packed values and names in the table are compared
    // with a second, independent reading.
    for (int i = 1; i < count; ++i) {
        double c[3] = {0, 0, 0};
        char* name = nullptr;
        ASSERT_EQ(UF_DISP_ask_color(i, NX_COLOR_MODEL_RGB, &name, c), 0);
        EXPECT_EQ(rgb[i], nx_packed_rgb(c)) << i;
        EXPECT_EQ(names[i], name) << i;
        EXPECT_EQ(named[i], 1) << i;
        UF_free(name);
    }
    // The last entry keeps the mark for an unset colour, and a lookup of that number therefore
    // goes to NX.
    EXPECT_EQ(rgb[count], -1); // never asked
}

TEST_F(NxDisplaySetup, NoColoursFromNxLeaveTheTableAsItWas)
{
    ASSERT_EQ(nx_inject_faults("UF_DISP_ask_color_count=ifail:947007@1"), 0);
    // The outputs hold odd values so that clearing or resizing would show. The result is still 0,
    // so a caller learns of the failure from the message alone.
    int count = 9;
    std::vector<int> rgb = {1, 2};
    std::vector<std::string> names;
    std::vector<char> named;
    const std::string text =
        messages([&] { EXPECT_EQ(load_colour_table_ug(&count, &rgb, &names, &named), 0); });
    EXPECT_EQ(count, 9);
    EXPECT_EQ(rgb, (std::vector<int>{1, 2}));
    EXPECT_TRUE(has(text, "ERROR : UF_DISP_ask_colour_count - ")) << text;
}

TEST_F(NxDisplaySetup, TheLayerMaskFollowsThePartsLayerStatusesOnLayers1To256Only)
{
    // The statuses run from 1 for the work layer over 2 for selectable and 3 for visible to 4 for
    // invisible. The layers set here cover 2 to 4, and 256 tests the upper end of the range.
    ASSERT_EQ(UF_LAYER_set_status(2, NX_LAYER_STATUS_INVISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(3, NX_LAYER_STATUS_VISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(4, NX_LAYER_STATUS_SELECTABLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(256, NX_LAYER_STATUS_INVISIBLE), 0);
    // What the mask file set outside the part's layers stays.
    layer_mask[0] = 7;
    layer_mask[257] = 8;
    layer_mask[1024] = 9;
    progress_log.debug_on = 1;
    // One element more than the highest layer, so that a layer number can be used as the index.
    // Element 0 is not used.
    int statuses[NX_LAYER_MAX + 1] = {};
    for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) {
        ASSERT_EQ(UF_LAYER_ask_status(l, &statuses[l]), 0);
    }
    const std::string text = messages([] { EXPECT_EQ(set_part_layer_mask_ug(), 0); });
    for (int l = NX_LAYER_MIN; l <= NX_LAYER_MAX; ++l) {
        const int s = statuses[l];
        // Statuses 1 to 3 mean that the layer can be seen and is read; 4, invisible, is skipped.
        const int expected = s >= 1 && s <= 3 ? NX_LAYER_READ : NX_LAYER_SKIPPED;
        EXPECT_EQ(layer_mask[l], expected) << l;
    }
    // These layers were given a known status above, so the checks hold even if the statuses read
    // back in the loop were wrong.
    EXPECT_EQ(layer_mask[2], NX_LAYER_SKIPPED);
    EXPECT_EQ(layer_mask[3], NX_LAYER_READ);
    EXPECT_EQ(layer_mask[256], NX_LAYER_SKIPPED);
    EXPECT_EQ(layer_mask[0], 7);
    EXPECT_EQ(layer_mask[257], 8);
    EXPECT_EQ(layer_mask[1024], 9);
    // The first line ends after layer 9, the next ones after 19, 29 ...; the last after 256.
    EXPECT_TRUE(has(text, "1(1) 2(4) 3(3) 4(2) 5(" + std::to_string(statuses[5]))) << text;
    EXPECT_TRUE(has(text, "9(" + std::to_string(statuses[9]) + ")\n10(")) << text;
    EXPECT_TRUE(has(text, "19(" + std::to_string(statuses[19]) + ")\n20(")) << text;
    EXPECT_TRUE(has(text, "256(4)\n")) << text;
    EXPECT_TRUE(
        has(text, "INFO : Setting laymask for part (tag = " + std::to_string(part_) + ")\n"))
        << text;
}

TEST_F(NxDisplaySetup, OnlyOnePartIsDisplayedAndAFailureIsWrittenNotThrown)
{
    NXOpen::PartCollection* parts = NXOpen::Session::GetSession()->Parts();
    // Switched on first, so that finding it off after the call shows that the call did it.
    parts->SetAllowMultipleDisplayedParts(true);
    EXPECT_EQ(set_display_part_opt(), 0);
    EXPECT_FALSE(parts->AllowMultipleDisplayedParts());
    ASSERT_EQ(nx_inject_faults("NXOpen::PartCollection::SetAllowMultipleDisplayedParts="
                               "ifail:947004@1"),
              0);
    // The failure text is captured with screen() and not messages(), which serves the log lines
    // elsewhere. The result stays 0, so the set-up goes on after the exception.
    const std::string out = screen([] { EXPECT_EQ(set_display_part_opt(), 0); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'set_display_part_opt'")) << out;
    EXPECT_TRUE(has(out, " Code : 947004")) << out;
}

TEST_F(NxDisplaySetup, TheModellingMarkIsOneVisibleUndoMark)
{
    EXPECT_EQ(set_modeling_application(), 0);
    // The first call finds and removes the mark, and the second must find none, which proves that
    // exactly one was set.
    EXPECT_TRUE(visible_mark_left());
    EXPECT_FALSE(visible_mark_left());
    ASSERT_EQ(nx_inject_faults("NXOpen::Session::SetUndoMark=ifail:947004@1"), 0);
    const std::string out = screen([] { EXPECT_EQ(set_modeling_application(), 0); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'set_modeling_application'")) << out;
}

TEST_F(NxDisplaySetup, TheViewFittingDefaultIsReadOnceAndItsMarkUndone)
{
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "1"), 0);
    int setting = -1;
    std::string text = messages([&] { EXPECT_EQ(get_view_fitting_option(&setting), 0); });
    EXPECT_EQ(setting, 1);
    EXPECT_TRUE(has(text, "INFO : Customer Default View Scale = 1  'Current'\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Default view fitting option = 1\n")) << text;
    // Reading the default needs an undo mark for a while. Left behind, it would show up as an
    // extra step in the user's undo list.
    EXPECT_FALSE(visible_mark_left()); // its own mark went
    // Read once: a later default is not taken.
    ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", "0"), 0);
    // setting still holds 1 from the first call, and that value keeps the default from being read
    // again. The empty text shows that no second reading took place.
    text = messages([&] { EXPECT_EQ(get_view_fitting_option(&setting), 0); });
    EXPECT_EQ(setting, 1);
    EXPECT_TRUE(text.empty()) << text;
}

TEST_F(NxDisplaySetup, AViewFittingDefaultNotSetIsWrittenAndLeavesNoMark)
{
    int setting = -1;
    const std::string out = screen([&] { EXPECT_EQ(get_view_fitting_option(&setting), 0); });
    // The exception leaves the output at -1, so a later call can try again, and the mark is taken
    // back on this path as well.
    EXPECT_EQ(setting, -1);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_view_fitting_option'")) << out;
    EXPECT_FALSE(visible_mark_left());
    // Each value's word.
    for (const auto& [value, word] :
         {std::pair{"0", " 'Fit'\n"}, {"1", " 'Current'\n"}, {"5", " 'Saved'\n"}}) {
        ASSERT_EQ(nx_set_customer_default("UG_viewFittingOption", value), 0);
        // Back to -1, the state in which the default is read. With the value of the previous round
        // still there, the new default would be ignored.
        setting = -1;
        const std::string text = messages([&] { get_view_fitting_option(&setting); });
        // The word brings its own leading space, so two spaces are expected after the number, as
        // in "= 1  'Current'".
        EXPECT_TRUE(has(text, std::string("= ") + value + " " + word)) << text;
    }
}

// ---- valid reference sets

class NxValidRefsets : public Reader_Base_Test {
protected:
    // Set in the constructor because it has to be in place before SetUp runs. These tests work on
    // the list alone and pass made-up occurrence numbers, so no NX session is needed.
    NxValidRefsets() { start_session_ = false; }
    // Part and set names make up the identity of an entry. The occurrence and the children flag
    // are left out and checked separately where they matter.
    std::vector<std::pair<std::string, std::string>> pairs() const
    {
        std::vector<std::pair<std::string, std::string>> p;
        for (const Valid_Refset& r : nx_reader_state.valid_refsets)
            p.emplace_back(r.part_name, r.refset_name);
        return p;
    }
    using Pairs = std::vector<std::pair<std::string, std::string>>;
};

TEST_F(NxValidRefsets, OneEntryPerPartAndReferenceSetInTheOrderMet)
{
    // The result is 1 when an entry was added and 0 when not. The occurrence does not count for
    // this: 13 is refused because a.prt with "MODEL" is there from 11, while "LIGHT" makes a new
    // pair for the same part.
    EXPECT_EQ(add_valid_refset("a.prt", 11, "MODEL", 0), 1);
    EXPECT_EQ(add_valid_refset("b.prt", 12, "MODEL", 1), 1);
    EXPECT_EQ(add_valid_refset("a.prt", 13, "MODEL", 0), 0);
    EXPECT_EQ(add_valid_refset("a.prt", 14, "LIGHT", 0), 1);
    EXPECT_EQ(pairs(), (Pairs{{"a.prt", "MODEL"}, {"b.prt", "MODEL"}, {"a.prt", "LIGHT"}}));
    // The first meeting's occurrence and children flag are kept.
    EXPECT_EQ(nx_reader_state.valid_refsets[0].occ_tag, 11u);
    EXPECT_EQ(nx_reader_state.valid_refsets[1].has_children, 1);
    // Names of any length are kept whole.
    const std::string long_part(3000, 'p'), long_set(700, 's');
    EXPECT_EQ(add_valid_refset(long_part.c_str(), 15, long_set.c_str(), 0), 1);
    EXPECT_EQ(nx_reader_state.valid_refsets.back().part_name, long_part);
    EXPECT_EQ(nx_reader_state.valid_refsets.back().refset_name, long_set);
}

TEST_F(NxValidRefsets, EmptyReferenceSetsAreRefusedUnlessEmptyPartsAreRead)
{
    EXPECT_EQ(add_valid_refset("a.prt", 11, "Empty", 0), 0); // the first entry of all, too
    EXPECT_TRUE(nx_reader_state.valid_refsets.empty());
    EXPECT_EQ(add_valid_refset("a.prt", 12, "MODEL", 0), 1);
    // Tested again with the list filled, since comparing with existing entries must not let
    // "Empty" through as just another new pair.
    EXPECT_EQ(add_valid_refset("a.prt", 13, "Empty", 0), 0);
    EXPECT_EQ(pairs(), (Pairs{{"a.prt", "MODEL"}}));
    // The same part and set that were refused before are now added, so the option alone decides.
    addin_options.assembly.read_empty_parts = 1;
    EXPECT_EQ(add_valid_refset("a.prt", 14, "Empty", 0), 1);
    EXPECT_EQ(pairs(), (Pairs{{"a.prt", "MODEL"}, {"a.prt", "Empty"}}));
}

TEST_F(NxValidRefsets, ASingleReferenceSetKeepsOneEntryAPartUnderItsName)
{
    addin_options.assembly.single_ref_set = "SINGLE";
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    // The first set met is stored under its own name. The entry is renamed to "SINGLE" when a
    // second, different set turns up for the part, and no further entry is added.
    EXPECT_EQ(add_valid_refset("a.prt", 11, "MODEL", 0), 1);
    const std::string text =
        messages([] { EXPECT_EQ(add_valid_refset("a.prt", 12, "LIGHT", 0), 0); });
    EXPECT_EQ(pairs(), (Pairs{{"a.prt", "SINGLE"}}));
    EXPECT_TRUE(has(text, "SINGLE REF SET: Part a.prt existing ref set MODEL new LIGHT\n")) << text;
    EXPECT_TRUE(has(text, "SINGLE REF SET: Part a.prt ref set SINGLE\n")) << text;
    EXPECT_EQ(add_valid_refset("b.prt", 13, "MODEL", 0), 1);
    // Meeting the same set again is a plain duplicate and does not rename the entry, so b.prt
    // keeps "MODEL" even with the option set.
    EXPECT_EQ(add_valid_refset("b.prt", 14, "MODEL", 0), 0);
    EXPECT_EQ(pairs(), (Pairs{{"a.prt", "SINGLE"}, {"b.prt", "MODEL"}}));
}

TEST_F(NxValidRefsets, KwlDebugNamesEachOutcome)
{
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    // One call for each outcome: added, already there and refused. The occurrence number appears
    // in the messages as the instance, which tells the first two calls apart.
    const std::string text = messages([] {
        add_valid_refset("a.prt", 11, "MODEL", 0);
        add_valid_refset("a.prt", 12, "MODEL", 0);
        add_valid_refset("b.prt", 13, "Empty", 0);
    });
    EXPECT_TRUE(has(text, "Adding refset 'MODEL' for part 'a.prt', Instance '11' to refset "
                          "struct\n"))
        << text;
    EXPECT_TRUE(has(text, "       refset 'MODEL' for part 'a.prt', Instance '12' already in "
                          "refset struct\n"))
        << text;
    EXPECT_TRUE(has(text, "       refset 'Empty' for part 'b.prt', Instance '13' is invalid\n"))
        << text;
    // Without KWL_DEBUG the debug channel alone shows none of them.
    nx_reader_environment.debug = false;
    // A new part is used so that the pair is really added. The message is then missing because of
    // the switch and not because the call had nothing to report.
    const std::string quiet = messages([] { add_valid_refset("c.prt", 14, "MODEL", 0); });
    EXPECT_FALSE(has(quiet, "Adding refset")) << quiet;
}

} // namespace
