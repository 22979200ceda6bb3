// NX tabular notes stroked into one dimension2: the table's grid lines and the cells' texts as NX
// renders them through the text default (the first drafting aid with text the stroked reader
// met). The reader itself is RD_tabular_note_stroke_UG (pmi_readers.h).
#pragma once

#include <string>
#include <vector>

#include "nx/read/pmi/pen_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "platform/nx/nx_uf.h"

struct GCO_Dimension2;

// The text values of a table section as its builder shows them: text height, font, aspect ratio,
// character space factor and alignment (1 top left .. 9 bottom right), after logging
// "INFO : ColWidth = %f, rowHeight = %f". The outputs are set only for an object that is a table
// section (a null output is passed over). An NXException or any other exception is written on
// standard output and leaves the outputs not yet set untouched. Always 0.
int get_tabular_note_data(tag_t section, double* text_height, int* font, double* aspect_ratio,
                          double* char_space_factor, int* alignment);

// One grid line (x1, y1)-(x2, y2) appended to the record: a visible render text line in the RGB
// of the pen's colour, the pen's font and width as its font and density, line width -1.0. 0; -1
// with the record unchanged for a null record or pen, or when memory runs out.
int add_tabular_line_to_dim2(GCO_Dimension2* record, double x1, double y1, double x2, double y2,
                             const int pen[PEN_TRIPLE_SIZE]);
// A cell's box hanging from its top left corner (x, y): its bottom and right lines, then with
// all_sides its top and left lines. 0; -1 with the record unchanged (no line of the box kept)
// for a null record or pen, or when memory runs out.
int add_tabular_box_to_dim2(GCO_Dimension2* record, double x, double y, double width, double height,
                            const int pen[PEN_TRIPLE_SIZE], int all_sides);

// --- The reader's own parts (tabular_note.cpp, tabular_cells.cpp).

// A cell's text and the room it has: count is the raw cell text's length, negative for a text
// with control codes ('<' and '>'), which is never cut for width; length is the room along the
// line, height and aspect the characters' size.
struct Tabular_Cell_Text {
    const char* text = "";
    int count = 0;
    double length = 0;
    double height = 0;
    double aspect = 1;
};
// The lines NX renders for a cell, each of any length: the pieces between line feeds (the piece
// after the last one a line, empty too); else, for a text wider than its room, lines of as many
// characters as fit plus one, the cut moved to the first blank from two characters after it to
// two before it (the blank starting the next line), the last line all that remains; else the
// whole text. per_line: the characters a line was to hold when the text was too wide (0 when
// not), line_feeds the count of line feeds.
struct Tabular_Cell_Lines {
    std::vector<std::string> lines;
    int line_feeds = 0;
    int per_line = 0;
};
Tabular_Cell_Lines tabular_cell_lines(const Tabular_Cell_Text& cell);

// The working data of one table read.
struct Tabular_Cell {
    int row_span = 1, column_span = 1;
    bool draw = true;
    int pen[PEN_TRIPLE_SIZE] = {0, 1, 1};
};
struct Tabular_Note_Run {
    int gco_id = 0; // the slot read into
    tag_t note = NULL_TAG;
    tag_t section = NULL_TAG;
    tag_t text_default = NULL_TAG;
    int pen[PEN_TRIPLE_SIZE] = {0, 1, 1}; // the table-wide pen of the rendered texts
    // The text default's preferences: as read (given back at the end) and as the run sets them;
    // never written when they could not be read.
    Drf_Preference_Arrays own_preferences;
    Drf_Preference_Arrays preferences;
    bool preferences_read = false;
    double origin[3] = {0, 0, 0};                   // the section's origin O
    double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // its matrix M, by rows
    double text_height = 0;
    int font = 1;
    double aspect = 1;
    bool vertical = false;                      // the last cell's text runs up
    UF_DRF_draft_aid_text_info_t text_template; // the text default's first text, adjusted
    GCO_Dimension2* record = nullptr;
    int rows = 0, columns = 0;
    std::vector<tag_t> row_tags, column_tags; // NULL_TAG where NX gave none
    std::vector<double> row_height, row_top, col_width, col_left;
    double total_width = 0, total_height = 0;
    double first_row_offset = 0;
    std::vector<Tabular_Cell> cells; // rows x columns, row by row
};

// The run's preferences written to the text default (report_uf_failure with the context), when
// its own could be read (else it is never changed: they could not be given back).
void write_tabular_text_default(const Tabular_Note_Run& run, const char* context);

// The first cell rendered while the debug switch is on lists the text default's preferences and
// the template, once a process.
extern bool tabular_template_listed;

// The table's rows and cells read into the run: row heights and tops, column widths and lefts,
// each cell's span and pen, every cell with text rendered through the text default into the
// record's graphics with the table-wide pen. False when memory ran out (error line written; the
// record keeps what was added).
bool stroke_tabular_cells(Tabular_Note_Run& run);
