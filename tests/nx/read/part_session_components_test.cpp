// Opening parts with components: the lookup of a named component in the search folders (by its
// own name or the input part's name joined to it), in internal mode among the loaded parts;
// components made from JT files opened from the JT files, and the parts that did not load named.
#include <gtest/gtest.h>

#include "nx/read/driver/part_session.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using namespace reader_base_test;
using nx_test::component;
using nx_test::part_file;

// The tests write small part files into a scratch folder and check two things: how a component
// name is turned into a part path, and how opening an assembly copes with children that do not
// load. The lookup tests set search folders or load options and then read the resolved path. The
// assembly tests start a read session first, open the assembly through RD_opn_UG, and compare
// three captures: the NX call journal, the screen output and the log messages. Load options,
// add-in options and the read status are shared state, so each test sets what it needs before the
// call it checks.
class NxPartComponents : public Reader_Base_Test {
protected:
    // An empty part file of its own identity.
    void empty_part(const std::string& name) { write_file(name, part_file(name, 1, {})); }

    // A part with one component of each file given.
    void assembly(const std::string& name, const std::vector<std::string>& children)
    {
        // Component ids run from 1, and part_file gets the next free id. Two children give
        // components 1 and 2, with instance names I1 and I2, and part_file gets 3; with no
        // components, empty_part passes 1.
        std::vector<std::string> records;
        int id = 1;
        for (const std::string& c : children) {
            records.push_back(component(id, c, "MODEL", "I" + std::to_string(id)));
            ++id;
        }
        write_file(name, part_file(name, id, records));
    }

    void search_in(const std::vector<std::string>& folders)
    {
        // The pointers refer to the strings in folders, so they are good only while the caller's
        // vector lives. An empty list passes a count of 0, which one test uses to clear the
        // folders.
        std::vector<const char*> names;
        std::vector<logical> subs(folders.size(), 0);
        for (const std::string& f : folders) names.push_back(f.c_str());
        ASSERT_EQ(
            nx_set_search_directories(static_cast<int>(folders.size()), names.data(), subs.data()),
            0);
    }

    UF_ASSEM_options_t options()
    {
        // This is a copy: a changed field takes effect only once it is handed to
        // UF_ASSEM_set_assem_options. EXPECT is used because ASSERT cannot return from a function
        // with a result.
        UF_ASSEM_options_t o;
        EXPECT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        return o;
    }
};

TEST_F(NxPartComponents, AComponentIsFoundInTheSearchFoldersByItsOwnName)
{
    ASSERT_EQ(options().load_options, NX_LOAD_FROM_SEARCH_FOLDERS);
    const std::string other = path("other");
    ASSERT_EQ(mkdir(other.c_str(), 0700), 0);
    empty_part("other/bolt.prt");
    // The first folder does not exist, so the lookup has to carry on to the second.
    search_in({dir_ + "/nothing", other});
    std::string resolved;
    EXPECT_EQ(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0);
    EXPECT_EQ(resolved, other + "/bolt"); // no ".prt" added
    // Given with its extension, it is kept.
    EXPECT_EQ(open_component_part_ug("bolt.prt", path("asm.prt").c_str(), &resolved), 0);
    EXPECT_EQ(resolved, other + "/bolt.prt");
    // Every part is closed again: the driver opens the one found.
    EXPECT_EQ(UF_PART_ask_part_tag((other + "/bolt.prt").c_str()), NULL_TAG);
}

TEST_F(NxPartComponents, TheInputPartsNameJoinedToTheComponentsIsTheSecondCandidate)
{
    // There is no nut.prt, so the component's own name fails first. Input part "asm" and component
    // "nut" then join with an underscore to "asm_nut".
    empty_part("asm_nut.prt");
    // This folder ends in a slash, and the resolved path must still match the plain one.
    search_in({dir_ + "/"});
    std::string resolved;
    EXPECT_EQ(open_component_part_ug("nut", path("asm").c_str(), &resolved), 0);
    EXPECT_EQ(resolved, path("asm_nut"));
}

TEST_F(NxPartComponents, NoFolderYieldingThePartIsAFailure)
{
    // The marker text shows that a failed lookup leaves the caller's string alone.
    std::string resolved = "kept";
    // No search folders at all.
    search_in({});
    EXPECT_NE(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0);
    EXPECT_EQ(resolved, "kept");
    search_in({dir_});
    EXPECT_NE(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0);
    EXPECT_NE(open_component_part_ug(nullptr, path("asm.prt").c_str(), &resolved), 0);
    // A failed listing of the folders is reported.
    ASSERT_EQ(nx_inject_faults("UF_ASSEM_ask_search_directories=ifail:947004@1"), 0);
    const std::string text = messages(
        [&] { EXPECT_NE(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0); });
    EXPECT_TRUE(has(text, "Error 947004 asking search directories - ")) << text;
}

TEST_F(NxPartComponents, LoadingAsNxFindsThemLooksAtTheNameAlone)
{
    empty_part("bolt.prt");
    UF_ASSEM_options_t o = options();
    // Any value other than the search folder one would do here; one more is simply different.
    o.load_options = NX_LOAD_FROM_SEARCH_FOLDERS + 1;
    ASSERT_EQ(UF_ASSEM_set_assem_options(&o), 0);
    // The part is not in this folder, so a success cannot come from the search list.
    search_in({path("elsewhere")});
    std::string resolved;
    {
        // The bare name is resolved against the current folder, so the lookup must run while the
        // folder is switched.
        Scoped_Current_Folder here(dir_);
        ASSERT_TRUE(here.entered());
        EXPECT_EQ(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0);
    }
    EXPECT_EQ(resolved, "bolt"); // no folder put before it
}

TEST_F(NxPartComponents, InternalModeTakesAFullyLoadedPartAndOpensNothing)
{
    addin_options.run.internal_mode = 1;
    const tag_t bolt = saved_part("bolt.prt");
    ASSERT_NE(bolt, NULL_TAG);
    search_in({dir_});
    std::string resolved;
    // Only the lookup is journalled, so calls made by saved_part cannot upset the checks below.
    const std::string journal = journal_of(
        [&] { EXPECT_EQ(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0); });
    EXPECT_EQ(resolved, dir_ + "/bolt");
    EXPECT_FALSE(has(journal, "UF_PART_open")) << journal;
    EXPECT_FALSE(has(journal, "UF_PART_close_all")) << journal;
    // The part must still be loaded afterwards, unlike in the search test above, where the part
    // found is closed again.
    EXPECT_NE(UF_PART_ask_part_tag(path("bolt.prt").c_str()), NULL_TAG);
}

TEST_F(NxPartComponents, KwlDebugLogsEachCandidatesOpen)
{
    empty_part("bolt.prt");
    search_in({dir_});
    nx_reader_environment.debug = true;
    progress_log.debug_on = 1;
    std::string resolved;
    const std::string text = messages(
        [&] { EXPECT_EQ(open_component_part_ug("bolt", path("asm.prt").c_str(), &resolved), 0); });
    EXPECT_TRUE(
        has(text, "retcode from UF_PART_open_quiet = 0 on part '" + path("bolt.prt") + "'\n"))
        << text;
    EXPECT_TRUE(has(text, "load status of '" + path("bolt.prt") + "' = 1\n")) << text;
}

TEST_F(NxPartComponents, AFailedChildMadeFromAJtFileIsOpenedFromTheJtFile)
{
    // The assembly names a_jt.prt, which is missing; a.jt beside it holds the geometry.
    assembly("asm.prt", {"a_jt.prt"});
    // The JT name comes from the child's: "a_jt.prt" loses its "_jt.prt" ending and gains ".jt",
    // giving "a.jt".
    write_file("a.jt", part_file("a.jt", 1, {}));
    ASSERT_EQ(start_nx_read_session(), 0);
    progress_log.debug_on = 1;
    std::string text;
    const std::string journal = journal_of([&] {
        // The captures are nested because one read feeds all of them: the journal outside, then
        // the screen, then the messages.
        screen([&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(path("asm.prt").c_str()), 0); }); });
    });
    const std::string jt = path("a.jt");
    EXPECT_TRUE(has(journal, "\"" + jt + "\"")) << journal;
    EXPECT_TRUE(has(text, "INFO : Opening JT files referenced by assembly\n")) << text;
    EXPECT_TRUE(has(text, "INFO : Opening JT file '" + jt + "'\n")) << text;
    EXPECT_TRUE(has(text, "Adjusted load options\n")) << text;
    // Opened first, then the JT file, then the assembly again.
    EXPECT_EQ(occurrences(journal, "\"" + path("asm.prt") + "\""), 2) << journal;
    // Compares the first mention of the JT file with the last of the assembly, since the
    // assembly's first opening comes before both.
    EXPECT_LT(journal.find("\"" + jt + "\""), journal.rfind("\"" + path("asm.prt") + "\""));
    // The adjusted load options are still in force after the read returns.
    const UF_ASSEM_options_t o = options();
    EXPECT_EQ(o.load_fully, 0);
    EXPECT_EQ(o.apply_to_all_levels, 1);
    EXPECT_EQ(o.load_wave_data, 0);
    EXPECT_NE(UF_PART_ask_part_tag(path("asm.prt").c_str()), NULL_TAG);
}

TEST_F(NxPartComponents, AnAssemblyNamedWithoutAFolderLooksForItsJtFilesBesideIt)
{
    assembly("asm.prt", {"a_jt.prt"});
    write_file("a.jt", part_file("a.jt", 1, {}));
    ASSERT_EQ(start_nx_read_session(), 0);
    Scoped_Current_Folder here(dir_);
    ASSERT_TRUE(here.entered());
    const std::string journal =
        journal_of([&] { screen([&] { messages([&] { EXPECT_EQ(RD_opn_UG("asm.prt"), 0); }); }); });
    // The JT file's name is the listed child's, not put after the assembly's own name.
    EXPECT_TRUE(has(journal, "\"a.jt\"")) << journal;
    // Without a slash in the assembly's name the folder part must be empty; taking the whole name
    // as the folder would give "asm.prta.jt".
    EXPECT_FALSE(has(journal, "asm.prta.jt")) << journal;
    EXPECT_NE(UF_PART_ask_part_tag("a.jt"), NULL_TAG);
}

TEST_F(NxPartComponents, AJtFileThatDoesNotOpenIsReportedAndTheAssemblyStillOpens)
{
    assembly("asm.prt", {"a_jt.prt"});
    // No a.jt is written, so opening it fails with the file missing status, yet RD_opn_UG still
    // returns 0.
    ASSERT_EQ(start_nx_read_session(), 0);
    std::string text, out;
    out =
        screen([&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(path("asm.prt").c_str()), 0); }); });
    const std::string code = std::to_string(NX_status_file_missing);
    EXPECT_TRUE(has(out, "  Error [" + code + "] in opening NX part\n")) << out;
    EXPECT_TRUE(has(text, "Error [" + code + "] in opening NX part\n")) << text;
    EXPECT_NE(UF_PART_ask_part_tag(path("asm.prt").c_str()), NULL_TAG);
}

TEST_F(NxPartComponents, WithoutJtPartsAFailedChildIsNamedAndTheReadStatusSet)
{
    assembly("asm.prt", {"a_jt.prt", "b.prt"});
    empty_part("b.prt");
    ASSERT_EQ(start_nx_read_session(), 0);
    // Set after the session starts and before the assembly is opened, so it governs this read.
    addin_options.assembly.read_jt_parts = 0;
    std::string text, out;
    const std::string journal = journal_of([&] {
        out = screen(
            [&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(path("asm.prt").c_str()), 0); }); });
    });
    // The child's own name "a_jt.prt" does not contain "a.jt", so this matches only an attempt on
    // the JT file.
    EXPECT_FALSE(has(journal, "a.jt")) << journal;
    const std::string code = std::to_string(NX_status_file_missing);
    EXPECT_TRUE(has(text, "Error " + code + " loading part " + path("a_jt.prt") + "\n")) << text;
    EXPECT_TRUE(has(out, "  Error " + code + " loading part " + path("a_jt.prt") + "\n")) << out;
    EXPECT_TRUE(has(text, "  reason ")) << text;
    EXPECT_FALSE(has(text, "loading part " + path("b.prt"))) << text;
    // The return value stays 0 although a child is missing; the read status is what carries the
    // loss.
    EXPECT_EQ(run_status.read_status, 1);
}

TEST_F(NxPartComponents, WithJtPartsAFailedChildThatIsNoJtPartIsStillNamed)
{
    // b.prt is never written, and its name lacks the "_jt" ending, so there is no JT file to try.
    assembly("asm.prt", {"b.prt"});
    ASSERT_EQ(start_nx_read_session(), 0);
    std::string text;
    const std::string journal = journal_of([&] {
        screen([&] { text = messages([&] { EXPECT_EQ(RD_opn_UG(path("asm.prt").c_str()), 0); }); });
    });
    // The assembly opened, so it is not opened again.
    EXPECT_EQ(occurrences(journal, "\"" + path("asm.prt") + "\""), 1) << journal;
    EXPECT_TRUE(has(text, "loading part " + path("b.prt") + "\n")) << text;
    EXPECT_EQ(run_status.read_status, 1);
}

} // namespace
