// The numbers of the CSG side of the solids reader, each named once: history
// step codes, element types of smart solids and their sub-records, statuses.
#pragma once

// Operation codes of history steps.
enum Csg_Step_Code : int {
    STEP_PRIMITIVE = 0,
    STEP_UNION = 1,
    STEP_ASSEMBLY = 6,
    STEP_SPLIT_POSITIVE = 4,
    STEP_SPLIT_NEGATIVE = 5,
    STEP_FILLET = 11,
    STEP_CHAMFER = 13,
    STEP_UNTIL = 20,
    STEP_THICKNESS = 28,
    STEP_TRANSFORM = 30,
    STEP_NAMED_LAST = 32, // codes 0-32 have names of their own
    STEP_ASSOCIATIVE_BASE = 100,
    STEP_ASSOCIATIVE_SPLIT_POSITIVE = 104,
    STEP_ASSOCIATIVE_SPLIT_NEGATIVE = 105,
    STEP_ASSOCIATIVE_LAST_NAMED = 106,
    STEP_SPLIT_ASSOC_POSITIVE = 108,
    STEP_SPLIT_ASSOC_NEGATIVE = 109,
};

// Element types of a smart solid's records (as entity_ptype_v4 gives them).
enum Csg_Element_Type : int {
    CSG_TYPE_FEATURE_PRIMITIVE = -1,
    CSG_TYPE_SUB_SOLID = -2,
    CSG_TYPE_SUB_SOLID_2 = -3,
    CSG_TYPE_PLANE = 4,
    CSG_TYPE_FACE = 6,
    CSG_TYPE_SURFACE = 5,
    CSG_TYPE_FACE_LIST = 13, // a local solid listing its faces directly
    CSG_TYPE_RELIMITED_EDGE = 36,
};
constexpr int SMART_MARK_STYPE = 2;       // secondary type of a smart solid's mark element
constexpr int RELIMITED_EDGE_STYPE = 0;   // secondary type of a relimited edge
constexpr int SUB_SOLID_STYPE = 0;        // secondary type of a local solid's sub-solid
constexpr int INDIRECT_FACES_STYPE = 106; // a referenced element naming its faces indirectly

// Secondary types of feature primitives.
enum Csg_Feature_Stype : int {
    FEATURE_STYPE_FILLET = 26,
    FEATURE_STYPE_DRAFT = 28,
    FEATURE_STYPE_CHAMFER = 30,
    FEATURE_STYPE_SHELL = 32,
    FEATURE_STYPE_UNTIL = 36,
    FEATURE_STYPE_THICKNESS = 40,
};

// Sub-record types.
enum Csg_Subrecord : int {
    CSG_SUB_FACE_NUMBERS = 2,
    CSG_SUB_CHARACTERISTICS = 14,
    CSG_SUB_RELIMITED = 190,
    CSG_SUB_NOT_UPDATED = 202,
    CSG_SUB_RENUMBERING = 206,
    CSG_SUB_PICKS = 224,
};

// Statuses.
constexpr int CSG_NOT_SMART = 2001;
constexpr int SUBRECORD_ABSENT = -5; // get_subrecord_v4: the record has no such sub-record

// The debug levels of the feature traces.
constexpr int CSG_DEBUG_FEATURES = 21;
constexpr int CSG_DEBUG_DUMPS = 22;
