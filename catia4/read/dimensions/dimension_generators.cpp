/*
 * Turns a dimension's geometry block into line, arc and symbol entries for distances, angles and
 * radii. An entry point checks its counts, reads the drafting defaults if something will use them,
 * finds the values behind the variable part of the block, and then fills the tables. Entries go
 * through Writer, except the witness lines of an angle, which have fixed slots. Distances and
 * angles place their parts by a running sum of the values. The block's short_read flag is tested
 * after a group of reads, so a failing call can leave a table partly written.
 */
#include "catia4/read/dimensions/dimension_generators.h"

#include <cmath>
#include <new>
#include <vector>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/dimensions/dimension_layout.h"
#include "catia4/read/dimensions/dimension_points.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = DIM_PI_SINGLE;
constexpr double QUARTER_PI = 0.7853981;
// A witness length of this magnitude or less counts as no line, for distances and angles alike.
constexpr float MIN_WITNESS = 1e-4f;
constexpr double THRESHOLD_FACTOR = 1.1;
constexpr double INWARD_CHORD = 2.2; // arrowheads turn inward below this many lengths
constexpr double MIN_EXTENSION = 1e-6;
constexpr double LEADER_MM = 10.0; // the horizontal leader of an ANSI radius, in mm
constexpr int VALUE_AREA = 40;
constexpr int LOW_BYTE = 0xFF;

// The symbol settings of the drafting defaults.
struct Defaults {
    // Any kind other than dot or slash is drawn as an arrowhead, so the initial 0 needs no case of
    // its own.
    int kind = 0;
    double overrun = 0, alpha = 0, length = 0, dot = 0;
};

// Copies the settings only after the load has succeeded; on false, *d keeps what it held.
bool read_defaults(Defaults* d)
{
    Dim_Block b;
    if (read_dim_defaults(DEFAULTS_GRAPHIC_BYTES, &b) != 0) return false;
    d->kind = b.u8(DEFAULTS_SYMBOL_KIND);
    d->overrun = b.real(DEFAULTS_OVERRUN);
    d->alpha = b.real(DEFAULTS_ARROW_ANGLE);
    d->length = b.real(DEFAULTS_ARROW_LENGTH);
    d->dot = b.real(DEFAULTS_DOT_DIAMETER);
    return true;
}

// Sizes include the leading type word. The header in slot 0 uses the same sizes, so a change to an
// entry's layout must reach these constants too.
int symbol_words(int kind)
{
    return kind == SYMBOL_KIND_DOT     ? DOT_WORDS
           : kind == SYMBOL_KIND_SLASH ? SLASH_WORDS
                                       : ARROWHEAD_WORDS;
}

// Entries written one after the other into a table, at most `limit` of them.
struct Writer {
    Dim_Table& t;
    int limit;
    // Slot 0 is kept for the header, so entries begin at 1.
    long long at = 1;
    int entries = 0;

    // Leaves at and entries alone, so it can be called again to replace the count after entries
    // are planned; radius_lines does so. The second half is the used length with the header
    // itself: two lines of 5 words give 11.
    void header(int count, int words) { t.put(0, table_pair(count, words * count + 1)); }
    // Admits an entry whole or not at all, so callers must return on false before writing
    // coordinates. With a table of 11 words, a 5-word entry at 6 still fits (6 + 5 = 11), while
    // one at 11 is refused.
    bool open(int type, int words)
    {
        if (entries >= limit || at + words > t.length) return false;
        t.put(at++, table_pair(type, words));
        ++entries;
        return true;
    }
    void point(P2 p)
    {
        t.put(at++, p.x);
        t.put(at++, p.y);
    }
    void word(double v) { t.put(at++, v); }
};

void line(Writer& w, P2 a, P2 b)
{
    if (!w.open(TABLE_ENTRY_LINE, LINE_WORDS)) return;
    w.point(a);
    w.point(b);
}

void dot(Writer& w, P2 at, double diameter)
{
    if (!w.open(SYMBOL_DOT, DOT_WORDS)) return;
    w.point(at);
    w.word(diameter / 2);
}

// half reaches from the middle to one end, so the stroke is twice as long as half.
void slash(Writer& w, P2 at, P2 half)
{
    if (!w.open(SYMBOL_SLASH, SLASH_WORDS)) return;
    w.point(at + half);
    w.point(at - half);
}

void arrowhead(Writer& w, P2 barb1, P2 tip, P2 barb2)
{
    if (!w.open(SYMBOL_ARROWHEAD, ARROWHEAD_WORDS)) return;
    w.point(barb1);
    w.point(tip);
    w.point(barb2);
    w.word(table_pair(0, 1));
}

// Values read as floats; false when the block does not hold them.
bool read_values(Dim_Block& b, long long first, int n, std::vector<float>* v)
{
    // A negative count gives an empty vector, and the loop below then does nothing.
    v->assign(static_cast<size_t>(n > 0 ? n : 0), 0.0f);
    for (int k = 0; k < n; ++k)
        (*v)[k] = static_cast<float>(b.real(first + static_cast<long long>(DIM_CELL_BYTES) * k));
    // Tested once after the loop, so on false the vector is filled but its contents must not be
    // used.
    return !b.short_read;
}

} // namespace

// ---------------------------------------------------------------- distances

namespace {

// u runs along the dimension line and w along the witness lines. step is 2 for a dual dimension,
// where only values 0, 2, 4 and so on measure length; values still holds them all.
struct Distance {
    P2 origin, u, w;
    double theta;
    int step;
    std::vector<float> values;
    // The sum of the first k values, stepping through the pairs.
    float before(int k) const
    {
        // With values 10, 3, 20, 4 and step 2, before(1) is 10 and before(2) is 30. The sum is
        // kept in float and in the same order as the total in dim_distance_graphics, so the last
        // symbol and the end of the dimension line come from the same additions.
        float p = 0.0f;
        for (int j = 0; j < k && j * step < static_cast<int>(values.size()); ++j)
            p += values[static_cast<size_t>(j * step)];
        return p;
    }
};

// The witness lengths, each cell giving its length as many times as its run.
std::vector<float> witness_lengths(Dim_Block& b, int W, int cells)
{
    // Lines that no cell covers keep length 0 and are later skipped. Cells of (run 2, length 8)
    // and (run 1, length 5) with W = 4 give 8, 8, 5, 0.
    std::vector<float> lengths(static_cast<size_t>(W), 0.0f);
    int k = 0;
    for (int c = 0; c < cells && k < W; ++c) {
        // The run is the low byte of the field, as in the LOW_BYTE walk that counted the cells:
        // 0x0103 is a run of 3. A run of 0 ends the list.
        const int run = b.i16(dim_cell(c, DIM_CELL_COUNT)) & LOW_BYTE;
        if (run <= 0) break;
        const float length = static_cast<float>(b.real(dim_cell(c, DIM_CELL_REAL)));
        for (int r = 0; r < run && k < W; ++r) lengths[static_cast<size_t>(k++)] = length;
    }
    return lengths;
}

void distance_witnesses(const Distance& d, const std::vector<float>& lengths, double overrun,
                        int nbwit, Dim_Table& t)
{
    Writer w{t, nbwit};
    w.header(nbwit, LINE_WORDS);
    for (int k = static_cast<int>(lengths.size()) - 1; k >= 0; --k) {
        const float length = lengths[static_cast<size_t>(k)];
        if (std::fabs(length) <= MIN_WITNESS) continue;
        // The overrun goes to the side of the dimension line away from the length. Length 12 with
        // overrun 2 draws from -2 to 12 along w; length -12 draws from 2 to -12.
        const double g = length > 0 ? -overrun : overrun;
        const P2 foot = d.origin + static_cast<double>(d.before(k)) * d.u;
        line(w, foot + g * d.w, foot + static_cast<double>(length) * d.w);
    }
}

void distance_symbols(const Distance& d, const Defaults& df, int nbsmb, Dim_Table& t)
{
    Writer w{t, nbsmb};
    w.header(nbsmb, symbol_words(df.kind));
    const double hs = 0.5 * df.length;
    // Values below the threshold get no symbols. A slash setting of length 4 gives 1.1 * 4 * cos
    // 45 degrees, about 3.11. For arrowheads the threshold is 0, so even a value of 0 keeps both
    // heads.
    const double threshold = df.kind == SYMBOL_KIND_DOT ? THRESHOLD_FACTOR * df.dot
                             : df.kind == SYMBOL_KIND_SLASH
                                 ? THRESHOLD_FACTOR * 2 * hs * std::cos(QUARTER_PI)
                                 : 0.0;
    const P2 diag{std::sin(QUARTER_PI + d.theta), std::cos(QUARTER_PI + d.theta)};
    // The two barbs open by alpha on either side of the dimension line. They are added at the
    // start of a value and subtracted at its end, so for a positive value both heads lie within
    // the span with their tips at its ends.
    const P2 a = df.length * direction(d.theta - df.alpha);
    const P2 b = df.length * direction(d.theta + df.alpha);
    const int n = static_cast<int>(d.values.size());
    for (int k = 0; k < n; k += d.step) {
        // k indexes the stored values but before() counts measured ones, hence the division: with
        // step 2, k = 4 asks for before(2), the sum of values 0 and 2.
        const float p1 = d.before(k / d.step), p2 = p1 + d.values[static_cast<size_t>(k)];
        if (std::fabs(d.values[static_cast<size_t>(k)]) < threshold) continue;
        const P2 P1 = d.origin + static_cast<double>(p1) * d.u;
        const P2 P2_ = d.origin + static_cast<double>(p2) * d.u;
        if (df.kind == SYMBOL_KIND_DOT) {
            dot(w, P1, df.dot);
            dot(w, P2_, df.dot);
        } else if (df.kind == SYMBOL_KIND_SLASH) {
            slash(w, P1, hs * diag);
            slash(w, P2_, hs * diag);
        } else {
            arrowhead(w, P1 + a, P1, P1 + b);
            arrowhead(w, P2_ - a, P2_, P2_ - b);
        }
    }
}

} // namespace

// The defaults are read only when witness lines or symbols are wanted, as the dimension line needs
// none of them. A block found short after the witness lines are drawn still returns an error, with
// wit already written.
int dim_distance_graphics(int nbval, int W, int nbwit, int nbldl, int nbsmb, Dim_Block& b,
                          Dim_Table& wit, Dim_Table& ldl, Dim_Table& smb)
{
    if (nbwit < 0 || nbldl != 1 || nbsmb < 0) return GEN_BAD_COUNTS;
    Defaults df;
    if ((nbwit > 0 || nbsmb > 0) && !read_defaults(&df)) return GEN_NO_DEFAULTS;
    Distance d;
    d.step = dim_is_dual(b) ? 2 : 1;
    const int cells = walk_witness_cells(b, W, Witness_Walk::LOW_BYTE, nullptr);
    // The values follow the witness cells, nbval further items and the free ones, so the cells
    // have to be walked before the offset is known. decode_distance computes the same offset and
    // must change with this one.
    const long long first = VALUE_AREA + DIM_CELL_BYTES * (cells + nbval + b.u8(DIM_NBFREE));
    if (!read_values(b, first, nbval, &d.values)) return GEN_SHORT_BLOCK;
    d.origin = P2{b.real(DIM_ORIGIN_X), b.real(DIM_ORIGIN_Y)};
    d.theta = b.real(DIM_THETA);
    d.u = direction(d.theta);
    // A quarter turn from the dimension line, slanted by DIM_DELTA; with delta 0 the witness lines
    // are perpendicular.
    d.w = direction(d.theta + PI / 2 + b.real(DIM_DELTA));
    if (nbwit > 0) {
        std::vector<float> lengths;
        try {
            lengths = witness_lengths(b, W, cells);
        } catch (const std::bad_alloc&) {
            return GEN_NO_MEMORY;
        }
        distance_witnesses(d, lengths, df.overrun, nbwit, wit);
    }
    if (b.short_read) return GEN_SHORT_BLOCK;
    float total = 0.0f;
    // Stepping leaves the second value of a dual pair out of the length.
    for (int k = 0; k < nbval; k += d.step) total += d.values[static_cast<size_t>(k)];
    Writer w{ldl, nbldl};
    w.header(nbldl, LINE_WORDS);
    line(w, d.origin, d.origin + static_cast<double>(total) * d.u);
    if (nbsmb > 0) distance_symbols(d, df, nbsmb, smb);
    return 0;
}

// ---------------------------------------------------------------- angles

namespace {

// Angles are held in radians; angle_arc converts them to degrees as it writes them.
struct Angle {
    P2 centre;
    double theta = 0, radius = 0;
    std::vector<float> values;
    // The start angle of the arc of value k: theta and the values before it.
    double start(int k) const
    {
        // With theta 0.5 and values 0.2 and 0.3, start(1) is 0.7. Passing the number of values
        // gives 1.0, the end of the whole arc, which angle_arc and the last witness line rely on.
        float sum = 0.0f;
        for (int j = 0; j < k && j < static_cast<int>(values.size()); ++j)
            sum += values[static_cast<size_t>(j)];
        return theta + static_cast<double>(sum);
    }
    P2 at(double phi, double r) const { return centre + r * direction(phi); }
};

void angle_witnesses(const Angle& a, double length, double overrun, int W, int nbwit, Dim_Table& t)
{
    // The header goes in before the length test, so the table has its count even when no line is
    // drawn.
    t.put(0, table_pair(nbwit, LINE_WORDS * nbwit + 1));
    // Slot j holds line W - 1 - j; a line too short leaves its slot empty.
    if (std::fabs(static_cast<float>(length)) <= MIN_WITNESS) return;
    // One length serves all the lines, measured outwards from the arc. Radius 50, length 10 and
    // overrun 2 draw from 48 to 60; a negative length swaps the sides.
    const double g = length > 0 ? -overrun : overrun;
    for (int j = 0; j < W && j < nbwit; ++j) {
        const double phi = a.start(W - 1 - j);
        const long long at = 1 + static_cast<long long>(LINE_WORDS) * j;
        const P2 p = a.at(phi, a.radius + g), q = a.at(phi, a.radius + length);
        t.put(at, table_pair(TABLE_ENTRY_LINE, LINE_WORDS));
        t.put(at + 1, p.x);
        t.put(at + 2, p.y);
        t.put(at + 3, q.x);
        t.put(at + 4, q.y);
    }
}

void angle_arc(const Angle& a, Dim_Table& t)
{
    Writer w{t, 1};
    w.header(1, ARC_WORDS);
    // The arc carries the same type code as a line; its word count is what differs.
    if (!w.open(TABLE_ENTRY_LINE, ARC_WORDS)) return;
    w.point(a.centre);
    w.word(a.radius);
    w.word(table_pair(1, 0));
    w.word(a.theta * DIM_DEGREES_PER_RADIAN);
    w.word(a.start(static_cast<int>(a.values.size())) * DIM_DEGREES_PER_RADIAN);
}

// The two arrowheads of a value: barbs along the arc into its span, or from
// outside it when the span is too short to hold them.
void angle_arrowheads(Writer& w, const Defaults& df, double phi1, double phi2, P2 t1, P2 t2)
{
    const double L = df.length, al = df.alpha;
    // The signs for x and y are completed in the arrowhead calls below. At phi1 = 0 the barbs then
    // lie at (sin al, cos al) and (-sin al, cos al) from the tip, along the arc into the span; at
    // phi2 they point back along it. Changing a sign here means changing it there.
    P2 a1 = L * P2{std::sin(al - phi1), std::cos(al - phi1)};
    P2 b1 = L * P2{std::sin(phi1 + al), std::cos(phi1 + al)};
    P2 a2 = L * P2{std::sin(phi2 - al), std::cos(phi2 - al)};
    P2 b2 = L * P2{std::sin(phi2 + al), std::cos(phi2 + al)};
    // A head takes up L * cos(al), so two need twice that and a little room. With L = 5 and al =
    // 0.3 the limit is about 10.5; on a shorter chord the barbs are negated while the tips stay in
    // place.
    if (std::hypot(t1.x - t2.x, t1.y - t2.y) < INWARD_CHORD * L * std::cos(al)) {
        a1 = -1.0 * a1;
        b1 = -1.0 * b1;
        a2 = -1.0 * a2;
        b2 = -1.0 * b2;
    }
    arrowhead(w, P2{t1.x + a1.x, t1.y + a1.y}, t1, P2{t1.x - b1.x, t1.y + b1.y});
    arrowhead(w, P2{t2.x + a2.x, t2.y - a2.y}, t2, P2{t2.x + b2.x, t2.y - b2.y});
}

// No threshold applies here, so a value of any size gets two symbols, which agrees with the 2 *
// nbval that decode_angle counts.
void angle_symbols(const Angle& a, const Defaults& df, int nbsmb, Dim_Table& t)
{
    Writer w{t, nbsmb};
    w.header(nbsmb, symbol_words(df.kind));
    const double hs = 0.5 * df.length;
    for (int k = 0; k < static_cast<int>(a.values.size()); ++k) {
        const double phi1 = a.start(k);
        const double phi2 = phi1 + static_cast<double>(a.values[static_cast<size_t>(k)]);
        const P2 t1 = a.at(phi1, a.radius), t2 = a.at(phi2, a.radius);
        if (df.kind == SYMBOL_KIND_DOT) {
            dot(w, t1, df.dot);
            dot(w, t2, df.dot);
        } else if (df.kind == SYMBOL_KIND_SLASH) {
            slash(w, t1, hs * P2{std::sin(QUARTER_PI + phi1), std::cos(QUARTER_PI + phi1)});
            slash(w, t2, hs * P2{std::sin(QUARTER_PI + phi2), std::cos(QUARTER_PI + phi2)});
        } else {
            angle_arrowheads(w, df, phi1, phi2, t1, t2);
        }
    }
}

} // namespace

int dim_angle_graphics(int nbval, int subkind, int W, int nbwit, int nbcdl, int nbsmb, Dim_Block& b,
                       Dim_Table& wit, Dim_Table& cdl, Dim_Table& smb, float* angles)
{
    if (nbwit < 0 || (nbcdl != 0 && nbcdl != 1) || (nbsmb != 0 && nbsmb != 2 * nbval))
        return GEN_BAD_COUNTS;
    Defaults df;
    if ((nbwit > 0 || nbsmb > 0) && !read_defaults(&df)) return GEN_NO_DEFAULTS;
    Angle a;
    const long long base =
        subkind == DIM_STYPE_ANGLE_PLAIN ? DIM_ANGLE_WORD_BASE_PLAIN : DIM_ANGLE_WORD_BASE;
    // Counted in 4-byte words, two to an item: with one free item and two values, the values start
    // 6 words, or 24 bytes, past the base.
    const long long first = 4 * (base + 2LL * b.u8(DIM_NBFREE) + 2LL * nbval);
    if (!read_values(b, first, nbval, &a.values)) return GEN_SHORT_BLOCK;
    a.centre = P2{b.real(DIM_ORIGIN_X), b.real(DIM_ORIGIN_Y)};
    a.theta = b.real(DIM_THETA);
    a.radius = b.real(DIM_ANGLE_RADIUS);
    const double length = b.real(DIM_ANGLE_WITNESS_LENGTH);
    // The last read is behind us here, so a short block leaves all three tables and angles
    // untouched.
    if (b.short_read) return GEN_SHORT_BLOCK;
    if (nbwit > 0) angle_witnesses(a, length, df.overrun, W, nbwit, wit);
    if (nbcdl == 1) {
        angle_arc(a, cdl);
        // angles must have room for nbval floats. It is filled only together with the arc; with
        // nbcdl 0 it stays as it was.
        for (int k = 0; k < nbval; ++k) angles[k] = a.values[static_cast<size_t>(k)];
    }
    if (nbsmb > 0) angle_symbols(a, df, nbsmb, smb);
    return 0;
}

// ---------------------------------------------------------------- radii

namespace {

// r is a radius for diameters too. The sign of sigma picks the side of the circle the leader goes
// to, and e is how far it runs past the circle. The second angle and length stay 0 unless the kind
// is bent.
struct Radius {
    int kind = 0;
    bool ansi = false;
    P2 centre{}, u{};
    double theta = 0, r = 0, e = 0, sigma = 0;
    double second_angle = 0, second_length = 0;
};

bool bent(int k)
{
    return k == DIM_DIAMETER_BENT || k == DIM_RADIUS_BENT;
}

// P, the circle point, and Q, where the leader leaves it.
void leader_ends(const Radius& c, P2* p, P2* q)
{
    *p = c.centre + c.r * c.u;
    *q = c.sigma > 0 ? *p + c.e * c.u : *p - (2 * c.r + c.e) * c.u;
}

// An ANSI leader of a diameter 2 or radius 5 and its horizontal shoulder.
void ansi_leader(const Radius& c, Writer& w)
{
    const double g = c.sigma > 0 ? 1.0 : -1.0;
    // With r = 10 and e = 3, a diameter with positive sigma runs from -10 to 13 along u, right
    // across the circle; with negative sigma it runs from 10 to -13.
    const P2 end = c.centre + g * (c.r + c.e) * c.u;
    // A radius whose side is not given starts at the centre, as one outside does.
    const P2 start =
        c.kind == DIM_DIAMETER_OUTER || c.sigma < 0 ? c.centre - g * c.r * c.u : c.centre;
    line(w, start, end);
    // Division turns millimetres into drawing units: a factor of 25.4 gives a shoulder of about
    // 0.39.
    const double m = LEADER_MM / units_factor;
    // The shoulder continues to the side the leader is heading; an exactly vertical leader gets it
    // on the left.
    line(w, end, P2{end.x > start.x ? end.x + m : end.x - m, end.y});
}

// The number of lines drawn for a kind has to agree with nbldl from decode_radius, since the
// writer drops any beyond it.
void radius_lines(const Radius& c, Writer& w)
{
    P2 p, q;
    const P2 tip = c.centre + c.r * c.u;
    // Start of an inner radius leader, measured from the centre: with r = 10, an e of -4 gives 6
    // and an e of 3 gives 13. An e of practically 0 means the leader starts at the centre, not on
    // the circle.
    const double e1 = std::fabs(c.e) < MIN_EXTENSION ? 0.0 : c.r + c.e;
    switch (c.kind) {
    case DIM_DIAMETER_INNER:
        if (c.ansi) {
            line(w, c.centre - c.r * c.u, c.centre);
            line(w, c.centre, tip);
        } else {
            line(w, c.centre - c.r * c.u, tip);
        }
        return;
    case DIM_DIAMETER_BENT:
    case DIM_RADIUS_BENT:
        // With r = 10 and e = 3, q lies 13 from the centre, along u for positive sigma and
        // opposite otherwise. The second segment leaves q at an angle relative to theta and is
        // stored first.
        leader_ends(c, &p, &q);
        line(w, q, q + c.second_length * direction(c.theta + c.second_angle));
        line(w, p, q);
        return;
    case DIM_DIAMETER_OUTER:
    case DIM_RADIUS_OUTER:
        if (c.ansi) return ansi_leader(c, w);
        leader_ends(c, &p, &q);
        line(w, p, q);
        return;
    default:
        if (c.ansi && c.e >= 0) {
            const P2 from = c.centre + e1 * c.u, mid = 0.5 * (from + tip);
            line(w, from, mid);
            line(w, mid, tip);
            return;
        }
        // An ANSI radius whose leader ends inside: one line where two were counted.
        if (c.ansi) w.header(1, LINE_WORDS);
        line(w, c.centre + e1 * c.u, tip);
    }
}

void radius_symbols(const Radius& c, const Defaults& df, int nbsmb, Dim_Table& t)
{
    Writer w{t, nbsmb};
    w.header(nbsmb, symbol_words(df.kind));
    // The same rule as in decode_radius; if they differed, nbsmb would cut off the second symbol
    // or announce one that is not drawn.
    const bool two = c.kind == DIM_DIAMETER_INNER || (c.kind == DIM_DIAMETER_OUTER && c.ansi);
    const P2 t1 = c.centre + c.r * c.u, t2 = c.centre - c.r * c.u;
    const P2 half =
        0.5 * df.length * P2{std::sin(QUARTER_PI + c.theta), std::cos(QUARTER_PI + c.theta)};
    const P2 a = df.length * direction(c.theta - df.alpha);
    const P2 b = df.length * direction(c.theta + df.alpha);
    if (df.kind == SYMBOL_KIND_DOT) {
        dot(w, t1, df.dot);
        if (two) dot(w, t2, df.dot);
    } else if (df.kind == SYMBOL_KIND_SLASH) {
        slash(w, t1, half);
        if (two) slash(w, t2, half);
    } else if (two) {
        arrowhead(w, t1 - a, t1, t1 - b);
        arrowhead(w, t2 + a, t2, t2 + b);
    } else if (c.kind == DIM_RADIUS_INNER || c.sigma < 0 || c.ansi) {
        // Subtracting puts the barbs on the centre side, so the head points outwards at the
        // circle.
        arrowhead(w, t1 - a, t1, t1 - b);
    } else {
        // Outside the circle, pointing back at it.
        arrowhead(w, t1 + a, t1, t1 + b);
    }
}

bool read_radius(Dim_Block& b, int nbval, int k, Radius* c)
{
    const long long base = bent(k) ? DIM_RADIUS_WORD_BASE_BENT : DIM_RADIUS_WORD_BASE;
    // The values come after the free items, and sigma is in the 4 bytes just before the first
    // value.
    const long long first = 4 * (base + 2LL * b.u8(DIM_NBFREE));
    std::vector<float> values;
    if (!read_values(b, first, nbval, &values)) return false;
    float sum = 0.0f;
    for (float v : values) sum += v;
    // Diameter kinds are numbered up to DIM_DIAMETER_BENT and store a diameter, so a sum of 30
    // gives r = 15; for radius kinds the sum is r itself. Renumbering the kinds would break this
    // test.
    c->r = k <= DIM_DIAMETER_BENT ? 0.5 * static_cast<double>(sum) : static_cast<double>(sum);
    c->sigma = b.real(first - 4);
    c->centre = P2{b.real(DIM_ORIGIN_X), b.real(DIM_ORIGIN_Y)};
    c->theta = b.real(DIM_THETA);
    c->u = direction(c->theta);
    c->e = b.real(DIM_RADIUS_EXTENSION);
    if (bent(k)) {
        c->second_angle = b.real(DIM_RADIUS_SECOND_ANGLE);
        c->second_length = b.real(DIM_RADIUS_SECOND_LENGTH);
    }
    return !b.short_read;
}

} // namespace

int dim_radius_graphics(int nbval, int nbldl, int nbsmb, int subkind, int ansi, Dim_Block& b,
                        Dim_Table& ldl, Dim_Table& smb)
{
    if (nbldl != 1 && nbldl != 2) return GEN_BAD_COUNTS;
    // An inner diameter takes no symbols or both; other kinds take at most one, or two under ANSI.
    // ansi must be 0 or 1, as it enters the sum directly.
    const int most = subkind == DIM_DIAMETER_INNER ? 2 : ansi + 1;
    if ((subkind == DIM_DIAMETER_INNER && nbsmb != 0 && nbsmb != 2) || nbsmb < 0 || nbsmb > most)
        return GEN_BAD_COUNTS;
    if (subkind < DIM_DIAMETER_INNER || subkind > DIM_RADIUS_BENT) return GEN_BAD_SUBKIND;
    Defaults df;
    // Has a result of its own because the code for unreadable defaults used by the other
    // generators means a bad subkind here.
    if (nbsmb > 0 && !read_defaults(&df)) return GEN_RADIUS_NO_DEFAULTS;
    Radius c;
    c.kind = subkind;
    c.ansi = ansi != 0;
    if (!read_radius(b, nbval, subkind, &c)) return GEN_SHORT_BLOCK;
    Writer w{ldl, nbldl};
    w.header(nbldl, LINE_WORDS);
    radius_lines(c, w);
    if (nbsmb > 0) radius_symbols(c, df, nbsmb, smb);
    return 0;
}
