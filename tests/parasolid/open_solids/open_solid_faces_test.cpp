// One open-solid face as a sheet body: the settings, a square's sheet with its edges matched, the
// tolerance walk and its state table as the journal's CRTSFA arguments show them, the
// environment, the body check with its rebuilds, the sp-curve lists, the matching of read-back
// edges, and what a failed face leaves and dumps.
#include "parasolid/open_solids/open_solid_faces.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/breps/brep_fixtures.h"
#include "tests/support/kernel/kernel_calls.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/store/slot_block.h"
#include "tests/support/kernel/zid_records.h"

using brep_fixtures::Brep_Model;

namespace {

class Face_Creation : public Bridge_Test {
protected:
    void SetUp() override
    {
        Bridge_Test::SetUp();
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        define_ps_attribute_types();
        journal();
    }
    void TearDown() override
    {
        reset_open_solid_face_environment();
        reset_ps_attribute_types();
        progress_log.debug_on = 0;
        Bridge_Test::TearDown();
    }
    // A 10 x 10 mm square on z = 0 (slot 1 the face): edges along v = 0 and u = 10 forwards,
    // v = 10 and u = 0 backwards.
    static void square(Brep_Model* m, int dirn = 1)
    {
        brep_fixtures::Face_Spec spec =
            brep_fixtures::plane_face({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 10, 10});
        spec.dirn = dirn;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep({spec}, m), 0);
    }
    struct Result {
        int code, body, ifail, state;
        std::string log;
    };
    Result build(Brep_Model& m)
    {
        Result r{};
        r.log = log_of([&] {
            r.code = create_open_solid_faces(&m.block, m.face_ids[0], &r.body, &r.ifail, &r.state);
        });
        return r;
    }
    static std::vector<double> etols(const std::string& j)
    {
        std::vector<double> v;
        for (const std::string& line : calls_of(j, "CRTSFA"))
            v.push_back(input_of(line, "etol")[0]);
        return v;
    }
    static std::vector<double> ftols(const std::string& j)
    {
        std::vector<double> v;
        for (const std::string& line : calls_of(j, "CRTSFA"))
            v.push_back(input_of(line, "ftol")[0]);
        return v;
    }
    // The he_id attribute of a kernel entity, -1 without one.
    static int he_id_on(int tag)
    {
        int attribute = 0, ifail = 0;
        const int type = ps_attribute_types().he_id;
        IDATEN(&tag, &type, &attribute, &ifail);
        if (attribute == 0) return -1;
        int ints = 0, reals = 0, strings = 0, max = 0;
        OUTATT(&attribute, &max, &ints, &reals, &strings, &ifail);
        int n = 0, one = 1, value = -1;
        COLIST(&ints, &n, &ifail);
        if (n > 0) GTINLI(&ints, &one, &one, &value, &ifail);
        return value;
    }
    static int parameter(int which)
    {
        int value = -1, ifail = 0;
        OUINTP(&which, &value, &ifail);
        return value;
    }
};

TEST_F(Face_Creation, KeywordsReachTheFaceSettingsAndTheDumpSwitchIsReadOnce)
{
    auto parse = [](std::vector<std::string> given) {
        std::vector<char*> words = {const_cast<char*>("prog")};
        for (std::string& w : given) words.push_back(w.data());
        setup_run_settings(static_cast<int>(words.size()), words.data(), 1);
    };
    struct Case {
        std::vector<std::string> words;
        double tol;
        int use2d, match_off;
    } cases[] = {
        {{}, 6e-6, 0, 0},
        {{"face_edge_tol", "1e-5"}, 1e-5, 0, 0},
        {{"NO_FACE_EDGE_TOL", "ps_use2d"}, -1, 1, 0},
        {{"no_face_edge_tol", "face_edge_tol", "no_match"}, 6e-6, 0, 1},
        {{"PS_USE2D", "NO_MATCH"}, 6e-6, 1, 1},
    };
    for (const Case& c : cases) {
        parse(c.words);
        EXPECT_EQ(face_edge_tol, c.tol) << c.words.size();
        EXPECT_EQ(ps_use2d, c.use2d);
        EXPECT_EQ(no_match, c.match_off);
    }
    EXPECT_EQ(kwc_spface_dump, 0);
    setenv("KWC_SPFACE_DUMP", "1", 1);
    parse({});
    unsetenv("KWC_SPFACE_DUMP");
    EXPECT_EQ(kwc_spface_dump, 1);
    reset_bridge_settings();
}

TEST_F(Face_Creation, ASquareBecomesASheetWhoseEdgesCarryTheirZidEdges)
{
    Brep_Model m;
    square(&m);
    const Result r = build(m);
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_EQ(r.state, KI_face_ok);
    const std::string j = journal();
    const std::vector<std::string> crtsfa = calls_of(j, "CRTSFA");
    ASSERT_EQ(crtsfa.size(), 1u);
    EXPECT_EQ(input_of(crtsfa[0], "etol"), std::vector<double>{6e-6});
    EXPECT_EQ(input_of(crtsfa[0], "spcurve_flag"), std::vector<double>{1}) << "a plane keeps 1";
    EXPECT_TRUE(calls_of(j, "CHCKEN").empty()) << "nocheck is the default";
    EXPECT_NEAR(kernel_calls::amount(r.body), 1e-4, 1e-12) << "10 mm square in metres";
    // Each kernel edge carries the he_id of the ZID edge it came from; the string edge curves
    // have become pcurves.
    int face = 0, ifail = 0;
    const std::vector<int> faces = kernel_calls::connected(r.body, KI_class_face);
    ASSERT_EQ(faces.size(), 1u);
    face = faces[0];
    EXPECT_EQ(he_id_on(face), 1);
    std::vector<int> edge_he_ids;
    for (int edge : kernel_calls::connected(face, KI_class_edge))
        edge_he_ids.push_back(he_id_on(edge));
    std::sort(edge_he_ids.begin(), edge_he_ids.end());
    GCO_Face* f = m.rec<GCO_Face>(1);
    std::vector<int> zid(f->edgeptr, f->edgeptr + 4);
    std::sort(zid.begin(), zid.end());
    EXPECT_EQ(edge_he_ids, zid);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(m.slots()[m.rec<GCO_Edge>(f->edgeptr[k])->curvid].header->entity_type,
                  GCO_PCURVE);
    (void)ifail;
}

TEST_F(Face_Creation, UnderNoMatchTheEdgesGetNoAttributesOfTheModel)
{
    Brep_Model m;
    square(&m);
    no_match = 1;
    const Result r = build(m);
    ASSERT_EQ(r.code, 0) << r.log;
    const int face = kernel_calls::connected(r.body, KI_class_face)[0];
    EXPECT_EQ(he_id_on(face), 1) << "the face keeps its own";
    for (int edge : kernel_calls::connected(face, KI_class_edge)) EXPECT_EQ(he_id_on(edge), -1);
}

TEST_F(Face_Creation, TheWalkStepsByATenthOfTheTolerancesOrRisesByFixedSteps)
{
    // Every CRTSFA makes no sense of the loops: 30 attempts after the first by default, each a
    // tenth up; 3 without face_edge_tol, from 1e-7 by 2.5e-5 and 1e-5.
    struct Case {
        double setting;
        size_t calls;
        double first, etol_step, ftol_step;
        bool relative;
    } cases[] = {
        {6e-6, 31, 6e-6, 0.1, 0.1, true},
        {PS_FACE_EDGE_TOL_OFF, 4, 1e-7, 2.5e-5, 1e-5, false},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        face_edge_tol = c.setting;
        ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1+"), 0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, -1);
        EXPECT_EQ(r.state, KI_face_loops_senseless);
        EXPECT_EQ(r.ifail, KI_unsuitable_loop);
        const std::string j = journal();
        const std::vector<double> e = etols(j), f = ftols(j);
        ASSERT_EQ(e.size(), c.calls);
        // A roll-back before each retry; the first call of the test also tried the marks once.
        const size_t environment = c.relative ? 1 : 0;
        EXPECT_EQ(calls_of(j, "ROLBLM").size(), c.calls - 1 + environment);
        double et = c.first, ft = c.first;
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_NEAR(e[i], et, 1e-12 * et + 1e-20) << i;
            EXPECT_NEAR(f[i], ft, 1e-12 * ft + 1e-20) << i;
            et = c.relative ? et * (1 + c.etol_step) : et + c.etol_step;
            ft = c.relative ? ft * (1 + c.ftol_step) : ft + c.ftol_step;
        }
        EXPECT_TRUE(has(r.log, "WARN : State of face gco id 1, he_id = 1, (retcod=16403)\n"));
        reset_bridge_settings();
    }
}

TEST_F(Face_Creation, TheStateTableStepsTheTolerances)
{
    const double de = 1.0, df = 2.0;
    struct Case {
        int prev, last;
        bool on;
        double etol, ftol; // from 10 and 20
    } cases[] = {
        {16401, 16402, true, 5, 10},    // last 16402: minus 5 de
        {16403, 16403, true, 11, 22},   // plus de
        {16403, 16405, true, 9.5, 19},  // minus half de
        {16402, 16403, true, 5, 10},    // minus 5 de
        {16405, 16405, true, 9, 18},    // minus de
        {16405, 16403, true, 10.5, 21}, // plus half de
        {16401, 16404, true, 9, 18},    // any other, face_edge_tol on: minus de
        {16401, 16404, false, 11, 22},  // any other, off: plus de
    };
    for (const Case& c : cases) {
        double etol = 10, ftol = 20;
        next_face_tolerances(c.prev, c.last, de, df, c.on, &etol, &ftol);
        EXPECT_EQ(etol, c.etol) << c.prev << " " << c.last;
        EXPECT_EQ(ftol, c.ftol) << c.prev << " " << c.last;
    }

    // In the journal: 16405 twice steps down by a tenth; without face_edge_tol a step below the
    // kernel's precision ends the walk before any further CRTSFA.
    Brep_Model m;
    square(&m);
    progress_log.debug_on = 1;
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16405/1061@1+"), 0);
    build(m);
    std::vector<double> e = etols(journal());
    ASSERT_EQ(e.size(), 31u);
    EXPECT_NEAR(e[2], 6e-6 * 0.9 * 0.9, 1e-18);
    face_edge_tol = PS_FACE_EDGE_TOL_OFF;
    const Result r = build(m);
    EXPECT_EQ(etols(journal()).size(), 1u);
    EXPECT_TRUE(has(r.log, "INFO : Tolerance is less than Parasolid Precision ===> iteration "
                           "terminating\n"))
        << r.log;
}

TEST_F(Face_Creation, ARedundantFirstFaceWarnsAndFailsAtOnce)
{
    Brep_Model m;
    square(&m);
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16402@1"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.state, KI_face_redundant);
    EXPECT_EQ(r.body, -1);
    EXPECT_TRUE(has(r.log, "WARN : State of face gco id 1, he_id = 1, (retcod=16402)\n"));
    EXPECT_FALSE(has(r.log, "ERROR"));
    const std::string j = journal();
    EXPECT_EQ(calls_of(j, "CRTSFA").size(), 1u);
    EXPECT_TRUE(calls_of(j, "ROLBLM").size() == 1u) << "only the environment's own";
}

TEST_F(Face_Creation, WithoutRollMarksTheFirstCallChoosesTheNxEnvironmentOnce)
{
    kernel_stop();
    Kernel_Start_Options options;
    options.ignore_environment = true;
    options.journal_in_memory = true;
    options.no_roll_marks = true;
    ASSERT_EQ(kernel_start(&options), 0);
    reset_ps_attribute_types();
    define_ps_attribute_types();
    progress_log.debug_on = 1;
    Brep_Model m;
    square(&m);
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1;CRTSFA=state:16403/1061@2"), 0);
    journal();
    const Result first = build(m);
    EXPECT_EQ(first.code, 0) << first.log;
    EXPECT_TRUE(has(first.log, "INFO : Open solid face creation in NX/JT environment (27)\n"));
    const std::string j = journal();
    EXPECT_EQ(calls_of(j, "ROLSMK").size(), 1u) << "tried once, for the environment";
    EXPECT_EQ(calls_of(j, "ROLBLM").size(), 0u);
    EXPECT_EQ(calls_of(j, "PK_MARK_goto_2").size(), 2u) << "a PK roll-back before each retry";
    EXPECT_EQ(calls_of(j, "CRTSFA").size(), 3u);
    const Result second = build(m);
    EXPECT_FALSE(has(second.log, "environment"));
    EXPECT_EQ(calls_of(journal(), "ROLSMK").size(), 0u);
}

TEST_F(Face_Creation, UnderNocheckTheParametersAreSwitchedWhileTheFaceIsBuilt)
{
    Brep_Model m;
    square(&m);
    const int p12 = parameter(KI_param_attach_lenient), p10 = parameter(KI_param_self_int_check);
    journal();
    ASSERT_EQ(build(m).code, 0);
    const std::string j = journal();
    const size_t set12 = j.find("SEINTP(parameter=12, value=1)");
    const size_t set10 = j.find("SEINTP(parameter=10, value=0)");
    const size_t crtsfa = j.find("CRTSFA(");
    ASSERT_NE(set12, std::string::npos);
    ASSERT_NE(set10, std::string::npos);
    EXPECT_LT(set10, crtsfa);
    EXPECT_GT(j.find("SEINTP(parameter=12, value=" + std::to_string(p12) + ")", crtsfa), crtsfa);
    EXPECT_EQ(parameter(KI_param_attach_lenient), p12);
    EXPECT_EQ(parameter(KI_param_self_int_check), p10);
    EXPECT_TRUE(calls_of(j, "CHCKEN").empty());
}

TEST_F(Face_Creation, CheckFaultsRebuildWithTighterSpCurvesFiveTimesThenFail)
{
    Brep_Model m;
    square(&m);
    nocheck = 0;
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13826@1+"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, -1);
    const std::string j = journal();
    EXPECT_EQ(calls_of(j, "CHCKEN").size(), 6u);
    EXPECT_TRUE(calls_of(j, "SEINTP").empty()) << "check leaves the parameters alone";
    // The first sp-curve tolerance of each pass (four edges a pass).
    const std::vector<std::string> crsptc = calls_of(j, "CRSPTC");
    ASSERT_EQ(crsptc.size(), 24u);
    const double want[6] = {1e-5, 2e-9, 2e-10, 2e-11, 2e-12, 2e-13};
    for (int pass = 0; pass < 6; ++pass)
        EXPECT_NEAR(input_of(crsptc[(size_t)(4 * pass)], "tolerance")[0], want[pass],
                    want[pass] * 1e-12)
            << pass;
    EXPECT_TRUE(has(r.log, "INFO : Rolling back PS.  Attempt count =  1  tol  = 0.00000000200\n"));
    EXPECT_TRUE(has(r.log, "INFO : Rolling back PS.  Attempt count =  5  tol  = 0.00000000000\n"));
    EXPECT_EQ(calls_of(j, "PK_MARK_goto_2").size(), 5u);
    EXPECT_TRUE(has(r.log, "Loops inconsistent\nERROR : CHCKEN gives 1 errors\n")) << r.log;
}

// The cubic psurface face of the fixtures (x 0 .. 6, y 0 .. 4 over u, v 0 .. 2).
void psurface_face(Brep_Model* m)
{
    ASSERT_EQ(brep_fixtures::build_one_shell_brep(
                  {brep_fixtures::cubic_psurface_face({0, 0, 0}, {0, 0, 2, 2})}, m),
              0);
}

TEST_F(Face_Creation, The2dRouteHandsTheStoredCurveToCrspcuAndFallsBackOnCheckFaults)
{
    Brep_Model m;
    psurface_face(&m);
    // The first (u,v) curve moved by its origin: the points handed over are the same.
    GCO_Pcurve* uv = m.rec<GCO_Face>(1)->edgecurve[0];
    uv->origin.x = 0.5;
    uv->points[0] -= 0.5;
    uv->points[4] -= 0.5;
    ps_use2d = 1;
    nocheck = 0;
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13823@1"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, 0) << r.log;
    const std::string j = journal();
    const std::vector<std::string> crspcu = calls_of(j, "CRSPCU");
    ASSERT_EQ(crspcu.size(), 4u) << "the first pass only";
    EXPECT_EQ(input_of(crspcu[0], "knots"), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(input_of(crspcu[0], "points"), (std::vector<double>{0, 0, 2, 0}));
    EXPECT_EQ(input_of(crspcu[0], "dimension"), std::vector<double>{2});
    EXPECT_EQ(input_of(crspcu[0], "order"), std::vector<double>{2});
    EXPECT_TRUE(has(r.log, "INFO: retrying face create with 2D curve re-create from 3D edge\n"));
    // The second pass from the 3D curves, at 1e-7.
    const std::vector<double> e = etols(j);
    ASSERT_EQ(e.size(), 2u);
    EXPECT_EQ(e[1], 1e-7);
    EXPECT_EQ(calls_of(j, "CRSPTC").size(), 4u);
}

TEST_F(Face_Creation, AThreeDCurveThatCannotBeTrimmedGoesOnWithItsUvCurve)
{
    struct Case {
        const char* fault;
        bool message;
    } cases[] = {
        {"CRTRCU=ifail:1060@1", true},                      // the first edge curve's trim
        {"CRSPTC=ifail:1063@1;CRSPTC=ifail:1063@2", false}, // both projections
    };
    for (const Case& c : cases) {
        Brep_Model m;
        psurface_face(&m);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, 0) << c.fault << r.log;
        EXPECT_EQ(has(r.log, "ERROR : Failure in standard curve creation - method 2 ok - "
                             "continue\n"),
                  c.message)
            << c.fault << r.log;
        EXPECT_EQ(calls_of(journal(), "CRSPCU").size(), 1u) << c.fault;
    }
    // Without a (u,v) curve to fall back on, the projection's failure ends the face.
    Brep_Model m;
    psurface_face(&m);
    free_pcurve(&m.rec<GCO_Face>(1)->edgecurve[0]);
    ASSERT_EQ(kernel_inject_faults("CRSPTC=ifail:1063@1;CRSPTC=ifail:1063@2"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, -1);
    EXPECT_TRUE(has(r.log, "Error in creation of sp curve index 0 for face 1\n")) << r.log;
    EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty());
}

TEST_F(Face_Creation, ALoopOfOneEntryWithoutEdgeAddsNoList)
{
    Brep_Model m;
    square(&m);
    // A second domain of one entry without geometry.
    GCO_Face* f = m.rec<GCO_Face>(1);
    f->ndom = 2;
    f->nedges = static_cast<int32_t*>(realloc(f->nedges, 2 * sizeof(int32_t)));
    f->nedges[1] = 1;
    f->edgeptr = static_cast<int32_t*>(realloc(f->edgeptr, 5 * sizeof(int32_t)));
    f->direction = static_cast<int32_t*>(realloc(f->direction, 5 * sizeof(int32_t)));
    f->edgecurve = static_cast<GCO_Pcurve**>(realloc(f->edgecurve, 5 * sizeof(GCO_Pcurve*)));
    f->edgeptr[4] = 0;
    f->direction[4] = 1;
    f->edgecurve[4] = nullptr;
    ASSERT_EQ(build(m).code, 0);
    const std::string line = calls_of(journal(), "CRTSFA")[0];
    const int loops = static_cast<int>(input_of(line, "loops")[0]);
    EXPECT_EQ(kernel_calls::tags_of(loops).size(), 1u);
}

TEST_F(Face_Creation, AForwardFaceOnACylinderHandsSpCurveFlagZero)
{
    struct Case {
        int dirn;
        double flag;
    } cases[] = {{1, 0}, {-1, 1}};
    for (const Case& c : cases) {
        Brep_Model m;
        brep_fixtures::Face_Spec spec =
            brep_fixtures::cylinder_face(5, {0, 0, 0}, {0, 0, 10, 3.14159265358979323846 / 2});
        spec.dirn = c.dirn;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep({spec}, &m), 0);
        build(m);
        const std::string j = journal();
        ASSERT_FALSE(calls_of(j, "CRTSFA").empty());
        EXPECT_EQ(input_of(calls_of(j, "CRTSFA")[0], "spcurve_flag"), std::vector<double>{c.flag})
            << c.dirn;
        EXPECT_EQ(input_of(calls_of(j, "CRSPTC")[0], "flag"), std::vector<double>{1})
            << "the curves of the first pass keep 1";
    }
}

TEST_F(Face_Creation, AReversedFaceIsTurnedBackWhenAcceptedAndLeftWhenItFailsBeforeTheCheck)
{
    const int p12 = parameter(KI_param_attach_lenient), p10 = parameter(KI_param_self_int_check);
    {
        Brep_Model m;
        square(&m, -1);
        ASSERT_EQ(build(m).code, 0);
        EXPECT_EQ(m.rec<GCO_Face>(1)->dirn, -1);
        EXPECT_EQ(parameter(KI_param_attach_lenient), p12);
    }
    Brep_Model m;
    square(&m, -1);
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16402@1"), 0);
    ASSERT_EQ(build(m).code, -1);
    EXPECT_EQ(m.rec<GCO_Face>(1)->dirn, 1) << "left reversed, as a retry of the face expects";
    EXPECT_EQ(parameter(KI_param_attach_lenient), NOCHECK_ATTACH_LENIENT);
    EXPECT_EQ(parameter(KI_param_self_int_check), NOCHECK_SELF_INT_CHECK);
    (void)p10;
}

// Two edges of a face between (0,0,0) and (2,0,0): a quadratic bowing out to y = 0.5 at its
// middle (first) and a straight line (second).
struct Two_Edges {
    Slot_Block b;
    int face = -1, bow = -1, line = -1;
    Two_Edges()
    {
        const int32_t v0 = 0, v1 = 0;
        (void)v0;
        (void)v1;
        const double p0[3] = {0, 0, 0}, p1[3] = {2, 0, 0};
        const int a = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p0, 0, 0,
                                                      static_cast<const int32_t*>(nullptr)));
        const int c = b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p1, 0, 0,
                                                      static_cast<const int32_t*>(nullptr)));
        const int bow_curve =
            b.add(GCO_PCURVE, zid_records::pcurve(2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {0, 0, 1, 1}));
        const int line_curve =
            b.add(GCO_PCURVE, zid_records::pcurve(1, {0, 0, 0, 2, 0, 0}, {0, 1}));
        const int32_t faces[2] = {-1, -1}, verts[2] = {a, c};
        bow = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, bow_curve, 1, faces, verts));
        line = b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line_curve, 1, faces, verts));
        face = b.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, 1, 2, 1));
        GCO_Face* f = b.rec<GCO_Face>(face);
        f->nedges[0] = 2;
        f->edgeptr[0] = bow;
        f->edgeptr[1] = line;
        f->direction[0] = f->direction[1] = 1;
    }
};

TEST_F(Face_Creation, AReadBackEdgeMatchingTwoEdgesAtTheirEndsTakesTheOneMatchingAtTheMiddle)
{
    Two_Edges z;
    GCO_Face* face = z.b.rec<GCO_Face>(z.face);
    // Read back: the straight line, either way round, and an edge between the same vertices.
    Slot_Block rb;
    const int forwards = rb.add(GCO_PCURVE, zid_records::pcurve(1, {0, 0, 0, 2, 0, 0}, {0, 1}));
    const int backwards = rb.add(GCO_PCURVE, zid_records::pcurve(1, {2, 0, 0, 0, 0, 0}, {0, 1}));
    const int far = rb.add(GCO_PCURVE, zid_records::pcurve(1, {0, 0, 1, 2, 0, 1}, {0, 1}));
    struct Case {
        int curve;
        int code, edge;
    } cases[] = {{forwards, 0, z.line}, {backwards, 0, z.line}, {far, -1, -7}};
    for (const Case& c : cases) {
        int edge = -7;
        EXPECT_EQ(
            match_edge_by_ends_and_mid(rb.block()->gco_data, c.curve, z.b.block(), face, &edge),
            c.code);
        EXPECT_EQ(edge, c.edge);
    }
    // By the vertices alone the first entry whose ends meet them.
    const double p0[3] = {2, 0, 0}, p1[3] = {0, 0, 0};
    const int a = rb.add(
        GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p0, 0, 0, static_cast<const int32_t*>(nullptr)));
    const int c = rb.add(
        GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p1, 0, 0, static_cast<const int32_t*>(nullptr)));
    const int32_t faces[2] = {-1, -1}, verts[2] = {a, c};
    const int e = rb.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, backwards, 1, faces, verts));
    int edge = -7;
    EXPECT_EQ(match_edge_by_ends(rb.block()->gco_data, e, z.b.block(), face, &edge), 0);
    EXPECT_EQ(edge, z.bow);
}

TEST_F(Face_Creation, AFailedFaceDumpsItsCurvesItsReportAndItsSolidBesideTheProgressFile)
{
    char folder[] = "/tmp/quillon.face_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string progress = std::string(folder) + "/run";
    char saved[PROGRESS_PATH_SIZE];
    std::strcpy(saved, progress_log.progress_path);
    std::strcpy(progress_log.progress_path, progress.c_str());
    kwc_spface_dump = 1;
    progress_log.debug_on = 1;
    Brep_Model m;
    square(&m);
    ASSERT_EQ(kernel_inject_faults("CRTSFA=ifail:914@1+"), 0);
    const Result r = build(m);
    std::strcpy(progress_log.progress_path, saved);
    EXPECT_EQ(r.code, -1);
    EXPECT_EQ(r.ifail, KI_not_approximated);
    EXPECT_TRUE(has(r.log, "ERROR : creating sheet body using CRTSFA - invalid surface\n"));
    EXPECT_TRUE(has(r.log, "1 domain lists\nCurve types  7102  2002  3009 \n"
                           "Basis curve types  7102  2002  3006 \nsurface "))
        << r.log;
    EXPECT_TRUE(has(r.log, " dim 2 order 2 nctrl 2 per 0\npoint 0 0.000000 0.000000\n")) << r.log;
    EXPECT_TRUE(has(r.log, "knot 3 1.000000\n"));
    EXPECT_TRUE(has(r.log, "ERROR: failed face gco id 1, he_id = 1, (retcod=0 (0), "
                           "etol=0.00000540000, ftol=0.00000540000)\n"))
        << r.log;
    EXPECT_TRUE(has(r.log, "----------- ZID FACE OBJECT STRUCTURE -----------\n"));
    EXPECT_TRUE(has(r.log, "INS POI: "));
    // The name keeps the folder's dots: only a file name's extension is cut.
    const std::string dump = progress + "_face1.kvn";
    EXPECT_NE(quillon_test::read_all(dump), "<missing>");
    unlink(dump.c_str());
    rmdir(folder);
}

TEST_F(Face_Creation, UnderKwlDebugTheListsTheMatchingAndTheAttributesAreTraced)
{
    Brep_Model m;
    square(&m);
    ps_kwl_debug = 1;
    progress_log.debug_on = 1;
    const Result r = build(m);
    ASSERT_EQ(r.code, 0) << r.log;
    const GCO_Face* f = m.rec<GCO_Face>(1);
    const std::string first_edge = std::to_string(f->edgeptr[0]);
    for (const std::string& line :
         {std::string("DEBUG : Domain 0, gco face id = 1, nedges = 4\n"),
          "DEBUG :     edge 0, gco id " + first_edge + ", curve gco id = ",
          "DEBUG : processing edge " + first_edge + "\n",
          std::string("INFO : 4 edges found for face 1\n"),
          " Matching edge (ends + mid) 0, gco id " + first_edge + ", he_id = " + first_edge + "\n",
          std::string("<DIAGS> - distm = 0.000000\n"),
          "INFO : gco_edge_ids[0] = " + first_edge + " he_id " + first_edge + "\n"})
        EXPECT_TRUE(has(r.log, line)) << line << r.log;
    EXPECT_TRUE(has(r.log, "has been created by CRTSFA\n"));
}

TEST_F(Face_Creation, EdgesThatCannotBeEnquiredOrReadBackGoWithoutAttributes)
{
    struct Case {
        const char* fault;
        const char* line;
        int attributed;
    } cases[] = {
        {"IDCOEN=ifail:22@1", "ERROR : 22 in idcoen call for edges\n", 0},
        // The first edge's vertices cannot be had: that edge is not read back.
        {"IDCOEN=ifail:22@2", "ERROR :-1 determining edge curve 0\n", 3},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const Result r = build(m);
        kernel_clear_faults();
        ASSERT_EQ(r.code, 0) << c.fault;
        EXPECT_TRUE(has(r.log, c.line)) << r.log;
        const int face = kernel_calls::connected(r.body, KI_class_face)[0];
        EXPECT_EQ(he_id_on(face), 1) << "the face has its attributes all the same";
        int attributed = 0;
        for (int edge : kernel_calls::connected(face, KI_class_edge))
            if (he_id_on(edge) > 0) ++attributed;
        EXPECT_EQ(attributed, c.attributed) << c.fault;
    }
}

TEST_F(Face_Creation, WithoutARollMarkLateInTheWalkTheFaceIsDeletedAndBuiltAgain)
{
    // Three attempts: the first pass gets its face at the third retry (two attempts counted),
    // the check finds a fault and rolls back; the second pass has no mark and fails: one attempt
    // short of the limit, the body is deleted and a third pass starts at the restart
    // tolerances.
    Brep_Model m;
    square(&m);
    face_edge_tol = PS_FACE_EDGE_TOL_OFF;
    nocheck = 0;
    progress_log.debug_on = 1;
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1;CRTSFA=state:16403/1061@2;"
                                   "CRTSFA=state:16403/1061@3;CRTSFA=state:16403/1061@5;"
                                   "CHCKEN=faults:13826@1;ROLSMK=ifail:27@3"),
              0);
    const Result r = build(m);
    EXPECT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(has(r.log, "INFO : No Rollback mark set\n"));
    EXPECT_TRUE(has(r.log, "INFO : Rollback not available - but retry with DELENT anyway\n"));
    const std::string j = journal();
    const std::vector<double> e = etols(j), f = ftols(j);
    ASSERT_EQ(e.size(), 6u);
    EXPECT_NEAR(e[5], 2.5e-5, 1e-18);
    EXPECT_NEAR(f[5], 1e-5, 1e-18);
    EXPECT_EQ(calls_of(j, "DELENT").size() >= 1u, true);
}

TEST_F(Face_Creation, A2dCurveTheKernelRefusesIsMadeFromThe3dEdgeInstead)
{
    Brep_Model m;
    psurface_face(&m);
    ps_use2d = 1;
    ASSERT_EQ(kernel_inject_faults("CRSPCU=ifail:992@1"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, 0) << r.log;
    const int edge = m.rec<GCO_Face>(1)->edgeptr[0];
    EXPECT_TRUE(has(r.log, "INFO : Attempt sp-curve create from 3D edge (he_id = " +
                               std::to_string(edge) + ")\n"));
    EXPECT_FALSE(has(r.log, "in creation of spcurve")) << "silent while ps_use2d is on";
    EXPECT_EQ(calls_of(journal(), "CRSPTC").size(), 1u);

    // Check faults after the 3D curves took over end the face without a message under ps_use2d.
    Brep_Model again;
    psurface_face(&again);
    nocheck = 0;
    ASSERT_EQ(kernel_inject_faults("CHCKEN=faults:13823@1+"), 0);
    const Result failed = build(again);
    EXPECT_EQ(failed.code, -1);
    EXPECT_EQ(calls_of(journal(), "CHCKEN").size(), 2u);
    EXPECT_FALSE(has(failed.log, "CHCKEN gives"));
}

TEST_F(Face_Creation, ACheckerFailureIsAFaultAndRollsBack)
{
    Brep_Model m;
    square(&m);
    nocheck = 0;
    ASSERT_EQ(kernel_inject_faults("CHCKEN=ifail:30@1"), 0);
    const Result r = build(m);
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(has(r.log, "ERROR : CHCKEN failed with 30\n"));
    EXPECT_TRUE(has(r.log, "INFO : Rolling back PS.  Attempt count =  1"));
}

// The point of a generator curve at normalised parameter 0.
Vec3 generator_start(GCO_Generator* g)
{
    double t = 0, p[3] = {0, 0, 0};
    GCO_Data slot{};
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, g->curve_type, 0, 'm', 'y', 'y', 'g');
    slot.header = header;
    slot.entity = g->curve;
    eval_curve_pts(&slot, 0, 1, &t, 1, p);
    free_entity_header(&slot.header);
    return Vec3{p[0], p[1], p[2]};
}

TEST_F(Face_Creation, AReversedFaceOnASurfaceOfRevolutionIsBuiltAndTurnedBack)
{
    // The profile an arc from (12, 0, 0) turning 1.5 rad towards +z, swept about +z.
    struct Case {
        const char* fault;
        int code, dirn;
        double start_x; // of the profile: turned, it starts at the arc's other end
    } cases[] = {
        {nullptr, 0, -1, 12},                                    // accepted: turned back
        {"CRTSFA=state:16402@1", -1, 1, 10 + 2 * std::cos(1.5)}, // failed first: left turned
    };
    for (const Case& c : cases) {
        Brep_Model m;
        brep_fixtures::Face_Spec spec =
            brep_fixtures::srev_face(10, 0, 2, 0, 1.5, 0, 1.5, {0, 0, 1.5, 1.5});
        spec.dirn = -1;
        ASSERT_EQ(brep_fixtures::build_one_shell_brep({spec}, &m), 0);
        GCO_Srev* srev = m.rec<GCO_Srev>(m.rec<GCO_Face>(1)->surfid);
        if (c.fault) {
            ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        }
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, c.code) << r.log;
        EXPECT_EQ(m.rec<GCO_Face>(1)->dirn, c.dirn);
        // The axis keeps its way: the surface's points stay where the edges are.
        EXPECT_GT(srev->axis->sections[0].points[5], srev->axis->sections[0].points[2]);
        EXPECT_NEAR(generator_start(srev->generator).x, c.start_x, 0.01);
    }
}

TEST_F(Face_Creation, TheDumpOfTheLoopListsTellsTrimmedCurvesFromOthers)
{
    // An unbounded line, and a line segment (trimmed, but on no sp-curve).
    const double a[3] = {0, 0, 0}, b[3] = {0.01, 0, 0};
    const int line = kernel_calls::line(a, b), segment = kernel_calls::segment(a, b);
    const int loops = kernel_calls::tag_list({kernel_calls::tag_list({line, segment})});
    const std::string plain = log_of([&] { dump_ps_trimmed_curves(loops); });
    EXPECT_TRUE(has(plain, "1 domain lists\nCurve types  7102  2002  3001 \nTYCUTR not found\n"
                           "Curve types  7102  2002  3009 \nError in read of trimmed curve data\n"))
        << plain;
    const std::string bad = log_of([&] { dump_ps_trimmed_curves(line); });
    EXPECT_TRUE(has(bad, "Error in COLIST 21\n")) << bad;
    const int lists = kernel_calls::tag_list({line});
    const std::string inner = log_of([&] { dump_ps_trimmed_curves(lists); });
    EXPECT_TRUE(has(inner, "1 domain lists\nError in lists COLIST 21\n")) << inner;
}

TEST_F(Face_Creation, CurvesThatCannotBeEvaluatedAreToldAndPassedOver)
{
    Two_Edges z;
    GCO_Face* face = z.b.rec<GCO_Face>(z.face);
    Slot_Block rb;
    const int good = rb.add(GCO_PCURVE, zid_records::pcurve(1, {0, 0, 0, 2, 0, 0}, {0, 1}));
    const int broken = rb.add(GCO_PCURVE, zid_records::pcurve(1, {0, 0, 0, 2, 0, 0}, {0, 1}));
    rb.rec<GCO_Pcurve>(broken)->npoints = 0;
    int edge = -7;
    std::string log = log_of([&] {
        EXPECT_EQ(
            match_edge_by_ends_and_mid(rb.block()->gco_data, broken, z.b.block(), face, &edge), -1);
    });
    EXPECT_TRUE(has(log, "from eval_gco_curve for Curve 1 (type 6) pcurve type 110\n")) << log;
    rb.rec<GCO_Pcurve>(broken)->npoints = 2;
    // The line's own curve broken: only the bow matches, at its ends.
    GCO_Edge* line = z.b.rec<GCO_Edge>(z.line);
    z.b.rec<GCO_Pcurve>(line->curvid)->npoints = 0;
    log = log_of([&] {
        EXPECT_EQ(match_edge_by_ends_and_mid(rb.block()->gco_data, good, z.b.block(), face, &edge),
                  0);
    });
    z.b.rec<GCO_Pcurve>(line->curvid)->npoints = 2;
    EXPECT_EQ(edge, z.bow);
    EXPECT_TRUE(has(log, "from eval_gco_curve for edge 1, " + std::to_string(z.line) + " curve "))
        << log;
}

// Every step of the sp-curve lists that the kernel refuses ends the face with its lines and no
// CRTSFA. A square on a plane has no (u,v) route to fall back on. Per entry the kernel sees
// CRBSPC, ENCUPA and CRTRCU (the edge curve and its trim), CRSPTC, then GTTGLI, ENCUPA, CRTRCU
// and CRLIST (the sp-curves trimmed into a list); the loop then joins the lists with CCLIST, and
// the fifth CRLIST is the list of loops.
TEST_F(Face_Creation, AStepOfTheSpCurveListsThatFailsEndsTheFaceWithItsLines)
{
    struct Case {
        const char* fault;
        std::vector<std::string> lines;
    } cases[] = {
        {"CRPLSU=ifail:1001@1", {"Error in creation of surface id 2 for face 1\n"}},
        {"CRBSPC=ifail:1001@1", {"Error in creation of curve id CURVE for spface 1\n"}},
        {"ENCUPA=ifail:1002@1",
         {"Error 1002 in retrieval of bounds to trim curve tag ",
          "Error in creation of edge curve index 0 for face 1\n"}},
        {"CRTRCU=ifail:1003@1",
         {"Error 1003 in trimming sp curve tag ",
          "Error in creation of edge curve index 0 for face 1\n"}},
        {"GTTGLI=ifail:1004@1",
         {"Error 1004 in reading list of sp curve tags\n",
          "Error in creation of trimmed sp curve index 0 for face 1\n"}},
        {"ENCUPA=ifail:1005@2",
         {"Error 1005 in retrieval of bounds to trim curve tag ",
          "Error in creation of trimmed sp curve index 0 for face 1\n"}},
        {"CRLIST=ifail:1006@1",
         {"Error in creating list of trimmed curves\n",
          "Error in creation of trimmed sp curve index 0 for face 1\n"}},
        {"CCLIST=ifail:1007@1", {"Error in concatenation of sp curve for face 1\n"}},
        {"CRLIST=ifail:1008@5", {"Error in creation of sp curve tag list list for face 1\n"}},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        const GCO_Face* f = m.rec<GCO_Face>(1);
        ASSERT_EQ(f->surfid, 2);
        const std::string curve = std::to_string(m.rec<GCO_Edge>(f->edgeptr[0])->curvid);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, -1) << c.fault;
        EXPECT_EQ(r.body, -1) << c.fault;
        for (std::string line : c.lines) {
            const size_t at = line.find("CURVE");
            if (at != std::string::npos) line.replace(at, 5, curve);
            EXPECT_TRUE(has(r.log, line)) << c.fault << ": " << line << r.log;
        }
        EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty()) << c.fault;
    }
}

// Faces whose loops cannot be walked for sp-curves, and ids that name no face.
TEST_F(Face_Creation, AFaceWithoutEntriesOrWithAnEntryThatIsNoEdgeIsRefused)
{
    {
        Brep_Model m;
        square(&m);
        GCO_Face* f = m.rec<GCO_Face>(1);
        const int held = f->nedges[0];
        f->nedges[0] = 0;
        const Result r = build(m);
        // The face owns a (u,v) curve per entry: give the count back so the model frees them.
        f->nedges[0] = held;
        EXPECT_EQ(r.code, -1);
        EXPECT_TRUE(has(r.log, "Error in creation of sp curve tag list list for face 1\n"))
            << r.log;
        EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty());
    }
    {
        // Entries, none of them with an edge.
        Brep_Model m;
        square(&m);
        GCO_Face* f = m.rec<GCO_Face>(1);
        for (int k = 0; k < 4; ++k) f->edgeptr[k] = 0;
        const Result r = build(m);
        EXPECT_EQ(r.code, -1);
        EXPECT_TRUE(has(r.log, "Error in creation of sp curve tag list list for face 1\n"))
            << r.log;
        EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty());
    }
    {
        Brep_Model m;
        square(&m);
        GCO_Face* f = m.rec<GCO_Face>(1);
        f->edgeptr[2] = f->surfid; // the plane's slot
        const Result r = build(m);
        EXPECT_EQ(r.code, -1);
        EXPECT_TRUE(has(r.log, "Error in creation of sp curve index 2 for face 1\n")) << r.log;
        EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty());
    }
    Brep_Model m;
    square(&m);
    int body = 5, ifail = 5, state = 5;
    std::string log =
        log_of([&] { EXPECT_EQ(create_open_solid_faces(&m.block, 2, &body, &ifail, &state), -1); });
    EXPECT_EQ(body, -1);
    EXPECT_EQ(ifail, 0);
    EXPECT_EQ(state, 0);
    EXPECT_TRUE(has(log, "Error in creation of surface id -1 for face 2\n")) << log;
    log = log_of([&] {
        EXPECT_EQ(create_open_solid_faces(&m.block, m.block.num_ents, &body, &ifail, &state), -1);
    });
    EXPECT_TRUE(calls_of(journal(), "CRTSFA").empty());
}

// A roll-back that fails leaves the walk as a missing mark does: the face is deleted and built
// again, from the 3D curves after the second attempt on the (u,v) curves, or at the restart
// tolerances one attempt short of the limit.
TEST_F(Face_Creation, AFailedRollBackRestartsTheFaceLikeAMissingMark)
{
    {
        // ROLBLM 1 is the environment's, 2 the walk's first roll-back, 3 its second.
        Brep_Model m;
        psurface_face(&m);
        ps_use2d = 1;
        ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1;CRTSFA=state:16403/1061@2;"
                                       "ROLBLM=ifail:27@3"),
                  0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, 0) << r.log;
        EXPECT_TRUE(has(r.log, "INFO: 2nd attempt to create face with orig 2D curves failed\n"
                               "INFO:   - re-trying by re-creating 2D curves from 3D edges\n"))
            << r.log;
        const std::string j = journal();
        const std::vector<double> e = etols(j);
        ASSERT_EQ(e.size(), 3u);
        EXPECT_NEAR(e[1], 6.6e-6, 1e-18) << "plus a tenth";
        EXPECT_EQ(e[2], 1e-7);
        EXPECT_EQ(calls_of(j, "CRSPCU").size(), 4u) << "the first pass on the (u,v) curves";
        EXPECT_EQ(calls_of(j, "CRSPTC").size(), 4u) << "the second from the 3D curves";
        ps_use2d = 0;
    }
    struct Case {
        const char* delent;
        int code;
    } cases[] = {{"", 0}, {";DELENT=ifail:99@1", -1}};
    for (const Case& c : cases) {
        // Three attempts: the third roll-back fails with two attempts counted (ROLBLM 1 the
        // environment's again).
        reset_open_solid_face_environment();
        Brep_Model m;
        square(&m);
        face_edge_tol = PS_FACE_EDGE_TOL_OFF;
        progress_log.debug_on = 1;
        const std::string faults = std::string("CRTSFA=state:16403/1061@1;CRTSFA=state:16403/"
                                               "1061@2;CRTSFA=state:16403/1061@3;"
                                               "ROLBLM=ifail:27@4") +
                                   c.delent;
        ASSERT_EQ(kernel_inject_faults(faults.c_str()), 0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, c.code) << c.delent << r.log;
        EXPECT_TRUE(has(r.log, "INFO : Rollback not available - but retry with DELENT anyway\n"))
            << r.log;
        const std::vector<double> e = etols(journal());
        if (c.code == 0) {
            ASSERT_EQ(e.size(), 4u);
            EXPECT_NEAR(e[2], 1e-7 + 2 * 2.5e-5, 1e-18);
            EXPECT_NEAR(e[3], 2.5e-5, 1e-18) << "the restart tolerance";
        } else {
            EXPECT_EQ(e.size(), 3u);
            EXPECT_TRUE(has(r.log, "ERROR : 99 deleting sheet body before re-try\n")) << r.log;
        }
        reset_bridge_settings();
    }
}

// Without a mark before the first CRTSFA the walk has no attempt counted: the face fails.
TEST_F(Face_Creation, AWalkWithoutAMarkAtItsStartGivesUp)
{
    Brep_Model m;
    square(&m);
    progress_log.debug_on = 1;
    // ROLSMK 1 is the environment's, 2 the mark before CRTSFA.
    ASSERT_EQ(kernel_inject_faults("CRTSFA=state:16403/1061@1;ROLSMK=ifail:27@2"), 0);
    const Result r = build(m);
    kernel_clear_faults();
    EXPECT_EQ(r.code, -1);
    EXPECT_TRUE(has(r.log, "INFO : No Rollback mark set\n")) << r.log;
    EXPECT_FALSE(has(r.log, "retry with DELENT"));
    EXPECT_TRUE(has(r.log, "ERROR: failed face gco id 1, he_id = 1, (retcod=16403 (16403)"));
    const std::string j = journal();
    EXPECT_EQ(calls_of(j, "CRTSFA").size(), 1u);
    EXPECT_TRUE(calls_of(j, "DELENT").empty());
}

// Parameters 12 and 10 that cannot be read or put back are reported; the face is built all the
// same. OUINTP 1 and 2 read them, SEINTP 1 and 2 switch them and 3 and 4 put them back.
TEST_F(Face_Creation, NocheckParametersThatCannotBeHandledAreReported)
{
    struct Case {
        const char* fault;
        const char* line;
    } cases[] = {
        {"OUINTP=ifail:8@1", "ERROR : in applying nocheck requirements for single face 8 0\n"},
        {"SEINTP=ifail:9@2", "ERROR : in applying nocheck requirements for single face 0 9\n"},
        {"SEINTP=ifail:7@3", "ERROR : in resetting nocheck requirements for single face 7 0\n"},
    };
    for (const Case& c : cases) {
        Brep_Model m;
        square(&m);
        ASSERT_EQ(kernel_inject_faults(c.fault), 0);
        const Result r = build(m);
        kernel_clear_faults();
        EXPECT_EQ(r.code, 0) << c.fault;
        EXPECT_TRUE(has(r.log, c.line)) << c.fault << r.log;
    }
}

// An edge curve 0.005 off the plane: the kernel edge, on the plane, misses it by more than the
// 0.00254 of the middle-and-ends match, but its vertices meet the curve's ends within 0.0254.
// An edge without a source identifier gets no attributes.
TEST_F(Face_Creation, AReadBackEdgeMissingAtItsCurveIsMatchedByItsVertices)
{
    for (const bool identified : {true, false}) {
        Brep_Model m;
        square(&m);
        GCO_Face* f = m.rec<GCO_Face>(1);
        const int edge = f->edgeptr[0];
        GCO_String* line = m.rec<GCO_String>(m.rec<GCO_Edge>(edge)->curvid);
        ASSERT_NE(line, nullptr);
        for (int i = 0; i < 2; ++i) line->sections[0].points[3 * i + 2] = 0.005;
        if (!identified) m.slots()[edge].he_id = -1;
        ps_kwl_debug = 1;
        const Result r = build(m);
        ps_kwl_debug = 0;
        ASSERT_EQ(r.code, 0) << r.log;
        EXPECT_TRUE(has(r.log, "INFO : unable to match edge ")) << r.log;
        EXPECT_TRUE(has(r.log, "<DIAGS> - Domain 0, nedges = 4\n"));
        const std::string e = std::to_string(edge);
        EXPECT_TRUE(has(r.log, " Matching edge 0, gco id " + e + ", he_id = ")) << r.log;
        const int face = kernel_calls::connected(r.body, KI_class_face)[0];
        std::vector<int> he_ids;
        for (int k : kernel_calls::connected(face, KI_class_edge)) he_ids.push_back(he_id_on(k));
        EXPECT_EQ(std::count(he_ids.begin(), he_ids.end(), edge), identified ? 1 : 0);
        if (!identified) {
            EXPECT_TRUE(has(r.log, "INFO : No attributes added - edge_id " + e + " he_id -1 \n"))
                << r.log;
        }
    }
}

// The edges' tags that cannot be read leave the edges without attributes; the face has its own.
TEST_F(Face_Creation, EdgeTagsThatCannotBeReadLeaveTheEdgesBare)
{
    Brep_Model m;
    square(&m);
    // Four GTTGLI read the sp-curves of the four entries; the fifth the new face's edges.
    ASSERT_EQ(kernel_inject_faults("GTTGLI=ifail:22@5"), 0);
    const Result r = build(m);
    kernel_clear_faults();
    ASSERT_EQ(r.code, 0) << r.log;
    EXPECT_TRUE(has(r.log, "ERROR : 22 from GTTGLI\n")) << r.log;
    const int face = kernel_calls::connected(r.body, KI_class_face)[0];
    EXPECT_EQ(he_id_on(face), 1);
    for (int edge : kernel_calls::connected(face, KI_class_edge)) EXPECT_EQ(he_id_on(edge), -1);
}

} // namespace
