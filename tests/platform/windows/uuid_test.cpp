// UUIDs from the system's random source and their text.
#include "platform/windows/uuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace {

TEST(Platform_Uuid, TheTextOfKnownBytes)
{
    Platform_Uuid u;
    // Byte i becomes 0x11 times i, from 0x00 to 0xff (15 * 17 = 255), so each byte's place in the
    // text can be seen.
    for (int i = 0; i < 16; ++i) u.bytes[i] = static_cast<uint8_t>(i * 17);
    char text[PLATFORM_UUID_TEXT_LENGTH + 1];
    ASSERT_EQ(platform_uuid_to_string(&u, text), 0);
    EXPECT_STREQ(text, "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(platform_uuid_to_string(nullptr, text), EINVAL);
    EXPECT_EQ(platform_uuid_to_string(&u, nullptr), EINVAL);
    EXPECT_EQ(platform_uuid_create(nullptr), EINVAL);
}

TEST(Platform_Uuid, NewUuidsAreVersionFourAndDiffer)
{
    std::set<std::string> seen;
    for (int n = 0; n < 64; ++n) {
        Platform_Uuid u;
        ASSERT_EQ(platform_uuid_create(&u), 0);
        // The high four bits of byte 6 hold the version, and the top two bits of byte 8 the
        // variant, binary 10: that byte lies between 0x80 and 0xbf.
        EXPECT_EQ(u.bytes[6] >> 4, 4);
        EXPECT_EQ(u.bytes[8] >> 6, 2);
        char text[PLATFORM_UUID_TEXT_LENGTH + 1];
        platform_uuid_to_string(&u, text);
        // Asserted first, so the loop below stays within the text.
        ASSERT_EQ(std::strlen(text), 36u);
        for (int i = 0; i < 36; ++i)
            EXPECT_TRUE(i == 8 || i == 13 || i == 18 || i == 23 ? text[i] == '-'
                                                                : std::isxdigit(text[i]) != 0)
                << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}

} // namespace
