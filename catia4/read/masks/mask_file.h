// The user's selection of what the CATIA V4 read takes: the mask file (state,
// key and arguments a line), and the set, entity-tag and draft name lists it
// and the command options fill. The readers ask match_set_mask and
// match_ent_tag_mask for every element; the option tables print the lists.
#pragma once

#include <string>
#include <vector>

// States of a mask line: its first word.
enum Mask_State : int { MASK_STATE_OFF = 0, MASK_STATE_ON = 1, MASK_STATE_ONLY = 2 };

// One (name, state) pair; a name ending in '%' selects by its prefix.
struct Mask_Name {
    std::string name;
    int state = MASK_STATE_ON;
};

// A list of names and the state of an element that no name matches.
struct Mask_Name_List {
    std::vector<Mask_Name> names;
    int default_state = MASK_STATE_ON;
};

extern Mask_Name_List set_mask_list;
extern Mask_Name_List ent_tag_mask_list;

// Mask file lines are read in pieces of at most this many characters.
constexpr int MASK_LINE_PIECE = 79;

// 0 for an empty or null name (entity mask entry 33 becomes 0), -1 when the
// file cannot be opened (reported on the screen), 1 after reading it.
int read_mask_file(const char* path);
// Applies one line of a mask file (no line end).
void apply_mask_line(const char* line);

// Upper-cases the name, drops one final line end, then gives an existing equal
// name the state or appends it. A null name does nothing.
void add_set_mask_name(const char* name, int state);
void add_ent_tag_mask_name(const char* name, int state);
void add_draft_mask_name(const char* name, int state);
void set_set_mask_default(int state);
void set_ent_tag_mask_default(int state);

// Empties both lists and gives them their starting default (1); a program
// calls it once before its options add names.
void clear_mask_lists();

// The first match of the text in the list (exact, or by the prefix before a
// final '%'), or -1 when none matches.
int match_mask_name(const Mask_Name_List& list, const char* text);

// Rows of the option table (options channel).
void print_set_mask_rows();
void print_ent_tag_mask_rows();

// The set-mask and entity-tag-mask values of an element:
// 1 while the list is empty.
int match_set_mask(int model, int catia_id);
int match_ent_tag_mask(int model, int catia_id);
