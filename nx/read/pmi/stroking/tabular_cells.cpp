// The cells of a stroked tabular note: their grid lines, how their texts are cut into lines, and
// the walk over rows and columns that renders them.
#include "nx/read/pmi/stroking/tabular_note.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

constexpr int BOX_SIDES = 4;
constexpr int BOX_OPEN_SIDES = 2; // bottom and right: the neighbours draw the top and left
// The blank a cut moves to lies this many characters either side of it at most.
constexpr int CUT_REACH = 2;
// A line shorter than this is cut where it falls.
constexpr int CUT_SEARCH_MIN = 3;

Dim2_Graphic_Style grid_style(const int pen[PEN_TRIPLE_SIZE])
{
    Dim2_Graphic_Style s;
    s.colour = ug_colour_to_rgb(pen[PEN_TRIPLE_COLOUR]);
    s.line_font = pen[PEN_TRIPLE_FONT];
    s.line_density = pen[PEN_TRIPLE_DENSITY];
    return s;
}

struct Grid_Line {
    double x1, y1, x2, y2;
};

GCO_Dim2_Graphics* new_grid_line(const Grid_Line& l, const Dim2_Graphic_Style& style)
{
    GCO_Dim2_Graphics* g = new_dim2_graphic(DIM2_ROLE_RENDER_TEXT, DIM2_GEOM_LINE, style);
    if (g == nullptr) return nullptr;
    g->dim_graphics.dim_line.start = Vec2{l.x1, l.y1};
    g->dim_graphics.dim_line.end = Vec2{l.x2, l.y2};
    return g;
}

// The lines appended whole or not at all: room for all first, then each made; one that cannot be
// made takes the ones made before it back.
int append_grid_lines(GCO_Dimension2* record, const Grid_Line* lines, int count,
                      const int pen[PEN_TRIPLE_SIZE])
{
    if (record == nullptr || pen == nullptr) return -1;
    if (!grow_dim2_graphics(record, count)) return -1;
    const Dim2_Graphic_Style style = grid_style(pen);
    const int first = record->ngraphics;
    for (int k = 0; k < count; ++k) {
        GCO_Dim2_Graphics* g = new_grid_line(lines[k], style);
        if (g == nullptr) {
            while (record->ngraphics > first)
                free_dim2_graphics(&record->graphics[--record->ngraphics]);
            return -1;
        }
        record->graphics[record->ngraphics++] = g;
    }
    return 0;
}

std::vector<std::string> pieces_between_line_feeds(const std::string& text)
{
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', from)) {
        out.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    out.push_back(text.substr(from));
    return out;
}

// The characters a line holds before the cut is moved to a blank: as many as the room takes at
// the character width, plus one; 0 when the text is not too wide (or has control codes).
int characters_per_line(const Tabular_Cell_Text& cell, size_t length)
{
    const double width = cell.height * cell.aspect;
    if (cell.count <= 0 || !(width > 0) || !(cell.count * width > cell.length)) return 0;
    const double fit = cell.length / width + 1;
    // Room for the whole text: no cut (and no overflow of a huge room into an int).
    if (!(fit < static_cast<double>(length) + 1)) return static_cast<int>(length) + 1;
    return fit < 1 ? 1 : static_cast<int>(fit);
}

// The first blank from two characters after the cut down to two before it, within the text.
int cut_at_blank(const std::string& text, int cut)
{
    if (cut <= CUT_SEARCH_MIN) return cut;
    for (int at = cut + CUT_REACH; at >= cut - CUT_REACH; --at)
        if (at < static_cast<int>(text.size()) && text[static_cast<size_t>(at)] == ' ') return at;
    return cut;
}

std::vector<std::string> cut_lines(const std::string& text, int count, int cut)
{
    const int n = (count + cut - 1) / cut;
    if (n <= 1) return {text};
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) {
        const size_t from = static_cast<size_t>(i) * static_cast<size_t>(cut);
        if (from >= text.size())
            out.emplace_back();
        else
            out.push_back(i < n - 1 ? text.substr(from, static_cast<size_t>(cut))
                                    : text.substr(from));
    }
    return out;
}

} // namespace

int add_tabular_line_to_dim2(GCO_Dimension2* record, double x1, double y1, double x2, double y2,
                             const int pen[PEN_TRIPLE_SIZE])
{
    const Grid_Line line{x1, y1, x2, y2};
    return append_grid_lines(record, &line, 1, pen);
}

int add_tabular_box_to_dim2(GCO_Dimension2* record, double x, double y, double width, double height,
                            const int pen[PEN_TRIPLE_SIZE], int all_sides)
{
    const double right = x + width, bottom = y - height;
    const Grid_Line sides[BOX_SIDES] = {
        {x, bottom, right, bottom}, {right, y, right, bottom}, {x, y, right, y}, {x, y, x, bottom}};
    return append_grid_lines(record, sides, all_sides != 0 ? BOX_SIDES : BOX_OPEN_SIDES, pen);
}

Tabular_Cell_Lines tabular_cell_lines(const Tabular_Cell_Text& cell)
{
    Tabular_Cell_Lines out;
    const std::string text = cell.text != nullptr ? cell.text : "";
    out.lines = pieces_between_line_feeds(text);
    out.line_feeds = static_cast<int>(out.lines.size()) - 1;
    if (out.line_feeds > 0) return out;
    out.per_line = characters_per_line(cell, text.size());
    if (out.per_line > 0 && static_cast<size_t>(out.per_line) < text.size())
        out.lines = cut_lines(text, cell.count, cut_at_blank(text, out.per_line));
    return out;
}

// --- The walk over the rows and cells.

namespace {

// Heights and widths below this are no heights or widths.
constexpr double MIN_EXTENT = 0.0001;
// A row's first baseline lies this many text heights below its top.
constexpr double FIRST_LINE_FACTOR = 1.6;
// A cell whose text angle has a sine of this or more is vertical.
constexpr double VERTICAL_SINE = 0.707;
// KWL_DEBUG above this dumps each cell's strokes.
constexpr int STROKE_DUMP_LEVEL = 5;
constexpr int MATRIX_VALUES = 9;
constexpr int MATRIX_COLUMNS = 3;
// NX's justifications of a cell (0, 1, 2) are the preference values 1, 2, 3.
constexpr int CELL_JUSTIFICATIONS = 3;

// What the counting pass learnt of a row: each column's cell and its text's character count.
struct Row_Cells {
    tag_t row = NULL_TAG;
    int index = 0;
    std::vector<tag_t> cells;
    std::vector<int> count;
    int empty = 0;
    double x = 0; // the x offset of the row's first column
};

// An allocated text of NX's as a string, taken back: empty for none.
std::string take_text(char* text)
{
    std::string out = text != nullptr ? text : "";
    if (text != nullptr) UF_free(text);
    return out;
}

std::string cell_text(tag_t cell, bool evaluated)
{
    char* text = nullptr;
    const int status = evaluated ? report_uf_failure("UF_TABNOT_ask_evaluated_cell_text",
                                                     UF_TABNOT_ask_evaluated_cell_text(cell, &text))
                                 : report_uf_failure("UF_TABNOT_ask_cell_text",
                                                     UF_TABNOT_ask_cell_text(cell, &text));
    if (status != 0) text = nullptr;
    return take_text(text);
}

Tabular_Cell& cell_of(Tabular_Note_Run& run, int row, int column)
{
    return run.cells[static_cast<size_t>(row) * static_cast<size_t>(run.columns) +
                     static_cast<size_t>(column)];
}

bool size_run(Tabular_Note_Run& run)
{
    try {
        const auto rows = static_cast<size_t>(run.rows);
        const auto columns = static_cast<size_t>(run.columns);
        run.row_tags.assign(rows, NULL_TAG);
        run.row_height.assign(rows, 0);
        run.row_top.assign(rows, 0);
        run.column_tags.assign(columns, NULL_TAG);
        run.col_width.assign(columns, 0);
        run.col_left.assign(columns, 0);
        Tabular_Cell start;
        std::copy_n(run.pen, PEN_TRIPLE_SIZE, start.pen);
        run.cells.assign(rows * columns, start);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The rows' and columns' tags, and the columns' widths and left edges: every row of the table
// sees the same columns.
void read_rows_and_columns(Tabular_Note_Run& run)
{
    for (int k = 0; k < run.rows; ++k) {
        tag_t row = NULL_TAG;
        if (report_uf_failure("UF_TABNOT_ask_nth_row", UF_TABNOT_ask_nth_row(run.note, k, &row)) ==
            0)
            run.row_tags[static_cast<size_t>(k)] = row;
    }
    for (int j = 0; j < run.columns; ++j) {
        const auto c = static_cast<size_t>(j);
        tag_t column = NULL_TAG;
        if (report_uf_failure("UF_TABNOT_ask_nth_column",
                              UF_TABNOT_ask_nth_column(run.note, j, &column)) != 0)
            column = NULL_TAG;
        run.column_tags[c] = column;
        run.col_left[c] = run.total_width;
        // A column NX gives no tag for draws nothing: nothing is known of its cells.
        if (column == NULL_TAG)
            for (int k = 0; k < run.rows; ++k) cell_of(run, k, j).draw = false;
        double w = 0;
        if (column == NULL_TAG || report_uf_failure("UF_TABNOT_ask_column_width",
                                                    UF_TABNOT_ask_column_width(column, &w)) != 0)
            continue;
        if (w > MIN_EXTENT) {
            run.col_width[c] = w;
            run.total_width += w;
        }
    }
}

// The row's height and top; for the first row its head pen (the table-wide pen from then on) and
// the log of how many first-row text heights it holds.
void read_row_geometry(Tabular_Note_Run& run, const Row_Cells& r)
{
    const auto k = static_cast<size_t>(r.index);
    if (r.index == 0) {
        UF_TABNOT_cfw_t cfw;
        if (report_uf_failure("UF_TABNOT_ask_row_head_cfw",
                              UF_TABNOT_ask_row_head_cfw(r.row, &cfw)) == 0) {
            run.pen[PEN_TRIPLE_COLOUR] = cfw.color;
            run.pen[PEN_TRIPLE_FONT] = cfw.font;
            run.pen[PEN_TRIPLE_DENSITY] = cfw.width;
        }
    }
    double h = 0;
    if (report_uf_failure("UF_TABNOT_ask_row_height", UF_TABNOT_ask_row_height(r.row, &h)) != 0)
        h = 0;
    run.row_top[k] = run.total_height;
    if (h > MIN_EXTENT) {
        run.row_height[k] = h;
        run.total_height += h;
    }
    if (r.index != 0) return;
    const double line = FIRST_LINE_FACTOR * run.text_height;
    int ifac = line > 0 ? static_cast<int>(h / line) : 1;
    if (ifac < 1) ifac = 1;
    print_debug_message("INFO : row_height = %f, text_height = %f (%f), ifac = %d\n", h,
                        run.text_height, line, ifac);
}

// Each column's cell and the length of its raw text: negative for a text with control codes,
// which is never cut; an empty text is an empty cell.
bool count_row_texts(const Tabular_Note_Run& run, Row_Cells* r)
{
    try {
        r->cells.assign(static_cast<size_t>(run.columns), NULL_TAG);
        r->count.assign(static_cast<size_t>(run.columns), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int j = 0; j < run.columns; ++j) {
        const auto c = static_cast<size_t>(j);
        tag_t cell = NULL_TAG;
        if (run.column_tags[c] == NULL_TAG ||
            report_uf_failure("UF_TABNOT_ask_cell_at_row_col",
                              UF_TABNOT_ask_cell_at_row_col(r->row, run.column_tags[c], &cell)) !=
                0)
            continue;
        r->cells[c] = cell;
        const std::string raw = cell_text(cell, false);
        const int length = static_cast<int>(raw.size());
        if (length == 0) ++r->empty;
        const bool codes = raw.find('<') != std::string::npos && raw.find('>') != std::string::npos;
        r->count[c] = codes ? -length : length;
    }
    print_debug_message("INFO : ROW %d : No chars per column\n", r->index);
    for (int j = 0; j < run.columns; ++j)
        print_debug_message("%d%c", r->count[static_cast<size_t>(j)],
                            j == run.columns - 1 ? '\n' : ' ');
    return true;
}

// The span from the cell to the first later row (or column) that is the merge's end; 1 when none
// follows.
int span_to(const std::vector<tag_t>& tags, int from, tag_t end)
{
    for (size_t m = static_cast<size_t>(from) + 1; m < tags.size(); ++m)
        if (end != NULL_TAG && tags[m] == end) return static_cast<int>(m) - from + 1;
    return 1;
}

void read_merge(Tabular_Note_Run& run, int k, int j, tag_t cell)
{
    bool merged = false;
    tag_t start_row = NULL_TAG, start_column = NULL_TAG, end_row = NULL_TAG, end_column = NULL_TAG;
    if (report_uf_failure("UF_TABNOT_ask_merge_info",
                          UF_TABNOT_ask_merge_info(cell, &merged, &start_row, &start_column,
                                                   &end_row, &end_column)) != 0 ||
        !merged)
        return;
    Tabular_Cell& c = cell_of(run, k, j);
    c.row_span = span_to(run.row_tags, k, end_row);
    c.column_span = span_to(run.column_tags, j, end_column);
}

// NX's justification 0, 1 or 2 as the preference value 1, 2 or 3; another leaves the value.
void take_justification(int justification, int* preference)
{
    if (justification >= 0 && justification < CELL_JUSTIFICATIONS) *preference = justification + 1;
}

// The cell's preferences: its justification into the text default's preferences (written), its
// angle, pen, height, font and aspect ratio into the template.
void read_cell_preferences(Tabular_Note_Run& run, int k, int j, tag_t cell)
{
    UF_TABNOT_cell_prefs_t prefs;
    if (report_uf_failure("UF_TABNOT_ask_cell_prefs", UF_TABNOT_ask_cell_prefs(cell, &prefs)) != 0)
        return;
    int* mpi = run.preferences.integers;
    take_justification(prefs.horiz_just, &mpi[DRF_I_HORIZONTAL_JUSTIFICATION]);
    take_justification(prefs.vert_just, &mpi[DRF_I_VERTICAL_JUSTIFICATION]);
    mpi[DRF_I_ENTITY_SITE] = (mpi[DRF_I_VERTICAL_JUSTIFICATION] - 1) * DRF_SITES_PER_ROW +
                             mpi[DRF_I_HORIZONTAL_JUSTIFICATION];
    write_tabular_text_default(run, "UF_DRF_set_object_preferences for def tag text align");
    run.text_template.angle = prefs.text_angle;
    run.vertical = std::sin(prefs.text_angle) >= VERTICAL_SINE;
    print_debug_message(run.vertical ? "Vertical cell\n" : "Horizontal cell\n");
    int* pen = cell_of(run, k, j).pen;
    pen[PEN_TRIPLE_COLOUR] = prefs.text_cfw.color;
    pen[PEN_TRIPLE_FONT] = prefs.text_cfw.font;
    pen[PEN_TRIPLE_DENSITY] = prefs.text_cfw.width;
    // A cell without a height or aspect of its own keeps the table's: NX cannot draw a text of
    // neither.
    if (prefs.text_height > 0) run.text_height = prefs.text_height;
    run.font = prefs.text_font;
    if (prefs.text_aspect_ratio > 0) run.aspect = prefs.text_aspect_ratio;
    print_debug_message("INFO : text_height = %f \n", run.text_height);
    print_debug_message("INFO : text_aspect = %f \n", run.aspect);
    run.text_template.size = run.text_height;
    run.text_template.text_font = run.font;
    run.text_template.aspect_ratio = run.aspect;
}

} // namespace

bool tabular_template_listed = false;

namespace {

struct Cell_Place {
    int k = 0, j = 0;
    double x = 0, y = 0; // offsets of the cell's first baseline from the table origin
};

void list_template(const Tabular_Note_Run& run)
{
    if (tabular_template_listed || !nx_read_debugging()) return;
    tabular_template_listed = true;
    print_drf_preferences(run.gco_id, run.text_default, 0);
    const UF_DRF_draft_aid_text_info_t& t = run.text_template;
    print_debug_message("\nINFO : def_text_info :-\n");
    print_debug_message("     :  Text Type = %d\n", t.text_type);
    print_debug_message("     :  Text Font = %d\n", t.text_font);
    print_debug_message("     :  Origin = %f %f %f\n", t.origin[0], t.origin[1], t.origin[2]);
    print_debug_message("     :  size = %f\n", t.size);
    print_debug_message("     :  length = %f\n", t.length);
    print_debug_message("     :  height = %f\n", t.height);
    print_debug_message("     :  gap = %f\n", t.gap);
    print_debug_message("     :  line_spacing = %f\n", t.line_spacing);
    print_debug_message("     :  num_lines = %d\n", t.num_lines);
}

// The cell's first baseline in the plane of the section: the table origin carried by the
// section's matrix, moved by the cell's offsets (a vertical cell's text runs up its left side).
void place_template(Tabular_Note_Run& run, const Cell_Place& at)
{
    const double* m = run.matrix;
    const double* o = run.origin;
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = m[MATRIX_COLUMNS * i] * o[0] + m[MATRIX_COLUMNS * i + 1] * o[1] +
               m[MATRIX_COLUMNS * i + 2] * o[2];
    print_debug_message("INFO : Tab Note 3D org = (%f %f %f)\n", o[0], o[1], o[2]);
    print_debug_message("INFO : Tab Note 2D org = (%f %f %f)\n", p[0], p[1], p[2]);
    p[0] += at.x;
    p[1] -= at.y;
    if (run.vertical) {
        p[0] += run.text_height;
        p[1] +=
            run.first_row_offset - run.row_height[static_cast<size_t>(at.k)] + run.text_height / 2;
    }
    double model[3];
    for (int i = 0; i < 3; ++i)
        model[i] = m[i] * p[0] + m[MATRIX_COLUMNS + i] * p[1] + m[2 * MATRIX_COLUMNS + i] * p[2];
    print_debug_message("INFO : Tab Note 3D org (after adj) = (%f %f %f)\n", model[0], model[1],
                        model[2]);
    print_debug_message("INFO : Tab Note 2D org (after adj) = (%f %f %f)\n", p[0], p[1], p[2]);
    std::copy_n(p, 3, run.text_template.origin);
}

// The lines of the cell's text as the template's room cuts them, logged.
std::vector<std::string> cell_lines(Tabular_Note_Run& run, const Row_Cells& r, int j,
                                    const std::string& text)
{
    const Tabular_Cell_Lines l =
        tabular_cell_lines({text.c_str(), r.count[static_cast<size_t>(j)], run.text_template.length,
                            run.text_height, run.aspect});
    if (l.line_feeds > 0)
        print_debug_message("INFO : Line split into %d lines (line feeds in text)\n",
                            static_cast<int>(l.lines.size()));
    if (l.line_feeds == 0 && l.per_line > 0 && static_cast<size_t>(l.per_line) < text.size()) {
        print_debug_message("INFO : Split text at pos %d ?\n", l.per_line);
        const size_t from = l.per_line > CUT_SEARCH_MIN ? static_cast<size_t>(l.per_line - 3) : 0;
        print_debug_message("     :  cell_str[%d-3] = '%s'\n", l.per_line, text.c_str() + from);
        if (l.lines.size() > 1)
            print_debug_message("INFO : text split into %d lines\n",
                                static_cast<int>(l.lines.size()));
    }
    run.text_template.num_lines = static_cast<int>(l.lines.size());
    return l.lines;
}

// The lines as NX takes them back (UF_free_string_array); null when memory runs out.
char** nx_lines(const std::vector<std::string>& lines)
{
    int status = 0;
    auto** out = static_cast<char**>(
        UF_allocate_memory(static_cast<unsigned>(lines.size() * sizeof(char*)), &status));
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < lines.size(); ++i) {
        out[i] = static_cast<char*>(
            UF_allocate_memory(static_cast<unsigned>(lines[i].size() + 1), &status));
        if (out[i] == nullptr) {
            UF_free_string_array(static_cast<int>(i), out);
            return nullptr;
        }
        std::memcpy(out[i], lines[i].c_str(), lines[i].size() + 1);
    }
    return out;
}

void dump_strokes(const Pen_Data& pen)
{
    if (nx_reader_environment.debug_level > STROKE_DUMP_LEVEL) print_pen_data(&pen);
    print_debug_message("INFO : Orient matrix is\n");
    for (int k = 0; k < MATRIX_VALUES; ++k)
        print_debug_message("%f%c", pen.orient[k],
                            k % MATRIX_COLUMNS == MATRIX_COLUMNS - 1 ? '\n' : ' ');
}

// NX renders the lines with the template into a pen record whose strokes join the record's
// graphics. A failed render is reported and what it drew is kept. False when memory runs out.
bool render_lines(Tabular_Note_Run& run, const std::vector<std::string>& lines)
{
    Pen_Data* pen = create_pen_data();
    char** nx = pen != nullptr ? nx_lines(lines) : nullptr;
    bool whole = nx != nullptr;
    if (whole) {
        pen->trace = nx_read_debugging();
        pen->trace_draws = addin_options.run.rddim_diags != 0;
        list_template(run);
        const int count = static_cast<int>(lines.size());
        Pen_Render_Text render{UF_PART_ask_display_part(), run.text_default, count, nx,
                               &run.text_template,         nullptr};
        if (nx_read_tracing()) render.trace = print_debug_message;
        render_text_to_pen_data(render, pen);
        UF_free_string_array(count, nx);
        dump_strokes(*pen);
        whole = pen->lost == 0;
        if (whole && (pen->line.num_points > 0 || pen->arc.num_arcs > 0))
            whole = add_pen_data_to_dim2(run.record, pen, run.pen) == 0;
    }
    free_pen_data(&pen);
    return whole;
}

// The template's room: a vertical cell's runs up the row, another's along its column, and a text
// may run on into the empty cells after it.
void size_template(Tabular_Note_Run& run, const Row_Cells& r, int j)
{
    const auto c = static_cast<size_t>(j);
    UF_DRF_draft_aid_text_info_t& t = run.text_template;
    t.length = run.vertical ? run.row_height[static_cast<size_t>(r.index)] : run.col_width[c];
    t.height = run.vertical ? run.col_width[c] : run.text_height;
}

bool render_cell(Tabular_Note_Run& run, const Row_Cells& r, const Cell_Place& at,
                 const std::string& text)
{
    if (r.empty > 0)
        for (size_t m = static_cast<size_t>(at.j) + 1; m < r.count.size() && r.count[m] == 0; ++m)
            run.text_template.length += run.col_width[m];
    print_debug_message("INFO : row %d col %d text '%s'\n", at.k, at.j, text.c_str());
    place_template(run, at);
    const bool whole = render_lines(run, cell_lines(run, r, at.j, text));
    print_debug_message("INFO : row %d col %d text '%s'\n", at.k, at.j, text.c_str());
    return whole;
}

bool read_cell(Tabular_Note_Run& run, const Row_Cells& r, int j)
{
    const tag_t cell = r.cells[static_cast<size_t>(j)];
    if (cell != NULL_TAG) read_merge(run, r.index, j, cell);
    if (cell != NULL_TAG) read_cell_preferences(run, r.index, j, cell);
    size_template(run, r, j);
    if (cell == NULL_TAG) return true;
    const std::string text = cell_text(cell, true);
    if (text.empty()) return true;
    const Cell_Place at{r.index, j, r.x + run.col_left[static_cast<size_t>(j)],
                        run.first_row_offset + run.row_top[static_cast<size_t>(r.index)]};
    return render_cell(run, r, at, text);
}

// A row NX gives no tag for draws nothing: nothing is known of its cells.
void drop_row(Tabular_Note_Run& run, int k)
{
    run.row_top[static_cast<size_t>(k)] = run.total_height;
    for (int j = 0; j < run.columns; ++j) cell_of(run, k, j).draw = false;
}

} // namespace

bool stroke_tabular_cells(Tabular_Note_Run& run)
{
    if (!size_run(run)) return false;
    read_rows_and_columns(run);
    run.first_row_offset = FIRST_LINE_FACTOR * run.text_height;
    for (int k = 0; k < run.rows; ++k) {
        Row_Cells r;
        r.index = k;
        r.row = run.row_tags[static_cast<size_t>(k)];
        if (r.row == NULL_TAG) {
            drop_row(run, k);
            continue;
        }
        read_row_geometry(run, r);
        r.x = run.text_height / 2;
        if (!count_row_texts(run, &r)) return false;
        for (int j = 0; j < run.columns; ++j)
            if (run.column_tags[static_cast<size_t>(j)] != NULL_TAG && !read_cell(run, r, j))
                return false;
    }
    return true;
}
