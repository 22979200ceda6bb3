// The outside input of v4toneutral besides the model: its command line and its
// mask file (also read as an attribute include file). The input is split at NUL bytes: the first part is the mask file,
// the rest are the keyword words of a command line. The options are parsed,
// the masks reset with the mask file read, and the option table printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "store_ops/reports/attribute_report.h"
#include "programs/v4toneutral/neutral_options.h"
#include "programs/v4toneutral/option_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/fuzz_quiet_stdout.h"
#include "tests/fuzz/fuzz_temp_file.h"

namespace {} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> parts = fuzz_split_at_nul(data, size, 1);
    const std::string& mask = parts[0];
    Fuzz_Temp_File mask_file("mask_fuzz", reinterpret_cast<const uint8_t*>(mask.data()),
                             mask.size());
    if (!mask_file.ok) return 0;
    char* mask_path = mask_file.path;
    std::vector<std::string> words = {"v4toneutral", "in.model", "out.kvn", "mask", mask_path};
    words.insert(words.end(), parts.begin() + 1, parts.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    static char mask_name[MASK_NAME_SIZE];
    {
        Fuzz_Quiet_Stdout quiet;
        if (parse_catia_to_gco_options(static_cast<int>(words.size()), argv.data(), mask_name) ==
            0) {
            progress_log.progress_file = sink;
            print_pending_option_lines();
            reset_neutral_masks(mask_name);
            print_neutral_options(mask_name);
            progress_log.progress_file = nullptr;
        }
        // The same bytes as an attribute include file.
        std::vector<std::string> names;
        read_include_list(mask_path, &names);
    }
    // The next input starts from the defaults; no progress file of its own.
    progress_log.progress_path[0] = '\0';
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    clear_mask_lists();
    run_status = Run_Status{0, 0};
    return 0;
}
