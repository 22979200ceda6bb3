// The FLANGE fixture on a block 100 x 50 x 20: a planar face swept out along its outward normal
// and united with the body (volumes by hand), the faces it made, its attachment face as its
// reference parent, gone from the body while the flange is active and back while it is
// suppressed, replayed after an expression edit, what it refuses, and the feature saved and
// reopened in another process and checked by the part loader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_assembly_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

using nx_test::objects_of_type;

constexpr double pi = 3.14159265358979323846;
// The first factor is a double, so the product is 100000.0; the tests add or subtract worked
// volumes from this baseline.
constexpr double block_volume = 100.0 * 50 * 20;

// The modelling calls take their number texts as char*, so a literal needs the cast. This holds
// only while the callee reads the text: writing through the returned pointer would be undefined
// behaviour.
char* text(const char* s)
{
    return const_cast<char*>(s);
}

// Consumes the list: once its items are copied out, it is deleted here, so callers must not delete
// or read it again. A null list gives an empty vector, and an item that can't be read is skipped,
// so the result can be shorter than the list's count.
std::vector<tag_t> items_of(uf_list_p_t list)
{
    std::vector<tag_t> items;
    int n = 0;
    if (list == nullptr || UF_MODL_ask_list_count(list, &n) != 0) return items;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        if (UF_MODL_ask_list_item(list, i, &t) == 0) items.push_back(t);
    }
    // This sets only the local copy of the pointer; the caller's variable still holds the old
    // address and is stale from here on.
    UF_MODL_delete_list(&list);
    return items;
}

// Asks the kernel afresh on every call, so the tests can compare the faces before and after a
// change. The check is an EXPECT because gtest's ASSERT macros can't be used in a function that
// returns a value.
std::vector<tag_t> body_faces(tag_t body)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    return items_of(list);
}

// Gives the faces credited to the feature itself, not those of its whole body: for a flange on the
// block that is one face out of six.
std::vector<tag_t> feature_faces(tag_t feature)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_feat_faces(feature, &list), 0);
    return items_of(list);
}

bool holds(const std::vector<tag_t>& tags, tag_t t)
{
    return std::find(tags.begin(), tags.end(), t) != tags.end();
}

// The six values are the least x, y, z and then the greatest x, y, z. They start as NAN so that a
// failed query can't pass for a real box: every comparison with NAN is false, so face_in_plane
// finds no match and EXPECT_NEAR fails.
std::vector<double> box_of(tag_t object)
{
    std::vector<double> box(6, NAN);
    EXPECT_EQ(UF_MODL_ask_bounding_box(object, box.data()), 0);
    return box;
}

// The face of the body lying in the plane where coordinate axis is at (NULL_TAG: none).
tag_t face_in_plane(tag_t body, int axis, double at)
{
    for (tag_t f : body_faces(body)) {
        // A face lies in the plane when its box has no thickness along the axis and sits at the
        // value. For axis 2 at 20, the block's top has b[2] = b[5] = 20 and matches, while a side
        // has b[2] = 0 and b[5] = 20 and does not. The first match is returned.
        const std::vector<double> b = box_of(f);
        if (std::fabs(b[axis] - at) < 1e-6 && std::fabs(b[3 + axis] - at) < 1e-6) return f;
    }
    return NULL_TAG;
}

// The feature's reference parents as "tag:description" lines.
std::string parents_of(tag_t feature)
{
    tag_t* parents = nullptr;
    char** descriptions = nullptr;
    int count = 0;
    // The "?" contains no colon, so a failed query can't equal any expected parent line.
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents, &descriptions, &count) != 0)
        return "?";
    std::string out;
    for (int i = 0; i < count; ++i) {
        // The tag comes first, so comparing two of these texts also checks that the parent is the
        // same object and not just one of the same description. Each description is freed here,
        // and the two arrays that held them after the loop.
        out += std::to_string(parents[i]) + ":" + descriptions[i] + "\n";
        UF_free(descriptions[i]);
    }
    UF_free(parents);
    UF_free(descriptions);
    return out;
}

// The caller owns the list and has to delete it, as set_suppressed does.
uf_list_p_t list_of(tag_t t)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

// Returns the status of the suppress or unsuppress call, 0 on success. The status is kept in a
// variable so that the list is deleted whichever call ran and whether or not it failed.
int set_suppressed(tag_t feature, bool suppressed)
{
    uf_list_p_t list = list_of(feature);
    const int status =
        suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

class NxFlange : public Nx_Test {
protected:
    // The part, the block's feature and the solid it made. make_block overwrites all three, so
    // tags read from them earlier belong to the previous part.
    tag_t part_ = NULL_TAG, block_ = NULL_TAG, body_ = NULL_TAG;

    void SetUp() override
    {
        Nx_Test::SetUp();
        make_block("flange.prt");
    }

    // Puts the block's corner at the origin, so its faces lie at x = 0 and 100, y = 0 and 50, z =
    // 0 and 20, the planes the tests search for. A failed ASSERT leaves only this function; the
    // calling test runs on.
    void make_block(const char* name)
    {
        part_ = new_part(name);
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("50"), text("20")};
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(block_, &body_), 0);
    }

    // Searched for on each call, not stored: it gives NULL_TAG while a flange covers the plane z =
    // 20, and the attachment face again once the flange is gone. Tests that need the original tag
    // save it first.
    tag_t top() const { return face_in_plane(body_, 2, 20); }
};

// The kernel merges the flange's sides with the block's sides in their planes: the block's side
// faces (the same objects) run on up to the flange's top, the one face the flange adds.
TEST_F(NxFlange, AFlangeOnTheTopFaceAddsItsVolumeAndItsTop)
{
    const tag_t attachment = top();
    ASSERT_NE(attachment, NULL_TAG);
    // The sides are gathered before the flange is made, so the loop further down can show that the
    // very same tags are still faces of the body. Six faces less the top and the bottom leave
    // four.
    std::vector<tag_t> sides;
    for (tag_t f : body_faces(body_))
        if (f != attachment && f != face_in_plane(body_, 2, 0)) sides.push_back(f);
    ASSERT_EQ(sides.size(), 4u);
    tag_t flange = NULL_TAG;
    // The text "h=5" both names an expression h and gives it the value 5, which lets other tests
    // edit the height through h.
    ASSERT_EQ(nx_create_flange(attachment, "h=5", &flange), 0);
    // The height grows from 20 to 25: 100 x 50 x 25 = 125000.
    EXPECT_NEAR(body_volume_mm3(body_), 100.0 * 50 * 25, 1e-6);
    tag_t body = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_feat_body(flange, &body), 0);
    EXPECT_EQ(body, body_) << "the body changed in place";
    const tag_t lid = face_in_plane(body_, 2, 25);
    ASSERT_NE(lid, NULL_TAG);
    EXPECT_EQ(feature_faces(flange), std::vector<tag_t>{lid});
    const std::vector<double> b = box_of(lid);
    const double whole_top[6] = {0, 0, 25, 100, 50, 25};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(b[k], whole_top[k], 1e-9) << k;
    for (tag_t side : sides) {
        EXPECT_TRUE(holds(body_faces(body_), side));
        EXPECT_NEAR(box_of(side)[5], 25, 1e-9) << "a side runs on up to the flange's top";
    }
    // The attachment face is no face of the body while the flange stands on it.
    const std::vector<tag_t> faces = body_faces(body_);
    // The count is unchanged because one face left and one came: the attachment face at z = 20
    // went, the lid at z = 25 took its place, and the four sides and the bottom stayed.
    EXPECT_EQ(faces.size(), 6u);
    EXPECT_FALSE(holds(faces, attachment));
    // No face at all is left at z = 20, so the flange meets the block without a ledge or an inner
    // wall.
    EXPECT_EQ(face_in_plane(body_, 2, 20), NULL_TAG);
    char* type = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_type(flange, &type), 0);
    EXPECT_STREQ(type, "FLANGE");
    UF_free(type);
    // Its parent: the attachment face, named by the feature that made it, consumed while the
    // flange stands and alive again while it is suppressed.
    const std::string parent = std::to_string(attachment) + ":Attachment Face f BLOCK(1)\n";
    // The expected text ends in the line break that parents_of adds after each parent, so equality
    // also proves there is exactly one parent.
    EXPECT_EQ(parents_of(flange), parent);
    ASSERT_EQ(set_suppressed(flange, true), 0);
    EXPECT_EQ(parents_of(flange), parent);
}

// A frustum's top: the flange's side is a cylinder on the cone's rim, no face of the body's to
// merge with, so the flange adds its side and its top.
TEST_F(NxFlange, AFlangeOnAFrustumAddsItsSideAndItsTop)
{
    // The cone starts at z = 100, well above the block's top at 20, and is made with UF_NULLSIGN,
    // so it forms a body of its own and the block can be checked as unchanged at the end.
    double origin[3] = {0, 0, 100}, up[3] = {0, 0, 1};
    char* diameters[2] = {text("40"), text("20")};
    tag_t cone = NULL_TAG, frustum = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, text("20"), diameters, up, &cone), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(cone, &frustum), 0);
    // The frustum formula pi h / 3 (R² + R r + r²) with h = 20, R = 20 and r = 10, half the
    // diameters given: the terms are 400, 200 and 100, about 14660.8 in all.
    const double cone_volume = pi * 20 / 3 * (400 + 200 + 100);
    ASSERT_NEAR(body_volume_mm3(frustum), cone_volume, 1e-3);
    tag_t flange = NULL_TAG;
    // The cone's top lies at 100 + 20 = 120. Its radius is 10, so a flange of height 5 adds pi x
    // 100 x 5, about 1570.8.
    ASSERT_EQ(nx_create_flange(face_in_plane(frustum, 2, 120), "5", &flange), 0);
    EXPECT_NEAR(body_volume_mm3(frustum), cone_volume + pi * 100 * 5, 1e-3);
    const std::vector<tag_t> made = feature_faces(flange);
    ASSERT_EQ(made.size(), 2u);
    int types[2] = {0, 0};
    for (int i = 0; i < 2; ++i) ASSERT_EQ(UF_MODL_ask_face_type(made[i], &types[i]), 0);
    // Sorting the types, and taking min and max of the two constants below, makes the check
    // independent of the order the faces come in and of which constant is the larger.
    std::sort(types, types + 2);
    EXPECT_EQ(types[0], std::min(UF_MODL_PLANAR_FACE, UF_MODL_CYLINDRICAL_FACE));
    EXPECT_EQ(types[1], std::max(UF_MODL_PLANAR_FACE, UF_MODL_CYLINDRICAL_FACE));
    EXPECT_NE(face_in_plane(frustum, 2, 125), NULL_TAG);
    EXPECT_NEAR(body_volume_mm3(body_), block_volume, 1e-6) << "the block untouched";
}

// Each case gives a face by its plane and the body's box after a flange of 5. Only one bound may
// move, and it moves away from the solid: the face at x = 0 takes the least x to -5, the one at x
// = 100 takes the greatest to 105.
TEST_F(NxFlange, AFlangeGrowsAFaceAlongItsOwnOutwardNormal)
{
    struct Case {
        const char* what;
        int axis;
        double at;
        double box[6];
    } cases[] = {
        {"the side at x = 100", 0, 100, {0, 0, 0, 105, 50, 20}},
        {"the side at x = 0", 0, 0, {-5, 0, 0, 100, 50, 20}},
        {"the bottom", 2, 0, {0, 0, -5, 100, 50, 20}},
        {"the side at y = 50", 1, 50, {0, 0, 0, 100, 55, 20}},
    };
    for (const Case& c : cases) {
        // Every case needs an unflanged block, and each uses the same part name, so the previous
        // part is closed before make_block runs again and refills body_.
        ASSERT_EQ(UF_PART_close_all(), 0);
        make_block("faces.prt");
        tag_t flange = NULL_TAG;
        ASSERT_EQ(nx_create_flange(face_in_plane(body_, c.axis, c.at), "5", &flange), 0) << c.what;
        const std::vector<double> b = box_of(body_);
        for (int k = 0; k < 6; ++k) EXPECT_NEAR(b[k], c.box[k], 1e-9) << c.what << " " << k;
        // The area of the face across the axis: 1000 for x, 2000 for y, 5000 for z. Five times
        // that is added, so the side at x = 100 gives 100000 + 5000 = 105000.
        const double area = c.axis == 0 ? 50 * 20 : c.axis == 1 ? 100 * 20 : 100 * 50;
        EXPECT_NEAR(body_volume_mm3(body_), block_volume + area * 5, 1e-6) << c.what;
    }
}

// A face with a hole: the flange keeps the hole, so the volume added is the face's area by the
// height.
TEST_F(NxFlange, AFlangeOnAFaceWithAHoleKeepsTheHole)
{
    // The cylinder runs from z = -5 to 25, past both faces of the block, so UF_NEGATIVE cuts a
    // hole right through with no face shared at either end.
    double origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    tag_t hole = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, text("30"), text("10"), up, &hole), 0);
    // The diameter 10 gives a radius squared of 25, so the hole takes pi x 25 x 20, about 1570.8,
    // out of the block.
    const double drilled = block_volume - pi * 25 * 20;
    ASSERT_NEAR(body_volume_mm3(body_), drilled, 1e-3);
    tag_t flange = NULL_TAG;
    ASSERT_EQ(nx_create_flange(top(), "5", &flange), 0);
    // The flange's section is the top less the hole, about 4921.5, so 5 mm of it adds about
    // 24607.3. A flange that closed the hole would add 25000 and fail.
    EXPECT_NEAR(body_volume_mm3(body_), drilled + (100.0 * 50 - pi * 25) * 5, 1e-3);
    // The hole's wall runs on up through the flange as the block's sides do: its top is its face.
    EXPECT_EQ(feature_faces(flange), std::vector<tag_t>{face_in_plane(body_, 2, 25)});
}

TEST_F(NxFlange, SuppressionGivesTheBlockBackWithItsTopFaceAndAnEditReplaysIt)
{
    const tag_t attachment = top();
    tag_t flange = NULL_TAG;
    ASSERT_EQ(nx_create_flange(attachment, "h=5", &flange), 0);
    // The edit changes only the expression; the flange is rebuilt by the UF_MODL_update that
    // follows. With h = 10 the body is 100 x 50 x 30 = 150000.
    ASSERT_EQ(UF_MODL_edit_exp("h=10"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(body_volume_mm3(body_), 100.0 * 50 * 30, 1e-6);
    // Kept until the last line of the test, where the flange's face after suppression and return
    // must be this same object.
    const std::vector<tag_t> made = feature_faces(flange);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NEAR(box_of(made[0])[2], 30, 1e-9) << "its top moved up with the height";
    // A height not above 0 fails the update; the model stays as it was.
    ASSERT_EQ(UF_MODL_edit_exp("h=-1"), 0);
    // The edit to -1 is itself accepted; it is the update, which replays the flange, that has to
    // report the failure.
    EXPECT_NE(UF_MODL_update(), 0);
    EXPECT_NEAR(body_volume_mm3(body_), 100.0 * 50 * 30, 1e-6);
    // Puts the height back so that the unsuppress below replays the flange with 10 and reaches
    // 150000 again.
    ASSERT_EQ(UF_MODL_edit_exp("h=10"), 0);
    ASSERT_EQ(set_suppressed(flange, true), 0);
    EXPECT_NEAR(body_volume_mm3(body_), block_volume, 1e-6);
    EXPECT_EQ(body_faces(body_).size(), 6u);
    EXPECT_EQ(top(), attachment) << "the attachment face is back, the same object";
    EXPECT_TRUE(feature_faces(flange).empty());
    ASSERT_EQ(set_suppressed(flange, false), 0);
    EXPECT_NEAR(body_volume_mm3(body_), 100.0 * 50 * 30, 1e-6);
    EXPECT_FALSE(holds(body_faces(body_), attachment));
    EXPECT_EQ(feature_faces(flange), made) << "its top the same object again";
}

// Deleted, it comes off the body as the other form features do, with the expression its text
// made.
TEST_F(NxFlange, DeletingTheFlangeTakesItsWorkAndExpressionOff)
{
    const tag_t attachment = top();
    tag_t flange = NULL_TAG;
    ASSERT_EQ(nx_create_flange(attachment, "h=5", &flange), 0);
    ASSERT_EQ(UF_OBJ_delete_object(flange), 0);
    EXPECT_NEAR(body_volume_mm3(body_), block_volume, 1e-6);
    EXPECT_EQ(top(), attachment);
    // Starts at -1, so the 0 expected below must have been written by the query. The block is
    // still there, which shows that its plain numbers "100", "50" and "20" don't count as
    // expressions of the part.
    int count = -1;
    tag_t* exps = nullptr;
    ASSERT_EQ(UF_MODL_ask_exps_of_part(part_, &count, &exps), 0);
    EXPECT_EQ(count, 0);
    UF_free(exps);
}

TEST_F(NxFlange, WhatIsNoPlanarFaceOfASolidOrNoHeightAboveZeroIsRefused)
{
    // With a radius of 5 the cylinder spans x = 145 to 155, clear of the block's end at 100, and
    // it supplies a face that is not planar.
    double origin[3] = {150, 0, 0}, up[3] = {0, 0, 1};
    tag_t cylinder = NULL_TAG, round_body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, text("10"), text("10"), up, &cylinder), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(cylinder, &round_body), 0);
    tag_t round_face = NULL_TAG;
    for (tag_t f : body_faces(round_body)) {
        int type = 0;
        if (UF_MODL_ask_face_type(f, &type) == 0 && type == UF_MODL_CYLINDRICAL_FACE)
            round_face = f;
    }
    ASSERT_NE(round_face, NULL_TAG);
    uf_list_p_t edges = nullptr;
    ASSERT_EQ(UF_MODL_ask_body_edges(body_, &edges), 0);
    // at(0) throws if the body gave no edges, where [0] on an empty vector would be undefined.
    const tag_t edge = items_of(edges).at(0);
    const tag_t face = top();
    struct Case {
        const char* what;
        tag_t face;
        const char* height;
        int status;
    } cases[] = {
        {"a cylindrical face", round_face, "5", NX_status_wrong_type},
        {"an edge", edge, "5", NX_status_wrong_type},
        {"the body", body_, "5", NX_status_wrong_type},
        {"a feature", block_, "5", NX_status_wrong_type},
        {"no object", NULL_TAG, "5", NX_status_bad_tag},
        {"a height of 0", face, "q=0", NX_status_bad_value},
        {"a negative height", face, "-3", NX_status_bad_value},
        {"a height naming no expression", face, "nothing", NX_status_bad_value},
    };
    const size_t features = objects_of_type(part_, UF_feature_type).size();
    for (const Case& c : cases) {
        // The 7 is a marker, not a real tag: finding NULL_TAG afterwards proves that the refused
        // call cleared its output and did not just leave it alone.
        tag_t flange = 7;
        EXPECT_EQ(nx_create_flange(c.face, c.height, &flange), c.status) << c.what;
        EXPECT_EQ(flange, NULL_TAG) << c.what;
    }
    tag_t flange = 7;
    EXPECT_EQ(nx_create_flange(face, nullptr, &flange), NX_status_null_argument);
    EXPECT_EQ(nx_create_flange(face, "5", nullptr), NX_status_null_argument);
    EXPECT_EQ(objects_of_type(part_, UF_feature_type).size(), features) << "nothing made";
    EXPECT_NEAR(body_volume_mm3(body_), block_volume, 1e-6);
    int count = -1;
    tag_t* exps = nullptr;
    ASSERT_EQ(UF_MODL_ask_exps_of_part(part_, &count, &exps), 0);
    EXPECT_EQ(count, 0) << "the refused q=0 made no expression";
    UF_free(exps);
    EXPECT_EQ(top(), face) << "the face is still the body's";
    // A refused call is journalled too, with its arguments, so the text must hold the face's tag
    // and the height "q=0".
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("nx_create_flange(face=" + std::to_string(face) + ", height=\"q=0\""),
              std::string::npos)
        << journal;
}

// The kernel refusing a step of the flange's tool: the status, nothing made, the block as it was.
TEST_F(NxFlange, AKernelStepRefusedMakesNothing)
{
    const tag_t face = top();
    struct Case {
        const char* faults;
        int status;
    } cases[] = {
        {"kernel_copy_body=ifail:5@1", NX_status_kernel_failed},
        {"PIERCE=ifail:5@2", NX_status_form_failed},
        {"SWEENT=ifail:5@1", NX_status_form_failed},
    };
    // Counted before any attempt, so a feature left behind by a refused one would show as a higher
    // number.
    const size_t features = objects_of_type(part_, UF_feature_type).size();
    for (const Case& c : cases) {
        ASSERT_EQ(kernel_inject_faults(c.faults), 0) << c.faults;
        tag_t flange = 7;
        // A refusal while copying the body is reported as NX_status_kernel_failed, the other two
        // as NX_status_form_failed, so callers can tell them apart.
        EXPECT_EQ(nx_create_flange(face, "h=5", &flange), c.status) << c.faults;
        EXPECT_EQ(flange, NULL_TAG) << c.faults;
        ASSERT_EQ(kernel_inject_faults(""), 0);
        EXPECT_NEAR(body_volume_mm3(body_), block_volume, 1e-6) << c.faults;
        EXPECT_EQ(top(), face) << c.faults;
        EXPECT_EQ(objects_of_type(part_, UF_feature_type).size(), features) << c.faults;
    }
    tag_t flange = NULL_TAG;
    // Uses the same text as the refused attempts, so it succeeds only if they left nothing in its
    // way.
    EXPECT_EQ(nx_create_flange(face, "h=5", &flange), 0) << "h was not left behind";
}

// The part's flanges: the volume of their body and their faces' boxes.
std::string describe(tag_t part)
{
    std::ostringstream out;
    for (tag_t f : objects_of_type(part, UF_feature_type)) {
        char* type = nullptr;
        if (UF_MODL_ask_feat_type(f, &type) != 0) continue;
        const bool flange = std::string(type) == "FLANGE";
        UF_free(type);
        if (!flange) continue;
        tag_t body = NULL_TAG;
        UF_MODL_ask_feat_body(f, &body);
        // Drops the tag and its colon, since tags needn't be equal in another process:
        // "51:Attachment Face f BLOCK(1)" becomes "Attachment Face f BLOCK(1)". With no colon,
        // find gives npos, and npos + 1 wraps to 0, so a "?" is printed whole.
        const std::string parents = parents_of(f);
        out << "flange parent " << parents.substr(parents.find(':') + 1, std::string::npos);
        out << "flange volume " << std::lround(body_volume_mm3(body)) << " faces";
        for (tag_t face : feature_faces(f))
            for (double v : box_of(face)) out << " " << v;
        // Replayed without it and with it again.
        out << " suppressed " << set_suppressed(f, true) << " "
            << std::lround(body_volume_mm3(body));
        // C++17 evaluates chained << operands from left to right, so the flange is restored before
        // the volume is read. It also leaves the part with its flange active, as it was found; the
        // save test relies on that when it saves after describing.
        out << " back " << set_suppressed(f, false) << " " << std::lround(body_volume_mm3(body))
            << "\n";
    }
    return out.str();
}

// The other process's half of the save test, which passes this suite's name to reopened_in_child.
// It uses plain TEST, so no block is made first.
TEST(NxFlangeChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxFlange", describe);
}

TEST_F(NxFlange, AFlangeIsSavedAndReopensInAnotherProcess)
{
    tag_t flange = NULL_TAG;
    ASSERT_EQ(nx_create_flange(top(), "h=5", &flange), 0);
    // Described in this process first and checked against the worked text, then used as the answer
    // the reopened part must give, so the two processes are held to the same result.
    const std::string expected = describe(part_);
    EXPECT_EQ(expected, "flange parent Attachment Face f BLOCK(1)\nflange volume 125000 faces 0 0 "
                        "25 100 50 25 suppressed 0 100000 back 0 125000\n");
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string saved = quillon_test::read_all(path("flange.prt"));
    // The height is stored as its text "h=5", not as the number 5, so the name of the expression
    // is kept in the file.
    EXPECT_NE(saved.find("kind=\"FLANGE\" sign=0 texts=\"h=5\""), std::string::npos) << saved;
    EXPECT_EQ(nx_test::reopened_in_child("NxFlangeChild", path("flange.prt"), path("child.txt")),
              expected);
}

TEST_F(NxFlange, TheSeedLoadsAndDamagedFlangeRecordsAreRefused)
{
    const std::string good =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/flange.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "seed.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(describe(part), "flange parent Attachment Face f BLOCK(1)\nflange volume 125000 "
                              "faces 0 0 25 100 50 25 suppressed 0 100000 back 0 125000\n");
    const char* mismatch = "a form feature whose values or texts do not match its kind";
    // Each case swaps the first occurrence of from for to in a fresh copy of the seed, so one
    // fault is tested at a time. The "\\n" in the two texts case is a backslash and an n in the
    // record, not a line break.
    struct Case {
        const char* what;
        std::string from, to, reason;
    } cases[] = {
        {"two attachment faces", "targets=6", "targets=6,5", mismatch},
        {"two texts", "texts=\"h=5\"", "texts=\"h=5\\n3\"", mismatch},
        {"no attachment face", " targets=6", "", "a form feature without targets"},
        {"a sign", "kind=\"FLANGE\" sign=0", "kind=\"FLANGE\" sign=1",
         "a form feature with a sign"},
    };
    for (const Case& c : cases) {
        std::string damaged = good;
        const size_t at = damaged.find(c.from);
        // Stops if the seed no longer holds the text; replacing at npos would throw instead of
        // naming the case.
        ASSERT_NE(at, std::string::npos) << c.what;
        damaged.replace(at, c.from.size(), c.to);
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "twin.prt", &other, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(other, NULL_TAG) << c.what;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.what << ": " << message;
    }
}

} // namespace
