// UUIDs: the stand-in for UuidCreate and UuidToStringA (RpcStringFreeA has nothing to free: the
// text is written into the caller's buffer). A new UUID is random (version 4) from the system's
// random source.
#pragma once

#include <cstdint>

constexpr int PLATFORM_UUID_TEXT_LENGTH = 36; // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"

struct Platform_Uuid {
    uint8_t bytes[16];
};

// 0, or the errno of the random source that could not be read.
int platform_uuid_create(Platform_Uuid* uuid);
// The lower-case text of the UUID into text (PLATFORM_UUID_TEXT_LENGTH + 1 bytes). 0, or EINVAL
// for a null argument.
int platform_uuid_to_string(const Platform_Uuid* uuid, char* text);
