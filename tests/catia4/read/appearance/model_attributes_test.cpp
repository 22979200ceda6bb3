// User attributes: the attribute table from the project site file or the
// model's project record, the attributes an element gets, and the rendering
// attributes.
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/read/appearance/model_attributes.h"
#include "gco/store/attributes.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

void put_text(Bytes& b, size_t at, const std::string& text, size_t width)
{
    std::string t = text;
    t.resize(width, ' ');
    for (size_t i = 0; i < width; ++i) put_u8(b, at + i, static_cast<unsigned char>(t[i]));
}

struct Definition {
    int number;
    std::string ident, text, unit;     // unit: numeric only
    std::vector<std::string> comments; // discrete only
};

// An attribute table at `start`: four lists of 120-byte definitions, then the
// comment blocks of the discrete definitions that have comments.
Bytes attribute_table(size_t start, const std::vector<Definition> kinds[4],
                      int claimed_discrete = -1)
{
    Bytes b(start, 0);
    for (int k = 0; k < 4; ++k) {
        const size_t count_at = b.size();
        put_be32(b, count_at,
                 static_cast<uint32_t>(k == 0 && claimed_discrete >= 0 ? claimed_discrete
                                                                       : kinds[k].size()));
        b.resize(count_at + 8, 0);
        for (const Definition& d : kinds[k]) {
            const size_t at = b.size();
            b.resize(at + 120, 0);
            put_text(b, at, "ME", 8);
            put_be32(b, at + 8, static_cast<uint32_t>(d.number));
            if (k == 0) put_be32(b, at + 16, static_cast<uint32_t>(d.comments.size()));
            if (k == 1) put_text(b, at + 16, d.unit, 8);
            put_text(b, at + 24, d.ident, 16);
            put_text(b, at + 40, d.text, 80);
        }
    }
    for (const Definition& d : kinds[0]) {
        if (d.comments.empty()) continue;
        const size_t at = b.size();
        b.resize(at + 8 + 72 * d.comments.size(), 0);
        for (size_t q = 0; q < d.comments.size(); ++q)
            put_text(b, at + 8 + 72 * q, d.comments[q], 70);
    }
    return b;
}

const std::vector<Definition> project_kinds[4] = {
    {{5, "MAT", "STEEL", "", {"FIRST COMMENT", "SECOND COMMENT"}}, {6, "FINISH", "MATT", "", {}}},
    {{7, "LEN", "LENGTH OVERALL", "MM", {}}, {8, "MASS", "MASS OF PART", "KG", {}}},
    {{9, "NOTE", "DEFAULT NOTE", "", {}}},
    {{10, "BIN", "BINARY VALUE", "", {}}},
};

// The element's attribute sub-records: discrete 5, numeric 7 = 2.5 and 8
// stored as all ones, alphanumeric 9 of eight characters, binary 10, and a
// number without a definition.
std::vector<Catia4SubRecord> attribute_subrecords()
{
    Bytes discrete(16, 0);
    put_be32(discrete, 0, 5);
    put_be32(discrete, 8, 77); // no definition: passed over
    Bytes numeric(32, 0);
    put_be32(numeric, 0, 7);
    put_model_double(numeric, 8, 2.5, CATIA4_WORKSTATION);
    put_be32(numeric, 16, 8);
    put_be32(numeric, 24, 0xFFFFFFFFu);
    put_be32(numeric, 28, 0xFFFFFFFFu);
    Bytes alpha(24, 0);
    put_be32(alpha, 0, 9);
    put_be32(alpha, 4, 8);
    put_text(alpha, 8, "ABCDEFGH", 8); // eight characters take two units
    Bytes binary(16, 0);
    put_be32(binary, 0, 10);
    return {{2, Bytes(24, 0)}, {52, discrete}, {53, numeric}, {54, alpha}, {55, binary}};
}

std::string dump_row(const GCO_Attribute& row)
{
    std::string value;
    if (row.value_type == 't') value = row.values[0].t;
    if (row.value_type == 'i') value = std::to_string(row.values[0].i);
    if (row.value_type == 'd') value = std::to_string(row.values[0].d);
    return std::string(row.name) + "=" + value;
}

// The user attributes (44444) of a slot, in order.
std::vector<std::string> user_rows(const GCO_Data& slot)
{
    std::vector<std::string> rows;
    if (!slot.attributes) return rows;
    for (int i = 0; i < slot.attributes->count; ++i)
        if (slot.attributes->rows[i].code == 44444)
            rows.push_back(dump_row(slot.attributes->rows[i]));
    return rows;
}

} // namespace

class Catia4AttributeTest : public Catia4DriverTest {
protected:
    // Named after the test's own file: set once SetUp has made the path (a member
    // initialiser would run before it, and every test would share one name).
    std::string site;
    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        site = path + ".attributes";
    }
    void TearDown() override
    {
        std::remove(site.c_str());
        Catia4DriverTest::TearDown();
    }
};

TEST_F(Catia4AttributeTest, SiteFileDefinitionsNameTheElementsAttributes)
{
    catia4_write_file(site, attribute_table(440, project_kinds));
    catia4_driver_settings.read_attributes = 1;
    catia4_driver_settings.attribute_file = site;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    const uint32_t n = catia4_add_element(b, point, attribute_subrecords());
    capture_all();
    ASSERT_EQ(read_model(b), 0);
    EXPECT_TRUE(user_rows(block.gco_data[0]).empty()); // the design: no attributes of its own
    const GCO_Data* s = slot_of(n);
    ASSERT_NE(s, nullptr);
    const std::vector<std::string> expected = {"MAT=STEEL",
                                               "MAT : NBVAL=2",
                                               "MAT : VALUE 1=FIRST COMMENT",
                                               "MAT : VALUE 2=SECOND COMMENT",
                                               "LEN=LENGTH OVERALL",
                                               "LEN : UNIT=MM",
                                               "LEN : VALUE=2.500000",
                                               "MASS=MASS OF PART",
                                               "MASS : UNIT=KG",
                                               "MASS : VALUE=0.000000", // stored as all ones
                                               "NOTE=DEFAULT NOTE",
                                               "NOTE : VALUE=ABCDEFGH",
                                               "BIN=BINARY VALUE"};
    EXPECT_EQ(user_rows(*s), expected);
    const std::string log = take_log();
    EXPECT_NE(
        log.find("Info: Attribute read failed to locate Proj Model True record\n"
                 "      Getting attribute map from defined project site .Attribute.project file\n" +
                 site +
                 "\nInfo: Attribute read table\nInfo: 2 Discrete values\n"
                 "Info: Discrete Attribute 1 Number 5\nInfo: Discrete Added by ME\n"
                 "Info: Discrete Ident MAT\nInfo: Discrete Value STEEL\n"
                 "Info: Discrete Attribute comments 2\n"
                 "Info: Discrete Comment 1 FIRST COMMENT\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Info: Numeric Unit MM\n"), std::string::npos);
}

TEST_F(Catia4AttributeTest, ProjectRecordHoldsTheTableAt128)
{
    catia4_driver_settings.read_attributes = 1;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t project = catia4_new_entry(b, 5);
    Catia4Entry e = typed(256 - 113);
    e.word5 = b.next_data;
    b.next_data +=
        put_data_record(b.data, e.word5, project, {{280, attribute_table(128, project_kinds)}});
    put_index_entry(b.index, project, e);
    put_be32(b.index, (11 - 1) * 8 + 24, project); // link 6 of the master workspace
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    const uint32_t n = catia4_add_element(b, point, attribute_subrecords());
    ASSERT_EQ(read_model(b), 0);
    ASSERT_NE(slot_of(n), nullptr);
    EXPECT_EQ(user_rows(*slot_of(n)).size(), 13u);
    int comments = 0, status = -1;
    std::string ident, value;
    find_discrete_attribute(6, &comments, &ident, &value, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ident + "/" + value, "FINISH/MATT");
    find_discrete_attribute(99, &comments, &ident, &value, &status);
    EXPECT_EQ(status, 71);
    find_discrete_comment(5, 2, &value, &status);
    EXPECT_EQ(value, "SECOND COMMENT");
    find_discrete_comment(6, 1, &value, &status);
    EXPECT_EQ(status, 71);
    // The iterator gives each entry once, in order.
    int next = 0, done = 0;
    next_attribute_value_v4(1, n, 1, 0, &next, &done, &status);
    EXPECT_EQ(next, 5);
    next_attribute_value_v4(1, n, 1, next, &next, &done, &status);
    EXPECT_EQ(next, 77);
    next_attribute_value_v4(1, n, 1, next, &next, &done, &status);
    EXPECT_EQ(done, 1);
}

TEST_F(Catia4AttributeTest, WithoutATableMappingIsSwitchedOffForTheRun)
{
    struct Case {
        const char* name;
        std::string file;  // empty: none given
        Bytes contents;    // written when not empty
        std::string lines; // the log of the first element
    };
    const std::string head = "Info: Attribute read failed to locate Proj Model True record\n";
    const Case cases[] = {
        {"none",
         "",
         {},
         head + "      and no project site file .Attribute.project defined\n"
                "Error: Failed to read attribute table\n"},
        {"missing",
         site,
         {},
         head + "      Getting attribute map from defined project site .Attribute.project file\n" +
             site + "\nError: Specified attribute file " + site + " doesn't exist\n"},
        {"counts beyond the file", site, attribute_table(440, project_kinds, 1000),
         head + "      Getting attribute map from defined project site .Attribute.project file\n" +
             site + "\nError: Failed to read attribute table\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reset_catia4_reader_v4();
        catia4_driver_settings.read_attributes = 1;
        catia4_driver_settings.attribute_file = c.file;
        std::remove(site.c_str());
        if (!c.contents.empty()) catia4_write_file(site, c.contents);
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry point = typed(1);
        point.flags = 0x84;
        catia4_add_element(b, point, attribute_subrecords());
        catia4_add_element(b, point, attribute_subrecords());
        capture_all();
        ASSERT_EQ(read_model(b), 0);
        const std::string log = take_log();
        EXPECT_NE(log.find(c.lines), std::string::npos) << log;
        EXPECT_EQ(log.find(head, log.find(head) + 1), std::string::npos); // once for the run
        EXPECT_TRUE(user_rows(block.gco_data[1]).empty());
        free_gco_block(&block);
        close_cat_model(0);
    }
}

TEST_F(Catia4AttributeTest, AlphanumericLengthBeyondItsSubRecordEndsTheEntries)
{
    catia4_write_file(site, attribute_table(440, project_kinds));
    catia4_driver_settings.read_attributes = 1;
    catia4_driver_settings.attribute_file = site;
    Bytes alpha(24, 0);
    put_be32(alpha, 0, 9);
    put_be32(alpha, 4, 1000); // a thousand characters in sixteen bytes
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    const uint32_t n = catia4_add_element(b, point, {{2, Bytes(24, 0)}, {54, alpha}});
    ASSERT_EQ(read_model(b), 0);
    ASSERT_NE(slot_of(n), nullptr);
    EXPECT_TRUE(user_rows(*slot_of(n)).empty());
    int present = 1, status = 0;
    std::string text;
    get_alphanumeric_attribute_value_v4(1, n, 9, &present, &text, &status);
    EXPECT_EQ(present, 0);
}

TEST_F(Catia4AttributeTest, RenderAttributesOfTwoValues)
{
    GCO_Data slot{-1, -1, nullptr, nullptr, nullptr, nullptr};
    EXPECT_EQ(add_render_attributes_cat(&slot, 0, 100, 51, 6), 0);
    EXPECT_EQ(add_render_attributes_cat(&slot, 0, 100, 102, 6), -2);
    EXPECT_EQ(add_render_attributes_cat(&slot, 0, 3, 200, 1), 0);
    ASSERT_EQ(slot.attributes->count, 2);
    const GCO_Attribute& opacity = slot.attributes->rows[0];
    EXPECT_EQ(opacity.code, 99991006);
    EXPECT_STREQ(opacity.name, "OPACITY");
    EXPECT_EQ(opacity.value_type, 'd');
    EXPECT_DOUBLE_EQ(opacity.values[0].d, 100.0);
    EXPECT_DOUBLE_EQ(opacity.values[1].d, 0.2);
    const GCO_Attribute& ambient = slot.attributes->rows[1];
    EXPECT_STREQ(ambient.name, "AMBIENT_COLOUR");
    EXPECT_EQ(ambient.value_type, 'i');
    EXPECT_EQ(ambient.values[1].i, 200);
    free_attributes(&slot.attributes);
    char out[17];
    copy_trimmed_text(16, out, "LEN      CUT OFF");
    EXPECT_STREQ(out, "LEN      CUT OFF");
    copy_trimmed_text(8, out, "MM      REST");
    EXPECT_STREQ(out, "MM");
}
