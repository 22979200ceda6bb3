// Reads its input as a layer visibility mapping file. A damaged file must never crash, hang or
// read outside a line; a file that opens reads with 0, and a layer whose entry is not 1 must be
// one the file names. The debug listing and every message channel are on, so each line is
// formatted too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "nx/write/master_model/drawing_part_display.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "tests/fuzz/support/fuzz_nx_writer_files.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

void check(bool ok)
{
    if (!ok) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_nx_writer_files_initialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz_Temp_File file("layer_vis_map", data, size);
    if (!file.ok) return 0;
    fuzz_nx_writer_all_channels_on();
    int map[NX_DRAWING_LAYER_COUNT];
    check(read_layer_vis_map_file(file.path, map) == 0);
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (int i = 0; i < NX_DRAWING_LAYER_COUNT; ++i)
        if (map[i] != NX_LAYER_VIS_KEEP)
            check(text.find(std::to_string(i + 1)) != std::string::npos);
    progress_log.progress_file = nullptr;
    return 0;
}
