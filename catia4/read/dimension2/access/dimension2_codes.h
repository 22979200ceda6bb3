// The numbers of the dimension2 reader, each named once: annotation types and
// standards, the annotation sub-records, statuses and their step offsets, text
// entry kinds, text item codes, value formats and the places of a member in a
// linked group.
#pragma once

// Annotation types (byte 4 of sub-record 160). The query answers 0 for the
// kinds it does not read.
enum Annotation_Type_V4 : int {
    ANN_UNSUPPORTED = 0,
    ANN_DISTANCE = 1,
    ANN_LENGTH = 2,
    ANN_ANGULAR = 3,
    ANN_RADIUS = 4,
    ANN_DIAMETER = 5,
    ANN_CHAMFER = 6,
    ANN_SLOPE = 7,
    ANN_SIMPLE_TEXT = 9,
    ANN_GDT = 11,
    ANN_DATUM_FEATURE = 12,
    ANN_DATUM_TARGET = 13,
    ANN_BALLOON = 14,
    ANN_TEXT_WITH_LEADER = 15,
};

inline bool annotation_is_note(int type)
{
    return type == ANN_SIMPLE_TEXT || type == ANN_TEXT_WITH_LEADER;
}
inline bool annotation_is_dimension(int type)
{
    return type >= ANN_DISTANCE && type <= ANN_CHAMFER;
}

// Sub-types the reader tests.
enum Annotation_Sub_Type_V4 : int {
    SUB_LINEAR_EXTENSION = 1, // radius and diameter: linear extension line on a circle
    SUB_CURVILINEAR = 2,      // length: curvilinear; radius, diameter: circular extension line
    SUB_EDGE_ON = 3,          // radius, diameter: on a circle seen edge on
    SUB_ON_CYLINDER = 4,      // radius, diameter
    SUB_ON_CURVE = 5,         // radius, diameter
    SUB_ON_CONE = 6,          // diameter
};

// Dimension standards as the annotation stores them.
enum Dim_Standard_V4 : int {
    DIM_STD_UNREAD = 0,
    DIM_STD_ISO = 1,
    DIM_STD_ANSI = 2,
    DIM_STD_DIN = 3,
    DIM_STD_JIS = 4,
    DIM_STD_ASME = 5,
};

// The annotation sub-records.
enum Annotation_Subrecord_V4 : int {
    ANN_SUB_GENERAL = 160,
    ANN_SUB_DESCRIPTION = 161,
    ANN_SUB_GEOMETRY = 163,
    ANN_SUB_VALUES = 164,
    ANN_SUB_TEXTS = 165,
    ANN_SUB_STACK = 166,
    ANN_SUB_GROUP = 167,
};

// Statuses of the dimension2 queries. A query that calls others in order
// gives the failing callee's status lowered by the call's step.
enum Dimension2_Status_V4 : int {
    ANN_OK = 0,
    ANN_NO_MEMORY = -1,
    ANN_UNREADABLE = -2, // a sub-record missing, or a field outside it
    ANN_FAILED = 1994,   // the emulated queries' failure
    ANN_NOT_A_TEXT_TYPE = 1995,
    ANN_DRIVER_TYPE_FAILED = 41000,   // plus the type query's status
    ANN_DRIVER_COUNTS_FAILED = 41100, // plus the count query's status
};
enum Status_Step_V4 : int {
    STEP_1 = 10,
    STEP_2 = 20,
    STEP_3 = 30,
    STEP_4 = 40,
    STEP_5 = 50,
    STEP_6 = 60,
    STEP_7 = 70,
    STEP_8 = 80,
};

// Kinds of the text entries of sub-record 165.
enum Text_Entry_Kind_V4 : int {
    TEXT_UPPER = 2,
    TEXT_PREFIX = 3,
    TEXT_SUFFIX = 4,
    TEXT_LOWER = 5,
    TEXT_AFTER = 6,
    TEXT_NOTE = 9, // a text of a simple text or text with leader
    TEXT_EXTRA_BEFORE = 10,
    TEXT_EXTRA_SECOND = 11,
    TEXT_DUAL_UPPER = 13,
    TEXT_DUAL_PREFIX = 14,
    TEXT_DUAL_SUFFIX = 15,
    TEXT_DUAL_LOWER = 16,
    TEXT_DUAL_AFTER = 17,
};
constexpr int TEXT_KIND_FLAGS = 12; // the slots of text_kind_flags_v4
constexpr int TEXT_KIND_GROUP = 5;  // slots 0-4 the main line, 5-9 the dual line
constexpr int FLAG_ABSENT = 1, FLAG_PRESENT = 2;

// Codes of the text items of a dimension.
enum Text_Item_Code_V4 : int {
    ITEM_VALUE = 1,
    ITEM_UPPER_TOL = 2,
    ITEM_LOWER_TOL = 3,
    ITEM_UPPER_TOL_2 = 4,
    ITEM_LOWER_TOL_2 = 5,
    ITEM_PREFIX = 7,
    ITEM_SUFFIX = 8,
    ITEM_ABOVE = 9,
    ITEM_BELOW = 10,
    ITEM_AFTER = 11,
    ITEM_EXTRA = 15,
    ITEM_EXTRA_2 = 16,
    ITEM_CHAMFER_VALUE = 101,
    ITEM_CHAMFER_SIGN = 117,
    ITEM_DUAL_CHAMFER_VALUE = 201,
    ITEM_DUAL_CHAMFER_SIGN = 217,
    ITEM_NUMERATOR = 401,
    ITEM_DENOMINATOR = 501,
};
// The second and third piece of a fraction add these to their item code.
constexpr int PIECE_NUMERATOR = 400, PIECE_DENOMINATOR = 500;
constexpr int ITEM_CODE_STEP = 100; // kinds above 100 are reported less 100 steps
constexpr int NO_DUAL_ITEMS = 9999;

// Display formats of a value (sub-record 164).
enum Value_Format_V4 : int {
    FORMAT_DECIMAL_POINT = 1,
    FORMAT_DECIMAL_COMMA = 2,
    FORMAT_INCHES = 3,
    FORMAT_DMS = 6,     // degrees, minutes, seconds
    FORMAT_DEG_MIN = 7, // degrees and decimal minutes
    FORMAT_DEGREES = 8, // decimal degrees
    FORMAT_RADIANS = 9,
    FORMAT_ANGLE_DEC = 12,
    FORMAT_ANGLE_DMS = 13,
};
inline bool format_is_angle(int format)
{
    return (format >= FORMAT_DMS && format <= FORMAT_RADIANS) || format == FORMAT_ANGLE_DEC ||
           format == FORMAT_ANGLE_DMS;
}
constexpr int PRECISION_DECIMAL = 1; // a value flag: decimal; anything else a fraction
constexpr int PRECISION_FRACTION = 2;
constexpr int MARK_POINT = 1, MARK_COMMA = 2, MARK_NO_DUAL = 0;

// Special characters of the value texts.
constexpr unsigned char CHAR_DEGREE = 0xEF;
constexpr unsigned char CHAR_MINUTE = 0x27;
constexpr unsigned char CHAR_SECOND = 0x22;
constexpr unsigned char CHAR_CHAMFER_SIGN = 0xA4;

// Places of an annotation in a linked group.
enum Link_Place_V4 : int {
    PLACE_NONE = 0,
    PLACE_FIRST = 1,
    PLACE_MIDDLE = 2,
    PLACE_LAST = 3,
    PLACE_HEAD = 4, // the group's own type-98 element
};
constexpr int LINK_MODE_MEMBER = 2; // byte 19 of sub-record 160

// Geometry mode 2 (byte 4, or 70 of a chamfer, of sub-record 163) inserts a block.
constexpr int GEOMETRY_MODE_BLOCK = 2;
constexpr int GEOMETRY_VARIANT = 4; // byte 2 of sub-record 163

// The fixed factors of the text layout.
constexpr double PI_V4 = 3.141592654;
constexpr double CHAR_WIDTH_FACTOR = 0.7285714;
constexpr double CHAR_GAP_FACTOR = 0.2;
constexpr float SEPARATOR_FACTOR = 0.857f;
