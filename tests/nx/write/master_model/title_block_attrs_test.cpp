// Title-block attributes of drawing parts: notes of a hand-written part, marked "AUTOANN", turned
// into attributes of the master and gone from it and from the entity list; the titles a note's
// further lines take; sheet numbers, equivalent titles and the length limit; the equipment id's
// part attributes; the collected list assigned to a drawing part; and the two splits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/master_model/title_block_attrs.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

using writer_test::has;
using writer_test::occurrences;
using writer_test::Writer_Test;

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// One note of the hand-written master: the value of its marking attribute and its text, one string
// per line. A null title leaves the attribute out, while an empty string still writes the
// attribute with an empty value, and the tests treat those two as different cases.
struct Note_Spec {
    const char* title; // the AUTOANN value; null for a note without one
    std::vector<std::string> lines;
};

// One row of the attribute map, written in a test as source name, title, length limit and date
// flag. table() spreads it over the four parallel vectors of the mapping table.
struct Map_Row {
    const char* from;
    const char* to;
    int max_len;
    int is_date;
};

// Turns the list into plain pairs that compare with a brace-written expectation. Order and
// repeated titles are kept, since the tests check both.
Pairs pairs_of(const Part_Attr_List& list)
{
    Pairs out;
    for (const Part_Attr_Node& n : list) out.emplace_back(n.title, n.value);
    return out;
}

Pairs pairs_of(const std::vector<Attr_Pair>& list)
{
    Pairs out;
    for (const Attr_Pair& p : list) out.emplace_back(p.title, p.value);
    return out;
}

// A part file's quoted text.
std::string quoted_text(const std::string& text)
{
    // The newline becomes the two characters backslash and n, because a record of the part file
    // has to stay on one line; a quote or backslash gets a backslash before it. So a, newline, b
    // is written as "a\nb" within quotes.
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

// Puts a newline between the lines and none after the last, so that a note of n lines is loaded
// with n lines and not with an empty one at its end. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) out += (i > 0 ? "\n" : "") + lines[i];
    return out;
}

// Fixture for the note, table and split tests. load_master fills master_ and entities_, check()
// then sets count_ and runs the function on them, and attrs_ collects the result. Neither helper
// empties attrs_, so a test that loops over cases clears it itself before each run.
class Title_Block_Attrs_Test : public Writer_Test {
protected:
    void SetUp() override
    {
        // These variables steer the length limit and the folder search. They go before the base
        // set-up runs, so that values from the shell that started the tests cannot reach a case.
        unsetenv("KW_NO_CHOP_ATTR_LEN");
        unsetenv("KW_CADDS_SEARCH_PATH");
        unsetenv("KW_SEARCH_PATH");
        unsetenv("VOZ_PATH");
        Writer_Test::SetUp();
    }

    void TearDown() override
    {
        // Faults go first: a test that stops at a failed ASSERT between injecting and clearing
        // leaves one armed, and it could otherwise strike an NX call of the base tear-down.
        nx_clear_faults();
        set_search_path_option(nullptr);
        Writer_Test::TearDown();
        unsetenv("KW_NO_CHOP_ATTR_LEN");
        unsetenv("KW_CADDS_SEARCH_PATH");
        unsetenv("KW_SEARCH_PATH");
        unsetenv("VOZ_PATH");
        // Unsetting a variable does not change what was already read from it, so the environment
        // is read once more after the last unsetenv. Without this the next test could start with
        // the settings of this one.
        read_nx_write_environment();
    }

    static void table(const std::vector<Map_Row>& rows)
    {
        // The table is global and is replaced as a whole. Its four vectors are parallel: a row is
        // the same index in each of them, so every row has to push to all four.
        Nx_Attr_Map_Table& t = nx_mapping_tables.autoann_map;
        t.clear();
        for (const Map_Row& r : rows) {
            t.from.emplace_back(r.from);
            t.to.emplace_back(r.to);
            t.max_len.push_back(r.max_len);
            t.is_date.push_back(r.is_date);
        }
    }

    // A master part loaded from a hand-written file: a point (id 1), then one note per Note_Spec with
    // its AUTOANN string attribute. The point and the notes, in order, in entities_.
    void load_master(const std::vector<Note_Spec>& notes)
    {
        // Id 1 is the point and the notes take 2 upwards, so n notes use the ids 1 to n + 1. With
        // two notes the ids are 1, 2 and 3, next_id is 4 and objects is 3. The header has to agree
        // with the records below it.
        const int next_id = static_cast<int>(notes.size()) + 2;
        std::string text = "QPRT version=1\npart file_id=\"master\" units=1 tolerance=0.01 "
                           "modified=0 next_id=" +
                           std::to_string(next_id) + " objects=" + std::to_string(next_id - 1) +
                           "\npoint id=1 at=0,0,0\n";
        for (size_t i = 0; i < notes.size(); ++i) {
            const std::string id = std::to_string(i + 2);
            text += "note id=" + id + "\n";
            text += "note_text of=@" + id +
                    " type=1 font=0 origin=10,20,0 size=2.5 height=3 gap=0.5 line_spacing=1 "
                    "lines=" +
                    quoted_text(joined(notes[i].lines)) + "\n";
            // Tests for null and not for emptiness, so a note with the title "" is still marked
            // and reaches the code under test with an empty title.
            if (notes[i].title != nullptr)
                text += "attribute of=@" + id +
                        " title=\"AUTOANN\" type=5 index=-3 value=" + quoted_text(notes[i].title) +
                        "\n";
        }
        std::string message;
        // In a helper a failed ASSERT leaves only the helper. It prints the loader's message
        // together with the generated text, since the text exists nowhere else.
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("master.prt").c_str(), &master_,
                                    &message),
                  0)
            << message << "\n"
            << text;
        ASSERT_EQ(UF_PART_set_display_part(master_), 0);
        // Tests load several masters one after the other. Tags of the former part must not stay in
        // the list, or the indices used by the tests would point at the wrong entities.
        entities_.clear();
        tag_t t = NULL_TAG;
        // Starting from NULL_TAG, one call of the cycle gives the first point, and the file has
        // just one. It is the entity without a mark that every run has to leave alone.
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(master_, UF_point_type, &t), 0);
        entities_.push_back(t);
        // The cycle goes on from the tag it is given and ends by giving NULL_TAG. The tag is reset
        // first because it still holds the point, which is not of the type cycled here.
        for (t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(master_, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
            entities_.push_back(t);
        // Index 0 is the point and index i + 1 is note i. The tests rely on this, for example when
        // they take entities_[1] as the first note.
        ASSERT_EQ(entities_.size(), notes.size() + 1);
    }

    // check_for_autoann_ent_props over the whole entity list; what it wrote.
    std::string check(int* status = nullptr)
    {
        // The count covers the whole list here. Tests of a smaller, negative or too large count
        // set count_ themselves and call the function directly.
        count_ = static_cast<int>(entities_.size());
        int s = 0;
        const std::string out = messages(
            [&] { s = check_for_autoann_ent_props(master_, &entities_, &count_, &attrs_); });
        if (status != nullptr) *status = s;
        return out;
    }

    // The string attributes of the object, in creation order.
    static Pairs string_attrs(tag_t object)
    {
        Pairs out;
        int count = 0;
        // EXPECT is used because the function returns a value, where ASSERT does not compile. If
        // the count cannot be read it stays 0 and the result is empty.
        EXPECT_EQ(nx_attribute_count(object, &count), 0);
        for (int i = 0; i < count; ++i) {
            Nx_Attribute_View a;
            EXPECT_EQ(nx_attribute_at(object, i, &a), 0);
            // Attributes of other types are passed over, so that the comparison covers just the
            // titles and values that were assigned as strings.
            if (a.type == UF_ATTR_string) out.emplace_back(a.title, a.value.value.string);
        }
        return out;
    }

    // Asks NX for the type and uses only the status: a deleted tag makes the call fail. As it goes
    // through UF_OBJ_ask_type_and_subtype, injected faults have to be cleared before it is used,
    // or a living note could look deleted.
    static bool alive(tag_t object)
    {
        int type = 0, subtype = 0;
        return UF_OBJ_ask_type_and_subtype(object, &type, &subtype) == 0;
    }

    // What the call writes on the one channel (the others off for it).
    static std::string on_channel(int Progress_Log::*channel, const std::function<void()>& call,
                                  quillon_test::Progress_Capture& capture)
    {
        // Turns all four channels off and then the wanted one on through the member pointer, so
        // the text returned can be compared as a whole: a line sent to another channel would be
        // missing from it.
        Progress_Log saved = progress_log;
        progress_log.errors_on = progress_log.warnings_on = 0;
        progress_log.info_on = progress_log.debug_on = 0;
        progress_log.*channel = 1;
        const std::string out = capture.written(call);
        // Only the four switches are put back, one by one. Anything else the call changed in
        // progress_log is kept, which copying the saved struct back would undo.
        progress_log.errors_on = saved.errors_on;
        progress_log.warnings_on = saved.warnings_on;
        progress_log.info_on = saved.info_on;
        progress_log.debug_on = saved.debug_on;
        return out;
    }

    // Set by load_master; part_ of the base fixture is a separate part, used by the tests that
    // need no notes.
    tag_t master_ = NULL_TAG;
    std::vector<tag_t> entities_;
    // Passed by address: on the way in the number of entries to examine, on the way out the number
    // of those entries that are left.
    int count_ = 0;
    // Every successful assignment leaves a node here, so a title assigned twice appears twice,
    // while the part itself holds it once.
    Part_Attr_List attrs_;
};

// Three date titles with different source names, so that a value for one of them is not also given
// to the others. The limit of 12 leaves room for a converted date, which has 10 characters.
const std::vector<Map_Row> kDateRows = {{"DRDATE", "JX_CDF_DR_DATE", 12, 1},
                                        {"CKDATE", "JX_CDF_CK_DATE", 12, 1},
                                        {"APDATE", "JX_CDF_AP_DATE", 12, 1}};

// A case loads one note on its own into a fresh master, so the collected list can be traced to
// that note.
struct Note_Case {
    const char* what;
    Note_Spec note;
    Pairs expected; // the collected list, in order
};

// Each case is checked twice, in the collected list and in the master. For ORD with three lines
// the list has the three nodes l0, then l0,l1, then l0,l1,l2, and the master has the single
// attribute ORD with the value l0,l1,l2.
TEST_F(Title_Block_Attrs_Test, EachLineOfANoteGivesTheTitleItsRuleNames)
{
    table(kDateRows);
    const Note_Case cases[] = {
        {"a title ending in 1 serves line 0, line 1 the same title ending in 2",
         {"T1", {"A", "B"}},
         {{"T1", "A"}, {"T2", "B"}}},
        {"a title ending in a digit that is not the line keeps it",
         {"T5", {"A", "B"}},
         {{"T5", "A"}, {"T5", "B"}}},
        {"the designation fills its three titles",
         {"JX_CDF_DESG_NLNG", {"l0", "l1", "l2"}},
         {{"JX_CDF_DESG_NLNG", "l0"}, {"JX_CDF_DESG_SCND", "l1"}, {"JX_CDF_DESG_ILNG", "l2"}}},
        {"an ordinary title is assigned once a line, the lines so far joined",
         {"ORD", {"l0", "l1", "l2"}},
         {{"ORD", "l0"}, {"ORD", "l0,l1"}, {"ORD", "l0,l1,l2"}}},
        {"a drawn date takes line 0 only",
         {"JX_CDF_DR_DATE", {"25/12/99 JSMITH", "01/01/01", "X"}},
         {{"JX_CDF_DR_DATE_X", "1999-12-25"},
          {"JX_CDF_DR_DATE", "1999-12-25"},
          {"JX_CDF_DR", "JSMITH"}}},
        {"a sheet number loses what stands before its first digit",
         {"JX_CDF_SHEET_NO", {"SHEET 3 OF 5"}},
         {{"JX_CDF_SHEET_NO", "3 OF 5"}}},
        {"a sheet number without digits is kept",
         {"JX_CDF_SHEET_NO", {"SHEET"}},
         {{"JX_CDF_SHEET_NO", "SHEET"}}},
        {"a sequence goes to its split",
         {"JX_CDF_SEQUENCE", {"rev b, working, sheet 03"}},
         {{"JX_CDF_REVISION", "B"}, {"JX_CDF_STATUS", "WORKING"}, {"JX_CDF_SEQUENCE", "03"}}},
    };
    for (const Note_Case& c : cases) {
        load_master({c.note});
        // The tag is taken before the run, because a note that was turned into attributes is no
        // longer in entities_ afterwards.
        const tag_t note = entities_[1];
        // Emptied for each case, so that the comparison sees the nodes of this note alone.
        attrs_.clear();
        int status = -7;
        const std::string out = check(&status);
        EXPECT_EQ(status, 0) << c.what;
        EXPECT_EQ(pairs_of(attrs_), c.expected) << c.what << "\n" << out;
        EXPECT_FALSE(alive(note)) << c.what;
        EXPECT_EQ(count_, 1) << c.what;
        EXPECT_EQ(entities_, std::vector<tag_t>{entities_[0]}) << c.what;
        // The master holds each title once, with the value assigned last.
        Pairs last;
        // Works out what the part should hold from the expected list. A title seen again
        // overwrites the value but keeps its first place, as assigning an existing attribute does.
        // For T5 with the lines A and B this leaves one pair, T5 with B.
        for (const auto& p : c.expected) {
            bool replaced = false;
            for (auto& l : last)
                if (l.first == p.first) l.second = p.second, replaced = true;
            if (!replaced) last.push_back(p);
        }
        EXPECT_EQ(string_attrs(master_), last) << c.what;
        // The next case loads its master under the same path, so this one is closed first.
        UF_PART_close_all();
    }
}

// Two lines for an ordinary title end in one attribute, and each step of that is announced on the
// warnings channel. The position in the message is the index in the entity list, so the first note
// is at 1, after the point.
TEST_F(Title_Block_Attrs_Test, MultiLineNotesAreWarnedAbout)
{
    load_master({{"ORD", {"l0", "l1"}}});
    const tag_t note = entities_[1];
    const std::string warned = on_channel(
        &Progress_Log::warnings_on,
        [&] {
            // The function is called directly and not through check(), which would capture the
            // output itself, with its own choice of channels.
            count_ = 2;
            check_for_autoann_ent_props(master_, &entities_, &count_, &attrs_);
        },
        capture_);
    EXPECT_TRUE(has(warned, "<ATTR> - Warning - AUTOANN title 'ORD' has multiple (2) lines\n"))
        << warned;
    EXPECT_TRUE(has(warned, "<ATTR> - Warning - AUTOANN values will be re-assigned\n"));
    EXPECT_TRUE(has(warned, "<ATTR> - Warning - Multi line text mapped to single attribute\n"));
    EXPECT_TRUE(has(warned, "<ATTR> - Warning - Entity pos 1, Tag " +
                                std::to_string(static_cast<int>(note)) +
                                ", attr 'ORD', nlines = 2\n"))
        << warned;
    EXPECT_TRUE(has(warned, "<ATTR> - Warning - Multi line text converted to single line text\n"));
}

// The list is the point, A1, a plain note, B1 and C1. With a count of 4 the indices 0 to 3 are
// examined, and A1 and B1 go. The count falls to 2, for the point and the plain note, while the
// list keeps 3 entries because C1 was never looked at.
TEST_F(Title_Block_Attrs_Test, OnlyMarkedNotesLeaveTheMasterAndTheList)
{
    load_master({{"A1", {"x"}}, {nullptr, {"plain"}}, {"B1", {"y"}}, {"C1", {"beyond"}}});
    const std::vector<tag_t> before = entities_;
    count_ = 4; // the last note lies beyond the count: not examined
    const int status = check_for_autoann_ent_props(master_, &entities_, &count_, &attrs_);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(count_, 2);
    // The survivors close up in their old order, and the entry beyond the count moves up behind
    // them. It has to stay in the list even though the count no longer reaches it.
    EXPECT_EQ(entities_, (std::vector<tag_t>{before[0], before[2], before[4]}));
    EXPECT_EQ(pairs_of(attrs_), (Pairs{{"A1", "x"}, {"B1", "y"}}));
    EXPECT_FALSE(alive(before[1]));
    EXPECT_TRUE(alive(before[2]));
    EXPECT_FALSE(alive(before[3]));
    EXPECT_TRUE(alive(before[4]));
}

TEST_F(Title_Block_Attrs_Test, TheDebugLinesFollowTheNotesWork)
{
    set_env("KWL_DEBUG", "1");
    load_master({{"T1", {"A", "B"}}});
    const int note = static_cast<int>(entities_[1]);
    const std::string out = check();
    for (const std::string& line : {
             "Dimension " + std::to_string(note) + " Part 1 Type 3 Modifier 1 Nlines 2\n",
             std::string(".............Origin X = 10, Y = 20, Angle = 0\n"),
             std::string(".............Text Line = B (1 characters)\n"),
             std::string(".............Dim text = B\n"),
             std::string("<INFO> - line 1 of text = 'B', length = 1\n"),
             std::string("<ATTR> - AUTOANN title 'T2'\n"),
             std::string("<ATTR> - AUTOANN part attr assigned - title 'T2', val 'B'\n"),
             "<ATTR> - Deleting ent '" + std::to_string(note) + "' id type 25, subtype 1\n",
             "<ATTR> - 1 ents in ent_list after 1 deletions\n " +
                 std::to_string(static_cast<int>(entities_[0])) + "\n",
         })
        EXPECT_TRUE(has(out, line)) << line << "---\n" << out;
}

// The point, eleven unmarked notes and one marked note make 13 entities, so 12 are left after one
// deletion. That fills one line of ten tags and starts a second with two.
TEST_F(Title_Block_Attrs_Test, TheRemainingTagsAreListedTenToALine)
{
    set_env("KWL_DEBUG", "1");
    std::vector<Note_Spec> notes(11, Note_Spec{nullptr, {"n"}});
    notes.push_back({"GONE", {"g"}});
    load_master(notes);
    const std::string out = check();
    // The heading is looked up first, so that the tags are compared at the place right after it,
    // with their spaces and line ends, and not just somewhere in the output.
    const size_t at = out.find("<ATTR> - 12 ents in ent_list after 1 deletions\n");
    ASSERT_NE(at, std::string::npos) << out;
    std::string expected;
    // Each tag has a space before it. Index 9 ends the full line of ten and index 11 ends the
    // last, shorter one.
    for (int i = 0; i < 12; ++i)
        expected += " " + std::to_string(static_cast<int>(entities_[static_cast<size_t>(i)])) +
                    (i == 9 || i == 11 ? "\n" : "");
    EXPECT_EQ(out.substr(at + std::strlen("<ATTR> - 12 ents in ent_list after 1 deletions\n"),
                         expected.size()),
              expected);
}

// A note can own several texts, each with its own origin and angle. Their lines are put one after
// the other, so a0, a1 and b0 come out as three lines of one note. In the debug output only the
// first text's heading carries the tag; the second begins with dots.
TEST_F(Title_Block_Attrs_Test, ANoteOfSeveralTextsGivesTheirLinesInOrder)
{
    // Written by hand because load_master gives a note just one text. The doubled backslash puts a
    // backslash and an n in the file, the same escape that quoted_text produces.
    const std::string text =
        "QPRT version=1\npart file_id=\"m\" units=1 tolerance=0.01 modified=0 next_id=2 "
        "objects=1\nnote id=1\n"
        "note_text of=@1 type=1 font=0 origin=1,2,0 size=1 height=1 gap=0 line_spacing=0 "
        "lines=\"a0\\na1\"\n"
        "note_text of=@1 type=1 font=0 origin=3,4,0 size=1 height=1 gap=0 line_spacing=0 "
        "lines=\"b0\" angle=90\n";
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("m.prt").c_str(), &master_, &message), 0)
        << message;
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(master_, UF_drafting_entity_type, &note), 0);
    set_env("KWL_DEBUG", "1");
    // The entry that is already there must be gone afterwards: the function replaces the contents
    // of the vector and does not append to them.
    std::vector<std::string> lines = {"stale"};
    int status = -1;
    const std::string out = messages([&] { status = read_annotation_text_ug(note, &lines); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"a0", "a1", "b0"}));
    EXPECT_TRUE(has(out, "Dimension " + std::to_string(static_cast<int>(note)) +
                             " Part 1 Type 3 Modifier 1 Nlines 2\n"))
        << out;
    EXPECT_TRUE(has(out, "............. Part 2 Type 3 Modifier 1 Nlines 1\n"
                         ".............Origin X = 3, Y = 4, Angle = 90\n"))
        << out;

    // Not a note: the status, no lines.
    tag_t point = NULL_TAG;
    const double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    // The vector still holds the three lines of the note. A call that fails has to empty it too,
    // so that a caller who ignores the status does not take old lines for new ones.
    EXPECT_EQ(read_annotation_text_ug(point, &lines), NX_status_wrong_type);
    EXPECT_TRUE(lines.empty());
}

// The count is clamped to the range from 0 to the size of the list, and the clamped value is
// written back. So -3 comes back as 0 with nothing examined, and 99 is taken as 2.
TEST_F(Title_Block_Attrs_Test, TheCountIsKeptWithinTheList)
{
    load_master({{"A1", {"x"}}});
    const std::vector<tag_t> before = entities_;
    for (int given : {-3, 0}) {
        count_ = given;
        EXPECT_EQ(check_for_autoann_ent_props(master_, &entities_, &count_, &attrs_), 0);
        EXPECT_EQ(count_, 0) << given;
        EXPECT_EQ(entities_, before) << given;
    }
    // Taken as 2, the size of the list. The marked note then goes, which leaves a count of 1.
    count_ = 99;
    EXPECT_EQ(check_for_autoann_ent_props(master_, &entities_, &count_, &attrs_), 0);
    EXPECT_EQ(count_, 1);
    EXPECT_EQ(entities_, std::vector<tag_t>{before[0]});
    // A null list, count or result is refused with -1. Each pointer is tried on its own, with the
    // other two valid.
    EXPECT_EQ(check_for_autoann_ent_props(master_, nullptr, &count_, &attrs_), -1);
    EXPECT_EQ(check_for_autoann_ent_props(master_, &entities_, nullptr, &attrs_), -1);
    EXPECT_EQ(check_for_autoann_ent_props(master_, &entities_, &count_, nullptr), -1);
}

TEST_F(Title_Block_Attrs_Test, ADesignationOnItsSecondLineGoesOnToTheThirdTitle)
{
    load_master({{"JX_CDF_DESG_SCND", {"s0", "s1"}}});
    set_env("KWL_DEBUG", "1");
    const std::string out = check();
    EXPECT_EQ(pairs_of(attrs_), (Pairs{{"JX_CDF_DESG_SCND", "s0"}, {"JX_CDF_DESG_ILNG", "s1"}}));
    EXPECT_TRUE(has(out, "<ATTR> - AUTOANN title - line 2 of 'JX_CDF_DESG_SCND' ==> "
                         "'JX_CDF_DESG_ILNG'\n"))
        << out;
}

// The lookup goes from a title to its source name and from there to the titles of all rows with
// that source, in table order. THIRD leads to SRC, and SRC to FIRST, SECOND and THIRD. A title
// without a row answers with itself, so the result has at least one entry in the cases here.
TEST_F(Title_Block_Attrs_Test, AValueGoesToEveryTitleOfItsSourceName)
{
    // The SRC rows are split by a row of another source, so the search has to go through the whole
    // table. The two Not_available rows share a name too, yet must not count as equivalents of
    // each other.
    table({{"Not_available", "NA_1", 0, 0},
           {"SRC", "FIRST", 0, 0},
           {"OTHER", "ELSE", 0, 0},
           {"SRC", "SECOND", 0, 0},
           {"SRC", "THIRD", 0, 0},
           {"Not_available", "NA_2", 0, 0}});
    EXPECT_EQ(ask_equivalent_attr_titles("SECOND"),
              (std::vector<std::string>{"FIRST", "SECOND", "THIRD"}));
    EXPECT_EQ(ask_equivalent_attr_titles("ELSE"), std::vector<std::string>{"ELSE"});
    EXPECT_EQ(ask_equivalent_attr_titles("NA_1"), std::vector<std::string>{"NA_1"})
        << "rows of no source take no part";
    EXPECT_EQ(ask_equivalent_attr_titles("UNMAPPED"), std::vector<std::string>{"UNMAPPED"});

    load_master({{"THIRD", {"v"}}});
    set_env("KWL_DEBUG", "1");
    const std::string out = check();
    // The note's own title gets no special place: the nodes follow the rows of the table, so THIRD
    // comes last. The debug line numbers the mappings from 0, which makes it mapping 2.
    EXPECT_EQ(pairs_of(attrs_), (Pairs{{"FIRST", "v"}, {"SECOND", "v"}, {"THIRD", "v"}}));
    EXPECT_TRUE(has(out, "<INFO> - attr 'THIRD', orig_name = 'SRC'\n")) << out;
    EXPECT_TRUE(has(out, "<ATTR> - val 'THIRD' has 3 equivalent mappings\n"));
    EXPECT_TRUE(has(out, "<ATTR> - mapped val 2 = 'THIRD'\n"));
}

// LEN8 stands in two rows that differ in both limit and date flag. Both answers have to come from
// the first, 8 and 0, and not from the later row with 3 and 1. For an unknown title 0 means no
// limit and no date.
TEST_F(Title_Block_Attrs_Test, TheTableAnswersForATitleItHoldsAndNoneForOthers)
{
    table({{"S", "LEN8", 8, 0}, {"S2", "DATE", 12, 1}, {"S3", "LEN8", 3, 1}});
    EXPECT_EQ(ask_attr_max_len("LEN8"), 8) << "the first row counts";
    EXPECT_EQ(is_date_attr_title("LEN8"), 0);
    EXPECT_EQ(ask_attr_max_len("DATE"), 12);
    EXPECT_EQ(is_date_attr_title("DATE"), 1);
    EXPECT_EQ(ask_attr_max_len("NONE"), 0);
    EXPECT_EQ(is_date_attr_title("NONE"), 0);
}

// One value for a title with or without a limit, together with the two settings that change how it
// is shortened.
struct Length_Case {
    const char* what;
    const char* title;
    std::string value;
    // True sets KW_NO_CHOP_ATTR_LEN for the case: the excess is then reported but the value is
    // assigned in full.
    bool no_chop;
    // True gives the write an equipment id, false leaves it empty.
    bool equip_id;
    std::string expected;
    // An empty list is a claim of its own: the test then requires that no line with the word Error
    // was written.
    std::vector<std::string> lines; // written lines expected
};

// The limit is inclusive, so 8 characters fit in 8. ABCD<C1>EFGH has 12 and fits once its 4
// characters of markup are gone. AB 12 34 56 78 loses its spaces and becomes AB12345678, still 10
// characters, so it is cut to AB123456.
TEST_F(Title_Block_Attrs_Test, AValueTooLongForItsTitleIsShortenedAndCutUnlessKeptWhole)
{
    table({{"S", "LEN8", 8, 0}, {"D", "JX_CDF_DOC_NUMBER", 8, 0}});
    const std::string long_value(NX_ANN_TEXT_MAX, 'Q');
    const Length_Case cases[] = {
        {"fits", "LEN8", "ABCDEFGH", false, false, "ABCDEFGH", {}},
        {"chopped by the shortening",
         "LEN8",
         "ABCDEFGHIJ",
         false,
         false,
         "ABCDEFGH",
         {"<INFO> - Error - string chopped 'ABCDEFGH' for attribute 'LEN8'\n"}},
        {"kept whole with KW_NO_CHOP_ATTR_LEN",
         "LEN8",
         "ABCDEFGHIJ",
         true,
         false,
         "ABCDEFGHIJ",
         {"<INFO> - Error - Attribute 'LEN8', value 'ABCDEFGHIJ' has length (10) greater than "
          "max len (8)\n"}},
        {"an early stage made it fit",
         "LEN8",
         "ABCD<C1>EFGH",
         false,
         false,
         "ABCDEFGH",
         {"<INFO> - length before optimisation = 12, after = 8, str = 'ABCDEFGH'\n"}},
        {"the shortening leaves it too long: cut here",
         "JX_CDF_DOC_NUMBER",
         "AB 12 34 56 78",
         false,
         true,
         "AB123456",
         {"<INFO> - Error - Attribute 'JX_CDF_DOC_NUMBER', value 'AB12345678' has length (10) "
          "greater than max len (8)\n",
          "<INFO> - Error - Attribute value truncated to 'AB123456'\n"}},
        {"an unmapped title sets no limit", "UNMAPPED", long_value, false, false, long_value, {}},
    };
    for (const Length_Case& c : cases) {
        // Both branches end with the setting matching the case. The else branch has to read the
        // environment again after unsetenv, or the case that kept its value whole would pass its
        // setting on to the ones after it. The comma keeps both calls inside the else.
        if (c.no_chop)
            set_env("KW_NO_CHOP_ATTR_LEN", "1");
        else
            unsetenv("KW_NO_CHOP_ATTR_LEN"), read_nx_write_environment();
        // Set in both directions for every case, so that the one with an id does not leave it for
        // the next.
        nx_write_settings.equip_id = c.equip_id ? "equipment" : "";
        load_master({{c.title, {c.value}}});
        attrs_.clear();
        const std::string out = check();
        EXPECT_EQ(pairs_of(attrs_), (Pairs{{c.title, c.expected}})) << c.what << "\n" << out;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(has(out, line)) << c.what << "\n" << out;
        // An expected line that is missing fails above, but a case without expected lines would
        // pass whatever was written. This catches an error reported for a value that needed no
        // change.
        if (c.lines.empty()) {
            EXPECT_FALSE(has(out, "Error")) << c.what << "\n" << out;
        }
        UF_PART_close_all();
    }
}

TEST_F(Title_Block_Attrs_Test, JoinedLinesAreHeldWholeWhateverTheirLength)
{
    // Four lines of the longest text a segment gives: 531 characters joined.
    const std::string line(NX_ANN_TEXT_MAX, 'L');
    // Each further line adds 132 characters and a comma, so the four nodes hold 132, 265, 398 and
    // 531 characters. No table row names ORD, so no limit applies to it.
    load_master({{"ORD", {line, line, line, line}}});
    check();
    // One node for each line. This has to hold before back() is used, which needs a list that is
    // not empty.
    ASSERT_EQ(attrs_.size(), 4u);
    EXPECT_EQ(attrs_.back().value, line + "," + line + "," + line + "," + line);
    EXPECT_EQ(string_attrs(master_).back().second.size(), 4 * NX_ANN_TEXT_MAX + 3u);
}

// A note is deleted only if at least one attribute came from it, otherwise its text would be lost.
// Three ways to get none are tried: a date with an opening control character and no closing one, a
// sequence without any of its three values, and an empty title.
TEST_F(Title_Block_Attrs_Test, ANoteThatGivesNoAttributeStays)
{
    table(kDateRows);
    load_master({{"JX_CDF_DR_DATE", {"<F2 25/12/99"}},
                 {"JX_CDF_SEQUENCE", {"nothing here"}},
                 {"", {"an empty title"}}});
    const std::vector<tag_t> before = entities_;
    check();
    EXPECT_TRUE(attrs_.empty());
    EXPECT_EQ(count_, 4);
    EXPECT_EQ(entities_, before);
    for (tag_t t : before) EXPECT_TRUE(alive(t));
    EXPECT_TRUE(string_attrs(master_).empty());
}

struct Fault_Case {
    const char* what;
    // Each entry names an NX function, the status it is to fail with and, after the @, which of
    // its uses fails. Several entries are separated by semicolons.
    const char* faults;
    bool deleted;      // the note went
    size_t attributes; // nodes made
    const char* line;  // a line written
};

// The note has two lines and so needs two assignments. One success is enough for it to go: with
// the first failing, T2 still gets B and the note is deleted. When both fail it stays. When the
// type or the delete fails, both attributes exist already and the note remains beside them.
TEST_F(Title_Block_Attrs_Test, NxFailuresLeaveTheNoteOrItsAttributeOut)
{
    const Fault_Case cases[] = {
        {"the title cannot be read", "UF_ATTR_read_value=ifail:947004@1", false, 0,
         "Error 947004 trying to read attr value for ent "},
        {"the text cannot be read", "UF_DRF_ask_ann_data=ifail:947004@1", false, 0, nullptr},
        {"a segment cannot be read", "uc5574=ifail:947004@2", false, 0, nullptr},
        {"the first assignment fails", "UF_ATTR_assign=ifail:947004@1", true, 1,
         "<ATTR> - Error attempting to assign text 'A' to attr 'T1'\n"},
        {"every assignment fails", "UF_ATTR_assign=ifail:947004@1;UF_ATTR_assign=ifail:947004@2",
         false, 0, "<ATTR> - Error attempting to assign text 'B' to attr 'T2'\n"},
        {"the type cannot be asked", "UF_OBJ_ask_type_and_subtype=ifail:947004@1", false, 2,
         nullptr},
        {"the delete fails", "UF_OBJ_delete_object=ifail:947004@1", false, 2, nullptr},
    };
    for (const Fault_Case& c : cases) {
        load_master({{"T1", {"A", "B"}}});
        const tag_t note = entities_[1];
        attrs_.clear();
        // Injected after the master is loaded, so that the uses are counted from the run under
        // test and the loading itself cannot be hit.
        ASSERT_EQ(nx_inject_faults(c.faults), 0) << c.what;
        int status = 0;
        const std::string out = check(&status);
        // Cleared before alive() is called, as that asks for the type of the note through a
        // function one of the cases makes fail.
        nx_clear_faults();
        EXPECT_EQ(attrs_.size(), c.attributes) << c.what << "\n" << out;
        EXPECT_EQ(alive(note), !c.deleted) << c.what;
        // Count and list have to change together: both fall to 1 when the note goes, and both stay
        // at 2 when it could not be deleted.
        EXPECT_EQ(count_, c.deleted ? 1 : 2) << c.what;
        EXPECT_EQ(entities_.size(), static_cast<size_t>(count_)) << c.what;
        if (c.line != nullptr) {
            EXPECT_TRUE(has(out, c.line)) << c.what << "\n" << out;
        }
        // The status is compared only where reading the title or the text failed, which ends with
        // no attributes and no assignment tried. For the other faults the test makes no claim
        // about it.
        if (!c.deleted && c.attributes == 0 && std::strstr(c.faults, "assign") == nullptr) {
            EXPECT_EQ(status, 947004) << c.what;
        }
        UF_PART_close_all();
    }
}

// --- The equipment id.

class Equip_Id_Test : public Title_Block_Attrs_Test {
protected:
    // set_equip_id_part_attrs on a fresh master; the list and what was written.
    std::string equip(const char* equip_id, int* status = nullptr)
    {
        // Every call uses the same master part name and the base fixture's part_, so what differs
        // between the tests is the id, the search paths and what attrs_ held before.
        int s = 0;
        const std::string out =
            messages([&] { s = set_equip_id_part_attrs(part_, "master_pn", equip_id, &attrs_); });
        if (status != nullptr) *status = s;
        return out;
    }
};

// One equipment id with the search folders in force. A null folder list means the setting is
// absent, which is not the same as one that is set but empty.
struct Equip_Case {
    const char* what;
    const char* search_path; // KW_CADDS_SEARCH_PATH, null unset
    const char* option;      // the search_path option, null unset
    const char* equip_id;
    const char* expected;
};

// The first search folder that holds the id is taken off, then the last four characters go if
// there are more than four, the remaining slashes become dots and the rest is put in capitals. So
// /proj/parts/pump17_main gives pump17_main, then pump17_, then PUMP17_. The four characters are
// dropped whether or not they are an extension.
TEST_F(Equip_Id_Test, TheEquipmentIdLosesItsFolderAndExtension)
{
    // The order of the folders decides, not the length of the match: /proj stands before
    // /proj/parts and wins, which leaves PARTS.PUMP17_. A folder matches only up to a separator,
    // so /proj/par does not match /proj/parts.
    const Equip_Case cases[] = {
        {"the folder of the search path", "/proj/parts", nullptr, "/proj/parts/pump17_main",
         "PUMP17_"},
        {"the first folder that holds it", "/other;/proj;/proj/parts", nullptr,
         "/proj/parts/pump17_main", "PARTS.PUMP17_"},
        {"a folder written with its separator", "/proj/parts/", nullptr, "/proj/parts/pump17_main",
         "PUMP17_"},
        {"a name that merely begins alike is no folder", "/proj/par", nullptr,
         "/proj/parts/pump17_main", ".PROJ.PARTS.PUMP17_"},
        {"the search_path option goes first", "/proj/parts", "/proj", "/proj/parts/pump17_main",
         "PARTS.PUMP17_"},
        {"a relative id keeps its folders", "/proj/parts", nullptr, "sub/pump.prt", "SUB.PUMP"},
        {"four characters or fewer are kept", nullptr, nullptr, "ab.c", "AB.C"},
        {"a folder is no folder of itself", "/proj/parts/pump17_main", nullptr,
         "/proj/parts/pump17_main", ".PROJ.PARTS.PUMP17_"},
    };
    for (const Equip_Case& c : cases) {
        if (c.search_path != nullptr)
            set_env("KW_CADDS_SEARCH_PATH", c.search_path);
        else
            unsetenv("KW_CADDS_SEARCH_PATH"), read_nx_write_environment();
        // Called for null as well, so that the option of one case is withdrawn before the next.
        set_search_path_option(c.option);
        attrs_.clear();
        int status = -1;
        const std::string out = equip(c.equip_id, &status);
        EXPECT_EQ(status, 0) << c.what;
        // NX keeps DB_PART_NAME to itself: that assignment fails and adds no node.
        EXPECT_EQ(pairs_of(attrs_), (Pairs{{"JX_CDF_DOC_NUMBER", "master_pn"},
                                           {"DB_PART_NUMBER", "master_pn"},
                                           {"JX_EXT_EQUIP_ID", c.expected}}))
            << c.what << "\n"
            << out;
        // The part shows the order of assignment, the equipment id first and the document number
        // last. The list above shows the reverse, because each new node is put at the front. The
        // status is 0 although one assignment was refused.
        EXPECT_EQ(string_attrs(part_), (Pairs{{"JX_EXT_EQUIP_ID", c.expected},
                                              {"DB_PART_NUMBER", "master_pn"},
                                              {"JX_CDF_DOC_NUMBER", "master_pn"}}))
            << c.what;
        EXPECT_TRUE(has(out, std::string("<DIM_INFO> - Error assigning val '") + c.expected +
                                 "' to part attr 'DB_PART_NAME'\n"))
            << c.what << "\n"
            << out;
    }
}

// Without KW_CADDS_SEARCH_PATH the general search paths serve, KW_SEARCH_PATH before VOZ_PATH,
// as the write read them when it started: a value set later is not seen.
TEST_F(Equip_Id_Test, TheGeneralSearchPathsServeAsTheWriteReadThem)
{
    struct Case {
        const char* what;
        const char* general; // KW_SEARCH_PATH, null unset
        const char* voz;     // VOZ_PATH, null unset
        const char* expected;
    };
    // The two general variables name different folders, so the result tells which one was used:
    // /proj/parts leaves PUMP17_, /proj leaves PARTS.PUMP17_, and with neither the whole path
    // stays.
    const Case cases[] = {
        {"KW_SEARCH_PATH", "/proj/parts", "/proj", "PUMP17_"},
        {"VOZ_PATH when KW_SEARCH_PATH is unset", nullptr, "/proj", "PARTS.PUMP17_"},
        {"neither", nullptr, nullptr, ".PROJ.PARTS.PUMP17_"},
    };
    for (const Case& c : cases) {
        // Plain setenv and unsetenv, followed by a single read once both variables are in place.
        // The unset branch also removes the value that the former pass set after its read.
        c.general != nullptr ? setenv("KW_SEARCH_PATH", c.general, 1) : unsetenv("KW_SEARCH_PATH");
        c.voz != nullptr ? setenv("VOZ_PATH", c.voz, 1) : unsetenv("VOZ_PATH");
        read_nx_write_environment();
        // If the search looked at the environment again, /proj would turn the results of the first
        // and third cases into PARTS.PUMP17_.
        setenv("KW_SEARCH_PATH", "/proj", 1); // after the read: not seen
        attrs_.clear();
        int status = -1;
        equip("/proj/parts/pump17_main", &status);
        EXPECT_EQ(status, 0) << c.what;
        const Pairs pairs = pairs_of(attrs_);
        ASSERT_FALSE(pairs.empty()) << c.what;
        // The equipment id is assigned first and new nodes go to the front, so its node is the
        // last of the list.
        EXPECT_EQ(pairs.back(),
                  (std::pair<std::string, std::string>{"JX_EXT_EQUIP_ID", c.expected}))
            << c.what;
    }
}

// The id has 23 characters. The paths are numbered from 1 and listed up to the one that matches.
// equip_id_attr shows the id with the folder gone but before the last four characters are dropped
// and the rest is put in capitals, so it still reads pump17_main.
TEST_F(Equip_Id_Test, TheDebugLinesShowTheSearchAndTheAssignments)
{
    set_env("KW_CADDS_SEARCH_PATH", "/a;/proj/parts");
    set_env("KWL_DEBUG", "1");
    const std::string out = equip("/proj/parts/pump17_main");
    for (const char* line : {
             "<INFO> - Equip_id = '/proj/parts/pump17_main', (len = 23)\n",
             "<INFO> - search path 1 = '/a'\n",
             "<INFO> - search path 2 = '/proj/parts'\n",
             "<INFO> - equip_id_attr = 'pump17_main'\n",
             "<DIM_INFO> - EQUIP_ID part attr assigned - title 'JX_EXT_EQUIP_ID', val 'PUMP17_'\n",
             "<DIM_INFO> - part attr assigned - title 'DB_PART_NUMBER', val 'master_pn'\n",
             "<DIM_INFO> - part attr assigned - title 'JX_CDF_DOC_NUMBER', val 'master_pn'\n",
         })
        EXPECT_TRUE(has(out, line)) << line << "---\n" << out;
}

// Notes may have given the document number already, even twice. Both nodes get the master part
// name in place, and no further node is added for that title. The two other titles are new and go
// to the front of the list.
TEST_F(Equip_Id_Test, TheDocumentNumberEndsAsTheMasterPartName)
{
    attrs_ = {{"JX_CDF_DOC_NUMBER", "from note"}, {"OTHER", "o"}, {"JX_CDF_DOC_NUMBER", "again"}};
    equip("abc");
    EXPECT_EQ(pairs_of(attrs_), (Pairs{{"DB_PART_NUMBER", "master_pn"},
                                       {"JX_EXT_EQUIP_ID", "ABC"},
                                       {"JX_CDF_DOC_NUMBER", "master_pn"},
                                       {"OTHER", "o"},
                                       {"JX_CDF_DOC_NUMBER", "master_pn"}}));
    // Assigning the list in order to an empty part leaves each title once: five nodes make four
    // attributes, as the document number comes twice with the same value.
    tag_t drawing_part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("master_dr01.prt").c_str(), UF_PART_METRIC, &drawing_part), 0);
    EXPECT_EQ(set_part_attrs(drawing_part, attrs_, NX_PART_ATTRS_ALL), 0);
    EXPECT_EQ(string_attrs(drawing_part), (Pairs{{"DB_PART_NUMBER", "master_pn"},
                                                 {"JX_EXT_EQUIP_ID", "ABC"},
                                                 {"JX_CDF_DOC_NUMBER", "master_pn"},
                                                 {"OTHER", "o"}}));
}

// A failure leaves out just its own node and the assignments after it are still made. The status
// is that of the last one, the document number, so a failure at use 1 or 3 returns 0 and only a
// failure at use 4 returns 947004.
TEST_F(Equip_Id_Test, AFailedAssignmentAddsNoNode)
{
    struct {
        const char* faults;
        Pairs expected;
        const char* line;
        int status;
    } cases[] = {
        // Uses: 1 JX_EXT_EQUIP_ID, 2 DB_PART_NAME (refused by NX in any case), 3 DB_PART_NUMBER,
        // 4 JX_CDF_DOC_NUMBER.
        {"UF_ATTR_assign=ifail:947004@1",
         {{"JX_CDF_DOC_NUMBER", "master_pn"}, {"DB_PART_NUMBER", "master_pn"}},
         nullptr,
         0},
        {"UF_ATTR_assign=ifail:947004@3",
         {{"JX_CDF_DOC_NUMBER", "master_pn"}, {"JX_EXT_EQUIP_ID", "ABC"}},
         "<DIM_INFO> - Error assigning val 'master_pn' to part attr 'DB_PART_NUMBER'\n",
         0},
        {"UF_ATTR_assign=ifail:947004@4",
         {{"DB_PART_NUMBER", "master_pn"}, {"JX_EXT_EQUIP_ID", "ABC"}},
         "<DIM_INFO> - Error assigning val 'master_pn' to part attr 'JX_CDF_DOC_NUMBER'\n",
         947004},
    };
    for (const auto& c : cases) {
        // A new part for each case, so that attributes assigned by the one before cannot be found
        // again.
        UF_PART_close_all();
        ASSERT_EQ(UF_PART_new(path("p.prt").c_str(), UF_PART_METRIC, &part_), 0);
        attrs_.clear();
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        int status = -1;
        const std::string out = equip("abc", &status);
        nx_clear_faults();
        EXPECT_EQ(status, c.status) << c.faults;
        EXPECT_EQ(pairs_of(attrs_), c.expected) << c.faults;
        if (c.line != nullptr) {
            EXPECT_TRUE(has(out, c.line)) << c.faults << "\n" << out;
        }
    }
    // A missing argument gives 1 here, while check_for_autoann_ent_props answers -1. Callers of
    // the two cannot test for the same number.
    EXPECT_EQ(set_equip_id_part_attrs(part_, "m", nullptr, &attrs_), 1) << "no id to copy";
    EXPECT_EQ(set_equip_id_part_attrs(part_, nullptr, "abc", &attrs_), 1);
    EXPECT_EQ(set_equip_id_part_attrs(part_, "m", "abc", nullptr), 1);
}

// Later entries win: A is assigned 1 and then 3, so the part ends with A as 3, still in first
// place, and B as 2.
TEST_F(Title_Block_Attrs_Test, TheListGoesToTheDrawingPartInOrder)
{
    set_env("KWL_DEBUG", "1");
    const Part_Attr_List list = {{"A", "1"}, {"B", "2"}, {"A", "3"}};
    int status = -1;
    const std::string out =
        messages([&] { status = set_part_attrs(part_, list, NX_PART_ATTRS_ALL); });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(string_attrs(part_), (Pairs{{"A", "3"}, {"B", "2"}}));
    EXPECT_TRUE(has(out, "<DIM_INFO> - 'set_part_attrs' for part tag " +
                             std::to_string(static_cast<int>(part_)) + "\n"))
        << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> - dwg part attr assigned - title 'B', val '2'\n")) << out;

    // The third use is the assignment of E. C and D are in the part by then and stay there, and
    // the status returned is the one of E.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_assign=ifail:947004@3"), 0);
    EXPECT_EQ(set_part_attrs(part_, {{"C", "c"}, {"D", "d"}, {"E", "e"}}, NX_PART_ATTRS_ALL),
              947004)
        << "the last assignment's status";
    nx_clear_faults();
    // An unknown selection is refused before anything is assigned: F is missing from the final
    // count of four, which is A, B, C and D. An empty list is no error.
    EXPECT_EQ(set_part_attrs(part_, {{"F", "f"}}, NX_PART_ATTRS_ALL + 1), -1);
    EXPECT_EQ(set_part_attrs(part_, {}, NX_PART_ATTRS_ALL), 0);
    EXPECT_EQ(string_attrs(part_).size(), 4u) << "C and D only";
}

// --- The splits.

struct Date_Case {
    // A date title with the text found under it. The result is 0 even when the date could not be
    // converted; -1 is left for text from which no pairs are made.
    const char* title;
    const char* value;
    int result;
    Pairs expected;
    std::vector<std::string> lines; // written lines expected
};

// The date goes to the title with _X added and then to the title itself. A name after it goes to
// the title without _DATE, except that JX_CDF_AP_DATE gives JX_CDF_APP. A date that cannot be
// converted is kept as written, so its text is not lost.
TEST_F(Title_Block_Attrs_Test, TheDateSplitGivesTheIsoDateAndTheName)
{
    // Written when day, month and year were found but make no calendar date: month 25, 31
    // February, or 29 February 1900, which was no leap year although 2000 was. A year of five
    // digits ends here too.
    const char* strftime_line = "<INFO> - Error 0 from strftime - date conversion aborted\n";
    // Day, month and year need the same separator twice, a slash, dot, dash or comma. Of two-digit
    // years 59 becomes 2059 and 60 becomes 1960. In 99.12.25 the 99 is no day, so it is read again
    // with the year first; 40/12/40 fails both ways. Dates kept as written and names are cut to 12
    // characters, so JOHNATHANSMITHSON becomes JOHNATHANSMI.
    const Date_Case cases[] = {
        {"JX_CDF_DR_DATE",
         "25/12/99 JSMITH",
         0,
         {{"JX_CDF_DR_DATE_X", "1999-12-25"},
          {"JX_CDF_DR_DATE", "1999-12-25"},
          {"JX_CDF_DR", "JSMITH"}},
         {"<INFO> Date converted '25/12/99' to '1999-12-25'\n"}},
        {"JX_CDF_DR_DATE",
         "99.12.25",
         0,
         {{"JX_CDF_DR_DATE_X", "1999-12-25"}, {"JX_CDF_DR_DATE", "1999-12-25"}},
         {"<INFO> - Error - extracting valid day ('99'?) from date '99.12.25'\n",
          "<INFO> -       - re-trying with alternate date format (YYMMDD)\n"}},
        {"JX_CDF_CK_DATE",
         "12/25/99",
         0,
         {{"JX_CDF_CK_DATE_X", "12/25/99"}, {"JX_CDF_CK_DATE", "12/25/99"}},
         {strftime_line}},
        {"JX_CDF_CK_DATE",
         "31/02/99 CHECKER",
         0,
         {{"JX_CDF_CK_DATE_X", "31/02/99"},
          {"JX_CDF_CK_DATE", "31/02/99"},
          {"JX_CDF_CK", "CHECKER"}},
         {strftime_line}},
        {"JX_CDF_AP_DATE",
         "29/02/00 BOSS",
         0,
         {{"JX_CDF_AP_DATE_X", "2000-02-29"},
          {"JX_CDF_AP_DATE", "2000-02-29"},
          {"JX_CDF_APP", "BOSS"}},
         {}},
        {"JX_CDF_AP_DATE",
         "29/02/1900",
         0,
         {{"JX_CDF_AP_DATE_X", "29/02/1900"}, {"JX_CDF_AP_DATE", "29/02/1900"}},
         {strftime_line}},
        {"JX_CDF_AP_DATE",
         "1-2-59",
         0,
         {{"JX_CDF_AP_DATE_X", "2059-02-01"}, {"JX_CDF_AP_DATE", "2059-02-01"}},
         {}},
        {"JX_CDF_AP_DATE",
         "1,2,60",
         0,
         {{"JX_CDF_AP_DATE_X", "1960-02-01"}, {"JX_CDF_AP_DATE", "1960-02-01"}},
         {}},
        {"JX_CDF_AP_DATE",
         " 1 / 2 / 2024",
         0,
         {{"JX_CDF_AP_DATE_X", "2024-02-01"}, {"JX_CDF_AP_DATE", "2024-02-01"}},
         {}},
        {"JX_CDF_DR_DATE",
         "<F2>25/12/99<F>",
         0,
         {{"JX_CDF_DR_DATE_X", "1999-12-25"}, {"JX_CDF_DR_DATE", "1999-12-25"}},
         {"<INFO> - Warning - control characters in DATE string '<F2>25/12/99<F>'\n",
          "<INFO> - control characters removed from date - now '25/12/99'\n"}},
        {"JX_CDF_DR_DATE",
         "<F2 25/12/99",
         -1,
         {},
         {"<INFO> - Warning - Mis-match between No. of start (1) and end (0) control "
          "characters\n"}},
        {"JX_CDF_DR_DATE",
         "25/12",
         0,
         {{"JX_CDF_DR_DATE_X", "25/12"}, {"JX_CDF_DR_DATE", "25/12"}},
         {"<INFO> - Error - invalid date format '25/12'\n"}},
        {"JX_CDF_DR_DATE",
         "25/12-99",
         0,
         {{"JX_CDF_DR_DATE_X", "25/12-99"}, {"JX_CDF_DR_DATE", "25/12-99"}},
         {"<INFO> - Error - invalid date format '25/12-99'\n"}},
        {"JX_CDF_DR_DATE",
         "25//99",
         0,
         {{"JX_CDF_DR_DATE_X", "25//99"}, {"JX_CDF_DR_DATE", "25//99"}},
         {"<INFO> - Error - Unable to extract day/month/year from date string '25//99'\n"}},
        {"JX_CDF_DR_DATE",
         "40/12/40",
         0,
         {{"JX_CDF_DR_DATE_X", "40/12/40"}, {"JX_CDF_DR_DATE", "40/12/40"}},
         {"<INFO> - Error - extracting valid day ('40'?) from date '40/12/40'\n"}},
        {"JX_CDF_DR_DATE",
         "25/12/99999",
         0,
         {{"JX_CDF_DR_DATE_X", "25/12/99999"}, {"JX_CDF_DR_DATE", "25/12/99999"}},
         {strftime_line}},
        {"JX_CDF_DR_DATE",
         "25/12/12345678901",
         0,
         {{"JX_CDF_DR_DATE_X", "25/12/123456"}, {"JX_CDF_DR_DATE", "25/12/123456"}},
         {"<INFO> - Error - Unable to extract day/month/year from date string "
          "'25/12/12345678901'\n"}},
        {"JX_CDF_DR_DATE",
         "JSMITH 25/12/99",
         0,
         {{"JX_CDF_DR_DATE_X", "JSMITH 25/12"}, {"JX_CDF_DR_DATE", "JSMITH 25/12"}},
         {"<INFO> - Error - invalid date format 'JSMITH 25/12/99'\n"}},
        {"JX_CDF_DR_DATE",
         "25/12/99 JOHNATHANSMITHSON",
         0,
         {{"JX_CDF_DR_DATE_X", "1999-12-25"},
          {"JX_CDF_DR_DATE", "1999-12-25"},
          {"JX_CDF_DR", "JOHNATHANSMI"}},
         {}},
    };
    for (const Date_Case& c : cases) {
        // The pair put in beforehand must not survive, not even in the case that returns -1 and
        // gives no pairs.
        std::vector<Attr_Pair> pairs = {{"stale", "pair"}};
        int result = 7;
        const std::string out =
            messages([&] { result = split_date_attr(c.title, c.value, &pairs); });
        EXPECT_EQ(result, c.result) << c.value;
        EXPECT_EQ(pairs_of(pairs), c.expected) << c.value << "\n" << out;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(has(out, line)) << c.value << "\n" << out;
    }
}

// Whole outputs are compared for most channels, so a line that moved to another channel, or an
// extra one, fails the test.
TEST_F(Title_Block_Attrs_Test, TheDateSplitsLinesGoToTheirChannels)
{
    set_env("KWL_DEBUG", "1");
    std::vector<Attr_Pair> pairs;
    // Returns a call that has not run yet, since on_channel has to set the switches before the
    // split writes anything. The value is copied into the inner function, while pairs is shared by
    // all the calls.
    const auto split = [&](const char* value) {
        return [&pairs, value] { split_date_attr("JX_CDF_DR_DATE", value, &pairs); };
    };
    const std::string errors = on_channel(&Progress_Log::errors_on, split("a25/12/99"), capture_);
    // The counts explain the refusal: 9 characters, two slashes and no other separator, which
    // would do for a date, but also one character, the a, that is neither digit nor separator.
    EXPECT_EQ(errors, "<INFO> - Error - invalid date format 'a25/12/99'\n len = 9, nslash = 2, "
                      "ndash = 0, ncomma = 0, ndot = 0, non_digit = 1\n");
    const std::string info = on_channel(&Progress_Log::info_on, split("25/12/99"), capture_);
    EXPECT_EQ(info, "<INFO> Date converted '25/12/99' to '1999-12-25'\n");
    const std::string debug = on_channel(&Progress_Log::debug_on, split("25/12/99"), capture_);
    EXPECT_EQ(debug, "<INFO> - date '25/12/99 => iday = '25, imon = '12', iyear = '1999'\n");
    // With nothing before the first slash the day is empty, while month and year are still shown.
    // The form of the date was accepted, and it is the missing number that is reported.
    const std::string missing = on_channel(&Progress_Log::errors_on, split("/12/99"), capture_);
    EXPECT_TRUE(has(missing, "day = ', mon = '12', year = '99'\n")) << missing;
    const std::string warned = on_channel(&Progress_Log::warnings_on, split("<F2>1/1/1"), capture_);
    EXPECT_EQ(warned, "<INFO> - Warning - control characters in DATE string '<F2>1/1/1'\n");
}

struct Sequence_Case {
    const char* value;
    Pairs expected;
    // True when the line about a failed split is expected, which is the case as soon as one of the
    // three values is missing, even if the others were found and are returned.
    bool split_error;
};

// The value is taken in capitals. In request working released 123 rev 9 d the status is RELEASED
// although the two other words come first, the sequence is 12 because two digits are the most it
// takes, and the revision is D, the first letter after REV once the 9 is passed over.
TEST_F(Title_Block_Attrs_Test, TheSequenceSplitFindsRevisionStatusAndSequence)
{
    const Sequence_Case cases[] = {
        {"rev b, working, sheet 03",
         {{"JX_CDF_REVISION", "B"}, {"JX_CDF_STATUS", "WORKING"}, {"JX_CDF_SEQUENCE", "03"}},
         false},
        {"RELEASED 7 REV.C",
         {{"JX_CDF_REVISION", "C"}, {"JX_CDF_STATUS", "RELEASED"}, {"JX_CDF_SEQUENCE", "7"}},
         false},
        {"request working released 123 rev 9 d",
         {{"JX_CDF_REVISION", "D"}, {"JX_CDF_STATUS", "RELEASED"}, {"JX_CDF_SEQUENCE", "12"}},
         false},
        // The status word taken out lets a revision run on after it.
        {"REVWORKINGA 1",
         {{"JX_CDF_REVISION", "A"}, {"JX_CDF_STATUS", "WORKING"}, {"JX_CDF_SEQUENCE", "1"}},
         false},
        {"sheet 45", {{"JX_CDF_SEQUENCE", "45"}}, true},
        {"rev", {}, true},
        {"nothing here", {}, true},
        {"", {}, true},
        // The whole value is examined, however far beyond 32 characters.
        {"                                        rev e request 8",
         {{"JX_CDF_REVISION", "E"}, {"JX_CDF_STATUS", "REQUEST"}, {"JX_CDF_SEQUENCE", "8"}},
         false},
    };
    for (const Sequence_Case& c : cases) {
        std::vector<Attr_Pair> pairs;
        const std::string out = messages([&] { pairs = split_sequence_attr(c.value); });
        EXPECT_EQ(pairs_of(pairs), c.expected) << c.value << "\n" << out;
        // Compared in both directions: the line has to be there for an incomplete split and must
        // be absent for a complete one.
        EXPECT_EQ(has(out, "<INFO> - Error splitting JX_CDF_SEQUENCE value '" +
                               std::string(c.value) + "'\n"),
                  c.split_error)
            << c.value << "\n"
            << out;
    }
    EXPECT_TRUE(split_sequence_attr(nullptr).empty());
    std::vector<Attr_Pair> pairs = {{"stale", "pair"}};
    // A null title or value gives -1. The vector is emptied here as well, so the old pair cannot
    // be taken for a result.
    EXPECT_EQ(split_date_attr(nullptr, "1/2/3", &pairs), -1);
    EXPECT_TRUE(pairs.empty());
    EXPECT_EQ(split_date_attr("JX_CDF_DR_DATE", nullptr, &pairs), -1);
}

// The lines show the order of work: sequence, then status, then revision. It is the reverse of the
// order of the pairs returned, and the status word has to be out of the text before the revision
// is looked for. A missing value does not stop the search for the others.
TEST_F(Title_Block_Attrs_Test, TheSequenceSplitsLinesGoToTheirChannels)
{
    set_env("KWL_DEBUG", "1");
    const auto split = [](const char* value) { return [value] { split_sequence_attr(value); }; };
    EXPECT_EQ(on_channel(&Progress_Log::info_on, split("rev b working 03"), capture_),
              "<INFO> - Extracted SEQUENCE = '03'\n<INFO> - Extracted STATUS = 'WORKING'\n"
              "<INFO> - Extracted Rev = 'B'\n");
    EXPECT_EQ(on_channel(&Progress_Log::info_on, split("rev b working"), capture_),
              "<INFO> - Error - no digit in string - can't extract REVISION\n"
              "<INFO> - Extracted STATUS = 'WORKING'\n<INFO> - Extracted Rev = 'B'\n"
              "<INFO> - Error splitting JX_CDF_SEQUENCE value 'rev b working'\n");
    // A missing status is reported on the errors channel, whereas the missing digit above goes to
    // the info channel. The text shown is already in capitals.
    EXPECT_EQ(on_channel(&Progress_Log::errors_on, split("rev b 03"), capture_),
              "<ERROR> - Error - no STATUS in string 'REV B 03'\n");
}

// The word is returned and cut from the text along with any blanks after it, but the blank before
// it stays: 25/12/99 JSMITH leaves the date with one trailing space. A text of a single word
// becomes empty, and one of blanks alone gives an empty word and an empty text.
TEST_F(Title_Block_Attrs_Test, TheTrailingWordIsCutOffTheText)
{
    const struct {
        const char* text;
        const char* word;
        const char* rest;
    } cases[] = {{"25/12/99 JSMITH", "JSMITH", "25/12/99 "},
                 {"a b  ", "b", "a "},
                 {"single", "single", ""},
                 {"", "", ""},
                 {"   ", "", ""}};
    for (const auto& c : cases) {
        // The function changes the string it is given, so each case works on a copy and the
        // original can still name the case in a failure message.
        std::string text = c.text;
        EXPECT_EQ(split_trailing_word(&text), c.word) << c.text;
        EXPECT_EQ(text, c.rest) << c.text;
    }
}

} // namespace
