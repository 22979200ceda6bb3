// The valid-attribute list (data-property file) and the attribute mapping tables.
#include <cctype>
#include <cstdio>
#include <new>
#include <string>

#include "nx/write/mapping/mapping_lines.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr char ATTR_COMMENT = '*';
constexpr char ATTR_BLANK = ' ';
// Ends the data-property file only. An attribute mapping file is read to its last line, so a line
// starting with '$' is data there.
constexpr char ATTR_END_MARK = '$';

// Only the first character counts: a line indented with a space is skipped even when it holds
// data. An empty line passes this test and is dropped by the callers when scan_word finds no word.
bool comment_line(const char* line)
{
    return line[0] == ATTR_COMMENT || line[0] == ATTR_BLANK;
}

// Serves the trace message alone; the list keeps names as written. Without the cast to unsigned
// char, a negative char would be outside what tolower accepts.
std::string lower_case(const char* text)
{
    std::string s(text);
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The data lines of an attribute mapping file into table; false when memory ran out.
bool read_attr_map_lines(FILE* file, Nx_Attr_Map_Table* table, bool debug)
{
    char line[NX_MAPPING_LINE_MAX + 1], from[NX_MAPPING_LINE_MAX + 1], to[NX_MAPPING_LINE_MAX + 1];
    const char* rest = nullptr;
    // Names the list being grown, so the single catch below can report which allocation failed. It
    // has to be set before each append.
    const char* failing = "Error malloc'ing 'from' attribute list\n";
    try {
        while (read_mapping_line(file, line)) {
            if (comment_line(line)) continue;
            // Each scan starts where the last one stopped, as rest is passed by value and then
            // overwritten. A line with fewer than two words adds nothing to any list.
            if (!scan_word(line, from, &rest) || !scan_word(rest, to, &rest)) continue;
            int numbers[2] = {0, 0};
            // Both numbers are optional, and one that is not read stays 0: "A B 80" gives max_len
            // 80 and is_date 0, while "A B x 1" gives 0 for both because scanning stops at the x.
            scan_ints(rest, 2, numbers);
            failing = "Error malloc'ing 'from' attribute list\n";
            table->from.emplace_back(from);
            failing = "Error malloc'ing 'to' attribute list\n";
            table->to.emplace_back(to);
            failing = "Error malloc'ing attribute max_len list\n";
            table->max_len.push_back(numbers[0]);
            failing = "Error malloc'ing attribute is_date list\n";
            table->is_date.push_back(numbers[1]);
            if (debug)
                print_debug_message("<ATTR> - attr '%s' mapped to '%s', max_len = %d%s", from, to,
                                    numbers[0], numbers[1] != 0 ? ", is DATE format\n" : "\n");
        }
    } catch (const std::bad_alloc&) {
        print_error_message("%s", failing);
        return false;
    }
    return true;
}

} // namespace

// The four lists are parallel, one index per mapping, so they must be emptied together.
void Nx_Attr_Map_Table::clear()
{
    from.clear();
    to.clear();
    max_len.clear();
    is_date.clear();
}

int read_data_property_file(const char* path, std::vector<std::string>* list)
{
    list->clear();
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_info_message("Attr file '%s' does not exist or is not accessible\n", path);
        return -1;
    case Mapping_Open::unopenable:
        print_error_message("Error opening attr file '%s'\n", path);
        return -1;
    case Mapping_Open::opened: break;
    }
    const bool debug = nx_write_environment.debug;
    char line[NX_MAPPING_LINE_MAX + 1], name[NX_MAPPING_LINE_MAX + 1],
        type[NX_MAPPING_LINE_MAX + 1];
    int result = 0;
    try {
        // The end mark counts only as the first character of a line; nothing after that line is
        // read.
        while (read_mapping_line(file, line) && line[0] != ATTR_END_MARK) {
            const char* rest = nullptr;
            if (comment_line(line) || !scan_word(line, name, &rest)) continue;
            if (!scan_word(rest, type, &rest)) type[0] = '\0';
            list->emplace_back(name);
            if (debug)
                print_debug_message("<ATTR> - '%s' (%s) added to valid attr list\n", name,
                                    lower_case(type).c_str());
        }
    } catch (const std::bad_alloc&) {
        print_error_message("Error malloc'ing attribute list\n");
        result = -1;
    }
    std::fclose(file);
    // A file without a single name is a failure too, so a result of 0 guarantees a list that is
    // not empty, and -1 an empty one.
    if (list->empty()) result = -1;
    if (result != 0) list->clear();
    return result;
}

int read_attr_map_file(const char* path, Nx_Attr_Map_Table* table)
{
    table->clear();
    FILE* file = nullptr;
    switch (open_mapping_file(path, &file)) {
    case Mapping_Open::missing:
        print_error_message("Attr mapping file '%s' does not exist or is not accessible\n", path);
        return -1;
    case Mapping_Open::unopenable:
        print_error_message("Error opening attr mapping file '%s'\n", path);
        return -1;
    case Mapping_Open::opened: break;
    }
    const bool debug = nx_write_environment.debug;
    const bool read = read_attr_map_lines(file, table, debug);
    std::fclose(file);
    // Running out of memory can leave the lists with different lengths, for instance a 'from'
    // without its 'to'. Clearing them keeps that partial row from the caller.
    if (!read || table->count() == 0) {
        table->clear();
        return -1;
    }
    if (debug)
        for (int i = 0; i < table->count(); ++i)
            print_debug_message("<ATTR> - attr mapped '%s' to '%s', max_len = %d\n",
                                table->from[i].c_str(), table->to[i].c_str(), table->max_len[i]);
    return 0;
}
