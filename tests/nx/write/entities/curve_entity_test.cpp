// Profile curves through wr_curve_entity_ug: conics, strings and pcurves become NX curves of
// their kind; any other slot is refused with no curve.
#include <cmath>

#include "nx/write/entities/curve_entity.h"
#include "tests/nx/write/entities/entities_test_support.h"

namespace {

using entities_test::Entities_Test;

class Curve_Entity : public Entities_Test {};

TEST_F(Curve_Entity, EachCurveKindGivesItsNxCurve)
{
    struct Case {
        int id;
        int nx_type;
    };
    // The two numbers after an arc's angles are its semi-axes, 4 and 4 for the circle and 5 and 2
    // for the ellipse; one slot type, GCO_CONIC, thus has to give two NX types by its letter.
    const Case cases[] = {
        {add(GCO_CONIC, conic('a', 0, M_PI, 4, 4)), UF_circle_type},
        {add(GCO_CONIC, conic('e', 0, M_PI, 5, 2)), UF_conic_type},
        {add_line(0, 0, 0, 10, 0, 0), UF_line_type},
        {add(GCO_PCURVE, nurbs(2, {0, 0, 0, 1, 5, 5, 0, 1, 10, 0, 0, 1}, {0, 0, 1, 1})),
         UF_spline_type},
    };
    for (const Case& c : cases) {
        tag_t tag = NULL_TAG;
        EXPECT_EQ(wr_curve_entity_ug(slot(c.id), &tag), 0) << c.id;
        ASSERT_NE(tag, NULL_TAG) << c.id;
        EXPECT_EQ(type_of(tag), c.nx_type) << c.id;
    }
}

TEST_F(Curve_Entity, OtherSlotsAreRefusedWithoutACurve)
{
    const int point = add_point(1, 2, 3);
    const int unknown_conic = add(GCO_CONIC, conic('x', 0, M_PI));
    // A conic slot without a record passes a check on the slot's type, so it is refused only if
    // the entity is looked at too.
    const int empty = add(GCO_CONIC, nullptr);
    for (int id : {point, unknown_conic, empty}) {
        // The tag starts at 77, so NULL_TAG afterwards proves that the refusal itself cleared the
        // output.
        tag_t tag = 77;
        EXPECT_EQ(wr_curve_entity_ug(slot(id), &tag), -1) << id;
        EXPECT_EQ(tag, NULL_TAG) << id;
    }
    EXPECT_EQ(count_of(UF_circle_type) + count_of(UF_conic_type), 0);
}

} // namespace
