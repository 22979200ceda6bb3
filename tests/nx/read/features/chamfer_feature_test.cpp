// NX chamfers into chamfer primitives: the subtype's texts from the feature's expressions, the
// chamfered edges read with the chamfer suppressed, its faces, and a mirrored chamfer's face
// copied from its source and carried through the mirror; what fails, fails the feature (or the
// body's history when others build on it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <cmath>

#include "gco/copy/block_copy.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/topology_records.h"
#include "nx/read/features/chamfer_feature.h"
#include "nx/read/features/parameter_expressions.h"
#include "platform/nx/features/feature_references.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

// The layer passed to each read. It only has to come back unchanged as the layer_number in the
// primitive's header.
constexpr int LAYER = 3;
// The number of slots in the block, so valid ids run from 0 to 255. Tests about a full block pass
// a smaller capacity to the reader and leave slots_ at this size.
constexpr int CAPACITY = 256;

// Drops const for NX calls that take char* input. The arguments here are string literals, so this
// may only go to parameters that the callee does not write to.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// Copies a list's tags out and then deletes the list, so a caller must not use the list
// afterwards. A null list or a failed count gives an empty vector, and an item that cannot be read
// is skipped, so the result can be shorter than the count.
std::vector<tag_t> items_of(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int n = 0;
    if (list == nullptr || UF_MODL_ask_list_count(list, &n) != 0) return items;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &t) == 0) items.push_back(t);
    }
    UF_MODL_delete_list(&list);
    return items;
}

// The cube's straight edge along x at the y and z given.
tag_t x_edge(tag_t body, double y, double z)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    for (tag_t e : items_of(list)) {
        UF_EVAL_p_t eval = nullptr;
        // An edge without an evaluator is passed over; it does not end the search.
        if (UF_EVAL_initialize(e, &eval) != 0) continue;
        // p holds both ends of the edge: p[0] to p[2] at the lower limit, p[3] to p[5] at the
        // upper. No derivatives are asked for, so d is never looked at.
        double limits[2], p[6], d[3];
        const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[0], p, d) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[1], p + 3, d) == 0;
        // Freed before the comparison, so that the return on a match does not leak the evaluator.
        UF_EVAL_free(eval);
        // Both ends must lie on the given y and z, and their x must differ by 100. For y 0, z 100
        // the edge from (0, 0, 100) to (100, 0, 100) fits, and the absolute difference accepts it
        // in either direction. With no match the caller gets NULL_TAG.
        if (ok &&
            std::fabs(p[1] - y) + std::fabs(p[4] - y) + std::fabs(p[2] - z) + std::fabs(p[5] - z) <
                1e-6 &&
            std::fabs(std::fabs(p[3] - p[0]) - 100) < 1e-6)
            return e;
    }
    return NULL_TAG;
}

// Gives null for an empty slot and for an entity that is not a primitive, so callers can test for
// absence. The id itself is not range checked and must lie within slots.
const GCO_Psol* psol_at(const std::vector<GCO_Data>& slots, int id)
{
    const GCO_Data& s = slots[static_cast<size_t>(id)];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL) return nullptr;
    return static_cast<const GCO_Psol*>(s.entity);
}

// What mirrored_pair hands back: a chamfer really made in NX, the data-only chamfer standing for
// its mirror image, and the mirror set joining the two.
struct Mirrored_Chamfers {
    tag_t source = NULL_TAG, member = NULL_TAG, set = NULL_TAG;
};

// Shares one slot block and one entity count among the helpers. A test builds NX features, turns
// them into records, and calls read, which appends entities from num_ents_ on and puts the
// primitive last. Reading again from the start means emptying the used slots before num_ents_ goes
// back, because the clearing loops run up to num_ents_.
class Chamfer_Feature : public Suppression_Test {
protected:
    // The expression cache outlives a single test, so it is emptied here and again at the end;
    // otherwise expressions cached from an earlier part could be used to evaluate this test's
    // texts.
    void SetUp() override
    {
        Suppression_Test::SetUp();
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        // Covers the whole block and not just the ids below num_ents_, because tests set that
        // count back while slots may still be filled. The entities go before the base class tears
        // down its own state.
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }

    // The reader on the record of the feature among feats, the block full from `capacity` on.
    int read(std::vector<Feat_struc>* feats, tag_t feature, int capacity = CAPACITY)
    {
        // Stays -1 when the feature is not among the records, and is passed on like that.
        int idx = -1;
        for (size_t k = 0; k < feats->size(); ++k)
            if ((*feats)[k].ug_tag == feature) idx = static_cast<int>(k);
        return read_chamfer_feature(feature, LAYER, idx, feats->data(),
                                    static_cast<int>(feats->size()), slots_.data(), capacity,
                                    &num_ents_);
    }

    // Indexed by entity id, so an id found in an entity, such as a face id in feature_info, is
    // directly the position of its slot.
    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid

    // A 100 mm cube from the origin: its block feature and body.
    void cube()
    {
        // The corner is given as numbers but the edge lengths as expression texts, which is why
        // they pass through text().
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("100"), text("100")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
    }
    // Makes a real chamfer in NX, as opposed to feat(NX_FEATURE_CHAMFER), which only makes data.
    // Offsets and angle are expression texts, so "c1=2" names an expression and "2" is a bare
    // value. On failure the test is marked failed and NULL_TAG comes back.
    tag_t chamfer(int subtype, const char* o1, const char* o2, const char* angle,
                  const std::vector<tag_t>& edges)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t e : edges) EXPECT_EQ(UF_MODL_put_list_item(list, e), 0);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_chamfer(subtype, text(o1), text(o2), text(angle), list, &f), 0);
        UF_MODL_delete_list(&list);
        return f;
    }
    // Checks the kind of primitive before touching prim.pchmf, so null means either no primitive
    // at this id or one that is not a chamfer.
    const GCO_Pchmf* pchmf_at(int id)
    {
        const GCO_Psol* p = psol_at(slots_, id);
        if (p == nullptr || p->prim_type != PSOL_CHAMFER) return nullptr;
        return p->prim.pchmf;
    }

    // A chamfer of the cube's edges, and a chamfer as data standing for its mirror in the plane
    // y = 50 (the mirror set's member, chamfering the edge at y 100, z 100), the set registered.
    Mirrored_Chamfers mirrored_pair(const std::vector<tag_t>& edges)
    {
        Mirrored_Chamfers m;
        m.source = chamfer(NX_CHAMFER_SINGLE_OFFSET, "c1=2", "2", "45", edges);
        // Data only, so NX cuts nothing at y 100 and the cube's edge there is still present for
        // the next lookup.
        m.member = feat(NX_FEATURE_CHAMFER, {}, body_);
        EXPECT_EQ(nx_set_chamfer_data(m.member, NX_CHAMFER_SINGLE_OFFSET, "2", "2", "45"), 0);
        // The reference text marks the edge as a chamfered one. Without such a reference the
        // member's read would stop at its edges, before any face is copied.
        references(
            m.member, {x_edge(body_, 100, 100)},
            {nx::reference_text(NX_FEATURE_CHAMFER, nx::Reference_Role::chamfer_edge)->text});
        EXPECT_EQ(nx_create_mirror_set(&m.source, 1, &m.member, 1, &m.set), 0);
        // Reflection in this plane takes y to 100 - y, so a source edge at y 0, z 100 lands on y
        // 100, z 100, the edge the member refers to.
        const double origin[3] = {0, 50, 0}, normal[3] = {0, 1, 0};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
        // The datum plane also gets a feature of its own that holds it as its object.
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_DATUM_PLANE;
        spec.objects = &plane;
        spec.object_count = 1;
        tag_t plane_feature = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &plane_feature), 0);
        // The set gets its plane before it is registered, so that the registered set already knows
        // what to mirror in.
        EXPECT_EQ(nx_set_mirror_set_plane(m.set, plane), 0);
        EXPECT_EQ(register_mirror_set(m.set), 0);
        return m;
    }

    // Both are null until cube() runs; tests that need no geometry never call it.
    tag_t block_ = NULL_TAG, body_ = NULL_TAG;
};

// The same failure has two outcomes: without children just this feature is lost, while with a
// child the body's history is given up, since the child was built on it.
TEST_F(Chamfer_Feature, ParametersNxCannotGiveFailTheFeatureOrTheHistoryWhenOthersBuildOnIt)
{
    struct Case {
        const char* name;
        bool child;
        int expected;
    };
    const Case cases[] = {
        {"no children", false, FEATURE_READ_FAILED},
        {"a child", true, FEATURE_HISTORY_ABANDON},
    };
    for (const Case& c : cases) {
        // A chamfer as data has no parameters to give.
        const tag_t chamfer = feat(NX_FEATURE_CHAMFER);
        std::vector<tag_t> features = {chamfer};
        // The blend names the chamfer as its parent, and that is the only difference between the
        // two cases.
        if (c.child) features.push_back(feat("BLEND", {chamfer}));
        std::vector<Feat_struc> feats = records(features);
        num_ents_ = 1;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, chamfer); });
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_TRUE(has(out, "<FEAT> - Error obtaining CHAMFER parameters for entity " +
                                 std::to_string(chamfer) + "\n"))
            << out;
        // The count, the first free slot and the record are all untouched, so the failure comes
        // before anything is written.
        EXPECT_EQ(num_ents_, 1) << c.name;
        EXPECT_EQ(slots_[1].header, nullptr) << c.name;
        EXPECT_EQ(feats[0].gco_id, 0) << c.name;
    }
}

// Tries four bad calls in turn: an index of 5 with one record, no records at all, no slots, and no
// entity count. Missing records are accepted only in single feature mode, which another test
// covers.
TEST_F(Chamfer_Feature, AChamferWithoutItsRecordOrSlotsIsRefused)
{
    const tag_t chamfer = feat(NX_FEATURE_CHAMFER);
    std::vector<Feat_struc> feats = records({chamfer});
    const std::string out = messages([&] {
        EXPECT_EQ(read_chamfer_feature(chamfer, LAYER, 5, feats.data(), 1, slots_.data(), CAPACITY,
                                       &num_ents_),
                  FEATURE_READ_FAILED);
        EXPECT_EQ(read_chamfer_feature(chamfer, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY,
                                       &num_ents_),
                  FEATURE_READ_FAILED);
        EXPECT_EQ(
            read_chamfer_feature(chamfer, LAYER, 0, feats.data(), 1, nullptr, CAPACITY, &num_ents_),
            FEATURE_READ_FAILED);
        EXPECT_EQ(read_chamfer_feature(chamfer, LAYER, 0, feats.data(), 1, slots_.data(), CAPACITY,
                                       nullptr),
                  FEATURE_READ_FAILED);
    });
    // One report per call, so each of the four is refused by the same check and not by a later
    // failure.
    EXPECT_EQ(reader_filter_test::occurrences(out, "read without its record"), 4) << out;
    EXPECT_EQ(num_ents_, 1);
}

TEST_F(Chamfer_Feature, EachSubtypeTakesItsExpressionsTextsAndTheEdgeAndFaceAsBefore)
{
    struct Case {
        int subtype;
        const char* texts[3];
        const char* expected[3];
        double values[3];
    };
    // Subtype 1 makes one expression, 2 a second for offset 2, 3 a second for the angle; the
    // texts it does not apply stay as NX gives them.
    const Case cases[] = {
        {NX_CHAMFER_SINGLE_OFFSET, {"c1=2", "3", "30"}, {"c1=2", "3", "30"}, {2, 3, 30}},
        {NX_CHAMFER_DOUBLE_OFFSET, {"c1=2", "c2=3", "30"}, {"c1=2", "c2=3", "30"}, {2, 3, 30}},
        {NX_CHAMFER_OFFSET_ANGLE, {"c1=2", "3", "a1=30"}, {"c1=2", "3", "a1=30"}, {2, 3, 30}},
    };
    for (const Case& c : cases) {
        // Every case names its first expression c1 and chamfers the same edge, so each starts with
        // a new part, an empty cache and an uncut cube.
        new_part("chamfer.prt");
        clear_parameter_expression_cache();
        cube();
        const tag_t edge = x_edge(body_, 0, 100);
        ASSERT_NE(edge, NULL_TAG);
        const tag_t f = chamfer(c.subtype, c.texts[0], c.texts[1], c.texts[2], {edge});
        std::vector<Feat_struc> feats = records({block_, f});
        num_ents_ = 1;
        ASSERT_EQ(read(&feats, f), FEATURE_READ) << c.subtype;
        // The primitive is written after the edges and faces it refers to, so it has the last id
        // used.
        const int id = num_ents_ - 1;
        const GCO_Pchmf* p = pchmf_at(id);
        ASSERT_NE(p, nullptr) << c.subtype;
        EXPECT_EQ(p->chamfer_type, c.subtype);
        EXPECT_STREQ(p->offset1_exp, c.expected[0]) << c.subtype;
        EXPECT_STREQ(p->offset2_exp, c.expected[1]) << c.subtype;
        EXPECT_STREQ(p->angle_exp, c.expected[2]) << c.subtype;
        // Values come from the number in the text, with or without a name: "c2=3" and "3" both
        // give 3. This holds too for the texts the subtype does not apply, such as the angle 30
        // for a single offset.
        EXPECT_DOUBLE_EQ(p->offset1, c.values[0]);
        EXPECT_DOUBLE_EQ(p->offset2, c.values[1]);
        EXPECT_DOUBLE_EQ(p->angle, c.values[2]);
        // The chamfered edge read as it stood before the chamfer, the chamfer's one face.
        ASSERT_EQ(p->feature_info->num_edges, 1);
        const int e = p->feature_info->edge_ids[0];
        EXPECT_EQ(slots_[static_cast<size_t>(e)].header->entity_type, GCO_EDGE);
        ASSERT_EQ(p->feature_info->num_feat_faces, 1);
        const int face = p->feature_info->feat_face_ids[0];
        EXPECT_EQ(slots_[static_cast<size_t>(face)].header->entity_type, GCO_FACE);
        EXPECT_LT(slots_[static_cast<size_t>(face)].he_id, 0) << "the face's slots negated";
        // The primitive: the feature's entity, its tag the he_id, on the body's layer.
        EXPECT_EQ(feats[1].gco_id, id);
        EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, static_cast<int>(f));
        EXPECT_EQ(slots_[static_cast<size_t>(id)].header->layer_number, LAYER);
        EXPECT_EQ(slots_[static_cast<size_t>(id)].header->usage, 'g');
        // The reader suppresses the chamfer to see the original edges, so both its own flag and
        // the state in NX must be back to unsuppressed afterwards.
        EXPECT_EQ(feats[1].suppressed, 0);
        EXPECT_EQ(suppressed(f), 0) << "the chamfer is back";
        // Empties the slots this case used, because the next case starts writing at id 1 again.
        for (int k = 1; k < num_ents_; ++k) remove_gco_entity(slots_.data(), k);
        UF_PART_close_all();
    }
}

TEST_F(Chamfer_Feature, AnExpressionOtherThanTheParameterIsReportedAndTheParameterKept)
{
    cube();
    // The cache of expressions is filled before the chamfer makes its own: its text is then
    // evaluated as the number after its "=", 2, while the expression stands at 2.1.
    evaluate_parameter_expression("1");
    const tag_t f =
        chamfer(NX_CHAMFER_SINGLE_OFFSET, "c1=2+0.1", "3", "30", {x_edge(body_, 0, 100)});
    std::vector<Feat_struc> feats = records({block_, f});
    debug_on();
    int result = -5;
    const std::string out = messages([&] { result = read(&feats, f); });
    ASSERT_EQ(result, FEATURE_READ);
    // With the chamfer back, the edges it made are traced.
    EXPECT_TRUE(has(out, "<FEAT> -   No of Edges in Feature = ")) << out;
    // The zero form also contains the text looked for just before, so only this second check shows
    // that edges were really found.
    EXPECT_FALSE(has(out, "<FEAT> -   No of Edges in Feature = 0 tags:")) << out;
    // The expression's own value, 2.1, comes first and the parameter kept, 2.0, second.
    EXPECT_TRUE(has(out, "<ERROR> -     exp[0] (offset 1) string = c1=2+0.1 value = 2.100000 != "
                         "2.000000 \n"))
        << out;
    const GCO_Pchmf* p = pchmf_at(num_ents_ - 1);
    ASSERT_NE(p, nullptr);
    // The mismatch is only reported: the number stays as evaluated and the text keeps its full
    // form, including the "+0.1".
    EXPECT_DOUBLE_EQ(p->offset1, 2.0);
    EXPECT_STREQ(p->offset1_exp, "c1=2+0.1");
}

// Parameters are readable here, so the read gets past them and fails at the edges instead. As with
// missing parameters, a child turns the failed feature into an abandoned history.
TEST_F(Chamfer_Feature, NoReadableEdgeFailsTheFeatureOrTheHistoryWhenOthersBuildOnIt)
{
    cube();
    for (bool child : {false, true}) {
        // A chamfer as data: parameters, no edges among its references.
        const tag_t f = feat(NX_FEATURE_CHAMFER, {}, body_);
        ASSERT_EQ(nx_set_chamfer_data(f, NX_CHAMFER_SINGLE_OFFSET, "2", "2", "45"), 0);
        // The chamfer does have a reference, but to the body, so having some reference is not
        // enough.
        references(f, {body_}, {"Target Body"});
        std::vector<tag_t> features = {f};
        if (child) features.push_back(feat("BLEND", {f}, body_));
        std::vector<Feat_struc> feats = records(features);
        num_ents_ = 1;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, f); });
        EXPECT_EQ(result, child ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED);
        EXPECT_TRUE(has(out, "<FEAT> - Error - unable to get edge details for chamfer\n")) << out;
        EXPECT_EQ(feats[0].gco_id, 0);
        // Whatever the read may have written before it failed, none of it may be a primitive.
        for (int k = 1; k < num_ents_; ++k) EXPECT_EQ(psol_at(slots_, k), nullptr);
    }
}

TEST_F(Chamfer_Feature, AloneTheChamferIsMadeWithoutEdgesOrFacesAndNothingIsSuppressed)
{
    cube();
    const tag_t f =
        chamfer(NX_CHAMFER_DOUBLE_OFFSET, "c1=2", "c2=3", "30", {x_edge(body_, 0, 100)});
    // In this mode the reader works without feature records, so the null array and zero count
    // below are valid input.
    nx_reader_state.single_feature_mode = 1;
    int result = -5;
    // The journal lists the NX calls made during the read, which lets the checks at the end prove
    // that certain calls were not made.
    const std::string journal = journal_of([&] {
        result = read_chamfer_feature(f, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY, &num_ents_);
    });
    ASSERT_EQ(result, FEATURE_READ);
    // Slot 0 is counted from the start, so 2 means that exactly one entity was added, at id 1.
    EXPECT_EQ(num_ents_, 2) << "the primitive alone";
    const GCO_Pchmf* p = pchmf_at(1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->feature_info->num_edges, 0);
    EXPECT_EQ(p->feature_info->num_feat_faces, 0);
    EXPECT_STREQ(p->offset2_exp, "c2=3");
    // Edges are read by suppressing the chamfer and asking for its references, so no such calls
    // means that the part was left alone.
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0);
    EXPECT_EQ(calls(journal, "UF_MODL_ask_references_of_features"), 0);
}

TEST_F(Chamfer_Feature, AFullBlockFailsTheFeatureAndWritesNoPrimitive)
{
    cube();
    // A chamfer as data: its edge is read, it has no faces of its own.
    const tag_t f = feat(NX_FEATURE_CHAMFER, {}, body_);
    ASSERT_EQ(nx_set_chamfer_data(f, NX_CHAMFER_SINGLE_OFFSET, "2", "2", "45"), 0);
    references(f, {x_edge(body_, 100, 100)},
               {nx::reference_text(NX_FEATURE_CHAMFER, nx::Reference_Role::chamfer_edge)->text});
    const tag_t child = feat("BLEND", {f}, body_);
    // What a read with room takes: the edge read, then the primitive.
    std::vector<Feat_struc> feats = records({f, child});
    ASSERT_EQ(read(&feats, f), FEATURE_READ);
    // The id the primitive got, and so also the capacity that just excludes it. If the edge took
    // ids 1 to 4, the primitive is at 5, num_ents_ is 6 and used is 5: a block of 5 slots holds
    // the edge and nothing more.
    const int used = num_ents_ - 1;
    // Frees the entities up to num_ents_ and then resets every slot, so it must run before
    // num_ents_ is set back, or entities would be dropped without being freed.
    const auto clear = [this] {
        for (int k = 1; k < num_ents_; ++k) remove_gco_entity(slots_.data(), k);
        for (GCO_Data& s : slots_) s = GCO_Data{};
    };
    clear();
    struct Case {
        bool with_child;
        int expected;
    };
    for (const Case& c : {Case{false, FEATURE_READ_FAILED}, Case{true, FEATURE_HISTORY_ABANDON}}) {
        std::vector<Feat_struc> again = records({f, child});
        // The blend still exists in the part; only the record forgets it. The outcome therefore
        // depends on the record's child_tags and not on a new query to NX.
        if (!c.with_child) again[0].child_tags.clear();
        num_ents_ = 1;
        // Room for the edge, none for the primitive.
        int result = 0;
        const std::string out = messages([&] { result = read(&again, f, used); });
        EXPECT_EQ(result, c.expected) << out;
        EXPECT_EQ(num_ents_, used) << "the edge read, no primitive";
        EXPECT_EQ(again[0].gco_id, 0);
        EXPECT_TRUE(has(out, "<FEAT> - Error - no room for the chamfer primitive of " +
                                 std::to_string(f) + "\n"))
            << out;
        clear();
    }
    // Alone, too.
    nx_reader_state.single_feature_mode = 1;
    num_ents_ = 1;
    // With a capacity of 1 the only slot is the one already counted, so even id 1 is out of range.
    // The blend built on f makes no difference here, since there is no record to name it.
    EXPECT_EQ(read_chamfer_feature(f, LAYER, 0, nullptr, 0, slots_.data(), 1, &num_ents_),
              FEATURE_READ_FAILED);
    EXPECT_EQ(num_ents_, 1);
    EXPECT_EQ(slots_[1].header, nullptr);
}

TEST_F(Chamfer_Feature, AMirroredChamferTakesAMirroredCopyOfItsSourcesFace)
{
    cube();
    const Mirrored_Chamfers m = mirrored_pair({x_edge(body_, 0, 100)});
    std::vector<Feat_struc> feats = records({block_, m.source, m.member});
    // The source has to be read first, as the member's face is copied from the entities this read
    // leaves in the block.
    ASSERT_EQ(read(&feats, m.source), FEATURE_READ);
    const GCO_Pchmf* source = pchmf_at(feats[1].gco_id);
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(source->feature_info->num_feat_faces, 1);
    const int face = source->feature_info->feat_face_ids[0];
    int low = 0, high = 0;
    // The face and the entities belonging to it fill the ids low to high without a gap, which is
    // what lets a copy be described by one shift.
    ASSERT_EQ(get_face_id_range(slots_.data(), face, &low, &high, num_ents_), 0);
    const int first = num_ents_;
    ASSERT_EQ(read(&feats, m.member), FEATURE_READ);
    // The member's edge, then the copy of the range, then its primitive.
    const GCO_Pchmf* member = pchmf_at(feats[2].gco_id);
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(member->feature_info->num_feat_faces, 1);
    // The copy ends right before the primitive. With low 6, high 15 and the primitive at 40, the
    // ten copies take ids 30 to 39, so copy_first is 30 and shift is 24.
    const int copy_first = feats[2].gco_id - (high - low + 1);
    // The copy must lie entirely in slots added by the member's read, not over entities that were
    // there before.
    ASSERT_GE(copy_first, first);
    const int shift = copy_first - low;
    const int copy = member->feature_info->feat_face_ids[0];
    EXPECT_EQ(copy, face + shift);
    const auto* f0 = static_cast<const GCO_Face*>(slots_[static_cast<size_t>(face)].entity);
    const auto* f1 = static_cast<const GCO_Face*>(slots_[static_cast<size_t>(copy)].entity);
    ASSERT_NE(f1, nullptr);
    // References inside the copied range move by the same shift as the ids, so the copied face
    // uses its own surface and edges and none of the source's.
    EXPECT_EQ(f1->surfid, f0->surfid + shift);
    for (size_t k = 0; k < face_entry_count(f0); ++k)
        EXPECT_EQ(f1->edgeptr[k], f0->edgeptr[k] + shift) << k;
    // Every vertex of the copy is its source's mirrored in y = 50; its edges name the copies.
    int vertices = 0;
    for (int id = low; id <= high; ++id) {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        const GCO_Data& c = slots_[static_cast<size_t>(id + shift)];
        // Copies keep the order of the originals, so the entity at id + shift always has the type
        // of the one at id.
        ASSERT_EQ(c.header->entity_type, s.header->entity_type) << id;
        EXPECT_EQ(c.he_id, 0) << id;
        if (s.header->entity_type == GCO_VERTEX) {
            const Vec3 a = static_cast<const GCO_Vertex*>(s.entity)->org;
            const Vec3 b = static_cast<const GCO_Vertex*>(c.entity)->org;
            EXPECT_NEAR(b.x, a.x, 1e-9);
            // Mirroring in y = 50 gives 2 * 50 - y: a vertex at y 0 goes to 100 and one at y 2
            // goes to 98, while x and z stay.
            EXPECT_NEAR(b.y, 100 - a.y, 1e-9);
            EXPECT_NEAR(b.z, a.z, 1e-9);
            ++vertices;
        } else if (s.header->entity_type == GCO_EDGE) {
            const auto* a = static_cast<const GCO_Edge*>(s.entity);
            const auto* b = static_cast<const GCO_Edge*>(c.entity);
            EXPECT_EQ(b->curvid, a->curvid + shift);
            EXPECT_EQ(b->vertid[0], a->vertid[0] + shift);
            EXPECT_EQ(b->vertid[1], a->vertid[1] + shift);
            // The edge must name the copied face; the source's id here would tie the two faces
            // together.
            EXPECT_EQ(b->faceid[0], copy);
        }
    }
    // Keeps the loop from passing without having compared any vertices.
    EXPECT_GE(vertices, 3);
    EXPECT_LT(slots_[static_cast<size_t>(face)].he_id, 0) << "the source's face as it was read";
}

TEST_F(Chamfer_Feature, AMirroredChamferWhoseSourceHoldsTwoFacesGetsNoFace)
{
    cube();
    // Two edges in one chamfer make two faces, which leaves no single face to copy.
    const Mirrored_Chamfers m = mirrored_pair({x_edge(body_, 0, 100), x_edge(body_, 0, 0)});
    std::vector<Feat_struc> feats = records({block_, m.source, m.member});
    ASSERT_EQ(read(&feats, m.source), FEATURE_READ);
    ASSERT_EQ(pchmf_at(feats[1].gco_id)->feature_info->num_feat_faces, 2);
    const int before = num_ents_;
    ASSERT_EQ(read(&feats, m.member), FEATURE_READ);
    const GCO_Pchmf* member = pchmf_at(feats[2].gco_id);
    ASSERT_NE(member, nullptr);
    ASSERT_EQ(member->feature_info->num_feat_faces, 1);
    // The member still counts one face, but its id is -1, so code that walks feat_face_ids must
    // test for that before using it as a slot index.
    EXPECT_EQ(member->feature_info->feat_face_ids[0], -1);
    // Its edge read, its primitive; nothing copied.
    for (int id = before; id < num_ents_; ++id)
        EXPECT_NE(slots_[static_cast<size_t>(id)].header->entity_type, GCO_FACE) << id;
}
TEST_F(Chamfer_Feature, AMirroredCopyWithoutRoomFailsTheFeatureAndCopiesNothing)
{
    cube();
    const Mirrored_Chamfers m = mirrored_pair({x_edge(body_, 0, 100)});
    std::vector<Feat_struc> feats = records({block_, m.source, m.member});
    ASSERT_EQ(read(&feats, m.source), FEATURE_READ);
    const GCO_Pchmf* source = pchmf_at(feats[1].gco_id);
    int low = 0, high = 0;
    ASSERT_EQ(get_face_id_range(slots_.data(), source->feature_info->feat_face_ids[0], &low, &high,
                                num_ents_),
              0);
    // Room for the member's edge and all of the copy but its last slot.
    const int before = num_ents_;
    // The trial read works on a copy of the records, so feats[2].gco_id is still 0 for the check
    // at the end.
    std::vector<Feat_struc> probe = feats;
    ASSERT_EQ(read(&probe, m.member), FEATURE_READ);
    // What the trial added, less the copied range and the one primitive. If 15 slots were added
    // and the range is 10 long, the edge took 4.
    const int edge_slots = num_ents_ - before - (high - low + 1) - 1;
    // The entities are freed before their slots are reset, and num_ents_ goes back last because
    // both loops depend on it.
    for (int k = before; k < num_ents_; ++k) remove_gco_entity(slots_.data(), k);
    for (int k = before; k < num_ents_; ++k) slots_[static_cast<size_t>(k)] = GCO_Data{};
    num_ents_ = before;
    int result = 0;
    // The range needs high - low + 1 slots and gets one fewer, so for a range of 10 there is room
    // for 9 after the edge. The copy must be refused as a whole and not stop part way.
    const std::string out =
        messages([&] { result = read(&feats, m.member, before + edge_slots + (high - low)); });
    EXPECT_EQ(result, FEATURE_READ_FAILED) << out;
    EXPECT_EQ(num_ents_, before + edge_slots) << "the edge read, nothing copied";
    EXPECT_TRUE(has(out, "no room to copy face")) << out;
    EXPECT_EQ(feats[2].gco_id, 0);
}

// Runs in single feature mode, where the expressions are the only thing left to query after the
// parameters, so each outcome comes from the injected fault alone.
TEST_F(Chamfer_Feature, AFailedQueryOnTheWayIsReportedAndLeavesTheChamferPartlyRead)
{
    cube();
    const tag_t f =
        chamfer(NX_CHAMFER_DOUBLE_OFFSET, "c1=2", "c2=3", "30", {x_edge(body_, 0, 100)});
    struct Case {
        const char* fault;
        const char* report;
        int expected;
    };
    // Alone, the last expression query decides; the text of a failed string query stays NX's.
    const Case cases[] = {
        {"UF_MODL_ask_exp_tag_value=ifail:947002@1+", "Failure to ask expression 1 value",
         FEATURE_READ_PARTLY},
        {"UF_MODL_ask_exp_tag_string=ifail:947002@1", "Failure to ask expression 0 string",
         FEATURE_READ},
        {"UF_MODL_ask_exps_of_feature=ifail:947002@1", "Failure to ask expressions of feature",
         FEATURE_READ_PARTLY},
    };
    nx_reader_state.single_feature_mode = 1;
    for (const Case& c : cases) {
        // Removes the previous case's fault, so that only one is active at a time.
        nx_clear_faults();
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        num_ents_ = 1;
        int result = -5;
        const std::string out = messages([&] {
            result =
                read_chamfer_feature(f, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY, &num_ents_);
        });
        EXPECT_EQ(result, c.expected) << c.fault << out;
        EXPECT_TRUE(has(out, c.report)) << c.fault << out;
        const GCO_Pchmf* p = pchmf_at(1);
        ASSERT_NE(p, nullptr) << c.fault;
        // The parameters do not depend on the failed queries: text and value are complete even
        // when the result is only a partial read.
        EXPECT_STREQ(p->offset1_exp, "c1=2") << c.fault;
        EXPECT_DOUBLE_EQ(p->offset2, 3.0) << c.fault;
        EXPECT_FALSE(has(out, "<ERROR>")) << "nothing to compare with: " << out;
        // Each case writes its primitive to id 1 again, so the slot is freed and reset here.
        remove_gco_entity(slots_.data(), 1);
        slots_[1] = GCO_Data{};
    }
}

TEST_F(Chamfer_Feature, AChamferNxWillNotBringBackIsReportedAndStaysMarkedSuppressed)
{
    cube();
    const tag_t f = chamfer(NX_CHAMFER_SINGLE_OFFSET, "c1=2", "3", "30", {x_edge(body_, 0, 100)});
    std::vector<Feat_struc> feats = records({block_, f});
    debug_on();
    // Only the step that restores the chamfer fails; suppressing it and reading its edges work as
    // usual.
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947002@1"), 0);
    int result = -5;
    const std::string out = messages([&] { result = read(&feats, f); });
    // A chamfer that stays suppressed does not fail the read; it shows only in the report and in
    // the record's flag.
    EXPECT_EQ(result, FEATURE_READ) << out;
    EXPECT_TRUE(has(out, "<FEAT> - Unsuppressing previously suppressed features \n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> - ERROR failure unsuppressing feature 1\n")) << out;
    EXPECT_EQ(feats[1].suppressed, 1);
    // With the debug traces: the parameters, the chamfer's own edges and faces.
    EXPECT_TRUE(has(out, "<FEAT> -   Chamfer Sub_type = 1\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   Chamfer Offset1 = c1=2\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   No of Edges in Feature = ")) << out;
    // Left suppressed, the chamfer has no faces in the body.
    EXPECT_TRUE(has(out, "<FEAT> -   No of Faces in Feature = 0 tags:\n")) << out;
    // The expression and the parameter agree at 2, so this is a plain trace and not the error line
    // given for a mismatch.
    EXPECT_TRUE(has(out, "<FEAT> -     exp[0] (offset 1) string = c1=2 value = 2.000000\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   off1 = 2.000000, off2 = 3.000000, off_angle = 30.000000\n"))
        << out;
}

TEST_F(Chamfer_Feature, MemoryRunningOutGivesTheMirroredCopyUpWholeAndLeavesNoSlot)
{
    cube();
    const Mirrored_Chamfers m = mirrored_pair({x_edge(body_, 0, 100)});
    std::vector<Feat_struc> feats = records({block_, m.source, m.member});
    ASSERT_EQ(read(&feats, m.source), FEATURE_READ);
    const int before = num_ents_;
    // Frees what was added and then resets the slots up to the end of the block, so the next
    // attempt starts from the state right after the source's read.
    const auto clear_from_before = [&] {
        for (int k = before; k < num_ents_; ++k) remove_gco_entity(slots_.data(), k);
        for (int k = before; k < CAPACITY; ++k) slots_[static_cast<size_t>(k)] = GCO_Data{};
        num_ents_ = before;
    };
    // What the member's read allocates with room and memory.
    constexpr long plenty = 1L << 40;
    // A budget far above what one read needs, so nothing fails and the amount it drops by is the
    // number of allocations made.
    gco_fail_allocations_after(plenty);
    std::vector<Feat_struc> probe = feats;
    ASSERT_EQ(read(&probe, m.member), FEATURE_READ);
    // Taken before the limit is lifted, as that call changes the counter.
    const long used = plenty - gco_allocations_left;
    gco_fail_allocations_after(-1);
    // The id of the primitive in the complete read, which is also one past the last copied entity.
    const int copied_end = num_ents_ - 1;
    clear_from_before();
    // Memory refused from ever earlier on: first the primitive fails, then a copy.
    bool primitive_failed = false, copy_failed = false;
    // Each round allows one allocation fewer. If the full read makes 50, the first round allows 49
    // and refuses the last one, so failures move backwards from the primitive into the copy, and
    // the loop ends at the first failed copy.
    for (long n = used - 1; n >= 0 && !copy_failed; --n) {
        std::vector<Feat_struc> again = feats;
        // Without children, each failure gives FEATURE_READ_FAILED, so one expected value serves
        // all rounds.
        again[2].child_tags.clear();
        int result = 0;
        gco_fail_allocations_after(n);
        const std::string out = messages([&] { result = read(&again, m.member); });
        // The limit is lifted right after the read, so that it cannot reach into the checks and
        // the cleanup.
        gco_fail_allocations_after(-1);
        EXPECT_EQ(result, FEATURE_READ_FAILED) << n;
        primitive_failed |= has(out, "no memory for the chamfer primitive");
        // Both messages are required: one names the mirrored chamfer, the other the entity whose
        // copy failed, which together tell this failure from others during the read.
        if (has(out, "for mirrored chamfer\n") && has(out, "<FEAT> - Error copying ent (gco id ")) {
            copy_failed = true;
            // Copies made before the failure are given back, so the count falls below the end of a
            // complete copy and the slots from there on are empty.
            EXPECT_LT(num_ents_, copied_end) << "the copies given back";
            for (int k = num_ents_; k < copied_end; ++k)
                EXPECT_EQ(slots_[static_cast<size_t>(k)].header, nullptr) << k;
        }
        clear_from_before();
    }
    // The loop would also end quietly if neither failure ever appeared, so both must have been
    // seen.
    EXPECT_TRUE(primitive_failed);
    EXPECT_TRUE(copy_failed);
}
} // namespace
