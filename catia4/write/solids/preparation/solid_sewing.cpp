// The sewing check and the resewing of a solid: the solid copied into a work block, taken apart
// into one-face sheets, sewn again a little tighter, and the sewn bodies put into the model in
// its place.
#include "catia4/write/solids/preparation/solid_sewing.h"

#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "catia4/write/conversion/sewing/face_body_split.h"
#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/topology/face_access.h"
#include "parasolid/prep/repairs/curve_refix.h"
#include "parasolid/prep/small_features/short_edge_thin_faces.h"
#include "parasolid/prep/small_features/sliver_faces.h"

int (*resew_sew_bodies)(GCO_Block*, int*, int*, double,
                        const Sew_Feature_Steps&) = sew_bodies_catia;

namespace {

constexpr int PCURVE_EXTRA_SAMPLES = 1; // per span: degree + 1
constexpr int OTHER_CURVE_SAMPLES = 10;
constexpr double INVERSION_TOL = 1e-8;

// ---- the ends of a shared edge

struct Edge_Ends {
    int edge, faces[2], vertices[2];
    int neighbours[2][2]; // [face][vertex]
};

bool find_neighbours(GCO_Block* model, Edge_Ends* e)
{
    for (int f = 0; f < 2; ++f)
        for (int v = 0; v < 2; ++v)
            if (find_face_edge_at_vertex(model, e->faces[f], e->edge, e->vertices[v],
                                         &e->neighbours[f][v]) != 0)
                return false;
    return true;
}

void* curve_of_edge(GCO_Block* model, int edge_id, int* type)
{
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(model, edge_id, GCO_EDGE));
    *type = edge ? block_entity_type(model, edge->curvid) : -1;
    return edge && gco_type_is_curve(*type) ? model->gco_data[edge->curvid].entity : nullptr;
}

// The edge's point where it meets the other edge, from the vertex's position. False when they do
// not meet.
bool meeting_point(GCO_Block* model, int edge, int other, const Vec3& from, double tol, double* X)
{
    int type_a = 0, type_b = 0;
    void* a = curve_of_edge(model, edge, &type_a);
    void* b = curve_of_edge(model, other, &type_b);
    if (!a || !b) return false;
    X[0] = from.x, X[1] = from.y, X[2] = from.z;
    double t = 0.0;
    return intersect_curves_near_point(a, type_a, b, type_b, X, tol, &t) == 0;
}

// One end of the edge: the points through the neighbours of both faces.
int check_edge_end(GCO_Block* model, const Edge_Ends& e, int v, double s)
{
    const GCO_Vertex* vertex =
        static_cast<GCO_Vertex*>(block_record(model, e.vertices[v], GCO_VERTEX));
    if (!vertex) return SEWING_NOT_CHECKED;
    const double tol = SEWING_INTERSECTION_SHARE * s;
    double first[3], second[3];
    if (!meeting_point(model, e.edge, e.neighbours[0][v], vertex->org, tol, first) ||
        !meeting_point(model, e.edge, e.neighbours[1][v], vertex->org, tol, second))
        return SEWING_OK;
    const double dx = first[0] - second[0], dy = first[1] - second[1], dz = first[2] - second[2];
    if (dx * dx + dy * dy + dz * dz <= s * s) return SEWING_OK;
    double angles[2];
    for (int f = 0; f < 2; ++f)
        if (edge_angle_at_vertex(model, e.vertices[v], e.edge, e.neighbours[f][v], &angles[f]) != 0)
            return SEWING_GAP;
    auto corner = [](double a) {
        return a >= SEWING_CORNER_ANGLE_MIN && a <= SEWING_CORNER_ANGLE_MAX;
    };
    // A face that goes on tangentially (or folds back) hides no gap.
    return corner(angles[0]) && corner(angles[1]) ? SEWING_GAP : SEWING_OK;
}

int check_shared_edge(GCO_Block* model, int face_id, int edge_id, double s)
{
    const GCO_Edge* edge = static_cast<GCO_Edge*>(block_record(model, edge_id, GCO_EDGE));
    if (!edge || edge->nface != 2 || edge->faceid[0] != face_id) return SEWING_OK;
    Edge_Ends e{
        edge_id, {edge->faceid[0], edge->faceid[1]}, {edge->vertid[0], edge->vertid[1]}, {}};
    if (!find_neighbours(model, &e)) return SEWING_NOT_CHECKED;
    for (int v = 0; v < 2; ++v) {
        const int end = check_edge_end(model, e, v, s);
        if (end != SEWING_OK) return end;
    }
    const GCO_Face* a = block_face(model, e.faces[0]);
    const GCO_Face* b = block_face(model, e.faces[1]);
    if (!a || !b) return SEWING_NOT_CHECKED;
    double range[2] = {0.0, -1.0}; // the whole curve unless the vertices give a range
    if (get_edge_curve_params(model, edge_id, range) != 0) range[0] = 0.0, range[1] = -1.0;
    const int on = check_edge_on_surfaces(model, edge->curvid, a->surfid, b->surfid, range, s);
    return on == SEWING_GAP ? SEWING_GAP : SEWING_OK;
}

// ---- the curve on both surfaces

bool sample_parameters(GCO_Block* model, int curve_id, std::vector<double>* params)
{
    std::vector<double> base;
    int per_span = OTHER_CURVE_SAMPLES;
    if (const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block_record(model, curve_id, GCO_PCURVE));
        pc && pc->kind == 'n' && pc->knots) {
        int count = 0;
        double* values =
            distinct_knot_values(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &count);
        if (values) base.assign(values, values + count);
        std::free(values);
        per_span = pc->degree + PCURVE_EXTRA_SAMPLES;
    } else {
        double start = 0.0, end = 0.0;
        if (curve_param_range(model->gco_data, curve_id, &start, &end) != 0) return false;
        base = {start, end};
    }
    if (base.size() < 2) return false;
    *params = two_edge_sample_params(base, per_span);
    return true;
}

// The samples cut to the edge's range, its ends in place of the first and last kept.
void cut_to_range(std::vector<double>* params, const double* range)
{
    if (!(range[1] > range[0])) return;
    std::vector<double> kept;
    for (double t : *params)
        if (t >= range[0] && t <= range[1]) kept.push_back(t);
    if (kept.size() < 2) kept.assign({range[0], range[1]});
    kept.front() = range[0];
    kept.back() = range[1];
    params->swap(kept);
}

} // namespace

int check_edge_on_surfaces(GCO_Block* model, int curve_id, int surface_a, int surface_b,
                           const double* range, double tol)
{
    if (!gco_type_is_curve(block_entity_type(model, curve_id)) ||
        !gco_type_is_surface(block_entity_type(model, surface_a)) ||
        !gco_type_is_surface(block_entity_type(model, surface_b)))
        return SEWING_NOT_CHECKED;
    try {
        std::vector<double> params;
        if (!sample_parameters(model, curve_id, &params)) return SEWING_NOT_CHECKED;
        cut_to_range(&params, range);
        const int n = static_cast<int>(params.size());
        std::vector<double> derivs(6 * static_cast<size_t>(n)), points(3 * static_cast<size_t>(n));
        if (eval_curve_pts_derivs(model->gco_data, curve_id, n, params.data(), 0, derivs.data()) !=
            0)
            return SEWING_NOT_CHECKED;
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) points[3 * i + c] = derivs[6 * i + c];
        std::vector<double> on_a(9 * static_cast<size_t>(n)), on_b(on_a.size());
        std::vector<double> uv(2 * static_cast<size_t>(n));
        if (invert_point_list_on_surface(points.data(), n, model->gco_data, surface_a,
                                         INVERSION_TOL, on_a.data(), uv.data()) != 0 ||
            invert_point_list_on_surface(points.data(), n, model->gco_data, surface_b,
                                         INVERSION_TOL, on_b.data(), uv.data()) != 0)
            return SEWING_NOT_CHECKED;
        // Squared distances against the square of the tolerance.
        for (int i = 0; i < n; ++i) {
            double d2 = 0.0;
            for (int c = 0; c < 3; ++c)
                d2 += (on_a[9 * i + c] - on_b[9 * i + c]) * (on_a[9 * i + c] - on_b[9 * i + c]);
            if (d2 > tol * tol) return SEWING_GAP;
        }
    } catch (const std::bad_alloc&) {
        return SEWING_NO_MEMORY;
    }
    return SEWING_OK;
}

int check_solid_sewing_catia(GCO_Block* model, int solid_id, double s)
{
    const GCO_Brep* brep = solid_record(model, solid_id);
    if (!brep) return SEWING_NOT_CHECKED;
    for (int face_id : solid_face_ids(brep)) {
        const GCO_Face* face = block_face(model, face_id);
        if (!face) continue;
        const int total = face_entry_total(face);
        for (int k = 0; k < total; ++k) {
            if (face->edgeptr[k] <= 0) continue;
            const int r = check_shared_edge(model, face_id, face->edgeptr[k], s);
            if (r != SEWING_OK) return r;
            face = block_face(model, face_id);
        }
    }
    return SEWING_OK;
}

// ---- the resewing

namespace {

// The work block of one resewing, freed with it.
struct Work_Block {
    GCO_Block block{};
    ~Work_Block() { free_gco_block(&block); }
};

// The sewing's small-feature steps: the preparation's own.
Sew_Feature_Steps feature_steps()
{
    Sew_Feature_Steps steps;
    steps.delete_short_edges = delete_short_edges_with_thin_check;
    steps.remove_sliver_face = remove_sliver_face;
    return steps;
}

// Each sewn body appended to the model. False when one cannot be: the slots appended are removed
// again, so that the model is as it was.
bool copy_bodies_back(GCO_Block* model, GCO_Block* work, const std::vector<int>& bodies)
{
    const int first_new = model->num_ents;
    for (int body : bodies) {
        Work_Block fresh;
        if (copy_brep_block(work, body, &fresh.block) == 0 &&
            copy_gco_block(&fresh.block, model) == 0)
            continue;
        for (int id = first_new; id < model->num_ents; ++id) remove_gco_entity(model->gco_data, id);
        model->num_ents = first_new;
        return false;
    }
    return true;
}

// The old solid's faces, their surfaces, its edges and their curves removed (vertices stay), and
// its slot emptied.
void remove_old_solid(GCO_Block* model, int solid_id)
{
    for (int face_id : solid_face_ids(solid_record(model, solid_id))) {
        const GCO_Face* face = block_face(model, face_id);
        if (!face) continue;
        model->gco_data[face_id].he_id = PREP_REMOVED;
        if (block_entity_type(model, face->surfid) >= 0)
            model->gco_data[face->surfid].he_id = PREP_REMOVED;
        const int total = face_entry_total(face);
        for (int k = 0; k < total; ++k) {
            const GCO_Edge* edge =
                static_cast<GCO_Edge*>(block_record(model, face->edgeptr[k], GCO_EDGE));
            if (!edge) continue;
            model->gco_data[face->edgeptr[k]].he_id = PREP_REMOVED;
            if (block_entity_type(model, edge->curvid) >= 0)
                model->gco_data[edge->curvid].he_id = PREP_REMOVED;
        }
    }
    clear_gco_entity(model->gco_data, solid_id);
}

} // namespace

int resew_failed_solid_catia(GCO_Block* model, int solid_id, double tol)
{
    const int check = check_solid_sewing_catia(model, solid_id, tol);
    if (check == SEWING_NOT_CHECKED) return -1;
    if (check == SEWING_OK) return 0;
    Work_Block work;
    if (copy_brep_block(model, solid_id, &work.block) != 0) return -1;
    work.block.block_mode = GCO_BLOCK_BRIDGE; // the copy makes the block: its kind follows
    if (try_split_brep_into_face_bodies(&work.block, 0) != 0) return -1;
    std::vector<int> bodies;
    for (int id = 0; id < work.block.num_ents; ++id)
        if (block_entity_type(&work.block, id) == GCO_OPEN_SOLID) bodies.push_back(id);
    if (!bodies.empty()) {
        int count = static_cast<int>(bodies.size());
        // A solid whose sheets do not sew stays as it was.
        // (So does one whose sewing leaves no body: nothing would take its place.)
        if (resew_sew_bodies(&work.block, bodies.data(), &count, RESEW_TOLERANCE_SHARE * tol,
                             feature_steps()) != 0 ||
            count == 0)
            return 0;
        bodies.resize(static_cast<size_t>(count));
    }
    // The sewn bodies go in first: the old solid is removed only once they are all in.
    if (!copy_bodies_back(model, &work.block, bodies)) {
        print_error_message("Error - sewn bodies of solid %d not copied back, solid kept\n",
                            solid_id);
        return -1;
    }
    remove_old_solid(model, solid_id);
    return 0;
}
