// PATCH features into sew operands: the tool sheet's slot (read before, or read now through the
// kernel) becomes the feature's entity and the reverse flag the sew 18 (0) or 19; a sheet that
// cannot be read fails the feature with the driver's 18.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/form_features/trim_patch.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/form_features/trim_patch_fixture.h"

using namespace trim_patch_test;

namespace {

class Patch_Feature : public Trim_Patch_Test {
protected:
    void SetUp() override
    {
        Trim_Patch_Test::SetUp();
        block_feature_ = block(0, 0, 0, "100", "100", "100", &body_);
    }
    // A patch of a new block 0..100 (its feature block_feature_, its body body_) by the plane
    // z = 50 (its normal up); *sheet the sheet it takes.
    tag_t patch(int reverse, tag_t* sheet)
    {
        block_feature_ = block(0, 0, 0, "100", "100", "100", &body_);
        *sheet = plane_sheet(50);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_patch_body(body_, *sheet, reverse, &f), 0);
        return f;
    }
    Read read(std::vector<Feat_struc>* feats, tag_t feature)
    {
        return run(read_patch_feature, feats, feature, PATCH_PRESET, CAPACITY);
    }

    tag_t block_feature_ = NULL_TAG, body_ = NULL_TAG;
};

// A tool sheet read before keeps its slot: nothing is read, and the flag gives the sew.
TEST_F(Patch_Feature, ASheetReadBeforeReusesItsSlotAndTheFlagGivesTheSew)
{
    const struct Case {
        int reverse;
        int operation;
    } cases[] = {{NX_PATCH_KEEP_BEHIND, 18}, {NX_PATCH_KEEP_FRONT, 19}};
    for (const Case& c : cases) {
        tag_t sheet = NULL_TAG;
        const tag_t f = patch(c.reverse, &sheet);
        std::vector<Feat_struc> feats = records({block_feature_, f});
        num_ents_ = 4;
        slots_[1].he_id = 999999;
        slots_[2].he_id = static_cast<int>(sheet);
        slots_[3].he_id = static_cast<int>(sheet);
        const Read r = read(&feats, f);
        EXPECT_EQ(r.result, FEATURE_READ) << r.log;
        EXPECT_EQ(r.operation, c.operation);
        EXPECT_EQ(feats[1].gco_id, 2) << "the first slot of the sheet";
        EXPECT_EQ(num_ents_, 4);
        EXPECT_FALSE(has(r.log, "Processing sheet body")) << r.log;
        EXPECT_TRUE(has(r.log, "<FEAT> : Patch tool sheet is opensol at gco id 2\n")) << r.log;
    }
}

// A sheet not read before is read now (the patch suppressed gives it back its body).
TEST_F(Patch_Feature, ASheetNotReadBeforeIsReadIntoTheBlock)
{
    tag_t sheet = NULL_TAG;
    const tag_t f = patch(NX_PATCH_KEEP_FRONT, &sheet);
    set_suppressed(f, 1);
    ASSERT_EQ(UF_OBJ_ask_status(sheet), UF_OBJ_ALIVE);
    std::vector<Feat_struc> feats = records({block_feature_, f});
    const Read r = read(&feats, f);
    EXPECT_EQ(r.result, FEATURE_READ) << r.log;
    EXPECT_EQ(r.operation, 19);
    ASSERT_GT(num_ents_, 1);
    const int id = feats[1].gco_id;
    ASSERT_GE(id, 1);
    EXPECT_EQ(slots_[static_cast<size_t>(id)].he_id, static_cast<int>(sheet));
    EXPECT_TRUE(type_of(id) == GCO_OPEN_SOLID || type_of(id) == GCO_BREP) << type_of(id);
    EXPECT_TRUE(
        has(r.log, "<FEAT> : Processing sheet body " + std::to_string(sheet) + ") into gco\n"))
        << r.log;
}

// The patch consumed its sheet: the sheet cannot be read, the feature fails with 18 left and
// its record untouched. The line before the read is written without KWL_DEBUG too.
TEST_F(Patch_Feature, AnUnreadableSheetFailsWithTheDriversSew)
{
    nx_reader_environment.debug = false;
    tag_t sheet = NULL_TAG;
    const tag_t f = patch(NX_PATCH_KEEP_FRONT, &sheet);
    std::vector<Feat_struc> feats = records({block_feature_, f});
    const Read r = read(&feats, f);
    EXPECT_EQ(r.result, FEATURE_READ_FAILED) << r.log;
    EXPECT_EQ(r.operation, PATCH_PRESET);
    EXPECT_EQ(feats[1].gco_id, 0);
    EXPECT_TRUE(
        has(r.log, "<FEAT> : Processing sheet body " + std::to_string(sheet) + ") into gco\n"))
        << r.log;
    EXPECT_TRUE(
        has(r.log, "ERROR : -1 reading patch tool sheet " + std::to_string(sheet) + " via PS)\n"))
        << r.log;
}

// Reopened, a patch whose sheet no feature made has no sheet to give: a slot of he_id 0 is not
// taken for it, and the read fails.
TEST_F(Patch_Feature, AReopenedPatchWithoutItsSheetFails)
{
    tag_t sheet = NULL_TAG;
    const std::string handle = [&] {
        char* h = UF_TAG_ask_handle_of_tag(patch(NX_PATCH_KEEP_BEHIND, &sheet));
        std::string out = h != nullptr ? h : "";
        UF_free(h);
        return out;
    }();
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("part.prt").c_str(), &part_, &status), 0);
    const tag_t f = UF_TAG_ask_tag_of_handle(handle.c_str());
    ASSERT_NE(f, NULL_TAG);
    std::vector<Feat_struc> feats = records({f});
    num_ents_ = 2; // slot 1: he_id 0
    const Read r = read(&feats, f);
    EXPECT_EQ(r.result, FEATURE_READ_FAILED) << r.log;
    EXPECT_EQ(r.operation, PATCH_PRESET);
    EXPECT_EQ(feats[0].gco_id, 0);
    EXPECT_TRUE(has(r.log, "ERROR : -1 reading patch tool sheet 0 via PS)\n")) << r.log;
}

// Parameters NX cannot give end the read with NX's status; nothing is written.
TEST_F(Patch_Feature, ParametersNxCannotGiveEndTheReadWithItsStatus)
{
    const tag_t as_data = feat(NX_FEATURE_PATCH, {}, body_);
    std::vector<Feat_struc> feats = records({block_feature_, as_data});
    const Read r = read(&feats, as_data);
    EXPECT_EQ(r.result, NX_status_not_found) << r.log;
    EXPECT_EQ(r.operation, PATCH_PRESET);
    EXPECT_EQ(feats[1].gco_id, 0);
    EXPECT_EQ(num_ents_, 1);
    int operation = PATCH_PRESET, ps = 0;
    EXPECT_EQ(read_patch_feature(as_data, LAYER, 2, feats.data(), 2, slots_.data(), CAPACITY,
                                 &num_ents_, &ps, 0, &operation),
              FEATURE_READ_FAILED)
        << "no record";
}

} // namespace
