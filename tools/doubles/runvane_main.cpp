// runvane.cmd, the double of the installation's run script: it lists the named configurations
// ("-l"), writes one configuration's arguments ("-a"), and runs a translation: the call recorded,
// the progress file begun, then a forced exit code of the test's or the suite's own translator
// for the run name. Configurations are files "<name>.cfg" in the folder a variable names: the
// description on the first line, the translator arguments one a line after it.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "runtime/processes.h"
#include "tools/doubles/double_env.h"

namespace {

constexpr const char* CONFIG_SUFFIX = ".cfg";
constexpr const char* PROGRESS_WORD = "progress_file";
constexpr const char* INTERACTIVE_WORD = "interACTIVE";
// The listing: script, translator id, "-l", list file.
constexpr int LIST_ARGUMENTS = 4;
// The configuration's arguments: script, "-a", configuration, "-o", file.
constexpr int FETCH_ARGUMENTS = 5;
// A translation: script, run name, "-i", input, "-o", output, further arguments...
constexpr int TRANSLATION_ARGUMENTS = 6;
// The progress path is followed by the dialog's configuration name and index, which are the
// add-in's bookkeeping, not translator words.
constexpr int DIALOG_BOOKKEEPING_WORDS = 2;
constexpr int SIGNAL_EXIT_BASE = 128;

// One line each, the line end (LF, or CR LF) removed.
std::vector<std::string> file_lines(const std::string& path, bool* ok)
{
    std::vector<std::string> lines;
    std::ifstream in(path, std::ios::binary);
    *ok = static_cast<bool>(in);
    std::string line;
    while (*ok && std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

bool write_lines(const std::string& path, const std::vector<std::string>& lines)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& line : lines) out << line << '\n';
    out.close();
    return !out.fail();
}

// The calls' log: every argument a line, then the separator.
void log_call(int argc, char** argv)
{
    const std::string path = double_env_text(RUNVANE_ARGS_LOG_VAR);
    if (path.empty()) return;
    std::vector<std::string> lines(argv, argv + argc);
    lines.emplace_back(RUNVANE_LOG_SEPARATOR);
    std::ofstream out(path, std::ios::binary | std::ios::app);
    for (const std::string& line : lines) out << line << '\n';
    out.close();
    if (out.fail()) std::fprintf(stderr, "runvane: cannot write the log %s\n", path.c_str());
}

// A configuration name that names a file of the folder and nothing outside it.
bool plain_name(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

int list_configurations(const char* list_file)
{
    const std::optional<int> forced = double_env_int(RUNVANE_LIST_EXIT_VAR);
    if (forced.has_value() && *forced != RUN_SCRIPT_OK) return *forced;
    std::vector<std::string> names;
    const std::string folder = double_env_text(RUNVANE_CONFIGS_VAR);
    std::error_code error;
    if (!folder.empty()) {
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            const std::string file = entry.path().filename().string();
            const size_t stem = file.size() - std::strlen(CONFIG_SUFFIX);
            if (file.size() > std::strlen(CONFIG_SUFFIX) && file.ends_with(CONFIG_SUFFIX))
                names.push_back(file.substr(0, stem));
        }
        if (error) {
            std::fprintf(stderr, "runvane: cannot list %s\n", folder.c_str());
            return RUN_SCRIPT_BAD_CONFIG;
        }
    }
    std::sort(names.begin(), names.end());
    std::vector<std::string> lines;
    for (const std::string& name : names) {
        bool ok = false;
        const std::vector<std::string> config =
            file_lines(folder + "/" + name + CONFIG_SUFFIX, &ok);
        if (ok) lines.push_back(name + "\"" + (config.empty() ? "" : config.front()));
    }
    return write_lines(list_file, lines) ? RUN_SCRIPT_OK : RUN_SCRIPT_OUTPUT_INACCESSIBLE;
}

int fetch_configuration(const std::string& name, const char* arguments_file)
{
    const std::string folder = double_env_text(RUNVANE_CONFIGS_VAR);
    bool ok = false;
    std::vector<std::string> lines;
    if (!folder.empty() && plain_name(name))
        lines = file_lines(folder + "/" + name + CONFIG_SUFFIX, &ok);
    if (!ok) {
        std::fprintf(stderr, "runvane: no configuration '%s'\n", name.c_str());
        return RUN_SCRIPT_BAD_CONFIG;
    }
    if (!lines.empty()) lines.erase(lines.begin()); // the description
    return write_lines(arguments_file, lines) ? RUN_SCRIPT_OK : RUN_SCRIPT_OUTPUT_INACCESSIBLE;
}

// The INFO line a translation begins its progress file with.
void begin_progress_file(int argc, char** argv)
{
    for (int i = TRANSLATION_ARGUMENTS; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], PROGRESS_WORD) != 0) continue;
        std::ofstream out(argv[i + 1], std::ios::binary | std::ios::app);
        out << "INFO : runvane " << argv[1] << " started\n";
        out.close();
        if (out.fail()) std::fprintf(stderr, "runvane: cannot write %s\n", argv[i + 1]);
        return;
    }
}

// The folder the script was started from (where the translators lie beside it).
std::string script_folder(const char* script)
{
    const std::string path = script;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos) return path.substr(0, slash);
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string(".") : self.parent_path().string();
}

// hosttov4's words: input part, output model, title (the model's base name), then the further
// arguments without the dialog's configuration name and index and without "interACTIVE".
std::vector<std::string> catia4_command(const std::string& program, int argc, char** argv)
{
    const std::filesystem::path output = argv[5];
    std::vector<std::string> words{program, argv[3], argv[5], output.stem().string()};
    int i = TRANSLATION_ARGUMENTS;
    if (i + 1 < argc && std::strcmp(argv[i], PROGRESS_WORD) == 0) {
        words.insert(words.end(), {argv[i], argv[i + 1]});
        i += 2 + DIALOG_BOOKKEEPING_WORDS;
    }
    for (; i < argc; ++i)
        if (std::strcmp(argv[i], INTERACTIVE_WORD) != 0) words.emplace_back(argv[i]);
    return words;
}

int run_and_wait(const std::vector<std::string>& words)
{
    std::vector<char*> argv;
    for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return RUN_SCRIPT_NO_TRANSLATOR;
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(RUN_SCRIPT_NO_TRANSLATOR);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return RUN_SCRIPT_NO_TRANSLATOR;
    if (WIFSIGNALED(status)) return SIGNAL_EXIT_BASE + WTERMSIG(status);
    return WEXITSTATUS(status);
}

int translate(int argc, char** argv)
{
    begin_progress_file(argc, argv);
    const std::optional<int> forced = double_env_int(RUNVANE_EXIT_VAR);
    if (forced.has_value()) return *forced;
    if (std::strcmp(argv[1], RUNVANE_CATIA4_RUN_NAME) != 0) return RUN_SCRIPT_OK;
    const std::string program = script_folder(argv[0]) + "/" + RUNVANE_CATIA4_PROGRAM;
    if (access(program.c_str(), X_OK) != 0) {
        std::fprintf(stderr, "runvane: no translator %s\n", program.c_str());
        return RUN_SCRIPT_NO_TRANSLATOR;
    }
    return run_and_wait(catia4_command(program, argc, argv));
}

} // namespace

int main(int argc, char** argv)
{
    log_call(argc, argv);
    if (argc == LIST_ARGUMENTS && std::strcmp(argv[2], "-l") == 0)
        return list_configurations(argv[3]);
    if (argc == FETCH_ARGUMENTS && std::strcmp(argv[1], "-a") == 0 &&
        std::strcmp(argv[3], "-o") == 0)
        return fetch_configuration(argv[2], argv[4]);
    if (argc >= TRANSLATION_ARGUMENTS && std::strcmp(argv[2], "-i") == 0 &&
        std::strcmp(argv[4], "-o") == 0)
        return translate(argc, argv);
    std::fprintf(stderr, "usage: runvane.cmd translator -l list_file | -a config -o file | "
                         "run_name -i input -o output [arguments...]\n");
    return RUN_SCRIPT_BAD_ARGUMENTS;
}
