// A ZID group as a named NX group of the objects written for its members (each written here
// through process_entity), with their lines, arcs and conics joined into a composite curve when
// create_composite_curve_from_group is on.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// An NX group name holds at most this many characters; a longer one is cut.
constexpr int NX_GROUP_NAME_MAX = 128;

// The status of the last step (0 when all went well), -1 when the group could not be made. On
// success *tag and the group slot's tg_id are the group's tag.
int wr_group_ug(const char* part_name, GCO_Data* slots, int count, int id, tag_t* tag);
