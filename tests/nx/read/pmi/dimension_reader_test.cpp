// The semantic dimension reader: the kind by NX's type (19 and others outside the table: -1 / -1,
// an error, the record still stored), a failed information query (no record, its status), the
// tolerances by unit and tolerance type, the dimension angle, rendered dimensions from loose
// pieces, the diagnostics the rddim_diags keyword turns on, and the reader the PMI table holds.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/options/option_sets.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/dimension_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Dimensions are made in NX by type number, from loose pieces or by a creation call, then read
// through the PMI reader table into slot 1, and the stored record, the reader's answer, the run
// status and the log are compared. read() does the call and captures the log; record() looks at
// what it stored. A record stays in the slot until clear() or TearDown frees it, so a test that
// reads more than once clears between reads. Preferences and faults have to be set before the read
// they are meant for.
struct Prefs {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char r[NX_DRF_SYMBOL_BUFSIZE] = "R", d[NX_DRF_SYMBOL_BUFSIZE] = "D";
};

// The pieces of an assorted parts dimension.
struct Pieces {
    // NX_ASSORT_SEGMENT_VALUES numbers a segment, its start and then its end: {10, 0, 0, 0} is one
    // line running from x 10 back to 0.
    std::vector<double> lines;  // one segment a line entry
    std::vector<double> arcs;   // NX_ASSORT_ARC_VALUES an arc
    std::vector<double> arrows; // NX_ASSORT_ARROW_VALUES an arrow
    std::vector<std::string> texts;
};

class Dimension_Reader : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        // The run status is global and the reader raises it on an error; without the reset an
        // error of an earlier test would fail the checks for 0.
        run_status = Run_Status{0, 0};
    }
    void TearDown() override
    {
        // Slots that were not filled or were already cleared are passed over. This relies on
        // free_dimension2 emptying the pointer whose address it gets, or a cleared record would be
        // freed twice. Slots may hold dimension records only.
        for (GCO_Data& s : slots_)
            if (s.entity != nullptr) free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
        run_status = Run_Status{0, 0};
        Reader_Filter_Test::TearDown();
    }
    // The type goes to NX as given, so types the reader has no kind for (0, 19, 21) can be made
    // too.
    tag_t pmi_dimension(int type)
    {
        tag_t dim = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_dimension_type, type, &dim), 0);
        return dim;
    }
    tag_t assorted(const Pieces& p)
    {
        UF_DRF_assortpart_arc_t arcs;
        UF_DRF_assortpart_arrow_t arrows;
        UF_DRF_assortpart_line_t lines;
        UF_DRF_assortpart_text_t texts;
        // The init calls come before the fields are filled; what is not set below keeps the value
        // they give.
        UF_DRF_init_assortpart_arc(&arcs);
        UF_DRF_init_assortpart_arrow(&arrows);
        UF_DRF_init_assortpart_line(&lines);
        UF_DRF_init_assortpart_text(&texts);
        // The counts come from the flat lists by division: four line values make one segment
        // entry, and an empty list makes a count of 0.
        std::vector<int> arc_flags(p.arcs.size() / NX_ASSORT_ARC_VALUES, 0);
        std::vector<int> arrow_types(p.arrows.size() / NX_ASSORT_ARROW_VALUES, NX_ARROWHEAD_CLOSED);
        std::vector<int> segments(p.lines.size() / NX_ASSORT_SEGMENT_VALUES, 1);
        std::vector<int> text_flags(p.texts.size(), 0);
        // Copies, since the pieces are const and the NX structures take pointers to data that can
        // be written.
        std::vector<double> arc_data = p.arcs, arrow_data = p.arrows, line_data = p.lines;
        std::vector<double> text_data;
        std::vector<std::string> strings = p.texts;
        std::vector<char*> pointers;
        // The pointers lead into the strings of this vector, so it must not grow or change between
        // here and the creation call.
        for (std::string& s : strings) {
            pointers.push_back(s.data());
            // Each text is placed at (20, 30), the origin the diagnostics test looks for.
            text_data.insert(text_data.end(), {20, 30});
        }
        arcs.count = static_cast<int>(arc_flags.size()), arcs.flags = arc_flags.data();
        arcs.data = arc_data.data();
        arrows.count = static_cast<int>(arrow_types.size()), arrows.types = arrow_types.data();
        arrows.data = arrow_data.data();
        lines.count = static_cast<int>(segments.size()), lines.segments = segments.data();
        lines.data = line_data.data();
        texts.count = static_cast<int>(strings.size()), texts.flags = text_flags.data();
        texts.data = text_data.data(), texts.strings = pointers.data();
        tag_t dim = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_assortpart_dim(&arcs, &arrows, &lines, &texts, &dim), 0);
        return dim;
    }
    void set_prefs(tag_t dim, std::initializer_list<std::pair<int, int>> integers,
                   std::initializer_list<std::pair<int, double>> reals = {})
    {
        Prefs p;
        // A fatal failure here leaves this helper only; the calling test goes on with the
        // dimension's preferences as they were.
        ASSERT_EQ(UF_DRF_ask_preferences(p.mpi, p.mpr, p.r, p.d), 0);
        for (const auto& [at, v] : integers) p.mpi[at] = v;
        for (const auto& [at, v] : reals) p.mpr[at] = v;
        ASSERT_EQ(UF_DRF_set_object_preferences(dim, p.mpi, p.mpr, p.r, p.d), 0);
    }
    // The reader on the slot at 1; its answer.
    int read(tag_t dim, std::string* log = nullptr)
    {
        // An answer none of the tests expects (they want 0 or 947004), so a reader that was not
        // called is noticed.
        int answer = -2;
        const std::string written = messages([&] {
            int counter = 1;
            answer = nx_pmi_readers.dimension2(dim, slots_, &counter);
            // The reader fills the slot at the counter but does not move the counter on, whether
            // it succeeds or fails.
            EXPECT_EQ(counter, 1);
        });
        if (log != nullptr) *log = written;
        return answer;
    }
    // Null when nothing was stored, as after a failed information query, so tests assert it or the
    // answer before they look inside.
    GCO_Dimension2* record() const { return static_cast<GCO_Dimension2*>(slots_[1].entity); }
    void clear()
    {
        if (slots_[1].entity != nullptr)
            free_dimension2(reinterpret_cast<GCO_Dimension2**>(&slots_[1].entity));
    }

    // Zeroed, because a null entity is what marks a slot as empty in clear() and TearDown. The
    // reader gets slot 1, not 0, so that the counter has to be used.
    GCO_Data slots_[3] = {};
};

// NX's dimension types into kind and sub-kind.
TEST_F(Dimension_Reader, TypeTable)
{
    // A sub-kind of -1 is normal for kinds without one, as 8 to 3 / -1. Type 17 even gives -1 / -1
    // and is still a known type, without an error; 19 is left out here because it has the same
    // pair with one.
    const struct {
        int nx_type, dim_type, sub_type;
    } cases[] = {{1, 0, 0},   {2, 0, 1},    {3, 0, 5},  {4, 1, 6},  {5, 0, 5},
                 {6, 2, -1},  {7, 2, -1},   {8, 3, -1}, {9, 1, 2},  {10, 1, 3},
                 {11, 1, 4},  {12, 1, 5},   {13, 8, 0}, {14, 8, 1}, {15, 16, -1},
                 {16, 4, -1}, {17, -1, -1}, {18, 8, 2}, {20, 6, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nx_type);
        std::string log;
        ASSERT_EQ(read(pmi_dimension(c.nx_type), &log), 0);
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(record()->record_type, 37);
        EXPECT_EQ(record()->dim_type, c.dim_type);
        EXPECT_EQ(record()->sub_type, c.sub_type);
        EXPECT_FALSE(has(log, "Cannot set type/subtype")) << log;
        // Not reset between the cases, so an error raised by any type so far would still stand
        // here.
        EXPECT_EQ(run_status.read_status, 0);
        EXPECT_EQ(record()->nvals, 1);
        EXPECT_EQ(record()->value_factor, 1.0);
        EXPECT_EQ(record()->picture_number, 0);
        ASSERT_NE(record()->appearance, nullptr);
        EXPECT_EQ(record()->appearance->standard, 2);
        EXPECT_NE(record()->appearance->dual_value, nullptr);
        clear();
    }
}

// Reading a dimension's arrows marks nothing of its kind: a horizontal distance of 40 between a
// line's ends stays linear / horizontal with both arrows as its symbols and the value its text
// shows.
TEST_F(Dimension_Reader, AHorizontalDimensionKeepsItsKindAfterItsArrowsAreRead)
{
    const tag_t l = line(0, 0, 0, 40, 0, 0);
    UF_DRF_object_s first, last;
    UF_DRF_init_object_structure(&first);
    UF_DRF_init_object_structure(&last);
    // Both ends hang on the same line and only the modifiers tell them apart: first end x 0, last
    // end x 40, hence the value 40.
    first.object_tag = last.object_tag = l;
    first.object_assoc_type = last.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    first.object_assoc_modifier = NX_DRF_END_FIRST;
    last.object_assoc_modifier = NX_DRF_END_LAST;
    UF_DRF_text_s text;
    double origin[3] = {20, 10, 0};
    tag_t dim = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_horizontal_dim(&first, &last, &text, origin, &dim), 0);
    std::string log;
    ASSERT_EQ(read(dim, &log), 0) << log;
    ASSERT_NE(record(), nullptr);
    EXPECT_EQ(record()->dim_type, 0);
    EXPECT_EQ(record()->sub_type, 0);
    EXPECT_EQ(record()->nsymbols, 2) << log;
    EXPECT_NEAR(record()->value[0], 40, 1e-9) << log;
}

TEST_F(Dimension_Reader, ATypeOutsideTheTableIsAnErrorButTheRecordIsStored)
{
    // The gap inside the table, the first number past it and the one below it.
    for (const int type : {19, 21, 0}) {
        SCOPED_TRACE(type);
        // Each type has to raise the status itself; the 1 left by the case before would hide a
        // missing error.
        run_status = Run_Status{0, 0};
        const tag_t dim = pmi_dimension(type);
        std::string log;
        // The answer stays 0 since a record was stored; the error shows only in the log and in the
        // run status.
        ASSERT_EQ(read(dim, &log), 0);
        ASSERT_NE(record(), nullptr);
        EXPECT_EQ(record()->dim_type, -1);
        EXPECT_EQ(record()->sub_type, -1);
        EXPECT_TRUE(has(log, "Error - Dimension Cannot set type/subtype for tag " +
                                 std::to_string(dim) + "\n"))
            << log;
        EXPECT_EQ(run_status.read_status, 1);
        clear();
    }
}

TEST_F(Dimension_Reader, AFailedInformationQueryStoresNothingAndAnswersItsStatus)
{
    const tag_t dim = pmi_dimension(1);
    ASSERT_EQ(UF_OBJ_set_name(dim, "DIM_A"), 0);
    // The second fault replaces NX's message text, so that the log can be checked for words known
    // here.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_dim_info=ifail:947004@1;"
                               "UF_get_fail_message=text:NO DIMENSION@1"),
              0);
    std::string log;
    EXPECT_EQ(read(dim, &log), 947004);
    EXPECT_EQ(record(), nullptr);
    EXPECT_EQ(run_status.read_status, 1);
    EXPECT_TRUE(
        has(log, "Error 947004 asking dimension information for tag " + std::to_string(dim) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "NO DIMENSION\n")) << log;
    EXPECT_TRUE(has(log, "Ident DIM_A\n")) << log;
    // No name: no ident line.
    const tag_t other = pmi_dimension(2);
    // Set again for the second read. The log is assigned and not appended to, so the Ident line of
    // the first dimension cannot be found in it.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_dim_info=ifail:947004@1"), 0);
    EXPECT_EQ(read(other, &log), 947004);
    EXPECT_FALSE(has(log, "Ident")) << log;
}

// Tolerances: the primary pair from the primary unit's reals (inch 1/2, metric 24/25), the dual
// pair from the others; type 4 mirrors the upper, 6 zeroes the lower, 7 the upper.
TEST_F(Dimension_Reader, ToleranceTable)
{
    // With inches (3) and type 4 the pair is 0.1 and -0.1 from real 1, the dual 0.2 and -0.2 from
    // real 24; with millimetres (1) the two pairs change places. Metres (2) count as metric and
    // unit 5 as inches. Type 1 shows no tolerance, yet its values are still stored.
    const struct {
        int units, type;
        double upper, lower, dual_upper, dual_lower;
    } cases[] = {
        {3, 4, 0.1, -0.1, 0.2, -0.2}, {1, 4, 0.2, -0.2, 0.1, -0.1}, {3, 7, 0, 0.05, 0, 0.3},
        {1, 7, 0, 0.3, 0, 0.05},      {3, 6, 0.1, 0, 0.2, 0},       {3, 2, 0.1, 0.05, 0.2, 0.3},
        {1, 1, 0.2, 0.3, 0.1, 0.05},  {2, 2, 0.2, 0.3, 0.1, 0.05},  {5, 2, 0.1, 0.05, 0.2, 0.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + "/" + std::to_string(c.type));
        const tag_t dim = pmi_dimension(1);
        // Four different reals, so a value taken from the wrong entry cannot equal the expected
        // one.
        set_prefs(dim, {{13, c.units}, {6, c.type}}, {{1, 0.1}, {2, 0.05}, {24, 0.2}, {25, 0.3}});
        ASSERT_EQ(read(dim), 0);
        // Exact comparison holds: the values are copied, negated or zero, with no arithmetic that
        // rounds.
        EXPECT_EQ(record()->upper_tol_value[0], c.upper);
        EXPECT_EQ(record()->lower_tol_value[0], c.lower);
        EXPECT_EQ(record()->dual_upper_tol_value[0], c.dual_upper);
        EXPECT_EQ(record()->dual_lower_tol_value[0], c.dual_lower);
        clear();
    }
}

// A dimension whose preferences NX cannot give reads the fixed defaults (no tolerances), never
// the preferences of the dimension read before it.
TEST_F(Dimension_Reader, AFailedPreferenceQueryReadsTheDefaultsNotTheLastDimensions)
{
    const tag_t first = pmi_dimension(1);
    set_prefs(first, {{13, 3}, {6, 4}}, {{1, 0.1}});
    ASSERT_EQ(read(first), 0);
    // Makes sure the first read really took tolerances, without which the zeros below would prove
    // nothing.
    EXPECT_EQ(record()->lower_tol_value[0], -0.1);
    clear();
    const tag_t second = pmi_dimension(1);
    // A value of its own tells the outcomes apart: 0.1 would be left from the first dimension, 0.5
    // would mean the query had worked, 0 is the default.
    set_prefs(second, {{13, 3}, {6, 4}}, {{1, 0.5}});
    // The trailing + keeps the query failing from the first call on, so asking again within the
    // same read cannot succeed.
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_object_preferences=ifail:947004@1+"), 0);
    std::string log;
    ASSERT_EQ(read(second, &log), 0);
    EXPECT_EQ(record()->upper_tol_value[0], 0);
    EXPECT_EQ(record()->lower_tol_value[0], 0);
    EXPECT_EQ(record()->appearance->first_value->tolerance_type, 0);
    EXPECT_TRUE(has(log, "ERROR : Failure to ask object_preferences - ")) << log;
}

TEST_F(Dimension_Reader, TheDimensionAngleIsTheFirstDimensionLinesDirection)
{
    // From (10, 0) to (0, 0) the line points to 180 degrees, from (0, 0) to (10, 10) to 45: the
    // order of the ends counts. Without a line the angle is 0, also when there is an arc.
    const struct {
        const char* name;
        Pieces pieces;
        double dim_angle;
    } cases[] = {
        {"right to left", {{10, 0, 0, 0}, {}, {}, {}}, 180},
        {"left to right, up", {{0, 0, 10, 10}, {}, {}, {}}, 45},
        {"an arc first", {{}, {0, 0, 5, 0, 1}, {}, {}}, 0},
        {"no graphics", {{}, {}, {}, {"A"}}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(assorted(c.pieces)), 0);
        EXPECT_NEAR(record()->dim_angle, c.dim_angle, 1e-12);
        EXPECT_EQ(record()->proj_angle, 0);
        clear();
    }
}

TEST_F(Dimension_Reader, AssortedPartsWithOneTextAndNoArrowsAreRendered)
{
    // Sub-kind 99 needs a line, exactly one text and no arrow; a single blank then gives kind 24,
    // other text 16. Where one of these conditions fails the dimension keeps 16 / -1, the pair of
    // NX's type 15.
    const struct {
        const char* name;
        Pieces pieces;
        int dim_type, sub_type;
    } cases[] = {
        {"one blank", {{0, 0, 10, 0}, {}, {}, {" "}}, 24, 99},
        {"another text", {{0, 0, 10, 0}, {}, {}, {"AB"}}, 16, 99},
        {"an arrow", {{0, 0, 10, 0}, {}, {0, 0, 0}, {" "}}, 16, -1},
        {"two texts", {{0, 0, 10, 0}, {}, {}, {" ", " "}}, 16, -1},
        {"no graphics", {{}, {}, {}, {" "}}, 16, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(read(assorted(c.pieces)), 0);
        EXPECT_EQ(record()->dim_type, c.dim_type);
        EXPECT_EQ(record()->sub_type, c.sub_type);
        clear();
    }
}

// The add-in's keyword turns on the diagnostics the reader writes.
TEST_F(Dimension_Reader, TheRddimDiagsKeywordTurnsTheListingOn)
{
    const tag_t dim = assorted({{0, 0, 10, 0}, {}, {}, {"AB"}});
    std::string log;
    // A first read with the listing off, so that the lines found later can be put down to the
    // keyword.
    ASSERT_EQ(read(dim, &log), 0);
    EXPECT_FALSE(has(log, "Sub_type")) << log;
    clear();

    std::vector<std::string> words = {"hosttogco", "p.prt", "o.gco", "rddim_diags"};
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    Mask_Path_Buffer mask = "";
    // What the option parser prints is captured and dropped, to keep it out of the test's own
    // output.
    testing::internal::CaptureStdout();
    parse_nx_to_gco_options(static_cast<int>(argv.size()), argv.data(), mask);
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(addin_options.run.rddim_diags, RDDIM_DIAGS_ON);
    progress_log.debug_on = 1; // the listings' channel, which the parse set off

    ASSERT_EQ(read(dim, &log), 0);
    // Sub_type is NX's type number 15 here, not the 99 stored in the record.
    EXPECT_TRUE(
        has(log, "Dimension " + std::to_string(dim) + " Sub_type 15 Origin X = 20, Y = 30 Z = 0\n"))
        << log;
    EXPECT_TRUE(has(log, "1 Texts 1 Lines 0 Arcs 0 Arrows \n")) << log;
    EXPECT_TRUE(has(log, "....line 0 2 Chars ...AB num_ints 0\n")) << log;
    EXPECT_TRUE(has(log, "Dimension " + std::to_string(dim) + " Part 0 Type 1 ")) << log;
}

TEST_F(Dimension_Reader, OrdinateOriginsAndHorizontalOrdinatesAskWhatTheyHangOn)
{
    // Set directly, as the keyword that leads to it has its own test; the lines checked below are
    // diagnostics.
    addin_options.run.rddim_diags = 1;
    // The ordinate origin hangs on the first end of this line, so the line's tag must come back as
    // its one associated object.
    const tag_t l = line(2, 3, 0, 10, 3, 0);
    UF_DRF_object_s at;
    at.object_tag = l;
    at.object_assoc_type = NX_DRF_ASSOC_END_POINT;
    at.object_assoc_modifier = NX_DRF_END_FIRST;
    tag_t origin = NULL_TAG;
    ASSERT_EQ(
        UF_DRF_create_ordorigin(&at, 2, NX_ORD_INHERIT_VIEW, NX_ORD_DISPLAY_ORIGIN, "ORG", &origin),
        0);
    std::string log;
    ASSERT_EQ(read(origin, &log), 0);
    // Kind 8 with sub-kind 2 is what the type table gives for NX's type 18.
    EXPECT_EQ(record()->dim_type, 8);
    EXPECT_EQ(record()->sub_type, 2);
    EXPECT_TRUE(has(log, "<INFO> - Ordinate origin " + std::to_string(origin) + "\n")) << log;
    EXPECT_TRUE(has(log, "     quad type = 2, display type = 1\n")) << log;
    EXPECT_TRUE(has(log, "     origin name = ORG, arrow line type = 0\n")) << log;
    EXPECT_TRUE(has(log, "     No assoc obj = 1\n")) << log;
    EXPECT_TRUE(has(log, "  obj 0 - assoc tag = " + std::to_string(l) + ", view tag = ")) << log;
    clear();

    // Made by type number alone and tied to no geometry, so NX has no associative origin to report
    // for it.
    const tag_t horizontal = pmi_dimension(13);
    ASSERT_EQ(read(horizontal, &log), 0);
    EXPECT_TRUE(has(log, "<INFO> - has no associative_origin\n")) << log;
    clear();
    // The queries behind the diagnostics may fail without failing the read: the error is logged
    // and the answer is still 0, here and for the ordinate origin below.
    ASSERT_EQ(nx_inject_faults("UF_DRF_has_associative_origin=ifail:947004@1"), 0);
    ASSERT_EQ(read(horizontal, &log), 0);
    EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_has_associative_origin - ")) << log;
    clear();
    ASSERT_EQ(nx_inject_faults("UF_DRF_ask_ordorigin_info=ifail:947004@1"), 0);
    ASSERT_EQ(read(origin, &log), 0);
    EXPECT_TRUE(has(log, "ERROR : calling UF_DRF_ask_ordorigin_info - ")) << log;
}

TEST_F(Dimension_Reader, TheTableHoldsTheReaderAndNoSlotsNoRead)
{
    // Ties the reader called through the table in read() to the function called directly below.
    EXPECT_EQ(default_pmi_readers().dimension2, RD_dimension2_UG);
    int counter = 0;
    // Without slots or without a counter there is no place for a record, and the answer is -1.
    EXPECT_EQ(RD_dimension2_UG(pmi_dimension(1), nullptr, &counter), -1);
    EXPECT_EQ(RD_dimension2_UG(pmi_dimension(1), slots_, nullptr), -1);
}

} // namespace
