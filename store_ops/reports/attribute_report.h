// Two run reports of the assembly structure: the attribute report (a text
// file of the attributes of the design entity, the dittos and their details)
// and the bill of materials (BOM_PROPERTY text attributes on slot 0).
#pragma once

#include <string>
#include <vector>

#include "gco/store/gco_block.h"

constexpr int ATTR_BOM_PROPERTY = 20200114;
constexpr const char* ATTR_BOM_PROPERTY_NAME = "BOM_PROPERTY";

// The names of the include file, kept for the whole run.
extern std::vector<std::string> attribute_include_list;

// Writes the report to report_path when it is set; include_path (may be
// empty) names the file of the attribute names the report keeps.
void write_attribute_report(GCO_Block* block, const std::string& report_path,
                            const std::string& include_path);

// Appends the (key, value) pairs of one node; the number of keys afterwards.
// filter: only the names of the include list are kept.
int collect_node_attributes(GCO_Block* block, int id, bool filter, std::vector<std::string>* keys,
                            std::vector<std::string>* values);
// The text of attribute row `row` of the slot; 1, or 0 with an empty text.
int format_attribute_value(GCO_Data* slots, int id, int row, std::string* out);
// Adds every line of the file (line ends removed) to the list. 0.
int read_include_list(const char* path, std::vector<std::string>* list);

// One ditto reached through the ditto tree, with its chain from the top.
struct Ditto_Occurrence {
    std::vector<int> ditto_ids;
    std::vector<int> he_ids;
};

// The BOM_PROPERTY attributes; the result of the last one added.
int add_bom_properties(GCO_Block* block);
// Dittos below a ditto in the tree (a ditto met again on its own path counts
// nothing more); 0 for anything else.
int count_sub_dittos(GCO_Block* block, int id);
// 1 when the slot is a detail one of whose members is a ditto.
int detail_has_dittos(GCO_Block* block, int id);
// The occurrences of the ditto and of every ditto below it, chains from the top.
void collect_ditto_occurrences(GCO_Block* block, int id, std::vector<Ditto_Occurrence>* out);
