// Parameter texts into numbers against the displayed part's expressions, and the part's
// expressions into ZID expression entities.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/sketches.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parameter_expressions.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/nx/read/base_fixture.h"

using namespace reader_base_test;

namespace {

class Parameter_Expressions : public Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        clear_parameter_expression_cache();
        slots_.assign(8, GCO_Data{});
    }
    void TearDown() override
    {
        for (int id = 0; id < static_cast<int>(slots_.size()); ++id)
            free_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Reader_Base_Test::TearDown();
    }

    // A new displayed part holding the expressions, in order.
    tag_t part_with(const std::string& name, const std::vector<std::string>& expressions)
    {
        const tag_t part = saved_part(name);
        for (const std::string& e : expressions) {
            tag_t exp = NULL_TAG;
            EXPECT_EQ(UF_MODL_create_exp_tag(e.c_str(), &exp), 0) << e;
            tags_.push_back(exp);
        }
        return part;
    }

    std::vector<GCO_Data> slots_;
    std::vector<tag_t> tags_;
};

} // namespace

// Texts no part expression matches: the number at the start of the right-hand side, or of the
// whole text; nothing numeric 0.
TEST_F(Parameter_Expressions, TextsOutsideThePartAreReadAsNumbers)
{
    part_with("a.prt", {"len=30"});
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"p9=12.5", 12.5}, {"12.5", 12.5}, {"-3e2", -300.0}, {"a=b=7", 7.0}, {"p9=len*2", 0.0},
        {"abc", 0.0},      {"", 0.0},      {"p9=", 0.0},     {"4.5mm", 4.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(evaluate_parameter_expression(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression(nullptr), 0.0);
}

// A part expression whose whole text is the parameter gives NX's value, one whose right-hand side
// is the parameter too: texts that are no number take the part's value.
TEST_F(Parameter_Expressions, PartExpressionsGiveTheirValues)
{
    part_with("a.prt", {"a=2", "len=a*5", "w=len+1"});
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len=a*5"), 10.0) << "the whole text";
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("a*5"), 10.0) << "a right-hand side";
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len+1"), 11.0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("a=2"), 2.0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("x=a*5"), 0.0)
        << "only the part's own texts match, not the parameter's right-hand side";
}

// The cache belongs to the displayed part: another displayed part is asked again, and its values
// are taken.
TEST_F(Parameter_Expressions, AnotherDisplayedPartReloadsTheCache)
{
    const tag_t first = part_with("a.prt", {"a=2", "len=a*5"});
    const tag_t second = part_with("b.prt", {"a=3", "len=a*5"});
    ASSERT_EQ(UF_PART_set_display_part(first), 0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len=a*5"), 10.0);
    ASSERT_EQ(UF_PART_set_display_part(second), 0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len=a*5"), 15.0);
    // The same part asks NX once.
    const std::string journal = journal_of([] { evaluate_parameter_expression("len=a*5"); });
    EXPECT_FALSE(has(journal, "UF_MODL_ask_exps_of_part")) << journal;
    ASSERT_EQ(UF_PART_set_display_part(first), 0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len=a*5"), 10.0);
}

// What NX cannot give matches nothing, and the text is read as a number: the part's list, one
// expression's text (while the cache fills), one expression's value (when it matches).
TEST_F(Parameter_Expressions, WhatNxCannotGiveLeavesTheNumbers)
{
    part_with("a.prt", {"a=2", "len=a*5", "b=7"});
    const struct {
        const char* fault;
        const char* text;
        double value;
    } cases[] = {
        {"UF_MODL_ask_exps_of_part=ifail:947005@1", "len=a*5", 0.0},
        {"UF_MODL_ask_exps_of_part=ifail:947005@1", "p9=12.5", 12.5},
        {"UF_MODL_ask_exp_tag_string=ifail:947005@2", "len=a*5", 0.0},
        {"UF_MODL_ask_exp_tag_string=ifail:947005@2", "b=7", 7.0},
        {"UF_MODL_ask_exp_tag_value=ifail:947005@1", "len=a*5", 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fault) + " " + c.text);
        clear_parameter_expression_cache();
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        double value = -1.0;
        const std::string log = messages([&] { value = evaluate_parameter_expression(c.text); });
        EXPECT_DOUBLE_EQ(value, c.value);
        if (has(c.fault, "exps_of_part")) {
            EXPECT_TRUE(has(log, "ERROR : Getting expressions of part")) << log;
        }
    }
    nx_clear_faults();
    clear_parameter_expression_cache();
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("len=a*5"), 10.0) << "asked again";
}

// KWL_DEBUG, read into the reader's environment, writes the cache and every step.
TEST_F(Parameter_Expressions, KwlDebugTracesTheEvaluation)
{
    part_with("a.prt", {"a=2", "len=a*5"});
    setenv("KWL_DEBUG", "1", 1);
    read_nx_reader_environment();
    progress_log.debug_on = 1;
    const std::string log = messages([] {
        evaluate_parameter_expression("len=a*5");
        evaluate_parameter_expression("a*5");
        evaluate_parameter_expression("p9=12.5");
        evaluate_parameter_expression("7");
        evaluate_parameter_expression("");
    });
    for (const char* line : {
             "<FEAT> - exp[0] string = 'a=2'\n",
             "<FEAT> - exp[1] string = 'len=a*5'\n",
             "<FEAT> - Parameter expression len=a*5 matches part expression[1]\n",
             "<FEAT> - Parameter expression matches rhs of part expression[1] len=a*5\n",
             "<FEAT> - Parameter expression p9=12.5 evaluated from rhs 12.5\n",
             "<FEAT> - Parameter expression 7 evaluated as number\n",
             "<FEAT> - Parameter expression p9=12.5 evaluated to 12.500000\n",
             "<FEAT> - NULL or zero length parameter expression evaluated to 0.0\n",
         })
        EXPECT_TRUE(has(log, line)) << line << log;
    unsetenv("KWL_DEBUG");
    read_nx_reader_environment();
    const std::string quiet = messages([] { evaluate_parameter_expression("a*5"); });
    EXPECT_FALSE(has(quiet, "<FEAT>")) << quiet;
}

// Every expression of the displayed part becomes an entity of type 42 at the next free ids.
TEST_F(Parameter_Expressions, ThePartsExpressionsBecomeEntities)
{
    part_with("a.prt", {"a=2", "len=a*5"});
    int next = 3;
    int status = -1;
    const std::string log = messages([&] {
        status = read_part_expressions(slots_.data(), static_cast<int>(slots_.size()), &next);
    });
    ASSERT_EQ(status, 0) << log;
    EXPECT_EQ(next, 5);
    const struct {
        const char* text;
        double value;
    } want[] = {{"a=2", 2.0}, {"len=a*5", 10.0}};
    for (int k = 0; k < 2; ++k) {
        const GCO_Data& slot = slots_[3 + k];
        ASSERT_NE(slot.header, nullptr);
        EXPECT_EQ(slot.header->entity_type, GCO_EXPRESSION);
        EXPECT_EQ(slot.header->layer_number, 0);
        EXPECT_EQ(slot.header->realm, 'm');
        EXPECT_EQ(slot.header->status, 'y');
        EXPECT_EQ(slot.header->visible, 'y');
        EXPECT_EQ(slot.header->usage, 'n');
        EXPECT_EQ(slot.he_id, static_cast<int>(tags_[k]));
        EXPECT_EQ(slot.tg_id, 0);
        EXPECT_EQ(slot.attributes, nullptr);
        EXPECT_EQ(slot.relations, nullptr);
        const auto* e = static_cast<const GCO_Expression*>(slot.entity);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->type, 0);
        EXPECT_STREQ(e->expression, want[k].text);
        EXPECT_DOUBLE_EQ(e->value, want[k].value);
        EXPECT_DOUBLE_EQ(e->lower_limit, -1e20);
        EXPECT_DOUBLE_EQ(e->upper_limit, 1e20);
        EXPECT_TRUE(has(log, "expression NX id " + std::to_string(static_cast<int>(tags_[k])) +
                                 " processed - gco id " + std::to_string(3 + k) + "\n"))
            << log;
    }
    EXPECT_EQ(slots_[5].entity, nullptr);
    int count = -1;
    EXPECT_EQ(count_part_expressions(&count), 0);
    EXPECT_EQ(count, 2);
}

// A failed question ends the reading with NX's status and keeps what was made; a full block
// ends it too, writing nothing past its end.
TEST_F(Parameter_Expressions, AFailureOrAFullBlockKeepsWhatWasMade)
{
    part_with("a.prt", {"a=2", "b=3", "c=4"});
    const struct {
        const char* fault; // null: the block holds two more
        int capacity;
        int status;
        int made;
        const char* message;
    } cases[] = {
        {"UF_MODL_ask_exp_tag_value=ifail:947005@2", 8, 947005, 1,
         "ERROR : Getting expression value"},
        {"UF_MODL_ask_exp_tag_string=ifail:947005@3", 8, 947005, 2,
         "ERROR : Getting expression tag string"},
        {nullptr, 2, PART_EXPRESSIONS_NO_ROOM, 2, "ERROR : no room for expression NX id"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        for (int id = 0; id < static_cast<int>(slots_.size()); ++id)
            free_gco_entity(slots_.data(), id);
        slots_.assign(8, GCO_Data{});
        nx_clear_faults();
        if (c.fault) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        int next = 0;
        int status = 0;
        const std::string log =
            messages([&] { status = read_part_expressions(slots_.data(), c.capacity, &next); });
        EXPECT_EQ(status, c.status);
        EXPECT_TRUE(has(log, c.message)) << log;
        EXPECT_EQ(next, c.made);
        EXPECT_NE(slots_[0].entity, nullptr);
        EXPECT_EQ(slots_[next].entity, nullptr);
    }
    nx_clear_faults();
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_exps_of_part=ifail:947005@1"), 0);
    int next = 0;
    EXPECT_EQ(read_part_expressions(slots_.data(), 8, &next), 947005);
    EXPECT_EQ(next, 0);
}

// KWL_DEBUG dumps each expression entity and traces its question.
TEST_F(Parameter_Expressions, KwlDebugDumpsEachExpression)
{
    part_with("a.prt", {"a=2"});
    setenv("KWL_DEBUG", "1", 1);
    read_nx_reader_environment();
    progress_log.debug_on = 1;
    int next = 0;
    const std::string log = messages([&] { read_part_expressions(slots_.data(), 8, &next); });
    EXPECT_TRUE(has(log, "<FEAT> EXPRESSION : tag = " + std::to_string(static_cast<int>(tags_[0])) +
                             " string = 'a=2' value = 2.000000\n"))
        << log;
    EXPECT_TRUE(has(log, "----------- ZID EXPRESSION OBJECT STRUCTURE ----------\n")) << log;
    EXPECT_TRUE(has(log, "<char*>  rd->expression = 'a=2' \n")) << log;
    unsetenv("KWL_DEBUG");
}

// The cache is asked once per displayed part: an expression made after it was filled is not
// seen until the cache is emptied (as each read begins).
TEST_F(Parameter_Expressions, AnEmptiedCacheSeesExpressionsMadeSince)
{
    part_with("a.prt", {"a=2"});
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("a=2"), 2.0);
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("late=a*4", &exp), 0);
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("late=a*4"), 0.0) << "the cache as it was";
    clear_parameter_expression_cache();
    EXPECT_DOUBLE_EQ(evaluate_parameter_expression("late=a*4"), 8.0);
}

// Memory running out for the second entity: the first is kept, the second slot stays empty and
// the reading says so.
TEST_F(Parameter_Expressions, MemoryRunningOutKeepsWhatWasMade)
{
    part_with("a.prt", {"a=2", "b=3"});
    int next = 0;
    ASSERT_EQ(read_part_expressions(slots_.data(), 8, &next), 0);
    ASSERT_EQ(next, 2);
    for (int id = 0; id < 2; ++id) {
        free_gco_entity(slots_.data(), id);
        slots_[id] = GCO_Data{};
    }
    // Find the allowance that makes exactly one entity.
    bool seen = false;
    for (long allowed = 0; allowed < 32 && !seen; ++allowed) {
        next = 0;
        int status = 0;
        gco_fail_allocations_after(allowed);
        const std::string log =
            messages([&] { status = read_part_expressions(slots_.data(), 8, &next); });
        gco_fail_allocations_after(-1);
        EXPECT_EQ(status, PART_EXPRESSIONS_NO_ROOM) << allowed;
        EXPECT_TRUE(has(log, "ERROR : no memory for expression NX id")) << log;
        EXPECT_EQ(slots_[next].entity, nullptr);
        EXPECT_EQ(slots_[next].header, nullptr);
        seen = next == 1;
        for (int id = 0; id < 2; ++id) {
            free_gco_entity(slots_.data(), id);
            slots_[id] = GCO_Data{};
        }
    }
    EXPECT_TRUE(seen);
    int none = 0;
    EXPECT_EQ(read_part_expressions(nullptr, 8, &none), PART_EXPRESSIONS_NO_ROOM);
}
