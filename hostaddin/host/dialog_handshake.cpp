// The handshake with a dialog library: its files, loading it, the configuration listing, the
// call of ufsta and what the add-in reads of the dialog's answer.
#include "hostaddin/host/dialog_handshake.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "addin/config/cache_files.h"
#include "hostaddin/host/addin_session.h"
#include "hostaddin/host/run_script.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"
#include "platform/windows/library.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/processes.h"

namespace {

// mkdtemp needs the six X at the very end of the path and replaces them with characters that make
// the folder name unique.
constexpr const char* RUN_DIR_PATTERN = "kw_XXXXXX";
constexpr const char* CONFIG_ARGUMENTS_NAME = "kw_config_arguments.txt";
constexpr const char* CONFIG_LIST_NAME = "kw_config_list.txt";

// Both separators count, since folders may come written in the Windows manner.
bool ends_with_separator(const std::string& text)
{
    return !text.empty() && (text.back() == '/' || text.back() == '\\');
}

// The session's value of an NX variable, "" without one.
std::string nx_variable(const char* name)
{
    char* value = nullptr;
    if (UF_translate_variable(name, &value) != 0 || value == nullptr) return "";
    std::string text = value;
    // The text was copied above, so NX's buffer can be given back here.
    UF_free(value);
    return text;
}

// The path as the system's multibyte text (UTF-8 here) decoded into wide characters; a byte
// that starts no sequence is taken as it is.
std::wstring wide_path(const std::string& path)
{
    std::wstring wide;
    for (size_t i = 0; i < path.size();) {
        unsigned char lead = static_cast<unsigned char>(path[i]);
        // The lead byte tells how many bytes follow, and the mask keeps its payload bits. For C3
        // A9, extra is 1, C3 & 1F gives 3, and 3 << 6 | 29 gives E9, the letter e with an acute
        // accent.
        int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        wchar_t code = extra == 0 ? lead : static_cast<wchar_t>(lead & (0x3F >> extra));
        // A sequence cut off by the end of the path is not whole, and the loop below then reads
        // nothing past it.
        bool whole = i + extra < path.size();
        for (int k = 1; whole && k <= extra; ++k) {
            unsigned char next = static_cast<unsigned char>(path[i + k]);
            whole = (next & 0xC0) == 0x80;
            code = static_cast<wchar_t>((code << 6) | (next & 0x3F));
        }
        // Only the lead byte is consumed in this case, so the bytes after it are decoded afresh:
        // E9 followed by the letter t gives E9, then t.
        if (!whole) extra = 0, code = lead;
        wide += code;
        i += 1 + extra;
    }
    return wide;
}

// temp_dir must already end with a separator; prepare_dialog_handshake sees to that. Unlike the
// run folder, these names are the same at every call with the same folder and name.
std::string handshake_file(const std::string& temp_dir, const char* name)
{
    return temp_dir + name + std::to_string(HANDSHAKE_FILE_NUMBER) + ".txt";
}

} // namespace

// A code without a text of its own gives "", which end_failed_dialog takes as nothing to show. A
// cancel is the one text without the [ERR=...] prefix. Null file names are shown as empty.
std::string dialog_result_message(int result, const char* dialog_options_file,
                                  const char* load_options_file)
{
    const std::string code = "[ERR=" + std::to_string(result) + "] - ";
    const std::string load = load_options_file != nullptr ? load_options_file : "";
    const std::string options = dialog_options_file != nullptr ? dialog_options_file : "";
    switch (result) {
    case DIALOG_NO_LOAD_OPTIONS: return code + "Can't open load options file '" + load + "'";
    case DIALOG_LOAD_OPTIONS_UNREADABLE:
        return code + "Can't access load options file '" + load + "'";
    case DIALOG_NO_OPTIONS_FILE: return code + "No options file defined";
    case DIALOG_OPTIONS_FILE_UNWRITABLE: return code + "Can't open options file " + options;
    case DIALOG_NO_OUTPUT_DIRECTORY: return code + "Specified output directory does not exist";
    case DIALOG_CANCELLED: return "Translation Cancelled by User";
    default: return "";
    }
}

// An unset or empty KW_INST gives "", which listing_run_script and dialog_library_path pass on as
// "" rather than building a path from the root.
std::string install_folder()
{
    const char* value = std::getenv("KW_INST");
    if (value == nullptr || *value == '\0') return "";
    std::string folder = value;
    return ends_with_separator(folder) ? folder : folder + "/";
}

std::string listing_run_script(const std::string& install)
{
    return install.empty() ? "" : install + "bin/" + RUN_SCRIPT_NAME;
}

// The base release gets a "v" put before it, so 2306 becomes v2306; the value of UGII_VERSION is
// used just as it stands.
std::string nx_version_folder()
{
    std::string base = nx_variable("NX_COMPATIBLE_BASE_RELEASE_VERSION");
    if (!base.empty()) return "v" + base;
    return nx_variable("UGII_VERSION");
}

// Install "/opt/kw/" and version folder "v2306" give
// "/opt/kw/ugmenus/v2306/ug_customisations/application/" followed by the library name. The install
// folder must end with a separator, as install_folder returns it.
std::string dialog_library_path(const std::string& install, const std::string& version_folder,
                                const char* library)
{
    if (install.empty() || version_folder.empty()) return "";
    return install + "ugmenus/" + version_folder + "/ug_customisations/application/" + library;
}

// Comes before the other steps, which take their paths from the handshake it fills. Only the run
// folder is created here; the files are merely named.
int prepare_dialog_handshake(const Dialog_Kind& kind, const std::string& temp_dir,
                             Dialog_Handshake* handshake)
{
    handshake->temp_dir = ends_with_separator(temp_dir) ? temp_dir : temp_dir + "/";
    const std::string name = handshake->temp_dir + RUN_DIR_PATTERN;
    // mkdtemp rewrites its argument, so it works on a copy and the messages can still show the
    // pattern.
    std::string pattern = name;
    if (mkdtemp(pattern.data()) == nullptr) {
        print_error_message("Error - creating temporary folder '%s' (%s)\n", name.c_str(),
                            std::strerror(errno));
        show_error_box({"Error - creating temporary folder '" + name + "'"});
        return HANDSHAKE_SETUP_FAILED;
    }
    handshake->run_dir = pattern;
    handshake->config_arguments_file = pattern + "/" + CONFIG_ARGUMENTS_NAME;
    handshake->config_list_file = pattern + "/" + CONFIG_LIST_NAME;
    handshake->version_folder = nx_version_folder();
    // An empty path is no error yet; load_dialog_library reports it when the dialog is wanted.
    handshake->library_path =
        dialog_library_path(install_folder(), handshake->version_folder, kind.library);
    handshake->load_options_file = handshake_file(handshake->temp_dir, kind.load_options_name);
    handshake->dialog_options_file = handshake_file(handshake->temp_dir, kind.dialog_options_name);
    return 0;
}

// Mode "w" empties a file left under the same name by an earlier command. The stream stays open in
// the handshake until write_load_options or close_load_options_file ends it.
int open_load_options_file(Dialog_Handshake* handshake)
{
    const char* path = handshake->load_options_file.c_str();
    handshake->load_options = std::fopen(path, "w");
    if (handshake->load_options != nullptr) return 0;
    print_error_message("Error writing to GUI load_options_file = '%s'\n", path);
    diagnostics("<ERROR> - Error writing to GUI load_options_file = '%s'\n", path);
    show_error_box(
        {"Error - writing to GUI loadOptions_file '" + handshake->load_options_file + "'"});
    return HANDSHAKE_SETUP_FAILED;
}

// The pointer is nulled after closing, so a second call does nothing.
void close_load_options_file(Dialog_Handshake* handshake)
{
    if (handshake->load_options != nullptr) std::fclose(handshake->load_options);
    handshake->load_options = nullptr;
}

// Each failure closes the load options stream, so the caller need not; the file itself stays on
// disk until remove_dialog_files.
int load_dialog_library(Dialog_Handshake* handshake)
{
    if (handshake->library_path.empty() || !file_exists(handshake->library_path.c_str())) {
        show_error_box({"Invalid installation - NO dialog panel found - contact Quillon\n"});
        close_load_options_file(handshake);
        return HANDSHAKE_SETUP_FAILED;
    }
    // Never released: a later command loads it again and the system keeps one copy.
    HMODULE library = LoadLibraryW(wide_path(handshake->library_path).c_str());
    // A library that does not load and one without ufsta end in the same way; the log line carries
    // the system's reason.
    FARPROC entry = library != nullptr ? GetProcAddress(library, "ufsta") : nullptr;
    if (entry == nullptr) {
        diagnostics("<ERROR> - dialog panel '%s': %s\n", handshake->library_path.c_str(),
                    platform_library_error());
        show_error_box({"Error invoking Dialog Input panel - contact Quillon\n"});
        close_load_options_file(handshake);
        return HANDSHAKE_NO_ENTRY;
    }
    // GetProcAddress returns an untyped entry, so nothing checks that Ufsta_Entry matches the
    // library's own signature; the two must be changed together.
    handshake->ufsta = reinterpret_cast<Ufsta_Entry>(entry);
    return 0;
}

// The paths are quoted because they may hold blanks. The argument list ends with a null, and
// script and list must live until the command has run, since the array only points into them.
int list_configurations(const std::string& run_script, const std::string& translator_id,
                        const Dialog_Handshake& handshake)
{
    const std::string script = quoted_argument(run_script);
    const std::string list = quoted_argument(handshake.config_list_file);
    const char* arguments[] = {script.c_str(), translator_id.c_str(), "-l", list.c_str(), nullptr};
    int code = run_script_command(arguments);
    // The list file is checked as well as the code: a run that ends well but leaves no list also
    // brings the warning, while the code is returned unchanged.
    if (code != RUN_SCRIPT_OK || !file_exists(handshake.config_list_file.c_str()))
        show_error_box({"Warning - Listing available configurations - default args will be used"});
    return code;
}

// Takes over the open stream and closes it whatever happens. A stream that was never opened, or is
// already closed, is reported like a failed write.
int write_load_options(Dialog_Handshake* handshake, const std::vector<std::string>& lines)
{
    FILE* file = handshake->load_options;
    bool written = file != nullptr;
    for (const std::string& line : lines)
        written = written && std::fprintf(file, "%s\n", line.c_str()) >= 0;
    // fclose stands first in the condition so that it runs even after a failed write. Its result
    // counts too, because buffered text may reach the disk only now.
    if (file != nullptr) written = std::fclose(file) == 0 && written;
    handshake->load_options = nullptr;
    if (written) return 0;
    const char* path = handshake->load_options_file.c_str();
    print_error_message("Error writing to GUI load_options_file = '%s'\n", path);
    diagnostics("<ERROR> - Error writing to GUI load_options_file = '%s'\n", path);
    show_error_box(
        {"Error - writing to GUI loadOptions_file '" + handshake->load_options_file + "'"});
    return HANDSHAKE_SETUP_FAILED;
}

int call_dialog(const Dialog_Handshake& handshake)
{
    // The library gets a copy of its own, freed once the dialog is closed.
    std::string copy = handshake.load_options_file;
    // Preset, so a library that leaves the result alone counts as having succeeded.
    int result = DIALOG_OK;
    // The length passed does not include the terminating null.
    handshake.ufsta(copy.data(), &result, static_cast<int>(copy.size()));
    return result;
}

// Removes the run folder and its files but not the two option files, which are left to
// remove_dialog_files. The dialog's own code is handed back for the caller to return.
int end_failed_dialog(int result, Dialog_Handshake* handshake)
{
    std::string text = dialog_result_message(result, handshake->dialog_options_file.c_str(),
                                             handshake->load_options_file.c_str());
    if (!text.empty()) show_error_box({text});
    remove_configuration_files(handshake);
    return result;
}

namespace {

// The whole text as a decimal integer (blanks around it allowed); false for anything else.
bool parse_index(const std::string& text, int* value)
{
    // strtol sets errno on overflow but never resets it, so an old ERANGE would otherwise reject a
    // good number.
    errno = 0;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    // An end that has not moved means no digits were found, as for "". The INT limits matter where
    // long is wider than int.
    if (end == text.c_str() || errno == ERANGE || number < INT_MIN || number > INT_MAX)
        return false;
    while (*end == ' ' || *end == '\t') ++end;
    // Anything left after the blanks makes the text invalid: "12 " gives 12, while "12a" and "1 2"
    // are refused.
    if (*end != '\0') return false;
    *value = static_cast<int>(number);
    return true;
}

} // namespace

// An answer whose read is false means the file could not be read; one that was read may still lack
// a configuration or an index.
Dialog_Answer read_dialog_answer(const std::string& dialog_options_file)
{
    Dialog_Answer answer;
    std::vector<std::string> lines;
    if (!read_file_lines(dialog_options_file.c_str(), &lines)) return answer;
    answer.read = true;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string& line = lines[i];
        // Lines ending in CR LF keep the CR, which would otherwise become part of the
        // configuration name and make parse_index fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        // Lines are counted from 1 and blank ones count too, so a blank line leaves its value at
        // the default without shifting those after it.
        const int number = static_cast<int>(i) + 1;
        if (number == DIALOG_LINE_CONFIGURATION) answer.configuration = line;
        if (number == DIALOG_LINE_CONFIGURATION_INDEX)
            answer.has_index = parse_index(line, &answer.configuration_index);
    }
    return answer;
}

void read_remembered_index(const char* cache_file, int* remembered)
{
    // -1 stands for not read yet. A missing or unreadable cache leaves it so, and the next call
    // tries again.
    if (*remembered != -1) return;
    std::string value;
    int index = -1;
    if (read_cache_file(cache_file, &value) == 0 && parse_index(value, &index)) *remembered = index;
}

void remember_configuration_index(const Dialog_Answer& answer, const char* cache_file,
                                  int* remembered)
{
    // An unchanged index is not written again, and an answer without one keeps what was
    // remembered.
    if (!answer.has_index || answer.configuration_index == *remembered) return;
    *remembered = answer.configuration_index;
    write_cache_file(cache_file, std::to_string(answer.configuration_index).c_str());
}

// The files go before the folder because rmdir removes only an empty one. Clearing run_dir keeps a
// second call from trying the folder again.
void remove_configuration_files(Dialog_Handshake* handshake)
{
    if (!handshake->config_list_file.empty()) unlink(handshake->config_list_file.c_str());
    if (!handshake->config_arguments_file.empty()) unlink(handshake->config_arguments_file.c_str());
    // The run folder goes with them; whatever else stands in it is left (and so is the folder).
    if (!handshake->run_dir.empty()) rmdir(handshake->run_dir.c_str());
    handshake->run_dir.clear();
}

// Results are ignored, so a file the dialog never wrote is no error. The dialog's answer must have
// been read before this.
void remove_dialog_files(const Dialog_Handshake& handshake)
{
    unlink(handshake.dialog_options_file.c_str());
    unlink(handshake.load_options_file.c_str());
}
