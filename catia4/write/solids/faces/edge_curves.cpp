/*
 * Writes the 3D curve of a face edge as a conic, line string or pcurve element, or only tests that
 * it can be brought into packed polynomial form. Both entry points reject an incomplete slot and
 * then branch on the entity type. Reversal is done on copies, so the stored geometry keeps its
 * sense. The check turns the curve into a new pcurve, packs and summarises it, and keeps nothing
 * but the status and the display point total. In writing, a conic goes either as itself or through
 * a fitted pcurve.
 */
#include "catia4/write/solids/faces/edge_curves.h"

#include <cmath>
#include <cstdlib>

#include "catia4/write/elements/wireframe/conic_elements.h"
#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/elements/wireframe/string_elements.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/record_conversions.h"
#include "runtime/messages.h"

namespace {

constexpr int CONIC_SAMPLES = 11; // the sampled fit of a conic edge curve
constexpr char ARC = 'a';

// The conic's vertex beyond the model dimension in any coordinate.
bool conic_off_model(const GCO_Conic& c, double d)
{
    return std::fabs(c.vertex.x) > d || std::fabs(c.vertex.y) > d || std::fabs(c.vertex.z) > d;
}

// Not the exact opposite of conic_off_model, since both comparisons are strict. With d = 1000 and
// a vertex x of 1000 the conic is not off the model, yet it gets no centre point either.
bool conic_inside_model(const GCO_Conic& c, double d)
{
    return std::fabs(c.vertex.x) < d && std::fabs(c.vertex.y) < d && std::fabs(c.vertex.z) < d;
}

// A pcurve of the conic: within the surfopt tolerance when that is on, else
// the sampled fit. Null when it cannot be made.
GCO_Pcurve* conic_as_pcurve(const GCO_Conic* conic)
{
    GCO_Pcurve* pcurve = nullptr;
    const int status = catia_write_settings.surface_opt
                           ? conic_to_pcurve_tol(conic, catia_surfopt_tolerance(), &pcurve)
                           : conic_to_pcurve(conic, CONIC_SAMPLES, &pcurve);
    // A converter may report failure and still hand back a curve. It is freed here, and the null
    // result relies on free_pcurve clearing the pointer it is given.
    if (status != 0 && pcurve != nullptr) free_pcurve(&pcurve);
    return pcurve;
}

// A point element at the arc's centre on the conic-centre layer; the layer
// before it is current again afterwards.
void write_conic_centre(const GCO_Conic& conic)
{
    double centre[3];
    // The vertex is held in the conic's own rotated frame; each model coordinate is a row of the
    // orientation matrix times the vertex. A vertex of (2, 0, 0) gives twice the first column.
    for (int i = 0; i < 3; ++i) {
        centre[i] = 0.0;
        for (int k = 0; k < 3; ++k) centre[i] += conic.vertex[k] * conic.orient.m[i][k];
    }
    const int layer = catia_output_model.current_layer;
    // This status is not passed on: the centre point is an extra, and the edge is written whether
    // or not it succeeds.
    int status = 0;
    set_layer_catia(catia_write_settings.conic_centers, &status);
    int32_t point = 0;
    wr_point_element_catia(centre, &point);
    set_layer_catia(layer, &status);
}

int write_conic_edge(const GCO_Conic* conic, int direction, int32_t element[2])
{
    const double d = catia_output_model.model_dimension;
    const bool off_model = conic_off_model(*conic, d);
    if (off_model) print_warn_message("Warn: Found conic on invalid plane converting to pcurve\n");
    // Any mode other than off counts here, the negative armed ones included.
    const bool solid = solid_writing_mode_catia() != CATIA_SOLID_MODE_OFF;
    // A conic within the model stays a conic unless a solid mode and no_conic_edges hold together.
    // The copy takes the reversal; the cast only serves the signature of copy_conic.
    if (!off_model && (!solid || !catia_write_settings.no_conic_edges)) {
        GCO_Conic* source = const_cast<GCO_Conic*>(conic);
        GCO_Conic* copy = copy_conic(&source);
        if (copy == nullptr) return CATIA_EDGE_CURVE_BAD_KIND;
        if (direction < 0) reverse_conic(&copy);
        const int status = wr_conic_curve_catia(*copy, element);
        free_conic(&copy);
        return status;
    }
    // An arc off the model can reach this point too, and the inside test is what keeps it from
    // getting a centre point.
    if (catia_write_settings.no_conic_edges && conic->type == ARC &&
        catia_write_settings.conic_centers >= 0 && conic_inside_model(*conic, d))
        write_conic_centre(*conic);
    // direction plays no part from here on: the fitted pcurve keeps the conic's own sense.
    GCO_Pcurve* pcurve = conic_as_pcurve(conic);
    if (pcurve == nullptr) {
        print_error_message("Error failed to convert conic to pcurve\n");
        return CATIA_CONIC_NOT_CONVERTED;
    }
    const int status = wr_pcurve_element_catia(pcurve, false, element);
    free_pcurve(&pcurve);
    return status;
}

int write_string_edge(const GCO_String* string, int direction, int32_t element[2])
{
    GCO_String* source = const_cast<GCO_String*>(string);
    // Reversing works in place, so it has to be given the copy and not the string in the store.
    GCO_String* copy = copy_string(&source);
    if (copy == nullptr) return CATIA_EDGE_CURVE_BAD_KIND;
    if (direction < 0) reverse_string(&copy);
    const int status = wr_string_lines_catia(false, copy, element);
    free_string(&copy);
    return status;
}

// A pcurve goes in its own direction whatever the edge's sense.
int write_pcurve_edge(GCO_Pcurve* pcurve, int direction, int32_t element[2])
{
    if (direction > 0) return wr_pcurve_element_catia(pcurve, false, element);
    GCO_Pcurve* copy = copy_pcurve(&pcurve);
    if (copy == nullptr) return CATIA_EDGE_CURVE_BAD_KIND;
    const int status = wr_pcurve_element_catia(copy, false, element);
    free_pcurve(&copy);
    return status;
}

// ---- the check

// The edge curve as a new pcurve in the edge's sense; null for another kind
// or when it cannot be made.
GCO_Pcurve* edge_curve_as_pcurve(const GCO_Data* slot, int direction)
{
    // Whatever the kind, the result belongs to the caller, the stored pcurve being copied for that
    // reason, so it can be reversed and freed without touching the store.
    GCO_Pcurve* pcurve = nullptr;
    switch (slot->header->entity_type) {
    case GCO_CONIC: pcurve = conic_as_pcurve(static_cast<const GCO_Conic*>(slot->entity)); break;
    case GCO_STRING:
        if (string_to_pcurve(static_cast<const GCO_String*>(slot->entity), &pcurve) != 0)
            if (pcurve != nullptr) free_pcurve(&pcurve);
        break;
    case GCO_PCURVE: {
        GCO_Pcurve* source = static_cast<GCO_Pcurve*>(slot->entity);
        pcurve = copy_pcurve(&source);
        break;
    }
    default: return nullptr;
    }
    // The check turns a pcurve round for a reversed edge, which write_pcurve_edge does not do.
    if (pcurve != nullptr && direction < 0) reverse_pcurve(&pcurve);
    return pcurve;
}

// The packed polynomial curve of the pcurve's kind; null for an unknown kind.
unsigned char* packed_edge_curve(GCO_Pcurve* pcurve)
{
    // The converters are judged by this pointer alone: it starts null and remains so for a kind
    // not listed. The caller releases the buffer with std::free.
    unsigned char* packed = nullptr;
    switch (pcurve->kind) {
    case 'z': bezier_pcurve_to_packed_catia(pcurve, &packed); break;
    case 's': bspline_pcurve_to_packed_catia(pcurve, &packed); break;
    case 'n': nurbs_pcurve_to_packed_catia(pcurve, &packed); break;
    default: break;
    }
    return packed;
}

int calc_edge_curve_catia(const GCO_Data* slot, int direction)
{
    GCO_Pcurve* pcurve = edge_curve_as_pcurve(slot, direction);
    if (pcurve == nullptr) return CATIA_EDGE_CURVE_BAD_KIND;
    unsigned char* packed = packed_edge_curve(pcurve);
    free_pcurve(&pcurve);
    if (packed == nullptr) return CATIA_EDGE_CURVE_BAD_KIND;
    int status = 0;
    // The leading halfword has to be at least 1 before a summary is tried; zero or less is
    // reported as a curve that is too short.
    if (packed_halfword_catia(packed, 0) < 1) {
        status = CATIA_EDGE_CURVE_TOO_SHORT;
    } else {
        unsigned char* summary = nullptr;
        int slots = 0;
        // The summary itself is thrown away. The call is made to prove that display data can be
        // built and for the display point total it leaves for the edge encoding, so it cannot be
        // dropped as unused.
        if (summarise_poly_curve_catia(packed, &summary, &slots) != 0)
            status = CATIA_EDGE_CURVE_NO_DISPLAY;
        std::free(summary);
    }
    std::free(packed);
    return status;
}

} // namespace

int write_edge_curve_catia(const GCO_Data* curve_slot, int direction, int32_t element[2])
{
    // Cleared before any return, because the edge writer takes a curve element of 0 to mean that
    // there is no curve to link to.
    element[0] = element[1] = 0;
    if (curve_slot == nullptr || curve_slot->header == nullptr || curve_slot->entity == nullptr)
        return CATIA_EDGE_CURVE_BAD_KIND;
    switch (curve_slot->header->entity_type) {
    case GCO_CONIC:
        return write_conic_edge(static_cast<const GCO_Conic*>(curve_slot->entity), direction,
                                element);
    case GCO_STRING:
        return write_string_edge(static_cast<const GCO_String*>(curve_slot->entity), direction,
                                 element);
    case GCO_PCURVE:
        return write_pcurve_edge(static_cast<GCO_Pcurve*>(curve_slot->entity), direction, element);
    default: return CATIA_EDGE_CURVE_BAD_KIND;
    }
}

int check_edge_curve_catia(const GCO_Data* curve_slot, int direction)
{
    int status = CATIA_EDGE_CURVE_BAD_KIND;
    // A null slot, header or entity keeps the bad-kind status. calc_edge_curve_catia gives the
    // same status when a fit, copy or packing fails, so the message about an invalid curve type
    // can also stand for a failed conversion.
    if (curve_slot != nullptr && curve_slot->header != nullptr && curve_slot->entity != nullptr)
        status = calc_edge_curve_catia(curve_slot, direction);
    if (status == 0) return 0;
    print_error_message("ERROR calculating edge curve ");
    switch (status) {
    case CATIA_EDGE_CURVE_TOO_SHORT: print_message_continuation("- curve too short\n"); break;
    case CATIA_EDGE_CURVE_NO_DISPLAY:
        print_message_continuation("- unable to calculate geom cure srec3\n");
        break;
    case CATIA_EDGE_CURVE_BAD_KIND:
        print_message_continuation("- invalid geometric curve type\n");
        break;
    default: print_message_continuation("\n"); break;
    }
    return status;
}
