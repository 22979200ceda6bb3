// What a drawing part takes from its master besides the drawing: the master's model drafting
// objects and groups, the view-dependent objects of a drawing view; in the drawing part the
// blanking of flagged objects and the master's groups made again by member names.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

// One group of the master, in cycling order: its name ("" for none), members, the names of its
// member patterns (each once) and the names of its other members (one per member).
struct Group_Record {
    tag_t group = NULL_TAG;
    std::string name;
    std::vector<tag_t> members;
    std::vector<std::string> pattern_names;
    std::vector<std::string> object_names;
};

// The part's drafting entities and then dimensions that are not view dependent. 0.
int ask_model_drafting_objects_ug(tag_t part, std::vector<tag_t>* objects);
// The part's groups with at least one member into *groups (emptied first). The status of the
// last NX call (a member query failing ends the cycle, the groups so far kept).
int ask_group_data_ug(tag_t part, std::vector<Group_Record>* groups);
// The groups made again among the part's objects by pattern and member names, each named as in
// the master. The status of the last NX call, 0 for no groups, -1 when memory runs out.
int regroup_objects_ug(tag_t part, const std::vector<Group_Record>& groups);
// The view-dependent objects of the drawing's view (the drawing opened when not current) into
// *objects (emptied first); the display state left as found. The status of the last NX call; a
// cycling failure gives its status and no list.
int ask_view_dependent_objects_ug(const char* drawing_name, tag_t drawing, const char* view_name,
                                  std::vector<tag_t>* objects);
// The part's points, lines, arcs, planes and coordinate systems carrying KW_BLANKED blanked. The
// status of the last NX call.
int blank_flagged_objects_ug(tag_t part);
