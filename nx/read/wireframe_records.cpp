// The record builders of the wireframe readers: strings, arcs and pcurves from plain values, and
// the replacement of a conic or string in the block by a pcurve.
#include <cmath>
#include <cstddef>

#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/wireframe.h"

namespace {

// NX gives four values a pole: x·w, y·w, z·w, w.
constexpr int VALUES_PER_POLE = 4;

// What NX's spline data must be for a pcurve to be made of it: an order of at most the poles.
bool valid_spline(int num_poles, int order, const double* knots, const double* poles)
{
    return num_poles > 0 && num_poles <= GCO_MAX_INT16_COUNT && order > 0 && order <= num_poles &&
           knots != nullptr && poles != nullptr;
}

// The control points relative to the first pole's stored x, y, z, divided by their weight, and
// weights relative to the first pole's. False for a weight that is not positive and finite;
// *rational when a weight differs from the first pole's (exact comparison).
bool relative_control_points(int num_poles, const double* poles, double* out, int* rational)
{
    const double w0 = poles[3];
    *rational = 0;
    for (int i = 0; i < num_poles; ++i) {
        const double* p = poles + static_cast<std::size_t>(VALUES_PER_POLE) * i;
        double* q = out + static_cast<std::size_t>(VALUES_PER_POLE) * i;
        const double w = p[3];
        if (!(w > 0) || !std::isfinite(w)) return false;
        for (int k = 0; k < 3; ++k) q[k] = p[k] / w - poles[k];
        q[3] = w / w0;
        if (w != w0) *rational = 1;
    }
    return true;
}

// The pcurve of the work array; null when the store refuses it.
GCO_Pcurve* nurbs_pcurve(int num_poles, int order, double start, double end, const double* knots,
                         const double* poles, const double* work, int rational)
{
    // NX's range is the whole curve when it runs from the second knot to knot n + order - 2.
    const int trim = (start == knots[1] && end == knots[num_poles + order - 2]) ? 0 : 1;
    const double origin[3] = {poles[0], poles[1], poles[2]};
    const double extents[2] = {start, end};
    return create_pcurve(GCO_PCURVE_NURBS, order - 1, num_poles, work, knots + 1, origin, trim,
                         extents, 0, rational, 0, 0, 0);
}

// The conic or string of the slot as a new pcurve; null when it cannot be converted.
GCO_Pcurve* pcurve_of(const GCO_Data& slot)
{
    GCO_Pcurve* pc = nullptr;
    const int type = slot.header->entity_type;
    if (type == GCO_CONIC) {
        if (conic_to_pcurve_exact(static_cast<const GCO_Conic*>(slot.entity), &pc) != 0)
            return nullptr;
    } else if (type == GCO_STRING) {
        if (string_to_pcurve(static_cast<const GCO_String*>(slot.entity), &pc) != 0) return nullptr;
    }
    return pc;
}

} // namespace

int dr_ug_line(const double start[3], const double end[3], void** record)
{
    if (start == nullptr || end == nullptr || record == nullptr) return -1;
    const double ends[6] = {start[0], start[1], start[2], end[0], end[1], end[2]};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (s == nullptr) return -1;
    if (s->nsections != 1) {
        free_string(&s);
        return -1;
    }
    *record = s;
    return 0;
}

int dr_ug_arc(double start_angle, double end_angle, const double centre[3], double radius,
              const double matrix[9], void** record)
{
    if (centre == nullptr || matrix == nullptr || record == nullptr) return -1;
    GCO_Conic* c = create_conic(GCO_MODE_EMPTY);
    if (c == nullptr) return -1;
    c->type = 'a';
    c->vertex = Vec3{centre[0], centre[1], centre[2]};
    c->theta = 0.0;
    c->hmajor = radius;
    c->hminor = 0.0;
    c->start_angle = start_angle;
    c->end_angle = end_angle;
    // NX's rows (the arc's X, Y, Z axes) become orient's columns.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) c->orient.m[j][i] = matrix[3 * i + j];
    *record = c;
    return 0;
}

int dr_ug_bcurve(int num_poles, int order, double start, double end, const double* knots,
                 const double* poles, void** record)
{
    if (record == nullptr || !valid_spline(num_poles, order, knots, poles)) return -2;
    const std::size_t values = static_cast<std::size_t>(num_poles) * VALUES_PER_POLE;
    double* work = static_cast<double*>(gco_malloc(values * sizeof(double)));
    if (work == nullptr) return -1;
    int rational = 0;
    GCO_Pcurve* pc = nullptr;
    if (relative_control_points(num_poles, poles, work, &rational))
        pc = nurbs_pcurve(num_poles, order, start, end, knots, poles, work, rational);
    gco_free(work);
    if (pc == nullptr) return -2;
    if (pc->trim == 1 && trim_pcurve(&pc) != 0) {
        free_pcurve(&pc);
        return -3;
    }
    *record = pc;
    return 0;
}

int convert_curve_to_pcurve(GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return -1;
    GCO_Data& slot = slots[gco_id];
    if (slot.he_id < 0 || slot.header == nullptr) return -1;
    GCO_Pcurve* pc = pcurve_of(slot);
    if (pc == nullptr) return 0;
    if (slot.header->entity_type == GCO_CONIC) {
        GCO_Conic* conic = static_cast<GCO_Conic*>(slot.entity);
        free_conic(&conic);
    } else {
        GCO_String* string = static_cast<GCO_String*>(slot.entity);
        free_string(&string);
    }
    slot.entity = pc;
    slot.header->entity_type = GCO_PCURVE;
    return 1;
}
