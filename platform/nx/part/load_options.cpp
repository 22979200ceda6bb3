/*
 * Turns the text of a load options file into option values and search folders, driven by a table
 * that ties each key to a field and its range. apply_text works on a copy of the settings and
 * hands it to apply_lines, which splits the text, checks the header and sends each remaining line
 * to apply_line. That stores an option or passes a folder line to apply_folder. The copy replaces
 * the caller's settings after the last line has passed, so an error at any line leaves them as
 * they were.
 */
#include "platform/nx/part/load_options.h"

#include "platform/nx/part/qprt_format.h"

#include <cstring>
#include <set>

namespace nx::load_options {
namespace {

using O = UF_ASSEM_options_s;

constexpr const char* folder_key = "search_folder";
constexpr const char* folder_tree_key = "search_folder_tree";

constexpr const char* header = "QLOAD version=1";

// Parsing and valid() both take their ranges from here, so a changed bound affects the file and a
// record filled in by code alike.
const std::vector<Option> table = {
    {"load_options", &O::load_options, 1, 3},
    {"option_2", &O::option_2, 0, 1},
    {"option_3", &O::option_3, 0, 1},
    {"option_4", &O::option_4, 0, 1},
    {"option_5", &O::option_5, 0, 1},
    {"option_6", &O::option_6, 0, 1},
    {"option_7", &O::option_7, 0, 1},
    {"option_8", &O::option_8, 0, 1},
    {"load_components", &O::load_components, 0, 1},
    {"load_fully", &O::load_fully, 0, 1},
    {"apply_to_all_levels", &O::apply_to_all_levels, 0, 1},
    {"load_wave_data", &O::load_wave_data, 0, 1},
    {"option_13", &O::option_13, 0, 1},
    {"option_14", &O::option_14, 0, 1},
    {"option_15", &O::option_15, 0, 2}, // 2: the WAVE writers' setting
};

const Option* find_option(const std::string& key)
{
    for (const Option& o : table)
        if (key == o.key) return &o;
    return nullptr;
}

// A search folder line into *settings; false with *error.
bool apply_folder(const std::string& key, const std::string& folder, Settings* settings,
                  std::string* error)
{
    // The comma expression sets the message and then yields false, the pattern used for errors
    // throughout the parser.
    if (folder.empty() || folder.size() > static_cast<size_t>(MAX_FSPEC_NCHARS))
        return *error = "bad folder of \"" + key + "\"", false;
    // The first folder line drops the folders inherited from the session and later ones append.
    // With A and B in the session and C and D in the file, the result is C, D.
    if (!settings->has_folders) settings->folders.clear();
    settings->has_folders = true;
    settings->folders.push_back({folder, key == folder_tree_key});
    return true;
}

// One option line into *settings; false with *error.
bool apply_line(const std::string& line, std::set<std::string>* seen, Settings* settings,
                std::string* error)
{
    const size_t equals = line.find('=');
    if (equals == std::string::npos) return *error = "a line without '='", false;
    const std::string key = line.substr(0, equals);
    // Folder keys branch off before the duplicate check, since they may be repeated.
    if (key == folder_key || key == folder_tree_key)
        return apply_folder(key, line.substr(equals + 1), settings, error);
    O* options = &settings->options;
    const Option* option = find_option(key);
    if (option == nullptr) return *error = "unknown option \"" + key + "\"", false;
    if (!seen->insert(key).second) return *error = "option \"" + key + "\" given twice", false;
    // Digits only: no sign, blank or other base.
    const std::string digits = line.substr(equals + 1);
    long long value = 0;
    if (digits.find_first_not_of("0123456789") != std::string::npos ||
        !qprt::parse_int(digits, &value) || value < option->lowest || value > option->highest)
        return *error = "bad value of option \"" + key + "\"", false;
    // The member pointer from the table selects the field, so a new option needs a table row and
    // no code here.
    options->*(option->field) = static_cast<int>(value);
    return true;
}

// The whole text into a copy of the options; false with the line at fault and *error.
bool apply_lines(const char* text, size_t size, Settings* settings, int* line_number,
                 std::string* error)
{
    *line_number = 1;
    if (size > load_options_max_bytes) return *error = "the file is too large", false;
    if (std::memchr(text, '\0', size) != nullptr) return *error = "a NUL byte", false;
    std::set<std::string> seen;
    size_t start = 0;
    for (int n = 1; start < size; ++n) {
        *line_number = n;
        const void* found = std::memchr(text + start, '\n', size - start);
        // A last line without LF ends at size. For "a\nb" (size 3) the lines are 0..1 and 2..3,
        // then start becomes 4 and the loop ends.
        const size_t end = found == nullptr ? size : static_cast<const char*>(found) - text;
        std::string line(text + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (n == 1) {
            if (line != header) return *error = "not a QLOAD 1 file", false;
        } else if (!line.empty() && line[0] != '#' && !apply_line(line, &seen, settings, error)) {
            return false;
        }
    }
    // With size 0 the loop does not run, so the missing header is caught here.
    return size > 0 || (*error = "an empty file", false);
}

} // namespace

const std::vector<Option>& options()
{
    return table;
}

bool valid(const UF_ASSEM_options_s& options)
{
    for (const Option& o : table)
        if (options.*(o.field) < o.lowest || options.*(o.field) > o.highest) return false;
    return true;
}

int apply_text(const char* text, size_t size, const std::string& file_name, Settings* settings,
               std::string* message)
{
    Settings changed = *settings;
    // Reset so that apply_folder can recognise the first folder line of this text, whatever an
    // earlier file left in the flag.
    changed.has_folders = false;
    int line = 0;
    std::string error;
    if (!apply_lines(text, size, &changed, &line, &error)) {
        *message = file_name + ": line " + std::to_string(line) + ": " + error;
        return NX_LOAD_OPTIONS_INVALID;
    }
    if (!changed.has_folders) changed.folders = settings->folders;
    *settings = changed;
    return 0;
}

} // namespace nx::load_options
