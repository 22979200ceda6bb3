// The whole-topology driver: the tries at growing tolerances, the checks-off rebuild, flat
// psurfaces as planes, the face map in the messages, the traces of a piece, the void subtraction
// of a brep solid's sewn solids, the offset of the first body and the error data file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

// Direction from a to b with length 1. The two points must differ, because equal points make the
// length 0 and the division gives no usable direction.
Vec3 unit(const Vec3& a, const Vec3& b)
{
    const Vec3 d{b.x - a.x, b.y - a.y, b.z - a.z};
    const double l = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return Vec3{d.x / l, d.y / l, d.z / l};
}

// One test model together with the indices of its faces, in the order they were added, and of its
// body. Tests pick a face by its position in that list, so the order in which a fixture adds faces
// matters.
struct Solid_Model {
    Brep_Model m;
    std::vector<int> faces;
    int body = 0;
};

// A quadrilateral face framed on its own corners.
int quad(Sheet_Builder& s, const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d)
{
    // The frame has its origin at a and its axes along a-b and a-d, so a must be a right-angled
    // corner if the axes are to be perpendicular. The corner order also picks the side the face
    // looks to: the cross product of a-b with a-d.
    return s.polygon({a, b, c, d}, a, unit(a, b), unit(a, d), Curve_Kind::string, false);
}

// The six faces of the cube [o, o + a]^3.
void cube(Sheet_Builder& s, const Vec3& o, double a, std::vector<int>* faces)
{
    // Corner of the cube, where i, j and k are each 0 or 1 and choose the low or high end along x,
    // y and z.
    auto p = [&](int i, int j, int k) { return Vec3{o.x + i * a, o.y + j * a, o.z + k * a}; };
    // The corners are ordered so that the two axes give an outward normal. Here a-b runs along y
    // and a-d along x, and y cross x is -z, which points out of the bottom. The other five faces
    // keep the same rule, so reordering corners would turn a face inside out.
    faces->push_back(quad(s, p(0, 0, 0), p(0, 1, 0), p(1, 1, 0), p(1, 0, 0)));
    faces->push_back(quad(s, p(0, 0, 1), p(1, 0, 1), p(1, 1, 1), p(0, 1, 1)));
    faces->push_back(quad(s, p(0, 0, 0), p(1, 0, 0), p(1, 0, 1), p(0, 0, 1)));
    faces->push_back(quad(s, p(0, 1, 0), p(0, 1, 1), p(1, 1, 1), p(1, 1, 0)));
    faces->push_back(quad(s, p(0, 0, 0), p(0, 0, 1), p(0, 1, 1), p(0, 1, 0)));
    faces->push_back(quad(s, p(1, 0, 0), p(1, 1, 0), p(1, 1, 1), p(1, 0, 1)));
}

// n squares of 10 mm, 20 mm apart, in one solid of the type.
void squares(Solid_Model* sm, int n, int type = GCO_OPEN_SOLID)
{
    Sheet_Builder s(&sm->m, true);
    for (int k = 0; k < n; ++k) {
        // The squares cover x from 0 to 10, 20 to 30 and so on, which leaves a gap of 10 mm. They
        // share no edge, so each stays a piece of its own.
        const double x = 20.0 * k;
        sm->faces.push_back(quad(s, {x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}));
    }
    sm->body = s.body(sm->faces, type);
    s.finish();
}

class Topology_Bodies : public Bridge_Test {
protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the settings these tests change are put back, so
        // no test depends on what ran before it.
        Bridge_Test::SetUp();
        reset_open_solid_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        // The result is dropped on purpose. Reading the journal starts it afresh, so a later read
        // holds just the calls made after this point.
        journal();
    }
    void TearDown() override
    {
        reset_open_solid_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        Bridge_Test::TearDown();
    }
    // What one run of the driver gave: its status and counts, the body tags, the log text and the
    // kernel calls it made.
    struct Run {
        int status = 0, ntags = 0, successful = 0, failed = 0;
        std::vector<int> tags;
        std::string log, journal;
    };
    Run run(Solid_Model& s)
    {
        Run r;
        // The 32 slots match the capacity passed to the driver below. The list is cut to the
        // returned number of tags afterwards.
        r.tags.assign(32, 0);
        r.log = log_of([&] {
            r.status = open_solid_topology_to_ps_bodies(&s.m.block, s.body, r.tags.data(), &r.ntags,
                                                        32, &r.successful, &r.failed);
        });
        r.journal = journal();
        r.tags.resize(static_cast<size_t>(r.ntags));
        return r;
    }
    // CRTSFA calls of one failing build of a square's face.
    int failing_calls()
    {
        // A face is built directly, not through the driver, so no retry adds to the count. The
        // fault "@1+" makes the first and all later CRTSFA calls fail, and the number of calls
        // then seen is what one failing build uses up.
        Solid_Model probe;
        squares(&probe, 1);
        kernel_inject_faults("CRTSFA=state:16403@1+");
        int body = -1, ifail = 0, state = 0;
        log_of([&] {
            create_open_solid_faces(&probe.m.block, probe.faces[0], &body, &ifail, &state);
        });
        // Faults and face environment are put back and the journal is read, so the probe leaves
        // nothing behind for the run that the test measures.
        kernel_clear_faults();
        reset_open_solid_face_environment();
        return static_cast<int>(calls_of(journal(), "CRTSFA").size());
    }
    static std::string failing_faults(int builds, int per_build)
    {
        // One fault for each call number from 1 to builds * per_build. With 2 builds of 3 calls,
        // calls 1 to 6 fail and call 7 goes through, so the third build is the first that can
        // succeed.
        std::string text;
        for (int k = 1; k <= builds * per_build; ++k)
            text += "CRTSFA=state:16403@" + std::to_string(k) + ";";
        return text;
    }
    static size_t count_of(const std::string& text, const std::string& part)
    {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }
};

TEST_F(Topology_Bodies, WithCsgfixAFailingFaceIsTriedAtGrowingTolerances)
{
    // Measured before the settings and faults of the test are in place. A count of 0 would give an
    // empty fault list and the cases would pass or fail for the wrong reason, hence the assertion.
    const int per_build = failing_calls();
    ASSERT_GT(per_build, 0);
    // Tries are numbered from 0, so the number of failing builds is also the number of the try
    // that succeeds: after 4 failures, try 4 works at 0.25. With 5 failures no try is left.
    struct Case {
        int failing_builds;
        const char* line; // null: all five tries fail
        int successful, failed;
    } cases[] = {
        {1, "Face creation successful for try 1 with tolerance 0.012500\n", 1, 0},
        {2, "Face creation successful for try 2 with tolerance 0.025000\n", 1, 0},
        {4, "Face creation successful for try 4 with tolerance 0.250000\n", 1, 0},
        {5, nullptr, 0, 1},
    };
    csgfix = PS_CSGFIX_ON;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing_builds);
        // The status is global, so it is cleared for each case.
        run_status.write_status = 0;
        Solid_Model s;
        squares(&s, 1);
        ASSERT_EQ(kernel_inject_faults(failing_faults(c.failing_builds, per_build).c_str()), 0);
        const Run r = run(s);
        kernel_clear_faults();
        EXPECT_EQ(r.successful, c.successful) << r.log;
        // One to four failures need at least as many rollbacks. After five, at least four are
        // expected, since no further try follows the last one.
        EXPECT_EQ(r.failed, c.failed);
        // Each try that failed was rolled back (its lines dropped with its trace).
        EXPECT_GE(calls_of(r.journal, "ROLBLM").size(),
                  static_cast<size_t>(c.failing_builds < 5 ? c.failing_builds : 4));
        EXPECT_FALSE(has(r.log, "Roll back for next try")) << r.log;
        if (c.line != nullptr) {
            EXPECT_TRUE(has(r.log, c.line)) << r.log;
            EXPECT_FALSE(has(r.log, "Failure to create face")) << r.log;
        } else {
            EXPECT_EQ(count_of(r.log, "Failure to create face for solid face CATIA id "), 1u)
                << "only the last failure is told";
            EXPECT_EQ(r.status, -1);
        }
    }
}

TEST_F(Topology_Bodies, WithChecksOnAFailingFaceIsRebuiltWithChecksOffThenSplit)
{
    const int per_build = failing_calls();
    Solid_Model s;
    squares(&s, 1);
    // Zero means the checks are on, which is the state that leads to the rebuild with them off.
    nocheck = 0;
    // Just the first build fails. The second, made with checks off, finds no fault left for its
    // calls, and SPLTEN is then expected once.
    ASSERT_EQ(kernel_inject_faults(failing_faults(1, per_build).c_str()), 0);
    const Run r = run(s);
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.successful, 1);
    EXPECT_EQ(calls_of(r.journal, "SPLTEN").size(), 1u);
    EXPECT_EQ(nocheck, 0) << "checks back on after the piece";
}

TEST_F(Topology_Bodies, AFlatPsurfaceIsBuiltAsAPlane)
{
    Solid_Model s;
    squares(&s, 1);
    // The plane under the face is swapped for a surface of the same shape. The old plane is freed
    // before its pointer is overwritten, and the header's type is changed along with the entity,
    // because the two must agree.
    GCO_Face* f = s.m.rec<GCO_Face>(s.faces[0]);
    GCO_Data& slot = s.m.block.gco_data[f->surfid];
    GCO_Plane* plane = static_cast<GCO_Plane*>(slot.entity);
    free_plane(&plane);
    // Four points of x, y, z and weight, at the corners of the 10 mm square. All have z = 0 and
    // weight 1, so the surface is flat.
    const double pts[16] = {0, 0, 0, 1, 10, 0, 0, 1, 0, 10, 0, 1, 10, 10, 0, 1};
    slot.entity = create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, pts, 0.0);
    slot.header->entity_type = GCO_PSURFACE;
    const Run r = run(s);
    EXPECT_EQ(r.status, 0) << r.log;
    // CRPLSU creates a plane and CRBSPS a B-surface, so the journal shows which form reached the
    // kernel.
    EXPECT_FALSE(calls_of(r.journal, "CRPLSU").empty()) << r.journal;
    EXPECT_TRUE(calls_of(r.journal, "CRBSPS").empty());
    EXPECT_EQ(block_entity_type(&s.m.block, f->surfid), GCO_PSURFACE) << "the model keeps it";
}

TEST_F(Topology_Bodies, MessagesNameTheModelFaceThroughTheFaceMapElseTheSourceId)
{
    // Each case builds its expected text from the model, since the face index is known only once
    // the model exists.
    struct Case {
        bool leave_one_out;
        std::string (*line)(const Solid_Model&, int);
    } cases[] = {
        {false,
         [](const Solid_Model& s, int) { return "gco " + std::to_string(s.faces[1]) + " PS id "; }},
        {true, [](const Solid_Model& s,
                  int) { return "gco CATIA id " + std::to_string(s.faces[1]) + " PS id "; }},
    };
    pssew = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leave_one_out);
        Solid_Model s;
        squares(&s, 2);
        // The id is altered on the first face, yet the line looked for is that of the second. One
        // face that can't be mapped is enough to make the messages for the others fall back to the
        // source id.
        if (c.leave_one_out) s.m.block.gco_data[s.faces[0]].he_id = -5;
        const Run r = run(s);
        EXPECT_EQ(r.status, 0) << r.log;
        EXPECT_TRUE(has(r.log, c.line(s, 0))) << r.log;
    }
}

TEST_F(Topology_Bodies, APieceWithAnErrorKeepsAllItsLinesAndOneWithoutOnlyItsFaces)
{
    const int per_build = failing_calls();
    Solid_Model s;
    squares(&s, 2);
    pssew = 0;
    // The first square fails: its state warning stays; the second keeps its face body line.
    ASSERT_EQ(kernel_inject_faults(failing_faults(1, per_build).c_str()), 0);
    const Run r = run(s);
    // One of two pieces was built, so the call itself returns 0. The failure shows in the run's
    // write status, checked at the end.
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(has(r.log, "State of face gco id")) << r.log;
    EXPECT_TRUE(
        has(r.log, "Failure to create face for solid face CATIA id " + std::to_string(s.faces[0])))
        << r.log;
    EXPECT_TRUE(has(r.log, "gco " + std::to_string(s.faces[1]) + " PS id ")) << r.log;
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
}

TEST_F(Topology_Bodies, TwoNestedSolidsOfABrepSolidBecomeOneBodyBySubtraction)
{
    // The same twelve faces are given as two body types. Only the brep solid has its inner cube
    // subtracted; the open solid keeps two bodies.
    struct Case {
        int type;
        int ntags;
    } cases[] = {{GCO_BREP, 1}, {GCO_OPEN_SOLID, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Solid_Model s;
        Sheet_Builder b(&s.m, true, 512);
        cube(b, {0, 0, 0}, 30, &s.faces);
        // The inner cube spans 10 to 20 on each axis, so it lies wholly inside the outer one from
        // 0 to 30 and touches none of its faces.
        cube(b, {10, 10, 10}, 10, &s.faces);
        s.body = b.body(s.faces, c.type);
        b.finish();
        mprops = MPROPS_ON;
        const Run r = run(s);
        // Switched off before the assertions, so that one that ends the test early can't leave it
        // on.
        mprops = 0;
        ASSERT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.successful, 12);
        if (c.type == GCO_BREP) {
            EXPECT_TRUE(has(r.log, "INFO : Shell with volume 27000.00000 cubic mms\n")) << r.log;
            EXPECT_TRUE(has(r.log, "INFO : Final body with volume 26000.00000 cubic mms\n"));
            EXPECT_TRUE(has(r.log, "Solid body volume 26000.000000 ")) << r.log;
        }
        EXPECT_EQ(r.ntags, c.ntags) << r.log;
        EXPECT_EQ(has(r.log, "INFO : Single body created from 2 sewn bodies\n"), c.type == GCO_BREP)
            << r.log;
        EXPECT_EQ(calls_of(r.journal, "SUBBYS").empty(), c.type != GCO_BREP);
        if (c.type == GCO_BREP) {
            int n = 0, one = 1, amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0,
                ifail = 0, option = KI_mass_periphery;
            const double accuracy = 0.99;
            // The volume is asked of the kernel itself, independently of the log. MASSPR returns
            // its results as lists, and the first entry of the amount list is read below.
            MASSPR(&one, &r.tags[0], &option, &accuracy, &amount, &mass, &centre, &inertia,
                   &periphery, &ifail);
            double volume = 0;
            GTRLLI(&amount, &one, &one, &volume, &ifail);
            // 30^3 - 10^3 cubic millimetres, in cubic metres.
            EXPECT_NEAR(volume, 26000e-9, 1e-10);
            (void)n;
        }
    }
}

TEST_F(Topology_Bodies, ABrepSolidSewnIntoASheetIsSewnAgainAtLargerTolerances)
{
    Solid_Model s;
    Sheet_Builder b(&s.m, true);
    // This square lies in z = 0 and shares the side at x = 10 with the next one, which runs along
    // that side in the opposite direction.
    s.faces.push_back(quad(b, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}));
    // Folded up along the shared side, so that the merge of coplanar faces leaves them apart.
    s.faces.push_back(quad(b, {10, 10, 0}, {10, 0, 0}, {10, 0, 10}, {10, 10, 10}));
    s.body = b.body(s.faces, GCO_BREP);
    b.finish();
    mprops = MPROPS_ON;
    const Run r = run(s);
    mprops = 0;
    EXPECT_EQ(r.status, 0) << r.log;
    // Not a solid: tries 0 and 1 at 1e-4 and 2e-4, try 2 at 4e-4, try 3 at the first again.
    const auto sews = calls_of(r.journal, "PK_BODY_sew_bodies");
    ASSERT_EQ(sews.size(), 4u) << r.journal;
    const double want[] = {1e-4, 2e-4, 4e-4, 1e-4};
    for (size_t i = 0; i < sews.size(); ++i)
        EXPECT_NEAR(input_of(sews[i], "tolerance").at(0), want[i], 1e-15) << i;
    EXPECT_EQ(count_of(r.log, "INFO : Sheet body with 2 faces\n"), 1u) << "the last try's lines";
    EXPECT_TRUE(has(r.log, "INFO : Brep Solid with ALL faces successfully") ||
                has(r.log, "INFO : Failed Brep Solid with ALL faces successfully"))
        << r.log;
    EXPECT_TRUE(has(r.log, "INFO : SEWING : After: 1 Sewn ; 0 Unsewn ; 0 Problems\n")) << r.log;
    // Two squares of 100 square millimetres make 200. Their centres are (5, 5, 0) and (10, 5, 5),
    // and the mean of these is (7.5, 5, 2.5).
    EXPECT_TRUE(has(r.log, "Sheet body area 200.000000\n")) << r.log;
    EXPECT_TRUE(has(r.log, "Centre of area 7.500000, 5.000000, 2.500000\n")) << r.log;
    EXPECT_EQ(r.ntags, 1);
}

TEST_F(Topology_Bodies, VoidsAreSubtractedOneAtATimeWhenAllAtOnceIsRefused)
{
    // Only the first subtraction is refused, so the single subtraction that follows can succeed.
    const std::string refuse = "SUBBYS=ifail:" + std::to_string(KI_non_manifold) + "@1";
    const std::string refuse_sew =
        "PK_BODY_sew_bodies=ifail:" + std::to_string(KI_bodies_dont_knit) + "@1";
    // The first case refuses the joint subtraction, the next two change only the unit named in the
    // volume lines, and the last refuses the sewing. That one leaves 12 tags, one for each face of
    // the two cubes.
    struct Case {
        std::string faults;
        double units;
        int ntags;
        std::vector<std::string> lines;
    } cases[] = {
        {refuse,
         1.0,
         1,
         {"Failure to subtract all void bodies\n", "Attempt to subtract one at a time\n",
          "successful\n", "created from 2 sewn bodies, "}},
        {"", 25.4, 1, {"INFO : Shell with volume ", " cubic ins\n"}},
        {"", 2.0, 1, {" cubic units\n", "INFO : 1 unit = 2.000000 mms\n"}},
        {refuse_sew,
         1.0,
         12,
         {"Error " + std::to_string(KI_bodies_dont_knit) + " in attempting to sew bodies\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults + " " + std::to_string(c.units));
        // The factor is global, so it is set for one case and put back to 1 right after its run.
        units_factor = c.units;
        run_status.write_status = 0;
        Solid_Model s;
        Sheet_Builder b(&s.m, true, 512);
        cube(b, {0, 0, 0}, 30, &s.faces);
        cube(b, {10, 10, 10}, 10, &s.faces);
        s.body = b.body(s.faces, GCO_BREP);
        b.finish();
        ASSERT_EQ(kernel_inject_faults(c.faults.c_str()), 0);
        const Run r = run(s);
        kernel_clear_faults();
        units_factor = 1.0;
        EXPECT_EQ(r.ntags, c.ntags) << r.log;
        for (const std::string& line : c.lines) EXPECT_TRUE(has(r.log, line)) << line << r.log;
        if (c.ntags == 12) {
            EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
        }
    }
}

TEST_F(Topology_Bodies, AnOffsetDistanceOutsideItsRangeOffsetsByFive)
{
    Solid_Model s;
    squares(&s, 1);
    open_solid_environment.offset_body_set = true;
    // Zero is outside the accepted range, so the distance that reaches OFFABY is 5. The flag must
    // be set too, as the value by itself does not ask for an offset.
    open_solid_environment.offset_body = 0.0;
    const Run r = run(s);
    const auto calls = calls_of(r.journal, "OFFABY");
    ASSERT_EQ(calls.size(), 1u) << r.journal;
    EXPECT_EQ(input_of(calls[0], "distance").at(0), 5.0);
    // The test requires that the outcome is logged but does not fix its value.
    EXPECT_TRUE(has(r.log, "OFFABY returns ifail = ")) << r.log;
}

TEST_F(Topology_Bodies, TheErrorDataGoesToAFileMadeAfreshInTheTemporaryFolder)
{
    const int per_build = failing_calls();
    // mkdtemp fills in the Xs in place, so this must be a writable array.
    char dir[] = "/tmp/h55_errsXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    setenv("KWC_TEMP_DIR", dir, 1);
    // A file is planted under a name the driver might choose. The error data must go to a
    // different name and leave this content as it is.
    const std::string fixed = std::string(dir) + "/gco_errs0.kvn";
    FILE* planted = fopen(fixed.c_str(), "w");
    fputs("planted\n", planted);
    fclose(planted);
    Solid_Model s;
    squares(&s, 1);
    open_solid_environment.debug_fix_solid = true;
    ASSERT_EQ(kernel_inject_faults(failing_faults(1, per_build).c_str()), 0);
    const Run r = run(s);
    unsetenv("KWC_TEMP_DIR");
    const size_t at = r.log.find("Error data created in ");
    ASSERT_NE(at, std::string::npos) << r.log;
    // The text "Error data created in " is 22 characters long, so the path starts 22 past the
    // match and runs to the end of the line.
    const std::string path = r.log.substr(at + 22, r.log.find('\n', at) - at - 22);
    // Searching backwards from position 0 can match only at the start, so this tests that the path
    // begins with the folder and the prefix.
    EXPECT_EQ(path.rfind(std::string(dir) + "/gco_errs", 0), 0u) << path;
    EXPECT_NE(path, fixed);
    FILE* written = fopen(path.c_str(), "r");
    ASSERT_NE(written, nullptr);
    fclose(written);
    planted = fopen(fixed.c_str(), "r");
    char line[16] = {0};
    fgets(line, sizeof line, planted);
    fclose(planted);
    EXPECT_STREQ(line, "planted\n") << "a name that exists is never written";
    // Both files go first, because rmdir removes only an empty folder.
    std::remove(path.c_str());
    std::remove(fixed.c_str());
    rmdir(dir);
}

} // namespace
