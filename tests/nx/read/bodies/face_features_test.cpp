// A read face's links to its feature primitives: each feature of the face (an instance's master in
// its place) found among the slots or read when missing, the ids on the face as FACE_FEATURE_ATTR
// only in a debugging run, and any failed request ending the face without an attribute.
#include "tests/nx/read/bodies/ps_bodies_test_support.h"

#include <vector>

#include "gco/store/attributes.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_face_features.h"
#include "store_ops/operations/feature_attributes.h"
#include "tests/platform/nx/nx_bodies_fixture.h"

using namespace ps_bodies_test;

namespace {

class Face_Features_Test;
// The running test, for read_feature: that is a static function, because the call table holds a
// plain pointer, and so it has no object of its own. It is set only between SetUp and TearDown.
Face_Features_Test* current = nullptr;

// A cube whose faces are given features by the test. feature() makes one in NX, attach() runs the
// code under test on one face slot, and attribute_of() reads back what was linked. Features that
// have no primitive among the slots go to read_feature, which notes them in read_.
class Face_Features_Test : public Ps_Bodies_Test {
protected:
    void SetUp() override
    {
        Ps_Bodies_Test::SetUp();
        current = this;
        feature_history_calls.read_single_feature = read_feature;
        // Set in the structure directly, without the environment variable: the attribute and the
        // <FEAT> lines depend on it.
        nx_reader_environment.debug = true;
        body_ = cube(0, 0, 0, 10, 10, 10);
        faces_ = nx_bodies_test::faces_of(body_);
        // The tests index the faces up to 3, so a wrong count has to stop here.
        ASSERT_EQ(faces_.size(), 6u);
        face_slot_ = slot_of(GCO_FACE, static_cast<int>(faces_[0]));
    }
    void TearDown() override
    {
        feature_history_calls = default_feature_history_calls();
        nx_reader_environment = Nx_Reader_Environment{};
        nx_reader_state.single_feature_mode = 0;
        current = nullptr;
        Ps_Bodies_Test::TearDown();
    }

    // The stand-in feature reader: a primitive of the feature appended, unless told to read
    // nothing; the flag and the feature noted.
    static int read_feature(tag_t feature, int, GCO_Data*, int, int* count, int, int*)
    {
        // Noted before the early return, so that an attempt that reads nothing is counted as well.
        current->read_.push_back(feature);
        // The mode has to be sampled during the call, since the caller switches it off again
        // afterwards.
        current->flag_seen_.push_back(nx_reader_state.single_feature_mode);
        if (current->read_nothing_) return -1;
        // The addresses are compared, not the values: the caller must hand on the block's own
        // counter, or it would not see the slot added here.
        EXPECT_EQ(count, &current->block_.num_ents);
        // The slot carries the feature's tag, by which a later face finds it without another read.
        current->slot_of(GCO_PSOL, static_cast<int>(feature));
        return 0;
    }

    // Makes a feature of the given kind on the cube that owns the given faces. The list is taken
    // by value, so the pointer put into the specification stays good until the feature is created.
    tag_t feature(const char* kind, std::vector<tag_t> made)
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

    std::string attach(int face_slot, tag_t face)
    {
        return messages([&] {
            // The count is passed by address because a feature read during the call adds a slot to
            // the block.
            add_face_feature_attribute_ug(face_slot, face, 2, slots(), block_.max_ents,
                                          &block_.num_ents, 5, &merge_);
        });
    }

    // The FACE_FEATURE_ATTR ids of the slot; empty without the attribute.
    std::vector<int> attribute_of(int id)
    {
        int row = -1;
        if (find_attribute(slots(), id, GCO_ATTR_FACE_FEATURES_CODE, &row) != 0) return {};
        int32_t v[16];
        // Goes in as the room in v and comes back as the number of values; the faces here have two
        // features at most.
        int n = 16;
        EXPECT_EQ(get_int_attribute_values(slots(), id, row, &n, v), 0);
        return std::vector<int>(v, v + n);
    }

    tag_t body_ = NULL_TAG;
    std::vector<tag_t> faces_;
    int face_slot_ = -1;
    std::vector<tag_t> read_;
    // Runs parallel to read_: one entry for each feature asked for.
    std::vector<bool> flag_seen_;
    bool read_nothing_ = false;
};

TEST_F(Face_Features_Test, FeaturesFoundOrReadAreLinkedInFaceFeatureOrderAndAnInstanceByItsMaster)
{
    // The first face ends up with the block and the instance, the second with the block and the
    // hole. As the instance stands for the hole, both faces must lead to the same two primitives.
    const tag_t block = feature("BLOCK", faces_);
    const tag_t hole = feature("SIMPLE_HOLE", {faces_[1]});
    const tag_t instance = feature("INSTANCE", {faces_[0]});
    ASSERT_EQ(nx_set_instance_master(instance, hole), 0);
    ASSERT_EQ(nx_set_feature_boolean(hole, NX_FEATURE_BOOLEAN_SUBTRACT), 0);
    const int block_primitive = slot_of(GCO_PSOL, static_cast<int>(block));
    slot_of(GCO_PSOL, static_cast<int>(instance)); // the instance's own never counts
    const std::string log = attach(face_slot_, faces_[0]);
    // The block's primitive was there; the hole (the instance's master) was read, with the flag
    // set only while it was.
    ASSERT_EQ(read_, (std::vector<tag_t>{hole}));
    EXPECT_EQ(flag_seen_, (std::vector<bool>{true}));
    EXPECT_FALSE(nx_reader_state.single_feature_mode);
    // The hole's primitive was the last slot added, so its id is the count less one; it is taken
    // before the second face adds another.
    const int hole_primitive = block_.num_ents - 1;
    EXPECT_EQ(attribute_of(face_slot_), (std::vector<int>{block_primitive, hole_primitive}));
    EXPECT_NE(log.find("<FEAT> : Face tag " + std::to_string(faces_[0]) + " Features Count 2 "),
              std::string::npos)
        << log;
    // The log names the feature as the face has it, the instance, while the id linked is its
    // master's.
    EXPECT_NE(log.find("Type = INSTANCE Name = INSTANCE("), std::string::npos) << log;
    EXPECT_NE(log.find(" Gco id = " + std::to_string(block_primitive)), std::string::npos);
    EXPECT_NE(log.find(" Gco id = NOT FOUND"), std::string::npos);
    EXPECT_NE(log.find("<FEAT> : Read Gco id = " + std::to_string(hole_primitive)),
              std::string::npos);
    EXPECT_NE(log.find("<FEAT> : Adding FACE_FEATURE_ATTR to Face " + std::to_string(face_slot_)),
              std::string::npos);

    // A second face of the same features finds both without reading again.
    read_.clear();
    // Here the hole is the face's own feature and not reached through an instance.
    const int second = slot_of(GCO_FACE, static_cast<int>(faces_[1]));
    attach(second, faces_[1]);
    EXPECT_TRUE(read_.empty());
    EXPECT_EQ(attribute_of(second), (std::vector<int>{block_primitive, hole_primitive}));
}

TEST_F(Face_Features_Test, WithoutTheDebugVariableThePrimitivesAreReadButNoFaceIsLinked)
{
    nx_reader_environment.debug = false;
    const tag_t block = feature("BLOCK", faces_);
    const int before = block_.num_ents;
    const std::string log = attach(face_slot_, faces_[0]);
    EXPECT_EQ(read_, (std::vector<tag_t>{block}));
    // One slot more: the primitive is read in any run, and only the link on the face waits for
    // debugging.
    EXPECT_EQ(block_.num_ents, before + 1);
    EXPECT_TRUE(attribute_of(face_slot_).empty());
    EXPECT_EQ(log.find("<FEAT>"), std::string::npos) << log;
}

TEST_F(Face_Features_Test, AFeatureNotReadAndAFaceWithoutFeaturesLeaveNoAttribute)
{
    read_nothing_ = true;
    // Only the first face gets the feature, which leaves the fourth one bare for the second half.
    feature("BLOCK", {faces_[0]});
    const int before = block_.num_ents;
    attach(face_slot_, faces_[0]);
    EXPECT_EQ(read_.size(), 1u);
    EXPECT_EQ(block_.num_ents, before);
    EXPECT_TRUE(attribute_of(face_slot_).empty());

    read_.clear();
    const int bare = slot_of(GCO_FACE, static_cast<int>(faces_[3]));
    const std::string log = attach(bare, faces_[3]);
    EXPECT_TRUE(read_.empty());
    EXPECT_TRUE(attribute_of(bare).empty());
    // Neither the unread feature nor the bare face counts as a failed read.
    EXPECT_EQ(run_status.read_status, 0);
    EXPECT_NE(log.find("Features Count 0 "), std::string::npos) << log;
}

// A fault to inject, written as the request, its failure code and, after the @, which call of it
// fails, with the text expected behind "ERROR : ".
struct Failure_Case {
    const char* faults;
    const char* message;
};

TEST_F(Face_Features_Test, AnyFailedRequestEndsTheFaceWithoutAnAttribute)
{
    // The second feature is an instance, so that every request is made for it.
    const tag_t block = feature("BLOCK", faces_);
    const tag_t hole = feature("SIMPLE_HOLE", {faces_[1]});
    const tag_t instance = feature("INSTANCE", {faces_[0]});
    ASSERT_EQ(nx_set_instance_master(instance, hole), 0);
    // Both primitives are in place beforehand, so nothing has to be read, and a missing attribute
    // can only come from the failed request.
    slot_of(GCO_PSOL, static_cast<int>(block));
    slot_of(GCO_PSOL, static_cast<int>(hole));
    // @2 aims at the second feature, when the block has already been dealt with. The master is
    // asked for instances only, so its first call already belongs to the second feature.
    const Failure_Case cases[] = {
        {"UF_MODL_ask_face_feats=ifail:947004@1", "Failure to ask face features"},
        {"UF_MODL_ask_list_count=ifail:947004@1", "Failure to ask face feature count"},
        {"UF_MODL_ask_list_item=ifail:947004@2", "Failure to ask face feature list item"},
        {"UF_MODL_ask_feat_type=ifail:947004@2", "Failure to ask feature type"},
        {"UF_MODL_ask_master=ifail:947004@1", "Failure to ask master feature of INSTANCE"},
        {"UF_MODL_ask_feat_name=ifail:947004@2", "Failure to ask feature name"},
        {"UF_MODL_ask_feature_boolean=ifail:947004@2", "Failure to ask feature boolean status"},
    };
    for (const Failure_Case& c : cases) {
        const int face = slot_of(GCO_FACE, static_cast<int>(faces_[0]));
        ASSERT_EQ(nx_inject_faults(c.faults), 0) << c.faults;
        const std::string log = attach(face, faces_[0]);
        nx_clear_faults();
        EXPECT_NE(log.find(std::string("ERROR : ") + c.message), std::string::npos)
            << c.faults << "\n"
            << log;
        // In the @2 cases the block had been found before the failure, and it is still not linked:
        // a face gets all its ids or no attribute.
        EXPECT_TRUE(attribute_of(face).empty()) << c.faults;
        EXPECT_TRUE(read_.empty()) << c.faults;
    }
    // Without faults the same face is linked to both.
    const int face = slot_of(GCO_FACE, static_cast<int>(faces_[0]));
    // The counter-check: the same features do give two ids, so the empty results above are due to
    // the faults.
    attach(face, faces_[0]);
    EXPECT_EQ(attribute_of(face).size(), 2u);
}

TEST_F(Face_Features_Test, ABodyReadWithFaceFeaturesLinksEveryMappedFace)
{
    const tag_t block = feature("BLOCK", faces_);
    const int primitive = slot_of(GCO_PSOL, static_cast<int>(block));
    catia4_solid_settings.face_feat_attr = 1;
    // Slots from here on are the read's own; the face slot made in SetUp lies before them and
    // would make a seventh face.
    const int first = block_.num_ents;
    std::string log;
    ASSERT_EQ(read(body_, 0, 0, &log), 0) << log;
    const std::vector<int> faces = ids_of(GCO_FACE, first);
    ASSERT_EQ(faces.size(), 6u);
    // The block owns all six faces and is their only feature, so each face carries the same single
    // id.
    for (const int id : faces) EXPECT_EQ(attribute_of(id), (std::vector<int>{primitive})) << id;
    EXPECT_TRUE(read_.empty());
    EXPECT_EQ(run_status.read_status, 0);
}

} // namespace
