// The tabular note fixture (nx_create_tabular_note): the spec checked whole (core/rules.h), then
// the note, its rows, columns and cells (core/store.h) and its sections (annotations placed one
// below the other) made.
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

double height_of(const Tabular_Kept& note, int first_row, int rows)
{
    double h = 0;
    for (tag_t t : note.header_rows)
        if (const Object* r = find_object(store(), t)) h += r->table.size;
    for (int i = first_row; i < first_row + rows; ++i) {
        const Object* r = find_object(store(), note.rows[static_cast<std::size_t>(i)]);
        h += r == nullptr ? 0 : r->table.size;
    }
    return h;
}

// Each section below the one before it (down the plane's Y axis by that one's height), in the
// plane, with the drafting preferences in force; false when tags ran out.
bool add_sections(Part& part, Object& note, const Nx_Tabular_Note_Spec& s)
{
    double origin[3] = {s.origin[0], s.origin[1], s.origin[2]};
    const Drafting_Preferences& in_force = part.settings.drafting;
    int first = 0;
    for (int rows : tabular_section_rows(s)) {
        Object* o =
            add_object(store(), part, UF_tabular_note_type, UF_tabular_note_section_subtype);
        if (o == nullptr) return false;
        o->table.note = note.tag;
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
        note.table.sections.push_back(o->tag);
        const double h = height_of(note.table, first, rows);
        for (int i = 0; i < 3; ++i) origin[i] -= h * s.matrix[3 + i];
        first += rows;
    }
    return true;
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
    if (!valid_tabular_note_spec(spec)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_tabular_note_type, UF_tabular_note_subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    keep_builder_values(spec, &o->table);
    if (!add_tabular_members(store(), *part, *o, spec) || !add_sections(*part, *o, spec)) {
        withdraw(*o);
        return c.finish(NX_status_tags_exhausted);
    }
    *note = o->tag;
    c.out_tag("note", *note);
    return c.finish(0);
}
