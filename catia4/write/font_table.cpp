#include "catia4/write/font_table.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

namespace {

struct Own_Range {
    int first, last; // positions showing their own code
};
struct Position_Code {
    int position, code;
};

// The positions above the printable range that most drafting sets share with "DSUS".
constexpr Position_Code dsus_extras[] = {{126, 142}, {164, 166}, {203, 124}, {213, 128}, {229, 126},
                                         {235, 135}, {239, 130}, {240, 132}, {242, 137}, {243, 139},
                                         {245, 131}, {247, 134}, {248, 138}, {249, 140}, {252, 133},
                                         {253, 136}, {254, 141}};

// The lower-case positions that "DSIS", "DSFT" and "DSES" give to other codes.
constexpr Position_Code accented_lower[] = {
    {97, 157},  {98, 150},  {99, 152},  {100, 156}, {102, 159}, {103, 154}, {104, 163},
    {105, 162}, {106, 160}, {107, 155}, {108, 169}, {109, 167}, {110, 151}, {111, 153},
    {112, 170}, {113, 146}, {115, 168}, {116, 158}, {119, 164}, {121, 175}};

struct Set_Spec {
    const char* name;
    std::initializer_list<Own_Range> own;
    std::initializer_list<Position_Code> codes;
    bool accented = false;                         // the accented_lower positions too
    bool dsus = false;                             // the dsus_extras too
    std::initializer_list<int> not_from_dsus = {}; // extras this set leaves empty
};

constexpr bool listed(std::initializer_list<int> list, int value)
{
    for (int v : list)
        if (v == value) return true;
    return false;
}

constexpr Charset_Entry make_set(const Set_Spec& s)
{
    Charset_Entry e{};
    e.kind = CATIA_FONT_KIND_DRAFTING;
    e.number = 0;
    for (int i = 0; s.name[i] != 0 && i < CATIA_FONT_NAME_BYTES - 1; ++i) e.name[i] = s.name[i];
    for (const Own_Range& r : s.own)
        for (int p = r.first; p <= r.last; ++p) e.codes[p] = p;
    if (s.dsus)
        for (const Position_Code& pc : dsus_extras)
            if (!listed(s.not_from_dsus, pc.position)) e.codes[pc.position] = pc.code;
    if (s.accented)
        for (const Position_Code& pc : accented_lower) e.codes[pc.position] = pc.code;
    for (const Position_Code& pc : s.codes) e.codes[pc.position] = pc.code;
    return e;
}

constexpr Charset_Entry end_entry()
{
    Charset_Entry e{};
    e.kind = CATIA_FONT_TABLE_END;
    e.number = CATIA_FONT_TABLE_END;
    e.name[0] = 'L';
    e.name[1] = 'A';
    e.name[2] = 'S';
    e.name[3] = 'T';
    return e;
}

// The sets whose own codes run 32-90, 92 and 95-125 with the "DSUS" extras.
constexpr Charset_Entry plain_set(const char* name)
{
    return make_set({name, {{32, 90}, {92, 92}, {95, 125}}, {}, false, true});
}

constexpr Charset_Entry dsus_set(const char* name)
{
    return make_set({name, {{32, 93}, {95, 125}}, {}, false, true});
}

constexpr Charset_Entry dsis_set()
{
    return make_set({"DSIS",
                     {{32, 90}, {92, 92}, {95, 96}, {123, 125}},
                     {{93, 173}, {101, 153}, {114, 161}, {118, 166}, {120, 143}, {122, 174}},
                     true,
                     true});
}

constexpr Charset_Entry dsft_set()
{
    return make_set(
        {"DSFT",
         {{32, 66}, {68, 90}, {92, 92}, {95, 96}, {123, 125}},
         {{67, 178}, {101, 153}, {114, 161}, {117, 143}, {118, 144}, {120, 143}, {122, 174}},
         true,
         true,
         {164}});
}

constexpr Charset_Entry dses_set()
{
    return make_set({"DSES",
                     {{32, 32}, {36, 36}, {46, 46}, {95, 95}},
                     {{53, 153},
                      {63, 161},
                      {67, 178},
                      {68, 179},
                      {69, 180},
                      {70, 181},
                      {71, 182},
                      {72, 183},
                      {73, 184},
                      {74, 185},
                      {75, 186},
                      {76, 158},
                      {77, 145},
                      {101, 176},
                      {114, 177},
                      {118, 162}},
                     true,
                     true,
                     {126, 164}});
}

constexpr Charset_Entry dsuk_set()
{
    return make_set(
        {"DSUK",
         {{32, 126}},
         {{128, 67},  {129, 117}, {130, 101}, {131, 97},  {132, 97},  {133, 97},  {134, 97},
          {135, 99},  {136, 101}, {137, 101}, {138, 101}, {139, 105}, {140, 105}, {141, 105},
          {142, 65},  {143, 65},  {144, 69},  {147, 79},  {148, 79},  {149, 79},  {150, 79},
          {151, 117}, {152, 121}, {153, 111}, {154, 85},  {155, 131}, {156, 35},  {157, 131},
          {158, 120}, {177, 134}, {189, 128}, {193, 138}, {195, 133}, {241, 132}, {248, 130},
          {251, 49},  {252, 51},  {253, 50}}});
}

constexpr Charset_Entry dssd_set()
{
    return make_set(
        {"DSSD",
         {{32, 32}, {34, 90}, {95, 95}, {97, 122}, {124, 124}},
         {{33, 111},  {92, 69},   {96, 101},  {123, 97},  {125, 97},  {126, 142}, {203, 124},
          {213, 111}, {229, 117}, {235, 135}, {239, 130}, {240, 132}, {242, 137}, {243, 139},
          {245, 131}, {247, 134}, {248, 138}, {249, 140}, {252, 133}, {253, 136}, {254, 141}}});
}

int name_length(const Charset_Entry& e)
{
    return static_cast<int>(strnlen(e.name, sizeof e.name));
}

bool candidate(const Charset_Entry& e, int kind, int number, const char* name)
{
    if (e.kind != kind) return false;
    if (number > 0) return e.number == number;
    return name != nullptr && std::strncmp(e.name, name, CATIA_FONT_NAME_BYTES) == 0;
}

} // namespace

extern constinit const Charset_Entry charset_table[CATIA_DRAFTING_CHARSETS + 1] = {
    dsus_set("DSUS"),  dsis_set(),        dsft_set(),        dses_set(),        dsuk_set(),
    dssd_set(),        plain_set("DSDT"), plain_set("DSFC"), plain_set("DSHB"), plain_set("DSIT"),
    plain_set("DSJP"), plain_set("I850"), plain_set("ISO1"), plain_set("ISO2"), plain_set("ISO5"),
    plain_set("S932"), dsus_set("$$OLD"), end_entry()};

int map_special_char_in_table(const Charset_Entry* table, int kind, int* position, int number,
                              const char* name, int code)
{
    *position = 0;
    if (table == nullptr || table[0].number == CATIA_FONT_TABLE_END) return -1;
    bool found = false;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (!candidate(*e, kind, number, name)) continue;
        if (e->codes[0] == code) found = true;
        for (int p = 1; p < CATIA_FONT_CODES; ++p)
            if (e->codes[p] == code) {
                *position = p;
                return 0;
            }
    }
    return found ? 0 : -1;
}

int map_special_char_catia(int kind, int* position, int number, const char* name, int code)
{
    return map_special_char_in_table(charset_table, kind, position, number, name, code);
}

int list_fonts_in_table(const Charset_Entry* table, int kind, int** numbers, char*** names)
{
    *numbers = nullptr;
    *names = nullptr;
    if (table == nullptr) return -1;
    int count = 0;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e)
        if (e->kind == kind) ++count;
    if (count == 0) return 0;
    int* nums = static_cast<int*>(std::malloc(sizeof(int) * count));
    char** texts = static_cast<char**>(std::malloc(sizeof(char*) * count));
    if (nums == nullptr || texts == nullptr) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    int kept = 0;
    for (const Charset_Entry* e = table; e->number != CATIA_FONT_TABLE_END; ++e) {
        if (e->kind != kind) continue;
        const int length = name_length(*e);
        char* copy = static_cast<char*>(std::malloc(static_cast<size_t>(length) + 1));
        if (copy == nullptr) continue;
        std::memcpy(copy, e->name, static_cast<size_t>(length));
        copy[length] = '\0';
        nums[kept] = e->number;
        texts[kept++] = copy;
    }
    if (kept == 0) {
        std::free(nums);
        std::free(texts);
        return 0;
    }
    *numbers = nums;
    *names = texts;
    return kept;
}

int list_fonts_of_kind_catia(int kind, int** numbers, char*** names)
{
    return list_fonts_in_table(charset_table, kind, numbers, names);
}
