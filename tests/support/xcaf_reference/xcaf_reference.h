// The outside reference of the NX stand-in's parts: a loaded part's points and lines as an Open
// CASCADE XCAF document (names, layers), written as STEP AP242 and read back with Open CASCADE's
// own reader. What the read-back holds is compared with what the part holds.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

namespace xcaf_reference {

struct Item {
    bool is_line = false;
    std::string name;
    std::vector<std::string> layers;
    double points[6] = {0, 0, 0, 0, 0, 0}; // a point's place, or a line's two ends
};

// The part's points and lines as Items (the part's own view, for the comparison).
std::vector<Item> part_items(tag_t part);
// Writes the items through XCAF as STEP AP242 to the path and reads the file back into Items.
// False with the reason when a step fails.
bool step_round_trip(const std::vector<Item>& items, const std::string& path,
                     std::vector<Item>* read_back, std::string* error);

} // namespace xcaf_reference
