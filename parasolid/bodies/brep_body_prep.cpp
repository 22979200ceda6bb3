// The preparation of a brep's work copy before its body is built, step by step in the order the
// kernel needs: healing, bow ties, degenerate surfaces, the (u,v) curves of closed faces, face
// validation, partly degenerate psurfaces, degenerate pcurves, prepare_brep, and with tolerant
// modelling the small features and the tolerance analysis; last the closed face surfaces trimmed
// and faces without edges dropped. A failing step is reported and the next one follows; only
// prepare_brep's failure ends the build.
#include <algorithm>
#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "fixer/driver/fix_solid.h"
#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/short_edges.h"
#include "parasolid/prep/repairs/closed_face_surfaces.h"
#include "parasolid/prep/repairs/degenerate_pcurves.h"
#include "parasolid/prep/repairs/edge_vertex_tolerances.h"
#include "parasolid/prep/repairs/face_steps.h"
#include "parasolid/prep/splits/prepare_brep.h"
#include "parasolid/prep/small_features/small_features.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

// Tolerances fixed in millimetres.
constexpr double HEAL_GAP_DEFAULT_MM = 0.001;
constexpr double HEAL_POINT_TOL_KERNEL = 2.5e-10; // times scale_factor
constexpr double DEGENERATE_SURFACE_MM = 0.05;
constexpr double PARTIAL_DEGENERATE_MM = 1e-5;
constexpr double SMALL_FEATURE_MM = 0.0025;
constexpr int HEAL_FLAG_UNREAD = 0;

// The face ids of the brep as it stands now (steps may change its list).
std::vector<int> brep_faces(const Brep_Body_Build* b)
{
    const GCO_Brep* brep = block_brep(b->block, b->id);
    if (brep == nullptr) return {};
    return std::vector<int>(brep->faceid, brep->faceid + brep_face_total(brep));
}

bool has_uv_curves(const GCO_Face* face)
{
    const int n = face_entry_total(face);
    for (int k = 0; k < n; ++k)
        if (face->edgecurve != nullptr && face->edgecurve[k] != nullptr) return true;
    return false;
}

bool names_an_edge(const GCO_Face* face)
{
    const int n = face_entry_total(face);
    return std::any_of(face->edgeptr, face->edgeptr + n, [](int id) { return id > 0; });
}

void make_work_copy(Brep_Body_Build* b)
{
    if (progress_log.debug_on) {
        print_debug_message("INFO : Eval brep topology (sol %d)\n", b->caller_id);
        check_brep_topology(b->caller, b->caller_id);
    }
    b->block = b->caller;
    b->id = b->caller_id;
    if (copy_brep_block(b->caller, b->caller_id, &b->work) != 0) {
        print_info_message("Failed to copy brep to block\n");
        return;
    }
    b->have_work = true;
    b->block = &b->work;
    b->id = 0;
}

void heal_and_repair_surfaces(Brep_Body_Build* b)
{
    if (heal) {
        const double gap =
            heal_tolerance > 0.0 ? heal_tolerance : model_tolerance(HEAL_GAP_DEFAULT_MM);
        if (heal_brep_solid(b->block, b->id, HEAL_FLAG_UNREAD, gap,
                            scale_factor * HEAL_POINT_TOL_KERNEL) != 0)
            print_error_message("Unsuccessful result for healing process\n");
    }
    if (trim_bow_tie_surfaces(b->block, b->id) != 0) run_status.write_status = RUN_STATUS_FAILED;
    if (process_degenerate_surfaces(b->block, b->id, nullptr,
                                    model_tolerance(DEGENERATE_SURFACE_MM)) != 0)
        print_error_message("Error in processing of degenerate surface vertices\n");
}

// Faces on closed surfaces need their (u,v) curves before they are split or trimmed.
void make_closed_face_edge_data(Brep_Body_Build* b)
{
    const std::vector<int> faces = brep_faces(b);
    for (size_t i = 0; i < faces.size(); ++i) {
        const GCO_Face* face = block_face(b->block, faces[i]);
        if (face == nullptr || has_uv_curves(face)) continue;
        int uclosed = 0, vclosed = 0;
        UvBox box{};
        if (check_surface_closed(b->block->gco_data, face->surfid, &uclosed, &vclosed, &box) != 0 ||
            (uclosed == 0 && vclosed == 0))
            continue;
        if (generate_face_edge_data_alt(b->block, faces[i]) == 0) continue;
        print_debug_message("INFO : failure to make_face_curvelist (sol=%d, face=%d)\n", b->id,
                            static_cast<int>(i));
        generate_simple_edge_data(b->block, faces[i]);
    }
}

// Faces on psurfaces split where a side is partly degenerate; each shell walked for the faces it
// had before, although the splits add faces to it.
void split_partly_degenerate_faces(Brep_Body_Build* b)
{
    const int before = b->block->num_ents;
    const GCO_Brep* brep = block_brep(b->block, b->id);
    const int nshells = brep->nshells;
    std::vector<int> counts(brep->nfaces, brep->nfaces + std::max(nshells, 0));
    for (int shell = 0; shell < nshells; ++shell) {
        for (int pos = 0; pos < counts[static_cast<size_t>(shell)]; ++pos) {
            brep = block_brep(b->block, b->id);
            if (brep == nullptr || pos >= brep->nfaces[shell]) break;
            int start = 0;
            for (int s = 0; s < shell; ++s) start += brep->nfaces[s];
            const int face_id = brep->faceid[start + pos];
            const GCO_Face* face = block_face(b->block, face_id);
            if (face == nullptr || block_entity_type(b->block, face->surfid) != GCO_PSURFACE)
                continue;
            if (split_faces_at_degenerate_surface(b->block, face_id,
                                                  model_tolerance(PARTIAL_DEGENERATE_MM)) != 0)
                print_error_message("Error in processing of partially degenerate surface\n");
        }
    }
    if (b->block->num_ents > before)
        print_info_message("Partial Degen Fix has increased num_ents from %d to %d\n", before,
                           b->block->num_ents);
}

// prepare_brep, which may move the brep into a block of its own. False when it failed.
bool prepare_for_kernel(Brep_Body_Build* b)
{
    int changed = 0;
    if (prepare_brep(b->block, b->id, &changed, &b->prepared) != 0) {
        print_error_message("Error in preparation of brep solid id %d for Parasolid\n",
                            b->caller_id);
        if (changed) b->have_prepared = true;
        return false;
    }
    if (changed) {
        b->have_prepared = true;
        b->block = &b->prepared;
        b->id = 0;
    }
    return true;
}

// The small features and the edge and vertex tolerances of tolerant modelling. False when the
// edge length checks removed the whole body: the solid is then lost to this route, a failure
// (the caller may sew its faces), never a success without a body.
bool analyse_tolerances(Brep_Body_Build* b)
{
    if (fix_degenerate_pcurves(b->block, b->id) != 0)
        print_error_message("Error in vertex fixing \n");
    if (ps_fix_small) {
        const double t = model_tolerance(SMALL_FEATURE_MM);
        if (check_viewer_tols(b->block, b->id, t, t, t) != 0) {
            print_error_message("Error in analysis for solid\n");
        } else {
            if (remove_small_features(b->block, t, b->id) != 0)
                print_error_message("Error in fix analysis for solid\n");
            remove_viewer_tol_attributes(b->block, b->id);
        }
    }
    if (isolate_face > 0) return true;
    double largest = 0.0;
    if (compute_ps_edge_vertex_tolerances(b->block, b->id, &largest) != 0)
        print_error_message("Error in edge and vertex tolerance calcs for tolerant modelling\n");
    if (vertex_check && check_vertex_edge_curve_tolerances(b->block, b->id) != 0)
        print_error_message("Error in checks for vertex edge curve tolerance\n");
    if (check_edge_lengths(b->block, b->id, pstolmodel) != 0) {
        print_info_message("Edge Length checks have removed tiny body\n");
        return false;
    }
    return true;
}

// Closed face surfaces trimmed to their faces; a face left naming no edge leaves the brep.
void trim_faces_and_drop_empty(Brep_Body_Build* b)
{
    for (size_t pos = 0;;) {
        const std::vector<int> faces = brep_faces(b);
        if (pos >= faces.size()) return;
        trim_closed_face_surfaces(b->block, faces[pos]);
        const GCO_Face* face = block_face(b->block, faces[pos]);
        if (face != nullptr && !names_an_edge(face) &&
            delete_face_from_solid(b->block, faces[pos]) == 0)
            continue; // the next face now stands at this position
        ++pos;
    }
}

} // namespace

Brep_Body_Step prepare_brep_body(Brep_Body_Build* b)
{
    make_work_copy(b);
    heal_and_repair_surfaces(b);
    if (block_brep(b->block, b->id) == nullptr) return BREP_BODY_NO_BODY;
    make_closed_face_edge_data(b);
    if (validate_solid && b->have_work) validate_solid_faces_block(b->block, b->id);
    if (fix_pdegen) split_partly_degenerate_faces(b);
    if (fix_degenerate_pcurves(b->block, b->id) != 0)
        print_error_message("Error in initial vertex fixing \n");
    if (brep_prep != PS_BREP_PREP_OFF && !prepare_for_kernel(b)) return BREP_BODY_FAILED;
    if (ps_tolerant_modelling_on() && !analyse_tolerances(b)) return BREP_BODY_FAILED;
    trim_faces_and_drop_empty(b);
    return BREP_BODY_GO_ON;
}
