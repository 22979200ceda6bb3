// The run and log keywords of hosttov4 (pass A, debug_level in pass D) and the progress channels
// (pass B). Each sets the home its reader keeps: the run settings, the progress log, the add-in's
// run options that the option table prints, the CATIA V4 writer's error limit.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "programs/hosttov4/nxv4_keywords.h"
#include "programs/hosttov4/nxv4_reading_keywords.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"

namespace {

Addin_Run_Options& run = addin_options.run;

// The parser's own messages go to standard output whatever the screen switch says.
void say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}

void missing(const char* message, bool status)
{
    say(message);
    if (status) run_status.read_status = RUN_STATUS_FAILED;
}

// A text from the command line into a fixed field: kept whole, or refused with the keyword's
// message (never cut, never written past).
bool copy_whole(const char* text, char* field, size_t size, const char* keyword)
{
    const size_t n = std::strlen(text);
    if (n >= size) {
        std::printf("Error - %s name too long - ignored\n", keyword);
        std::fflush(stdout);
        return false;
    }
    std::memcpy(field, text, n + 1);
    return true;
}

// The leading whole number of a word (0 without one), held to the range of an int: a longer
// one is never cut to another number.
int whole_number(const char* word)
{
    const long v = std::strtol(word, nullptr, 10);
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// The leading real of a word; 0 without one, and for a value no real holds (inf, nan, 1e999).
double real_number(const char* word)
{
    double v = 0.0;
    return nxv4_leading_number(word, &v) ? v : 0.0;
}

// ---- files and names

void apply_mask(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) return missing("MASK option specified with no file defined\n", false);
    c.take();
    copy_whole(v, c.mask_name, NXV4_MASK_NAME_SIZE, "mask file");
}

void apply_progress_file(Option_Cursor& c, bool append)
{
    const char* v = c.next();
    if (v == nullptr)
        return missing(append ? "Error - 'append_progress_file' option specified but no "
                                "filename supplied\n"
                              : "Error - 'progress_file' option specified but no filename "
                                "supplied\n",
                       true);
    c.take();
    if (copy_progress_path(v) && append) progress_log.append_progress = 1;
}

void apply_env_file(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr)
        return missing("Error - 'env_file' option specified but no filename supplied\n", true);
    c.take();
    if (!copy_whole(v, run.env_file, sizeof run.env_file, "env_file"))
        run_status.read_status = RUN_STATUS_FAILED;
}

// The part name (the first positional argument); the keyword takes no value.
void apply_equip_id(Option_Cursor& c)
{
    const char* part = c.argc > 1 && c.argv[1] != nullptr ? c.argv[1] : "";
    copy_whole(part, run.equip_id, sizeof run.equip_id, "equip_id");
}

void apply_search_path(Option_Cursor& c)
{
    if (c.next() == nullptr) return missing("  No search path given\n", false);
    set_search_path_option(c.next());
    c.take();
}

// The family of words beginning "alt_messages": a word of it that is no member ends the pass.
void apply_alt_messages(Option_Cursor& c)
{
    if (settings_keyword_is(c.word(), "alt_messages_off")) {
        run.alt_messages = 0;
    } else if (settings_keyword_is(c.word(), "alt_messages_dir")) {
        if (c.next() == nullptr)
            return missing("ALT_MESSAGES_DIR argument specified with no name - ignored\n", false);
        run.alt_messages_dir = c.next();
        c.take();
    }
}

// ---- numbers

struct Unit_Word {
    const char* word; // lower case; the upper-case spelling counts too
    double factor;
};
const Unit_Word unit_words[] = {
    {"mm", 1.0},      {"m", 1000.0},   {"metres", 1000.0}, {"metre", 1000.0},
    {"inches", 25.4}, {"feet", 304.8}, {"yards", 914.4},
};

// A named unit sets the factor and stays in place (read as a keyword next); a number above 0
// is taken.
void apply_units(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr)
        return missing("Error - Units option specified but no value supplied\n", true);
    for (const Unit_Word& u : unit_words)
        if (settings_keyword_is(v, u.word)) {
            units_factor = u.factor;
            return;
        }
    const double f = real_number(v);
    if (f > 0.0) {
        units_factor = f;
        c.take();
        return;
    }
    std::printf("Error - Units value invalid - %s\n", v);
    std::fflush(stdout);
}

void apply_scale(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr)
        return missing("Error - Scale option specified but no value supplied\n", true);
    const double f = real_number(v);
    if (f > 0.0) {
        run.scale_factor = f;
        c.take();
        return;
    }
    std::printf("Error - Scale value invalid - %s\n", v);
    std::fflush(stdout);
}

// A gco id of 0 or more is taken; a negative one is reported and left.
void apply_gco_id(Option_Cursor& c, int* target, const char* invalid, const char* absent)
{
    const char* v = c.next();
    if (v == nullptr) return missing(absent, true);
    const int n = whole_number(v);
    if (n < 0) {
        std::printf(invalid, v);
        std::fflush(stdout);
        return;
    }
    *target = n;
    c.take();
}

// The next word whatever it is; below 1, or none, gives 1.
void apply_confirm(Option_Cursor& c)
{
    int n = 1;
    if (c.next() != nullptr) {
        n = whole_number(c.next());
        c.take();
    }
    confirm_number = n < 1 ? 1 : n;
}

// The writer keeps the limit it stops at; the option table shows the same value.
void apply_max_nerr(Option_Cursor& c)
{
    apply_catia_write_keyword(c.argc, c.argv, &c.position);
    run.max_nerr = catia_write_settings.max_nerr;
}

// The family of words beginning "print_mask".
void apply_print_mask(Option_Cursor& c)
{
    if (settings_keyword_is(c.word(), "print_mask")) run.print_mask = PRINT_MASK_TABLE;
    if (settings_keyword_is(c.word(), "print_mask_layer")) run.print_mask = PRINT_MASK_LAYERS;
}

void set_entity_messages(int on)
{
    catia4_driver_settings.entity_messages = on;
    progress_log.read_ents_on = progress_log.write_ents_on = on;
}

// The next word whatever it is; 0 counts as 1. Its message goes through the screen channel.
void apply_debug_level(Option_Cursor& c)
{
    if (c.next() == nullptr) {
        print_screen_message("DEBUG_LEVEL option specified with no value\n");
        return;
    }
    const int n = whole_number(c.next());
    debug_level = n == 0 ? 1 : n;
    c.take();
}

const Keyword_Rule pass_a_rules[] = {
    {CASE2, "mask", apply_mask},
    {EXACT, "-mF", apply_mask},
    {CASE2, "progress_file", [](Option_Cursor& c) { apply_progress_file(c, false); }},
    {CASE2, "append_progress_file", [](Option_Cursor& c) { apply_progress_file(c, true); }},
    {CASE2, "env_file", apply_env_file},
    {CASE2, "equip_id", apply_equip_id},
    {CASE2, "confirm", apply_confirm},
    {CASE2, "units", apply_units},
    {CASE2, "unit", apply_units},
    {CASE2, "scale", apply_scale},
    {CASE2, "from",
     [](Option_Cursor& c) {
         apply_gco_id(c, &addin_options.assembly.from, "Error - FROM parameter invalid - %s\n",
                      "Error - FROM option specified but no value supplied\n");
     }},
    {CASE2, "to",
     [](Option_Cursor& c) {
         apply_gco_id(c, &addin_options.assembly.to, "Error - TO parameter invalid - %s\n",
                      "Error - TO option specified but no value supplied\n");
     }},
    {CASE2, "quiet", [](Option_Cursor&) { quiet_mode = 1; }},
    {CASE2, "verbose", [](Option_Cursor&) { quiet_mode = 0; }},
    {CASE2, "max_nerr", apply_max_nerr},
    {PREFIX2, "print_mask", apply_print_mask},
    {CASE2, "search_path", apply_search_path},
    {PREFIX2, "alt_messages", apply_alt_messages},
    {CASE2, "no_level0_msg", [](Option_Cursor&) { run.level0_messages = 0; }},
    // The family of words holding "ent_messages" has these two members and no other keyword.
    {CASE2, "ent_messages", [](Option_Cursor&) { set_entity_messages(1); }},
    {CASE2, "no_ent_messages", [](Option_Cursor&) { set_entity_messages(0); }},
};

const Keyword_Rule pass_d_rules[] = {
    {CASE2, "debug_level", apply_debug_level},
};

} // namespace

Keyword_Table_View nxv4_run_rows(Nxv4_Pass pass)
{
    if (pass == NXV4_PASS_A) return {"run and log", pass_a_rules, std::size(pass_a_rules)};
    if (pass == NXV4_PASS_B) return nxv4_channel_rows();
    if (pass == NXV4_PASS_D) return {"debug level", pass_d_rules, std::size(pass_d_rules)};
    return {"", nullptr, 0};
}

void reset_nxv4_run_settings()
{
    run = Addin_Run_Options{};
    addin_options.assembly.from = addin_options.assembly.to = -1;
    catia4_driver_settings.entity_messages = 1;
    quiet_mode = 0;
}
