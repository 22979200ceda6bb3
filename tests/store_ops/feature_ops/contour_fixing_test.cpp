// Contour definitions and their fixing: gaps closed by moving curve ends, contours closed, vase
// half-profiles joined to their axis, pcurves turned into lines and arcs, and the orientation of
// a sweep against its contour plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "runtime/settings.h"
#include "store_ops/feature_ops/contour_fixing.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;
using surface_test::line_string;
using surface_test::Log_Capture;

const Plane_Frame kXY{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

struct P3 {
    double x, y, z;
};

// A block whose slots 1.. hold the lines, and slot 0 a vase or prism psol whose one domain
// chains them in order. The vase turns about the z axis.
struct Contour_Model {
    Block block;
    explicit Contour_Model(int type, const std::vector<std::pair<P3, P3>>& lines)
        : block(static_cast<int>(lines.size()) + 1)
    {
        std::vector<int32_t> ids;
        for (size_t i = 0; i < lines.size(); ++i) {
            const auto& [a, b] = lines[i];
            block.put(static_cast<int>(i) + 1, GCO_STRING,
                      line_string(a.x, a.y, a.z, b.x, b.y, b.z));
            ids.push_back(static_cast<int32_t>(i) + 1);
        }
        const int32_t count = static_cast<int32_t>(ids.size());
        GCO_Cont_Def* contour = build_cont_def(1, &count, ids.data(), 1, &kXY);
        GCO_Feature_Info fi{};
        GCO_Psol* p = create_psol(2600, type);
        const Vec3 origin{0, 0, 0}, z{0, 0, 1};
        if (type == PSOL_VASE) {
            p->prim.prswp = create_prswp(2600, &fi, contour, &origin, &z, {0, "0"}, {1, "1"},
                                         {0, "0"}, {0, "0"});
        } else {
            const Plswp_Limits limits{1, {0, "0"}, {5, "5"}, &kXY, &kXY};
            p->prim.plswp =
                create_plswp(2600, &fi, contour, &z, &limits, {0, "0"}, {0, "0"}, {0, "0"}, 0);
        }
        free_cont_def(&contour);
        block.put(0, GCO_PSOL, p);
    }
    GCO_Cont_Dom* domain()
    {
        GCO_Psol* p = block.rec<GCO_Psol>(0);
        GCO_Cont_Def* c =
            p->prim_type == PSOL_VASE ? p->prim.prswp->contour : p->prim.plswp->contour;
        return c->sols[0]->doms[0];
    }
    // Point i (0 start, 1 end) of the string in slot id.
    P3 end(int id, int i)
    {
        GCO_String* s = block.rec<GCO_String>(id);
        const double* p = s->sections[0].points + 3 * (i == 0 ? 0 : s->sections[0].npts - 1);
        return P3{p[0], p[1], p[2]};
    }
};

void expect_at(const P3& p, double x, double y, double z)
{
    EXPECT_NEAR(p.x, x, 1e-12);
    EXPECT_NEAR(p.y, y, 1e-12);
    EXPECT_NEAR(p.z, z, 1e-12);
}

struct Units {
    double saved = units_factor;
    explicit Units(double f) { units_factor = f; }
    ~Units() { units_factor = saved; }
};

} // namespace

TEST(ContourFixing, GapsBetweenConsecutiveCurves)
{
    struct Case {
        const char* what;
        int type;
        double gap;
        bool closed;
    } cases[] = {
        {"prism, half a millimetre", PSOL_PRISM, 0.5, true}, // no upper bound for a prism
        {"prism, 5 mm", PSOL_PRISM, 5.0, true},
        {"vase, half a millimetre", PSOL_VASE, 0.5, false}, // above the 0.1 mm a vase closes
        {"vase, 0.05 mm", PSOL_VASE, 0.05, true},
        {"prism, exactly 1e-8 mm", PSOL_PRISM, 1e-8, false},
        {"prism, 2e-8 mm", PSOL_PRISM, 2e-8, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Line 1 ends at the origin; line 2 starts c.gap further along x and rises along y.
        Contour_Model m(c.type, {{{-10, 0, 1}, {0, 0, 1}}, {{c.gap, 0, 1}, {c.gap, 20, 1}}});
        EXPECT_EQ(fix_primitive_contour(&m.block.b, 0, 0), 0);
        if (c.closed)
            expect_at(m.end(1, 1), c.gap, 0, 1); // the end of the first curve moved
        else
            expect_at(m.end(1, 1), 0, 0, 1);
        expect_at(m.end(2, 0), c.gap, 0, 1); // the second curve is never moved
    }
}

TEST(ContourFixing, JointsOfCurvesRunningEitherWay)
{
    // The first line runs away from the joint, the second towards it: joint 1 (start of the
    // first to the end of the second), so the first line's start moves.
    Contour_Model m(PSOL_PRISM, {{{0, 0, 0}, {-10, 0, 0}}, {{0.3, 20, 0}, {0.3, 0, 0}}});
    Log_Capture log;
    progress_log.debug_on = 1;
    fix_primitive_contour(&m.block.b, 0, 1);
    expect_at(m.end(1, 0), 0.3, 0, 0);
    expect_at(m.end(1, 1), -10, 0, 0);
    EXPECT_EQ(log.text(), "<FEAT> : Begin fixing contour for primitive 0\n"
                          "<FEAT> : Solid 0 Domain 0 No. of curves = 2\n"
                          "<FEAT> : Fix 1 : Fixing curve 0 gco id 1 he_id 1 start"
                          " to be at point X 0.300000 Y 0.000000 Z 0.000000 \n");
}

TEST(ContourFixing, ClosingAContourAndItsLimits)
{
    struct Case {
        const char* what;
        double opening; // distance between the chain's start and its end
        bool closed;
    } cases[] = {
        {"0.05 mm apart", 0.05, true},
        {"exactly 0.1 mm apart", 0.1, false},
        {"0.2 mm apart", 0.2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Three lines from (0,0) round to (opening, 0): the last one's free end is its end.
        Contour_Model m(
            PSOL_PRISM,
            {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 10, 0}}, {{10, 10, 0}, {c.opening, 0, 0}}});
        fix_primitive_contour(&m.block.b, 0, 0);
        if (c.closed)
            expect_at(m.end(3, 1), 0, 0, 0);
        else
            expect_at(m.end(3, 1), c.opening, 0, 0);
    }
    // A domain of a single curve has its end moved onto its start.
    Contour_Model single(PSOL_VASE, {{{3, 0, 0}, {3, 0.04, 0}}});
    fix_primitive_contour(&single.block.b, 0, 0);
    expect_at(single.end(1, 1), 3, 0, 0);
}

TEST(ContourFixing, OpenVaseProfileIsJoinedToItsAxis)
{
    // Both ends off the z axis: join line, axis line, join line, in that order.
    Contour_Model m(PSOL_VASE, {{{5, 0, 0}, {5, 0, 10}}});
    Log_Capture log;
    progress_log.debug_on = 1;
    fix_primitive_contour(&m.block.b, 0, 1);
    GCO_Cont_Dom* dom = m.domain();
    ASSERT_EQ(dom->num_curves, 4);
    ASSERT_EQ(m.block.b.num_ents, 5);
    EXPECT_EQ(dom->curve_ids[1], 2);
    EXPECT_EQ(dom->curve_ids[3], 4);
    expect_at(m.end(2, 0), 5, 0, 10);
    expect_at(m.end(2, 1), 0, 0, 10);
    expect_at(m.end(3, 0), 0, 0, 10);
    expect_at(m.end(3, 1), 0, 0, 0);
    expect_at(m.end(4, 1), 5, 0, 0);
    EXPECT_STREQ(dom->curve_value_exps[3], "0.0");
    EXPECT_EQ(dom->curve_values[3], 0.0);
    const GCO_Data& added = m.block[4];
    EXPECT_EQ(added.header->entity_type, GCO_STRING);
    EXPECT_EQ(added.header->usage, 'g');
    EXPECT_EQ(added.he_id, 0);
    std::string t = log.text();
    EXPECT_NE(t.find("<FEAT> : Add 0 : Adding join line  between point X 5.000000 Y 0.000000 "
                     "Z 10.000000 and point X 0.000000 Y 0.000000 Z 10.000000 \n"
                     "<FEAT> : Add 1 : Adding axis line "),
              std::string::npos)
        << t;
    EXPECT_NE(t.find("<FEAT> : Add 2 : Adding join line "), std::string::npos);

    // Both ends on the axis: the axis line alone.
    Contour_Model on_axis(PSOL_VASE, {{{0, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {0, 0, 10}}});
    fix_primitive_contour(&on_axis.block.b, 0, 0);
    ASSERT_EQ(on_axis.domain()->num_curves, 3);
    expect_at(on_axis.end(3, 0), 0, 0, 10);
    expect_at(on_axis.end(3, 1), 0, 0, 0);
    // A prism profile is never joined to anything.
    Contour_Model prism(PSOL_PRISM, {{{5, 0, 0}, {5, 0, 10}}});
    fix_primitive_contour(&prism.block.b, 0, 0);
    EXPECT_EQ(prism.domain()->num_curves, 1);
}

TEST(ContourFixing, PcurvesBecomeLinesAndArcsOfSufficientSweep)
{
    const double pi = std::acos(-1.0);
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, centre[3] = {0, 0, 0};
    auto arc_pcurve = [&](double degrees) {
        GCO_Conic* arc = create_conic(200, centre, 100.0, 0.0, degrees * pi / 180.0, axes);
        GCO_Pcurve* pc = nullptr;
        conic_to_pcurve_exact(arc, &pc);
        free_conic(&arc);
        return pc;
    };
    GCO_Pcurve* straight = nullptr;
    line_pcurve_from_points(100, 0, 0, 100, -5, 0, &straight);
    // An arc of 0.4 degree (sagging 0.0006, more than the line tolerance), then 10 degrees,
    // then a straight pcurve; the contour is left open.
    Block b(4);
    b.put(1, GCO_PCURVE, arc_pcurve(0.4));
    b.put(2, GCO_PCURVE, arc_pcurve(10.0));
    b.put(3, GCO_PCURVE, straight);
    const int32_t ids[3] = {1, 2, 3}, count = 3;
    GCO_Cont_Def* contour = build_cont_def(1, &count, ids, 1, &kXY);
    GCO_Feature_Info fi{};
    const Vec3 z{0, 0, 1};
    const Plswp_Limits limits{1, {0, "0"}, {5, "5"}, &kXY, &kXY};
    GCO_Psol* p = create_psol(2600, PSOL_PRISM);
    p->prim.plswp = create_plswp(2600, &fi, contour, &z, &limits, {0, "0"}, {0, "0"}, {0, "0"}, 0);
    free_cont_def(&contour);
    b.put(0, GCO_PSOL, p);
    Log_Capture log;
    progress_log.debug_on = 1;
    fix_primitive_contour(&b.b, 0, 1);
    EXPECT_EQ(b[1].header->entity_type, GCO_PCURVE);
    EXPECT_EQ(b[2].header->entity_type, GCO_CONIC);
    EXPECT_EQ(b[3].header->entity_type, GCO_STRING);
    std::string t = log.text();
    EXPECT_NE(t.find("<FEAT> : Changing curve 1 gco id 2 he_id 2 to a arc\n"), std::string::npos);
    EXPECT_NE(t.find("<FEAT> : Changing curve 2 gco id 3 he_id 3 to a line\n"), std::string::npos);
    EXPECT_EQ(t.find("curve 0 gco id 1 he_id 1 to a"), std::string::npos);
}

// A pcurve that is neither a line nor an arc (a half ellipse) stays as it is, quietly: no record
// error for the arc that was never made.
TEST(ContourFixing, APcurveNeitherLineNorArcStaysWithoutAnError)
{
    const double pi = std::acos(-1.0);
    const double axes[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, vertex[3] = {0, 0, 0};
    GCO_Conic* ellipse = create_conic(GCO_CONIC_ELLIPSE, vertex, 0.0, 40.0, 20.0, 0.0, pi, axes);
    GCO_Pcurve* pc = nullptr;
    conic_to_pcurve_exact(ellipse, &pc);
    free_conic(&ellipse);
    ASSERT_NE(pc, nullptr);
    Block b(2);
    b.put(1, GCO_PCURVE, pc);
    const int32_t ids[1] = {1}, count = 1;
    GCO_Cont_Def* contour = build_cont_def(1, &count, ids, 1, &kXY);
    GCO_Feature_Info fi{};
    const Vec3 z{0, 0, 1};
    const Plswp_Limits limits{1, {0, "0"}, {5, "5"}, &kXY, &kXY};
    GCO_Psol* p = create_psol(2600, PSOL_PRISM);
    p->prim.plswp = create_plswp(2600, &fi, contour, &z, &limits, {0, "0"}, {0, "0"}, {0, "0"}, 0);
    free_cont_def(&contour);
    b.put(0, GCO_PSOL, p);
    testing::internal::CaptureStdout();
    fix_primitive_contour(&b.b, 0, 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(b[1].header->entity_type, GCO_PCURVE);
    EXPECT_EQ(out.find("%GCO_ERR%"), std::string::npos) << out;
}

TEST(ContourFixing, InchModelDividesEveryTolerance)
{
    // 0.05 model units apart: within 0.1 mm in a millimetre model, far beyond it in inches.
    for (double factor : {1.0, 25.4}) {
        SCOPED_TRACE(factor);
        Units units(factor);
        Contour_Model m(PSOL_VASE, {{{-10, 0, 1}, {0, 0, 1}}, {{0.05, 0, 1}, {0.05, 20, 1}}});
        fix_primitive_contour(&m.block.b, 0, 0);
        expect_at(m.end(1, 1), factor == 1.0 ? 0.05 : 0.0, 0, 1);
    }
    {
        // A profile end 5e-5 from the axis lies on it in millimetres, not in inches.
        Units units(25.4);
        Contour_Model m(PSOL_VASE, {{{5e-5, 0, 0}, {5, 0, 0}}, {{5, 0, 0}, {0, 0, 10}}});
        fix_primitive_contour(&m.block.b, 0, 0);
        EXPECT_EQ(m.domain()->num_curves, 4); // an axis line and a join line
    }
}

TEST(ContourFixing, OtherEntitiesAndIdsOutsideTheBlockAreLeftAlone)
{
    Contour_Model m(PSOL_PRISM, {{{0, 0, 0}, {10, 0, 0}}, {{10.5, 0, 0}, {10.5, 10, 0}}});
    EXPECT_EQ(fix_primitive_contour(&m.block.b, 1, 0), 0); // a string
    EXPECT_EQ(fix_primitive_contour(&m.block.b, 99, 0), 0);
    EXPECT_EQ(fix_primitive_contour(&m.block.b, -1, 0), 0);
    expect_at(m.end(1, 1), 10, 0, 0);
    // A curve id outside the block is passed over; its neighbours are not joined to it.
    m.domain()->curve_ids[1] = 1000;
    EXPECT_EQ(fix_primitive_contour(&m.block.b, 0, 0), 0);
    expect_at(m.end(1, 1), 10, 0, 0);
}

TEST(ContourFixing, SweepGuideChain)
{
    Block b(3);
    b.put(1, GCO_STRING, line_string(0, 0, 0, 10, 0, 0));
    b.put(2, GCO_STRING, line_string(10.5, 0, 0, 10.5, 10, 0));
    const int32_t guides[2] = {1, 2};
    GCO_Feature_Info fi{};
    GCO_Cont_Def* contour = build_cont_def(0, nullptr, nullptr, 1, &kXY);
    GCO_Psol* p = create_psol(2600, PSOL_SWEEP);
    p->prim.pswgd =
        create_pswgd(2600, &fi, contour, {0, "0"}, {1, "1"}, {0, "0"}, 2, guides, -1, -1);
    free_cont_def(&contour);
    b.put(0, GCO_PSOL, p);
    Log_Capture log;
    progress_log.debug_on = 1;
    EXPECT_EQ(fix_sweep_guide(&b.b, 0, 1), 0);
    const double* first = b.rec<GCO_String>(1)->sections[0].points;
    EXPECT_EQ(first[3], 10.5);
    EXPECT_EQ(log.text().find("<FEAT> : Begin fixing guide for primitive 0\n"
                              "<FEAT> : No. of guide curves = 2\n"
                              "<FEAT> : Fix 2 : Fixing curve 0 gco id 1 he_id 1 end"),
              0u);
    // Only a sweep has guides.
    EXPECT_EQ(fix_sweep_guide(&b.b, 1, 1), 0);
}

TEST(ContourFixing, SweepLimitsAgainstTheContourNormal)
{
    struct Case {
        const char* what;
        Vec3 direction;
        double start, end;
        Vec3 want_direction;
        double want_start, want_end;
        bool planes_exchanged;
    } cases[] = {
        {"along the normal", {0, 0, 1}, 0, 10, {0, 0, 1}, 0, 10, false},
        {"against the normal", {0, 0, -1}, 0, 10, {0, 0, 1}, 0, 10, false},
        {"limits out of order", {0, 0, 1}, 10, 2, {0, 0, 1}, 2, 10, true},
        {"inclined within 0.999", {0, 0.6, -0.8}, 0, 10, {0, 0.6, -0.8}, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plane_Frame start = kXY, end = kXY;
        end.origin = Vec3{0, 0, 7};
        Vec3 d = c.direction;
        double s = c.start, e = c.end;
        EXPECT_EQ(orient_sweep_limits(kXY, &start, &end, &d, &s, &e), 0);
        EXPECT_EQ(d.z, c.want_direction.z);
        EXPECT_EQ(d.y, c.want_direction.y);
        EXPECT_EQ(s, c.want_start);
        EXPECT_EQ(e, c.want_end);
        EXPECT_EQ(start.origin.z, c.planes_exchanged ? 7.0 : 0.0);
    }
    // Slightly off the normal: limits along the normal grow into limits along the direction.
    const double cz = 0.9995, sy = std::sqrt(1 - cz * cz);
    Plane_Frame start = kXY, end = kXY;
    Vec3 d{0, sy, -cz};
    double s = 0, e = 10;
    orient_sweep_limits(kXY, &start, &end, &d, &s, &e);
    EXPECT_DOUBLE_EQ(d.z, cz);
    EXPECT_DOUBLE_EQ(e, 10 / cz);
    Plane_Frame flat{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    EXPECT_EQ(orient_sweep_limits(flat, &start, &end, &d, &s, &e), -1);
}
