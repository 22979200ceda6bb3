// The session's object store: parts and their objects, each object's record kept from its
// creation until its part closes (a deleted object keeps it, with another status). Tags are
// 32-bit, never given twice in a process; an object's id in its part, with the part file's
// identity, makes its handle, which survives save and reopen.
#pragma once

#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/section_symbol.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket.h"
#include "platform/nx/nx_uf_views.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace nx {

struct Display {
    int layer = NX_DEFAULT_LAYER;
    int color = NX_DEFAULT_COLOR;
    int blank = UF_OBJ_NOT_BLANKED;
    int font = NX_DEFAULT_FONT;
    int width = NX_WIDTH_NORMAL;
};

struct Attribute {
    std::string title;
    int type = UF_ATTR_null;
    int index = UF_ATTR_NOT_ARRAY;
    int integer = 0;
    double real = 0;
    int time[2] = {0, 0};
    std::string text;
    bool locked = false; // a locked attribute keeps its value (saved with it)
};

using Attribute_List = std::vector<Attribute>;

// A facet of a facet model: its vertices (3 doubles each), normals (none, or one per vertex)
// and adjacencies (one per edge: a facet id or NX_FACET_NO_ADJACENCY).
struct Facet {
    std::vector<double> vertices;
    std::vector<double> normals;
    std::vector<int> adjacencies;
    int face = -1; // its facet face id; -1 for none
};

// A text of a note: its type, font (position in the part's font table), origin, sizes, angle,
// lines and the text mode they were made in.
struct Note_Text {
    int type = 0;
    int text_mode = NX_TEXT_MODE_LOCALE;
    int font = 0;
    double origin[3] = {0, 0, 0};
    double size = 0, height = 0, gap = 0, line_spacing = 0;
    double aspect_ratio = 0; // character width over height
    double angle = 0;        // degrees, counter-clockwise from the X axis
    std::vector<std::string> lines;
};

// The ids of a part's own coordinate system and its matrix (never saved).
constexpr int own_csys_id = -1;
constexpr int own_matrix_id = -2;

// --- Model views, layouts and features as data (objects/, drafting/, features/).
// A view-dependent edit of an object in one view (a model view, or a drawing for its sheet view):
// the stretch between two normalised parameters drawn with the colour, font and width (-1 each:
// unchanged; font 0 hides the stretch), or, erased, the whole object taken out of the view.
struct View_Edit {
    tag_t view = NULL_TAG;
    bool erased = false;
    double start = 0, end = 1;
    int color = -1, font = -1, width = -1;
};

// A reference parent of a feature, with its description ("Tool Body", ...).
struct Feature_Parent {
    tag_t parent = NULL_TAG;
    std::string description;
};

// A drawing's sheet: size state (NX_DRAW_SIZE_*), its size code or custom height and width,
// scale, units (NX_DRAW_UNITS_*) and projection angle (NX_DRAW_PROJECTION_*).
struct Sheet_Data {
    bool set = false;
    int size_state = 0;
    int size_code = 0;
    double size[2] = {0, 0};
    double scale = 1;
    int units = 0;
    int projection = 0;
};

// Where a view stands on a drawing. Every model view keeps a reference point and scale
// (uc6442, uc6443); a member view (view_type NX_VIEW_TYPE_DRAWING_MEMBER) also its sheet, the
// model view it was imported from (NULL_TAG when that is gone or for a section view), its place
// in the part's placement order (from 1), boundary, angle and perspective; a section view its
// parent member view, cut and arrow directions, section-line position and display flags.
struct Member_View {
    double reference[2] = {0, 0};
    double scale = 1;
    tag_t drawing = NULL_TAG;
    tag_t source = NULL_TAG;
    int order = 0;
    bool bounded = false;
    double rect[4] = {0, 0, 0, 0}; // xmin, ymin, xmax, ymax
    double angle = 0;              // degrees
    bool perspective = false;
    bool section = false;
    tag_t parent = NULL_TAG;
    double step[3] = {0, 0, 0};
    double arrow[3] = {0, 0, 0};
    double point[2] = {0, 0};
    int background = 1;
    int crosshatch = 1;
};

// What a modelling feature (features/modelling.h) was made from, so that it is applied again at
// replay: its sign, parameter texts as passed, the features it applies to, the expressions its
// texts use, the labels of the faces and edges it made, and (never saved) the kernel mark taken
// before it was applied with the bodies of its part then (tag, kernel body, status).
struct Body_State {
    tag_t body = NULL_TAG;
    int kernel_body = 0;
    int status = 0;
    std::vector<tag_t> links;
};
// A sweep along a path (features/sweep_features.cpp): its form (NX_SWEEP_FORM_*, none for
// every other feature); its guide, section and spine strings, each string's count of the
// feature's inputs (guides first, then sections, then spines) and its direction; the free-form
// sweep's orientation and scaling methods (kind, interpolation, object, values), alignment,
// interpolation, body type and three tolerances, kept as passed.
struct Sweep_Strings {
    std::vector<int> counts, dirs;
};
struct Sweep_Method {
    int method = 0;
    int inter = 0;
    tag_t id = NULL_TAG;
    double value[3] = {0, 0, 0};
};
struct Sweep_Path {
    int form = 0;
    Sweep_Strings guide, section, spine;
    Sweep_Method orientation, scaling;
    int alignment = 0, interpolation = 0, body_type = 0;
    double tolerances[3] = {0, 0, 0};
};
struct Feature_Model {
    bool modelled = false; // a feature of the kinds features/modelling.h applies
    int sign = 0;
    std::vector<std::string> texts;
    std::vector<tag_t> parents;
    std::vector<tag_t> expressions;
    std::vector<tag_t> made_expressions; // made by its "name=formula" texts
    std::vector<double> applied;         // the expressions' values when last applied
    std::vector<int> face_labels, edge_labels;
    // A sweep's trim: the labels of the faces it runs to (faces of its one solid input, found
    // again by label at a replay) and the trim option (NX_SWEEP_TRIM_*).
    std::vector<int> trim_labels;
    int trim_option = NX_SWEEP_TRIM_NONE;
    // A form feature's (blend, chamfer, taper, hollow, face offset): the labels of the edges or
    // faces of its body it works on, found again by label at a replay.
    std::vector<int> form_labels;
    int mark = 0;
    int partition = 0;               // the kernel partition its work is done in
    bool applied_suppressed = false; // last applied suppressed (its work left out)
    std::vector<Body_State> before;
    Sweep_Path sweep; // a sweep along a path: what it was made from
    // A linked body: its last copy as transmit text, made again from it while the link's source
    // is not loaded (session state, never saved).
    std::string kept_body;
    // The parent features its inputs and reference parents stood for when it was made (saved):
    // its relatives stay as made when a Boolean uses a body up.
    std::vector<tag_t> made_parents;
    bool made_parents_kept = false;
};

// What a history reader asks back of a blend, face blend or chamfer beyond what applies it
// (form_reading/blend_queries.cpp): an edge blend's flag, options, tolerance and per edge its
// cliff edge and two texts; a chamfer's subtype and three texts as given (the texts its subtype
// does not use make no expression, so only this keeps them); of a feature as data all of it
// (nx_set_edge_blend_data, _face_blend_data, _chamfer_data), its radius and points too. A made
// blend's edges are its reference parents and its radius points its model's texts and values.
struct Blend_Point {
    std::string radius;
    double parameter = 0;
};
struct Blend_Edge {
    tag_t edge = NULL_TAG; // as data only
    tag_t cliff_edge = NULL_TAG;
    std::string first_text, second_text;
    std::vector<Blend_Point> points; // as data only
};
struct Form_Data {
    bool kept = false;
    int flag = 0;
    int options[NX_EDGE_BLEND_OPTION_COUNT] = {0, 0, 0, 0, 0}; // one byte each
    double tolerance = 0;
    std::string radius; // as data: the (default) radius
    std::vector<Blend_Edge> edges;
    int subtype = NX_CHAMFER_NONE;                    // a chamfer's
    std::string chamfer_texts[NX_CHAMFER_TEXT_COUNT]; // offset 1, offset 2, angle
};

// What a SCALE, CIRCULAR_ISET or LINEAR_ISET feature as data answers a history reader
// (form_reading/transform_data.cpp), kept as given: a scale's type, point, direction and CSYS
// (NULL_TAG: none) and three factors; a set's texts in the order its query gives them (circular:
// radius, number, angle; linear: X count, Y count, X offset, Y offset), absent bit k when text k
// is missing (answered null, as NX leaves a text it has none for).
struct Transform_Data {
    bool kept = false;
    int type = 0;
    tag_t point = NULL_TAG, direction = NULL_TAG, csys = NULL_TAG;
    std::vector<std::string> texts;
    int absent = 0;
};

// What a hollow or a SUBDIVIDE_FACE feature answers a history reader beyond what its creator
// keeps, as its fixture gave it (form_reading/face_operation_data.cpp).
struct Face_Operation_Data {
    bool kept = false;
    double tolerance = 0; // a hollow's, with its boundary and offset faces
    std::vector<tag_t> boundary_faces;
    std::vector<tag_t> offset_faces;
    std::vector<std::string> offset_thicknesses; // one an offset face
    tag_t face = NULL_TAG;                       // a subdivide face's
    std::vector<tag_t> curves;
    int projection_type = 0;
    double projection[3] = {0, 0, 0};
};

// What a placed feature as data answers a history reader (nx_set_placed_feature_parms): its
// texts in its ask call's order (given[k] 0: NX has none, its text "") and its through flag.
struct Placed_Parms {
    bool kept = false;
    std::vector<std::string> texts;
    std::vector<int> given;
    int through = 0;
};

// What an SWP104 sweep answers a history reader (form_reading/sweep_queries.cpp): a made one's
// from what its creator kept, one as data's as its fixture gave it (nx_set_sweep_data). Its kind
// (NX_SWEEP_DATA_*), profile and guide curves, NX_SWEEP_TEXT_COUNT texts (taper, limit 1, limit
// 2, offset 1, offset 2; bit k of absent: text k missing, answered null), its trim (trimmed: it
// has one), region point and flag, solid-creation flag, and an extrusion's or revolution's point
// and unit direction.
struct Sweep_Data {
    bool kept = false;
    int kind = 0;
    std::vector<tag_t> profile, guides;
    std::vector<std::string> texts;
    int absent = 0;
    bool trimmed = false;
    std::vector<tag_t> trim_objects;
    int trim_option = NX_SWEEP_TRIM_NONE;
    double region_point[3] = {0, 0, 0};
    int region_specified = 0, solid_creation = 0;
    double point[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
};

// A sketch (UF_sketch_type): placed by UF_SKET_create_sketch (matrix rows x axis, y axis,
// origin), evaluated by its first update, its preferences, members in the order added and
// constraints in creation order; reference its feature.
struct Sketch_Data {
    bool placed = false;
    bool evaluated = false;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    double preferences[NX_SKET_PREFERENCES] = {0, 0, 0, 0, 0, 0, 0, NX_SKET_DEFAULT_TEXT_HEIGHT, 0};
    std::vector<tag_t> members;
    std::vector<tag_t> constraints;
};
// The drafting preferences in force when a dimension was made (UF_DRF_ask_object_preferences):
// integers empty when none were kept.
struct Object_Preferences {
    std::vector<int> integers; // NX_DRF_INTEGER_PREFERENCES
    std::vector<double> reals; // NX_DRF_REAL_PREFERENCES
    std::string radius_symbol, diameter_symbol;
    // A note's text parameter block (its slant among it); empty when none was kept.
    std::vector<int> text_integers; // NX_TEXT_PARAMETER_INTEGERS
    std::vector<double> text_reals; // NX_TEXT_PARAMETER_REALS
};
// What a Kanji note was made from (uf5505), as given: its codes through the last 0 count.
struct Kanji_Note {
    bool made = false;
    std::vector<int> codes;
    int mode = 0, flag = 0;
    double scale = 0, angle = 0, height = 0, width = 0, gap = 0;
};
// A section line (UF_section_line_type; its segments are its links in path order, the section
// views it makes its inputs) as made: kind UF_DRAW_*_sxline, arrow direction, parent view and
// display; a segment (NX_section_segment_type, its curve its reference) keeps its type and its
// section line here.
struct Section_Line_Kept {
    int kind = 0;
    double arrow_direction[3] = {0, 0, 0};
    tag_t parent_view = NULL_TAG;
    UF_DRAW_sxline_display_s display;
    int segment_type = 0;
    tag_t line = NULL_TAG;
};
// A kanji note object (UF_kanji_note_type) as made: its line data (at most NX_KANJI_DATA_MAX
// ints, as given) and values.
struct Kanji_Object_Kept {
    std::vector<int> line_data;
    int density = 1;
    double size_factor = 1, angle = 0, height = 0, width = 0, gap = 0;
    double origin[3] = {0, 0, 0};
};
// What a label or GD&T symbol (nx_uf_labels.h) was made from, as given: its rows, origin, leader
// attach type, association (a sheet view kept as its drawing, which stands for it), the leader's
// end, a GD&T symbol's leader type and frame corner, and the text-above-leader value in force.
struct Label_Kept {
    bool made = false;
    std::vector<std::string> rows;
    double origin[3] = {0, 0, 0};
    int attach_type = 0;
    UF_DRF_object_s association;
    double model_position[3] = {0, 0, 0};
    int leader_type = 0, frame_corner = 0;
    int text_above_leader = 0;
};
// What a crosshatch (annotations/crosshatch.cpp) was made from: its boundaries' curve counts and
// curves in the order given (NULL_TAG a curve deleted since), the view it was made in (a drawing
// for its sheet view, a member view, a model view or none) and the crosshatch preferences in
// force then. Its hatch is derived from them (session state, never saved): the pieces of each
// hatch line (4 reals a piece: start x, y, end x, y in its plane), their counts per line and
// where each line's first piece starts among them, valid while derived holds and its part's model
// change count is stamp.
struct Crosshatch_Kept {
    bool made = false;
    std::vector<int> counts;
    std::vector<tag_t> curves;
    tag_t view = NULL_TAG;
    int material = 0, color = 0, density = 0;
    double angle = 0, distance = 0, tolerance = 0;
    bool derived = false;
    unsigned long stamp = 0;
    std::vector<int> line_pieces;
    std::vector<size_t> line_starts;
    std::vector<double> pieces;
};
// An ID symbol or user-defined symbol (nx_uf_labels.h) as its creator gave it: an ID symbol's
// type, origin, size, lines and arcs; a user-defined symbol's data and font entries (each entry's
// points kept in its own list, its num_points and points unused).
struct Symbol_Kept {
    bool made = false;
    UF_DRF_id_symbol_info_t id;
    std::vector<UF_DRF_symbol_line_s> lines;
    std::vector<UF_DRF_symbol_arc_s> arcs;
    UF_DRF_symbol_data_t data;
    std::vector<int> anchors;
    std::vector<std::vector<UF_DRF_symbol_font_point_s>> points;
};
// A tabular note and its members (nx_uf_notes.h). The note (UF_tabular_note_subtype) lists its
// sections, header rows, rows and columns in order, its cells row by row (header rows first,
// columns fastest) and every member once more in members; what its sections' builder shows. A
// section (in its part's creation order, cycled) keeps its place among the rows (first row and
// row count), its preferences, and its origin, plane and drafting preferences in its
// Drafting_Object as a note does. Rows, columns and cells are kept out of the creation order
// (never cycled, saved with the note's records, deleted with it): a row's or header row's height
// and head pen, a column's width, a cell's row and column, texts, preferences and merge (the
// merge's first row and column and end row and column, NULL_TAG for a cell not merged; every
// cell the merge covers answers it).
struct Tabular_Kept {
    tag_t note = NULL_TAG; // a section's or member's note
    std::vector<tag_t> sections, header_rows, rows, columns, cells, members;
    double builder_column_width = 0, builder_row_height = 0;
    double text_size = 0, text_aspect_ratio = 1, text_char_space_factor = 1;
    int text_font = 0, text_alignment = 1;
    int first_row = 0, row_count = 0;
    UF_TABNOT_section_prefs_t section_prefs;
    int place = 0;   // a row's among the header rows then the rows; a column's among the columns
    double size = 0; // a row's height, a column's width
    UF_TABNOT_cfw_t head_cfw;
    tag_t row = NULL_TAG, column = NULL_TAG;
    std::string text, evaluated;
    UF_TABNOT_cell_prefs_t cell_prefs;
    tag_t merge_row = NULL_TAG, merge_column = NULL_TAG;
    tag_t merge_end_row = NULL_TAG, merge_end_column = NULL_TAG;
};
// A part occurrence's place in an explosion: its instance path (component ids from the root
// down) and its 4x4 position, rows, e[3][3] as given.
struct Explosion_Position {
    std::vector<int> path;
    double e[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};
// A drafting object (UF_drafting_entity_type, UF_dimension_type): what an assorted parts one was
// made from, as given (assorted: the pieces and plane below are its), the plane it lies in (a
// drawing, its positions then the drawing's; else the WCS at its creation: matrix rows X, Y, Z
// and origin), a dimension's inspection display and the drafting preferences it keeps.
struct Drafting_Object {
    bool assorted = false;
    std::vector<int> arc_flags;
    std::vector<double> arcs; // NX_ASSORT_ARC_VALUES an arc
    std::vector<int> arrow_types;
    std::vector<double> arrows;     // NX_ASSORT_ARROW_VALUES an arrow
    std::vector<int> line_segments; // a line entry's number of segments
    std::vector<double> lines;      // NX_ASSORT_SEGMENT_VALUES a segment, entry after entry
    std::vector<int> text_flags;
    std::vector<double> text_positions; // NX_ASSORT_TEXT_VALUES a string
    std::vector<std::string> strings;
    tag_t drawing = NULL_TAG;
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double origin[3] = {0, 0, 0};
    int inspection = NX_DIM_INSPECTION_NONE;
    Object_Preferences preferences;
    Kanji_Note kanji; // a note made by uf5505
    Section_Line_Kept section_line;
    Kanji_Object_Kept kanji_object;
    Label_Kept label; // a label or GD&T symbol
    Crosshatch_Kept crosshatch;
    Symbol_Kept symbol; // an ID symbol or user-defined symbol
    // An associative dimension, ordinate origin or margin (nx_uf_dimensions.h), in the plane
    // above: the association records as given (an ordinate origin's its one, a margin's none or
    // one; a sheet view kept as its drawing, which stands for it), the dimension's origin, its
    // user text and appended lines. Only these keep association records.
    std::vector<UF_DRF_object_s> associations;
    // Any other drafting object's associativity entries as nx_set_associativity_data gave them.
    std::vector<UF_DRF_assoc_data_s> assoc_entries;
    double dimension_origin[3] = {0, 0, 0};
    std::string user_text;
    std::vector<std::string> appended_text;
    // The appended texts set on it since (UF_DRF_set_appended_text), an entry a location.
    std::vector<Nx_Appended_Text> appended_entries;
    // Ordinates: an origin's quadrant code, inherit and display flags; a margin's origin, type,
    // point, direction and offset; a dimension's margin, dogleg angle and distance and text
    // origin flag.
    int pos_quad = 0, inherit = 0, display = 0;
    tag_t ordinate_origin = NULL_TAG, ordinate_margin = NULL_TAG;
    int margin_type = 0;
    double margin_point[3] = {0, 0, 0}, margin_direction[3] = {0, 0, 0};
    double margin_offset = 0, dogleg_angle = 0, dogleg_distance = 0;
    int text_origin_flag = 0;
    // An annotation's builder bag (kind NX_BUILDER_BAG_NONE: none set), the model views it is
    // shown in, and a label's leaders once nx_set_label_leaders set them (before: its one leader
    // from what it was made with), all as set (nx_uf_labels.h), saved.
    Nx_Builder_Bag builder_bag;
    std::vector<tag_t> shown_in_views;
    // The pick points of its associativities (nx_set_annotation_pick_points), saved.
    std::vector<std::array<double, 3>> pick_points;
    bool label_leaders_set = false;
    std::vector<Nx_Label_Leader> label_leaders;
    // A label's or GD&T symbol's leader symbols and a label's weld mark as set (nx_uf_labels.h),
    // saved.
    std::vector<UF_DRF_label_symbol_s> leader_symbols;
    bool weld_symbol = false;
    // A dimension's texts beside its value and appended text and its frames
    // (nx_set_dimension_texts), its PMI data (nx_set_pmi_dimension_data), saved.
    std::vector<Nx_Dimension_Text_Spec> dimension_texts;
    int dimension_frames = 0;
    Nx_Pmi_Dimension_Data pmi_dimension;
};
// A constraint of a sketch (NX_sketch_constraint_type): its NX type, the geometries of a
// geometric one, the objects, origin, expression and drafting preferences of a dimension.
struct Sketch_Constraint {
    tag_t sketch = NULL_TAG;
    int type = 0;
    std::vector<UF_SKET_con_geom_t> geoms;
    std::vector<UF_SKET_dim_object_t> objects;
    double origin[3] = {0, 0, 0};
    tag_t expression = NULL_TAG;
    Object_Preferences preferences;
};
// A section (NX_section_type) and the data of an EXTRUDE feature as data
// (form_reading/sections.cpp, extrude_data.cpp), kept as their fixtures gave them. A selection
// rule's inputs flattened in the order of its type's fields (form_reading/section_inputs.h):
// its lists, its single objects (NULL_TAG: none), logicals, reals, then its nested rules.
struct Section_Input {
    int type = 0;
    std::vector<std::vector<tag_t>> lists;
    std::vector<tag_t> tags;
    std::vector<int> flags;
    std::vector<double> reals;
    std::vector<Section_Input> nested;
};
struct Section_Output {
    tag_t object = NULL_TAG;
    tag_t start_connected = NULL_TAG, end_connected = NULL_TAG;
    double start_point[3] = {0, 0, 0}, end_point[3] = {0, 0, 0};
};
struct Section_Rule {
    std::vector<Section_Input> inputs;
    double chaining_tolerance = 0, distance_tolerance = 0;
    tag_t start_connector = NULL_TAG, end_connector = NULL_TAG;
    double help_point[3] = {0, 0, 0};
    double intersection_points[6] = {0, 0, 0, 0, 0, 0};
    std::vector<Section_Output> outputs;
};
struct Section_Data {
    std::vector<Section_Rule> rules;
    tag_t starting_object = NULL_TAG;
    double starting_point[3] = {0, 0, 0}, direction[3] = {0, 0, 0};
};
// The texts of an extrude: start limit, end limit, start offset, end offset, taper angle; absent
// bit k when text k was given none.
constexpr int extrude_text_count = 5;
struct Extrude_Data {
    bool kept = false;
    tag_t section = NULL_TAG, direction = NULL_TAG;
    int start_type = 0, end_type = 0, taper_type = 0;
    int offset_flag = 0;
    std::string texts[extrude_text_count];
    int absent = 0;
};
struct View_Settings {
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // rows X, Y, Z
    double centre[3] = {0, 0, 0};
    double size = NX_DEFAULT_VIEW_SIZE;
    int display[NX_VIEW_DISPLAY_VALUE_COUNT] = {1, 1, 1, 1, 1, 1};
    // The clipping of the front and the back plane: status NX_VIEW_CLIP_* and distance.
    int clip_status[2] = {NX_VIEW_CLIP_OFF, NX_VIEW_CLIP_OFF};
    double clip_distance[2] = {0, 0};
    // The XY clip in the view's plane (xmin, xmax, ymin, ymax) and the projection with the eye's
    // distance (0 for a parallel one).
    double xy_clip[4] = {-NX_VIEW_DEFAULT_XY_CLIP, NX_VIEW_DEFAULT_XY_CLIP,
                         -NX_VIEW_DEFAULT_XY_CLIP, NX_VIEW_DEFAULT_XY_CLIP};
    int projection = NX_VIEW_PARALLEL;
    double eye_distance = 0;
};

// A PMI centre line's ends and its settings' colour (nx_set_centerline_3d), as set.
struct Centerline_Kept {
    bool set = false;
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
    double colour[3] = {0, 0, 0}; // red, green, blue within 0..1
};

// What a PMI region (UF_drafting_region_type) was made with: its boundary and hatch curves and
// the objects it is associated with, in the order given; whether it has a plane (drafting.matrix
// and drafting.origin then hold it) and the origin point picked for it.
struct Region_Kept {
    std::vector<tag_t> boundary, hatch, associated;
    bool has_plane = false;
    bool has_origin_point = false;
    double origin_point[3] = {0, 0, 0};
};

struct Object {
    tag_t tag = NULL_TAG;
    int type = 0;
    int subtype = 0;
    int status = UF_OBJ_ALIVE;
    tag_t part = NULL_TAG; // the part itself for a part's own object
    int id = 0;            // in its part; 0 for the part, below 0 for the part's own
    std::size_t order = 0; // its place in its part's creation order (Part::objects)
    Display display;
    std::string name;
    std::vector<Attribute> attributes;
    std::vector<double> values; // point 3, line 6, matrix 9, csys origin 3; datum plane:
                                // origin 3, unit normal 3, display size 1
    tag_t reference = NULL_TAG; // csys: its matrix; feature: its body; trace line: its curve
    // Features, facet models, groups, expressions, font tables and notes.
    std::vector<tag_t> links;    // group: members in order; feature: the objects it made
    std::vector<tag_t> inputs;   // feature: the objects it was made from; a point: its
                                 // smart parents (UF_SO_ask_parents)
    std::string text;            // feature: its kind; expression: "name=formula";
                                 // layer category: its name
    std::string description;     // layer category (layers: its layers, ascending)
    std::string group;           // expression: its group ("" the default group)
    std::string expression_type; // expression: its class interface type ("": "Number")
    // A hole package feature: what its builder answers.
    Nx_Hole_Package_Spec hole_package;
    std::vector<Facet> facets;      // facet model; links its facet faces' faces when it
                                    // keeps face tags
    int facet_faces = 0;            // facet model: its number of facet faces
    tag_t facet_solid = NULL_TAG;   // facet model: the solid it was faceted from (kept when
                                    // the solid goes)
    bool finished = false;          // facet model: edits done
    std::vector<Note_Text> texts;   // note
    std::vector<std::string> fonts; // font table, position 1 first
    // Curves and surfaces: arc, conic: reference its matrix; values as curve_data.h lays them.
    // A body: its kernel body (in one of its part's partitions); a face or an edge: its kernel
    // face or edge, and its label (the kernel attribute of ours that finds it again at reopen).
    int kernel_body = 0;
    int kernel_entity = 0;
    int label = 0;
    tag_t body = NULL_TAG; // a face or an edge: its body object
    // A body's density (uf6548) and its units code; 0, 0 when never set.
    double density = 0;
    int density_units = 0;
    // A body uf6511 made: the body it is a copy of, to copy again at a replay that rolls the copy
    // back (session state, never saved).
    tag_t copied_from = NULL_TAG;
    // --- Views, layouts, features as data, translucency (saved with the object).
    int translucency = 0;              // percent, 0..100
    tag_t view = NULL_TAG;             // the model view the object depends on, or none
    std::vector<View_Edit> view_edits; // in the order made (erasures among them)
    int view_type = 0;                 // a model view: NX_VIEW_TYPE_*; values: its orientation (9)
    std::vector<int> layers; // a model view: the layers it shows, ascending; a drawing: the
                             // layers its sheet view shows
    UF_DRAW_view_display_s view_display; // a model view's display settings
    // A drawing: the part's model change count when its views were last updated (at creation:
    // the count then). Session state, never saved.
    unsigned long model_stamp = 0;
    bool sync_views = false; // a model view: keeps its layout's views in step
    // A model view's centre, size, display values and clipping; its orientation is values'
    // (drafting/model_views.h reads and sets them together). While it is the work view the
    // part's work view settings are its state, copied here as they change.
    View_Settings view_state;
    bool suppressed = false;               // a feature
    tag_t mirror_plane = NULL_TAG;         // a mirror set: the datum plane it mirrors in
    tag_t master = NULL_TAG;               // an instance feature: the feature it copies
    int boolean = NX_FEATURE_BOOLEAN_NONE; // a feature: how it combines with its body
    std::vector<Feature_Parent> parents;   // a feature: its reference parents in order
    Feature_Model model;                   // a modelling feature: what replays it
    Form_Data form_data;                   // a blend, face blend or chamfer: what it answers
    Transform_Data transform_data;         // a scale or instance set as data: what it answers
    Face_Operation_Data face_operation;    // a hollow or subdivide face: its fixture's data
    Placed_Parms placed_parms;             // a placed feature as data: what it answers
    Sweep_Data sweep_data;                 // an SWP104 sweep as data: what it answers
    tag_t link_source = NULL_TAG; // a WAVE linked feature: the body linked (any loaded part)
    bool link_broken = false;
    // A layout: links its views in order, reference its work view (the part's current layout
    // holds the work view). Not saved: the place in its part's type index.
    std::size_t type_order = 0;
    // --- Assemblies (part/). A component (NX_instance_type): the child's file name as its
    // record gives it, its reference set and instance name; values: origin (3), matrix (9 rows).
    std::string child_file, refset_name, instance_name;
    int layer_option = 0; // a component: NX_COMPONENT_LAYER_* of nx_open.h (saved)
    // An occurrence, built at open and never saved: a part occurrence (UF_component_type) has
    // its part (prototype; NULL_TAG for a child not loaded), its component (instance; NULL_TAG
    // for the root), its parent and children, the part name it reports and the transform from
    // its part to the root's (rows, translation in the last column); a body occurrence has its
    // prototype body and part occurrence.
    bool occurrence = false;
    tag_t prototype = NULL_TAG;
    tag_t part_occurrence = NULL_TAG;
    tag_t instance = NULL_TAG;
    tag_t parent_occurrence = NULL_TAG;
    std::vector<tag_t> children;
    std::string occurrence_file;
    double transform[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A promotion (a body of an assembly part): the component it promotes through, the id of
    // the promoted body in that component's part, and once resolved the body occurrence.
    tag_t promotion_component = NULL_TAG;
    int promoted_id = 0;
    tag_t promoted = NULL_TAG;
    // A WAVE link's source as its file gave it ("<file_id>:<id>") until that part is loaded.
    std::string link_handle;
    // A part occurrence: the views it is hidden in (NULL_TAG: its part's own work view), not
    // saved.
    std::vector<tag_t> hidden_views;
    // A part occurrence: the arrangement of its part its children are placed by (NULL_TAG: its
    // part's active one), not saved. An arrangement (NX_arrangement_type): links the components
    // it places, values their placements (origin 3, matrix 9 rows, one after another).
    tag_t used_arrangement = NULL_TAG;
    // A drawing pattern (UF_pattern_type): its pattern part's file name as given, its auto-scale
    // mode and display switches, and the drawing it was placed on (NULL_TAG: modelling); values
    // its NX_PATTERN_PARAMETER_COUNT parameters.
    std::string pattern_file;
    int pattern_mode = 0;
    int pattern_display[NX_PATTERN_DISPLAY_VALUES] = {1, 1, 1};
    tag_t pattern_drawing = NULL_TAG;
    // --- Drawing sheets and member views (drafting/drawings.cpp, member_views.cpp), saved.
    Sheet_Data sheet;   // a drawing: its sheet data (sheet.set false: never given)
    Member_View member; // a model view: its drawing placement; a member view: which sheet
    // A drawing: its sheet view object, made when first asked for and never cycled or saved (a
    // view of view_type NX_VIEW_TYPE_DRAWING_SHEET named "<drawing>@0", its reference the
    // drawing, which stands for it in view dependence and erasures). Session state.
    tag_t sheet_view = NULL_TAG;
    // A datum plane: the matrix of its frame, made when first asked for, of its part but in no
    // creation order (never cycled, saved or exported). A drafting object: likewise, or the matrix
    // last given it (objects/drafting_frames.cpp). Session state.
    tag_t frame_matrix = NULL_TAG;
    // A made uniform scale: the point it scales about (the WCS origin it was made with), made when
    // first asked for likewise. Session state.
    tag_t scale_point = NULL_TAG;
    // --- Sketches and their constraints (features/sketches.cpp), saved.
    Sketch_Data sketch;
    Sketch_Constraint constraint;
    // --- A smart container (UF_smart_container_type, form_reading/): links its members in order.
    int rule_count = 0;
    // --- A section's rules (NX_section_type) and an EXTRUDE as data's data (form_reading/); a
    // direction object (NX_direction_subtype) keeps its unit vector in values. The faces an
    // EXTRUDE as data made are its model's face labels.
    Section_Data section;
    Extrude_Data extrude;
    // --- A drafting object's pieces, plane, inspection display and preferences (drafting/).
    Drafting_Object drafting;
    // --- A GD&T object, smart scalar or point, or display instance (drafting/gdt*.cpp), saved.
    Gdt_Data gdt;
    // --- The class an annotation was refined into (nx_set_instance_class; Nx_Class::annotation:
    // none), a PMI region's kind (0..NX_REGION_TYPE_MAX) and a surface finish symbol's angle
    // (degrees) and standard (0..NX_SURFACE_FINISH_STANDARD_MAX), saved.
    Nx_Class instance_class = Nx_Class::annotation;
    int region_type = 0;
    // A PMI region's curves, associated objects, plane and origin point (nx_create_pmi_region),
    // saved; its plane's rows and origin are drafting.matrix and drafting.origin.
    Region_Kept region;
    // A PMI centre line's ends and colour (nx_set_centerline_3d), saved.
    Centerline_Kept centerline;
    double finish_angle = 0;
    int finish_standard = NX_SURFACE_FINISH_STANDARD_ISO;
    // --- Boolean user attributes (title, value) in the order set: only the class interface sets
    // and lists them (the function interface's attribute calls do not see them), saved.
    std::vector<std::pair<std::string, bool>> boolean_attributes;
    // --- A lightweight section: its clip, cutting plane symbol and listing label, saved.
    Section_Symbol section_symbol;
    // Its kind, cap and planes beyond the first plane (values), saved.
    Section_Shape section_shape;
    // --- A tabular note, its section or member (annotations/tabular_notes.cpp), saved with the
    // note.
    Tabular_Kept table;
    // --- Explosions (part/explosions.cpp), saved. An explosion (NX_explosion_type): the part
    // occurrences it moves, by instance path, each with its 4x4 position (rows) as set; one it
    // does not move stands where the assembly places it (the identity). A model view: the
    // explosion of its part it shows (NULL_TAG: none).
    std::vector<Explosion_Position> explosion_positions;
    tag_t explosion = NULL_TAG;
};

// Whether the object is a tabular note's section (an annotation of its own: origin, plane,
// drafting preferences and text box, no items of the annotation data walk).
inline bool is_tabular_section(const Object& o)
{
    return o.type == UF_tabular_note_type && o.subtype == UF_tabular_note_section_subtype;
}

// Whether the object is a smart model instance of its fixture (or loaded as one): an annotation
// of its own (origin, plane, drafting preferences, text box and texts), a bare PMI object of its
// type none.
inline bool is_smart_model_instance(const Object& o)
{
    return o.type == UF_smart_object_type && o.gdt.smart.made;
}

// The id of a drawing's sheet view: the same in every session, in a range of its own far below
// the part's own and its occurrences' (which count down from own_matrix_id).
constexpr int sheet_view_id(int drawing_id)
{
    constexpr int base = -(1 << 30);
    return base - (drawing_id & ((1 << 30) - 1));
}

// The id of the matrix a datum plane answers as its frame (UF_CSYS_ask_matrix_of_object): the same
// in every session, in a range of its own between the occurrences' and the sheet views'.
constexpr int datum_plane_matrix_id(int plane_id)
{
    constexpr int base = -(1 << 29);
    return base - (plane_id & ((1 << 29) - 1));
}

// What a part occurrence holds of its own: its colour and blank status when they differ from
// its instance's, and its attributes.
struct Occurrence_Data {
    bool display_set = false;
    int color = NX_DEFAULT_COLOR;
    int blank = UF_OBJ_NOT_BLANKED;
    Attribute_List attributes;
    // The assembly's model views (by id) the occurrence is hidden in.
    std::vector<int> hidden_views;
};

// What an object occurrence (a point, line, arc, plane or csys of a component, seen in the
// assembly) holds of its own: its blank status where it is not its prototype's, and its
// erasures and view-dependent edits in the assembly's views (while kept in the part, each
// edit's view is that view's id in the part, not a tag).
struct Object_Occurrence_Data {
    bool blank_set = false;
    int blank = UF_OBJ_NOT_BLANKED;
    std::vector<View_Edit> edits;
};

// An object occurrence's key: the instance path of its part occurrence and its prototype's
// handle ("<file id>:<id>").
using Object_Occurrence_Key = std::pair<std::vector<int>, std::string>;

// The objects of a part by type and subtype in creation order (deleted ones too), built on
// demand over Part::objects[0..covered); never saved.
struct Type_Index {
    std::size_t covered = 0;
    std::map<std::pair<int, int>, std::vector<tag_t>> lists;
};

struct Colour {
    std::string name;
    double rgb[3] = {0, 0, 0};
};

struct Drafting_Preferences {
    std::vector<int> integers; // NX_DRF_INTEGER_PREFERENCES
    std::vector<double> reals; // NX_DRF_REAL_PREFERENCES
    std::string radius_symbol, diameter_symbol;
    std::vector<int> text_integers; // NX_TEXT_PARAMETER_INTEGERS
    std::vector<double> text_reals; // NX_TEXT_PARAMETER_REALS
};

// What a part's new objects are given: colour, font, width, and widths per type and subtype
// (subtype NX_ANY_SUBTYPE for every subtype).
struct Creation_Defaults {
    int color = NX_DEFAULT_COLOR;
    int font = NX_DEFAULT_FONT;
    int width = NX_WIDTH_NORMAL;
    std::map<std::pair<int, int>, int> widths;
};

// A part's settings, saved with it (part_settings.cpp gives a new part's).
struct Part_Settings {
    std::vector<int> display_parameters; // NX_DISP_SYSTEM_PARAMETER_COUNT
    int gdt_standard = 0;                // 0: never set
    int gdt_edge_selection = 0;
    int work_layer = NX_DEFAULT_WORK_LAYER;
    std::map<int, int> layer_status; // the layers not selectable, the work layer apart
    Creation_Defaults creation;
    std::vector<Colour> palette; // NX_COLOR_COUNT, the background first
    View_Settings work_view;
    Drafting_Preferences drafting;
};

struct Part {
    tag_t tag = NULL_TAG;
    std::string file_name;
    std::string file_id; // the part file's identity, kept by save and reopen
    int units = UF_PART_METRIC;
    double tolerance = 0;
    bool modified = true;
    // Changes of what views show (objects other than drawings, views, layouts and groups) since
    // the part was made or loaded: a drawing updated before the latest is out of date. Never
    // saved.
    unsigned long model_changes = 0;
    int next_id = 1;
    int next_pmi_number = 1;    // the number its next PMI gets (numbers never given twice), saved
    std::vector<tag_t> objects; // creation order, deleted ones too
    // The order of its features once one was moved (UF_MODL_reorder_feature); features not in
    // it follow in creation order. Empty: creation order. Saved.
    std::vector<tag_t> history;
    Part_Settings settings;
    // The session's state of the part, not saved: its own absolute coordinate system and
    // matrix (never in objects), the WCS, its kernel partitions (the first made with it) and
    // its display state.
    tag_t own_csys = NULL_TAG, own_matrix = NULL_TAG;
    tag_t wcs = NULL_TAG;
    std::vector<int> partitions;
    int display_state = NX_DISPLAY_STATE_MODELLING;
    tag_t current_drawing = NULL_TAG; // the drawing open, if any
    // The solid body the next placed features change (UF_MODL_active_part); not saved.
    tag_t active_body = NULL_TAG;
    // Saved: the current layout (a layout object of the part; NULL_TAG: none, and the work
    // view is the part's own NX_WORK_VIEW_NAME of settings.work_view). Not saved: type_index.
    tag_t layout = NULL_TAG;
    Type_Index type_index;
    // --- Assemblies (part/), not saved: loaded with its components partially (load_fully 0),
    // with or without WAVE data (load_wave_data), and its root part occurrence (NULL_TAG for a
    // part without components).
    bool partially_loaded = false;
    bool wave_data_loaded = true;
    tag_t root_occurrence = NULL_TAG;
    // Saved: its active arrangement (NULL_TAG: the default, its first arrangement).
    tag_t active_arrangement = NULL_TAG;
    // Saved: what the part occurrences of the assembly were given beyond their instances'
    // (colour, blank status, attributes), by instance path (the ids of the instances from the
    // root down); kept for paths whose occurrence is not loaded (part/occurrence_data.h).
    std::map<std::vector<int>, Occurrence_Data> occurrence_data;
    // Saved likewise: what its object occurrences hold of their own.
    std::map<Object_Occurrence_Key, Object_Occurrence_Data> object_occurrence_data;
    // Saved likewise: the occurrences among the members of its groups, by group id (a part
    // occurrence's key has an empty handle).
    std::map<int, std::vector<Object_Occurrence_Key>> group_occurrences;
};

struct Store {
    std::map<tag_t, Object> objects;
    std::vector<Part> parts;
    tag_t display_part = NULL_TAG;
    tag_t work_part = NULL_TAG;
    int base_partition = 0; // the kernel's current partition when the session started
    // Kernel body, face or edge -> its object: a cache, checked at every use.
    std::map<int, tag_t> entity_objects;
    tag_t active_sketch = NULL_TAG; // the sketch between initialize and terminate
};

// A new tag, or NULL_TAG when the process has used them all.
tag_t new_tag();
// The object of the tag, alive or deleted, or null.
Object* find_object(Store& store, tag_t tag);
// The alive object of the tag, or null.
Object* alive_object(Store& store, tag_t tag);
Part* find_part(Store& store, tag_t tag);
// The loaded part of the file: its name as given, or the same full path.
Part* find_part_by_name(Store& store, const std::string& file_name);
// The file name as a full path: a relative one taken from the process's current folder, "."
// and ".." segments resolved; as it is when the current folder cannot be asked.
std::string full_file_name(const std::string& name);
Part* find_part_by_identity(Store& store, const std::string& file_id);
// A new alive matrix object answering an object's frame (a datum plane's, a drafting object's):
// in the owner's part, its id the owner's frame id, in no creation order (never a cycle's
// start), its values the nine given; the owner's frame_matrix names it. Null without tags.
Object* add_frame_matrix(Store& store, Object& owner, const double values[9]);
// A new alive object of the type in the part, its id the part's next, on the part's work layer
// with its creation defaults; null without tags.
Object* add_object(Store& store, Part& part, int type, int subtype);
// A new alive object of the owner's part kept out of its creation order (never cycled, saved or
// deleted by itself: a tabular note's row, column or cell), its id the part's next, listed in
// the owner's table.members; it goes with its owner (delete_members) and its part. Null without
// tags or ids.
Object* add_member_object(Store& store, Part& part, Object& owner, int type, int subtype);
// Deletes the owner's members (table.members), as the owner goes.
void delete_members(Store& store, Object& owner);
// A tabular note's header rows, rows, columns and cells as the spec (checked: rules.h) gives
// them, made the note's members in order (header rows without heights as high as the spec's
// builder row height; rows without a pen the part's creation colour, font and width; every cell a merge covers
// given it); false when tags or ids ran out (what was made stays listed in its members).
bool add_tabular_members(Store& store, Part& part, Object& note, const Nx_Tabular_Note_Spec& spec);
// A smart model instance's product definition (the definition's record when it has one, its
// references) and product attributes in order (checked: rules.h), made the instance's members;
// false when tags or ids ran out (what was made stays listed in its members).
bool add_product_definition(Store& store, Part& part, Object& instance,
                            const Product_Definition_Kept& definition,
                            const std::vector<Nx_Pd_Attribute_Spec>& attributes);
// The width a new object of the type and subtype is given in the part.
int creation_width(const Part& part, int type, int subtype);
// Gives a part placed in the store its session state: its own coordinate system (the WCS)
// and its kernel partition, made current. 0, NX_status_tags_exhausted or
// NX_status_bad_partition (the part keeps nothing of it).
int attach_part(Store& store, Part& part);
// The work part, or null.
Part* work_part(Store& store);
// The part modified; a change of an object views show also counts as a model change.
void mark_modified(Store& store, const Object& object);
// Whether a change of an object of the type is a change of what the part's views show.
bool changes_the_model(int type);
// Whether the object is a face or an edge of a body (never cycled; deleted with its body).
bool is_topology(const Object& object);
// The face or edge object of the tag as a feature may name it: alive, or consumed by a later
// feature (its record stands for the face or edge as it was); null for any other object.
Object* topology_as_made(Store& store, tag_t tag);
// Deletes the face and edge objects of a body object (its links), as the body goes.
void delete_body_topology(Store& store, Object& body);
// Brings the face or edge objects of the body of an alive or consumed face or edge object up to
// date with its kernel body (bodies/topology.cpp, for UF_OBJ_ask_status): the object alive or
// consumed as the model stands now. Nothing for any other object.
void refresh_face_or_edge(Object& object);
// The alive body, face or edge object the cache holds for the kernel entity, or null.
Object* cached_object_of_entity(Store& store, int entity);
void cache_object_of_entity(Store& store, int entity, tag_t object);
// Takes a form feature's work off its body before the feature is deleted, its body keeping its
// tag (features/form_features.cpp, for the object deletion): the feature applied again
// suppressed, with the later features. 0 for any other feature; NX_status_in_use while a later
// feature builds on it; a failed replay's status, the model as it was.
int withdraw_form_feature(Part& part, Object& f);

// Removes the part, every object of it and its kernel partitions; the display and work parts
// that were it become none.
void remove_part(Store& store, tag_t part);

} // namespace nx
