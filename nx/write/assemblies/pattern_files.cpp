// The pattern mapping and pattern transform files. A line is read as the scanner of its layout
// would read it, field by field until one does not convert; the number converted decides what
// the line yields.
#include "nx/write/assemblies/pattern_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

// A mapping line: the reference, the first pattern part, its offsets and the number of further
// parts, then each further part with its offsets.
constexpr int FIELDS_FIRST_COUNT = 5;  // reference, name, x, y, n
constexpr int FIELDS_FIRST_OFFSET = 4; // reference, name, x, y
constexpr int FIELDS_NAME_ONLY = 2;    // reference, name
constexpr int FIELDS_PER_FURTHER = 3;  // name, x, y

// Missing: no name, absent, not a regular file, or not readable.
bool accessible(const char* path)
{
    struct stat st {};
    return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode) &&
           access(path, R_OK) == 0;
}

// The next line without its end, at most NX_PATTERN_LINE_MAX characters of it kept; false at
// the end of the file.
bool next_line(std::FILE* f, std::string* line)
{
    line->clear();
    int ch = 0;
    bool any = false;
    while ((ch = std::fgetc(f)) != EOF) {
        any = true;
        if (ch == '\n') break;
        if (line->size() < NX_PATTERN_LINE_MAX) line->push_back(static_cast<char>(ch));
    }
    return any;
}

// Reads fields as "%s", "%lf" and "%d" would: blanks skipped, then the longest prefix that
// converts. Each returns false when the field does not convert (the cursor then unchanged).
struct Scanner {
    const char* at;

    void skip_blanks()
    {
        while (*at != '\0' && std::isspace(static_cast<unsigned char>(*at))) ++at;
    }
    bool word(std::string* out)
    {
        skip_blanks();
        const char* start = at;
        while (*at != '\0' && !std::isspace(static_cast<unsigned char>(*at))) ++at;
        out->assign(start, at);
        return at != start;
    }
    bool real(double* out)
    {
        skip_blanks();
        char* end = nullptr;
        const double v = std::strtod(at, &end);
        if (end == at) return false;
        *out = v;
        at = end;
        return true;
    }
    // An integer beyond int's range is taken at the nearest end of it.
    bool integer(int* out)
    {
        skip_blanks();
        char* end = nullptr;
        const long v = std::strtol(at, &end, 10);
        if (end == at) return false;
        *out = static_cast<int>(std::clamp<long>(v, INT_MIN, INT_MAX));
        at = end;
        return true;
    }
};

struct Map_Line {
    std::string reference;
    std::string names[NX_PATTERN_LIST_MAX];
    double x[NX_PATTERN_LIST_MAX] = {};
    double y[NX_PATTERN_LIST_MAX] = {};
    int further = 0;
    int converted = 0;
};

// The fields of the line in order until one does not convert.
Map_Line scan_map_line(const std::string& text)
{
    Map_Line m;
    Scanner s{text.c_str()};
    const auto step = [&m](bool converted) {
        if (converted) ++m.converted;
        return converted;
    };
    if (!step(s.word(&m.reference)) || !step(s.word(&m.names[0])) || !step(s.real(&m.x[0])) ||
        !step(s.real(&m.y[0])) || !step(s.integer(&m.further)))
        return m;
    for (int k = 1; k < NX_PATTERN_LIST_MAX; ++k)
        if (!step(s.word(&m.names[k])) || !step(s.real(&m.x[k])) || !step(s.real(&m.y[k])))
            return m;
    return m;
}

// The further parts whose names were converted (a line may announce more than it lists).
int further_names_converted(int converted)
{
    return std::max(0,
                    (converted - FIELDS_FIRST_COUNT + FIELDS_PER_FURTHER - 1) / FIELDS_PER_FURTHER);
}

// What the line yields for the origin; false when it counts as no entry.
bool entries_of(const Map_Line& m, double origin_x, double origin_y, Pattern_List* list)
{
    list->entries.clear();
    if (m.converted == FIELDS_NAME_ONLY) {
        list->entries.push_back({m.names[0], origin_x, origin_y});
        return true;
    }
    if (m.converted < FIELDS_FIRST_OFFSET) return false;
    int count = 1;
    if (m.converted >= FIELDS_FIRST_COUNT)
        count += std::min({std::max(m.further, 0), NX_PATTERN_LIST_MAX - 1,
                           further_names_converted(m.converted)});
    for (int k = 0; k < count; ++k)
        list->entries.push_back({m.names[k], m.x[k] + origin_x, m.y[k] + origin_y});
    return true;
}

void print_list(const char* reference, const Pattern_List& list)
{
    print_debug_message("<PATTERN_INFO> - File '%s' maps to %d pattern file(s) : \n", reference,
                        static_cast<int>(list.entries.size()));
    for (size_t k = 0; k < list.entries.size(); ++k) {
        const Pattern_Entry& e = list.entries[k];
        print_debug_message("<PATTERN_INFO> -   Pattern File (%d) - '%s' at dwg pos (%f, %f)\n",
                            static_cast<int>(k + 1), e.file.c_str(), e.x, e.y);
    }
}

// The first line whose first field is the reference; false when none is.
bool find_map_line(std::FILE* f, const char* reference, Map_Line* out)
{
    std::string line;
    while (next_line(f, &line)) {
        Map_Line m = scan_map_line(line);
        if (m.converted >= 1 && m.reference == reference) {
            *out = std::move(m);
            return true;
        }
    }
    return false;
}

} // namespace

int read_pattern_map_file(const char* path, double origin_x, double origin_y, const char* reference,
                          Pattern_List* list)
{
    if (list == nullptr) return 1;
    list->entries.clear();
    if (!accessible(path)) {
        print_debug_message(
            "<PATTERN_INFO> - Pattern mapping file '%s' does not exist or is not accessible\n",
            path != nullptr ? path : "");
        return 1;
    }
    if (reference == nullptr) return 1;
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        print_debug_message("<PATTERN_INFO> - Error opening mapping file '%s'\n", path);
        return 1;
    }
    Map_Line m;
    const bool found = find_map_line(f, reference, &m) && entries_of(m, origin_x, origin_y, list);
    std::fclose(f);
    if (!found) {
        list->entries.clear();
        print_debug_message(
            "<PATTERN_INFO> - Warning - unable to find pattern name '%s' in mapping file '%s'\n",
            reference, path);
        return 1;
    }
    if (nx_write_environment.debug) print_list(reference, *list);
    return 0;
}

int read_pattern_transform_file(const char* path, const char* reference, double matrix[9],
                                double origin[3])
{
    if (!accessible(path)) {
        print_debug_message(
            "<PATTERN_INFO> - Pattern transform file '%s' does not exist or is not accessible\n",
            path != nullptr ? path : "");
        return 1;
    }
    if (reference == nullptr || matrix == nullptr || origin == nullptr) return 1;
    std::FILE* f = std::fopen(path, "r");
    if (f == nullptr) {
        print_debug_message("<PATTERN_INFO> - Error opening Pattern transform file '%s'\n", path);
        return 1;
    }
    std::string line, word;
    bool match = false;
    while (!match && next_line(f, &line)) {
        Scanner s{line.c_str()};
        match = s.word(&word) && word == reference;
    }
    std::fclose(f);
    if (!match) return 0;
    print_debug_message("<PATTERN_INFO> - Re-setting transform matrix for file '%s'\n", reference);
    static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::copy_n(identity, 9, matrix);
    std::fill_n(origin, 3, 0.0);
    return 0;
}
