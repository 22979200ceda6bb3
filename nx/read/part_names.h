// The name an NX part path is opened and looked up under: the part opening, the driver's part tag
// and the entity reader's part tag all take it from here, so that a part is found under the name
// it was loaded as.
#pragma once

#include <cstring>
#include <string>
#include <strings.h>

constexpr const char* NX_PART_EXTENSION = ".prt";
constexpr const char* NX_JT_EXTENSION = ".jt";

// ".prt" added unless the path ends in ".jt" or, in any case, ".prt".
inline std::string nx_read_opened_name(const std::string& path)
{
    const std::size_t jt = std::strlen(NX_JT_EXTENSION), prt = std::strlen(NX_PART_EXTENSION);
    const bool is_jt =
        path.size() >= jt && path.compare(path.size() - jt, jt, NX_JT_EXTENSION) == 0;
    const bool is_prt =
        path.size() >= prt && strcasecmp(path.c_str() + path.size() - prt, NX_PART_EXTENSION) == 0;
    return is_jt || is_prt ? path : path + NX_PART_EXTENSION;
}
