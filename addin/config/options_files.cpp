#include "addin/config/options_files.h"

#include <cctype>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "addin/config/cfile_options.h"
#include "addin/config/options_lines.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

// The word that starts a configuration arguments file's own kw_cfile entry.
constexpr const char* CFILE_ENTRY = "kw_cfile";
constexpr size_t CFILE_ENTRY_LENGTH = 8;
constexpr int VERBOSE = 1;

bool path_exists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

bool is_cfile_entry(const std::string& line)
{
    if (line.size() < CFILE_ENTRY_LENGTH) return false;
    for (size_t i = 0; i < CFILE_ENTRY_LENGTH; ++i)
        if (std::tolower(static_cast<unsigned char>(line[i])) != CFILE_ENTRY[i]) return false;
    return true;
}

// An options file whose last line has no line end would take the first appended line into it.
bool ends_open(FILE* file)
{
    if (std::fseek(file, -1, SEEK_END) != 0) return false; // empty
    const int last = std::getc(file);
    std::fseek(file, 0, SEEK_END); // a write after a read needs a positioning between
    return last != EOF && last != '\n';
}

// Every line of the arguments file onto the options file; false when a write fails.
bool copy_arguments(FILE* arguments, FILE* options, bool skip_cfile_entries)
{
    if (ends_open(options) && std::fputc('\n', options) == EOF) return false;
    std::string line;
    bool skip_next = false;
    while (read_whole_line(arguments, &line)) {
        if (skip_next) {
            skip_next = false;
            continue;
        }
        if (skip_cfile_entries && is_cfile_entry(line)) {
            skip_next = true;
            continue;
        }
        if (std::fwrite(line.data(), 1, line.size(), options) != line.size()) return false;
    }
    return true;
}

} // namespace

int merge_configuration_arguments(const char* options_file, const char* arguments_file,
                                  bool skip_cfile_entries)
{
    if (options_file != nullptr && !path_exists(options_file)) return MERGE_NO_OPTIONS_FILE;
    FILE* arguments = arguments_file != nullptr ? open_options_file(arguments_file) : nullptr;
    if (arguments == nullptr) return MERGE_ARGUMENTS_UNREADABLE;
    FILE* options = open_regular_file(options_file, "a+");
    if (options == nullptr) {
        std::fclose(arguments);
        return MERGE_OPTIONS_NOT_APPENDABLE;
    }
    const bool copied = copy_arguments(arguments, options, skip_cfile_entries);
    const bool read_whole = !std::ferror(arguments);
    std::fclose(arguments);
    const bool written = std::fclose(options) == 0 && copied;
    if (!written) return MERGE_OPTIONS_NOT_APPENDABLE;
    return read_whole ? MERGE_OK : MERGE_ARGUMENTS_UNREADABLE;
}

int read_options_file_lines(const char* path, const char* extension, int extra, int* count,
                            char*** list)
{
    return read_located_options(path, extension, Line_Rules{Line_Form::WHOLE, false}, extra, count,
                                list);
}

namespace {

constexpr const char* IFILE_WORDS[] = {"KW_IFILE", "kw_ifile"};
constexpr const char* CFILE_WORDS[] = {"KW_CFILE", "kw_cfile"};
constexpr int IFILE_LEAD = 1; // the first argument comes before the file's

bool is_one_of(const char* word, const char* const (&words)[2])
{
    return word != nullptr &&
           (std::strcmp(word, words[0]) == 0 || std::strcmp(word, words[1]) == 0);
}

// Where the file's name is in the caller's list: the arguments before [0, lead) and after
// [trail, argc) stay around the file's.
struct File_Argument {
    const char* file = nullptr;
    int lead = 0;
    int trail = 0;
};

bool find_file_argument(int argc, const char* const* argv, int index, File_Argument* found)
{
    if (argv == nullptr) return false;
    if (argc >= 3 && is_one_of(argv[1], IFILE_WORDS)) {
        *found = {argv[2], IFILE_LEAD, 3};
        return found->file != nullptr;
    }
    if (index >= 0 && index < argc - 2 && is_one_of(argv[index + 1], CFILE_WORDS)) {
        *found = {argv[index + 2], index + 1, index + 3};
        return found->file != nullptr;
    }
    return false;
}

bool add_caller_arguments(Argument_List* list, const char* const* argv, int from, int to)
{
    for (int i = from; i < to; ++i) {
        const char* word = argv[i] != nullptr ? argv[i] : "";
        if (!add_argument(list, word, std::strlen(word), false)) return false;
    }
    return true;
}

// The caller's arguments around the file's; the list is left whole or freed.
int fill_input_list(FILE* file, int argc, const char* const* argv, const File_Argument& at,
                    Argument_List* list)
{
    const long around = static_cast<long>(at.lead) + (argc - at.trail);
    int result = start_argument_list(file, around + 1, 1, list);
    if (result != OPTIONS_READ_OK) return result;
    if (!add_caller_arguments(list, argv, 0, at.lead)) result = OPTIONS_READ_NO_MEMORY;
    if (result == OPTIONS_READ_OK)
        result = add_file_arguments(file, Line_Rules{Line_Form::WHOLE_QUOTED, true}, list);
    if (result == OPTIONS_READ_OK && !add_caller_arguments(list, argv, at.trail, argc))
        result = OPTIONS_READ_NO_MEMORY;
    if (result != OPTIONS_READ_OK) discard_argument_list(list);
    return result;
}

void report_input_failure(int result, const char* file, int verbose)
{
    if (verbose != VERBOSE) return;
    if (result == OPTIONS_READ_NO_MEMORY)
        print_screen_message("Error in memory management for options list\n");
    else
        print_screen_message("File %s cannot be processed\n", file);
}

} // namespace

int read_input_options_file(int argc, const char* const* argv, int index, int verbose, int* count,
                            char*** list)
{
    *count = 0;
    *list = nullptr;
    File_Argument at;
    if (!find_file_argument(argc, argv, index, &at)) return INPUT_OPTIONS_NO_FILE_ARGUMENT;
    FILE* file = open_options_file(at.file);
    if (file == nullptr) {
        if (verbose == VERBOSE) print_screen_message("File %s cannot be opened\n", at.file);
        return INPUT_OPTIONS_UNOPENED;
    }
    Argument_List arguments;
    const int result = fill_input_list(file, argc, argv, at, &arguments);
    std::fclose(file);
    if (result != OPTIONS_READ_OK) {
        report_input_failure(result, at.file, verbose);
        return result;
    }
    *count = arguments.count;
    *list = arguments.words;
    return INPUT_OPTIONS_OK;
}

int read_line_stripped(FILE* file, char* buffer, int size)
{
    // Room for at least one character: a smaller buffer would read nothing for ever.
    if (file == nullptr || buffer == nullptr || size < 2) return LINE_READ_ERROR;
    if (std::fgets(buffer, size, file) == nullptr)
        return std::ferror(file) ? LINE_READ_ERROR : LINE_READ_END;
    buffer[std::strcspn(buffer, "\r\n")] = '\0';
    return LINE_READ_OK;
}
