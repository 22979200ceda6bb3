/*
 * Works out what a dimension's terminator symbols need: two functions turn points into a direction
 * in degrees, and two readers take style values from the model by annotation position. The readers
 * first reset their result, then return a negative status that tells which step failed. The symbol
 * of an owner is found by walking links to the annotation at the end of the chain; the code read
 * there is mapped to a style and an opening through a table.
 */
#include "catia4/read/dimension2/access/symbol_helpers.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/component_styles.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"

namespace {

constexpr double TOL = 1e-4;
constexpr int SECOND_LINK = 2;
constexpr int CODE_AT = 29, SOURCE_AT = 30, ZERO_AS_ONE_AT = 31;
constexpr int SOURCE_OWNER = 2, ZERO_AS_ONE = 128;
constexpr int LAST_CODE = 13;
constexpr double ANSI_MIN = 6.096, ANSI_MAX = 8.89;
enum { NO_ENTRY = -2, BROKEN = -3, NOT_ANNOTATION = -4, NO_SLOT = -5, NO_GROUP = -6 };
enum { NOT_MEMBER = -7, STANDARD_FAILED = -8 };

// The angle of (x, y) in [0, 2 pi), from the arctangent of |y / x|.
double quadrant_angle(double x, double y)
{
    // Near x = 0 the quotient is avoided and a quarter turn taken. The signs then place the acute
    // angle: (-1, -1) gives pi/4, then 5 pi/4; (1, -1) gives 7 pi/4.
    double a = std::fabs(x) < TOL ? PI_V4 / 2 : std::atan(std::fabs(y / x));
    if (x < -TOL)
        a = y < -TOL ? a + PI_V4 : PI_V4 - a;
    else if (y < -TOL)
        a = 2 * PI_V4 - a;
    return a;
}

struct Owner_Row {
    int style;
    bool by_standard; // pi/10 under ANSI, else pi/6
    double opening;
};
Owner_Row owner_row(int code)
{
    switch (code) {
    case 0: return {0, false, 0.0};
    case 1:
    case 12:
    case 13: return {2, true, 0.0};
    case 2:
    case 3:
    case 4: return {3, true, 0.0};
    case 5: return {1, false, PI_V4 / 4};
    case 6:
    case 7:
    case 8: return {1, false, 0.0};
    case 9:
    case 10:
    case 11: return {3, false, 0.0};
    default: return {2, false, PI_V4 / 6};
    }
}

} // namespace

double dr_cat_dim_line_symbol_angle_v4(const double p1[2], const double p2[2], int reverse)
{
    double dx = p2[0] - p1[0], dy = p2[1] - p1[1];
    if (reverse != 0) dx = -dx, dy = -dy;
    double a = std::fabs(dx) < TOL ? PI_V4 / 2 : std::atan(dy / dx);
    // The arctangent covers only half a turn, so the signs restore the rest: (-1, 1) goes from -45
    // to 135 degrees, (1, -1) from -45 by two half turns to 315. The test a == 0 turns a leftward
    // horizontal to 180.
    if (a < 0 || (dx < 0 && a == 0)) a += PI_V4;
    if (dy < 0) a += PI_V4;
    return 180.0 * a / PI_V4;
}

double dr_cat_dim_arc_symbol_angle_v4(const double p1[2], const double p2[2], const double c[2],
                                      double sweep)
{
    const double r = std::hypot(p1[0] - c[0], p1[1] - c[1]);
    const double k = r > 0 ? 1.0 / r : 0.0;
    const double a1 = quadrant_angle(k * (p1[0] - c[0]), k * (p1[1] - c[1]));
    const double a2 = quadrant_angle(k * (p2[0] - c[0]), k * (p2[1] - c[1]));
    double a = 0.0;
    // A difference unlike sweep means the arc passes direction 0, which reverses the order of the
    // angles. With p1 at 350 and p2 at 10 degrees and a sweep of 20, the difference is 340, so a
    // becomes 260 and the half turn below gives 80, the tangent towards p2.
    if (std::fabs(std::fabs(a1 - a2) - sweep) > TOL)
        a = a1 > a2 ? a1 - PI_V4 / 2 : a1 + PI_V4 / 2;
    else
        a = a1 > a2 ? a1 + PI_V4 / 2 : a1 - PI_V4 / 2;
    a = a < PI_V4 ? a + PI_V4 : a - PI_V4;
    return 180.0 * a / PI_V4;
}

int dr_cat_dim_owner_symbol_v4(int position, Owner_Symbol_V4* out)
{
    *out = Owner_Symbol_V4{};
    int e = get_index_entry_offset_v4(position);
    if (e < 1) return NO_ENTRY;
    if (entity_ptype_at_v4(e) != V4_CODE_LINKED_ANNOTATION) return NOT_MEMBER;
    // A chain of members that never reaches its owner is cut after as many steps as entries.
    const int bound = reader_state_v4.index_count + 1;
    int steps = 0;
    while (entity_ptype_at_v4(e) == V4_CODE_LINKED_ANNOTATION) {
        e = find_nth_link_v4(e, V4_LINK_CONTINUATION, SECOND_LINK);
        if (e < 0 || ++steps > bound) return BROKEN;
    }
    if (entity_ptype_at_v4(e) != V4_CODE_ANNOTATION) return NOT_ANNOTATION;
    const int owner = get_entity_slot_v4(e);
    if (owner < 1) return NO_SLOT;
    int code = 0, source = 0, zero_flag = 0;
    {
        Ann_Subrecord group(owner, ANN_SUB_GROUP);
        if (!group.u8(CODE_AT, &code) || !group.u8(SOURCE_AT, &source) ||
            !group.u8(ZERO_AS_ONE_AT, &zero_flag))
            return NO_GROUP;
    }
    // With another source the call still succeeds, and code stays -1 to mark that no symbol was
    // taken from the owner.
    if (source != SOURCE_OWNER) return ANN_OK;
    if (code == 0 && zero_flag == ZERO_AS_ONE) code = 1;
    int standard = 0;
    if (annotation_dim_standard_v4(owner, &standard) != 0) return STANDARD_FAILED;
    const Owner_Row row = owner_row(code);
    // The row was chosen from the unclamped code, so code 14 reports code 1 but keeps the default
    // row: style 2 and pi/6 whatever the standard.
    out->code = code > LAST_CODE ? 1 : code;
    out->style = row.style;
    const double opening =
        row.by_standard ? (standard == DIM_STD_ANSI ? PI_V4 / 10 : PI_V4 / 6) : row.opening;
    out->opening = static_cast<float>(opening);
    return ANN_OK;
}

int dr_cat_dim_graphics_params_v4(int position, Graphics_Params_V4* out)
{
    *out = Graphics_Params_V4{};
    int standard = 0;
    if (annotation_dim_standard_v4(position, &standard) != 0) return -STEP_1;
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 k;
    int status = description_layout_counts_v4(position, &k);
    if (status != 0) return status - STEP_2;
    // Both counts move the singles along: with framed 1 and marked 2, h is 15, so the four values
    // stand at 15, 17, 19 and 21, and ANSI reads just 17 and 19.
    const int h = 6 + k.framed + 4 * k.marked;
    const bool ansi = standard == DIM_STD_ANSI;
    // Singles h, h + 2, h + 4, h + 6; under ANSI the bounds are fixed and the
    // offsets come two places earlier.
    float v[4] = {};
    for (int i = ansi ? 1 : 0; i < (ansi ? 3 : 4); ++i)
        if (!d.single(h + 2 * i, &v[i])) return ANN_UNREADABLE;
    out->min_length = ansi ? ANSI_MIN : v[0];
    out->max_length = ansi ? ANSI_MAX : v[1];
    out->offset1 = ansi ? v[1] : v[2];
    out->offset2 = ansi ? v[2] : v[3];
    Line_Style_V4 style;
    status = separator_style_v4(position, &style);
    if (status != 0) return status - STEP_3;
    out->colour = style.colour;
    out->thickness = style.thickness;
    return ANN_OK;
}
