// The function interface of the NX stand-in, continued: drafting objects made from loose pieces
// (assorted parts dimensions and drafting aids), the drafting preferences each drafting object
// keeps, its inspection display and its view dependence. The rules of nx_uf.h's opening hold.
//
// An assorted parts object lies in a plane: the WCS at its creation in modelling display, or the
// current drawing in drawing display (then its positions are drawing coordinates; it goes when
// the drawing is deleted). It is made view dependent on the work view (on none when the part has
// only its own work view, no view object), or on the drawing's own sheet view "<drawing>@0", and
// keeps a copy of the drafting preferences in force when it was made.
#pragma once

#include "platform/nx/nx_tokens.h"

// The doubles of one item of each record.
constexpr int NX_ASSORT_ARC_VALUES = 5;     // centre x, y, radius, start and end angle (radians)
constexpr int NX_ASSORT_ARROW_VALUES = 3;   // x, y, direction angle (radians)
constexpr int NX_ASSORT_SEGMENT_VALUES = 4; // start x, y, end x, y
constexpr int NX_ASSORT_TEXT_VALUES = 2;    // x, y of the string's origin
// NX's arrowhead types, as the drafting preference "Arrowhead 1 Type" numbers them (and the
// filled arrow an assorted parts arrow also takes).
enum Nx_Arrowhead_Type : int {
    NX_ARROWHEAD_CLOSED = 1,
    NX_ARROWHEAD_OPEN = 2,
    NX_ARROWHEAD_ARCH_CROSS = 3,
    NX_ARROWHEAD_DOT = 4,
    NX_ARROWHEAD_ORIGIN_SYMBOL = 5,
    NX_ARROWHEAD_NONE = 6,
    NX_ARROWHEAD_FILLED = 7,
};
// The inspection display of a dimension (UF_DRF_set_dim_inspection_type).
constexpr int NX_DIM_INSPECTION_NONE = 0;
constexpr int NX_DIM_INSPECTION_ON = 1;

// The four records an assorted parts object is made from, each prepared by its init call (no
// items, no arrays) and filled by the caller; the arrays stay the caller's.
// Arcs: count, one integer a arc (its flag), NX_ASSORT_ARC_VALUES doubles a arc.
struct UF_DRF_assortpart_arc_s {
    int count = 0;
    int* flags = nullptr;
    double* data = nullptr;
};
// Arrows: count, one NX arrowhead type a arrow, NX_ASSORT_ARROW_VALUES doubles a arrow.
struct UF_DRF_assortpart_arrow_s {
    int count = 0;
    int* types = nullptr;
    double* data = nullptr;
};
// Lines: count of line entries, the number of segments of each, NX_ASSORT_SEGMENT_VALUES
// doubles a segment (all entries' segments one after another).
struct UF_DRF_assortpart_line_s {
    int count = 0;
    int* segments = nullptr;
    double* data = nullptr;
};
// Texts: count of strings, one integer a string (its flag), NX_ASSORT_TEXT_VALUES doubles a
// string, the strings (NUL-ended annotation texts).
struct UF_DRF_assortpart_text_s {
    int count = 0;
    int* flags = nullptr;
    double* data = nullptr;
    char** strings = nullptr;
};
using UF_DRF_assortpart_arc_t = UF_DRF_assortpart_arc_s;
using UF_DRF_assortpart_arrow_t = UF_DRF_assortpart_arrow_s;
using UF_DRF_assortpart_line_t = UF_DRF_assortpart_line_s;
using UF_DRF_assortpart_text_t = UF_DRF_assortpart_text_s;

// Empty records: count 0, no arrays.
int UF_DRF_init_assortpart_arc(UF_DRF_assortpart_arc_t* arcs);
int UF_DRF_init_assortpart_arrow(UF_DRF_assortpart_arrow_t* arrows);
int UF_DRF_init_assortpart_line(UF_DRF_assortpart_line_t* lines);
int UF_DRF_init_assortpart_text(UF_DRF_assortpart_text_t* texts);

// A new assorted parts dimension (UF_dimension_type, UF_dim_assorted_parts_subtype) or drafting
// aid (UF_drafting_entity_type, UF_draft_assorted_parts_subtype) of the work part from the four
// records, copied as given (the caller's arrays are not kept). A negative count, a negative
// segment count, more values than an int counts, a missing array or string where the count asks
// for one, or a value that is not finite (no part file holds it) is NX_status_bad_value and makes
// no object (*tag NULL_TAG); a null record NX_status_null_argument.
int UF_DRF_create_assortpart_dim(const UF_DRF_assortpart_arc_t* arcs,
                                 const UF_DRF_assortpart_arrow_t* arrows,
                                 const UF_DRF_assortpart_line_t* lines,
                                 const UF_DRF_assortpart_text_t* texts, tag_t* tag);
int UF_DRF_create_assortpart_aid(const UF_DRF_assortpart_arc_t* arcs,
                                 const UF_DRF_assortpart_arrow_t* arrows,
                                 const UF_DRF_assortpart_line_t* lines,
                                 const UF_DRF_assortpart_text_t* texts, tag_t* tag);

// What an assorted parts object was made from, in the records' form: the arrays allocated (none
// for a count 0; nx_free_assorted_parts frees them and empties the records, leaving arrays not
// ours alone). NX_status_wrong_type for any other object.
int nx_ask_assorted_parts(tag_t object, UF_DRF_assortpart_arc_t* arcs,
                          UF_DRF_assortpart_arrow_t* arrows, UF_DRF_assortpart_line_t* lines,
                          UF_DRF_assortpart_text_t* texts);
void nx_free_assorted_parts(UF_DRF_assortpart_arc_t* arcs, UF_DRF_assortpart_arrow_t* arrows,
                            UF_DRF_assortpart_line_t* lines, UF_DRF_assortpart_text_t* texts);
// The plane an assorted parts object or a note lies in: the drawing it was made on (NULL_TAG: none), and
// the WCS it was made in (matrix rows X, Y, Z; origin), identity and 0 for one made on a drawing.
// A note from a part file that kept none answers identity and 0. NX_status_wrong_type for any
// other object (its plane is not kept).
int nx_ask_drafting_plane(tag_t object, tag_t* drawing, double matrix[9], double origin[3]);

// Changes the drafting preferences a drafting object keeps (a dimension, drafting aid or
// sketch dimension; one that kept none keeps these), as UF_DRF_set_preferences checks them:
// finite reals, symbols of 1..NX_DRF_SYMBOL_MAX printable characters, else NX_status_bad_value.
// UF_DRF_ask_object_preferences (nx_uf_sket_reading.h) reads them.
int UF_DRF_set_object_preferences(tag_t object, const int integers[NX_DRF_INTEGER_PREFERENCES],
                                  const double reals[NX_DRF_REAL_PREFERENCES],
                                  const char* radius_symbol, const char* diameter_symbol);
// The inspection display of a dimension (NX_DIM_INSPECTION_*; NONE until set), of any subtype:
// NX_status_wrong_type for any other object, NX_status_bad_value for another value.
int UF_DRF_set_dim_inspection_type(tag_t dimension, int type);
int nx_ask_dim_inspection_type(tag_t dimension, int* type);

// Makes a drafting object (a dimension or drafting aid) view dependent on the named view of the
// work part (a model view, "<drawing>@0" a drawing's sheet view), or, with "", independent of
// views. An unknown view name is NX_VIEW_STATUS_NO_VIEW, another object NX_status_wrong_type, an
// object of another part NX_status_bad_value. uc6409 (nx_uf_reading.h) asks it.
int uc6401(const char* view_name, tag_t object);

// --- Section lines (UF_section_line_type) of a drawing: where a section view cuts its parent
// view, a path of segments (NX_section_segment_type), each a line or arc of the drawing, some
// with an arrow. Saved with the part.
// The kinds UF_DRAW_ask_sxline_type gives, each read by its own call below.
constexpr int UF_DRAW_simple_sxline = 1;
constexpr int UF_DRAW_stepped_sxline = 2;
constexpr int UF_DRAW_revolved_sxline = 3;
constexpr int UF_DRAW_half_sxline = 4;
// Segment types: one that carries an arrow, a cut and a bend (ours besides the arrow's).
constexpr int UF_DRAW_sxseg_arrow = 1;
constexpr int UF_DRAW_sxseg_cut = 2;
constexpr int UF_DRAW_sxseg_bend = 3;
// Arrow styles: closed and empty, open, filled.
constexpr int UF_DRAW_sxline_arrow_closed = 1;
constexpr int UF_DRAW_sxline_arrow_open = 2;
constexpr int UF_DRAW_sxline_arrow_filled = 3;
struct UF_DRAW_sxline_display_s {
    double arrow_length = 0;
    double arrow_angle = 0; // degrees
    int arrow_style = UF_DRAW_sxline_arrow_closed;
};
int UF_DRAW_ask_sxline_display(tag_t sxline, UF_DRAW_sxline_display_s* display);
int UF_DRAW_ask_sxline_type(tag_t sxline, int* type);
// A section line of the call's kind (NX_status_wrong_type for another): its arrow direction
// (drawing coordinates), parent view, the section views it makes and its segments in path
// order (*sxviews and *segments: UF_free them).
int UF_DRAW_ask_simple_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                              int* sxview_count, tag_t** sxviews, int* segment_count,
                              tag_t** segments);
int UF_DRAW_ask_stepped_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                               int* sxview_count, tag_t** sxviews, int* segment_count,
                               tag_t** segments);
int UF_DRAW_ask_revolved_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                                int* sxview_count, tag_t** sxviews, int* segment_count,
                                tag_t** segments);
int UF_DRAW_ask_half_sxline(tag_t sxline, double arrow_direction[3], tag_t* parent_view,
                            int* sxview_count, tag_t** sxviews, int* segment_count,
                            tag_t** segments);
// A segment's type and its curve (a line or an arc object of the drawing).
int UF_DRAW_ask_sxline_sxseg(tag_t segment, int* type, tag_t* curve);
// Whether the view is a section view some section line makes.
int UF_DRAW_is_sxview(tag_t view, logical* is_section_view);
// Ours, for tests: a section line on a drawing of the work part. Each segment is a line from
// start to end, or an arc (centre, radius, angles in radians, in the drawing's plane); its curve
// is made on the drawing with the colour, font and width given. Views are the drawing's member
// views; kind, styles and segment types as above, at least one segment, at most
// NX_SXLINE_SEGMENT_MAX. NX_status_bad_value otherwise.
constexpr int NX_SXLINE_SEGMENT_MAX = 256;
struct Nx_Section_Segment_Spec {
    int type = UF_DRAW_sxseg_cut;
    bool arc = false;
    double start[3] = {};
    double end[3] = {};
    double centre[3] = {};
    double radius = 0;
    double start_angle = 0, end_angle = 0;
    int colour = 1, font = 1, width = 0;
};
struct Nx_Section_Line_Spec {
    tag_t drawing = NULL_TAG;
    int kind = UF_DRAW_simple_sxline;
    double arrow_direction[3] = {1, 0, 0};
    tag_t parent_view = NULL_TAG;
    const tag_t* section_views = nullptr;
    int section_view_count = 0;
    const Nx_Section_Segment_Spec* segments = nullptr;
    int segment_count = 0;
    UF_DRAW_sxline_display_s display;
};
int nx_create_section_line(const Nx_Section_Line_Spec* spec, tag_t* sxline);

// --- Kanji notes (UF_kanji_note_type) of a drawing: lines of JIS X 0208 codes (row x 100 +
// cell), each line its count n then n codes, a count of 0 ending them, within
// NX_KANJI_DATA_MAX ints (a full array has no 0). Saved with the part.
constexpr int NX_KANJI_DATA_MAX = 700;
// The note's line data, text density (1..3), size factor, angle (degrees), origin, a value NX
// keeps and nothing reads, and its character height, width and gap.
int uf5506(tag_t note, int line_data[NX_KANJI_DATA_MAX], int* density, double* size_factor,
           double* angle, double origin[3], double* unused, double* height, double* width,
           double* gap);
// Ours, for tests: a kanji note on the drawing (NULL_TAG: the current one) in the colour; the
// data copied as given (at most NX_KANJI_DATA_MAX ints; rows and cells are not checked, as NX's
// files may hold any), sizes finite. NX_status_bad_value otherwise.
struct Nx_Kanji_Note_Spec {
    tag_t drawing = NULL_TAG;
    const int* line_data = nullptr;
    int data_count = 0;
    int density = 1;
    double size_factor = 1, angle = 0;
    double origin[3] = {};
    double height = 3.5, width = 3.5, gap = 0;
    int colour = 1;
};
int nx_create_kanji_note(const Nx_Kanji_Note_Spec* spec, tag_t* note);
