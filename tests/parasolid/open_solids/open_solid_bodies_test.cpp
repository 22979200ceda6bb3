// An open solid into bodies face by face: faces built, sewn and tiny bodies dropped; separation
// that makes nothing; grouped faces; the refix retry; the restart of the native (u,v) pass; the
// caller's tag array; the body summary and the fault words.
#include "parasolid/open_solids/open_solid_bodies.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/kernel_bodies.h"
#include "tests/support/breps/sew_fixtures.h"
#include "tests/support/kernel/zid_records.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

// Open solids on z = 0 (mm): squares of side 10 in a row sharing their sides, and a square of
// side small far off when small > 0.
struct Sheet_Solid {
    // The builder in the constructor writes into this model, and the ids in faces and body are
    // slots of its block, so the three members belong together.
    Brep_Model m;
    std::vector<int> faces;
    int body = 0;
    Sheet_Solid(int row, double small = 0.0, bool shared = true)
    {
        Sheet_Builder s(&m, shared);
        const Vec3 o = sew_fixtures::origin(), u = sew_fixtures::x_axis(),
                   v = sew_fixtures::y_axis();
        for (int k = 0; k < row; ++k) {
            // Squares that share sides touch: 0 to 10, then 10 to 20. Unshared ones start 20 mm
            // apart, 0 to 10, then 20 to 30, and the 10 mm gap keeps sewing from having anything
            // to join.
            const double x = shared ? 10.0 * k : 20.0 * k;
            faces.push_back(s.polygon({{x, 0, 0}, {x + 10, 0, 0}, {x + 10, 10, 0}, {x, 10, 0}}, o,
                                      u, v, Curve_Kind::string, false));
        }
        if (small > 0)
            faces.push_back(s.polygon({{100, 100, 0},
                                       {100 + small, 100, 0},
                                       {100 + small, 100 + small, 0},
                                       {100, 100 + small, 0}},
                                      o, u, v, Curve_Kind::string, false));
        // The body needs the ids of the finished faces, so it comes after all polygons, and finish
        // closes the building.
        body = s.body(faces, GCO_OPEN_SOLID);
        s.finish();
    }
};

// Tests call run, which keeps everything one conversion gives back, and compare the bodies,
// counts, log and kernel calls. The two crtsfa helpers aim faults at a chosen attempt: one
// measures how many CRTSFA calls a build takes, the other turns a range of such calls into a fault
// string.
class Open_Solid_Bodies : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_open_solid_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        journal();
    }
    void TearDown() override
    {
        // The tests change many global settings, so the resets run again here. ps_kwl_debug is not
        // named among them: a test that sets it puts it back itself.
        reset_open_solid_settings();
        reset_sewing_environment();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        progress_log.debug_on = 0;
        Bridge_Test::TearDown();
    }
    // successful and failed count the pieces or faces handled, whereas ntags counts the bodies
    // stored in the end, so sewing and clean-up can make ntags smaller than successful.
    struct Run {
        int status = 0, ntags = 0, successful = 0, failed = 0;
        std::vector<int> tags;
        std::string log, journal;
    };
    Run run(Sheet_Solid& s, int capacity = 16)
    {
        Run r;
        // At least one element is kept so that data() points at real storage even for a capacity
        // of zero; the conversion is still told the capacity asked for.
        r.tags.assign(static_cast<size_t>(capacity > 0 ? capacity : 1), 0);
        r.log = log_of([&] {
            r.status = open_solid_to_ps_bodies(&s.m.block, s.body, r.tags.data(), &r.ntags,
                                               capacity, &r.successful, &r.failed);
        });
        r.journal = journal();
        // Cut down to the tags reported, so a loop over tags meets no unused zero entries.
        r.tags.resize(static_cast<size_t>(r.ntags));
        return r;
    }
    static int faces_of(int body)
    {
        int list = 0, count = 0, ifail = 0, cls = KI_class_face;
        IDCOEN(&body, &cls, &list, &count, &ifail);
        return ifail == 0 ? count : -1;
    }
    // The number of CRTSFA calls one build of the square's face makes, as it is now set up, and
    // when every CRTSFA answers state.
    int crtsfa_calls(bool failing)
    {
        Sheet_Solid probe(1);
        // Sixteen thousand four hundred and three is the state that the tests also write as
        // KI_face_loops_senseless; set on all uses, it makes every attempt inside the build fail,
        // so the count is that of a complete failure.
        if (failing) kernel_inject_faults("CRTSFA=state:16403@1+");
        int body = -1, ifail = 0, state = 0;
        log_of([&] {
            create_open_solid_faces(&probe.m.block, probe.faces[0], &body, &ifail, &state);
        });
        kernel_clear_faults();
        // The faults and the face environment are put back so that the measuring run does not
        // influence the conversion the test is about.
        reset_open_solid_face_environment();
        return static_cast<int>(calls_of(journal(), "CRTSFA").size());
    }
    // Faults making the CRTSFA uses first .. first + count - 1 answer state.
    static std::string crtsfa_faults(int first, int count, int state)
    {
        std::string text;
        // First 3 and count 2 with state 16403 give CRTSFA=state:16403@3;CRTSFA=state:16403@4; and
        // so leave use 5 untouched. A count of zero gives an empty string and no fault, which is
        // why callers first assert that their count is positive.
        for (int k = first; k < first + count; ++k)
            text += "CRTSFA=state:" + std::to_string(state) + "@" + std::to_string(k) + ";";
        return text;
    }
};

// Two touching squares and a distant one of 0.2 mm make three face bodies. By default the squares
// are sewn and the small sheet dropped, leaving 1; keep_bodies spares the small one, leaving 2;
// split_brep and nosew leave all 3 as built.
TEST_F(Open_Solid_Bodies, FacesAreSewnAndASuperfluousSmallSheetIsDropped)
{
    struct Case {
        std::vector<std::string> words;
        int ntags;
        bool dropped;
    } cases[] = {
        {{}, 1, true},
        {{"keep_bodies"}, 2, false},
        {{"split_brep"}, 3, false},
        {{"nosew"}, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.empty() ? "defaults" : c.words[0]);
        // The settings are read as from a command line, so the first word stands in for the
        // program name. The pointers refer to strings held by the case, which outlive the call.
        std::vector<char*> words = {const_cast<char*>("prog")};
        for (const std::string& w : c.words) words.push_back(const_cast<char*>(w.c_str()));
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
        // Set after the words have been read, so that this scale holds for the run whatever the
        // set-up left there.
        units_factor = 1.0;
        Sheet_Solid s(2, 0.2);
        const Run r = run(s);
        ASSERT_EQ(r.status, 0) << r.log;
        // Three in all cases, because faces are counted as they are built, before any sewing or
        // dropping.
        EXPECT_EQ(r.successful, 3);
        EXPECT_EQ(r.failed, 0);
        EXPECT_EQ(r.ntags, c.ntags) << r.log;
        EXPECT_EQ(has(r.log, "INFO : Deleted (tiny + superfluous) sheet body (tag "), c.dropped)
            << r.log;
        if (c.ntags == 1) {
            EXPECT_EQ(faces_of(r.tags[0]), 2) << "the two squares sewn into one";
        }
        EXPECT_EQ(has(r.log, "INFO : gco 0 CATIA id " + std::to_string(s.faces[0]) + " PS id "),
                  true)
            << r.log;
    }
}

TEST_F(Open_Solid_Bodies, ASeparationThatMakesNothingEndsBeforeAnyFace)
{
    Sheet_Solid s(1);
    s.m.rec<GCO_Face>(s.faces[0])->surfid = 0; // slot 0 of the fixture holds nothing
    const Run r = run(s);
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.ntags, 0);
    EXPECT_TRUE(has(r.log, "Error in separation of brep solid faces for Parasolid\n")) << r.log;
    // Neither the creation summary nor the sewing heading may appear: with nothing separated, the
    // conversion returns before those stages.
    EXPECT_FALSE(has(r.log, "Entities Created")) << r.log;
    EXPECT_FALSE(has(r.log, "SEWING")) << r.log;
    EXPECT_TRUE(calls_of(r.journal, "CRTSFA").empty());
}

TEST_F(Open_Solid_Bodies, GroupedFacesAreNotSewnNorCleanedUp)
{
    Sheet_Solid s(2, 0.2);
    // The same solid without this attribute ends as one body under the default settings. The
    // attribute alone turns off both the sewing and the dropping of the small sheet, so all three
    // faces come back.
    add_int_attribute_k_u(s.m.block.gco_data, s.body, 21117, "GROUPED_FACES", 1, 'k');
    const Run r = run(s);
    ASSERT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.ntags, 3);
    EXPECT_TRUE(has(r.log, "PS write - Auto Skipping Sew - grouped faces\n")) << r.log;
    EXPECT_TRUE(calls_of(r.journal, "PK_BODY_sew_bodies").empty());
    EXPECT_FALSE(has(r.log, "Deleted (tiny")) << r.log;
}

TEST_F(Open_Solid_Bodies, AOneFacePieceIsRefixedAndRebuiltOnceWithFixDegen)
{
    // Faulting exactly as many calls as one failed build uses makes the first build fail
    // completely and leaves the rebuild free of faults. One call fewer could let the first build
    // succeed; more could spoil the retry.
    const int failing = crtsfa_calls(true);
    ASSERT_GT(failing, 0);
    struct Case {
        int fix;
        int status, successful, failed;
        const char* line;
    } cases[] = {
        {1, 0, 1, 0, "INFO : Re-try of face gco id "},
        {0, -1, 0, 1, "INFO : Failure to create face for solid face CATIA id "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fix);
        fix_degen = c.fix;
        // Cleared for each case, so that the failure status seen below was set by this conversion.
        run_status.write_status = 0;
        Sheet_Solid s(1);
        ASSERT_EQ(kernel_inject_faults(crtsfa_faults(1, failing, KI_face_loops_senseless).c_str()),
                  0);
        const Run r = run(s);
        kernel_clear_faults();
        EXPECT_EQ(r.status, c.status) << r.log;
        EXPECT_EQ(r.successful, c.successful);
        EXPECT_EQ(r.failed, c.failed);
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        if (c.fix)
            EXPECT_TRUE(has(r.log, ", he_id = " + std::to_string(s.faces[0]) + " successful\n"))
                << r.log;
        else
            EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    }
}

// The first pass uses native (u,v) curves. A face that fails there with senseless loops makes the
// conversion start over with full preparation, whereas a redundant face is passed over without a
// restart.
TEST_F(Open_Solid_Bodies, AFaceFailingTheNativeUvPassRestartsWithFullPreparation)
{
    ps_use2d = 1;
    // Both counts are measured with ps_use2d already on, because the setting may change how many
    // calls a build makes. A good build comes first in the run, a failing one after it.
    const int first = crtsfa_calls(false), failing = crtsfa_calls(true);
    ASSERT_GT(failing, 0);
    struct Case {
        int state;
        bool restarts;
    } cases[] = {{KI_face_loops_senseless, true}, {KI_face_redundant, false}};
    pssew = 0; // the bodies as the passes made them
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        ps_use2d = 1;
        Sheet_Solid s(2, 0.0, false);
        // The first square is made; the second fails in the first pass only.
        ASSERT_EQ(kernel_inject_faults(crtsfa_faults(first + 1, failing, c.state).c_str()), 0);
        const Run r = run(s);
        kernel_clear_faults();
        EXPECT_EQ(ps_use2d, 1) << "set back to its entry value";
        EXPECT_EQ(has(r.log, "INFO : face create failed using native 2D curves and no data "
                             "preparation\n"),
                  c.restarts)
            << r.log;
        EXPECT_EQ(has(r.log, "INFO : re-trying with full data preparation and refitting 2D curves "
                             "for this face\n"),
                  c.restarts);
        // A restart returns its own two bodies, not the first pass's; a redundant face is left.
        EXPECT_EQ(r.ntags, c.restarts ? 2 : 1) << r.log;
        // With pssew off and the squares apart, each tag stands for one square, so a body of two
        // faces would mean something had been joined.
        for (int tag : r.tags) EXPECT_EQ(faces_of(tag), 1);
    }
}

// With create_osol_topol on, a separated piece is first attached as one sheet with its own
// topology. If that is refused, its faces are built one by one instead, and the conversion still
// reports success with one body.
TEST_F(Open_Solid_Bodies, WithCreateOsolTopolAPieceIsTriedAsOneTolerantSheetFirst)
{
    struct Case {
        const char* faults;
        bool tolerant;
        const char* line;
    } cases[] = {
        {"", true, "INFO : Sheet body tag "},
        // Every surface attachment refused: the piece falls back to its single faces.
        {"ATTGEO=ifail:999@1+", false,
         "INFO : Error creating (separated face) opensolid with topology - trying tol modeling\n"},
    };
    create_osol_topol = 1;
    pssew = 0;
    ps_kwl_debug = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Sheet_Solid s(1);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        const Run r = run(s);
        kernel_clear_faults();
        EXPECT_EQ(r.status, 0) << r.log;
        EXPECT_EQ(r.ntags, 1);
        EXPECT_EQ(r.successful, 1);
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        // Both times the tolerant sheet's topology closed the square's ring with a face that was
        // pierced again before the geometry was attached (or refused).
        EXPECT_EQ(calls_of(r.journal, "PIERCE").size(), 1u) << r.journal;
        // This line comes from the face-by-face path, so it must be missing when the tolerant
        // sheet was accepted.
        EXPECT_EQ(has(r.log, "ent type face body created OK"), !c.tolerant) << r.log;
    }
    // Put back by hand, as TearDown does not name this setting.
    ps_kwl_debug = 0;
}

// One face on a flat bicubic psurface (z = 0, 2 x 1 mm) with a C0 knot line at u = 1, which the
// preparation splits into two faces.
void c0_psurface_solid(Brep_Model* m)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.box = UvBox{0, 0, 2, 1};
    s.make_surface = []() -> void* {
        std::vector<double> poles;
        // Four rows of seven poles with weight 1: x runs j / 3 from 0 to 2, y runs i / 3 from 0 to
        // 1. Even spacing keeps the surface flat, so the split comes from the knots and not from a
        // bend.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 7; ++j) poles.insert(poles.end(), {j / 3.0, i / 3.0, 0, 1.0});
        // The knot 1 appears three times in u, as often as the degree, which drops the continuity
        // there to C0. The counts fit the poles without extra end knots: 7 + 3 - 1 = 9 in u and 4
        // + 3 - 1 = 6 in v.
        return zid_records::psurface(3, 3, 7, 4, poles, {0, 0, 0, 1, 1, 1, 2, 2, 2},
                                     {0, 0, 0, 1, 1, 1});
    };
    ASSERT_EQ(brep_fixtures::build_one_shell_brep({s}, m), 0);
    // The shell is built first and its solid then relabelled, since the conversion under test is
    // the one for open solids.
    m->block.gco_data[m->solid_id].header->entity_type = GCO_OPEN_SOLID;
}

// Two outcomes must be kept apart after the split into two faces. An ordinary failure counts and
// the next face is still tried, giving two failures; a redundant first face ends the piece with
// nothing counted as built or failed.
TEST_F(Open_Solid_Bodies, APreparedPieceBuildsEachFaceOfItsSplitAndARedundantFaceEndsIt)
{
    struct Case {
        const char* faults;
        int successful, failed;
        size_t failure_lines;
    } cases[] = {
        {"", 2, 0, 0},
        {"CRTSFA=state:16403@1+", 0, 2, 2}, // each face of the prepared piece fails on its own
        {"CRTSFA=state:16402@1+", 0, 0, 0}, // the first face is redundant: the piece ends
    };
    pssew = 0;
    ps_kwl_debug = 1;
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        Brep_Model m;
        c0_psurface_solid(&m);
        ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        int tags[8] = {0}, ntags = 0, ok = 0, failed = 0;
        const std::string log = log_of(
            [&] { open_solid_to_ps_bodies(&m.block, m.solid_id, tags, &ntags, 8, &ok, &failed); });
        kernel_clear_faults();
        EXPECT_EQ(ok, c.successful) << log;
        EXPECT_EQ(failed, c.failed);
        EXPECT_TRUE(has(log, "prepare_brep successful\n")) << log;
        EXPECT_TRUE(has(log, "DEBUG : freeing off newgco_data\n")) << log;
        size_t lines = 0;
        // Counts the occurrences by searching again one character past the last hit until none is
        // left.
        for (size_t at = log.find("Failure to create face"); at != std::string::npos;
             at = log.find("Failure to create face", at + 1))
            ++lines;
        EXPECT_EQ(lines, c.failure_lines) << log;
    }
    // Only the first face redundant (the CRTSFA calls of one redundant face, counted on a square
    // built alone): the second, which would build, is never tried.
    int first_face_calls = 0;
    {
        Sheet_Solid square(1);
        kernel_inject_faults("CRTSFA=state:16402@1+");
        // The journal still holds the calls of the cases above; emptying it here makes the count
        // that of the square alone.
        journal();
        int body = -1, ifail = 0, state = 0;
        log_of([&] {
            create_open_solid_faces(&square.m.block, square.faces[0], &body, &ifail, &state);
        });
        kernel_clear_faults();
        first_face_calls = static_cast<int>(calls_of(journal(), "CRTSFA").size());
        ASSERT_GT(first_face_calls, 0);
    }
    Brep_Model m;
    c0_psurface_solid(&m);
    std::string faults;
    // Faults cover just the calls of the first face. Any call for the second face would go through
    // and build a body, so zero bodies proves that it was not tried.
    for (int k = 1; k <= first_face_calls; ++k)
        faults += "CRTSFA=state:16402@" + std::to_string(k) + ";";
    ASSERT_EQ(kernel_inject_faults(faults.c_str()), 0);
    int tags[8] = {0}, ntags = 0, ok = 0, failed = 0;
    const std::string log = log_of(
        [&] { open_solid_to_ps_bodies(&m.block, m.solid_id, tags, &ntags, 8, &ok, &failed); });
    kernel_clear_faults();
    EXPECT_EQ(ok, 0) << "the face after the redundant one is not built" << log;
    EXPECT_EQ(failed, 0);
    // Equal counts show that no CRTSFA followed the redundant face. Reading the journal after the
    // probe had already removed the probe's own calls.
    EXPECT_EQ(calls_of(journal(), "CRTSFA").size(), static_cast<size_t>(first_face_calls));
    ps_kwl_debug = 0;
}

// Three separate squares meet room for two tags. The third counts as failed and marks the run as
// failed, yet the call itself still returns 0, so a caller has to look at the counts or the run
// status too.
TEST_F(Open_Solid_Bodies, ABodyBeyondTheCallersArrayIsNotStored)
{
    Sheet_Solid s(3, 0.0, false);
    pssew = 0;
    const Run r = run(s, 2);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.ntags, 2);
    EXPECT_EQ(r.successful, 2);
    EXPECT_EQ(r.failed, 1);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_TRUE(has(r.log, "Error - no room for body tag ")) << r.log;
}

TEST_F(Open_Solid_Bodies, TheSummaryMarksTinyAndSuperfluousBodies)
{
    using namespace kernel_bodies;
    // Squares of 10 mm, 10 mm, 0.0141 mm (diagonal 0.02 mm) and 0.2 mm (area 0.04 mm2).
    const double sides[] = {0.01, 0.01, 1.41e-5, 2e-4};
    std::vector<int> tags;
    // The kernel bodies are made in metres, so 0.01 is a 10 mm square; each is one face taken from
    // a cuboid.
    for (double a : sides)
        tags.push_back(sheet_body(single_face(cuboid({0, 0, 0}, a, a, a), 0)).body);
    PsBodySummary* s = nullptr;
    progress_log.debug_on = 1;
    const std::string log = log_of([&] { ASSERT_EQ(summarise_ps_bodies(4, tags.data(), &s), 0); });
    // The third square is tiny. The fourth is not, but its 0.04 mm2 is negligible beside the two
    // of 100 mm2, so it loses its keep flag while its tiny flag stays 0.
    const int keep[] = {1, 1, 0, 0}, tiny[] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s[i].keep, keep[i]) << i;
        EXPECT_EQ(s[i].tiny, tiny[i]) << i;
        EXPECT_EQ(s[i].type, KI_body_sheet);
        EXPECT_EQ(s[i].nfaces, 1);
    }
    EXPECT_NEAR(s[0].area, 100.0, 1e-9);
    EXPECT_NEAR(s[3].area, 0.04, 1e-9);
    // The summary array is allocated by summarise_ps_bodies and belongs to the caller, who
    // releases it with free.
    std::free(s);
    EXPECT_TRUE(has(log, "INFO : Body : " + std::to_string(tags[2]) + " : marked as tiny\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : No. of sheet bodies flagged for keeping = 2\n")) << log;
    EXPECT_TRUE(has(log, "INFO : A single solid has NOT been created??\n")) << log;
    EXPECT_FALSE(has(log, "Mis-match")) << log;
}

TEST_F(Open_Solid_Bodies, ASolidIsSummarisedByItsAreaAndATagThatIsNoBodyIsAMismatch)
{
    using namespace kernel_bodies;
    const int solid = solid_body(cuboid({0, 0, 0}, 0.01, 0.01, 0.01)).body;
    const int sheet = sheet_body(single_face(cuboid({1, 0, 0}, 0.01, 0.01, 0.01), 0)).body;
    double x = 0, y = 0, z = 0;
    int point = 0, ifail = 0;
    // A point is a valid kernel entity but no body, which gives the summary a tag it can look up
    // and still not classify.
    CRCAPO(&x, &y, &z, &point, &ifail);
    const int tags[3] = {solid, sheet, point};
    PsBodySummary* s = nullptr;
    progress_log.debug_on = 1;
    const std::string log = log_of([&] { ASSERT_EQ(summarise_ps_bodies(3, tags, &s), 0); });
    EXPECT_EQ(s[0].type, KI_body_solid);
    // Six faces of 10 by 10 mm give 600 mm2, told in the same unit as the area of a sheet.
    EXPECT_NEAR(s[0].area, 600.0, 1e-6) << "a solid's area is its periphery";
    EXPECT_EQ(s[0].nfaces, 6);
    EXPECT_EQ(s[0].keep, 1);
    EXPECT_EQ(s[1].keep, 1);
    EXPECT_EQ(s[2].keep, 0);
    std::free(s);
    EXPECT_TRUE(
        has(log, "INFO : Body 0 : tag " + std::to_string(solid) + " : Type : Solid Body \n"))
        << log;
    EXPECT_FALSE(has(log, "A single solid has NOT been created")) << log;
    EXPECT_TRUE(has(log, "INFO : Mis-match in processed bodies\n")) << log;
    // The total counts the tags handed in, the point included, although just two of them are
    // bodies.
    EXPECT_TRUE(has(log, "INFO : Total No. of bodies = 3\n")) << log;
}

// The codes are passed straight to the reporting function, so no face has to fail for this. A
// nonzero ifail is told as a number; with ifail 0 the state picks the wording, and a state outside
// the known ones, here 1, gets the general line.
TEST_F(Open_Solid_Bodies, AFaceFaultIsToldInWords)
{
    const struct {
        int ifail, state;
        const char* line;
    } cases[] = {
        {7, 0, "INFO : A problem (7) has been encountered when creating a single face\n"},
        {0, 16402, "INFO : ... Face is redundant with respect to the supplied tolerances. \n"},
        {0, 16404, "edges meet at a place other than a model vertex.\n"},
        {0, 16406, "incorrectly ordered at at least one of its vertices.\n"},
        {0, 16401, "or no checks were requested.\n"},
        {0, 16403, "no sense could be made of the input loops of curves. \n"},
        {0, 16405, "(e.g. there is no peripheral loop on a planar surface), and attempts"},
        {0, 1, "INFO : ... unexpected state code\n"},
    };
    for (const auto& c : cases) {
        const std::string log = log_of([&] { report_single_face_fault(c.ifail, c.state); });
        EXPECT_TRUE(has(log, c.line)) << log;
    }
}

TEST_F(Open_Solid_Bodies, TheSewingToleranceAttributeIsRead)
{
    Sheet_Solid s(1);
    double tol = 0;
    // The return value says whether the attribute was found, so 0 here means absent and not
    // success.
    EXPECT_EQ(get_sewing_tolerance_attribute(&s.m.block, s.body, &tol), 0);
    GCO_Attributes* list = create_attributes(1900, 1, PS_SEWING_TOLERANCE_ATTRIBUTE, 'k',
                                             "SEWING_TOLERANCE", 'd', 1, 0.05);
    add_attribute_record(s.m.block.gco_data, s.body, list);
    // The list is freed before the value is read back, so the reading below must find the
    // attribute through the block alone.
    free_attributes(&list);
    EXPECT_EQ(get_sewing_tolerance_attribute(&s.m.block, s.body, &tol), 1);
    EXPECT_DOUBLE_EQ(tol, 0.05);
}

} // namespace
