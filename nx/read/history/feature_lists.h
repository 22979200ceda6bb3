// What the feature history reader gives the part reader: the parent type of a feature's parent
// text, the features of a type in a body's feature list, and the printers of the promoted and
// extracted body lists (nx_reader_state).
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct uf_list_s;
struct Extract_Body;

// Parent type codes; the names are the keywords of the user parent type file.
enum Parent_Type : int {
    PARENT_NONE = 0,
    TOOL_BODY = 1,
    TARGET_BODY = 2,
    BLEND_DEF_EDGE = 3,
    CHAMFER_DEF_EDGE = 4,
    BOSS_PARMS = 5,
    EXTRUDED_REF = 6,
    TRIM_FACE = 7,
    RPO_TARGET = 8,
    EID_REFS = 9,
    PLANAR_FACE = 10,
    SWEEP_GUIDE = 11,
    PLACEMENT_FACE = 12,
    ROTATION_AXIS = 13,
    FACE_REF = 14,
    SMART_POINT = 15,
    PIERCED_FACE = 16,
    MIRROR_PLANE = 17,
    EDGE_REF = 18,
    RETAINED = 19,
    SUBDIV_CURVE = 20,
    ATTACHMENT_FACE = 21,
    SELECT_FACES = 22,
};

// The parent type code of a parent text; PARENT_NONE when unrecognised.
int get_parent_type_from_string(const char* parent);
// The code of the first line of the user file whose pattern occurs in parent, or 0.
int read_parent_type_file(const char* parent, const char* path);
// The number of features of the type in the list and their tags; -1 when memory runs out.
int list_body_features_ug(uf_list_s* features, int count, std::vector<tag_t>* tags,
                          const char* feature_type);
void print_promote_body_info_ug();
// One entry, or every entry (null).
void print_extract_body_info(const Extract_Body* entry);
