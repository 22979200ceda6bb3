/*
 * Cuts a string of neutral codes into runs. split_text_runs offers the current position to the
 * sets in list order, and the first set that takes at least one character keeps the run until it
 * meets a code it lacks but another set holds. The next run begins there, with the list tried
 * again from its top. Kanji strings, empty strings and strings whose first code is in no set leave
 * this path and give a single run. The set list has to be fetched beforehand, and the codes array
 * may be written to.
 */
#include "catia4/write/drafting/text_runs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/font_table.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BLANK = 32;
constexpr unsigned char UNMAPPED = '*';
constexpr double WIDE_FACTOR = 1.25;
constexpr int WIDE_FIRST = 98, WIDE_LAST = 122;
constexpr const char* KANJI_FONT = "KANJ";
constexpr const char* KANJI_GRAPHISM = "CHR_KANJ";
constexpr const char* FIRST_SET = "DSUS";
constexpr const char* FALLBACK_GRAPHISM = "CHR_DSFT";
constexpr int KANJI_TRAILING_BLANKS = 2;

// The position of the code in the named set, or -1.
int position_in(const char* set, int code)
{
    int position = 0;
    if (map_special_char_catia(CATIA_FONT_KIND_DRAFTING, &position, -1, set, code) != 0) return -1;
    return position;
}

// Tells two kinds of miss apart for walk_run: a code that some set holds ends the run there, while
// one that no set holds is blanked and the run goes on.
bool held_by_any(const Catia_Charset_List& sets, int code)
{
    for (const std::string& name : sets.names)
        if (position_in(name.c_str(), code) >= 0) return true;
    return false;
}

bool wide_set(const std::string& name)
{
    return name == "DSFT" || name == "DSIS" || name == "DSES";
}

// Adds one character; past the cap it counts in the width only.
void add(Catia_Text_Run* run, int position, double width)
{
    if (run->length < CATIA_TEXT_RUN_MAX)
        run->chars[run->length++] = static_cast<unsigned char>(position);
    run->width += width;
}

Catia_Text_Run kanji_run(const int32_t* codes, int n)
{
    Catia_Text_Run run;
    for (int i = 0; i < n; ++i) add(&run, codes[i] & 0xFF, 0.0);
    for (int i = 0; i < KANJI_TRAILING_BLANKS; ++i) add(&run, BLANK, 0.0);
    std::strcpy(run.graphism, KANJI_GRAPHISM);
    run.taken = n;
    return run;
}

// The whole string in "DSUS" positions when its first code has no set.
Catia_Text_Run fallback_run(const int32_t* codes, int n, double step)
{
    if (debug_level == CATIA_DRAFTING_DEBUG) print_warn_message("Warning unable to map text\n");
    Catia_Text_Run run;
    for (int i = 0; i < n; ++i) {
        const int p = position_in(FIRST_SET, codes[i]);
        add(&run, p >= 0 ? p : UNMAPPED, 0.0);
    }
    run.width = n * step;
    run.taken = n;
    std::strcpy(run.graphism, FALLBACK_GRAPHISM);
    return run;
}

// Walks one run from start in set k; gives where it ended. Characters
// that no set holds become blanks of the run.
int walk_run(int32_t* codes, int n, int start, const Catia_Charset_List& sets, size_t k,
             double step, Catia_Text_Run* run)
{
    const std::string& name = sets.names[k];
    const bool wide = wide_set(name);
    int i = start;
    for (; i < n; ++i) {
        int p = position_in(name.c_str(), codes[i]);
        if (p < 0) {
            // A miss at the start position breaks before anything is added, so the caller can
            // offer the same empty run to the next set.
            if (i == start || held_by_any(sets, codes[i])) break;
            codes[i] = BLANK;
            p = BLANK;
        }
        // With w 2 and ics 1.5 the step is 3: position 100 of "DSFT" adds 3.75, position 97 adds
        // 3.
        add(run, p, wide && p >= WIDE_FIRST && p <= WIDE_LAST ? WIDE_FACTOR * step : step);
    }
    return i;
}

} // namespace

void fetch_drafting_charsets_catia(Catia_Charset_List* list)
{
    *list = Catia_Charset_List{};
    int* numbers = nullptr;
    char** names = nullptr;
    const int count = list_fonts_of_kind_catia(CATIA_FONT_KIND_DRAFTING, &numbers, &names);
    for (int i = 0; i < count; ++i) {
        list->numbers.push_back(numbers[i]);
        list->names.emplace_back(names[i]);
        // The list keeps its own copies, so each name and then both arrays are freed here.
        std::free(names[i]);
    }
    std::free(numbers);
    std::free(names);
}

void graphism_name_catia(const char* set, char out[CATIA_GRAPHISM_NAME_BYTES])
{
    const bool own = set[0] == 'D' || set[0] == 'K';
    // The four-character prefix, at most 16 characters of the set name and the terminator make
    // exactly 21 bytes; a longer name is cut.
    std::snprintf(out, CATIA_GRAPHISM_NAME_BYTES, "%s%.16s", own ? "CHR_" : "NLS_", set);
}

std::vector<Catia_Text_Run> split_text_runs(int32_t* codes, int n, const char* font_name,
                                            const Catia_Charset_List& sets, double w, double ics)
{
    std::vector<Catia_Text_Run> runs;
    // Comparing five characters takes in the terminator, so a longer name that merely begins with
    // KANJ does not match.
    if (font_name != nullptr && std::strncmp(font_name, KANJI_FONT, 5) == 0) {
        runs.push_back(kanji_run(codes, n));
        return runs;
    }
    const double step = w * ics;
    if (n <= 0 || codes == nullptr) {
        runs.emplace_back();
        graphism_name_catia(FIRST_SET, runs.back().graphism);
        return runs;
    }
    for (int start = 0; start < n;) {
        Catia_Text_Run run;
        size_t k = 0;
        int end = start;
        for (; k < sets.names.size(); ++k) {
            end = walk_run(codes, n, start, sets, k, step, &run);
            if (end > start) break;
        }
        // Reached only with start at 0, so no finished runs are dropped: a later run begins at a
        // code that walk_run has just found in some set.
        if (end == start) return {fallback_run(codes, n, step)};
        graphism_name_catia(sets.names[k].c_str(), run.graphism);
        // Also counts characters past the cap: 140 codes in one set give length 132 and taken 140.
        run.taken = end - start;
        runs.push_back(run);
        start = end;
    }
    return runs;
}
