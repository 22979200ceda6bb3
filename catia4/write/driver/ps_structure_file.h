// The product structure file of ps_assy output: the folder named by the CATIA V4 output file and
// `_ps` inside it, in the text form CADDS product structure reads: a root node, a node for the
// top-level geometry when there is any, then depth first one node per ditto placement.
#pragma once

#include <cstdint>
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

// The table of the block's details: 0, or -1 (reported) when it cannot be built.
int build_ps_detail_table(GCO_Block* block, std::vector<Ps_Detail_Entry>* table);

// The folder and its `_ps` from the table; geometry_count is the number of top-level geometry
// slots (neither detail, ditto nor design, usage 'n'), geometry_item receives the geometry
// node's item name. 0, or non-zero on failure (reported).
int write_ps_file(const char* catia_file_name, GCO_Block* block,
                  std::vector<Ps_Detail_Entry>* table, int geometry_count,
                  std::string* geometry_item);
