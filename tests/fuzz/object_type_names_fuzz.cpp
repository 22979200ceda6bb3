// Reads its input as an installation's uf_object_types.h: lines of any length and bytes of any
// value must be read without a crash, hang or read outside a buffer, and the names read once
// for a read must be those read from the file for each object.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nx/read/profiles/object_type_names.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

// Enough pairs to reach every kind of line; each is a read of the whole file.
constexpr std::size_t PAIRS_CHECKED = 64;

std::vector<std::pair<int, int>> pairs_to_check(const Nx_Object_Type_Names& names)
{
    std::vector<std::pair<int, int>> pairs = {{0, 0}, {70, 3}, {-1, -1}};
    for (const auto& [key, name] : names.subtypes) {
        if (pairs.size() >= PAIRS_CHECKED) break;
        pairs.push_back(key);
        if (key.second < INT_MAX)
            pairs.emplace_back(key.first, key.second + 1); // a subtype the type may not list
    }
    for (const auto& [type, name] : names.types) {
        if (pairs.size() >= PAIRS_CHECKED) break;
        pairs.emplace_back(type, -7);
    }
    return pairs;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("object_types", data, size);
    if (!file.ok) return 0;
    const Nx_Object_Type_Names names = read_object_type_names(file.path);
    if (!names.found) __builtin_trap();
    for (const auto& [type, subtype] : pairs_to_check(names)) {
        const std::string once = object_type_name_from_table(names, type, subtype);
        if (once != object_type_name_from_header(file.path, type, subtype)) __builtin_trap();
        if (once.find('_') != std::string::npos) __builtin_trap();
    }
    return 0;
}
