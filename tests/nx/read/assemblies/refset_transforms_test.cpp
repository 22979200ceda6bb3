// The structure-only walk's dittos corrected for their reference sets' orientations, its summary
// table, reference sets found by name and the display part set through the class interface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/read/assemblies/refset_transforms.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using quillon_test::Model;
using reader_base_test::has;
using reader_base_test::occurrences;
using reader_base_test::Reader_Base_Test;

namespace {

using Matrix = std::array<double, 9>;
using Point = std::array<double, 3>;

constexpr Matrix IDENTITY = {1, 0, 0, 0, 1, 0, 0, 0, 1};
// 90 degrees about Z, rows: the x axis goes to y.
constexpr Matrix TURN_Z = {0, 1, 0, -1, 0, 0, 0, 0, 1};
// Transpose of TURN_Z and, as that is a pure rotation, also its inverse. A ditto placed with
// IDENTITY ends with this matrix when its set is turned by TURN_Z.
constexpr Matrix TURN_Z_T = {0, -1, 0, 1, 0, 0, 0, 0, 1};
constexpr Point ZERO = {0, 0, 0};
// The three values differ, so a correction applied along the wrong axis shows up in the result.
constexpr Point OFFSET = {10, 20, 30};
// Tight enough to catch a wrongly applied shift from the smallest origin in SETS (3e-6, 4e-6), yet
// wide enough for the rounding in sums such as 100 - 25.4.
constexpr double TOL = 1e-12;

// One row of SETS. SetUp passes the three values straight to nx_create_ref_set, so a row added to
// SETS can be named by any test of this fixture.
struct Set_Spec {
    const char* name;
    Point origin;
    Matrix matrix;
};

// The reference sets of wheel.prt that the tests use.
const Set_Spec SETS[] = {
    {"NEAR", {3e-6, 4e-6, 0}, IDENTITY}, // |o| 5e-6: within 1e-5
    {"TURNED", ZERO, TURN_Z},
    {"MOVED", {5, 0, 0}, IDENTITY},
    {"BOTH", {1, 2, 3}, TURN_Z},
    {"UNIT", {1, 0, 0}, IDENTITY},
    {"SMALL", {1e-4, 0, 0}, IDENTITY}, // within 1e-5 x 25.4, not within 1e-5
    {"PLAIN", ZERO, IDENTITY},
};

// A test adds dittos to model_ with ditto(), lists them under a part and set with entry(),
// corrects them with run() and reads them back with expect_placement(). The entries live in the
// global nx_reader_state, not in the fixture, so the order of the entry() calls is the order of
// the list.
class Refset_Transforms_Test : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        progress_log.debug_on = 1;
        wheel_ = path("wheel.prt");
        tag_t part = NULL_TAG;
        ASSERT_EQ(UF_PART_new(wheel_.c_str(), UF_PART_METRIC, &part), 0);
        // The sets are made without members (nullptr, 0), because only their origins and matrices
        // matter here. A failed ASSERT leaves SetUp at once and the test body is then not run.
        for (const Set_Spec& s : SETS) {
            tag_t set = NULL_TAG;
            ASSERT_EQ(nx_create_ref_set(s.name, s.origin.data(), s.matrix.data(), nullptr, 0, &set),
                      0)
                << s.name;
        }
        ASSERT_EQ(UF_PART_save(), 0);
        // With the part closed, the code under test has to open wheel.prt from its saved file to
        // reach the sets.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
    void TearDown() override
    {
        // progress_log outlives the fixture object, so the switch set in SetUp is put back for the
        // tests that follow.
        progress_log.debug_on = 0;
        Reader_Base_Test::TearDown();
    }

    // A ditto of detail 0 at the placement, optionally naming its instance's reference set.
    int ditto(const Matrix& d, const Point& t, const char* instance_refset = nullptr)
    {
        // Elements 0 to 8 hold the matrix row by row and 9 to 11 the offset; both copies are
        // needed to fill the array before create_ditto reads it.
        double numbers[12];
        std::copy(d.begin(), d.end(), numbers);
        std::copy(t.begin(), t.end(), numbers + 9);
        const int id =
            model_.add(GCO_DITTO, create_ditto(2710, 0, 1.0, numbers), GCO_REALM_MODEL, 0, 0);
        if (instance_refset != nullptr) {
            // EXPECT rather than ASSERT, since gtest's ASSERT macros can only return from a void
            // function and this one returns the id.
            EXPECT_EQ(add_text_attribute_k_u(model_.slots(), id, INSTANCE_REFSET_ATTRIBUTE_CODE,
                                             INSTANCE_REFSET_ATTRIBUTE_NAME, instance_refset,
                                             ATTR_KNOWN),
                      0);
        }
        return id;
    }

    // Appends one entry for detail 0, the detail that ditto() refers to as well. parent_units
    // describes the part holding the dittos and units the part that owns the reference set; when
    // they differ, the set's origin has to be scaled.
    void entry(const std::string& part, const char* refset, std::vector<int> dittos,
               int parent_units = UF_PART_METRIC, int units = UF_PART_METRIC)
    {
        Struct_Read_Part e;
        e.part_name = part;
        e.refset_name = refset;
        e.gco_detail_id = 0;
        e.curr_part_units = parent_units;
        e.part_units = units;
        e.ditto_ids = std::move(dittos);
        nx_reader_state.struct_read_parts.push_back(e);
    }

    // The record is dereferenced without a check, so id must come from ditto() on this same
    // model_.
    const GCO_Ditto& placed(int id) { return *model_.record<GCO_Ditto>(id); }

    // Compares element by element: index 5 of d, for example, is row 1, column 2 of the stored
    // matrix. why names the case in each failure message.
    void expect_placement(int id, const Matrix& d, const Point& t, const std::string& why)
    {
        const GCO_Ditto& g = placed(id);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(g.matrix.m[i / 3][i % 3], d[i], TOL) << why << " " << i;
        EXPECT_NEAR(g.offset.x, t[0], TOL) << why;
        EXPECT_NEAR(g.offset.y, t[1], TOL) << why;
        EXPECT_NEAR(g.offset.z, t[2], TOL) << why;
    }

    // The call must return 0 even when single dittos fail, so a test learns of those failures only
    // from the log text returned here.
    std::string run()
    {
        return messages([&] { EXPECT_EQ(post_process_ref_set_dittos_ug(&model_.block), 0); });
    }

    std::string wheel_;
    Model model_;
};

// With R and o the set's matrix and origin, the expected result is D' = R^T D and T' = T - D'^T o.
// For BOTH, D' is TURN_Z_T, D'^T (1, 2, 3) is (2, -1, 3), and (10, 20, 30) becomes (8, 21, 27).
// The rotation must come first, because the shift uses the new matrix. SMALL's length of 1e-4 lies
// between the limits 1e-5 and 2.54e-4, so the units decide whether it counts.
TEST_F(Refset_Transforms_Test, ADittoTakesTheTransposedRotationAndLosesTheRotatedOrigin)
{
    const struct {
        const char* set;
        Matrix d;
        Point t;
        int parent_units, units;
        double model_factor;
        Matrix d_after;
        Point t_after;
        const char* why;
    } cases[] = {
        {"NEAR", TURN_Z, OFFSET, 1, 1, 1, TURN_Z, OFFSET,
         "identity, origin within 1e-5: unchanged"},
        {"TURNED", IDENTITY, OFFSET, 1, 1, 1, TURN_Z_T, OFFSET, "90 degrees at the origin: R^T D"},
        {"MOVED",
         TURN_Z,
         OFFSET,
         1,
         1,
         1,
         TURN_Z,
         {10, 15, 30},
         "moved: T - D^T o = T - (0, 5, 0)"},
        {"BOTH", IDENTITY, OFFSET, 1, 1, 1, TURN_Z_T, {8, 21, 27}, "D' = R^T, T - D'^T (1, 2, 3)"},
        {"UNIT",
         IDENTITY,
         {100, 0, 0},
         2,
         1,
         1,
         IDENTITY,
         {74.6, 0, 0},
         "an inch parent over a metric part: o x 25.4 / units_factor"},
        {"UNIT", IDENTITY, {100, 0, 0}, 2, 2, 1, IDENTITY, {99, 0, 0}, "same units: o as it is"},
        {"UNIT",
         IDENTITY,
         {100, 0, 0},
         -1,
         1,
         25.4,
         IDENTITY,
         {99, 0, 0},
         "no parent tag: the model's factor, 25.4 / 25.4"},
        {"SMALL", IDENTITY, OFFSET, 2, 2, 1, IDENTITY, OFFSET, "within 1e-5 x the inch factor"},
        {"SMALL", IDENTITY, OFFSET, 1, 1, 1, IDENTITY, {10 - 1e-4, 20, 30}, "beyond 1e-5 x 1"},
    };
    for (const auto& c : cases) {
        // The entry list is global: without the clear, each run would also go over the dittos of
        // the earlier cases. Those dittos stay in model_, but no entry refers to them any more.
        nx_reader_state.struct_read_parts.clear();
        units_factor = c.model_factor;
        const int id = ditto(c.d, c.t);
        entry(wheel_, c.set, {id}, c.parent_units, c.units);
        const std::string log = run();
        expect_placement(id, c.d_after, c.t_after, c.why);
        EXPECT_FALSE(has(log, "Error")) << c.why << "\n" << log;
    }
}

// The set named on a ditto wins over its entry's set, in both directions: "Empty" on the ditto
// stops the entry's MOVED, and TURNED on the ditto is applied although its entry says "Empty". An
// entry therefore can't be dismissed by its own set name before its dittos have been looked at.
TEST_F(Refset_Transforms_Test, TheInstancesOwnReferenceSetDecidesAndEmptyOnesAreLeftAlone)
{
    const int own = ditto(IDENTITY, OFFSET, "TURNED");
    const int entry_set = ditto(IDENTITY, OFFSET);
    const int empty = ditto(IDENTITY, OFFSET, "Empty");
    entry(wheel_, "MOVED", {own, entry_set, empty});
    const int rescued = ditto(IDENTITY, OFFSET, "TURNED");
    entry(wheel_, "Empty", {rescued});
    nx_reader_environment.debug = true;
    const std::string log = run();
    expect_placement(own, TURN_Z_T, OFFSET, "INSTANCEREFSETNAME TURNED");
    expect_placement(entry_set, IDENTITY, {5, 20, 30}, "the entry's MOVED");
    expect_placement(empty, IDENTITY, OFFSET, "Empty: left alone");
    expect_placement(rescued, TURN_Z_T, OFFSET, "an Empty entry with a usable ditto");
    EXPECT_TRUE(has(log, "Ditto " + std::to_string(own) + " Detail 0 (")) << log;
    EXPECT_TRUE(has(log, "Ref Set MOVED instance ref set TURNED\n")) << log;
    EXPECT_TRUE(has(log, "POST PROCESSING dittos for reference set transforms \n")) << log;
    EXPECT_TRUE(has(log, "tra (before transforming) = :\n")) << log;
}

TEST_F(Refset_Transforms_Test, ALoadedPartOfAnEarlierEntryIsDisplayedAgain)
{
    tag_t rim = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("rim.prt").c_str(), UF_PART_METRIC, &rim), 0);
    tag_t set = NULL_TAG;
    // Same set name as in wheel.prt but other contents: a turn without a shift here, a shift of 5
    // without a turn there. The resulting placement thus tells which part the name was looked up
    // in.
    ASSERT_EQ(nx_create_ref_set("MOVED", ZERO.data(), TURN_Z.data(), nullptr, 0, &set), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const int first = ditto(IDENTITY, OFFSET), second = ditto(IDENTITY, OFFSET);
    const int third = ditto(IDENTITY, OFFSET);
    entry(wheel_, "MOVED", {first});
    entry(path("rim.prt"), "MOVED", {second});
    // By now wheel.prt is loaded but the rim was used last. If the wheel were not displayed again,
    // the rim's MOVED would be found and this ditto would be turned instead of moved to x = 5.
    entry(wheel_, "MOVED", {third});
    nx_reader_environment.debug = true;
    const std::string log = run();
    EXPECT_TRUE(has(log, "INFO : disp_part = ")) << log;
    expect_placement(first, IDENTITY, {5, 20, 30}, "wheel's MOVED");
    expect_placement(second, TURN_Z_T, OFFSET, "rim's MOVED: the rim is the work part");
    expect_placement(third, IDENTITY, {5, 20, 30}, "wheel's MOVED again, wheel displayed");
}

TEST_F(Refset_Transforms_Test, AnEntryWithoutAUsableReferenceSetIsNotOpened)
{
    const int id = ditto(IDENTITY, OFFSET);
    entry(wheel_, "", {id});
    entry(wheel_, "Empty", {ditto(IDENTITY, OFFSET)});
    // The unchanged placement alone would not prove the point, as a part opened for nothing leaves
    // the ditto as it was too. The journal shows whether the open call was made.
    const std::string journal = journal_of([&] { run(); });
    EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
    expect_placement(id, IDENTITY, OFFSET, "passed over");
}

TEST_F(Refset_Transforms_Test, FailuresLeaveTheirDittoAndTheNextOneFollows)
{
    const int missing_set = ditto(IDENTITY, OFFSET);
    entry(wheel_, "NOSUCH", {missing_set});
    const int missing_part = ditto(IDENTITY, OFFSET);
    entry(path("gone.prt"), "MOVED", {missing_part});
    const int refused = ditto(IDENTITY, OFFSET);
    const int after = ditto(IDENTITY, OFFSET);
    entry(wheel_, "MOVED", {refused, after});
    // The fault hits the first orientation call only. The two earlier entries fail before they get
    // that far, so it falls on refused, and after, in the same entry, gets a normal answer. A
    // valid entry placed ahead of these would take the fault instead.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_orientation=ifail:947005@1"), 0);
    const std::string log = run();
    EXPECT_TRUE(has(log, "Error getting ref set info\n")) << log;
    EXPECT_TRUE(has(log, "ERROR : Opening part " + path("gone.prt") + "\n")) << log;
    EXPECT_TRUE(has(log, "Error 947005 obtaining transform data for ref set\n")) << log;
    expect_placement(missing_set, IDENTITY, OFFSET, "no such reference set");
    expect_placement(missing_part, IDENTITY, OFFSET, "its part cannot be opened");
    expect_placement(refused, IDENTITY, OFFSET, "its orientation was refused");
    expect_placement(after, IDENTITY, {5, 20, 30}, "the next ditto is still corrected");
}

// Both load options are switched on first, so the zeros read back can only come from the run,
// which leaves them off when it returns.
TEST_F(Refset_Transforms_Test, ComponentsAreNotLoadedAndStructReadClosesTheOpenedPart)
{
    UF_ASSEM_options_t options;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&options), 0);
    options.load_components = 1;
    options.load_fully = 1;
    ASSERT_EQ(UF_ASSEM_set_assem_options(&options), 0);
    entry(wheel_, "MOVED", {ditto(IDENTITY, OFFSET)});
    run();
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&options), 0);
    EXPECT_EQ(options.load_components, 0);
    EXPECT_EQ(options.load_fully, 0);
    EXPECT_EQ(options.load_options, 1) << "the others kept";
    EXPECT_EQ(UF_PART_is_loaded(wheel_.c_str()), NX_PART_FULLY_LOADED) << "struct_read off";

    // Nothing here clears the entry or resets its ditto between runs, so a placement check added
    // below would have to allow for repeated corrections.
    catia4_driver_settings.struct_read = 1;
    run();
    EXPECT_NE(UF_PART_is_loaded(wheel_.c_str()), NX_PART_FULLY_LOADED) << "closed again";

    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_assem_options=ifail:947005@1"), 0);
    const std::string log = run();
    EXPECT_TRUE(has(log, "Error in asking Assembly Options - 947005\n")) << log;
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_set_assem_options=ifail:947005@1"), 0);
    EXPECT_TRUE(has(run(), "Error in setting Assembly Options - 947005\n"));
    // A null block is accepted and counts as success.
    EXPECT_EQ(post_process_ref_set_dittos_ug(nullptr), 0);
}

TEST_F(Refset_Transforms_Test, TheSummaryListsEachEntryByItsFileNameAndEveryDitto)
{
    // With no entries nothing is printed, not even the heading.
    EXPECT_EQ(messages([] { nx_read::print_part_processing_summary(); }), "");
    Struct_Read_Part leaf;
    leaf.part_name = "/parts/bolt.prt";
    leaf.refset_name = "MODEL";
    leaf.gco_detail_id = 4;
    Struct_Read_Part used = leaf;
    used.part_name = "wheel.prt";
    used.refset_name = "";
    used.gco_detail_id = 12;
    used.ditto_ids = {13, 140};
    nx_reader_state.struct_read_parts = {leaf, used};
    // Every line 96 characters wide.
    const std::string rule(96, '-');
    // Two dashes give way to the two bars: 94 + 2 is 96 characters, and the newline makes the 97
    // checked below.
    const std::string dashes = "|" + rule.substr(2) + "|\n";
    const std::vector<std::string> lines = {
        dashes,
        "|     Part Processing Summary                                                          "
        "        |\n",
        dashes,
        "| Ditto id | Detail id | UG Part File Name                   | Reference Set Name     "
        "         |\n",
        dashes,
        "| NO DITTO |      4    | bolt.prt                            | MODEL                  "
        "         |\n",
        dashes,
        "|     13   |     12    | wheel.prt                           |                        "
        "         |\n",
        "|    140   |           |                                     |                        "
        "         |\n",
        dashes,
        "\n",
    };
    std::string expected = "\n";
    for (const std::string& line : lines) expected += line;
    for (const std::string& line : lines) {
        // Leaves out the bare newline that ends the table.
        if (line.size() > 1) {
            EXPECT_EQ(line.size(), 97u) << line;
        }
    }
    EXPECT_EQ(messages([] { nx_read::print_part_processing_summary(); }), expected);
}

TEST_F(Refset_Transforms_Test, AReferenceSetIsFoundByCyclingThenByNameElseReported)
{
    ASSERT_EQ(nx_set_customer_default(NX_MODEL_REFSET_DEFAULT, "MODEL"), 0);
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("asm.prt").c_str(), UF_PART_METRIC, &part), 0);
    tag_t decoy = NULL_TAG;
    const double at[3] = {0, 0, 0};
    // A point sharing the set's name, so that the search by name must check an object's type and
    // go on past the wrong one.
    ASSERT_EQ(UF_CURVE_create_point(at, &decoy), 0);
    ASSERT_EQ(UF_OBJ_set_name(decoy, "MODEL"), 0);
    tag_t light = NULL_TAG, model = NULL_TAG;
    ASSERT_EQ(nx_create_ref_set("LIGHT", at, IDENTITY.data(), nullptr, 0, &light), 0);
    // Made under the customer's model set name: NX gives it the model set's subtype.
    ASSERT_EQ(UF_ASSEM_create_ref_set("MODEL", at, IDENTITY.data(), nullptr, 0, &model), 0);
    nx_reader_environment.debug = true;
    EXPECT_EQ(ask_ref_set_tag_ug("LIGHT"), light);
    tag_t found = NULL_TAG;
    const std::string log = messages([&] { found = ask_ref_set_tag_ug("MODEL"); });
    EXPECT_EQ(found, model) << "the model set is not cycled with the others: found by name";
    EXPECT_TRUE(has(log, "INFO : object '" + std::to_string(decoy) + "', (name 'MODEL') is type " +
                             std::to_string(UF_point_type) + "\n"))
        << log;
    // found still holds the model set's tag here, so the NULL_TAG below must come from this call.
    const std::string none = messages([&] { found = ask_ref_set_tag_ug("HEAVY"); });
    EXPECT_EQ(found, NULL_TAG);
    EXPECT_EQ(occurrences(none, "Error getting ref set info\n"), 1) << none;
}

TEST_F(Refset_Transforms_Test, TheDisplayPartIsSetByFileNameAndARefusalIsReported)
{
    // Despite its name this is the tag of rim.prt, not of the wheel.prt made in SetUp. top.prt,
    // made after it, is the part on display.
    const tag_t wheel = saved_part("rim.prt");
    const tag_t top = saved_part("top.prt");
    ASSERT_EQ(UF_PART_ask_display_part(), top);
    nx_reader_environment.routine_tracing = true;
    // A value that neither outcome gives, so 0 and -1 are known to come from the calls.
    int result = -5;
    const std::string log =
        messages([&] { result = set_active_display_part(wheel, path("rim.prt").c_str()); });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(UF_PART_ask_display_part(), wheel);
    EXPECT_TRUE(has(log, "DEBG : Begin set_active_display_part\n")) << log;
    EXPECT_TRUE(has(log, "DEBG : End set_active_display_part [0]\n")) << log;
    const std::string out =
        screen([&] { result = set_active_display_part(NULL_TAG, path("none.prt").c_str()); });
    EXPECT_EQ(result, -1);
    // rfind with position 0 tests that the output starts with this text.
    EXPECT_EQ(out.rfind("ERROR : Exception thrown in 'set_active_display_part' : Message : ", 0),
              0u)
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_not_found) + "\n")) << out;
    EXPECT_EQ(UF_PART_ask_display_part(), wheel) << "unchanged";
}

} // namespace
