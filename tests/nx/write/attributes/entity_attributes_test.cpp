#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "nx/write/attributes/entity_attributes.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/platform/nx/nx_attribute_list.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

struct Seen {
    std::string title;
    int type;
    std::string value;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Seen& s)
{
    return o << s.title << "(" << s.type << ")=" << s.value;
}

std::vector<Seen> attributes_of(tag_t object)
{
    std::vector<Seen> seen;
    for (const auto& a : nx_test::list_attributes(object))
        seen.push_back({a.title, a.type, a.value});
    return seen;
}

const char* const kVariables[] = {"KWL_NO_CHINESE_ATTRS", "KW_DEL_IF_NO_AUTOANN_MAP",
                                  "KW_ATTR_LINE_FONT_NUM"};

class Entity_Attributes_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        for (const char* v : kVariables) unsetenv(v);
        read_nx_write_environment();
        const double p[3] = {0, 0, 0};
        ASSERT_EQ(UF_CURVE_create_point(p, &tag_), 0);
        id_ = add(GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        slot(id_).tg_id = static_cast<int32_t>(tag_);
        nx_mapping_tables.valid_attrs_read = true;
        nx_mapping_tables.valid_attrs = {"AUTOANN", "MASS", "COUNT", "OWNER", "FLAG", "UNMAPPED"};
        map(&nx_mapping_tables.attr_map, {{"MASS", "NX_MASS"},
                                          {"COUNT", "NX_COUNT"},
                                          {"OWNER", "NX_OWNER"},
                                          {"FLAG", "NX_FLAG"},
                                          {"HIDDEN", "NO_TRANSLATE"}});
        map(&nx_mapping_tables.autoann_map, {{"A1", "ANN_ONE"}, {"GONE", "NO_TRANSLATE"}});
    }
    void TearDown() override
    {
        for (const char* v : kVariables) unsetenv(v);
        nx_clear_faults();
        Writer_Test::TearDown();
    }

    static void map(Nx_Attr_Map_Table* t,
                    const std::vector<std::pair<std::string, std::string>>& rows)
    {
        t->clear();
        for (const auto& r : rows) {
            t->from.push_back(r.first);
            t->to.push_back(r.second);
            t->max_len.push_back(0);
            t->is_date.push_back(0);
        }
    }

    void texts(const char* name, const std::vector<const char*>& values)
    {
        GCO_Attributes* l =
            values.size() == 1
                ? create_attributes(1900, 1, 0, 'u', name, 't', 1, values[0])
                : create_attributes(1900, 1, 0, 'u', name, 't', 2, values[0], values[1]);
        ASSERT_NE(l, nullptr);
        ASSERT_EQ(add_attribute_record(slots(), id_, l), 0);
        free_attributes(&l);
    }

    int write() { return write_entity_attributes_ug(slots(), id_, &tag_); }

    tag_t tag_ = NULL_TAG;
    int id_ = -1;
};

TEST_F(Entity_Attributes_Test, MappedRowsByTypeTheLastOfSeveralNumbersRemaining)
{
    const double three[3] = {1.5, 2.5, 3.5};
    ASSERT_EQ(add_named_double_array_attribute(slots(), id_, 0, "MASS", 3, three), 0);
    ASSERT_EQ(add_named_int_attribute(slots(), id_, 0, "COUNT", 4), 0);
    texts("OWNER", {"me", "you"});
    GCO_Attributes* l = create_attributes(1900, 1, 0, 'u', "FLAG", 'n', 0);
    ASSERT_EQ(add_attribute_record(slots(), id_, l), 0);
    free_attributes(&l);
    ASSERT_EQ(add_named_int_attribute(slots(), id_, 0, "UNMAPPED", 1), 0);
    ASSERT_EQ(add_named_int_attribute(slots(), id_, 0, "NOT_VALID", 1), 0);
    EXPECT_EQ(write(), 0);
    const std::vector<Seen> expected = {{"NX_MASS", UF_ATTR_real, std::to_string(3.5)},
                                        {"NX_COUNT", UF_ATTR_integer, "4"},
                                        {"NX_OWNER", UF_ATTR_string, "me"},
                                        {"NX_FLAG", UF_ATTR_null, ""}};
    EXPECT_EQ(attributes_of(tag_), expected);
}

TEST_F(Entity_Attributes_Test, WithoutAnAttributeTableOnlyAutoannIsWritten)
{
    nx_mapping_tables.attr_map.clear();
    ASSERT_EQ(add_named_double_attribute(slots(), id_, 0, "MASS", 1.0), 0);
    texts("AUTOANN", {"A1"});
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(attributes_of(tag_), (std::vector<Seen>{{"AUTOANN", UF_ATTR_string, "ANN_ONE"}}));
}

TEST_F(Entity_Attributes_Test, NoTranslateDeletesTheObjectAfterTheEarlierValue)
{
    texts("AUTOANN", {"A1", "GONE"});
    ASSERT_EQ(add_named_double_attribute(slots(), id_, 0, "MASS", 1.0), 0);
    const tag_t object = tag_;
    nx_journal_clear();
    EXPECT_EQ(write(), NX_AUTOANN_DELETED);
    EXPECT_EQ(tag_, NULL_TAG);
    EXPECT_EQ(UF_OBJ_ask_status(object), NX_OBJ_DELETED);
    EXPECT_EQ(slot(id_).tg_id, -1) << "no tag of a dead object is left in the slot";
    const std::string journal = nx_journal_text();
    const size_t assigned = journal.find("UF_ATTR_assign");
    ASSERT_NE(assigned, std::string::npos) << journal;
    EXPECT_LT(assigned, journal.find("UF_OBJ_delete_object")) << journal;
    EXPECT_EQ(journal.find("NX_MASS"), std::string::npos) << "rows after the deletion skipped";
}

TEST_F(Entity_Attributes_Test, AutoannThatCannotBeStored)
{
    // Not a text: 1.
    ASSERT_EQ(add_named_int_attribute(slots(), id_, 0, "AUTOANN", 3), 0);
    EXPECT_EQ(write_autoann_attr_ug(slots(), id_, 0, &tag_), NX_AUTOANN_NOT_STORED);
    // No table: 1.
    texts("AUTOANN", {"A1"});
    nx_mapping_tables.autoann_map.clear();
    const std::string out = messages(
        [&] { EXPECT_EQ(write_autoann_attr_ug(slots(), id_, 1, &tag_), NX_AUTOANN_NOT_STORED); });
    EXPECT_TRUE(has(out, "<ATTR> - Error - No AUTOANN mapping file defined\n")) << out;
    EXPECT_TRUE(attributes_of(tag_).empty());
}

TEST_F(Entity_Attributes_Test, AnUnmappedAutoannDeletesOnlyWhenAsked)
{
    texts("AUTOANN", {"NOWHERE"});
    EXPECT_EQ(write(), 0);
    EXPECT_NE(tag_, NULL_TAG);
    set_env("KW_DEL_IF_NO_AUTOANN_MAP", "1");
    EXPECT_EQ(write(), NX_AUTOANN_DELETED);
    EXPECT_EQ(tag_, NULL_TAG);
}

TEST_F(Entity_Attributes_Test, AFailedDeletionKeepsTheObject)
{
    texts("AUTOANN", {"GONE"});
    ASSERT_EQ(nx_inject_faults("UF_OBJ_delete_object=ifail:947004@1"), 0);
    const std::string out = messages([&] { EXPECT_EQ(write(), 0); });
    EXPECT_NE(tag_, NULL_TAG);
    EXPECT_GT(slot(id_).tg_id, 0);
    EXPECT_TRUE(has(out, "<ATTR> - Error attempting to delete ent tag ")) << out;
}

TEST_F(Entity_Attributes_Test, LookupAttrMap)
{
    std::string mapped;
    EXPECT_EQ(lookup_attr_map(nx_mapping_tables.attr_map, "MASS", &mapped), 0);
    EXPECT_EQ(mapped, "NX_MASS");
    EXPECT_EQ(lookup_attr_map(nx_mapping_tables.attr_map, "HIDDEN", &mapped),
              NX_ATTR_MAP_NO_TRANSLATE);
    EXPECT_EQ(mapped, "NO_TRANSLATE");
    EXPECT_EQ(lookup_attr_map(nx_mapping_tables.attr_map, "NONE", &mapped), NX_ATTR_MAP_NOT_FOUND);
    EXPECT_EQ(is_valid_attr_name("MASS"), 1);
    EXPECT_EQ(is_valid_attr_name("mass"), 0);
}

TEST_F(Entity_Attributes_Test, ANullAttributeSetsTheLineFontUnderQex)
{
    nx_write_settings.qex = 1;
    set_env("KW_ATTR_LINE_FONT", "FLAG");
    set_env("KW_ATTR_LINE_FONT_NUM", "2");
    GCO_Attributes* l = create_attributes(1900, 1, 0, 'u', "FLAG", 'n', 0);
    ASSERT_EQ(add_attribute_record(slots(), id_, l), 0);
    free_attributes(&l);
    EXPECT_EQ(write(), 0);
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(tag_, &props), 0);
    EXPECT_EQ(props.font, 2);
}

TEST_F(Entity_Attributes_Test, ADimension2InAChineseFontTakesNoAttributesWhenAsked)
{
    GCO_Dimension2* d = static_cast<GCO_Dimension2*>(std::calloc(1, sizeof(GCO_Dimension2)));
    d->record_type = GCO_DIMENSION2;
    const int dim = add(GCO_DIMENSION2, d);
    // The block's own free takes the text lists: built with the store's own allocator.
    d->ntext = 1;
    d->text = static_cast<Gco_char_block2**>(std::calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = static_cast<Gco_char_block2*>(std::calloc(1, sizeof(Gco_char_block2)));
    d->text[0]->nstxt = 1;
    d->text[0]->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
    d->text[0]->stxt[0] = static_cast<GCO_Dim2_Subtext*>(std::calloc(1, sizeof(GCO_Dim2_Subtext)));
    std::strcpy(d->text[0]->stxt[0]->params.font_name, "chinese");
    ASSERT_EQ(add_named_double_attribute(slots(), dim, 0, "MASS", 1.0), 0);
    tag_t tag = tag_;
    EXPECT_EQ(write_entity_attributes_ug(slots(), dim, &tag), 0);
    EXPECT_EQ(attributes_of(tag_).size(), 1u) << "without the variable: written";
    set_env("KWL_NO_CHINESE_ATTRS", "1");
    const double p[3] = {1, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(p, &tag), 0);
    progress_log.info_on = 1;
    const std::string out =
        messages([&] { EXPECT_EQ(write_entity_attributes_ug(slots(), dim, &tag), 0); });
    EXPECT_TRUE(attributes_of(tag).empty());
    EXPECT_TRUE(has(out, "<INFO> - Chinese text in string - attributes not applicable\n")) << out;
}

} // namespace

namespace {

// A hand-written part with a font table and two notes: the first in "chinesef", the second in
// "blockfont".
const char* const kNotesPart = "QPRT version=1\n"
                               "part file_id=\"n\" units=1 tolerance=0.01 modified=0 next_id=4 "
                               "objects=3\n"
                               "font_table id=1\n"
                               "font of=@1 name=\"blockfont\"\n"
                               "font of=@1 name=\"chinesef\"\n"
                               "note id=2\n"
                               "note_text of=@2 type=1 font=2 origin=0,0,0 size=1 height=1 gap=0 "
                               "line_spacing=0 lines=\"ZH\"\n"
                               "note id=3\n"
                               "note_text of=@3 type=1 font=1 origin=0,0,0 size=1 height=1 gap=0 "
                               "line_spacing=0 lines=\"EN\"\n";

TEST_F(Entity_Attributes_Test, ANoteInTheChineseFontTakesNoAttributesWhenAsked)
{
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(kNotesPart, std::strlen(kNotesPart), "n.prt", &part, &message), 0)
        << message;
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    tag_t chinese = NULL_TAG, plain = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &chinese), 0);
    plain = chinese;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &plain), 0);
    ASSERT_NE(plain, NULL_TAG);
    ASSERT_EQ(add_named_double_attribute(slots(), id_, 0, "MASS", 1.0), 0);
    const struct {
        bool variable;
        tag_t note;
        size_t attributes;
    } cases[] = {{true, chinese, 0}, {true, plain, 1}, {false, chinese, 1}};
    for (const auto& c : cases) {
        if (c.variable)
            set_env("KWL_NO_CHINESE_ATTRS", "1");
        else
            unsetenv("KWL_NO_CHINESE_ATTRS");
        read_nx_write_environment();
        tag_t note = c.note;
        nx_write_environment.debug = true;
        progress_log.info_on = 1;
        const std::string out =
            messages([&] { EXPECT_EQ(write_entity_attributes_ug(slots(), id_, &note), 0); });
        EXPECT_EQ(attributes_of(c.note).size(), c.attributes) << c.variable << out;
        if (c.variable && c.note == chinese) {
            EXPECT_TRUE(has(out, "<INFO> - Font in attr note (tag = " + std::to_string(chinese) +
                                     ", font_id = 2) = 'chinesef'\n"))
                << out;
        }
    }
}

} // namespace

namespace {

TEST_F(Entity_Attributes_Test, AnAutoannWithoutValuesIsNotStored)
{
    GCO_Attributes* l = create_attributes(1900, 1, 0, 'u', "AUTOANN", 't', 0);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(add_attribute_record(slots(), id_, l), 0);
    free_attributes(&l);
    const std::string out = messages([&] { EXPECT_EQ(write(), NX_AUTOANN_NOT_STORED); });
    EXPECT_TRUE(has(out, "<ATTR> - Error - AUTOANN value is NULL\n")) << out;
    EXPECT_TRUE(has(out, "<ATTR> - Error - AUTOANN not stored\n")) << out;
    EXPECT_NE(tag_, NULL_TAG);
}

} // namespace
