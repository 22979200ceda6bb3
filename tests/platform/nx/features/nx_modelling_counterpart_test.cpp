// The Boolean operand of uf6511: a separate plain body of the same shape, in the body's partition
// and with its display attributes, that a Boolean may consume while the body stays for the pairs
// that follow; its refusals; and the replays that roll the copy back and make it again.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

class NxModellingCounterpart : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("counterpart.prt");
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

    // The block feature's body: corner (mm) and edge texts.
    static tag_t block(double x, const char* dx, const char* dy = "10", const char* dz = "10")
    {
        double corner[3] = {x, 0, 0};
        char* lengths[3] = {const_cast<char*>(dx), const_cast<char*>(dy), const_cast<char*>(dz)};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    static tag_t counterpart(tag_t body)
    {
        tag_t used = NULL_TAG;
        uf6511(&body, &used);
        return used;
    }

    static bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

    static int partition_of(tag_t body)
    {
        int kernel_body = 0, partition = 0;
        EXPECT_EQ(nx_body_kernel_body(body, &kernel_body), 0);
        EXPECT_EQ(kernel_partition_of(kernel_body, &partition), 0);
        return partition;
    }

    static int subtract(tag_t target, tag_t tool)
    {
        int count = 0;
        tag_t* results = nullptr;
        const int status = UF_MODL_subtract_bodies(target, tool, &count, &results);
        UF_free(results);
        return status;
    }

    static int intersect(tag_t target, tag_t tool)
    {
        int count = 0;
        tag_t* results = nullptr;
        const int status = UF_MODL_intersect_bodies(target, tool, &count, &results);
        UF_free(results);
        return status;
    }
};

// --- The copy: its own plain body, the same shape, the original's partition and display.
TEST_F(NxModellingCounterpart, CopyIsANewPlainBodyOfTheSameShape)
{
    const tag_t body = block(0, "10", "20", "30");
    ASSERT_EQ(UF_OBJ_set_color(body, 5), 0);
    ASSERT_EQ(UF_OBJ_set_layer(body, 12), 0);
    ASSERT_EQ(UF_OBJ_set_translucency(body, 40), 0);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    nx_journal_clear();
    const tag_t copy = counterpart(body);
    ASSERT_NE(copy, NULL_TAG);
    EXPECT_NE(copy, body);
    EXPECT_NE(nx_journal_text().find("uf6511(body=" + std::to_string(body)), std::string::npos)
        << nx_journal_text();
    EXPECT_NE(nx_journal_text().find("used=" + std::to_string(copy)), std::string::npos);

    EXPECT_TRUE(alive(copy));
    int type = 0, subtype = -1, body_type = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(copy, &type, &subtype), 0);
    EXPECT_EQ(type, UF_solid_type);
    EXPECT_EQ(subtype, UF_solid_body_subtype);
    ASSERT_EQ(UF_MODL_ask_body_type(copy, &body_type), 0);
    EXPECT_EQ(body_type, NX_BODY_TYPE_SOLID);
    EXPECT_NEAR(volume(copy), 6000, 1e-6);
    EXPECT_EQ(nx_bodies_test::faces_of(copy).size(), 6u);
    tag_t feature = 1;
    EXPECT_EQ(UF_MODL_ask_object_feat(copy, &feature), 0);
    EXPECT_EQ(feature, NULL_TAG) << "a plain body, made by no feature";

    UF_OBJ_disp_props_t props, original;
    ASSERT_EQ(UF_OBJ_ask_display_properties(copy, &props), 0);
    ASSERT_EQ(UF_OBJ_ask_display_properties(body, &original), 0);
    EXPECT_EQ(props.color, 5);
    EXPECT_EQ(props.layer, 12);
    EXPECT_EQ(props.font, original.font);
    EXPECT_EQ(props.line_width, original.line_width);
    int translucency = 0;
    ASSERT_EQ(UF_OBJ_ask_translucency(copy, &translucency), 0);
    EXPECT_EQ(translucency, 40);

    // The original is as it was, with its faces.
    EXPECT_NEAR(volume(body), 6000, 1e-6);
    EXPECT_EQ(nx_bodies_test::faces_of(body), faces);
    // Each call gives a copy of its own.
    const tag_t second = counterpart(body);
    EXPECT_NE(second, copy);
    EXPECT_NE(second, body);
}

TEST_F(NxModellingCounterpart, CopyIsMadeInTheBodysPartitionLeavingTheCurrentOne)
{
    tag_t own = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(nx_part_partition(UF_PART_ask_display_part(), &own), 0);
    ASSERT_EQ(UF_PS_create_partition(&other), 0);
    const tag_t body = block(0, "10");
    ASSERT_EQ(UF_PS_set_current_partition(own), 0);
    int current = 0;
    ASSERT_EQ(kernel_ask_current_partition(&current), 0);
    const tag_t copy = counterpart(body);
    ASSERT_NE(copy, NULL_TAG);
    EXPECT_EQ(partition_of(copy), partition_of(body));
    EXPECT_NE(partition_of(copy), current);
    int now = 0;
    ASSERT_EQ(kernel_ask_current_partition(&now), 0);
    EXPECT_EQ(now, current);
}

// --- The role: a Boolean consumes the copy, the body is left for the next pair.
TEST_F(NxModellingCounterpart, SubtractionConsumingTheCopyLeavesTheOriginal)
{
    const tag_t first = block(0, "10"), second = block(10, "10"), tool = block(5, "10");
    const tag_t copy = counterpart(tool);
    ASSERT_EQ(subtract(first, copy), 0);
    EXPECT_NEAR(volume(first), 500, 1e-6); // x 0..5
    EXPECT_FALSE(alive(copy));
    ASSERT_TRUE(alive(tool));
    EXPECT_NEAR(volume(tool), 1000, 1e-6);
    ASSERT_EQ(subtract(second, tool), 0);
    EXPECT_NEAR(volume(second), 500, 1e-6); // x 15..20
    EXPECT_FALSE(alive(tool));
}

// --- Refusals: *used is NULL_TAG and no body is made.
TEST_F(NxModellingCounterpart, RefusalsGiveNoBody)
{
    const tag_t body = block(0, "10");
    tag_t feature = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_object_feat(body, &feature), 0);
    const tag_t face = nx_bodies_test::faces_of(body).front();
    const tag_t gone = block(50, "10");
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    struct Case {
        const char* what;
        std::function<void(tag_t*)> call;
    };
    const Case cases[] = {
        {"null body address", [](tag_t* used) { uf6511(nullptr, used); }},
        {"NULL_TAG",
         [](tag_t* used) {
             const tag_t t = NULL_TAG;
             uf6511(&t, used);
         }},
        {"a deleted body", [&](tag_t* used) { uf6511(&gone, used); }},
        {"a feature", [&](tag_t* used) { uf6511(&feature, used); }},
        {"a face", [&](tag_t* used) { uf6511(&face, used); }},
        {"the part",
         [](tag_t* used) {
             const tag_t part = UF_PART_ask_display_part();
             uf6511(&part, used);
         }},
        {"the kernel copy fails",
         [&](tag_t* used) {
             ASSERT_EQ(kernel_inject_faults("kernel_copy_body=ifail:999@1"), 0);
             uf6511(&body, used);
         }},
        {"an injected failure",
         [&](tag_t* used) {
             ASSERT_EQ(nx_inject_faults("uf6511=ifail:77@1"), 0);
             uf6511(&body, used);
         }},
    };
    for (const Case& c : cases) {
        const int entities = kernel_entity_count();
        nx_journal_clear();
        tag_t used = body;
        c.call(&used);
        EXPECT_EQ(used, NULL_TAG) << c.what;
        EXPECT_EQ(kernel_entity_count(), entities) << c.what;
        EXPECT_NE(nx_journal_text().find("uf6511("), std::string::npos) << c.what;
    }
    uf6511(&body, nullptr); // nowhere to write: nothing made, no crash
    EXPECT_NE(counterpart(body), NULL_TAG) << "the injected failure answered once";
}

// --- Replays: a copy rolled back is made again from its body as the replay left it.
TEST_F(NxModellingCounterpart, ReplayMakesTheConsumedCopyAgainFromItsBody)
{
    const tag_t target = block(0, "10");
    const tag_t tool = block(5, "10", "depth=10");
    const tag_t copy = counterpart(tool);
    ASSERT_EQ(subtract(target, copy), 0);
    ASSERT_NEAR(volume(target), 500, 1e-6); // x 0..5
    ASSERT_EQ(UF_MODL_edit_exp("depth=5"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    // The tool, and so its copy, now spans y 0..5 only: a quarter of the target goes.
    EXPECT_NEAR(volume(target), 750, 1e-6);
    EXPECT_FALSE(alive(copy));
    ASSERT_TRUE(alive(tool));
    EXPECT_NEAR(volume(tool), 500, 1e-6);
}

// The copy is made again where it was made at first, so a body consumed before its copy is
// still there to be copied.
TEST_F(NxModellingCounterpart, ReplayMakesTheCopyAgainWhereItWasMade)
{
    const tag_t first = block(0, "10"), second = block(10, "10");
    const tag_t tool = block(5, "10", "depth=10");
    const tag_t copy = counterpart(tool);
    ASSERT_EQ(subtract(second, tool), 0);
    ASSERT_EQ(subtract(first, copy), 0);
    ASSERT_NEAR(volume(first), 500, 1e-6);
    ASSERT_NEAR(volume(second), 500, 1e-6);
    ASSERT_EQ(UF_MODL_edit_exp("depth=5"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(volume(first), 750, 1e-6);
    EXPECT_NEAR(volume(second), 750, 1e-6);
    EXPECT_FALSE(alive(tool));
    EXPECT_FALSE(alive(copy));
}

// A copy that cannot be made again fails the replay, which then rebuilds the model as it was.
TEST_F(NxModellingCounterpart, ReplayWhoseCopyCannotBeMadeKeepsTheModel)
{
    const tag_t target = block(0, "10");
    const tag_t tool = block(5, "10", "depth=10");
    const tag_t copy = counterpart(tool);
    ASSERT_EQ(subtract(target, copy), 0);
    ASSERT_EQ(UF_MODL_edit_exp("depth=5"), 0);
    ASSERT_EQ(kernel_inject_faults("kernel_copy_body=ifail:999@1"), 0);
    EXPECT_EQ(UF_MODL_update(), NX_status_kernel_failed);
    EXPECT_NEAR(volume(target), 500, 1e-6);
    EXPECT_NEAR(volume(tool), 1000, 1e-6);
    EXPECT_FALSE(alive(copy));
}

TEST_F(NxModellingCounterpart, ReplayKeepsACopyThatIsATargetFollowingItsBody)
{
    const tag_t body = block(0, "side=10");
    const tag_t tool = block(5, "10");
    const tag_t copy = counterpart(body);
    ASSERT_EQ(intersect(copy, tool), 0);
    ASSERT_NEAR(volume(copy), 500, 1e-6); // x 5..10
    ASSERT_EQ(UF_MODL_edit_exp("side=20"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    ASSERT_TRUE(alive(copy));
    EXPECT_NEAR(volume(copy), 1000, 1e-6); // x 5..15 of x 0..20
    EXPECT_NEAR(volume(body), 2000, 1e-6);
    EXPECT_FALSE(alive(tool));
}

// --- Saved: copies are bodies of the part like any other, kept with their shapes.
TEST_F(NxModellingCounterpart, CopiesAreSavedWithThePart)
{
    const tag_t body = block(0, "10"), tool = block(5, "10");
    const tag_t piece = counterpart(body);
    ASSERT_EQ(intersect(piece, tool), 0);
    ASSERT_NE(counterpart(body), NULL_TAG);
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t load;
    ASSERT_EQ(UF_PART_open(path("counterpart.prt").c_str(), &part, &load), 0);
    UF_PART_free_load_status(&load);
    std::vector<double> volumes;
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &t) == 0 && t != NULL_TAG;) {
        int type = 0, subtype = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        if (subtype == UF_solid_body_subtype) volumes.push_back(volume(t));
    }
    std::sort(volumes.begin(), volumes.end());
    ASSERT_EQ(volumes.size(), 3u) << "the body, the piece, the spare copy";
    EXPECT_NEAR(volumes[0], 500, 1e-6);
    EXPECT_NEAR(volumes[1], 1000, 1e-6);
    EXPECT_NEAR(volumes[2], 1000, 1e-6);
}

} // namespace
