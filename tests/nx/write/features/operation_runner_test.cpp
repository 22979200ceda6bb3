// The operation runner on operand lists of planes: the NULL merge without NX, references to
// later operations, the operand labels, unsupported and unknown codes, failed form features,
// splits and sews without a first body, list reads NX refuses, and the name table.
#include <cstdlib>

#include "tests/nx/write/features/csg_solid_test_support.h"

namespace {

using csg_test::Csg_Test;
using csg_test::has;
using csg_test::occurrences;

struct Ran {
    int status = 0;
    std::vector<tag_t> result;
    std::string log;
};

// Planes serve as operands, since the checks go by tag, status and log text and not by geometry.
// The fixture owns the lists made through list_of, so a test may hand one list to several runs.
class OperationRunner : public Csg_Test {
protected:
    void TearDown() override
    {
        for (uf_list_p_t& l : lists_) UF_MODL_delete_list(&l);
        Csg_Test::TearDown();
    }

    // Each call makes a new plane through the same three points, so two planes differ in tag only.
    // The check is an EXPECT because an ASSERT returns without a value, which a function returning
    // a tag cannot do.
    tag_t plane()
    {
        const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0}, c[3] = {0, 1, 0};
        tag_t t = NULL_TAG;
        uf5374(a, b, c, &t);
        EXPECT_NE(t, NULL_TAG);
        return t;
    }

    // An empty vector gives a real list with no items, which is a different input from the null
    // pointer some tests pass. TearDown deletes the list; callers must not.
    uf_list_p_t list_of(const std::vector<tag_t>& tags)
    {
        uf_list_p_t l = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&l), 0);
        for (tag_t t : tags) EXPECT_EQ(UF_MODL_put_list_item(l, t), 0);
        lists_.push_back(l);
        return l;
    }

    // Operation i of a record with these operands and lists.
    Ran run(int i, int code, int left, uf_list_p_t a, int right, uf_list_p_t b)
    {
        Csg_Operation_Record r;
        r.operation = code;
        r.operands[0] = left;
        r.operands[1] = right;
        r.body_lists[0] = a;
        r.body_lists[1] = b;
        Csg_Outcome summary;
        // -7 can be no body count, so the later check that counts[i] is at least 0 proves the
        // runner wrote its slot, on failure too. The arrays have four slots, hence i must lie in 0
        // to 3.
        int counts[4] = {-7, -7, -7, -7};
        tag_t* results[4] = {nullptr, nullptr, nullptr, nullptr};
        Ran out;
        out.log = messages([&] {
            out.status = wr_csg_operation_ug(i, &r, model_slots(), model_.block.num_ents, &summary,
                                             counts, results);
        });
        // The tags are copied before the array is freed. A null array leaves `result` empty, and
        // free accepts null, so a run that fails without an array needs no branch of its own.
        if (results[i] != nullptr) out.result.assign(results[i], results[i] + counts[i]);
        EXPECT_TRUE(counts[i] >= 0);
        std::free(results[i]);
        // Only the record's feature lists are deleted here; the body lists are the fixture's and
        // may be used by the next run.
        for (uf_list_p_t l : {r.feature_lists[0], r.feature_lists[1]})
            if (l != nullptr) UF_MODL_delete_list(&l);
        return out;
    }

    std::vector<uf_list_p_t> lists_;
};

TEST_F(OperationRunner, NullMergesTheOperandsInOrderWithoutTouchingNx)
{
    // t9 is in both lists and must come out once, at its first place: {t7, t9} with {t9, t12}
    // gives three bodies, not four.
    const tag_t t7 = plane(), t9 = plane(), t12 = plane();
    uf_list_p_t a = list_of({t7, t9}), b = list_of({t9, t12});
    // Cleared after the planes and lists are made, since making them calls NX too and would spoil
    // the counts below.
    nx_journal_clear();
    const Ran r = run(0, CSG_NULL, 7, a, 9, b);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.result, (std::vector<tag_t>{t7, t9, t12}));
    // Only the two lists were read.
    const std::string journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "UF_MODL_ask_list_count"), 2) << journal;
    // Every "UF_" in the journal has to be the start of a list read: one NX call of another kind
    // makes the left count larger.
    EXPECT_EQ(occurrences(journal, "UF_"), occurrences(journal, "UF_MODL_ask_list_")) << journal;
    EXPECT_TRUE(has(r.log, "INFO : Operation 1 : NULL : Operand 1 UG Tags " + std::to_string(t7) +
                               " ... : Operand 2 UG Tags " + std::to_string(t9) + " ...\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "INFO : NULL Operation successful - 3 bodies \n"));
}

// A negative operand -n names the result of operation n, counted from 1. Index 1 is the second
// operation, so -1 is its only valid reference: -2 is the operation itself and -3 a later one. The
// third case has a valid left operand, so the right one must be checked as well. This error leaves
// write_status at 0.
TEST_F(OperationRunner, AReferenceToThisOrALaterOperationIsAHistoryError)
{
    struct Case {
        int left, right;
    };
    for (const Case c : {Case{-2, 0}, Case{0, -3}, Case{-1, -2}}) {
        run_status = Run_Status{0, 0};
        const Ran r = run(1, CSG_UNION, c.left, nullptr, c.right, nullptr);
        SCOPED_TRACE(c.left * 10 + c.right);
        EXPECT_EQ(r.status, -1);
        EXPECT_EQ(r.log, "ERROR : in history processing for operation 1\n");
        EXPECT_TRUE(r.result.empty());
        EXPECT_EQ(run_status.write_status, 0);
    }
}

// The cases fix which source of a label wins. A reference beats the bodies in the list (first
// row), TRANSFORM and INSTANCE print an id for operand 2 even when it has a body, SEW prints its
// body's tag, and NULL leaves the label blank for an id with an empty list.
TEST_F(OperationRunner, OperandLabelsFollowTheReferenceTheCodeAndTheBodies)
{
    const tag_t p = plane();
    uf_list_p_t one = list_of({p}), empty = list_of({});
    struct Case {
        int code, left;
        uf_list_p_t a;
        int right;
        uf_list_p_t b;
        std::string line;
    };
    const std::string tag = std::to_string(p);
    const Case cases[] = {
        {CSG_NULL, -1, one, 0, nullptr, "Operand 1 Result of operation 1 : Operand 2 Nothing\n"},
        {CSG_TRANSFORM, 12, empty, 14, one,
         "Operand 1 Macro gco id 12  : Operand 2 Feature gco id 14\n"},
        {CSG_INSTANCE, 12, empty, 14, one, "Operand 1 gco id 12  : Operand 2 Feature gco id 14\n"},
        {CSG_SEW_POSITIVE, 12, one, 14, one,
         "Operand 1 UG Tag " + tag + "  : Operand 2 UG Tag " + tag + " \n"},
        {CSG_NULL, 12, empty, 14, empty, "Operand 1  : Operand 2 \n"},
    };
    for (const Case& c : cases) {
        const Ran r = run(1, c.code, c.left, c.a, c.right, c.b);
        EXPECT_TRUE(has(r.log, std::string(" : ") + csg_operation_name(c.code) + " : " + c.line))
            << r.log;
    }
}

// Two lines are expected, in this order: the reason, then the general failure with the name from
// csg_operation_name. Of these codes only 106 has a name there, so the others end as UNKNOWN.
TEST_F(OperationRunner, UnsupportedCodesFailWithTheirOwnLines)
{
    struct Case {
        int code;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {CSG_ADD_USER, "ERROR : solid processing - unsupported operation 106\n",
         "ERROR : solid processing - USER DEFINED FEATURE failure\n"},
        {CSG_ASSEMBLE, "ERROR : solid processing - unsupported assemble operation\n",
         "ERROR : solid processing - UNKNOWN failure\n"},
        {7, "ERROR : solid processing - unsupported operation 7\n",
         "ERROR : solid processing - UNKNOWN failure\n"},
        {250, "ERROR : solid processing - unsupported operation 250\n",
         "ERROR : solid processing - UNKNOWN failure\n"},
        {CSG_OP_UNREAD, "ERROR : solid processing - unsupported operation -1\n",
         "ERROR : solid processing - UNKNOWN failure\n"},
    };
    for (const Case& c : cases) {
        run_status = Run_Status{0, 0};
        const Ran r = run(0, c.code, 0, nullptr, 0, nullptr);
        EXPECT_EQ(r.status, -1);
        const size_t first = r.log.find(c.first);
        ASSERT_NE(first, std::string::npos) << r.log;
        EXPECT_NE(r.log.find(c.second, first), std::string::npos) << r.log;
        EXPECT_TRUE(r.result.empty());
        EXPECT_EQ(run_status.write_status, 1);
    }
}

// A failed feature does not lose the solid: the bodies of operand 1 come back unchanged, yet
// write_status still records the failure. The returned status splits the codes into two groups,
// DRAFT, SHELL and THICK against the rest, and the lines of a failed operation must not appear.
TEST_F(OperationRunner, AFailedFormFeatureKeepsItsBodiesAndTellsDraftShellAndThickApart)
{
    const tag_t p = plane(), q = plane();
    uf_list_p_t bodies = list_of({p, q});
    struct Case {
        int code, status;
    };
    const Case cases[] = {
        {CSG_FILLET, CSG_FORM_FEATURE_FAILED},     {CSG_CHAMFER, CSG_FORM_FEATURE_FAILED},
        {CSG_ADD_POCKET, CSG_FORM_FEATURE_FAILED}, {CSG_UNTIL, CSG_FORM_FEATURE_FAILED},
        {CSG_DRAFT, CSG_SHAPE_FEATURE_FAILED},     {CSG_SHELL, CSG_SHAPE_FEATURE_FAILED},
        {CSG_THICK, CSG_SHAPE_FEATURE_FAILED}};
    for (const Case& c : cases) {
        run_status = Run_Status{0, 0};
        const Ran r = run(1, c.code, -1, bodies, 0, nullptr);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.result, (std::vector<tag_t>{p, q}));
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + csg_operation_name(c.code) +
                                   " Operation has failed\n"
                                   "ERROR : Continuing to process CSG without feature\n"))
            << r.log;
        EXPECT_FALSE(has(r.log, "solid processing"));
        EXPECT_EQ(run_status.write_status, 1);
    }
}

TEST_F(OperationRunner, TransformAndInstanceFailuresAreOperationFailures)
{
    const tag_t p = plane();
    uf_list_p_t bodies = list_of({p});
    for (const int code : {CSG_TRANSFORM, CSG_INSTANCE}) {
        // A plane is no solid NX can make the target: its status is the operation's.
        const Ran r = run(0, code, 0, nullptr, 5, bodies);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(has(r.log, std::string("ERROR : solid processing - ") +
                                   csg_operation_name(code) + " failure\n"))
            << r.log;
        EXPECT_FALSE(has(r.log, "Continuing to process CSG"));
    }
}

// Operand 1 has an id but an empty list, so there is nothing to split or sew, whatever operand 2
// holds. The specific reason is logged as well as the general failure line.
TEST_F(OperationRunner, ASplitOrSewWithoutAFirstBodyFailsBeforeItsHandler)
{
    const tag_t p = plane();
    uf_list_p_t tool = list_of({p}), empty = list_of({});
    for (const int code :
         {CSG_SPLIT_POSITIVE, CSG_SPLIT_NEGATIVE, CSG_SEW_POSITIVE, CSG_SEW_NEGATIVE}) {
        nx_journal_clear();
        const Ran r = run(0, code, 3, empty, 4, tool);
        const std::string name = csg_operation_name(code);
        EXPECT_EQ(r.status, -1);
        EXPECT_TRUE(has(r.log, "ERROR : solid processing - " + name +
                                   " operation 1 has no body to act on\n"))
            << r.log;
        EXPECT_TRUE(has(r.log, "ERROR : solid processing - " + name + " failure\n"));
    }
}

TEST_F(OperationRunner, AListReadNxRefusesReturnsItsStatusWithoutTheOperationLine)
{
    const tag_t p = plane();
    uf_list_p_t a = list_of({p}), b = list_of({p});
    // The suffix @n makes the nth call of that function fail. Both lists hold one body, so the
    // second count and the second item read are operand 2's; with two bodies in `a`, the second
    // item read would still be operand 1's and the last context below would not match.
    const char* faults[] = {
        "UF_MODL_ask_list_count=ifail:947004@1", "UF_MODL_ask_list_item=ifail:947004@1",
        "UF_MODL_ask_list_count=ifail:947004@2", "UF_MODL_ask_list_item=ifail:947004@2"};
    const char* contexts[] = {
        "Failure to ask operand 1 body count", "Failure to ask operand 1 body list item",
        "Failure to ask operand 2 body count", "Failure to ask operand 2 body list item"};
    for (int f = 0; f < 4; ++f) {
        run_status = Run_Status{0, 0};
        ASSERT_EQ(nx_inject_faults(faults[f]), 0);
        const Ran r = run(0, CSG_NULL, 3, a, 4, b);
        nx_clear_faults();
        EXPECT_EQ(r.status, NX_status_bad_value);
        EXPECT_TRUE(has(r.log, std::string("ERROR : ") + contexts[f] + " - ")) << r.log;
        EXPECT_FALSE(has(r.log, "INFO : Operation"));
        EXPECT_TRUE(r.result.empty());
        EXPECT_EQ(run_status.write_status, 0);
    }
}

TEST_F(OperationRunner, TheDiagnosticsFrameTheOperationWithItsTimes)
{
    nx_write_settings.feat_diags = 1;
    const Ran r = run(0, CSG_NULL, 0, nullptr, 0, nullptr);
    const size_t start = r.log.find("<FEAT> : Operation start time : \n");
    const size_t line = r.log.find("INFO : Operation 1 : NULL");
    const size_t finish = r.log.find("<FEAT> : Operation finish time : \n");
    ASSERT_NE(start, std::string::npos) << r.log;
    EXPECT_LT(start, line);
    EXPECT_LT(line, finish);
    EXPECT_TRUE(has(r.log, "INFO : NULL Operation successful - 0 bodies \n"));
}

TEST(CsgOperationName, TheTableNamesItsCodesAndEveryOtherIsUnknown)
{
    const std::pair<int, const char*> named[] = {
        {0, "NULL"},
        {1, "UNION"},
        {2, "INTERSECT"},
        {3, "SUBTRACT"},
        {4, "SPLIT+VE"},
        {5, "SPLIT-VE"},
        {11, "FILLET"},
        {12, "DRAFT"},
        {13, "CHAMFER"},
        {14, "SHELL"},
        {18, "SEW+VE"},
        {19, "SEW-VE"},
        {20, "UNTIL"},
        {28, "THICK"},
        {30, "TRANSFORM"},
        {100, "HOLE FEATURE"},
        {101, "SLOT FEATURE"},
        {102, "GROOVE FEATURE"},
        {103, "POCKET_FEATURE"},
        {104, "BOSS FEATURE"},
        {105, "PAD FEATURE"},
        {106, "USER DEFINED FEATURE"},
        {107, "INSTANCE"},
    };
    int listed = 0;
    // The range runs past both ends of the table, so the gaps are checked too and must give
    // UNKNOWN; codes 6 to 10 are such a gap.
    for (int code = -2; code <= 110; ++code) {
        std::string expected = "UNKNOWN";
        for (const auto& [c, name] : named)
            if (c == code) expected = name;
        if (expected != "UNKNOWN") ++listed;
        EXPECT_EQ(csg_operation_name(code), expected) << code;
    }
    // Guards the table above: a repeated code is counted once and a code outside -2 to 110 not at
    // all, so the total would fall short of the 23 rows.
    EXPECT_EQ(listed, 23);
}

} // namespace
