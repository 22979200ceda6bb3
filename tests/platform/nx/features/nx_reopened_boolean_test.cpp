// A Boolean of feature bodies as the CSG writer makes it (a block, a cylinder its own body, the
// cylinder's body combined with the block's), saved and reopened in another process: suppressing
// the Boolean and bringing it back gives the body as it was, with its faces' objects. A Boolean of
// plain bodies, whose shapes before it are not kept, only records its suppression, both ways.
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

constexpr double pi = 3.14159265358979323846;
// The block 100 x 50 x 20; the cylinder of radius 10 from z -5 to 25 at (50, 25) passes 5 mm
// beyond each of the block's faces z = 0 and z = 20.
constexpr double block_volume = 100000;
constexpr double cylinder_volume = 3000 * pi;
constexpr double shared_volume = 2000 * pi;

std::string volume_text(tag_t body)
{
    if (UF_OBJ_ask_status(body) != UF_OBJ_ALIVE) return "gone";
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    if (UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                  NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr) != 0)
        return "?";
    char v[64];
    std::snprintf(v, sizeof v, "%.2f", props[NX_MASS_VOLUME] * 1e9);
    return v;
}

std::string volume_text(double mm3)
{
    char v[64];
    std::snprintf(v, sizeof v, "%.2f", mm3);
    return v;
}

int suppress(tag_t feature, bool suppressed)
{
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    UF_MODL_put_list_item(list, feature);
    const int status =
        suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

std::vector<tag_t> features_of(tag_t part)
{
    std::vector<tag_t> out;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &t) == 0 && t != NULL_TAG)
        out.push_back(t);
    return out;
}

tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(feature, &body);
    return body;
}

// The features' suppression, the Boolean's body's volume (mm3) and face count, and the tool
// feature's body's volume when there is one.
std::string state(const std::vector<tag_t>& features, tag_t body, tag_t tool_feature)
{
    std::ostringstream out;
    out << "suppressed";
    for (tag_t f : features) {
        int s = -1;
        UF_MODL_ask_suppress_feature(f, &s);
        out << " " << s;
    }
    out << " volume " << volume_text(body) << " faces " << nx_bodies_test::faces_of(body).size();
    if (tool_feature != NULL_TAG) out << " tool " << volume_text(body_of(tool_feature));
    return out.str();
}

// The child's side: the Boolean (the part's last feature) suppressed and brought back, a line
// for the part as reopened and one after each call; then whether the body kept its face objects.
std::string round_trip(tag_t part)
{
    const std::vector<tag_t> features = features_of(part);
    if (features.empty()) return "no features\n";
    const tag_t boolean = features.back(), body = body_of(boolean);
    const tag_t tool_feature = features.size() == 3 ? features[1] : NULL_TAG;
    std::ostringstream out;
    out << "reopened: " << state(features, body, tool_feature) << "\n";
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    const int suppressed = suppress(boolean, true);
    out << "suppress: " << suppressed << ", " << state(features, body, tool_feature) << "\n";
    const int back = suppress(boolean, false);
    out << "unsuppress: " << back << ", " << state(features, body, tool_feature) << "\n";
    out << "faces kept: " << (nx_bodies_test::faces_of(body) == faces) << "\n";
    return out.str();
}

class NxReopenedBoolean : public Nx_Test {};

} // namespace

TEST(NxReopenedBooleanChild, RunsTheRoundTripOnThePartItIsGiven)
{
    nx_test::describe_in_child("NxReopenedBoolean", round_trip);
}

// Each Boolean kind over the writer's block and cylinder; the lines the child writes, worked out
// by hand: the block alone while the Boolean is suppressed, the cylinder its own body again.
TEST_F(NxReopenedBoolean, TheWritersBooleanComesBackAsItWas)
{
    using Op = int (*)(tag_t, tag_t, int*, tag_t**);
    struct Case {
        const char* what;
        std::function<int(tag_t, tag_t)> combine;
        double whole; // the block's body with the Boolean
        int faces;    // its faces
    };
    const Op subtract = UF_MODL_subtract_bodies, intersect = UF_MODL_intersect_bodies;
    auto with_results = [](Op op) {
        return [op](tag_t target, tag_t tool) {
            int count = 0;
            tag_t* made = nullptr;
            const int status = op(target, tool, &count, &made);
            UF_free(made);
            return status;
        };
    };
    const Case cases[] = {
        // The block's six faces and the bore.
        {"subtract", with_results(subtract), block_volume - shared_volume, 7},
        // The block's six faces (z = 0 and z = 20 with a hole each), the cylinder's two ends and
        // its side in two pieces, below and above the block.
        {"unite", UF_MODL_unite_bodies, block_volume + cylinder_volume - shared_volume, 10},
        // The cylinder's side and the two discs of the block's faces.
        {"intersect", with_results(intersect), shared_volume, 3},
    };
    const std::string block = volume_text(block_volume), tool = volume_text(cylinder_volume);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = std::string(c.what) + ".prt";
        const tag_t part = new_part(name);
        double corner[3] = {0, 0, 0}, origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
        char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"),
                            const_cast<char*>("20")};
        tag_t block_feature = NULL_TAG, cylinder = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_feature), 0);
        // The writer names the diameter's expression as it makes it.
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("30"),
                                      const_cast<char*>("p32=(10)*2"), up, &cylinder),
                  0);
        ASSERT_EQ(c.combine(body_of(block_feature), body_of(cylinder)), 0);
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
        const std::string whole = "suppressed 0 0 0 volume " + volume_text(c.whole) + " faces " +
                                  std::to_string(c.faces) + " tool gone";
        EXPECT_EQ(nx_test::reopened_in_child("NxReopenedBooleanChild", path(name),
                                             path(std::string(c.what) + ".txt")),
                  "reopened: " + whole + "\n" + "suppress: 0, suppressed 0 0 1 volume " + block +
                      " faces 6 tool " + tool + "\n" + "unsuppress: 0, " + whole + "\n" +
                      "faces kept: 1\n");
    }
}

// Plain bodies united: the part cannot be built again, so both calls only record the change and
// the body stays as it is; the Boolean is active again after the round trip.
TEST_F(NxReopenedBoolean, ABooleanOfPlainBodiesOnlyRecordsBothWays)
{
    const tag_t part = new_part("plain.prt");
    const tag_t target = body_object(kernel_block(0, 0, 0, 0.01, 0.01, 0.01));
    const tag_t tool = body_object(kernel_block(0.005, 0, 0, 0.01, 0.01, 0.01));
    ASSERT_EQ(UF_MODL_unite_bodies(target, tool), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    // Two 10 mm cubes overlapping by half: 1500 mm3 with the six faces of a box.
    const std::string united = "volume " + volume_text(1500.0) + " faces 6";
    EXPECT_EQ(
        nx_test::reopened_in_child("NxReopenedBooleanChild", path("plain.prt"), path("plain.txt")),
        "reopened: suppressed 0 " + united + "\n" + "suppress: 0, suppressed 1 " + united + "\n" +
            "unsuppress: 0, suppressed 0 " + united + "\n" + "faces kept: 1\n");
}

// The tool's labels cannot be taken off (the kernel fails on the first): the Boolean is refused
// and both bodies stay as they were, with no feature made.
TEST_F(NxReopenedBoolean, ABooleanWhoseToolKeepsItsLabelsChangesNothing)
{
    const tag_t part = new_part("refused.prt");
    double corner[3] = {0, 0, 0}, origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"), const_cast<char*>("20")};
    tag_t block_feature = NULL_TAG, cylinder = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_feature), 0);
    ASSERT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("30"),
                                  const_cast<char*>("20"), up, &cylinder),
              0);
    const tag_t target = body_of(block_feature), tool = body_of(cylinder);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(target);
    ASSERT_EQ(kernel_inject_faults("CREATT=ifail:900@1"), 0);
    int count = 0;
    tag_t* made = nullptr;
    EXPECT_EQ(UF_MODL_subtract_bodies(target, tool, &count, &made), NX_status_kernel_failed);
    kernel_inject_faults("");
    UF_free(made);
    EXPECT_EQ(features_of(part).size(), 2u);
    EXPECT_EQ(volume_text(target), volume_text(block_volume));
    EXPECT_EQ(volume_text(tool), volume_text(cylinder_volume));
    EXPECT_EQ(nx_bodies_test::faces_of(target), faces);
    // The same call without the fault works.
    EXPECT_EQ(UF_MODL_subtract_bodies(target, tool, &count, &made), 0);
    UF_free(made);
    EXPECT_EQ(volume_text(target), volume_text(block_volume - shared_volume));
}
