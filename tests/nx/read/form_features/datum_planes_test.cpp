// DATUM_PLANE features as ZID planes: the origin converted between the part's units and the
// output's, the axes chosen from the normal, and the plane of a feature's DATUM_PLANE parent
// read once into the block and found again for every later feature on it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/form_features/datum_planes.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_datums.h"
#include "runtime/settings.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 7;
// The real length of slots_. The tests reach only slots 2 and 3, and a smaller capacity can be
// passed to parent_plane to make the block look full while the memory behind it still exists.
constexpr int CAPACITY = 16;
constexpr double TOL = 1e-12;

// Keeps both unit factors at 1 unless a test changes them, so coordinates come through unscaled
// and can be compared exactly, and holds the block and counters that the parent lookup updates.
class Datum_Planes : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        // Both factors are globals that outlive the test. Without the save here and the restore in
        // TearDown, a later test in the same process would convert with whatever the last case
        // left.
        saved_part_ = part_units_factor;
        saved_units_ = units_factor;
        part_units_factor = 1;
        units_factor = 1;
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        // Goes through all the slots rather than the first num_ents_, so cleaning up does not
        // depend on the count under test. Slots a test never filled are passed too.
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        part_units_factor = saved_part_;
        units_factor = saved_units_;
        Suppression_Test::TearDown();
    }

    // A DATUM_PLANE feature holding a fixed datum plane through the origin with the normal.
    tag_t plane_feature(const double origin[3], const double normal[3])
    {
        return datum_plane_feature(origin, normal);
    }
    tag_t flat_plane(double z)
    {
        const double origin[3] = {0, 0, z}, normal[3] = {0, 0, 1};
        return plane_feature(origin, normal);
    }

    // Null for an empty slot or one of another entity type, so the cast is made only on a plane.
    // The id itself is not checked and must lie in 0 to CAPACITY - 1.
    const GCO_Plane* plane_at(int id) const
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        if (s.header == nullptr || s.header->entity_type != GCO_PLANE) return nullptr;
        return static_cast<const GCO_Plane*>(s.entity);
    }

    // get_datum_plane_parent_gco_id on the record of the feature among feats.
    int parent_plane(std::vector<Feat_struc>& feats, tag_t feature, int capacity = CAPACITY)
    {
        // The feature must be among feats: idx stays 0 if no tag matches, and the first record
        // would be asked about instead.
        int idx = 0;
        for (size_t k = 0; k < feats.size(); ++k)
            if (feats[k].ug_tag == feature) idx = static_cast<int>(k);
        // No slot has the id -5, so a lookup that leaves the id alone can be told from one that
        // gives a slot.
        gco_id_ = -5;
        return get_datum_plane_parent_gco_id(slots_.data(), capacity, &num_ents_, LAYER, &count_,
                                             &gco_id_, feats.data(), idx);
    }

    std::vector<GCO_Data> slots_;
    // Slots 0 and 1 are counted but stay empty, so the first plane read lands in slot 2.
    int num_ents_ = 2; // two slots of others first
    int count_ = 0;
    int gco_id_ = -5;
    double saved_part_ = 0, saved_units_ = 0;
};

TEST_F(Datum_Planes, TheOriginGoesFromPartUnitsToOutputUnitsTheNormalStays)
{
    struct Case {
        const char* name;
        double part, units, factor;
    };
    // In the first three rows the factor is part / units, for instance 25.4 / 1 = 25.4. The last
    // two expect the origin unchanged: dividing would give 25.4 / 1000 = 0.0254 for metres, and 0
    // for the unknown part units, which would collapse the origin to zero.
    const Case cases[] = {
        {"a metric part written in inches", 1, 25.4, 1 / 25.4},
        {"a metric part written in millimetres", 1, 1, 1},
        {"an inch part written in millimetres", 25.4, 1, 25.4},
        {"an inch part written in metres", 25.4, 1000, 1},
        {"before the part's units are known", 0, 25.4, 1},
    };
    const double origin[3] = {25.4, -50.8, 12.7}, normal[3] = {0, 0, 1};
    // Made once, while both factors are still 1; each case then reads the same feature, so only
    // the conversion on reading differs.
    const tag_t f = plane_feature(origin, normal);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        part_units_factor = c.part;
        units_factor = c.units;
        GCO_Data slot{};
        ASSERT_EQ(read_datum_plane_feature(f, &slot), 0);
        auto* p = static_cast<GCO_Plane*>(slot.entity);
        ASSERT_NE(p, nullptr);
        EXPECT_NEAR(p->org.x, 25.4 * c.factor, TOL);
        EXPECT_NEAR(p->org.y, -50.8 * c.factor, TOL);
        EXPECT_NEAR(p->org.z, 12.7 * c.factor, TOL);
        EXPECT_EQ(p->c, 1);
        // d is minus the normal times the converted origin, so it scales with the origin while c
        // stays 1. For the metric part in inches, z is 12.7 / 25.4 = 0.5 and d is -0.5.
        EXPECT_NEAR(p->d, -12.7 * c.factor, TOL);
        EXPECT_EQ(slot.header, nullptr); // the caller's
        // This slot is a local outside slots_, so TearDown does not reach its plane.
        free_plane(&p);
    }
}

TEST_F(Datum_Planes, TheAxesComeFromTheNormal)
{
    const double r2 = 1 / std::sqrt(2.0), r3 = 1 / std::sqrt(3.0);
    struct Case {
        const char* name;
        double normal[3];
        double uvec[3], vvec[3];
    };
    // The u axis takes the two components left after the drop, swapped and one negated: (0, 0, 1)
    // without y gives (-1, 0, 0), and n x u is then (0, -1, 0). The normal (1, 1, 1) is given
    // unnormalised, yet both axes must have length 1: for v, 1/6 + 1/6 + 4/6.
    const Case cases[] = {
        // y dropped: |y| <= |x| and |y| < |z|.
        {"along z", {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}},
        // All equal: z dropped; v = n x u.
        {"along (1, 1, 1)", {1, 1, 1}, {-r2, r2, 0}, {-r3 * r2, -r3 * r2, 2 * r3 * r2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double origin[3] = {1, 2, 3};
        GCO_Data slot{};
        ASSERT_EQ(read_datum_plane_feature(plane_feature(origin, c.normal), &slot), 0);
        auto* p = static_cast<GCO_Plane*>(slot.entity);
        const Vec3 u = p->uvec, v = p->vvec;
        EXPECT_NEAR(u.x, c.uvec[0], TOL);
        EXPECT_NEAR(u.y, c.uvec[1], TOL);
        EXPECT_NEAR(u.z, c.uvec[2], TOL);
        EXPECT_NEAR(v.x, c.vvec[0], TOL);
        EXPECT_NEAR(v.y, c.vvec[1], TOL);
        EXPECT_NEAR(v.z, c.vvec[2], TOL);
        free_plane(&p);
    }
}

TEST_F(Datum_Planes, AFeatureThatIsNoDatumPlaneGivesNoPlane)
{
    const tag_t block = feat("BLOCK");
    GCO_Data slot{};
    std::string out = messages([&] { EXPECT_EQ(read_datum_plane_feature(block, &slot), -1); });
    EXPECT_EQ(slot.entity, nullptr);
    EXPECT_TRUE(has(out, "UF_MODL_ask_datum_plane_parms")) << out;
    // A null slot also comes back as -1 instead of being written through.
    EXPECT_EQ(read_datum_plane_feature(block, nullptr), -1);
}

TEST_F(Datum_Planes, TheFirstDatumPlaneParentIsReadOnceForEveryFeatureOnIt)
{
    const tag_t first = flat_plane(10), second = flat_plane(20);
    // The pad names the planes against their order of creation and of the records, so choosing by
    // either of those would give the plane at 10 instead of 20.
    const tag_t pad = feat(NX_FEATURE_RECT_PAD, {second, first});
    const tag_t boss = feat(NX_FEATURE_BOSS, {second});
    const tag_t other = feat(NX_FEATURE_BOSS, {first});
    std::vector<Feat_struc> feats = records({first, second, pad, boss, other});
    // Parents in NX's order: the pad's first DATUM_PLANE parent is the one it names first.
    ASSERT_EQ(feats[2].parent_tags, (std::vector<tag_t>{second, first}));
    std::string out = messages([&] { EXPECT_EQ(parent_plane(feats, pad), 0); });
    EXPECT_EQ(gco_id_, 2);
    EXPECT_EQ(count_, 1);
    EXPECT_EQ(num_ents_, 3);
    const GCO_Data& s = slots_[2];
    ASSERT_NE(plane_at(2), nullptr);
    EXPECT_EQ(s.he_id, static_cast<int>(second));
    EXPECT_EQ(plane_at(2)->org.z, 20);
    EXPECT_EQ(s.header->layer_number, LAYER);
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->status, 'y');
    EXPECT_EQ(s.header->visible, 'n');
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.relations, nullptr);
    EXPECT_EQ(s.attributes, nullptr);
    const std::string tag = std::to_string(second);
    EXPECT_TRUE(has(out, "<FEAT> -     processing plane_id (" + tag + ") into gco id 2\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -     Finished processing plane_id (" + tag + ")\n")) << out;
    // The boss on the same plane gets that slot, nothing read.
    out = messages([&] { EXPECT_EQ(parent_plane(feats, boss), 0); });
    EXPECT_EQ(gco_id_, 2);
    // count_ rises with every lookup that yields a plane, num_ents_ only when a slot is filled, so
    // the shared plane moves the first and not the second.
    EXPECT_EQ(count_, 2);
    EXPECT_EQ(num_ents_, 3);
    EXPECT_TRUE(has(out, "<FEAT> -     plane_id (" + tag + ") already read (gco id = 2)\n")) << out;
    // Another plane is a slot of its own.
    parent_plane(feats, other);
    EXPECT_EQ(gco_id_, 3);
    EXPECT_EQ(slots_[3].he_id, static_cast<int>(first));
    EXPECT_EQ(num_ents_, 4);
}

TEST_F(Datum_Planes, NoPlaneToReadOrNoRoomChangesNothing)
{
    const tag_t block = feat("BLOCK");
    const tag_t on_block = feat(NX_FEATURE_RECT_PAD, {block});
    tag_t lost_plane = NULL_TAG;
    const double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 1};
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 25, &lost_plane), 0);
    Nx_Feature_Spec spec;
    spec.kind = NX_FEATURE_DATUM_PLANE;
    spec.objects = &lost_plane;
    spec.object_count = 1;
    tag_t planeless = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &planeless), 0);
    // Deleted only after the feature was built on it. The feature is still a DATUM_PLANE parent,
    // so the lookup finds it and fails at reading its plane.
    ASSERT_EQ(UF_OBJ_delete_object(lost_plane), 0);
    const tag_t on_planeless = feat(NX_FEATURE_RECT_PAD, {planeless});
    const tag_t fine = flat_plane(5);
    const tag_t on_fine = feat(NX_FEATURE_RECT_PAD, {fine});
    std::vector<Feat_struc> feats =
        records({block, on_block, planeless, on_planeless, fine, on_fine});
    struct Case {
        const char* name;
        tag_t feature;
        int capacity;
        const char* line; // null: none written
    };
    const std::string error = "<FEAT> - ERROR - reading datum plane entity - ug tag ";
    // In the last row the capacity 2 equals num_ents_, so the next id, 2, is already out of range.
    // Slot 2 still exists in the vector, which lets the checks below see that it was not written.
    const Case cases[] = {
        {"no DATUM_PLANE parent", on_block, CAPACITY, nullptr},
        {"a plane NX cannot give", on_planeless, CAPACITY, "planeless"},
        {"a full block", on_fine, 2, "fine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string out =
            messages([&] { EXPECT_EQ(parent_plane(feats, c.feature, c.capacity), 0); });
        // The lookup returns 0 in these cases too, so a caller learns that there is no plane only
        // from the untouched id. Nothing is reset between cases, so a change made by one would
        // also show in those after it.
        EXPECT_EQ(count_, 0);
        EXPECT_EQ(gco_id_, -5);
        EXPECT_EQ(num_ents_, 2);
        EXPECT_EQ(slots_[2].header, nullptr);
        EXPECT_EQ(slots_[2].entity, nullptr);
        if (c.line != nullptr) {
            const tag_t plane = std::string(c.line) == "fine" ? fine : planeless;
            EXPECT_TRUE(has(out, error + std::to_string(plane) + ")\n")) << out;
        } else {
            EXPECT_FALSE(has(out, "plane_id")) << out;
        }
    }
}

} // namespace
