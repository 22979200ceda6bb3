// The function interface of the NX stand-in, continued: labels and GD&T symbols, drafting aids
// of text rows with a leader, and the session's text-above-leader preference; ID symbols and
// user-defined symbols (below). The rules of
// nx_uf.h's opening hold.
//
// A label (UF_drafting_entity_type, UF_draft_label_subtype) or GD&T symbol (UF_draft_gdt_subtype)
// lies where a note lies (nx_uf_notes.h): in the WCS at its creation in modelling display, or on
// the current drawing (drawing coordinates), view dependent as a note is (uc6401 makes it
// independent), with a copy of the drafting preferences in force when it was made. Its rows,
// origin, leader attach type, association, model position (a GD&T symbol's leader type and
// frame corner too) are kept as given, and the text-above-leader value in force is stamped on it.
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_notes.h"

constexpr int UF_draft_label_subtype = 2; // of UF_drafting_entity_type
constexpr int UF_draft_gdt_subtype = 4;   // of UF_drafting_entity_type: a GD&T symbol

// Label rows are note rows: NX_NOTE_ROW_SIZE bytes each, read up to their NUL and never past
// NX_NOTE_ROW_SIZE bytes, 1..NX_NOTE_ROWS_MAX of them.
// How the leader is attached: to the association's object, or at a position.
enum Nx_Leader_Attach : int {
    NX_LEADER_ATTACH_OBJECT = 1,
    NX_LEADER_ATTACH_POSITION = 2,
};
// The one leader type and frame corner the writers give a GD&T symbol.
constexpr int NX_GDT_SYMBOL_LEADER_PLAIN = 1;
constexpr int NX_GDT_SYMBOL_FRAME_CORNER_DEFAULT = 0;

// A label of row_count rows at origin, its leader ending at model_position, attached as
// attach_type says; the association is copied (a sheet view in it kept as its drawing).
// NX_LEADER_ATTACH_OBJECT asks an alive object of the work part in it; a view given in it is an
// alive view or drawing of the work part. *label the tag, NULL_TAG when refused (the call
// answers its status): a row count outside 1..NX_NOTE_ROWS_MAX, a row without a NUL in its
// NX_NOTE_ROW_SIZE bytes or with a line break, an attach type of neither kind, a value that is
// not finite, another view or an object of another part (NX_status_bad_value), a dead object
// (NX_status_bad_tag), a null argument (NX_status_null_argument), no work part.
int UF_DRF_create_label(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE], const double origin[3],
                        int attach_type, const UF_DRF_object_s* association,
                        const double model_position[3], tag_t* label);
// The same as a GD&T symbol with its leader type and frame corner.
int UF_DRF_create_gdt_symbol(int row_count, const char (*rows)[NX_NOTE_ROW_SIZE],
                             const double origin[3], int leader_type, int attach_type,
                             const UF_DRF_object_s* association, const double model_position[3],
                             int frame_corner, tag_t* symbol);

// Where a label's text sits against its leader: a session value (0 until set, any value taken,
// never saved), stamped on each label and GD&T symbol made after it is set.
int UF_DRF_set_text_above_leader(int value);
int UF_DRF_ask_text_above_leader(int* value);

// What a label or GD&T symbol was made from (ours, for tests and the reader to come): the rows,
// origin, attach type, association (a drawing's sheet view as the view), model position,
// leader type and frame corner (0 for a label) and the text-above-leader value stamped on it.
// NX_status_wrong_type for another object; nx_ask_drafting_plane answers its plane.
struct Nx_Label_Data {
    int subtype = 0;
    std::vector<std::string> rows;
    double origin[3] = {0, 0, 0};
    int attach_type = 0;
    UF_DRF_object_s association;
    double model_position[3] = {0, 0, 0};
    int leader_type = 0;
    int frame_corner = 0;
    int text_above_leader = 0;
};
int nx_ask_label(tag_t label, Nx_Label_Data* data);

// --- ID symbols (balloons) and user-defined symbols drawn from a symbol font, and the 2D vector
// by matrix product their readers use.
//
// An ID symbol (UF_drafting_entity_type, UF_draft_id_symbol_subtype) keeps its symbol type
// (NX_ID_SYMBOL_TYPE_MIN..NX_ID_SYMBOL_TYPE_MAX: circle, split circle, square, split square,
// hexagon, split hexagon, triangle up, triangle down, quarter circle, round both), its origin and
// size, and the lines and arcs NX draws it with, all as its creator gave them. A user-defined
// symbol (UF_draft_user_defined_subtype) keeps its anchor point, angle (degrees), length and
// height and the entries of the symbol font it is drawn from. Both lie where a label lies (the
// WCS at their creation, or the open drawing), keep the drafting preferences in force and are
// saved with their part (the id_symbol, ud_symbol and ud_symbol_entry records).
constexpr int UF_draft_id_symbol_subtype = 3;     // of UF_drafting_entity_type
constexpr int UF_draft_user_defined_subtype = 10; // of UF_drafting_entity_type

// --- ID symbols: their types.
enum Nx_Id_Symbol_Type : int {
    NX_ID_SYMBOL_CIRCLE = 1,
    NX_ID_SYMBOL_SPLIT_CIRCLE = 2,
    NX_ID_SYMBOL_SQUARE = 3,
    NX_ID_SYMBOL_SPLIT_SQUARE = 4,
    NX_ID_SYMBOL_HEXAGON = 5,
    NX_ID_SYMBOL_SPLIT_HEXAGON = 6,
    NX_ID_SYMBOL_TRIANGLE_UP = 7,
    NX_ID_SYMBOL_TRIANGLE_DOWN = 8,
    NX_ID_SYMBOL_QUARTER_CIRCLE = 9,
    NX_ID_SYMBOL_ROUND_BOTH = 10,
};
constexpr int NX_ID_SYMBOL_TYPE_MIN = NX_ID_SYMBOL_CIRCLE;
constexpr int NX_ID_SYMBOL_TYPE_MAX = NX_ID_SYMBOL_ROUND_BOTH;
// The most lines and arcs an ID symbol's geometry holds (ours: a file's lists stay small).
constexpr int NX_ID_SYMBOL_CURVES_MAX = 64;

struct UF_DRF_id_symbol_info_s {
    int type = 0;
    double origin[3] = {0, 0, 0};
    double size = 0;
};
using UF_DRF_id_symbol_info_t = UF_DRF_id_symbol_info_s;

// A line of an ID symbol's geometry: start and end (x, y, z) in its plane.
struct UF_DRF_symbol_line_s {
    double start[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
};
// An arc of it: centre (x, y, z), radius, start and end angle (radians).
struct UF_DRF_symbol_arc_s {
    double center[3] = {0, 0, 0};
    double radius = 0;
    double start_angle = 0;
    double end_angle = 0;
};

// Ours, for tests and fixtures: an ID symbol of the work part of the type at the origin with the
// size, drawn with line_count lines and arc_count arcs (either list null for none). *symbol the
// tag, NULL_TAG when refused: a type outside NX_ID_SYMBOL_TYPE_MIN..MAX, a size not above 0, a
// count outside 0..NX_ID_SYMBOL_CURVES_MAX, a value that is not finite or a radius not above 0
// (NX_status_bad_value); a null argument for a count above 0 (NX_status_null_argument); no work
// part.
int nx_create_id_symbol(int type, const double origin[3], double size, int line_count,
                        const UF_DRF_symbol_line_s* lines, int arc_count,
                        const UF_DRF_symbol_arc_s* arcs, tag_t* symbol);
// The symbol's type, origin and size in a block of ours (*info; null when refused), freed by
// UF_DRF_free_idsymbol. NX_status_wrong_type for an object that is no ID symbol.
int UF_DRF_ask_id_symbol_info(tag_t symbol, UF_DRF_id_symbol_info_t** info);
int UF_DRF_free_idsymbol(UF_DRF_id_symbol_info_t** info);
// Its lines and arcs in blocks of ours (null for none), each freed by UF_free.
int UF_DRF_ask_id_symbol_geometry(tag_t symbol, int* line_count, UF_DRF_symbol_line_s** lines,
                                  int* arc_count, UF_DRF_symbol_arc_s** arcs);

// --- User-defined symbols and their symbol fonts.
// A font point: pen status NX_UD_PEN_DRAW (a line from the pen to the point) or NX_UD_PEN_MOVE,
// and x, y in 1/NX_UD_SYMBOL_GRID of the symbol's length and height, within
// -NX_UD_SYMBOL_GRID..NX_UD_SYMBOL_GRID.
constexpr int NX_UD_PEN_DRAW = 0;
constexpr int NX_UD_PEN_MOVE = 1;
constexpr int NX_UD_SYMBOL_GRID = 127;
// An entry's anchor packs the font's anchor point: X * NX_UD_ANCHOR_PACK + Y, X and Y within
// 0..NX_UD_SYMBOL_GRID.
constexpr int NX_UD_ANCHOR_PACK = 128;
constexpr int NX_UD_ANCHOR_MAX = NX_UD_SYMBOL_GRID * NX_UD_ANCHOR_PACK + NX_UD_SYMBOL_GRID;
// The most entries a symbol's font holds and points an entry holds (ours).
constexpr int NX_UD_SYMBOL_ENTRIES_MAX = 256;
constexpr int NX_UD_SYMBOL_POINTS_MAX = 4096;

struct UF_DRF_symbol_font_point_s {
    int pen_status = NX_UD_PEN_MOVE;
    int x = 0;
    int y = 0;
};
struct UF_DRF_ud_symbol_font_info_s {
    int anchor = 0;
    int num_points = 0;
    UF_DRF_symbol_font_point_s* points = nullptr;
};
using UF_DRF_ud_symbol_font_info_t = UF_DRF_ud_symbol_font_info_s;

struct UF_DRF_symbol_data_s {
    double anchor_point[3] = {0, 0, 0};
    double angle = 0; // degrees
    double length = 0;
    double height = 0;
};
using UF_DRF_symbol_data_t = UF_DRF_symbol_data_s;

// The rules every font entry keeps (the creator and the part loader check them).
inline bool nx_valid_ud_anchor(long long anchor)
{
    return anchor >= 0 && anchor <= NX_UD_ANCHOR_MAX; // Y = anchor % 128 lies within 0..127
}
inline bool nx_valid_ud_point(long long pen_status, long long x, long long y)
{
    return (pen_status == NX_UD_PEN_DRAW || pen_status == NX_UD_PEN_MOVE) &&
           x >= -NX_UD_SYMBOL_GRID && x <= NX_UD_SYMBOL_GRID && y >= -NX_UD_SYMBOL_GRID &&
           y <= NX_UD_SYMBOL_GRID;
}

// Ours, for tests and fixtures: a user-defined symbol of the work part with the data (finite,
// length and height above 0) drawn from entry_count font entries (1..NX_UD_SYMBOL_ENTRIES_MAX,
// each of 1..NX_UD_SYMBOL_POINTS_MAX points within the rules above). *symbol the tag, NULL_TAG
// when refused: NX_status_bad_value, NX_status_null_argument, no work part.
int nx_create_ud_symbol(const UF_DRF_symbol_data_t* data, int entry_count,
                        const UF_DRF_ud_symbol_font_info_t* entries, tag_t* symbol);
// The symbol's font entries in one block of ours (*entries, the points inside it; null when
// refused), freed by UF_DRF_free_font. NX_status_wrong_type for an object that is no
// user-defined symbol.
int UF_DRF_ask_ud_symbol_font_info(tag_t symbol, int* entry_count,
                                   UF_DRF_ud_symbol_font_info_t** entries);
int UF_DRF_free_font(int entry_count, UF_DRF_ud_symbol_font_info_t** entries);
// Its anchor point, angle, length and height.
int UF_DRF_ask_symbol_data(tag_t symbol, UF_DRF_symbol_data_t* data);

// The 2 x 2 matrix (by rows) times vec: out[i] = row i · vec. A rotation by a (cos a, -sin a,
// sin a, cos a) turns vec by +a. NX_status_null_argument for a null array.
int UF_MTX2_vec_multiply(const double vec[2], const double matrix[4], double out[2]);

// --- What an annotation's PMI builders show (ours, for tests and the part file): its builder
// bag. The class interface's note, datum target, feature control frame, datum feature symbol
// and custom symbol builders (nx_open.h) hand out the bag's values; a drafting aid whose bag is
// a datum target's is a DatumTarget, one whose bag is a custom symbol's a PmiCustomSymbol.
// Bags, an annotation's views and a label's leaders as set are saved with the part
// (part/qprt_pmi_records.cpp).
enum Nx_Builder_Bag_Kind : int {
    NX_BUILDER_BAG_NONE = 0,
    NX_BUILDER_BAG_NOTE = 1,
    NX_BUILDER_BAG_DATUM_TARGET = 2,
    NX_BUILDER_BAG_FCF = 3,
    NX_BUILDER_BAG_DATUM = 4,
    NX_BUILDER_BAG_CUSTOM_SYMBOL = 5,
};
constexpr int NX_BUILDER_BAG_KIND_MIN = NX_BUILDER_BAG_NOTE;
constexpr int NX_BUILDER_BAG_KIND_MAX = NX_BUILDER_BAG_CUSTOM_SYMBOL;
// The most leaders a bag holds, jogs a leader holds and line components a bag holds (ours: a
// file's lists stay small).
constexpr int NX_BAG_LEADERS_MAX = 64;
constexpr int NX_BAG_JOGS_MAX = 64;
constexpr int NX_BAG_LINE_COMPONENTS_MAX = 64;
constexpr int NX_BAG_INDEX_MAX = 9999;
// A jog array size of NX_JOG_ARRAY_WHOLE: the list's array holds every jog.
constexpr int NX_JOG_ARRAY_WHOLE = -1;

// One leader of a bag: its arrow point with the object and view it was picked on (NULL_TAG:
// none), its stub, arrowhead, stub side and terminator type (any value: they come back as they
// are), its jog points in order and the size of the array its jog list hands out.
struct Nx_Leader_Bag {
    double arrow[3] = {};
    tag_t arrow_object = NULL_TAG;
    tag_t arrow_view = NULL_TAG;
    double stub_size = 0;
    int arrowhead = 0;
    int stub_side = 0;
    int terminator_type = 0;
    std::vector<std::array<double, 3>> jogs;
    // NX_JOG_ARRAY_WHOLE: the array holds every jog; else the array the list hands out holds
    // this many of them, 0..the jog count (a damaged list).
    int jog_array_size = NX_JOG_ARRAY_WHOLE;
};
// A coordinate note's elements, in the order X, Y, Z, I, J, K, Label, Level: each its toggle,
// prefix and suffix (locale bytes, at most NX_BAG_TEXT_MAX); its decimal places (0..
// NX_BAG_DECIMAL_PLACES_MAX) and tracking point.
enum Nx_Coordinate_Element : int {
    NX_COORDINATE_X = 0,
    NX_COORDINATE_Y,
    NX_COORDINATE_Z,
    NX_COORDINATE_I,
    NX_COORDINATE_J,
    NX_COORDINATE_K,
    NX_COORDINATE_LABEL,
    NX_COORDINATE_LEVEL,
    NX_COORDINATE_ELEMENTS
};
constexpr int NX_BAG_TEXT_MAX = 4096;
constexpr int NX_BAG_DECIMAL_PLACES_MAX = 16;
struct Nx_Coordinate_Note_Bag {
    int decimal_places = 0;
    double tracking_point[3] = {};
    bool toggles[NX_COORDINATE_ELEMENTS] = {};
    std::string prefixes[NX_COORDINATE_ELEMENTS];
    std::string suffixes[NX_COORDINATE_ELEMENTS];
};
// A surface finish symbol's values: upper and lower tolerance, finish type, E text (at most
// NX_BAG_TEXT_MAX), tolerance type and tolerance value precision (0..NX_BAG_DECIMAL_PLACES_MAX);
// any finish and tolerance type comes back as it is.
struct Nx_Surface_Finish_Bag {
    double tolerance = 0;
    double lower_tolerance = 0;
    int finish = 0;
    std::string e;
    int tolerance_type = 0;
    int tolerance_precision = 0;
};
struct Nx_Builder_Bag {
    int kind = NX_BUILDER_BAG_NONE; // NX_BUILDER_BAG_NOTE .. NX_BUILDER_BAG_CUSTOM_SYMBOL
    double text_colour[3] = {};     // red, green, blue within 0..1
    double text_size = 0;
    double id_symbol_size = 0;
    bool draw_x = false;
    int index = 1; // a datum target's index: 1..NX_BAG_INDEX_MAX
    std::vector<Nx_Leader_Bag> leaders;
    std::vector<std::array<double, 6>> line_components; // start, end
    // A note's (NX_BUILDER_BAG_NOTE) typed number, coordinate note and surface finish values.
    double number_value = 0;
    Nx_Coordinate_Note_Bag coordinate;
    Nx_Surface_Finish_Bag finish;
};
// Sets the bag of an alive annotation (a drafting aid, dimension, GD&T display instance or smart
// model instance), replacing the one it had. Refused, changing nothing: a kind outside
// NX_BUILDER_BAG_KIND_MIN..MAX, an index outside 1..NX_BAG_INDEX_MAX, a colour outside 0..1, a
// value that is not finite, a count above its maximum, a text longer than NX_BAG_TEXT_MAX,
// decimal places or a precision outside 0..NX_BAG_DECIMAL_PLACES_MAX, a jog array size neither NX_JOG_ARRAY_WHOLE nor within 0..the leader's jogs, an arrow object that is not
// an alive object of the annotation's part other than itself, an arrow view that is not an alive
// model view or drawing of that part (NX_status_bad_value); a dead or unknown annotation
// (NX_status_bad_tag); another object (NX_status_wrong_type).
int nx_set_builder_bag(tag_t annotation, const Nx_Builder_Bag& bag);
// The bag set on the annotation (deleted objects it names stay as they were kept);
// NX_status_not_found for an annotation without one, NX_status_null_argument for a null bag.
int nx_ask_builder_bag(tag_t annotation, Nx_Builder_Bag* bag);
// The model views an annotation (a smart model instance among them) is shown in, in order
// (Annotation::GetViews; none until set):
// alive model views of its part, each once, at most NX_ANNOTATION_VIEWS_MAX (else
// NX_status_bad_value).
constexpr int NX_ANNOTATION_VIEWS_MAX = 64;
int nx_set_annotation_views(tag_t annotation, const std::vector<tag_t>& views);

// --- A label's leaders and the symbols at their ends (UF_DRF_ask_label_info). A leader has its
// attach type (Nx_Leader_Attach), the objects it is attached to with the views they were picked
// in (NULL_TAG: none), and its lines as segments (6 doubles each: start, end). A label made with
// UF_DRF_create_label has one leader from what it was made with: its attach type, its
// association's object and view (none for a leader at a position or without an object) and one
// segment from the model position to the origin; nx_set_label_leaders replaces them. A symbol:
// its type, whether it is filled, its position, angle (radians) and size; none until
// nx_set_leader_symbols (below) sets them.
struct UF_DRF_label_object_s {
    tag_t object = NULL_TAG;
    tag_t view = NULL_TAG;
};
struct UF_DRF_label_leader_s {
    int leader_attach_type = 0;
    int num_objects = 0;
    UF_DRF_label_object_s* objects = nullptr;
    int num_segments = 0;
    double* segments = nullptr; // 6 doubles per segment: start, end
};
struct UF_DRF_label_symbol_s {
    int type = 0;
    int filled = 0;
    double position[3] = {0, 0, 0};
    double angle = 0; // radians
    double size = 0;
};
struct UF_DRF_label_info_s {
    int num_leaders = 0;
    UF_DRF_label_leader_s* leaders = nullptr;
    int num_symbols = 0;
    UF_DRF_label_symbol_s* symbols = nullptr;
};
using UF_DRF_label_info_t = UF_DRF_label_info_s;
// The label's leaders and symbols in one block of ours (*info; null when refused), freed by
// UF_DRF_free_label (null afterwards; a null block is nothing to free). NX_status_wrong_type for
// an object that is no label, NX_status_bad_tag, NX_status_null_argument.
int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t** info);
int UF_DRF_free_label(UF_DRF_label_info_t** info);
// The most leaders, objects per leader and segments per leader a label keeps (ours).
constexpr int NX_LABEL_LEADERS_MAX = 64;
constexpr int NX_LABEL_LEADER_OBJECTS_MAX = 64;
constexpr int NX_LABEL_LEADER_SEGMENTS_MAX = 256;
struct Nx_Label_Leader {
    int attach_type = NX_LEADER_ATTACH_OBJECT;
    std::vector<UF_DRF_label_object_s> objects;
    std::vector<std::array<double, 6>> segments;
};
// Ours, for tests and the part file: the leaders of a label or GD&T symbol, replacing those it
// had. Refused,
// changing nothing: a count above its maximum, an attach type of neither kind, an object that
// is not an alive object of the label's part other than itself, a view that is not NULL_TAG or
// an alive model view or drawing of that part, a value that is not finite (NX_status_bad_value);
// NX_status_wrong_type for an object that is neither, NX_status_bad_tag.
int nx_set_label_leaders(tag_t label, const std::vector<Nx_Label_Leader>& leaders);

// --- The pick points of an annotation's associativities (NXOpen Annotation::GetAssociativity).
// Ours, for tests and the part file: the points of a PMI annotation (a type nx_set_annotation_views
// takes), in order, replacing those it had, saved. Refused, changing nothing: more than
// NX_ANNOTATION_PICK_POINTS_MAX or a value that is not finite (NX_status_bad_value),
// NX_status_wrong_type for another object, NX_status_bad_tag.
constexpr int NX_ANNOTATION_PICK_POINTS_MAX = 10000;
int nx_set_annotation_pick_points(tag_t annotation,
                                  const std::vector<std::array<double, 3>>& points);

// --- Leader symbols, GD&T symbol information, weld symbols, PMI display instances and the
// session's view update suppression.
//
// A label's or GD&T symbol's leader symbols (the symbols at its leaders' ends) are none until
// nx_set_leader_symbols sets them; UF_DRF_ask_label_info and UF_DRF_ask_gdt_symbol_info hand them
// out as set. A GD&T symbol's leaders are kept as a label's are (nx_set_label_leaders takes
// both); symbols and weld marks are saved with the part (part/qprt_pmi_records.cpp).
constexpr int NX_LEADER_SYMBOL_TYPE_MIN = 1;
constexpr int NX_LEADER_SYMBOL_TYPE_MAX = 15;
// The most leader symbols a label or GD&T symbol keeps (ours).
constexpr int NX_LEADER_SYMBOLS_MAX = 64;
// The rules every leader symbol keeps (the setter and the part loader check them).
inline bool nx_valid_leader_symbol(const UF_DRF_label_symbol_s& y)
{
    return y.type >= NX_LEADER_SYMBOL_TYPE_MIN && y.type <= NX_LEADER_SYMBOL_TYPE_MAX &&
           (y.filled == 0 || y.filled == 1) && std::isfinite(y.position[0]) &&
           std::isfinite(y.position[1]) && std::isfinite(y.position[2]) && std::isfinite(y.angle) &&
           std::isfinite(y.size) && y.size >= 0;
}
// Ours, for tests and the part file: the symbols of an alive label or GD&T symbol, replacing
// those it had. Refused, changing nothing: a count above NX_LEADER_SYMBOLS_MAX, a type outside
// NX_LEADER_SYMBOL_TYPE_MIN..MAX, a filled flag neither 0 nor 1, a value that is not finite, a
// size below 0 (NX_status_bad_value); NX_status_wrong_type for another object, NX_status_bad_tag.
int nx_set_leader_symbols(tag_t annotation, const std::vector<UF_DRF_label_symbol_s>& symbols);

// A GD&T symbol's texts (its rows as one text, with its drafting aid text preferences, as its
// text box lays them out), its leaders (as UF_DRF_ask_label_info gives a label's) and symbols.
struct UF_DRF_gdt_symbol_info_s {
    int num_text = 0;
    UF_DRF_draft_aid_text_info_t* text_info = nullptr;
    int num_leaders = 0;
    UF_DRF_label_leader_s* leaders = nullptr;
    int num_symbols = 0;
    UF_DRF_label_symbol_s* symbols = nullptr;
};
using UF_DRF_gdt_symbol_info_t = UF_DRF_gdt_symbol_info_s;
// All in one block of ours (*info; null when refused), freed by UF_DRF_free_gdtsymbol (null
// afterwards; a null block is nothing to free). NX_status_wrong_type for an object that is no
// GD&T symbol, NX_status_bad_tag, NX_status_null_argument.
int UF_DRF_ask_gdt_symbol_info(tag_t symbol, UF_DRF_gdt_symbol_info_t** info);
int UF_DRF_free_gdtsymbol(UF_DRF_gdt_symbol_info_t** info);

// NX's answer for a drafting object that is no weld symbol.
constexpr int UF_DRF_NOT_WELD_SYMBOL = 1175404;
// Ours, for tests and the part file: marks an alive label as a weld symbol (weld 1) or clears
// the mark (0). NX_status_bad_value for another value, NX_status_wrong_type for an object that
// is no label, NX_status_bad_tag.
int nx_set_weld_symbol(tag_t label, int weld);
// A weld symbol's leaders and symbols as UF_DRF_ask_label_info gives them (*info, freed by
// UF_DRF_free_label); UF_DRF_NOT_WELD_SYMBOL (*info null) for a label not marked or any other
// drafting object; NX_status_bad_tag, NX_status_null_argument.
int UF_DRF_ask_weld_symbol(tag_t symbol, UF_DRF_label_info_t** info);

// Whether an alive annotation (drafting aid, dimension or GD&T display instance) displays a PMI
// (an alive PMI of its part lists it among its display instances; a smart model instance: as it
// was made): *answer 1, else 0. NX_status_wrong_type for another object, NX_status_bad_tag,
// NX_status_null_argument.
int UF_DRF_is_pmi_display_instance(tag_t annotation, logical* answer);

// Whether drafting view updates are suppressed: a session value (0 until set; 0 or 1, else
// NX_status_bad_value), never saved.
int UF_DRF_set_suppress_view_update(int suppress);
int UF_DRF_ask_suppress_view_update(int* suppress);

// --- Smart model instances (UF_smart_object_type, subtypes 0..NX_SMART_INSTANCE_SUBTYPE_MAX) and
// their product definitions. A product definition and its product attributes are objects of the
// instance's part (ours: NX_product_definition_type, NX_product_attribute_type), kept out of its
// creation order (never cycled, saved or deleted by themselves); they go with their instance.
constexpr int NX_SMART_INSTANCE_SUBTYPE_MAX = 2;
constexpr int NX_product_definition_type = 234; // ours
constexpr int NX_product_attribute_type = 235;  // ours
// The type of a product attribute's value.
constexpr int UF_PD_VALUE_INTEGER = 0;
constexpr int UF_PD_VALUE_NUMBER = 1;
constexpr int UF_PD_VALUE_STRING = 2;
constexpr int UF_PD_VALUE_LIST = 3;
constexpr int UF_PD_VALUE_URL_NOTE = 4;
// Limits of ours on what the fixture takes: a type (the attribute record's and each product
// attribute's, 0..NX_PD_TYPE_MAX), the length of every text and the count of every list.
constexpr int NX_PD_TYPE_MAX = 999;
constexpr int NX_PD_TEXT_MAX = 1024;
constexpr int NX_PD_LIST_MAX = 256;

// A counted list of strings.
struct UF_PD_string_list_s {
    int num_strings = 0;
    char** strings = nullptr;
};
// A titled text (of the attribute record) or value data entry (of a product attribute): its title
// and strings.
struct UF_PD_titled_strings_s {
    char* title = nullptr;
    UF_PD_string_list_s dat;
};
// The product definition's attribute record: its type, group, name, symbol display string and
// titled texts.
struct UF_PD_attribute_record_s {
    int type = 0;
    char* group = nullptr;
    char* name = nullptr;
    char* symbol_display = nullptr;
    int num_texts = 0;
    UF_PD_titled_strings_s* texts = nullptr;
};
// A product definition's data: its geometry references in order and its attribute record (null
// when it has none).
struct UF_PD_product_definition_data_s {
    int num_geometry_references = 0;
    tag_t* geometry_references = nullptr;
    UF_PD_attribute_record_s* attribute = nullptr;
};
using UF_PD_product_definition_data_t = UF_PD_product_definition_data_s;
// A value of a product attribute: its type (UF_PD_VALUE_*), title and the value of that type
// (string_value for a string, list or URL note; null for the others).
struct UF_PD_attribute_value_s {
    int type = 0;
    char* title = nullptr;
    int integer_value = 0;
    double number_value = 0;
    char* string_value = nullptr;
};
// A product attribute's data: its type, type name, name, values and value data (a value data
// entry's place in the list is its position).
struct UF_PD_product_attribute_s {
    int type = 0;
    char* type_name = nullptr;
    char* name = nullptr;
    int num_values = 0;
    UF_PD_attribute_value_s* values = nullptr;
    int num_value_dats = 0;
    UF_PD_titled_strings_s* value_dats = nullptr;
};
using UF_PD_product_attribute_t = UF_PD_product_attribute_s;

// The product definition of an alive smart model instance (*product_definition): NULL_TAG (status
// 0) when it has none or its part is not the display part. NX_status_wrong_type for another
// object, NX_status_bad_tag, NX_status_null_argument.
int UF_PD_ask_product_definition_from_instance(tag_t instance, tag_t* product_definition);
// A product definition's data in one block of ours (*data; null when refused), freed by
// UF_PD_free_product_definition_data (null afterwards; a null block is nothing to free; a block
// never handed out NX_status_bad_value). NX_status_wrong_type for an object that is no product
// definition, NX_status_bad_tag, NX_status_null_argument.
int UF_PD_ask_product_definition_data(tag_t product_definition,
                                      UF_PD_product_definition_data_t** data);
int UF_PD_free_product_definition_data(UF_PD_product_definition_data_t** data);
// A product definition's product attributes in order (*attributes, UF_free; null for none).
int UF_PD_ask_product_attributes(tag_t product_definition, int* count, tag_t** attributes);
// A product attribute's data in one block of ours (*data, UF_free; null when refused).
// NX_status_wrong_type for an object that is no product attribute.
int UF_PD_ask_product_attribue_data(tag_t attribute, UF_PD_product_attribute_t** data);
// Every product attribute's data of a product definition, in order, in one block of ours
// (*attributes, UF_free; null for none).
int UF_PD_ask_product_attribues(tag_t product_definition, int* count,
                                UF_PD_product_attribute_t** attributes);

// What the fixture makes a smart model instance from.
struct Nx_Pd_Value_Spec {
    int type = UF_PD_VALUE_STRING;
    std::string title;
    int integer_value = 0;
    double number_value = 0;
    std::string string_value;
};
struct Nx_Pd_Titled_Strings {
    std::string title;
    std::vector<std::string> strings;
};
struct Nx_Pd_Attribute_Spec {
    int type = 0;
    std::string type_name, name;
    std::vector<Nx_Pd_Value_Spec> values;
    std::vector<Nx_Pd_Titled_Strings> value_dats;
};
struct Nx_Pd_Record_Spec {
    int type = 0;
    std::string group, name, symbol_display;
    std::vector<Nx_Pd_Titled_Strings> texts;
};
struct Nx_Smart_Instance_Spec {
    int subtype = 0;
    bool has_product_definition = true;
    bool has_record = true; // the product definition's attribute record
    Nx_Pd_Record_Spec record;
    std::vector<tag_t> geometry_references; // alive objects of the work part, each once
    std::vector<Nx_Pd_Attribute_Spec> attributes;
    // The instance as an annotation: its origin (model coordinates), its plane (rows X, Y, Z,
    // orthonormal and right-handed), the lines it shows (none: it has no text box), whether it
    // displays a PMI, its layer (0: the work layer).
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<std::string> lines;
    bool display_instance = false;
    int layer = 0;
};
// Ours, for tests: a smart model instance of the work part with its product definition, made whole
// or not at all, keeping the drafting preferences in force. Refused, making nothing: a subtype,
// type or value type out of its range, a number or origin that is not finite, a matrix that is no
// rotation, a layer out of 0..256, a text longer than NX_PD_TEXT_MAX, a list longer than
// NX_PD_LIST_MAX, a reference that is not an alive object of the work part or is given twice
// (NX_status_bad_value); NX_status_no_work_part, NX_status_null_argument,
// NX_status_tags_exhausted.
//
// What the annotation calls answer for an instance made so:
// - UF_DRF_ask_origin: its origin; UF_CSYS_ask_matrix_of_object: its plane (as
//   UF_CSYS_edit_matrix_of_object last set it: turning it keeps the origin, saved with the part);
// - UF_DRF_ask_annotation_text_box: its lines laid out as one text at its origin in its plane
//   with its text preferences (NX_status_bad_value without lines); UF_DRF_ask_ann_data: that text
//   as one text item (NX_ANN_FORM_NOTE_TEXT, origin in the plane), no item without lines;
// - UF_DRF_ask_object_preferences / UF_DRF_set_object_preferences: the preferences it keeps;
// - UF_DRF_is_pmi_display_instance: display_instance; UF_DRF_ask_associativity_data: the entries
//   nx_set_associativity_data gave it; the views nx_set_annotation_views gave it;
// - UF_SO_ask_parents, UF_SO_ask_children, UF_SO_ask_scale_of_xform (nx_uf_dimensions.h).
int nx_create_smart_model_instance(const Nx_Smart_Instance_Spec& spec, tag_t* instance);
