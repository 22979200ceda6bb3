// Treats its input as a neutral file (.kvn): get_gco reads it, text or binary by its magic, into
// a fresh block (the polygon conversion of marked facetted solids included), and the block is
// freed. Every message channel is on, so that the lines of each failure are formatted too.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/polygon_conversion.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The screen channel writes to the standard output.
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, STDOUT_FILENO);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    Fuzz_Temp_File file("neutral_file_fuzz", data, size);
    if (!file.ok) return 0;
    progress_log.progress_file = sink;
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
    progress_log.debug_on = progress_log.read_ents_on = 1;
    reset_polygon_conversion_notes();
    GCO_Block block{nullptr, 0, 0, -1};
    get_gco(file.path, &block);
    free_gco_block(&block);
    progress_log.progress_file = nullptr;
    units_factor = 1.0;
    return 0;
}
