// The crossings of an edge's (u, v) curve with an iso line made into the parameters it is cut at.
#include "geometry/face_split/split_params.h"

#include <gtest/gtest.h>

#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

// A degree-1 pcurve through the (u, v) points, knots 0, 1, 2, ...
GCO_Pcurve* polyline(const std::vector<Uv>& p)
{
    std::vector<double> pts, knots;
    for (size_t k = 0; k < p.size(); ++k) {
        pts.insert(pts.end(), {p[k].u, p[k].v, 0.0, 1.0});
        knots.push_back((double)k);
    }
    const double origin[3] = {0, 0, 0}, ext[2] = {0, (double)p.size() - 1};
    return create_pcurve(702, 1, (int)p.size(), pts.data(), knots.data(), origin, 0, ext, 0, 0, 0,
                         0, 0);
}

double first_x(const GCO_Pcurve* pc, int e)
{
    return pc->origin[e - 1] + pc->points[e - 1];
}

double last_x(const GCO_Pcurve* pc, int e)
{
    return pc->origin[e - 1] + pc->points[4 * (pc->npoints - 1) + e - 1];
}

} // namespace

TEST(CleanSplitParams, SortedWithoutDuplicates)
{
    GCO_Pcurve* pc = uv_line(0, 0, 1, 0);
    double t[3] = {0.5, 0.2, 0.5000001};
    int n = 3;
    clean_split_params(t, &n, 0, 1, 1, 0.5, pc, nullptr, nullptr);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(t[0], 0.2);
    EXPECT_EQ(t[1], 0.5);
    free_pcurve(&pc);
}

TEST(CleanSplitParams, ParametersAtAnEndPutTheEndsOnTheLine)
{
    // A curve on u from 0.3 to 0.9 near the line u = 0.3; its neighbours touch its ends.
    struct Case {
        double t;
        bool at_start, trimmed;
    } cases[] = {
        {2e-6, true, true}, {0.0, true, false}, {1.0 - 2e-6, false, true}, {1.0, false, false}};
    for (const Case& k : cases) {
        GCO_Pcurve* pc = uv_line(0.3 + 1e-6, 0.0, 0.9 + 1e-6, 0.5);
        GCO_Pcurve* prev = uv_line(0.0, -1.0, 0.3 + 1e-6, 0.0);
        GCO_Pcurve* next = uv_line(0.9 + 1e-6, 0.5, 2.0, 2.0);
        const double c = k.at_start ? 0.3 : 0.9;
        double t[1] = {k.t};
        int n = 1;
        clean_split_params(t, &n, 0, 1, 1, c, pc, prev, next);
        EXPECT_EQ(n, 0);
        double a = 0, b = 0;
        pcurve_param_range(pc, &a, &b);
        if (k.at_start) {
            EXPECT_EQ(a, k.trimmed ? k.t : 0.0);
            EXPECT_EQ(first_x(pc, 1), c);
            EXPECT_EQ(last_x(prev, 1), c);
        } else {
            EXPECT_EQ(b, k.trimmed ? k.t : 1.0);
            EXPECT_EQ(last_x(pc, 1), c);
            EXPECT_EQ(first_x(next, 1), c);
        }
        for (GCO_Pcurve* p : {pc, prev, next}) free_pcurve(&p);
    }
}

TEST(DropSplitParamsAlongLine, TheFirstOfAPairAlongTheLineGoesUnlessTheStartLiesRight)
{
    // The curve comes to the line, runs along it from t = 1 to t = 2 and leaves it at t = 2.5.
    // Whether the first parameter stays depends on the side the curve starts on and the way it
    // runs along the line.
    struct Case {
        int e;
        std::vector<Uv> path; // on the plane S(u, v) = (u, v, 0); the line at 0.5
        std::vector<double> kept;
    } cases[] = {
        {1, {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}}, {2, 2.5}},    // left start, rising
        {1, {{1, 0}, {0.5, 0.2}, {0.5, 0.8}, {0, 1}}, {1, 2, 2.5}}, // right start, rising
        {1, {{1, 1}, {0.5, 0.8}, {0.5, 0.2}, {0, 0}}, {2, 2.5}},    // right start, falling
        {2, {{0, 0}, {0.2, 0.5}, {0.8, 0.5}, {1, 1}}, {1, 2, 2.5}}, // below, rising u
        {2, {{0, 1}, {0.2, 0.5}, {0.8, 0.5}, {1, 0}}, {2, 2.5}},    // above, rising u
    };
    for (const Case& k : cases) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
        const int v0 = m.vertex(k.path.front().u, k.path.front().v, 0);
        const int v1 = m.vertex(k.path.back().u, k.path.back().v, 0);
        const int edge = m.edge(GCO_PCURVE, polyline(k.path), v0, v1);
        const int face = m.face(ps, {1}, {edge});
        m.rec<GCO_Face>(face)->edgecurve[0] = polyline(k.path);
        double t[3] = {1, 2, 2.5};
        int n = 3;
        ASSERT_EQ(drop_split_params_along_line(&m.b, face, 0, k.e, 0.5, 4e-6, &n, t), 0);
        EXPECT_EQ(std::vector<double>(t, t + n), k.kept) << k.e << " " << k.path[0].u;
    }
}

TEST(DropSplitParamsAlongLine, OneParameterOrNoEdgeIsLeftAndAFailedProjectionFails)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const std::vector<Uv> path = {{0, 0}, {0.5, 0.2}, {0.5, 0.8}, {1, 1}};
    const int v0 = m.vertex(0, 0, 0), v1 = m.vertex(1, 1, 0);
    const int edge = m.edge(GCO_PCURVE, polyline(path), v0, v1);
    const int face = m.face(ps, {2}, {edge, 0});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = polyline(path);
    f->edgecurve[1] = polyline(path);
    double t[3] = {1, 2, 2.5};
    int n = 1;
    EXPECT_EQ(drop_split_params_along_line(&m.b, face, 0, 1, 0.5, 4e-6, &n, t), 0);
    EXPECT_EQ(n, 1);
    n = 3;
    EXPECT_EQ(drop_split_params_along_line(&m.b, face, 1, 1, 0.5, 4e-6, &n, t), 0);
    EXPECT_EQ(n, 3);
    m.rec<GCO_Edge>(edge)->curvid = ps; // the edge's curve is no curve: no distance to it
    EXPECT_EQ(drop_split_params_along_line(&m.b, face, 0, 1, 0.5, 4e-6, &n, t), -1);
}
