/*
 * Reads one text of a note and works out the point it is written at. get_note_text_v4 collects
 * anchor, details, characters and angle, and fills both the output and a small layout record. A
 * lone text is then offset from the anchor by its own size, while several texts are ordered into
 * lines and placed within the block they form. Both ways compute offsets along and across the
 * text, which place() turns by the angle and adds to the anchor.
 */
#include "catia4/read/dimension2/text_annotation_layout.h"

#include <cmath>

#include "catia4/read/appearance/fonts.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/drafting/drafting_settings.h"

namespace {

constexpr int NOTE_PART = 0; // the part code of the note entries (kind 9)
constexpr int NOTE_KIND = 17;
constexpr int SHORT_NAME = 4;
constexpr double LINE_PITCH = 1.0 + 2 * CHAR_GAP_FACTOR; // a line and its gaps, in heights
constexpr int ANCHOR_FIRST = 1, ANCHOR_LAST = 9, ANCHOR_ROWS = 3;
enum { JUSTIFY_LEFT = 1, JUSTIFY_RIGHT = 3 };
enum { ORDER_FAILED = -160 };

// Column (0 left, 1 centre, 2 right) and row (0 top, 1 middle, 2 bottom) of
// an anchor code; false outside 1 to 9.
bool anchor_cell(int code, int* column, int* row)
{
    // Codes run down the columns: 6 gives column 5 / 3 = 1 and row 5 % 3 = 2, the bottom centre.
    if (code < ANCHOR_FIRST || code > ANCHOR_LAST) return false;
    *column = (code - 1) / ANCHOR_ROWS;
    *row = (code - 1) % ANCHOR_ROWS;
    return true;
}

// across is positive towards the top of the text: at angle 0 it adds to y, at 90 degrees it
// subtracts from x.
void place(const Note_Line_Layout_V4& l, double along, double across, double point[2])
{
    const double c = std::cos(l.angle), s = std::sin(l.angle);
    point[0] = l.anchor[0] + along * c - across * s;
    point[1] = l.anchor[1] + along * s + across * c;
}

// Sets what does not depend on the note entry; sizes 0, 1 and 4 are left for get_note_text_v4 to
// fill.
void fill_fixed(Ann_Text_V4* t)
{
    t->writing_mode = 1;
    for (double& p : t->position) p = 0.0;
    t->sizes[2] = 0.0;
    t->sizes[3] = CHAR_GAP_FACTOR;
    for (int& f : t->flags) f = 1;
    t->texture = 1;
    t->kind = NOTE_KIND;
}

} // namespace

void single_note_point_v4(const Note_Line_Layout_V4& l, bool validate, double point[2])
{
    int column = 0, row = 0;
    if (validate || !anchor_cell(l.anchor_code, &column, &row)) {
        place(l, 0.0, 0.0, point);
        return;
    }
    // The point is the text's centre, so a top left anchor puts it right of and below the anchor:
    // code 1 with length 20 and height 4 gives (10, -2), code 9 gives (-10, 2).
    place(l, (0.5 - 0.5 * column) * l.length, (0.5 * row - 0.5) * l.height, point);
}

namespace {

struct Line_Figures {
    int lines = 0;
    int before = 0, total = 0, longest = 0;
};

// Counts runs of equal line numbers, so the texts of one line must be neighbours in the order.
// Lines {1, 1, 2} with lengths {3, 4, 5} and p = 1 give 2 lines, before 3, total 7, longest 7.
Line_Figures line_figures(const Text_Order_V4& o, size_t p)
{
    Line_Figures f;
    const size_t n = o.line.size();
    for (size_t i = 0; i < n;) {
        size_t j = i;
        int chars = 0;
        for (; j < n && o.line[j] == o.line[i]; ++j) chars += o.length[j];
        ++f.lines;
        if (chars > f.longest) f.longest = chars;
        if (p >= i && p < j) {
            f.total = chars;
            for (size_t k = i; k < p; ++k) f.before += o.length[k];
        }
        i = j;
    }
    return f;
}

} // namespace

void lined_note_point_v4(const Note_Line_Layout_V4& l, const Text_Order_V4& o, int n,
                         double point[2])
{
    point[0] = point[1] = 0.0;
    size_t p = o.index.size();
    for (size_t i = 0; i < o.index.size(); ++i)
        if (o.index[i] + 1 == n) p = i;
    if (p == o.index.size()) return;
    const Line_Figures f = line_figures(o, p);
    const int ch = o.length[p];
    const double H = l.height;
    const double pitch = ch != 0 ? l.length / ch : 0.0;
    const float X =
        static_cast<float>(H * (f.longest * CHAR_WIDTH_FACTOR + (f.longest - 1) * CHAR_GAP_FACTOR));
    const float Y = static_cast<float>(f.lines * H + (f.lines - 1) * 2 * CHAR_GAP_FACTOR * H);
    double u = 0.0, cx = 0.0, ry = 0.0;
    int column = 0, row = 0;
    const bool cell = anchor_cell(l.anchor_code, &column, &row);
    // u leads from the line's justified edge or middle to the text's centre, cx from the anchor to
    // that edge or middle. For 5 characters after 3 in a line of 8, u is 5 pitches left justified
    // (5 / 2 counts as 2), -2 right justified and 1.5 centred.
    if (l.justification == JUSTIFY_LEFT) {
        u = (ch / 2 + f.before) * pitch;
        cx = -0.5 * column * X;
    } else if (l.justification == JUSTIFY_RIGHT) {
        u = -pitch * (ch / 2 + f.total - f.before - ch);
        cx = (1.0 - 0.5 * column) * X;
    } else {
        u = (f.before + (ch - f.total) / 2.0) * pitch;
        cx = (0.5 - 0.5 * column) * X;
    }
    if (ch == 0) u = 0.0;
    // Without a valid anchor code the block is not shifted; only justification and line number
    // move the text.
    if (cell)
        ry = (0.5 * row - 0.5) * Y;
    else
        cx = 0.0;
    // Lines count from 1: the first stands half the block above the middle.
    const int line = o.line[p] - 1;
    const double w = ((f.lines - 1 - line) - (f.lines - 1) / 2.0) * LINE_PITCH * H;
    place(l, cx + u, ry + w, point);
}

int get_note_text_v4(int position, int n, Ann_Text_V4* t)
{
    Note_Line_Layout_V4 l;
    int status = get_annotation_anchor_v4(position, l.anchor);
    if (status != 0) return status - STEP_1;
    Text_Details_V4 d;
    status = get_text_part_details_v4(position, NOTE_PART, n, &d);
    if (status != 0) return status - STEP_2;
    status = get_text_part_chars_v4(position, NOTE_PART, n, &t->chars);
    if (status != 0) return status - STEP_3;
    status = get_ann_angle_v4(position, &l.angle);
    if (status != 0) return status - STEP_4;
    fill_fixed(t);
    t->count = static_cast<int>(t->chars.size());
    int font_type = 0;
    float f1 = 0, f2 = 0, f3 = 0;
    find_graphism_v4(d.graphism, SHORT_NAME, t->font, &font_type, &f1, &f2, &f3);
    l.length = t->sizes[0] = d.length;
    l.height = t->sizes[1] = d.height;
    t->sizes[4] = l.angle * 180.0 / PI_V4;
    t->thickness = d.sizes[0];
    t->colour = d.colours[0];
    // The names cross over: the entry's justification holds the anchor code 1 to 9, its placement
    // the left, right or centre choice.
    l.anchor_code = d.justification;
    l.justification = d.placement;
    int texts = 0;
    status = leader_text_count_v4(position, &texts);
    if (status != 0) return status - STEP_5;
    if (texts == 1) {
        single_note_point_v4(l, catia4_drafting_settings.validate, t->position);
        return ANN_OK;
    }
    Text_Order_V4 order;
    status = get_text_part_order_v4(position, texts, &order);
    if (status != 0) return status + ORDER_FAILED;
    lined_note_point_v4(l, order, n, t->position);
    return ANN_OK;
}
