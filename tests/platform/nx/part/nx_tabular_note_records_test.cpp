// Tabular notes in the part file: a note with its header rows, rows, columns, cells, merges and
// sections comes back after a load and in another process as made, unmodified; damaged records
// refuse the file with their reason and line (a table); the fuzz seeds load or fail with theirs.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

using record_edits::line_of;
using record_edits::replaced;

// Wraps the "n-th of" asks, which share one signature, so they can be used inside expressions. The
// result is NULL_TAG when the ask leaves its output alone.
tag_t nth(int (*ask)(tag_t, int, tag_t*), tag_t of, int index)
{
    tag_t t = NULL_TAG;
    ask(of, index, &t);
    return t;
}

// Starts at -1, not 0: a count the ask never wrote then shows up in printed text, while a loop
// bounded by it still runs zero times.
int count(int (*ask)(tag_t, int*), tag_t of)
{
    int n = -1;
    ask(of, &n);
    return n;
}

// Copies the text into a string before freeing the buffer, which the caller of the ask owns. A
// failed ask gives "?", so it shows up in the comparison instead of looking like an empty cell.
std::string owned(int (*ask)(tag_t, char**), tag_t cell)
{
    char* text = nullptr;
    if (ask(cell, &text) != 0) return "?";
    std::string s = text;
    UF_free(text);
    return s;
}

// Prints text|evaluated text, then the preferences. The two justifications stand side by side
// without a separator, so "21" means horizontal 2 and vertical 1. The merge bounds are asked for
// because the call needs somewhere to put them; only the flag is printed.
void describe_cell(std::ostringstream& out, tag_t row, tag_t column)
{
    tag_t c = NULL_TAG;
    UF_TABNOT_ask_cell_at_row_col(row, column, &c);
    UF_TABNOT_cell_prefs_t p;
    UF_TABNOT_ask_cell_prefs(c, &p);
    bool merged = false;
    tag_t m[4] = {};
    UF_TABNOT_ask_merge_info(c, &merged, &m[0], &m[1], &m[2], &m[3]);
    out << " [" << owned(UF_TABNOT_ask_cell_text, c) << "|"
        << owned(UF_TABNOT_ask_evaluated_cell_text, c) << " " << p.horiz_just << p.vert_just << " "
        << p.text_angle << " " << p.text_cfw.color << "," << p.text_cfw.font << ","
        << p.text_cfw.width << " " << p.text_height << " " << p.text_font << " "
        << p.text_aspect_ratio << (merged ? " merged" : "") << "]";
}

// Writes one line from the UF calls and a second from the NXOpen builder, so what a section holds
// is checked through both interfaces. m[0], m[1] and m[3] are enough to tell the turned matrix
// (0,1,-1) from an unturned one (1,0,0).
void describe_section(std::ostringstream& out, tag_t s)
{
    double o[3] = {}, m[9] = {};
    UF_DRF_ask_origin(s, o);
    tag_t matrix = NULL_TAG;
    UF_CSYS_ask_matrix_of_object(s, &matrix);
    UF_CSYS_ask_matrix_values(matrix, m);
    UF_TABNOT_section_prefs_t sp;
    UF_TABNOT_ask_section_prefs(s, &sp);
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char rad[NX_DRF_SYMBOL_BUFSIZE] = {}, dia[NX_DRF_SYMBOL_BUFSIZE] = {};
    UF_DRF_ask_object_preferences(s, mpi, mpr, rad, dia);
    out << "section rows " << count(UF_TABNOT_ask_nm_rows, s) << " at " << o[0] << "," << o[1]
        << "," << o[2] << " matrix " << m[0] << "," << m[1] << "," << m[3] << " border "
        << sp.border_cfw.color << "," << sp.border_cfw.width << " " << sp.max_height
        << " text size " << mpr[NX_NOTE_SIZE_REAL] << " " << mpi[0] << "\n";
    namespace A = NXOpen::Annotations;
    // A tag that does not resolve to a table section leaves out the builder line. Such a loss
    // would make the description differ from one that has it.
    auto* table = dynamic_cast<A::TableSection*>(NXOpen::NXObjectManager::Get(s));
    if (table == nullptr) return;
    // The builder comes from the work part, so the part being described has to be the work part.
    A::TableSectionBuilder* b = NXOpen::Session::GetSession()
                                    ->Parts()
                                    ->Work()
                                    ->Annotations()
                                    ->TableSections()
                                    ->CreateTableSectionBuilder(table);
    out << "builder " << b->ColumnWidth() << " " << b->RowHeight() << " "
        << b->Style()->LetteringStyle()->GeneralTextSize() << " "
        << b->Style()->LetteringStyle()->GeneralTextFont() << " "
        << b->Style()->LetteringStyle()->GeneralTextAspectRatio() << " "
        << b->Style()->LetteringStyle()->GeneralTextCharSpaceFactor() << " "
        << b->Style()->CellStyle()->TextAlignment() << "\n";
    // The builder is released without a commit, so reading through it is meant to change nothing;
    // the load test checks that the part is unmodified right after describing it.
    b->Destroy();
}

// Every tabular note of the part: its rows (height, pen, cells), header cells and sections.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // Seventeen significant digits are enough to tell any two doubles apart, so a value that
    // changed in its last bit on the way through the file shows. This is also why 0.8 appears as
    // 0.80000000000000004.
    out.precision(17);
    // The for has no step expression because the cycle call itself advances note. A continue
    // therefore moves on to the next object.
    for (tag_t note = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, &note) == 0 && note != NULL_TAG;) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(note, &type, &subtype);
        // The cycle over this type also returns the sections, which are described under their note
        // instead.
        if (subtype != UF_tabular_note_subtype) continue;
        const int columns = count(UF_TABNOT_ask_nm_columns, note);
        out << "note columns";
        for (int j = 0; j < columns; ++j) {
            double w = 0;
            UF_TABNOT_ask_column_width(nth(UF_TABNOT_ask_nth_column, note, j), &w);
            out << " " << w;
        }
        out << "\n";
        // Header rows are numbered apart from the ordinary rows, both from 0, so they have their
        // own count and ask.
        for (int k = 0; k < count(UF_TABNOT_ask_nm_header_rows, note); ++k) {
            const tag_t row = nth(UF_TABNOT_ask_nth_header_row, note, k);
            double h = 0;
            UF_TABNOT_cfw_t pen;
            UF_TABNOT_ask_row_height(row, &h);
            UF_TABNOT_ask_row_head_cfw(row, &pen);
            out << "header " << h << " " << pen.color << "," << pen.font << "," << pen.width;
            for (int j = 0; j < columns; ++j)
                describe_cell(out, row, nth(UF_TABNOT_ask_nth_column, note, j));
            out << "\n";
        }
        for (int k = 0; k < count(UF_TABNOT_ask_nm_rows, note); ++k) {
            const tag_t row = nth(UF_TABNOT_ask_nth_row, note, k);
            double h = 0;
            UF_TABNOT_cfw_t pen;
            UF_TABNOT_ask_row_height(row, &h);
            UF_TABNOT_ask_row_head_cfw(row, &pen);
            out << "row " << h << " " << pen.color << "," << pen.font << "," << pen.width;
            for (int j = 0; j < columns; ++j)
                describe_cell(out, row, nth(UF_TABNOT_ask_nth_column, note, j));
            out << "\n";
        }
        // Sections come last and in index order, after all rows, so a wrong split of the rows
        // shows as a different "section rows" number.
        for (int i = 0; i < count(UF_TABNOT_ask_nm_sections, note); ++i)
            describe_section(out, nth(UF_TABNOT_ask_nth_section, note, i));
    }
    return out.str();
}

// With evaluated left empty, the evaluated text reads the same as the text: cell("H1") is
// described as [H1|H1.
Nx_Tabular_Cell_Spec cell(const std::string& text, const std::string& evaluated = "")
{
    Nx_Tabular_Cell_Spec c;
    c.text = text;
    c.evaluated = evaluated;
    return c;
}

// One header row, three rows in two sections, three columns; a merge across the first row and
// one down the last two rows; texts with quotes, a line feed, control codes and an empty one.
Nx_Tabular_Note_Spec table()
{
    Nx_Tabular_Note_Spec s;
    s.origin[0] = 100, s.origin[1] = 50, s.origin[2] = 5;
    // Row by row: x axis (0,1,0), y axis (-1,0,0), z axis (0,0,1), a quarter turn about Z. An
    // unturned matrix would not show whether the plane was really kept.
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy_n(turned, 9, s.matrix);
    // The lists must agree in length: three heights, three rows of cells and three row pens; three
    // widths and three cells in each row; one height and one pen for the one header row. The
    // values differ from each other so that swapped rows or columns would show.
    s.row_heights = {10, 6, 4};
    s.column_widths = {30, 20, 12.5};
    s.header_cells = {{cell("H1"), cell("H\"2\""), cell("")}};
    s.header_row_heights = {7};
    s.header_head_cfws = {{3, 1, 1}};
    s.cells = {{cell("MERGED", "merged"), cell(""), cell("")},
               {cell("A2\nB2"), cell("<&70>x"), cell("C2")},
               {cell("A3"), cell("B3"), cell("")}};
    // Gives one cell values of its own, in the order horizontal and vertical justification, angle,
    // color/font/width, height, font, aspect ratio. It comes out as "21 1.5 4,2,3 2.5 7 0.8..."
    // while the cells around it keep the defaults.
    s.cells[1][1].prefs = {2, 1, 1.5, {4, 2, 3}, 2.5, 7, 0.8};
    // Each merge is first row, first column, last row, last column, with both ends included and
    // the header row not counted. {0, 0, 0, 2} covers all of the first row; {1, 2, 2, 2} covers C2
    // and the empty cell below it.
    s.merges = {{0, 0, 0, 2}, {1, 2, 2, 2}};
    s.row_head_cfws = {{5, 1, 2}, {6, 1, 1}, {7, 2, 1}};
    // Rows 0 and 1 go to the first section and row 2 to the second, so the numbers add up to the
    // three rows. The second merge, rows 1 to 2, thereby crosses the boundary between the
    // sections.
    s.section_rows = {2, 1};
    s.section_prefs.border_cfw = {9, 1, 4};
    s.section_prefs.max_height = 40;
    // These are kept apart from the real column widths and row heights, and differ from all of
    // them, so the builder line cannot match by reading a width or height of the table.
    s.builder_column_width = 25, s.builder_row_height = 8;
    s.text_size = 3.5, s.text_font = 2, s.text_aspect_ratio = 0.7;
    s.text_char_space_factor = 0.2, s.text_alignment = 5;
    return s;
}

class Nx_Tabular_Note_Records : public Nx_Test {
protected:
    // Leaves two notes in the part: the full table and one from a default spec, which has a single
    // section and covers the smallest case.
    void make_part()
    {
        part_ = new_part("tables.prt");
        tag_t note = NULL_TAG;
        ASSERT_EQ(nx_create_tabular_note(table(), &note), 0);
        Nx_Tabular_Note_Spec empty;
        ASSERT_EQ(nx_create_tabular_note(empty, &note), 0);
        // A deleted note is not saved.
        ASSERT_EQ(nx_create_tabular_note(table(), &note), 0);
        ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    }

    // Closes the part after saving, so part_ must be described beforehand. Some callers need only
    // the closing and ignore the text.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("tables.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// The child side of the round trip, found by the suite name that the parent test passes as a
// string.
TEST(Nx_Tabular_Note_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Tabular_Note_Records", describe);
}

TEST_F(Nx_Tabular_Note_Records, TablesComeBackAfterALoadAndInAnotherProcess)
{
    make_part();
    const std::string expected = describe(part_);
    // Checks known pieces of the description before it serves as the yardstick; two equally empty
    // descriptions would otherwise compare as equal.
    ASSERT_NE(expected.find("header 7 3,1,1 [H1|H1"), std::string::npos) << expected;
    ASSERT_NE(expected.find("[A2\nB2|A2\nB2 00 0 0,0,0 0 0 1] [<&70>x|<&70>x 21 1.5 4,2,3 2.5 7 "
                            "0.80000000000000004] [C2|C2 00 0 0,0,0 0 0 1 merged]"),
              std::string::npos)
        << expected;
    const std::string text = saved();
    EXPECT_EQ(text.find("pmi_object"), std::string::npos) << text;
    tag_t part = NULL_TAG;
    std::string message;
    // Loads the saved text under another file name in this process first, which gives a direct
    // message on failure before the child process is involved.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "again.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), expected);
    EXPECT_EQ(UF_PART_is_modified(part), 0);
    // Its rows, columns and cells are still never cycled, and go with the note.
    std::vector<tag_t> cycled;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, &t) == 0 && t != NULL_TAG;)
        cycled.push_back(t);
    EXPECT_EQ(cycled.size(), 5u); // two notes, three sections
    // The row's tag is taken before the note is deleted, since it could not be asked of the note
    // afterwards.
    const tag_t row = nth(UF_TABNOT_ask_nth_row, cycled[0], 0);
    ASSERT_EQ(UF_OBJ_delete_object(cycled[0]), 0);
    EXPECT_EQ(UF_OBJ_ask_status(row), NX_OBJ_DELETED);
    // The deletion above was never saved, so the file on disk still holds both notes and the child
    // must describe them as they were made.
    UF_PART_close_all();
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Tabular_Note_Records_Child", path("tables.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(Nx_Tabular_Note_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string note = line_of(good, "tabular_note ");
    // The cases below rely on these being the first records of their kinds: the header row (height
    // 7, pen 3,1,1), the column 30 wide, the header cell H1, the merge across the first row and
    // the section starting at row 0.
    const std::string row = line_of(good, "tabular_row ");
    const std::string column = line_of(good, "tabular_column ");
    const std::string cell = line_of(good, "tabular_cell ");
    const std::string merge = line_of(good, "tabular_merge ");
    const std::string section = line_of(good, "tabular_section ");
    ASSERT_FALSE(note.empty() || row.empty() || column.empty() || cell.empty() || merge.empty() ||
                 section.empty())
        << good;
    // Pins the exact order and spelling of the fields that the cases edit, so a change of format
    // fails here with the record shown.
    ASSERT_NE(note.find(" header_rows=1 rows=3 columns=3 sections=2"), std::string::npos) << note;
    ASSERT_NE(merge.find(" row=0 column=0 end_row=0 end_column=2"), std::string::npos) << merge;
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // One character over the limit, counted without the quotes.
    const std::string long_text = "\"" + std::string(NX_TABNOT_TEXT_MAX + 1, 'x') + "\"";
    struct Case {
        std::string text;
        const char* reason;
    };
    // 8192 rows by 1024 columns would be 8388608 cells, refused from the counts alone. Four
    // sections are too many for three rows. 4294967296 is 2^32, which would become 0 if cut to 32
    // bits; 2147483648 is one above the largest 32-bit int. The added merge covers columns 1 to 2,
    // already inside the first one. Removing or doubling a whole record tests the announced counts
    // from the other side.
    const Case cases[] = {
        {in(note, " rows=3", " rows=4097"), "bad tabular note counts"},
        {in(note, " rows=3", " rows=-1"), "bad tabular note counts"},
        {in(note, " columns=3", " columns=1025"), "bad tabular note counts"},
        {in(note, " header_rows=1 rows=3 columns=3", " header_rows=4096 rows=4096 columns=1024"),
         "bad tabular note counts"},
        {in(note, " sections=2", " sections=0"), "bad tabular note counts"},
        {in(note, " sections=2", " sections=4"), "bad tabular note counts"},
        {in(note, " alignment=5", " alignment=10"), "bad tabular note values"},
        {in(note, " builder=25,", " builder=-25,"), "bad tabular note values"},
        {in(note, " builder=25,", " builder=nan,"), "bad value of field \"builder\""},
        {in(note, " rows=3", " rows=2"), "more tabular rows than announced"},
        {in(note, " columns=3", " columns=2"), "more tabular columns than announced"},
        {in(note, " header_rows=1", " header_rows=0"), "more tabular rows than announced"},
        {replaced(good, row + "\n", ""), "fewer tabular rows, columns or cells than announced"},
        {replaced(good, cell + "\n", cell + "\n" + cell + "\n"),
         "more tabular cells than announced"},
        {in(note, " rows=3", " rows=4"), "fewer tabular rows, columns or cells than announced"},
        {replaced(good, cell + "\n", ""), "fewer tabular rows, columns or cells than announced"},
        {in(row, " height=7", " height=-1"), "bad tabular row height"},
        {in(row, " cfw=3,1,1", " cfw=3,1,4294967296"), "bad value of field \"cfw\""},
        {in(row, " cfw=3,1,1", " cfw=3,1"), "bad value of field \"cfw\""},
        {in(column, " width=30", " width=inf"), "bad value of field \"width\""},
        {in(cell, " text=\"H1\"", " text=" + long_text), "bad tabular cell text"},
        {in(cell, " height=0", " height=-3"), "bad tabular cell values"},
        {in(cell, " just=0,0", " just=0,2147483648"), "bad value of field \"just\""},
        {in(merge, " end_column=2", " end_column=3"), "names a missing row or column"},
        {in(merge, " end_row=0", " end_row=3"), "names a missing row or column"},
        {in(merge, " row=0 column=0", " row=-1 column=0"), "names a missing row or column"},
        {replaced(good, merge,
                  merge + "\n" + replaced(merge, " row=0 column=0", " row=0 column=1")),
         "overlapping tabular merges"},
        {in(section, " first_row=0", " first_row=1"), "a tabular section out of its place"},
        {in(section, " rows=2", " rows=4"), "a tabular section out of its place"},
        {in(section, " matrix=0,1,0", " matrix=0,2,0"), "bad tabular section values"},
        {in(section, " max_height=40", " max_height=-40"), "bad tabular section values"},
        {in(section, " border=9,1,4", " border=9,1,-4294967297"), "bad value of field \"border\""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // Catches a case whose edit found nothing to replace and so would feed the good file to
        // the check.
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
    // A member or section naming what is no tabular note read before it: no object, a section,
    // or its note written after it.
    // The id a field holds ("@" and all).
    auto id_in = [](const std::string& line, const std::string& key) {
        // Skips the space, the key and the "=", hence key.size() + 2. When the field ends the
        // line, the search for the next space gives npos and substr simply takes the rest.
        const size_t at = line.find(" " + key + "=") + key.size() + 2;
        return line.substr(at, line.find(' ', at) - at);
    };
    // References are written with "@" and ids without it, so the first character is dropped to
    // make both comparable.
    const std::string note_id = id_in(row, "of").substr(1);
    const std::string section_id = id_in(section, "id");
    for (const std::string& line : {row, column, cell, merge, section}) {
        // A section names its note in the field "note"; the other four records use "of".
        const std::string key = line == section ? " note=@" : " of=@";
        SCOPED_TRACE(line);
        // Covers a number that belongs to no object and one that belongs to an object of the wrong
        // kind.
        for (const std::string& other : {std::string("999"), section_id})
            record_edits::expect_refused(in(line, key + note_id, key + other),
                                         "names no tabular note read before");
    }
    // The section is taken out of its place first and then written in front of its note; otherwise
    // it would be in the file twice.
    record_edits::expect_refused(
        replaced(replaced(good, section + "\n", ""), note + "\n", section + "\n" + note + "\n"),
        "names no tabular note read before");
    // A note whose second section is missing (with the records naming it, the objects counted
    // again).
    const std::string second = line_of(replaced(good, section + "\n", ""), "tabular_section ");
    const std::string second_id = id_in(second, "id");
    std::istringstream lines(good);
    std::string fewer, line;
    // Drops the record with this id and those that refer to it, whether the reference is followed
    // by a space or ends the line. The note itself stays and still announces two sections.
    while (std::getline(lines, line))
        if (line.find(" id=" + second_id + " ") == std::string::npos &&
            line.find("=@" + second_id + " ") == std::string::npos &&
            line.find("=@" + second_id) != line.size() - second_id.size() - 2)
            fewer += line + "\n";
    const std::string part = line_of(good, "part ");
    // The 9 is the length of " objects=", so at points to the first digit of the count.
    const size_t at = part.find(" objects=") + 9;
    const int objects = std::stoi(part.substr(at));
    // The count is lowered by one to match the removed section, so that the load gets as far as
    // the section check. What follows the digits is kept, or nothing when they end the line.
    fewer = replaced(fewer, part,
                     part.substr(0, at) + std::to_string(objects - 1) +
                         part.substr(part.find_first_not_of("0123456789", at) == std::string::npos
                                         ? part.size()
                                         : part.find_first_not_of("0123456789", at)));
    record_edits::expect_refused(fewer, "fewer tabular sections than announced");
}

TEST_F(Nx_Tabular_Note_Records, TheFuzzSeedsLoadOrFailWithTheirReason)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    make_part();
    const std::string expected = describe(part_);
    // Called to close the part, not for its text, before the seed is loaded.
    saved();
    const std::string text = quillon_test::read_all(dir + "tabular_notes.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    // The seed must hold exactly what make_part builds, so a change to table() or to the default
    // spec needs the stored file to be made again.
    EXPECT_EQ(describe(part), expected);
    UF_PART_close_all(); // the damaged seeds have the same file identity
    struct Seed {
        const char* file;
        const char* reason;
    };
    // The reasons are matched as pieces of the message, so the last one may stop short of its full
    // wording.
    const Seed seeds[] = {{"tabular_notes_bad_merge.prt", "names a missing row or column"},
                          {"tabular_notes_bad_counts.prt", "bad tabular note counts"},
                          {"tabular_notes_few_cells.prt", "fewer tabular rows, columns or cells"}};
    for (const Seed& s : seeds) {
        SCOPED_TRACE(s.file);
        const std::string bad = quillon_test::read_all(dir + s.file);
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "seed.prt", &other, &message),
                  NX_status_file_damaged);
        EXPECT_NE(message.find(s.reason), std::string::npos) << message;
    }
}

} // namespace
