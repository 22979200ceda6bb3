// Checks of bodies in the NX stand-in, on the kernel: mass properties in metres and inches,
// tiny geometry, the checker's faults as consistency codes with their objects, healing, the
// density saved with a body and the closest point of an edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double inch = 0.0254; // metres

// Holds the status and the whole result array of one mass query. The array starts as zeros, so a
// figure means something only once status is known to be 0. The mass itself has no accessor: tests
// read it from the slot after the volume.
struct Mass {
    int status = 0;
    double props[NX_MASS_PROPS_COUNT] = {};
    double area() const { return props[NX_MASS_AREA]; }
    double volume() const { return props[NX_MASS_VOLUME]; }
    double centroid(int i) const { return props[NX_MASS_CENTROID + i]; }
};

// The two vectors run in parallel: objects[i] is the object blamed for codes[i]. They also stay
// empty when the call fails without a count, so empty codes show a sound body only together with
// status 0.
struct Consistency {
    int status = 0;
    std::vector<tag_t> objects;
    std::vector<int> codes;
};

// Fixture that builds bodies directly in the kernel, in metres, and then makes objects of them in
// the work part. Tests give lengths in part units and the builders multiply them by scale(), so
// part() must be called first: it sets the units and opens the part that takes the objects.
class NxBodyChecks : public Nx_Test {
protected:
    // Metres per unit of the work part.
    double scale() const { return units_ == UF_PART_METRIC ? 0.001 : inch; }

    // Units are stored before the part is made, so scale() fits the bodies that follow. The file
    // name depends on the units, and the density test opens checks_mm.prt again by that name.
    // Tests that call this in a loop close all parts at the end of each round, since several
    // rounds use the same name.
    tag_t part(int units)
    {
        units_ = units;
        return new_part(units == UF_PART_METRIC ? "checks_mm.prt" : "checks_in.prt", units);
    }

    // The kernel body must not have an object yet, as asking for a second one is answered with
    // NX_status_in_use. EXPECT is used because gtest's ASSERT macros only work in functions
    // returning void, so after a failure the test carries on with the tag it has.
    tag_t object_of(int kernel_body)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(kernel_body), &body), 0);
        return body;
    }

    // A kernel block from the corner with the three lengths, in part units.
    int kernel_block(const double corner[3], const double lengths[3])
    {
        // The axes are unit directions and stay unscaled; only the corner and the lengths are
        // turned into metres. A length of 10 becomes 0.01 in a metric part and 0.254 in an inch
        // part.
        const double x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
        const double c[3] = {corner[0] * scale(), corner[1] * scale(), corner[2] * scale()};
        const double l[3] = {lengths[0] * scale(), lengths[1] * scale(), lengths[2] * scale()};
        int body = 0;
        EXPECT_EQ(kernel_make_block(c, x, y, l, &body), 0);
        return body;
    }

    tag_t block(double x, double y, double z, double lx, double ly, double lz)
    {
        const double corner[3] = {x, y, z}, lengths[3] = {lx, ly, lz};
        return object_of(kernel_block(corner, lengths));
    }

    // A cube of side 10 at the origin with its top face (z = 10) taken away: a sheet of five
    // faces.
    tag_t open_box()
    {
        const double corner[3] = {0, 0, 0}, lengths[3] = {10, 10, 10};
        const int body = kernel_block(corner, lengths);
        // Axis 2 is z. The side faces have boxes running from 0 to 10 along it, and the bottom's
        // box is flat at 0, so just the top matches at both ends. It is removed before the body
        // gets its object, so the object is a sheet from the start.
        const int top = kernel_face_at(body, 2, 10);
        int ifail = 0;
        PIERCE(&top, &ifail);
        EXPECT_EQ(ifail, 0);
        return object_of(body);
    }

    // A cylinder of radius r and height h standing on the origin, in part units.
    tag_t cylinder(double r, double h)
    {
        const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
        int body = 0;
        // The same radius at both ends makes the cone a cylinder. The radii and the height are
        // scaled to metres, the axis is a direction and is not.
        EXPECT_EQ(kernel_make_cone(base, axis, r * scale(), r * scale(), h * scale(), &body), 0);
        return object_of(body);
    }

    tag_t sphere(double r)
    {
        const double centre[3] = {0, 0, 0};
        int body = 0;
        EXPECT_EQ(kernel_make_sphere(centre, r * scale(), &body), 0);
        return object_of(body);
    }

    static int kernel_of(tag_t object)
    {
        tag_t ps = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(object, &ps), 0);
        return static_cast<int>(ps);
    }

    // Asks the kernel for a list of the entities of one class connected to the given one, then
    // copies the tags out. It works both down and up: from a body to its faces, or from a vertex
    // to the edges and faces around it. The order is the kernel's, which matters to tests that
    // take front().
    static std::vector<int> kernel_connected(int entity, int cls)
    {
        int list = 0, count = 0, ifail = 0;
        IDCOEN(&entity, &cls, &list, &count, &ifail);
        std::vector<int> tags(static_cast<size_t>(count));
        // Kernel list positions start at 1, so this copies the list from its first entry to its
        // last. An empty list is not read at all and gives an empty vector.
        const int from = 1;
        if (count > 0) GTTGLI(&list, &from, &count, tags.data(), &ifail);
        return tags;
    }

    // The kernel face of the body whose box lies at coordinate axis = value (part units).
    int kernel_face_at(int body, int axis, double value) const
    {
        // A box holds the three minima, then the three maxima, so box[axis] and box[axis + 3] are
        // its two ends along one axis. Both agree with the value just for a face lying flat across
        // that axis: for axis 2 and value 10 in a metric part, both must be within 1e-9 m of 0.01.
        for (int face : kernel_connected(body, KI_class_face)) {
            double box[6];
            int ifail = 0;
            ENBXEN(&face, box, &ifail);
            if (std::fabs(box[axis] - value * scale()) < 1e-9 &&
                std::fabs(box[axis + 3] - value * scale()) < 1e-9)
                return face;
        }
        // The function returns a value, so it cannot use an ASSERT to leave the test. It records
        // the failure and hands back 0, which stands for no entity.
        ADD_FAILURE() << "no face at " << value;
        return 0;
    }

    // The way back from a kernel entity to its object. A face or edge gets its object when first
    // asked for, so this call may create one; later calls for the same entity give the same tag,
    // which lets tests compare it with the tags a check reports.
    static tag_t object_of_entity(int entity)
    {
        tag_t object = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_object_of_ps_tag(static_cast<tag_t>(entity), &object), 0);
        return object;
    }

    // The units are those of the answer and need not be the part's. A density of 0 counts as 1, so
    // the mass slot then equals the volume. No statistics are asked for, as that pointer may be
    // null.
    static Mass mass(const std::vector<tag_t>& bodies, int type, int units, double density = 0)
    {
        Mass m;
        const double accuracy[1] = {0.99};
        m.status = UF_MODL_ask_mass_props_3d(bodies.data(), static_cast<int>(bodies.size()), type,
                                             units, density, NX_MASS_ACCURACY_RELATIVE, accuracy,
                                             m.props, nullptr);
        return m;
    }

    static Consistency consistency(tag_t body)
    {
        Consistency c;
        // The count starts at -1, so if a failing call leaves it untouched the loop below runs no
        // rounds and reads neither array.
        int count = -1;
        tag_t* objects = nullptr;
        int* codes = nullptr;
        c.status = UF_MODL_ask_body_consistency(body, &count, &objects, &codes);
        for (int i = 0; i < count; ++i) {
            c.objects.push_back(objects[i]);
            c.codes.push_back(codes[i]);
        }
        // A sound body has to answer with null arrays, not with allocated empty ones. Otherwise
        // the arrays belong to the caller: they are copied first and freed afterwards, and a later
        // test counts the allocations still open.
        if (count == 0) {
            EXPECT_EQ(objects, nullptr);
            EXPECT_EQ(codes, nullptr);
        }
        UF_free(objects);
        UF_free(codes);
        return c;
    }

    // Each state pairs a code with flags. The fault was repaired if the flags hold
    // NX_HEAL_STATE_FIXED; an unrepaired fault still has its state here, while the status of the
    // call remains 0.
    struct Healed {
        int status = 0;
        std::vector<UF_BREP_state_t> states;
    };

    // The tolerance is in part units, so 1 means 1 mm in a metric part. This call can change the
    // body, so checks that need the faulty state must run before it.
    static Healed heal(tag_t body, double tolerance)
    {
        Healed h;
        int count = -1;
        UF_BREP_state_t* states = nullptr;
        h.status = UF_BREP_heal_body(body, NX_HEAL_OPTION_ALL, tolerance, &count, &states);
        for (int i = 0; i < count; ++i) h.states.push_back(states[i]);
        UF_free(states);
        return h;
    }

    // Folds two results into one number so that a table can compare a single int: the answer 0 or
    // 1 when the call succeeds, the negated status when it fails. An answer the call never wrote
    // shows up as -1.
    static int tiny(tag_t body, double tolerance)
    {
        int answer = -1;
        const int status = UF_MODL_ask_tiny_geometry(body, tolerance, &answer);
        return status != 0 ? -status : answer;
    }

    // Written by part() and read by scale(). Opening a part in other units without going through
    // part() would leave the builders scaling by the wrong factor.
    int units_ = UF_PART_METRIC;
};

// --- Mass properties.

TEST_F(NxBodyChecks, ACubeHasItsVolumeAreaAndCentreInTheUnitsAsked)
{
    struct Case {
        int part_units;
        int units;
        double volume, area, centre; // of a cube of side 10 part units at the origin
    };
    // Factors from millimetres to inches and from inches to metres. A 10 mm cube has sides of
    // 0.3937 in, so its volume is about 0.0610 cubic inches, its area 0.930 square inches and its
    // centre at 0.1969 in. A 10 in cube has sides of 0.254 m and a volume of about 0.01639 cubic
    // metres.
    const double mm_in = 0.001 / inch, in_m = inch;
    const Case cases[] = {
        {UF_PART_METRIC, NX_MASS_UNITS_METRE, 1e-6, 6e-4, 0.005},
        {UF_PART_METRIC, NX_MASS_UNITS_INCH, std::pow(10 * mm_in, 3), 6 * std::pow(10 * mm_in, 2),
         5 * mm_in},
        {UF_PART_ENGLISH, NX_MASS_UNITS_INCH, 1000, 600, 5},
        {UF_PART_ENGLISH, NX_MASS_UNITS_METRE, std::pow(10 * in_m, 3), 6 * std::pow(10 * in_m, 2),
         5 * in_m},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.part_units) + " " + std::to_string(k.units));
        part(k.part_units);
        const tag_t cube = block(0, 0, 0, 10, 10, 10);
        const Mass m = mass({cube}, NX_MASS_SOLID, k.units);
        ASSERT_EQ(m.status, 0);
        // The expected volumes range from 1e-6 to 1000, so the test compares the ratio with 1. One
        // relative tolerance then fits all four cases, where an absolute one would be far too
        // loose for the small figures.
        EXPECT_NEAR(m.volume() / k.volume, 1, 1e-9);
        EXPECT_NEAR(m.area() / k.area, 1, 1e-9);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(m.centroid(i) / k.centre, 1, 1e-9);
        // With a density the mass (after the volume) is the volume times it.
        const Mass heavy = mass({cube}, NX_MASS_SOLID, k.units, 7.5);
        // For the metric cube in metres this expects 7.5 * 1e-6 = 7.5e-6: the density counts per
        // cubic unit of the answer.
        EXPECT_NEAR(heavy.props[NX_MASS_VOLUME + 1] / (7.5 * k.volume), 1, 1e-9);
        EXPECT_NEAR(m.props[NX_MASS_VOLUME + 1] / k.volume, 1, 1e-9) << "density 0 is 1";
        UF_PART_close_all();
    }
}

TEST_F(NxBodyChecks, SheetsGiveTheirAreaAndBodiesCountTogether)
{
    part(UF_PART_METRIC);
    const tag_t sheet = open_box();
    const Mass s = mass({sheet}, NX_MASS_SHEET, NX_MASS_UNITS_METRE);
    ASSERT_EQ(s.status, 0);
    EXPECT_NEAR(s.area(), 5e-4, 1e-15) << "five faces of 10 x 10 mm";
    EXPECT_EQ(s.volume(), 0);
    // The five faces' centres: the open box's centre sits 1 mm below the cube's.
    EXPECT_NEAR(s.centroid(0), 0.005, 1e-12);
    // Four side faces have their centres at z = 5 mm and the bottom has its centre at 0, all with
    // equal areas: (4 * 5 + 0) / 5 = 4 mm.
    EXPECT_NEAR(s.centroid(2), 0.004, 1e-12);

    // Two cubes, the second 20 mm along x and twice as tall: the centre weighed by volume.
    const tag_t a = block(0, 0, 0, 10, 10, 10), b = block(20, 0, 0, 10, 10, 20);
    // The volumes are 1e-6 and 2e-6 cubic metres, so the cubes weigh 1 to 2. Their centres are at
    // 5 and 25 mm in x, giving (5 + 50) / 3 = 18.33 mm, and at 5 and 10 mm in z, giving 25 / 3 =
    // 8.33 mm. The taller one's area is 2 * 100 + 4 * 200 = 1000 square millimetres.
    const Mass both = mass({a, b}, NX_MASS_SOLID, NX_MASS_UNITS_METRE);
    ASSERT_EQ(both.status, 0);
    EXPECT_NEAR(both.volume(), 3e-6, 1e-15);
    EXPECT_NEAR(both.area(), 6e-4 + 10e-4, 1e-15);
    EXPECT_NEAR(both.centroid(0), (1 * 0.005 + 2 * 0.025) / 3, 1e-12);
    EXPECT_NEAR(both.centroid(2), (1 * 0.005 + 2 * 0.010) / 3, 1e-12);

    // A sheet among solids, or a solid among sheets, is of the wrong type.
    EXPECT_EQ(mass({a, sheet}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).status, NX_status_wrong_type);
    // In both lists the first body fits the type and the second does not, so a check that looked
    // at the first body alone would let them pass.
    EXPECT_EQ(mass({sheet, a}, NX_MASS_SHEET, NX_MASS_UNITS_METRE).status, NX_status_wrong_type);
}

TEST_F(NxBodyChecks, BadMassArgumentsAreStatusesAndLeaveTheFiguresAlone)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const tag_t p = point(1, 2, 3);
    // Each row spoils one argument and keeps the others valid, so the status can be put down to
    // that argument. The count is held apart from the vector so that 0 and -1 can be passed along
    // with an array that does have a body.
    struct Case {
        const char* what;
        std::vector<tag_t> bodies;
        int count, type, units;
        double density;
        int accuracy;
        double accuracy_value;
        int status;
    };
    const int bad = NX_status_bad_value;
    const Case cases[] = {
        {"no body", {cube}, 0, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, 0.9, bad},
        {"negative count", {cube}, -1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, 0.9, bad},
        {"type", {cube}, 1, 3, NX_MASS_UNITS_METRE, 0, 1, 0.9, bad},
        {"units", {cube}, 1, NX_MASS_SOLID, 2, 0, 1, 0.9, bad},
        {"negative density", {cube}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, -1, 1, 0.9, bad},
        {"density NaN", {cube}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, NAN, 1, 0.9, bad},
        {"accuracy type", {cube}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 2, 0.9, bad},
        {"accuracy 0", {cube}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, 0, bad},
        {"accuracy above 1", {cube}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, 1.5, bad},
        {"stale tag",
         {cube + 1000},
         1,
         NX_MASS_SOLID,
         NX_MASS_UNITS_METRE,
         0,
         1,
         0.9,
         NX_status_bad_tag},
        {"a point", {p}, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, 0.9, NX_status_wrong_type},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        double props[NX_MASS_PROPS_COUNT];
        // The marker -7 is none of these bodies' volumes. Finding it still in the volume slot
        // after a refusal shows that the call did not write the figure.
        std::fill(props, props + NX_MASS_PROPS_COUNT, -7.0);
        const double accuracy[1] = {k.accuracy_value};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(k.bodies.data(), k.count, k.type, k.units, k.density,
                                            k.accuracy, accuracy, props, nullptr),
                  k.status);
        EXPECT_EQ(props[NX_MASS_VOLUME], -7.0);
    }
    const double accuracy[1] = {0.9};
    double props[NX_MASS_PROPS_COUNT], statistics[NX_MASS_STATISTICS_COUNT];
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(nullptr, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1,
                                        accuracy, props, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&cube, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1, nullptr,
                                        props, nullptr),
              NX_status_null_argument);
    EXPECT_EQ(UF_MODL_ask_mass_props_3d(&cube, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1,
                                        accuracy, nullptr, nullptr),
              NX_status_null_argument);
    // Filling with -7 first means that the zero found below was written by the call. The last slot
    // is the one looked at, so a fill that stops short is noticed.
    std::fill(statistics, statistics + NX_MASS_STATISTICS_COUNT, -7.0);
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&cube, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0, 1,
                                        accuracy, props, statistics),
              0);
    EXPECT_EQ(statistics[NX_MASS_STATISTICS_COUNT - 1], 0) << "no estimates: zeros";
}

// --- Tiny geometry.

TEST_F(NxBodyChecks, TinyGeometryIsAShortEdgeOrASmallFace)
{
    struct Case {
        const char* what;
        int units;
        // A function and not a tag, because the body can only be built once part() has opened a
        // part in the units of its row.
        std::function<tag_t()> make;
        // In part units. A value of 0 asks for the part's own distance tolerance, as the sliver
        // rows show: 0.001 mm is tiny under 0.0254 mm but not under an explicit 0.0005.
        double tolerance;
        int tiny;
    };
    const Case cases[] = {
        {"a 10 mm cube", UF_PART_METRIC, [this] { return block(0, 0, 0, 10, 10, 10); }, 0, 0},
        // Edges 0.001 mm long, under the part's distance tolerance (0.0254 mm).
        {"a sliver", UF_PART_METRIC, [this] { return block(0, 0, 0, 10, 10, 0.001); }, 0, 1},
        {"a sliver, tolerance below it", UF_PART_METRIC,
         [this] { return block(0, 0, 0, 10, 10, 0.001); }, 0.0005, 0},
        // Faces of diagonal 14.1 mm under a tolerance of 15, edges of 10 mm too.
        {"a cube under a large tolerance", UF_PART_METRIC,
         [this] { return block(0, 0, 0, 10, 10, 10); }, 15, 1},
        // The circles of a cylinder of radius 5 and height 40 have boxes of side 10 but are
        // 31.4 long; its smallest faces, the ends, have boxes of diagonal 14.1.
        {"circles in small boxes", UF_PART_METRIC, [this] { return cylinder(5, 40); }, 12, 0},
        {"ends under the tolerance", UF_PART_METRIC, [this] { return cylinder(5, 40); }, 14.5, 1},
        {"a cylinder", UF_PART_METRIC, [this] { return cylinder(5, 10); }, 0, 0},
        {"a sphere", UF_PART_METRIC, [this] { return sphere(5); }, 0, 0},
        {"an open box", UF_PART_METRIC, [this] { return open_box(); }, 0, 0},
        // An inch part's tolerance is 0.001 in: an edge of 0.0005 in is under it.
        {"an inch sliver", UF_PART_ENGLISH, [this] { return block(0, 0, 0, 1, 1, 0.0005); }, 0, 1},
        {"an inch cube", UF_PART_ENGLISH, [this] { return block(0, 0, 0, 1, 1, 1); }, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        part(k.units);
        EXPECT_EQ(tiny(k.make(), k.tolerance), k.tiny);
        UF_PART_close_all();
    }
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(tiny(cube, -1), -NX_status_bad_value);
    EXPECT_EQ(tiny(cube, NAN), -NX_status_bad_value);
    EXPECT_EQ(tiny(point(0, 0, 0), 0), -NX_status_wrong_type);
    EXPECT_EQ(tiny(cube + 1000, 0), -NX_status_bad_tag);
    EXPECT_EQ(UF_MODL_ask_tiny_geometry(cube, 0, nullptr), NX_status_null_argument);
}

// --- Consistency and healing.

TEST_F(NxBodyChecks, ACleanBodyHasNoFaultsAndAnInsideOutOneIsNamed)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const Consistency clean = consistency(cube);
    EXPECT_EQ(clean.status, 0);
    EXPECT_TRUE(clean.codes.empty());
    EXPECT_TRUE(consistency(open_box()).codes.empty()) << "an open sheet is sound";

    const int k = kernel_of(cube);
    int ifail = 0;
    // Reversing the body leaves its shape alone but turns the faces' normals inward. The healing
    // test relies on the same call to get a negative volume.
    NEGENT(&k, &ifail);
    ASSERT_EQ(ifail, 0);
    const Consistency turned = consistency(cube);
    ASSERT_EQ(turned.status, 0);
    ASSERT_EQ(turned.codes, std::vector<int>{NX_CONSISTENCY_INSIDE_OUT});
    EXPECT_EQ(turned.objects, std::vector<tag_t>{cube}) << "the body is at fault";
}

// Damages one corner by swapping its point, checks that the faults reported name just the
// neighbours of that corner, then heals twice. The order of the two heals matters: the tight one
// must leave the body as faulty as before, or the wide one would have nothing to show.
TEST_F(NxBodyChecks, AVertexMovedOffItsEdgesNamesTheirObjectsAndHealsWithinTheTolerance)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int k = kernel_of(cube);
    // The corner (10, 10, 10) moved 0.5 mm along x: its edges' lines and faces' planes miss it.
    int corner = 0, ifail = 0;
    for (int v : kernel_connected(k, KI_class_vertex)) {
        int point = 0, kind = 0;
        double xyz[3];
        IDPOFV(&v, &point, &ifail);
        OUTPOI(&point, &kind, xyz, &ifail);
        // Sums the distances along the three axes, in metres. The other corners of the cube are at
        // least 0.01 away by this measure, so a limit of 1e-9 picks exactly one vertex.
        if (std::fabs(xyz[0] - 0.01) + std::fabs(xyz[1] - 0.01) + std::fabs(xyz[2] - 0.01) < 1e-9)
            corner = v;
    }
    ASSERT_NE(corner, 0);
    int old_point = 0, new_point = 0;
    IDPOFV(&corner, &old_point, &ifail);
    const double x = 0.0105, y = 0.01, z = 0.01;
    CRCAPO(&x, &y, &z, &new_point, &ifail);
    const int lenient = KI_param_attach_lenient, on = 1, sense = 1;
    // Lenient attaching is switched on before the new point goes in, because that point lies 0.5
    // mm off the geometry around the vertex. The old point is detached first, and ifail is checked
    // between the steps so that a failed detach is not blamed on the attach.
    SEINTP(&lenient, &on, &ifail);
    DETGEO(&old_point, &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&corner, &new_point, &sense, &ifail);
    ASSERT_EQ(ifail, 0);
    const std::vector<int> near_edges = kernel_connected(corner, KI_class_edge);
    const std::vector<int> near_faces = kernel_connected(corner, KI_class_face);
    // A cube's corner joins three edges and three faces, so this collects six objects, the full
    // set that the faults may name. Their tags are fetched before the check, so the check also has
    // to answer with the objects that already exist.
    std::vector<tag_t> near;
    for (int e : near_edges) near.push_back(object_of_entity(e));
    for (int f : near_faces) near.push_back(object_of_entity(f));

    const Consistency moved = consistency(cube);
    ASSERT_EQ(moved.status, 0);
    ASSERT_FALSE(moved.codes.empty());
    // The number and order of the faults are left open. What is required is that each is of one of
    // three kinds and that its object is an edge or a face at the moved corner, never the whole
    // body.
    for (size_t i = 0; i < moved.codes.size(); ++i) {
        EXPECT_TRUE(moved.codes[i] == NX_CONSISTENCY_VERTEX_NOT_ON_SURFACE ||
                    moved.codes[i] == NX_CONSISTENCY_EDGE_NOT_ON_SURFACE ||
                    moved.codes[i] == NX_CONSISTENCY_VERTEX_NOT_ON_CURVE)
            << moved.codes[i];
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(moved.objects[i], &type, &subtype), 0);
        EXPECT_EQ(type, UF_solid_type);
        EXPECT_TRUE(subtype == UF_solid_face_subtype || subtype == UF_solid_edge_subtype);
        EXPECT_NE(std::find(near.begin(), near.end(), moved.objects[i]), near.end())
            << "an edge or a face at the corner";
    }

    // Healing within 1 mm closes the 0.5 mm gaps by the edges' tolerances; within 0.01 mm it
    // cannot, and the body stays as it was.
    const Healed tight = heal(cube, 0.01);
    ASSERT_EQ(tight.status, 0);
    // Healing answers one state per fault whether or not it was repaired, and a gap it could not
    // close is no failure of the call. The states have numbers of their own: the injected faults
    // further down show 220 for a vertex off its curve, 222 and 223 for a vertex and an edge off a
    // surface.
    ASSERT_EQ(tight.states.size(), moved.codes.size());
    for (const UF_BREP_state_t& s : tight.states) {
        EXPECT_TRUE(s.code == 220 || s.code == 222 || s.code == 223) << s.code;
        EXPECT_EQ(s.flags & NX_HEAL_STATE_FIXED, 0) << s.code;
    }
    EXPECT_EQ(consistency(cube).codes, moved.codes);

    const Healed wide = heal(cube, 1);
    ASSERT_EQ(wide.status, 0);
    ASSERT_EQ(wide.states.size(), moved.codes.size());
    for (const UF_BREP_state_t& s : wide.states)
        EXPECT_EQ(s.flags & NX_HEAL_STATE_FIXED, NX_HEAL_STATE_FIXED) << s.code;
    EXPECT_TRUE(consistency(cube).codes.empty());
}

TEST_F(NxBodyChecks, AFaceWhosePlaneMovedIsNamedAndHealsWithinTheTolerance)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int k = kernel_of(cube);
    const int top = kernel_face_at(k, 2, 10);
    // The top face's plane raised by 0.5 mm: its edges and vertices are no longer on it.
    const double origin[3] = {0, 0, 0.0105}, normal[3] = {0, 0, 1};
    int plane = 0, surface = 0, sense = 0, ifail = 0;
    IDSOFF(&top, &surface, &sense, &ifail);
    CRPLSU(origin, normal, &plane, &ifail);
    const int lenient = KI_param_attach_lenient, on = 1, along = sense == 1 ? 0 : 1;
    SEINTP(&lenient, &on, &ifail);
    DETGEO(&surface, &ifail);
    ASSERT_EQ(ifail, 0);
    ATTGEO(&top, &plane, &along, &ifail);
    ASSERT_EQ(ifail, 0);

    const Consistency moved = consistency(cube);
    ASSERT_EQ(moved.status, 0);
    // All four edges and all four vertices of the top now miss the plane, yet the result has one
    // fault per kind, not eight. Both are blamed on the face, so the same object appears twice.
    const std::vector<int> codes = {NX_CONSISTENCY_VERTEX_NOT_ON_SURFACE,
                                    NX_CONSISTENCY_EDGE_NOT_ON_SURFACE};
    EXPECT_EQ(moved.codes, codes);
    const tag_t face = object_of_entity(top);
    EXPECT_EQ(moved.objects, (std::vector<tag_t>{face, face}));

    const Healed tight = heal(cube, 0.01);
    ASSERT_EQ(tight.status, 0);
    ASSERT_EQ(tight.states.size(), 2u);
    EXPECT_EQ(tight.states[0].code, 222);
    EXPECT_EQ(tight.states[1].code, 223);
    // The flags are joined with OR, so 0 means that neither state has any flag set.
    EXPECT_EQ(tight.states[0].flags | tight.states[1].flags, 0) << "0.5 mm is beyond 0.01 mm";
    EXPECT_EQ(consistency(cube).codes, codes);

    const Healed wide = heal(cube, 1);
    ASSERT_EQ(wide.status, 0);
    ASSERT_EQ(wide.states.size(), 2u);
    // AND keeps just the flags both states share, so the result equals the fixed flag only if both
    // faults were repaired.
    EXPECT_EQ(wide.states[0].flags & wide.states[1].flags, NX_HEAL_STATE_FIXED);
    EXPECT_TRUE(consistency(cube).codes.empty());
}

TEST_F(NxBodyChecks, InjectedCheckerFaultsMapToOurCodesAndObjects)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const int k = kernel_of(cube);
    // The injected faults are reported on the body's first face and first edge in the kernel's
    // order, so the expected objects below are built from these two entities.
    const int first_face = kernel_connected(k, KI_class_face).front();
    const int first_edge = kernel_connected(k, KI_class_edge).front();
    // The suffix @1 limits the injection to the first use of CHCKEN. The kernel's fault numbers
    // map by position to the codes below: 13826 gives BAD_LOOPS, 13801 gives INSIDE_OUT, and 13999
    // comes out as OTHER.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13826,13816,13818,13801,13999@1"), 0);
    const Consistency c = consistency(cube);
    ASSERT_EQ(c.status, 0);
    const std::vector<int> codes = {NX_CONSISTENCY_BAD_LOOPS, NX_CONSISTENCY_FACE_FACE,
                                    NX_CONSISTENCY_VERTEX_NOT_ON_CURVE, NX_CONSISTENCY_INSIDE_OUT,
                                    NX_CONSISTENCY_OTHER};
    EXPECT_EQ(c.codes, codes);
    const tag_t face = object_of_entity(first_face), edge = object_of_entity(first_edge);
    // The object depends on the kind of fault: the body for INSIDE_OUT, the edge for
    // VERTEX_NOT_ON_CURVE and the face for the other three.
    const std::vector<tag_t> objects = {face, face, edge, cube, face};
    EXPECT_EQ(c.objects, objects);
    // Each code has its text for the reports that name it.
    for (int code : c.codes) {
        char text[UF_UI_MAX_STRING_BUFSIZE] = {};
        EXPECT_EQ(UF_get_fail_message(code, text), 0) << code;
        EXPECT_NE(text[0], '\0') << code;
    }
}

TEST_F(NxBodyChecks, HealingAnInsideOutBodyTurnsItBack)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const Healed sound = heal(cube, 0.01);
    EXPECT_EQ(sound.status, 0);
    EXPECT_TRUE(sound.states.empty()) << "nothing to heal";

    const int k = kernel_of(cube);
    int ifail = 0;
    NEGENT(&k, &ifail);
    ASSERT_EQ(ifail, 0);
    // The sign of the volume tells which way the body faces: the 10 mm cube gives -1e-6 while
    // inside out and 1e-6 once turned back. The test uses this to see that the kernel body itself
    // changed, not just the reported flag.
    ASSERT_LT(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).volume(), 0);

    // Repairs the kernel refuses leave the fault and the body.
    ASSERT_EQ(kernel_inject_faults("PK_BODY_repair_shells=ifail:30@1;MENDEN=ifail:30@1"), 0);
    const Healed refused = heal(cube, 0.01);
    ASSERT_EQ(refused.status, 0);
    ASSERT_EQ(refused.states.size(), 1u);
    EXPECT_EQ(refused.states[0].code, 214);
    EXPECT_EQ(refused.states[0].flags & NX_HEAL_STATE_FIXED, 0);
    EXPECT_NEAR(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).volume(), -1e-6, 1e-15);

    // The refusals above were injected for the first use only, so this second heal of the same
    // body gets through.
    const Healed healed = heal(cube, 0.01);
    ASSERT_EQ(healed.status, 0);
    ASSERT_EQ(healed.states.size(), 1u);
    EXPECT_EQ(healed.states[0].code, 214) << "Body inside out";
    EXPECT_EQ(healed.states[0].flags & NX_HEAL_STATE_FIXED, NX_HEAL_STATE_FIXED);
    EXPECT_TRUE(consistency(cube).codes.empty());
    EXPECT_NEAR(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).volume(), 1e-6, 1e-15);

    int count = 0;
    UF_BREP_state_t* states = nullptr;
    EXPECT_EQ(UF_BREP_heal_body(cube, 3, 0.01, &count, &states), NX_status_bad_value);
    // Healing refuses a tolerance of 0, unlike the tiny geometry call, where 0 selects the part's
    // own.
    EXPECT_EQ(UF_BREP_heal_body(cube, NX_HEAL_OPTION_ALL, 0, &count, &states), NX_status_bad_value);
    EXPECT_EQ(UF_BREP_heal_body(cube, NX_HEAL_OPTION_ALL, 0.01, nullptr, &states),
              NX_status_null_argument);
    EXPECT_EQ(UF_BREP_heal_body(point(0, 0, 0), NX_HEAL_OPTION_ALL, 0.01, &count, &states),
              NX_status_wrong_type);
}

TEST_F(NxBodyChecks, EachKindOfFaultHasItsHealState)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    // The first check (before healing) reports these; the checks after find the body sound.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13826,13816,13818,13806,13804,13805,13808,"
                                   "13821,13822,13823,13825,13829,13999@1"),
              0);
    const Healed h = heal(cube, 0.01);
    ASSERT_EQ(h.status, 0);
    // Read by position against the injected list. Several faults share a state: 13804 and 13805
    // both give 215, 13806 and 13821 both give 216. All count as fixed because the injection
    // covers just the first check, and the check after the repairs finds a sound cube.
    const std::vector<int> states = {209, 218, 220, 216, 215, 215, 217,
                                     216, 222, 223, 212, 219, 213};
    ASSERT_EQ(h.states.size(), states.size());
    for (size_t i = 0; i < states.size(); ++i) {
        EXPECT_EQ(h.states[i].code, states[i]) << i;
        EXPECT_EQ(h.states[i].flags, NX_HEAL_STATE_FIXED) << i;
    }
    EXPECT_NEAR(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).volume(), 1e-6, 1e-15)
        << "the repairs of a sound body leave it whole";

    // A fault the second look still finds is not fixed.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13806@1+"), 0);
    // The suffix @1+ makes the fault appear from the first use onwards, so the check after the
    // repairs reports it again and the state stays unfixed.
    const Healed left = heal(cube, 0.01);
    ASSERT_EQ(left.status, 0);
    ASSERT_EQ(left.states.size(), 1u);
    EXPECT_EQ(left.states[0].code, 216);
    EXPECT_EQ(left.states[0].flags & NX_HEAL_STATE_FIXED, 0);
    // An injection with @1+ has no end of its own and would spoil the checks that follow, so it is
    // cleared here.
    kernel_clear_faults();
    // A mend the kernel refuses leaves it too.
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13805@1+;MENDEN=ifail:30@1"), 0);
    const Healed unmended = heal(cube, 0.01);
    ASSERT_EQ(unmended.status, 0);
    ASSERT_EQ(unmended.states.size(), 1u);
    EXPECT_EQ(unmended.states[0].code, 215);
    EXPECT_EQ(unmended.states[0].flags, 0);
    // The journal line shows that the mend was tried on this body and refused, not simply skipped,
    // which the missing flag alone would not tell.
    EXPECT_NE(nx_journal_text().find("MENDEN(body=" + std::to_string(kernel_of(cube))),
              std::string::npos);
    kernel_clear_faults();

    // A checker that fails before or after the repairs fails the call.
    for (const char* faults : {"CHCKEN=ifail:30@1", "CHCKEN=faults:13801@1;CHCKEN=ifail:30@2"}) {
        SCOPED_TRACE(faults);
        ASSERT_EQ(kernel_inject_faults(faults), 0);
        // The count starts at -1, so the 0 found afterwards shows that a failing call resets its
        // outputs, even when the first check had already found a fault.
        int count = -1;
        UF_BREP_state_t* out = nullptr;
        EXPECT_EQ(UF_BREP_heal_body(cube, NX_HEAL_OPTION_ALL, 0.01, &count, &out),
                  NX_status_bad_value);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(out, nullptr);
        kernel_clear_faults();
    }
}

TEST_F(NxBodyChecks, ConsistencyRefusesWhatIsNoBodyAndAFailedChecker)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    EXPECT_EQ(consistency(point(0, 0, 0)).status, NX_status_wrong_type);
    EXPECT_EQ(consistency(cube + 1000).status, NX_status_bad_tag);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(cube, &faces), 0);
    tag_t face = NULL_TAG;
    // Positions in these lists start at 0, unlike the kernel lists read by kernel_connected. The
    // list is the caller's to delete, or the allocation count at the end of the test would not be
    // 0.
    UF_MODL_ask_list_item(faces, 0, &face);
    UF_MODL_delete_list(&faces);
    EXPECT_EQ(consistency(face).status, NX_status_wrong_type) << "a face is no body";
    ASSERT_EQ(kernel_inject_faults("CHCKEN=ifail:30@1"), 0);
    EXPECT_EQ(consistency(cube).status, NX_status_bad_value);
    int count = 0;
    tag_t* objects = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_consistency(cube, &count, &objects, nullptr),
              NX_status_null_argument);
    // Mass properties through a kernel that cannot weigh the body.
    ASSERT_EQ(kernel_inject_faults("MASSPR=ifail:30@1"), 0);
    EXPECT_EQ(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).status, NX_status_bad_value);
    double density = 0;
    int units = 0;
    EXPECT_EQ(nx_body_density(face, &density, &units), NX_status_wrong_type);
    // Tiny geometry through a kernel that cannot box the faces.
    ASSERT_EQ(kernel_inject_faults("ENBXEN=ifail:30@1"), 0);
    EXPECT_EQ(tiny(cube, 0), -NX_status_bad_value);
    // After this run of refusals and failures nothing may be left allocated, so a failing call has
    // to release any arrays it had begun.
    EXPECT_EQ(nx_allocated_count(), 0u);
}

// --- Density.

TEST_F(NxBodyChecks, TheDensityIsKeptWithTheBodyThroughSaveAndReopen)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    double density = -1;
    int units = -1, status = -1;
    ASSERT_EQ(nx_body_density(cube, &density, &units), 0);
    EXPECT_EQ(density, 0);
    EXPECT_EQ(units, 0) << "never set";
    const double value = 7850;
    const int metre = NX_DENSITY_UNITS_METRE;
    uf6548(&cube, &value, &metre, &status);
    ASSERT_EQ(status, 0);

    struct Bad {
        double density;
        int units;
    };
    // Valid units go with the densities that are out of range, and a valid density with the wrong
    // units, so each row has one cause. They follow a successful call on purpose: the 7850 read
    // after reopening shows that none of them replaced it.
    for (const Bad& b : {Bad{0, metre}, Bad{-1, metre}, Bad{NAN, metre}, Bad{INFINITY, metre},
                         Bad{1, 2}, Bad{1, 4}}) {
        uf6548(&cube, &b.density, &b.units, &status);
        EXPECT_EQ(status, NX_status_bad_value) << b.density << " " << b.units;
    }
    const tag_t p = point(0, 0, 0);
    uf6548(&p, &value, &metre, &status);
    EXPECT_EQ(status, NX_status_wrong_type);
    uf6548(&cube, nullptr, &metre, &status);
    EXPECT_EQ(status, NX_status_null_argument);

    // Closing the part ends the life of its tags, so the body is looked up again by its handle.
    // The text is copied into a string and the allocated original freed before the part is closed.
    char* handle = UF_TAG_ask_handle_of_tag(cube);
    ASSERT_NE(handle, nullptr);
    const std::string kept = handle;
    UF_free(handle);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t load;
    ASSERT_EQ(UF_PART_open(path("checks_mm.prt").c_str(), &reopened, &load), 0);
    const tag_t again = UF_TAG_ask_tag_of_handle(kept.c_str());
    ASSERT_NE(again, NULL_TAG);
    ASSERT_EQ(nx_body_density(again, &density, &units), 0);
    EXPECT_EQ(density, 7850) << "the refused values changed nothing";
    EXPECT_EQ(units, NX_DENSITY_UNITS_METRE);
}

// --- Closest points of edges.

class NxEdgeEval : public NxBodyChecks {
protected:
    // The edge object of the body whose ends are the two points (part units).
    tag_t edge_between(tag_t body, const double a[3], const double b[3])
    {
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body, &edges), 0);
        int count = 0;
        UF_MODL_ask_list_count(edges, &count);
        tag_t found = NULL_TAG;
        for (int i = 0; i < count && found == NULL_TAG; ++i) {
            tag_t edge = NULL_TAG;
            UF_MODL_ask_list_item(edges, i, &edge);
            int kernel = kernel_of(edge), curve = 0, type = 0, sense = 0, ifail = 0;
            double range[2], ends[6];
            // The kernel gives the edge's two end points in metres, three numbers for the start
            // and then three for the end. The points searched for are in part units, so the
            // comparison below scales them first.
            OUGEEF(&kernel, &curve, &type, range, ends, &sense, &ifail);
            auto at = [&](const double* p, const double* q) {
                return std::hypot(p[0] * scale() - q[0], p[1] * scale() - q[1],
                                  p[2] * scale() - q[2]) < 1e-9;
            };
            // Either order of the ends counts as a match, since the kernel chooses which way an
            // edge runs. Callers must therefore find the direction themselves before they expect a
            // given parameter.
            if ((at(a, ends) && at(b, ends + 3)) || (at(b, ends) && at(a, ends + 3))) found = edge;
        }
        UF_MODL_delete_list(&edges);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }

    // The parameter starts at -1, outside the range 0 to 1 of a real answer, so a value the call
    // never wrote stands out. The point is in part units, like the one passed in.
    struct Closest {
        int status = 0;
        double parameter = -1;
        double point[3] = {0, 0, 0};
    };

    static Closest closest(UF_EVAL_p_t evaluator, double x, double y, double z)
    {
        Closest c;
        const double p[3] = {x, y, z};
        c.status = UF_EVAL_evaluate_closest_point(evaluator, p, &c.parameter, c.point);
        return c;
    }
};

TEST_F(NxEdgeEval, TheClosestPointOfAStraightEdgeStaysWithinItsEnds)
{
    for (int units : {UF_PART_METRIC, UF_PART_ENGLISH}) {
        SCOPED_TRACE(units);
        part(units);
        const tag_t cube = block(0, 0, 0, 10, 10, 10);
        const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
        UF_EVAL_p_t e = nullptr;
        const tag_t edge = edge_between(cube, a, b);
        ASSERT_EQ(UF_EVAL_initialize(edge, &e), 0);
        // The parameter runs from the edge's start, its first vertex.
        const int start = kernel_connected(kernel_of(edge), KI_class_vertex).front();
        int point = 0, kind = 0, ifail = 0;
        double at[3];
        IDPOFV(&start, &point, &ifail);
        OUTPOI(&point, &kind, at, &ifail);
        // The point a is the origin, so a start vertex at distance zero from the origin means that
        // the edge runs from a to b.
        const bool runs_from_a = std::hypot(at[0], at[1], at[2]) < 1e-9;
        struct Case {
            double x, y, z;
            double closest[3];
            double fraction_from_a; // of the way from a to b
        };
        const Case cases[] = {
            {3, -4, 0, {3, 0, 0}, 0.3}, // off the middle, square to the edge
            {7.5, -2, -2, {7.5, 0, 0}, 0.75}, {15, -2, -1, {10, 0, 0}, 1}, // past b: b itself
            {-3, -1, -1, {0, 0, 0}, 0},                                    // before a
            {4, 0, 0, {4, 0, 0}, 0.4},                                     // on it
        };
        for (const Case& k : cases) {
            const Closest c = closest(e, k.x, k.y, k.z);
            ASSERT_EQ(c.status, 0);
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.point[i], k.closest[i], 1e-7);
            // For the point (3, -4, 0) the parameter is 0.3 if the edge runs from a and 0.7 if it
            // runs from b. The closest point is the same in both cases.
            EXPECT_NEAR(c.parameter, runs_from_a ? k.fraction_from_a : 1 - k.fraction_from_a, 1e-7);
        }
        EXPECT_EQ(UF_EVAL_free(e), 0);
        UF_PART_close_all();
    }
}

TEST_F(NxEdgeEval, TheClosestPointOfACircularEdgeIsOnItsRadius)
{
    part(UF_PART_METRIC);
    const tag_t cyl = cylinder(5, 10);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(cyl, &edges), 0);
    int count = 0;
    UF_MODL_ask_list_count(edges, &count);
    // The circle at the base: an edge whose box lies in z = 0.
    tag_t base = NULL_TAG;
    for (int i = 0; i < count; ++i) {
        tag_t edge = NULL_TAG;
        UF_MODL_ask_list_item(edges, i, &edge);
        const int kernel = kernel_of(edge);
        double box[6];
        int ifail = 0;
        ENBXEN(&kernel, box, &ifail);
        // The box of the base circle is flat at z = 0 and 10 mm wide, above the 9 mm asked for.
        // The upper circle fails on z.
        if (std::fabs(box[2]) < 1e-9 && std::fabs(box[5]) < 1e-9 && box[3] - box[0] > 0.009)
            base = edge;
    }
    UF_MODL_delete_list(&edges);
    ASSERT_NE(base, NULL_TAG);
    UF_EVAL_p_t e = nullptr;
    ASSERT_EQ(UF_EVAL_initialize(base, &e), 0);
    struct Case {
        double x, y, z;
        double closest[3];
    };
    // The closest point is found by dropping z and scaling x and y to radius 5: (-0.6, 0.8) has
    // radius 1, so it becomes (-3, 4). No point lies exactly on the axis, where every point of the
    // circle would be equally near.
    const Case cases[] = {
        {10, 0, 3, {5, 0, 0}},
        {6, 8, -2, {3, 4, 0}},      // radius 10 in the plane: scaled back to 5
        {-3, -4, 0, {-3, -4, 0}},   // on it
        {0, -1, 7, {0, -5, 0}},     // above the centre, a little to -y
        {-0.6, 0.8, 0, {-3, 4, 0}}, // inside the circle
    };
    for (const Case& k : cases) {
        const Closest c = closest(e, k.x, k.y, k.z);
        ASSERT_EQ(c.status, 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.point[i], k.closest[i], 1e-7) << k.x;
        EXPECT_GE(c.parameter, 0);
        EXPECT_LE(c.parameter, 1);
    }
    // Opposite points of the closed circle lie half way round from each other.
    const double p1 = closest(e, 10, 0, 0).parameter, p2 = closest(e, -10, 0, 0).parameter;
    // Nothing is assumed about where on the circle the parameter starts, so only the difference is
    // checked. One turn covers 0 to 1, which puts opposite points 0.5 apart whichever of them
    // comes first.
    EXPECT_NEAR(std::fabs(p1 - p2), 0.5, 1e-7);
    EXPECT_EQ(UF_EVAL_free(e), 0);
}

TEST_F(NxEdgeEval, EvaluatorsOfOtherObjectsAndFreedOnesAreRefused)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    uf_list_p_t faces = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(cube, &faces), 0);
    tag_t face = NULL_TAG;
    UF_MODL_ask_list_item(faces, 0, &face);
    UF_MODL_delete_list(&faces);
    UF_EVAL_p_t e = nullptr;
    EXPECT_EQ(UF_EVAL_initialize(face, &e), NX_status_wrong_type);
    EXPECT_EQ(UF_EVAL_initialize(cube, &e), NX_status_wrong_type);
    EXPECT_EQ(UF_EVAL_initialize(cube + 1000, &e), NX_status_bad_tag);
    // The variable is not reset between the three refusals, so this one check covers them all:
    // none may leave an evaluator behind.
    EXPECT_EQ(e, nullptr);
    EXPECT_EQ(UF_EVAL_initialize(cube, nullptr), NX_status_null_argument);

    const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    ASSERT_EQ(UF_EVAL_initialize(edge_between(cube, a, b), &e), 0);
    double t = 0, at[3];
    const double p[3] = {1, 1, 1}, nan_point[3] = {NAN, 0, 0};
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, nan_point, &t, at), NX_status_bad_value);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, p, nullptr, at), NX_status_null_argument);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(nullptr, p, &t, at), NX_status_null_argument);
    // The handle's text is a live block from the same allocator. Refusing it needs a way to tell
    // evaluators from other blocks, since a check for null would let it through.
    char* text = static_cast<char*>(static_cast<void*>(UF_TAG_ask_handle_of_tag(cube)));
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(reinterpret_cast<UF_EVAL_p_t>(text), p, &t, at),
              NX_status_bad_value)
        << "a block the allocator gave for something else";
    UF_free(text);
    ASSERT_EQ(kernel_inject_faults("CLPTEN=ifail:30@1"), 0);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, p, &t, at), NX_status_bad_value);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, p, &t, at), 0) << "the next use works";
    ASSERT_EQ(UF_EVAL_free(e), 0);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, p, &t, at), NX_status_bad_value) << "freed";
    // An evaluator whose edge went with its body.
    ASSERT_EQ(UF_EVAL_initialize(edge_between(cube, a, b), &e), 0);
    // The edge goes with its body while the evaluator stays. Using it then answers a bad tag, but
    // it is still the caller's to free, which works exactly once.
    ASSERT_EQ(UF_OBJ_delete_object(cube), 0);
    EXPECT_EQ(UF_EVAL_evaluate_closest_point(e, p, &t, at), NX_status_bad_tag);
    ASSERT_EQ(UF_EVAL_free(e), 0);
    EXPECT_EQ(UF_EVAL_free(e), NX_status_bad_value);
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(NxEdgeEval, AnEdgeRunsFromItsStartAtZeroToItsEndAtOneWithItsLengthAsDerivative)
{
    for (int units : {UF_PART_METRIC, UF_PART_ENGLISH}) {
        SCOPED_TRACE(units);
        part(units);
        const tag_t cube = block(0, 0, 0, 10, 10, 10);
        const double a[3] = {0, 0, 0}, b[3] = {0, 0, 10};
        const tag_t edge = edge_between(cube, a, b);
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(UF_EVAL_initialize(edge, &e), 0);
        double limits[2] = {-1, -1};
        ASSERT_EQ(UF_EVAL_ask_limits(e, limits), 0);
        EXPECT_EQ(limits[0], 0);
        EXPECT_EQ(limits[1], 1);
        double start[3], end[3], mid[3], d[3];
        // The second argument is the number of derivatives wanted and the third the parameter.
        // With 0 derivatives the last pointer may be null; with 1 a null pointer is refused, as
        // checked further down.
        ASSERT_EQ(UF_EVAL_evaluate(e, 0, 0, start, nullptr), 0);
        ASSERT_EQ(UF_EVAL_evaluate(e, 1, 1, end, d), 0);
        ASSERT_EQ(UF_EVAL_evaluate(e, 0, 0.25, mid, nullptr), 0);
        // Either way round, the ends are a and b, and the derivative runs from start to end.
        const bool from_a = std::fabs(start[2]) < 1e-9;
        // For an edge running from z = 0 to z = 10 the point at 0.25 has z = 2.5 and the
        // derivative is (0, 0, 10). If it runs the other way these are 7.5 and (0, 0, -10). The
        // derivative is the whole length because the parameter covers the edge in one unit.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(start[i], from_a ? a[i] : b[i], 1e-9);
            EXPECT_NEAR(end[i], from_a ? b[i] : a[i], 1e-9);
            EXPECT_NEAR(mid[i], start[i] + 0.25 * (end[i] - start[i]), 1e-9);
            EXPECT_NEAR(d[i], end[i] - start[i], 1e-9);
        }
        // Evaluating outside the limits is refused, not pulled back to the nearest end as the
        // closest-point call does. Three derivatives are too many, while the circle test below
        // gets two.
        EXPECT_EQ(UF_EVAL_evaluate(e, 0, 1.01, mid, nullptr), NX_status_bad_value);
        EXPECT_EQ(UF_EVAL_evaluate(e, 3, 0.5, mid, d), NX_status_bad_value);
        EXPECT_EQ(UF_EVAL_evaluate(e, 1, 0.5, mid, nullptr), NX_status_null_argument);
        EXPECT_EQ(UF_EVAL_free(e), 0);
        UF_PART_close_all();
    }
}

TEST_F(NxEdgeEval, ACircularEdgesDerivativeIsItsCircumference)
{
    const double pi = std::acos(-1.0);
    part(UF_PART_METRIC);
    const tag_t cyl = cylinder(5, 10);
    int circles = 0;
    for (const tag_t edge : nx_bodies_test::edges_of(cyl)) {
        UF_EVAL_p_t e = nullptr;
        ASSERT_EQ(UF_EVAL_initialize(edge, &e), 0);
        // With two derivatives the array needs six numbers: the first derivative in d[0] to d[2],
        // the second in d[3] to d[5].
        double p[3], d[6];
        ASSERT_EQ(UF_EVAL_evaluate(e, 2, 0.3, p, d), 0);
        const double speed = std::hypot(d[0], d[1], d[2]);
        // A circle's tangent has no z part and its points lie 5 from the axis. An edge running
        // along the cylinder fails the first test and is passed over.
        if (std::fabs(d[2]) < 1e-9 && std::fabs(std::hypot(p[0], p[1]) - 5) < 1e-9) { // a circle
            ++circles;
            // One unit of the parameter goes once round, so the speed is 2 * pi * 5, about 31.416
            // mm. The second derivative below is 4 * pi^2 * 5, about 197.39.
            EXPECT_NEAR(speed, 2 * pi * 5, 1e-7);
            // Curvature: the second derivative points at the axis, (2 pi)^2 r long.
            EXPECT_NEAR(std::hypot(d[3], d[4], d[5]), 4 * pi * pi * 5, 1e-6);
        }
        EXPECT_EQ(UF_EVAL_free(e), 0);
    }
    // Without this count the test would pass even if no edge had been recognised as a circle. The
    // cylinder has one at each end.
    EXPECT_EQ(circles, 2);
}

TEST_F(NxEdgeEval, FacesAndEdgesAnswerTheirBody)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    const tag_t face = nx_bodies_test::faces_of(cube).front(),
                edge = nx_bodies_test::edges_of(cube).front();
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_face_body(face, &body), 0);
    EXPECT_EQ(body, cube);
    // Cleared so that the tag found next must come from the edge call and cannot be left over from
    // the face call. The refusal after it works the other way round: body then holds the cube, and
    // the call has to clear it.
    body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_edge_body(edge, &body), 0);
    EXPECT_EQ(body, cube);
    EXPECT_EQ(UF_MODL_ask_face_body(edge, &body), NX_status_wrong_type);
    EXPECT_EQ(body, NULL_TAG);
    EXPECT_EQ(UF_MODL_ask_edge_body(face, &body), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_edge_body(cube, &body), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_edge_body(edge, nullptr), NX_status_null_argument);
    ASSERT_EQ(UF_OBJ_delete_object(cube), 0);
    EXPECT_EQ(UF_MODL_ask_edge_body(edge, &body), NX_status_bad_tag);
}

// --- The journal and injected faults.

TEST_F(NxBodyChecks, EachCallIsJournalledAndAnswersItsInjectedFault)
{
    part(UF_PART_METRIC);
    const tag_t cube = block(0, 0, 0, 10, 10, 10);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(cube, &edges), 0);
    tag_t edge = NULL_TAG;
    UF_MODL_ask_list_item(edges, 0, &edge);
    UF_MODL_delete_list(&edges);
    UF_EVAL_p_t evaluator = nullptr;
    // Made before any fault is injected, because the closest-point case needs a working evaluator.
    // It serves both runs of that case and is freed at the end of the test.
    ASSERT_EQ(UF_EVAL_initialize(edge, &evaluator), 0);

    struct Case {
        const char* name;
        // Runs one call and returns its status. The loop uses it twice, first with an injected
        // fault and then without, so checks on what a failing call must leave alone stand behind a
        // test of the status.
        std::function<int()> call;
    };
    const Case cases[] = {
        {"UF_MODL_ask_tiny_geometry",
         [&] {
             int t = -1;
             const int s = UF_MODL_ask_tiny_geometry(cube, 0, &t);
             if (s != 0) {
                 EXPECT_EQ(t, -1);
             }
             return s;
         }},
        {"UF_MODL_ask_mass_props_3d",
         [&] { return mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).status; }},
        {"UF_MODL_ask_body_consistency", [&] { return consistency(cube).status; }},
        {"UF_BREP_heal_body", [&] { return heal(cube, 0.01).status; }},
        {"uf6548",
         [&] {
             const double d = 2;
             const int u = NX_DENSITY_UNITS_METRE;
             int s = -1;
             uf6548(&cube, &d, &u, &s);
             double kept = -1;
             int kept_units = -1;
             nx_body_density(cube, &kept, &kept_units);
             if (s != 0) {
                 // This depends on the failing run coming first: the cube has no density yet, so 0
                 // is read back. The run without a fault then sets it to 2.
                 EXPECT_EQ(kept, 0) << "an injected failure sets nothing";
             }
             return s;
         }},
        {"nx_body_density",
         [&] {
             double d = 0;
             int u = 0;
             return nx_body_density(cube, &d, &u);
         }},
        {"UF_EVAL_initialize",
         [&] {
             UF_EVAL_p_t e = nullptr;
             const int s = UF_EVAL_initialize(edge, &e);
             if (s != 0) {
                 EXPECT_EQ(e, nullptr);
             }
             if (e != nullptr) UF_EVAL_free(e);
             return s;
         }},
        {"UF_EVAL_evaluate_closest_point",
         [&] {
             const double p[3] = {1, 2, 3};
             double t = 0, at[3];
             return UF_EVAL_evaluate_closest_point(evaluator, p, &t, at);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ASSERT_EQ(nx_inject_faults((std::string(k.name) + "=ifail:77@1").c_str()), 0);
        // The journal is emptied between the injection and the call, so the name and the status
        // found below must come from this call.
        nx_journal_clear();
        EXPECT_EQ(k.call(), 77);
        const std::string journal = nx_journal_text();
        EXPECT_NE(journal.find(std::string(k.name) + "("), std::string::npos) << journal;
        EXPECT_NE(journal.find("status=77"), std::string::npos) << journal;
        nx_clear_faults();
        nx_journal_clear();
        EXPECT_EQ(k.call(), 0) << "the next use works";
        EXPECT_NE(nx_journal_text().find(std::string(k.name) + "("), std::string::npos);
    }
    // A line shows inputs as passed and the outputs.
    nx_journal_clear();
    EXPECT_EQ(mass({cube}, NX_MASS_SOLID, NX_MASS_UNITS_METRE).status, 0);
    const std::string line = nx_journal_text();
    // Constants appear in the journal as plain numbers, here 1 for the solid type and 4 for
    // metres. The area is 6 * 1e-4 = 0.0006 square metres.
    EXPECT_NE(line.find("UF_MODL_ask_mass_props_3d(count=1, bodies=[" + std::to_string(cube) +
                        "], type=1, units=4"),
              std::string::npos)
        << line;
    EXPECT_NE(line.find(") -> area=0.0006"), std::string::npos) << line;
    EXPECT_NE(line.find(", volume=1"), std::string::npos) << line;
    // Arrays in full: the objects at fault with their codes, the heal states with their flags.
    const int k = kernel_of(cube);
    int ifail = 0;
    NEGENT(&k, &ifail);
    nx_journal_clear();
    // The check has to come before the heal, which turns the body back; in the other order it
    // would report no fault. In the heal's line the state is written as code and flags, so 214/1
    // is an inside-out body with just the fixed flag set.
    consistency(cube);
    heal(cube, 0.01);
    const std::string lines = nx_journal_text();
    EXPECT_NE(lines.find("-> count=1, objects=[" + std::to_string(cube) + "], codes=[" +
                         std::to_string(NX_CONSISTENCY_INSIDE_OUT) + "] status=0"),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("-> count=1, states=[214/1] status=0"), std::string::npos) << lines;
    EXPECT_EQ(UF_EVAL_free(evaluator), 0);
}

} // namespace
