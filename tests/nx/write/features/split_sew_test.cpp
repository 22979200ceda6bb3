// Splits and sews of a CSG solid's history on real bodies of the stand-in: a sheet tool trims
// with its last face and is blanked, planes, datum planes and B-surfaces trim directly, the side flag comes
// from the code, targets keep their tags, a tool that misses or a trim that fails leaves the other
// targets trimmed; a sew patches by its sheet and refuses a plane. Volumes: cubes of 10 mm cut at
// a known height.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/features/csg_features.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;

constexpr int SPLIT_POSITIVE = 4, SPLIT_NEGATIVE = 5, SEW_POSITIVE = 18, SEW_NEGATIVE = 19;

class SplitSew : public writer_test::Writer_Test {
protected:
    // A 10-mm cube's body, its corner at (x, 0, 0).
    static tag_t cube(double x)
    {
        double corner[3] = {x, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    static double volume(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9; // mm3
    }

    // The sheet of the plane z = height (mm), its normal +Z, made in the kernel (metres).
    static tag_t sheet_at(double height)
    {
        const double origin[3] = {0, 0, height / 1000}, normal[3] = {0, 0, 1};
        int surface = 0, body = 0, ifail = 0;
        CRPLSU(origin, normal, &surface, &ifail);
        const int noptions = 0;
        if (ifail == 0) CRBYGE(&surface, &noptions, nullptr, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        tag_t sheet = NULL_TAG;
        EXPECT_EQ(UF_PS_create_obj_from_ps_tag(static_cast<tag_t>(body), &sheet), 0);
        return sheet;
    }

    // The plane z = height, its normal +Z.
    static tag_t plane_at(double height)
    {
        const double p1[3] = {0, 0, height}, p2[3] = {1, 0, height}, p3[3] = {0, 1, height};
        tag_t plane = NULL_TAG;
        uf5374(p1, p2, p3, &plane);
        EXPECT_NE(plane, NULL_TAG);
        return plane;
    }

    // The plane z = height made from its point and normal.
    static tag_t normal_plane_at(double height)
    {
        const double origin[3] = {5, 5, height}, normal[3] = {0, 0, 3};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
        return plane;
    }

    // A flat B-surface at z = height over x, y in -10..30, its normal (du x dv) +Z.
    static tag_t bsurf_at(double height)
    {
        const double knots[4] = {0, 0, 1, 1};
        double poles[16];
        for (int k = 0; k < 4; ++k) {
            const double xy[2] = {k % 2 == 0 ? -10.0 : 30.0, k < 2 ? -10.0 : 30.0};
            const double pole[4] = {xy[0], xy[1], height, 1};
            for (int i = 0; i < 4; ++i) poles[4 * k + i] = pole[i];
        }
        tag_t bsurf = NULL_TAG;
        int knot_fix = 0, pole_fix = 0;
        EXPECT_EQ(
            UF_MODL_create_bsurf(2, 2, 2, 2, knots, knots, poles, &bsurf, &knot_fix, &pole_fix), 0);
        return bsurf;
    }

    static tag_t datum_at(double height)
    {
        const double origin[3] = {0, 0, height}, normal[3] = {0, 0, 1};
        tag_t datum = NULL_TAG;
        EXPECT_EQ(nx_create_datum_plane(origin, normal, 10, &datum), 0);
        return datum;
    }

    static std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int count = 0;
        UF_MODL_ask_list_count(list, &count);
        std::vector<tag_t> faces(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) UF_MODL_ask_list_item(list, k, &faces[k]);
        UF_MODL_delete_list(&list);
        return faces;
    }

    static bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

    static int blank_status(tag_t t)
    {
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(t, &props), 0);
        return props.blank_status;
    }

    struct Outcome {
        int status = 0;
        std::vector<tag_t> bodies;
        std::string messages;
        std::string feature_name;
    };

    Outcome cut(bool sew, int code, tag_t tool, const std::vector<tag_t>& targets)
    {
        Outcome out;
        int count = -1;
        tag_t* result = nullptr;
        char name[CSG_FEATURE_NAME_SIZE] = "stale";
        out.messages = messages([&] {
            const auto call = sew ? wr_sew_ug : wr_split_ug;
            out.status = call(code, tool, static_cast<int>(targets.size()), targets.data(), name,
                              &count, &result);
        });
        if (count > 0) out.bodies.assign(result, result + count);
        std::free(result);
        out.feature_name = name;
        return out;
    }

    static std::string tag_text(tag_t t) { return std::to_string(t); }
};

// --- Splits.
TEST_F(SplitSew, SheetToolTrimsWithItsLastFaceAndIsBlanked)
{
    struct Case {
        int code;
        double kept; // of the cube cut at z = 6
    };
    for (const Case& c : {Case{SPLIT_POSITIVE, 400}, Case{SPLIT_NEGATIVE, 600}}) {
        const tag_t sheet = sheet_at(6);
        const std::vector<tag_t> targets = {cube(0), cube(20)};
        nx_journal_clear();
        const Outcome out = cut(false, c.code, sheet, targets);
        ASSERT_EQ(out.status, 0) << out.messages;
        EXPECT_EQ(out.bodies, targets) << "the trimmed bodies keep their tags";
        for (tag_t t : targets) EXPECT_NEAR(volume(t), c.kept, 1e-6) << c.code;
        EXPECT_EQ(blank_status(sheet), UF_OBJ_BLANKED);
        EXPECT_EQ(out.feature_name.rfind(NX_FEATURE_TRIM, 0), 0u) << out.feature_name;
        const std::string journal = nx_journal_text();
        EXPECT_TRUE(has(journal, "UF_MODL_trim_body(body=" + tag_text(targets[0]) +
                                     ", tool=" + tag_text(faces_of(sheet).back()) +
                                     ", side=" + std::to_string(5 - c.code)))
            << journal;
    }
}

TEST_F(SplitSew, PlanesAndDatumPlanesTrimDirectly)
{
    struct Case {
        const char* what;
        tag_t tool;
        double kept; // code 5: below the plane
    };
    for (const Case& c :
         {Case{"plane", plane_at(2), 200}, Case{"datum plane", datum_at(3), 300},
          Case{"plane by normal", normal_plane_at(4), 400}, Case{"B-surface", bsurf_at(7), 700}}) {
        const tag_t target = cube(0);
        const Outcome out = cut(false, SPLIT_NEGATIVE, c.tool, {target});
        ASSERT_EQ(out.status, 0) << c.what << out.messages;
        EXPECT_EQ(out.bodies, std::vector<tag_t>{target});
        EXPECT_NEAR(volume(target), c.kept, 1e-6) << c.what;
        EXPECT_EQ(blank_status(c.tool), UF_OBJ_BLANKED) << c.what;
    }
}

TEST_F(SplitSew, TargetsMissedOrFailingLeaveTheOthersTrimmed)
{
    // Three cubes: the first raised to z 20..30, which the plane z = 4 misses; the second's trim
    // fails; the third is trimmed.
    double corner[3] = {0, 0, 20};
    char ten[] = "10";
    char* lengths[3] = {ten, ten, ten};
    tag_t feature = NULL_TAG, raised = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(feature, &raised), 0);
    const std::vector<tag_t> targets = {raised, cube(20), cube(40)};
    ASSERT_EQ(nx_inject_faults("UF_MODL_trim_body=ifail:77@2"), 0);
    const Outcome out = cut(false, SPLIT_NEGATIVE, plane_at(4), targets);
    EXPECT_EQ(out.status, 77) << "the last failing trim's status";
    EXPECT_EQ(out.bodies, targets);
    EXPECT_TRUE(has(out.messages, "WARNING : Tool body completely outside target body for split\n"
                                  "INFO : Continuing with target body\n"))
        << out.messages;
    EXPECT_NEAR(volume(targets[0]), 1000, 1e-6);
    EXPECT_NEAR(volume(targets[1]), 1000, 1e-6);
    EXPECT_NEAR(volume(targets[2]), 400, 1e-6);
    EXPECT_EQ(out.feature_name.rfind(NX_FEATURE_TRIM, 0), 0u) << "the last trim's feature";
    // A name NX cannot give leaves the buffer empty; the trim stands.
    const tag_t named = cube(80);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_name=ifail:77@1"), 0);
    const Outcome unnamed = cut(false, SPLIT_NEGATIVE, plane_at(4), {named});
    EXPECT_EQ(unnamed.status, 0);
    EXPECT_EQ(unnamed.feature_name, "");
    EXPECT_NEAR(volume(named), 400, 1e-6);
    // A tool that misses the last target leaves no feature name.
    const Outcome missed = cut(false, SPLIT_NEGATIVE, plane_at(50), {cube(60)});
    EXPECT_EQ(missed.status, 0);
    EXPECT_EQ(missed.feature_name, "");
}

TEST_F(SplitSew, ToolsOfTheWrongKindAreRefused)
{
    const tag_t target = cube(0);
    tag_t point = NULL_TAG;
    const double at[3] = {0, 0, 0};
    ASSERT_EQ(UF_CURVE_create_point(at, &point), 0);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(point, &type, &subtype), 0);
    for (bool sew : {false, true}) {
        const Outcome out = cut(sew, sew ? SEW_POSITIVE : SPLIT_POSITIVE, point, {target});
        EXPECT_EQ(out.status, -1);
        const std::string line = "ERROR : object tag " + tag_text(point) + " type " +
                                 std::to_string(type) + " is invalid for " +
                                 (sew ? "sew" : "split") + "\n";
        EXPECT_TRUE(has(out.messages, line)) << out.messages;
    }
    // No object at all (an operation without a first body): NX's status for the type question.
    EXPECT_NE(cut(false, SPLIT_POSITIVE, NULL_TAG, {target}).status, 0);
    // A block feature stands for its body, whose last face, a solid's, has no sides: the trim
    // fails, the target is kept.
    double corner[3] = {50, 0, 0};
    char ten[] = "10";
    char* lengths[3] = {ten, ten, ten};
    tag_t block_feature = NULL_TAG, block_body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(block_feature, &block_body), 0);
    nx_journal_clear();
    const Outcome solid = cut(false, SPLIT_POSITIVE, block_feature, {target});
    EXPECT_EQ(solid.status, NX_status_wrong_type);
    EXPECT_EQ(solid.bodies, std::vector<tag_t>{target});
    EXPECT_TRUE(has(nx_journal_text(), "UF_MODL_trim_body(body=" + tag_text(target) +
                                           ", tool=" + tag_text(faces_of(block_body).back())));
    // The faces that cannot be asked.
    const tag_t sheet = sheet_at(4);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_body_faces=ifail:77@1"), 0);
    EXPECT_EQ(cut(false, SPLIT_POSITIVE, sheet, {target}).status, 77);
    // Codes of the other operation, and no list.
    EXPECT_EQ(cut(false, SEW_POSITIVE, plane_at(4), {target}).status, -1);
    EXPECT_EQ(cut(true, SPLIT_POSITIVE, sheet_at(4), {target}).status, -1);
    int count = 5;
    tag_t* result = nullptr;
    EXPECT_EQ(wr_split_ug(SPLIT_POSITIVE, plane_at(4), 2, nullptr, nullptr, &count, &result), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result, nullptr);
    EXPECT_NEAR(volume(target), 1000, 1e-6);
}

// --- Sews.
TEST_F(SplitSew, SewPatchesByTheSheetOnTheCodesSide)
{
    struct Case {
        int code;
        double kept; // of the cube patched at z = 4
    };
    for (const Case& c : {Case{SEW_POSITIVE, 400}, Case{SEW_NEGATIVE, 600}}) {
        const tag_t sheet = sheet_at(4), target = cube(0);
        const Outcome out = cut(true, c.code, sheet, {target});
        ASSERT_EQ(out.status, 0) << out.messages;
        EXPECT_EQ(out.bodies, std::vector<tag_t>{target});
        EXPECT_NEAR(volume(target), c.kept, 1e-6) << c.code;
        EXPECT_FALSE(alive(sheet)) << "the patch takes the sheet";
        EXPECT_EQ(out.feature_name.rfind(NX_FEATURE_PATCH, 0), 0u) << out.feature_name;
        EXPECT_FALSE(has(out.messages, "ERROR")) << out.messages;
    }
    // A sheet that misses the body.
    const Outcome missed = cut(true, SEW_POSITIVE, sheet_at(40), {cube(20)});
    EXPECT_EQ(missed.status, 0);
    EXPECT_TRUE(has(missed.messages, "WARNING : Tool body completely outside target body for sew\n"
                                     "INFO : Continuing with target body\n"))
        << missed.messages;
}

TEST_F(SplitSew, PlaneAsSewToolIsRefusedBeforeAnyPatch)
{
    for (tag_t tool : {plane_at(4), datum_at(4)}) {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tool, &type, &subtype), 0);
        const tag_t target = cube(0);
        nx_journal_clear();
        const Outcome out = cut(true, SEW_POSITIVE, tool, {target});
        EXPECT_EQ(out.status, -1);
        EXPECT_TRUE(has(out.messages, "ERROR : object tag " + tag_text(tool) + " type " +
                                          std::to_string(type) + " is invalid for sew\n"))
            << out.messages;
        EXPECT_FALSE(has(nx_journal_text(), "UF_MODL_patch_body"));
        EXPECT_NEAR(volume(target), 1000, 1e-6);
        EXPECT_EQ(blank_status(tool), UF_OBJ_NOT_BLANKED);
    }
}

} // namespace
