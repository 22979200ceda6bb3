// The numbers of the type-91 dimension reader, each named once: the secondary
// types and the classes they fall in, the byte offsets of the geometry block
// and of the drafting defaults, the statuses of the dimension queries and the
// codes of the graphic and text tables.
#pragma once

// Secondary types of a dimension element.
enum Dim_Secondary_Type : int {
    DIM_STYPE_DISTANCE_PLAIN = 16, // a distance without witness lines
    DIM_STYPE_DISTANCE_WITNESSED = 17,
    DIM_STYPE_DISTANCE_LAST = 18,
    DIM_STYPE_CUMULATIVE_FIRST = 32,
    DIM_STYPE_CUMULATIVE_LAST = 34,
    DIM_STYPE_CURVILINEAR = 50,
    DIM_STYPE_ANGLE_PLAIN = 64, // an angle without witness lines
    DIM_STYPE_ANGLE_LAST = 66,
    DIM_STYPE_RADIUS_BASE = 80, // the subkind is the type less this
    DIM_STYPE_RADIUS_FIRST = 81,
    DIM_STYPE_RADIUS_LAST = 86,
    DIM_STYPE_RADIUS_QUERY_LAST = 87, // the radius query also serves this one
    DIM_STYPE_COORDINATES = 112,
};

// Classes (ityp) of a dimension.
enum Dim_Class : int {
    DIM_CLASS_UNKNOWN = 0,
    DIM_CLASS_DISTANCE = 1,
    DIM_CLASS_CUMULATIVE = 2,
    DIM_CLASS_CURVILINEAR = 3,
    DIM_CLASS_ANGLE = 4,
    DIM_CLASS_RADIUS = 5,
    DIM_CLASS_COORDINATES = 7,
};

// Subkinds of a radius or diameter dimension (secondary type less 80).
enum Dim_Radius_Kind : int {
    DIM_DIAMETER_INNER = 1,
    DIM_DIAMETER_OUTER = 2,
    DIM_DIAMETER_BENT = 3, // with a second leader segment
    DIM_RADIUS_INNER = 4,
    DIM_RADIUS_OUTER = 5,
    DIM_RADIUS_BENT = 6,
};

// Bytes of the geometry block (the dimension's sub-record 2).
enum Dim_Block_Byte : int {
    DIM_NBFREE = 1,    // number of free texts
    DIM_TEXT_SIZE = 3, // text size index into the defaults
    DIM_ANSI = 4,      // non-zero: ANSI
    DIM_NBVAL = 5,
    DIM_LAYOUT = 6, // DIM_DUAL_MARK: a dual dimension
    DIM_FORMAT = 7, // decimals (low 4 bits) or the angular format code
    DIM_ORIGIN_X = 8,
    DIM_ORIGIN_Y = 12,
    DIM_THETA = 16,
    DIM_DELTA = 20,           // distance: inclination of the witness lines
    DIM_ANGLE_TOLERANCE = 20, // angle: tolerance byte
    DIM_ANGLE_DECIMALS = 23,
    DIM_ANGLE_RADIUS = 24,
    DIM_ANGLE_WITNESS_RUN = 30,   // int16
    DIM_ANGLE_WITNESS_COUNT = 31, // its low byte
    DIM_ANGLE_WITNESS_LENGTH = 32,
    DIM_RADIUS_EXTENSION = 20,
    DIM_RADIUS_TOLERANCE = 24,
    DIM_RADIUS_SECOND_ANGLE = 32,
    DIM_RADIUS_SECOND_LENGTH = 36,
    DIM_DISTANCE_TOLERANCE = 31,
    DIM_CELLS = 36,     // distance: 8-byte cells from here
    DIM_CELL_COUNT = 2, // int16 of a cell
    DIM_CELL_REAL = 4,  // float of a cell
};
constexpr int DIM_DUAL_MARK = 201;
// The tolerance kind (low 4 bits of the tolerance byte) of a value shown
// between its limits, and of the plus-minus tolerance.
constexpr int DIM_TOLERANCE_LIMITS = 2;
constexpr int DIM_TOLERANCE_PLUS_MINUS = 1;
constexpr int DIM_CELL_BYTES = 8;
constexpr int DIM_LOW_NIBBLE = 15;
constexpr int DIM_NIBBLE = 16;
// Word bases (4-byte words) of the areas after the fixed part.
constexpr int DIM_DISTANCE_WORD_BASE = 10;
constexpr int DIM_ANGLE_WORD_BASE_PLAIN = 8;
constexpr int DIM_ANGLE_WORD_BASE = 10;
constexpr int DIM_RADIUS_WORD_BASE = 14;
constexpr int DIM_RADIUS_WORD_BASE_BENT = 16;
constexpr int DIM_DUAL_WORDS = 2;
constexpr int DIM_RADIUS_TOLERANCE_WORDS = 2; // tolerances after the first value slot

// Bytes of the drafting defaults.
enum Dim_Defaults_Byte : int {
    DEFAULTS_SYMBOL_KIND = 15,
    DEFAULTS_OVERRUN = 64,
    DEFAULTS_ARROW_ANGLE = 72,
    DEFAULTS_ARROW_LENGTH = 76,
    DEFAULTS_TEXT_HEIGHT = 300,
    DEFAULTS_CHAR_WIDTH = 316,
    DEFAULTS_DOT_DIAMETER = 488,
};
constexpr int DEFAULTS_GRAPHIC_BYTES = 492;
constexpr int DEFAULTS_TEXT_BYTES = 336;
constexpr int DEFAULTS_TEXT_SIZES = 4;
enum Dim_Symbol_Kind : int { SYMBOL_KIND_DOT = 2, SYMBOL_KIND_SLASH = 3 };

// Statuses of the dimension queries besides those of reader_codes.h and
// drafting_codes.h.
enum Dim_Status : int {
    DIM_BAD_COUNTS = 5065,    // graphic counts that do not fit the class
    DIM_NO_PARENT = 5066,     // no such parent link
    DIM_NO_SUCH_VALUE = 5996, // an index beyond the stored values
    DIM_NOT_A_DIMENSION = -11,
};
// Results of the header decoder and the generators.
enum Dim_Decode_Result : int {
    DIM_DECODE_NO_GRAPHICS = -2, // a class not converted
    DIM_DECODE_UNKNOWN = -3,     // unknown type, or the defaults cannot be read
    DIM_DECODE_SHORT = -4,       // the block does not hold what its counts place
};
enum Dim_Generator_Result : int {
    GEN_NO_MEMORY = -1,
    GEN_BAD_COUNTS = -2,
    GEN_NO_DEFAULTS = -3,
    GEN_BAD_SUBKIND = -3, // a radius subkind outside 1 to 6
    GEN_RADIUS_NO_DEFAULTS = -4,
    GEN_SHORT_BLOCK = -5, // the block does not hold a value it needs
};

// Element type numbers check_dim_bpln_v4 takes for drafting elements.
enum Dim_Drafting_Type : int {
    DRAFTING_TYPE_FIRST = 80,
    DRAFTING_TYPE_FIRST_LAST = 83,
    DRAFTING_TYPE_SECOND = 86,
    DRAFTING_TYPE_SECOND_LAST = 92,
};

// The font map the texts' characters go through: by name, no number.
constexpr int DIM_FONT_KIND_BY_NAME = 6;
constexpr int DIM_FONT_NUMBER_NONE = -1;

// The link types of a dimension's Index entry: its parents, and the
// continuation that stands for a parent.
constexpr int DIM_LINK_PARENT = 74;

// Codes of the graphic tables.
enum Dim_Symbol_Code : int { SYMBOL_ARROWHEAD = 1, SYMBOL_SLASH = 2, SYMBOL_DOT = 3 };
enum Dim_Table_Entry : int {
    TABLE_ENTRY_LINE = 1, // witness lines, leaders and arcs
    LINE_WORDS = 5,
    ARC_WORDS = 7,
    ARROWHEAD_WORDS = 8,
    SLASH_WORDS = 5,
    DOT_WORDS = 4,
    TEXT_FIXED_WORDS = 10,
};
// Symbol blocks a reader meets in tbsmb: the three drawn kinds, then those it
// only names in its traces.
enum Dim_Symbol_Block : int {
    BLOCK_ARROWHEAD = 1,
    BLOCK_SLASH = 2,
    BLOCK_CIRCLE = 3,
    BLOCK_ISO_CUMULATIVE = 4,
    BLOCK_ANSI_CUMULATIVE = 5,
    BLOCK_FRAME_BOX = 6,
    BLOCK_GDT_TARGET = 7,
    BLOCK_GDT_FEATURE = 8,
    BLOCK_TNODE = 9,
};

// Fields of the dimension2 records the readers fill.
enum Dim2_Standard_Code : int { DIM2_STANDARD_ISO = 0, DIM2_STANDARD_ANSI = 2 };
enum Dim2_Tolerance_Type : int { DIM2_TOLERANCE_LIMITS = 4, DIM2_TOLERANCE_PLUS_MINUS = 5 };
constexpr int DIM2_DATUM_OTHER = 0;
// Line widths of the graphics, in millimetres (over units_factor): every
// line, and the dimension lines of an ISO dimension.
constexpr double DIM2_LINE_WIDTH = 0.2;
constexpr double DIM2_ISO_LINE_WIDTH = 0.1;
// Where a termination symbol sits on its graphic, besides the start.
constexpr int TERM_LOCATION_NONE = 0;
constexpr int TERM_LOCATION_END = 2;
// symbol_in of a termination symbol.
enum Dim2_Symbol_In : int { SYMBOL_INSIDE = 0, SYMBOL_OUTSIDE = 1 };
// Word of an arrowhead block holding its fill flag.
constexpr int ARROWHEAD_FILL_WORD = 7;

// Kind codes of the text list, and the text table codes they become.
enum Dim_Text_Kind : int {
    TEXT_VALUE = 1,
    TEXT_UPPER = 2,
    TEXT_LOWER = 3,
    TEXT_SYMMETRIC = 4,
    TEXT_BEFORE = 5,
    TEXT_AFTER = 6,
    TEXT_SIMPLE = 7,
    TEXT_LIST_SHIFT = 10, // a distance text set below its line: code + 10
    TEXT_VALUE_BELOW = 11,
    TEXT_UPPER_BELOW = 12,
    TEXT_LOWER_BELOW = 13,
    TEXT_SYMMETRIC_BELOW = 14,
    TEXT_PREFIX = 51,
    TEXT_FREE_BELOW = 71,
    TEXT_FREE_ABOVE = 72,
    TEXT_HIDDEN = -9,
};
// The placement flags of the text cells and the placement bytes.
enum Dim_Text_Flag : int {
    FLAG_BELOW = -1,
    FLAG_BESIDE = 1,
    FLAG_ABOVE = 3,
    PLACE_BEFORE = 1,
    PLACE_AFTER = 2,
};
// The text_type of the dimension2 text blocks made from the table.
enum Dim2_Text_Type : int {
    DIM2_TEXT_VALUE = 1,
    DIM2_TEXT_UPPER = 2,
    DIM2_TEXT_LOWER = 3,
    DIM2_TEXT_PREFIX = 4,
    DIM2_TEXT_SUFFIX = 5,
};
// Characters of the drafting font the texts use.
enum Dim_Text_Char : unsigned char {
    CHAR_PLUS_MINUS = 0xF0,
    CHAR_DIAMETER = 0xF5,
    CHAR_DEGREE = 0xEF,
    CHAR_MINUTE = '\'',
    CHAR_SECOND = '"',
};
constexpr int DIM_DECIMAL_COMMA = 2; // the drafting decimal separator setting
// The unit slot of a dual pair's second value.
constexpr int DIM_UNIT_SECOND = 2;
constexpr int DIM_UNIT_FIRST = 1;
// Angular format codes (byte 7 of an angle).
enum Dim_Angular_Format : int {
    ANGULAR_WHOLE = 0,
    ANGULAR_DECIMAL = 1,
    ANGULAR_MINUTES = 2,
    ANGULAR_SECONDS = 3,
    ANGULAR_LINEAR = 4, // the precision rule, as for a distance
};
// Mode of list_dim_texts and format_dim_value that builds the texts.
constexpr int DIM_TEXT_BUILD = 1;
constexpr int DIM_TEXT_COUNT = 0;

// The single-precision pi of the stored angles.
constexpr double DIM_PI_SINGLE = 3.1415927410125732;
constexpr double DIM_DEGREES_PER_RADIAN = 180.0 / DIM_PI_SINGLE;
