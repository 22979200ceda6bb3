// What the session's assembly options do to an open: components loaded or not, fully or
// partially, from the search folders (and their subfolders) at the first level or at all, WAVE
// link sources found or not; the search folders as set and as our load options file gives them.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx_test;

// Writes small part files into the test's directory, opens the top one under chosen assembly
// options and checks which children were loaded, from where, and what the load status lists.
// Options and search folders belong to the session, so they are set before the open they should
// affect. Parts stay loaded until closed, so a test that opens the same files again first closes
// everything. A child that cannot be read does not fail the open: the parent still opens and the
// child appears in the listing.
class NxAssembliesLoad : public Nx_Test {
protected:
    void set_options(int load_options, int load_components, int load_fully, int all_levels)
    {
        // Reads the current options first, so the fields not set here keep their values.
        UF_ASSEM_options_s o;
        ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        o.load_options = load_options;
        o.load_components = load_components;
        o.load_fully = load_fully;
        o.apply_to_all_levels = all_levels;
        ASSERT_EQ(UF_ASSEM_set_assem_options(&o), 0);
    }

    // The flags go by position with the folders; an empty list passes a null pointer, so a
    // non-empty one must be as long as the folder list.
    void set_search(const std::vector<std::string>& folders, const std::vector<logical>& below)
    {
        std::vector<const char*> names;
        // Borrows the strings' buffers, which stay valid for the call because the caller's vector
        // is not changed.
        for (const std::string& f : folders) names.push_back(f.c_str());
        ASSERT_EQ(nx_set_search_directories(static_cast<int>(names.size()), names.data(),
                                            below.empty() ? nullptr : below.data()),
                  0);
    }

    // Opens the part: its tag, and its load status as "name:code" lines.
    tag_t open(const std::string& name, std::string* listing)
    {
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        // Success is expected even when children fail; those are reported through the status, not
        // the return value.
        EXPECT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0) << nx_last_load_error();
        *listing = listed(&status);
        return part;
    }

    // The listing expected when this part is the first one not found: the "failed" line, then the
    // path beside the parent with its code. Further entries are appended without a second
    // "failed".
    std::string missing(const std::string& name)
    {
        return "failed\n" + path(name) + ":" + std::to_string(NX_status_file_missing) + "\n";
    }
};

TEST_F(NxAssembliesLoad, LoadComponentsAndLoadFullySayWhatTheChildrenBecome)
{
    // The number after the part's name is one above the highest record id in its list: 2 for a
    // single record, 4 for ids 1 to 3.
    write_text(path("c.prt"), part_file("c", 2, {"point id=1 at=0,0,0"}));
    write_text(path("b.prt"), part_file("b", 2, {component(1, "c.prt", "", "C")}));
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "MODEL", "B")}));
    // load_fully matters only when components are loaded at all: the two rows with load_components
    // 0 expect the same states.
    struct Case {
        int load_components, load_fully;
        int b_state, c_state;
    } cases[] = {{1, 1, NX_PART_FULLY_LOADED, NX_PART_FULLY_LOADED},
                 {1, 0, NX_PART_PARTIALLY_LOADED, NX_PART_PARTIALLY_LOADED},
                 {0, 1, NX_PART_NOT_LOADED, NX_PART_NOT_LOADED},
                 {0, 0, NX_PART_NOT_LOADED, NX_PART_NOT_LOADED}};
    for (const Case& c : cases) {
        set_options(1, c.load_components, c.load_fully, 0);
        std::string listing;
        const tag_t a = open("a.prt", &listing);
        // A child left out because of the options is not a failure, so the listing is empty in all
        // four cases.
        EXPECT_EQ(listing, "");
        EXPECT_EQ(UF_PART_is_loaded(path("a.prt").c_str()), NX_PART_FULLY_LOADED);
        EXPECT_EQ(UF_PART_is_loaded(path("b.prt").c_str()), c.b_state) << c.load_components;
        EXPECT_EQ(UF_PART_is_loaded(path("c.prt").c_str()), c.c_state) << c.load_fully;
        // The structure of the parent is there either way; below an unloaded child, nothing.
        const std::vector<tag_t> level1 = children_of(UF_ASSEM_ask_root_part_occ(a));
        ASSERT_EQ(level1.size(), 1u);
        // The component names its part's full path even when that part was not loaded.
        EXPECT_EQ(component_data(level1[0]).part, path("b.prt"));
        EXPECT_EQ(children_of(level1[0]).size(), c.load_components == 1 ? 1u : 0u);
        if (c.load_fully == 0 && c.load_components == 1) {
            // A partially loaded part opened by its name is loaded whole.
            std::string again;
            open("b.prt", &again);
            EXPECT_EQ(UF_PART_is_loaded(path("b.prt").c_str()), NX_PART_FULLY_LOADED);
        }
        // Without this the next case would find the parts still loaded and see the states of the
        // case before.
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

TEST_F(NxAssembliesLoad, SearchFoldersFindAChildThatIsNotBesideItsParent)
{
    ASSERT_EQ(mkdir(path("lib").c_str(), 0700), 0);
    // mkdir makes one level at a time, so lib has to exist first.
    ASSERT_EQ(mkdir(path("lib/deep").c_str(), 0700), 0);
    write_text(path("lib/b.prt"), part_file("b", 2, {"point id=1 at=0,0,0"}));
    write_text(path("lib/deep/d.prt"), part_file("d", 2, {"point id=1 at=0,0,0"}));
    write_text(path("a.prt"),
               part_file("a", 3, {component(1, "b.prt", "", "B"), component(2, "d.prt", "", "D")}));
    // Neither child is beside a.prt. Without folders both are listed; with lib alone b is found
    // but d, in lib/deep, is not; with subfolders included both are found, past a folder that does
    // not exist and a trailing slash. With load_options 2 the same folders are set but not
    // searched. A child not found is named by its path beside the parent.
    struct Case {
        int load_options;
        std::vector<std::string> folders;
        std::vector<logical> below;
        std::string listing, b_part;
    } cases[] = {
        {1, {}, {}, missing("b.prt") + path("d.prt") + ":947008\n", path("b.prt")},
        {1, {path("lib")}, {0}, missing("d.prt"), path("lib/b.prt")},
        {1, {path("none"), path("lib/")}, {0, 1}, "", path("lib/b.prt")},
        {2, {path("lib")}, {1}, missing("b.prt") + path("d.prt") + ":947008\n", path("b.prt")},
    };
    for (const Case& c : cases) {
        set_options(c.load_options, 1, 1, 0);
        set_search(c.folders, c.below);
        std::string listing;
        const tag_t a = open("a.prt", &listing);
        EXPECT_EQ(listing, c.listing) << c.folders.size();
        const std::vector<tag_t> level1 = children_of(UF_ASSEM_ask_root_part_occ(a));
        ASSERT_EQ(level1.size(), 2u);
        EXPECT_EQ(component_data(level1[0]).part, c.b_part);
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

TEST_F(NxAssembliesLoad, ApplyToAllLevelsSearchesTheFoldersBelowTheFirstLevel)
{
    ASSERT_EQ(mkdir(path("lib").c_str(), 0700), 0);
    write_text(path("lib/c.prt"), part_file("c", 2, {"point id=1 at=0,0,0"}));
    write_text(path("b.prt"), part_file("b", 2, {component(1, "c.prt", "", "C")}));
    write_text(path("a.prt"), part_file("a", 2, {component(1, "b.prt", "", "B")}));
    // Only c.prt needs the folder: b.prt is beside a.prt, which puts c at the second level.
    set_search({path("lib")}, {});
    set_options(1, 1, 1, 0);
    std::string listing;
    open("a.prt", &listing);
    // The folder is set but not used below the first level, so c is looked for beside b and listed
    // as not found.
    EXPECT_EQ(listing, missing("c.prt"));
    // Closed before the option changes, so that the second open really loads the children again.
    ASSERT_EQ(UF_PART_close_all(), 0);
    set_options(1, 1, 1, 1);
    open("a.prt", &listing);
    EXPECT_EQ(listing, "");
    EXPECT_EQ(UF_PART_is_loaded(path("lib/c.prt").c_str()), NX_PART_FULLY_LOADED);
}

TEST_F(NxAssembliesLoad, TheSearchFoldersAreAskedAsSetAndAsTheLoadOptionsFileGivesThem)
{
    // Starts at -1 so that the 0 expected below must have been written by the call.
    int count = -1;
    char** folders = nullptr;
    logical* below = nullptr;
    ASSERT_EQ(UF_ASSEM_ask_search_directories(&count, &folders, &below), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(folders, nullptr);
    set_search({"/one", "/two"}, {0, 1});
    // Taken after the folders are set, so the session's own storage is not counted; freeing the
    // array and the flags must bring the count back to this.
    const size_t allocated = nx_allocated_count();
    ASSERT_EQ(UF_ASSEM_ask_search_directories(&count, &folders, &below), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(folders[0], "/one");
    EXPECT_STREQ(folders[1], "/two");
    EXPECT_EQ(below[0], 0);
    EXPECT_EQ(below[1], 1);
    UF_free_string_array(count, folders);
    UF_free(below);
    EXPECT_EQ(nx_allocated_count(), allocated);

    // The file's folders replace the session's; a damaged file changes nothing.
    write_text(path("good.def"),
               "QLOAD version=1\nload_options=1\nsearch_folder_tree=/lib\nsearch_folder=/x\n");
    // The second line is valid and the empty folder is on the third, which the message has to
    // name.
    write_text(path("bad.def"), "QLOAD version=1\nsearch_folder=/ok\nsearch_folder=\n");
    write_text(path("other.def"), "QLOAD version=1\nload_fully=0\n");
    EXPECT_EQ(UF_ASSEM_restore_load_options(path("bad.def").c_str()), NX_LOAD_OPTIONS_INVALID);
    EXPECT_NE(nx_last_load_error().find("line 3: bad folder"), std::string::npos)
        << nx_last_load_error();
    ASSERT_EQ(UF_ASSEM_restore_load_options(path("good.def").c_str()), 0);
    ASSERT_EQ(UF_ASSEM_restore_load_options(path("other.def").c_str()), 0); // keeps the folders
    ASSERT_EQ(UF_ASSEM_ask_search_directories(&count, &folders, &below), 0);
    ASSERT_EQ(count, 2);
    EXPECT_STREQ(folders[0], "/lib");
    // The flag comes from the keyword in good.def: search_folder_tree gives 1, and search_folder
    // below gives 0.
    EXPECT_EQ(below[0], 1);
    EXPECT_STREQ(folders[1], "/x");
    EXPECT_EQ(below[1], 0);
    UF_free_string_array(count, folders);
    UF_free(below);

    const char* empty[] = {""};
    EXPECT_EQ(nx_set_search_directories(1, empty, nullptr), NX_status_bad_value);
    EXPECT_EQ(nx_set_search_directories(1, nullptr, nullptr), NX_status_null_argument);
    // The count is checked before the pointer: with a null array, -1 is a bad value while 1 is a
    // null argument.
    EXPECT_EQ(nx_set_search_directories(-1, nullptr, nullptr), NX_status_bad_value);
    EXPECT_EQ(UF_ASSEM_ask_search_directories(nullptr, &folders, &below), NX_status_null_argument);
    // A count of zero with null arrays is valid and clears the folders.
    ASSERT_EQ(nx_set_search_directories(0, nullptr, nullptr), 0);
    ASSERT_EQ(UF_ASSEM_ask_search_directories(&count, &folders, &below), 0);
    EXPECT_EQ(count, 0);
}

TEST_F(NxAssembliesLoad, LoadWaveDataSaysWhetherALinksSourceIsFound)
{
    // The same block record goes into both parts, so each has a body with id 1: body=@1 is the one
    // in a.prt, while link="b:1" names the one in b.prt.
    const std::string solid = block_solid_record(path("shape.prt"));
    write_text(path("b.prt"), part_file("b", 2, {solid}));
    write_text(path("a.prt"),
               part_file("a", 4,
                         {solid, component(2, "b.prt", "", "B"),
                          "feature id=3 kind=\"LINKED_BODY\" inputs= parameters= objects= body=@1 "
                          "link=\"b:1\""}));
    // The order matters, because each round saves a.prt again: the second opens the file the first
    // one wrote, so the link must have survived that save.
    for (int wave : {1, 0}) {
        UF_ASSEM_options_s o;
        ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        o.load_wave_data = wave;
        ASSERT_EQ(UF_ASSEM_set_assem_options(&o), 0);
        std::string listing;
        const tag_t a = open("a.prt", &listing);
        EXPECT_EQ(listing, "");
        // b.prt is loaded with either setting, so its body exists both times and only the link's
        // lookup differs; at(0) throws if there is no body.
        const tag_t b_body =
            objects_of_type(UF_PART_ask_part_tag(path("b.prt").c_str()), UF_solid_type).at(0);
        const tag_t feature = objects_of_type(a, UF_feature_type).at(0);
        // Starts non-null, so the NULL_TAG expected without wave data must have been written by
        // the query.
        tag_t source = 1;
        const int status = UF_WAVE_ask_link_source(feature, 1, &source);
        if (wave == 1) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(source, b_body);
        } else {
            EXPECT_NE(status, 0);
            EXPECT_EQ(source, NULL_TAG);
        }
        // Saved again, the link keeps its source's handle either way.
        ASSERT_EQ(UF_PART_save(), 0);
        EXPECT_NE(quillon_test::read_all(path("a.prt")).find("link=\"b:1\""), std::string::npos);
        ASSERT_EQ(UF_PART_close_all(), 0);
    }
}

TEST_F(NxAssembliesLoad, AChildWhosePathIsTooLongIsListedNotRead)
{
    // A component name within 1156 characters that, beside its parent, makes a longer path.
    std::string relative, folder = dir_;
    // Each level adds 229 characters and a slash, so five give 1150 and "c.prt" makes 1155, just
    // within the limit of 1156. The test directory in front then takes the full path over it.
    for (int i = 0; i < 5; ++i) {
        const std::string level(229, static_cast<char>('a' + i));
        folder += "/" + level;
        relative += level + "/";
        // Each folder is made inside the one before it, since mkdir does not create parents.
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    relative += "c.prt";
    // These two check the arithmetic: the written name must fit and the joined path must not, or
    // the test would exercise another case.
    ASSERT_LE(relative.size(), static_cast<size_t>(MAX_FSPEC_NCHARS));
    ASSERT_GT(path(relative).size(), static_cast<size_t>(MAX_FSPEC_NCHARS));
    // The child really exists, so the listed status comes from the length of its path and not from
    // an absent file.
    write_text(path(relative), part_file("c", 2, {"point id=1 at=0,0,0"}));
    write_text(path("a.prt"), part_file("a", 2, {component(1, relative, "", "C")}));
    std::string listing;
    const tag_t a = open("a.prt", &listing);
    EXPECT_EQ(listing,
              "failed\n" + path(relative) + ":" + std::to_string(NX_status_name_too_long) + "\n");
    // Its component data gives the name as written, which fits the part name's buffer.
    const Component_Data c = component_data(children_of(UF_ASSEM_ask_root_part_occ(a)).at(0));
    EXPECT_EQ(c.status, 0);
    EXPECT_EQ(c.part, relative);
}

TEST_F(NxAssembliesLoad, AChainDeeperThanTheBoundAndAChildOfTheParentsIdentityAreListed)
{
    // p0 -> p1 -> ... -> p70: the 65th level below the opened part is not read.
    for (int i = 0; i <= 70; ++i) {
        // p70 names a p71.prt that is never written; it is not listed either, because reading
        // stops before it.
        const std::string next = "p" + std::to_string(i + 1) + ".prt";
        write_text(path("p" + std::to_string(i) + ".prt"),
                   part_file("p" + std::to_string(i), 2, {component(1, next, "", "N")}));
    }
    std::string listing;
    open("p0.prt", &listing);
    // p1 is the first level, so p64 is the 64th and still loads, while p65 is the 65th. One entry
    // is enough: nothing below p65 is looked at.
    EXPECT_EQ(listing,
              "failed\n" + path("p65.prt") + ":" + std::to_string(NX_status_bad_value) + "\n");
    EXPECT_EQ(UF_PART_is_loaded(path("p64.prt").c_str()), NX_PART_FULLY_LOADED);
    EXPECT_EQ(UF_PART_is_loaded(path("p65.prt").c_str()), NX_PART_NOT_LOADED);
    ASSERT_EQ(UF_PART_close_all(), 0);
    // A copy of the parent's file under another name is the same part: refused.
    write_text(path("a.prt"), part_file("a", 2, {component(1, "copy.prt", "", "C")}));
    // Written with the name "a" inside, like a.prt: the identity comes from the file's content, so
    // the different file name does not make it another part.
    write_text(path("copy.prt"), part_file("a", 2, {component(1, "copy.prt", "", "C")}));
    open("a.prt", &listing);
    EXPECT_EQ(listing,
              "failed\n" + path("copy.prt") + ":" + std::to_string(NX_status_part_loaded) + "\n");
    EXPECT_NE(nx_last_load_error().find("a part of the same identity is loaded"),
              std::string::npos);
}

} // namespace
