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

// The part's drafting entities and then dimensions that are not view dependent (one whose view
// dependency cannot be asked is reported and left out). 0.
int ask_model_drafting_objects_ug(tag_t part, std::vector<tag_t>* objects);
// The part's groups with at least one member into *groups (emptied first). 0, or the failing
// status: a group's member query failing ends the cycle (the groups so far kept); a member whose
// type cannot be asked is left out, and a group whose last member's could not is not recorded.
int ask_group_data_ug(tag_t part, std::vector<Group_Record>* groups);
// The groups made again among the part's objects by pattern and member names, each with room for
// its master member count and named as in the master (layouts never join). 0 (also for no
// groups), the last NX failure (a later success does not hide it), -1 when memory runs out.
int regroup_objects_ug(tag_t part, const std::vector<Group_Record>& groups);
// The view-dependent objects of the drawing's view (the drawing opened when not current) into
// *objects (emptied first); the visible ones counted; the display state left as found, also after
// a failure. 0, the status of a view that cannot be found or cycled (no list), or that of giving
// the state back; a failure of the visible count is reported only.
int ask_view_dependent_objects_ug(const char* drawing_name, tag_t drawing, const char* view_name,
                                  std::vector<tag_t>* objects);
// The part's points, lines, arcs, planes and coordinate systems carrying KW_BLANKED blanked (an
// unnamed one is no name failure). 0, or the last NX failure.
int blank_flagged_objects_ug(tag_t part);
