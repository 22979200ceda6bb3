// The numbers of the solid, history and primitive records of a CATIA V4
// model, each named once: their sub-record types, the primitive kind codes
// and the statuses these records add to those of reader_codes.h.
#pragma once

// Sub-record types of solids and primitives.
enum Catia4_Solid_Subrecord : int {
    V4_SUB_HISTORY = 11,
    V4_SUB_MASS_PROPERTIES = 13,
    V4_SUB_CHARACTERISTICS = 14, // a primitive's fields
    V4_SUB_PLACEMENT = 34,
    V4_SUB_TRANSPARENCY = 173,
};

// Kind codes of CSG primitives (get_primitive_data_v4).
enum Catia4_Primitive_Kind : int {
    PRIM_ISOLATE = 0,
    PRIM_SPLIT_PLANE = 1,
    PRIM_SKIN = 3,
    PRIM_CUBOID = 9,
    PRIM_SPHERE = 16,
    PRIM_CYLINDER = 17,
    PRIM_CONE = 18,
    PRIM_TORUS = 19,
    PRIM_SWEEP = 23,
    PRIM_PRISM = 24,
    PRIM_PYRAMID = 25,
    PRIM_FILLET = 26,
    PRIM_DRAFT = 27,
    PRIM_CHAMFER = 28,
    PRIM_SHELL = 29,
    PRIM_UNTIL = 31,
    PRIM_PIPE = 32,
    PRIM_THICKNESS = 33,
    PRIM_TRANSFORM = 35,
    PRIM_IMPORT = 36,
    PRIM_VASE = 40,
    PRIM_LIMIT_TRIM = 44,
    PRIM_VOLUME = 48,
    PRIM_POLY_SURFACE = 49,
    PRIM_PLANAR_FACE = 50,
    PRIM_OFFSET = 51,
    PRIM_PROJECT = 52,
    PRIM_CLOSE = 53,
    PRIM_MACRO = 100,
};

// History operators that change their code (get_history_table_v4).
enum Catia4_History_Operator : int {
    HISTORY_SPLIT = 4,                // resolved by the primitive's split side
    HISTORY_SPLIT_KEEP = 5,           // the other side
    HISTORY_CODE_8 = 8,               // read as 4
    HISTORY_CODE_9 = 9,               // read as 5
    HISTORY_PRIMITIVE_OPERATIONS = 6, // operations below this code combine primitives
};

// Statuses of these records.
enum Catia4_Solid_Record_Status : int {
    V4_ID_NOT_POSITIVE = 1, // transparency: an id of 0 or less
    V4_TRANSPARENCY_UNREADABLE = 2,
    V4_MASS_NO_COPY = 2065,     // no copy and no status
    V4_BODY_NOT_FOUND = 4001,   // the sizes reader's start value
    V4_BODY_CHAIN_ENDED = 4002, // the chain ended before the body
    V4_UNSUPPORTED_PRIMITIVE = 3032,
    V4_FACET_DATA_INVALID = -1, // measure_facet_data_v4
};
