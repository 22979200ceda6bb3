/*
 * Keeps the drafting options in one global, filled from defaults, environment variables, keywords
 * and draft mask entries. A reset replaces the whole struct, so entries and keywords applied
 * before it are lost. The table at the end hands the reset, environment and keyword functions to
 * the settings registry.
 */
#include "catia4/read/drafting/drafting_settings.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/drafting/drafting_codes.h"
#include "runtime/settings_tables.h"

Catia4_Drafting_Settings catia4_drafting_settings;

namespace {
// The struct's own dim_realm of 0 equals DIM_DRAW_REALM, so the reset runs during static
// initialization to select the view realm. It must stay below the global's definition, which has
// to be constructed first.
[[maybe_unused]] const bool defaults_set = (reset_catia4_drafting_settings(), true);
constexpr char PREFIX_MARK = '%';
} // namespace

void reset_catia4_drafting_settings()
{
    catia4_drafting_settings = Catia4_Drafting_Settings{};
    catia4_drafting_settings.dim_realm = DIM_VIEW_REALM;
}

void apply_catia4_drafting_environment()
{
    Catia4_Drafting_Settings& s = catia4_drafting_settings;
    // Only the presence of the variable counts: KWC_DEV=0 also switches the option on.
    s.equivalent_view = std::getenv("KWC_DEV") != nullptr;
    const char* standard = std::getenv("KW_CATIA4_DIM_STD");
    // atoi gives 0 for text that is not a number, so this flag is what tells a standard of 0 from
    // an unset variable.
    s.dim_standard_set = standard != nullptr;
    s.dim_standard = standard != nullptr ? std::atoi(standard) : 0;
}

int apply_catia4_drafting_keyword(int word_count, char** words, int* position)
{
    const int p = *position;
    if (p < 0 || p >= word_count || words[p] == nullptr) return 0;
    if (settings_keyword_is(words[p], "dim_view_realm")) {
        catia4_drafting_settings.dim_realm = DIM_VIEW_REALM;
        return 1;
    }
    if (settings_keyword_is(words[p], "dim_draw_realm")) {
        catia4_drafting_settings.dim_realm = DIM_DRAW_REALM;
        return 1;
    }
    if (settings_keyword_is(words[p], "validate")) {
        catia4_drafting_settings.validate = true;
        return 1;
    }
    if (settings_keyword_is(words[p], "pt_assoc")) {
        catia4_drafting_settings.pt_assoc = true;
        return 1;
    }
    if (settings_keyword_is(words[p], "no_pt_assoc")) {
        catia4_drafting_settings.pt_assoc = false;
        return 1;
    }
    return 0;
}

void add_draft_mask_entry(const char* name, int flag)
{
    catia4_drafting_settings.drafts.push_back(Draft_Mask_Entry{name ? name : "", flag});
}

void set_draft_mask_default(int flag)
{
    catia4_drafting_settings.draft_default = flag;
}

namespace {

bool names(const std::string& entry, const char* name)
{
    // The mark itself is not compared: AB% compares two characters and accepts ABC, while a lone %
    // compares none and accepts every name.
    if (!entry.empty() && entry.back() == PREFIX_MARK)
        return std::strncmp(name, entry.c_str(), entry.size() - 1) == 0;
    return entry == name;
}

} // namespace

int check_draft_mask(const char* name)
{
    const Catia4_Drafting_Settings& s = catia4_drafting_settings;
    if (s.drafts.empty()) return 1;
    // Order decides: with AB% at 0 listed before ABC at 1, draft ABC gives 0. An entry's flag is
    // returned as stored, so callers should test it against 0 rather than 1.
    for (const Draft_Mask_Entry& e : s.drafts)
        if (names(e.name, name ? name : "")) return e.flag;
    return s.draft_default != 0 ? 1 : 0;
}

namespace {

const Settings_Table catia4_drafting_table = {"catia4 drafting", 62, reset_catia4_drafting_settings,
                                              apply_catia4_drafting_environment,
                                              apply_catia4_drafting_keyword};
Settings_Table_Registrar catia4_drafting_registrar(&catia4_drafting_table);

} // namespace
