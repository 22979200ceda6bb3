// Face features: the features that made a face in creation order (suppressed and deleted ones
// left out), the master of an instance, and a feature's Boolean kind (active features only).
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_uf_face_features.h"

#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::faces_of;
using nx_bodies_test::kernel_block;
using nx_bodies_test::take_items;

namespace {

class Nx_Face_Features_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("face_feats.prt");
        body_ = body_object(kernel_block(0, 0, 0, 1, 1, 1));
        faces_ = faces_of(body_);
        ASSERT_EQ(faces_.size(), 6u);
    }

    tag_t feature(const char* kind, const std::vector<tag_t>& made)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body_;
        spec.objects = made.data();
        spec.object_count = static_cast<int>(made.size());
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        return tag;
    }

    std::vector<tag_t> face_features(tag_t face)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_face_feats(face, &list), 0);
        return take_items(list);
    }

    tag_t body_ = NULL_TAG;
    std::vector<tag_t> faces_;
};

TEST_F(Nx_Face_Features_Test, AFacesFeaturesAreThoseThatMadeItInCreationOrder)
{
    const tag_t block = feature("BLOCK", faces_);
    const tag_t hole = feature("SIMPLE_HOLE", {faces_[2]});
    const tag_t blend = feature("BLEND", {faces_[2], faces_[3]});
    feature("DATUM_PLANE", {});
    EXPECT_EQ(face_features(faces_[0]), (std::vector<tag_t>{block}));
    EXPECT_EQ(face_features(faces_[2]), (std::vector<tag_t>{block, hole, blend}));
    EXPECT_EQ(face_features(faces_[3]), (std::vector<tag_t>{block, blend}));

    // A suppressed feature made nothing that is there, and a deleted one is gone.
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, hole), 0);
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    EXPECT_EQ(face_features(faces_[2]), (std::vector<tag_t>{block, blend}));
    ASSERT_EQ(UF_MODL_unsuppress_feature(list), 0);
    UF_MODL_delete_list(&list);
    ASSERT_EQ(UF_OBJ_delete_object(blend), 0);
    EXPECT_EQ(face_features(faces_[2]), (std::vector<tag_t>{block, hole}));
}

TEST_F(Nx_Face_Features_Test, OnlyAFaceHasFaceFeatures)
{
    const tag_t block = feature("BLOCK", faces_);
    const tag_t edge = nx_bodies_test::edges_of(body_).at(0);
    struct Case {
        const char* what;
        tag_t object;
        int status;
    };
    const Case cases[] = {{"a body", body_, NX_status_wrong_type},
                          {"an edge", edge, NX_status_wrong_type},
                          {"a feature", block, NX_status_wrong_type},
                          {"no object", static_cast<tag_t>(999999), NX_status_bad_tag}};
    for (const Case& c : cases) {
        uf_list_p_t list = reinterpret_cast<uf_list_p_t>(this); // must come back null
        EXPECT_EQ(UF_MODL_ask_face_feats(c.object, &list), c.status) << c.what;
        EXPECT_EQ(list, nullptr) << c.what;
    }
    EXPECT_EQ(UF_MODL_ask_face_feats(faces_[0], nullptr), NX_status_null_argument);
    // A face no feature made: an empty list.
    const tag_t bare = body_object(kernel_block(5, 0, 0, 1, 1, 1));
    EXPECT_TRUE(face_features(faces_of(bare).at(0)).empty());
}

TEST_F(Nx_Face_Features_Test, AnInstanceAnswersItsMasterOneLevelDeep)
{
    const tag_t master = feature("SIMPLE_HOLE", {faces_[0]});
    const tag_t instance = feature("INSTANCE", {faces_[1]});
    const tag_t other = feature("INSTANCE", {faces_[2]});
    tag_t asked = NULL_TAG;
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_wrong_type); // no master yet
    EXPECT_EQ(asked, NULL_TAG);
    ASSERT_EQ(nx_set_instance_master(instance, master), 0);
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), 0);
    EXPECT_EQ(asked, master);

    // Refused: itself, an instance as master, a master made an instance, not a feature.
    EXPECT_EQ(nx_set_instance_master(other, other), NX_status_bad_value);
    EXPECT_EQ(nx_set_instance_master(other, instance), NX_status_bad_value);
    EXPECT_EQ(nx_set_instance_master(master, other), NX_status_bad_value);
    EXPECT_EQ(nx_set_instance_master(other, body_), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_master(body_, &asked), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_master(instance, nullptr), NX_status_null_argument);

    // The master deleted: the instance copies nothing that is there.
    ASSERT_EQ(UF_OBJ_delete_object(master), 0);
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_not_found);
    // NULL_TAG makes it no instance.
    ASSERT_EQ(nx_set_instance_master(instance, NULL_TAG), 0);
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_wrong_type);
}

TEST_F(Nx_Face_Features_Test, ABooleanKindIsOneOfNxsFourAndAnsweredForActiveFeaturesOnly)
{
    const tag_t f = feature("BOSS", {faces_[0]});
    int boolean = -1;
    ASSERT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), 0);
    EXPECT_EQ(boolean, 4); // a new feature combines with nothing
    for (const int kind : {6, 7, 8, 4}) {
        ASSERT_EQ(nx_set_feature_boolean(f, kind), 0) << kind;
        ASSERT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), 0);
        EXPECT_EQ(boolean, kind);
    }
    for (const int bad : {0, 5, 9, -4})
        EXPECT_EQ(nx_set_feature_boolean(f, bad), NX_status_bad_value);
    EXPECT_EQ(nx_set_feature_boolean(body_, 6), NX_status_wrong_type);

    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, f), 0);
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    boolean = -1;
    EXPECT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), NX_status_wrong_type);
    EXPECT_EQ(boolean, -1);
    UF_MODL_delete_list(&list);
}

TEST_F(Nx_Face_Features_Test, InjectedFailuresAnswerTheCalls)
{
    const tag_t f = feature("BLOCK", faces_);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_face_feats=ifail:947004@1;"
                               "UF_MODL_ask_feature_boolean=ifail:947017@1"),
              0);
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_face_feats(faces_[0], &list), NX_status_bad_value);
    EXPECT_EQ(list, nullptr);
    int boolean = 0;
    EXPECT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), NX_status_kernel_failed);
    // The next uses answer as before.
    EXPECT_EQ(face_features(faces_[0]), (std::vector<tag_t>{f}));
}

} // namespace
