// Part-level attributes on the design or a detail: the version and default view rows, the part's
// user attributes of every kind, expressions by group, layer categories, the GD&T standard and
// the layer status, with what each does when NX fails or the slot cannot take a row.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "nx/read/attributes/part_attributes.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_datums.h"
#include "tests/nx/read/entities/attributes_fixture.h"

namespace {

using namespace attributes_test;

class NxPartAttributes : public Attributes_Test {
protected:
    void SetUp() override
    {
        Attributes_Test::SetUp();
        progress_log.debug_on = 1;
    }
};

TEST_F(NxPartAttributes, TheVersionRowIsAddedOnceAndASecondIsRefused)
{
    EXPECT_EQ(add_attr_version_ug(slots_, 0, "NX 12.3"), 0);
    EXPECT_EQ(add_attr_version_ug(slots_, 0, "NX 13"), -2);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].code, 33300002);
    EXPECT_EQ(rows[0].flag, 'k');
    EXPECT_EQ(rows[0].name, "KW_ATTR_VERSION");
    ASSERT_EQ(rows[0].texts.size(), 1u);
    EXPECT_EQ(rows[0].texts[0], "NX 12.3");
    // On a slot with rows already, the row is appended after them.
    ASSERT_EQ(add_tag_attribute(slots_, 1, "T"), 0);
    EXPECT_EQ(add_attr_version_ug(slots_, 1, "V"), 0);
    ASSERT_EQ(rows_of(slots_[1]).size(), 2u);
    EXPECT_EQ(rows_of(slots_[1])[1].code, 33300002);
}

TEST_F(NxPartAttributes, TheDefaultViewGivesItsNameThenItsTagUnlessEitherIsThere)
{
    EXPECT_EQ(add_default_view_attrs_ug(nullptr, 55, slots_, 0), -1);
    EXPECT_EQ(slots_[0].attributes, nullptr);
    EXPECT_EQ(add_default_view_attrs_ug("Trimetric", 55, slots_, 0), 1);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].code, 20150213);
    EXPECT_EQ(rows[0].name, "DEF_VIEW_NAME");
    EXPECT_EQ(rows[0].texts, std::vector<std::string>{"Trimetric"});
    EXPECT_EQ(rows[1].code, 20150216);
    EXPECT_EQ(rows[1].name, "DEF_VIEW_HEID");
    EXPECT_EQ(rows[1].flag, 'k');
    EXPECT_EQ(rows[1].ints, std::vector<int>{55});
    EXPECT_EQ(add_default_view_attrs_ug("Top", 56, slots_, 0), 0);
    EXPECT_EQ(rows_of(slots_[0]).size(), 2u);
    // Only the tag row there: nothing added either.
    ASSERT_EQ(add_named_int_attribute(slots_, 1, 20150216, "DEF_VIEW_HEID", 9), 0);
    EXPECT_EQ(add_default_view_attrs_ug("Top", 56, slots_, 1), 0);
    EXPECT_EQ(rows_of(slots_[1]).size(), 1u);
}

TEST_F(NxPartAttributes, EveryKindOfThePartsUserAttributesBecomesARowOfItsLetter)
{
    const int when[2] = {20260101, 4500};
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(part_, "COUNT", UF_ATTR_NOT_ARRAY, 7, 0), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(part_, "MASS", UF_ATTR_NOT_ARRAY, 2.5, 0), 0);
    ASSERT_EQ(UF_ATTR_set_time_user_attribute(part_, "MADE", UF_ATTR_NOT_ARRAY, when, 0), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(part_, "OWNER", UF_ATTR_NOT_ARRAY, 0), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(part_, "MAT", UF_ATTR_NOT_ARRAY, "Steel", 0), 0);
    ASSERT_EQ(UF_ATTR_set_reference_user_attribute(part_, "REF", UF_ATTR_NOT_ARRAY, "$MAT", 0), 0);
    int added = -1;
    std::string log =
        messages([&] { EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), 0); });
    EXPECT_EQ(added, 6);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 6u);
    struct Expect {
        const char* name;
        char letter;
    } expected[] = {{"COUNT", 'i'}, {"MASS", 'd'}, {"MADE", 't'},
                    {"OWNER", 'n'}, {"MAT", 't'},  {"REF", 't'}};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows[i].name, expected[i].name);
        EXPECT_EQ(rows[i].letter, expected[i].letter);
        EXPECT_EQ(rows[i].code, 0);
        EXPECT_EQ(rows[i].flag, 'u');
    }
    EXPECT_EQ(rows[0].ints, std::vector<int>{7});
    EXPECT_EQ(rows[1].reals, std::vector<double>{2.5});
    EXPECT_EQ(rows[2].texts, std::vector<std::string>{"20260101,4500"});
    EXPECT_EQ(rows[3].nvalues, 0);
    EXPECT_EQ(rows[4].texts, std::vector<std::string>{"Steel"});
    EXPECT_EQ(rows[5].texts, std::vector<std::string>{"$MAT"});
    EXPECT_TRUE(has(log, "INFO :    Attr title = 'MASS'\n")) << log;
    EXPECT_TRUE(has(log, "INFO :    Double value = 2.500000\n")) << log;
    EXPECT_TRUE(has(log, "INFO :    Date/Time value = 20260101,4500\n")) << log;
    EXPECT_TRUE(has(log, "INFO :    NULL value\n")) << log;
    EXPECT_TRUE(has(log, "INFO :    Reference value = '$MAT'\n")) << log;
}

TEST_F(NxPartAttributes, AnAttributeMarkedUnsetHasNoValueAKindNotStoredNoRowAndLongTitlesAreCut)
{
    UF_ATTR_info_s info;
    char title[] = "NOTE";
    char text[] = "left over";
    info.title = title;
    info.type = UF_ATTR_string;
    info.value.type = UF_ATTR_string;
    info.value.value.string = text;
    info.unset = 1;
    EXPECT_EQ(add_user_attribute_ug(slots_, 2, &info), 0);
    info.unset = 0;
    info.type = NX_ATTR_any; // no kind the store takes
    std::string log = messages([&] { EXPECT_EQ(add_user_attribute_ug(slots_, 2, &info), -1); });
    EXPECT_TRUE(has(log, "INFO :    No attribute\n")) << log;
    const std::string long_title(100, 'x');
    info.title = const_cast<char*>(long_title.c_str());
    info.type = UF_ATTR_integer;
    info.value.type = UF_ATTR_integer;
    info.value.value.integer = 3;
    EXPECT_EQ(add_user_attribute_ug(slots_, 2, &info), 0);
    const std::vector<Row> rows = rows_of(slots_[2]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].letter, 'n');
    EXPECT_EQ(rows[0].nvalues, 0);
    EXPECT_EQ(rows[1].name, std::string(79, 'x'));
    EXPECT_EQ(rows[1].ints, std::vector<int>{3});
}

TEST_F(NxPartAttributes, AttributesAreNotReadWhenNXCannotStartOrCountThem)
{
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(part_, "A", UF_ATTR_NOT_ARRAY, 1, 0), 0);
    int added = -1;
    ASSERT_EQ(nx_inject_faults("UF_ATTR_init_user_attribute_iterator=ifail:1@1"), 0);
    EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), 0);
    EXPECT_EQ(added, 0);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_count_user_attributes=ifail:1@1"), 0);
    EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), -1);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_init_user_attribute_info=ifail:1@1"), 0);
    EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), 0);
    EXPECT_EQ(rows_of(slots_[0]).size(), 0u);
    // A failing next ends the reading after the first.
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(part_, "B", UF_ATTR_NOT_ARRAY, 2, 0), 0);
    ASSERT_EQ(nx_inject_faults("UF_ATTR_get_next_user_attribute=ifail:1@1"), 0);
    EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), 0);
    EXPECT_EQ(added, 1);
}

// The row count is 16-bit: a list one row short of the most it holds takes one row, says so for
// the rest, and keeps its count positive.
TEST_F(NxPartAttributes, AListNearlyFullTakesOneRowAndReportsTheRest)
{
    fill_rows(0, GCO_MAX_INT16_COUNT - 1);
    for (const char* title : {"A", "B", "C"})
        ASSERT_EQ(UF_ATTR_set_integer_user_attribute(part_, title, UF_ATTR_NOT_ARRAY, 1, 0), 0);
    int added = -1;
    std::string log =
        messages([&] { EXPECT_EQ(read_user_attributes_ug(slots_, 0, part_, &added), -1); });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(slots_[0].attributes->count, GCO_MAX_INT16_COUNT);
    EXPECT_EQ(slots_[0].attributes->rows[GCO_MAX_INT16_COUNT - 1].name, std::string("A"));
    EXPECT_EQ(occurrences(log, "Error - attribute list of gco id 0 holds 32767 rows"), 1) << log;
    EXPECT_TRUE(has(log, "NX attribute 'B' and those after it not added")) << log;
}

TEST_F(NxPartAttributes, LayerCategoriesGiveAKnownRowOfTheirTwoHundredAndFiftySixFlags)
{
    logical first[NX_LAYER_MAX] = {}, second[NX_LAYER_MAX] = {};
    first[0] = first[255] = 1;
    second[4] = 1;
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(UF_LAYER_create_category("ENDS", "first and last", first, &a), 0);
    ASSERT_EQ(UF_LAYER_create_category("FIVE", "", second, &b), 0);
    int added = -1;
    std::string log =
        messages([&] { EXPECT_EQ(read_layer_categories_ug(slots_, 0, part_, &added), 0); });
    EXPECT_EQ(added, 2);
    const std::vector<Row> rows = rows_with(slots_[0], 20309);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "ENDS");
    EXPECT_EQ(rows[0].flag, 'k');
    ASSERT_EQ(rows[0].ints.size(), 256u);
    EXPECT_EQ(rows[0].ints[0], 1);
    EXPECT_EQ(rows[0].ints[255], 1);
    int members = 0;
    for (int v : rows[0].ints) members += v;
    EXPECT_EQ(members, 2);
    EXPECT_EQ(rows[1].name, "FIVE");
    EXPECT_EQ(rows[1].ints[4], 1);
    EXPECT_TRUE(has(log, "INFO : Layer category name = 'ENDS'\n")) << log;
    EXPECT_TRUE(has(log, "INFO : Layer category desc = 'first and last'\n")) << log;
    EXPECT_TRUE(has(log, "1 256 \n")) << log;
}

TEST_F(NxPartAttributes, ACategoryNXCannotGiveEndsTheCycleWithAMismatchLine)
{
    logical layers[NX_LAYER_MAX] = {};
    layers[1] = 1;
    tag_t a = NULL_TAG, b = NULL_TAG;
    ASSERT_EQ(UF_LAYER_create_category("A", "", layers, &a), 0);
    ASSERT_EQ(UF_LAYER_create_category("B", "", layers, &b), 0);
    ASSERT_EQ(nx_inject_faults("UF_LAYER_ask_category_info=ifail:1@2"), 0);
    int added = -1;
    std::string log =
        messages([&] { EXPECT_EQ(read_layer_categories_ug(slots_, 0, part_, &added), 0); });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(rows_with(slots_[0], 20309).size(), 1u);
    EXPECT_TRUE(has(log, "INFO : Attr mis-match (icount = 1, nlaycat = 2)\n")) << log;
    // NX cannot cycle the categories: none counted, nothing added.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_cycle_objs_in_part=ifail:1@1"), 0);
    EXPECT_EQ(read_layer_categories_ug(slots_, 2, part_, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(slots_[2].attributes, nullptr);
    // No categories: nothing, and no list made.
    added = -1;
    EXPECT_EQ(read_layer_categories_ug(slots_, 3, NULL_TAG, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(slots_[3].attributes, nullptr);
}

TEST_F(NxPartAttributes, CategoriesThatFindNoMemoryOrNoRoomAreRefused)
{
    logical layers[NX_LAYER_MAX] = {};
    tag_t a = NULL_TAG;
    ASSERT_EQ(UF_LAYER_create_category("A", "", layers, &a), 0);
    int added = -1;
    gco_fail_allocations_after(0);
    std::string log =
        messages([&] { EXPECT_EQ(read_layer_categories_ug(slots_, 0, part_, &added), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_TRUE(has(log, "Error: in malloc/realloc for UG_LAYER_CAT attrs\n")) << log;
    fill_rows(1, GCO_MAX_INT16_COUNT);
    log = messages([&] { EXPECT_EQ(read_layer_categories_ug(slots_, 1, part_, &added), -1); });
    EXPECT_EQ(slots_[1].attributes->count, GCO_MAX_INT16_COUNT);
    EXPECT_TRUE(has(log, "Error - attribute list of gco id 1 holds 32767 rows")) << log;
}

TEST_F(NxPartAttributes, TheToleranceStandardMapsToGdtStandardAndKeepsOneThere)
{
    const struct {
        int standard;
        int value; // 0: no row
    } cases[] = {{1, 5303}, {2, 5301}, {3, 5302}, {4, 0}};
    int id = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standard);
        ASSERT_EQ(UF_GDT_set_tolerancing_standard(c.standard), 0);
        EXPECT_EQ(add_gdt_standard_ug(part_, slots_, id), 0);
        const std::vector<Row> rows = rows_with(slots_[id], 120906);
        if (c.value == 0) {
            EXPECT_TRUE(rows.empty());
        } else {
            ASSERT_EQ(rows.size(), 1u);
            EXPECT_EQ(rows[0].name, "GDT_STANDARD");
            EXPECT_EQ(rows[0].ints, std::vector<int>{c.value});
        }
        ++id;
    }
    // One there already is kept.
    ASSERT_EQ(UF_GDT_set_tolerancing_standard(2), 0);
    EXPECT_EQ(add_gdt_standard_ug(part_, slots_, 0), 0);
    EXPECT_EQ(rows_with(slots_[0], 120906)[0].ints, std::vector<int>{5303});
    ASSERT_EQ(nx_inject_faults("UF_GDT_ask_tolerancing_standard=ifail:1@1"), 0);
    EXPECT_EQ(add_gdt_standard_ug(part_, slots_, 5), -1);
    EXPECT_TRUE(rows_with(slots_[5], 120906).empty());
}

TEST_F(NxPartAttributes, TheLayerStatusMaskGoesOnlyOnADesignOrADetailAndOnce)
{
    give_header(0, GCO_DESIGN);
    give_header(1, GCO_DETAIL);
    give_header(2, GCO_POINT);
    ASSERT_EQ(UF_LAYER_set_status(2, NX_LAYER_STATUS_SELECTABLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(3, NX_LAYER_STATUS_VISIBLE), 0);
    ASSERT_EQ(UF_LAYER_set_status(4, NX_LAYER_STATUS_INVISIBLE), 0);
    std::string log = messages([&] { EXPECT_EQ(add_layer_status_ug(slots_, 0, part_), 0); });
    // Indices from 0 with the status; a line ends after the 9th, 19th ... entry and the last.
    EXPECT_TRUE(has(log, "INFO : Layer status for part " + std::to_string(part_) + " '")) << log;
    EXPECT_TRUE(has(log, "0(1) 1(2) 2(3) 3(4) ")) << log;
    EXPECT_EQ(occurrences(log, ")\n"), 26) << log;
    const std::vector<Row> rows = rows_with(slots_[0], 20150422);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "KW_GCO_PART_LAYMASK");
    EXPECT_EQ(rows[0].flag, 'u');
    ASSERT_EQ(rows[0].ints.size(), 256u);
    // Layer 1 is the work layer; 2 selectable and 3 visible count, 4 invisible and the rest
    // (a new part's other layers) as NX says.
    EXPECT_EQ(rows[0].ints[0], 1);
    EXPECT_EQ(rows[0].ints[1], 1);
    EXPECT_EQ(rows[0].ints[2], 1);
    EXPECT_EQ(rows[0].ints[3], 0);
    EXPECT_EQ(add_layer_status_ug(slots_, 0, part_), 1);
    // A status NX cannot give counts as a layer not shown.
    give_header(4, GCO_DETAIL);
    ASSERT_EQ(nx_inject_faults("UF_LAYER_ask_status=ifail:1@1"), 0);
    EXPECT_EQ(add_layer_status_ug(slots_, 4, part_), 0);
    const std::vector<Row> failed = rows_with(slots_[4], 20150422);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0].ints[0], 0);
    EXPECT_EQ(failed[0].ints[1], 1);
    const int flags[3] = {1, 0, 1};
    EXPECT_EQ(add_part_laymask_attr(slots_, 1, 3, flags), 0);
    EXPECT_EQ(rows_with(slots_[1], 20150422)[0].ints, std::vector<int>({1, 0, 1}));
    EXPECT_EQ(add_part_laymask_attr(slots_, 2, 3, flags), -1);
    EXPECT_EQ(add_part_laymask_attr(slots_, 3, 3, flags), -1); // no header
    EXPECT_EQ(slots_[2].attributes, nullptr);
}

// ---- expressions

class NxPartExpressions : public NxPartAttributes {
protected:
    tag_t expression(const std::string& text, const char* group = nullptr)
    {
        tag_t exp = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_exp_tag(text.c_str(), &exp), 0) << text;
        if (group != nullptr) {
            EXPECT_EQ(nx_set_expression_group(exp, group), 0);
        }
        return exp;
    }

    static NXOpen::PreferencesModeling* modelling()
    {
        return NXOpen::Session::GetSession()->Preferences()->Modeling();
    }
};

TEST_F(NxPartExpressions, AnExpressionIsATextRowOfItsRightHandSideAndTheUpdateStaysOff)
{
    expression("p2=3");
    expression("p1=10*p2");
    modelling()->SetUpdatePending(true);
    int added = -1;
    std::string log =
        messages([&] { EXPECT_EQ(get_nx_part_expressions(slots_, 0, part_, &added), 0); });
    EXPECT_FALSE(modelling()->UpdatePending());
    EXPECT_EQ(added, 2);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "p1");
    EXPECT_EQ(rows[1].code, 0);
    EXPECT_EQ(rows[1].flag, 'u');
    EXPECT_EQ(rows[1].texts, std::vector<std::string>{"10*p2"});
    EXPECT_TRUE(has(log, "INFO : EXPRESSION : string = 'p1=10*p2' exp_name = 'p1', exp_val_str = "
                         "'10*p2'\n"))
        << log;
}

TEST_F(NxPartExpressions, ANameThePartsAttributesHoldIsLeftOutAndLongNamesAreCut)
{
    ASSERT_EQ(add_text_attribute_k_u(slots_, 0, 0, "p2", "user", 'u'), 0);
    expression("p2=3");
    const std::string long_name(100, 'n');
    expression(long_name + "=p2+1");
    int added = -1;
    EXPECT_EQ(get_nx_part_expressions(slots_, 0, part_, &added), 0);
    EXPECT_EQ(added, 1);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].texts, std::vector<std::string>{"user"});
    EXPECT_EQ(rows[1].name, std::string(79, 'n'));
    EXPECT_EQ(rows[1].texts, std::vector<std::string>{"p2+1"});
}

TEST_F(NxPartExpressions, AGroupWithoutExpressionsEndsTheReading)
{
    const tag_t gone = expression("a=1", "FIRST");
    expression("b=2", "SECOND");
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    int added = -1;
    EXPECT_EQ(get_nx_part_expressions(slots_, 0, part_, &added), 0);
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(rows_of(slots_[0]).empty());
}

TEST_F(NxPartExpressions, AnNXExceptionIsWrittenOutAndGivesMinusOne)
{
    expression("a=1");
    ASSERT_EQ(nx_inject_faults(
                  "NXOpen::ExpressionGroupCollection::GetAllExpressionGroupsInPart=ifail:5@1"),
              0);
    int added = -1;
    const std::string out =
        screen([&] { EXPECT_EQ(get_nx_part_expressions(slots_, 0, part_, &added), -1); });
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_nx_part_expressions' for tag " +
                             std::to_string(part_) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : 5\n")) << out;
    EXPECT_EQ(added, 0);
    EXPECT_TRUE(rows_of(slots_[0]).empty());
}

TEST_F(NxPartExpressions, ANearlyFullListTakesOneExpressionAndReportsTheRest)
{
    expression("a=1");
    expression("b=2");
    fill_rows(0, GCO_MAX_INT16_COUNT - 1);
    int added = -1;
    std::string log;
    log = messages([&] { EXPECT_EQ(get_nx_part_expressions(slots_, 0, part_, &added), -1); });
    EXPECT_EQ(added, 1);
    EXPECT_EQ(slots_[0].attributes->count, GCO_MAX_INT16_COUNT);
    EXPECT_EQ(occurrences(log, "Error - attribute list of gco id 0 holds 32767 rows"), 1) << log;
    EXPECT_TRUE(has(log, "NX attribute 'b' and those after it not added")) << log;
}

// Groups as the reader takes them, of names NX's groups may share: a name a later group
// defines again is a second row, one the slot held before the reading is left out.
TEST_F(NxPartExpressions, ASecondGroupsNameIsASecondRowAndEquationsWithoutEqualsArePassedOver)
{
    ASSERT_EQ(add_text_attribute_k_u(slots_, 0, 0, "q", "user", 'u'), 0);
    const int earlier = slots_[0].attributes->count;
    bool full = false;
    EXPECT_EQ(add_expression_group_rows(slots_, 0, earlier, {"p1=10*p2", "q=1", "noequals"}, &full),
              1);
    EXPECT_EQ(add_expression_group_rows(slots_, 0, earlier, {"p1=5", "r=a=b"}, &full), 2);
    EXPECT_FALSE(full);
    const std::vector<Row> rows = rows_of(slots_[0]);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1].name, "p1");
    EXPECT_EQ(rows[1].texts, std::vector<std::string>{"10*p2"});
    EXPECT_EQ(rows[2].name, "p1");
    EXPECT_EQ(rows[2].texts, std::vector<std::string>{"5"});
    EXPECT_EQ(rows[3].name, "r"); // the first '=' splits
    EXPECT_EQ(rows[3].texts, std::vector<std::string>{"a=b"});
}

} // namespace
