// The font table: its 52 built-in fonts, the font file that replaces or
// extends them, and the lookups by graphism id and by name.
#include <cstdlib>
#include <string>

#include <sys/stat.h>

#include "catia4/read/appearance/fonts.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

struct Font {
    std::string name;
    int type = 0;
    float f[3] = {0, 0, 0};
};

Font graphism(int g, int width = 8)
{
    Font font;
    char name[9];
    find_graphism_v4(g, width, name, &font.type, &font.f[0], &font.f[1], &font.f[2]);
    font.name = name;
    return font;
}

} // namespace

class Catia4FontTest : public Catia4DriverTest {
protected:
    // Set once SetUp has made the test's path (a member initialiser would run before it,
    // and every test would share one file name).
    std::string fonts;
    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        fonts = path + ".fonts";
    }
    void TearDown() override
    {
        std::remove(fonts.c_str());
        unsetenv("KW_QOV_FONTS");
        Catia4DriverTest::TearDown();
    }
    void use_file(const char* lines)
    {
        quillon_test::write_file(fonts, lines);
        catia4_driver_settings.font_file = fonts;
    }
};

TEST_F(Catia4FontTest, BuiltInFontsWithoutAFile)
{
    capture_all();
    const Font first = graphism(1);
    EXPECT_EQ(first.name, "CHR_DSUS");
    EXPECT_EQ(graphism(1, 4).name, "DSUS");
    EXPECT_FLOAT_EQ(first.f[2], 1.0f);
    EXPECT_EQ(first.type, 1);
    EXPECT_EQ(graphism(30).name, "CPL_CHR ");
    EXPECT_EQ(graphism(52, 4).name, "KANJ");
    EXPECT_EQ(graphism(99).name, "CHR_DSUS"); // unknown: the first entry
    EXPECT_EQ(take_log(), "Info: Using default font infomation\n"
                          "Info: Requested default graphism id 1 CHR_DSUS DSUS id 1\n"
                          "Info: Requested default graphism id 30 CPL_CHR  DSUS id 1\n"
                          "Info: Requested default graphism id 52 KANJI    KANJ id 1\n"
                          "Info: Requested unknown graphism id 99\n");
}

TEST_F(Catia4FontTest, FileLinesReplaceOrExtendTheTable)
{
    use_file("3 MYFONT01 MYF1 1 0.9 1.0 1.1 7\n"
             "60 EXTRA_01 EXT1 3 1.0 1.0 1.0 2\n"
             "60 EXTRA_02 EXT2 1 2.0 1.0 1.0 2\n"
             "0 ZERO_NUM ZERO 1 1.0 1.0 1.0 2\n"
             "not a font line\n"
             "61 NEVER_RD NEVR 1 1.0 1.0 1.0 2\n");
    capture_all();
    const Font replaced = graphism(3);
    EXPECT_EQ(replaced.name, "MYFONT01");
    EXPECT_FLOAT_EQ(replaced.f[0], 0.9f);
    EXPECT_FLOAT_EQ(replaced.f[2], 1.1f);
    const Font extra = graphism(60);
    EXPECT_EQ(extra.name, "EXTRA_02"); // the second line of 60 replaced the first
    EXPECT_FLOAT_EQ(extra.f[0], 2.0f);
    EXPECT_EQ(graphism(61).name, "CHR_DSUS"); // after the line that ended the file
    const std::string log = take_log();
    EXPECT_NE(log.find("Info: Using font file " + fonts + "\n"), std::string::npos);
    EXPECT_NE(
        log.find(
            "Info: font 3 id 7 MYFONT01 MYF1 0.900000 1.000000 1.100000 Replacing default font\n"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("Adding user font\n"), std::string::npos);
    EXPECT_NE(log.find("Replacing user font\n"), std::string::npos);
    EXPECT_NE(log.find("Warning: font number 0 below 1 ignored\n"), std::string::npos);
    EXPECT_NE(log.find("Info: Requested user graphism id 3 MYFONT01 MYF1 id 7\n"),
              std::string::npos);
    free_font_table();
    use_file("60 EXTRA_01 EXT1 3 1.0 1.0 1.0 2\n");
    EXPECT_EQ(graphism(60).type, 0); // a type of 3 is kept as 0
}

TEST_F(Catia4FontTest, WithoutDefaultsTheFileIsTheWholeTable)
{
    setenv("KW_QOV_FONTS", "", 1);
    apply_catia4_driver_environment();
    use_file("5 FIRST_01 FST1 1 1.0 1.0 1.0 3\n"
             "6 SECND_01 SND1 1 1.0 1.0 1.0 4\n"
             "7 CHR_DSUS DSUS 1 1.0 1.0 1.0 5\n");
    EXPECT_EQ(graphism(1).name, "FIRST_01"); // position 1 of the file's table
    EXPECT_EQ(graphism(2).name, "SECND_01");
    EXPECT_EQ(graphism(4).name, "FIRST_01"); // none: the first entry
    EXPECT_EQ(font_number_by_name("SECND_01"), 6);
    // Every line is taken as it stands: CHR_DSUS keeps its own number.
    EXPECT_EQ(font_number_by_name("CHR_DSUS"), 7);
    EXPECT_EQ(font_number_by_name("NO_SUCH"), 1); // unknown: 1
}

TEST_F(Catia4FontTest, MissingFileWarnsAndKeepsTheDefaults)
{
    catia4_driver_settings.font_file = fonts + ".missing";
    capture_all();
    EXPECT_EQ(graphism(2).name, "CHR_DSDT");
    EXPECT_NE(take_log().find("Warning: font file " + fonts + ".missing doesn't exist\n"),
              std::string::npos);
}

TEST_F(Catia4FontTest, APipeNamedAsTheFontFileIsNotOpenedAndTheDefaultsStay)
{
    // Opening a pipe for reading would wait for a writer that never comes.
    ASSERT_EQ(mkfifo(fonts.c_str(), 0600), 0);
    catia4_driver_settings.font_file = fonts;
    capture_all();
    EXPECT_EQ(graphism(2).name, "CHR_DSDT");
    EXPECT_NE(take_log().find("Warning: can't open font file " + fonts + "\n"), std::string::npos);
}

TEST_F(Catia4FontTest, UsedFontsAreNotedOnceAndOutliveTheTable)
{
    use_file("61 CHR_DSUS USR1 1 1.5 1.0 1.0 9\n");
    int type = 0;
    float f1 = 0, f2 = 0, f3 = 0;
    // The name matches the built-in font 1 and the user font; the id 9 picks the latter.
    EXPECT_EQ(note_used_font("CHR_DSUS", 9, &type, &f1, &f2, &f3), 49);
    EXPECT_FLOAT_EQ(f1, 1.5f);
    EXPECT_EQ(note_used_font("CHR_DSUS", 1, &type, &f1, &f2, &f3), 1);
    EXPECT_EQ(note_used_font("NO_SUCH", 5, &type, &f1, &f2, &f3), 1);
    EXPECT_FLOAT_EQ(f1, 1.0f);
    EXPECT_EQ(note_used_font("CHR_DSUS", 9, &type, &f1, &f2, &f3), 49);
    free_font_table();
    int count = 0;
    const int* ids = used_font_ids(&count);
    ASSERT_EQ(count, 3);
    EXPECT_EQ(ids[0], 9);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 5);
}
