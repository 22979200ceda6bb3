// The output folder a dialog proposes: the cached folder of an earlier session (once), a usable
// KW_OUT_DIR, the part's own folder, or the temporary folder.
#include "hostaddin/host/output_dir.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "addin/config/cache_files.h"
#include "addin/options/addin_settings.h"
#include "hostaddin/host/addin_session.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

constexpr const char* OUT_DIR_VARIABLE = "KW_OUT_DIR";

bool is_separator(char c)
{
    return c == '/' || c == '\\';
}

size_t last_separator(const std::string& text)
{
    return text.find_last_of("/\\");
}

// The first call of a session outside the pipeline puts the cached folder into KW_OUT_DIR.
void restore_cached_output_dir()
{
    if (addin_session.output_dir_cache_read || addin_options.run.pipeline_mode != PIPELINE_OFF)
        return;
    addin_session.output_dir_cache_read = true;
    std::string cached;
    if (read_cache_file(CACHE_OUTPUT_DIR, &cached) == 0 && !cached.empty())
        setenv(OUT_DIR_VARIABLE, cached.c_str(), 1);
}

// KW_OUT_DIR without one trailing separator, when it names an existing folder; else "".
std::string usable_out_dir()
{
    const char* value = std::getenv(OUT_DIR_VARIABLE);
    if (value == nullptr) return "";
    std::string folder = value;
    if (folder.size() > 1 && is_separator(folder.back())) folder.pop_back();
    if (folder.empty() || !dir_exists(folder.c_str())) {
        const char* missing = "INFO : Output directory '%s' specified (with env KW_OUT_DIR) "
                              "does not exist\n";
        print_screen_message(missing, folder.c_str());
        print_info_message(missing, folder.c_str());
        print_screen_message("INFO : Please create and re-try\n");
        print_info_message("INFO : Please create and re-try\n");
        return "";
    }
    print_info_message("INFO : Output directory '%s' specified (with env KW_OUT_DIR)\n",
                       folder.c_str());
    return folder;
}

// The leaf name of the part and, for a file name outside the pipeline, the part's folder.
void split_part_name(const std::string& name, std::string* folder, std::string* base_name)
{
    if (!name.empty() && (name[0] == '@' || name[0] == '%')) {
        // An NX Manager name: the revision after the last separator goes, the part number stays.
        std::string rest = name.substr(0, std::min(last_separator(name), name.size()));
        size_t cut = last_separator(rest);
        *base_name =
            cut != std::string::npos && cut + 1 < rest.size() ? rest.substr(cut + 1) : rest;
        return;
    }
    size_t cut = last_separator(name);
    if (cut == std::string::npos) {
        *base_name = name;
        return;
    }
    *base_name = name.substr(cut + 1);
    if (addin_options.run.pipeline_mode == PIPELINE_OFF) *folder = name.substr(0, cut + 1);
}

// The text before the first '.' that is not the first character.
void drop_extension(std::string* base_name)
{
    size_t dot = base_name->find('.', 1);
    if (dot != std::string::npos) base_name->resize(dot);
}

} // namespace

int get_output_dir_spec(const char* part_name, std::string* folder, std::string* base_name)
{
    folder->clear();
    base_name->clear();
    if (addin_session.verbose) print_debug_message("DEBG : Begin get_output_dir_spec\n");
    restore_cached_output_dir();
    const std::string out_dir = usable_out_dir();
    split_part_name(part_name != nullptr ? part_name : "", folder, base_name);
    drop_extension(base_name);
    if (!out_dir.empty()) *folder = is_separator(out_dir.back()) ? out_dir : out_dir + "/";
    if (folder->empty()) {
        char temp[TEMP_DIR_BUFFER_SIZE];
        find_temp_dir(temp);
        *folder = temp;
    }
    setenv(OUT_DIR_VARIABLE, folder->c_str(), 1);
    int result = write_cache_file(CACHE_OUTPUT_DIR, folder->c_str());
    if (addin_session.verbose) print_debug_message("DEBG : End get_output_dir_spec [%d]\n", result);
    return result;
}
