// Shared pieces of the facetted-solid tests: facet data built by hand, the conversion of a whole
// solid in the order the solid writers call its steps, and measures of the resulting fsol.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "catia4/write/conversion/facetted_solids/fsol_building.h"
#include "catia4/write/conversion/facetted_solids/fsol_checks.h"
#include "gco/store/topology_records.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_work.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"
#include "tests/support/breps/closed_breps.h"
#include "tests/support/catia4/fsol_conversion.h"

namespace fsol_test {

using surface_test::Log_Capture;

// Facet data built by hand: points, then facets of one or more loops.
struct Work {
    Fsurf_Work_Arrays w{};
    explicit Work(int points = 16, int facets = 8, int growth = 8)
    {
        EXPECT_EQ(alloc_fsurf_work_arrays(&w, points, facets, growth), 0);
    }
    ~Work() { free_fsurf_work_arrays(&w); }
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    int point(double x, double y, double z)
    {
        EXPECT_EQ(grow_boundary_points(&w, 1), 0);
        const double p[3] = {x, y, z};
        return append_work_point(&w, p);
    }
    // A facet of the loops (each its catia ids) with the normal given.
    int facet(const std::vector<std::vector<int>>& loops, const std::vector<double>& normal)
    {
        if (w.nfacets >= w.facet_capacity) grow_facet_list(&w, 1);
        std::vector<int32_t> list;
        for (const auto& l : loops) {
            list.push_back(static_cast<int32_t>(l.size()));
            list.insert(list.end(), l.begin(), l.end());
        }
        auto* ints = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * list.size()));
        std::copy(list.begin(), list.end(), ints);
        Ogl_Work_Facet& f = w.facets[w.nfacets];
        std::copy(normal.begin(), normal.end(), f.normal);
        f.nloops = static_cast<int32_t>(loops.size());
        f.loops = ints;
        return w.nfacets++;
    }
    // Loop j of facet i as its catia ids.
    std::vector<int> loop(int i, int j = 0) const
    {
        const int32_t* l = w.facets[i].loops;
        for (int k = 0; k < j; ++k) l += l[0] + 1;
        return std::vector<int>(l + 1, l + 1 + l[0]);
    }
    const double* normal(int i) const { return w.facets[i].normal; }
};

// The facet data's points and the facets' loops as plain lists.
struct Facet_Set {
    std::vector<double> points;
    std::vector<std::vector<std::vector<int>>> facets; // facet, loop, ids
    std::vector<std::vector<double>> normals;
};

inline Facet_Set facet_set(const Fsurf_Work_Arrays& w)
{
    Facet_Set s;
    s.points.assign(w.points, w.points + 3 * w.npts);
    for (int i = 0; i < w.nfacets; ++i) {
        std::vector<std::vector<int>> loops;
        const int32_t* l = w.facets[i].loops;
        for (int j = 0; j < w.facets[i].nloops; ++j) {
            loops.emplace_back(l + 1, l + 1 + l[0]);
            l += l[0] + 1;
        }
        s.facets.push_back(loops);
        s.normals.emplace_back(w.facets[i].normal, w.facets[i].normal + 3);
    }
    return s;
}

inline Facet_Set facet_set(const GCO_Fsol& f)
{
    Facet_Set s;
    s.points.assign(f.points, f.points + 3 * f.npts);
    for (int i = 0; i < f.nfac; ++i) {
        std::vector<std::vector<int>> loops;
        const int32_t* l = f.facets[i].loops;
        for (int j = 0; j < std::abs(f.facets[i].nloops); ++j) {
            loops.emplace_back(l + 1, l + 1 + l[0]);
            l += l[0] + 1;
        }
        s.facets.push_back(loops);
        const Vec3& n = f.facets[i].normal;
        s.normals.push_back({n.x, n.y, n.z});
    }
    return s;
}

// Closed-surface measures: directed facet edges used more than once or not matched by their
// reverse, the Euler characteristic of the points used, and the volume by the divergence theorem.
struct Solid_Measures {
    int unmatched = 0, repeated = 0;
    int V = 0, E = 0, F = 0;
    double volume = 0.0;
    double worst_normal = 0.0; // largest | |n| - 1 |
};

inline Solid_Measures measure(const Facet_Set& s)
{
    Solid_Measures m;
    std::map<std::pair<int, int>, int> directed;
    std::set<int> used;
    auto P = [&](int id) { return s.points.data() + 3 * id; };
    for (size_t i = 0; i < s.facets.size(); ++i) {
        const auto& n = s.normals[i];
        m.worst_normal = std::max(
            m.worst_normal, std::fabs(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) - 1));
        for (const auto& l : s.facets[i]) {
            for (size_t k = 0; k < l.size(); ++k) {
                ++directed[{l[k], l[(k + 1) % l.size()]}];
                used.insert(l[k]);
            }
            // Divergence theorem: each loop fanned from its first point.
            for (size_t k = 1; k + 1 < l.size(); ++k) {
                const double *a = P(l[0]), *b = P(l[k]), *c = P(l[k + 1]);
                m.volume +=
                    (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                     a[2] * (b[0] * c[1] - b[1] * c[0])) /
                    6.0;
            }
        }
    }
    for (const auto& [e, count] : directed) {
        if (count > 1) ++m.repeated;
        if (!directed.count({e.second, e.first})) ++m.unmatched;
    }
    m.V = static_cast<int>(used.size());
    m.E = static_cast<int>(directed.size() / 2);
    m.F = static_cast<int>(s.facets.size());
    return m;
}

using fsol_conversion::Conversion;

// Every step of the conversion in order; false at the first preparation step that fails. The
// faces', check's and fsol's results stay in the struct (the fsol made only when create is set
// and the check passed).
struct Results {
    int faces = -99, check = -99, fsol = -99;
};

inline bool convert_solid(brep_fixtures::Brep_Model& m, double tol, Conversion* c, Results* out,
                          bool create = true)
{
    if (!fsol_conversion::prepare(&m.block, m.solid_id, tol, c)) return false;
    fsol_conversion::estimate(c);
    if (!fsol_conversion::edge_points(c)) return false;
    out->faces = fsol_conversion::faces(c);
    if (out->faces != 0) return true;
    out->check = fsol_conversion::check(c);
    if (create && out->check == 0) out->fsol = fsol_conversion::fsol(c);
    return true;
}

} // namespace fsol_test
