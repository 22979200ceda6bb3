// The assembly script: one translation command per (part, reference set) entry of
// valid_refsets, components first, then one structure-only read of the top part.
#include "nx/read/assemblies/assembly_script.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/part_names.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/settings.h"

namespace {

// The script's own words.
constexpr char SCRIPT_PATH_SEPARATOR = '\\';
constexpr const char* EXTENSION_SEPARATOR = ".";
constexpr const char* STEP_TYPE = "stp";
constexpr const char* STEP_HEADER_OPTION = "default_header";
constexpr const char* NEUTRAL_TYPE = "kvn";
constexpr const char* STRUCT_READ_SUFFIX = "_sr";
constexpr const char* BATCH_LEADER = "call";
constexpr const char* BATCH_COMMENT = "REM";
constexpr const char* SHELL_COMMENT = "#";
constexpr const char* REF_SET_OPTION = "ref_set";
constexpr const char* NO_REF_SET_PART_NAME_OPTION = " noref_set_part_name";
constexpr const char* SCRIPT_OUTPUT_TYPE = "Assembly Script";
constexpr int SCRIPT_FILE_COUNT = 1;

// Beside the control characters, what a name or an option cannot carry into a line: the quote
// ends a quoted field; the batch processor expands or acts on % & | < > ^, the shell on $ and `.
constexpr const char* UNSAFE_CHARACTERS = "\"%&|<>^$`";
constexpr unsigned char FIRST_PRINTABLE = 0x20;
constexpr unsigned char DELETE_CHARACTER = 0x7f;
constexpr char UNSAFE_SHOWN_AS = '?';

// The settings as the lines use them.
struct Script_Settings {
    std::string command, out_dir, leaf_args, top_args;
    std::string separator, out_type, header_option; // empty without an output type
    const char* leader = "";
    const char* comment = SHELL_COMMENT;
};

// One entry with what its lines need.
struct Entry_Plan {
    Assy_Script_Entry entry;
    tag_t occ_tag = NULL_TAG;
    std::string output_name;
    bool safe = true;
};

std::string format_line(const char* format, ...) QUILLON_PRINTF(1, 2);

std::string format_line(const char* format, ...)
{
    va_list args, again;
    va_start(args, format);
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text;
    if (n > 0) {
        text.resize(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, again);
        text.resize(static_cast<std::size_t>(n));
    }
    va_end(again);
    return text;
}

// ---- settings

// A text given in double quotes (a path with blanks) loses them: the lines quote it once.
std::string unquoted(const std::string& text)
{
    if (text.empty() || text.front() != '"') return text;
    std::string inner = text.substr(1);
    if (!inner.empty() && inner.back() == '"') inner.pop_back();
    return inner;
}

Script_Settings clean_settings()
{
    const Addin_Assembly_Options& a = addin_options.assembly;
    Script_Settings s;
    s.command = unquoted(a.as_texts[AS_COMMAND]);
    s.out_dir = unquoted(a.as_texts[AS_OUT_DIR]);
    s.leaf_args = unquoted(a.as_texts[AS_LEAF_NODE_ARGS]);
    s.top_args = unquoted(a.as_texts[AS_TOP_LEVEL_ARGS]);
    const std::string& type = a.as_texts[AS_OUT_TYPE];
    if (!type.empty()) {
        s.separator = std::string(EXTENSION_SEPARATOR);
        s.out_type = type;
        if (type == STEP_TYPE) s.header_option = std::string(STEP_HEADER_OPTION);
    }
    const bool batch = a.as_script_form == ASSY_SCRIPT_BATCH_FORM;
    s.leader = batch ? BATCH_LEADER : "";
    s.comment = batch ? BATCH_COMMENT : SHELL_COMMENT;
    return s;
}

void log_setting(const char* label, int text, const std::string& value)
{
    if (addin_options.assembly.as_texts[text].empty())
        print_debug_message("     : %s NULL\n", label);
    else
        print_debug_message("     : %s '%s'\n", label, value.c_str());
}

void log_settings(const Script_Settings& s)
{
    if (!nx_read_debugging()) return;
    print_debug_message("INFO : Assy script\n");
    log_setting("Command name", AS_COMMAND, s.command);
    log_setting("Output type", AS_OUT_TYPE, s.out_type);
    log_setting("Output Dir", AS_OUT_DIR, s.out_dir);
    log_setting("leaf_node_args", AS_LEAF_NODE_ARGS, s.leaf_args);
    log_setting("top_level_args", AS_TOP_LEVEL_ARGS, s.top_args);
}

// ---- entries

bool carried(const std::string& text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < FIRST_PRINTABLE || u == DELETE_CHARACTER || std::strchr(UNSAFE_CHARACTERS, c))
            return false;
    }
    return true;
}

// A quoted field must not end in '\' either: the closing quote would be read as part of it.
bool carried_quoted(const std::string& text)
{
    return carried(text) && (text.empty() || text.back() != '\\');
}

// The text for a comment or a message: what the script cannot carry shown as '?'.
std::string shown(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (!carried(std::string(1, c))) c = UNSAFE_SHOWN_AS;
    return out;
}

// The part's file name (after its last '\' or '/') without a final ".prt" (in any case, as
// parts are opened).
std::string part_file_name(const std::string& part)
{
    const std::size_t cut = part.find_last_of("\\/");
    std::string name = cut == std::string::npos ? part : part.substr(cut + 1);
    const std::size_t n = std::strlen(NX_PART_EXTENSION);
    if (name.size() >= n && strcasecmp(name.c_str() + name.size() - n, NX_PART_EXTENSION) == 0)
        name.resize(name.size() - n);
    return name;
}

// NX gives the root part occurrence no reference set of its own: an empty name is "None".
bool in_no_refset(const std::string& refset)
{
    return refset.empty() || refset == ASSY_SCRIPT_REFSET_NONE;
}

std::string output_name_of(const Assy_Script_Entry& e, bool last)
{
    const Addin_Assembly_Options& a = addin_options.assembly;
    const std::string& top_name = a.as_texts[AS_TOP_LEVEL_NAME];
    if (last && !top_name.empty()) return top_name;
    std::string base = part_file_name(e.part_name);
    if (a.ref_set != 0 && a.ref_set_part_name != 0 && !in_no_refset(e.refset_name))
        base += "_" + e.refset_name;
    return convert_output_name(base.c_str());
}

std::vector<Assy_Script_Entry> entries_of_refsets()
{
    std::vector<Assy_Script_Entry> entries;
    for (const Valid_Refset& v : nx_reader_state.valid_refsets)
        entries.push_back(Assy_Script_Entry{v.part_name, v.refset_name, true, ""});
    return entries;
}

void apply_update_file(std::vector<Assy_Script_Entry>* entries)
{
    const std::string& file = addin_options.assembly.as_texts[AS_UPDATE_FILE];
    if (file.empty()) return;
    if (read_assy_update_file(file.c_str(), entries) != ASSY_UPDATE_FILE_READ)
        print_error_message("Error opening assembly script update file %s\n", file.c_str());
}

// An entry the script cannot carry is an error of the run: its part is not translated.
void report_unsafe(const Entry_Plan& p, int number)
{
    print_error_message("Error : assembly script entry %d part '%s' refset '%s' holds a "
                        "character the script cannot carry - written as a comment\n",
                        number, shown(p.entry.part_name).c_str(),
                        shown(p.entry.refset_name).c_str());
    run_status.read_status = RUN_STATUS_FAILED;
}

std::vector<Entry_Plan> plan_entries(const std::vector<Assy_Script_Entry>& entries)
{
    std::vector<Entry_Plan> plans;
    for (std::size_t j = 0; j < entries.size(); ++j) {
        Entry_Plan p;
        p.entry = entries[j];
        p.occ_tag = nx_reader_state.valid_refsets[j].occ_tag;
        p.output_name = output_name_of(p.entry, j + 1 == entries.size());
        p.safe = carried_quoted(p.entry.part_name) && carried_quoted(p.entry.refset_name) &&
                 carried_quoted(p.output_name) && carried(p.entry.options);
        if (!p.safe) report_unsafe(p, static_cast<int>(j) + 1);
        plans.push_back(std::move(p));
    }
    return plans;
}

// ---- lines

std::string echo_line(int step, int steps)
{
    return format_line("echo \"Executing translation ..... %d of %d \"\n", step, steps);
}

std::string unsafe_line(const Script_Settings& s, const Entry_Plan& p, const char* what)
{
    return format_line("%s .......Part Name %s Component name %s %s HOLDS A CHARACTER THE SCRIPT "
                       "CANNOT CARRY \n",
                       s.comment, shown(p.entry.part_name).c_str(), shown(p.output_name).c_str(),
                       what);
}

std::string component_line(const Script_Settings& s, const Entry_Plan& p)
{
    const Assy_Script_Entry& e = p.entry;
    const char* part = e.part_name.c_str();
    const char* out = p.output_name.c_str();
    const char* set = e.refset_name.c_str();
    const char* dir = s.out_dir.c_str();
    const char* prefix = e.active ? "" : s.comment;
    if (!p.safe) return unsafe_line(s, p, ("instanced with ref_set " + shown(set)).c_str());
    if (!file_exists(part))
        return format_line("%s .......Part Name %s Component name %s instanced with ref_set %s "
                           "IS MISSING \n",
                           s.comment, part, out, set);
    if (addin_options.assembly.ref_set == 0 || in_no_refset(e.refset_name))
        return format_line("%s %s \"%s\" \"%s\" \"%s%c%s%s%s\" %s component this_part %s %s "
                           "progress_file \"%s%c%s.log\"\n",
                           prefix, s.leader, s.command.c_str(), part, dir, SCRIPT_PATH_SEPARATOR,
                           out, s.separator.c_str(), s.out_type.c_str(), s.header_option.c_str(),
                           s.leaf_args.c_str(), e.options.c_str(), dir, SCRIPT_PATH_SEPARATOR, out);
    if (e.refset_name != ASSY_SCRIPT_REFSET_EMPTY)
        return format_line("%s %s \"%s\" \"%s\" \"%s%c%s%s%s\" %s ref_sets \"%s\" component "
                           "this_part %s %s progress_file \"%s%c%s.log\"\n",
                           prefix, s.leader, s.command.c_str(), part, dir, SCRIPT_PATH_SEPARATOR,
                           out, s.separator.c_str(), s.out_type.c_str(), s.header_option.c_str(),
                           set, s.leaf_args.c_str(), e.options.c_str(), dir, SCRIPT_PATH_SEPARATOR,
                           out);
    return format_line("%s .......Part Name %s Component name %s instanced with ref_set %s "
                       "progress_file \"%s%c%s.log\"\n",
                       s.comment, part, out, ASSY_SCRIPT_REFSET_EMPTY, dir, SCRIPT_PATH_SEPARATOR,
                       out);
}

std::string struct_read_options()
{
    const Addin_Assembly_Options& a = addin_options.assembly;
    if (a.ref_set == 0) return "";
    return std::string(REF_SET_OPTION) +
           (a.ref_set_part_name == 0 ? NO_REF_SET_PART_NAME_OPTION : "");
}

// The top part's structure-only read; a neutral output gets "_sr" so that it does not overwrite
// the top part's own file.
std::string struct_read_line(const Script_Settings& s, const Entry_Plan& top)
{
    if (!top.safe) return unsafe_line(s, top, "struct_read");
    const char* part = top.entry.part_name.c_str();
    const char* out = top.output_name.c_str();
    const char* dir = s.out_dir.c_str();
    const std::string options = struct_read_options();
    const char* suffix = s.out_type == NEUTRAL_TYPE ? STRUCT_READ_SUFFIX : "";
    return format_line("%s \"%s\" \"%s\" \"%s%c%s%s%s%s\" %s %s struct_read %s progress_file "
                       "\"%s%c%s.log_sr\"\n",
                       s.leader, s.command.c_str(), part, dir, SCRIPT_PATH_SEPARATOR, out, suffix,
                       s.separator.c_str(), s.out_type.c_str(), s.header_option.c_str(),
                       options.c_str(), s.top_args.c_str(), dir, SCRIPT_PATH_SEPARATOR, out);
}

std::string script_text(const Script_Settings& s, const std::vector<Entry_Plan>& plans)
{
    const int steps = static_cast<int>(plans.size()) + 1;
    std::string text;
    for (std::size_t j = 0; j < plans.size(); ++j) {
        const Entry_Plan& p = plans[j];
        if (nx_reader_environment.debug)
            print_debug_message("INFO : Part '%s', (Tag %d), refset '%s'\n",
                                p.entry.part_name.c_str(), static_cast<int>(p.occ_tag),
                                p.entry.refset_name.c_str());
        text += echo_line(static_cast<int>(j) + 1, steps);
        text += component_line(s, p);
    }
    text += echo_line(steps, steps);
    text += struct_read_line(s, plans.back());
    return text;
}

// ---- the file

// false when the text did not all reach the file.
bool write_script_file(FILE* f, const std::string& text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && written;
}

void report_script(const std::string& file, int steps, bool written)
{
    if (nx_reader_environment.debug)
        print_debug_message("<INFO> - Assy script processing complete - exiting\n");
    if (!written) {
        print_error_message("Error writing assembly script file '%s'\n", file.c_str());
        run_status.read_status = RUN_STATUS_FAILED;
    }
    print_screen_message("\n  Parts Processed  : %-8d\n\n", steps);
    print_output_status(SCRIPT_OUTPUT_TYPE, "", file.c_str(), SCRIPT_FILE_COUNT,
                        written ? OUTPUT_CREATED : OUTPUT_WRITE_FAILED);
}

} // namespace

int write_assy_script()
{
    if (nx_reader_environment.debug) progress_log.debug_on = 1;
    const Script_Settings settings = clean_settings();
    log_settings(settings);
    std::vector<Assy_Script_Entry> entries = entries_of_refsets();
    if (entries.empty()) return 0;
    apply_update_file(&entries);
    const std::string& file = addin_options.assembly.as_script_file;
    FILE* f = std::fopen(file.c_str(), "wb");
    if (f == nullptr) {
        // Nothing is written: the run that asked for a script has not got one.
        print_error_message("Error opening assembly script file '%s'\n", file.c_str());
        run_status.read_status = RUN_STATUS_FAILED;
        return 0;
    }
    const std::vector<Entry_Plan> plans = plan_entries(entries);
    const bool written = write_script_file(f, script_text(settings, plans));
    report_script(file, static_cast<int>(plans.size()) + 1, written);
    return 0;
}
