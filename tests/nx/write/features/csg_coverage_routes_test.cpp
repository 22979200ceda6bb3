// Routes of the primitive writer that the creators' own tests reach only by calling the creator:
// a torus primitive as a CSG operand goes through its entry of the route table to a revolution,
// its body listed with its label and feature.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "nx/write/features/csg_features.h"
#include "nx/write/features/primitives.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace {

class CsgCoverageRoutes : public creators_test::Creators_Test {
protected:
    void TearDown() override
    {
        for (uf_list_p_t& list : record_.feature_lists)
            if (list != nullptr) UF_MODL_delete_list(&list);
        Creators_Test::TearDown();
    }
    Csg_Operation_Record record_;
};

// R 10, r 2 about the z axis through (0, 0, 5): the volume 2 pi^2 R r^2 about that centre.
TEST_F(CsgCoverageRoutes, ATorusOperandIsItsRevolutionListedOnTheOperand)
{
    add_prot(PSOL_SPHERE, {0, 0, 0}, {0, 0, 0}, 0, 1); // slot 0 names no operand
    const int id = add_prot(PSOL_TORUS, {0, 0, 5}, {0, 0, 6}, 10, 2);
    record_.operands[1] = id;
    char label[CSG_LABEL_SIZE] = "before", name[CSG_FEATURE_NAME_SIZE] = "";
    int entities = block_.num_ents, count = -1;
    tag_t* tags = nullptr;
    const std::string log = messages([&] {
        EXPECT_EQ(wr_primitive_ug(slots(), &entities, &record_, 1, label, name, &count, &tags), 0);
    });
    ASSERT_EQ(count, 1) << log;
    const creators_test::Mass m = mass_of(tags[0]);
    std::free(tags);
    EXPECT_NEAR(m.volume, 2 * M_PI * M_PI * 10 * 4, 1e-6 * m.volume);
    EXPECT_NEAR(m.centroid[2], 5, 1e-9);
    EXPECT_STREQ(label, "Primitive Torus");
    EXPECT_NE(std::string(name), "");
    int listed = 0;
    ASSERT_NE(record_.feature_lists[1], nullptr);
    EXPECT_EQ(UF_MODL_ask_list_count(record_.feature_lists[1], &listed), 0);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(record_.feature_lists[0], nullptr);
}

} // namespace
