// Whether a solid body or facet model is read now: noditto, blanked bodies and prototypes, the
// reference-set test, the occurrence rule, bodies already in the block; and one body's mass
// properties in the absolute system, the work coordinate system put back on every way out.
#include "nx/read/bodies/solid_checks.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "gco/store/gco_header.h"
#include "platform/nx/nx_session.h"
#include "tests/nx/read/bodies/solid_test_support.h"

namespace {

using solid_test::has;
using solid_test::occurrences;

// Calls check_solid_processed_ug against hand-filled reader tables, then ask_body_mass_props_ug
// against a real cube and real coordinate systems. The check answers 0 for a body to read, 1 for
// one to skip and 2 for one already in the block; its answer depends on shared reader state, so
// the tests set up the tables, options and debug flag before they ask. The mass tests count calls
// in the NX journal to see whether the work coordinate system was changed and put back.
const char* NOT_REQUIRED = "<INFO> - NOT Required (e.g. blanked etc) => Solid '%d' ignored\n";

// Builds an expected message with one or two numbers. A format with fewer placeholders is fine,
// since printf functions ignore surplus arguments; text beyond 199 characters would be cut.
std::string line(const char* format, int a, int b = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Three separate cubes stand in for prototype and occurrences. The relation between them exists
// only in the table rows, so no assembly has to be built.
class SolidChecks : public solid_test::Solid_Test {
protected:
    void SetUp() override
    {
        Solid_Test::SetUp();
        a_ = cube(0, 0, 0, 10, 10, 10);
        b_ = cube(20, 0, 0, 10, 10, 10);
        c_ = cube(40, 0, 0, 10, 10, 10);
    }
    // Hands over a copy of the block's count as the counter and checks that it comes back
    // unchanged. The messages go to out when one is given.
    int check(tag_t t, std::string* out = nullptr)
    {
        int counter = block_.num_ents, result = -1;
        const std::string text =
            messages([&] { result = check_solid_processed_ug(t, slots(), &counter); });
        if (out != nullptr) *out = text;
        EXPECT_EQ(counter, block_.num_ents); // only read
        return result;
    }
    // Replaces the whole table. A row holds a body, its prototype or NULL_TAG, and 1 if the body
    // is required or 0 if not.
    void table(std::vector<Solid_Req> rows) { nx_reader_state.solids = std::move(rows); }
    tag_t a_ = NULL_TAG, b_ = NULL_TAG, c_ = NULL_TAG;
};

TEST_F(SolidChecks, NodittoReadsEveryBodyAndFacetModelAndWritesNothing)
{
    // With ditto at 0 the tables have no say: a_ is marked as not required and b_ is missing, yet
    // both are read.
    ditto = 0;
    // Debugging is on so that silence means something; otherwise missing debug lines would prove
    // little.
    nx_reader_environment.debug = true;
    table({{a_, NULL_TAG, 0}});
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part_, &model), 0);
    for (const tag_t t : {a_, b_, model}) {
        std::string out;
        EXPECT_EQ(check(t, &out), 0) << t;
        EXPECT_EQ(out, "") << t;
    }
}

// The required test: a blanked body, and a prototype whose occurrences decide.
TEST_F(SolidChecks, ABodyNotRequiredIsSkippedUnlessOneOccurrenceOfItIs)
{
    // In the last two cases a_ has no row of its own and is found only as the prototype of b_ and
    // c_. One required occurrence among them is enough to have it read.
    struct Case {
        const char* name;
        std::vector<Solid_Req> rows;
        int expected;
        bool info_line;
    } cases[] = {
        {"blanked body", {{a_, NULL_TAG, 0}}, 1, true},
        {"required body", {{a_, NULL_TAG, 1}}, 0, false},
        {"prototype, one required occurrence", {{b_, a_, 0}, {c_, a_, 1}}, 0, false},
        {"prototype, no required occurrence", {{b_, a_, 0}, {c_, a_, 0}}, 1, true},
    };
    for (const Case& c : cases) {
        table(c.rows);
        std::string out;
        EXPECT_EQ(check(a_, &out), c.expected) << c.name;
        EXPECT_EQ(has(out, line(NOT_REQUIRED, a_)), c.info_line) << c.name << out;
    }
}

TEST_F(SolidChecks, SomeRequiredInstancesAreWarnedOnlyWhileDebugging)
{
    // One occurrence is blanked and one is required, so the prototype is read in both passes; only
    // the messages differ.
    table({{b_, a_, 0}, {c_, a_, 1}});
    std::string out;
    EXPECT_EQ(check(a_, &out), 0);
    EXPECT_FALSE(has(out, "Some instances")) << out;
    nx_reader_environment.debug = true;
    EXPECT_EQ(check(a_, &out), 0);
    EXPECT_TRUE(has(out, line("Warning - Some instances of solid %d are reqd\n", a_))) << out;
    EXPECT_TRUE(has(out, line("<FEAT> - Solid '%d' is NOT already processed\n", a_))) << out;
}

// With ref_set on, a body the table does not hold is outside the reference set, unless it is a
// facet model or the part has promoted prototypes.
TEST_F(SolidChecks, TheReferenceSetTestSparesFacetModelsAndPartsWithPromotions)
{
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_create_model(part_, &model), 0);
    // The table holds b_ alone, which puts a_ and the facet model outside the reference set.
    table({{b_, NULL_TAG, 1}});
    std::string out;
    EXPECT_EQ(check(a_, &out), 1);
    EXPECT_TRUE(has(out, line("<FEAT> - Reference Set processing => Solid '%d' ignored\n", a_)))
        << out;
    EXPECT_EQ(check(model, &out), 0);
    EXPECT_EQ(check(b_), 0);
    // The promoted prototype c_ has nothing to do with a_. Its mere presence in the list lifts the
    // test for the part.
    nx_reader_state.promos = {c_};
    EXPECT_EQ(check(a_), 0);
    addin_options.assembly.ref_set = 0;
    // The list is emptied again, so that the 0 below is owed to ref_set alone.
    nx_reader_state.promos.clear();
    EXPECT_EQ(check(a_), 0); // no test without reference sets
}

TEST_F(SolidChecks, AnOccurrenceIsReadThroughItsPrototypeUnlessPromoted)
{
    // The row makes b_ a required occurrence of a_, so it is not the required test that turns it
    // away below.
    table({{b_, a_, 1}});
    nx_reader_environment.debug = true;
    // ref_set off: its prototype is no promotion, so the occurrence is read through it.
    addin_options.assembly.ref_set = 0;
    std::string out;
    EXPECT_EQ(check(b_, &out), 1);
    EXPECT_TRUE(has(out, line("<FEAT> - Solid '%d' already processed as '%d'\n", b_, a_))) << out;
    // ref_set on: only an occurrence in the promoted-body list is read.
    addin_options.assembly.ref_set = 1;
    // A promoted prototype is not enough: b_ itself has to be among promote_bodies.
    nx_reader_state.promos = {a_};
    EXPECT_EQ(check(b_), 1);
    Promote_Body other;
    other.body_tag = c_;
    // A list that holds only another body changes nothing for b_.
    nx_reader_state.promote_bodies = {other};
    EXPECT_EQ(check(b_), 1);
    Promote_Body it;
    it.body_tag = b_;
    // Once b_ is listed, even behind another entry, it is read in its own right.
    nx_reader_state.promote_bodies.push_back(it);
    EXPECT_EQ(check(b_, &out), 0);
    EXPECT_TRUE(has(out, line("<FEAT> - Solid '%d' is NOT already processed\n", b_))) << out;
}

TEST_F(SolidChecks, ABrepOfTheBodyBelowTheCounterGivesTwo)
{
    table({{a_, NULL_TAG, 1}});
    nx_reader_environment.debug = true;
    // A ditto with the same he_id comes first, to show that the slot's type counts as well as the
    // tag.
    const int other = slot_of(GCO_DITTO, static_cast<int>(a_));
    EXPECT_EQ(check(a_), 0) << "a slot of another type with the he_id";
    const int brep = slot_of(GCO_BREP, static_cast<int>(a_));
    std::string out;
    EXPECT_EQ(check(a_, &out), 2);
    EXPECT_TRUE(
        has(out, line("<FEAT> - Solid '%d' already processed in gco at pos '%d'\n", a_, brep)))
        << out;
    // The counter is the end of the search and not part of it: with the counter equal to the
    // brep's index, the brep is not found.
    int below = brep; // the brep at the counter is not yet in the block
    EXPECT_EQ(check_solid_processed_ug(a_, slots(), &below), 0);
    // An open solid counts as the body already read, just as a brep does.
    slot(brep).header->entity_type = GCO_OPEN_SOLID;
    EXPECT_EQ(check(a_), 2);
    (void)other;
}

// A prototype the part structure list records: read again only where a unique-occurrence
// node needs it, or where an EXTRACT_BODY feature copies it.
TEST_F(SolidChecks, APrototypeInThePartStructureIsReadOnlyWhereANodeNeedsIt)
{
    slot_of(GCO_DESIGN, 0);
    const int ditto_slot = slot_of(GCO_DITTO, 3);
    const int32_t members[1] = {ditto_slot};
    const int with_ditto = slot_of(GCO_DETAIL, 1, create_detail(2700, 1, members));
    add_tag_attribute(slots(), with_ditto, "BRACKET");
    // The count of 0 is what makes this detail empty; the members array passed with it is the same
    // one.
    const int empty = slot_of(GCO_DETAIL, 2, create_detail(2700, 0, members));
    // The required occurrence b_ gets a_ past the required test, so the part structure entry
    // decides the rest.
    table({{b_, a_, 1}});
    Part_Struc entry;
    entry.body_tag = static_cast<int>(a_);
    entry.start_ngco = 0;
    entry.end_ngco = 3;
    // With unique_occ at 1 the detail decides: one holding a ditto has a_ read again, while an
    // empty or missing one does not. At 2 it is read even without a detail, and at 0 the recorded
    // entry is enough to skip it. An end of -1 means that the entry does not count as read, so a_
    // is read even with unique_occ at 0.
    struct Case {
        const char* name;
        int unique_occ;
        int detail;
        int recorded_end; // -1: the entry took no gco range
        int expected;
        const char* line;
    } cases[] = {
        {"unique occ, detail with a ditto", 1, with_ditto, 3, 0,
         "(detail %d, 'BRACKET') requires reading"},
        {"unique occ, detail without", 1, empty, 3, 1, nullptr},
        {"unique occ, no detail", 1, -1, 3, 1, nullptr},
        {"components being read", 2, -1, 3, 0, "at intermediate node requires reading"},
        {"unique occ off", 0, with_ditto, 3, 1, nullptr},
        {"no gco range recorded", 0, with_ditto, -1, 0, nullptr},
    };
    nx_reader_environment.debug = true;
    for (const Case& c : cases) {
        addin_options.assembly.unique_occ = c.unique_occ;
        entry.gco_detail_id = c.detail;
        entry.end_ngco = c.recorded_end;
        nx_reader_state.part_struc = {entry};
        std::string out;
        EXPECT_EQ(check(a_, &out), c.expected) << c.name;
        if (c.line != nullptr) {
            // Only the first case's text has a place for the detail's number; the other ignores
            // it.
            EXPECT_TRUE(has(out, line(c.line, with_ditto))) << c.name << out;
        }
        // Although a_ was asked for, the message names the occurrence b_ first and the prototype
        // a_ second.
        if (c.expected == 1) {
            EXPECT_TRUE(has(out, line("<FEAT> - Solid '%d' already processed as '%d'\n", b_, a_)))
                << c.name << out;
        }
    }
    // A prototype an EXTRACT_BODY feature copies is read with smart on.
    addin_options.assembly.unique_occ = 0;
    // The last case left the end at -1, which alone would give 0. With 3 the entry counts as read,
    // and only the EXTRACT_BODY feature can change the answer.
    entry.end_ngco = 3;
    nx_reader_state.part_struc = {entry};
    Extract_Body extract;
    extract.parent_body_id = static_cast<int>(a_);
    nx_reader_state.extract_bodies = {extract};
    // The feature is already listed here, but without smart it has no effect.
    EXPECT_EQ(check(a_), 1) << "smart off";
    catia4_driver_settings.smart = 1;
    std::string out;
    EXPECT_EQ(check(a_, &out), 0);
    EXPECT_TRUE(has(out, "<FEAT> - Solid is referenced EXTRACT_BODY\n")) << out;
}

TEST_F(SolidChecks, APromotedBodyReadIsNotedWhileDebugging)
{
    table({{a_, NULL_TAG, 1}});
    // The body has its own required row, so the promotion adds a message and does not change the
    // answer.
    nx_reader_state.promos = {a_};
    nx_reader_environment.debug = true;
    std::string out;
    EXPECT_EQ(check(a_, &out), 0);
    EXPECT_TRUE(has(out, line("INFO : Solid %d is a promotion\n", a_))) << out;
}

TEST_F(SolidChecks, AFailedTypeQueryIsReportedAndCountsAsNoFacetModel)
{
    // The reference set test must be on: a facet model would be spared by it, so the 1 below shows
    // that the failed query did not count as one.
    addin_options.assembly.ref_set = 1;
    std::string out;
    EXPECT_EQ(check(static_cast<tag_t>(999999), &out), 1); // outside the reference set
    EXPECT_TRUE(has(out, "UF_OBJ_ask_type_and_subtype ")) << out;
}

// --- One body's mass properties.

class BodyMass : public solid_test::Solid_Test {
protected:
    // abs_ is a real coordinate system at the origin with the identity matrix. It is created but
    // not made the work system.
    void SetUp() override
    {
        Solid_Test::SetUp();
        body_ = cube(0, 0, 0, 10, 10, 10);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
        tag_t matrix = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(identity, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(zero, matrix, &abs_), 0);
    }
    // A work coordinate system at the origin, turned about z by the angle.
    tag_t wcs_at(double x, double angle)
    {
        const double c = std::cos(angle), s = std::sin(angle);
        // The first two rows are the turned x and y axes, (c, s, 0) and (-s, c, 0).
        const double m[9] = {c, s, 0, -s, c, 0, 0, 0, 1}, o[3] = {x, 0, 0};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        EXPECT_EQ(UF_CSYS_create_csys(o, matrix, &csys), 0);
        EXPECT_EQ(UF_CSYS_set_wcs(csys), 0);
        return csys;
    }
    // Clears the journal first, so that calls made while setting up, such as the UF_CSYS_set_wcs
    // in wcs_at, are not counted as the request's own.
    int ask(double values[5])
    {
        nx_journal_clear();
        return ask_body_mass_props_ug(body_, abs_, identity_, zero_, values);
    }
    tag_t current_wcs()
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }
    const double identity_[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double zero_[3] = {0, 0, 0};
    tag_t body_ = NULL_TAG, abs_ = NULL_TAG;
};

TEST_F(BodyMass, TheTenMillimetreCubeGivesMillimetreValues)
{
    // Starting from -1 shows that all five values were written.
    double v[5] = {-1, -1, -1, -1, -1};
    EXPECT_EQ(ask(v), 0);
    // Volume 10 * 10 * 10, area 6 * 100, then the centre at 5, 5, 5.
    solid_test::expect_values(std::vector<double>(v, v + 5), {1000, 600, 5, 5, 5}, 1e-6);
}

TEST_F(BodyMass, InchValuesAreNotScaled)
{
    // 25.45 is treated as inches just like 25.4, and the results are the same for both: volume
    // about 0.0610, area 0.930 and centre 0.197.
    for (const double factor : {25.4, 25.45}) {
        units_factor = factor;
        double v[5] = {};
        EXPECT_EQ(ask(v), 0);
        const double in = 1 / 25.4; // the cube's 10 mm in inches: 10 * in
        solid_test::expect_values(std::vector<double>(v, v + 5),
                                  {1000 * in * in * in, 600 * in * in, 5 * in, 5 * in, 5 * in},
                                  1e-9);
    }
}

TEST_F(BodyMass, AWorkSystemWithinTheToleranceIsNotChanged)
{
    // An origin 0.00000005 off in x counts as the absolute system, so no call to change it is made
    // and it stays the work system.
    const tag_t near = wcs_at(5e-8, 0);
    double v[5] = {};
    EXPECT_EQ(ask(v), 0);
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CSYS_set_wcs"), 0) << nx_journal_text();
    EXPECT_EQ(current_wcs(), near);
}

TEST_F(BodyMass, AnotherWorkSystemIsSetToAbsoluteAndPutBackAfterwards)
{
    // The origin is the absolute one, so the turn of 0.5 radians alone has to be noticed.
    const tag_t turned = wcs_at(0, 0.5);
    nx_reader_environment.debug = true;
    double v[5] = {};
    const std::string out = messages([&] { EXPECT_EQ(ask(v), 0); });
    // One call sets the absolute system and the other puts the turned one back.
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CSYS_set_wcs"), 2);
    EXPECT_EQ(current_wcs(), turned);
    // In the turned system the centre's x would be 5 * cos 0.5 + 5 * sin 0.5, about 6.79 instead
    // of 5.
    EXPECT_NEAR(v[2], 5, 1e-6); // asked in the absolute system
    EXPECT_TRUE(has(out, "<FEAT> - CSYS set to absolute\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> - CSYS reset to current\n")) << out;
    EXPECT_TRUE(has(out, " Current CSYS - Org 0.000000 0.000000 0.000000\n")) << out;
}

TEST_F(BodyMass, AFailedRequestLeavesTheValuesAndStillPutsTheSystemBack)
{
    // Here the axes agree and only the origin is 3 off, which also calls for a change and a
    // restore.
    const tag_t turned = wcs_at(3, 0);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_mass_props_3d=ifail:63@1"), 0);
    double v[5] = {7, 7, 7, 7, 7};
    int status = 0;
    messages([&] { status = ask(v); });
    EXPECT_EQ(status, 0) << "the restore's status";
    // A failed request does not write to the caller's array, so the sevens remain.
    for (const double x : v) EXPECT_EQ(x, 7);
    EXPECT_EQ(current_wcs(), turned);
    nx_inject_faults("");
    // Without a change to restore, the request's status is the answer.
    ASSERT_EQ(UF_CSYS_set_wcs(abs_), 0);
    // The injected failure is asked for again, this time with the absolute system already in
    // place.
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_mass_props_3d=ifail:63@1"), 0);
    messages([&] { status = ask(v); });
    EXPECT_EQ(status, 63);
    nx_inject_faults("");
}

TEST_F(BodyMass, NoCoordinateSystemMeansNoChange)
{
    wcs_at(3, 0);
    double v[5] = {};
    // Cleared by hand because this test calls the function directly and not through ask().
    nx_journal_clear();
    EXPECT_EQ(ask_body_mass_props_ug(body_, NULL_TAG, identity_, zero_, v), 0);
    // The search text is the common prefix, so not even a query of the work system is made.
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CSYS"), 0);
}

TEST_F(BodyMass, AFailedWorkSystemQueryChangesNothingItCouldNotPutBack)
{
    const tag_t turned = wcs_at(3, 0);
    // The work system's origin and axes cannot be read, so there would be nothing to compare or
    // restore.
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_csys_info=ifail:64@1"), 0);
    double v[5] = {};
    messages([&] { EXPECT_EQ(ask(v), 0); });
    nx_inject_faults("");
    EXPECT_EQ(occurrences(nx_journal_text(), "UF_CSYS_set_wcs"), 0);
    EXPECT_EQ(current_wcs(), turned);
    // Only the volume is checked, since it does not depend on the coordinate system, unlike the
    // centre.
    EXPECT_NEAR(v[0], 1000, 1e-6);
}

} // namespace
