#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/write/attributes/part_attributes.h"
#include "runtime/property_map.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

struct Part_Attr {
    std::string title;
    int index;
    std::string text;
    bool operator==(const Part_Attr&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Part_Attr& a)
{
    return o << a.title << "[" << a.index << "]='" << a.text << "'";
}

class Part_Attributes_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        design_ = add(GCO_DESIGN, nullptr);
    }

    std::vector<Part_Attr> part_attributes()
    {
        int count = 0;
        UF_ATTR_part_attr_t* attrs = nullptr;
        EXPECT_EQ(UF_ATTR_ask_part_attrs(part_, &count, &attrs), 0);
        std::vector<Part_Attr> out;
        for (int i = 0; i < count; ++i) {
            std::string text;
            if (attrs[i].value.type == UF_ATTR_string && attrs[i].value.value.string != nullptr)
                text = attrs[i].value.value.string;
            out.push_back({attrs[i].title, -9, text});
        }
        UF_free(attrs);
        // The array index of each entry, from our own view of the part's attributes.
        int n = 0;
        EXPECT_EQ(nx_attribute_count(part_, &n), 0);
        for (int i = 0; i < n && i < static_cast<int>(out.size()); ++i) {
            Nx_Attribute_View a;
            EXPECT_EQ(nx_attribute_at(part_, i, &a), 0);
            out[i].index = a.index;
        }
        return out;
    }

    int write(int* written = nullptr)
    {
        int w = 0;
        const int r = write_part_attributes_ug(slots(), design_, part_, &w);
        if (written != nullptr) *written = w;
        return r;
    }

    void row(GCO_Attributes* list)
    {
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(add_attribute_record(slots(), design_, list), 0);
        free_attributes(&list);
    }

    int design_ = -1;
};

TEST_F(Part_Attributes_Test, NumbersAreFixedTextsOneAtMinusThreeSeveralFromZero)
{
    ASSERT_EQ(add_named_double_attribute(slots(), design_, 0, "MASS", 2.5), 0);
    ASSERT_EQ(add_named_int_attribute(slots(), design_, 0, "COUNT", 7), 0);
    const double three[3] = {1, 2, 3};
    ASSERT_EQ(add_named_double_array_attribute(slots(), design_, 0, "LENGTHS", 3, three), 0);
    row(create_attributes(1900, 1, 0, 'u', "OWNERS", 't', 2, "ann", "bob"));
    row(create_attributes(1900, 1, 0, 'u', "OWNER", 't', 1, "cy"));
    row(create_attributes(1900, 1, 0, 'u', "EMPTY", 'n', 0));
    int written = 0;
    EXPECT_EQ(write(&written), 0);
    EXPECT_EQ(written, 6);
    const std::vector<Part_Attr> expected = {
        {"MASS", UF_ATTR_NOT_ARRAY, "2.500000 "},
        {"COUNT", UF_ATTR_NOT_ARRAY, "7.000000 "},
        {"LENGTHS", 0, "1.000000 "},
        {"LENGTHS", 1, "2.000000 "},
        {"LENGTHS", 2, "3.000000 "},
        {"OWNERS", 0, "ann"},
        {"OWNERS", 1, "bob"},
        {"OWNER", UF_ATTR_NOT_ARRAY, "cy"},
        {"EMPTY", UF_ATTR_NOT_ARRAY, ""},
    };
    EXPECT_EQ(part_attributes(), expected);
}

TEST_F(Part_Attributes_Test, AHugeNumberIsNeverCutButWrittenInExponentForm)
{
    char text[NX_PART_ATTR_TEXT_MAX + 1];
    part_attr_number_text(2.5e200, text);
    EXPECT_STREQ(text, "2.500000e+200 ");
    // 2^409 has 124 digits: with ".000000 " exactly 132 characters; 2^412 has 125.
    part_attr_number_text(std::ldexp(1.0, 409), text);
    EXPECT_EQ(std::string(text).size(), 132u);
    EXPECT_EQ(std::string(text).substr(124), ".000000 ");
    part_attr_number_text(std::ldexp(1.0, 412), text);
    EXPECT_STREQ(text, "1.057690e+124 ");
    ASSERT_EQ(add_named_double_attribute(slots(), design_, 0, "HUGE", 2.5e200), 0);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(part_attributes(),
              (std::vector<Part_Attr>{{"HUGE", UF_ATTR_NOT_ARRAY, "2.500000e+200 "}}));
}

TEST_F(Part_Attributes_Test, KnownRowsWaitForWriteAttrsTwo)
{
    ASSERT_EQ(add_double_attribute_k_u(slots(), design_, 0, "MASS", 2.5, ATTR_KNOWN), 0);
    int written = 0;
    EXPECT_EQ(write(&written), 0);
    EXPECT_EQ(written, 0);
    EXPECT_TRUE(part_attributes().empty());
    nx_write_settings.write_attrs = NX_WRITE_ATTRS_ALL;
    EXPECT_EQ(write(&written), 0);
    EXPECT_EQ(written, 1);
    EXPECT_EQ(part_attributes().size(), 1u);
}

TEST_F(Part_Attributes_Test, AReservedTitleIsNamedAndTheNextRowWritten)
{
    ASSERT_EQ(add_named_text_attribute(slots(), design_, 0, "DB_PART_NAME", "x"), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), design_, 0, "OWNER", "me"), 0);
    progress_log.info_on = 1;
    int written = 0;
    const std::string out = messages([&] { EXPECT_EQ(write(&written), 0); });
    EXPECT_TRUE(has(out, "ERROR : UF_ATTR_set_string_user_attribute for string  - The attribute "
                         "title is reserved  DB_PART_NAME is an NX reserved attribute title. "
                         "ZID ID is 0\n"))
        << out;
    EXPECT_EQ(written, 1);
    EXPECT_EQ(part_attributes(), (std::vector<Part_Attr>{{"OWNER", UF_ATTR_NOT_ARRAY, "me"}}));
}

TEST_F(Part_Attributes_Test, WrongSlotsAndEmptyDesigns)
{
    progress_log.info_on = 1;
    std::string out = messages([&] { EXPECT_EQ(write(), 0); });
    EXPECT_TRUE(has(out, "INFO : No attributes in DESIGN entity\n")) << out;
    const int point = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    out = messages([&] { EXPECT_EQ(write_part_attributes_ug(slots(), point, part_, nullptr), 0); });
    EXPECT_TRUE(has(out, "INFO : Invalid gco entity type (1), DETAIL expected\n")) << out;
}

TEST_F(Part_Attributes_Test, ExpressionsReferringToLaterOnesAreMadeInARetryPass)
{
    const int b = add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, "b=a*2"));
    const int a = add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, "a=5"));
    // An id that is no expression, and one outside the block, are passed over.
    const int ids[4] = {b, design_, a, 999};
    const std::string out =
        messages([&] { EXPECT_EQ(create_expressions_ug(slots(), block_.num_ents, 4, ids), 0); });
    ASSERT_GT(slot(a).tg_id, 0);
    ASSERT_GT(slot(b).tg_id, 0);
    double value = 0;
    EXPECT_EQ(UF_MODL_ask_exp_tag_value(static_cast<tag_t>(slot(b).tg_id), &value), 0);
    EXPECT_DOUBLE_EQ(value, 10.0);
    EXPECT_FALSE(has(out, "not all expressions created")) << out;
}

TEST_F(Part_Attributes_Test, ExpressionsThatNeverResolveAreSummarised)
{
    nx_write_settings.feat_diags = 1;
    const int c = add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, "c=zz+1"));
    const int ids[1] = {c};
    const std::string out =
        messages([&] { EXPECT_NE(create_expressions_ug(slots(), block_.num_ents, 1, ids), 0); });
    EXPECT_EQ(slot(c).tg_id, -1);
    EXPECT_TRUE(has(out, "ERROR : expression 'c=zz+1' not created\n")) << out;
    EXPECT_TRUE(has(out, "ERROR : not all expressions created\n")) << out;
    EXPECT_EQ(create_expressions_ug(slots(), block_.num_ents, 0, ids), 0);
}

} // namespace

namespace {

TEST_F(Part_Attributes_Test, TheCadPropertyFileRenamesAndHidesRows)
{
    free_property_mappings();
    nx_write_settings.cad_prop_map_file =
        file("props.csv", "# source,target,derived,default,type,units\nMASS,NX_MASS,1,,,\n"
                          "SECRET,NX_SECRET,0,,,\n");
    ASSERT_EQ(add_named_double_attribute(slots(), design_, 0, "MASS", 1.0), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), design_, 0, "SECRET", "x"), 0);
    ASSERT_EQ(add_named_text_attribute(slots(), design_, 0, "PLAIN", "y"), 0);
    int written = 0;
    EXPECT_EQ(write(&written), 0);
    free_property_mappings();
    EXPECT_EQ(written, 2);
    EXPECT_EQ(part_attributes(),
              (std::vector<Part_Attr>{{"NX_MASS", UF_ATTR_NOT_ARRAY, "1.000000 "},
                                      {"PLAIN", UF_ATTR_NOT_ARRAY, "y"}}));
}

TEST_F(Part_Attributes_Test, ADetailsAttributesAndFailedArrayElements)
{
    auto* d = static_cast<GCO_Detail*>(std::calloc(1, sizeof(GCO_Detail)));
    d->record_type = GCO_DETAIL;
    const int detail = add(GCO_DETAIL, d);
    progress_log.info_on = 1;
    std::string out =
        messages([&] { EXPECT_EQ(write_part_attributes_ug(slots(), detail, part_, nullptr), 0); });
    EXPECT_TRUE(has(out, "INFO : No attributes in DETAIL entity " + std::to_string(detail) + "\n"))
        << out;
    const int32_t values[3] = {4, 5, 6};
    ASSERT_EQ(add_named_int_array_attribute(slots(), detail, 0, "IDS", 3, values), 0);
    GCO_Attributes* l = create_attributes(1900, 1, 0, 'u', "NAMES", 't', 2, "p", "q");
    ASSERT_EQ(add_attribute_record(slots(), detail, l), 0);
    free_attributes(&l);
    // The second call of each row fails: numbers keep their next index, texts move on.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_set_string_user_attribute=ifail:947004@2;"
                               "UF_ATTR_set_string_user_attribute=ifail:947004@4"),
              0);
    int written = 0;
    out = messages([&] {
        EXPECT_EQ(write_part_attributes_ug(slots(), detail, part_, &written), NX_status_bad_index);
    });
    nx_clear_faults();
    // Element 1 of the texts comes after a failed element 0: the stand-in refuses the gap, and the
    // row, its last call failed, is not counted.
    EXPECT_EQ(written, 1) << out;
    EXPECT_EQ(part_attributes(),
              (std::vector<Part_Attr>{{"IDS", 0, "4.000000 "}, {"IDS", 1, "6.000000 "}}))
        << out;
}

} // namespace

namespace {

TEST_F(Part_Attributes_Test, SlotZeroMustBeTheDesign)
{
    slot(design_).header->entity_type = GCO_POINT;
    const std::string out = messages([&] { EXPECT_EQ(write(), 0); });
    EXPECT_TRUE(has(out, "INFO : Invalid gco entity type (1), DESIGN expected\n")) << out;
    slot(design_).header->entity_type = GCO_DESIGN;
}

} // namespace
