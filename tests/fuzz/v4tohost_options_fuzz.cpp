// The outside input of v4tohost besides the model: its command line and its mask file. The
// input is split at NUL bytes: the first part is the mask file, the rest are the keyword words
// of a command line. The options are parsed, the masks reset with the mask file read, and the
// option table printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/v4tohost/host_masks.h"
#include "programs/v4tohost/host_option_table.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_command_line.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"
#include "tests/fuzz/support/fuzz_v4_reader_reset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> parts = fuzz_split_at_nul(data, size, 1);
    const std::string& mask = parts[0];
    Fuzz_Temp_File mask_file("host_mask_fuzz", reinterpret_cast<const uint8_t*>(mask.data()),
                             mask.size());
    if (!mask_file.ok) return 0;
    Fuzz_Command_Line line({"v4tohost", "in.model", "out.prt", "mask", mask_file.path},
                           parts.begin() + 1, parts.end());
    static char mask_name[MASK_NAME_SIZE];
    {
        Fuzz_Quiet_Stdout quiet;
        if (parse_catia_to_nx_options(line.argc(), line.argv.data(), mask_name) == 0) {
            progress_log.progress_file = sink;
            print_pending_option_notes();
            reset_masks_and_read_mask_file(mask_name);
            print_options_table(mask_name);
            progress_log.progress_file = nullptr;
        }
    }
    fuzz_reset_v4_reader();
    return 0;
}
