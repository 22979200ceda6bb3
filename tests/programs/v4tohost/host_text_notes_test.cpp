// ZID texts end to end: a neutral block with a Kanji text and a text of 700 characters written
// by the NX writer's driver, the part reopened in another process and its notes described there:
// lines or Kanji codes, origins, names, colours, layers, the font and text preferences each note
// kept, and the strokes a note renders to, which must be those of the same note written here.
//
// The V4 reader makes dimension texts of every V4 text, never a ZID text: the block is built
// here, as the model dimension tests build theirs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/structure_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/driver/nx_write_driver.h"
#include "nx/write/text/text_notes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/write/driver/driver_test_support.h"
#include "tests/support/child_suite.h"
#include "tests/programs/v4tohost/host_part_lines.h"

using driver_test::occurrences;

namespace {

constexpr const char* child_part = "QUILLON_HOST_TEXT_NOTES_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_TEXT_NOTES_CHILD_OUT";

constexpr int KANJI_LAYER = 12, LONG_LAYER = 3;
constexpr int KANJI_COLOUR = 186, LONG_COLOUR = 36; // NX colour numbers
constexpr double NOTE_CHAR_HEIGHT = 3.5, NOTE_CHAR_WIDTH = 2.8, NOTE_LINE_SPACING = 1.5;
constexpr int LONG_LINES = 7, LONG_CHARS = 100;

// ---- the child: what a reopened part's notes are

// The strokes of a rendered note as text: one line per move, draw and arc.
struct Strokes {
    std::ostringstream out;
};

void put(Strokes* s, const char* kind, const double p[3])
{
    s->out << kind << " " << std::round(p[0] * 1e6) / 1e6 << " " << std::round(p[1] * 1e6) / 1e6
           << "\n";
}

std::string render_strokes(tag_t part, tag_t note, const UF_DRF_draft_aid_text_info_t& info)
{
    std::vector<char*> lines;
    for (int l = 0; l < info.num_lines; ++l) lines.push_back(info.text[l].string);
    UF_DRF_render_callbacks_t calls;
    calls.set_to_position = [](const double p[3], void* user, bool* output) {
        put(static_cast<Strokes*>(user), "move", p);
        *output = true;
        return 0;
    };
    calls.draw_to_position = [](const double p[3], void* user, bool* output) {
        put(static_cast<Strokes*>(user), "draw", p);
        *output = true;
        return 0;
    };
    calls.draw_arc = [](const double c[3], double r, double a0, double a1, void* user) {
        put(static_cast<Strokes*>(user), "arc", c);
        static_cast<Strokes*>(user)->out << "  " << r << " " << a0 << " " << a1 << "\n";
        return 0;
    };
    Strokes s;
    const int status =
        UF_DRF_render_text(part, note, info.num_lines, lines.data(), &info, &calls, &s);
    if (status != 0) return "render failed " + std::to_string(status);
    return s.out.str();
}

std::string font_name(tag_t part, int font)
{
    tag_t table = NULL_TAG;
    if (UF_OBJ_cycle_objs_in_part(part, UF_font_table_type, &table) != 0 || table == NULL_TAG)
        return "-";
    char* name = nullptr;
    if (UF_UGFONT_ask_font_name(table, font, &name) != 0 || name == nullptr) return "-";
    std::string copy = name;
    UF_free(name);
    return copy;
}

// "note <name> <colour> <layer> <kanji> <origin>", then "line <text>" per line or "codes <n>
// <codes>", "text <font> <size> <aspect> <gap> <line spacing>" and the strokes ending in "end".
void describe_note(tag_t part, tag_t note, std::ostream& out)
{
    char name[NX_OBJECT_NAME_BUFFER] = "";
    int length = 0;
    ask_ent_name_ug(note, name, &length);
    UF_OBJ_disp_props_t props;
    UF_OBJ_ask_display_properties(note, &props);
    Nx_Note_Data data;
    if (nx_ask_note_data(note, &data) != 0) return;
    out.precision(12);
    out << "note " << name << " " << props.color << " " << props.layer << " " << data.kanji << " "
        << data.origin[0] << " " << data.origin[1] << " " << data.origin[2] << "\n";
    for (int l = 0; l < data.line_count; ++l) out << "line " << data.lines[l] << "\n";
    if (data.kanji) {
        out << "codes " << data.code_count;
        for (int k = 0; k < data.code_count; ++k) out << " " << data.codes[k];
        out << "\n";
    }
    nx_free_note_data(&data);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    if (!data.kanji && UF_DRF_ask_draft_aid_text_info(note, &count, &info) == 0 && count > 0) {
        out << "text " << font_name(part, info[0].text_font) << " " << info[0].size << " "
            << info[0].aspect_ratio << " " << info[0].gap << " " << info[0].line_spacing << "\n";
        out << render_strokes(part, note, info[0]);
        UF_DRF_free_text(count, &info);
    }
    out << "end\n";
}

void write_notes(tag_t part, std::ofstream& out)
{
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
        describe_note(part, t, out);
}

// ---- the parent

// One note of the child's lines: its first line split into words, the rest as they are.
struct Described {
    std::vector<std::string> head;
    std::vector<std::string> lines;
    std::vector<int> codes;
    std::string text_prefs;
    std::string strokes;
};

std::vector<Described> notes_of(const std::string& text)
{
    std::vector<Described> out;
    std::istringstream in(text);
    bool in_strokes = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "note") {
            out.emplace_back();
            for (std::string w; words >> w;) out.back().head.push_back(w);
            in_strokes = false;
        } else if (out.empty()) {
            continue;
        } else if (word == "line" && !in_strokes) {
            out.back().lines.push_back(line.substr(5));
        } else if (word == "codes") {
            int n = 0;
            words >> n;
            out.back().codes.resize(n);
            for (int& c : out.back().codes) words >> c;
        } else if (word == "text") {
            out.back().text_prefs = line.substr(5);
            in_strokes = true;
        } else if (word != "end") {
            out.back().strokes += line + "\n";
        }
    }
    return out;
}

class HostTextNotes : public driver_test::Driver_Test {
protected:
    int add_text(const std::vector<std::vector<int>>& lines, const char* font, int layer)
    {
        GCO_Text* t = create_text(GCO_MODE_DEFAULT);
        t->nlines = static_cast<int>(lines.size());
        t->string = static_cast<Text_Line*>(std::calloc(lines.size(), sizeof(Text_Line)));
        for (size_t l = 0; l < lines.size(); ++l) {
            t->string[l].nchars = static_cast<int32_t>(lines[l].size());
            t->string[l].gco_chars =
                static_cast<int32_t*>(std::calloc(lines[l].size(), sizeof(int32_t)));
            for (size_t c = 0; c < lines[l].size(); ++c) t->string[l].gco_chars[c] = lines[l][c];
        }
        t->origin = Vec3{20, 100, 0};
        t->params.height = NOTE_CHAR_HEIGHT;
        t->params.width = NOTE_CHAR_WIDTH;
        t->params.line_spacing = NOTE_LINE_SPACING;
        t->params.inter_char_spacing = 1.2;
        std::strncpy(t->font_name, font, GCO_FONT_NAME_SIZE - 1);
        return add(GCO_TEXT, t, layer);
    }
    // Line l of the long text: 100 letters from 'A' + l on.
    static std::vector<std::vector<int>> long_lines()
    {
        std::vector<std::vector<int>> lines(LONG_LINES, std::vector<int>(LONG_CHARS));
        for (int l = 0; l < LONG_LINES; ++l)
            for (int c = 0; c < LONG_CHARS; ++c) lines[l][c] = 'A' + (l + c) % 26;
        return lines;
    }
    static std::string long_line(int l)
    {
        std::string s;
        for (int c = 0; c < LONG_CHARS; ++c) s += static_cast<char>('A' + (l + c) % 26);
        return s;
    }
    void build()
    {
        add_design();
        // Three characters and two: 0x889F 0x88A0 0x8940 are rows 16 and 17.
        const int kanji = add_text({{0x88, 0x9F, 0x88, 0xA0, 0x89, 0x40}, {0x88, 0x9F, 0x88, 0xA0}},
                                   "KANJI", KANJI_LAYER);
        EXPECT_EQ(add_tag_attribute(slots(), kanji, "kanji note"), 0);
        EXPECT_EQ(add_colour_attribute(slots(), kanji, NX_COLOUR_KIND_NX, KANJI_COLOUR), 0);
        long_id_ = add_text(long_lines(), "SIMPLEX", LONG_LAYER);
        EXPECT_EQ(add_tag_attribute(slots(), long_id_, "LONG"), 0);
        EXPECT_EQ(add_colour_attribute(slots(), long_id_, NX_COLOUR_KIND_NX, LONG_COLOUR), 0);
    }
    int long_id_ = -1;
};

} // namespace

TEST(HostTextNotesChild, DescribesThePartsNotes)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostTextNotes only";
    host_part_lines::describe_part_with(part_file, out_file, write_notes);
}

TEST_F(HostTextNotes, TextsAreNotesInTheReopenedPartAndRenderTheSame)
{
    build();
    int result = -1;
    const std::string log =
        messages([&] { result = put_UG_gco_block(path("model").c_str(), &block_); });
    EXPECT_EQ(result, 0) << log;
    EXPECT_EQ(run_status.write_status, 0) << log;
    EXPECT_EQ(occurrences(log, "Warning : ZID Text 2 has > 600 Characters\n"), 1) << log;

    const std::string lines = child_suite::run_child_suite(
        "HostTextNotesChild", child_part, path("model.prt"), child_out, path("child.txt"));
    ASSERT_FALSE(lines.empty()) << "the child failed";
    const std::vector<Described> notes = notes_of(lines);
    ASSERT_EQ(notes.size(), 3u) << lines;

    // The Kanji note: its codes, its name, colour and layer.
    const Described& kanji = notes[0];
    ASSERT_GE(kanji.head.size(), 6u);
    EXPECT_EQ(kanji.head[0], "kanji_note#1");
    EXPECT_EQ(kanji.head[1], std::to_string(KANJI_COLOUR));
    EXPECT_EQ(kanji.head[2], std::to_string(KANJI_LAYER));
    EXPECT_EQ(kanji.head[3], "1");
    EXPECT_EQ(kanji.codes, (std::vector<int>{3, 1601, 1602, 1701, 2, 1601, 1602, 0}));

    // The long text: six lines of 600 characters, then the seventh one pitch of
    // (2 x 1.5 - 1) x 3.5 = 7 per line further down.
    const Described& first = notes[1];
    const Described& second = notes[2];
    EXPECT_EQ(first.head[0], "LONG#1");
    EXPECT_EQ(second.head[0], "LONG#2");
    EXPECT_EQ(first.head[1], std::to_string(LONG_COLOUR));
    EXPECT_EQ(first.head[2], std::to_string(LONG_LAYER));
    ASSERT_EQ(first.lines.size(), 6u);
    for (int l = 0; l < 6; ++l) EXPECT_EQ(first.lines[l], long_line(l)) << l;
    EXPECT_EQ(second.lines, std::vector<std::string>{long_line(6)});
    EXPECT_NEAR(std::stod(first.head[5]), 100, 1e-9);
    EXPECT_NEAR(std::stod(second.head[5]), 100 - 6 * 7.0, 1e-9);
    // The aid text preferences each note kept: the text's height, width over height, spacing.
    std::istringstream prefs(first.text_prefs);
    std::string font;
    double size = 0, aspect = 0, gap = 0, spacing = 0;
    prefs >> font >> size >> aspect >> gap >> spacing;
    EXPECT_NE(font, "-") << first.text_prefs;
    EXPECT_NEAR(size, NOTE_CHAR_HEIGHT, 1e-9);
    EXPECT_NEAR(aspect, NOTE_CHAR_WIDTH / NOTE_CHAR_HEIGHT, 1e-9);
    EXPECT_NEAR(gap, 1.2, 1e-9);
    EXPECT_NEAR(spacing, NOTE_LINE_SPACING, 1e-9);
    EXPECT_EQ(second.text_prefs, first.text_prefs);

    // The same text written here renders to the strokes the reopened notes render to.
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("again.prt").c_str(), UF_PART_METRIC, &part), 0);
    tag_t tag = NULL_TAG;
    messages([&] { ASSERT_EQ(wr_text_ug(slots(), block_.num_ents, long_id_, &tag), 0); });
    std::ostringstream here;
    messages([&] {
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
            describe_note(part, t, here);
    });
    const std::vector<Described> written = notes_of(here.str());
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0].text_prefs, first.text_prefs) << "the same font and preferences";
    EXPECT_FALSE(first.strokes.empty());
    EXPECT_EQ(written[0].strokes, first.strokes);
    EXPECT_EQ(written[1].strokes, second.strokes);
}
