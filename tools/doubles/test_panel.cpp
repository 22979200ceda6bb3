// OutboundPanel.dll, the test double of the export dialog library: the add-in loads it and calls
// ufsta with the load options file, as it calls the real dialog. Instead of showing a dialog it
// records the call, answers with a dialog options file a test prepared and sets the result the
// test asks for. It is loaded into test processes that hold their own copy of the suite, so it
// links nothing of the suite: the standard library only, and the variables read at each call.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "hostaddin/host/dialog_handshake.h"
#include "tools/doubles/double_env.h"

namespace {

// The line of the load options file that names the dialog options file.
constexpr int DIALOG_OPTIONS_LINE = 2;

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

bool read_whole(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream text;
    text << in.rdbuf();
    *bytes = text.str();
    return !in.bad();
}

bool write_whole(const std::string& path, const std::string& bytes, std::ios::openmode mode)
{
    std::ofstream out(path, std::ios::binary | mode);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

// The given line (from 1) without its line end; "" when the file is shorter.
std::string line_of(const std::string& bytes, int wanted)
{
    std::istringstream in(bytes);
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (n != wanted) continue;
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        return line;
    }
    return std::string();
}

// "ufsta <path> <length>" and the load options file's bytes as the add-in wrote them.
void log_call(const char* load_options_file, int length, const std::string& load_options)
{
    const std::string log = variable(TEST_PANEL_LOG_VAR);
    if (log.empty()) return;
    const std::string entry =
        "ufsta " + std::string(load_options_file) + " " + std::to_string(length) + "\n";
    if (!write_whole(log, entry + load_options, std::ios::app))
        std::fprintf(stderr, "OutboundPanel: cannot write the log %s\n", log.c_str());
}

// The test's answer copied onto the dialog options file; the real dialog's codes on failure.
int answer(const std::string& load_options)
{
    const std::string answer_file = variable(TEST_PANEL_ANSWER_VAR);
    if (answer_file.empty()) return DIALOG_OK;
    const std::string target = line_of(load_options, DIALOG_OPTIONS_LINE);
    if (target.empty()) return DIALOG_NO_OPTIONS_FILE;
    std::string bytes;
    if (!read_whole(answer_file, &bytes)) {
        std::fprintf(stderr, "OutboundPanel: cannot read the answer %s\n", answer_file.c_str());
        return DIALOG_OPTIONS_FILE_UNWRITABLE;
    }
    if (!write_whole(target, bytes, std::ios::trunc)) return DIALOG_OPTIONS_FILE_UNWRITABLE;
    return DIALOG_OK;
}

int asked_result()
{
    const std::string text = variable(TEST_PANEL_RESULT_VAR);
    if (text.empty()) return DIALOG_OK;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || n < -2147483647L || n > 2147483647L) return DIALOG_OK;
    return static_cast<int>(n);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void ufsta(char* load_options_file, int* result,
                                                             int length)
{
    if (result == nullptr) return;
    if (load_options_file == nullptr) {
        *result = DIALOG_NO_LOAD_OPTIONS;
        return;
    }
    std::string load_options;
    const bool opened = read_whole(load_options_file, &load_options);
    log_call(load_options_file, length, load_options);
    if (!opened) {
        *result = DIALOG_NO_LOAD_OPTIONS;
        return;
    }
    const std::string out_dir = variable(TEST_PANEL_OUT_DIR_VAR);
    if (!out_dir.empty()) setenv("KW_OUT_DIR", out_dir.c_str(), 1);
    // The answer is written either way (a failing dialog may leave its file); an asked result
    // other than 0 wins over the answer's own.
    const int written = answer(load_options);
    const int asked = asked_result();
    *result = asked != DIALOG_OK ? asked : written;
}
