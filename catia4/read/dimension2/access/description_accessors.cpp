/*
 * Reads the parameters of notes, symbols, linked dimensions, extension lines, frames and arc
 * components from the description sub-record. The usual path is to open Description_V4, gather
 * layout counts, type and standard, turn them into indexes, and read the fields there. Because
 * optional parts move later fields, a wrong term in a sum gives a neighbouring field's value, and
 * an error only if the index leaves the sub-record. The extension line query also uses
 * linked_dimension_params_v4, and the component count uses value_score_params_v4, so changes to
 * those two reach further than their direct callers.
 */
#include "catia4/read/dimension2/access/description_accessors.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/component_styles.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/text_extent.h"

namespace {

enum { NOT_LINKED = -3, TYPE_NOT_PLACED = -4, TYPE_FAILED = -4, VARIANT_FAILED = -5 };
constexpr int VALUE_COUNT_AT = 2;
constexpr int HEAD_WORDS_MOVED = 2; // a description head count h1 of 2 moves fields

// What most accessors gather first: the layout counts, the type and the standard.
struct Layout {
    Layout_Counts_V4 c;
    int type = 0, sub_type = 0, standard = 0;
    // These helpers return 0 or 1 because the index sums use them as summands and factors.
    int kp() const { return c.main_parts > 0 || c.dual_parts > 0 ? 1 : 0; }
    int ansi() const { return standard == DIM_STD_ANSI ? 1 : 0; }
    int not_chamfer() const { return type != ANN_CHAMFER ? 1 : 0; }
};

// Counts - 10, type - 20, standard - 30.
int gather_layout(int position, Layout* l)
{
    // The first failure ends the gathering and leaves the layout partly filled, so callers must
    // return on a nonzero status before computing places from it.
    int status = description_layout_counts_v4(position, &l->c);
    if (status != 0) return status - STEP_1;
    status = annotation_type_v4(position, &l->type, &l->sub_type);
    if (status != 0) return status - STEP_2;
    status = annotation_dim_standard_v4(position, &l->standard);
    if (status != 0) return status - STEP_3;
    return ANN_OK;
}

} // namespace

// ---------------------------------------------------------------- texts of notes

int text_annotation_params_v4(int position, int type, Note_Params_V4* p)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Stack_Flags_V4 f;
    int status = description_stack_flags_v4(position, type, 0, 0, &f);
    if (status != 0) return status - STEP_1;
    int standard = 0;
    status = annotation_dim_standard_v4(position, &standard);
    if (status != 0) return status - STEP_2;
    // By the two flags: the single and halfword places of text, frame and
    // score (-1: none, 0 given), and the base of the placement bytes.
    struct Places {
        int singles[3], halves[3], base;
    };
    static const Places by_flags[4] = {
        {{6, -1, -1}, {0, -1, -1}, 9}, // neither
        {{7, 0, -1}, {2, 0, -1}, 12},  // framed only
        {{10, -1, 2}, {1, -1, 0}, 10}, // marked only
        {{11, 3, 2}, {3, 0, 2}, 13},   // both
    };
    // The row order of the table is tied to this index: marked without framed picks row 2, both
    // flags pick row 3.
    const Places& pl = by_flags[2 * f.marked + f.framed];
    Note_Params_V4 out = *p;
    for (int i = 0; i < 3; ++i) {
        out.sizes[i] = 0.0f;
        out.colours[i] = 0;
        // Place 0 is a real field, so the test is for negative places; an absent part keeps the 0
        // set above.
        if (pl.singles[i] >= 0 && !d.single(pl.singles[i], &out.sizes[i])) return ANN_UNREADABLE;
        if (pl.halves[i] >= 0 && !d.half(pl.halves[i], &out.colours[i])) return ANN_UNREADABLE;
    }
    // A framed note has its base at 12, which gives P = 10 for ANSI and 13 for DIN. The smallest P
    // is 9 - 2 = 7, so the reads before it, down to P - 3, stay at positive indexes.
    const int P = pl.base - (standard == DIM_STD_ANSI ? 2 : 0) + (standard == DIM_STD_DIN ? 1 : 0);
    const int rule_at = P + (type == ANN_TEXT_WITH_LEADER ? 5 : 4);
    if (!d.byte(P, &out.justification) || !d.byte(P - 1, &out.spare) ||
        !d.byte(P + 1, &out.reference) || !d.byte(P - 3, &out.orientation) ||
        !d.byte(rule_at, &out.writing_rule))
        return ANN_UNREADABLE;
    *p = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- symbols

namespace {

constexpr int SYMBOL_CODE_LAST = 13;
constexpr int DEFAULT_SYMBOL = 1, DEFAULT_THIRD_SYMBOL = 9;

int symbol_class(int code)
{
    switch (code) {
    case 0: return 0;
    case 1:
    case 12:
    case 13: return 2;
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
    case 11: return 3;
    default: return 1; // 5 to 8
    }
}

void normalise_symbol(int* code, int* cls, int fallback)
{
    // The code is replaced before it is classified, so that the two agree: 20 becomes 1 with class
    // 2, or 9 with class 3, depending on the fallback.
    if (*code < 0 || *code > SYMBOL_CODE_LAST) *code = fallback;
    *cls = symbol_class(*code);
}

// Halfword place a and single places s1 (scale) and s2 (last value) by type;
// false for a type without symbols.
bool symbol_places(const Layout& l, int head_words, int n, int m, int o, int* a, int* s1, int* s2)
{
    const int ansi = l.ansi();
    const bool moved = head_words == HEAD_WORDS_MOVED;
    // In each case below d2 is d1 + 12, and a type that sets no da keeps 3. The moved layout and
    // the cone push the halfword place on by one.
    int da = 3, d1 = 0, d2 = 0;
    switch (l.type) {
    case ANN_DISTANCE:
    case ANN_LENGTH: d1 = 13, d2 = 25; break;
    case ANN_ANGULAR: d1 = 12, d2 = 24; break;
    case ANN_RADIUS: moved ? (da = 4, d1 = 18, d2 = 30) : (d1 = 15, d2 = 27); break;
    case ANN_DIAMETER:
        if (l.sub_type == SUB_ON_CONE)
            l.c.dual ? (da = 4, d1 = 21, d2 = 33) : (da = 4, d1 = 19, d2 = 31);
        else
            moved ? (da = 4, d1 = 19, d2 = 31) : (d1 = 16, d2 = 28);
        break;
    case ANN_CHAMFER: d1 = 15, d2 = 27; break;
    case ANN_TEXT_WITH_LEADER: d1 = 2, d2 = 14; break;
    default: return false;
    }
    *a = n + da;
    *s1 = m + d1;
    *s2 = o + d2 - ansi;
    return true;
}

} // namespace

int symbol_params_v4(int position, Symbol_Params_V4* p)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout l;
    int status = gather_layout(position, &l);
    if (status != 0) return status;
    const Layout_Counts_V4& c = l.c;
    // For a chamfer this is 0, so the form flag shifts none of the places computed below.
    const int g6 = c.form * l.not_chamfer();
    const int n = c.marked + l.kp() + 2 * c.framed + 2 * c.dual + g6;
    const int m =
        l.kp() +
        (c.framed + 4 * c.marked + 8 * c.curvilinear + 5 * c.dual - 2 * c.curvilinear * l.ansi()) +
        2 * c.main_parts + 2 * c.dual_parts + 2 * c.dual * (1 - l.not_chamfer()) + g6;
    // With flags of 0 or 1, o is m + 7 when linked with a form, m + 3 when only linked, and m - 1
    // with only a form. Keeping it apart from m lets the link move the last three singles without
    // moving the scale.
    const int o = m + c.linked * (5 * g6 + 3) - g6;
    int a = 0, s1 = 0, s2 = 0;
    if (!symbol_places(l, d.head_words(), n, m, o, &a, &s1, &s2)) return TYPE_NOT_PLACED;
    if (l.type == ANN_RADIUS) {
        int variant = 0;
        if (annotation_geometry_variant_v4(position, &variant) != 0) return VARIANT_FAILED;
        // The radius variant inserts two halfwords and six singles ahead of the symbol fields, so
        // all three places move together.
        if (variant) a += 2, s1 += 6, s2 += 6;
    }
    Symbol_Params_V4 out = *p;
    const bool third = c.linked != 0;
    // A third symbol sits between the first code and the following value. For a distance with just
    // a form, a is 1 + 3 = 4: the codes are at halfwords 4 and 1 and the following value at 5. If
    // it is also linked, the third code takes 5 and the following value moves to 6.
    bool ok = d.half(a, &out.codes[0]) && d.half(a + (third ? 2 : 1), &out.following);
    if (l.type == ANN_CHAMFER) {
        out.codes[1] = out.codes[0];
    } else if (c.form) {
        ok = ok && d.half(a - 3, &out.codes[1]);
    } else {
        out.codes[1] = out.classes[1] = 0;
    }
    if (third)
        ok = ok && d.half(a + 1, &out.codes[2]);
    else
        out.codes[2] = out.classes[2] = 0;
    ok = ok && d.single(s1, &out.scale) && d.single(s2 - 1, &out.length) &&
         d.single(s2, &out.first_value) && d.single(s2 + 1, &out.last_value);
    if (!ok) return ANN_UNREADABLE;
    out.following_copy = out.following;
    out.constant = 1;
    // Codes are normalised once all reads have succeeded. The fallbacks apply to present symbols;
    // an absent one keeps code 0 instead of turning into a default symbol.
    normalise_symbol(&out.codes[0], &out.classes[0], DEFAULT_SYMBOL);
    if (c.form) normalise_symbol(&out.codes[1], &out.classes[1], DEFAULT_SYMBOL);
    if (third) normalise_symbol(&out.codes[2], &out.classes[2], DEFAULT_THIRD_SYMBOL);
    *p = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- linked dimensions

int linked_dimension_params_v4(int position, Link_Params_V4* p)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout l;
    int status = description_layout_counts_v4(position, &l.c);
    if (status != 0) return status - STEP_1;
    // This comes before the type query, so an unlinked dimension gives NOT_LINKED even when its
    // type has no places here.
    if (l.c.linked == 0) return NOT_LINKED;
    status = annotation_type_v4(position, &l.type, &l.sub_type);
    if (status != 0) return status - STEP_2;
    if (l.type != ANN_DISTANCE && l.type != ANN_ANGULAR) return TYPE_NOT_PLACED;
    status = annotation_dim_standard_v4(position, &l.standard);
    if (status != 0) return status - STEP_3;
    const Layout_Counts_V4& c = l.c;
    // For a linked dimension this sum equals w in extension_line_params_v4, where the form term 3
    // * linked + 8 also makes 11. The two describe the same bytes and have to be changed together.
    const int q = 3 * c.framed + c.marked + 6 * c.dual + c.marked * c.dual + 2 * c.main_parts +
                  2 * c.dual_parts + 11 * c.form - (l.ansi() && c.dual ? 1 : 0);
    // Places of the fourth, second, first and third byte.
    const int at[2][4] = {{42, 43, 45, 50}, {35, 36, 38, 43}};
    // Every ANSI place is seven bytes lower. A dimension outside ANSI that is only framed has q =
    // 3, so its sign rule is at byte 45 and its mode at byte 48.
    const int* pl = at[l.ansi()];
    Link_Params_V4 out = *p;
    if (!d.byte(q + pl[0], &out.sign_rule) || !d.byte(q + pl[1], &out.extra_extension))
        return ANN_UNREADABLE;
    // A form implies mode 3, and mode 1 implies a shortened value of 2; in these cases the stored
    // byte is not looked at, so it cannot make the call fail.
    if (c.form)
        out.mode = 3;
    else if (!d.byte(q + pl[2], &out.mode))
        return ANN_UNREADABLE;
    if (out.mode == 1)
        out.shortened = 2;
    else if (!d.byte(q + pl[3], &out.shortened))
        return ANN_UNREADABLE;
    *p = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- extension lines

namespace {

constexpr double NO_GAP_TEXT_GAP = 5.6;
constexpr int EXTENSION_VARIANT_FAILED = -6;
constexpr int ANGLE_DOUBLE = 6;
enum { ANGLE_ALONG = 1, ANGLE_ACROSS = 2 };

// Single place sv and halfword place hw of an extension line by type.
int extension_places(int position, const Layout& l, int head_words, int E, int h, int* sv, int* hw)
{
    const bool moved = head_words == HEAD_WORDS_MOVED;
    *hw = h + 1;
    switch (l.type) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_TEXT_WITH_LEADER: *sv = E + 11; break;
    case ANN_ANGULAR: *sv = E + 10; break;
    case ANN_CHAMFER: *sv = E + 13; break;
    case ANN_RADIUS: {
        *sv = moved ? E + 16 : E + 13;
        if (moved) *hw = h + 2;
        int variant = 0;
        if (annotation_geometry_variant_v4(position, &variant) != 0)
            return EXTENSION_VARIANT_FAILED;
        // On top of the moved layout this gives E + 22 and h + 4; without it, E + 19 and h + 3.
        if (variant) *sv += 6, *hw += 2;
        break;
    }
    case ANN_DIAMETER:
        if (l.sub_type == SUB_ON_CONE)
            *sv = l.c.dual ? E + 19 : E + 17, *hw = h + 2;
        else if (moved)
            *sv = E + 17, *hw = h + 2;
        else
            *sv = E + 14;
        break;
    default: return TYPE_NOT_PLACED;
    }
    return ANN_OK;
}

// The length L that a linked dimension's first extension line reaches.
struct Linked_Reach {
    int status = 0;
    double length = 0.0;
    bool measured = false; // b2 was 3: the text decides
    bool negative = false; // the component came negative (and stays so)
    int b2 = 0;
};

double text_angle(const Description_V4& d, int code, bool* ok)
{
    // The two fixed codes need no read; any other code takes the stored angle, in radians as
    // std::cos expects. *ok is written only in that last case, so the caller has to pass it in as
    // true.
    if (code == ANGLE_ALONG) return 0.0;
    if (code == ANGLE_ACROSS) return PI_V4 / 2;
    double a = 0.0;
    *ok = d.real(ANGLE_DOUBLE, &a);
    return a;
}

void measure_reach(int position, const Description_V4& d, const Layout& l, int w, int sv,
                   Extension_Params_V4* out, Linked_Reach* r)
{
    const int ansi = l.ansi(), G = l.c.form;
    const int rp = w + (ansi ? 40 : 47);
    // A form moves the three places by different amounts, 4, 5 and 7 singles. Without one, and
    // outside ANSI, they are sv + 14, sv + 20 and sv + 25.
    const int a1 = sv + 4 * G + (ansi ? 13 : 14), a2 = sv + 5 * G + (ansi ? 19 : 20),
              a3 = sv + 7 * G + (ansi ? 23 : 25);
    int b1 = 0;
    if (!d.byte(rp, &b1) || !d.byte(rp + 2, &r->b2)) {
        r->status = ANN_UNREADABLE;
        return;
    }
    // Returning here leaves the length at 0 with a good status, so refine_linked keeps an
    // extension that is zero or more.
    if (!(b1 == 2 || (b1 == 1 && G))) return;
    if (r->b2 == 3) {
        float gap = static_cast<float>(NO_GAP_TEXT_GAP), e = 0.0f;
        int b0 = 0;
        // For a negative component the stored gap is not read at all, and the fixed 5.6 takes its
        // place in the sum below.
        bool ok = (r->negative || d.single(a1, &gap)) && d.single(a3, &e) && d.byte(rp - 1, &b0);
        const double angle = ok ? text_angle(d, b0, &ok) : 0.0;
        if (!ok) {
            r->status = ANN_UNREADABLE;
            return;
        }
        double width = 0.0, height = 0.0;
        const int status = value_text_extent_v4(position, &width, &height);
        if (status != 0) {
            r->status = status - STEP_5;
            return;
        }
        const double text_gap = r->negative ? NO_GAP_TEXT_GAP : gap;
        // This is the extent of the text box along the line, since cos(PI/2 - angle) is the sine.
        // A box of 30 by 5 with text_gap 5.6 and e = 2 reaches 37.6 at angle 0 and 12.6 at PI/2.
        r->length = width * std::fabs(std::cos(angle)) +
                    height * std::fabs(std::cos(PI_V4 / 2 - angle)) + text_gap + e;
        r->measured = true;
    } else if (!r->negative) {
        float v = 0.0f;
        if (!d.single(a2, &v)) r->status = ANN_UNREADABLE;
        r->length = v;
    } else {
        out->extension = -1;
        r->negative = false;
    }
}

// Only the first component of a linked distance or angular dimension reaches
// its partner's text.
int refine_linked(int position, const Description_V4& d, const Layout& l, int w, int sv,
                  int component, bool negative, Extension_Params_V4* out)
{
    int place = PLACE_NONE;
    // The link position is asked for only when the component was given as a positive 1; any other
    // keeps PLACE_NONE.
    if (component == 1 && !negative) {
        const int status = annotation_link_position_v4(position, &place);
        if (status != 0) return status - STEP_4;
        Link_Params_V4 lp;
        // An extra_extension of 1 cancels the first or last place found. If the link parameters
        // cannot be read this is not an error: the place simply stays as it was.
        if ((place == PLACE_LAST || place == PLACE_HEAD) &&
            linked_dimension_params_v4(position, &lp) == 0 && lp.extra_extension == 1)
            place = PLACE_NONE;
    }
    if (place >= PLACE_LAST) return ANN_OK;
    Linked_Reach r;
    r.negative = negative;
    measure_reach(position, d, l, w, sv, out, &r);
    if (r.status != 0) return r.status;
    // The extension can grow here but not shrink. From 10 with a reach of 37.6 it becomes 37.6
    // without a form; with a form and b2 = 3 a positive component keeps 10, because the text
    // measurement does not override it.
    if (out->extension < r.length &&
        (r.negative || l.c.form == 0 || (r.b2 != 3 && out->extension > 0)))
        out->extension = r.length;
    return ANN_OK;
}

} // namespace

int extension_line_params_v4(int position, int component, Extension_Params_V4* p)
{
    // The sign of the component is a separate flag: -1 means component 1 handled as negative. It
    // matters only in refine_linked, for linked distance and angular dimensions.
    const bool negative = component < 0;
    const int c = negative ? -component : component;
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout l;
    int status = gather_layout(position, &l);
    if (status != 0) return status;
    const Layout_Counts_V4& k = l.c;
    const int N6 = l.not_chamfer(), A = l.ansi();
    const int w = 3 * k.framed + k.marked + 6 * k.dual + k.dual * k.marked + 2 * k.main_parts +
                  2 * k.dual_parts + k.form * (3 * k.linked + 8) - (A && k.dual ? 1 : 0);
    // h and E below are the same sums as n and m in symbol_params_v4 and hb and e in
    // separator_style_v4. A new optional part that shifts the halfwords or singles has to enter
    // all of them.
    const int h = k.marked + l.kp() + 2 * k.framed + 2 * k.dual + k.form * N6;
    // The gap comes straight after the frame and mark singles, and the extension follows it: with
    // both flags set they are singles 5 and 6.
    const int g = k.framed + 4 * k.marked;
    const int E = 5 * k.dual + g + 8 * k.curvilinear - 2 * k.curvilinear * A + l.kp() +
                  2 * k.main_parts + 2 * k.dual_parts + 2 * k.dual * (1 - N6) + k.form * N6;
    int sv = 0, hw = 0;
    status = extension_places(position, l, d.head_words(), E, h, &sv, &hw);
    if (status != 0) return status;
    Extension_Params_V4 out = *p;
    float ext = 0.0f, gap = 0.0f, fifth = 0.0f;
    if (!d.real(1, &out.first) || !d.single(g + 1, &ext) || !d.single(g, &gap) ||
        !d.single(sv, &fifth) || !d.half(hw, &out.colour))
        return ANN_UNREADABLE;
    out.extension = ext;
    out.gap = gap;
    out.fourth = 0.0;
    out.fifth = fifth;
    out.texture = 1;
    // Other types keep the stored extension even when the link flag is set, as only these two have
    // link parameters.
    if (k.linked && (l.type == ANN_DISTANCE || l.type == ANN_ANGULAR)) {
        status = refine_linked(position, d, l, w, sv, c, negative, &out);
        if (status != 0) return status;
    }
    *p = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- frames

int frame_params_v4(int position, Frame_Params_V4* p)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout l;
    int status = description_layout_counts_v4(position, &l.c);
    if (status != 0) return status - STEP_1;
    if (annotation_type_v4(position, &l.type, &l.sub_type) != 0) return TYPE_FAILED;
    Stack_Flags_V4 f;
    status = description_stack_flags_v4(position, l.type, l.sub_type, l.c.dual, &f);
    if (status != 0) return status - STEP_2;
    // This goes to the caller's struct at once, so first_class is set even if a later step fails;
    // the local copy made below picks it up.
    p->first_class = f.first_class;
    status = annotation_dim_standard_v4(position, &l.standard);
    if (status != 0) return status - STEP_3;
    // The first kind byte is at 3 for ANSI and 5 otherwise, one further with a mark; the kinds of
    // the other values follow it directly.
    const int at = (l.ansi() ? 3 : 5) + l.c.marked;
    Frame_Params_V4 out = *p;
    if (!d.byte(at, &out.k0)) return ANN_UNREADABLE;
    out.k1 = 0;
    if (l.c.dual && !d.byte(at + 1, &out.k1)) return ANN_UNREADABLE;
    out.k2 = 0;
    if (l.type == ANN_CHAMFER) {
        Ann_Subrecord values(position, ANN_SUB_VALUES);
        int count = 0;
        if (!values.i16(VALUE_COUNT_AT, &count)) return ANN_UNREADABLE;
        // A third kind is read for four values, or for two values when k1 is 0. With two values
        // and a nonzero k1, k2 stays 0.
        if ((count == 4 || (count == 2 && out.k1 == 0)) && !d.byte(at + 2, &out.k2))
            return ANN_UNREADABLE;
    }
    // A mark puts two singles before the frame size, while the two halfwords are the first of
    // their area in either case.
    if (!d.single(2 * l.c.marked, &out.size) || !d.half(0, &out.half0) || !d.half(1, &out.half1))
        return ANN_UNREADABLE;
    *p = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- arc components

namespace {

constexpr int ARC_DRAWN = 2;
enum { ARC_STANDARD_FAILED = -10, ARC_TYPE_FAILED = -20 };
constexpr int ARC_ON = 1, ARC_OFF = 2;

} // namespace

int length_arc_component_v4(int position, int* present)
{
    int standard = 0, type = 0, sub_type = 0;
    if (annotation_dim_standard_v4(position, &standard) != 0) return ARC_STANDARD_FAILED;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return ARC_TYPE_FAILED;
    // Anything but a curvilinear length is answered 0 before this function opens the description,
    // so it gets no unreadable status from here.
    if (type != ANN_LENGTH || sub_type != SUB_CURVILINEAR) {
        *present = 0;
        return ANN_OK;
    }
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 c;
    const int status = description_layout_counts_v4(position, &c);
    if (status != 0) return status - STEP_3;
    int b = 0;
    // A framed ANSI length has its byte at 3 + 3 = 6; outside ANSI the same length has it at 8.
    const int at = c.marked + 3 * c.framed + (standard == DIM_STD_ANSI ? 3 : 5);
    if (!d.byte(at, &b)) return ANN_UNREADABLE;
    *present = b == ARC_DRAWN ? 1 : 0;
    return ANN_OK;
}

namespace {

// The byte place of the arc flags of a dual annotation.
int arc_flag_place(int position, const Layout& l, int* v)
{
    const Layout_Counts_V4& c = l.c;
    *v = c.marked + 3 * c.framed + 2 * c.curvilinear + 10 + c.marked * c.dual + 1;
    // For a marked dual distance v is 1 + 10 + 1 + 1 = 13, and the ANSI step at the end makes it
    // 6. A radius without the variant lies two bytes earlier than one with it.
    if (l.type == ANN_RADIUS) {
        int variant = 0;
        const int status = annotation_geometry_variant_v4(position, &variant);
        if (status != 0) return status - STEP_4;
        *v += (l.ansi() ? 4 : 0) - (variant ? 0 : 2);
    } else if (l.type == ANN_DIAMETER) {
        *v += l.sub_type == SUB_ON_CONE ? 3 : 2;
    } else if (l.type == ANN_CHAMFER) {
        *v += 6;
    }
    if (l.ansi()) *v -= 7;
    return ANN_OK;
}

// The single and halfword places of a present arc component.
int arc_value_places(int position, const Layout& l, int head_words, int* u, int* k)
{
    const Layout_Counts_V4& c = l.c;
    const int g6 = c.form * l.not_chamfer();
    *u = l.kp() +
         (c.framed + 4 * c.marked + 8 * c.curvilinear + 5 * c.dual + 2 * c.main_parts +
          2 * c.dual_parts + 12) +
         g6;
    *k = l.kp() + (c.marked + 2 * c.framed + 2 * c.dual + 2) + g6;
    const bool moved = head_words == HEAD_WORDS_MOVED;
    // The curvilinear part takes 8 singles, but 6 under ANSI, as in the other index sums.
    if (l.ansi() && c.curvilinear) *u -= 2;
    switch (l.type) {
    case ANN_ANGULAR: *u -= 1; break;
    case ANN_RADIUS: {
        moved ? (*u += 5, *k += 1) : (*u += 2);
        int variant = 0;
        const int status = annotation_geometry_variant_v4(position, &variant);
        if (status != 0) return status - STEP_4;
        if (variant) *u += 6, *k += 2;
        break;
    }
    case ANN_DIAMETER:
        // The dual flag need not be tested, because extension_arc_component_v4 goes on only when
        // it is 1. The total of 12 + 8 = 20 matches the cone with a dual value in
        // separator_places.
        if (l.sub_type == SUB_ON_CONE)
            *u += 8, *k += 1;
        else if (moved)
            *u += 6, *k += 1;
        else
            *u += 3;
        break;
    case ANN_CHAMFER: *u += 6; break;
    default: break;
    }
    return ANN_OK;
}

} // namespace

int extension_arc_component_v4(int position, Arc_Component_V4* arc)
{
    *arc = Arc_Component_V4{};
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout l;
    int status = description_layout_counts_v4(position, &l.c);
    if (status != 0) return status - STEP_1;
    // The output has already been reset, so an annotation without a dual value succeeds with
    // present at its default.
    if (l.c.dual != 1) return ANN_OK;
    if (annotation_type_v4(position, &l.type, &l.sub_type) != 0) return ARC_TYPE_FAILED;
    status = annotation_dim_standard_v4(position, &l.standard);
    if (status != 0) return status - STEP_3;
    int v = 0, b0 = 0;
    status = arc_flag_place(position, l, &v);
    if (status != 0) return status;
    if (!d.byte(v, &b0)) return ANN_UNREADABLE;
    // ARC_OFF is reported as the kind and nothing more is read. A flag that is neither on nor off
    // also succeeds, with the defaults left in place.
    if (b0 == ARC_OFF) {
        arc->kind = ARC_OFF;
        return ANN_OK;
    }
    if (b0 != ARC_ON) return ANN_OK;
    int b1 = 0;
    // The kind is stored before b1 is tested, so it can be set while present is not; callers
    // should go by present before using the two values.
    if (!d.byte(v + 1, &b1) || !d.byte(v + 2, &arc->kind)) return ANN_UNREADABLE;
    if (b1 != ARC_DRAWN) return ANN_OK;
    int u = 0, k = 0;
    status = arc_value_places(position, l, d.head_words(), &u, &k);
    if (status != 0) return status;
    if (!d.single(u, &arc->single) || !d.half(k, &arc->half)) return ANN_UNREADABLE;
    // Set last, after both values were read, so present = 1 means that single and half are filled.
    arc->present = 1;
    return ANN_OK;
}

// ---------------------------------------------------------------- component counts

namespace {

enum { SCORE_TYPE_FAILED = -2, SCORE_DUAL_FAILED = -3, SCORE_STACK_FAILED = -10 };
constexpr int SCORE_DRAWN_LOW = 2, SCORE_DRAWN_HIGH = 3;

int drawn(int code)
{
    return code == SCORE_DRAWN_LOW || code == SCORE_DRAWN_HIGH ? 1 : 0;
}

} // namespace

int frame_geometric_component_count_v4(int position, int* count)
{
    *count = 0;
    int type = 0, sub_type = 0, dual = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return SCORE_TYPE_FAILED;
    if (annotation_dual_mode_v4(position, &dual) != 0) return SCORE_DUAL_FAILED;
    Stack_Flags_V4 f;
    if (description_stack_flags_v4(position, type, sub_type, dual, &f) != 0)
        return SCORE_STACK_FAILED;
    // Without a mark the count is 0 and the call succeeds; the score query, which reports an
    // undrawn score as a failure, is not reached.
    if (!f.marked) return ANN_OK;
    Score_Params_V4 s;
    // Any nonzero status is passed on with *count still 0, including -7 when neither code draws a
    // line.
    const int status = value_score_params_v4(position, &s);
    if (status != 0) return status;
    int n = drawn(s.value_code) + drawn(s.dual_code);
    if (type == ANN_CHAMFER) {
        Ann_Subrecord values(position, ANN_SUB_VALUES);
        int values_count = 0;
        if (!values.i16(VALUE_COUNT_AT, &values_count)) return ANN_UNREADABLE;
        // A successful score query gives a value code of at least 1, so this is true exactly when
        // the dual code is 0.
        const bool one_only = (s.value_code > 0) != (s.dual_code > 0);
        // Codes 2 and 0 with two values give 1 * 2 = 2 lines. Codes 2 and 3 give 2 lines for two
        // values and 4 for four.
        if (values_count == 4 || (values_count == 2 && one_only)) n *= 2;
    }
    *count = n;
    return ANN_OK;
}
