#include "catia4/write/driver/noshow_mask.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

constexpr int NOT_GIVEN = -1;
constexpr int STATE_OFF = 0;
constexpr int STATE_ON = 1;
constexpr char STANDALONE = 'n';
constexpr char NOT_VISIBLE = 'n';
// One read takes at most this many characters; the rest of a longer line comes
// with the next read as a line of its own.
constexpr int READ_CHARACTERS = 79;

int states[NOSHOW_KINDS];

// The keys in the order they are tried: the first that the key begins with
// wins, so "*CRV" is a conic and only "CUR" a curve.
struct Noshow_Key {
    const char* text;
    int kind;
};
const Noshow_Key keys[] = {
    {"POI", NOSHOW_POINTS},         {"*PT", NOSHOW_POINTS},        {"LIN", NOSHOW_LINES},
    {"*LN", NOSHOW_LINES},          {"CON", NOSHOW_CONICS},        {"*CRV", NOSHOW_CONICS},
    {"CUR", NOSHOW_CURVES},         {"SUR", NOSHOW_SURFACES},      {"*SUR", NOSHOW_SURFACES},
    {"PLN", NOSHOW_PLANES},         {"*PLN", NOSHOW_PLANES},       {"FAC", NOSHOW_FACES},
    {"*FAC", NOSHOW_FACES},         {"SKI", NOSHOW_SKINS},         {"*SKI", NOSHOW_SKINS},
    {"SOL", NOSHOW_SOLIDS},         {"*SOL", NOSHOW_SOLIDS},       {"DIT", NOSHOW_DITTOS},
    {"*DIT", NOSHOW_DITTOS},        {"DIM", NOSHOW_DIMENSIONS},    {"*DIM", NOSHOW_DIMENSIONS},
    {"AXI", NOSHOW_AXIS_SYSTEMS},   {"*AXS", NOSHOW_AXIS_SYSTEMS}, {"DAX", NOSHOW_DRAFTING_AXES},
    {"*AXD", NOSHOW_DRAFTING_AXES}, {"CST", NOSHOW_CONSTRAINTS},   {"*CST", NOSHOW_CONSTRAINTS},
};

// The kind whose state decides an entity type; -1 for the types no entry
// names (drafting axes name no neutral type).
int kind_of_type(int type)
{
    switch (type) {
    case GCO_POINT: return NOSHOW_POINTS;
    case GCO_STRING: return NOSHOW_LINES;
    case GCO_CONIC: return NOSHOW_CONICS;
    case GCO_PCURVE: return NOSHOW_CURVES;
    case GCO_PSURFACE:
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION: return NOSHOW_SURFACES;
    case GCO_PLANE: return NOSHOW_PLANES;
    case GCO_FACE: return NOSHOW_FACES;
    case GCO_OPEN_SOLID: return NOSHOW_SKINS;
    case GCO_BREP:
    case GCO_FSOL: return NOSHOW_SOLIDS;
    case GCO_DITTO: return NOSHOW_DITTOS;
    case GCO_CST: return NOSHOW_CONSTRAINTS;
    case GCO_DIMENSION2: return NOSHOW_DIMENSIONS;
    case GCO_ESPACE: return NOSHOW_AXIS_SYSTEMS;
    default: return -1;
    }
}

std::string upper(std::string word)
{
    for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return word;
}

bool begins(const std::string& word, const char* prefix)
{
    return word.rfind(prefix, 0) == 0;
}

// Only the blank separates words; a tab belongs to its word. The last word
// of a read loses its last character, which is taken for the line end: the
// last line of a file without one loses a character of its own ("*PT" at the
// very end reads "*P"), as does a read cut at 79 characters. A last word that
// was the line end alone is no word.
std::vector<std::string> words_of(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < line.size()) {
        const size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    if (!words.empty() && line.back() != ' ') {
        words.back().pop_back();
        if (words.back().empty()) words.pop_back();
    }
    return words;
}

void report(const char* format, const char* a, const char* b = nullptr)
{
    print_screen_message(format, a, b);
    if (progress_log.progress_file != nullptr) print_info_message(format, a, b);
}

// One line: true when it set a state.
bool apply_line(const std::string& line)
{
    const std::vector<std::string> words = words_of(line);
    if (words.size() < 2) return false;
    const std::string first = upper(words[0]);
    int state = STATE_OFF;
    if (begins(first, "ON")) {
        state = STATE_ON;
    } else if (!begins(first, "OFF")) {
        if (first[0] != '#') report("Info: Unknown noshow option %s\n", first.c_str());
        return false;
    }
    const std::string key = upper(words[1]);
    for (const Noshow_Key& k : keys)
        if (begins(key, k.text)) {
            states[k.kind] = state;
            return true;
        }
    report("Info: Unknown noshow option %s %s\n", state == STATE_ON ? "On" : "Off", key.c_str());
    return false;
}

// The file a read of at most 79 characters at a time, each read a line.
bool read_lines(std::FILE* file)
{
    bool taken = false;
    char piece[READ_CHARACTERS + 1];
    while (std::fgets(piece, sizeof piece, file) != nullptr)
        if (apply_line(piece)) taken = true;
    return taken;
}

void mark_not_visible(GCO_Block* block)
{
    for (int id = 0; id < block->num_ents; ++id) {
        GCO_Data& slot = block->gco_data[id];
        if (slot.he_id < 0 || slot.header == nullptr || slot.header->usage != STANDALONE) continue;
        const int kind = kind_of_type(slot.header->entity_type);
        if (kind >= 0 && states[kind] == STATE_OFF) slot.header->visible = NOT_VISIBLE;
    }
}

} // namespace

const int* noshow_states()
{
    return states;
}

int read_noshow_mask(GCO_Block* block, const char* file_name)
{
    if (file_name == nullptr || file_name[0] == '\0') return 0;
    // Only a regular file: a device or a pipe could be read for ever.
    std::FILE* file = open_regular_file(file_name, "r");
    if (file == nullptr) {
        print_screen_message("    Mask file defined - cannot be opened => %s\n", file_name);
        return -1;
    }
    for (int& s : states) s = NOT_GIVEN;
    const bool taken = read_lines(file);
    std::fclose(file);
    if (taken && block != nullptr && block->gco_data != nullptr) mark_not_visible(block);
    return 1;
}
