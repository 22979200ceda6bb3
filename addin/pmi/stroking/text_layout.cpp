/*
 * Works out where the lines of one text start. lay_out_text calls set_up for the frame factor and
 * kind, then walk_rows, which gathers row heights and, for a relative layout, row strings with
 * control codes marking where frames open and close. place_lines passes both to
 * compute_line_origins and writes the results into the sub-texts. Texts whose first sub-text is
 * already absolute skip the rows and at most get room for the frame's left side. The row index in
 * Rows ties strings and heights together, so a row must be closed before anything of the next one
 * is recorded.
 */
#include "addin/pmi/stroking/text_layout.h"

#include <cmath>
#include <cstring>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/checks/text_checks.h"
#include "gco/store/records.h"
#include "runtime/messages.h"
#include "runtime/text_rows.h"

namespace {

// A row height below this counts as not yet set, so a later sub-text of the row may still supply
// it.
constexpr double HEIGHT_UNSET = 1e-4;
constexpr double DEFAULT_FRAME_FACTOR = 2.0;
constexpr int UNKNOWN_GCO_ID = -1; // the layout is not given the gco id
constexpr char PLACEHOLDER = 'X';

// The row table of one layout, released with it.
struct Rows {
    char* rows[TEXT_ROW_LIMIT] = {};
    int r = 0;
    bool writing = true; // a relative layout writes rows
    Rows() = default;
    // Copying is barred because the destructor releases the rows, and a copy would release them
    // again.
    Rows(const Rows&) = delete;
    Rows& operator=(const Rows&) = delete;
    ~Rows() { free_text_rows(rows, TEXT_ROW_LIMIT); }
    // Appends to the current row. False when the row refuses it.
    bool add(const char* text)
    {
        // Reports success when rows are not being written, so callers need not distinguish the two
        // layouts.
        return !writing || append_text_row(rows, TEXT_ROW_LIMIT, text, r) == 0;
    }
};

// The walk over the sub-texts for the row heights and rows.
struct Row_Walk {
    Text_Layout* L;
    Rows* rows;
    int open = FRAME_KIND_NONE; // the sub-frame open, b
    // Applies to rows inside a frame; row_height ignores it for unframed ones.
    double e = 1.0;             // line factor
    int own = FRAME_KIND_NONE;  // the text's own frame
};

double& height_of(Text_Layout* L, int r)
{
    // Growing the vector invalidates references returned earlier, so a caller must finish with one
    // before asking for a higher row.
    if (static_cast<size_t>(r) >= L->heights.size())
        L->heights.resize(static_cast<size_t>(r) + 1, 0.0);
    return L->heights[static_cast<size_t>(r)];
}

// The current row's height added to T; the next row becomes current unless it is the last.
void close_row(Row_Walk* w, const char* label, bool next)
{
    Text_Layout* L = w->L;
    print_debug_message(label, L->total);
    L->total += height_of(L, w->rows->r);
    print_debug_message(", after = %f\n", L->total);
    if (next) ++w->rows->r;
}

void new_line(Row_Walk* w, const GCO_Dim2_Subtext* s)
{
    if (w->open == FRAME_KIND_NONE) {
        close_row(w, "INFO : Total_text_height = %f", true);
        return;
    }
    // A line break inside an open frame stays in the same row: neither the total nor the row index
    // moves, because the frame's height already covers its lines.
    if (s->frame != nullptr) {
        w->rows->add(w->open == FRAME_KIND_SIMPLE ? "<&80><+>" : "<&80>");
        print_debug_message("INFO : total_text_heighT = %f\n", w->L->total);
        return;
    }
    // The closing code goes into the old row, so it must be added before close_row advances the
    // index.
    w->rows->add("<&90>");
    close_row(w, "INFO : total_text_heigHT = %f", true);
    w->open = FRAME_KIND_NONE;
}

void start_frame(Row_Walk* w, const GCO_Dim2_Subtext* s, int kind)
{
    w->rows->add(kind == FRAME_KIND_SIMPLE ? "<&70><+>" : "<&60><+>");
    w->open = w->L->state = kind;
    // A composite frame holds two rows of compartments, hence twice the factor.
    w->e = kind == FRAME_KIND_SIMPLE ? w->L->factor : 2 * w->L->factor;
    w->L->colour = s->frame->colour;
}

void row_height(Row_Walk* w, const GCO_Dim2_Subtext* s)
{
    int r = w->rows->r;
    double& h = height_of(w->L, r);
    // The first sub-text with a real height decides for the whole row, including later lines of
    // the same frame.
    if (std::fabs(h) >= HEIGHT_UNSET) return;
    h = s->params.height;
    print_debug_message("Text height for line %d = %f\n", r, h);
    if (w->own != FRAME_KIND_NONE || w->open != FRAME_KIND_NONE) {
        // Height 5 with factor 2 gives a row of 10 in a simple frame and 20 in a composite one.
        h *= w->e;
        print_debug_message("Text height (adjusted for frame) for line %d = %f\n", r, h);
    } else if (s->params.line_spacing > 1) {
        // Height 5 with spacing 1.5 gives 5 + 2.5 = 7.5. Framed rows skip this, their factor being
        // what makes the room.
        h += s->params.height * (s->params.line_spacing - 1);
        print_debug_message("Text height, plus line space = %f\n", h);
    }
}

// The sub-text's characters into the row: a placeholder for texts of the special fonts, else the
// low byte of each code (checked for control sequences, as a lone '>' warns).
void row_characters(Row_Walk* w, const GCO_Dimension2* d, int i, bool special)
{
    if (special) {
        int n = count_subtext_chars(UNKNOWN_GCO_ID, d, w->L->t, i);
        // At least one placeholder is written even for a count of 0 or less, since place_lines
        // gives up on an empty first row.
        w->rows->add(std::string(static_cast<size_t>(n > 1 ? n : 1), PLACEHOLDER).c_str());
        return;
    }
    const GCO_Char_String* s = w->L->text->stxt[i]->string;
    for (int k = 0; s != nullptr && s->gco_chars != nullptr && k < s->nchars; ++k) {
        char one[2] = {static_cast<char>(s->gco_chars[k] & 0xFF), '\0'};
        // Called for its warning; the count is dropped. The diameter code is exempt from the
        // check.
        if (s->gco_chars[k] != ZID_CHAR_DIAMETER) count_control_chars(one);
        if (!w->rows->add(one)) return;
    }
}

// Step 2: the sub-texts walked for the heights (and the rows of a relative layout).
void walk_rows(Row_Walk* w, const GCO_Dimension2* d)
{
    Text_Layout* L = w->L;
    bool special = has_special_font_text(d);
    const GCO_Dim2_Subtext* last = nullptr;
    for (int i = 0; i < L->text->nstxt; ++i) {
        const GCO_Dim2_Subtext* s = L->text->stxt[i];
        if (s == nullptr) continue;
        // Must come before the frame and height steps, which write to whichever row is current.
        if (last != nullptr && s->nline != last->nline) new_line(w, s);
        int kind = text_frame_kind(s->frame);
        // An unframed sub-text ends the frame even on the same line.
        if (w->open != FRAME_KIND_NONE && kind == FRAME_KIND_NONE) {
            w->rows->add("<&90>");
            w->open = FRAME_KIND_NONE;
        }
        if (w->open == FRAME_KIND_NONE && kind != FRAME_KIND_NONE) start_frame(w, s, kind);
        if (s->params.line_spacing > 1)
            L->gap = L->text->stxt[0] != nullptr
                         ? L->text->stxt[0]->params.height * (s->params.line_spacing - 1)
                         : 0.0;
        row_height(w, s);
        if (w->rows->writing) row_characters(w, d, i, special);
        if (w->open != FRAME_KIND_NONE && kind != FRAME_KIND_NONE) w->rows->add("<+>");
        last = s;
    }
    // The last row joins the total only if its last sub-text has a positive line spacing.
    if (last != nullptr && last->params.line_spacing > 0)
        close_row(w, "INFO : total_text_heiGHT = %f", false);
    if (L->measuring && w->open != FRAME_KIND_NONE) w->rows->add("<&90>");
}

// Step 1: the frame factor, the line count and the text's own frame. False when there is no
// sub-text.
bool set_up(Text_Layout* L, Row_Walk* w)
{
    Gco_char_block2* T = L->text;
    bool has_subtexts = T->nstxt > 0 && T->stxt != nullptr && T->stxt[0] != nullptr;
    // The setting wins over the text's own spacing. This branch does not look at the sub-texts, so
    // their presence is checked again further down.
    if (pmi_stroke_settings.frame_height_factor_set) {
        L->factor = pmi_stroke_settings.frame_height_factor;
        print_debug_message("INFO : Frame fac (set by env) = %f\n", L->factor);
    } else if (!has_subtexts) {
        print_debug_message("INFO : No subtext in txt %d\n", L->t);
        return false;
    } else if (T->stxt[0]->params.line_spacing > 1) {
        // One text height plus the spacing's excess above and below: 1.5 gives 2, the same as the
        // default, and 2 gives 3.
        L->factor = 2 * T->stxt[0]->params.line_spacing - 1;
        print_debug_message("INFO : Frame fac (set from line_spacing) = %f\n", L->factor);
    } else {
        L->factor = DEFAULT_FRAME_FACTOR;
    }
    L->nlines = T->nlines;
    if (L->nlines <= 0) {
        print_error_message("ERROR: text[%d]->nlines setting must be > 0\n", L->t);
        L->nlines = 1;
    }
    w->own = text_frame_kind(T->frame);
    if (w->own != FRAME_KIND_NONE) {
        L->state = w->own;
        w->e = w->own == FRAME_KIND_SIMPLE ? L->factor : 2 * L->factor;
        print_debug_message(w->own == FRAME_KIND_SIMPLE ? "<DIM_INFO> - Frame start\n"
                                                        : "<DIM_INFO> - Frame (composite) start\n");
        L->colour = T->frame->colour;
    }
    if (!has_subtexts) {
        print_debug_message("INFO : No subtext in txt %d\n", L->t);
        return false;
    }
    // The first sub-text decides for the whole text.
    L->absolute = T->stxt[0]->origin_in_use == DIM2_ORIGIN_ABSOLUTE;
    return true;
}

// Step 3a: room for the frame's left side before an absolutely placed first sub-text.
void leave_frame_room(Text_Layout* L)
{
    Gco_char_block2* T = L->text;
    GCO_Dim2_Subtext* first = T->stxt[0];
    double half = first->params.width / 2;
    // Half a width must fit between the text's origin and the first sub-text. With width 4 and the
    // sub-text 1 to the right, half is 2, so it moves to 2.
    if (L->state == FRAME_KIND_NONE || half <= first->origin.x - T->origin.x) return;
    first->origin.x = T->origin.x + half;
    for (int i = 1; i < T->nstxt; ++i)
        if (T->stxt[i] != nullptr) T->stxt[i]->origin.x += half;
}

// Step 3b: every sub-text takes the origin of its line. A layout whose first row stays empty
// keeps the sub-text origins as they are.
void place_lines(Text_Layout* L, Rows* rows, bool own_frame)
{
    if (rows->rows[0] == nullptr || rows->rows[0][0] == '\0') return;
    // Added before the origins are computed, because compute_line_origins looks at the row
    // strings.
    if (own_frame) rows->add("<+><&90>");
    Gco_char_block2* T = L->text;
    std::vector<Vec3> origins = compute_line_origins(
        T, rows->rows, TEXT_ROW_LIMIT, L->nlines, T->origin.x, T->origin.y, L->heights, L->total);
    print_debug_message("INFO : Text origins are :-\n");
    for (size_t k = 0; k < origins.size(); ++k)
        print_debug_message("     : Line %d, (%f, %f)\n", static_cast<int>(k), origins[k].x,
                            origins[k].y);
    // p is the line number last seen, and since lines count from 1 it is also the index of the
    // next line's origin. For nline 1, 1, 2 the sub-texts take origins[0], origins[0] and
    // origins[1]. set_up makes nlines at least 1, so origins[0] exists.
    int p = 0;
    Vec3 at = origins[0];
    for (int i = 0; i < T->nstxt; ++i) {
        GCO_Dim2_Subtext* s = T->stxt[i];
        if (s == nullptr) continue;
        s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        if (s->nline != p) {
            // A line past those laid out takes the last one's origin.
            size_t line = static_cast<size_t>(p) < origins.size() ? static_cast<size_t>(p)
                                                                  : origins.size() - 1;
            at = origins[line];
            p = s->nline;
        }
        // Sub-texts of one line share this origin at first; the walk in text_frames.cpp spreads
        // them out along x.
        s->origin = {at.x, at.y};
    }
}

bool row_has(char* const* rows, int nrows, int i, const char* code)
{
    return i < nrows && rows[i] != nullptr && std::strstr(rows[i], code) != nullptr;
}

} // namespace

int text_frame_kind(const GCO_Text_Frame* frame)
{
    if (frame == nullptr) return FRAME_KIND_NONE;
    if (frame->type == TEXT_FRAME_RECTANGULAR || frame->type == TEXT_FRAME_SQUARE)
        return FRAME_KIND_SIMPLE;
    return frame->type == TEXT_FRAME_COMPOSITE ? FRAME_KIND_COMPOSITE : FRAME_KIND_NONE;
}

bool lay_out_text(GCO_Dimension2* d, int t, bool measuring, double frame_height,
                  Text_Layout* layout)
{
    Text_Layout& L = *layout;
    // Clears whatever an earlier layout left, so the caller may reuse the structure.
    L = Text_Layout{};
    L.t = t;
    L.measuring = measuring;
    if (d->text == nullptr || t < 0 || t >= d->ntext || d->text[t] == nullptr) return false;
    L.text = d->text[t];
    Rows rows;
    Row_Walk w{&L, &rows};
    if (!set_up(&L, &w)) return false;
    // Has to be settled before walk_rows, which then gathers heights alone for an absolute layout.
    rows.writing = !L.absolute;
    if (L.absolute && measuring) {
        // The measuring twin takes no heights here; its frame is the text's, else the first
        // sub-text's that draws.
        for (int i = 0; L.state == FRAME_KIND_NONE && i < L.text->nstxt; ++i)
            if (L.text->stxt[i] != nullptr) L.state = text_frame_kind(L.text->stxt[i]->frame);
    } else {
        walk_rows(&w, d);
    }
    if (L.absolute) {
        leave_frame_room(&L);
        return true;
    }
    // A total of 12 in a given frame 10 high becomes 10, which lowers the lines to fit; a negative
    // frame_height means no limit.
    if (measuring && frame_height >= 0 && L.total > frame_height) {
        L.total = frame_height;
        print_debug_message(" after checking extents height = %f\n", L.total);
    }
    place_lines(&L, &rows, w.own != FRAME_KIND_NONE);
    return true;
}

// Counts the characters of the bracketed codes, brackets included: "a<&70><+>" gives 5 + 3 = 8. A
// '<' inside a code or a '>' outside one warns and makes the result 0, while a code left open at
// the end adds nothing.
int count_control_chars(const char* text)
{
    int count = 0, length = 0;
    bool inside = false;
    for (const char* c = text; c != nullptr && *c != '\0'; ++c) {
        if (*c == '<' || (*c == '>' && !inside)) {
            if (inside || *c == '>') {
                print_debug_message("<DIM> - Warning - Nested control chars in text string '%s'\n",
                                    text);
                return 0;
            }
            inside = true;
            length = 1;
        } else if (inside) {
            ++length;
            if (*c == '>') {
                count += length;
                inside = false;
            }
        }
    }
    return count;
}

std::vector<Vec3> compute_line_origins(const Gco_char_block2* text, char* const* rows, int nrows,
                                       int nlines, double x, double y,
                                       const std::vector<double>& heights, double total)
{
    const GCO_Dim2_Block_Params& P = text->params;
    double j = P.justification == 'c' ? 0.5 : P.justification == 'r' ? 1.0 : 0.0;
    double v = P.vjustification == 'm' ? 0.5 : P.vjustification == 't' ? 1.0 : 0.0;
    Vec3 base{x - j, y - v, 0.0};
    if (nlines <= 0) return {base};
    const GCO_Dim2_Subtext* first =
        text->nstxt > 0 && text->stxt != nullptr ? text->stxt[0] : nullptr;
    double g = first != nullptr && first->params.line_spacing > 1
                   ? first->params.height * (first->params.line_spacing - 1)
                   : 0.0;
    // A frame spanning several lines takes one row, so there can be fewer heights than lines; the
    // absent ones count as 0.
    auto row_height = [&](int i) {
        return static_cast<size_t>(i) < heights.size() ? heights[static_cast<size_t>(i)] : 0.0;
    };
    std::vector<Vec3> origins;
    double S = 0.0;
    for (int i = 0; i < nlines; ++i) {
        S += row_height(i);
        // S runs from the top of the text to the bottom of row i, and s to the line's origin. Two
        // rows of 7.5 with a gap of 2.5 and a total of 15 give s = 5 and 12.5, so the origins lie
        // 10 and 2.5 above the base.
        double s = nlines > 1 ? S - g : S;
        if (row_has(rows, nrows, i, "<&60>"))
            s -= row_height(i) / 2;
        else if (row_has(rows, nrows, i, "<&70>"))
            s -= g;
        else if (nlines == 1)
            s -= row_height(i) / 2;
        // The distance up from the base, applied at right angles to the writing direction: at
        // angle 0 it goes wholly into y, at a quarter turn into negative x.
        double dd = total - s;
        origins.push_back(
            {base.x - dd * std::sin(P.base_angle), base.y + dd * std::cos(P.base_angle), 0.0});
    }
    return origins;
}
