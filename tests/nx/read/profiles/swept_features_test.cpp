// NX's older sweeps read into primitives: the reader the name picks, a revolution's angles,
// texts, axis and plane, a tube's radii, a sweep's guides, and the results of profiles that
// cannot be read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"
#include "tests/nx/read/profiles/sweep_fixture.h"

using namespace sweep_read_test;
using suppression_test::has;

namespace {

const double pi = 4 * std::atan(1.0);

// The revolutions below turn the XY square about the line y = -50 along x.
constexpr double AXIS_POINT[3] = {0, -50, 0};
constexpr double AXIS_DIR[3] = {1, 0, 0};

void expect_vec(const Vec3& v, double x, double y, double z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-9) << what;
    EXPECT_NEAR(v.y, y, 1e-9) << what;
    EXPECT_NEAR(v.z, z, 1e-9) << what;
}

std::vector<int> contour_curves(const GCO_Cont_Def* c)
{
    std::vector<int> ids;
    if (c == nullptr || c->num_sols != 1 || c->sols[0]->num_doms != 1) return ids;
    const GCO_Cont_Dom* d = c->sols[0]->doms[0];
    return std::vector<int>(d->curve_ids, d->curve_ids + d->num_curves);
}

class Swept_Features : public Sweep_Read_Test {
protected:
    // The primitive of the kind the reader placed last, or null.
    const GCO_Psol* last_primitive(int kind)
    {
        const GCO_Psol* p = num_ents_ > 1 ? psol_at(num_ents_ - 1) : nullptr;
        return p != nullptr && p->prim_type == kind ? p : nullptr;
    }
};

// Alone (single_feature_mode) nothing is read but the parameters: the kind of primitive made
// shows which reader the name picked.
TEST_F(Swept_Features, TheNamesStartPicksTheReader)
{
    struct Case {
        const char* name;
        int result;
        int kind;          // the primitive made (PSOL_NONE: none)
        const char* asked; // the call only that reader makes (null: none of the readers')
    };
    const Case cases[] = {
        {"EXTRUDED(4)", FEATURE_READ_FAILED, PSOL_NONE, "UF_MODL_ask_extrusion"},
        {"REVOLVED(5)", FEATURE_READ, PSOL_VASE, "UF_MODL_ask_revolution"},
        {"SWEEP_1", FEATURE_READ, PSOL_SWEEP, "UF_MODL_ask_sweep_parms"},
        {"CABLE(2)", FEATURE_READ, PSOL_PIPE, "UF_MODL_ask_sweep_parms"},
        {"TUBE(3)", FEATURE_READ_FAILED, PSOL_NONE, nullptr},
        {"EXTRUDE(6)", FEATURE_READ_FAILED, PSOL_NONE, nullptr},
    };
    for (const Case& c : cases) {
        const tag_t f = feat(NX_FEATURE_EXTRUSION, {}, NULL_TAG, c.name);
        const int before = num_ents_;
        nx_journal_clear();
        int result = 0;
        const std::string out = messages([&] { result = read_alone(f); });
        const std::string journal = nx_journal_text();
        EXPECT_EQ(result, c.result) << c.name;
        EXPECT_EQ(num_ents_, before + (c.kind != PSOL_NONE ? 1 : 0)) << c.name;
        if (c.kind != PSOL_NONE) {
            ASSERT_NE(last_primitive(c.kind), nullptr) << c.name;
            EXPECT_EQ(he_id(num_ents_ - 1), static_cast<int>(f)) << c.name;
        }
        if (c.asked != nullptr) {
            EXPECT_TRUE(has(journal, c.asked)) << c.name;
        }
        const bool unsupported = c.asked == nullptr;
        EXPECT_EQ(has(out, std::string("<FEAT> -   feature (") + c.name +
                               ") type 'SWP104' not supported\n"),
                  unsupported)
            << c.name << out;
        if (!unsupported) continue;
        for (const char* call :
             {"UF_MODL_ask_sweep", "UF_MODL_ask_revolution", "UF_MODL_ask_extrusion"}) {
            EXPECT_FALSE(has(journal, call)) << c.name;
        }
    }
}

// A revolution from 0 to 90 degrees whose two limits are expressions: angle 2 is pi/2 in the
// record, its text in degrees; the offsets, without expressions, are their values with "%g".
TEST_F(Swept_Features, ARevolutionKeepsRadiansInTheRecordAndDegreesInItsTexts)
{
    const std::vector<tag_t> square = square_xy();
    const tag_t rev = revolution(square, "a1=0", "a2=90", AXIS_POINT, AXIS_DIR, "0.0", "0.00");
    ASSERT_NE(rev, NULL_TAG);
    std::vector<Feat_struc> feats = records({rev});
    nx_reader_environment.debug = true;
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, rev); });
    EXPECT_EQ(result, FEATURE_READ);
    std::string tags = "<FEAT> - n_profile_curves = 4, Tags = ";
    for (tag_t t : square) tags += std::to_string(t) + " ";
    EXPECT_TRUE(has(out, tags + "\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   num_exps = 2\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -     exp[1] (angle 2) string = a2=90 value = 90.000000\n"))
        << out;
    EXPECT_TRUE(has(out, "<FEAT> -     NO exp[3] (offset 2) ASSUME string = 0 value = 0\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -     Pt of rev = 0.000000 -50.000000 0.000000\n")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -    creating rot sweep prim at gco id " +
                             std::to_string(num_ents_ - 1) + "\n"))
        << out;
    const GCO_Psol* p = last_primitive(PSOL_VASE);
    ASSERT_NE(p, nullptr);
    const GCO_Prswp* r = p->prim.prswp;
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->start_angle, 0.0, 1e-12);
    EXPECT_NEAR(r->end_angle, pi / 2, 1e-12);
    EXPECT_STREQ(r->start_angle_exp, "a1=0");
    EXPECT_STREQ(r->end_angle_exp, "a2=90");
    EXPECT_STREQ(r->offset1_exp, "0");
    EXPECT_STREQ(r->offset2_exp, "0");
    expect_vec(r->axis_point, 0, -50, 0, "axis point");
    expect_vec(r->axis_dir, 1, 0, 0, "axis direction");
    // The contour: the four lines, read from the square, in the XY plane.
    const std::vector<int> ids = contour_curves(r->contour);
    ASSERT_EQ(ids.size(), 4u);
    for (int id : ids) EXPECT_NE(std::find(square.begin(), square.end(), he_id(id)), square.end());
    const Plane_Frame& pl = r->contour->plane;
    const Vec3 n = {pl.x_axis.y * pl.y_axis.z - pl.x_axis.z * pl.y_axis.y,
                    pl.x_axis.z * pl.y_axis.x - pl.x_axis.x * pl.y_axis.z,
                    pl.x_axis.x * pl.y_axis.y - pl.x_axis.y * pl.y_axis.x};
    EXPECT_NEAR(std::fabs(n.z), 1.0, 1e-9);
    EXPECT_NEAR(pl.origin.z, 0.0, 1e-9);
    // The slot and the record, and NX as it was.
    EXPECT_EQ(feats[0].gco_id, num_ents_ - 1);
    EXPECT_EQ(he_id(num_ents_ - 1), static_cast<int>(rev));
    EXPECT_EQ(slots_[static_cast<size_t>(num_ents_ - 1)].header->layer_number, LAYER);
    EXPECT_EQ(suppressed(rev), 0);
}

// One straight line gives no plane: it is the plane through the line's points at 0 and 0.5 and
// the axis point, u along the line. Line (10, 0, 0) to (10, 0, 20) about the z axis: u = z,
// normal = u x (axis point - p0) = z x -x = -y, v = normal x u = -x.
TEST_F(Swept_Features, ARevolutionWithoutAPlaneFromItsCurvesTakesTheAxisPoint)
{
    const tag_t l = line(10, 0, 0, 10, 0, 20);
    const double point[3] = {0, 0, 0}, dir[3] = {0, 0, 1};
    const tag_t rev = revolution({l}, "0", "360", point, dir);
    ASSERT_NE(rev, NULL_TAG);
    std::vector<Feat_struc> feats = records({rev});
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, rev); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<WARNING> - Possible problem determining contour plane, check results\n"))
        << out;
    const GCO_Psol* p = last_primitive(PSOL_VASE);
    ASSERT_NE(p, nullptr);
    const Plane_Frame& pl = p->prim.prswp->contour->plane;
    expect_vec(pl.origin, 10, 0, 0, "origin");
    expect_vec(pl.x_axis, 0, 0, 1, "u");
    expect_vec(pl.y_axis, -1, 0, 0, "v");
    EXPECT_NEAR(p->prim.prswp->end_angle, 2 * pi, 1e-12);
}

// Neither NX's sweep direction nor a datum axis gives the axis: the primitive is still made, on
// the set axis, the z axis through the origin.
TEST_F(Swept_Features, ARevolutionWhoseAxisQueriesFailGetsTheZAxisThroughTheOrigin)
{
    const tag_t rev = revolution(square_xy(), "0", "45", AXIS_POINT, AXIS_DIR);
    ASSERT_NE(rev, NULL_TAG);
    std::vector<Feat_struc> feats = records({rev});
    ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_sweep_direction=ifail:" +
                                std::to_string(NX_status_not_found) + "@1")
                                   .c_str()),
              0);
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, rev); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "ERROR : Failure from UF_MODL_ask_sweep_direction")) << out;
    EXPECT_TRUE(has(out, "<FEAT> - Error calling UF_MODL_ask_sweep_direction\n")) << out;
    const GCO_Psol* p = last_primitive(PSOL_VASE);
    ASSERT_NE(p, nullptr);
    expect_vec(p->prim.prswp->axis_point, 0, 0, 0, "axis point");
    expect_vec(p->prim.prswp->axis_dir, 0, 0, 1, "axis direction");
    EXPECT_NEAR(p->prim.prswp->end_angle, pi / 4, 1e-12);
}

// A tube of diameters 10 and 6 given by expressions: radii 5 and 3, their texts the diameters'
// expressions halved, the offsets warning (two expressions), the path as its one guide.
TEST_F(Swept_Features, ACableOfTwoDiametersBecomesAPipeOfTheirRadii)
{
    const tag_t path = line(0, 0, 0, 100, 0, 0);
    const tag_t cable = tube({path}, "d1=10", "d2=6");
    ASSERT_NE(cable, NULL_TAG);
    std::vector<Feat_struc> feats = records({cable});
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, cable); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<FEAT> -  Warning - Sweep offsets not yet supported\n")) << out;
    const GCO_Psol* p = last_primitive(PSOL_PIPE);
    ASSERT_NE(p, nullptr);
    const GCO_Ppipe* pipe = p->prim.ppipe;
    EXPECT_DOUBLE_EQ(pipe->outer_radius, 5.0);
    EXPECT_DOUBLE_EQ(pipe->inner_radius, 3.0);
    EXPECT_STREQ(pipe->outer_radius_exp, "d1*0.5");
    EXPECT_STREQ(pipe->inner_radius_exp, "d2*0.5");
    EXPECT_DOUBLE_EQ(pipe->tolerance, 0.01);
    ASSERT_EQ(pipe->num_curves, 1);
    EXPECT_EQ(he_id(pipe->curve_ids[0]), static_cast<int>(path));
    EXPECT_EQ(suppressed(cable), 0);
}

// A sweep along two guide lines keeps them in the order read, then no reference plane and no
// axis; its third value is 0 written "0".
TEST_F(Swept_Features, ASweepRecordsItsGuidesInReadOrderThenMinusOnes)
{
    const std::vector<tag_t> section = {line(0, -5, -5, 0, 5, -5), line(0, 5, -5, 0, 5, 5),
                                        line(0, 5, 5, 0, -5, 5), line(0, -5, 5, 0, -5, -5)};
    const tag_t g1 = line(0, 0, 0, 50, 0, 0), g2 = line(50, 0, 0, 100, 0, 0);
    const tag_t sweep = path_sweep(section, {g1, g2});
    ASSERT_NE(sweep, NULL_TAG);
    std::vector<Feat_struc> feats = records({sweep});
    nx_reader_environment.debug = true;
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, sweep); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<FEAT> - n_guide_curves = 2, Tags = " + std::to_string(g1) + " " +
                             std::to_string(g2) + " \n"))
        << out;
    EXPECT_TRUE(has(out, "<FEAT> -        char offset 1 = 0,    char offset 2 = 0\n")) << out;
    EXPECT_FALSE(has(out, "Sweep offsets not yet supported")) << out;
    const GCO_Psol* p = last_primitive(PSOL_SWEEP);
    ASSERT_NE(p, nullptr);
    const GCO_Pswgd* s = p->prim.pswgd;
    ASSERT_EQ(s->num_guides, 2);
    EXPECT_EQ(he_id(s->guide_ids[0]), static_cast<int>(g1));
    EXPECT_EQ(he_id(s->guide_ids[1]), static_cast<int>(g2));
    EXPECT_LT(s->guide_ids[0], s->guide_ids[1]);
    EXPECT_EQ(s->ref_plane_id, -1);
    EXPECT_EQ(s->axis_id, -1);
    EXPECT_EQ(s->extra_value, 0.0);
    EXPECT_STREQ(s->extra_value_exp, "0");
    EXPECT_EQ(contour_curves(s->contour).size(), 4u);
    EXPECT_EQ(suppressed(sweep), 0);
}

// A block with room for the primitive alone reads no profile curve: nothing is made, and a
// feature others build on gives up the body's history. Either way NX is brought back.
TEST_F(Swept_Features, NoProfileCurveReadAbandonsTheHistoryOnlyWhenTheFeatureHasChildren)
{
    for (bool child : {false, true}) {
        const tag_t rev = revolution(square_xy(), "0", "90", AXIS_POINT, AXIS_DIR);
        ASSERT_NE(rev, NULL_TAG);
        std::vector<tag_t> features = {rev};
        if (child) features.push_back(feat("BLEND", {rev}));
        std::vector<Feat_struc> feats = records(features);
        const int before = num_ents_;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, rev, num_ents_ + 1); });
        EXPECT_EQ(result, child ? FEATURE_HISTORY_ABANDON : FEATURE_READ_FAILED);
        EXPECT_EQ(num_ents_, before);
        EXPECT_TRUE(has(out, "<FEAT> - Errors reading 4 profile curves\n")) << out;
        EXPECT_TRUE(
            has(out, "<FEAT> - Error - unable to get any profile curve details for sweep\n"));
        EXPECT_TRUE(has(out, "<FEAT> - Error - Sweep will NOT be processed\n\n")) << out;
        EXPECT_EQ(suppressed(rev), 0);
    }
}

// Room for two of the four curves and the primitive: the primitive is made of what was read,
// and the result says that some curves were not.
TEST_F(Swept_Features, SomeProfileCurvesUnreadStillMakeThePrimitive)
{
    const tag_t rev = revolution(square_xy(), "0", "90", AXIS_POINT, AXIS_DIR);
    ASSERT_NE(rev, NULL_TAG);
    std::vector<Feat_struc> feats = records({rev});
    const int capacity = num_ents_ + 3;
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, rev, capacity); });
    EXPECT_EQ(result, FEATURE_READ_PARTLY);
    EXPECT_TRUE(has(out, "<FEAT> - Errors reading 2 profile curves\n")) << out;
    EXPECT_EQ(num_ents_, capacity);
    const GCO_Psol* p = last_primitive(PSOL_VASE);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(contour_curves(p->prim.prswp->contour).size(), 2u);
    EXPECT_EQ(feats[0].gco_id, capacity - 1);
}

} // namespace
