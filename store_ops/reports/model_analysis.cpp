/*
 * Looks through the breps and open solids of a block for gaps, small or thin shapes, loop errors
 * and wrong orientation, and prints each finding as it is met. analyse_model first splits edges at
 * degenerate surface points, then hands each solid to analyse_solid, which measures its faces only
 * when the topology check passes. Most face checks take their numbers from attributes in the
 * store, so an absent attribute means no finding. Findings add up in one Solid_Counts per solid;
 * the print functions of model_analysis_report.cpp turn that into the solid's summary and add it
 * to the Part_Totals printed at the end.
 */
#include "store_ops/reports/model_analysis.h"

#include <cmath>
#include <string>
#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "store_ops/reports/model_analysis_report.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/face_split/face_loop_checks.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/topology/brep_topology_check.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Stands for "no angle". In degrees it is about 360, far above SMALL_ANGLE_DEGREES, so
// check_angles passes over such entries without a special case.
constexpr double NO_ANGLE = 6.283185307179586;
// A little under pi, so degrees come out slightly large: a corner of exactly 5 degrees reads about
// 5.000004 and is not small.
constexpr double REPORT_PI = 3.14159; // the report's own constant
// Has to agree with the last entry of angle_limits in the report, which prints that value as the
// limit of the small angles counted here.
constexpr double SMALL_ANGLE_DEGREES = 5.0;
// The free slots that must be there before each face is split at its degenerate points.
constexpr int SPLIT_ROOM = 6;
constexpr int EDGE_POINTS = 5;

// Typed look-up of a slot. Null when the id is out of range, the slot has no header, the type
// differs or the record itself is null. The cast checks nothing, so T has to be the record type
// that belongs to the type given. he_id is not looked at.
template <class T>
T* record_of(GCO_Block* block, int id, int type)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return nullptr;
    GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

// Live means he_id is 0 or more. The record may still be null, which callers have to test for
// themselves.
bool live_solid(GCO_Block* block, int id)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return false;
    const GCO_Data& s = block->gco_data[id];
    return s.he_id >= 0 && s.header != nullptr &&
           (s.header->entity_type == GCO_BREP || s.header->entity_type == GCO_OPEN_SOLID);
}

// The loops of a face lie end to end in edgeptr and direction, and this is their joint length.
// Loops of 4 and 3 edges give 7 entries, the second loop starting at index 4. Entries that name no
// edge count too. f must not be null.
int face_entries(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
    return n;
}

// A face whose surface has points where it collapses: a sphere, or a surface
// of revolution of a conic.
bool degenerate_surface(GCO_Block* block, const GCO_Face* f)
{
    // Asked for as void because only the type matters here; a sphere slot with a null record does
    // not count as degenerate.
    if (record_of<void>(block, f->surfid, GCO_SPHERE) != nullptr) return true;
    const GCO_Srev* s = record_of<GCO_Srev>(block, f->surfid, GCO_SREVOLUTION);
    return s != nullptr && s->generator != nullptr && s->generator->curve_type == GCO_CONIC;
}

} // namespace

// Adds up what the split calls return for the faces on degenerate surfaces. A slot that is no live
// solid gives -1, and so does a block that cannot grow, in which case the sum so far is dropped.
int prepare_brep_for_analysis(GCO_Block* block, int id)
{
    if (!live_solid(block, id)) return -1;
    int sum = 0;
    const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
    // The total is taken once, before any split, and holds for the whole loop, while the brep
    // pointer is fetched anew in each round.
    int total = 0;
    for (int s = 0; b != nullptr && s < b->nshells; ++s) total += b->nfaces[s];
    for (int k = 0; k < total; ++k) {
        b = static_cast<const GCO_Brep*>(block->gco_data[id].entity); // the block may grow
        const int face_id = b->faceid[k];
        const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
        if (f == nullptr || block->gco_data[face_id].he_id < 0 || !degenerate_surface(block, f))
            continue;
        // With 100 slots and 95 used, 5 are free and the block grows; with 94 used it does not. f
        // is not used past this point, since growing may move what it points to.
        if (block->max_ents - block->num_ents < SPLIT_ROOM &&
            expand_gco_block(block, SPLIT_ROOM) != 0)
            return -1;
        // The splitter counts slots through this local copy, so the count has to be written back
        // before the next face or the new slots would be lost.
        int n = block->num_ents;
        sum += split_edges_at_degeneracy(face_id, block, &n);
        block->num_ents = n;
    }
    return sum;
}

// Asks live_solid first, so that slots of other kinds do not add their -1 to the sum. num_ents is
// read in every round, so slots added by a split are visited as well.
int prepare_breps_for_analysis(GCO_Block* block)
{
    int sum = 0;
    for (int id = 0; block != nullptr && id < block->num_ents; ++id)
        if (live_solid(block, id)) sum += prepare_brep_for_analysis(block, id);
    return sum;
}

// angles needs room for face_entries values, in the order of edgeptr. When the slot is no face the
// result is still 0 and angles is left untouched.
int compute_face_corner_angles(GCO_Block* block, int face_id, double tolerance, double* angles)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return 0;
    const int n = face_entries(f);
    for (int k = 0; k < n; ++k) {
        double angle = 0.0;
        int flag = 0;
        const bool edge = f->edgeptr[k] > 0;
        angles[k] = edge && eval_face_corner_angle(block, face_id, k, tolerance, &angle, &flag) == 0
                        ? angle
                        : NO_ANGLE;
    }
    return 0;
}

// Samples the curve once to estimate its length from the chords, then again with fewer points if
// they would lie closer than length on average. count is held to 1 to 20. Prints nothing when the
// curve cannot be evaluated.
void print_curve_points(GCO_Block* block, int curve_id, const double* range, int count,
                        double length, const char* prefix)
{
    int n = count < 1 ? 1 : count > 20 ? 20 : count;
    auto sample = [&](int m, std::vector<double>& xyz) {
        std::vector<double> t(static_cast<size_t>(m));
        // Dividing by m and not m - 1 leaves out the end of the range: 5 points over 0 to 1 lie at
        // 0, 0.2, 0.4, 0.6 and 0.8.
        for (int i = 0; i < m; ++i)
            t[static_cast<size_t>(i)] = range[0] + i * (range[1] - range[0]) / m;
        xyz.assign(static_cast<size_t>(3 * m), 0.0);
        return eval_curve_pts(block->gco_data, curve_id, m, t.data(), 0, xyz.data()) == 0;
    };
    std::vector<double> p;
    if (!sample(n, p)) return;
    double chord = 0.0;
    for (int i = 1; i < n; ++i)
        chord += std::hypot(p[3 * i] - p[3 * i - 3], p[3 * i + 1] - p[3 * i - 2],
                            p[3 * i + 2] - p[3 * i - 1]);
    if (chord < (n - 1) * length) {
        n = length > chord ? 1 : static_cast<int>((chord - 0.001 * length) / length + 1);
        if (n < 1) n = 1;
        if (!sample(n, p)) return;
    }
    for (int i = 0; i < n; ++i)
        print_info_message("%s%.4f, %.4f, %.4f\n", prefix, p[3 * i], p[3 * i + 1], p[3 * i + 2]);
}

void print_edge_points(GCO_Block* block, int edge_id, int direction, int count, double length,
                       const char* prefix)
{
    const GCO_Edge* e = record_of<GCO_Edge>(block, edge_id, GCO_EDGE);
    double range[2];
    if (e == nullptr || get_edge_curve_params(block, edge_id, range) != 0) return;
    // Points then run the way the face uses the edge. As the end of the range is not sampled, a
    // reversed edge over 0 to 1 gives 1, 0.8, 0.6, 0.4 and 0.2.
    if (direction < 0) std::swap(range[0], range[1]);
    print_curve_points(block, e->curvid, range, count, length, prefix);
}

// count holds for each edge and not for the face: a face of four edges with count 5 prints up to
// 20 lines.
void print_face_edge_points(GCO_Block* block, int face_id, int count, double length,
                            const char* prefix)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return;
    const int n = face_entries(f);
    for (int k = 0; k < n; ++k)
        if (f->edgeptr[k] > 0)
            print_edge_points(block, f->edgeptr[k], f->direction[k], count, length, prefix);
}

// ---- one solid

namespace {

// An edge shared by two faces is met from both. Letting only the face in faceid[0] pass keeps the
// other face from reporting and counting it again.
bool on_first_face(const GCO_Edge* e, int face_id)
{
    return e != nullptr && e->faceid[0] == face_id;
}

// Adds detail to an edge already reported, so an absent or unreadable attribute is passed over
// without a message.
void report_edge_form(GCO_Block* block, int edge_id, const GCO_Edge* e)
{
    int row = 0;
    if (find_attribute(block->gco_data, edge_id, ATTR_EDGE_TYPE_AND_FORM, &row) != 0) return;
    int n = 1, value = 0;
    if (get_int_attribute_values(block->gco_data, edge_id, row, &n, &value) != 0 || n < 1) return;
    print_edge_form(edge_id, value, e->faceid[0], e->faceid[1]);
}

// format must hold exactly three floating-point conversions. An id that is no vertex prints
// nothing.
void print_vertex_position(const char* format, GCO_Block* block, int vertex_id)
{
    const GCO_Vertex* v = record_of<GCO_Vertex>(block, vertex_id, GCO_VERTEX);
    if (v != nullptr) print_info_message(format, v->org.x, v->org.y, v->org.z);
}

// A vertex is reached from every edge that ends there. Only the edge at the head of its edgelist
// goes on, so the other edges do not repeat the finding. A gap equal to t is still accepted.
void check_vertex_gap(GCO_Block* block, int vertex_id, int edge_id, int face_id, double t,
                      Solid_Counts* c)
{
    const GCO_Vertex* v = record_of<GCO_Vertex>(block, vertex_id, GCO_VERTEX);
    if (v == nullptr || v->ncurves < 1 || v->edgelist == nullptr || v->edgelist[0] != edge_id)
        return;
    double gap = 0.0;
    const Attribute_Read r = read_real(block, vertex_id, ATTR_VERTEX_TOL, &gap);
    if (r == ATTRIBUTE_ABSENT) return;
    if (r == ATTRIBUTE_UNREADABLE) {
        print_info_message("#AMSG01 Vertex %d edge %d face %d vertex tol value - ERROR\n",
                           vertex_id, edge_id, face_id);
        return;
    }
    if (gap <= t) return;
    print_info_message("#AMSG02 Vertex %d tolerance (gap) %f\n", vertex_id, gap);
    print_info_message("#AMSG02 Vertex position %.3f,%.3f,%.3f\n", v->org.x, v->org.y, v->org.z);
    c->vertex_gaps += 1;
}

// Tests two stored gaps, edge to surface and face to face, then the vertices at both ends. flagged
// remembers a finding of either kind, so the form and end points are printed once per call even
// when both gaps are too large.
void check_edge(GCO_Block* block, int face_id, int edge_id, double t, Solid_Counts* c)
{
    const GCO_Edge* e = record_of<GCO_Edge>(block, edge_id, GCO_EDGE);
    if (!on_first_face(e, face_id)) return;
    bool flagged = false;
    double gap = 0.0;
    Attribute_Read r = read_real(block, edge_id, ATTR_EDGE_TOL, &gap);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Edge %d edge tol value - ERROR\n", edge_id);
    if (r == ATTRIBUTE_READ && gap > t) {
        if (e->nface >= 2)
            print_info_message("#AMSG02 Edge %d faces %d %d edge to surface tol (gap) %f\n",
                               edge_id, e->faceid[0], e->faceid[1], gap);
        else
            print_info_message("#AMSG02 Edge %d face %d edge to surface tol (gap) %f\n", edge_id,
                               e->faceid[0], gap);
        c->edge_gaps += 1;
        flagged = true;
    }
    r = read_real(block, edge_id, ATTR_FACE_EDGE_TOL, &gap);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Edge %d face edge tol value - ERROR\n", edge_id);
    if (r == ATTRIBUTE_READ && gap > t) {
        print_info_message("#AMSG02 Edge %d face %d to face %d edge tol (gap) %f\n", edge_id,
                           e->faceid[0], e->faceid[1], gap);
        // The face to face gap is printed whatever the number of faces, but it adds to the count
        // only for an edge on one face that the first test has not counted.
        if (e->nface == 1 && !flagged) c->edge_gaps += 1;
        flagged = true;
    }
    if (flagged) {
        report_edge_form(block, edge_id, e);
        const GCO_Vertex* a = record_of<GCO_Vertex>(block, e->vertid[0], GCO_VERTEX);
        const GCO_Vertex* b = record_of<GCO_Vertex>(block, e->vertid[1], GCO_VERTEX);
        if (a != nullptr && b != nullptr)
            print_info_message("#AMSG02 Edge %d ends at %.3f,%.3f,%.3f : %.3f,%.3f,%.3f\n", edge_id,
                               a->org.x, a->org.y, a->org.z, b->org.x, b->org.y, b->org.z);
    }
    // Runs even when the edge itself is within tolerance, as a vertex carries its own gap. A
    // negative id means there is no vertex at that end.
    for (int end = 0; end < 2; ++end)
        if (e->vertid[end] >= 0) check_vertex_gap(block, e->vertid[end], edge_id, face_id, t, c);
}

// Works on the stored angles of the face and does nothing for a face without that attribute.
// face_id must be a face, which check_face has made sure of, because face_entries takes the
// pointer untested.
void check_angles(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    int row = 0;
    if (find_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_ANGLES, &row) != 0) return;
    const int n = face_entries(f);
    // At least one element, so that data() is usable for a face without entries.
    std::vector<double> angles(static_cast<size_t>(n > 0 ? n : 1));
    int code = 0, stored = 0;
    char type = 0;
    // A stored row may not match the entries, say 4 angles against 5 edges. The angles are then
    // computed afresh and written back to the same row before the read below, which takes its
    // values from the store in either case.
    if (get_attribute_info(block->gco_data, face_id, row, &code, &type, &stored) == 0 &&
        stored != n && compute_face_corner_angles(block, face_id, t, angles.data()) == 0)
        set_real_attribute_values(block->gco_data, face_id, row, n, angles.data());
    // Goes in as the room in angles and comes back as the number read; fewer than n would leave
    // entries without a value, so it counts as an error.
    int got = n;
    if (get_double_attribute_values(block->gco_data, face_id, row, &got, angles.data()) != 0 ||
        got < n) {
        print_info_message("#AMSG01 Face %d edge angle values - ERROR\n", face_id);
        return;
    }
    for (int k = 0; k < n; ++k) {
        const double degrees = angles[static_cast<size_t>(k)] * 180.0 / REPORT_PI;
        // Written as a negation so that an angle that is not a number is skipped too.
        if (!(degrees < SMALL_ANGLE_DEGREES)) continue;
        const int edge_id = f->edgeptr[k];
        print_info_message("#AMSG03 Face %d edge %d has angle value %f degrees\n", face_id, edge_id,
                           degrees);
        const GCO_Edge* e = record_of<GCO_Edge>(block, edge_id, GCO_EDGE);
        // The corner lies where the face's use of the edge starts: vertid[0] for a positive
        // direction, else vertid[1].
        if (e != nullptr)
            print_vertex_position("#AMSG03     at vertex position %.4f, %.4f, %.4f\n", block,
                                  e->vertid[f->direction[k] > 0 ? 0 : 1]);
        c->small_angles += 1;
        c->angle_bands[angle_band(degrees)] += 1;
    }
}

} // namespace

namespace {

// Takes widths from just above t * 1e-8 to just under t * 1.001. For t = 0.01 that is 1e-10 to
// 0.01001, so a width of zero is not reported as a sliver.
void check_sliver(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    double w = 0.0;
    const Attribute_Read r = read_real(block, face_id, ATTR_FACE_SLIVER_WIDTH, &w);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Face %d sliver width value - ERROR\n", face_id);
    if (r != ATTRIBUTE_READ || !(w > t * 1e-8 && w < t * 1.001)) return;
    print_info_message("#AMSG04 Face %d has sliver width value %f\n", face_id, w);
    print_face_edge_points(block, face_id, EDGE_POINTS, t, "#AMSG04         ");
    c->slivers += 1;
    c->sliver_bands[size_band(w, t)] += 1;
}

// Reads three attributes that do not exclude each other, so one face can add up to three findings.
// v has room for the longest of them, 9 values, and is used again for each.
void check_pinches(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    double v[9];
    Attribute_Read r = read_reals(block, face_id, ATTR_FACE_SELF_INTERSECT, 5, v);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Face %d self intersect values - ERROR\n", face_id);
    if (r == ATTRIBUTE_READ) {
        print_info_message("#AMSG05 Pinched face %d has self intersect at %.4f, %.4f, %.4f\n",
                           face_id, v[2], v[3], v[4]);
        c->self_intersecting += 1;
    }
    r = read_reals(block, face_id, ATTR_FACE_MIN_WIDTH, 9, v);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Face %d minimum width values - ERROR\n", face_id);
    if (r == ATTRIBUTE_READ) {
        // A width this close to zero is a crossing and not a narrow place: for t = 0.01 anything
        // below 1e-7 counts as self intersecting, the rest as pinched.
        if (v[2] < t * 1e-5) {
            print_info_message("#AMSG05 Pinched face %d has self intersect at %.4f, %.4f, %.4f\n",
                               face_id, v[3], v[4], v[5]);
            c->self_intersecting += 1;
        } else {
            print_info_message("#AMSG06 Pinched face %d has minimum width %f\n", face_id, v[2]);
            print_info_message("#AMSG06                 at %.4f, %.4f, %.4f\n", v[3], v[4], v[5]);
            c->pinched += 1;
        }
    }
    r = read_reals(block, face_id, ATTR_FACE_SPLIT_DOMAINS, 3, v);
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Face %d split domain values - ERROR\n", face_id);
    // v[2] is a vertex id stored as a real. The range is tested before the cast because converting
    // a value that does not fit an int is undefined; a value that is not a number fails here as
    // well.
    if (r != ATTRIBUTE_READ || !(v[2] >= 0.0 && v[2] < block->num_ents)) return;
    const GCO_Vertex* vx = record_of<GCO_Vertex>(block, static_cast<int>(v[2]), GCO_VERTEX);
    if (vx == nullptr) return;
    print_info_message("#AMSG06 Split domain face %d has self intersect at %.4f, %.4f, %.4f\n",
                       face_id, vx->org.x, vx->org.y, vx->org.z);
    c->pinched += 1;
}

// Needs one width per face entry, in the order of edgeptr. A row with fewer is reported as
// unreadable and the whole face is passed over.
void check_spikes(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    const int n = face_entries(f);
    std::vector<double> widths(static_cast<size_t>(n > 0 ? n : 1));
    const Attribute_Read r =
        read_reals(block, face_id, ATTR_FACE_EDGE_EDGE_WIDTH, n, widths.data());
    if (r == ATTRIBUTE_UNREADABLE)
        print_info_message("#AMSG01 Face %d edge-edge width values - ERROR\n", face_id);
    if (r != ATTRIBUTE_READ) return;
    for (int k = 0; k < n; ++k) {
        const int e = f->edgeptr[k];
        double w = widths[static_cast<size_t>(k)], length = 0.0;
        if (e <= 0) continue;
        // A short edge is a small edge, not a spike.
        if (w > t * 1e-5 && w < t * 1.01 &&
            read_real(block, e, ATTR_EDGE_CURVE_LENGTH, &length) == ATTRIBUTE_READ &&
            length < t * 1.01)
            w = t * 10.0;
        // For t = 0.01 a spike lies between 1e-7 and 0.0101. The 10 x t put in for a short edge is
        // 0.1, which falls outside and drops the entry.
        if (!(w > t * 1e-5 && w < t * 1.01)) continue;
        print_info_message("#AMSG07 Face %d edge %d spike width %f\n", face_id, e, w);
        print_edge_points(block, e, f->direction[k], EDGE_POINTS, t, "#AMSG07         ");
        c->spikes += 1;
    }
}

// Reports edges shorter than t, each from its first face only. With t = 0.01 a length of 0.0005 is
// below 0.1 x t but not below 0.01 x t, so it goes into band 2.
void check_small_edges(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    const int n = face_entries(f);
    for (int k = 0; k < n; ++k) {
        const int id = f->edgeptr[k];
        const GCO_Edge* e = id > 0 ? record_of<GCO_Edge>(block, id, GCO_EDGE) : nullptr;
        if (!on_first_face(e, face_id)) continue;
        double length = 0.0;
        const Attribute_Read r = read_real(block, id, ATTR_EDGE_CURVE_LENGTH, &length);
        if (r == ATTRIBUTE_UNREADABLE)
            print_info_message("#AMSG01 Edge %d length value - ERROR\n", id);
        if (r != ATTRIBUTE_READ || !(length < t)) continue;
        print_info_message("#AMSG08 Small edge %d curve %d - length %f\n", id, e->curvid, length);
        for (int end = 0; end < 2; ++end)
            print_vertex_position("#AMSG08         %.4f, %.4f, %.4f\n", block, e->vertid[end]);
        c->small_edges += 1;
        c->edge_bands[size_band(length, t)] += 1;
    }
}

// A positive area of the loops in the surface's parameters is taken as wrong orientation. A check
// that fails adds nothing to the counts.
void check_face_loops(GCO_Block* block, int face_id, Solid_Counts* c)
{
    double area = 0.0;
    if (block->gco_data[face_id].entity != nullptr &&
        compute_face_uv_area(block, face_id, &area) == 0 && area > 0.0) {
        print_info_message("#AMSG3  Face %d has incorrect orientation\n", face_id);
        c->wrong_orientation += 1;
    }
    int n = 0;
    if (check_face_vertex_connectivity(block, face_id, LOOP_CHECK_REPORT, &n) == 0)
        c->connectivity += n;
    if (check_face_edge_adjacency(block, face_id, LOOP_CHECK_REPORT, &n) == 0) c->double_edges += n;
    if (n > 0) print_info_message("#AMSG4 Face %d as double edges\n", face_id);
}

// The null test here also serves the checks below, several of which look the face up again and use
// it untested. Their order is the order of the lines in the report.
void check_face(GCO_Block* block, int face_id, double t, Solid_Counts* c)
{
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr) return;
    const int n = face_entries(f);
    for (int k = 0; k < n; ++k)
        if (f->edgeptr[k] > 0) check_edge(block, face_id, f->edgeptr[k], t, c);
    check_angles(block, face_id, t, c);
    check_sliver(block, face_id, t, c);
    check_pinches(block, face_id, t, c);
    check_spikes(block, face_id, t, c);
    check_small_edges(block, face_id, t, c);
    check_face_loops(block, face_id, c);
}

// The face count of the solid, read again after each face.
int solid_face_count(GCO_Block* block, int id)
{
    // 0 for a null record, which ends the loop of measure_solid and leads analyse_solid to look
    // whether there is a record to clear.
    const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
    int total = 0;
    for (int s = 0; b != nullptr && s < b->nshells; ++s) total += b->nfaces[s];
    return total;
}

// check_viewer_tols has to run before the faces, whose checks read the attributes. Its failure is
// reported but does not stop them; they go on with what the store holds. Brep and face count are
// fetched in each round instead of being kept.
void measure_solid(GCO_Block* block, int id, double t, Solid_Counts* c)
{
    if (check_viewer_tols(block, id, t, t, t) != 0)
        print_error_message("Error in analysis for solid id %d\n", id);
    for (int k = 0; k < solid_face_count(block, id); ++k) {
        const GCO_Brep* b = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
        check_face(block, b->faceid[k], t, c);
    }
}

} // namespace

// A solid with topology errors is not measured: its counts stay as they were constructed, and its
// line about size exceptions says nothing of its sizes. A result of -1 also counts it as
// rebuildable. The tail is printed in both cases.
void analyse_solid(GCO_Block* block, int id, double t, Part_Totals* part)
{
    Solid_Counts c;
    const int topology = check_brep_topology(block, id);
    if (topology != 0) {
        part->topology_bodies += 1;
        if (topology == -1) part->rebuildable += 1;
        print_info_message("#AMSG10 Solid id %d : No entity size exceptions\n", id);
    } else {
        measure_solid(block, id, t, &c);
        // A solid that still has its record but no faces is cleared here. print_shells, called
        // later from the tail, therefore has to cope with a slot without a record.
        if (solid_face_count(block, id) == 0 && block->gco_data[id].entity != nullptr)
            clear_gco_entity(block->gco_data, id);
        print_size_block(id, c, t, part);
    }
    print_solid_tail(block, id, c, t, part);
}

// Preparation covers the whole block even when one entity is asked for, and comes first so that
// the split edges are there when the faces are measured. An error in it is printed and the
// analysis goes on.
int analyse_model(GCO_Block* block, double tolerance, int entity)
{
    if (block == nullptr) return 0;
    if (prepare_breps_for_analysis(block) != 0)
        print_error_message("Error in preparation of data for analysis\n");
    print_units_line();
    Part_Totals part;
    const int first = entity < 0 ? 0 : entity;
    // Fixed before the loop: with 200 slots an entity of -1 covers 0 to 199, and slots added
    // during the analysis are not visited. The second loop condition turns an entity past the end
    // into no work.
    const int last = entity < 0 ? block->num_ents - 1 : entity;
    for (int id = first; id <= last && id < block->num_ents; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.header == nullptr ||
            (s.header->entity_type != GCO_BREP && s.header->entity_type != GCO_OPEN_SOLID))
            continue;
        analyse_solid(block, id, tolerance, &part);
    }
    print_part_summaries(part, tolerance);
    // Looks at the pcurves of the whole block, also when a single entity was analysed.
    report_hooked_pcurves(block);
    return 0;
}
