// A mirrored extrusion whose source was read: new mirrored contour curves (he_id 0) and a
// mirrored copy of the source's linear sweep naming them, nothing asked of the feature; without
// room, or when a copy cannot be made, the feature fails and nothing is left in the block; a
// member whose source was not read is read from NX.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 4;
constexpr int CAPACITY = 32;
constexpr int FIRST_FREE = 4; // 0 the body's solid, 1 and 2 the source's curves, 3 its psol
constexpr double TOL = 1e-9;

const GCO_Plswp* plswp_at(const std::vector<GCO_Data>& slots, int id)
{
    const GCO_Data& s = slots[static_cast<size_t>(id)];
    if (s.header == nullptr || s.header->entity_type != GCO_PSOL || s.entity == nullptr)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(s.entity);
    return psol->prim_type == PSOL_PRISM ? psol->prim.plswp : nullptr;
}

// A two-point string's points.
std::vector<double> points_of(const GCO_Data& s)
{
    const auto* str = static_cast<const GCO_String*>(s.entity);
    const GCO_String_Section& sec = str->sections[0];
    return std::vector<double>(sec.points, sec.points + 3 * sec.npts);
}

class Mirrored_Extrusion : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        slots_.assign(CAPACITY, GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr});
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("100"),
                            const_cast<char*>("100")};
        tag_t block = NULL_TAG, body = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block, &body), 0);
        source_ = feat(NX_FEATURE_EXTRUSION, {}, body, "EXTRUDED(1)");
        member_ = feat(NX_FEATURE_EXTRUSION, {}, body, "EXTRUDED(3)");
        ASSERT_EQ(nx_create_mirror_set(&source_, 1, &member_, 1, &set_), 0);
        // The mirror plane y = 50.
        const double origin[3] = {0, 50, 0}, normal[3] = {0, 1, 0};
        tag_t plane = NULL_TAG;
        ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &plane), 0);
        Nx_Feature_Spec spec;
        spec.kind = NX_FEATURE_DATUM_PLANE;
        spec.objects = &plane;
        spec.object_count = 1;
        tag_t plane_feature = NULL_TAG;
        ASSERT_EQ(nx_create_feature(&spec, &plane_feature), 0);
        ASSERT_EQ(nx_set_mirror_set_plane(set_, plane), 0);
        ASSERT_EQ(register_mirror_set(set_), 0);
        feats_ = records({source_, set_, member_});
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        Suppression_Test::TearDown();
    }

    void put(int id, int type, void* record, int he_id)
    {
        GCO_Data& s = slots_[static_cast<size_t>(id)];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'g');
        s.entity = record;
        s.he_id = he_id;
    }

    // The source as its reader left it: two strings in the plane y = 10, a linear sweep of 0..5
    // along +y on that plane naming them.
    void read_source()
    {
        const double a[6] = {0, 10, 0, 10, 10, 0}, b[6] = {10, 10, 0, 0, 10, 4};
        put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, a, GCO_STRING_END), 501);
        put(2, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, b, GCO_STRING_END), 502);
        const int32_t counts[1] = {2}, ids[2] = {1, 2};
        const Plane_Frame plane{{0, 10, 0}, {1, 0, 0}, {0, 0, 1}};
        const Plane_Frame start = plane, end{{0, 15, 0}, {1, 0, 0}, {0, 0, 1}};
        GCO_Cont_Def* contour = build_cont_def(1, counts, ids, 1, &plane);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
        const Vec3 dir{0, 1, 0};
        const Plswp_Limits limits{1, {0, "0"}, {5, "5"}, &start, &end};
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        psol->prim.plswp = create_plswp(GCO_FEATURE_FULL, fi, contour, &dir, &limits, {0, "0.0"},
                                        {0, "0.0"}, {0, "0.0"}, 0);
        free_cont_def(&contour);
        free_feature_info(&fi);
        put(3, GCO_PSOL, psol, static_cast<int>(source_));
        feats_[0].gco_id = 3;
        num_ents_ = FIRST_FREE;
    }

    int read_member(int capacity = CAPACITY, std::string* journal = nullptr)
    {
        int result = 0;
        const std::string j = journal_of([&] {
            result = get_extruded_feature_info(member_, LAYER, 2, feats_.data(),
                                               static_cast<int>(feats_.size()), slots_.data(),
                                               capacity, &num_ents_, &prim_ops_);
        });
        if (journal != nullptr) *journal = j;
        return result;
    }

    // The swept span along y: the contour plane's y moved by the direction's y at each limit.
    static std::vector<double> span_of(const GCO_Plswp& s)
    {
        std::vector<double> span = {s.contour->plane.origin.y + s.direction.y * s.start_dist,
                                    s.contour->plane.origin.y + s.direction.y * s.end_dist};
        std::sort(span.begin(), span.end());
        return span;
    }

    std::vector<GCO_Data> slots_;
    std::vector<Feat_struc> feats_;
    tag_t source_ = NULL_TAG, member_ = NULL_TAG, set_ = NULL_TAG;
    int num_ents_ = 1;
    int prim_ops_ = 0;
};

TEST_F(Mirrored_Extrusion, TheSourcesCurvesAndSweepAreCopiedAndMirroredNothingAsked)
{
    read_source();
    std::string journal;
    ASSERT_EQ(read_member(CAPACITY, &journal), FEATURE_READ);
    ASSERT_EQ(num_ents_, FIRST_FREE + 3);
    // The curves: copies in the new slots, y mirrored in y = 50, he_id 0; the sources unchanged.
    for (int k = 0; k < 2; ++k) {
        const GCO_Data& copy = slots_[static_cast<size_t>(FIRST_FREE + k)];
        ASSERT_NE(copy.header, nullptr);
        EXPECT_EQ(copy.header->entity_type, GCO_STRING);
        EXPECT_EQ(copy.he_id, 0);
        const std::vector<double> p = points_of(slots_[static_cast<size_t>(1 + k)]);
        const std::vector<double> q = points_of(copy);
        ASSERT_EQ(q.size(), p.size());
        for (size_t i = 0; i < p.size(); i += 3) {
            EXPECT_NEAR(q[i], p[i], TOL);
            EXPECT_NEAR(q[i + 1], 100 - p[i + 1], TOL);
            EXPECT_NEAR(q[i + 2], p[i + 2], TOL);
        }
        EXPECT_NEAR(p[1], 10, TOL) << "the source's curve as it was";
    }
    // The sweep: the copy names the new curves and sweeps the mirrored span, y 85..90.
    const int id = FIRST_FREE + 2;
    const GCO_Plswp* copy = plswp_at(slots_, id);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, static_cast<int>(member_));
    EXPECT_EQ(feats_[2].gco_id, id);
    ASSERT_EQ(copy->contour->num_sols, 1);
    const GCO_Cont_Dom* dom = copy->contour->sols[0]->doms[0];
    ASSERT_EQ(dom->num_curves, 2);
    EXPECT_EQ(dom->curve_ids[0], FIRST_FREE);
    EXPECT_EQ(dom->curve_ids[1], FIRST_FREE + 1);
    EXPECT_NEAR(copy->contour->plane.origin.y, 90, TOL);
    EXPECT_EQ(span_of(*copy), (std::vector<double>{85, 90}));
    const GCO_Plswp* source = plswp_at(slots_, 3);
    EXPECT_EQ(source->contour->sols[0]->doms[0]->curve_ids[0], 1) << "the source keeps its own";
    EXPECT_EQ(span_of(*source), (std::vector<double>{10, 15}));
    // Nothing asked of the member, nothing suppressed.
    EXPECT_EQ(calls(journal, "UF_MODL_ask_extrusion"), 0) << journal;
    EXPECT_EQ(calls(journal, "UF_MODL_ask_sweep_curves"), 0) << journal;
    EXPECT_EQ(calls(journal, "UF_MODL_suppress_feature"), 0) << journal;
    EXPECT_EQ(calls_naming(journal, "UF_MODL_ask_references_of_features", member_), 0) << journal;
}

// Room for the curves but not the psol: the feature fails, nothing written at or past capacity.
TEST_F(Mirrored_Extrusion, WithoutRoomForEveryCopyNothingIsCopied)
{
    read_source();
    std::string log;
    log = messages([&] { EXPECT_EQ(read_member(FIRST_FREE + 2), FEATURE_READ_FAILED); });
    EXPECT_EQ(num_ents_, FIRST_FREE);
    EXPECT_EQ(slots_[FIRST_FREE].header, nullptr);
    EXPECT_EQ(feats_[2].gco_id, 0);
    EXPECT_TRUE(has(log, "no room to copy the mirrored extrusion")) << log;
}

// Memory running out at every point of the copy: either the whole copy is made or the feature
// fails with no slot left behind and the record untouched.
TEST_F(Mirrored_Extrusion, ACopyThatCannotBeMadeLeavesNoSlot)
{
    read_source();
    int failures = 0;
    for (long allowed = 0; allowed < 400; ++allowed) {
        num_ents_ = FIRST_FREE;
        feats_[2].gco_id = 0;
        int result = 0;
        const std::string log = messages([&] {
            gco_fail_allocations_after(allowed);
            result = read_member();
            gco_fail_allocations_after(-1);
        });
        if (result == FEATURE_READ) break;
        if (result == FEATURE_READ_PARTLY) { // a mirror that ran out: the copies kept, flagged
            for (int id = FIRST_FREE; id < num_ents_; ++id) remove_gco_entity(slots_.data(), id);
            continue;
        }
        ++failures;
        EXPECT_EQ(result, FEATURE_READ_FAILED) << allowed;
        EXPECT_EQ(num_ents_, FIRST_FREE) << allowed;
        for (int id = FIRST_FREE; id < FIRST_FREE + 3; ++id)
            EXPECT_EQ(slots_[static_cast<size_t>(id)].header, nullptr) << allowed << " " << id;
        EXPECT_EQ(feats_[2].gco_id, 0) << allowed;
        EXPECT_TRUE(has(log, " for mirrored feature\n")) << log;
    }
    EXPECT_GT(failures, 2) << "the copy runs out of memory on its way";
    EXPECT_EQ(num_ents_, FIRST_FREE + 3);
}

// A member whose source has no primitive yet is read from NX: its extrusion is asked.
TEST_F(Mirrored_Extrusion, AMemberWhoseSourceWasNotReadIsReadFromNx)
{
    num_ents_ = FIRST_FREE;
    std::string journal;
    read_member(CAPACITY, &journal);
    EXPECT_GE(calls(journal, "UF_MODL_ask_extrusion"), 1) << journal;
}

} // namespace
