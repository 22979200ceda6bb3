// The trimming pass: five walks over the slots. Walk 0 lists the live faces (to tell shared
// surfaces), walk 1 prepares each face and its surface, walk 2 turns analytic face surfaces into
// surfaces of revolution, walk 3 checks the solids, walk 4 splits faces of one closed edge.
#include "catia4/write/solids/preparation/face_surface_trimming.h"

#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "catia4/write/conversion/face_prep/face_adjustments.h"
#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "catia4/write/conversion/face_prep/output_helpers.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "catia4/write/solids/solid_settings.h"
#include "fixer/core/surface_preparation.h"
#include "fixer/repair/psurf_side_projection.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/analytic_srev.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/conversion/swept_psurfaces.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "maths/bspline_basis.h"
#include "parasolid/prep/repairs/face_output_checks.h"
#include "runtime/settings.h"

namespace {

// Fractions of the model dimension D.
constexpr double KNOT_TOL = 1e-7;         // t: knot reduction, degenerate sides
constexpr double REBUILD_TOL = 1e-8;      // edge data made again
constexpr double RECOGNITION_TOL = 1e-10; // surfaces of revolution in psurfaces
// The surface optimisation tolerance takes over recognition beyond this many recognition
// tolerances, at this fraction.
constexpr double SURFOPT_RECOGNITION_RATIO = 100.0;
constexpr double SURFOPT_RECOGNITION_FRACTION = 0.01;
// Edge curves of a higher degree are made again.
constexpr int EDGE_CURVE_DEGREE_MAX = 8;

struct Trim_Pass {
    GCO_Block* model = nullptr;
    int* failures = nullptr;
    Brep_Prep_Settings settings;
    double t = 0.0, rebuild_tol = 0.0, recognition_tol = 0.0;
    // Walk 0: the listed faces by surface.
    std::unordered_map<int, std::vector<int>> faces_of_surface;
    int faces_lost = 0;
};

double recognition_tolerance(const Brep_Prep_Settings& s)
{
    const double base = RECOGNITION_TOL * s.model_dimension;
    if (s.surface_opt && s.surface_opt_tolerance > SURFOPT_RECOGNITION_RATIO * base)
        return SURFOPT_RECOGNITION_FRACTION * s.surface_opt_tolerance;
    return base;
}

bool surface_shared(const Trim_Pass& p, int surface_id)
{
    const auto found = p.faces_of_surface.find(surface_id);
    return found != p.faces_of_surface.end() && found->second.size() > 1;
}

void lose_face(Trim_Pass& p, int face_id)
{
    remove_counted(p.model, face_id, p.failures);
    ++p.faces_lost;
}

void not_fully_defined(Trim_Pass& p, int face_id)
{
    lose_face(p, face_id);
    print_error_message("Error - face %d is not fully defined\n", face_id);
}

// The edge data of a face made again; a face it fails for is given up.
void rebuild_or_lose(Trim_Pass& p, int face_id)
{
    if (generate_face_edge_data(p.model, face_id, p.rebuild_tol, 0) != 0)
        not_fully_defined(p, face_id);
}

// ---- walk 1 steps

bool has_degenerate_points(const GCO_Block* model, int surface_id)
{
    const int type = block_entity_type(model, surface_id);
    if (type == GCO_SPHERE) return true;
    if (type != GCO_SREVOLUTION) return false;
    const GCO_Srev* srev = static_cast<const GCO_Srev*>(model->gco_data[surface_id].entity);
    return srev->generator && srev->generator->curve_type == GCO_CONIC;
}

// The face's edge curves are made again when asked for, or when one is rational or of a degree
// the writers cannot hold (not on a plane, where they are lines).
bool edge_curves_need_rebuild(const Trim_Pass& p, const GCO_Face* face)
{
    if (p.settings.make_face_curvelist) return true;
    if (block_entity_type(p.model, face->surfid) == GCO_PLANE || !face->edgecurve) return false;
    const int total = face_entry_total(face);
    for (int k = 0; k < total; ++k) {
        const GCO_Pcurve* pc = face->edgecurve[k];
        if (pc && (pc->rational || pc->degree > EDGE_CURVE_DEGREE_MAX)) return true;
    }
    return false;
}

void free_edge_curves(GCO_Face* face)
{
    const int total = face_entry_total(face);
    for (int k = 0; face->edgecurve && k < total; ++k)
        if (face->edgecurve[k]) free_pcurve(&face->edgecurve[k]);
}

bool edge_curve_missing(const GCO_Face* face)
{
    const int total = face_entry_total(face);
    if (!face->edgecurve) return total > 0;
    for (int k = 0; k < total; ++k)
        if (!face->edgecurve[k]) return true;
    return false;
}

// Steps 3 and 4: the edge curves freed when they must be made again, then made where missing.
void ensure_edge_curves(Trim_Pass& p, int face_id)
{
    GCO_Face* face = block_face(p.model, face_id);
    if (!face || face->ndom < 1 || face->nedges[0] < 1) return;
    if (edge_curves_need_rebuild(p, face)) free_edge_curves(face);
    if (!edge_curve_missing(face)) return;
    if (generate_face_edge_data(p.model, face_id, p.rebuild_tol, 0) != 0)
        not_fully_defined(p, face_id);
}

// Step 9: a rational psurface that is a surface of revolution is made again from the srevolution,
// which gives CATIA V4 a better net; when the face's edges do not fit the new one it goes back.
void replace_rational_revolution(Trim_Pass& p, int face_id, int surface_id, GCO_Srev* srev)
{
    GCO_Psurface* fresh = nullptr;
    if (!(p.settings.surface_opt &&
          srev_to_psurface(srev, p.settings.surface_opt_tolerance, &fresh) == 0 && fresh))
        if (srev_to_psurface_rational(srev, &fresh) != 0) fresh = nullptr;
    free_srevolution(&srev);
    if (!fresh) return;
    GCO_Data& slot = p.model->gco_data[surface_id];
    GCO_Psurface* old = static_cast<GCO_Psurface*>(slot.entity);
    const int he_id = p.model->gco_data[face_id].he_id;
    slot.entity = fresh;
    if (generate_face_edge_data(p.model, face_id, p.rebuild_tol, 0) == 0) {
        free_psurface(&old);
        return;
    }
    p.model->gco_data[surface_id].entity = old;
    free_psurface(&fresh);
    // The failed rebuild marked the face; it is made again on its old surface, and given up when
    // that fails too (a marked face would otherwise be skipped by the writers uncounted).
    p.model->gco_data[face_id].he_id = he_id;
    rebuild_or_lose(p, face_id);
}

// A surface shared by several faces keeps its parametrisation here: a new net or a rebuilt
// fillet would leave the other faces' edge curves in the old one.
void prepare_rational_psurface(Trim_Pass& p, int face_id, int surface_id)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(p.model, surface_id, GCO_PSURFACE));
    if (!ps || ps->rational != 1 || surface_shared(p, surface_id)) return;
    GCO_Srev* srev = nullptr;
    if (psurface_to_srev(ps, &srev, p.recognition_tol) == 0 && srev) {
        replace_rational_revolution(p, face_id, surface_id, srev);
        return;
    }
    if (!p.settings.catia_fillet) return;
    if (replace_fillet_surface(p.model, face_id, p.settings.catia_fillet_tolerance) == 1)
        print_write_message("Face %d surface id %d identified as fillet surface and modified\n",
                            face_id, surface_id);
}

void trim_face_surface(Trim_Pass& p, int face_id, int surface_id)
{
    if (surface_shared(p, surface_id) || !p.settings.trim_face_surfaces) return;
    if (trim_closed_surface_to_face(p.model, face_id) != 0)
        print_error_message("Error in trimming surface for face extents on face %s%d\n",
                            p.settings.source_label, p.model->gco_data[face_id].he_id);
}

// Step 2: a tiny parameter range rescaled. The face's edge data is made again by the rescaling;
// the other faces of a shared surface get theirs made again here.
void rescale_psurface(Trim_Pass& p, int face_id, int surface_id)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(p.model, surface_id, GCO_PSURFACE));
    UvBox before{0, 0, 1, 1}, after{0, 0, 1, 1};
    psurface_uv_box(ps, &before);
    rescale_tiny_surface_params_catia(p.model, face_id, surface_id);
    reduce_knot_multiplicity(ps, p.t);
    psurface_uv_box(ps, &after);
    // A rescaled range may end where it ended: its start tells too.
    if (after.umin == before.umin && after.umax == before.umax && after.vmin == before.vmin &&
        after.vmax == before.vmax)
        return;
    for (int other : p.faces_of_surface[surface_id])
        if (other != face_id && live_face(p.model, other)) rebuild_or_lose(p, other);
}

// Walk 1 for one face. What fails in the steps that leave the face as it was (the splits at
// degenerate points, the rescaling, the knot reduction, the degenerate sides) is not a lost face.
void prepare_face(Trim_Pass& p, int face_id)
{
    const int surface_id = block_face(p.model, face_id)->surfid;
    if (has_degenerate_points(p.model, surface_id))
        split_edges_at_degeneracy(face_id, p.model, &p.model->num_ents);
    if (block_record(p.model, surface_id, GCO_PSURFACE)) rescale_psurface(p, face_id, surface_id);
    ensure_edge_curves(p, face_id);
    if (GCO_Face* face = block_face(p.model, face_id)) shift_face_uv_curves_periodic(face, p.model);
    if (p.model->gco_data[face_id].he_id >= 0) repair_face_uv_edges(p.model, face_id);
    if (p.model->gco_data[face_id].he_id >= 0)
        repair_face_domain_at_degenerate_sides(p.model, face_id, p.t);
    trim_face_surface(p, face_id, surface_id);
    prepare_rational_psurface(p, face_id, surface_id);
    if (GCO_Psurface* ps =
            static_cast<GCO_Psurface*>(block_record(p.model, surface_id, GCO_PSURFACE)))
        if (split_low_weight_patches_catia(ps) != 0)
            print_error_message("Error in rational surface split processing on face %s%d\n",
                                p.settings.source_label, p.model->gco_data[face_id].he_id);
}

// ---- the walks

void list_faces(Trim_Pass& p)
{
    for (int id = 0; id < p.model->num_ents; ++id)
        if (const GCO_Face* face = live_face(p.model, id))
            p.faces_of_surface[face->surfid].push_back(id);
}

bool analytic_kind(int type)
{
    return type == GCO_CYLINDER || type == GCO_CONE || type == GCO_SPHERE || type == GCO_TORUS;
}

// A face on an analytic surface other live faces still use gets a copy of its own: the surface
// of revolution is sized to one face, and the others' edge curves stay in the analytic
// parameters.
void analytic_surfaces_walk(Trim_Pass& p)
{
    Surface_Users users = live_faces_by_surface(p.model, analytic_kind);
    for (int id = 0; id < p.model->num_ents; ++id) {
        if (!live_face(p.model, id)) continue;
        set_usage(p.model, id, USAGE_FREE);
        if (!give_face_own_surface(p.model, id, &users) ||
            analytic_face_surface_to_srev_catia(p.model, id) != 0)
            lose_face(p, id);
    }
}

void solid_check_walk(Trim_Pass& p)
{
    for (int id = 0; id < p.model->num_ents; ++id) {
        const GCO_Brep* brep = live_solid(p.model, id);
        if (!brep) continue;
        if (p.settings.mask_brep)
            for (int face : solid_face_ids(brep)) set_usage(p.model, face, USAGE_SOLID);
        // The check may split faces of closed surfaces into new slots: the block may move.
        if (validate_solid_faces_block(p.model, id) != 0) {
            remove_counted(p.model, id, p.failures);
            // A solid not written is a body lost, whatever of it is written as faces.
            run_status.write_status = RUN_STATUS_FAILED;
            print_error_message("Error - solid %d is not acceptably defined\n", id);
        }
    }
}

void single_edge_walk(Trim_Pass& p)
{
    for (int id = 0; id < p.model->num_ents; ++id) {
        if (!live_face(p.model, id)) continue;
        if (split_single_edge_face(p.model, id, &p.model->num_ents) == 0) continue;
        lose_face(p, id);
        print_error_message("Error - face %d is not acceptably defined\n", id);
    }
}

} // namespace

int trim_face_surfaces_catia(GCO_Block* model, int* failures)
{
    if (!model || !model->gco_data) return 0;
    Trim_Pass p;
    p.model = model;
    p.failures = failures;
    p.settings = current_brep_prep_settings();
    const double D = p.settings.model_dimension;
    p.t = KNOT_TOL * D;
    p.rebuild_tol = REBUILD_TOL * D;
    p.recognition_tol = recognition_tolerance(p.settings);
    list_faces(p);
    for (int id = 0; id < model->num_ents; ++id)
        if (live_face(model, id)) prepare_face(p, id);
    analytic_surfaces_walk(p);
    solid_check_walk(p);
    single_edge_walk(p);
    return p.faces_lost > 0 ? TRIM_FACES_LOST : 0;
}

// ---- rescaling of tiny parameter ranges

namespace {

// Length of the control polygon along row r (along_u) or column r.
double polygon_length(const GCO_Psurface* ps, bool along_u, int r)
{
    const int n = along_u ? ps->ncols : ps->nrows;
    double length = 0.0;
    for (int i = 1; i < n; ++i) {
        const double* a = along_u ? &ps->rows[r][4 * (i - 1)] : &ps->rows[i - 1][4 * r];
        const double* b = along_u ? &ps->rows[r][4 * i] : &ps->rows[i][4 * r];
        length += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2]));
    }
    return length;
}

// The knots of one direction rescaled to 0 .. L when its range is tiny. True when rescaled.
bool rescale_direction(GCO_Psurface* ps, bool along_u, double low, double high)
{
    const double range = high - low;
    if (!(range > 0.0 && range < TINY_PARAMETER_RANGE)) return false;
    const int lines = along_u ? ps->nrows : ps->ncols;
    double L = 0.0;
    for (int r : {0, lines - 1, lines / 2}) L = std::max(L, polygon_length(ps, along_u, r));
    // A polygon of no length would put every knot at 0.
    if (!(L > 0.0)) return false;
    double* knots = along_u ? ps->uknots : ps->vknots;
    const int count = along_u ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    for (int i = 0; i < count; ++i) knots[i] = (knots[i] - low) * L / range;
    return true;
}

} // namespace

int rescale_tiny_surface_params_catia(GCO_Block* model, int face_id, int surface_id)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(model, surface_id, GCO_PSURFACE));
    // Only stored knots can be tiny: kinds s and z run over whole numbers.
    if (!ps || ps->kind != 'n' || !ps->uknots || !ps->vknots || !ps->rows) return 0;
    UvBox box{0, 0, 1, 1};
    psurface_uv_box(ps, &box);
    const bool u = rescale_direction(ps, true, box.umin, box.umax);
    const bool v = rescale_direction(ps, false, box.vmin, box.vmax);
    if (!u && !v) return 0;
    free_psurface_eval_data(&ps->eval_cache);
    return generate_face_edge_data(model, face_id, REBUILD_TOL * catia_prep_model_dimension(), 0);
}

// ---- rational spans of low weight

namespace {

// The middles of the Bezier spans of one direction whose interior lines hold a low weight in the
// first or last line across.
std::vector<double> low_weight_span_middles(const GCO_Psurface* ps, bool along_u)
{
    const int degree = along_u ? ps->degree_u : ps->degree_v;
    const int n = along_u ? ps->ncols : ps->nrows;
    const int across = along_u ? ps->nrows : ps->ncols;
    const double* knots = along_u ? ps->uknots : ps->vknots;
    auto weight = [&](int along, int line) {
        return along_u ? ps->rows[line][4 * along + 3] : ps->rows[along][4 * line + 3];
    };
    std::vector<double> middles;
    int count = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(knots, n + degree - 1, &count, &values, &mults);
    for (int i = 1, c = 0; i < count; c += mults[i], ++i) {
        if (mults[i - 1] != degree || mults[i] != degree) continue;
        bool low = false;
        for (int k = c + 1; k <= c + degree - 1 && k < n && !low; ++k)
            low = weight(k, 0) < LOW_PATCH_WEIGHT || weight(k, across - 1) < LOW_PATCH_WEIGHT;
        if (low) middles.push_back(0.5 * (values[i - 1] + values[i]));
    }
    std::free(values);
    std::free(mults);
    return middles;
}

bool has_low_weight(const GCO_Psurface* ps)
{
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c)
            if (ps->rows[r][4 * c + 3] < LOW_PATCH_WEIGHT) return true;
    return false;
}

} // namespace

int split_low_weight_patches_catia(GCO_Psurface* ps)
{
    if (!ps || !ps->rational || !ps->rows || !has_low_weight(ps)) return 0;
    // Kinds s and z imply their knots; the splits need them stored.
    if (ps->kind != 'n' && !give_psurface_knots(ps)) return -1;
    const std::vector<double> u = low_weight_span_middles(ps, true);
    const std::vector<double> v = low_weight_span_middles(ps, false);
    const int once = 1;
    for (double value : u)
        if (add_psurface_knots_u(ps, &value, &once, 1) != 0) return -1;
    for (double value : v)
        if (add_psurface_knots_v(ps, &value, &once, 1) != 0) return -1;
    return 0;
}

// ---- surface kinds

namespace {

const char* analytic_name(int type)
{
    switch (type) {
    case GCO_CYLINDER: return "cylinder";
    case GCO_CONE: return "cone";
    case GCO_SPHERE: return "sphere";
    case GCO_TORUS: return "torus";
    case GCO_TCYLINDER: return "tcyl";
    case GCO_SREVOLUTION: return "srev";
    case GCO_RSURFACE: return "rsurf";
    default: return "";
    }
}

// The srevolution of an analytic record; 0 or the builder's status.
int analytic_to_srev(int type, void* record, GCO_Srev** out)
{
    switch (type) {
    case GCO_CYLINDER: return cylinder_to_srev(static_cast<GCO_Cylinder*>(record), out);
    case GCO_CONE: return cone_to_srev(static_cast<GCO_Cone*>(record), out);
    case GCO_SPHERE: return sphere_to_srev(static_cast<GCO_Sphere*>(record), out);
    case GCO_TORUS: return torus_to_srev(static_cast<GCO_Torus*>(record), out);
    default: return -1;
    }
}

int srev_psurface(GCO_Srev* srev, const Brep_Prep_Settings& s, GCO_Psurface** out)
{
    return s.surface_opt ? srev_to_psurface(srev, s.surface_opt_tolerance, out)
                         : srev_to_psurface_rational(srev, out);
}

// The psurface of a convertible kind: 0 with *out, else non-zero (*out null).
int psurface_of(int type, void* record, const Brep_Prep_Settings& s, GCO_Psurface** out)
{
    *out = nullptr;
    switch (type) {
    case GCO_TCYLINDER: {
        GCO_Tcyl* tcyl = static_cast<GCO_Tcyl*>(record);
        return s.surface_opt ? tcyl_to_psurface(tcyl, s.surface_opt_tolerance, out)
                             : tcyl_to_psurface_exact(tcyl, out);
    }
    case GCO_SREVOLUTION: return srev_psurface(static_cast<GCO_Srev*>(record), s, out);
    case GCO_RSURFACE: {
        const GCO_Rsurface* rs = static_cast<const GCO_Rsurface*>(record);
        return s.surface_opt ? ruled_surface_to_psurface(rs, s.surface_opt_tolerance, out)
                             : rsurface_to_psurface_catia(rs, out);
    }
    default: {
        GCO_Srev* srev = nullptr;
        int status = analytic_to_srev(type, record, &srev);
        if (status == 0) status = srev_psurface(srev, s, out);
        if (srev) free_srevolution(&srev);
        return status;
    }
    }
}

} // namespace

int analytic_face_surface_to_srev_catia(GCO_Block* model, int face_id)
{
    const GCO_Face* face = block_face(model, face_id);
    if (!face) return 0;
    const int surface_id = face->surfid;
    int status;
    switch (block_entity_type(model, surface_id)) {
    case GCO_CYLINDER: status = cylinder_face_to_srev(model->gco_data, face_id, surface_id); break;
    case GCO_CONE: status = cone_face_to_srev(model, face_id, surface_id); break;
    case GCO_SPHERE: status = sphere_face_to_srev(model->gco_data, face_id, surface_id); break;
    case GCO_TORUS: status = torus_face_to_srev(model->gco_data, face_id, surface_id); break;
    default: return 0;
    }
    if (status != 0)
        print_error_message("Error in %s conversion - gco id %d\n",
                            analytic_name(model->gco_data[surface_id].header->entity_type),
                            surface_id);
    return status;
}

int convert_surface_to_psurface_catia(GCO_Block* model, int surface_id, int mode)
{
    const int type = block_entity_type(model, surface_id);
    if (type == GCO_PSURFACE || type == GCO_PLANE) return 0;
    if (type < GCO_TCYLINDER || (type > GCO_RSURFACE && !analytic_kind(type))) {
        if (mode == SURFACE_CONVERSION_QUIET) return 0;
        GCO_Data* slot = surface_id >= 0 && surface_id < model->num_ents
                             ? &model->gco_data[surface_id]
                             : nullptr;
        if (slot) slot->he_id = PREP_REMOVED;
        print_error_message("Error: surface type %d not supported - gco id %d\n",
                            slot && slot->header ? slot->header->entity_type : 0, surface_id);
        return -1;
    }
    GCO_Data& slot = model->gco_data[surface_id];
    GCO_Psurface* ps = nullptr;
    if (psurface_of(type, slot.entity, current_brep_prep_settings(), &ps) != 0 || !ps) {
        if (ps) free_psurface(&ps);
        print_error_message("Error in %s conversion - gco id %d\n", analytic_name(type),
                            surface_id);
        return -1;
    }
    free_gco_entity(model->gco_data, surface_id);
    slot.entity = ps;
    slot.header->entity_type = GCO_PSURFACE;
    return 0;
}
