// Reads its input as an ABC font file, both from an open file and by name through KW_TFONT_DIR,
// then takes every row's widths. A damaged file must give the file's table or the built-in one,
// never crash, hang or read outside a line; whatever is read holds finite widths only.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_table(const Abc_Font_Table& t)
{
    for (int code = -1; code <= ABC_FONT_CODES; ++code) {
        double advance = 0, gap_step = 0, gap = 0;
        get_abc_char_widths(code, &t, 2.5, &advance, &gap_step, &gap);
        check(std::isfinite(advance) && std::isfinite(gap_step) && std::isfinite(gap));
    }
}

// The same file by name: the folder and the name split at the last '/'.
void read_by_name(const char* path)
{
    const std::string whole = path;
    const size_t slash = whole.rfind('/');
    const std::string named = whole + ".txt";
    if (std::rename(path, named.c_str()) != 0) return;
    setenv("KW_TFONT_DIR", whole.substr(0, slash).c_str(), 1);
    read_nx_write_environment();
    Abc_Font_Table t{};
    read_abc_font_file(whole.substr(slash + 1).c_str(), &t);
    check_table(t);
    std::rename(named.c_str(), path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("nx_abc_font", data, size);
    if (!file.ok) return 0;
    if (FILE* f = std::fopen(file.path, "r")) {
        Abc_Font_Table t{};
        const bool read = read_abc_font_lines(f, &t);
        std::fclose(f);
        check(read || t.rows[0].advance == 0);
        check_table(t);
    }
    read_by_name(file.path);
    return 0;
}
