// The write wrappers of CSG and B-rep solids: the entity's layer made the work layer, the CSG
// solid written as features only with `smart`, its NX tag the first result body or none.
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/driver/write_wrappers.h"
#include "tests/nx/write/features/csg_solid_test_support.h"

namespace {

using csg_test::has;

// Extends Csg_Test with a call of the CSG wrapper on one slot and with queries of the layers it
// leaves behind. Tests set smart and a slot's layer number before wrap(), since the wrapper reads
// both during the call.
class CsgWrappers : public csg_test::Csg_Test {
protected:
    struct Wrapped {
        int status = 0;
        tag_t tag = NULL_TAG;
        std::string log;
    };
    Wrapped wrap(int id)
    {
        Wrapped w;
        // The write runs inside messages(), so status, tag and log all describe the same call.
        w.log = messages([&] {
            w.status =
                wr_csg_solid_entity_ug("csg", model_slots(), model_.block.num_ents, id, &w.tag);
        });
        return w;
    }
    static int layer_of(tag_t object)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.layer;
    }
    static int work_layer()
    {
        // The work layer is found by asking each layer its status. With no hit the result is 0,
        // which fails a comparison with 9 or 12.
        for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) {
            int status = 0;
            if (UF_LAYER_ask_status(layer, &status) == 0 && status == NX_LAYER_STATUS_WORK)
                return layer;
        }
        return 0;
    }
};

TEST_F(CsgWrappers, WithSmartTheFirstResultBodyIsTheTagOnTheSolidsLayer)
{
    catia4_driver_settings.smart = 1;
    const int a = add_plane(0), b = add_plane(1);
    const int id = add_csol({{CSG_NULL, a, b}});
    model_slots()[id].header->layer_number = 7;
    const Wrapped w = wrap(id);
    ASSERT_EQ(w.status, 0) << w.log;
    ASSERT_NE(w.tag, NULL_TAG);
    EXPECT_EQ(layer_of(w.tag), 7);
    EXPECT_TRUE(has(w.log, "INFO : Operation 1 : NULL"));
}

TEST_F(CsgWrappers, WithSmartAFailedSolidHasNoTag)
{
    catia4_driver_settings.smart = 1;
    const Wrapped w = wrap(add_csol({}));
    EXPECT_EQ(w.status, -1);
    EXPECT_EQ(w.tag, NULL_TAG);
}

TEST_F(CsgWrappers, WithoutSmartTheSolidGoesTheBrepWay)
{
    const int a = add_plane(0);
    const int id = add_csol({{CSG_NULL, a, 0}});
    model_slots()[id].header->layer_number = 9;
    const Wrapped w = wrap(id);
    // The solid is not written this way, yet the work layer is 9 afterwards: the layer change does
    // not depend on the write succeeding.
    EXPECT_NE(w.status, 0);
    EXPECT_FALSE(has(w.log, "INFO : Operation"));
    EXPECT_TRUE(solid_outcomes.csgs.empty());
    EXPECT_EQ(work_layer(), 9);
}

TEST_F(CsgWrappers, TheBrepWrapperSetsTheLayerAndRefusesASlotOutsideTheModel)
{
    model_slots()[backup()].header->layer_number = 12;
    // A non-null start value shows that the refused call below clears the tag itself.
    tag_t tag = 5;
    messages(
        [&] { wr_brep_solid_entity_ug(model_slots(), model_.block.num_ents, backup(), &tag); });
    EXPECT_EQ(work_layer(), 12);
    EXPECT_EQ(brep_writes(), std::vector<int>{backup()});
    // Slots run from 0 to num_ents - 1, so num_ents is the first id outside the model.
    EXPECT_EQ(
        wr_brep_solid_entity_ug(model_slots(), model_.block.num_ents, model_.block.num_ents, &tag),
        -1);
    EXPECT_EQ(tag, NULL_TAG);
}

} // namespace
