// The refit pass, face by face: the surface made a psurface or plane, a bilinear psurface made a
// plane, a far plane moved to its face, a NURBS psurface decomposed, cleared of small patches and
// reparametrised, every edge (u,v) curve rewritten in patch coordinates, and the small edges and
// sliver faces the rewriting shows removed.
#include "catia4/write/solids/preparation/face_refit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "catia4/write/conversion/face_prep/face_adjustments.h"
#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "catia4/write/conversion/face_prep/surface_smoothness.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/patch_form/edge_pcurve_fixing.h"
#include "catia4/write/solids/preparation/face_surface_trimming.h"
#include "catia4/write/solids/patch_form/patch_surfaces.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "catia4/write/solids/solid_settings.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/topology/face_access.h"
#include "parasolid/prep/small_features/sliver_faces.h"

// The lower of two limits wins: one grows with the model dimension, the other is a fixed length
// divided by units, so a very large model cannot push the patch tolerance past the fixed length.
double small_patch_tolerance_catia(double model_dimension, double units)
{
    return std::min(REFIT_SMALL_PATCH_T * REFIT_EDGE_TOL * model_dimension,
                    REFIT_SMALL_PATCH_MM / units);
}

namespace {

// Must match the number of values in the parameter list of is_small_edge_catia: raised alone, it
// would leave the added parameters at 0, and the last sample would no longer be the end of the
// curve.
constexpr int SMALL_EDGE_SAMPLES = 5;

// What the loop over a face's edges does after one edge.
enum Edge_Step { EDGE_NEXT, EDGE_AGAIN, EDGE_LOOP_ENDS };

// State of one run, filled once by refit_face_surfaces_catia before the first face. The three
// tolerances all derive from the model dimension; t is the base of the small-edge tests, which
// widen it by their own factors.
struct Refit_Pass {
    GCO_Block* model = nullptr;
    int* failures = nullptr;
    Brep_Prep_Settings s;
    double t = 0.0, rebuild_tol = 0.0, small_patch = 0.0;
    // Live faces by surface: a surface several faces share is copied for each but the last.
    Surface_Users users;
};

// Filter for live_faces_by_surface that turns no surface kind away, so planes count as shared
// surfaces just as psurfaces do.
bool any_surface(int)
{
    return true;
}

// One face under refit: its surface, the surface's kind before anything happened, the
// smoothness flag and the breakpoint lists with the surface's lengths.
struct Face_Refit {
    // kind is read before the conversion and never updated, because fit_face_to_surface chooses by
    // what the surface used to be. smooth starts at 1, the value that has curves fixed without
    // their 3D curve.
    int face_id = -1, surface = -1, kind = -1, smooth = 1;
    Psurface_Refit_Tables tables;
    double u_length = 0.0, v_length = 0.0;
};

// Gives the face up, counts it and lets the pass go on. The message prints the slot number because
// a removed slot no longer has its he_id.
void not_fully_defined(Refit_Pass& p, int face_id)
{
    remove_counted(p.model, face_id, p.failures);
    progress_line("Error - face %d is not fully defined\n", face_id);
}

bool rebuild_edge_data(Refit_Pass& p, int face_id)
{
    return generate_face_edge_data(p.model, face_id, p.rebuild_tol, 0) == 0;
}

// Looks the record up afresh on each call, since the steps replace the slot's entity. Null means
// the surface is not a psurface now, and callers use that as their test of kind.
GCO_Psurface* face_psurface(Refit_Pass& p, const Face_Refit& f)
{
    return static_cast<GCO_Psurface*>(block_record(p.model, f.surface, GCO_PSURFACE));
}

// ---- step 4: the face fitted to its converted surface

void move_far_plane(Refit_Pass& p, const Face_Refit& f)
{
    const GCO_Plane* plane = static_cast<GCO_Plane*>(block_record(p.model, f.surface, GCO_PLANE));
    const double D = p.s.model_dimension;
    // One origin coordinate beyond the model dimension is enough to move the plane: with D = 1000,
    // origin (0, 0, -1500) is moved and (1000, 0, 0) stays.
    if (!plane || (std::fabs(plane->org.x) <= D && std::fabs(plane->org.y) <= D &&
                   std::fabs(plane->org.z) <= D))
        return;
    progress_line("Warn: Found face gco id %d on invalid plane gco id %d\n", f.face_id, f.surface);
    progress_line("      Moving plane to face\n");
    move_plane_to_face(p.model, f.face_id);
}

// Works from the kind before the conversion. A former GCO_RSURFACE needs its edge data made again
// before the trimming, which relies on it. A psurface whose first curve is missing takes the
// rebuild branch and is not trimmed here.
void fit_face_to_surface(Refit_Pass& p, const Face_Refit& f)
{
    const GCO_Face* face = block_face(p.model, f.face_id);
    // The first entry stands for the whole face: when it has no (u,v) curve, the edge data of
    // every entry is made again.
    const bool first_missing = face && face->ndom >= 1 && face->nedges[0] >= 1 &&
                               (!face->edgecurve || !face->edgecurve[0]);
    if (f.kind == GCO_RSURFACE || first_missing) {
        if (!rebuild_edge_data(p, f.face_id)) {
            not_fully_defined(p, f.face_id);
            return;
        }
        if (f.kind == GCO_RSURFACE) trim_surface_to_face(p.model, f.face_id);
    } else if (f.kind == GCO_PSURFACE) {
        trim_surface_to_face(p.model, f.face_id);
    } else if (f.kind == GCO_PLANE) {
        move_far_plane(p, f);
    }
}

// ---- step 5: a bilinear psurface made a plane

// The face's entries as they were, to be put back when the plane cannot carry them.
struct Face_Entries {
    // Owns its curve copies through plain pointers and has no destructor, so each saved set has to
    // end in release_entries, also after restore_entries.
    int he_id = 0, first_count = 0;
    std::vector<int32_t> refs, senses;
    std::vector<GCO_Pcurve*> curves; // deep copies
};

// The curves are copied deeply because dropping entries and rebuilding edge data free or replace
// the face's own. An entry without a curve saves a null, which keeps curves[k] in step with
// refs[k].
Face_Entries save_entries(const GCO_Block* model, int face_id, const GCO_Face* face)
{
    Face_Entries e;
    e.he_id = model->gco_data[face_id].he_id;
    e.first_count = face->ndom > 0 ? face->nedges[0] : 0;
    const int total = face_entry_total(face);
    e.refs.assign(face->edgeptr, face->edgeptr + total);
    e.senses.assign(face->direction, face->direction + total);
    for (int k = 0; k < total; ++k)
        e.curves.push_back(face->edgecurve && face->edgecurve[k] ? copy_pcurve(&face->edgecurve[k])
                                                                 : nullptr);
    return e;
}

// Undoes a failed change to a plane. The he_id is put back too, so the face is live again even if
// it was marked removed meanwhile. The entry arrays must still have room for the saved number of
// entries.
void restore_entries(GCO_Block* model, int face_id, GCO_Face* face, Face_Entries* e)
{
    // Counted before nedges[0] is put back, so that the loop frees exactly the curves the face
    // holds now.
    const int total_now = face_entry_total(face);
    for (int k = 0; face->edgecurve && k < total_now; ++k)
        if (face->edgecurve[k]) free_pcurve(&face->edgecurve[k]);
    if (face->ndom > 0) face->nedges[0] = e->first_count;
    for (size_t k = 0; k < e->refs.size(); ++k) {
        face->edgeptr[k] = e->refs[k];
        face->direction[k] = e->senses[k];
        if (face->edgecurve) face->edgecurve[k] = e->curves[k];
        // The face owns the curve from here; the null keeps release_entries from freeing it a
        // second time.
        e->curves[k] = nullptr;
    }
    model->gco_data[face_id].he_id = e->he_id;
}

void release_entries(Face_Entries* e)
{
    for (GCO_Pcurve*& pc : e->curves)
        if (pc) free_pcurve(&pc);
}

// The edges without geometry of the first domain go (a plane has no degenerate side for them).
void drop_null_edges_of_first_domain(GCO_Face* face)
{
    // Counts the entries of all domains, because later domains follow the first in the same arrays
    // and have to move down with it. With nedges {3, 2} and refs 5 0 7 8 9, dropping the 0 gives
    // {2, 2} and 5 7 8 9.
    int total = face_entry_total(face);
    for (int k = 0; k < face->nedges[0];) {
        if (face->edgeptr[k] != 0) {
            ++k;
            continue;
        }
        // k does not advance after a removal: the next entry has moved into its place and may be 0
        // as well.
        if (face->edgecurve && face->edgecurve[k]) free_pcurve(&face->edgecurve[k]);
        for (int j = k; j + 1 < total; ++j) {
            face->edgeptr[j] = face->edgeptr[j + 1];
            face->direction[j] = face->direction[j + 1];
            if (face->edgecurve) face->edgecurve[j] = face->edgecurve[j + 1];
        }
        // The shift left the last curve pointer in two places; clearing the old one keeps a single
        // owner.
        if (face->edgecurve) face->edgecurve[total - 1] = nullptr;
        --face->nedges[0];
        --total;
    }
}

// A trial with a way back: the plane goes into the slot, the edge data is made on it, and only
// then is one of the two surfaces freed. Any early return leaves surface and face untouched.
void make_bilinear_plane(Refit_Pass& p, const Face_Refit& f)
{
    GCO_Psurface* ps = face_psurface(p, f);
    GCO_Face* face = block_face(p.model, f.face_id);
    if (!p.s.plane_create || !ps || !face || ps->ncols != 2 || ps->nrows != 2) return;
    GCO_Plane* plane = nullptr;
    if (psurface_to_plane(ps, &plane, p.rebuild_tol) != 0 || !plane) return;
    // Has to come before the null edges are dropped and the edge data is rebuilt, as both change
    // the entries.
    Face_Entries saved = save_entries(p.model, f.face_id, face);
    GCO_Data& slot = p.model->gco_data[f.surface];
    // Record and header type change together, since look-ups by type would otherwise read a plane
    // as a psurface. The swap precedes the rebuild so that the new edge data is made on the plane.
    slot.entity = plane;
    slot.header->entity_type = GCO_PLANE;
    int ucode = 0, vcode = 0;
    UvBox box{0, 0, 1, 1};
    // Asks the old psurface, which is out of the slot but not yet freed. Entries without geometry
    // are dropped only when it has a degenerate side.
    psurface_degenerate_flags(ps, p.t, &ucode, &vcode, &box);
    if (ucode != 0 || vcode != 0) drop_null_edges_of_first_domain(face);
    if (rebuild_edge_data(p, f.face_id)) {
        free_psurface(&ps);
    } else {
        // The plane could not carry the edges: the psurface returns to the slot with its type, and
        // the face gets its saved entries back.
        slot.entity = ps;
        slot.header->entity_type = GCO_PSURFACE;
        free_plane(&plane);
        restore_entries(p.model, f.face_id, face, &saved);
    }
    release_entries(&saved);
}

// ---- step 6: the breakpoint lists

void tables_from_lists(int nu, double* old_u, double* new_u, int nv, double* old_v, double* new_v,
                       Psurface_Refit_Tables* t)
{
    // Takes over the four arrays: their contents are copied into the tables and the arrays freed,
    // so the caller must not touch them afterwards.
    t->ucount = nu;
    t->vcount = nv;
    t->uold.assign(old_u, old_u + nu);
    t->unew.assign(new_u, new_u + nu);
    t->vold.assign(old_v, old_v + nv);
    t->vnew.assign(new_v, new_v + nv);
    for (double* a : {old_u, new_u, old_v, new_v}) std::free(a);
}

// A NURBS psurface into Bezier patches without small ones, then reparametrised to whole-number
// patch parameters with its lists and lengths. False when the reparametrisation fails.
bool reparametrise_nurbs(Refit_Pass& p, Face_Refit& f)
{
    GCO_Data& slot = p.model->gco_data[f.surface];
    GCO_Psurface* ps = face_psurface(p, f);
    GCO_Psurface* patches = nullptr;
    // A split that fails is no error; the steps below then work on the undivided psurface.
    if (split_psurface_to_patches(ps, &patches) == 0 && patches) {
        free_psurface(&ps);
        slot.entity = ps = patches;
    }
    // Taken after the split, so that a difference further down can only come from the removal of
    // small patches.
    const int columns = ps->ncols, rows = ps->nrows;
    remove_small_patches_catia(ps, block_face(p.model, f.face_id), p.small_patch);
    if (ps->ncols != columns || ps->nrows != rows) {
        progress_line("Surface %s %d has been ", p.s.source_label, slot.he_id);
        progress_line("modified to avoid small patches\n");
        // The edge curves no longer fit a surface that lost patches, so they are made again before
        // the breakpoints are worked out.
        if (!rebuild_edge_data(p, f.face_id)) not_fully_defined(p, f.face_id);
    }
    const bool vantry = p.s.vantry_min > 0.0;
    if (vantry && ((ps->ncols == 2 && ps->nrows > 2) || (ps->ncols > 2 && ps->nrows == 2)))
        progress_line("Vantry surface approximation may take place on surface with gco id %d\n",
                      f.surface);
    GCO_Psurface* fresh = nullptr;
    // A minimum of -1 is passed when the setting is not positive. On failure the slot keeps the
    // old psurface, which is freed only once the new one exists; the failure is counted, and the
    // false travels up to end the whole pass.
    if (refit_psurface_catia(ps, vantry ? p.s.vantry_min : -1.0, &fresh, &f.tables) != 0 ||
        !fresh) {
        progress_line("Error in Psurface conversion - original ent id : %d\n", slot.he_id);
        if (p.failures) ++*p.failures;
        return false;
    }
    free_psurface(&ps);
    slot.entity = fresh;
    Psurface_Refit_Tables& t = f.tables;
    // Fills u_length and v_length, which the curve fixing needs later; for a plane or a psurface
    // of another kind they stay 0.
    scale_surface_parameters_catia(fresh, block_face(p.model, f.face_id), t.ucount, t.uold.data(),
                                   t.vcount, t.vold.data(), &f.u_length, &f.v_length);
    return true;
}

// False when the pass must end.
bool breakpoint_lists(Refit_Pass& p, Face_Refit& f)
{
    // A NURBS psurface is rebuilt, while another psurface or a plane only gets its lists. If the
    // lists of another psurface cannot be made, the tables stay empty and the pass still goes on.
    if (GCO_Psurface* ps = face_psurface(p, f)) {
        if (ps->kind == 'n') return reparametrise_nurbs(p, f);
        int nu = 0, nv = 0;
        double *ou = nullptr, *nwu = nullptr, *ov = nullptr, *nwv = nullptr;
        if (surface_breakpoint_lists_catia(ps, &nu, &ou, &nwu, &nv, &ov, &nwv) == 0)
            tables_from_lists(nu, ou, nwu, nv, ov, nwv, &f.tables);
        return true;
    }
    if (const GCO_Plane* plane =
            static_cast<GCO_Plane*>(block_record(p.model, f.surface, GCO_PLANE))) {
        plane_parameter_tables(plane, &f.tables);
        return true;
    }
    // Neither psurface nor plane, although the conversion reported success: the pass ends with -1.
    return false;
}

// ---- step 7: the edge curves in patch coordinates

// "edge %d of face %s %d", with ", curve %s %d" when the edge's curve has a source id.
std::string edge_label(const Refit_Pass& p, int position, int face_he_id, int edge_id)
{
    // Positions are printed from 1, so entry 0 reads as edge 1. An edge without a curve, or with a
    // curve whose he_id is below 1, gets the short form.
    char text[256];
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(p.model, edge_id, GCO_EDGE));
    const int curve = edge ? edge->curvid : -1;
    const int curve_he =
        block_entity_type(p.model, curve) >= 0 ? p.model->gco_data[curve].he_id : 0;
    if (curve_he >= 1)
        std::snprintf(text, sizeof text, "edge %d of face %s %d, curve %s %d", position + 1,
                      p.s.source_label, face_he_id, p.s.source_label, curve_he);
    else
        std::snprintf(text, sizeof text, "edge %d of face %s %d", position + 1, p.s.source_label,
                      face_he_id);
    return text;
}

// Serves the warning text only; a missing edge or vertex gives the origin instead of stopping the
// report.
Vec3 vertex_position(const Refit_Pass& p, const GCO_Edge* edge, int end)
{
    const GCO_Vertex* v =
        static_cast<GCO_Vertex*>(block_record(p.model, edge ? edge->vertid[end] : -1, GCO_VERTEX));
    return v ? v->org : Vec3{0, 0, 0};
}

// Position r of the face holds an edge whose whole (u,v) curve is one too-small segment: the
// edge is removed when it can be (merged away, onto a neighbour, or with its sliver face).
Edge_Step remove_small_edge(Refit_Pass& p, int face_id, int r)
{
    // Tries the mildest remedy first: merging the edge away, then moving it onto a neighbour, then
    // removing the face as a sliver. The last two are tried only if the edge also passes the wider
    // small-edge test; otherwise it keeps its reference and is just reported.
    GCO_Face* face = block_face(p.model, face_id);
    const int edge_id = face->edgeptr[r], solid = face->solid;
    const int face_he = p.model->gco_data[face_id].he_id;
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(p.model, edge_id, GCO_EDGE));
    // End points and label are read now because a successful removal can take the edge, its curve
    // or the face out of the model.
    const Vec3 start = vertex_position(p, edge, 0), end = vertex_position(p, edge, 1);
    const std::string label = edge_label(p, r, face_he, edge_id);
    const double wide = REFIT_SMALL_EDGE_T * p.t;
    bool removed = false;
    if (remove_short_edge(p.model, edge_id, REFIT_SHORT_EDGE_T * p.t) == 0) {
        removed = true;
    } else if (is_small_edge_catia(p.model, edge_id, wide) == -1) {
        if (remove_small_edge_on_neighbour(p.model, edge_id, wide, p.t) == 1) {
            removed = true;
        } else {
            double width = 0.0;
            // The face must measure narrower than the wide tolerance and its removal must succeed.
            // The loop over its edges then ends, as there are no entries left to walk.
            if (eval_face_sliver_width(p.model, face_id, -1, wide, &width) == 0 && width < wide &&
                remove_sliver_face(p.model, solid, face_id, wide) == 0) {
                progress_line("Sliver face gco id %d %s %d removed\n", face_id, p.s.source_label,
                              face_he);
                if (!block_face(p.model, face_id))
                    progress_line("Small edge deletion leads to removal of face %s %d\n",
                                  p.s.source_label, face_he);
                return EDGE_LOOP_ENDS;
            }
            // Neither merged nor a sliver: the edge stays, without geometry on this face.
            if (GCO_Face* f = block_face(p.model, face_id)) f->edgeptr[r] = 0;
        }
    }
    // Looked up again instead of testing the earlier pointer: removing an edge may have removed
    // the face with it.
    const bool face_lost = block_face(p.model, face_id) == nullptr;
    if (!removed) {
        progress_line("Warning cannot remove small %s\n", label.c_str());
        progress_line("Edge curve start location %f %f %f\n", start.x, start.y, start.z);
        progress_line("Edge curve end location %f %f %f\n", end.x, end.y, end.z);
    }
    if (face_lost)
        progress_line("Small edge deletion leads to removal of face %s %d\n", p.s.source_label,
                      face_he);
    if (face_lost) return EDGE_LOOP_ENDS;
    // After a removal the next entry sits at r, so the same position is visited again.
    return removed ? EDGE_AGAIN : EDGE_NEXT;
}

// Takes ownership of the new curve and frees the one it replaces; a null leaves the old curve in
// place.
void put_curve(GCO_Face* face, int r, GCO_Pcurve* fresh)
{
    if (!fresh) return;
    if (face->edgecurve[r]) free_pcurve(&face->edgecurve[r]);
    face->edgecurve[r] = fresh;
}

Edge_Step rewrite_edge_curve(Refit_Pass& p, const Face_Refit& f, int r)
{
    GCO_Face* face = block_face(p.model, f.face_id);
    // An edge whose 3D curve is small becomes one without geometry before its (u,v) curve is
    // fixed. It then counts as not real, so it never reaches remove_small_edge.
    if (is_small_edge_catia(p.model, face->edgeptr[r], p.t) == -1) face->edgeptr[r] = 0;
    const int ref = face->edgeptr[r];
    const int real = ref >= 1 ? 1 : 0;
    GCO_Pcurve* pc = face->edgecurve ? face->edgecurve[r] : nullptr;
    if (!pc) return EDGE_NEXT; // nothing to rewrite
    const Psurface_Refit_Tables& t = f.tables;
    // Views into the vectors of the tables, not copies; the tables must stay unchanged until the
    // fix returns.
    const Breakpoint_Lists u{t.ucount, t.uold.data(), t.unew.data()};
    const Breakpoint_Lists v{t.vcount, t.vold.data(), t.vnew.data()};
    GCO_Pcurve* fresh = nullptr;
    int status;
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(p.model, ref, GCO_EDGE));
    const int curve = edge ? edge->curvid : -1;
    // Without a 3D curve in the model the curve is fixed on its own.
    if (f.smooth == 1 || !real || !gco_type_is_curve(block_entity_type(p.model, curve))) {
        status = fix_pcurve_catia(pc, u, v, real, p.model->gco_data[f.surface], p.t, f.u_length,
                                  f.v_length, &fresh);
    } else {
        // Reached only for a real edge with a 3D curve on a surface found not smooth; the 3D curve
        // then takes part in the fixing.
        status = fix_edge_pcurve_catia(p.model->gco_data, f.surface, curve, pc, u, v, real, p.t,
                                       f.u_length, f.v_length, &fresh);
    }
    if (status == PCURVE_FIX_ALL_TOO_SMALL) {
        // Stored before the removal is tried, because an edge that cannot be removed stays in the
        // face and needs the new curve.
        put_curve(face, r, fresh);
        return real ? remove_small_edge(p, f.face_id, r) : EDGE_NEXT;
    }
    // No new curve (status 1): the old one stays.
    if (status != PCURVE_FIX_NO_CURVE) put_curve(face, r, fresh);
    // Every other status is only reported, and the loop goes on with the next edge.
    if (status != PCURVE_FIXED) {
        const int face_he = p.model->gco_data[f.face_id].he_id;
        progress_line("Warning for edge %d of face %s %d, ", r + 1, p.s.source_label, face_he);
        if (real) {
            const int curve_he =
                block_entity_type(p.model, curve) >= 0 ? p.model->gco_data[curve].he_id : 0;
            progress_line("curve %s %d", p.s.source_label, curve_he);
        }
        progress_line(" - warning only\n");
    }
    return EDGE_NEXT;
}

bool is_edge_of_model(const GCO_Block* model, int ref)
{
    return ref >= 1 && block_record(model, ref, GCO_EDGE) != nullptr;
}

// Edges can vanish during the walk, so index and total are corrected as it goes: with 5 entries,
// removing the one at r = 2 sets r to 1 and the total to 4, and the next turn looks at 2 again.
void rewrite_edge_curves(Refit_Pass& p, const Face_Refit& f)
{
    const GCO_Face* face = block_face(p.model, f.face_id);
    int total = face ? face_entry_total(face) : 0;
    for (int r = 0; r < total; ++r) {
        // Fetched on every turn, since the previous one may have changed the topology.
        face = block_face(p.model, f.face_id);
        // An entry naming no edge of the model is written as an edge without geometry.
        if (face->edgeptr[r] >= 1 && !is_edge_of_model(p.model, face->edgeptr[r]))
            block_face(p.model, f.face_id)->edgeptr[r] = 0;
        const Edge_Step step = rewrite_edge_curve(p, f, r);
        if (step == EDGE_LOOP_ENDS) return;
        if (step == EDGE_AGAIN) {
            --r;
            --total;
        }
    }
}

// ---- one face

// False when the pass must end.
bool refit_face(Refit_Pass& p, int face_id)
{
    // The refit converts, trims, moves and reparametrises the surface for this face's curves
    // alone: another face on it would keep curves of the old parametrisation.
    if (!give_face_own_surface(p.model, face_id, &p.users)) {
        // Without a surface of its own the face is given up, but the pass goes on with the others.
        remove_counted(p.model, face_id, p.failures);
        return true;
    }
    Face_Refit f;
    f.face_id = face_id;
    // Read only after the face has its own surface, because that step may have pointed it to a
    // copy.
    f.surface = block_face(p.model, face_id)->surfid;
    f.kind = block_entity_type(p.model, f.surface);
    // Every face starts as free, which is why the faces of open solids are marked after the loop
    // over all faces and not before.
    set_usage(p.model, face_id, USAGE_FREE);
    // Judges the surface before its conversion; when the test itself fails, the surface counts as
    // smooth.
    if (p.s.nsmooth && surface_is_smooth(p.model, f.surface, &f.smooth) != 0) f.smooth = 1;
    const bool converted =
        convert_surface_to_psurface_catia(p.model, f.surface, SURFACE_CONVERSION_LOUD) == 0;
    if (!converted) remove_counted(p.model, face_id, p.failures);
    fit_face_to_surface(p, f);
    if (converted) {
        // The plane step comes first because the breakpoint lists depend on the final kind of
        // surface, and the edge curves are then rewritten from those lists.
        make_bilinear_plane(p, f);
        if (!breakpoint_lists(p, f)) return false;
        rewrite_edge_curves(p, f);
        if (GCO_Psurface* ps = face_psurface(p, f))
            remove_small_patches_catia(ps, block_face(p.model, face_id), p.small_patch);
    }
    // The face is looked up again because the edge step may have removed it as a sliver. A failed
    // ordering is reported and the face stays.
    if (p.s.order_domain && block_face(p.model, face_id) &&
        order_wrapping_loops(p.model, face_id) != 0)
        progress_line("Error in domain ordering process for face id %d\n",
                      p.model->gco_data[face_id].he_id);
    return true;
}

} // namespace

// Refits the faces in slot order, then marks the faces of open solids. A return of -1 skips the
// marking, so faces already done remain free.
int refit_face_surfaces_catia(GCO_Block* model, int* failures)
{
    if (!model || !model->gco_data) return 0;
    Refit_Pass p;
    p.model = model;
    p.failures = failures;
    p.s = current_brep_prep_settings();
    p.t = REFIT_EDGE_TOL * p.s.model_dimension;
    p.rebuild_tol = REFIT_REBUILD_TOL * p.s.model_dimension;
    p.small_patch = small_patch_tolerance_catia(p.s.model_dimension, p.s.units_factor);
    // Built once, before any surface is copied or converted; give_face_own_surface gets it for
    // each face.
    p.users = live_faces_by_surface(model, any_surface);
    // The bound is read on every turn, so slots added on the way are visited too; live_face passes
    // over those that are not faces.
    for (int id = 0; id < model->num_ents; ++id)
        if (live_face(model, id) && !refit_face(p, id)) return -1;
    for (int id = 0; id < model->num_ents; ++id)
        if (live_entity_type(model, id) == GCO_OPEN_SOLID)
            if (const GCO_Brep* brep = live_solid(model, id))
                for (int face : solid_face_ids(brep)) set_usage(model, face, USAGE_SOLID);
    return 0;
}

// Returns -1 for a small edge and 0 otherwise. An edge that cannot be judged, with a bad id, no
// curve or a failed evaluation, also gives 0, so it is never dropped as small.
int is_small_edge_catia(GCO_Block* model, int edge_id, double tol)
{
    if (edge_id <= 0) return 0;
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(model, edge_id, GCO_EDGE));
    // The curve id comes from the model: the evaluation reads the slot it names unchecked.
    if (!edge || !gco_type_is_curve(block_entity_type(model, edge->curvid))) return 0;
    const double params[SMALL_EDGE_SAMPLES] = {0.0, 0.25, 0.5, 0.75, 1.0};
    double P[3 * SMALL_EDGE_SAMPLES];
    if (eval_curve_pts(model->gco_data, edge->curvid, SMALL_EDGE_SAMPLES, params, 1, P) != 0)
        return 0;
    auto apart = [&](int a, int b) {
        const double dx = P[3 * a] - P[3 * b], dy = P[3 * a + 1] - P[3 * b + 1],
                     dz = P[3 * a + 2] - P[3 * b + 2];
        // A distance equal to tol still counts as small.
        return std::sqrt(dx * dx + dy * dy + dz * dz) > tol;
    };
    if (apart(0, SMALL_EDGE_SAMPLES - 1)) return 0;
    // Close end points are not enough, since a closed edge has them as well. On a full circle of
    // radius 10 with evenly spread samples, start and end coincide, but neighbouring samples lie
    // about 14.1 apart, so the edge is kept.
    for (int i = 1; i < SMALL_EDGE_SAMPLES; ++i)
        if (apart(i - 1, i)) return 0;
    return -1;
}
