// The division of multi-valued fillets, chamfers and thicknesses: one psol
// per distinct value with its edges or faces, and the history operations
// inserted after the feature's own.
#include <gtest/gtest.h>

#include <cstring>

#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/feature_split.h"
#include "gco/store/csg_records.h"
#include "gco/store/topology_records.h"
#include "tests/support/catia4/catia4_smart_solid_support.h"

namespace {

// Each test lays edges, one feature psol and a csol into block, adds the feature's value record to
// csg_read_state_v4 where the case needs one, and then runs the split on the csol. An entity's id
// is its slot index in gco_data and is handed out in call order. The csol with id s is built last,
// so the split's first copy is expected at s + 1 and a second one at s + 2. Building anything
// after the csol would shift those expected ids.
class Catia4FeatureSplitTest : public Catia4SmartSolidTest {
protected:
    void SetUp() override
    {
        Catia4SmartSolidTest::SetUp();
        ASSERT_EQ(expand_gco_block(&block, 8), 0);
        // The helpers take num_ents as the next id, so ids start at 1 and slot 0 is never given to
        // an edge or a csol.
        block.num_ents = 1;
    }

    // An edge between two vertex ids (the vertices themselves are not read).
    int edge(int v0, int v1)
    {
        // Room is requested for this id before the slot is written, and num_ents moves on only
        // once entity and header are both in place.
        const int id = block.num_ents;
        EXPECT_TRUE(brep_room(&block, id, 1));
        GCO_Edge* e = create_edge(GCO_MODE_EMPTY);
        e->vertid[0] = v0;
        e->vertid[1] = v1;
        block.gco_data[id].entity = e;
        block.gco_data[id].header = brep_header(GCO_EDGE, 1, 'g');
        block.num_ents = id + 1;
        return id;
    }

    // A fillet psol of the radius with the edges as parent edges.
    int fillet(double radius, const std::vector<int>& edges)
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        fi->num_edges = static_cast<int>(edges.size());
        // One element more than needed keeps the allocation size above zero when the edge list is
        // empty.
        fi->edge_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (edges.size() + 1)));
        for (size_t i = 0; i < edges.size(); ++i) fi->edge_ids[i] = edges[i];
        const std::string text = feature_text("%.16g", radius);
        GCO_Pfill* r = create_pfill(GCO_FEATURE_FULL, fi, {radius, text.c_str()});
        // The temporary info ends here; the tests read the edges back from the placed psol through
        // slot_feature_info, never through fi.
        free_feature_info(&fi);
        // The 9 is the he_id, which the first test expects to find on the copy as well.
        return place_feature_psol(&block, PSOL_FILLET, r, 9, 'n');
    }

    // A chamfer psol whose three expression texts are all "x", so a text such as "3.000000" found
    // later can only have been written by the split.
    int chamfer(double o1, double o2, double angle, const std::vector<int>& edges)
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        fi->num_edges = static_cast<int>(edges.size());
        fi->edge_ids = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (edges.size() + 1)));
        for (size_t i = 0; i < edges.size(); ++i) fi->edge_ids[i] = edges[i];
        GCO_Pchmf* r = create_pchmf(GCO_FEATURE_FULL, fi, 1, {o1, "x"}, {o2, "x"}, {angle, "x"});
        free_feature_info(&fi);
        return place_feature_psol(&block, PSOL_CHAMFER, r, 9, 'n');
    }

    // Each operation is {type, operand 1, operand 2}. A positive operand is a slot id, and -k is
    // the result of the csol's k-th operation, counted from 1. All op_values start at 0, so any
    // other status seen later comes from the split.
    int csol(const std::vector<Csg_Operation>& ops)
    {
        const std::vector<int32_t> values(ops.size(), 0);
        GCO_Csol* c =
            create_csol(GCO_CSOL_FULL, static_cast<int>(ops.size()), ops.data(), values.data());
        const int id = block.num_ents;
        EXPECT_TRUE(brep_room(&block, id, 1));
        block.gco_data[id].entity = c;
        block.gco_data[id].header = brep_header(GCO_CSOL, 1, 'n');
        block.num_ents = id + 1;
        return id;
    }

    // Adds a value record with one entry in numbers for each radius unless the caller gives its
    // own list. value_count always follows the radii: radii {2, 5, 2} with numbers {1, 2} mean
    // three values held by two constraints.
    Fillet_Chamfer_Values& fillet_values(int gco_id, const std::vector<double>& radii,
                                         std::vector<int> numbers = {})
    {
        Fillet_Chamfer_Values v;
        v.gco_id = gco_id;
        v.radii = radii;
        v.value_count = static_cast<int>(radii.size());
        v.numbers = numbers.empty() ? std::vector<int>(radii.size(), 1) : numbers;
        csg_read_state_v4.fillet_chamfer_list.push_back(v);
        return csg_read_state_v4.fillet_chamfer_list.back();
    }

    std::vector<Csg_Operation> ops_of(int id)
    {
        const GCO_Csol* c = static_cast<GCO_Csol*>(block.gco_data[id].entity);
        return std::vector<Csg_Operation>(c->ops, c->ops + c->num_ops);
    }
    // op_values runs parallel to ops, so an inserted operation must bring its own status or the
    // two arrays drift apart.
    std::vector<int> statuses_of(int id)
    {
        const GCO_Csol* c = static_cast<GCO_Csol*>(block.gco_data[id].entity);
        return std::vector<int>(c->op_values, c->op_values + c->num_ops);
    }
    // Keeps the stored order, so the comparisons also check the order in which edges were
    // gathered.
    std::vector<int> edges_of(int id)
    {
        const GCO_Feature_Info* fi = slot_feature_info(&block, id);
        return std::vector<int>(fi->edge_ids, fi->edge_ids + fi->num_edges);
    }
    GCO_Pfill* pfill(int id) { return slot_psol(&block, id)->prim.pfill; }
};

TEST_F(Catia4FeatureSplitTest, FilletRadii252BecomeTwoOperations)
{
    const int e1 = edge(1, 2), e2 = edge(3, 4), e3 = edge(5, 6);
    const int f = fillet(2, {e1, e2, e3});
    // Radii pair with edges by position: e1 has 2, e2 has 5 and e3 has 2. That makes two distinct
    // values, hence one copy.
    fillet_values(f, {2, 5, 2});
    // Slots 50, 51 and 52 hold no entity; here they are only numbers that must come through the
    // split unchanged.
    const int s = csol({{1, 50, 51}, {11, -1, f}, {1, -2, 52}});
    int status = -1;
    split_fillet_chamfer_operations(&block, s, &status);
    EXPECT_EQ(status, 0);
    const int copy = s + 1;
    ASSERT_EQ(block.num_ents, copy + 1);
    // The copy's operation goes in as number 3 and works on -2, the feature's own result. The last
    // operation moves from third to fourth place, so its operand -2 has to become -3; left alone,
    // it would skip the second fillet. The -1 stays, because operation 1 did not move.
    EXPECT_EQ(ops_of(s),
              (std::vector<Csg_Operation>{{1, 50, 51}, {11, -1, f}, {11, -2, copy}, {1, -3, 52}}));
    // Only the inserted operation carries status 1.
    EXPECT_EQ(statuses_of(s), (std::vector<int>{0, 0, 1, 0}));
    // The largest radius stays with the feature's own psol: it was built with 2 and now holds 5,
    // with its text rewritten to six decimals.
    EXPECT_EQ(pfill(f)->radius, 5);
    EXPECT_STREQ(pfill(f)->radius_exp, "5.000000");
    EXPECT_EQ(edges_of(f), std::vector<int>{e2});
    EXPECT_EQ(pfill(copy)->radius, 2);
    EXPECT_STREQ(pfill(copy)->radius_exp, "2.000000");
    EXPECT_EQ(edges_of(copy), (std::vector<int>{e1, e3}));
    EXPECT_EQ(block.gco_data[copy].he_id, 9);
    EXPECT_EQ(block.gco_data[copy].header->entity_type, GCO_PSOL);
}

TEST_F(Catia4FeatureSplitTest, TangentEdgesFollowTheirPickedEdge)
{
    // Picked edges e1 (radius 2) and e2 (radius 5); t1 and t2 continue e1 at
    // both ends, t3 touches nothing.
    const int e1 = edge(1, 2), e2 = edge(7, 8);
    // Two radii make the first two edges the picked ones, and the rest are assigned through shared
    // vertices. Edge t1 (2, 3) meets e1 (1, 2) at vertex 2, and t2 (0, 1) meets it at vertex 1.
    const int t1 = edge(2, 3), t2 = edge(0, 1), t3 = edge(20, 21);
    const int f = fillet(2, {e1, e2, t1, t2, t3});
    fillet_values(f, {2, 5});
    const int s = csol({{11, 60, f}});
    int status = -1;
    split_fillet_chamfer_operations(&block, s, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(edges_of(f), std::vector<int>{e2});
    // t2 comes before t1 although it was listed later: the edge at e1's first vertex precedes the
    // one at its second. t3 appears in neither expected list.
    EXPECT_EQ(edges_of(s + 1), (std::vector<int>{e1, t2, t1}));
    // The feature's operand is the slot id 60, not an earlier result. It stays on the first
    // operation, while the inserted one takes -1.
    EXPECT_EQ(ops_of(s), (std::vector<Csg_Operation>{{11, 60, f}, {11, -1, s + 1}}));
}

TEST_F(Catia4FeatureSplitTest, FilletsLeftAsTheyAre)
{
    struct Case {
        const char* name;
        std::vector<double> radii;
        std::vector<int> numbers;
        int edges;
    };
    // Each case breaks one condition for a split: a single distinct value, a count in numbers that
    // differs from the count of radii, more radii than edges, or just one radius.
    const std::vector<Case> cases = {
        {"equal radii", {2, 2, 2}, {}, 3},
        {"a constraint of two values", {2, 5, 2}, {1, 2}, 3},
        {"three radii on two edges", {2, 5, 2}, {}, 2},
        {"one radius", {4}, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's value record. The block itself is not reset, so ids keep
        // growing and the entity count has to be taken anew for each case.
        reset_csg_read_state_v4();
        std::vector<int> edges;
        // Vertex pairs are disjoint (100-101, 102-103, 104-105), so no edge continues another.
        for (int i = 0; i < c.edges; ++i) edges.push_back(edge(100 + 2 * i, 101 + 2 * i));
        // Radius 7 occurs in none of the radii lists, so any rewriting of the psol would show in
        // the last check.
        const int f = fillet(7, edges);
        fillet_values(f, c.radii, c.numbers);
        const int s = csol({{11, -1, f}});
        const int before = block.num_ents;
        int status = -1;
        split_fillet_chamfer_operations(&block, s, &status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(block.num_ents, before);
        EXPECT_EQ(ops_of(s).size(), 1u);
        EXPECT_EQ(edges_of(f), edges);
        EXPECT_EQ(pfill(f)->radius, 7);
    }
}

TEST_F(Catia4FeatureSplitTest, ChamfersSortedByOffsetsThenAngle)
{
    const int e1 = edge(1, 2), e2 = edge(3, 4), e3 = edge(5, 6);
    const int c = chamfer(1, 1, 0, {e1, e2, e3});
    // Filled by hand because fillet_values sets neither the kind nor the offset and angle lists.
    // Read by position, e1 gets (1, 1, 0), e2 (3, 2, 0) and e3 (3, 3, 0). With equal angles, the
    // offsets alone decide the order here.
    Fillet_Chamfer_Values v;
    v.kind = FEATURE_VALUES_CHAMFER;
    v.gco_id = c;
    v.value_count = 3;
    v.offsets1 = {1, 3, 3};
    v.offsets2 = {1, 2, 3};
    v.angles = {0, 0, 0};
    v.numbers = {1, 1, 1};
    csg_read_state_v4.fillet_chamfer_list.push_back(v);
    const int s = csol({{13, -1, c}});
    int status = -1;
    split_fillet_chamfer_operations(&block, s, &status);
    EXPECT_EQ(status, 0);
    // (3, 3, 0) first, then (3, 2, 0), then (1, 1, 0).
    const GCO_Pchmf* own = slot_psol(&block, c)->prim.pchmf;
    EXPECT_EQ(own->chamfer_type, 1);
    EXPECT_EQ(own->offset2, 3);
    EXPECT_STREQ(own->offset1_exp, "3.000000");
    EXPECT_EQ(edges_of(c), std::vector<int>{e3});
    const GCO_Pchmf* second = slot_psol(&block, s + 1)->prim.pchmf;
    // The type follows the offsets of each psol: 2 where they differ (3 and 2), 1 where they are
    // equal, although all three come from one feature of type 1.
    EXPECT_EQ(second->chamfer_type, 2);
    EXPECT_EQ(second->offset2, 2);
    EXPECT_EQ(edges_of(s + 1), std::vector<int>{e2});
    EXPECT_EQ(slot_psol(&block, s + 2)->prim.pchmf->chamfer_type, 1);
    EXPECT_EQ(edges_of(s + 2), std::vector<int>{e1});
    // The operations form a chain: each inserted chamfer works on the result of the one before it,
    // -1 and then -2.
    EXPECT_EQ(ops_of(s),
              (std::vector<Csg_Operation>{{13, -1, c}, {13, -1, s + 1}, {13, -2, s + 2}}));
}

TEST_F(Catia4FeatureSplitTest, MissingValueRecordStopsTheWalk)
{
    capture_all();
    const int f = fillet(2, {edge(1, 2)});
    const int s = csol({{11, -1, f}});
    // Starts at 0, unlike the other tests, so that the -1 must come from the call.
    int status = 0;
    split_fillet_chamfer_operations(&block, s, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NE(captured().find("ERROR  : fillet/chamfer not found \n"), std::string::npos);
}

// Lays out a 32-byte head with the count as a big-endian 16-bit number at byte 18, then 24 bytes
// per offset with the value at their start. Three offsets give 104 bytes, with values at 32, 56
// and 80.
Bytes thickness_record(const std::vector<double>& offsets)
{
    Bytes d(32 + 24 * offsets.size(), 0);
    put_be16(d, 18, static_cast<int>(offsets.size()));
    for (size_t i = 0; i < offsets.size(); ++i) {
        const Bytes v = model_doubles({offsets[i]}, CATIA4_WORKSTATION);
        std::copy(v.begin(), v.end(), d.begin() + 32 + 24 * i);
    }
    return d;
}

TEST_F(Catia4FeatureSplitTest, ThicknessOffsets113GiveOneCopy)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t primitive = element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 0,
                                                     {{14, thickness_record({1, 1, 3})}});
    // Sixteen bytes end before the count at byte 18, so this record cannot be read.
    const uint32_t short_one =
        element_with_pointers(b, BYTE_FEATURE_PRIMITIVE, 40, 0, {{14, Bytes(16, 0)}});
    load(b);
    // The he_id is the number of the element whose record holds the offsets, which ties the psol
    // to the data loaded above. The arrays have four entries, enough for the largest call.
    auto thickness = [&](int he_id, int faces) {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        fi->num_faces = faces;
        fi->face_ids = static_cast<int32_t*>(std::calloc(faces, sizeof(int32_t)));
        fi->face_flags = static_cast<int32_t*>(std::calloc(faces, sizeof(int32_t)));
        for (int i = 0; i < faces; ++i) fi->face_ids[i] = 70 + i;
        const double offsets[] = {1, 1, 3, 0};
        const char* texts[] = {"1", "1", "3", "0"};
        GCO_Pthck* r = create_pthck(GCO_FEATURE_FULL, fi, offsets, texts);
        free_feature_info(&fi);
        return place_feature_psol(&block, PSOL_THICK, r, he_id, 'n');
    };
    // Four faces: the fourth lies past the constraints and stays with the feature.
    const int t = thickness(static_cast<int>(primitive), 4);
    const int s = csol({{1, 40, 41}, {28, -1, t}});
    int status = -1;
    split_thickness_operations(&block, s, &status);
    EXPECT_EQ(status, 0);
    const int copy = s + 1;
    EXPECT_EQ(ops_of(s), (std::vector<Csg_Operation>{{1, 40, 41}, {28, -1, t}, {28, -2, copy}}));
    // Offset 3 belonged to the third face and moves to index 0 in the copy, since that psol holds
    // only face 72. Its text is the feature's "3", not a six-decimal form as with fillets. The
    // smaller value 1 stays with the feature here.
    const GCO_Pthck* c = slot_psol(&block, copy)->prim.pthck;
    EXPECT_EQ(c->offsets[0], 3);
    EXPECT_STREQ(c->offsets_exp[0], "3");
    const GCO_Feature_Info* own = slot_feature_info(&block, t);
    const GCO_Feature_Info* other = slot_feature_info(&block, copy);
    EXPECT_EQ(std::vector<int>(own->face_ids, own->face_ids + own->num_faces),
              (std::vector<int>{70, 71, 73}));
    EXPECT_EQ(std::vector<int>(other->face_ids, other->face_ids + other->num_faces),
              std::vector<int>{72});

    capture_all();
    const int bad = thickness(static_cast<int>(short_one), 1);
    const int s2 = csol({{28, -1, bad}});
    // status still holds 0 from the first split, so the 1 expected next is set by this call.
    split_thickness_operations(&block, s2, &status);
    EXPECT_EQ(status, 1);
    EXPECT_NE(captured().find("ERROR  : 1 (girsec) - reading thickness " +
                              std::to_string(short_one) + "\n"),
              std::string::npos);
}

} // namespace
