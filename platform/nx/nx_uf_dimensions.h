// The function interface of the NX stand-in, continued: associative drafting dimensions and
// ordinate origins and margins. The rules of nx_uf.h's opening hold.
//
// A dimension (UF_dimension_type, a subtype of the kind) keeps its associations as given (each
// object's tag, view, association type NX_DRF_ASSOC_*, modifier, second tag and drawing
// position), its origin and its text record, never a measured value: what it measures is
// worked out when it is asked (UF_DRF_ask_ann_data), from the associated objects as they are
// then. A point of an object in a member view is seen through that view's matrix on the
// drawing; a dimension made in modelling display measures in the WCS plane at its creation. It
// keeps a copy of the drafting preferences in force when it was made; its value text follows
// them (decimal places, decimal point, angular units).
#pragma once

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawings.h"

#include <string>
#include <vector>

// Association types of a drafting object record.
constexpr int NX_DRF_ASSOC_END_POINT = 1;  // modifier 1 the first end, 2 the last
constexpr int NX_DRF_ASSOC_ARC_CENTER = 2; // modifier 0
constexpr int NX_DRF_ASSOC_TANGENCY = 3;   // modifier NX_DRF_TANGENCY_MODIFIER
constexpr int NX_DRF_END_FIRST = 1;
constexpr int NX_DRF_END_LAST = 2;
constexpr int NX_DRF_TANGENCY_MODIFIER = 50;

// The angle an angular dimension measures.
constexpr int NX_ANGULAR_MINOR = 1; // up to 180 degrees
constexpr int NX_ANGULAR_MAJOR = 2; // its complement to a full turn

// The text a dimension is made with: a user text in place of NX's value text (null or empty:
// NX's own), and appended text lines (copied; the caller's arrays stay the caller's).
struct UF_DRF_text_s {
    char* user_dim_text = nullptr;
    int lines_app_text = 0;
    char** appended_text = nullptr;
};
using UF_DRF_text_t = UF_DRF_text_s;
using UF_DRF_text_p_t = UF_DRF_text_s*;

// New dimensions of the work part at the origin (drawing coordinates on the current drawing in
// drawing display, else the WCS plane). Each object must be alive, of the work part and of a
// kind the dimension can measure (a point, line, arc, conic, spline or solid edge); a null, dead
// or other part's tag is NX_status_bad_tag, an object the kind cannot take NX_status_wrong_type
// (a radius, diameter, hole, arc length or concentric dimension off anything but an arc or a
// circular solid edge; an angle off anything but lines or linear solid edges; a perpendicular
// dimension whose first object is a point or an arc). A record is also refused: its view dead
// (NX_status_bad_tag) or not a view (NX_status_wrong_type), its second object dead
// (NX_status_bad_tag), an arc centre or tangency of an object that is no arc
// (NX_status_wrong_type), an end point modifier that is neither end, a tangency modifier other
// than NX_DRF_TANGENCY_MODIFIER or another association type (NX_status_bad_value). The linear
// kinds (horizontal, vertical, parallel, perpendicular) and the angle also take a drawing
// position (NX_DRF_ASSOC_DRAWING_POSITION: assoc_dwg_pos, measured as it lies, in the record's
// view, which it needs; the modifier kept, never read): with no object where the kind takes a
// point, else with an object the kind takes (a view missing or a position not finite
// NX_status_bad_value, a bare position where a line is needed NX_status_wrong_type); a null record,
// text or origin is NX_status_null_argument, a text missing lines its count needs or an origin
// not finite NX_status_bad_value. *dimension NULL_TAG then, and nothing is made.
int UF_DRF_create_horizontal_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                 UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
int UF_DRF_create_vertical_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                               UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
// Point to point, along the line through the two points.
int UF_DRF_create_parallel_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                               UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
// From the line (or linear edge) of object 1 to the point of object 2.
int UF_DRF_create_perpendicular_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                    UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
// The difference of two concentric circles' radii.
int UF_DRF_create_concir_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                             UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
// A cylinder's diameter seen from the side: the distance of two points.
int UF_DRF_create_cylindrical_dim(UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                                  UF_DRF_text_p_t text, double origin[3], tag_t* dimension);
int UF_DRF_create_diameter_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                               tag_t* dimension);
int UF_DRF_create_hole_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                           tag_t* dimension);
int UF_DRF_create_radius_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                             tag_t* dimension);
int UF_DRF_create_arclength_dim(UF_DRF_object_p_t object, UF_DRF_text_p_t text, double origin[3],
                                tag_t* dimension);
// The angle (NX_ANGULAR_MINOR or NX_ANGULAR_MAJOR, else NX_status_bad_value) between the rays
// from the two lines' meeting point towards the ends the modifiers name.
int UF_DRF_create_angular_dim(int angle_kind, UF_DRF_object_p_t object1, UF_DRF_object_p_t object2,
                              UF_DRF_text_p_t text, double origin[3], tag_t* dimension);

// An ordinate origin (UF_dimension_type, UF_dim_ordinate_origin_subtype) at the object's point,
// named, with its quadrant code (1..NX_ORD_POS_QUAD_MAX, else NX_status_bad_value). inherit is
// NX_ORD_INHERIT_VIEW (the origin takes the object's view); display NX_ORD_DISPLAY_ORIGIN or
// NX_ORD_HIDE_ORIGIN (another value of either: NX_status_bad_value). The record is checked as the
// creators' above. While a margin hangs on the origin it cannot be deleted (NX_status_in_use).
constexpr int NX_ORD_POS_QUAD_MAX = 5;
constexpr int NX_ORD_INHERIT_VIEW = 1;
constexpr int NX_ORD_DISPLAY_ORIGIN = 1;
constexpr int NX_ORD_HIDE_ORIGIN = 2;
int UF_DRF_create_ordorigin(UF_DRF_object_p_t object, int pos_quad, int inherit, int display,
                            const char* name, tag_t* origin);
// An ordinate margin (a record of ours: NX_ordinate_margin_type) on the origin: horizontal or
// vertical (NX_ORD_MARGIN_*), through the point along the direction (not zero), at the offset.
// The object record is for a margin on an object (checked as the creators' records); callers
// pass an initialised empty one (object_tag NULL_TAG: on no object). A dead origin is
// NX_status_bad_tag, another object NX_status_wrong_type. While an ordinate dimension hangs on
// the margin it cannot be deleted (NX_status_in_use).
constexpr int NX_ORD_MARGIN_HORIZONTAL = 1;
constexpr int NX_ORD_MARGIN_VERTICAL = 2;
int UF_DRF_create_ordmargin(int margin_type, tag_t origin, UF_DRF_object_p_t object,
                            const double point[3], const double direction[3], double offset,
                            tag_t* margin);
// An ordinate dimension (UF_dim_ordinate_horiz_subtype or _vert_subtype by the margin type, which
// must be the margin's) of the object's point from the margin's origin, with a dogleg angle and
// distance (0, 0: none; finite) and the text origin flag (NX_ORD_TEXT_AT_ORIGIN, or
// NX_ORD_TEXT_AUTOMATIC). A dead margin is NX_status_bad_tag, another object or a margin of the
// other type NX_status_wrong_type, an unknown margin type NX_status_bad_value.
constexpr int NX_ORD_TEXT_AT_ORIGIN = 1;
constexpr int NX_ORD_TEXT_AUTOMATIC = 2;
int UF_DRF_create_orddimension(tag_t margin, int margin_type, UF_DRF_object_p_t object,
                               double dogleg_angle, double dogleg_distance, UF_DRF_text_p_t text,
                               int text_origin_flag, double origin[3], tag_t* dimension);

// What a dimension or ordinate origin is: its subtype, its origin (an ordinate origin's point),
// and an ordinate origin's quadrant code (0 for any other). NX_status_wrong_type for another
// object (a dimension from loose pieces, a PMI object without records, a margin); an ordinate
// origin whose object is gone NX_status_bad_tag. The point is the association's in the origin's
// plane, as its dimensions measure it (z 0).
struct UF_DRF_dim_info_s {
    int subtype = 0;
    double origin[3] = {0, 0, 0};
    int pos_quad = 0;
};
using UF_DRF_dim_info_t = UF_DRF_dim_info_s;
int UF_DRF_ask_dim_info(tag_t dimension, UF_DRF_dim_info_t* info);

// The associations a dimension was made with, in the records' form (an allocated array the
// caller frees with UF_free; count 0 and null for none). NX_status_wrong_type for another object.
int nx_ask_dimension_objects(tag_t dimension, int* count, UF_DRF_object_p_t* objects);

// Appended texts of a dimension: up to NX_APPENDED_TEXT_LOCATIONS entries, one a location
// (before, after, above or below its value), each of 1..NX_APPENDED_TEXT_LINES_MAX lines of at
// most NX_APPENDED_TEXT_LINE_MAX characters.
constexpr int NX_APPENDED_TEXT_BEFORE = 0;
constexpr int NX_APPENDED_TEXT_AFTER = 1;
constexpr int NX_APPENDED_TEXT_ABOVE = 2;
constexpr int NX_APPENDED_TEXT_BELOW = 3;
constexpr int NX_APPENDED_TEXT_LOCATIONS = 4;
constexpr int NX_APPENDED_TEXT_LINES_MAX = 10;
constexpr int NX_APPENDED_TEXT_LINE_MAX = 132;
struct UF_DRF_appended_text_s {
    int location = NX_APPENDED_TEXT_BEFORE;
    int num_lines = 0;
    char** text = nullptr;
};
using UF_DRF_appended_text_t = UF_DRF_appended_text_s;
// Replaces the appended texts of an associative dimension or ordinate with the entries (count 0
// clears them; the lines are copied). NX_status_bad_tag for a null or dead tag,
// NX_status_wrong_type for an object that is no associative dimension (an assorted parts one
// among them), NX_status_null_argument for entries, a line array or a line missing,
// NX_status_bad_value for a count outside 0..NX_APPENDED_TEXT_LOCATIONS, a location outside
// 0..3 or given twice, a line count outside 1..NX_APPENDED_TEXT_LINES_MAX, a line longer than
// NX_APPENDED_TEXT_LINE_MAX (read no further than one past it) or holding a line break. Nothing
// changes on a refusal.
int UF_DRF_set_appended_text(tag_t dimension, int count, const UF_DRF_appended_text_t* entries);

// Ours: the appended texts a dimension keeps, in the order they were set (none: empty).
// NX_status_bad_tag and NX_status_wrong_type as UF_DRF_set_appended_text's.
struct Nx_Appended_Text {
    int location = NX_APPENDED_TEXT_BEFORE;
    std::vector<std::string> lines;
};
int nx_ask_appended_text(tag_t dimension, std::vector<Nx_Appended_Text>* entries);

// --- What a reader asks of a dimension whole (platform/nx/annotations/dimension_info.cpp).
// Every dimension (UF_dimension_type) answers: an associative one what it draws as measured
// now, an assorted parts one its pieces, an ordinate origin its point, a PMI dimension without
// records its subtype and origin only. The texts' sizes are the dimension's text preferences
// and its arrows' look its arrowhead preferences.

// One line of a text: its characters (NUL-ended) and their count; num_ints the count of the
// integer codes NX keeps beside it (none here).
struct UF_DRF_dim_text_line_s {
    char* string = nullptr;
    int num_chars = 0;
    int num_ints = 0;
};
struct UF_DRF_dim_text_info_s {
    int text_font = 0;
    double size = 0;
    double angle = 0; // degrees
    double origin[3] = {0, 0, 0};
    double length = 0; // the longest line's characters times the size
    double height = 0; // the lines' count times the size
    double distance = 0;
    double aspect_ratio = 0;
    double gap = 0;
    double line_spacing = 0;
    int num_lines = 0;
    UF_DRF_dim_text_line_s* text = nullptr;
};
// A line set: its segments (NX_ASSORT_SEGMENT_VALUES doubles each: start x, y, end x, y) and the
// objects it is associated with (an extension line its measured object's record).
struct UF_DRF_dim_line_info_s {
    int num_segments = 0;
    double* segments = nullptr;
    int num_assoc_objs = 0;
    UF_DRF_object_s* assoc_objs = nullptr;
};
struct UF_DRF_dim_arc_info_s {
    double center[3] = {0, 0, 0};
    double radius = 0;
    double start_angle = 0; // radians
    double end_angle = 0;
};
struct UF_DRF_dim_arrow_info_s {
    int type = 0; // Nx_Arrowhead_Type
    int filled = 0;
    double origin[3] = {0, 0, 0};
    double angle = 0;          // direction, radians
    double included_angle = 0; // degrees
    double height = 0;
    double width = 0;
};
struct UF_DRF_dimension_info_s {
    int num_text = 0;
    UF_DRF_dim_text_info_s* text_info = nullptr;
    int num_lines = 0;
    UF_DRF_dim_line_info_s* line_info = nullptr;
    int num_arcs = 0;
    UF_DRF_dim_arc_info_s* arc_info = nullptr;
    int num_arrows = 0;
    UF_DRF_dim_arrow_info_s* arrow_info = nullptr;
};
using UF_DRF_dimension_info_t = UF_DRF_dimension_info_s;
// The dimension's type (its subtype, 1..20), origin (UF_DRF_ask_origin's) and information
// (*info allocated: UF_DRF_free_dimension it). NX_status_bad_tag for a null or dead tag,
// NX_status_wrong_type for another object, NX_status_null_argument; *info null then.
int UF_DRF_ask_dim_info(tag_t dimension, int* type, double origin[3],
                        UF_DRF_dimension_info_t** info);
// Frees what UF_DRF_ask_dim_info gave and clears *info (a null *info: nothing to free);
// NX_status_bad_value for a block it did not give.
int UF_DRF_free_dimension(UF_DRF_dimension_info_t** info);

// --- A dimension's texts as their records give them (UF_DRF_ask_draft_aid_text_info answers a
// dimension too, UF_DRF_ask_annotation_text_box boxes them all), and the frames drawn round them
// (platform/nx/annotations/dimension_texts.cpp). Every dimension has its value text (type
// NX_DIM_TEXT_VALUE, the walk's form 1 text) and, when it has any, its appended text
// (NX_DIM_TEXT_APPENDED_AFTER, the walk's form 7 text); nx_set_dimension_texts gives it others.
// Each has its kind's text preferences (the value's for the dual, tolerance and prefix texts, the
// appended text's for the appended kinds), the value text's angle, its length and height as the
// text box lays it out. Their records' order: the value text, unless one was given, then the
// texts given in their order, then its own appended text. In the annotation data walk each is a
// text item of the form its type's number names, its lines the segments. An assorted parts
// dimension keeps the strings it was made from: it has no text records.
constexpr int NX_DIM_TEXT_VALUE = 1;
constexpr int NX_DIM_TEXT_DUAL = 2;
constexpr int NX_DIM_TEXT_TOLERANCE = 3;
constexpr int NX_DIM_TEXT_DUAL_TOLERANCE = 4;
constexpr int NX_DIM_TEXT_PREFIX = 5;
constexpr int NX_DIM_TEXT_APPENDED = 6;
constexpr int NX_DIM_TEXT_APPENDED_AFTER = 7;
// The most texts nx_set_dimension_texts takes, lines a text and bytes a line (ours).
constexpr int NX_DIM_TEXTS_MAX = 16;
constexpr int NX_DIM_TEXT_LINES_MAX = 64;
constexpr int NX_DIM_TEXT_LINE_MAX = 1024;
// Frames drawn round the texts, in the annotation data walk like any line (after the
// dimension's own lines) and boxed with the texts' lines: the four lines (form
// NX_ANN_LINE_BASIC_TOL_BOX: bottom, right, top, left) of a basic tolerance box round the value
// text, the six (form NX_ANN_LINE_DUAL_BRACKET: a "[" then a "]", each its upright, its top and
// its bottom tick) of the brackets round the first dual text. Each stands off its text's glyphs
// (its widest line across, its glyphs' tops to its lowest baseline) by NX_DIM_FRAME_CLEARANCE
// text sizes; a bracket's ticks are NX_DIM_BRACKET_TICK text sizes long. A text whose
// preferences give it no size, or that lays out no glyph, has no frame drawn round it.
constexpr int NX_DIM_FRAME_BASIC_BOX = 1;
constexpr int NX_DIM_FRAME_DUAL_BRACKETS = 2;
constexpr double NX_DIM_FRAME_CLEARANCE = 0.25;
constexpr double NX_DIM_BRACKET_TICK = 0.25;
struct Nx_Dimension_Text_Spec {
    int type = NX_DIM_TEXT_DUAL;  // NX_DIM_TEXT_VALUE .. NX_DIM_TEXT_APPENDED_AFTER
    double origin[3] = {0, 0, 0}; // in the dimension's plane
    std::vector<std::string> lines;
};
// Ours, for tests and the part file: the texts a dimension shows beside its value text and
// appended text (a value text given replaces its own, and gives a PMI dimension without data
// one; those set before are replaced, none clears them) and its frames (NX_DIM_FRAME_* flags, 0
// none). NX_status_bad_tag for a dead tag, NX_status_wrong_type for another object (an assorted
// parts dimension among them), NX_status_bad_value for more than NX_DIM_TEXTS_MAX texts, a type
// outside the range, more than one value text, a text without lines or with more than
// NX_DIM_TEXT_LINES_MAX, a line longer than NX_DIM_TEXT_LINE_MAX bytes or holding a NUL or a
// line end, an origin not finite, other flags, or the brackets without a dual text. Nothing
// changes on a refusal.
int nx_set_dimension_texts(tag_t dimension, const std::vector<Nx_Dimension_Text_Spec>& texts,
                           int frames);
// Ours: whether nx_set_dimension_texts takes the texts and frames (the part file's check too).
bool nx_valid_dimension_texts(const std::vector<Nx_Dimension_Text_Spec>& texts, int frames);

// Whether a dimension is a reference dimension (its PMI data's flag, nx_set_pmi_dimension_data):
// *reference_type NX_DIM_REFERENCE or NX_DIM_NOT_REFERENCE. NX_status_bad_tag,
// NX_status_wrong_type for another object, NX_status_null_argument.
constexpr int NX_DIM_NOT_REFERENCE = 0;
constexpr int NX_DIM_REFERENCE = 1;
int UF_DRF_ask_dim_reference_type(tag_t dimension, int* reference_type);
// A dimension's text lines as shown in the view (ours: alike in every view; NULL_TAG the work
// view): every line of its texts in their records' order, allocated (UF_free_string_array;
// count 0 and null for none). NX_status_bad_tag for a dead dimension or view,
// NX_status_wrong_type for another object (or a view that is none), NX_status_null_argument.
int UF_DRF_ask_dimension_text(tag_t dimension, tag_t view, int* num_lines, char*** lines);

// The PMI data of a dimension and hole features as data: platform/nx/nx_open.h.

// Whether a horizontal or vertical ordinate dimension hangs on an associative origin (none is
// made by the stand-in: false). NX_status_wrong_type for another object.
int UF_DRF_has_associative_origin(tag_t dimension, int* has_origin);
struct UF_DRF_associative_origin_s {
    int origin_type = 0;
    tag_t associated_view = NULL_TAG;
};
// The associative origin and its point; NX_status_bad_value for a dimension without one (every
// dimension of the stand-in), NX_status_wrong_type for another object.
int UF_DRF_ask_associative_origin(tag_t dimension, UF_DRF_associative_origin_s* origin,
                                  double point[3]);
// An ordinate origin as made: quadrant code, display flag, name, arrow line type and symbol font
// (the stand-in draws neither: 0), its association records (allocated: UF_free it).
struct UF_DRF_ordorigin_info_s {
    int pos_quad = 0;
    int display = 0;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    int arrow_line_type = 0;
    int symbol_font = 0;
    int num_assoc_objs = 0;
    UF_DRF_object_s* assoc_objs = nullptr;
};
// NX_status_wrong_type for an object that is no ordinate origin.
int UF_DRF_ask_ordorigin_info(tag_t origin, UF_DRF_ordorigin_info_s* info);

// --- What a drafting object is associated with, a smart point's parents and the part
// occurrence an exploded view's shadow stands for.

// One associativity entry of a drafting object: the object it is attached to (NULL_TAG: none),
// a second object (an intersection's), the view it was attached in and how a point is taken on
// the object (a dimension's association type, NX_DRF_ASSOC_* of nx_uf_dimensions.h), and the
// point it is attached at, in model coordinates.
struct UF_DRF_assoc_data_s {
    tag_t assoc_object_1 = NULL_TAG;
    tag_t assoc_object_2 = NULL_TAG;
    tag_t object_view = NULL_TAG;
    int point_type = 0;
    double assoc_point[3] = {0, 0, 0};
};
using UF_DRF_assoc_data_t = UF_DRF_assoc_data_s;

// The most entries a drafting object keeps, and the most parents a point keeps (ours).
constexpr int NX_ASSOC_ENTRIES_MAX = 10000;
constexpr int NX_POINT_PARENTS_MAX = 1000;

// The associativity entries of an alive drafting object (a type nx_create_pmi_object takes): an
// associative dimension's from its associations (object, second object, view, association
// type; point (0, 0, 0)), a label's or GD&T symbol's from its leader's object (when it has one;
// point the model position its leader ends at), any other's those nx_set_associativity_data gave
// it. The entries come as kept, an object since deleted
// among them. An allocated array the caller frees with UF_free (count 0 and null for none).
// NX_status_bad_tag for a dead tag, NX_status_wrong_type for another object,
// NX_status_null_argument for a missing output.
int UF_DRF_ask_associativity_data(tag_t object, int* count, UF_DRF_assoc_data_t** entries);

// Ours, for tests: the associativity entries of a drafting object that is no associative
// dimension and no label (those answer from what they were made with), replacing any before
// (count 0 clears them). Each entry's object 1 and object 2 are NULL_TAG (none: a position, say)
// or alive objects of the drafting object's part, its view NULL_TAG or a model view of that part,
// its point finite. NX_status_bad_tag for a dead drafting object or entry
// object or view, NX_status_wrong_type for another object (or a view that is none),
// NX_status_null_argument for entries missing with a count, NX_status_bad_value for a count
// outside 0..NX_ASSOC_ENTRIES_MAX, an object or view of another part or a point not finite. Nothing changes on a
// refusal.
int nx_set_associativity_data(tag_t object, int count, const UF_DRF_assoc_data_t* entries);

// Parent selectors of UF_SO_ask_parents: the faces and edges a point was made on, with whatever
// else it was made from, in the order given.
constexpr int UF_SO_ASK_FACES_AND_EDGES = 26;
// Ours: an object type a smart point may list among its parents that is no model object (its
// readers pass it over).
constexpr int NX_smart_scalar_type = 215;

// The parents of an alive point (UF_point_type) by the selector: those that are still alive or
// consumed, in the order given. An allocated array the caller frees with UF_free (count 0 and
// null for none; a smart model instance: below). NX_status_bad_tag for a dead tag,
// NX_status_wrong_type for another object, NX_status_bad_value for another selector,
// NX_status_null_argument for a missing output.
int UF_SO_ask_parents(tag_t object, int selector, int* count, tag_t** parents);

// Ours, for tests: the parents of an alive point (replacing any before; count 0 clears them):
// alive objects of the point's part, the point itself not among them. NX_status_bad_tag for a dead
// point or parent, NX_status_wrong_type for another object, NX_status_null_argument for parents
// missing with a count, NX_status_bad_value for a count outside 0..NX_POINT_PARENTS_MAX, the
// point among its parents or a parent of another part. Nothing changes on a refusal.
int nx_set_point_parents(tag_t point, int count, const tag_t* parents);

// A smart model instance (UF_smart_object_type, of nx_create_smart_model_instance) as a smart
// object: it has no parents (UF_SO_ask_parents with UF_SO_ASK_FACES_AND_EDGES answers
// NX_status_so_no_parents, count 0 and null), its children by UF_SO_ASK_CHILDREN_ALL are what
// was made with it: its product definition, then that one's product attributes in order (an
// allocated array freed with UF_free, count 0 and null for none), and the scale of its transform
// is 1 (ours are never scaled). NX_status_bad_tag, NX_status_wrong_type for another object (a
// bare PMI object of the type among them), NX_status_bad_value for another selector,
// NX_status_null_argument for a missing output; the outputs are 0 and null on a failure.
constexpr int NX_status_so_no_parents = 1105043;
constexpr int UF_SO_ASK_CHILDREN_ALL = 11;
int UF_SO_ask_children(tag_t object, int selector, int* count, tag_t** children);
int UF_SO_ask_scale_of_xform(tag_t object, double* scale);

// Ours: the other object types an annotation may be associated with: an instance seen through an
// assembly, a PMI object of the class interface; and a part occurrence's subtype that stands, in
// an exploded view, for another part occurrence (UF_ASSEM_ask_exploded_object).
constexpr int NX_instance_occurrence_type = 68;
constexpr int NX_pmi_object_type = 144;
constexpr int NX_shadow_part_occurrence_subtype = 2;

// The part occurrence that a shadow part occurrence (UF_component_type of subtype
// NX_shadow_part_occurrence_subtype, an exploded view's stand-in for a part occurrence) stands
// for. The stand-in makes no shadow part occurrences: any other alive object is
// NX_status_wrong_type, a dead tag NX_status_bad_tag, a null output NX_status_null_argument;
// *part_occ NULL_TAG on a failure.
int UF_ASSEM_ask_exploded_object(tag_t shadow, tag_t* part_occ);
