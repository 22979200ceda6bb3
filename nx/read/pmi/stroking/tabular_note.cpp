// An NX tabular note stroked into one dimension2 (the reader RD_tabular_note_stroke_UG): the
// text default turned into the first section's plane and set up with its text values, the cells
// rendered through it (tabular_cells.cpp), the grid drawn; the text default's matrix and
// preferences given back on every way out.
#include "nx/read/pmi/stroking/tabular_note.h"

#include <cstdio>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

namespace NXA = NXOpen::Annotations;

namespace {

constexpr int MATRIX_VALUES = 9;
// The matrix is 3 x 3 and stored by rows, so this one number serves as both row count and row
// stride: element (row, k) sits at 3 * row + k.
constexpr int MATRIX_COLUMNS = 3;
constexpr int WIDTHS_PER_LINE = 10;
// The section's lines and arcs join the grid; its texts and arrows are the cells'.
constexpr int SECTION_MASK[NX_ANN_MASK_SIZE] = {1, 1, 0, 0};
// The template's text: user text.
constexpr int TEMPLATE_TEXT_TYPE = NX_NOTE_TEXT_USER;
constexpr int FIRST_SECTION = 0;

// The exits of the reader pass their result through here unchanged, so the closing trace line
// pairs with the one written at the start.
int finish(int result)
{
    if (nx_read_tracing())
        print_debug_message("DEBG : End RD_tabular_note_stroke_UG [%d]\n", result);
    return result;
}

// --- The text default: its pen, its own matrix and preferences, given back at the end.

struct Text_Default {
    tag_t own_matrix = NULL_TAG; // NULL_TAG: not had, the text default is never turned
    // True only after the text default has really taken the section's matrix, so that the
    // give-back undoes a change that was made and no other.
    bool turned = false;
};

// Must run before anything alters the text default. It keeps two sets of preferences:
// own_preferences stays as read for the give-back, while preferences is the working copy that
// later steps edit and write.
void take_text_default(Tabular_Note_Run& run, Text_Default* def)
{
    // These pen values stand when the preferences cannot be read; otherwise the text default's own
    // colour, font and density replace them below.
    run.pen[PEN_TRIPLE_COLOUR] = nx_reader_state.colours.default_object_colour;
    run.pen[PEN_TRIPLE_FONT] = 1;
    run.pen[PEN_TRIPLE_DENSITY] = 1;
    Drf_Preference_Arrays& p = run.own_preferences;
    run.preferences_read =
        report_uf_failure("UF_DRF_ask_object_preferences",
                          UF_DRF_ask_object_preferences(run.text_default, p.integers, p.reals,
                                                        p.radius_symbol, p.diameter_symbol)) == 0;
    if (run.preferences_read) {
        const int base = DRF_AID_TEXT.integer_base;
        run.pen[PEN_TRIPLE_COLOUR] = p.integers[base + DRF_KIND_COLOUR];
        run.pen[PEN_TRIPLE_FONT] = p.integers[base + DRF_KIND_FONT];
        run.pen[PEN_TRIPLE_DENSITY] = p.integers[base + DRF_KIND_DENSITY];
        run.preferences = p;
    } else {
        // Without preferences to read, the run still needs filled arrays, because later steps
        // index them and pass them on. They are not written to NX in this case, as
        // preferences_read is false.
        dr_ug_drafting_preference_defaults(run.preferences.integers, run.preferences.reals);
    }
    if (report_uf_failure("UF_CSYS_ask_matrix_of_object (def_tag)",
                          UF_CSYS_ask_matrix_of_object(run.text_default, &def->own_matrix)) != 0)
        def->own_matrix = NULL_TAG;
}

// Undoes the turn and the preference changes independently: a text default that was not turned
// still gets its preferences back, and a failed matrix reset is reported without stopping the
// second step.
void give_back_text_default(const Tabular_Note_Run& run, Text_Default* def)
{
    if (def->turned)
        report_uf_failure("UF_CSYS_edit_matrix_of_object (reset def)",
                          UF_CSYS_edit_matrix_of_object(run.text_default, def->own_matrix));
    // Cleared so that a second call would not set the matrix again.
    def->turned = false;
    if (!run.preferences_read) return;
    const Drf_Preference_Arrays& p = run.own_preferences;
    report_uf_failure("UF_DRF_set_object_preferences",
                      UF_DRF_set_object_preferences(run.text_default, p.integers, p.reals,
                                                    p.radius_symbol, p.diameter_symbol));
}

// --- The sections.

// The first section's tag (the one read), each section logged. False when there is none.
bool find_section(Tabular_Note_Run& run, int subtype)
{
    print_debug_message("INFO : Processing tabular note tag %d, subtype %d\n",
                        static_cast<int>(run.note), subtype);
    int count = 0;
    // A failed count is treated as no sections: the loop is skipped and the function ends with the
    // error line below.
    if (report_uf_failure("UF_TABNOT_ask_nm_sections",
                          UF_TABNOT_ask_nm_sections(run.note, &count)) != 0)
        count = 0;
    print_debug_message("INFO : No of sections = %d\n", count);
    for (int i = 0; i < count; ++i) {
        tag_t section = NULL_TAG;
        // A section that cannot be had is skipped, not fatal by itself. If it is the one at index
        // 0, run.section stays NULL_TAG and the read ends, whatever sections follow.
        if (report_uf_failure("UF_TABNOT_ask_nth_section",
                              UF_TABNOT_ask_nth_section(run.note, i, &section)) != 0 ||
            section == NULL_TAG)
            continue;
        print_debug_message("INFO : Section (%d of %d) Tag %d\n", i + 1, count,
                            static_cast<int>(section));
        UF_TABNOT_section_prefs_t prefs;
        report_uf_failure("UF_TABNOT_ask_section_prefs",
                          UF_TABNOT_ask_section_prefs(section, &prefs));
        int rows = 0;
        if (report_uf_failure("UF_TABNOT_ask_nm_rows", UF_TABNOT_ask_nm_rows(section, &rows)) != 0)
            rows = 0;
        print_debug_message("INFO : No of rows in section %d = %d\n", i + 1, rows);
        // Later sections are logged and otherwise unused; the plane, text values and slot id all
        // come from this tag.
        if (i == FIRST_SECTION) run.section = section;
    }
    if (run.section != NULL_TAG) return true;
    print_error_message("ERROR: Tabular Note processing requires at least 1 section\n");
    return false;
}

// The section's text values into the run and the text default's preferences (written): its
// alignment as the entity site and the horizontal justification of that site's column.
void take_section_text(Tabular_Note_Run& run)
{
    // Both pointers lead into run.preferences, so the assignments below edit the working set in
    // place and leave own_preferences alone.
    int* mpi = run.preferences.integers;
    double* mpr = run.preferences.reals;
    // Height, font and alignment start from the text default's values. The builder may then
    // replace them, and whatever it does not deliver keeps its starting value.
    run.text_height = mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE];
    run.font = mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT];
    int alignment = mpi[DRF_I_ENTITY_SITE];
    run.aspect = 1.0;
    // Height starts at 0 as a marker: get_tabular_note_data returns 0 even after an exception, so
    // a height still at 0 is how a missing one is recognised.
    double gap = 1.0, height = 0;
    get_tabular_note_data(run.section, &height, &run.font, &run.aspect, &gap, &alignment);
    if (height > 0) run.text_height = height;
    print_debug_message("INFO : tabular note data : text_height = %f\n", run.text_height);
    mpi[DRF_I_ENTITY_SITE] = alignment;
    mpi[DRF_I_PLACEMENT] = DRF_PLACEMENT_ARROWS_IN;
    mpi[DRF_DIMENSION_TEXT.integer_base + DRF_KIND_FONT] = run.font;
    mpi[DRF_AID_TEXT.integer_base + DRF_KIND_FONT] = run.font;
    // Sites are numbered row by row from 1, so the remainder gives the column. With three sites
    // per row, alignment 6 gives (6 - 1) % 3 = 2, the right column, and alignment 4 gives 0, the
    // left. A value outside the grid of sites falls back to the left column.
    const int column = alignment >= 1 && alignment <= DRF_SITES_PER_ROW * DRF_SITES_PER_ROW
                           ? (alignment - 1) % DRF_SITES_PER_ROW
                           : 0;
    mpi[DRF_I_HORIZONTAL_JUSTIFICATION] = DRF_JUSTIFY_LEFT + column;
    mpr[DRF_AID_TEXT.real_base + DRF_KIND_ASPECT] = run.aspect;
    mpr[DRF_AID_TEXT.real_base + DRF_KIND_GAP] = gap;
    // The size is replaced under the same test as run.text_height, so the preferences and the run
    // agree on the height.
    if (height > 0) mpr[DRF_AID_TEXT.real_base + DRF_KIND_SIZE] = height;
    // Written once, after all the values are in place. It does nothing when the text default's own
    // preferences could not be read.
    write_tabular_text_default(run, "UF_DRF_set_object_preferences");
}

void log_matrix(const double m[MATRIX_VALUES])
{
    for (int row = 0; row < MATRIX_COLUMNS; ++row)
        print_debug_message("%f %f %f\n", m[MATRIX_COLUMNS * row], m[MATRIX_COLUMNS * row + 1],
                            m[MATRIX_COLUMNS * row + 2]);
}

// The section's origin and matrix into the run; the text default turned into its plane.
void take_section_plane(Tabular_Note_Run& run, Text_Default* def)
{
    report_uf_failure("UF_DRF_ask_origin", UF_DRF_ask_origin(run.section, run.origin));
    print_debug_message("INFO : Annot origin (Anchor) - (orig) (%f %f %f)\n", run.origin[0],
                        run.origin[1], run.origin[2]);
    // The tag doubles as the success mark: it is set back to NULL_TAG if either query fails, and
    // the text default is then not turned.
    tag_t matrix = NULL_TAG;
    // Read into a local array first, so that a failed query leaves run.matrix at its initial
    // identity, which draw_grid can still use.
    double values[MATRIX_VALUES];
    if (report_uf_failure("UF_CSYS_ask_matrix_of_object",
                          UF_CSYS_ask_matrix_of_object(run.section, &matrix)) == 0 &&
        report_uf_failure("UF_CSYS_ask_matrix_values", UF_CSYS_ask_matrix_values(matrix, values)) ==
            0)
        std::memcpy(run.matrix, values, sizeof values);
    else
        matrix = NULL_TAG;
    print_debug_message("INFO : Tab note (Section) (tag %d) matrix :\n",
                        static_cast<int>(run.section));
    log_matrix(run.matrix);
    // The text box is asked for the log alone; nothing in the run depends on it.
    if (nx_read_debugging()) {
        double corner[3] = {0, 0, 0}, length = 0, height = 0;
        if (report_uf_failure(
                "Calling UF_DRF_ask_annotation_text_box for tabular note",
                UF_DRF_ask_annotation_text_box(run.section, corner, &length, &height)) == 0)
            print_debug_message("INFO : Text box corner pt - (orig) (%f %f %f), box length = %f, "
                                "box_height = %f\n",
                                corner[0], corner[1], corner[2], length, height);
    }
    // A text default whose own matrix could not be had is never turned: it could not be turned
    // back.
    if (matrix == NULL_TAG || def->own_matrix == NULL_TAG) return;
    // The result of the edit is kept because give_back_text_default resets the matrix only when
    // this succeeded.
    def->turned = report_uf_failure("UF_CSYS_edit_matrix_of_object",
                                    UF_CSYS_edit_matrix_of_object(run.text_default, matrix)) == 0;
}

// The text default's first text as the template: user text at the section's height, font and
// aspect ratio.
bool take_template(Tabular_Note_Run& run)
{
    // Needs take_section_text to have run, since the height, font and aspect set at the end come
    // from the values it left in the run.
    int count = 0;
    UF_DRF_draft_aid_text_info_t* texts = nullptr;
    const int status =
        report_uf_failure("UF_DRF_ask_draft_aid_text_info",
                          UF_DRF_ask_draft_aid_text_info(run.text_default, &count, &texts));
    const bool usable = status == 0 && count >= 1 && texts != nullptr && texts[0].num_lines >= 1;
    if (usable) {
        // A plain structure copy, taken before the texts are freed. Its text pointer would still
        // lead into the freed block, so it is cleared at once.
        run.text_template = texts[0];
        run.text_template.text = nullptr; // the lines go back with the texts
    }
    // Freed on the unusable path too, for instance when a text came back without lines, so this
    // has to stay ahead of the early return.
    if (texts != nullptr) UF_DRF_free_text(count, &texts);
    if (!usable) {
        print_error_message("ERROR: can't process Tabular Data - no text_info for default tag - "
                            "(Contact Veltrano)\n");
        return false;
    }
    run.text_template.text_type = TEMPLATE_TEXT_TYPE;
    run.text_template.size = run.text_height;
    run.text_template.text_font = run.font;
    // The section's aspect ratio, as the text default's preferences now say: a cell without
    // preferences of its own is drawn with it.
    run.text_template.aspect_ratio = run.aspect;
    return true;
}

// --- The record, its counts and its grid.

bool new_record(Tabular_Note_Run& run)
{
    // Fails for a record that could not be made and also for a plane origin that could not be set.
    // In the second case run.record is already allocated, and the caller's out_of_memory frees it.
    run.record = create_dimension2(GCO_MODE_EMPTY);
    if (run.record == nullptr) return false;
    run.record->record_type = GCO_DIMENSION2;
    run.record->dim_type = DIM2_TEXT;
    run.record->sub_type = DIM2_SUB_RENDERED;
    return dr_ug_dim2_plane_origin(run.section, run.record) >= 0;
}

// A failed query or a negative count comes back as 0, so the result can serve directly as a loop
// bound. The tag parameter is called section, but read_counts passes the note's tag.
int count_of(const char* context, int (*ask)(tag_t, int*), tag_t section)
{
    int n = 0;
    return report_uf_failure(context, ask(section, &n)) == 0 && n > 0 ? n : 0;
}

// Copies the text NX allocated into a string and frees the original, so callers own nothing. A
// failed query or a null text gives an empty string.
std::string tabular_text(const char* context, int (*ask)(tag_t, char**), tag_t cell)
{
    char* text = nullptr;
    if (report_uf_failure(context, ask(cell, &text)) != 0) text = nullptr;
    std::string out = text != nullptr ? text : "";
    if (text != nullptr) UF_free(text);
    return out;
}

// Header rows are not drawn: their cells are logged.
void log_header_rows(const Tabular_Note_Run& run, int header_rows)
{
    if (header_rows == 0) return;
    print_debug_message("INFO : Tabular Note Header (Currently not processed)\n");
    for (int h = 0; h < header_rows; ++h) {
        tag_t row = NULL_TAG;
        if (report_uf_failure("UF_TABNOT_ask_nth_header_row",
                              UF_TABNOT_ask_nth_header_row(run.note, h, &row)) != 0)
            continue;
        for (int j = 0; j < run.columns; ++j) {
            tag_t column = NULL_TAG, cell = NULL_TAG;
            // A column or cell that cannot be had skips this one position; the rest of the header
            // row is still logged.
            if (report_uf_failure("UF_TABNOT_ask_nth_column",
                                  UF_TABNOT_ask_nth_column(run.note, j, &column)) != 0 ||
                report_uf_failure("UF_TABNOT_ask_cell_at_row_col",
                                  UF_TABNOT_ask_cell_at_row_col(row, column, &cell)) != 0)
                continue;
            const std::string raw =
                tabular_text("UF_TABNOT_ask_cell_text", UF_TABNOT_ask_cell_text, cell);
            print_debug_message("INFO : cell Tag %d row %d col %d text '%s'\n",
                                static_cast<int>(cell), h, j, raw.c_str());
            // The same cell is logged twice, first with its text as stored and then as NX
            // evaluates it, so the two can be compared.
            const std::string evaluated = tabular_text("UF_TABNOT_ask_evaluated_cell_text",
                                                       UF_TABNOT_ask_evaluated_cell_text, cell);
            print_debug_message("INFO : row %d col %d text '%s'\n", h, j, evaluated.c_str());
        }
    }
}

void read_counts(Tabular_Note_Run& run)
{
    const int header_rows =
        count_of("UF_TABNOT_ask_nm_header_rows", UF_TABNOT_ask_nm_header_rows, run.note);
    print_debug_message("INFO : No of header rows = %d\n", header_rows);
    // Has to be set before log_header_rows is called, which loops over run.columns.
    run.columns = count_of("UF_TABNOT_ask_nm_columns", UF_TABNOT_ask_nm_columns, run.note);
    print_debug_message("INFO : No of columns = %d\n", run.columns);
    run.rows = count_of("UF_TABNOT_ask_nm_rows", UF_TABNOT_ask_nm_rows, run.note);
    print_debug_message("INFO : No of rows = %d\n", run.rows);
    if (run.columns > 0) log_header_rows(run, header_rows);
}

// Indexes the widths and heights by the counts in the run, so those vectors must already hold one
// entry per column and per row.
void log_grid(const Tabular_Note_Run& run)
{
    print_debug_message("INFO : No of columns = %d, total width = %f\n", run.columns,
                        run.total_width);
    // A line break follows each tenth width and the last one: 12 columns break after j = 9 and j =
    // 11.
    for (int j = 0; j < run.columns; ++j)
        print_debug_message(
            "%f%c", run.col_width[static_cast<size_t>(j)],
            j % WIDTHS_PER_LINE == WIDTHS_PER_LINE - 1 || j == run.columns - 1 ? '\n' : ' ');
    print_debug_message("INFO : No of rows = %d, total height = %f\n", run.rows, run.total_height);
    for (int k = 0; k < run.rows; ++k)
        print_debug_message("\t%f", run.row_height[static_cast<size_t>(k)]);
    print_debug_message("\n");
}

// Cells lie row by row: with 4 columns, cell (2, 1) is at 2 * 4 + 1 = 9. The factors are widened
// before the multiplication so that it is not done in int. Indexes are not checked here.
Tabular_Cell& cell_at(Tabular_Note_Run& run, int r, int c)
{
    return run
        .cells[static_cast<size_t>(r) * static_cast<size_t>(run.columns) + static_cast<size_t>(c)];
}

// A merged cell draws the box of its whole span: the cells it covers draw none.
void hide_covered_cells(Tabular_Note_Run& run)
{
    for (int r = 0; r < run.rows; ++r)
        for (int c = 0; c < run.columns; ++c) {
            // A span of 1 x 1 covers nothing else. A cell at (1, 1) spanning two rows and two
            // columns hides (1, 2), (2, 1) and (2, 2) and stays drawn itself, unless another
            // cell's span covers it. Spans reaching past the table are cut at its last row or
            // column.
            const Tabular_Cell& m = cell_at(run, r, c);
            if (m.row_span <= 1 && m.column_span <= 1) continue;
            for (int i = r; i < r + m.row_span && i < run.rows; ++i)
                for (int j = c; j < c + m.column_span && j < run.columns; ++j)
                    if (i != r || j != c) cell_at(run, i, j).draw = false;
        }
}

// Adds the sizes a span covers, stopping at the end of the table. For sizes 10, 20, 30, a span of
// 2 from index 1 gives 50, and a span of 5 from there gives 50 as well.
double span_sum(const std::vector<double>& sizes, int from, int span)
{
    double sum = 0;
    for (int i = from; i < from + span && i < static_cast<int>(sizes.size()); ++i)
        sum += sizes[static_cast<size_t>(i)];
    return sum;
}

// The outer box on all four sides in cell (0, 0)'s pen, then each drawn cell's bottom and right.
bool draw_grid(Tabular_Note_Run& run)
{
    log_grid(run);
    // Must come before the cell loop, which reads the draw flags it clears.
    hide_covered_cells(run);
    double t[3];
    // Turns the origin into the section's own axes by multiplying it with the matrix rows; the
    // grid is laid out in those axes. With rows (0, 1, 0), (-1, 0, 0), (0, 0, 1), the origin (5,
    // 2, 0) becomes (2, -5, 0). An identity matrix leaves it as it is.
    for (int i = 0; i < 3; ++i)
        t[i] = run.matrix[MATRIX_COLUMNS * i] * run.origin[0] +
               run.matrix[MATRIX_COLUMNS * i + 1] * run.origin[1] +
               run.matrix[MATRIX_COLUMNS * i + 2] * run.origin[2];
    // Cell (0, 0) has to exist here: stroke_table calls this with at least one row and after
    // graphics have been rendered.
    if (add_tabular_box_to_dim2(run.record, t[0], t[1], run.total_width, run.total_height,
                                cell_at(run, 0, 0).pen, 1) != 0)
        return false;
    for (int r = 0; r < run.rows; ++r)
        for (int c = 0; c < run.columns; ++c) {
            const Tabular_Cell& cell = cell_at(run, r, c);
            if (!cell.draw) continue;
            // Columns run to the right and rows downward, hence the plus for x and the minus for
            // y: with t[1] = 100 and a row top of 12, the box hangs from y = 88. The last argument
            // 0 leaves out the top and left lines, which the outer box or the neighbouring cells
            // supply.
            if (add_tabular_box_to_dim2(run.record, t[0] + run.col_left[static_cast<size_t>(c)],
                                        t[1] - run.row_top[static_cast<size_t>(r)],
                                        span_sum(run.col_width, c, cell.column_span),
                                        span_sum(run.row_height, r, cell.row_span), cell.pen,
                                        0) != 0)
                return false;
        }
    return true;
}

// --- The read, phase by phase.

// A table that drew nothing leaves the slot empty.
int release_slot(Tabular_Note_Run& run, GCO_Data& slot)
{
    print_warn_message("Warning - No valid info returned for PMI Tabular Note tag %d\n",
                       static_cast<int>(run.note));
    // The slot's attributes go too, so that nothing of this note stays behind in a slot marked
    // with he_id -1.
    if (slot.attributes != nullptr) free_attributes(&slot.attributes);
    slot.he_id = -1;
    // The record still belongs to the run at this point, since slot.entity is set only after a
    // successful read.
    free_dimension2(&run.record);
    return -1;
}

// Unlike release_slot, this leaves the slot itself alone and frees just the record, including any
// graphics or grid lines already added to it.
int out_of_memory(Tabular_Note_Run& run)
{
    print_error_message("ERROR : no memory to stroke tabular note tag %d\n",
                        static_cast<int>(run.note));
    free_dimension2(&run.record);
    return -1;
}

// The order matters: the section tag feeds all later steps, the text values feed the template, and
// the text default must be turned and the record made before cells are rendered through the one
// into the other. Failures before new_record have no record to free; later ones free it in their
// helper.
int stroke_table(Tabular_Note_Run& run, int subtype, GCO_Data& slot, Text_Default* def)
{
    if (!find_section(run, subtype)) return -1;
    take_section_text(run);
    take_section_plane(run, def);
    if (!take_template(run)) return -1;
    if (!new_record(run)) return out_of_memory(run);
    read_counts(run);
    if (run.columns > 0 && !stroke_tabular_cells(run)) return out_of_memory(run);
    // Tested before the grid is drawn, so a table whose cells rendered nothing ends as an empty
    // slot and not as a bare grid.
    if (run.record->ngraphics == 0) return release_slot(run, slot);
    if (run.rows > 0 && !draw_grid(run)) return out_of_memory(run);
    // The slot is identified by the section's tag, not by the tag of the note passed to the
    // reader.
    slot.he_id = static_cast<int>(run.section);
    // Only receives an output of the call below; it is not used afterwards.
    double value = 0;
    dr_ug_dim2_origin(run.section, NX_DIM2_MODE_ANNOTATION, run.record, SECTION_MASK,
                      run.preferences.integers, run.preferences.reals, &value);
    return 0;
}

} // namespace

// Writes the working set, not the one kept for the give-back. A failure is reported under the
// caller's context and does not stop the run.
void write_tabular_text_default(const Tabular_Note_Run& run, const char* context)
{
    if (!run.preferences_read) return;
    const Drf_Preference_Arrays& p = run.preferences;
    report_uf_failure(context, UF_DRF_set_object_preferences(run.text_default, p.integers, p.reals,
                                                             p.radius_symbol, p.diameter_symbol));
}

int get_tabular_note_data(tag_t section, double* text_height, int* font, double* aspect_ratio,
                          double* char_space_factor, int* alignment)
{
    // Declared outside the try block so that a builder made before an exception can still be
    // destroyed afterwards.
    NXA::TableSectionBuilder* builder = nullptr;
    try {
        NXOpen::Part* part = NXOpen::Session::GetSession()->Parts()->Display();
        // The cast gives null for any object that is not a table section; the block is then passed
        // over and the outputs keep the caller's values.
        auto* table = dynamic_cast<NXA::TableSection*>(NXOpen::NXObjectManager::Get(section));
        if (part != nullptr && table != nullptr) {
            builder = part->Annotations()->TableSections()->CreateTableSectionBuilder(table);
            print_debug_message("INFO : ColWidth = %f, rowHeight = %f\n", builder->ColumnWidth(),
                                builder->RowHeight());
            NXA::LetteringStyleBuilder* lettering = builder->Style()->LetteringStyle();
            // The outputs are filled one after another, so an exception part way leaves the
            // earlier ones new and the later ones as the caller set them.
            if (text_height != nullptr) *text_height = lettering->GeneralTextSize();
            if (font != nullptr) *font = lettering->GeneralTextFont();
            if (aspect_ratio != nullptr) *aspect_ratio = lettering->GeneralTextAspectRatio();
            if (char_space_factor != nullptr)
                *char_space_factor = lettering->GeneralTextCharSpaceFactor();
            if (alignment != nullptr) *alignment = builder->Style()->CellStyle()->TextAlignment();
        }
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_tabular_note_data' for tag %d Message : %s "
                    "Code : %d\n",
                    static_cast<int>(section), e.Message().c_str(), e.ErrorCode());
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for Tabular Note Tag %d\n",
                    static_cast<int>(section));
    }
    // The builder serves for reading alone and is destroyed without a commit.
    if (builder != nullptr) builder->Destroy();
    std::fflush(stdout);
    return 0;
}

int RD_tabular_note_stroke_UG(tag_t tag, int subtype, GCO_Data* slots, int* counter)
{
    if (nx_read_tracing()) print_debug_message("DEBG : Begin RD_tabular_note_stroke_UG\n");
    // This check and the next come before the text default is touched, so their early returns have
    // nothing to give back.
    if (nx_reader_state.default_text_tag == NULL_TAG) {
        print_error_message(
            "ERROR: can't process Tabular Data  -no text default (Contact Veltrano)\n");
        return finish(-1);
    }
    // The counter is the index of the slot to fill. It is not advanced here, and the caller's
    // array must reach that far, as no size is passed to check against.
    if (slots == nullptr || counter == nullptr || *counter < 0) {
        print_error_message("ERROR : no slot to read tabular note tag %d into\n",
                            static_cast<int>(tag));
        return finish(-1);
    }
    Tabular_Note_Run run;
    run.gco_id = *counter;
    run.note = tag;
    run.text_default = nx_reader_state.default_text_tag;
    Text_Default def;
    take_text_default(run, &def);
    GCO_Data& slot = slots[*counter];
    const int result = stroke_table(run, subtype, slot, &def);
    // Stands ahead of the result test so that a failed read also restores the text default, which
    // is shared through nx_reader_state.
    give_back_text_default(run, &def);
    if (result != 0) return finish(result);
    // From here the slot holds the record. On a failed read this line is not reached, and the
    // record has already been freed or was not made.
    slot.entity = run.record;
    if (addin_options.run.rddim_diags != 0) print_dimension2(run.record);
    return finish(0);
}
