/*
 * Reads one CATIA V4 face into the GCO block: its base surface, then for each edge a 3D curve and
 * a (u,v) edge curve, and last the face that joins them. A Face_Read carries the state through the
 * steps, and the slots from first up to ngco are those written for this face. Edges are counted in
 * one pass and read in a second. Errors take two ways out: a bad status leads to give_up, which
 * empties the slots, while the failed flag leads to fail_face, which keeps the surface and curves
 * as standalone geometry.
 */
#include "catia4/read/solids/brep/faces/face_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/solids/brep/faces/face_assembly.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/face_repairs/partial_degeneracy.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/entity_dumps.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int MASS_VALUES = 11;
// Lengths in millimetres, divided by units_factor before use so that they fit the model's units.
constexpr double CREATED_CURVE_TOL_MM = 0.001;
constexpr double PDEGEN_TOL_MM = 0.001;
constexpr int PARTNER_STEPS = 10;
constexpr int TRANSPARENT_FLAG = 0;
constexpr double OPACITY_VALUE = 100.0, OPACITY_ALPHA = 100.0;
enum { CURVE_NONE = 0, CURVE_ONE = 1 };

// Lives for one RD_face_CATIA call. The block, id map and accumulator belong to the caller; the
// value buffer is owned here and is released by give_up, fail_face or the successful end.
struct Face_Read {
    int model, face, lmat, layer, solid;
    int* gco_ids;
    GCO_Block* block;
    double* acc;
    int first = 0, ngco = 0;
    int surface = -1; // the base surface's gco id once read
    // Set for faults that spoil the face but not the geometry read so far; steps that return a bad
    // status are not recorded here.
    bool failed = false;
    Face_Values values{};
    char ident[IDENT_BUFFER] = "";
    int ident_length = 0;
    int loops = 0;
    // The number of edges the face's own values announce. It limits the counting pass and is
    // compared with the edges met.
    long long expected = 0;
    // Both run parallel, index k being the k-th edge, with -1 where nothing was read.
    std::vector<int> edges{}, curve_slots{};
};

// A hard failure: nothing counted; the slots written since entry are given up.
int give_up(Face_Read& r, int status)
{
    // The caller's *next is not written on this path, so the emptied ids are used again by
    // whatever is read next.
    abandon_slots(r.block, r.first, r.ngco, r.gco_ids);
    free_face_values(&r.values);
    return status;
}

bool read_values(Face_Read& r)
{
    // The byte length is widened before the multiplication, so a large lmat cannot overflow an
    // int.
    if (read_face_element_values(r.model, r.face, r.lmat, &r.values) != V4_OK ||
        !face_loop_counts(r.values.data, 8LL * r.lmat, &r.loops, &r.expected)) {
        print_error_message("Error: face %d data not read\n", r.face);
        return false;
    }
    return true;
}

int read_base_surface(Face_Read& r)
{
    int surface = 0, type = 0, ier = 0;
    get_face_base_surface_v4(&r.face, &surface, &type, &ier);
    if (ier != V4_OK) {
        print_error_message("Error: in identifying the base surface\n");
        return SURFACE_NOT_READ;
    }
    // The variable goes in as an element number and comes back as a gco id. r.surface is set only
    // after success, so it stays -1 until then.
    const int status = util_face_srf(r.model, &surface, r.layer, r.gco_ids, r.block, &r.ngco);
    if (status < 0) return status;
    r.surface = surface;
    if (debug_level == BREP_DEBUG_FACE)
        print_debug_message("Debug: in RD_face_CATIA after util_face_srf ngco %d\n", r.ngco);
    return BREP_OK;
}

// Pass 1: the face's edges counted, at most as many as its loops give.
int count_edges(Face_Read& r, int* count)
{
    *count = 0;
    // Zero asks for the first member; after that each member found is passed back to get the
    // following one.
    int previous = 0;
    for (int step = 0; step < MEMBER_WALK_STEPS; ++step) {
        int member = 0, end = 0, ier = 0;
        next_member_v4(&r.face, &previous, &member, &end, &ier);
        // A broken chain just ends the count here. The shortfall shows later, when recount
        // compares the edges read with the expected number.
        if (ier != V4_OK || end != 0) break;
        previous = member;
        // Tested before counting, so the total cannot pass the expected number: with 4 expected, a
        // fifth member brings the warning and the count stays 4.
        if (*count >= r.expected) {
            print_warn_message("Warning: More edges than in xmat for face %d\n", r.face);
            break;
        }
        int ptype, stype, lmat, lay, sho, col, coldef;
        if (entity_info(r.model, member, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) !=
            V4_OK) {
            print_error_message("Error:Edge %d processing failed \n", member);
            return EDGE_MEMBER_FAILED;
        }
        if (ptype != V4_CODE_EDGE) {
            print_error_message("Error: face %d edge %d is not edge\n", r.face, member);
            return EDGE_MEMBER_NOT_EDGE;
        }
        int curve = 0, kind = 0;
        cirmnp(&member, &curve, &kind, &ier);
        if (ier == V4_OK && kind > CURVE_ONE) {
            print_warn_message("Warning: edge %d has multiple geometric curves - not supported\n",
                               member);
            // Counting goes on so that further edges of this kind are also reported. read_edges
            // then reads nothing, and the base surface survives through fail_face.
            r.failed = true;
        }
        ++*count;
    }
    return BREP_OK;
}

// The edge's geometric curve: its gco id in this solid (read when needed), 0 for none.
int edge_curve(Face_Read& r, int edge, int* curve_id)
{
    *curve_id = 0;
    int curve = 0, kind = 0, ier = 0;
    cirmnp(&edge, &curve, &kind, &ier);
    // A failed lookup counts as no curve, which sends the edge on to share_or_create_curve.
    if (ier != V4_OK || kind == CURVE_NONE) return BREP_OK;
    const int entry = gco_id_of(r.gco_ids, curve);
    const int item_start = reader_state_v4.item_start;
    // The map alone is not enough: the entry must lie in this solid and its slot must really hold
    // a curve.
    if (entry >= item_start && brep_is_curve(r.block, entry)) {
        print_read_message("  geometric curve catid %d gco curve id %d already read\n", curve,
                           entry);
        *curve_id = entry;
        return BREP_OK;
    }
    if (debug_level == BREP_DEBUG_FACE)
        print_debug_message("gco_ids[jcrv] %d < item_start %d\n", entry, item_start);
    // An entry that names no curve of this solid is read again.
    if (entry >= item_start) set_gco_id(r.gco_ids, curve, -1);
    const int status =
        util_face_crv(r.model, &curve, r.layer, &r.values, r.gco_ids, r.block, &r.ngco);
    if (status < 0) return status;
    if (debug_level == BREP_DEBUG_TRACE) {
        print_gco_data(&r.block->gco_data[r.ngco - 1]);
        print_debug_message("Debug: in RD_face_CATIA after util_face_crv ngco %d\n", r.ngco);
    }
    *curve_id = curve;
    return BREP_OK;
}

// The curve of a matched partner: its (u,v) curve's curve link, or its edge's curve.
int partner_curve(Face_Read& r, int edge, int partner, int edge_slot, int previous)
{
    const int item_start = reader_state_v4.item_start;
    if (brep_slot_type(r.block, edge_slot) != GCO_EDGE) {
        print_error_message("Error: Matching edges - entity is not edge\n");
        print_error_message("Error: in face processing\n");
        return BREP_OK;
    }
    // util_dr_edge has just pointed this edge's entry at its new slot. When the chain closed on
    // the edge itself, previous brings back the slot of its earlier reading, whose curve is
    // wanted.
    if (previous > item_start) set_gco_id(r.gco_ids, partner, previous);
    const int p = gco_id_of(r.gco_ids, partner);
    int curve = -1, surface = 0;
    // Slots above r.first belong to the face being read and can still hold (u,v) curves, whose
    // curve link is used. Otherwise the slot should hold a finished GCO_Edge, which names its
    // curve in curvid. With neither, curve stays -1 and the face is given up.
    const GCO_Pcurve* uv = p > r.first ? brep_record<GCO_Pcurve>(r.block, p, GCO_PCURVE) : nullptr;
    const GCO_Edge* e = brep_record<GCO_Edge>(r.block, p, GCO_EDGE);
    if (uv)
        util_edge_get_links(uv, &surface, &curve);
    else if (e)
        curve = e->curvid;
    if (curve < 0) {
        print_error_message("Error: Matched edges - entity is not edge or curve\n");
        print_error_message("Error: in face processing\n");
        return FACE_READ_ERROR;
    }
    GCO_Pcurve* own = brep_record<GCO_Pcurve>(r.block, edge_slot, GCO_PCURVE);
    // The edge shares the partner's curve by its gco id; no slot is used and r.ngco does not move.
    util_edge_set_link(own, EDGE_LINK_CURVE, curve);
    print_read_message("Edge %d has existing created curve %d\n", edge, curve);
    return BREP_OK;
}

// A curve for an edge without one: a partner edge's of this solid, else one
// made from its (u,v) curve. *broken for a partner chain that cannot be walked.
int share_or_create_curve(Face_Read& r, int edge, int edge_slot, int previous, bool* broken)
{
    const int item_start = reader_state_v4.item_start;
    // Position 0 makes cisedg start from the edge itself; each later round continues from the
    // element found before.
    int position = 0;
    for (int j = 0; j < PARTNER_STEPS; ++j) {
        int next = 0, is_edge = 0, end = 0, ier = 0;
        cisedg(r.model, edge, position, &next, &is_edge, &end, &ier);
        if (debug_level == BREP_DEBUG_FACE)
            print_debug_message("Debug: in RD_face_CATIA cisedg - edge %d prevread %d icend %d "
                                "nextaddr %d gco_ids[nextaddr] %d j %d\n",
                                edge, previous, end, next, gco_id_of(r.gco_ids, next), j);
        if (ier != V4_OK) {
            print_error_message("Error: in locating edge corresponding curve\n");
            print_error_message("Error: in face processing\n");
            *broken = true;
            return ier;
        }
        // A partner is another edge already read into this solid. Edges not read yet are passed
        // over, since they have no curve to offer.
        const bool partner = end == 0 && is_edge == 1 && next > 0 && next != edge &&
                             gco_id_of(r.gco_ids, next) > item_start;
        // The chain closes at the first step, so no other element lies on it, yet the edge had a
        // slot in this solid before: it is met a second time and can take its own earlier curve.
        const bool itself = end != 0 && j == 0 && previous > item_start;
        if (partner || itself) return partner_curve(r, edge, next, edge_slot, previous);
        if (end != 0) break;
        position = next;
    }
    // The tolerance is 0.001 mm in model units; a units_factor of 25.4 gives about 0.000039.
    const double tol = CREATED_CURVE_TOL_MM / units_factor;
    const int status = util_create_face_crv(r.surface, edge_slot, tol, r.block, &r.ngco);
    if (debug_level == BREP_DEBUG_FACE)
        print_debug_message("Debug: in RD_face_CATIA after util_create_face_crv ngco %d\n", r.ngco);
    if (status == 0) {
        // The creation advanced r.ngco past the new curve, which is why its id is r.ngco - 1.
        util_edge_set_link(brep_record<GCO_Pcurve>(r.block, edge_slot, GCO_PCURVE), EDGE_LINK_CURVE,
                           r.ngco - 1);
        print_warn_message("Warning: edge %d has no geometric curve -", edge);
        print_message_continuation(" curve creation gco id %d\n", r.ngco - 1);
        return BREP_OK;
    }
    // Status 1 means no curve can be made, as for a collapsed edge. The edge then simply keeps no
    // curve link, and the face goes on.
    return status == 1 ? BREP_OK : status;
}

// Pass 2: per edge its curve, its edge slot and, without a curve, a partner's.
int read_edges(Face_Read& r, int count)
{
    r.edges.assign(static_cast<size_t>(count), -1);
    r.curve_slots.assign(static_cast<size_t>(count), -1);
    int previous_member = 0;
    for (int k = 0; k < count && !r.failed; ++k) {
        int edge = 0, end = 0, ier = 0;
        next_member_v4(&r.face, &previous_member, &edge, &end, &ier);
        if (debug_level == BREP_DEBUG_FACE) {
            print_debug_message("\n");
            print_message_continuation("Debug: in RD_face_CATIA - LOOP EDGES ngco %d\n", r.ngco);
            print_debug_message("Debug: in RD_face_CATIA jent %d jedp %d jedf %d iend %d ier %d\n",
                                r.face, previous_member, edge, end, ier);
        }
        if (ier != V4_OK || end != 0) {
            // Both lists are cut to the edges really read, because recount takes the size of
            // r.edges as the true number.
            r.edges.resize(static_cast<size_t>(k));
            r.curve_slots.resize(static_cast<size_t>(k));
            break;
        }
        previous_member = edge;
        // Has to be fetched before util_dr_edge, which overwrites the entry with the new slot.
        // Zero stands for an edge not read before.
        const int entry = gco_id_of(r.gco_ids, edge);
        const int previous = entry > 0 ? entry : 0;
        int curve = 0;
        int status = edge_curve(r, edge, &curve);
        if (status < 0) return status;
        // The last slot written, which is the curve only if one was just read. If r.ngco was 12
        // and a curve was added, this is 12; if the curve was reused, it is 11, some older slot.
        // fail_face therefore checks the slot's type before using it.
        r.curve_slots[k] = r.ngco - 1;
        if (debug_level == BREP_DEBUG_FACE)
            print_debug_message(
                "Debug: in RD_face_CATIA before util_dr_edge ngco %d jcrv %d edge %d\n", r.ngco,
                curve, edge);
        status = util_dr_edge(r.model, edge, r.surface, curve, r.layer, &r.values, r.gco_ids,
                              r.block, &r.ngco);
        if (debug_level == BREP_DEBUG_FACE)
            print_debug_message("Debug: in RD_face_CATIA after util_dr_edge ngco %d ier %d\n",
                                r.ngco, status);
        if (status < 0) return status;
        r.edges[k] = r.ngco - 1;
        // Must come before a curve is created, since that curve is traced on the surface from
        // these same (u,v) points.
        if (catia4_driver_settings.cont) util_edge_uv_to_knots(r.block, r.surface, r.edges[k]);
        if (curve != 0) continue;
        bool broken = false;
        status = share_or_create_curve(r, edge, r.edges[k], previous, &broken);
        // A partner chain that cannot be walked fails the face, not the read.
        if (broken)
            r.failed = true;
        else if (status != BREP_OK)
            return status;
    }
    return BREP_OK;
}

// The values read again (the edge reads used the buffer) and the loop counts
// matched with the edges met.
void recount(Face_Read& r)
{
    if (!read_values(r)) {
        r.failed = true;
        return;
    }
    const long long N = static_cast<long long>(r.edges.size());
    if (N == r.expected) return;
    print_warn_message("Warning: face %d edge count not consistent\n", r.face);
    // With a single loop the whole difference belongs to it and its count can be corrected. With
    // several loops nothing tells which one is off, so the face fails.
    if (r.loops >= 2 || r.loops < 1) {
        r.failed = true;
        return;
    }
    // The loop's edge count is a 16-bit number with the high byte first: 300 edges are stored as 1
    // and 44. util_build_face reads the same buffer and so sees the corrected count.
    r.values.data[2] = static_cast<unsigned char>((N >> 8) & 0xFF);
    r.values.data[3] = static_cast<unsigned char>(N & 0xFF);
    r.expected = N;
}

void assemble(Face_Read& r)
{
    const int f = r.ngco;
    if (util_build_face(r.values.data, 8LL * r.lmat, &r.ngco, r.layer, r.solid, r.edges.data(),
                        static_cast<int>(r.edges.size()), r.block, r.gco_ids) == 0)
        return;
    // After a failed build, slots below f may have lost their entity but still name an element.
    // Their map entries are cleared so that a later face does not take an empty slot for a
    // finished edge or curve.
    for (int id = r.first; id < f && id < r.block->max_ents; ++id) {
        GCO_Data& s = r.block->gco_data[id];
        if (s.entity || s.he_id < 0) continue;
        // An entry that has since moved to another slot is left alone.
        if (gco_id_of(r.gco_ids, s.he_id) == id) set_gco_id(r.gco_ids, s.he_id, -1);
        s.he_id = -1;
    }
    print_error_message("Error: in reading face data - catia id %d\n", r.face);
    r.failed = true;
}

void add_mass_properties(Face_Read& r, int f)
{
    double props[MASS_VALUES];
    int ier = 0;
    get_mass_properties_v4(&r.model, &r.face, props, &ier);
    if (ier != V4_OK) {
        print_warn_message("Warning: No mass props available for face %s\ncatia id %d\n", r.ident,
                           r.face);
        return;
    }
    // The area fills the first two values, followed by the centre of gravity in x, y and z.
    const double a = props[0], values[5] = {a, a, props[1], props[2], props[3]};
    add_named_double_array_attribute(r.block->gco_data, f, GCO_ATTR_MPROPS_CODE,
                                     GCO_ATTR_MPROPS_NAME, 5, values);
    if (r.acc) {
        // A negative acc[1] means that no face has been added yet; it is set to 0 before the first
        // sum.
        if (r.acc[1] < 0) r.acc[1] = 0;
        r.acc[0] += a;
        r.acc[1] += a;
        // Centres are summed weighted by area, so dividing by acc[0] gives the common centre.
        // Areas 2 at x = 1 and 6 at x = 5 sum to 32, and 32 / 8 = 4.
        for (int c = 0; c < 3; ++c) r.acc[2 + c] += a * props[1 + c];
    }
    print_read_message("Mass props for face %s catia id %d\n", r.ident, r.face);
    print_read_message("    Surface Area %g\n", a);
    print_read_message("    X c.o.g.     %g\n", props[1]);
    print_read_message("    Y c.o.g.     %g\n", props[2]);
    print_read_message("    Z c.o.g.     %g\n", props[3]);
}

// The face made: its map entry, opacity, tag, mass properties and repair.
void decorate(Face_Read& r, int f)
{
    set_gco_id(r.gco_ids, r.face, f);
    r.block->gco_data[f].he_id = r.face;
    int flag = 1, ier = 0;
    get_solid_subrecord_value_v4(&r.model, &r.face, &flag, &ier);
    // Opacity is set only when the value was read and is 0; a failed lookup leaves the face
    // without the attribute.
    if (ier == V4_OK && flag == TRANSPARENT_FLAG)
        add_render_attributes_cat(r.block->gco_data, f, OPACITY_VALUE, OPACITY_ALPHA,
                                  RENDER_OPACITY);
    if (r.ident_length > 0) add_tag_attribute(r.block->gco_data, f, r.ident);
    if (catia4_solid_settings.mprops) add_mass_properties(r, f);
    print_read_message("  face processing complete  gco id %d\n", f);
    const Catia4_Driver_Settings& s = catia4_driver_settings;
    if (s.pdegen) {
        // A setting above 0 and up to 1 is used as it stands; others, such as 0 or 2, fall back to
        // the default converted to model units.
        const double tol = s.pdegen_tolerance > 0 && s.pdegen_tolerance <= 1
                               ? s.pdegen_tolerance
                               : PDEGEN_TOL_MM / units_factor;
        util_face_pdegen(r.block, f, tol);
    }
}

// A face failure: its surface and the curves read for it become standalone.
int fail_face(Face_Read& r, int* next)
{
    // r.surface is valid here, because this function is reached only after the base surface was
    // read.
    set_slot_usage(r.block, r.surface, 'n');
    for (int c : r.curve_slots) {
        if (c <= 0 || c >= r.ngco) continue;
        const int t = brep_slot_type(r.block, c);
        // The type test drops edge slots and surfaces that curve_slots may name when no new curve
        // was read for an edge.
        if (t == GCO_PCURVE || t == GCO_STRING || t == GCO_CONIC) set_slot_usage(r.block, c, 'n');
    }
    free_face_values(&r.values);
    *next = r.ngco;
    return FACE_FAILED;
}

} // namespace

void start_face_accumulator(double* accumulator)
{
    // The -1 in the second place marks an accumulator without faces, which add_mass_properties
    // looks for.
    const double fresh[FACE_ACCUMULATOR_SIZE] = {0.0, -1.0, 0.0, 0.0, 0.0};
    std::memcpy(accumulator, fresh, sizeof fresh);
}

int RD_face_CATIA(int model, int face, int lmat, int layer, int solid, int* gco_ids,
                  GCO_Block* block, int* next, double* accumulator)
{
    Face_Read r{model, face, lmat, layer, solid, gco_ids, block, accumulator};
    r.first = r.ngco = *next;
    if (debug_level == BREP_DEBUG_TRACE || debug_level == BREP_DEBUG_FACE_TRACE) {
        print_debug_message("\n");
        print_message_continuation("Debug: in RD_face_CATIA ngco %d\n", r.ngco);
    }
    if (!start_face_values(&r.values)) {
        print_error_message("Error: Failure to allocate memory for face read\n");
        return FACE_NO_MEMORY;
    }
    r.ident_length = element_identifier(model, face, r.ident, IDENT_BUFFER);
    print_read_message("Catia face entity %d  %s  layer %d\n", face, r.ident, layer);
    // A failure is only noted at this point, so that the base surface is still read and can be
    // kept by fail_face.
    r.failed = !read_values(r);
    int status = read_base_surface(r);
    if (status != BREP_OK) return give_up(r, status);
    if (r.failed) return fail_face(r, next);
    int count = 0;
    status = count_edges(r, &count);
    if (status != BREP_OK) return give_up(r, status);
    status = read_edges(r, count);
    if (status != BREP_OK) return give_up(r, status);
    if (!r.failed) recount(r);
    // The face takes the first id after its edges and curves. It is saved now because building the
    // face moves r.ngco on.
    const int f = r.ngco;
    if (!r.failed) assemble(r);
    if (r.failed) return fail_face(r, next);
    decorate(r, f);
    free_face_values(&r.values);
    *next = r.ngco;
    return BREP_OK;
}

void reset_entity_marks(const GCO_Block* block, int first, int end, int* gco_ids)
{
    // The range is cut to 0 and max_ents, so an end beyond the block's size is allowed.
    for (int id = std::max(first, 0); id < end && id < block->max_ents; ++id) {
        const int element = block->gco_data[id].he_id;
        const int entry = gco_id_of(gco_ids, element);
        // Only entries that name a slot of the range: a created curve's he_id
        // is its surface's gco id, not an element.
        if (element > 0 && entry >= first && entry < end) set_gco_id(gco_ids, element, -1);
    }
}

void abandon_slots(GCO_Block* block, int first, int end, int* gco_ids)
{
    // The map has to be cleared first, because the elements are found through the he_id of slots
    // that are still filled.
    reset_entity_marks(block, first, end, gco_ids);
    for (int id = std::max(first, 0); id < end && id < block->max_ents; ++id)
        empty_brep_slot(block->gco_data, id);
}
