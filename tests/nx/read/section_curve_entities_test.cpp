// The stand-in's section curves as the NX reader reads them: each curve a lightweight section
// builder gives (a cube's four lines, a cylinder's circle, a slanted cut's spline) becomes its
// ZID curve entity, with its tag, its display and its data.
#include <gtest/gtest.h>

#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/curve_entities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/base_fixture.h"

namespace {

using namespace reader_base_test;

class NxSectionCurveEntity : public Reader_Base_Test {
public:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("sections.prt");
        ASSERT_EQ(expand_gco_block(&block_, 8), 0);
        block_.num_ents = block_.max_ents;
    }
    void TearDown() override
    {
        free_gco_block(&block_);
        Reader_Base_Test::TearDown();
    }

    // The section curves of the body at the plane, through the class interface.
    std::vector<tag_t> section_curves(tag_t body, NXOpen::Point3d origin, NXOpen::Vector3d normal)
    {
        NXOpen::Part* work = NXOpen::Session::GetSession()->Parts()->Work();
        auto* b =
            work->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(nullptr);
        b->SetOrigin(origin);
        b->SetNormal(normal);
        b->ObjectsToSection()->Add(
            dynamic_cast<NXOpen::NXObject*>(NXOpen::NXObjectManager::Get(body)));
        std::vector<tag_t> tags;
        for (NXOpen::NXObject* o : b->GetSectionCurves()) tags.push_back(o->Tag());
        b->Destroy();
        return tags;
    }

    // Each curve read in turn from slot 0; the entity types read.
    std::vector<int> read_all(const std::vector<tag_t>& curves)
    {
        std::vector<int> types;
        int index = 0;
        for (tag_t c : curves) {
            const int at = index;
            EXPECT_EQ(add_ug_curve_entity(c, block_.gco_data, &index), 0);
            EXPECT_EQ(index, at + 1);
            const GCO_Data& s = block_.gco_data[at];
            EXPECT_EQ(s.he_id, static_cast<int32_t>(c));
            types.push_back(s.header == nullptr ? -1 : s.header->entity_type);
        }
        return types;
    }

    GCO_Block block_{};
};

tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

TEST_F(NxSectionCurveEntity, LinesArcsAndSplinesOfASectionAreRead)
{
    double corner[3] = {0, 0, 0};
    char edge[] = "100";
    char* lengths[3] = {edge, edge, edge};
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    const tag_t cube = body_of(feature);
    EXPECT_EQ(read_all(section_curves(cube, {0, 0, 50}, {0, 0, 1})),
              (std::vector<int>{GCO_STRING, GCO_STRING, GCO_STRING, GCO_STRING}));
    double origin[3] = {300, 0, 0}, axis[3] = {0, 0, 1};
    char height[] = "50", diameter[] = "20";
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature), 0);
    const tag_t cylinder = body_of(feature);
    EXPECT_EQ(read_all(section_curves(cylinder, {300, 0, 25}, {0, 0, 1})),
              std::vector<int>{GCO_CONIC});
    EXPECT_EQ(read_all(section_curves(cylinder, {300, 0, 25}, {1, 0, 1})),
              std::vector<int>{GCO_PCURVE});
}

} // namespace
