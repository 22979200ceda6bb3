/*
 * Turns an NX type and subtype number into a readable name by parsing the #define lines of the
 * installation's uf_object_types.h. A line reader feeds a define parser, and the names come either
 * from one pass over the file or from a table built once and searched afterwards. Both ways rely
 * on the header's order: the subtypes of a type are the defines between its line and the next
 * type's. The table is kept in the reader's state, so its first use decides what later calls see.
 */
#include "nx/read/profiles/object_type_names.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <vector>

#include "nx/read/profiles/section_calls.h"
#include "nx/read/profiles/section_dump.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_listing.h"

namespace {

constexpr const char* UNKNOWN_TYPE = "Unknown type";
constexpr const char* TYPE_MARK = "_type";
constexpr const char* SUBTYPE_MARK = "_subtype";

struct Fixed_Name {
    int type;
    const char* name;
};
// Matched on type alone, before the header is looked for, so these names come out whatever the
// subtype and even when no header can be found.
constexpr Fixed_Name FIXED_NAMES[] = {
    {UF_circle_type, "arc"},
    {NX_LISTED_EXPRESSION_TYPE, "expression"},
    {NX_LISTED_PART_TYPE, "part"},
};

// The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
bool is_blank(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// A subtype define does not pass, because "_subtype" has no underscore directly before "type".
bool names_type(const std::string& name)
{
    return name.find(TYPE_MARK) != std::string::npos;
}

std::string cut_at(const std::string& name, const char* mark)
{
    const std::size_t at = name.find(mark);
    return at == std::string::npos ? name : name.substr(0, at);
}

// A subtype's name replaces its type's when it begins with it, else follows it after '/'.
std::string with_subtype(const std::string& type_name, const std::string& subtype_define)
{
    // For type "abc", "abc_de_subtype" gives "abc_de", while "xy_subtype" gives "abc/xy".
    const std::string subtype_name = cut_at(subtype_define, SUBTYPE_MARK);
    if (subtype_name.compare(0, type_name.size(), type_name) == 0) return subtype_name;
    return type_name + "/" + subtype_name;
}

// Has to come last: the marks and the prefix test in with_subtype work on names that still have
// their underscores.
std::string blanks_for_underscores(std::string name)
{
    for (char& c : name)
        if (c == '_') c = ' ';
    return name;
}

// Reads the digits of "%d" at line[*at]: false when there are none or the value leaves int.
bool parse_value(const char* line, std::size_t length, std::size_t* at, int* value)
{
    std::size_t i = *at;
    bool negative = false;
    if (i < length && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    const std::size_t digits = i;
    long long v = 0;
    for (; i < length && std::isdigit(static_cast<unsigned char>(line[i])) != 0; ++i) {
        v = v * 10 + (line[i] - '0');
        // One more than INT_MAX is let through here so that -2147483648 can be read; the range
        // test after the sign is applied turns away +2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1) return false; // stops before overflow
    }
    if (i == digits) return false;
    if (negative) v = -v;
    if (v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    *at = i;
    return true;
}

} // namespace

// Takes "#define" only at the very start of the line, and ignores whatever follows the digits,
// such as a trailing comment. "#define UF_abc_type 7" gives the name "abc_type" and the value 7. A
// define whose value does not start with a number is refused, and *define is written only on
// success.
bool parse_object_type_define(const char* line, std::size_t length, Object_Type_Define* define)
{
    static constexpr char DEFINE[] = "#define";
    static constexpr char PREFIX[] = "UF_";
    constexpr std::size_t DEFINE_LEN = sizeof DEFINE - 1;
    constexpr std::size_t PREFIX_LEN = sizeof PREFIX - 1;
    if (line == nullptr || define == nullptr) return false;
    if (length < DEFINE_LEN || std::memcmp(line, DEFINE, DEFINE_LEN) != 0) return false;
    std::size_t i = DEFINE_LEN;
    while (i < length && is_blank(line[i])) ++i;
    // The subtraction cannot wrap, since i never passes length.
    if (length - i < PREFIX_LEN || std::memcmp(line + i, PREFIX, PREFIX_LEN) != 0) return false;
    i += PREFIX_LEN;
    const std::size_t name_start = i;
    while (i < length && !is_blank(line[i])) ++i;
    const std::size_t name_length = i - name_start;
    if (name_length == 0 || name_length > static_cast<std::size_t>(OBJECT_TYPE_NAME_MAX))
        return false;
    while (i < length && is_blank(line[i])) ++i;
    int value = 0;
    if (!parse_value(line, length, &i, &value)) return false;
    define->name.assign(line + name_start, name_length);
    define->value = value;
    return true;
}

bool next_object_type_define(std::FILE* file, Object_Type_Define* define)
{
    if (file == nullptr) return false;
    char line[OBJECT_TYPE_LINE_MAX];
    for (;;) {
        std::size_t length = 0;
        bool too_long = false;
        bool ended = false; // a NUL ends the text a C line parser sees
        bool any = false;
        int c = 0;
        while ((c = std::getc(file)) != EOF) {
            any = true;
            if (c == '\n') break;
            // The rest of the line is still consumed, so that the next read starts on a fresh
            // line.
            if (ended) continue;
            if (c == '\0') {
                ended = true;
            } else if (length < sizeof line) {
                line[length++] = static_cast<char>(c);
            } else {
                // An overlong line is dropped whole; parsing its first part could take a number
                // cut short for the real value.
                too_long = true;
            }
        }
        if (!any) return false;
        if (!too_long && parse_object_type_define(line, length, define)) return true;
        // A last line without a newline has already been tried by now, so nothing is left to read.
        if (c == EOF) return false;
    }
}

std::string object_type_name_from_header(const char* path, int type, int subtype)
{
    std::FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (file == nullptr) return OBJECT_TYPES_NOT_FOUND;
    std::string name = UNKNOWN_TYPE;
    Object_Type_Define define;
    bool type_found = false;
    // The test of type_found comes first, so no further line is read after a match and define
    // still holds the type's own line.
    while (!type_found && next_object_type_define(file, &define))
        type_found = names_type(define.name) && define.value == type;
    if (type_found) {
        name = cut_at(define.name, TYPE_MARK);
        // Stops at the next type's define, since the same subtype value can occur again under
        // another type. When no subtype matches, the type's name stands alone.
        while (next_object_type_define(file, &define) && !names_type(define.name)) {
            if (define.value != subtype) continue;
            name = with_subtype(name, define.name);
            break;
        }
    }
    std::fclose(file);
    return blanks_for_underscores(name);
}

Nx_Object_Type_Names read_object_type_names(const char* path)
{
    Nx_Object_Type_Names names;
    std::FILE* file = path != nullptr ? std::fopen(path, "r") : nullptr;
    if (file == nullptr) return names;
    // Set once the file opens, so a header without usable defines leads to the unknown type name,
    // not to the one for a missing header.
    names.found = true;
    std::vector<Object_Type_Define> defines;
    for (Object_Type_Define define; next_object_type_define(file, &define);)
        defines.push_back(define);
    std::fclose(file);
    // A type listed twice is named by its first line, with the subtypes that follow that line;
    // a subtype listed twice under one type by its first line.
    for (std::size_t i = 0; i < defines.size(); ++i) {
        if (!names_type(defines[i].name)) continue;
        const int type = defines[i].value;
        // Skipping the repeated type line skips its subtypes too, as they are only gathered from
        // the line of their type.
        if (names.types.count(type) != 0) continue;
        // Kept with its underscores, because with_subtype compares it with the raw subtype define.
        const std::string type_name = cut_at(defines[i].name, TYPE_MARK);
        names.types.emplace(type, blanks_for_underscores(type_name));
        for (std::size_t k = i + 1; k < defines.size() && !names_type(defines[k].name); ++k)
            names.subtypes.emplace(
                std::make_pair(type, defines[k].value),
                blanks_for_underscores(with_subtype(type_name, defines[k].name)));
    }
    return names;
}

// Falls back in steps: no header, unknown type, then the type's name alone when only the subtype
// is unknown.
std::string object_type_name_from_table(const Nx_Object_Type_Names& names, int type, int subtype)
{
    if (!names.found) return OBJECT_TYPES_NOT_FOUND;
    const auto type_name = names.types.find(type);
    if (type_name == names.types.end()) return UNKNOWN_TYPE;
    const auto subtype_name = names.subtypes.find(std::make_pair(type, subtype));
    return subtype_name != names.subtypes.end() ? subtype_name->second : type_name->second;
}

// Builds the path in two steps, the "ugopen" folder under the base folder and then the header in
// it. A null path only asks whether it can be built, and *path is left alone on failure.
bool object_types_header_path(std::string* path)
{
    char* base_dir = nullptr;
    if (report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_BASE_DIR,
                                  UF_translate_variable("UGII_BASE_DIR", &base_dir)) != 0)
        return false;
    // An empty folder would name a "ugopen" beside the current folder, not the installation's.
    if (base_dir == nullptr || *base_dir == '\0') {
        UF_free(base_dir);
        return false;
    }
    char api_dir[MAX_FSPEC_BUFSIZE] = {};
    const int folder_status =
        report_section_call_error(SECTION_DUMP_SOURCE, __LINE__, CALL_API_DIR,
                                  uc4575(base_dir, NX_FILE_TYPE_DIRECTORY, "ugopen", api_dir));
    UF_free(base_dir);
    if (folder_status != 0) return false;
    char uoth_file[MAX_FSPEC_BUFSIZE] = {};
    if (report_section_call_error(
            SECTION_DUMP_SOURCE, __LINE__, CALL_HEADER_FILE,
            uc4575(api_dir, NX_FILE_TYPE_AS_NAMED, "uf_object_types.h", uoth_file)) != 0)
        return false;
    if (path != nullptr) *path = uoth_file;
    return true;
}

// The header is read on the first name asked in a read (the reader's state starts empty with
// every read), not once per object.
void get_object_type_name(int type, int subtype, std::string* name)
{
    if (name == nullptr) return;
    for (const Fixed_Name& fixed : FIXED_NAMES) {
        if (fixed.type != type) continue;
        *name = fixed.name;
        return;
    }
    Nx_Object_Type_Names& names = nx_reader_state.object_type_names;
    if (!names.looked_up) {
        std::string path;
        names = object_types_header_path(&path) ? read_object_type_names(path.c_str())
                                                : Nx_Object_Type_Names{};
        // Must follow the assignment, which replaces the whole table including this flag. It is
        // set after a failed lookup too, so a missing header is not searched for again with each
        // object.
        names.looked_up = true;
    }
    *name = object_type_name_from_table(names, type, subtype);
}
