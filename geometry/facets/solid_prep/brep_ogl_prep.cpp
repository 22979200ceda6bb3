/*
 * Brings one solid of a block into the form the faceting needs, changing the block in place.
 * Vertex positions are corrected first, then each face has its edges split at degeneracies, its
 * edge data completed and its surface converted. The solid is validated next, and only a solid
 * still live goes on to have double edges and single-edge domains resolved. Steps may enlarge the
 * block or replace entities, so records are looked up again by id after such calls. Some failures
 * stop the run at once, others let the remaining faces be processed and show in the final result.
 */
#include "geometry/facets/solid_prep/brep_ogl_prep.h"

#include <algorithm>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/analytic_srev.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/facets/base_surface/base_surface_facets.h"
#include "geometry/facets/solid_prep/ogl_work_reload.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kVertexTol = 1e-4;
// A block of 200 entities with room for 600 is asked to grow by 400, giving five times the entity
// count.
constexpr int kGrowFactor = 5;
constexpr int kFaceRoom = 6;

// A negative he_id marks a slot as dead even if its header and entity are still there.
// prepare_brep_for_ogl retires a rejected solid that way.
bool live(const GCO_Block* b, int id, int type)
{
    if (id < 0 || id >= b->num_ents) return false;
    const GCO_Data& s = b->gco_data[id];
    return s.he_id >= 0 && s.header && s.entity && s.header->entity_type == type;
}

bool live_solid(const GCO_Block* b, int id)
{
    return live(b, id, GCO_BREP) || live(b, id, GCO_OPEN_SOLID);
}

bool grow(GCO_Block* b, int n)
{
    if (expand_gco_block(b, n) == 0) return true;
    print_error_message("Error in gco_block increase for %d entities\n", n);
    return false;
}

bool pre_grown_mode(int mode)
{
    return mode == GCO_BLOCK_NX || mode == GCO_BLOCK_FACE_FACETS || mode == 8 || mode == 9 ||
           mode == GCO_BLOCK_BRIDGE;
}

// The solid's face ids, taken once (the face steps may grow the block).
std::vector<int> solid_faces(const GCO_Block* b, int solid_id)
{
    // Open solids are read through the same GCO_Brep layout, as live_solid accepts both kinds.
    const GCO_Brep* s = static_cast<const GCO_Brep*>(b->gco_data[solid_id].entity);
    const size_t n = brep_face_count(s);
    return std::vector<int>(s->faceid, s->faceid + n);
}

// Edge data of one face: the missing uses only, or the whole face anew.
bool face_edge_data(GCO_Block* b, int face_id)
{
    GCO_Face* f = static_cast<GCO_Face*>(b->gco_data[face_id].entity);
    // A first entry that is set means the face already has edge data. The first gap among the
    // others then has the simple data regenerated, and that one call decides the result.
    if (f->edgecurve && face_entry_count(f) > 0 && f->edgecurve[0]) {
        const size_t total = face_entry_count(f);
        for (size_t k = 1; k < total; ++k)
            if (!f->edgecurve[k]) return regenerate_face_simple_edge_data(b, face_id) == 0;
        return true;
    }
    // Kept so that the fallback below can put it back: the face must leave with the he_id it came
    // with.
    const int he_id = b->gco_data[face_id].he_id;
    int uc = 0, vc = 0;
    UvBox box{};
    surface_degenerate_flags_default(b->gco_data, f->surfid, &uc, &vc, &box);
    if (generate_face_edge_data(b, face_id, face_edge_data_tolerance(uc, vc), 1) == 0) return true;
    if (regenerate_face_edge_data(b, face_id) != 0) return false;
    b->gco_data[face_id].he_id = he_id;
    print_warn_message("Warning - Using Simplified Edge Curves");
    print_warn_message(" For Face id - %d\n", face_id);
    return true;
}

// The face's surface made an srev or psurface. false when that fails.
bool convert_face_surface(GCO_Block* b, int face_id)
{
    const GCO_Face* f = static_cast<GCO_Face*>(b->gco_data[face_id].entity);
    const int sid = f->surfid;
    // A face without a usable surface record counts as success, as does a surface kind not listed
    // below.
    if (sid <= 0 || sid >= b->num_ents || !b->gco_data[sid].header || !b->gco_data[sid].entity)
        return true;
    GCO_Data* slots = b->gco_data;
    switch (slots[sid].header->entity_type) {
    case GCO_RSURFACE:
        if (rsurface_face_to_psurface(slots, face_id, sid) == 0) return true;
        print_error_message("Error in conversion of rsurface to psurf\n");
        return false;
    case GCO_CYLINDER:
        if (cylinder_face_to_srev(slots, face_id, sid) == 0) return true;
        print_error_message("Error in conversion of cylinder to srev\n");
        return false;
    case GCO_CONE:
        if (cone_face_to_srev(b, face_id, sid) == 0) return true;
        print_error_message("Error in conversion of cone to srev\n");
        return false;
    case GCO_SPHERE:
        if (sphere_face_to_srev(slots, face_id, sid) == 0) return true;
        print_error_message("Error in conversion of sphere to srev\n");
        return false;
    case GCO_TORUS:
        if (torus_face_to_srev(slots, face_id, sid) == 0) return true;
        print_error_message("Error in conversion of torus to srev\n");
        return false;
    default: return true;
    }
}

// Step 3 on one face: 0, -1 at once, or 1 (go on, result failed).
int prepare_face(GCO_Block* b, int face_id)
{
    // Room is made before the split: with 95 entities and space for 100, 95 + 6 exceeds 100 and
    // the block grows.
    if (b->max_ents < b->num_ents + kFaceRoom && !grow(b, kFaceRoom)) return -1;
    // The split reports the new entity count through n, and num_ents takes it only on success.
    int n = b->num_ents;
    if (split_edges_at_degeneracy(face_id, b, &n) != 0) {
        print_error_message("Error processing degenerate face\n");
        return -1;
    }
    b->num_ents = n;
    // A failure here does not skip the surface conversion. Either failure gives 1, so the caller
    // goes on to the next face but returns -1 in the end.
    int rc = face_edge_data(b, face_id) ? 0 : 1;
    if (!convert_face_surface(b, face_id)) rc = 1;
    return rc;
}

// Edges used twice by the face resolved, the scan resumed where an edge left.
void resolve_double_edges(GCO_Block* b, int face_id)
{
    size_t total = face_entry_count(static_cast<GCO_Face*>(b->gco_data[face_id].entity));
    for (size_t k = 0; k < total; ++k) {
        const GCO_Face* f = static_cast<GCO_Face*>(b->gco_data[face_id].entity);
        // Entries of zero or less name no edge, so two of them are not a repeated edge.
        const int e = f->edgeptr[k];
        if (e <= 0) continue;
        for (size_t m = k + 1; m < total; ++m) {
            if (f->edgeptr[m] != e) continue;
            if (process_double_edge_vertices(b, e) != 0) {
                print_error_message("Error in removal of double edge for OGL processing\n");
                continue;
            }
            // The call may have changed the face and its entry count, so both are read again
            // before position k is compared.
            f = static_cast<GCO_Face*>(b->gco_data[face_id].entity);
            total = face_entry_count(f);
            if (k < total && f->edgeptr[k] != e) {
                // The outer loop's increment brings k back to the same position, where a different
                // edge now stands. At k = 0 the unsigned value wraps and the increment returns it
                // to 0.
                --k; // resume at this position
                break;
            }
        }
    }
}

// Single-edge domains split. false when the block cannot grow.
bool resolve_single_bounds(GCO_Block* b, int face_id)
{
    const GCO_Face* f = static_cast<GCO_Face*>(b->gco_data[face_id].entity);
    bool single = false;
    for (int d = 0; d < f->ndom && !single; ++d) single = f->nedges[d] == 1;
    if (!single) return true;
    // Room is reserved for all domains, not just the single-edge ones: a face with 2 domains needs
    // 6 free entries.
    const int need = 3 * f->ndom;
    if (b->max_ents < b->num_ents + need && !grow(b, need)) return false;
    int n = b->num_ents;
    // A failed split is reported but does not stop the preparation or change its result. Only a
    // failed growth returns false.
    if (split_single_edge_face(b, face_id, &n) != 0)
        print_error_message("Error in OGL processing for single bound\n");
    else
        b->num_ents = n;
    return true;
}

} // namespace

double face_edge_data_tolerance(int u_code, int v_code)
{
    // With surf_facet_tol 0.01 the tolerance is 0.001; with 0.0001 the floor of 5e-5 applies.
    double tol = std::max(5e-5, 0.1 * surf_facet_tol);
    const double cap = 1e-4 / units_factor;
    // The cap is applied last and so overrides the floor: at units_factor 10 a degenerate surface
    // gets 1e-5.
    if ((u_code != 0 || v_code != 0) && tol > cap) tol = cap;
    return tol;
}

int prepare_brep_for_ogl(GCO_Block* b, int solid_id)
{
    // Phase 1: room for the splits and validation of a working block.
    if (pre_grown_mode(b->block_mode) && b->max_ents < kGrowFactor * b->num_ents &&
        !grow(b, kGrowFactor * b->num_ents - b->max_ents))
        return -1;
    // Phase 2: vertex positions.
    for (int id = 0; id < b->num_ents; ++id)
        if (live(b, id, GCO_VERTEX) &&
            static_cast<GCO_Vertex*>(b->gco_data[id].entity)->solid == solid_id)
            fix_vertex_position(b, id, kVertexTol);
    // An id that is no live solid is not an error, and returns 0 after the vertex pass.
    if (!live_solid(b, solid_id)) return 0;
    // Phase 3: splits, edge data and surfaces face by face.
    int result = 0;
    for (int face_id : solid_faces(b, solid_id)) {
        // The id list is a copy, so a face may have died since it was taken.
        if (!live(b, face_id, GCO_FACE)) continue;
        const int rc = prepare_face(b, face_id);
        if (rc < 0) return -1;
        if (rc > 0) result = -1;
    }
    // Phase 4: validation.
    if (live_solid(b, solid_id) && validate_solid_faces_block(b, solid_id) != 0) {
        print_error_message("Error - solid %d is not acceptably defined\n", solid_id);
        // Retires the solid, so that later live_solid tests on this id fail.
        b->gco_data[solid_id].he_id = -1;
        return -1;
    }
    // Validation can succeed and still leave no live solid. The result of the face steps is then
    // returned without the last phase.
    if (!live_solid(b, solid_id)) return result;
    // Phase 5: double edges and single bounds.
    for (int face_id : solid_faces(b, solid_id)) {
        if (!live(b, face_id, GCO_FACE)) continue;
        // Double edges go first because resolving them can change the entries that the single-edge
        // test then counts.
        resolve_double_edges(b, face_id);
        if (!resolve_single_bounds(b, face_id)) return -1;
    }
    return result;
}
