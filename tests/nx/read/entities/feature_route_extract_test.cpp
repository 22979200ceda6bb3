// The feature route of a body in a part with EXTRACT_BODY bodies: each extracted body into its
// detail while the EXTRACT_BODY features are suppressed (put back on every way out), then the rest
// as CSG; a body an EXTRACT_BODY copies left alone; and the body's feature audit record. The
// feature history reader is stood in for through feature_history_calls.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/body_history/extract_records.h"
#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/entities/feature_route.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

using namespace read_driver_test;

namespace {

// What the stand-in history reader is told to answer and what it was asked.
struct Fake_History {
    // Left empty, the count step answers 0 and makes no list, which sends the route down its way
    // for a body without extract features.
    std::vector<tag_t> extracts;   // the EXTRACT_BODY features, in list order
    // Kept apart from extracts so a promotion can be found by the search without being in the
    // EXTRACT_BODY list.
    std::vector<tag_t> next_order; // what get_next_extract_body finds, position by position
    // The default of -1 matches no position, so no search fails unless a test asks for it.
    int fail_next_at = -1;         // the position whose search fails (status 7)
    int detail_result = 0;
    std::vector<tag_t> unsuppress_in_detail; // features the detail step itself puts back
    int csg_result = 0;
    int referenced = -1;
    struct Detail {
        int body_id;
        tag_t extract;
        std::vector<int> suppressed; // of the extracts while the detail was made
    };
    std::vector<Detail> details;
    int csg_calls = 0, plain_calls = 0, replace_calls = 0;
    tag_t csg_source = NULL_TAG;
    // NULL_TAG stands both for a CSG step given no entry and for one not called, so tests read it
    // together with csg_calls.
    tag_t csg_extract = NULL_TAG;
    // -1 tells "never called" from a call with no features.
    int plain_features = -1;
    std::vector<int> suppressed_at_csg;
};
Fake_History* fake = nullptr;

// Answers in the order of the tags given: 1 suppressed, 0 not. A -1 in the result means the query
// left the value unset, so it cannot pass for either state.
std::vector<int> suppression_of(const std::vector<tag_t>& features)
{
    std::vector<int> out;
    for (tag_t t : features) {
        int s = -1;
        UF_MODL_ask_suppress_feature(t, &s);
        out.push_back(s);
    }
    return out;
}

// The list is made here and handed to the caller. With no extracts the caller's pointer is left
// untouched, so the caller must have set it beforehand.
int count_extracts(uf_list_s*, int, uf_list_s** extract_list)
{
    if (fake->extracts.empty()) return 0;
    UF_MODL_create_list(extract_list);
    for (tag_t t : fake->extracts) UF_MODL_put_list_item(*extract_list, t);
    return static_cast<int>(fake->extracts.size());
}

// position is the caller's cursor: it picks the answer and is then moved on, so repeated calls
// walk next_order. The body ids are invented from it, 100 for position 0 and 101 for position 1. A
// search past the end of next_order throws from at() instead of giving a wrong tag.
int next_extract(tag_t, int* body_id, int, tag_t* extract_tag, uf_list_s* extracted, int* position,
                 uf_list_s*)
{
    // Tested before any output is written, so a failed search leaves the caller's tag, body id,
    // list and position from the search before.
    if (*position == fake->fail_next_at) return 7;
    *extract_tag = fake->next_order.at(static_cast<size_t>(*position));
    *body_id = 100 + *position;
    UF_MODL_put_list_item(extracted, *extract_tag);
    ++*position;
    return 0;
}

// extract is dereferenced without a check, so the route has to find the feature's entry in
// extract_bodies before it calls this step.
int make_detail(tag_t, tag_t body_id, Extract_Body* extract, GCO_Data*, int, int*, int, int,
                uf_list_s*, Feature_Process_List*, int*, int*, const char*)
{
    // The suppression is noted before the loop below puts features back, so the record shows the
    // state the detail step was entered with.
    fake->details.push_back(
        {static_cast<int>(body_id), extract->extract_tag, suppression_of(fake->extracts)});
    // Sets the state directly on the feature data, not through UF_MODL_unsuppress_feature, so the
    // journal holds no unsuppress call from here and a count of them is the route's own.
    for (tag_t t : fake->unsuppress_in_detail) {
        Nx_Feature_Data data;
        data.suppressed = 0;
        nx_set_feature_data(t, &data);
    }
    return fake->detail_result;
}

// With nothing to report, *referenced is left as the caller initialised it; otherwise it gets the
// tag of the body asked about.
int referenced_extract(tag_t body, uf_list_s*, int* referenced)
{
    if (fake->referenced != -1) *referenced = static_cast<int>(body);
    return 0;
}

int replace_extracted(tag_t, int, uf_list_s**)
{
    ++fake->replace_calls;
    return 0;
}

// Unlike the detail step this one accepts a null extract, which is how the route passes a body
// with no extract entry.
int body_into_csg(tag_t, tag_t source, Extract_Body* extract, GCO_Data*, int, int*, int, int,
                  uf_list_s*, Feature_Process_List*, int*, int*, const char*)
{
    ++fake->csg_calls;
    fake->csg_source = source;
    fake->csg_extract = extract != nullptr ? extract->extract_tag : NULL_TAG;
    fake->suppressed_at_csg = suppression_of(fake->extracts);
    return fake->csg_result;
}

// Shares csg_result with body_into_csg, so a test sets one answer whichever way the route goes and
// tells the two apart by their call counts.
int features_into_csg(tag_t, int, GCO_Data*, int, int*, int, int, int num_features, uf_list_s*,
                      Feature_Process_List*, int*, int*)
{
    ++fake->plain_calls;
    fake->plain_features = num_features;
    return fake->csg_result;
}

class Feature_Route_Extract_Test : public Read_Driver_Test {
protected:
    void SetUp() override
    {
        Read_Driver_Test::SetUp();
        fake = &fake_;
        feature_history_calls.count_extract_features = count_extracts;
        feature_history_calls.get_next_extract_body = next_extract;
        feature_history_calls.process_extract_body_into_detail = make_detail;
        feature_history_calls.is_referenced_extract_body = referenced_extract;
        feature_history_calls.replace_extracted_features = replace_extracted;
        feature_history_calls.process_body_into_csg = body_into_csg;
        feature_history_calls.process_features_into_csg = features_into_csg;
        new_part("extracts.prt");
        const double corner[3] = {0, 0, 0}, xa[3] = {1, 0, 0}, ya[3] = {0, 1, 0};
        const double lengths[3] = {0.01, 0.01, 0.01};
        int kernel_body = 0;
        ASSERT_EQ(kernel_make_block(corner, xa, ya, lengths, &kernel_body), 0);
        // The kernel's own id is not an NX tag; the route and the feature calls take the tag made
        // from it here.
        ASSERT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body_), 0);
        // The capacity of 8 must agree with the one read() passes to the route.
        ASSERT_EQ(expand_gco_block(&block_, 8), 0);
        block_.num_ents = 1;
        list_.push_back(Feature_Process_Entry{});
        // The queue holds the body under its negated tag, so body 57 is entered as -57. The audit
        // counts are taken from the entry found this way.
        list_[0].body_tag = -static_cast<int>(body_);
        // A nonzero count sends the body through the extract steps; with 0 the route goes straight
        // to the plain feature step.
        nx_reader_state.num_extract_body_solids = 1;
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        feature_history_calls = default_feature_history_calls();
        fake = nullptr;
        Read_Driver_Test::TearDown();
    }

    tag_t feature(const char* kind)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body_;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        return tag;
    }

    // Two EXTRACT_BODY features after a block, each with its entry unless told otherwise.
    void two_extracts(bool second_listed = true)
    {
        feature("BLOCK");
        e1_ = feature("EXTRACT_BODY");
        e2_ = feature("EXTRACT_BODY");
        // Search order equals list order here, so position 0 finds e1_ and position 1 finds e2_.
        fake_.extracts = fake_.next_order = {e1_, e2_};
        for (tag_t t : fake_.extracts) {
            // The feature is still counted and found, but has no record in extract_bodies, which
            // the route has to treat as an error.
            if (t == e2_ && !second_listed) continue;
            Extract_Body x;
            x.extract_tag = t;
            x.extract_name = "EXTRACT_BODY";
            nx_reader_state.extract_bodies.push_back(x);
        }
    }

    int read(std::string* log = nullptr, const char* part = "extracts.prt")
    {
        // A value no case expects, so a result that was never assigned cannot be taken for
        // success.
        int result = 12345;
        const std::string text = messages([&] {
            result = read_solid_features_ug(body_, 0, block_.gco_data, 8, &block_.num_ents, &merge_,
                                            0, &list_, part);
        });
        if (log != nullptr) *log = text;
        return result;
    }

    tag_t body_ = NULL_TAG, e1_ = NULL_TAG, e2_ = NULL_TAG;
    int merge_ = 0;
    Feature_Process_List list_;
    Fake_History fake_;
};

TEST_F(Feature_Route_Extract_Test, EachExtractedBodyBecomesADetailWhileSuppressedThenTheRestCsg)
{
    two_extracts();
    std::string log;
    EXPECT_EQ(read(&log), 0);
    // Starts with a blank because the route writes one before each tag: tags 12 and 13 are logged
    // as "Tags : " followed by " 12 13", with two blanks after the colon.
    const std::string tags = " " + std::to_string(e1_) + " " + std::to_string(e2_);
    EXPECT_TRUE(has(log, "<FEAT> - No of EXTRACT_BODY features = 2")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - Tags : " + tags)) << log;
    EXPECT_TRUE(
        has(log, "<FEAT> - EXTRACT_BODY tag " + std::to_string(e2_) + " is suppress status = 1"))
        << log;
    ASSERT_EQ(fake_.details.size(), 2u);
    EXPECT_EQ(fake_.details[0].body_id, 100);
    EXPECT_EQ(fake_.details[0].extract, e1_);
    EXPECT_EQ(fake_.details[1].body_id, 101);
    EXPECT_EQ(fake_.details[1].extract, e2_);
    // Both features are suppressed during the first detail as well as the second, so the whole
    // list is suppressed before any detail is made and stays so until the last.
    for (const Fake_History::Detail& d : fake_.details)
        EXPECT_EQ(d.suppressed, (std::vector<int>{1, 1}));
    // The CSG step sees the part as it was, and the entry found last.
    EXPECT_EQ(fake_.csg_calls, 1);
    EXPECT_EQ(fake_.suppressed_at_csg, (std::vector<int>{0, 0}));
    EXPECT_EQ(fake_.csg_source, body_);
    EXPECT_EQ(fake_.csg_extract, e2_);
    EXPECT_EQ(suppression_of({e1_, e2_}), (std::vector<int>{0, 0}));
}

TEST_F(Feature_Route_Extract_Test, OnlyTheExtractFeaturesStillSuppressedAreUnsuppressed)
{
    struct Case {
        const char* what;
        bool first, second; // put back by the detail step itself
        // Counts calls, not features: two features still suppressed are put back by one call, and
        // with none left no call is made.
        int unsuppress_calls;
    };
    const Case cases[] = {{"none put back", false, false, 1},
                          {"the first put back", true, false, 1},
                          {"both put back", true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nx_reader_state.extract_bodies.clear();
        fake_ = Fake_History{};
        two_extracts();
        if (c.first) fake_.unsuppress_in_detail.push_back(e1_);
        if (c.second) fake_.unsuppress_in_detail.push_back(e2_);
        // Cleared after the features are made, so the journal searched below holds what the read
        // did.
        nx_journal_clear();
        EXPECT_EQ(read(), 0);
        const std::string journal = nx_journal_text();
        int calls = 0;
        for (size_t at = journal.find("UF_MODL_unsuppress_feature"); at != std::string::npos;
             at = journal.find("UF_MODL_unsuppress_feature", at + 1))
            ++calls;
        EXPECT_EQ(calls, c.unsuppress_calls) << journal;
        EXPECT_EQ(suppression_of({e1_, e2_}), (std::vector<int>{0, 0}));
    }
}

struct Way_Out {
    const char* what;
    bool second_listed;
    int detail_result;
    int csg_result;
    int result;
    size_t details;
    int csg_calls;
    const char* line;
};

TEST_F(Feature_Route_Extract_Test, TheExtractFeaturesAreUnsuppressedOnEveryWayOut)
{
    const Way_Out cases[] = {
        {"no entry for the second", false, 0, 0, -99, 1, 0, "<FEAT> - Error - NULL extract tag"},
        {"a detail gives up", true, -99, 0, -99, 1, 0, nullptr},
        {"the CSG step gives up", true, 0, -99, -99, 2, 1, nullptr},
        {"the CSG step fails otherwise", true, 0, 3, 3, 2, 1, nullptr},
    };
    for (const Way_Out& c : cases) {
        SCOPED_TRACE(c.what);
        nx_reader_state.extract_bodies.clear();
        fake_ = Fake_History{};
        // Set after the reset above, which would wipe them, and before two_extracts, which touches
        // just the two tag lists.
        fake_.detail_result = c.detail_result;
        fake_.csg_result = c.csg_result;
        two_extracts(c.second_listed);
        std::string log;
        EXPECT_EQ(read(&log), c.result);
        EXPECT_EQ(fake_.details.size(), c.details);
        EXPECT_EQ(fake_.csg_calls, c.csg_calls);
        // Looked at after the read has returned, so it covers early returns such as a first detail
        // answering -99, where the second detail and the CSG step never run.
        EXPECT_EQ(suppression_of({e1_, e2_}), (std::vector<int>{0, 0}));
        if (c.line != nullptr) {
            EXPECT_TRUE(has(log, c.line)) << log;
        }
    }
}

TEST_F(Feature_Route_Extract_Test, AFailedSearchEndsTheDetailsAndTheCsgStepStillRuns)
{
    two_extracts();
    // The first search succeeds and moves the position to 1; the second answers 7. That leaves one
    // detail, and e1_ as the last entry found for the CSG step.
    fake_.fail_next_at = 1;
    std::string log;
    // A failed search is logged but is not an error of the read, unlike a feature without an
    // entry, which gives -99.
    EXPECT_EQ(read(&log), 0);
    EXPECT_EQ(fake_.details.size(), 1u);
    EXPECT_EQ(fake_.csg_calls, 1);
    EXPECT_EQ(fake_.csg_extract, e1_);
    EXPECT_TRUE(has(log, "<FEAT> - error processing get_next_extract_body (7)")) << log;
    EXPECT_EQ(suppression_of({e1_, e2_}), (std::vector<int>{0, 0}));
}

TEST_F(Feature_Route_Extract_Test, ABodyWithoutExtractFeaturesIsLeftWhenAnExtractCopiesIt)
{
    feature("BLOCK");
    fake_.referenced = 1;
    std::string log;
    // Leaving the body out counts as success: its geometry is read with the body that copies it.
    EXPECT_EQ(read(&log), 0);
    EXPECT_EQ(fake_.csg_calls, 0);
    EXPECT_EQ(fake_.replace_calls, 0);
    EXPECT_TRUE(
        has(log, "<FEAT> - Body " + std::to_string(body_) + " is a referenced EXTRACT_BODY"))
        << log;
    // Not a copy: its list rewritten, then the whole body as CSG with no extract entry.
    fake_.referenced = -1;
    // A value the route would not return by itself on success, so the result below shows that the
    // CSG step's answer is passed on.
    fake_.csg_result = -99;
    EXPECT_EQ(read(), -99);
    EXPECT_EQ(fake_.replace_calls, 1);
    EXPECT_EQ(fake_.csg_calls, 1);
    EXPECT_EQ(fake_.csg_source, body_);
    EXPECT_EQ(fake_.csg_extract, NULL_TAG);
    EXPECT_EQ(fake_.plain_calls, 0);
}

TEST_F(Feature_Route_Extract_Test, APartWithoutExtractBodiesReadsThePlainBodyThroughItsFeatures)
{
    nx_reader_state.num_extract_body_solids = 0;
    feature("BLOCK");
    feature("SIMPLE_HOLE");
    fake_.csg_result = 0;
    EXPECT_EQ(read(), 0);
    EXPECT_EQ(fake_.plain_calls, 1);
    // The block and the hole: the route passes the length of the body's own feature list.
    EXPECT_EQ(fake_.plain_features, 2);
    EXPECT_EQ(fake_.csg_calls, 0);
}

TEST_F(Feature_Route_Extract_Test, APromotionOfABodyThatIsNoOccurrenceReadsTheBodyItself)
{
    feature("BLOCK");
    const tag_t promotion = feature("PROMOTION");
    fake_.extracts.clear();
    fake_.next_order = {promotion};
    Extract_Body x;
    x.extract_tag = promotion;
    x.extract_name = "PROMOTION";
    nx_reader_state.extract_bodies.push_back(x);
    // One counted feature, no EXTRACT_BODY list.
    feature_history_calls.count_extract_features = [](uf_list_s*, int, uf_list_s**) { return 1; };
    std::string log;
    EXPECT_EQ(read(&log), 0);
    EXPECT_EQ(fake_.details.size(), 1u);
    EXPECT_EQ(fake_.csg_source, body_);
    EXPECT_EQ(fake_.csg_extract, promotion);
    EXPECT_TRUE(has(log, "<FEAT> - body tag '" + std::to_string(body_) + "' is not an occurrence"))
        << log;
}

TEST_F(Feature_Route_Extract_Test, APromotionOfAnOccurrenceReadsItsPrototypeInTheCsgStep)
{
    // a.prt holds b.prt's block as an occurrence; the promotion feature is a.prt's.
    ASSERT_EQ(UF_PART_close_all(), 0);
    const std::string solid = nx_test::block_solid_record(path("shape.prt"));
    ASSERT_FALSE(solid.empty());
    nx_test::write_text(path("b.prt"), nx_test::part_file("b", 2, {solid}));
    nx_test::write_text(path("a.prt"),
                        nx_test::part_file("a", 2, {nx_test::component(1, "b.prt", "", "B")}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    tag_t occurrence = NULL_TAG;
    // The solids of a.prt are searched because the occurrence belongs to the assembly, while its
    // prototype lives in b.prt.
    for (const tag_t t : nx_test::objects_of_type(a, UF_solid_type))
        if (UF_ASSEM_is_occurrence(t)) occurrence = t;
    ASSERT_NE(occurrence, NULL_TAG);
    body_ = occurrence;
    list_[0].body_tag = -static_cast<int>(occurrence);
    Nx_Feature_Spec spec;
    spec.kind = "PROMOTION";
    tag_t promotion = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &promotion), 0);
    fake_.next_order = {promotion};
    Extract_Body x;
    x.extract_tag = promotion;
    x.extract_name = "PROMOTION";
    nx_reader_state.extract_bodies.push_back(x);
    feature_history_calls.count_extract_features = [](uf_list_s*, int, uf_list_s**) { return 1; };
    std::string log;
    EXPECT_EQ(read(&log), 0) << log;
    EXPECT_EQ(fake_.details.size(), 1u) << log << nx_journal_text();
    EXPECT_EQ(fake_.csg_calls, 1);
    EXPECT_EQ(fake_.csg_source, UF_ASSEM_ask_prototype_of_occ(occurrence));
    EXPECT_NE(fake_.csg_source, occurrence);
    // Needed beside the comparison with the prototype, which would also hold if both sides were
    // NULL_TAG.
    EXPECT_NE(fake_.csg_source, NULL_TAG);
}

// One audit record to expect, split around the seconds because the time taken varies. A read that
// gives up with -99 writes a bare record with further fields; a successful one is wrapped in
// #BODY_RECORD and a closing #.
struct Audit_Case {
    const char* part;
    int csg_result;
    std::string prefix; // up to the seconds
    std::string rest;   // after them
};

TEST_F(Feature_Route_Extract_Test, TheAuditRecordCarriesTheEntrysCountsAndThePartsFileName)
{
    feature("BLOCK");
    // The body has a single feature, so a 10 in the record can come from this entry and not from a
    // count of the body's list.
    list_[0].num_feat = 10;
    list_[0].num_failed = 1;
    list_[0].num_partial = 2;
    list_[0].num_suppressed = 1;
    list_[0].num_unsupported = 3;
    list_[0].num_noproc_ref = 0;
    const std::string b = std::to_string(body_);
    // successful 10 - 1 - 2 - 1 - 3 = 3; failed and partial 3.
    const Audit_Case cases[] = {
        {"/parts/a/gear.prt", -99, "gear.prt," + b + ",", ",10,3,3,3,0,0,1,NA,NA,NA"},
        {"C:\\parts\\gear.prt", 0, "#BODY_RECORD gear.prt," + b + ",", ",10,3,3,3,0#"},
        {"plain.prt", 0, "#BODY_RECORD plain.prt," + b + ",", ",10,3,3,3,0#"},
    };
    nx_reader_state.num_extract_body_solids = 0;
    for (const Audit_Case& c : cases) {
        SCOPED_TRACE(c.part);
        // Result and name length together give every case its own file: audit-9917.txt,
        // audit017.txt and audit09.txt. The first two paths are both 17 characters long and differ
        // by the result.
        const std::string file = path(std::string("audit") + std::to_string(c.csg_result) +
                                      std::to_string(std::strlen(c.part)) + ".txt");
        setenv("KW_FEATURE_AUDIT_FILE", file.c_str(), 1);
        ASSERT_EQ(open_feature_audit_file(), 0);
        fake_.csg_result = c.csg_result;
        EXPECT_EQ(read(nullptr, c.part), c.csg_result);
        // Closed before it is read back, so the record has been written out in full.
        close_feature_audit_file();
        std::ifstream in(file);
        std::string line;
        ASSERT_TRUE(std::getline(in, line));
        ASSERT_EQ(line.compare(0, c.prefix.size(), c.prefix), 0) << line;
        // The seconds the read took: a whole number, 0 or 1 for a stand-in read.
        size_t end = 0;
        // In "#BODY_RECORD gear.prt,57,0,10,3,3,3,0#" the prefix ends after "57,"; stoi reads the
        // 0, stops at the comma and sets end to 1, so the rest is compared from ",10".
        const int seconds = std::stoi(line.substr(c.prefix.size()), &end);
        EXPECT_TRUE(seconds == 0 || seconds == 1) << line;
        EXPECT_EQ(line.compare(c.prefix.size() + end, c.rest.size(), c.rest), 0) << line;
        EXPECT_FALSE(std::getline(in, line)); // one record a body
    }
    // A body the queue does not hold is still recorded, with no counts.
    const std::string file = path("unqueued.txt");
    setenv("KW_FEATURE_AUDIT_FILE", file.c_str(), 1);
    ASSERT_EQ(open_feature_audit_file(), 0);
    // Without an entry there are no counts to copy, so the record shows zeros although the body
    // has a feature.
    list_.clear();
    fake_.csg_result = 0;
    EXPECT_EQ(read(nullptr, "/p/q.prt"), 0);
    close_feature_audit_file();
    std::ifstream in(file);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const std::string prefix = "#BODY_RECORD q.prt," + b + ",";
    ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << line;
    EXPECT_NE(line.find(",0,0,0,0,0#"), std::string::npos) << line;
    // The environment outlives the test, so the variable is removed to keep later tests from
    // opening this file.
    unsetenv("KW_FEATURE_AUDIT_FILE");
    // No audit file open: the read writes none.
    EXPECT_EQ(read(), 0);
}

} // namespace
