// PMI validation and attribute transfer: the read-back slot the reader is given, the length
// tolerance, the read and measurement failures, and the PMI polyline attributes as NX
// attributes by value type, with their traces, refusals and memory failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/write/dimensions/pmi_validation.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_attribute_list.h"
#include "tests/support/store/drafting_fixtures.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

// The reports checked below are framed by this line, newline included, so expected texts are built
// from it and its occurrences can be counted.
const std::string RULE = "####################################################################\n";

// What the fake reader saw and what it stores: a dimension2 of one line of `length` along x in
// a plane at height 5, or without graphics, or nothing (a failed read).
struct Fake_Reader {
    // The store chosen decides how far a validation gets: with line it can be measured, with
    // no_graphics the read succeeds but the measurement fails, with fail the read itself returns
    // -1.
    enum class Store { line, no_graphics, fail } store = Store::line;
    double length = 0.0;
    int calls = 0;
    int kind = -1, index = -1;
    // A shallow copy of the slot: its pointers still belong to the block under validation. The
    // header is therefore copied by value into its own member, which stays readable after the call
    // has returned.
    GCO_Data seen{};
    GCO_Header header{};
};
// The reader is a plain function pointer without a context argument, so what it is told and what
// it saw have to live in a global. SetUp resets it, which keeps one test's calls out of the next.
Fake_Reader fake;

// Stands in for the registered reader and follows its protocol: the slot to fill is slots[*index],
// the result is 0 or -1. The call is recorded before the failure exit, so a failing read is
// counted too.
int fake_reader(tag_t tag, int kind, GCO_Data* slots, int* index)
{
    ++fake.calls;
    fake.kind = kind;
    fake.index = *index;
    // Taken before the entity is stored below; a test can thus check that the slot arrived with a
    // null entity.
    fake.seen = slots[*index];
    if (slots[*index].header != nullptr) fake.header = *slots[*index].header;
    (void)tag;
    if (fake.store == Fake_Reader::Store::fail) return -1;
    // The text block at (0, 0, 5) gives the plane its height, and the line runs from (0, 0) to
    // (length, 0) in it. A length of 10 therefore has its middle at (5, 0, 5).
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    quillon_test::add_block(d, 0.0, 0.0, 5.0);
    if (fake.store == Fake_Reader::Store::line)
        quillon_test::add_graphics(d, quillon_test::line_of(0.0, 0.0, fake.length, 0.0));
    // The dimension is handed over through the slot; the fake keeps no pointer to it and does not
    // free it.
    slots[*index].entity = d;
    return 0;
}

// Gives a test an NX object, tag_, and a neutral dimension at id_. Both the reader and the
// allocation limit are process-wide state, so they are put back after a test.
class Pmi_Validation_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        // Must come before a test installs its own reader: TearDown restores this value, and the
        // registration test inspects it.
        saved_reader_ = created_pmi_reader;
        fake = Fake_Reader{};
        const double p[3] = {0, 0, 0};
        // A point will do: the fake reader ignores the tag, and a point can carry attributes.
        // Tests that need real graphics put another object's tag in tag_.
        ASSERT_EQ(UF_CURVE_create_point(p, &tag_), 0);
        id_ = add(GCO_DIMENSION2, create_dimension2(GCO_DIM2_EMPTY));
    }
    // A failed ASSERT leaves the test body at once and skips the lines that lift the allocation
    // limit. TearDown still runs, so the limit (-1 lifts it) and the reader are reset here, ahead
    // of the base class's own clean-up.
    void TearDown() override
    {
        created_pmi_reader = saved_reader_;
        gco_fail_allocations_after(-1);
        Writer_Test::TearDown();
    }
    // Runs the validation against the source centre (1, 2, 3) and returns the messages. An
    // expected result other than 0 asks for any non-zero result, not for that particular value.
    std::string validate(double length, int expected_result = 0)
    {
        const double centre[3] = {1.0, 2.0, 3.0};
        return messages([&] {
            const int r = validate_created_pmi_ug(tag_, length, centre);
            if (expected_result == 0)
                EXPECT_EQ(r, 0);
            else
                EXPECT_NE(r, 0);
        });
    }
    // Copies the attributes of id_ to the NX object tag_. The expected number counts successful
    // assignments, one per value and not per row or title; -1 stands for a failure.
    std::string copy(int expected)
    {
        return messages([&] { EXPECT_EQ(copy_pmi_attributes_ug(slots(), id_, tag_), expected); });
    }

    Created_Pmi_Reader saved_reader_ = nullptr;
    tag_t tag_ = NULL_TAG;
    int id_ = -1;
};

// Looks at the reader saved in SetUp, so it sees the one in force before this fixture's tests
// touch it. It relies on TearDown having restored the reader after earlier tests.
TEST_F(Pmi_Validation_Test, TheNxReaderIsRegistered)
{
    EXPECT_EQ(saved_reader_, &RD_drafting_aid2_UG);
}

TEST_F(Pmi_Validation_Test, TheReaderGetsAOneSlotDimensionBlockOfTheTag)
{
    created_pmi_reader = fake_reader;
    fake.length = 10.0;
    validate(10.0);
    ASSERT_EQ(fake.calls, 1);
    // The tag is that of a point here, yet the kind handed over is the assorted-parts subtype.
    EXPECT_EQ(fake.kind, UF_draft_assorted_parts_subtype);
    EXPECT_EQ(fake.index, 0);
    // The NX tag travels in the slot as a signed int, hence the cast; the slot's own NX tag stays
    // -1.
    EXPECT_EQ(fake.seen.he_id, static_cast<int>(tag_));
    EXPECT_EQ(fake.seen.tg_id, -1);
    EXPECT_EQ(fake.seen.relations, nullptr);
    EXPECT_EQ(fake.seen.attributes, nullptr);
    EXPECT_EQ(fake.seen.entity, nullptr);
    // These checks use the header copied during the call, not the pointer in fake.seen, whose
    // target may be gone by now.
    EXPECT_EQ(fake.header.entity_type, GCO_DIMENSION2);
    EXPECT_EQ(fake.header.layer_number, 0);
    EXPECT_EQ(fake.header.realm, 'm');
    EXPECT_EQ(fake.header.status, 'y');
    EXPECT_EQ(fake.header.visible, 'y');
    EXPECT_EQ(fake.header.usage, 'n');
}

// Source length 100: a difference above 100 / 1000 is an error line; either way the centres
// are logged (the line's middle in the plane at height 5), between two rules.
struct Length_Case {
    // With a limit of 100 / 1000 = 0.1, lengths of 100.05 and 99.95 are 0.05 off and pass, while
    // 100.2 and 99.8 are 0.2 off and do not. Cases on both sides of 100 show that the sign of the
    // difference does not matter; the exact limit is not tested.
    double created;
    bool mismatch;
};
class Pmi_Length_Test : public Pmi_Validation_Test,
                        public ::testing::WithParamInterface<Length_Case> {};

// A mismatch is a matter for the log alone: validate is called with its default expectation, so
// the result must be 0 in the mismatching cases as well.
TEST_P(Pmi_Length_Test, ComparedWithinATenthOfAPerCent)
{
    created_pmi_reader = fake_reader;
    fake.length = GetParam().created;
    const std::string log = validate(100.0);
    char created[64], middle[64];
    std::snprintf(created, sizeof created, "%f", GetParam().created);
    // The fake's line starts at 0, so its middle lies at half its length: 100.2 gives 50.100000.
    std::snprintf(middle, sizeof middle, "%f", GetParam().created / 2);
    const std::string head = "\n" + RULE + "\nPMI Validation Properties\n";
    const std::string centres = "INFO : PMI graphics CofG\nINFO : Original (1.000000 2.000000 "
                                "3.000000)\nINFO :      New (" +
                                std::string(middle) + " 0.000000 5.000000)\n";
    std::string compared;
    if (GetParam().mismatch)
        compared = "ERROR: Original PMI graphics length differs from newly created\n     : PMI "
                   "graphics length, Original (100.000000), New (" +
                   std::string(created) + ")\n";
    else
        compared = "INFO : PMI total graphics length\nINFO : Original (100.000000)\nINFO :      "
                   "New (" +
                   std::string(created) + ")\n";
    // The pieces are joined and looked up as one string, which fixes their order too: opening
    // rule, title, length, centres, closing rule. A line slipped in between would fail the test.
    EXPECT_TRUE(has(log, head + compared + centres + "\n" + RULE + "\n")) << log;
}

INSTANTIATE_TEST_SUITE_P(Lengths, Pmi_Length_Test,
                         ::testing::Values(Length_Case{100.05, false}, Length_Case{99.95, false},
                                           Length_Case{100.0, false}, Length_Case{100.2, true},
                                           Length_Case{99.8, true}));

// Without a reader, or with one that fails: the two lines, nothing measured, non-zero.
struct Failing_Reader_Case {
    // Also becomes the suffix of the generated test's name, so it may hold letters and digits but
    // no spaces.
    const char* name;
    Created_Pmi_Reader reader;
};
class Pmi_Read_Failure_Test : public Pmi_Validation_Test,
                              public ::testing::WithParamInterface<Failing_Reader_Case> {};

TEST_P(Pmi_Read_Failure_Test, TwoLinesAndNoComparison)
{
    created_pmi_reader = GetParam().reader;
    // Matters to the case that uses the fake; with a null reader nothing looks at it.
    fake.store = Fake_Reader::Store::fail;
    const std::string log = validate(100.0, -1);
    const std::string lines = "ERROR: reading created PMI ent (" +
                              std::to_string(static_cast<int>(tag_)) +
                              ")\n     : Unable to compare PMI graphics\n";
    EXPECT_TRUE(has(log, lines)) << log;
    // The title is missing altogether: a failed read ends the validation before the report is
    // begun, unlike a failed measurement, which comes after the title.
    EXPECT_FALSE(has(log, "PMI Validation Properties")) << log;
    // The caller learns of the failure from the result and the log; neither status is raised.
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_EQ(run_status.write_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Readers, Pmi_Read_Failure_Test,
                         ::testing::Values(Failing_Reader_Case{"None", nullptr},
                                           Failing_Reader_Case{"Failing", fake_reader}),
                         [](const auto& info) { return std::string(info.param.name); });

// The NX reader reads the created annotation back: a drafting aid of loose pieces with one line
// 100 long along x is measured at 100 (its middle (50, 0, 0)); an object without graphics is read
// but cannot be measured.
TEST_F(Pmi_Validation_Test, TheNxReaderReadsTheCreatedAnnotationBack)
{
    // The other tests swap the reader; this one depends on the real one being in place, so it
    // stops at once if it is not.
    ASSERT_EQ(created_pmi_reader, &RD_drafting_aid2_UG);
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows;
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    // All four structures are passed to the create call, so the three that stay unused have to be
    // initialised as well as the lines.
    UF_DRF_init_assortpart_arc(&arcs);
    UF_DRF_init_assortpart_arrow(&arrows);
    UF_DRF_init_assortpart_line(&lines);
    UF_DRF_init_assortpart_text(&texts);
    // One line entry of one segment: the four values are two x, y pairs, (0, 0) and (100, 0).
    int segments[1] = {1};
    double data[4] = {0, 0, 100, 0};
    lines.count = 1, lines.segments = segments, lines.data = data;
    // The new aid's tag replaces the fixture's point in tag_, which is what validate reads.
    ASSERT_EQ(UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &tag_), 0);
    const std::string log = validate(100.0);
    EXPECT_FALSE(has(log, "ERROR: reading created PMI ent")) << log;
    EXPECT_TRUE(has(log, "INFO : PMI total graphics length\nINFO : Original (100.000000)\nINFO :  "
                         "    New (100.000000)\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO :      New (50.000000 0.000000 0.000000)\n")) << log;
    EXPECT_EQ(run_status.read_status, 0);

    const double p[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(p, &tag_), 0);
    const std::string point = validate(100.0, -1);
    // The absence of the read error separates the two failures: the point gets through the reader,
    // and the non-zero result comes from measuring it.
    EXPECT_FALSE(has(point, "ERROR: reading created PMI ent")) << point;
    EXPECT_TRUE(has(point, "Error - getting PMI graphics data\n")) << point;
}

// The reader raises the global read status as a side effect. Starting from 0 and then from 3 tells
// restoring the old value apart from merely clearing it: a reset to 0 would pass the first check
// and fail the second.
TEST_F(Pmi_Validation_Test, TheReadStatusIsKeptAcrossTheReadBack)
{
    // The lambda captures nothing, as it must to convert to the reader's function pointer type.
    created_pmi_reader = [](tag_t t, int kind, GCO_Data* slots, int* index) {
        run_status.read_status = 1;
        return fake_reader(t, kind, slots, index);
    };
    fake.length = 10.0;
    validate(10.0);
    EXPECT_EQ(run_status.read_status, 0);
    run_status.read_status = 3;
    validate(10.0);
    EXPECT_EQ(run_status.read_status, 3);
}

TEST_F(Pmi_Validation_Test, NoMemoryForTheScratchSlotIsAFailedRead)
{
    created_pmi_reader = fake_reader;
    // With 0 allocations granted the next one fails, so the slot for the reader cannot be made;
    // the zero call count below shows that the reader is not reached.
    gco_fail_allocations_after(0);
    const std::string log = validate(100.0, -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(fake.calls, 0);
    EXPECT_TRUE(has(log, "     : Unable to compare PMI graphics\n")) << log;
}

TEST_F(Pmi_Validation_Test, WithoutASourceCentreTheOriginIsLogged)
{
    created_pmi_reader = fake_reader;
    fake.length = 10.0;
    std::string log;
    // Calls the function directly because validate passes a centre in each call. A null centre is
    // allowed: the result is 0 and zeros are logged in its place.
    log = messages([&] { EXPECT_EQ(validate_created_pmi_ug(tag_, 10.0, nullptr), 0); });
    EXPECT_TRUE(has(log, "INFO : Original (0.000000 0.000000 0.000000)\n")) << log;
}

TEST_F(Pmi_Validation_Test, AnAnnotationWithoutGraphicsIsNotMeasured)
{
    created_pmi_reader = fake_reader;
    fake.store = Fake_Reader::Store::no_graphics;
    const std::string log = validate(100.0, -1);
    EXPECT_TRUE(has(log, "PMI Validation Properties\nError - getting PMI graphics data\n")) << log;
    EXPECT_FALSE(has(log, "CofG")) << log;
    EXPECT_FALSE(has(log, "PMI total graphics length")) << log;
    // Two rules mean that the frame is closed even though the measurement failed between them.
    EXPECT_EQ(occurrences(log, RULE), 2) << log;
}

// ---- attributes

class Pmi_Attributes_Test : public Pmi_Validation_Test {
protected:
    // Reads back what NX now holds on tag_, so the tests check the stored attributes and not just
    // the count returned by the copy.
    std::vector<nx_test::Listed_Attribute> attributes() const
    {
        return nx_test::list_attributes(tag_);
    }
    void add_list(GCO_Attributes* list)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(add_attribute_record(slots(), id_, list), 0);
        // The list remains the caller's after it has been added, and is freed here. If the ASSERT
        // above it fails, only this helper is left; the calling test runs on.
        free_attributes(&list);
    }
    // Stores one row of three values under a single name; the split into three titles happens in
    // the copy.
    void add_cog(double x, double y, double z)
    {
        const double xyz[3] = {x, y, z};
        ASSERT_EQ(add_named_double_array_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_COG_CODE,
                                                   GCO_ATTR_PMI_POLYLINE_COG_NAME, 3, xyz),
                  0);
    }
};

TEST_F(Pmi_Attributes_Test, TheCentreBecomesThreeRealsBySuffix)
{
    add_cog(1.0, 2.0, 3.0);
    // One row, but three values and so three assignments.
    copy(3);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 3u);
    const char* titles[] = {"PMI_POLYLINE_COG_X", "PMI_POLYLINE_COG_Y", "PMI_POLYLINE_COG_Z"};
    const char* values[] = {"1.000000", "2.000000", "3.000000"};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a[k].title, titles[k]);
        EXPECT_EQ(a[k].type, UF_ATTR_real);
        EXPECT_EQ(a[k].value, values[k]);
    }
}

TEST_F(Pmi_Attributes_Test, ACentreOfFourValuesPutsTheLastTwoUnderZ)
{
    const double xyzw[4] = {1.0, 2.0, 3.0, 4.0};
    ASSERT_EQ(add_named_double_array_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_COG_CODE,
                                               GCO_ATTR_PMI_POLYLINE_COG_NAME, 4, xyzw),
              0);
    // Four assignments land on three titles: the fourth value has no suffix of its own and goes to
    // Z again, where 4 replaces 3.
    copy(4);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[2].title, "PMI_POLYLINE_COG_Z");
    EXPECT_EQ(a[2].value, "4.000000");
}

TEST_F(Pmi_Attributes_Test, TheTextAloneGivesOneString)
{
    ASSERT_EQ(add_named_text_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                       GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "R12"),
              0);
    copy(1);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].title, "PMI_POLYLINE_UNICODE");
    EXPECT_EQ(a[0].type, UF_ATTR_string);
    EXPECT_EQ(a[0].value, "R12");
}

TEST_F(Pmi_Attributes_Test, OnlyThePmiPolylineCodesAreCopiedInTheirOrder)
{
    ASSERT_EQ(add_named_text_attribute(slots(), id_, GCO_ATTR_TAG_CODE, GCO_ATTR_TAG_NAME, "T1"),
              0);
    ASSERT_EQ(add_named_double_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                         GCO_ATTR_PMI_POLYLINE_LEN_NAME, 100.5),
              0);
    // The code directly after the last polyline code: with the tag attribute above it shows that
    // other codes are left out. The 4 expected below is one length plus three centre values.
    ASSERT_EQ(add_named_double_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE + 1,
                                         "NEXT_CODE", 7.0),
              0);
    add_cog(1.0, 2.0, 3.0);
    copy(4);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].title, "PMI_POLYLINE_LEN");
    EXPECT_EQ(a[0].value, "100.500000");
    EXPECT_EQ(a[1].title, "PMI_POLYLINE_COG_X");
}

TEST_F(Pmi_Attributes_Test, IntegersNullsAndOtherTypes)
{
    // After the code come 'u' with the row's name, then the format letter, the number of values
    // and the values. The NX title is taken from that name and not from the code, so a length code
    // can yield COUNTS.
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_LEN_CODE, 'u',
                               "COUNTS", 'i', 2, 4, 5));
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_COG_CODE, 'u',
                               "MARK", 'n', 0));
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE, 'u',
                               "LETTER", 'c', 1, 'x'));
    // Both integers go to the one title (the later replaces the earlier), the null to its own;
    // the character row is not read.
    copy(3);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].title, "COUNTS");
    EXPECT_EQ(a[0].type, UF_ATTR_integer);
    EXPECT_EQ(a[0].value, "5");
    EXPECT_EQ(a[1].title, "MARK");
    EXPECT_EQ(a[1].type, UF_ATTR_null);
}

// The same rows are copied twice, first without the variable and then with it, so the setting has
// to be looked up after the first copy. The second copy assigns to titles that exist already and
// still counts 4.
TEST_F(Pmi_Attributes_Test, TracesOnlyWithKwlDebug)
{
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_LEN_CODE, 'u',
                               "COUNTS", 'i', 1, 4));
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_COG_CODE, 'u',
                               "MARK", 'n', 0));
    add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE, 'u',
                               "LETTER", 'c', 1, 'x'));
    ASSERT_EQ(add_named_double_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                         GCO_ATTR_PMI_POLYLINE_LEN_NAME, 2.5),
              0);
    ASSERT_EQ(add_named_text_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                       GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "R12"),
              0);
    // Five rows give four assignments: the character row is passed over without being an error.
    EXPECT_FALSE(has(copy(4), "<ATTR>"));
    set_env("KWL_DEBUG", "1");
    const std::string log = copy(4);
    // The type is the attribute code and the format is the character code of the value letter: 105
    // is 'i', 110 'n', 99 'c', 100 'd' and 116 't'. Rows appear in the order they were added, and
    // the skipped one keeps its place in the numbering.
    const std::string expected = "<ATTR> - valid attr name = 'COUNTS'\n"
                                 "<ATTR> - attr 0 (of 5), type 201002021, format 105, size 1\n"
                                 "<ATTR> - <Integer> - 1 values returned\n"
                                 "<ATTR> 'COUNTS' - val 0 = 4\n"
                                 "<ATTR> - integer attr '4' successfully assigned\n"
                                 "<ATTR> - valid attr name = 'MARK'\n"
                                 "<ATTR> - attr 1 (of 5), type 201002022, format 110, size 0\n"
                                 "<ATTR> - <NULL>\n"
                                 "<ATTR> name 'MARK'\n"
                                 "<ATTR> - null attr successfully assigned\n"
                                 "<ATTR> - valid attr name = 'LETTER'\n"
                                 "<ATTR> - attr 2 (of 5), type 201002023, format 99, size 1\n"
                                 "<ATTR> 'LETTER' - format 99 currently not read\n"
                                 "<ATTR> - valid attr name = 'PMI_POLYLINE_LEN'\n"
                                 "<ATTR> - attr 3 (of 5), type 201002021, format 100, size 1\n"
                                 "<ATTR> - <Double> - 1 values returned\n"
                                 "<ATTR> 'PMI_POLYLINE_LEN' - val 0 = 2.500000\n"
                                 "<ATTR> - double attr '2.500000' successfully assigned\n"
                                 "<ATTR> - valid attr name = 'PMI_POLYLINE_UNICODE'\n"
                                 "<ATTR> - attr 4 (of 5), type 201002023, format 116, size 1\n"
                                 "<ATTR> - <Text> - 1 values returned\n"
                                 "<ATTR> 'PMI_POLYLINE_UNICODE' - val 0 = R12\n"
                                 "<ATTR> - string attr 'R12' successfully assigned\n";
    EXPECT_TRUE(has(log, expected)) << log;
}

// A refused assignment is reported with its kind's context and not counted; the next one of
// the same row is still made.
struct Refusal_Case {
    // Selects the row the test builds and names the generated test.
    const char* name;
    const char* context;
    int expected;
};
class Pmi_Refusal_Test : public Pmi_Attributes_Test,
                         public ::testing::WithParamInterface<Refusal_Case> {};

TEST_P(Pmi_Refusal_Test, ReportedAndNotCounted)
{
    const std::string kind = GetParam().name;
    if (kind == "double") add_cog(1.0, 2.0, 3.0);
    if (kind == "integer")
        add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_LEN_CODE, 'u',
                                   "COUNTS", 'i', 2, 4, 5));
    if (kind == "null")
        add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_COG_CODE, 'u',
                                   "MARK", 'n', 0));
    if (kind == "string") {
        ASSERT_EQ(add_named_text_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                           GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "R12"),
                  0);
    }
    // The @1 confines the fault to the first assignment, so later values of the same row go
    // through. Of the centre's three values X is refused while Y and Z are made, giving 2; of the
    // integers 4 is refused and 5 is made, giving 1.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_assign=ifail:947004@1"), 0);
    const std::string log = copy(GetParam().expected);
    EXPECT_TRUE(has(log, std::string("ERROR : ") + GetParam().context + " - ")) << log;
    if (kind == "double") {
        const auto a = attributes();
        // A refusal leaves no trace of its title: the list starts with Y.
        ASSERT_EQ(a.size(), 2u);
        EXPECT_EQ(a[0].title, "PMI_POLYLINE_COG_Y");
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Pmi_Refusal_Test,
                         ::testing::Values(Refusal_Case{"double", "UF_ATTR_assign for double ", 2},
                                           Refusal_Case{"integer", "UF_ATTR_assign for integer ",
                                                        1},
                                           Refusal_Case{"null", "UF_ATTR_assign for null ", 0},
                                           Refusal_Case{"string", "UF_ATTR_assign for string ", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Memory that runs out for a row's values (the buffer, the text list, a text's copy): -1, and
// what was assigned before stays.
struct Memory_Case {
    const char* name;
    // A number's row fails at its buffer, with nothing granted. A text row takes the list first
    // and then the copy of the text, so TextCopy grants one more allocation to get past the list.
    long allowed; // allocations granted after the double row's buffer
};
class Pmi_Memory_Test : public Pmi_Attributes_Test,
                        public ::testing::WithParamInterface<Memory_Case> {};

TEST_P(Pmi_Memory_Test, MinusOneKeepingWhatWasAssigned)
{
    const std::string kind = GetParam().name;
    // This row comes first and succeeds in all cases; it is the assignment that has to survive the
    // later failure.
    ASSERT_EQ(add_named_double_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                         GCO_ATTR_PMI_POLYLINE_LEN_NAME, 2.5),
              0);
    if (kind == "Double") add_cog(1.0, 2.0, 3.0);
    if (kind == "Integer")
        add_list(create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_PMI_POLYLINE_COG_CODE, 'u',
                                   "COUNTS", 'i', 1, 4));
    if (kind == "TextList" || kind == "TextCopy") {
        ASSERT_EQ(add_named_text_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                           GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, "R12"),
                  0);
    }
    // Set after the rows have been added, so that building them does not use up the allowance. The
    // 1 pays for the length row's buffer: TextCopy grants 2 in all, the buffer and the text list,
    // and the third allocation fails.
    gco_fail_allocations_after(1 + GetParam().allowed);
    // The result is -1 and not 1, although one attribute was assigned: after a failure the number
    // of assignments is not reported.
    copy(-1);
    gco_fail_allocations_after(-1);
    const auto a = attributes();
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0].title, "PMI_POLYLINE_LEN");
}

INSTANTIATE_TEST_SUITE_P(Rows, Pmi_Memory_Test,
                         ::testing::Values(Memory_Case{"Double", 0}, Memory_Case{"Integer", 0},
                                           Memory_Case{"TextList", 0}, Memory_Case{"TextCopy", 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Pmi_Attributes_Test, NoMemoryForTheFirstRowAssignsNothing)
{
    ASSERT_EQ(add_named_double_attribute(slots(), id_, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                         GCO_ATTR_PMI_POLYLINE_LEN_NAME, 2.5),
              0);
    // The length row's own buffer is refused here, so the failure comes before the first
    // assignment and the object stays bare.
    gco_fail_allocations_after(0);
    copy(-1);
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(attributes().empty());
}

TEST_F(Pmi_Attributes_Test, NoAttributesNothingAssigned)
{
    copy(0);
    // A null slot array counts as having nothing to copy: the result is 0 and not the -1 of a
    // failure.
    EXPECT_EQ(copy_pmi_attributes_ug(nullptr, 0, tag_), 0);
    EXPECT_TRUE(attributes().empty());
}

} // namespace
