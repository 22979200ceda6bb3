/*
 * Gives the drawings of a part their numbers and the suffixes that tell their drawing parts apart.
 * assign_drawing_numbers_ug reads tags and names from NX and then works in passes: names starting
 * with 'D', names with the auxiliary prefix, the lowest free number for what is left, and last the
 * suffixes, where duplicates are renumbered. The order matters, since the middle passes take only
 * records still unnumbered and the last one keeps suffixes already given. Prefixes come from the
 * table that read_dwg_prefix_map_file loads or, without a table, from the caller.
 * ask_drawing_ids_ug shares the reading step but numbers nothing.
 */
#include "nx/write/master_model/drawing_part_names.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <sys/stat.h>

#include "nx/write/mapping/mapping_lines.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

namespace {

constexpr char COMMENT = '#';
constexpr char D_NAME = 'D';

bool debug()
{
    return nx_write_environment.debug;
}

std::string upper(std::string text)
{
    str_to_upper(text.data());
    return text;
}

bool begins_with(const std::string& name, const std::string& prefix)
{
    // A name shorter than the prefix does not match. An empty prefix matches every name, so
    // number_aux_drawings has to return early when its value is empty.
    return name.compare(0, prefix.size(), prefix) == 0;
}

std::string numbered(const std::string& prefix, int number)
{
    char digits[16];
    // Two digits at least, more when needed: "dr" gives "dr03" for 3 and "dr120" for 120.
    std::snprintf(digits, sizeof digits, "%02d", number);
    return prefix + digits;
}

// --- The mapping file.

// "<target> <count> <original> ...": false when the line does not start with a word and an
// integer.
bool map_line(const char* line, Dwg_Prefix_Map* entry)
{
    // As large as the line buffer, so the longest word a line can hold fits.
    char word[NX_MAPPING_LINE_MAX + 1];
    const char* rest = nullptr;
    if (!scan_word(line, word, &rest)) return false;
    int count = 0;
    if (scan_ints(rest, 1, &count, &rest) != 1) return false;
    entry->target = word;
    // The count is kept as the file states it, while matching goes by the words found. "dr 3 sheet
    // view" gives target "dr", count 3 and two originals; the mismatch is only logged and the
    // entry stays in use.
    entry->count = count;
    while (scan_word(rest, word, &rest)) entry->originals.emplace_back(word);
    const int found = static_cast<int>(entry->originals.size());
    if (found != count && debug())
        print_debug_message("<INFO> - Dwg prefix mis-match, nprefs = %d, j = %d\n", count, found);
    return true;
}

void list_maps(const std::vector<Dwg_Prefix_Map>& maps)
{
    print_info_message("<INFO> - Dwg Prefix mappings :-\n");
    for (const Dwg_Prefix_Map& m : maps) {
        print_info_message("<INFO> - Prefix '%s' maps %d original prefixes\n", m.target.c_str(),
                           m.count);
        for (const std::string& o : m.originals) print_message_continuation("%s ", o.c_str());
        print_message_continuation("\n");
    }
}

// The system's reason; a file that opened but is no plain file names its kind.
int open_error(Mapping_Open why, const char* path)
{
    // Relies on the caller having set errno to 0 before the open; otherwise the code of some
    // earlier failure would be reported here.
    if (errno != 0) return errno;
    if (why == Mapping_Open::missing) return ENOENT;
    struct stat info {};
    return stat(path, &info) == 0 && S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
}

void report_unopenable(const char* path, int error)
{
    const char* shown = path == nullptr ? "" : path;
    const char* reason = std::strerror(error);
    print_screen_message("Error opening user specified dwg prefix mapping file (%s)\n", shown);
    print_error_message("Error opening user specified dwg prefix mapping file (%s)\n", shown);
    print_screen_message(" %s - prefix 'dr' assumed\n", reason);
    print_error_message(" %s - prefix 'dr' assumed\n", reason);
}

// --- The drawings of the part.

// Reads at most count drawings' tags and names into ids. 0, or the status that ended reading.
int read_drawings(tag_t part, int count, std::vector<Drawing_Id>* ids)
{
    ids->reserve(static_cast<size_t>(count > 0 ? count : 0));
    tag_t drawing = NULL_TAG;
    // The first call has its own context, so the message shows whether reading failed at the start
    // or on a later drawing.
    const char* context = "UF_OBJ_cycle_objs_in_part - first dwg count";
    while (static_cast<int>(ids->size()) < count) {
        int status = UF_OBJ_cycle_objs_in_part(part, UF_drawing_type, &drawing);
        // Drawings read before the failure stay in ids, and the callers go on to work with them.
        if (status != 0) return report_uf_failure(context, status);
        context = "UF_OBJ_cycle_objs_in_part";
        // A null tag marks the end of the cycle, so a part with fewer drawings than count ends
        // normally.
        if (drawing == NULL_TAG) return 0;
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        status = UF_OBJ_ask_name(drawing, name);
        if (status != 0) return report_uf_failure("UF_OBJ_ask_name of dwg", status);
        Drawing_Id id;
        id.tag = drawing;
        id.name = name;
        ids->push_back(std::move(id));
    }
    return 0;
}

// The decimal number after the 'D' up to its first non-digit (0 without one; held at INT_MAX
// when it would not fit); *non_digit when a non-digit follows the 'D'.
int d_number(const std::string& name, bool* non_digit)
{
    int number = 0;
    // Starts after the 'D', which the caller has already checked.
    size_t i = 1;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
        const int digit = name[i] - '0';
        // The test comes before the multiplication, so the int cannot overflow. Once at INT_MAX
        // the number stays there, whatever digits follow. "D12A" gives 12 and "DETAIL" gives 0,
        // both with *non_digit true.
        number = number > (INT_MAX - digit) / 10 ? INT_MAX : number * 10 + digit;
    }
    *non_digit = i < name.size();
    return number;
}

void number_d_names(std::vector<Drawing_Id>& ids)
{
    bool only_non_digit = false;
    for (Drawing_Id& id : ids) {
        // The comparison is case-sensitive, and names without a leading 'D' are left to the later
        // passes.
        if (id.name.empty() || id.name[0] != D_NAME) continue;
        bool non_digit = false;
        id.number = id.name == "D1" ? 1 : d_number(id.name, &non_digit);
        if (non_digit && debug())
            print_info_message("<INFO> - Non-digit in dwg name '%s'\n", id.name.c_str());
        only_non_digit = non_digit;
    }
    // The flag describes the last 'D' name seen, which is unambiguous only with a single record. A
    // lone "DETAIL" thus gets 1 instead of 0, and a lone "D5A" gets 1 instead of 5.
    if (ids.size() == 1 && only_non_digit) ids[0].number = 1;
}

void number_aux_drawings(std::vector<Drawing_Id>& ids)
{
    const Nx_Env_Text& aux = nx_write_environment.aux_dwg_prefix;
    if (aux.value.empty()) return;
    // Only the prefix is put into upper case; the drawing's name is compared as NX gave it.
    const std::string match = upper(aux.value);
    int next = 0;
    for (Drawing_Id& id : ids) {
        if (id.number != NX_DRAWING_UNNUMBERED || !begins_with(id.name, match)) continue;
        // Auxiliary numbers count from 0 in reading order, and the suffix keeps the prefix as the
        // user typed it: with "ax", the names "AX_TOP" and "AXB" become "ax00" and "ax01".
        id.number = next++;
        id.suffix = numbered(aux.value, id.number);
    }
}

bool suffix_taken(const std::vector<Drawing_Id>& ids, size_t before)
{
    for (size_t j = 0; j < before; ++j)
        if (ids[j].suffix == ids[before].suffix) return true;
    return false;
}

// Two drawing parts of one name would replace each other: a later record whose suffix an
// earlier one has takes the next free number.
void give_suffixes(std::vector<Drawing_Id>& ids, const std::vector<Dwg_Prefix_Map>* maps,
                   const char* prefix)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        Drawing_Id& id = ids[i];
        // With a table the prefix argument is not read; without one it must not be null, because a
        // std::string is built from it.
        const std::string p =
            maps != nullptr ? map_drawing_prefix(id.name.c_str(), *maps) : std::string(prefix);
        // Auxiliary drawings arrive with a suffix already and keep it unless it is taken.
        if (id.suffix.empty()) id.suffix = numbered(p, id.number);
        while (suffix_taken(ids, i)) {
            // The number is stored in the record itself, so the next search sees it as held. With
            // prefix "dr", "D1" and "D01" both start as "dr01"; the second then takes number 2 and
            // becomes "dr02".
            id.number = next_free_drawing_number(ids);
            id.suffix = numbered(p, id.number);
        }
    }
}

void list_assigned(const std::vector<Drawing_Id>& ids)
{
    print_info_message("<INFO> - Drawing ids assigned :-\n");
    for (const Drawing_Id& id : ids)
        print_info_message("<INFO> - '%s' ==> '%s'\n", id.name.c_str(), id.suffix.c_str());
}

} // namespace

const char* drawing_prefix()
{
    const Nx_Env_Text& p = nx_write_environment.dwg_prefix;
    return p.set ? p.c_str() : NX_DWG_PREFIX_DEFAULT;
}

int read_dwg_prefix_map_file(const char* path, std::vector<Dwg_Prefix_Map>* maps)
{
    maps->clear();
    FILE* file = nullptr;
    // Cleared so that open_error can tell a reason set by this open from an older one.
    errno = 0;
    const Mapping_Open opened = open_mapping_file(path, &file);
    if (opened != Mapping_Open::opened) {
        report_unopenable(path, open_error(opened, path));
        return -1;
    }
    char line[NX_MAPPING_LINE_MAX + 1];
    try {
        while (read_mapping_line(file, line)) {
            if (line[0] == COMMENT || line[0] == '\0') continue;
            // Targets and originals are therefore stored in lower case, which is why
            // map_drawing_prefix also tries the upper-case form of each original.
            str_to_lower(line);
            Dwg_Prefix_Map entry;
            if (map_line(line, &entry)) maps->push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
        std::fclose(file);
        // A half-read table is not handed back: the caller gets either the whole file or an empty
        // list.
        maps->clear();
        print_error_message("<Error> - malloc failure storing part dwg prefix\n");
        return -1;
    }
    std::fclose(file);
    if (debug()) list_maps(*maps);
    return 0;
}

std::string map_drawing_prefix(const char* name, const std::vector<Dwg_Prefix_Map>& maps)
{
    const std::string n = name == nullptr ? "" : name;
    // The first match in file order wins, not the longest. If "a 1 sh" stands before "b 1 sheet",
    // the name "SHEET1" maps to "a", so more specific originals belong earlier in the file.
    for (const Dwg_Prefix_Map& m : maps)
        for (const std::string& o : m.originals)
            if (begins_with(n, o) || begins_with(n, upper(o))) {
                if (debug())
                    print_info_message("<INFO> - Orig Dwg '%s' maps to dwg prefix (%d) '%s'\n",
                                       n.c_str(), 1, m.target.c_str());
                return m.target;
            }
    if (debug())
        print_info_message("<INFO> - Orig Dwg '%s' maps to dwg prefix (%d) '%s'\n", n.c_str(), 0,
                           NX_DWG_PREFIX_DEFAULT);
    return NX_DWG_PREFIX_DEFAULT;
}

int next_free_drawing_number(const std::vector<Drawing_Id>& ids)
{
    // Among n records one of 1..n+1 is free.
    std::vector<bool> held(ids.size() + 2, false);
    // Numbers of 0 or less and those beyond n+1 cannot affect the answer and are passed over,
    // which also keeps the index in range. Three records holding 1, 2 and 5 give five slots; 5 is
    // ignored and the result is 3.
    for (const Drawing_Id& id : ids)
        if (id.number > 0 && static_cast<size_t>(id.number) < held.size()) held[id.number] = true;
    size_t n = 1;
    while (held[n]) ++n;
    return static_cast<int>(n);
}

int assign_drawing_numbers_ug(tag_t part, int count, const std::vector<Dwg_Prefix_Map>* maps,
                              const char* prefix, std::vector<Drawing_Id>* ids)
{
    ids->clear();
    try {
        // A failed read does not stop the numbering: the drawings read so far get numbers and
        // suffixes, and the status is returned at the end.
        const int status = read_drawings(part, count, ids);
        number_d_names(*ids);
        number_aux_drawings(*ids);
        // Each number is stored before the next search, so two unnumbered drawings cannot receive
        // the same one here.
        for (Drawing_Id& id : *ids)
            if (id.number == NX_DRAWING_UNNUMBERED) id.number = next_free_drawing_number(*ids);
        give_suffixes(*ids, maps, prefix);
        if (debug()) list_assigned(*ids);
        return status;
    } catch (const std::bad_alloc&) {
        ids->clear();
        print_info_message("<INFO> - Error malloc'ing Drawing ids table\n");
        return 1;
    }
}

int ask_drawing_ids_ug(tag_t part, int count, const std::vector<Dwg_Prefix_Map>*,
                       const char* prefix, std::vector<Drawing_Id>* ids)
{
    ids->clear();
    try {
        const int status = read_drawings(part, count, ids);
        // All records get the same suffix, so it does not tell the drawings apart as the assigned
        // ones do. The prefix must not be null.
        for (Drawing_Id& id : *ids) id.suffix = prefix;
        if (debug()) {
            print_debug_message("<INFO> - Drawing ids read :-\n");
            for (const Drawing_Id& id : *ids)
                print_debug_message("<INFO> - '%s'\n", id.name.c_str());
        }
        return status;
    } catch (const std::bad_alloc&) {
        ids->clear();
        print_error_message("<INFO> - Error malloc'ing Drawing ids table\n");
        return 1;
    }
}
