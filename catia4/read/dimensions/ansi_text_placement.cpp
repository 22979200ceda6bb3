/*
 * Places the texts of a distance dimension in the frame of their view. The texts are measured as
 * one box, and then a target point F is found: either an extension segment is cut at the box, or
 * the dimension line gets a gap around it. Last, each text is shifted so that the box centre lands
 * on F and is turned level. Lines and texts are stored in the model frame, so points are turned
 * into the view for the decisions and turned back before they are written.
 */
#include "catia4/read/dimensions/ansi_text_placement.h"

#include <cmath>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/dimensions/dimension_points.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double MIN_SEGMENT = 0.001;
constexpr double BOX_HALF_HEIGHT = 0.75; // of the greatest character height
// Parameters along a segment, 0 at its start and 1 at its end; a clipped segment is meant to keep
// at least a twentieth of its length.
constexpr double NEAR_START = 0.05, NEAR_END = 0.95;
constexpr double BREAK_MARGIN = 0.025;
constexpr double SIDE_HALF = 0.5;
enum Text_Word : int { WORD_X = 1, WORD_Y = 2, WORD_HEIGHT = 3, WORD_WIDTH = 4, WORD_ANGLE = 5 };
constexpr int WORD_SPACING = 7, WORD_COUNT = 9;

// Must start from a real point with min equal to max: a value that lowers the minimum is not tried
// against the maximum.
struct Box {
    double min_x, max_x, min_y, max_y;
    void take_x(double x)
    {
        if (x < min_x)
            min_x = x;
        else if (x > max_x)
            max_x = x;
    }
    void take_y(double y)
    {
        if (y < min_y)
            min_y = y;
        else if (y > max_y)
            max_y = y;
    }
    P2 centre() const { return {0.5 * (min_x + max_x), 0.5 * (min_y + max_y)}; }
};

// The text blocks of the table, each visited with its first word.
template <class Visit>
void each_text(Dim_Table& t, Visit visit)
{
    for (int k = 1; k < t.length;) {
        const int type = table_first(t.words[k]);
        const int words = table_second(t.words[k]);
        if (words < 1 || words > t.length - k) break;
        // The visitor also gets the index, by which it can tell the first block, at index 1.
        if (type >= TEXT_VALUE && type <= TEXT_SIMPLE && words > WORD_COUNT) visit(k, t.words + k);
        k += words;
    }
}

// The box of the texts in the view, their total width and greatest height.
struct Text_Box {
    Box box;
    double W = 0, H = 0;
};

Text_Box measure(Dim_Table& t, const View_Turn& r, double b)
{
    // Seeds the box with the origin of the first block, whose x and y are words 2 and 3; the
    // length test keeps both reads inside the table.
    const P2 first = t.length > WORD_Y + 1 ? r.to_view(P2{t.words[2], t.words[3]}) : P2{0, 0};
    Text_Box m{Box{first.x, first.x, first.y, first.y}};
    each_text(t, [&](int k, const double* e) {
        const double theta = e[WORD_ANGLE] * PI / 180.0 + b;
        const double pitch = e[WORD_WIDTH] * e[WORD_SPACING], h = e[WORD_HEIGHT];
        const double w = table_first(e[WORD_COUNT]) * pitch;
        // Widths are added up as if the texts stood in one row, with half a pitch extra for the
        // first block: blocks of 12 and 6 at pitch 2 give 19.
        m.W += w + (k == 1 ? 0.5 * pitch : 0.0);
        if (h > m.H) m.H = h;
        const P2 o = r.to_view(P2{e[WORD_X], e[WORD_Y]});
        const double c = std::cos(theta), s = std::sin(theta);
        const double x1 = o.x - 0.5 * pitch * c, x3 = o.x + w * c;
        // A slanted text reaches up along (-s, c), so its upper corners are shifted in x by -h *
        // s; the extremes must be taken over all corners.
        for (double x : {x1, x1 - h * s, x3, x3 - h * s}) m.box.take_x(x);
        const double y3 = o.y + w * s;
        for (double y : {o.y, o.y + h * c, y3, y3 + h * c}) m.box.take_y(y);
    });
    return m;
}

// Where the line (a, d) meets the line through p along e: its parameter along
// (a, d) and along the other; false when they do not meet.
bool meet(P2 a, P2 d, P2 p, P2 e, double* s, double* u, P2* x)
{
    Vec2 hit{0, 0};
    if (intersect_lines_2d(Vec2{a.x, a.y}, Vec2{d.x, d.y}, Vec2{p.x, p.y}, Vec2{e.x, e.y}, s, u,
                           &hit) == 0)
        return false;
    *x = P2{hit.x, hit.y};
    return true;
}

P2 foot_on(P2 a, P2 b, P2 c, double* t)
{
    const double A[2] = {a.x, a.y}, B[2] = {b.x, b.y}, C[2] = {c.x, c.y};
    double f[3] = {0, 0, 0}, d = 0;
    project_point_to_segment(A, B, C, 2, f, t, &d);
    return P2{f[0], f[1]};
}

// One extension segment clipped at the text box (its ends in the model
// frame, s[0..3]); F, where the texts are centred, moves with a clipped end.
struct Clip {
    double* seg;
    // md is fixed before anything is clipped, so shares of it always refer to the segment's
    // original length.
    P2 a, d, md; // start and direction in the view; the direction in the model
    // 0 while unclipped, 1 once the start has moved, 2 once the end has. The horizontal test reads
    // what the vertical test left here.
    int state = 0;
    void start_at(P2 x) { seg[0] = x.x, seg[1] = x.y; }
    void end_at(P2 x) { seg[2] = x.x, seg[3] = x.y; }
};

// Acts only when the middle of the dimension line lies over or under the text box, and cuts the
// segment at the box edge facing that line.
void vertical_test(Clip& c, const Text_Box& m, P2 mid, const View_Turn& r, P2* F)
{
    const bool above = mid.y > m.box.max_y, below = mid.y < m.box.min_y;
    if (!above && !below) return;
    const P2 level{F->x, F->y + (above ? 1 : -1) * BOX_HALF_HEIGHT * m.H};
    double s = 0, u = 0;
    P2 x;
    if (!meet(c.a, c.d, level, P2{1, 0}, &s, &u, &x)) return;
    // The segment runs towards the dimension line, so its start is the end to cut. From (0, 0) to
    // (0, 10) with F at (0, 4) and H = 2, the edge is at 5.5, s is 0.55 and the part from 5.5 to
    // 10 remains.
    if ((c.d.y > 0 && above) || (c.d.y <= 0 && below)) {
        if (s < NEAR_END) {
            c.start_at(r.back(x));
        } else {
            // Cutting at the crossing would leave less than a twentieth, so the start stops at
            // 0.95 and F moves back by the rest. On a length of 10 with s = 1.05, F moves by 1.
            c.start_at(P2{c.seg[0], c.seg[1]} + NEAR_END * c.md);
            *F = *F - (s - NEAR_END) * c.d;
        }
        c.state = 1;
    } else {
        if (s > NEAR_START) {
            c.end_at(r.back(x));
        } else {
            // Leaves the first twentieth of the segment, since 1 - 0.95 = 0.05. s is at most 0.05
            // here, so F moves forward along the segment.
            c.end_at(P2{c.seg[2], c.seg[3]} - NEAR_END * c.md);
            *F = *F - (s - NEAR_START) * c.d;
        }
        c.state = 2;
    }
}

void horizontal_test(Clip& c, const Text_Box& m, P2 mid, const View_Turn& r, P2* F)
{
    const bool left = m.box.min_x > mid.x, right = mid.x > m.box.max_x;
    if (!left && !right) return;
    // Uses F as the vertical test left it, so the two tests cannot be swapped.
    const P2 side{F->x + (left ? -SIDE_HALF : SIDE_HALF) * m.W, F->y};
    double s = 0, u = 0;
    P2 x;
    if (!meet(c.a, c.d, side, P2{0, 1}, &s, &u, &x)) return;
    const bool end_rule = (left && c.d.x > 0) || (right && c.d.x <= 0);
    if (end_rule) {
        if ((c.state == 2 && s > 1) || (c.state == 0 && s > NEAR_START)) {
            c.end_at(r.back(x));
        } else if (c.state == 0) {
            c.end_at(P2{c.seg[2], c.seg[3]} - NEAR_END * c.md);
            *F = *F - (s - NEAR_START) * c.d;
        }
    } else if ((c.state == 1 && s < 0) || (c.state == 0 && s < NEAR_END)) {
        c.start_at(r.back(x));
    } else if (c.state == 0) {
        c.start_at(P2{c.seg[0], c.seg[1]} + NEAR_END * c.md);
        *F = *F - (s - NEAR_END) * c.d;
    }
}

// The first segment the box's centre projects into (or the only one) stops
// at the box. false when no segment was handled.
bool clip_segments(const Text_Box& m, P2 mid, const View_Turn& r, int count, double* segments,
                   P2* F)
{
    const P2 C = m.box.centre();
    for (int i = 0; i < count; ++i) {
        double* seg = segments + 4 * i;
        const P2 a = r.to_view(P2{seg[0], seg[1]}), b = r.to_view(P2{seg[2], seg[3]});
        double t = 0;
        const P2 foot = foot_on(a, b, C, &t);
        // Of several segments, one whose inside does not face the box centre is passed over; a
        // single segment is taken wherever the foot falls.
        if (!(t > 0 && t < 1) && count != 1) continue;
        *F = foot;
        Clip c{seg, a, b - a, P2{seg[2] - seg[0], seg[3] - seg[1]}};
        vertical_test(c, m, mid, r, F);
        horizontal_test(c, m, mid, r, F);
        return true;
    }
    return false;
}

// The dimension line broken where it enters and leaves the box about F.
void break_line(const Text_Box& m, P2 p1, P2 p2, const View_Turn& r, double breaks[4], P2* F)
{
    const P2 a = r.to_view(p1), b = r.to_view(p2), d = b - a;
    double t = 0;
    *F = foot_on(a, b, m.box.centre(), &t);
    // A foot beyond the ends would put the texts off the line, so they go to its middle.
    if (t < 0 || t > 1) {
        *F = 0.5 * (a + b);
        t = 0.5;
    }
    // The break starts as nearly the whole line and is narrowed by the sides it crosses. If the
    // box covers the line and no side is crossed, these margins stay.
    double lo = BREAK_MARGIN, hi = 1 - BREAK_MARGIN;
    const double hh = BOX_HALF_HEIGHT * m.H;
    // A point on each side of the box, its middle, paired below with a direction as long as the
    // side. A hit is therefore on the side exactly when u is between -0.5 and 0.5.
    const P2 starts[4] = {{F->x, F->y + hh},
                          {F->x, F->y - hh},
                          {F->x - SIDE_HALF * m.W, F->y},
                          {F->x + SIDE_HALF * m.W, F->y}};
    const P2 along[4] = {{m.W, 0}, {m.W, 0}, {0, 2 * hh}, {0, 2 * hh}};
    for (int k = 0; k < 4; ++k) {
        double s = 0, u = 0;
        P2 x;
        if (!meet(a, d, starts[k], along[k], &s, &u, &x) || !(u > -SIDE_HALF && u < SIDE_HALF))
            continue;
        // Keeps the nearest crossing on either side of the foot. A level line of length 100 with t
        // = 0.5 and W = 20 is broken at 0.4 and 0.6.
        if (s > t && s < hi) hi = s;
        if (s > lo && s < t) lo = s;
    }
    const P2 q1 = r.back(a + lo * d), q2 = r.back(a + hi * d);
    breaks[0] = q1.x;
    breaks[1] = q1.y;
    breaks[2] = q2.x;
    breaks[3] = q2.y;
}

} // namespace

int place_ansi_dim_text(Dim_Table& txt, int, const double* points, double breaks[4],
                        int segment_count, double* segments, int, double b)
{
    const View_Turn r(b);
    const Text_Box m = measure(txt, r, b);
    const P2 C = m.box.centre();
    const P2 p1{points[0], points[1]}, p2{points[2], points[3]};
    P2 F = C;
    // Only the first segment's length is tested; if it is next to nothing, the dimension line is
    // broken instead.
    const bool extension =
        segment_count > 0 &&
        std::fabs(segments[2] - segments[0]) + std::fabs(segments[3] - segments[1]) > MIN_SEGMENT;
    if (extension) {
        // With no segment handled F is the old centre, so the texts stay centred there and are
        // merely levelled. In this branch breaks is not written.
        if (!clip_segments(m, r.to_view(0.5 * (p1 + p2)), r, segment_count, segments, &F)) F = C;
    } else {
        break_line(m, p1, p2, r, breaks, &F);
    }
    each_text(txt, [&](int, double* e) {
        // Read before the angle word is overwritten below. Each text is turned about the common
        // centre C by its own angle: one at 90 degrees lying 3 above C ends up 3 to the right of
        // F.
        const double theta = e[WORD_ANGLE] * PI / 180.0 + b;
        const P2 o = r.to_view(P2{e[WORD_X], e[WORD_Y]}) - C;
        const double u = o.x * std::cos(theta) + o.y * std::sin(theta);
        const double v = -o.x * std::sin(theta) + o.y * std::cos(theta);
        const P2 at = r.back(P2{F.x + u, F.y + v});
        e[WORD_X] = at.x;
        e[WORD_Y] = at.y;
        // The stored angle is in the model frame, and the view adds b to it: for b of 30 degrees,
        // -30 is stored and the text reads level.
        e[WORD_ANGLE] = -b * 180.0 / PI;
    });
    return 0;
}
