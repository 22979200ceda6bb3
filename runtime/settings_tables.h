// Keyword tables of the subsystems. Each subsystem keeps its own options
// beside its code and registers one table; the settings pass (settings.h)
// gathers them, so a subsystem adds a keyword without editing a shared file.
#pragma once

struct Settings_Table {
    // Name for messages and tests ("catia4 read", "geometry", ...).
    const char* name;
    // Order among the tables: lower first in every pass (reset, environment,
    // keywords). Ties keep registration order.
    int order;
    // Gives every option of the table its default. Required.
    void (*reset)();
    // Reads the table's environment variables once per run. May be null.
    void (*apply_environment)();
    // Tests the word at *position; 1 when it matched (a keyword taking a value
    // moves *position onto the value word), 0 otherwise. May be null.
    int (*apply_keyword)(int word_count, char** words, int* position);
};

// Adds a table (kept by pointer; it must outlive the run). A table given twice
// is kept once. Returns 0, or -1 when the fixed room of the registry is full.
int register_settings_table(const Settings_Table* table);

// Number of registered tables and the n-th in pass order (null outside).
int settings_table_count();
const Settings_Table* settings_table_at(int n);

// Exact match with the lower-case keyword or its all-upper-case spelling, the
// rule every keyword table follows.
bool settings_keyword_is(const char* word, const char* lower);

// Numbers are read leniently: the longest leading number, 0 when none.
int settings_lenient_int(const char* word);

// A keyword that sets an integer option to a fixed value.
struct Settings_Switch {
    const char* word;
    int* target;
    int value;
};

// Sets the option of the first of the count rows whose keyword the word is;
// true when one matched.
bool apply_settings_switch(const Settings_Switch* rows, int count, const char* word);

// True when the word starts as a number does ([+-][.]digit): the test for an
// optional value after a keyword.
bool settings_number_word(const char* word);

// Registers a table at static initialisation; place one in the file that
// defines the table:  static Settings_Table_Registrar reg(&my_table);
struct Settings_Table_Registrar {
    explicit Settings_Table_Registrar(const Settings_Table* table)
    {
        register_settings_table(table);
    }
};
