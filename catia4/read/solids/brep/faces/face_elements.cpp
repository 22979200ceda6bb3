/*
 * Reads single CATIA V4 elements into slots of the GCO block for the face reader. The element
 * readers share one path: look up the element's type, load its values into a Face_Values buffer,
 * convert them into slot *next, then record the slot in the id map and advance *next. A reader
 * that fails leaves *next where it was, so the id can be used again. An edge is read after its
 * surface and 3D curve, because it stores links to their gco ids. The other functions trace a 3D
 * curve from an edge's (u,v) curve, map its points onto knots, and walk the index chain.
 */
#include "catia4/read/solids/brep/faces/face_elements.h"

#include <cmath>
#include <cstdlib>

#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int BSPLINE_STYPE = 2, PLAIN_STYPE = 1;
enum { LINK_BASE = 10, LINK_NEXT = 11, LINK_13 = 13 };

// The most values an element of the loaded model can have (as the driver's
// value buffer bounds them).
long long most_values()
{
    // Widened to long long before the sum so that large counts do not overflow. A free pointer of
    // 1000 with 200 index entries gives 1000 + 800 + 64 = 1864 values.
    const Reader_State_V4& s = reader_state_v4;
    return static_cast<long long>(s.data_free_pointer) + 4LL * s.index_count + 64;
}

struct Element_Info {
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
};

int info_of(int model, int element, Element_Info* e)
{
    return entity_info(model, element, &e->ptype, &e->stype, &e->lmat, &e->lay, &e->sho, &e->col,
                       &e->coldef);
}

void tag_from_identifier(GCO_Block* block, int model, int element, int slot, char* ident)
{
    if (element_identifier(model, element, ident, IDENT_BUFFER) > 0)
        add_tag_attribute(block->gco_data, slot, ident);
}

// The element converted into slot *next; false when there is no room or the
// converter refuses it.
bool convert_into_next(int model, int element, Face_Values* buffer, int lmat, const Element_Info& e,
                       int stype, int layer, GCO_Block* block, int next)
{
    // Room comes first, since both the emptying and the conversion write to gco_data[next]. The id
    // is not advanced here: the caller does that once the conversion has succeeded.
    if (!brep_room(block, next, 1)) return false;
    empty_brep_slot(block->gco_data, next);
    return read_element_gco(model, element, buffer->data, lmat, e.ptype, stype, layer, 'g',
                            &block->gco_data[next]) == 0;
}

void record_slot(GCO_Block* block, int* gco_ids, int element, int slot)
{
    // The link is kept both ways, element to slot in the map and slot to element in he_id.
    // reset_entity_marks relies on he_id to find the map entries it has to clear.
    set_gco_id(gco_ids, element, slot);
    block->gco_data[slot].he_id = element;
}

} // namespace

bool start_face_values(Face_Values* buffer)
{
    // Capacity counts 8-byte values while malloc takes bytes, hence the factor 8. Without memory
    // the capacity is 0, matching the null pointer.
    buffer->data = static_cast<unsigned char*>(std::malloc(FACE_VALUE_BUFFER * 8));
    buffer->capacity = buffer->data ? FACE_VALUE_BUFFER : 0;
    return buffer->data != nullptr;
}

void free_face_values(Face_Values* buffer)
{
    // Resetting to the defaults leaves a null pointer and capacity 0, so freeing the same buffer
    // twice does no harm.
    std::free(buffer->data);
    *buffer = Face_Values{};
}

int read_face_element_values(int model, int element, int lmat, Face_Values* buffer)
{
    // The count comes from the file: one the model cannot hold is no growth.
    if (lmat > most_values()) return V4_INVALID_VALUES;
    // Data and capacity go by address, so the read can exchange the buffer for a larger one. Do
    // not keep a pointer taken from buffer->data across this call.
    return read_element_buffer_v4(&model, &element, lmat, &buffer->data, &buffer->capacity);
}

int util_face_srf(int model, int* surface, int layer, int* gco_ids, GCO_Block* block, int* next)
{
    // A buffer of its own, so the face values the caller holds are not overwritten. Failures below
    // set status instead of returning, which brings them all to the one free at the end.
    Face_Values buffer;
    if (!start_face_values(&buffer)) {
        print_error_message("Failure to allocate memory for face base surface read\n");
        return FACE_READ_ERROR;
    }
    const int element = *surface;
    Element_Info e;
    int status = BREP_OK;
    if (info_of(model, element, &e) != V4_OK) {
        print_info_message("Surface %d data extract failed \n", element);
        status = SURFACE_INFO_FAILED;
    } else if (read_face_element_values(model, element, e.lmat, &buffer) != V4_OK) {
        print_info_message("Surface %d read failed \n", element);
        status = SURFACE_NOT_READ;
    } else if (e.ptype != V4_CODE_PLANE && e.ptype != V4_CODE_SURFACE) {
        print_info_message("  Base surface of face %d not plane or surface\n", element);
        status = SURFACE_NOT_PLANE_OR_SURFACE;
    } else {
        // A surface element of subtype 2 is converted as subtype 1; a plane keeps its subtype
        // whatever it is.
        const int stype =
            e.ptype == V4_CODE_SURFACE && e.stype == BSPLINE_STYPE ? PLAIN_STYPE : e.stype;
        if (!convert_into_next(model, element, &buffer, e.lmat, e, stype, layer, block, *next)) {
            print_info_message("Surface %d processing failed \n", element);
            status = SURFACE_NOT_CONVERTED;
        }
    }
    if (status == BREP_OK) {
        // From here *surface changes meaning, from element number to gco id. With *next at 40 the
        // caller gets surface 40 and *next 41; after a failure both are unchanged.
        char ident[IDENT_BUFFER];
        tag_from_identifier(block, model, element, *next, ident);
        print_read_message("  base %s %s catia id %d gco entid %d\n",
                           e.ptype == V4_CODE_PLANE ? "plane" : "surface", ident, element, *next);
        record_slot(block, gco_ids, element, *next);
        *surface = (*next)++;
    }
    free_face_values(&buffer);
    return status;
}

int util_face_crv(int model, int* curve, int layer, Face_Values* buffer, int* gco_ids,
                  GCO_Block* block, int* next)
{
    const int element = *curve;
    // Edges can share a 3D curve, so one already mapped at or above item_start is reused and *next
    // stays put. A lower entry is not reused: the curve is read again and record_slot overwrites
    // the entry.
    const int existing = gco_id_of(gco_ids, element);
    if (existing >= reader_state_v4.item_start) {
        print_read_message("  geometric curve catid %d existing gco curve id %d\n", element,
                           existing);
        *curve = existing;
        return BREP_OK;
    }
    Element_Info e;
    if (info_of(model, element, &e) != V4_OK) {
        print_info_message("  edge geometry curve %d info not found\n", element);
        return CURVE_NOT_SUPPORTED;
    }
    if (e.ptype == V4_CODE_COMPOSITE_CURVE || e.ptype == V4_CODE_PRIMITIVE_212) {
        print_info_message("  edge geometry curve %d is composite - not supported\n", element);
        return CURVE_NOT_SUPPORTED;
    }
    const int stype = e.ptype == V4_CODE_CURVE && e.stype == BSPLINE_STYPE ? PLAIN_STYPE : e.stype;
    // This replaces whatever the shared buffer held, including the face's own values; the face
    // reader loads those again before it builds the face.
    if (read_face_element_values(model, element, e.lmat, buffer) != V4_OK) {
        print_info_message("  edge geometry curve %d not read\n", element);
        return CURVE_NOT_READ;
    }
    if (!convert_into_next(model, element, buffer, e.lmat, e, stype, layer, block, *next))
        return FACE_READ_ERROR;
    // Kept apart from *next, which moves on at the end while *curve must return the slot just
    // filled.
    const int slot = *next;
    if (debug_level == BREP_DEBUG_TRACE) {
        print_debug_message("Debug: in util_face_crv gco %d\n", slot);
        print_gco_data(&block->gco_data[slot]);
    }
    record_slot(block, gco_ids, element, slot);
    char ident[IDENT_BUFFER];
    tag_from_identifier(block, model, element, slot, ident);
    if (ident[0])
        print_read_message("  geometric curve catid %d %s gco curve id %d\n", element, ident, slot);
    else
        print_read_message("  geometric curve catid %d gco curve id %d\n", element, slot);
    GCO_Data& s = block->gco_data[slot];
    if (s.header->entity_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.entity);
        // A trim that fails is reported but not fatal: the curve is still returned with status 0.
        if (pc->trim == 1 && trim_pcurve(&pc) != 0) {
            print_error_message("Error: in trimming of face geometry curve - gco id %d\n", slot);
            print_error_message("Continuing with parametric trimmed curve\n");
        }
    }
    *curve = slot;
    ++*next;
    return BREP_OK;
}

int util_dr_edge(int model, int edge, int surface, int curve, int layer, Face_Values* buffer,
                 int* gco_ids, GCO_Block* block, int* next)
{
    Element_Info e;
    if (info_of(model, edge, &e) != V4_OK) {
        print_error_message("Edge %d processing failed \n", edge);
        return EDGE_INFO_FAILED;
    }
    if (e.ptype != V4_CODE_EDGE) {
        print_error_message("  face edge %d is not edge\n", edge);
        return EDGE_NOT_EDGE;
    }
    if (read_face_element_values(model, edge, e.lmat, buffer) != V4_OK) {
        print_error_message("  edge %d data not read\n", edge);
        return EDGE_NOT_READ;
    }
    // On refusal *next has not moved and the edge has no new map entry, so the caller sees no
    // half-made edge.
    if (!convert_into_next(model, edge, buffer, e.lmat, e, e.stype, layer, block, *next))
        return FACE_READ_ERROR;
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in util_dr_edge , dr_cat_ent returned %d\n", 0);
    GCO_Data& s = block->gco_data[*next];
    // The slot is the edge's: it holds the edge's (u,v) curve until the face takes it.
    s.header->entity_type = GCO_EDGE;
    // The entity stays a GCO_Pcurve although the header now says edge. Later code therefore tests
    // the slot with brep_slot_type for GCO_EDGE but fetches the record as GCO_PCURVE.
    GCO_Pcurve* uv = static_cast<GCO_Pcurve*>(s.entity);
    // Both links are gco ids, not element numbers. partner_curve reads the curve link back when
    // another edge can share this curve.
    util_edge_set_link(uv, EDGE_LINK_SURFACE, surface);
    util_edge_set_link(uv, EDGE_LINK_CURVE, curve);
    record_slot(block, gco_ids, edge, *next);
    ++*next;
    return BREP_OK;
}

int util_create_face_crv(int surface, int edge_slot, double tol, GCO_Block* block, int* next)
{
    // The edge's (u,v) curve, a real surface and a free slot are all needed before any geometry is
    // computed.
    GCO_Pcurve* uv = brep_record<GCO_Pcurve>(block, edge_slot, GCO_PCURVE);
    if (!uv || !brep_is_surface(block, surface) || !brep_room(block, *next, 1))
        return FACE_READ_ERROR;
    GCO_Pcurve* out = nullptr;
    const int status = uv_pcurve_to_model_curve(uv, &block->gco_data[surface], tol, &out);
    if (status != 0) {
        // A failed conversion may still have left a partial curve, which is freed here. Status 1
        // passes through as it is, because the caller treats it as an edge without a curve rather
        // than an error.
        if (out) free_pcurve(&out);
        return status;
    }
    // The slot is touched only after the curve exists, so a failed conversion leaves it as it was.
    empty_brep_slot(block->gco_data, *next);
    GCO_Data& s = block->gco_data[*next];
    s.header = brep_header(GCO_PCURVE, block->gco_data[surface].header->layer_number, 'g');
    if (!s.header) {
        // Until it is stored in s.entity the curve belongs to this function, so it must be freed
        // on this exit.
        free_pcurve(&out);
        return FACE_READ_ERROR;
    }
    s.entity = out;
    // Here he_id holds the surface's gco id, as the curve comes from no element. For the same
    // reason no map entry is set.
    s.he_id = surface;
    add_named_text_attribute(block->gco_data, *next, BREP_ATTR_CREATED_CODE, BREP_ATTR_CREATED_NAME,
                             BREP_CREATED_TEXT);
    ++*next;
    return BREP_OK;
}

namespace {

// x mapped from a span index and its fraction onto the distinct knots.
double onto_knots(double x, const double* knots, int count)
{
    if (count < 2) return x;
    int i = static_cast<int>(std::floor(x));
    // The span is clamped but the fraction is not, so values beyond the ends extrapolate linearly.
    // With knots 0, 2, 5, x = 1.5 gives 2 + 0.5 * 3 = 3.5; x = 2 falls back to span 1 and gives 2
    // + 1 * 3 = 5, the last knot.
    if (i < 0) i = 0;
    if (i > count - 2) i = count - 2;
    return knots[i] + (x - i) * (knots[i + 1] - knots[i]);
}

} // namespace

void util_edge_uv_to_knots(GCO_Block* block, int surface, int edge_slot)
{
    GCO_Psurface* ps = brep_slot_type(block, surface) == GCO_PSURFACE
                           ? brep_record<GCO_Psurface>(block, surface, GCO_PSURFACE)
                           : nullptr;
    GCO_Pcurve* uv = brep_record<GCO_Pcurve>(block, edge_slot, GCO_PCURVE);
    if (!ps || ps->kind != 'n' || !ps->uknots || !ps->vknots || !uv || !uv->points) return;
    int nu = 0, nv = 0;
    // The knot count is columns plus degree minus 1: 4 columns of degree 3 give 6 knots.
    double* U = distinct_knot_values(ps->uknots, ps->ncols + ps->degree_u - 1, ps->degree_u, &nu);
    double* V = distinct_knot_values(ps->vknots, ps->nrows + ps->degree_v - 1, ps->degree_v, &nv);
    // Both lists are needed before a point is changed; otherwise u and v could end up in different
    // parametrizations.
    if (U && V) {
        for (int i = 0; i < uv->npoints; ++i) {
            // Points are four doubles apart and only u and v are mapped. The origin is added
            // first, because the mapping is not linear across spans of different length.
            double* p = uv->points + 4 * i;
            p[0] = onto_knots(p[0] + uv->origin.x, U, nu);
            p[1] = onto_knots(p[1] + uv->origin.y, V, nv);
        }
        // The origin is now contained in the points; left as it was, it would be added a second
        // time. The evaluation cache belongs to the old points and has to go too.
        uv->origin.x = uv->origin.y = 0.0;
        free_pcurve_eval_data(&uv->eval_cache);
    }
    std::free(U);
    std::free(V);
}

void cisedg(int, int edge, int position, int* next, int* is_edge, int* end, int* ier)
{
    *ier = V4_OK;
    *is_edge = *end = 0;
    *next = -1;
    // The walk starts behind the given position, so a caller steps along the chain by passing the
    // last *next back in.
    const int start = element_entry_word_v4(position != 0 ? position : edge);
    if (start < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    Walk_Guard_V4 guard;
    int w = get_index_link_v4(start, LINK_NEXT);
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        if (w < 0) {
            *ier = V4_BROKEN_LINK;
            return;
        }
        // A record met twice means a loop that misses the start; it ends as V4_WALK_BOUND, like a
        // walk that uses up index_count steps.
        if (guard.revisits(w)) break;
        const int t = entity_ptype_v4(w);
        if (t >= 0) {
            uint32_t n = 0;
            if (!entry_catia_id_v4(w, &n)) {
                *ier = V4_BROKEN_LINK;
                return;
            }
            *next = static_cast<int>(n);
            *is_edge = t == V4_CODE_EDGE ? 1 : 0;
            *end = (*next == edge || w == start) ? 1 : 0;
            return;
        }
        // A record that is no entity: on along link 10, or link 13 where
        // link 10 leads back to the start; a record that leads to itself ends the chain.
        int after = get_index_link_v4(w, LINK_BASE);
        if (after == start) {
            after = get_index_link_v4(w, LINK_13);
            if (after == w) {
                *end = 1;
                return;
            }
        }
        w = after;
    }
    *ier = V4_WALK_BOUND;
}
