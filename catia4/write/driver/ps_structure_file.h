// The product structure file of ps_assy output: the folder named by the CATIA V4 output file and
// `_ps` inside it, in the text form CADDS product structure reads: a root node, a node for the
// top-level geometry when there is any, then depth first one node per ditto placement.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

struct GCO_Block;

// One entry per distinct pair of detail and mirroring, in the block's order.
struct Ps_Detail_Entry {
    int32_t detail_id = 0;
    int32_t first_instance = 1; // 1 until the entry's first node is written, then one up per node
    int32_t instance = 1;       // instance number of the entry's next node
    int32_t item_kind = 0;      // -1: item name from MPARTNAME; on the first node, own members
    int32_t mirror = 0;         // 1 for a mirroring placement
    std::string tag_name;       // the detail's TAG, trailing blanks removed
    std::string item_name;      // ITEM-NAME
    std::string node_name;      // CLASS-NAME and the stem of COMPONENT-NAME
};

// item_kind of an entry whose item name is the detail's MPARTNAME.
constexpr int32_t PS_ITEM_FROM_MPARTNAME = -1;

// The table of the block's details: 0, or -1 (reported) when it cannot be built.
int build_ps_detail_table(GCO_Block* block, std::vector<Ps_Detail_Entry>* table);

// The folder and its `_ps` from the table; geometry_count is the number of top-level geometry
// slots (neither detail, ditto nor design, usage 'n'), geometry_item receives the geometry
// node's item name. 0, or non-zero on failure (reported).
int write_ps_file(const char* catia_file_name, GCO_Block* block,
                  std::vector<Ps_Detail_Entry>* table, int geometry_count,
                  std::string* geometry_item);

// The two forms of a name in the structure file.
enum Ps_Name_Mode {
    PS_CLASS_NAME = 0, // lower case, CLASS-NAME and COMPONENT-NAME
    PS_ITEM_NAME = 1   // upper case, ITEM-NAME
};
// The source trimmed of blanks at both ends, in the mode's case, with the characters the
// structure reader refuses mapped or replaced (CADDS_REP_CHAR, else '+').
void clean_ps_name(const char* source, std::string* destination, int mode);

// The replacement character of the run: CADDS_REP_CHAR's first character, else '+'; a longer
// value is reported once a run, straight into the progress file.
char ps_replacement_character();

// One open structure file: its line number (one per node), the root item name and the nesting
// level of the progress lines.
struct Ps_File_State {
    FILE* file = nullptr;
    int line = 0;
    int level = 0;
    std::string root_item;
    bool concat_assy = false;          // item names under the root item name
    std::vector<int32_t> open_details; // details of the branch being written, outermost first
};

constexpr int PS_ORIENTATION_VALUES = 6; // translation (cm) and three angles
constexpr const char* PS_NULL_NAME = "NULL";

struct Ps_Node {
    std::string class_name;
    std::string item_name;
    int instance = 1;
    std::string parent_name;
    double orientation[PS_ORIENTATION_VALUES] = {};
    int item_kind = 0;
};

// The node's lines, under the next line number.
void write_ps_node(Ps_File_State* state, const Ps_Node& node);

// The node of the ditto at ditto_id and, depth first, those of the dittos its detail holds.
// 0, or -1 (reported) when a ditto's detail is not in the table, a rotation gives no angles or
// an id of the model is no entity of the block.
int write_ps_branch(Ps_File_State* state, GCO_Block* block, std::vector<Ps_Detail_Entry>* table,
                    int ditto_id, const std::string& parent_name);
