/*
 * Finds out which open edges between the same vertices really run along each other, and hands them
 * on in pairs to merge_edge_pair. Candidates first have to agree in their end tangents; then one
 * edge is sampled and its samples are projected onto the other curve, which must stay within the
 * run's tolerance. Closed edges get their direction from the tangents, the others bring it along
 * from the caller. When more than two edges coincide, the directions in which their faces leave
 * the edge decide who belongs to whom.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/sewing/sew_edges.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/curve_extents.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/topology_edits.h"

namespace {

// Samples per span of a conic: 20 / 3 per radian, plus one.
constexpr double kConicSamplesPerRadian = 20.0 / 3.0;
// A string has a single span here, so this is its whole number of steps.
constexpr int kStringSamples = 10;
// Bound on the squared sine of the angle between two tangents: a sine of about 0.089, or roughly
// 5.1 degrees.
constexpr double kParallelSine2 = 0.008;

int curve_of(GCO_Data* slots, int edge)
{
    return static_cast<const GCO_Edge*>(slots[edge].entity)->curvid;
}

// Position and derivative at the curve's start and end (normalised parameters 0 and 1).
struct End_Record {
    Vec3 start_point, start_deriv, end_point, end_deriv;
};

// The records stand in the order of the edges, so index k means the same edge in both lists. One
// curve that can't be evaluated fails the whole group.
int end_records(GCO_Block* block, const std::vector<int>& edges, std::vector<End_Record>* out)
{
    out->resize(edges.size());
    const double params[2] = {0.0, 1.0};
    for (size_t k = 0; k < edges.size(); ++k) {
        // Six numbers per parameter, the point and then the derivative: 0 to 5 belong to the start
        // and 6 to 11 to the end.
        double v[12];
        if (eval_curve_pts_derivs(block->gco_data, curve_of(block->gco_data, edges[k]), 2, params,
                                  1, v) != 0)
            return SEW_EVALUATION;
        (*out)[k] = End_Record{
            {v[0], v[1], v[2]}, {v[3], v[4], v[5]}, {v[6], v[7], v[8]}, {v[9], v[10], v[11]}};
    }
    return SEW_OK;
}

Vec3 negated(const Vec3& v)
{
    return Vec3{-v.x, -v.y, -v.z};
}

// Breakpoints and samples per span of a curve slot; false for a kind without them.
bool sample_spans(GCO_Block* block, int curve_id, std::vector<double>* breaks, int* per_span)
{
    GCO_Data* slots = block->gco_data;
    const int type = sew_slot_type(slots, curve_id);
    if (type == GCO_PCURVE) {
        const GCO_Pcurve* p = static_cast<const GCO_Pcurve*>(slots[curve_id].entity);
        int count = 0;
        // The knot array has npoints + degree - 1 values, so a cubic with 4 points has 6. The
        // result is a separate array that has to be released with free once it is copied.
        double* values = distinct_knot_values(p->knots, p->npoints + p->degree - 1, 0, &count);
        if (values == nullptr) return false;
        breaks->assign(values, values + count);
        std::free(values);
        *per_span = p->degree + 1;
        return true;
    }
    // Conics and strings are one span from start to end. A conic over a full turn of 6.283 gets
    // 6.283 * 20 / 3 + 1 = 42.9, cut down to 42 samples.
    double s = 0.0, e = 0.0;
    if ((type != GCO_CONIC && type != GCO_STRING) ||
        curve_param_range(slots, curve_id, &s, &e) != 0)
        return false;
    *breaks = {s, e};
    *per_span =
        type == GCO_CONIC ? static_cast<int>((e - s) * kConicSamplesPerRadian + 1) : kStringSamples;
    return true;
}

} // namespace

// Samples the curve densely enough to compare it with another: the given number per span plus
// three more, just inside the start and near the end. A line over 0 to 1 has one span of 10 and so
// gets 13 samples.
int sample_curve_points(GCO_Block* block, int curve_id, std::vector<Curve_Sample>* samples)
{
    std::vector<double> k;
    int a = 0;
    if (!sample_spans(block, curve_id, &k, &a) || k.size() < 2 || a < 1) return SEW_EVALUATION;
    const size_t m = k.size();
    std::vector<double> t;
    t.reserve((m - 1) * static_cast<size_t>(a) + 3);
    // The first sample lies a ten-thousandth of the first span inside the curve, not on its end
    // point. The last one below mirrors this at the other end.
    const double p0 = 0.9999 * k[0] + 0.0001 * k[1];
    t.push_back(p0);
    double g = (k[1] - p0) / a;
    // In the first span the samples sit a third of a step past the even positions. Over 0 to 1
    // with 10 steps, g is 0.09999 and the samples are 0.0334, 0.1334 and so on up to 0.9333.
    for (int j = 0; j < a; ++j) t.push_back(p0 + g / 3 + j * g);
    // Later spans start on the break itself, followed by a - 1 even steps. With two breaks there
    // is no later span and the loop does not run.
    for (size_t s = 1; s + 1 < m; ++s) {
        g = (k[s + 1] - k[s]) / a;
        t.push_back(k[s]);
        for (int j = 1; j < a; ++j) t.push_back(k[s] + j * g);
    }
    // g still holds the step of the last span, so this sample falls into the gap between the last
    // even step and the end.
    t.push_back(t.back() + 0.666 * g);
    t.push_back(0.9999 * k[m - 1] + 0.0001 * k[m - 2]);
    std::vector<double> out(t.size() * 6);
    // The parameters are in the curve's own range, hence the flag 0; end_records passes 1 for its
    // normalised 0 and 1.
    if (eval_curve_pts_derivs(block->gco_data, curve_id, static_cast<int>(t.size()), t.data(), 0,
                              out.data()) != 0)
        return SEW_EVALUATION;
    samples->resize(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        const double* v = &out[6 * i];
        (*samples)[i] = Curve_Sample{{v[0], v[1], v[2]}, {v[3], v[4], v[5]}};
    }
    return SEW_OK;
}

// Compares directions without normalising: g * g - aa * bb is minus the squared sine times both
// squared lengths, so the lengths cancel. For (1,0,0) and (1,0.08,0) the difference 0.0064 is
// below 0.00805 and they pass; with 0.1 it is 0.01 against 0.00808 and they don't. Opposite
// vectors and zero vectors fail on g > 0.
bool vectors_nearly_parallel(const Vec3& a, const Vec3& b)
{
    const double g = point_dot(a, b);
    const double aa = point_dot(a, a), bb = point_dot(b, b);
    return g > 0.0 && kParallelSine2 * aa * bb > std::fabs(g * g - aa * bb);
}

// Measures one way, from the samples to the curve, so the samples of a leading edge can be used
// again for each of its candidates. The projection works to a hundredth of the tolerance, which
// keeps its own error small beside the distance being judged.
int max_point_deviation(const std::vector<Curve_Sample>& samples, GCO_Block* block, int curve_id,
                        double tol, double* deviation)
{
    *deviation = 0.0;
    for (const Curve_Sample& s : samples) {
        const double q[3] = {s.point.x, s.point.y, s.point.z};
        double foot[3], t = 0.0, d = 0.0;
        if (project_point_to_curve_tol(block->gco_data, curve_id, q, tol / 100, foot, &t, &d) ==
                0 &&
            d > *deviation)
            *deviation = d;
    }
    return 0;
}

void curve_extents_by_slot(GCO_Data* slot, Box3* box)
{
    *box = Box3{{1e300, 1e300, 1e300}, {-1e300, -1e300, -1e300}};
    const int type = slot->header != nullptr ? static_cast<int>(slot->header->entity_type) : 0;
    if (type == GCO_CONIC)
        conic_extents(slot, box);
    else if (type == GCO_STRING)
        string_extents(slot, box);
    else if (type == GCO_PCURVE)
        pcurve_extents(slot, box);
    // A box that no branch has filled is still inverted. It is returned as 1 and -1, so a reader
    // can tell it by min being greater than max.
    if (box->min[0] > box->max[0]) *box = Box3{{1, 1, 1}, {-1, -1, -1}};
}

// Pairs up edges that start and end at the same vertex. Several independent pairs may share that
// vertex, so each edge not yet used looks for its own partner.
int merge_closed_edge_group(Sew_Run* run, const std::vector<int>& edges)
{
    std::vector<End_Record> ends;
    if (end_records(run->block, edges, &ends) != 0) return SEW_EVALUATION;
    std::vector<bool> done(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        if (done[i]) continue;
        std::vector<Curve_Sample> samples;
        const int rc =
            sample_curve_points(run->block, curve_of(run->block->gco_data, edges[i]), &samples);
        if (rc != 0) return rc;
        std::vector<size_t> partners;
        std::vector<int> dirs;
        std::vector<double> devs;
        for (size_t j = i + 1; j < edges.size(); ++j) {
            if (done[j]) continue;
            const End_Record &a = ends[i], &b = ends[j];
            // The vertices say nothing about the direction of a closed edge. If the other edge
            // runs backwards, its start tangent is the negated end tangent of this one, and the
            // other way round.
            int dir = 0;
            if (vectors_nearly_parallel(a.start_deriv, b.start_deriv) &&
                vectors_nearly_parallel(a.end_deriv, b.end_deriv))
                dir = 1;
            else if (vectors_nearly_parallel(a.end_deriv, negated(b.start_deriv)) &&
                     vectors_nearly_parallel(a.start_deriv, negated(b.end_deriv)))
                dir = -1;
            if (dir == 0) continue;
            double dev = 0.0;
            max_point_deviation(samples, run->block, curve_of(run->block->gco_data, edges[j]),
                                run->tol, &dev);
            if (!(dev < run->tol)) continue;
            partners.push_back(j);
            dirs.push_back(dir);
            devs.push_back(dev);
            // Marked before the merge is tried, so a partner that can't be merged is not taken up
            // again as a leading edge.
            done[j] = true;
        }
        // With three edges on one curve the tangents can't tell which two belong together, so the
        // group is given up. Pairs merged earlier in this walk stay merged.
        if (partners.size() > 1) return SEW_NOT_MERGED;
        if (partners.size() == 1) {
            // A pair that does not fit its faces stays open; the walk goes on.
            merge_edge_pair(run, edges[i], edges[partners[0]], 1, dirs[0], devs[0]);
            done[i] = true;
        }
    }
    return SEW_OK;
}

// Groups edges between two different vertices. The dirs entries are 1 or -1 relative to a common
// direction and have to match the edges by position.
int merge_edge_group(Sew_Run* run, const std::vector<int>& edges, const std::vector<int>& dirs)
{
    std::vector<End_Record> ends;
    if (end_records(run->block, edges, &ends) != 0) return SEW_EVALUATION;
    for (size_t k = 0; k < edges.size(); ++k)
        if (dirs[k] < 0) {
            // After the flip the tangents of the group all run the same way, but start and end
            // still mean the edge's own ends. That is why edges of opposite direction are compared
            // start against end below.
            ends[k].start_deriv = negated(ends[k].start_deriv);
            ends[k].end_deriv = negated(ends[k].end_deriv);
        }
    std::vector<bool> done(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        if (done[i]) continue;
        std::vector<Curve_Sample> samples;
        const int rc =
            sample_curve_points(run->block, curve_of(run->block->gco_data, edges[i]), &samples);
        if (rc != 0) return rc;
        std::vector<int> list{edges[i]}, list_dirs{dirs[i]};
        // Used only when the list ends up with two edges, where the last accepted deviation is the
        // one of that pair.
        double last_dev = 0.0;
        for (size_t j = i + 1; j < edges.size(); ++j) {
            if (done[j]) continue;
            const End_Record &a = ends[i], &b = ends[j];
            const bool same = dirs[i] == dirs[j];
            const bool parallel = same ? vectors_nearly_parallel(a.start_deriv, b.start_deriv) &&
                                             vectors_nearly_parallel(a.end_deriv, b.end_deriv)
                                       : vectors_nearly_parallel(a.start_deriv, b.end_deriv) &&
                                             vectors_nearly_parallel(a.end_deriv, b.start_deriv);
            if (!parallel) continue;
            double dev = 0.0;
            max_point_deviation(samples, run->block, curve_of(run->block->gco_data, edges[j]),
                                run->tol, &dev);
            if (!(dev < run->tol)) continue;
            list.push_back(edges[j]);
            list_dirs.push_back(dirs[j]);
            last_dev = dev;
            done[j] = true;
        }
        // One partner is a clear case and is merged directly. With more, the shape of the curves
        // can't decide, so the directions into the faces have to.
        if (list.size() == 2) {
            const int rc2 =
                merge_edge_pair(run, list[0], list[1], list_dirs[0], list_dirs[1], last_dev);
            if (rc2 != 0) return rc2;
            done[i] = true;
        } else if (list.size() > 2) {
            return merge_edge_group_by_face_direction(run, list, list_dirs);
        }
    }
    return SEW_OK;
}

namespace {

// The unit direction from the edge into its face at the point of the curve (the derivative taken
// along the face's loop).
int direction_into_face(Sew_Run* run, int edge, const double* point_deriv, Vec3* into)
{
    GCO_Data* slots = run->block->gco_data;
    const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[edge].entity);
    // An open edge has one face, and its id is in the first place.
    const int face_id = e->faceid[0];
    if (face_id < 0 || sew_slot_type(slots, face_id) != GCO_FACE) return SEW_TOO_MANY_GROUPS;
    const GCO_Face* f = static_cast<const GCO_Face*>(slots[face_id].entity);
    int domain = 0, position = 0, entry = 0;
    if (find_edge_in_face(f, edge, &domain, &position, &entry) != 0) return SEW_TOO_MANY_GROUPS;
    Vec3 deriv{point_deriv[3], point_deriv[4], point_deriv[5]};
    // The loop may run through the edge against its curve. Turning the derivative to the loop's
    // direction is what makes the cross product below point into the face.
    if (f->direction[entry] < 0) deriv = negated(deriv);
    double r[9], uv[2] = {0, 0};
    if (project_point_to_surface(point_deriv, slots, f->surfid, run->tol, 0, 0, r, uv) != 0)
        return SEW_TOO_MANY_GROUPS;
    Vec3 normal{};
    // The projection returns the point and then the two surface derivatives; their cross product
    // is the normal. With the normal (0,0,1) and the loop running along (1,0,0), the direction
    // into the face is (0,1,0). Derivatives too short or too parallel for a unit vector fail the
    // group.
    if (vec_cross_unit(Vec3{r[3], r[4], r[5]}, Vec3{r[6], r[7], r[8]}, &normal, 1e-12) != 0 ||
        vec_cross_unit(normal, deriv, into, 1e-12) != 0)
        return SEW_TOO_MANY_GROUPS;
    return SEW_OK;
}

} // namespace

// Takes the lists by value because it uses them up pair by pair. With an odd number of edges the
// last one stays open and the result is still SEW_OK.
int merge_edge_group_by_face_direction(Sew_Run* run, std::vector<int> edges, std::vector<int> dirs)
{
    GCO_Data* slots = run->block->gco_data;
    const size_t n = edges.size();
    std::vector<Vec3> into(n);
    double first[6];
    const double middle = 0.5;
    if (eval_curve_pts_derivs(slots, curve_of(slots, edges[0]), 1, &middle, 1, first) != 0)
        return SEW_EVALUATION;
    for (size_t k = 0; k < n; ++k) {
        double pd[6];
        if (k == 0) {
            std::copy(first, first + 6, pd);
        } else {
            // The other edges are evaluated at the foot of the first edge's middle point, so the
            // directions are compared at one place even if the curves are parametrised
            // differently.
            double foot[3], t = 0.0, d = 0.0;
            if (project_point_to_curve_tol(slots, curve_of(slots, edges[k]), first, run->tol, foot,
                                           &t, &d) != 0 ||
                eval_curve_pts_derivs(slots, curve_of(slots, edges[k]), 1, &t, 0, pd) != 0)
                return SEW_EVALUATION;
        }
        const int rc = direction_into_face(run, edges[k], pd, &into[k]);
        if (rc != 0) return rc;
    }
    while (edges.size() >= 2) {
        // The largest dot product marks the face that leaves the edge most nearly in the first
        // one's direction. With directions at 0, 10, 170 and 180 degrees, the edge at 0 pairs with
        // the one at 10, and the other two remain for the next round.
        size_t best = 1;
        for (size_t k = 2; k < edges.size(); ++k)
            if (point_dot(into[0], into[k]) > point_dot(into[0], into[best])) best = k;
        std::vector<Curve_Sample> samples;
        slots = run->block->gco_data;
        // Sampled anew in each round, because another edge has moved to the front.
        int rc = sample_curve_points(run->block, curve_of(slots, edges[0]), &samples);
        if (rc != 0) return rc;
        double dev = 0.0;
        max_point_deviation(samples, run->block, curve_of(slots, edges[best]), run->tol, &dev);
        rc = merge_edge_pair(run, edges[0], edges[best], dirs[0], dirs[best], dev);
        if (rc != 0) return rc;
        // The higher index is erased first; erasing position 0 before it would shift best by one.
        for (size_t k : {best, size_t{0}}) {
            edges.erase(edges.begin() + static_cast<long>(k));
            dirs.erase(dirs.begin() + static_cast<long>(k));
            into.erase(into.begin() + static_cast<long>(k));
        }
    }
    return SEW_OK;
}
