/*
 * Holds the settings of a run and fills them from three sources in rising priority: built-in
 * defaults, environment variables, then command keywords. setup_run_settings runs these stages in
 * that order, and each later stage overwrites what an earlier one set. Output switches live in the
 * shared progress_log and are reached through tables that pair a name with a member pointer.
 * Keywords are tried against the switch table, then the run keywords, and finally offered to the
 * settings tables of the subsystems. A keyword that uses the following word moves the shared
 * position forward so that the word is not parsed again.
 */
#include "runtime/settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings_tables.h"

Run_Status run_status = {0, 0};
int memory_shortage_flag = 0;
int confirm_number = 0;
int viewer_mode = 0;
int mainframe_model = 0;
int debug_level = 0;
double units_factor = 1.0;
double units_option = 0.0;
char source_id_label[SOURCE_ID_LABEL_SIZE] = "";
int read_warning_count = 0;
char program_source_system = '\0';
char program_target_system = '\0';

// Both codes are stored before set_progress_file_name is called, so that call already runs with
// the new pair.
void set_program_systems(char source_code, char target_code)
{
    program_source_system = source_code;
    program_target_system = target_code;
    set_progress_file_name();
}

// Must come before the environment and keyword stages, since it would wipe out what they set. The
// program system codes are not assigned here.
void reset_run_settings()
{
    reset_progress_log_switches();
    run_status.read_status = 0;
    run_status.write_status = 0;
    confirm_number = 0;
    viewer_mode = 0;
    mainframe_model = 0;
    debug_level = 0;
    units_factor = 1.0;
    units_option = 0.0;
    read_warning_count = 0;
    // The option text is heap memory owned here. Nulling the pointer lets a later realloc start
    // afresh and prevents a second free.
    free(search_path_option);
    search_path_option = nullptr;
    // Unlike the environment and keyword hooks, reset is called without a null test, so each
    // settings table must supply it.
    for (int n = 0; n < settings_table_count(); ++n) settings_table_at(n)->reset();
}

// The option replaces the file's factor rather than multiplying it. With the option at 25.4 and a
// file factor of 1, the result is 25.4 and a message is printed; with the option at 0 the result
// is 1.
double input_units_factor(double file_factor)
{
    // The negated test also sends a NaN option to the file's factor, which units_option <= 0.0
    // would not.
    if (!(units_option > 0.0)) return file_factor;
    if (file_factor != units_option)
        print_info_message("Info: units %g of the option used in place of the file's %g\n",
                           units_option, file_factor);
    return units_option;
}

namespace {

using Switch = int Progress_Log::*;

// Leaves screen_on, xml_mode and classify_mode alone: they choose where and how output appears,
// not which messages are logged.
void set_file_channels(int on)
{
    Progress_Log& log = progress_log;
    log.errors_on = log.warnings_on = log.info_on = log.debug_on = on;
    log.read_ents_on = log.write_ents_on = on;
    log.options_on = log.header_on = log.footer_on = log.list_ents_on = on;
}

// Assigns the same ten switches as set_file_channels, five on and five off, so the result does not
// depend on their earlier state.
void set_summary_channels()
{
    Progress_Log& log = progress_log;
    log.header_on = log.footer_on = log.list_ents_on = log.errors_on = log.options_on = 1;
    log.read_ents_on = log.write_ents_on = log.debug_on = log.info_on = log.warnings_on = 0;
}

// An environment value counts only when longer than one character; only the
// exact texts "ON" and "OFF" change the switch.
void apply_environment_switch(const char* variable, Switch target)
{
    // "on" and "1" therefore leave the switch as it was, just like an unset variable.
    const char* value = getenv(variable);
    if (value == nullptr || strlen(value) <= 1) return;
    if (strcmp(value, "ON") == 0)
        progress_log.*target = 1;
    else if (strcmp(value, "OFF") == 0)
        progress_log.*target = 0;
}

struct Environment_Switch {
    const char* variable;
    Switch target;
};

// Applied after KW_PROGRESS, so a single variable refines the group setting: KW_PROGRESS=NONE with
// KW_PROGRESS_MESSAGE_ERRORS=ON leaves errors as the only message channel on.
const Environment_Switch environment_switches[] = {
    {"KW_PROGRESS_MESSAGE_HEADER", &Progress_Log::header_on},
    {"KW_PROGRESS_MESSAGE_FOOTER", &Progress_Log::footer_on},
    {"KW_PROGRESS_MESSAGE_LIST_ENTS", &Progress_Log::list_ents_on},
    {"KW_PROGRESS_MESSAGE_READ_ENTS", &Progress_Log::read_ents_on},
    {"KW_PROGRESS_MESSAGE_WRITE_ENTS", &Progress_Log::write_ents_on},
    {"KW_PROGRESS_MESSAGE_ERRORS", &Progress_Log::errors_on},
    {"KW_PROGRESS_MESSAGE_WARNINGS", &Progress_Log::warnings_on},
    {"KW_PROGRESS_MESSAGE_INFO", &Progress_Log::info_on},
    {"KW_PROGRESS_MESSAGE_DEBUG", &Progress_Log::debug_on},
    {"KW_SCREEN_PRINT", &Progress_Log::screen_on},
    {"KW_PROGRESS_OPTIONS", &Progress_Log::options_on},
    {"KW_PROGRESS_CLASSIFY", &Progress_Log::classify_mode},
    {"KW_PROGRESS_XML", &Progress_Log::xml_mode},
};

// Channel keywords: the lower-case word turns the switch on, "no" + word off.
// Both are accepted in lower case and in upper case only.
struct Switch_Keyword {
    const char* on_word;
    const char* off_word;
    Switch target;
};

// To add a switch, add a row here; apply_switch_keyword needs no change. These words are tried
// before the run keywords and the subsystem tables, so a word listed here never reaches those.
const Switch_Keyword switch_keywords[] = {
    {"screenprint", "noscreenprint", &Progress_Log::screen_on},
    {"errors", "noerrors", &Progress_Log::errors_on},
    {"warnings", "nowarnings", &Progress_Log::warnings_on},
    {"info", "noinfo", &Progress_Log::info_on},
    {"debug", "nodebug", &Progress_Log::debug_on},
    {"readents", "noreadents", &Progress_Log::read_ents_on},
    {"writeents", "nowriteents", &Progress_Log::write_ents_on},
    {"options", "nooptions", &Progress_Log::options_on},
    {"header", "noheader", &Progress_Log::header_on},
    {"footer", "nofooter", &Progress_Log::footer_on},
    {"listents", "nolistents", &Progress_Log::list_ents_on},
    {"progress_xml", "noprogress_xml", &Progress_Log::xml_mode},
    {"classify", "noclassify", &Progress_Log::classify_mode},
};

bool keyword_is(const char* word, const char* lower)
{
    return settings_keyword_is(word, lower);
}

int lenient_int(const char* word)
{
    return settings_lenient_int(word);
}

} // namespace

// On failure the earlier path stays in place and read_status becomes 1. The caller must pass a
// non-null text.
bool copy_progress_path(const char* path)
{
    size_t n = strlen(path);
    // Equality is refused as well, because the terminating null needs one byte: the longest
    // accepted name is one shorter than the array.
    if (n >= sizeof progress_log.progress_path) {
        printf("Error - progress file name too long - ignored\n");
        run_status.read_status = 1;
        return false;
    }
    memcpy(progress_log.progress_path, path, n + 1);
    return true;
}

// Covers both the progress switches and the subsystem tables; it expects the defaults to be in
// place already.
void apply_settings_environment()
{
    apply_progress_environment();
    apply_settings_table_environments();
}

void apply_progress_environment()
{
    // Read once: NONE, FULL (debug keeps its state) or SUMMARY, exactly.
    const char* progress = getenv("KW_PROGRESS");
    if (progress != nullptr && strcmp(progress, "NONE") == 0) {
        set_file_channels(0);
    } else if (progress != nullptr && strcmp(progress, "FULL") == 0) {
        // set_file_channels would turn debug on with the rest, so its state is saved and put back.
        const int debug = progress_log.debug_on;
        set_file_channels(1);
        progress_log.debug_on = debug;
    } else if (progress != nullptr && strcmp(progress, "SUMMARY") == 0) {
        set_summary_channels();
    }
    for (const Environment_Switch& entry : environment_switches)
        apply_environment_switch(entry.variable, entry.target);
}

void apply_settings_table_environments()
{
    for (int n = 0; n < settings_table_count(); ++n) {
        const Settings_Table* table = settings_table_at(n);
        // A table without environment variables leaves this hook null.
        if (table->apply_environment != nullptr) table->apply_environment();
    }
}

namespace {

// The word after a keyword; a keyword that takes it as its value says so.
struct Keyword_Value {
    // The handler reads the following word here and sets taken when it has used it; otherwise that
    // word is parsed as a keyword in its own right.
    const char* next; // null when the keyword is the last word
    bool taken;
};

// Turns the debug channel on in every case, even when no number follows.
void apply_debug_level(Keyword_Value* value)
{
    progress_log.debug_on = 1;
    if (value->next == nullptr) {
        printf("  DEBUG_LEVEL option specified with no number\n");
        printf("  Default level 10 assumed\n");
        // As the last word, the keyword keeps a level set earlier: after "debug_level 3", a
        // closing "debug_level" leaves 3.
        if (debug_level == 0) debug_level = 10;
        return;
    }
    // Only a non-zero level is taken; otherwise the next word is left for the
    // next turn and the level becomes 10.
    int level = lenient_int(value->next);
    value->taken = level != 0;
    debug_level = level != 0 ? level : 10;
}

void apply_progress_file(Keyword_Value* value)
{
    if (value->next == nullptr) {
        printf("Error - 'progress_file' option specified but no filename supplied\n");
        run_status.read_status = 1;
        return;
    }
    // The word counts as taken even when the copy is refused, since a file name must not be parsed
    // as a keyword.
    copy_progress_path(value->next);
    value->taken = true;
}

void apply_append_progress_file(Keyword_Value* value)
{
    if (value->next == nullptr) {
        printf("Error - 'append_progress_file' option specified but no filename supplied\n");
        run_status.read_status = 1;
        return;
    }
    // Append mode is switched on only together with the new name, so a refused name does not
    // change how the earlier file is opened.
    if (copy_progress_path(value->next)) progress_log.append_progress = 1;
    value->taken = true;
}

// The next word is taken whatever it is; below 1 counts as 1.
void apply_confirm(Keyword_Value* value)
{
    // A closing "confirm" without a number gives 1, and so does "confirm -3"; reset_run_settings
    // leaves 0, which thus means the keyword was not given.
    int number = 1;
    if (value->next != nullptr) {
        number = lenient_int(value->next);
        value->taken = true;
    }
    confirm_number = number < 1 ? 1 : number;
}

// Returns before calling set_search_path_option on a missing value, because a null there would
// clear the option.
void apply_search_path(Keyword_Value* value)
{
    if (value->next == nullptr) {
        printf("  No search path given\n"); // a value given earlier is kept
        return;
    }
    set_search_path_option(value->next);
    value->taken = true;
}

struct Run_Keyword {
    const char* word;
    void (*apply)(Keyword_Value* value);
};

// Words act in the order given, so group words and single switches can be combined: "noprogress
// errors" leaves only the errors channel on, while "errors noprogress" leaves none. The lambdas
// capture nothing, which lets them convert to the plain function pointer in Run_Keyword.
const Run_Keyword run_keywords[] = {
    {"noprogress", [](Keyword_Value*) { set_file_channels(0); }},
    {"summary", [](Keyword_Value*) { set_summary_channels(); }},
    {"ent_messages",
     [](Keyword_Value*) { progress_log.read_ents_on = progress_log.write_ents_on = 1; }},
    {"no_ent_messages",
     [](Keyword_Value*) { progress_log.read_ents_on = progress_log.write_ents_on = 0; }},
    {"progress_bar",
     [](Keyword_Value*) { progress_log.monitor_marker = MONITOR_MARKER_READ_THEN_WRITE; }},
    {"progress_bar_rd",
     [](Keyword_Value*) { progress_log.monitor_marker = MONITOR_MARKER_READ_ONLY; }},
    {"progress_bar_wr",
     [](Keyword_Value*) { progress_log.monitor_marker = MONITOR_MARKER_WRITE_ONLY; }},
    {"debug_level", apply_debug_level},
    {"progress_file", apply_progress_file},
    {"append_progress_file", apply_append_progress_file},
    {"confirm", apply_confirm},
    {"search_path", apply_search_path},
    {"mvs", [](Keyword_Value*) { mainframe_model = 1; }},
    {"viewer", [](Keyword_Value*) { viewer_mode = 1; }},
};

bool apply_switch_keyword(const char* word)
{
    for (const Switch_Keyword& entry : switch_keywords) {
        if (keyword_is(word, entry.on_word)) {
            progress_log.*entry.target = 1;
            return true;
        }
        if (keyword_is(word, entry.off_word)) {
            progress_log.*entry.target = 0;
            return true;
        }
    }
    return false;
}

// Writes took_next only on a match; the caller sets it to false beforehand.
bool apply_run_keyword(const char* word, const char* next, bool* took_next)
{
    for (const Run_Keyword& entry : run_keywords) {
        if (!keyword_is(word, entry.word)) continue;
        Keyword_Value value = {next, false};
        entry.apply(&value);
        *took_next = value.taken;
        return true;
    }
    return false;
}

} // namespace

// Returns 1 when the word was recognised. On return the position is at the last word used, not
// after it, because the loop in parse_settings_keywords adds the final step.
int apply_settings_keyword(int word_count, char** words, int* position)
{
    int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* word = words[p];
    const char* next = p + 1 < word_count ? words[p + 1] : nullptr;

    if (apply_switch_keyword(word)) return 1;
    bool took_next = false;
    if (apply_run_keyword(word, next, &took_next)) {
        // For "progress_file run.log noinfo" starting at 0, the position becomes 1 and the loop
        // goes on at 2 with "noinfo".
        if (took_next) *position = p + 1;
        return 1;
    }
    // Several subsystems may own one keyword (the read-back and the fixer both take the facet
    // tolerance, the CATIA writer and the open solids "split_brep"): every table sees the word
    // at its own position, and the position moves past the longest value any of them took.
    int matched = 0, furthest = p;
    for (int n = 0; n < settings_table_count(); ++n) {
        const Settings_Table* table = settings_table_at(n);
        // Each table gets its own copy of the position, so one table's advance neither shifts the
        // others nor counts when the table declines the word.
        int at = p;
        if (table->apply_keyword == nullptr || !table->apply_keyword(word_count, words, &at))
            continue;
        matched = 1;
        // With the word at 4, one table staying at 4 and another moving to 6, the result is 6 and
        // parsing resumes at 7.
        furthest = std::max(furthest, at);
    }
    *position = furthest;
    return matched;
}

// A word that nobody recognises is passed over without a message, and a negative start counts as
// 0.
void parse_settings_keywords(int word_count, char** words, int first_keyword)
{
    for (int position = first_keyword < 0 ? 0 : first_keyword; position < word_count; ++position)
        apply_settings_keyword(word_count, words, &position);
}

// Calling this again starts from the defaults, so nothing from an earlier keyword list carries
// over into the settings reset here.
void setup_run_settings(int word_count, char** words, int first_keyword)
{
    reset_run_settings();
    apply_settings_environment();
    parse_settings_keywords(word_count, words, first_keyword);
}

// ---- Search path option ----
char* search_path_option = nullptr;

// Keeps its own copy, so the caller's text may go away afterwards. Null clears the option. The
// value must not point into the current option text, because realloc may move or release that
// block before the copy is made.
void set_search_path_option(const char* value)
{
    if (value == nullptr) {
        printf("  No search path given\n");
        free(search_path_option);
        search_path_option = nullptr;
        return;
    }
    size_t n = strlen(value) + 1;
    // The result goes to a separate pointer because a failed realloc leaves the old block valid;
    // the previous path then stays in force. With no earlier option, realloc on null acts as
    // malloc.
    char* grown = static_cast<char*>(realloc(search_path_option, n));
    if (grown == nullptr) return;
    memcpy(grown, value, n);
    search_path_option = grown;
}
