// Sewing: the cuboid's faces as separate sheets sewn into the solid again; three
// sheets on one edge reported as a problem.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

// Holds one wrapper around the sewing call, so the tests compare plain vectors and need not free
// kernel arrays themselves.
class Sewing : public Kernel_Test {
protected:
    // With a non-zero code the three vectors stay empty, so a test checks code before it reads
    // them.
    struct Result {
        PK_ERROR_code_t code = 0;
        std::vector<int> sewn, unsewn;
        std::vector<std::pair<int, int>> problems; // type, number of edges
    };
    Result sew(const std::vector<int>& bodies, double tolerance, bool disjoint = false)
    {
        Result r;
        PK_BODY_sew_bodies_o_t options;
        // Fixed for the tests here; tolerance and disjoint are what a caller can vary.
        options.number_of_iterations = 5;
        options.allow_disjoint_result = disjoint ? PK_LOGICAL_true : PK_LOGICAL_false;
        int n_sewn = 0, n_unsewn = 0, n_problems = 0;
        PK_BODY_t *sewn = nullptr, *unsewn = nullptr;
        PK_BODY_problem_group_t* problems = nullptr;
        r.code =
            PK_BODY_sew_bodies(static_cast<int>(bodies.size()), bodies.data(), tolerance, &options,
                               &n_sewn, &sewn, &n_unsewn, &unsewn, &n_problems, &problems);
        // Leaves before the output arrays are read or freed, as they are used only after a
        // successful call.
        if (r.code != 0) return r;
        // The tags are copied into vectors first, because the arrays are freed before the result
        // is returned.
        r.sewn.assign(sewn, sewn + n_sewn);
        r.unsewn.assign(unsewn, unsewn + n_unsewn);
        for (int i = 0; i < n_problems; ++i)
            r.problems.emplace_back(problems[i].type, problems[i].n_edges);
        PK_MEMORY_free(sewn);
        PK_MEMORY_free(unsewn);
        PK_MEMORY_free(problems);
        return r;
    }
};

TEST_F(Sewing, TheSixFacesOfACuboidSewIntoOneSolidOfItsVolume)
{
    const Polyhedron box = cuboid({0, 0, 0}, 0.002, 0.003, 0.004);
    std::vector<int> sheets;
    // Each face becomes a sheet body of its own, so the six share no edges or vertices until they
    // are sewn.
    for (size_t f = 0; f < 6; ++f) {
        sheets.push_back(sheet_body(single_face(box, f)).body);
        ASSERT_NE(sheets.back(), 0) << "face " << f;
    }
    // The tolerance is 0.1 mm, far below the shortest side of 2 mm, so it can close gaps between
    // edges without merging separate ones.
    const Result r = sew(sheets, 1e-4);
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.sewn.size(), 1u);
    EXPECT_TRUE(r.unsewn.empty());
    EXPECT_TRUE(r.problems.empty());
    EXPECT_EQ(r.sewn[0], sheets[0]) << "the sewn body keeps the first body's tag";
    int type = 0;
    ASSERT_EQ(PK_BODY_ask_type(r.sewn[0], &type), 0);
    EXPECT_EQ(type, KI_body_solid);
    int n_faces = 0;
    PK_FACE_t* faces = nullptr;
    ASSERT_EQ(PK_BODY_ask_faces(r.sewn[0], &n_faces, &faces), 0);
    EXPECT_EQ(n_faces, 6);
    PK_MEMORY_free(faces);
    double volume = 0, area = 0;
    ASSERT_EQ(volume_and_area(r.sewn[0], &volume, &area), 0);
    // 2 x 3 x 4 mm is 24 cubic millimetres, or 2.4e-8 cubic metres. The sign is dropped, so the
    // test doesn't depend on which way the faces point.
    EXPECT_NEAR(std::fabs(volume), 2.4e-8, 1e-18);
    int ifail = -1;
    EXPECT_TRUE(check(r.sewn[0], &ifail).empty());
}

TEST_F(Sewing, ThreeSheetsOnOneEdgeGiveAProblemGroupOfManySheets)
{
    std::vector<int> sheets;
    for (int k = 0; k < 3; ++k) {
        // The angles are 0, 120 and 240 degrees. For k = 1 the outer corner is at about (-0.5,
        // 0.87). The three squares meet on the edge from (0, 0, 0) to (0, 0, 1) and nowhere else.
        const double a = 2 * M_PI * k / 3, x = std::cos(a), y = std::sin(a);
        Polyhedron p;
        p.points = {{0, 0, 0}, {x, y, 0}, {x, y, 1}, {0, 0, 1}};
        p.shells.push_back({{0, 1, 2, 3}});
        sheets.push_back(sheet_body(p).body);
        ASSERT_NE(sheets.back(), 0);
    }
    const Result r = sew(sheets, 1e-4);
    // A problem on an edge does not fail the call: the code is 0 and the trouble is told by the
    // problem groups.
    ASSERT_EQ(r.code, 0);
    ASSERT_FALSE(r.problems.empty());
    EXPECT_EQ(r.problems[0].first, KI_sew_many_sheets);
    EXPECT_GE(r.problems[0].second, 1);
}

TEST_F(Sewing, ABodyNothingJoinsComesBackUnsewnAndUnchanged)
{
    const int a = sheet_body(single_face(cuboid({0, 0, 0}, 1, 1, 1), 0)).body;
    // The second cube starts at (5, 5, 5), far beyond the tolerance of 1e-4, so no edge finds a
    // partner.
    const int b = sheet_body(single_face(cuboid({5, 5, 5}, 1, 1, 1), 0)).body;
    const Result r = sew({a, b}, 1e-4);
    ASSERT_EQ(r.code, 0);
    EXPECT_TRUE(r.sewn.empty());
    // The same tags in the order they were given, and not copies under new tags.
    EXPECT_EQ(r.unsewn, (std::vector<int>{a, b}));
}

TEST_F(Sewing, ASolidAndASheetSewnFromOneGroupAreBothKept)
{
    // One input holds a face of a 2 x 3 x 4 mm cuboid and a face of a 1 mm cube 10 mm off: the
    // cuboid closes into a solid, three faces of the cube stay an open sheet, and both come
    // from one group of inputs. Every one of the nine faces must come back.
    constexpr double MM = 0.001;
    const Polyhedron box = cuboid({0, 0, 0}, 2 * MM, 3 * MM, 4 * MM);
    const Polyhedron cube = cuboid({10 * MM, 0, 0}, MM, MM, MM);
    // The result must be the same whether a disjoint result is allowed or not: two separate
    // bodies, never one body in two parts.
    for (bool disjoint : {false, true}) {
        SCOPED_TRACE(disjoint);
        // The first input carries a face of each shape. With five more from the cuboid and two
        // from the cube there are 8 bodies holding 9 faces.
        std::vector<int> inputs{sheet_body(joined(single_face(box, 0), single_face(cube, 0))).body};
        for (size_t f = 1; f < 6; ++f) inputs.push_back(sheet_body(single_face(box, f)).body);
        for (size_t f = 1; f < 3; ++f) inputs.push_back(sheet_body(single_face(cube, f)).body);
        for (int b : inputs) ASSERT_NE(b, 0);
        // The tolerance is 0.01 mm and the shapes are 8 mm apart, from x = 2 to x = 10, so nothing
        // can join one to the other.
        const Result r = sew(inputs, 1e-5, disjoint);
        ASSERT_EQ(r.code, 0);
        EXPECT_TRUE(r.unsewn.empty());
        ASSERT_EQ(r.sewn.size(), 2u);
        EXPECT_EQ(r.sewn[0], inputs[0]) << "the solid keeps the first input's tag";
        // mass properties: a solid's volume and area, a sheet's area and boundary length
        struct Want {
            // The cuboid's area is 2 x (6 + 8 + 12) = 52 square millimetres. The three open faces
            // have 3 x 4 = 12 sides of 1 mm, and two joins use up four of them, which leaves a
            // boundary of 8 mm.
            int type, faces;
            double amount, periphery;
        } const want[2] = {{KI_body_solid, 6, 24e-9, 52e-6}, {KI_body_sheet, 3, 3e-6, 8e-3}};
        // Goes by position, so the solid must come first and the sheet second.
        for (size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(k);
            int type = 0;
            ASSERT_EQ(PK_BODY_ask_type(r.sewn[k], &type), 0);
            EXPECT_EQ(type, want[k].type);
            int n_faces = 0;
            PK_FACE_t* faces = nullptr;
            ASSERT_EQ(PK_BODY_ask_faces(r.sewn[k], &n_faces, &faces), 0);
            EXPECT_EQ(n_faces, want[k].faces);
            PK_MEMORY_free(faces);
            double amount = 0, periphery = 0;
            ASSERT_EQ(volume_and_area(r.sewn[k], &amount, &periphery), 0);
            // The bound is a share of the expected value, because a volume of 24e-9 and an area of
            // 3e-6 are too far apart for one fixed bound.
            EXPECT_NEAR(std::fabs(amount), want[k].amount, 1e-9 * want[k].amount);
            EXPECT_NEAR(periphery, want[k].periphery, 1e-12);
        }
    }
}

} // namespace
