// neutraltov4's mask file: kinds, layers and drawings switched by lines read
// whole, in file order.
#include <fstream>
#include <functional>

#include "catia4/write/write_settings.h"
#include "programs/neutraltov4/kvn_mask_file.h"
#include "runtime/files.h"
#include "tests/programs/neutraltov4/kvn_test_support.h"

namespace {

const Catia_Write_Masks& m = catia_write_settings.masks;

// The kinds 0 to 32 that are on, as their numbers.
std::string kinds_on()
{
    std::string out;
    for (int k = 0; k <= CATIA_MASK_LAST_KIND; ++k)
        if (m.entity[k]) out += (out.empty() ? "" : " ") + std::to_string(k);
    return out;
}

int layers_on()
{
    int n = 0;
    for (int l : m.layer) n += l;
    return n;
}

std::string all_kinds()
{
    std::string out;
    for (int k = 0; k <= CATIA_MASK_LAST_KIND; ++k) out += (k ? " " : "") + std::to_string(k);
    return out;
}

struct Case {
    const char* file;
    std::string kinds; // the kinds left on
    int layers;        // the number of layers left on
    std::function<bool()> also;
};

} // namespace

TEST_F(KvnTest, MaskLinesSwitchKindsLayersAndDrawings)
{
    const std::string every = all_kinds();
    // Layers 500 to 516, blanks up to column 77, then 456: a piece of 79
    // characters would end inside it, at 45.
    std::string long_list = "OFF LAY ";
    for (int l = 500; l <= 516; ++l) long_list += std::to_string(l) + ",";
    long_list.resize(77, ' ');
    long_list += "456\n";
    const std::string endless = "OFF LAY 5" + std::string(READ_LINE_LIMIT, ' ') + "6\nOFF LAY 7\n";
    const Case cases[] = {
        {"off all\n", "", 0, nullptr},
        {"OFF ALL ENT\nON BREP\n", "11", 1025, nullptr},
        {"OFF ALL\nON BREP\n", "11", 0, nullptr},
        {"OFF LAY 10-20,30\n", every, 1025 - 12,
         [] {
             return m.layer[9] == 1 && m.layer[10] == 0 && m.layer[20] == 0 && m.layer[30] == 0;
         }},
        {"OFF ALL ENT\nON ISOLATED\nONLY SOLID\n", "8 22", 1025, nullptr},
        {"OFF ALL ENT\nON  BREP\nON SURFACES\nON POINTS\nON TEXT\n", "1 6 11 26", 1025, nullptr},
        {"OFF ALL ENT\nON SKIN\nON PIPE\nON AXIS\nON DIM\nON CSG\nON LINE\nON ARC\nON CONIC\nON "
         "CURVE\n"
         "ON FACE\n",
         "2 3 4 5 7 9 10 19 24 27", 1025, nullptr},
        {"OFF ALL LAYERS\nON LAY 5", every, 1, [] { return m.layer[5] == 1; }},
        {"OFF ALL DRA\n", every, 1025, [] { return catia_write_settings.drafting_mode == 0; }},
        {"ON ALL DRAFT\n", every, 1025, [] { return catia_write_settings.drafting_mode == 2; }},
        {"RD_FACE ALL\nXX ALL\nON\nOFF SKI\nOFF ALL ZZZ\nOFF LAY\n", every, 1025, nullptr},
        // A layer list longer than 79 characters is read whole: 123 is one number.
        {long_list.c_str(), every, 1025 - 18,
         [] {
             return m.layer[456] == 0 && m.layer[45] == 1 && m.layer[6] == 1 && m.layer[516] == 0;
         }},
        {"ON  BREP\r\nOFF   ALL   ENT  \r\n", "", 1025, nullptr},
        // A line past the bound is passed over whole: layer 6 stays on, the next line holds.
        {endless.c_str(), every, 1024,
         [] { return m.layer[5] == 1 && m.layer[6] == 1 && m.layer[7] == 0; }},
    };
    const std::string path = std::string(QUILLON_BINARY_DIR) + "/kvn_mask_test.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_EQ(parse({}), 0);
        std::ofstream(path, std::ios::binary) << c.file;
        EXPECT_EQ(read_mask_file_abbreviated(path.c_str()), 0);
        EXPECT_TRUE(m.given);
        EXPECT_EQ(kinds_on(), c.kinds);
        EXPECT_EQ(layers_on(), c.layers);
        if (c.also) {
            EXPECT_TRUE(c.also());
        }
    }
    std::remove(path.c_str());
}

TEST_F(KvnTest, WithoutAMaskFileEveryKindAndLayerIsOn)
{
    ASSERT_EQ(parse({}), 0);
    catia_write_settings.masks.entity[3] = 0;
    EXPECT_EQ(read_mask_file_abbreviated(""), 0);
    EXPECT_FALSE(m.given);
    EXPECT_EQ(kinds_on(), all_kinds());
    const std::string missing = std::string(QUILLON_BINARY_DIR) + "/no_such_mask.txt";
    testing::internal::CaptureStdout();
    EXPECT_EQ(read_mask_file_abbreviated(missing.c_str()), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "    Mask file defined - cannot be opened => " + missing + "\n");
    EXPECT_FALSE(m.given);
    EXPECT_EQ(layers_on(), 1025);
    // Devices are no files: never read, as they would never end.
    for (const char* device : {"/dev/zero", "/dev/urandom"}) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(read_mask_file_abbreviated(device), -1);
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  std::string("    Mask file defined - cannot be opened => ") + device + "\n");
        EXPECT_FALSE(m.given);
    }
}
