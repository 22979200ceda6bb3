#include "addin/options/mask_file_addin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "runtime/strings.h"

namespace {

enum Mask_State : int { STATE_OFF = 0, STATE_ON = 1, NO_STATE = -1 };

void all_masks_on()
{
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 1;
    for (int& flag : layer_mask) flag = 1;
    noshow_option = 0;
}

// The first n characters of the word are the key in upper or in lower case.
bool key_is(const std::string& word, const char* upper, size_t n)
{
    if (word.size() < n) return false;
    bool up = true, low = true;
    for (size_t i = 0; i < n; ++i) {
        const char u = upper[i];
        const char l = u >= 'A' && u <= 'Z' ? static_cast<char>(u - 'A' + 'a') : u;
        up = up && word[i] == u;
        low = low && word[i] == l;
    }
    return up || low;
}

int line_state(const std::string& word)
{
    if (key_is(word, "ON", 2)) return STATE_ON;
    if (key_is(word, "OFF", 3)) return STATE_OFF;
    return NO_STATE;
}

void apply_all(const std::vector<Line_Word>& words, int state)
{
    const bool entities = words.size() < 3 || key_is(words[2].text, "ENT", 3);
    const bool layers = words.size() < 3 || key_is(words[2].text, "LAY", 3);
    if (entities)
        for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = state;
    if (layers)
        for (int& flag : layer_mask) flag = state;
}

void apply_layers(const std::string& line, const std::vector<Line_Word>& words, int state)
{
    if (words.size() < 3) return;
    int listed[LAYER_MASK_ENTRIES];
    parse_number_ranges(line.c_str() + words[2].start, LAYER_MASK_ENTRIES, listed);
    for (int k = 0; k < LAYER_MASK_ENTRIES; ++k)
        if (listed[k]) layer_mask[k] = state;
}

struct Entry_Key {
    const char* key;
    int entry;
};

const Entry_Key entry_keys[] = {
    {"POI", MASK_POINT}, {"LIN", MASK_LINE},  {"ARC", MASK_ARC},
    {"CON", MASK_CONIC}, {"CUR", MASK_CURVE}, {"SUR", MASK_SURFACE},
    {"FAC", MASK_FACE},  {"SOL", MASK_SOLID}, {"CSG", MASK_CSG},
};

void apply_line(const std::string& line)
{
    // A line that starts with a blank (as one that starts with '#') is a comment.
    if (!line.empty() && line[0] == ' ') return;
    const std::vector<Line_Word> words = split_blank_words(line);
    if (words.size() < 2) return;
    const int state = line_state(words[0].text);
    if (state == NO_STATE) return;
    const std::string& key = words[1].text;
    if (key_is(key, "ALL", 3)) return apply_all(words, state);
    if (key_is(key, "LAY", 3)) return apply_layers(line, words, state);
    for (const Entry_Key& k : entry_keys)
        if (key_is(key, k.key, 3)) {
            entity_mask[k.entry] = state;
            return;
        }
    if (key_is(key, "NOSHOW", 6))
        noshow_option = state;
    else if (key_is(key, "AXI", 3))
        entity_mask[MASK_AXIS] = state;
}

} // namespace

int read_mask_file_addin(const char* mask_file_path)
{
    // Every mask on before the file is opened: one that cannot be opened must
    // not leave the masks of the program's start (all off) or of a previous run.
    all_masks_on();
    entity_mask[MASK_FILE_READ] = 0;
    if (mask_file_path == nullptr || mask_file_path[0] == '\0') return 0;
    FILE* file = std::fopen(mask_file_path, "r");
    if (file == nullptr) {
        std::printf("    Mask file defined - cannot be opened => %s\n", mask_file_path);
        return -1;
    }
    entity_mask[MASK_FILE_READ] = 1;
    // Whole lines, whatever their length: a long layer list is one line.
    char* line = nullptr;
    size_t size = 0;
    ssize_t n = 0;
    while ((n = getline(&line, &size, file)) > 0) {
        std::string text(line, static_cast<size_t>(n));
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        apply_line(text);
    }
    std::free(line);
    std::fclose(file);
    return 0;
}
