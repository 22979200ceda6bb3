// Reads its input as a font mapping file in every font mode. A damaged file must never crash,
// hang or read past a line: the table never holds more than its entries, every word is lower
// case, non-empty and within its field, and in the number mode every source is digits of a
// number up to 29. The input then goes through the once-per-run read of the font lookup, each
// mode naming fonts from it, every channel on so each message is formatted too.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "tests/fuzz/support/fuzz_nx_writer_files.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_word(const char* word, size_t room)
{
    const size_t n = strnlen(word, room + 1);
    check(n > 0 && n <= room);
    for (size_t i = 0; i < n; ++i) check(!isupper(static_cast<unsigned char>(word[i])));
}

// The font modes: numbers, CATIA V4 names, mapped names, keywords.
constexpr int FUZZ_MODES[] = {0, 1, 5, 2};
constexpr int FUZZ_NUMBER_MODE = 0;
constexpr int FUZZ_SOURCE_NUMBER_MAX = 29;

void check_table(const Font_Map_Table& t, int mode)
{
    check(t.count >= 0 && t.count <= FONT_MAP_ENTRIES_MAX);
    for (int i = 0; i < t.count; ++i) {
        check_word(t.entries[i].source, FONT_MAP_SOURCE_MAX);
        check_word(t.entries[i].target, TEXT_FONT_NAME_MAX);
        if (mode != FUZZ_NUMBER_MODE) continue;
        for (const char* p = t.entries[i].source; *p != '\0'; ++p)
            check(isdigit((unsigned char)*p));
        check(atoi(t.entries[i].source) <= FUZZ_SOURCE_NUMBER_MAX);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_nx_writer_files_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("font_mapping", data, size);
    if (!file.ok) return 0;
    fuzz_nx_writer_all_channels_on();
    for (int mode : FUZZ_MODES) {
        FILE* f = fopen(file.path, "r");
        if (f == nullptr) return 0;
        Font_Map_Table table;
        read_font_mapping_lines(f, file.path, mode, &table);
        fclose(f);
        check_table(table, mode);

        reset_font_mapping();
        nx_write_settings.tfont_file = file.path;
        nx_write_settings.tfont_mode = NX_TFONT_KEYWORD;
        nx_write_run.gco_source_system = mode;
        char name[] = "Special-Font";
        char nx_name[NX_FONT_NAME_SIZE];
        for (int n = 0; n <= FUZZ_SOURCE_NUMBER_MAX + 1; ++n) {
            check(map_text_font_ug(n, name, nx_name, 0) == 0);
            check(strnlen(nx_name, NX_FONT_NAME_SIZE) < static_cast<size_t>(NX_FONT_NAME_SIZE));
        }
        check_table(font_map_table(), mode);
    }
    reset_font_mapping();
    progress_log.progress_file = nullptr;
    return 0;
}
