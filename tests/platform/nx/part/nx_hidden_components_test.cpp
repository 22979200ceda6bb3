// Components hidden in a model view (asked back, kept through a save by instance path, their
// records checked) with a part occurrence's parent, and boolean user attributes of the class
// interface (listed after the function interface's, saved, their records checked).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// Each test writes three small part files as text, opens a.prt and works through the UF and NXOpen
// calls. Occurrences are used by position: 0 is C1, 1 is C2, 2 is C3 and 3 is B_IN_S, so a change
// to the records of a.prt shifts the indices in the tests.
class NxHiddenComponents : public Nx_Test {
protected:
    // a.prt: C1 and C2 of b.prt, C3 of s.prt (holding b.prt as B_IN_S); model views W (the work
    // view) and X.
    void write_assembly(const std::vector<std::string>& extra = {})
    {
        // In all three part_file calls the number is one above the highest record id: 1 with no
        // records, 2 after component 1, 7 after layout 6.
        write_text(path("b.prt"), part_file("b", 1, {}));
        write_text(path("s.prt"), part_file("s", 2, {component(1, "b.prt", "", "B_IN_S")}));
        std::vector<std::string> records = {
            component(1, "b.prt", "", "C1"),
            component(2, "b.prt", "", "C2"),
            component(3, "s.prt", "", "C3"),
            "modelview id=4 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
            "name of=@4 text=\"W\"",
            "modelview id=5 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
            "name of=@5 text=\"X\"",
            "layout id=6 views=4 work=@4 current=1",
            "name of=@6 text=\"L1\""};
        // Extra records come last, so they can refer to the ids above, such as @4 for W and @5 for
        // X. One string may hold several records separated by newlines.
        records.insert(records.end(), extra.begin(), extra.end());
        write_text(path("a.prt"), part_file("a", 7, records));
    }

    // Opens a.prt: C1, C2, C3 and B_IN_S below C3.
    std::vector<tag_t> open_assembly()
    {
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("a.prt").c_str(), &assembly_, &status), 0)
            << nx_last_load_error();
        UF_PART_free_load_status(&status);
        std::vector<tag_t> occs = children_of(UF_ASSEM_ask_root_part_occ(assembly_));
        // B_IN_S is appended only if the root has its three children. Otherwise the list stays
        // short and the caller's check for a size of 4 stops the test before it indexes.
        if (occs.size() == 3)
            for (tag_t t : children_of(occs[2])) occs.push_back(t);
        return occs;
    }

    tag_t view(const char* name)
    {
        tag_t v = NULL_TAG;
        EXPECT_EQ(UF_VIEW_ask_tag_of_view_name(name, &v), 0);
        return v;
    }

    void hide_in_work_view(const std::vector<tag_t>& components)
    {
        // The builder comes from the display part and is given no view; the tests expect the
        // result in W, the work view.
        NXOpen::Part* top = NXOpen::Session::GetSession()->Parts()->Display();
        NXOpen::Assemblies::HideComponentBuilder* builder =
            top->AssemblyManager()->CreateHideComponentBuilder();
        for (tag_t t : components)
            builder->Components()->Add(
                dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(t)));
        // Commit applies the hiding, and Destroy then releases the builder, which must not be used
        // afterwards.
        builder->Commit();
        builder->Destroy();
    }

    // Returns the view's hidden components as a vector and checks the status on the way. The array
    // belongs to the caller, so it is copied before UF_free.
    std::vector<tag_t> hidden_in(tag_t v, int expected_status = 0)
    {
        int count = -1;
        tag_t* comps = nullptr;
        EXPECT_EQ(UF_ASSEM_ask_hidden_comps(v, &count, &comps), expected_status);
        // If a failing call leaves count at -1 and comps null, the range is empty, since adding 0
        // to a null pointer is valid.
        std::vector<tag_t> out(comps, comps + (count > 0 ? count : 0));
        UF_free(comps);
        return out;
    }

    // Writes a.prt with the record added, reads it back and loads it from memory, so the loader's
    // message can be returned for the caller to search.
    std::string load_error(const std::string& record)
    {
        write_assembly({record});
        // The stream buffer iterators copy every character, including blanks and newlines, and the
        // lambda closes the file before the load starts.
        const std::string text = [&] {
            std::ifstream in(path("a.prt"));
            return std::string(std::istreambuf_iterator<char>(in), {});
        }();
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("a.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << record;
        return message;
    }

    // Set by open_assembly and stale after UF_PART_close_all until the assembly is opened again.
    tag_t assembly_ = NULL_TAG;
};

TEST_F(NxHiddenComponents, AComponentHiddenInTheWorkViewIsListedForThatViewOnly)
{
    write_assembly();
    const std::vector<tag_t> occ = open_assembly();
    ASSERT_EQ(occ.size(), 4u);
    // One component directly below the root and one nested below C3, so both depths are covered.
    hide_in_work_view({occ[1], occ[3]});
    EXPECT_EQ(hidden_in(view("W")), (std::vector<tag_t>{occ[1], occ[3]}));
    EXPECT_TRUE(hidden_in(view("X")).empty());
    EXPECT_TRUE(hidden_in(occ[0], NX_status_bad_tag).empty()) << "no view";
    int count = 0;
    EXPECT_EQ(UF_ASSEM_ask_hidden_comps(view("W"), &count, nullptr), NX_status_null_argument);
    // With the fault set, the query must return 7 and yield no components, although two are still
    // hidden in W.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_hidden_comps=ifail:7@1"), 0);
    EXPECT_TRUE(hidden_in(view("W"), 7).empty());
}

TEST_F(NxHiddenComponents, APartOccurrencesParentIsTheOccurrenceAboveIt)
{
    write_assembly();
    const std::vector<tag_t> occ = open_assembly();
    ASSERT_EQ(occ.size(), 4u);
    const tag_t root = UF_ASSEM_ask_root_part_occ(assembly_);
    // Starts at a value that is neither NULL_TAG nor an expected result, so a call that leaves it
    // unset shows up.
    tag_t parent = 1;
    EXPECT_EQ(UF_ASSEM_ask_parent_component(occ[3], &parent), 0);
    EXPECT_EQ(parent, occ[2]);
    EXPECT_EQ(UF_ASSEM_ask_parent_component(occ[0], &parent), 0);
    EXPECT_EQ(parent, root);
    // The root has no occurrence above it: that is a success with NULL_TAG, unlike the view below,
    // which gives a bad tag status.
    EXPECT_EQ(UF_ASSEM_ask_parent_component(root, &parent), 0);
    EXPECT_EQ(parent, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_parent_component(view("W"), &parent), NX_status_bad_tag);
    EXPECT_EQ(parent, NULL_TAG);
    EXPECT_NE(nx_journal_text().find("UF_ASSEM_ask_parent_component"), std::string::npos);
}

TEST_F(NxHiddenComponents, HiddenComponentsComeBackAfterASave)
{
    write_assembly();
    std::vector<tag_t> occ = open_assembly();
    ASSERT_EQ(occ.size(), 4u);
    // The nested occurrence needs a path of two component ids, so the save has to keep more than
    // the id of a direct child.
    hide_in_work_view({occ[3]});
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();

    // The occurrences are asked for again, because tags taken before the close can't be relied on
    // in the reopened part.
    occ = open_assembly();
    ASSERT_EQ(occ.size(), 4u);
    EXPECT_EQ(hidden_in(view("W")), std::vector<tag_t>{occ[3]});
    EXPECT_TRUE(hidden_in(view("X")).empty());
}

TEST_F(NxHiddenComponents, ABooleanAttributeIsListedAfterTheOthersAndSaved)
{
    write_assembly();
    open_assembly();
    const tag_t w = view("W");
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(w, "NOTE", UF_ATTR_NOT_ARRAY, "n", 1), 0);
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(w));
    ASSERT_NE(object, nullptr);
    // Setting the same title twice must leave one attribute with the last value: the list below
    // has 2 entries, and this one is true.
    object->SetBooleanUserAttribute("NX_Disclosure", false);
    object->SetBooleanUserAttribute("NX_Disclosure", true);
    EXPECT_THROW(object->SetBooleanUserAttribute("", true), NXOpen::NXException);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();

    open_assembly();
    // The earlier pointer belonged to the closed part, so the object is looked up again from the
    // view's new tag.
    object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(view("W")));
    const std::vector<NXOpen::NXObject::AttributeInformation> list = object->GetUserAttributes();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Type, NXOpen::NXObject::AttributeTypeString);
    EXPECT_EQ(list[0].Title, "NOTE");
    EXPECT_EQ(list[0].StringValue, "n");
    EXPECT_EQ(list[1].Type, NXOpen::NXObject::AttributeTypeBoolean);
    EXPECT_EQ(list[1].Title, "NX_Disclosure");
    EXPECT_TRUE(list[1].BooleanValue);
    // The function interface does not see it.
    int count = -1;
    // The count is 1, for NOTE alone, while GetUserAttributes listed 2.
    UF_ATTR_iterator_s iterator;
    ASSERT_EQ(UF_ATTR_init_user_attribute_iterator(&iterator), 0);
    ASSERT_EQ(UF_ATTR_count_user_attributes(view("W"), &iterator, &count), 0);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(nx_inject_faults("NXOpen::NXObject::GetUserAttributes=ifail:9@1"), 0);
    EXPECT_THROW(object->GetUserAttributes(), NXOpen::NXException);
}

TEST_F(NxHiddenComponents, DamagedRecordsRefuseTheFile)
{
    struct Case {
        const char* record;
        const char* what;
    };
    // In a.prt @1 is a component, @4 is view W, and 99 and 0 are ids of no record. An empty
    // expected text is found in any message, so the last case checks the refusal alone.
    const Case cases[] = {
        {"occurrence_hidden path=1 view=@1", "names no model view"},
        {"occurrence_hidden path=1 view=@99", "names no model view"},
        {"occurrence_hidden path=1 view=@0", "names no model view"},
        {"occurrence_hidden path= view=@4", "an occurrence path of 1 to 64 component ids"},
        {"occurrence_hidden path=1,0 view=@4", "an occurrence path's id must be above 0"},
        {"boolean_attribute of=@4 title=\"T\" value=2", "0 or 1"},
        {"boolean_attribute of=@4 title=\"\" value=1", "bad boolean attribute title"},
        {"boolean_attribute of=@99 title=\"T\" value=1", "names no object"},
        {"boolean_attribute of=@4 title=\"T\"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::string message = load_error(c.record);
        EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
    // Each record is joined to itself with a newline, so the file holds it on two lines and the
    // repetition is what gets refused.
    const std::string twice[] = {"occurrence_hidden path=1 view=@4",
                                 "boolean_attribute of=@5 title=\"T\" value=0"};
    for (const std::string& record : twice) {
        SCOPED_TRACE(record);
        EXPECT_NE(load_error(record + "\n" + record).find("twice"), std::string::npos);
    }
}

TEST_F(NxHiddenComponents, TheFuzzSeedLoadsAndKeepsItsRecords)
{
    const std::string text = quillon_test::read_all(std::string(QUILLON_FIXTURES) +
                                                    "/fuzz/nx_part_fuzz/hidden_components.prt");
    // The text is loaded from memory under the path hidden.prt in the test's directory, and the
    // save then writes the file that is read back.
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("hidden.prt").c_str(), &part, &message), 0)
        << message;
    // Its child is not there: the hidden records are kept and written again.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("hidden.prt"));
    // The newline at the end of each expected record also checks that nothing follows its last
    // field.
    for (const char* line :
         {"occurrence_hidden path=1 view=@2\n", "occurrence_hidden path=1,4 view=@3\n",
          "boolean_attribute of=@2 title=\"NX_Disclosure\" value=1\n",
          "boolean_attribute of=@3 title=\"NX_Disclosure\" value=0\n"})
        EXPECT_NE(saved.find(line), std::string::npos) << line << saved;
}

} // namespace
