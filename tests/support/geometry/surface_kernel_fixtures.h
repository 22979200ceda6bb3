// Small models and records for the surface kernel tests: a real gco block
// freed by the store, psurface nets from a point function, the analytic
// surfaces in a standard frame, and a capture of the message log.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace surface_test {

const double kPi = 4.0 * std::atan(1.0);

// A block of n slots in use; every record put in it is freed with the block.
struct Block {
    GCO_Block b{};
    explicit Block(int n)
    {
        expand_gco_block(&b, n);
        b.num_ents = n;
    }
    ~Block() { free_gco_block(&b); }
    void put(int id, int type, void* record)
    {
        if (b.gco_data[id].header) { // a slot put twice gives up its old record
            free_gco_entity(b.gco_data, id);
            free_entity_header(&b.gco_data[id].header);
        }
        b.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        b.gco_data[id].entity = record;
        b.gco_data[id].he_id = id;
    }
    GCO_Data* slots() { return b.gco_data; }
    GCO_Data& operator[](int id) { return b.gco_data[id]; }
    template <typename T>
    T* rec(int id)
    {
        return static_cast<T*>(b.gco_data[id].entity);
    }
};

// Everything written to the message log while it lives.
struct Log_Capture {
    FILE* file;
    Log_Capture()
    {
        reset_progress_log_switches();
        file = std::tmpfile();
        progress_log.progress_file = file;
    }
    std::string text()
    {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        char buf[4096];
        size_t got;
        while ((got = std::fread(buf, 1, sizeof buf, file)) > 0) s.append(buf, got);
        return s;
    }
    bool has(const std::string& needle) { return text().find(needle) != std::string::npos; }
    ~Log_Capture()
    {
        progress_log.progress_file = nullptr;
        std::fclose(file);
    }
};

// Kind-n psurface with the given knots; point(i, j) gives row i, column j.
inline GCO_Psurface* make_net(int du, int dv, const std::vector<double>& U,
                              const std::vector<double>& V,
                              const std::function<std::vector<double>(int, int)>& point,
                              bool rational = false)
{
    const int nc = static_cast<int>(U.size()) - du + 1, nr = static_cast<int>(V.size()) - dv + 1;
    std::vector<double> pts;
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            std::vector<double> p = point(i, j);
            if (p.size() < 4) p.push_back(1.0);
            pts.insert(pts.end(), p.begin(), p.begin() + 4);
        }
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, du, dv, nc, nr, pts.data(), 0.0, U.data(), V.data(), origin, 0, 0,
                           rational ? 1 : 0, 0, 0, 0, 0);
}

// Clamped uniform stored knots of n poles at degree p over 0 .. n - p.
inline std::vector<double> uniform_knots(int n, int p)
{
    std::vector<double> k;
    for (int i = 0; i < p; ++i) k.push_back(0.0);
    for (int i = 1; i < n - p; ++i) k.push_back(i);
    for (int i = 0; i < p; ++i) k.push_back(n - p);
    return k;
}

// Analytic surfaces about the z axis through C, reference axis x.
inline GCO_Cylinder* cylinder(double r, const double* C = nullptr)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    return create_cylinder(3000, r, C ? C : O, X, A);
}
inline GCO_Cone* cone(double r, double angle)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    return create_cone(3100, r, angle, O, X, A);
}
inline GCO_Sphere* sphere(double r)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    return create_sphere(3200, r, O, X, A);
}
inline GCO_Torus* torus(double R, double r)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    return create_torus(3300, R, r, O, X, A);
}
inline GCO_Plane* plane_xy()
{
    const double O[3] = {0, 0, 0}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    return create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, U, V);
}

inline GCO_String* line_string(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double p[6] = {x0, y0, z0, x1, y1, z1};
    return create_string(303, p, 304);
}

inline GCO_Generator* generator_of(int type, void* curve)
{
    GCO_Generator* g = create_generator(1200, type, &curve);
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(&curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(&curve)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve)); break;
    default: break;
    }
    return g;
}

// A srev about the z axis (axis string (0,0,0)-(0,0,1)) of the given
// generator over the angles a0 .. a1.
inline GCO_Srev* srev_about_z(int type, void* curve, double a0, double a1)
{
    GCO_String* axis = line_string(0, 0, 0, 0, 0, 1);
    GCO_Generator* g = generator_of(type, curve);
    GCO_Srev* s = create_srevolution(1300, a0, a1, &axis, &g);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// (u, v) line pcurve from (u0, v0) to (u1, v1) with knots 0, 1.
inline GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1)
{
    const double pts[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 1, 0);
}

inline double dist(const double* a, const double* b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

} // namespace surface_test

namespace surface_test {

// A face on surface `surf` with the given domains, entries and directions;
// no curves yet.
inline GCO_Face* make_face(int surf, const std::vector<int>& nedges, const std::vector<int>& ids,
                           std::vector<int> dirs = {})
{
    GCO_Face* f = create_face(2100, 0, surf, static_cast<int>(nedges.size()),
                              static_cast<int>(ids.size()), 1);
    for (size_t d = 0; d < nedges.size(); ++d) f->nedges[d] = nedges[d];
    if (dirs.empty()) dirs.assign(ids.size(), 1);
    for (size_t k = 0; k < ids.size(); ++k) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
    }
    return f;
}

inline GCO_Vertex* make_vertex(double x, double y, double z)
{
    const double p[3] = {x, y, z};
    return create_vertex(2300, p, 0, 0, static_cast<const int32_t*>(nullptr));
}

inline GCO_Edge* make_edge(int curve, int v0 = 0, int v1 = 0)
{
    const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
    return create_edge(2200, curve, 0, faces, verts);
}

} // namespace surface_test
