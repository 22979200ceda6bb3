// A body of two disjoint solid regions: two cuboids' faces sewn with a disjoint result allowed,
// each region with its own shell, mass and sign, kept through a transmit file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"

using namespace kernel_bodies;

namespace {

// Cuts boxes into single-face sheets, sews them together again and takes the result apart region
// by region to check shells, signs and mass. face_sheets feeds sew, and the tags sew returns go to
// regions_of, solid_regions and expect_two_cuboids. The helpers share no state beyond the kernel
// session, but they depend on order: a sewn body is expected under the tag of the first sheet
// passed in. Lengths are in metres, so volumes are of the order of 1e-9 and the tolerances are far
// smaller still.
constexpr double MM = 0.001;

// Helpers that return a value use EXPECT, because gtest's ASSERT macros need a void function.
// expect_two_cuboids is void and may ASSERT, but that leaves only the helper: the calling test
// runs on.
class Disjoint_Bodies : public Kernel_Test {
protected:
    // The six faces of each cuboid as sheets of their own.
    static std::vector<int> face_sheets(const std::vector<Polyhedron>& boxes)
    {
        // Sheets come box by box and in face order, so sheets[0] is face 0 of the first box; the
        // tests compare the sewn tag with it.
        std::vector<int> sheets;
        for (const Polyhedron& box : boxes)
            for (size_t f = 0; f < 6; ++f) {
                sheets.push_back(sheet_body(single_face(box, f)).body);
                EXPECT_NE(sheets.back(), 0);
            }
        return sheets;
    }
    // Returns the sewn bodies and, if asked, the sheets left over. Problem groups are freed
    // without being passed on, so a join that did not happen shows only in which bodies come back.
    static std::vector<int> sew(const std::vector<int>& sheets, bool disjoint,
                                std::vector<int>* unsewn = nullptr)
    {
        PK_BODY_sew_bodies_o_t options;
        options.allow_disjoint_result = disjoint ? PK_LOGICAL_true : PK_LOGICAL_false;
        int n_sewn = 0, n_unsewn = 0, n_problems = 0;
        PK_BODY_t *sewn = nullptr, *left = nullptr;
        PK_BODY_problem_group_t* problems = nullptr;
        // The gap bound of 1e-5 is 0.01 mm, a hundredth of the smallest cube's side: edges that
        // coincide are joined, while boxes millimetres apart are not.
        EXPECT_EQ(PK_BODY_sew_bodies(static_cast<int>(sheets.size()), sheets.data(), 1e-5, &options,
                                     &n_sewn, &sewn, &n_unsewn, &left, &n_problems, &problems),
                  0);
        // The returned arrays belong to the caller, so the tags are copied out before
        // PK_MEMORY_free. The pointers start null with counts of 0, which makes an empty range if
        // nothing is returned.
        std::vector<int> out(sewn, sewn + n_sewn);
        if (unsewn) unsewn->assign(left, left + n_unsewn);
        PK_MEMORY_free(sewn);
        PK_MEMORY_free(left);
        PK_MEMORY_free(problems);
        return out;
    }
    // Takes any PK query of the form (tag, count, array), copies the array and frees it, so
    // callers such as PK_BODY_ask_regions or PK_REGION_ask_shells need no clean-up of their own.
    template <typename Ask>
    static std::vector<int> tags(Ask ask, int of)
    {
        int n = 0, *t = nullptr;
        EXPECT_EQ(ask(of, &n, &t), 0);
        std::vector<int> out(t, t + n);
        PK_MEMORY_free(t);
        return out;
    }
    struct Region {
        bool solid = false;
        std::vector<int> shells;
    };
    // Keeps the kernel's region order and includes the void outside, unlike solid_regions, which
    // drops it and returns bare tags that can be given to the mass properties call.
    static std::vector<Region> regions_of(int body)
    {
        std::vector<Region> out;
        for (int region : tags(PK_BODY_ask_regions, body)) {
            Region r;
            PK_LOGICAL_t solid = PK_LOGICAL_false;
            EXPECT_EQ(PK_REGION_is_solid(region, &solid), 0);
            r.solid = solid == PK_LOGICAL_true;
            r.shells = tags(PK_REGION_ask_shells, region);
            out.push_back(r);
        }
        return out;
    }
    static std::vector<int> solid_regions(int body)
    {
        std::vector<int> out;
        for (int region : tags(PK_BODY_ask_regions, body)) {
            // Starts false, so a region whose query sets nothing is left out.
            PK_LOGICAL_t solid = PK_LOGICAL_false;
            PK_REGION_is_solid(region, &solid);
            if (solid) out.push_back(region);
        }
        return out;
    }
    // A 2 x 3 x 4 mm cuboid at the origin and a 1 mm cube 10 mm along x.
    static std::vector<Polyhedron> two_boxes()
    {
        // The first box ends at x = 2 mm, which leaves a gap of 8 mm, so the two cannot touch.
        return {cuboid({0, 0, 0}, 2 * MM, 3 * MM, 4 * MM), cuboid({10 * MM, 0, 0}, MM, MM, MM)};
    }
    // Volume, area and centre of each solid region, in region order.
    static void expect_two_cuboids(int body)
    {
        const std::vector<int> regions = solid_regions(body);
        ASSERT_EQ(regions.size(), 2u);
        // 2 x 3 x 4 = 24 cubic mm is 24e-9, and 2 x (6 + 8 + 12) = 52 square mm is 52e-6; the 1 mm
        // cube has 1e-9 and 6e-6.
        const double volumes[2] = {24e-9, 1e-9}, areas[2] = {52e-6, 6e-6};
        const double centres[2][3] = {{1 * MM, 1.5 * MM, 2 * MM}, {10.5 * MM, 0.5 * MM, 0.5 * MM}};
        // the regions come in the order the sewing found them: match by volume
        for (int region : regions) {
            PK_TOPOL_eval_mass_props_o_t o;
            o.mass = KI_mass_centre;
            o.periphery = KI_mass_periphery_yes;
            double amount = 0, mass = 0, c[3], inertia[9], periphery = 0;
            ASSERT_EQ(PK_TOPOL_eval_mass_props(1, &region, 0.99, &o, &amount, &mass, c, inertia,
                                               &periphery),
                      0);
            // 5e-9 lies between the two volumes, 1e-9 and 24e-9. A negative amount falls to the
            // cube and fails the comparison below, so the sign of each region is tested here.
            const int k = amount > 5e-9 ? 0 : 1;
            EXPECT_NEAR(amount, volumes[k], 1e-18);
            EXPECT_NEAR(periphery, areas[k], 1e-15);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], centres[k][i], 1e-12) << i;
        }
        double volume = 0, area = 0;
        ASSERT_EQ(volume_and_area(body, &volume, &area), 0);
        // Only the size of the body's total is compared; the signs were tested region by region
        // above. The area is 52 + 6 = 58 square mm.
        EXPECT_NEAR(std::fabs(volume), 25e-9, 1e-18) << "the body holds both";
        EXPECT_NEAR(area, 58e-6, 1e-15);
        int ifail = -1;
        EXPECT_TRUE(check(body, &ifail).empty());
        EXPECT_EQ(ifail, 0);
    }
};

TEST_F(Disjoint_Bodies, TwoCuboidsSewnWithADisjointResultAreOneBodyOfTwoSolidRegions)
{
    const std::vector<int> sheets = face_sheets(two_boxes());
    std::vector<int> unsewn;
    const std::vector<int> sewn = sew(sheets, true, &unsewn);
    ASSERT_EQ(sewn, std::vector<int>{sheets[0]}) << "one body, in the first sheet's tag";
    EXPECT_TRUE(unsewn.empty());
    int type = 0;
    ASSERT_EQ(PK_BODY_ask_type(sewn[0], &type), 0);
    EXPECT_EQ(type, KI_body_solid);
    // the void outside, then a solid region per cuboid, each of one external shell of 6 faces
    const std::vector<Region> regions = regions_of(sewn[0]);
    // Must stop the test on failure, since regions[0] to regions[2] are indexed below.
    ASSERT_EQ(regions.size(), 3u);
    EXPECT_FALSE(regions[0].solid);
    // The outside is expected first and answers no shells, although both cuboids border on it.
    EXPECT_TRUE(regions[0].shells.empty());
    for (int r = 1; r < 3; ++r) {
        EXPECT_TRUE(regions[r].solid) << r;
        ASSERT_EQ(regions[r].shells.size(), 1u) << r;
        int sign = 0;
        ASSERT_EQ(PK_SHELL_find_sign(regions[r].shells[0], &sign), 0);
        EXPECT_EQ(sign, KI_shell_external);
        int n = 0, *faces = nullptr;
        PK_LOGICAL_t* orients = nullptr;
        // The call returns two arrays, faces and their orientations, and both have to be freed.
        ASSERT_EQ(PK_SHELL_ask_oriented_faces(regions[r].shells[0], &n, &faces, &orients), 0);
        EXPECT_EQ(n, 6);
        PK_MEMORY_free(faces);
        PK_MEMORY_free(orients);
    }
    expect_two_cuboids(sewn[0]);
}

TEST_F(Disjoint_Bodies, AClosedShellInsideAnotherIsItsCavity)
{
    // a 2 mm cube, and a 4 mm cube at x 5 mm around a 1 mm cube at its centre
    const std::vector<int> sheets = face_sheets(
        {cuboid({0, 0, 0}, 2 * MM, 2 * MM, 2 * MM), cuboid({5 * MM, 0, 0}, 4 * MM, 4 * MM, 4 * MM),
         cuboid({6.5 * MM, 1.5 * MM, 1.5 * MM}, MM, MM, MM)});
    const std::vector<int> sewn = sew(sheets, true);
    ASSERT_EQ(sewn.size(), 1u);
    const std::vector<Region> regions = regions_of(sewn[0]);
    // The three are the outside, the 2 mm cube and the 4 mm cube with its cavity; a fourth would
    // be the inner cube taken as a solid.
    ASSERT_EQ(regions.size(), 3u) << "the inner cube is no region of its own";
    int cavities = 0;
    for (int region : solid_regions(sewn[0])) {
        const std::vector<int> shells = tags(PK_REGION_ask_shells, region);
        std::vector<int> signs;
        for (int shell : shells) {
            int sign = 0;
            ASSERT_EQ(PK_SHELL_find_sign(shell, &sign), 0);
            signs.push_back(sign);
        }
        PK_TOPOL_eval_mass_props_o_t o;
        o.mass = KI_mass_centre;
        o.periphery = KI_mass_periphery_yes;
        double amount = 0, mass = 0, c[3], inertia[9], periphery = 0;
        ASSERT_EQ(
            PK_TOPOL_eval_mass_props(1, &region, 0.99, &o, &amount, &mass, c, inertia, &periphery),
            0);
        // The number of shells tells the regions apart, so no region order is assumed. One shell
        // means the plain cube of 2 x 2 x 2 = 8 cubic mm.
        if (shells.size() == 1) {
            EXPECT_EQ(signs, std::vector<int>{KI_shell_external});
            EXPECT_NEAR(amount, 8e-9, 1e-18);
            continue;
        }
        ++cavities;
        ASSERT_EQ(shells.size(), 2u);
        EXPECT_EQ(signs, (std::vector<int>{KI_shell_external, KI_shell_void}));
        // 64 - 1 = 63 cubic mm. The area adds up instead, as the cavity's walls count too: 96 + 6
        // = 102 square mm.
        EXPECT_NEAR(amount, 63e-9, 1e-18) << "the cavity taken away";
        EXPECT_NEAR(periphery, 102e-6, 1e-15);
        // The cavity sits at the centre of the large cube, so removing it leaves the centre of
        // mass at (7, 2, 2) mm.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c[i], (i == 0 ? 7 : 2) * MM, 1e-12) << i;
    }
    // If no region had two shells, the cavity checks in the loop would be skipped without a
    // failure; this count catches that.
    EXPECT_EQ(cavities, 1);
    int ifail = -1;
    EXPECT_TRUE(check(sewn[0], &ifail).empty());
}

TEST_F(Disjoint_Bodies, WithoutTheOptionEachCuboidIsABodyOfItsOwn)
{
    const std::vector<int> sheets = face_sheets(two_boxes());
    const std::vector<int> sewn = sew(sheets, false);
    ASSERT_EQ(sewn.size(), 2u);
    for (int body : sewn) EXPECT_EQ(solid_regions(body).size(), 1u);
}

TEST_F(Disjoint_Bodies, SheetsThatStayOpenMakeOneBodyOfTheirShellsAndALoneSheetStaysUnsewn)
{
    // two open boxes (five faces each) and a square far off that meets nothing
    std::vector<int> sheets;
    for (const Polyhedron& box : two_boxes())
        for (size_t f = 0; f < 5; ++f) sheets.push_back(sheet_body(single_face(box, f)).body);
    const int lone = sheet_body(single_face(cuboid({0, 50 * MM, 0}, MM, MM, MM), 0)).body;
    // Added last so that sheets[0] is still a face of the first box, the tag the sewn body is
    // expected to take.
    sheets.push_back(lone);
    std::vector<int> unsewn;
    const std::vector<int> sewn = sew(sheets, true, &unsewn);
    ASSERT_EQ(sewn, std::vector<int>{sheets[0]});
    EXPECT_EQ(unsewn, std::vector<int>{lone});
    int type = 0;
    ASSERT_EQ(PK_BODY_ask_type(sewn[0], &type), 0);
    EXPECT_EQ(type, KI_body_sheet);
    EXPECT_EQ(tags(PK_BODY_ask_shells, sewn[0]).size(), 2u);
    // Two boxes of five faces; the lone square's face is not among them.
    EXPECT_EQ(tags(PK_BODY_ask_faces, sewn[0]).size(), 10u);
}

TEST_F(Disjoint_Bodies, ATransmitFileKeepsBothRegions)
{
    const std::vector<int> sewn = sew(face_sheets(two_boxes()), true);
    ASSERT_EQ(sewn.size(), 1u);
    // mkstemp writes the chosen name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char path[] = "/tmp/quillon_disjoint_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    // Only the name is needed: the transmit and receive calls take a path.
    close(fd);
    ASSERT_EQ(kernel_transmit(path, 1, sewn.data()), 0);
    int n = 0, *bodies = nullptr;
    const int received_code = kernel_receive(path, &n, &bodies);
    // Removed before the code is asserted, so a failed receive leaves no file behind.
    std::remove(path);
    ASSERT_EQ(received_code, 0);
    ASSERT_EQ(n, 1);
    const int received = bodies[0];
    // This array is released with std::free, unlike those of the PK calls, and its tag has to be
    // read first.
    std::free(bodies);
    // the received body's shape is built again from its regions
    expect_two_cuboids(received);
    // and a Boolean sees each solid on its own: a 1 mm cube over the second one's corner cuts
    // an eighth of it away, and the two solids come out as bodies of one region and one shell
    const int tool = solid_body(cuboid({10.5 * MM, 0.5 * MM, 0.5 * MM}, MM, MM, MM)).body;
    int list = 0, ifail = 0, type = KI_list_tags, one = 1, results = 0, nresults = 0;
    CRLIST(&type, &list, &ifail);
    // SUBBYS takes its tools as a list tag, so even a single tool goes into a list, at position 1:
    // list positions count from 1.
    PTTGLI(&list, &one, &one, &tool, &ifail);
    SUBBYS(&received, &list, &results, &nresults, &ifail);
    ASSERT_EQ(ifail, 0);
    double volume = 0, total = 0, area = 0;
    std::vector<int> pieces(nresults);
    GTTGLI(&results, &one, &nresults, pieces.data(), &ifail);
    ASSERT_EQ(pieces.size(), 2u);
    for (int piece : pieces) {
        ASSERT_EQ(volume_and_area(piece, &volume, &area), 0);
        total += std::fabs(volume);
        const std::vector<int> regions = solid_regions(piece);
        ASSERT_EQ(regions.size(), 1u);
        EXPECT_EQ(tags(PK_REGION_ask_shells, regions[0]).size(), 1u);
    }
    // The overlap runs over 10.5 to 11 mm in x and 0.5 to 1 mm in y and z, 0.5 cubed = 0.125 cubic
    // mm, so 24 + 0.875 = 24.875 remain.
    EXPECT_NEAR(total, 25e-9 - 0.125e-9, 1e-18);
}

} // namespace
