// The symbol writer: the drawing entities that carry one symbol name (the
// text of their first named text attribute of code 11001) gathered into one
// symbol element. Points, conics, strings and pcurves become sub-elements of
// their kinds; dimensions and cross hatch their lines, circles, arrows and
// texts (dimension_symbols.h). The members are marked written (he_id
// negated) and their element map entries name the symbol.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "catia4/write/drafting/view_table.h"

struct GCO_Data;

// The symbol name of the slot, null when it has none.
const char* symbol_name_catia(const GCO_Data* slots, int gco_id);

// The drawing entities of a block by (realm_id, symbol name), each list in
// gco-id order: built once per drawing so that a symbol visits its members
// only, not every later slot.
struct Symbol_Member_Index {
    std::unordered_map<std::string, std::vector<int>> members;
};
void build_symbol_member_index_catia(const GCO_Data* slots, int count, Symbol_Member_Index* index);

// Writes the symbol whose first member is the slot first, over the members
// from it to the end of the block (the index's, when one is given). Returns
// the status of put_symbol_catia; -1 (nothing written) when no member gave
// the symbol anything. A written symbol counts one more in *written.
int wr_symbol_catia(int mnum, int drawing_id, GCO_Data* slots, int first, int num_ents,
                    const char* name, uint32_t* written, const Drawing_View_Entry* table,
                    double scale, const Symbol_Member_Index* index = nullptr);
