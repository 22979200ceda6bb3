#include "programs/neutraltov4/kvn_mask_file.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "catia4/write/write_settings.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/strings.h"

namespace {

constexpr int DRAFT_ALL = 2;
constexpr int DRAFT_OFF = 0;

Catia_Write_Masks& masks()
{
    return catia_write_settings.masks;
}

void set_kinds(int state)
{
    for (int k = 0; k <= CATIA_MASK_LAST_KIND; ++k) masks().entity[k] = state;
}

void set_layers(int state)
{
    for (int& layer : masks().layer) layer = state;
}

// The words of a line: runs of characters other than the blank, where the
// line end (LF, or CR LF) is no part of a word; each with where it starts.
struct Line_Words {
    std::vector<std::string> words;
    std::vector<size_t> starts;
    std::string text;
};

Line_Words words_of(const char* line)
{
    Line_Words w;
    w.text = line;
    while (!w.text.empty() && (w.text.back() == '\n' || w.text.back() == '\r')) w.text.pop_back();
    size_t at = 0;
    while (at < w.text.size()) {
        const size_t start = w.text.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = w.text.find(' ', start);
        if (end == std::string::npos) end = w.text.size();
        w.words.push_back(w.text.substr(start, end - start));
        w.starts.push_back(start);
        at = end;
    }
    return w;
}

std::string upper(std::string word)
{
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

bool begins(const std::string& word, const char* prefix)
{
    return word.compare(0, std::strlen(prefix), prefix) == 0;
}

// The keys of the kinds, in the order they are compared: ISOL before SOL.
struct Kind_Key {
    const char* key;
    int entry;
};
const Kind_Key kind_keys[] = {
    {"POI", CATIA_MASK_POINT},   {"LIN", CATIA_MASK_LINE},  {"ARC", CATIA_MASK_ARC},
    {"CON", CATIA_MASK_CONIC},   {"CUR", CATIA_MASK_CURVE}, {"CSG", CATIA_MASK_CSG},
    {"SUR", CATIA_MASK_SURFACE}, {"FAC", CATIA_MASK_FACE},  {"AXIS", CATIA_MASK_AXIS},
    {"SKIN", CATIA_MASK_SKIN},   {"PIPE", CATIA_MASK_PIPE}, {"BREP", CATIA_MASK_BREP},
    {"ISOL", CATIA_MASK_ISOL},   {"SOL", CATIA_MASK_SOLID}, {"DIM", CATIA_MASK_DIMENSION},
    {"TEX", CATIA_MASK_TEXT},
};

void apply_all(const std::vector<std::string>& words, int state)
{
    if (words.size() == 2) {
        set_kinds(state);
        set_layers(state);
        return;
    }
    const std::string what = upper(words[2]);
    if (begins(what, "ENT"))
        set_kinds(state);
    else if (begins(what, "LAY"))
        set_layers(state);
    else if (begins(what, "DRA"))
        catia_write_settings.drafting_mode = state == 1 ? DRAFT_ALL : DRAFT_OFF;
}

// The numbers and ranges from the third word to the end of the line.
void apply_layers(const Line_Words& w, int state)
{
    if (w.words.size() < 3) return;
    std::vector<int> named(CATIA_LAYER_MASK_ENTRIES, 0);
    parse_number_ranges(w.text.c_str() + w.starts[2], CATIA_LAYER_MASK_ENTRIES, named.data());
    for (int layer = 0; layer < CATIA_LAYER_MASK_ENTRIES; ++layer)
        if (named[layer]) masks().layer[layer] = state;
}

} // namespace

void apply_kvn_mask_line(const char* line)
{
    const Line_Words w = words_of(line);
    const std::vector<std::string>& words = w.words;
    if (words.size() < 2) return;
    const std::string first = upper(words[0]);
    int state = 0;
    if (begins(first, "ON"))
        state = 1;
    else if (begins(first, "OFF"))
        state = 0;
    else
        return; // RD_FACE lines are accepted and do nothing, like unknown ones
    const std::string key = upper(words[1]);
    if (begins(key, "ALL")) return apply_all(words, state);
    if (begins(key, "LAY")) return apply_layers(w, state);
    for (const Kind_Key& k : kind_keys)
        if (begins(key, k.key)) {
            masks().entity[k.entry] = state;
            return;
        }
}

int read_mask_file_abbreviated(const char* path)
{
    set_kinds(1);
    set_layers(1);
    masks().given = false;
    if (path == nullptr || path[0] == '\0') return 0;
    // Only a regular file: a device or a pipe could be read for ever.
    std::FILE* file = open_regular_file(path, "r");
    if (file == nullptr) {
        print_screen_message("    Mask file defined - cannot be opened => %s\n", path);
        return -1;
    }
    masks().given = true;
    // Whole lines: a layer list split inside a number would switch the wrong
    // layers. A line past the bound is no mask line and is passed over.
    std::string line;
    bool too_long = false;
    for (int number = 1; read_bounded_line(file, READ_LINE_LIMIT, &line, &too_long); ++number) {
        if (too_long)
            print_screen_message("    Mask file line %d longer than %d characters - ignored\n",
                                 number, static_cast<int>(READ_LINE_LIMIT));
        else
            apply_kvn_mask_line(line.c_str());
    }
    std::fclose(file);
    return 0;
}
