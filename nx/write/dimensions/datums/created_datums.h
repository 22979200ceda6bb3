// The datum points and lines a drawing dimension gets when NX cannot use the datums it names:
// what the creators share, one creator per datum type, and the point-associative preparation of
// the record they work on. The driver is create_dimension2_with_created_datums_ug
// (../associative_dimensions.h).
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Datum;
struct GCO_Drawing;
struct Gco_char_block2;

// The datum object array holds this many entries; a creator refuses a fourth (-1, error line)
// and never writes past it.
constexpr int CREATED_DATUMS_MAX = 3;

// One creator call: the block, the dimension's drawing (gco id, already open in NX), the record
// in use, the drawing's view map (map_drawing_views_ug: one gco id a member view) and the datum
// object array with the index of the next entry to fill, which each creator advances.
struct Created_Datums {
    GCO_Data* slots = nullptr;
    int count = 0;
    int drawing = -1;
    GCO_Dimension2* record = nullptr;
    const int* view_map = nullptr;
    int view_count = 0;
    UF_DRF_object_s* objects = nullptr; // CREATED_DATUMS_MAX entries
    int* object_count = nullptr;
};

// --- Shared services.
// The entry at *object_count, or null (with an error line) when the array is full; the creator
// advances the count once it has filled the entry.
UF_DRF_object_s* next_datum_object(Created_Datums& c);
// The gco id of the candidate view with the shortest extents diagonal (the first of equal
// ones), -1 for none. Candidates come from a view map: VIEW_MAP_NONE entries are passed over.
int select_smallest_view(GCO_Data* slots, const int* candidates, int count);
// 1 when a datum without an entity (he_id -1) has no drawing position: dim_point or picture,
// read as integers, in -1..2, or either the bits of an infinity or a NaN. Always 0 for a datum
// with an entity.
int datum_dwg_pos_unset(const GCO_Dim2_Datum* datum);
// The drawing position a datum without an entity holds (the single-precision x and y whose bits
// dim_point and picture carry).
void datum_dwg_pos(const GCO_Dim2_Datum* datum, double position[2]);
// The parameter whose single-precision bits a dim_point holds.
double datum_param_from_bits(int dim_point);
// The tag of the drawing's own view ("<NAME>@0"): 0, or the NX status after the error lines.
int ask_drawing_view_tag_ug(const GCO_Drawing* drawing, tag_t* view);
// The first slot with the datum's he_id (-1 none; he_id -1 is never looked up); its realm letter.
int find_datum_entity(GCO_Data* slots, int count, const GCO_Dim2_Datum* datum, char* realm);
// How a creator evaluates a datum point (the creators differ).
struct Datum_Eval_Rules {
    bool vertex_direct = false; // a vertex gives its own point
    bool edge_curve = true;     // an edge is evaluated on its curve
    bool raw_retry = false;     // a parameter above 1 failing normalised is retried raw
};
// The point of the entity at a decoded parameter (-1 the origin: a conic's centre, another
// curve's start): 0, or -1 after the error line (also for a NaN or infinite parameter).
int eval_datum_point(GCO_Data* slots, int count, int id, double parameter,
                     const Datum_Eval_Rules& rules, double point[3]);
// A blanked, named datum point (model coordinates) made in the model display and the drawing
// reopened under routine's name; on success the object takes the point, association end point,
// modifier first end (a failed point is no error: the object stays). The status of the last step.
int make_datum_point_ug(const Created_Datums& c, const char* routine, const double point[3],
                        UF_DRF_object_s* object);
// The same for a datum line from start to end: -1 after the error line when NX makes no line
// (NX left in the model display).
int make_datum_line_ug(const Created_Datums& c, const char* routine, int index,
                       const double start[3], const double end[3], UF_DRF_object_s* object);
// A blanked point at a drawing position in the current display; the object takes it with the
// position (association drawing position). The NX status.
int make_dwg_point_ug(double x, double y, UF_DRF_object_s* object);

// --- The creators, by datum type; each the status of its last NX step, -1 after its own error.
// Extension line starts or arrow positions through the view that holds them.
int create_datum_points(Created_Datums& c);
// One point a datum at its parameter.
int create_datum_param_points(Created_Datums& c);
// Without a view: drawing positions, entity ends and evaluated points on the drawing.
int create_datum_dwg_points(Created_Datums& c, tag_t drawing_view);
// A datum line and a point for a perpendicular dimension.
int create_datums_for_perp_dim(Created_Datums& c);
// One point a datum for an ordinate dimension.
int create_datums_for_ordinate_dim(Created_Datums& c);
// Two short lines for an angular dimension; extension is the extension line count.
int create_datum_lines(Created_Datums& c, int extension);
int create_datum_dwg_lines(Created_Datums& c, tag_t drawing_view, int extension);

// The extension lines (line graphics of type extension) and arrows (terminator symbols of type
// arrow) of the record. 0.
int count_dim2_ext_lines_and_arrows(const GCO_Dimension2* dimension, int* extension, int* arrows);

// --- The point-associative preparation.
// Tolerance text classes.
constexpr int TOL_TEXT_EMPTY = -1;
constexpr int TOL_TEXT_INVALID = 0;
constexpr int TOL_TEXT_NEGATIVE = 1;
constexpr int TOL_TEXT_POSITIVE = 2;
constexpr int TOL_TEXT_PLUS_MINUS = 3;
int classify_tol_text(const Gco_char_block2* text);
// The number of a tolerance text and its decimals: 0 (also for a text without sub-texts, nothing
// set), -1 when no number was found.
int parse_tol_text_value(const Gco_char_block2* text, double* value, int* decimals);
// The tolerance type (5-8) the tolerance texts call for, 0 none; sets the record's tolerance
// precision and first upper and lower values as it reads.
int get_tol_type_from_texts(GCO_Dimension2* dimension);
