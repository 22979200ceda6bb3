// The output folder a dialog proposes: from the cache on a session's first call, from KW_OUT_DIR,
// from the part's folder, else the temporary folder; and the part's base name.
#include "hostaddin/host/output_dir.h"

#include <gtest/gtest.h>

#include "tests/hostaddin/host/export_fixture.h"

namespace {

namespace fs = std::filesystem;
using export_test::Export_Fixture;
using export_test::messages_of;
using quillon_test::read_all;

// Runs get_output_dir_spec against part names, environment variables and a cache file prepared by
// each test, then checks the folder, the base name, the logged messages and the return value. Each
// test goes through spec(), which gathers the outcome of one call. A call has lasting effects: it
// leaves the chosen folder in KW_OUT_DIR and, where there is a cache folder, in the cache file. So
// a second call in the same test sees what the first one left, and the tests either clear that or
// build on it.
class OutputDirSpec : public Export_Fixture {
protected:
    struct Spec {
        int result = 0;
        std::string folder, base_name, messages;
    };
    // Both strings start empty and are passed by address, so a folder or base name seen in a test
    // was written by this very call and not by an earlier one.
    Spec spec(const char* part_name)
    {
        Spec s;
        s.messages = messages_of(root + "/messages.log", [&] {
            s.result = get_output_dir_spec(part_name, &s.folder, &s.base_name);
        });
        return s;
    }
    std::string cache() const { return appdata + "/quillon/nx_outDir.txt"; }
    // An unset variable becomes "<unset>" because a std::string may not be built from a null
    // pointer; no expected folder has that text, so the comparison fails legibly.
    static std::string out_dir()
    {
        return std::getenv("KW_OUT_DIR") ? std::getenv("KW_OUT_DIR") : "<unset>";
    }
};

TEST_F(OutputDirSpec, FolderAndBaseNameFromThePartName)
{
    // The base name ends at the first dot that is not its first character: "a.b.prt" gives "a",
    // while ".hidden.prt" keeps its leading dot and gives ".hidden". Names starting with "@DB" or
    // "%DB" have no folder, and their second element is the base name, cut at its dot as well:
    // "@DB/789.x/A" gives "789".
    const struct {
        const char* part;
        const char* folder; // "" for the temporary folder
        const char* base;
    } cases[] = {
        {"/parts/a.b.prt", "/parts/", "a"},
        {"/parts/sub/.hidden.prt", "/parts/sub/", ".hidden"},
        {"C:\\parts\\x.prt", "C:\\parts\\", "x"},
        {"plain.prt", "", "plain"},
        {"/parts/noext", "/parts/", "noext"},
        {"@DB/123/A", "", "123"},
        {"%DB\\456\\B", "", "456"},
        {"@DB/789.x/A", "", "789"},
        {"", "", ""},
        // Longer than the 512 characters a folder once had.
        {"/p/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/"
         "part.name.prt",
         "/p/xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx/",
         "part"}};
    for (const auto& c : cases) {
        Spec s = spec(c.part);
        const std::string folder = *c.folder != '\0' ? c.folder : temp;
        EXPECT_EQ(s.folder, folder) << c.part;
        EXPECT_EQ(s.base_name, c.base) << c.part;
        EXPECT_EQ(out_dir(), folder) << c.part;
        // The call has just set the variable, and a usable value beats the part's folder. Left in
        // place after "plain.prt", it would name the existing temporary folder, and "/parts/noext"
        // would get that instead of "/parts/".
        unsetenv("KW_OUT_DIR");
    }
}

TEST_F(OutputDirSpec, UsableOutDirWinsWithOneSeparatorAtItsEnd)
{
    const std::string chosen = root + "/chosen";
    fs::create_directories(chosen);
    // The same folder without and with its separator: the first must gain one, the second must not
    // end in two.
    for (const std::string& value : {chosen, chosen + "/"}) {
        setenv("KW_OUT_DIR", value.c_str(), 1);
        Spec s = spec("/parts/a.prt");
        EXPECT_EQ(s.folder, chosen + "/");
        EXPECT_EQ(s.base_name, "a");
        EXPECT_EQ(out_dir(), chosen + "/");
        // The message quotes the folder without the separator, even when the variable had one.
        EXPECT_NE(s.messages.find("INFO : Output directory '" + chosen +
                                  "' specified (with env KW_OUT_DIR)\n"),
                  std::string::npos)
            << s.messages;
    }
}

TEST_F(OutputDirSpec, MissingOutDirIsSaidAndNotUsed)
{
    const std::string missing = root + "/missing";
    setenv("KW_OUT_DIR", missing.c_str(), 1);
    testing::internal::CaptureStdout();
    Spec s = spec("/parts/a.prt");
    // The capture ends before the checks so that the same two lines can be looked for in both the
    // log and the standard output.
    std::string screen = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.folder, "/parts/");
    const std::string said = "INFO : Output directory '" + missing +
                             "' specified (with env KW_OUT_DIR) does not exist\n";
    for (const std::string& text : {s.messages, screen}) {
        EXPECT_NE(text.find(said), std::string::npos) << text;
        EXPECT_NE(text.find("INFO : Please create and re-try\n"), std::string::npos) << text;
    }
    // The missing name does not stay in the variable; the part's folder, chosen in its place, is
    // written over it.
    EXPECT_EQ(out_dir(), "/parts/");
}

TEST_F(OutputDirSpec, PipelineProposesNoPartFolderAndReadsNoCache)
{
    const std::string cached = root + "/cached";
    fs::create_directories(cached);
    fs::create_directories(appdata + "/quillon");
    // The cached folder exists, so it would be a usable proposal if pipeline mode read the cache.
    quillon_test::write_file(cache(), cached.c_str());
    addin_options.run.pipeline_mode = PIPELINE_SAVED_PART;
    Spec s = spec("/parts/a.prt");
    EXPECT_EQ(s.folder, temp);
    EXPECT_EQ(s.base_name, "a");
    EXPECT_FALSE(addin_session.output_dir_cache_read);
}

TEST_F(OutputDirSpec, CachedFolderBeatsOutDirOnTheFirstCallOnly)
{
    const std::string cached = root + "/cached";
    const std::string before = root + "/before";
    fs::create_directories(cached);
    fs::create_directories(before);
    fs::create_directories(appdata + "/quillon");
    quillon_test::write_file(cache(), (cached + "/").c_str());
    // Both folders exist, so precedence alone decides between them.
    setenv("KW_OUT_DIR", before.c_str(), 1);
    Spec first = spec("/parts/a.prt");
    EXPECT_EQ(first.folder, cached + "/");
    EXPECT_EQ(read_all(cache()), cached + "/");

    // Later calls follow KW_OUT_DIR, which the dialog may have changed.
    quillon_test::write_file(cache(), (before + "/").c_str());
    setenv("KW_OUT_DIR", (root + "/temp").c_str(), 1);
    // The cache file now names the existing folder "before". Reading it again would return that
    // folder, so getting the temporary folder shows that the cache was passed over and then
    // rewritten.
    Spec second = spec("/parts/a.prt");
    EXPECT_EQ(second.folder, temp);
    EXPECT_EQ(read_all(cache()), temp);
    EXPECT_EQ(second.result, 0);
}

TEST_F(OutputDirSpec, ResultIsThatOfTheCacheWriteAndVerboseTracesIt)
{
    addin_session.verbose = true;
    Spec s = spec("/parts/a.prt");
    EXPECT_EQ(s.result, 0);
    EXPECT_NE(s.messages.find("DEBG : Begin get_output_dir_spec\n"), std::string::npos);
    EXPECT_NE(s.messages.find("DEBG : End get_output_dir_spec [0]\n"), std::string::npos);

    unsetenv("APPDATA"); // no cache folder: nothing remembered
    // The first call left its folder in this variable; clearing it makes the folder come from the
    // part name again.
    unsetenv("KW_OUT_DIR");
    reset_cache_dir();
    s = spec("/parts/a.prt");
    // A cache that can't be written turns the result into -1, yet the folder is still filled in. A
    // caller can't take -1 to mean that there is no proposal.
    EXPECT_EQ(s.result, -1);
    EXPECT_EQ(s.folder, "/parts/");
    EXPECT_NE(s.messages.find("DEBG : End get_output_dir_spec [-1]\n"), std::string::npos);
}

} // namespace
