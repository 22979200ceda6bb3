// Hand-made B-rep pieces for the face checks: a block holding a surface, 3D
// strings and (u,v) curves with their links, faces of such curves, and a
// fixture capturing the message channels.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/faces/edge_links.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/scratch_dir.h"

namespace uv_support {

using Uv = std::array<double, 2>;
using P3 = std::array<double, 3>;

// A block of a surface, 3D strings and (u,v) pcurves with their links.
struct Uv_Block {
    GCO_Block block{};
    int surface = 0;

    Uv_Block()
    {
        expand_gco_block(&block, 64);
        block.num_ents = 1;
    }
    ~Uv_Block() { free_gco_block(&block); }

    int put(int type, void* record)
    {
        const int id = block.num_ents++;
        block.gco_data[id].entity = record;
        block.gco_data[id].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
        return id;
    }
    void plane(const P3& o, const P3& u, const P3& v)
    {
        const double n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                             u[0] * v[1] - u[1] * v[0]};
        surface = put(GCO_PLANE, create_plane(GCO_PLANE_FULL, n[0], n[1], n[2],
                                              -(n[0] * o[0] + n[1] * o[1] + n[2] * o[2]), o.data(),
                                              u.data(), v.data()));
    }
    // A bilinear psurface whose first row collapses onto A: the triangle A, B, C.
    void apex_surface(const P3& A, const P3& B, const P3& C)
    {
        const double net[16] = {A[0], A[1], A[2], 1, A[0], A[1], A[2], 1,
                                B[0], B[1], B[2], 1, C[0], C[1], C[2], 1};
        const double k[2] = {0, 1}, origin[3] = {0, 0, 0};
        surface = put(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0, k, k,
                                                    origin, 0, 0, 0, 0, 0, 0, 0));
    }
    int polyline(const std::vector<P3>& points)
    {
        std::vector<double> flat;
        for (const P3& p : points) flat.insert(flat.end(), p.begin(), p.end());
        return put(GCO_STRING,
                   create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(points.size()),
                                 flat.data(), GCO_STRING_END));
    }
    int line(const P3& a, const P3& b)
    {
        const double ends[6] = {a[0], a[1], a[2], b[0], b[1], b[2]};
        return put(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END));
    }
    // A straight (u,v) curve from p to q linked to the surface and the curve.
    GCO_Pcurve* uv(const Uv& p, const Uv& q, int curve) const
    {
        const double pts[8] = {p[0], p[1], 0, 1, q[0], q[1], 0, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
        GCO_Pcurve* c =
            create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, extents, 0, 0, 0, 0, 1);
        util_edge_set_link(c, EDGE_LINK_SURFACE, surface);
        util_edge_set_link(c, EDGE_LINK_CURVE, curve);
        return c;
    }
};

struct Slot_Spec {
    Uv p, q; // the (u,v) curve
    P3 a, b; // its 3D curve
};

// A face of loops; its arrays hold `room` slots (2T when 0).
inline GCO_Face* make_face(Uv_Block& u, const std::vector<std::vector<Slot_Spec>>& loops,
                           int room = 0)
{
    int total = 0;
    for (const auto& l : loops) total += static_cast<int>(l.size());
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, u.surface, static_cast<int>(loops.size()),
                              room > 0 ? room : 2 * total, 1);
    int k = 0;
    for (size_t d = 0; d < loops.size(); ++d) {
        f->nedges[d] = static_cast<int>(loops[d].size());
        for (const Slot_Spec& s : loops[d]) {
            f->edgeptr[k] = 100 + k;
            f->edgecurve[k++] = u.uv(s.p, s.q, u.line(s.a, s.b));
        }
    }
    return f;
}

inline P3 on_xy(const Uv& p)
{
    return {p[0], p[1], 0};
}

// The loop of the polygon's corners, each slot's (u,v) and 3D curve running alike.
inline std::vector<Slot_Spec> polygon(const std::vector<Uv>& corners)
{
    std::vector<Slot_Spec> loop;
    for (size_t k = 0; k < corners.size(); ++k) {
        const Uv& p = corners[k];
        const Uv& q = corners[(k + 1) % corners.size()];
        loop.push_back({p, q, on_xy(p), on_xy(q)});
    }
    return loop;
}

inline Uv start_of(const GCO_Pcurve* c)
{
    return {c->points[0] + c->origin.x, c->points[1] + c->origin.y};
}

// The message channels into a file the test reads back.
class Channel_Test : public ::testing::Test {
protected:
    FILE* log = nullptr;
    void SetUp() override
    {
        units_factor = 1.0;
        debug_level = 0;
        run_status = Run_Status{0, 0};
        log = std::tmpfile();
        progress_log.progress_file = log;
        progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 1;
        progress_log.read_ents_on = 1;
        progress_log.screen_on = 0;
    }
    void TearDown() override
    {
        progress_log.progress_file = nullptr;
        progress_log.debug_on = 0;
        progress_log.screen_on = 1;
        std::fclose(log);
        units_factor = 1.0;
        debug_level = 0;
        run_status = Run_Status{0, 0};
    }
    std::string text()
    {
        std::fflush(log);
        return quillon_test::read_from_start(log);
    }
};

} // namespace uv_support
