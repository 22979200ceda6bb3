/*
 * Prepares the faces of solids in place, in two separate passes. The first converts ruled
 * surfaces, makes loops consistent on closed degenerate ones, turns flat patches into planes, and
 * then cuts revolved faces whose conic generator spans more than half a turn. New faces are
 * collected per shell and written into the solid's face list only after all shells have been
 * walked. The second pass removes small end patches and adjusts surfaces of revolution and the
 * like to their faces. Converted surfaces keep their slot id, so faces that refer to them need no
 * update.
 */
#include "fixer/core/bridge_face_prep.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/core/end_patches.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/degenerate_sides.h"
#include "geometry/face_split/face_split_services.h"
#include "geometry/surfaces/conversion/ruled_surfaces.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/edits/surface_setters.h"
#include "geometry/topology/face_positions.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

double model_units(double millimetres)
{
    return millimetres / (units_factor > 0.0 ? units_factor : 1.0);
}

// The record of slot id replaced by a surface of another kind.
void replace_surface(GCO_Block* block, int id, void* record, int type)
{
    // The old record is freed before the slot is overwritten, as its pointer would be lost
    // afterwards. The new record must therefore be complete and share nothing with the old one;
    // from here on the slot holds it.
    free_gco_entity(block->gco_data, id);
    block->gco_data[id].entity = record;
    block->gco_data[id].header->entity_type = static_cast<unsigned char>(type);
}

void rsurface_as_psurface(GCO_Block* block, int surface)
{
    auto* rs = fixer_record<GCO_Rsurface>(block, surface, GCO_RSURFACE);
    GCO_Psurface* ps = nullptr;
    // If the conversion fails or yields nothing, the surface stays as it was and the later steps
    // see the old type.
    if (rs && rsurface_to_ruled_psurface(rs, &ps) == 0 && ps)
        replace_surface(block, surface, ps, GCO_PSURFACE);
}

void psurface_as_plane(GCO_Block* block, int surface)
{
    auto* ps = fixer_record<GCO_Psurface>(block, surface, GCO_PSURFACE);
    GCO_Plane* plane = nullptr;
    // Only a 2 by 2 net is tried, and it must be flat to within a millionth of a millimetre. A
    // larger net is left alone even if it is flat.
    if (ps && ps->ncols == 2 && ps->nrows == 2 &&
        psurface_to_plane(ps, &plane, model_units(1e-6)) == 0 && plane)
        replace_surface(block, surface, plane, GCO_PLANE);
}

// A closed surface with a degenerate side gets the face's loops made
// consistent across it.
void fix_degenerate_loops(GCO_Block* block, int face_id, int surface, int* num_ents)
{
    int ucode = 0, vcode = 0, uclosed = 0, vclosed = 0;
    UvBox box{}, closed_box{};
    surface_degenerate_flags(block->gco_data, surface, 1e-6, &ucode, &vcode, &box);
    // Both conditions are needed: closed in at least one direction and degenerate in at least one.
    // If the closure test itself fails, the face is left unchanged without a message.
    if (check_surface_closed(block->gco_data, surface, &uclosed, &vclosed, &closed_box) != 0 ||
        !(uclosed || vclosed) || !(ucode || vcode))
        return;
    if (process_degenerate_surface_edges(block, face_id, uclosed, vclosed, ucode, vcode,
                                         num_ents) != 0)
        print_warn_message("Unable to check degenerate surface id %d for vertex loop\n", surface);
}

void prepare_face(GCO_Block* block, int face_id, int* num_ents)
{
    const int surface = fixer_face_surface(block, face_id);
    if (surface < 0) return;
    // The ruled surface is converted first so that the plane test can also catch a flat one. The
    // id read above stays valid because the conversions replace the record within its slot.
    rsurface_as_psurface(block, surface);
    fix_degenerate_loops(block, face_id, surface, num_ents);
    psurface_as_plane(block, surface);
}

} // namespace

namespace {

// ---- the split pass

// The generator parameter at which a face on a surface of revolution is cut:
// the middle of its conic generator when that spans more than half a turn.
bool srev_split_parameter(GCO_Block* block, int face_id, double* parameter)
{
    const int surface = fixer_face_surface(block, face_id);
    const auto* srev = fixer_record<GCO_Srev>(block, surface, GCO_SREVOLUTION);
    if (!srev || !srev->generator || srev->generator->curve_type != GCO_CONIC ||
        !srev->generator->curve)
        return false;
    const auto* conic = static_cast<const GCO_Conic*>(srev->generator->curve);
    // A generator from 0 to 2 pi is cut at pi and one from 0 to 1.2 pi at 0.6 pi, while one of
    // exactly pi is not cut. The curve may be read as a conic only because its type was tested
    // above.
    if (!(conic->end_angle - conic->start_angle > kPi)) return false;
    *parameter = 0.5 * (conic->start_angle + conic->end_angle);
    return true;
}

// A failed split is counted and the pass goes on; an abort stops the pass for the solid and,
// through it, fix_solid_ps.
enum Split_Outcome { SPLIT_DONE, SPLIT_FAILED, SPLIT_ABORT };

// The face's surface-check points handed on to its pieces.
int apportion_check_points(GCO_Block* block, int face_id, const std::vector<int>& pieces,
                           GCO_Block* before)
{
    std::vector<int> list;
    list.push_back(face_id);
    list.insert(list.end(), pieces.begin(), pieces.end());
    if (list.size() != pieces.size() + 1) {
        print_error_message("Memory allocation error in surface split process for face %d\n",
                            face_id);
        return -1;
    }
    apportion_surface_check_data(block, list.data(), static_cast<int>(list.size()), before, 0);
    return 0;
}

// Splits one face at the parameter; its new faces are appended to `pieces`.
Split_Outcome split_face(GCO_Block* block, int face_id, double parameter, int* num_ents,
                         std::vector<int>* pieces)
{
    GCO_Block before{};
    bool check_points = false;
    const GCO_Face* face = fixer_face(block, face_id);
    // The check data must be brought up to date and the surface copied before the split. If the
    // update fails, the face is still split, but no points are shared out.
    if (surf_check && face != nullptr && update_face_surface_check_data(block, face_id) == 0) {
        // The split frees the face's surface; the check points are shared out on a copy of it.
        const int surface = face->surfid;
        if (copy_entity_list(block->gco_data, &surface, 1, &before) != 0) return SPLIT_ABORT;
        check_points = true;
    }
    // Room for far more pieces than a cut along one line can make of the face's loops.
    std::vector<int> ids(4 * face_position_count(face) + 16, -1);
    int count = 0;
    const int rc = split_face_at_iso_param(block, face_id, 1, parameter, num_ents, &count,
                                           ids.data(), static_cast<int>(ids.size()));
    // A failed split reports no pieces, and the count is held to the size of ids, so the range
    // copied below cannot run past the array.
    count = rc == 0 && count > 0 ? std::min(count, static_cast<int>(ids.size())) : 0;
    std::vector<int> made(ids.begin(), ids.begin() + count);
    Split_Outcome outcome = rc == 0 ? SPLIT_DONE : SPLIT_FAILED;
    if (count > 0 && check_points && apportion_check_points(block, face_id, made, &before) != 0)
        outcome = SPLIT_ABORT;
    free_gco_block(&before);
    // The pieces are handed over even on an abort, because the faces already exist in the block
    // and the caller still has to attach them to the solid.
    pieces->insert(pieces->end(), made.begin(), made.end());
    return outcome;
}

} // namespace

// faceid is one flat list, shell after shell, with nfaces giving each shell's share. With nfaces
// {2, 3}, faces a b c d e, and x added to the first shell and y to the second, the list becomes a
// b x c d e y and nfaces {3, 4}.
int append_split_faces(GCO_Brep* solid, const std::vector<std::vector<int>>& added)
{
    size_t total = 0, extra = 0;
    if (!solid || static_cast<int>(added.size()) < solid->nshells) return -1;
    for (int s = 0; s < solid->nshells; ++s) {
        total += solid->nfaces[s] > 0 ? solid->nfaces[s] : 0;
        extra += added[s].size();
    }
    if (extra == 0) return 0;
    // Allocated with malloc because the list is released with free, as the old one is below.
    // Nothing in the solid has changed yet if this fails.
    auto* faceid = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (total + extra)));
    if (!faceid) return -1;
    size_t from = 0, to = 0;
    for (int s = 0; s < solid->nshells; ++s) {
        // Read before nfaces[s] is raised below, so that only the old faces are copied from the
        // old list. A negative count is taken as 0.
        const int n = solid->nfaces[s] > 0 ? solid->nfaces[s] : 0;
        for (int k = 0; k < n; ++k) faceid[to++] = solid->faceid[from++];
        for (int id : added[s]) faceid[to++] = id;
        solid->nfaces[s] = n + static_cast<int>(added[s].size());
    }
    std::free(solid->faceid);
    solid->faceid = faceid;
    return 0;
}

namespace {

// The split pass of one solid. 0, or -1 to stop.
int split_solid_faces(GCO_Block* block, int solid_id, int* num_ents)
{
    GCO_Brep* solid = fixer_solid(block, solid_id);
    std::vector<std::vector<int>> added(solid->nshells > 0 ? solid->nshells : 0);
    int failures = 0, first = 0;
    for (int s = 0; s < solid->nshells; ++s) {
        const int n = solid->nfaces[s] > 0 ? solid->nfaces[s] : 0;
        // first is the shell's offset in the flat list. The list and the counts stay unchanged
        // during the walk, so the offsets hold and new pieces are not themselves cut in this pass.
        for (int k = first; k < first + n; ++k) {
            double parameter;
            if (!srev_split_parameter(block, solid->faceid[k], &parameter)) continue;
            const Split_Outcome outcome =
                split_face(block, solid->faceid[k], parameter, num_ents, &added[s]);
            if (outcome == SPLIT_ABORT) {
                // Faces made before the abort are still entered in the solid, so they are not left
                // without a shell.
                append_split_faces(solid, added);
                return -1;
            }
            failures += outcome == SPLIT_FAILED;
        }
        first += n;
    }
    const int rc = append_split_faces(solid, added);
    if (failures > 0)
        print_warn_message("There were %d failures processing faces in fix_solid_ps for solid %d\n",
                           failures, solid_id);
    return rc;
}

} // namespace

int fix_solid_ps(GCO_Block* block, int* num_ents)
{
    if (!block || !num_ents) return -1;
    // Fixed before the loop: splitting can raise *num_ents, and the entities it adds are not
    // visited.
    const int count = std::min(*num_ents, block->num_ents);
    for (int id = 0; id < count; ++id) {
        if (block->gco_data[id].he_id < 0 || fixer_slot_type(block, id) != GCO_BREP) continue;
        const GCO_Brep* solid = fixer_solid(block, id);
        const int nfaces = static_cast<int>(brep_face_count(solid));
        // All faces of the solid are prepared before the first one is split, so a cut works on
        // loops and surfaces that have already been through the conversions.
        for (int f = 0; f < nfaces; ++f) prepare_face(block, solid->faceid[f], num_ents);
        if (split_solid_faces(block, id, num_ents) != 0) return -1;
    }
    return 0;
}

namespace {

// ---- small patches

void trim_psurface_end_patches(GCO_Block* block, int surface, double tol)
{
    auto* ps = fixer_record<GCO_Psurface>(block, surface, GCO_PSURFACE);
    if (!ps || ps->kind != 'n') return;
    // The trim works on the record itself, so the sizes are noted beforehand; comparing them is
    // how a change is detected and reported.
    const int ncols = ps->ncols, nrows = ps->nrows;
    trim_small_end_patches(ps, tol);
    if (ps->ncols != ncols || ps->nrows != nrows)
        print_info_message("Surface %s %d has been modified to avoid small patches\n",
                           source_id_label, block->gco_data[surface].he_id);
}

void fix_face_patches(GCO_Block* block, int face_id, double tol)
{
    const int surface = fixer_face_surface(block, face_id);
    if (surface < 0) return;
    // The type is read again after this call, so a ruled surface that was just converted goes
    // through the end patch trim as well.
    rsurface_as_psurface(block, surface);
    // The helpers' results are not needed: what they cannot fix stays as it was.
    switch (fixer_slot_type(block, surface)) {
    case GCO_PSURFACE: trim_psurface_end_patches(block, surface, tol); break;
    case GCO_SREVOLUTION:
        // The generator is fitted to the axis before the surface is extended, so the extension
        // starts from the corrected generator.
        fit_face_srev_generator_to_axis(block, face_id, tol);
        extend_srev_to_face(block, face_id);
        break;
    case GCO_TCYLINDER: extend_tcyl_to_face(block, face_id); break;
    default: break;
    }
}

} // namespace

int fix_small_patches(GCO_Block* block, int count)
{
    if (!block) return 0;
    const double tol = model_units(0.001);
    const int n = std::min(count, block->num_ents);
    for (int id = 0; id < n; ++id) {
        if (block->gco_data[id].he_id < 0) continue;
        switch (fixer_slot_type(block, id)) {
        case GCO_FACE: fix_face_patches(block, id, tol); break;
        // Surfaces of revolution are also visited through their own slots, which reaches those
        // that no face uses. One that does lie under a face is treated twice, in the order of the
        // slot ids.
        case GCO_SREVOLUTION:
            snap_generator_ends_to_axis(fixer_record<GCO_Srev>(block, id, GCO_SREVOLUTION), tol);
            break;
        default: break;
        }
    }
    return 0;
}
