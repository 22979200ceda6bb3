// A B-rep solid into a facetted solid: the solid's work records once, then attempts at a facet
// tolerance that grows while the estimate is too large or the facets do not close up within the
// limits of a CATIA V4 polyhedral solid.
#include "catia4/write/solids/preparation/solid_facetting.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "catia4/write/solids/solid_settings.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/facets/solid_prep/face_uv_loops.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

// Replaces a B-rep solid in its model slot by facets, through a table of step functions that this
// constructor fills with the real ones. The solid's records are built once and shared by a bounded
// loop of attempts. Each attempt sizes its own work arrays, runs edges, face boundaries and facets
// in that order, checks the result and only then writes the slot. An attempt can hand back a
// growth factor, which the loop applies to the tolerance before trying again. Two passes over the
// model drive this, one for the solids in general and one for those with planar faces only.
Solid_Facetting_Steps::Solid_Facetting_Steps()
    : edge_curves(facet_edge_curves), estimate(estimate_facetted_solid_size_catia),
      edge_points(calc_solid_edge_points), boundaries(create_face_uv_boundaries),
      faces(define_solid_face_facets_catia), check([](Fsurf_Work_Arrays* work, int* passes) {
          return check_facetted_solid_catia(work, passes);
      }),
      create(create_fsol_from_facets_catia)
{}

namespace {

constexpr double TOLERANCE_AT_LIMIT = 0.99; // a above this share of b cannot grow
// Used twice: no retry starts from a tolerance at or above this share of b, and a grown tolerance
// landing above it is set to b itself, so a last small step is not wasted.
constexpr double TOLERANCE_GROWS_BELOW = 0.95;
constexpr double ESTIMATE_GROWTH = 5.0;
constexpr double FACET_LIMIT_SLACK = 1.1;

// ATTEMPT_RETRY comes with a factor for the tolerance; ATTEMPT_FAILED ends the loop whatever
// tolerance is left.
enum Attempt_Result { ATTEMPT_DONE, ATTEMPT_FAILED, ATTEMPT_RETRY };

// State that outlives a single attempt. The steps are held by reference, so the caller's table
// must live as long as this object; a default argument does, until the full call expression ends.
struct Facetting {
    GCO_Block* model;
    int solid_id;
    const Solid_Facetting_Steps& steps;
    Solid_Ogl_Records r{};
};

// The per-attempt arrays of the solid edges and the facet data, freed with the attempt.
struct Attempt_Arrays {
    Solid_Ogl_Records* r;
    Fsurf_Work_Arrays work{};
    explicit Attempt_Arrays(Solid_Ogl_Records* records) : r(records) {}
    ~Attempt_Arrays()
    {
        // Runs on every way out of an attempt, including a half-finished allocation. The pointers
        // are nulled because the edge records survive into the next attempt.
        free_fsurf_work_arrays(&work);
        for (int e = 0; e < r->nedges; ++e) {
            Solid_Edge_Ogl_Record& s = r->edges[e];
            std::free(s.params), std::free(s.ipts), std::free(s.uv);
            s.params = nullptr, s.ipts = nullptr, s.uv = nullptr;
        }
    }
    Attempt_Arrays(const Attempt_Arrays&) = delete;
    Attempt_Arrays& operator=(const Attempt_Arrays&) = delete;

    // Room on every edge for m + 1 points, m the largest point count less one. False without it.
    bool size_edges(int* m)
    {
        // Starting at 1 keeps the allocations non-empty when the edges have no points. With
        // largest counts 5 and 7, m becomes 6 and every edge gets 7 params, 7 ipts and 28 uv
        // values.
        int most = 1;
        for (int e = 0; e < r->nedges; ++e)
            most = std::max({most, r->edges[e].npts, r->edges[e].npts2});
        *m = most - 1;
        const size_t n = static_cast<size_t>(most);
        for (int e = 0; e < r->nedges; ++e) {
            Solid_Edge_Ogl_Record& s = r->edges[e];
            s.params = static_cast<double*>(std::calloc(n, sizeof(double)));
            s.ipts = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
            s.uv = static_cast<double*>(std::calloc(4 * n, sizeof(double)));
            if (!s.params || !s.ipts || !s.uv) return false;
        }
        return true;
    }
};

// The check of a closed solid's facets; a failure beyond the size limits asks for a factor.
Attempt_Result check_facets(Facetting& f, Fsurf_Work_Arrays* work, double b, double* factor)
{
    // Only a closed solid must pass the topology check; an open one is accepted as it is.
    if (f.model->gco_data[f.solid_id].header->entity_type != GCO_BREP) return ATTEMPT_DONE;
    if (f.steps.check(work, nullptr) == 0) return ATTEMPT_DONE;
    // Held as doubles so that the ratios below keep their fraction: 40000 points over 32768 give
    // 1.22, squared 1.49. With 33000 points and 65536 facets the facets decide, and the factor is
    // 1.1 * 2 * 2 = 4.4.
    const double P = work->npts, F = work->nfacets;
    if (P >= FACET_FSOL_LIMIT || F >= FACET_FSOL_LIMIT) {
        *factor = P > F ? (P / FACET_FSOL_LIMIT) * (P / FACET_FSOL_LIMIT)
                        : FACET_LIMIT_SLACK * (F / FACET_FSOL_LIMIT) * (F / FACET_FSOL_LIMIT);
        if (b < 0.0) print_error_message("Error in solid facetting\n");
        return ATTEMPT_RETRY;
    }
    print_error_message("Solid size  %d points,  %d facets\n", work->npts, work->nfacets);
    print_error_message("Error - Solid topology check failed\n");
    return ATTEMPT_FAILED;
}

// The first facet of every face carries a negative loop count: where the face's facets begin.
void mark_face_starts(GCO_Data* slot, const std::vector<int>& first_facet)
{
    // Valid only after the create step has put the facetted solid into the slot. Entries still at
    // -1 are skipped, and the test for a positive count stops a facet listed for two faces from
    // being negated back.
    GCO_Fsol* fsol = static_cast<GCO_Fsol*>(slot->entity);
    for (int first : first_facet)
        if (first >= 0 && first < fsol->nfac && fsol->facets[first].nloops > 0)
            fsol->facets[first].nloops = -fsol->facets[first].nloops;
}

Attempt_Result attempt(Facetting& f, double a, double b, double* factor)
{
    Solid_Ogl_Records& r = f.r;
    int max_segs = 0, points = 0, facets = 0;
    if (f.steps.edge_curves(f.model, r.nedges, r.edges, &max_segs, &points) != 0)
        return ATTEMPT_FAILED;
    f.steps.estimate(f.model, r.nedges, r.nfaces, r.edges, r.faces, a, &points, &facets);
    // Decided before any work array is allocated, so an oversized solid costs only its edge curves
    // and the estimate.
    if (points > FACET_ESTIMATE_POINTS_MAX || facets > FACET_ESTIMATE_FACETS_MAX) {
        if (a > TOLERANCE_AT_LIMIT * b) {
            print_error_message("Error in facetted model size - model too big\n");
            return ATTEMPT_FAILED;
        }
        *factor = ESTIMATE_GROWTH;
        return ATTEMPT_RETRY;
    }
    Attempt_Arrays arrays(&r);
    int m = 0;
    // The order matters: size_edges sets m, which the edge points step needs. An estimate of zero
    // still asks for room for one point and one facet.
    if (!arrays.size_edges(&m) || alloc_fsurf_work_arrays(&arrays.work, std::max(points, 1),
                                                          std::max(facets, 1), 2 * r.nedges) != 0)
        return ATTEMPT_FAILED;
    std::vector<int> first_facet(static_cast<size_t>(r.nfaces), -1);
    if (f.steps.edge_points(f.model, m, r.nedges, r.edges, r.nvertices, r.vertices, &arrays.work) !=
            0 ||
        f.steps.boundaries(f.model, r.faces, r.nfaces, r.edges, &arrays.work) != 0 ||
        f.steps.faces(f.model, r.faces, r.nfaces, r.edges, &arrays.work, first_facet.data()) != 0)
        return ATTEMPT_FAILED;
    // The check comes before the create step, the only one given the slot, so that a retry still
    // finds the B-rep there.
    const Attempt_Result checked = check_facets(f, &arrays.work, b, factor);
    if (checked != ATTEMPT_DONE) return checked;
    GCO_Data* slot = &f.model->gco_data[f.solid_id];
    if (f.steps.create(&arrays.work, slot) != 0) {
        print_error_message("Failure to create gco solid\n");
        return ATTEMPT_FAILED;
    }
    mark_face_starts(slot, first_facet);
    return ATTEMPT_DONE;
}

// The faces' grids of an attempt, made again by the next one.
void release_face_grids(Solid_Ogl_Records* r)
{
    for (int k = 0; k < r->nfaces; ++k) {
        Face_Ogl_Record& face = r->faces[k];
        std::free(face.uvals), std::free(face.vvals);
        face.uvals = face.vvals = nullptr;
        face.nuvals = face.nvvals = 0;
    }
}

// With a = 0.1, b = 1 and a factor of 5 each time, the attempts run at 0.1, 0.5 and then 1.0,
// since 2.5 is cut to b. Another retry request at 1.0 ends the loop with -1.
int run_attempts(Facetting& f, double a, double b)
{
    for (int n = 0; n < FACET_ATTEMPTS_MAX; ++n) {
        // A global that is changed for each attempt; facet_brep_solid_catia puts the earlier value
        // back after the loop.
        surf_facet_tol = a;
        double factor = 1.0;
        const Attempt_Result result = attempt(f, a, b, &factor);
        if (result == ATTEMPT_DONE) return 0;
        // Without a positive maximum there is no room to grow, so the first retry request is
        // final.
        if (result == ATTEMPT_FAILED || !(b > 0.0)) return -1;
        if (!(a < TOLERANCE_GROWS_BELOW * b)) {
            print_error_message("Error in solid facetting\n");
            return -1;
        }
        a *= factor;
        if (a > TOLERANCE_GROWS_BELOW * b) a = b;
        print_info_message("  sol_tol increased to %f\n", a);
        release_face_grids(&f.r);
    }
    return -1;
}

} // namespace

int facet_brep_solid_catia(GCO_Block* model, int solid_id, double a, double b,
                           const Solid_Facetting_Steps& steps)
{
    if (!model || solid_id < 0 || solid_id >= model->num_ents) return -1;
    const GCO_Data& slot = model->gco_data[solid_id];
    const int type = slot.header && slot.entity ? slot.header->entity_type : -1;
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return -1;
    print_write_message("Solid conversion - brep solid %s %d gco id %d\n",
                        current_brep_prep_settings().source_label, slot.he_id, solid_id);
    Facetting f{model, solid_id, steps};
    if (steps.records(model, solid_id, &f.r) != 0) return -1;
    const double saved_tol = surf_facet_tol;
    const int result = run_attempts(f, a, b);
    surf_facet_tol = saved_tol;
    free_solid_ogl_records(&f.r);
    return result;
}

int apply_solid_face_option_catia(GCO_Block* model, int* failures)
{
    if (!model || !model->gco_data) return 0;
    const Brep_Prep_Settings s = current_brep_prep_settings();
    for (int id = 0; id < model->num_ents; ++id) {
        if (live_entity_type(model, id) != GCO_BREP) continue; // open solids stay
        // Taken before the conversion, because success replaces the B-rep record that lists the
        // faces.
        const std::vector<int> faces = solid_face_ids(live_solid(model, id));
        // A failed solid is counted and passed over with its faces left alone; the pass itself
        // still returns 0, so failures is the only sign of it.
        if (facet_brep_solid_catia(model, id, s.facet_tolerance, s.max_facet_tolerance) != 0) {
            if (failures) ++*failures;
            continue;
        }
        // With solid_faces set the original faces stay in the model beside the facetted solid;
        // otherwise they are marked removed.
        if (s.solid_faces) continue;
        for (int face : faces)
            if (face >= 0 && face < model->num_ents) model->gco_data[face].he_id = PREP_REMOVED;
    }
    return 0;
}

namespace {

bool all_faces_planar(const GCO_Block* model, const std::vector<int>& faces)
{
    // A solid without faces would pass the loop untested, so it is refused here.
    if (faces.empty()) return false;
    for (int face_id : faces) {
        const GCO_Face* face = static_cast<GCO_Face*>(block_record(model, face_id, GCO_FACE));
        if (!face || block_entity_type(model, face->surfid) != GCO_PLANE) return false;
    }
    return true;
}

} // namespace

int apply_planar_solid_fix_catia(GCO_Block* model, int* failures)
{
    const Brep_Prep_Settings s = current_brep_prep_settings();
    if (!model || !model->gco_data || !s.planar_solid_fix) return 0;
    for (int id = 0; id < model->num_ents; ++id) {
        if (live_entity_type(model, id) != GCO_BREP) continue;
        const std::vector<int> faces = solid_face_ids(live_solid(model, id));
        if (!all_faces_planar(model, faces)) continue;
        // The planar fix never raises its tolerance: no maximum.
        if (facet_brep_solid_catia(model, id, s.facet_tolerance, -1.0) != 0) {
            if (failures) ++*failures;
            continue;
        }
        // Reached only after success, so the faces of a solid that could not be converted keep
        // their usage.
        for (int face : faces) set_usage(model, face, USAGE_SOLID);
    }
    return 0;
}
