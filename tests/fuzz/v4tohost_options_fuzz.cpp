// The outside input of v4tohost besides the model: its command line and its mask file. The
// input is split at NUL bytes: the first part is the mask file, the rest are the keyword words
// of a command line. The options are parsed, the masks reset with the mask file read, and the
// option table printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "programs/v4tohost/host_masks.h"
#include "programs/v4tohost/host_option_table.h"
#include "programs/v4tohost/host_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/fuzz_quiet_stdout.h"
#include "tests/fuzz/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> parts = fuzz_split_at_nul(data, size, 1);
    const std::string& mask = parts[0];
    Fuzz_Temp_File mask_file("host_mask_fuzz", reinterpret_cast<const uint8_t*>(mask.data()),
                             mask.size());
    if (!mask_file.ok) return 0;
    std::vector<std::string> words = {"v4tohost", "in.model", "out.prt", "mask", mask_file.path};
    words.insert(words.end(), parts.begin() + 1, parts.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    static char mask_name[MASK_NAME_SIZE];
    {
        Fuzz_Quiet_Stdout quiet;
        if (parse_catia_to_nx_options(static_cast<int>(words.size()), argv.data(), mask_name) ==
            0) {
            progress_log.progress_file = sink;
            print_pending_option_notes();
            reset_masks_and_read_mask_file(mask_name);
            print_options_table(mask_name);
            progress_log.progress_file = nullptr;
        }
    }
    // The next input starts from the defaults; no progress file of its own.
    progress_log.progress_path[0] = '\0';
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    clear_mask_lists();
    run_status = Run_Status{0, 0};
    return 0;
}
