// Reads its input as a pattern mapping file and as a pattern transform file, for the reference
// VALVE1 and for the input's first word (so that some line matches). A damaged file must give
// its message and no entry, never crash, hang or read outside a line; what is read holds one to
// five patterns whose names are non-empty and within a line. Every message channel is on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "nx/write/assemblies/pattern_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_nx_writer_files.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

std::string first_word(const uint8_t* data, size_t size)
{
    size_t i = 0;
    while (i < size && (data[i] == ' ' || data[i] == '\t')) ++i;
    std::string w;
    while (i < size && w.size() < NX_PATTERN_LINE_MAX && data[i] > ' ' && data[i] != 0x7f)
        w.push_back(static_cast<char>(data[i++]));
    return w;
}

void read_map(const char* path, const std::string& reference)
{
    Pattern_List list;
    const int r = read_pattern_map_file(path, 100, 50, reference.c_str(), &list);
    check(r == 0 || r == 1);
    check(r == 0 ? !list.entries.empty() && list.entries.size() <= NX_PATTERN_LIST_MAX
                 : list.entries.empty());
    for (const Pattern_Entry& e : list.entries)
        check(!e.file.empty() && e.file.size() <= NX_PATTERN_LINE_MAX);
}

void read_transform(const char* path, const std::string& reference)
{
    double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, o[3] = {1, 2, 3};
    const int r = read_pattern_transform_file(path, reference.c_str(), m, o);
    check(r == 0);
    const bool reset = m[0] == 1 && o[0] == 0;
    check(reset ? m[1] == 0 && m[4] == 1 && o[2] == 0 : m[1] == 1 && o[2] == 3);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_nx_writer_files_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("pattern_files", data, size);
    if (!file.ok) return 0;
    fuzz_nx_writer_all_channels_on();
    const std::string word = first_word(data, size);
    for (const std::string& reference : {std::string("VALVE1"), word}) {
        read_map(file.path, reference);
        read_transform(file.path, reference);
    }
    progress_log.progress_file = nullptr;
    return 0;
}
