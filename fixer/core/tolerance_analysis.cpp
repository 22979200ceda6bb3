/*
 * Measures how far a solid's edges and vertices lie from their surfaces and curves, stores the
 * results as attributes, and refits edges that miss by too much. check_viewer_tols fills one set
 * of tables, which the write functions and the face pass then read; some steps also change values
 * in them, so their order counts. improve_edge_tolerances works from the stored attributes and not
 * from the tables, so it needs an earlier check_viewer_tols on the same solid. For a chosen edge
 * it refits the curve first and the end vertices after that.
 */
#include "fixer/core/tolerance_analysis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "fixer/core/edge_deviation.h"
#include "fixer/core/edge_massage.h"
#include "fixer/core/fixer_tables.h"
#include "fixer/core/plane_section_refit.h"
#include "fixer/core/surface_intersection_points.h"
#include "fixer/core/tolerance_tables.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_split/face_split_domains.h"
#include "geometry/topology/face_positions.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

// Measured values are written with this margin.
constexpr double kMargin = 1.02;
// At most this many rows of one multi-row face attribute are removed.
constexpr int kMaxRowsRemoved = 100;

double model_units(double millimetres)
{
    return millimetres / (units_factor > 0.0 ? units_factor : 1.0);
}

// ---- removal of an earlier run's attributes

void remove_vertex_attributes(GCO_Block* block, int vertex_id)
{
    if (!fixer_vertex(block, vertex_id)) return;
    delete_first_attribute(block, vertex_id, ATTR_VERTEX_TOL);
    delete_first_attribute(block, vertex_id, ATTR_VERTEX_CURVE_TOL);
}

void remove_face_attributes(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face) return;
    for (int code : {ATTR_FACE_EDGE_ANGLES, ATTR_FACE_SLIVER_WIDTH, ATTR_FACE_EDGE_EDGE_WIDTH})
        delete_first_attribute(block, face_id, code);
    // Deletes row by row until delete_first_attribute has nothing more to delete or the limit is
    // reached.
    for (int code : {ATTR_FACE_SELF_INTERSECT, ATTR_FACE_MIN_WIDTH, ATTR_FACE_SPLIT_DOMAINS})
        for (int k = 0; k < kMaxRowsRemoved && delete_first_attribute(block, face_id, code); ++k) {}
    const int n = face_position_count(face);
    // An edgeptr entry above zero is an edge, one below zero the negated vertex of a vertex loop.
    // Shared edges and vertices come up more than once, so the results of the deletions are not
    // looked at.
    for (int i = 0; i < n; ++i) {
        // A vertex loop's vertex carries the vertex attributes as well.
        if (face->edgeptr[i] < 0) remove_vertex_attributes(block, -face->edgeptr[i]);
        const GCO_Edge* edge = position_edge(block, face, i);
        if (!edge) continue;
        for (int code :
             {ATTR_EDGE_TOL, ATTR_FACE_EDGE_TOL, ATTR_EDGE_CURVE_LENGTH, ATTR_EDGE_TYPE_AND_FORM})
            delete_first_attribute(block, face->edgeptr[i], code);
        remove_vertex_attributes(block, edge->vertid[0]);
        remove_vertex_attributes(block, edge->vertid[1]);
    }
}

} // namespace

int remove_viewer_tol_attributes(GCO_Block* block, int solid_id)
{
    const GCO_Brep* solid = fixer_solid(block, solid_id);
    const int nfaces = solid ? static_cast<int>(brep_face_count(solid)) : 0;
    for (int f = 0; f < nfaces; ++f) remove_face_attributes(block, solid->faceid[f]);
    return 0;
}

namespace {

// ---- edge and vertex attributes

int edge_type_and_form(const GCO_Edge* edge, const Edge_Data& e)
{
    if (edge->nface <= 1) return EDGE_FORM_ONE_FACE + e.side1;
    if (e.edge_class == EDGE_SHARP) return EDGE_FORM_SHARP;
    const int sides = 10 * e.side1 + e.side2;
    if (e.edge_class == EDGE_TANGENT || e.edge_class == EDGE_NEAR_TANGENT)
        return EDGE_FORM_TANGENT + sides;
    return EDGE_FORM_PART_TANGENT + sides;
}

void write_edge_attributes(GCO_Block* block, Fixer_Tables* t)
{
    GCO_Data* slots = block->gco_data;
    for (int i = 0; i < t->nedges; ++i) {
        Edge_Data& e = t->edge_data[i];
        // A negative gap counts as 0. Curve gaps of 0.01 and 0.03 are stored as 0.0306, and a
        // surface_gap of 0.02 is raised to 0.03, so the second attribute cannot fall below the
        // first.
        const double f = std::max({0.0, e.curve_gap1, e.curve_gap2});
        e.surface_gap = std::max(e.surface_gap, f);
        add_named_double_attribute(slots, e.edge, ATTR_EDGE_TOL, ATTR_EDGE_TOL_NAME, kMargin * f);
    }
    // Needs the surface gaps raised by the loop above, so the two loops cannot change places.
    for (int i = 0; i < t->nedges; ++i) {
        const GCO_Edge* edge = fixer_edge(block, t->edge_data[i].edge);
        if (edge && edge->nface > 1)
            add_named_double_attribute(slots, t->edge_data[i].edge, ATTR_FACE_EDGE_TOL,
                                       ATTR_FACE_EDGE_TOL_NAME,
                                       kMargin * t->edge_data[i].surface_gap);
    }
    for (int i = 0; i < t->nedges; ++i)
        if (const GCO_Edge* edge = fixer_edge(block, t->edge_data[i].edge))
            add_named_int_attribute(slots, t->edge_data[i].edge, ATTR_EDGE_TYPE_AND_FORM,
                                    ATTR_EDGE_TYPE_AND_FORM_NAME,
                                    edge_type_and_form(edge, t->edge_data[i]));
}

// The vertex measure: its surface gaps and its distance from the curves of
// its edges.
double vertex_measure(GCO_Block* block, const Fixer_Tables* t, int index)
{
    const Vertex_Data& v = t->vertex_data[index];
    const GCO_Vertex* vertex = fixer_vertex(block, v.vertex);
    double m = 0.0;
    for (int k = 0; k < v.nsurfs; ++k) {
        m = std::max(m, v.gaps[k]);
        // An index into edge_data, not an entity id. A negative one is reported and one past the
        // table is skipped quietly; the gap taken above counts in both cases.
        const int e = v.edges[k];
        if (e < 0) {
            print_debug_message("ERROR : vertex_data[%d].edges[%d] = %d\n", index, k, e);
            continue;
        }
        const GCO_Edge* edge = e < t->nedges ? fixer_edge(block, t->edge_data[e].edge) : nullptr;
        if (!vertex || !edge || !fixer_is_curve(block, edge->curvid)) continue;
        const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
        double foot[3], s, d;
        if (project_point_to_curve_tol(block->gco_data, edge->curvid, P, model_units(1e-6), foot,
                                       &s, &d) == 0)
            m = std::max(m, d);
    }
    return m;
}

// Reads the gaps as the surface steps left them, so check_viewer_tols calls it before
// eval_vertex_curve_gaps, which is handed the same vertex table.
void write_vertex_tols(GCO_Block* block, const Fixer_Tables* t)
{
    for (int i = 0; i < t->nvertices; ++i)
        add_named_double_attribute(block->gco_data, t->vertex_data[i].vertex, ATTR_VERTEX_TOL,
                                   ATTR_VERTEX_TOL_NAME, kMargin * vertex_measure(block, t, i));
}

// Reads the same gaps fields as vertex_measure, but after eval_vertex_curve_gaps has had the
// table, and adds no distances of its own.
void write_vertex_curve_tols(GCO_Block* block, const Fixer_Tables* t)
{
    for (int i = 0; i < t->nvertices; ++i) {
        const Vertex_Data& v = t->vertex_data[i];
        double m = 0.0;
        for (int k = 0; k < v.nsurfs; ++k) m = std::max(m, v.gaps[k]);
        add_named_double_attribute(block->gco_data, v.vertex, ATTR_VERTEX_CURVE_TOL,
                                   ATTR_VERTEX_CURVE_TOL_NAME, kMargin * m);
    }
}

// Lengths are stored without the margin. An edge whose length cannot be had gets no row.
void write_edge_lengths(GCO_Block* block, const Fixer_Tables* t)
{
    for (int i = 0; i < t->nedges; ++i) {
        double length;
        if (edge_curve_length(block, t->edge_data[i].edge, &length) == 0)
            add_named_double_attribute(block->gco_data, t->edge_data[i].edge,
                                       ATTR_EDGE_CURVE_LENGTH, ATTR_EDGE_CURVE_LENGTH_NAME, length);
    }
}

} // namespace

namespace {

// ---- the face pass

// One segment list per edge of the table, or none at all when one cannot be
// built.
std::vector<Curve_Segment_List*> build_edge_segment_lists(GCO_Block* block, const Fixer_Tables* t)
{
    // Entry i belongs to edge i of the table, which is how face_segment_lists finds it. The caller
    // owns the lists.
    std::vector<Curve_Segment_List*> lists(t->nedges, nullptr);
    for (int i = 0; i < t->nedges; ++i) {
        const GCO_Edge* edge = fixer_edge(block, t->edge_data[i].edge);
        const int kind = edge ? fixer_slot_type(block, edge->curvid) : -1;
        if (kind >= 0 &&
            build_curve_segment_boxes(block->gco_data[edge->curvid].entity, kind, &lists[i]) == 0)
            continue;
        for (Curve_Segment_List* l : lists) free_curve_segment_boxes(l);
        return {};
    }
    return lists;
}

// The lists of the face's edge positions in entry order; empty when an edge
// of the face is not in the table.
std::vector<Curve_Segment_List*> face_segment_lists(const GCO_Face* face, const Face_Edge_Map& map,
                                                    const std::vector<Curve_Segment_List*>& lists)
{
    std::vector<Curve_Segment_List*> out;
    const int n = std::min(face_position_count(face), map.nentries);
    for (int i = 0; i < n; ++i) {
        // Vertex loops are left out, so the result can be shorter than the face's entries: edgeptr
        // 12, -7, 15 gives two lists. The pointers are borrowed.
        if (face->edgeptr[i] <= 0) continue;
        const int e = map.edge_index[i];
        if (e < 0 || e >= static_cast<int>(lists.size())) return {};
        out.push_back(lists[e]);
    }
    return out;
}

// a, b and c are the sliver, width and intersection limits of check_viewer_tols. Segment lists are
// built only for a positive b; faces with a common edge share its list, so they are freed after
// the last face.
void analyse_faces(GCO_Block* block, const Fixer_Tables* t, double a, double b, double c)
{
    std::vector<Curve_Segment_List*> lists;
    if (b > 0.0) lists = build_edge_segment_lists(block, t);
    int room = t->nedges + 2;
    // One buffer serves the faces in turn and grows when a face has more positions than it has
    // room for.
    std::vector<double> values(room);
    for (int f = 0; f < t->nfaces; ++f) {
        const GCO_Face* face = fixer_face(block, t->face_data[f].face);
        if (!face) continue;
        const int n = face_position_count(face);
        if (n > room) {
            print_debug_message("INFO : check_viewer_tols values realloc from %d to %d\n", room, n);
            room = n;
            values.resize(room);
        }
        std::vector<Curve_Segment_List*> face_lists;
        if (!lists.empty()) face_lists = face_segment_lists(face, t->face_data[f], lists);
        analyse_face_quality(block, t->face_data[f].face, a, b, c,
                             face_lists.empty() ? nullptr : face_lists.data(), values.data());
    }
    for (Curve_Segment_List* l : lists) free_curve_segment_boxes(l);
}

// The three table steps; their failures summed.
int measure_tables(GCO_Block* block, Fixer_Tables* t)
{
    // A failing step does not stop the next one.
    int result = eval_edge_surface_gaps(block, t->nedges, t->edge_list, t->edge_data);
    result += eval_vertex_surface_gaps(block, t->nvertices, t->vertex_list, t->vertex_data);
    result +=
        link_vertex_edges(block, t->nvertices, t->nedges, t->nfaces, t->vertex_data, t->edge_data);
    return result;
}

} // namespace

int check_viewer_tols(GCO_Block* block, int solid_id, double sliver_limit, double width_limit,
                      double intersect_limit)
{
    Fixer_Tables t;
    // Nothing has been deleted yet, so a solid whose tables cannot be built keeps its old
    // attributes.
    if (build_fixer_tables(block, solid_id, &t) != 0) return -1;
    const int result = measure_tables(block, &t);
    // A failure here is printed and leaves the return value alone, as in the curve gap step below.
    // Both steps are skipped when measuring failed, yet the attributes are written in that case
    // too.
    if (result == 0 && eval_vertex_max_surface_gap(block, t.nvertices, t.vertex_data) != 0)
        print_error_message("Error in processing vertex surface gaps\n");
    // Comes before the first write, as it would otherwise delete the new rows.
    remove_viewer_tol_attributes(block, solid_id);
    write_edge_attributes(block, &t);
    write_vertex_tols(block, &t);
    if (result == 0 &&
        eval_vertex_curve_gaps(block, t.nvertices, t.nedges, t.vertex_data, t.edge_data) != 0)
        print_error_message("Error in processing vertex edge gaps\n");
    write_vertex_curve_tols(block, &t);
    write_edge_lengths(block, &t);
    analyse_faces(block, &t, sliver_limit, width_limit, intersect_limit);
    free_fixer_tables(&t);
    return result;
}

namespace {

// ---- refits

// A line of the progress file through its writer: an info element in the
// XML form, the text as it is otherwise.
void write_progress_line(const char* text)
{
    FILE* file = progress_log.progress_file;
    if (!file) return;
    if (progress_log.xml_mode) {
        // The XML writer is given a modifiable copy, terminator included, because text is
        // constant.
        std::vector<char> copy(text, text + std::strlen(text) + 1);
        write_progress_element("info", copy.data());
    } else {
        std::fputs(text, file);
    }
    std::fflush(file);
}

void report_improved_edge(GCO_Block* block, int edge_id, double old_tol)
{
    char line[256];
    double gap;
    // old_tol is the stored value with its 1.02 margin; the new one is measured here, after the
    // refit.
    if (measure_edge_tolerance(block, edge_id, &gap) == 0)
        std::snprintf(line, sizeof line, "Edge %d tolerance improved from %f to %f\n", edge_id,
                      old_tol, gap);
    else
        std::snprintf(line, sizeof line, "Edge %d tolerance improved from %f to **not obtained**\n",
                      edge_id, old_tol);
    write_progress_line(line);
}

bool is_pair(int type_a, int type_b, int one, int other)
{
    return (type_a == one && type_b == other) || (type_a == other && type_b == one);
}

// The vertex back onto both surfaces, or onto the best common point of its
// curves.
void refit_vertex(GCO_Block* block, int vertex_id, int s1, int s2, double tol)
{
    const GCO_Vertex* vertex = fixer_vertex(block, vertex_id);
    // A vertex where more curves meet usually lies on further surfaces, and placing it on these
    // two could draw it off the others, so it goes to fix_vertex_position. So does one whose move
    // fails.
    if (vertex && vertex->ncurves == 2 &&
        move_vertex_to_intersection(block, vertex_id, s1, s2, tol) == 0)
        return;
    // Its result is not needed: the next analysis measures the vertex again.
    fix_vertex_position(block, vertex_id, tol);
}

} // namespace

int refit_edge_to_faces(GCO_Block* block, int edge_id, double tol)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge || edge->nface != 2) return -1;
    const int s1 = fixer_face_surface(block, edge->faceid[0]);
    const int s2 = fixer_face_surface(block, edge->faceid[1]);
    if (s1 < 0 || s2 < 0) return -1;
    const int t1 = fixer_slot_type(block, s1), t2 = fixer_slot_type(block, s2);
    // Starts as failed, so a pair of other kinds goes straight to the pcurve refit below, as does
    // an edge whose conic refit fails.
    int rc = -1;
    if (is_pair(t1, t2, GCO_PLANE, GCO_SREVOLUTION))
        rc = refit_plane_srev_edge_conic(block, edge_id, s1, s2, tol);
    else if (is_pair(t1, t2, GCO_PLANE, GCO_TCYLINDER))
        rc = refit_plane_tcyl_edge_conic(block, edge_id, s1, s2, tol);
    if (rc != 0) {
        rc = edge_curve_to_trimmed_pcurve(block, edge_id, s1, s2, tol);
        if (rc != 0) return rc;
    }
    const int v0 = edge->vertid[0], v1 = edge->vertid[1];
    // Follows the curve refit, so the vertices are placed against the new curve. A vertex that
    // cannot be placed does not change the result.
    refit_vertex(block, v0, s1, s2, tol);
    refit_vertex(block, v1, s1, s2, tol);
    return 0;
}

int improve_edge_tolerances(GCO_Block* block, int solid_id, double limit, int report)
{
    const GCO_Brep* solid = fixer_solid(block, solid_id);
    if (!solid) return -1;
    const int nfaces = static_cast<int>(brep_face_count(solid));
    std::unordered_set<int> seen;
    for (int f = 0; f < nfaces; ++f) {
        const int face_id = solid->faceid[f];
        const GCO_Face* face = fixer_face(block, face_id);
        const int n = face_position_count(face);
        for (int i = 0; i < n; ++i) {
            const GCO_Edge* edge = position_edge(block, face, i);
            const int edge_id = face->edgeptr[i];
            // An edge is taken up from its first face; the set catches one that stands twice in
            // that face, such as a seam.
            if (!edge || edge->faceid[0] != face_id || !seen.insert(edge_id).second) continue;
            double tol;
            int form;
            // The refit is the last test, so it runs just for sharp edges above the limit. A NaN
            // fails tol > limit and is skipped. The stored value includes the margin: a measured
            // gap of 0.0295 is stored as 0.03009 and exceeds a limit of 0.03.
            if (first_real_attribute(block, edge_id, ATTR_EDGE_TOL, &tol) != 0 || !(tol > limit) ||
                first_int_attribute(block, edge_id, ATTR_EDGE_TYPE_AND_FORM, &form) != 0 ||
                form != EDGE_FORM_SHARP || refit_edge_to_faces(block, edge_id, limit) != 0)
                continue;
            if (report == 1) report_improved_edge(block, edge_id, tol);
        }
    }
    // Also reached when no edge qualified or a refit failed; such edges are passed over.
    return 0;
}
