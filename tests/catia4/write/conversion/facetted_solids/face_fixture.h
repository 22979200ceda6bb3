// One face of a solid built by hand for the face definition and grid tests: its surface in a
// small block, its edges (points given in loop order, each a new catia id unless an earlier
// point lies there) with their (u,v), its record, and the facet data they fill.
#pragma once

#include <map>
#include <tuple>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "tests/catia4/write/conversion/facetted_solids/fsol_test_support.h"

namespace fsol_test {

constexpr int FIXTURE_SURFACE = 1;

struct Face_Fixture {
    surface_test::Block block{4};
    Work work{64, 64, 16};
    std::vector<Solid_Edge_Ogl_Record> edges;
    std::vector<std::vector<int32_t>> ipts;
    std::vector<std::vector<double>> uvs;
    std::map<std::tuple<double, double, double>, int> at;
    std::vector<int32_t> counts, list;
    Face_Ogl_Record face{};

    ~Face_Fixture() { std::free(face.uvals), std::free(face.vvals); }

    // The plane z = 0 with (u,v) = (x,y).
    void plane()
    {
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        block.put(FIXTURE_SURFACE, GCO_PLANE,
                  create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
    }
    // The same plane as a bilinear psurface over (u,v) in [0, s] x [0, s].
    void flat_psurface(double s)
    {
        const double pts[16] = {0, 0, 0, 1, s, 0, 0, 1, 0, s, 0, 1, s, s, 0, 1};
        const double knots[2] = {0, s}, origin[3] = {0, 0, 0};
        block.put(FIXTURE_SURFACE, GCO_PSURFACE,
                  create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, pts, 0.0, knots, knots, origin, 0,
                                  0, 0, 0, 0, 0, 0));
    }
    int point(double x, double y, double z)
    {
        const auto key = std::make_tuple(x, y, z);
        if (!at.count(key)) at[key] = work.point(x, y, z);
        return at[key];
    }
    // An edge along the loop through points (x, y, z); its (u,v) the points' x, y.
    int edge(const std::vector<std::array<double, 3>>& pts)
    {
        ipts.emplace_back();
        uvs.emplace_back(4 * pts.size(), 0.0);
        for (size_t k = 0; k < pts.size(); ++k) {
            ipts.back().push_back(point(pts[k][0], pts[k][1], pts[k][2]));
            uvs.back()[2 * k] = pts[k][0];
            uvs.back()[2 * k + 1] = pts[k][1];
        }
        Solid_Edge_Ogl_Record e{};
        e.npts = static_cast<int32_t>(pts.size());
        e.faces[0] = 100;
        e.faces[1] = -1;
        e.face_index[0] = 0;
        e.face_index[1] = -1;
        e.tpt[EDGE_TPT_PAIR0] = 0.0;
        e.tpt[EDGE_TPT_PAIR0 + 1] = 1.0;
        edges.push_back(e);
        for (size_t k = 0; k < edges.size(); ++k) {
            edges[k].ipts = ipts[k].data();
            edges[k].uv = uvs[k].data();
        }
        return static_cast<int>(edges.size()) - 1;
    }
    // A straight edge of n points from a to b.
    int line(std::array<double, 3> a, std::array<double, 3> b, int n)
    {
        std::vector<std::array<double, 3>> pts;
        for (int k = 0; k < n; ++k) {
            const double t = static_cast<double>(k) / (n - 1);
            pts.push_back(
                {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), a[2] + t * (b[2] - a[2])});
        }
        return edge(pts);
    }
    // The face record over the loops (edge indices), on the fixture's surface.
    Face_Ogl_Record* make_face(const std::vector<std::vector<int>>& loops, int dirn = 1)
    {
        counts.clear();
        list.clear();
        std::vector<int32_t> solid;
        for (const auto& l : loops) {
            counts.push_back(static_cast<int32_t>(l.size()));
            for (int e : l) list.push_back(2000 + e), solid.push_back(e);
        }
        list.insert(list.end(), solid.begin(), solid.end());
        face.surfid = FIXTURE_SURFACE;
        const GCO_Header* h = block.b.gco_data[FIXTURE_SURFACE].header;
        face.surface_type = h != nullptr ? h->entity_type : 0;
        face.dirn = dirn;
        face.ndom = static_cast<int32_t>(loops.size());
        face.nedges = counts.data();
        face.edge_list = list.data();
        return &face;
    }
};

// The directed edges of facets first .. last - 1 that no other of them runs back along: the
// outline of the region they cover.
inline std::multiset<std::pair<int, int>> facet_outline(const Fsurf_Work_Arrays& w, int first,
                                                        int last)
{
    std::multiset<std::pair<int, int>> edges, outline;
    for (int i = first; i < last; ++i) {
        const int32_t* l = w.facets[i].loops;
        for (int j = 0; j < w.facets[i].nloops; ++j) {
            for (int k = 0; k < l[0]; ++k) edges.insert({l[1 + k], l[1 + (k + 1) % l[0]]});
            l += l[0] + 1;
        }
    }
    for (const auto& e : edges) {
        auto back = edges.find({e.second, e.first});
        if (back == edges.end()) outline.insert(e);
    }
    return outline;
}

// The directed edges of the loops of catia ids.
inline std::multiset<std::pair<int, int>> loop_edges(const std::vector<std::vector<int>>& loops)
{
    std::multiset<std::pair<int, int>> out;
    for (const auto& l : loops)
        for (size_t k = 0; k < l.size(); ++k) out.insert({l[k], l[(k + 1) % l.size()]});
    return out;
}

} // namespace fsol_test
