// The explosion of placed dittos: shared details copied, the last ditto consuming its detail,
// transforms of nested dittos applied innermost first, the compaction, and models whose dittos or
// details point nowhere or back at themselves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "store_ops/operations/detail_explosion.h"
#include "gco/store/records.h"
#include "tests/support/store/block_copy_fixtures.h"
#include "tests/support/progress_capture.h"

namespace {

using namespace block_test;
using quillon_test::Progress_Capture;

// A ditto of the detail with scale s, the identity matrix and the offset.
int add_ditto(Model& m, int detail, Vec3 offset, double s = 1.0, char usage = 'n')
{
    // Twelve numbers: nine for the identity matrix, then the offset. The scale goes to
    // create_ditto on its own, so the matrix itself stays unscaled.
    const double mo[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, offset.x, offset.y, offset.z};
    int id = m.add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, s, mo));
    // The usage decides how the explosion treats the ditto: with 'n' it stands alone and
    // explode_details places it, with 'g' it counts as a member of some detail and does not start
    // a placement.
    m.slot(id).header->usage = usage;
    return id;
}

int add_member_point(Model& m, double x)
{
    int id = add_point(m, x);
    // Members carry 'g' while they belong to a detail. The tests expect 'n' once a stand-alone
    // ditto has placed them, so a wrong usage here would hide that change.
    m.slot(id).header->usage = 'g';
    return id;
}

// Points of the block with their coordinates and usage, in slot order; other kinds by type.
struct Seen {
    int type;
    double x, y, z;
    char usage;
    // The defaulted comparison lets EXPECT_EQ compare whole vectors of Seen, with coordinates
    // matched exactly. The tests therefore use whole numbers that doubles hold without rounding.
    bool operator==(const Seen&) const = default;
};
std::vector<Seen> seen(const GCO_Block& b)
{
    std::vector<Seen> out;
    for (int i = 0; i < b.num_ents; ++i) {
        const GCO_Data& s = b.gco_data[i];
        // A consumed detail or ditto leaves a slot with a null header; such slots are skipped, so
        // the result also works on a block that has not been compacted.
        if (s.header == nullptr) continue;
        // The cast comes before the type check, but p is read only in the branch for points; for
        // other kinds it must not be dereferenced.
        const GCO_Point* p = static_cast<const GCO_Point*>(s.entity);
        if (s.header->entity_type == GCO_POINT)
            out.push_back({GCO_POINT, p->x, p->y, p->z, s.header->usage});
        else
            out.push_back({s.header->entity_type, 0, 0, 0, s.header->usage});
    }
    return out;
}

// Fills the block until the next add gets slot id. In the first test slots 0 and 1 are taken, so
// pad_to(m, 10) adds eight points and the ditto lands in slot 10. A block already that long is
// left alone.
void pad_to(Model& m, int id)
{
    while (m.block.num_ents < id) add_point(m, -1.0, -1); // dropped by the compaction
}

TEST(ExplodeDetails, TwoDittosOfOneDetailGiveACopyAndTheDetailItself)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    const int d = m.add(GCO_DETAIL, detail_of({p}));
    pad_to(m, 10);
    const int first = add_ditto(m, d, {100, 0, 0});
    // Only the first ditto gets a colour, so the checks below can tell whether a placed point
    // takes the attribute of its own ditto.
    set_colour_attribute(m.slots(), first, GCO_COLOUR_SOURCE_RGB, 0x00ff00);
    pad_to(m, 20);
    const int last = add_ditto(m, d, {200, 0, 0});
    ASSERT_EQ(first, 10);
    ASSERT_EQ(last, 20);
    EXPECT_EQ(explode_details(&m.block), 0);
    // the detail's own point went with the last ditto; the copy for the first is appended
    EXPECT_EQ(seen(m.block),
              (std::vector<Seen>{{GCO_POINT, 201, 0, 0, 'n'}, {GCO_POINT, 101, 0, 0, 'n'}}));
    // 21 slots shrink to 2: the fillers, the detail and both dittos are gone.
    EXPECT_EQ(m.block.num_ents, 2);
    int source = 0, colour = 0;
    // Slot 1 holds the copy made for the coloured ditto (1 + 100 = 101).
    EXPECT_EQ(get_colour_attribute(m.slots(), 1, &source, &colour), 0);
    EXPECT_EQ(colour, 0x00ff00);
    // Slot 0 was placed by the ditto without a colour, so the query finds none. A colour here
    // would mean that it leaked from the copy to the detail's own point.
    EXPECT_EQ(get_colour_attribute(m.slots(), 0, &source, &colour), -1);
}

TEST(ExplodeDetails, AScaledDittoScalesAboutTheOriginBeforeItsOffset)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    const int d = m.add(GCO_DETAIL, detail_of({p}));
    add_ditto(m, d, {0, 5, 0}, 2.0);
    EXPECT_EQ(explode_details(&m.block), 0);
    // x = 1 * 2 + 0 = 2 and y = 0 * 2 + 5 = 5. Scaling after the offset would give y = 10.
    EXPECT_EQ(seen(m.block), (std::vector<Seen>{{GCO_POINT, 2, 5, 0, 'n'}}));
}

// D1 = {a, ditto of D2, b}; D2 = {q}.
struct Nested {
    Model m;
    int a, b, q, d1, d2, inner;
    // The order of the adds fixes the slots: q 0, d2 1, a 2, inner 3, b 4, d1 5. With shared_inner
    // a second ditto of d2 follows in slot 6, so d2 has two users and inner may not consume it.
    Nested(bool shared_inner)
    {
        q = add_member_point(m, 1.0);
        d2 = m.add(GCO_DETAIL, detail_of({q}));
        a = add_member_point(m, 7.0);
        inner = add_ditto(m, d2, {0, 0, 0}, 3.0, 'g');
        b = add_member_point(m, 8.0);
        d1 = m.add(GCO_DETAIL, detail_of({a, inner, b}));
        if (shared_inner) add_ditto(m, d2, {0, 50, 0}, 1.0, 'g');
    }
    // Gives the member ids of the detail in slot id in their stored order, since the tests check
    // the position of a replaced ditto and not just its presence. The slot must still hold a
    // detail.
    std::vector<int32_t> members(int id) const
    {
        const GCO_Detail* d = static_cast<const GCO_Detail*>(m.block.gco_data[id].entity);
        return ids_of(d->ents, d->num_ents);
    }
};

TEST(ExplodeDetail, ANestedDittoOfADetailUsedOnceLeavesItsMembersInItsPlace)
{
    Nested n(false);
    EXPECT_EQ(explode_detail(&n.m.block, n.d1), 0);
    // q takes the position of inner between a and b under its own id; no new slot is needed
    // because inner was the last ditto of d2.
    EXPECT_EQ(n.members(n.d1), (std::vector<int32_t>{n.a, n.q, n.b}));
    EXPECT_EQ(n.m.slot(n.d2).header, nullptr); // consumed
    EXPECT_EQ(n.m.slot(n.inner).header, nullptr);
    // q itself was transformed in place: 1 * 3 = 3.
    EXPECT_EQ(n.m.record<GCO_Point>(n.q)->x, 3.0);
}

TEST(ExplodeDetail, ANestedDittoOfASharedDetailBringsCopiesIntoTheList)
{
    Nested n(true);
    // The slot count before the call is the id that the first appended copy will get, here 7.
    const int appended = n.m.block.num_ents;
    EXPECT_EQ(explode_detail(&n.m.block, n.d1), 0);
    EXPECT_EQ(n.members(n.d1), (std::vector<int32_t>{n.a, appended, n.b}));
    EXPECT_NE(n.m.slot(n.d2).entity, nullptr); // still placed by the other ditto
    EXPECT_EQ(n.m.record<GCO_Point>(appended)->x, 3.0);
    EXPECT_EQ(n.m.slot(appended).header->usage, 'g');
    // The original stays unscaled. Had the transform been applied to q instead of its copy, the
    // other ditto of d2 would later place a point already scaled by 3.
    EXPECT_EQ(n.m.record<GCO_Point>(n.q)->x, 1.0);
}

TEST(ExplodeDetails, InnerTransformsComeFirstAndDetailsGo)
{
    Nested n(false);
    add_ditto(n.m, n.d1, {10, 0, 0});
    EXPECT_EQ(explode_details(&n.m.block), 0);
    // q: scaled by 3 about the origin, then moved by 10; a and b moved by 10
    EXPECT_EQ(seen(n.m.block), (std::vector<Seen>{{GCO_POINT, 13, 0, 0, 'n'},
                                                  {GCO_POINT, 17, 0, 0, 'n'},
                                                  {GCO_POINT, 18, 0, 0, 'n'}}));
}

TEST(ExplodeDetails, WithoutAStandAloneDittoTheBlockStaysAsItWas)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    const int d = m.add(GCO_DETAIL, detail_of({p}));
    add_point(m, 2.0, -1);
    // The one ditto has usage 'g', so no placement starts and the function returns before the
    // compaction.
    add_ditto(m, d, {1, 0, 0}, 1.0, 'g');
    EXPECT_EQ(explode_details(&m.block), 0);
    EXPECT_EQ(m.block.num_ents, 4);
    EXPECT_EQ(m.slot(2).he_id, -1); // not compacted
    EXPECT_EQ(m.record<GCO_Point>(p)->x, 1.0);
    // A null block counts as nothing to do, not as an error.
    EXPECT_EQ(explode_details(nullptr), 0);
}

TEST(ExplodeDetails, ADetailThatCannotBeCopiedLosesTheEarlierDittosOnly)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    // The hatch is a kind the detail copy does not support, which makes the whole detail
    // uncopiable although p alone could be copied.
    const int hatch = m.add(GCO_XHATCH, create_xhatch(GCO_MODE_EMPTY));
    m.slot(hatch).header->usage = 'g';
    const int d = m.add(GCO_DETAIL, detail_of({p, hatch}));
    add_ditto(m, d, {100, 0, 0});
    add_ditto(m, d, {200, 0, 0});
    Progress_Capture capture;
    int result = 0;
    std::string written = capture.written([&] { result = explode_details(&m.block); });
    // The failed copy makes the result -1, yet the run goes on to the second ditto, which needs no
    // copy.
    EXPECT_EQ(result, -1);
    EXPECT_EQ(written, "Error in copy detail block - unsupported type 38\n"
                       "Error in processing copy of detail - gco id " +
                           std::to_string(d) + "\n");
    // the last ditto still places the detail's own members
    EXPECT_EQ(seen(m.block),
              (std::vector<Seen>{{GCO_POINT, 201, 0, 0, 'n'}, {GCO_XHATCH, 0, 0, 0, 'n'}}));
}

TEST(ExplodeDetail, NestedDittosOfNothingOrOfAnUncopiableDetailContributeNothing)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    const int hatch = m.add(GCO_XHATCH, create_xhatch(GCO_MODE_EMPTY));
    const int shared = m.add(GCO_DETAIL, detail_of({hatch}));
    // The detail id of this ditto is the slot of a point, so there is no detail to expand.
    const int to_point = add_ditto(m, p, {0, 0, 0}, 1.0, 'g');
    const int to_shared = add_ditto(m, shared, {0, 0, 0}, 1.0, 'g');
    // With a single ditto, shared would be consumed in place without any copy and the unsupported
    // type would never be reported.
    add_ditto(m, shared, {0, 0, 0}, 1.0, 'g'); // shared stays needed
    const int d = m.add(GCO_DETAIL, detail_of({to_point, p, to_shared}));
    Progress_Capture capture;
    std::string written;
    // Unlike a failed copy in explode_details, nested failures are reported but leave the result
    // at 0.
    written = capture.written([&] { EXPECT_EQ(explode_detail(&m.block, d), 0); });
    EXPECT_EQ(written, "Error in processing of detail - gco id " + std::to_string(p) +
                           "\nError in copy detail block - unsupported type 38\n"
                           "Error in processing of detail - gco id " +
                           std::to_string(shared) + "\n");
    const GCO_Detail* det = m.record<GCO_Detail>(d);
    // Both failed dittos leave the list and their slots are freed, so the detail keeps no id of an
    // emptied slot.
    EXPECT_EQ(ids_of(det->ents, det->num_ents), std::vector<int32_t>{p});
    EXPECT_EQ(m.slot(to_point).header, nullptr);
    EXPECT_EQ(m.slot(to_shared).header, nullptr);
}

TEST(ExplodeDetails, DittosOfNothingAndDetailsReachingThemselvesAreReportedAndEnd)
{
    Model m;
    const int p = add_member_point(m, 1.0);
    // D holds a ditto of itself
    const int d = m.add(GCO_DETAIL, detail_of({p}));
    // The ditto needs the id of d, so d is made first with p alone and its member list is then
    // enlarged to take the ditto, closing the cycle.
    const int self = add_ditto(m, d, {0, 0, 0}, 1.0, 'g');
    GCO_Detail* det = m.record<GCO_Detail>(d);
    det->ents = static_cast<int32_t*>(std::realloc(det->ents, 2 * sizeof(int32_t)));
    det->ents[1] = self;
    det->num_ents = 2;
    add_ditto(m, d, {5, 0, 0});
    const int stray = add_ditto(m, p, {0, 0, 0}); // names a point
    Progress_Capture capture;
    int result = 0;
    std::string written = capture.written([&] { result = explode_details(&m.block); });
    EXPECT_EQ(result, -1);
    // The cycle is reported for d and the stray ditto for p, the id it names. Both are errors,
    // hence -1, but the rest of the work is still done.
    EXPECT_EQ(written, "Error in explosion of detail id " + std::to_string(d) +
                           "\nError in explosion of detail id " + std::to_string(p) + "\n");
    // the point is placed; the stray ditto stays, naming the point's new id
    ASSERT_EQ(m.block.num_ents, 2);
    // 1 + 5 = 6: the point is moved once, although the detail reaches itself again through the
    // inner ditto.
    EXPECT_EQ(m.record<GCO_Point>(0)->x, 6.0);
    EXPECT_EQ(m.slot(1).header->entity_type, GCO_DITTO);
    EXPECT_EQ(m.record<GCO_Ditto>(1)->detail_id, 0);
    (void)stray;
}

} // namespace
