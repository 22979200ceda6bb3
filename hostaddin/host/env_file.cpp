// The environment file: its "setenv" and "set" lines put into the process environment.
#include "hostaddin/host/env_file.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>

#include "addin/options/addin_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

// A "setenv" line's words: the keyword, the name and the value.
constexpr int ENV_LINE_WORDS = 3;
// What a "set" line's assignment follows: "set" and one blank.
constexpr size_t SET_PREFIX_LENGTH = 4;

// One line of the file, as the two kinds of assignment see it.
struct Env_Line {
    std::string text;                  // without its line end
    std::string words[ENV_LINE_WORDS]; // the first three blank-separated words
    int word_count = 0;
};

// Comments ('#' first, "rem" first) and empty lines say nothing.
bool is_skipped(const std::string& line)
{
    return line.empty() || line[0] == '#' || line.compare(0, 3, "rem") == 0;
}

// The line without the carriage return and line feed a file may end it with: they would
// otherwise reach the environment as part of the value.
std::string without_line_end(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

Env_Line split_line(const std::string& text)
{
    Env_Line line;
    line.text = text;
    std::istringstream words(text);
    while (line.word_count < ENV_LINE_WORDS && words >> line.words[line.word_count])
        ++line.word_count;
    return line;
}

// "NAME=VALUE" for a line that sets a variable, "" for any other.
std::string assignment_of(const Env_Line& line)
{
    if (line.word_count == ENV_LINE_WORDS && line.words[0] == "setenv")
        return line.words[1] + "=" + line.words[2];
    if (line.word_count >= 1 && line.words[0] == "set" && line.text.find('=') != std::string::npos)
        return line.text.substr(SET_PREFIX_LENGTH); // as written
    return "";
}

// Every assignment of the file in order; false when the file cannot be opened.
bool read_assignments(const char* path, std::vector<std::string>* assignments)
{
    FILE* file = open_regular_file(path, "r");
    if (file == nullptr) return false;
    std::string text;
    bool too_long = false;
    while (read_bounded_line(file, READ_LINE_LIMIT, &text, &too_long)) {
        if (too_long) {
            print_error_message("Error: line too long in env file '%s' - ignored\n", path);
            continue;
        }
        text = without_line_end(text);
        if (is_skipped(text)) continue;
        std::string assignment = assignment_of(split_line(text));
        if (!assignment.empty()) assignments->push_back(assignment);
    }
    std::fclose(file);
    return true;
}

// As _putenv: "NAME=VALUE" sets, "NAME=" removes. 0, or the error number.
int put_environment(const std::string& assignment)
{
    const size_t equals = assignment.find('=');
    const std::string name = assignment.substr(0, equals);
    const std::string value = assignment.substr(equals + 1);
    const int rc = value.empty() ? unsetenv(name.c_str()) : setenv(name.c_str(), value.c_str(), 1);
    return rc == 0 ? 0 : (errno != 0 ? errno : EINVAL);
}

} // namespace

int apply_env_file(std::vector<std::string>* assignments)
{
    assignments->clear();
    char* env_file = addin_options.run.env_file;
    if (env_file[0] == '\0') return ENV_FILE_OK;
    const bool option_trace = std::getenv("KWL_DEBUG") != nullptr;
    if (file_exists(env_file) == 0) {
        print_error_message("env_file '%s' does not exist or is not accessible\n", env_file);
        env_file[0] = '\0';
        return ENV_FILE_UNUSABLE;
    }
    if (option_trace) print_option_message("Opening env file '%s'\n", env_file);
    std::vector<std::string> found;
    try {
        if (!read_assignments(env_file, &found)) {
            print_error_message("Error opening user specified env_file '%s'\n", env_file);
            env_file[0] = '\0';
            return ENV_FILE_UNUSABLE;
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Fatal error performing 'malloc' for env file '%s'\n", env_file);
        return ENV_FILE_NO_MEMORY;
    }
    int result = ENV_FILE_OK;
    for (const std::string& assignment : found) {
        if (option_trace) print_option_message("setting '%s'\n", assignment.c_str());
        result = put_environment(assignment);
        if (result != 0)
            print_error_message("Error %d setting env var '%s'\n", result, assignment.c_str());
    }
    if (result == ENV_FILE_OK) *assignments = std::move(found);
    return result;
}
