// Faces, pipes and the section through the whole facetting road: preparation,
// facet data, reload and base-surface facets. Every facet vertex lies on its
// surface, chords stay within the tolerance, faces sharing an edge put the
// same points on it, and pipe facets lie at the pipe radius.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/drivers/face_facet_driver.h"
#include "geometry/facets/drivers/facet_items.h"
#include "geometry/facets/facet_work.h"
#include "runtime/settings.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

const double kPi = std::acos(-1.0);
using brep_fixtures::Face_Spec;

struct Tol_Guard {
    double tol = surf_facet_tol, uf = units_factor;
    explicit Tol_Guard(double t)
    {
        surf_facet_tol = t;
        units_factor = 1.0;
    }
    ~Tol_Guard()
    {
        surf_facet_tol = tol;
        units_factor = uf;
    }
};

// Distance of a point from the analytic surface of a spec (centre at the origin, axis z).
using Distance = std::function<double(const double*)>;

struct Kind {
    const char* name;
    Face_Spec spec;
    Distance dist;
};

std::vector<Kind> kinds()
{
    const Vec3 o{0, 0, 0};
    return {
        {"plane", brep_fixtures::plane_face({0, 0, 1}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 3, 2}),
         [](const double* p) { return std::fabs(p[2] - 1); }},
        {"cylinder", brep_fixtures::cylinder_face(5.0, o, UvBox{0, 0.3, 4, 2.5}),
         [](const double* p) { return std::fabs(std::hypot(p[0], p[1]) - 5); }},
        {"sphere", brep_fixtures::sphere_face(4.0, o, UvBox{-1, 0.2, 1, 2.2}),
         [](const double* p) { return std::fabs(std::hypot(std::hypot(p[0], p[1]), p[2]) - 4); }},
        {"torus", brep_fixtures::torus_face(6.0, 1.5, o, UvBox{-1, 0.5, 2, 2.5}),
         [](const double* p) {
             return std::fabs(std::hypot(std::hypot(p[0], p[1]) - 6, p[2]) - 1.5);
         }},
        {"cone", brep_fixtures::cone_face(3.0, 0.4, o, UvBox{0.5, 0.2, 3, 2.2}),
         [](const double* p) {
             // generator direction (sin a, cos a) in the (radial, z) plane, through (3, 0)
             const double r = std::hypot(p[0], p[1]) - 3, z = p[2];
             return std::fabs(r * std::cos(0.4) - z * std::sin(0.4));
         }},
    };
}

double edge_middle_worst(const OGL_Fsurf& f, const Distance& d)
{
    double worst = 0;
    for (int k = 0; k < f.nfacets; ++k) {
        const OGL_Facet& t = f.facets[k];
        const int n = t.loops[0];
        for (int e = 0; e < n; ++e) {
            const double* a = &f.points[3 * t.loops[1 + e]];
            const double* b = &f.points[3 * t.loops[1 + (e + 1) % n]];
            const double m[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
            worst = std::max(worst, d(m));
        }
    }
    return worst;
}

TEST(FaceFacetsThroughDriver, VerticesOnTheSurfaceAndChordsWithinTolerance)
{
    for (const Kind& k : kinds()) {
        Tol_Guard g(0.01);
        brep_fixtures::Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({k.spec}, &m), 0) << k.name;
        OGL_Fsurf f;
        ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[0], &f), 0) << k.name;
        EXPECT_GT(f.nfacets, 0) << k.name;
        for (int p = 0; p < f.npts; ++p) EXPECT_LT(k.dist(&f.points[3 * p]), 1e-6) << k.name << p;
        // a cell's diagonal on a doubly curved surface strays up to the sum of
        // the two directions' chord deviations
        EXPECT_LE(edge_middle_worst(f, k.dist), 2 * 0.01 * 1.05) << k.name;
        free_ogl_fsurf(&f);
    }
}

TEST(FaceFacetsThroughDriver, CoarseHasFewerFacetsThanFine)
{
    for (const Kind& k : kinds()) {
        Tol_Guard g(0.01);
        brep_fixtures::Brep_Model m;
        ASSERT_EQ(build_one_shell_brep({k.spec}, &m), 0);
        OGL_Fsurf fine, coarse;
        ASSERT_EQ(facet_face_into_fsurf(&m.block, m.face_ids[0], &fine, &coarse), 0) << k.name;
        EXPECT_GT(fine.nfacets, 0) << k.name;
        EXPECT_GT(coarse.nfacets, 0) << k.name;
        EXPECT_LE(coarse.nfacets, fine.nfacets) << k.name;
        free_ogl_fsurf(&fine);
        free_ogl_fsurf(&coarse);
    }
}

// An unset tolerance in inch units: the cylinder is facetted exactly as at
// 0.01 / 25.4 set by hand (chords within it), not at -1 nor at 0.01.
TEST(FaceFacetsThroughDriver, UnsetToleranceFacetsAtTheUnitsDefault)
{
    const double tol = surf_facet_tol, uf = units_factor;
    const double want = 0.01 / 25.4;
    const Kind cyl = kinds()[1];
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep({cyl.spec}, &m), 0);
    units_factor = 25.4;
    OGL_Fsurf unset, set, mm;
    surf_facet_tol = -1.0;
    ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[0], &unset), 0);
    EXPECT_DOUBLE_EQ(surf_facet_tol, want);
    surf_facet_tol = want;
    ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[0], &set), 0);
    surf_facet_tol = 0.01;
    ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[0], &mm), 0);
    EXPECT_EQ(unset.nfacets, set.nfacets);
    EXPECT_EQ(unset.npts, set.npts);
    EXPECT_GT(unset.nfacets, mm.nfacets);
    EXPECT_LE(edge_middle_worst(unset, cyl.dist), want * 1.05);
    EXPECT_GT(edge_middle_worst(mm, cyl.dist), 2 * want); // the finer run is really finer
    for (OGL_Fsurf* f : {&unset, &set, &mm}) free_ogl_fsurf(f);
    surf_facet_tol = tol;
    units_factor = uf;
}

// Points of f within 1e-9 of the plane x = 0 (the cut between two tiles).
std::vector<Vec3> on_cut(const OGL_Fsurf& f, int axis, double value)
{
    std::vector<Vec3> out;
    for (int p = 0; p < f.npts; ++p)
        if (std::fabs(f.points[3 * p + axis] - value) < 1e-9)
            out.push_back(Vec3{f.points[3 * p], f.points[3 * p + 1], f.points[3 * p + 2]});
    return out;
}

TEST(FaceFacetsThroughDriver, FacesSharingAnEdgePutTheSamePointsOnIt)
{
    Tol_Guard g(0.01);
    // two tiles of one cylinder, cut at u = 2 (z = 2): a circular arc edge they share
    const Face_Spec whole = brep_fixtures::cylinder_face(5.0, {0, 0, 0}, UvBox{0, 0.3, 4, 2.5}, 0);
    brep_fixtures::Brep_Model m;
    ASSERT_EQ(build_one_shell_brep(brep_fixtures::tiles(whole, 2, 1, 0), &m), 0);
    OGL_Fsurf a, b;
    ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[0], &a), 0);
    ASSERT_EQ(create_face_ogl_facets(&m.block, m.face_ids[1], &b), 0);
    std::vector<Vec3> pa = on_cut(a, 2, 2.0), pb = on_cut(b, 2, 2.0);
    ASSERT_FALSE(pa.empty());
    ASSERT_GE(pb.size(), 2u);
    // each point of one face's edge against the other face's polyline along the edge
    auto angle = [](const Vec3& p) { return std::atan2(p.y, p.x); };
    std::sort(pb.begin(), pb.end(),
              [&](const Vec3& p, const Vec3& q) { return angle(p) < angle(q); });
    double gap = 0;
    for (const Vec3& p : pa) {
        double best = 1e300;
        for (size_t i = 0; i + 1 < pb.size(); ++i) {
            const Vec3 &s0 = pb[i], &s1 = pb[i + 1];
            const double dx = s1.x - s0.x, dy = s1.y - s0.y;
            const double len2 = dx * dx + dy * dy;
            double t = len2 > 0 ? ((p.x - s0.x) * dx + (p.y - s0.y) * dy) / len2 : 0;
            t = std::max(0.0, std::min(1.0, t));
            best = std::min(best, std::hypot(p.x - s0.x - t * dx, p.y - s0.y - t * dy));
        }
        gap = std::max(gap, best);
    }
    RecordProperty("largest_gap", std::to_string(gap));
    EXPECT_LT(gap, 0.01) << "largest gap " << gap;
    free_ogl_fsurf(&a);
    free_ogl_fsurf(&b);
}

TEST(FaceFacetsThroughDriver, PipeFacetsLieAtTheRadius)
{
    Tol_Guard g(0.01);
    GCO_Block b{};
    expand_gco_block(&b, 2);
    b.num_ents = 2;
    const double p[6] = {0, 0, 0, 0, 0, 10};
    b.gco_data[1].header = create_entity_header(GCO_HEADER_FULL, GCO_STRING, 0, 'm', 'y', 'y', 'g');
    b.gco_data[1].entity = create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Psol* ps = create_psol(GCO_FEATURE_FULL, PSOL_PIPE);
    const int32_t ids[1] = {1};
    ps->prim.ppipe = create_ppipe(GCO_FEATURE_FULL, fi, 1, ids, {2.0, ""}, {0.0, ""}, 0.01);
    free_feature_info(&fi);
    b.gco_data[0].header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, 0, 'm', 'y', 'y', 'n');
    b.gco_data[0].entity = ps;
    b.gco_data[0].he_id = 0;
    OGL_Fsurf f;
    clear_ogl_fsurf(&f);
    EXPECT_EQ(facet_pipe_primitive(&b, 0, &f), 0);
    EXPECT_GT(f.nfacets, 0);
    // every point on the tube or inside its end discs; side facets span the length at radius 2
    for (int q = 0; q < f.npts; ++q) {
        const double* x = &f.points[3 * q];
        const double r = std::hypot(x[0], x[1]);
        const bool end = std::fabs(x[2]) < 1e-9 || std::fabs(x[2] - 10) < 1e-9;
        EXPECT_TRUE(end ? r <= 2 + 1e-6 : std::fabs(r - 2) < 1e-6) << q;
    }
    int side = 0;
    for (int k = 0; k < f.nfacets; ++k) {
        const OGL_Facet& t = f.facets[k];
        double zmin = 1e300, zmax = -1e300, rmin = 1e300;
        for (int e = 0; e < t.loops[0]; ++e) {
            const double* x = &f.points[3 * t.loops[1 + e]];
            zmin = std::min(zmin, x[2]);
            zmax = std::max(zmax, x[2]);
            rmin = std::min(rmin, std::hypot(x[0], x[1]));
        }
        if (zmax - zmin > 1 && std::fabs(rmin - 2) < 1e-6) ++side;
    }
    EXPECT_GT(side, 0);
    free_ogl_fsurf(&f);
    free_gco_block(&b);
}

} // namespace
