// The numbers of the CATIA V4 model file and of the reader's interface, each
// named once: element type codes and the type bytes they come from, sub-record
// types, link types, the statuses of the queries and the debug levels.
#pragma once

// Element type codes, as entity_ptype_v4 maps the type bytes of an Index entry.
// Codes above 200 are CSG primitives (200 + their kind); negative codes are
// entries reached through links only.
enum Catia4_Type_Code : int {
    V4_CODE_WORKSPACE = 0,
    V4_CODE_POINT = 1,
    V4_CODE_LINE = 2,
    V4_CODE_CURVE = 3, // a curve or, by its first sub-record, a conic
    V4_CODE_PLANE = 4,
    V4_CODE_SURFACE = 5,
    V4_CODE_FACE = 6,
    V4_CODE_CSG_SOLID = 7,
    V4_CODE_AXIS_SYSTEM = 8,
    V4_CODE_EDGE = 12,
    V4_CODE_SKIN = 13,
    V4_CODE_CONSTRAINT = 14,
    V4_CODE_CONSTRAINT_2 = 15,
    V4_CODE_POLYHEDRAL = 16,
    V4_CODE_SOLID = 17,
    V4_CODE_STR = 18,
    V4_CODE_ARC = 20,
    V4_CODE_ELLIPSE = 21,
    V4_CODE_PARABOLA = 22,
    V4_CODE_HYPERBOLA = 23,
    V4_CODE_COMPOSITE_CURVE = 24,
    V4_CODE_DITTO = 28,
    V4_CODE_VIEW = 30,
    V4_CODE_SKIN_2 = 35,
    V4_CODE_UNSIZED_37 = 37, // sized by its own reader, never by cirsiz
    V4_CODE_NURBS_CURVE = 46,
    V4_CODE_NURBS_SURFACE = 47,
    V4_CODE_DRAW_POINT = 80,
    V4_CODE_DRAW_LINE = 81,
    V4_CODE_BACKGROUND_PLANE = 83,
    V4_CODE_DRAW_CURVE = 89,
    V4_CODE_DRAW_DITTO = 90,
    V4_CODE_DIMENSION = 91,
    V4_CODE_DRAW_93 = 93, // a drafting element without a size rule
    V4_CODE_94 = 94,      // values from sub-record 49
    V4_CODE_DRAW_SYMBOL = 95,
    V4_CODE_ANNOTATION = 98,
    V4_CODE_DRAW_TEXT = 99,
    V4_CODE_ANNOTATION_100 = 100,
    V4_CODE_ANNOTATION_102 = 102,
    V4_CODE_CONIC = 103,
    V4_CODE_FACETED_SOLID = 117,
    V4_CODE_PIPE = 163,
    V4_CODE_PIPE_CURVE = 164, // a pipe that is one curve segment
    V4_CODE_165 = 165,        // values from sub-record 11886 or 11915
    V4_CODE_DRAW_CIRCLE = 182,
    V4_CODE_DRAW_ELLIPSE = 186,
    V4_CODE_DRAW_PARABOLA = 187,
    V4_CODE_DRAW_HYPERBOLA = 188,
    V4_CODE_PRIMITIVE_BASE = 200,
    V4_CODE_LINE_PRIMITIVE = 202,
    V4_CODE_CURVE_PRIMITIVE = 203,
    V4_CODE_CONIC_PRIMITIVE = 204,
    V4_CODE_PRIMITIVE_212 = 212,
    V4_CODE_FACETED_PRIMITIVE = 217,
    V4_CODE_POLYHEDRAL_SOLID = 317,
    V4_CODE_VOLUME = -2,
    V4_CODE_SKIN_PART = -3,
    V4_CODE_LAYER_FILTER = -5,
    V4_CODE_CONTINUATION_CONIC = -8,
    V4_CODE_CONTINUATION_CURVE = -9,
    V4_CODE_CONTINUATION_LINE = -10,
    V4_CODE_PIPE_NODE = -21,
    V4_CODE_POLYHEDRAL_RING = -23,
    V4_CODE_PIPE_SEGMENT = -24,
    V4_CODE_MISC_RECORD = -54,
    V4_CODE_CONVERTED = -99, // an entry whose primitive moved to its linked entry
    V4_CODE_LINKED_ANNOTATION = -123,
    V4_CODE_NONE = -9999, // no entry to read
};

// Raw type bytes (byte 4 of an Index entry) that entity_ptype_v4 maps.
enum Catia4_Type_Byte : int {
    V4_BYTE_COMPOSITE_CURVE = 12,
    V4_BYTE_CONSTRAINT = 14,
    V4_BYTE_POLYHEDRAL = 16,
    V4_BYTE_SOLID = 17,
    V4_BYTE_PIPE_NODE = 21,
    V4_BYTE_NEGATIVE_22 = 22,
    V4_BYTE_POLYHEDRAL_RING = 23,
    V4_BYTE_PIPE_SEGMENT = 24,
    V4_BYTE_DRAW_CIRCLE = 82,
    V4_BYTE_DRAW_ELLIPSE = 86,
    V4_BYTE_DRAW_PARABOLA = 87,
    V4_BYTE_DRAW_HYPERBOLA = 88,
    V4_BYTE_HIGHEST_POSITIVE = 128,
    V4_BYTE_PIPE = 131,
    V4_BYTE_CONVERTED = 157,
    V4_BYTE_PRIMITIVE = 232,
    V4_BYTE_EDGE = 249,
    V4_BYTE_SKIN = 253,
    V4_BYTE_VOLUME = 254,
};

// Secondary type bytes that the mapping and the queries test.
enum Catia4_Secondary_Type : int {
    V4_STYPE_CONSTRAINT_2 = 2,
    V4_STYPE_BSPLINE = 2, // cirtps: a curve or surface with a sub-record 75 count
    V4_STYPE_PLANE_PASSED_OVER = 24,
    V4_STYPE_DRAFT = 33,
    V4_STYPE_DRAFT_2 = 161,
    V4_STYPE_SKIN_PART = 52,
    V4_STYPE_PIPE_CURVE = 103,
    V4_STYPE_165 = 101,
    V4_STYPE_POLYHEDRAL_PRIMITIVE = 16,
    V4_STYPE_BACKGROUND_PLANE = 128,
    V4_STYPE_BACKGROUND_PLANE_2 = 129,
    V4_STYPE_SEGMENT_STRAIGHT = 1,
    V4_STYPE_SEGMENT_CURVE = 3,
    V4_STYPE_SEGMENT_GRAPHIC = 4,
};

// Sub-record types of a Data record.
enum Catia4_Subrecord_Type : int {
    V4_SUB_IDENTIFIER = 1,
    V4_SUB_GEOMETRY = 2,
    V4_SUB_LIMITS = 3,
    V4_SUB_TEXT = 4,
    V4_SUB_VIEW = 6,
    V4_SUB_LAYER_FILTER = 21,
    V4_SUB_PAIRS = 41,
    V4_SUB_VALUES_49 = 49,
    V4_SUB_FACES = 59,
    V4_SUB_COUNT_75 = 75,
    V4_SUB_ANNOTATION_FIRST = 160,
    V4_SUB_ANNOTATION_LAST = 166,
    V4_SUB_SECOND_PART = 194,
    V4_SUB_165_FIRST = 11886,
    V4_SUB_165_SECOND = 11915,
};

// Link types (the top byte of a link word).
enum Catia4_Link_Type : int {
    V4_LINK_WORKSPACE = 0,
    V4_LINK_VIEW_WORKSPACE = 80,
    V4_LINK_CONTINUATION = 122,
};

// Kinds of the annotation cache.
enum Catia4_Cache_Kind : int {
    V4_CACHE_DIMENSION = 91,
    V4_CACHE_ANNOTATION = 98,
    V4_CACHE_DRAW_TEXT = 99,
};

// Statuses (ier) of the model file, the open sequence and the queries.
enum Catia4_Status : int {
    V4_OK = 0,
    V4_PIPE_NO_PROGRESS = 1, // also: cirvis without an element
    V4_ANOTHER_PLANE = 14,
    V4_NO_SIZE_RULE = 153,
    V4_DATA_NOT_LOADED = 203,
    V4_INDEX_NOT_LOADED = 204,
    V4_NO_MORE_MODELS = 217,
    V4_NEGATIVE_MODEL = 220,
    V4_NEGATIVE_LIST = 406,
    V4_PIPE_STATUS_OFFSET = 1000,
    V4_SEGMENT_WITHOUT_GEOMETRY = 1105,
    V4_INVALID_VALUES = 1889,
    V4_WALK_BOUND = 1991,
    V4_BROKEN_LINK = 1992,
    V4_NO_DRAFT_DATA = 1994,
    V4_NOTHING_TO_READ = 1997,
    V4_NO_MEMORY = 1998,
    V4_NOTHING_FOUND = 1999,
    V4_NOT_A_MEMBER = 2061,
    V4_PIPE_COUNT_BOUND = 3001,
    V4_NOT_A_PIPE = 4001,
    V4_POINTER_NEGATIVE = 4001,
    V4_POINTER_NOT_WORDS = 4002,
    V4_POINTER_BAD_PAD = 4003,
    V4_UNEXPECTED_END = 4004,
    V4_VIEW_NOT_IN_DRAFT = 5061,
    V4_NO_ENTRY = 8001,
    V4_MODEL_ALREADY_CURRENT = 11994,
    V4_MODEL_NOT_CURRENT = 21994,
    V4_UNKNOWN_MODE = 31994,
    V4_UNKNOWN_SECTION = 41994,
    V4_FILE_READ_ERROR = 61994,
    V4_FILE_NOT_OPENED = 71994,
    V4_BLOCK_NO_MEMORY = 99997,
    V4_NO_FILE_OPEN = 99999,
    V4_COPY_NO_MEMORY = -9999,
};

// Results of the polyhedral check: 163 (V4_CODE_PIPE) or one of these.
enum Catia4_Polyhedral_Check : int {
    V4_POLY_LINKS_DIFFER = -1001,
    V4_POLY_RING_NOT_23 = -1002,
    V4_POLY_NO_MEMBERS = -1003,
    V4_POLY_END_NOT_NODE = -1005,
    V4_POLY_LINK_MISSING = -1011,
    V4_POLY_RING_BROKEN = -1012,
    V4_POLY_END_MISSING = -1013,
    V4_POLY_LINKS_SELF = -1021,
    V4_POLY_RING_THROUGH_SELF = -1022,
    V4_POLY_END_SELF = -1023,
    V4_POLY_WALK_BOUND = -1991,
};

// Results of the misc1 record search besides 0.
enum Catia4_Misc_Status : int {
    V4_MISC_CHAIN_BROKEN = -2, // the chain is broken or unreadable, or the record has no Data
    V4_MISC_NOT_FOUND = -3,    // the chain came round without the record
};

// Debug levels: each class of debug lines is written at exactly its level.
enum Catia4_Debug_Level : int {
    V4_DEBUG_ERRORS = 4,    // file, block and plane search lines
    V4_DEBUG_QUERIES = 5,   // the steps of entity_info
    V4_DEBUG_OPEN = 9,      // the names of the open sequence
    V4_DEBUG_BLOCKS = 20,   // block loads and growth, misc records
    V4_DEBUG_READ_INFO = 21 // the read attempt of the open sequence
};
