// The names a detail's sub-part gets: its file name (with ".prt") and the component (node) name
// of each ditto placed from it, composed from the detail's name attributes, the top part's name,
// the scale and the mirror sign; and the lookup of an existing part file on KW_UG_SEARCH_PATH.
#pragma once

#include <string>

struct GCO_Data;

// ZID attribute codes of a detail's names (all text).
constexpr int NX_ATTR_MPARTNAME = 21001;
constexpr int NX_ATTR_REFASSYNAME = 21101;

// The longest file name and node name (after the last separator) a sub-part may have.
constexpr size_t SUBPART_FILE_NAME_LIMIT = 3441;
constexpr size_t SUBPART_NODE_NAME_LIMIT = 30;
// The most of a detail's TAG its name keeps.
constexpr size_t SUBPART_DETAIL_NAME_MAX = 127;
// A scale farther than this from 1 is named.
constexpr double SUBPART_UNIT_SCALE_TOLERANCE = 1e-7;

// What one candidate name is composed from besides the name text.
struct Subpart_Name_Request {
    std::string prefix;        // the top part's folder, or its name and "_" with concat_assy
    std::string top_part_name; // without ".prt"
    int detail_id = -1;
    bool name_missing = false; // the detail id stands for the name
    double scale = 1.0;
    double factor = 1.0;
    int mirror = 1;
    size_t limit = SUBPART_FILE_NAME_LIMIT; // of the base name after the last separator
};


// One candidate: prefix + name (after its last separator, sanitised), with "_<scale x mirror>"
// unless that is 1 or keep_detail_name / no_append_scale is on; a missing or too long name gives
// prefix + detail id (its scale always named), *too_long 1, shortened before the top part name's
// length when still too long.
void compose_subpart_name(std::string* out, const std::string& name, int* too_long,
                          const Subpart_Name_Request& request);

// The sub-part file name (ending ".prt") and node name of the ditto's detail at that scale and
// mirror sign, with the info lines of a name the sub-part list does not hold yet. 0, or -1 when
// the slot holds no ditto of a detail.
int make_subpart_name_ug(GCO_Data* slots, int count, int ditto_id, int mirror, double scale,
                         std::string* file_name, std::string* node_name);

// 1 with *found the first folder of KW_UG_SEARCH_PATH (built once per run) holding the file's
// base name and extension, or the file name itself, as a regular file; else 0 (*found the name).
int find_part_in_search_path(const std::string& file_name, std::string* found);
// The next run builds its search folders again.
void forget_subpart_search_path();
