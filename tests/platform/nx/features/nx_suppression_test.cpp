// Suppression of features: dependants go with a suppressed feature, a feature with a suppressed
// parent stays suppressed, the body replays its active features both in the session that made
// them and in a part reopened in another process, names number the features in creation order.
#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

constexpr double pi = 3.14159265358979323846;
// The block 100 x 50 x 20, less the bore of radius 10 through it, less the round of radius 2
// along one 100 mm edge (the round takes 1 - pi/4 of the r x r square).
constexpr double block_volume = 100000;
const double bored_volume = block_volume - 2000 * pi;
const double rounded_volume = bored_volume - (1 - pi / 4) * 4 * 100;

uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t t : items) UF_MODL_put_list_item(list, t);
    return list;
}

int suppress(const std::vector<tag_t>& features, bool suppressed)
{
    uf_list_p_t list = list_of(features);
    const int status =
        suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

int suppressed(tag_t feature)
{
    int s = -1;
    UF_MODL_ask_suppress_feature(feature, &s);
    return s;
}

std::string feature_name(tag_t feature)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(feature, &name) != 0) return "?";
    std::string out = name;
    UF_free(name);
    return out;
}

// The body's straight edge from p to q, in either sense (NULL_TAG: none).
tag_t edge_between(tag_t body, const double p[3], const double q[3])
{
    tag_t found = NULL_TAG;
    for (tag_t e : nx_bodies_test::edges_of(body)) {
        UF_EVAL_p_t eval = nullptr;
        if (UF_EVAL_initialize(e, &eval) != 0) continue;
        double limits[2], ends[6], d[3];
        const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[0], ends, d) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, d) == 0;
        UF_EVAL_free(eval);
        auto at = [](const double* a, const double* b) {
            return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
        };
        if (ok && ((at(ends, p) && at(ends + 3, q)) || (at(ends, q) && at(ends + 3, p)))) found = e;
    }
    return found;
}

// The bracket: block 100 x 50 x 20, a cylinder of radius 10 subtracted through it, a blend of
// radius 2 on its edge along X at y = z = 0. Its three features.
std::vector<tag_t> make_bracket()
{
    double corner[3] = {0, 0, 0}, origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"), const_cast<char*>("20")};
    tag_t block = NULL_TAG, bore = NULL_TAG, round = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    EXPECT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>("30"),
                                  const_cast<char*>("20"), up, &bore),
              0);
    UF_MODL_ask_feat_body(block, &body);
    const double p[3] = {0, 0, 0}, q[3] = {100, 0, 0};
    uf_list_p_t edges = list_of({edge_between(body, p, q)});
    EXPECT_EQ(UF_MODL_create_blend(const_cast<char*>("2"), edges, 0, 0, 0, 0.0, &round), 0);
    UF_MODL_delete_list(&edges);
    return {block, bore, round};
}

// The bracket's state: the suppression of each feature, the body's volume (mm3, to 0.01; "gone"
// when the body is not alive) and face count, whether the cylinder's Boolean is given (refused while suppressed).
std::string state(const std::vector<tag_t>& features)
{
    std::ostringstream out;
    out << "suppressed";
    for (tag_t f : features) out << " " << suppressed(f);
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(features[0], &body);
    if (UF_OBJ_ask_status(body) == UF_OBJ_ALIVE) {
        char v[64];
        std::snprintf(v, sizeof v, "%.2f", body_volume_mm3(body));
        out << " volume " << v << " faces " << nx_bodies_test::faces_of(body).size();
    } else {
        out << " body gone";
    }
    int boolean = -1;
    out << (UF_MODL_ask_feature_boolean(features[1], &boolean) == 0 ? " boolean given"
                                                                    : " boolean refused");
    return out.str();
}

struct Step {
    const char* what;
    bool suppress;
    std::vector<int> features; // indexes into the bracket's features
    const char* kernel_faults; // injected for this step, or null
};

// The steps of the scenario, each from the state the one before left.
const Step steps[] = {
    {"suppress the cylinder: the blend goes too", true, {1}, nullptr},
    {"the blend alone cannot come back", false, {2}, nullptr},
    {"blend and cylinder come back together", false, {2, 1}, nullptr},
    {"a replay that fails changes nothing", true, {1}, "PK_MARK_create_2=ifail:20@1"},
    {"suppress the block: everything goes", true, {0}, nullptr},
    {"the cylinder alone back with the block", false, {0, 1}, nullptr},
    {"the blend back", false, {2}, nullptr},
};

// What each step answers and leaves, a line each, after the names and the first state.
std::string scenario(const std::vector<tag_t>& features)
{
    std::ostringstream out;
    for (tag_t f : features) out << feature_name(f) << "\n";
    out << "made: " << state(features) << "\n";
    for (const Step& s : steps) {
        std::vector<tag_t> listed;
        for (int i : s.features) listed.push_back(features[static_cast<size_t>(i)]);
        if (s.kernel_faults != nullptr) kernel_inject_faults(s.kernel_faults);
        const int status = suppress(listed, s.suppress);
        kernel_inject_faults("");
        out << s.what << ": " << status << ", " << state(features) << "\n";
    }
    return out.str();
}

std::string v2(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// The scenario's lines after the names, as worked out by hand.
std::string expected_steps()
{
    const std::string full =
        "suppressed 0 0 0 volume " + v2(rounded_volume) + " faces 8 boolean given";
    const std::string bare =
        "suppressed 0 1 1 volume " + v2(block_volume) + " faces 6 boolean refused";
    const std::string refused = std::to_string(NX_status_parent_suppressed);
    return "made: " + full + "\n" +                                         //
           "suppress the cylinder: the blend goes too: 0, " + bare + "\n" + //
           "the blend alone cannot come back: " + refused + ", " + bare + "\n" +
           "blend and cylinder come back together: 0, " + full + "\n" +
           "a replay that fails changes nothing: " + std::to_string(NX_status_kernel_failed) +
           ", " + full + "\n" +
           "suppress the block: everything goes: 0, suppressed 1 1 1 body gone boolean refused\n" +
           "the cylinder alone back with the block: 0, suppressed 0 0 1 volume " +
           v2(bored_volume) + " faces 7 boolean given\n" + "the blend back: 0, " + full + "\n";
}

std::vector<tag_t> features_of(tag_t part)
{
    std::vector<tag_t> out;
    tag_t t = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &t) == 0 && t != NULL_TAG)
        out.push_back(t);
    return out;
}

std::string reopened_scenario(tag_t part)
{
    return scenario(features_of(part));
}

// The numbers in the names "KIND(n)".
std::vector<int> name_numbers(const std::string& text)
{
    std::vector<int> numbers;
    std::istringstream lines(text);
    std::string line;
    for (int i = 0; i < 3 && std::getline(lines, line); ++i) {
        const size_t open = line.find('(');
        numbers.push_back(open == std::string::npos ? -1 : std::atoi(line.c_str() + open + 1));
    }
    return numbers;
}

class NxSuppression : public Nx_Test {};

TEST(NxSuppressionChild, RunsTheScenarioOnThePartItIsGiven)
{
    nx_test::describe_in_child("NxSuppression", reopened_scenario);
}

TEST_F(NxSuppression, DependantsGoAndComeBackWithTheirParentsInTheMakingSession)
{
    new_part("bracket.prt");
    const std::vector<tag_t> features = make_bracket();
    const std::string text = scenario(features);
    const std::string names = feature_name(features[0]) + "\n" + feature_name(features[1]) + "\n" +
                              feature_name(features[2]) + "\n";
    EXPECT_EQ(text, names + expected_steps());
    const std::vector<int> n = name_numbers(text);
    ASSERT_EQ(n.size(), 3u);
    EXPECT_EQ(names.rfind("BLOCK(", 0), 0u) << names;
    EXPECT_TRUE(n[0] > 0 && n[0] < n[1] && n[1] < n[2]) << names;
}

TEST_F(NxSuppression, AReopenedPartReplaysTheSameInAnotherProcess)
{
    const tag_t part = new_part("bracket.prt");
    const std::vector<tag_t> features = make_bracket();
    const std::string names = feature_name(features[0]) + "\n" + feature_name(features[1]) + "\n" +
                              feature_name(features[2]) + "\n";
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxSuppressionChild", path("bracket.prt"), path("child.txt")),
        names + expected_steps());
}

TEST_F(NxSuppression, AReopenedPartSavedWithASuppressedFeatureReplaysFromIt)
{
    tag_t part = new_part("held.prt");
    std::vector<tag_t> features = make_bracket();
    ASSERT_EQ(suppress({features[2]}, true), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("held.prt").c_str(), &part, &status), 0);
    features = features_of(part);
    ASSERT_EQ(features.size(), 3u);
    // Nothing changed since the save: no replay is due.
    EXPECT_EQ(UF_MODL_update(), 0);
    EXPECT_EQ(state(features),
              "suppressed 0 0 1 volume " + v2(bored_volume) + " faces 7 boolean given");
    ASSERT_EQ(suppress({features[2]}, false), 0);
    EXPECT_EQ(state(features),
              "suppressed 0 0 0 volume " + v2(rounded_volume) + " faces 8 boolean given");
    // The faces keep their objects through the replays.
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(features[0], &body);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    ASSERT_EQ(suppress({features[1]}, true), 0);
    ASSERT_EQ(suppress({features[1], features[2]}, false), 0);
    EXPECT_EQ(nx_bodies_test::faces_of(body), faces);
}

// Primitives with a sign and Booleans of feature bodies, reopened: suppressing the second feature
// gives the first body back as the first feature made it, unsuppressing it the whole again.
TEST_F(NxSuppression, AReopenedPartsPrimitivesAndBooleansReplay)
{
    char ten[] = "10";
    char* sides[3] = {ten, ten, ten};
    auto cube_at = [&](double x, int sign) {
        double corner[3] = {x, 0, 0};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(sign, corner, sides, &f), 0);
        return f;
    };
    auto body_of = [](tag_t feature) {
        tag_t body = NULL_TAG;
        UF_MODL_ask_feat_body(feature, &body);
        return body;
    };
    auto boolean = [&](int (*op)(tag_t, tag_t, int*, tag_t**)) {
        const tag_t a = body_of(cube_at(0, UF_NULLSIGN)), b = body_of(cube_at(5, UF_NULLSIGN));
        int count = 0;
        tag_t* results = nullptr;
        EXPECT_EQ(op(a, b, &count, &results), 0);
        UF_free(results);
    };
    struct Case {
        const char* what;
        std::function<void()> make;
        double whole; // the first body's volume with every feature
        double
            tool_apart; // the second feature's body alone when the Boolean is suppressed (0: none)
    };
    const Case cases[] = {
        {"a sphere subtracted at a corner",
         [&] {
             cube_at(0, UF_NULLSIGN);
             double centre[3] = {10, 10, 10};
             tag_t f = NULL_TAG;
             EXPECT_EQ(UF_MODL_create_sphere1(UF_NEGATIVE, centre, ten, &f), 0);
         },
         1000 - 125 * pi / 6, 0},
        {"a cylinder united on top",
         [&] {
             cube_at(0, UF_NULLSIGN);
             double origin[3] = {5, 5, 10}, up[3] = {0, 0, 1};
             tag_t f = NULL_TAG;
             EXPECT_EQ(
                 UF_MODL_create_cyl1(UF_POSITIVE, origin, ten, const_cast<char*>("4"), up, &f), 0);
         },
         1000 + 40 * pi, 0},
        {"a cone subtracted inside",
         [&] {
             cube_at(0, UF_NULLSIGN);
             double origin[3] = {5, 5, 2}, up[3] = {0, 0, 1};
             char* diameters[2] = {const_cast<char*>("4"), const_cast<char*>("0")};
             tag_t f = NULL_TAG;
             EXPECT_EQ(UF_MODL_create_cone1(UF_NEGATIVE, origin, const_cast<char*>("6"), diameters,
                                            up, &f),
                       0);
         },
         1000 - 8 * pi, 0},
        {"a block intersected",
         [&] {
             cube_at(5, UF_NULLSIGN);
             cube_at(0, UF_UNSIGNED);
         },
         500, 0},
        {"bodies subtracted", [&] { boolean(UF_MODL_subtract_bodies); }, 500, 1000},
        {"bodies intersected", [&] { boolean(UF_MODL_intersect_bodies); }, 500, 1000},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "replay" + std::to_string(n++) + ".prt";
        tag_t part = new_part(name);
        c.make();
        ASSERT_EQ(UF_PART_save(), 0);
        ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
        UF_PART_load_status_t status;
        ASSERT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0);
        std::vector<tag_t> features = features_of(part);
        ASSERT_GE(features.size(), 2u);
        const tag_t body = body_of(features[0]), last = features.back();
        EXPECT_NEAR(body_volume_mm3(body), c.whole, 1e-3);
        ASSERT_EQ(suppress({last}, true), 0);
        EXPECT_NEAR(body_volume_mm3(body), 1000, 1e-3);
        if (c.tool_apart > 0) {
            EXPECT_NEAR(body_volume_mm3(body_of(features[1])), c.tool_apart, 1e-3);
        }
        nx_journal_clear();
        ASSERT_EQ(suppress({last}, false), 0) << nx_journal_text();
        EXPECT_NEAR(body_volume_mm3(body), c.whole, 1e-3);
        UF_PART_close(part, 1, 1);
    }
}

// A reopened part's features moved: built again in the new order, with marks for the replays
// that follow.
TEST_F(NxSuppression, AReopenedPartsFeaturesAreReordered)
{
    tag_t part = new_part("order.prt");
    char ten[] = "10";
    char* sides[3] = {ten, ten, ten};
    double corner[3] = {0, 0, 0}, far_corner[3] = {100, 0, 0}, centre[3] = {300, 0, 0};
    tag_t f = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, sides, &f), 0);
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>("20"), &f), 0);
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, far_corner, sides, &f), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("order.prt").c_str(), &part, &status), 0);
    const std::vector<tag_t> features = features_of(part);
    ASSERT_EQ(features.size(), 3u);
    std::vector<tag_t> bodies;
    for (tag_t feature : features) {
        tag_t body = NULL_TAG;
        UF_MODL_ask_feat_body(feature, &body);
        bodies.push_back(body);
    }
    uf_list_p_t list = list_of({features[1]});
    ASSERT_EQ(UF_MODL_reorder_feature(features[2], list, UF_MODL_REORDER_AFTER), 0);
    UF_MODL_delete_list(&list);
    tag_t next = NULL_TAG;
    ASSERT_EQ(UF_MODL_ask_next_feature(features[2], &next), 0);
    EXPECT_EQ(next, features[1]);
    const double ball = 4000 * pi / 3;
    EXPECT_NEAR(body_volume_mm3(bodies[0]), 1000, 1e-3);
    EXPECT_NEAR(body_volume_mm3(bodies[1]), ball, 1e-3);
    EXPECT_NEAR(body_volume_mm3(bodies[2]), 1000, 1e-3);
    ASSERT_EQ(suppress({features[1]}, true), 0);
    EXPECT_NE(UF_OBJ_ask_status(bodies[1]), UF_OBJ_ALIVE);
    EXPECT_NEAR(body_volume_mm3(bodies[2]), 1000, 1e-3);
    ASSERT_EQ(suppress({features[1]}, false), 0);
    EXPECT_NEAR(body_volume_mm3(bodies[1]), ball, 1e-3);
}

// The rebuild of a reopened part failing at any point (keeping the bodies aside, before the
// first feature, between features) leaves the part as it was; then one that works.
TEST_F(NxSuppression, AReopenedPartWhoseRebuildFailsStaysAsItWas)
{
    tag_t part = new_part("fails.prt");
    make_bracket();
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("fails.prt").c_str(), &part, &status), 0);
    const std::vector<tag_t> features = features_of(part);
    ASSERT_EQ(features.size(), 3u);
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(features[0], &body);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    const std::string before = state(features);
    for (const char* faults : {"kernel_copy_body=ifail:5@1", "PK_MARK_create_2=ifail:20@1",
                               "PK_MARK_create_2=ifail:20@2", "PK_MARK_create_2=ifail:20@3"}) {
        ASSERT_EQ(kernel_inject_faults(faults), 0);
        EXPECT_EQ(suppress({features[1]}, true), NX_status_kernel_failed) << faults;
        kernel_inject_faults("");
        EXPECT_EQ(state(features), before) << faults;
        EXPECT_EQ(nx_bodies_test::faces_of(body), faces) << faults;
    }
    ASSERT_EQ(suppress({features[1]}, true), 0);
    EXPECT_EQ(state(features),
              "suppressed 0 1 1 volume " + v2(block_volume) + " faces 6 boolean refused");
}

// A Boolean of two plain bodies cannot be built again once reopened (their shapes before it are
// not kept): its suppression is only recorded, and an update says so.
TEST_F(NxSuppression, AReopenedBooleanOfPlainBodiesIsOnlyRecorded)
{
    tag_t part = new_part("plain.prt");
    const tag_t target = body_object(kernel_block(0, 0, 0, 10, 10, 10));
    const tag_t tool = body_object(kernel_block(5, 0, 0, 10, 10, 10));
    ASSERT_EQ(UF_MODL_unite_bodies(target, tool), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("plain.prt").c_str(), &part, &status), 0);
    const std::vector<tag_t> features = features_of(part);
    ASSERT_EQ(features.size(), 1u);
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(features[0], &body);
    const double united = 1500 * 1e9; // mm3: the kernel blocks' sizes are metres
    ASSERT_NEAR(body_volume_mm3(body), united, 1);
    EXPECT_EQ(suppress({features[0]}, true), 0);
    EXPECT_EQ(suppressed(features[0]), 1);
    EXPECT_NEAR(body_volume_mm3(body), united, 1);
    EXPECT_EQ(UF_MODL_update(), NX_status_update_failed);
}

// Features as data, related through their inputs, made objects and reference parents.
TEST_F(NxSuppression, DependantsFollowInputsMadeObjectsAndReferenceParents)
{
    new_part("data.prt");
    const tag_t body = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    const tag_t made = point(0, 0, 0), other = point(1, 0, 0);
    auto feature = [&](const char* kind, std::vector<tag_t> inputs, std::vector<tag_t> objects) {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body;
        spec.inputs = inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        spec.objects = objects.data();
        spec.object_count = static_cast<int>(objects.size());
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        return tag;
    };
    const tag_t a = feature("DATUM_PLANE", {}, {made});
    const tag_t b = feature("EXTRUDED", {a}, {});     // takes the feature
    const tag_t c = feature("EXTRUDED", {made}, {});  // takes what a made
    const tag_t d = feature("EXTRUDED", {other}, {}); // related to none
    const tag_t e = feature("EXTRUDED", {}, {});      // a reference parent made by a
    Nx_Feature_Data data;
    const char* text = "Reference Point";
    data.parents = &made;
    data.descriptions = &text;
    data.parent_count = 1;
    ASSERT_EQ(nx_set_feature_data(e, &data), 0);
    const tag_t m = feature("INSTANCE", {}, {});      // made before the set that holds it
    const tag_t set = feature("MIRROR_SET", {}, {m}); // its member among its made objects
    const tag_t r = feature("EXTRUDED", {}, {});      // a as its reference parent
    const char* plane_text = "Reference Plane";
    data.parents = &a;
    data.descriptions = &plane_text;
    ASSERT_EQ(nx_set_feature_data(r, &data), 0);
    const std::vector<tag_t> all = {a, b, c, d, e, m, set, r};
    auto flags = [&] {
        std::string s;
        for (tag_t f : all) s += std::to_string(suppressed(f));
        return s;
    };
    struct Case {
        const char* what;
        bool suppress;
        std::vector<tag_t> listed;
        int status;
        const char* after; // a b c d e m set r
    };
    const int held = NX_status_parent_suppressed;
    const Case cases[] = {
        {"b alone", true, {b}, 0, "01000000"},
        {"a takes its dependants", true, {a}, 0, "11101001"},
        {"c held back by a, d left alone", false, {c, d}, held, "11101001"},
        {"a back alone", false, {a}, 0, "01101001"},
        {"the rest back, d never suppressed", false, {b, c, d, e, r}, 0, "00000000"},
        {"the set takes its member made before it", true, {set}, 0, "00000110"},
        {"the member held back by its set", false, {m}, held, "00000110"},
        {"member and set back together, the member listed first", false, {m, set}, 0, "00000000"},
        {"a feature twice in the list", true, {d, d}, 0, "00010000"},
        {"d back", false, {d}, 0, "00000000"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(suppress(k.listed, k.suppress), k.status) << k.what;
        EXPECT_EQ(flags(), k.after) << k.what;
    }
}

// A list of features of two parts: each part replayed; a replay failing in the second puts the
// first back too.
TEST_F(NxSuppression, AListOverTwoPartsChangesBothOrNeither)
{
    new_part("first.prt");
    const std::vector<tag_t> first = make_bracket();
    new_part("second.prt");
    const std::vector<tag_t> second = make_bracket();
    const std::string whole = state(first);
    ASSERT_EQ(state(second), whole);
    // The first part's replay takes two marks (the cylinder's, the blend's), the second's third
    // fails.
    ASSERT_EQ(kernel_inject_faults("PK_MARK_create_2=ifail:20@3"), 0);
    EXPECT_EQ(suppress({first[1], second[1]}, true), NX_status_kernel_failed);
    kernel_inject_faults("");
    EXPECT_EQ(state(first), whole);
    EXPECT_EQ(state(second), whole);
    ASSERT_EQ(suppress({first[1], second[1]}, true), 0);
    const std::string bare =
        "suppressed 0 1 1 volume " + v2(block_volume) + " faces 6 boolean refused";
    EXPECT_EQ(state(first), bare);
    EXPECT_EQ(state(second), bare);
}

// The journal line gives the list's length and how many features changed; a refused list
// changes none.
TEST_F(NxSuppression, JournalAndInjectedFailures)
{
    new_part("journal.prt");
    const std::vector<tag_t> features = make_bracket();
    nx_journal_clear();
    ASSERT_EQ(suppress({features[1]}, true), 0);
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_MODL_suppress_feature(count=1) -> changed=2"), std::string::npos)
        << journal;
    nx_journal_clear();
    EXPECT_EQ(suppress({features[2]}, false), NX_status_parent_suppressed);
    EXPECT_NE(nx_journal_text().find("held_back=" + std::to_string(features[2])), std::string::npos)
        << nx_journal_text();
    ASSERT_EQ(suppress({features[1], features[2]}, false), 0);

    const std::string before = state(features);
    const struct {
        const char* faults;
        int status;
    } cases[] = {
        {"UF_MODL_suppress_feature=ifail:947017@1", NX_status_kernel_failed},
        {"UF_MODL_ask_list_count=ifail:947004@1", NX_status_bad_value},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(nx_inject_faults(k.faults), 0);
        EXPECT_EQ(suppress({features[0]}, true), k.status) << k.faults;
        nx_clear_faults();
        EXPECT_EQ(state(features), before) << k.faults;
    }
    const tag_t body = body_object(kernel_block(200, 0, 0, 1, 1, 1));
    EXPECT_EQ(suppress({features[0], body}, true), NX_status_wrong_type);
    EXPECT_EQ(state(features), before);
}

} // namespace
