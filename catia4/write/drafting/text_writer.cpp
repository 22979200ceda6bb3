/*
 * Writes the texts of a dimension record, either as standalone text elements or into a symbol
 * buffer. Both entry functions build a Writer and, when the slot holds a dimension, pass it to
 * write_texts. Each text block then gets a Placement, its sub-texts are gathered into Groups, and
 * split_text_runs cuts each group into runs. write_run places a run, creates it and adds its frame
 * and score lines. The Placement carries the position from run to run, so runs must be written in
 * order. Once stopped is set no further run is begun. The entry functions return 0 in every case.
 */
#include "catia4/write/drafting/text_writer.h"

#include <cmath>
#include <cstring>

#include "catia4/read/appearance/fonts.h"
#include "catia4/write/drafting/dimension_writer.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/text_records.h"
#include "catia4/write/drafting/text_runs.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_keywords.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double FRAME_PITCH_FACTOR = 1.5;
constexpr double FRAMED_HEIGHT_FACTOR = 0.75;
constexpr double CUMULATIVE_FACTOR = 1.2;
constexpr double MERGE_SHIFT_FACTOR = 0.9;
constexpr double SAME_LINE_Y = 0.1;
constexpr double SCORE_THROUGH = 0.5, SCORE_OVER = 1.0;
constexpr int SCORE_UNDEFINED = -1, SCORE_TYPE_THROUGH = 1, SCORE_TYPE_OVER = 2;
constexpr int BLANK = 32;
constexpr char MIRRORED_BOTH = 'b';
constexpr int SYMBOL_TEXT_JUSTIFICATION = 3;
constexpr const char* KANJI_GRAPHISM = "CHR_KANJ";

// What one call shares between its phases.
struct Writer {
    GCO_Data* slots = nullptr;
    int gco_id = 0;
    GCO_Dimension2* dim = nullptr;
    std::vector<int>* flags = nullptr;
    double scale = 1.0;
    bool symbol = false;
    // The symbol member's.
    Catia_Symbol_Buffer* buffer = nullptr;
    bool has_override = false;
    int override_colour = 0;
    bool merging = true, cumulative = true;
    double sum_x = 0.0, sum_y = 0.0, size = 0.0;
    int runs = 0;
    Catia_Charset_List sets;
    bool stopped = false;
    std::vector<int32_t> text_elements; // the standalone elements of the text being written
};

// The place of the runs of one text.
struct Placement {
    const Gco_char_block2* block = nullptr;
    double c = 1.0, s = 0.0;
    double x = 0.0, y = 0.0;           // where the next run goes
    double line_x = 0.0, line_y = 0.0; // the start of the current line
    bool first = true;                 // the text's first run is still to come
    int prev_nline = 0;
};

// The sub-texts j..last of one text written as one string.
struct Group {
    int first = 0, last = 0;
    std::vector<int32_t> chars; // the working copy (the symbol member's)
    // True once a further sub-text has joined; place_run shifts only such groups.
    bool merged = false;
};

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// A string without a character array counts as empty whatever its nchars says, so a result above 0
// means that gco_chars[0] can be read.
int nchars_of(const GCO_Dim2_Subtext& st)
{
    return st.string != nullptr && st.string->gco_chars != nullptr ? st.string->nchars : 0;
}

// Adds a column base of 1, 4 or 7 to a row offset of 0, 1 or 2: 'c' with 'm' gives 4 + 1 = 5, 'r'
// with 'b' gives 7 + 2 = 9. A bad letter is reported but does not stop the text; two bad letters
// give 1 + 2 = 3.
int justification_code(const GCO_Dim2_Block_Params& p)
{
    int h = 1, v = 2; // kept after a bad letter
    switch (p.justification) {
    case 'l': h = 1; break;
    case 'c': h = 4; break;
    case 'r': h = 7; break;
    default: print_error_message("Error with Horizontal justification\n");
    }
    switch (p.vjustification) {
    case 't': v = 0; break;
    case 'm': v = 1; break;
    case 'b': v = 2; break;
    default: print_error_message("Error with Vertical justification\n");
    }
    return h + v;
}

// ---------------------------------------------------------------- lines of frames and scores

struct Line_Look {
    int thickness = 2, line_type = 1, colour = 0;
};

Line_Look look_of(const Writer& w, int density, double width, int font, int colour)
{
    Line_Look look;
    // width is a by-value parameter, so passing its address cannot change the frame or score
    // record it came from.
    look.thickness = map_line_density_catia(density, &width);
    look.line_type = map_line_font_catia(font);
    // The override colour replaces the line's own only in a symbol; standalone lines keep the
    // colour of their record.
    look.colour = w.symbol && w.has_override ? w.override_colour : colour;
    return look;
}

// One frame or score line: 0, or the failed status (the symbol member's).
int write_line(Writer& w, const double a[2], const double b[2], const Line_Look& look,
               const char* what)
{
    if (w.symbol) {
        const Catia_Symbol_Pen pen{look.thickness, look.line_type, 0, look.colour};
        const int status = append_symbol_line_catia(a, 1, b, 1, pen, w.buffer);
        // The append yields no element number, so the slot is mapped with the placeholder, and
        // only after a success.
        if (status == 0) w.slots[w.gco_id].tg_id = map_catia_tgid(w.gco_id, CATIA_JELE_PLACEHOLDER);
        return status;
    }
    int32_t element = 0;
    int status = 0;
    put_2d_line_catia(a, 1, b, 1, &element, &status);
    if (status != 0) return status;
    // The line exists from here on. A failed thickness, style or colour is reported only, and the
    // line still counts as written.
    int attribute = 0;
    put_thickness_catia(element, look.thickness, &attribute);
    if (attribute != 0)
        print_error_message("Error %d failed to modify %s thickness\n", attribute, what);
    attribute = 0;
    put_line_style_catia(element, look.line_type, &attribute);
    if (attribute != 0)
        print_error_message("Error %d failed to modify %s style\n", attribute, what);
    put_colour_catia(element, look.colour, &attribute);
    if (attribute != 0)
        print_error_message("Error %d failed to modify %s colour\n", attribute, what);
    return 0;
}

// The run's text box: its lower left corner P0 = P - (dx, dy) turned, W
// long and a pitch high.
void write_frame(Writer& w, const GCO_Dim2_Subtext& st, const Placement& p, const double at[2],
                 double width, double pitch, int* last)
{
    const GCO_Text_Frame& f = *st.frame;
    // A frame that already has graphics of its own is not drawn again; their indices go to the
    // flag list instead.
    if (f.ngraphics >= 1) {
        clear_graphic_flags_catia(f.graphics, f.ngraphics, w.flags);
        return;
    }
    const double dx = st.params.width * (st.params.inter_char_spacing - 1.0);
    const double dy = st.params.height * (st.params.line_spacing - 1.0);
    const double c = p.c, s = p.s;
    // The offset (dx, dy) is turned by the text angle before it is subtracted. At angle 0 with
    // width 2, character spacing 1.5, height 4 and line spacing 1.25, dx = 2 x 0.5 = 1 and dy = 4
    // x 0.25 = 1, so the corner lies one unit left of and one below the run's position.
    const double p0[2] = {at[0] - (dx * c - dy * s), at[1] - (dx * s + dy * c)};
    const double p1[2] = {p0[0] + width * c, p0[1] + width * s};
    const double p2[2] = {p1[0] - pitch * s, p1[1] + pitch * c};
    const double p3[2] = {p0[0] - pitch * s, p0[1] + pitch * c};
    const Line_Look look = look_of(w, f.line_density, f.line_width, f.line_font, f.colour);
    // The first corner is repeated at the end so that four consecutive pairs close the box.
    const double* corners[5] = {p0, p1, p2, p3, p0};
    for (int k = 0; k < 4; ++k) *last = write_line(w, corners[k], corners[k + 1], look, "frame");
}

void write_score(Writer& w, const GCO_Dim2_Subtext& st, int nchars, const Placement& p,
                 const double at[2], double width, double pitch, int* last)
{
    const GCO_Text_Score* score = st.score;
    if (nchars <= 0 || score == nullptr || score->type == SCORE_UNDEFINED) return;
    if (score->graphics >= 0) {
        clear_graphic_flags_catia(&score->graphics, 1, w.flags);
        return;
    }
    // Half the offsets that write_frame uses, so a score starts between the run's position and the
    // frame's corner.
    const double dx = st.params.width * (st.params.inter_char_spacing - 1.0) / 2.0;
    const double dy = st.params.height * (st.params.line_spacing - 1.0) / 2.0;
    const double k = score->type == SCORE_TYPE_THROUGH ? SCORE_THROUGH
                     : score->type == SCORE_TYPE_OVER  ? SCORE_OVER
                                                       : 0.0;
    // The lift runs at right angles to the baseline. With a pitch of 5 at angle 0, a line through
    // the text rises 2.5 and a line over it 5; other types stay at the bottom.
    const double c = p.c, s = p.s, lift[2] = {-k * pitch * s, k * pitch * c};
    const double s0[2] = {at[0] - (dx * c - dy * s) + lift[0], at[1] - (dx * s + dy * c) + lift[1]};
    const double s1[2] = {s0[0] + width * c, s0[1] + width * s};
    const Line_Look look =
        look_of(w, score->line_density, score->line_width, score->line_font, score->colour);
    *last = write_line(w, s0, s1, look, "score");
}

// ---------------------------------------------------------------- one run

bool framed_small_font(const char* graphism)
{
    // The graphisms of the three sets with wide characters; write_run lowers their height inside a
    // frame. The splitter's fallback run is also "CHR_DSFT" and so is included.
    return std::strcmp(graphism, "CHR_DSFT") == 0 || std::strcmp(graphism, "CHR_DSIS") == 0 ||
           std::strcmp(graphism, "CHR_DSES") == 0;
}

// Step 4: where the run goes.
void place_run(const Writer& w, Placement& p, const GCO_Dim2_Subtext& st, const Group& g,
               const Catia_Text_Run& run, double pitch, double cum)
{
    if (st.origin_in_use == DIM2_ORIGIN_ABSOLUTE) {
        // An absolute sub-text ignores the position left by earlier runs. cum moves it along the
        // baseline and is 0 except for later runs in a symbol.
        p.x = st.origin.x + cum * p.c;
        p.y = st.origin.y + cum * p.s;
        const char just = p.block->params.justification;
        if (w.symbol && g.merged && just != 'l') {
            // The origin belongs to the group's first sub-text alone, so text that is not
            // left-justified moves by the characters gained in merging. A run of 10 whose first
            // sub-text had 4, at width 2 and angle 0, shifts 6 x 2 x 0.9 = 10.8, or 5.4 when
            // centred.
            double shift =
                (run.length - nchars_of(st)) * st.params.width * MERGE_SHIFT_FACTOR * p.c;
            if (just == 'c') shift /= 2.0;
            p.x += shift;
        }
    } else if (p.first) {
        const double lines = p.block->nlines - 1;
        // Starts high enough for the last line to land on the block's origin: three lines with
        // pitch 5 at angle 0 start at origin.y + 10. The turned form keeps this true at other
        // angles.
        p.x = p.block->origin.x - lines * pitch * p.s;
        p.y = p.block->origin.y + lines * pitch * p.c;
        p.line_x = p.x;
        p.line_y = p.y;
    } else if (st.nline > p.prev_nline) {
        // Steps from the start of the line, not from the current position, which has already moved
        // along by the widths of the runs. A sub-text on the same line falls through and continues
        // where the last run ended.
        p.line_x += pitch * p.s;
        p.line_y -= pitch * p.c;
        p.x = p.line_x;
        p.y = p.line_y;
    }
}

// Step 6: the text element; 0 and its element, or the failed status.
int create_run(Writer& w, const GCO_Dim2_Subtext& st, const Placement& p, const Catia_Text_Run& run,
               double height, int32_t* element)
{
    const unsigned char blank = BLANK;
    // An empty run is written as one blank, so an empty sub-text still gets a text element.
    const int n = run.length > 0 ? run.length : 1;
    const unsigned char* chars = run.length > 0 ? run.chars : &blank;
    const double degrees = p.block->params.base_angle * 180.0 / PI;
    // The encoders read this from the shared state, so it must be set before the create call and
    // cleared after it, or later runs would be stored as Kanji too.
    catia_text_state.kanji = std::strcmp(run.graphism, KANJI_GRAPHISM) == 0;
    int status = 0;
    if (w.symbol) {
        const int colour = w.has_override ? w.override_colour : st.params.colour;
        append_symbol_text_catia(p.x, p.y, degrees, n, chars, height, st.params.width * w.scale,
                                 colour, run.graphism, st.params.font_id, w.buffer, &status);
        if (status == 0) w.slots[w.gco_id].tg_id = map_catia_tgid(w.gco_id, CATIA_JELE_PLACEHOLDER);
    } else {
        Catia_Text_Font_State& font = catia_text_state.font;
        // Must come before the element is created, and its result must last until the amendments
        // in finish_standalone, which read the same font state.
        font.number = note_used_font(run.graphism, st.params.font_id, &font.kind, &font.factors[0],
                                     &font.factors[1], &font.factors[2]);
        create_text_element_catia(p.x, p.y, degrees, n, chars, element, &status);
        if (status == 0) {
            // A text of several runs maps the slot again for each element, so the slot keeps the
            // value from the last one created.
            w.slots[w.gco_id].tg_id = map_catia_tgid(w.gco_id, *element);
            w.text_elements.push_back(*element);
        }
    }
    catia_text_state.kanji = false;
    if (status != 0) print_error_message("Error text create failed\n");
    return status;
}

// Steps 9 and 12 of a standalone text: its colour and its amendments; false
// when the font amendment failed.
bool finish_standalone(const GCO_Dim2_Subtext& st, const Catia_Text_Run& run, int32_t element,
                       double q)
{
    if (tracing()) print_debug_message("DEBUG Colour = %i\n", st.params.colour);
    int status = 0;
    put_colour_catia(element, st.params.colour, &status);
    if (status != 0) print_error_message("Error %d failed to set text colour\n", status);
    amend_text_size_catia(element, st.params.height, st.params.width, &status);
    if (status != 0) print_error_message("Error Dependant graphism text amend failed\n");
    // q is the height after the framed reduction, if there was one, while the size amendment above
    // takes the sub-text's own height.
    amend_text_font_catia(element, run.graphism, q, &status);
    if (status == 0) return true;
    print_error_message("Error text amend failed\n");
    return false;
}

void write_run(Writer& w, Placement& p, const GCO_Dim2_Subtext& st, const Group& g,
               const Catia_Text_Run& run, int first_char)
{
    const GCO_Dim2_Subtext_Params& prm = st.params;
    if (tracing()) print_debug_message("Using graphism %s\n", run.graphism);
    // A frame widens the spacing part of the pitch: height 4 with line spacing 1.5 gives 4 x (1 +
    // 1.5 x 0.5) = 7 framed and 6 unframed.
    const double pitch = st.frame != nullptr
                             ? prm.height * (1.0 + FRAME_PITCH_FACTOR * (prm.line_spacing - 1.0))
                             : prm.height * prm.line_spacing;
    // A text element's height is read back as stored, whatever the scale of
    // its view: a dimension's text keeps its own height. A symbol's member
    // texts take the symbol's scale.
    double height = w.symbol ? prm.height * w.scale : prm.height;
    if (st.frame != nullptr && framed_small_font(run.graphism)) height *= FRAMED_HEIGHT_FACTOR;
    double cum = 0.0;
    if (w.symbol && first_char > 0 && w.cumulative) {
        print_info_message("INFO : cumulative text adjustment applied\n");
        // Estimates the room taken by the group's earlier runs from their character count: 5
        // characters of width 2 at spacing 1 give 5 x 2 x 1.2 = 12.
        cum = first_char * prm.width * CUMULATIVE_FACTOR * prm.inter_char_spacing;
    }
    place_run(w, p, st, g, run, pitch, cum);
    // Taken before the position advances, because the frame and the score belong to the start of
    // this run.
    const double at[2] = {p.x, p.y};
    int32_t element = 0;
    int last = create_run(w, st, p, run, height, &element);
    // Kept apart from last, which the frame and score calls may overwrite, since the amendments
    // need an element that really was created.
    const bool created = last == 0;
    if (w.symbol) {
        w.sum_x += p.x;
        w.sum_y += p.y;
        ++w.runs;
        w.size = std::fmax(w.size, (std::fabs(run.width) + std::fabs(pitch)) / 4.0);
    }
    // Relative runs follow one another along the baseline; for a text at 90 degrees only y grows.
    if (st.origin_in_use != DIM2_ORIGIN_ABSOLUTE) {
        p.x += run.width * p.c;
        p.y += run.width * p.s;
    }
    p.first = false;
    p.prev_nline = st.nline;
    if (st.frame != nullptr) write_frame(w, st, p, at, run.width, pitch, &last);
    write_score(w, st, static_cast<int>(g.chars.size()), p, at, run.width, pitch, &last);
    // In a symbol a failed status in last ends the writing. For a standalone text only a failed
    // font amendment does; a run that could not be created is passed over.
    if (w.symbol) {
        if (last != 0) w.stopped = true;
    } else if (created && !finish_standalone(st, run, element, height)) {
        w.stopped = true;
    }
}

// ---------------------------------------------------------------- groups and texts

// Whether the next sub-text joins the group of sub-text j (the symbol member).
bool joins(const Writer& w, const Gco_char_block2& b, const Group& g, const GCO_Dim2_Subtext& next)
{
    // Candidates are compared with the group's first sub-text, not with the one before them, so
    // small differences in y cannot add up along a long group.
    const GCO_Dim2_Subtext& j = *b.stxt[g.first];
    if (!w.merging || next.nline != j.nline) return false;
    const int n = nchars_of(next);
    const bool blank =
        !g.chars.empty() && g.chars.back() != BLANK && n > 0 && next.string->gco_chars[0] != BLANK;
    // The separating blank counts towards the limit: 100 characters, a blank and 31 more make 132
    // and still join, 32 more do not.
    if (static_cast<int>(g.chars.size()) + (blank ? 1 : 0) + n > CATIA_TEXT_RUN_MAX) return false;
    if (std::strncmp(next.params.font_name, j.params.font_name, DIM2_FONT_NAME_SIZE) != 0 ||
        next.params.font_id != j.params.font_id)
        return false;
    // Frames and scores are drawn from the group's first sub-text, so one with either must stay on
    // its own.
    if (b.frame != nullptr || j.frame != nullptr || j.score != nullptr || next.frame != nullptr ||
        next.score != nullptr)
        return false;
    return std::fabs(next.origin.y - j.origin.y) < SAME_LINE_Y;
}

Group make_group(const Writer& w, const Gco_char_block2& b, int j)
{
    Group g;
    g.first = g.last = j;
    const GCO_Dim2_Subtext& first = *b.stxt[j];
    const int n = nchars_of(first);
    if (n > 0) g.chars.assign(first.string->gco_chars, first.string->gco_chars + n);
    // Standalone texts are never merged: each sub-text is a group of its own.
    if (!w.symbol) return g;
    while (g.last + 1 < b.nstxt && b.stxt[g.last + 1] != nullptr &&
           joins(w, b, g, *b.stxt[g.last + 1])) {
        const GCO_Dim2_Subtext& next = *b.stxt[++g.last];
        const int m = nchars_of(next);
        // The same blank rule as in joins; the two must agree, or the length checked there would
        // not be the length built here.
        if (!g.chars.empty() && g.chars.back() != BLANK && m > 0 &&
            next.string->gco_chars[0] != BLANK)
            g.chars.push_back(BLANK);
        if (m > 0)
            g.chars.insert(g.chars.end(), next.string->gco_chars, next.string->gco_chars + m);
        g.merged = true;
    }
    return g;
}

void write_group(Writer& w, Placement& p, const Group& g)
{
    // The whole group is written with the parameters of its first sub-text; joins has checked only
    // that font name and font id agree.
    const GCO_Dim2_Subtext& st = *p.block->stxt[g.first];
    const GCO_Dim2_Subtext_Params& prm = st.params;
    // A dimension's own string takes the blanks the splitter writes; a
    // symbol's working copy keeps them to itself.
    int32_t* codes = nullptr;
    int n = 0;
    std::vector<int32_t> copy;
    if (w.symbol) {
        copy = g.chars;
        codes = copy.data();
        n = static_cast<int>(copy.size());
    } else if (nchars_of(st) > 0) {
        codes = st.string->gco_chars;
        n = st.string->nchars;
    }
    const std::vector<Catia_Text_Run> runs =
        split_text_runs(codes, n, prm.font_name, w.sets, prm.width, prm.inter_char_spacing);
    int first_char = 0;
    for (const Catia_Text_Run& run : runs) {
        if (w.stopped) return;
        write_run(w, p, st, g, run, first_char);
        // Advances by the characters consumed, not those stored, so a run cut at the cap still
        // moves the next one by its full count.
        first_char += run.taken;
    }
}

void hide_text(Writer& w)
{
    const GCO_Header* h = w.slots[w.gco_id].header;
    // Acts only on standalone texts whose header says they are not visible. Each run is its own
    // element, so each needs the flag.
    if (w.symbol || h == nullptr || h->visible != DRAFT_NO) return;
    for (int32_t element : w.text_elements) {
        int status = 0;
        put_show_flag_catia(element, 0, &status);
        if (status != 0) print_warn_message("Warning failed to noshow entity\n");
    }
}

void write_text(Writer& w, Gco_char_block2& b)
{
    if (b.nlines <= 0) return;
    if (!w.symbol && b.params.mirror == MIRRORED_BOTH) {
        catia_write_settings.text_direction_mode = CATIA_TEXT_WR_0_360;
        // Half a turn is added to the block's own angle, so it has to happen before the cosine and
        // sine are taken; create_run reads the same angle again for the element.
        b.params.base_angle += PI;
    }
    catia_text_state.justification_code = justification_code(b.params);
    Placement p;
    p.block = &b;
    p.c = std::cos(b.params.base_angle);
    p.s = std::sin(b.params.base_angle);
    p.x = p.line_x = b.origin.x;
    p.y = p.line_y = b.origin.y;
    // Emptied for each text, so hide_text handles only the elements of this one.
    w.text_elements.clear();
    for (int j = 0; j < b.nstxt && !w.stopped;) {
        if (b.stxt == nullptr || b.stxt[j] == nullptr) {
            ++j;
            continue;
        }
        const Group g = make_group(w, b, j);
        write_group(w, p, g);
        // Skips the sub-texts that make_group has merged into this group.
        j = g.last + 1;
    }
    hide_text(w);
}

void write_texts(Writer& w)
{
    for (int t = 0; t < w.dim->ntext && !w.stopped; ++t)
        if (w.dim->text != nullptr && w.dim->text[t] != nullptr) write_text(w, *w.dim->text[t]);
}

GCO_Dimension2* dimension_of(GCO_Data* slots, int gco_id)
{
    const GCO_Data& s = slots[gco_id];
    // The entity pointer is cast only after the type matches; otherwise the null result makes both
    // entry functions return early.
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(s.entity);
}

// Both members start from the texts' line flags reset.
Writer writer_of(GCO_Data* slots, int gco_id, std::vector<int>* flags, double scale)
{
    reset_text_line_flags(slots, gco_id);
    Writer w;
    w.slots = slots;
    w.gco_id = gco_id;
    w.dim = dimension_of(slots, gco_id);
    w.flags = flags;
    w.scale = scale;
    return w;
}

} // namespace

int wr_dim_txt_catia(int, GCO_Data* slots, int gco_id, std::vector<int>* flags, double scale)
{
    Writer w = writer_of(slots, gco_id, flags, scale);
    if (w.dim == nullptr) return 0;
    // write_text may switch the direction mode for a mirrored text. The setting is shared by the
    // whole process, so it is put back after the last text.
    const int saved_mode = catia_write_settings.text_direction_mode;
    int status = 0;
    // The layer is set before any element is written; if that fails, no text is written at all.
    set_layer_catia(dimension_output_layer_catia(slots[gco_id].header->layer_number), &status);
    if (status != 0) return 0;
    fetch_drafting_charsets_catia(&w.sets);
    write_texts(w);
    catia_write_settings.text_direction_mode = saved_mode;
    return 0;
}

int wr_sym_txt_catia(GCO_Data* slots, int gco_id, std::vector<int>* flags, double scale,
                     double* sum_x, double* sum_y, double* size, Catia_Symbol_Buffer* buffer)
{
    Writer w = writer_of(slots, gco_id, flags, scale);
    w.symbol = true;
    w.buffer = buffer;
    w.merging = !catia_write_run_environment.dont_concat_stxt;
    w.cumulative = !catia_write_run_environment.no_cum_width_calc;
    w.sum_x = *sum_x;
    w.sum_y = *sum_y;
    w.size = *size;
    // The caller's sums and size stay untouched on this path.
    if (w.dim == nullptr) return 0;
    catia_text_state.justification_code = SYMBOL_TEXT_JUSTIFICATION;
    int first = 0, colour = 0;
    // Only a colour given as an index becomes the override; otherwise texts, frames and scores
    // keep their own colours.
    if (get_colour_attribute(slots, gco_id, &first, &colour) == 0 &&
        first == CATIA_COLOUR_KIND_INDEX) {
        w.has_override = true;
        w.override_colour = colour;
    }
    fetch_drafting_charsets_catia(&w.sets);
    write_texts(w);
    // Turns the sums into a mean position: starting from 0, runs at x 10 and 20 give 15. With no
    // runs the division is skipped and the incoming values are handed back.
    if (w.runs > 0) {
        w.sum_x /= w.runs;
        w.sum_y /= w.runs;
    }
    *sum_x = w.sum_x;
    *sum_y = w.sum_y;
    *size = w.size;
    return 0;
}
