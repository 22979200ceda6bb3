// The function interface of the NX stand-in, continued: notes and Kanji notes, the fonts of a
// part's font table, the legacy preference calls and the text renderer with its pen callbacks.
// The rules of nx_uf.h's opening hold.
//
// A note lies where an assorted parts object lies (nx_uf_drafting_objects.h): in the WCS at its
// creation in modelling display, or on the current drawing (drawing coordinates), view dependent
// as an assorted parts object is (uc6401 makes it independent), and it keeps a copy of the
// drafting preferences and the text parameter block in force when it was made
// (UF_DRF_ask_object_preferences reads them). Its one text takes the drafting-aid text
// preferences: size MPR 44, aspect MPR 45, gap MPR 46, line spacing MPR 47, font MPI 88, angle
// MPR 3 (indices from 0 as UF_DRF_ask_preferences hands them out) and the slant of the block.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"

// --- Legacy preference calls: the same two arrays and symbols as UF_DRF_ask_preferences and
// UF_DRF_set_preferences, and the text parameter block that uf5523 reads.
int uc5520(int integers[NX_DRF_INTEGER_PREFERENCES], double reals[NX_DRF_REAL_PREFERENCES],
           char* radius_symbol, char* diameter_symbol);
int uc5521(const int integers[NX_DRF_INTEGER_PREFERENCES],
           const double reals[NX_DRF_REAL_PREFERENCES], const char* radius_symbol,
           const char* diameter_symbol);
int uf5524(const int integers[NX_TEXT_PARAMETER_INTEGERS],
           const double reals[NX_TEXT_PARAMETER_REALS]);

// --- Notes.
// Where a note's text finds its values among the drafting preferences (indices from 0).
constexpr int NX_NOTE_SIZE_REAL = 44;
constexpr int NX_NOTE_ASPECT_REAL = 45;
constexpr int NX_NOTE_GAP_REAL = 46;
constexpr int NX_NOTE_LINE_SPACING_REAL = 47;
constexpr int NX_NOTE_FONT_INTEGER = 88;
constexpr int NX_NOTE_ANGLE_REAL = 3;
// The text type of a note's text (UF_DRF_draft_aid_text_info_t.text_type).
constexpr int NX_NOTE_TEXT_USER = 1;
// The slant's place in the text parameter block.
constexpr int NX_TEXT_PARAMETER_SLANT = 0;
// The aspect ratio of a part file's note text that names none: our character width to height.
constexpr double NX_NOTE_DEFAULT_ASPECT = 0.6;
// uc5540's rows: NX_NOTE_ROW_SIZE bytes each, at most NX_NOTE_ROW_TEXT of text before the NUL.
constexpr int NX_NOTE_ROW_SIZE = 133;
constexpr int NX_NOTE_ROW_TEXT = NX_NOTE_ROW_SIZE - 1;
constexpr int NX_NOTE_ROWS_MAX = 100;
// A note from line_count rows (1..NX_NOTE_ROWS_MAX), each read up to its NUL and never past
// NX_NOTE_ROW_SIZE bytes, at origin: the note's tag, NULL_TAG when it is refused.
tag_t uc5540(int line_count, const char (*rows)[NX_NOTE_ROW_SIZE], const double origin[3]);
// The same from NUL-ended lines; orientation NX_NOTE_ORIENTATION_HORIZONTAL only.
constexpr int NX_NOTE_ORIENTATION_HORIZONTAL = 0;
int UF_DRF_create_note(int line_count, char* lines[], const double origin[3], int orientation,
                       tag_t* note);
// A Kanji note: per line a count and that many codes row x NX_KANJI_ROW_FACTOR + cell (rows and
// cells 1..NX_KANJI_CELL_MAX), a 0 count after the last line; never more than NX_KANJI_CODES_MAX
// ints read. The other values are stored as given.
constexpr int NX_KANJI_CODES_MAX = 1000;
constexpr int NX_KANJI_ROW_FACTOR = 100;
constexpr int NX_KANJI_CELL_MAX = 94;
constexpr int NX_KANJI_NOTE_VALUES = 5; // scale, angle, height, width and gap
int uf5505(const int* codes, int mode, double scale, double angle, const double origin[3], int flag,
           double height, double width, double gap, tag_t* note);

// --- Text mode, a session value: how the lines of the plain notes made from now on (uc5540,
// UF_DRF_create_note) are taken. In locale mode as given bytes; in UTF-8 mode they must be
// well-formed UTF-8 (else NX_status_bad_value and no note) and the note keeps them as UTF-8 with
// its mode. Any other mode is NX_status_bad_value, the mode unchanged. A session starts in locale
// mode.
constexpr int NX_TEXT_MODE_LOCALE = 0;
constexpr int NX_TEXT_MODE_UTF8 = 1;
int UF_TEXT_set_text_mode(int mode);
// Ours, for tests: the session's text mode now.
int nx_ask_text_mode();

// What a note was made from (ours, for tests and readers): its lines as given (a Kanji note's
// none), the Kanji codes and values (kanji false for a plain note), its origin, and its plane as
// nx_ask_drafting_plane answers it.
struct Nx_Note_Data {
    bool kanji = false;
    int line_count = 0;
    char** lines = nullptr; // line_count NUL-ended lines, allocated: nx_free_note_data
    int code_count = 0;
    int* codes = nullptr; // a Kanji note's codes through its 0 count
    int mode = 0, flag = 0;
    double scale = 0, angle = 0, height = 0, width = 0, gap = 0;
    double origin[3] = {0, 0, 0};
    double slant = 0; // degrees: the text parameter block's kept with the note (0 none kept)
    int text_mode = NX_TEXT_MODE_LOCALE; // the mode its lines were made in
};
int nx_ask_note_data(tag_t note, Nx_Note_Data* data);
void nx_free_note_data(Nx_Note_Data* data);

// --- Fonts. A part's font table (the first object of UF_font_table_type, made with the part)
// holds names at positions from 1. Adding a name already there answers its position; a name
// the session has not installed, or one refused by nx_refuse_font, is NX_status_bad_value and
// adds nothing. Installed: the fonts the writer's tables name (lower case).
int UF_UGFONT_add_font(tag_t font_table, const char* name, int* font);
bool nx_font_installed(const char* name);
// Tests: a font name the session refuses from now on (null clears every refusal).
void nx_refuse_font(const char* name);

// --- Memory handed to NX calls that take it back (UF_free, UF_free_string_array): null and
// NX_status_no_memory when it cannot be had.
void* UF_allocate_memory(unsigned int bytes, int* status);

// --- The text renderer. UF_DRF_render_text lays the lines out as the annotation's text
// preferences and the text info say (cell = size x aspect, advance = cell + gap x size, the
// control codes of the lines) and draws each glyph of our stroke font through the callbacks:
// push orientation, set cfw, per line begin line, the glyphs' moves, draws and arcs (a blank
// spans its cell too), draw char, end line, then pop orientation. The seventh and the
// thirteenth slot are never called; a null callback is skipped. Output flags are set by the
// callbacks (false: nothing more wanted of that stroke); those the set and draw to position
// callbacks leave are journalled in drawing order (position_outputs, 1 true, 0 false). Our stroke
// font fills no region, so fill region is never called. Positions lie in the annotation's plane
// (the text origin plus the text's frame turned by the info's angle), in the plane's coordinates;
// the orientation pushed is the annotation's matrix (as UF_CSYS_edit_matrix_of_object last set
// it), the plane the positions are in; a callback that answers non-zero ends the rendering with
// NX_status_bad_value. platform/nx/drafting/text_layout.h tells the
// layout.
struct UF_DRF_render_callbacks_s {
    int (*begin_line)(void* user_data) = nullptr;
    int (*end_line)(void* user_data) = nullptr;
    int (*set_to_position)(const double position[3], void* user_data, bool* output) = nullptr;
    int (*draw_to_position)(const double position[3], void* user_data, bool* output) = nullptr;
    int (*draw_arc)(const double centre[3], double radius, double start_angle, double end_angle,
                    void* user_data) = nullptr;
    int (*draw_char)(const double origin[3], char character, void* user_data) = nullptr;
    int (*unused_seventh)(void* user_data) = nullptr;
    int (*draw_user_symbol)(const char* name, const double origin[3], void* user_data) = nullptr;
    int (*set_cfw)(const int cfw[3], void* user_data) = nullptr;
    int (*push_orientation)(const double matrix[9], void* user_data) = nullptr;
    int (*pop_orientation)(void* user_data) = nullptr;
    int (*fill_region)(int point_count, const double* points, double fill_distance, void* user_data,
                       bool* output) = nullptr;
    int (*unused_thirteenth)(void* user_data) = nullptr;
};
using UF_DRF_render_callbacks_t = UF_DRF_render_callbacks_s;
int UF_DRF_render_text(tag_t part, tag_t annotation, int line_count, char** lines,
                       const UF_DRF_draft_aid_text_info_t* info,
                       const UF_DRF_render_callbacks_t* callbacks, void* user_data);

// --- A text line of the annotation data whole (uc5574 cuts it at NX_ANN_TEXT_MAX): segment
// 1..segments of a text item (NX_status_bad_index outside them), *text allocated (UF_free it),
// *length its byte count, *size the bytes allocated (the line and its NUL). A refused call gives
// a null text and zeros. NX_status_bad_value for a data block that names no text item now,
// NX_status_bad_tag, NX_status_null_argument.
int UF_DRF_ask_text_data(int segment, const int ann_data[NX_ANN_DATA_SIZE], char** text,
                         int* length, int* size);

// --- The text box of an annotation with texts (a note, label, GD&T symbol or dimension): the box
// of its texts as UF_DRF_render_text lays them out (text_layout.h) with the texts' own values (a
// label's rows: its aid text preferences; a dimension's value text and appended text: its
// dimension and appended text preferences, the four values from the index below), in the
// annotation's plane: from the left of the text origins to the widest line's end, from the top
// of the first lines' glyphs (the size above the baseline) to the last line's baseline of the
// lowest text. upper_left is its upper-left corner in model coordinates (the plane's matrix, as
// UF_CSYS_edit_matrix_of_object last set it, carries plane coordinates to the model), length
// and height its sizes. A tabular note's section answers its table's box: upper_left its origin,
// the columns' widths across, its header rows' and own rows' heights down. NX_status_bad_value
// for an annotation without texts, NX_status_bad_tag, NX_status_wrong_type for another object,
// NX_status_null_argument.
int UF_DRF_ask_annotation_text_box(tag_t annotation, double upper_left[3], double* length,
                                   double* height);
// Where a dimension's value text and its appended text find their size among the drafting
// preferences (indices from 0); their aspect ratio, gap and line spacing are the three after it.
constexpr int NX_DIM_TEXT_SIZE_REAL = 32;
constexpr int NX_APPENDED_TEXT_SIZE_REAL = 40;
constexpr int NX_TEXT_PREFERENCE_VALUES = 4;

// --- Tabular notes (UF_tabular_note_type). A tabular note (subtype UF_tabular_note_subtype) is a
// table of header rows, rows and columns whose crossings are cells, shown in one or more
// sections (UF_tabular_note_section_subtype): each section an annotation of its own (origin,
// matrix, drafting preferences, text box, as a note has) holding a run of the note's rows in
// order; every section repeats the header rows and shows all columns. Rows, columns and cells
// are objects of their own (their subtypes below), alive while their note is, never met by the
// part's object cycle. A cell keeps its raw text, its evaluated text (the raw text where the
// fixture gave none), its preferences and its merge (a cell merged with those up to an end row
// and end column, naming rows and columns of the same note). Saved with the part
// (the part file's tabular note records), checked whole on load. Every call is journalled and faulted
// under its own name. Calls on an object of another kind answer NX_status_wrong_type; on a
// deleted one NX_status_bad_tag; a null output NX_status_null_argument; an index outside
// 0..count - 1 NX_status_bad_index. Texts handed out are allocated (UF_free them).
constexpr int UF_tabular_note_subtype = 1;         // the table (the object read)
constexpr int UF_tabular_note_section_subtype = 2; // ours: a section
constexpr int UF_tabular_note_row_subtype = 3;     // ours: a row or header row
constexpr int UF_tabular_note_column_subtype = 4;  // ours: a column
constexpr int UF_tabular_note_cell_subtype = 5;    // ours: a cell
// The most rows, header rows, columns and sections a note holds and the longest cell text (ours:
// a file's tables stay small).
constexpr int NX_TABNOT_ROWS_MAX = 4096;
constexpr int NX_TABNOT_COLUMNS_MAX = 1024;
constexpr int NX_TABNOT_SECTIONS_MAX = 64;
constexpr int NX_TABNOT_TEXT_MAX = 4096;
// The most cells (header rows and rows, times columns) a note holds: each cell is an object.
constexpr int NX_TABNOT_CELLS_MAX = 16384;
// A section's text alignment: Entity Site order, top left .. bottom right.
constexpr int NX_TABNOT_ALIGNMENT_TOP_LEFT = 1;
constexpr int NX_TABNOT_ALIGNMENT_BOTTOM_RIGHT = 9;

// A pen: colour, font, width.
struct UF_TABNOT_cfw_s {
    int color = 0;
    int font = 0;
    int width = 0;
};
using UF_TABNOT_cfw_t = UF_TABNOT_cfw_s;
// Justification of a cell's text: horizontal 0 left, 1 centre, 2 right; vertical 0 top,
// 1 middle, 2 bottom (other values are kept as given).
struct UF_TABNOT_cell_prefs_s {
    int horiz_just = 0;
    int vert_just = 0;
    double text_angle = 0; // radians
    UF_TABNOT_cfw_t text_cfw;
    double text_height = 0;
    int text_font = 0;
    double text_aspect_ratio = 1;
};
using UF_TABNOT_cell_prefs_t = UF_TABNOT_cell_prefs_s;
// A section's preferences (what the stand-in keeps of them).
struct UF_TABNOT_section_prefs_s {
    UF_TABNOT_cfw_t border_cfw;
    double max_height = 0; // 0: none
};
using UF_TABNOT_section_prefs_t = UF_TABNOT_section_prefs_s;

// The note's sections, in order.
int UF_TABNOT_ask_nm_sections(tag_t tabular_note, int* count);
int UF_TABNOT_ask_nth_section(tag_t tabular_note, int index, tag_t* section);
int UF_TABNOT_ask_section_prefs(tag_t section, UF_TABNOT_section_prefs_t* prefs);
// Counts and members, asked of the note or of a section (ours, these five: the note's rows all,
// a section's its own run; header rows and columns the note's either way).
int UF_TABNOT_ask_nm_header_rows(tag_t note_or_section, int* count);
int UF_TABNOT_ask_nm_rows(tag_t note_or_section, int* count);
int UF_TABNOT_ask_nm_columns(tag_t note_or_section, int* count);
int UF_TABNOT_ask_nth_header_row(tag_t note_or_section, int index, tag_t* row);
int UF_TABNOT_ask_nth_row(tag_t note_or_section, int index, tag_t* row);
int UF_TABNOT_ask_nth_column(tag_t note_or_section, int index, tag_t* column);
// A row's height and head pen; a column's width (ours); the cell where a row (or header row) and
// a column cross (ours).
int UF_TABNOT_ask_row_height(tag_t row, double* height);
int UF_TABNOT_ask_row_head_cfw(tag_t row, UF_TABNOT_cfw_t* cfw);
int UF_TABNOT_ask_column_width(tag_t column, double* width);
int UF_TABNOT_ask_cell_at_row_col(tag_t row, tag_t column, tag_t* cell);
// A cell's texts, preferences and merge: merged false and the four tags NULL_TAG for a cell not
// merged (a header row's cells never are); every cell a merge covers answers merged, the merge's
// first row and column (the first cell's own) and its end row and column.
int UF_TABNOT_ask_cell_text(tag_t cell, char** text);
int UF_TABNOT_ask_evaluated_cell_text(tag_t cell, char** text);
int UF_TABNOT_ask_cell_prefs(tag_t cell, UF_TABNOT_cell_prefs_t* prefs);
int UF_TABNOT_ask_merge_info(tag_t cell, bool* merged, tag_t* start_row, tag_t* start_column,
                             tag_t* end_row, tag_t* end_column);

// Ours, for tests and fixtures: a tabular note of the work part.
struct Nx_Tabular_Cell_Spec {
    std::string text;
    std::string evaluated; // empty: the text
    UF_TABNOT_cell_prefs_t prefs;
};
// Cells (row, column) .. (end_row, end_column) merged into the first; indices of rows (not
// header rows) and columns, end not before start.
struct Nx_Tabular_Merge_Spec {
    int row = 0, column = 0, end_row = 0, end_column = 0;
};
struct Nx_Tabular_Note_Spec {
    // The first section's origin (its upper-left corner in the model; each other section below the
    // one before, down the plane's Y axis by its height: its header rows, then its rows) and the sections' matrix, rows X, Y, Z. Sections take the drafting
    // preferences in force; rows without a pen the part's creation colour, font and width.
    double origin[3] = {0, 0, 0};
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    std::vector<double> row_heights;            // one per row
    std::vector<double> column_widths;          // one per column
    std::vector<UF_TABNOT_cfw_t> row_head_cfws; // one per row, or empty: all default
    std::vector<std::vector<Nx_Tabular_Cell_Spec>> header_cells; // [header row][column]
    // One per header row, or empty: each as high as the builder's row height, all default pens.
    std::vector<double> header_row_heights;
    std::vector<UF_TABNOT_cfw_t> header_head_cfws;
    std::vector<std::vector<Nx_Tabular_Cell_Spec>> cells; // [row][column]
    std::vector<Nx_Tabular_Merge_Spec> merges;
    std::vector<int> section_rows; // rows per section, summing to the rows; empty: one section
    UF_TABNOT_section_prefs_t section_prefs;
    // What the table section builder shows (nx_open.h).
    double builder_column_width = 0, builder_row_height = 0;
    double text_size = 0;
    int text_font = 0;
    double text_aspect_ratio = 1, text_char_space_factor = 1;
    int text_alignment = 1; // 1..9, top left to bottom right
};
// *note the tag, NULL_TAG when refused (NX_status_bad_value: counts past the limits or not
// matching, a value not finite, a height or width below 0, a merge outside the table or
// overlapping another, section rows not summing up, an alignment outside 1..9, a text past
// NX_TABNOT_TEXT_MAX; NX_status_null_argument; no work part).
int nx_create_tabular_note(const Nx_Tabular_Note_Spec& spec, tag_t* note);
