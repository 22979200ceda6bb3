/*
 * Turns kernel curves, points and vertices into GCO records in a slot array. rd_curve asks the
 * kernel for the curve's type and hands over to the matching reader: lines become strings, circles
 * and ellipses conics, and the spline kinds pcurves. Spline data passes through Ps_Bcurve_Data,
 * where a periodic curve is unwrapped before the record is made, trimmed and matched to the
 * kernel's parameter range. A reader fills slot *next and moves *next on only when the record is
 * complete, so callers must leave room there. Lengths are multiplied by scale_factor, while curve
 * parameters, directions and surface uv values are not.
 */
#include "parasolid/readback/rd_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr double CROSS_TOL = 1e-6;
// Handed to OUBSCU as it stands, without scale_factor, so it is a distance in kernel units.
constexpr double TRIMCURVE_TOL = 1e-4;
// Relative to the length of the parameter range: for a range from 0 to 10 the ends may differ by
// 0.00001.
constexpr double EXTENT_TOL = 1e-6;

// For positions only. A direction put through this would change its length with the model's units.
Vec3 scaled(const double p[3])
{
    return Vec3{p[0] * scale_factor, p[1] * scale_factor, p[2] * scale_factor};
}

// The texts one B-curve reader reports with (code and identifier, or identifier alone).
struct Bcurve_Texts {
    const char* trace_start;
    const char* read;
    const char* points;
    const char* knots;
    // trim and extents are reported with the identifier alone, so these two texts hold one %d,
    // where read, points and knots hold the code first and then the identifier.
    const char* trim;
    const char* extents;
    const char* trace_end;
    const char* kind;
};

const Bcurve_Texts bcurve_texts = {"      rd_curve id %d\n",
                                   "Error %d in read of curve id %d\n",
                                   "Error %d in reading control points for curve id %d\n",
                                   "Error %d in reading knot values for curve id %d\n",
                                   "Error in trim of curve id %d\n",
                                   "Error in read for trimming extents for curve id %d\n",
                                   "      rd_curve end\n",
                                   "bspline"};

const Bcurve_Texts trcurve_texts = {"      rd_curve id %d\n",
                                    "Error %d in read of trimmed curve id %d\n",
                                    "Error %d in reading control points for trimmed curve id %d\n",
                                    "Error %d in reading knot values for trimmed curve id %d\n",
                                    "Error in trim of trimmed curve id %d\n",
                                    "Error in read for trimming extents for trim curve id %d\n",
                                    "      rd_trcurve end\n",
                                    "trcurve"};

// The lists of one B-spline output.
struct Bcurve_Lists {
    // vertices, knots and props are tags of kernel lists that the reader has to use up or drop;
    // the other members are plain numbers that give their sizes.
    int vertices = 0, dimension = 0, order = 0, count = 0, knots = 0, props = 0, nprops = 0;
};

bool has_token(const std::vector<int>& values, int token)
{
    return std::find(values.begin(), values.end(), token) != values.end();
}

// Reads the lists of an output into data; the failure text's code, or 0.
int take_bcurve_lists(const Bcurve_Lists& l, Ps_Bcurve_Data* data, const char** failed)
{
    data->dimension = l.dimension;
    data->order = l.order;
    data->count = l.count;
    data->periodic = false;
    if (l.nprops >= 1) {
        std::vector<int> props;
        // The comma expression notes which list failed and then returns the code;
        // read_bcurve_output picks its message from that word.
        if (int code = take_int_list(l.props, l.nprops, &props)) return *failed = "read", code;
        data->periodic = has_token(props, KI_prop_periodic);
    } else {
        drop_kernel_entity(l.props);
    }
    // The control points come as one flat run, dimension reals to a point.
    if (int code = take_real_list(l.vertices, l.dimension * l.count, &data->vertices))
        return *failed = "points", code;
    // A periodic curve has only the knots of one period, count + 1 of them. Seven points of order
    // 4 have 8 knots when periodic and 11 otherwise.
    const int nknots = l.count + (data->periodic ? 1 : l.order);
    if (int code = take_real_list(l.knots, nknots, &data->knots)) return *failed = "knots", code;
    return 0;
}

// A uv curve has 2 reals to a point, a space curve 3, and one more when rational. Periodic data
// must be unwrapped first: its count + 1 knots can never equal count + order, as order is at least
// 2.
bool bcurve_data_valid(const Ps_Bcurve_Data& d, bool uv)
{
    const bool dims =
        uv ? (d.dimension == 2 || d.dimension == 3) : (d.dimension == 3 || d.dimension == 4);
    return dims && d.order >= 2 && d.count >= d.order && d.count <= INT16_MAX &&
           static_cast<int>(d.vertices.size()) == d.dimension * d.count &&
           static_cast<int>(d.knots.size()) == d.count + d.order;
}

GCO_Pcurve* make_pcurve(const Ps_Bcurve_Data& d, bool uv)
{
    if (!bcurve_data_valid(d, uv)) return nullptr;
    const int n = d.count, p = d.order - 1, dim = d.dimension;
    const bool rational = dim == (uv ? 3 : 4);
    const double s = uv ? 1.0 : scale_factor;
    // The first control point becomes the record's origin and the points are stored relative to
    // it, so the first stored point is always 0, 0, 0.
    const double origin[3] = {d.vertices[0] * s, d.vertices[1] * s, uv ? 0.0 : d.vertices[2] * s};
    std::vector<double> pts(4 * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        const double* v = &d.vertices[static_cast<size_t>(i) * dim];
        pts[4 * i] = v[0] * s - origin[0];
        pts[4 * i + 1] = v[1] * s - origin[1];
        pts[4 * i + 2] = uv ? 0.0 : v[2] * s - origin[2];
        // The weight is the last real of a rational point and is not scaled; other curves get 1.
        pts[4 * i + 3] = rational ? v[dim - 1] : 1.0;
    }
    // The curve is defined from knot p to knot n. With order 4 and 7 points that is knots[3] to
    // knots[7] of the 11.
    const double extents[2] = {d.knots[p], d.knots[n]};
    // The knots are handed over from the second on. The very first has no influence on the curve
    // within the extents, which were taken from the full list above.
    return create_pcurve(GCO_PCURVE_NURBS, p, n, pts.data(), d.knots.data() + 1, origin, 1, extents,
                         0, rational ? 1 : 0, 0, 0, 0);
}

// The kernel's own range replaces the extents when the clamped range misses it.
int apply_kernel_range(int curve, GCO_Pcurve* pc, double k_low, double k_high)
{
    double range[2] = {0, 0};
    int periodic = 0, ifail = 0;
    if (ps_call(ENCUPA, &curve, range, &periodic, &ifail) != 0) return -1;
    // Measured against the clamped range, so the test works alike for short and long parameter
    // ranges. A kernel range of 2 to 10 against a clamped 0 to 10 marks the pcurve as trimmed with
    // extents 2 and 10.
    const double tol = EXTENT_TOL * (k_high - k_low);
    if (std::fabs(range[0] - k_low) > tol || std::fabs(range[1] - k_high) > tol) {
        pc->trim = 1;
        pc->extents[0] = range[0];
        pc->extents[1] = range[1];
    }
    return 0;
}

// The pcurve of B-curve data into slot *next: made, trimmed to its clamped range, then given the
// kernel's range where that differs.
int store_bcurve(int curve, int identifier, const Ps_Bcurve_Data& d, const Bcurve_Texts& t,
                 GCO_Data* slots, int* next)
{
    GCO_Pcurve* pc = bcurve_data_to_pcurve(d);
    if (pc == nullptr) return ps_error_return(t.read, 0, identifier);
    const int id = *next;
    // From here the slot owns the pcurve; it is freed by hand only when it could not be placed.
    if (place_readback_slot(slots, id, GCO_PCURVE, pc, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    const double k_low = d.knots[d.order - 1], k_high = d.knots[d.count];
    // trim_pcurve gets the address of the slot's pointer and so can put another record there.
    // Fetch the pcurve from the slot again afterwards and do not go on with pc.
    if (trim_pcurve(reinterpret_cast<GCO_Pcurve**>(&slots[id].entity)) != 0)
        return ps_error_return(t.trim, identifier);
    // This has to follow the trim, so that the kernel's range has the last word on the extents.
    if (apply_kernel_range(curve, static_cast<GCO_Pcurve*>(slots[id].entity), k_low, k_high) != 0)
        return ps_error_return(t.extents, identifier);
    if (read_diags) print_read_message("%s", t.trace_end);
    log_ps_entity_read(id, t.kind, curve);
    ++*next;
    return 0;
}

int read_bcurve_output(int curve, int identifier, const Bcurve_Lists& l, int ifail,
                       const Bcurve_Texts& t, GCO_Data* slots, int* next)
{
    // The callers pass the kernel's code on untested, so it must be looked at before the lists are
    // touched.
    if (ifail != 0) return ps_error_return(t.read, ifail, identifier);
    Ps_Bcurve_Data d;
    const char* failed = nullptr;
    if (int code = take_bcurve_lists(l, &d, &failed)) {
        // The first letter tells the three words apart: p for points, k for knots, anything else
        // for read.
        const char* text = failed[0] == 'p' ? t.points : (failed[0] == 'k' ? t.knots : t.read);
        return ps_error_return(text, code, identifier);
    }
    // store_bcurve takes its range from knots[order - 1] and knots[count], which holds only for
    // the unwrapped form.
    if (d.periodic) unwrap_periodic_bcurve(&d);
    return store_bcurve(curve, identifier, d, t, slots, next);
}

} // namespace

// Makes a periodic curve an ordinary one by repeating points and knots past the seam. With degree
// 2, 4 points and knots 0 1 2 3 4, the period is 4: points 0 and 1 are repeated at the end, and
// the knots become -2 -1 0 1 2 3 4 5 6. That is 6 points and 9 knots, count + order, and knots[2]
// to knots[6] is still 0 to 4.
void unwrap_periodic_bcurve(Ps_Bcurve_Data* d)
{
    const int n = d->count, p = d->order - 1, dim = d->dimension;
    // Data that is not periodic or whose sizes do not fit is left untouched. As periodic is
    // cleared at the end, a second call changes nothing. n >= p makes sure there are p points to
    // repeat.
    if (!d->periodic || p < 1 || n < p || static_cast<int>(d->knots.size()) != n + 1 ||
        static_cast<int>(d->vertices.size()) != dim * n)
        return;
    for (int i = 0; i < p * dim; ++i) d->vertices.push_back(d->vertices[i]);
    const std::vector<double> k = d->knots;
    const double period = k[n] - k[0];
    std::vector<double> knots;
    // The last p knots before the seam, moved one period down, come in front; k[n] itself is left
    // out because it is the same place as k[0].
    for (int i = 0; i < p; ++i) knots.push_back(k[n - p + i] - period);
    knots.insert(knots.end(), k.begin(), k.end());
    for (int i = 0; i < p; ++i) knots.push_back(k[1 + i] + period);
    d->knots = knots;
    d->count = n + p;
    d->periodic = false;
}

// For curves in model space, whose points get scaled. Periodic data has to go through
// unwrap_periodic_bcurve first, otherwise the answer is null.
GCO_Pcurve* bcurve_data_to_pcurve(const Ps_Bcurve_Data& data)
{
    return make_pcurve(data, false);
}

int rd_line(int curve, const double point[3], const double direction[3], GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    double range[2] = {0, 0};
    int periodic = 0, ifail = 0;
    if (ps_call(ENCUPA, &curve, range, &periodic, &ifail) != 0)
        return ps_error_return("Error in determination of parametric extents for line id %d\n",
                               identifier);
    double ends[6];
    // The range is in kernel units, so the end is worked out there and scaled as a whole. Point
    // (1, 0, 0), direction (0, 0, 1), range 0 to 2 and scale_factor 1000 give (1000, 0, 0) and
    // (1000, 0, 2000).
    for (int e = 0; e < 2; ++e)
        for (int i = 0; i < 3; ++i)
            ends[3 * e + i] = scale_factor * (point[i] + range[e] * direction[i]);
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (s == nullptr) return -1;
    if (place_readback_slot(slots, *next, GCO_STRING, s, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_string(&s);
        return -1;
    }
    log_ps_entity_read(*next, "line", curve);
    ++*next;
    return 0;
}

namespace {

// A conic's frame: the x axis, the y axis and the normal; the conic record from them.
int store_conic(int curve, int identifier, const Vec3& centre, const Vec3 axes[3], int mode,
                double hmajor, double hminor, const char* kind, const char* extents_text,
                GCO_Data* slots, int* next)
{
    double range[2] = {0, 0};
    int periodic = 0, ifail = 0;
    if (ps_call(ENCUPA, &curve, range, &periodic, &ifail) != 0)
        return ps_error_return(extents_text, identifier);
    // The record keeps the centre in the conic's own frame, as its components along the three
    // axes. Centre (5, 2, 0) with x axis (0, 1, 0), y axis (-1, 0, 0) and normal (0, 0, 1) becomes
    // (2, -5, 0).
    double vertex[3];
    for (int i = 0; i < 3; ++i)
        vertex[i] = centre.x * axes[i].x + centre.y * axes[i].y + centre.z * axes[i].z;
    // The axes are the columns, so orient times vertex gives the model position back, provided the
    // axes are perpendicular unit vectors.
    Mat3 orient;
    for (int i = 0; i < 3; ++i) {
        const double a[3] = {axes[i].x, axes[i].y, axes[i].z};
        for (int r = 0; r < 3; ++r) orient.m[r][i] = a[r];
    }
    // The range is passed on unscaled, since it holds angles counted from the x axis. An arc has
    // one radius, so hminor is used for the ellipse alone.
    GCO_Conic* c =
        mode == GCO_CONIC_ARC
            ? create_conic(mode, vertex, hmajor, range[0], range[1], &orient.m[0][0])
            : create_conic(mode, vertex, 0.0, hmajor, hminor, range[0], range[1], &orient.m[0][0]);
    if (c == nullptr) return -1;
    if (place_readback_slot(slots, *next, GCO_CONIC, c, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_conic(&c);
        return -1;
    }
    log_ps_entity_read(*next, kind, curve);
    ++*next;
    return 0;
}

} // namespace

// The kernel gives a circle's centre, normal and radius but no x axis. The axis is found by
// evaluating the curve at parameter 0, so that the angles of the kernel's range fit the frame that
// store_conic writes.
int rd_circle(int curve, const double centre[3], const double normal[3], double radius,
              GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    const Vec3 c = scaled(centre);
    double at_zero[3];
    const double t = 0.0;
    // No derivatives are asked for, so the three reals of at_zero hold the whole answer.
    int nderivs = 0, ifail = 0;
    if (ps_call(ENPOPC, &curve, &t, &nderivs, at_zero, &ifail) != 0)
        return ps_error_return("Error in evaluation of x axis position for circle id %d\n",
                               identifier);
    Vec3 axes[3];
    const Vec3 p0 = scaled(at_zero);
    axes[0] = Vec3{p0.x - c.x, p0.y - c.y, p0.z - c.z};
    if (vec_normalise(&axes[0]) != 0)
        return ps_error_return("Error in evaluation of u vector for circle id %d\n", identifier);
    const Vec3 n{normal[0], normal[1], normal[2]};
    // Normal cross x gives y in a right-handed frame: (0, 0, 1) and (1, 0, 0) give (0, 1, 0).
    if (vec_cross_unit(n, axes[0], &axes[1], CROSS_TOL) != 0)
        return ps_error_return("Error in evaluation of v vector for circle id %d\n", identifier);
    // The normal is worked out anew from the two axes, which leaves it square to both.
    if (vec_cross_unit(axes[0], axes[1], &axes[2], CROSS_TOL) != 0)
        return ps_error_return("Error in evaluation of normal vector for circle id %d\n",
                               identifier);
    return store_conic(curve, identifier, c, axes, GCO_CONIC_ARC, radius * scale_factor, 0.0,
                       "circle", "Error in determination of parametric extents for circle id %d\n",
                       slots, next);
}

// Both axes come from the kernel, so nothing is evaluated here. They are normalised because the
// size is carried by the two radii, and they are expected to be perpendicular, as only the normal
// is derived.
int rd_ellipse(int curve, const double centre[3], const double first[3], const double second[3],
               double first_radius, double second_radius, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    Vec3 axes[3] = {Vec3{first[0], first[1], first[2]}, Vec3{second[0], second[1], second[2]},
                    Vec3{0, 0, 0}};
    if (vec_normalise(&axes[0]) != 0)
        return ps_error_return("Error in evaluation of u vector for ellipse id %d\n", identifier);
    if (vec_normalise(&axes[1]) != 0)
        return ps_error_return("Error in evaluation of v vector for ellipse id %d\n", identifier);
    if (vec_cross_unit(axes[0], axes[1], &axes[2], CROSS_TOL) != 0)
        return ps_error_return("Error in evaluation of normal vector for ellipse id %d\n",
                               identifier);
    return store_conic(curve, identifier, scaled(centre), axes, GCO_CONIC_ELLIPSE,
                       first_radius * scale_factor, second_radius * scale_factor, "ellipse",
                       "Error in determination of parametric extents for ellipse id %d\n", slots,
                       next);
}

int rd_bcurve(int curve, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    if (read_diags) print_read_message(bcurve_texts.trace_start, identifier);
    Bcurve_Lists l;
    int ifail = 0;
    // The result is not tested here; ifail goes on to read_bcurve_output, which reports it with
    // the texts of this reader.
    ps_call(OUBSPC, &curve, &l.vertices, &l.dimension, &l.order, &l.count, &l.knots, &l.props,
            &l.nprops, &ifail);
    return read_bcurve_output(curve, identifier, l, ifail, bcurve_texts, slots, next);
}

int rd_trcurve(int curve, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    if (read_diags) print_read_message(trcurve_texts.trace_start, identifier);
    Bcurve_Lists l;
    const double tol = TRIMCURVE_TOL;
    int noptions = 0, options = 0, ifail = 0;
    // The kernel outputs the trimmed curve as a B-spline within tol, so from here it is treated
    // just like a B-curve, only with its own texts.
    ps_call(OUBSCU, &curve, &tol, &noptions, &options, &l.vertices, &l.dimension, &l.order,
            &l.count, &l.knots, &l.props, &l.nprops, &ifail);
    return read_bcurve_output(curve, identifier, l, ifail, trcurve_texts, slots, next);
}

// Reads a curve that lies in the parameter space of a surface. The points are uv values, and the
// surface's tag is kept on the pcurve because the points mean nothing without it.
int rd_spcurve(int curve, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    if (read_diags) print_read_message("      rd_curve %d\n", identifier);
    Bcurve_Lists l;
    int surface = 0, periodic = 0, ifail = 0;
    if (ps_call(OUSPCU, &curve, &surface, &l.vertices, &l.dimension, &l.order, &l.count, &l.knots,
                &periodic, &ifail) != 0)
        return ps_error_return("Error %d in read of SP curve id %d\n", ifail, identifier);
    Ps_Bcurve_Data d;
    d.dimension = l.dimension, d.order = l.order, d.count = l.count;
    if (int code = take_real_list(l.vertices, l.dimension * l.count, &d.vertices)) {
        // The knot list has not been read yet and would stay behind in the kernel.
        drop_kernel_entity(l.knots);
        return ps_error_return("Error %d in reading control points for SP curve id %d\n", code,
                               identifier);
    }
    if (int code = take_real_list(l.knots, l.count + l.order, &d.knots))
        return ps_error_return("Error %d in reading knot values for SP curve id %d\n", code,
                               identifier);
    // The uv form leaves out scale_factor, sets the third coordinate to 0 and takes a third real
    // as the weight.
    GCO_Pcurve* pc = make_pcurve(d, true);
    if (pc == nullptr)
        return ps_error_return("Error %d in read of SP curve id %d\n", 0, identifier);
    set_pcurve_kernel_surface(pc, surface);
    const int id = *next;
    if (place_readback_slot(slots, id, GCO_PCURVE, pc, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
    if (trim_pcurve(holder) != 0)
        return ps_error_return("Error in trim of SP curve id %d\n", identifier);
    // Set again because the trim may have put a different record into the slot.
    set_pcurve_kernel_surface(*holder, surface);
    if (apply_kernel_range(curve, *holder, d.knots[d.order - 1], d.knots[d.count]) != 0)
        return ps_error_return("Error in read for trimming extents for SP curve id %d\n",
                               identifier);
    if (read_diags) print_read_message("      rd_spcurve end\n");
    log_ps_entity_read(id, "spcurve", curve);
    ++*next;
    return 0;
}

int rd_curve(int curve, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(curve);
    if (read_diags) print_read_message("      rd_curve id %d\n", identifier);
    int type = 0, ifail = 0;
    // What these hold depends on the type: a line uses point and direction, a circle also r1, an
    // ellipse all five. The spline readers ask the kernel again by tag.
    double point[3], direction[3], second[3], r1 = 0, r2 = 0;
    if (ps_call(OUTCUR, &curve, &type, point, direction, second, &r1, &r2, &ifail) != 0) {
        print_info_message("  Error %d in read of PS curve id %d\n", ifail, identifier);
        return -1;
    }
    if (read_diags) print_read_message("      curve is type %d\n", type);
    int result = -1;
    switch (type) {
    case KI_curve_line: result = rd_line(curve, point, direction, slots, next); break;
    case KI_curve_circle: result = rd_circle(curve, point, direction, r1, slots, next); break;
    case KI_curve_ellipse:
        result = rd_ellipse(curve, point, direction, second, r1, r2, slots, next);
        break;
    case KI_curve_bcurve: result = rd_bcurve(curve, slots, next); break;
    case KI_curve_spcurve: result = rd_spcurve(curve, slots, next); break;
    case KI_curve_trimmed: result = rd_trcurve(curve, slots, next); break;
    default:
        // One message in two parts. No slot has been touched, so *next still names a free one.
        print_error_message("Error in read of curve id %d ", identifier);
        print_error_message(" => unsupported type %d\n", type);
        return -1;
    }
    if (read_diags) print_read_message("      rd_curve end\n");
    return result;
}

namespace {

int append_vertex_edge(GCO_Vertex* v, int edge_id)
{
    int32_t* grown = static_cast<int32_t*>(
        std::realloc(v->edgelist, sizeof(int32_t) * static_cast<size_t>(v->ncurves + 1)));
    // When realloc fails the old list is still valid and still owned by the vertex, so v is left
    // unchanged.
    if (grown == nullptr) return -1;
    v->edgelist = grown;
    v->edgelist[v->ncurves++] = edge_id;
    return 0;
}

int find_vertex_slot(GCO_Data* slots, int first, int next, int identifier)
{
    return find_readback_slot(slots, first, next, GCO_VERTEX, identifier);
}

} // namespace

// Edges that meet at one kernel vertex share one slot. The first edge creates the vertex, and
// later ones find it by identifier among the slots from first on and add themselves to its edge
// list.
int rd_vert_ps(int vertex, int edge_id, GCO_Data* slots, int* next, int first, double point[3],
               int* vertex_id)
{
    const int identifier = ps_identifier_of(vertex);
    if (read_diags) print_read_message("         rd_vert_ps id %d\n", identifier);
    const int found = find_vertex_slot(slots, first, *next, identifier);
    if (found >= 0) {
        GCO_Vertex* v = static_cast<GCO_Vertex*>(slots[found].entity);
        if (append_vertex_edge(v, edge_id) != 0) return -1;
        // The stored position is already in model units and must not be scaled a second time.
        point[0] = v->org.x, point[1] = v->org.y, point[2] = v->org.z;
        *vertex_id = found;
        return 0;
    }
    int kernel_point = 0, kind = 0, ifail = 0;
    // When the vertex has no point, the coordinates the caller put into point are used for the new
    // vertex. The caller must therefore fill point, in model units, before the call.
    if (ps_call(IDPOFV, &vertex, &kernel_point, &ifail) == 0 && kernel_point != 0) {
        double xyz[3];
        if (ps_call(OUTPOI, &kernel_point, &kind, xyz, &ifail) != 0)
            return ps_error_return("Error %d retrieving point data for vertex id %d\n", ifail,
                                   identifier);
        for (int i = 0; i < 3; ++i) point[i] = xyz[i] * scale_factor;
    }
    const int32_t edges[1] = {edge_id};
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, point, -1, 1, edges);
    if (v == nullptr) return -1;
    // A vertex is marked as a member at once, whereas curves are placed as native and are made
    // members by claim_brep_members when an edge of the brep uses them.
    if (place_readback_slot(slots, *next, GCO_VERTEX, v, READBACK_USAGE_MEMBER, identifier) != 0) {
        free_vertex(&v);
        return -1;
    }
    log_ps_entity_read(*next, "vertex", vertex);
    *vertex_id = (*next)++;
    return 0;
}

// Reads a point that stands by itself. Unlike rd_vert_ps it does not look for an earlier record,
// so reading the same point twice gives two slots.
int rd_point(int point, GCO_Data* slots, int* next)
{
    const int identifier = ps_identifier_of(point);
    if (read_diags) print_read_message("      rd_point id %d\n", identifier);
    double xyz[3];
    int kind = 0, ifail = 0;
    if (ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0)
        return ps_error_return("  Error %d in read of PS point id %d\n", ifail, identifier);
    const double p[3] = {xyz[0] * scale_factor, xyz[1] * scale_factor, xyz[2] * scale_factor};
    GCO_Point* rec = create_point(GCO_POINT_ARRAY, p);
    if (rec == nullptr) return -1;
    if (place_readback_slot(slots, *next, GCO_POINT, rec, READBACK_USAGE_NATIVE, identifier) != 0) {
        free_point(&rec);
        return -1;
    }
    if (read_diags) print_read_message("      rd_point end\n");
    log_ps_entity_read(*next, "point", point);
    ++*next;
    return 0;
}
