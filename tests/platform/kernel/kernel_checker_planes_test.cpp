// The checker finds a plane face whose edges and vertices lie off its plane: the plane moved
// away from the face's loops by more than their tolerances.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

using CheckerPlanes = Kernel_Test;

std::vector<int> tags_of(int list)
{
    int count = 0, ifail = 0;
    COLIST(&list, &count, &ifail);
    std::vector<int> tags(static_cast<size_t>(count));
    const int from = 1;
    if (count > 0) GTTGLI(&list, &from, &count, tags.data(), &ifail);
    return tags;
}

std::vector<int> ints_of(int list)
{
    int count = 0, ifail = 0;
    COLIST(&list, &count, &ifail);
    std::vector<int> values(static_cast<size_t>(count));
    const int from = 1;
    if (count > 0) GTINLI(&list, &from, &count, values.data(), &ifail);
    return values;
}

// The checker's faults as token and entity.
std::set<std::pair<int, int>> faults_of(int body)
{
    const int noptions = 0;
    int n = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    CHCKEN(&body, &noptions, nullptr, &n, &tokens, &entities, &positions, &ifail);
    EXPECT_EQ(ifail, 0);
    const std::vector<int> t = ints_of(tokens), e = tags_of(entities);
    std::set<std::pair<int, int>> out;
    for (size_t i = 0; i < t.size(); ++i) out.insert({t[i], e[i]});
    return out;
}

// A 10 mm cube (kernel units are metres) and its top face, the one at z = 0.01.
int cube(int* top)
{
    const double c[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0}, l[3] = {0.01, 0.01, 0.01};
    int body = 0, list = 0, count = 0, ifail = 0;
    EXPECT_EQ(kernel_make_block(c, x, y, l, &body), 0);
    const int face_class = KI_class_face;
    IDCOEN(&body, &face_class, &list, &count, &ifail);
    for (int f : tags_of(list)) {
        double box[6];
        ENBXEN(&f, box, &ifail);
        if (box[2] > 0.0099 && box[5] < 0.0101) *top = f;
    }
    return body;
}

// The face's plane replaced by a parallel one at height z, facing the same way.
void move_plane(int face, double z)
{
    int surface = 0, sense = 0, plane = 0, ifail = 0;
    IDSOFF(&face, &surface, &sense, &ifail);
    const double origin[3] = {0, 0, z}, normal[3] = {0, 0, 1};
    CRPLSU(origin, normal, &plane, &ifail);
    const int lenient = KI_param_attach_lenient, on = 1, along = sense == 1 ? 0 : 1;
    SEINTP(&lenient, &on, &ifail);
    DETGEO(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&face, &plane, &along, &ifail);
    ASSERT_EQ(ifail, 0);
}

TEST_F(CheckerPlanes, APlaneMovedOffItsLoopsIsAFaultOfItsFace)
{
    int top = 0;
    const int body = cube(&top);
    EXPECT_TRUE(faults_of(body).empty());
    move_plane(top, 0.0105); // 0.5 mm above its edges
    const std::set<std::pair<int, int>> expected = {{KI_fault_vertex_not_on_surface, top},
                                                    {KI_fault_edge_not_on_surface, top}};
    EXPECT_EQ(faults_of(body), expected);
}

TEST_F(CheckerPlanes, APlaneMovedWithinTheTolerancesIsNoFault)
{
    int top = 0;
    const int body = cube(&top);
    move_plane(top, 0.01 + 1e-9);
    EXPECT_TRUE(faults_of(body).empty());
    // The ends of a cylinder and the faces of a block turned about an axis hold their circles and
    // lines.
    const double base[3] = {0, 0, 0}, axis[3] = {0.6, 0, 0.8};
    int cylinder = 0;
    ASSERT_EQ(kernel_make_cone(base, axis, 0.005, 0.005, 0.02, &cylinder), 0);
    EXPECT_TRUE(faults_of(cylinder).empty());
    const double c[3] = {0.1, 0.2, 0.3}, x[3] = {0.6, 0.8, 0}, y[3] = {-0.8, 0.6, 0};
    const double l[3] = {0.01, 0.02, 0.03};
    int turned = 0;
    ASSERT_EQ(kernel_make_block(c, x, y, l, &turned), 0);
    EXPECT_TRUE(faults_of(turned).empty());
}

TEST_F(CheckerPlanes, EdgeRepairsCloseTheGapToAMovedPlaneWithinTheirAllowance)
{
    int top = 0;
    const int body = cube(&top);
    move_plane(top, 0.0105);
    int list = 0, count = 0, ifail = 0;
    const int edge_class = KI_class_edge;
    IDCOEN(&top, &edge_class, &list, &count, &ifail);
    const std::vector<int> edges = tags_of(list);
    ASSERT_EQ(edges.size(), 4u);
    PK_EDGE_repair_o_t tight;
    tight.max_tolerance = 1e-4; // 0.1 mm: the gap of 0.5 mm is beyond it
    EXPECT_EQ(PK_EDGE_repair(1, &edges[0], &tight, nullptr), KI_bad_tolerance);
    EXPECT_FALSE(faults_of(body).empty());
    PK_EDGE_repair_o_t wide;
    wide.max_tolerance = 1e-3;
    ASSERT_EQ(PK_EDGE_repair(4, edges.data(), &wide, nullptr), 0);
    EXPECT_TRUE(faults_of(body).empty());
    double tolerance = 0;
    OUTLEN(&edges[0], &tolerance, &ifail);
    EXPECT_NEAR(tolerance, 1.1 * 0.0005, 1e-8) << "the gap and a tenth";
}

} // namespace
