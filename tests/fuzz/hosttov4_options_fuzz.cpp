// The outside input of hosttov4 besides the part file (the QPRT loader's target): its command
// line and its mask file. The input is split at NUL bytes: the first byte chooses the parser's
// variant (odd: the add-in's), the first part after it is the mask file, the rest are the keyword
// words of a command line. The options are parsed, the mask file read and the option table
// printed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_mask_file.h"
#include "programs/hosttov4/nxv4_option_table.h"
#include "programs/hosttov4/nxv4_options.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_command_line.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FILE* sink = std::fopen("/dev/null", "w");
    if (size == 0) return 0;
    const Nxv4_Parse_Options options{(data[0] & 1) != 0};
    std::vector<std::string> parts = fuzz_split_at_nul(data + 1, size - 1, 1);
    Fuzz_Temp_File mask_file("nxv4_mask_fuzz", reinterpret_cast<const uint8_t*>(parts[0].data()),
                             parts[0].size());
    if (!mask_file.ok) return 0;
    Fuzz_Command_Line line({"hosttov4", "in.prt", "out.model", "TITLE", "mask", mask_file.path},
                           parts.begin() + 1, parts.end());
    static char mask_name[NXV4_MASK_NAME_SIZE];
    {
        Fuzz_Quiet_Stdout quiet;
        if (parse_nx_to_catia_options(line.argc(), line.argv.data(), mask_name, options) == 0) {
            progress_log.progress_file = sink;
            read_mask_file_on_off(mask_name);
            print_nx_to_catia_options(mask_name);
            progress_log.progress_file = nullptr;
        }
    }
    // The next input starts from the defaults (the search path copy freed); no progress file of
    // its own.
    progress_log.progress_path[0] = '\0';
    reset_run_settings();
    run_status = Run_Status{0, 0};
    return 0;
}
