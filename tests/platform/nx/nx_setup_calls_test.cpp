// The session calls the NX writer sets a part up with: the palette, drafting preferences and
// the text block, part attributes, drawings and the display state, kernel partitions, the
// assembly options and our load options file, and the system log.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Exercises the set-up calls in a common pattern: ask for the default, set a value and ask again,
// then make refused calls and confirm the earlier value still stands. The palette, drafting
// preferences, attributes and kernel partitions belong to a part, so those tests make or load one
// first; the assembly load options belong to the session and need no part. Outputs are often
// seeded with a wrong value, so that a call which returns 0 without writing is caught. Names and
// lists handed out by the session go back through UF_free, and nx_allocated_count shows whether
// any remain. Two tests use plain TEST because they control the start and stop of the session
// themselves.
class NxSetup : public Nx_Test {};

// Returns a copy of the name, so callers have nothing to free. A refused number gives "?", which
// no expected name equals, so the comparison at the caller fails visibly.
std::string colour_name(int n)
{
    char* name = nullptr;
    // The null last argument skips the rgb values; a caller may ask for the name alone.
    if (UF_DISP_ask_color(n, NX_COLOR_MODEL_RGB, &name, nullptr) != 0) return "?";
    std::string s = name;
    // The name is allocated by the session and must be freed after the copy; the allocation count
    // checked later in the palette test would otherwise stay above 0.
    UF_free(name);
    return s;
}

TEST_F(NxSetup, TheClosestColourIsTheNearestPaletteEntry)
{
    new_part("colours.prt");
    // Colour n - 1 = 36 (5 - r) + 6 (5 - g) + (5 - b) for levels r, g, b of 0, 0.2 .. 1.
    struct Case {
        double rgb[3];
        int colour;
        const char* name;
    };
    // Worked example: 0.55 / 0.2 = 2.75 rounds to level 3 on each axis, so n = 36 * 2 + 6 * 2 + 2
    // + 1 = 87. For 0.12, 0.93, 0.31 the levels are 1, 5 and 2, so n = 36 * 4 + 0 + 3 + 1 = 148.
    const Case cases[] = {
        {{1, 1, 1}, 1, "White"},
        {{0, 0, 0}, 216, "Black"},
        {{1, 0, 0}, 36, "Red"},
        {{0, 0, 1}, 211, "Blue"},
        {{0.55, 0.55, 0.55}, 87, "Red 3 Green 3 Blue 3"},
        {{0.12, 0.93, 0.31}, 148, "Red 1 Green 5 Blue 2"},
    };
    for (const Case& c : cases) {
        int colour = 0;
        ASSERT_EQ(UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, c.rgb, NX_COLOR_MATCH_RGB_DISTANCE,
                                            &colour),
                  0);
        EXPECT_EQ(colour, c.colour) << c.name;
        EXPECT_EQ(colour_name(colour), c.name);
    }
    char* name = nullptr;
    double rgb[3] = {};
    ASSERT_EQ(UF_DISP_ask_color(148, NX_COLOR_MODEL_RGB, &name, rgb), 0);
    // Levels 1 and 2 are fractions that binary doubles cannot hold exactly, hence the small
    // tolerance; level 5 must be exactly 1.
    EXPECT_NEAR(rgb[0], 0.2, 1e-15);
    EXPECT_EQ(rgb[1], 1.0);
    EXPECT_NEAR(rgb[2], 0.4, 1e-15);
    UF_free(name);
    EXPECT_EQ(colour_name(NX_COLOR_BACKGROUND), "Background");
    EXPECT_EQ(nx_allocated_count(), 0u) << "each name goes back through UF_free";

    // Each call below breaks one argument while the others stay valid: the model, the match
    // method, a component above 1, a NaN, then a null colour. A NaN needs its own case because it
    // compares false with both ends of a range.
    int colour = 0;
    const double good[3] = {0.5, 0.5, 0.5}, over[3] = {0, 1.5, 0}, nan[3] = {NAN, 0, 0};
    EXPECT_EQ(UF_DISP_ask_closest_color(1, good, 1, &colour), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_ask_closest_color(0, good, 0, &colour), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_ask_closest_color(0, over, 1, &colour), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_ask_closest_color(0, nan, 1, &colour), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_ask_closest_color(0, nullptr, 1, &colour), NX_status_null_argument);
    EXPECT_EQ(UF_DISP_ask_color(NX_COLOR_MAX + 1, 0, &name, rgb), NX_status_bad_value);
    // The pointer still held the name freed above, so a null here proves that the refused call
    // clears its output and leaves no stale pointer for a caller to free again.
    EXPECT_EQ(name, nullptr);
    EXPECT_EQ(UF_DISP_ask_color(-1, 0, &name, rgb), NX_status_bad_value);
    EXPECT_EQ(UF_DISP_ask_color(1, 1, &name, rgb), NX_status_bad_value);
}

TEST_F(NxSetup, APartsOwnPaletteEntryIsSavedAndWinsTheMatch)
{
    // The palette is the part's: an entry loaded from its file answers, and is saved again.
    const std::string text = "QPRT version=1\n"
                             "part file_id=\"pal\" units=1 tolerance=0.001 modified=0 next_id=1 "
                             "objects=0\n"
                             "color number=5 name=\"Sea \\\"green\\\"\" rgb=0.12,0.93,0.31\n";
    // The text is loaded as if it came from pal.prt, and that path is where the later save writes.
    // The loaded part also becomes the work part, which both the palette calls and UF_PART_save
    // rely on.
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("pal.prt").c_str(), &part, &message),
              0)
        << message;
    // By the formula of the previous test, entry 5 would be (1, 1, 0.2) and this colour would
    // match 148. The file's entry 5 holds exactly this colour, at distance 0, so it must win over
    // 148.
    const double rgb[3] = {0.12, 0.93, 0.31};
    int colour = 0;
    ASSERT_EQ(UF_DISP_ask_closest_color(0, rgb, 1, &colour), 0);
    EXPECT_EQ(colour, 5);
    EXPECT_EQ(colour_name(5), "Sea \"green\"");
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("pal.prt"));
    // The value 0.93 is written with 17 significant digits, enough to read back the same double;
    // 0.12 and 0.31 come out short because their further digits are zeros at that precision. The
    // quotes in the name must be escaped again on the way out.
    EXPECT_NE(saved.find("\ncolor number=5 name=\"Sea \\\"green\\\"\" rgb=0.12,0.93000000000000005,"
                         "0.31\n"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("color number=6"), std::string::npos) << "our entries are not written";
}

TEST_F(NxSetup, DraftingPreferencesHaveOurDefaultsAndKeepWhatIsSet)
{
    int mpi[NX_DRF_INTEGER_PREFERENCES];
    double mpr[NX_DRF_REAL_PREFERENCES];
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    // Preferences live in the work part, so with no part open there is nothing to answer from.
    EXPECT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), NX_status_no_work_part);
    new_part("inch.prt", UF_PART_ENGLISH);
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
    EXPECT_EQ(mpi[13], 3) << "inches";
    // The default size is 3.5 mm, converted for an inch part: 3.5 / 25.4 is about 0.1378. The
    // division may round, so this compares to within a few units in the last place, while the
    // millimetre part below must give 3.5 exactly.
    EXPECT_DOUBLE_EQ(mpr[32], 3.5 / 25.4);
    new_part("mm.prt");
    ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, radius, diameter), 0);
    EXPECT_EQ(mpi[13], 1) << "millimetres";
    EXPECT_EQ(mpi[3], 2);
    EXPECT_EQ(mpr[32], 3.5);
    EXPECT_EQ(std::string(radius), "R");
    EXPECT_EQ(std::string(diameter), "DIA");
    // What the width preferences writer does: every third of 43-58 and 80-89 to w + 1.
    for (int i = 43; i <= 58; i += 3) mpi[i] = 6;
    // Together the two loops change ten entries: 43, 46, 49, 52, 55, 58 and 80, 83, 86, 89. The
    // value 6 stands for w = 5. The entries between them keep their defaults, and the comparison
    // of the whole array below shows that setting some disturbs none of the others.
    for (int i = 80; i <= 89; i += 3) mpi[i] = 6;
    // The second symbol is longer than one byte and outside ASCII; it must come back byte for
    // byte.
    ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, "RAD", "\xE2\x8C\x80"), 0);
    int back[NX_DRF_INTEGER_PREFERENCES];
    ASSERT_EQ(UF_DRF_ask_preferences(back, mpr, radius, diameter), 0);
    for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i) EXPECT_EQ(back[i], mpi[i]) << i;
    EXPECT_EQ(std::string(diameter), "\xE2\x8C\x80");

    // The two strings sit on either side of the length limit: NX_DRF_SYMBOL_MAX characters are
    // accepted, one more is refused. An empty symbol, one with a line end and a NaN among the
    // reals are refused too.
    const std::string long_symbol(NX_DRF_SYMBOL_MAX + 1, 'x'), fits(NX_DRF_SYMBOL_MAX, 'x');
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, long_symbol.c_str(), "D"), NX_status_bad_value);
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, "R", ""), NX_status_bad_value);
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, "R\n", "D"), NX_status_bad_value);
    mpr[7] = NAN;
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, "R", "D"), NX_status_bad_value);
    mpr[7] = 0;
    // Reading everything back also replaces the reals with the stored ones, so the last set call
    // below passes valid values again.
    ASSERT_EQ(UF_DRF_ask_preferences(back, mpr, radius, diameter), 0);
    EXPECT_EQ(std::string(radius), "RAD") << "refusals change nothing";
    EXPECT_EQ(UF_DRF_set_preferences(mpi, mpr, fits.c_str(), "D"), 0);

    int text_ints[NX_TEXT_PARAMETER_INTEGERS];
    // Seeded with 7 so that the 0 expected below can only come from the call.
    double slant[NX_TEXT_PARAMETER_REALS] = {7};
    ASSERT_EQ(uf5523(text_ints, slant), 0);
    EXPECT_EQ(slant[0], 0.0);
}

TEST_F(NxSetup, PartAttributesComeAsOneBlock)
{
    const tag_t part = new_part("attrs.prt");
    // Neither seed is a possible answer for a part without attributes: the call must write both a
    // count of 0 and a null list.
    int count = -1;
    UF_ATTR_part_attr_p_t list = reinterpret_cast<UF_ATTR_part_attr_p_t>(1);
    ASSERT_EQ(UF_ATTR_ask_part_attrs(part, &count, &list), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, nullptr);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(part, "TITLE", UF_ATTR_NOT_ARRAY, "Bracket", 1), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(part, "SHEETS", UF_ATTR_NOT_ARRAY, 3, 1), 0);
    // Two elements of one array attribute. The list returned below gives each element an entry of
    // its own under the same title.
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(part, "SIZES", 0, 1.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(part, "SIZES", 1, 2.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(part, "EMPTY", UF_ATTR_NOT_ARRAY, "", 1), 0);
    UF_ATTR_value_t when;
    when.type = UF_ATTR_time;
    when.value.time[0] = 20261231;
    when.value.time[1] = 1200;
    ASSERT_EQ(UF_ATTR_assign(part, "WHEN", when), 0);
    ASSERT_EQ(UF_ATTR_ask_part_attrs(part, &count, &list), 0);
    // Entries come in the order they were set: TITLE, SHEETS, SIZES element 0, SIZES element 1,
    // EMPTY, WHEN. That makes six, with 2.5 at index 3 and the time at index 5. The count is
    // asserted first because the indexing below depends on it.
    ASSERT_EQ(count, 6);
    EXPECT_EQ(list[5].value.value.time[0], 20261231);
    EXPECT_EQ(list[5].value.value.time[1], 1200);
    EXPECT_EQ(std::string(list[0].title), "TITLE");
    EXPECT_EQ(list[0].value.type, UF_ATTR_string);
    EXPECT_EQ(std::string(list[0].value.value.string), "Bracket");
    EXPECT_EQ(list[1].value.value.integer, 3);
    EXPECT_EQ(std::string(list[3].title), "SIZES");
    EXPECT_EQ(list[3].value.value.real, 2.5);
    // An empty value is a pointer to an empty string, not a null; building a std::string from a
    // null pointer would be undefined.
    EXPECT_EQ(std::string(list[4].value.value.string), "");
    // One call releases the entries with their titles and string values, as the count of 0
    // confirms. Do not free the strings one by one, and do not read them after this.
    UF_free(list);
    EXPECT_EQ(nx_allocated_count(), 0u);
    EXPECT_EQ(UF_ATTR_ask_part_attrs(point(0, 0, 0), &count, &list), NX_status_not_part);
    EXPECT_EQ(UF_ATTR_ask_part_attrs(part, nullptr, &list), NX_status_null_argument);
}

TEST_F(NxSetup, NoDrawingsYetAndTheDisplayStateIsModellingOrDrawing)
{
    new_part("draw.prt");
    // Both outputs start wrong, so a part without drawings must be reported by writing 0 and a
    // null pointer, which leaves nothing to free.
    int count = 5;
    tag_t* drawings = reinterpret_cast<tag_t*>(1);
    ASSERT_EQ(UF_DRAW_ask_drawings(&count, &drawings), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(drawings, nullptr);
    UF_DRAW_info_t info;
    // The tag is valid but names a part, not a drawing, so the call must refuse it.
    EXPECT_NE(UF_DRAW_ask_drawing_info(UF_PART_ask_display_part(), &info), 0);
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_MODELLING);
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_DRAWING);
    // Values on both sides of the valid states are refused, and the state set before them is still
    // in force afterwards.
    EXPECT_EQ(UF_DRAW_set_display_state(3), NX_status_bad_value);
    EXPECT_EQ(UF_DRAW_set_display_state(0), NX_status_bad_value);
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_DRAWING);
}

TEST_F(NxSetup, EachPartHasAKernelPartitionDroppedWhenItCloses)
{
    // The partition that is current before any part exists. The session must return to it once no
    // work part is left.
    int base = 0;
    ASSERT_EQ(kernel_ask_current_partition(&base), 0);
    const tag_t first = new_part("first.prt");
    tag_t own = NULL_TAG, extra = NULL_TAG;
    ASSERT_EQ(nx_part_partition(first, &own), 0);
    int current = 0;
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    // Partitions are plain ints in the kernel and tags in the session, hence the casts. Making a
    // part has already made its partition current.
    EXPECT_EQ(static_cast<tag_t>(current), own);
    EXPECT_NE(current, base);
    const double corner[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, sides[3] = {1, 1, 1};
    int body = 0;
    // The block goes into whichever partition is current, here the part's own, so it has to be
    // made before the extra partition is created.
    ASSERT_EQ(kernel_make_block(corner, x, y, sides, &body), 0);
    // Creating a partition also makes it current, so a caller that wants to go on in the part's
    // own one must switch back, as below.
    ASSERT_EQ(UF_PS_create_partition(&extra), 0);
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    EXPECT_EQ(static_cast<tag_t>(current), extra);
    ASSERT_EQ(UF_PS_set_current_partition(own), 0);
    EXPECT_EQ(kernel_entity_count() > 0, true) << "the block is in the part's partition";
    // The base partition exists and the kernel would accept it, but it belongs to no part, so the
    // session call refuses it just as it refuses a number that was never given out.
    EXPECT_EQ(UF_PS_set_current_partition(static_cast<tag_t>(base)), NX_status_bad_partition)
        << "not a part's";
    EXPECT_EQ(UF_PS_set_current_partition(999999), NX_status_bad_partition);

    const tag_t second = new_part("second.prt");
    tag_t second_own = NULL_TAG;
    ASSERT_EQ(nx_part_partition(second, &second_own), 0);
    EXPECT_NE(second_own, own);
    // Making second.prt moved the current partition to that part; displaying the first part again
    // must bring its partition back with it.
    ASSERT_EQ(UF_PART_set_display_part(first), 0);
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    EXPECT_EQ(static_cast<tag_t>(current), own) << "the work part's partition is current";
    ASSERT_EQ(UF_PART_close(first, 1, 1), 0);
    // Closing the part drops both its own partition and the extra one made while it was the work
    // part. The kernel is asked directly, because the session call would also refuse a partition
    // that still exists but belongs to no part.
    EXPECT_EQ(kernel_set_current_partition(static_cast<int>(own)), KI_bad_argument);
    EXPECT_EQ(kernel_set_current_partition(static_cast<int>(extra)), KI_bad_argument);
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    // The second part is still open but is not promoted to work part, so the base partition is
    // current and the save that follows has nothing to work on until a part is displayed.
    EXPECT_EQ(current, base);
    ASSERT_EQ(UF_PART_save(), NX_status_no_work_part);
    ASSERT_EQ(UF_PART_set_display_part(second), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(second, 1, 1), 0);
    tag_t reopened = NULL_TAG, reopened_own = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("second.prt").c_str(), &reopened, &status), 0);
    ASSERT_EQ(nx_part_partition(reopened, &reopened_own), 0);
    // Partition numbers are not kept with the part: one remembered from before a close must not be
    // used after the part is opened again.
    EXPECT_NE(reopened_own, second_own) << "an opened part gets a new partition";
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    EXPECT_EQ(static_cast<tag_t>(current), reopened_own);
    EXPECT_EQ(UF_PS_create_partition(nullptr), NX_status_null_argument);
}

TEST(NxPartitions, StoppingTheSessionDropsThePartitionsOfAKernelThatStays)
{
    // The kernel is started before the session, so nx_stop leaves it running and the test has to
    // stop it itself at the end. Only with the kernel still running can it be asked whether the
    // partition is gone.
    Kernel_Start_Options k;
    k.ignore_environment = true;
    ASSERT_EQ(kernel_start(&k), 0);
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    char name[] = "/tmp/quillon_nx_partition_part_never_saved.prt";
    tag_t part = NULL_TAG, partition = NULL_TAG;
    ASSERT_EQ(UF_PART_new(name, UF_PART_METRIC, &part), 0);
    ASSERT_EQ(nx_part_partition(part, &partition), 0);
    ASSERT_EQ(nx_stop(), 0);
    EXPECT_TRUE(kernel_started());
    EXPECT_EQ(kernel_set_current_partition(static_cast<int>(partition)), KI_bad_argument);
    kernel_stop();
}

class NxLoadOptions : public Nx_Test {
protected:
    // Writes by length and in binary mode, so NUL bytes and both kinds of line end reach the file
    // unchanged. An existing file of that name is replaced, which lets a loop reuse one name for
    // all its cases.
    std::string write(const std::string& name, const std::string& text)
    {
        const std::string file = path(name);
        FILE* f = fopen(file.c_str(), "wb");
        EXPECT_NE(f, nullptr);
        fwrite(text.data(), 1, text.size(), f);
        fclose(f);
        return file;
    }
};

// Puts the seven options into one string, so one comparison checks them all and a failure prints
// them all. The order is load_options, load_components, load_fully, apply_to_all_levels,
// load_wave_data, option_6, option_15.
std::string options_line(const UF_ASSEM_options_t& o)
{
    return std::to_string(o.load_options) + " " + std::to_string(o.load_components) + " " +
           std::to_string(o.load_fully) + " " + std::to_string(o.apply_to_all_levels) + " " +
           std::to_string(o.load_wave_data) + " " + std::to_string(o.option_6) + " " +
           std::to_string(o.option_15);
}

TEST_F(NxLoadOptions, TheOptionsAreTheSessionsAndKeepTheirRanges)
{
    UF_ASSEM_options_t o;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
    EXPECT_EQ(options_line(o), "1 1 1 0 1 0 0");
    o.load_components = o.load_fully = o.load_wave_data = 0;
    ASSERT_EQ(UF_ASSEM_set_assem_options(&o), 0);
    // Each bad set starts from the accepted one and spoils a single field: 2 is out of range for
    // load_fully, 0 for load_options. A refusal must store none of the fields.
    UF_ASSEM_options_t bad = o;
    bad.load_fully = 2;
    EXPECT_EQ(UF_ASSEM_set_assem_options(&bad), NX_status_bad_value);
    bad = o;
    bad.load_options = 0;
    EXPECT_EQ(UF_ASSEM_set_assem_options(&bad), NX_status_bad_value);
    UF_ASSEM_options_t back;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&back), 0);
    EXPECT_EQ(options_line(back), "1 0 0 0 0 0 0");
    EXPECT_EQ(UF_ASSEM_set_assem_options(nullptr), NX_status_null_argument);

    const tag_t part = new_part("seed.prt");
    // A null tag starts the cycle, and a null answer ends it; a part that is used nowhere ends it
    // at once.
    EXPECT_EQ(UF_ASSEM_cycle_inst_of_part(part, NULL_TAG), NULL_TAG);
    EXPECT_NE(UF_ASSEM_remove_instance(part), 0);
}

TEST_F(NxLoadOptions, OurFileSetsTheOptionsItNames)
{
    // Mixes line ends with and without a carriage return, a comment, a blank line and a last line
    // that just stops; all of them must be accepted.
    const std::string file = write("load_options.def", "QLOAD version=1\r\n"
                                                       "# for assy_close\n"
                                                       "\n"
                                                       "load_components=0\r\n"
                                                       "load_options=3\n"
                                                       "option_15=1"); // no last line end
    ASSERT_EQ(UF_ASSEM_restore_load_options(file.c_str()), 0);
    UF_ASSEM_options_t o;
    ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
    // From the defaults 1 1 1 0 1 0 0 the file changes the first, second and last; options it does
    // not name keep their values.
    EXPECT_EQ(options_line(o), "3 0 1 0 1 0 1");
    // A file that is not there has its own status, apart from the one for a damaged file, so a
    // caller can treat the two differently.
    EXPECT_EQ(UF_ASSEM_restore_load_options(path("none.def").c_str()), NX_LOAD_OPTIONS_MISSING);
    EXPECT_EQ(UF_ASSEM_restore_load_options(nullptr), NX_status_null_argument);
}

TEST_F(NxLoadOptions, ADamagedFileSaysWhereAndChangesNothing)
{
    const std::string h = "QLOAD version=1\n";
    struct Case {
        std::string text;
        const char* what;
    };
    const Case cases[] = {
        {"", "line 1: an empty file"},
        {"QLOAD version=2\nload_fully=0\n", "line 1: not a QLOAD 1 file"},
        {"load_fully=0\n", "line 1: not a QLOAD 1 file"},
        {h + "load_fully=0\nload_fully=1\n", "line 3: option \"load_fully\" given twice"},
        {h + "load_fullness=0\n", "line 2: unknown option \"load_fullness\""},
        {h + "load_fully 0\n", "line 2: a line without '='"},
        {h + "load_fully=2\n", "line 2: bad value of option \"load_fully\""},
        {h + "load_options=0\n", "line 2: bad value of option \"load_options\""},
        {h + "load_fully=\n", "line 2: bad value of option \"load_fully\""},
        {h + "load_fully=0x1\n", "line 2: bad value of option \"load_fully\""},
        {h + "load_fully=99999999999999999999\n", "line 2: bad value of option \"load_fully\""},
        {h + "load_fully= 0\n", "line 2: bad value of option \"load_fully\""},
        {h + std::string("load_fully=0\0\n", 14), "line 1: a NUL byte"},
        {h + std::string(70000, '#'), "line 1: the file is too large"},
    };
    for (const Case& c : cases) {
        const std::string file = write("bad.def", c.text);
        ASSERT_EQ(UF_ASSEM_restore_load_options(file.c_str()), NX_LOAD_OPTIONS_INVALID) << c.what;
        EXPECT_EQ(nx_last_load_error(), file + ": " + c.what);
        UF_ASSEM_options_t o;
        ASSERT_EQ(UF_ASSEM_ask_assem_options(&o), 0);
        // The case that gives load_fully twice has a valid load_fully=0 before the error, so this
        // fails if options are applied while the file is still being read.
        EXPECT_EQ(options_line(o), "1 1 1 0 1 0 0") << c.what << ": nothing changed";
        std::string message;
        // The same bytes parsed from memory must give the same complaint, with the name passed in
        // as the prefix in place of the file's path.
        EXPECT_EQ(nx_load_options_text(c.text.data(), c.text.size(), "t.def", &message),
                  NX_LOAD_OPTIONS_INVALID);
        EXPECT_EQ(message, std::string("t.def: ") + c.what);
    }
    // A folder opens but does not read.
    EXPECT_EQ(UF_ASSEM_restore_load_options(dir_.c_str()), NX_LOAD_OPTIONS_INVALID);
}

TEST(NxSyslog, TheSystemLogIsTheJournalsFile)
{
    // mkdtemp replaces the X characters in place, so this must be a writable array; afterwards it
    // holds the folder's real name.
    char pattern[] = "/tmp/quillon_nx_syslog_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string journal = std::string(pattern) + "/journal.txt";
    setenv("QUILLON_NX_JOURNAL", journal.c_str(), 1);
    ASSERT_EQ(nx_start(nullptr), 0);
    // The variable is read when the session starts. Removing it straight away shows that the name
    // is kept from then on, and keeps it from reaching later tests.
    unsetenv("QUILLON_NX_JOURNAL");
    char* name = nullptr;
    ASSERT_EQ(UF_ask_syslog_filename(&name), 0);
    EXPECT_EQ(std::string(name), journal);
    UF_free(name);
    nx_stop();
    // The session may have started the kernel itself; it is stopped if still running, so that the
    // second start begins afresh.
    if (kernel_started()) kernel_stop();
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    // A non-null seed, so that the null below proves the output is cleared when the session has no
    // journal.
    name = reinterpret_cast<char*>(1);
    EXPECT_EQ(UF_ask_syslog_filename(&name), NX_status_not_found);
    EXPECT_EQ(name, nullptr);
    nx_stop();
    if (kernel_started()) kernel_stop();
    platform_remove_tree(pattern);
    EXPECT_EQ(UF_ask_syslog_filename(&name), NX_status_not_initialized);
}

} // namespace
