// The copy of one detail into a block of its own: the placeholder slot, usage letters, what the
// members pull in by their kinds, the id range with a detail that reaches itself, and the
// refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy_rules.h"
#include "gco/copy/details.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/block_copy_fixtures.h"
#include "tests/support/progress_capture.h"

namespace {

using namespace block_test;
using quillon_test::int_array;
using quillon_test::Progress_Capture;

// A slot without a header gives '?', so a missing header shows up as a failed comparison instead
// of a null dereference. The id itself is not checked and must lie inside the copied block.
char usage(const GCO_Block& b, int id)
{
    return b.gco_data[id].header != nullptr ? b.gco_data[id].header->usage : '?';
}

// A detail with the members appended last, with a relation and attribute of its own.
int add_detail(Model& m, std::initializer_list<int32_t> members, int type = GCO_DETAIL)
{
    // A group keeps its member list under a different attribute code than a detail, so the code
    // has to follow the type. Any type other than GCO_GROUP gets the detail's code.
    int id =
        m.add(type, detail_of(members, type == GCO_GROUP ? GCO_GROUP_MEMBERS : GCO_DETAIL_MEMBERS));
    m.slot(id).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 2);
    return id;
}

// Owns the output block, so it is freed even when an ASSERT leaves the test early. The block
// starts zeroed, and after a refused copy the destructor runs on a block that the tests expect to
// be empty again.
struct Copy {
    GCO_Block out{};
    ~Copy() { free_gco_block(&out); }
};

// Point 0 is in the model but not in the detail, so it must not be copied. The solid is a direct
// member and keeps 'n', while everything reached through it becomes 'g'. The 17 entities are the
// solid plus eight for each of its two faces: a plane, a face, two edges, two curves and two
// vertices.
TEST(CopyDetailBlock, ADetailOfOneSolidGivesItsHeaderFirstTheSolidAloneAndItsPartsUsed)
{
    Model m;
    add_point(m, 0.0);
    const Lens L = add_lens_solid(m, 2, 5, -1);
    // Each part gets a different tg_id, so an entity copied into the wrong slot would be noticed.
    for (int id = L.first; id <= L.last(); ++id) m.slot(id).tg_id = 200 + id;
    const int d = add_detail(m, {L.solid()});
    // A value other than -1, so the check on slot 0 shows that the detail's own he_id is not
    // carried over.
    m.slot(d).he_id = 44;
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    ASSERT_EQ(b.num_ents, 1 + 17);
    EXPECT_EQ(b.source_system, -1);
    // slot 0 stands for the detail
    EXPECT_EQ(b.gco_data[0].he_id, -1);
    EXPECT_EQ(b.gco_data[0].tg_id, -1);
    EXPECT_EQ(b.gco_data[0].header->entity_type, GCO_DETAIL);
    EXPECT_EQ(usage(b, 0), 'g');
    EXPECT_EQ(b.gco_data[0].entity, nullptr);
    EXPECT_TRUE(relations_equal(b.gco_data[0].relations, m.slot(d).relations));
    // Slot 0 is taken by the placeholder, so copied entities start at 1. Here the solid is id 1
    // and lands in slot 1: leaving out point 0 makes exactly the room the placeholder needs.
    auto moved = [&](int id) { return id - L.first + 1; };
    EXPECT_EQ(usage(b, moved(L.solid())), 'n');
    EXPECT_EQ(b.gco_data[moved(L.solid())].he_id, 5);
    for (int id = L.first + 1; id <= L.last(); ++id) {
        EXPECT_EQ(usage(b, moved(id)), 'g') << id;
        EXPECT_EQ(b.gco_data[moved(id)].he_id, 0); // -1 becomes 0
        EXPECT_EQ(b.gco_data[moved(id)].tg_id, 200 + id);
    }
    // The references inside the records must be renumbered along with the slots. The face can name
    // its solid here because the solid is part of the copy.
    GCO_Face* f = static_cast<GCO_Face*>(b.gco_data[moved(L.face(1))].entity);
    EXPECT_EQ(f->solid, moved(L.solid()));
    EXPECT_EQ(f->surfid, moved(L.plane(1)));
    GCO_Vertex* v = static_cast<GCO_Vertex*>(b.gco_data[moved(L.vertex(0, 0))].entity);
    EXPECT_EQ(ids_of(v->edgelist, 2),
              (std::vector<int32_t>{moved(L.edge(0, 0)), moved(L.edge(0, 1))}));
}

// Attaches a ready record to a primitive through the untyped prim.record; the projection stored
// this way is read back as prim.pproj. A volume is not built with this helper, since it holds a
// solid's id and not a record.
GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
    p->prim.record = record;
    return p;
}

// Each member reaches its entities by another route: the projection through ref_id, the volume
// through solid_id, the composite curve through its curve list and its reference code attribute.
// Direct members stay 'n' and what they use becomes 'g', even a whole solid.
TEST(CopyDetailBlock, MembersPullInWhatTheirKindsUseAndMarkItUsed)
{
    Model m;
    // No record names this point; only the reference code row on the composite curve does, so it
    // is copied only if attributes are followed too.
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
    volume->prim.solid_id = S.solid();
    const int vol = m.add(GCO_PSOL, volume);
    GCO_Comp_crv* comp = nullptr;
    {
        const int32_t ids[1] = {curve}, dirs[1] = {1}, cont[1] = {0};
        comp = create_comp_crv(GCO_COMP_CRV_FULL, 1, ids, dirs, cont, 0, 0.001);
    }
    const int cc = m.add(GCO_COMP_CRV, comp);
    add_int_row(m.slot(cc), GCO_ATTR_ID_REFERENCE_CODE, {far_point});
    const int d = add_detail(m, {proj, vol, cc});
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    // everything but the detail and the solid of the projected face (a face's solid is not
    // followed): the point, the face's parts, the volume's solid, the curve, three members
    EXPECT_EQ(b.num_ents, 1 + 1 + 8 + 9 + 1 + 3);
    // Ids are far_point 0, the first lens 1 to 9, the second 10 to 18, then the curve 19 and the
    // members 20 to 22. Ids below the dropped solid 1 move up by one for the placeholder, so 0
    // becomes 1. Above it the shift and the gap cancel out, so face and member ids stay the same.
    // The mapping means nothing for the dropped solid itself.
    auto moved = [&](int id) { return id < L.solid() ? id + 1 : id; };
    EXPECT_EQ(static_cast<GCO_Psol*>(b.gco_data[moved(proj)].entity)->prim.pproj->ref_id,
              moved(L.face(0)));
    EXPECT_EQ(usage(b, moved(L.face(0))), 'g');
    EXPECT_EQ(usage(b, moved(L.plane(0))), 'g');
    // The owning solid was left behind, so the face's reference to it must become -1; the old
    // number would name some other entity in the new block.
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
    // Member 7000 lies beyond the block and -4 is negative. Neither adds a slot nor makes the copy
    // fail.
    const int d = add_detail(m, {group, d2, 7000, -4});
    // the detail comes last: high is the detail itself; a value naming it is not carried
    add_int_row(m.slot(d2), GCO_ATTR_VIEW_VISIBLE_PMI_CODE, {a, outside, d});
    add_int_row(m.slot(d2), GCO_ATTR_LINKED_DIM2_CODE, {a});
    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    GCO_Block& b = c.out;
    // a 1, ditto 2, group 3, dimension 4
    EXPECT_EQ(b.num_ents, 5);
    // A ditto is copied with its header but without a record, and unlike a point without its
    // record this is no error.
    EXPECT_EQ(b.gco_data[2].header->entity_type, GCO_DITTO);
    EXPECT_EQ(b.gco_data[2].entity, nullptr);
    GCO_Detail* g = static_cast<GCO_Detail*>(b.gco_data[3].entity);
    EXPECT_EQ(ids_of(g->ents, g->num_ents), (std::vector<int32_t>{1, 2}));
    int allocated = 0;
    get_num_alloc_attribute(b.gco_data, 3, &allocated);
    EXPECT_EQ(allocated, 2);
    // The point is reached only through the group and becomes 'g'; the group is a direct member of
    // the detail and stays 'n'.
    EXPECT_EQ(usage(b, 1), 'g');
    EXPECT_EQ(usage(b, 3), 'n');
    // Only values whose entity was copied are renumbered, the rest stay as they were. The two
    // equal-looking numbers differ in origin: a was 0 and became 1, while outside was 1 before and
    // is merely left alone. The detail's own id 5 is also unchanged. The row does not pull outside
    // into the copy.
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_VIEW_VISIBLE_PMI_CODE),
              (std::vector<int32_t>{1, outside, d}));
    EXPECT_EQ(int_row(b.gco_data[4], GCO_ATTR_LINKED_DIM2_CODE), std::vector<int32_t>{1});
}

// The first two cases fail on the member's type, the third on a supported type whose record is
// null. A group may be nested, as the test above shows, but a detail inside a detail may not.
TEST(CopyDetailBlock, UnsupportedMembersAndRecordlessCopiesAreRefused)
{
    struct Case {
        const char* name;
        int type;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"a detail", GCO_DETAIL, "Error in copy detail block - unsupported type 35\n"},
        {"a cross hatch", GCO_XHATCH, "Error in copy detail block - unsupported type 38\n"},
        {"a point without its record", GCO_POINT, "Error in copy detail block - gco_id 1 to 2\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Model m;
        add_point(m, 0.0);
        void* record = k.type == GCO_DETAIL   ? static_cast<void*>(detail_of({0}))
                       : k.type == GCO_XHATCH ? static_cast<void*>(create_xhatch(GCO_MODE_EMPTY))
                                              : nullptr;
        const int member = m.add(k.type, record);
        // Member 0 is an ordinary point that can be copied, so the refusal is due to member 1
        // alone. In the last message "1 to 2" is the source id and its slot in the copy, one
        // higher because of the placeholder.
        const int d = add_detail(m, {0, member});
        Copy c;
        Progress_Capture capture;
        EXPECT_EQ(capture.written([&] { EXPECT_EQ(copy_detail_block(&m.block, d, &c.out), -1); }),
                  k.message);
        EXPECT_EQ(c.out.gco_data, nullptr);
        EXPECT_EQ(c.out.num_ents, 0);
    }
    Model m;
    add_point(m, 0.0);
    Copy c;
    // Id 0 exists but is a point, so the call is refused.
    EXPECT_EQ(copy_detail_block(&m.block, 0, &c.out), -1); // no detail
}

// A detail copy that runs out of memory anywhere (the placeholder's parts, a member's header,
// its record, a group) fails with nothing made and the block reset; a record copy that gives
// nothing says which.
TEST(CopyDetailBlock, MemoryRunningOutFailsTheCopyWithNothingLeft)
{
    Model m;
    const int a = add_point(m, 1.0);
    add_int_row(m.slot(a), GCO_ATTR_ID_REFERENCE_CODE, {a});
    const Lens L = add_lens_solid(m, 1, 3, 0);
    const int ditto = m.add(GCO_DITTO, create_ditto(GCO_MODE_DEFAULT));
    const int group = add_detail(m, {a, ditto}, GCO_GROUP);
    const int d = add_detail(m, {group, L.solid()});
    add_int_row(m.slot(d), GCO_ATTR_ID_REFERENCE_CODE, {a});
    constexpr long kPlenty = 1L << 30;
    // The first run has a budget too large to exhaust and serves only to count: what is missing
    // from the budget afterwards is the number of allocations one full copy makes.
    gco_fail_allocations_after(kPlenty);
    {
        Copy c;
        ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    }
    const long used = kPlenty - gco_allocations_left;
    // Lifts the limit again. The remaining count has to be read before this call.
    gco_fail_allocations_after(-1);
    // Guards against a count near zero, with which the loop below would pass while testing next to
    // nothing.
    ASSERT_GT(used, 20);
    int named = 0;
    // With k allocations granted, the next one fails, so k = 0 fails the first and k = used - 1
    // the last. Stopping below used matters, because a budget of used would let the copy succeed.
    // An allocation whose failure went unreported would show as a result other than -1.
    for (long k = 0; k < used; ++k) {
        SCOPED_TRACE(k);
        Copy c;
        Progress_Capture capture;
        ::testing::internal::CaptureStdout(); // the store's own reports
        gco_fail_allocations_after(k);
        const std::string written =
            capture.written([&] { EXPECT_EQ(copy_detail_block(&m.block, d, &c.out), -1); });
        // The limit is lifted before the checks and before the next round sets up its own objects.
        gco_fail_allocations_after(-1);
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(c.out.gco_data, nullptr);
        EXPECT_EQ(c.out.num_ents, 0);
        // Adds one when the message names a record. Not all failures do, so the test asks only
        // that some did.
        named += written.find("Error in copy detail block - gco_id") != std::string::npos;
    }
    EXPECT_GT(named, 0);
}

TEST(MarkDetailIds, CsgSketchAndDimensionMembersReachWhatTheirKindsUse)
{
    Model m;
    const int q = add_point(m, -1.0); // named only by a constraint: in the range, not marked
    const Lens S = add_lens_solid(m, 1, 0, 0);
    const Lens T = add_lens_solid(m, 1, 0, 0);
    const int p = add_point(m, 1.0);
    const int c1 = m.add(GCO_STRING, segment(0, 1));
    const int c2 = m.add(GCO_STRING, segment(1, 2));
    // a box whose feature information names one edge of T: the edge, its curve and vertices
    GCO_Feature_Info fi{};
    fi.num_edges = 1;
    fi.edge_ids = int_array({T.edge(0, 0)});
    const Vec3 O{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0}, Z{0, 0, 1};
    const double lengths[3] = {1, 1, 1};
    const char* exps[3] = {"a", "b", "c"};
    const int box =
        m.add(GCO_PSOL, psol_of(PSOL_BOX, create_ppipd(GCO_FEATURE_FULL, &fi, &O, &X, &Y, &Z,
                                                       lengths, exps, {0, "0"})));
    // The box is marked and copied further down, so freeing the list here relies on create_ppipd
    // having made its own.
    std::free(fi.edge_ids);
    // The solid is named both as an operand and in the brep list, yet it must be marked and copied
    // only once.
    const Csg_Operation ops[1] = {{CSG_UNION, S.solid(), box}};
    const int32_t values[1] = {0}, breps[1] = {S.solid()};
    const int csol = m.add(GCO_CSOL, create_csol(GCO_CSOL_FULL, 1, ops, values, 1, breps));
    // a sketch: its dimension's datum, its expression and constraint
    GCO_Dimension2* listed = create_dimension2(GCO_DIM2_EMPTY);
    listed->ndatum = 1;
    listed->datum = quillon_test::zeroed_array<GCO_Dim2_Datum*>();
    listed->datum[0] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    // The datum's he_id is treated as a reference to an entity: it pulls in p and is renumbered in
    // the copy.
    listed->datum[0]->he_id = p;
    const int dim = m.add(GCO_DIMENSION2, listed);
    const int expr = m.add(GCO_EXPRESSION, create_expression(GCO_EXPRESSION_FULL, 0, "x", 1.0));
    const double help[3] = {0, 0, 0};
    Constraint_geometry* geom = create_constraint_geometry(GCO_CONSTRAINT_FULL, q, 0, 0, 0, help);
    const int con = m.add(GCO_CONSTRAINT, create_gco_constraint(GCO_CONSTRAINT_FULL, 0, 1, &geom));
    free_constraint_geometry(&geom);
    Sketch_Lists lists{};
    const int32_t dims[1] = {dim}, exprs[1] = {expr}, cons[1] = {con};
    lists.no_of_dim2s = 1;
    lists.dim2_ids = dims;
    lists.exp_ids = exprs;
    lists.no_of_cons = 1;
    lists.con_ids = cons;
    const double cpln[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const int sketch = m.add(GCO_SKETCH, create_sketch(GCO_SKETCH_FULL, cpln, &lists));
    // a dimension whose graphics name c1 and whose semantic dimension's graphics name c2
    GCO_Dimension2* linked = create_dimension2(GCO_DIM2_EMPTY);
    GCO_Dim2_Graphics* g2 = quillon_test::graphics_of(DIM2_GEOM_PCURVE);
    g2->dim_graphics.dim_pcurve = c2;
    quillon_test::add_graphics(linked, g2);
    const int semantic = m.add(GCO_DIMENSION2, linked);
    GCO_Dimension2* shown = create_dimension2(GCO_DIM2_EMPTY);
    GCO_Dim2_Graphics* g1 = quillon_test::graphics_of(DIM2_GEOM_CONIC);
    g1->dim_graphics.dim_conic = c1;
    quillon_test::add_graphics(shown, g1);
    // This graphic holds only coordinates, so it adds nothing to the expected ids.
    quillon_test::add_graphics(shown, quillon_test::line_of(0, 0, 1, 1));
    const int member_dim = m.add(GCO_DIMENSION2, shown);
    // Unlike the view-visible row in the nested group test, a linked dimension is followed, and so
    // are the graphics of the dimension it names.
    add_int_row(m.slot(member_dim), GCO_ATTR_LINKED_DIM2_CODE, {semantic});
    const int d = add_detail(m, {csol, sketch, member_dim});

    int low = 0, high = 0;
    ASSERT_EQ(get_detail_id_range(m.slots(), m.block.num_ents, d, &low, &high), 0);
    EXPECT_EQ(low, q);
    EXPECT_EQ(high, d);
    // The map has one entry for each id from low to high, indexed by id - low. The range can be
    // wider than what is used: the point q and the unused parts of T lie inside it unmarked.
    std::vector<int> map(high - low + 1, 0);
    mark_detail_ids(m.slots(), m.block.num_ents, d, low, map.data(), (int)map.size());
    std::vector<int> marked;
    for (int id = low; id <= high; ++id)
        if (map[id - low]) marked.push_back(id);
    std::vector<int> want;
    for (int id = S.first; id <= S.last(); ++id) want.push_back(id);
    for (int id : {T.edge(0, 0), T.curve(0, 0), T.vertex(0, 0), T.vertex(0, 1), p, c1, c2, box,
                   csol, dim, expr, con, sketch, semantic, member_dim})
        want.push_back(id);
    // The marked ids were collected in ascending order, so the expected ones must be sorted to
    // compare. The binary search in moved also depends on this order.
    std::sort(want.begin(), want.end());
    EXPECT_EQ(marked, want);

    Copy c;
    ASSERT_EQ(copy_detail_block(&m.block, d, &c.out), 0);
    // Copied entities keep their order and close the gaps, so the new id is the position among the
    // marked ids plus one for the placeholder. The box, id 22, has 16 marked ids before it and
    // lands in slot 17. Only ids in want give a meaningful result.
    auto moved = [&](int id) {
        return (int)(std::lower_bound(want.begin(), want.end(), id) - want.begin()) + 1;
    };
    GCO_Csol* cs = static_cast<GCO_Csol*>(c.out.gco_data[moved(csol)].entity);
    EXPECT_EQ(cs->ops[0].left, moved(S.solid()));
    EXPECT_EQ(cs->ops[0].right, moved(box));
    EXPECT_EQ(usage(c.out, moved(S.solid())), 'g');
    EXPECT_EQ(usage(c.out, moved(box)), 'g');
    EXPECT_EQ(usage(c.out, moved(c1)), 'g');
    EXPECT_EQ(usage(c.out, moved(semantic)), 'g');
    EXPECT_EQ(usage(c.out, moved(con)), 'n'); // sketches mark nothing
    GCO_Constraint* cc = static_cast<GCO_Constraint*>(c.out.gco_data[moved(con)].entity);
    // q widened the range but was not marked, so it is not in the copy and the constraint's
    // reference to it becomes -1.
    EXPECT_EQ(cc->con_geoms[0]->geom_id, -1);
    GCO_Dimension2* cd = static_cast<GCO_Dimension2*>(c.out.gco_data[moved(dim)].entity);
    EXPECT_EQ(cd->datum[0]->he_id, moved(p));
}

// The loop runs from g1 to g2 and back to g1, so both the range search and the marking must stop
// at entities already visited. Member 90000 must not raise high.
TEST(DetailIdRange, ADetailReachingItselfEndsAndIdsOutsideTheBlockAreLeftOut)
{
    Model m;
    const int a = add_point(m, 1.0);
    const int g1 = add_detail(m, {a, 2, 90000}, GCO_GROUP); // 2 is g2
    const int g2 = add_detail(m, {g1}, GCO_GROUP);
    // g1 was given the literal id 2 before g2 existed; if g2 landed elsewhere there would be no
    // loop to test.
    ASSERT_EQ(g2, 2);
    const int d = add_detail(m, {g1});
    int low = 0, high = 0;
    EXPECT_EQ(get_detail_id_range(m.slots(), m.block.num_ents, d, &low, &high), 0);
    EXPECT_EQ(low, a);
    EXPECT_EQ(high, d);
    std::vector<int> map(high - low + 1, 0);
    EXPECT_EQ(mark_detail_ids(m.slots(), m.block.num_ents, d, low, map.data(), (int)map.size()), 0);
    // The last entry is the detail itself, id 3: it belongs to the range but is not marked as one
    // of its own contents.
    EXPECT_EQ(map, (std::vector<int>{1, 1, 1, 0}));
    EXPECT_EQ(get_detail_id_range(m.slots(), m.block.num_ents, a, &low, &high), -1);
}

} // namespace

namespace {

// Turns map positions back into ids by adding low, in ascending order, which is the order the
// expected lists must follow.
std::vector<int> marked_ids(const std::vector<int>& map, int low)
{
    std::vector<int> ids;
    for (size_t k = 0; k < map.size(); ++k)
        if (map[k]) ids.push_back(low + (int)k);
    return ids;
}

} // namespace

// A face marks itself, its surface, its edges with their curves and vertices
// and the vertex of a vertex loop; a primitive's lists mark their edges and
// faces the same way. Ids outside the block or the map are never marked.
TEST(MarkIds, FacesAndPrimitiveListsMarkWhatTheyUse)
{
    Model m;
    const Lens L = add_lens_solid(m, 2, 5, 6);
    GCO_Face* f = static_cast<GCO_Face*>(m.block.gco_data[L.face(0)].entity);
    // A negative entry stands for a vertex and not an edge. It replaces the face's second edge,
    // which is why edge (0, 1) and its curve are missing from the expected ids. The face's solid
    // is not marked either.
    f->edgeptr[1] = -L.vertex(1, 0); // a vertex loop entry
    const int low = L.first, size = L.last() - L.first + 1;
    std::vector<int> map(size, 0);
    mark_face_ids(m.slots(), m.block.num_ents, L.face(0), low, map.data(), size);
    EXPECT_EQ(marked_ids(map, low),
              (std::vector<int>{L.plane(0), L.face(0), L.edge(0, 0), L.curve(0, 0), L.vertex(0, 0),
                                L.vertex(0, 1), L.vertex(1, 0)}));

    // A map that starts past the face: only what lies in it.
    const int late = L.edge(0, 0);
    // This map is cut at both ends: the plane and face lie before it and the loop vertex after it.
    // The face's edges must still be followed although the face itself has no entry.
    std::vector<int> part(L.vertex(0, 1) - late + 1, 0);
    mark_face_ids(m.slots(), m.block.num_ents, L.face(0), late, part.data(), (int)part.size());
    EXPECT_EQ(marked_ids(part, late),
              (std::vector<int>{L.edge(0, 0), L.curve(0, 0), L.vertex(0, 0), L.vertex(0, 1)}));

    // No face there: only the id itself; beyond the block: nothing.
    std::fill(map.begin(), map.end(), 0);
    mark_face_ids(m.slots(), m.block.num_ents, L.curve(1, 1), low, map.data(), size);
    EXPECT_EQ(marked_ids(map, low), (std::vector<int>{L.curve(1, 1)}));
    std::fill(map.begin(), map.end(), 0);
    mark_face_ids(m.slots(), m.block.num_ents, 100000, low, map.data(), size);
    EXPECT_EQ(marked_ids(map, low), std::vector<int>{});

    GCO_Feature_Info fi{};
    // Only the first entry counts. The negated id is not read as an edge here, so edge (1, 0)
    // stays unmarked, and 100000 is outside the block.
    int32_t edges[3] = {L.edge(1, 1), -L.edge(1, 0), 100000};
    int32_t faces[1] = {L.face(1)};
    // The 0 is also the id of the solid in this model, and the solid must stay unmarked. The
    // second entry is followed like a listed edge, to its curve and vertices.
    int32_t extra[2] = {0, L.edge(0, 0)};
    fi.num_edges = 3;
    fi.edge_ids = edges;
    fi.num_extra_ids = 2;
    fi.extra_ids = extra;
    std::fill(map.begin(), map.end(), 0);
    mark_psol_ids(m.slots(), m.block.num_ents, &fi, low, map.data(), size);
    EXPECT_EQ(marked_ids(map, low),
              (std::vector<int>{L.edge(0, 0), L.curve(0, 0), L.vertex(0, 0), L.vertex(0, 1),
                                L.edge(1, 1), L.curve(1, 1), L.vertex(1, 0), L.vertex(1, 1)}));
    fi.num_faces = 1;
    fi.face_ids = faces;
    // The edge and extra arrays are still attached; setting their counts to zero is what takes
    // them out. Face 1 still has both its edges, so all its parts are expected.
    fi.num_edges = 0;
    fi.num_extra_ids = 0;
    std::fill(map.begin(), map.end(), 0);
    mark_psol_ids(m.slots(), m.block.num_ents, &fi, low, map.data(), size);
    EXPECT_EQ(marked_ids(map, low),
              (std::vector<int>{L.plane(1), L.face(1), L.edge(1, 0), L.edge(1, 1), L.curve(1, 0),
                                L.curve(1, 1), L.vertex(1, 0), L.vertex(1, 1)}));
}
