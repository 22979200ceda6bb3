// A ditto without its workspace counts nothing: the model's other elements are
// still counted and read, and the ditto fails alone.
#include <vector>

#include "catia4/read/walk/entity_count.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

const std::vector<double> unit_placement = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};

} // namespace

TEST_F(Catia4DriverTest, ADittoWithoutItsWorkspaceDoesNotLoseTheModel)
{
    for (int structure : {0, 1}) {
        SCOPED_TRACE(structure);
        catia4_driver_settings.ditto_structure = structure;
        Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
        Catia4Entry p = typed(1);
        p.flags = 0x84;
        const uint32_t point = catia4_add_element(b, p, {{2, model_doubles({1, 2, 3}, b.flavour)}});
        // a ditto with its placement but no workspace link
        Catia4Entry d = typed(28);
        d.flags = 0x84;
        catia4_add_element(b, d, {{2, model_doubles(unit_placement, b.flavour)}});
        capture_all();
        // the point counts 1, the ditto nothing: the model is read
        ASSERT_EQ(read_model(b), 0) << take_log();
        int largest = 0;
        EXPECT_EQ(count_ents_catia(1, &largest), 1);
        EXPECT_NE(slot_of(point), nullptr);
        EXPECT_EQ(run_status.read_status, 1); // the ditto could not be read
        free_gco_block(&block);
        close_cat_model(0);
        run_status.read_status = 0;
        take_log();
    }
}
