// The extract-body records and the feature lists around them, on features as data: a parent body
// B with features of known sequence numbers, and bodies whose EXTRACT_BODY, PROMOTION or
// LINKED_BODY features reference B as their tool body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/body_history/extract_records.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::has;

namespace {

// Builds bodies and features in the test session, runs the extract-record functions over them and
// checks the returned values together with the records left in nx_reader_state. SetUp gives
// parent_ four features and leaves holder_ empty; a test then adds copying features to holder_,
// wraps their tags in UF lists and calls the function under test. next() searches on behalf of
// holder_, so holder_ must already name the body that owns the listed features. Lists made by
// list_of belong to the fixture and are freed in TearDown.
class Extract_Records_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        parent_ = solid_block(0);
        holder_ = solid_block(1);
        // The numbers in the names are 1, 2, 4 and 7, with gaps, so an extract numbered 3, 5 or 9
        // falls between or beyond them and its cut-off is unambiguous. The expected lists below
        // rely on this order.
        f_ = {named("BLOCK", parent_, "BLOCK(1)"), named("BOSS", parent_, "BOSS(2)"),
              named("SIMPLE_HOLE", parent_, "SIMPLE_HOLE(4)"), named("BLEND", parent_, "BLEND(7)")};
    }
    void TearDown() override
    {
        // Taken by reference because the delete call wants the address of the list pointer. The
        // lists go before the base fixture's own teardown runs.
        for (uf_list_s*& l : lists_) UF_MODL_delete_list(&l);
        Reader_Filter_Test::TearDown();
    }

    // Creates the feature, then overwrites its data so that it carries a chosen name, and with it
    // a chosen sequence number. Only one count is sent, that of the parents, so when descriptions
    // are given they must match the parents entry for entry.
    tag_t named(const char* kind, tag_t body, const char* name,
                const std::vector<tag_t>& parents = {},
                const std::vector<const char*>& descriptions = {})
    {
        const tag_t f = feature(kind, body, parents, descriptions);
        Nx_Feature_Data data;
        data.name = name;
        data.parents = parents.empty() ? nullptr : parents.data();
        data.descriptions = descriptions.empty() ? nullptr : descriptions.data();
        data.parent_count = static_cast<int>(parents.size());
        EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        return f;
    }
    // A copying feature of the holder with the parent body as its tool body.
    tag_t copy_of(const char* kind, const char* name, tag_t parent, tag_t holder = NULL_TAG)
    {
        // Without an explicit holder the feature lands on whatever holder_ is at that moment. The
        // "Tool Body" description matters: an EXTRACT_BODY whose parent is described otherwise
        // fails the search.
        return named(kind, holder != NULL_TAG ? holder : holder_, name, {parent}, {"Tool Body"});
    }

    // The list stays owned by lists_, so a test must not delete it itself.
    uf_list_s* list_of(const std::vector<tag_t>& tags)
    {
        uf_list_s* l = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&l), 0);
        for (tag_t t : tags) EXPECT_EQ(UF_MODL_put_list_item(l, t), 0);
        lists_.push_back(l);
        return l;
    }
    // Reads the items by index from 0, so comparing the result checks the order as well as the
    // members. The list is not freed here.
    static std::vector<tag_t> tags_of(uf_list_s* l)
    {
        int n = 0;
        UF_MODL_ask_list_count(l, &n);
        std::vector<tag_t> tags(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) UF_MODL_ask_list_item(l, i, &tags[i]);
        return tags;
    }

    // get_next_extract_body over the holder's list from *position.
    int next(uf_list_s* features, int* position, tag_t* extract, int* body_id,
             std::vector<tag_t>* extracted, std::string* log = nullptr)
    {
        // A fresh output list for each call, so *extracted shows what this search alone collected
        // and nothing from an earlier one.
        uf_list_s* out = list_of({});
        int n = 0;
        UF_MODL_ask_list_count(features, &n);
        // A value no test expects, so a result that was never assigned cannot pass for success.
        int result = 12345;
        const std::string text = messages([&] {
            result = get_next_extract_body(holder_, body_id, n, extract, out, position, features);
        });
        if (log != nullptr) *log = text;
        *extracted = tags_of(out);
        return result;
    }

    // Finds the first record of the extract, or nullptr. The pointer leads into the reader state's
    // own container, so look the record up again after a search or a clear.
    static Extract_Body* record(tag_t extract)
    {
        for (Extract_Body& x : nx_reader_state.extract_bodies)
            if (x.extract_tag == extract) return &x;
        return nullptr;
    }

    tag_t parent_ = NULL_TAG, holder_ = NULL_TAG;
    std::vector<tag_t> f_;
    std::vector<uf_list_s*> lists_;
};

TEST_F(Extract_Records_Test, TheToolBodyDescriptionIsAToolBody)
{
    EXPECT_EQ(get_parent_type_from_string("Tool Body"), TOOL_BODY);
}

TEST_F(Extract_Records_Test, CountsTheThreeKindsAndListsTheExtractBodiesOnly)
{
    const tag_t e1 = copy_of("EXTRACT_BODY", "EXTRACT_BODY(2)", parent_);
    const tag_t p = copy_of("PROMOTION", "PROMOTION(3)", parent_);
    const tag_t l = copy_of("LINKED_BODY", "LINKED_BODY(4)", parent_);
    const tag_t e2 = copy_of("EXTRACT_BODY", "EXTRACT_BODY(5)", parent_);
    uf_list_s* extracts = nullptr;
    std::string log = messages([&] {
        // The BLOCK at the front is not counted, which leaves 4 of the 5 items.
        EXPECT_EQ(count_body_extract_features(list_of({f_[0], e1, p, l, e2}), 5, &extracts), 4);
    });
    ASSERT_NE(extracts, nullptr);
    // The function made this list and left it to its caller, so it joins the ones TearDown frees.
    lists_.push_back(extracts);
    EXPECT_EQ(tags_of(extracts), (std::vector<tag_t>{e1, e2}));
    EXPECT_TRUE(has(log, "<FEAT> - 2 - tag '" + std::to_string(p) + "' type 'PROMOTION'")) << log;
    // Without EXTRACT_BODY features no list is made; only the first count are looked at.
    uf_list_s* none = nullptr;
    messages([&] { EXPECT_EQ(count_body_extract_features(list_of({f_[0], p, l}), 3, &none), 2); });
    EXPECT_EQ(none, nullptr);
    // The count passed is 1, so the LINKED_BODY in second place is not reached.
    messages([&] { EXPECT_EQ(count_body_extract_features(list_of({p, l}), 1, &none), 1); });
}

TEST_F(Extract_Records_Test, AnExtractOfSequenceFiveTakesTheParentsFeaturesBelowFive)
{
    const tag_t e = copy_of("EXTRACT_BODY", "EXTRACT_BODY(5)", parent_);
    const tag_t blend = named("BLEND", holder_, "BLEND(6)");
    int position = 0, body_id = -1;
    tag_t extract = 99;
    std::vector<tag_t> extracted;
    std::string log;
    EXPECT_EQ(next(list_of({e, blend}), &position, &extract, &body_id, &extracted, &log), 0) << log;
    EXPECT_EQ(extract, e);
    EXPECT_EQ(body_id, static_cast<int>(parent_));
    // The position is the index just after the extract found: e is at 0, so the next search would
    // begin at the BLEND at 1.
    EXPECT_EQ(position, 1);
    EXPECT_EQ(extracted, (std::vector<tag_t>{f_[0], f_[1], f_[2]}));
    const Extract_Body* x = record(e);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->extract_name, "EXTRACT_BODY(5)");
    EXPECT_EQ(x->parent_body_id, static_cast<int>(parent_));
    // Two bodies are easily confused here: the record's body_id is the body holding the extract,
    // while the body_id handed back by the search is the copied parent.
    EXPECT_EQ(x->body_id, holder_);
    EXPECT_EQ(x->detail_id, -1);
    EXPECT_EQ(x->ditto_id, -1);
    EXPECT_EQ(x->num_feat, 3);
    EXPECT_EQ(x->feat_tags, (std::vector<tag_t>{f_[0], f_[1], f_[2]}));
    EXPECT_EQ(x->feat_names, (std::vector<std::string>{"BLOCK(1)", "BOSS(2)", "SIMPLE_HOLE(4)"}));
    EXPECT_TRUE(has(log, "<FEAT> - feature 'EXTRACT_BODY(5)' - operation number = 5")) << log;
}

TEST_F(Extract_Records_Test, APromotionOrLinkedBodyCopiesEveryFeature)
{
    // Both kinds are numbered 2, yet all four features are expected. With the rule for
    // EXTRACT_BODY only BLOCK(1) would be copied.
    for (const char* kind : {"PROMOTION", "LINKED_BODY"}) {
        SCOPED_TRACE(kind);
        const tag_t holder = solid_block(5);
        // next() passes holder_ on, so it has to follow the new body of each round.
        holder_ = holder;
        const tag_t p = copy_of(kind, (std::string(kind) + "(2)").c_str(), parent_, holder);
        int position = 0, body_id = -1;
        tag_t extract = NULL_TAG;
        std::vector<tag_t> extracted;
        EXPECT_EQ(next(list_of({p}), &position, &extract, &body_id, &extracted), 0);
        EXPECT_EQ(extract, p);
        EXPECT_EQ(extracted, f_);
        ASSERT_NE(record(p), nullptr);
        EXPECT_EQ(record(p)->num_feat, 4);
    }
}

TEST_F(Extract_Records_Test, ASecondSearchStartsAfterTheFirstAndTheBodyPassRecordIsCompleted)
{
    const tag_t other = solid_block(2);
    const tag_t o1 = named("BLOCK", other, "BLOCK(1)");
    const tag_t e1 = copy_of("EXTRACT_BODY", "EXTRACT_BODY(3)", parent_);
    const tag_t blend = named("BLEND", holder_, "BLEND(4)");
    const tag_t e2 = copy_of("EXTRACT_BODY", "EXTRACT_BODY(9)", other);
    // The body pass noted e2 with the copied body negated.
    Extract_Body noted;
    noted.extract_tag = e2;
    noted.extract_name = "EXTRACT_BODY";
    // The negative id marks a record as noted but not completed; the search is expected to turn it
    // positive and replace the name that has no number.
    noted.parent_body_id = -static_cast<int>(other);
    noted.body_id = holder_;
    nx_reader_state.extract_bodies.push_back(noted);
    uf_list_s* features = list_of({e1, blend, e2});
    int position = 0, body_id = -1;
    tag_t extract = NULL_TAG;
    std::vector<tag_t> extracted;
    EXPECT_EQ(next(features, &position, &extract, &body_id, &extracted), 0);
    EXPECT_EQ(extract, e1);
    EXPECT_EQ(position, 1);
    EXPECT_EQ(extracted, (std::vector<tag_t>{f_[0], f_[1]}));
    EXPECT_EQ(next(features, &position, &extract, &body_id, &extracted), 0);
    EXPECT_EQ(extract, e2);
    EXPECT_EQ(body_id, static_cast<int>(other));
    // The search resumes at 1, passes the BLEND there, finds e2 at 2 and leaves 3, the length of
    // the list.
    EXPECT_EQ(position, 3);
    EXPECT_EQ(extracted, (std::vector<tag_t>{o1}));
    EXPECT_EQ(nx_reader_state.extract_bodies.size(), 2u); // e2's record completed, not added
    EXPECT_EQ(record(e2)->parent_body_id, static_cast<int>(other));
    EXPECT_EQ(record(e2)->extract_name, "EXTRACT_BODY(9)");
    // Past the last: none found, the position at the end, the body left.
    body_id = 77;
    EXPECT_EQ(next(features, &position, &extract, &body_id, &extracted), 0);
    EXPECT_EQ(extract, NULL_TAG);
    EXPECT_EQ(body_id, 77);
    EXPECT_EQ(position, 3);
    // A record done already ends the search at once with the body it copies.
    position = 0;
    EXPECT_EQ(next(features, &position, &extract, &body_id, &extracted), 0);
    EXPECT_EQ(extract, e1);
    EXPECT_EQ(body_id, static_cast<int>(parent_));
    // The features are not collected a second time: the extract is reported with an empty list,
    // and the copied tags are found only in its record.
    EXPECT_TRUE(extracted.empty());
}

TEST_F(Extract_Records_Test, AnExtractThatCopiesNothingIsAFailureNotAFind)
{
    struct Case {
        const char* what;
        const char* name;
        bool tool_body;
        const char* line; // set: only the collection failed, the walk went on past it
    };
    // The first extract describes its parent as "Target Body", the second has no number to compare
    // with, and the third is numbered 1 while the parent's lowest feature is also 1, so none lies
    // below it.
    const Case cases[] = {
        {"no tool body", "EXTRACT_BODY(5)", false, nullptr},
        {"no sequence number", "EXTRACT_BODY", true, nullptr},
        {"nothing below it", "EXTRACT_BODY(1)", true, "No features in 'EXTRACT_BODY(1)'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        holder_ = solid_block(3);
        const tag_t e = c.tool_body
                            ? copy_of("EXTRACT_BODY", c.name, parent_)
                            : named("EXTRACT_BODY", holder_, c.name, {parent_}, {"Target Body"});
        int position = 0, body_id = 55;
        tag_t extract = NULL_TAG;
        std::vector<tag_t> extracted;
        std::string log;
        EXPECT_EQ(next(list_of({e}), &position, &extract, &body_id, &extracted, &log), -1) << log;
        // A failed search leaves the caller's body id as it was, here 55.
        EXPECT_EQ(body_id, 55);
        EXPECT_EQ(position, 1);
        if (c.line != nullptr) {
            EXPECT_TRUE(has(log, c.line)) << log;
            // The two sorts of failure both return -1 and differ in the extract tag: null when the
            // walk went on to the end, the failing extract when it stopped there.
            EXPECT_EQ(extract, NULL_TAG);
            // Left to be completed, not taken as done with nothing copied.
            EXPECT_LT(record(e)->parent_body_id, 0);
        } else {
            EXPECT_EQ(extract, e); // the walk ends at the extract that failed
        }
    }
}

TEST_F(Extract_Records_Test, AFailedExtractIsPassedOverForALaterOneAndAnNxFailureEndsTheWalk)
{
    const tag_t empty = copy_of("EXTRACT_BODY", "EXTRACT_BODY(1)", parent_);
    const tag_t good = copy_of("EXTRACT_BODY", "EXTRACT_BODY(3)", parent_);
    uf_list_s* features = list_of({empty, good});
    int position = 0, body_id = -1;
    tag_t extract = NULL_TAG;
    std::vector<tag_t> extracted;
    // The failure of the first extract does not show in the result once a later one succeeds.
    EXPECT_EQ(next(features, &position, &extract, &body_id, &extracted), 0);
    EXPECT_EQ(extract, good);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(extracted, (std::vector<tag_t>{f_[0], f_[1]}));
    struct Case {
        const char* fault;
        const char* line;
    };
    const Case cases[] = {
        {"UF_MODL_ask_feat_type=ifail:947007@1", "calling UF_MODL_ask_feat_type"},
        {"UF_MODL_ask_references_of_features=ifail:947007@1",
         "Failure to ask references_of_features"},
        {"UF_MODL_ask_body_feats=ifail:947007@1", "calling UF_MODL_ask_body_feats"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The search above completed a record for good. Left in place, it would end the next
        // search early, before the faulty call is reached.
        nx_reader_state.extract_bodies.clear();
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        position = 0;
        std::string log;
        // The NX code itself comes back, not the -1 used for an extract that copies nothing.
        EXPECT_EQ(next(list_of({good}), &position, &extract, &body_id, &extracted, &log), 947007);
        nx_clear_faults();
        EXPECT_TRUE(has(log, c.line)) << log;
        EXPECT_TRUE(extracted.empty());
    }
}

TEST_F(Extract_Records_Test, ABodyAnExtractCopiesWholeIsLeftOutAndAPartialCopyIsNot)
{
    uf_list_s* features = list_of(f_);
    // A start value that is neither a tag nor -1 shows whether the check wrote to it.
    int tag = 123;
    messages([&] { EXPECT_EQ(check_body_is_extracted(parent_, features, &tag), 0); });
    EXPECT_EQ(tag, 123); // no record names the body
    Extract_Body x;
    x.extract_tag = copy_of("EXTRACT_BODY", "EXTRACT_BODY(9)", parent_);
    x.parent_body_id = static_cast<int>(parent_);
    x.num_feat = 4;
    x.feat_tags = f_;
    nx_reader_state.extract_bodies.push_back(x);
    messages([&] { EXPECT_EQ(check_body_is_extracted(parent_, features, &tag), 0); });
    EXPECT_EQ(tag, static_cast<int>(parent_));
    // Only the count changes; feat_tags still holds all four. The answer moves from the body's tag
    // to -1, so it follows num_feat against the list's length. The return value is 0 in all three
    // calls, and only tag tells them apart.
    nx_reader_state.extract_bodies[0].num_feat = 3;
    messages([&] { EXPECT_EQ(check_body_is_extracted(parent_, features, &tag), 0); });
    EXPECT_EQ(tag, -1);
}

TEST_F(Extract_Records_Test, TheCopiedRunIsReplacedByTheExtractFeature)
{
    const tag_t e = copy_of("EXTRACT_BODY", "EXTRACT_BODY(9)", parent_);
    struct Case {
        const char* what;
        std::vector<tag_t> copied;
        std::vector<tag_t> result;
    };
    // The extract takes the place of the run it copied. For F2..F3 the list F1 F2 F3 F4 becomes
    // F1, extract, F4: 4 - 2 + 1 = 3 items.
    const Case cases[] = {
        {"F1..F3", {f_[0], f_[1], f_[2]}, {e, f_[3]}},
        {"F2..F3", {f_[1], f_[2]}, {f_[0], e, f_[3]}},
        {"F4", {f_[3]}, {f_[0], f_[1], f_[2], e}},
        {"all", f_, {e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own record to be the only one for this parent.
        nx_reader_state.extract_bodies.clear();
        Extract_Body x;
        x.extract_tag = e;
        x.parent_body_id = static_cast<int>(parent_);
        x.num_feat = static_cast<int>(c.copied.size());
        x.feat_tags = c.copied;
        nx_reader_state.extract_bodies.push_back(x);
        uf_list_s* features = list_of(f_);
        uf_list_s* const before = features;
        std::string log =
            messages([&] { EXPECT_EQ(replace_extracted_features(parent_, 4, &features), 0); });
        // The function gets the address of the pointer and could hand back another list. The same
        // pointer must survive, since lists_ still holds it for TearDown.
        EXPECT_EQ(features, before); // rebuilt in place
        EXPECT_EQ(tags_of(features), c.result);
        EXPECT_TRUE(has(log, "<FEAT> - No of feats in new body_feature_list = " +
                                 std::to_string(c.result.size())))
            << log;
    }
}

TEST_F(Extract_Records_Test, AMismatchOrNoRecordLeavesTheListAlone)
{
    uf_list_s* features = list_of(f_);
    messages([&] { EXPECT_EQ(replace_extracted_features(parent_, 4, &features), -1); });
    Extract_Body x;
    x.extract_tag = copy_of("EXTRACT_BODY", "EXTRACT_BODY(9)", parent_);
    x.parent_body_id = static_cast<int>(parent_);
    x.num_feat = 1;
    x.feat_tags = {f_[0]};
    nx_reader_state.extract_bodies.push_back(x);
    // The list holds 4 features but 5 are claimed; the message gives the real count first, then
    // the claimed one.
    const std::string log =
        messages([&] { EXPECT_EQ(replace_extracted_features(parent_, 5, &features), -1); });
    EXPECT_TRUE(has(log, "<FEAT> - Error - mismatch in no of features 4 5")) << log;
    EXPECT_EQ(tags_of(features), f_);
    // A record whose copied features are not in the list.
    nx_reader_state.extract_bodies[0].feat_tags = {holder_};
    // The claimed count is right this time, so the failure comes from the copied tag: holder_ is a
    // body and matches no item of the list.
    messages([&] { EXPECT_EQ(replace_extracted_features(parent_, 4, &features), -1); });
    EXPECT_EQ(tags_of(features), f_);
}

} // namespace
