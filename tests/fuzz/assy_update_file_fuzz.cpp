// Reads its input as an assembly script's update file and the names an assembly gives: the
// input's first NUL-separated part is the update file ('@' stands for the folder of the two
// component parts A.prt and B.prt), the next two the components' reference sets, the fourth a
// top level name. The reader must never crash, hang or overread, whatever the lines (no line
// end, lines of any length, bytes of any value); and the script written from it must hold
// exactly its lines, with no character a command processor acts on: a damaged name or option
// becomes a comment, never a command.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "nx/read/assemblies/assembly_script.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/fuzz/support/fuzz_quiet_stdout.h"
#include "tests/fuzz/support/fuzz_temp_file.h"

namespace {

const char* const part_files[] = {"/A.prt", "/B.prt", "/T.prt"};

// The component parts, made once in a folder of the process and removed when it ends.
struct Part_Folder {
    std::string path;
    Part_Folder()
    {
        char pattern[] = "/tmp/quillon_assy_update_XXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        path = pattern;
        for (const char* part : part_files) {
            FILE* f = std::fopen((path + part).c_str(), "w");
            if (f != nullptr) std::fclose(f);
        }
    }
    ~Part_Folder()
    {
        if (path.empty()) return;
        for (const char* part : part_files) unlink((path + part).c_str());
        rmdir(path.c_str());
    }
};

const std::string& part_folder()
{
    static const Part_Folder folder;
    return folder.path;
}

std::string with_folder(const std::string& text, const std::string& folder)
{
    std::string out;
    for (char c : text) out += c == '@' ? folder : std::string(1, c);
    return out;
}

void check_entries(const std::vector<Assy_Script_Entry>& entries)
{
    for (const Assy_Script_Entry& e : entries) {
        if (!e.active && !e.options.empty()) __builtin_trap();
        if (e.options.find_first_of(";\n") != std::string::npos) __builtin_trap();
    }
}

// Each line: an echo (2 quotes), a command (8 or 10 quotes) or a comment; none with a control
// character or a character the command processors act on.
void check_script(const std::string& text, int entries)
{
    int lines = 0;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        ++lines;
        for (const char c : line)
            if (static_cast<unsigned char>(c) < 0x20 || std::strchr("%&|<>^$`", c))
                __builtin_trap();
        int quotes = 0;
        for (const char c : line) quotes += c == '"';
        const bool echo = line.rfind("echo ", 0) == 0, comment = line.rfind("REM ", 0) == 0;
        if (echo && quotes != 2) __builtin_trap();
        if (!echo && !comment && quotes != 8 && quotes != 10) __builtin_trap();
    }
    if (start != text.size() || lines != 2 * entries + 2) __builtin_trap();
}

std::string read_text(const char* path)
{
    std::string all;
    FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return all;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    std::fclose(f);
    return all;
}

void set_assembly(const std::vector<std::string>& parts, const std::string& folder)
{
    reset_addin_options();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    run_status = Run_Status{0, 0};
    Addin_Assembly_Options& a = addin_options.assembly;
    a.assy_script = 1;
    a.as_script_form = ASSY_SCRIPT_BATCH_FORM;
    a.as_texts[AS_COMMAND] = "hosttoneutral";
    a.as_texts[AS_OUT_DIR] = "/out";
    a.as_texts[AS_OUT_TYPE] = "kvn";
    a.as_texts[AS_TOP_LEVEL_NAME] = parts[3];
    std::vector<Valid_Refset>& list = nx_reader_state.valid_refsets;
    list.push_back(Valid_Refset{parts[1], folder + "/A.prt", 1, 0});
    list.push_back(Valid_Refset{parts[2], folder + "/B.prt", 2, 0});
    list.push_back(Valid_Refset{ASSY_SCRIPT_REFSET_NONE, folder + "/T.prt", 3, 1});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& folder = part_folder();
    if (folder.empty()) return 0;
    const std::vector<std::string> parts = fuzz_split_at_nul(data, size, 4);
    const std::string update = with_folder(parts[0], folder);
    Fuzz_Quiet_Stdout quiet;
    Fuzz_Temp_File file("assy_update", reinterpret_cast<const uint8_t*>(update.data()),
                        update.size());
    if (!file.ok) return 0;
    std::vector<Assy_Script_Entry> entries = {{folder + "/A.prt", parts[1], true, ""},
                                              {"", parts[2], true, ""}};
    if (read_assy_update_file(file.path, &entries) != ASSY_UPDATE_FILE_READ) __builtin_trap();
    check_entries(entries);

    set_assembly(parts, folder);
    nx_reader_environment.debug = (size & 1) != 0;
    addin_options.assembly.as_texts[AS_UPDATE_FILE] = file.path;
    const std::string script = std::string(file.path) + ".bat";
    addin_options.assembly.as_script_file = script;
    if (write_assy_script() != 0) __builtin_trap();
    check_script(read_text(script.c_str()), 3);
    unlink(script.c_str());
    progress_log.debug_on = 0;
    set_assembly({"", "", "", ""}, folder);
    return 0;
}
