// The graphics and termination symbols of a dimension2 carried into another plane by two
// rotation matrices (the stroked readers' flipped PMI).
#include <cmath>
#include <numbers>
#include <utility>

#include "gco/store/drafting_records.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/stroking/view_matching.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "runtime/messages.h"

namespace {

constexpr double kPi = std::numbers::pi;
// An arc angle this close to a quarter turn is taken as lying on it.
constexpr double ARC_ANGLE_SNAP = 1e-4;

// The two rotations, applied first then second, shared by everything one call reorients. The
// stroked aid reader passes the transpose of the aid's matrix as the first and the view's matrix
// as the second.
struct Carry {
    Mat3 first, second;
    // Height of the old plane, taken from the origin of text 0, since the record's 2D points have
    // no z of their own.
    double z0;
};

// Rotation only, with no translation. The order matters, as rotations do not commute in general.
Vec3 carry(const Carry& c, const Vec3& p)
{
    Vec3 once{}, twice{};
    mat3_apply(c.first, p, &once);
    mat3_apply(c.second, once, &twice);
    return twice;
}

// A tilt mixes z into x and y, so the height must go in although the carried z is dropped. With a
// turn that sends z onto y, the point (1, 2) at z0 = 5 becomes (1, 5).
Vec2 carry_point(const Carry& c, Vec2 p)
{
    const Vec3 q = carry(c, {p.x, p.y, c.z0});
    return {q.x, q.y};
}

// Callers compute with the angle alone; raw and quad serve the log lines.
struct Quadrant_Angle {
    double raw;   // atan(Y / X)
    double angle; // in [0, 2 pi)
    int quad;
};

// The angle of (X, Y) rebuilt quadrant by quadrant from atan(Y / X). A direction carried
// straight out of the plane has no angle: 0 rather than the not-a-number 0 / 0 would give.
Quadrant_Angle quadrant_angle(double x, double y)
{
    // With x = 0 and y not 0 the quotient is infinite and atan gives a quarter turn, so only the
    // double zero needs its own case.
    const double raw = x == 0.0 && y == 0.0 ? 0.0 : std::atan(y / x);
    const double r = std::fabs(raw);
    // atan cannot tell opposite directions apart, so the signs choose the quadrant: (1, -1) and
    // (-1, 1) both give raw -pi/4, but become 7 pi/4 and 3 pi/4.
    if (x >= 0.0) return y >= 0.0 ? Quadrant_Angle{raw, r, 1} : Quadrant_Angle{raw, 2 * kPi - r, 4};
    return y >= 0.0 ? Quadrant_Angle{raw, kPi - r, 2} : Quadrant_Angle{raw, kPi + r, 3};
}

struct Carried_Direction {
    Vec3 from, to;
    Quadrant_Angle rebuilt;
};

// The angle travels as a unit vector with z = 0, not z0: a direction must not pick up the plane's
// height. If the tilt shortens it, the ratio y / x still gives its angle.
Carried_Direction carry_direction(const Carry& c, double angle)
{
    Carried_Direction d;
    d.from = {std::cos(angle), std::sin(angle), 0.0};
    d.to = carry(c, d.from);
    d.rebuilt = quadrant_angle(d.to.x, d.to.y);
    return d;
}

// The snap keeps the sign: -pi/2 stays a quarter turn clockwise.
double snap_angle(double angle)
{
    // Covers 0 to a full turn in magnitude. 1.57085 lies 0.00005 from pi/2 and snaps to it; angles
    // further out come back unchanged.
    for (int quarter = 0; quarter <= 4; ++quarter) {
        const double v = quarter * kPi / 2;
        if (std::fabs(std::fabs(angle) - v) <= ARC_ANGLE_SNAP) return std::copysign(v, angle);
    }
    return angle;
}

// Whether the two matrices turn the plane over (its x and y axes carried into a left-handed
// pair), which reverses the way an arc runs.
bool mirrors_plane(const Carry& c)
{
    // The sign of the z component of the axes' cross product. A half turn about x keeps x and
    // sends y to -y, giving -1; a plane seen edge-on gives 0 and counts as not mirrored.
    const Vec3 x = carry(c, {1, 0, 0}), y = carry(c, {0, 1, 0});
    return x.x * y.y - x.y * y.x < 0.0;
}

// Call only after range_usable has accepted the record, since the text array is read without a
// test.
double text_origin_z(const GCO_Dimension2* d)
{
    return d->text[0] != nullptr ? d->text[0]->origin.z : 0.0;
}

void reorient_line(const Carry& c, Dim2_Line* line)
{
    line->start = carry_point(c, line->start);
    line->end = carry_point(c, line->end);
}

void reorient_arc(const Carry& c, int index, Dim2_Arc* arc)
{
    // Snapping comes before the span is taken, so an arc from 0 to 6.2832 counts as exactly one
    // full turn.
    const double start = snap_angle(arc->start_angle), end = snap_angle(arc->end_angle);
    print_debug_message("INFO : (igra=%d) Diff between end and start angles = %f - %f = %f\n",
                        index, end, start, end - start);
    // The radius is left alone, as rotations keep lengths.
    arc->origin = carry_point(c, arc->origin);
    const Carried_Direction s = carry_direction(c, start), e = carry_direction(c, end);
    print_debug_message("INFO : start angle pt (%f %f %f) transformed to (%f %f %f)\n", s.from.x,
                        s.from.y, s.from.z, s.to.x, s.to.y, s.to.z);
    print_debug_message("INFO : old start angle (%f) - new start angle (%f)\n", start,
                        s.rebuilt.raw);
    print_debug_message("INFO :  final new start angle = %f (quad = %d)\n", s.rebuilt.angle,
                        s.rebuilt.quad);
    print_debug_message("INFO : old end angle (%f) - new end angle (%f)\n", end, e.rebuilt.raw);
    print_debug_message("INFO :  final new end angle = %f (quad = %d)\n", e.rebuilt.angle,
                        e.rebuilt.quad);
    double new_start = s.rebuilt.angle, new_end = e.rebuilt.angle;
    const double span = end - start;
    // For 0 to 2 pi both ends rebuild to the same angle, so the old span is added back. No swap is
    // needed: a whole circle covers the same points either way round.
    if (std::fabs(span) >= 2 * kPi - ARC_ANGLE_SNAP) {
        // Both ends carry to one direction: only the span tells a full circle from nothing.
        new_end = new_start + span;
    } else {
        if (mirrors_plane(c)) {
            print_debug_message("INFO : start and end angles flipped\n");
            // Under a half turn about x, an arc from 0 to pi/2 rebuilds as 0 and 3 pi/2. Swapped,
            // it starts at 3 pi/2 and ends at 0, which the next step raises to 2 pi: still a
            // quarter turn.
            std::swap(new_start, new_end);
        }
        // An arc over angle 0 keeps running counter-clockwise from its start.
        if (new_end < new_start) new_end += 2 * kPi;
    }
    arc->start_angle = new_start;
    arc->end_angle = new_end;
}

// The errors both reorientations share; the messages name the list.
struct Range_Messages {
    const char* empty;
    const char* mismatch;
};

// The range is half-open, so end may equal count, and first at or past end passes but does
// nothing. A count of 0 is refused even for an empty range, so callers test for new entries first.
bool range_usable(const GCO_Dimension2* d, int count, int first, int end,
                  const Range_Messages& messages)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr) {
        print_error_message("ERROR: Can't reorient dim2 graphics - no text (origin)\n");
        return false;
    }
    if (count < 1) {
        print_error_message("%s", messages.empty);
        return false;
    }
    if (first < 0 || end < 0 || first > count || end > count) {
        print_error_message("%s", messages.mismatch);
        return false;
    }
    return true;
}

bool turns_with_plane(int type)
{
    return type == TERM_ARROW || type == TERM_DOUBLE_ARROW;
}

void reorient_symbol(const Carry& c, GCO_Dim2_Term_Symbol* s)
{
    s->position = carry_point(c, s->position);
    // Other symbol types are moved but keep their angle.
    if (!turns_with_plane(s->type)) return;
    // Symbol angles are stored in degrees, arc angles in radians. Under a half turn about x, 45
    // degrees becomes 315.
    const double old_radians = s->angle * kPi / 180.0;
    const Carried_Direction d = carry_direction(c, old_radians);
    print_debug_message("INFO : symbol angle pt (%f %f %f) transformed to (%f %f %f)\n", d.from.x,
                        d.from.y, d.from.z, d.to.x, d.to.y, d.to.z);
    print_debug_message("INFO : old symbol angle %f (%f) - new start angle (%f)\n", s->angle,
                        old_radians, d.rebuilt.raw);
    s->angle = d.rebuilt.angle * 180.0 / kPi;
    print_debug_message("INFO :  final new start angle = %f (%f) (quad = %d)\n", s->angle,
                        d.rebuilt.angle, d.rebuilt.quad);
}

} // namespace

// Changes the graphics in place. Every check that returns -1 comes before the first write; an
// unsupported subtype is only logged, and the result is still 0.
int reorient_dim2_graphics(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                           const double second_m[9])
{
    if (first_m == nullptr || second_m == nullptr) return -1;
    const Range_Messages messages{"ERROR: Can't reorient dim2 graphics - ngraphics = 0\n",
                                  "ERROR: Can't reorient dim2 graphics - mis-match in ngraphics\n"};
    if (!range_usable(dimension2, dimension2 != nullptr ? dimension2->ngraphics : 0, first, end,
                      messages))
        return -1;
    // Text 0 itself is not carried, so this must run while its origin still belongs to the old
    // plane; the stroked aid reader remakes the texts afterwards.
    const Carry c{pmi_to_mat3(first_m), pmi_to_mat3(second_m), text_origin_z(dimension2)};
    // Carrying an entry twice would rotate it twice, so the range should hold just the graphics
    // added since the last call.
    for (int i = first; i < end; ++i) {
        GCO_Dim2_Graphics* g = dimension2->graphics[i];
        if (g == nullptr) continue;
        if (g->sub_type == DIM2_GEOM_LINE)
            reorient_line(c, &g->dim_graphics.dim_line);
        else if (g->sub_type == DIM2_GEOM_ARC)
            reorient_arc(c, i, &g->dim_graphics.dim_arc);
        else
            print_error_message("Error : unsupported graphics subtype (%d) for reorientation\n",
                                g->sub_type);
    }
    return 0;
}

// Works as reorient_dim2_graphics does, on the termination symbols; null entries are skipped.
int reorient_dim2_symbols(GCO_Dimension2* dimension2, int first, int end, const double first_m[9],
                          const double second_m[9])
{
    if (first_m == nullptr || second_m == nullptr) return -1;
    const Range_Messages messages{"ERROR: Can't reorient dim2 symbols - nsymbols = 0\n",
                                  "ERROR: Can't reorient dim2 symbols - mis-match in ngraphics\n"};
    if (!range_usable(dimension2, dimension2 != nullptr ? dimension2->nsymbols : 0, first, end,
                      messages))
        return -1;
    const Carry c{pmi_to_mat3(first_m), pmi_to_mat3(second_m), text_origin_z(dimension2)};
    for (int i = first; i < end; ++i)
        if (dimension2->term_symbols[i] != nullptr) reorient_symbol(c, dimension2->term_symbols[i]);
    return 0;
}
