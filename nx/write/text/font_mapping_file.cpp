/*
 * Reads the user's text file of source and target font names once per run into a table that the
 * font lookup searches. read_font_mapping_file_once opens the file and hands it to
 * read_font_mapping_lines, which cuts it into lines and has take_line lower-case, split, check and
 * store each mapping. Bad lines and a file that does not open lead to messages and a shorter or
 * empty table, not to a failure returned to the caller. The table, the path and the read flag form
 * one static state, which reset_font_mapping clears as a whole.
 */
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "runtime/messages.h"

namespace {

// A mapping line holds at most FONT_MAP_LINE_MAX characters; the rest of a longer one is
// skipped so that it is never read as a line of its own.
constexpr int FONT_MAP_LINE_MAX = 255;
constexpr char FONT_MAP_COMMENT = '#';
// Numbered source fonts run from 1 to this.
constexpr int FONT_MAP_NUMBER_MAX = 29;
// The font mode whose sources are numbers.
constexpr int FONT_MODE_NUMBERS = 0;

struct Font_Mapping_State {
    Font_Map_Table table;
    std::string path;
    bool read = false;
};
Font_Mapping_State state;

// One line into buffer, its newline removed; false at the end of the file.
bool read_line(FILE* file, char (&buffer)[FONT_MAP_LINE_MAX + 2])
{
    // The buffer's 257 bytes hold 255 characters, the newline and the terminator, so a line of
    // exactly 255 characters still arrives with its newline.
    if (fgets(buffer, sizeof buffer, file) == nullptr) return false;
    size_t n = strlen(buffer);
    if (n > 0 && buffer[n - 1] == '\n') {
        buffer[--n] = '\0';
        return true;
    }
    // With no newline found, a length of 256 means the line is too long: it is cut to 255 and the
    // rest read away. A shorter one is the file's last line and is kept whole.
    if (n > static_cast<size_t>(FONT_MAP_LINE_MAX)) {
        buffer[FONT_MAP_LINE_MAX] = '\0';
        int c = 0;
        while ((c = fgetc(file)) != EOF && c != '\n') {}
    }
    return true;
}

// Both words point into the line and are not terminated there, so the lengths must be used with
// them.
struct Words {
    const char* source = nullptr;
    size_t source_length = 0;
    const char* target = nullptr;
    size_t target_length = 0;
};

const char* skip_blanks(const char* p)
{
    while (*p != '\0' && isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

const char* word_end(const char* p)
{
    while (*p != '\0' && !isspace(static_cast<unsigned char>(*p))) ++p;
    return p;
}

// The first two blank-separated words: false when there are fewer, or when one is longer than
// its field.
bool split_words(const char* line, Words* w)
{
    w->source = skip_blanks(line);
    const char* end = word_end(w->source);
    w->source_length = static_cast<size_t>(end - w->source);
    w->target = skip_blanks(end);
    w->target_length = static_cast<size_t>(word_end(w->target) - w->target);
    return w->source_length > 0 && w->target_length > 0 &&
           w->source_length <= static_cast<size_t>(FONT_MAP_SOURCE_MAX) &&
           w->target_length <= static_cast<size_t>(TEXT_FONT_NAME_MAX);
}

// The source's numeric value as a leading integer reads (a name reads as 0), held within int.
long long source_value(const char* source)
{
    const long long v = strtoll(source, nullptr, 10);
    return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : v);
}

bool digits_only(const char* source, const char* path)
{
    for (const char* p = source; *p != '\0'; ++p) {
        if (isdigit(static_cast<unsigned char>(*p))) continue;
        print_warn_message("Warning - CADDS text font error in user supplied mapping file '%s'\n",
                           path);
        print_warn_message("        - non digit '%c' in cadds font id '%s'\n", *p, source);
        print_warn_message("        - line ignored\n");
        return false;
    }
    return true;
}

enum Line_Outcome : int { LINE_DONE, LINE_STOP };

Line_Outcome take_line(char* line, int number, const char* path, int font_mode,
                       Font_Map_Table* table)
{
    // Done before the line is split because the lookups compare against lower-case sources; the
    // warnings therefore show the line in lower case too.
    for (char* p = line; *p != '\0'; ++p) *p = static_cast<char>(tolower((unsigned char)*p));
    Words w;
    if (!split_words(line, &w)) {
        print_warn_message("Warning - Invalid line '%s' in supplied font file ignored\n", line);
        return LINE_DONE;
    }
    // Zeroed first, and split_words limits the words to 15 and 47 characters, so both copies end
    // in a null byte.
    Font_Map_Entry entry{};
    memcpy(entry.source, w.source, w.source_length);
    memcpy(entry.target, w.target, w.target_length);
    if (font_mode == FONT_MODE_NUMBERS && !digits_only(entry.source, path)) return LINE_DONE;
    // Comes after the word and digit checks but before the number limit: once 100 entries are
    // stored, a malformed line is still just warned about, while the next well-formed one ends the
    // reading.
    if (table->count >= FONT_MAP_ENTRIES_MAX) {
        print_warn_message("Warning - Max no. of mapping fonts (%d) in file (%s) exceeded\n",
                           FONT_MAP_ENTRIES_MAX, path);
        print_warn_message("        - Mapping beyond line %d ignored\n", number);
        return LINE_STOP;
    }
    // A name reads as 0 and passes the limit, 29 passes and 30 is dropped. In a mode with named
    // sources, "30abc" also reads as 30 and is dropped.
    const long long value = source_value(entry.source);
    if (value > FONT_MAP_NUMBER_MAX) {
        print_warn_message(
            "Warning - CADDS numeric text font id supplied (%d) in mapping file (%s)\n",
            static_cast<int>(value), path);
        print_warn_message("          is greater than max allowable (%d) - line ignored\n",
                           FONT_MAP_NUMBER_MAX);
        return LINE_DONE;
    }
    // Duplicate sources are not looked for. The lookups take the first match, so the earlier line
    // wins.
    table->entries[table->count++] = entry;
    return LINE_DONE;
}

void print_table(const Font_Map_Table& table)
{
    print_debug_message("\n");
    print_debug_message("User font mappings\n");
    print_debug_message("==================\n");
    print_debug_message("Source font --mapped to--> Target font\n");
    for (int i = 0; i < table.count; ++i) {
        // Names are cut to 16 characters in this listing only; the stored target can have up to
        // 47.
        print_debug_message("%-16.16s -->    %-16.16s\n", table.entries[i].source,
                            table.entries[i].target);
    }
    print_debug_message("\n");
}

void announce(const std::string& path, int mode)
{
    print_debug_message("\n");
    print_debug_message("<FONT_INFO> - User specified font mapping file '%s' ", path.c_str());
    print_message_continuation(mode == NX_TFONT_KEYWORD ? "via command line arg\n"
                                                        : "via environment variable\n");
    print_debug_message("\n");
    print_debug_message("<FONT_INFO> - Processing font mapping file '%s'....\n", path.c_str());
}

// The file, or null with the two lines on the screen and the error channel.
FILE* open_mapping_file(const std::string& path)
{
    // Cleared so that an error left by an earlier call is not given as the reason; ENOENT stands
    // in when fopen sets none.
    errno = 0;
    FILE* file = nullptr;
    if (path.size() > static_cast<size_t>(FONT_MAP_PATH_MAX)) {
        errno = ENAMETOOLONG;
    } else {
        file = fopen(path.c_str(), "r");
    }
    if (file != nullptr) return file;
    const char* reason = strerror(errno != 0 ? errno : ENOENT);
    const char* first = "Error opening user specified text font mapping file (%s)\n";
    const char* second = " %s - default mapping used\n";
    print_screen_message(first, path.c_str());
    print_screen_message(second, reason);
    print_error_message(first, path.c_str());
    print_error_message(second, reason);
    return nullptr;
}

} // namespace

void read_font_mapping_lines(FILE* file, const char* path, int font_mode, Font_Map_Table* table)
{
    char line[FONT_MAP_LINE_MAX + 2];
    for (int number = 1; read_line(file, line); ++number) {
        // Only a '#' in the first column makes a comment. A line of blanks alone goes on to
        // take_line and is warned about as invalid. Skipped lines still count in number.
        if (line[0] == FONT_MAP_COMMENT || line[0] == '\0') continue;
        if (take_line(line, number, path, font_mode, table) == LINE_STOP) return;
    }
}

void read_font_mapping_file_once(int font_mode)
{
    const Nx_Write_Settings& s = nx_write_settings;
    if (state.read || s.tfont_mode == NX_TFONT_NONE || s.tfont_file.empty()) return;
    // Set before the file is opened, so that a failed open is reported once and not for each text.
    // It also means the first call's font mode decides how the sources are checked until the next
    // reset.
    state.read = true;
    state.path = s.tfont_file;
    announce(state.path, s.tfont_mode);
    FILE* file = open_mapping_file(state.path);
    if (file == nullptr) return;
    read_font_mapping_lines(file, state.path.c_str(), font_mode, &state.table);
    fclose(file);
    print_table(state.table);
}

// The pointer is good only until the path is assigned again, by the first read or by a reset.
const char* font_mapping_path()
{
    return state.path.c_str();
}

const Font_Map_Table& font_map_table()
{
    return state.table;
}

void reset_font_mapping()
{
    state = Font_Mapping_State{};
}
