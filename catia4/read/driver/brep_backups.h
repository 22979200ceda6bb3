// The B-rep back-ups of CSG solids: a B-rep solid read from the same element
// as a CSG solid is kept beside it as a member.
#pragma once

#include <vector>

struct GCO_Block;

// Every CSG solid with a CATIA id lists, in gco id order, the B-rep solids of
// the same element, which become members ('g'). The slots of the CSG solids
// whose list could not be made.
std::vector<int> list_csg_brep_backups(GCO_Block* block);
