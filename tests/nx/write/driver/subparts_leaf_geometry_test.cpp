// Leaf geometry: a ditto's placement taken apart and applied to another ditto, the searches of
// details and dittos, and the details that hold geometry and child dittos giving the dittos up,
// moved, to the level above, with copies for the detail's other instances.
#include <cmath>
#include <string>

#include "nx/write/driver/leaf_geometry.h"
#include "nx/write/driver/subparts.h"
#include "tests/nx/write/driver/subpart_fixture.h"

namespace {

using subpart_test::has;
using subpart_test::IDENTITY;
using subpart_test::Subpart_Test;

// Allows for rounding only; the expected values are worked out by hand.
constexpr double EPS = 1e-12;

// A quarter turn about z (x to y), its matrix rows doubled, offset (10, 20, 30).
constexpr double TURN_DOUBLED[12] = {0, 2, 0, -2, 0, 0, 0, 0, 2, 10, 20, 30};

// The scale given is the ditto's scale times the length of a matrix row; the rotation is the
// matrix with that length taken out.
TEST(LeafGeometrySplit, APlacementGivesItsTransformScaleRotationAndDeterminant)
{
    Transform4x3 t;
    Mat3 r;
    double s = 0, det = 0;
    split_ditto_transform(TURN_DOUBLED, 3.0, &t, &s, &r, &det);
    EXPECT_NEAR(s, 6.0, EPS); // 3 x |(0, 2, 0)|
    // Each matrix row is multiplied by the ditto scale 3, so 2 becomes 6, but the offset row is
    // passed on unscaled.
    const double t_rows[4][3] = {{0, 6, 0}, {-6, 0, 0}, {0, 0, 6}, {10, 20, 30}};
    const double r_rows[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 3; ++j) {
            EXPECT_NEAR(t.m[i][j], t_rows[i][j], EPS) << i << j;
            if (i < 3) {
                EXPECT_NEAR(r.m[i][j], r_rows[i][j], EPS) << i << j;
            }
        }
    EXPECT_NEAR(det, 216.0, EPS); // 6^3

    const double mirrored[12] = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    split_ditto_transform(mirrored, 1.0, &t, &s, &r, &det);
    // The mirror shows only in the sign of the determinant; the scale below stays positive.
    EXPECT_NEAR(det, -1.0, EPS);
    EXPECT_NEAR(s, 1.0, EPS);
}

// Moves a ditto that already has its own offset and scale, so the two placements must be combined
// and not replaced.
TEST(LeafGeometrySplit, AMovedDittoTakesTheScaleOffsetAndRotationOfThePlacement)
{
    const double own[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0}; // at (1, 0, 0)
    GCO_Ditto* d = create_ditto(GCO_DITTO_FULL, 4, 0.5, own);
    Transform4x3 t;
    Mat3 r;
    double s = 0, det = 0;
    split_ditto_transform(TURN_DOUBLED, 1.0, &t, &s, &r, &det);
    ASSERT_EQ(transform_object_ditto(&d, t, r, s), 0);
    // Its own scale 0.5 times the placement's 2.
    EXPECT_NEAR(d->scale, 1.0, EPS);
    // (1, 0, 0) through the doubled turn is (0, 2, 0); then the offset.
    EXPECT_NEAR(d->offset.x, 10.0, EPS);
    EXPECT_NEAR(d->offset.y, 22.0, EPS);
    EXPECT_NEAR(d->offset.z, 30.0, EPS);
    // The entries are 1 and not 2: the doubling has gone into the scale, and the matrix keeps the
    // rotation alone.
    EXPECT_NEAR(d->matrix.m[0][1], 1.0, EPS); // its x axis now along y
    EXPECT_NEAR(d->matrix.m[1][0], -1.0, EPS);
    EXPECT_EQ(d->detail_id, 4);
    free_ditto(&d);
    GCO_Ditto* none = nullptr;
    // A null ditto is refused with a non-zero status.
    EXPECT_NE(transform_object_ditto(&none, t, r, s), 0);
}

class LeafGeometry : public Subpart_Test {};

// The answer depends on the entity type alone, since the members here have no record at all.
TEST_F(LeafGeometry, GeometryIsTheKindsAPartDrawsNotTextsOrDittos)
{
    struct Case {
        int type;
        int expected;
    } cases[] = {{GCO_POINT, 1},     {GCO_CONIC, 1},     {GCO_STRING, 1},      {GCO_PCURVE, 1},
                 {GCO_PSURFACE, 1},  {GCO_TCYLINDER, 1}, {GCO_SREVOLUTION, 1}, {GCO_PLANE, 1},
                 {GCO_FACE, 1},      {GCO_BREP, 1},      {GCO_OPEN_SOLID, 1},  {GCO_FSOL, 1},
                 {GCO_PSOL, 1},      {GCO_CSOL, 1},      {GCO_TEXT, 0},        {GCO_DITTO, 0},
                 {GCO_DIMENSION, 0}, {GCO_EXPRESSION, 0}};
    for (const Case& c : cases) {
        const int m = member(c.type, nullptr);
        const int d = detail({m});
        EXPECT_EQ(detail_has_geometry(slots(), block_.num_ents, d), c.expected) << c.type;
    }
    EXPECT_EQ(detail_has_geometry(slots(), block_.num_ents, detail({})), 0);
    // An id that is not a detail gives 0, even when it is a point that would count as geometry
    // inside one.
    EXPECT_EQ(detail_has_geometry(slots(), block_.num_ents, point_member(0, 0, 0)), 0)
        << "no detail";
}

// Both searches walk the slots upwards and give -1 when nothing matches.
TEST_F(LeafGeometry, TheSearchesTakeTheFirstInIdOrderAndPassOverEmptySlots)
{
    const int p = point_member(0, 0, 0);
    const int empty = add(GCO_DETAIL, nullptr);
    slot(empty).header = nullptr; // a slot without a header
    // Both details hold the same point, so the lower id must win. The slot without a header lies
    // before them and has to be passed over on the way.
    const int a = detail({p}), b = detail({p});
    const int d1 = ditto(b), d2 = ditto(b);
    EXPECT_EQ(find_detail_of_member(slots(), block_.num_ents, p), a);
    EXPECT_EQ(find_detail_of_member(slots(), block_.num_ents, d1), -1);
    EXPECT_EQ(find_ditto_of_detail(slots(), block_.num_ents, b), d1);
    EXPECT_EQ(find_ditto_of_detail(slots(), block_.num_ents, a), -1);
    EXPECT_EQ(find_detail_of_member(slots(), d2, p), a) << "the count bounds the walk";
    // The walk stops before slot d1, and the only dittos of b are d1 and d2, so nothing is found.
    EXPECT_EQ(find_ditto_of_detail(slots(), d1, b), -1);
}

// Detail E: a point. Detail D: a point and child ditto C of E at (1, 0, 0).
struct Nested {
    // Slot ids, not records, so they stay usable when the block grows and its slots move.
    int e, c, d;
};

class LeafGeometryNodes : public Subpart_Test {
protected:
    // Built from the inside out, because a ditto needs its detail's id and a detail its members'
    // ids.
    Nested nested()
    {
        Nested n;
        n.e = detail({point_member(0, 0, 0)}, "E");
        const double at[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0};
        n.c = ditto(n.e, 1.0, at, GCO_USAGE_GENERATOR);
        n.d = detail({point_member(5, 5, 5), n.c}, "D");
        return n;
    }
};

// The child leaves D's member list, takes over the placement of D's instance and becomes an
// ordinary top-level ditto.
TEST_F(LeafGeometryNodes, ATopLevelInstanceLiftsItsChildrenMovedToTopLevel)
{
    const Nested n = nested();
    const int p = ditto(n.d, 1.0, TURN_DOUBLED); // top level
    // Read before the call, which shortens the member list.
    const int points = members_of(n.d)[0];
    EXPECT_EQ(process_geometry_nodes(-1, p, &block_), 0);
    EXPECT_EQ(members_of(n.d), std::vector<int>{points});
    EXPECT_EQ(slot(n.c).header->usage, GCO_USAGE_NORMAL);
    EXPECT_EQ(nx_write_run.leaf_geom_modified, 1);
    const GCO_Ditto& c = ditto_record(n.c);
    // The child's own scale 1 times the doubling in the parent's matrix.
    EXPECT_NEAR(c.scale, 2.0, EPS);
    EXPECT_NEAR(c.offset.x, 10.0, EPS); // (1, 0, 0) turned and doubled: (0, 2, 0)
    EXPECT_NEAR(c.offset.y, 22.0, EPS);
    EXPECT_NEAR(c.offset.z, 30.0, EPS);
    EXPECT_EQ(c.detail_id, n.e);
}

// D loses its child for all its instances at once, so the second instance needs a copy or the
// child would vanish there.
TEST_F(LeafGeometryNodes, TheDetailsSecondInstanceGetsItsOwnMovedCopyOfTheChild)
{
    const Nested n = nested();
    const double second[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 100, 0};
    const int p1 = ditto(n.d), p2 = ditto(n.d, 1.0, second);
    const int before = block_.num_ents;
    EXPECT_EQ(process_geometry_nodes(-1, p1, &block_), 0);
    ASSERT_EQ(block_.num_ents, before + 1);
    // New slots are added at the end, so the copy's id is the old entity count.
    const int copy = before;
    EXPECT_EQ(slot(copy).header->entity_type, GCO_DITTO);
    EXPECT_EQ(slot(copy).header->usage, GCO_USAGE_NORMAL) << "its instance stands at top level";
    EXPECT_EQ(slot(copy).he_id, slot(n.c).he_id);
    EXPECT_EQ(ditto_record(copy).detail_id, n.e);
    // The child's (1, 0, 0) moved by the second instance's (0, 100, 0) gives (1, 100, 0).
    EXPECT_NEAR(ditto_record(copy).offset.x, 1.0, EPS);
    EXPECT_NEAR(ditto_record(copy).offset.y, 100.0, EPS);
    EXPECT_NEAR(ditto_record(n.c).offset.y, 0.0, EPS) << "the child moved by the first instance";
    EXPECT_EQ(members_of(n.d).size(), 1u);

    // The second instance's own pass finds nothing left to lift.
    nx_write_run.leaf_geom_modified = 0;
    EXPECT_EQ(process_geometry_nodes(-1, p2, &block_), 0);
    EXPECT_EQ(block_.num_ents, before + 1);
    EXPECT_EQ(nx_write_run.leaf_geom_modified, 0);
}

// With the parent inside detail A, the child moves up one level only: it joins A's members and
// stays a generator, so it is drawn through A's own instance.
TEST_F(LeafGeometryNodes, AGeneratedParentGivesItsChildrenToTheGrandparentsDetail)
{
    const Nested n = nested();
    const double up[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 7};
    const int p = ditto(n.d, 1.0, up, GCO_USAGE_GENERATOR); // D placed inside A
    const int a = detail({p}, "A");
    const int g = ditto(a); // A at top level
    (void)g;
    const std::string text = messages([&] {
        // Switches on the diagnostic lines looked for below.
        set_env("KWL_DEBUG", "1");
        EXPECT_EQ(process_geometry_nodes(-1, p, &block_), 0);
    });
    EXPECT_EQ(members_of(a), (std::vector<int>{p, n.c}));
    EXPECT_EQ(slot(n.c).header->usage, GCO_USAGE_GENERATOR);
    // Moved by the parent's offset of 7 alone; the grandparent's placement still applies to A as a
    // whole.
    EXPECT_NEAR(ditto_record(n.c).offset.z, 7.0, EPS);
    EXPECT_TRUE(has(text, "<DIAGS> - gdit (" + std::to_string(g) + ") found for pdit (" +
                              std::to_string(p) + ")\n"))
        << text;
    EXPECT_TRUE(has(text, "has geometry and children")) << text;
}

// D is placed in A, in B and by a ditto that no detail holds. One pass on the first instance must
// serve all three.
TEST_F(LeafGeometryNodes, AnInstanceInsideAnotherDetailGetsItsCopyAmongThatDetailsMembers)
{
    const Nested n = nested();
    const double first[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 7};
    const double second[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 9}; // a quarter turn
    const int p1 = ditto(n.d, 1.0, first, GCO_USAGE_GENERATOR);
    const int a = detail({p1}, "A");
    ditto(a);
    const int p2 = ditto(n.d, 1.0, second, GCO_USAGE_GENERATOR);
    const int b = detail({p2}, "B");
    ditto(b);
    const int lone = ditto(n.d, 1.0, IDENTITY, GCO_USAGE_GENERATOR); // held by no detail
    const int before = block_.num_ents;
    const std::string text =
        messages([&] { EXPECT_EQ(process_geometry_nodes(-1, p1, &block_), 0); });
    ASSERT_EQ(block_.num_ents, before + 2) << "one copy for each other instance";
    // The copies follow the id order of the other instances: the one in B first, then the lone
    // one.
    const int copy_b = before, copy_lone = before + 1;
    EXPECT_EQ(members_of(b), (std::vector<int>{p2, copy_b}));
    EXPECT_EQ(slot(copy_b).header->usage, GCO_USAGE_GENERATOR);
    // C at (1, 0, 0) turned a quarter: (0, 1, 0), then up 9.
    EXPECT_NEAR(ditto_record(copy_b).offset.x, 0.0, EPS);
    EXPECT_NEAR(ditto_record(copy_b).offset.y, 1.0, EPS);
    EXPECT_NEAR(ditto_record(copy_b).offset.z, 9.0, EPS);
    // No detail can take this copy as a member, so it goes to top level and the warning below
    // names the ditto.
    EXPECT_EQ(slot(copy_lone).header->usage, GCO_USAGE_NORMAL);
    EXPECT_TRUE(has(text, "   <Warning> - ditto " + std::to_string(lone) +
                              " is not referenced by any detail\n"))
        << text;
    EXPECT_EQ(members_of(a), (std::vector<int>{p1, n.c}));
    EXPECT_NEAR(ditto_record(n.c).offset.z, 7.0, EPS);
}

// Two cases that return 0 without moving anything.
TEST_F(LeafGeometryNodes, ADetailOfDittosOnlyOrAGeneratedParentWithoutGrandparentStays)
{
    // Dittos only: nothing to lift, the child itself is walked.
    const int e = detail({point_member(0, 0, 0)});
    const int c = ditto(e, 1.0, IDENTITY, GCO_USAGE_GENERATOR);
    const int d = detail({c});
    const int p = ditto(d);
    EXPECT_EQ(process_geometry_nodes(-1, p, &block_), 0);
    // D draws nothing itself, so it can remain a pure assembly of dittos.
    EXPECT_EQ(members_of(d), std::vector<int>{c});
    EXPECT_EQ(nx_write_run.leaf_geom_modified, 0);

    // A generated ditto that no detail holds: no grandparent, nothing moved.
    const Nested n = nested();
    const int orphan = ditto(n.d, 1.0, TURN_DOUBLED, GCO_USAGE_GENERATOR);
    EXPECT_EQ(process_geometry_nodes(-1, orphan, &block_), 0);
    EXPECT_EQ(members_of(n.d).size(), 2u);
    // The child keeps its own offset: nothing was transformed before the missing grandparent was
    // noticed.
    EXPECT_NEAR(ditto_record(n.c).offset.x, 1.0, EPS);
}

// The block is filled to its limit so that the copy forces it to grow, and the factor is read at
// that moment.
TEST_F(LeafGeometryNodes, TheAllocationFactorSizesTheGrowthAndAFactorBelowOneCountsAsOne)
{
    struct Case {
        const char* factor;
        bool says_factor;
        int result;
    } cases[] = {{"3", true, 0},
                 {"0", false, 0},
                 {"-2", false, 0},
                 {"2000000000", true, -1}}; // more slots than a block holds
    for (const Case& c : cases) {
        // Each row gets a new block, because the pass before it lifted the child and may have
        // grown the storage.
        free_gco_block(&block_);
        block_ = GCO_Block{};
        const Nested n = nested();
        const int p1 = ditto(n.d);
        // The second instance is what calls for a copy; with one instance alone no slot would be
        // needed.
        ditto(n.d);
        block_.max_ents = block_.num_ents; // no room left: the copy needs growth
        set_env("KWL_ALLOC_FACTOR", c.factor);
        int result = 0;
        const std::string text =
            messages([&] { result = process_geometry_nodes(-1, p1, &block_); });
        EXPECT_EQ(result, c.result) << c.factor;
        EXPECT_TRUE(has(text, "<WARNING> - attempting memory allocation for extra dittos\n"))
            << text;
        // The factor is reported only when it is used. 0 and -2 are passed over without this line,
        // and the growth still succeeds.
        EXPECT_EQ(has(text, std::string("   User supplied allocation factor = ") + c.factor),
                  c.says_factor)
            << text;
        if (c.result == 0) {
            EXPECT_TRUE(has(text, "Success - memory allocation completed\n")) << text;
        } else {
            EXPECT_TRUE(has(text, "Fatal Error - Failure to allocate memory to copy dittos\n"))
                << text;
        }
    }
}

// D holds a ditto of D, so a walk that did not remember where it had been would never end.
// Returning at all is the main check.
TEST_F(LeafGeometryNodes, ADetailPlacedInsideItselfIsWalkedOnce)
{
    const int d = detail({point_member(0, 0, 0)});
    const int inner = ditto(d, 1.0, IDENTITY, GCO_USAGE_GENERATOR);
    GCO_Detail* with_self = create_detail(GCO_DETAIL_MEMBERS, 1, &inner);
    GCO_Detail* old = static_cast<GCO_Detail*>(slot(d).entity);
    // The ditto could be made only once the detail had an id, so the detail's first record is
    // freed here and replaced by one that lists the ditto.
    free_detail(&old);
    slot(d).entity = with_self;
    const int p = ditto(d);
    EXPECT_EQ(process_geometry_nodes(-1, p, &block_), 0);
}

} // namespace
