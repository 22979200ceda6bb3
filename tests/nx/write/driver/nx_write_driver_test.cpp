// The writer's driver end to end through put_UG_gco_block: the part file, reopened in another
// process; the error budget and its messages; the output range; units; the defaults of new
// drawings and texts; the final report's cases; empty details given room; a long part name.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/ordinate_dimension.h"
#include "nx/write/driver/nx_write_driver.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/files.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

namespace {

using driver_test::has;
using driver_test::occurrences;

// The other process: every datum axis of the part with its subtype, name and points.
std::string list_datum_axes(tag_t part)
{
    // This listing is compared word for word by the tests, so the order of the fields, the blanks
    // and the line ends are part of the contract. The units line comes first, also when the part
    // holds no datum axis.
    int units = 0;
    UF_PART_ask_units(part, &units);
    std::ostringstream out;
    out << "units " << units << "\n";
    // The cycle starts from NULL_TAG and hands back NULL_TAG after the last object. A nonzero
    // status ends the loop as well, so a failed call gives a shorter list, not an endless one.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_datum_axis_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, name);
        // Both ends are read but only the second is listed: the axes that the fixture adds start
        // at the origin, so the second point is what tells them apart.
        double from[3], to[3];
        nx_datum_axis_points(t, from, to);
        out << type << "/" << subtype << " " << name << " " << to[0] << " " << to[1] << " " << to[2]
            << "\n";
    }
    return out.str();
}

// Runs as the child process. The suite's name is the string that reopened_elsewhere passes to
// reopened_in_child, so the two have to change together.
TEST(NxWriteDriverChild, ListsTheDatumAxesOfThePart)
{
    nx_test::describe_in_child("NxWriteDriver", list_datum_axes);
}

// The other process: every model view of the part by name, with its X and Y rows and scale.
std::string list_model_views(tag_t part)
{
    std::ostringstream out;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_view_type, &t) == 0 && t != NULL_TAG;) {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(t, name);
        double centre[3] = {0, 0, 0}, scale = 0;
        uc6430(name, centre, &scale);
        out << name << " scale " << scale << "\n";
    }
    return out.str();
}

// The child for the scratch view test, which passes this suite's name to reopened_in_child. It is
// a suite of its own because it describes views where the other child describes axes.
TEST(NxWriteDriverViewsChild, ListsTheModelViewsOfThePart)
{
    nx_test::describe_in_child("NxWriteDriverSteps", list_model_views);
}

// Fixture for the writes of a whole block: its helpers fill block_ with entities, run the driver
// on it and read the saved part back. The ids that the helpers return are the ones the driver
// prints in its messages.
class NxWriteDriver : public driver_test::Driver_Test {
protected:
    int axis(const char* name, double x, double y, double z)
    {
        // The axis starts at the origin, so the x, y, z given here come back unchanged as the end
        // point in the child's listing, unless the write scales them.
        const double a[3] = {0, 0, 0}, b[3] = {x, y, z};
        return add_string(a, b, "AXIS", name);
    }

    // A text slot with no record behind it. The range test needs only its id and type to turn up
    // in the messages.
    int add_text() { return add(GCO_TEXT, nullptr); }

    // put_UG_gco_block on the block, with what it wrote.
    std::string put(const std::string& name, int* result = nullptr)
    {
        // The function's own result is the captured text, so the driver's return code leaves
        // through the pointer. Callers that judge the run by its messages or by run_status pass no
        // pointer.
        return messages([&] {
            const int r = put_UG_gco_block(name.c_str(), &block_);
            if (result != nullptr) *result = r;
        });
    }

    // A fresh process sees only what was saved to the file. A check in this session could be met
    // by objects still held in memory after a save that lost them.
    std::string reopened_elsewhere(const std::string& file)
    {
        return nx_test::reopened_in_child("NxWriteDriverChild", file, path("child.txt"));
    }

    void add_points(int n)
    {
        // Each point has its own x, from 0 to n - 1, so no two of them coincide.
        for (int i = 0; i < n; ++i) add_point(i, 0, 0);
    }
};

TEST_F(NxWriteDriver, TwoAxesAndAPointMakeThePartTheAxesReopenElsewhereThePointFailsTheRun)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    add_design();
    const int a = axis("X AXIS", 10, 0, 0);
    const int b = axis("Y_AXIS", 0, 5, 0);
    const int p = add_point(1, 1, 1);
    // Starts at a value that is not success, so the 0 expected below can only have come from the
    // driver.
    int result = -1;
    const std::string text = put(path("top"), &result);
    // The return value stays 0 although the point failed; the failure is told by
    // run_status.write_status, checked below. A caller has to look at both.
    EXPECT_EQ(result, 0) << text;
    EXPECT_TRUE(file_exists(path("top.prt").c_str()));
    // A written entity gets its NX tag stored in its slot, so a positive tg_id marks it as made in
    // the part.
    EXPECT_GT(slot(a).tg_id, 0);
    EXPECT_GT(slot(b).tg_id, 0);
    EXPECT_TRUE(
        has(text, "ERROR : Error in NX write on gco id " + std::to_string(p) + "   type point\n"))
        << text;
    EXPECT_EQ(run_status.write_status, 1) << "a failed entity fails the write";
    // The count takes in successes only: two axes were written, and the refused point does not
    // raise it.
    EXPECT_EQ(nx_write_run.objects_written, 2);
    // The run keeps the part name without the extension, while the file on disk has .prt added.
    EXPECT_EQ(nx_write_run.top_part_name, path("top"));
    EXPECT_TRUE(has(text, "Siemens NX write failure during part conversion")) << text;
    const std::string child = reopened_elsewhere(path("top.prt"));
    // The blank in "X AXIS" comes back as an underscore, and "Y_AXIS" is unchanged. Comparing the
    // whole listing also proves that the part holds no third axis.
    EXPECT_EQ(child, "units 1\n196/0 X_AXIS 10 0 0\n196/0 Y_AXIS 0 5 0\n");
}

// A budget of 0 is already spent before the first entity, since 0 errors reach a limit of 0. The
// axis is therefore not tried, though NX would accept it.
TEST_F(NxWriteDriver, MaxNerrZeroWritesNoModelEntityAndSaysSoUnderKwlDebug)
{
    add_design();
    axis("A", 1, 0, 0);
    nx_write_settings.max_nerr = 0;
    setenv("KWL_DEBUG", "1", 1);
    const std::string text = put(path("none"));
    EXPECT_TRUE(has(text, "<ERROR-EXTRA> - Max number of errors (0) encountered - aborting\n"))
        << text;
    EXPECT_TRUE(has(text, "<ERROR-DITTO> - Max number of errors (0) encountered - aborting\n"))
        << text;
    EXPECT_EQ(nx_write_run.objects_written, 0);
    EXPECT_FALSE(has(text, "Processing Gco id")) << text;
}

TEST_F(NxWriteDriver, TheCountRisesForThePreviousIdsFailureUntilTheBudgetIsSpent)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    // The design takes the first slot, id 0, so the points that follow get ids from 1 in the order
    // they are added.
    add_design();
    add_points(5); // ids 1..5, each fails
    // The check before an entity does not yet know that the entity itself will fail, so a budget
    // of n lets n + 1 failures through: 2 here gives three error lines.
    nx_write_settings.max_nerr = 2;
    const std::string text = put(path("budget"));
    // 1 fails (0 counted), 2 (1), 3 (2): the budget is spent before 4.
    EXPECT_EQ(occurrences(text, "Error in NX write on gco id"), 3) << text;
    EXPECT_TRUE(has(text, "gco id 3   type point")) << text;
    EXPECT_FALSE(has(text, "gco id 4   type point")) << text;
    EXPECT_TRUE(has(text, "<ERROR-DITTO> - Max number of errors (2) encountered - aborting\n"))
        << text;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(NxWriteDriver, FromAndToBoundTheModelEntitiesButNeverTheTexts)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    add_design();
    add_points(3);                    // 1, 2, 3
    const int t = add_text();         // 4, outside the range
    const int d = add_point(0, 0, 0); // 5, of a drawing the model does not hold
    // The realm takes this point out of the model. Its id, 5, lies outside the range 2 to 2 set
    // below, yet it is still looked at and reported as having no drawing, so the range does not
    // hide it.
    slot(d).header->realm = GCO_REALM_DRAWING;
    // Both bounds are inclusive: from 2 to 2 leaves exactly id 2, and its neighbours 1 and 3 show
    // that neither end is off by one.
    nx_write_settings.from_gco_id = 2;
    nx_write_settings.to_gco_id = 2;
    const std::string text = put(path("range"));
    // The text searched for stops at "type", so a line about id 1 would be found whatever type it
    // named.
    EXPECT_FALSE(has(text, "gco id 1   type")) << text;
    EXPECT_TRUE(has(text, "gco id 2   type point")) << text;
    EXPECT_FALSE(has(text, "gco id 3   type")) << text;
    EXPECT_TRUE(has(text, "gco id " + std::to_string(t) + "   type text")) << text;
    EXPECT_TRUE(has(text, "Error - Cannot find Drawing for Entity " + std::to_string(d))) << text;
    // A range past the block's end is cut to it.
    nx_write_settings.from_gco_id = 0;
    // The block holds nowhere near 1000 entities, so an upper bound used as it stands would run
    // past the slots. Id 3, shut out by the first range, is reported this time.
    nx_write_settings.to_gco_id = 1000;
    const std::string all = put(path("range"));
    EXPECT_TRUE(has(all, "gco id 3   type point")) << all;
}

TEST_F(NxWriteDriver, MetresAreScaledToAMillimetrePartInchesStayAnInchPart)
{
    // For each units factor: whether the scaling message appears, the unit code of the new part,
    // the tolerance it is lowered to, and the x at which an axis of length 10 ends.
    struct Case {
        double factor;
        bool scaled;
        int units;
        double target;
        double x;
    };
    // With factor 1000 the axis end goes from 10 to 10 * 1000 = 10000 in a metric part. With 25.4
    // nothing is scaled: the part itself is in inches and the end stays at 10.
    for (const Case& c : {Case{1000.0, true, UF_PART_METRIC, 1.001e-5, 10000.0},
                          Case{25.4, false, UF_PART_ENGLISH, 3.94e-7, 10.0}}) {
        // Each case starts from an emptied block, or the second part would hold the first case's
        // axis too and the exact comparison of the listing would fail.
        free_gco_block(&block_);
        add_design();
        axis("A", 10, 0, 0);
        units_factor = c.factor;
        // Cleared just before the write, so the search below sees only the NX calls of this case.
        nx_journal_clear();
        const std::string text = put(path("units"));
        EXPECT_EQ(has(text, "INFO : Scaling ZID data to millimetres\n"), c.scaled) << text;
        const std::string child = reopened_elsewhere(path("units.prt"));
        // Built with the same default stream format as the child's listing, so equal numbers give
        // equal text, for example 10000 and not 1e+04.
        std::ostringstream expected;
        expected << "units " << c.units << "\n196/0 A " << c.x << " 0 0\n";
        EXPECT_EQ(child, expected.str());
        // The new part's tolerance was brought down to the target of its units.
        char value[40];
        // Seventeen significant digits tell any double from its neighbours. The match relies on
        // the journal printing its arguments in the same form.
        std::snprintf(value, sizeof value, "%.17g", c.target);
        std::istringstream journal(nx_journal_text());
        // The call's name and the value must stand on one line of the journal. Other tolerance
        // calls may come before or after it, so one hit anywhere is enough.
        bool lowered = false;
        for (std::string line; std::getline(journal, line);)
            lowered = lowered || (has(line, "UF_MODL_set_distance_tolerance") && has(line, value));
        EXPECT_TRUE(lowered) << value;
        // units_factor is a global that outlives the test, so it is put back to 1.0 for whatever
        // runs next.
        units_factor = 1.0;
    }
}

TEST_F(NxWriteDriver, ProjectionAndInvalidCharacterDefaultsFromTheEnvironment)
{
    add_design();
    struct Case {
        const char* angle;
        int code;
    };
    // The stored code is not the number in the variable: "1" gives 2, "2" gives 0, and "3" gives
    // 1, which is also the default when the variable is unset. The variable is read again at each
    // write, so it can change between two of them.
    for (const Case& c : {Case{nullptr, 1}, Case{"3", 1}, Case{"1", 2}, Case{"2", 0}}) {
        if (c.angle != nullptr)
            setenv("KW_DEF_PROJ_ANGLE", c.angle, 1);
        else
            unsetenv("KW_DEF_PROJ_ANGLE");
        put(path("p"));
        EXPECT_EQ(nx_write_run.default_projection, c.code) << (c.angle ? c.angle : "unset");
    }
    struct Chars {
        const char* value;
        char c;
    };
    // A number is taken as a character code, so "35" gives '#', and other text gives its first
    // character, so "ab" gives 'a'. Unset gives '$'; that case comes last, so the variable is not
    // left set after the loop.
    for (const Chars& c : {Chars{"35", '#'}, Chars{"ab", 'a'}, Chars{nullptr, '$'}}) {
        if (c.value != nullptr)
            setenv("KW_DEFAULT_CHAR", c.value, 1);
        else
            unsetenv("KW_DEFAULT_CHAR");
        put(path("p"));
        EXPECT_EQ(nx_write_run.invalid_char, c.c) << (c.value ? c.value : "unset");
    }
}

TEST_F(NxWriteDriver, TheFinalReportNamesNothingWrittenAFailedPassAndTooManyErrors)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    add_design();
    // Only the design is in the block, so there is nothing to write. The name is given with its
    // extension here, and the run takes the extension off.
    std::string text = put(path("model.prt"));
    EXPECT_EQ(nx_write_run.top_part_name, path("model"));
    EXPECT_TRUE(has(text, "No data written to Siemens NX(2606) file")) << text;
    // Having nothing to write is reported but is not a failure.
    EXPECT_EQ(run_status.write_status, 0);
    // A failure the options recorded before the write is not cleared by it.
    run_status.write_status = 1;
    put(path("model.prt"));
    EXPECT_EQ(run_status.write_status, 1);
    // The write does not clear this itself, so without the reset the old failure would be carried
    // into the next case.
    run_status.write_status = 0;

    // The block's only entity now fails. That has to read as a failed write, not as a block with
    // nothing in it.
    add_point(0, 0, 0);
    text = put(path("model.prt"));
    EXPECT_TRUE(has(text, "  Failure to write entities to Siemens NX file  \n")) << text;
    EXPECT_FALSE(has(text, "No data written")) << text;
    EXPECT_FALSE(has(text, "Too many errors")) << text;

    // An axis, then n failures: n - 1 counted in the pass, the last by the write status.
    nx_write_settings.max_nerr = 1000;
    // The limit sits between the two cases: 50 failures are too many and 49 are not. The budget of
    // 1000 keeps the pass from being cut short before all of them have failed.
    for (const auto& [failures, too_many] : {std::pair{50, true}, std::pair{49, false}}) {
        free_gco_block(&block_);
        add_design();
        // One entity that succeeds makes the result a partial one, so the report says that not all
        // was converted instead of that nothing could be written.
        axis("A", 1, 0, 0);
        add_points(failures);
        text = put(path("model.prt"));
        EXPECT_EQ(has(text, "  Too many errors encountered\n"), too_many) << failures << text;
        EXPECT_TRUE(has(text, "  Not all of part has been converted\n")) << text;
        // The last failure is in this count too, although no later entity comes after it to have
        // it added during the pass.
        EXPECT_EQ(nx_write_run.error_count, failures);
    }
}

TEST_F(NxWriteDriver, EmptyDetailsGetRoomForTheirPointAndDittoInAFullBlock)
{
    add_design();
    // A detail with no members at all. The EMPTY attribute gives it the name under which its
    // sub-part file is looked for below.
    const int detail =
        add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr), 1, GCO_USAGE_GENERATOR);
    ASSERT_EQ(add_tag_attribute(slots(), detail, "EMPTY"), 0);
    // The spare slots taken by empty ones: the block is full.
    block_.num_ents = block_.max_ents;
    const int full = block_.num_ents;
    nx_write_settings.create_empty_part = 1;
    const std::string text = put(path("empty"));
    // The checks below index the slots full and full + 1, so the test must stop here if the two
    // entities were not added.
    ASSERT_EQ(block_.num_ents, full + 2);
    EXPECT_GT(block_.max_ents, full);
    // The new entities go at the end of the block, the point first and then the ditto, so ids
    // already in use keep their meaning.
    EXPECT_EQ(slot(full).header->entity_type, GCO_POINT);
    EXPECT_EQ(slot(full + 1).header->entity_type, GCO_DITTO);
    const GCO_Detail* d = static_cast<const GCO_Detail*>(slot(detail).entity);
    // The detail now lists the new point as its one member, and its usage has changed from
    // generator to normal.
    ASSERT_EQ(d->num_ents, 1);
    EXPECT_EQ(d->ents[0], full);
    EXPECT_EQ(slot(detail).header->usage, GCO_USAGE_NORMAL);
    EXPECT_EQ(static_cast<const GCO_Ditto*>(slot(full + 1).entity)->detail_id, detail);
    // The detail's sub-part holds the point.
    EXPECT_TRUE(file_exists(path("EMPTY.prt").c_str())) << text;
    EXPECT_GT(slot(full).tg_id, 0) << "the point written in the sub-part";
    EXPECT_FALSE(has(text, "ERROR : Error creating scaled detail \n")) << text;
    EXPECT_TRUE(file_exists(path("empty.prt").c_str())) << text;
}

TEST_F(NxWriteDriver, ALongPartNameIsKeptWholeAndNoPartIsReportedWhenNoneCanBeMade)
{
    add_design();
    // A file name of 5000 characters is longer than the file system takes, so the part cannot be
    // made. The same length shows that the name is not cut to some fixed buffer on its way into
    // the run.
    const std::string name = path(std::string(5000, 'n'));
    const std::string text = put(name);
    EXPECT_EQ(nx_write_run.top_part_name, name);
    EXPECT_TRUE(has(text, "ERROR : Error in opening the top level part in Unigraphics system\n"))
        << text;
    EXPECT_TRUE(has(text, "  Failure to write entities to Siemens NX file  \n")) << text;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(NxWriteDriver, NoBlockOrNoNameIsRefusedWithTheWriteStatus)
{
    EXPECT_EQ(put_UG_gco_block(nullptr, &block_), -1);
    EXPECT_EQ(run_status.write_status, 1);
    // Put back to 0 so that the second call has to set the status itself; otherwise the 1 left by
    // the first would satisfy the check.
    run_status.write_status = 0;
    EXPECT_EQ(put_UG_gco_block(path("x").c_str(), nullptr), -1);
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace

namespace {

// Adds what the tests of single steps need: a ditto with its detail, and a counter for parts made
// directly through NX.
class NxWriteDriverSteps : public NxWriteDriver {
protected:
    // Numbers the files of the ordinate test, so its two parts are ordinates1.prt and
    // ordinates2.prt and the second does not meet the file of the first.
    int parts_ = 0;

    // A detail of one point and a ditto of it (usage 'n').
    int add_ditto()
    {
        const int member = add_point(0, 0, 0, 1);
        slot(member).header->usage = GCO_USAGE_GENERATOR;
        const int32_t members[1] = {member};
        const int detail =
            add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 1, members), 1, GCO_USAGE_GENERATOR);
        // Nine numbers of an identity matrix, then three zeros: with the scale of 1 the ditto
        // shows the detail unmoved and unturned.
        const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        return add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, 1.0, placement));
    }
};

TEST_F(NxWriteDriverSteps, JtOutputIsItsOwnWriterAndMakesNoPart)
{
    add_design();
    axis("A", 1, 0, 0);
    nx_write_settings.tess_output = 1;
    // The script is found in the installation's bin folder: our double of it.
    const std::string inst = path("inst");
    ASSERT_EQ(mkdir(inst.c_str(), 0700), 0);
    ASSERT_EQ(mkdir((inst + "/bin").c_str(), 0700), 0);
    // The path is joined from two string literals at compile time, so QUILLON_BINARY_DIR has to be
    // defined as a quoted string by the build.
    ASSERT_EQ(
        symlink(QUILLON_BINARY_DIR "/tools/doubles/kvn_jt.cmd", (inst + "/bin/kvn_jt.cmd").c_str()),
        0);
    setenv("KW_INST", inst.c_str(), 1);
    int result = 0;
    const std::string text = put(path("jt"), &result);
    // Unset straight after the write and before any check, so the folder of this test does not
    // reach the ones that follow.
    unsetenv("KW_INST");
    EXPECT_EQ(result, 0) << text;
    EXPECT_TRUE(has(text, "INFO : Invoking KVN->JT converter with the command :")) << text;
    EXPECT_TRUE(file_exists(path("jt.jt").c_str()));
    EXPECT_FALSE(file_exists(path("jt.prt").c_str()));
    EXPECT_FALSE(file_exists(path("jt.kvn").c_str())) << "the neutral file is deleted";
    EXPECT_EQ(run_status.write_status, 0) << text;
    // This write has no progress file: the script's goes nowhere, not into the current folder.
    EXPECT_TRUE(has(text, "INFO : Progress file for KVN->JT converter assumed to be /dev/null\n"))
        << text;
}

TEST_F(NxWriteDriverSteps, LeafGeometryReservesItsMemoryUnlessKwlNoallocAndStopsAtItsWriter)
{
    add_design();
    add_ditto();
    block_.num_ents = block_.max_ents; // no spare slot for the leaf copies
    nx_write_settings.leaf_geom = 1;
    setenv("KWL_LEAF_GEOM_MAXLOOP", "3", 1);
    setenv("KWL_NOALLOC", "1", 1);
    std::string text = put(path("leaf"));
    EXPECT_TRUE(has(text, "Max loops for leaf geom processing set to 3\n")) << text;
    EXPECT_TRUE(has(text, "<WARNING> - additional memory may need to be allocated\n")) << text;
    EXPECT_TRUE(has(text, "<WARNING> - KWL_NOALLOC set - no upfront memory allocated\n")) << text;
    // A detail of geometry alone needs no copies: the write goes on without the memory.
    EXPECT_FALSE(has(text, "Error calling process_geometry_nodes \n")) << text;
    EXPECT_TRUE(file_exists(path("leaf.prt").c_str())) << text;

    unsetenv("KWL_NOALLOC");
    // Taken after the first write, so that any growth seen below is the work of the second, which
    // runs without KWL_NOALLOC.
    const int before = block_.max_ents;
    text = put(path("leaf"));
    EXPECT_TRUE(has(text, "Success - potential memory reqmts to support 'leaf_geom'\n")) << text;
    // The reserve is spare room and not new entities: num_ents must stay at least two below
    // max_ents.
    EXPECT_GE(block_.max_ents, block_.num_ents + 2);
    EXPECT_GT(block_.max_ents, before);
}

TEST_F(NxWriteDriverSteps, ADittoWhoseSubPartCannotBeWrittenStopsBeforeTheTopPart)
{
    add_design();
    const int ditto_id = add_ditto();
    const int detail = static_cast<const GCO_Ditto*>(slot(ditto_id).entity)->detail_id;
    // The attribute names the detail and with it the sub-part, so the path of its file is known
    // and can be blocked in advance.
    ASSERT_EQ(add_tag_attribute(slots(), detail, "BRACKET"), 0);
    // A folder where the sub-part file would go: the sub-part cannot be made.
    ASSERT_EQ(mkdir(path("BRACKET.prt").c_str(), 0700), 0);
    const std::string text = put(path("assy"));
    EXPECT_TRUE(
        has(text, "Error in opening a sub-part (" + path("BRACKET") + ") in Unigraphics system\n"))
        << text;
    EXPECT_TRUE(has(text, "ERROR : Error creating scaled detail \n")) << text;
    EXPECT_EQ(run_status.write_status, 1);
    // Sub-parts are written before the top part is opened, so a sub-part that fails leaves no top
    // part without its component.
    EXPECT_FALSE(has(text, "Opening a top level part")) << text;
    EXPECT_TRUE(has(text, "  Failure to write entities to Siemens NX file  \n")) << text;
}

TEST_F(NxWriteDriverSteps, QexDimensionColoursTakeTheirDefaultsForAShortValue)
{
    add_design();
    axis("A", 1, 0, 0);
    nx_write_settings.qex = 1;
    // Two numbers where three are needed. The value is dropped as a whole and yellow is used; the
    // missing blue is not filled in as 0, which would have given red.
    setenv("KWL_DIM_ASSOC_RGBCOL", "255 0", 1);
    setenv("KWL_DIM_ASSORT_RGBCOL", "0 0 255", 1);
    const std::string text = put(path("qex"));
    EXPECT_TRUE(has(text, "<ERROR> - env 'KWL_DIM_ASSOC_RGBCOL' requires 3 integers (0-255)\n"))
        << text;
    EXPECT_TRUE(has(text, "<ERROR> -  only 2 supplied (Assoc dims will be coloured yellow)\n"))
        << text;
    EXPECT_TRUE(has(text, "<INFO> - Assorted Part dims will be coloured '")) << text;
    // The part's palette gives the numbers; the lookups after the write are the same part's.
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("qex.prt").c_str(), &part, &status), 0);
    // NX takes colour parts from 0 to 1 where the variables use 0 to 255, so "0 0 255" becomes {0,
    // 0, 1}.
    const double yellow[3] = {1, 1, 0}, blue[3] = {0, 0, 1};
    int y = 0, b = 0;
    ASSERT_EQ(UF_DISP_ask_closest_color(0, yellow, 1, &y), 0);
    ASSERT_EQ(UF_DISP_ask_closest_color(0, blue, 1, &b), 0);
    EXPECT_EQ(nx_write_run.dim_assoc_colour, y);
    EXPECT_EQ(nx_write_run.dim_assorted_colour, b);
}

TEST_F(NxWriteDriverSteps, AMasterModelRunWithoutDrawingsKeepsTheMasterAndMakesNoDrawingPart)
{
    add_design();
    axis("A", 1, 0, 0);
    setenv("KW_MASTER_MODEL", "1", 1);
    const std::string text = put(path("master"));
    // Having no drawings is a normal end of the master model run: no error line and a write status
    // of 0, with only the master on disk.
    EXPECT_FALSE(has(text, "Errors processing master model")) << text;
    EXPECT_FALSE(has(text, "not available in this build")) << text;
    EXPECT_EQ(run_status.write_status, 0) << text;
    EXPECT_TRUE(file_exists(path("master.prt").c_str()));
    EXPECT_FALSE(file_exists(path("master_dr01.prt").c_str()));
}

TEST_F(NxWriteDriverSteps, SaveToleranceAndViewFailuresFailTheWriteAndTheReportSaysSo)
{
    add_design();
    axis("A", 1, 0, 0);
    // The new part's own save is the first; the driver's two saves follow.
    ASSERT_EQ(nx_inject_faults("UF_PART_save=ifail:947010@2+;uc6432=ifail:947004@1;"
                               "UF_MODL_set_distance_tolerance=ifail:947004@2"),
              0);
    int result = 0;
    const std::string text = put(path("saves"), &result);
    nx_clear_faults();
    EXPECT_EQ(result, 947010) << "the last NX status checked";
    EXPECT_TRUE(has(text, "ERROR : Error 947010 in saving top level part in Unigraphics system\n"))
        << text;
    // All three error lines appear in one run, so none of these failures stops the steps that come
    // after it.
    EXPECT_TRUE(has(text, "ERROR : Error in defining the view in Unigraphics system\n")) << text;
    EXPECT_TRUE(has(text, "ERROR : Error 947004 in setting distance tolerance in Unigraphics "
                          "system\n"))
        << text;
    EXPECT_TRUE(has(text, "Failure to write file data to Siemens NX(2606)")) << text;
    EXPECT_EQ(run_status.write_status, 1);
}

TEST_F(NxWriteDriverSteps, TheScratchViewIsGoneAfterA3dViewThatNeedsNoVisibilityStep)
{
    // A view without attributes is passed over by the visibility step, which leaves the scratch
    // view as the work view: it still goes, without an error line.
    add_design();
    axis("A", 1, 0, 0);
    GCO_View3d* v = create_view_3d(GCO_MODE_DEFAULT);
    // The record owns its name, so the one it was created with is released before a new allocated
    // copy takes its place.
    gco_free(v->name);
    v->name = gco_text_copy("SIDE");
    // Unit X and Y rows with a scale of 1, which the child lists as "SIDE scale 1".
    v->xvec = {1, 0, 0};
    v->yvec = {0, 1, 0};
    v->scale = 1;
    v->xmin = v->ymin = 1000;
    add(GCO_VIEW_3D, v);
    int result = -1;
    const std::string text = put(path("scratch"), &result);
    EXPECT_FALSE(has(text, "deleting Dummy view")) << text;
    // Another process finds the 3D view among the new part's own views, and no scratch view.
    const std::string views = nx_test::reopened_in_child("NxWriteDriverViewsChild",
                                                         path("scratch.prt"), path("views.txt"));
    EXPECT_TRUE(has(views, "SIDE scale 1\n")) << views;
    // A view that NX gives every new part. Finding it shows that the listing covers the part's
    // views, so the missing scratch view is not just an empty or broken list.
    EXPECT_TRUE(has(views, "Top scale ")) << views;
    EXPECT_FALSE(has(views, "Dummy")) << views;
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("scratch.prt").c_str(), &part, &status), 0) << text;
    tag_t dummy = NULL_TAG, side = NULL_TAG;
    EXPECT_NE(UF_VIEW_ask_tag_of_view_name("Dummy", &dummy), 0);
    EXPECT_EQ(dummy, NULL_TAG);
    EXPECT_EQ(UF_VIEW_ask_tag_of_view_name("SIDE", &side), 0);
    EXPECT_NE(side, NULL_TAG);
}

} // namespace

namespace {

TEST_F(NxWriteDriverSteps, ViewEntitiesNeedTheirViewSketchesAndExpressionsHaveTheirPasses)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    add_design();
    axis("A", 1, 0, 0);
    GCO_View* v = static_cast<GCO_View*>(std::calloc(1, sizeof(GCO_View)));
    v->record_type = GCO_VIEW;
    v->number = 7;
    add(GCO_VIEW, v);
    const int seen = add_point(0, 0, 0), unseen = add_point(0, 0, 0);
    // A view entity is tied to its view by the view's number, 7, and not by the view's id in the
    // block. No view has the number 8, so the second point has nowhere to go.
    slot(seen).header->realm = GCO_REALM_VIEW;
    slot(seen).header->realm_id = 7;
    slot(unseen).header->realm = GCO_REALM_VIEW;
    slot(unseen).header->realm_id = 8;
    const int sketch = add(GCO_SKETCH, nullptr);
    const int expression = add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, "x=5"));
    catia4_driver_settings.smart = 1;
    const std::string text = put(path("views"));
    // NX refuses both points, so an error line is the sign that a point was tried. The one without
    // a view must leave no line at all.
    EXPECT_TRUE(has(text, "gco id " + std::to_string(seen) + "   type point")) << text;
    EXPECT_FALSE(has(text, "gco id " + std::to_string(unseen) + "   type")) << text;
    EXPECT_TRUE(has(text, "gco id " + std::to_string(sketch) + "   type Sketch")) << text;
    EXPECT_GT(slot(expression).tg_id, 0) << text;
    EXPECT_TRUE(has(text, "INFO : gco id " + std::to_string(expression) + " UG id ")) << text;
    EXPECT_FALSE(has(text, "Drawing views not written")) << text;
    EXPECT_FALSE(has(text, "Views sharing a number")) << "one view, one number";
}

// Ordinate origins belong to the part they were made in: a part's write starts without them, and
// counts its origins' names from 1 again.
TEST_F(NxWriteDriverSteps, EachPartWriteStartsWithoutTheOrdinateOriginsOfTheLast)
{
    // One origin name: ORD_<n>, n the origins made before it in this part's write.
    const auto ordinate_origin_name = [this]() {
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path("ordinates" + std::to_string(++parts_) + ".prt").c_str(),
                              UF_PART_METRIC, &part),
                  0);
        const double at[3] = {0, 0, 0};
        UF_DRF_object_s objects[3];
        EXPECT_EQ(UF_CURVE_create_point(at, &objects[0].object_tag), 0);
        EXPECT_EQ(UF_CURVE_create_point(at, &objects[1].object_tag), 0);
        for (int k = 0; k < 2; ++k) {
            objects[k].object_assoc_type = NX_DRF_ASSOC_END_POINT;
            objects[k].object_assoc_modifier = NX_DRF_END_FIRST;
        }
        GCO_Dimension2* d = create_dimension2(0);
        d->sub_type = 1;
        d->ndatum = 3;
        GCO_Dim2_Graphics line{};
        line.dim_graphics.dim_line = {{10, 5}, {0, 5}};
        GCO_Dim2_Graphics* graphics[1] = {&line};
        d->ngraphics = 1;
        d->graphics = graphics;
        double origin[3] = {30, 40, 0};
        UF_DRF_text_s text;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(create_ordinate_dimension2_ug(d, 0, origin, &text, objects, &tag), 0);
        // line and graphics live on this function's stack, so they are detached and the counts set
        // to 0 before free_dimension2, which must not try to release them.
        d->ngraphics = 0;
        d->graphics = nullptr;
        d->ndatum = 0;
        free_dimension2(&d);
        tag_t o = NULL_TAG;
        std::string names;
        while (UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &o) == 0 && o != NULL_TAG) {
            int type = 0, subtype = 0;
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            EXPECT_EQ(UF_OBJ_ask_type_and_subtype(o, &type, &subtype), 0);
            // The names are joined without a separator, so the comparison with "ORD_1" also proves
            // there is just one origin; a second would give a longer string.
            if (subtype == UF_dim_ordinate_origin_subtype && UF_OBJ_ask_name(o, name) == 0)
                names += name;
        }
        return names;
    };
    EXPECT_EQ(ordinate_origin_name(), "ORD_1");
    add_design();
    axis("A", 1, 0, 0);
    // The write in between fails at the logon and makes no part, yet the origins must still be
    // forgotten. That holds only if they are cleared before the session is checked; otherwise the
    // second name would be ORD_2.
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1+"), 0);
    put(path("logon"));
    // The faults have to go before the next part is made, because ordinate_origin_name calls NX
    // directly.
    nx_clear_faults();
    EXPECT_EQ(ordinate_origin_name(), "ORD_1");
}

// The write ends before any file is made, and the failure shows both in the final report and in
// the write status.
TEST_F(NxWriteDriverSteps, NoNxSessionIsALogonErrorAndNoPart)
{
    add_design();
    axis("A", 1, 0, 0);
    ASSERT_EQ(nx_inject_faults("UF_is_initialized=answer:0@1+"), 0);
    const std::string text = put(path("logon"));
    nx_clear_faults();
    EXPECT_TRUE(has(text, "ERROR : Error in logon to the Unigraphics system\n")) << text;
    EXPECT_TRUE(has(text, "  Failure to write entities to Siemens NX file  \n")) << text;
    EXPECT_FALSE(file_exists(path("logon.prt").c_str()));
    EXPECT_EQ(run_status.write_status, 1);
}

} // namespace
