// The copy of one detail into a block of its own: the placeholder slot, usage letters, what the
// members pull in by their kinds, the id range with a detail that reaches itself, and the
// refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/block_copy_rules.h"
#include "gco/details.h"
#include "gco/named_attributes.h"
#include "gco/records.h"
#include "tests/gco/block_copy_fixtures.h"
#include "tests/gco/progress_capture.h"

namespace {

using namespace block_test;
using quillon_test::int_array;
using quillon_test::Progress_Capture;

// Each copy test builds a small model from fixtures, appends a detail after its members, runs
// copy_detail_block and compares the new block with the model slot by slot. Ids in the copy differ
// from those in the model, so a test works out the expected ones with a small mapping of its own
// or states them outright. The last test takes the two scanning steps by themselves:
// get_detail_id_range yields low and high, and these size and offset the map that mark_detail_ids
// fills, so the range has to come first.
char usage(const GCO_Block& b, int id)
{
    return b.gco_data[id].header != nullptr ? b.gco_data[id].header->usage : '?';
}

// A detail with the members appended last, with a relation and attribute of its own.
int add_detail(Model& m, std::initializer_list<int32_t> members, int type = GCO_DETAIL)
{
    // Groups and details share one record layout here but carry different member codes, so the
    // code has to follow the type.
    int id =
        m.add(type, detail_of(members, type == GCO_GROUP ? GCO_GROUP_MEMBERS : GCO_DETAIL_MEMBERS));
    // These relations give the copy something to carry over: the first test compares them with
    // those of slot 0.
    m.slot(id).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 2);
    return id;
}

// Owns the output block, so it is released even when a failed ASSERT leaves the test early. It
// starts zeroed, which lets the refusal tests see that nothing was put in it.
struct Copy {
    GCO_Block out{};
    ~Copy() { free_gco_block(&out); }
};

TEST(CopyDetailBlock, ADetailOfOneSolidGivesItsHeaderFirstTheSolidAloneAndItsPartsUsed)
{
    Model m;
    // This point is no member and nothing refers to it, so it must not be counted in the copy.
    add_point(m, 0.0);
    const Lens L = add_lens_solid(m, 2, 5, -1);
    for (int id = L.first; id <= L.last(); ++id) m.slot(id).tg_id = 200 + id;
    const int d = add_detail(m, {L.solid()});
    // A he_id other than -1, so that the -1 expected in slot 0 can't simply have come from the
    // source detail.
    m.slot(d).he_id = 44;
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    // The placeholder plus the solid and its two faces' parts: 1 + 2 * 8 = 17.
    ASSERT_EQ(b.num_ents, 1 + 17);
    EXPECT_EQ(b.source_system, -1);
    // slot 0 stands for the detail
    EXPECT_EQ(b.gco_data[0].he_id, -1);
    EXPECT_EQ(b.gco_data[0].tg_id, -1);
    EXPECT_EQ(b.gco_data[0].header->entity_type, GCO_DETAIL);
    EXPECT_EQ(usage(b, 0), 'g');
    EXPECT_EQ(b.gco_data[0].entity, nullptr);
    EXPECT_TRUE(relations_equal(b.gco_data[0].relations, m.slot(d).relations));
    // Slot 0 is taken by the placeholder, so the lowest copied id, L.first, lands on 1 and the
    // rest follow in order.
    auto moved = [&](int id) { return id - L.first + 1; };
    // The detail names the solid itself, hence 'n'; what the solid pulls in gets 'g'.
    EXPECT_EQ(usage(b, moved(L.solid())), 'n');
    EXPECT_EQ(b.gco_data[moved(L.solid())].he_id, 5);
    for (int id = L.first + 1; id <= L.last(); ++id) {
        EXPECT_EQ(usage(b, moved(id)), 'g') << id;
        EXPECT_EQ(b.gco_data[moved(id)].he_id, 0); // -1 becomes 0
        EXPECT_EQ(b.gco_data[moved(id)].tg_id, 200 + id);
    }
    // Ids held inside the copied records must be renumbered as well, or they would point at slots
    // of the source block.
    GCO_Face* f = static_cast<GCO_Face*>(b.gco_data[moved(L.face(1))].entity);
    EXPECT_EQ(f->solid, moved(L.solid()));
    EXPECT_EQ(f->surfid, moved(L.plane(1)));
    GCO_Vertex* v = static_cast<GCO_Vertex*>(b.gco_data[moved(L.vertex(0, 0))].entity);
    EXPECT_EQ(ids_of(v->edgelist, 2),
              (std::vector<int32_t>{moved(L.edge(0, 0)), moved(L.edge(0, 1))}));
}

// Wraps a record in a psol of the given kind. The pointer goes in through prim.record and is read
// back below as prim.pproj.
GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
    p->prim.record = record;
    return p;
}

TEST(CopyDetailBlock, MembersPullInWhatTheirKindsUseAndMarkItUsed)
{
    Model m;
    const int far_point = add_point(m, 9.0);
    const Lens L = add_lens_solid(m, 1, 0, 0); // a face pulled in by a projection
    const Lens S = add_lens_solid(m, 1, 0, 0); // a solid pulled in by a volume
    const int curve = m.add(GCO_STRING, segment(0, 1));
    GCO_Feature_Info fi{};
    const Vec3 z{0, 0, 1};
    const Plane_Frame frame{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    GCO_Pproj* pproj = create_pproj(GCO_FEATURE_FULL, &fi, L.face(0), &z, &frame);
    const int proj = m.add(GCO_PSOL, psol_of(PSOL_PROJECT, pproj));
    GCO_Psol* volume = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    // A volume names its solid by id in prim itself, with no record of its own in between.
    volume->prim.solid_id = S.solid();
    const int vol = m.add(GCO_PSOL, volume);
    GCO_Comp_crv* comp = nullptr;
    {
        const int32_t ids[1] = {curve}, dirs[1] = {1}, cont[1] = {0};
        comp = create_comp_crv(GCO_COMP_CRV_FULL, 1, ids, dirs, cont, 0, 0.001);
    }
    const int cc = m.add(GCO_COMP_CRV, comp);
    // Nothing else leads to far_point, so it reaches the copy only if the ids in this attribute
    // are followed.
    add_int_row(m.slot(cc), GCO_ATTR_ID_REFERENCE_CODE, {far_point});
    const int d = add_detail(m, {proj, vol, cc});
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    // everything but the detail and the solid of the projected face (a face's solid is not
    // followed): the point, the face's parts, the volume's solid, the curve, three members
    EXPECT_EQ(b.num_ents, 1 + 1 + 8 + 9 + 1 + 3);
    // The placeholder pushes ids up by one and the left-out solid L.solid() pulls the later ones
    // down again: far_point goes from 0 to 1, while ids above L.solid() stay the same.
    auto moved = [&](int id) { return id < L.solid() ? id + 1 : id; };
    EXPECT_EQ(static_cast<GCO_Psol*>(b.gco_data[moved(proj)].entity)->prim.pproj->ref_id,
              moved(L.face(0)));
    EXPECT_EQ(usage(b, moved(L.face(0))), 'g');
    EXPECT_EQ(usage(b, moved(L.plane(0))), 'g');
    // The projected face came without its solid, so its back reference becomes -1 instead of
    // keeping a stale id.
    EXPECT_EQ(static_cast<GCO_Face*>(b.gco_data[moved(L.face(0))].entity)->solid, -1);
    EXPECT_EQ(static_cast<GCO_Psol*>(b.gco_data[moved(vol)].entity)->prim.solid_id,
              moved(S.solid()));
    EXPECT_EQ(usage(b, moved(S.solid())), 'g');
    EXPECT_EQ(usage(b, moved(S.curve(0, 1))), 'g');
    EXPECT_EQ(usage(b, moved(curve)), 'g');
    EXPECT_EQ(usage(b, moved(cc)), 'n');
    EXPECT_EQ(int_row(b.gco_data[moved(cc)], GCO_ATTR_ID_REFERENCE_CODE),
              std::vector<int32_t>{moved(far_point)});
}

TEST(CopyDetailBlock, NestedGroupsDittosAndDimensionAttributes)
{
    Model m;
    const int a = add_point(m, 1.0);
    const int outside = add_point(m, 2.0); // not reached
    const int ditto = m.add(GCO_DITTO, create_ditto(GCO_MODE_DEFAULT));
    const int group = add_detail(m, {a, ditto}, GCO_GROUP);
    GCO_Dimension2* dim = create_dimension2(GCO_DIM2_EMPTY);
    const int d2 = m.add(GCO_DIMENSION2, dim);
    // 7000 and -4 name no slot of the block; they are passed over and don't make the copy fail.
    const int d = add_detail(m, {group, d2, 7000, -4});
    // the detail comes last: high is the detail itself; a value naming it is not carried
    add_int_row(m.slot(d2), GCO_ATTR_VIEW_VISIBLE_PMI_CODE, {a, outside, d});
    add_int_row(m.slot(d2), GCO_ATTR_LINKED_DIM2_CODE, {a});
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    // a 1, ditto 2, group 3, dimension 4
    EXPECT_EQ(b.num_ents, 5);
    EXPECT_EQ(b.gco_data[2].header->entity_type, GCO_DITTO);
    // The source ditto has a record, but its copy is a header alone. A point lacking its record is
    // refused, as the next test shows.
    EXPECT_EQ(b.gco_data[2].entity, nullptr);
    GCO_Detail* g = static_cast<GCO_Detail*>(b.gco_data[3].entity);
    EXPECT_EQ(ids_of(g->ents, g->num_ents), (std::vector<int32_t>{1, 2}));
    int allocated = 0;
    get_num_alloc_attribute(b.gco_data, 3, &allocated);
    EXPECT_EQ(allocated, 2);
    EXPECT_EQ(usage(b, 1), 'g');
    EXPECT_EQ(usage(b, 3), 'n');
    // The row reads {1, 1, 5}: a moved from 0 to 1, while outside (1) and d (5) have no copy and
    // keep their old numbers. Being listed here doesn't pull outside in.
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_VIEW_VISIBLE_PMI_CODE),
              (std::vector<int32_t>{1, outside, d}));
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_LINKED_DIM2_CODE), std::vector<int32_t>{1});
}

TEST(CopyDetailBlock, UnsupportedMembersAndRecordlessCopiesAreRefused)
{
    struct Case {
        const char* name;
        int type;
        std::string message;
    };
    // In the last message 1 is the member's id in the model and 2 its id in the copy: the
    // placeholder takes 0 and the point before it takes 1.
    const std::vector<Case> cases = {
        {"a detail", GCO_DETAIL, "Error in copy detail block - unsupported type 35\n"},
        {"a cross hatch", GCO_XHATCH, "Error in copy detail block - unsupported type 38\n"},
        {"a point without its record", GCO_POINT, "Error in copy detail block - gco_id 1 to 2\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Model m;
        add_point(m, 0.0);
        // The casts give the branches one common type, as the conditional operator can't join
        // unrelated record pointers.
        void* record = k.type == GCO_DETAIL   ? static_cast<void*>(detail_of({0}))
                       : k.type == GCO_XHATCH ? static_cast<void*>(create_xhatch(GCO_MODE_EMPTY))
                                              : nullptr;
        const int member = m.add(k.type, record);
        // A good member stands before the bad one, so a refusal has to come out clean even after a
        // usable entity was met.
        const int d = add_detail(m, {0, member});
        Copy c;
        Progress_Capture capture;
        // Two checks in one: the inner one tests the return value, the outer one the text written
        // meanwhile.
        EXPECT_EQ(capture.written([&] { EXPECT_EQ(copy_detail_block(&m.block, d, &c.out), -1); }),
                  k.message);
        EXPECT_EQ(c.out.gco_data, nullptr);
        EXPECT_EQ(c.out.num_ents, 0);
    }
    Model m;
    add_point(m, 0.0);
    Copy c;
    EXPECT_EQ(copy_detail_block(&m.block, 0, &c.out), -1); // no detail
}

TEST(DetailIdRange, ADetailReachingItselfEndsAndIdsOutsideTheBlockAreLeftOut)
{
    Model m;
    const int a = add_point(m, 1.0);
    // The group names slot 2 before that slot exists, which is how the loop g1 to g2 to g1 gets
    // built; 90000 lies outside the block.
    const int g1 = add_detail(m, {a, 2, 90000}, GCO_GROUP); // 2 is g2
    const int g2 = add_detail(m, {g1}, GCO_GROUP);
    // Guards the hard-coded 2 above: if the fixture numbered slots otherwise, there would be no
    // loop to test.
    ASSERT_EQ(g2, 2);
    const int d = add_detail(m, {g1});
    int low = 0, high = 0;
    EXPECT_EQ(get_detail_id_range(m.slots(), m.block.num_ents, d, &low, &high), 0);
    EXPECT_EQ(low, a);
    EXPECT_EQ(high, d);
    // One entry per id from low to high, both included: 3 - 0 + 1 = 4. Entry k stands for id low +
    // k.
    std::vector<int> map(high - low + 1, 0);
    EXPECT_EQ(mark_detail_ids(m.slots(), m.block.num_ents, d, low, map.data(), (int)map.size()), 0);
    // The point and both groups are marked once each; the detail lies in the range but doesn't
    // count as a member of itself.
    EXPECT_EQ(map, (std::vector<int>{1, 1, 1, 0}));
    // Slot a is a point, and a range can be asked only of a detail or a group.
    EXPECT_EQ(get_detail_id_range(m.slots(), m.block.num_ents, a, &low, &high), -1);
}

} // namespace
