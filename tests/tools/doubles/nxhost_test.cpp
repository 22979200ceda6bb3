// nxhost, the NX process double: the session started from its variables, the part opened and
// displayed (answering modified with --modified), the add-in loaded and its ufusr called once per
// action in that one session; a missing part, library or entry and a bad call end with their own
// codes and call nothing. The hostaddin library it loads exports ufusr alone.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using quillon_test::read_all;

class Nxhost : public doubles_test::Doubles_Test {
protected:
    void SetUp() override
    {
        Doubles_Test::SetUp();
        set_env(UFUSR_PROBE_LOG_VAR, path("probe.log"));
        set_env("QUILLON_NX_JOURNAL", path("journal.txt"));
    }
    // An empty saved part, made by a session of this process that ends before nxhost starts.
    std::string saved_part(const char* name)
    {
        Nx_Start_Options options;
        options.ignore_environment = true;
        EXPECT_EQ(nx_start(&options), 0);
        tag_t part = NULL_TAG;
        EXPECT_EQ(UF_PART_new(path(name).c_str(), UF_PART_METRIC, &part), 0);
        EXPECT_EQ(UF_PART_save(), 0);
        nx_stop();
        return path(name);
    }
    static int nxhost(const std::vector<std::string>& args)
    {
        return run(NXHOST_PROGRAM_NAME, args);
    }
};

TEST_F(Nxhost, EveryActionReachesUfusrInOneSessionWithTheDisplayedPart)
{
    const std::string part = saved_part("shown.prt");
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string seen; // part and modified answer
    };
    const Case cases[] = {
        {"saved part", {"--part", part}, "part " + part + " modified 0"},
        {"modified part", {"--modified", "--part", part}, "part " + part + " modified 1"},
        {"no part", {}, "part - modified -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::remove(path("probe.log").c_str());
        std::vector<std::string> args = c.options;
        args.insert(args.end(), {QUILLON_UFUSR_PROBE_PATH, "QUILLON_TO_CATIA4", "X"});
        EXPECT_EQ(nxhost(args), NXHOST_OK);
        // One library copy: the second call counts on from the first.
        EXPECT_EQ(read_all(path("probe.log")), "ufusr QUILLON_TO_CATIA4 17 call 1 " + c.seen +
                                                   "\nufusr X 1 call 2 " + c.seen + "\n");
    }
    // The session read its journal variable: the part's opening is journalled.
    EXPECT_TRUE(doubles_test::has(read_all(path("journal.txt")),
                                  "UF_PART_open(file_name=\"" + part + "\""));
}

TEST_F(Nxhost, AMissingPartLibraryOrEntryOrABadCallCallsNothing)
{
    const std::string part = saved_part("shown.prt");
    const std::string probe = QUILLON_UFUSR_PROBE_PATH;
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int code;
    };
    const Case cases[] = {
        {"missing part", {"--part", path("none.prt"), probe, "A"}, NXHOST_NO_PART},
        {"missing library", {"--part", part, path("none.dll"), "A"}, NXHOST_NO_LIBRARY},
        {"no ufusr", {"--part", part, QUILLON_TEST_PANEL_PATH, "A"}, NXHOST_NO_ENTRY},
        {"no action", {"--part", part, probe}, NXHOST_USAGE},
        {"nothing", {}, NXHOST_USAGE},
        {"part without file", {"--part"}, NXHOST_USAGE},
        {"unknown option", {"--shown", part, probe, "A"}, NXHOST_USAGE},
        {"empty library name", {"", "A"}, NXHOST_USAGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(nxhost(c.args), c.code);
        EXPECT_FALSE(doubles_test::exists(path("probe.log")));
    }
    // A fault list the session cannot parse: no session, nothing called.
    set_env("QUILLON_NX_FAULTS", "UF_PART_open=nonsense");
    EXPECT_EQ(nxhost({"--part", part, probe, "A"}), NXHOST_NO_SESSION);
    EXPECT_FALSE(doubles_test::exists(path("probe.log")));
}

// The dynamic symbols hostaddin.dll defines, as the loader sees them.
std::set<std::string> defined_dynamic_symbols(const std::string& library)
{
    std::set<std::string> names;
    const std::string command = "nm -D --defined-only --format=posix '" + library + "'";
    FILE* nm = popen(command.c_str(), "r");
    if (nm == nullptr) return names;
    char line[4096];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        const std::string text = line;
        names.insert(text.substr(0, text.find(' ')));
    }
    EXPECT_EQ(pclose(nm), 0);
    return names;
}

TEST(Hostaddin_Library, ItExportsUfusrAlone)
{
    EXPECT_EQ(defined_dynamic_symbols(QUILLON_HOSTADDIN_PATH), std::set<std::string>{"ufusr"});
}

} // namespace
