// NX flanges into a brep of the flange's faces and its attachment face (read with the flange
// suppressed, last), the brep's volume primitive one slot on; a flange whose attachment face
// cannot be told or read, or that finds the block full, is not processed and leaves nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/features/flange_feature.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/nx/read/features/suppression_fixture.h"

using namespace suppression_test;

namespace {

constexpr int LAYER = 4;
constexpr int CAPACITY = 256;

class Flange_Feature : public Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        slots_.assign(CAPACITY, GCO_Data{});
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        Suppression_Test::TearDown();
    }

    int read(std::vector<Feat_struc>* feats, int idx, int capacity = CAPACITY)
    {
        return read_flange_feature((*feats)[static_cast<size_t>(idx)].ug_tag, LAYER, idx,
                                   feats->data(), static_cast<int>(feats->size()), slots_.data(),
                                   capacity, &num_ents_);
    }

    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid
};

TEST_F(Flange_Feature, AFlangeWithoutItsAttachmentFaceIsNotProcessed)
{
    const tag_t body = solid_block();
    struct Case {
        const char* name;
        std::vector<tag_t> parents;
        std::vector<const char*> texts;
        const char* message;
    };
    const Case cases[] = {
        {"no parents", {}, {}, "<FEAT> - Error getting parent attachment face for FLANGE\n"},
        {"no attachment face among them",
         {body},
         {"Target Body"},
         "<FEAT> - Error getting parent attachment face id for FLANGE\n"},
    };
    for (const Case& c : cases) {
        const tag_t flange = feature(NX_FEATURE_FLANGE, body, c.parents, c.texts);
        std::vector<Feat_struc> feats = records({flange});
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, 0); });
        EXPECT_EQ(result, FEATURE_READ_PARTLY) << c.name;
        EXPECT_TRUE(has(out, c.message)) << c.name << ": " << out;
        EXPECT_EQ(num_ents_, 1) << c.name;
        EXPECT_EQ(feats[0].gco_id, 0) << c.name;
        EXPECT_EQ(calls(journal_of([&] { read(&feats, 0); }), "UF_MODL_suppress_feature"), 0)
            << c.name << ": nothing is rolled back";
    }
}

TEST_F(Flange_Feature, AFlangeWithoutItsRecordOrSlotsIsRefused)
{
    const tag_t flange = feature(NX_FEATURE_FLANGE, solid_block());
    std::vector<Feat_struc> feats = records({flange});
    const std::string out = messages([&] {
        EXPECT_EQ(read_flange_feature(flange, LAYER, 1, feats.data(), 1, slots_.data(), CAPACITY,
                                      &num_ents_),
                  FEATURE_READ_PARTLY);
        EXPECT_EQ(
            read_flange_feature(flange, LAYER, 0, nullptr, 0, slots_.data(), CAPACITY, &num_ents_),
            FEATURE_READ_PARTLY);
        EXPECT_EQ(
            read_flange_feature(flange, LAYER, 0, feats.data(), 1, nullptr, CAPACITY, &num_ents_),
            FEATURE_READ_PARTLY);
        EXPECT_EQ(read_flange_feature(flange, LAYER, 0, feats.data(), 1, slots_.data(), CAPACITY,
                                      nullptr),
                  FEATURE_READ_PARTLY);
    });
    EXPECT_EQ(reader_filter_test::occurrences(out, "read without its record"), 4) << out;
}

} // namespace
