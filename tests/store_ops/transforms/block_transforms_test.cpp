// Transforms of whole blocks and details, the scaling of a model to new units, the group
// marks they rely on and the scaled dispatcher's kinds of its own.
#include "store_ops/transforms/block_transforms.h"
#include "store_ops/transforms/output_prep_moves.h"

#include <gtest/gtest.h>

#include "gco/attributes/output_prep.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "store_ops/transforms/entity_transforms.h"
#include "store_ops/transforms/mass_properties.h"
#include "store_ops/transforms/scaled_transforms.h"
#include "tests/support/store/transform_fixtures.h"

using namespace transform_test;

namespace {

// A block whose slots are filled in order, each with usage 'n' unless told.
struct Model : Block {
    // Slot for the next add. Ids are handed out in call order from 0, and some tests rely on that,
    // for instance to keep an entity out of slot 0.
    int next = 0;
    explicit Model(int n = 16) : Block(n) {}
    int add(int type, void* record, char usage = GCO_USAGE_TOP)
    {
        put(next, type, record);
        // The usage is written after put because it lives in the header, which the slot has only
        // once put has filled it.
        b.gco_data[next].header->usage = usage;
        return next++;
    }
    int point(double x, double y, double z, char usage = GCO_USAGE_TOP)
    {
        return add(GCO_POINT, create_point(100, x, y, z), usage);
    }
    int group(std::vector<int32_t> members, char usage = GCO_USAGE_TOP, int type = GCO_GROUP)
    {
        GCO_Detail* d = create_detail(2700, (int)members.size(), members.data());
        // Groups and details share one record layout, so the record type is overwritten to agree
        // with the type given to the header by add.
        d->record_type = type;
        return add(type, d, usage);
    }
    // The record is read as a point without a check, so this is only for ids that point returned.
    double x(int id) { return rec<GCO_Point>(id)->x; }
    char usage(int id) { return b.gco_data[id].header->usage; }
};

// Thirteen values: a leading one, then the three rows of an identity rotation at 1 to 9 and the
// offset (10, 20, 30) at 10 to 12.
const double kPlacement[13] = {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};

} // namespace

TEST(BlockTransforms, TheIdentityChangesNothingAndLeavesGroupMembersMarked)
{
    Model m;
    const int a = m.point(1, 0, 0, GCO_USAGE_USED), b = m.point(2, 0, 0, GCO_USAGE_USED);
    const int nested = m.group({b}, GCO_USAGE_USED);
    // The top group holds a directly and b through the nested group, so a walk has to go down two
    // levels to reach both points.
    const int top = m.group({a, nested});
    const int loose = m.point(3, 0, 0);
    GCO_Design* design = create_design(0);
    design->units = 1;
    const int d = m.add(GCO_DESIGN, design);
    add_doubles(m.slots(), d, GCO_ATTR_PLACEMENT_CODE, "PLACE",
                std::vector<double>(kPlacement, kPlacement + 13));
    EXPECT_EQ(transform_block(&m.b, identity()), 0);
    EXPECT_EQ(m.x(a), 1.0);
    EXPECT_EQ(m.x(b), 2.0);
    EXPECT_EQ(doubles_of(m.slots(), d, GCO_ATTR_PLACEMENT_CODE),
              std::vector<double>(kPlacement, kPlacement + 13));
    for (int id : {a, b}) EXPECT_EQ(m.usage(id), GCO_USAGE_USED) << id;
    for (int id : {top, loose, d}) EXPECT_EQ(m.usage(id), GCO_USAGE_TOP) << id;

    // A translation moves the top group's members once, nested ones too, and is composed
    // into the placement: T' = T R + t.
    EXPECT_EQ(transform_block(&m.b, translation(1, 0, 0)), 0);
    // Each point moves by exactly 1: a from 1 to 2, b from 2 to 3 and loose from 3 to 4. A point
    // moved both as a group member and as a slot of the block would end 1 higher.
    EXPECT_EQ(m.x(a), 2.0);
    EXPECT_EQ(m.x(b), 3.0);
    EXPECT_EQ(m.x(loose), 4.0);
    // Index 10 is the x of the offset, and with an identity rotation the composed value is simply
    // 10 + 1.
    EXPECT_EQ(doubles_of(m.slots(), d, GCO_ATTR_PLACEMENT_CODE)[10], 11.0);
    EXPECT_EQ(m.usage(b), GCO_USAGE_USED);
}

TEST(BlockTransforms, AnEntityTwoGroupsOfADetailShareMovesOnce)
{
    Model m;
    const int shared = m.point(1, 0, 0, GCO_USAGE_USED);
    const int own = m.point(5, 0, 0, GCO_USAGE_USED);
    const int g1 = m.group({shared}, GCO_USAGE_USED);
    const int g2 = m.group({shared, own}, GCO_USAGE_USED);
    const int direct = m.point(7, 0, 0, GCO_USAGE_USED);
    const int detail = m.group({g1, g2, direct}, GCO_USAGE_TOP, GCO_DETAIL);
    EXPECT_EQ(transform_detail(&m.b, detail, translation(10, 0, 0)), 0);
    // The point is reached through g1 and again through g2. 1 + 10 = 11 shows one move, while 21
    // would mean that the marks did not stop the second visit.
    EXPECT_EQ(m.x(shared), 11.0);
    EXPECT_EQ(m.x(own), 15.0);
    EXPECT_EQ(m.x(direct), 17.0);
    for (int id : {shared, own, g2}) EXPECT_EQ(m.usage(id), GCO_USAGE_USED) << id;
    EXPECT_EQ(transform_detail(&m.b, g1, translation(1, 0, 0)), -1); // a group is no detail
    // A detail gives -1 here, whereas the same call on a group returns 0, as the test of recursive
    // marks shows.
    EXPECT_EQ(clear_transform_marks(&m.b, detail), -1);
}

TEST(BlockTransforms, SolidsInGroupsStayWhileTheSwitchIsSet)
{
    for (int off : {0, 1}) {
        Model m;
        m.point(9, 9, 9, GCO_USAGE_USED); // gco id 0 names no vertex loop
        const int v = m.add(GCO_VERTEX, make_vertex(0, 0, 0), GCO_USAGE_USED);
        // The vertex loop is given as the negated id. The point added before takes slot 0, so v is
        // 1; a negated 0 could not be told from a plain 0.
        const int face = m.add(GCO_FACE, make_face(-1, {1}, {-v}), GCO_USAGE_USED);
        const int32_t n = 1, faces[1] = {face};
        const int brep = m.add(GCO_BREP, create_bsolid(2400, 0, 1, &n, faces), GCO_USAGE_USED);
        const int p = m.point(0, 0, 0, GCO_USAGE_USED);
        m.group({brep, p, face});
        tgroup_off = off;
        transform_block(&m.b, translation(1, 0, 0));
        // The switch is global and is cleared right after the call, ahead of the checks, so that
        // it does not reach the next round or another test.
        tgroup_off = 0;
        EXPECT_EQ(m.x(p), 1.0) << off;
        // The vertex is reached only through the face of the solid, so its x tells whether the
        // solid moved: 1 with the switch clear, 0 with it set. The loose point of the group moves
        // in both rounds.
        EXPECT_EQ(m.rec<GCO_Vertex>(v)->org.x, off ? 0.0 : 1.0) << off;
        EXPECT_EQ(m.usage(face), GCO_USAGE_USED); // faces follow their solid, never the group
    }
}

TEST(BlockTransforms, GroupMarksAreWrittenRecursivelyAndRefusedOutsideGroups)
{
    Model m;
    const int a = m.point(0, 0, 0, GCO_USAGE_USED);
    const int inner = m.group({a}, GCO_USAGE_USED);
    const int face = m.add(GCO_FACE, make_face(-1, {0}, {}), GCO_USAGE_USED);
    // 999 lies beyond the block: such a member is passed over and the call still returns 0.
    const int outer = m.group({inner, face, 999});
    EXPECT_EQ(expand_group_members(&m.b, outer, GCO_USAGE_TOP), 0);
    // The mark goes to the point at the end of the chain. The inner group that leads to it keeps
    // its own usage, and so does the face, which belongs to a solid.
    EXPECT_EQ(m.usage(a), GCO_USAGE_TOP);
    EXPECT_EQ(m.usage(inner), GCO_USAGE_USED);
    EXPECT_EQ(m.usage(face), GCO_USAGE_USED);
    // Only a known usage may be written, and only through a group: the letter x and the point a
    // are both refused.
    EXPECT_EQ(expand_group_members(&m.b, outer, 'x'), -1);
    EXPECT_EQ(expand_group_members(&m.b, a, GCO_USAGE_TOP), -1);
    // A group that holds itself is walked to a fixed depth, not for ever.
    m.rec<GCO_Detail>(inner)->ents[0] = inner;
    // The self-reference makes the marking run into its depth limit, which it reports as -1. The
    // move below ends normally on the same group, because a member already visited is not entered
    // again.
    EXPECT_EQ(expand_group_members(&m.b, inner, GCO_USAGE_TOP), -1);
    EXPECT_EQ(transform_detail_members(&m.b, inner, translation(1, 0, 0)), 0); // walked once
    EXPECT_EQ(clear_transform_marks(&m.b, inner), 0);
}

TEST(BlockTransforms, ScalingToNewUnitsTakesMassPropertiesDittosAndDesigns)
{
    Model m;
    const int p = m.point(1, 1, 1, GCO_USAGE_USED);
    const int detail = m.group({p}, GCO_USAGE_TOP, GCO_DETAIL);
    add_doubles(m.slots(), detail, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME, {1, 1, 1, 1, 1});
    // Twelve values with no leading one: the rows (0, 1, 0), (-1, 0, 0) and (0, 0, 1) of a quarter
    // turn, then the offset (1, 2, 3).
    const double placement[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 1, 2, 3};
    const int ditto = m.add(GCO_DITTO, create_ditto(2710, detail, 1.0, placement));
    GCO_Design* design = create_design(0);
    design->units = 1;
    const int d = m.add(GCO_DESIGN, design);
    add_doubles(m.slots(), d, GCO_ATTR_PLACEMENT_CODE, "PLACE",
                std::vector<double>(kPlacement, kPlacement + 13));
    EXPECT_EQ(scale_gco_block(&m.b, 25.4), 0);
    EXPECT_DOUBLE_EQ(m.x(p), 25.4);
    const std::vector<double> mp = doubles_of(m.slots(), detail, GCO_ATTR_MPROPS_CODE);
    // The first value scales as a volume, 25.4 cubed = 16387.064, the second as an area, 25.4
    // squared = 645.16, and the other three as lengths.
    EXPECT_NEAR(mp[0], 16387.064, 1e-9);
    EXPECT_NEAR(mp[1], 645.16, 1e-10);
    for (int k = 2; k < 5; ++k) EXPECT_DOUBLE_EQ(mp[k], 25.4);
    const GCO_Ditto* dt = m.rec<GCO_Ditto>(ditto);
    EXPECT_DOUBLE_EQ(dt->offset.z, 3 * 25.4);
    EXPECT_EQ(dt->matrix.m[0][1], 1.0);
    // The detail's own members have been scaled already, so the ditto keeps its scale and rotation
    // and takes the factor in its offset only. Scaling both would enlarge the placed copy twice.
    EXPECT_EQ(dt->scale, 1.0);
    EXPECT_DOUBLE_EQ(design->units, 25.4);
    const std::vector<double> place = doubles_of(m.slots(), d, GCO_ATTR_PLACEMENT_CODE);
    EXPECT_EQ(place[1], 1.0); // rotation rows kept
    EXPECT_EQ(place[2], 0.0);
    EXPECT_DOUBLE_EQ(place[12], 30 * 25.4);
    EXPECT_EQ(scale_gco_block(&m.b, 0.0), -1);
}

TEST(BlockTransforms, ANegativeFactorNeverMirrors)
{
    Model m;
    m.put(0, GCO_PLANE, plane_xy());
    // put does not advance next, so it is set by hand; the face then gets id 1 and the point id 2.
    m.next = 1;
    const int face = m.add(GCO_FACE, make_face(0, {0}, {}));
    m.point(1, 2, 3);
    EXPECT_EQ(scale_gco_block(&m.b, -2.0), 0);
    // A factor of -2 has a negative determinant, which would normally reverse a face. Face
    // direction and plane normal both stay as they were, while the coordinates do take the sign: 1
    // becomes -2.
    EXPECT_EQ(m.rec<GCO_Face>(face)->dirn, 1);
    EXPECT_EQ(m.rec<GCO_Plane>(0)->c, 1.0);
    EXPECT_EQ(m.x(2), -2.0);
}

TEST(BlockTransforms, TheScaledDispatcherHandlesDesignsEdgesAndRefusesDetails)
{
    Model m;
    GCO_Design* design = create_design(0);
    design->units = 1;
    const int d = m.add(GCO_DESIGN, design);
    add_doubles(m.slots(), d, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME, {1, 1, 0, 0, 0});
    const int edge = m.add(GCO_EDGE, make_edge(0, 0, 0));
    const int detail = m.group({}, GCO_USAGE_TOP, GCO_DETAIL);
    const int group = m.group({});
    Transform_Parts p;
    const Transform4x3 s = scaling(25.4);
    // The parts are computed once and handed to each call together with the whole transform they
    // were split from, so the two have to belong together.
    ASSERT_EQ(split_transform(s, &p), 0);
    EXPECT_EQ(transform_entity_scaled(&m.b, d, s, p.unit, p.scale, p.det), 0);
    EXPECT_DOUBLE_EQ(design->units, 25.4);
    EXPECT_NEAR(doubles_of(m.slots(), d, GCO_ATTR_MPROPS_CODE)[0], 16387.064, 1e-9);
    EXPECT_EQ(transform_entity_scaled(&m.b, edge, s, p.unit, p.scale, p.det), 0);
    // Details and groups have members to walk, which this dispatcher does not do: it refuses both,
    // as it does an id beyond the block.
    EXPECT_EQ(transform_entity_scaled(&m.b, detail, s, p.unit, p.scale, p.det), -1);
    EXPECT_EQ(transform_entity_scaled(&m.b, group, s, p.unit, p.scale, p.det), -1);
    EXPECT_EQ(transform_entity_scaled(&m.b, 999, s, p.unit, p.scale, p.det), -1);
}

TEST(BlockTransforms, MassPropertiesAreReadOnlyFromTheirKinds)
{
    Model m;
    const int point = m.point(0, 0, 0);
    const int detail = m.group({}, GCO_USAGE_TOP, GCO_DETAIL);
    const int fsol = m.add(GCO_FSOL, fsol_of({0, 0, 0}, {1, 0}, 1));
    // All three entities carry a full row, so the refusals below come from the kind of entity and
    // not from a missing attribute.
    for (int id : {point, detail, fsol})
        add_doubles(m.slots(), id, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME, {1, 2, 3, 4, 5});
    double out[5] = {};
    EXPECT_EQ(get_mprops_attribute_part(m.slots(), point, out), -1);
    EXPECT_EQ(get_mprops_attribute(m.slots(), detail, out), -1);
    EXPECT_EQ(get_mprops_attribute(m.slots(), fsol, out), 0);
    EXPECT_EQ(out[4], 5.0);
    // A short row is replaced by a full one.
    const int short_row = m.add(GCO_FSOL, fsol_of({0, 0, 0}, {1, 0}, 1));
    add_doubles(m.slots(), short_row, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME, {1, 2});
    EXPECT_EQ(get_mprops_attribute(m.slots(), short_row, out), -1);
    const double five[5] = {5, 4, 3, 2, 1};
    // The five values are stored as given; the short row of two is not patched but gives way to a
    // complete one, which can then be read back.
    EXPECT_EQ(scale_mass_property_attribute(m.slots(), short_row, five, 5), 0);
    EXPECT_EQ(doubles_of(m.slots(), short_row, GCO_ATTR_MPROPS_CODE),
              (std::vector<double>{5, 4, 3, 2, 1}));
    add_int_attribute_if_absent(m.slots(), point, GCO_ATTR_MPROPS_CODE, "X", 1);
    // The name and value differ from those of the row already there, so a match on the code alone
    // is enough to keep a second row out.
    EXPECT_EQ(m[point].attributes->count, 1);
}
