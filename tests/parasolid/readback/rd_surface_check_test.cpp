// The surface check of faces read back: the facet tolerance and its lines, samples spread over
// a face's points, points moved onto the kernel face only when off it, edges measured once, and
// the curve samplers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "gco/attributes/output_prep.h"
#include "gco/store/attributes.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_work.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/rd_surface_check.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/parasolid/readback/readback_fixture.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// Runs the surface check on small kernel bodies and compares the FACET_POINT rows it leaves on
// slots, and its log lines, with values worked out by hand. Bodies are read into slots first, then
// the tolerance is settled, then a face or edge is checked; facet_values and log_of collect the
// results. Tolerance, facet limit and units are process-wide state, so the fixture clears them
// around each test. The tests after the fixture need no kernel body: they call the angle and
// curve-sampling functions on hand-built records.
class Surface_Check : public Readback_Test {
protected:
    // Initialised when the fixture is constructed, so it holds the value from before SetUp writes
    // 1.0; TearDown puts it back.
    double saved_units = units_factor;
    void SetUp() override
    {
        Readback_Test::SetUp();
        // The units are set before the scale factor is settled; the tests rely on a kernel length
        // of 0.002 coming back as 2.
        units_factor = 1.0;
        set_readback_scale_factor();
        // Variables left in the shell that runs the tests would change the expected tolerance and
        // sample counts, so both go before the environment is read.
        unsetenv("KWL_SURF_FACET_TOL");
        unsetenv("KWL_MAX_FACETS");
        apply_readback_environment();
        // A settled tolerance stays settled and silent, so without this reset a test would inherit
        // the one from the test before it.
        reset_surface_check_settings();
    }
    void TearDown() override
    {
        // Some tests leave these variables set on return; they belong to the process and would
        // reach later fixtures.
        unsetenv("KWL_SURF_FACET_TOL");
        unsetenv("KWL_MAX_FACETS");
        reset_surface_check_settings();
        // Undone in the reverse order of SetUp: the units go back first and the base fixture is
        // torn down last.
        units_factor = saved_units;
        Readback_Test::TearDown();
    }
    // A 2 mm cube at the origin read back face by face into a brep solid at slot 0.
    std::vector<int> cube_faces()
    {
        // One corner lies at the origin, so after scaling the cube fills [0,2] on each axis, which
        // off_cube and the edge tests count on.
        const kernel_bodies::Built b =
            kernel_bodies::solid_body(kernel_bodies::cuboid({0, 0, 0}, 0.002, 0.002, 0.002));
        EXPECT_NE(b.body, 0);
        // Slot 0 is held back for the solid: create_bsolid needs the face ids, so the faces must
        // be read first, from slot 1 on.
        next = 1;
        std::vector<int> ids;
        for (int f : b.faces) {
            int id = -1, type = 0;
            // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and
            // cannot be used in a function that returns a vector.
            EXPECT_EQ(rd_face(f, slots, block.max_ents, &next, 1, &id, &type), 0);
            ids.push_back(id);
        }
        const int32_t nfaces[1] = {static_cast<int32_t>(ids.size())};
        slots[0].header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
        slots[0].entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, ids.data());
        // The solid lists its faces, and each face must also name its solid's slot, 0, since
        // rd_face ran before the solid existed.
        for (int id : ids) rec<GCO_Face>(id)->solid = 0;
        // The faces were read through slots and next alone, so the block's count is brought up to
        // date for the checks that are given the whole block.
        block.num_ents = next;
        return ids;
    }
    // The FACET_POINT values of a slot, all rows one after the other.
    std::vector<double> facet_values(int id)
    {
        // A face sample takes five values, x y z u v, and an edge sample three, x y z; callers
        // divide the size by 5 or 3 to count samples.
        std::vector<double> v;
        GCO_Attributes* list = slots[id].attributes;
        // A slot without attributes gives an empty vector, which is how the tangent-face test sees
        // that no point was kept.
        for (int r = 0; list && r < list->count; ++r) {
            const GCO_Attribute& a = list->rows[r];
            // Reading the body can attach other attributes to the slot, so rows are picked by code
            // and not by position.
            if (a.code != GCO_ATTR_FACET_POINT_CODE) continue;
            for (int k = 0; k < a.nvalues; ++k) v.push_back(a.values[k].d);
        }
        return v;
    }
    static int count_of(const std::string& text, const std::string& part)
    {
        // The search resumes one character after the last hit, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
    // Distance of a point from the surface of the cube [0,2]^3.
    static double off_cube(const double* p)
    {
        // For (1, 1, 0.25) inside ends at 0.25 and outside at 0, giving 0.25; for (1, 1, -0.5)
        // outside is 0.5 and is returned. Beyond an edge the result is the largest excess on one
        // axis, so (3, 3, 1) gives 1. It is zero just on the surface, which is what the comparison
        // with 1e-9 needs.
        double inside = 1e9, outside = 0;
        for (int c = 0; c < 3; ++c) {
            inside = std::min(inside, std::min(p[c], 2 - p[c]));
            outside = std::max(outside, std::max(-p[c], p[c] - 2));
        }
        return outside > 0 ? outside : inside;
    }
};

// Each case sets the option and the variable afresh, settles the tolerance, and compares both the
// value and the log. The option wins over the variable, and a variable that is too small is
// reported and replaced by 0.01.
TEST_F(Surface_Check, FacetToleranceFromOptionVariableOrDefault)
{
    // An option of 0 stands for "not given" and a null variable for "not in the environment".
    struct Case {
        const char* name;
        double option;
        const char* variable;
        double expected;
        bool error_line;
    } cases[] = {
        {"nothing: 0.01 mm", 0, nullptr, 0.01, false},
        {"variable too small", 0, "0.000001", 0.01, true},
        {"variable", 0, "0.05", 0.05, false},
        {"option before variable", 0.2, "0.05", 0.2, false},
    };
    for (const Case& c : cases) {
        reset_surface_check_settings();
        // The table's 0 is turned into the unset marker, since the setting has its own value for
        // an option that was not given.
        readback_facet_tol = c.option > 0 ? c.option : READBACK_FACET_TOL_UNSET;
        if (c.variable)
            setenv("KWL_SURF_FACET_TOL", c.variable, 1);
        else
            unsetenv("KWL_SURF_FACET_TOL");
        // The variable is read here, so this call must follow setenv and precede the settling; the
        // last case shows that it leaves an option of 0.2 in force.
        apply_readback_environment();
        double tol = 0;
        const std::string log = log_of([&] { tol = settle_surface_check_tolerance(); });
        EXPECT_DOUBLE_EQ(tol, c.expected) << c.name;
        // Comparing with error_line tests both ways: the line must appear for 0.000001 and must be
        // absent in the other three cases.
        EXPECT_EQ(has(log, "<INFO> - Error - facet tol supplied 0.000001 too small, using default "
                           "'0.01/units' = 0.010000"),
                  c.error_line)
            << c.name << log;
        // These three lines are expected in each case, whichever source the tolerance came from.
        EXPECT_TRUE(has(log, "<SURF_CHCK> - Facetting tol set to '"));
        EXPECT_TRUE(has(log, "<SURF_CHCK>    - can be set with command-line arg 'facet_tol'\n"));
        EXPECT_TRUE(has(log, "<SURF_CHCK>    -  or, env variable 'KWL_SURF_FACET_TOL'\n"));
        // settled: no second report
        EXPECT_EQ(log_of([&] { settle_surface_check_tolerance(); }), "");
    }
}

TEST_F(Surface_Check, SampleIndicesSpreadEvenlyInSixtyFourBits)
{
    // The arguments are the sample number, the points available and the samples wanted, and the
    // result is their product over the last: 1 * 1000 / 10 = 100. In the third check the product
    // is 3,599,940,000, beyond a signed 32-bit integer, so it has to be formed in 64 bits before
    // the division.
    EXPECT_EQ(surface_check_sample_index(1, 1000, 10), 100);
    EXPECT_EQ(surface_check_sample_index(9, 1000, 10), 900);
    // 60,000 x 59,999 passes 2^31
    EXPECT_EQ(surface_check_sample_index(59999, 60000, 60000), 59999);
}

TEST_F(Surface_Check, MaxFacetsTenOnAThousandPointsChecksEveryHundredth)
{
    const std::vector<int> faces = cube_faces();
    // The limit is set after the cube has been read and must be in the environment before
    // apply_readback_environment runs.
    setenv("KWL_MAX_FACETS", "10", 1);
    apply_readback_environment();
    reset_surface_check_settings();
    settle_surface_check_tolerance();
    // 1000 points on the face, whatever face it is: its first vertex repeated
    const GCO_Face* f = rec<GCO_Face>(faces[0]);
    double P[3] = {0, 0, 0};
    // An edgeptr entry can be negative, so its absolute value is the slot index; indexing with the
    // raw entry could reach before the array.
    const GCO_Edge* e = rec<GCO_Edge>(std::abs(f->edgeptr[0]));
    const GCO_Vertex* v = rec<GCO_Vertex>(e->vertid[0]);
    for (int c = 0; c < 3; ++c) P[c] = v->org[c];
    OGL_Fsurf fs;
    clear_ogl_fsurf(&fs);
    // The arrays must have room for 1000 points before the loop writes to them directly; npts is
    // then set by hand because no facetter filled them.
    ASSERT_EQ(grow_ogl_fsurf(&fs, 1000, 1), 0);
    for (int k = 0; k < 1000; ++k) {
        for (int c = 0; c < 3; ++c) fs.points[3 * k + c] = P[c];
        fs.uv[2 * k] = fs.uv[2 * k + 1] = 0;
    }
    fs.npts = 1000;
    // Diagnostics and debug output are both switched on around the one call whose per-point lines
    // are read, and switched off before any expectation on the log can fail.
    read_diags = 1;
    const int debug_was = progress_log.debug_on;
    progress_log.debug_on = 1;
    const std::string log =
        log_of([&] { EXPECT_EQ(check_face_facet_points(slots, faces[0], &fs), 0); });
    progress_log.debug_on = debug_was;
    read_diags = 0;
    free_ogl_fsurf(&fs);
    // With 1000 points and a limit of 10 the step is 100, so the samples are points 0, 100, up to
    // 900.
    EXPECT_TRUE(has(log, "<SURF_CHCK> - No. of points = 10\n")) << log;
    for (int k = 0; k < 10; ++k)
        EXPECT_TRUE(has(log, "Point id[" + std::to_string(100 * k) + "]")) << k;
    // The closing bracket matters: without it the text would also match "Point id[100]".
    EXPECT_FALSE(has(log, "Point id[1]"));
    // Ten samples of five values each.
    EXPECT_EQ(facet_values(faces[0]).size(), 50u);
}

TEST_F(Surface_Check, APointOnTheFaceKeepsItsPositionAndOneOffItMovesOnto)
{
    const std::vector<int> faces = cube_faces();
    settle_surface_check_tolerance();
    // the face on z = 0 (its vertices all have z 0)
    int bottom = -1;
    // Two neighbouring edges of a cube face have three different corners between them, enough to
    // fix its plane. A side face may have one edge on z = 0, but the next one rises from it.
    for (int id : faces) {
        const GCO_Edge* e = rec<GCO_Edge>(std::abs(rec<GCO_Face>(id)->edgeptr[0]));
        const GCO_Edge* e2 = rec<GCO_Edge>(std::abs(rec<GCO_Face>(id)->edgeptr[1]));
        bool flat = true;
        for (const GCO_Edge* x : {e, e2})
            for (int s = 0; s < 2; ++s) flat = flat && rec<GCO_Vertex>(x->vertid[s])->org[2] == 0;
        if (flat) bottom = id;
    }
    // An id of -1 means no face matched; it must stop the test before being used as a slot index.
    ASSERT_GE(bottom, 0);
    OGL_Fsurf fs;
    clear_ogl_fsurf(&fs);
    ASSERT_EQ(grow_ogl_fsurf(&fs, 2, 1), 0);
    // The first point is 4e-7 above the face and the second, (1.5, 0.5, 0.25), a quarter of a
    // millimetre, so the distance that triggers a move lies between the two.
    const double pts[6] = {0.5 + 4e-7, 1.0, 4e-7, 1.5, 0.5, 0.25};
    for (int k = 0; k < 6; ++k) fs.points[k] = pts[k];
    for (int k = 0; k < 4; ++k) fs.uv[k] = 0;
    fs.npts = 2;
    EXPECT_EQ(check_face_facet_points(slots, bottom, &fs), 0);
    free_ogl_fsurf(&fs);
    const std::vector<double> v = facet_values(bottom);
    ASSERT_EQ(v.size(), 10u);
    // Compared exactly: a projected point would have z = 0 in place of 4e-7, so equality shows
    // that the given position was stored and not a recomputed one.
    EXPECT_EQ(v[0], 0.5 + 4e-7); // 4e-7 from the face: kept
    EXPECT_EQ(v[2], 4e-7);
    // The nearest point of the face to (1.5, 0.5, 0.25) is straight below it. It comes back from
    // the kernel and is scaled, hence a tolerance here and not equality.
    EXPECT_NEAR(v[5], 1.5, 1e-9); // moved onto z = 0
    EXPECT_NEAR(v[6], 0.5, 1e-9);
    EXPECT_NEAR(v[7], 0.0, 1e-9);
}

// Faults are injected into one kernel call after another of the distance calculation. Each time
// the check must return -1, log the failure, and still store both samples where they were given.
TEST_F(Surface_Check, KernelFailuresOfTheDistanceLeaveTheZidPoints)
{
    const std::vector<int> faces = cube_faces();
    settle_surface_check_tolerance();
    // two samples half a millimetre off the face at z = 0, under it
    int bottom = -1;
    for (int id : faces) {
        // Here each edge of the first loop is tested, with both its vertices, so just the face
        // wholly on z = 0 qualifies.
        const GCO_Face* f = rec<GCO_Face>(id);
        bool flat = true;
        for (int i = 0; i < f->nedges[0]; ++i)
            for (int v : rec<GCO_Edge>(std::abs(f->edgeptr[i]))->vertid)
                flat = flat && rec<GCO_Vertex>(v)->org[2] == 0;
        if (flat) bottom = id;
    }
    ASSERT_GE(bottom, 0);
    // The messages name the kernel face by its tag, kept in the slot's he_id, and not by the slot
    // number.
    const int tag = slots[bottom].he_id;
    const std::string face = std::to_string(tag);
    // In a fault string "CLPTEN=ifail:3@1" makes the first CLPTEN call return 3, and a semicolon
    // joins several faults. errors counts the "<INFO> - Error" lines, so the "Surface point
    // located" line of the third case is not included. The fourth case has two because IDSOFF,
    // asked for the surface in order to report the point, fails as well.
    struct Case {
        const char* faults;
        std::vector<std::string> lines;
        int errors;
    } cases[] = {
        {"CRLIST=ifail:3@1", {"<INFO> - Error creating list for mindist faces calc\n"}, 1},
        {"PTTGLI=ifail:3@1", {"<INFO> - Error writing tag_list for faces\n"}, 1},
        {"CLPTEN=ifail:3@1",
         {"<INFO> - Error 3 getting min dist from PS face " + face + "\n",
          "<INFO> - Surface point located\n", ", face tag = " + face + "\n"},
         1},
        {"CLPTEN=ifail:3@1;IDSOFF=ifail:4@1",
         {"<INFO> - Error 3 getting min dist from PS face " + face + "\n",
          "<INFO> - Error 4 getting surf tag for face \n"},
         2},
    };
    for (const Case& c : cases) {
        OGL_Fsurf fs;
        clear_ogl_fsurf(&fs);
        ASSERT_EQ(grow_ogl_fsurf(&fs, 2, 1), 0);
        // Both points lie 0.5 below the face. A working distance call would move them to z = 0, so
        // finding -0.5 afterwards proves that the kernel's answer was not used.
        const double pts[6] = {0.5, 1.0, -0.5, 1.5, 0.5, -0.5};
        for (int k = 0; k < 6; ++k) fs.points[k] = pts[k];
        // The uv values run 0, 0.25, 0.5, 0.75, so sample k has u = 0.5k and v = 0.5k + 0.25, the
        // values checked below.
        for (int k = 0; k < 4; ++k) fs.uv[k] = 0.25 * k;
        fs.npts = 2;
        // Injected last, just before the check, so that the "first call" of each fault is one made
        // by the check and not by the setup.
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        int status = 0;
        const std::string log =
            log_of([&] { status = check_face_facet_points(slots, bottom, &fs); });
        free_ogl_fsurf(&fs);
        // Cleared before the expectations, so a failing ASSERT cannot leave a fault pending for a
        // later test.
        kernel_clear_faults();
        EXPECT_EQ(status, -1) << c.faults;
        for (const std::string& line : c.lines) EXPECT_TRUE(has(log, line)) << c.faults << log;
        // the first failure ends the kernel's part: both samples keep their own positions
        EXPECT_EQ(count_of(log, "<INFO> - Error"), c.errors) << c.faults << log;
        const std::vector<double> v = facet_values(bottom);
        ASSERT_EQ(v.size(), 10u) << c.faults;
        // The stored rows must equal the input although the status is -1: failure of the kernel
        // part does not discard the samples.
        for (int k = 0; k < 2; ++k) {
            for (int i = 0; i < 3; ++i) EXPECT_EQ(v[5 * k + i], pts[3 * k + i]) << c.faults << k;
            EXPECT_EQ(v[5 * k + 3], 0.5 * k) << c.faults;
            EXPECT_EQ(v[5 * k + 4], 0.5 * k + 0.25) << c.faults;
        }
        // The rows are dropped so that the next case finds ten values of its own and none of this
        // one's.
        free_attributes(&slots[bottom].attributes);
    }
}

TEST_F(Surface_Check, WhereTheZidAndKernelBoxesAgreeASampleIsClampedAndTakenFromTheSurface)
{
    // half a cylinder of radius 2 mm and height 3 mm: its curved face is not split, so the
    // (u,v) box of its finished edge curves is the kernel face's, 0 to pi by 0 to 0.003
    const double at[3] = {0, 0, 0}, axis[3] = {0, 0, 1}, r = 0.002, h = 0.003;
    int body = 0, ifail = 0;
    CRCYSO(at, axis, &r, &h, &body, &ifail);
    // The block takes away y < 0 and leaves the half with u from 0 to pi. It reaches past the
    // cylinder in x, z and -y, so the cut plane y = 0 is the one place where the two bodies' faces
    // decide the result.
    const kernel_bodies::Built below = kernel_bodies::solid_body(
        kernel_bodies::cuboid({-0.003, -0.003, -0.001}, 0.006, 0.003, 0.005));
    // SUBBYS takes its tools as a tag list, so the single block is put at position 1 of a new
    // list.
    int type = KI_list_tags, list = 0, one = 1, results = 0, n = 0;
    CRLIST(&type, &list, &ifail);
    PTTGLI(&list, &one, &one, &below.body, &ifail);
    SUBBYS(&body, &list, &results, &n, &ifail);
    ASSERT_EQ(ifail, 0);
    int merged = 0;
    log_of([&] { EXPECT_EQ(read_ps_bodies(body, &block, &next, &merged), 0); });
    // read_ps_bodies works on the block, so slots is taken from it again before any id is looked
    // up; an array kept from before the read might no longer be the block's.
    slots = block.gco_data;
    int curved = -1;
    // The curved face is the one whose surface was read as a psurface; he_id must be positive so
    // that the slot is tied to a kernel face.
    for (int id = 0; id < next; ++id)
        if (type_of(id) == GCO_FACE && slots[id].he_id > 0 &&
            type_of(rec<GCO_Face>(id)->surfid) == GCO_PSURFACE)
            curved = id;
    ASSERT_GE(curved, 0);
    settle_surface_check_tolerance();
    // one sample past the face's u end, one inside; both given positions off the surface
    OGL_Fsurf fs;
    clear_ogl_fsurf(&fs);
    ASSERT_EQ(grow_ogl_fsurf(&fs, 2, 1), 0);
    const double uv[4] = {PI + 0.1, 0.0015, PI / 2, 0.001};
    // Positions of (10, 10, 10) are far from the surface, so correct results can come just from
    // evaluating the surface at the uv values.
    for (int k = 0; k < 6; ++k) fs.points[k] = 10.0;
    for (int k = 0; k < 4; ++k) fs.uv[k] = uv[k];
    fs.npts = 2;
    EXPECT_EQ(check_face_facet_points(slots, curved, &fs), 0);
    free_ogl_fsurf(&fs);
    const std::vector<double> v = facet_values(curved);
    ASSERT_EQ(v.size(), 10u);
    // the first clamped to u = pi: the point (-2, 0, 1.5); the second at (0, 2, 1)
    const double want[10] = {-2, 0, 1.5, PI, 0.0015, 0, 2, 1, PI / 2, 0.001};
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(v[k], want[k], 1e-6) << k;
}

TEST_F(Surface_Check, EveryFaceOfACubeGetsPointsOnItAndEachEdgeIsMeasuredOnce)
{
    const std::vector<int> faces = cube_faces();
    // The tolerance is deliberately not settled beforehand: its line in the log shows that the
    // first face checked settles it.
    const std::string log = log_of([&] {
        for (int id : faces) EXPECT_EQ(check_ps_faces_against_facets(&block, id), 0) << id;
    });
    EXPECT_TRUE(has(log, "<SURF_CHCK> - Facetting tol set to '0.010000'")) << log;
    for (int id : faces) {
        // Whatever number of samples the facetter chose, they must come in complete groups of
        // five, at least 16 to a face, and lie on the cube.
        const std::vector<double> v = facet_values(id);
        ASSERT_EQ(v.size() % 5, 0u);
        EXPECT_GE(v.size() / 5, 16u) << id;
        for (size_t k = 0; k < v.size(); k += 5) EXPECT_LT(off_cube(&v[k]), 1e-9);
    }
    int edges = 0, samples = 0;
    for (int id = 0; id < next; ++id) {
        if (type_of(id) != GCO_EDGE) continue;
        ++edges;
        const std::vector<double> v = facet_values(id);
        // points of a 2 mm edge of the cube: two coordinates 0 or 2, the ends on its corners
        ASSERT_GE(v.size(), 6u) << id;
        ASSERT_EQ(v.size() % 3, 0u);
        samples += static_cast<int>(v.size() / 3);
        // Along a cube edge two coordinates stay at 0 or 2 while the third runs, so on is at least
        // 2. At the first and last sample the third has reached 0 or 2 as well, so on is 3.
        for (size_t k = 0; k < v.size(); k += 3) {
            int on = 0;
            for (int c = 0; c < 3; ++c)
                on += std::fabs(v[k + c]) < 1e-9 || std::fabs(v[k + c] - 2) < 1e-9;
            EXPECT_GE(on, 2) << id;
            if (k == 0 || k + 3 == v.size()) {
                EXPECT_EQ(on, 3) << id;
            }
        }
        // one row: measured once though two faces hold it
        int rows = 0;
        // Rows are counted by code here because facet_values joins them and would hide a second
        // row.
        for (int r = 0; r < slots[id].attributes->count; ++r)
            rows += slots[id].attributes->rows[r].code == GCO_ATTR_FACET_POINT_CODE;
        EXPECT_EQ(rows, 1);
    }
    // Six faces with four edges each make 24 uses, two for each of the 12 edges; more than 12
    // would mean that a shared edge was read twice.
    EXPECT_EQ(edges, 12);
    // two lines per sample measured, every sample kept (the faces meet at right angles)
    EXPECT_EQ(count_of(log, "<INFO> - Edge (PS tag"), 2 * samples);
}

TEST_F(Surface_Check, AnEdgeBetweenTangentFacesKeepsNoPoint)
{
    // two 1 mm squares of one plane sharing the edge x = 1
    kernel_bodies::Polyhedron p;
    // Points are numbered along x first: 0, 1, 2 on y = 0 and 3, 4, 5 on y = 1 mm. The two faces
    // below both use points 1 and 4, which makes that edge shared.
    for (double y : {0.0, 0.001})
        for (double x : {0.0, 0.001, 0.002}) p.points.push_back({x, y, 0});
    p.shells = {{{0, 1, 4, 3}, {1, 2, 5, 4}}};
    const kernel_bodies::Built b = kernel_bodies::sheet_body(p);
    ASSERT_NE(b.body, 0);
    for (int f : b.faces) {
        int id = -1, type = 0;
        ASSERT_EQ(rd_face(f, slots, block.max_ents, &next, 0, &id, &type), 0);
    }
    block.num_ents = next;
    settle_surface_check_tolerance();
    int shared = 0, lone = 0;
    for (int id = 0; id < next; ++id) {
        if (type_of(id) != GCO_EDGE) continue;
        const std::string log = log_of([&] { EXPECT_EQ(check_edge_facet_points(slots, id), 0); });
        // nface tells the two outcomes apart: the shared edge is measured but its points are
        // dropped, while a boundary edge has no second face to form an angle with and keeps at
        // least its two ends.
        if (rec<GCO_Edge>(id)->nface == 2) {
            ++shared;
            EXPECT_TRUE(facet_values(id).empty()) << "the faces meet at no angle";
            EXPECT_TRUE(has(log, "<INFO> - Edge (PS tag")) << "measured all the same";
        } else {
            ++lone;
            EXPECT_GE(facet_values(id).size(), 6u);
        }
    }
    EXPECT_EQ(shared, 1);
    // Two squares have eight edge uses; the shared edge takes two of them, leaving six boundary
    // edges.
    EXPECT_EQ(lone, 6);
}

TEST_F(Surface_Check, PcurveSamplesFollowTheFacettingStepsWithinTheLimits)
{
    // a straight cubic of length 25, then a half circle's Bezier of radius about 10
    const double line[16] = {0, 0, 0, 1, 25.0 / 3, 0, 0, 1, 50.0 / 3, 0, 0, 1, 25, 0, 0, 1};
    GCO_Pcurve* straight = create_pcurve(GCO_PCURVE_BEZIER, 3, 4, line);
    // The handles are 4/3 of the radius long, the usual cubic approximation of a half circle: at
    // the middle y is 0.75 * 13.33, about 10.
    const double arc[16] = {-10, 0, 0, 1, -10, 13.33, 0, 1, 10, 13.33, 0, 1, 10, 0, 0, 1};
    GCO_Pcurve* bow = create_pcurve(GCO_PCURVE_BEZIER, 3, 4, arc);
    ASSERT_TRUE(straight && bow);
    // Returns the longest chord and the largest angle between neighbouring chords. The cosine's
    // divisor uses x and y alone, which holds because both curves lie in z = 0.
    auto gaps_and_turns = [](const double* p, int n, double* gap, double* turn) {
        *gap = *turn = 0;
        for (int k = 0; k + 1 < n; ++k) {
            const double d[3] = {p[3 * k + 3] - p[3 * k], p[3 * k + 4] - p[3 * k + 1],
                                 p[3 * k + 5] - p[3 * k + 2]};
            *gap = std::max(*gap, std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]));
            // The last chord has no successor, so it counts for the gap but not for the turn.
            if (k + 2 >= n) continue;
            const double e[3] = {p[3 * k + 6] - p[3 * k + 3], p[3 * k + 7] - p[3 * k + 4],
                                 p[3 * k + 8] - p[3 * k + 5]};
            // Rounding can take the cosine of two parallel chords slightly past 1, where acos
            // gives NaN, so it is clamped first.
            const double c = (d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) /
                             std::sqrt((d[0] * d[0] + d[1] * d[1]) * (e[0] * e[0] + e[1] * e[1]));
            *turn = std::max(*turn, std::acos(std::clamp(c, -1.0, 1.0)));
        }
    };
    int n = 0;
    double* p = nullptr;
    double gap = 0, turn = 0;
    ASSERT_EQ(sample_curve_points(straight, GCO_PCURVE, 0.01, 0.51, 10, &n, &p), 0);
    gaps_and_turns(p, n, &gap, &turn);
    EXPECT_LE(gap, 10.0);
    // A length of 25 under a limit of 10 needs at least three spans, hence four points.
    EXPECT_GE(n, 4);
    EXPECT_NEAR(p[0], 0, 1e-12);
    EXPECT_NEAR(p[3 * n - 3], 25, 1e-12);
    // Each successful call hands over a new buffer, which the caller releases with free before p
    // is used again.
    std::free(p);
    ASSERT_EQ(sample_curve_points(bow, GCO_PCURVE, 0.01, 0.51, 10, &n, &p), 0);
    gaps_and_turns(p, n, &gap, &turn);
    // the turn between chords stays near the limit; the facetting's chord height makes it finer
    EXPECT_LE(turn, 0.51);
    EXPECT_LE(gap, 10.0);
    EXPECT_NEAR(p[0], -10, 1e-12);
    EXPECT_NEAR(p[3 * n - 3], 10, 1e-12);
    std::free(p);
    free_pcurve(&straight);
    free_pcurve(&bow);
}

TEST_F(Surface_Check, CurveSamplesKeepDistanceAndTurningLimits)
{
    // a string of length 25 with distance limit 10: the ends and two inner points
    const double line[6] = {0, 0, 0, 25, 0, 0};
    GCO_String* s = create_string(GCO_STRING_SEGMENT_ARRAY, line, GCO_STRING_END);
    int n = 0;
    double* p = nullptr;
    ASSERT_EQ(sample_curve_points(s, GCO_STRING, 0.01, 0.51, 10, &n, &p), 0);
    ASSERT_EQ(n, 4);
    const double xs[4] = {0, 25.0 / 3, 50.0 / 3, 25};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(p[3 * k], xs[k], 1e-12);
    std::free(p);
    // A type that is not a curve must be refused with -1 and not read as if the record were one.
    EXPECT_EQ(sample_curve_points(s, GCO_EDGE, 0.01, 0.51, 10, &n, &p), -1);
    GCO_String* holder = s;
    free_string(&holder);
}

} // namespace

namespace {

// The angle function is called on a model built without the kernel: two coplanar tiles give 0 on
// their common edge, and an edge with one face gives a failure status.
TEST(Surface_Check_Geometry, NormalsOfTwoTilesOfOnePlaneMeetAtNoAngleAndALoneFaceHasNone)
{
    brep_fixtures::Brep_Model m;
    // The plane's box is 2 by 1 and is cut into 2 by 1 tiles, so two unit squares meet along x =
    // 1.
    const brep_fixtures::Face_Spec whole =
        brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, UvBox{0, 0, 2, 1}, 0);
    ASSERT_EQ(build_one_shell_brep(brep_fixtures::tiles(whole, 2, 1, 0), &m), 0);
    int shared = 0, lone = 0;
    for (int id = 0; id < m.block.num_ents; ++id) {
        // A slot can be empty, so its header is tested before the type is read from it.
        if (!m.block.gco_data[id].header || m.block.gco_data[id].header->entity_type != GCO_EDGE)
            continue;
        const GCO_Edge* e = static_cast<const GCO_Edge*>(m.block.gco_data[id].entity);
        // The vertex's x, y and z are passed on as an array of three doubles, so they have to stay
        // adjacent and in this order.
        const double* o =
            &static_cast<const GCO_Vertex*>(m.block.gco_data[e->vertid[0]].entity)->org.x;
        // Started at -1, so a result near 0 must have been written by the call.
        double angle = -1;
        const int status = face_normals_angle_at_point(m.block.gco_data, id, o, &angle);
        if (e->nface == 2) {
            ++shared;
            EXPECT_EQ(status, 0);
            EXPECT_NEAR(angle, 0.0, 1e-9); // below 0.01745: the edge would keep no point
        } else {
            ++lone;
            EXPECT_EQ(status, -1);
        }
    }
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(lone, 6);
}

TEST(Surface_Check_Geometry, ACircleIsSampledWithinTheChordHeight)
{
    // radius 1, tolerance 0.01: step 2 acos(0.99) = 0.2838 under the 0.51 limit, 24 points
    const double zero[3] = {0, 0, 0};
    GCO_Conic* c = create_conic(GCO_CONIC_ARC, zero, 1.0, 0.0, 2 * std::acos(-1.0),
                                static_cast<const double*>(nullptr));
    ASSERT_NE(c, nullptr);
    int n = 0;
    double* p = nullptr;
    ASSERT_EQ(sample_curve_points(c, GCO_CONIC, 0.01, 0.51, 10, &n, &p), 0);
    // The full turn of 6.283 divided by the step gives 22.2, rounded up to 23 spans and so 24
    // points, with the start point repeated at the end.
    EXPECT_EQ(n, 24);
    for (int k = 0; k < n; ++k) EXPECT_NEAR(std::hypot(p[3 * k], p[3 * k + 1]), 1.0, 1e-12);
    std::free(p);
    // a distance limit below the step's chord rules: 0.1 / 1 rad, 64 points
    ASSERT_EQ(sample_curve_points(c, GCO_CONIC, 0.01, 0.51, 0.1, &n, &p), 0);
    // Now the distance sets the step: 6.283 / 0.1 = 62.8, rounded up to 63 spans and 64 points.
    EXPECT_EQ(n, 64);
    std::free(p);
    GCO_Conic* holder = c;
    free_conic(&holder);
}

// Checks the samples against the exact curve: each one lies on the conic, the ends are the conic's
// ends, and each span keeps within the distance, turning and chord-height limits.
TEST(Surface_Check_Geometry, ParabolaAndHyperbolaSamplesKeepTheChordHeightTheTurningAndTheDistance)
{
    // parabola x = t^2 / 4, y = t over [-10, 10]; hyperbola x = 2 / cos t, y = 3 tan t over
    // [-1.2, 1.2]: their turning gathers near the vertex, where even parameter steps fall short
    const double zero[3] = {0, 0, 0};
    GCO_Conic* parabola = create_conic(GCO_CONIC_PARABOLA, zero, 0.0, 4.0, -10.0, 10.0,
                                       static_cast<const double*>(nullptr));
    GCO_Conic* hyperbola = create_conic(GCO_CONIC_HYPERBOLA, zero, 0.0, 2.0, 3.0, -1.2, 1.2,
                                        static_cast<const double*>(nullptr));
    ASSERT_TRUE(parabola && hyperbola);
    // at gives the exact point and tangent, and param recovers t from y alone. Both y = t and y =
    // 3 tan t increase steadily over the ranges used, so each sample has a single t.
    struct Shape {
        GCO_Conic* conic;
        std::function<void(double, double*, double*)> at; // point and tangent at t
        std::function<double(const double*)> param;       // t of a point on it
    } shapes[] = {
        {parabola,
         [](double t, double* p, double* d) { p[0] = t * t / 4, p[1] = t, d[0] = t / 2, d[1] = 1; },
         [](const double* p) { return p[1]; }},
        {hyperbola,
         [](double t, double* p, double* d) {
             p[0] = 2 / std::cos(t), p[1] = 3 * std::tan(t);
             d[0] = 2 * std::sin(t) / (std::cos(t) * std::cos(t));
             d[1] = 3 / (std::cos(t) * std::cos(t));
         },
         [](const double* p) { return std::atan(p[1] / 3); }},
    };
    // A limit of 1000 is longer than either curve and so never decides. The rows thus put the
    // weight on the chord height, the distance and the turning in turn, after a first row with
    // ordinary values.
    struct Limits {
        double tol, angle, distance;
    } limits[] = {{0.01, 0.51, 10}, {0.001, 0.51, 1000}, {1, 0.51, 3}, {1, 0.2, 1000}};
    for (const Shape& s : shapes)
        for (const Limits& l : limits) {
            int n = 0;
            double* p = nullptr;
            ASSERT_EQ(sample_curve_points(s.conic, GCO_CONIC, l.tol, l.angle, l.distance, &n, &p),
                      0);
            const std::string which = std::string(1, s.conic->type) + " " + std::to_string(l.tol) +
                                      " " + std::to_string(l.angle) + " " +
                                      std::to_string(l.distance);
            ASSERT_GE(n, 3) << which;
            double end[2], d[2];
            // start_angle and end_angle hold the parameter range here, -10 to 10 or -1.2 to 1.2,
            // and the samples must begin and end exactly there.
            s.at(s.conic->start_angle, end, d);
            EXPECT_NEAR(p[0], end[0], 1e-9) << which;
            EXPECT_NEAR(p[1], end[1], 1e-9) << which;
            s.at(s.conic->end_angle, end, d);
            EXPECT_NEAR(p[3 * n - 3], end[0], 1e-9) << which;
            EXPECT_NEAR(p[3 * n - 2], end[1], 1e-9) << which;
            for (int k = 0; k + 1 < n; ++k) {
                const double* a = p + 3 * k;
                const double* b = a + 3;
                const double t0 = s.param(a), t1 = s.param(b);
                double on[2], da[2], db[2];
                s.at(t0, on, da);
                // Since t0 was derived from y, it is the comparison of x that shows whether the
                // sample is really on the curve.
                EXPECT_NEAR(on[0], a[0], 1e-9) << which << " point " << k << " off the conic";
                s.at(t1, on, db);
                EXPECT_LE(std::hypot(b[0] - a[0], b[1] - a[1]), l.distance)
                    << which << " span " << k;
                // The turn is measured between the tangents at the two ends of a span, which is
                // stricter than comparing neighbouring chords.
                const double turn =
                    std::acos(std::clamp((da[0] * db[0] + da[1] * db[1]) /
                                             std::hypot(da[0], da[1]) / std::hypot(db[0], db[1]),
                                         -1.0, 1.0));
                EXPECT_LE(turn, l.angle) << which << " span " << k;
                // the curve between them stays within the tolerance of their chord
                const double cx = b[0] - a[0], cy = b[1] - a[1], len = std::hypot(cx, cy);
                double stray = 0;
                // The curve is tried at 63 parameters inside the span. The cross product with the
                // chord, divided by the chord's length, is the distance from the chord's line, and
                // the largest is kept.
                for (int j = 1; j < 64; ++j) {
                    double q[2], dq[2];
                    s.at(t0 + (t1 - t0) * j / 64, q, dq);
                    stray =
                        std::max(stray, std::fabs((q[0] - a[0]) * cy - (q[1] - a[1]) * cx) / len);
                }
                EXPECT_LE(stray, l.tol) << which << " span " << k;
            }
            std::free(p);
        }
    free_conic(&parabola);
    free_conic(&hyperbola);
}

} // namespace
