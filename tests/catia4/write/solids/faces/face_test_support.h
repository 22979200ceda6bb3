// Fixtures of the face writer tests: a small model of faces built by hand (a
// plane or a flat psurface of unit patches, straight edges as two-point
// strings, (u,v) edge curves as degree-1 pcurves along the loops) and
// readers of the edge and face elements written.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catia4/write/solids/faces/face_writer.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "runtime/settings.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace face_test {

using namespace element_test;

using Point2 = std::array<double, 2>;

// One face edge as the test gives it: the edge's id (0: no geometry), its
// sense on the face and the (u,v) ends along the loop.
struct Face_Edge {
    int edge = 0;
    int direction = 1;
    Point2 from{}, to{};
};

inline GCO_Pcurve* uv_segment(Point2 a, Point2 b)
{
    const double points[8] = {a[0], a[1], 0, 1, b[0], b[1], 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, origin, 0, extents, 0, 0, 0, 0, 0);
}

struct Face_Model {
    GCO_Block b{};
    int next = 1;
    explicit Face_Model(int n = 64)
    {
        expand_gco_block(&b, n);
        b.num_ents = n;
    }
    ~Face_Model() { free_gco_block(&b); }
    Face_Model(const Face_Model&) = delete;
    Face_Model& operator=(const Face_Model&) = delete;

    int put(int type, void* record)
    {
        const int id = next++;
        b.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        b.gco_data[id].entity = record;
        b.gco_data[id].he_id = 1000 + id;
        return id;
    }
    GCO_Data& operator[](int id) { return b.gco_data[id]; }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(b.gco_data[id].entity);
    }

    // The plane z = 0 with (u,v) = (x,y).
    int plane()
    {
        const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
        return put(GCO_PLANE, create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, o, u, v));
    }
    // A flat psurface of nu x nv unit patches, (u,v) = (x,y) / size.
    int grid_psurface(int nu, int nv, double size)
    {
        std::vector<double> points;
        for (int r = 0; r <= nv; ++r)
            for (int c = 0; c <= nu; ++c)
                points.insert(points.end(), {size * c, size * r, 0.0, 1.0});
        std::vector<double> uk, vk;
        for (int c = 0; c <= nu; ++c) uk.push_back(c);
        for (int r = 0; r <= nv; ++r) vk.push_back(r);
        const double origin[3] = {0, 0, 0};
        return put(GCO_PSURFACE,
                   create_psurface(802, 1, 1, nu + 1, nv + 1, points.data(), 0.0, uk.data(),
                                   vk.data(), origin, 0, 0, 0, 0, 0, 0, 0));
    }
    // A straight 3D curve from a to b as a two-point string.
    int segment(const Vec3& a, const Vec3& c)
    {
        const double pts[6] = {a.x, a.y, a.z, c.x, c.y, c.z};
        return put(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, pts, GCO_STRING_END));
    }
    int edge(int curve)
    {
        const int32_t faces[2] = {-1, -1}, verts[2] = {-1, -1};
        return put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    }
    // The edge of a straight curve from a to b (z 0).
    int straight_edge(Point2 a, Point2 c)
    {
        return edge(segment({a[0], a[1], 0}, {c[0], c[1], 0}));
    }

    // The face on the surface over the loops; each edge learns the face.
    int face(int surface, const std::vector<std::vector<Face_Edge>>& loops)
    {
        int total = 0;
        for (const auto& l : loops) total += static_cast<int>(l.size());
        GCO_Face* f =
            create_face(GCO_FACE_FULL, 0, surface, static_cast<int>(loops.size()), total, 1);
        const int id = put(GCO_FACE, f);
        int i = 0;
        for (size_t l = 0; l < loops.size(); ++l) {
            f->nedges[l] = static_cast<int32_t>(loops[l].size());
            for (const Face_Edge& e : loops[l]) {
                f->edgeptr[i] = e.edge;
                f->direction[i] = e.direction;
                f->edgecurve[i] = uv_segment(e.from, e.to);
                if (e.edge > 0) {
                    GCO_Edge* edge = rec<GCO_Edge>(e.edge);
                    edge->faceid[edge->nface < 2 ? edge->nface : 1] = id;
                    if (edge->nface < 2) ++edge->nface;
                }
                ++i;
            }
        }
        return id;
    }

    // A counter-clockwise square loop from corner (x, y) of side s, its edges
    // made here (or taken from `given`, where not 0, with direction -1).
    std::vector<Face_Edge> square(double x, double y, double s, std::array<int, 4> given = {})
    {
        const Point2 c[5] = {{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}, {x, y}};
        std::vector<Face_Edge> loop;
        for (int k = 0; k < 4; ++k) {
            if (given[k] != 0)
                loop.push_back({given[k], -1, c[k], c[k + 1]});
            else
                loop.push_back({straight_edge(c[k], c[k + 1]), 1, c[k], c[k + 1]});
        }
        return loop;
    }
};

// An element test with the face writer's settings reset around it.
class FaceTest : public ElementTest {
protected:
    void SetUp() override
    {
        ElementTest::SetUp();
        reset_catia_write_settings();
        catia_face_writer_state = Catia_Face_Writer_State{};
        // The messages name source identifiers by the program's label.
        std::snprintf(source_id_label, sizeof source_id_label, "%s", "NX id");
    }
    void TearDown() override
    {
        reset_catia_write_settings();
        source_id_label[0] = '\0';
        ElementTest::TearDown();
    }
    std::string log_text()
    {
        std::fflush(log);
        std::rewind(log);
        std::string s;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, log)) > 0) s.append(buffer, n);
        return s;
    }
    static int link_address(const Bytes& entry, size_t at)
    {
        return static_cast<int>(be32(entry, at) & 0xFFFFFF);
    }
    static int link_kind(const Bytes& entry, size_t at)
    {
        return static_cast<int>(be32(entry, at) >> 24);
    }
    static int entry_address_of(int32_t element)
    {
        return static_cast<int>(be32(record_at(element), 0));
    }
};

} // namespace face_test
