// What part occurrences hold of their own (colour, blank status, attributes with their locks)
// saved by instance path and given back at reopen, kept for a path whose child did not load;
// damaged occurrence records refuse the file; reference sets made under the model set's
// default and filled; many layer states at once; the attribute calls by title and type.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// The tests run write_assembly, open_assembly, save_and_close and open_assembly again. Closing
// ends the tags, so the occurrences must be asked for anew after a reopen and never carried over
// from before it.
class NxOccurrenceData : public Nx_Test {
protected:
    // a.prt: C1 of b.prt, C2 of s.prt (which holds b.prt as B_IN_S).
    void write_assembly(const std::vector<std::string>& extra = {})
    {
        write_text(path("b.prt"), part_file("b", 1, {}));
        write_text(path("s.prt"), part_file("s", 2, {component(1, "b.prt", "", "B_IN_S")}));
        // The first argument is the component id that an instance path is made of: path=1 is C1,
        // path=2 is C2, and path=2,1 is component 2 of a.prt followed by component 1 of s.prt,
        // that is B_IN_S.
        std::vector<std::string> records = {component(1, "b.prt", "", "C1"),
                                            component(2, "s.prt", "", "C2")};
        // Extra records go after both components, so a path in them names components already read.
        records.insert(records.end(), extra.begin(), extra.end());
        write_text(path("a.prt"), part_file("a", 3, records));
    }

    // Opens a.prt: its occurrences C1, C2 and (when s.prt loaded) B_IN_S below C2.
    std::vector<tag_t> open_assembly()
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. A failed open shows as a wrong size in the caller, which therefore
        // asserts the size before indexing.
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &part, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        assembly_ = part;
        std::vector<tag_t> occs = children_of(UF_ASSEM_ask_root_part_occ(part));
        // The order is fixed as C1 = 0, C2 = 1, B_IN_S = 2. When s.prt did not load, C2 has no
        // children and the result stays at two entries, which is how a test sees that the child is
        // missing.
        if (occs.size() == 2)
            for (tag_t t : children_of(occs[1])) occs.push_back(t);
        return occs;
    }

    // The field is passed as a pointer to member, so one helper reads the colour, the blank status
    // or another int of the properties, for example &UF_OBJ_disp_props_s::color.
    int display(tag_t object, int UF_OBJ_disp_props_s::*field)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.*field;
    }

    // "title=value" of each attribute (integers and strings).
    std::vector<std::string> attributes_of(tag_t object)
    {
        int count = 0;
        UF_ATTR_part_attr_p_t attrs = nullptr;
        EXPECT_EQ(UF_ATTR_ask_part_attrs(object, &count, &attrs), 0);
        std::vector<std::string> out;
        // The strings are copied into out before UF_free releases the array. A type other than
        // string is read through the integer member, so use this only on objects that hold
        // integers and strings.
        for (int i = 0; i < count; ++i)
            out.push_back(std::string(attrs[i].title) + "=" +
                          (attrs[i].value.type == UF_ATTR_string
                               ? std::string(attrs[i].value.value.string)
                               : std::to_string(attrs[i].value.value.integer)));
        UF_free(attrs);
        return out;
    }

    logical locked(tag_t object, const char* title, int type)
    {
        // Starts at -1, neither locked nor unlocked, so a call that leaves the answer unwritten
        // cannot pass for either.
        logical l = -1;
        EXPECT_EQ(UF_ATTR_get_user_attribute_lock_with_title_and_type(object, title, type,
                                                                      UF_ATTR_NOT_ARRAY, &l),
                  0);
        return l;
    }

    // UF_PART_save takes no part, so the assembly is made the display part first. The ASSERT
    // leaves only this helper: after a failed save the parts stay open and the calling test goes
    // on.
    void save_and_close()
    {
        UF_PART_set_display_part(assembly_);
        ASSERT_EQ(UF_PART_save(), 0);
        UF_PART_close_all();
    }

    // Set by open_assembly and read by save_and_close. After the close it holds an ended tag until
    // the next open.
    tag_t assembly_ = NULL_TAG;
};

// C1 (occ[0]) and B_IN_S (occ[2]) are both occurrences of b.prt, so the checks also show that data
// goes by instance path and not by child part: what is set on one must not appear on the other or
// on C2.
TEST_F(NxOccurrenceData, AnOccurrencesColourBlankAndAttributesComeBackAtReopen)
{
    write_assembly();
    std::vector<tag_t> occ = open_assembly();
    ASSERT_EQ(occ.size(), 3u);
    ASSERT_EQ(UF_OBJ_set_color(occ[0], 12), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(occ[2], UF_OBJ_BLANKED), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(occ[0], "DITTO_ID", UF_ATTR_NOT_ARRAY, -17, 1), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(occ[2], "NOTE", UF_ATTR_NOT_ARRAY, "deep", 1), 0);
    // The lock comes after the value, because setting a locked attribute is refused, as the end of
    // this test shows.
    ASSERT_EQ(UF_ATTR_set_user_attribute_lock(occ[2], "NOTE", UF_ATTR_string, UF_ATTR_NOT_ARRAY, 1),
              0);
    save_and_close();

    occ = open_assembly();
    ASSERT_EQ(occ.size(), 3u);
    EXPECT_EQ(display(occ[0], &UF_OBJ_disp_props_s::color), 12);
    // C2 was given no colour of its own, so it answers with the colour of its instance.
    EXPECT_EQ(display(occ[1], &UF_OBJ_disp_props_s::color), 6) << "its instance's";
    EXPECT_EQ(display(occ[2], &UF_OBJ_disp_props_s::blank_status), UF_OBJ_BLANKED);
    // C1 has a colour but no blank status set; storing the one must not switch on the other.
    EXPECT_EQ(display(occ[0], &UF_OBJ_disp_props_s::blank_status), UF_OBJ_NOT_BLANKED);
    EXPECT_EQ(attributes_of(occ[0]), std::vector<std::string>{"DITTO_ID=-17"});
    EXPECT_EQ(attributes_of(occ[2]), std::vector<std::string>{"NOTE=deep"});
    EXPECT_TRUE(attributes_of(occ[1]).empty());
    EXPECT_EQ(locked(occ[2], "NOTE", UF_ATTR_string), 1);
    EXPECT_EQ(UF_ATTR_set_string_user_attribute(occ[2], "NOTE", UF_ATTR_NOT_ARRAY, "x", 1),
              NX_status_attribute_locked);
    // The refused set must leave the old value in place as well as return the status.
    EXPECT_EQ(attributes_of(occ[2]), std::vector<std::string>{"NOTE=deep"});
}

TEST_F(NxOccurrenceData, APathWhoseChildDidNotLoadKeepsItsDataThroughASave)
{
    // Both records name B_IN_S by its path, so they have an occurrence to land on only when s.prt
    // is loaded.
    write_assembly({"occurrence path=2,1 color=9 blank=0",
                    "occurrence_attribute path=2,1 title=\"T\" type=1 index=-3 value=5"});
    // Renamed before the first open, so that a.prt loads without the child and path 2,1 leads
    // nowhere. The save then has to write records that no occurrence holds.
    ASSERT_EQ(std::rename(path("s.prt").c_str(), path("s.away").c_str()), 0);
    std::vector<tag_t> occ = open_assembly();
    ASSERT_EQ(occ.size(), 2u) << "no child below C2";
    save_and_close();
    // With the child back, the second open can resolve path 2,1. Colour 9 and T=5 can come only
    // from the records that the save in between wrote to a.prt.
    ASSERT_EQ(std::rename(path("s.away").c_str(), path("s.prt").c_str()), 0);
    occ = open_assembly();
    ASSERT_EQ(occ.size(), 3u);
    EXPECT_EQ(display(occ[2], &UF_OBJ_disp_props_s::color), 9);
    EXPECT_EQ(attributes_of(occ[2]), std::vector<std::string>{"T=5"});
}

TEST_F(NxOccurrenceData, ADamagedOccurrenceRecordRefusesTheFile)
{
    struct Case {
        const char* record;
        const char* what;
    };
    // One id and 64 more make a path of 65 ids, one above the limit of 64.
    const std::string long_path = [] {
        std::string p = "1";
        for (int i = 0; i < 64; ++i) p += ",1";
        return p;
    }();
    // Kept in a named string because the table stores only the pointer from c_str(), which must
    // stay valid through the loop.
    const std::string too_long = "occurrence path=" + long_path + " color=1 blank=0";
    // A record breaks one rule and is otherwise well formed, so the reason can be tied to it.
    // Colour 217 is one above the highest NX colour, 216; the next row has an ordinary colour, so
    // there the blank status 2 is what is refused.
    const Case cases[] = {
        {"occurrence path= color=1 blank=0", "an occurrence path of 1 to 64 component ids"},
        {too_long.c_str(), "an occurrence path of 1 to 64 component ids"},
        {"occurrence path=1,0 color=1 blank=0", "an occurrence path's id must be above 0"},
        {"occurrence path=1 color=217 blank=0", "bad occurrence colour or blank status"},
        {"occurrence path=1 color=5 blank=2", "bad occurrence colour or blank status"},
        {"occurrence_attribute path=1 title=\"T\" type=9 index=-3 value=1", "bad attribute type"},
        {"occurrence_attribute path=1 title=\"T\" type=1 index=-3 value=1 locked=2",
         "bad attribute lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // The part has only component 1, and the text is loaded from memory. b.prt is not written
        // in this test, so the refusal must come from the record itself and not from a child file.
        const std::string text = part_file("a", 2, {component(1, "b.prt", "", "C1"), c.record});
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("a.prt").c_str(), &part, &message),
            NX_status_file_damaged);
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
    const std::string twice[] = {"occurrence path=1 color=1 blank=0",
                                 "occurrence_attribute path=1 title=\"T\" type=1 index=-3 value=1"};
    // Either record is valid when given once; the repetition alone makes the file damaged, so a
    // second one never silently replaces the first.
    for (const std::string& record : twice) {
        const std::string text =
            part_file("a", 2, {component(1, "b.prt", "", "C1"), record, record});
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("a.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << record;
        EXPECT_NE(message.find("twice"), std::string::npos) << message;
    }
}

TEST_F(NxOccurrenceData, TheModelSetsSubtypeFollowsTheDefaultAndIsSaved)
{
    const tag_t part = new_part("r.prt");
    const tag_t p = point(0, 0, 0), q = point(1, 0, 0);
    const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    char* value = nullptr;
    // A default that is known but has no value answers with a status of its own, while a name that
    // is not known answers not found.
    EXPECT_EQ(UF_get_customer_default("Assemblies_ModelReferenceSet", 0, &value),
              NX_CUSTOMER_DEFAULT_UNSET);
    EXPECT_EQ(UF_get_customer_default("UG_objectColor", 0, &value), NX_status_not_found);
    // Must come before the sets are made: the set whose name equals this default gets the model
    // subtype, the other one the plain subtype.
    ASSERT_EQ(nx_set_customer_default("Assemblies_ModelReferenceSet", "MODEL"), 0);
    tag_t model = NULL_TAG, light = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_create_ref_set("MODEL", origin, identity, &p, 1, &model), 0);
    ASSERT_EQ(UF_ASSEM_create_ref_set("LIGHT", origin, identity, nullptr, 0, &light), 0);
    struct Refusal {
        const char* what;
        std::vector<tag_t> members;
    };
    const Refusal refusals[] = {
        {"one the set holds", {q, p}}, {"one given twice", {q, q}}, {"no object", {0xFFFFFF}}};
    // The first list pairs q, which could be added, with p, which the set already holds. The
    // refusal must not leave q behind: adding q afterwards has to succeed, and it would be refused
    // if the set held it.
    for (const Refusal& r : refusals) {
        EXPECT_EQ(UF_ASSEM_add_ref_set_members(model, static_cast<int>(r.members.size()),
                                               r.members.data()),
                  NX_status_bad_value)
            << r.what;
    }
    ASSERT_EQ(UF_ASSEM_add_ref_set_members(model, 1, &q), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(model, &type, &subtype), 0);
    EXPECT_EQ(subtype, UF_reference_design_model_subtype);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(light, &type, &subtype), 0);
    EXPECT_EQ(subtype, NX_reference_set_subtype);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();

    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("r.prt").c_str(), &reopened, &status), 0);
    UF_PART_free_load_status(&status);
    std::vector<int> subtypes;
    std::vector<int> member_counts;
    // The sets are expected in the order they were made, MODEL then LIGHT; both vectors compared
    // below rely on it.
    for (tag_t set : objects_of_type(reopened, UF_reference_set_type)) {
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(set, &type, &subtype), 0);
        subtypes.push_back(subtype);
        char name[NX_REFSET_NAME_MAX + 1];
        double o[3], m[9];
        int n = 0;
        tag_t* members = nullptr;
        // The call also hands over an array of members that the caller frees; only the count is
        // needed here.
        ASSERT_EQ(UF_ASSEM_ask_ref_set_data(set, name, o, m, &n, &members), 0);
        UF_free(members);
        member_counts.push_back(n);
    }
    EXPECT_EQ(subtypes,
              (std::vector<int>{UF_reference_design_model_subtype, NX_reference_set_subtype}));
    // MODEL holds p from its creation and q added later, which makes 2. The members of the refused
    // calls are not among them, and LIGHT stays empty.
    EXPECT_EQ(member_counts, (std::vector<int>{2, 0}));
    (void)part;
}

TEST_F(NxOccurrenceData, AnOccurrenceIsNoMemberOfAReferenceSet)
{
    write_assembly();
    const std::vector<tag_t> occ = open_assembly();
    const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tag_t set = NULL_TAG;
    EXPECT_EQ(UF_ASSEM_create_ref_set("WITH_OCC", origin, identity, &occ[0], 1, &set),
              NX_status_bad_value);
    // An empty set is made first so that the add call gets a valid set, which leaves the
    // occurrence as the reason for its refusal.
    ASSERT_EQ(UF_ASSEM_create_ref_set("EMPTY", origin, identity, nullptr, 0, &set), 0);
    EXPECT_EQ(UF_ASSEM_add_ref_set_members(set, 1, &occ[0]), NX_status_bad_value);
}

TEST_F(NxOccurrenceData, ManyLayerStatesAreSetWholeOrNotAtAll)
{
    new_part("l.prt");
    using S = UF_LAYER_status_info_s;
    struct Case {
        const char* what;
        std::vector<S> entries;
    };
    // In the rows with two entries the first one alone would be acceptable and would change layer
    // 2. Asking for layer 2 after the refusal therefore shows whether entries were applied before
    // the whole list was checked. Layer 1 is the work layer of the new part, so the last row would
    // leave the part without one.
    const Case refused[] = {
        {"layer 0", {{0, NX_LAYER_STATUS_INVISIBLE}}},
        {"layer 257", {{257, NX_LAYER_STATUS_INVISIBLE}}},
        {"status 5", {{2, 5}}},
        {"a layer twice", {{2, NX_LAYER_STATUS_INVISIBLE}, {2, NX_LAYER_STATUS_SELECTABLE}}},
        {"two work layers", {{2, NX_LAYER_STATUS_WORK}, {3, NX_LAYER_STATUS_WORK}}},
        {"the work layer made invisible without another",
         {{2, NX_LAYER_STATUS_INVISIBLE}, {1, NX_LAYER_STATUS_INVISIBLE}}},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(
            UF_LAYER_set_many_layers_status(static_cast<int>(c.entries.size()), c.entries.data()),
            NX_status_bad_value)
            << c.what;
        int status = 0;
        ASSERT_EQ(UF_LAYER_ask_status(2, &status), 0);
        EXPECT_EQ(status, NX_LAYER_STATUS_SELECTABLE) << c.what << ": nothing changed";
    }
    // Layer 1 can be made invisible here only because the same call moves the work layer to 5. The
    // list is judged by its end result, as the entry for layer 1 comes first.
    const std::vector<S> moved = {
        {1, NX_LAYER_STATUS_INVISIBLE}, {5, NX_LAYER_STATUS_WORK}, {6, NX_LAYER_STATUS_VISIBLE}};
    ASSERT_EQ(UF_LAYER_set_many_layers_status(3, moved.data()), 0);
    // Layer 7 is not named in the call and must keep its state.
    const std::pair<int, int> expected[] = {{1, NX_LAYER_STATUS_INVISIBLE},
                                            {5, NX_LAYER_STATUS_WORK},
                                            {6, NX_LAYER_STATUS_VISIBLE},
                                            {7, NX_LAYER_STATUS_SELECTABLE}};
    // The first round checks the states just set, the second the same states after a save and
    // reopen.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [layer, want] : expected) {
            int status = 0;
            ASSERT_EQ(UF_LAYER_ask_status(layer, &status), 0);
            EXPECT_EQ(status, want) << layer << (round == 0 ? "" : " after a reopen");
        }
        ASSERT_EQ(UF_PART_save(), 0);
        UF_PART_close_all();
        tag_t part = NULL_TAG;
        UF_PART_load_status_t load;
        ASSERT_EQ(UF_PART_open(path("l.prt").c_str(), &part, &load), 0);
        UF_PART_free_load_status(&load);
    }
}

TEST_F(NxOccurrenceData, AttributesAskedByTitleAndType)
{
    new_part("t.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "N", UF_ATTR_NOT_ARRAY, 3, 0), 0);
    // Indices 0 and 1 make LIST an array of two under one title.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "LIST", 0, "a", 0), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "LIST", 1, "b", 0), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "NOTHING", UF_ATTR_NOT_ARRAY, 0), 0);
    struct Case {
        const char* title;
        int type, index;
        logical expected;
    };
    // The type has to match: N is an integer, so asking for a real answers 0. An array is found
    // both as a whole, with UF_ATTR_NOT_ARRAY, and by element; index 2 is past its two elements
    // and answers 0 without an error.
    const Case cases[] = {{"N", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, 1},
                          {"N", UF_ATTR_real, UF_ATTR_NOT_ARRAY, 0},
                          {"LIST", UF_ATTR_string, UF_ATTR_NOT_ARRAY, 1},
                          {"LIST", UF_ATTR_string, 1, 1},
                          {"LIST", UF_ATTR_string, 2, 0},
                          {"MISSING", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, 0}};
    for (const Case& c : cases) {
        logical has = -1;
        EXPECT_EQ(UF_ATTR_has_user_attribute_with_title_and_type(p, c.title, c.type, c.index, &has),
                  0);
        EXPECT_EQ(has, c.expected) << c.title << " " << c.index;
    }
    logical has = 0;
    // A number that is no attribute type is an error, unlike a valid type that the object does not
    // have, which answers 0 with status 0.
    EXPECT_EQ(UF_ATTR_has_user_attribute_with_title_and_type(p, "N", 99, UF_ATTR_NOT_ARRAY, &has),
              NX_status_bad_value);
    EXPECT_EQ(UF_ATTR_set_user_attribute_lock(p, "MISSING", UF_ATTR_integer, UF_ATTR_NOT_ARRAY, 1),
              NX_status_not_found);
    UF_ATTR_iterator_t iterator;
    // The iterator must be initialised before use; its fields then narrow what is counted.
    ASSERT_EQ(UF_ATTR_init_user_attribute_iterator(&iterator), 0);
    int count = 0;
    ASSERT_EQ(UF_ATTR_count_user_attribute_titles(p, &iterator, &count), 0);
    EXPECT_EQ(count, 2) << "an array counts once, a null one only when asked";
    // Now NOTHING counts too: N and LIST make 2, and the null attribute makes 3.
    iterator.unset = 1;
    ASSERT_EQ(UF_ATTR_count_user_attribute_titles(p, &iterator, &count), 0);
    EXPECT_EQ(count, 3);
}

TEST_F(NxOccurrenceData, ATimeGivenAsText)
{
    new_part("d.prt");
    const tag_t p = point(0, 0, 0);
    // The text has two numbers with one blank between them.
    EXPECT_EQ(
        UF_ATTR_set_string_time_user_attribute(p, "MADE", UF_ATTR_NOT_ARRAY, "20240313 915", 0), 0);
    int count = 0;
    UF_ATTR_part_attr_p_t attrs = nullptr;
    // A point is no part, instance or occurrence.
    EXPECT_EQ(UF_ATTR_ask_part_attrs(p, &count, &attrs), NX_status_not_part);
    logical has = 0;
    // The attribute is stored under the time type although it was given as a string, so it is
    // asked for by that type.
    ASSERT_EQ(UF_ATTR_has_user_attribute_with_title_and_type(p, "MADE", UF_ATTR_time,
                                                             UF_ATTR_NOT_ARRAY, &has),
              0);
    EXPECT_EQ(has, 1);
    // Refused are an empty text, a missing second number with and without the blank, letters, a
    // third number and a missing first number.
    for (const char* bad : {"", "20240313", "20240313 ", "a 915", "1 2 3", " 915"})
        EXPECT_EQ(UF_ATTR_set_string_time_user_attribute(p, "BAD", UF_ATTR_NOT_ARRAY, bad, 0),
                  NX_status_bad_value)
            << "'" << bad << "'";
    // A null pointer has its own status and is not treated as an empty text.
    EXPECT_EQ(UF_ATTR_set_string_time_user_attribute(p, "BAD", UF_ATTR_NOT_ARRAY, nullptr, 0),
              NX_status_null_argument);
}

TEST_F(NxOccurrenceData, TheOccurrencesFuzzSeedLoadsAndKeepsItsRecords)
{
    const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_part_fuzz/occurrences.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // Loaded under a path in the scratch directory, which is where the save then writes, so the
    // fixture file is not overwritten.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("occurrences.prt").c_str(), &part,
                                &message),
              0)
        << message;
    // Its child is not there: the occurrence records are kept and written again.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("occurrences.prt"));
    // These are searched for anywhere in the saved text, so their order is not checked. The
    // closing line break makes a match reach the end of its record: a field written after it would
    // fail the test.
    for (const char* line :
         {"occurrence path=1 color=12 blank=1\n",
          "occurrence_attribute path=1,4 title=\"NOTES\" type=5 index=0 "
          "value=\"a\" locked=1\n",
          "attribute of=@1 title=\"DITTO_ID\" type=1 index=-3 value=17 locked=1\n",
          "members=2 subtype=5\n", "object_occurrence path=1 object=\"fuzz-child:2\" blank=1\n",
          "object_occurrence_view path=1 object=\"fuzz-child:3\" view=@5 range=0,1 color=-1 "
          "font=0 width=-1 erased=1\n",
          "object_occurrence_view path=1 object=\"fuzz-child:3\" view=@5 range=0.25,0.5 "
          "color=7 font=2 width=1 erased=0\n",
          "group_occurrence of=@6 path=1 object=\"fuzz-child:2\"\n",
          "group_occurrence of=@6 path=1 object=\"\"\n", "group id=6 members=2\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

} // namespace
