// The tabular note fixture (nx_create_tabular_note): the spec checked whole, then the note, its
// sections (annotations placed one below the other) and its rows, columns and cells made.
#include "platform/nx/core/call.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

using namespace nx;

namespace {

using Cells = std::vector<std::vector<Nx_Tabular_Cell_Spec>>;

bool valid_cells(const Cells& cells, std::size_t columns)
{
    for (const auto& row : cells) {
        if (row.size() != columns) return false;
        for (const Nx_Tabular_Cell_Spec& cell : row)
            if (!valid_tabular_text(cell.text) || !valid_tabular_text(cell.evaluated) ||
                !valid_tabular_cell_prefs(cell.prefs))
                return false;
    }
    return true;
}

bool valid_counts(const Nx_Tabular_Note_Spec& s)
{
    const std::size_t rows = s.row_heights.size(), columns = s.column_widths.size();
    const std::size_t all_rows = rows + s.header_cells.size();
    return rows <= static_cast<std::size_t>(NX_TABNOT_ROWS_MAX) &&
           s.header_cells.size() <= static_cast<std::size_t>(NX_TABNOT_ROWS_MAX) &&
           columns <= static_cast<std::size_t>(NX_TABNOT_COLUMNS_MAX) &&
           all_rows * columns <= static_cast<std::size_t>(NX_TABNOT_CELLS_MAX) &&
           s.cells.size() == rows && (s.row_head_cfws.empty() || s.row_head_cfws.size() == rows);
}

bool valid_sizes(const Nx_Tabular_Note_Spec& s)
{
    const double sizes[] = {s.builder_column_width, s.builder_row_height, s.text_size,
                            s.section_prefs.max_height};
    return std::all_of(s.row_heights.begin(), s.row_heights.end(), valid_tabular_size) &&
           std::all_of(s.column_widths.begin(), s.column_widths.end(), valid_tabular_size) &&
           std::all_of(std::begin(sizes), std::end(sizes), valid_tabular_size) &&
           valid_tabular_size(s.text_aspect_ratio) && valid_tabular_size(s.text_char_space_factor);
}

bool covers(const Nx_Tabular_Merge_Spec& m, int row, int column)
{
    return row >= m.row && row <= m.end_row && column >= m.column && column <= m.end_column;
}

bool overlap(const Nx_Tabular_Merge_Spec& a, const Nx_Tabular_Merge_Spec& b)
{
    return a.row <= b.end_row && b.row <= a.end_row && a.column <= b.end_column &&
           b.column <= a.end_column;
}

bool valid_merges(const Nx_Tabular_Note_Spec& s)
{
    const int rows = static_cast<int>(s.row_heights.size());
    const int columns = static_cast<int>(s.column_widths.size());
    for (std::size_t i = 0; i < s.merges.size(); ++i) {
        const Nx_Tabular_Merge_Spec& m = s.merges[i];
        if (m.row < 0 || m.end_row < m.row || m.end_row >= rows || m.column < 0 ||
            m.end_column < m.column || m.end_column >= columns)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (overlap(m, s.merges[j])) return false;
    }
    return true;
}

// The rows of each section: as given (each at least one, summing to the rows), else one section
// of them all; empty when refused.
std::vector<int> section_rows(const Nx_Tabular_Note_Spec& s)
{
    const int rows = static_cast<int>(s.row_heights.size());
    if (s.section_rows.empty()) return {rows};
    if (s.section_rows.size() > static_cast<std::size_t>(NX_TABNOT_SECTIONS_MAX)) return {};
    long sum = 0;
    for (int n : s.section_rows) {
        if (n < 1) return {};
        sum += n;
    }
    return sum == rows ? s.section_rows : std::vector<int>{};
}

bool valid_spec(const Nx_Tabular_Note_Spec& s)
{
    return valid_counts(s) && finite_values(s.origin, 3) && valid_matrix(s.matrix) &&
           valid_sizes(s) && valid_cells(s.cells, s.column_widths.size()) &&
           valid_cells(s.header_cells, s.column_widths.size()) && valid_merges(s) &&
           !section_rows(s).empty() && valid_tabular_alignment(s.text_alignment);
}

// --- Making the note.

struct Maker {
    Part& part;
    Object* note;
    bool failed = false;

    Object* member(int subtype)
    {
        Object* o = add_member_object(store(), part, *note, UF_tabular_note_type, subtype);
        failed = failed || o == nullptr;
        return o;
    }
};

void add_rows(Maker& m, const Nx_Tabular_Note_Spec& s)
{
    const Creation_Defaults& d = m.part.settings.creation;
    const UF_TABNOT_cfw_t default_cfw{d.color, d.font, d.width};
    int place = 0;
    // Header rows are as high as the builder's row height: the spec gives them none of their own.
    for (std::size_t i = 0; i < s.header_cells.size() && !m.failed; ++i)
        if (Object* r = m.member(UF_tabular_note_row_subtype)) {
            r->table.place = place++;
            r->table.size = s.builder_row_height;
            r->table.head_cfw = default_cfw;
            m.note->table.header_rows.push_back(r->tag);
        }
    for (std::size_t i = 0; i < s.row_heights.size() && !m.failed; ++i)
        if (Object* r = m.member(UF_tabular_note_row_subtype)) {
            r->table.place = place++;
            r->table.size = s.row_heights[i];
            r->table.head_cfw = s.row_head_cfws.empty() ? default_cfw : s.row_head_cfws[i];
            m.note->table.rows.push_back(r->tag);
        }
    for (std::size_t j = 0; j < s.column_widths.size() && !m.failed; ++j)
        if (Object* k = m.member(UF_tabular_note_column_subtype)) {
            k->table.place = static_cast<int>(j);
            k->table.size = s.column_widths[j];
            m.note->table.columns.push_back(k->tag);
        }
}

void merge_cell(const Tabular_Kept& note, const Nx_Tabular_Merge_Spec& g, Tabular_Kept* cell)
{
    cell->merge_row = note.rows[static_cast<std::size_t>(g.row)];
    cell->merge_column = note.columns[static_cast<std::size_t>(g.column)];
    cell->merge_end_row = note.rows[static_cast<std::size_t>(g.end_row)];
    cell->merge_end_column = note.columns[static_cast<std::size_t>(g.end_column)];
}

void add_cells(Maker& m, const Nx_Tabular_Note_Spec& s)
{
    const Tabular_Kept& t = m.note->table;
    const std::size_t header = t.header_rows.size();
    for (std::size_t r = 0; r < header + t.rows.size() && !m.failed; ++r)
        for (std::size_t j = 0; j < t.columns.size() && !m.failed; ++j) {
            const Nx_Tabular_Cell_Spec& spec =
                r < header ? s.header_cells[r][j] : s.cells[r - header][j];
            Object* cell = m.member(UF_tabular_note_cell_subtype);
            if (cell == nullptr) break;
            Tabular_Kept& k = cell->table;
            k.row = r < header ? t.header_rows[r] : t.rows[r - header];
            k.column = t.columns[j];
            k.text = spec.text;
            k.evaluated = spec.evaluated.empty() ? spec.text : spec.evaluated;
            k.cell_prefs = spec.prefs;
            for (const Nx_Tabular_Merge_Spec& g : s.merges)
                if (r >= header && covers(g, static_cast<int>(r - header), static_cast<int>(j)))
                    merge_cell(t, g, &k);
            m.note->table.cells.push_back(cell->tag);
        }
}

double height_of(const Tabular_Kept& note, int first_row, int rows)
{
    double h = note.builder_row_height * static_cast<double>(note.header_rows.size());
    for (int i = first_row; i < first_row + rows; ++i) {
        const Object* r = find_object(store(), note.rows[static_cast<std::size_t>(i)]);
        h += r == nullptr ? 0 : r->table.size;
    }
    return h;
}

// Each section below the one before it (down the plane's Y axis by that one's height), in the
// plane, with the drafting preferences in force.
void add_sections(Maker& m, const Nx_Tabular_Note_Spec& s)
{
    double origin[3] = {s.origin[0], s.origin[1], s.origin[2]};
    const Drafting_Preferences& in_force = m.part.settings.drafting;
    int first = 0;
    for (int rows : section_rows(s)) {
        Object* o =
            add_object(store(), m.part, UF_tabular_note_type, UF_tabular_note_section_subtype);
        if (o == nullptr) {
            m.failed = true;
            return;
        }
        o->table.note = m.note->tag;
        o->table.first_row = first;
        o->table.row_count = rows;
        o->table.section_prefs = s.section_prefs;
        Drafting_Object& d = o->drafting;
        std::copy_n(s.matrix, 9, d.matrix);
        std::copy_n(origin, 3, d.origin);
        d.preferences = {in_force.integers,
                         in_force.reals,
                         in_force.radius_symbol,
                         in_force.diameter_symbol,
                         {},
                         {}};
        m.note->table.sections.push_back(o->tag);
        const double h = height_of(m.note->table, first, rows);
        for (int i = 0; i < 3; ++i) origin[i] -= h * s.matrix[3 + i];
        first += rows;
    }
}

void keep_builder_values(const Nx_Tabular_Note_Spec& s, Tabular_Kept* t)
{
    t->builder_column_width = s.builder_column_width;
    t->builder_row_height = s.builder_row_height;
    t->text_size = s.text_size;
    t->text_font = s.text_font;
    t->text_aspect_ratio = s.text_aspect_ratio;
    t->text_char_space_factor = s.text_char_space_factor;
    t->text_alignment = s.text_alignment;
}

// Whatever was made goes again: a note is made whole or not at all.
void withdraw(Object& note)
{
    delete_members(store(), note);
    for (tag_t t : note.table.sections)
        if (Object* o = find_object(store(), t)) o->status = NX_OBJ_DELETED;
    note.status = NX_OBJ_DELETED;
}

} // namespace

int nx_create_tabular_note(const Nx_Tabular_Note_Spec& spec, tag_t* note)
{
    Call c("nx_create_tabular_note");
    c.in("origin", spec.origin, 3)
        .in("rows", static_cast<int>(spec.row_heights.size()))
        .in("columns", static_cast<int>(spec.column_widths.size()))
        .in("header_rows", static_cast<int>(spec.header_cells.size()));
    if (!c.proceed()) return c.status();
    if (note == nullptr) return c.finish(NX_status_null_argument);
    *note = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (!valid_spec(spec)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_tabular_note_type, UF_tabular_note_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    keep_builder_values(spec, &o->table);
    Maker m{*part, o};
    add_rows(m, spec);
    if (!m.failed) add_cells(m, spec);
    if (!m.failed) add_sections(m, spec);
    if (m.failed) {
        withdraw(*o);
        return c.finish(NX_status_tags_exhausted);
    }
    *note = o->tag;
    c.out_tag("note", *note);
    return c.finish(0);
}
