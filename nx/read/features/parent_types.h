// The role of a feature's parent, from the description text NX gives beside each reference
// parent: the built-in patterns, a site's user parent type file (KWL_PARENT_TYPE_FILE), then a
// lower-case search for the role words. Every feature reader and the derived-body handlers ask it.
#pragma once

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
