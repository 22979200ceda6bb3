// The trimming objects of a TRIM_SHT: its planes and datum planes among the references, each
// added beyond the parents the lists were once sized for; faces only traced, dead ones an error;
// other references unsupported.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/read/form_features/trim_patch.h"
#include "tests/nx/read/form_features/trim_patch_fixture.h"

using namespace trim_patch_test;

namespace {

class Trimming_Objects : public Trim_Patch_Test {
protected:
    struct Found {
        std::vector<tag_t> tags;
        std::vector<int> types;
        int n = -1;
        std::string log;
    };
    // The search, and the first `room` entries of both lists.
    Found search(std::vector<Feat_struc>* feats, tag_t trim, size_t room)
    {
        Found f;
        tag_t* tags = nullptr;
        int* types = nullptr;
        f.log = messages([&] {
            get_trimming_objects(trim, index_of(*feats, trim), feats->data(),
                                 static_cast<int>(feats->size()), &f.n, &tags, &types);
        });
        if (tags != nullptr && types != nullptr) {
            f.tags.assign(tags, tags + room);
            f.types.assign(types, types + room);
        }
        std::free(tags);
        std::free(types);
        return f;
    }
    tag_t plane_at(double z)
    {
        const double origin[3] = {0, 0, z}, normal[3] = {0, 0, 1};
        tag_t plane = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_plane(origin, normal, &plane), 0);
        return plane;
    }
};

// No parents and four references: both planes are added (the lists hold the parents and the
// references), the rest of the room unfilled; the face is traced, the body unsupported.
TEST_F(Trimming_Objects, ReferencesBeyondTheParentsAreAddedAndTheRestLeftUnfilled)
{
    tag_t body = NULL_TAG;
    block(0, 0, 0, "100", "50", "20", &body);
    const tag_t top = face_at(body, 2, 20);
    const tag_t low = plane_at(5), high = plane_at(15);
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET);
    references(trim, {low, top, high, body}, {" Trim Face  for ", " Face  for ", "P", "Body"});
    if (HasFatalFailure()) return;
    std::vector<Feat_struc> feats = records({trim});
    ASSERT_TRUE(feats[0].parent_tags.empty());
    const Found f = search(&feats, trim, 4);
    ASSERT_EQ(f.n, 2) << f.log;
    EXPECT_EQ(f.tags, (std::vector<tag_t>{low, high, NULL_TAG, NULL_TAG}));
    EXPECT_EQ(f.types, (std::vector<int>{UF_plane_type, UF_plane_type, -1, -1}));
    EXPECT_TRUE(has(f.log, "<FEAT> - Origin : 0.000000 : 0.000000 : 15.000000\n")) << f.log;
    EXPECT_TRUE(has(f.log, "<FEAT> - Face type : ")) << "the alive face traced";
    EXPECT_TRUE(
        has(f.log, "<FEAT> : Unsupported parent id " + std::to_string(body) + " string Body\n"))
        << f.log;
    EXPECT_TRUE(has(f.log, "<FEAT> - TRIM_SHT feature " + std::to_string(trim) +
                               " No. of ref parents = 4\n"))
        << f.log;
}

// A datum plane reference needs the DATUM_PLANE feature among the parents; a face the model no
// longer holds is an error and no trimming object.
TEST_F(Trimming_Objects, ADatumPlaneWithoutItsFeatureOrADeadFaceAddsNothing)
{
    tag_t body = NULL_TAG;
    block(0, 0, 0, "100", "50", "20", &body);
    const tag_t top = face_at(body, 2, 20);
    tag_t cut = NULL_TAG;
    double corner[3] = {-10, -10, 10};
    char* lengths[3] = {text("120"), text("70"), text("20")};
    tag_t datum = NULL_TAG;
    datum_plane_feature(10, &datum);
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET);
    references(trim, {datum, top}, {"Datum", " Face  for "});
    if (HasFatalFailure()) return;
    ASSERT_EQ(UF_MODL_create_block1(UF_NEGATIVE, corner, lengths, &cut), 0);
    ASSERT_NE(UF_OBJ_ask_status(top), UF_OBJ_ALIVE) << "the cut took the top face";
    std::vector<Feat_struc> feats = records({trim});
    const Found f = search(&feats, trim, 2);
    EXPECT_EQ(f.n, 0) << f.log;
    EXPECT_EQ(f.types, (std::vector<int>{-1, -1}));
    EXPECT_TRUE(has(f.log, "<FEAT> : Datum plane feature for parent " + std::to_string(datum) +
                               " string Datum not found\n"))
        << f.log;
    EXPECT_TRUE(has(f.log, "<FEAT> - ERROR - face " + std::to_string(top) + " is NOT ALIVE\n"))
        << f.log;
    EXPECT_TRUE(has(f.log, "<FEAT> - Feature " + std::to_string(trim) + " - suppress status = "))
        << f.log;
}

TEST_F(Trimming_Objects, ASearchWithoutItsRecordFindsNothing)
{
    const tag_t trim = feat(NX_FEATURE_TRIM_SHEET);
    int n = 5;
    tag_t stale_tag = 1;
    int stale_type = 1;
    tag_t* tags = &stale_tag;
    int* types = &stale_type;
    const std::string log =
        messages([&] { get_trimming_objects(trim, 0, nullptr, 0, &n, &tags, &types); });
    EXPECT_EQ(n, 0);
    EXPECT_EQ(tags, nullptr);
    EXPECT_EQ(types, nullptr);
    EXPECT_TRUE(has(log, "searched without its record")) << log;
}

} // namespace
