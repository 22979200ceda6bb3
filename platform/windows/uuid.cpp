#include "platform/windows/uuid.h"

#include <cerrno>
#include <cstdio>
#include <sys/random.h>

int platform_uuid_create(Platform_Uuid* uuid)
{
    if (uuid == nullptr) return EINVAL;
    size_t got = 0;
    while (got < sizeof uuid->bytes) {
        const ssize_t n = getrandom(uuid->bytes + got, sizeof uuid->bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        got += static_cast<size_t>(n);
    }
    uuid->bytes[6] = static_cast<uint8_t>((uuid->bytes[6] & 0x0f) | 0x40); // version 4
    uuid->bytes[8] = static_cast<uint8_t>((uuid->bytes[8] & 0x3f) | 0x80); // RFC 4122 variant
    return 0;
}

int platform_uuid_to_string(const Platform_Uuid* uuid, char* text)
{
    if (uuid == nullptr || text == nullptr) return EINVAL;
    const uint8_t* b = uuid->bytes;
    std::snprintf(text, PLATFORM_UUID_TEXT_LENGTH + 1,
                  "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", b[0],
                  b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13],
                  b[14], b[15]);
    return 0;
}
