// Reads its input as a centre line's information listing: the input's first NUL-separated part
// is the listing, the second the section asked (both "Start" and "End" when it is empty). A
// damaged listing (no line ends, lines of any length, '=' missing, numbers out of range or none,
// bytes of any value) must give 0 with the point untouched or 1 with three finite coordinates,
// never crash, hang or read outside its buffers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nx/read/pmi/curve_pmi/centerlines.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check_point(const char* path, const char* section)
{
    constexpr double untouched = -12345.25;
    double point[3] = {untouched, untouched, untouched};
    const int found = read_listing_point(path, section, point);
    if (found != 0 && found != 1) __builtin_trap();
    for (const double c : point) {
        if (found == 0 && c != untouched) __builtin_trap();
        if (found == 1 && !std::isfinite(c)) __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<std::string> parts = fuzz_split_at_nul(data, size, 2);
    const std::string& listing = parts[0];
    Fuzz_Quiet_Stdout quiet;
    Fuzz_Temp_File file("listing_point", reinterpret_cast<const uint8_t*>(listing.data()),
                        listing.size());
    if (!file.ok) return 0;
    if (!parts[1].empty()) {
        check_point(file.path, parts[1].c_str());
        return 0;
    }
    check_point(file.path, "Start");
    check_point(file.path, "End");
    return 0;
}
