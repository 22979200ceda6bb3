/*
 * Holds the driver's settings as global state and fills it in three ways: a reset to defaults, a
 * read of the environment, and a keyword handler that takes one word of an option list per call.
 * The handler tries small groups of keywords in turn; the first group that knows the word stores
 * its option, may take the following word as an argument, and ends the search. A table of these
 * three functions is registered at program start, so that a settings pass can reach them. The save
 * and restore pair copies the part of the state that a read may change for a while.
 */
#include "catia4/read/driver_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "runtime/messages.h"
#include "runtime/settings_tables.h"

int entity_mask[ENTITY_MASK_ENTRIES];
int layer_mask[LAYER_MASK_ENTRIES];
Layer_Filter_Request layer_filter_request;
Catia4_Driver_Settings catia4_driver_settings;
Catia4_Driver_Environment catia4_driver_environment;

namespace {
// The settings hold their defaults from program start, before any settings pass.
[[maybe_unused]] const bool defaults_set = (reset_catia4_driver_settings(), true);
} // namespace

// A plain memory copy of one level and two int arrays, without allocation. A further setting that
// must survive a jump has to be added to the struct and to both functions.
void save_catia4_scoped_settings(Catia4_Scoped_Settings* saved)
{
    saved->drafting_level = catia4_driver_settings.drafting_level;
    std::memcpy(saved->entity_mask, entity_mask, sizeof entity_mask);
    std::memcpy(saved->layer_mask, layer_mask, sizeof layer_mask);
}

// The struct must have been filled by save_catia4_scoped_settings first, since its members have no
// defaults.
void restore_catia4_scoped_settings(const Catia4_Scoped_Settings* saved)
{
    catia4_driver_settings.drafting_level = saved->drafting_level;
    std::memcpy(entity_mask, saved->entity_mask, sizeof entity_mask);
    std::memcpy(layer_mask, saved->layer_mask, sizeof layer_mask);
}

void reset_catia4_driver_settings()
{
    for (int k = 0; k <= LAST_MASK_KIND; ++k) entity_mask[k] = 1;
    // Comes after the loop, so the entry ends at 0 even if the loop has just set it.
    entity_mask[MASK_FILE_READ] = 0;
    for (int& flag : layer_mask) flag = 1;
    // Eighty blanks and a terminator at index 80 fill the 81 characters of the name.
    std::memset(layer_filter_request.name, ' ', 80);
    layer_filter_request.name[80] = 0;
    layer_filter_request.state = FILTER_NONE;
    // Assigning a fresh object brings back the initialisers of the header, so a new field with an
    // initialiser there is reset without a change here.
    catia4_driver_settings = Catia4_Driver_Settings{};
    catia4_driver_environment = Catia4_Driver_Environment{};
}

// The fields are overwritten in full, set or not, so a second call drops what an earlier one
// found.
void apply_catia4_driver_environment()
{
    Catia4_Driver_Environment& env = catia4_driver_environment;
    const char* debug = std::getenv("GETCATDEBUG");
    // The flag tells an unset variable from one set to 0 or to text without a number, since the
    // level is 0 in all three cases.
    env.getcatdebug_set = debug != nullptr;
    env.getcatdebug = debug ? static_cast<int>(std::strtol(debug, nullptr, 10)) : 0;
    const char* count = std::getenv("QOV_KW_COUNT");
    env.kw_count_set = count != nullptr;
    env.kw_count = count ? count : "";
    const char* fonts = std::getenv("KW_CATIA_FONTS");
    env.font_file = fonts ? fonts : "";
    // For this variable and the next one presence alone counts: a value of 0 or an empty value
    // turns the option on as well.
    env.no_default_fonts = std::getenv("KW_QOV_FONTS") != nullptr;
    env.end_face_for_sweep = std::getenv("KW_USE_END_FACE_FOR_SWEEP") != nullptr;
}

namespace {

Catia4_Driver_Settings& settings = catia4_driver_settings;

bool starts_with(const char* word, const char* prefix)
{
    // A word shorter than the prefix differs at its terminating null, so no length test is needed.
    return std::strncmp(word, prefix, std::strlen(prefix)) == 0;
}

// A prefix in lower or in upper case.
bool prefix_is(const char* word, const char* lower)
{
    // The start of the word must be wholly lower or wholly upper case: for "cnode", the words
    // "cnode" and "CNODE" match and "Cnode" does not.
    if (starts_with(word, lower)) return true;
    const size_t n = std::strlen(lower);
    // Keeps the loop below from reading past the end of a short word.
    if (std::strlen(word) < n) return false;
    for (size_t i = 0; i < n; ++i) {
        const char c = lower[i] >= 'a' && lower[i] <= 'z' ? lower[i] - 'a' + 'A' : lower[i];
        if (word[i] != c) return false;
    }
    return true;
}

// Unlike prefix_is this needs the whole word and accepts mixed case, so "Off_Ditto" matches
// "off_ditto". The second argument must already be in lower case.
bool same_ignoring_case(const char* word, const char* lower)
{
    const size_t n = std::strlen(lower);
    if (std::strlen(word) != n) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = word[i];
        if (c >= 'A' && c <= 'Z') c = c - 'A' + 'a';
        if (c != lower[i]) return false;
    }
    return true;
}

bool file_exists(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

// The word after the keyword, or null at the end of the list.
const char* next_word(int word_count, char** words, int p)
{
    return p + 1 < word_count ? words[p + 1] : nullptr;
}

// One keyword under examination. The position is the caller's own index: consume moves it from the
// keyword onto the argument, and the step past the last word used is left to the caller.
struct Keyword_Context {
    int word_count;
    char** words;
    int* position;
    const char* word;
    const char* next; // null when there is none
    void consume() { *position += 1; }
};

// The four forms share one mode and one name, so a later one replaces an earlier one. A form
// without a name still counts as recognised, but leaves both settings as they were.
bool apply_component(Keyword_Context& k)
{
    static const struct {
        const char* keyword;
        int mode;
        const char* missing;
    } forms[] = {
        {"component", COMPONENT_ONLY,
         "COMPONENT command line argument specified with no name - ignored\n"},
        {"components", COMPONENT_EXPLODED,
         "COMPONENTS command line argument specified with no name - ignored\n"},
        {"subassy", COMPONENT_SUBASSY,
         "SUBASSY command line argument specified with no name - ignored\n"},
        {"entity_list", COMPONENT_LIST,
         "ENTITY_LIST command line argument specified with no name - ignored\n"},
    };
    for (const auto& f : forms) {
        if (!settings_keyword_is(k.word, f.keyword)) continue;
        if (!k.next) {
            print_screen_message("%s", f.missing);
            return true;
        }
        settings.component_mode = f.mode;
        settings.component_name = k.next;
        k.consume();
        return true;
    }
    return false;
}

// "cont" and "pdegen": the switch, then an optional tolerance.
bool apply_tolerances(Keyword_Context& k)
{
    if (settings_keyword_is(k.word, "cont")) {
        settings.cont = 1;
        // A next word that does not start with a number gives 0, which counts as no tolerance:
        // "cont draft" stores -1 and leaves "draft" to be read as a keyword, while "cont 0.05"
        // stores 0.05 and consumes it.
        const double t = k.next ? std::strtod(k.next, nullptr) : 0.0;
        settings.cont_tolerance = t != 0.0 ? t : -1.0;
        if (t != 0.0) k.consume();
        return true;
    }
    if (prefix_is(k.word, "pdegen")) {
        settings.pdegen = 1;
        const double t = k.next ? std::strtod(k.next, nullptr) : 0.0;
        // Stricter than "cont": 0.5 is taken, but 2 or -0.1 gives a tolerance of -1 and the word
        // stays in the list.
        const bool taken = t > 0.0 && t <= 1.0;
        settings.pdegen_tolerance = taken ? t : -1.0;
        if (taken) k.consume();
        return true;
    }
    return false;
}

bool apply_colour_mode(Keyword_Context& k)
{
    if (!settings_keyword_is(k.word, "cvm")) return false;
    if (!k.next) {
        print_screen_message("  CVM option specified with no argument\n");
        print_screen_message("  Default level 0 - assumed\n");
        return true;
    }
    static const struct {
        const char* word;
        int mode;
    } words[] = {
        {"set", CVM_SET}, {"layer", CVM_LAYER}, {"etype", CVM_ELEMENT_TYPE}, {"view", CVM_VIEW}};
    for (const auto& w : words)
        if (settings_keyword_is(k.next, w.word)) {
            settings.colour_mode = w.mode;
            k.consume();
            return true;
        }
    // None of the four names matched, so the word is tried as a number: 1 up to CVM_VIEW is the
    // mode itself, and a larger one means CVM_MODEL but is still consumed.
    const int n = settings_lenient_int(k.next);
    if (n > CVM_VIEW) {
        settings.colour_mode = CVM_MODEL;
        k.consume();
    } else if (n > 0) {
        settings.colour_mode = n;
        k.consume();
    } else {
        settings.colour_mode = CVM_MODEL; // not consumed: seen as the next keyword
    }
    return true;
}

bool apply_files(Keyword_Context& k)
{
    if (settings_keyword_is(k.word, "read_attr") || settings_keyword_is(k.word, "props")) {
        settings.read_attributes = 1;
        // The file is optional. The next word is taken as its name when a regular file of that
        // name exists; otherwise it stays in the list as a possible keyword.
        if (k.next && file_exists(k.next)) {
            settings.attribute_file = k.next;
            k.consume();
        }
        return true;
    }
    if (settings_keyword_is(k.word, "catia_fonts")) {
        if (!k.next) {
            if (progress_log.progress_file)
                std::fputs("  No font file given\n", progress_log.progress_file);
            return true;
        }
        // Taken without a look at the disk, so whatever word follows the keyword becomes the font
        // file.
        settings.font_file = k.next;
        k.consume();
        return true;
    }
    if (settings_keyword_is(k.word, "surf_check_file")) {
        if (k.next) {
            settings.surface_check_file = k.next;
            k.consume();
        }
        return true;
    }
    return false;
}

// None of these words takes an argument, so *position does not move. Where several words set the
// same field, the last one given wins.
bool apply_switches(Keyword_Context& k)
{
    const char* w = k.word;
    if (settings_keyword_is(w, "draft"))
        settings.drafting_level = 2;
    else if (settings_keyword_is(w, "smart") || settings_keyword_is(w, "smart_sketch"))
        settings.smart = 1;
    else if (settings_keyword_is(w, "csg_brep"))
        settings.csg_brep = 1;
    else if (settings_keyword_is(w, "struct_read"))
        settings.struct_read = 1;
    else if (same_ignoring_case(w, "off_ditto") || same_ignoring_case(w, "offditto"))
        settings.ditto_structure = 0;
    else if (settings_keyword_is(w, "set_read") || settings_keyword_is(w, "keep_sets"))
        settings.set_read = 1;
    else if (settings_keyword_is(w, "ent_messages") || settings_keyword_is(w, "no_ent_messages")) {
        // The switch stays on; the word chooses whether its channels show the lines.
        settings.entity_messages = 1;
        const int on = settings_keyword_is(w, "ent_messages") ? 1 : 0;
        progress_log.read_ents_on = progress_log.write_ents_on = on;
    } else if (prefix_is(w, "group_pipes"))
        settings.pipe_grouping = PIPES_GROUPED;
    else if (prefix_is(w, "group_pipelines"))
        settings.pipe_grouping = PIPELINES_GROUPED;
    else if (prefix_is(w, "ungroup_pipelines"))
        settings.pipe_grouping = PIPES_UNGROUPED;
    else if (prefix_is(w, "pipeline_layer"))
        settings.pipeline_layer = 1;
    else if (settings_keyword_is(w, "prim_surf") || settings_keyword_is(w, "primsurf"))
        settings.prim_surf = 1;
    else if (settings_keyword_is(w, "keep_cntr_form"))
        settings.keep_contour_form = 1;
    else if (settings_keyword_is(w, "convert_cntr_form"))
        settings.keep_contour_form = 0;
    else if (prefix_is(w, "use_axs_txt_name"))
        settings.axis_text_names = 1;
    else if (prefix_is(w, "use_axs_name"))
        settings.axis_text_names = 0;
    else if (prefix_is(w, "cnode"))
        settings.node_mode = NODE_MODE_CNODE;
    else if (prefix_is(w, "ppoin"))
        settings.node_mode = NODE_MODE_PPOINT;
    else
        return false;
    return true;
}

} // namespace

// A bad position or a null word gives 0. The chain stops at the first group that returns true, so
// a word is applied once, and on a result of 0 *position is unchanged.
int apply_catia4_driver_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    Keyword_Context k{word_count, words, position, words[p], next_word(word_count, words, p)};
    return apply_component(k) || apply_tolerances(k) || apply_colour_mode(k) || apply_files(k) ||
                   apply_switches(k)
               ? 1
               : 0;
}

namespace {

const Settings_Table catia4_driver_table = {"catia4 read driver", 61, reset_catia4_driver_settings,
                                            apply_catia4_driver_environment,
                                            apply_catia4_driver_keyword};
// Its constructor gets the table's address at program start. The table has static storage, so that
// pointer stays valid for the run.
Settings_Table_Registrar catia4_driver_registrar(&catia4_driver_table);

} // namespace
