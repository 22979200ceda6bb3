// Work records of the faceting built by hand from a one-face model, for the tests of the edge
// points, the face boundary and the face loops.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/facets/facet_work.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/breps/brep_fixtures.h"

namespace facet_test {

using brep_fixtures::Brep_Model;

// Work records of a one-face model, as the solid's preparation makes them: one per edge of the
// face's loop (in loop order), one per vertex.
struct Records {
    std::vector<Solid_Edge_Ogl_Record> edges;
    std::vector<Solid_Vertex_Ogl_Record> vertices;
    Face_Ogl_Record face{};
    Fsurf_Work_Arrays work{};
    ~Records()
    {
        for (auto& e : edges) {
            std::free(e.params);
            std::free(e.ipts);
            std::free(e.uv);
        }
        for (auto& v : vertices) {
            std::free(v.edges);
            std::free(v.ends);
        }
        std::free(face.nedges);
        std::free(face.edge_list);
        std::free(face.uvals);
        std::free(face.vvals);
        free_fsurf_work_arrays(&work);
    }
    // arrays for n points per edge
    void size_edges(int n)
    {
        for (auto& e : edges) {
            e.params = static_cast<double*>(std::calloc(n, sizeof(double)));
            e.ipts = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
            e.uv = static_cast<double*>(std::calloc(4 * n, sizeof(double)));
        }
    }
};

inline void records_of(Brep_Model& m, Records* r)
{
    const int face_id = m.face_ids[0];
    const GCO_Face* f = m.rec<GCO_Face>(face_id);
    std::map<int, int> index;
    for (int k = 0; k < 4; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        Solid_Edge_Ogl_Record s{};
        s.curve_id = e->curvid;
        s.faces[0] = face_id;
        s.faces[1] = -1;
        s.positions[0] = k;
        s.positions[1] = -1;
        s.face_index[1] = -1;
        // the (u,v) lines run 0 .. 1 in the face's direction of the edge
        s.tpt[EDGE_TPT_PAIR0] = f->direction[k] >= 1 ? 0.0 : 1.0;
        s.tpt[EDGE_TPT_PAIR0 + 1] = f->direction[k] >= 1 ? 1.0 : 0.0;
        for (int end = 0; end < 2; ++end) {
            const int vid = e->vertid[end];
            if (!index.count(vid)) {
                const int i = static_cast<int>(r->vertices.size());
                index[vid] = i;
                Solid_Vertex_Ogl_Record v{};
                v.source_id = m.slots()[vid].he_id;
                const GCO_Vertex* zv = m.rec<GCO_Vertex>(vid);
                v.point[0] = zv->org.x;
                v.point[1] = zv->org.y;
                v.point[2] = zv->org.z;
                r->vertices.push_back(v);
            }
            Solid_Vertex_Ogl_Record& v = r->vertices[index[vid]];
            v.edges =
                static_cast<int32_t*>(std::realloc(v.edges, sizeof(int32_t) * (v.nedges + 1)));
            v.ends = static_cast<int32_t*>(std::realloc(v.ends, sizeof(int32_t) * (v.nedges + 1)));
            v.edges[v.nedges] = k;
            v.ends[v.nedges++] = end;
            s.vertices[end] = index[vid];
        }
        r->edges.push_back(s);
    }
    r->face.surfid = f->surfid;
    r->face.surface_type = m.slots()[f->surfid].header->entity_type;
    r->face.ndom = 1;
    r->face.nedges = static_cast<int32_t*>(std::calloc(1, sizeof(int32_t)));
    r->face.nedges[0] = 4;
    r->face.edge_list = static_cast<int32_t*>(std::calloc(8, sizeof(int32_t)));
    for (int k = 0; k < 4; ++k) {
        r->face.edge_list[k] = f->edgeptr[k];
        r->face.edge_list[4 + k] = k;
    }
}

inline Brep_Model* plane_model()
{
    auto* m = new Brep_Model;
    EXPECT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::plane_face(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 1, 0},
                                             UvBox{0, 0, 10, 5})},
                  m),
              0);
    return m;
}

// The edge's points in its own direction: (u,v) pairs on face 0 (n = uv.size() / 2, arrays sized
// for them), parameters evenly from 0 to 1, point indices base + i.
inline void set_edge_uv(Solid_Edge_Ogl_Record* e, const std::vector<double>& uv, int base)
{
    const int n = static_cast<int>(uv.size() / 2);
    e->npts = e->npts2 = n;
    for (int i = 0; i < n; ++i) {
        e->params[i] = static_cast<double>(i) / (n - 1);
        e->ipts[i] = base + i;
        e->uv[2 * i] = uv[2 * i];
        e->uv[2 * i + 1] = uv[2 * i + 1];
    }
}

// The edges of a one-face model given n[k] points along their curves (parameters evenly 0 .. 1)
// with their (u,v) on the face from its (u,v) lines: the vertex points first in the work arrays
// (vertex i at index i), then each edge's interior points, as the solid's preparation orders them.
inline void fill_edges_from_model(Brep_Model& m, Records* r, const std::vector<int>& n)
{
    const GCO_Face* f = m.rec<GCO_Face>(m.face_ids[0]);
    int most = 0;
    for (int c : n) most = std::max(most, c);
    r->size_edges(most);
    ASSERT_EQ(alloc_fsurf_work_arrays(&r->work, 64 * most, 1, 8), 0);
    for (auto& v : r->vertices) append_work_point(&r->work, v.point);
    for (size_t k = 0; k < r->edges.size(); ++k) {
        Solid_Edge_Ogl_Record& e = r->edges[k];
        const int c = n[k];
        std::vector<double> t(c), P(3 * c), Q(3 * c);
        for (int i = 0; i < c; ++i) t[i] = static_cast<double>(i) / (c - 1);
        std::vector<double> along = t;
        if (f->direction[k] < 1)
            for (double& x : along) x = 1.0 - x;
        ASSERT_EQ(eval_curve_pts(m.slots(), e.curve_id, c, t.data(), 1, P.data()), 0);
        ASSERT_EQ(eval_pcurve_pts(f->edgecurve[k], c, along.data(), 1, Q.data()), 0);
        e.npts = e.npts2 = c;
        for (int i = 0; i < c; ++i) {
            e.params[i] = t[i];
            e.ipts[i] = i == 0       ? e.vertices[0]
                        : i == c - 1 ? e.vertices[1]
                                     : append_work_point(&r->work, P.data() + 3 * i);
            e.uv[2 * i] = Q[3 * i];
            e.uv[2 * i + 1] = Q[3 * i + 1];
        }
    }
}

} // namespace facet_test
