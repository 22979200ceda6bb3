// The line a dimension's text follows and the angles of that line and of the text.
#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/plane_vectors.h"
#include "catia4/read/dimension2/line_components.h"
#include "catia4/read/dimension2/member_readers.h"

namespace {

enum { NO_PLACE_TABLE = -4, NO_VARIANT = -6 };
constexpr int WIDE_HEAD = 2;
constexpr int ANGLE_REAL = 5, CONE_ANGLE_REAL = 6;
constexpr int SIDE_AT = 1, SIDE_FIRST = 1, SIDE_SECOND = 2;
constexpr int LINE_MODE_COMPONENT = 1, LINE_MODE_EXTENSION = 2;
constexpr int FORM_ARC = 2;
constexpr int REFERENCE_LINE = 3;
enum { MODE_PARALLEL = 1, MODE_PERPENDICULAR = 2, MODE_HORIZONTAL = 3, MODE_VERTICAL = 4 };
constexpr int MODE_ANGLE = 5;
constexpr double TOL = 1e-4;
constexpr double TWO_PI = 2 * PI_V4;

struct Places {
    int mode = 0, reference = 0, angle = ANGLE_REAL;
};

// Adds the room taken by the optional parts (g) to a base place for the type and standard (m). A
// non-ANSI radius without optional parts has its mode at 12 and its reference at 16. An ANSI
// distance with one dual value and nothing else has g = 6 - 1 = 5 and m = 8, so 13 and 17.
int orientation_places(int position, const Layout_Counts_V4& k, int type, int sub_type,
                       int standard, int wide, Places* p)
{
    const int d = k.dual;
    int g = 2 * d * (type == ANN_CHAMFER ? 1 : 0) + k.linked + k.marked + 3 * k.framed +
            2 * k.curvilinear + 6 * d + (k.marked == 1 && d == 1 ? 1 : 0) + 2 * k.main_parts +
            2 * k.dual_parts;
    const bool ansi = standard == DIM_STD_ANSI;
    if (ansi && d == 1) --g;
    int m = 0;
    switch (type) {
    case ANN_DISTANCE:
    case ANN_LENGTH:
    case ANN_ANGULAR: m = ansi ? 8 : 14; break;
    case ANN_RADIUS: m = ansi ? 10 : 12; break;
    case ANN_DIAMETER: m = ansi ? 10 : 16; break;
    case ANN_CHAMFER: m = ansi ? 14 : 20; break;
    default: return NO_PLACE_TABLE;
    }
    p->mode = g + m, p->reference = g + m + 4;
    int shift = 0;
    // The two radius shifts add up: a wide head with variant 1 moves both places by 3.
    if (type == ANN_RADIUS) {
        if (wide == WIDE_HEAD) shift += 1;
        int variant = 0;
        if (annotation_geometry_variant_v4(position, &variant) != 0) return NO_VARIANT;
        if (variant == 1) shift += 2;
    } else if (type == ANN_DIAMETER) {
        // On a cone the shift is 1 whatever the head's width, and the angle is read from the next
        // real.
        if (sub_type == SUB_ON_CONE) {
            shift += 1;
            p->angle = CONE_ANGLE_REAL;
        } else if (wide == WIDE_HEAD) {
            shift += 1;
        }
    }
    p->mode += shift, p->reference += shift;
    return ANN_OK;
}

} // namespace

// Brought into [0, 2 pi) by remainder; below the tolerance, or not finite, 0.
double normalised_line_angle_v4(double a)
{
    if (!std::isfinite(a) || std::fabs(a) < TOL) return 0.0;
    // The remainder keeps the sign, so -0.5 becomes 5.78. A remainder just under zero can round to
    // TWO_PI itself after the addition; the last test turns that into 0.
    a = std::fmod(a, TWO_PI);
    if (a < 0) a += TWO_PI;
    return a >= TWO_PI ? 0.0 : a;
}

double dim_line_angle_v4(int form, const double p[6])
{
    const P2 p0{p[0], p[1]}, p1{p[2], p[3]}, c{p[4], p[5]};
    if (form == FORM_ARC) {
        // h is half the arc's angle, so turning the start radius by it reaches the arc's middle,
        // and the result is the tangent there: centre (0, 0), start (1, 0) and end (0, 1) give h =
        // 45 and an angle of -45 degrees.
        const double chord = length_of(p1 - p0), r = length_of(c - p0);
        const double h = r > 0.0 ? safe_asin(chord / (2 * r)) : 0.0;
        const P2 v = rotated(p0 - c, h);
        return std::atan2(-v.x, v.y);
    }
    P2 u = p1 - p0;
    const double dx = p0.x - p1.x, dy = p0.y - p1.y;
    // Turns round a line that runs leftwards or straight down, so that its text does not stand on
    // its head: from (10, 0) to (0, 0) the angle is 0, not pi.
    if (dx > TOL || (std::fabs(dx) < TOL && dy > TOL)) u = -u;
    return std::atan2(u.y, u.x);
}

int dr_cat_dim_text_orientation_v4(int position, int* mode, int* reference, double* angle)
{
    Description_V4 d(position);
    if (!d.ok()) return ANN_UNREADABLE;
    Layout_Counts_V4 k;
    int s = description_layout_counts_v4(position, &k);
    if (s != 0) return s - STEP_1;
    int type = 0, sub_type = 0, standard = 0;
    s = annotation_type_v4(position, &type, &sub_type);
    if (s != 0) return s - STEP_2;
    s = annotation_dim_standard_v4(position, &standard);
    if (s != 0) return s - STEP_3;
    Places p;
    s = orientation_places(position, k, type, sub_type, standard, d.head_words(), &p);
    if (s != 0) return s;
    if (!d.byte(p.mode, mode) || !d.byte(p.reference, reference) || !d.real(p.angle, angle))
        return ANN_UNREADABLE;
    return ANN_OK;
}

// Takes the last dimension line, or an extension line when the linked dimension's mode asks for
// it. form and points are written only on success.
int dr_cat_dim_main_line_v4(int position, int measure, int* form, double points[6])
{
    int line_mode = LINE_MODE_COMPONENT, type = 0, sub_type = 0, place = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return -STEP_1;
    if (type == ANN_DISTANCE || type == ANN_ANGULAR) {
        const int s = annotation_link_position_v4(position, &place);
        if (s != 0) return s - STEP_2;
        Link_Params_V4 link;
        // A link whose parameters cannot be read is no error: the dimension line is used.
        if (place != PLACE_NONE && linked_dimension_params_v4(position, &link) == 0)
            line_mode = link.mode;
    }
    Line_Component_V4 c;
    if (line_mode != LINE_MODE_EXTENSION) {
        int lines = 0;
        int s = dimension_line_count_v4(position, &lines);
        if (s != 0) return s - STEP_3;
        s = dim_line_component_v4(position, lines, measure, &c);
        if (s != 0) return s - STEP_4;
    } else {
        int count = 0;
        int s = extension_line_count_v4(position, &count);
        if (s != 0) return s - STEP_5;
        Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
        int side = SIDE_SECOND;
        if (!geometry.u8(SIDE_AT, &side)) side = SIDE_SECOND;
        if (place == PLACE_HEAD ? side == SIDE_SECOND : (count == 2 && side == SIDE_FIRST))
            count = 1;
        s = extension_line_component_v4(position, count, &c);
        if (s != 0) return s - STEP_6;
    }
    *form = c.form;
    for (int k = 0; k < 6; ++k) points[k] = c.points[k];
    return ANN_OK;
}

// line_angle is read as well as written: when the main line cannot be found, the value passed in
// is normalised and used, so the caller must set it beforehand. A failed orientation read leaves
// it untouched.
int dr_cat_dim_text_angle_v4(int position, double* line_angle, double* text_angle)
{
    *text_angle = 0.0;
    int mode = 0, reference = 0;
    double stored = 0.0;
    int status = dr_cat_dim_text_orientation_v4(position, &mode, &reference, &stored);
    if (status != 0) return status - STEP_1;
    int form = 0;
    double points[6] = {};
    // Measure flag 0: the line is asked without measuring the text again.
    status = dr_cat_dim_main_line_v4(position, 0, &form, points);
    if (status != 0)
        status -= STEP_2;
    else
        *line_angle = dim_line_angle_v4(form, points);
    *line_angle = normalised_line_angle_v4(*line_angle);
    // The line's direction counts only with reference 3: for a line at 30 degrees, perpendicular
    // text then stands at 120, otherwise at 90. A stored angle is added to the same base, in
    // radians.
    const double base = reference == REFERENCE_LINE ? *line_angle : 0.0;
    switch (mode) {
    case MODE_PARALLEL:
    case MODE_HORIZONTAL: *text_angle = base; break;
    case MODE_PERPENDICULAR:
    case MODE_VERTICAL: *text_angle = PI_V4 / 2 + base; break;
    case MODE_ANGLE: *text_angle = stored + base; break;
    default: *text_angle = 0.0; break;
    }
    return status;
}

// mode receives the line's form, and component is handed on as the measure flag. For an arc the
// third point is the centre.
int get_dim_line_points_v4(int position, int component, int* mode, double points[3][2])
{
    double p[6] = {};
    const int status = dr_cat_dim_main_line_v4(position, component, mode, p);
    if (status != 0) return status;
    for (int k = 0; k < 3; ++k) points[k][0] = p[2 * k], points[k][1] = p[2 * k + 1];
    return ANN_OK;
}

int get_dim_text_angles_v4(int position, double* line_angle, double* text_angle)
{
    return dr_cat_dim_text_angle_v4(position, line_angle, text_angle);
}
