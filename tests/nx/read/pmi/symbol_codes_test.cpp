// The drafting symbol table: both forms of a code give one row, unmapped rows write "XXXX"
// without a terminator, codes without a row leave the buffer alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "nx/read/pmi/symbol_codes.h"

namespace {

struct Mapped_Case {
    int code;
    const char* hex;
};

TEST(Ug_Symbol_To_Unicode, MappedCodesInEitherFormGiveTheirDigitsAndATerminator)
{
    const Mapped_Case cases[] = {{130, "00B0"},  {-126, "00B0"}, {131, "2300"}, {132, "00B1"},
                                 {-124, "00B1"}, {140, "03A9"},  {159, "2AFD"}, {164, "2330"},
                                 {176, "24BA"},  {-80, "24BA"},  {200, "2223"}, {-56, "2223"}};
    for (const Mapped_Case& c : cases) {
        char hex[6] = "?????";
        EXPECT_EQ(ug_symbol_to_unicode(c.code, hex), 1) << c.code;
        EXPECT_STREQ(hex, c.hex) << c.code;
    }
}

TEST(Ug_Symbol_To_Unicode, UnmappedRowsWriteFourXsAndNoTerminator)
{
    for (int code : {146, -110, 165, -91, 173, -83}) {
        char hex[6] = "?????";
        EXPECT_EQ(ug_symbol_to_unicode(code, hex), 0) << code;
        EXPECT_EQ(std::string(hex, 5), "XXXX?") << code;
    }
}

TEST(Ug_Symbol_To_Unicode, CodesWithoutARowLeaveTheBufferUntouched)
{
    for (int code : {201, -55, 134, -122, 65, 0, 31, 129, 128, 177, 199, 255, -1, 1000, -1000}) {
        char hex[6] = "?????";
        EXPECT_EQ(ug_symbol_to_unicode(code, hex), 0) << code;
        EXPECT_STREQ(hex, "?????") << code;
    }
}

} // namespace
