// Faces for the face split tests: psurfaces S(u, v) = (u, v, k u v) of degree 1 or 3 (exact
// for every degree, so each (u, v) line of constant u or v maps onto a straight 3D line), faces
// whose loops run along such lines, with their edges' 3D curves cut from the surface's iso
// curves, vertices at the corners and edges shared where two faces meet.
#pragma once

#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "tests/support/fixer/fixer_fixtures.h"

namespace split_test {

using namespace fixer_test;

struct Uv {
    double u, v;
    bool operator<(const Uv& o) const { return u < o.u || (u == o.u && v < o.v); }
    bool operator==(const Uv& o) const { return u == o.u && v == o.v; }
};

// Clamped knots of degree p over [0, L] with the inner knots given, stored without the outer two.
inline std::vector<double> stored_knots(int p, double L, const std::vector<double>& inner)
{
    std::vector<double> k(p, 0.0);
    k.insert(k.end(), inner.begin(), inner.end());
    k.insert(k.end(), p, L);
    return k;
}

// Greville abscissae of the stored knots: the control point places that reproduce t itself.
inline std::vector<double> greville(int p, const std::vector<double>& stored)
{
    std::vector<double> full{stored.front()};
    full.insert(full.end(), stored.begin(), stored.end());
    full.push_back(stored.back());
    const int n = (int)stored.size() - p + 1;
    std::vector<double> g(n);
    for (int i = 0; i < n; ++i) {
        double s = 0.0;
        for (int j = 1; j <= p; ++j) s += full[i + j];
        g[i] = s / p;
    }
    return g;
}

// S(u, v) = (u, v, k u v) over [0, W] x [0, H] at degree p both ways, inner knots as given.
inline GCO_Psurface* bilinear_like(int p, double W, double H, double k = 0.0,
                                   const std::vector<double>& uinner = {},
                                   const std::vector<double>& vinner = {})
{
    const std::vector<double> U = stored_knots(p, W, uinner), V = stored_knots(p, H, vinner);
    const std::vector<double> gu = greville(p, U), gv = greville(p, V);
    return make_net(p, p, U, V, [&](int i, int j) {
        return std::vector<double>{gu[j], gv[i], k * gu[j] * gv[i]};
    });
}

// Faces from loops of (u, v) corners joined by lines of constant u or v. Corners become
// vertices (one per (u, v) point), sides become edges on the surface's iso curves (one per
// side, shared by the faces on either side, run towards greater parameter), entries carry
// straight (u, v) curves in loop order.
struct Face_Builder {
    Model& m;
    int surface;
    std::map<Uv, int> vertices{};
    std::map<std::pair<Uv, Uv>, int> edges{}; // by ends in parameter order

    int vertex_at(const Uv& p)
    {
        auto it = vertices.find(p);
        if (it != vertices.end()) return it->second;
        double P[3];
        const double uv[2] = {p.u, p.v};
        eval_surface_pts(m.slots(), surface, 1, uv, P);
        return vertices[p] = m.vertex(P[0], P[1], P[2]);
    }
    // The edge of the side a -> b and whether the loop runs with it.
    int edge_of(const Uv& a, const Uv& b, int* dir)
    {
        const bool forward = a.u == b.u ? a.v < b.v : a.u < b.u;
        const Uv lo = forward ? a : b, hi = forward ? b : a;
        *dir = forward ? 1 : -1;
        auto it = edges.find({lo, hi});
        if (it != edges.end()) return it->second;
        const int direction = lo.u == hi.u ? 1 : 2; // constant u: the curve runs in v
        int type = 0;
        void* curve = nullptr;
        extract_iso_curve(m.slots(), surface, direction, direction == 1 ? lo.u : lo.v, 0, &type,
                          &curve);
        const int c = m.add(type, curve);
        double t0 = direction == 1 ? lo.v : lo.u, t1 = direction == 1 ? hi.v : hi.u;
        if (type == GCO_STRING) { // a ruling over the whole range, parametrised 0 .. 1
            UvBox box{};
            surface_uv_box(m.slots(), surface, &box);
            const double r0 = direction == 1 ? box.vmin : box.umin;
            const double r1 = direction == 1 ? box.vmax : box.umax;
            t0 = (t0 - r0) / (r1 - r0), t1 = (t1 - r0) / (r1 - r0);
        }
        trim_curve_to_range(m.slots(), c, t0, t1);
        const int e = m.add(GCO_EDGE, make_edge(c, vertex_at(lo), vertex_at(hi)));
        return edges[{lo, hi}] = e;
    }
    int face(const std::vector<std::vector<Uv>>& loops)
    {
        std::vector<int> nedges, ids, dirs;
        std::vector<GCO_Pcurve*> curves;
        for (const auto& loop : loops) {
            nedges.push_back((int)loop.size());
            for (size_t k = 0; k < loop.size(); ++k) {
                const Uv a = loop[k], b = loop[(k + 1) % loop.size()];
                int dir = 1;
                ids.push_back(edge_of(a, b, &dir));
                dirs.push_back(dir);
                curves.push_back(uv_line(a.u, a.v, b.u, b.v));
            }
        }
        const int f = m.face(surface, nedges, ids, dirs);
        GCO_Face* rec = m.rec<GCO_Face>(f);
        for (size_t k = 0; k < curves.size(); ++k) rec->edgecurve[k] = curves[k];
        return f;
    }
};

// The block cut down to the slots in use, so that every new slot makes it grow.
inline void tighten(Model& m)
{
    m.b.num_ents = m.next;
    m.b.gco_data = static_cast<GCO_Data*>(std::realloc(m.b.gco_data, sizeof(GCO_Data) * m.next));
    m.b.max_ents = m.next;
}

// The (u, v) ends of entry k of the face.
inline std::pair<Uv, Uv> entry_ends(const GCO_Face* f, int k)
{
    double s[2], e[2];
    uv_curve_ends(f->edgecurve[k], s, e);
    return {Uv{s[0], s[1]}, Uv{e[0], e[1]}};
}

} // namespace split_test
