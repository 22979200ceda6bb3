// Drafting records of the neutral model: the dimension2 annotation with its sub-records, the
// older type-11 dimension, drawings, views, 3D views and cross hatches, with their creators,
// copies and frees. The text record (type 4) is in structure_records.h. Coordinates of
// annotations are 2D in the annotation's plane; the first text block's orient (column form) and
// origin.z place that plane in model space.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "maths/vecmath.h"

struct GCO_Text;

// ---- dimension2 (entity type 37)

constexpr int DIM2_UNITS_SIZE = 8;
constexpr int DIM2_FONT_NAME_SIZE = 16;

struct GCO_Dim2_Value_Format {
    int32_t value_show;
    int32_t linear_precision;
    int32_t toler_precision;
    int32_t fraction_denominator;
    char angular_precision; // 'd' decimal, 'l' linear, 'm' minutes, 's' seconds
    char decimal_separator;
    char suppress_trailing_zeros; // 'n' keeps them
    char tolerance_show;          // 'n' hides the tolerance
    int32_t tolerance_type;
    int32_t tolerance_site;
    char units[DIM2_UNITS_SIZE]; // NUL-ended
};

struct GCO_Dim2_Appearance {
    int32_t standard;
    int32_t dual_mode_display;
    int32_t dual_mode_position;
    GCO_Dim2_Value_Format* first_value;
    GCO_Dim2_Value_Format* dual_value; // null: no dual value
    int32_t presentation_type;
    int32_t folded;
    int32_t text_pos;
    double break_pos;
};

struct GCO_Text_Frame {
    int32_t type; // TEXT_FRAME_*
    double length;
    double height;
    double end_size;
    int32_t colour;
    int32_t int_colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t ngraphics;
    int32_t* graphics; // the graphics entries that draw the frame
};

struct GCO_Text_Score {
    int32_t type;
    int32_t colour;
    double dist;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t graphics;
};

// nchars 32-bit units: one character code each, or, when the owning sub-text's font_id is
// DIM2_FONT_UTF8, a NUL-ended UTF-8 byte string in the same 4 x nchars bytes.
struct GCO_Char_String {
    int32_t nchars;
    int32_t* gco_chars;
};

// The buffer read as UTF-8 bytes (4 x nchars of them).
inline char* dim2_string_chars(const GCO_Char_String* s)
{
    return reinterpret_cast<char*>(s->gco_chars);
}

// A stored character code as a byte value 0-255 (a code stored from a signed byte reads
// negative).
inline int zid_char_code(int32_t stored)
{
    return stored < 0 ? stored + ZID_CHAR_WRAP : stored;
}

struct GCO_Dim2_Subtext_Params {
    double height;
    double slant;
    double width;
    double line_spacing;
    double inter_char_spacing;
    int32_t colour;
    int32_t font_id; // DIM2_FONT_UTF8: the string holds UTF-8 bytes
    char font_name[DIM2_FONT_NAME_SIZE];
    int32_t text_density;
    double text_width;
};

struct GCO_Dim2_Subtext {
    int32_t nline;
    GCO_Char_String* string;
    int32_t origin_in_use; // Dim2_Origin_Use
    Vec2 origin;
    double radius;
    GCO_Dim2_Subtext_Params params;
    GCO_Text_Frame* frame;
    GCO_Text_Score* score;
};

struct GCO_Dim2_Block_Params {
    char justification;  // 'l', 'c', 'r'
    char vjustification; // 'b', 'm', 't'
    char horiz_just;
    char proportional;
    char mirror;
    char direction;
    double base_angle; // radians
};

// A text block of a dimension2.
struct Gco_char_block2 {
    int32_t text_type;
    int32_t nlines;
    int32_t nstxt;
    GCO_Dim2_Subtext** stxt;
    Vec3 origin; // z: the height of the annotation plane
    GCO_Dim2_Block_Params params;
    Mat3 orient; // axes of the annotation plane as columns
    int32_t orientation_relative_to;
    int32_t text_orientation;
    double text_to_dim_line_dist;
    GCO_Text_Frame* frame;
    GCO_Text_Score* score;
};

struct Dim2_Line {
    Vec2 start;
    Vec2 end;
};

struct Dim2_Arc {
    Vec2 origin;
    double radius;
    double start_angle; // radians; a full circle ends at start_angle + 2 pi
    double end_angle;
};

// The geometry of a graphics entry by its sub_type (Dim2_Geometry).
union Dim2_Graphics_Geometry {
    Dim2_Line dim_line;
    Dim2_Arc dim_arc;
    int32_t dim_conic;  // gco id
    int32_t dim_pcurve; // gco id
    int32_t dim_fsol;   // gco id
};

// One piece of 2D geometry of an annotation (also a cross-hatch boundary member).
struct GCO_Dim2_Graphics {
    int32_t type;     // Dim2_Role
    int32_t sub_type; // Dim2_Geometry
    Dim2_Graphics_Geometry dim_graphics;
    char visible; // 'n' invisible
    int32_t colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    int32_t nsymbols;
    int32_t* term_symbols; // indices into the dimension2's term_symbols
};

struct GCO_Dim2_Term_Symbol {
    int32_t type;     // Term_Symbol_Kind (a weld symbol for dim_type 15)
    int32_t sub_type; // Term_Symbol_Variant
    int32_t assoc_graphics;
    int32_t location; // 0 undefined, 1 start, 2 end
    char visible;
    double length;
    double diam;
    double angle; // degrees
    int32_t symbol_in;
    int32_t colour;
    int32_t int_colour;
    int32_t line_font;
    int32_t line_density;
    double line_width;
    Vec2 position;
    int32_t ngraphics; // non-zero: already drawn
    int32_t* graphics;
};

struct GCO_Dim2_Datum {
    int32_t he_id; // gco id of the datum entity
    int32_t picture;
    int32_t type;      // Dim2_Datum_Kind
    int32_t dim_point; // DATUM_END_*, a tangency parameter, a vertex id, or DATUM_NO_POINT
};

struct GCO_Dimension2 {
    int32_t record_type; // 37
    int32_t dim_type;    // Dim2_Kind
    int32_t sub_type;
    GCO_Dim2_Appearance* appearance;
    int32_t picture_number;
    int32_t nvals;
    double value_factor;
    double* value;
    double* lower_tol_value;
    double* upper_tol_value;
    double* dual_lower_tol_value; // only with an appearance's dual_value
    double* dual_upper_tol_value;
    int32_t ntext;
    Gco_char_block2** text;
    double dim_angle;  // degrees
    double proj_angle; // degrees
    char associative;
    int32_t ngraphics;
    GCO_Dim2_Graphics** graphics;
    int32_t nsymbols;
    GCO_Dim2_Term_Symbol** term_symbols;
    int32_t ndatum;
    GCO_Dim2_Datum** datum;
};

// ---- the type-11 dimension

constexpr int DIM_TEXT_SLOTS_PER_VALUE = 4; // value_text ... suffix hold 4 x nvals slots
constexpr int DIM_EXTRA_TEXTS = 10;         // slots of the text list
constexpr int DIM_MODE_SIZE = 8;

struct GCO_Dim_Appearance {
    int32_t standard;
    char value_show;
    char prefix_show;
    char suffix_show;
    char text_show;
    int32_t linear_precision;
    int32_t toler_precision;
    char angular_precision;
    char decimal_separator;
    char tolerance_show;
    char tolerance_type[DIM_MODE_SIZE];
    char dual_mode;
    char first_mode[DIM_MODE_SIZE];
    char second_mode[DIM_MODE_SIZE];
    int32_t arrow_type;
    char arrows_in;
    double arrow_diam;
    double arrow_length;
};

struct GCO_Dim_Line {
    char visible;
    char start_arrow;
    char end_arrow;
    Vec2 start;
    Vec2 end;
};

struct GCO_Dim_Arc {
    char visible;
    char start_arrow;
    char end_arrow;
    Vec2 origin;
    double radius;
    double start_angle;
    double end_angle;
};

struct GCO_Dimension {
    int32_t record_type; // 11
    int32_t dim_type;
    int32_t sub_type;
    GCO_Dim_Appearance* appearance;
    int32_t picture_number;
    int32_t nvals;
    double value_factor;
    double* value;
    double* lower_tol_value;
    double* upper_tol_value;
    GCO_Text** value_text; // 4 x nvals slots, the used ones first
    GCO_Text** upper_tol_text;
    GCO_Text** lower_tol_text;
    GCO_Text** prefix;
    GCO_Text** suffix;
    GCO_Text** text; // 10 slots, the used ones first
    double dim_angle;
    double proj_angle;
    char associative;
    int32_t ndimline;
    GCO_Dim_Line** dimline;
    int32_t nextline;
    GCO_Dim_Line** extline;
    int32_t ndimarc;
    GCO_Dim_Arc** dimarc;
    int32_t ndatum;
    GCO_Dim2_Datum** datum;
};

// Slots of each text list of a type-11 dimension.
inline long long dimension_text_slots(const GCO_Dimension* d)
{
    return (long long)DIM_TEXT_SLOTS_PER_VALUE * d->nvals;
}

// ---- drawings, views, 3D views

// A mask of n bits is ceil(n / 16) 16-bit words; bit k is bit (7 - k mod 8) of byte k / 8.
constexpr int DRAFT_MASK_BITS = 256;
inline long long draft_mask_words(long long bits)
{
    if (bits < 0) bits = -bits;
    return (bits + 15) / 16;
}

struct Draft_Extents {
    Vec2 min_extent;
    Vec2 max_extent;
};

struct GCO_Drawing {
    int32_t record_type; // 14
    char* name;
    int32_t number; // entities on the sheet carry it as realm_id
    double units;
    Draft_Extents extents;
    double scale;
    int32_t view_count;
    int32_t* view_ids; // he_id of each view on the sheet
    int32_t layer_mask_count;
    uint16_t* layer_mask;
    int32_t entity_mask_count;
    uint16_t* entity_mask;
    int32_t creation_date;
    int32_t last_modification_date;
};

struct GCO_View_Parms {
    int32_t hidden_line; // 0 display, 1 remove, 2 undefined
    int32_t hidden_line_colour;
    int32_t hidden_line_font;
    int32_t hidden_line_density;
    double hidden_line_width;
    int32_t smooth_edges; // 0 remove, 1 display, 2 undefined
    int32_t smooth_edge_colour;
    int32_t smooth_edge_font;
    int32_t smooth_edge_density;
    double smooth_edge_width;
    int32_t silhouettes;
    int32_t section_background;
    int32_t section_xhatch;
};

struct GCO_View {
    int32_t record_type; // 15
    char* name;
    int32_t number;     // entities drawn in the view carry it as realm_id
    int32_t drawing_id; // he_id of the drawing's slot
    Draft_Extents extents;
    double zmin;
    double zmax;
    Vec2 scale;
    Vec2 model_origin;
    Mat3 model_to_draw; // model point p to the view: model_to_draw . p (column form)
    int32_t layer_mask_count;
    uint16_t* layer_mask;
    int32_t entity_mask_count;
    uint16_t* entity_mask;
    int32_t draw_data; // 1: draw_angle and draw_tr are valid
    double draw_angle; // radians
    double draw_tr[2];
    GCO_View_Parms* parms;
    int32_t view_type; // 0 normal, 1 section, 2 detail
    int32_t parent_view;
    int32_t section_line;
};

struct GCO_View3d {
    int32_t record_type; // 46
    char* name;
    Vec3 origin;
    Vec3 xvec;
    Vec3 yvec;
    int32_t autofit;
    double scale;
    int32_t zclip;
    double zmin;
    double zmax;
    int32_t perspective;
    double pdist;
    double xmin;
    double xmax;
    double ymin;
    double ymax;
};

// ---- cross hatch (entity type 38)

struct Xhatch_Line {
    Vec2 start;
    Vec2 end;
};

struct GCO_Xhatch {
    int32_t record_type; // 38
    int32_t hatch_type;
    int32_t nbnds;
    int32_t* nbnd_graphics; // members of each boundary
    int32_t ngraphics;
    GCO_Dim2_Graphics** graphics; // boundary members as graphics entries
    int32_t nents;
    int32_t* ent_list; // or as gco ids of curve entities
    double angle;      // radians
    double offset;
    double tolerance;
    int32_t nlines;
    Xhatch_Line** lines;
};

// ---- creators (the mode first; an unknown mode reports code 2, an allocation failure code 6)

GCO_Dimension2* create_dimension2(int mode);
// Mode 0: a text block with the defaults (proportional 'y', mirror 'n', an all-zero orient).
Gco_char_block2* create_dim2_text(int mode);
// Mode 0: a sub-text with a new empty string.
GCO_Dim2_Subtext* create_dim2_subtext(int mode);
// Mode -1: hatch_type 1; mode 0: hatch_type -1; both otherwise empty.
GCO_Xhatch* create_xhatch(int mode);

// Drawing modes: -1 defaults, 0 empty, 1000 name, number, units, 4 extents, scale, view_count,
// const int32_t *view_ids, layer_mask_count, const uint16_t *layer_mask, entity_mask_count,
// const uint16_t *entity_mask, creation_date, last_modification_date.
GCO_Drawing* create_drawing(int mode, ...);
// View modes: -1 defaults, 0 empty; 1600 name, number, drawing_id, 4 extents, zmin, zmax,
// scale.x, scale.y, model_origin.x, model_origin.y, const double *model_to_draw (9),
// layer_mask_count, const uint16_t *, entity_mask_count, const uint16_t *; 1601 adds draw_data,
// draw_angle, draw_tr[0], draw_tr[1]; 1602 adds the 13 parameters, view_type, parent_view,
// section_line.
GCO_View* create_view(int mode, ...);
// 3D view modes: 0 and -1 defaults; 3401 name, const double *origin, *xvec, *yvec; 3402 adds
// autofit, [scale], zclip, [zmin, zmax], perspective, [pdist], xmin, xmax, ymin, ymax; 3403 adds
// every field.
GCO_View3d* create_view_3d(int mode, ...);

// ---- copies: deep copies, null for a null record; nothing is left behind when one fails

GCO_Dimension2* copy_dimension2(GCO_Dimension2* const* holder);
GCO_Dim2_Appearance* copy_dim2_appearance(const GCO_Dim2_Appearance* appearance);
GCO_Dim2_Value_Format* copy_dim2_value_format(const GCO_Dim2_Value_Format* format);
Gco_char_block2* copy_dim2_text(const Gco_char_block2* block);
GCO_Dim2_Subtext* copy_dim2_subtext(const GCO_Dim2_Subtext* subtext);
GCO_Text_Frame* copy_text_frame(const GCO_Text_Frame* frame);
GCO_Text_Score* copy_text_score(const GCO_Text_Score* score);
GCO_Dim2_Graphics* copy_dim2_graphics(const GCO_Dim2_Graphics* graphics);
GCO_Dim2_Term_Symbol* copy_dim2_term_symbol(const GCO_Dim2_Term_Symbol* symbol);
GCO_Xhatch* copy_xhatch(GCO_Xhatch* const* holder);
GCO_Text* copy_text(GCO_Text* const* holder);
// A named record (name not null) is copied whole; an unnamed one as its mode-0 record.
GCO_Drawing* copy_drawing(GCO_Drawing* const* holder);
GCO_View* copy_view(GCO_View* const* holder);
GCO_View3d* copy_view_3d(GCO_View3d* const* holder);

// ---- frees: the record with everything it owns; the holder is nulled

void free_dimension(GCO_Dimension** holder);
void free_dimension2(GCO_Dimension2** holder);
void free_dimension2_text(Gco_char_block2** holder);
void free_dim2_subtext(GCO_Dim2_Subtext** holder);
void free_text_frame(GCO_Text_Frame** holder);
void free_dim2_graphics(GCO_Dim2_Graphics** holder);
void free_dim2_appearance(GCO_Dim2_Appearance** holder);
void free_xhatch(GCO_Xhatch** holder);
// A null holder or record reports code 1; a record of another type is left alone silently.
void free_drawing(GCO_Drawing** holder);
void free_view(GCO_View** holder);
// No type check; a null record is ignored.
void free_view_3d(GCO_View3d** holder);

// ---- comparisons (deep; null equals null)

bool dimension_equal(const GCO_Dimension* a, const GCO_Dimension* b);
bool dimension2_equal(const GCO_Dimension2* a, const GCO_Dimension2* b);
bool drawing_equal(const GCO_Drawing* a, const GCO_Drawing* b);
bool view_equal(const GCO_View* a, const GCO_View* b);
bool view_3d_equal(const GCO_View3d* a, const GCO_View3d* b);
bool xhatch_equal(const GCO_Xhatch* a, const GCO_Xhatch* b);

// ---- 16-bit text to UTF-8

// Writes the UTF-8 form of the NUL-ended 16-bit units into out (capacity bytes, NUL included)
// and returns the bytes written without the NUL. A surrogate pair becomes one 4-byte sequence,
// a lone surrogate U+FFFD (EF BF BD). Output stops at the last whole character that fits with
// its NUL. A null input sets *out to null and returns 0; capacity 0 writes nothing.
int utf16_to_utf8(const uint16_t* in, char** out, size_t capacity);
