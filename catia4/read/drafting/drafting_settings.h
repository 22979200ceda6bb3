// Options of the drafting reader: the realm annotations land in, the draft
// list of the mask file, and the environment switch of the equivalent view.
#pragma once

#include <string>
#include <vector>

// One draft line of the mask file: a name, or a name ending in '%' that
// selects every draft beginning with what comes before it.
struct Draft_Mask_Entry {
    std::string name;
    int flag = 0; // 0 off, else on
};

struct Catia4_Drafting_Settings {
    int dim_realm = 0; // DIM_VIEW_REALM or DIM_DRAW_REALM (the reset gives the view)
    std::vector<Draft_Mask_Entry> drafts; // the draft list, in mask-file order
    int draft_default = 0;                // the flag of a draft no entry names
    bool equivalent_view = false;         // KWC_DEV: drawings take their equivalent view
    // "validate": the dimension2 texts take the justification of the standard.
    bool validate = false;
    // "pt_assoc" on, "no_pt_assoc" off: the units of the dimension2 values follow the model's.
    bool pt_assoc = false;
    // KW_CATIA4_DIM_STD: when set, its number is the dimension standard of every annotation.
    bool dim_standard_set = false;
    int dim_standard = 0;
};
extern Catia4_Drafting_Settings catia4_drafting_settings;

void reset_catia4_drafting_settings();
void apply_catia4_drafting_environment();
// "dim_view_realm", "dim_draw_realm", "validate", "pt_assoc" and "no_pt_assoc";
// 1 when the word at *position is one.
int apply_catia4_drafting_keyword(int word_count, char** words, int* position);

// What the program's mask file adds: a draft line with a name, and the
// default of a draft line without one.
void add_draft_mask_entry(const char* name, int flag);
void set_draft_mask_default(int flag);

// 1 when the list is empty; else the flag of the first entry that names the
// draft (exactly, or by the prefix before a final '%'); a draft no entry names
// gives 1 when the list's default is not 0, else 0.
int check_draft_mask(const char* name);
// The same function under the name the program's mask handling uses.
inline constexpr auto& match_draft_mask = check_draft_mask;
