/*
 * Builds kernel points and curves from stored points, conics, strings and pcurves, handing each
 * back through a tag. Circles, ellipses and two-point lines go to the kernel directly; other
 * shapes become a temporary pcurve that create_ps_bspline_curve builds and this code frees. Stored
 * pcurves go to that same builder without a copy, so they may be trimmed on the way. The sense is
 * applied by turning normals, swapping end points or reversing the pcurve, and pstrim decides
 * whether arcs are cut to their ends.
 */
#include "parasolid/bridge/geometry/ps_curves.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/splines/conic_eval.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_bspline_curve.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"

namespace {

constexpr double TWO_PI = 6.283185307179586;

void scaled(const double* p, double* out)
{
    for (int c = 0; c < 3; ++c) out[c] = ps_length(p[c]);
}

// orient . vertex, scaled.
void conic_centre(const GCO_Conic* conic, double* centre)
{
    // The vertex is given in the conic's own frame, so it has to be rotated before it is a model
    // position. With rows (0 -1 0), (1 0 0), (0 0 1) a vertex (2, 0, 5) lands at (0, 2, 5) before
    // scaling.
    const Vec3& v = conic->vertex;
    for (int r = 0; r < 3; ++r)
        centre[r] = ps_length(conic->orient.m[r][0] * v.x + conic->orient.m[r][1] * v.y +
                              conic->orient.m[r][2] * v.z);
}

// The columns of orient are the conic's axes in model space, the third being its normal. The
// factor is a sign for the sense and not a length scale, so ps_length is not applied.
void column(const GCO_Conic* conic, int c, double scale, double* out)
{
    for (int r = 0; r < 3; ++r) out[r] = scale * conic->orient.m[r][c];
}

// The arc's end points in the sense (normalised 0 and 1, or 1 and 0), scaled: 6 values.
int arc_end_points(const GCO_Conic* conic, int sense, double* ends)
{
    // Swapping the parameters for sense -1 puts the point where travel starts first in both
    // senses, which the trimming relies on.
    const double params[2] = {sense >= 0 ? 0.0 : 1.0, sense >= 0 ? 1.0 : 0.0};
    double model[6];
    if (eval_arc_points(conic, 2, params, 1, model) != 0) return -1;
    scaled(model, ends);
    scaled(model + 3, ends + 3);
    return 0;
}

// The exact rational pcurve of the conic in the sense.
int conic_bspline(const GCO_Conic* conic, int sense, int* tag)
{
    GCO_Pcurve* pc = nullptr;
    if (conic_to_pcurve_exact(conic, &pc) != 0 || pc == nullptr) return -1;
    const int result = create_ps_bspline_curve(pc, sense, tag);
    // The pcurve is needed just for the build and is released whether or not that succeeded, so
    // the result is kept first.
    free_pcurve(&pc);
    return result;
}

// The circle trimmed between the arc's end points (ENPAPC, CRTRCU ifails returned as they are).
int trimmed_arc(const GCO_Conic* conic, int sense, int circle, int* tag)
{
    double ends[6];
    if (arc_end_points(conic, sense, ends) != 0) return -1;
    // The circle was made with its normal turned by the sense, so its parameter grows in the
    // direction of travel and the arc runs from t0 up to t1.
    double t0 = 0, t1 = 0;
    int ifail = 0;
    if (ps_call(ENPAPC, &circle, ends, &t0, &ifail) != 0) return ifail;
    if (ps_call(ENPAPC, &circle, ends + 3, &t1, &ifail) != 0) return ifail;
    // An arc across the circle's parameter start has an end parameter below its start. From 270 to
    // 90 degrees t0 is 4.712 and t1 is 1.571; adding a turn gives 7.854, a span of pi.
    if (t1 < t0) t1 += TWO_PI;
    ps_call(CRTRCU, &circle, &t0, &t1, tag, &ifail);
    return ifail;
}

// The degree-1 pcurve through one block's points.
int string_block_curve(const GCO_String_Section& block, int sense, int* tag)
{
    // Wrapping the block in a string of one section lets string_to_pcurve convert it alone,
    // without its neighbours.
    GCO_String_Section one = block;
    const GCO_String view{GCO_STRING, 1, &one};
    GCO_Pcurve* pc = nullptr;
    if (string_to_pcurve(&view, &pc) != 0 || pc == nullptr) return -1;
    const int result = create_ps_bspline_curve(pc, sense, tag);
    free_pcurve(&pc);
    return result;
}

} // namespace

int create_ps_point(double x, double y, double z, int* tag)
{
    const double sx = ps_length(x), sy = ps_length(y), sz = ps_length(z);
    int ifail = 0;
    if (ps_call(CRCAPO, &sx, &sy, &sz, tag, &ifail) != 0)
        return ps_error_return("Error %d in creation of point from coordinates\n", ifail);
    return 0;
}

int create_ps_curve(GCO_Data* slot, int sense, const char** kind_name, int* tag)
{
    // Here *kind_name is left as it was, so the caller has to initialise it if it means to print
    // it after a failure.
    if (slot == nullptr || slot->header == nullptr || slot->entity == nullptr) return -1;
    switch (slot->header->entity_type) {
    case GCO_CONIC: {
        const GCO_Conic* conic = static_cast<const GCO_Conic*>(slot->entity);
        *kind_name = conic->type == 'a' ? PS_KIND_ARC : PS_KIND_CONIC;
        return create_ps_conic_curve(conic, sense, tag);
    }
    case GCO_STRING:
        *kind_name = PS_KIND_STRING;
        return create_ps_string_curve(static_cast<const GCO_String*>(slot->entity), sense, tag);
    case GCO_PCURVE:
        *kind_name = PS_KIND_PCURVE;
        return create_ps_bspline_curve(static_cast<GCO_Pcurve*>(slot->entity), sense, tag);
    default: return -1;
    }
}

int create_ps_string_curve(const GCO_String* string, int sense, int* tag)
{
    if (string == nullptr || string->sections == nullptr || string->nsections < 1) return -1;
    int result = 0;
    for (int b = 0; b < string->nsections && result == 0; ++b) {
        const GCO_String_Section& block = string->sections[b];
        // Only a block with exactly two points can be a line. Others go through the pcurve route,
        // where the sense does take effect.
        if (block.npts != 2 || block.points == nullptr) {
            result = string_block_curve(block, sense, tag);
            continue;
        }
        double point[3], direction[3];
        scaled(block.points, point);
        // Coordinates lie three apart, so the second point starts at index 3. The origin offset
        // cancels in the difference, and scaling keeps it in the same units as the point.
        for (int c = 0; c < 3; ++c) direction[c] = ps_length(block.points[3 + c] - block.points[c]);
        // The ifail lands in result, which the loop condition tests before the next block.
        ps_call(CRLICU, point, direction, tag, &result);
    }
    return result;
}

int create_ps_circle(const GCO_Conic* conic, int sense, int* tag)
{
    double centre[3], normal[3];
    conic_centre(conic, centre);
    // Turning the normal reverses the direction of travel and leaves the circle's points the same.
    column(conic, 2, sense, normal);
    const double radius = ps_length(conic->hmajor);
    int ifail = 0;
    if (ps_call(CRCICU, centre, normal, &radius, tag, &ifail) != 0)
        return ps_error_return("Error %d in circle creation\n", ifail);
    return 0;
}

int create_ps_ellipse(const GCO_Conic* conic, int sense, int* tag)
{
    double centre[3], normal[3], first[3], second[3], axis[3];
    conic_centre(conic, centre);
    column(conic, 2, sense, normal);
    column(conic, 0, 1.0, first);
    column(conic, 1, 1.0, second);
    // Theta turns the major axis within the plane of the first two columns: 0 gives the first
    // column, pi/2 the second. For sense -1 the axis points to the opposite end of the same
    // diameter, so the ellipse keeps its shape and place.
    for (int r = 0; r < 3; ++r)
        axis[r] = sense * (std::cos(conic->theta) * first[r] + std::sin(conic->theta) * second[r]);
    const double major = ps_length(conic->hmajor), minor = ps_length(conic->hminor);
    int ifail = 0;
    if (ps_call(CRELCU, centre, normal, &major, axis, &minor, tag, &ifail) != 0)
        return ps_error_return("Error %d in ellipse creation\n", ifail);
    return 0;
}

int create_ps_conic_curve(const GCO_Conic* conic, int sense, int* tag)
{
    if (conic == nullptr) return -1;
    switch (conic->type) {
    case 'a': {
        int circle = 0;
        if (create_ps_circle(conic, sense, &circle) != 0) return -1;
        // Without trimming the whole circle is the result, and the arc's end points are not even
        // evaluated.
        if (!pstrim) {
            *tag = circle;
            return 0;
        }
        return trimmed_arc(conic, sense, circle, tag);
    }
    case 'e':
        // A refused ellipse has already printed its error when the B-spline is tried, so that
        // message can appear although the curve is then built.
        if (!pstrim && create_ps_ellipse(conic, sense, tag) == 0) return 0;
        return conic_bspline(conic, sense, tag);
    case 'h':
    case 'p': return conic_bspline(conic, sense, tag);
    default: return -1;
    }
}

int create_ps_conic_generator(const GCO_Conic* conic, int sense, int* tag)
{
    // A generator has to be bounded, so pstrim plays no part here: an ellipse goes straight to the
    // B-spline and an arc is cut to its ends.
    if (conic == nullptr) return -1;
    if (conic->type == 'e' || conic->type == 'h' || conic->type == 'p')
        return conic_bspline(conic, sense, tag);
    if (conic->type != 'a') return -1;
    int circle = 0;
    if (create_ps_circle(conic, sense, &circle) != 0) return -1;
    double ends[6];
    if (arc_end_points(conic, sense, ends) != 0) return -1;
    const int count = 2;
    int ifail = 0;
    // The ends are two points of three values each, start first. The kernel's ifail is returned as
    // it is, so a failure may be positive as well as -1.
    ps_call(CRCUPC, &circle, &count, ends, tag, &ifail);
    return ifail;
}

int create_ps_generator_curve(GCO_Generator* generator, int* tag)
{
    if (generator == nullptr || generator->curve == nullptr) return -1;
    switch (generator->curve_type) {
    case GCO_CONIC:
        return create_ps_conic_generator(static_cast<const GCO_Conic*>(generator->curve), 1, tag);
    case GCO_STRING: {
        GCO_Pcurve* pc = nullptr;
        // The whole string becomes one pcurve here, whereas create_ps_string_curve builds each
        // block separately.
        if (string_to_pcurve(static_cast<const GCO_String*>(generator->curve), &pc) != 0) return -1;
        const int result = create_ps_bspline_curve(pc, 1, tag);
        free_pcurve(&pc);
        return result;
    }
    case GCO_PCURVE:
        // The generator's own record goes in, so trimming and the removal of degenerate ends can
        // alter it.
        return create_ps_bspline_curve(static_cast<GCO_Pcurve*>(generator->curve), 1, tag);
    default: return -1;
    }
}
