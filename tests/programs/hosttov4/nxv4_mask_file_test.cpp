// hosttov4's mask file: a case per line form, the file read whole line by line, and the masks the
// NX reader reads handed to the CATIA V4 writer unchanged.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/write_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "runtime/files.h"
#include "runtime/settings.h"

namespace {

// The kinds 0 to 32 that are on, as their numbers.
std::string kinds_on()
{
    std::string out;
    for (int k = 0; k <= LAST_MASK_KIND; ++k)
        if (entity_mask[k]) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

std::string all_kinds_but(int off)
{
    std::string out;
    for (int k = 0; k <= LAST_MASK_KIND; ++k)
        if (k != off) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

// The layers that are off, as their numbers.
std::string layers_off()
{
    std::string out;
    for (int l = 0; l < LAYER_MASK_ENTRIES; ++l)
        if (!layer_mask[l]) out += (out.empty() ? "" : " ") + std::to_string(l);
    return out;
}

struct Case {
    std::string file;
    std::string kinds;      // the kinds left on
    std::string layers_off; // the layers turned off; "all" for every one
    std::function<bool()> also;
};

class MaskFileTest : public testing::Test {
protected:
    std::filesystem::path dir;

    void SetUp() override
    {
        char pattern[] = "/tmp/nxv4_mask_XXXXXX";
        dir = mkdtemp(pattern);
        reset();
    }
    void TearDown() override
    {
        std::filesystem::remove_all(dir);
        reset();
    }
    static void reset()
    {
        reset_run_settings();
        reset_nxv4_output_settings();
        for (int& e : entity_mask) e = 1;
        for (int& l : layer_mask) l = 1;
        entity_mask[MASK_FILE_READ] = 0;
        noshow_option = 0;
    }

    std::string write(const std::string& text)
    {
        const std::string path = (dir / "mask.txt").string();
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        return path;
    }

    // Reads the file; what it printed.
    std::string read(const std::string& path, int expected = 0)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_mask_file_on_off(path.c_str()), expected) << path;
        return testing::internal::GetCapturedStdout();
    }
};

const std::string every_kind = all_kinds_but(-1);
std::string every_layer()
{
    std::string out;
    for (int l = 0; l < LAYER_MASK_ENTRIES; ++l) out += (l ? " " : "") + std::to_string(l);
    return out;
}

} // namespace

TEST_F(MaskFileTest, EachLineFormSwitchesItsMasks)
{
    const auto drafting = [](int mode) {
        return catia_write_settings.drafting_mode == mode && draft == mode;
    };
    const Case cases[] = {
        {"ON ALL\n", every_kind, "", nullptr},
        {"OFF ALL\n", "", "all", nullptr},
        {"OFF ALL ENT\n", "", "", nullptr},
        {"off all lay\n", every_kind, "all", nullptr},
        {"OFF ALL ENT\nON BREP\nON TEXT\n", "11 26", "", nullptr},
        {"OFF ALL JUNK\n", every_kind, "", [&] { return drafting(-1); }},
        {"OFF LAY 1 5-7\n", every_kind, "1 5 6 7", nullptr},
        {"OFF LAY\n", every_kind, "", nullptr},
        {"OFF LAY 0,1,1024\nON LAY 1024,0\n", every_kind, "1", nullptr},
        {"off point\n", all_kinds_but(MASK_POINT), "", nullptr},
        {"Off POINT\n", every_kind, "", nullptr},
        {"OFF Point\n", every_kind, "", nullptr},
        {"ONLY POINT\nOFFSET LINE\n", all_kinds_but(MASK_LINE), "", nullptr},
        {"# OFF POINT\nOFF\n\n   \n", every_kind, "", nullptr},
        {"OFF LINES\n", all_kinds_but(MASK_LINE), "", nullptr},
        {"OFF ARC\n", all_kinds_but(MASK_ARC), "", nullptr},
        {"OFF CONIC\n", all_kinds_but(MASK_CONIC), "", nullptr},
        {"OFF CURVE\n", all_kinds_but(MASK_CURVE), "", nullptr},
        {"OFF SURF\n", all_kinds_but(MASK_SURFACE), "", nullptr},
        {"off faces\n", all_kinds_but(MASK_FACE), "", nullptr},
        {"OFF SOLID\n", all_kinds_but(MASK_SOLID), "", nullptr},
        {"OFF BREP\n", all_kinds_but(MASK_BREP), "", nullptr},
        {"OFF BRE\n", every_kind, "", nullptr}, // four letters for BREP
        {"OFF DIMENSION\n", all_kinds_but(MASK_DIMENSION), "", nullptr},
        {"OFF TEXT\n", all_kinds_but(MASK_TEXT), "", nullptr},
        {"OFF TEX\n", every_kind, "", nullptr}, // four letters for TEXT
        {"OFF AXIS\n", all_kinds_but(MASK_AXIS), "", nullptr},
        {"OFF CSG\n", every_kind, "", nullptr}, // no key of this form
        {"ON NOSHOW 5\n", every_kind, "", [] { return noshow_option == 1; }},
        {"ON NOSHO\n", every_kind, "", [] { return noshow_option == 0; }},
        {"OFF DRAW\n", all_kinds_but(MASK_DRAW), "", [&] { return drafting(2); }},
        {"ON DRAW\n", every_kind, "", [&] { return drafting(2); }},
        {"OFF ALL DRAW\n", every_kind, "", [&] { return drafting(0); }},
        {"ON ALL DRA\n", every_kind, "", [&] { return drafting(2); }},
        {"ON DRAW SHEET 1\n", every_kind, "",
         [&] { return drafting(1) && draft_name == "SHEET 1"; }},
        {"ON DRAW  two  blanks  \r\n", every_kind, "",
         [&] { return drafting(1) && draft_name == "two  blanks"; }},
        {"OFF DRAW SHEET\n", all_kinds_but(MASK_DRAW), "",
         [&] { return drafting(1) && draft_name == "SHEET"; }},
        // Later lines override earlier ones; a last line without its line end counts as well.
        {"OFF ALL\nON ALL ENT\nOFF POINT", all_kinds_but(MASK_POINT), "all", nullptr},
        {"OFF ARC\r\nOFF LAY 3\r\n", all_kinds_but(MASK_ARC), "3", nullptr},
    };
    for (const Case& c : cases) {
        reset();
        EXPECT_EQ(read(write(c.file)), "") << c.file;
        EXPECT_EQ(kinds_on(), c.kinds) << c.file;
        EXPECT_EQ(layers_off(), c.layers_off == "all" ? every_layer() : c.layers_off) << c.file;
        EXPECT_EQ(entity_mask[MASK_FILE_READ], 1) << c.file;
        if (c.also) {
            EXPECT_TRUE(c.also()) << c.file;
        }
    }
}

// A layer list past column 79 is read whole: pieces of 79 would cut 456 into 45 and 6.
TEST_F(MaskFileTest, LongLinesAreReadWhole)
{
    std::string line = "OFF LAY 500";
    line.resize(77, ' ');
    line += "456\n";
    read(write(line));
    EXPECT_EQ(layers_off(), "456 500");
    // A line past the reader's bound is passed over with a message; the next line still counts.
    reset();
    const std::string endless = "OFF LAY 5" + std::string(READ_LINE_LIMIT, ' ') + "6\nOFF LAY 7\n";
    EXPECT_EQ(read(write(endless)), "    Mask file line 1 longer than " +
                                        std::to_string(READ_LINE_LIMIT) +
                                        " characters - ignored\n");
    EXPECT_EQ(layers_off(), "7");
}

TEST_F(MaskFileTest, NoFileOrAnUnopenableOneLeavesEveryMaskOn)
{
    // Whatever an earlier read left, the reader starts from all on.
    entity_mask[MASK_POINT] = 0;
    layer_mask[9] = 0;
    noshow_option = 1;
    entity_mask[MASK_FILE_READ] = 1;
    EXPECT_EQ(read(""), "");
    EXPECT_EQ(kinds_on(), every_kind);
    EXPECT_EQ(layers_off(), "");
    EXPECT_EQ(noshow_option, 0);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0);
    EXPECT_FALSE(catia_write_settings.masks.given);

    entity_mask[MASK_LINE] = 0;
    const std::string missing = (dir / "missing.mask").string();
    EXPECT_EQ(read(missing, -1), "    Mask file defined - cannot be opened => " + missing + "\n");
    EXPECT_EQ(kinds_on(), every_kind);
    EXPECT_EQ(entity_mask[MASK_FILE_READ], 0) << "the flag as it was";
    // A folder is no mask file either.
    EXPECT_EQ(read(dir.string(), -1),
              "    Mask file defined - cannot be opened => " + dir.string() + "\n");
}

// The write driver reads its own copy of the masks: it gets the reader's states.
TEST_F(MaskFileTest, TheWriterGetsTheSameMasks)
{
    read(write("OFF ALL ENT\nON BREP\nOFF LAY 2-3\nOFF DRAW\n"));
    const Catia_Write_Masks& m = catia_write_settings.masks;
    EXPECT_TRUE(m.given);
    for (int k = 0; k <= LAST_MASK_KIND; ++k) EXPECT_EQ(m.entity[k], entity_mask[k]) << k;
    EXPECT_EQ(m.entity[CATIA_MASK_BREP], 1);
    EXPECT_EQ(m.entity[CATIA_MASK_DRAW], 0);
    EXPECT_EQ(m.layer[2] + m.layer[3], 0);
    EXPECT_EQ(m.layer[4], 1);
}
