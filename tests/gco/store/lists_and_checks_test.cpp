// Relation and attribute lists refused or reported, the emptiness check of each record kind,
// the values of every attribute letter in both argument forms, and the read-leg code when the
// design header cannot be made.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "tests/support/progress_capture.h"

using quillon_test::gco_err;

namespace {

// The routines under test print their error reports on standard output, so the returned text is
// what the cases compare, and an empty string means that nothing was reported. GoogleTest allows
// one stdout capture at a time, so fn must not call out_of itself.
std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

const char* const kBadObject = "BAD OBJECT TYPE";
const char* const kBadCreate = "BAD ARGUMENT SENT TO CREATELIB";

} // namespace

// Each refused call must print its report and leave list as it was. The cases share list, so the
// one that succeeds has to stay last: after the replacement list holds two entries and no longer
// fits a count_after of 1.
TEST(GcoListChecks, RelationListsRefuseWhatTheyCannotTake)
{
    GCO_Relations* list = create_relations(GCO_RELATIONS_TRIPLES, 1, 1022, 'k', 5);
    GCO_Relations* none = nullptr;
    GCO_Relations* negative = create_relations(GCO_MODE_EMPTY, 0);
    // The two bad lists are made valid and then given a wrong count by hand: -1 here, and below a
    // 2 with no entries behind it.
    negative->count = -1;
    GCO_Relations* no_entries = create_relations(GCO_MODE_EMPTY, 0);
    no_entries->count = 2;
    GCO_Relations* other = create_relations(GCO_RELATIONS_TRIPLES, 2, 1023, 'u', 7, 1024, 'u', 1);
    struct Case {
        const char* what;
        std::function<void*()> call;
        std::string report;
        int count_after; // of list
    } cases[] = {
        {"40000 entries", [] { return create_relations(GCO_RELATIONS_TRIPLES, 40000); },
         gco_err(2, "create_relations", kBadCreate), 1},
        {"a negative count", [] { return create_relations(GCO_RELATIONS_COPY, -1, nullptr); },
         gco_err(2, "create_relations", kBadCreate), 1},
        {"append to no list", [&] { return modify_relations(&none, 999, &list); },
         gco_err(1, "modify_relations", kBadObject), 1},
        {"append a negative count", [&] { return modify_relations(&list, 999, &negative); },
         gco_err(1, "modify_relations", kBadObject), 1},
        {"append entries that are not there",
         [&] { return modify_relations(&list, 999, &no_entries); },
         gco_err(1, "modify_relations", kBadObject), 1},
        {"append one to no list", [&] { return modify_relations(&none, 1001, list->entries); },
         gco_err(1, "modify_relations", kBadObject), 1},
        {"append a null entry",
         [&] { return modify_relations(&list, 1001, static_cast<GCO_Relation*>(nullptr)); },
         gco_err(7, "modify_relations", "NULL POINTER"), 1},
        {"a mode outside the table", [&] { return modify_relations(&list, 5, &other); },
         gco_err(3, "modify_relations", "BAD ARGUMENT SENT TO MODIFYLIB"), 1},
        {"copy of no list", [&] { return copy_relations(&none); },
         gco_err(1, "copy_relations", kBadObject), 1},
        {"replace by another list", [&] { return modify_relations(&list, '=', &other); }, "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        void* result = &list;
        // The comparison covers the whole output, so a second report or any extra text fails the
        // case too.
        EXPECT_EQ(out_of([&] { result = c.call(); }), c.report);
        EXPECT_EQ(list->count, c.count_after);
    }
    // Equal content in different arrays: the replacement copied the entries, so list and other can
    // each be released below without freeing one array twice.
    EXPECT_TRUE(relations_equal(list, other));
    EXPECT_NE(list->entries, other->entries);
    EXPECT_EQ(out_of([&] { free_relations(&none); }), gco_err(1, "free_relations", kBadObject));
    // The counts go back to 0, which the lists were made with, before free_relations gets them.
    negative->count = 0;
    no_entries->count = 0;
    for (GCO_Relations** r : {&list, &negative, &no_entries, &other}) free_relations(r);
}

// check_null_structure gets the address of the record pointer and not the record itself, so it can
// also be asked about a pointer that is null, as the text case does.
TEST(GcoListChecks, EmptinessOfEachRecordKind)
{
    GCO_Conic* conic = create_conic(GCO_MODE_EMPTY);
    GCO_String* string = create_string(GCO_MODE_EMPTY);
    GCO_String* segment = create_string(GCO_MODE_DEFAULT);
    GCO_Pcurve* pcurve = create_pcurve(GCO_MODE_DEFAULT);
    GCO_Psurface* psurface = create_psurface(GCO_MODE_EMPTY);
    GCO_Tcyl* tcyl = create_tcylinder(GCO_MODE_DEFAULT);
    GCO_Srev* srev = create_srevolution(GCO_MODE_EMPTY);
    GCO_Rsurface* rsurface = create_rsurface(GCO_MODE_DEFAULT);
    GCO_Design* design = create_design(GCO_MODE_EMPTY);
    GCO_Espace* espace = create_espace(GCO_MODE_DEFAULT);
    GCO_Material* material = create_material(GCO_MODE_EMPTY);
    GCO_Relations* relations = create_relations(GCO_MODE_EMPTY, 0);
    GCO_Attributes* attributes =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, 5, 'k', "A", 'i', 1, 1);
    GCO_Generator* generator = create_generator(GCO_MODE_EMPTY);
    GCO_Text* no_text = nullptr;
    struct Case {
        const char* what;
        int kind;
        const void* holder;
        int want; // 0 empty, -1 with content
    } cases[] = {
        {"conic without a type", GCO_CONIC, &conic, 0},
        {"string without sections", GCO_STRING, &string, 0},
        {"string of one segment", GCO_STRING, &segment, -1},
        {"default pcurve", GCO_PCURVE, &pcurve, -1},
        {"psurface without rows", GCO_PSURFACE, &psurface, 0},
        {"default tcylinder", GCO_TCYLINDER, &tcyl, -1},
        {"srevolution without members", GCO_SREVOLUTION, &srev, 0},
        {"default rsurface", GCO_RSURFACE, &rsurface, -1},
        {"design without a name", GCO_DESIGN, &design, 0},
        {"named espace", GCO_ESPACE, &espace, -1},
        {"material with empty names", GCO_MATERIAL, &material, -1},
        {"relations without entries", GCO_KIND_RELATIONS, &relations, 0},
        {"attributes of one row", GCO_KIND_ATTRIBUTES, &attributes, -1},
        {"generator without a curve", GCO_KIND_GENERATOR, &generator, 0},
        {"no text", GCO_TEXT, &no_text, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A failing inner check prints its message to the captured stdout, so the outer comparison
        // with the empty string fails as well and shows that message.
        EXPECT_EQ(out_of([&] { EXPECT_EQ(check_null_structure(c.kind, c.holder), c.want); }), "");
    }
    // A kind without a rule is reported and taken as empty.
    EXPECT_EQ(out_of([&] { EXPECT_EQ(check_null_structure(GCO_EDGE, &conic), 0); }),
              gco_err(1, "check_null_structure", kBadObject));
    free_conic(&conic);
    free_string(&string);
    free_string(&segment);
    free_pcurve(&pcurve);
    free_psurface(&psurface);
    free_tcylinder(&tcyl);
    free_srevolution(&srev);
    free_rsurface(&rsurface);
    free_design(&design);
    free_espace(&espace);
    free_material(&material);
    free_relations(&relations);
    free_attributes(&attributes);
    free_generator(&generator);
}

// The two lists hold the same first five rows, given once as separate arguments and once as
// pointers to arrays, so one loop can check both. The 'f' row stands only in the array list: a
// float passed as a variable argument arrives as a double.
TEST(GcoListChecks, EveryLetterInBothArgumentForms)
{
    const char chars[2] = {'x', 'y'};
    const double doubles[2] = {1.5, -2.25};
    const float floats[2] = {0.5f, 3.0f};
    const int32_t ints[2] = {-7, 70000};
    const int16_t shorts[2] = {-3, 300};
    const char* texts[2] = {"one", nullptr};
    // After the row count, each row gives its code, 'u', its name, its letter, the number of
    // values and then the values. The null is cast so that it is passed as a text pointer.
    GCO_Attributes* by_value =
        create_attributes(GCO_ATTRIBUTES_VALUES, 5, 1, 'u', "C", 'c', 2, 'x', 'y', 2, 'u', "D", 'd',
                          2, 1.5, -2.25, 3, 'u', "I", 'i', 2, -7, 70000, 4, 'u', "S", 's', 2, -3,
                          300, 5, 'u', "T", 't', 2, "one", static_cast<const char*>(nullptr));
    GCO_Attributes* by_array =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 6, 1, 'u', "C", 'c', 2, chars, 2, 'u', "D", 'd', 2,
                          doubles, 3, 'u', "I", 'i', 2, ints, 4, 'u', "S", 's', 2, shorts, 5, 'u',
                          "T", 't', 2, texts, 6, 'u', "F", 'f', 2, floats);
    ASSERT_NE(by_value, nullptr);
    ASSERT_NE(by_array, nullptr);
    for (GCO_Attributes* list : {by_value, by_array}) {
        const GCO_Attribute* r = list->rows;
        // The values tell the widths apart: 70000 does not fit in 16 bits, and -3 must keep its
        // sign through the short.
        EXPECT_EQ(r[0].values[1].c, 'y');
        EXPECT_EQ(r[1].values[1].d, -2.25);
        EXPECT_EQ(r[2].values[1].i, 70000);
        EXPECT_EQ(r[3].values[0].s, -3);
        EXPECT_STREQ(r[4].values[0].t, "one");
        EXPECT_STREQ(r[4].values[1].t, ""); // a null text is stored empty
    }
    EXPECT_EQ(by_array->rows[5].values[1].f, 3.0f);
    // The first count of rows: each letter of the list compares by its own width.
    GCO_Attributes* copy = copy_attributes(&by_array);
    EXPECT_TRUE(attributes_equal(copy, by_array));
    // One value is changed at a time, and the first is put back before the next, so each unequal
    // result comes from a single difference: 'z' against 'x', then 301 against 300.
    copy->rows[0].values[0].c = 'z';
    EXPECT_FALSE(attributes_equal(copy, by_array));
    copy->rows[0].values[0].c = 'x';
    copy->rows[3].values[1].s = 301;
    EXPECT_FALSE(attributes_equal(copy, by_array));
    free_attributes(&copy);

    // Row information and text fetches through the caller's array pointer.
    GCO_Data slot{-1, -1, nullptr, nullptr, by_array, nullptr};
    int code = 0, nvalues = 0;
    char letter = 0;
    // Row 4 is the fifth row, the 't' one with code 5. With six rows the last index is 5, so
    // asking for row 6 returns -1.
    EXPECT_EQ(get_attribute_info(&slot, 0, 4, &code, &letter, &nvalues), 0);
    EXPECT_EQ(code, 5);
    EXPECT_EQ(letter, 't');
    EXPECT_EQ(nvalues, 2);
    EXPECT_EQ(get_attribute_info(&slot, 0, 6, &code, &letter, &nvalues), -1);
    char* got[2] = {};
    char** out = got;
    int n = 2;
    EXPECT_EQ(fetch_text_attribute_values(&slot, 0, 4, &n, &out), 0);
    EXPECT_STREQ(got[0], "one");
    // The caller owns the fetched texts, which are separate from those in the list, and releases
    // them with free.
    for (char* t : got) std::free(t);
    char** missing = nullptr;
    EXPECT_EQ(fetch_text_attribute_values(&slot, 0, 4, &n, &missing), -1);
    free_attributes(&by_value);
    free_attributes(&by_array);
}

// Twelve runs, each allowed one allocation more than the last; with a budget of 0 the first
// request already fails. A run must end in one of three states: success with one slot used,
// failure with no slot used, or failure with a whole design in the slot.
TEST(GcoListChecks, ReadLegCodeWithoutMemoryReportsFailure)
{
    // Header, design record and name, then the attribute row: running out before the design is
    // whole adds no slot; running out at the row leaves a whole design without it.
    for (long budget = 0; budget < 12; ++budget) {
        SCOPED_TRACE(budget);
        GCO_Block block{nullptr, 0, 0, -1};
        ASSERT_EQ(expand_gco_block(&block, 1), 0); // two slots, none used
        int result = 0;
        out_of([&] {
            // The limit is set after the block has its slots, so it falls on set_gco_read_leg_code
            // alone, and -1 lifts it before the checks and the release run.
            gco_fail_allocations_after(budget);
            result = set_gco_read_leg_code(&block, 6);
            gco_fail_allocations_after(-1);
        });
        const GCO_Data& s = block.gco_data[0];
        if (result == 0) {
            ASSERT_EQ(block.num_ents, 1);
            int row = -1;
            EXPECT_EQ(find_attribute(block.gco_data, 0, GCO_ATTR_READ_LEG_CODE, &row), 0);
        } else if (block.num_ents == 0) {
            // A slot that is not counted must hold no header or record pointer, as num_ents would
            // not tell later code that they are there.
            EXPECT_EQ(s.header, nullptr);
            EXPECT_EQ(s.entity, nullptr);
        } else {
            // A counted slot must be usable: the design and its name are there even though the
            // call returned a failure.
            ASSERT_NE(s.entity, nullptr);
            EXPECT_STREQ(static_cast<const GCO_Design*>(s.entity)->name, "GCODESIGN");
        }
        free_gco_block(&block);
    }
}
