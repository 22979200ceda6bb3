// Checks of the entity transforms and extents that the solid quality work
// relies on: a mirror applied twice to a CSG solid, group marks under the
// solid switch, and a cube member turned 45 degrees in a group's box.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/csg_records.h"
#include "gco/store/structure_records.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "geometry/analysis/entity_extents.h"
#include "tests/support/fixer/fixer_fixtures.h"

using namespace fixer_test;

namespace {

Transform4x3 rows(const double (&r)[9])
{
    Transform4x3 m{};
    for (int k = 0; k < 9; ++k) m.m[k / 3][k % 3] = r[k];
    return m;
}

int transform_once(Model& m, int id, const Transform4x3& t)
{
    Transform_Parts p;
    if (split_transform(t, &p) != 0) return -99;
    return transform_entity_scaled(&m.b, id, t, p.unit, p.scale, p.det);
}

int group_of(Model& m, std::vector<int32_t> members)
{
    GCO_Detail* d = create_detail(2700, static_cast<int>(members.size()), members.data());
    d->record_type = GCO_GROUP;
    return m.add(GCO_GROUP, d);
}

} // namespace

TEST(TransformChecks, AMirrorSwapsSplitsAndASecondRestoresThem)
{
    Model m;
    const Csg_Operation ops[3] = {
        {CSG_SPLIT_POSITIVE, 0, 0}, {CSG_SPLIT_NEGATIVE, 0, 0}, {CSG_UNION, 0, 0}};
    const int32_t values[3] = {0, 0, 0};
    const int csol = m.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 3, ops, values));
    const Transform4x3 mirror = rows({-1, 0, 0, 0, 1, 0, 0, 0, 1});
    const int32_t after[2][3] = {{CSG_SPLIT_NEGATIVE, CSG_SPLIT_POSITIVE, CSG_UNION},
                                 {CSG_SPLIT_POSITIVE, CSG_SPLIT_NEGATIVE, CSG_UNION}};
    for (const auto& codes : after) {
        EXPECT_EQ(transform_once(m, csol, mirror), 0);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(m.rec<GCO_Csol>(csol)->ops[k].code, codes[k]);
    }
}

TEST(TransformChecks, SolidsInGroupsKeepTheirMarkUnderTheSwitch)
{
    for (int off : {0, 1}) {
        Model m;
        Box box;
        box.build(m);
        const int point = m.add(GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
        for (int id : {0, point}) m[id].header->usage = GCO_USAGE_USED;
        const int g = group_of(m, {0, point});
        tgroup_off = off;
        EXPECT_EQ(expand_group_members(&m.b, g, GCO_USAGE_TOP), 0);
        tgroup_off = 0;
        EXPECT_EQ(m[0].header->usage, off ? GCO_USAGE_USED : GCO_USAGE_TOP) << off;
        EXPECT_EQ(m[point].header->usage, GCO_USAGE_TOP) << off;
    }
}

TEST(ExtentChecks, ACubeMemberTurnedAboutZ)
{
    // The unit cube centred on the origin as a brep member of a group, placed
    // by a turn of 45 degrees about z: x and y reach +-sqrt(1/2).
    Model m;
    Box box;
    box.build(m);
    for (int id = 1; id < m.next; ++id) {
        if (m.type(id) == GCO_VERTEX) {
            Vec3& o = m.rec<GCO_Vertex>(id)->org;
            o = Vec3{o.x - 0.5, o.y - 0.5, o.z - 0.5};
        } else if (m.type(id) == GCO_STRING) {
            double* p = m.rec<GCO_String>(id)->sections[0].points;
            for (int k = 0; k < 6; ++k) p[k] -= 0.5;
        }
    }
    m[0].header->usage = GCO_USAGE_USED;
    const int g = group_of(m, {0});
    const double c = std::sqrt(0.5);
    const Transform4x3 turn = rows({c, c, 0, -c, c, 0, 0, 0, 1});
    Box3 out = box_empty();
    group_extents(&m.b, g, turn, 0, &out);
    EXPECT_NEAR(out.min[0], -c, 1e-12);
    EXPECT_NEAR(out.max[0], c, 1e-12);
    EXPECT_NEAR(out.min[1], -c, 1e-12);
    EXPECT_NEAR(out.max[2], 0.5, 1e-12);
}

TEST(TransformChecks, GroupsAndCompositeCurvesThatHoldThemselves)
{
    // A file may name a group inside itself or a composite curve among its
    // own members: the walks end instead of running on, with -1 for a cycle
    // (a composite curve naming itself directly is passed over).
    Model m;
    const int point = m.add(GCO_POINT, create_point(100, 1.0, 2.0, 3.0));
    const int g = group_of(m, {point, 0});
    m.rec<GCO_Detail>(g)->ents[1] = g;
    EXPECT_EQ(expand_group_members(&m.b, g, GCO_USAGE_TOP), -1);
    Box3 box = box_empty();
    detail_member_extents(&m.b, g, 0, &box);
    EXPECT_EQ(box.min[0], 1.0);
    const int32_t ids[2] = {point, point}, dirs[2] = {1, 1}, cont[2] = {0, 0};
    const int comp = m.add(GCO_COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 1e-3));
    m.rec<GCO_Comp_crv>(comp)->curve_ids[1] = comp;
    Transform4x3 t{};
    t.m[0][0] = t.m[1][1] = t.m[2][2] = 2.0;
    EXPECT_EQ(transform_once(m, comp, t), 0);
    EXPECT_EQ(m.rec<GCO_Point>(point)->x, 2.0);
    const int other = m.add(GCO_COMP_CRV, create_comp_crv(3700, 2, ids, dirs, cont, 0, 1e-3));
    m.rec<GCO_Comp_crv>(comp)->curve_ids[1] = other;
    m.rec<GCO_Comp_crv>(other)->curve_ids[1] = comp;
    EXPECT_LT(transform_once(m, comp, t), 0);
}
