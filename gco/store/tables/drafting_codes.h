// Codes of the drafting records: annotation kinds and variants, graphics geometry kinds and
// roles, termination symbols, text and frame codes, datum kinds, hatch patterns. The names the
// dumps print beside them are in drafting_dumps.cpp.
#pragma once

// Annotation kinds (dim_type of a dimension2; the type-11 dimension uses the same values).
enum Dim2_Kind {
    DIM2_UNDEFINED = -1,
    DIM2_LINEAR = 0,
    DIM2_RADIAL = 1,
    DIM2_ANGULAR = 2,
    DIM2_ARC_LENGTH = 3,
    DIM2_TEXT = 9,
    DIM2_GDT = 10,
    DIM2_DATUM_FEATURE = 11,
    DIM2_DATUM_TARGET = 12,
    DIM2_KIND_BALLOON = 13,
    DIM2_KIND_ROUGHNESS = 14, // surface finish
    DIM2_WELD = 15,
    DIM2_KIND_ASSORTED_PARTS = 16, // drawn from loose pieces
    DIM2_KIND_PATTERN = 17,        // cross hatching and fills
    DIM2_KIND_CENTRE_LINE = 18,
    DIM2_KIND_BOLT_CIRCLE = 19,
    DIM2_KIND_POINT = 20,         // intersection, target, offset centre and draft points
    DIM2_KIND_RENDERED_TEXT = 23, // drawn text or symbols
    DIM2_KIND_RENDERED_DIM = 24,  // a drawn dimension
    DIM2_CUTTING_PLANE = 30,      // a section view's cutting plane symbol (tg_id: its group)
    DIM2_KIND_LAST = 33,
};

// Variants (sub_type) the code itself tests.
constexpr int DIM2_SUB_UNDEFINED = -1;
constexpr int DIM2_SUB_TEXT_PLAIN = 0;    // a text annotation (dim_type 9) placed in 2D
constexpr int DIM2_SUB_VARIABLE_AXIS = 3; // linear: variable axis
constexpr int DIM2_SUB_RENDERED = 99;     // any kind: already drawn
// Variants of a radius or diameter annotation (dim_type DIM2_RADIAL).
constexpr int DIM2_SUB_RADIAL_OUTER = 0;
constexpr int DIM2_SUB_RADIAL_INNER = 2;
// Variants of the drafting aid kinds: centre lines (DIM2_KIND_CENTRE_LINE), patterns
// (DIM2_KIND_PATTERN), bolt circles (DIM2_KIND_BOLT_CIRCLE) and points (DIM2_KIND_POINT).
constexpr int DIM2_SUB_CENTRE_LINE = 0, DIM2_SUB_CENTRE_LINEAR = 1, DIM2_SUB_CENTRE_FULL_CIRCLE = 2,
              DIM2_SUB_CENTRE_PART_CIRCLE = 3, DIM2_SUB_CENTRE_CYLINDER = 4,
              DIM2_SUB_CENTRE_SYMMETRICAL = 5;
constexpr int DIM2_SUB_CROSS_HATCHING = 0, DIM2_SUB_AREA_FILL = 1, DIM2_SUB_SOLID_FILL = 2;
constexpr int DIM2_SUB_BOLT_FULL_CIRCLE = 0, DIM2_SUB_BOLT_PART_CIRCLE = 1;
constexpr int DIM2_SUB_POINT_INTERSECTION = 1, DIM2_SUB_POINT_TARGET = 2,
              DIM2_SUB_POINT_OFFSET_CENTRE = 3, DIM2_SUB_POINT_DRAFT = 4;

// Geometry kind of a graphics entry (sub_type of GCO_Dim2_Graphics).
enum Dim2_Geometry {
    DIM2_GEOM_LINE = 0,
    DIM2_GEOM_ARC = 1,
    DIM2_GEOM_CONIC = 2,  // gco id of a conic
    DIM2_GEOM_PCURVE = 3, // gco id of a pcurve
    DIM2_GEOM_FSOL = 4,   // gco id of an fsol
    DIM2_GEOM_FSOL_3D = 5,
};

// True for the geometry kinds whose entry holds the gco id of a model entity.
constexpr bool dim2_geometry_is_entity(int sub_type)
{
    return sub_type >= DIM2_GEOM_CONIC && sub_type <= DIM2_GEOM_FSOL_3D;
}

// Role of a graphics entry (type of GCO_Dim2_Graphics).
enum Dim2_Role {
    DIM2_ROLE_UNKNOWN = -1,
    DIM2_ROLE_DIMENSION = 0,
    DIM2_ROLE_EXTENSION = 1,
    DIM2_ROLE_LEADER = 2,
    DIM2_ROLE_SYMBOL = 3,
    DIM2_ROLE_FRAME = 4,
    DIM2_ROLE_SEPARATOR = 6, // a line between frame compartments
    DIM2_ROLE_DUAL_BRACKET = 7,
    DIM2_ROLE_BASIC_TOL = 8, // the box of a basic value
    DIM2_ROLE_ISO = 9,
    DIM2_ROLE_ADDED = 10,
    DIM2_ROLE_RENDER = 11,
    DIM2_ROLE_RENDER_TEXT = 12,
    DIM2_ROLE_LAST = 12,
};

// Termination symbol kinds (type of GCO_Dim2_Term_Symbol).
enum Term_Symbol_Kind {
    TERM_UNDEFINED = -1,
    TERM_NONE = 0,
    TERM_ARROW = 1,
    TERM_CROSS = 2,
    TERM_DOT = 3,
    TERM_CIRCLE = 4,
    TERM_TRIANGLE = 5,
    TERM_X = 6,
    TERM_SLASH = 7,
    TERM_PLUS = 8,
    TERM_SQUARE = 9,
    TERM_UPPER_HALF_ARROW = 11,
    TERM_LOWER_HALF_ARROW = 12,
    TERM_DOUBLE_ARROW = 13,
    TERM_INTEGRAL = 14,
};

// Where a termination symbol sits on its graphic (location).
enum Term_Symbol_Location {
    TERM_AT_UNDEFINED = 0,
    TERM_AT_START = 1,
    TERM_AT_END = 2,
};

// Termination symbol variants (sub_type of GCO_Dim2_Term_Symbol).
enum Term_Symbol_Variant {
    TERM_VARIANT_NONE = 0,
    TERM_OPEN = 1,
    TERM_CLOSED = 2,
    TERM_FILLED = 3,
    TERM_CLIPPED = 4,
    TERM_CROSS_IN_CIRCLE = 5,
    TERM_INNER_CIRCLE = 6,
};

// Where a sub-text's origin is meant (origin_in_use).
enum Dim2_Origin_Use {
    DIM2_ORIGIN_RELATIVE = 0,
    DIM2_ORIGIN_ABSOLUTE = 1,
    DIM2_ORIGIN_UPPER = 2, // on the line above its own
    DIM2_ORIGIN_LOWER = 3, // on the line below its own
};

// What a text block's orientation refers to (orientation_relative_to).
enum Dim2_Orientation_Ref {
    DIM2_ORIENT_VIEW = 1,
    DIM2_ORIENT_SCREEN = 2,
    DIM2_ORIENT_DIM_LINE = 3
};

// Frame shapes the code tests (type of GCO_Text_Frame).
constexpr int TEXT_FRAME_RECTANGULAR = 0;
constexpr int TEXT_FRAME_COMPOSITE = 20; // the frames of a composite feature control frame

// Line font and density the code writes.
constexpr int LINE_FONT_SOLID = 1;
constexpr int LINE_DENSITY_NORMAL = 1;
// The other line densities of a view's hidden lines and smooth edges: heavy, thin, and a width
// given in millimetres.
constexpr int LINE_DENSITY_HEAVY = 2;
constexpr int LINE_DENSITY_THIN = 3;
constexpr int LINE_DENSITY_WIDTH_MM = 0;

// Datum kinds (type of GCO_Dim2_Datum).
enum Dim2_Datum_Kind {
    DATUM_UNKNOWN = 0,
    DATUM_TANGENT_POINT = 1,
    DATUM_POINT = 2,
    DATUM_LINE = 3,
    DATUM_ARC = 5,
    DATUM_CONIC = 6,
    DATUM_SPLINE = 7,
    DATUM_EDGE = 8,
    DATUM_FACE = 9,
    DATUM_COMPONENT = 10,  // an assembly component or instance
    DATUM_PMI_OBJECT = 11, // another annotation
    DATUM_SOLID_BODY = 12,
};
constexpr int DATUM_ORIGIN = -1;   // type of a datum at the annotation's origin
constexpr int DATUM_NO_POINT = -1; // dim_point: none
constexpr int DATUM_END_1 = 1;     // dim_point of an edge datum
constexpr int DATUM_END_2 = 2;
constexpr int DATUM_AT_OBJECT =
    3; // dim_point of a component or PMI object datum: the object itself

// Which way a termination symbol points (symbol_in).
constexpr int TERM_POINTS_IN = 0;
constexpr int TERM_POINTS_OUT = 1;
// How a text block is turned (text_orientation).
enum Dim2_Text_Turn {
    DIM2_TEXT_ALONG = 1,  // horizontal or aligned
    DIM2_TEXT_ACROSS = 2, // vertical or perpendicular
    DIM2_TEXT_AT_ANGLE = 3,
};
// Value format codes (appearance and its value formats).
constexpr int DIM2_ISO_STANDARD = 0;
constexpr int DIM2_DUAL_HIDDEN = 0;     // dual_mode_display: no dual value
constexpr int DIM2_DUAL_SHOWN_LAST = 3; // 1 to this show it
enum Dim2_Dual_Position {
    DIM2_DUAL_BELOW = 1,
    DIM2_DUAL_ABOVE = 2,
    DIM2_DUAL_AFTER = 3,
    DIM2_DUAL_BEFORE = 4,
};
constexpr char DIM2_ANGLE_DEGREES = 'd';
constexpr char DIM2_ANGLE_MINUTES = 'm';
constexpr char DIM2_ANGLE_SECONDS = 's';
constexpr char DIM2_DECIMAL_PERIOD = '.';
constexpr char DIM2_DECIMAL_COMMA = ',';
constexpr const char* DIM2_UNITS_MM = "MM";
constexpr const char* DIM2_UNITS_INCH = "IN";
// Text block justification characters.
constexpr char DIM2_JUSTIFY_LEFT = 'l';
constexpr char DIM2_JUSTIFY_RIGHT = 'r';
constexpr char DIM2_JUSTIFY_TOP = 't';
constexpr char DIM2_JUSTIFY_BOTTOM = 'b';
constexpr char DIM2_JUSTIFY_CENTRE = 'c';

// Flag characters of the records.
constexpr char DRAFT_YES = 'y';
constexpr char DRAFT_NO = 'n';
// Header usage of an entity in its own right, and of one that only serves another.
constexpr char DRAFT_USAGE_NORMAL = 'n';
constexpr char DRAFT_USAGE_SERVING = 'g';
// A switch field that is on (draw_data, zclip, perspective, symbol_in "out", the first line).
constexpr int DRAFT_ON = 1;

// Font number of a sub-text whose string holds UTF-8 bytes.
constexpr int DIM2_FONT_UTF8 = -2;

// Character codes of the annotation fonts the code writes or reads.
constexpr int ZID_CHAR_BLANK = 32;
constexpr int ZID_CHAR_DIAMETER = 131;
constexpr int ZID_CHAR_SQUARE = 150;
constexpr int ZID_CHAR_DIVISION = 200; // separates the compartments of a frame text
// A code stored from a signed byte reads negative: add this to it.
constexpr int ZID_CHAR_WRAP = 256;

// Hatch patterns (hatch_type of a cross hatch) of the creators.
constexpr int HATCH_UNDEFINED = -1;
constexpr int HATCH_IRON = 1;

// Where a drafting entity's coordinates live (realm of its header); realm_id is then the number
// of its view or drawing.
constexpr char GCO_REALM_MODEL = 'm';
constexpr char GCO_REALM_VIEW = 'v';
constexpr char GCO_REALM_DRAWING = 'd';
