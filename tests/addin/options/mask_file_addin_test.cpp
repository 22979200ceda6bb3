// The add-in's mask file: states, keys by their first letters, layer lists,
// and what a file that cannot be opened leaves.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/mask_file_addin.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/support/scratch_dir.h"

using namespace addin_test;

namespace {

// Writes small mask files into a scratch folder, has the add-in's reader load them, and checks the
// global masks that result. The state is shared: the reader fills entity_mask, layer_mask and
// noshow_option, and the counting functions sum them. A read starts by switching everything on, so
// the tests can run one text after another, and all_off is needed only where the test must prove
// that the reader itself restored the masks.
int read_mask_text(const char* text)
{
    Temp_Dir dir;
    const std::string path = dir.file("masks.msk");
    quillon_test::write_file(path, text);
    return read_mask_file_addin(path.c_str());
}

// Adds up the flags from 0 to LAST_MASK_KIND inclusive, so a full mask gives LAST_MASK_KIND + 1.
// The MASK_FILE_READ marker lies outside that range and is not counted.
int entities_on()
{
    int n = 0;
    for (int k = 0; k <= LAST_MASK_KIND; ++k) n += entity_mask[k];
    return n;
}

int layers_on()
{
    int n = 0;
    for (int flag : layer_mask) n += flag;
    return n;
}

// Puts every value opposite to what an untouched read leaves, including a noshow_option of 1, so a
// mask the reader forgets to set shows up as a wrong count.
void all_off()
{
    for (int k = 0; k < ENTITY_MASK_ENTRIES; ++k) entity_mask[k] = 0;
    for (int& flag : layer_mask) flag = 0;
    noshow_option = 1;
}

TEST(AddinMaskFile, NoNameOrAnEmptyFileLeaveEverythingOn)
{
    all_off();
    EXPECT_EQ(read_mask_file_addin(""), 0);
    EXPECT_EQ(entities_on(), LAST_MASK_KIND + 1);
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES);
    EXPECT_EQ(noshow_option, 0);
    // This entry records whether a mask file was read: 0 after an empty name, 1 after a file that
    // holds nothing but comments.
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);

    // Needed again because the first read has just switched the masks on, which would hide a
    // reader that leaves them alone.
    all_off();
    // Lines that start with '#' or with a blank are comments.
    EXPECT_EQ(read_mask_text("# only a comment\n OFF POI\n  OFF ALL\nOn POI\n"), 0);
    EXPECT_EQ(entities_on(), LAST_MASK_KIND + 1);
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 1);
}

// A file that cannot be opened leaves every mask on, not the masks of the
// program's start (all off) or of a previous read.
TEST(AddinMaskFile, UnopenableFileLeavesEveryMaskOn)
{
    all_off();
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_mask_file_addin("/nonexistent/dir/m.msk"), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => /nonexistent/dir/m.msk\n");
    EXPECT_EQ(entities_on(), LAST_MASK_KIND + 1);
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES);
    EXPECT_EQ(noshow_option, 0);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
}

struct Line_Case {
    const char* text;
    // With -1 the row claims that the line changes no entity at all, and the whole mask is counted
    // instead.
    int entry; // the entity mask entry checked, or -1
    int state;
};

TEST(AddinMaskFile, KeysByTheirFirstLettersInOneCase)
{
    // State and key are matched on their first three letters, all upper or all lower: OFFICE POI
    // works as OFF POI, while OF POI, OFF PO and OFF Poi change nothing.
    const Line_Case cases[] = {
        {"OFF POI\n", MASK_POINT, 0},    {"off POINTS\n", MASK_POINT, 0},
        {"OFF On POI\n", MASK_POINT, 1}, {"On POI\n", -1, 0},
        {"OFF Poi\n", MASK_POINT, 1},    {"OFF LINES\n", MASK_LINE, 0},
        {"off arc\n", MASK_ARC, 0},      {"OFF CONICS\n", MASK_CONIC, 0},
        {"OFF cur\n", MASK_CURVE, 0},    {"OFF SURFACES\n", MASK_SURFACE, 0},
        {"OFF FACE\n", MASK_FACE, 0},    {"OFF  SOL\n", MASK_SOLID, 0},
        {"OFF CSG\n", MASK_CSG, 0},      {"OFF AXIS\n", MASK_AXIS, 0},
        {"OFF BREP\n", MASK_BREP, 1},    {"OFF DIM\n", MASK_DIMENSION, 1},
        {"OFF TEXT\n", MASK_TEXT, 1},    {"OFF DRA\n", -1, 0},
        {"OFFICE POI\n", MASK_POINT, 0}, {"OF POI\n", MASK_POINT, 1},
        {"OFF PO\n", MASK_POINT, 1},     {"OFF\n", -1, 0},
        {"OFF POI", MASK_POINT, 0},      {"OFF POI\r\n", MASK_POINT, 0},
    };
    for (const Line_Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_mask_text(c.text), 0);
        if (c.entry >= 0) {
            EXPECT_EQ(entity_mask[c.entry], c.state);
        }
        if (c.entry < 0) {
            EXPECT_EQ(entities_on(), LAST_MASK_KIND + 1);
        }
    }
    read_mask_text("ON POI\nONLY POI\n");
    EXPECT_EQ(entity_mask[MASK_POINT], 1);
}

TEST(AddinMaskFile, NoshowAndAllLines)
{
    read_mask_text("on noshow\n");
    EXPECT_EQ(noshow_option, 1);
    // Lines apply in file order, so the second line undoes the first.
    read_mask_text("on noshow\nOFF NOSHOW\n");
    EXPECT_EQ(noshow_option, 0);
    read_mask_text("ON NOSHO\n");
    EXPECT_EQ(noshow_option, 0);

    // ENT limits ALL to the entity masks. The next line then switches one kind back on, which
    // leaves a count of 1 and all layers on.
    read_mask_text("OFF ALL ENT\nON SOL\n");
    EXPECT_EQ(entities_on(), 1);
    EXPECT_EQ(entity_mask[MASK_SOLID], 1);
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES);
    read_mask_text("OFF ALL\nON SOL\n");
    EXPECT_EQ(entity_mask[MASK_SOLID], 1);
    EXPECT_EQ(layers_on(), 0);
    read_mask_text("off all layers\n");
    EXPECT_EQ(layers_on(), 0);
    EXPECT_EQ(entities_on(), LAST_MASK_KIND + 1);
    // An unknown word after ALL cancels the line instead of falling back to plain OFF ALL; the sum
    // checks both masks at once.
    read_mask_text("OFF ALL DRA\n");
    EXPECT_EQ(layers_on() + entities_on(), LAYER_MASK_ENTRIES + LAST_MASK_KIND + 1);
}

TEST(AddinMaskFile, LayerLists)
{
    read_mask_text("OFF LAY 1-10,20\n");
    // The range 1-10 includes both ends and gives ten layers; layer 20 makes eleven.
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES - 11);
    EXPECT_EQ(layer_mask[0], 1);
    EXPECT_EQ(layer_mask[1] + layer_mask[10] + layer_mask[20], 0);
    EXPECT_EQ(layer_mask[11], 1);

    read_mask_text("OFF ALL LAY\nON LAY 5 7\n");
    EXPECT_EQ(layers_on(), 2);
    EXPECT_EQ(layer_mask[5] + layer_mask[7], 2);

    read_mask_text("OFF LAYERS 1000-5000\nOFF LAY\n");
    // Layers 0 to 999 remain, which is 1000. The range has to clear every entry from 1000 to the
    // end of the table, and OFF LAY without numbers changes nothing.
    EXPECT_EQ(layers_on(), 1000);
}

// A long list is one line: a read in short pieces split it inside a number.
TEST(AddinMaskFile, LongLinesAreReadWhole)
{
    std::string line = "OFF LAY";
    for (int layer = 100; layer < 160; ++layer) line += " " + std::to_string(layer);
    // Sixty numbers of three digits, each with a blank, plus the seven letters of the opening give
    // 247 characters, well over the 158 required.
    ASSERT_GT(line.size(), 79u * 2);
    read_mask_text((line + "\n").c_str());
    EXPECT_EQ(layers_on(), LAYER_MASK_ENTRIES - 60);
    for (int layer = 100; layer < 160; ++layer) EXPECT_EQ(layer_mask[layer], 0) << layer;
    // A cut inside 100 could leave 10, and a cut inside 116 could leave 16, so these two layers
    // must still be on.
    EXPECT_EQ(layer_mask[10] + layer_mask[16], 2); // no piece of a number read as one
}

} // namespace
