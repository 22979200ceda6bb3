// The numbers of the CATIA V4 read driver and its converters, each named once:
// entity mask kinds, input kinds, attribute codes of the reader, settings
// codes, limits of the walks and the statuses the driver's Parts add to those
// of reader_codes.h.
#pragma once

// Element type codes the driver meets besides those of reader_codes.h: the
// draw elements in the form of their type byte, and drafting kinds that only
// the drafting reader reads.
enum Catia4_Driver_Type_Code : int {
    V4_CODE_DRAW_CIRCLE_82 = 82,
    V4_CODE_DRAW_84 = 84,
    V4_CODE_DRAW_POINT_GRID = 85,
    V4_CODE_DRAW_ELLIPSE_86 = 86,
    V4_CODE_DRAW_PARABOLA_87 = 87,
    V4_CODE_DRAW_HYPERBOLA_88 = 88,
    V4_CODE_DRAW_LINE_GRID = 92,
    V4_CODE_DRAW_101 = 101,
    V4_CODE_DRAW_104 = 104,
    V4_CODE_DRAW_110 = 110,
};

// Secondary types the driver tests besides those of reader_codes.h.
enum Catia4_Driver_Secondary_Type : int {
    V4_STYPE_PLAIN = 1,           // a curve or surface without a B-spline block; a plain pipe
    V4_STYPE_ANNOTATION_TEXT = 1, // an annotation (98) that is a draw text
    V4_STYPE_ANNOTATION_DIM = 2,  // ... or a dimension
    V4_STYPE_ANNOTATION_DIM_2 = 3,
};

// The model's project record: the entry that link 6 of the master workspace
// leads to, whose sub-record 280 holds the attribute table.
constexpr int V4_CODE_PROJECT = -113;
enum Catia4_Driver_Subrecord : int {
    V4_SUB_COMMENT_PAGE = 48,
    V4_SUB_ATTR_FIRST = 51, // 51 + kind: the element's attributes of a kind
    V4_SUB_ATTRIBUTE_TABLE = 280,
};

// Entries of entity_mask: 1 to 32 are the mask kinds, 33 tells whether a mask
// file was read; entry 0 is set together with the kinds.
enum Catia4_Mask_Kind : int {
    MASK_ALL = 0,
    MASK_POINT = 1,
    MASK_LINE = 2,
    MASK_ARC = 3,
    MASK_CONIC = 4,
    MASK_CURVE = 5, // a bit set: MASK_BIT_*
    MASK_SURFACE = 6,
    MASK_FACE = 7,
    MASK_SOLID = 8,
    MASK_CSG = 9,
    MASK_AXIS = 10,
    MASK_BREP = 11,
    MASK_DPOINT = 12,
    MASK_DLINE = 13,
    MASK_DCIRCLE = 14,
    MASK_DAXIS = 15,
    MASK_DELLIPSE = 16,
    MASK_DPARABOLA = 17,
    MASK_DHYPERBOLA = 18,
    MASK_PIPE = 19,
    MASK_DRAW = 20,
    MASK_VIEW = 21,
    MASK_ISOL = 22,
    MASK_DCURVE = 23,
    MASK_DIMENSION = 24,
    MASK_DTEXT = 25,
    MASK_TEXT = 26,
    MASK_SKIN = 27,
    MASK_CST = 28,
    MASK_GPR = 29,
    MASK_STR = 30,
    MASK_COMP_CRV = 31,
    MASK_GROUP = 32,
    MASK_FILE_READ = 33,
};
constexpr int ENTITY_MASK_ENTRIES = 34;
constexpr int LAST_MASK_KIND = MASK_GROUP;
// Layers 0 to 1024.
constexpr int LAYER_MASK_ENTRIES = 1025;
// The most slots a ditto reserves before it is read: its readers grow the block as they go.
constexpr int DITTO_RESERVE_LIMIT = 1 << 16;

// Bits of the Curve and Surface mask entries.
enum Catia4_Mask_Bit : int { MASK_BIT_PLAIN = 1, MASK_BIT_BSPLINE = 2, MASK_BIT_NURBS = 4 };

// What identify_cat_file tells of a file.
enum Catia4_Input_Kind : int {
    CATIA_INPUT_UNUSABLE = 0,
    CATIA_INPUT_ASSEMBLY = 1,
    CATIA_INPUT_SESSION = 2,
    CATIA_INPUT_MODEL = -1,
};

// Attribute codes the reader writes besides TAG (1001) and COLOUR (1002).
enum Catia4_Attribute_Code : int {
    ATTR_CODE_SET = 11001,
    ATTR_CODE_COMMENT = 11002,
    ATTR_CODE_USER = 44444,
    ATTR_CODE_RENDER_FIRST = 99991001, // AMBIENT_COLOUR; + type - 1 for types 1 to 6
};

// Kinds of the user attributes of an element (their sub-records are 51 + kind).
enum Catia4_Attribute_Kind : int {
    ATTR_KIND_DISCRETE = 1,
    ATTR_KIND_NUMERIC = 2,
    ATTR_KIND_ALPHANUMERIC = 3,
    ATTR_KIND_BINARY = 4,
};
// Rendering attribute types of add_render_attributes_cat.
enum Catia4_Render_Type : int {
    RENDER_AMBIENT = 1,
    RENDER_DIFFUSE = 2,
    RENDER_SPECULAR = 3,
    RENDER_EMISSIVE = 4,
    RENDER_SHININESS = 5,
    RENDER_OPACITY = 6,
};

// Settings codes.
enum Catia4_Component_Mode : int {
    COMPONENT_NONE = 0,
    COMPONENT_ONLY = 1,     // component
    COMPONENT_EXPLODED = 2, // components
    COMPONENT_SUBASSY = 3,  // subassy
    COMPONENT_LIST = 4,     // entity_list
};
enum Catia4_Pipe_Grouping : int { PIPES_UNGROUPED = 0, PIPELINES_GROUPED = 1, PIPES_GROUPED = 2 };
enum Catia4_Node_Mode : int { NODE_MODE_CNODE = 51095, NODE_MODE_PPOINT = 61095 };
enum Catia4_Colour_Mode : int {
    CVM_MODEL = 0, // the model's own mode
    CVM_SET = 1,
    CVM_LAYER = 2,
    CVM_ELEMENT_TYPE = 3,
    CVM_VIEW = 4,
};
// States of the layer filter request: the FILTER line of the mask file.
enum Catia4_Filter_State : int {
    FILTER_NONE = -1,
    FILTER_OFF = 0,
    FILTER_ON = 1,
    FILTER_ONLY = 2,
};
// The drafting level: -1 until the program sets it; drafts are read above 0.
constexpr int DRAFTING_UNSET = -1;
// Only the drafts the draft mask selects; every draft.
constexpr int DRAFTING_LISTED = 1;
constexpr int DRAFTING_ALL = 2;

// Limits of the walks.
constexpr int COUNT_WALK_ROUNDS = 50000; // elements a counting walk visits
constexpr int MAX_SETS = 1000;
constexpr int XMAT_START_VALUES = 5000;
constexpr int TYPE_LIST_ENTRIES = 59;

// Statuses the driver's Parts add.
enum Catia4_Driver_Status : int {
    V4_ATTRIBUTE_UNDEFINED = 71,
    V4_LAYER_OUT_OF_RANGE = 351,
    V4_TYPE_WITHOUT_COLOUR = 408,
    V4_BAD_COLOUR_MODE = 463,
    V4_NO_COLOUR_TABLE = 466,
    V4_NO_DRAWING_PLANE = 1994,
    V4_ENTITY_UNSUPPORTED = -1, // a reader of a later Part that cannot read the element yet
};

// Results of read_axis_gco besides 0 and -1.
constexpr int AXIS_DEFAULT_SYSTEM = 1000;

// Debug levels of the driver: each class of lines at exactly its level.
enum Catia4_Driver_Debug : int {
    V4_DEBUG_DRAW_CURVE = 2, // the pcurve of a draw curve
    V4_DEBUG_DUMP = 3,       // the slots after the read
    V4_DEBUG_STEPS = 4,      // the dispatch's steps, masks and planes
    V4_DEBUG_COUNTS = 5,     // counting and the reader phases
    V4_DEBUG_MEMORY = 20,    // allocations, colour tables, used fonts
    V4_DEBUG_SEARCH = 25,    // every element search
};
// A GETCATDEBUG value above this is printed and reduced by it.
constexpr int GETCATDEBUG_OFFSET = 20000;
