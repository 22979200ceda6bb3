// Reads its input as an information listing, looked up with a key: the input's first
// NUL-separated part is the listing, the second the key. A damaged listing (no line ends, lines
// of any length, bytes of any value, the key at the very end) must give 0 or 1 with a value no
// longer than the listing, never crash, hang or read outside its buffers; asked for the section
// view labels, 0 or 1.
#include <cstddef>
#include <cstdint>
#include <string>

#include "nx/read/views/section_views.h"
#include "nx/write/utilities/listing_file.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = fuzz_split_at_nul(data, size, 2);
    const std::string& listing = parts[0];
    const std::string key = parts[1].empty() ? std::string("Layer") : parts[1];
    Fuzz_Quiet_Stdout quiet;
    Fuzz_Temp_File file("listing_value", reinterpret_cast<const uint8_t*>(listing.data()),
                        listing.size());
    if (!file.ok) return 0;
    std::string value;
    const int found = find_listing_value(file.path, key.c_str(), &value);
    if (found != 0 && found != 1) __builtin_trap();
    if (found == 0 && !value.empty()) __builtin_trap();
    if (value.size() > listing.size()) __builtin_trap();
    // The same listing asked as a view's: either section view label, in their order.
    const int section = section_view_labels_found(
        [&](const char* label, std::string* v) { return find_listing_value(file.path, label, v); });
    if (section != 0 && section != 1) __builtin_trap();
    return 0;
}
