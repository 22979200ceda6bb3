// Geometry onto topology: refused when it does not fit or is of the wrong
// class; tolerances set and read; swept, swung and lofted surfaces and bounded
// curves; partitions; the journal written to a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "tests/platform/kernel/kernel_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/kernel/kernel_calls.h"

using namespace kernel_calls;
using namespace kernel_bodies;

namespace {

class Attach : public Kernel_Test {
protected:
    // Hands the kernel's code back instead of asserting on it, so a test can expect a refusal as
    // easily as a success.
    int attach(int entity, int geometry, int sense = 1)
    {
        int ifail = 0;
        ATTGEO(&entity, &geometry, &sense, &ifail);
        return ifail;
    }
};

TEST_F(Attach, GeometryThatDoesNotFitItsNeighboursIsRefused)
{
    const Polyhedron p = cuboid({0, 0, 0}, 1, 1, 1);
    const Built b = run_crtoby(table_of(p), KI_crtoby_solid);
    // The vertices get their points first, because the planes and lines tried below are judged
    // against those positions.
    for (size_t v = 0; v < p.points.size(); ++v) {
        const auto& x = p.points[v];
        ASSERT_EQ(attach(b.vertices[v], point(x[0], x[1], x[2])), 0);
    }
    // The face lies in the plane x = 0. The shifted plane has the same normal but sits at x =
    // -0.1, so only its position can be the reason for the refusal.
    const double o[3] = {0, 0, 0}, shifted[3] = {-0.1, 0, 0}, minus_x[3] = {-1, 0, 0};
    EXPECT_EQ(attach(b.faces[0], plane(shifted, minus_x)), KI_bad_geom_topol)
        << "a plane off the face's vertices";
    EXPECT_EQ(attach(b.faces[0], plane(o, minus_x)), 0);
    // An equal plane is still refused: attaching does not replace geometry that is already there.
    EXPECT_EQ(attach(b.faces[0], plane(o, minus_x)), KI_has_geometry);
    // This edge and the second face have no geometry yet, so the class is what gets reported and
    // not an earlier attachment.
    EXPECT_EQ(attach(b.edges[0], plane(o, minus_x)), KI_wrong_class) << "a surface on an edge";
    EXPECT_EQ(attach(b.faces[1], point(1, 0, 0)), KI_wrong_class);
    const double up[3] = {0, 0, 1};
    EXPECT_EQ(attach(b.edges[0], line(shifted, up)), KI_bad_geom_topol)
        << "a line off the edge's vertices";
    // Position and class are right here, which leaves the sense as the only error. The refused
    // call attaches nothing, so the same line goes on in the next step.
    EXPECT_EQ(attach(b.edges[0], line(o, up), 2), KI_bad_argument) << "a sense of 2";
    EXPECT_EQ(attach(b.edges[0], line(o, up)), 0);
}

TEST_F(Attach, ToleranceSetOnAnEdgeIsReadBackAndReplacesNothing)
{
    const Built b = solid_body(cuboid({0, 0, 0}, 1, 1, 1));
    double tolerance = 0, wanted = 1e-5;
    int replacements = 0, ifail = 0, edge = 0, one = 1;
    OUTLEN(&b.edges[0], &tolerance, &ifail);
    EXPECT_EQ(tolerance, 1e-8) << "an exact edge has the session precision";
    SETLEN(&b.edges[0], &wanted, &replacements, &ifail);
    ASSERT_EQ(ifail, 0);
    // Reads one tag from position one of the replacement list. Getting the edge's own tag back
    // means the edge was kept and no new one took its place.
    GTTGLI(&replacements, &one, &one, &edge, &ifail);
    EXPECT_EQ(edge, b.edges[0]);
    OUTLEN(&b.edges[0], &tolerance, &ifail);
    EXPECT_EQ(tolerance, 1e-5);
    // Zero and 1e-9 lie below the session precision of 1e-8, and 2.0 is longer than the unit edge
    // itself.
    for (double bad : {0.0, 1e-9, 2.0}) {
        SETLEN(&b.edges[0], &bad, &replacements, &ifail);
        EXPECT_EQ(ifail, KI_bad_tolerance) << bad;
    }
    // The tolerance was accepted for the edge above, so the refusal comes from the face's class.
    SETLEN(&b.faces[0], &wanted, &replacements, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class);
}

TEST_F(Attach, SweptSwungAndRuledSurfacesAndBoundedCurves)
{
    const double o[3] = {0, 0, 0}, x[3] = {1, 0, 0}, z[3] = {0, 0, 1}, r = 1;
    int circle = 0, ifail = 0, bounded = 0;
    CRCICU(o, z, &r, &circle, &ifail);
    // Two points packed as x, y, z triples: (1,0,0) and (0,1,0). On the unit circle about z they
    // bound a quarter turn, which is why the parameters must differ by pi / 2.
    const double ends[6] = {1, 0, 0, 0, 1, 0};
    const int two = 2;
    CRCUPC(&circle, &two, ends, &bounded, &ifail);
    ASSERT_EQ(ifail, 0);
    int basis = 0;
    double at[6], params[2];
    OUTRCU(&bounded, &basis, at, params, &ifail);
    // The bounded curve names the circle itself as its basis, by the same tag.
    EXPECT_EQ(basis, circle);
    EXPECT_NEAR(params[1] - params[0], M_PI / 2, 1e-9);
    int swept = 0, swung = 0, ruled = 0, type = 0, sense = 0;
    // The vector's length matters as well as its direction: the surface's v range must span 3.
    const double up[3] = {0, 0, 3};
    CRSEPS(&bounded, up, &swept, &ifail);
    ASSERT_EQ(ifail, 0);
    double pnt[3], dir[3], r1, r2, u[2], v[2];
    int periodic[2];
    OUTSUR(&swept, &type, pnt, dir, &r1, &r2, &sense, &ifail);
    EXPECT_EQ(type, KI_surface_swept);
    ENSUPA(&swept, u, v, periodic, &ifail);
    EXPECT_NEAR(v[1] - v[0], 3, 1e-12) << "the vector's length bounds it";
    const double half = M_PI;
    // ends + 3 is the second triple, so the generator runs from (1,0,0) to (0,1,0) and stays clear
    // of the z axis it is swung about.
    const int generator = segment(x, ends + 3);
    CRSIPS(&generator, o, z, &half, &swung, &ifail);
    ASSERT_EQ(ifail, 0);
    OUTSUR(&swung, &type, pnt, dir, &r1, &r2, &sense, &ifail);
    EXPECT_EQ(type, KI_surface_swung);
    // Both segments have length 1 along x, one at z = 0 and the other at z = 1. The ruled surface
    // between them therefore has an area of 1 * 1, measured below on a sheet made from it.
    const double top[3] = {0, 0, 1}, top_x[3] = {1, 0, 1};
    const int curves[2] = {segment(o, x), segment(top, top_x)}, one = 1, option = KI_loft_ruled;
    const double value = 0;
    CRLFPS(&two, curves, &one, &option, &value, &ruled, &ifail);
    ASSERT_EQ(ifail, 0);
    int sheet = 0, zero = 0;
    CRBYGE(&ruled, &zero, nullptr, nullptr, &sheet, &ifail);
    EXPECT_NEAR(amount(sheet), 1.0, 1e-9) << "the unit square between the two segments";
    CRLFPS(&one, curves, &one, &option, &value, &ruled, &ifail);
    EXPECT_EQ(ifail, KI_not_supported) << "lofting is built for two curves";
}

TEST_F(Attach, PartitionsHoldTheirOwnEntitiesAndMarks)
{
    int first = 0, second = 0;
    ASSERT_EQ(kernel_ask_current_partition(&first), 0);
    ASSERT_EQ(kernel_create_partition(&second), 0);
    EXPECT_NE(second, first);
    ASSERT_EQ(kernel_set_current_partition(second), 0);
    // The count covers the current partition only: it starts at 0 and becomes 1 with the point
    // made next.
    EXPECT_EQ(kernel_entity_count(), 0);
    const int p = point(0, 0, 0);
    EXPECT_EQ(kernel_entity_count(), 1);
    ASSERT_EQ(kernel_set_current_partition(first), 0);
    int kind = 0, ifail = 0;
    double xyz[3];
    // The current partition is the first again, although the point was made in the second.
    OUTPOI(&p, &kind, xyz, &ifail);
    EXPECT_EQ(ifail, 0) << "an entity of another partition is still found by its tag";
    EXPECT_EQ(kernel_set_current_partition(99), KI_bad_argument);
    const int code = KI_abort_operation, wrong = 3;
    KABORT(&code, &ifail);
    EXPECT_EQ(ifail, 0) << "nothing runs: nothing to abort";
    KABORT(&wrong, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
}

// Starts and stops the kernel itself, because the variable has to be set before kernel_start.
TEST(Kernel_Journal, GoesToTheFileTheEnvironmentNamesFromTheStart)
{
    char path[] = "/tmp/quillon_journal_XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    setenv("QUILLON_KERNEL_JOURNAL", path, 1);
    ASSERT_EQ(kernel_start(nullptr), 0);
    // Cleared at once, so that kernels started later in this process do not write to the same
    // path.
    unsetenv("QUILLON_KERNEL_JOURNAL");
    const double x = 1, y = 2, z = 3;
    int p = 0, ifail = 0;
    CRCAPO(&x, &y, &z, &p, &ifail);
    // The session is ended before the file is read, so nothing more can be added to it.
    kernel_stop();
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    std::remove(path);
    // The whole file is compared, so a single extra line would fail the test. Whole numbers appear
    // without decimals, as x=1.
    EXPECT_EQ(all.str(), "CRCAPO(x=1, y=2, z=3) -> point=" + std::to_string(p) + " ifail=0\n");
}

} // namespace
