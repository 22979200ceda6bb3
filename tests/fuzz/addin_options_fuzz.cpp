// The outside input of the add-in's option sets and options files: the
// translator's option words, the mask file, a kw_cfile options file, the
// dialog options file, a kw_ifile file, a configuration's arguments and a
// cache file. The input is split at NUL bytes: the first part is written to a
// file that is read as the add-in's mask file and as an options file (also
// named by "kw_cfile" on the neutral set's command line) by every reader; the
// rest are option words given to each of the four sets, whose tables are then
// printed, and the lines of a dialog options file that the first part is
// merged into. The whole input, NUL bytes and all, is also a cache file and a
// kw_ifile file; the second part is a value written to the cache.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/config/cache_files.h"
#include "addin/config/cfile_options.h"
#include "addin/config/options_files.h"
#include "addin/options/mask_file_addin.h"
#include "addin/options/option_sets.h"
#include "addin/options/option_tables.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

std::vector<std::string> split(const uint8_t* data, size_t size)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            parts.emplace_back();
        else
            parts.back() += static_cast<char>(data[i]);
    }
    return parts;
}

using Parser = int (*)(int, char**, Mask_Path_Buffer&);
using Printer = void (*)(const char*);

struct Option_Set {
    const char* program;
    Parser parse;
    Printer print;
};

const Option_Set sets[] = {
    {"hosttocadds", parse_nx_to_cadds_options, print_nx_to_cadds_options},
    {"hosttov5", parse_nx_to_catia5_options, print_nx_to_catia5_options},
    {"hosttoneutral", parse_nx_to_gco_options, print_nx_to_gco_options},
    {"hosttopdf", parse_nx_to_3dpdf_options, print_nx_to_3dpdf_options},
};

void run_set(const Option_Set& set, const std::vector<std::string>& options, const char* file)
{
    static Mask_Path_Buffer mask;
    static FILE* sink = std::fopen("/dev/null", "w");
    std::vector<std::string> words = {set.program, "part.prt", "out.file", "kw_cfile", file};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    if (set.parse(static_cast<int>(argv.size()), argv.data(), mask) != 0) return;
    read_mask_file_addin(file);
    progress_log.progress_file = sink;
    set.print(mask);
    progress_log.progress_file = nullptr;
}

// The add-in's argument list with the file named in both forms.
void read_input_forms(const std::vector<std::string>& options, const char* file)
{
    std::vector<std::string> ifile = {"", "kw_ifile", file};
    std::vector<std::string> cfile = {"hosttoX", "in.prt", "out.file", "kw_cfile", file};
    for (std::vector<std::string>* words : {&ifile, &cfile}) {
        words->insert(words->end(), options.begin(), options.end());
        std::vector<const char*> argv;
        for (const std::string& w : *words) argv.push_back(w.c_str());
        int count = 0;
        char** list = nullptr;
        if (read_input_options_file(static_cast<int>(argv.size()), argv.data(), 2, 1, &count,
                                    &list) == 0)
            free_argument_list(count, list);
    }
}

// The option words as a dialog options file, with the file's lines merged in.
void merge_into_options(const std::vector<std::string>& options, const char* file)
{
    std::string lines;
    for (const std::string& w : options) lines += w + "\n";
    for (bool interactive : {true, false}) {
        Fuzz_Temp_File target("addin_options_fuzz_merge",
                              reinterpret_cast<const uint8_t*>(lines.data()), lines.size());
        if (!target.ok) return;
        merge_configuration_arguments(target.path, file, interactive);
        int count = 0;
        char** list = nullptr;
        if (read_options_file_lines(target.path, "", 5, &count, &list) == 0)
            free_argument_list(count, list);
    }
}

// The cache folder under a folder of the target's own, found once.
void cache_round(const uint8_t* data, size_t size, const std::string& value)
{
    static char appdata[] = "/tmp/quillon_addin_options_fuzz_appdata_XXXXXX";
    static const bool made = mkdtemp(appdata) != nullptr && setenv("APPDATA", appdata, 1) == 0 &&
                             std::atexit([] { platform_remove_tree(appdata); }) == 0;
    if (!made) return;
    const std::string path = std::string(appdata) + "/quillon/" + CACHE_OUTPUT_DIR;
    if (find_cache_dir() != 0) return;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    std::string read;
    read_cache_file(CACHE_OUTPUT_DIR, &read);
    if (write_cache_file(CACHE_OUTPUT_DIR, value.c_str()) != 0) return;
    // A value written is read back, up to a line end in it.
    std::string expected = value.substr(0, value.find('\n'));
    if (!expected.empty() && expected.back() == '\r') expected.pop_back();
    if (read_cache_file(CACHE_OUTPUT_DIR, &read) != 0 || read != expected) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // No options file of the machine's: only the input's.
    static const bool environment_cleared =
        (unsetenv("KW_CFILE"), setenv("HOME", "/nonexistent", 1), true);
    (void)environment_cleared;
    std::vector<std::string> parts = split(data, size);
    Fuzz_Temp_File file("addin_options_fuzz", reinterpret_cast<const uint8_t*>(parts[0].data()),
                        parts[0].size());
    if (!file.ok) return 0;
    const std::vector<std::string> options(parts.begin() + 1, parts.end());
    // The screen lines go nowhere.
    std::fflush(stdout);
    const int saved_stdout = dup(1);
    const int null_fd = open("/dev/null", O_WRONLY);
    dup2(null_fd, 1);
    close(null_fd);
    for (const Option_Set& set : sets) run_set(set, options, file.path);
    int count = 0;
    char** list = nullptr;
    if (read_cfile_options(file.path, NEUTRAL_CFILE_CODE, 2, &count, &list) == 0)
        free_argument_list(count, list);
    if (read_options_file_lines(file.path, "", 5, &count, &list) == 0)
        free_argument_list(count, list);
    read_input_forms(options, file.path);
    merge_into_options(options, file.path);
    Fuzz_Temp_File whole("addin_options_fuzz_whole", data, size);
    if (whole.ok) read_input_forms(options, whole.path);
    cache_round(data, size, options.empty() ? std::string() : options[0]);
    std::fflush(stdout);
    dup2(saved_stdout, 1);
    close(saved_stdout);
    // The next input starts from the defaults; no progress file of its own.
    progress_log.progress_path[0] = '\0';
    return 0;
}
