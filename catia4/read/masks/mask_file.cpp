/*
 * Turns the words of a mask line into changes to shared selection tables, then answers from the
 * name lists whether an element is selected. Text goes through split_line, line_state and
 * apply_key, which writes entity_mask, layer_mask, the two name lists here, the draft settings,
 * the no-show option or the layer filter. Lines act in the order they are read, so a later line
 * overrides an earlier one on the same entry. Lists must be filled before the match functions are
 * asked, since these read the current contents on each call.
 */
#include "catia4/read/masks/mask_file.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_settings.h"
#include "runtime/files.h"
#include "runtime/mask_table.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

Mask_Name_List set_mask_list;
Mask_Name_List ent_tag_mask_list;

namespace {

constexpr char PREFIX_MARK = '%';
constexpr int IDENT_SIZE = 81; // 80 characters and a terminator
// Draft codes of the driver settings that a mask file's DRA lines choose.
constexpr int DRAFTS_LISTED = 1;
constexpr int DRAFTS_ALL = 2;
constexpr int DRAFTS_NONE = 0;

std::string upper(const char* text)
{
    std::string s = text ? text : "";
    // The cast to unsigned char is needed: toupper is undefined for the negative values a plain
    // char can take for accented letters.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Upper-cased, without one final line end.
std::string list_name(const char* name)
{
    std::string s = upper(name);
    // The newline goes first, so that a "\r\n" ending loses both characters.
    if (!s.empty() && s.back() == '\n') s.pop_back();
    if (!s.empty() && s.back() == '\r') s.pop_back();
    return s;
}

void add_name(Mask_Name_List& list, const char* name, int state)
{
    // Without this test a null would become an empty name, because upper turns null into "".
    if (name == nullptr) return;
    const std::string s = list_name(name);
    for (Mask_Name& entry : list.names)
        if (entry.name == s) {
            // The entry keeps its place in the list, which matters because the first match wins.
            // "AB" and "AB%" are different names here, as the stored text is compared whole.
            entry.state = state;
            return;
        }
    list.names.push_back(Mask_Name{s, state});
}

bool name_matches(const std::string& name, const char* text)
{
    // The mark itself is not compared: "AB%" compares two characters and takes "AB" and "ABC". A
    // lone "%" compares none and so takes any text.
    if (!name.empty() && name.back() == PREFIX_MARK)
        return std::strncmp(text, name.c_str(), name.size() - 1) == 0;
    return name == text;
}

// The format must take exactly two strings; a caller with one passes "" for the other.
void report_unknown(const char* format, const char* a, const char* b)
{
    print_screen_message(format, a, b);
    if (progress_log.progress_file != nullptr) print_info_message(format, a, b);
}

const char* state_name(int state)
{
    return state == MASK_STATE_OFF ? "Off" : state == MASK_STATE_ON ? "On" : "Only";
}

// A mask line split at blanks; `rest` is where the third word begins (the
// arguments of a key that takes a name, blanks included).
struct Mask_Line {
    std::vector<std::string> words;
    std::string rest;
};

Mask_Line split_line(const char* line)
{
    Mask_Line m;
    const char* p = line;
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        // Set while two words are stored and the third is about to be added, so "ON SET MY PART"
        // gives four words and the rest "MY PART". With fewer than three words the rest stays
        // empty.
        if (m.words.size() == 2) m.rest = p;
        const char* start = p;
        while (*p && *p != ' ') ++p;
        m.words.emplace_back(start, static_cast<size_t>(p - start));
    }
    return m;
}

// The state word: -1 for a comment, -2 for an unknown word.
int line_state(const std::string& word)
{
    // ONLY must be tested before ON, which is a prefix of it. The tests look at the first letters,
    // so a longer word such as "OFFSET" counts as OFF.
    if (word.compare(0, 4, "ONLY") == 0) return MASK_STATE_ONLY;
    if (word.compare(0, 2, "ON") == 0) return MASK_STATE_ON;
    if (word.compare(0, 3, "OFF") == 0) return MASK_STATE_OFF;
    return word[0] == '#' ? -1 : -2;
}

struct Entry_Key {
    const char* key;
    int entry;
};

// Keys that give one entity mask entry the line's state, by their first three letters.
const Entry_Key entry_keys[] = {
    {"POI", MASK_POINT},     {"LIN", MASK_LINE},       {"ARC", MASK_ARC},
    {"CON", MASK_CONIC},     {"FAC", MASK_FACE},       {"SOL", MASK_SOLID},
    {"CSG", MASK_CSG},       {"BRE", MASK_BREP},       {"ISO", MASK_ISOL},
    {"DIM", MASK_DIMENSION}, {"DTX", MASK_DTEXT},      {"TEX", MASK_TEXT},
    {"DPO", MASK_DPOINT},    {"DLI", MASK_DLINE},      {"DCI", MASK_DCIRCLE},
    {"DAX", MASK_DAXIS},     {"DCU", MASK_DCURVE},     {"DEL", MASK_DELLIPSE},
    {"DPA", MASK_DPARABOLA}, {"DHY", MASK_DHYPERBOLA}, {"AXI", MASK_AXIS},
    {"PIP", MASK_PIPE},      {"GPR", MASK_GPR},        {"STR", MASK_STR},
    {"CST", MASK_CST},       {"SKI", MASK_SKIN},
};

struct Bit_Key {
    const char* key;
    int entry;
    int bit; // 0: the whole entry
};
// Keys for the curve and surface entries, which hold a set of bits instead of one state, so that
// the kinds of curve or surface can be chosen separately.
const Bit_Key bit_keys[] = {
    {"CUR", MASK_CURVE, 0},
    {"BCU", MASK_CURVE, MASK_BIT_BSPLINE},
    {"NCU", MASK_CURVE, MASK_BIT_NURBS},
    {"SUR", MASK_SURFACE, 0},
    {"BSU", MASK_SURFACE, MASK_BIT_BSPLINE},
    {"NSU", MASK_SURFACE, MASK_BIT_NURBS},
};

void apply_all(const Mask_Line& m, int state)
{
    // A bare ALL sets the entity kinds and the layers but leaves the set, tag and draft selections
    // alone; those need their own third word.
    if (m.words.size() < 3) {
        for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = state;
        for (int& flag : layer_mask) flag = state;
        return;
    }
    const std::string what = upper(m.words[2].c_str()).substr(0, 3);
    if (what == "ENT") {
        for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = state;
    } else if (what == "LAY") {
        for (int& flag : layer_mask) flag = state;
    } else if (what == "DRA") {
        set_draft_mask_default(state);
        catia4_driver_settings.drafting_level = state != MASK_STATE_OFF ? DRAFTS_ALL : DRAFTS_NONE;
    } else if (what == "SET") {
        set_mask_list.default_state = state;
    } else if (what == "TAG") {
        ent_tag_mask_list.default_state = state;
    }
}

void apply_layers(const Mask_Line& m, int state)
{
    if (m.words.size() < 3) return;
    // Not initialised here, so parse_number_ranges has to write each entry, with 0 for a layer
    // that is not listed. Layers not listed keep their state, also on an ONLY line.
    int listed[LAYER_MASK_ENTRIES];
    parse_number_ranges(m.rest.c_str(), LAYER_MASK_ENTRIES, listed);
    for (int k = 0; k < LAYER_MASK_ENTRIES; ++k)
        if (listed[k]) layer_mask[k] = state;
}

void apply_noshow(const Mask_Line& m, int state)
{
    if (m.words.size() == 2) {
        noshow_option = state;
    } else if (m.words.size() == 4 && upper(m.words[2].c_str()).compare(0, 3, "LAY") == 0) {
        // The complement keeps a layer number apart from the plain states 0 to 2: layer 5 is
        // stored as -6 and layer 0 as -1. The line's state is not used in this form.
        noshow_option = ~std::atoi(m.words[3].c_str());
    }
}

void apply_filter(const Mask_Line& m, int state)
{
    // The name is a fixed field of 80 characters, padded with blanks and then terminated; a longer
    // word is cut. Its case is kept, unlike that of list names. The caller guarantees the third
    // word.
    std::memset(layer_filter_request.name, ' ', 80);
    layer_filter_request.name[80] = 0;
    const std::string& name = m.words[2];
    std::memcpy(layer_filter_request.name, name.data(), name.size() < 80 ? name.size() : 80);
    layer_filter_request.state = state;
}

bool apply_entry_key(const std::string& key3, int state)
{
    for (const Entry_Key& k : entry_keys)
        if (key3 == k.key) {
            entity_mask[k.entry] = state;
            return true;
        }
    for (const Bit_Key& k : bit_keys) {
        if (key3 != k.key) continue;
        // ON and ONLY act alike here. "OFF CUR" clears the whole entry, so a following "ON BCU"
        // leaves just the B-spline bit; in the reverse order nothing is left.
        int& e = entity_mask[k.entry];
        if (k.bit == 0)
            e = state == MASK_STATE_OFF ? 0 : (e | MASK_BIT_PLAIN);
        else
            e = state == MASK_STATE_OFF ? (e & ~k.bit) : (e | k.bit);
        return true;
    }
    return false;
}

void apply_key(const Mask_Line& m, int state)
{
    // Needs at least two words, which apply_mask_line checks. Most keys count by their first three
    // letters, so "POINTS" acts as "POI". The apply_entry_key test below does its work as a
    // condition, which is why its branch is empty.
    const std::string key = upper(m.words[1].c_str());
    const std::string key3 = key.substr(0, 3);
    const bool has_args = m.words.size() >= 3;
    if (key3 == "ALL") {
        apply_all(m, state);
    } else if (key3 == "LAY") {
        apply_layers(m, state);
    } else if (key3 == "SET" || key3 == "TAG") {
        Mask_Name_List& list = key3 == "SET" ? set_mask_list : ent_tag_mask_list;
        if (has_args)
            add_name(list, m.rest.c_str(), state);
        else
            list.default_state = state;
    } else if (apply_entry_key(key3, state)) {
    } else if (key.compare(0, 6, "NOSHOW") == 0) {
        apply_noshow(m, state);
    } else if (key.compare(0, 6, "FILTER") == 0 && m.words.size() == 3) {
        apply_filter(m, state);
    } else if (key3 == "DRA") {
        if (has_args) {
            add_draft_mask_name(m.rest.c_str(), state);
            catia4_driver_settings.drafting_level = DRAFTS_LISTED;
        } else {
            set_draft_mask_default(state);
            catia4_driver_settings.drafting_level = DRAFTS_ALL;
        }
    } else {
        report_unknown("Info: Unknown mask option %s %s\n", state_name(state), key.c_str());
    }
}

// The catia id as decimal digits: what stands for a missing identifier.
std::string decimal(int n)
{
    // Enough for the longest int, "-2147483648", which takes 11 characters and a terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", n);
    return text;
}

int list_result(const Mask_Name_List& list, const char* text)
{
    // With "AB%" off ahead of "ABC" on, the text "ABC" gives 0. A matched name returns its state
    // unchanged, 2 included, while the default is reduced to 0 or 1.
    const int i = match_mask_name(list, text);
    if (i >= 0) return list.names[static_cast<size_t>(i)].state;
    return list.default_state == 0 ? 0 : 1;
}

} // namespace

void apply_mask_line(const char* line)
{
    if (line == nullptr) return;
    const Mask_Line m = split_line(line);
    // Blank lines and lines of one word are dropped here without a message, before the state word
    // is looked at.
    if (m.words.size() < 2) return;
    const std::string first = upper(m.words[0].c_str());
    const int state = line_state(first);
    if (state == -1) return;
    if (state == -2) {
        report_unknown("Info: Unknown mask option %s%s\n", first.c_str(), "");
        return;
    }
    apply_key(m, state);
}

int read_mask_file(const char* path)
{
    if (path == nullptr || path[0] == '\0') {
        entity_mask[MASK_FILE_READ] = 0;
        return 0;
    }
    // Only a regular file: a device or a pipe would be read for ever.
    FILE* file = open_regular_file(path, "r");
    if (file == nullptr) {
        print_screen_message("    Mask file defined - cannot be opened => %s\n", path);
        return -1;
    }
    entity_mask[MASK_FILE_READ] = 1;
    // A longer line is applied as several lines, each piece split into words afresh. After a line
    // of exactly 79 characters the line end arrives as a piece of its own, which becomes empty and
    // is ignored.
    char piece[MASK_LINE_PIECE + 1];
    while (std::fgets(piece, sizeof piece, file) != nullptr) {
        size_t n = std::strlen(piece);
        while (n > 0 && (piece[n - 1] == '\n' || piece[n - 1] == '\r')) piece[--n] = '\0';
        apply_mask_line(piece);
    }
    std::fclose(file);
    return 1;
}

void add_set_mask_name(const char* name, int state)
{
    add_name(set_mask_list, name, state);
}

void add_ent_tag_mask_name(const char* name, int state)
{
    add_name(ent_tag_mask_list, name, state);
}

void add_draft_mask_name(const char* name, int state)
{
    // Names get the same upper-casing and line-end removal as the other lists, but are stored by
    // the drafting settings.
    if (name == nullptr) return;
    add_draft_mask_entry(list_name(name).c_str(), state);
}

void set_set_mask_default(int state)
{
    set_mask_list.default_state = state;
}

void set_ent_tag_mask_default(int state)
{
    ent_tag_mask_list.default_state = state;
}

void clear_mask_lists()
{
    // Entity and layer masks and the draft names are not reset here.
    set_mask_list = Mask_Name_List{};
    ent_tag_mask_list = Mask_Name_List{};
}

int match_mask_name(const Mask_Name_List& list, const char* text)
{
    for (size_t i = 0; i < list.names.size(); ++i)
        if (name_matches(list.names[i].name, text ? text : "")) return static_cast<int>(i);
    return -1;
}

int match_set_mask(int model, int catia_id)
{
    // An empty list takes the element whatever its default state is.
    if (set_mask_list.names.empty()) return 1;
    int owner = 0, kind = 0, first = 0, plane = 0, ier = 0;
    find_parent_entity_v4(model, catia_id, &owner, &kind, &first, &plane, &ier);
    // An element whose set cannot be found, or whose set has no readable identifier, is taken:
    // these exits return 1 and not the list's default.
    if (ier != 0 || owner <= 1) return 1;
    char ident[IDENT_SIZE];
    int length = 0;
    get_entry_ident_v4(nullptr, &owner, &length, ident, IDENT_SIZE, &ier);
    if (ier != 0) return 1;
    while (length > 0 && ident[length - 1] == ' ') ident[--length] = '\0';
    if (length == 0) return 1;
    return list_result(set_mask_list, ident);
}

int match_ent_tag_mask(int model, int catia_id)
{
    if (ent_tag_mask_list.names.empty()) return 1;
    char ident[IDENT_SIZE];
    int length = 0, ier = 0;
    get_ident(nullptr, &catia_id, &length, ident, IDENT_SIZE, &ier);
    while (ier == 0 && length > 0 && ident[length - 1] == ' ') ident[--length] = '\0';
    // An element without an identifier is matched by its number, so the name "123" or "12%"
    // selects element 123.
    const std::string text = ier != 0 || length == 0 ? decimal(catia_id) : std::string(ident);
    return list_result(ent_tag_mask_list, text.c_str());
}

void print_set_mask_rows()
{
    // The default gets a row just when it is off. The rows below follow list order, which is also
    // the order of matching, and show ONLY as "On".
    if (set_mask_list.default_state == 0)
        print_option_row(
            "| Set Mask      | %s                | Mask for sets                    |\n", "Off");
    int i = 0;
    for (const Mask_Name& e : set_mask_list.names)
        print_option_row("| Set %3d       | %-50s %3s |\n", i++, e.name.c_str(),
                         e.state != 0 ? "On " : "Off");
}

void print_ent_tag_mask_rows()
{
    if (ent_tag_mask_list.default_state == 0)
        print_option_row(
            "| Ent Tag Mask  | %s                | Mask for ents                    |\n", "Off");
    int i = 0;
    for (const Mask_Name& e : ent_tag_mask_list.names)
        print_option_row("| Ent Tag %5d | %-18s | %s                              |\n", i++,
                         e.name.c_str(), e.state != 0 ? "On " : "Off");
}
