// The class interface of tabular notes and welds: a section handed out as a TableSection, its
// builder showing what the fixture gave (column width, row height, lettering, cell alignment),
// the creator's refusals, journal lines and injected failures; a label marked as a weld handed
// out as a PmiLineWeld.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;

namespace A = NXOpen::Annotations;

// Asks for the work part on each call, so the answer changes once a test makes another part. A
// test that needs the earlier part's sections must hold the pointer before that.
A::TableSectionCollection* sections()
{
    return NXOpen::Session::GetSession()->Parts()->Work()->Annotations()->TableSections();
}

class Nx_Table_Classes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("tables.prt");
    }

    // A one-cell table whose builder shows distinct values.
    tag_t section(tag_t* made_note = nullptr)
    {
        Nx_Tabular_Note_Spec s;
        s.row_heights = {8};
        s.column_widths = {30};
        s.cells = {{Nx_Tabular_Cell_Spec{"A", "", {}}}};
        // These differ from the table's own column of 30 and row of 8, so a builder that read the
        // table's geometry would not give the 25 and 7.5 expected of it.
        s.builder_column_width = 25, s.builder_row_height = 7.5;
        // The fractions 3.5, 0.75 and 0.25 are exact in binary, which lets the tests compare them
        // with EXPECT_EQ and no tolerance.
        s.text_size = 3.5, s.text_font = 4, s.text_aspect_ratio = 0.75;
        s.text_char_space_factor = 0.25, s.text_alignment = 6;
        tag_t note = NULL_TAG, first = NULL_TAG;
        // EXPECT and not ASSERT, since a fatal assertion cannot stand in a function that returns a
        // value. After a failure the helper goes on and returns what first holds, NULL_TAG to
        // begin with.
        EXPECT_EQ(nx_create_tabular_note(s, &note), 0);
        EXPECT_EQ(UF_TABNOT_ask_nth_section(note, 0, &first), 0);
        if (made_note != nullptr) *made_note = note;
        return first;
    }

    // Gives a plain one-row label without a weld mark; the weld test sets and clears the mark
    // itself.
    tag_t label()
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {"W"};
        const double origin[3] = {1, 2, 0}, end[3] = {10, 0, 0};
        UF_DRF_object_s on;
        UF_DRF_init_object_structure(&on);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &on, end, &t), 0);
        return t;
    }
};

TEST_F(Nx_Table_Classes_Test, ASectionsBuilderShowsWhatItsNoteKeeps)
{
    const tag_t s = section();
    A::TableSection* table = as<A::TableSection>(s);
    ASSERT_NE(table, nullptr);
    A::TableSectionBuilder* b = sections()->CreateTableSectionBuilder(table);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->ColumnWidth(), 25);
    EXPECT_EQ(b->RowHeight(), 7.5);
    A::LetteringStyleBuilder* l = b->Style()->LetteringStyle();
    EXPECT_EQ(l->GeneralTextSize(), 3.5);
    EXPECT_EQ(l->GeneralTextFont(), 4);
    EXPECT_EQ(l->GeneralTextAspectRatio(), 0.75);
    EXPECT_EQ(l->GeneralTextCharSpaceFactor(), 0.25);
    EXPECT_EQ(b->Style()->CellStyle()->TextAlignment(), 6);
    // Commit changes nothing and gives the section.
    EXPECT_EQ(b->Commit(), table);
    // Cleared after the commit, so the line looked for below can only come from this Destroy.
    nx_journal_clear();
    b->Destroy();
    EXPECT_NE(nx_journal_text().find("NXOpen::Builder::Destroy()"), std::string::npos);
    // The note itself is no section.
    int count = 0;
    tag_t note = NULL_TAG;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_tabular_note_type, &t) == 0 &&
         t != NULL_TAG;
         ++count)
        if (note == NULL_TAG) note = t;
    // One call of section() counts as 2 because the type covers both the note and its section. The
    // first one found is taken as the note.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(as<A::TableSection>(note), nullptr);
    EXPECT_EQ(as<A::Annotation>(note), nullptr);
}

TEST_F(Nx_Table_Classes_Test, TheCreatorRefusesNullDeletedAndOtherPartsSections)
{
    const tag_t mine = section();
    A::TableSection* table = as<A::TableSection>(mine);
    EXPECT_EQ(code_of([] { sections()->CreateTableSectionBuilder(nullptr); }),
              NX_status_null_argument);
    new_part("other.prt"); // the work part now
    // The section is alive but belongs to tables.prt, while sections() now answers for other.prt.
    // That gives bad_value; the deleted section below gives bad_tag.
    EXPECT_EQ(code_of([&] { sections()->CreateTableSectionBuilder(table); }), NX_status_bad_value);
    const tag_t theirs = section();
    A::TableSection* other = as<A::TableSection>(theirs);
    tag_t note = NULL_TAG;
    // The search starts from NULL_TAG and so gives the first object of the type, the note.
    // Deleting it takes its section along and leaves other pointing at a dead one.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(UF_ASSEM_ask_work_part(), UF_tabular_note_type, &note), 0);
    ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    EXPECT_EQ(code_of([&] { sections()->CreateTableSectionBuilder(other); }), NX_status_bad_tag);
    // An injected failure throws with its status.
    UF_PART_set_display_part(UF_PART_ask_part_tag(path("tables.prt").c_str()));
    // Each entry names a method, a status and the call that fails, here the first. 947004 arrives
    // as NX_status_bad_value and 947014 as NX_status_not_found.
    ASSERT_EQ(
        nx_inject_faults("NXOpen::Annotations::TableSectionCollection::CreateTableSectionBuilder="
                         "ifail:947004@1;"
                         "NXOpen::Annotations::TableSectionBuilder::ColumnWidth=ifail:947014@1"),
        0);
    EXPECT_EQ(code_of([&] { sections()->CreateTableSectionBuilder(table); }), NX_status_bad_value);
    A::TableSectionBuilder* b = sections()->CreateTableSectionBuilder(table);
    EXPECT_EQ(code_of([&] { b->ColumnWidth(); }), NX_status_not_found);
    // The fault was spent on the call before, and the same builder still answers.
    EXPECT_EQ(b->ColumnWidth(), 25);
    b->Destroy();
}

TEST_F(Nx_Table_Classes_Test, ThePartsSectionsAreIteratedAliveInCreationOrder)
{
    std::vector<tag_t> seen;
    for (A::TableSection* t : *sections()) seen.push_back(t->Tag());
    EXPECT_TRUE(seen.empty());
    tag_t note = NULL_TAG;
    // Initialisers in one declaration run from left to right, so the tags are made in the order
    // the vector below expects. The second one's note is kept because deletion goes through the
    // note.
    const tag_t first = section(), second = section(&note), third = section();
    for (A::TableSection* t : *sections()) seen.push_back(t->Tag());
    EXPECT_EQ(seen, (std::vector<tag_t>{first, second, third}));
    // A deleted note's section drops out; another part's are not listed.
    ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    // Taken before the next part is made; sections() would then give the collection of other.prt.
    A::TableSectionCollection* mine = sections();
    new_part("other.prt");
    section();
    seen.clear();
    for (A::TableSection* t : *mine) seen.push_back(t->Tag());
    EXPECT_EQ(seen, (std::vector<tag_t>{first, third}));
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::TableSectionCollection::begin=ifail:947004@1"),
              0);
    EXPECT_EQ(code_of([&] { mine->begin(); }), NX_status_bad_value);
    EXPECT_EQ((*mine->begin())->Tag(), first);
    EXPECT_NE(nx_journal_text().find("NXOpen::Annotations::TableSectionCollection::begin("),
              std::string::npos);
}

TEST_F(Nx_Table_Classes_Test, ALabelMarkedAsAWeldIsAPmiLineWeld)
{
    const tag_t l = label();
    EXPECT_NE(as<A::SimpleDraftingAid>(l), nullptr);
    EXPECT_EQ(as<A::PmiLineWeld>(l), nullptr);
    // The mark decides the class, not the tag: with 1 the same label is a PmiLineWeld and no
    // longer a SimpleDraftingAid, and with 0 it turns back.
    ASSERT_EQ(nx_set_weld_symbol(l, 1), 0);
    A::PmiLineWeld* weld = as<A::PmiLineWeld>(l);
    ASSERT_NE(weld, nullptr);
    EXPECT_EQ(weld->Tag(), l);
    EXPECT_EQ(as<A::SimpleDraftingAid>(l), nullptr);
    ASSERT_EQ(nx_set_weld_symbol(l, 0), 0);
    EXPECT_NE(as<A::SimpleDraftingAid>(l), nullptr);
}

} // namespace
