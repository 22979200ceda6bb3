/*
 * Locates and reads line styles in sub-record 161, where optional parts shift the fields that
 * follow them. Each public query gathers the layout counts, the type and the standard, sums them
 * into an index, adds an offset that depends on the type, and then reads. Results are collected in
 * a local struct and copied out at the end, so a failed call leaves the caller's struct untouched.
 * The type has to be known before the places can be computed, which fixes the order of the calls.
 */
#include "catia4/read/dimension2/access/component_styles.h"

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

constexpr int HEAD_WORDS_MOVED = 2;
enum { TYPE_NOT_PLACED = -4, VARIANT_FAILED = -6 };
enum { SCORE_TYPE_FAILED = -4, BAD_VALUE_CODE = -5, BAD_DUAL_CODE = -6, NO_SCORE = -7 };
enum { SCORE_STACK_FAILED = -20, SCORE_STANDARD_FAILED = -30, SCORE_VARIANT_FAILED = -40 };
constexpr int SCORE_CODE_FIRST = 1, SCORE_CODE_LAST = 3;

int bit(bool b)
{
    return b ? 1 : 0;
}

// Colour halfword and thickness single of the separator by type.
int separator_places(int position, int type, int sub_type, int dual, int head_words, int hb, int e,
                     int* colour_at, int* thickness_at)
{
    const bool moved = head_words == HEAD_WORDS_MOVED;
    *colour_at = hb + 2;
    switch (type) {
    case ANN_DISTANCE:
    case ANN_LENGTH: *thickness_at = e + 12; break;
    case ANN_ANGULAR: *thickness_at = e + 11; break;
    case ANN_CHAMFER: *thickness_at = e + 14; break;
    case ANN_RADIUS: {
        int variant = 0;
        // The two shifts add up: a radius with moved fields and the variant has its colour at hb +
        // 5 and its thickness at e + 23.
        if (annotation_geometry_variant_v4(position, &variant) != 0) return VARIANT_FAILED;
        *colour_at = hb + (moved ? 3 : 2) + (variant ? 2 : 0);
        *thickness_at = e + (moved ? 17 : 14) + (variant ? 6 : 0);
        break;
    }
    case ANN_DIAMETER: {
        // A diameter on a cone uses the moved places whatever the head count says, and a dual
        // value puts its thickness two singles further on.
        const bool cone = sub_type == SUB_ON_CONE;
        *colour_at = hb + (cone || moved ? 3 : 2);
        *thickness_at = e + (cone && dual ? 20 : (cone || moved ? 18 : 15));
        break;
    }
    default: return TYPE_NOT_PLACED;
    }
    return ANN_OK;
}

} // namespace

int separator_style_v4(int position, Line_Style_V4* style)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 c;
    int status = description_layout_counts_v4(position, &c);
    if (status != 0) return status - STEP_1;
    int type = 0, sub_type = 0, standard = 0;
    status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_2;
    status = annotation_dim_standard_v4(position, &standard);
    if (status != 0) return status - STEP_3;
    const int a = c.form, f = c.marked, s = c.framed, dl = c.dual, k = c.curvilinear;
    const int P = c.main_parts, Q = c.dual_parts;
    const int not_chamfer = bit(type != ANN_CHAMFER);
    // Marked, framed and dual with no parts, form or curvilinear flag gives hb = 1 + 2 + 2 = 5 and
    // e = 1 + 4 + 5 = 10; a distance then has its colour at halfword 7 and its thickness at single
    // 22.
    const int hb = f + bit(P > 0) + 2 * s + 2 * dl + a * not_chamfer;
    const int e = s + 4 * f + 8 * k + 5 * dl - 2 * k * bit(standard == DIM_STD_ANSI) +
                  bit(P > 0 || Q > 0) + 2 * P + 2 * Q + 2 * dl * (1 - not_chamfer) +
                  a * not_chamfer;
    int colour_at = 0, thickness_at = 0;
    status = separator_places(position, type, sub_type, dl, d.head_words(), hb, e, &colour_at,
                              &thickness_at);
    if (status != 0) return status;
    Line_Style_V4 out;
    if (!d.half(colour_at, &out.colour) || !d.single(thickness_at, &out.thickness))
        return ANN_UNREADABLE;
    out.font = 1;
    *style = out;
    return ANN_OK;
}

namespace {

// The byte of the dual score code.
int dual_code_place(int position, int type, int sub_type, int ansi, int s, int* j)
{
    *j = 3 * s + (ansi ? 5 : 11);
    // The shifts below add up: a framed chamfer outside ANSI is at 3 + 11 + 6 = 20, an unframed
    // ANSI curvilinear length at 5 + 2 = 7.
    if (type == ANN_LENGTH && sub_type == SUB_CURVILINEAR) *j += 2;
    if (type == ANN_DIAMETER) *j += sub_type == SUB_ON_CONE ? 3 : 2;
    if (type == ANN_CHAMFER) *j += 6;
    if (type == ANN_RADIUS) {
        if (ansi && sub_type == SUB_LINEAR_EXTENSION) *j += 4;
        int variant = 0;
        if (annotation_geometry_variant_v4(position, &variant) != 0) return SCORE_VARIANT_FAILED;
        if (variant == 0) *j -= 2;
    }
    return ANN_OK;
}

bool score_code(int code)
{
    return code >= SCORE_CODE_FIRST && code <= SCORE_CODE_LAST;
}

} // namespace

int value_score_params_v4(int position, Score_Params_V4* score)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 c;
    int status = description_layout_counts_v4(position, &c);
    if (status != 0) return status - STEP_1;
    int type = 0, sub_type = 0, standard = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return SCORE_TYPE_FAILED;
    Stack_Flags_V4 f;
    // The stack scan takes the type, sub-type and dual mode as input, so it has to follow the two
    // queries above.
    if (description_stack_flags_v4(position, type, sub_type, c.dual, &f) != 0)
        return SCORE_STACK_FAILED;
    if (annotation_dim_standard_v4(position, &standard) != 0) return SCORE_STANDARD_FAILED;
    const int ansi = bit(standard == DIM_STD_ANSI), s = f.framed;
    Score_Params_V4 out = *score;
    out.placement = f.mark_kind;
    if (!d.byte(ansi ? 1 : 3, &out.value_code)) return ANN_UNREADABLE;
    if (!score_code(out.value_code)) return BAD_VALUE_CODE;
    out.dual_code = 0;
    if (c.dual) {
        int j = 0;
        status = dual_code_place(position, type, sub_type, ansi, s, &j);
        if (status != 0) return status;
        if (!d.byte(j, &out.dual_code)) return ANN_UNREADABLE;
        if (!score_code(out.dual_code)) return BAD_DUAL_CODE;
    }
    // Code 1 is valid but draws nothing: codes 1 and 0 end here, while 1 and 2 go on because the
    // dual value has a line.
    if (out.value_code <= 1 && out.dual_code <= 1) return NO_SCORE;
    // A frame puts one single before the thickness and end extension and two halfwords before the
    // colour; the offset and start extension stay at 0 and 1.
    if (!d.single(0, &out.offset) || !d.single(1, &out.start_extension) ||
        !d.single(2 + s, &out.thickness) || !d.single(3 + s, &out.end_extension) ||
        !d.half(2 * s, &out.colour))
        return ANN_UNREADABLE;
    *score = out;
    return ANN_OK;
}
