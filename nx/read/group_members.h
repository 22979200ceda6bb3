// Members of ZID group details (entity type 45): feature sets and groups, the view readers.
#pragma once

struct GCO_Block;

// member appended to the group's member list: 0; -1 when either id is not below num_ents, the
// group slot has no header or is not a group detail, or the member is already in the group
// ("INFO : Gco id (%d) Tag %d GcoType %d is aleady a group member").
int add_group_member(GCO_Block* block, int group, int member);
