// Kanji notes of a drawing: made by the fixture on the drawing's sheet, read back by uf5506 whole
// (a full array of line data among them), refusals making nothing, view dependence and deletion
// with the drawing, journal lines and injected faults; saved and reopened in another process,
// damaged records refused.
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"

#include <limits>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

using record_edits::expect_refused;
using record_edits::replaced;

// Everything uf5506 gives: the line data through its last non-zero int, then the values.
std::string describe_note(tag_t note)
{
    std::vector<int> data(NX_KANJI_DATA_MAX, -1);
    int density = 0;
    double size = 0, angle = 0, origin[3] = {}, unused = -1, height = 0, width = 0, gap = 0;
    const int status =
        uf5506(note, data.data(), &density, &size, &angle, origin, &unused, &height, &width, &gap);
    if (status != 0) return "status " + std::to_string(status);
    std::size_t end = data.size();
    while (end > 0 && data[end - 1] == 0) --end;
    std::ostringstream out;
    out << "data";
    for (std::size_t i = 0; i < end; ++i) out << (i > 0 ? "," : " ") << data[i];
    out << " zeros " << data.size() - end << " density " << density << " size " << size << " angle "
        << angle << " origin " << origin[0] << "," << origin[1] << "," << origin[2] << " unused "
        << unused << " h " << height << " w " << width << " gap " << gap;
    return out.str();
}

// Every kanji note of the part with its colour, in creation order.
std::string describe_notes(tag_t part)
{
    std::string text;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_kanji_note_type, &t) == 0 && t != NULL_TAG) {
        UF_OBJ_disp_props_t props;
        UF_OBJ_ask_display_properties(t, &props);
        text += describe_note(t) + " colour " + std::to_string(props.color) + "\n";
    }
    return text;
}

// Two lines of 3 and 2 kanji, then the 0 that ends them.
const std::vector<int> two_lines = {3, 1601, 1701, 1780, 2, 1601, 9494, 0};

// A full array with no 0 count: lines of 9 codes (10 ints each), 70 of them.
std::vector<int> full_array()
{
    std::vector<int> data;
    for (int line = 0; line < NX_KANJI_DATA_MAX / 10; ++line) {
        data.push_back(9);
        for (int k = 1; k <= 9; ++k) data.push_back(1600 + line + k);
    }
    return data;
}

class Nx_Kanji_Objects : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("kanji.prt");
        UF_DRAW_info_t info;
        info.size_state = NX_DRAW_SIZE_CUSTOM;
        info.size.custom_size[0] = 210;
        info.size.custom_size[1] = 297;
        info.drawing_scale = 1;
        info.units = NX_DRAW_UNITS_METRIC;
        info.projection_angle = NX_DRAW_PROJECTION_THIRD_ANGLE;
        ASSERT_EQ(UF_DRAW_create_drawing("SH1", &info, &drawing_), 0);
    }

    Nx_Kanji_Note_Spec spec(const std::vector<int>& data) const
    {
        Nx_Kanji_Note_Spec s;
        s.drawing = drawing_;
        s.line_data = data.data();
        s.data_count = static_cast<int>(data.size());
        s.density = 2;
        s.size_factor = 1.5;
        s.angle = 30;
        s.origin[0] = 10, s.origin[1] = 20;
        s.height = 3.5, s.width = 3, s.gap = 0.5;
        s.colour = 4;
        return s;
    }

    tag_t note(const std::vector<int>& data)
    {
        const Nx_Kanji_Note_Spec s = spec(data);
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_kanji_note(&s, &t), 0);
        return t;
    }

    tag_t part_ = NULL_TAG, drawing_ = NULL_TAG;
};

constexpr const char* two_lines_description =
    "data 3,1601,1701,1780,2,1601,9494 zeros 693 density 2 size 1.5 angle 30 origin 10,20,0 "
    "unused 0 h 3.5 w 3 gap 0.5";

TEST_F(Nx_Kanji_Objects, ANoteGivesItsLineDataAndValuesWhole)
{
    const tag_t two = note(two_lines);
    EXPECT_EQ(describe_note(two), two_lines_description);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(two, &type, &subtype), 0);
    EXPECT_EQ(type, UF_kanji_note_type);
    // A full array comes back int for int, with no 0 anywhere.
    const std::vector<int> full = full_array();
    ASSERT_EQ(full.size(), static_cast<std::size_t>(NX_KANJI_DATA_MAX));
    const tag_t whole = note(full);
    std::vector<int> data(NX_KANJI_DATA_MAX, 0);
    int density = 0;
    double v[8] = {}, origin[3] = {};
    ASSERT_EQ(uf5506(whole, data.data(), &density, v, v + 1, origin, v + 2, v + 3, v + 4, v + 5),
              0);
    EXPECT_EQ(data, full);
    // Data as given: rows and cells are not checked, a count past the end is kept.
    const std::vector<int> odd = {5, 9999, -3};
    EXPECT_EQ(describe_note(note(odd)).substr(0, 25), "data 5,9999,-3 zeros 697 ");
    EXPECT_EQ(describe_note(note({})).substr(0, 15), "data zeros 700 ");
}

TEST_F(Nx_Kanji_Objects, ANoteLiesOnItsDrawingsSheetAndGoesWithTheDrawing)
{
    const tag_t on_sh1 = note(two_lines);
    // NULL_TAG: the current drawing.
    UF_DRAW_info_t info;
    ASSERT_EQ(UF_DRAW_ask_drawing_info(drawing_, &info), 0);
    tag_t sh2 = NULL_TAG;
    ASSERT_EQ(UF_DRAW_create_drawing("SH2", &info, &sh2), 0);
    ASSERT_EQ(UF_DRAW_open_drawing(sh2), 0);
    Nx_Kanji_Note_Spec s = spec(two_lines);
    s.drawing = NULL_TAG;
    tag_t on_sh2 = NULL_TAG;
    ASSERT_EQ(nx_create_kanji_note(&s, &on_sh2), 0);
    for (const auto& [drawing, expected] :
         std::vector<std::pair<tag_t, tag_t>>{{drawing_, on_sh1}, {sh2, on_sh2}}) {
        tag_t sheet = NULL_TAG, t = NULL_TAG;
        ASSERT_EQ(UF_DRAW_ask_view_of_drawing(drawing, &sheet), 0);
        ASSERT_EQ(UF_VIEW_cycle_objects(sheet, NX_VIEW_CYCLE_DEPENDENT, &t), 0);
        EXPECT_EQ(t, expected);
        ASSERT_EQ(UF_VIEW_cycle_objects(sheet, NX_VIEW_CYCLE_DEPENDENT, &t), 0);
        EXPECT_EQ(t, NULL_TAG);
    }
    UF_OBJ_disp_props_t props;
    ASSERT_EQ(UF_OBJ_ask_display_properties(on_sh1, &props), 0);
    EXPECT_EQ(props.color, 4);
    ASSERT_EQ(UF_OBJ_delete_object(drawing_), 0);
    EXPECT_NE(UF_OBJ_ask_status(on_sh1), UF_OBJ_ALIVE);
    EXPECT_EQ(UF_OBJ_ask_status(on_sh2), UF_OBJ_ALIVE);
}

TEST_F(Nx_Kanji_Objects, SpecsOutOfTheirRulesAreRefusedAndMakeNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<int> too_many(NX_KANJI_DATA_MAX + 1, 1);
    const tag_t p = point(0, 0, 0);
    struct Case {
        const char* what;
        void (*edit)(Nx_Kanji_Note_Spec*, const std::vector<int>&, tag_t);
    };
    const Case cases[] = {
        {"701 ints",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>& many, tag_t) {
             s->line_data = many.data();
             s->data_count = static_cast<int>(many.size());
         }},
        {"a negative count",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t) { s->data_count = -1; }},
        {"no data for the count",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t) { s->line_data = nullptr; }},
        {"density 0",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t) { s->density = 0; }},
        {"density 4",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t) { s->density = 4; }},
        {"colour 0", [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t) { s->colour = 0; }},
        {"a point as the drawing",
         [](Nx_Kanji_Note_Spec* s, const std::vector<int>&, tag_t p) { s->drawing = p; }},
        {"height not finite", [](Nx_Kanji_Note_Spec* s, const std::vector<int>&,
                                 tag_t) { s->height = std::numeric_limits<double>::infinity(); }},
    };
    for (const Case& c : cases) {
        Nx_Kanji_Note_Spec s = spec(two_lines);
        c.edit(&s, too_many, p);
        tag_t t = 9;
        EXPECT_EQ(nx_create_kanji_note(&s, &t), NX_status_bad_value) << c.what;
        EXPECT_EQ(t, NULL_TAG) << c.what;
    }
    Nx_Kanji_Note_Spec s = spec(two_lines);
    s.origin[1] = nan;
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_kanji_note(&s, &t), NX_status_bad_value) << "origin not finite";
    EXPECT_EQ(nx_create_kanji_note(nullptr, &t), NX_status_null_argument);
    EXPECT_EQ(describe_notes(part_), "");
    // A part without a drawing: NULL_TAG names none, and another part's drawing is refused.
    const tag_t bare = new_part("bare.prt");
    s = spec(two_lines);
    s.drawing = NULL_TAG;
    EXPECT_EQ(nx_create_kanji_note(&s, &t), NX_status_bad_value) << "no current drawing";
    s.drawing = drawing_;
    EXPECT_EQ(nx_create_kanji_note(&s, &t), NX_status_bad_value) << "another part's drawing";
    EXPECT_EQ(describe_notes(bare), "");
}

TEST_F(Nx_Kanji_Objects, Uf5506RefusesWhatIsNoKanjiNoteAndFaultsReachTheCaller)
{
    const tag_t n = note(two_lines);
    EXPECT_EQ(describe_note(drawing_), "status " + std::to_string(NX_status_wrong_type));
    EXPECT_EQ(describe_note(NULL_TAG), "status " + std::to_string(NX_status_bad_tag));
    std::vector<int> data(NX_KANJI_DATA_MAX);
    int density = 0;
    double v[8] = {}, origin[3] = {};
    EXPECT_EQ(uf5506(n, data.data(), &density, v, v + 1, origin, nullptr, v + 3, v + 4, v + 5),
              NX_status_null_argument);
    nx_journal_clear();
    ASSERT_EQ(describe_note(n), two_lines_description);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("uf5506(note=" + std::to_string(n) +
                           ") -> line_data=[3, 1601, 1701, 1780, 2, 1601, 9494, 0], density=2"),
              std::string::npos)
        << journal;
    ASSERT_EQ(nx_inject_faults("uf5506=ifail:947002@1;nx_create_kanji_note=ifail:947004@1"), 0);
    EXPECT_EQ(describe_note(n), "status " + std::to_string(NX_status_bad_tag));
    const Nx_Kanji_Note_Spec s = spec(two_lines);
    tag_t t = 5;
    EXPECT_EQ(nx_create_kanji_note(&s, &t), NX_status_bad_value);
    EXPECT_EQ(describe_notes(part_).find("\n"), describe_notes(part_).size() - 1) << "one note";
}

TEST(Nx_Kanji_Objects_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Kanji_Objects", describe_notes);
}

TEST_F(Nx_Kanji_Objects, SavedNotesComeBackInAnotherProcess)
{
    note(two_lines);
    note(full_array());
    const std::string expected = describe_notes(part_);
    EXPECT_EQ(expected.substr(0, expected.find('\n')),
              std::string(two_lines_description) + " colour 4");
    EXPECT_NE(expected.find("\ndata 9,1601,1602,"), std::string::npos) << expected;
    EXPECT_NE(expected.find(",1677,1678 zeros 0 "), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Kanji_Objects_Child", path("kanji.prt"), path("out.txt")),
        expected);
}

TEST_F(Nx_Kanji_Objects, DamagedRecordsAreRefusedWithTheirLine)
{
    note(two_lines);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string good = quillon_test::read_all(path("kanji.prt"));
    const std::string record = "kanji_object id=2 data=3,1601,1701,1780,2,1601,9494,0 density=2 "
                               "values=1.5,30,10,20,0,3.5,3,0.5\n";
    ASSERT_NE(good.find(record), std::string::npos) << good;
    std::string too_much = "data=";
    for (int i = 0; i <= NX_KANJI_DATA_MAX; ++i) too_much += (i > 0 ? ",1" : "1");
    struct Case {
        std::string what, with, reason;
    };
    const std::vector<Case> cases = {
        {"data=3,", too_much + ",", "too much kanji note data"},
        {"data=3,", "data=2147483648,", "bad value of field \"data\""},
        {"data=3,", "data=-2147483649,", "bad value of field \"data\""},
        {" density=2 ", " density=0 ", "bad kanji note density"},
        {" density=2 ", " density=4 ", "bad kanji note density"},
        {",3,0.5\n", ",3\n", "values"},
        {",3,0.5\n", ",3,nan\n", "values"},
    };
    for (const Case& c : cases) {
        const std::string damaged = replaced(good, c.what, c.with);
        ASSERT_NE(damaged, good) << c.what;
        expect_refused(damaged, c.reason);
    }
    // The extremes of a 32-bit value load.
    const std::string edge = replaced(good, "data=3,", "data=2147483647,-2147483648,");
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(edge.data(), edge.size(), "edge.prt", &part, &message), 0)
        << message;
}

TEST_F(Nx_Kanji_Objects, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "section_lines.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe_notes(part),
              "data 3,1601,1701,1780,2,1601,9494 zeros 693 density 2 size 1.5 angle 30 origin "
              "10,20,0 unused 0 h 3.5 w 3 gap 0.5 colour 2\n"
              "data zeros 700 density 1 size 1 angle 0 origin 0,0,0 unused 0 h 3.5 w 3.5 gap 0 "
              "colour 1\n");
    const std::string bad = quillon_test::read_all(dir + "kanji_objects_bad_data.prt");
    ASSERT_FALSE(bad.empty());
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(message, "bad.prt: line 27: bad value of field \"data\"");
}

} // namespace
