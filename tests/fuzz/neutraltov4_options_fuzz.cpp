// The outside input of neutraltov4 besides the neutral file (the reader's own
// target): its command line, its mask file and the NOSHOW element file. The
// input is split at NUL bytes: the first part is the mask file, the second the
// NOSHOW file, the rest are the keyword words of a command line. The options
// are parsed, the mask file read, the option table printed and the NOSHOW file
// applied to a small block.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/write/driver/noshow_mask.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "programs/neutraltov4/kvn_mask_file.h"
#include "programs/neutraltov4/kvn_option_table.h"
#include "programs/neutraltov4/kvn_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_command_line.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

// A point, a conic and a face, standalone, for the NOSHOW lines to hide.
void apply_noshow(const char* path)
{
    GCO_Block block{};
    expand_gco_block(&block, 4);
    const int types[] = {GCO_POINT, GCO_CONIC, GCO_FACE};
    for (int type : types) {
        GCO_Data& s = block.gco_data[block.num_ents++];
        s.he_id = block.num_ents;
        s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 0, 'y', 'n');
    }
    read_noshow_mask(&block, path);
    free_gco_block(&block);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> parts = fuzz_split_at_nul(data, size, 2);
    Fuzz_Temp_File mask_file("kvn_mask_fuzz", reinterpret_cast<const uint8_t*>(parts[0].data()),
                             parts[0].size());
    Fuzz_Temp_File noshow_file("kvn_noshow_fuzz", reinterpret_cast<const uint8_t*>(parts[1].data()),
                               parts[1].size());
    if (!mask_file.ok || !noshow_file.ok) return 0;
    Fuzz_Command_Line line({"neutraltov4", "in.kvn", "out.model", "TITLE", "mask", mask_file.path},
                           parts.begin() + 2, parts.end());
    static char mask_name[MASK_NAME_SIZE];
    {
        Fuzz_Quiet_Stdout quiet;
        if (parse_gco_to_catia_options(line.argc(), line.argv.data(), mask_name) == 0) {
            progress_log.progress_file = sink;
            read_mask_file_abbreviated(mask_name);
            print_gco_to_catia_options(mask_name);
            apply_noshow(noshow_file.path);
            progress_log.progress_file = nullptr;
        }
    }
    // The next input starts from the defaults; no progress file of its own.
    progress_log.progress_path[0] = '\0';
    reset_catia_write_settings();
    run_status = Run_Status{0, 0};
    return 0;
}
