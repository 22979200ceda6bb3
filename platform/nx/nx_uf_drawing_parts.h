// The function interface of the NX stand-in, continued: what drawing parts are made with. A
// drawing part holds its master as a component and receives, by export from the loaded master,
// a drawing with its views and drafting objects; drawings are renamed and deleted with their
// views; groups dissolved; the data of patterns and of a note's annotation text asked. The rules
// of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Export from the work part into another loaded part.
// Some listed objects were of a type that cannot be transferred: they were left out, the rest
// exported (NX's number).
constexpr int NX_status_export_partial = 641075;

// The export options record: new_part is a one-byte flag (0: into the existing part of that
// name, the only one taken; 1 is NX_status_bad_value) and two export modes, each 0..2, kept in
// the journal (their meaning is NX's: every mode copies the same here).
struct UF_PART_export_options_s {
    unsigned char new_part = 0;
    int first_mode = 0;
    int second_mode = 0;
};
using UF_PART_export_options_t = UF_PART_export_options_s;
using UF_PART_export_options_p_t = UF_PART_export_options_s*;
constexpr int NX_EXPORT_MODE_MAX = 2;

// Copies count objects of the work part into the loaded part whose file name without ".prt" is
// part_name: each with its name, attributes, display and view dependence; a drawing with its
// sheet view; a member view of an exported drawing shows there the component occurrences of what
// it showed; a group keeps those of its members exported with it. A type
// UF_OBJ_is_type_transferable refuses is left out and the rest exported: NX_status_export_partial.
// No loaded part of that name: NX_status_not_found; a bad tag: NX_status_bad_tag, nothing copied.
// What an object needs goes with it (an arc's or csys's matrix, a trace line's curve, a sheet or
// member view's drawing); a drawing or view name the part has takes "_<n>". Scripted by
// "UF_PART_export_with_options=answer:V@N": the copy is made and V answered.
int UF_PART_export_with_options(const char* part_name, int count, const tag_t objects[],
                                const UF_PART_export_options_s* options);
// Whether objects of the type may be exported (a type of the store's type list).
bool UF_OBJ_is_type_transferable(int type);

// --- Drawings.
// The drawing's sheet view ("<name>@0"). NX_status_bad_tag, NX_status_wrong_type (no drawing).
int UF_DRAW_ask_view_of_drawing(tag_t drawing, tag_t* view);
// The drawing and its sheet view renamed ("<new name>@0"). A name another drawing of its part has:
// NX_status_bad_value; an empty or over-long name: NX_status_bad_value / NX_status_name_too_long.
int UF_DRAW_rename_drawing(tag_t drawing, const char* new_name);

// --- Groups.
// The group and every group among its members dissolved (deleted); the other members stay.
int UF_GROUP_ungroup_all(tag_t group);

// --- Patterns (UF_pattern_type): the pattern's object name, the archive (the pattern part's
// file name), view dependency (1 when placed on a drawing, 0 in modelling), layer, retrieve
// status (NX_PATTERN_RETRIEVED while the pattern part is where it was placed from, else
// NX_PATTERN_NOT_RETRIEVED) and the 13 parameters uc5823 took.
constexpr int NX_PATTERN_RETRIEVED = 1;     // ours
constexpr int NX_PATTERN_NOT_RETRIEVED = 0; // ours
int uc5822(tag_t pattern, char name[UF_OBJ_NAME_BUFSIZE], char archive[MAX_FSPEC_BUFSIZE],
           int* view_dependent, int* layer, int* retrieve_status,
           double parameters[NX_PATTERN_PARAMETER_COUNT]);

// --- Annotation data of drafting objects.
// The search mask selects, in this order, lines, arcs, texts and arrows (each 0 or 1).
constexpr int NX_ANN_MASK_SIZE = 4;
constexpr int NX_ANN_MASK_TEXTS = 2; // the index of the texts' flag
// One item's data block, handed to uc5574 (its content is ours).
constexpr int NX_ANN_DATA_SIZE = 10;
// Item types and the text form a note's text has.
constexpr int NX_ANN_TYPE_LINE = 1;
constexpr int NX_ANN_TYPE_ARC = 2;
constexpr int NX_ANN_TYPE_TEXT = 3;
constexpr int NX_ANN_TYPE_ARROW = 4;
constexpr int NX_ANN_FORM_NOTE_TEXT = 1;
// uc5574's text: at most this many characters (a longer line is cut there).
constexpr int NX_ANN_TEXT_MAX = 132;
constexpr int NX_ANN_TEXT_BUFSIZE = NX_ANN_TEXT_MAX + 1;

// Cycles the items of the drafting object that the mask selects: *cycle_flag 0 starts, and comes
// back non-zero with the next item's data, 0 after the last. A note gives one text item of form
// NX_ANN_FORM_NOTE_TEXT per text, segments its lines, origin its origin and radius_angle its
// angle. An associative dimension gives what it draws, measured from its objects as they are
// now: lines (origin the start), an angle's arc (origin the centre, radius_angle the radius), its
// value text (form 1 at its origin, one segment, radius_angle the text angle in degrees; a user
// text in place of the value), appended text, arrows (origin the tip, radius_angle the direction
// in radians). NX_status_bad_tag / NX_status_wrong_type (no drafting object or dimension).
int UF_DRF_ask_ann_data(const tag_t* object, const int mask[NX_ANN_MASK_SIZE], int* cycle_flag,
                        int ann_data[NX_ANN_DATA_SIZE], int* data_type, int* data_form,
                        int* segments, double origin[3], double* radius_angle);
// The text of segment 1..segments of an item (NX_status_bad_index outside them) and its length:
// a note line's drawn x extent (UF_DRF_render_text's layout) in NX_UC5574_LENGTH_UNITS per
// character width (size x aspect), rounded, 0 for a text without width; a dimension text's
// character count.
constexpr int NX_UC5574_LENGTH_UNITS = 64;
int uc5574(int segment, const int ann_data[NX_ANN_DATA_SIZE], char text[NX_ANN_TEXT_BUFSIZE],
           int* length);

// --- The forms of lines and arrows in the annotation data, and what an arc or arrow item asks.
// Line forms: the kind of line a line item draws.
enum Nx_Ann_Line_Form : int {
    NX_ANN_LINE_EXTENSION = 3,
    NX_ANN_LINE_DIMENSION = 4,
    NX_ANN_LINE_LEADER = 5,
    NX_ANN_LINE_DUAL_BRACKET = 6,
    NX_ANN_LINE_BASIC_TOL_BOX = 7,
    NX_ANN_LINE_ISO = 8,
    NX_ANN_LINE_ADDED = 9,
};
// An arrow item's form is the arrowhead type it is drawn with (Nx_Arrowhead_Type,
// nx_uf_drafting_objects.h); its data block's element NX_ANN_DATA_ARROW_NUMBER holds its number
// among the object's arrows (1 the first).
constexpr int NX_ANN_DATA_ARROW_NUMBER = 4;
// The start and end angle (radians, counter-clockwise about the item's origin, end above start)
// of segment 1..segments of an arc item: NX_status_bad_index outside them, NX_status_wrong_type
// for an item that is no arc, NX_status_bad_value for a data block that names no item of its
// object now, NX_status_bad_tag, NX_status_null_argument. A refused call gives 0, 0.
int UF_DRF_ask_ann_arc_seg_angles(int segment, const int ann_data[NX_ANN_DATA_SIZE],
                                  double* start_angle, double* end_angle);
// An arrow item's head as the object's drafting preferences draw it: its type (the item's form),
// filled (1 for a filled arrow, and for a closed one when the preference "Filled Arrowhead
// Control" says yes; else 0), origin (the tip; for
// a filled arrow, whose tip lies a length ahead, the middle of its base), angle (radians: from
// the tip back along the arrow for types other than filled, from the base to the tip for a filled
// arrow), included angle (radians), height (a dot's diameter; else the base's width) and length
// (the arrow size). Statuses as UF_DRF_ask_ann_arc_seg_angles'; a refused call gives zeros.
int UF_DRF_ask_arrow_data(const int ann_data[NX_ANN_DATA_SIZE], int* type, int* filled,
                          double origin[2], double* angle, double* include_angle, double* height,
                          double* length);
