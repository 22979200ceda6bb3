// The routers: what each action name hands its menu action, the names they set, the CATIA V5
// release names and the names they refuse.
#include <gtest/gtest.h>

#include "host_fixture.h"

#include "hostaddin/host/routing.h"

namespace {

// What the last menu action was given.
struct Recorded_Call {
    std::string action; // which of the table's functions ran
    std::string run_name;
    // Neither code may start at 0, because 0 is a real code here (the CADDS cases expect it). With
    // -100, a code that was never recorded can't pass for one.
    int input_code = -100;
    int output_code = -100;
    std::string part_name;
    tag_t part_tag = NULL_TAG;
    std::string extension; // or the file filter; "(none)" when the action takes none
};
// Global because the lambdas in the table capture nothing and need a fixed place to write to. It
// outlives each test, so SetUp empties it; an empty action afterwards means that no menu action
// ran.
Recorded_Call recorded;
// Differs from the -1 of a refusal, so getting it back proves that the router returned the
// action's own result.
constexpr int RECORDED_RESULT = 42;

// Stands behind every entry of the recording table. A null extension is stored as "(none)" to keep
// it apart from "", which the CADDS exports really pass. The run and part names must not be null,
// since they become std::string directly.
int record(const char* which, const char* run, int in, int out, const char* part, tag_t tag,
           const char* extension)
{
    // The values follow the member order of Recorded_Call. The two codes are neighbouring ints, so
    // swapping those members would still compile and would exchange input and output unnoticed.
    // Assigning the whole struct also leaves nothing behind from the previous call.
    recorded = {which, run, in, out, part, tag, extension != nullptr ? extension : "(none)"};
    return RECORDED_RESULT;
}

// Each lambda passes the name of its own slot to record(), so a test can tell which entry the
// router picked even where the arguments agree. Slots without a tag record NULL_TAG, and slots
// without an extension record "(none)".
Menu_Action_Table recording_table()
{
    Menu_Action_Table t;
    t.saved = [](const char* r, int i, int o, const char* p, tag_t g, const char* e) {
        return record("saved", r, i, o, p, g, e);
    };
    t.saved_3dpdf = [](const char* r, int i, int o, const char* p, tag_t g) {
        return record("saved_3dpdf", r, i, o, p, g, nullptr);
    };
    t.saved_upload = [](const char* r, int i, int o, const char* p, tag_t g) {
        return record("saved_upload", r, i, o, p, g, nullptr);
    };
    t.loaded = [](const char* r, int i, int o, const char* p, tag_t g, const char* e) {
        return record("loaded", r, i, o, p, g, e);
    };
    t.loaded_3dpdf = [](const char* r, int i, int o, const char* p) {
        return record("loaded_3dpdf", r, i, o, p, NULL_TAG, nullptr);
    };
    t.loaded_upload = [](const char* r, int i, int o, const char* p) {
        return record("loaded_upload", r, i, o, p, NULL_TAG, nullptr);
    };
    // The file filter is stored in the extension field, so the import tests compare their filters
    // with recorded.extension.
    t.import = [](const char* r, int i, int o, const char* p, const char* f) {
        return record("import", r, i, o, p, NULL_TAG, f);
    };
    return t;
}

class Routing : public Host_Test {
protected:
    void SetUp() override
    {
        // This override hides the fixture's SetUp, so it has to be called by hand; without it
        // there would be no NX session, no cleared variables and no empty list of boxes.
        Host_Test::SetUp();
        recorded = Recorded_Call();
    }
    // Any value other than NULL_TAG serves here: the recording actions store the tag and never
    // look the part up.
    static constexpr tag_t PART_TAG = 77;
};

// One row for either export router: the name handed in, then what the action must receive and what
// the router must leave in the session and the options. Output codes are ints that hold small
// numbers or letters.
struct Export_Case {
    const char* name;
    const char* action;
    const char* run_name;
    const char* leg_name; // "" when the router leaves it
    const char* extension;
    int output_code;
    int pipeline_mode;
};

// The run name is the NX release handed in, then "_" and a suffix chosen by the action name:
// "NX2606" with QUILLON_TO_CADDS gives "NX2606_CADDS". In this table the upload alone also sets a
// leg name and switches the pipeline mode on.
TEST_F(Routing, SavedExportsByName)
{
    const Export_Case cases[] = {
        {"QUILLON_TO_KVN", "saved", "NX2606_Read", "", ".kvn", 'a', PIPELINE_OFF},
        {"QUILLON_TO_CADDS", "saved", "NX2606_CADDS", "", "", 0, PIPELINE_OFF},
        {"QUILLON_TO_CATIA4", "saved", "NX2606_CATIA", "", ".model", 1, PIPELINE_OFF},
        {"QUILLON_TO_CATIA5I", "saved", "NX2606_Catia5i", "", ".CATPart", 'b', PIPELINE_OFF},
        {"QUILLON_TO_3DPDF", "saved_3dpdf", "NX2606_3DPDF", "", "(none)", 'A', PIPELINE_OFF},
        {"QUILLON_TO_XR", "saved_upload", "NX2606_Read", "NX2606_Read", "(none)", 'a',
         PIPELINE_SAVED_PART},
    };
    for (const Export_Case& c : cases) {
        // Clears the leg name, so that an expected "" means the router left it alone and not that
        // an earlier case happened to have the same value.
        reset_addin_session();
        // The mode belongs to the options, not to the session, so it is put back separately;
        // PIPELINE_OFF in the table then means that this call did not switch it on.
        addin_options.run.pipeline_mode = PIPELINE_OFF;
        EXPECT_EQ(route_export_saved(recording_table(), "/p/a.prt", PART_TAG, c.name, "NX2606"),
                  RECORDED_RESULT)
            << c.name;
        EXPECT_EQ(recorded.action, c.action) << c.name;
        EXPECT_EQ(recorded.run_name, c.run_name) << c.name;
        EXPECT_EQ(addin_session.run_name, c.run_name) << c.name;
        EXPECT_EQ(addin_session.leg_name, c.leg_name) << c.name;
        EXPECT_EQ(recorded.extension, c.extension) << c.name;
        EXPECT_EQ(recorded.input_code, SYSTEM_NX) << c.name;
        EXPECT_EQ(recorded.output_code, c.output_code) << c.name;
        EXPECT_EQ(recorded.part_name, "/p/a.prt") << c.name;
        EXPECT_EQ(recorded.part_tag, PART_TAG) << c.name;
        EXPECT_EQ(addin_options.run.pipeline_mode, c.pipeline_mode) << c.name;
    }
    // Boxes are not cleared inside the loop, so this one check covers every case above.
    EXPECT_TRUE(boxes().empty());
}

// Unlike the saved router, this one sets a leg name for every action. It is "Write_" with the
// suffix of the run name, as in "NX2606_CADDS" and "Write_CADDS", except for KVN and XR, where the
// leg name equals the run name "NX2606_Read".
TEST_F(Routing, LoadedExportsByName)
{
    const Export_Case cases[] = {
        {"QUILLON_TO_LOAD_KVN", "loaded", "NX2606_Read", "NX2606_Read", ".kvn", 'a', PIPELINE_OFF},
        {"QUILLON_TO_LOAD_CADDS", "loaded", "NX2606_CADDS", "Write_CADDS", "", 0, PIPELINE_OFF},
        {"QUILLON_TO_LOAD_CATIA4", "loaded", "NX2606_CATIA", "Write_CATIA", ".model", 1,
         PIPELINE_OFF},
        {"QUILLON_TO_LOAD_CATIA5I", "loaded", "NX2606_Catia5i", "Write_Catia5i", ".CATPart", 'b',
         PIPELINE_OFF},
        {"QUILLON_TO_LOAD_3DPDF", "loaded_3dpdf", "NX2606_3DPDF", "Write_3DPDF", "(none)", 'A',
         PIPELINE_OFF},
        {"QUILLON_TO_LOAD_XR", "loaded_upload", "NX2606_Read", "NX2606_Read", "(none)", 'a',
         PIPELINE_LOADED_PART},
    };
    for (const Export_Case& c : cases) {
        reset_addin_session();
        addin_options.run.pipeline_mode = PIPELINE_OFF;
        EXPECT_EQ(route_export_loaded(recording_table(), "/p/a.prt", PART_TAG, c.name, "NX2606"),
                  RECORDED_RESULT)
            << c.name;
        EXPECT_EQ(recorded.action, c.action) << c.name;
        EXPECT_EQ(recorded.run_name, c.run_name) << c.name;
        EXPECT_EQ(addin_session.leg_name, c.leg_name) << c.name;
        EXPECT_EQ(recorded.extension, c.extension) << c.name;
        EXPECT_EQ(recorded.output_code, c.output_code) << c.name;
        EXPECT_EQ(recorded.part_name, "/p/a.prt") << c.name;
        // The 3DPDF and upload actions for a loaded part take no tag, and the recorder stores
        // NULL_TAG for them, so comparing the tag there would fail.
        if (recorded.action == "loaded") {
            EXPECT_EQ(recorded.part_tag, PART_TAG) << c.name;
        }
        EXPECT_EQ(addin_options.run.pipeline_mode, c.pipeline_mode) << c.name;
    }
}

// Imports turn the run name round, with the NX release last: "CADDS_NX2606" here against
// "NX2606_CADDS" for the export. The system code likewise moves to the input side, and NX becomes
// the output.
TEST_F(Routing, ImportsByName)
{
    const char* catia5 = "*.CATPart,*.CATProduct,*.cgr,*.CGR";
    const struct {
        const char* name;
        const char* run_name;
        const char* filter;
        int input_code;
    } cases[] = {
        {"QUILLON_FROM_KVN", "Write_NX2606", "*.kvn", 'a'},
        {"QUILLON_FROM_CADDS", "CADDS_NX2606", "*.*", 0},
        {"QUILLON_FROM_CATIA4", "CATIA_NX2606", ".model", 1},
        {"QUILLON_FROM_CATIA5I", "Catia5i_NX2606", catia5, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(route_import(recording_table(), "", c.name, "NX2606"), RECORDED_RESULT) << c.name;
        EXPECT_EQ(recorded.action, "import");
        EXPECT_EQ(recorded.run_name, c.run_name) << c.name;
        EXPECT_EQ(addin_session.run_name, c.run_name) << c.name;
        EXPECT_EQ(recorded.extension, c.filter) << c.name;
        EXPECT_EQ(recorded.input_code, c.input_code) << c.name;
        EXPECT_EQ(recorded.output_code, SYSTEM_NX) << c.name;
    }
}

// The last two characters of the action name form the variable: "28" gives CATIAV5R28_INST, or
// CATIAV5R2864_INST with "64" added. SetUp has cleared both, so the first two calls succeed
// through the second variable alone.
TEST_F(Routing, AReleaseIsFoundByEitherInstallationVariable)
{
    // The folder has to exist, because a variable naming a missing folder is refused with a box of
    // its own.
    platform_make_dir(path("v5r28").c_str());
    set_variable("CATIAV5R2864_INST", path("v5r28").c_str());
    EXPECT_EQ(
        route_export_saved(recording_table(), "a.prt", PART_TAG, "QUILLON_TO_CATIA528", "NX2606"),
        RECORDED_RESULT);
    EXPECT_EQ(recorded.action, "saved");
    EXPECT_EQ(recorded.run_name, "NX2606_CATIA528");
    EXPECT_EQ(recorded.output_code, 'y');
    EXPECT_EQ(recorded.extension, ".CATPart");

    EXPECT_EQ(route_export_loaded(recording_table(), "a.prt", PART_TAG, "QUILLON_TO_LOAD_CATIA528",
                                  "NX2606"),
              RECORDED_RESULT);
    EXPECT_EQ(recorded.run_name, "NX2606_CATIA528");
    EXPECT_EQ(addin_session.leg_name, "Write_CATIA528");
    EXPECT_EQ(recorded.output_code, 'y');

    // The other variable is still set, so from here on both name the same folder.
    set_variable("CATIAV5R28_INST", path("v5r28").c_str());
    EXPECT_EQ(route_import(recording_table(), "", "QUILLON_FROM_CATIA528", "NX2606"),
              RECORDED_RESULT);
    EXPECT_EQ(recorded.run_name, "CATIA528_NX2606");
    EXPECT_EQ(recorded.input_code, 'y');
    EXPECT_EQ(recorded.extension, "*.CATPart,*.CATProduct,*.cgr,*.CGR");
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Routing, AReleaseWithoutInstallationIsRefusedNamingTheFirstVariable)
{
    for (const char* name :
         {"QUILLON_TO_CATIA528", "QUILLON_TO_LOAD_CATIA528", "QUILLON_FROM_CATIA528"}) {
        // The list of boxes grows from call to call; emptying it lets the count of one below apply
        // to this name alone.
        nx_clear_message_boxes();
        // The router is chosen from the name itself. "LOAD" must be tested before falling through
        // to the saved router, because names for both export routers contain "_TO_".
        const int rc = std::string(name).find("FROM") != std::string::npos
                           ? route_import(recording_table(), "", name, "NX2606")
                       : std::string(name).find("LOAD") != std::string::npos
                           ? route_export_loaded(recording_table(), "a", PART_TAG, name, "NX2606")
                           : route_export_saved(recording_table(), "a", PART_TAG, name, "NX2606");
        EXPECT_EQ(rc, -1) << name;
        const auto shown = boxes();
        // An ASSERT rather than an EXPECT, since shown[0] is read next and must exist.
        ASSERT_EQ(shown.size(), 1u) << name;
        EXPECT_EQ(shown[0].title, BOX_TITLE_ERROR);
        EXPECT_EQ(shown[0].type, UF_UI_MESSAGE_ERROR);
        EXPECT_EQ(shown[0].texts,
                  (std::vector<std::string>{"Error: env 'CATIAV5R28_INST' is not set",
                                            "      - Set this env and restart NX"}));
    }
    EXPECT_EQ(recorded.action, ""); // no action ran
}

TEST_F(Routing, AReleaseInstallationThatDoesNotExistIsRefused)
{
    // The folder is named but never created, so the variable passes the "is set" check and fails
    // the one after it. The text then quotes the value, which tells this refusal from that of an
    // unset variable.
    set_variable("CATIAV5R28_INST", path("gone").c_str());
    EXPECT_EQ(route_export_saved(recording_table(), "a", PART_TAG, "QUILLON_TO_CATIA528", "NX2606"),
              -1);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts,
              (std::vector<std::string>{"Error: env 'CATIAV5R28_INST' set to '" + path("gone") +
                                            "', but this does not exist",
                                        "      - Set this env correctly and restart NX"}));
    EXPECT_EQ(recorded.action, "");
}

// All but the last two characters leading the stem make a release name, however short.
TEST_F(Routing, TheReleaseRuleHoldsOverShortNames)
{
    // "XY" is taken as the release, and nothing is left in front of it to compare with the stem
    // "CATIA5", so the name counts as a release. The refusal is therefore about CATIAV5RXY_INST
    // and not about an unrecognised name.
    EXPECT_EQ(route_export_saved(recording_table(), "a", PART_TAG, "QUILLON_TO_XY", "NX2606"), -1);
    const auto shown = boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].texts[0], "Error: env 'CATIAV5RXY_INST' is not set");

    platform_make_dir(path("vxy").c_str());
    set_variable("CATIAV5RXY_INST", path("vxy").c_str());
    EXPECT_EQ(route_export_saved(recording_table(), "a", PART_TAG, "QUILLON_TO_XY", "NX2606"),
              RECORDED_RESULT);
    // The stem comes from the router, not from the action name: "XY" alone still gives "CATIA5XY".
    EXPECT_EQ(recorded.run_name, "NX2606_CATIA5XY");
    // The loaded router also wants "CATIA5" in the name.
    nx_clear_message_boxes();
    // CATIAV5RXY_INST is set and its folder exists by now, so the refusal can't come from the
    // installation check; the name itself is turned down.
    EXPECT_EQ(route_export_loaded(recording_table(), "a", PART_TAG, "QUILLON_TO_LOAD_XY", "NX2606"),
              -1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].texts[0], "Error: Unrecognised parameter 'QUILLON_TO_LOAD_XY'");
}

TEST_F(Routing, UnrecognisedNamesAreRefused)
{
    // Each name fails the release rule in its own way. "CATIA51234" leaves "CATIA512" before its
    // last two characters, which is longer than the stem; "CATIA4XY" leaves "CATIA4", which
    // differs in its last character; "IGES" leaves "IG". The lower-case name shows that case
    // counts, and "Q" and "" that names too short to hold any prefix are refused in the same way.
    const struct {
        int router; // 0 saved, 1 loaded, 2 import
        const char* name;
    } cases[] = {
        {0, "QUILLON_TO_IGES"},
        {0, "QUILLON_TO_CATIA51234"},
        {0, "quillon_to_catia4"},
        {0, "QUILLON_TO_CATIA4XY"},
        {1, "QUILLON_TO_LOAD_IGES"},
        {2, "QUILLON_FROM_IGES"},
        {0, "Q"},
        {2, ""},
    };
    for (const auto& c : cases) {
        nx_clear_message_boxes();
        const int rc = c.router == 0
                           ? route_export_saved(recording_table(), "a", PART_TAG, c.name, "NX2606")
                       : c.router == 1
                           ? route_export_loaded(recording_table(), "a", PART_TAG, c.name, "NX2606")
                           : route_import(recording_table(), "", c.name, "NX2606");
        EXPECT_EQ(rc, -1) << c.name;
        const auto shown = boxes();
        ASSERT_EQ(shown.size(), 1u) << c.name;
        EXPECT_EQ(shown[0].title, BOX_TITLE_ERROR);
        EXPECT_EQ(shown[0].texts,
                  (std::vector<std::string>{std::string("Error: Unrecognised parameter '") +
                                            c.name + "'"}));
    }
    EXPECT_EQ(recorded.action, "");
}

TEST_F(Routing, TheRoutersOfTheAddinRunItsOwnActions)
{
    // The actions still to come answer -1 and show nothing; the router hands that back unchanged.
    EXPECT_EQ(route_export_saved("a.prt", PART_TAG, "QUILLON_TO_XR", "NX2606"), -1);
    // The run name is set before the action runs, so it is there although the result is -1. That
    // separates an action answering -1 from a name that the router refused.
    EXPECT_EQ(addin_session.run_name, "NX2606_Read");
    EXPECT_EQ(route_export_saved("a.prt", PART_TAG, "QUILLON_TO_3DPDF", "NX2606"), -1);
    for (const char* action :
         {"QUILLON_TO_LOAD_CATIA4", "QUILLON_TO_LOAD_3DPDF", "QUILLON_TO_LOAD_XR"})
        EXPECT_EQ(route_export_loaded("a.prt", PART_TAG, action, "NX2606"), -1) << action;
    EXPECT_EQ(route_import("", "QUILLON_FROM_CATIA4", "NX2606"), -1);
    // A refusal by the router shows a box, so an empty list confirms that every -1 above came from
    // an action.
    EXPECT_TRUE(boxes().empty());
}

} // namespace
