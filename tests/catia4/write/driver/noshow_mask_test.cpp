// The NOSHOW element mask: its lines, its keys and the standalone entities
// it makes not visible.
#include <fstream>
#include <utility>
#include <vector>

#include "catia4/write/driver/noshow_mask.h"
#include "gco/store/structure_records.h"
#include "runtime/files.h"
#include "tests/catia4/write/driver/driver_test_support.h"

namespace {

using driver_test::DriverTest;

// One standalone slot of each kind the table names, and a point of a solid.
struct Kinds {
    driver_test::Store_Block b;
    std::vector<std::pair<const char*, int>> slots;
    Kinds()
    {
        slots = {{"point", b.point(0, 0, 0)},
                 {"line", b.add(GCO_STRING, nullptr)},
                 {"conic", b.add(GCO_CONIC, nullptr)},
                 {"pcurve", b.add(GCO_PCURVE, nullptr)},
                 {"psurface", b.add(GCO_PSURFACE, nullptr)},
                 {"tcylinder", b.add(GCO_TCYLINDER, nullptr)},
                 {"plane", b.add(GCO_PLANE, nullptr)},
                 {"face", b.add(GCO_FACE, nullptr)},
                 {"open_solid", b.add(GCO_OPEN_SOLID, nullptr)},
                 {"brep", b.add(GCO_BREP, nullptr)},
                 {"fsol", b.add(GCO_FSOL, nullptr)},
                 {"ditto", b.add(GCO_DITTO, nullptr)},
                 {"cst", b.add(GCO_CST, nullptr)},
                 {"dimension", b.add(GCO_DIMENSION2, nullptr)},
                 {"espace", b.add(GCO_ESPACE, nullptr)},
                 {"drawing", b.add(GCO_DRAWING, nullptr)},
                 {"member", b.point(1, 1, 1, 'g')}};
    }
    std::string hidden()
    {
        std::string out;
        for (const auto& [name, id] : slots)
            if (b[id].header->visible == 'n') out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
};

struct Case {
    const char* file;
    const char* hidden; // the kinds made not visible
    const char* printed;
};

} // namespace

TEST_F(DriverTest, NoshowLinesSwitchWholeKindsOfStandaloneEntities)
{
    const Case cases[] = {
        {"OFF *CRV\n", "conic", ""},
        {"OFF *LN\nOFF PLN\n", "line plane", ""},
        {"OFF SURFACES\n", "psurface tcylinder", ""},
        {"OFF *DIT\nOFF CST\nOFF *DIM\n", "ditto cst dimension", ""},
        {"OFF ALL\nOFF *PLN\n", "plane", "Info: Unknown noshow option Off ALL\n"},
        {"OFF CURVES\n", "pcurve", ""},
        {"OFF *SOL\n", "brep fsol", ""},
        {"OFF *SKI\n", "open_solid", ""},
        {"off *pt extra words\n", "point", ""},
        {"OFF *SUR\nON *SUR\n", "", ""},
        {"ONLY *PT\n", "", ""},
        {"OFF AXIS\nOFF *FAC\n", "face espace", ""},
        {"OFF *AXD\n", "", ""},
        {"# OFF *PT\nOFF\n", "", ""},
        {"OFF\t*PT\n", "", ""},
        // A read's last character is taken for its line end: a last line
        // without one loses a character of its key.
        {"OFF *PT", "", "Info: Unknown noshow option Off *P\n"},
        {"OFF *PT\r\n", "point", ""},
        {"OFF *PT \n", "point", ""},
        // 79 characters a read: the rest of a longer line is a line of its own.
        {"OFF *PT                                                                        "
         "OFF *CRV\n",
         "point conic", ""},
        {"HIDE *PT\n", "", "Info: Unknown noshow option HIDE\n"},
        {"OFF *XYZ\n", "", "Info: Unknown noshow option Off *XYZ\n"},
        {"ON *QQQ\n", "", "Info: Unknown noshow option On *QQQ\n"},
    };
    const std::string path = dir + "/noshow.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::ofstream(path, std::ios::binary) << c.file;
        Kinds k;
        int result = 0;
        const std::string screen =
            screen_of([&] { result = read_noshow_mask(&k.b.block, path.c_str()); });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(k.hidden(), c.hidden);
        EXPECT_EQ(screen, c.printed);
        if (c.printed[0] != '\0') {
            EXPECT_NE(captured().find(c.printed), std::string::npos);
        }
    }
}

TEST_F(DriverTest, NoshowWithoutAFileChangesNothing)
{
    Kinds k;
    EXPECT_EQ(read_noshow_mask(&k.b.block, ""), 0);
    const std::string missing = dir + "/none.txt";
    int result = 0;
    const std::string screen =
        screen_of([&] { result = read_noshow_mask(&k.b.block, missing.c_str()); });
    EXPECT_EQ(result, -1);
    EXPECT_EQ(screen, "    Mask file defined - cannot be opened => " + missing + "\n");
    EXPECT_EQ(k.hidden(), "");
    // A device is no file: it is not read (it would never end).
    EXPECT_EQ(screen_of([&] { result = read_noshow_mask(&k.b.block, "/dev/zero"); }),
              "    Mask file defined - cannot be opened => /dev/zero\n");
    EXPECT_EQ(result, -1);
    // The states of the last read: the kinds not named are -1.
    std::ofstream(dir + "/one.txt") << "OFF DIM\n";
    read_noshow_mask(&k.b.block, (dir + "/one.txt").c_str());
    EXPECT_EQ(noshow_states()[NOSHOW_DIMENSIONS], 0);
    EXPECT_EQ(noshow_states()[NOSHOW_POINTS], -1);
}
