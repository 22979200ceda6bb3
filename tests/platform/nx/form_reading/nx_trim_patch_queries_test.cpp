// What a history reader asks of patches, planes and trimmed sheets: a made patch's body, sheet
// and side (over a reopen, a sheet no feature made not kept), a plane's origin and unit normal, and a trimmed sheet as data
// owning every face of its body; wrong kinds and dead tags refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_face_queries.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

namespace {

using namespace nx_form_test;

class NxTrimPatchQueries : public Form_Reading_Test {
protected:
    // An unbounded sheet of the plane z = 50 (mm) with its normal up.
    static tag_t middle_sheet()
    {
        const double origin[3] = {0, 0, 0.05}, normal[3] = {0, 0, 1};
        int surface = 0, body = 0, ifail = 0;
        CRPLSU(origin, normal, &surface, &ifail);
        const int noptions = 0;
        if (ifail == 0) CRBYGE(&surface, &noptions, nullptr, nullptr, &body, &ifail);
        EXPECT_EQ(ifail, 0);
        return nx_bodies_test::body_object(body);
    }
};

TEST_F(NxTrimPatchQueries, AMadePatchGivesItsBodySheetAndSideAlsoAfterAReopen)
{
    for (const int reverse : {NX_PATCH_KEEP_BEHIND, NX_PATCH_KEEP_FRONT}) {
        SCOPED_TRACE(reverse);
        const tag_t body = cube();
        const tag_t sheet = middle_sheet();
        tag_t patch = NULL_TAG;
        ASSERT_EQ(UF_MODL_patch_body(body, sheet, reverse, &patch), 0);
        tag_t target = NULL_TAG, tool = NULL_TAG;
        int flag = -1;
        ASSERT_EQ(UF_MODL_ask_patch_body_parms(patch, &target, &tool, &flag), 0);
        EXPECT_EQ(target, body);
        EXPECT_EQ(tool, sheet) << "the sheet the patch consumed, by its tag";
        EXPECT_EQ(flag, reverse);
    }
    // Reopened: the sheet no feature made is not kept; the body and side are.
    tag_t bare = NULL_TAG;
    const tag_t bare_body = cube();
    ASSERT_EQ(UF_MODL_patch_body(bare_body, middle_sheet(), NX_PATCH_KEEP_BEHIND, &bare), 0);
    const std::string bare_handle = handle_of(bare), bare_body_handle = handle_of(bare_body);
    reopen();
    tag_t target = NULL_TAG, tool = 7;
    int flag = -1;
    ASSERT_EQ(UF_MODL_ask_patch_body_parms(UF_TAG_ask_tag_of_handle(bare_handle.c_str()), &target,
                                           &tool, &flag),
              0);
    EXPECT_EQ(handle_of(target), bare_body_handle);
    EXPECT_EQ(tool, NULL_TAG) << "a sheet no feature made";
    EXPECT_EQ(flag, NX_PATCH_KEEP_BEHIND);
}

TEST_F(NxTrimPatchQueries, APatchAsDataAnotherFeatureOrADeadTagIsRefused)
{
    const tag_t as_data = data_feature(NX_FEATURE_PATCH, {}, {});
    tag_t dead = NULL_TAG;
    ASSERT_EQ(UF_MODL_patch_body(cube(), middle_sheet(), NX_PATCH_KEEP_BEHIND, &dead), 0);
    ASSERT_EQ(UF_OBJ_delete_object(dead), 0);
    struct Case {
        const char* what;
        tag_t feature;
        int status;
    } cases[] = {
        {"a patch as data", as_data, NX_status_not_found},
        {"a block", block_feature_, NX_status_wrong_type},
        {"a body", block_, NX_status_wrong_type},
        {"a deleted patch", dead, NX_status_bad_tag},
    };
    for (const Case& c : cases) {
        tag_t target = 7, tool = 7;
        int flag = 7;
        EXPECT_EQ(UF_MODL_ask_patch_body_parms(c.feature, &target, &tool, &flag), c.status)
            << c.what;
        EXPECT_EQ(target, NULL_TAG) << c.what;
        EXPECT_EQ(tool, NULL_TAG) << c.what;
    }
    EXPECT_EQ(UF_MODL_ask_patch_body_parms(as_data, nullptr, nullptr, nullptr),
              NX_status_null_argument);
}

TEST_F(NxTrimPatchQueries, APlaneGivesItsOriginAndUnitNormal)
{
    double origin[3] = {1, 2, 3}, normal[3] = {0, 3, 4};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
    double o[3] = {}, n[3] = {};
    ASSERT_EQ(UF_MODL_ask_plane(plane, o, n), 0);
    const double unit[3] = {0, 0.6, 0.8};
    EXPECT_TRUE(near3(o, origin));
    EXPECT_TRUE(near3(n, unit)) << n[0] << " " << n[1] << " " << n[2];

    const double dorigin[3] = {0, 0, 5}, dnormal[3] = {0, 0, 1};
    tag_t datum = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(dorigin, dnormal, 10, &datum), 0);
    EXPECT_EQ(UF_MODL_ask_plane(datum, o, n), NX_status_wrong_type) << "a datum plane";
    EXPECT_EQ(UF_MODL_ask_plane(block_, o, n), NX_status_wrong_type) << "a body";
    ASSERT_EQ(UF_OBJ_delete_object(plane), 0);
    EXPECT_EQ(UF_MODL_ask_plane(plane, o, n), NX_status_bad_tag) << "a deleted plane";
}

// A trimmed sheet as data made its body: its faces are every face of the body, in the body's
// order, also after a reopen.
TEST_F(NxTrimPatchQueries, ATrimmedSheetAsDataOwnsEveryFaceOfItsBody)
{
    const tag_t trim = data_feature(NX_FEATURE_TRIM_SHEET, {}, {});
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_faces(trim, &list), 0);
    uf_list_p_t body_list = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_faces(block_, &body_list), 0);
    const std::vector<tag_t> faces = items_of(list), body_faces = items_of(body_list);
    UF_MODL_delete_list(&list);
    UF_MODL_delete_list(&body_list);
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_EQ(faces, body_faces);

    const std::string handle = handle_of(trim);
    reopen();
    ASSERT_EQ(UF_MODL_ask_feat_faces(UF_TAG_ask_tag_of_handle(handle.c_str()), &list), 0);
    EXPECT_EQ(items_of(list).size(), 6u) << "after the reopen";
    UF_MODL_delete_list(&list);
}

} // namespace
