// The character tables of the Kanji and Chinese notes: their sizes and quoted rows, the rules
// they follow (Shift-JIS in order and only JIS X 0201 / 0208; the Chinese fonts' slots in GB 2312
// row-cell order), and the lookups' answers and messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

#include "nx/write/kanji/note_tables.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

long hex(const char* text)
{
    return std::strtol(text, nullptr, 16);
}

TEST(Note_Tables, TheShiftJisTableHolds7038CodesInOrderInTheirTextForm)
{
    ASSERT_EQ(sizeof sjis_table / sizeof sjis_table[0], 7038u);
    EXPECT_STREQ(sjis_table[0].sjis, "0x20");
    EXPECT_STREQ(sjis_table[SJIS_TABLE_ENTRIES - 1].sjis, "0xEAA4");
    long before = -1;
    for (const Sjis_Entry& e : sjis_table) {
        SCOPED_TRACE(e.sjis);
        const long code = hex(e.sjis);
        EXPECT_GT(code, before);
        before = code;
        // Upper-case digits without leading zeros: the text the lookup formats.
        char text[16];
        std::snprintf(text, sizeof text, "0x%lX", code);
        EXPECT_STREQ(e.sjis, text);
        std::snprintf(text, sizeof text, "0x%lX", hex(e.unicode));
        EXPECT_STREQ(e.unicode, text);
        // Neither the vendor rows (0x8740 NEC, from 0xED40 IBM) nor user areas.
        EXPECT_FALSE(code >= 0x8740 && code <= 0x879F);
    }
}

class Note_Lookups : public writer_test::Writer_Test {};

TEST_F(Note_Lookups, ShiftJisPairsGiveTheUnicodeMappingsValues)
{
    struct Case {
        int first, second;
        int result;
        unsigned unit;
    };
    const Case cases[] = {
        {0x88, 0x9F, 0, 0x4E9C},
        {0x81, 0x60, 0, 0x301C},
        {0x81, 0x5F, 0, 0x5C},
        {0x81, 0x7C, 0, 0x2212},
        {0, 0x5C, 0, 0xA5},
        {0, 0x7E, 0, 0x203E},
        {0, 0x20, 0, 0x20},
        {0, 0xA1, 0, 0xFF61},
        {0, 0xDF, 0, 0xFF9F},
        {0xEA, 0xA4, 0, 0x7199},
        {0x87, 0x40, 1, 0x3000},
        {0xED, 0x40, 1, 0x3000},
        {0xEA, 0xA5, 1, 0x3000},
        {0, 0x1F, 1, 0x3000},
        // "0x%X%X" would read 2, 0 as "0x20", the blank: the pair is one code, 0x200.
        {0x2, 0x0, 1, 0x3000},
        {-1, 0x20, 1, 0x3000},
        {0x88, 256, 1, 0x3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.first) + "," + std::to_string(c.second));
        uint16_t unit = 0;
        EXPECT_EQ(sjis_to_unicode(c.first, c.second, &unit), c.result);
        EXPECT_EQ(unit, c.unit);
    }
    const std::string out = messages([] {
        uint16_t unit = 0;
        sjis_to_unicode(0x87, 0x40, &unit);
        sjis_to_unicode(0x2, 0x0, &unit);
        sjis_to_unicode(0x88, 0x9F, &unit);
    });
    EXPECT_TRUE(has(out, "Error locating unicode for sjis '0x8740'\n")) << out;
    EXPECT_TRUE(has(out, "Error locating unicode for sjis '0x200'\n")) << out;
    EXPECT_FALSE(has(out, "unicode for sjis '0x889F'")) << "traced with KWL_DEBUG only";
    set_env("KWL_DEBUG", "1");
    const std::string traced = messages([] {
        uint16_t unit = 0;
        sjis_to_unicode(0x88, 0x9F, &unit);
    });
    EXPECT_TRUE(has(traced, "unicode for sjis '0x889F' = '0x4E9C'\n")) << traced;
    EXPECT_TRUE(has(traced, "unicode as int = '20124', '4e9c'\n")) << traced;
}

// Each font's 245 slots in order of their codes hold GB 2312 by row-cell index, rows 0x2A to
// 0x2F skipped; the box drawing of row 0x29 and unassigned codes have no entry; font 97's code
// 32 is the blank, and font 127's codes 129-149 hold the end of row 0x77.
TEST(Note_Tables, TheChineseTableHolds7370CharactersByTheSlotRule)
{
    ASSERT_EQ(sizeof chinese_table / sizeof chinese_table[0], 7370u);
    std::set<unsigned> gb;
    std::set<std::pair<int, int>> keys;
    int before = -1;
    for (const Chinese_Entry& e : chinese_table) {
        SCOPED_TRACE(std::to_string(e.font) + "/" + std::to_string(e.code));
        EXPECT_GE(e.font, CHINESE_FONT_FIRST);
        EXPECT_LE(e.font, CHINESE_FONT_LAST);
        EXPECT_GT(e.font * 256 + e.code, before);
        before = e.font * 256 + e.code;
        EXPECT_NE(e.gb2312 >> 8, 0x29) << "box drawing";
        EXPECT_FALSE((e.gb2312 >> 8) >= 0x2A && (e.gb2312 >> 8) <= 0x2F);
        if (e.gb2312 != 0) {
            EXPECT_TRUE(gb.insert(e.gb2312).second) << "each GB code once";
        }
        for (int reserved : {10, 13, 34, 36, 39, 60, 64, 91, 128}) EXPECT_NE(e.code, reserved);
    }
    struct Row {
        int font, code;
        unsigned gb, unicode;
    };
    // Rank 9 of font 96 (code 10 is no slot); slot 846 = font 99 rank 111 = code 121, the first
    // hanzi; font 126 code 255 the last slot before font 127's moved row end.
    const Row rows[] = {
        {96, 1, 0x2121, 0x3000}, {96, 11, 0x212A, 0x2015},   {99, 121, 0x3021, 0x554A},
        {97, 32, 0, 0x20},       {127, 129, 0x776C, 0x9EDB}, {127, 149, 0x777E, 0x9F44},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.font) + "/" + std::to_string(r.code));
        const Chinese_Entry* found = nullptr;
        for (const Chinese_Entry& e : chinese_table)
            if (e.font == r.font && e.code == r.code) found = &e;
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->gb2312, r.gb);
        EXPECT_EQ(found->unicode, r.unicode);
    }
}

TEST_F(Note_Lookups, ChineseFontCharactersAndTheirMessages)
{
    struct Case {
        int font, code;
        int result;
        unsigned unit;
    };
    const Case cases[] = {
        {96, 1, 0, 0x3000},   {97, 32, 0, 0x20},
        {99, 121, 0, 0x554A}, {96 - 256, 1 - 256, 0, 0x3000}, // stored from signed bytes
        {96, 10, 1, 0x3000},  {127, 138, 1, 0x3000},
        {127, 1, 1, 0x3000},  {95, 1, 1, 0x3000},
        {128, 1, 1, 0x3000},  {96, 256, 1, 0x3000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.font) + "/" + std::to_string(c.code));
        uint16_t unit = 0;
        EXPECT_EQ(cadds_chinese_to_unicode(c.font, c.code, &unit), c.result);
        EXPECT_EQ(unit, c.unit);
    }
    const std::string out = messages([] {
        uint16_t unit = 0;
        cadds_chinese_to_unicode(96, 10, &unit);
        cadds_chinese_to_unicode(99, 121, &unit);
    });
    EXPECT_TRUE(has(out, "Error locating unicode for CADDS chinese row '96' col '10'\n")) << out;
    EXPECT_TRUE(has(out, "unicode as int = '21834', '554a'\n")) << "always: " << out;
    EXPECT_FALSE(has(out, "unicode for cadds chinese Font")) << out;
    set_env("KWL_DEBUG", "1");
    const std::string traced = messages([] {
        uint16_t unit = 0;
        cadds_chinese_to_unicode(99, 121, &unit);
    });
    EXPECT_TRUE(has(traced, "unicode for cadds chinese Font '99', char '121' = '0x554A'\n"))
        << traced;
}

} // namespace
