/*
 * Builds points and a face carrying RGB, CATIA or NX colours, runs set_colour_palette_ug over the
 * block, then reads back both the palette entries and the colour attributes. The fixture supplies
 * a palette in which the nearest entry can be worked out by hand, helpers that attach and read
 * colours, and a query for an entry's name and components. The tests cover how colours sharing a
 * nearest entry are spread over free ones, what happens when those run out, which entities are
 * left as they were, how names are cut, and which failures are reported.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "gco/attributes/colour_attributes.h"
#include "nx/write/palette/colour_palette.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::Writer_Test;

namespace {

int packed(int r, int g, int b)
{
    // Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: packed(20, 0, 1) is 20 * 65536
    // + 1 = 1310721. Components must stay within 0 to 255, as a larger one would spill into its
    // neighbour.
    return (r << 16) | (g << 8) | b;
}

class Colour_Palette_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        // Unset before the environment is read again, so a value inherited from the shell or an
        // earlier test does not decide what is printed.
        unsetenv("KWL_PRINT_COLOURS");
        read_nx_write_environment();
    }
    void TearDown() override
    {
        unsetenv("KWL_PRINT_COLOURS");
        // Faults go before the base class tears down, so that none is left for its calls or for
        // the next test.
        nx_clear_faults();
        Writer_Test::TearDown();
    }

    // Entry j of the palette made (j, 0, 0) / 255 and named "Cj", so that nearness is plain.
    static void plain_palette()
    {
        // With this palette packed(j, 0, 0) matches entry j exactly, and a small blue or green
        // part leaves j the nearest.
        for (int j = NX_COLOR_MIN; j <= NX_COLOR_MAX; ++j) {
            const double rgb[3] = {j / 255.0, 0, 0};
            ASSERT_EQ(
                UF_DISP_set_color(j, NX_COLOR_MODEL_RGB, ("C" + std::to_string(j)).c_str(), rgb),
                0);
        }
    }

    int point_with_colour(int kind, int value, int type = GCO_POINT)
    {
        // Types other than GCO_POINT get no geometry; only their type and colour matter here.
        const int id =
            add(type, type == GCO_POINT ? create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0) : nullptr);
        EXPECT_EQ(add_colour_attribute(slots(), id, kind, value), 0);
        return id;
    }

    std::pair<int, int> colour_of(int id)
    {
        int kind = 0, value = 0;
        EXPECT_EQ(get_colour_attribute(slots(), id, &kind, &value), 0);
        return {kind, value};
    }

    static std::string name_of(int entry, double rgb[3])
    {
        // The name is copied into a string and the NX one freed here. Each call overwrites rgb, so
        // its components must be checked before the next name_of.
        char* name = nullptr;
        EXPECT_EQ(UF_DISP_ask_color(entry, NX_COLOR_MODEL_RGB, &name, rgb), 0);
        std::string n = name != nullptr ? name : "";
        UF_free(name);
        return n;
    }
};

TEST_F(Colour_Palette_Test, TheMoreUsedRedefinesTheEntryTheOtherTakesTheLowestFreeOne)
{
    plain_palette();
    // Both nearest entry 20 (20, 0, 0); the first used twice.
    const int more = packed(20, 0, 1), less = packed(20, 1, 0);
    // The less used colour is added first, so the order of creation cannot be what gives the other
    // one entry 20.
    const int a = point_with_colour(NX_COLOUR_KIND_RGB, less);
    const int b = point_with_colour(NX_COLOUR_KIND_RGB, more);
    const int c = point_with_colour(NX_COLOUR_KIND_RGB, more);
    // Entry 1 is in use by a true colour of its own, so the lowest free entry is 2.
    const int d = point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 0));
    EXPECT_EQ(set_colour_palette_ug(slots(), block_.num_ents), 0);
    double rgb[3];
    EXPECT_EQ(name_of(20, rgb), "C20#");
    EXPECT_DOUBLE_EQ(rgb[2], 1 / 255.0);
    EXPECT_EQ(name_of(2, rgb), "C20#1");
    EXPECT_DOUBLE_EQ(rgb[1], 1 / 255.0);
    // Entry 2 was (2, 0, 0) and now holds the whole of the less used colour, (20, 1, 0).
    EXPECT_DOUBLE_EQ(rgb[0], 20 / 255.0);
    EXPECT_EQ(colour_of(a), std::make_pair(int(NX_COLOUR_KIND_NX), 2));
    EXPECT_EQ(colour_of(b), std::make_pair(int(NX_COLOUR_KIND_NX), 20));
    EXPECT_EQ(colour_of(c), std::make_pair(int(NX_COLOUR_KIND_NX), 20));
    EXPECT_EQ(colour_of(d), std::make_pair(int(NX_COLOUR_KIND_NX), 1));

    // Another process reopening the part sees the same palette.
    ASSERT_EQ(UF_PART_save(), 0);
    // Closing everything makes the open below read the saved file instead of the part in memory.
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("part.prt").c_str(), &reopened, &status), 0);
    UF_PART_free_load_status(&status);
    EXPECT_EQ(name_of(2, rgb), "C20#1");
    EXPECT_DOUBLE_EQ(rgb[1], 1 / 255.0);
    EXPECT_EQ(name_of(20, rgb), "C20#");
}

TEST_F(Colour_Palette_Test, MoreSharersThanFreeEntriesStopTheReassignment)
{
    plain_palette();
    // Entries 1 to 214 taken by their own colours (used twice, so they sort first): two free.
    for (int j = 1; j <= 214; ++j) {
        point_with_colour(NX_COLOUR_KIND_RGB, packed(j, 0, 0));
        point_with_colour(NX_COLOUR_KIND_RGB, packed(j, 0, 0));
    }
    // Three more nearest entry 1.
    point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 1));
    // Still nearest entry 1: the distance is 2 to (1, 0, 0) but the square root of 5, about 2.24,
    // to (2, 0, 0).
    point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 2));
    point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 3));
    set_env("KWL_PRINT_COLOURS", "1");
    const std::string out = messages([&] { set_colour_palette_ug(slots(), block_.num_ents); });
    double rgb[3];
    EXPECT_EQ(name_of(215, rgb), "C1#1");
    EXPECT_DOUBLE_EQ(rgb[2], 1 / 255.0);
    EXPECT_EQ(name_of(216, rgb), "C1#2");
    EXPECT_DOUBLE_EQ(rgb[2], 2 / 255.0);
    EXPECT_FALSE(has(out, "C1#3")) << "the third sharer keeps entry 1";
    EXPECT_EQ(name_of(1, rgb), "C1#");
    EXPECT_DOUBLE_EQ(rgb[2], 0.0) << "the most used colour decides the shared entry";
    // 214 exact colours and three sharers make 217 distinct colours, though 431 points carry them.
    EXPECT_TRUE(has(out, "No. of Colour Codes Present in ZID = 217\n")) << out;
    EXPECT_TRUE(has(out, "Max No of UG colours = 216\n\n")) << out;
    // 65536 is packed(1, 0, 0): used twice, split into 1 0 0, nearest entry 1, whose red is 1 /
    // 255 = 0.003922.
    EXPECT_TRUE(has(out, "      65536            2     1      0     0          1  C1 RGB 0.003922 "
                         "0.000000 0.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "      215    0.00392    0.00000    0.00392 C1#1\n")) << out;
}

TEST_F(Colour_Palette_Test, EveryCountedColourBecomesAnNxNumberButFacesKeepTheirs)
{
    const int catia = point_with_colour(NX_COLOUR_KIND_CATIA, 3);
    const int nx = point_with_colour(NX_COLOUR_KIND_NX, 42);
    const int face = point_with_colour(NX_COLOUR_KIND_CATIA, 3, GCO_FACE);
    const int gone = point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 2, 3));
    // The slot is marked after its colour is attached, so the attribute can still be read back
    // below and must be unchanged.
    slot(gone).he_id = -1;
    int expected = 0;
    map_catia_colour(NX_COLOUR_KIND_CATIA, 3, &expected);
    char* before = nullptr;
    // Taken before the run, since this test keeps the palette it starts with; only the name is
    // wanted, hence no rgb.
    ASSERT_EQ(UF_DISP_ask_color(1, NX_COLOR_MODEL_RGB, &before, nullptr), 0);
    EXPECT_EQ(set_colour_palette_ug(slots(), block_.num_ents), 0);
    EXPECT_EQ(colour_of(catia), std::make_pair(int(NX_COLOUR_KIND_NX), expected));
    EXPECT_EQ(colour_of(nx), std::make_pair(int(NX_COLOUR_KIND_NX), 42));
    EXPECT_EQ(colour_of(face), std::make_pair(int(NX_COLOUR_KIND_CATIA), 3));
    EXPECT_EQ(colour_of(gone), std::make_pair(int(NX_COLOUR_KIND_RGB), packed(1, 2, 3)));
    double rgb[3];
    EXPECT_EQ(name_of(1, rgb), before) << "no true colour: no entry changed";
    UF_free(before);
}

TEST_F(Colour_Palette_Test, LongNamesAreCutToTheEntryAndNxFailuresAreReportedPerColour)
{
    const std::string long_name(30, 'N');
    for (int j = NX_COLOR_MIN; j <= NX_COLOR_MAX; ++j) {
        const double rgb[3] = {j / 255.0, 0, 0};
        ASSERT_EQ(UF_DISP_set_color(j, NX_COLOR_MODEL_RGB, j == 1 ? long_name.c_str() : "C", rgb),
                  0);
    }
    // Twelve sharers of entry 1: "N...N#12" would be 33 characters.
    for (int k = 0; k < 13; ++k) point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, k));
    set_env("KWL_PRINT_COLOURS", "1");
    const std::string out = messages([&] { set_colour_palette_ug(slots(), block_.num_ents); });
    EXPECT_TRUE(has(out, " " + long_name + "#\n")) << out;
    // 30 letters plus "#9" are exactly 32 characters, the longest name that stays whole; "#10" to
    // "#12" lose their last digit.
    EXPECT_TRUE(has(out, " " + long_name + "#9\n")) << out;
    EXPECT_FALSE(has(out, long_name + "#12")) << "cut to 32 characters: " << out;
    EXPECT_TRUE(has(out, "Error 947004 Setting Colour 1 - ")) << "the stand-in holds 30: " << out;

    // The first run turned every colour into an NX number: two true colours again.
    point_with_colour(NX_COLOUR_KIND_RGB, packed(9, 9, 9));
    point_with_colour(NX_COLOUR_KIND_RGB, packed(8, 8, 8));
    ASSERT_EQ(nx_inject_faults(
                  "UF_DISP_ask_closest_color=ifail:947004@1;UF_DISP_ask_color=ifail:947004@1"),
              0);
    const std::string failed = messages([&] { set_colour_palette_ug(slots(), block_.num_ents); });
    // One fault per function, yet two colours are reported: the first stops at the closest-entry
    // lookup, so the second is the one that meets the fault in the colour query. A failure on one
    // colour does not end the run.
    EXPECT_TRUE(has(failed, "Error 947004 Asking Closest Colour 1 - ")) << failed;
    EXPECT_TRUE(has(failed, "Error 947004 Asking Colour 2 - ")) << failed;
}

} // namespace

namespace {

// Free entries counted once: a later entry's sharer finds none left and keeps its entry.
TEST_F(Colour_Palette_Test, ASharerWithNoEntryLeftKeepsItsOwn)
{
    plain_palette();
    // Three uses each put these ahead of the sharer used twice, which in turn comes before the two
    // used once.
    for (int j = 1; j <= 214; ++j)
        for (int k = 0; k < 3; ++k) point_with_colour(NX_COLOUR_KIND_RGB, packed(j, 0, 0));
    // Entry 1: one sharer (used twice); entry 2: two sharers. Two free entries in all.
    point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 1));
    point_with_colour(NX_COLOUR_KIND_RGB, packed(1, 0, 1));
    point_with_colour(NX_COLOUR_KIND_RGB, packed(2, 0, 1));
    point_with_colour(NX_COLOUR_KIND_RGB, packed(2, 0, 2));
    set_colour_palette_ug(slots(), block_.num_ents);
    double rgb[3];
    EXPECT_EQ(name_of(215, rgb), "C1#1");
    EXPECT_EQ(name_of(216, rgb), "C2#1");
    // Blue 1 shows that packed(2, 0, 1) got the last free entry; packed(2, 0, 2) is the one left
    // on entry 2.
    EXPECT_DOUBLE_EQ(rgb[2], 1 / 255.0);
}

} // namespace
