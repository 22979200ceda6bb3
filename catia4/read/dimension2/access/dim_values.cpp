/*
 * Decodes the value sub-record of a dimension into the caller's structure. annotation_values_v4
 * checks the two counts, then reads the value groups, the decimal marks and the tolerance entries,
 * which start right after the last group. The font in the first group decides the group size, so
 * the groups must be read before the tolerances can be located. The marks come from the formats as
 * stored, before the angle form refines them.
 */
#include "catia4/read/dimension2/access/dim_values.h"

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"

namespace {

constexpr int VALUE_COUNT_AT = 3, TOLERANCE_COUNT_AT = 5;
constexpr int FIRST_GROUP_AT = 8;
constexpr int FONT_AT = 30;
constexpr int WIDE_GROUPS_FONT = 48;
constexpr int GROUP = 32, WIDE_GROUP = 40, TOLERANCE_ENTRY = 16;
constexpr int AT_PRECISION = 8, AT_HEIGHT = 16, AT_FORMAT = 20, AT_MODE = 25, AT_FORM = 26;
constexpr int AT_NUMBER = 2, AT_KIND = 4, AT_TOLERANCE = 8;
constexpr int ANGLE_FORM_FIRST = 1, ANGLE_FORM_LAST = 3, ANGLE_FORM_BASE = 5;
// Each is the place of a format field: 28 is 8 + 20 in the first 32-byte group, and 60 and 92 are
// the same field one and two such groups later.
constexpr int FIRST_FORMAT_AT = 28, DUAL_FORMAT_AT = 60, CHAMFER_DUAL_FORMAT_AT = 92;
constexpr int MARKS_NEED = 8; // a sub-record of no more than its head has no formats
enum Tolerance_Kind { UPPER = 1, LOWER = 2, UPPER_2 = 7, LOWER_2 = 8 };
enum { TOO_MANY_VALUES = -4, BAD_TOLERANCE_COUNT = -5, BAD_TOLERANCE = -6, DUAL_FAILED = -4 };

int read_groups(const Ann_Subrecord& r, int count, Annotation_Values_V4* v)
{
    int font = 0;
    if (!r.i16(FONT_AT, &font)) return ANN_UNREADABLE;
    const int size = font == WIDE_GROUPS_FONT ? WIDE_GROUP : GROUP;
    // Filling a copy means that a group that cannot be read leaves the caller's values untouched.
    // The count must already be at most 4, the room in the arrays.
    Annotation_Values_V4 out = *v;
    out.font = font;
    for (int i = 0; i < count; ++i) {
        const long long b = FIRST_GROUP_AT + static_cast<long long>(i) * size;
        int form = 0;
        if (!r.f64(b, &out.value[i]) || !r.f64(b + AT_PRECISION, &out.precision[i]) ||
            !r.f32(b + AT_HEIGHT, &out.height[i]) || !r.i16(b + AT_FORMAT, &out.format[i]) ||
            !r.u8(b + AT_MODE, &out.mode[i]) || !r.u8(b + AT_FORM, &form))
            return ANN_UNREADABLE;
        // Form 2 turns a stored 6 or 8 into 5 + 2 = 7; a form outside 1 to 3 keeps the stored
        // format.
        if ((out.format[i] == FORMAT_DMS || out.format[i] == FORMAT_DEGREES) &&
            form >= ANGLE_FORM_FIRST && form <= ANGLE_FORM_LAST)
            out.format[i] = ANGLE_FORM_BASE + form; // 6, 7 or 8
    }
    *v = out;
    return ANN_OK;
}

int read_tolerances(const Ann_Subrecord& r, long long at, int n, Annotation_Values_V4* v)
{
    // Upper and lower entries come in pairs, so four entries can name values 1 and 2 only; number
    // 2 with kind 8 goes to lower[1].
    const int valued = n / 2;
    for (int i = 0; i < n; ++i, at += TOLERANCE_ENTRY) {
        int number = 0, kind = 0;
        double t = 0.0;
        if (!r.i16(at + AT_NUMBER, &number) || !r.u8(at + AT_KIND, &kind) ||
            !r.f64(at + AT_TOLERANCE, &t))
            return ANN_UNREADABLE;
        if (number < 1 || number > valued) return BAD_TOLERANCE;
        if (kind == UPPER || kind == UPPER_2)
            v->upper[number - 1] = t;
        else if (kind == LOWER || kind == LOWER_2)
            v->lower[number - 1] = t;
        else
            return BAD_TOLERANCE;
    }
    return ANN_OK;
}

} // namespace

int annotation_values_v4(int position, Annotation_Values_V4* v)
{
    Ann_Subrecord r(position, ANN_SUB_VALUES);
    int count = 0, tolerances = 0;
    if (!r.u8(VALUE_COUNT_AT, &count) || !r.u8(TOLERANCE_COUNT_AT, &tolerances))
        return ANN_UNREADABLE;
    // Both counts are stored before they are checked, so the caller sees them even when they are
    // refused.
    v->count = count;
    v->tolerance_count = tolerances;
    if (count > DIM_VALUES_MAX) return TOO_MANY_VALUES;
    if (tolerances > DIM_VALUES_MAX || (tolerances % 2 == 1 && tolerances != 1))
        return BAD_TOLERANCE_COUNT;
    if (count == 0) return ANN_OK;
    int status = read_groups(r, count, v);
    if (status != 0) return status;
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) {
        v->mark = v->dual_mark = MARK_POINT;
        return ANN_OK;
    }
    if (dr_cat_dim_decimal_marks_v4(position, type, &v->mark, &v->dual_mark) != 0)
        v->mark = v->dual_mark = MARK_POINT;
    const int size = v->font == WIDE_GROUPS_FONT ? WIDE_GROUP : GROUP;
    // Two 40-byte groups put the first tolerance at 8 + 2 * 40 = 88.
    return read_tolerances(r, FIRST_GROUP_AT + static_cast<long long>(count) * size, tolerances, v);
}

int dr_cat_dim_decimal_marks_v4(int position, int type, int* mark, int* dual_mark)
{
    *mark = *dual_mark = MARK_NO_DUAL;
    Ann_Subrecord r(position, ANN_SUB_VALUES);
    if (!r.ok()) return ANN_UNREADABLE;
    int dual = 0;
    if (annotation_dual_mode_v4(position, &dual) != 0) return DUAL_FAILED;
    if (r.length() <= MARKS_NEED) return ANN_OK;
    int first = 0, second = 0;
    const int dual_at = type == ANN_CHAMFER ? CHAMFER_DUAL_FORMAT_AT : DUAL_FORMAT_AT;
    // Without a dual value the second format stays 0, which decimal_mark_of_format turns into no
    // dual mark.
    if (!r.i16(FIRST_FORMAT_AT, &first) || (dual && !r.i16(dual_at, &second)))
        return ANN_UNREADABLE;
    return decimal_mark_of_format(first, second, mark, dual_mark);
}

int decimal_mark_of_format(int format, int dual_format, int* mark, int* dual_mark)
{
    auto comma = [](int f) { return f == FORMAT_DECIMAL_COMMA || f == FORMAT_DEG_MIN; };
    *mark = comma(format) ? MARK_COMMA : MARK_POINT;
    *dual_mark = dual_format == 0 ? MARK_NO_DUAL : (comma(dual_format) ? MARK_COMMA : MARK_POINT);
    return ANN_OK;
}
