/*
 * Reads one radius or diameter dimension into a GCO_Dimension2. dr_cat_radius_dim collects the
 * query results, tables and symbol points in a Radius, then turns the text table into texts and
 * the leader table into lines with symbols. For an ANSI dimension place_ansi_radius_text first
 * rewrites both tables in place: it cuts the leaders around the texts, changes the number of
 * leaders and moves the texts onto the gap. It must therefore run before the texts are built and
 * the leaders drawn. cirdrd is the query behind the kind, angle and lengths.
 */
#include "catia4/read/dimensions/radius_dimensions.h"

#include <cmath>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_common.h"
#include "catia4/read/dimensions/dimension_points.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double HALF_TURN = 180.0;
// Divided by units_factor before use: a factor of 10 makes the tolerance 0.01.
constexpr double COINCIDENT = 0.1; // over units_factor
constexpr int FALLBACK_PRECISION = 4;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// Callback for read_dim_parents: each parent is taken as an arc, whatever its data says.
int datum_arc(const GCO_Data&)
{
    return DATUM_ARC;
}

// sub_type and symbol_in by the kind (secondary type less 80).
struct Radius_Kind {
    int sub_type, symbol_in;
};
// The bent kinds share the sub type and symbol side of the outer ones; a kind not listed becomes
// an undefined sub type with inside symbols.
Radius_Kind kind_of(int ityprd)
{
    enum { RADIAL_OUTER = 0, DIAMETER_OUTER = 1, RADIAL_INNER = 2, DIAMETER_INNER = 3 };
    switch (ityprd) {
    case DIM_DIAMETER_INNER: return {DIAMETER_INNER, SYMBOL_INSIDE};
    case DIM_DIAMETER_OUTER:
    case DIM_DIAMETER_BENT: return {DIAMETER_OUTER, SYMBOL_OUTSIDE};
    case DIM_RADIUS_INNER: return {RADIAL_INNER, SYMBOL_INSIDE};
    case DIM_RADIUS_OUTER:
    case DIM_RADIUS_BENT: return {RADIAL_OUTER, SYMBOL_OUTSIDE};
    default: return {DIM2_SUB_UNDEFINED, SYMBOL_INSIDE};
    }
}

struct Radius {
    Radius(int m, int j, const Dim_Reader_Place& place, GCO_Dimension2* record)
        : model(m), jdim(j), p(place), d(record)
    {}
    int model, jdim;
    const Dim_Reader_Place& p;
    GCO_Dimension2* d;
    Dim_General g;
    Dim_Standard s;
    Dim_Radius_Data rd;
    Radius_Kind kind{DIM2_SUB_UNDEFINED, SYMBOL_INSIDE};
    Dim_Graphic_Counts c;
    Dim_Table_Store store;
    Dim_Symbols symbols;
    // True only for standard 1. It selects the line width, the doubled leader room, the view angle
    // and the rewriting of the texts.
    bool ansi = false;
};

void read_general(Radius& r)
{
    int ier = 0;
    cirdig(r.model, r.jdim, &r.g, &ier);
    r.d->nvals = r.g.nbval;
    r.d->ndatum = r.g.nbpar;
    if (trace())
        print_debug_message("Debug: cirdig - jent %d ityp %d nvals %d nbtxt %d ndatum %d nbwit %d "
                            "iwitns %d itolm %d %d\n",
                            r.jdim, r.g.ityp, r.g.nbval, r.g.nbtxt, r.g.nbpar, r.g.nbwit,
                            r.g.iwitns, r.g.itolm[0], r.g.itolm[1]);
    cirdis(r.model, r.jdim, &r.s, &ier);
    r.d->value_factor = r.s.unit[0];
    r.ansi = r.s.istand == 1;
    cirdrd(r.model, r.jdim, &r.rd, &ier);
    if (trace())
        print_debug_message("Debug: cirdrd - jent %d ityprd %d icir %d dimpt %f %f dim->dim_angle "
                            "%f xlen1 %f xlen2 %f ang2 %f ier %d\n",
                            r.jdim, r.rd.ityprd, r.rd.icir, r.rd.dimpt[0], r.rd.dimpt[1],
                            r.rd.dim_angle, r.rd.xlen1, r.rd.xlen2, r.rd.ang2, ier);
    r.d->dim_angle = r.rd.dim_angle;
    r.kind = kind_of(r.rd.ityprd);
    // Replaces the undefined sub type the record was started with, so start_dim_record has to come
    // before this step.
    r.d->sub_type = r.kind.sub_type;
}

void set_precision(Radius& r)
{
    GCO_Dim2_Value_Format* f = r.d->appearance->first_value;
    static const char codes[] = {'l', 'd', 'm', 's'};
    // Three outcomes: an angular code sets the angular letter, ANGULAR_LINEAR changes nothing, and
    // any other code sets the linear and tolerance decimals. itprec indexes codes directly, so the
    // angular range must stay within 0 to 3.
    if (r.s.itprec >= ANGULAR_DECIMAL && r.s.itprec <= ANGULAR_SECONDS)
        f->angular_precision = codes[r.s.itprec];
    else if (r.s.itprec != ANGULAR_LINEAR)
        f->linear_precision = f->toler_precision = dim_precision(r.s.preci[0], FALLBACK_PRECISION);
    if (trace())
        print_debug_message("Debug: linear_precision %d, angular_precision '%c'\n",
                            f->linear_precision, f->angular_precision);
}

// Compares x and y separately, limits included. With units_factor 1, (3, 4) and (3.08, 4.05)
// coincide while (3, 4) and (3.2, 4) do not.
bool coincide(const double* p, const double* q)
{
    const double tol = COINCIDENT / units_factor;
    return std::fabs(p[0] - q[0]) <= tol && std::fabs(p[1] - q[1]) <= tol;
}

// The symbol of point k on the leader whose ends are `line`: at its start,
// at its end, or where it stands.
void leader_symbol(Radius& r, int graphic, const double* line, const double* point)
{
    int location = TERM_LOCATION_NONE;
    double angle = r.d->dim_angle + HALF_TURN;
    const double* at = point;
    // The start is tested first, so on a leader shorter than the tolerance the symbol goes to the
    // start. A point that matches an end is moved exactly onto it; one that matches neither keeps
    // its place and the turned angle.
    if (coincide(point, line)) {
        location = TERM_LOCATION_START;
        at = line;
    } else if (coincide(point, line + 2)) {
        location = TERM_LOCATION_END;
        angle = r.d->dim_angle;
        at = line + 2;
    }
    if (location != TERM_LOCATION_NONE) print_info_message("ANS POINT : X%fY%f\n", at[0], at[1]);
    add_dim_term_symbol(
        r.d, new_dim_symbol(r.symbols, location, angle, at[0], at[1], r.p.colour, r.kind.symbol_in),
        graphic);
}

void draw_leaders(Radius& r, const Dim_Table& ldl, int leaders)
{
    const double width = (r.ansi ? DIM2_LINE_WIDTH : DIM2_ISO_LINE_WIDTH) / units_factor;
    for (int j = 0; j < leaders; ++j) {
        const long long at = 2 + static_cast<long long>(LINE_WORDS) * j;
        if (at + 4 > ldl.length) break;
        const double* line = ldl.words + at;
        const int g = add_dim_line(r.d, DIM2_ROLE_DIMENSION, width, r.p.colour, line[0], line[1],
                                   line[2], line[3]);
        // Each symbol point is handed to each leader, so two leaders and two points make four
        // symbols.
        for (int k = 0; k < r.symbols.count(); ++k)
            leader_symbol(r, g, line, r.symbols.points.data() + 2 * k);
    }
}

void draw_witnesses(Radius& r, const Dim_Table& wit, double view_angle)
{
    // Graphics from this index on are the ones add_dim_witnesses appends, so the loop below reads
    // dim_line from witness lines alone.
    const int before = r.d->ngraphics;
    add_dim_witnesses(r.d, wit, r.p.colour);
    const double a = r.ansi ? view_angle : 0.0;
    for (int k = before; k < r.d->ngraphics; ++k) {
        const Vec2 e = r.d->graphics[k]->dim_graphics.dim_line.end;
        // Only the message is turned by the view angle; the record keeps the unturned end. At a
        // quarter turn (1, 0) is written as (0, 1).
        print_info_message("X%fY%f\n", e.x * std::cos(a) - e.y * std::sin(a),
                           e.y * std::cos(a) + e.x * std::sin(a));
    }
}

} // namespace

void cirdrd(int, int jdim, Dim_Radius_Data* r, int* ier)
{
    *r = Dim_Radius_Data{};
    const int stype = dim_secondary_type(jdim);
    // Checked before the block is loaded: a dimension of another type gets DIM_NO_SUCH_VALUE and a
    // default record.
    if (stype < DIM_STYPE_RADIUS_FIRST || stype > DIM_STYPE_RADIUS_QUERY_LAST) {
        *ier = DIM_NO_SUCH_VALUE;
        return;
    }
    Dim_Block b;
    *ier = load_dim_block(jdim, &b);
    if (*ier != 0) return;
    // Filled apart from *r, so a short block leaves the caller with the defaults and not with half
    // of the values.
    Dim_Radius_Data out;
    out.ityprd = stype - DIM_STYPE_RADIUS_BASE;
    out.icir = 1;
    out.dimpt[0] = b.real(DIM_ORIGIN_X);
    out.dimpt[1] = b.real(DIM_ORIGIN_Y);
    out.dim_angle = b.real(DIM_THETA) * DIM_DEGREES_PER_RADIAN;
    out.xlen1 = b.real(DIM_RADIUS_EXTENSION);
    // Only the bent kinds have the second length and angle. The stored angle is relative to the
    // first: pi/4 followed by pi/6 gives dim_angle 45 and ang2 75.
    if (out.ityprd == DIM_DIAMETER_BENT || out.ityprd == DIM_RADIUS_BENT) {
        out.xlen2 = b.real(DIM_RADIUS_SECOND_LENGTH);
        out.ang2 = out.dim_angle + b.real(DIM_RADIUS_SECOND_ANGLE) * DIM_DEGREES_PER_RADIAN;
    }
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *r = out;
}

int dr_cat_radius_dim(int model, int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d)
{
    start_dim_record(d, DIM2_RADIAL, DIM2_SUB_UNDEFINED);
    Radius r(model, jdim, p, d);
    read_general(r);
    d->appearance->standard = dim_standard(r.s.istand);
    read_dim_parents(jdim, p, d, datum_arc, "Debug: cirdie found jpar[%d] = %d\n");
    // The leader table of an ANSI dimension has room for the leaders the
    // texts cut in two.
    if (!read_dim_numbers(model, jdim, r.g, d,
                          "Debug: cirdit - jent %d i %d mintol[%d] %f maxtol[%d] %f\n") ||
        !read_dim_tables(jdim, r.ansi ? 2 : 1, &r.c, &r.store))
        return DRAFT_FAILED;
    if (trace())
        print_debug_message("Debug: preci[] %f, %f, itprec %d, unit %f, %f\n", r.s.preci[0],
                            r.s.preci[1], r.s.itprec, r.s.unit[0], r.s.unit[1]);
    set_precision(r);
    // The placement, the texts and the drawing below work on this one set of tables, so words
    // changed by the first are what the others read.
    Dim_Tables t = r.store.tables();
    walk_dim_symbols(t.smb, r.c.nbsmb, &r.symbols);
    // The leader lines the table holds (a generator may have drawn one of two).
    int leaders = t.ldl.length > 0 ? table_first(t.ldl.words[0]) : 0;
    d->picture_number = p.bpln;
    const double view_angle = r.ansi ? dim_view_angle(p) : 0.0;
    // Changes the text words, the leader words and leaders itself; the three calls after it depend
    // on the result or on the same view angle.
    if (r.ansi)
        place_ansi_radius_text(t.txt, r.rd.ityprd, &leaders, r.symbols.count(),
                               r.symbols.points.data(), t.ldl, view_angle);
    build_dim_texts(d, p.colour, t.txt.words, t.txt.length);
    draw_leaders(r, t.ldl, leaders);
    draw_witnesses(r, t.wit, view_angle);
    return 0;
}

// ---------------------------------------------------------------- ANSI texts

namespace {

constexpr double BOX_HALF_HEIGHT = 0.75, SIDE_HALF = 0.5;
constexpr double END_MARGIN = 0.025;
constexpr double NEAR_START = 0.1, NEAR_END = 0.9;
constexpr double SINGLE_LEADER_FLAG = 1.0, FLAG_TOLERANCE = 0.1;
constexpr double MAX_CHAR_WIDTH = 10.0;
enum Text_Word : int { WORD_X = 1, WORD_Y = 2, WORD_HEIGHT = 3, WORD_WIDTH = 4, WORD_ANGLE = 5 };
constexpr int WORD_SPACING = 7, WORD_COUNT = 9;
// Also the head word of the table's second line, as lines begin at 1 + 5j.
constexpr int SECOND_LEADER_WORD = 6; // the word of the leader table its flag is read from

template <class Visit>
void each_text(Dim_Table& t, Visit visit)
{
    // Word 0 is the table's head, so entries start at 1. An entry's first word packs its type and
    // its length in words; a length below 1 would stall the loop and one past the end would
    // overrun the table, so both stop the walk.
    for (int k = 1; k < t.length;) {
        const int type = table_first(t.words[k]);
        const int words = table_second(t.words[k]);
        if (words < 1 || words > t.length - k) break;
        // visit may read up to word 9, so a text of fewer than 10 words is stepped over.
        if (type >= TEXT_VALUE && type <= TEXT_SIMPLE && words > WORD_COUNT) visit(k, t.words + k);
        k += words;
    }
}

// The leader lines of the table: line j's words from 1 + 5j.
struct Leaders {
    Dim_Table& t;
    int count;
    double* line(int j) { return t.words + 2 + static_cast<long long>(LINE_WORDS) * j; }
    // True when line j's last word, 5j + 5, lies inside the table: a length of 11 has room for j =
    // 1 but not for j = 2.
    bool room(int j) const { return 1 + static_cast<long long>(LINE_WORDS) * (j + 1) <= t.length; }
    void remove(int j)
    {
        // w starts at -1 because line() points behind the head word, which has to move along with
        // the four coordinates.
        for (int k = j; k + 1 < count; ++k)
            for (int w = -1; w < LINE_WORDS - 1; ++w) line(k)[w] = line(k + 1)[w];
        --count;
    }
    void append(P2 a, P2 b)
    {
        // Without room nothing is stored and the piece is lost, which is why the tables of an ANSI
        // dimension are read with double leader room.
        if (!room(count)) return;
        double* l = line(count);
        l[-1] = table_pair(TABLE_ENTRY_LINE, LINE_WORDS);
        l[0] = a.x, l[1] = a.y, l[2] = b.x, l[3] = b.y;
        ++count;
    }
};

bool on_a_symbol(const double* end, int count, const double* points)
{
    for (int k = 0; k < count; ++k)
        if (coincide(points + 2 * k, end)) return true;
    return false;
}

// s is the position along the line from a with direction d, u the one along the line from p with
// direction e. The lines are unbounded here; the caller limits both parameters. False when they do
// not meet.
bool meet(P2 a, P2 d, P2 p, P2 e, double* s, double* u)
{
    Vec2 x{0, 0};
    return intersect_lines_2d(Vec2{a.x, a.y}, Vec2{d.x, d.y}, Vec2{p.x, p.y}, Vec2{e.x, e.y}, s, u,
                              &x) != 0;
}

struct Text_Size {
    double W = 0, H = 0;
};

// One leader line cut where the box about the texts' foot on it crosses it;
// false when it was removed. *F: the foot.
bool cut_leader(Leaders& l, int j, P2 t0, const Text_Size& z, const View_Turn& r, int count,
                const double* points, P2* F)
{
    double* line = l.line(j);
    // An end that carries a symbol must keep a piece of leader under it; the choices below turn on
    // these two flags.
    const bool sc = on_a_symbol(line, count, points), ec = on_a_symbol(line + 2, count, points);
    const P2 s{line[0], line[1]}, e{line[2], line[3]};
    const P2 a = r.to_view(s), d = r.to_view(e) - a;
    const double A[2] = {a.x, a.y}, B[2] = {a.x + d.x, a.y + d.y}, T[2] = {t0.x, t0.y};
    double foot[3] = {0, 0, 0}, t = 0, dist = 0;
    project_point_to_segment(A, B, T, 2, foot, &t, &dist);
    *F = P2{foot[0], foot[1]};
    // A symbol end keeps at least 2.5 percent of the leader, so the gap is held within 0.025 and
    // 0.975 there; a bare end may be cut away fully.
    double hi = ec ? 1 - END_MARGIN : 1.0, lo = sc ? END_MARGIN : 0.0;
    const double hh = BOX_HALF_HEIGHT * z.H;
    // The box is W wide and 1.5 H high about the foot. Each edge is given by its middle and its
    // full length, so a hit within the edge has u between -0.5 and 0.5.
    const P2 starts[4] = {{F->x, F->y + hh},
                          {F->x, F->y - hh},
                          {F->x - SIDE_HALF * z.W, F->y},
                          {F->x + SIDE_HALF * z.W, F->y}};
    const P2 along[4] = {{z.W, 0}, {z.W, 0}, {0, 2 * hh}, {0, 2 * hh}};
    bool crossed = false;
    for (int k = 0; k < 4; ++k) {
        double sp = 0, u = 0;
        if (!meet(a, d, starts[k], along[k], &sp, &u) || !(u > -SIDE_HALF && u < SIDE_HALF))
            continue;
        crossed = true;
        // The crossing nearest the foot on each side wins. A level leader 100 long with its foot
        // at 0.5 and W = 20 is crossed at 0.4 and 0.6, which become lo and hi.
        if (sp > t && sp < hi) hi = sp;
        if (sp > lo && sp < t) lo = sp;
    }
    if (!crossed) return true;
    // lo and hi were found in view coordinates, but as shares of the leader's length they apply
    // unchanged to its ends in the table.
    const P2 at_hi = s + hi * (e - s), at_lo = s + lo * (e - s);
    // A bare start piece under a tenth of the leader is dropped. If the end piece is as short and
    // bare, the whole leader goes; otherwise the line keeps its end and begins at hi: lo 0.05 and
    // hi 0.4 leave 0.4 to 1.
    if (!sc && lo < NEAR_START) {
        if (!ec && hi > NEAR_END) {
            l.remove(j);
            return false;
        }
        line[0] = at_hi.x, line[1] = at_hi.y;
        return true;
    }
    // The far piece goes to the end of the table, behind the leaders still to be cut, unless it is
    // bare and shorter than a tenth. The near piece then stays in line j; appending moves no
    // words, so line remains valid.
    if (ec || hi <= NEAR_END) l.append(at_hi, e);
    line[2] = at_lo.x, line[3] = at_lo.y;
    return true;
}

Text_Size measure(Dim_Table& txt)
{
    Text_Size z;
    // Widths add up, the height is the largest. The entry at word 1 adds half a pitch more: width
    // 2 and spacing 1.5 make a pitch of 3, so a count of 4 gives 12 + 1.5 = 13.5.
    each_text(txt, [&](int k, double* e) {
        const double pitch = e[WORD_WIDTH] * e[WORD_SPACING];
        z.W += table_first(e[WORD_COUNT]) * pitch + (k == 1 ? 0.5 * pitch : 0.0);
        if (e[WORD_HEIGHT] > z.H) z.H = e[WORD_HEIGHT];
    });
    return z;
}

} // namespace

int place_ansi_radius_text(Dim_Table& txt, int ityprd, int* leaders, int point_count,
                           const double* points, Dim_Table& ldl, double b)
{
    const View_Turn r(b);
    const Text_Size z = measure(txt);
    // The pitch of the entry at word 1, or 0 when the table is too short to hold it; a pitch of 0
    // keeps the text's own x below.
    const double cw = txt.length > WORD_SPACING + 1
                          ? txt.words[1 + WORD_WIDTH] * txt.words[1 + WORD_SPACING]
                          : 0.0;
    const P2 first = txt.length > WORD_Y + 1 ? P2{txt.words[2], txt.words[3]} : P2{0, 0};
    P2 t0 = r.to_view(first);
    Leaders l{ldl, *leaders};
    int n = l.count;
    // An inner radius whose second line has a head word near 1 gets only its first leader cut.
    // l.count is not lowered, so the second line stays in the table and is still drawn.
    if (ityprd == DIM_RADIUS_INNER && n == 2 && ldl.length > SECOND_LEADER_WORD &&
        std::fabs(ldl.words[SECOND_LEADER_WORD] - SINGLE_LEADER_FLAG) < FLAG_TOLERANCE)
        n = 1;
    const bool from_first = n == 1 || ityprd == DIM_DIAMETER_INNER || ityprd == DIM_RADIUS_INNER;
    int j = from_first ? 0 : 1;
    if (!from_first && l.room(1)) {
        const P2 s = r.to_view(P2{l.line(1)[0], l.line(1)[1]});
        // The sign of the second leader's run in x says on which side of its start the texts go; a
        // run of 0 counts as leftward. With s.x = 10, W = 20 and cw = 2 the middle is put at 10 +
        // 10 + 4 = 24, or at -4 when leftward.
        const double t = r.to_view(P2{l.line(1)[2], l.line(1)[3]}).x - s.x;
        const double x = t > 0 ? s.x + SIDE_HALF * z.W : s.x - SIDE_HALF * z.W;
        if (cw > 0 && cw < MAX_CHAR_WIDTH) t0.x = t > 0 ? x + 2 * cw : x - 2 * cw;
        t0.y = s.y;
    }
    // Each leader in the table when the walk starts is cut once; one removed
    // brings the next into its place.
    P2 F = t0;
    // n was taken before any cut, so pieces appended on the way are not cut again. The foot of the
    // last leader cut is the one the texts are placed by; with none cut, F stays at t0.
    for (int walked = j; walked < n && j < l.count; ++walked)
        if (cut_leader(l, j, t0, z, r, point_count, points, &F)) ++j;
    *leaders = l.count;
    // The head packs the number of lines and the words used, itself included: 3 lines give 3 and
    // 16. It must follow the cuts, as they change the count.
    if (ldl.length > 0) ldl.put(0, table_pair(l.count, LINE_WORDS * l.count + 1));
    const bool low = ityprd == DIM_DIAMETER_INNER || ityprd == DIM_RADIUS_INNER;
    // Turns the middle of the texts into their lower left corner. With W = 20 and H = 4 it moves
    // by (-10, -3) for the inner kinds and by (-10, -2) for the others.
    F = F - P2{SIDE_HALF * z.W, (low ? BOX_HALF_HEIGHT : SIDE_HALF) * z.H};
    // t0 may have been moved onto the second leader above. The offsets between texts have to be
    // measured from the first text's stored point, so it is taken afresh.
    t0 = r.to_view(first);
    each_text(txt, [&](int, double* e) {
        // The stored angle is in degrees and b in radians. Each text's offset from the first point
        // is resolved along its own direction and laid out level from F, so a text at the first
        // point lands exactly on F.
        const double theta = e[WORD_ANGLE] * PI / 180.0 + b;
        const P2 o = r.to_view(P2{e[WORD_X], e[WORD_Y]}) - t0;
        const double u = o.x * std::cos(theta) + o.y * std::sin(theta);
        const double v = -o.x * std::sin(theta) + o.y * std::cos(theta);
        const P2 at = r.back(P2{F.x + u, F.y + v});
        if (trace())
            print_debug_message("INS LINE : X%fY%f,X%f,Y%f,X%f\n", F.x + u, F.y + v, F.x + u + z.W,
                                F.y + v + z.H, F.x + u);
        // Position and angle are overwritten only after theta and o have been taken from them. The
        // new angle of -b makes the text level in the view: a view angle of pi/2 stores -90.
        e[WORD_X] = at.x;
        e[WORD_Y] = at.y;
        e[WORD_ANGLE] = -b * 180.0 / PI;
    });
    return 0;
}
