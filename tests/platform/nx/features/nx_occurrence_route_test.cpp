// The route a reader takes when a body occurrence's features cannot be asked: the failure
// injected for that one call, then the occurrence's prototype body, its part occurrence and that
// part, opened fully when only partly loaded, give the body's features.
#include "tests/platform/nx/features/nx_boolean_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_components.h"

#include <string>
#include <vector>

using namespace nx_boolean_test;

namespace {

class NxOccurrenceRoute : public Nx_Test {};

TEST_F(NxOccurrenceRoute, AFailedFeatureListOfAnOccurrenceIsAskedOfItsPrototype)
{
    // plate.prt: the block less a cylinder; top.prt holds it as a component.
    const tag_t plate = new_part("plate.prt");
    const Block_Less_Cylinders m = block_less_cylinders({50});
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t top = new_part("top.prt");
    const double origin[3] = {0, 0, 0}, axes[6] = {1, 0, 0, 0, 1, 0};
    tag_t instance = NULL_TAG;
    ASSERT_EQ(UF_ASSEM_add_part_to_assembly(top, path("plate.prt").c_str(), nullptr, nullptr,
                                            origin, axes, 0, &instance, nullptr),
              0);
    tag_t occurrence = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(top, UF_solid_type, &occurrence), 0);
    ASSERT_NE(occurrence, NULL_TAG);

    // The failure answers the occurrence's call only; the next call asks the prototype.
    const std::string fault =
        "UF_MODL_ask_body_feats=ifail:" + std::to_string(NX_status_kernel_failed) + "@1";
    ASSERT_EQ(nx_inject_faults(fault.c_str()), 0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_feats(occurrence, &list), NX_status_kernel_failed);
    EXPECT_EQ(list, nullptr);
    EXPECT_TRUE(UF_ASSEM_is_occurrence(occurrence));
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(occurrence);
    EXPECT_EQ(prototype, m.body);
    const tag_t part_occurrence = UF_ASSEM_ask_part_occurrence(occurrence);
    ASSERT_NE(part_occurrence, NULL_TAG);
    EXPECT_EQ(UF_ASSEM_ask_prototype_of_occ(part_occurrence), plate);
    char name[MAX_FSPEC_BUFSIZE] = {};
    ASSERT_EQ(UF_PART_ask_part_name(plate, name), 0);
    EXPECT_EQ(UF_PART_is_loaded(name), NX_PART_FULLY_LOADED);
    // Told partly loaded, the reader opens it fully: the loaded part is given back.
    const std::string partly =
        "UF_PART_is_loaded=answer:" + std::to_string(NX_PART_PARTIALLY_LOADED) + "@1";
    ASSERT_EQ(nx_inject_faults(partly.c_str()), 0);
    EXPECT_EQ(UF_PART_is_loaded(name), NX_PART_PARTIALLY_LOADED);
    tag_t opened = NULL_TAG;
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open_quiet(name, &opened, &status), 0);
    UF_PART_free_load_status(&status);
    EXPECT_EQ(opened, plate);
    nx_clear_faults();
    ASSERT_EQ(UF_MODL_ask_body_feats(prototype, &list), 0);
    EXPECT_EQ(nx_bodies_test::take_items(list), m.features);
}

} // namespace
