/*
 * Answers lookups of attribute names from a mapping table that is read from a text file when first
 * needed and then kept in file-scope state. The counter mapping_count steers each call: it
 * triggers the loading, selects template mode or lets the table be searched. In template mode,
 * entered when the file does not exist, a lookup reports no mapping and records the name in the
 * file instead. Loaded lines are split at their unescaped commas and copied to the heap. Texts
 * handed out from the table must not be used after free_property_mappings.
 */
#include "runtime/property_map.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

// Owns the five malloc'ed texts of each entry. Property_Mapping has no destructor, so clearing the
// vector alone would leak them.
std::vector<Property_Mapping> mappings;
// MAPPINGS_NOT_READ before the file is read, MAPPINGS_WRITING_TEMPLATE while a
// template is written, else the count.
enum { MAPPINGS_NOT_READ = 0, MAPPINGS_WRITING_TEMPLATE = -1 };
// The table is searched only while this is positive, and it then equals mappings.size().
int mapping_count = MAPPINGS_NOT_READ;

// Every line starts with '#', so load_mappings and add_template_name both pass over this head when
// they read the file back.
const char* const TEMPLATE_HEAD[] = {
    "# Mapping from input attribute name to JT property name\n",
    "#\n",
    "# Line Format:-\n",
    "# Source name,Target name,Data derived from,Default Value,Value Type,Default Units\n",
    "#     Data derived from:-\n",
    "#     0 - Do not convert\n",
    "#     1 - Use the source values as given\n",
    "#     2 - Calculate the values form the source data\n",
    "#     3 - Always use the default values\n",
    "#     4 - Use the default values where no other values are found\n",
    "#     5 - Use null values only where no other values are found\n",
    "#     6 - Use the source values as given and hide\n",
    "#\n",
};

// Uses malloc because free_mapping releases with free. Null means out of memory; parse_mapping
// checks its five copies together.
char* dup_text(const std::string& text)
{
    char* copy = static_cast<char*>(malloc(text.size() + 1));
    if (copy != nullptr) memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// The line up to its first CR or LF.
std::string line_text(const char* piece)
{
    // Without a line end strcspn gives the full length, so an unterminated last line is kept
    // whole.
    return std::string(piece, strcspn(piece, "\r\n"));
}

// Positions of the separating commas: in the first two fields a comma after
// an odd number of backslashes belongs to the name.
std::vector<size_t> separator_positions(const std::string& line)
{
    std::vector<size_t> commas;
    int backslashes = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // After two separators the name fields are over and each further comma splits. In
        // "A\,B,C,1,0,0,0" the comma at index 2 follows one backslash and is passed over; the
        // separators are at 4, 6, 8, 10 and 12.
        if (c == ',' && (commas.size() >= 2 || backslashes % 2 == 0)) commas.push_back(i);
        // The whole run is counted because a name may end in an escaped backslash: in "A\\,B" two
        // backslashes stand before the comma, so it separates.
        backslashes = c == '\\' ? backslashes + 1 : 0;
    }
    return commas;
}

// Drops a backslash only before a comma or another backslash; elsewhere, or at the end of the
// text, it stays. "A\,B" gives "A,B".
std::string unescape_name(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == ',' || text[i + 1] == '\\')) {
            out += text[i + 1];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The name as a template line writes it, so that it reads back unchanged.
std::string escape_name(const char* name)
{
    std::string out;
    for (const char* p = name; *p; ++p) {
        if (*p == ',' || *p == '\\') out += '\\';
        out += *p;
    }
    return out;
}

// Marks an entry as the fallback for names without a line of their own. Other spellings, such as
// "Null", are ordinary names.
bool is_default_source(const char* source)
{
    return source[0] == '\0' || strcmp(source, "NULL") == 0 || strcmp(source, "null") == 0;
}

// Also serves a half-filled entry, since free accepts null. The pointers are not cleared, so an
// entry must pass through here only once.
void free_mapping(Property_Mapping* m)
{
    free(m->source_name);
    free(m->target_name);
    free(m->default_value);
    free(m->value_type);
    free(m->default_units);
}

// Accepts a line with exactly five separators. After false the caller has nothing to free: the
// entry was either not touched or already released.
bool parse_mapping(const std::string& line, Property_Mapping* m)
{
    std::vector<size_t> commas = separator_positions(line);
    if (commas.size() != 5) return false;
    std::string fields[6];
    size_t from = 0;
    for (int f = 0; f < 6; ++f) {
        size_t to = f < 5 ? commas[f] : line.size();
        fields[f] = line.substr(from, to - from);
        from = to + 1;
    }
    m->source_name = dup_text(unescape_name(fields[0]));
    m->target_name = dup_text(unescape_name(fields[1]));
    // A field that does not start with a number gives 0, which is DERIVE_DO_NOT_CONVERT.
    m->derive_from = atoi(fields[2].c_str());
    m->default_value = dup_text(fields[3]);
    m->value_type = dup_text(fields[4]);
    m->default_units = dup_text(fields[5]);
    m->report_pending = 1;
    if (!m->source_name || !m->target_name || !m->default_value || !m->value_type ||
        !m->default_units) {
        free_mapping(m);
        return false;
    }
    return true;
}

// Template mode: append the name unless a line already starts with it.
void add_template_name(const char* path, const char* name)
{
    // Mode "a+" lets the existing lines be read while any write goes to the end of the file.
    FILE* file = fopen(path, "a+");
    if (file == nullptr) return;
    char piece[1024];
    while (fgets(piece, sizeof piece, file) != nullptr) {
        std::string line = line_text(piece);
        std::vector<size_t> commas = separator_positions(line);
        std::string first = commas.empty() ? line : line.substr(0, commas[0]);
        // Lines hold the escaped form, so the field is unescaped before comparing. For an empty
        // line, line[0] is the null character.
        if (line[0] != '#' && unescape_name(first) == name) {
            fclose(file);
            return;
        }
    }
    std::string escaped = escape_name(name);
    // Maps the name to itself with source values used as given. "A,B" is written as
    // "A\,B,A\,B,1,0,0,0".
    fprintf(file, "%s,%s,1,0,0,0\n", escaped.c_str(), escaped.c_str());
    fclose(file);
}

bool write_template(const char* path, const char* name)
{
    FILE* file = fopen(path, "w");
    if (file == nullptr) return false;
    print_info_message("CAD Property File %s : created \n", path);
    for (const char* line : TEMPLATE_HEAD) fputs(line, file);
    std::string escaped = escape_name(name);
    fprintf(file, "%s,%s,1,0,0,0\n", escaped.c_str(), escaped.c_str());
    // The close is tested too, since buffered text may be written, and fail, only here.
    return fclose(file) == 0;
}

void load_mappings(const char* path)
{
    FILE* file = fopen(path, "r");
    if (file == nullptr) {
        print_error_message("Unable to open CAD Property Mapping file %s", path);
        return;
    }
    char piece[1024];
    int candidates = 0;
    // Counts an upper limit for the reserve below; lines that parse_mapping refuses are still
    // included.
    while (fgets(piece, sizeof piece, file) != nullptr)
        if (piece[0] != '#') ++candidates;
    if (candidates == 0) {
        fclose(file);
        return;
    }
    rewind(file);
    mappings.reserve(static_cast<size_t>(candidates));
    while (fgets(piece, sizeof piece, file) != nullptr) {
        std::string line = line_text(piece);
        Property_Mapping m;
        if (line.empty() || line[0] == '#' || !parse_mapping(line, &m)) {
            print_debug_message("Ignoring line in property mapping table :- \"%s\"\n",
                                line.c_str());
            continue;
        }
        // The copy in the vector takes over the texts; m itself releases nothing.
        mappings.push_back(m);
    }
    fclose(file);
    mapping_count = static_cast<int>(mappings.size());
    print_info_message("\nCAD Property Mapping file \"%s\" contains %d mappings\n", path,
                       mapping_count);
    for (const Property_Mapping& m : mappings)
        print_debug_message("CAD Property Mapping %s, %s, %d, %s, %s,\n", m.source_name,
                            m.target_name, m.derive_from, m.default_value, m.value_type);
    print_debug_message("\n");
}

} // namespace

// A line naming the attribute wins over a default line wherever either stands. Among equal names
// the first line wins, among default lines the last. Once a table is loaded, path is only checked
// for null.
int map_cad_property(const char* path, const char* name, const char** target_name,
                     int32_t* derive_from, const char** default_value, const char** value_type,
                     const char** default_units)
{
    if (path == nullptr || name == nullptr) return 0;
    if (mapping_count == MAPPINGS_NOT_READ) {
        if (!file_exists(path)) {
            mapping_count = MAPPINGS_WRITING_TEMPLATE;
            // This already writes the name, so add_template_name below finds it and does not
            // append it again.
            write_template(path, name);
        } else {
            load_mappings(path);
        }
    }
    if (mapping_count == MAPPINGS_WRITING_TEMPLATE) {
        add_template_name(path, name);
        return 0;
    }
    if (mapping_count <= 0) return 0;

    const Property_Mapping* last_default = nullptr;
    for (Property_Mapping& m : mappings) {
        if (is_default_source(m.source_name)) {
            last_default = &m;
            continue;
        }
        if (strcmp(m.source_name, name) != 0) continue;
        if (target_name) *target_name = m.target_name;
        if (derive_from) *derive_from = m.derive_from;
        if (default_value) *default_value = m.default_value;
        if (value_type) *value_type = m.value_type;
        if (default_units) *default_units = m.default_units;
        // Reports an entry on its first match only, so repeated attributes do not flood the debug
        // output.
        if (m.report_pending == 1) {
            switch (m.derive_from) {
            case DERIVE_DO_NOT_CONVERT:
                print_debug_message("CAD Property %s : Suppressed by CAD Property Mapping\n", name);
                break;
            case DERIVE_SOURCE_VALUES:
                print_debug_message("CAD Property %s : Mapped to %s by CAD Property Mapping\n",
                                    name, m.target_name);
                break;
            case DERIVE_SOURCE_VALUES_HIDDEN:
                print_debug_message(
                    "CAD Property %s : Mapped to %s and HIDDEN by CAD Property Mapping\n", name,
                    m.target_name);
                break;
            default:
                print_debug_message(
                    "CAD Property %s : Suppressed by invalid \"derive from\" setting in "
                    "CAD Property Mapping\n",
                    name);
                break;
            }
            m.report_pending = 0;
        }
        return 1;
    }
    if (last_default != nullptr) {
        // A default line supplies only these two outputs; default value, value type and units keep
        // what the caller stored there.
        if (derive_from) *derive_from = last_default->derive_from;
        if (target_name) *target_name = name;
        return 1;
    }
    print_debug_message("No mapping found for CAD Property %s in CAD Property Mapping file\n",
                        name);
    return 0;
}

// Must run before the vector is cleared, as the entries hold the only owning pointers. Resetting
// the counter also ends template mode.
void free_property_mappings()
{
    for (Property_Mapping& m : mappings) free_mapping(&m);
    mappings.clear();
    mappings.shrink_to_fit();
    mapping_count = MAPPINGS_NOT_READ;
}
