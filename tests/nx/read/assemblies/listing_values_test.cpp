// A keyed value read back from an information listing: the line's value, the temporary file gone
// after every question, the process's standard output silenced only while NX lists and given
// back its own descriptor, and a component's layer from its listing (9999 when its objects keep
// their own layers).
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/assemblies/listing_values.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// The names in the folder ("." and ".." apart).
std::vector<std::string> files_in(const std::string& folder)
{
    std::vector<std::string> out;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) return out;
    while (const dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
            out.push_back(e->d_name);
    closedir(d);
    return out;
}

class Listing_Values_Test : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        tmp_ = path("tmp");
        ASSERT_EQ(mkdir(tmp_.c_str(), 0700), 0);
        setenv("UGII_TMP_DIR", tmp_.c_str(), 1);
    }
    void TearDown() override
    {
        unsetenv("UGII_TMP_DIR");
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }

    // top.prt with S1 (layer 1) and S2 (layer 12, its layer option as given) of plain.prt.
    void open_top(const std::string& s2_extra = "")
    {
        using namespace nx_test;
        write_text(path("plain.prt"), part_file("plain", 1, {}));
        std::string s2 = component(2, "plain.prt", "", "S2", "50,0,0");
        s2.replace(s2.find("layer=1"), 7, "layer=12");
        write_text(path("top.prt"),
                   part_file("top", 3, {component(1, "plain.prt", "", "S1"), s2 + s2_extra}));
        tag_t top = NULL_TAG;
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path("top.prt").c_str(), &top, &status), 0) << nx_last_load_error();
        UF_PART_free_load_status(&status);
        occ_ = children_of(UF_ASSEM_ask_root_part_occ(top));
        ASSERT_EQ(occ_.size(), 2u);
    }

    std::string tmp_;
    std::vector<tag_t> occ_;
};

TEST_F(Listing_Values_Test, AKeyedLineGivesTheTextPastTheKeyItsBlanksAndLineEndDropped)
{
    const std::string long_prefix(400, 'x');
    const struct {
        const char* what;
        std::string text;
        int found;
        std::string value;
    } cases[] = {
        {"blanks and a colon", "Name    : S2\nLayer   : 12\nColor   : 6\n", 1, ": 12"},
        {"the first keyed line", "Layer   : 3\nLayer   : 4\n", 1, ": 3"},
        {"one character past the key", "Layer:7\n", 1, "7"},
        {"a line end of two characters", "Layer : 5\r\n", 1, ": 5"},
        {"the key ends the line", "Layer\n", 1, ""},
        {"the key ends the file", "Layer", 1, ""},
        {"one character after the key ends the file", "Layer:", 1, ""},
        {"the last line without its end", "Layer   : 9", 1, ": 9"},
        {"a line longer than a chunk", long_prefix + "Layer : 8\n", 1, ": 8"},
        {"no keyed line", "Name    : S2\nColor   : 6\n", 0, "unchanged"},
        {"an empty listing", "", 0, "unchanged"},
    };
    for (const auto& c : cases) {
        const std::string file = path("listing.lis");
        nx_test::write_text(file, c.text);
        std::string value = "unchanged";
        EXPECT_EQ(find_listing_value(file.c_str(), LISTING_LAYER_KEY, &value), c.found) << c.what;
        EXPECT_EQ(value, c.value) << c.what;
    }
    std::string value = "unchanged";
    EXPECT_EQ(find_listing_value(path("missing.lis").c_str(), LISTING_LAYER_KEY, &value), 0);
    EXPECT_EQ(find_listing_value(nullptr, LISTING_LAYER_KEY, &value), 0);
    EXPECT_EQ(value, "unchanged");
}

TEST_F(Listing_Values_Test, TheListingPathIsAUniqueListingFileInTheTemporaryFolder)
{
    std::string a, b;
    listing_file_path_ug(&a, NX_FILE_TYPE_LISTING);
    listing_file_path_ug(&b, NX_FILE_TYPE_LISTING);
    EXPECT_EQ(a.rfind(tmp_ + "/", 0), 0u) << a;
    EXPECT_EQ(a.substr(a.size() - 4), ".lis");
    EXPECT_NE(a, b);
    // NX giving no name leaves no path.
    ASSERT_EQ(nx_inject_faults("uc4577=ifail:947004@1"), 0);
    std::string none = "x";
    messages([&] { listing_file_path_ug(&none, NX_FILE_TYPE_LISTING); });
    EXPECT_EQ(none, "");
}

TEST_F(Listing_Values_Test, AComponentTakesTheLayerOfItsListingAndTheFileGoes)
{
    open_top();
    const struct {
        int occurrence;
        int option;
        int expected;
    } cases[] = {
        {1, NXOpen::NX_COMPONENT_LAYER_SPECIFIED, 12},
        {0, NXOpen::NX_COMPONENT_LAYER_SPECIFIED, 1},
        {1, NXOpen::NX_COMPONENT_LAYER_ORIGINAL, COMPONENT_ORIGINAL_LAYER},
        {1, NXOpen::NX_COMPONENT_LAYER_WORK, 12},
    };
    for (const auto& c : cases) {
        auto* component = dynamic_cast<NXOpen::Assemblies::Component*>(
            NXOpen::NXObjectManager::Get(occ_[c.occurrence]));
        component->SetLayerOption(c.option);
        int layer = 5;
        std::string log;
        const std::string out = quillon_test::stdout_of([&] {
            log = messages([&] { EXPECT_EQ(get_component_layer(occ_[c.occurrence], &layer), 0); });
        });
        EXPECT_EQ(layer, c.expected) << c.option;
        EXPECT_TRUE(has(log, "The layer of the part occ is : " +
                                 std::to_string(c.occurrence == 1 ? 12 : 1) + "\n"))
            << log;
        EXPECT_TRUE(files_in(tmp_).empty()) << "the listing file is deleted";
        EXPECT_EQ(out, "") << "NX's own output is silenced";
    }
}

TEST_F(Listing_Values_Test, AFailedListingLeavesTheLayerAndNoFile)
{
    open_top();
    ASSERT_EQ(nx_inject_faults("NXOpen::Information::DisplayObjectsDetails=ifail:947004@1"), 0);
    int layer = 5;
    const std::string out = quillon_test::stdout_of(
        [&] { messages([&] { EXPECT_EQ(get_component_layer(occ_[1], &layer), 0); }); });
    EXPECT_EQ(layer, 5);
    EXPECT_TRUE(files_in(tmp_).empty());
    EXPECT_TRUE(has(out, "Exception thrown in 'ask_object_listing_value_ug'")) << out;
    // The listing window is pointed back at the window.
    EXPECT_EQ(NXOpen::Session::GetSession()->ListingWindow()->Device(),
              NXOpen::ListingWindow::DeviceTypeWindow);
}

TEST_F(Listing_Values_Test, AnExceptionIsWrittenAndLeavesTheLayer)
{
    open_top();
    const tag_t not_a_component = point(0, 0, 0);
    int layer = 5;
    std::string out = quillon_test::stdout_of(
        [&] { messages([&] { EXPECT_EQ(get_component_layer(not_a_component, &layer), 0); }); });
    EXPECT_EQ(layer, 5);
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'get_component_layer' for tag " +
                             std::to_string(not_a_component) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_bad_tag) + "\n")) << out;
    ASSERT_EQ(nx_inject_faults("NXOpen::Assemblies::Component::GetLayerOption=ifail:947004@1"), 0);
    out = quillon_test::stdout_of(
        [&] { messages([&] { EXPECT_EQ(get_component_layer(occ_[1], &layer), 0); }); });
    EXPECT_EQ(layer, 5);
    EXPECT_TRUE(has(out, "Code : 947004")) << out;
    EXPECT_EQ(get_component_layer(occ_[1], nullptr), 0);
}

TEST_F(Listing_Values_Test, StandardOutputAfterTheQuestionReachesItsOwnDescriptor)
{
    open_top();
    std::string value;
    int found = 0;
    const std::string out = quillon_test::stdout_of([&] {
        std::printf("before\n");
        messages([&] { found = ask_object_listing_value_ug(occ_[1], LISTING_LAYER_KEY, &value); });
        std::printf("after\n");
        std::fflush(stdout);
    });
    EXPECT_EQ(found, 1);
    EXPECT_EQ(value, ": 12");
    EXPECT_EQ(out, "before\nafter\n");
    // Inside an interactive session NX's output is left alone.
    addin_options.run.internal_mode = 1;
    const std::string inside = quillon_test::stdout_of([&] {
        messages([&] { found = ask_object_listing_value_ug(occ_[1], LISTING_LAYER_KEY, &value); });
    });
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(has(inside, "Information listing written")) << inside;
    EXPECT_TRUE(files_in(tmp_).empty());
}

TEST_F(Listing_Values_Test, NoTemporaryFolderOrNoObjectGivesNoValue)
{
    open_top();
    std::string value = "unchanged";
    ASSERT_EQ(nx_inject_faults("UF_translate_variable=ifail:947004@1"), 0);
    messages(
        [&] { EXPECT_EQ(ask_object_listing_value_ug(occ_[1], LISTING_LAYER_KEY, &value), 0); });
    EXPECT_EQ(value, "unchanged");
    // A tag NX never gave lists nothing; the file made for it goes.
    messages(
        [&] { EXPECT_EQ(ask_object_listing_value_ug(0x7ffffff0, LISTING_LAYER_KEY, &value), 0); });
    EXPECT_EQ(value, "unchanged");
    EXPECT_TRUE(files_in(tmp_).empty());
    EXPECT_EQ(ask_object_listing_value_ug(occ_[1], nullptr, &value), 0);
}

} // namespace
