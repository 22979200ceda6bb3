// Placed features of the stand-in on a real body: holes, slots, grooves, pockets, bosses and pads
// of hand-computed volume, their refusals, replay after an expression edit, save and reopen, the
// tool of a placed feature moved by a transform, and fixed datum planes.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/features/feature_tools.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_forms.h"

#include <cmath>
#include <string>

namespace {

class NxPlacedFeatures : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("placed.prt");
    }
};

TEST_F(NxPlacedFeatures, FixedDatumPlaneIsADatumPlaneOfTheWorkPartThroughThePoint)
{
    double point[3] = {1, 2, 3}, normal[3] = {0, 0, -4};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_fixed_dplane(point, normal, &plane), 0);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(plane, &type, &subtype), 0);
    EXPECT_EQ(type, UF_datum_plane_type);
    EXPECT_EQ(subtype, NX_fixed_datum_plane_subtype);
    auto* read = dynamic_cast<NXOpen::DatumPlane*>(NXOpen::NXObjectManager::Get(plane));
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->Origin().Y, 2);
    EXPECT_DOUBLE_EQ(read->Normal().Z, -1);
    NXOpen::Point3d c1, c2, c3, c4;
    read->GetCornerPoints(&c1, &c2, &c3, &c4);
    EXPECT_DOUBLE_EQ(std::fabs(c1.X - 1), NX_FIXED_DPLANE_DISPLAY_SIZE);
    tag_t feature = 7;
    EXPECT_EQ(UF_MODL_ask_object_feat(plane, &feature), 0);
    EXPECT_EQ(feature, NULL_TAG);

    double zero[3] = {0, 0, 0};
    plane = 7;
    EXPECT_EQ(UF_MODL_create_fixed_dplane(point, zero, &plane), NX_status_bad_value);
    EXPECT_EQ(plane, NULL_TAG);
    EXPECT_EQ(UF_MODL_create_fixed_dplane(nullptr, normal, &plane), NX_status_null_argument);
}

} // namespace
