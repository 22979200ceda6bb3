// The fixed companion files of a session: each written whole, byte for byte the same on every
// run, and a failed write reported.
#include "catia4/write/driver/session_companions.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/scratch_dir.h"

namespace {

const Session_Companion all_companions[] = {Session_Companion::KWCSAD, Session_Companion::KWCOUT,
                                            Session_Companion::UPDATE, Session_Companion::SOLIDE};

class SessionCompanions : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        dir = (std::filesystem::temp_directory_path() /
               ("quillon_companions_" + std::to_string(getpid()) + "_" + name))
                  .string();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // Writes the companion into a new file of the scratch folder and gives back what it holds.
    std::string written(Session_Companion which, const std::string& file_name)
    {
        const std::string path = dir + "/" + file_name;
        FILE* f = fopen(path.c_str(), "w");
        EXPECT_NE(f, nullptr) << path;
        if (f == nullptr) return "<not opened>";
        EXPECT_EQ(write_session_companion(f, which), 0) << session_companion_name(which);
        EXPECT_EQ(fclose(f), 0);
        return quillon_test::read_all(path);
    }
};

std::string golden(Session_Companion which)
{
    return quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/catia4/write/session/" +
                                  session_companion_name(which));
}

// The lines of a text whose every line ends in a newline.
std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(SessionCompanionNames, EachFileHasItsFixedName)
{
    EXPECT_STREQ(session_companion_name(Session_Companion::KWCSAD), "KWCSAD.iuaproc");
    EXPECT_STREQ(session_companion_name(Session_Companion::KWCOUT), "KWCOUT.iuapanel");
    EXPECT_STREQ(session_companion_name(Session_Companion::UPDATE), "UPDATE.iuaproc");
    EXPECT_STREQ(session_companion_name(Session_Companion::SOLIDE), "SOLIDE.iuaproc");
    EXPECT_STREQ(session_companion_name(static_cast<Session_Companion>(99)), "");
}

TEST_F(SessionCompanions, EachFileEqualsItsGoldenCopyRunAfterRun)
{
    for (Session_Companion which : all_companions) {
        SCOPED_TRACE(session_companion_name(which));
        const std::string expected = golden(which);
        ASSERT_NE(expected, "<missing>");
        EXPECT_EQ(written(which, "first"), expected);
        EXPECT_EQ(written(which, "second"), expected);
    }
}

// Counted from the listings by hand, with the first and last lines: a dropped, merged or
// trimmed line shows here even where the golden copy went wrong with the writer.
TEST_F(SessionCompanions, LineCountsAndEndsAreTheListings)
{
    struct Case {
        Session_Companion which;
        size_t lines;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {Session_Companion::KWCSAD, 104, "* RADD MODEL TO SESSION FILE", " END"},
        {Session_Companion::KWCOUT, 16, ")ATTR", ")END"},
        {Session_Companion::UPDATE, 243, "* UPDATE SOLIDE's     ", " END"},
        {Session_Companion::SOLIDE, 222, "* CREATE SOLIDE's FROM VOLUMES", " END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(session_companion_name(c.which));
        const std::string text = written(c.which, "file");
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), '\n');
        const std::vector<std::string> lines = lines_of(text);
        ASSERT_EQ(lines.size(), c.lines);
        EXPECT_EQ(lines.front(), c.first);
        EXPECT_EQ(lines.back(), c.last);
    }
}

// The continuation and the panel's field markers stay as they are: a '%' never goes through
// a format, and blank and blanks-only lines keep their length.
TEST_F(SessionCompanions, ContinuationsFieldMarkersAndBlankLinesAreKept)
{
    const std::vector<std::string> update = lines_of(written(Session_Companion::UPDATE, "u"));
    ASSERT_EQ(update.size(), 243u);
    EXPECT_EQ(update[134], "         LET MESS(1:46) = ");
    EXPECT_EQ(update[135],
              "%" + std::string(9, ' ') + "'UPDATED SOLIDE        SUCCESSFUL        FAILED'");
    EXPECT_EQ(update[164], "  ");
    EXPECT_EQ(update[31], "");

    const std::vector<std::string> kwcsad = lines_of(written(Session_Companion::KWCSAD, "k"));
    ASSERT_EQ(kwcsad.size(), 104u);
    EXPECT_EQ(kwcsad[68], " LOAD G7MREA MNUM, METHOD, LORG, DDNAME, LOCC, SIZE, XMAT, DRAW, ");
    EXPECT_EQ(kwcsad[69], "%IMODE, IMAGE, JMDLO, LIDEN, CIDEN, IER");

    const std::vector<std::string> panel = lines_of(written(Session_Companion::KWCOUT, "p"));
    ASSERT_EQ(panel.size(), 16u);
    EXPECT_EQ(panel[2], "% TYPE(OUTPUT)");
    EXPECT_EQ(panel[11], " $ Number of solide's +               :- %");

    const std::vector<std::string> solide = lines_of(written(Session_Companion::SOLIDE, "s"));
    ASSERT_EQ(solide.size(), 222u);
    EXPECT_EQ(solide[185], std::string(12, ' '));
    EXPECT_EQ(solide[200], "          IF (KODE EQ NO) STOP  ");
}

// A full device takes the buffered lines and refuses them at the flush; a stream opened for
// reading refuses the first line; there may be no stream at all.
TEST_F(SessionCompanions, AFailedWriteGivesMinusOne)
{
    for (Session_Companion which : all_companions) {
        SCOPED_TRACE(session_companion_name(which));
        FILE* full = fopen("/dev/full", "w");
        ASSERT_NE(full, nullptr);
        EXPECT_EQ(write_session_companion(full, which), -1);
        fclose(full);

        const std::string path = dir + "/read_only";
        quillon_test::write_file(path, "");
        FILE* reading = fopen(path.c_str(), "r");
        ASSERT_NE(reading, nullptr);
        EXPECT_EQ(write_session_companion(reading, which), -1);
        fclose(reading);

        EXPECT_EQ(write_session_companion(nullptr, which), -1);
    }
}

TEST_F(SessionCompanions, AValueOutsideTheFilesWritesNothingAndFails)
{
    const std::string path = dir + "/none";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(write_session_companion(f, static_cast<Session_Companion>(99)), -1);
    fclose(f);
    EXPECT_EQ(quillon_test::read_all(path), "");
}

} // namespace
