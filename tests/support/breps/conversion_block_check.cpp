/*
 * Walks a brep from its faces down to loop entries, edges and vertices, and turns what disagrees
 * into lines of text. check_brep() passes over the faces first, mapping entries' (u,v) curves into
 * space and tallying edge uses; the edges and vertices gathered on the way are then checked once
 * each. The Euler sum comes last, from the same sets. The steps share one Checker whose fault list
 * grows as the walk goes on, so a single bad record can give several lines.
 */
#include "tests/support/breps/conversion_block_check.h"

#include <cmath>
#include <cstdio>
#include <set>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"

namespace conversion_check {
namespace {

struct Checker {
    GCO_Data* slots;
    int count;
    int brep;
    double tol;
    std::vector<std::string> faults;

    // The format must take its values in the order int, int, double. Text past 255 characters is
    // cut off.
    void fault(const char* fmt, int a, int b = 0, double x = 0.0)
    {
        char line[256];
        std::snprintf(line, sizeof line, fmt, a, b, x);
        faults.emplace_back(line);
    }
    // Gives -1 for an id out of range and for a slot lacking its header or its record, so a match
    // with a real type also means the record is there.
    int type_of(int id) const
    {
        if (id < 0 || id >= count || slots[id].header == nullptr || slots[id].entity == nullptr)
            return -1;
        return slots[id].header->entity_type;
    }
    // Records the fault itself, so a caller only has to skip the item. "has type -1" in the text
    // means a bad id or an empty slot.
    bool expect(int id, std::initializer_list<int> types, const char* what)
    {
        const int t = type_of(id);
        for (int k : types)
            if (t == k) return true;
        faults.push_back(std::string(what) + ": id " + std::to_string(id) + " has type " +
                         std::to_string(t));
        return false;
    }
    // The cast is unchecked: test the id with expect() or type_of() first.
    template <class T>
    T* rec(int id)
    {
        return static_cast<T*>(slots[id].entity);
    }
};

double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

// Nearest distance from p to the curve, by dense sampling refined around the best sample.
double distance_to_curve(Checker& c, int curve, const double* p)
{
    constexpr int kSamples = 400;
    std::vector<double> t(kSamples + 1), pts(3 * (kSamples + 1));
    for (int i = 0; i <= kSamples; ++i) t[i] = double(i) / kSamples;
    // A curve that cannot be evaluated counts as immensely far away, so the caller reports it as
    // off by 1e30.
    if (eval_curve_pts(c.slots, curve, kSamples + 1, t.data(), 1, pts.data()) != 0) return 1e30;
    int best = 0;
    for (int i = 1; i <= kSamples; ++i)
        if (dist(&pts[3 * i], p) < dist(&pts[3 * best], p)) best = i;
    // The bracket spans the samples on both sides of the best one, 0.005 wide in t, and half that
    // when the best is an end of the curve.
    double lo = t[best > 0 ? best - 1 : 0], hi = t[best < kSamples ? best + 1 : kSamples];
    double d = dist(&pts[3 * best], p);
    // Ternary search: each pass keeps two thirds of the bracket, so 60 passes shrink 0.005 to
    // about 1e-13. It relies on the distance having one minimum inside the bracket, hence the
    // dense sampling before it.
    for (int it = 0; it < 60; ++it) {
        const double m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3, ts[2] = {m1, m2};
        double q[6];
        if (eval_curve_pts(c.slots, curve, 2, ts, 1, q) != 0) break;
        const double d1 = dist(q, p), d2 = dist(q + 3, p);
        if (d1 < d2)
            hi = m2;
        else
            lo = m1;
        // Keeping the smallest distance seen means the result is never worse than the best sample,
        // even if the loop breaks off early.
        d = std::fmin(d, std::fmin(d1, d2));
    }
    return d;
}

void check_edge(Checker& c, int e)
{
    if (!c.expect(e, {GCO_EDGE}, "edge")) return;
    const GCO_Edge* edge = c.rec<GCO_Edge>(e);
    if (!c.expect(edge->curvid, {GCO_CONIC, GCO_STRING, GCO_PCURVE}, "edge curve")) return;
    if (edge->nface != 2) c.fault("edge %d has %d faces", e, edge->nface);
    // Both face places are checked whatever nface says, so an edge with one face gives a fault for
    // the count and another for an unfilled place.
    for (int k = 0; k < 2; ++k) c.expect(edge->faceid[k], {GCO_FACE}, "edge face");
    double ends[6];
    const double t[2] = {0.0, 1.0};
    if (eval_curve_pts(c.slots, edge->curvid, 2, t, 1, ends) != 0) {
        c.fault("edge %d: curve %d does not evaluate", e, edge->curvid);
        return;
    }
    // The order matters: vertid[0] belongs to the curve's end at t = 0 and vertid[1] to the one at
    // t = 1, so swapped vertices are faults.
    for (int k = 0; k < 2; ++k) {
        const int v = edge->vertid[k];
        if (!c.expect(v, {GCO_VERTEX}, "edge vertex")) continue;
        const Vec3& o = c.rec<GCO_Vertex>(v)->org;
        const double p[3] = {o.x, o.y, o.z};
        const double d = dist(p, ends + 3 * k);
        if (d > c.tol) c.fault("edge %d: vertex %d is %g off its curve's end", e, v, d);
    }
}

// The (u,v) curve of entry i of face f mapped through the surface onto the edge's curve.
void check_uv_curve(Checker& c, int f, const GCO_Face* face, int i)
{
    GCO_Pcurve* uv = face->edgecurve ? face->edgecurve[i] : nullptr;
    if (uv == nullptr) {
        c.fault("face %d: entry %d has no (u,v) curve", f, i);
        return;
    }
    constexpr int kSamples = 10;
    double t[kSamples], uvp[3 * kSamples], pair[2 * kSamples], P[3 * kSamples];
    // t runs k / 9, so both ends of the curve are among the samples; the first is needed for the
    // vertex test at the end.
    for (int k = 0; k < kSamples; ++k) t[k] = double(k) / (kSamples - 1);
    if (eval_pcurve_pts(uv, kSamples, t, 1, uvp) != 0) {
        c.fault("face %d: (u,v) curve %d does not evaluate", f, i);
        return;
    }
    // The curve evaluator writes three numbers per point and the surface evaluator reads two, so
    // the third is dropped.
    for (int k = 0; k < kSamples; ++k) {
        pair[2 * k] = uvp[3 * k];
        pair[2 * k + 1] = uvp[3 * k + 1];
    }
    if (eval_surface_pts(c.slots, face->surfid, kSamples, pair, P) != 0) {
        c.fault("face %d: surface %d does not evaluate", f, face->surfid);
        return;
    }
    const int e = face->edgeptr[i];
    if (e == 0) { // a side collapsed to a point
        for (int k = 1; k < kSamples; ++k)
            if (dist(P, P + 3 * k) > c.tol) {
                c.fault("face %d: null entry %d is not a point (%g)", f, i, dist(P, P + 3 * k));
                return;
            }
        return;
    }
    // No fault here, as check_brep() has already reported a positive id of the wrong type.
    if (c.type_of(e) != GCO_EDGE) return;
    const GCO_Edge* edge = c.rec<GCO_Edge>(e);
    for (int k = 0; k < kSamples; ++k) {
        const double d = distance_to_curve(c, edge->curvid, P + 3 * k);
        if (d > c.tol) {
            c.fault("face %d: entry %d maps %g off its edge's curve", f, i, d);
            return;
        }
    }
    // The ends follow the loop: the start of the (u,v) curve at the edge's start or end vertex.
    const int v = edge->vertid[face->direction[i] > 0 ? 0 : 1];
    // P begins with the image of t = 0. An entry of direction 1 must start at vertid[0], one of
    // direction -1 at vertid[1]; this catches a (u,v) curve that lies on the edge but runs
    // backwards.
    if (c.type_of(v) == GCO_VERTEX) {
        const Vec3& o = c.rec<GCO_Vertex>(v)->org;
        const double p[3] = {o.x, o.y, o.z};
        if (dist(p, P) > c.tol)
            c.fault("face %d: entry %d starts %g off its vertex", f, i, dist(p, P));
    }
}

} // namespace

std::vector<std::string> check_brep(GCO_Data* slots, int count, int brep_id, int genus, double tol,
                                    Counts* counts)
{
    Checker c{slots, count, brep_id, tol, {}};
    if (!c.expect(brep_id, {GCO_BREP}, "brep")) return c.faults;
    const GCO_Brep* brep = c.rec<GCO_Brep>(brep_id);
    const int nf = (int)brep_face_count(brep);
    std::set<int> edges, vertices;
    // Indexed by gco id, hence one place for each slot of the block.
    std::vector<int> use_sum(count, 0), use_count(count, 0);
    int inner = 0;
    for (int k = 0; k < nf; ++k) {
        const int f = brep->faceid[k];
        if (!c.expect(f, {GCO_FACE}, "brep face")) continue;
        const GCO_Face* face = c.rec<GCO_Face>(f);
        if (face->solid != brep_id) c.fault("face %d names solid %d", f, face->solid);
        c.expect(face->surfid, {GCO_PSURFACE, GCO_TCYLINDER, GCO_SREVOLUTION, GCO_PLANE},
                 "surface");
        // The first loop of a face is its outer one; the others are the H of Euler's formula.
        inner += face->ndom - 1;
        const int n = (int)face_entry_count(face);
        for (int i = 0; i < n; ++i) {
            const int e = face->edgeptr[i];
            if (e > 0 && c.expect(e, {GCO_EDGE}, "face edge")) {
                edges.insert(e);
                // The sense counts after the face's own dirn. Two faces that both run an edge
                // forwards still agree if their dirns are 1 and -1: 1 - 1 = 0.
                use_sum[e] += face->direction[i] * face->dirn;
                ++use_count[e];
                const GCO_Edge* edge = c.rec<GCO_Edge>(e);
                if (edge->faceid[0] != f && edge->faceid[1] != f)
                    c.fault("edge %d does not list face %d", e, f);
            }
            if (c.type_of(face->surfid) >= 0) check_uv_curve(c, f, face, i);
        }
    }
    for (int e : edges) {
        // Both tests are needed, since four uses can also sum to 0. A seam passes when one face
        // uses it twice, once each way.
        if (use_count[e] != 2 || use_sum[e] != 0)
            c.faults.push_back("edge " + std::to_string(e) + ": " + std::to_string(use_count[e]) +
                               " uses, senses summing to " + std::to_string(use_sum[e]));
        check_edge(c, e);
        const GCO_Edge* edge = c.rec<GCO_Edge>(e);
        for (int k = 0; k < 2; ++k) vertices.insert(edge->vertid[k]);
    }
    for (int v : vertices) {
        if (!c.expect(v, {GCO_VERTEX}, "vertex")) continue;
        const GCO_Vertex* vx = c.rec<GCO_Vertex>(v);
        if (vx->solid != brep_id) c.fault("vertex %d names solid %d", v, vx->solid);
        // Only the edges a vertex lists are checked; an edge missing from the list is not noticed.
        for (int k = 0; k < vx->ncurves; ++k) {
            const int e = vx->edgelist[k];
            if (!c.expect(e, {GCO_EDGE}, "vertex edge")) continue;
            const GCO_Edge* edge = c.rec<GCO_Edge>(e);
            if (edge->vertid[0] != v && edge->vertid[1] != v)
                c.fault("vertex %d lists edge %d, which does not end there", v, e);
        }
    }
    const int V = (int)vertices.size(), E = (int)edges.size();
    // A cube gives 8 - 12 + 6 - 0 = 2. With a square hole right through it, V = 16, E = 24, F = 10
    // and H = 2 give 0, which needs genus 1.
    if (V - E + nf - inner != 2 - 2 * genus)
        c.fault("Euler: V - E + F - H = %d, expected %d", V - E + nf - inner, 2 - 2 * genus);
    // Left untouched when brep_id was no brep, because of the early return above.
    if (counts) *counts = Counts{nf, E, V, inner};
    return c.faults;
}

// With genus fixed at 0, a sound torus in the block still gets an Euler fault; check such a solid
// with check_brep() and its own genus.
std::vector<std::string> check_all_breps(GCO_Data* slots, int count, double tol)
{
    std::vector<std::string> all;
    for (int id = 0; id < count; ++id) {
        if (slots[id].header == nullptr || slots[id].header->entity_type != GCO_BREP) continue;
        for (auto& f : check_brep(slots, count, id, 0, tol)) all.push_back(f);
    }
    return all;
}

} // namespace conversion_check
