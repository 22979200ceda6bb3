// The full walk's steps for one part, shared by the files that hold them: the set-up, the
// instances with their children and arrangements, and the child pass (assembly_walk_children.cpp),
// the part's own entities (assembly_walk_entities.cpp), its dittos (assembly_walk_dittos.cpp) and
// its detail (assembly_walk_detail.cpp). Only those files and their tests include it.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct Part_Struc;

// Reference-set names the walk tells apart.
constexpr const char* WALK_REFSET_NONE = "None";
constexpr const char* WALK_REFSET_EMPTY = "Empty";
constexpr const char* WALK_REFSET_FACET = "FACET";
constexpr const char* WALK_PART_EXTENSION = ".prt";
constexpr int WALK_FAILED = -1;
// The detail id of a part structure entry: not made yet, and made without members.
constexpr int WALK_DETAIL_NOT_MADE = -1;
constexpr int WALK_DETAIL_EMPTY = -2;
// The unique-occurrence setting while a part holding component occurrences is read.
constexpr int WALK_UNIQUE_OCC_READING = 2;
// An NX length unit other than metric: the factor of an inch part.
constexpr double WALK_INCH_FACTOR = 25.4;
// The placement check's tolerance between the occurrence's transform and the instance's data.
constexpr double WALK_TRANSFORM_TOLERANCE = 1e-6;
// COLOUR's first value: an RGB colour.
constexpr int WALK_COLOUR_RGB = 100;

// An instance taken for the walk and the child part occurrence that belongs to it.
struct Walk_Pair {
    tag_t instance = NULL_TAG;
    tag_t part_occ = NULL_TAG;
};

// The arrangement a child uses (step 3), handed to the child's own walk.
struct Walk_Arrangement {
    tag_t child = NULL_TAG;
    tag_t arrangement = NULL_TAG;
    std::string name;
    bool known = false;
};

// One call of process_assembly_tag.
struct Walk_Call {
    // As given.
    std::string part_path;
    tag_t part_occ = NULL_TAG;
    tag_t holder = NULL_TAG;
    GCO_Block* block = nullptr;
    std::string refset;
    bool arrangement_given = false;
    std::string arrangement_name;
    tag_t arrangement = NULL_TAG;
    // Set up.
    tag_t part = NULL_TAG;
    std::string base_name; // the file name without a final ".prt"
    bool top = false;      // the file name is the top part name
    tag_t start_display = NULL_TAG;
    bool refset_found = false;
    std::vector<tag_t> refset_members;
    std::vector<tag_t> instances;
    std::vector<tag_t> children;
    std::vector<Walk_Arrangement> arrangements;
    std::vector<Walk_Pair> pairs;
    // The part's own entities.
    std::vector<tag_t> tags;
    int estimate = 0;
    bool counted = false;
    int component_occs = 0;
    // The detail's members: the range of an earlier read taken over ([first, end) pairs), then
    // the slots from read_start (the call's own read; -1: none) or dittos_start on.
    std::vector<int> ranges;
    int read_start = -1;
    int dittos_start = -1;
    int result = 0;
    int last_nx_error = 0; // the ditto pass's last NX failure
};

// --- assembly_walk_children.cpp
// Steps 1 and 2: the part tag, base name, display and work part, the reference set's members.
// False when the call ends (no part tag).
bool set_up_walk(Walk_Call* call);
// Steps 3 and 4: the instances, the children, their arrangements and the selected pairs.
void select_walk_instances(Walk_Call* call);
// Step 5: every pair's child part, added to the part structure and walked. False when the call
// ends.
bool walk_child_parts(Walk_Call* call);
// The reference set the child pass stores for a component's (force and facet substitution, an
// empty name taken as "None"); the ditto pass looks the detail up by the same name.
std::string walk_child_refset(const std::string& part_name, const std::string& refset, bool log);
// Whether the entry matches the part being read (its path, base name, occurrence and set).
bool walk_entry_matches(const Part_Struc& entry, const Walk_Call& call);

// --- assembly_walk_entities.cpp
// Steps 6 to 10: this part displayed, its layers and units, the entities counted, filtered and
// read. False when the call ends.
bool read_walk_part(Walk_Call* call);
// Room for need more slots past the next free id, grown by need and the KWL_SET_SIZE extra; the
// slot array is kept on a refused growth. 0, or WALK_FAILED.
int ensure_walk_capacity(GCO_Block* block, int need);

// --- assembly_walk_dittos.cpp
// Step 11: the dittos of the pairs. False when the call ends.
bool make_walk_dittos(Walk_Call* call);

// --- assembly_walk_detail.cpp
// Step 12: the top part's generators, or this part's detail. False when the call ends.
bool finish_walk_part(Walk_Call* call);
