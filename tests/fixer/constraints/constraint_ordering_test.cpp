/*
 * Tests how faces that hold constraints towards each other are put into solution order, through
 * the full ordering and through single steps called on hand-made records. A scene builds one
 * surface per face, the test gives the records their constraints, and the outcome is read from the
 * order, the before and after lists and the captured debug log. Relations are two-sided: when 0 is
 * after 1, face 1 stands in the before list of 0 and face 0 in the after list of 1. The number in
 * a line such as "constraint 5 - 0 is after 1" names the rule that decided.
 */
#include "fixer/constraints/constraint_ordering.h"

#include <gtest/gtest.h>

#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

// Faces 0 .. n-1 on surfaces of the given kinds, records ready to be given
// constraints.
struct Order_Scene {
    Model m{64};
    Records rec;
    // Holds 0 .. n-1 in step with rec, so a position in the group, a row in rec and a face number
    // are the same value in these tests.
    std::vector<int> group;
    std::vector<Face_Edge_Map> faces; // face gco ids 0, entries none
    explicit Order_Scene(const std::vector<int>& kinds)
        : rec(static_cast<int>(kinds.size())), faces(kinds.size(), Face_Edge_Map{0, 0, 0, nullptr})
    {
        for (size_t f = 0; f < kinds.size(); ++f) {
            void* s = nullptr;
            switch (kinds[f]) {
            case GCO_PSURFACE:
                // The face number is the third coordinate, so the patch of face 2 lies at height 2
                // and no two patches of a scene coincide.
                s = make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1), [f](int i, int j) {
                    return std::vector<double>{double(j), double(i), double(f)};
                });
                break;
            case GCO_SREVOLUTION: s = cylinder_srev(5); break;
            // Planes are stacked by face number too, so two of them coincide only when a test
            // makes them. Any kind without a case above also gets a plane record here, so a test
            // that needs another kind must put its surface in afterwards.
            default: s = plane_z(static_cast<double>(f)); break;
            }
            rec[static_cast<int>(f)].surf_gco_id = m.add(kinds[f], s);
            group.push_back(static_cast<int>(f));
        }
    }
    int order(std::vector<int>* out)
    {
        // -1 is no face number, so a slot that the ordering leaves unwritten cannot pass for face
        // 0. The call also gives the array its size before data() is handed out.
        out->assign(group.size(), -1);
        return order_surface_constraints(&m.b, faces.data(), nullptr, nullptr, rec.r, group.data(),
                                         static_cast<int>(group.size()), 1e-3, out->data());
    }
    int surf(int f) { return rec[f].surf_gco_id; }
};

// Turns a counted array into a vector so that a whole before or after list is compared at once; a
// count of 0 gives an empty vector.
std::vector<int> list(const int* a, int n)
{
    return std::vector<int>(a, a + n);
}

} // namespace

TEST(OrderConstraints, MutualTypeOneFacesOrderSecondThenFirst)
{
    Order_Scene s({GCO_PLANE, GCO_PLANE});
    // The two records mirror each other, but only one relation can come of them: once 0 is after
    // 1, putting 1 after 0 would close a cycle. Face 1 therefore comes out first.
    give(&s.rec[0], {towards(CONSTRAINT_IDENTICAL, 1, s.surf(1))});
    give(&s.rec[1], {towards(CONSTRAINT_IDENTICAL, 0, s.surf(0))});
    Debug_Log log;
    std::vector<int> order;
    ASSERT_EQ(s.order(&order), 0);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
    const std::string text = log.text();
    EXPECT_EQ(count_of(text, "constraint 1 - 0 is after 1\n"), 1);
    EXPECT_EQ(count_of(text, "face constraint 1 is surface " + std::to_string(s.surf(1)) + "\n"),
              1);
    EXPECT_EQ(count_of(text, "Solution order -\n1  0  \n"), 1);
}

TEST(OrderConstraints, StalledSweepsDeleteWhatCannotBeClassifiedAndGiveUpAfterTheTwelfth)
{
    for (bool stuck : {false, true}) {
        // Faces 0, 1, 2 hold unrelated (type 0) constraints towards each
        // other; face 3, when there, a vertex constraint among its face
        // constraints, which the deletion keeps.
        Order_Scene s(stuck ? std::vector<int>{GCO_PLANE, GCO_PLANE, GCO_PLANE, GCO_PLANE}
                            : std::vector<int>{GCO_PLANE, GCO_PLANE, GCO_PLANE});
        // The modulo makes each face name the other two: face 1 gets constraints towards 2 and 0.
        for (int f = 0; f < 3; ++f)
            give(&s.rec[f], {towards(CONSTRAINT_NONE, (f + 1) % 3, s.surf((f + 1) % 3)),
                             towards(CONSTRAINT_NONE, (f + 2) % 3, s.surf((f + 2) % 3))});
        if (stuck) give(&s.rec[3], {towards(CONSTRAINT_VERTEX, 0, 99)});
        Debug_Log log;
        std::vector<int> order;
        // Once their constraints are gone, faces 0 to 2 have nothing left to wait for. Face 3
        // keeps its one constraint and has no relation to answer it, so the group as a whole
        // fails.
        EXPECT_EQ(s.order(&order), stuck ? -1 : 0);
        for (int f = 0; f < 3; ++f) EXPECT_EQ(s.rec[f].fconstraint, 0);
        const std::string text = log.text();
        EXPECT_EQ(count_of(text, "Constraints deleted for 3 faces\n"), 1);
        EXPECT_EQ(count_of(text, "Error - no order definition for constraint processing\n"),
                  stuck ? 1 : 0);
        if (stuck) {
            // The leading newline ties the match to the start of a log line. Face 3 is the one
            // still holding a constraint, so it is reported, while face 0 must not be.
            EXPECT_EQ(count_of(text, "\nface 3 constraint 3 surf gco_id " +
                                         std::to_string(s.surf(3)) + " face gco id 0\n"),
                      1);
        }
        EXPECT_EQ(count_of(text, "\nface 0 constraint"), 0);
        if (!stuck) {
            EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
        }
    }
}

TEST(OrderConstraints, PsurfacesMoveBehindTheOthersEachKindKeepingItsOrder)
{
    Order_Scene s({GCO_PSURFACE, GCO_PLANE, GCO_PSURFACE, GCO_PLANE});
    Debug_Log log;
    std::vector<int> order;
    ASSERT_EQ(s.order(&order), 0);
    // No constraint ties these faces, so only the kind matters: planes 1 and 3 go in front,
    // psurfaces 0 and 2 follow, both pairs in group order.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
    EXPECT_EQ(count_of(log.text(), "Solution order -\n1  3  0  2  \n"), 1);
}

TEST(OrderConstraints, MoreRelationsThanFaceConstraintsIsReportedAndCountsAsDone)
{
    Order_Scene s({GCO_PLANE, GCO_PLANE});
    // Puts face 0 after face 1 without any constraint behind it. Both faces then have one relation
    // against zero face constraints, which accounts for the two messages, and the relation still
    // decides the order.
    record_after_directly(s.rec.r, 1, 0);
    Debug_Log log;
    std::vector<int> order;
    EXPECT_EQ(s.order(&order), 0);
    EXPECT_EQ(count_of(log.text(), "Error in constraints for order evaluation\n"), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 0}));
}

TEST(DeleteUnorderedConstraints, DeletesTheUnclassifiedFaceConstraintsOnlyAndSaysWhich)
{
    Order_Scene s({GCO_PLANE, GCO_PLANE, GCO_PLANE, GCO_PLANE});
    // The first list holds the face constraints, the second the point constraints stored behind
    // them, so the record starts with four of five entries counted in fconstraint.
    give(&s.rec[0],
         {towards(CONSTRAINT_PARALLEL, 1, 11, 1), towards(CONSTRAINT_NONE, 2, 12),
          towards(CONSTRAINT_VERTEX, 0, 40), towards(CONSTRAINT_RULING, 3, 13)},
         {towards(CONSTRAINT_VERTEX, 1, 41)});
    // Face 3 before face 0 classifies the ruling constraint towards face 3, which is why it
    // survives; nothing does the same for faces 1 and 2.
    record_after_directly(s.rec.r, 3, 0);
    Debug_Log log;
    delete_unordered_constraints(s.rec.r, s.group.data(), 4);
    const surface_constraints& r = s.rec[0];
    ASSERT_EQ(r.fconstraint, 2);
    // Two of the five entries go and the rest close up in their old order: the vertex constraint
    // moves to 0, the ruling to 1 and the point constraint to 2.
    EXPECT_EQ(r.nconstraint, 3);
    EXPECT_EQ(r.constraints[0].type, CONSTRAINT_VERTEX);
    EXPECT_EQ(r.constraints[1].type, CONSTRAINT_RULING);
    EXPECT_EQ(r.constraints[2].surf_gco_id, 41);
    const std::string s0 = std::to_string(s.surf(0));
    EXPECT_EQ(log.text(), "Face 0 constraints not fully ordered - total 4, nbefore 1 nafter 0\n"
                          "   deleted type 4 with face 1 between surface " +
                              s0 +
                              " and 11, isotype 1\n"
                              "   deleted type 0 with face 2 between surface " +
                              s0 +
                              " and 12\n"
                              "Constraints deleted for 1 faces\n");
}

TEST(FaceRelations, AfterIsRecordedOnBothSidesOnlyWithoutACycle)
{
    Records rec(4);
    // The second face is put after the first, so this adds 1 to the after list of 0 and 0 to the
    // before list of 1.
    EXPECT_EQ(set_face_after(rec.r, 0, 1), 0);
    EXPECT_EQ(set_face_after(rec.r, 1, 2), 0);
    EXPECT_EQ(list(rec[0].afterlist, rec[0].nafter), std::vector<int>{1});
    EXPECT_EQ(list(rec[2].beforelist, rec[2].nbefore), std::vector<int>{1});
    // No direct relation links 0 and 2; the answer comes from walking 0 to 1 to 2.
    EXPECT_EQ(face_precedes(rec.r, 0, 2), 1);
    EXPECT_EQ(face_precedes(rec.r, 2, 0), 0);
    // A face counts as preceding itself, so a check for cycles also covers a face put after
    // itself.
    EXPECT_EQ(face_precedes(rec.r, 3, 3), 1);
    EXPECT_EQ(set_face_after(rec.r, 2, 0), -1); // 0 precedes 2
    EXPECT_EQ(set_face_after(rec.r, 0, 1), -1); // already recorded
    EXPECT_EQ(set_face_after(rec.r, 3, 3), -1);
    EXPECT_EQ(set_face_after(rec.r, -1, 3), -1);
    // Refused calls must leave no half-written relation on either side.
    EXPECT_EQ(rec[3].nbefore + rec[3].nafter, 0);
    // A cycle written past the checks does not make the walk run for ever.
    record_after_directly(rec.r, 2, 0);
    // The lists now form the ring 0, 1, 2, 0. Face 3 is outside it and reaches nothing, while 2
    // reaches 1 by way of 0.
    EXPECT_EQ(face_precedes(rec.r, 3, 0), 0);
    EXPECT_EQ(face_precedes(rec.r, 2, 1), 1);
}

TEST(OrderFaceByKind, OneOpenConstraintPutsTheFaceAfterThatNeighbour)
{
    Order_Scene s({GCO_PLANE, GCO_PLANE});
    give(&s.rec[0], {towards(CONSTRAINT_TOUCH, 1, s.surf(1))});
    Debug_Log log;
    order_face_by_kind(&s.m.b, s.rec.r, 0, GCO_PLANE, 1e-3);
    EXPECT_EQ(list(s.rec[0].beforelist, s.rec[0].nbefore), std::vector<int>{1});
    EXPECT_EQ(log.text(), "constraint 2 - 0 is after 1\n");
}

TEST(OrderFaceByKind, ASrevBetweenTwoFlatNeighboursGoesAfterBothOrBetweenEqualOnes)
{
    struct Case {
        const char* name;
        double tilt; // of the second plane; 0: the same plane as the first
        std::vector<int> before, after;
    } cases[] = {
        {"two different planes: rules 3 and 4", 0.5, {1, 2}, {}},
        {"one plane twice: rule 8", 0.0, {1}, {2}},
    };
    for (const Case& c : cases) {
        Order_Scene s({GCO_SREVOLUTION, GCO_PLANE, GCO_PLANE});
        // The scene sets the planes at heights 1 and 2, so the first is copied over the second
        // before tilting. With tilt 0 they are then one plane, not two parallel ones.
        GCO_Plane* second = s.m.rec<GCO_Plane>(s.surf(2));
        *second = *s.m.rec<GCO_Plane>(s.surf(1));
        second->uvec = Vec3{1, 0, c.tilt};
        vec_normalise(&second->uvec);
        give(&s.rec[0], {towards(CONSTRAINT_TOUCH, 1, s.surf(1), ISO_CONSTANT_V),
                         towards(CONSTRAINT_TOUCH, 2, s.surf(2), ISO_CONSTANT_V)});
        order_face_by_kind(&s.m.b, s.rec.r, 0, GCO_SREVOLUTION, 1e-3);
        EXPECT_EQ(list(s.rec[0].beforelist, s.rec[0].nbefore), c.before) << c.name;
        EXPECT_EQ(list(s.rec[0].afterlist, s.rec[0].nafter), c.after) << c.name;
    }
}

TEST(OrderFaceByKind, ANeighbourThatCoversTheOthersPutsTheFaceAfterAllOfThem)
{
    // Face 0: the same plane as face 1, and a ruling contact with face 2,
    // which face 1 also meets: rule 5.
    Order_Scene s({GCO_PLANE, GCO_PLANE, GCO_PLANE});
    give(&s.rec[0],
         {towards(CONSTRAINT_IDENTICAL, 1, s.surf(1)), towards(CONSTRAINT_RULING, 2, s.surf(2))});
    // Without this contact face 1 would not cover the neighbour 2 of face 0, and rule 5 would have
    // no ground to apply.
    give(&s.rec[1], {towards(CONSTRAINT_RULING, 2, s.surf(2))});
    Debug_Log log;
    order_face_by_kind(&s.m.b, s.rec.r, 0, GCO_PLANE, 1e-3);
    EXPECT_EQ(list(s.rec[0].beforelist, s.rec[0].nbefore), (std::vector<int>{1, 2}));
    EXPECT_EQ(log.text(), "constraint 5 - 0 is after 1\nconstraint 5 - 0 is after 2\n");
}

TEST(OrderFaceByKind, ATcylBetweenTwoParallelNeighboursFarApartOnItsArcFollowsBoth)
{
    struct Case {
        double second_value1;
        std::vector<int> before;
    } cases[] = {{1.0, {1, 2}}, {0.2, {}}}; // the arc spans pi: apart by more than 0.1 pi or not
    for (const Case& c : cases) {
        Order_Scene s({GCO_PLANE, GCO_PLANE, GCO_PLANE});
        // Replaces the plane under the same gco id, so the record and the constraints that name
        // this surface stay valid.
        s.m.put(s.surf(0), GCO_TCYLINDER, circle_tcyl(5, 0, kPi));
        constraint_item a = towards(CONSTRAINT_PARALLEL, 1, s.surf(1), ISO_CONSTANT_U);
        constraint_item b = towards(CONSTRAINT_PARALLEL, 2, s.surf(2), ISO_CONSTANT_U);
        // The limit is 0.1 pi, about 0.314: 1.0 lies over it and puts face 0 after both
        // neighbours, 0.2 lies under it and records nothing.
        b.value1 = c.second_value1;
        give(&s.rec[0], {a, b});
        Debug_Log log;
        order_face_by_kind(&s.m.b, s.rec.r, 0, GCO_TCYLINDER, 1e-3);
        EXPECT_EQ(list(s.rec[0].beforelist, s.rec[0].nbefore), c.before);
        if (!c.before.empty()) {
            EXPECT_EQ(log.text(), "constraint 4a - 0 is after 1\nconstraint 4b - 0 is after 2\n");
        }
    }
}
