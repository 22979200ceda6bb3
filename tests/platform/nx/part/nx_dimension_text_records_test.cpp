// Dimension texts and frames in the part file: a PMI dimension's value and dual texts with both
// frames and a measured dimension's extra text with its box come back in another process after
// a save (their text records, lines and frames' lines as the walk gives them); a dimension
// without any writes none; damaged records refuse the file with their line (a table), as the
// fuzz seeds show.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

using record_edits::line_of;
using record_edits::replaced;

// The buffer starts empty and the query's status is ignored, so a null tag and an unnamed object
// both give an empty name.
std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// A dimension's frame lines as the walk gives them: each its form and ends.
void describe_frames(std::ostringstream& out, tag_t dim)
{
    // With just the first entry of the mask set, the walk is asked for lines and passes over the
    // other classes of annotation data.
    const int lines_only[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};
    int cycle = 0;
    // The call drives the walk through cycle, which it sets back to 0 when nothing is left. The
    // bound of 64 steps ends the loop even if cycle never returned to 0; lines beyond it would be
    // missing from the description.
    for (int guard = 0; guard < 64; ++guard) {
        int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3] = {}, angle = 0;
        if (UF_DRF_ask_ann_data(&dim, lines_only, &cycle, data, &type, &form, &segments, origin,
                                &angle) != 0 ||
            cycle == 0)
            return;
        // Other lines of the dimension are not frames and would make the text depend on its
        // layout. In the expected texts the box lines appear as <7 ...> and the bracket lines as
        // <6 ...>.
        if (form != NX_ANN_LINE_BASIC_TOL_BOX && form != NX_ANN_LINE_DUAL_BRACKET) continue;
        double start[2] = {}, end[2] = {};
        // One segment is read per annotation, so a frame shows up as separate lines: four for a
        // box and six for a pair of brackets.
        UF_DRF_ask_ann_line_seg_ends(1, data, start, end);
        out << " <" << form << " " << start[0] << "," << start[1] << " " << end[0] << "," << end[1]
            << ">";
    }
}

// Every dimension of the part: its name, its text records (type, origin, lines) and frames.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // 17 significant digits tell any two different doubles apart, so comparing two descriptions as
    // strings compares their coordinates exactly.
    out.precision(17);
    tag_t o = NULL_TAG;
    // NULL_TAG starts the cycle and also marks its end, so o must be null before the first call
    // and must not be changed inside the loop.
    while (UF_OBJ_cycle_objs_in_part(part, UF_dimension_type, &o) == 0 && o != NULL_TAG) {
        out << name_of(o);
        int count = 0;
        UF_DRF_draft_aid_text_info_t* info = nullptr;
        // A failing query prints nothing for the texts and leaves nothing to release; the records
        // are freed in the same branch that received them, after their strings were copied into
        // out.
        if (UF_DRF_ask_draft_aid_text_info(o, &count, &info) == 0) {
            for (int k = 0; k < count; ++k) {
                out << " {" << info[k].text_type << " " << info[k].origin[0] << ","
                    << info[k].origin[1] << "," << info[k].origin[2];
                for (int j = 0; j < info[k].num_lines; ++j)
                    out << " '" << info[k].text[j].string << "'";
                out << "}";
            }
            UF_DRF_free_text(count, &info);
        }
        describe_frames(out, o);
        // One line per dimension: a dimension with neither texts nor frames is its bare name
        // between two newlines, which is what the check for D3 looks for.
        out << "\n";
    }
    return out.str();
}

// Builds one text for nx_set_dimension_texts. The lines stay separate entries, so {" ", ""} is a
// text of two lines whose second is empty.
Nx_Dimension_Text_Spec spec(int type, double x, double y, double z, std::vector<std::string> lines)
{
    Nx_Dimension_Text_Spec s;
    s.type = type;
    s.origin[0] = x, s.origin[1] = y, s.origin[2] = z;
    s.lines = std::move(lines);
    return s;
}

// A test calls make_part, may describe the open part_, and then calls saved, which closes it;
// part_ must not be used after that.
class Nx_Dimension_Text_Records : public Nx_Test {
protected:
    // "D1", a PMI dimension with a value and a dual text of two lines (one empty) and both
    // frames; "D2", a horizontal dimension of a 10 long line with a prefix text and its box;
    // "D3", a PMI dimension with none.
    void make_part()
    {
        part_ = new_part("texts.prt");
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
        // The preferences are read, changed in four reals and written back whole, so the other
        // values stay as the session had them. The frame coordinates spelled out in the first test
        // belong to these text sizes: changing one means working out those numbers again.
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, radius, diameter), 0);
        const double text[4] = {2, 0.5, 0, 1};
        std::copy_n(text, 4, reals + NX_DIM_TEXT_SIZE_REAL);
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, radius, diameter), 0);
        tag_t d1 = NULL_TAG, d3 = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d1), 0);
        // Both frame bits together are written as frames=3, and the two texts as texts=2. The
        // damage table edits exactly these values, so it depends on this call.
        ASSERT_EQ(nx_set_dimension_texts(d1,
                                         {spec(NX_DIM_TEXT_VALUE, 10, 20, 0.5, {" "}),
                                          spec(NX_DIM_TEXT_DUAL, 0, 0, 0, {" ", ""})},
                                         NX_DIM_FRAME_BASIC_BOX | NX_DIM_FRAME_DUAL_BRACKETS),
                  0);
        ASSERT_EQ(UF_OBJ_set_name(d1, "D1"), 0);
        // Just the end's x is set and the rest keeps the struct's defaults, which gives the line
        // of length 10 that D2 measures.
        UF_CURVE_line_s l;
        l.end_point[0] = 10;
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        UF_DRF_object_s a, b;
        // Both records name the same line and differ in the end they pick, so the dimension
        // measures the line's own length.
        a.object_tag = b.object_tag = line;
        a.object_assoc_type = b.object_assoc_type = NX_DRF_ASSOC_END_POINT;
        a.object_assoc_modifier = NX_DRF_END_FIRST;
        b.object_assoc_modifier = NX_DRF_END_LAST;
        UF_DRF_text_s none;
        double origin[3] = {5, 8, 0};
        tag_t d2 = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_horizontal_dim(&a, &b, &none, origin, &d2), 0);
        // Only the prefix is given here; the value is measured and comes first in the description,
        // at the dimension's origin 5,8,0. The quotes and the backslash in the prefix have to be
        // escaped in the file and restored on loading.
        ASSERT_EQ(nx_set_dimension_texts(d2, {spec(NX_DIM_TEXT_PREFIX, 1, 8, 0, {"2X \"A\\B\""})},
                                         NX_DIM_FRAME_BASIC_BOX),
                  0);
        ASSERT_EQ(UF_OBJ_set_name(d2, "D2"), 0);
        ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d3), 0);
        ASSERT_EQ(UF_OBJ_set_name(d3, "D3"), 0);
    }

    // Saves and closes the part and returns the file's text. EXPECT is used because gtest's ASSERT
    // macros need a function that returns void.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("texts.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// The half of the round trip that runs in the child process.
// TextsAndFramesComeBackInAnotherProcess starts it by this suite's name, so the two must be
// renamed together.
TEST(Nx_Dimension_Text_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Dimension_Text_Records", describe);
}

TEST_F(Nx_Dimension_Text_Records, TextsAndFramesComeBackInAnotherProcess)
{
    make_part();
    // Taken before saved() closes the part, as the tag means nothing afterwards.
    const std::string expected = describe(part_);
    // D1: the box round the value blank (10..11 x 20..22), the brackets round the dual one
    // (0..1 x 0..2: its empty second line lays out no glyph). D2: its value first, boxed; then
    // the prefix.
    EXPECT_EQ(expected.substr(0, expected.find('\n') + 1),
              "D1 {1 10,20,0.5 ' '} {2 0,0,0 ' ' ''} <7 9.5,19.5 11.5,19.5> "
              "<7 11.5,19.5 11.5,22.5> <7 11.5,22.5 9.5,22.5> <7 9.5,22.5 9.5,19.5> "
              "<6 -0.5,2.5 -0.5,-0.5> <6 -0.5,2.5 0,2.5> <6 -0.5,-0.5 0,-0.5> "
              "<6 1.5,2.5 1.5,-0.5> <6 1.5,2.5 1,2.5> <6 1.5,-0.5 1,-0.5>\n");
    // Only the start of the value is compared, so '10' and '10.00' would both pass and the test
    // does not depend on the decimal places.
    EXPECT_NE(expected.find("D2 {1 5,8,0 '10"), std::string::npos) << expected;
    // The text runs from the end of the value over the whole prefix to the first frame line, which
    // fixes their order and shows that the frame is a box.
    EXPECT_NE(expected.find("'} {5 1,8,0 '2X \"A\\B\"'} <7 "), std::string::npos) << expected;
    EXPECT_NE(expected.find("\nD3\n"), std::string::npos) << expected;
    const std::string text = saved();
    EXPECT_NE(text.find("\ndimension_texts "), std::string::npos) << text;
    // The child's whole description must equal the one taken here, so the spot checks above hold
    // for the loaded part too.
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Dimension_Text_Records_Child", path("texts.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(Nx_Dimension_Text_Records, ADimensionWithoutTextsOrFramesWritesNone)
{
    part_ = new_part("texts.prt");
    tag_t d = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &d), 0);
    // A text is set first and then taken away with an empty list, so the test also covers
    // clearing, not just a dimension that was never given one.
    ASSERT_EQ(nx_set_dimension_texts(d, {spec(NX_DIM_TEXT_VALUE, 0, 0, 0, {"1"})}, 0), 0);
    ASSERT_EQ(nx_set_dimension_texts(d, {}, 0), 0);
    const std::string text = saved();
    // The search text is also the beginning of "dimension_texts", so one search rules out both
    // kinds of record.
    EXPECT_EQ(text.find("dimension_text"), std::string::npos) << text;
}

TEST_F(Nx_Dimension_Text_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string head = line_of(good, "dimension_texts ");
    // "dimension_text of=" does not match the "dimension_texts of=" record, because of the s. The
    // first match is D1's value text.
    const std::string value = line_of(good, "dimension_text of=");
    ASSERT_FALSE(head.empty() || value.empty()) << good;
    // line_of gives the first match, so the value's record is taken out of a copy to reach the
    // dual text's record behind it.
    const std::string dual = line_of(replaced(good, value + "\n", ""), "dimension_text of=");
    ASSERT_NE(dual.find(" type=2"), std::string::npos) << dual;
    // Edits inside one record and then puts that record back into the file. A direct edit of the
    // file could hit the same words, such as " type=1", in another record.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    const size_t of_at = head.find(" of=@");
    // Cuts out the whole field with its leading space, for example " of=@12", so the table does
    // not depend on the id the save gave the dimension.
    const std::string of = head.substr(of_at, head.find(' ', of_at + 1) - of_at);
    // One x and then NX_DIM_TEXT_LINES_MAX times an escaped newline and an x: one line more than
    // the limit. With a limit of 3 it would be "x\nx\nx\nx", four lines.
    std::string many_lines = "\"x";
    for (int i = 0; i < NX_DIM_TEXT_LINES_MAX; ++i) many_lines += "\\nx";
    many_lines += "\"";
    struct Case {
        std::string text;
        const char* reason;
    };
    // Types 0 and 8 lie just outside the range. 4294967297 is 2^32 + 1 and would become the valid
    // type 1 if cut to 32 bits. The text with a NUL passes its length, 12, because the literal
    // would otherwise end at the NUL. texts=3 and texts=1 are allowed counts that disagree with
    // the two records present. frames=4 is a bit beyond the two known frames; a dual text turned
    // into type 3 leaves the brackets without a dual text, and turned into type 1 gives two value
    // texts.
    const Case cases[] = {
        {in(value, " type=1", " type=0"), "bad dimension text type"},
        {in(value, " type=1", " type=8"), "bad dimension text type"},
        {in(value, " type=1", " type=4294967297"), "bad value of field \"type\""},
        {in(value, " origin=10,20,0.5", " origin=10,20"), "bad value of field \"origin\""},
        {in(value, " lines=\" \"", " lines=" + many_lines), "bad dimension text lines"},
        {in(value, " lines=\" \"", " lines=\"" + std::string(NX_DIM_TEXT_LINE_MAX + 1, 'x') + "\""),
         "bad dimension text lines"},
        {in(value, " lines=\" \"", std::string(" lines=\"a\0b\"", 12)), "bad dimension text lines"},
        // More bytes than any text holds, refused before it is split.
        {in(value, " lines=\" \"", " lines=\"" + std::string(70000, 'x') + "\""),
         "bad dimension text lines"},
        {in(head, " texts=2", " texts=17"), "bad number of dimension texts"},
        {in(head, " texts=2", " texts=-1"), "bad number of dimension texts"},
        {in(head, " texts=2", " texts=3"), "fewer dimension_text records than announced"},
        {in(head, " texts=2", " texts=1"), "more dimension_text records than announced"},
        {replaced(good, head + "\n", ""), "a dimension_text before its dimension_texts"},
        {replaced(good, head, head + "\n" + head), "a second dimension_texts of the dimension"},
        {in(head, " frames=3", " frames=4"), "bad dimension texts or frames"},
        {in(dual, " type=2", " type=3"), "bad dimension texts or frames"},
        {in(dual, " type=2", " type=1"), "bad dimension texts or frames"},
        {in(head, of, " of=@999"), "names no dimension with texts"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit whose search text no longer occurs would leave the good file and test nothing;
        // this stops the test when the record format and the table drift apart.
        ASSERT_NE(k.text, good);
        record_edits::expect_refused(k.text, k.reason);
    }
}

TEST_F(Nx_Dimension_Text_Records, TheFuzzSeedsLoadOrFailWithTheirReason)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "dimension_texts.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The seed is loaded from memory, and "seed.prt" is merely the name handed to the loader.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    EXPECT_NE(described.find("D1 {1 10,20,0.5 ' '} {2 0,0,0 ' ' ''} <7 "), std::string::npos)
        << described;
    UF_PART_close_all(); // the damaged seeds have the same file identity
    struct Seed {
        const char* file;
        const char* reason;
    };
    // The reasons are parts of the messages, looked up with find, so a seed passes just when it is
    // refused for the cause it was made for.
    const Seed seeds[] = {{"dimension_texts_bad_count.prt", "bad number of dimension texts"},
                          {"dimension_texts_short.prt", "fewer dimension_text records than"},
                          {"dimension_texts_on_assorted.prt", "names no dimension with texts"},
                          {"dimension_texts_brackets_alone.prt", "bad dimension texts or frames"}};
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
