// What a tabular note answers (nx_uf_notes.h): its sections, header rows, rows and columns in
// order, a row's height and head pen, a column's width, the cell where a row and a column cross,
// and a cell's texts, preferences and merge, all from what the note keeps (core/store.h's
// Tabular_Kept).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <string>
#include <vector>

using namespace nx;

namespace {

// The alive tabular note object of the subtype, or null with the status (NX_status_bad_tag for a
// deleted one, NX_status_wrong_type for any other object).
const Object* table_object(tag_t tag, int subtype, int* status)
{
    // On null the lookup has set the status, and the null is passed on by the last return.
    const Object* o = alive(tag, status);
    // Note, section, row, column and cell are told apart by subtype. This test is what lets the
    // callers read the table fields that have a meaning for their subtype.
    if (o != nullptr && (o->type != UF_tabular_note_type || o->subtype != subtype)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    return o;
}

// The note a note or one of its sections names, or null with the status; *section the section
// (null when the note itself was named).
const Object* note_of(tag_t tag, const Object** section, int* status)
{
    *section = nullptr;
    const Object* o = alive(tag, status);
    if (o == nullptr) return nullptr;
    // The note itself was named, so *section stays null, which the callers read as the whole note.
    if (o->type == UF_tabular_note_type && o->subtype == UF_tabular_note_subtype) return o;
    // Rows, columns and cells are tabular objects too, but they do not stand for a note here.
    if (!is_tabular_section(*o)) {
        *status = NX_status_wrong_type;
        return nullptr;
    }
    *section = o;
    // A section keeps its note by tag, so the note is looked up anew; a live section whose note is
    // gone answers NX_status_bad_tag.
    const Object* note = alive_object(store(), o->table.note);
    if (note == nullptr) *status = NX_status_bad_tag;
    return note;
}

// The rows a note (all) or a section (its own run) holds.
std::vector<tag_t> rows_of(const Object& note, const Object* section)
{
    // A reference, so asking for a section's run does not copy the whole list first.
    const std::vector<tag_t>& all = note.table.rows;
    if (section == nullptr) return all;
    // A negative value would turn into a huge one by this cast and be caught by the range test
    // below.
    const auto first = static_cast<std::size_t>(section->table.first_row);
    const auto count = static_cast<std::size_t>(section->table.row_count);
    // Written as a subtraction so that first + count cannot overflow; it is sound because first is
    // already known not to exceed the size. With 5 rows, a run of 2 from row 3 gives rows 3 and 4,
    // while a run of 3 from there gives an empty list.
    if (first > all.size() || count > all.size() - first) return {};
    return {all.begin() + static_cast<long>(first), all.begin() + static_cast<long>(first + count)};
}

// Chooses the list that the shared count and nth calls work on, so both take their members from
// the same place.
enum class Members { header_rows, rows, columns };

// Only the rows depend on the section. Header rows and columns are the note's own, so each section
// answers with the same ones.
std::vector<tag_t> members_of(const Object& note, const Object* section, Members which)
{
    switch (which) {
    case Members::header_rows: return note.table.header_rows;
    case Members::rows: return rows_of(note, section);
    case Members::columns: return note.table.columns;
    }
    // Reached only with a value outside the three enumerators.
    return {};
}

// The body of the three count calls; name is the public call's name, under which the Call is
// opened. *count is 0 on any failure after the null test.
int ask_count(const char* name, tag_t tag, Members which, int* count)
{
    Call c(name);
    c.in_tag("note_or_section", tag);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    int status = 0;
    const Object* section = nullptr;
    const Object* note = note_of(tag, &section, &status);
    // note_of has set the status, either for a bad tag or for an object of the wrong type.
    if (note == nullptr) return c.finish(status);
    *count = static_cast<int>(members_of(*note, section, which).size());
    c.out("count", *count);
    return c.finish(0);
}

// Like ask_count, but picks one member. Indexes run from 0 to the count that ask_count gives for
// the same tag, less one.
int ask_nth(const char* name, tag_t tag, int index, Members which, tag_t* member)
{
    Call c(name);
    c.in_tag("note_or_section", tag).in("index", index);
    if (!c.proceed()) return c.status();
    if (member == nullptr) return c.finish(NX_status_null_argument);
    *member = NULL_TAG;
    int status = 0;
    const Object* section = nullptr;
    const Object* note = note_of(tag, &section, &status);
    if (note == nullptr) return c.finish(status);
    // The index counts within this list: for a section that starts at the note's row 4, index 1 is
    // the note's row 5.
    const std::vector<tag_t> members = members_of(*note, section, which);
    // Compared as int, so a negative index is refused before the cast below could make it a large
    // unsigned one. An empty list refuses every index.
    if (index < 0 || index >= static_cast<int>(members.size()))
        return c.finish(NX_status_bad_index);
    *member = members[static_cast<std::size_t>(index)];
    c.out_tag("member", *member);
    return c.finish(0);
}

// A cell text handed out (an injected text answers in its place); its call finished.
int hand_out_cell_text(Call& c, const std::string& kept, char** text)
{
    // A copy, so that an injected text replaces the answer and leaves the text kept in the cell
    // unchanged.
    std::string answer = kept;
    // Only an injected entry of the text kind changes the answer; other kinds are passed over
    // here.
    if (const calls::Fault_Entry* f = c.injected();
        f != nullptr && f->kind == calls::Fault_Kind::text)
        answer = f->text;
    // The caller receives a block of its own, not a pointer into the cell. When there is no memory
    // *text is null, since the failed result has been assigned to it.
    if ((*text = allocate_text(answer)) == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("text", *text);
    return c.finish(0);
}

using Text_Of = const std::string& (*)(const Tabular_Kept&);

// Shared by the two text calls, which differ just in the function that picks the string. That
// function returns a reference into the cell, and the copy is made in hand_out_cell_text.
int ask_cell_text(const char* name, tag_t cell, char** text, Text_Of which)
{
    Call c(name);
    c.in_tag("cell", cell);
    if (!c.proceed()) return c.status();
    if (text == nullptr) return c.finish(NX_status_null_argument);
    *text = nullptr;
    int status = 0;
    const Object* o = table_object(cell, UF_tabular_note_cell_subtype, &status);
    if (o == nullptr) return c.finish(status);
    // The call is finished inside, so its status is returned directly.
    return hand_out_cell_text(c, which(o->table), text);
}

// Records a pen as three integers under one label, in the order colour, font, width.
void journal_cfw(Call& c, const char* label, const UF_TABNOT_cfw_t& cfw)
{
    const int values[3] = {cfw.color, cfw.font, cfw.width};
    c.out(label, values, 3);
}

} // namespace

// Takes the note alone: a section's tag gives NX_status_wrong_type here, although the row and
// column counts accept it.
int UF_TABNOT_ask_nm_sections(tag_t tabular_note, int* count)
{
    Call c("UF_TABNOT_ask_nm_sections");
    c.in_tag("tabular_note", tabular_note);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    int status = 0;
    const Object* o = table_object(tabular_note, UF_tabular_note_subtype, &status);
    if (o == nullptr) return c.finish(status);
    *count = static_cast<int>(o->table.sections.size());
    c.out("count", *count);
    return c.finish(0);
}

// Sections come in the order in which they were added to the note, with index 0 the first.
int UF_TABNOT_ask_nth_section(tag_t tabular_note, int index, tag_t* section)
{
    Call c("UF_TABNOT_ask_nth_section");
    c.in_tag("tabular_note", tabular_note).in("index", index);
    if (!c.proceed()) return c.status();
    if (section == nullptr) return c.finish(NX_status_null_argument);
    *section = NULL_TAG;
    int status = 0;
    const Object* o = table_object(tabular_note, UF_tabular_note_subtype, &status);
    if (o == nullptr) return c.finish(status);
    const std::vector<tag_t>& sections = o->table.sections;
    // A note without sections refuses every index, and *section stays NULL_TAG.
    if (index < 0 || index >= static_cast<int>(sections.size()))
        return c.finish(NX_status_bad_index);
    *section = sections[static_cast<std::size_t>(index)];
    c.out_tag("section", *section);
    return c.finish(0);
}

// Takes a section's tag, not the note's. *prefs is written only on success, so on an error the
// caller's struct is as it was.
int UF_TABNOT_ask_section_prefs(tag_t section, UF_TABNOT_section_prefs_t* prefs)
{
    Call c("UF_TABNOT_ask_section_prefs");
    c.in_tag("section", section);
    if (!c.proceed()) return c.status();
    if (prefs == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = table_object(section, UF_tabular_note_section_subtype, &status);
    if (o == nullptr) return c.finish(status);
    *prefs = o->table.section_prefs;
    journal_cfw(c, "border_cfw", prefs->border_cfw);
    c.out("max_height", prefs->max_height);
    return c.finish(0);
}

// Naming a section gives the same number as naming its note.
int UF_TABNOT_ask_nm_header_rows(tag_t note_or_section, int* count)
{
    return ask_count("UF_TABNOT_ask_nm_header_rows", note_or_section, Members::header_rows, count);
}

// Naming a section counts its own run of rows, naming the note counts all of them; header rows are
// in a list of their own and are not included.
int UF_TABNOT_ask_nm_rows(tag_t note_or_section, int* count)
{
    return ask_count("UF_TABNOT_ask_nm_rows", note_or_section, Members::rows, count);
}

int UF_TABNOT_ask_nm_columns(tag_t note_or_section, int* count)
{
    return ask_count("UF_TABNOT_ask_nm_columns", note_or_section, Members::columns, count);
}

int UF_TABNOT_ask_nth_header_row(tag_t note_or_section, int index, tag_t* row)
{
    return ask_nth("UF_TABNOT_ask_nth_header_row", note_or_section, index, Members::header_rows,
                   row);
}

// With a section's tag the index starts at the section's first row, not at the note's.
int UF_TABNOT_ask_nth_row(tag_t note_or_section, int index, tag_t* row)
{
    return ask_nth("UF_TABNOT_ask_nth_row", note_or_section, index, Members::rows, row);
}

int UF_TABNOT_ask_nth_column(tag_t note_or_section, int index, tag_t* column)
{
    return ask_nth("UF_TABNOT_ask_nth_column", note_or_section, index, Members::columns, column);
}

int UF_TABNOT_ask_row_height(tag_t row, double* height)
{
    Call c("UF_TABNOT_ask_row_height");
    c.in_tag("row", row);
    if (!c.proceed()) return c.status();
    if (height == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // Height and width are both kept in the field table.size. The subtype test is what stops a
    // column from answering its width as a row height.
    const Object* o = table_object(row, UF_tabular_note_row_subtype, &status);
    if (o == nullptr) return c.finish(status);
    *height = o->table.size;
    c.out("height", *height);
    return c.finish(0);
}

int UF_TABNOT_ask_row_head_cfw(tag_t row, UF_TABNOT_cfw_t* cfw)
{
    Call c("UF_TABNOT_ask_row_head_cfw");
    c.in_tag("row", row);
    if (!c.proceed()) return c.status();
    if (cfw == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // The head pen is read from the row object, so a section or cell tag is refused.
    const Object* o = table_object(row, UF_tabular_note_row_subtype, &status);
    if (o == nullptr) return c.finish(status);
    *cfw = o->table.head_cfw;
    journal_cfw(c, "cfw", *cfw);
    return c.finish(0);
}

int UF_TABNOT_ask_column_width(tag_t column, double* width)
{
    Call c("UF_TABNOT_ask_column_width");
    c.in_tag("column", column);
    if (!c.proceed()) return c.status();
    if (width == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    // The counterpart of the row height: the same size field, guarded by the column subtype.
    const Object* o = table_object(column, UF_tabular_note_column_subtype, &status);
    if (o == nullptr) return c.finish(status);
    *width = o->table.size;
    c.out("width", *width);
    return c.finish(0);
}

int UF_TABNOT_ask_cell_at_row_col(tag_t row, tag_t column, tag_t* cell)
{
    Call c("UF_TABNOT_ask_cell_at_row_col");
    c.in_tag("row", row).in_tag("column", column);
    if (!c.proceed()) return c.status();
    if (cell == nullptr) return c.finish(NX_status_null_argument);
    *cell = NULL_TAG;
    int status = 0;
    // The row is checked before the column, so when both tags are bad the status is the row's.
    const Object* r = table_object(row, UF_tabular_note_row_subtype, &status);
    if (r == nullptr) return c.finish(status);
    const Object* k = table_object(column, UF_tabular_note_column_subtype, &status);
    if (k == nullptr) return c.finish(status);
    // The cells are listed in the note, not in the row, so the note must still be alive.
    const Object* note = alive_object(store(), r->table.note);
    if (note == nullptr) return c.finish(NX_status_bad_tag);
    // A row and a column of two notes never cross.
    if (k->table.note != r->table.note) return c.finish(NX_status_bad_value);
    const auto columns = note->table.columns.size();
    // Cells lie row after row, so the position is the row's place times the number of columns plus
    // the column's place: with 3 columns, place 2 and place 1 give 2 * 3 + 1 = 7.
    const auto at = static_cast<std::size_t>(r->table.place) * columns +
                    static_cast<std::size_t>(k->table.place);
    // Guards the read below when the position lies past the cells that the note holds.
    if (at >= note->table.cells.size()) return c.finish(NX_status_bad_value);
    *cell = note->table.cells[at];
    c.out_tag("cell", *cell);
    return c.finish(0);
}

// Gives the text as kept in the cell. The lambda names its return type because without it the
// result would be a copy, and the lambda would not convert to Text_Of.
int UF_TABNOT_ask_cell_text(tag_t cell, char** text)
{
    return ask_cell_text("UF_TABNOT_ask_cell_text", cell, text,
                         [](const Tabular_Kept& k) -> const std::string& { return k.text; });
}

// The same path as the call above, but reading the separately kept evaluated string; nothing is
// evaluated here.
int UF_TABNOT_ask_evaluated_cell_text(tag_t cell, char** text)
{
    return ask_cell_text("UF_TABNOT_ask_evaluated_cell_text", cell, text,
                         [](const Tabular_Kept& k) -> const std::string& { return k.evaluated; });
}

int UF_TABNOT_ask_cell_prefs(tag_t cell, UF_TABNOT_cell_prefs_t* prefs)
{
    Call c("UF_TABNOT_ask_cell_prefs");
    c.in_tag("cell", cell);
    if (!c.proceed()) return c.status();
    if (prefs == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = table_object(cell, UF_tabular_note_cell_subtype, &status);
    if (o == nullptr) return c.finish(status);
    // The record below reads from the stored preferences through this reference, and they equal
    // what was copied out to the caller.
    const UF_TABNOT_cell_prefs_t& p = o->table.cell_prefs;
    *prefs = p;
    c.out("horiz_just", p.horiz_just).out("vert_just", p.vert_just).out("angle", p.text_angle);
    journal_cfw(c, "text_cfw", p.text_cfw);
    c.out("height", p.text_height).out("font", p.text_font).out("aspect", p.text_aspect_ratio);
    return c.finish(0);
}

int UF_TABNOT_ask_merge_info(tag_t cell, bool* merged, tag_t* start_row, tag_t* start_column,
                             tag_t* end_row, tag_t* end_column)
{
    Call c("UF_TABNOT_ask_merge_info");
    c.in_tag("cell", cell);
    if (!c.proceed()) return c.status();
    // All five outputs are needed, even when the caller just wants to know whether the cell is
    // merged.
    if (merged == nullptr || start_row == nullptr || start_column == nullptr ||
        end_row == nullptr || end_column == nullptr)
        return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = table_object(cell, UF_tabular_note_cell_subtype, &status);
    if (o == nullptr) return c.finish(status);
    // The merge is told by the end row alone: a cell with NULL_TAG there is not merged. The four
    // tags are copied out in either case, so a caller should look at *merged first.
    const Tabular_Kept& k = o->table;
    *merged = k.merge_end_row != NULL_TAG;
    *start_row = k.merge_row;
    *start_column = k.merge_column;
    *end_row = k.merge_end_row;
    *end_column = k.merge_end_column;
    // The bool is recorded as 1 or 0, followed by the corners of the merged range.
    c.out("merged", *merged ? 1 : 0)
        .out_tag("start_row", *start_row)
        .out_tag("start_column", *start_column)
        .out_tag("end_row", *end_row)
        .out_tag("end_column", *end_column);
    return c.finish(0);
}
