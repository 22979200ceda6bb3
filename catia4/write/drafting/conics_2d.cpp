/*
 * Turns circles, ellipses, parabolas, hyperbolas and strings into 2D drafting elements. Each wr_
 * conic writer first rejects a curve that is too short, then reduces the orientation matrix to a
 * centre, two axis angles and a mirror flag, and derives from these the turn and parameter range
 * in the plane. The put_ functions take that plane form, with the rotation in degrees, work out
 * the eccentricity and hand an 80-byte record to put_conic, which pairs it with an Index entry and
 * appends both. Circles and string sections go through put_2d_circle_catia, put_2d_line_catia or a
 * temporary NURBS pcurve instead. Line style and record numbering come from the shared
 * catia_output_model.
 */
#include "catia4/write/drafting/conics_2d.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/elements_2d.h"
#include "catia4/write/drafting/view_elements.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_length.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI_FIXED = 3.141592653589793;
constexpr double TO_DEGREES = 57.29577951308232;
// A matrix term counts as negative only below this, so rounding noise such as -1e-9 does not flip
// a frame.
constexpr double MIRROR = -1e-5;
constexpr double VIEW_AXIS_TERM = 0.001;
constexpr int CONIC_BYTES = 80;
constexpr int STYLE_SHIFT = 16;
constexpr int STRING_DEBUG = 4;
constexpr int NURBS_PCURVE = 702;

double pi4()
{
    return 4.0 * std::atan(1.0);
}

// An exact match, not a threshold: a higher debug level does not switch these traces on.
bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

struct Placement {
    double cx = 0, cy = 0;
    double bx = 0, by = 0; // angles of the frame's first and second axes from x
    bool mirrored = false;
};

// The frame's axes are the columns of the matrix, so the centre is the matrix times the vertex and
// each axis is read down a column. When the third axis points to -z the conic is seen from behind,
// and its parameter runs clockwise in the plane.
Placement placement_of(const GCO_Conic& c)
{
    const Mat3& o = c.orient;
    Placement p;
    p.cx = o.m[0][0] * c.vertex.x + o.m[0][1] * c.vertex.y + o.m[0][2] * c.vertex.z;
    p.cy = o.m[1][0] * c.vertex.x + o.m[1][1] * c.vertex.y + o.m[1][2] * c.vertex.z;
    const Vec3 x{1, 0, 0};
    p.bx = vec_angle(Vec3{o.m[0][0], o.m[1][0], o.m[2][0]}, x);
    p.by = vec_angle(Vec3{o.m[0][1], o.m[1][1], o.m[2][1]}, x);
    p.mirrored = o.m[2][2] < MIRROR;
    return p;
}

// The main axis angle in radians.
double rotation_of(const Placement& p, double theta)
{
    // bx is treated as unsigned, so by decides on which side of x the first axis lies. A plain
    // frame turned by -30 degrees has bx 30 and by 60; by is below 90, so with theta 0 the result
    // is 360 - 30 = 330.
    const double pi = pi4();
    if (!p.mirrored) return p.by < pi / 2 ? 2 * pi - (p.bx - theta) : theta + p.bx;
    // Mirroring flips the second axis, so the test on by picks the opposite side and theta counts
    // backwards. A first axis at +30 degrees now has by 60, and theta 10 gives 30 - 10 = 20.
    return p.by < pi / 2 ? p.bx - theta : 2 * pi - p.bx - theta;
}

// The length check of the conic writers: true (with the warning, -4 and
// 100) when too small.
bool too_small(const GCO_Conic& c, const char* kind, int32_t* element, int* status)
{
    double length = 0.0;
    get_conic_length(&c, &length);
    *element = CATIA_JENT_NOTHING;
    *status = CATIA_DRAFTING_OK;
    // On false the outputs already say nothing written and OK, so the caller goes on without
    // setting them. A length equal to the limit passes.
    if (length >= smallest_2d_length_catia()) return false;
    print_warn_message("Warning - %s length too small - %f\n", kind, length);
    *element = CATIA_JENT_TOO_SMALL;
    *status = CATIA_DRAFTING_TOO_SMALL;
    return true;
}

// Takes over the record: it is freed here when no entry can be made, and otherwise goes on to the
// append call. A null record is accepted and turned into a status, so the put_ functions pass the
// builder's result on unchecked.
void put_conic(int type, unsigned char* record, int32_t* element, int* status)
{
    const Catia_Output_Model& m = catia_output_model;
    *element = CATIA_JENT_NOTHING;
    if (record == nullptr) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    int list = 0;
    // The line type is passed multiplied by 16, so type 2 goes in as 32.
    unsigned char* entry =
        new_2d_index_entry_catia(type, 0, m.current_thickness, m.current_line_type * STYLE_SHIFT,
                                 true, CONIC_BYTES, element, &list);
    // A non-zero list counts as a failure even when an entry came back, so both blocks are freed;
    // free accepts a null entry.
    if (entry == nullptr || list != 0) {
        std::free(record);
        std::free(entry);
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    *status = append_drafting_element_catia(record, entry);
}

void trace_axes(const GCO_Conic& c, const Placement& p)
{
    const Mat3& o = c.orient;
    print_info_message("Parabola X axis angle %g\n", p.bx);
    print_info_message("%g %g %g\n", o.m[0][0], o.m[1][0], o.m[2][0]);
    print_info_message("Parabola Y axis angle %g\n", p.by);
    print_info_message("%g %g %g\n", o.m[0][1], o.m[1][1], o.m[2][1]);
}

// A two-point section as a 2D line over the range.
void string_line(const double* p, double start, double end, int32_t* element, int* status)
{
    // Points are x, y, z triples, so the second one starts at p[3]; z is not used.
    double a[2] = {p[0], p[1]}, b[2] = {p[3], p[4]};
    // A range reaching outside 0..1 is ignored and the whole section is drawn. Otherwise both ends
    // are interpolated from the original points: (0,0) to (10,0) over 0.25..0.75 becomes (2.5,0)
    // to (7.5,0).
    if (start >= 0.0 && end <= 1.0) {
        for (int k = 0; k < 2; ++k) {
            a[k] = p[k] + start * (p[3 + k] - p[k]);
            b[k] = p[k] + end * (p[3 + k] - p[k]);
        }
    }
    const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (length < smallest_2d_length_catia()) {
        print_warn_message("Warning - line length too small - %f\n", length);
        *element = CATIA_JENT_TOO_SMALL;
        *status = CATIA_DRAFTING_TOO_SMALL;
        return;
    }
    put_2d_line_catia(a, 1, b, 1, element, status);
}

// Any other section as a degree-1 NURBS through its points.
void string_curve(const GCO_String_Section& s, int32_t* element, int* status)
{
    const int n = s.npts;
    std::vector<double> points(4 * static_cast<size_t>(n > 0 ? n : 0)), knots;
    for (int i = 0; i < n; ++i) {
        for (int k = 0; k < 3; ++k) points[4 * i + k] = s.points[3 * i + k];
        points[4 * i + 3] = 1.0;
        // One knot per point gives n knots, the npoints + degree - 1 that nurbs_to_2d_curve_catia
        // reads at degree 1. Three points get the knots 0, 1, 2.
        knots.push_back(i);
    }
    // A single point or none has no length, so it gets the codes of a short curve before any
    // pcurve is created.
    if (n < 2) {
        print_warn_message("Warning - curve length too small - %f\n", 0.0);
        *element = CATIA_JENT_TOO_SMALL;
        *status = CATIA_DRAFTING_TOO_SMALL;
        return;
    }
    const double origin[3] = {0, 0, 0}, extents[2] = {0, 0};
    GCO_Pcurve* pc = create_pcurve(NURBS_PCURVE, 1, n, points.data(), knots.data(), origin, 0,
                                   extents, 0, 0, 0, 0, 0);
    if (pc == nullptr) {
        *status = CATIA_DRAFTING_RECORD_FAILED;
        return;
    }
    wr_2d_pcurve_catia(pc, element, status);
    // The pcurve is only a carrier: the converter packs its own copy of the coefficients, so it is
    // freed whatever the status.
    free_pcurve(&pc);
}

} // namespace

double conic_view_angle_catia(const double m[3][3])
{
    // Later tests overwrite earlier ones, so a third row of (0.6, 0, 0.8) ends with acos(m[0][0]).
    // The result is in radians within 0..pi and loses the sign of the turn; it stays 0 when no
    // term passes.
    double a = 0.0;
    if (std::fabs(m[2][0]) > VIEW_AXIS_TERM) a = std::acos(m[0][1]);
    if (std::fabs(m[2][1]) > VIEW_AXIS_TERM) a = std::acos(m[0][0]);
    if (std::fabs(m[2][2]) > VIEW_AXIS_TERM) a = std::acos(m[0][0]);
    return a;
}

// The head fills bytes 0 to 15, the subrecord header 16 to 23, and seven doubles follow from byte
// 24: 24 + 7 * 8 = 80. The length is given in doublewords, here 10. The record number advances
// only after the allocation succeeds, and the caller owns the block.
unsigned char* build_2d_conic_data_record_catia(double e, double cx, double cy, double a,
                                                double rotation, double start, double end)
{
    Catia_Output_Model& m = catia_output_model;
    unsigned char* r = static_cast<unsigned char*>(catia_calloc(CONIC_BYTES, 1));
    if (r == nullptr) return nullptr;
    put_record_head(r, m.t5_counter, CONIC_BYTES / 8, CATIA_RECORD_FLAG_PLAIN, 1,
                    m.record_number++);
    put_subrecord_header(r, 16, 1, CATIA_SUB_VALUES, 8);
    const double values[7] = {e, cx, cy, a, rotation, start, end};
    for (int i = 0; i < 7; ++i) put_double_at(r, 24 + 8 * i, values[i], m.mainframe);
    return r;
}

void put_2d_ellipse_catia(double cx, double cy, double a, double b, double rotation, double start,
                          double end, int32_t* element, int* status)
{
    if (b > a) {
        // The major axis is the given minor one: a quarter turn back, and the
        // parameters a quarter turn on, trace the same points.
        std::swap(a, b);
        rotation -= 90.0;
        start += 90.0;
        end += 90.0;
    }
    const double k = PI_FIXED / 180.0;
    // Needs b no larger than a, which the swap ensures; otherwise this would be the root of a
    // negative number. Half axes 5 and 3 give sqrt(1 - 9/25) = 0.8, and equal ones give 0.
    const double e = std::sqrt(1.0 - (b * b) / (a * a));
    put_conic(CATIA_TYPE_2D_ELLIPSE,
              build_2d_conic_data_record_catia(e, cx, cy, a, rotation * k, start * k, end * k),
              element, status);
}

void put_2d_parabola_catia(double cx, double cy, double a, double rotation, double start,
                           double end, int32_t* element, int* status)
{
    // Only the rotation is an angle here. The range is a plain parameter, so it is negated but not
    // converted to radians.
    const double k = PI_FIXED / 180.0;
    put_conic(CATIA_TYPE_2D_PARABOLA,
              build_2d_conic_data_record_catia(1.0, cx, cy, a, rotation * k, -start, -end), element,
              status);
}

void put_2d_hyperbola_catia(double cx, double cy, double a, double asymptote, double rotation,
                            double start, double end, int32_t* element, int* status)
{
    const double k = PI_FIXED / 180.0;
    // The asymptote's angle from the main axis stands in for b. With a = 4 and 36.87 degrees, b
    // comes back as 3 and e is sqrt(9/16 + 1) = 1.25.
    const double b = a * std::tan(asymptote * k);
    const double e = std::sqrt((b / a) * (b / a) + 1.0);
    put_conic(CATIA_TYPE_2D_HYPERBOLA,
              build_2d_conic_data_record_catia(e, cx, cy, a, rotation * k, start, end), element,
              status);
}

void wr_2d_circle_catia(const GCO_Conic* c, int32_t* element, int* status)
{
    if (too_small(*c, "circle", element, status)) return;
    const Placement p = placement_of(*c);
    double phi = p.bx;
    // bx carries no sign, so a first axis below x needs it negated: a frame turned by -30 degrees
    // has bx 30 and phi -30.
    if (c->orient.m[1][0] < MIRROR && c->orient.m[2][2] > 0.0) phi = -phi;
    double start = c->start_angle + phi, end = c->end_angle + phi;
    if (p.mirrored) {
        // Reflecting a range reverses it, so the ends are swapped to keep start below end: 30..90
        // degrees becomes 270..330.
        const double s = 2 * pi4() - end, e = 2 * pi4() - start;
        start = s;
        end = e;
    }
    put_2d_circle_catia(p.cx, p.cy, c->hmajor, start * TO_DEGREES, end * TO_DEGREES, element,
                        status);
}

void wr_2d_ellipse_catia(const GCO_Conic* c, int32_t* element, int* status)
{
    if (too_small(*c, "ellipse", element, status)) return;
    const Placement p = placement_of(*c);
    if (tracing()) {
        print_info_message("Ellipse X axis angle %g\n", p.bx);
        print_info_message("Ellipse Y axis angle %g\n", p.by);
    }
    // The circle writer adds the frame's angle to its range; here the turn goes into the rotation,
    // and the range stays measured from the main axis.
    const double rot = rotation_of(p, c->theta);
    double start = c->start_angle, end = c->end_angle;
    if (p.mirrored) {
        if (tracing())
            print_info_message("Reverse ellipse axis %g %g %g\n", c->theta + p.bx, start, end);
        // With the second axis flipped, parameter t names the point at 2 pi - t. Both ends are
        // read from c because start is overwritten first.
        start = 2 * pi4() - c->end_angle;
        end = 2 * pi4() - c->start_angle;
        if (tracing()) print_info_message("                     %g %g %g\n", rot, start, end);
    }
    const double k = 180.0 / pi4();
    put_2d_ellipse_catia(p.cx, p.cy, c->hmajor, c->hminor, rot * k, start * k, end * k, element,
                         status);
}

void wr_2d_parabola_catia(const GCO_Conic* c, int32_t* element, int* status)
{
    if (too_small(*c, "parabola", element, status)) return;
    const Placement p = placement_of(*c);
    if (tracing()) trace_axes(*c, p);
    const double rot = rotation_of(p, c->theta);
    // The sign is turned here and again in put_2d_parabola_catia, so the record gets the value
    // over hmajor with its own sign. A range 2..6 with hmajor 2 is passed as -1 and -3 and stored
    // as 1 and 3.
    double start = -c->start_angle / c->hmajor, end = -c->end_angle / c->hmajor;
    if (p.mirrored) {
        if (tracing())
            print_info_message("Reverse parabola axis %g %g %g\n", c->theta + p.bx, start, end);
        // Mirrored, the same 2..6 is passed as 3 and 1 and stored as -3 and -1, so the stored
        // range still ascends.
        start = c->end_angle / c->hmajor;
        end = c->start_angle / c->hmajor;
        if (tracing()) print_info_message("                     %g %g %g\n", rot, start, end);
    }
    put_2d_parabola_catia(p.cx, p.cy, c->hmajor, rot * 180.0 / pi4(), start, end, element, status);
}

void wr_2d_hyperbola_catia(const GCO_Conic* c, int32_t* element, int* status)
{
    if (too_small(*c, "hyperbola", element, status)) return;
    const Placement p = placement_of(*c);
    if (tracing()) trace_axes(*c, p);
    // put_2d_hyperbola_catia takes the tangent of this angle to get hminor back, so the two must
    // stay inverse to each other.
    const double asymptote = std::atan(c->hminor / c->hmajor) * 180.0 / pi4();
    const double rot = rotation_of(p, c->theta);
    // Changes the angle t of (a / cos t, b tan t) to the u of (a cosh u, b sinh u), where sinh u =
    // tan t. At 45 degrees tan is 1 and u is about 0.881.
    double start = std::asinh(std::tan(c->start_angle)), end = std::asinh(std::tan(c->end_angle));
    if (p.mirrored) {
        if (tracing())
            print_info_message("Reverse parabola axis %g %g %g\n", c->theta + p.bx, start, end);
        // The curve is symmetric about its main axis, so mirroring negates the parameters and
        // swaps them: -30..45 degrees is treated as -45..30.
        start = std::asinh(std::tan(-c->end_angle));
        end = std::asinh(std::tan(-c->start_angle));
        if (tracing()) print_info_message("                     %g %g %g\n", rot, start, end);
    }
    put_2d_hyperbola_catia(p.cx, p.cy, c->hmajor, asymptote, rot * 180.0 / pi4(), start, end,
                           element, status);
}

void wr_2d_string_catia(const GCO_String* string, double start, double end, int32_t* element,
                        int* status)
{
    *element = CATIA_JENT_NOTHING;
    *status = CATIA_DRAFTING_OK;
    // A section that is merely too short also has a non-zero status and ends the loop. The range
    // applies to each two-point section by itself, while longer sections ignore it. A string
    // without sections returns nothing written and OK.
    for (int i = 0; i < string->nsections && *status == 0; ++i) {
        const GCO_String_Section& s = string->sections[i];
        const bool line = s.npts == 2;
        if (line)
            string_line(s.points, start, end, element, status);
        else
            string_curve(s, element, status);
        if (*status != 0 && debug_level == STRING_DEBUG)
            print_error_message(
                line ? "Error %d creating 2d line\n" : "Error %d creating 2d curve\n", *status);
    }
}
