// The font map file, the default font and the model font names.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/fonts/text_lines.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"
#include "runtime/messages.h"

// Holds the shared stroke_fonts tables and fills their map from a text file whose lines give a
// model font, a target and optionally a data file. read_font_map_file makes two passes: the first
// counts lines and settles the default id, the second stores the entries in arrays of that size.
// font_name_to_id and get_default_font then answer from the map; when it is empty, the built-in
// prefixes and the ENGLISH target serve instead. A map count of 0 means no map throughout.
// set_stroked_font_map_file only finds a path, while set_font_map_path puts one into the tables
// for the loading step.
Stroke_Font_Tables stroke_fonts = {nullptr, FONT_ID_NONE, {}, -1, nullptr, 0, nullptr};

namespace {

constexpr const char* MAP_FILE_ENV = "KW_MAP_FONT_STROKED_FILE";
constexpr const char* INSTALL_ENV = "KW_INST";
constexpr const char* MAP_FILE_NAME = "font_map.txt";
// Upper case because split_map_line raises the first two words before they are compared; a line
// starting with "default" therefore counts as well.
constexpr const char* DEFAULT_ENTRY = "DEFAULT";
// Paired with FONT_ID_ENGLISH in get_default_font, so the two have to change together.
constexpr const char* DEFAULT_TARGET = "ENGLISH";

// The stroked data folder below the installation, and the folder used without one (the Windows
// "C:\TMP\pmi\" on this host).
const char* const STROKED_DATA_DIRS[] = {"data", "stroked_data"};
constexpr const char* FALLBACK_DATA_DIR = "/tmp/pmi";

// The targets a map line may name, with their font ids.
struct Font_Target {
    const char* name;
    int font_id;
};
// Compared as whole words with raised text, so the names here must be upper case.
constexpr Font_Target font_targets[] = {{"KOREAN", FONT_ID_KOREAN},
                                        {"CHINESE", FONT_ID_CHINESE},
                                        {"JAPANESE", FONT_ID_JAPANESE},
                                        {"ENGLISH", FONT_ID_ENGLISH}};

// Model font names by prefix when no map is loaded.
constexpr Font_Target font_prefixes[] = {
    {"KOHG", FONT_ID_KOREAN},  {"CHINESE", FONT_ID_CHINESE},  {"KAITI", FONT_ID_CHINESE},
    {"SICH", FONT_ID_CHINESE}, {"FANGSONG", FONT_ID_CHINESE}, {"KAN", FONT_ID_JAPANESE},
    {"MONO", FONT_ID_ENGLISH}};

// An unknown target is no error: the caller's `other` comes back, which for map entries is the
// default font's id.
int target_font_id(const std::string& target, int other)
{
    for (const Font_Target& t : font_targets)
        if (target == t.name) return t.font_id;
    return other;
}

std::string upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes above 127 have where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// One map line split as "%s %s %s" would split it, each word checked against its limit.
struct Map_Line {
    std::string words[3];
    int nwords = 0;
    bool valid = false;
};

bool is_comment(const Text_Line& line)
{
    // A leading blank makes the whole line a comment, so an indented entry is ignored without a
    // message. A leading tab does not.
    return line.first_byte == '\0' || line.first_byte == '*' || line.first_byte == ' ';
}

// "arial english My.txt" becomes ARIAL, ENGLISH and My.txt: the file name keeps its case, since
// file systems may tell cases apart. Words after the third are ignored, so a file name cannot
// contain blanks.
Map_Line split_map_line(const char* text)
{
    static const size_t limits[3] = {FONT_MAP_SYS_MAX, FONT_MAP_TARGET_MAX, FONT_MAP_FILE_MAX};
    Map_Line m;
    bool too_long = false;
    const char* p = text;
    while (m.nwords < 3) {
        while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (*p == '\0') break;
        const char* start = p;
        while (*p != '\0' && !std::isspace(static_cast<unsigned char>(*p))) ++p;
        m.words[m.nwords].assign(start, static_cast<size_t>(p - start));
        // An overlong word is not shortened; it makes the whole line invalid. Each position has
        // its own limit, and a word of exactly that length still passes.
        too_long = too_long || m.words[m.nwords].size() > limits[m.nwords];
        ++m.nwords;
    }
    m.words[0] = upper(m.words[0]);
    m.words[1] = upper(m.words[1]);
    m.valid = m.nwords >= 2 && !too_long;
    return m;
}

// First pass: the non-comment lines (an upper bound for the entries) and the DEFAULT target.
int count_map_lines(FILE* file, int* default_id)
{
    Text_Line line{};
    int count = 0;
    while (read_text_line(file, &line)) {
        if (is_comment(line)) continue;
        // Invalid lines are counted too, so the arrays may get more room than the second pass
        // fills, but not less.
        ++count;
        Map_Line m = split_map_line(line.text);
        // The default has to be known before any entry is stored, because an entry with an unknown
        // target takes it even when it stands above the DEFAULT line. A DEFAULT line with an
        // unknown target leaves the id as it was.
        if (m.valid && m.words[0] == DEFAULT_ENTRY)
            *default_id = target_font_id(m.words[1], *default_id);
    }
    free_text_line(&line);
    return count;
}

// A report on the error channel, and false.
bool refused(const char* text)
{
    print_error_message("%s", text);
    return false;
}

// The four arrays for n entries, font_file all null. False after the matching report.
bool allocate_map(Stroke_Font_Map* map, int n)
{
    size_t room = static_cast<size_t>(n);
    map->font_sys = static_cast<char**>(gco_calloc(room, sizeof(char*)));
    if (map->font_sys == nullptr) return refused("Error malloc'ing 'from' font_sys list\n");
    map->font_map = static_cast<char**>(gco_calloc(room, sizeof(char*)));
    if (map->font_map == nullptr) return refused("Error malloc'ing 'to' font_map list\n");
    map->font_file = static_cast<char**>(gco_calloc(room, sizeof(char*)));
    if (map->font_file == nullptr) return refused("Error malloc'ing 'to' font_file list\n");
    map->font_id = static_cast<int*>(gco_calloc(room, sizeof(int)));
    if (map->font_id == nullptr) return refused("Error malloc'ing 'to' font_id list\n");
    return true;
}

// Stores the line as entry map->count. False after a report when a word cannot be copied.
bool store_map_entry(Stroke_Font_Map* map, const Map_Line& m, int default_id)
{
    // There is no check against the array size: the first pass over the same file has counted at
    // least as many lines as there are entries.
    int k = map->count;
    map->font_sys[k] = gco_text_copy(m.words[0].c_str());
    map->font_map[k] = gco_text_copy(m.words[1].c_str());
    // With two words font_file stays null from the zeroed array, which tells list_font_files to
    // use the built-in file.
    if (m.nwords == 3) map->font_file[k] = gco_text_copy(m.words[2].c_str());
    map->font_id[k] = target_font_id(m.words[1], default_id);
    map->count = k + 1; // the copies made are freed with the map, whatever failed
    if (map->font_sys[k] == nullptr) return refused("Error malloc'ing 'from' font_sys list\n");
    if (map->font_map[k] == nullptr) return refused("Error malloc'ing 'to' font_map list\n");
    if (m.nwords == 3 && map->font_file[k] == nullptr)
        return refused("Error malloc'ing 'to' font_file list\n");
    print_debug_message("INFO : - font '%s' mapped to '%s'\n", map->font_sys[k], map->font_map[k]);
    return true;
}

// Second pass: every valid line an entry. False when memory ran out.
bool read_map_entries(FILE* file, const char* path, Stroke_Font_Map* map, int default_id)
{
    Text_Line line{};
    bool ok = true;
    while (ok && read_text_line(file, &line)) {
        if (is_comment(line)) continue;
        Map_Line m = split_map_line(line.text);
        // A bad line is reported and skipped; only a failed copy ends the pass.
        if (!m.valid) {
            print_error_message("ERROR: Invalid line (%s) in font map stroke file '%s'\n",
                                line.text, path);
            continue;
        }
        ok = store_map_entry(map, m, default_id);
    }
    free_text_line(&line);
    return ok;
}

void list_map(const Stroke_Font_Map& map)
{
    print_info_message("\nINFO : Font name mapping gives :-\n");
    for (int k = 0; k < map.count; ++k)
        print_info_message("     :   font '%s' mapped to '%s'\n", map.font_sys[k], map.font_map[k]);
    print_info_message("\n");
}

// The DEFAULT entry of the loaded map, or -1.
int default_map_entry()
{
    const Stroke_Font_Map& map = stroke_fonts.map;
    for (int k = 0; k < map.count; ++k)
        if (std::strcmp(map.font_sys[k], DEFAULT_ENTRY) == 0) return k;
    return -1;
}

} // namespace

void set_font_map_path(const char* path)
{
    // The old copy is freed before the new path is read, so the argument must not be
    // stroke_fonts.map_path itself. A null path removes the setting, and the next load runs
    // without a map.
    std::free(stroke_fonts.map_path);
    stroke_fonts.map_path = path != nullptr ? strdup(path) : nullptr;
}

// The result ends with a separator on both branches, so callers append a bare file name. With '/'
// as separator, an installation of "/opt/kw" or "/opt/kw/" gives "/opt/kw/data/stroked_data/".
std::string stroked_data_folder()
{
    const char* inst = std::getenv(INSTALL_ENV);
    std::string folder;
    if (inst == nullptr) {
        print_error_message("ERROR : KW_INST not set\n");
        folder = FALLBACK_DATA_DIR;
    } else {
        folder = inst;
        for (const char* dir : STROKED_DATA_DIRS) {
            if (folder.empty() || folder.back() != PLATFORM_SEPARATOR) folder += PLATFORM_SEPARATOR;
            folder += dir;
        }
    }
    return folder + PLATFORM_SEPARATOR;
}

// The environment variable wins if its file exists; otherwise the file in the stroked data folder
// is tried. On success *path is a strdup copy that the caller owns. When neither file exists,
// *path is left untouched, so it should be initialised before the call.
int set_stroked_font_map_file(char** path)
{
    const char* named = std::getenv(MAP_FILE_ENV);
    if (named != nullptr && file_exists(named)) {
        print_info_message("\nINFO : Stroked font mapping file set to '%s'\n", named);
        print_info_message("INFO :    via environment variable KW_MAP_FONT_STROKED_FILE\n");
        *path = strdup(named);
        return *path != nullptr ? 0 : -1;
    }
    if (named != nullptr) {
        print_info_message("\nINFO : environment variable KW_MAP_FONT_STROKED_FILE = '%s'\n",
                           named);
        print_info_message("INFO :   but file does NOT EXIST - checking Quillon supplied file\n");
    }
    std::string candidate = stroked_data_folder() + MAP_FILE_NAME;
    if (!file_exists(candidate.c_str())) {
        print_info_message("\nINFO : Unable to set stroked font mapping file\n");
        print_info_message("\nINFO :  derived font mapping file '%s' does not exist\n",
                           candidate.c_str());
        return -1;
    }
    print_info_message("\nINFO : Stroked font mapping file set to (Quillon default) '%s'\n",
                       candidate.c_str());
    print_info_message("INFO : ==> You can change this either by\n");
    print_info_message("     :      setting the environment variable KW_MAP_FONT_STROKED_FILE\n");
    print_info_message("     :     or by\n");
    print_info_message("     :      using the command line arg \n");
    print_info_message("     :               map_font_stroked file-name \n");
    *path = strdup(candidate.c_str());
    return *path != nullptr ? 0 : -1;
}

// The map passed in must be empty or already freed, as its pointers are overwritten. On -1 the map
// is empty again, but *default_id still holds a usable font id: ENGLISH, or the DEFAULT target if
// the first pass got that far.
int read_font_map_file(const char* path, Stroke_Font_Map* map, int* default_id)
{
    *default_id = FONT_ID_ENGLISH;
    *map = Stroke_Font_Map{};
    if (path == nullptr || !file_exists(path)) {
        print_error_message("Font mapping file '%s' does not exist or is not accessible\n",
                            path != nullptr ? path : "");
        return -1;
    }
    FILE* file = std::fopen(path, "r");
    if (file == nullptr) {
        print_error_message("Error opening font mapping file '%s'\n", path);
        return -1;
    }
    int lines = count_map_lines(file, default_id);
    // A file with nothing but comment lines stops here, before any array is allocated for zero
    // entries.
    bool ok = lines > 0 && allocate_map(map, lines);
    if (ok) {
        std::rewind(file);
        ok = read_map_entries(file, path, map, *default_id);
    }
    std::fclose(file);
    // A map whose lines were all invalid counts as a failure too, so a successful read has at
    // least one entry.
    if (!ok || map->count == 0) {
        free_font_map(map);
        return -1;
    }
    list_map(*map);
    return 0;
}

void free_font_map(Stroke_Font_Map* map)
{
    for (int k = 0; k < map->count; ++k) {
        std::free(map->font_sys[k]);
        std::free(map->font_map[k]);
        // Null for entries without a file name or with a failed copy, which free accepts.
        std::free(map->font_file[k]);
    }
    std::free(map->font_sys);
    std::free(map->font_map);
    std::free(map->font_file);
    std::free(map->font_id);
    *map = Stroke_Font_Map{};
}

// More than a lookup: without a DEFAULT entry it also writes ENGLISH to the shared default id. The
// name buffer must hold DEFAULT_FONT_NAME_SIZE bytes, and a longer target name is cut to fit.
int get_default_font(char* name, int* id)
{
    int entry = default_map_entry();
    *id = FONT_ID_NONE;
    if (entry >= 0) {
        std::snprintf(name, DEFAULT_FONT_NAME_SIZE, "%s", stroke_fonts.map.font_map[entry]);
        *id = stroke_fonts.map.font_id[entry];
    }
    if (*id != stroke_fonts.default_font_id)
        print_error_message("ERROR: Default font id mis-match ! (%d %d)\n",
                            stroke_fonts.default_font_id, *id);
    if (entry < 0) {
        std::snprintf(name, DEFAULT_FONT_NAME_SIZE, "%s", DEFAULT_TARGET);
        *id = FONT_ID_ENGLISH;
        stroke_fonts.default_font_id = FONT_ID_ENGLISH;
        print_info_message("INFO : Default Font name set to '%s'\n", name);
        print_info_message("INFO :     (this can be set using a fontname mapping file)\n");
    }
    return 0;
}

// FONT_ID_NONE comes back for an empty name, and for a name that a loaded map does not cover;
// subtext_font then notes the name and takes the default font. Without a map, an unknown name is
// reported here and gets the shared default id directly.
int font_name_to_id(const GCO_Dim2_Subtext* subtext)
{
    const char* written = subtext->params.font_name;
    std::string name(written, strnlen(written, DIM2_FONT_NAME_SIZE));
    if (name.empty()) return FONT_ID_NONE;
    name = upper(name);
    const Stroke_Font_Map& map = stroke_fonts.map;
    if (map.count == 0) {
        // The name has to contain the full prefix: "Monospace" is raised to MONOSPACE and matches
        // MONO, while "Mon" does not.
        for (const Font_Target& p : font_prefixes)
            if (name.compare(0, std::strlen(p.name), p.name) == 0) return p.font_id;
        print_error_message("ERROR: Font name '%s' unsupported - using default font\n",
                            std::string(written, strnlen(written, DIM2_FONT_NAME_SIZE)).c_str());
        return stroke_fonts.default_font_id;
    }
    for (int k = 0; k < map.count; ++k) {
        const std::string sys = map.font_sys[k];
        // Only the shorter length is compared, so either text may be the beginning of the other:
        // an entry ARIAL covers "Arial Bold", and an entry ARIALBOLD covers "Arial". The first
        // match in file order wins, so the order of the map lines matters.
        size_t shorter = std::min(sys.size(), name.size());
        if (sys.compare(0, shorter, name, 0, shorter) == 0) return map.font_id[k];
    }
    return FONT_ID_NONE;
}
