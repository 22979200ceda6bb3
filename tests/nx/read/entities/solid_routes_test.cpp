// The solid and facet routes of read_ug_gco over stand-in bodies, with readers of the test's own
// in place of the feature route and the kernel read-back so that each outcome can be asked for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "parasolid/bridge/readback_settings.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_facets.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/driver/read_driver_fixture.h"

using namespace read_driver_test;

namespace {

// Slot 0 stays unused: the fixture sets num_ents to 1 before a read, so the first slot a reader
// appends has index 1. That is why the tests can take an index above 0 as a hit and -1 from find()
// as a miss.
constexpr int FIRST_ID = 1;

// What the test readers do.
// PS_BREP: a B-rep slot without its record; PS_EMPTY_BREP, PS_FACED_BREP: with one shell of no
// face or of one face.
enum Ps_Outcome { PS_BREP, PS_WIRE, PS_NOTHING, PS_GAVE_UP, PS_EMPTY_BREP, PS_FACED_BREP };
// One global holds both the answers the readers below are to give and the record of how they were
// called. Assigning Fakes{} clears both halves, the queued entries included, so a test that loops
// over cases must reset it before it sets outcomes or calls queue().
struct Fakes {
    Ps_Outcome ps = PS_BREP;
    int feature_result = 0;
    std::map<int, int> results; // by body tag, in place of feature_result
    int feature_slots = 0;      // slots the feature route appends (the first a CSG solid)
    // Copied by fake_features into the body's entry of the process list, which is where the route
    // takes its status from. They have no effect on a body that has no entry in that list.
    int failed = 0, partial = 0;
    std::map<int, Feature_Process_Entry> entries; // by body tag: what the pre-pass fills
    std::vector<int> ps_order;                    // bodies in the order they were read back
    int ps_calls = 0, feature_calls = 0;
    // Counts down: with 1 here the first check_solid call refuses and the second accepts, so a
    // refusal hits the bodies checked first.
    int refused_checks = 0;            // the first checks answer "not required here"
    int feature_he_id = 0;             // the he_id of the feature route's slots; 0: the body's tag
    bool convergent = false;           // what the convergent-body question answers
    std::vector<int> convergent_asked; // the features it was asked of
};
Fakes fakes;

// Slots made by the fakes share these header values and differ in type, he_id and record, which
// are what the tests look slots up by.
GCO_Header* header(int type)
{
    return create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
}

// Stands in for the kernel read-back. The call is counted and ordered before the outcome is
// chosen, so ps_calls includes reads that fail. Both failing outcomes return before a slot is
// taken, -99 for a read that gave up and -1 for one that found nothing; the others append one slot
// and return 0. A wireframe body is thus a successful read whose slot is a point and not a B-rep.
int fake_ps_solid(tag_t body, int, GCO_Data* slots, int, int* count, int*, int)
{
    ++fakes.ps_calls;
    fakes.ps_order.push_back(static_cast<int>(body));
    if (fakes.ps == PS_GAVE_UP) return -99;
    if (fakes.ps == PS_NOTHING) return -1;
    // This reader advances the count itself, as the feature reader does. The two facet readers
    // below get the count as const and leave that step to their caller.
    GCO_Data& s = slots[(*count)++];
    s.header = header(fakes.ps == PS_WIRE ? GCO_POINT : GCO_BREP);
    s.he_id = static_cast<int>(body);
    if (fakes.ps == PS_EMPTY_BREP || fakes.ps == PS_FACED_BREP) {
        // One shell with a face count of 1 or 0. PS_BREP skips this and leaves the slot without a
        // record, so the route has to cope with a B-rep header whose entity was not set.
        const int32_t faces[] = {fakes.ps == PS_FACED_BREP ? 1 : 0}, ids[] = {0};
        s.entity = create_bsolid(GCO_BSOLID_FULL, 0, 1, faces, ids);
    }
    return 0;
}

// The feature is noted before the answer is given, so a test can check which features were asked
// about even when the answer is no.
int fake_convergent(tag_t feature)
{
    fakes.convergent_asked.push_back(static_cast<int>(feature));
    return fakes.convergent ? 1 : 0;
}

// Appends its slots before it decides the result, so a failing result of -99 still leaves slots
// behind, as a route that breaks off halfway would. The first slot is a CSG solid with a record,
// the others are bare points.
int fake_features(tag_t body, int, GCO_Data* slots, int, int* count, int*, int,
                  Feature_Process_List* list, const char*)
{
    ++fakes.feature_calls;
    for (int i = 0; i < fakes.feature_slots; ++i) {
        GCO_Data& s = slots[(*count)++];
        s.header = header(i == 0 ? GCO_CSOL : GCO_POINT);
        if (i == 0) s.entity = create_csol(GCO_MODE_DEFAULT);
        // A he_id other than the body's own lets the features of one body yield a slot that
        // belongs to another body.
        s.he_id = fakes.feature_he_id != 0 ? fakes.feature_he_id : static_cast<int>(body);
    }
    // Entries are matched by absolute value because a body with extract features is queued under
    // its negated tag, while the reader is called with the positive one.
    for (Feature_Process_Entry& e : *list)
        if (std::abs(e.body_tag) == static_cast<int>(body)) {
            e.num_failed = fakes.failed;
            e.num_partial = fakes.partial;
        }
    // A result set for this very body wins over the common one, so a single read can have one body
    // fail and the others succeed.
    const auto it = fakes.results.find(static_cast<int>(body));
    return it != fakes.results.end() ? it->second : fakes.feature_result;
}

// Looks the body up by the tag the route put into the entry, then replaces the whole entry,
// body_tag included. That is how a queued entry can hand the route a negated tag. With nothing
// queued it returns -1 and leaves the entry as it came.
int fake_preprocess(Feature_Process_Entry* entry)
{
    const auto it = fakes.entries.find(entry->body_tag);
    if (it == fakes.entries.end()) return -1;
    *entry = it->second;
    return 0;
}

// Fills the slot at the current count without advancing it. The he_id is the tag of the facet
// model, not of its solid; the link to the solid is made by the route.
int fake_facet_reader(tag_t model, int, GCO_Data* slots, int, const int* count)
{
    slots[*count].header = header(GCO_FSOL);
    slots[*count].he_id = static_cast<int>(model);
    return 0;
}

// The second form's reader: a facetted solid of the second form.
int fake_facetted_body(tag_t model, int, GCO_Data* slots, int, const int* count)
{
    slots[*count].header = header(GCO_FSOL2);
    slots[*count].he_id = static_cast<int>(model);
    return 0;
}

// Zero lets the body into the queue and 1 keeps it out, in which case it is neither tried by
// features nor read through the kernel.
int check_solid(tag_t, GCO_Data*, const int*)
{
    if (fakes.refused_checks > 0) {
        --fakes.refused_checks;
        return 1;
    }
    return 0;
}

class Solid_Routes_Test : public Read_Driver_Test {
protected:
    void SetUp() override
    {
        Read_Driver_Test::SetUp();
        progress_log.debug_on = 1;
        // The fakes are global, so calls and outcomes from the test before would otherwise show up
        // in this one.
        fakes = Fakes{};
        // The initialisers go by position in the struct. The two facet readers have the same
        // signature, so swapping them would still compile and only the facet tests would tell.
        nx_solid_route_readers = {fake_preprocess,   fake_features,      fake_ps_solid,
                                  fake_facet_reader, fake_facetted_body, check_solid,
                                  fake_convergent};
        new_part("bodies.prt");
        // read() hands this path to the reader as the part name, and the part structure records
        // are matched against it.
        nx_reader_state.top_part_path = path("bodies.prt");
        // The 40 slots are the same capacity that read() passes on. The fakes do not check it, so
        // a test that appends more slots must raise both numbers.
        ASSERT_EQ(expand_gco_block(&block_, 40), 0);
        // num_ents is the next free index, not a count of filled slots, so starting at 1 leaves
        // slot 0 out.
        block_.num_ents = FIRST_ID;
    }
    // The reader table is global to the process and has to get its own readers back, or later
    // tests outside this fixture would call the fakes.
    void TearDown() override
    {
        nx_solid_route_readers = default_solid_route_readers();
        progress_log.debug_on = 0;
        Read_Driver_Test::TearDown();
    }

    // An empty block, the read starting at FIRST_ID (what an earlier read left freed).
    void fresh_block()
    {
        // Only the block is emptied. The part, its bodies and their facet models stay in the
        // session, so a second read of the same body meets what the first one created there.
        free_gco_block(&block_);
        ASSERT_EQ(expand_gco_block(&block_, 40), 0);
        block_.num_ents = FIRST_ID;
    }
    // A cube of side 0.01 with its corner at (x, 0, 0), made in the kernel and then given an NX
    // tag, which is what the reader takes. EXPECT is used because the ASSERT macros of gtest need
    // a function that returns void.
    tag_t body(double x = 0)
    {
        const double corner[3] = {x, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {0.01, 0.01, 0.01};
        int kernel_body = 0;
        EXPECT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
        tag_t solid = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &solid), 0);
        return solid;
    }
    // A queue entry of features, unsupported (with children) and suppressed ones.
    void queue(tag_t tag, int features, int unsupported = 0, int with_children = 0,
               int suppressed = 0, bool extract = false)
    {
        Feature_Process_Entry e;
        // The sign carries the extract mark: a body with tag 50 and extract features is queued as
        // -50. The map key below stays positive, since the pre-pass looks entries up by the plain
        // tag.
        e.body_tag = extract ? -static_cast<int>(tag) : static_cast<int>(tag);
        e.num_feat = features;
        e.num_unsupported = unsupported;
        e.num_noproc_ref = with_children;
        e.num_suppressed = suppressed;
        // Made-up tags counting up from 1000, so that a test can predict the listing: 12 features
        // give 1000 to 1011.
        for (int i = 0; i < features; ++i) e.feat_tags.push_back(1000 + i);
        fakes.entries[static_cast<int>(tag)] = e;
    }
    // Runs one read over the given objects in their order. The log gets the messages and the
    // screen gets standard output, which are kept apart because some lines must appear in both.
    // The result is what read_ug_gco returns, which the facet tests compare with the next free
    // slot index.
    int read(std::vector<tag_t> tags, std::string* log, std::string* screen = nullptr)
    {
        int result = 0;
        testing::internal::CaptureStdout();
        *log = messages([&] {
            result =
                read_ug_gco(40, block_.gco_data, &block_.num_ents, tags.data(),
                            static_cast<int>(tags.size()), nx_reader_state.top_part_path.c_str());
        });
        // The capture is closed even when the caller does not want the text, because gtest allows
        // only one capture of standard output at a time.
        const std::string out = testing::internal::GetCapturedStdout();
        if (screen != nullptr) *screen = out;
        return result;
    }
    // Returns the first slot with this type and he_id, or -1. Slots without a header are passed
    // over, and a retired slot is not found under its body's tag, since its he_id was changed to
    // -1 or to the negated tag.
    int find(int type, int he_id) const
    {
        for (int id = FIRST_ID; id < block_.num_ents; ++id)
            if (block_.gco_data[id].header != nullptr &&
                block_.gco_data[id].header->entity_type == type &&
                block_.gco_data[id].he_id == he_id)
                return id;
        return -1;
    }
    // The row returned lies inside block_, so it is good only until the block is freed. A slot
    // without attributes, or a row without a name, counts as no match.
    const GCO_Attribute* named_row(int id, const char* name) const
    {
        const GCO_Attributes* list = block_.gco_data[id].attributes;
        for (int r = 0; list != nullptr && r < list->count; ++r)
            if (list->rows[r].name != nullptr && std::string(list->rows[r].name) == name)
                return &list->rows[r];
        return nullptr;
    }
};

// Tags are printed as signed integers here because the he_ids and the expected log lines use them
// in that form.
std::string str(tag_t t)
{
    return std::to_string(static_cast<int>(t));
}

// ---- the feature route's decisions in the route

struct Decision_Case {
    const char* what;
    // The counts stand in the order queue() takes them.
    int features, unsupported, with_children, suppressed;
    bool filled; // the pre-pass filled the entry (else it failed and left it empty)
    bool listed; // the pre-pass queued the body
    bool attempted;
};

// The body goes down exactly one path per case: features, the kernel, or neither when it was not
// queued. The fake counters and the log lines are checked against each other for this.
TEST_F(Solid_Routes_Test, FeatureRouteIsTriedOnlyForABodyWithASupportedFeature)
{
    // A feature counts as supported when it is neither unsupported nor suppressed. The first case
    // has 3 - 1 - 1 = 1 left and is tried; the third has 3 - 1 - 2 = 0 and is not. The second has
    // 4 left but is still not tried, because an unsupported feature with children rules the body
    // out whatever else it holds.
    const Decision_Case cases[] = {
        {"supported", 3, 1, 0, 1, true, true, true},
        {"unsupported with children", 5, 1, 1, 0, true, true, false},
        {"nothing supported", 3, 1, 0, 2, true, true, false},
        {"pre-pass failed", 0, 0, 0, 0, false, true, false},
        {"no entry", 0, 0, 0, 0, false, false, false},
    };
    catia4_driver_settings.smart = 1;
    for (const Decision_Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        fakes = Fakes{};
        fakes.feature_slots = 1;
        // This separates the last two cases. Both have a failing pre-pass, but a body that passes
        // the check stays queued with an empty entry and goes to the kernel, while a refused one
        // is ignored.
        fakes.refused_checks = c.listed ? 0 : 1;
        const tag_t b = body();
        if (c.filled) queue(b, c.features, c.unsupported, c.with_children, c.suppressed);
        std::string log, screen;
        read({b}, &log, &screen);
        EXPECT_EQ(fakes.feature_calls, c.attempted ? 1 : 0);
        const std::string tried = "<FEAT> - Feature processing on solid " + str(b) + "\n";
        const std::string not_tried =
            "<FEAT> - Feature processing NOT attempted on solid " + str(b) + "\n";
        EXPECT_EQ(has(log, tried), c.attempted) << log;
        EXPECT_EQ(has(screen, tried), c.attempted) << screen;
        // A queued body not tried goes through Parasolid; a body with no entry is ignored.
        EXPECT_EQ(has(log, not_tried), c.listed && !c.attempted) << log;
        EXPECT_EQ(has(screen, not_tried), c.listed && !c.attempted) << screen;
        EXPECT_EQ(fakes.ps_calls, c.listed && !c.attempted ? 1 : 0);
        EXPECT_EQ(has(log, "<FEAT> - ignoring body '" + str(b) + "'\n"), !c.listed) << log;
        EXPECT_FALSE(has(log, "Error for UG id")) << log;
        // Unsupported features leave the read incomplete.
        EXPECT_EQ(run_status.read_status, c.unsupported > 0 ? 1 : 0);
        // The status is global, so it is cleared by hand; otherwise the 1 left by this case could
        // be what the next case checks.
        run_status.read_status = 0;
    }
}

// The feature route appends slots 1 and 2 and then fails. Those slots are not removed but get
// he_id -1, so the B-rep from the kernel lands in slot 3 and num_ents ends at 4. The read status
// stays 0, since the body was read in the end.
TEST_F(Solid_Routes_Test, FailedFeatureRouteRetiresItsSlotsAndReadsTheBodyThroughParasolid)
{
    catia4_driver_settings.smart = 1;
    const tag_t b = body();
    queue(b, 2);
    fakes.feature_result = -99;
    fakes.feature_slots = 2;
    std::string log, screen;
    read({b}, &log, &screen);
    const std::string failed = "<FEAT> - Feature processing failed for solid " + str(b) + "\n";
    const std::string via = "<FEAT> - Processing solid (" + str(b) + ") via Parasolid\n";
    EXPECT_TRUE(has(log, failed)) << log;
    EXPECT_TRUE(has(log, via)) << log;
    EXPECT_TRUE(has(screen, "\n" + failed)) << screen;
    EXPECT_TRUE(has(screen, via)) << screen;
    EXPECT_EQ(block_.gco_data[FIRST_ID].he_id, -1);
    EXPECT_EQ(block_.gco_data[FIRST_ID + 1].he_id, -1);
    // The B-rep after them is the body's, and post-processed.
    const int brep = find(GCO_BREP, static_cast<int>(b));
    ASSERT_EQ(brep, FIRST_ID + 2);
    EXPECT_EQ(block_.num_ents, FIRST_ID + 3);
    EXPECT_EQ(run_status.read_status, 0) << log;
}

struct Status_Case {
    int failed, partial;
    bool reported; // as a failed object
};

TEST_F(Solid_Routes_Test, BodyReadByFeaturesIsReportedByItsRouteStatusAndNotReadBack)
{
    // Either count above zero is enough for a report: the second case has no failed feature and 2
    // partial ones.
    const Status_Case cases[] = {{1, 1, true}, {0, 2, true}, {0, 0, false}};
    catia4_driver_settings.smart = 1;
    for (const Status_Case& c : cases) {
        // The trace shows both counts in one number: 11, 2 and 0 for the three cases.
        SCOPED_TRACE(c.failed * 10 + c.partial);
        fresh_block();
        fakes = Fakes{};
        fakes.feature_slots = 1;
        fakes.failed = c.failed;
        fakes.partial = c.partial;
        const tag_t b = body();
        queue(b, 2);
        std::string log;
        read({b}, &log);
        EXPECT_EQ(fakes.feature_calls, 1);
        EXPECT_EQ(fakes.ps_calls, 0) << log;
        EXPECT_EQ(has(log, "Error for UG id"), c.reported) << log;
        EXPECT_EQ(run_status.read_status, c.reported ? 1 : 0);
        // No B-rep was asked of the body, so none is missing.
        EXPECT_FALSE(has(log, "not found")) << log;
        run_status.read_status = 0;
    }
}

TEST_F(Solid_Routes_Test, BodyAnotherBodysFeaturesGaveIsNotReadAgain)
{
    catia4_driver_settings.smart = 1;
    const tag_t first = body(0), copy = body(1);
    queue(first, 2);
    // One feature, one unsupported, so nothing is left to try and this body would normally go to
    // the kernel. That ps_calls stays 0 shows that the search for a slot bearing its tag comes
    // first.
    queue(copy, 1, 1); // nothing supported: not tried
    fakes.feature_slots = 1;
    fakes.feature_he_id = static_cast<int>(copy);
    std::string log;
    read({first, copy}, &log);
    EXPECT_EQ(fakes.feature_calls, 1);
    EXPECT_EQ(fakes.ps_calls, 0) << log;
    EXPECT_TRUE(has(log, "<FEAT> - solid (" + str(copy) + ") already processed via features\n"))
        << log;
}

// With this option a body read by its features is read back as well. The feature route fills slots
// 1 and 2, the kernel adds the B-rep after them, and the CSG solid in slot 1 then holds the id of
// that B-rep.
TEST_F(Solid_Routes_Test, CsgAndBrepLinksTheCsgSolidToItsOneBrep)
{
    catia4_driver_settings.smart = 1;
    catia4_driver_settings.csg_brep = 1;
    const tag_t b = body();
    queue(b, 2);
    fakes.feature_slots = 2;
    std::string log;
    read({b}, &log);
    ASSERT_EQ(fakes.ps_calls, 1) << log;
    const int brep = find(GCO_BREP, static_cast<int>(b));
    // An assertion and not an expectation, since a miss is -1 and would be used as an index
    // further down.
    ASSERT_GT(brep, 0);
    // The cast holds because the first slot fake_features appends is the one given a CSG record.
    const auto* csol = static_cast<const GCO_Csol*>(block_.gco_data[FIRST_ID].entity);
    ASSERT_NE(csol, nullptr);
    ASSERT_EQ(csol->num_breps, 1);
    EXPECT_EQ(csol->brep_ids[0], brep);
    EXPECT_EQ(block_.gco_data[brep].header->usage, 'g');
}

TEST_F(Solid_Routes_Test, BodyQueuedWithExtractBodyFeaturesIsReadBeforeTheBodyAheadOfIt)
{
    catia4_driver_settings.smart = 1;
    const tag_t first = body(0), second = body(1);
    // Neither body has a feature to try, so both go through the kernel and ps_order shows the
    // order in which the queue was worked through.
    queue(first, 0);
    queue(second, 0, 0, 0, 0, true);
    std::string log;
    read({first, second}, &log);
    EXPECT_TRUE(
        has(log, "<FEAT>   INFO >>> Body -" + str(second) + " contains EXTRACT_BODY() features\n"))
        << log;
    ASSERT_EQ(fakes.ps_order.size(), 2u) << log;
    EXPECT_EQ(fakes.ps_order[0], static_cast<int>(second));
    EXPECT_EQ(fakes.ps_order[1], static_cast<int>(first));
}

TEST_F(Solid_Routes_Test, PrePassListsFeatureTagsTenALine)
{
    catia4_driver_settings.smart = 1;
    setenv("KWL_DEBUG", "1", 1);
    // The environment is read into stored state, so it has to be read again after each change. The
    // second call below takes the debug setting out again for the tests that follow.
    read_nx_reader_environment();
    const tag_t b = body();
    queue(b, 12);
    std::string log;
    read({b}, &log);
    unsetenv("KWL_DEBUG");
    read_nx_reader_environment();
    EXPECT_TRUE(has(log, "<FEAT>   num_feat = 12, num_prim = 0, num_bool = 0, num_oper = 0\n"))
        << log;
    // Each tag is followed by a space, the last one on the line too, so the expected text ends in
    // a space before the line break.
    EXPECT_TRUE(has(log, "1000 1001 1002 1003 1004 1005 1006 1007 1008 1009 \n")) << log;
    EXPECT_TRUE(has(log, "1010 1011 \n")) << log;
}

// The closing table follows the last body, one row per body tried or left to the kernel: read
// by its features, given up, and not tried at all (all its features unsupported), which was read
// through the kernel and so is no success of the feature route.
TEST_F(Solid_Routes_Test, ClosingSummaryFollowsTheBodiesWithEachBodysOutcome)
{
    catia4_driver_settings.smart = 1;
    const tag_t whole = body(0), given_up = body(1), not_tried = body(2), refused = body(3);
    queue(whole, 2);
    queue(given_up, 2);
    queue(not_tried, 1, 1);
    queue(refused, 3, 1, 1); // a referenced unsupported feature: in no closing row
    fakes.feature_slots = 1;
    // Only this body fails, although all of them share the fake reader, because a result kept by
    // tag wins over the common one.
    fakes.results[static_cast<int>(given_up)] = -99;
    std::string log;
    read({whole, given_up, not_tried, refused}, &log);
    const size_t table = log.find("| Feature Post Processing Summary |\n");
    ASSERT_NE(table, std::string::npos) << log;
    // The table must come after the line for the last body. Should that line be absent, find()
    // gives npos, the largest value, and the comparison fails as well.
    EXPECT_GT(table, log.find("Processing solid (" + str(refused) + ") '")) << log;
    // Pads a tag to the seven columns of the table: 1234 gets three spaces after it. A longer tag
    // is left whole.
    auto cell = [](tag_t t) {
        std::string s = str(t);
        return s.size() < 7 ? s + std::string(7 - s.size(), ' ') : s;
    };
    // The rows run opposite to the reading order, the last body first. Dashes stand for a body
    // whose features gave no result, so only the body read by its features shows counts, here 2
    // features as 2 successes.
    const std::string rows =
        "| 3       | 1       | 2       |\n"
        "+---------+----------+--------+\n"
        "\n"
        "\n"
        "+------------------------------------------------------------------+\n"
        "|         | No. of   | Processing   |    No. Features processed    |\n"
        "| Body Id | features |Attempt|Actual|Success|Failed |Partial|Noproc|\n"
        "+---------+----------+-------+------+-------+-------+-------+------+\n"
        "| " +
        cell(not_tried) +
        " | 1        |  FX   |  PS  | -     | -     | -     | -    |\n"
        "+---------+----------+-------+------+-------+-------+-------+------+\n"
        "| " +
        cell(given_up) +
        " | 2        |  F    |  PS  | -     | -     | -     | -    |\n"
        "+---------+----------+-------+------+-------+-------+-------+------+\n"
        "| " +
        cell(whole) +
        " | 2        |  F    |  F   | 2     | 0     | 0     | 0    |\n"
        "+------------------------------------------------------------------+\n";
    // Searched from the closing table on, so that text from the pre-pass table cannot satisfy the
    // match.
    EXPECT_TRUE(has(log.substr(table), rows)) << log.substr(table);
    // The pre-pass table came before the first body.
    EXPECT_LT(log.find("| Feature Pre Processing Summary |\n"),
              log.find("<FEAT> - Feature processing on solid " + str(whole)))
        << log;
    run_status.read_status = 0;
}

// The process's own pre-pass on the body's features: the pre-pass table counts them, the
// unsupported one is warned of on the screen, and the closing table shows the body read but for it.
TEST_F(Solid_Routes_Test, ProcessPrePassCountsTheBodysFeaturesForBothTables)
{
    catia4_driver_settings.smart = 1;
    // Only the pre-pass goes back to the process's own; the feature route stays a fake. The counts
    // therefore come from the features created below and not from an entry made by queue().
    nx_solid_route_readers.preprocess = default_solid_route_readers().preprocess;
    const tag_t b = body();
    for (const char* kind : {"BLOCK", "WIDGET", "BLEND"}) {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = b;
        tag_t f = NULL_TAG;
        ASSERT_EQ(nx_create_feature(&spec, &f), 0);
    }
    fakes.feature_slots = 1;
    std::string log, screen;
    read({b}, &log, &screen);
    std::string id = str(b);
    // The larger of the two lengths is used because resize would otherwise cut off a tag longer
    // than seven digits.
    id.resize(std::max<size_t>(id.size(), 7), ' ');
    EXPECT_TRUE(
        has(log, "| " + id + " | 3        | 1     | 0     | 1     | 1         |   FX   |\n"))
        << log;
    EXPECT_TRUE(has(screen, "\n<FEAT> - Warning - 1 features unsupported - not processed\n\n"))
        << screen;
    EXPECT_EQ(fakes.feature_calls, 1);
    // Of the 3 features the unsupported one goes under Noproc, which leaves 3 - 1 = 2 as
    // successes. The X in FX marks the unsupported feature in both the attempted and the actual
    // route.
    EXPECT_TRUE(
        has(log, "| " + id + " | 3        |  FX   |  FX  | 2     | 0     | 0     | 1    |\n"))
        << log;
    run_status.read_status = 0;
}

// ---- the Parasolid route

TEST_F(Solid_Routes_Test, BodyWithoutBrepIsRetiredAndSaidToBeMinimalOnlyWhenItAddedSlots)
{
    // The two outcomes differ in what they leave behind. A wireframe read returns 0 with one point
    // slot, which is retired and reported; the other returns -1 with no slot, so there is nothing
    // to retire and no line. Neither is an error, and neither may be followed by a complaint that
    // the B-rep was not found.
    const Ps_Outcome outcomes[] = {PS_WIRE, PS_NOTHING};
    for (const Ps_Outcome outcome : outcomes) {
        SCOPED_TRACE(outcome);
        fresh_block();
        fakes = Fakes{};
        fakes.ps = outcome;
        const tag_t b = body();
        std::string log;
        read({b}, &log);
        const std::string line =
            "INFO : Body tag " + str(b) + " is a minimal or wireframe body - ignored\n";
        EXPECT_EQ(has(log, line), outcome == PS_WIRE) << log;
        if (outcome == PS_WIRE) {
            // Negating the tag keeps it readable in the slot while a search for the body's own
            // he_id passes the slot by.
            EXPECT_EQ(block_.gco_data[FIRST_ID].he_id, -static_cast<int>(b));
        }
        EXPECT_FALSE(has(log, "Error for UG id")) << log;
        EXPECT_FALSE(has(log, "he_id (" + str(b) + ") not found")) << log;
    }
}

// The reader that returns -99 is expected to have done its own reporting, so the route adds no
// error line and leaves the status alone.
TEST_F(Solid_Routes_Test, KernelReadThatGaveNothingIsNotReportedAgain)
{
    fakes.ps = PS_GAVE_UP;
    const tag_t b = body();
    std::string log;
    read({b}, &log);
    EXPECT_FALSE(has(log, "Error for UG id")) << log;
    EXPECT_EQ(run_status.read_status, 0);
}

TEST_F(Solid_Routes_Test, TagSolidsPutsTheBodyTagOnItsBrep)
{
    const tag_t b = body();
    // The same body is read with the option off and then on, so the attribute can only come from
    // the option.
    for (const int on : {0, 1}) {
        fresh_block();
        addin_options.body.tag_solids = on;
        std::string log;
        read({b}, &log);
        const int brep = find(GCO_BREP, static_cast<int>(b));
        ASSERT_GT(brep, 0) << log;
        const GCO_Attribute* r = named_row(brep, "SOLID_TAG");
        ASSERT_EQ(r != nullptr, on == 1) << log;
        if (r != nullptr) {
            EXPECT_EQ(r->code, 0);
            EXPECT_EQ(r->values[0].i, static_cast<int>(b));
        }
    }
}

TEST_F(Solid_Routes_Test, PartCleanUpRunsOnceARead)
{
    // Two bodies, because with one a clean-up per body could not be told from a clean-up per read.
    const tag_t a = body(), b = body(0.1);
    for (const int on : {0, 1}) {
        fresh_block();
        addin_options.body.part_cleanup = on;
        // The journal is cleared on each pass so that the count covers a single read.
        nx_journal_clear();
        std::string log;
        read({a, b}, &log);
        const std::string journal = nx_journal_text();
        size_t calls = 0;
        for (size_t at = journal.find("UF_PART_cleanup"); at != std::string::npos;
             at = journal.find("UF_PART_cleanup", at + 1))
            ++calls;
        EXPECT_EQ(calls, on == 1 ? 1u : 0u) << journal;
        EXPECT_FALSE(has(log, "UF_PART_cleanup")) << log; // never refused
    }
}

TEST_F(Solid_Routes_Test, BodyThatIsNotAliveIsAFailedObject)
{
    const tag_t b = body();
    // The status the injected answer gives is the one quoted in the log line. The body is turned
    // away before either route, so the kernel reader is not called and the read counts as
    // incomplete.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_status=answer:2@2+"), 0);
    std::string log;
    read({b}, &log);
    nx_clear_faults();
    EXPECT_EQ(fakes.ps_calls, 0);
    EXPECT_TRUE(has(log, "<FEAT> - body (" + str(b) + ") is NOT alive (status = 2)\n")) << log;
    EXPECT_EQ(run_status.read_status, 1);
}

// ---- facets

TEST_F(Solid_Routes_Test, CreateFacetsMakesAModelForABodyWithoutOneAndTiesThemBothWays)
{
    addin_options.body.create_facet = CREATE_FACET_ALL;
    addin_options.body.facet_solid_read = 1; // the B-rep kept beside its facetted solid
    const tag_t b = body();
    std::string log;
    read({b}, &log);
    EXPECT_TRUE(has(log, "INFO : Solid tag " + str(b) +
                             ", has no facetted representation - creating one\n"))
        << log;
    const int brep = find(GCO_BREP, static_cast<int>(b));
    ASSERT_GT(brep, 0) << log;
    int fsol = -1;
    // The model is made during the read and its tag is not known here, so the slot is looked for
    // by type alone; find() would need the he_id.
    for (int id = FIRST_ID; id < block_.num_ents; ++id)
        if (block_.gco_data[id].header != nullptr &&
            block_.gco_data[id].header->entity_type == GCO_FSOL)
            fsol = id;
    ASSERT_GT(fsol, 0) << log;
    int partner = 0;
    // The call returns 1 when the slot carries a partner. The partner is an object's tag and not a
    // slot index: the facetted solid names the body, and the B-rep names the model.
    EXPECT_EQ(get_body_facet_association(block_.gco_data, fsol, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(b));
    EXPECT_EQ(get_body_facet_association(block_.gco_data, brep, &partner), 1);
    EXPECT_EQ(partner, block_.gco_data[fsol].he_id);
    // A body that has its model does not get another.
    fresh_block();
    read({b}, &log);
    EXPECT_FALSE(has(log, "creating one")) << log;
    EXPECT_TRUE(has(log, "INFO : Solid (tag " + str(b) + ") has 1 facet models\n")) << log;
}

TEST_F(Solid_Routes_Test, MassPropertiesOfAFeatureBodyGoOnItsDetailOrElseOnItsOwnRange)
{
    catia4_driver_settings.smart = 1;
    mprops = MPROPS_ON;
    const tag_t b = body();
    queue(b, 2);
    fakes.feature_slots = 2;
    std::string log;
    read({b}, &log);
    // The end of the range is exclusive: the two slots 1 and 2 are written as 1 - 3.
    const std::string own = "<FEAT> - adding mprops for body '" + str(b) + "' - gco range " +
                            std::to_string(FIRST_ID) + " - " + std::to_string(FIRST_ID + 2) + "\n";
    EXPECT_TRUE(has(log, own)) << log;
    // A detail read before, whose first member is 7: that one slot. A detail id past what was
    // read names nothing, so the body keeps its own range.
    for (const int detail_id : {FIRST_ID, 39}) {
        // The detail sits in slot 1 and num_ents is 2. Detail id 1 is found and its first member
        // gives the range 7 - 8. Id 39 lies inside the 40 slots but past num_ents, so the body's
        // own slots 2 and 3 are used, written as 2 - 4.
        SCOPED_TRACE(detail_id);
        free_gco_block(&block_);
        ASSERT_EQ(expand_gco_block(&block_, 40), 0);
        const int32_t members[] = {7, 8};
        block_.gco_data[FIRST_ID].header = header(GCO_DETAIL);
        block_.gco_data[FIRST_ID].entity = create_detail(2700, 2, members);
        block_.num_ents = FIRST_ID + 1;
        nx_reader_state.part_struc.clear();
        Part_Struc p;
        p.part_name = "bodies.prt";
        p.body_tag = static_cast<int>(b);
        p.gco_detail_id = detail_id;
        nx_reader_state.part_struc.push_back(p);
        read({b}, &log);
        const std::string range = detail_id == FIRST_ID ? "7 - 8"
                                                        : std::to_string(FIRST_ID + 1) + " - " +
                                                              std::to_string(FIRST_ID + 3);
        EXPECT_TRUE(has(log, "' - gco range " + range + "\n")) << log;
    }
}

TEST_F(Solid_Routes_Test, FacetModelOfAnAvailableSolidIsLeftToItsSolid)
{
    setenv("LIST_ENTITIES", "1", 1);
    read_nx_reader_environment();
    const tag_t b = body();
    tag_t model = NULL_TAG;
    // Facetting the body ties the model to a solid, which is what keeps it from counting as
    // stand-alone. Only the model is passed to the read, not the body.
    ASSERT_EQ(UF_FACET_facet_solid(b, nullptr, &model), 0);
    struct Case {
        int read_facet;
        bool read;
    };
    const Case cases[] = {{READ_FACET_STANDALONE, false}, {READ_FACET_ALL, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.read_facet);
        fresh_block();
        addin_options.body.read_facet = c.read_facet;
        std::string log;
        // The return value is the next free index, so 1 means that nothing was appended and 2 that
        // the model was read.
        EXPECT_EQ(read({model}, &log), FIRST_ID + (c.read ? 1 : 0)) << log;
        // The Fsols row counts stand-alone models only, and not this one.
        EXPECT_TRUE(has(log, "  Fsols        - 0\n") || !has(log, "  Fsols")) << log;
        EXPECT_FALSE(has(log, "Error for UG id")) << log;
    }
    unsetenv("LIST_ENTITIES");
    read_nx_reader_environment();
}

TEST_F(Solid_Routes_Test, FacetModelReadAfterItsBodyIsTiedToItsBrepBothWays)
{
    addin_options.body.read_facet = READ_FACET_ALL;
    addin_options.body.facet_solid_read = 1;
    const tag_t b = body();
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_facet_solid(b, nullptr, &model), 0);
    std::string log;
    // The body comes first, so its B-rep is already in the block when the model is read and both
    // sides can be linked at that point.
    read({b, model}, &log);
    const int brep = find(GCO_BREP, static_cast<int>(b));
    const int fsol = find(GCO_FSOL, static_cast<int>(model));
    ASSERT_GT(brep, 0) << log;
    ASSERT_GT(fsol, brep) << log;
    EXPECT_TRUE(has(log, "INFO : Facetted solid (tag " + str(model) + ") is of Brep (tag " +
                             str(b) + ")\n"))
        << log;
    int partner = 0;
    EXPECT_EQ(get_body_facet_association(block_.gco_data, brep, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(model));
    EXPECT_EQ(get_body_facet_association(block_.gco_data, fsol, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(b));
}

// With facet creation on, the read of the body takes in the model it already has. The model's own
// place in the list must then add nothing, or the same tag would fill two slots.
TEST_F(Solid_Routes_Test, CreateFacetsReadsABodysExistingModelOnceWithItsBody)
{
    addin_options.body.create_facet = CREATE_FACET_ALL;
    addin_options.body.facet_solid_read = 1;
    addin_options.assembly.read_groups = 1;
    const tag_t b = body();
    tag_t model = NULL_TAG;
    ASSERT_EQ(UF_FACET_facet_solid(b, nullptr, &model), 0);
    std::string log;
    // The model listed after its body is left to the body, which read it already.
    read({b, model}, &log);
    const int fsol = find(GCO_FSOL, static_cast<int>(model));
    ASSERT_GT(fsol, 0) << log;
    int fsols = 0;
    for (int id = FIRST_ID; id < block_.num_ents; ++id)
        fsols += block_.gco_data[id].header != nullptr &&
                 block_.gco_data[id].header->entity_type == GCO_FSOL;
    EXPECT_EQ(fsols, 1) << log;
    EXPECT_FALSE(has(log, "creating one")) << log;
    // The model's slot refers to its body by the negated tag.
    EXPECT_EQ(block_.gco_data[fsol].tg_id, -static_cast<int>(b));
    int partner = 0;
    EXPECT_EQ(get_body_facet_association(block_.gco_data, fsol, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(b));
}

TEST_F(Solid_Routes_Test, BodyGcoRangeGoesOnThePartStructureRecordsOfItsSets)
{
    const tag_t b = body();
    // A body in no reference set is in "None"; the part is named with or without ".prt".
    const std::string bare = path("bodies");
    Part_Struc in_none, in_model, other_body;
    in_none.part_name = bare;
    in_none.refset_name = "None";
    in_none.body_tag = static_cast<int>(b);
    in_model = in_none;
    in_model.refset_name = "MODEL";
    other_body = in_none;
    // Same part and same set but a different tag, which shows that the body tag is part of the
    // match.
    other_body.body_tag = static_cast<int>(b) + 1;
    nx_reader_state.part_struc = {in_none, in_model, other_body};
    std::string log;
    read({b}, &log);
    ASSERT_EQ(nx_reader_state.part_struc.size(), 3u) << log;
    // Slot 1 holds the body, so the range is 1 to 2 with the end exclusive. The records for the
    // other set and the other body keep -1, the value of a range that was not filled in.
    EXPECT_EQ(nx_reader_state.part_struc[0].start_ngco, FIRST_ID);
    EXPECT_EQ(nx_reader_state.part_struc[0].end_ngco, FIRST_ID + 1);
    EXPECT_EQ(nx_reader_state.part_struc[1].start_ngco, -1);
    EXPECT_EQ(nx_reader_state.part_struc[2].start_ngco, -1);
}

// Facets for failed solids: a body a convergent feature made gets a facet model when its read
// gave no B-rep or a B-rep of no faces; that B-rep is retired (he_id the body's tag negated, tg_id
// the model's negated) and the model read in its place. A body with faces, or no convergent
// feature, gets none.
TEST_F(Solid_Routes_Test, FacetsForFailedSolidsFacetAConvergentBodyWhoseReadGaveNoFaces)
{
    struct Case {
        const char* what;
        Ps_Outcome ps;
        bool convergent, model;
    };
    const Case cases[] = {
        {"convergent, nothing read", PS_GAVE_UP, true, true},
        {"convergent, a B-rep of no faces", PS_EMPTY_BREP, true, true},
        {"convergent, a B-rep with a face", PS_FACED_BREP, true, false},
        {"not convergent, nothing read", PS_GAVE_UP, false, false},
    };
    addin_options.body.create_facet = CREATE_FACET_FAILED_SOLID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh_block();
        fakes = Fakes{};
        fakes.ps = c.ps;
        fakes.convergent = c.convergent;
        // A new body for each case, so a model made in an earlier case is not counted for this
        // one.
        const tag_t b = body();
        Nx_Feature_Spec spec;
        spec.kind = "EXTRUDE";
        spec.body = b;
        tag_t feature = NULL_TAG;
        ASSERT_EQ(nx_create_feature(&spec, &feature), 0);
        std::string log;
        read({b}, &log);
        // The question is put once for each read and also when the B-rep turns out to have a face,
        // since the body's one feature is listed in all four cases.
        EXPECT_EQ(fakes.convergent_asked, std::vector<int>{static_cast<int>(feature)});
        int n = 0;
        tag_t* models = nullptr;
        ASSERT_EQ(UF_FACET_ask_models_of_solid(b, &n, &models), 0);
        const tag_t model = n > 0 ? models[0] : NULL_TAG;
        UF_free(models);
        ASSERT_EQ(n, c.model ? 1 : 0) << log;
        // Without a model the tag searched for is NULL_TAG, which no slot of this type carries, so
        // the result is -1 as the case expects.
        const int fsol = find(GCO_FSOL, static_cast<int>(model));
        EXPECT_EQ(fsol > 0, c.model) << log;
        // A read that gave up left no B-rep, so the checks on the first slot do not apply; for the
        // convergent body that slot can hold the model itself.
        if (c.ps == PS_GAVE_UP) continue;
        const GCO_Data& brep = block_.gco_data[FIRST_ID];
        ASSERT_NE(brep.header, nullptr);
        EXPECT_EQ(brep.header->entity_type, GCO_BREP);
        EXPECT_EQ(brep.he_id, c.model ? -static_cast<int>(b) : static_cast<int>(b));
        if (c.model) {
            // The retired B-rep points at the model that took its place, and the model's slot
            // comes after it because the B-rep was already in the block.
            EXPECT_EQ(brep.tg_id, -static_cast<int>(model));
            EXPECT_GT(fsol, FIRST_ID);
        }
    }
}

// The second form: the model made for a body is read by the second form's reader and tied to
// the body's B-rep both ways, under the second form's type.
TEST_F(Solid_Routes_Test, CreateFacetsOfTheSecondFormTieAnFsol2ToItsBrep)
{
    addin_options.body.create_facet = CREATE_FACET_ALL;
    addin_options.body.facet_solid_read = 1;
    addin_options.body.fsol2 = 1;
    const tag_t b = body();
    std::string log;
    read({b}, &log);
    const int brep = find(GCO_BREP, static_cast<int>(b));
    ASSERT_GT(brep, 0) << log;
    int n = 0;
    tag_t* models = nullptr;
    ASSERT_EQ(UF_FACET_ask_models_of_solid(b, &n, &models), 0);
    ASSERT_EQ(n, 1);
    // The tag is copied out before the array is freed, as the checks below still need it.
    const tag_t model = models[0];
    UF_free(models);
    const int fsol2 = find(GCO_FSOL2, static_cast<int>(model));
    ASSERT_GT(fsol2, 0) << log;
    // The same tag must not turn up under the first form's type, or the model would have been read
    // by both readers.
    EXPECT_EQ(find(GCO_FSOL, static_cast<int>(model)), -1);
    int partner = 0;
    EXPECT_EQ(get_body_facet_association(block_.gco_data, fsol2, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(b));
    EXPECT_EQ(get_body_facet_association(block_.gco_data, brep, &partner), 1);
    EXPECT_EQ(partner, static_cast<int>(model));
}

// A body the stand-in refuses to facet gets no model: the refusal is reported, nothing is read
// for it but its B-rep, and the B-rep carries no partner.
TEST_F(Solid_Routes_Test, CreateFacetsOfABodyThatCannotBeFacetedReadsItsBrepAlone)
{
    addin_options.body.create_facet = CREATE_FACET_ALL;
    addin_options.body.facet_solid_read = 1;
    const tag_t b = body();
    // Makes the facetting call fail during the read. The faults are cleared straight after it so
    // that they do not reach later calls.
    ASSERT_EQ(nx_inject_faults("UF_FACET_facet_solid=ifail:947003@1"), 0);
    std::string log;
    read({b}, &log);
    nx_clear_faults();
    EXPECT_TRUE(has(log, "calling UF_FACET_facet_solid")) << log;
    const int brep = find(GCO_BREP, static_cast<int>(b));
    ASSERT_GT(brep, 0) << log;
    // The B-rep is the last slot filled, so no slot was left over from the failed attempt at a
    // model.
    EXPECT_EQ(block_.num_ents, brep + 1) << log;
    int partner = 0;
    EXPECT_EQ(get_body_facet_association(block_.gco_data, brep, &partner), 0);
}

// Neither reading nor making facets: a facet model, with or without its solid, is not read.
TEST_F(Solid_Routes_Test, FacetModelsAreSkippedWhenNoFacetsAreRead)
{
    addin_options.body.read_facet = READ_FACET_NONE;
    addin_options.body.create_facet = CREATE_FACET_NONE;
    tag_t imported = NULL_TAG, faceted = NULL_TAG;
    // This model is built from a single triangle and belongs to no solid, while the other one
    // comes from facetting a body. Together they cover both kinds of model.
    ASSERT_EQ(UF_FACET_create_model(UF_PART_ask_display_part(), &imported), 0);
    const double tri[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    int id = -1;
    ASSERT_EQ(UF_FACET_add_facet_to_model(imported, 3, tri, nullptr, nullptr, &id), 0);
    ASSERT_EQ(UF_FACET_model_edits_done(imported), 0);
    ASSERT_EQ(UF_FACET_facet_solid(body(), nullptr, &faceted), 0);
    std::string log;
    // The result is the starting index, so neither model took a slot, and leaving them out is not
    // reported as an error.
    EXPECT_EQ(read({imported, faceted}, &log), FIRST_ID) << log;
    EXPECT_FALSE(has(log, "Error for UG id")) << log;
}

} // namespace
