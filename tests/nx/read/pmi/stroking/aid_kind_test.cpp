// A stroked drafting aid's kind by its subtype and texts, the frame characteristic code of a
// line, the string of a text line that is rendered, the subtypes that may face a view, the frame
// graphics moved under the note that names them, and the custom symbol reader by the PMI pcurves
// setting.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/stroking/aid_kind.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/settings.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

using reader_filter_test::has;
using reader_filter_test::Reader_Filter_Test;

namespace {

// Exercises the helpers that classify stroked drafting aids, pick their text, move frame graphics
// and read custom symbols. The first groups build text lines, text infos and dimension records in
// memory and compare what the helpers return or change. The later groups run on the Aid_Kind_Nx
// fixture: they create notes, labels and drafting objects by tag, hand the tags to the helpers and
// read the log through messages(). Fcf_Placement joins the two by placing the in-memory record of
// Moved_Record at the origin of a real note. Injected faults and the read status are state shared
// between tests, so the fixture's teardown resets them.
constexpr double kEps = 1e-12;

// ---- the characteristic code of a line

struct Code_Case {
    // A null line is a valid input here, not an error; it expects code -1 like an empty line.
    const char* line;
    int code;
};
class Fcf_Code_Test : public ::testing::TestWithParam<Code_Case> {};

TEST_P(Fcf_Code_Test, CodeOfTheLine)
{
    // 1234 is a code that no case expects, so a call that returns 0 without writing its output
    // fails. "No frame" is therefore reported as 0 with -1 written, not through the return value.
    int code = 1234;
    EXPECT_EQ(get_fcf_characteristic_code(GetParam().line, &code), 0);
    EXPECT_EQ(code, GetParam().code) << (GetParam().line ? GetParam().line : "(null)");
}
// The cases fix the range at both ends: 15 is found, while 0 and 16 after a valid "<&70>" give -1.
// "<&7" ends in the middle of the opening code and must give no frame.
INSTANTIATE_TEST_SUITE_P(
    Lines, Fcf_Code_Test,
    ::testing::Values(Code_Case{"<&70><&5>", 5}, Code_Case{"<&60>x<&15>", 15},
                      // Text before the first '<' does not matter.
                      Code_Case{"A <&70><&3>", 3},
                      // "<&12>" holds no "<&1>": the code is 12.
                      Code_Case{"<&70><&12>", 12},
                      // The codes are tried in number order, not by their place in the line.
                      Code_Case{"<&70><&12><&2>", 2},
                      // The first '<' opens another code: no frame.
                      Code_Case{"<&50><&70><&3>", -1}, Code_Case{"<&1><&70>", -1},
                      Code_Case{"<&7", -1}, Code_Case{"<&70>", -1}, Code_Case{"<&70><&16>", -1},
                      Code_Case{"<&70><&0>", -1}, Code_Case{"PLAIN", -1}, Code_Case{"", -1},
                      Code_Case{nullptr, -1}));

// The two null arguments differ: a null line succeeds with code -1, but without a place for the
// code the call itself returns -1.
TEST(Fcf_Code, NullCodeIsRefused)
{
    EXPECT_EQ(get_fcf_characteristic_code("<&70><&5>", nullptr), -1);
}

// ---- the string of a line

TEST(Aid_Line_Text, StringThenInlineThenEmpty)
{
    char whole[] = "WHOLE LINE";
    UF_DRF_draft_aid_text_line_s line;
    std::strcpy(line.full_string, "INLINE");
    line.full_num_chars = 6;
    line.string = whole;
    line.num_chars = 10;
    // Compares addresses, not contents: the line's own string comes back without a copy, so the
    // result lives no longer than the line's text.
    EXPECT_EQ(stroked_aid_line_text(line), whole);
    line.num_chars = 0; // a string not counted is not used
    EXPECT_STREQ(stroked_aid_line_text(line), "INLINE");
    line.num_chars = 10;
    // A count without a string must not be trusted either. The count is 10 again but the pointer
    // is null, so the inline text is used.
    line.string = nullptr;
    EXPECT_STREQ(stroked_aid_line_text(line), "INLINE");
    // With neither text usable the answer is an empty string rather than null, so callers can read
    // it without a check.
    line.full_num_chars = 0;
    EXPECT_STREQ(stroked_aid_line_text(line), "");
}

// The array is filled to its last byte and has no terminator. A count equal to the array size
// leaves no room for one, so the text is refused instead of being read past its end.
TEST(Aid_Line_Text, InlineTextFillingItsRoomIsNotRead)
{
    UF_DRF_draft_aid_text_line_s line;
    std::memset(line.full_string, 'x', sizeof line.full_string);
    line.full_num_chars = static_cast<int>(sizeof line.full_string);
    EXPECT_STREQ(stroked_aid_line_text(line), "");
}

// ---- the kind

// NX texts of lines, kept alive with their strings.
struct Texts {
    // Builds the nested NX structures from plain strings. The loop runs over the member copy, not
    // the argument, so the pointers stay good after the caller's temporary is gone. A copy of a
    // Texts would still point into the strings of the first one, so it is used in place.
    explicit Texts(const std::vector<std::vector<std::string>>& texts) : strings(texts)
    {
        for (auto& t : strings) {
            auto& l = lines.emplace_back();
            for (std::string& s : t) {
                UF_DRF_draft_aid_text_line_s line;
                line.string = s.data();
                line.num_chars = static_cast<int>(s.size());
                l.push_back(line);
            }
        }
        // A second pass, because push_back can move a vector's buffer: the address of the lines is
        // taken once they have all been added.
        for (auto& l : lines) {
            UF_DRF_draft_aid_text_info_s info;
            info.num_lines = static_cast<int>(l.size());
            // A text without lines becomes a null pointer with count 0, which is how the "first
            // text empty" case reaches the code under test.
            info.text = l.empty() ? nullptr : l.data();
            infos.push_back(info);
        }
    }
    // Owns the characters that the lines point to, as lines owns what infos point to. Changing a
    // string after construction could leave a dangling pointer.
    std::vector<std::vector<std::string>> strings;
    std::vector<std::vector<UF_DRF_draft_aid_text_line_s>> lines;
    std::vector<UF_DRF_draft_aid_text_info_s> infos;
};

// One row of the table: subtype to label are the input, dim_type to geometric the expected result,
// and what names the row in a failure message.
struct Kind_Case {
    const char* what;
    int subtype, weld, arrow;
    std::vector<std::vector<std::string>> texts;
    const char* label;
    int dim_type, kind_code;
    const char* out_label;
    int geometric;
};
class Aid_Kind_Test : public ::testing::TestWithParam<Kind_Case> {};

TEST_P(Aid_Kind_Test, KindOfTheAid)
{
    const Kind_Case& c = GetParam();
    Texts t(c.texts);
    // The input borrows pointers from t and c, so both have to outlive the call and the reads of
    // the result's label.
    const Stroked_Aid_Kind_Input in{c.subtype,
                                    c.weld,
                                    c.arrow,
                                    t.infos.empty() ? nullptr : t.infos.data(),
                                    static_cast<int>(t.infos.size()),
                                    c.label};
    const Stroked_Aid_Kind k = stroked_aid_kind(in);
    EXPECT_EQ(k.dim_type, c.dim_type) << c.what;
    EXPECT_EQ(k.kind_code, c.kind_code) << c.what;
    // The label must not be null even when the input's is: the "null label" row passes nullptr and
    // expects "".
    ASSERT_NE(k.label, nullptr) << c.what;
    EXPECT_STREQ(k.label, c.out_label) << c.what;
    EXPECT_EQ(k.geometric, c.geometric) << c.what;
}

const std::vector<std::vector<std::string>> kPlain = {{"PLAIN"}};
// No text at all, which differs from one text without lines. For subtype 4 the first expects code
// 99 and {{}} expects -1.
const std::vector<std::vector<std::string>> kNone = {};

// Rows in pairs show what decides. Subtype 5 with plain text has code 0, but with the label "TXT"
// the frame check runs and leaves -1. Rows without any text expect 99, even for subtype 19. A weld
// flag counts for subtype 2 (15 instead of 9) and arrow 6 for subtype 3 (12 instead of 13);
// subtype 99 with both set stays 9. In the "frame" row two lines hold a code and the first one, 7,
// wins over 2.
INSTANTIATE_TEST_SUITE_P(
    Subtypes, Aid_Kind_Test,
    ::testing::Values(
        // A plain note: 9, picture 899 (the frame check on its line gives -1).
        Kind_Case{"note", 1, 0, 1, kPlain, "", 9, -1, "TXT", 0},
        Kind_Case{"note with frame", 1, 0, 1, {{"<&70><&5>"}}, "", 9, 5, "FCF", 0},
        Kind_Case{"note without text", 1, 0, 1, kNone, "", 9, 99, "TXT", 0},
        // The frame line is looked for in the first text that has a line.
        Kind_Case{"note, first text empty", 1, 0, 1, {{}, {"<&70><&3>"}}, "", 9, 3, "FCF", 0},
        Kind_Case{"label", 2, 0, 1, kPlain, "", 9, 2, "FLG", 0},
        Kind_Case{"weld label", 2, 1, 1, kPlain, "TXT", 15, 2, "FLG", 0},
        Kind_Case{"ID symbol", 3, 0, 1, kPlain, "", 13, -1, "", 0},
        Kind_Case{"ID symbol, filled arrow", 3, 0, 7, kPlain, "", 13, -1, "", 0},
        Kind_Case{"datum target", 3, 0, 6, kPlain, "TXT", 12, 1, "TGT", 0},
        // The balloon keeps the label "TXT" and with it the frame check.
        Kind_Case{"ID symbol labelled", 3, 0, 1, {{"<&70><&4>"}}, "TXT", 13, 4, "FCF", 0},
        Kind_Case{"datum feature", 4, 0, 1, {{"A", "B"}}, "TXT", 11, -1, "DTM", 0},
        Kind_Case{"frame", 4, 0, 1, {{"A", "<&70><&7>", "<&60><&2>"}}, "", 10, 7, "FCF", 0},
        Kind_Case{
            "frame code in the second text", 4, 0, 1, {{"A"}, {"<&70><&7>"}}, "", 11, -1, "DTM", 0},
        Kind_Case{"GD&T symbol without lines", 4, 0, 1, {{}}, "", 11, -1, "DTM", 0},
        Kind_Case{"GD&T symbol without text", 4, 0, 1, kNone, "", 11, 99, "DTM", 0},
        Kind_Case{"centre line without text", 5, 0, 1, kNone, "TXT", 18, 99, "TXT", 1},
        Kind_Case{"centre line", 5, 0, 1, kPlain, "", 18, 0, "", 1},
        Kind_Case{"centre line labelled", 5, 0, 1, kPlain, "TXT", 18, -1, "TXT", 1},
        Kind_Case{"cross hatch", 6, 0, 1, kPlain, "", 17, 0, "", 1},
        Kind_Case{"assorted parts", 7, 0, 1, kPlain, "", 16, -1, "", 0},
        Kind_Case{"intersection point", 8, 0, 1, kPlain, "", 20, 1, "", 1},
        Kind_Case{"target point", 9, 0, 1, kPlain, "", 20, 2, "", 1},
        Kind_Case{"user-defined symbol", 10, 0, 1, kPlain, "", 9, -1, "TXT", 0},
        Kind_Case{"area fill", 11, 0, 1, kPlain, "", 17, 1, "", 1},
        Kind_Case{"solid fill", 12, 0, 1, kPlain, "", 17, 2, "", 1},
        Kind_Case{"linear centre line", 13, 0, 1, kPlain, "", 18, 1, "", 1},
        Kind_Case{"full circular centre line", 14, 0, 1, kPlain, "", 18, 2, "", 1},
        Kind_Case{"part circular centre line", 15, 0, 1, kPlain, "", 18, 3, "", 1},
        Kind_Case{"full bolt circle", 16, 0, 1, kPlain, "", 19, 0, "", 1},
        Kind_Case{"part bolt circle", 17, 0, 1, kPlain, "", 19, 1, "", 1},
        Kind_Case{"offset centre point", 18, 0, 1, kPlain, "", 20, 3, "", 1},
        Kind_Case{"cylindrical centre line", 19, 0, 1, kNone, "", 18, 99, "", 1},
        Kind_Case{"symmetrical centre line", 20, 0, 1, kPlain, "", 18, 5, "", 1},
        Kind_Case{"2D centre line", 21, 0, 1, kPlain, "", 18, 5, "", 1},
        Kind_Case{"draft point", 37, 0, 1, kPlain, "", 20, 4, "", 1},
        Kind_Case{"cutting plane symbol", 45, 0, 1, kNone, "", 30, 99, "", 1},
        Kind_Case{"cutting plane symbol with text", 45, 0, 1, kPlain, "", 30, -1, "", 1},
        Kind_Case{"unknown subtype", 99, 1, 6, kPlain, "", 9, -1, "", 0},
        Kind_Case{"subtype 0", 0, 0, 1, kPlain, "TXT", 9, -1, "TXT", 0},
        Kind_Case{"null label", 7, 0, 1, kPlain, nullptr, 16, -1, "", 0}));

TEST(Aid_Kind, UnchangedLabelIsTheCallersOwn)
{
    // A named array has an address of its own. Two "" literals may share one, and the pointer
    // comparison below would then prove nothing.
    static const char kOwn[] = "";
    Texts t(kPlain);
    const Stroked_Aid_Kind k = stroked_aid_kind({7, 0, 1, t.infos.data(), 1, kOwn});
    EXPECT_EQ(k.label, kOwn);
}

// The picture numbers the reader makes of the kinds.
TEST(Aid_Kind, PictureNumbers)
{
    Texts note(kPlain), frame({{"<&70><&5>"}}), gdt({{"A"}});
    // A code of -1 borrows from the hundreds: kind 9 gives 9 * 100 - 1 = 899 and kind 11 gives
    // 1099, while code 99 on kind 18 gives 1899.
    const auto picture = [](const Stroked_Aid_Kind& k) { return k.dim_type * 100 + k.kind_code; };
    EXPECT_EQ(picture(stroked_aid_kind({1, 0, 1, note.infos.data(), 1, ""})), 899);
    EXPECT_EQ(picture(stroked_aid_kind({1, 0, 1, frame.infos.data(), 1, "TXT"})), 905);
    EXPECT_EQ(picture(stroked_aid_kind({4, 0, 1, gdt.infos.data(), 1, "TXT"})), 1099);
    EXPECT_EQ(picture(stroked_aid_kind({3, 0, 6, note.infos.data(), 1, "TXT"})), 1201);
    EXPECT_EQ(picture(stroked_aid_kind({5, 0, 1, nullptr, 0, "TXT"})), 1899);
}

// ---- graphics moved

struct Moved_Record {
    // Fills the record in a fixed order that the checks index by: 0 the line from (1, 2) to (3,
    // 4), 1 the arc about (5, 6), 2 the pcurve. The struct owns the record and frees it when
    // destroyed, so a copy would free it twice.
    Moved_Record()
    {
        d = create_dimension2(0);
        quillon_test::add_graphics(d, quillon_test::line_of(1, 2, 3, 4));
        quillon_test::add_graphics(d, quillon_test::arc_of(5, 6, 2, 0.5, 1.5));
        GCO_Dim2_Graphics* p = quillon_test::graphics_of(DIM2_GEOM_PCURVE);
        p->dim_graphics.dim_pcurve = 42;
        quillon_test::add_graphics(d, p);
        // A start colour other than 255 makes both outcomes visible: recoloured after a move, kept
        // after a refusal.
        for (int g = 0; g < d->ngraphics; ++g) d->graphics[g]->colour = 0x123456;
    }
    ~Moved_Record() { free_dimension2(&d); }
    // Expects the offset from the constructed positions, so it fits a record moved once. Radius
    // and angles are compared exactly because a shift must not touch them, and the pcurve keeps
    // its value 42 but still takes the new colour.
    void expect_moved(double dx, double dy) const
    {
        const Dim2_Line& l = d->graphics[0]->dim_graphics.dim_line;
        EXPECT_NEAR(l.start.x, 1 + dx, kEps);
        EXPECT_NEAR(l.start.y, 2 + dy, kEps);
        EXPECT_NEAR(l.end.x, 3 + dx, kEps);
        EXPECT_NEAR(l.end.y, 4 + dy, kEps);
        const Dim2_Arc& a = d->graphics[1]->dim_graphics.dim_arc;
        EXPECT_NEAR(a.origin.x, 5 + dx, kEps);
        EXPECT_NEAR(a.origin.y, 6 + dy, kEps);
        EXPECT_EQ(a.radius, 2);
        EXPECT_EQ(a.start_angle, 0.5);
        EXPECT_EQ(a.end_angle, 1.5);
        EXPECT_EQ(d->graphics[2]->dim_graphics.dim_pcurve, 42);
        for (int g = 0; g < d->ngraphics; ++g) EXPECT_EQ(d->graphics[g]->colour, 255) << g;
    }
    // Exact comparison without a tolerance: a refused call must not have done any arithmetic on
    // the coordinates, not even a shift that is undone again.
    void expect_unchanged() const
    {
        const Dim2_Line& l = d->graphics[0]->dim_graphics.dim_line;
        EXPECT_EQ(l.start.x, 1);
        EXPECT_EQ(l.end.y, 4);
        EXPECT_EQ(d->graphics[1]->dim_graphics.dim_arc.origin.x, 5);
        for (int g = 0; g < d->ngraphics; ++g) EXPECT_EQ(d->graphics[g]->colour, 0x123456) << g;
    }
    GCO_Dimension2* d = nullptr;
};

TEST(Shift_Dim2_Graphics, LinesAndArcsMovedEveryGraphicColoured)
{
    Moved_Record r;
    EXPECT_EQ(shift_dim2_graphics(r.d, -2.5, 7), 0);
    r.expect_moved(-2.5, 7);
    EXPECT_EQ(shift_dim2_graphics(nullptr, 1, 1), -1);
}

TEST(Shift_Dim2_Graphics, RecordWithoutGraphics)
{
    GCO_Dimension2* d = create_dimension2(0);
    // Having nothing to move is a success, unlike a null record, which answers -1.
    EXPECT_EQ(shift_dim2_graphics(d, 1, 1), 0);
    EXPECT_EQ(d->ngraphics, 0);
    free_dimension2(&d);
}

// ---- the stand-in's aids

class Aid_Kind_Nx : public Reader_Filter_Test {
protected:
    void TearDown() override
    {
        // Cleared before the base class tears down, so a fault left by a failed test reaches
        // neither that cleanup nor the next test.
        nx_clear_faults();
        run_status.read_status = 0;
        Reader_Filter_Test::TearDown();
    }
    // Takes the lines by value because NX wants writable char pointers; they point into this copy
    // and are good for the length of the call. The checks are EXPECT, since ASSERT cannot be used
    // in a function that returns a value.
    tag_t note(std::vector<std::string> lines, const double origin[3])
    {
        std::vector<char*> p;
        for (std::string& l : lines) p.push_back(l.data());
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(static_cast<int>(p.size()), p.data(), origin, 0, &n), 0);
        return n;
    }
    tag_t aid(int subtype)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, subtype, &t), 0);
        return t;
    }
};

TEST_F(Aid_Kind_Nx, ViewOrientableSubtypes)
{
    for (int subtype : {1, 2, 3, 4, 10}) EXPECT_EQ(is_view_orientable_draft_aid(aid(subtype)), 1);
    for (int subtype : {0, 5, 6, 7, 19, 45})
        EXPECT_EQ(is_view_orientable_draft_aid(aid(subtype)), 0);
    // Only the subtype counts: a point (subtype 0) is not orientable.
    UF_CURVE_line_s l{};
    l.end_point[0] = 1;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    EXPECT_EQ(is_view_orientable_draft_aid(line), 0);
}

TEST_F(Aid_Kind_Nx, ViewOrientableOfADeadTagIsReported)
{
    const tag_t n = aid(1);
    ASSERT_EQ(UF_OBJ_delete_object(n), 0);
    // A dead tag answers 0 just as a subtype that may not be turned does, so the log is the one
    // place where the failure shows.
    const std::string log = messages([&] { EXPECT_EQ(is_view_orientable_draft_aid(n), 0); });
    EXPECT_TRUE(has(log, "UF_OBJ_ask_type_and_subtype")) << log;
}

// A label marked as a weld symbol is one; an unmarked label, a note, no object are not; NX's
// exceptions are written to standard output and answer 0.
TEST_F(Aid_Kind_Nx, WeldSymbols)
{
    const char rows[1][NX_NOTE_ROW_SIZE] = {"WELD"};
    const double origin[3] = {1, 2, 0}, position[3] = {0, 0, 0};
    UF_DRF_object_s association;
    tag_t weld = NULL_TAG, plain = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &association,
                                  position, &weld),
              0);
    // Made with the same arguments as the first label, so the weld mark is the one difference
    // between the two answers.
    ASSERT_EQ(UF_DRF_create_label(1, rows, origin, NX_LEADER_ATTACH_POSITION, &association,
                                  position, &plain),
              0);
    ASSERT_EQ(nx_set_weld_symbol(weld, 1), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(is_weld_symbol(weld), 1);
    EXPECT_EQ(is_weld_symbol(plain), 0);
    EXPECT_EQ(is_weld_symbol(note({"N"}, origin)), 0);
    EXPECT_EQ(is_weld_symbol(NULL_TAG), 0);
    // The answers of 0 for an unmarked label, a note and the null tag are ordinary ones and must
    // print nothing. Reading the capture also ends it, which GoogleTest requires before the next
    // one starts.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    ASSERT_EQ(nx_inject_faults("NXOpen::NXObjectManager::Get=text:broken@1"), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(is_weld_symbol(weld), 0);
    std::string out = testing::internal::GetCapturedStdout();
    // The whole output is compared, including the missing space between the quoted name and the
    // tag.
    EXPECT_EQ(out, "ERROR : Unknown Exception thrown for draft aid Tag in 'is_weld_symbol'" +
                       std::to_string(weld) + "\n");
    // Cleared first so that the next failure comes from the deleted label itself. That one takes
    // the other message, which carries the exception's text and code.
    nx_clear_faults();
    ASSERT_EQ(UF_OBJ_delete_object(weld), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(is_weld_symbol(weld), 0);
    out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(has(out, "ERROR : Exception thrown in 'is_weld_symbol' for draft aid tag " +
                             std::to_string(weld) + " Message : "))
        << out;
    EXPECT_TRUE(has(out, " Code : " + std::to_string(NX_status_bad_tag))) << out;
}

// A frame record in a slot, its text's plane turned a quarter about Z: plane x along model y,
// plane y along model -x. A model point p lies at (p.y, -p.x) in it.
class Fcf_Placement : public Aid_Kind_Nx {
protected:
    void SetUp() override
    {
        Aid_Kind_Nx::SetUp();
        Gco_char_block2* b = quillon_test::add_block(record_.d, 0, 0, 0);
        // The plane's axes are the columns of the matrix, so a point is brought into the plane by
        // the transpose: (10, 20, 5) gives x = 20 from the first column and y = -10 from the
        // second.
        b->orient = Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
        quillon_test::add_subtext(b, {'A'})->params.height = 3;
        slots_[1].entity = record_.d;
    }
    void TearDown() override
    {
        // The slot only borrows the record. Moved_Record frees it when the fixture is destroyed,
        // after this teardown.
        slots_[1].entity = nullptr;
        Aid_Kind_Nx::TearDown();
    }
    Moved_Record record_;
    // Slot 0 stays empty on purpose: it is the valid index without an entity in the refusal test.
    GCO_Data slots_[2] = {};
};

TEST_F(Fcf_Placement, OneLineNoteMovesTheFrameToItsOrigin)
{
    const double o[3] = {10, 20, 5};
    const tag_t n = note({"<!FCF=12345>"}, o);
    const std::string log =
        messages([&] { EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, 1, 1), 0); });
    record_.expect_moved(20, -10);
    // The log gives the shift in three coordinates, but the graphics are two-dimensional, so the 5
    // along the plane's normal moves nothing.
    EXPECT_TRUE(has(log, "Origin shift 20.000000 -10.000000 5.000000\n")) << log;
}

TEST_F(Fcf_Placement, NoteOfTwoLinesStandsTheFirstSubTextsHeightLower)
{
    const double o[3] = {10, 20, 5};
    const tag_t n = note({"<!FCF=12345>", "B"}, o);
    // The height of 3 comes off the model y before the origin is brought into the plane. Taken off
    // the plane's y afterwards, it would give (20, -13) instead.
    EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, 1, 2), 0);
    // The origin lowered to (10, 17, 5) in the model: (17, -10) in the plane.
    record_.expect_moved(17, -10);
}

TEST_F(Fcf_Placement, RefusedChangingNothing)
{
    const double o[3] = {10, 20, 5};
    const tag_t n = note({"X"}, o);
    EXPECT_EQ(place_fcf_graphics_at_origin(n, nullptr, 1, 1), -1);
    EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, -1, 1), -1);
    EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, 0, 1), -1); // no entity
    // Several lines but no sub-text to lower by.
    Gco_char_block2* b = record_.d->text[0];
    // Hides the sub-text to provoke the refusal, and is put back below because the next checks and
    // the record's release use the same block.
    GCO_Dim2_Subtext** kept = b->stxt;
    b->nstxt = 0;
    b->stxt = nullptr;
    // The line count comes from the argument, not from the note, which has one line. A count of 2
    // is what makes the sub-text's height necessary.
    EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, 1, 2), -1);
    b->stxt = kept;
    b->nstxt = 1;
    // The origin cannot be had.
    const tag_t dead = note({"Y"}, o);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    const std::string log =
        messages([&] { EXPECT_EQ(place_fcf_graphics_at_origin(dead, slots_, 1, 1), -1); });
    EXPECT_TRUE(has(log, "UF_DRF_ask_origin")) << log;
    // Checked after all the refusals at once: a call that moved or recoloured anything before it
    // failed would show here.
    record_.expect_unchanged();
    // A record without text.
    Gco_char_block2** texts = record_.d->text;
    record_.d->ntext = 0;
    EXPECT_EQ(place_fcf_graphics_at_origin(n, slots_, 1, 1), -1);
    // Restored before the record is freed, so that its text block is counted again.
    record_.d->ntext = 1;
    record_.d->text = texts;
    record_.expect_unchanged();
}

// ---- the custom symbol reader

struct Custom_Case {
    int pcurves;
    const char* reader;
};
// The fixture already derives from testing::Test through its base, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test.
class Custom_Data_Test : public Aid_Kind_Nx, public ::testing::WithParamInterface<Custom_Case> {};

// A tag that is no custom symbol: the reader the setting picks reads nothing and answers 0.
TEST_P(Custom_Data_Test, ReaderByThePcurvesSetting)
{
    addin_options.view.pmi_pcurves = GetParam().pcurves;
    nx_reader_environment.routine_tracing = true;
    GCO_Dimension2* d = create_dimension2(0);
    GCO_Data slots[2] = {};
    int id = 1;
    // Kept equal to the length of the slots array in this test.
    nx_reader_state.initial_capacity = 2;
    const std::string log = messages([&] { EXPECT_EQ(get_pmi_custom_data(77, d, slots, &id), 0); });
    EXPECT_TRUE(has(log, "DEBG : Begin get_pmi_custom_data\n")) << log;
    // The newline ends the name. Without it, "get_custom_data" would also match the trace of
    // "get_custom_data_pcurves", and the wrong reader would pass.
    EXPECT_TRUE(has(log, std::string("DEBG : Begin ") + GetParam().reader + "\n")) << log;
    EXPECT_TRUE(has(log, std::string("DEBG : End ") + GetParam().reader + " [0]\n")) << log;
    EXPECT_FALSE(has(log, "not available")) << log;
    EXPECT_TRUE(has(log, "DEBG : End get_pmi_custom_data [0]\n")) << log;
    // The counter still names the first free slot: a tag that yields nothing must not use one up,
    // add graphics or set the read status.
    EXPECT_EQ(id, 1);
    EXPECT_EQ(d->ngraphics, 0);
    EXPECT_EQ(run_status.read_status, 0);
    free_dimension2(&d);
}
INSTANTIATE_TEST_SUITE_P(Settings, Custom_Data_Test,
                         ::testing::Values(Custom_Case{0, "get_custom_data"},
                                           Custom_Case{1, "get_custom_data_pcurves"}));

// Nothing here turns tracing on, so the test also depends on the flag being off when it starts,
// whatever the tests before it did.
TEST_F(Aid_Kind_Nx, CustomDataTracedOnlyWithRoutineTracing)
{
    GCO_Dimension2* d = create_dimension2(0);
    GCO_Data slots[2] = {};
    int id = 1;
    const std::string log = messages([&] { get_pmi_custom_data(77, d, slots, &id); });
    EXPECT_FALSE(has(log, "DEBG :")) << log;
    free_dimension2(&d);
}

} // namespace
