// Planar faces to project: loops of corner points on a plane, each edge a line (string) or a
// quadratic pcurve through a middle pole, optionally stored reversed; the face's (u,v) curves in
// the plane's frame; and the projection primitive.
#pragma once

#include <cmath>
#include <vector>

#include "gco/store/feature_records.h"
#include "tests/parasolid/convert/convert_test_support.h"

namespace projection_test {

using convert_test::Result;

struct Edge_Spec {
    bool curved = false;
    Vec3 middle{};         // the middle pole of a quadratic edge
    bool reversed = false; // stored from its loop end to its loop start
    double weight = 1.0;   // the middle pole's weight (rational when not 1)
};

struct Proj_Model {
    Slot_Block model;
    int surface = -1, face = -1, prim = -1;
    Vec3 org{}, U{}, V{}, N{};
    std::vector<int> edges;

    Proj_Model(const Vec3& o, const Vec3& u, const Vec3& v) : org(o), U(u), V(v)
    {
        N = {U.y * V.z - U.z * V.y, U.z * V.x - U.x * V.z, U.x * V.y - U.y * V.x};
        const double po[3] = {o.x, o.y, o.z}, pu[3] = {u.x, u.y, u.z}, pv[3] = {v.x, v.y, v.z};
        surface =
            model.add(GCO_PLANE, create_plane(GCO_PLANE_FULL, N.x, N.y, N.z,
                                              -(N.x * o.x + N.y * o.y + N.z * o.z), po, pu, pv));
    }
    double uof(const Vec3& p) const
    {
        return (p.x - org.x) * U.x + (p.y - org.y) * U.y + (p.z - org.z) * U.z;
    }
    double vof(const Vec3& p) const
    {
        return (p.x - org.x) * V.x + (p.y - org.y) * V.y + (p.z - org.z) * V.z;
    }

    // One face of the given loops (corners in loop order; specs per edge, default lines).
    void build(const std::vector<std::vector<Vec3>>& loops,
               const std::vector<std::vector<Edge_Spec>>& specs = {})
    {
        std::vector<int> ids, dirs;
        std::vector<GCO_Pcurve*> uvs;
        for (size_t d = 0; d < loops.size(); ++d) {
            const auto& L = loops[d];
            const int n = (int)L.size();
            std::vector<int> verts;
            for (const Vec3& p : L) {
                const double org3[3] = {p.x, p.y, p.z};
                verts.push_back(
                    model.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org3, 0, 0, nullptr)));
            }
            for (int k = 0; k < n; ++k) {
                const Edge_Spec s = specs.empty() ? Edge_Spec{} : specs[d][k];
                const Vec3 a = L[k], b = L[(k + 1) % n];
                const Vec3 p0 = s.reversed ? b : a, p1 = s.reversed ? a : b;
                int curve = 0;
                if (s.curved) {
                    const double w = s.weight;
                    const Vec3 m = s.middle;
                    curve =
                        model.add(GCO_PCURVE, convert_test::nurbs(2,
                                                                  {p0.x, p0.y, p0.z, 1, m.x, m.y,
                                                                   m.z, w, p1.x, p1.y, p1.z, 1},
                                                                  {0, 0, 1, 1}, w != 1.0));
                    // the (u,v) curve in loop order on the affine plane: same weights
                    uvs.push_back(convert_test::nurbs(
                        2, {uof(a), vof(a), 0, 1, uof(m), vof(m), 0, w, uof(b), vof(b), 0, 1},
                        {0, 0, 1, 1}, w != 1.0));
                } else {
                    curve = model.add(GCO_STRING,
                                      convert_test::line(p0.x, p0.y, p0.z, p1.x, p1.y, p1.z));
                    uvs.push_back(convert_test::nurbs(
                        1, {uof(a), vof(a), 0, 1, uof(b), vof(b), 0, 1}, {0, 1}));
                }
                const int32_t faces[2] = {0, 0};
                const int32_t vid[2] = {verts[s.reversed ? (k + 1) % n : k],
                                        verts[s.reversed ? k : (k + 1) % n]};
                ids.push_back(
                    model.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 2, faces, vid)));
                dirs.push_back(s.reversed ? -1 : 1);
            }
        }
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surface, (int)loops.size(), (int)ids.size(), 1);
        for (size_t d = 0; d < loops.size(); ++d) f->nedges[d] = (int)loops[d].size();
        for (size_t k = 0; k < ids.size(); ++k) {
            f->edgeptr[k] = ids[k];
            f->direction[k] = dirs[k];
            f->edgecurve[k] = uvs[k];
        }
        edges = ids;
        face = model.add(GCO_FACE, f);
    }

    int add_primitive(int ref, const Vec3& W, const Plane_Frame& target)
    {
        GCO_Pproj* rec = create_pproj(GCO_MODE_EMPTY);
        rec->ref_id = ref;
        rec->proj_dir = W;
        rec->proj_plane = target;
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_PROJECT);
        p->prim.pproj = rec;
        prim = model.add(GCO_PSOL, p);
        return prim;
    }
    GCO_Pproj* proj() { return model.rec<GCO_Psol>(prim)->prim.pproj; }
};

inline const Plane_Frame kGround{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The 10 x 20 rectangle at height h on the plane z = h.
inline std::vector<Vec3> rectangle(double h)
{
    return {{0, 0, h}, {10, 0, h}, {10, 20, h}, {0, 20, h}};
}

} // namespace projection_test
