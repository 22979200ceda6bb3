/*
 * Finds the lengths, angles, end mode and style of a dimension's line in a descriptor whose field
 * places shift with the type, the standard and the optional blocks. The counts are loaded into one
 * context, and each step works out its own indices from them. The field reads share a status that
 * stops them at the first failure, so results count only if it is 0 at the end. The chained length
 * comes first, then the second part or the leader, and the style last, because it may rearrange
 * lengths already set.
 */
#include "catia4/read/dimension2/line_params.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dim_values.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/text_extent.h"
#include "catia4/read/dimension2/line_components.h"

namespace {

constexpr int NO_PLACE_TABLE = -4, NO_VARIANT = -5;
constexpr int STEP_VALUES = 70;
constexpr int WIDE_HEAD = 2; // h1 = 2 moves the radius and diameter fields
constexpr int AT_TEXT = 2;   // a length measured from the text
constexpr int STORED = 1;
constexpr int END_ALONG = 3; // byte t of the second part: end mode 1
constexpr int CHAMFER_ANGLE_KEPT = 5;
constexpr int SECOND_ALONG = 3, CODE_ZERO = 1, CODE_RIGHT = 2, CODE_ZERO_2 = 3, CODE_RIGHT_2 = 4;
constexpr double HALF_PI = PI_V4 / 2;

int b(bool v)
{
    return v ? 1 : 0;
}

// What every step reads, and the measured sizes asked once.
struct Ctx {
    int position;
    // Only a reference, so the caller's parts must outlive the context.
    const Line_Parts_V4& parts;
    Description_V4 d;
    Layout_Counts_V4 k;
    int T = 0, ST = 0, N = 0, Ln = 0;
    float gap = 0.0f;
    int status = 0;
    bool have_extent = false, have_angle = false;
    double W = 0, Hh = 0, A = 0, Th = 0;
    int variant = -1; // R, read once for a radius

    Ctx(int p, const Line_Parts_V4& c) : position(p), parts(c), d(p) {}
    bool ansi() const { return N == DIM_STD_ANSI; }
    bool wide() const { return d.head_words() == WIDE_HEAD; }
    // Reads that stop at the first failure.
    float f(long long j)
    {
        float v = 0.0f;
        // After a failure nothing more is read and 0 comes back. Index sums and code tests carry
        // on with that 0, and only the status tells it from a stored 0.
        if (status == 0 && !d.single(j, &v)) status = ANN_UNREADABLE;
        return v;
    }
    double r8(long long j)
    {
        double v = 0.0;
        if (status == 0 && !d.real(j, &v)) status = ANN_UNREADABLE;
        return v;
    }
    int byte(long long j)
    {
        int v = 0;
        if (status == 0 && !d.byte(j, &v)) status = ANN_UNREADABLE;
        return v;
    }
    int word(long long j)
    {
        int v = 0;
        if (status == 0 && !d.half(j, &v)) status = ANN_UNREADABLE;
        return v;
    }
    // Only a flag of 1 counts as the variant. A failed query keeps an earlier failure's status and
    // leaves the cache empty, so the next call asks again.
    bool radius_variant()
    {
        if (variant < 0) {
            int flag = 0;
            if (annotation_geometry_variant_v4(position, &flag) != 0) {
                if (status == 0) status = NO_VARIANT;
                return false;
            }
            variant = flag;
        }
        return variant == 1;
    }
    // Lt(dir) from the text extent and the line angle.
    bool measure_sizes()
    {
        // Extent and angles are cached apart, so a failed angle query does not cause the extent to
        // be measured again. With measure 0 no step gets here.
        if (!have_extent) {
            const int s = value_text_extent_v4(position, &W, &Hh);
            // The comma operator stores the shifted status and then returns false.
            if (s != 0) return status = s - STEP_4, false;
            have_extent = true;
        }
        if (!have_angle) {
            const int s = dr_cat_dim_text_angle_v4(position, &A, &Th);
            if (s != 0) return status = s - STEP_5, false;
            have_angle = true;
        }
        return true;
    }
    int D() const { return k.dual; }
    int E() const { return k.marked; }
    int H() const { return k.framed; }
    int F() const { return k.form; }
    int K() const { return k.curvilinear; }
    int G() const { return k.linked; }
    int P1() const { return k.main_parts; }
    int P2() const { return k.dual_parts; }
    // Adds 1 once however many parts there are: counts of 2 and 3 still give 1.
    int Q() const { return b(P1() > 0 || P2() > 0); }
    int DE() const { return b(D() == 1 && E() == 1); }
    int X6() const { return b(T == ANN_CHAMFER); }
    int Z2() const { return b(ansi()); }
};

// Must succeed before any step runs, since every index depends on these counts. Its failures are
// returned directly and not kept in the context's status.
int gather(Ctx& c)
{
    if (!c.d.ok()) return ANN_UNREADABLE;
    int s = description_layout_counts_v4(c.position, &c.k);
    if (s != 0) return s - STEP_1;
    s = annotation_type_v4(c.position, &c.T, &c.ST);
    if (s != 0) return s - STEP_2;
    s = annotation_dim_standard_v4(c.position, &c.N);
    if (s != 0) return s - STEP_3;
    s = dimension_line_count_v4(c.position, &c.Ln);
    if (s != 0) return s - STEP_4;
    Text_Sizes_V4 sizes;
    // Missing text sizes are no error; the gap then stays 0.
    if (get_value_text_sizes_v4(c.position, &sizes) == 0) c.gap = sizes.gap;
    return ANN_OK;
}

// Mind the order: the ANSI number comes last, so sel(a, 16, 10) is 10 for ANSI and 16 otherwise.
int sel(bool ansi, int other, int standard2)
{
    return ansi ? standard2 : other;
}

// Step 1: the first length of a chained dimension.
void chained_length(Ctx& c, Line_Params_V4* o)
{
    if (c.T != ANN_DISTANCE && c.T != ANN_ANGULAR) {
        c.status = NO_PLACE_TABLE;
        return;
    }
    // base moves the byte indices and r those of the singles. With all counts 0, a non-ANSI
    // distance gets t 45, v 48, w 30 and p 33; an F of 1 makes them 56, 59, 36 and 41.
    int base = 3 * c.H() + c.E() + 2 * c.K() + 6 * c.D() + c.DE() + 2 * c.P1() + 2 * c.P2() +
               2 * c.D() * c.X6();
    if (c.ansi() && c.D() == 1) --base;
    const int r = 5 * c.D() + c.H() + 4 * c.E() + 8 * c.K() + b(c.P1() > 0) + 2 * c.P1() +
                  2 * c.P2() + 2 * c.D() * c.X6();
    const int t = base + 11 * c.F() + sel(c.ansi(), 45, 38);
    int v = t + 3;
    const bool distance = c.T == ANN_DISTANCE;
    int w = r + 6 * c.F() + (c.ansi() ? (distance ? 29 : 28) : (distance ? 30 : 29));
    const int p = w + 2 * c.F() + 3;
    const int k = c.ansi() ? 2 * c.F() + 6 : 6;
    const int b1 = c.byte(t);
    // The length code sits two bytes further on here, at 50 instead of 48 in the bare layout.
    if (b1 == 2) v += 2;
    int m = c.byte(v);
    // Codes 1 and 4 end as a stored length, 3 as the text extent and 2 as length 0. With a nonzero
    // F and b1 of 1, code 3 means a stored length too.
    if (m == 4 || (c.F() != 0 && m == 3 && b1 == 1)) {
        m = 1;
        if (b1 == 2) w = p;
    }
    // Code 2 must be moved out of the way, since 2 is what code 3 becomes.
    if (m == 2)
        m = 5;
    else if (m == 3)
        m = 2;
    double l1 = 0.0;
    if (c.parts.measure != 0 && c.status == 0) {
        if (m == 1) {
            l1 = c.f(w);
        } else if (m == 2 && c.measure_sizes()) {
            const int b2 = c.byte(t + 1);
            // The direction is the line's own, at a right angle to it, or turned from it by a
            // stored angle. A text 40 by 10 measures 40 in the first case and 10 in the second.
            const double d = b2 == 1 ? c.A : b2 == 2 ? c.A + HALF_PI : c.A + c.r8(k);
            l1 = text_extent_along(c.W, c.Hh, d, c.A);
        }
        // The sign matters: main_near_length applies its text shift to negative lengths only. With
        // measure 0 the length stays 0 rather than a placeholder of 1.
        l1 = -l1;
    }
    o->lengths[0] = l1;
}

// Indices into the descriptor, each tied to one kind of read: t, v and s for bytes, w, p and e for
// singles, c for a half word, dc and dc2 for reals. A place that a table does not set keeps its
// default, so read only those set for the type at hand.
struct Places {
    int t = 0, v = 0, w = 0, p = 0, s = 0, e = 0, c = 0;
    int dc = 3, dc2 = 0;
};

// Step 2 places; false for a type without a table.
bool second_places(Ctx& c, Places* x)
{
    int base = 3 * c.H() + c.E() + 2 * c.K() + 6 * c.D() + c.DE() + 2 * c.P1() + 2 * c.P2() +
               2 * c.D() * c.X6() + c.G();
    if (c.ansi() && c.D() == 1) --base;
    // A K of 1 adds 8 singles, but 6 under ANSI, where Z2 is 1.
    const int r = c.H() + 4 * c.E() + 8 * c.K() - 2 * c.K() * c.Z2();
    const int q = c.Q() + 5 * c.D() + r + 2 * c.P1() + 2 * c.P2() + 2 * c.D() * c.X6() + 4 * c.G();
    const bool a = c.ansi();
    switch (c.T) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_ANGULAR:
    case ANN_TEXT_WITH_LEADER:
        // With all counts 0, a distance gets t 16, v 25, w 9 and p 16, or 10, 18, 9 and 15 under
        // ANSI.
        x->t = base + sel(a, 16, 10), x->v = base + sel(a, 25, 18), x->w = r + 9;
        x->p = q + (c.T == ANN_ANGULAR ? sel(a, 15, 14) : sel(a, 16, 15));
        if (c.T == ANN_TEXT_WITH_LEADER) x->p += r;
        break;
    case ANN_RADIUS:
        x->t = base + sel(a, 14, 12), x->v = base + sel(a, 23, 20), x->w = r + 12;
        x->p = q + sel(a, 18, 17);
        if (c.wide()) x->t += 1, x->v += 1, x->p += 3;
        // Both shifts can add up: a bare non-ANSI radius has t 14, v 23 and p 18, and with a wide
        // head and the variant 17, 26 and 27. A failed query makes the function return false
        // through the status.
        if (c.radius_variant()) x->t += 2, x->v += 2, x->p += 6;
        break;
    case ANN_DIAMETER:
        x->t = base + sel(a, 18, 12), x->v = base + sel(a, 27, 20), x->w = r + 12;
        x->p = q + sel(a, 19, 18);
        if (c.wide()) {
            x->t += 1, x->v += 1, x->p += 3;
            if (c.ST == SUB_ON_CONE && c.D() == 1) x->p += 2;
        }
        // On a cone the angle is read from real 4 instead of 3.
        if (c.ST == SUB_ON_CONE) x->dc = 4;
        break;
    case ANN_CHAMFER:
        x->t = base + sel(a, 22, 16), x->v = base + sel(a, 31, 24), x->w = r + 9;
        x->p = q + sel(a, 18, 17), x->s = base + sel(a, 18, 12);
        break;
    default: c.status = NO_PLACE_TABLE; return false;
    }
    return c.status == 0;
}

// Step 2: the second straight part, or the leader parts of a chamfer.
void second_part(Ctx& c, Line_Params_V4* o)
{
    Places x;
    if (!second_places(c, &x)) return;
    double l1 = c.f(x.w);
    if (c.T == ANN_RADIUS && c.ST == SUB_ON_CYLINDER) l1 = -l1;
    // A chamfer with one line has its length code one byte earlier.
    if (c.T == ANN_CHAMFER && c.Ln == 1) --x.v;
    const int m = c.byte(x.v);
    const double d1 = c.r8(1);
    // This placeholder stays when measure is 0.
    double l2 = 1.0;
    if (c.parts.measure != 0 && c.status == 0) {
        if (m == STORED) {
            l2 = c.f(x.p);
        } else if (c.measure_sizes()) {
            // The sign of d1 does not count for the length; it is used further down to turn the
            // angle.
            double offset = std::fabs(d1);
            const bool by_value =
                ((c.T == ANN_RADIUS || c.T == ANN_DIAMETER) && c.ST == SUB_LINEAR_EXTENSION) ||
                (c.T == ANN_DIAMETER && c.ST == SUB_ON_CONE);
            if (by_value) {
                Annotation_Values_V4 values;
                const int s = annotation_values_v4(c.position, &values);
                if (s != 0) {
                    c.status = s - STEP_VALUES;
                    return;
                }
                // A diameter value is halved first: a value of 50 with d1 of -40 gives 40 - 25 =
                // 15 to add to the text extent.
                const double r0 = c.T == ANN_RADIUS ? values.value[0] : values.value[0] / 2;
                offset = std::fabs(d1) - r0;
            }
            l2 = text_extent_along(c.W, c.Hh, c.Th, c.A) +
                 (c.T == ANN_CHAMFER ? static_cast<double>(c.gap) : offset);
        }
    }
    // A single leader part is built from place 0, which build_component takes as the chamfer
    // leader's main length, so the text-side length must go there.
    if (c.T == ANN_CHAMFER && c.parts.leader == 1) l1 = l2;
    // Replaces whatever chained_length put in place 0.
    o->lengths[0] = l1, o->lengths[1] = l2;
    o->angles[0] = 0.0;
    const double dc = c.r8(x.dc);
    // A chamfer keeps its stored angle only under code 5 and is otherwise drawn with 0. Place s is
    // set for chamfers alone.
    o->angles[1] = c.T == ANN_CHAMFER ? (c.byte(x.s) == CHAMFER_ANGLE_KEPT ? dc : 0.0) : dc;
    if (c.byte(x.t) == END_ALONG) {
        o->end_mode = 1;
        // The angle is mirrored in this end mode only; mode 2 keeps its sign.
        if (d1 < 0) o->angles[1] = -o->angles[1];
    } else {
        o->end_mode = 2;
    }
}

// Step 3 places; false for a type without a table.
bool leader_places(Ctx& c, Places* x, int* r_out)
{
    int base = 3 * c.H() + c.E() + 2 * c.K() + 6 * c.D() + c.DE() + 2 * c.P1() + 2 * c.P2() + c.G();
    if (c.ansi() && c.D() == 1) --base;
    // base already holds G once, so a linked dimension moves v by 7 in all. With G 1 and the other
    // counts 0, a non-ANSI distance gets t 30, v 51, w 35 and p 39; without the link they are 29,
    // 44, 27 and 29.
    const int b6 = base + 6 * c.G();
    const int r = c.Q() + (c.H() + 4 * c.E() + 8 * c.K() + 5 * c.D() - 2 * c.K() * c.Z2()) +
                  2 * c.P1() + 2 * c.P2() + 8 * c.G();
    const int q = r + 2 * c.G();
    const bool a = c.ansi();
    x->dc = 6, x->dc2 = 7;
    *r_out = r;
    switch (c.T) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_TEXT_WITH_LEADER:
        x->t = base + sel(a, 29, 22), x->v = b6 + sel(a, 44, 37), x->w = r + sel(a, 27, 26);
        x->p = q + sel(a, 29, 28);
        if (c.T == ANN_TEXT_WITH_LEADER) x->p = q + r + sel(a, 27, 26);
        break;
    case ANN_ANGULAR:
        x->t = base + sel(a, 29, 22), x->v = b6 + sel(a, 44, 37), x->w = r + sel(a, 26, 25);
        x->p = q + sel(a, 28, 27);
        break;
    case ANN_RADIUS:
        x->t = base + sel(a, 27, 24), x->v = b6 + sel(a, 42, 39), x->w = r + sel(a, 29, 28);
        x->p = q + sel(a, 31, 30);
        if (c.wide()) x->t += 1, x->v += 1, x->w += 3, x->p += 3;
        if (c.radius_variant()) x->t += 2, x->v += 2, x->w += 6, x->p += 6;
        break;
    case ANN_DIAMETER:
        x->t = base + sel(a, 31, 24), x->v = b6 + sel(a, 46, 39), x->w = r + sel(a, 30, 29);
        x->p = q + sel(a, 32, 31);
        if (c.wide()) {
            x->t += 1, x->v += 1, x->w += 3, x->p += 3;
            if (c.ST == SUB_ON_CONE && c.D() == 1) x->w += 2, x->p += 2;
        }
        if (c.ST == SUB_ON_CONE) x->dc = 7, x->dc2 = 8;
        break;
    default: c.status = NO_PLACE_TABLE; return false;
    }
    return c.status == 0;
}

// Step 3: the leader parts of the other types.
void leader_parts(Ctx& c, Line_Params_V4* o)
{
    Places x;
    int r = 0;
    if (!leader_places(c, &x, &r)) return;
    const int c3 = c.parts.leader;
    // Place 0 is left alone, so the length from chained_length survives for the main line.
    if (c.parts.measure != 0) {
        const int m = c.byte(x.v);
        double lm = 0.0;
        if (m == AT_TEXT && c.status == 0 && c.measure_sizes())
            lm = text_extent_along(c.W, c.Hh, c.Th, c.A);
        // Measured from the text, the part spans the extent plus the gap: 30 and 2 give 32. If
        // measuring failed, the status is set and this sum is not to be used.
        const double near = m == AT_TEXT ? c.gap + lm : c.f(x.w);
        if (c3 == 1) {
            o->lengths[1] = near;
        } else if (c3 == 2) {
            // With two parts the main one has its own stored length, and the length near the text
            // passes to the second.
            o->lengths[1] = c.f(x.p);
            o->lengths[2] = near;
        }
    } else {
        o->lengths[1] = 1.0, o->lengths[2] = 1.0;
    }
    const double d1 = c.r8(1);
    // A negative d1 mirrors the main part's angle, while the second part's angle below keeps its
    // stored sign.
    o->angles[0] = d1 < 0 ? -c.r8(x.dc) : c.r8(x.dc);
    // With a single part the end mode and second angle keep the zeros set at the start.
    if (c3 != 2) return;
    o->angles[1] = c.r8(x.dc2);
    const int b1 = c.byte(x.t), b2 = c.byte(x.t + 2);
    // b2 chooses which pair of codes counts: 1 and 2 here, 3 and 4 below, for 0 and a right angle.
    // A code of the other pair keeps the stored angle, as b1 of 3 does when b2 is 3.
    if (b2 == SECOND_ALONG) {
        o->end_mode = 1;
        if (b1 == CODE_ZERO) o->angles[1] = 0.0;
        if (b1 == CODE_RIGHT) o->angles[1] = HALF_PI;
    } else {
        o->end_mode = 2;
        if (b1 == CODE_ZERO_2) o->angles[1] = 0.0;
        if (b1 == CODE_RIGHT_2) o->angles[1] = HALF_PI;
    }
}

// Step 4 places; false for a type without a table.
bool style_places(Ctx& c, Places* x)
{
    const int base = 3 * c.H() + c.E();
    int b6 = base + 6 * c.D() + c.DE() + 2 * c.P1() + 2 * c.P2();
    if (c.ansi()) --b6;
    // Index for the half words, which holds the colour. F moves it for every type but a chamfer.
    const int u = c.E() + c.Q() + 2 * c.H() + 2 * c.D() + 2 * c.G() + (c.X6() ? 0 : c.F());
    const int r = c.H() + 4 * c.E();
    const int q = c.Q() + (r + 8 * c.K() - 2 * c.K() * c.Z2() + 5 * c.D()) + 2 * c.P1() +
                  2 * c.P2() + 2 * c.D() * c.X6() + 5 * c.G();
    // Leader parts push the thickness on by 1 single, or by 6 when linked. A non-ANSI distance
    // with one leader part and all counts 0 reads it at 28; with G 1 it is at 38, as q also grows
    // by 5.
    const int j = c.T == ANN_CHAMFER || c.parts.leader == 0 ? 0 : (c.G() ? 6 : 1);
    const int qj = q + j;
    const bool a = c.ansi();
    x->w = r + 5, x->c = u + 5;
    switch (c.T) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_TEXT_WITH_LEADER: x->p = qj + sel(a, 27, 26); break;
    case ANN_ANGULAR: x->p = qj + sel(a, 26, 25); break;
    case ANN_CHAMFER: x->p = qj + sel(a, 29, 28); break;
    case ANN_RADIUS:
        x->p = qj + sel(a, 29, 28), x->t = base + sel(a, 6, 4), x->v = b6 + sel(a, 22, 19);
        x->e = q + sel(a, 17, 16) + (j >= 1 ? 1 : 0);
        if (c.wide()) x->c += 1, x->p += 3;
        if (c.radius_variant()) x->v += 2, x->c += 2, x->p += 6, x->e += 6;
        break;
    case ANN_DIAMETER:
        x->p = qj + sel(a, 30, 29), x->t = base + sel(a, 10, 4), x->v = b6 + sel(a, 26, 19);
        if (c.wide()) {
            x->v += 1, x->c += 1, x->p += 3;
            if (c.ST == SUB_ON_CONE && c.D() == 1) x->p += 2;
        }
        break;
    default: c.status = NO_PLACE_TABLE; return false;
    }
    return c.status == 0;
}

// Step 4: the far end, the radius lengths and the line style.
void line_style(Ctx& c, Line_Params_V4* o)
{
    Places x;
    if (!style_places(c, &x)) return;
    o->far_end = c.f(x.w);
    if (c.T == ANN_RADIUS && c.ST == SUB_CURVILINEAR && c.status == 0) {
        const bool second = c.parts.second != 0;
        if (second && c.ansi()) ++x.t;
        const int b1 = c.byte(x.t);
        if (second && c.ansi()) {
            // Needs the result of second_part: its first length becomes the far end, replacing the
            // one just read, and the near length is read anew or set to 0. The two lines must keep
            // this order.
            o->far_end = o->lengths[0];
            o->lengths[0] = b1 == 1 ? c.f(x.w + 1) : 0.0;
        }
        // With neither second part nor leader no earlier step fills these lengths for an unlinked
        // radius, so they are set here.
        if (!second && c.parts.leader == 0) {
            if (c.parts.measure == 0) {
                o->lengths[1] = 1.0;
            } else if (b1 == 1) {
                if (c.byte(x.v) == STORED)
                    o->lengths[0] = c.f(x.e);
                else if (c.measure_sizes())
                    o->lengths[0] = text_extent_along(c.W, c.Hh, c.Th, c.A) + c.r8(1);
            }
        }
    }
    const float thickness = c.f(x.p);
    const int colour = c.word(x.c);
    // Thickness, colour and texture are written together or not at all; after a failure the
    // caller's values remain.
    if (c.status != 0) return;
    o->thickness = thickness;
    o->colour = colour;
    o->texture = 1;
}

} // namespace

// Projects a box lying along line_angle onto direction d: width times |cos| plus height times
// |sin| of the angle between them. A 40 by 10 box gives 40 at 0, 10 at a right angle and about
// 35.4 at 45 degrees.
double text_extent_along(double width, double height, double d, double line_angle)
{
    return width * std::fabs(std::cos(d - line_angle)) +
           height * std::fabs(std::cos(HALF_PI - (d - line_angle)));
}

int dr_cat_dim_line_params_v4(int position, const Line_Parts_V4& parts, Line_Params_V4* out)
{
    // Cleared before anything can fail, because the steps below fill only the places their parts
    // need.
    for (double& l : out->lengths) l = 0.0;
    out->angles[0] = out->angles[1] = 0.0;
    out->end_mode = 0;
    Ctx c(position, parts);
    const int status = gather(c);
    if (status != 0) return status;
    // Tells main_near_length that the first length belongs to a chained dimension and may be
    // negative.
    out->signed_flag = c.G();
    if (c.G() == 1) chained_length(c, out);
    // A second part excludes the leader step. A chamfer's leader also goes through second_part, as
    // leader_places has no table for that type.
    if (c.status == 0 && (parts.second != 0 || (parts.leader != 0 && c.T == ANN_CHAMFER)))
        second_part(c, out);
    else if (c.status == 0 && parts.second == 0 && parts.leader != 0 && c.T != ANN_CHAMFER)
        leader_parts(c, out);
    // Runs last and also without other parts, since a plain line still needs its far end and
    // style.
    if (c.status == 0) line_style(c, out);
    return c.status;
}
