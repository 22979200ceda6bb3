/*
 * Keeps the CATIA V4 reader's options in plain globals and gives three functions that change them:
 * one restores the defaults, one copies environment variables into the switches, and one takes a
 * single option keyword. All three are handed over in one table to a registrar built during static
 * initialisation, so nothing here calls them directly. The reset also replaces the environment
 * switches, so it has to run before the environment pass, not after it.
 */
#include "catia4/read/reader_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/settings_tables.h"

int catia_model_number = 1;
int noshow_option = 0;
int csg_entity = 0;
int facet_colour_option = 0;
int only_use_search_path = 0;
int add_refassyname = 0;
Catia4_Read_Environment catia4_read_environment;

void reset_catia4_read_settings()
{
    catia_model_number = 1;
    noshow_option = 0;
    csg_entity = 0;
    facet_colour_option = 0;
    only_use_search_path = 0;
    add_refassyname = 0;
    catia4_read_environment = Catia4_Read_Environment{};
}

void apply_catia4_read_environment()
{
    Catia4_Read_Environment& env = catia4_read_environment;
    env.full_dra = std::getenv("KW_QOV_FULL_DRA") != nullptr;
    env.allow_polyhedral = std::getenv("KW_ALLOW_CATIA_POL_ENT") != nullptr;
    env.catia5_faces = std::getenv("KW_CATIA4_CATIA5_FACES") != nullptr;
    env.catia5_colour = std::getenv("KW_CATIA5_CATIA4") != nullptr;
    const char* file_type = std::getenv("QOV_CATIA_FILE_TYPE");
    env.file_type_set = file_type != nullptr;
    // A std::string cannot be built from a null pointer, hence the fallback; file_type_set is what
    // records that the variable exists.
    env.file_type = file_type ? file_type : "";
}

// Moves *position only onto a value word it has consumed. For "model 3" at position 0 the model
// becomes 3 and *position 1; for "model 0" the model becomes 1 and *position stays 0. A word that
// is not a keyword changes nothing.
int apply_catia4_read_keyword(int word_count, char** words, int* position)
{
    int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    const char* word = words[p];
    bool has_next = p + 1 < word_count && words[p + 1] != nullptr;
    if (settings_keyword_is(word, "model")) {
        // As with debug_level: only a non-zero number is taken; without a
        // following word the model number stays as it is.
        if (has_next) {
            int number = settings_lenient_int(words[p + 1]);
            if (number != 0) {
                catia_model_number = number;
                *position = p + 1;
            } else {
                catia_model_number = 1;
            }
        } else {
            printf("  MODEL option specified with no model number\n");
            printf("  Default model 1 assumed\n");
        }
        return 1;
    }
    if (settings_keyword_is(word, "noshow")) {
        noshow_option = 1;
        return 1;
    }
    if (settings_keyword_is(word, "csg_entity")) {
        // Stored whenever a word follows; consumed only when non-zero.
        if (has_next) {
            csg_entity = settings_lenient_int(words[p + 1]);
            // A zero is stored too, so it clears an id set by an earlier keyword, while the word
            // itself is left for the parser.
            if (csg_entity != 0) *position = p + 1;
        }
        return 1;
    }
    if (settings_keyword_is(word, "facet_colour")) {
        facet_colour_option = 1;
        return 1;
    }
    if (settings_keyword_is(word, "no_facet_colour")) {
        facet_colour_option = 0;
        return 1;
    }
    if (std::strcmp(word, "only_use_search_path") == 0) {
        only_use_search_path = 1;
        return 1;
    }
    if (settings_keyword_is(word, "add_refassyname")) {
        add_refassyname = 1;
        return 1;
    }
    return 0;
}

namespace {

const Settings_Table catia4_read_table = {"catia4 read", 60, reset_catia4_read_settings,
                                          apply_catia4_read_environment, apply_catia4_read_keyword};
Settings_Table_Registrar catia4_read_registrar(&catia4_read_table);

} // namespace
