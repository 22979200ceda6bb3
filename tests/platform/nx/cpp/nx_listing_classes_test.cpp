// The listing window and information listings, the session's temporary files, finding and
// displaying a loaded part, a component's layer option (kept by save and reopen) and what the
// properties builder answers of a component's layer and own colour.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using namespace nx_test;

// The tests write part files as text into a scratch folder, open them through the plain functions,
// look at the result through the class interface and, for saved state, read the file again.
// open_top leaves the assembly's tag in top_ and its component occurrences in occ_, S1 first and
// S2 second; a test that closes and reopens the assembly fills both again. Two kinds of state
// reach beyond a single call: the process environment, which TearDown cleans of UGII_TMP_DIR, and
// the session's listing device. This helper asks stat, so it is true for a folder as well as for a
// file.
bool exists(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

class NxListing : public Nx_Test {
protected:
    // The environment belongs to the process and not to the session, so a folder set by one test
    // would otherwise still be there for the next.
    void TearDown() override
    {
        unsetenv("UGII_TMP_DIR");
        Nx_Test::TearDown();
    }

    // top.prt: S1 and S2 of plain.prt (the child on layer 12 as its record says for S2).
    NXOpen::Part* open_top(const std::string& s2_extra = "")
    {
        // The child is on disk before the assembly that names it is opened.
        write_text(path("plain.prt"), part_file("plain", 1, {}));
        std::string s2 = component(2, "plain.prt", "", "S2", "50,0,0");
        // Replaces the seven characters of "layer=1", giving "layer=12". If the record held no
        // such text, find would answer npos and replace would throw std::out_of_range.
        s2.replace(s2.find("layer=1"), 7, "layer=12");
        write_text(path("top.prt"),
                   part_file("top", 3, {component(1, "plain.prt", "", "S1"), s2 + s2_extra}));
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("top.prt").c_str(), &top_, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        // Children come from the root occurrence, not from the part tag. Callers that index occ_
        // check its size with ASSERT first, or rely on the two expected here.
        occ_ = children_of(UF_ASSEM_ask_root_part_occ(top_));
        EXPECT_EQ(occ_.size(), 2u);
        return NXOpen::Session::GetSession()->Parts()->Display();
    }

    // The manager hands out a general object; the cast gives null when the tag is no component.
    NXOpen::Assemblies::Component* component_of(tag_t occurrence)
    {
        return dynamic_cast<NXOpen::Assemblies::Component*>(
            NXOpen::NXObjectManager::Get(occurrence));
    }

    tag_t top_ = NULL_TAG;
    std::vector<tag_t> occ_;
};

TEST_F(NxListing, TemporaryFilesAreNamedPathedAndDeleted)
{
    // Set before the variable is first asked for, because the session keeps the first answer.
    setenv("UGII_TMP_DIR", dir_.c_str(), 1);
    char* folder = nullptr;
    ASSERT_EQ(UF_translate_variable("UGII_TMP_DIR", &folder), 0);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(std::string(folder), dir_);
    UF_free(folder);
    char a[NX_UNIQUE_NAME_BUFSIZE] = {}, b[NX_UNIQUE_NAME_BUFSIZE] = {};
    ASSERT_EQ(uc4577(a), 0);
    ASSERT_EQ(uc4577(b), 0);
    EXPECT_NE(std::string(a), std::string(b));
    char full[MAX_FSPEC_BUFSIZE] = {};
    // The full path is the folder, a slash, the unique name and the extension of the file type,
    // here ".lis".
    ASSERT_EQ(uc4575(dir_.c_str(), NX_FILE_TYPE_LISTING, a, full), 0);
    EXPECT_EQ(std::string(full), dir_ + "/" + a + ".lis");
    // uc4577 and uc4575 give names; the file itself is written here so that the deletion has
    // something to remove.
    write_text(full, "x\n");
    // The extension is added when the path lacks it; a second deletion finds nothing.
    EXPECT_EQ(uc4561((dir_ + "/" + a).c_str(), NX_FILE_TYPE_LISTING), 0);
    EXPECT_FALSE(exists(full));
    EXPECT_EQ(uc4561(full, NX_FILE_TYPE_LISTING), NX_status_file_missing);
    EXPECT_EQ(uc4575(dir_.c_str(), 99, a, full), NX_status_bad_value);
    // A folder text of MAX_FSPEC_BUFSIZE characters fills the whole buffer by itself, which leaves
    // no room for the name, so the call refuses it.
    EXPECT_EQ(uc4575(std::string(MAX_FSPEC_BUFSIZE, 'd').c_str(), NX_FILE_TYPE_LISTING, a, full),
              NX_status_bad_value);
}

// A variable is read from the environment once a session: a change made while the session runs
// is seen by the next session only.
TEST_F(NxListing, AVariableIsReadOnceASession)
{
    // Returns a copy, so the text can be freed at once, and turns a null answer into "<unset>" to
    // keep it apart from an empty value.
    const auto translated = [](const char* name) {
        char* text = nullptr;
        EXPECT_EQ(UF_translate_variable(name, &text), 0);
        const std::string out = text != nullptr ? text : "<unset>";
        UF_free(text);
        return out;
    };
    setenv("QUILLON_LISTING_TEST_VARIABLE", "first", 1);
    EXPECT_EQ(translated("QUILLON_LISTING_TEST_VARIABLE"), "first");
    setenv("QUILLON_LISTING_TEST_VARIABLE", "second", 1);
    EXPECT_EQ(translated("QUILLON_LISTING_TEST_VARIABLE"), "first");
    // Ending the session drops the remembered value. The next one reads the variable anew, even
    // with ignore_environment set.
    nx_stop();
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_EQ(translated("QUILLON_LISTING_TEST_VARIABLE"), "second");
    // Cleans the process environment, and at the same time shows that removing a variable is seen
    // no sooner than changing it: "second" is still the answer.
    unsetenv("QUILLON_LISTING_TEST_VARIABLE");
    EXPECT_EQ(translated("QUILLON_LISTING_TEST_VARIABLE"), "second");
}

TEST_F(NxListing, AnUnsetTemporaryFolderIsTheSessionsOwnAndAnUnsetVariableHasNoValue)
{
    // Removes a value the test run itself may have been started with, before the session first
    // asks for it.
    unsetenv("UGII_TMP_DIR");
    char* folder = nullptr;
    ASSERT_EQ(UF_translate_variable("UGII_TMP_DIR", &folder), 0);
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(exists(folder));
    UF_free(folder);
    // A pointer that is not null and is not dereferenced: finding null afterwards proves that the
    // call wrote its output.
    char* none = reinterpret_cast<char*>(1);
    ASSERT_EQ(UF_translate_variable("QUILLON_SURELY_UNSET_VARIABLE", &none), 0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(NxListing, DetailsGoToTheSelectedFileThenBackToTheWindow)
{
    new_part("p.prt");
    const tag_t p = point(1, 2, 3);
    ASSERT_EQ(UF_OBJ_set_layer(p, 7), 0);
    NXOpen::Session* session = NXOpen::Session::GetSession();
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(p));
    const std::string file = path("out.lis");
    session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, file);
    EXPECT_EQ(session->ListingWindow()->Device(), NXOpen::ListingWindow::DeviceTypeFile);
    session->Information()->DisplayObjectsDetails({object});
    // Output written from here on belongs to the window. The file is read after the switch, so it
    // holds the details and not "after".
    session->ListingWindow()->SelectDevice(NXOpen::ListingWindow::DeviceTypeWindow, "");
    session->ListingWindow()->WriteLine("after");
    const std::string text = quillon_test::read_all(file);
    // The line breaks on both sides make this a match of the whole line; a layer of 70 would not
    // pass.
    EXPECT_NE(text.find("\nLayer   : 7\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("after"), std::string::npos);
    EXPECT_EQ(session->ListingWindow()->WindowText(), "after\n");
}

TEST_F(NxListing, BadDevicesAndDeletedObjectsAreRefused)
{
    new_part("p.prt");
    const tag_t p = point(0, 0, 0);
    NXOpen::ListingWindow* window = NXOpen::Session::GetSession()->ListingWindow();
    // Three refusals: an unknown device number, a file device without a name, and a file in a
    // folder that does not exist. The window remains the device after all of them.
    EXPECT_THROW(window->SelectDevice(5, path("x.lis")), NXOpen::NXException);
    EXPECT_THROW(window->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, ""),
                 NXOpen::NXException);
    EXPECT_THROW(
        window->SelectDevice(NXOpen::ListingWindow::DeviceTypeFile, path("no_such_folder/x.lis")),
        NXOpen::NXException);
    EXPECT_EQ(window->Device(), NXOpen::ListingWindow::DeviceTypeWindow);
    // Fetched while the point is alive, because the manager throws for a dead tag and the listing
    // would not be reached.
    auto* object = dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(p));
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_THROW(NXOpen::Session::GetSession()->Information()->DisplayObjectsDetails({object}),
                 NXOpen::NXException);
    EXPECT_THROW(NXOpen::Session::GetSession()->Information()->DisplayObjectsDetails({nullptr}),
                 NXOpen::NXException);
}

TEST_F(NxListing, FindObjectAndSetActiveDisplayMoveTheDisplayAndWorkParts)
{
    const tag_t first = new_part("first.prt");
    const tag_t second = new_part("second.prt");
    NXOpen::PartCollection* parts = NXOpen::Session::GetSession()->Parts();
    ASSERT_EQ(parts->Display()->Tag(), second);
    NXOpen::Part* found = parts->FindObject(path("first.prt"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Tag(), first);
    EXPECT_THROW(parts->FindObject(path("none.prt")), NXOpen::NXException);
    // With PartWorkSameAsDisplay the work part follows the display part, so both become first.prt.
    EXPECT_EQ(parts->SetActiveDisplay(found, NXOpen::PartCollection::DisplayAllowAdditional,
                                      NXOpen::PartCollection::PartWorkSameAsDisplay),
              0);
    EXPECT_EQ(UF_PART_ask_display_part(), first);
    EXPECT_EQ(parts->Work()->Tag(), first);
    // The last work part kept: only the display moves.
    NXOpen::Part* other = parts->FindObject(path("second.prt"));
    parts->SetActiveDisplay(other, NXOpen::PartCollection::DisplayAllowAdditional,
                            NXOpen::PartCollection::PartWorkUseLast);
    EXPECT_EQ(UF_PART_ask_display_part(), second);
    EXPECT_EQ(parts->Work()->Tag(), first);
    EXPECT_THROW(parts->SetActiveDisplay(nullptr, 0, 0), NXOpen::NXException);
    // The part is valid here, so the refusal is due to 7, which is no work part option.
    EXPECT_THROW(parts->SetActiveDisplay(other, 0, 7), NXOpen::NXException);
}

TEST_F(NxListing, ThePropertiesBuilderAnswersTheLayerAndOwnColour)
{
    NXOpen::Part* top = open_top();
    ASSERT_EQ(occ_.size(), 2u);
    // Coloured on the occurrence of S2 alone. S1 shows the same child part without a colour of its
    // own, so the two builders must answer differently.
    ASSERT_EQ(UF_OBJ_set_color(occ_[1], 3), 0);
    NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder* plain =
        top->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({component_of(occ_[0])});
    NXOpen::Assemblies::AssembliesGeneralPropertiesBuilder* coloured =
        top->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder({component_of(occ_[1])});
    EXPECT_FALSE(plain->SpecificColor());
    EXPECT_TRUE(coloured->SpecificColor());
    EXPECT_EQ(plain->Layer(), 1);
    EXPECT_EQ(coloured->Layer(), 12);
    plain->Destroy();
    coloured->Destroy();
    // The own colour is the occurrence's, saved with the assembly: the same after a reopen.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top_, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    // The occurrences are asked for again after the reopen; the tags gathered by open_top belong
    // to the closed assembly.
    occ_ = children_of(UF_ASSEM_ask_root_part_occ(top_));
    ASSERT_EQ(occ_.size(), 2u);
    NXOpen::Part* reopened = NXOpen::Session::GetSession()->Parts()->Display();
    coloured = reopened->PropertiesManager()->CreateAssembliesGeneralPropertiesBuilder(
        {component_of(occ_[1])});
    EXPECT_TRUE(coloured->SpecificColor());
    coloured->Destroy();
}

TEST_F(NxListing, AComponentsLayerOptionIsSavedAndCheckedAtLoad)
{
    open_top();
    NXOpen::Assemblies::Component* s2 = component_of(occ_[1]);
    EXPECT_EQ(s2->GetLayerOption(), 12) << "a specified layer: the record's";
    s2->SetLayerOption(NXOpen::NX_COMPONENT_LAYER_ORIGINAL);
    EXPECT_EQ(s2->GetLayerOption(), NXOpen::NX_COMPONENT_LAYER_ORIGINAL);
    // The refused value leaves the option alone: the file saved next holds -1, the number behind
    // NX_COMPONENT_LAYER_ORIGINAL.
    EXPECT_THROW(s2->SetLayerOption(4), NXOpen::NXException);
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_NE(quillon_test::read_all(path("top.prt")).find("layer_option=-1"), std::string::npos);
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top_, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    occ_ = children_of(UF_ASSEM_ask_root_part_occ(top_));
    ASSERT_EQ(occ_.size(), 2u);
    EXPECT_EQ(component_of(occ_[1])->GetLayerOption(), NXOpen::NX_COMPONENT_LAYER_ORIGINAL);
    // S1 was not touched and still answers the layer of its record.
    EXPECT_EQ(component_of(occ_[0])->GetLayerOption(), 1);
}

TEST_F(NxListing, ADamagedLayerOptionIsRefusedAtLoad)
{
    write_text(path("plain.prt"), part_file("plain", 1, {}));
    // The option 3 is added to a record that puts the component on layer 1, and the load fails
    // with an error that names the layer option.
    write_text(path("top.prt"),
               part_file("top", 2, {component(1, "plain.prt", "", "S1") + " layer_option=3"}));
    UF_PART_load_status_t status;
    EXPECT_NE(UF_PART_open(path("top.prt").c_str(), &top_, &status), 0);
    // The load status is released after a failed open too.
    UF_PART_free_load_status(&status);
    EXPECT_NE(nx_last_load_error().find("layer option"), std::string::npos) << nx_last_load_error();
}

} // namespace
