// Older sweeps given as data what the writer never makes: a revolution about a datum axis among
// its guides, one whose region picks its curves, and guides that cannot be read as curves.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "tests/nx/read/profiles/sweep_fixture.h"

using namespace sweep_read_test;
using suppression_test::has;

namespace {

// The point and direction NX gives as the revolutions' sweep direction below.
constexpr double DATA_POINT[3] = {1, 2, 3};
constexpr double DATA_DIR[3] = {0, 1, 0};

std::vector<int> contour_curves(const GCO_Cont_Def* c)
{
    if (c == nullptr || c->num_sols != 1 || c->sols[0]->num_doms != 1) return {};
    const GCO_Cont_Dom* d = c->sols[0]->doms[0];
    return std::vector<int>(d->curve_ids, d->curve_ids + d->num_curves);
}

class Swept_Data : public Sweep_Read_Test {
protected:
    // A fixed datum axis from (5, -50, 0) to (15, -50, 0) and its DATUM_AXIS feature.
    tag_t datum_axis(tag_t* feature)
    {
        const double from[3] = {5, -50, 0}, to[3] = {15, -50, 0};
        tag_t axis = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_fixed_daxis(from, to, &axis), 0);
        Nx_Feature_Spec spec;
        spec.kind = "DATUM_AXIS";
        spec.objects = &axis;
        spec.object_count = 1;
        EXPECT_EQ(nx_create_feature(&spec, feature), 0);
        return axis;
    }
    // An SWP104 feature as data of the kind, named, taking the parents, given the curves.
    tag_t sweep_as_data(int kind, const char* name, const std::vector<tag_t>& parents,
                        const std::vector<tag_t>& profile, const std::vector<tag_t>& guides,
                        Nx_Sweep_Data d = {}, const double* point = DATA_POINT,
                        const double* dir = DATA_DIR)
    {
        const tag_t f = feat(NX_FEATURE_EXTRUSION, parents, NULL_TAG, name);
        d.kind = kind;
        d.profile = profile.data();
        d.profile_count = static_cast<int>(profile.size());
        d.guides = guides.data();
        d.guide_count = static_cast<int>(guides.size());
        if (kind == NX_SWEEP_DATA_REVOLVED) {
            d.texts[1] = "0";
            d.texts[2] = "90";
            d.texts[3] = "0";
            d.texts[4] = "0";
            for (int i = 0; i < 3; ++i) d.point[i] = point[i], d.direction[i] = dir[i];
        } else {
            d.texts[0] = "0";
            d.texts[1] = "10";
            d.texts[2] = "4";
        }
        EXPECT_EQ(nx_set_sweep_data(f, &d), 0) << name;
        return f;
    }
    const GCO_Prswp* last_revolution()
    {
        const GCO_Psol* p = psol_at(num_ents_ - 1);
        return p != nullptr && p->prim_type == PSOL_VASE ? p->prim.prswp : nullptr;
    }
    static void fail_sweep_direction()
    {
        ASSERT_EQ(nx_inject_faults(("UF_MODL_ask_sweep_direction=ifail:" +
                                    std::to_string(NX_status_not_found) + "@1")
                                       .c_str()),
                  0);
    }
};

// A datum axis among the guides cannot be read as a curve (the result stays FEATURE_READ for a
// revolution); its DATUM_AXIS parent's parameters stand in when NX gives no sweep direction.
TEST_F(Swept_Data, ARevolutionAboutADatumAxisTakesItsParametersWhenTheDirectionFails)
{
    struct Case {
        const char* what;
        bool datum_parent;
        bool direction_fails;
        double point[3];
        double dir[3];
    };
    const Case cases[] = {
        {"NX's direction", true, false, {1, 2, 3}, {0, 1, 0}},
        {"the datum axis's", true, true, {5, -50, 0}, {1, 0, 0}},
        {"no datum parent: the set axis", false, true, {0, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        tag_t daxis_feature = NULL_TAG;
        const tag_t axis = datum_axis(&daxis_feature);
        const std::vector<tag_t> parents =
            c.datum_parent ? std::vector<tag_t>{daxis_feature} : std::vector<tag_t>{};
        const tag_t rev =
            sweep_as_data(NX_SWEEP_DATA_REVOLVED, "REVOLVED(7)", parents, square_xy(), {axis});
        std::vector<tag_t> history = parents;
        history.push_back(rev);
        std::vector<Feat_struc> feats = records(history);
        if (c.direction_fails) fail_sweep_direction();
        nx_reader_environment.debug = true;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, rev); });
        nx_clear_faults();
        EXPECT_EQ(result, FEATURE_READ) << c.what;
        EXPECT_TRUE(has(out, "<FEAT> - Errors reading 1 guide curves\n")) << c.what << out;
        EXPECT_EQ(has(out, "<FEAT> -   Curve " + std::to_string(axis) + " is a Datum axis\n"), true)
            << c.what << out;
        EXPECT_EQ(has(out, "ERROR : Failure from UF_MODL_ask_sweep_direction"),
                  c.direction_fails && !c.datum_parent)
            << c.what << out;
        const GCO_Prswp* r = last_revolution();
        ASSERT_NE(r, nullptr) << c.what;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(r->axis_point[i], c.point[i], 1e-9) << c.what << " " << i;
            EXPECT_NEAR(r->axis_dir[i], c.dir[i], 1e-9) << c.what << " " << i;
        }
        EXPECT_EQ(suppressed(rev), 0) << c.what;
    }
}

// A region point inside the square keeps the square's loop as new copies of its curves; one far
// from every curve keeps the curves as they are, with the two errors.
TEST_F(Swept_Data, ARevolutionsRegionPicksItsCurvesOrAllAreUsed)
{
    struct Case {
        const char* what;
        double region_point[3];
        bool found;
    };
    const Case cases[] = {
        {"inside the square", {15, 5, 0}, true},
        {"far from every curve", {1e6, 1e6, 0}, false},
    };
    for (const Case& c : cases) {
        Nx_Sweep_Data d;
        d.region_specified = 1;
        for (int i = 0; i < 3; ++i) d.region_point[i] = c.region_point[i];
        const std::vector<tag_t> square = square_xy();
        const tag_t rev = sweep_as_data(NX_SWEEP_DATA_REVOLVED, "REVOLVED(8)", {}, square, {}, d);
        std::vector<Feat_struc> feats = records({rev});
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, rev); });
        EXPECT_EQ(result, FEATURE_READ) << c.what;
        EXPECT_EQ(has(out, "ERROR - determining profile curves used in region\n"), !c.found)
            << c.what << out;
        EXPECT_EQ(has(out, "ERROR - All curves will be used\n"), !c.found) << c.what;
        const GCO_Prswp* r = last_revolution();
        ASSERT_NE(r, nullptr) << c.what;
        const std::vector<int> ids = contour_curves(r->contour);
        ASSERT_EQ(ids.size(), 4u) << c.what;
        for (int id : ids) {
            const bool original = std::find(square.begin(), square.end(),
                                            static_cast<tag_t>(he_id(id))) != square.end();
            EXPECT_EQ(original, !c.found) << c.what << " curve " << id;
        }
    }
}

// Guides that cannot be read as curves leave a sweep and a tube read only partly, made of the
// guides that could be; one left with no guide makes nothing (a pipe or sweep along nothing is
// no primitive).
TEST_F(Swept_Data, UnreadableGuidesLeaveSweepsReadPartly)
{
    tag_t unused = NULL_TAG;
    struct Case {
        const char* what;
        int kind;
        const char* name;
        int guides_kept; // -1: no primitive
        int result;
    };
    const Case cases[] = {
        {"a sweep, one of two guides", NX_SWEEP_DATA_SWEEP, "SWEEP(9)", 1, FEATURE_READ_PARTLY},
        {"a tube, one of two guides", NX_SWEEP_DATA_CABLE, "CABLE(10)", 1, FEATURE_READ_PARTLY},
        {"a tube, its only guide", NX_SWEEP_DATA_CABLE, "CABLE(11)", -1, FEATURE_READ_FAILED},
        {"a sweep, its only guide", NX_SWEEP_DATA_SWEEP, "SWEEP(12)", -1, FEATURE_READ_FAILED},
    };
    for (const Case& c : cases) {
        const tag_t axis = datum_axis(&unused);
        std::vector<tag_t> guides = {axis};
        if (c.guides_kept > 0) guides.insert(guides.begin(), line(0, 0, 0, 100, 0, 0));
        const std::vector<tag_t> profile =
            c.kind == NX_SWEEP_DATA_SWEEP ? square_xy() : std::vector<tag_t>{};
        const tag_t f = sweep_as_data(c.kind, c.name, {}, profile, guides);
        std::vector<Feat_struc> feats = records({f});
        const int before = num_ents_;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, f); });
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_TRUE(has(out, "<FEAT> - Errors reading 1 guide curves\n")) << c.what << out;
        const GCO_Psol* p = num_ents_ > before ? psol_at(num_ents_ - 1) : nullptr;
        if (c.guides_kept < 0) {
            EXPECT_EQ(p, nullptr) << c.what;
            EXPECT_TRUE(has(
                out,
                "<FEAT> - Error - no guide curve for the " +
                    std::string(c.kind == NX_SWEEP_DATA_SWEEP ? "sweep along a guide" : "pipe") +
                    " of feature " + std::to_string(f) + "\n"))
                << c.what << out;
            EXPECT_EQ(feats[0].gco_id, 0) << c.what;
        } else if (c.kind == NX_SWEEP_DATA_SWEEP) {
            ASSERT_NE(p, nullptr) << c.what;
            ASSERT_EQ(p->prim.pswgd->num_guides, 1) << c.what;
            EXPECT_EQ(he_id(p->prim.pswgd->guide_ids[0]), static_cast<int>(guides[0]));
            EXPECT_DOUBLE_EQ(p->prim.pswgd->offset1, 10.0);
            EXPECT_STREQ(p->prim.pswgd->offset2_exp, "4");
        } else {
            ASSERT_NE(p, nullptr) << c.what;
            ASSERT_EQ(p->prim.ppipe->num_curves, 1) << c.what;
            EXPECT_DOUBLE_EQ(p->prim.ppipe->outer_radius, 5.0);
            EXPECT_STREQ(p->prim.ppipe->inner_radius_exp, "(4)*0.5"); // a plain number's way
        }
        EXPECT_EQ(suppressed(f), 0) << c.what;
    }
}

// A lone profile line on the axis spans no plane with the axis point: the primitive is made on
// the plane a read starts with.
TEST_F(Swept_Data, ARevolutionWhoseOnlyCurveLiesOnItsAxisKeepsTheFirstPlane)
{
    // The axis through (10, 0, -5) along z.
    const double point[3] = {10, 0, -5}, z[3] = {0, 0, 1};
    const tag_t on_axis = line(10, 0, 0, 10, 0, 20);
    const tag_t rev =
        sweep_as_data(NX_SWEEP_DATA_REVOLVED, "REVOLVED(13)", {}, {on_axis}, {}, {}, point, z);
    std::vector<Feat_struc> feats = records({rev});
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, rev); });
    EXPECT_EQ(result, FEATURE_READ);
    EXPECT_TRUE(has(out, "<FEAT> - Error creating profile plane\n")) << out;
    const GCO_Prswp* r = last_revolution();
    ASSERT_NE(r, nullptr);
    const Plane_Frame& pl = r->contour->plane;
    const double first[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const Vec3* axes[3] = {&pl.origin, &pl.x_axis, &pl.y_axis};
    for (int k = 0; k < 9; ++k) EXPECT_EQ((*axes[k / 3])[k % 3], first[k]) << k;
}

// A feature whose name NX cannot give is no sweep the reader knows.
TEST_F(Swept_Data, ASweepWithoutAName)
{
    const tag_t f =
        sweep_as_data(NX_SWEEP_DATA_CABLE, "CABLE(14)", {}, {}, {line(0, 0, 0, 1, 0, 0)});
    std::vector<Feat_struc> feats = records({f});
    ASSERT_EQ(
        nx_inject_faults(
            ("UF_MODL_ask_feat_name=ifail:" + std::to_string(NX_status_not_found) + "@1").c_str()),
        0);
    int result = 0;
    const std::string out = messages([&] { result = read(&feats, f); });
    EXPECT_EQ(result, FEATURE_READ_FAILED);
    EXPECT_TRUE(has(out, "ERROR : Failure to ask feature name")) << out;
    EXPECT_TRUE(has(out, "<FEAT> -   feature () type 'SWP104' not supported\n")) << out;
    EXPECT_EQ(num_ents_, 1);
}

// A revolution or sweep that lists no profile object is given up as one whose profile cannot be
// read; a tube, whose pipe needs only its path, is not (above).
TEST_F(Swept_Data, ARevolutionOrSweepListingNoProfileIsNotProcessed)
{
    for (int kind : {NX_SWEEP_DATA_REVOLVED, NX_SWEEP_DATA_SWEEP}) {
        const char* name = kind == NX_SWEEP_DATA_REVOLVED ? "REVOLVED(15)" : "SWEEP(16)";
        const tag_t f = sweep_as_data(kind, name, {}, {}, {line(0, 0, 0, 0, 0, 50)});
        std::vector<Feat_struc> feats = records({f});
        const int before = num_ents_;
        int result = 0;
        const std::string out = messages([&] { result = read(&feats, f); });
        EXPECT_EQ(result, FEATURE_READ_FAILED) << name;
        EXPECT_TRUE(has(out, "<FEAT> - Error - Sweep will NOT be processed\n\n")) << name << out;
        EXPECT_EQ(num_ents_, before) << name;
        EXPECT_EQ(suppressed(f), 0) << name;
    }
}

} // namespace
