// Smart model instances and their product definitions: the fixture's instance answered through
// every UF_PD_ call (record, references, attributes with every value type and positioned value
// data), the display part rule, instances without a definition or record, the fixture's
// refusals (nothing made), the calls' refusals, deletion with the instance, blocks freed whole,
// journal lines and injected failures, the definition saved and reopened.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Every payload field is filled whatever the type, so a value can carry numbers and text that its
// type does not use; the read-back test relies on this to show that only the matching field is
// answered.
Nx_Pd_Value_Spec value(int type, const std::string& title, int i, double d, const std::string& s)
{
    Nx_Pd_Value_Spec v;
    v.type = type;
    v.title = title;
    v.integer_value = i;
    v.number_value = d;
    v.string_value = s;
    return v;
}

// A surface finish instance: its record (type 9), two references and two attributes, the first
// with a value of each type, the second with value data at positions 0..2 (an empty string and
// an empty entry among them).
Nx_Smart_Instance_Spec surface_finish(const std::vector<tag_t>& references)
{
    Nx_Smart_Instance_Spec s;
    s.subtype = 1;
    s.record.type = 9;
    s.record.group = "Finish";
    s.record.name = "SF1";
    s.record.symbol_display = "pmi:iso_surfin_mrr_with_ra";
    // The second text has neither a title nor strings; it takes expect_strings into its null
    // pointer branch, while "Note" covers strings of different lengths.
    s.record.texts = {{"Note", {"a", "bc"}}, {"", {}}};
    s.geometry_references = references;
    Nx_Pd_Attribute_Spec typed;
    typed.type = 1;
    typed.type_name = "Coordinate Note";
    typed.name = "A1";
    // The unused fields are mostly set to something other than 0 or null, so one that leaks out is
    // seen: "I" also carries 9.5 and "unused", and must come back with number 0 and a null string.
    typed.values = {value(UF_PD_VALUE_INTEGER, "I", 7, 9.5, "unused"),
                    value(UF_PD_VALUE_NUMBER, "N", 3, 12.345678, "unused"),
                    value(UF_PD_VALUE_STRING, "S", 3, 1, "text"),
                    value(UF_PD_VALUE_LIST, "L", 0, 0, "x,y"),
                    value(UF_PD_VALUE_URL_NOTE, "U", 0, 0, "http://q/")};
    // This attribute has no name and no values, only value data, so the name must be answered as
    // an empty string and the values as a null pointer.
    Nx_Pd_Attribute_Spec positioned;
    positioned.type = 9;
    positioned.type_name = "Surface Finish";
    // P1 has a title and no strings, between two entries that have some; an entry that was skipped
    // or packed together would shift P2 away from index 2.
    positioned.value_dats = {{"P0", {"1.6", ""}}, {"P1", {}}, {"P2", {"Ra", "3.2"}}};
    s.attributes = {typed, positioned};
    return s;
}

// The helpers that return a tag check with EXPECT_ because ASSERT_ returns without a value and
// compiles only in a void function. After a failure the test therefore goes on with whatever tag
// the call left, NULL_TAG if it wrote none.
class Nx_Product_Definitions_Test : public Nx_Test {
protected:
    tag_t made(const Nx_Smart_Instance_Spec& spec)
    {
        tag_t instance = NULL_TAG;
        EXPECT_EQ(nx_create_smart_model_instance(spec, &instance), 0);
        return instance;
    }

    // NULL_TAG is a valid result here, since the status must be 0 in either case. Tests that need
    // a definition have to compare the result with NULL_TAG themselves before they use it.
    tag_t definition_of(tag_t instance)
    {
        tag_t pd = NULL_TAG;
        EXPECT_EQ(UF_PD_ask_product_definition_from_instance(instance, &pd), 0);
        return pd;
    }

    // The cycle takes the previous tag in t and puts the next one there, so t has to start as
    // NULL_TAG. A nonzero status ends the loop just as the end of the part does, so a failure on
    // the first call counts as 0.
    int instances_in(tag_t part)
    {
        int n = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_smart_object_type, &t) == 0 && t != NULL_TAG) ++n;
        return n;
    }
};

// The answered strings must match in number, order and text. A failed ASSERT_ leaves only this
// helper; the calling test runs on.
void expect_strings(const UF_PD_titled_strings_s& e, const Nx_Pd_Titled_Strings& want)
{
    EXPECT_STREQ(e.title, want.title.c_str());
    // The count has to match before the loop, which indexes the answered array by the wanted size
    // and would otherwise read past its end.
    ASSERT_EQ(e.dat.num_strings, static_cast<int>(want.strings.size()));
    for (std::size_t k = 0; k < want.strings.size(); ++k)
        EXPECT_STREQ(e.dat.strings[k], want.strings[k].c_str()) << k;
    // An entry without strings is answered with a null array, not with a pointer to an array of
    // length 0.
    if (want.strings.empty()) {
        EXPECT_EQ(e.dat.strings, nullptr);
    }
}

// Value data is compared in full, but of the values only the number is compared. A test that cares
// about the type, title or content of a value must look at a.values itself.
void expect_attribute(const UF_PD_product_attribute_t& a, const Nx_Pd_Attribute_Spec& want)
{
    EXPECT_EQ(a.type, want.type);
    EXPECT_STREQ(a.type_name, want.type_name.c_str());
    EXPECT_STREQ(a.name, want.name.c_str());
    ASSERT_EQ(a.num_values, static_cast<int>(want.values.size()));
    // This guards the indexing below in the same way as the count in expect_strings: value_dats is
    // read up to the wanted size.
    ASSERT_EQ(a.num_value_dats, static_cast<int>(want.value_dats.size()));
    for (std::size_t k = 0; k < want.value_dats.size(); ++k)
        expect_strings(a.value_dats[k], want.value_dats[k]);
}

} // namespace

TEST_F(Nx_Product_Definitions_Test, InstanceAnswersItsDefinitionRecordReferencesAndAttributes)
{
    const tag_t part = new_part("smart.prt");
    const tag_t p = point(0, 0, 0), q = point(1, 0, 0);
    // The baseline is taken before the instance is made, so the equal count near the end covers
    // creating it as well as every block the queries handed out.
    const std::size_t blocks = nx_allocated_count();
    // The references are given as q, p although p was created first; an answer sorted by tag or by
    // creation would fail the two checks on geometry_references.
    const Nx_Smart_Instance_Spec spec = surface_finish({q, p});
    const tag_t instance = made(spec);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(instance, &type, &subtype), 0);
    EXPECT_EQ(type, UF_smart_object_type);
    EXPECT_EQ(subtype, 1);
    const tag_t pd = definition_of(instance);
    ASSERT_NE(pd, NULL_TAG);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(pd, &type, &subtype), 0);
    EXPECT_EQ(type, NX_product_definition_type);

    UF_PD_product_definition_data_t* data = nullptr;
    ASSERT_EQ(UF_PD_ask_product_definition_data(pd, &data), 0);
    ASSERT_EQ(data->num_geometry_references, 2);
    EXPECT_EQ(data->geometry_references[0], q);
    EXPECT_EQ(data->geometry_references[1], p);
    // A null attribute is how a definition without a record is answered, so this must stop the
    // test before the fields are read.
    ASSERT_NE(data->attribute, nullptr);
    EXPECT_EQ(data->attribute->type, 9);
    EXPECT_STREQ(data->attribute->group, "Finish");
    EXPECT_STREQ(data->attribute->name, "SF1");
    EXPECT_STREQ(data->attribute->symbol_display, "pmi:iso_surfin_mrr_with_ra");
    ASSERT_EQ(data->attribute->num_texts, 2);
    expect_strings(data->attribute->texts[0], spec.record.texts[0]);
    expect_strings(data->attribute->texts[1], spec.record.texts[1]);
    // The call takes the address of the pointer because it also sets it to null, which the next
    // line checks. The attribute blocks below are released with UF_free, which leaves their
    // pointers as they were.
    ASSERT_EQ(UF_PD_free_product_definition_data(&data), 0);
    EXPECT_EQ(data, nullptr);

    int count = 0;
    tag_t* attributes = nullptr;
    ASSERT_EQ(UF_PD_ask_product_attributes(pd, &count, &attributes), 0);
    ASSERT_EQ(count, 2);
    UF_PD_product_attribute_t* bulk = nullptr;
    int bulk_count = 0;
    ASSERT_EQ(UF_PD_ask_product_attribues(pd, &bulk_count, &bulk), 0);
    ASSERT_EQ(bulk_count, 2);
    // The same attribute is read in two ways, by its own tag and from the bulk array, and both are
    // held against the same spec entry. So the k-th tag, the k-th bulk element and the k-th
    // attribute of the spec must be one and the same.
    for (int k = 0; k < 2; ++k) {
        UF_PD_product_attribute_t* one = nullptr;
        ASSERT_EQ(UF_PD_ask_product_attribue_data(attributes[k], &one), 0);
        expect_attribute(*one, spec.attributes[static_cast<std::size_t>(k)]);
        expect_attribute(bulk[k], spec.attributes[static_cast<std::size_t>(k)]);
        // One UF_free per answer is enough: the names, values and strings it points to are not
        // freed separately, and the block count at the end shows that none of them stays
        // allocated.
        UF_free(one);
    }
    // Each value answers only the field of its type.
    struct Want {
        int type;
        const char* title;
        int integer;
        double number;
        const char* text;
    };
    // These are the expected answers to the typed values of surface_finish. "N" was made with
    // integer 3, number 12.345678 and string "unused"; only the number may come back, with integer
    // 0 and a null string.
    const Want wants[] = {{UF_PD_VALUE_INTEGER, "I", 7, 0, nullptr},
                          {UF_PD_VALUE_NUMBER, "N", 0, 12.345678, nullptr},
                          {UF_PD_VALUE_STRING, "S", 0, 0, "text"},
                          {UF_PD_VALUE_LIST, "L", 0, 0, "x,y"},
                          {UF_PD_VALUE_URL_NOTE, "U", 0, 0, "http://q/"}};
    for (int k = 0; k < 5; ++k) {
        const UF_PD_attribute_value_s& v = bulk[0].values[k];
        const Want& w = wants[k];
        EXPECT_EQ(v.type, w.type) << k;
        EXPECT_STREQ(v.title, w.title) << k;
        EXPECT_EQ(v.integer_value, w.integer) << k;
        // The comparison is exact, without a tolerance: the double must come back with the same
        // value it was given.
        EXPECT_EQ(v.number_value, w.number) << k;
        // For the integer and number types the string has to be null; an empty string would not
        // pass.
        if (w.text == nullptr) {
            EXPECT_EQ(v.string_value, nullptr) << k;
        } else {
            EXPECT_STREQ(v.string_value, w.text) << k;
        }
    }
    EXPECT_EQ(bulk[1].values, nullptr);
    UF_free(bulk);
    UF_free(attributes);
    EXPECT_EQ(nx_allocated_count(), blocks);
    // The definition and attributes are the instance's own: never cycled.
    EXPECT_EQ(instances_in(part), 1);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, NX_product_definition_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG);
}

// Display of another part hides the definition without an error: definition_of still expects
// status 0, and only the tag becomes NULL_TAG.
TEST_F(Nx_Product_Definitions_Test, DefinitionOnlyThroughTheDisplayPart)
{
    const tag_t a = new_part("a.prt");
    const tag_t instance = made(surface_finish({}));
    const tag_t pd = definition_of(instance);
    ASSERT_NE(pd, NULL_TAG);
    new_part("b.prt");
    ASSERT_EQ(UF_PART_set_display_part(new_part("c.prt")), 0);
    EXPECT_EQ(definition_of(instance), NULL_TAG);
    ASSERT_EQ(UF_PART_set_display_part(a), 0);
    // The same tag as before must come back, so switching parts neither drops the definition nor
    // makes a new one.
    EXPECT_EQ(definition_of(instance), pd);
}

// Two kinds of absence are kept apart. An instance without a definition answers NULL_TAG, while a
// definition without a record still answers its data and references and has only a null attribute.
TEST_F(Nx_Product_Definitions_Test, WithoutDefinitionRecordOrAttributes)
{
    new_part("bare.prt");
    Nx_Smart_Instance_Spec none;
    none.has_product_definition = false;
    EXPECT_EQ(definition_of(made(none)), NULL_TAG);

    Nx_Smart_Instance_Spec bare = surface_finish({point(2, 0, 0)});
    bare.has_record = false;
    bare.attributes.clear();
    const tag_t pd = definition_of(made(bare));
    UF_PD_product_definition_data_t* data = nullptr;
    ASSERT_EQ(UF_PD_ask_product_definition_data(pd, &data), 0);
    EXPECT_EQ(data->attribute, nullptr);
    EXPECT_EQ(data->num_geometry_references, 1);
    ASSERT_EQ(UF_PD_free_product_definition_data(&data), 0);
    // Starting at -1 shows that the call really writes the count, since a variable already at 0
    // would look right even if left untouched.
    int count = -1;
    tag_t* tags = nullptr;
    ASSERT_EQ(UF_PD_ask_product_attributes(pd, &count, &tags), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tags, nullptr);
    UF_PD_product_attribute_t* bulk = nullptr;
    ASSERT_EQ(UF_PD_ask_product_attribues(pd, &count, &bulk), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(bulk, nullptr);
}

// Each case takes an acceptable spec and breaks a single rule, so a refusal can be traced to that
// rule by the name printed with it.
TEST_F(Nx_Product_Definitions_Test, FixtureRefusesABadSpecMakingNothing)
{
    const tag_t part = new_part("refused.prt");
    const tag_t p = point(0, 0, 0);
    const tag_t gone = point(5, 0, 0);
    // The tag in gone was once a real point, which makes this a reference to a deleted object and
    // not to a tag that was never given out.
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    // One character, and below one string, more than the limits; the edits reuse these for
    // different fields, so each field must be checked against them separately.
    const std::string too_long(static_cast<std::size_t>(NX_PD_TEXT_MAX) + 1, 'x');
    const std::vector<std::string> too_many(static_cast<std::size_t>(NX_PD_LIST_MAX) + 1, "s");
    new_part("other.prt");
    const tag_t foreign = point(0, 0, 1);
    // foreign was made while other.prt was current. Switching back makes refused.prt the part in
    // which the cases are tried, so foreign lies in another part than the instance would.
    ASSERT_EQ(UF_PART_set_display_part(part), 0);
    using Edit = std::function<void(Nx_Smart_Instance_Spec&)>;
    // Lambdas that need too_long, too_many, p, gone or foreign capture them by reference, so these
    // variables must live until the loop below has run.
    const std::vector<std::pair<const char*, Edit>> cases = {
        {"subtype above", [](auto& s) { s.subtype = NX_SMART_INSTANCE_SUBTYPE_MAX + 1; }},
        {"subtype below", [](auto& s) { s.subtype = -1; }},
        {"record type below", [](auto& s) { s.record.type = -1; }},
        {"record type above", [](auto& s) { s.record.type = NX_PD_TYPE_MAX + 1; }},
        {"attribute type", [](auto& s) { s.attributes[0].type = -1; }},
        {"value type", [](auto& s) { s.attributes[0].values[0].type = UF_PD_VALUE_URL_NOTE + 1; }},
        {"number",
         [](auto& s) {
             // Value 1 is the one of number type, so the NaN sits in the field that its type uses.
             s.attributes[0].values[1].number_value = std::numeric_limits<double>::quiet_NaN();
         }},
        {"symbol text", [&](auto& s) { s.record.symbol_display = too_long; }},
        {"value text", [&](auto& s) { s.attributes[0].values[2].string_value = too_long; }},
        {"value data string",
         [&](auto& s) { s.attributes[1].value_dats[2].strings[1] = too_long; }},
        {"record strings", [&](auto& s) { s.record.texts[0].strings = too_many; }},
        {"value data",
         [&](auto& s) {
             // The added entries are default ones with no text in them, so it is the number of
             // entries alone that breaks a limit.
             s.attributes[1].value_dats.resize(static_cast<std::size_t>(NX_PD_LIST_MAX) + 1);
         }},
        {"reference twice",
         [&](auto& s) {
             // A single p is what the unedited spec holds, so only its repetition is at issue
             // here.
             s.geometry_references = {p, p};
         }},
        {"reference deleted", [&](auto& s) { s.geometry_references = {gone}; }},
        {"reference of another part", [&](auto& s) { s.geometry_references = {foreign}; }},
    };
    for (const auto& [name, edit] : cases) {
        Nx_Smart_Instance_Spec s = surface_finish({p});
        edit(s);
        // The tag starts at a value other than NULL_TAG to show that a refusal overwrites the
        // output and does not leave an old tag in it.
        tag_t instance = 7;
        EXPECT_EQ(nx_create_smart_model_instance(s, &instance), NX_status_bad_value) << name;
        EXPECT_EQ(instance, NULL_TAG) << name;
    }
    EXPECT_EQ(instances_in(part), 0);
    EXPECT_EQ(nx_create_smart_model_instance(surface_finish({}), nullptr), NX_status_null_argument);
    // With every part closed there is no work part, and an otherwise good spec must give the
    // status for that, not the one for a bad value.
    UF_PART_close_all();
    tag_t instance = NULL_TAG;
    EXPECT_EQ(nx_create_smart_model_instance(surface_finish({}), &instance),
              NX_status_no_work_part);
}

TEST_F(Nx_Product_Definitions_Test, CallsRefuseOtherObjectsAndNullArguments)
{
    new_part("calls.prt");
    const tag_t p = point(0, 0, 0);
    const tag_t instance = made(surface_finish({p}));
    const tag_t pd = definition_of(instance);
    tag_t* tags = nullptr;
    int count = 0;
    ASSERT_EQ(UF_PD_ask_product_attributes(pd, &count, &tags), 0);
    // The tag is copied out before the array is freed; the array belongs to the caller, but the
    // attribute lives on with the instance.
    const tag_t attribute = tags[0];
    UF_free(tags);

    tag_t out = NULL_TAG;
    UF_PD_product_definition_data_t* data = nullptr;
    UF_PD_product_attribute_t* attr = nullptr;
    // The refusals tell two cases apart: a live object of another kind, such as the point p, gives
    // wrong_type, while a tag that names no object gives bad_tag.
    EXPECT_EQ(UF_PD_ask_product_definition_from_instance(p, &out), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_definition_from_instance(999999, &out), NX_status_bad_tag);
    EXPECT_EQ(UF_PD_ask_product_definition_from_instance(instance, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_PD_ask_product_definition_data(instance, &data), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_definition_data(attribute, &data), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_definition_data(pd, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_PD_ask_product_attributes(attribute, &count, &tags), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_attributes(pd, nullptr, &tags), NX_status_null_argument);
    EXPECT_EQ(UF_PD_ask_product_attributes(pd, &count, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_PD_ask_product_attribue_data(pd, &attr), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_attribue_data(attribute, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_PD_ask_product_attribues(attribute, &count, &attr), NX_status_wrong_type);
    EXPECT_EQ(UF_PD_ask_product_attribues(pd, &count, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_PD_free_product_definition_data(nullptr), NX_status_null_argument);
    // This relies on the refused ask calls above having left data null.
    EXPECT_EQ(UF_PD_free_product_definition_data(&data), 0); // null: nothing to free
    // A struct on the stack was never handed out by the ask call. The free call has to notice this
    // and refuse it, because releasing such an address would corrupt memory.
    UF_PD_product_definition_data_t not_ours;
    data = &not_ours;
    EXPECT_EQ(UF_PD_free_product_definition_data(&data), NX_status_bad_value);
}

TEST_F(Nx_Product_Definitions_Test, DefinitionGoesOnlyWithItsInstance)
{
    const tag_t part = new_part("delete.prt");
    const tag_t instance = made(surface_finish({}));
    const tag_t pd = definition_of(instance);
    tag_t* tags = nullptr;
    int count = 0;
    ASSERT_EQ(UF_PD_ask_product_attributes(pd, &count, &tags), 0);
    const tag_t attribute = tags[0];
    UF_free(tags);
    // The definition and its attributes have tags of their own but cannot be deleted through them.
    // Only deleting the instance removes them, after which their tags answer bad_tag, the status
    // for no object at all.
    EXPECT_EQ(UF_OBJ_delete_object(pd), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_delete_object(attribute), NX_status_in_use);
    ASSERT_EQ(UF_OBJ_delete_object(instance), 0);
    UF_PD_product_definition_data_t* data = nullptr;
    UF_PD_product_attribute_t* attr = nullptr;
    EXPECT_EQ(UF_PD_ask_product_definition_data(pd, &data), NX_status_bad_tag);
    EXPECT_EQ(UF_PD_ask_product_attribue_data(attribute, &attr), NX_status_bad_tag);
    EXPECT_EQ(instances_in(part), 0);
}

TEST_F(Nx_Product_Definitions_Test, CallsAreJournalledAndInjectedFailuresChangeNothing)
{
    new_part("journal.prt");
    const tag_t instance = made(surface_finish({point(0, 0, 0)}));
    const tag_t pd = definition_of(instance);
    // Clearing after the setup leaves only the calls below in the journal, so a line found there
    // cannot come from making the instance.
    nx_journal_clear();
    UF_PD_product_definition_data_t* data = nullptr;
    ASSERT_EQ(UF_PD_ask_product_definition_data(pd, &data), 0);
    ASSERT_EQ(UF_PD_free_product_definition_data(&data), 0);
    tag_t out = NULL_TAG;
    ASSERT_EQ(UF_PD_ask_product_definition_from_instance(instance, &out), 0);
    const std::string journal = nx_journal_text();
    const std::string ps = std::to_string(pd);
    // The middle line is wrapped in std::string because a braced list in a range-for needs a
    // single element type and the other two are concatenated strings. Each line is searched for on
    // its own, so their order is not checked.
    for (const std::string& line :
         {"UF_PD_ask_product_definition_data(product_definition=" + ps +
              ") -> num_geometry_references=1, attribute_type=9 status=0",
          std::string("UF_PD_free_product_definition_data() -> status=0"),
          "UF_PD_ask_product_definition_from_instance(instance=" + std::to_string(instance) +
              ") -> product_definition=" + ps + " status=0"})
        EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;

    // The @1 counts from the injection: the data call has already run once in this test, yet its
    // next call is the one that fails. Each function gets a different code to show that the code
    // given reaches the caller.
    ASSERT_EQ(nx_inject_faults("UF_PD_ask_product_definition_data=ifail:947004@1;"
                               "UF_PD_ask_product_attribue_data=ifail:947014@1;"
                               "nx_create_smart_model_instance=ifail:947019@1"),
              0);
    EXPECT_EQ(UF_PD_ask_product_definition_data(pd, &data), NX_status_bad_value);
    EXPECT_EQ(data, nullptr);
    UF_PD_product_attribute_t* attr = nullptr;
    // pd is no attribute and would normally give wrong_type, as the refusal test shows. Getting
    // not_found means that the injected fault is answered before the arguments are checked.
    EXPECT_EQ(UF_PD_ask_product_attribue_data(pd, &attr), NX_status_not_found);
    EXPECT_EQ(attr, nullptr);
    tag_t again = NULL_TAG;
    EXPECT_EQ(nx_create_smart_model_instance(surface_finish({}), &again), NX_status_tags_exhausted);
    EXPECT_EQ(again, NULL_TAG);
}

// A saved part reopened answers the same product definition: record, references (the same
// points), attributes with their values and value data; an instance without a definition stays
// without one.
TEST_F(Nx_Product_Definitions_Test, SavedAndReopenedPartAnswersTheSameDefinition)
{
    const tag_t part = new_part("saved.prt");
    const Nx_Smart_Instance_Spec spec = surface_finish({point(1, 2, 3), point(4, 5, 6)});
    made(spec);
    Nx_Smart_Instance_Spec none;
    none.has_product_definition = false;
    made(none);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("saved.prt").c_str(), &reopened, &status), 0);
    ASSERT_EQ(instances_in(reopened), 2);
    tag_t instance = NULL_TAG;
    // Cycling from NULL_TAG gives the first instance, which must be the one with the definition,
    // so the order of creation has to survive the save.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(reopened, UF_smart_object_type, &instance), 0);
    const tag_t pd = definition_of(instance);
    ASSERT_NE(pd, NULL_TAG);
    UF_PD_product_definition_data_t* data = nullptr;
    ASSERT_EQ(UF_PD_ask_product_definition_data(pd, &data), 0);
    ASSERT_EQ(data->num_geometry_references, 2);
    // The references are compared by position because the reopened part is not bound to use the
    // old tags: reference 1 must be the point made at 4, 5, 6.
    double at[3] = {};
    ASSERT_EQ(UF_CURVE_ask_point_data(data->geometry_references[1], at), 0);
    EXPECT_EQ(at[0], 4);
    EXPECT_EQ(at[2], 6);
    ASSERT_NE(data->attribute, nullptr);
    EXPECT_EQ(data->attribute->type, 9);
    EXPECT_STREQ(data->attribute->symbol_display, "pmi:iso_surfin_mrr_with_ra");
    ASSERT_EQ(data->attribute->num_texts, 2);
    expect_strings(data->attribute->texts[0], spec.record.texts[0]);
    expect_strings(data->attribute->texts[1], spec.record.texts[1]);
    ASSERT_EQ(UF_PD_free_product_definition_data(&data), 0);
    int count = 0;
    UF_PD_product_attribute_t* bulk = nullptr;
    ASSERT_EQ(UF_PD_ask_product_attribues(pd, &count, &bulk), 0);
    ASSERT_EQ(count, 2);
    expect_attribute(bulk[0], spec.attributes[0]);
    expect_attribute(bulk[1], spec.attributes[1]);
    // expect_attribute compares only the number of values, so three of them are read here: an
    // integer, a double that must survive the save exactly, and the text of the last one.
    EXPECT_EQ(bulk[0].values[0].integer_value, 7);
    EXPECT_EQ(bulk[0].values[1].number_value, 12.345678);
    EXPECT_STREQ(bulk[0].values[4].string_value, "http://q/");
    UF_free(bulk);
    // Starting the cycle at the first instance gives the one after it, which was made without a
    // definition.
    tag_t second = instance;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(reopened, UF_smart_object_type, &second), 0);
    EXPECT_EQ(definition_of(second), NULL_TAG);
}
