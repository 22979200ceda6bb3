// The transform operation: its kind names, frame, instance placements, scaling centre, mirror
// plane and implicit union by hand-computed values; then patterns, scalings and mirrors of a
// detail's block through NX, the WCS put back on every way out, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "nx/write/features/components/component_steps.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/write/features/components/component_test_support.h"

namespace {

using component_test::Box;
using component_test::Component_Test;
using component_test::expect_box;
using component_test::has;
using component_test::IDENTITY;

// Matrices here are indexed row first, and a direction is carried by its column: column 0 of an
// axes matrix is where the x axis ends up. The expected values below are all written that way.
constexpr Mat3 I3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Mat3 RZ90{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}}; // x to y, as columns act

// Starts from the identity, so a power of 0 is no turn at all, which the first instance of a
// pattern relies on. The running product is both an input and the output of mat3_multiply, so that
// function must cope with its result overwriting an argument.
Mat3 power(const Mat3& m, int k)
{
    Mat3 out = I3;
    for (int i = 0; i < k; ++i) mat3_multiply(m, out, &out);
    return out;
}

// The tolerance is absolute and fits unit-sized entries. A failure prints row and column side by
// side, so 12 means row 1, column 2, not entry twelve.
void expect_mat(const Mat3& got, const Mat3& want)
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(got.m[r][c], want.m[r][c], 1e-12) << r << c;
}

void expect_vec(const Vec3& got, const Vec3& want)
{
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
    EXPECT_NEAR(got.z, want.z, 1e-12);
}

TEST(TransformSteps, KindNamesHaveFiveEntriesAndUnknownOutside)
{
    // The named kinds run from 0 to 4. The values -1, 5 and 1 << 30 probe below the range, just
    // past it and far past it, so a lookup without both bounds checks would show up here.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "UNKNOWN"}, {1, "ROTATION"}, {2, "TRANSLATION"}, {3, "SCALE"},
        {4, "MIRROR"},  {5, "UNKNOWN"},  {-1, "UNKNOWN"},    {1 << 30, "UNKNOWN"}};
    for (const auto& [kind, name] : cases) EXPECT_EQ(transform_kind_name(kind), name) << kind;
}

TEST(TransformSteps, FrameFromDirectionsWithTheThirdAxisReversedForANegativeCount)
{
    const Vec3 at{1, 2, 3};
    // The directions have lengths 2 and 3 to prove they are normalised. The first becomes column
    // (0, 1, 0), the second column (-1, 0, 0), and their cross product gives the third column (0,
    // 0, 1).
    Transform_Frame f = transform_frame(at, {0, 2, 0}, {-3, 0, 0}, 2);
    expect_mat(f.axes, Mat3{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}});
    expect_vec(f.origin, at);
    // With count -2 the cross product (0, 0, 1) is turned to (0, 0, -1), which makes the frame
    // left-handed. The sign of the count is thus consumed by the frame, and its size is left to
    // say how many repeats there are.
    f = transform_frame(at, {1, 0, 0}, {0, 1, 0}, -2);
    expect_mat(f.axes, Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, -1}}});
    // A zero vector in either position leaves no direction to normalise. The result is the whole
    // default frame: the location (1, 2, 3) is dropped along with the axes, not kept with identity
    // axes.
    for (const Vec3& zero : {Vec3{0, 0, 0}}) {
        f = transform_frame(at, zero, {0, 1, 0}, 1);
        expect_mat(f.axes, I3);
        expect_vec(f.origin, {0, 0, 0});
        f = transform_frame(at, {1, 0, 0}, zero, 1);
        expect_mat(f.axes, I3);
        expect_vec(f.origin, {0, 0, 0});
    }
}

TEST(TransformSteps, InstancesApplyTheTransformKTimesInsideTheFrame)
{
    // A quarter turn about z at the origin: axes Rz^k, origins 0.
    std::vector<Instance_Place> p = instance_places(RZ90, {0, 0, 0}, Transform_Frame{}, 3);
    ASSERT_EQ(p.size(), 3u);
    // The list starts at the first repeat, so entry k - 1 holds the k-th power and the unmoved
    // original is not in it. Callers that want the original must place it themselves.
    for (int k = 1; k <= 3; ++k) {
        expect_mat(p[k - 1].axes, power(RZ90, k));
        expect_vec(p[k - 1].origin, {0, 0, 0});
    }
    // The same turn about the axis through (10, 0, 0): the origin goes to (10, -10, 0), then
    // (20, 0, 0).
    Transform_Frame about;
    about.origin = {10, 0, 0};
    p = instance_places(RZ90, {0, 0, 0}, about, 2);
    // Traced for the global origin: relative to the frame it is (-10, 0, 0), the turn makes it (0,
    // -10, 0), and adding the frame's origin back gives (10, -10, 0). A second turn gives (10, 0,
    // 0) in the frame, hence (20, 0, 0).
    expect_vec(p[0].origin, {10, -10, 0});
    expect_vec(p[1].origin, {20, 0, 0});
    // A step of 10 along the frame's first axis (global y): the axes stay, the origins step.
    Transform_Frame turned;
    turned.axes = RZ90;
    turned.origin = {5, 5, 0};
    // The frame's origin (5, 5, 0) is subtracted and added again around a transform without
    // rotation, so it cancels out. Only the frame's axes matter, and they turn the local step (10,
    // 0, 0) into the global (0, 10, 0).
    p = instance_places(I3, {10, 0, 0}, turned, 2);
    expect_mat(p[1].axes, I3);
    expect_vec(p[0].origin, {0, 10, 0});
    expect_vec(p[1].origin, {0, 20, 0});
    EXPECT_TRUE(instance_places(RZ90, {0, 0, 0}, about, 0).empty());
}

TEST(TransformSteps, ScaleCentreIsTheFixedPointAndAFactorOfOneHasNone)
{
    Vec3 c{};
    // The centre is the point that scaling and shift together leave in place: c = s * c + t, so c
    // = t / (1 - s). Here that is (1, 2, 3) / (1 - 2).
    ASSERT_TRUE(scale_centre(Transform_Frame{}, {1, 2, 3}, 2.0, &c));
    expect_vec(c, {-1, -2, -3});
    Transform_Frame f;
    f.axes = RZ90;
    f.origin = {10, 0, 0};
    // In the frame the centre is (1, 0, 0) / (1 - 3) = (-0.5, 0, 0). The quarter turn takes it to
    // (0, -0.5, 0), and the frame's origin adds 10 in x.
    ASSERT_TRUE(scale_centre(f, {1, 0, 0}, 3.0, &c));
    expect_vec(c, {10, -0.5, 0});
    // At a factor of 1 the divisor 1 - s is zero: a pure shift leaves no point in place, so the
    // function must report false instead of dividing.
    EXPECT_FALSE(scale_centre(Transform_Frame{}, {1, 2, 3}, 1.0, &c));
}

TEST(TransformSteps, MirrorPlaneNormalIsTheUnitCrossOfItsDirections)
{
    Vec3 point{}, normal{};
    // For a mirror the twelve values are a point, then two directions in the plane, and the last
    // three are not needed. (2, 0, 0) x (0, 0, 3) = (0, -6, 0), which normalises to (0, -1, 0).
    const double plane[12] = {1, 2, 3, 2, 0, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_TRUE(mirror_plane(plane, &point, &normal));
    expect_vec(point, {1, 2, 3});
    expect_vec(normal, {0, -1, 0});
    // The directions (1, 0, 0) and (2, 0, 0) are parallel, so their cross product is zero and
    // there is no normal to normalise.
    const double flat[12] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0, 0};
    EXPECT_FALSE(mirror_plane(flat, &point, &normal));
}

// Each part test writes a child part of 10 mm blocks, makes a ditto slot, ties the two together
// with node, and runs transform on the ditto and a primitive's slot. For rotation, translation and
// scale the twelve values are a matrix by rows followed by a shift in the last three; a mirror
// reads them as a point and two directions.
class Transforms : public Component_Test {
protected:
    // A transform primitive of the kind with its frame and values.
    int add_transform(int kind, int repeats, const double values[12], double scale = 1.0,
                      const Vec3& location = {0, 0, 0}, const Vec3& direction = {0, 0, 0},
                      const Vec3& x_direction = {0, 0, 0})
    {
        GCO_Feature_Info fi{};
        // The pattern's direction goes into x_dir and its x direction into y_dir, so the field
        // names do not match the parameter names. Swapping them would exchange the first two axes
        // of the frame.
        fi.location = location;
        fi.x_dir = direction;
        fi.y_dir = x_direction;
        // The count and scale are passed both as numbers and as text. The text is derived from the
        // number so the two cannot disagree; a scale of 2.0 becomes "2.000000".
        const std::string count_text = std::to_string(repeats), scale_text = std::to_string(scale);
        GCO_Ptransf* t = create_ptransf(GCO_FEATURE_FULL, &fi, kind, repeats, count_text.c_str(),
                                        Feature_Value{scale, scale_text.c_str()}, values);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_TRANSFORM);
        psol->prim.ptransf = t;
        return add(GCO_PSOL, psol);
    }
    // Returns the tag of the current WCS. Tests compare tags from before and after, so putting it
    // back means the same object is current again, not merely one with equal axes.
    tag_t wcs() const
    {
        tag_t w = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_wcs(&w), 0);
        return w;
    }
};

TEST_F(Transforms, ImplicitUnionJoinsWhatMeetsAndKeepsTheOrder)
{
    using nx_bodies_test::body_object;
    using nx_bodies_test::kernel_block;
    // The kernel blocks are given in metres while the expected boxes are in millimetres. a spans 0
    // to 10 and b 5 to 15 in x, so they overlap; c at 50 to 60 and d at 55 to 65 form a second
    // pair well away from the first.
    const tag_t a = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t b = body_object(kernel_block(0.005, 0, 0, 0.01, 0.01, 0.01));
    const tag_t c = body_object(kernel_block(0.05, 0, 0, 0.01, 0.01, 0.01));
    const tag_t d = body_object(kernel_block(0.055, 0, 0, 0.01, 0.01, 0.01));
    int calls = 0;
    const std::vector<tag_t> left = implicit_union({a, b, c, d}, &calls);
    // A united pair lives on under the tag of its earlier member, and survivors stay in input
    // order. Callers can therefore go on using the first body's tag after a union.
    ASSERT_EQ(left, (std::vector<tag_t>{a, c}));
    // (a,b) unites; (a,c), (a,d) do not; b is taken; (c,d) unites.
    EXPECT_EQ(calls, 4);
    expect_box(box(a), Box{0, 0, 0, 15, 10, 10});
    expect_box(box(c), Box{50, 0, 0, 65, 10, 10});
}

TEST_F(Transforms, QuarterTurnRepeatedThreeTimesPlacesFourComponents)
{
    // The block starts 20 from the turning axis, so its quarter-turn copies do not meet. Placed
    // close to the axis they could touch and be united, and the count of four bodies would fail.
    const std::string file = child("bolt.prt", {{20, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const double turn[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    const component_test::Written w = transform(d, add_transform(TRANSFORM_ROTATION, 3, turn));
    EXPECT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> added = instances();
    ASSERT_EQ(added.size(), 4u) << w.log;
    for (int k = 0; k < 4; ++k) {
        const nx_test::Component_Data c = placement(added[k]);
        const Mat3 want = power(RZ90, k);
        // The placement stores axes one after another, X in entries 0 to 2 and Y in 3 to 5, while
        // the wanted matrix holds them as columns. That is why the indices are swapped here.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(c.origin[i], 0, 1e-9);
            EXPECT_NEAR(c.matrix[i], want.m[i][0], 1e-9) << "instance " << k; // X axis
            EXPECT_NEAR(c.matrix[3 + i], want.m[i][1], 1e-9) << "instance " << k;
        }
    }
    // The four blocks lie apart: four linked bodies, none united.
    ASSERT_EQ(w.bodies.size(), 4u);
    // Body 1 is the first repeat. A quarter turn sends (x, y) to (-y, x), so x 20 to 30 and y 0 to
    // 10 become x -10 to 0 and y 20 to 30.
    expect_box(box(w.bodies[1]), Box{-10, 20, 0, 0, 30, 10});
}

TEST_F(Transforms, DiagnosticsTraceTheFrameTheInstancesAndTheCensus)
{
    const std::string file = child("bolt.prt", {{20, 0, 0}});
    const int d = ditto();
    node(file, {d});
    nx_write_settings.feat_diags = 1;
    const double turn[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    nx_journal_clear();
    // One repeat means two instances, the original and its copy. With a single block in the part,
    // the census line must read 2 bodies from 2 instances, 1 per instance.
    const component_test::Written w = transform(d, add_transform(TRANSFORM_ROTATION, 1, turn));
    EXPECT_EQ(w.status, 0) << w.log;
    for (const std::string& line : {
             std::string("<FEAT> : Transform primitive type = ROTATION\n"),
             std::string("<FEAT> : Trasfc Rotation  1.000000, 0.000000, 0.000000\n"),
             std::string("<FEAT> : Transform Rotation  0.000000, -1.000000, 0.000000\n"),
             std::string("<FEAT> : Instance 1 Stage 2 Rotation 1.000000, 0.000000, 0.000000\n"),
             std::string("<FEAT> : Adding instance 1 Translate[] = 0.000000 0.000000 0.000000\n"),
             std::string("<FEAT> : CSYS[] =  0.000000  1.000000  0.000000 \n"),
             std::string("<FEAT> : 2 bodies added from 2 instances - 1 bodies per instance\n"),
             std::string("<FEAT> : 2 bodies remain after linking\n"),
         })
        EXPECT_TRUE(has(w.log, line)) << line << w.log;
    // The visible coordinate system of instance 1.
    EXPECT_TRUE(has(nx_journal_text(), "UF_CSYS_create")) << nx_journal_text();
}

TEST_F(Transforms, NegativeRepeatCountMakesThreeInstancesAlongTheReversedThirdAxis)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    // The shift of 20 is along the frame's third axis. A count of -2 reverses that axis, so the
    // same positive 20 moves the copies to z = -20 and z = -40.
    const double step[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 20};
    const component_test::Written w = transform(
        d, add_transform(TRANSFORM_TRANSLATION, -2, step, 1.0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}));
    EXPECT_EQ(w.status, 0) << w.log;
    const std::vector<tag_t> added = instances();
    ASSERT_EQ(added.size(), 3u) << w.log;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(placement(added[k]).origin[2], -20.0 * k, 1e-9);
    ASSERT_EQ(w.bodies.size(), 3u);
    expect_box(box(w.bodies[2]), Box{0, 0, -40, 10, 10, -30});
}

TEST_F(Transforms, ScaleTwoScalesTheImportedSolidAboutMinusTAndPutsTheWcsBack)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const tag_t before = wcs();
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    nx_journal_clear();
    const component_test::Written w = transform(d, add_transform(TRANSFORM_SCALE, 0, shift, 2.0));
    EXPECT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 1u);
    // [0,10] about -1 by 2 is [1,21]; likewise y from -2 and z from -3.
    expect_box(box(w.bodies[0]), Box{1, 2, 3, 21, 22, 23}, 1e-5);
    EXPECT_EQ(wcs(), before);
    // Scaling imports the part's solids into the work part instead of adding a component, so no
    // instance may appear in the assembly.
    EXPECT_TRUE(instances().empty());
    EXPECT_TRUE(has(nx_journal_text(), "UF_PART_import")) << nx_journal_text();
}

TEST_F(Transforms, ScaleOfOneMakesNoScaleFeatureAndLeavesTheImportedSolid)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    nx_journal_clear();
    const component_test::Written w =
        transform(d, add_transform(TRANSFORM_SCALE, 0, IDENTITY, 1.0));
    EXPECT_EQ(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 1u);
    expect_box(box(w.bodies[0]), Box{0, 0, 0, 10, 10, 10});
    // A factor of 1 has no scaling centre, so the scale step must be skipped, not attempted. The
    // operation still succeeds and only warns.
    EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_create_uniform_scale"));
    EXPECT_TRUE(has(w.log, "WARNING : Scale factor of 1 - imported solids left as they are\n"));
}

TEST_F(Transforms, MirrorGivesTheSolidsThenTheirImagesThenTheirUnion)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    struct Case {
        double plane_x;
        std::vector<Box> boxes;
    };
    // Mirrored in x = 20, the span 0 to 10 becomes 30 to 40 and stays a separate body. In x = 8 it
    // becomes 6 to 16, which overlaps the solid and joins it into 0 to 16.
    const std::vector<Case> cases = {
        {20, {Box{0, 0, 0, 10, 10, 10}, Box{30, 0, 0, 40, 10, 10}}}, // apart: solid, image
        {8, {Box{0, 0, 0, 16, 10, 10}}},                             // overlapping: one body
    };
    for (const Case& k : cases) {
        const double plane[12] = {k.plane_x, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        nx_journal_clear();
        const component_test::Written w = transform(d, add_transform(TRANSFORM_MIRROR, 0, plane));
        EXPECT_EQ(w.status, 0) << w.log;
        ASSERT_EQ(w.bodies.size(), k.boxes.size()) << k.plane_x << w.log;
        for (size_t i = 0; i < k.boxes.size(); ++i) expect_box(box(w.bodies[i]), k.boxes[i], 1e-5);
        const std::string journal = nx_journal_text();
        const size_t import = journal.find("UF_PART_import"),
                     mirror = journal.find("UF_MODL_create_mirror_body"),
                     unite = journal.find("UF_MODL_unite_bodies");
        EXPECT_LT(import, mirror);
        EXPECT_LT(mirror, unite);
        // A missing call is found at npos, the largest value, which would satisfy the comparison
        // above. This check is what proves a union was attempted, and it must hold even when the
        // two bodies lie apart.
        EXPECT_NE(unite, std::string::npos);
    }
}

TEST_F(Transforms, AMirrorWithoutAPlaneKeepsTheSolidsAndSaysWhy)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    // Both directions run along y, so they span no plane. The point is at x = 8, where a mirror
    // that did happen would have stretched the body to 16; a box ending at 10 shows that no image
    // was joined.
    const double flat[12] = {8, 0, 0, 0, 1, 0, 0, 2, 0, 0, 0, 0};
    const component_test::Written w = transform(d, add_transform(TRANSFORM_MIRROR, 0, flat));
    EXPECT_NE(w.status, 0) << w.log;
    ASSERT_EQ(w.bodies.size(), 1u);
    expect_box(box(w.bodies[0]), Box{0, 0, 0, 10, 10, 10}, 1e-5);
    EXPECT_TRUE(has(w.log, "ERROR : Mirror plane directions do not span a plane\n")) << w.log;
    EXPECT_TRUE(has(w.log, "ERROR : Failure to create mirror datum plane")) << w.log;
}

TEST_F(Transforms, WcsIsPutBackWhenAnInstanceEndsTheRoutine)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const tag_t before = wcs();
    // The fault text gives the call, the error code and which occurrence fails. The code 79 must
    // come back unchanged as the operation's status.
    ASSERT_EQ(nx_inject_faults("UF_SO_create_xform_assy_ctxt=ifail:79@1"), 0);
    nx_journal_clear();
    const double turn[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    const component_test::Written w = transform(d, add_transform(TRANSFORM_ROTATION, 3, turn));
    EXPECT_EQ(w.status, 79) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(has(w.log, "ERROR : Error adding part (" + file + "), nodename (N" +
                               std::to_string(d) + ") to assembly " + work_part() + "\n"))
        << w.log;
    EXPECT_EQ(wcs(), before);
    // Equal tags alone would also be seen if the WCS had never been touched, so the journal is
    // checked for an actual set call.
    EXPECT_TRUE(has(nx_journal_text(), "UF_CSYS_set_wcs")) << nx_journal_text();
}

TEST_F(Transforms, ScalingFailuresAreReportedAndTheWcsIsStillPutBack)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const int refused = NX_status_bad_value;
    struct Case {
        std::string call, message;
        size_t bodies;
    };
    // The body count shows how far each run got: nothing is returned when the import or the change
    // of WCS is refused, while a refused scale still returns the imported solid.
    const std::vector<Case> cases = {
        {"UF_PART_import", "ERROR : Error adding part (" + file + ")", 0},
        {"UF_CSYS_set_wcs", "ERROR : Failure to change to new csys", 0},
        {"UF_MODL_create_uniform_scale", "ERROR : Failure to create uniform scale", 1},
    };
    const double shift[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    const int scale = add_transform(TRANSFORM_SCALE, 0, shift, 2.0);
    for (const Case& k : cases) {
        const tag_t before = wcs();
        nx_clear_faults();
        // Only the first call is refused. In the UF_CSYS_set_wcs case that is the change to the
        // new system, so a later call that puts the old one back can still succeed.
        ASSERT_EQ(nx_inject_faults((k.call + "=ifail:" + std::to_string(refused) + "@1").c_str()),
                  0);
        const component_test::Written w = transform(d, scale);
        EXPECT_EQ(w.status, refused) << k.call << w.log;
        EXPECT_TRUE(has(w.log, k.message)) << w.log;
        ASSERT_EQ(w.bodies.size(), k.bodies) << k.call;
        // A refused scale leaves the imported block as it was.
        if (k.bodies == 1) expect_box(box(w.bodies[0]), Box{0, 0, 0, 10, 10, 10}, 1e-5);
        EXPECT_EQ(wcs(), before) << k.call;
    }
}

TEST_F(Transforms, APartWithoutSolidsGivesMinusOne)
{
    const std::string empty = path("empty.prt");
    nx_test::write_text(empty, nx_test::part_file("empty", 1, {}));
    const int d = ditto();
    node(empty, {d});
    const component_test::Written w =
        transform(d, add_transform(TRANSFORM_SCALE, 0, IDENTITY, 2.0));
    EXPECT_EQ(w.status, -1) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_TRUE(has(w.log, "ERROR : No solids added from part " + empty + " \n")) << w.log;
}

TEST_F(Transforms, ARefusedLaterInstanceEndsTheRoutineWithOneError)
{
    const std::string file = child("bolt.prt", {{20, 0, 0}});
    const int d = ditto();
    node(file, {d});
    const int refused = NX_status_bad_value;
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_ASSEM_add_part_to_assembly=ifail:" + std::to_string(refused) + "@2").c_str()),
        0);
    const double turn[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    const component_test::Written w = transform(d, add_transform(TRANSFORM_ROTATION, 3, turn));
    EXPECT_EQ(w.status, refused) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    EXPECT_EQ(count_of(w.log, "ERROR : Error adding part ("), 1) << w.log;
    EXPECT_EQ(instances().size(), 1u);
}

TEST_F(Transforms, FewerSolidsThanInstancesIsMinusOne)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto();
    node(file, {d});
    // Only the first census asks display properties for one solid; from the second solid on
    // the census cannot see them, so four instances show a single solid.
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_display_properties=ifail:80@2+"), 0);
    const double turn[12] = {0, -1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0};
    const component_test::Written w = transform(d, add_transform(TRANSFORM_ROTATION, 3, turn));
    EXPECT_EQ(w.status, -1) << w.log;
    EXPECT_TRUE(w.bodies.empty());
    // Three repeats plus the original make the 4 in the message. A pattern must yield at least one
    // solid for each instance, so a single visible solid is refused even though the components
    // were added without error.
    EXPECT_TRUE(has(w.log, "ERROR : 1 solids added from part " + file + " for 4 instances\n"))
        << w.log;
}

TEST_F(Transforms, RefusedInputsGiveMinusOneWithNoBodies)
{
    const std::string file = child("bolt.prt", {{0, 0, 0}});
    const int d = ditto(), unlisted = ditto();
    node(file, {d});
    const int turn = add_transform(TRANSFORM_ROTATION, 1, IDENTITY);
    // The second and third rows have a dot product of 0.01 + 0.01 = 0.02, so they are not
    // perpendicular. The skew is small on purpose, to show that a slight error is refused too.
    const double bent[12] = {1, 0, 0, 0, 1, 0.01, 0, 0.01, 1, 0, 0, 0};
    const int skew = add_transform(TRANSFORM_ROTATION, 1, bent);
    const int unknown = add_transform(7, 1, IDENTITY);
    struct Case {
        int ditto, transform;
        std::string message;
    };
    // Each row has one thing wrong: a ditto with no node, a ditto where the transform belongs, a
    // skewed matrix, a kind past the known ones, and a transform where the ditto belongs.
    const std::vector<Case> cases = {
        {unlisted, turn,
         "ERROR : Ditto id " + std::to_string(unlisted) + " not found in parts list\n"},
        {d, d, "ERROR : gco id " + std::to_string(d) + " is not a transform primitive\n"},
        {d, skew, "Error in transformation - not-orthogonal\n"},
        {d, unknown, "ERROR : Transform primitive type 7 not handled\n"},
        {turn, turn, "ERROR : gco id " + std::to_string(turn) + " is not a ditto\n"},
    };
    for (const Case& k : cases) {
        const component_test::Written w = transform(k.ditto, k.transform);
        EXPECT_EQ(w.status, -1) << k.message;
        EXPECT_TRUE(w.bodies.empty());
        EXPECT_TRUE(has(w.log, k.message)) << w.log;
    }
    // Checked after all the cases: every refusal has to come before the first component is added,
    // since an instance left by any one of them would be counted here.
    EXPECT_TRUE(instances().empty());
}

} // namespace
