// The text renderer: hand-computed strokes of single glyphs, advances, the size, gap, slant,
// line spacing and font codes, escapes, symbols, frames and unknown codes; the callbacks in
// their order, the null and never-called slots; refused arguments and scripted statuses; and the
// font property the calibration rests on (every glyph's ink from x = 0 to at most its cell, so
// that a ten-character text measures the sum of its advances less the last gap).
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/nx/drafting/stroke_font.h"
#include "platform/nx/drafting/text_layout.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using namespace nx;

constexpr double kEps = 1e-9;

// One callback as the renderer made it: its kind ('P' push, 'F' set cfw, 'B' begin line, 'M'
// move, 'D' draw, 'A' arc, 'C' draw char, 'E' end line, 'Q' pop), position or centre, arc values,
// character or the cfw's font.
struct Event {
    char kind = 0;
    double x = 0, y = 0, z = 0;
    double radius = 0, start = 0, end = 0;
    int value = 0;
    double matrix[9] = {};
};

struct Recorder {
    std::vector<Event> events;
    int fail_at = -1; // the event whose callback answers non-zero
    int record(Event e)
    {
        events.push_back(e);
        return static_cast<int>(events.size()) - 1 == fail_at ? 1 : 0;
    }
    std::string kinds() const
    {
        std::string s;
        for (const Event& e : events) s += e.kind;
        return s;
    }
    std::vector<Event> of(char kind) const
    {
        std::vector<Event> out;
        for (const Event& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

Recorder& rec(void* user)
{
    return *static_cast<Recorder*>(user);
}

Event at(char kind, const double p[3])
{
    Event e;
    e.kind = kind;
    e.x = p[0];
    e.y = p[1];
    e.z = p[2];
    return e;
}

int on_begin(void* u)
{
    return rec(u).record({'B'});
}
int on_end(void* u)
{
    return rec(u).record({'E'});
}
int on_move(const double p[3], void* u, bool* output)
{
    *output = false;
    return rec(u).record(at('M', p));
}
int on_draw(const double p[3], void* u, bool* output)
{
    *output = false;
    return rec(u).record(at('D', p));
}
int on_arc(const double c[3], double r, double s, double e, void* u)
{
    Event ev = at('A', c);
    ev.radius = r;
    ev.start = s;
    ev.end = e;
    return rec(u).record(ev);
}
int on_char(const double p[3], char ch, void* u)
{
    Event e = at('C', p);
    e.value = static_cast<unsigned char>(ch);
    return rec(u).record(e);
}
int on_cfw(const int cfw[3], void* u)
{
    Event e;
    e.kind = 'F';
    e.value = cfw[1];
    return rec(u).record(e);
}
int on_push(const double m[9], void* u)
{
    Event e;
    e.kind = 'P';
    std::copy_n(m, 9, e.matrix);
    return rec(u).record(e);
}
int on_pop(void* u)
{
    return rec(u).record({'Q'});
}
int never(void* u)
{
    ADD_FAILURE() << "the seventh or thirteenth slot was called";
    return rec(u).record({'!'});
}

UF_DRF_render_callbacks_t all_callbacks()
{
    UF_DRF_render_callbacks_t cb;
    cb.begin_line = on_begin;
    cb.end_line = on_end;
    cb.set_to_position = on_move;
    cb.draw_to_position = on_draw;
    cb.draw_arc = on_arc;
    cb.draw_char = on_char;
    cb.unused_seventh = never;
    cb.set_cfw = on_cfw;
    cb.push_orientation = on_push;
    cb.pop_orientation = on_pop;
    cb.unused_thirteenth = never;
    return cb;
}

// Size 2 and aspect 0.5 (cell 1), gap 0.25 (advance 1.5), line spacing 1.5 (pitch 3), font 1,
// at (10, 20, 0).
UF_DRF_draft_aid_text_info_t text_info()
{
    UF_DRF_draft_aid_text_info_t info;
    info.size = 2;
    info.height = 2;
    info.aspect_ratio = 0.5;
    info.gap = 0.25;
    info.line_spacing = 1.5;
    info.text_font = 1;
    info.origin[0] = 10;
    info.origin[1] = 20;
    return info;
}

// The x extent of strokes as the writer measures them: every position, every arc's end points,
// cx + r when the arc passes angle 0 and cx - r when it passes pi.
struct Extent {
    double low = 1e300, high = -1e300;
    void add(double x)
    {
        low = std::min(low, x);
        high = std::max(high, x);
    }
    double width() const { return high - low; }
};

bool passes(double angle, double s, double e)
{
    const double turn = 2 * std::numbers::pi;
    for (double a = angle - 2 * turn; a <= angle + 2 * turn + kEps; a += turn)
        if (a >= s - kEps && a <= e + kEps) return true;
    return false;
}

Extent extent_of(const Recorder& r)
{
    Extent x;
    for (const Event& e : r.events) {
        if (e.kind == 'M' || e.kind == 'D') x.add(e.x);
        if (e.kind != 'A') continue;
        x.add(e.x + e.radius * std::cos(e.start));
        x.add(e.x + e.radius * std::cos(e.end));
        if (passes(0, e.start, e.end)) x.add(e.x + e.radius);
        if (passes(std::numbers::pi, e.start, e.end)) x.add(e.x - e.radius);
    }
    return x;
}

class Text_Render : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = load("render.prt", 0);
        note_ = first(part_, UF_drafting_entity_type);
    }

    // A part of a point (id 1) and a note (id 2) whose text at (10, 20, 0) has the angle.
    tag_t load(const std::string& name, double angle)
    {
        const std::string text =
            "QPRT version=1\n"
            "part file_id=\"" +
            name +
            "\" units=1 tolerance=0.01 modified=0 next_id=3 objects=2\n"
            "point id=1 at=0,0,0\n"
            "note id=2\n"
            "note_text of=@2 type=1 font=1 origin=10,20,0 size=2 height=2 gap=0.25 "
            "line_spacing=1.5 lines=\"A\" angle=" +
            std::to_string(angle) + "\n";
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), path(name).c_str(), &part, &message),
                  0)
            << message;
        return part;
    }

    static tag_t first(tag_t part, int type)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, type, &t), 0);
        return t;
    }

    int render(const std::vector<std::string>& lines, Recorder* r,
               const UF_DRF_draft_aid_text_info_t& info = text_info(),
               const UF_DRF_render_callbacks_t& cb = all_callbacks())
    {
        std::vector<char*> pointers;
        for (const std::string& l : lines) pointers.push_back(const_cast<char*>(l.c_str()));
        return UF_DRF_render_text(part_, note_, static_cast<int>(lines.size()), pointers.data(),
                                  &info, &cb, r);
    }

    Recorder rendered(const std::vector<std::string>& lines,
                      const UF_DRF_draft_aid_text_info_t& info = text_info())
    {
        Recorder r;
        EXPECT_EQ(render(lines, &r, info), 0);
        return r;
    }

    tag_t part_ = NULL_TAG;
    tag_t note_ = NULL_TAG;
};

void expect_at(const Event& e, char kind, double x, double y, const std::string& what)
{
    EXPECT_EQ(e.kind, kind) << what;
    EXPECT_NEAR(e.x, x, kEps) << what;
    EXPECT_NEAR(e.y, y, kEps) << what;
}

TEST_F(Text_Render, AGlyphsStrokesAreItsGridScaledToTheCellAndHeight)
{
    // 'A': (0,0) up to (0.5,1) down to (1,0), the bar from (0.25,0.5) to (0.75,0.5); cell 1,
    // height 2 from (10, 20).
    const Recorder r = rendered({"A"});
    EXPECT_EQ(r.kinds(), "PFBMDDMDCEQ");
    const std::vector<Event>& e = r.events;
    expect_at(e[3], 'M', 10, 20, "foot");
    expect_at(e[4], 'D', 10.5, 22, "apex");
    expect_at(e[5], 'D', 11, 20, "right foot");
    expect_at(e[6], 'M', 10.25, 21, "bar start");
    expect_at(e[7], 'D', 10.75, 21, "bar end");
    expect_at(e[8], 'C', 10, 20, "draw char at the cell's origin");
    EXPECT_EQ(e[8].value, 'A');
    EXPECT_EQ(e[1].value, 1) << "the text's font";
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    EXPECT_TRUE(std::equal(identity, identity + 9, e[0].matrix));
}

TEST_F(Text_Render, TheBlankSpansItsCellWithTwoMoves)
{
    const Recorder r = rendered({" "});
    EXPECT_EQ(r.kinds(), "PFBMMCEQ");
    expect_at(r.events[3], 'M', 10, 20, "cell start");
    expect_at(r.events[4], 'M', 11, 20, "cell end");
    EXPECT_NEAR(extent_of(r).width(), 1, kEps);
}

// Where each glyph's cell starts (its draw char) and its height (from the 'A' apex above it).
struct Placed {
    double x, y, height;
};
std::vector<Placed> placed(const Recorder& r)
{
    std::vector<Placed> out;
    const std::vector<Event>& e = r.events;
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].kind == 'C') {
            // An 'A' (five strokes before its char): its apex is two events after the foot.
            const double h = i >= 5 && e[i].value == 'A' ? e[i - 4].y - e[i - 5].y : 0;
            out.push_back({e[i].x, e[i].y, h});
        }
    return out;
}

TEST_F(Text_Render, CodesChangeSizeGapSpacingAndTheyHoldToTheEnd)
{
    // Base: height 2, cell 1, advance 1 + 0.25 x 2 = 1.5, pitch 2 x 1.5 = 3.
    const struct {
        const char* what;
        std::vector<std::string> lines;
        std::vector<Placed> want;
    } cases[] = {
        {"advance", {"AA"}, {{10, 20, 2}, {11.5, 20, 2}}},
        {"size 1.5: height 3, cell 1.5, advance 2.25",
         {"<C1.500>AA"},
         {{10, 20, 3}, {12.25, 20, 3}}},
        {"size back to the start", {"<C2>A<C>A"}, {{10, 20, 4}, {13, 20, 2}}},
        {"gap 2: advance 1 + 0.5 x 2", {"<G2.000>AA"}, {{10, 20, 2}, {12, 20, 2}}},
        {"two lines: pitch 3", {"A", "A"}, {{10, 20, 2}, {10, 17, 2}}},
        {"line spacing 2: pitch 6", {"<Z2>A", "A"}, {{10, 20, 2}, {10, 14, 2}}},
        {"size 2 in line 1: pitch 4 x 1.5, line 2 as big",
         {"<C2>A", "A"},
         {{10, 20, 4}, {10, 14, 4}}},
        {"density ignored", {"<D2>AA"}, {{10, 20, 2}, {11.5, 20, 2}}},
        {"out of range values change nothing",
         {"<C0>A<C-1>A<G-1>A<Z-2>A", "A"},
         {{10, 20, 2}, {11.5, 20, 2}, {13, 20, 2}, {14.5, 20, 2}, {10, 17, 2}}},
        {"an empty line still takes its pitch", {"", "A"}, {{10, 17, 2}}},
    };
    for (const auto& c : cases) {
        const std::vector<Placed> got = placed(rendered(c.lines));
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, kEps) << c.what << " glyph " << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, kEps) << c.what << " glyph " << i;
            EXPECT_NEAR(got[i].height, c.want[i].height, kEps) << c.what << " glyph " << i;
        }
    }
}

TEST_F(Text_Render, SlantShearsXByTheHeightAboveTheBaseline)
{
    // tan 45 = 1: the apex (0.5, 1) x cell 1, height 2 moves 2 to the right; feet stay.
    const Recorder r = rendered({"<I45.000>A"});
    const std::vector<Event> d = r.of('D');
    ASSERT_EQ(d.size(), 3u);
    expect_at(d[0], 'D', 12.5, 22, "apex");
    expect_at(d[1], 'D', 11, 20, "foot");
    expect_at(d[2], 'D', 11.75, 21, "bar end: 0.75 + 0.5 x 2");
    // A right angle is no slant: unchanged.
    expect_at(rendered({"<I90>A"}).of('D')[0], 'D', 10.5, 22, "apex");
}

TEST_F(Text_Render, EscapesSymbolsFramesAndUnknownCodes)
{
    const struct {
        const char* what;
        const char* line;
        std::vector<int> chars;
    } cases[] = {
        {"escapes", "$<$>$$", {'<', '>', '$'}},
        {"a dollar before another character", "$A", {'$', 'A'}},
        {"a lone dollar", "$", {'$'}},
        {"symbols: their codes",
         "<$s><O><&10><&15><&14><%PLUS><&DP>",
         {130, 131, 160, 164, 165, 171, 196}},
        {"frame and score codes draw nothing", "<&70><+><U>A<U><+><&90><&80><A>B<A>", {'A', 'B'}},
        {"an empty gap code is its characters", "<G>", {'<', 'G', '>'}},
        {"<+> outside a frame is a blank cell", "<+>A", {200, 'A'}},
        {"an unknown code is its characters", "<=>", {'<', '=', '>'}},
        {"an unclosed code too", "<C2", {'<', 'C', '2'}},
        {"a number that does not end the code", "<C2x>", {'<', 'C', '2', 'x', '>'}},
        {"a byte without a glyph is a box", "\x88\x9f", {0x88, 0x9f}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const Event& e : rendered({c.line}).of('C')) got.push_back(e.value);
        EXPECT_EQ(got, c.chars) << c.what;
    }
    // After a frame "<+>" draws again: "<+>" in "<&70>A<&90><+>" is a glyph.
    EXPECT_EQ(rendered({"<&70>A<&90><+>"}).of('C').size(), 2u);
}

TEST_F(Text_Render, AnArcGlyphDrawsItsCircleAndTurnsWithTheText)
{
    // 'O': a circle about (0.5, 0.5) of radius 0.5 (cell units): at angle 0 the centre is
    // (10.5, 21), the radius 0.5 x cell.
    const std::vector<Event> arcs = rendered({"O"}).of('A');
    ASSERT_EQ(arcs.size(), 1u);
    expect_at(arcs[0], 'A', 10.5, 21, "centre");
    EXPECT_NEAR(arcs[0].radius, 0.5, kEps);
    EXPECT_NEAR(arcs[0].start, 0, kEps);
    EXPECT_NEAR(arcs[0].end, 2 * std::numbers::pi, kEps);
    // The diameter symbol is a circle too.
    EXPECT_EQ(rendered({"<O>"}).of('A').size(), 1u);

    // A note text at 90 degrees, rendered with its text info as NX hands it out (the angle in
    // radians): the frame turns about the origin, (0.5, 1) goes to (-1, 0.5).
    part_ = load("turned.prt", 90);
    note_ = first(part_, UF_drafting_entity_type);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* asked = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note_, &count, &asked), 0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(asked[0].angle, std::numbers::pi / 2, kEps);
    UF_DRF_draft_aid_text_info_t turned = text_info();
    turned.angle = asked[0].angle;
    UF_DRF_free_text(count, &asked);
    const Recorder r = rendered({"O"}, turned);
    // The plane pushed is the annotation's (here the identity), not the turned text's axes.
    const Event& push = r.events[0];
    const double plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(push.matrix[i], plane[i]) << i;
    const std::vector<Event> a = r.of('A');
    ASSERT_EQ(a.size(), 1u);
    expect_at(a[0], 'A', 9, 20.5, "turned centre");
    EXPECT_NEAR(a[0].start, std::numbers::pi / 2, kEps);
    EXPECT_NEAR(a[0].end, 2.5 * std::numbers::pi, kEps);
    // The angle is the info's, not the note's: the same note rendered at angle 0 is upright, and
    // the upright note's text rendered at a quarter turn turns.
    expect_at(rendered({"O"}).of('A')[0], 'A', 10.5, 21, "the turned note's text upright");
    part_ = load("upright.prt", 0);
    note_ = first(part_, UF_drafting_entity_type);
    expect_at(rendered({"O"}, turned).of('A')[0], 'A', 9, 20.5, "the upright note's turned");
}

TEST_F(Text_Render, CallbacksComeInOrderAndFontChangesSetTheCfwAgain)
{
    const Recorder r = rendered({"I", "A<F2>I<F>I"});
    // I: one move and one draw; A: five strokes.
    EXPECT_EQ(r.kinds(), "PFBMDCEBMDDMDCFMDCFMDCEQ");
    std::vector<int> fonts;
    for (const Event& e : r.of('F')) fonts.push_back(e.value);
    EXPECT_EQ(fonts, (std::vector<int>{1, 2, 1}));
    // "<C><F>" goes back to both the start size and font.
    const Recorder back = rendered({"<C2><F3>A<C><F>A"});
    std::vector<int> back_fonts;
    for (const Event& e : back.of('F')) back_fonts.push_back(e.value);
    EXPECT_EQ(back_fonts, (std::vector<int>{1, 3, 1}));
    EXPECT_NEAR(placed(back)[1].height, 2, kEps);
}

int on_move_keep(const double p[3], void* u, bool*)
{
    return rec(u).record(at('M', p));
}

// The flags the position callbacks leave are journalled in drawing order; with the user data
// every callback is given (the record the caller handed in).
TEST_F(Text_Render, ThePositionCallbacksOutputFlagsAreJournalled)
{
    nx_journal_clear();
    Recorder r;
    EXPECT_EQ(render({"I"}, &r), 0);
    std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("position_outputs=[0, 0]"), std::string::npos) << journal;
    // A move that leaves its flag true: 1 for it, 0 for the draw.
    UF_DRF_render_callbacks_t cb = all_callbacks();
    cb.set_to_position = on_move_keep;
    nx_journal_clear();
    EXPECT_EQ(render({"I"}, &r, text_info(), cb), 0);
    journal = nx_journal_text();
    EXPECT_NE(journal.find("position_outputs=[1, 0]"), std::string::npos) << journal;
    // No position callbacks: nothing to journal.
    UF_DRF_render_callbacks_t chars;
    chars.draw_char = on_char;
    nx_journal_clear();
    EXPECT_EQ(render({"I"}, &r, text_info(), chars), 0);
    journal = nx_journal_text();
    EXPECT_EQ(journal.find("position_outputs"), std::string::npos) << journal;
    EXPECT_NE(journal.find("UF_DRF_render_text"), std::string::npos) << journal;
}

// The strokes the renderer draws for a note's own text fill the note's text box: 'H' inks its
// cell from the baseline to the cap height, so "HH" over "H" spans 1.5 + 1 across (advance,
// cell) and from the first line's tops (20 + 2) down to the second baseline (20 - 3).
TEST_F(Text_Render, TheStrokesOfANotesTextSpanItsTextBox)
{
    const std::string text =
        "QPRT version=1\n"
        "part file_id=\"box\" units=1 tolerance=0.01 modified=0 next_id=2 objects=1\n"
        "note id=1\n"
        "note_text of=@1 type=1 font=1 origin=10,20,0 size=2 height=2 gap=0.25 "
        "line_spacing=1.5 aspect=0.5 lines=\"HH\\nH\"\n";
    std::string message;
    ASSERT_EQ(
        nx_load_part_text(text.data(), text.size(), path("box.prt").c_str(), &part_, &message), 0)
        << message;
    note_ = first(part_, UF_drafting_entity_type);
    int count = 0;
    UF_DRF_draft_aid_text_info_t* infos = nullptr;
    ASSERT_EQ(UF_DRF_ask_draft_aid_text_info(note_, &count, &infos), 0);
    ASSERT_EQ(count, 1);
    std::vector<std::string> lines;
    for (int k = 0; k < infos[0].num_lines; ++k) lines.push_back(infos[0].text[k].string);
    Recorder r;
    EXPECT_EQ(render(lines, &r, infos[0]), 0);
    UF_DRF_free_text(count, &infos);
    double low[2] = {1e300, 1e300}, high[2] = {-1e300, -1e300};
    for (const Event& e : r.events)
        if (e.kind == 'M' || e.kind == 'D') {
            low[0] = std::min(low[0], e.x), high[0] = std::max(high[0], e.x);
            low[1] = std::min(low[1], e.y), high[1] = std::max(high[1], e.y);
        }
    double corner[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(note_, corner, &length, &height), 0);
    EXPECT_NEAR(corner[0], 10, kEps);
    EXPECT_NEAR(corner[1], 22, kEps);
    EXPECT_NEAR(length, 2.5, kEps);
    EXPECT_NEAR(height, 5, kEps);
    EXPECT_NEAR(low[0], corner[0], kEps);
    EXPECT_NEAR(high[0], corner[0] + length, kEps);
    EXPECT_NEAR(high[1], corner[1], kEps);
    EXPECT_NEAR(low[1], corner[1] - height, kEps);
}

TEST_F(Text_Render, NullCallbacksAreSkipped)
{
    UF_DRF_render_callbacks_t only_chars;
    only_chars.draw_char = on_char;
    Recorder r;
    EXPECT_EQ(render({"AO", "B"}, &r, text_info(), only_chars), 0);
    EXPECT_EQ(r.kinds(), "CCC");
    UF_DRF_render_callbacks_t none;
    EXPECT_EQ(render({"AO"}, &r, text_info(), none), 0);
}

TEST_F(Text_Render, ACallbackAnsweringNonZeroEndsTheRendering)
{
    for (int fail_at : {0, 3, 8}) {
        Recorder r;
        r.fail_at = fail_at;
        EXPECT_EQ(render({"A", "B"}, &r), NX_status_bad_value) << fail_at;
        EXPECT_EQ(static_cast<int>(r.events.size()), fail_at + 1) << "nothing after it";
    }
}

TEST_F(Text_Render, BadArgumentsAreRefusedAndNothingIsDrawn)
{
    const tag_t other = load("other.prt", 0);
    const tag_t point = first(part_, UF_point_type);
    const UF_DRF_render_callbacks_t cb = all_callbacks();
    char line[] = "A";
    char* lines[] = {line};
    char* null_line[] = {nullptr};
    UF_DRF_draft_aid_text_info_t no_size = text_info(), no_aspect = text_info(),
                                 bad_gap = text_info(), bad_angle = text_info();
    bad_angle.angle = std::numeric_limits<double>::infinity();
    no_size.size = 0;
    no_aspect.aspect_ratio = -1;
    bad_gap.gap = std::nan("");
    const UF_DRF_draft_aid_text_info_t good = text_info();
    const struct {
        const char* what;
        tag_t part, annotation;
        int n;
        char** lines;
        const UF_DRF_draft_aid_text_info_t* info;
        const UF_DRF_render_callbacks_t* cb;
        int status;
    } cases[] = {
        {"no info", part_, note_, 1, lines, nullptr, &cb, NX_status_null_argument},
        {"no callbacks", part_, note_, 1, lines, &good, nullptr, NX_status_null_argument},
        {"no lines", part_, note_, 1, nullptr, &good, &cb, NX_status_null_argument},
        {"a null line", part_, note_, 1, null_line, &good, &cb, NX_status_null_argument},
        {"a negative count", part_, note_, -1, lines, &good, &cb, NX_status_bad_value},
        {"size 0", part_, note_, 1, lines, &no_size, &cb, NX_status_bad_value},
        {"aspect below 0", part_, note_, 1, lines, &no_aspect, &cb, NX_status_bad_value},
        {"a gap not finite", part_, note_, 1, lines, &bad_gap, &cb, NX_status_bad_value},
        {"an angle not finite", part_, note_, 1, lines, &bad_angle, &cb, NX_status_bad_value},
        {"no part", NULL_TAG, note_, 1, lines, &good, &cb, NX_status_not_part},
        {"an object as the part", note_, note_, 1, lines, &good, &cb, NX_status_not_part},
        {"no annotation", part_, NULL_TAG, 1, lines, &good, &cb, NX_status_bad_tag},
        {"a point", part_, point, 1, lines, &good, &cb, NX_status_wrong_type},
        {"another part's note", other, note_, 1, lines, &good, &cb, NX_status_bad_value},
    };
    for (const auto& c : cases) {
        Recorder r;
        EXPECT_EQ(UF_DRF_render_text(c.part, c.annotation, c.n, c.lines, c.info, c.cb, &r),
                  c.status)
            << c.what;
        EXPECT_TRUE(r.events.empty()) << c.what;
    }
    // No lines at all: the orientation pushed and popped, the cfw set, nothing else.
    Recorder r;
    EXPECT_EQ(UF_DRF_render_text(part_, note_, 0, nullptr, &good, &cb, &r), 0);
    EXPECT_EQ(r.kinds(), "PFQ");
}

TEST_F(Text_Render, AScriptedStatusAnswersThatUseAndDrawsNothing)
{
    ASSERT_EQ(nx_inject_faults("UF_DRF_render_text=ifail:947004@2"), 0);
    Recorder first_use, second_use, third_use;
    EXPECT_EQ(render({"A"}, &first_use), 0);
    EXPECT_EQ(render({"A"}, &second_use), 947004);
    EXPECT_EQ(render({"A"}, &third_use), 0);
    EXPECT_FALSE(first_use.events.empty());
    EXPECT_TRUE(second_use.events.empty());
    EXPECT_EQ(third_use.kinds(), first_use.kinds());
}

TEST_F(Text_Render, ANoteLinesUc5574LengthIsItsDrawnWidthIn64thsOfTheCharacterWidth)
{
    // Size 2, aspect 0.5: character width 1, advance 1.5. B inks its whole cell: "AB" spans
    // 1.5 + 1; "<C2>A" is twice as wide as the start width; 'I' slanted 45 degrees leans 2 (its
    // top at height 2); 'O' spans its cell; 'C' (45..315 degrees about 0.5, radius 0.5) reaches
    // 0.5 + 0.5 cos 45 = 0.8536 at its ends.
    const std::string text = "QPRT version=1\n"
                             "part file_id=\"len\" units=1 tolerance=0.01 modified=0 next_id=3 "
                             "objects=2\n"
                             "note id=1\n"
                             "note_text of=@1 type=1 font=1 origin=0,0,0 size=2 height=2 "
                             "gap=0.25 line_spacing=1.5 aspect=0.5 "
                             "lines=\"AB\\n\\nO\\nC\\n<I45>I\\n<I0><C2>A\"\n"
                             "note id=2\n"
                             "note_text of=@2 type=1 font=1 origin=0,0,0 size=2 height=2 "
                             "gap=0.25 line_spacing=1.5 aspect=0 lines=\"AB\"\n";
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("len.prt").c_str(), &part, &message),
              0)
        << message;
    const int kTexts[NX_ANN_MASK_SIZE] = {0, 0, 1, 0};
    const struct {
        int note, segment, length;
    } cases[] = {{0, 1, 160}, {0, 2, 0},   {0, 3, 64}, {0, 4, 55},
                 {0, 5, 128}, {0, 6, 128}, {1, 1, 0}};
    std::vector<tag_t> notes;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &t) == 0 && t != NULL_TAG;)
        notes.push_back(t);
    ASSERT_EQ(notes.size(), 2u);
    for (const auto& c : cases) {
        int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        ASSERT_EQ(UF_DRF_ask_ann_data(&notes[static_cast<size_t>(c.note)], kTexts, &cycle, data,
                                      &type, &form, &segments, origin, &angle),
                  0);
        char line[NX_ANN_TEXT_BUFSIZE];
        int length = -1;
        EXPECT_EQ(uc5574(c.segment, data, line, &length), 0);
        EXPECT_EQ(length, c.length) << c.note << " " << c.segment << " " << line;
    }
    // The renderer draws "AB" over the same width.
    part_ = part;
    note_ = notes[0];
    EXPECT_NEAR(extent_of(rendered({"AB"})).width(), 160.0 / 64, kEps);
}

// --- The font itself.

Extent glyph_extent(int code)
{
    Extent x;
    for (const Glyph_Stroke& s : stroke_glyph(code).strokes) {
        if (s.kind != Stroke_Kind::arc) {
            x.add(s.x);
            continue;
        }
        x.add(s.x + s.radius * std::cos(s.start));
        x.add(s.x + s.radius * std::cos(s.end));
        if (passes(0, s.start, s.end)) x.add(s.x + s.radius);
        if (passes(std::numbers::pi, s.start, s.end)) x.add(s.x - s.radius);
    }
    return x;
}

bool same_strokes(const Glyph& a, const Glyph& b)
{
    if (a.strokes.size() != b.strokes.size()) return false;
    for (size_t i = 0; i < a.strokes.size(); ++i) {
        const Glyph_Stroke &s = a.strokes[i], &t = b.strokes[i];
        if (s.kind != t.kind || s.x != t.x || s.y != t.y || s.radius != t.radius ||
            s.start != t.start || s.end != t.end)
            return false;
    }
    return true;
}

TEST(Stroke_Font, EveryGlyphsInkStartsAtItsCellsLeftAndStaysInIt)
{
    for (int code = 0; code < STROKE_GLYPH_COUNT; ++code) {
        const Extent x = glyph_extent(code);
        ASSERT_FALSE(stroke_glyph(code).strokes.empty()) << code;
        EXPECT_NEAR(x.low, 0, kEps) << code;
        EXPECT_LE(x.high, 1 + kEps) << code;
    }
    EXPECT_NEAR(glyph_extent(STROKE_BLANK).high, 1, kEps) << "the blank spans its cell";
    EXPECT_EQ(&stroke_glyph(-1), &stroke_glyph(STROKE_GLYPH_BOX));
    EXPECT_EQ(&stroke_glyph(1000), &stroke_glyph(STROKE_GLYPH_BOX));
    EXPECT_TRUE(same_strokes(stroke_glyph(128), stroke_glyph(STROKE_GLYPH_BOX)))
        << "no NX text code";
    EXPECT_TRUE(same_strokes(stroke_glyph(0x88), stroke_glyph(STROKE_GLYPH_BOX)));
}

TEST(Stroke_Font, EachSymbolAndCharacterHasAGlyphOfItsOwn)
{
    const char* names[] = {"$s",  "O",  "$t", "#c", "%CLINE", "#b",    "#d",     "#e",  "#g",
                           "#h",  "J",  "(",  ")",  "#f",     "&1",    "&9",     "&13", "&15",
                           "&14", "M",  "S",  "E",  "P",      "%PLUS", "%MINUS", "&S",  "&T",
                           "&F",  "&E", "&C", "&G", "&N",     "&X",    "&A",     "&DP"};
    std::vector<int> codes;
    for (const char* n : names) {
        const int code = stroke_symbol_code(n);
        EXPECT_GE(code, STROKE_SYMBOL_FIRST) << n;
        codes.push_back(code);
    }
    EXPECT_EQ(stroke_symbol_code("&15"), 164);
    EXPECT_EQ(stroke_symbol_code("&14"), 165);
    EXPECT_EQ(stroke_symbol_code("+"), STROKE_SPACER);
    EXPECT_EQ(stroke_symbol_code("&16"), 0);
    EXPECT_EQ(stroke_symbol_code(""), 0);
    for (int c = STROKE_BLANK + 1; c <= STROKE_PRINTABLE_LAST; ++c) codes.push_back(c);
    for (size_t i = 0; i < codes.size(); ++i)
        for (size_t j = i + 1; j < codes.size(); ++j)
            EXPECT_FALSE(same_strokes(stroke_glyph(codes[i]), stroke_glyph(codes[j])))
                << codes[i] << " and " << codes[j];
}

// The calibration's list: 32..126, 130..133, 137, 139, 150..165, 167..176, 200, as their NX
// texts.
std::vector<std::string> calibration_texts()
{
    std::vector<std::string> out;
    for (int c = 32; c <= 126; ++c) {
        if (c == '<' || c == '>' || c == '$')
            out.push_back(std::string("$") + char(c));
        else
            out.push_back(std::string(1, char(c)));
    }
    for (const char* s : {"<$s>", "<O>", "<$t>", "<#c>", "<#b>", "<#d>", "<#f>"}) out.push_back(s);
    for (int k = 1; k <= 13; ++k) out.push_back("<&" + std::to_string(k) + ">");
    for (const char* s : {"<&15>", "<&14>", "<M>", "<S>", "<E>", "<P>", "<%PLUS>", "<%MINUS>",
                          "<&S>", "<&T>", "<&F>", "<&E>", "<+>"})
        out.push_back(s);
    return out;
}

TEST_F(Text_Render, TenCharactersMeasureTheirAdvancesLessTheLastGap)
{
    // Width 1, height 1, spacing 1 as the calibration writes its notes.
    UF_DRF_draft_aid_text_info_t info = text_info();
    info.size = 1;
    info.aspect_ratio = 1;
    info.gap = 1;
    const std::vector<std::string> texts = calibration_texts();
    ASSERT_EQ(texts.size(), 128u);
    std::vector<double> advance, gap;
    for (const std::string& t : texts) {
        const double w1 = extent_of(rendered({t}, info)).width();
        const double w2 = extent_of(rendered({t + t}, info)).width();
        advance.push_back(w2 - w1);
        gap.push_back(w2 - 2 * w1);
        EXPECT_NEAR(w2 - w1, 2, kEps) << t << ": cell 1 plus gap 1";
    }
    for (size_t start = 0; start < 120; start += 10) {
        std::string ten;
        double calced = 0;
        for (size_t k = start; k < start + 10; ++k) {
            ten += texts[k];
            calced += advance[k];
        }
        calced -= gap[start + 9];
        EXPECT_NEAR(extent_of(rendered({ten}, info)).width(), calced, 1e-9) << ten;
    }
}

TEST(Text_Layout, AnyBytesLayOutWithoutASession)
{
    Text_Layout_Start start{1, 1, 0.5, 1, 1};
    std::string all;
    for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
    const char* lines[] = {all.c_str(), "<<<>>>$", "<&70><+><+><&90>", "<F99999999999>A"};
    const std::vector<Laid_Line> out = lay_out_text(start, 4, lines);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_GE(out[0].glyphs.size(), 200u);
    EXPECT_EQ(out[2].glyphs.size(), 0u);
    ASSERT_EQ(out[3].glyphs.size(), 1u);
    EXPECT_EQ(out[3].glyphs[0].font, 1) << "a font past an int is no font";
}

} // namespace
