// Reads its input as a drawing prefix mapping file. A damaged file must never crash, hang or
// read outside a line; a file that opens reads with 0, every entry and word is lower case and
// no longer than a line, and every drawing name maps to a target the file gave or to "dr". The
// debug listing and every message channel are on, so each entry is formatted too.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/master_model/drawing_part_names.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/fuzz/fuzz_nx_writer_files.h"
#include "tests/fuzz/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

void check_word(const std::string& word)
{
    check(!word.empty() && word.size() <= static_cast<size_t>(NX_MAPPING_LINE_MAX));
    for (char c : word) check(!(c >= 'A' && c <= 'Z'));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_nx_writer_files_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("dwg_prefix_map", data, size);
    if (!file.ok) return 0;
    fuzz_nx_writer_all_channels_on();
    std::vector<Dwg_Prefix_Map> maps;
    check(read_dwg_prefix_map_file(file.path, &maps) == 0);
    for (const Dwg_Prefix_Map& m : maps) {
        check_word(m.target);
        for (const std::string& o : m.originals) check_word(o);
    }
    // The input's first line as a drawing name.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = text.substr(0, text.find('\n'));
    const std::string target = map_drawing_prefix(name.c_str(), maps);
    bool given = target == NX_DWG_PREFIX_DEFAULT;
    for (const Dwg_Prefix_Map& m : maps) given = given || m.target == target;
    check(given);
    progress_log.progress_file = nullptr;
    return 0;
}
