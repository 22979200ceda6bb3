// Where the texts of a dimension go, written as its text table: along a
// distance's line, around an angle's arc, or on a radius's leader.
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/dimensions/dimension_points.h"
#include "catia4/read/dimensions/dimension_texts.h"

namespace {

constexpr double PI = 3.141592653589793;
// Tolerance texts are drawn at this share of the main text's size in both height and width: a
// height of 4 becomes 2.5.
constexpr double TOLERANCE_SIZE = 0.625;
constexpr double CHAR_PITCH = 1.2; // a character's extent in character widths
constexpr double SPACING = 1.25;
constexpr char FONT[] = "DSUS    ";
constexpr double BELOW_GAP = 2.0;        // a text below the line: 2 + h under it
constexpr double ANSI_LOWER_DROP = 0.25; // an ANSI lower tolerance drops a quarter
constexpr double FREE_BELOW_ALONG = 5.0, FREE_BELOW_ACROSS = 4.0, FREE_ABOVE_GAP = 5.0;
constexpr double DUAL_GAP = 1.0;
constexpr double MIN_DIRECTION = 1e-12;
// Words of a line in tbldl and of the arc in tbcdl.
constexpr int LINE_START = 2, LINE_END = 4, ARC_CENTRE = 2, ARC_RADIUS = 4, ARC_START = 6;

// What the placing of one dimension's texts shares.
struct Texts {
    // A reference, so the list must outlive this struct. at, origins and angles use the list's own
    // index i.
    const Dim_Text_List& list;
    std::vector<size_t> at; // where each text's characters start
    double h, w;
    std::vector<P2> origins;
    std::vector<double> angles; // degrees
    int chars(int i) const { return list.lengths[static_cast<size_t>(i)]; }
    int kind(int i) const { return list.kinds[static_cast<size_t>(i)]; }
    // A value's extent along its line, and that of a tolerance or free text
    // with the blank after it.
    double extent(int i) const { return chars(i) * CHAR_PITCH * w; }
    // With 3 characters and a width of 2, extent gives 3 * 1.2 * 2 = 7.2 and spaced gives 4 * 1.2
    // * 2 = 9.6. The width is a parameter because tolerances pass their reduced one.
    double spaced(int i, double width) const { return (chars(i) + 1) * CHAR_PITCH * width; }
    // An upper tolerance, or the sign of a symmetric one with its value and
    // another text after it, sits higher.
    bool raised(int i) const
    {
        const int k = kind(i) % TEXT_LIST_SHIFT;
        return k == TEXT_UPPER || (kind(i) == TEXT_SYMMETRIC && i + 2 < list.nbtxt);
    }
};

P2 word_point(const Dim_Table& t, int at)
{
    // A point that does not lie wholly inside the table reads as (0, 0), so a missing line becomes
    // one of zero length, which the callers handle through MIN_DIRECTION.
    return at + 1 < t.length ? P2{t.words[at], t.words[at + 1]} : P2{0.0, 0.0};
}

void put_point(Dim_Table& t, int at, P2 p)
{
    t.put(at, p.x);
    t.put(at + 1, p.y);
}

// The text frame of a straight line: its start and direction, turned to read
// from the left; *turned when its ends trade places for the texts.
struct Frame {
    P2 p, e, u;
    double psi;
    bool turned = false;
};

Frame line_frame(P2 start, P2 end, double psi)
{
    // The direction comes from the two points, while psi is the angle given by the caller. Only a
    // line too short to have a direction takes it from psi.
    Frame f{start, end, end - start, psi};
    const double l = length_of(f.u);
    f.u = l > MIN_DIRECTION ? (1.0 / l) * f.u : P2{std::cos(psi), std::sin(psi)};
    // Angles strictly between 90 and 270 degrees would read upside down, so they turn by half a
    // circle: 150 becomes 330 and 200 becomes 20. Exactly 90 and 270 stay. The start and the
    // direction change along with psi, so positions are then measured from the other end.
    if (psi > PI / 2 && psi < 3 * PI / 2) {
        f.psi = psi >= PI ? psi - PI : psi + PI;
        f.p = end;
        f.e = start;
        f.u = -1.0 * f.u;
        f.turned = true;
    }
    return f;
}

P2 left_of(double psi)
{
    return {-std::sin(psi), std::cos(psi)};
}

// ---------------------------------------------------------------- distance

// The two points bounding the texts on the line.
struct Bounds {
    P2 first{0, 0}, last{0, 0};
    bool started = false;
    void start(P2 q, P2 f)
    {
        first = q;
        last = f;
        started = true;
    }
    void stretch(P2 f)
    {
        // first stays fixed and last moves only when the new point is farther from it in x or in
        // y, so a shorter text never pulls the bound back.
        if (std::fabs(last.x - first.x) < std::fabs(f.x - first.x) ||
            std::fabs(last.y - first.y) < std::fabs(f.y - first.y))
            last = f;
    }
};

// Carries the frame and the last main text from one text to the next. A tolerance is placed from
// base and value_extent, so its value must come before it in the list.
struct Distance_Place {
    Frame f;
    P2 n;
    P2 base{0, 0};           // of the last main text
    double value_extent = 0; // of the last value
    bool ansi = false;
};

void place_distance_main(Texts& t, int i, Distance_Place& d, Bounds& b)
{
    const int k = t.kind(i);
    const double pos = t.list.positions[static_cast<size_t>(i)];
    // pos is a distance along the line from the frame's start, which is the far end for a turned
    // line.
    const P2 on_line = d.f.p + pos * d.f.u;
    const P2 below = -(BELOW_GAP + t.h) * d.n;
    P2 q = on_line, far = on_line;
    // Texts stand one unit off the line. The offset for a value below counts from this base: with
    // h 3 it is 1 - (2 + 3) = -4, so the origin lies 4 under the line.
    d.base = on_line + d.n;
    if (k == TEXT_VALUE || k == TEXT_VALUE_BELOW) {
        d.value_extent = t.extent(i);
        t.origins[i] = k == TEXT_VALUE ? d.base : d.base + below;
        far = q + d.value_extent * d.f.u;
        if (b.started) b.stretch(far);
    } else if (k == TEXT_BEFORE || k == TEXT_AFTER) {
        t.origins[i] = d.base;
        q = d.base - d.n;
        far = q + t.spaced(i, t.w) * d.f.u;
        // A text before the value sets the near bound and one after it the far bound outright,
        // without comparing them with the bounds so far.
        if (b.started && k == TEXT_BEFORE) b.first = q;
        if (b.started && k == TEXT_AFTER) b.last = far;
    } else {
        const double s = std::sin(d.f.psi), c = std::cos(d.f.psi);
        // For a level line (psi 0) with h 3, the free text below has its origin 4 under the line
        // and the one above 5 + 3 + 1 = 9 over it.
        t.origins[i] = k == TEXT_FREE_BELOW
                           ? on_line + P2{FREE_BELOW_ALONG * s, -FREE_BELOW_ACROSS * c}
                           : on_line - P2{FREE_ABOVE_GAP * s, -(FREE_ABOVE_GAP + t.h + 1) * c};
        far = q + t.spaced(i, t.w) * d.f.u;
        if (b.started && (b.first.x > q.x || b.first.y > q.y)) b.first = q;
        if (b.started && (far.x > b.last.x || far.y > b.last.y)) b.last = far;
    }
    // The first main text opens the bounds, whatever its kind. This comes after the branches,
    // which only adjust bounds that are already open.
    if (!b.started) b.start(q, far);
}

void place_distance_tolerance(Texts& t, int i, Distance_Place& d, Bounds& b)
{
    const int k = t.kind(i);
    const double tw = TOLERANCE_SIZE * t.w, th = TOLERANCE_SIZE * t.h;
    // The tolerance begins one reduced character width behind the value. From there it drops to
    // the lower row for a kind above TEXT_LIST_SHIFT, rises by th when raised, and drops by a
    // quarter of th for an ANSI lower one (0.625 when h is 4).
    P2 o = d.base + (d.value_extent + tw) * d.f.u;
    const P2 q = o - d.n;
    if (k > TEXT_LIST_SHIFT) o = o - (BELOW_GAP + t.h) * d.n;
    if (t.raised(i)) o = o + th * d.n;
    const int plain = k % TEXT_LIST_SHIFT;
    if (d.ansi && plain == TEXT_LOWER) o = o - ANSI_LOWER_DROP * th * d.n;
    t.origins[i] = o;
    // The bound uses q, the point on the line itself, because only the reach along the line
    // matters there, not the row of the text.
    if (b.started) b.stretch(q + t.spaced(i, tw) * d.f.u);
}

// The line grows to carry the texts: back past its start, on past its end.
void stretch_line(const Distance_Place& d, const Bounds& b, Dim_Table& ldl)
{
    P2 p = d.f.p, e = d.f.e;
    double l = length_of(e - p);
    const double t = length_of(e - b.first) - l;
    if (t > 0) {
        p = p - t * d.f.u;
        l += t;
    }
    const double reach = length_of(b.last - p);
    if (reach > l) e = p + reach * d.f.u;
    // The ends go back in the table's own order, so a turned frame does not reverse the stored
    // line.
    put_point(ldl, LINE_START, d.f.turned ? e : p);
    put_point(ldl, LINE_END, d.f.turned ? p : e);
}

void place_distance(Dim_Block& blk, const Dim_Header& h, Texts& t, Dim_Tables* tables)
{
    Distance_Place d;
    d.ansi = h.ansi != 0;
    // The leader table must already hold its line: it is read here for the frame and rewritten
    // after the loop, once all texts have set the bounds. Without a visible main text it stays as
    // it was.
    d.f = line_frame(word_point(tables->ldl, LINE_START), word_point(tables->ldl, LINE_END),
                     blk.real(DIM_THETA));
    d.n = left_of(d.f.psi);
    Bounds b;
    for (int i = 0; i < t.list.nbtxt; ++i) {
        const int k = t.kind(i);
        // A hidden text keeps origin (0, 0) and angle 0, but write_table still gives it an entry.
        if (k == TEXT_HIDDEN) continue;
        t.angles[i] = d.f.psi * 180.0 / PI;
        const int plain = k % TEXT_LIST_SHIFT;
        if (k > 0 && (plain == TEXT_UPPER || plain == TEXT_LOWER || plain == TEXT_SYMMETRIC))
            place_distance_tolerance(t, i, d, b);
        else
            place_distance_main(t, i, d, b);
    }
    if (b.started) stretch_line(d, b, tables->ldl);
}

// ---------------------------------------------------------------- angle

// A value with its tolerances and, for the last one, the free texts.
struct Group {
    // value, before, after and members are indexes into the text list, with -1 for none. extent is
    // the width of the whole row, which centres it on the arc.
    int value = -1;
    std::vector<int> members;
    int before = -1, after = -1;
    double extent = 0;
};

std::vector<Group> angle_groups(const Texts& t)
{
    std::vector<Group> groups;
    for (int i = 0; i < t.list.nbtxt; ++i) {
        const int k = t.kind(i);
        if (k == TEXT_VALUE) {
            groups.push_back(Group{i, {}, -1, -1, t.extent(i)});
            continue;
        }
        // Texts ahead of the first value belong to no group and keep their zero origin.
        if (groups.empty() || k == TEXT_HIDDEN) continue;
        Group& g = groups.back();
        g.members.push_back(i);
        if (k == TEXT_BEFORE) g.before = i;
        if (k == TEXT_AFTER) g.after = i;
        if (k == TEXT_BEFORE || k == TEXT_AFTER) g.extent += t.spaced(i, t.w);
        // A lower tolerance adds no width, since it shares its column with the upper one, and
        // neither does a symmetric sign of a single character. With w 2, a value of 3 characters
        // and an upper tolerance of 4 give 7.2 + 5 * 1.2 * 1.25 = 14.7.
        if (k == TEXT_UPPER || (k == TEXT_SYMMETRIC && t.chars(i) > 1))
            g.extent += t.spaced(i, TOLERANCE_SIZE * t.w);
    }
    return groups;
}

// The direction of the text line of a group at mid: along the tangent, toward
// the reference direction.
P2 angle_direction(P2 c, double r, double mid, double ref)
{
    // m is the arc's point at mid and z the point where the tangent there meets the ray at ref.
    // With c at the origin, r 10, mid 60 degrees and ref 0, m is (5, 8.66), z is (20, 0) and the
    // direction is (0.866, -0.5).
    const P2 m = c + r * P2{std::cos(mid), std::sin(mid)};
    const double cosine = std::cos(mid - ref);
    if (std::fabs(cosine) > MIN_DIRECTION) {
        const P2 z = c + (r / cosine) * P2{std::cos(ref), std::sin(ref)};
        const double l = length_of(z - m);
        if (l > MIN_DIRECTION && std::isfinite(l)) return (1.0 / l) * (z - m);
    }
    // Taken when the tangent runs parallel to the ray, when mid and ref coincide so that z falls
    // on m, or when the length is not finite. It is still a tangent at mid.
    return P2{std::sin(mid), -std::cos(mid)};
}

void place_angle_group(Texts& t, const Group& g, P2 c, double r, double start, double end)
{
    const double mid = 0.5 * (start + end);
    // In the left half the row runs toward the vertical instead of toward the start of the angle.
    const double ref = mid > PI / 2 && mid < 3 * PI / 2 ? PI / 2 : start;
    const P2 u = angle_direction(c, r, mid, ref);
    double psi = PI / 2 + mid;
    if (psi > 3 * PI / 2) psi += PI;
    // For mid up to 180 degrees this vector points away from the centre, beyond that toward it.
    // The row is moved off the arc by one unit of it, and raised tolerances move farther the same
    // way.
    const P2 down{std::sin(psi), -std::cos(psi)};
    const P2 s = c + r * P2{std::cos(mid), std::sin(mid)} - (g.extent / 2) * u + down;
    const double before = g.before >= 0 ? t.spaced(g.before, t.w) : 0.0;
    const double after = g.after >= 0 ? t.spaced(g.after, t.w) : 0.0;
    // For mid 60 degrees psi is 150 and the text angle 330, which is the direction (0.866, -0.5)
    // of u.
    double degrees = (PI + psi) * 180.0 / PI;
    if (degrees > 360.0) degrees -= 360.0;
    t.origins[g.value] = s + before * u;
    t.angles[g.value] = degrees;
    // Along u the row reads: text before, value, tolerances, text after. The last is placed back
    // from the row's end, so it closes the row whatever the tolerances take up.
    for (int i : g.members) {
        const int k = t.kind(i);
        P2 o = k == TEXT_BEFORE  ? s
               : k == TEXT_AFTER ? s + (g.extent - after) * u
                                 : s + (t.extent(g.value) + before) * u;
        if (k != TEXT_BEFORE && k != TEXT_AFTER && t.raised(i)) o = o + TOLERANCE_SIZE * t.h * down;
        t.origins[i] = o;
        t.angles[i] = degrees;
    }
}

void place_angle(Texts& t, const std::vector<float>& values, Dim_Tables* tables)
{
    const P2 c = word_point(tables->cdl, ARC_CENTRE);
    const double r = ARC_RADIUS < tables->cdl.length ? tables->cdl.words[ARC_RADIUS] : 0.0;
    // The table keeps the arc's start in degrees, while the values are in radians, so it is
    // converted before they are added up.
    double start =
        ARC_START < tables->cdl.length ? tables->cdl.words[ARC_START] * DIM_PI_SINGLE / 180.0 : 0;
    const std::vector<Group> groups = angle_groups(t);
    for (size_t g = 0; g < groups.size(); ++g) {
        // Group g takes value g, and each angle starts where the last one ended: a start of 0.1
        // with values 0.5 and 0.3 gives middles at 0.35 and 0.75. A group without a value spans
        // nothing and sits at the current start.
        const double v = g < values.size() ? static_cast<double>(values[g]) : 0.0;
        place_angle_group(t, groups[g], c, r, start, start + v);
        start += v;
    }
}

// ---------------------------------------------------------------- radius

struct Radius_Place {
    Frame f;
    double length = 1.0;
    double x_extent = 0, before = 0, after = 0;
};

// The leader the texts sit on: ANSI texts read level from the leader's end.
Radius_Place radius_frame(Dim_Block& blk, const Dim_Header& h, const Dim_Table& ldl)
{
    Radius_Place r;
    const int lines = ldl.length > 0 ? table_first(ldl.words[0]) : 0;
    const bool first_line = h.subkind == DIM_DIAMETER_INNER || h.subkind == DIM_RADIUS_INNER;
    const bool bent = h.subkind == DIM_DIAMETER_BENT || h.subkind == DIM_RADIUS_BENT;
    if (h.ansi) {
        // A single line gives its start; of several, the inner kinds take the end of the first and
        // the others the end of the second.
        const P2 p = lines == 1   ? word_point(ldl, LINE_START)
                     : first_line ? word_point(ldl, LINE_END)
                                  : word_point(ldl, LINE_END + LINE_WORDS);
        r.f = Frame{p, p + P2{1, 0}, P2{1, 0}, 0.0};
    } else {
        r.f =
            line_frame(word_point(ldl, LINE_START), word_point(ldl, LINE_END), blk.real(DIM_THETA));
        r.length = length_of(r.f.e - r.f.p);
    }
    // Added after line_frame has decided on the turn, so it changes the text angle and the normal
    // but leaves u and turned alone.
    if (bent) r.f.psi += blk.real(DIM_RADIUS_SECOND_ANGLE);
    return r;
}

void radius_extents(const Texts& t, Radius_Place& r)
{
    int values = 0, first = -1;
    for (int i = 0; i < t.list.nbtxt; ++i) {
        const int k = t.kind(i);
        if (k == TEXT_VALUE && ++values == 1) {
            first = i;
            r.x_extent = t.extent(i);
        } else if (values == 1 && (k == TEXT_UPPER || (k == TEXT_SYMMETRIC && t.chars(i) > 1))) {
            // Only tolerances between the first value and the second count. With two values
            // x_extent covers the first value's row alone, without the texts before and after.
            r.x_extent += t.spaced(i, TOLERANCE_SIZE * t.w);
        }
        if (k == TEXT_BEFORE) r.before = t.extent(i);
        if (k == TEXT_AFTER) r.after = t.extent(i);
    }
    if (values == 1 && first >= 0) r.x_extent += r.before + r.after;
}

// A leader shorter than the texts grows outward by what they need.
void lengthen_leader(const Dim_Header& h, Radius_Place& r, double w, Dim_Table& ldl)
{
    if (h.ansi || r.length >= r.x_extent || h.subkind == DIM_DIAMETER_INNER) return;
    // The extra w leaves room around the row: a leader of 10 with texts of 14 and w 2 grows by 6
    // to 16, and place_radius then leaves 1 free at each end.
    const double grow = r.x_extent - r.length + w;
    P2 start = word_point(ldl, LINE_START), end = word_point(ldl, LINE_END);
    const double l = length_of(end - start);
    const P2 dir = l > MIN_DIRECTION ? (1.0 / l) * (end - start) : P2{0, 0};
    if (h.subkind == DIM_RADIUS_INNER)
        start = start - grow * dir;
    else
        end = end + grow * dir;
    put_point(ldl, LINE_START, start);
    put_point(ldl, LINE_END, end);
    // The frame's start must follow the moved ends, because place_radius measures from it.
    r.f.p = r.f.turned ? end : start;
    r.length += grow;
}

void place_radius(Dim_Block& blk, const Dim_Header& h, Texts& t, Dim_Tables* tables)
{
    Radius_Place r = radius_frame(blk, h, tables->ldl);
    radius_extents(t, r);
    lengthen_leader(h, r, t.w, tables->ldl);
    // Centres the row on the leader. ANSI texts start right at the chosen point. This needs the
    // length after lengthen_leader has run.
    const double o = h.ansi ? 0.0 : (r.length - r.x_extent) / 2;
    const P2 n = left_of(r.f.psi), down{std::sin(r.f.psi), -std::cos(r.f.psi)};
    P2 base = r.f.p + o * r.f.u + n;
    double value_extent = 0.0;
    int values = 0;
    for (int i = 0; i < t.list.nbtxt; ++i) {
        const int k = t.kind(i);
        if (k == TEXT_HIDDEN) continue;
        if (k == TEXT_VALUE) {
            // A second value (dual) goes under the first.
            if (values++ > 0) base = r.f.p + o * r.f.u + (DUAL_GAP + t.h) * down;
            value_extent = t.extent(i);
        }
        P2 at = base + r.before * r.f.u;
        if (k == TEXT_BEFORE) at = base;
        if (k == TEXT_AFTER) at = base + (r.x_extent - r.after) * r.f.u;
        if (k == TEXT_UPPER || k == TEXT_LOWER || k == TEXT_SYMMETRIC) {
            at = base + (r.before + value_extent + TOLERANCE_SIZE * t.w) * r.f.u;
            if (t.raised(i)) at = at + TOLERANCE_SIZE * t.h * n;
        }
        t.origins[i] = at;
        t.angles[i] = r.f.psi * 180.0 / PI;
    }
}

// ---------------------------------------------------------------- the table

int table_code(int dim_class, int kind)
{
    // The list's finer kinds are only needed for placing; the table gets the plain codes, with
    // both free texts of a distance as simple ones and the lower row's kinds shifted back.
    if (dim_class == DIM_CLASS_DISTANCE) {
        if (kind == TEXT_FREE_BELOW || kind == TEXT_FREE_ABOVE) return TEXT_SIMPLE;
        return kind > TEXT_LIST_SHIFT ? kind - TEXT_LIST_SHIFT : kind;
    }
    if (dim_class == DIM_CLASS_RADIUS && kind == TEXT_PREFIX) return TEXT_BEFORE;
    return kind;
}

void write_table(int dim_class, const Texts& t, Dim_Table& txt)
{
    long long at = 1;
    for (int i = 0; i < t.list.nbtxt; ++i) {
        const int code = table_code(dim_class, t.kind(i));
        const int n = t.chars(i);
        // Characters are packed 8 to a word and rounded up: 9 take 2 words, 0 take none. Unused
        // bytes of the last word keep the zeros the caller filled the table with.
        const int words = TEXT_FIXED_WORDS + (n + 7) / 8;
        const bool tolerance = code >= TEXT_UPPER && code <= TEXT_SYMMETRIC;
        const double size = tolerance ? TOLERANCE_SIZE : 1.0;
        // An entry that does not fit is not begun.
        if (at + words > txt.length) break;
        double font;
        // The 8 font characters travel as the raw bytes of a double; its numeric value means
        // nothing.
        std::memcpy(&font, FONT, sizeof font);
        const double fixed[TEXT_FIXED_WORDS] = {table_pair(code, words),
                                                t.origins[i].x,
                                                t.origins[i].y,
                                                size * t.h,
                                                size * t.w,
                                                t.angles[i],
                                                0.0,
                                                SPACING,
                                                font,
                                                table_pair(n, 0)};
        for (int k = 0; k < TEXT_FIXED_WORDS; ++k) txt.put(at + k, fixed[k]);
        // An empty text has no characters to copy (and its list may hold none).
        unsigned char* chars = reinterpret_cast<unsigned char*>(txt.words + at + TEXT_FIXED_WORDS);
        if (n > 0)
            std::memcpy(chars, t.list.chars.data() + t.at[static_cast<size_t>(i)],
                        static_cast<size_t>(n));
        at += words;
    }
    // Written last, because at has then become the table's length in words, this header included:
    // an empty list gives (0, 1).
    txt.put(0, table_pair(t.list.nbtxt, static_cast<int>(at)));
}

} // namespace

void place_dim_texts(Dim_Block& b, const Dim_Header& header, const Dim_Text_List& list, double h,
                     double w, const std::vector<float>& angles, Dim_Tables* tables)
{
    Texts t{list, {}, h, w, {}, {}};
    // Running sums of the lengths: 3, 5 and 2 give 0, 3, 8, 10, so text i starts at at[i] in the
    // joined characters.
    t.at.assign(static_cast<size_t>(list.nbtxt) + 1, 0);
    for (int i = 0; i < list.nbtxt; ++i)
        t.at[static_cast<size_t>(i) + 1] = t.at[static_cast<size_t>(i)] + list.lengths[i];
    t.origins.assign(static_cast<size_t>(list.nbtxt), P2{0.0, 0.0});
    t.angles.assign(static_cast<size_t>(list.nbtxt), 0.0);
    // Placing must come before write_table, which copies the origins and angles. It also needs the
    // leader or arc table filled beforehand. A class with no placement here still gets its
    // entries, all at the origin.
    if (header.dim_class == DIM_CLASS_DISTANCE) place_distance(b, header, t, tables);
    if (header.dim_class == DIM_CLASS_ANGLE) place_angle(t, angles, tables);
    if (header.dim_class == DIM_CLASS_RADIUS) place_radius(b, header, t, tables);
    write_table(header.dim_class, t, tables->txt);
}
