// What an associative dimension measures and draws, worked out from its associated objects as
// they are when asked: never stored. Helpers inside the stand-in's calls; no journal line of
// their own.
//
// Points lie in the dimension's plane: drawing coordinates for a dimension made on a drawing (an
// object in a member view seen through that view's orientation, scale, angle and reference
// point, an object on the drawing itself as it is), else the x and y of the WCS plane kept at its
// creation. Lengths show model size: the drawing length divided by the scale of the first
// association seen through a member view (1 when none is). Horizontal and vertical distances run
// along the plane's axes (a turned member view turns its geometry, not the sheet's horizontal).
// Radii, diameters, arc lengths and differences of radii are the curves' own. An angle is the
// one between the rays from the two lines' meeting point towards the ends the modifiers name
// (an end on the meeting point turns its ray to the line's other end): minor up to 180 degrees,
// major its complement; two parallel lines measure between their directions towards the named
// ends (0 or 180 degrees), with no meeting point to draw an arc about.
#pragma once

#include "platform/nx/core/store.h"

#include <string>
#include <vector>

namespace nx {

// Line forms of the annotation data walk: an extension line, a dimension line.
constexpr int NX_ANN_FORM_EXTENSION_LINE = 3;
constexpr int NX_ANN_FORM_DIMENSION_LINE = 4;
// Text forms: the dimension value, appended text after it.
constexpr int NX_ANN_FORM_DIMENSION_TEXT = 1;
constexpr int NX_ANN_FORM_APPENDED_AFTER = 7;
// Arc and arrow forms: the dimension arc, a closed arrowhead.
constexpr int NX_ANN_FORM_DIMENSION_ARC = 1;
constexpr int NX_ANN_FORM_ARROW = 1;

// The drafting preferences the value text follows, as the preference dump numbers them (MPI n
// is integers[n - 1]), and MPR 4, the text angle in degrees.
constexpr int NX_MPI_DECIMAL_PLACES = 4;
constexpr int NX_MPI_ANGULAR_UNITS = 16;
constexpr int NX_MPI_DECIMAL_POINT = 17;
constexpr int NX_MPI_SUPPRESS_ZEROS = 91;
constexpr int NX_MPI_ARROWHEAD_1 = 30;
constexpr int NX_MPI_ARROWHEAD_2 = 38;
// What an arrowhead is drawn from: filled arrowhead control (NX_FILLED_ARROWHEAD_YES, 2 no), the
// arrow size, its included angle (degrees) and a dot's diameter.
constexpr int NX_MPI_FILLED_ARROWHEAD = 40;
constexpr int NX_FILLED_ARROWHEAD_YES = 1;
constexpr int NX_MPR_ARROW_SIZE = 6;
constexpr int NX_MPR_ARROW_ANGLE = 28;
constexpr int NX_MPR_DOT_DIAMETER = 29;
constexpr int NX_MPR_TEXT_ANGLE = 4;
// MPI 16's values: fractional degrees, whole degrees, degrees and minutes, and seconds.
constexpr int NX_ANGULAR_FRACTIONAL = 1;
constexpr int NX_ANGULAR_WHOLE = 2;
constexpr int NX_ANGULAR_MINUTES = 3;
constexpr int NX_ANGULAR_SECONDS = 4;
constexpr int NX_DECIMAL_COMMA = 2;  // MPI 17 (1: a period)
constexpr int NX_SUPPRESS_ZEROS = 1; // MPI 91 (0: keep them)
// The decimal places a value text is given at most (more asked for are this many).
constexpr int NX_DIM_DECIMALS_MAX = 6;
// NX's degree sign in an annotation text.
constexpr const char* NX_DEGREE_CODE = "<$s>";

// One item of the annotation data walk: its type NX_ANN_TYPE_*, form, segments (a text's
// lines), origin (a line's start, an arc's centre, a text's origin, an arrow's tip), radius or
// angle (an arc's radius, a text's angle in degrees, an arrow's direction in radians), a line's
// end, a text's lines, and the ends of a line of several segments (4 reals a segment: start x,
// y, end x, y; empty for a line of one, origin to end); an arc's start and end angle (radians,
// counter-clockwise, the end above the start); an arrow's number among its object's arrows (from
// 1; its form is its arrowhead type).
struct Ann_Item {
    int type = 0;
    int form = 0;
    int segments = 1;
    double origin[3] = {0, 0, 0};
    double radius_angle = 0;
    double end[2] = {0, 0};
    std::vector<std::string> lines;
    std::vector<double> pieces;
    double arc_start = 0, arc_end = 0;
    int arrow_number = 0;
};

// What a dimension measures: measured false when its associations no longer give the points it
// needs (an object gone or of another kind); the value (model size, an angle in radians), and
// for an angle, a radius or diameter the centre in the plane (has_centre).
struct Dimension_Measure {
    bool measured = false;
    bool angular = false;
    double value = 0;
    bool has_centre = false;
    double centre[2] = {0, 0};
};

// Whether the object is an associative dimension (of a kind its associations measure).
bool measured_dimension(const Object& dimension);
Dimension_Measure measure_dimension(const Object& dimension);
// The items of the walk in its order: lines, arcs, texts, arrows. A dimension that cannot be
// measured gives its text only (the user text, else none). Its first arrow takes the arrowhead
// type of the preference "Arrowhead 1 Type", the second "Arrowhead 2 Type" (a type outside
// Nx_Arrowhead_Type: closed).
std::vector<Ann_Item> dimension_items(const Object& dimension);
// The value text by the preferences (NX_DRF_INTEGER_PREFERENCES integers): decimal places,
// decimal point and trailing zeros; an angle (radians) in the angular units with the degree sign.
std::string format_dimension_value(double value, bool angular, const std::vector<int>& integers);
// The preferences the dimension keeps, else its part's in force.
const std::vector<int>& dimension_integers(const Object& dimension);
// The point of one association of the dimension in its plane (x, y; z 0): an end, an arc's
// centre (a tangency's circle's centre: no other point to face), a drawing position. 0, or
// NX_status_bad_tag (its object gone), NX_status_wrong_type (an object or association type that
// gives no such point), NX_status_null_argument.
int association_point(const Object& dimension, const UF_DRF_object_s& record, double point[3]);
// The origin a dimension answers (UF_DRF_ask_dim_info, UF_DRF_ask_origin), in its plane: an
// ordinate origin's point (association_point's statuses), an assorted parts dimension's first
// string's position ((0, 0, 0) without one), the value text given it (nx_set_dimension_texts),
// else the origin it was made with ((0, 0, 0) for a PMI dimension without data). 0, or a status.
int dimension_origin(const Object& dimension, double origin[3]);
// A radius dimension's text angle: its origin's direction from the arc's centre, degrees in
// [0, 360). False for another object or one that cannot be measured.
bool radius_text_angle(const Object& dimension, double* degrees);

} // namespace nx
