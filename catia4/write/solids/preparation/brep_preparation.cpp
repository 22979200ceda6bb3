// The preparation sequence and its three short passes: the simplification of face surfaces, the
// marking of the faces of solids and the final conversion of every surface to a psurface.
#include "catia4/write/solids/preparation/brep_preparation.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "catia4/write/solids/preparation/face_surface_trimming.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "catia4/write/solids/solid_settings.h"
#include "catia4/write/write_settings.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int BLOCK_ROOM_FACTOR = 5; // capacity wanted: five times the slots in use ...
constexpr int BLOCK_ROOM_MIN = 1000; // ... and at least this many
constexpr int BLOCK_GROWTH_FACTOR = 2;
constexpr double SIMPLIFY_TOL_MM = 0.01;
constexpr double SEW_TOL_FRACTION = 1e-5; // of the model dimension
constexpr int DEBUG_MASKS = 4;
constexpr int DEBUG_FIX_SOLIDE = 11;

// ---- simplification

// Every face of the model, live or not, by surface: a face outside the solids on a surface that
// a solid's face has converted must follow it too.
std::unordered_map<int, std::vector<int>> faces_by_surface(const GCO_Block* model)
{
    std::unordered_map<int, std::vector<int>> by_surface;
    for (int id = 0; id < model->num_ents; ++id)
        if (const GCO_Face* face = block_face(model, id)) by_surface[face->surfid].push_back(id);
    return by_surface;
}

// Every face on a converted surface follows it: reversed with it, its edge data made again.
void follow_converted_surface(GCO_Block* model, const std::vector<int>& faces, int sense)
{
    for (int face_id : faces) {
        GCO_Face* face = block_face(model, face_id);
        if (!face) continue;
        if (sense == -1) reverse_face_sense(face);
        if (generate_face_edge_data_alt(model, face_id) != 0)
            print_error_message("ERROR : Failure to create uv edges for simplified face %d \n",
                                face_id);
    }
}

} // namespace

int simplify_face_surfaces_catia(GCO_Block* model, double tol)
{
    if (!model || !model->gco_data) return 0;
    const std::unordered_map<int, std::vector<int>> by_surface = faces_by_surface(model);
    for (int id = 0; id < model->num_ents; ++id)
        for (int face_id : solid_face_ids(solid_record(model, id))) {
            const GCO_Face* face = block_face(model, face_id);
            int sense = 1;
            if (!face || simplify_psurface_slot(model, face->surfid, tol, &sense) == 0) continue;
            follow_converted_surface(model, by_surface.at(face->surfid), sense);
        }
    // Free psurfaces: converted alone, no face to follow.
    for (int id = 0; id < model->num_ents; ++id) {
        const GCO_Data& slot = model->gco_data[id];
        int sense = 1;
        if (block_entity_type(model, id) == GCO_PSURFACE && slot.header->usage == USAGE_FREE)
            simplify_psurface_slot(model, id, tol, &sense);
    }
    return 0;
}

// ---- marking the faces of solids

namespace {

// No edges, or edges without geometry only: a reference that is not 0 keeps the face (a vertex
// loop's negative one included).
bool face_without_edges(const GCO_Block* model, int face_id)
{
    const GCO_Face* face = block_face(model, face_id);
    if (!face) return false;
    const int total = face_entry_total(face);
    for (int k = 0; k < total; ++k)
        if (face->edgeptr[k] != 0) return false;
    return true;
}

// Faces without edges leave the solid's list, shell by shell (their slots stay).
void drop_faces_without_edges(GCO_Block* model, GCO_Brep* brep)
{
    int total = static_cast<int>(brep_face_count(brep));
    int start = 0;
    for (int shell = 0; shell < brep->nshells; ++shell) {
        for (int k = start; k < start + brep->nfaces[shell];) {
            if (!face_without_edges(model, brep->faceid[k])) {
                ++k;
                continue;
            }
            std::copy(brep->faceid + k + 1, brep->faceid + total, brep->faceid + k);
            --brep->nfaces[shell];
            --total;
        }
        start += brep->nfaces[shell];
    }
}

} // namespace

void fix_solide_catia(GCO_Block* model)
{
    if (!model || !model->gco_data) return;
    const bool debug = debug_level == DEBUG_FIX_SOLIDE;
    if (debug) print_debug_message("DEBUG in fix_solide_catia\n");
    for (int id = 0; id < model->num_ents; ++id) {
        if (live_entity_type(model, id) != GCO_BREP) continue; // open solids are not touched
        GCO_Brep* brep = live_solid(model, id);
        if (!brep) continue;
        if (debug) {
            print_debug_message("DEBUG in fix_solide_catia gco id %d BREP\n", id);
            print_brep(brep);
        }
        for (int face : solid_face_ids(brep)) {
            set_usage(model, face, USAGE_SOLID);
            if (debug) print_debug_message("DEBUG in fix_solide_catia fixing gco face %d\n", face);
        }
        drop_faces_without_edges(model, brep);
    }
}

// ---- the final conversion

int convert_surfaces_to_psurfaces_catia(GCO_Block* model, int* failures)
{
    if (!model) return 0;
    if (!model->gco_data) return -1; // slots that cannot be walked are not made psurfaces
    for (int id = 0; id < model->num_ents; ++id) {
        if (live_entity_type(model, id) < 0) continue;
        if (convert_surface_to_psurface_catia(model, id, SURFACE_CONVERSION_QUIET) != 0)
            remove_counted(model, id, failures);
    }
    return 0;
}

// ---- the sequence

int grow_block_for_catia_writers(GCO_Block* block, int (*expand)(GCO_Block* block, int request))
{
    const long slots = block->num_ents;
    if (block->max_ents >= BLOCK_ROOM_FACTOR * slots && block->max_ents >= BLOCK_ROOM_MIN) return 0;
    const int request =
        static_cast<int>(std::max<long>(BLOCK_GROWTH_FACTOR * slots, BLOCK_ROOM_MIN));
    return expand(block, request);
}

namespace {

void simplify_step(GCO_Block* model, const Brep_Prep_Settings& s,
                   const Brep_Preparation_Steps& steps)
{
    const double given = catia_write_settings.simplify_tolerance;
    const double tol = given > 0.0 ? given : SIMPLIFY_TOL_MM / s.units_factor;
    if (simplify_face_surfaces_catia(model, tol) != 0) {
        print_error_message("Error simplifying solid\n");
        return;
    }
    print_info_message("Following simplification:-\n");
    print_screen_message("  Following simplification:-\n");
    if (steps.after_simplify) steps.after_simplify(model);
}

// Every solid and open solid present now; the bodies resewing appends are not checked again.
void sew_check_step(GCO_Block* model, const Brep_Prep_Settings& s)
{
    const double given = catia_write_settings.sew_check_tolerance;
    const double tol = given > 0.0 ? given : SEW_TOL_FRACTION * s.model_dimension;
    const int present = model->num_ents;
    for (int id = 0; id < present; ++id)
        if (live_solid(model, id)) resew_failed_solid_catia(model, id, tol);
}

// Steps 6 to 10.
int conversion_steps(GCO_Block* model, int* failures, const Brep_Prep_Settings& s,
                     const Brep_Preparation_Steps& steps)
{
    if (fix_edge_face_tolerances_catia(model, failures) == -1) return BREP_PREP_PASS_FAILED;
    if (debug_level == DEBUG_MASKS)
        print_debug_message("DEBUG MASK_SOLID = %d , MASK_BREP = %d\n", s.mask_solid ? 1 : 0,
                            s.mask_brep ? 1 : 0);
    if (s.mask_solid && !s.mask_brep) {
        if (apply_solid_face_option_catia(model, failures) == -1) return BREP_PREP_PASS_FAILED;
        if (steps.after_solid_faces) steps.after_solid_faces(model);
    }
    if ((s.mask_face || s.mask_brep) && refit_face_surfaces_catia(model, failures) == -1)
        return BREP_PREP_PASS_FAILED;
    if (s.mask_brep) {
        if (apply_planar_solid_fix_catia(model, failures) == -1)
            print_error_message("Error in planar solid conversion\n");
        fix_solide_catia(model);
    }
    if (convert_surfaces_to_psurfaces_catia(model, failures) == -1) return BREP_PREP_SURFACES_LEFT;
    return BREP_PREP_DONE;
}

} // namespace

int prepare_brep_for_catia(GCO_Block* model, int* failures, const Brep_Preparation_Steps& steps)
{
    if (!model) return BREP_PREP_DONE;
    const Brep_Prep_Settings s = current_brep_prep_settings();
    if (catia_write_settings.simplify) simplify_step(model, s, steps);
    if (grow_block_for_catia_writers(model, steps.expand ? steps.expand : expand_gco_block) != 0) {
        print_error_message("Error in processing - insufficient memory\n");
        return BREP_PREP_NO_MEMORY;
    }
    if (catia_write_settings.sew_check) sew_check_step(model, s);
    if (steps.small_features) steps.small_features(model);
    if (trim_face_surfaces_catia(model, failures) != 0) {
        print_error_message("Error in initial data pre-processing\n");
        return BREP_PREP_INITIAL_DATA;
    }
    return conversion_steps(model, failures, s, steps);
}
