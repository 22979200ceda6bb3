// Face features: the features that made a face in creation order (suppressed and deleted ones
// left out), the master of an instance, and a feature's Boolean kind (active features only).
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_uf_face_features.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::faces_of;
using nx_bodies_test::kernel_block;
using nx_bodies_test::take_items;

namespace {

// Makes features that claim faces of one block and checks what can be asked back: a face's
// features, an instance's master and a feature's Boolean kind. The fixture gives each test a new
// part with a six-faced body and no features; feature() records which faces a feature made, and
// face_features() reads the link from the face's side. Later tests change that state by
// suppressing, deleting or relinking features, then ask again. The last ones take master and
// Boolean kind through a saved file and through part text, where bad values must stop the load.
class Nx_Face_Features_Test : public Nx_Test {
protected:
    // The face count is fatal because the tests index faces_ directly; a fatal failure in SetUp
    // keeps the test body from running.
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("face_feats.prt");
        body_ = body_object(kernel_block(0, 0, 0, 1, 1, 1));
        faces_ = faces_of(body_);
        ASSERT_EQ(faces_.size(), 6u);
    }

    // The spec only points into the vector, which must therefore outlive the create call; a braced
    // list passed by a test lives until that statement ends. An empty list gives a feature that
    // made no face.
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

    // Expects the call to succeed, so tests of refusals call UF_MODL_ask_face_feats directly
    // instead.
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
    // Claims faces 2 and 3 while the hole claims face 2 alone, so face 3 must answer block and
    // blend without the hole between them.
    const tag_t blend = feature("BLEND", {faces_[2], faces_[3]});
    // Made no face, so its tag must turn up in none of the answers below.
    feature("DATUM_PLANE", {});
    EXPECT_EQ(face_features(faces_[0]), (std::vector<tag_t>{block}));
    EXPECT_EQ(face_features(faces_[2]), (std::vector<tag_t>{block, hole, blend}));
    EXPECT_EQ(face_features(faces_[3]), (std::vector<tag_t>{block, blend}));

    // A suppressed feature made nothing that is there, and a deleted one is gone.
    uf_list_p_t list = nullptr;
    // Suppressing takes a list even for one feature. The same list serves to unsuppress it, so it
    // is deleted only after that.
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, hole), 0);
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    EXPECT_EQ(face_features(faces_[2]), (std::vector<tag_t>{block, blend}));
    ASSERT_EQ(UF_MODL_unsuppress_feature(list), 0);
    UF_MODL_delete_list(&list);
    ASSERT_EQ(UF_OBJ_delete_object(blend), 0);
    // Checks two changes at once: the hole is back after unsuppressing, and the deleted blend is
    // gone.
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
    // The first three are live objects of another type and answer wrong_type; a tag that names no
    // object answers bad_tag.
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
    // The second block was made after SetUp and no feature was given its faces, so success with
    // nothing listed is the right answer, not an error.
    EXPECT_TRUE(face_features(faces_of(bare).at(0)).empty());
}

TEST_F(Nx_Face_Features_Test, AnInstanceAnswersItsMasterOneLevelDeep)
{
    const tag_t master = feature("SIMPLE_HOLE", {faces_[0]});
    const tag_t instance = feature("INSTANCE", {faces_[1]});
    const tag_t other = feature("INSTANCE", {faces_[2]});
    tag_t asked = NULL_TAG;
    // Being of kind INSTANCE is not enough: until a master is set, the feature is answered as no
    // instance.
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_wrong_type); // no master yet
    EXPECT_EQ(asked, NULL_TAG);
    ASSERT_EQ(nx_set_instance_master(instance, master), 0);
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), 0);
    EXPECT_EQ(asked, master);

    // Refused: itself, an instance as master, a master made an instance, not a feature.
    EXPECT_EQ(nx_set_instance_master(other, other), NX_status_bad_value);
    // The instance already has a master, so accepting it as one would make a chain from other
    // through instance to master.
    EXPECT_EQ(nx_set_instance_master(other, instance), NX_status_bad_value);
    // The same chain from the other end: instance already points at master, so master may not be
    // given a master of its own.
    EXPECT_EQ(nx_set_instance_master(master, other), NX_status_bad_value);
    EXPECT_EQ(nx_set_instance_master(other, body_), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_ask_master(body_, &asked), NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_ask_master(instance, nullptr), NX_status_null_argument);

    // The master deleted: the instance copies nothing that is there.
    ASSERT_EQ(UF_OBJ_delete_object(master), 0);
    // The link is still remembered though its target is gone, which is why this is not_found and
    // not the wrong_type of a feature without a master.
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_not_found);
    // NULL_TAG makes it no instance.
    ASSERT_EQ(nx_set_instance_master(instance, NULL_TAG), 0);
    // Clearing the link works even with the master deleted, and brings back the answer given
    // before a master was set.
    EXPECT_EQ(UF_MODL_ask_master(instance, &asked), NX_status_wrong_type);
}

TEST_F(Nx_Face_Features_Test, ABooleanKindIsOneOfNxsFourAndAnsweredForActiveFeaturesOnly)
{
    const tag_t f = feature("BOSS", {faces_[0]});
    int boolean = -1;
    ASSERT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), 0);
    EXPECT_EQ(boolean, 4); // a new feature combines with nothing
    // Each kind differs from the one before it, starting from 4, so a setter that stored nothing
    // would fail on the first pass.
    for (const int kind : {6, 7, 8, 4}) {
        ASSERT_EQ(nx_set_feature_boolean(f, kind), 0) << kind;
        ASSERT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), 0);
        EXPECT_EQ(boolean, kind);
    }
    // Tries a value inside the gap between 4 and 6, one on either side of the range, and a good
    // kind with its sign turned.
    for (const int bad : {0, 5, 9, -4})
        EXPECT_EQ(nx_set_feature_boolean(f, bad), NX_status_bad_value);
    // Kind 6 is valid, so the refusal is due to the body not being a feature.
    EXPECT_EQ(nx_set_feature_boolean(body_, 6), NX_status_wrong_type);

    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, f), 0);
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    // Reset so that the check below can show a refused call leaves the output alone, unlike
    // UF_MODL_ask_face_feats, which nulls its list.
    boolean = -1;
    EXPECT_EQ(UF_MODL_ask_feature_boolean(f, &boolean), NX_status_wrong_type);
    EXPECT_EQ(boolean, -1);
    UF_MODL_delete_list(&list);
}

TEST_F(Nx_Face_Features_Test, InjectedFailuresAnswerTheCalls)
{
    const tag_t f = feature("BLOCK", faces_);
    // Each fault is set for the first use of its call, so the later face_features() reaches the
    // normal path again.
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

TEST_F(Nx_Face_Features_Test, MasterAndBooleanKindAreKeptThroughSaveAndReopen)
{
    const tag_t master = feature("SIMPLE_HOLE", {faces_[0]});
    const tag_t instance = feature("INSTANCE", {faces_[1]});
    const tag_t plain = feature("BLOCK", faces_);
    ASSERT_EQ(nx_set_instance_master(instance, master), 0);
    ASSERT_EQ(nx_set_feature_boolean(master, NX_FEATURE_BOOLEAN_SUBTRACT), 0);
    ASSERT_EQ(nx_set_feature_boolean(instance, NX_FEATURE_BOOLEAN_INTERSECT), 0);
    // Ids are taken before the part is closed, since they are written with the objects and can
    // identify the features after reopening, when new tags are looked up.
    const int ids[3] = {nx_bodies_test::object_id(master), nx_bodies_test::object_id(instance),
                        nx_bodies_test::object_id(plain)};
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("face_feats.prt").c_str(), &part, &status), 0);
    std::vector<tag_t> tags(3, NULL_TAG);
    // Sorts the reopened features back into the order of ids: master, instance, plain. The order
    // in which the part lists them does not matter.
    for (tag_t t : nx_test::objects_of_type(part, UF_feature_type))
        for (int i = 0; i < 3; ++i)
            if (nx_bodies_test::object_id(t) == ids[i]) tags[i] = t;
    int boolean = 0;
    tag_t asked = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_master(tags[1], &asked), 0);
    EXPECT_EQ(asked, tags[0]);
    EXPECT_EQ(UF_MODL_ask_master(tags[0], &asked), NX_status_wrong_type);
    // The kinds set before saving, subtract and intersect, read back as 7 and 8; the plain feature
    // never had one set and keeps the default 4.
    const int expected[3] = {7, 8, 4};
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(UF_MODL_ask_feature_boolean(tags[i], &boolean), 0) << i;
        EXPECT_EQ(boolean, expected[i]) << i;
    }
    // The face still lists the features that made it.
    const std::vector<tag_t> faces = faces_of(nx_test::objects_of_type(part, UF_solid_type).at(0));
    // Face 1 was claimed by the instance and by the plain block, in that order of creation; the
    // master made face 0 only.
    EXPECT_EQ(face_features(faces.at(1)), (std::vector<tag_t>{tags[1], tags[2]}));
}

TEST_F(Nx_Face_Features_Test, APartFileWithABadMasterOrBooleanKindIsRefused)
{
    struct Case {
        std::string line;
        std::string error;
    };
    // The shared start of record 3; each case appends one bad attribute, so the expected message
    // can have no other cause.
    const std::string head = "feature id=3 kind=\"INSTANCE\" inputs= parameters= objects= body=@0";
    const Case cases[] = {
        {head + " boolean=5", "bad feature Boolean kind"},
        {head + " boolean=-7", "bad feature Boolean kind"},
        {head + " master=@3", "@3 names no master feature"},
        {head + " master=@1", "@1 names no master feature"}, // a point
        {head + " master=@9", "@9 names no master feature"},
        {head + " master=@2", "@2 names no master feature"}, // an instance itself
    };
    for (const Case& c : cases) {
        // Record 2 names master @4, which stands later in the text, so masters must be resolved
        // after the records are read. This also makes feature 2 an instance, as the @2 case needs.
        const std::vector<std::string> records = {
            "point id=1 at=0,0,0",
            "feature id=2 kind=\"INSTANCE\" inputs= parameters= objects= body=@0 master=@4", c.line,
            "feature id=4 kind=\"SIMPLE_HOLE\" inputs= parameters= objects= body=@0 boolean=7"};
        const std::string text = nx_test::part_file("w", 10, records);
        // Not NULL_TAG at the start, so the check below shows that a refused load clears it.
        tag_t part = 1;
        std::string message;
        EXPECT_EQ(
            nx_load_part_text(text.data(), text.size(), path("w.prt").c_str(), &part, &message),
            NX_status_file_damaged)
            << c.line;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(c.error), std::string::npos) << c.line << ": " << message;
    }
    // The same records with a good third feature load, master and kind as written.
    const std::vector<std::string> good = {
        "point id=1 at=0,0,0",
        "feature id=2 kind=\"INSTANCE\" inputs= parameters= objects= body=@0 master=@4",
        head + " boolean=4",
        "feature id=4 kind=\"SIMPLE_HOLE\" inputs= parameters= objects= body=@0 boolean=7"};
    const std::string text = nx_test::part_file("w", 10, good);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path("w2.prt").c_str(), &part, &message),
              0)
        << message;
    std::vector<tag_t> features = nx_test::objects_of_type(part, UF_feature_type);
    // Fatal because the checks below index by position: features[0] is id 2 and features[2] is id
    // 4, its master.
    ASSERT_EQ(features.size(), 3u);
    tag_t master = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_master(features[0], &master), 0);
    EXPECT_EQ(master, features[2]);
    int boolean = 0;
    ASSERT_EQ(UF_MODL_ask_feature_boolean(features[2], &boolean), 0);
    EXPECT_EQ(boolean, 7);
    // The part fuzz target's seed of these fields loads.
    const std::string seed =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/features.prt");
    // Still holds the tag of the part loaded above; without this reset the last check could pass
    // on that old tag.
    part = NULL_TAG;
    EXPECT_EQ(nx_load_part_text(seed.data(), seed.size(), "features.prt", &part, &message), 0)
        << message;
    EXPECT_NE(part, NULL_TAG);
}

} // namespace
