// read_ug_part end to end on parts saved into a scratch folder: the early ends and what each
// leaves (result, read status, messages, NX still running, settings put back), the design slot
// after the flat route, the block's size, the continuity tolerance from the part's units.
#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>

#include "gco/attributes/file_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/read/driver/read_driver_steps.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using read_driver_test::has;

class ReadDriver : public read_driver_test::Read_Driver_Test {
protected:
    // One point on layer 1: the count finds one object.
    void save_point_part(const std::string& name)
    {
        save_part(name, [&] { point(1, 2, 3); });
    }
};

TEST_F(ReadDriver, SessionThatCannotStartEndsTheReadBeforeAnyPartWithTheStatusUntouched)
{
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1+;UF_initialize=ifail:947001@1"), 0);
    int result = 0;
    const std::string log = read("a.prt", &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "Initialization failed because ")) << log;
    EXPECT_FALSE(has(log, "Error opening the required UG model")) << log;
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(block_.gco_data, nullptr);
    EXPECT_EQ(pmi_release_ok, -1);
}

TEST_F(ReadDriver, MissingComponentIsReportedWithReadStatusOneAndNoSlotCount)
{
    save_point_part("a.prt");
    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    catia4_driver_settings.component_name = "nosuch";
    int result = 0;
    const std::string log = read("a.prt", &result);
    EXPECT_LT(result, 0);
    EXPECT_TRUE(has(log, "Error - Component specified does not exist\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(block_.gco_data, nullptr);
    EXPECT_EQ(ditto, 1);
}

TEST_F(ReadDriver, ThisPartNamesTheInputPartWithDittoUntouched)
{
    save_part("a.prt", [] {});
    catia4_driver_settings.component_mode = COMPONENT_ONLY;
    catia4_driver_settings.component_name = NX_COMPONENT_THIS_PART;
    int result = 0;
    const std::string log = read("a.prt", &result);
    EXPECT_FALSE(has(log, "Component specified does not exist")) << log;
    // The empty part itself was opened and counted.
    EXPECT_TRUE(has(log, "Error in counting UG entities \n")) << log;
    EXPECT_EQ(ditto, 1);
}

TEST_F(ReadDriver, PartThatCannotBeOpenedEndsTheReadWithMinusOne)
{
    int result = 0;
    const std::string log = read("absent.prt", &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "Error opening the required UG model")) << log;
    EXPECT_EQ(block_.gco_data, nullptr);
}

TEST_F(ReadDriver, EmptyPartIsACountingErrorThatLeavesNxAndThePartAndPutsDittoBack)
{
    save_part("empty.prt", [] {});
    int result = 7;
    const std::string log = read("empty.prt", &result);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(log, "Error in counting UG entities \n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(block_.gco_data, nullptr);
    EXPECT_EQ(ditto, 1);
    EXPECT_TRUE(nx_started());
    EXPECT_NE(UF_PART_ask_part_tag(path("empty.prt").c_str()), NULL_TAG);
    EXPECT_TRUE(nx_reader_state.top_part_path.empty()); // the state freed
}

TEST_F(ReadDriver, DrawingsOnlyReadOfAnEmptyPartSizesTheBlockFrom99)
{
    save_part("empty.prt", [] {});
    draft = DRAFT_ALL;
    int result = 0;
    const std::string log = read("empty.prt", &result);
    EXPECT_FALSE(has(log, "Error in counting UG entities")) << log;
    ASSERT_NE(block_.gco_data, nullptr);
    // 99 and the eight views, the layout and the font table every new part holds: 109, in the
    // band of ten.
    EXPECT_EQ(block_.max_ents, 1090);
    EXPECT_EQ(nx_reader_state.initial_capacity, 0); // freed with the state at the end
    // A part without drawings: the drafting pass reads nothing and the read is complete with
    // its design slot alone.
    EXPECT_FALSE(has(log, "  Error in reading 2D drafting NX entities \n")) << log;
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(has(log, "Error in reading NX database")) << log;
}

TEST_F(ReadDriver, FlatRouteBuildsTheDesignSlotBeforeTheEntityRead)
{
    save_point_part("bracket.prt");
    ditto = 0; // with ref_set on: the flat route
    int result = 0;
    const std::string log = read("bracket.prt", &result);
    // The design slot first, the point read after it: the read is complete.
    EXPECT_FALSE(has(log, "Error in reading NX database")) << log;
    EXPECT_EQ(run_status.read_status, 0) << log;
    ASSERT_EQ(result, 2);
    ASSERT_EQ(block_.num_ents, 2);
    ASSERT_NE(block_.gco_data[1].header, nullptr);
    EXPECT_EQ(block_.gco_data[1].header->entity_type, GCO_POINT);
    // The point, the new part's eight views, its layout and its font table counted, one cycled
    // in the solids pass: 12 x 100.
    EXPECT_EQ(block_.max_ents, 1200);
    EXPECT_EQ(block_.block_mode, GCO_BLOCK_NX);
    const GCO_Data& s = block_.gco_data[0];
    ASSERT_NE(s.header, nullptr);
    EXPECT_EQ(s.header->entity_type, GCO_DESIGN);
    EXPECT_EQ(s.header->layer_number, 0);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->realm_id, 0);
    EXPECT_EQ(s.header->status, 'n');
    EXPECT_EQ(s.header->visible, 'n');
    EXPECT_EQ(s.header->usage, 'n');
    EXPECT_EQ(s.he_id, 10);
    const GCO_Design* d = static_cast<const GCO_Design*>(s.entity);
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->name, "bracket");
    EXPECT_EQ(d->read_leg_code, 5);
    EXPECT_EQ(d->units, 1.0);
    EXPECT_EQ(text(0, GCO_ATTR_TAG_CODE), "bracket");
    EXPECT_EQ(text(0, NX_ATTR_VEXTORIAN_MODE), "OnDemand");
    EXPECT_EQ(text(0, FILE_NAME_ATTRIBUTE_CODE), path("bracket.prt"));
    const GCO_Attribute* leg = row(0, GCO_ATTR_READ_LEG_CODE);
    ASSERT_NE(leg, nullptr);
    EXPECT_EQ(leg->values[0].i, 5);
    // Every other slot empty.
    EXPECT_EQ(block_.gco_data[2].he_id, -1);
    EXPECT_EQ(block_.gco_data[199].header, nullptr);
    // What NX handed out has gone back, and the part-wide state is freed.
    EXPECT_EQ(nx_allocated_count(), 0u);
    EXPECT_EQ(nx_reader_state.colours.num_colours, 0);
    EXPECT_TRUE(nx_reader_state.colours.rgb.empty());
}

TEST_F(ReadDriver, NoPartOrNoBlockIsAnErrorNotACrash)
{
    std::string log = messages([&] { EXPECT_EQ(read_ug_part(nullptr, &block_, "out"), -1); });
    EXPECT_TRUE(has(log, "Error - no part or no gco block to read into\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    log = messages([&] { EXPECT_EQ(read_ug_part(path("p.prt").c_str(), nullptr, nullptr), -1); });
    EXPECT_TRUE(has(log, "Error - no part or no gco block to read into\n")) << log;
}

TEST_F(ReadDriver, ReadModeIsInteractiveOnlyForTheInteractiveKeyword)
{
    struct Case {
        int run_mode;
        const char* text;
    };
    const Case cases[] = {{RUN_MODE_INTERACTIVE, "Interactive"},
                          {RUN_MODE_ON_DEMAND, "OnDemand"},
                          {RUN_MODE_BATCH, "OnDemand"}};
    save_point_part("p.prt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.run_mode);
        addin_options.run.run_mode = c.run_mode;
        ditto = 0;
        int result = 0;
        read("p.prt", &result);
        ASSERT_EQ(result, 2); // the design slot and the point
        EXPECT_EQ(text(0, NX_ATTR_VEXTORIAN_MODE), c.text);
        free_gco_block(&block_);
        UF_PART_close_all(); // an early end leaves the part open
    }
}

TEST_F(ReadDriver, AssemblyRouteFailureEndsTheReadWithMinusOne)
{
    save_part("wheel.prt", [&] { point(0, 0, 0); });
    nx_test::write_text(
        path("car.prt"),
        nx_test::part_file("car-1", 2, {nx_test::component(1, "wheel.prt", "", "W1")}));
    // ditto on: the full walk, whose ditto pass cannot place the wheel.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_transform_of_occ=ifail:3@1+"), 0);
    int result = 0;
    const std::string log = read("car.prt", &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "ERROR : failure to process NX part as assembly \n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_TRUE(nx_started());
}

TEST_F(ReadDriver, NullPartTagStopsTheReadInsteadOfReadingOn)
{
    save_point_part("p.prt");
    ditto = 0;
    ASSERT_EQ(nx_inject_faults("UF_PART_ask_part_tag=ifail:947014@1+"), 0);
    int result = 0;
    const std::string log = read("p.prt", &result);
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "ERROR: NULL part tag from UF_PART_ask_part_tag for part '")) << log;
    EXPECT_TRUE(has(log, "Error getting part tag\n")) << log;
    EXPECT_FALSE(has(log, "Error in reading NX database")) << log;
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_EQ(block_.gco_data, nullptr);
    EXPECT_EQ(ditto, 0); // put back after the count
}

TEST_F(ReadDriver, NegativeContinuityToleranceFollowsThePartsUnits)
{
    struct Case {
        int units;
        double cont_in, cont_out;
    };
    const Case cases[] = {{UF_PART_ENGLISH, -1, 0.001},
                          {UF_PART_METRIC, -1, 0.025},
                          {UF_PART_ENGLISH, 0.5, 0.5},
                          {UF_PART_METRIC, 0, 0}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        const std::string name = "u" + std::to_string(n++) + ".prt";
        save_part(
            name, [] {}, c.units);
        addin_options.read.cont = c.cont_in;
        int result = 0;
        read(name, &result); // an empty part: ends at the count, after the tolerance is set
        EXPECT_EQ(units_factor, c.units == UF_PART_METRIC ? 1.0 : 25.4);
        EXPECT_EQ(addin_options.read.cont, c.cont_out);
        UF_PART_close_all();
    }
}

TEST_F(ReadDriver, KwlDebugSwitchesTheDebugChannelOnAndTheCountIsLogged)
{
    save_point_part("p.prt");
    ditto = 0;
    setenv("KWL_DEBUG", "1", 1);
    int result = 0;
    const std::string log = read("p.prt", &result);
    EXPECT_EQ(progress_log.debug_on, 1);
    EXPECT_TRUE(has(log, "num_ents from count_ents_ug = 1\n")) << log;
    EXPECT_TRUE(has(log, "num_sols from count_ents_ug = 0\n")) << log;
}

TEST_F(ReadDriver, ComponentsReadsTheNamedComponentFlatAndSubassyWalksIt)
{
    struct Case {
        int mode;
        int ditto_after;
        int result;
    };
    // components: ditto 0 with ref_set on, the flat route (the design slot and the point);
    // subassy: ditto 1, the assembly walk (not built yet).
    // The complete read ends the session (and its search folders): it goes last.
    const Case cases[] = {{COMPONENT_SUBASSY, 1, -1}, {COMPONENT_EXPLODED, 0, 2}};
    save_point_part("wheel.prt");
    // The session loads from its search folders: the scratch folder.
    const char* folders[] = {dir_.c_str()};
    const logical sub_dirs[] = {0};
    ASSERT_EQ(nx_set_search_directories(1, folders, sub_dirs), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        catia4_driver_settings.component_mode = c.mode;
        catia4_driver_settings.component_name = "wheel";
        ditto = 1 - c.ditto_after;
        int result = 0;
        const std::string log = read("top.prt", &result); // the input part need not exist
        EXPECT_FALSE(has(log, "Component specified does not exist")) << log;
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ditto, c.ditto_after);
        if (c.result > 0) {
            EXPECT_EQ(text(0, GCO_ATTR_TAG_CODE), "wheel");
        }
        free_gco_block(&block_);
        UF_PART_close_all();
    }
}

TEST_F(ReadDriver, StructReadClearsEveryEntityMaskKind)
{
    save_point_part("p.prt");
    catia4_driver_settings.struct_read = 1;
    int result = 0;
    const std::string log = read("p.prt", &result);
    for (int kind = MASK_ALL; kind <= LAST_MASK_KIND; ++kind) EXPECT_EQ(entity_mask[kind], 0);
    // A part without components then has nothing to read.
    EXPECT_TRUE(has(log, "Error in counting UG entities \n")) << log;
    EXPECT_EQ(result, 0);
}

TEST_F(ReadDriver, MaskFileLayerOffDisablesPartLayer)
{
    save_part("empty.prt", [] {});
    entity_mask[MASK_FILE_READ] = 1;
    layer_mask[300] = 0;
    int result = 0;
    const std::string log = read("empty.prt", &result);
    EXPECT_TRUE(has(log, "Warning - layer masking and 'part_layer' options both selected\n"
                         "          these are mutually exclusive - 'part_layer' option disabled\n"))
        << log;
    EXPECT_EQ(addin_options.assembly.layer_mode, ALL_LAYERS);
    EXPECT_EQ(layer_mask[300], 0);
    EXPECT_EQ(layer_mask[1], 1); // the mask file's layers, not the part's

    // Every layer on: part_layer stays.
    UF_PART_close_all();
    layer_mask[300] = 1;
    addin_options.assembly.layer_mode = VISIBLE_LAYERS;
    const std::string quiet = read("empty.prt", &result);
    EXPECT_FALSE(has(quiet, "mutually exclusive")) << quiet;
    EXPECT_EQ(addin_options.assembly.layer_mode, VISIBLE_LAYERS);
}

TEST_F(ReadDriver, UploadEndsWithTheDataPackageAndTheRefSetPutBack)
{
    save_point_part("p.prt");
    addin_options.run.pipeline_mode = PIPELINE_SAVED_PART;
    addin_options.assembly.ref_set = 1;
    int result = 0;
    // The package's folder is the part's own: the copy refuses it (-1) and nothing is copied.
    const std::string log =
        messages([&] { result = read_ug_part(path("p.prt").c_str(), &block_, dir_.c_str()); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(has(log, "Can't copy files to same location")) << log;
    EXPECT_FALSE(has(log, "failure to process NX part as assembly")) << log;
    EXPECT_FALSE(has(log, "Terminating NX")) << log;
    EXPECT_EQ(addin_options.assembly.ref_set, 1);
    ASSERT_EQ(block_.num_ents, 1); // the design slot was made before the walk
    EXPECT_TRUE(nx_started());
}

// The loaded-part upload is not the saved part's: the part's entities are read and nothing is
// staged beside it.
TEST_F(ReadDriver, LoadedPartPipelineReadsTheEntitiesWithoutStaging)
{
    save_point_part("p.prt");
    addin_options.run.pipeline_mode = PIPELINE_LOADED_PART;
    addin_options.assembly.ref_set = 1;
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(path("p.prt").c_str(), &block_, dir_.c_str()); });
    EXPECT_FALSE(has(log, "Can't copy files to same location")) << log;
    EXPECT_FALSE(has(log, "failure to process NX part as assembly")) << log;
    ASSERT_EQ(result, 2) << log; // the design slot and the point
    EXPECT_EQ(block_.num_ents, 2);
    EXPECT_EQ(addin_options.assembly.ref_set, 1);
    EXPECT_TRUE(nx_started());
}

TEST_F(ReadDriver, InternalModeReadsTheDisplayedPartAndLeavesItLoaded)
{
    const tag_t shown = new_part("shown.prt"); // never saved: only NX has it
    point(0, 0, 0);
    addin_options.run.internal_mode = 1;
    ditto = 0;
    int result = 0;
    const std::string log = read("shown.prt", &result);
    EXPECT_FALSE(has(log, "Error opening the required UG model")) << log;
    EXPECT_FALSE(has(log, "Error in reading NX database")) << log;
    ASSERT_EQ(result, 2); // the design slot and the point
    EXPECT_EQ(text(0, GCO_ATTR_TAG_CODE), "shown");
    EXPECT_EQ(UF_PART_ask_display_part(), shown);
    EXPECT_TRUE(nx_started());
}

TEST_F(ReadDriver, UploadWhosePartCannotBeCopiedFailsInsteadOfGivingACount)
{
    new_part("shown.prt"); // in NX only: there is no file to copy
    point(0, 0, 0);
    addin_options.run.internal_mode = 1;
    addin_options.run.pipeline_mode = PIPELINE_SAVED_PART;
    const std::string out = path("pkg");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    setenv("KWC_TEMP_DIR", dir_.c_str(), 1);
    int result = 0;
    messages([&] { result = read_ug_part(path("shown.prt").c_str(), &block_, out.c_str()); });
    unsetenv("KWC_TEMP_DIR");
    EXPECT_EQ(result, -1);
    EXPECT_GT(run_status.read_status, 0);
}

TEST_F(ReadDriver, BothAssemblyWalksPlaceTheComponent)
{
    save_part("wheel.prt", [&] { point(0, 0, 0); });
    nx_test::write_text(
        path("car.prt"),
        nx_test::part_file("car-1", 2, {nx_test::component(1, "wheel.prt", "", "W1")}));
    struct Case {
        int struct_read;
        bool debug;
    };
    for (const Case& c : {Case{1, false}, Case{0, true}}) {
        SCOPED_TRACE(c.struct_read);
        catia4_driver_settings.struct_read = c.struct_read;
        for (int& m : entity_mask) m = 1;
        if (c.debug) setenv("KWL_DEBUG", "1", 1);
        int result = 0;
        const std::string log = read("car.prt", &result);
        EXPECT_GT(result, 0) << log;
        EXPECT_FALSE(has(log, "ERROR : failure to process NX part as assembly")) << log;
        EXPECT_EQ(run_status.read_status, 0) << log;
        int dittos = 0;
        for (int id = 0; id < block_.num_ents; ++id)
            if (block_.gco_data[id].header != nullptr &&
                block_.gco_data[id].header->entity_type == GCO_DITTO)
                ++dittos;
        EXPECT_EQ(dittos, 1) << log;
        if (c.debug) { // the valid reference sets, child first, logged as the state is freed
            EXPECT_TRUE(has(log, "INFO : Part '" + path("wheel.prt") + "', (Tag ")) << log;
        }
        unsetenv("KWL_DEBUG");
        run_status.read_status = 0;
        free_gco_block(&block_);
        UF_PART_close_all();
    }
}

} // namespace
