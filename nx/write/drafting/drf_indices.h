// The drafting preferences the text and dimension writers set, by their element in the arrays
// UF_DRF_ask_preferences hands out (counted from 0; drf_preferences.h numbers them from 1 as the
// dump prints them), with the values they take. A text kind's preferences lie at fixed offsets
// from its two bases.
#pragma once

#include "platform/nx/nx_uf_crosshatch.h"

// Integer preferences (mpi).
enum Drf_Integer_Index : int {
    DRF_I_PLACEMENT = 0,          // 1 automatic, 2 arrows in, 3 arrows out
    DRF_I_LEADER_ORIENTATION = 1, // 1 from left, 2 from right
    DRF_I_EXTENSION_DISPLAY = 2,  // 1 both, 2 first, 3 second, 4 none
    DRF_I_DECIMAL_PLACES = 3,     // the three copied from the first value format
    DRF_I_TOLERANCE_PLACES = 4,
    DRF_I_FRACTION_DENOMINATOR = 5,
    DRF_I_TOLERANCE_TYPE = 6,            // Drf_Tolerance_Type
    DRF_I_TEXT_ENTRY = 7,                // 1 automatic only, 2 with appended text
    DRF_I_APPENDED_SITE = 8,             // 1 below .. 5 before and after (6 accepted)
    DRF_I_TEXT_ORIENTATION = 9,          // Drf_Text_Orientation
    DRF_I_HORIZONTAL_JUSTIFICATION = 10, // 1 left, 2 centre, 3 right
    DRF_I_TOLERANCE_SITE = 12,           // 1 below, 2 after, 3 above
    DRF_I_LINEAR_UNITS = 13,             // 1 millimetres, 3 inches
    DRF_I_FRACTION_TYPE = 14,            // 1 decimal .. 4 full size
    DRF_I_ANGULAR_UNITS = 15,            // 1 fractional degrees .. 4 degrees, minutes, seconds
    DRF_I_DECIMAL_POINT = 16,            // 1 period, 2 comma
    DRF_I_RADIUS_SYMBOL = 17,            // DRF_RADIUS_SYMBOL_CR from a "CR" sub-text
    DRF_I_DUAL_METHOD = 19,              // 1 below, 2 after, 3 above, 4 before, 5 non-dual
    DRF_I_DUAL_LINEAR_UNITS = 20,
    DRF_I_DUAL_FRACTION_TYPE = 21,
    DRF_I_DUAL_DECIMAL_PLACES = 22,
    DRF_I_DUAL_TOLERANCE_PLACES = 23,
    DRF_I_DUAL_FRACTION_DENOMINATOR = 24,
    DRF_I_LINE_WIDTH = 28,          // Drf_Density
    DRF_I_ARROWHEAD_1 = 29,         // Nx_Arrowhead_Type
    DRF_I_ENTITY_SITE = 30,         // 1 top left .. 9 bottom right, row by row
    DRF_I_ARROW_DISPLAY = 32,       // 1 both, 2 first only, 3 second only
    DRF_I_GDT_COMPOSITE_FRAME = 33, // 1 display
    DRF_I_GDT_ALL_AROUND = 34,      // 1 the all-around symbol shown
    DRF_I_ARROWHEAD_2 = 37,
    DRF_I_RADIUS_TO_CENTRE = 38,       // 1 yes, 2 no
    DRF_I_FILLED_ARROWHEAD = 39,       // 1 yes, 2 no
    DRF_I_VERTICAL_JUSTIFICATION = 40, // 1 top
    // Colour, line font and density of six items, three integers each from here.
    DRF_I_EXTENSION_1_STYLE = 41,
    DRF_I_EXTENSION_2_STYLE = 44,
    DRF_I_ARROW_LINE_1_STYLE = 47,
    DRF_I_ARROW_LINE_2_STYLE = 50,
    DRF_I_ARROW_HEAD_1_STYLE = 53,
    DRF_I_ARROW_HEAD_2_STYLE = 56,
    DRF_I_ID_SYMBOL_STYLE = 59,
    DRF_I_DRAFT_AID_TEXT_STYLE = 87,    // a drafting aid's text colour, font, density
    DRF_I_SUPPRESS_TRAILING_ZEROS = 90, // 0 no, 1 yes
    DRF_I_LINE_BETWEEN_ARROWS = 91,     // 1 yes
    DRF_I_ANGULAR_MOVE = 94,            // 0 extension lines can flip
    // The crosshatch's, as the stand-in's crosshatch reads them.
    DRF_I_CROSSHATCH_MATERIAL = NX_DRF_MPI_CROSSHATCH_MATERIAL, // 1..NX_CROSSHATCH_MATERIAL_MAX
    DRF_I_CROSSHATCH_COLOUR = NX_DRF_MPI_CROSSHATCH_COLOR,
    DRF_I_CROSSHATCH_DENSITY = NX_DRF_MPI_CROSSHATCH_DENSITY, // Drf_Density
};

// Real preferences (mpr).
enum Drf_Real_Index : int {
    DRF_R_UPPER_TOLERANCE_INCH = 1,
    DRF_R_LOWER_TOLERANCE_INCH = 2,
    DRF_R_TEXT_ANGLE = 3, // degrees
    DRF_R_ARROW_SIZE = 5,
    DRF_R_TEXT_TO_DIM_LINE = 6,
    DRF_R_GDT_FRAME_SIZE = 14,
    DRF_R_STUB_SIZE = 9,
    DRF_R_UPPER_TOLERANCE_METRIC = 24,
    DRF_R_LOWER_TOLERANCE_METRIC = 25,
    DRF_R_ARROW_ANGLE = 27, // the arrowhead's included angle, degrees
    DRF_R_DOT_DIAMETER = 28,
    DRF_R_TOLERANCE_LINE_SPACE = 39,
    DRF_R_DRAFT_AID_TEXT_SIZE = 44,
    DRF_R_DRAFT_AID_TEXT_ASPECT = 45,
    DRF_R_CROSSHATCH_ANGLE = NX_DRF_MPR_CROSSHATCH_ANGLE, // degrees
    DRF_R_CROSSHATCH_DISTANCE = NX_DRF_MPR_CROSSHATCH_DISTANCE,
    DRF_R_CROSSHATCH_TOLERANCE = NX_DRF_MPR_CROSSHATCH_TOLERANCE,
};

// Values of the dimension preferences a dimension2 sets.
enum Drf_Placement : int {
    DRF_PLACEMENT_AUTOMATIC = 1,
    DRF_PLACEMENT_ARROWS_IN = 2,
    DRF_PLACEMENT_ARROWS_OUT = 3,
};
enum Drf_Leader_Side : int {
    DRF_LEADER_LEFT = 1,
    DRF_LEADER_RIGHT = 2,
};
enum Drf_Extension_Display : int {
    DRF_EXTENSION_BOTH = 1,
    DRF_EXTENSION_FIRST = 2,
    DRF_EXTENSION_SECOND = 3,
};
enum Drf_Text_Entry : int {
    DRF_ENTRY_AUTOMATIC = 1,
    DRF_ENTRY_WITH_APPENDED = 2,
};
constexpr int DRF_APPENDED_SITE_FIRST = 1;
constexpr int DRF_APPENDED_SITE_LAST = 6;
enum Drf_Justification : int {
    DRF_JUSTIFY_LEFT = 1,
    DRF_JUSTIFY_CENTRE = 2,
    DRF_JUSTIFY_RIGHT = 3,
};
// The entity site (DRF_I_ENTITY_SITE) counts rows top to bottom of three sites each.
enum Drf_Site_Row : int {
    DRF_SITE_ROW_TOP = 0,
    DRF_SITE_ROW_MIDDLE = 1,
    DRF_SITE_ROW_BOTTOM = 2,
};
constexpr int DRF_SITES_PER_ROW = 3;
enum Drf_Tolerance_Site : int {
    DRF_TOL_SITE_BELOW = 1,
    DRF_TOL_SITE_AFTER = 2,
    DRF_TOL_SITE_ABOVE = 3,
};
enum Drf_Units : int {
    DRF_UNITS_MM = 1,
    DRF_UNITS_METRES = 2,
    DRF_UNITS_INCH = 3,
    DRF_UNITS_ARCHITECT_FT_IN = 4,
    DRF_UNITS_ENGINEER_FT_IN = 5,
};
constexpr int DRF_FRACTION_DECIMAL = 1;
constexpr int DRF_FRACTION_LAST = 4;
enum Drf_Angular_Units : int {
    DRF_ANGLE_FRACTIONAL = 1,
    DRF_ANGLE_WHOLE = 2,
    DRF_ANGLE_MINUTES = 3,
    DRF_ANGLE_SECONDS = 4,
};
enum Drf_Decimal_Point : int {
    DRF_DECIMAL_PERIOD = 1,
    DRF_DECIMAL_COMMA = 2,
};
enum Drf_Dual_Method : int {
    DRF_DUAL_BELOW = 1,
    DRF_DUAL_AFTER = 2,
    DRF_DUAL_ABOVE = 3,
    DRF_DUAL_BEFORE = 4,
    DRF_DUAL_NONE = 5,
};
enum Drf_Arrow_Display : int {
    DRF_ARROW_SHOW_BOTH = 1,
    DRF_ARROW_SHOW_FIRST = 2,
    DRF_ARROW_SHOW_SECOND = 3,
};
// The arrowhead type preference's value that draws an arrow of the "none" head type as a cross.
constexpr int DRF_ARROWHEAD_CROSS = 16;
// The yes / no preferences (radius to centre, filled arrowhead).
constexpr int DRF_CHOICE_YES = 1;
constexpr int DRF_CHOICE_NO = 2;
constexpr int DRF_VERTICAL_TOP = 1;
constexpr int DRF_VERTICAL_BOTTOM = 3;
constexpr int DRF_GDT_FRAME_SHOWN = 1;
constexpr int DRF_TRAILING_ZEROS_KEPT = 0;
constexpr int DRF_TRAILING_ZEROS_SUPPRESSED = 1;
constexpr int DRF_LINE_BETWEEN_ARROWS_ON = 1;
constexpr int DRF_ANGULAR_MOVE_FLIP = 0;

// A text kind's two bases: its colour, character font and density lie at the integer base and
// the two after it; its size, aspect ratio, gap factor and line spacing at the real base and the
// three after it.
struct Drf_Text_Kind {
    int integer_base;
    int real_base;
};
constexpr Drf_Text_Kind DRF_DIMENSION_TEXT = {78, 32};
constexpr Drf_Text_Kind DRF_TOLERANCE_TEXT = {81, 36};
constexpr Drf_Text_Kind DRF_APPENDED_TEXT = {84, 40};
constexpr Drf_Text_Kind DRF_AID_TEXT = {87, 44};
enum Drf_Kind_Offset : int {
    DRF_KIND_COLOUR = 0,
    DRF_KIND_FONT = 1,
    DRF_KIND_DENSITY = 2,
    DRF_KIND_SIZE = 0,
    DRF_KIND_ASPECT = 1,
    DRF_KIND_GAP = 2,
    DRF_KIND_LINE_SPACING = 3,
};
// An item's style: colour, line font, density from its first integer.
enum Drf_Style_Offset : int {
    DRF_STYLE_COLOUR = 0,
    DRF_STYLE_FONT = 1,
    DRF_STYLE_DENSITY = 2,
};

// Densities (text and line): 1 normal, 2 heavy, 3 thin.
enum Drf_Density : int {
    DRF_DENSITY_NORMAL = 1,
    DRF_DENSITY_HEAVY = 2,
    DRF_DENSITY_THIN = 3,
};
// NX's tolerance types (DRF_I_TOLERANCE_TYPE).
enum Drf_Tolerance_Type : int {
    DRF_TOL_NONE = 1,
    DRF_TOL_LIMIT_ONE_LINE = 2,
    DRF_TOL_LIMIT_TWO_LINES = 3,
    DRF_TOL_BILATERAL_ONE_LINE = 4,
    DRF_TOL_BILATERAL_TWO_LINES = 5,
    DRF_TOL_UNILATERAL_ABOVE = 6,
    DRF_TOL_UNILATERAL_BELOW = 7,
    DRF_TOL_BASIC = 8,
    DRF_TOL_REFERENCE = 9,
    DRF_TOL_LIMIT_LARGER_FIRST = 10,
    DRF_TOL_LIMIT_LARGER_BELOW = 11,
};
// NX's text orientations (DRF_I_TEXT_ORIENTATION).
enum Drf_Text_Orientation : int {
    DRF_TEXT_HORIZONTAL = 1,
    DRF_TEXT_ALIGNED = 2,
    DRF_TEXT_OVER_DIM_LINE = 3,
    DRF_TEXT_BY_ANGLE = 4,
    DRF_TEXT_PERPENDICULAR = 5,
};
constexpr int DRF_RADIUS_SYMBOL_CR = 5;

// NX line fonts of the line style preferences: solid, and the last one NX knows; the ZID line
// fonts from DRF_LINE_FONT_FIRST_OTHER to DRF_LINE_FONT_LAST are NX's own.
enum Drf_Line_Font : int {
    DRF_LINE_FONT_SOLID = 1,
    DRF_LINE_FONT_FIRST_OTHER = 2,
    DRF_LINE_FONT_LAST = 7,
};
// The text parameter block of uf5523 and uf5524: the character slant (degrees) is its first real.
constexpr int DRF_TEXT_BLOCK_SLANT = 0;
