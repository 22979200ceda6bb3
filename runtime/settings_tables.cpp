/*
 * Keeps the registry of keyword tables sorted by order as tables are added, so a pass that walks
 * settings_table_at from 0 to settings_table_count() - 1 meets the lower orders first. The word
 * helpers after it hold no state: apply_settings_switch matches its rows through
 * settings_keyword_is, and the two number helpers read or test a value word.
 */
#include "runtime/settings_tables.h"

#include <cstdlib>
#include <cstring>

namespace {

// Plain zero-initialised storage: registrars run during static initialisation
// in any order, so the registry must be usable before any constructor of ours.
enum { MAX_SETTINGS_TABLES = 32 };
const Settings_Table* registered[MAX_SETTINGS_TABLES];
int registered_count;

} // namespace

int register_settings_table(const Settings_Table* table)
{
    if (table == nullptr || table->reset == nullptr) return -1;
    for (int i = 0; i < registered_count; ++i)
        if (registered[i] == table) return 0;
    if (registered_count >= MAX_SETTINGS_TABLES) return -1;
    // Insert after every table of a lower or equal order (stable by order).
    int at = registered_count;
    // With orders 10, 20, 20 held, a new 20 goes last, while a new 15 moves both 20s up one place.
    while (at > 0 && registered[at - 1]->order > table->order) {
        registered[at] = registered[at - 1];
        --at;
    }
    registered[at] = table;
    ++registered_count;
    return 0;
}

int settings_table_count()
{
    return registered_count;
}

const Settings_Table* settings_table_at(int n)
{
    return n >= 0 && n < registered_count ? registered[n] : nullptr;
}

bool settings_keyword_is(const char* word, const char* lower)
{
    if (strcmp(word, lower) == 0) return true;
    size_t n = strlen(lower);
    // Equal lengths let the loop index both strings by n. For "debug", "DEBUG" matches and "Debug"
    // does not.
    if (strlen(word) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = lower[i];
        if (c >= 'a' && c <= 'z') c = (char)(c - 'a' + 'A');
        if (word[i] != c) return false;
    }
    return true;
}

int settings_lenient_int(const char* word)
{
    return (int)strtol(word, nullptr, 10);
}

bool apply_settings_switch(const Settings_Switch* rows, int count, const char* word)
{
    for (int i = 0; i < count; ++i) {
        if (!settings_keyword_is(word, rows[i].word)) continue;
        *rows[i].target = rows[i].value;
        return true;
    }
    return false;
}

bool settings_number_word(const char* word)
{
    if (word == nullptr) return false;
    // One sign, then one point, may come before the digit: "-.5" passes, "-x" does not.
    if (*word == '+' || *word == '-') ++word;
    if (*word == '.') ++word;
    return *word >= '0' && *word <= '9';
}
