// NX chamfers into chamfer primitives: the subtype's texts from the feature's expressions, the
// chamfered edges read with the chamfer suppressed, its faces, and a mirrored chamfer's face
// copied from its source and carried through the mirror; what fails, fails the feature (or the
// body's history when others build on it).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/features/chamfer_feature.h"
#include "nx/read/features/parameter_expressions.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 3;
constexpr int CAPACITY = 64;

class Chamfer_Feature : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }

    // The reader on the record of the feature among feats, the block full from `capacity` on.
    int read(std::vector<Feat_struc>* feats, tag_t feature, int capacity = CAPACITY)
    {
        int idx = -1;
        for (size_t k = 0; k < feats->size(); ++k)
            if ((*feats)[k].ug_tag == feature) idx = static_cast<int>(k);
        return read_chamfer_feature(feature, LAYER, idx, feats->data(),
                                    static_cast<int>(feats->size()), slots_.data(), capacity,
                                    &num_ents_);
    }

    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid
};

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
        if (c.child) features.push_back(feat("BLEND", {chamfer}));
        std::vector<Feat_struc> feats = records(features);
        num_ents_ = 1;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, chamfer); });
        EXPECT_EQ(result, c.expected) << c.name;
        EXPECT_TRUE(has(out, "<FEAT> - Error obtaining CHAMFER parameters for entity " +
                                 std::to_string(chamfer) + "\n"))
            << out;
        EXPECT_EQ(num_ents_, 1) << c.name;
        EXPECT_EQ(slots_[1].header, nullptr) << c.name;
        EXPECT_EQ(feats[0].gco_id, 0) << c.name;
    }
}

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
    EXPECT_EQ(reader_filter_test::occurrences(out, "read without its record"), 4) << out;
    EXPECT_EQ(num_ents_, 1);
}

} // namespace
