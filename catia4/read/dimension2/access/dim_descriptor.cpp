/*
 * Works out where the text sizes and the text shift of a dimension lie in its description record,
 * then reads them. A layout has no fixed offsets: optional blocks push later bytes and floats
 * along, so both readers first take the layout counts and turn them into a byte base B and float
 * bases (F0 and F1, or Fb and Fc). Per-type and per-standard constants are added to those bases,
 * and the values are fetched through Description_V4. A failed inner query comes back as its own
 * status lowered by a step constant, which shows the stage that stopped.
 */
#include "catia4/read/dimension2/access/dim_descriptor.h"

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

constexpr int MODE_AT = 4, CHAMFER_MODE_AT = 70;
enum { TYPE_FAILED = -4, TYPE_OUTSIDE = -5, NOT_LINKED = -3, NO_PLACES = -4, FORM_FAILED = -6 };
constexpr int HEAD_WORDS_MOVED = 2;

int bit(bool b)
{
    return b ? 1 : 0;
}

// The first test is a range check, so it depends on the numeric order of the type codes from
// ANN_UNSUPPORTED to ANN_CHAMFER; text with leader lies apart and is tested by itself.
bool descriptor_type(int type)
{
    return (type >= ANN_UNSUPPORTED && type <= ANN_CHAMFER) || type == ANN_TEXT_WITH_LEADER;
}

int sum_of(const int* flags, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i) s += flags[i];
    return s;
}

} // namespace

// Clears the counts first, so a field not reached or not applicable keeps its default. On failure
// the fields set before the failing step stay filled, so callers must check the status before
// using them. The dual mode comes first because the stack flag query takes it as input.
int description_layout_counts_v4(int position, Layout_Counts_V4* c)
{
    *c = Layout_Counts_V4{};
    int status = annotation_dual_mode_v4(position, &c->dual);
    if (status != 0) return status - STEP_1;
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    if (!geometry.ok()) return ANN_UNREADABLE;
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return TYPE_FAILED;
    if (!descriptor_type(type)) return TYPE_OUTSIDE;
    int mode = 0;
    if (!geometry.u8(type == ANN_CHAMFER ? CHAMFER_MODE_AT : MODE_AT, &mode)) return ANN_UNREADABLE;
    c->form = bit(mode == GEOMETRY_MODE_BLOCK);
    Stack_Flags_V4 f;
    status = description_stack_flags_v4(position, type, sub_type, c->dual, &f);
    if (status != 0) return status - STEP_3;
    c->marked = f.marked;
    c->framed = f.framed;
    int flags[TEXT_KIND_FLAGS];
    status = text_kind_flags_v4(position, flags);
    if (status != 0) return status - STEP_2;
    // The group size is taken off the sum, so a group whose flags are all 1 counts as 0 and a flag
    // of 2 adds one part.
    c->main_parts = sum_of(flags, TEXT_KIND_GROUP) - TEXT_KIND_GROUP;
    c->dual_parts = sum_of(flags + TEXT_KIND_GROUP, TEXT_KIND_GROUP) - TEXT_KIND_GROUP;
    c->curvilinear = bit(type == ANN_LENGTH && sub_type == SUB_CURVILINEAR);
    if (type == ANN_DISTANCE || type == ANN_ANGULAR) {
        status = annotation_is_linked_v4(position, &c->linked);
        if (status != 0) return status - STEP_4;
    }
    return ANN_OK;
}

// ---------------------------------------------------------------- text sizes

namespace {

// Where the sizes lie: floats of the spacing, the part spacing and the gap
// base, and the byte of the gap code (-1: not read).
struct Size_Places {
    // A spacing of -1 marks a place that does not exist, which is the case for ANSI; the value is
    // then reported as 0 or, when dual, 1.
    int spacing = -1, part_spacing = 0, gap_code = 0, gap_base = 0;
};

// Adds the constants of the type's row to the bases. With B = 3, F0 = 1 and F1 = 1, a distance
// outside ANSI gets spacing float 15, part spacing float 8, gap-code byte 41 and gap base float
// 20. Types without a row return false.
bool size_places(int type, bool ansi, int B, int F0, int F1, Size_Places* p)
{
    // Per type: spacing, part spacing (from F0), gap-code byte and gap base,
    // other standards then ANSI.
    struct Row {
        int spacing, part, code, base;
    };
    static const Row other[] = {
        {14, 7, 38, 19}, {13, 7, 38, 18}, {16, 9, 36, 21}, {17, 9, 40, 22}, {16, 7, 31, 21}};
    static const Row ansi_rows[] = {
        {0, 7, 31, 18}, {0, 7, 31, 17}, {0, 9, 33, 20}, {0, 9, 33, 21}, {0, 7, 24, 20}};
    int row = 0;
    switch (type) {
    case ANN_DISTANCE:
    case ANN_LENGTH: row = 0; break;
    case ANN_ANGULAR: row = 1; break;
    case ANN_RADIUS: row = 2; break;
    case ANN_DIAMETER: row = 3; break;
    case ANN_CHAMFER: row = 4; break;
    default: return false;
    }
    const Row& r = ansi ? ansi_rows[row] : other[row];
    // A chamfer's spacing counts from F0, every other type's from F1.
    p->spacing = ansi ? -1 : (type == ANN_CHAMFER ? F0 : F1) + r.spacing;
    p->part_spacing = F0 + r.part;
    p->gap_code = B + r.code;
    p->gap_base = F1 + r.base;
    return true;
}

// Shifts the places from size_places for radius and diameter only. A radius outside ANSI with form
// 1, moved head, dual 1 and no dual parts gets 2 + 1 on the gap code, 6 + 5 + 5 = 16 on the part
// spacing, and 6 + 3 = 9 on spacing and gap base.
int adjust_places(int position, int type, int sub_type, bool ansi, int head_words,
                  const Layout_Counts_V4& c, Size_Places* p)
{
    const bool moved = head_words == HEAD_WORDS_MOVED;
    auto spacing_and_base = [p](int by) {
        // Without this test the -1 marker would turn into a valid index, for example -1 + 3 = 2,
        // and an unrelated float would be read as the spacing.
        if (p->spacing >= 0) p->spacing += by;
        p->gap_base += by;
    };
    if (type == ANN_RADIUS) {
        int form = 0;
        if (annotation_geometry_variant_v4(position, &form) != 0) return FORM_FAILED;
        if (form && !ansi) p->gap_code += 2, spacing_and_base(6);
        if (form && ansi) p->gap_base += 6;
        if (moved)
            p->gap_code += 1, p->part_spacing += 6 * form + 5 + 5 * c.dual + 2 * c.dual_parts,
                spacing_and_base(3);
    } else if (type == ANN_DIAMETER) {
        // The cone case is tested before the moved head, so its shifts apply whatever the head
        // word count is and the two never add up.
        if (sub_type == SUB_ON_CONE) {
            p->gap_code += 1, p->part_spacing += 6, spacing_and_base(3);
            if (c.dual) spacing_and_base(2);
        } else if (moved) {
            p->gap_code += 1, p->part_spacing += 5 * c.dual + 6 + 2 * c.dual_parts,
                spacing_and_base(3);
        }
    }
    return ANN_OK;
}

// The text gap from the gap base, by the chamfer or form case, the line count
// and the gap code.
int gap_offset(int type, int lines, int code)
{
    // Any line count other than 2 is handled as one line. A chamfer with two lines takes offset 1
    // for code 2 and 3 otherwise.
    const bool two = lines == 2, code2 = code == 2;
    if (type == ANN_CHAMFER) return two ? (code2 ? 1 : 3) : (code2 ? 0 : 2);
    return two ? (code2 ? 2 : 3) : (code2 ? 0 : 1);
}

// The gap code must be read before the gap, since it selects the float. The places are passed by
// value, so the step back for a one-line chamfer stays local.
int read_gap(int position, int type, const Description_V4& d, Size_Places p, Text_Sizes_V4* out)
{
    int lines = 0;
    const int status = dimension_line_count_v4(position, &lines);
    if (status != 0) return status - STEP_4;
    if (type == ANN_CHAMFER && lines == 1) p.gap_code -= 1;
    if (!d.byte(p.gap_code, &out->gap_code)) return ANN_UNREADABLE;
    if (!d.single(p.gap_base + gap_offset(type, lines, out->gap_code), &out->gap))
        return ANN_UNREADABLE;
    return ANN_OK;
}

} // namespace

// Works on a copy of the caller's sizes and stores it only on success, so any failure leaves them
// untouched. When no gap is read, gap_code keeps the caller's value.
int get_value_text_sizes_v4(int position, Text_Sizes_V4* sizes)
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
    const bool ansi = standard == DIM_STD_ANSI;
    const int chamfer = bit(type == ANN_CHAMFER), not_chamfer = 1 - chamfer;
    // For a marked, framed, dual distance with one main part, outside ANSI and with no other count
    // set, b0 = 1 + 3 + 2 + 6 = 12, B = 13, F0 = 5 and F1 = 5 + 5 + 1 + 2 = 13. The gap code is
    // then byte 51 and the spacing float 27.
    const int b0 = c.marked + 3 * c.framed + 2 * c.curvilinear + 2 * c.main_parts + 6 * c.dual +
                   2 * c.dual_parts + 2 * c.dual * chamfer;
    const int B = b0 + bit(c.dual && c.marked) + 6 * c.form * not_chamfer + 2 * c.linked +
                  5 * bit(c.form && c.linked) - bit(ansi && c.dual);
    const int F0 = c.framed + 4 * c.marked + 8 * c.curvilinear - 2 * c.curvilinear * bit(ansi);
    const int F1 = F0 + 5 * c.dual + bit(c.main_parts > 0 || c.dual_parts > 0) + 2 * c.main_parts +
                   2 * c.dual_parts + 2 * c.dual * chamfer + c.form * not_chamfer + 4 * c.linked;
    Size_Places p;
    if (!size_places(type, ansi, B, F0, F1, &p)) return NO_PLACES;
    status = adjust_places(position, type, sub_type, ansi, d.head_words(), c, &p);
    if (status != 0) return status;
    Text_Sizes_V4 out = *sizes;
    out.spacing = 0.0f;
    if (!d.single(p.part_spacing, &out.part_spacing) ||
        (p.spacing >= 0 && !d.single(p.spacing, &out.spacing)))
        return ANN_UNREADABLE;
    // A dual dimension reports a fixed spacing of 1, replacing the float just read; that read must
    // still succeed.
    if (c.dual == 1) out.spacing = 1.0f;
    if (c.form == 0 && type != ANN_CHAMFER) {
        out.gap = 0.0f;
    } else {
        status = read_gap(position, type, d, p, &out);
        if (status != 0) return status;
    }
    *sizes = out;
    return ANN_OK;
}

// ---------------------------------------------------------------- text shift

namespace {

constexpr int MODE_ALONG = 2, MODE_END = 3;
enum { SHIFT_EXTENDED = 1, SHIFT_ALONG = 2, SHIFT_END = 3, SHIFT_OTHER = 4, SHIFT_FORM = 5 };
enum { ANGLE_ZERO = 1, ANGLE_RIGHT = 2, ANGLE_STORED = 3 };
constexpr int ANGLE_DOUBLE = 6;

// The distance array is indexed by shift code less 1, so only codes 1 to 4 may be used with it.
struct Shift_Places {
    int m1, angle_code, m3, m2;
    int distance[4]; // floats of codes 1 to 4
    int second_12;   // -1: not read, 0
    int second_34;
};

Shift_Places shift_places(bool ansi, int B, int Fb, int Fc)
{
    if (ansi)
        return {B + 38, B + 39, B + 41, B + 42, {Fb + 24, Fb + 25, Fb + 22, Fb + 23}, -1, Fc + 36};
    return {B + 45, B + 46, B + 48, B + 49, {Fb + 25, Fb + 26, Fb + 23, Fb + 24}, Fc + 35, Fc + 38};
}

// Code 1: the distance less the extension of the last extension line.
int extended_distance(int position, Text_Shift_V4* s)
{
    int count = 0;
    int status = extension_line_count_v4(position, &count);
    if (status != 0) return status - STEP_4;
    Extension_Params_V4 p;
    // The count serves as the index of the last line; being positive, it selects the reading that
    // includes the text gap.
    status = extension_line_params_v4(position, count, &p);
    if (status != 0) return status - STEP_5;
    s->distance -= p.extension;
    return ANN_OK;
}

// The first mode byte picks the branch: 2 leads to codes 1 and 2 through m2, anything else to
// codes 3 and 4 through m3. The code is stored before the distance is read, so a later failure can
// leave it set. The mode goes back through m1 for the caller's final choice of code.
int read_shift(int position, const Description_V4& d, const Shift_Places& p, Text_Shift_V4* s,
               int* m1)
{
    float v = 0.0f;
    if (!d.byte(p.m1, m1)) return ANN_UNREADABLE;
    int second_at = p.second_34;
    if (*m1 == MODE_ALONG) {
        int m2 = 0;
        if (!d.byte(p.m2, &m2)) return ANN_UNREADABLE;
        s->code = m2 == MODE_END ? SHIFT_EXTENDED : SHIFT_ALONG;
        second_at = p.second_12;
    } else {
        int m3 = 0;
        if (!d.byte(p.m3, &m3)) return ANN_UNREADABLE;
        s->code = m3 == MODE_END ? SHIFT_END : SHIFT_OTHER;
    }
    if (!d.single(p.distance[s->code - 1], &v)) return ANN_UNREADABLE;
    s->distance = v;
    if (s->code == SHIFT_EXTENDED) {
        const int status = extended_distance(position, s);
        if (status != 0) return status;
    }
    s->second_distance = 0.0;
    if (second_at >= 0) {
        if (!d.single(second_at, &v)) return ANN_UNREADABLE;
        s->second_distance = v;
    }
    return ANN_OK;
}

} // namespace

// Serves linked distance and angular dimensions only. A failure in read_shift still hands back
// what was read, while one in the angle step leaves the caller's shift unchanged.
int get_dim_text_placement_v4(int position, Text_Shift_V4* shift)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 c;
    int status = description_layout_counts_v4(position, &c);
    if (status != 0) return status - STEP_1;
    if (c.linked == 0) return NOT_LINKED;
    int type = 0, sub_type = 0, standard = 0;
    status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_2;
    if (type != ANN_DISTANCE && type != ANN_ANGULAR) return NO_PLACES;
    status = annotation_dim_standard_v4(position, &standard);
    if (status != 0) return status - STEP_3;
    const bool ansi = standard == DIM_STD_ANSI;
    const int parts = bit(c.main_parts > 0 || c.dual_parts > 0);
    // The linked count has no term because it is nonzero whenever this point is reached; the 11
    // for form equals the 6 + 5 that get_value_text_sizes_v4 adds for a linked form.
    const int B = c.marked + 3 * c.framed + 6 * c.dual + bit(c.marked && c.dual) +
                  2 * c.main_parts + 2 * c.dual_parts + 11 * c.form - bit(ansi && c.dual);
    int Fb = c.framed + 4 * c.marked + 5 * c.dual + parts + 2 * c.main_parts + 2 * c.dual_parts +
             5 * c.form;
    int Fc = Fb + 3 * c.form;
    // Both bases drop by one only after Fc is derived from Fb. With form 1 and no other count, Fb
    // = 5 and Fc = 8 become 4 and 7, so outside ANSI code 3 reads float 27 and its second distance
    // float 45.
    if (type == ANN_ANGULAR) --Fb, --Fc;
    const Shift_Places p = shift_places(ansi, B, Fb, Fc);
    Text_Shift_V4 out = *shift;
    int m1 = 0;
    status = read_shift(position, d, p, &out, &m1);
    if (status != 0) {
        *shift = out; // the steps reached keep what they read
        return status;
    }
    int code = 0;
    if (!d.byte(p.angle_code, &code)) return ANN_UNREADABLE;
    // Zero stands for every code except 2, a right angle, and 3, a stored double whose place does
    // not depend on the counts.
    out.angle = 0.0;
    if (code == ANGLE_RIGHT) out.angle = PI_V4 / 2;
    if (code == ANGLE_STORED && !d.real(ANGLE_DOUBLE, &out.angle)) return ANN_UNREADABLE;
    // This must follow read_shift: code 5 has no slot in the distance array, and the distances
    // keep the values read under code 3 or 4.
    if (c.form == 1 && m1 != MODE_ALONG) out.code = SHIFT_FORM;
    *shift = out;
    return ANN_OK;
}
