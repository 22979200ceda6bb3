// The closed solid of the fixer benchmarks: the cube [-1, 1]^3 with each
// side cut into kCells x kCells cells, every point pushed out onto the unit
// sphere. Each cell is one face on a Bezier bicubic psurface whose 4 x 4
// poles are the pushed-out points at thirds of the cell; each edge is the
// cubic pcurve of the shared boundary poles, so both faces and the edge
// agree. 6 kCells^2 faces, 12 kCells^2 edges, 6 kCells^2 + 2 vertices.
#pragma once

#include <cmath>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"

template <int kCells>
struct Sphere_Cells {
    GCO_Block block{};
    int next = 1;
    std::map<std::tuple<long, long, long>, int> vertices;
    std::map<std::pair<int, int>, int> edges;
    std::vector<int> faces;

    Sphere_Cells()
    {
        const int room = 8 * 6 * kCells * kCells + 100;
        expand_gco_block(&block, room);
        block.num_ents = room;
        for (int f = 0; f < 6; ++f)
            for (int i = 0; i < kCells; ++i)
                for (int j = 0; j < kCells; ++j) add_cell(f, i, j);
        link();
        const int32_t n = static_cast<int32_t>(faces.size());
        std::vector<int32_t> ids(faces.begin(), faces.end());
        put(0, GCO_BREP, create_bsolid(2400, 0, 1, &n, ids.data()));
        block.num_ents = next;
    }
    ~Sphere_Cells() { free_gco_block(&block); }
    int one_face_edges()
    {
        int n = 0;
        for (const auto& [pair, id] : edges) n += rec<GCO_Edge>(id)->nface != 2;
        return n;
    }

    void put(int id, int type, void* record)
    {
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = record;
        block.gco_data[id].he_id = id;
    }
    int add(int type, void* record)
    {
        put(next, type, record);
        return next++;
    }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }

    // Cube face f at (s, t) in [0, 1]^2, pushed out onto the unit sphere.
    static void point(int f, double s, double t, double* out)
    {
        const int k = f / 2, a1 = (k + 1) % 3, a2 = (k + 2) % 3;
        double p[3];
        // (s, t) turn counter-clockwise about the outward normal on every side
        p[k] = f % 2 ? 1.0 : -1.0;
        p[f % 2 ? a1 : a2] = 2 * s - 1;
        p[f % 2 ? a2 : a1] = 2 * t - 1;
        const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        for (int c = 0; c < 3; ++c) out[c] = p[c] / r;
    }
    int vertex_at(const double* p)
    {
        const auto key = std::make_tuple(std::lround(p[0] * 1e9), std::lround(p[1] * 1e9),
                                         std::lround(p[2] * 1e9));
        auto it = vertices.find(key);
        if (it != vertices.end()) return it->second;
        const int id =
            add(GCO_VERTEX, create_vertex(2300, p, 0, 0, static_cast<const int32_t*>(nullptr)));
        vertices[key] = id;
        return id;
    }
    // The edge along four boundary poles; reused (and its use reversed) when
    // the neighbour made it first.
    int edge_along(const double* poles, int* direction)
    {
        const int a = vertex_at(poles), b = vertex_at(poles + 9);
        auto it = edges.find({b, a});
        if (it != edges.end()) {
            *direction = -1;
            return it->second;
        }
        std::vector<double> pts;
        for (int k = 0; k < 4; ++k)
            pts.insert(pts.end(), {poles[3 * k], poles[3 * k + 1], poles[3 * k + 2], 1.0});
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
        const int curve = add(
            GCO_PCURVE, create_pcurve(702, 3, 4, pts.data(), knots, origin, 0, ext, 0, 0, 0, 0, 0));
        const int32_t fids[2] = {-1, -1}, vids[2] = {a, b};
        const int e = add(GCO_EDGE, create_edge(2200, curve, 0, fids, vids));
        edges[{a, b}] = e;
        *direction = 1;
        return e;
    }
    void add_cell(int f, int i, int j)
    {
        double net[4][4][3];
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                point(f, (i + a / 3.0) / kCells, (j + b / 3.0) / kCells, net[b][a]);
        std::vector<double> pts;
        for (int b = 0; b < 4; ++b)
            for (int a = 0; a < 4; ++a)
                pts.insert(pts.end(), {net[b][a][0], net[b][a][1], net[b][a][2], 1.0});
        const double knots[6] = {0, 0, 0, 1, 1, 1}, origin[3] = {0, 0, 0};
        const int surface =
            add(GCO_PSURFACE, create_psurface(802, 3, 3, 4, 4, pts.data(), 0.0, knots, knots,
                                              origin, 0, 0, 0, 0, 0, 0, 0));
        // bottom (t = 0), right (s = 1), top (t = 1) and left (s = 0), round the cell
        double sides[4][4][3];
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c) {
                sides[0][k][c] = net[0][k][c];
                sides[1][k][c] = net[k][3][c];
                sides[2][k][c] = net[3][3 - k][c];
                sides[3][k][c] = net[3 - k][0][c];
            }
        GCO_Face* face = create_face(2100, 0, surface, 1, 4, 1);
        face->nedges[0] = 4;
        for (int k = 0; k < 4; ++k) {
            int dir;
            face->edgeptr[k] = edge_along(&sides[k][0][0], &dir);
            face->direction[k] = dir;
        }
        faces.push_back(add(GCO_FACE, face));
    }
    void link()
    {
        for (int id : faces) {
            GCO_Face* f = rec<GCO_Face>(id);
            for (int k = 0; k < 4; ++k) {
                GCO_Edge* e = rec<GCO_Edge>(f->edgeptr[k]);
                if (e->nface < 2) e->faceid[e->nface++] = id;
            }
        }
        for (const auto& [pair, id] : edges)
            for (int v : {pair.first, pair.second}) {
                GCO_Vertex* r = rec<GCO_Vertex>(v);
                r->edgelist = static_cast<int32_t*>(
                    std::realloc(r->edgelist, sizeof(int32_t) * (r->ncurves + 1)));
                r->edgelist[r->ncurves++] = id;
            }
    }
};
