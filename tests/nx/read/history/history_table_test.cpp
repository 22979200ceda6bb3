// The history table from hand-built feature records: the lines of booleans, operations and
// booleaned primitives, the bodies they act on (absorbed tools, replaced bodies, instance sets),
// the fallbacks to the latest line and what gives the history up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/history/history_table.h"
#include "nx/read/reader_environment.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"

namespace {

// Work ids of the bodies, tags of the features.
constexpr int BLOCK_BODY = 1001, CYLINDER_BODY = 1002, SHEET_BODY = 1003;
// Tags (101 to 104) and work ids (1001 to 1003) lie in separate ranges, so a number matched
// against the wrong field finds no record here. In target_ref a positive number is a work id and a
// negative one is minus a feature tag: 1001 and -101 both lead to the block.
constexpr tag_t BLOCK_TAG = 101, CYLINDER_TAG = 102, SUBTRACT_TAG = 103, BLEND_TAG = 104;

// Sets just the eight fields its arguments name. hist_proc_no, parent_tags and child_tags keep the
// defaults of Feat_struc, and a test that needs an absorbed, replaced or related body sets them
// afterwards.
Feat_struc record(const char* type, int ftype_id, const char* name, tag_t tag, int gco, int work,
                  int target, int tool)
{
    Feat_struc f;
    f.ftype = type;
    f.ftype_id = ftype_id;
    f.fname = name;
    f.ug_tag = tag;
    f.gco_id = gco;
    f.work_id = work;
    f.target_ref = target;
    f.tool_ref = tool;
    return f;
}

// A record with a body of its own: others reach it by its work id or by minus its tag, and the
// first line that acts on it carries its gco entity. The type stays BLOCK whatever the name says.
Feat_struc prim(tag_t tag, int gco, int work, const char* name = "BLOCK(1)")
{
    return record("BLOCK", FEAT_PRIM, name, tag, gco, work, 0, 0);
}

// Has neither entity nor body (gco 0, work id -1), so its line is put together from what its
// target and tool resolve to. The name is fixed, and the operation comes from the oper array at
// the record's index; that is how unions and sews go through this helper too.
Feat_struc boolean(tag_t tag, int target, int tool)
{
    return record("META", FEAT_BOOL, "SUBTRACT(3)", tag, 0, -1, target, tool);
}

// Brings an entity but no work id. The target may be a work id, minus a feature tag, or 0 for
// none; the instance sets below fill in tool_ref by hand.
Feat_struc operation(tag_t tag, int gco, int target, const char* type = "BLEND",
                     const char* name = "BLEND(4)")
{
    return record(type, FEAT_OPER, name, tag, gco, -1, target, 0);
}

// Takes the record by value, so the class changes in the copy and the entity, work id and
// references stay as they were.
Feat_struc with_class(Feat_struc f, int ftype_id)
{
    f.ftype_id = ftype_id;
    return f;
}

// The starting -1 differs from both the 0 of success and the 1 of a history given up. lines stays
// empty unless result is 0.
struct Built {
    int result = -1;
    int lhis = 0;
    std::vector<Csg_Operation> lines;
};

// oper runs parallel to feat, with 0 for plain primitives; lhis is the line count worked out
// beforehand, and prim_ops the number of booleaned primitives that are to write a line. feat is a
// reference because process_history changes hist_proc_no and target_ref in place and the tests
// read them afterwards.
Built build(std::vector<Feat_struc>& feat, std::vector<int> oper, int lhis, int prim_ops = 0,
            int room = 8)
{
    // One slot more than process_history is told of, filled with -7 like the rest so that a write
    // past the room shows. With room 0 this guard slot is the whole table.
    std::vector<Csg_Operation> table(static_cast<std::size_t>(room) + 1, Csg_Operation{-7, -7, -7});
    Built b;
    b.lhis = lhis;
    b.result = process_history(feat.data(), static_cast<int>(feat.size()), &b.lhis, table.data(),
                               room, oper.data(), prim_ops);
    // The slot past the room is never written.
    EXPECT_EQ(table[static_cast<std::size_t>(room)], (Csg_Operation{-7, -7, -7}));
    // A lone primitive succeeds with lhis still 0 although slot 0 was filled, so one line is read
    // back then. A booleaned primitive without parents also ends with result 0 and lhis 0; the
    // line copied is then whatever slot 0 holds, so that case is judged by lhis.
    const int written = b.lhis == 0 && b.result == 0 ? 1 : b.lhis;
    for (int i = 0; b.result == 0 && i < written; ++i)
        b.lines.push_back(table[static_cast<std::size_t>(i)]);
    return b;
}

class History_Table_Test : public ::testing::Test {
protected:
    // The reader environment is global, so it is reset before each test; a test that checks debug
    // text switches debug on itself.
    void SetUp() override
    {
        nx_reader_environment = Nx_Reader_Environment{};
        progress_log.debug_on = 1;
    }
    // Runs even when a failed ASSERT has ended the test body, so a debug flag set there does not
    // reach tests that run later in the same program.
    void TearDown() override { nx_reader_environment = Nx_Reader_Environment{}; }
    // Gives back the text written during the call. A Built made inside the call has to leave it
    // through a variable captured by reference.
    std::string messages(const std::function<void()>& call) { return capture_.written(call); }
    quillon_test::Progress_Capture capture_;
};

using Lines = std::vector<Csg_Operation>;

} // namespace

TEST_F(History_Table_Test, ALonePrimitiveIsTheSolidAloneAndAnythingElseIsNoSingleLine)
{
    // The ignored record stands first and has entity 3, so the expected 5 shows that the entity
    // comes from the primitive and not simply from the first record.
    std::vector<Feat_struc> one = {with_class(operation(7, 3, 0), FEAT_NOPROCESS),
                                   prim(BLOCK_TAG, 5, BLOCK_BODY)};
    Built b = build(one, {0, 0}, 0);
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.lhis, 0); // the caller makes it one line
    EXPECT_EQ(b.lines, (Lines{{CSG_NULL, 5, 0}}));

    // Two primitives with no boolean to join them leave open which one is the solid, and an
    // operation alone has no solid to stand on; both give the history up.
    std::vector<Feat_struc> two = {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, 2)};
    std::vector<Feat_struc> none = {operation(BLEND_TAG, 12, BLOCK_BODY)};
    nx_reader_environment.debug = true;
    const std::string log = messages([&] {
        EXPECT_EQ(build(two, {0, 0}, 0).result, 1);
        EXPECT_EQ(build(none, {11}, 0).result, 1);
    });
    EXPECT_NE(log.find("lhis = 0 and num_prims = 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("lhis = 0 and num_prims = 0\n"), std::string::npos) << log;
    // No room at all for the one line.
    EXPECT_EQ(build(one, {0, 0}, 0, 0, 0).result, 1);
}

// The states of hist_proc_no show here: 1 is a body no line has acted on, -n is the result of line
// n, and 0 is a record used up. An operand in a line follows from this: the entity while the state
// is 1, the negative line number after that. The subtract writes (5, 9) and sets the block to -1,
// the blend writes (-1, 12) and sets it to -2.
TEST_F(History_Table_Test, ASubtractThenABlendOnTheBlockUseTheBlocksLatestLine)
{
    std::vector<Feat_struc> feat = {
        prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY, "CYLINDER(2)"),
        boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY), operation(BLEND_TAG, 12, BLOCK_BODY)};
    const Built b = build(feat, {0, 0, CSG_SUBTRACT, CSG_FILLET}, 2);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.lines, (Lines{{CSG_SUBTRACT, 5, 9}, {CSG_FILLET, -1, 12}}));
    EXPECT_EQ(feat[0].hist_proc_no, -2);
    EXPECT_EQ(feat[1].hist_proc_no, 0);
    EXPECT_EQ(feat[1].target_ref, BLOCK_BODY); // the tool lives in the target now
    EXPECT_EQ(feat[2].hist_proc_no, 0);
    EXPECT_EQ(feat[3].hist_proc_no, 0);

    // The state after the boolean alone: the block is line 1's result.
    std::vector<Feat_struc> first_three(feat.begin(), feat.begin() + 3);
    // The records still carry the states of the first run. They must go back to 1, and the
    // cylinder's reference to 0, because a tool left at 0 counts as absorbed and the boolean would
    // give the history up.
    for (Feat_struc& f : first_three) f.hist_proc_no = 1;
    first_three[1].target_ref = 0;
    ASSERT_EQ(build(first_three, {0, 0, CSG_SUBTRACT}, 1).result, 0);
    EXPECT_EQ(first_three[0].hist_proc_no, -1);
    EXPECT_EQ(first_three[1].hist_proc_no, 0);
}

// Most operations write the target first and their own entity second, such as (5, 12) for a
// fillet; splits and the sew turn this round, giving (7, 5) and (9, 5). A target that cannot be
// found, such as 777, falls back to the latest line, or to the first record's entity 5 when there
// is no line yet.
TEST_F(History_Table_Test, TheLinesOfEachKindOfFeature)
{
    const struct {
        const char* what;
        std::vector<Feat_struc> feat;
        std::vector<int> oper;
        // prim_ops is 0 in the rows without a booleaned primitive; the other rows count their
        // FEAT_PRIMBOOL records, 1 or 2.
        int lhis, prim_ops;
        Lines lines;
    } cases[] = {
        {"an operation on the absorbed cylinder follows it into the block",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
          boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY),
          operation(BLEND_TAG, 12, CYLINDER_BODY)},
         {0, 0, CSG_SUBTRACT, CSG_FILLET},
         2,
         0,
         {{CSG_SUBTRACT, 5, 9}, {CSG_FILLET, -1, 12}}},
        {"a split writes its own entity first",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), operation(BLEND_TAG, 7, BLOCK_BODY, "TRIM_SHT", "T(2)")},
         {0, CSG_SPLIT_POSITIVE},
         1,
         0,
         {{CSG_SPLIT_POSITIVE, 7, 5}}},
        {"the other split too",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), operation(BLEND_TAG, 7, BLOCK_BODY, "TRIM_SHT", "T(2)")},
         {0, CSG_SPLIT_NEGATIVE},
         1,
         0,
         {{CSG_SPLIT_NEGATIVE, 7, 5}}},
        {"a sew boolean writes its tool first",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, SHEET_BODY),
          boolean(SUBTRACT_TAG, BLOCK_BODY, SHEET_BODY)},
         {0, 0, CSG_SEW_POSITIVE},
         1,
         0,
         {{CSG_SEW_POSITIVE, 9, 5}}},
        {"an operation without a target and no line yet takes the first record's entity",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), operation(BLEND_TAG, 12, 777)},
         {0, CSG_FILLET},
         1,
         0,
         {{CSG_FILLET, 5, 12}}},
        {"an operation without a target after a line takes that line",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
          boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY), operation(BLEND_TAG, 12, 777)},
         {0, 0, CSG_UNION, CSG_CHAMFER},
         2,
         0,
         {{CSG_UNION, 5, 9}, {CSG_CHAMFER, -1, 12}}},
        {"a target named by minus its feature tag",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), operation(BLEND_TAG, 12, -static_cast<int>(BLOCK_TAG))},
         {0, CSG_FILLET},
         1,
         0,
         {{CSG_FILLET, 5, 12}}},
        {"a primitive booleaned when made, by its target's work id",
         {prim(BLOCK_TAG, 5, BLOCK_BODY),
          with_class(operation(CYLINDER_TAG, 9, BLOCK_BODY, "CYLINDER", "CYLINDER(2)"),
                     FEAT_PRIMBOOL)},
         {0, CSG_UNION},
         1,
         1,
         {{CSG_UNION, 5, 9}}},
        {"two booleaned primitives on one block: the second takes the first's line",
         {prim(BLOCK_TAG, 5, BLOCK_BODY),
          with_class(operation(CYLINDER_TAG, 9, BLOCK_BODY, "CYLINDER", "C(2)"), FEAT_PRIMBOOL),
          with_class(operation(BLEND_TAG, 11, BLOCK_BODY, "CYLINDER", "C(3)"), FEAT_PRIMBOOL)},
         {0, CSG_UNION, CSG_SUBTRACT},
         2,
         2,
         {{CSG_UNION, 5, 9}, {CSG_SUBTRACT, -1, 11}}},
        {"a booleaned primitive whose target is not there takes the first record",
         {prim(BLOCK_TAG, 5, BLOCK_BODY),
          with_class(operation(CYLINDER_TAG, 9, 4242, "CYLINDER", "C(2)"), FEAT_PRIMBOOL)},
         {0, CSG_UNION},
         1,
         1,
         {{CSG_UNION, 5, 9}}},
    };
    for (const auto& c : cases) {
        // The rows are const and process_history writes into the records, so each row runs on a
        // copy.
        std::vector<Feat_struc> feat = c.feat;
        const Built b = build(feat, c.oper, c.lhis, c.prim_ops);
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the text
        // tells which row it was.
        EXPECT_EQ(b.result, 0) << c.what;
        EXPECT_EQ(b.lines, c.lines) << c.what;
    }
}

// A boolean has no fallback, unlike a single operation: if its tool or target is 0, unknown or
// already absorbed, the result is 1. In the absorbed row the first boolean uses the cylinder up,
// so the second one cannot name it as a tool again.
TEST_F(History_Table_Test, WhatGivesTheHistoryUp)
{
    const struct {
        const char* what;
        std::vector<Feat_struc> feat;
        std::vector<int> oper;
        // The last row claims one line and gives room for one but holds two features that write
        // lines, so the second line must be refused and not land in the guard slot.
        int lhis, room;
    } cases[] = {
        {"a boolean without a tool",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), boolean(SUBTRACT_TAG, BLOCK_BODY, 0)},
         {0, CSG_SUBTRACT},
         1,
         8},
        {"a boolean without a target",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), boolean(SUBTRACT_TAG, 0, BLOCK_BODY)},
         {0, CSG_SUBTRACT},
         1,
         8},
        {"a tool no feature carries",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), boolean(SUBTRACT_TAG, BLOCK_BODY, 999)},
         {0, CSG_SUBTRACT},
         1,
         8},
        {"a target no feature carries",
         {prim(CYLINDER_TAG, 9, CYLINDER_BODY), boolean(SUBTRACT_TAG, 999, CYLINDER_BODY)},
         {0, CSG_SUBTRACT},
         1,
         8},
        {"a tool already absorbed by an earlier boolean",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
          boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY),
          boolean(BLEND_TAG, BLOCK_BODY, CYLINDER_BODY)},
         {0, 0, CSG_SUBTRACT, CSG_UNION},
         2,
         8},
        {"more lines than the room given",
         {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
          boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY), operation(BLEND_TAG, 12, BLOCK_BODY)},
         {0, 0, CSG_SUBTRACT, CSG_FILLET},
         1,
         1},
    };
    for (const auto& c : cases) {
        std::vector<Feat_struc> feat = c.feat;
        EXPECT_EQ(build(feat, c.oper, c.lhis, 0, c.room).result, 1) << c.what;
    }
    // These calls bypass build, which always hands over a real line count. Null records with a
    // count of 1, and a null line count, must be turned down before anything is read through them.
    int lhis = 1;
    Csg_Operation table[2];
    EXPECT_EQ(process_history(nullptr, 1, &lhis, table, 2, nullptr, 0), 1);
    EXPECT_EQ(process_history(nullptr, 0, nullptr, table, 2, nullptr, 0), 1);
}

// An absorbed body is followed through target_ref. With 1001 as the second reference the walk goes
// 1001, 1002, 1001 and has to stop by itself; with 5555 it meets no record. Either way the blend
// counts as having no target, and since no record is the result of a line, it takes the first
// record's entity 5.
TEST_F(History_Table_Test, AChainOfAbsorbedBodiesThatLoopsOrDeadEndsIsAMissingTarget)
{
    nx_reader_environment.debug = true;
    for (const int second_ref : {BLOCK_BODY, 5555}) {
        // The first body was absorbed into the second; the second's reference leads back to the
        // first (a loop) or nowhere (a dead end).
        std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                        prim(CYLINDER_TAG, 9, CYLINDER_BODY),
                                        operation(BLEND_TAG, 12, BLOCK_BODY)};
        // State 0 with a reference is what a boolean leaves on its tool; it is set by hand, so no
        // boolean is needed among the records.
        feat[0].hist_proc_no = 0;
        feat[0].target_ref = CYLINDER_BODY;
        feat[1].hist_proc_no = 0;
        feat[1].target_ref = second_ref;
        Built b;
        const std::string log = messages([&] { b = build(feat, {0, 0, CSG_FILLET}, 1); });
        EXPECT_EQ(b.result, 0) << second_ref;
        EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, 5, 12}})) << second_ref;
        EXPECT_NE(log.find("No FEAT_PRIM found for feature BLEND(4)\n"), std::string::npos) << log;
        EXPECT_NE(log.find("assuming feature applied to last operation\n"), std::string::npos);
    }
}

// The blend names 1002, which leads to 1001, a replaced body whose reference is 0. Here the result
// is 1, whereas a loop or an unknown reference still lets the blend take the fallback.
TEST_F(History_Table_Test, AChainEndingAtAReplacedBodyWithNoReferenceGivesTheHistoryUp)
{
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                    prim(CYLINDER_TAG, 9, CYLINDER_BODY),
                                    operation(BLEND_TAG, 12, CYLINDER_BODY)};
    feat[0].ftype_id = FEAT_NOPROCESS;
    feat[0].hist_proc_no = -1;
    feat[1].hist_proc_no = 0;
    feat[1].target_ref = BLOCK_BODY;
    EXPECT_EQ(build(feat, {0, 0, CSG_FILLET}, 1).result, 1);

    // With a reference on, the chain goes on from the replaced body to the body that holds it.
    std::vector<Feat_struc> on = {prim(7, 3, 3003), prim(BLOCK_TAG, 5, BLOCK_BODY),
                                  prim(CYLINDER_TAG, 9, CYLINDER_BODY),
                                  operation(BLEND_TAG, 12, CYLINDER_BODY)};
    on[0].hist_proc_no = -1;
    on[1].ftype_id = FEAT_NOPROCESS;
    on[1].hist_proc_no = -1;
    on[1].target_ref = 3003;
    on[2].hist_proc_no = 0;
    on[2].target_ref = BLOCK_BODY;
    const Built b = build(on, {0, 0, 0, CSG_FILLET}, 2);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, -1, 12}}));
    EXPECT_EQ(b.lhis, 1); // corrected to the lines written
    EXPECT_EQ(on[0].hist_proc_no, -1);
}

// A blend names the work id of a feature marked FEAT_NOPROCESS, and the body may meanwhile belong
// to another record, the carrier. The link between the two is a shared entity, a child tag or a
// parent tag; without one, the replaced feature's own entity is used.
TEST_F(History_Table_Test, AReplacedTargetIsTracedToTheFeatureThatNowCarriesItsBody)
{
    const struct {
        const char* what;
        int carrier_gco;
        std::vector<tag_t> children, parents;
        bool carrier_later;
        // The entity expected as first operand: 8 means the carrier was taken, 5 is the replaced
        // feature's entity, which the carrier shares in the first row.
        int first;
    } cases[] = {
        {"a later feature on the same entity", 5, {}, {}, true, 5},
        {"a later child", 8, {CYLINDER_TAG}, {}, true, 8},
        {"an earlier parent", 8, {}, {CYLINDER_TAG}, false, 8},
        {"none: the replaced feature itself", 8, {}, {}, true, 5},
    };
    for (const auto& c : cases) {
        // The work id stays 1001 after the class changes, so the blend still finds this record
        // first and has to be led on from there.
        Feat_struc replaced = with_class(prim(BLOCK_TAG, 5, BLOCK_BODY), FEAT_NOPROCESS);
        replaced.child_tags = c.children;
        replaced.parent_tags = c.parents;
        const Feat_struc carrier = prim(CYLINDER_TAG, c.carrier_gco, CYLINDER_BODY);
        std::vector<Feat_struc> feat;
        // Either order leaves the blend at index 2, so the same oper array fits both.
        if (c.carrier_later)
            feat = {replaced, carrier};
        else
            feat = {carrier, replaced};
        feat.push_back(operation(BLEND_TAG, 12, BLOCK_BODY));
        const Built b = build(feat, {0, 0, CSG_FILLET}, 1);
        EXPECT_EQ(b.result, 0) << c.what;
        EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, c.first, 12}})) << c.what;
    }
}

TEST_F(History_Table_Test, AnInstanceSetActsOnItsMasterAndItsMastersBodyFollows)
{
    // The master is the set's first instance, made on the block after a subtract.
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                    prim(CYLINDER_TAG, 9, CYLINDER_BODY),
                                    boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY),
                                    operation(200, 20, BLOCK_BODY, "CYLINDER", "INSTANCE[0](5)/C"),
                                    operation(201, 21, 0, "CIRCULAR_ISET", "CIRCULAR_ISET(6)")};
    feat[3].ftype_id = FEAT_PRIMBOOL; // no line: prim_ops is 0
    // For an instance set tool_ref holds the master's feature tag, not a work id as it does for a
    // boolean.
    feat[4].tool_ref = 200;
    const Built b = build(feat, {0, 0, CSG_SUBTRACT, CSG_UNION, CSG_INSTANCE}, 2);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.lines, (Lines{{CSG_SUBTRACT, 5, 9}, {CSG_INSTANCE, 20, 21}}));
    EXPECT_EQ(feat[3].hist_proc_no, -2);
    EXPECT_EQ(feat[0].hist_proc_no, -2); // the master's body follows the master

    // A master naming its body by minus its tag: the body found by tag, past other records.
    nx_reader_environment.debug = true;
    // The cylinder now comes first, so the block is at index 1 and a search that stopped at the
    // first record would miss it. The log line shows the block going from -1, set by the subtract,
    // to -2, set by the instance set.
    feat = {prim(CYLINDER_TAG, 9, CYLINDER_BODY), prim(BLOCK_TAG, 5, BLOCK_BODY),
            boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY),
            operation(200, 20, -static_cast<int>(BLOCK_TAG), "CYLINDER", "INSTANCE[0](5)/C"),
            operation(201, 21, 0, "LINEAR_ISET", "LINEAR_ISET(6)")};
    feat[3].ftype_id = FEAT_PRIMBOOL;
    feat[4].tool_ref = 200;
    Built by_tag;
    const std::string log = messages([&] {
        by_tag = build(feat, {0, 0, CSG_SUBTRACT, CSG_UNION, CSG_INSTANCE}, 2);
    });
    EXPECT_EQ(by_tag.lines, (Lines{{CSG_SUBTRACT, 5, 9}, {CSG_INSTANCE, 20, 21}}));
    EXPECT_EQ(feat[0].hist_proc_no, 0);
    EXPECT_EQ(feat[1].hist_proc_no, -2);
    EXPECT_NE(log.find("using master instance 200\n"), std::string::npos) << log;
    EXPECT_NE(log.find("updated hist_proc_no of feat 'BLOCK(1)' from -1 to -2\n"),
              std::string::npos)
        << log;
}

TEST_F(History_Table_Test, AnAbsorbedBodyWithoutReferenceOnTakesTheLatestLine)
{
    // The cylinder went into a body it names no more: the latest line's body, else no target.
    for (const int block_state : {-1, 1}) {
        // The cylinder is about to be marked absorbed while its target_ref stays 0, so nothing
        // tells which body took it in.
        std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                        prim(CYLINDER_TAG, 9, CYLINDER_BODY),
                                        operation(BLEND_TAG, 12, CYLINDER_BODY)};
        feat[0].hist_proc_no = block_state;
        feat[1].hist_proc_no = 0;
        const Built b = build(feat, {0, 0, CSG_FILLET}, 1);
        EXPECT_EQ(b.result, 0);
        EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, block_state == 1 ? 5 : -1, 12}})) << block_state;
        EXPECT_EQ(feat[0].hist_proc_no, -1);
    }
    // A reference to an instance whose parents hold no primitive: no target either.
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                    operation(105, 14, 0, "INSTANCE", "INSTANCE[1](7)"),
                                    operation(BLEND_TAG, 12, -105)};
    feat[1].ftype_id = FEAT_NOPROCESS;
    // Tag 105 is the instance itself and 4444 belongs to no record, so the search through the
    // parents ends empty and the blend falls back to entity 5.
    feat[2].parent_tags = {105, 4444};
    const Built b = build(feat, {0, 0, CSG_FILLET}, 1);
    EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, 5, 12}}));
    EXPECT_EQ(feat[2].target_ref, -105); // no line to name
}

TEST_F(History_Table_Test, AnInstanceOrAReferenceToAnInstanceTakesTheLatestBody)
{
    // The instance names the cylinder (line 1's body) but acts on the latest line (2), the block.
    std::vector<Feat_struc> feat = {
        prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
        operation(BLEND_TAG, 12, CYLINDER_BODY), operation(106, 13, BLOCK_BODY),
        operation(105, 14, CYLINDER_BODY, "INSTANCE", "INSTANCE[1](7)")};
    Built b = build(feat, {0, 0, CSG_FILLET, CSG_FILLET, CSG_INSTANCE}, 3);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, 9, 12}, {CSG_FILLET, 5, 13}, {CSG_INSTANCE, -2, 14}}));
    EXPECT_EQ(feat[0].hist_proc_no, -3);
    EXPECT_EQ(feat[1].hist_proc_no, -3);

    // Named otherwise, the same operation acts on the line its target is.
    feat = {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(CYLINDER_TAG, 9, CYLINDER_BODY),
            operation(BLEND_TAG, 12, CYLINDER_BODY), operation(106, 13, BLOCK_BODY),
            operation(105, 14, CYLINDER_BODY, "CHAMFER", "CHAMFER(7)")};
    b = build(feat, {0, 0, CSG_FILLET, CSG_FILLET, CSG_CHAMFER}, 3);
    EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, 9, 12}, {CSG_FILLET, 5, 13}, {CSG_CHAMFER, -1, 14}}));

    // An operation whose reference is an INSTANCE feature finds its target through its parents.
    std::vector<Feat_struc> through = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                       operation(105, 14, 0, "INSTANCE", "INSTANCE[1](7)"),
                                       operation(BLEND_TAG, 12, -105)};
    // As FEAT_NOPROCESS the instance writes no line itself and serves just as the record that -105
    // points to.
    through[1].ftype_id = FEAT_NOPROCESS;
    // The first parent is the instance again and holds no primitive; the second is the block,
    // which gives the operand 5.
    through[2].parent_tags = {105, BLOCK_TAG};
    b = build(through, {0, 0, CSG_FILLET}, 1);
    ASSERT_EQ(b.result, 0);
    EXPECT_EQ(b.lines, (Lines{{CSG_FILLET, 5, 12}}));
    EXPECT_EQ(through[0].hist_proc_no, -1);
}

// With target_ref 0 a booleaned primitive looks for its target among its parents. One parent, the
// block, gives (5, 9).
TEST_F(History_Table_Test, ABooleanedPrimitiveWithoutTargetTakesItsOneParentPrimitive)
{
    nx_reader_environment.debug = true;
    // The pattern for the cases below, each of which changes a copy, so their order does not
    // matter.
    Feat_struc cylinder =
        with_class(operation(CYLINDER_TAG, 9, 0, "CYLINDER", "C(2)"), FEAT_PRIMBOOL);
    cylinder.parent_tags = {BLOCK_TAG};
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY), cylinder};
    Built b = build(feat, {0, CSG_SUBTRACT}, 1, 1);
    EXPECT_EQ(b.lines, (Lines{{CSG_SUBTRACT, 5, 9}}));

    // Two candidate parents: the last decides, with a warning; none: no line.
    Feat_struc two = cylinder;
    // Tag 7 comes last both in this list and among the records, so the line takes its entity 6 and
    // not the block's 5.
    two.parent_tags = {BLOCK_TAG, 7};
    std::vector<Feat_struc> feat2 = {prim(BLOCK_TAG, 5, BLOCK_BODY), prim(7, 6, 2002), two};
    std::string log = messages([&] { b = build(feat2, {0, 0, CSG_UNION}, 1, 1); });
    EXPECT_EQ(b.lines, (Lines{{CSG_UNION, 6, 9}}));
    EXPECT_NE(log.find("FEAT_PRIMBOOL has 2 possible targets\n"), std::string::npos) << log;

    // A target no earlier feature carries: the latest line, the reference left as it was.
    Feat_struc lost = cylinder;
    lost.target_ref = 4242;
    // CYLINDER_TAG already belongs to the plain cylinder in this list, so the copy needs a tag of
    // its own to stay distinct.
    lost.ug_tag = 300;
    std::vector<Feat_struc> after_line = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                          prim(CYLINDER_TAG, 6, CYLINDER_BODY),
                                          boolean(SUBTRACT_TAG, BLOCK_BODY, CYLINDER_BODY), lost};
    log = messages([&] { b = build(after_line, {0, 0, CSG_UNION, CSG_SUBTRACT}, 2, 1); });
    EXPECT_EQ(b.lines, (Lines{{CSG_UNION, 5, 6}, {CSG_SUBTRACT, -1, 9}}));
    EXPECT_EQ(after_line[3].target_ref, 4242);
    EXPECT_EQ(after_line[0].hist_proc_no, -2);
    EXPECT_NE(log.find("no FEAT_PRIM found for feat C(2)\n"), std::string::npos) << log;

    // Neither a target nor a parent: the feature is left out without giving the history up, and
    // the count of 1 passed in comes back as 0.
    Feat_struc orphan = cylinder;
    orphan.parent_tags.clear();
    std::vector<Feat_struc> feat3 = {prim(BLOCK_TAG, 5, BLOCK_BODY), orphan};
    log = messages([&] { b = build(feat3, {0, CSG_UNION}, 1, 1); });
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.lhis, 0);
    EXPECT_NE(log.find("FEAT_PRIMBOOL has NO parents"), std::string::npos) << log;
}

// Both records have entity 5, but the blend names just the block's work id. If the second record
// stayed at 1, a later operation on 7007 would start from entity 5 and lose the fillet.
TEST_F(History_Table_Test, RecordsOnTheSameEntityShareTheStateOfTheOneALineActedOn)
{
    // A second record of the block's entity (not a boolean) follows the block into the line.
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                    with_class(prim(7, 5, 7007), FEAT_UNSUPPORTED),
                                    operation(BLEND_TAG, 12, BLOCK_BODY)};
    ASSERT_EQ(build(feat, {0, 0, CSG_FILLET}, 1).result, 0);
    EXPECT_EQ(feat[0].hist_proc_no, -1);
    EXPECT_EQ(feat[1].hist_proc_no, -1);
}

// The count passed in is an estimate and the count handed back is the number of lines written.
// Here 3 goes in and 1 comes out; a reader trusting the 3 would run into slots that were not
// filled.
TEST_F(History_Table_Test, TheLineCountIsCorrectedToTheLinesWritten)
{
    nx_reader_environment.debug = true;
    std::vector<Feat_struc> feat = {prim(BLOCK_TAG, 5, BLOCK_BODY),
                                    operation(BLEND_TAG, 12, BLOCK_BODY)};
    Built b;
    const std::string log = messages([&] { b = build(feat, {0, CSG_FILLET}, 3); });
    EXPECT_EQ(b.result, 0);
    EXPECT_EQ(b.lhis, 1);
    EXPECT_NE(log.find("history line mis-match between calculated (3) and actual (1)\n"),
              std::string::npos)
        << log;
    // The log prints a line as three consecutive numbers: the operation code, then the operands 5
    // and 12.
    EXPECT_NE(log.find("hist[0 1 2] = 11 5 12\n"), std::string::npos) << log;
}

// find_last_operation gives the index of the record with the most negative hist_proc_no, that is,
// the body of the latest line. Among -1, -3, -3 and -9 this is index 3; with a count of 3 the last
// record is out of reach and index 1 wins.
TEST_F(History_Table_Test, TheLastOperationAndTheFeatureOfATag)
{
    // Fresh records are the result of no line, so there is no latest operation and the answer is
    // -1, the same as for an empty or null array.
    std::vector<Feat_struc> feat(4);
    EXPECT_EQ(find_last_operation(feat.data(), 4), -1);
    feat[0].hist_proc_no = -1;
    feat[1].hist_proc_no = -3;
    feat[2].hist_proc_no = -3;
    feat[3].hist_proc_no = -9;
    EXPECT_EQ(find_last_operation(feat.data(), 4), 3);
    EXPECT_EQ(find_last_operation(feat.data(), 3), 1); // the first on ties
    EXPECT_EQ(find_last_operation(feat.data(), 0), -1);
    EXPECT_EQ(find_last_operation(nullptr, 4), -1);

    // Two records share tag 50 to show that the lower index is returned. With a count of 1 both
    // lie outside the search, and the answer is -1.
    feat[1].ug_tag = 50;
    feat[3].ug_tag = 50;
    EXPECT_EQ(find_feature_by_tag(50, feat.data(), 4), 1);
    EXPECT_EQ(find_feature_by_tag(51, feat.data(), 4), -1);
    EXPECT_EQ(find_feature_by_tag(50, feat.data(), 1), -1);
}
