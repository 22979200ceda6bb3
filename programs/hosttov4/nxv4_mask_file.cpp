#include "programs/hosttov4/nxv4_mask_file.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/write_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_output_keywords.h"
#include "runtime/files.h"
#include "runtime/strings.h"

namespace {

static_assert(ENTITY_MASK_ENTRIES == CATIA_MASK_ENTRIES,
              "the writer's mask has the reader's kinds");
static_assert(LAYER_MASK_ENTRIES == CATIA_LAYER_MASK_ENTRIES, "and its layers");

enum Mask_State : int { STATE_OFF = 0, STATE_ON = 1, NO_STATE = -1 };

void set_kinds(int state)
{
    for (int k = MASK_ALL; k <= LAST_MASK_KIND; ++k) entity_mask[k] = state;
}

void set_layers(int state)
{
    for (int& flag : layer_mask) flag = state;
}

// The write driver reads its own copy of the masks (the drawing, B-rep, face and solid entries
// among them): it gets the states the reader reads.
void hand_masks_to_writer()
{
    Catia_Write_Masks& m = catia_write_settings.masks;
    for (int k = 0; k < ENTITY_MASK_ENTRIES; ++k) m.entity[k] = entity_mask[k];
    for (int l = 0; l < LAYER_MASK_ENTRIES; ++l) m.layer[l] = layer_mask[l];
    m.given = entity_mask[MASK_FILE_READ] != 0;
}

// The key's first n letters are the name's, all in upper or all in lower case.
bool key_is(const std::string& word, const char* upper, const char* lower)
{
    const size_t n = std::strlen(upper);
    return word.compare(0, n, upper) == 0 || word.compare(0, n, lower) == 0;
}

int state_of(const std::string& word)
{
    if (key_is(word, "ON", "on")) return STATE_ON; // "ONLY" too
    if (key_is(word, "OFF", "off")) return STATE_OFF;
    return NO_STATE;
}

void apply_all(const std::vector<Line_Word>& words, int state)
{
    if (words.size() == 2) {
        set_kinds(state);
        set_layers(state);
        return;
    }
    const std::string& what = words[2].text;
    if (key_is(what, "ENT", "ent"))
        set_kinds(state);
    else if (key_is(what, "LAY", "lay"))
        set_layers(state);
    else if (key_is(what, "DRA", "dra"))
        set_nxv4_drafting_mode(state == STATE_ON ? DRAFT_ALL : DRAFT_NONE);
}

void apply_layers(const std::string& line, const std::vector<Line_Word>& words, int state)
{
    if (words.size() < 3) return;
    std::vector<int> named(LAYER_MASK_ENTRIES, 0);
    parse_number_ranges(line.c_str() + words[2].start, LAYER_MASK_ENTRIES, named.data());
    for (int l = 0; l < LAYER_MASK_ENTRIES; ++l)
        if (named[l]) layer_mask[l] = state;
}

// Alone: every draft. With more words: the draft named by them, blanks between included.
void apply_draw(const std::string& line, const std::vector<Line_Word>& words, int state)
{
    entity_mask[MASK_DRAW] = state;
    if (words.size() == 2) {
        set_nxv4_drafting_mode(DRAFT_ALL);
        return;
    }
    const size_t end = words.back().start + words.back().text.size();
    draft_name = line.substr(words[2].start, end - words[2].start);
    set_nxv4_drafting_mode(DRAFT_NAMED);
}

struct Kind_Key {
    const char* upper;
    const char* lower;
    int entry;
};
const Kind_Key kind_keys[] = {
    {"POI", "poi", MASK_POINT},     {"LIN", "lin", MASK_LINE},   {"ARC", "arc", MASK_ARC},
    {"CON", "con", MASK_CONIC},     {"CUR", "cur", MASK_CURVE},  {"SUR", "sur", MASK_SURFACE},
    {"FAC", "fac", MASK_FACE},      {"SOL", "sol", MASK_SOLID},  {"BREP", "brep", MASK_BREP},
    {"DIM", "dim", MASK_DIMENSION}, {"TEXT", "text", MASK_TEXT}, {"AXI", "axi", MASK_AXIS},
};

// The key in the order the keys are compared: ALL, LAY, the kinds, NOSHOW, DRA.
void apply_key(const std::string& line, const std::vector<Line_Word>& words, int state)
{
    const std::string& key = words[1].text;
    if (key_is(key, "ALL", "all")) return apply_all(words, state);
    if (key_is(key, "LAY", "lay")) return apply_layers(line, words, state);
    for (const Kind_Key& k : kind_keys)
        if (key_is(key, k.upper, k.lower)) {
            entity_mask[k.entry] = state;
            return;
        }
    if (key_is(key, "NOSHOW", "noshow")) {
        noshow_option = state;
        return;
    }
    if (key_is(key, "DRA", "dra")) apply_draw(line, words, state);
}

} // namespace

void apply_nxv4_mask_line(const char* text)
{
    std::string line = text != nullptr ? text : "";
    // The line end belongs to no word, whether LF or CR LF.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    const std::vector<Line_Word> words = split_blank_words(line);
    if (words.size() < 2) return;
    const int state = state_of(words[0].text);
    if (state == NO_STATE) return; // a comment or a mixed-case state word
    apply_key(line, words, state);
}

int read_mask_file_on_off(const char* path)
{
    set_kinds(STATE_ON);
    set_layers(STATE_ON);
    noshow_option = 0;
    if (path == nullptr || path[0] == '\0') {
        entity_mask[MASK_FILE_READ] = 0;
        hand_masks_to_writer();
        return 0;
    }
    // Only a regular file: a device or a pipe could be read for ever.
    std::FILE* file = open_regular_file(path, "r");
    if (file == nullptr) {
        std::printf("    Mask file defined - cannot be opened => %s\n", path);
        hand_masks_to_writer();
        return -1;
    }
    entity_mask[MASK_FILE_READ] = 1;
    // Whole lines: a layer list cut inside a number would switch the wrong layers. A line past
    // the bound is no mask line and is passed over with a message.
    std::string line;
    bool too_long = false;
    for (int number = 1; read_bounded_line(file, READ_LINE_LIMIT, &line, &too_long); ++number) {
        if (too_long)
            std::printf("    Mask file line %d longer than %d characters - ignored\n", number,
                        static_cast<int>(READ_LINE_LIMIT));
        else
            apply_nxv4_mask_line(line.c_str());
    }
    std::fclose(file);
    hand_masks_to_writer();
    return 0;
}
