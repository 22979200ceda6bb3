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
