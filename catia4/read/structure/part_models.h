// What the session and assembly readers share: the state of one structure
// read (the component search, the path the last part model was found under,
// the search folders, the assembly files being read), the candidate paths of
// a model, the read of one part model into the block under a signal recovery
// point, and the detail and ditto slots they make.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "catia4/read/structure/assembly_file.h"
#include "gco/store/gco_block.h"
#include "runtime/paths.h"

struct Structure_Read_State {
    // Component mode: the named component has not been met yet / is being read.
    bool component_pending = true;
    bool inside_component = false;
    // The path the last part model was found under; taken by its product's detail.
    std::optional<std::string> located_part_path;
    Search_Path_List search_path{0, 0, nullptr};
    // The assembly files being read, outermost first (device and inode): a
    // file that names itself, directly or through others, is refused.
    std::vector<std::pair<dev_t, ino_t>> assemblies_open;
    // The details the tree made for its products and models (gco ids of the
    // block being built): the only ones a product is looked up among, since
    // part models bring details of their own workspaces, TAGged with their names.
    std::vector<int> product_details;
};
extern Structure_Read_State structure_read_state;

// Empties the search folder list (count and capacity 0, no names).
void reset_structure_search_path();
// Fills the list from KW_CATIA_SEARCH_PATH (or the search path option and its
// fallbacks) when it has no names.
void ensure_structure_search_path();
// Puts the whole state back to its start, the list emptied.
void reset_structure_read_state();

// ---- paths

// The folder and the file name joined by the host separator.
std::string join_search_folder(const std::string& folder, const std::string& name);
// True when the name may be joined onto a folder without leaving it: not
// empty, not "." or "..", no separator.
bool stays_in_folder(const std::string& name);
// The part after the last '/' (the whole text without one).
std::string after_last_slash(const std::string& path);
// The part after the last '/', cut at its last '.'.
std::string bare_file_name(const std::string& path);
// Every blank of the file name (after the last host separator, or the whole
// path without one) becomes the byte 0xB1.
void blanks_to_b1_in_file_name(std::string* path);

// ---- reading a part model

// Opens and reads one CATIA V4 model file into the block: 0 success (also when
// it was only opened); the open status or get_cat_gco's status; -9 when a
// signal interrupted the read. The model is closed and its local block freed
// on every road. With a code, while dittos are kept, the model's standalone
// entities become the members (usage 'g') and its details get MTIME. The
// path may get 0xB1 for blanks when it cannot be accessed as given.
int read_cat_part(const char* code, std::string* path, std::vector<int>* members, GCO_Block* block);
// The first detail the tree made (type 35) whose TAG equals name; -1 when none.
int find_detail_by_tag(const GCO_Block* block, const char* name);

// ---- slots of the structure

// A new slot array of 1000 empty slots for the block (its old slots freed): false
// when memory is short.
bool start_structure_block(GCO_Block* block);
// Grows the block by at least 1000 slots when fewer than margin are left: false
// when it cannot.
bool ensure_structure_room(GCO_Block* block, int margin);
// The detail in the slot at num_ents (usage 'g', he_id given): its gco id, or -1.
int add_structure_detail(GCO_Block* block, const std::vector<int>& members, int he_id);
// The scale of an instance's transform, the length of its first row; false,
// after an error line and a failed read status, when it has none.
bool instance_scale(const Part_Reference& ref, double* scale);
// The ditto of the detail in the slot at num_ents, its matrix the transform's
// rows divided by the scale: its gco id, or -1.
int add_structure_ditto(GCO_Block* block, int detail, const Part_Reference& ref, double scale,
                        int he_id, char usage);
// The four rows of the transform as debug lines.
void debug_transform(const Part_Reference& ref);
// A text attribute (flag 'u') on the slot: 0, or -1.
int add_structure_text_attribute(GCO_Block* block, int id, int code, const char* name,
                                 const std::string& text);
