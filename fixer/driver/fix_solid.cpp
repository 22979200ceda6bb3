/*
 * Repairs a solid in stages: surfaces are converted and aligned, faces that constrain each other
 * are solved as groups, vertices on many surfaces are reduced, then vertices and edges are fixed
 * and checked in up to five passes. The stages after the first share one Fixer_Tables, whose
 * entries refer to each other by index. Its vertex lists are freed and measured again after the
 * group fixes and in each pass, because a fix can move the geometry they describe. A failed
 * measurement or edge step stops further fixing, but its code is kept and the tables are still
 * freed.
 */
#include "fixer/driver/fix_solid.h"

#include "geometry/face_prep/analytic_srev.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "fixer/constraints/constraint_identification.h"
#include "fixer/constraints/constraint_ordering.h"
#include "fixer/constraints/fix_group_dispatch.h"
#include "fixer/core/fixer_checks.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/core/surface_alignment.h"
#include "fixer/core/surface_preparation.h"
#include "fixer/repair/edge_pass.h"
#include "fixer/repair/multi_surface_vertices.h"
#include "fixer/repair/two_surface_vertices.h"
#include "fixer/repair/vertex_origin_fixers.h"
#include "fixer/solvers/surface_solvers.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/conversion/psurface_tcylinder.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// Caps the tolerance for the surface work at 0.001 / units_factor. With tol 0.01 and units_factor
// 10 the cap 0.0001 is returned, while a tol of 0.00005 passes unchanged. A units_factor of zero
// or less cannot be divided by, so the cap is then 0.001.
double fix_solid_surface_tolerance(double tol)
{
    const double t = units_factor > 0.0 ? 0.001 / units_factor : 0.001;
    return std::min(tol, t);
}

// The id lists and face maps come first because their counts size the other two arrays. After 0
// the caller owns the tables and must hand them to free_fixer_tables; after -1 there is nothing to
// free.
int build_fixer_tables(GCO_Block* block, int solid_id, Fixer_Tables* t)
{
    *t = Fixer_Tables{};
    if (build_vertex_edge_tables(block, solid_id, &t->nfaces, &t->nedges, &t->nvertices,
                                 &t->edge_list, &t->vertex_list, &t->face_data) != 0)
        return -1;
    // At least one entry is asked for, since calloc may answer null for a size of zero and the
    // test below would take that for lack of memory.
    t->edge_data =
        static_cast<Edge_Data*>(std::calloc(t->nedges > 0 ? t->nedges : 1, sizeof(Edge_Data)));
    t->vertex_data = static_cast<Vertex_Data*>(
        std::calloc(t->nvertices > 0 ? t->nvertices : 1, sizeof(Vertex_Data)));
    if (!t->edge_data || !t->vertex_data) {
        free_fixer_tables(t);
        return -1;
    }
    for (int i = 0; i < t->nvertices; ++i) t->vertex_data[i].vertex = t->vertex_list[i];
    // Vertex and surface indexes and the three gaps start at -1, meaning not yet known; a gap of
    // 0.0 would read as a perfect fit.
    for (int i = 0; i < t->nedges; ++i)
        t->edge_data[i] =
            Edge_Data{t->edge_list[i], -1, -1, -1, -1, 0, 0, 0, 0.0, 0.0, -1.0, -1.0, -1.0};
    return 0;
}

// The four lists go first because their pointers are stored in the vertex_data entries. The counts
// are needed up to the last call, so the tables are reset only at the end, which leaves no pointer
// to freed memory behind.
void free_fixer_tables(Fixer_Tables* t)
{
    free_vertex_data_lists(t->vertex_data, t->nvertices);
    std::free(t->vertex_data);
    std::free(t->edge_data);
    std::free(t->edge_list);
    std::free(t->vertex_list);
    free_face_edge_maps(t->face_data, t->nfaces);
    *t = Fixer_Tables{};
}

namespace {

// A component of an aligned direction below this is zero.
constexpr double kZeroComponent = 1e-12;

// The new record takes the old one's slot.
void replace_surface(GCO_Block* block, int id, int type, void* record)
{
    // The old record is gone after this call, so callers convert first and replace only on
    // success. The slot keeps its id, so a face that names it by surfid finds the new surface
    // without being changed.
    free_gco_entity(block->gco_data, id);
    block->gco_data[id].entity = record;
    block->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
}

// A B-spline surface as a tabulated cylinder, else as a surface of revolution.
bool convert_psurface(GCO_Block* block, int id, double s, double c)
{
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block->gco_data[id].entity);
    GCO_Tcyl* tcyl = nullptr;
    if (psurface_to_tcylinder(ps, &tcyl, c) == 0) {
        replace_surface(block, id, GCO_TCYLINDER, tcyl);
        fixer_trace_value("Psurface %d defined as tcyl\n", id);
        return true;
    }
    GCO_Srev* srev = nullptr;
    // A failure here leaves the B-spline surface in its slot, since nothing has been replaced yet.
    if (psurface_to_srev(ps, &srev, c) != 0) return false;
    replace_surface(block, id, GCO_SREVOLUTION, srev);
    fixer_trace_value("Psurface %d defined as srev\n", id);
    int uc, vc;
    UvBox box;
    // The surface of revolution is already in its slot, so a failed snap is only reported and the
    // conversion still counts as done.
    if (snap_srev_generator_to_axis(srev, s, &uc, &vc, &box) != 0)
        if (fix_solid_debug) print_debug_message("Error in degen srev calcs\n");
    return true;
}

// An analytic surface as a surface of revolution.
bool convert_analytic(GCO_Block* block, int id, int type)
{
    void* e = block->gco_data[id].entity;
    GCO_Srev* srev = nullptr;
    int rc = -1;
    const char* message = nullptr;
    switch (type) {
    case GCO_SPHERE:
        rc = sphere_to_srev(static_cast<GCO_Sphere*>(e), &srev);
        message = "Sphere %d redefined as srev\n";
        break;
    case GCO_TORUS:
        rc = torus_to_srev(static_cast<GCO_Torus*>(e), &srev);
        message = "Torus %d redefined as srev\n";
        break;
    case GCO_CONE:
        rc = cone_to_srev(static_cast<GCO_Cone*>(e), &srev);
        message = "Cone %d redefined as srev\n";
        break;
    case GCO_CYLINDER:
        rc = cylinder_to_srev(static_cast<GCO_Cylinder*>(e), &srev);
        message = "Cylinder %d redefined as srev\n";
        break;
    // Other kinds, planes among them, keep their record, and false tells convert_face_surface not
    // to remake the curves.
    default: return false;
    }
    if (rc != 0 || !srev) return false;
    replace_surface(block, id, GCO_SREVOLUTION, srev);
    fixer_trace_value(message, id);
    return true;
}

// The face's (u,v) curves made again on its new surface.
void regenerate_face_curves(GCO_Block* block, int face_id, GCO_Face* face, int old_type)
{
    // The first entry decides: a face without a curve there gets none made. The old curves are in
    // the parameters of the replaced surface, so they are freed before new ones are generated.
    if (face->edgecurve && face->edgecurve[0]) {
        const int total = static_cast<int>(face_entry_count(face));
        for (int i = 0; i < total; ++i)
            if (face->edgecurve[i]) free_pcurve(&face->edgecurve[i]);
        generate_face_edge_data_alt(block, face_id);
    }
    if (old_type == GCO_CYLINDER || old_type == GCO_CONE || old_type == GCO_TORUS)
        cut_srev_to_face_range(block, face_id);
}

// Step 2 for one face: its surface onto the most specific kind it can take.
void convert_face_surface(GCO_Block* block, int face_id, double s, double c)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (!face) return;
    const int id = face->surfid;
    // Kept from before the conversions, because the slot's type changes and regenerate_face_curves
    // needs the original kind.
    const int old_type = fixer_slot_type(block, id);
    bool converted = false;
    if (old_type == GCO_RSURFACE) {
        GCO_Psurface* ps = nullptr;
        if (ruled_surface_to_psurface(static_cast<GCO_Rsurface*>(block->gco_data[id].entity), c,
                                      &ps) == 0 &&
            ps) {
            replace_surface(block, id, GCO_PSURFACE, ps);
            converted = true;
        }
    }
    // The type is read again so that a ruled surface just turned into a B-spline goes on to a
    // tabulated cylinder or surface of revolution in the same call. If that second step fails, "||
    // converted" keeps the first success, as the face still lies on a new surface and needs new
    // curves.
    if (fixer_slot_type(block, id) == GCO_PSURFACE)
        converted = convert_psurface(block, id, s, c) || converted;
    else
        converted = convert_analytic(block, id, old_type) || converted;
    if (converted) regenerate_face_curves(block, face_id, face, old_type);
}

// Alignment of all faces, each face's write-back followed by its kind's
// clean-up. The collection's failures are not counted: the grouping uses
// what was collected.
int align_solid_surfaces(GCO_Block* block, const GCO_Brep* solid, int n, double s, double c)
{
    // Slot i of both lists belongs to faceid[i] throughout. The alignment works on the whole set,
    // so every face is collected before it and written back only after it.
    std::vector<face_alignment> records(n, face_alignment{});
    std::vector<int> forms(n, GENERATOR_OTHER);
    for (int i = 0; i < n; ++i)
        collect_surface_directions(block, solid->faceid[i], c, &records[i], &forms[i]);
    align_directions_and_planes(records.data(), n, c, kZeroComponent);
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        const int surface = fixer_face_surface(block, solid->faceid[i]);
        if (surface < 0) continue;
        sum += apply_aligned_directions(block, surface, c, &records[i], forms[i]);
        // The clean-up follows the write-back of the same face, so it works on the aligned
        // directions.
        const int type = fixer_slot_type(block, surface);
        if (type == GCO_TCYLINDER) sum += fix_tcyl_circle_normal(block, surface, s, c);
        if (type == GCO_SREVOLUTION) sum += fix_srev_axis_and_generator(block, surface, s, c);
    }
    for (face_alignment& r : records) free_face_alignment(&r);
    return sum;
}

} // namespace

// The result is -1 without a solid, 0 without faces, and otherwise the sum of the step codes, of
// which fix_solid only asks whether it is 0. The finer tolerance c is a tenth of surface_tol,
// 0.0001 for 0.001. Plane origins come last, on the planes as the alignment left them.
int fix_solid_surfaces(GCO_Block* block, int solid_id, double surface_tol)
{
    const GCO_Brep* solid = fixer_solid(block, solid_id);
    if (!solid) return -1;
    const int n = static_cast<int>(brep_face_count(solid));
    if (n == 0) return 0;
    const double c = 0.1 * surface_tol;
    for (int i = 0; i < n; ++i) convert_face_surface(block, solid->faceid[i], surface_tol, c);
    int sum = align_solid_surfaces(block, solid, n, surface_tol, c);
    for (int i = 0; i < n; ++i)
        if (fixer_slot_type(block, fixer_face_surface(block, solid->faceid[i])) == GCO_PLANE)
            sum += recentre_plane_origin(block, solid->faceid[i]);
    return sum;
}

namespace {

void debug_word(const char* word)
{
    if (fix_solid_debug) print_debug_message("%s\n", word);
}

// A group of more than one face: tested, ordered and solved.
void solve_group(GCO_Block* block, double tol, double gap_tol, Fixer_Tables* t,
                 surface_constraints* records, const std::vector<int>& group, int size)
{
    // A group whose gaps already pass gap_tol is left alone, so its surfaces are not moved without
    // need.
    if (!constraint_gaps_exceed_tol(records, t->face_data, t->edge_data, t->vertex_data, size,
                                    group.data(), gap_tol)) {
        debug_word("Automatic Yippee - no fix needed");
        return;
    }
    std::vector<int> order(size, -1);
    if (order_surface_constraints(block, t->face_data, t->edge_data, t->vertex_data, records,
                                  group.data(), size, tol, order.data()) != 0) {
        debug_word("Rats");
        return;
    }
    // solve_fix_group takes gap_tol before tol, the reverse of the order here. Its failure gives
    // only a debug word and does not reach fix_solid's result; the later passes measure the gaps
    // afresh.
    debug_word(solve_fix_group(block, records, t->face_data, t->edge_data, t->vertex_data, size,
                               order.data(), gap_tol, tol) == 0
                   ? "Yippee"
                   : "Whoops");
}

} // namespace

// Splits the faces into groups linked by constraints and solves each group of two or more. The
// answer is 0 even when a group fails or the records cannot be made.
int fix_face_groups(GCO_Block* block, int, double tol, double gap_tol, Fixer_Tables* t)
{
    const int n = t->nfaces;
    surface_constraints* records = create_surface_constraints(n);
    if (!records) return 0;
    std::vector<char> placed(n, 0);
    for (int f = 0; f < n; ++f)
        records[f].surf_gco_id = fixer_face_surface(block, t->face_data[f].face);
    // Holds positions in face_data, not face ids, with room for each face once; a face appended
    // twice could overrun it.
    std::vector<int> group(n > 0 ? n : 1, -1);
    for (int f = 0; f < n; ++f) {
        if (placed[f]) continue;
        group[0] = f;
        int size = 1;
        // Breadth first: every face appended is identified in its turn.
        for (int k = 0; k < size; ++k) {
            // identify_surface_constraints appends through group and size, which the loop reads
            // again each time round. If face 0 brings in 2 and face 2 brings in 3, the group grows
            // from {0} to {0,2} to {0,2,3}, and face 1 starts the next one.
            const int g = group[k];
            identify_surface_constraints(block, t->face_data[g].face, tol, &records[g],
                                         t->edge_data, t->vertex_data, t->face_data, n,
                                         &t->face_data[g], group.data(), &size);
        }
        for (int k = 0; k < size; ++k) placed[group[k]] = 1;
        if (size > 1) solve_group(block, tol, gap_tol, t, records, group, size);
    }
    release_surface_constraints(records, n);
    return 0;
}

namespace {

// The largest gap of the vertex and its sharp and mixed edges, counted over
// its first `edges` edge rows.
struct Vertex_Counts {
    double gap = 0.0;
    int sharp = 0;
    int mixed = 0;
};

// The gap starts at 0.0, so a vertex without surfaces counts as having none. Both loops stop at
// the capacity of the lists, and edge rows still at -1 are skipped.
Vertex_Counts count_vertex(const Vertex_Data& v, const Fixer_Tables* t, int edges)
{
    Vertex_Counts c;
    for (int k = 0; k < v.nsurfs && k < v.capacity; ++k) c.gap = std::max(c.gap, v.gaps[k]);
    for (int k = 0; k < std::min(edges, v.capacity); ++k) {
        const int e = v.edges[k];
        if (e < 0 || e >= t->nedges) continue;
        if (t->edge_data[e].edge_class == EDGE_SHARP) ++c.sharp;
        if (t->edge_data[e].edge_class == EDGE_MIXED) ++c.mixed;
    }
    return c;
}

// The numbers are passed as vertex, sharp edges, surfaces, so a format must take them in that
// order.
void debug_vertex(const char* format, int vertex, int sharp, int nsurfs)
{
    if (fix_solid_debug) print_info_message(format, vertex, sharp, nsurfs);
}

void debug_vertex_failed(const char* format, int vertex)
{
    if (fix_solid_debug) print_info_message(format, vertex);
}

// A vertex whose gaps are within the tolerance.
void fix_vertex_within(const Vertex_Fix_Args& a, const Vertex_Counts& c)
{
    // Gaps up to a tenth of the tolerance are left as they are: with 0.01, a vertex at 0.0008 is
    // skipped and one at 0.004 may still be improved. Combinations not listed below are left alone
    // too.
    if (c.gap <= 0.1 * a.t) return;
    if (a.v->nsurfs == 3 && c.sharp == 3)
        fix_vertex_org3b(a);
    else if (c.sharp == 4)
        fix_vertex_org4(a);
    else if (a.v->nsurfs == 3 && c.sharp == 2)
        check_fix_vertex_org2(a);
}

// Chooses by the sharp edges among the three rows counted, so the last branch means that none is
// sharp.
void fix_vertex_three(const Vertex_Fix_Args& a, const Vertex_Counts& c)
{
    if (c.sharp == 3) {
        fix_vertex_org3(a);
    } else if (c.sharp == 2 && c.mixed == 1) {
        fix_vertex_org2a(a);
    } else if (c.sharp == 2 || c.sharp == 1) {
        if (check_fix_vertex_org2(a) != 0)
            debug_vertex_failed("fix_vertex_org2 vertex %d failed\n", a.v->vertex);
    } else {
        fix_vertex_org0(a);
    }
}

// Four rows were counted, so the last branch takes one or four sharp edges.
void fix_vertex_four(const Vertex_Fix_Args& a, const Vertex_Counts& c)
{
    if (c.sharp == 3) {
        if (fix_vertex_org3a(a) != 0)
            debug_vertex_failed("fix_vertex_org3a vertex %d failed\n", a.v->vertex);
    } else if (c.sharp == 2) {
        if (check_fix_vertex_org2(a) != 0)
            debug_vertex_failed("fix_vertex_org2 vertex %d failed\n", a.v->vertex);
    } else if (c.sharp == 0) {
        fix_vertex_org0(a);
    } else {
        debug_vertex("Vertex %d fix for ninter %d in 4 surfs case required\n", a.v->vertex, c.sharp,
                     a.v->nsurfs);
        fix_vertex_org5(a);
    }
}

// How many surfaces a vertex lies on: each count has its own fix.
enum { ONE_SURFACE = 1, TWO_SURFACES = 2, THREE_SURFACES = 3, FOUR_SURFACES = 4 };

// A vertex farther than the tolerance from a surface, or on fewer surfaces than edges.
void fix_vertex_outside(GCO_Block* block, double gap_tol, Fixer_Tables* t, int index,
                        const Vertex_Counts& c, int ncurves)
{
    // The number of surfaces picks the fix. Vertices on no surface or on five or more leave the
    // switch and are handled below it.
    Vertex_Data* v = &t->vertex_data[index];
    const Vertex_Fix_Args a{block, v, t->edge_data, t->nedges, gap_tol};
    int flag = 0;
    switch (v->nsurfs) {
    case ONE_SURFACE:
        fix_vertex_org1(a);
        v->fix_state = VERTEX_FIX_ONE_SURFACE;
        return;
    case TWO_SURFACES:
        if (ncurves == 3)
            vertex_org_s2(block, t, index, gap_tol);
        else
            vertex_org_s2_type4(block, *v, gap_tol, &flag);
        return;
    case THREE_SURFACES: fix_vertex_three(a, c); return;
    case FOUR_SURFACES: fix_vertex_four(a, c); return;
    default: break;
    }
    // With four sharp edges fix_vertex_org4 goes first; fix_vertex_org5 is the fallback when it
    // fails, and the only fix for other counts.
    if (c.sharp == 4 && fix_vertex_org4(a) == 0) return;
    debug_vertex(c.sharp == 4 ? "Vertex %d fix for ninter %d in %d surfs case failed\n"
                              : "Vertex %d fix for ninter %d in %d surfs case required\n",
                 v->vertex, c.sharp, v->nsurfs);
    fix_vertex_org5(a);
}

} // namespace

int fix_solid_multi_vertices(GCO_Block* block, double gap_tol, Fixer_Tables* t)
{
    Multi_Vertex_Work w = make_multi_vertex_work(*t);
    for (int i = 0; i < t->nvertices; ++i) {
        const Vertex_Data& v = t->vertex_data[i];
        // Counts over the whole capacity, because a vertex can have more edges than surfaces: with
        // six edges on four surfaces all six rows are looked at, not four.
        const Vertex_Counts c = count_vertex(v, t, v.capacity);
        if (!(c.gap > gap_tol && v.nsurfs > 3 && c.sharp > 3)) continue;
        reduce_vertex_surfaces(block, i, *t, &w);
        debug_vertex("Vertex %d fix for ninter %d in %d surfs case processed\n", v.vertex, c.sharp,
                     v.nsurfs);
    }
    // Runs once after the loop, when w has been through reduce_vertex_surfaces for each vertex
    // that qualified.
    fix_multi_surface_vertices(block, *t, &w);
    return 0;
}

int fix_solid_vertices(GCO_Block* block, double gap_tol, Fixer_Tables* t)
{
    for (int i = 0; i < t->nvertices; ++i) {
        Vertex_Data* v = &t->vertex_data[i];
        const GCO_Vertex* zid = fixer_vertex(block, v->vertex);
        if (!zid) continue;
        const Vertex_Counts c = count_vertex(*v, t, v->nsurfs);
        // Small gaps alone are not enough: a vertex with four edges on three surfaces takes the
        // second branch even at gap 0.
        if (c.gap <= gap_tol && zid->ncurves <= v->nsurfs)
            fix_vertex_within(Vertex_Fix_Args{block, v, t->edge_data, t->nedges, gap_tol}, c);
        else
            fix_vertex_outside(block, gap_tol, t, i, c, zid->ncurves);
    }
    return 0;
}

int fix_solid_edges(GCO_Block* block, double gap_tol, Fixer_Tables* t)
{
    // The edge pass gets a slightly tighter tolerance than the check in run_pass, 0.0095 against
    // 0.01, which leaves a margin between fixing and checking.
    return fix_solid_edge_pass(block, 0.95 * gap_tol, t->nedges, t->edge_data, t->vertex_data);
}

namespace {

// The state of one call: the first failure ends the measuring.
struct Fix_Run {
    GCO_Block* block;
    int solid;
    double tol, gap_tol;
    Fixer_Tables t;
    // Stays 0 until the first failure and is negative afterwards.
    int result = 0;
    bool failed = false;
    int active = 0; // vertices the checks see; 0 once a measurement failed
};

void fail(Fix_Run* r, int rc)
{
    // Only the first code is kept, and a positive one becomes -1, so fix_solid never returns a
    // positive failure.
    if (r->result == 0) r->result = rc < 0 ? rc : -1;
    r->failed = true;
}

// Edges, then vertices, then their links. false after a failure; the vertex
// table is empty at once when the edge measurement failed.
bool measure(Fix_Run* r)
{
    Fixer_Tables& t = r->t;
    // The edge table is filled first because the vertex fixes read edge classes from it. The
    // vertex lists must have been freed before this function is called, since
    // eval_vertex_surface_gaps makes new ones.
    int rc = eval_edge_surface_gaps(r->block, t.nedges, t.edge_list, t.edge_data);
    if (rc != 0) {
        fail(r, rc);
        r->active = 0;
        return false;
    }
    rc = eval_vertex_surface_gaps(r->block, t.nvertices, t.vertex_list, t.vertex_data);
    // Linking needs the lists just made, so it is skipped when the vertex measurement failed.
    if (rc == 0)
        rc = link_vertex_edges(r->block, t.nvertices, t.nedges, t.nfaces, t.vertex_data,
                               t.edge_data);
    if (rc != 0) fail(r, rc);
    return rc == 0;
}

// One pass. true when it is the last.
bool run_pass(Fix_Run* r, int pass)
{
    Fixer_Tables& t = r->t;
    free_vertex_data_lists(t.vertex_data, t.nvertices);
    // After an earlier failure the lists freed above are not made again, so the vertex check must
    // be given no vertices.
    if (r->failed) r->active = 0;
    if (!r->failed && measure(r)) {
        fix_solid_vertices(r->block, r->gap_tol, &t);
        const int rc = fix_solid_edges(r->block, r->gap_tol, &t);
        if (rc != 0) fail(r, rc);
    }
    if (fix_solid_debug) print_debug_message("Vertex and edge check - pass %d\n", pass);
    // After a failure the edge table may be only partly filled, so it is not checked, and the 0
    // used instead does not ask for another pass.
    const int edges =
        r->failed ? 0 : check_solid_edges(r->block, t.nedges, r->gap_tol, t.edge_list, t.edge_data);
    const int vertices =
        check_solid_vertices(r->block, r->gap_tol, r->active, t.vertex_data, t.edge_data);
    if (!r->failed && delete_zero_length_edges(r->block, r->gap_tol, &t) != 0) fail(r, -1);
    // Read again because delete_zero_length_edges works on the tables and may change the number of
    // vertices.
    if (!r->failed) r->active = t.nvertices;
    // An edge result of 1 is the one that calls for another pass; for vertices any nonzero result
    // does.
    return vertices == 0 && edges != 1;
}

} // namespace

int fix_solid(GCO_Block* block, int solid_id, int, double tol, double gap_tol)
{
    if (!fixer_solid(block, solid_id)) return -1;
    read_fix_solid_debug_switch();
    // A run that set no solver of its own gets the surface solvers.
    const Fix_Group_Solvers& s = fix_group_solvers;
    // The surface solvers are installed only when all four are unset, so a caller that set even
    // one keeps its own choice.
    if (!s.psurf && !s.tcyl && !s.srev && !s.plane) install_surface_solvers();
    // A failure in the surface stage is reported but does not change the result: the later stages
    // still run on the surfaces as they are.
    if (fix_solid_surfaces(block, solid_id, fix_solid_surface_tolerance(tol)) != 0)
        print_error_message("Error in fix processing for solid surfaces\n");
    Fix_Run r{block, solid_id, tol, gap_tol, {}};
    if (build_fixer_tables(block, solid_id, &r.t) != 0) return -1;
    r.active = r.t.nvertices;
    // The first measurement and the group and multi-surface fixes.
    if (measure(&r)) fix_face_groups(block, solid_id, tol, gap_tol, &r.t);
    // The group fixes may have moved surfaces, so the vertices are measured again before the
    // multi-surface fixes use their gaps. The old lists are freed first, because the measurement
    // makes new ones.
    if (!r.failed) {
        free_vertex_data_lists(r.t.vertex_data, r.t.nvertices);
        if (eval_vertex_surface_gaps(block, r.t.nvertices, r.t.vertex_list, r.t.vertex_data) != 0 ||
            link_vertex_edges(block, r.t.nvertices, r.t.nedges, r.t.nfaces, r.t.vertex_data,
                              r.t.edge_data) != 0)
            fail(&r, -1);
        else
            fix_solid_multi_vertices(block, gap_tol, &r.t);
    }
    bool last = false;
    // Also entered after a failure: run_pass then does no fixing and only runs its checks with no
    // vertices.
    for (int pass = 1; pass <= 5 && !last; ++pass) last = run_pass(&r, pass);
    // Gaps left after the fifth pass are a failure too.
    if (!last && r.result == 0) r.result = -1;
    free_fixer_tables(&r.t);
    return r.result;
}
