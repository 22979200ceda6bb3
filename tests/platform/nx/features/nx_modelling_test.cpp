// Modelling features of the stand-in: real bodies of analytic volume from the primitives and the
// revolution, Booleans and their refusals, clashes, trims and patches, expressions named by the
// parameter texts, and the replay after an expression edit.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/nx/nx_uf.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double pi = 3.14159265358979323846;

// Gives each test a new part and helpers that work in millimetres. The helpers check their calls
// with EXPECT, so a failure is recorded and the test goes on with whatever value came back, such
// as NULL_TAG or 0. They take no part argument and rely on the one SetUp made.
class NxModelling : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        new_part("model.prt");
    }

    static double volume(tag_t body)
    {
        // The properties are asked for in metres, and one cubic metre is 1e9 mm3, so a 10-mm cube
        // comes back as 1e-6 and is returned as 1000. The request is for solids, so sheets are not
        // measured with this helper.
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9; // mm3
    }

    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    // Without a status pointer the call must succeed. With one, the status goes to the caller
    // unchecked, which is how a test looks at a refusal.
    static tag_t block(double x, double y, double z, const char* dx, const char* dy, const char* dz,
                       int sign = UF_NULLSIGN, int* status = nullptr)
    {
        double corner[3] = {x, y, z};
        // The modelling calls take char*, so the literals are cast. The texts may be numbers,
        // formulas or name=value, as the expression tests use them.
        char* lengths[3] = {const_cast<char*>(dx), const_cast<char*>(dy), const_cast<char*>(dz)};
        tag_t feature = NULL_TAG;
        const int s = UF_MODL_create_block1(sign, corner, lengths, &feature);
        if (status != nullptr)
            *status = s;
        else
            EXPECT_EQ(s, 0);
        return feature;
    }

    // The second text is the diameter, not the radius: "20" cuts a hole of radius 10. The const
    // arrays are copied because the call takes them as non-const.
    static tag_t cylinder(const double origin[3], const char* height, const char* diameter,
                          const double direction[3], int sign = UF_NULLSIGN)
    {
        double o[3] = {origin[0], origin[1], origin[2]},
               d[3] = {direction[0], direction[1], direction[2]};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(sign, o, const_cast<char*>(height),
                                      const_cast<char*>(diameter), d, &feature),
                  0);
        return feature;
    }

    static int body_type(tag_t body)
    {
        int type = 0;
        EXPECT_EQ(UF_MODL_ask_body_type(body, &type), 0);
        return type;
    }

    // The plane z = height, its normal +Z.
    static tag_t plane_at(double height)
    {
        // The points step along +X and then +Y from the first, and X cross Y gives the normal +Z.
        // Swapping the last two would turn the normal round and with it the side a trim keeps.
        const double p1[3] = {0, 0, height}, p2[3] = {1, 0, height}, p3[3] = {0, 1, height};
        tag_t plane = NULL_TAG;
        uf5374(p1, p2, p3, &plane);
        // No status is taken from the call above, so the tag is what tells whether the plane was
        // made.
        EXPECT_NE(plane, NULL_TAG);
        return plane;
    }

    // Also asked about objects that a Boolean, a patch or a deletion has removed, so callers may
    // pass a tag that has gone.
    static bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

    static double expression_value(tag_t exp)
    {
        double v = 0;
        EXPECT_EQ(UF_MODL_ask_exp_tag_value(exp, &v), 0);
        return v;
    }
};

// --- Primitives: volumes from the formulas of their solids.
TEST_F(NxModelling, PrimitivesAreRealSolidsOfTheirAnalyticVolume)
{
    // The axis has length 2 to show that a direction need not be a unit vector: the cylinder's
    // expected volume uses the height 10 from its text, not 20.
    double origin[3] = {0, 0, 0}, up[3] = {0, 0, 2}, centre[3] = {50, 50, 50};
    tag_t f = NULL_TAG;
    struct Case {
        const char* what;
        tag_t feature;
        double volume;
    };
    std::vector<Case> cases;
    cases.push_back({"block", block(0, 0, 0, "10", "20", "30"), 6000});
    cases.push_back({"cylinder", cylinder(origin, "10", "10", up), pi * 25 * 10});
    char* frustum[2] = {const_cast<char*>("20"), const_cast<char*>("10")};
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, const_cast<char*>("30"), frustum, up, &f),
              0);
    // A frustum holds pi h / 3 (R R + R r + r r). With diameters 20 and 10 that is 10 pi x (100 +
    // 50 + 25), about 5498 mm3.
    cases.push_back({"frustum", f, pi * 30 / 3 * (100 + 50 + 25)});
    // A top diameter of 0 is allowed and closes the cone to a point, leaving 10 pi x 100, about
    // 3142 mm3.
    char* pointed[2] = {const_cast<char*>("20"), const_cast<char*>("0")};
    ASSERT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, const_cast<char*>("30"), pointed, up, &f),
              0);
    cases.push_back({"cone to its apex", f, pi * 30 / 3 * 100});
    ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>("10"), &f), 0);
    cases.push_back({"sphere", f, 4.0 / 3 * pi * 125});
    for (const Case& c : cases) {
        const tag_t body = body_of(c.feature);
        ASSERT_NE(body, NULL_TAG) << c.what;
        EXPECT_EQ(body_type(body), NX_BODY_TYPE_SOLID) << c.what;
        // The tolerance is a thousandth of each volume, in line with the relative accuracy of
        // 0.999 that volume asks for. For the block that is 6 mm3.
        EXPECT_NEAR(volume(body), c.volume, c.volume * 1e-3) << c.what;
    }
}

TEST_F(NxModelling, BlockEdgesRunAlongTheWcs)
{
    // The WCS turned a quarter about Z: the block's X edge runs along absolute Y.
    const double rows[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, zero[3] = {0, 0, 0};
    tag_t matrix = NULL_TAG, csys = NULL_TAG;
    // A matrix, a coordinate system on it, then the WCS: each step needs the tag from the one
    // before. The block has to come last, as it takes its directions from the WCS in force when it
    // is made.
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(zero, matrix, &csys), 0);
    ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
    const tag_t body = body_of(block(0, 0, 0, "10", "20", "30"));
    // The box holds the three minima and then the three maxima. The 20 mm along the turned Y edge
    // reach from x = -20 to 0, and the 10 mm along the turned X edge reach y = 10.
    double box[6] = {};
    ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    EXPECT_NEAR(box[0], -20, 1e-6); // the Y edge along absolute -X
    EXPECT_NEAR(box[3], 0, 1e-6);
    EXPECT_NEAR(box[4], 10, 1e-6);
    EXPECT_NEAR(box[5], 30, 1e-6);
}

TEST_F(NxModelling, PrimitiveArgumentsAreChecked)
{
    double corner[3] = {0, 0, 0}, nowhere[3] = {0, 0, 0};
    char* lengths[3] = {const_cast<char*>("10"), const_cast<char*>("-1"), const_cast<char*>("5")};
    // Starts as a value other than NULL_TAG so that the check after the first refusal shows it was
    // cleared.
    tag_t f = 1;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), NX_status_bad_value);
    EXPECT_EQ(f, NULL_TAG);
    // A formula naming an unknown expression is refused with the same status as the negative
    // length before it.
    lengths[1] = const_cast<char*>("unknown_name*2");
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), NX_status_bad_value);
    // The height and diameter are valid here. The zero vector gives no direction for the axis, and
    // that alone causes the refusal.
    EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, corner, const_cast<char*>("5"),
                                  const_cast<char*>("2"), nowhere, &f),
              NX_status_bad_value);
    // A signed primitive needs a body to combine with.
    lengths[1] = const_cast<char*>("5");
    EXPECT_EQ(UF_MODL_create_block1(UF_NEGATIVE, corner, lengths, &f), NX_status_bad_value);
    // A missing pointer has a status of its own, apart from the one for a value that is present
    // but unusable.
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, nullptr, lengths, &f), NX_status_null_argument);
    // Nothing was left behind: no body in the part.
    tag_t t = NULL_TAG;
    // An empty part is no error for the cycle: it returns 0 and leaves NULL_TAG.
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG);
}

TEST_F(NxModelling, EveryCallRefusesMissingAndBadArguments)
{
    // A real body is used so that the Boolean and trim cases fail for the argument they name and
    // not for a bad target.
    const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
    double p[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    char ten[] = "10";
    char* two[2] = {ten, ten};
    char* limits[2] = {const_cast<char*>("0"), const_cast<char*>("90")};
    tag_t f = NULL_TAG, *tags = nullptr;
    int count = 0;
    uf_list_p_t points = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&points), 0);
    // The list holds a point, which is a valid object but no profile. The missing limits and the
    // sign are still reported with their own statuses on this same list, so they are noticed
    // before the point's type.
    ASSERT_EQ(UF_MODL_put_list_item(points, point(10, 0, 0)), 0);
    struct Case {
        const char* what;
        // Each call is kept as a function and made in the loop below, not while the table is
        // built. The captures are references, so the cases share f, tags and count.
        std::function<int()> call;
        int status;
    };
    const Case cases[] = {
        {"cylinder, no diameter", [&] { return UF_MODL_create_cyl1(0, p, ten, nullptr, up, &f); },
         NX_status_null_argument},
        {"cone, no diameters", [&] { return UF_MODL_create_cone1(0, p, ten, nullptr, up, &f); },
         NX_status_null_argument},
        {"sphere, no feature", [&] { return UF_MODL_create_sphere1(0, p, ten, nullptr); },
         NX_status_null_argument},
        {"sphere, sign 9", [&] { return UF_MODL_create_sphere1(9, p, ten, &f); },
         NX_status_bad_value},
        {"sphere, diameter 0",
         [&] { return UF_MODL_create_sphere1(0, p, const_cast<char*>("0"), &f); },
         NX_status_bad_value},
        {"subtract, no results",
         [&] { return UF_MODL_subtract_bodies(body, body, &count, nullptr); },
         NX_status_null_argument},
        {"subtract, itself", [&] { return UF_MODL_subtract_bodies(body, body, &count, &tags); },
         NX_status_bad_value},
        {"unite, no body", [&] { return UF_MODL_unite_bodies(body, NULL_TAG); }, NX_status_bad_tag},
        {"trim, no feature", [&] { return UF_MODL_trim_body(body, body, 0, nullptr); },
         NX_status_null_argument},
        {"revolution, no limits",
         [&] {
             return UF_MODL_create_revolution(points, nullptr, nullptr, two, p, 0, 1, p, up, 0,
                                              &tags, &count);
         },
         NX_status_null_argument},
        {"revolution of a point",
         [&] {
             return UF_MODL_create_revolution(points, nullptr, limits, two, p, 0, 1, p, up, 0,
                                              &tags, &count);
         },
         NX_status_wrong_type},
        {"revolution, a sign",
         [&] {
             return UF_MODL_create_revolution(points, nullptr, limits, two, p, 0, 1, p, up, 2,
                                              &tags, &count);
         },
         NX_status_bad_value},
        {"revolution, no list",
         [&] {
             return UF_MODL_create_revolution(nullptr, nullptr, limits, two, p, 0, 1, p, up, 0,
                                              &tags, &count);
         },
         NX_status_bad_value},
        {"dissect, no outputs",
         [&] { return UF_MODL_dissect_exp_string("a=1", nullptr, nullptr, nullptr); },
         NX_status_null_argument},
        {"edit, no formula", [&] { return UF_MODL_edit_exp("nothing"); }, NX_status_bad_value},
        {"edit, no such name", [&] { return UF_MODL_edit_exp("nothing=1"); }, NX_status_not_found},
        {"delete, no name", [&] { return UF_MODL_delete_exp(nullptr); }, NX_status_null_argument},
    };
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.status) << c.what;
    int status = 0, clash[1] = {0};
    const int one = 1;
    // This call reports through a status pointer instead of a return value, so it does not fit the
    // table and is checked by itself. The missing argument is the array of tools.
    uf6544(&body, nullptr, &one, &status, clash);
    EXPECT_EQ(status, NX_status_null_argument);
    UF_MODL_delete_list(&points);
}

TEST_F(NxModelling, AFailedFeatureLeavesNoExpressionBehind)
{
    int status = 0;
    // Each of the three blocks has a valid first text that could make an expression before a later
    // text fails, so each failure has something to take back.
    block(0, 0, 0, "a=1", "a=2", "1", UF_NULLSIGN, &status); // the second name taken by the first
    EXPECT_EQ(status, NX_status_bad_value);
    block(0, 0, 0, "b=1", "-2", "1", UF_NULLSIGN, &status); // made, then refused by the kernel work
    EXPECT_EQ(status, NX_status_bad_value);
    block(0, 0, 0, "c=1", "nobody*2", "1", UF_NULLSIGN, &status); // a name no expression has
    EXPECT_EQ(status, NX_status_bad_value);
    tag_t exp = NULL_TAG;
    // A name already taken is refused, so creating a, b and c with new values works just when the
    // failed blocks left none of them behind.
    EXPECT_EQ(UF_MODL_create_exp_tag("a=5", &exp), 0);
    EXPECT_EQ(UF_MODL_create_exp_tag("b=5", &exp), 0);
    EXPECT_EQ(UF_MODL_create_exp_tag("c=5", &exp), 0);
}

// --- Signs: the block 100 x 50 x 20 with a cylinder of radius 10 subtracted through it.
TEST_F(NxModelling, NegativeSignSubtractsFromTheLastFeaturesBody)
{
    const tag_t b = block(0, 0, 0, "100", "50", "20");
    const double origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    // The cylinder covers z -5 to 25 and so reaches 5 mm beyond the block at each end. The cut
    // removes pi x 100 x 20 = 2000 pi mm3.
    const tag_t hole = cylinder(origin, "30", "20", up, UF_NEGATIVE);
    EXPECT_EQ(body_of(hole), body_of(b)); // the block's body keeps its tag
    EXPECT_NEAR(volume(body_of(b)), 100000 - 2000 * pi, 1);
    // Starts as a value that is no sign, so a call that wrote nothing would fail the check.
    UF_FEATURE_SIGN sign = -1;
    ASSERT_EQ(nx_feature_sign(hole, &sign), 0);
    EXPECT_EQ(sign, UF_NEGATIVE);
    int count = 0;
    tag_t* parents = nullptr;
    ASSERT_EQ(nx_feature_parents(hole, &count, &parents), 0);
    ASSERT_EQ(count, 1);
    // The recorded parent is the block's feature tag b, although the two features share one body.
    EXPECT_EQ(parents[0], b);
    UF_free(parents);
    char* name = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_name(hole, &name), 0);
    // rfind with position 0 tests for a prefix, so the name may carry more text after the kind.
    EXPECT_EQ(std::string(name).rfind("CYLINDER", 0), 0u) << name;
    UF_free(name);
}

// --- Booleans.
TEST_F(NxModelling, BooleansCombineRealBodies)
{
    struct Case {
        const char* what;
        int kind; // 1 unite, 2 intersect, 3 subtract
        double tool_x;
        double volume; // of the target after
        int results;
    };
    // Two 10-mm cubes, the tool moved along X by tool_x.
    const Case cases[] = {
        {"unite overlapping", 1, 5, 1500, 1},
        {"unite touching", 1, 10, 2000, 1},
        {"intersect overlapping", 2, 5, 500, 1},
        {"subtract overlapping", 3, 5, 500, 1},
    };
    for (const Case& c : cases) {
        const tag_t target = body_of(block(0, 0, 0, "10", "10", "10"));
        const tag_t tool = body_of(block(c.tool_x, 0, 0, "10", "10", "10"));
        int count = 0;
        tag_t* results = nullptr;
        if (c.kind == 1)
            ASSERT_EQ(UF_MODL_unite_bodies(target, tool), 0) << c.what;
        else if (c.kind == 2)
            ASSERT_EQ(UF_MODL_intersect_bodies(target, tool, &count, &results), 0) << c.what;
        else
            ASSERT_EQ(UF_MODL_subtract_bodies(target, tool, &count, &results), 0) << c.what;
        // The target keeps its tag through all three operations and the tool is used up. Callers
        // can go on holding the target but not the tool.
        EXPECT_TRUE(alive(target)) << c.what;
        EXPECT_FALSE(alive(tool)) << c.what;
        EXPECT_NEAR(volume(target), c.volume, 1e-6) << c.what;
        // A unite hands back no list, so just the other two kinds have a count and results to
        // check.
        if (c.kind != 1) {
            ASSERT_EQ(count, c.results) << c.what;
            EXPECT_EQ(results[0], target) << c.what;
        }
        UF_free(results);
        // The tool has gone with the Boolean, so deleting the target leaves no bodies from this
        // case for the next one.
        UF_OBJ_delete_object(target);
    }
}

TEST_F(NxModelling, SubtractionCuttingABodyInTwoGivesTwoBodies)
{
    const tag_t target = body_of(block(0, 0, 0, "30", "10", "10"));
    // The tool covers x 10 to 20 and stands 1 mm proud of the target in y and z, so it cuts right
    // through and leaves x 0 to 10 and x 20 to 30, 1000 mm3 each.
    const tag_t tool = body_of(block(10, -1, -1, "10", "12", "12"));
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(target, tool, &count, &results), 0);
    ASSERT_EQ(count, 2);
    // One piece keeps the target's tag and comes first in the list; the other is a new body. Code
    // that looks at the target alone would miss half of the result.
    EXPECT_EQ(results[0], target);
    EXPECT_NE(results[1], target);
    EXPECT_NEAR(volume(results[0]), 1000, 1e-6);
    EXPECT_NEAR(volume(results[1]), 1000, 1e-6);
    UF_free(results);
}

TEST_F(NxModelling, BodiesSharingNoVolumeAreRefusedAndKept)
{
    const tag_t target = body_of(block(0, 0, 0, "10", "10", "10"));
    const tag_t apart = body_of(block(50, 0, 0, "10", "10", "10"));
    const tag_t touching = body_of(block(10, 0, 0, "10", "10", "10"));
    // Starts as 7 to show that a refused call sets the count to 0, so a caller cannot read an old
    // count with no list behind it.
    int count = 7;
    tag_t* results = nullptr;
    EXPECT_EQ(UF_MODL_unite_bodies(target, apart), NX_status_tool_outside);
    EXPECT_EQ(UF_MODL_subtract_bodies(target, apart, &count, &results), NX_status_tool_outside);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(results, nullptr);
    // Touching bodies share a face but no volume. That is refused for an intersection and a
    // subtraction, though a union of touching bodies is accepted.
    EXPECT_EQ(UF_MODL_intersect_bodies(target, touching, &count, &results), NX_status_tool_outside);
    EXPECT_EQ(UF_MODL_subtract_bodies(target, touching, &count, &results), NX_status_tool_outside);
    for (tag_t t : {target, apart, touching}) {
        EXPECT_TRUE(alive(t));
        EXPECT_NEAR(volume(t), 1000, 1e-6);
    }
    // A refused Boolean leaves no feature behind.
    tag_t feature = NULL_TAG;
    // This body was the tool of two refused calls, so finding its own block as its feature shows
    // that neither call recorded one on it.
    EXPECT_EQ(UF_MODL_ask_object_feat(apart, &feature), 0);
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(feature, &kind), 0);
    EXPECT_STREQ(kind, NX_FEATURE_BLOCK);
    UF_free(kind);
}

TEST_F(NxModelling, ClashCodesTellVolumeContactAndDistance)
{
    // Against the cube 0 to 10 the first tool overlaps in a 5-mm corner, the second shares the
    // face x = 10 and the third starts 20 mm above the top.
    const tag_t target = body_of(block(0, 0, 0, "10", "10", "10"));
    const tag_t tools[3] = {body_of(block(5, 5, 5, "10", "10", "10")),
                            body_of(block(10, 0, 0, "10", "10", "10")),
                            body_of(block(0, 0, 30, "10", "10", "10"))};
    const int count = 3;
    // There is one code for each tool, in the order of the tools. The -1 values show whether the
    // call wrote them.
    int status = -1, clash[3] = {-1, -1, -1};
    uf6544(&target, tools, &count, &status, clash);
    ASSERT_EQ(status, 0);
    EXPECT_EQ(clash[0], NX_CLASH_VOLUME);
    EXPECT_EQ(clash[1], NX_CLASH_TOUCHING);
    EXPECT_EQ(clash[2], NX_CLASH_NONE);
    // A tag that is no body fails the check.
    const tag_t bad[1] = {UF_PART_ask_display_part()};
    const int one = 1;
    // The display part is a live object of another type, so the answer is a wrong type and not a
    // bad tag.
    uf6544(&target, bad, &one, &status, clash);
    EXPECT_EQ(status, NX_status_wrong_type);
    // The Boolean operand is a copy of its own (nx_modelling_counterpart_test.cpp).
    tag_t used = NULL_TAG;
    uf6511(&target, &used);
    EXPECT_NE(used, NULL_TAG);
    EXPECT_NE(used, target);
}

TEST_F(NxModelling, InjectedUniteRefusalIsAnswered)
{
    const tag_t target = body_of(block(0, 0, 0, "10", "10", "10"));
    const tag_t tool = body_of(block(5, 0, 0, "10", "10", "10"));
    // The script makes the first unite fail although the cubes overlap and would join. The second
    // call gets through, so the refusal can be answered by trying again.
    ASSERT_EQ(nx_inject_faults("UF_MODL_unite_bodies=ifail:875283@1"), 0);
    EXPECT_EQ(UF_MODL_unite_bodies(target, tool), NX_status_unite_refused);
    // After a refusal the tool must still exist, or the second attempt would have nothing to work
    // with.
    EXPECT_TRUE(alive(tool));
    EXPECT_EQ(UF_MODL_unite_bodies(tool, target), 0); // retried the other way round
    // With the roles swapped it is the former tool that survives, holding x 0 to 15, and the
    // former target is used up. Code that retries this way has to carry on with the other tag.
    EXPECT_TRUE(alive(tool));
    EXPECT_FALSE(alive(target));
    EXPECT_NEAR(volume(tool), 1500, 1e-6);
}

TEST_F(NxModelling, DeletingAFeatureBodyTakesItsFeatures)
{
    // A block cut by a cylinder: the body is the block's and the subtraction's.
    const tag_t b = block(0, 0, 0, "100", "50", "20");
    const double origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    const tag_t hole = cylinder(origin, "30", "20", up, UF_NEGATIVE);
    const tag_t body = body_of(b);
    const tag_t other = body_of(block(200, 0, 0, "10", "10", "10"));
    // The body belongs to two features, and deleting it removes both, while the separate block at
    // x = 200 is untouched.
    ASSERT_EQ(UF_OBJ_delete_object(body), 0);
    EXPECT_FALSE(alive(body));
    EXPECT_FALSE(alive(b));
    EXPECT_FALSE(alive(hole));
    EXPECT_TRUE(alive(other));
    EXPECT_NEAR(volume(other), 1000, 1e-6);
    // The features gone, the next modelling feature has no body to combine with but the other.
    const tag_t joined = block(205, 0, 0, "10", "10", "10", UF_POSITIVE);
    EXPECT_EQ(body_of(joined), other);
    // The new block covers x 205 to 215 and overlaps the one at 200 to 210, so the union is 15 x
    // 10 x 10 = 1500.
    EXPECT_NEAR(volume(other), 1500, 1e-6);
}

TEST_F(NxModelling, ReplayAfterABodysDeletionLeavesItDeleted)
{
    // The length is named so that it can be edited later and force a replay. The second block has
    // plain numbers and is not touched by that edit.
    const tag_t kept = block(0, 0, 0, "side=10", "10", "10");
    const tag_t gone = body_of(block(50, 0, 0, "10", "10", "10"));
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    ASSERT_EQ(UF_MODL_edit_exp("side=30"), 0);
    // The replay builds features again, so a feature that outlived its deleted body would bring
    // the body back here.
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(volume(body_of(kept)), 3000, 1e-6);
    EXPECT_FALSE(alive(gone));
    // Only the kept block's body is left in the part.
    int bodies = 0;
    // Counts live solids by their status, not just by their turning up in the cycle. A second one
    // would be the deleted block returned.
    for (tag_t t = NULL_TAG;
         UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_solid_type, &t) == 0 &&
         t != NULL_TAG;)
        bodies += UF_OBJ_ask_status(t) == UF_OBJ_ALIVE ? 1 : 0;
    EXPECT_EQ(bodies, 1);
}

// --- Trims and patches: a 10-mm cube cut at z = 4.
TEST_F(NxModelling, TrimKeepsTheSideTheFlagNames)
{
    // The far plane at z = 40 lies wholly above the cube, which ends at z = 10, and serves the
    // refusal further down.
    const tag_t plane = plane_at(4), far_plane = plane_at(40);
    struct Case {
        int direction;
        double volume;
    };
    // The normal is +Z, so the back is the part below the cut, 10 x 10 x 4 = 400, and the front
    // the part above, 10 x 10 x 6 = 600.
    for (const Case& c : {Case{NX_TRIM_KEEP_BACK, 400}, Case{NX_TRIM_KEEP_FRONT, 600}}) {
        const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_trim_body(body, plane, c.direction, &feature), 0);
        // A trim changes the body in place: the new feature answers with the tag the block had.
        EXPECT_EQ(body_of(feature), body);
        EXPECT_NEAR(volume(body), c.volume, 1e-6);
        char* kind = nullptr;
        ASSERT_EQ(nx_feature_kind(feature, &kind), 0);
        EXPECT_STREQ(kind, NX_FEATURE_TRIM);
        UF_free(kind);
    }
    const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
    // Starts as a value other than NULL_TAG to show that the refused trim clears it. The body must
    // come through at its full 1000 mm3.
    tag_t feature = 5;
    EXPECT_EQ(UF_MODL_trim_body(body, far_plane, NX_TRIM_KEEP_BACK, &feature),
              NX_status_tool_outside);
    EXPECT_EQ(feature, NULL_TAG);
    EXPECT_NEAR(volume(body), 1000, 1e-6);
    // The plane at z = 4 would cut this body, so the refusal is down to the direction 2, which
    // names neither side.
    EXPECT_EQ(UF_MODL_trim_body(body, plane, 2, &feature), NX_status_bad_value);
}

// The sheet of the plane z = height (mm), made in the kernel.
tag_t plane_sheet(double height)
{
    // The kernel works in metres while the helper's height is in millimetres, so 6 becomes 0.006.
    // A height passed on undivided would put the sheet far outside the cube.
    const double origin[3] = {0, 0, height / 1000}, normal[3] = {0, 0, 1};
    int surface = 0, body = 0, ifail = 0;
    CRPLSU(origin, normal, &surface, &ifail);
    const int noptions = 0;
    // The sheet is built on the surface from the call above and is skipped if that failed. With no
    // options, the two option arrays may be null.
    if (ifail == 0) CRBYGE(&surface, &noptions, nullptr, nullptr, &body, &ifail);
    EXPECT_EQ(ifail, 0);
    return nx_bodies_test::body_object(body);
}

TEST_F(NxModelling, TrimToolsOfEveryKindCutAtTheirPlane)
{
    const double origin[3] = {0, 0, 3}, normal[3] = {0, 0, 1};
    tag_t datum = NULL_TAG;
    // The origin is given in millimetres here, unlike in the kernel calls: z = 3 keeps 10 x 10 x 3
    // = 300.
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 10, &datum), 0);
    const tag_t sheet = plane_sheet(6);
    struct Case {
        const char* what;
        tag_t tool;
        double kept; // below the cut
    };
    // Each expected volume is 100 mm2 times the height of the cut, all with the normal +Z. The
    // sheet serves as a tool and then its face does, which works because a trim leaves its tool
    // alive.
    for (const Case& c : {Case{"plane", plane_at(2), 200}, Case{"datum plane", datum, 300},
                          Case{"sheet", sheet, 600},
                          Case{"face of a sheet", nx_bodies_test::faces_of(sheet).back(), 600}}) {
        const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_trim_body(body, c.tool, NX_TRIM_KEEP_BACK, &feature), 0) << c.what;
        EXPECT_NEAR(volume(body), c.kept, 1e-6) << c.what;
        EXPECT_TRUE(alive(c.tool)) << c.what << ": a trim keeps its tool";
    }
    // A solid or its face has no sides; a curve is no tool at all.
    const tag_t solid = body_of(block(20, 0, 0, "10", "10", "10"));
    const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
    tag_t feature = NULL_TAG;
    // The three tools are valid objects of kinds a trim does not accept, so each is refused by its
    // type, and the body is measured once after the last of them.
    EXPECT_EQ(UF_MODL_trim_body(body, solid, NX_TRIM_KEEP_BACK, &feature), NX_status_wrong_type);
    EXPECT_EQ(
        UF_MODL_trim_body(body, nx_bodies_test::faces_of(solid)[0], NX_TRIM_KEEP_BACK, &feature),
        NX_status_wrong_type);
    EXPECT_EQ(UF_MODL_trim_body(body, point(0, 0, 0), NX_TRIM_KEEP_BACK, &feature),
              NX_status_wrong_type);
    EXPECT_NEAR(volume(body), 1000, 1e-6);
}

TEST_F(NxModelling, SignedPrimitiveMissingTheBodyIsRefused)
{
    const tag_t b = block(0, 0, 0, "10", "10", "10");
    const double far[3] = {50, 50, 50}, up[3] = {0, 0, 1};
    double o[3] = {far[0], far[1], far[2]}, d[3] = {up[0], up[1], up[2]};
    tag_t f = NULL_TAG;
    // The cylinder of radius 1 stands at (50, 50, 50), far from the cube that ends at 10. A signed
    // primitive that misses is refused as a whole, and no separate body or feature is made from
    // it.
    EXPECT_EQ(
        UF_MODL_create_cyl1(UF_NEGATIVE, o, const_cast<char*>("5"), const_cast<char*>("2"), d, &f),
        NX_status_tool_outside);
    EXPECT_EQ(f, NULL_TAG);
    EXPECT_NEAR(volume(body_of(b)), 1000, 1e-6);
    // A union with a touching primitive joins them.
    char* lengths[3] = {const_cast<char*>("10"), const_cast<char*>("10"), const_cast<char*>("10")};
    double corner[3] = {10, 0, 0};
    ASSERT_EQ(UF_MODL_create_block1(UF_POSITIVE, corner, lengths, &f), 0);
    // The block at x 10 to 20 shares just the face x = 10 with the cube, and the joined body is
    // reached through the first feature: 2 x 1000.
    EXPECT_NEAR(volume(body_of(b)), 2000, 1e-6);
}

TEST_F(NxModelling, TrimLeavingTwoPiecesGivesTheBodyAndANewOne)
{
    // A U of 30 x 10 x 10 with its gap x 10..20 above z = 5; cut at z = 7, the top kept: the
    // two prongs of 10 x 10 x 3.
    const tag_t u = block(0, 0, 0, "30", "10", "10");
    // The cutter stands 1 mm proud in y and above the top in z, so the gap is open at both sides
    // and upwards. Its floor at z = 5 keeps the U in one piece until the trim.
    block(10, -1, 5, "10", "12", "10", UF_NEGATIVE);
    const tag_t body = body_of(u);
    tag_t feature = NULL_TAG;
    // The cut at z = 7 lies above the floor of the gap, so nothing joins the two prongs that are
    // kept.
    ASSERT_EQ(UF_MODL_trim_body(body, plane_at(7), NX_TRIM_KEEP_FRONT, &feature), 0);
    int count = 0;
    tag_t* made = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_object(feature, &count, &made), 0);
    // The feature lists just the extra body. The other piece keeps the old tag, so both have to be
    // looked at to get the whole result: 300 + 300.
    ASSERT_EQ(count, 1);
    EXPECT_NE(made[0], body);
    EXPECT_NEAR(volume(body), 300, 1e-6);
    EXPECT_NEAR(volume(made[0]), 300, 1e-6);
    UF_free(made);
}

TEST_F(NxModelling, PatchCutsByTheSheetAndConsumesIt)
{
    // These are metres for the kernel: 0.004 is the height z = 4 mm at which the cube is cut.
    const double origin[3] = {0, 0, 0.004}, normal[3] = {0, 0, 1};
    int surface = 0, sheet_body = 0, ifail = 0;
    CRPLSU(origin, normal, &surface, &ifail);
    ASSERT_EQ(ifail, 0);
    const int noptions = 0;
    CRBYGE(&surface, &noptions, nullptr, nullptr, &sheet_body, &ifail);
    ASSERT_EQ(ifail, 0);
    const tag_t sheet = nx_bodies_test::body_object(sheet_body);
    const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
    tag_t feature = NULL_TAG;
    // Flag 0 keeps the part behind the sheet's normal +Z, so 10 x 10 x 4 = 400 remain.
    ASSERT_EQ(UF_MODL_patch_body(body, sheet, 0, &feature), 0);
    EXPECT_NEAR(volume(body), 400, 1e-6);
    // Unlike a trim, a patch uses up its sheet, so the sheet's tag cannot serve a second cut.
    EXPECT_FALSE(alive(sheet));
    char* kind = nullptr;
    ASSERT_EQ(nx_feature_kind(feature, &kind), 0);
    EXPECT_STREQ(kind, NX_FEATURE_PATCH);
    UF_free(kind);
    // A plane is no sheet to sew on.
    const tag_t plane = plane_at(2);
    EXPECT_EQ(UF_MODL_patch_body(body, plane, 0, &feature), NX_status_wrong_type);
}

TEST_F(NxModelling, PatchFlagsKeepTheSideTheyName)
{
    // The sheet z = 4 with its normal +Z: behind it 400 mm3 of the cube, in front 600.
    struct Case {
        int reverse;
        double kept;
    };
    for (const Case& c : {Case{NX_PATCH_KEEP_BEHIND, 400}, Case{NX_PATCH_KEEP_FRONT, 600}}) {
        const tag_t body = body_of(block(0, 0, 0, "10", "10", "10"));
        tag_t feature = NULL_TAG;
        // The sheet is made anew for each case because the patch before it has consumed its own.
        ASSERT_EQ(UF_MODL_patch_body(body, plane_sheet(4), c.reverse, &feature), 0);
        EXPECT_NEAR(volume(body), c.kept, 1e-6) << c.reverse;
    }
}

// --- Revolutions.
TEST_F(NxModelling, ClosedProfileRevolvesIntoASolidOpenOneIntoASheet)
{
    // The tube circle of a torus, R = 20, r = 5, in the XZ plane; the axis Z.
    const double rows[9] = {1, 0, 0, 0, 0, 1, 0, -1, 0};
    tag_t matrix = NULL_TAG, circle = NULL_TAG, line = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    UF_CURVE_arc_t arc;
    // The rows make the frame's X the absolute X and its Y the absolute Z, so the centre at 20
    // along X lies 20 mm from the axis and the circle stands in a plane that holds the axis.
    arc.matrix_tag = matrix;
    arc.end_angle = 2 * pi;
    arc.arc_center[0] = 20;
    arc.radius = 5;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &circle), 0);
    UF_CURVE_line_t l;
    // An upright line from z = 0 to 10 at x = 10. It is an open profile, so a full turn gives a
    // tube wall without ends.
    l.start_point[0] = 10;
    l.end_point[0] = 10;
    l.end_point[2] = 10;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("360.0")};
    char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
    double region[3] = {0, 0, 0}, axis_point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    struct Case {
        tag_t curve;
        const char* end;
        logical solid;
        int type;
        double volume;
    };
    // A torus holds 2 pi pi R r r, here about 9870 mm3. A quarter turn gives a quarter of that,
    // about 2467.
    const double torus = 2 * pi * pi * 20 * 25;
    // The solid flag is a request and not a promise: the closed circle gives a sheet when the flag
    // is 0, and the open line gives a sheet even when it is 1.
    for (const Case& c : {Case{circle, "360.0", 1, NX_BODY_TYPE_SOLID, torus},
                          Case{circle, "90", 1, NX_BODY_TYPE_SOLID, torus / 4},
                          Case{circle, "360.0", 0, NX_BODY_TYPE_SHEET, 0},
                          Case{line, "360.0", 1, NX_BODY_TYPE_SHEET, 0}}) {
        // Just the end angle changes between cases. The start stays at 0, so the end is also the
        // angle swept.
        limits[1] = const_cast<char*>(c.end);
        uf_list_p_t objects = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&objects), 0);
        ASSERT_EQ(UF_MODL_put_list_item(objects, c.curve), 0);
        tag_t* features = nullptr;
        int count = 0;
        ASSERT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, region, 0, c.solid,
                                            axis_point, axis, UF_NULLSIGN, &features, &count),
                  0)
            << c.end << " " << c.solid;
        ASSERT_EQ(count, 1);
        const tag_t body = body_of(features[0]);
        EXPECT_EQ(body_type(body), c.type);
        // Volume is asked for solids, so the sheets are checked by their type alone.
        if (c.type == NX_BODY_TYPE_SOLID) {
            EXPECT_NEAR(volume(body), c.volume, c.volume * 1e-3);
        }
        UF_free(features);
        UF_MODL_delete_list(&objects);
    }
}

// The tube circle on a matrix turned 30 degrees about Z, its centre given in the matrix's frame:
// rows X = Z, Y = u = (cos 30, sin 30, 0), Z = X x Y; the tube centre 20 u + 7 Z absolute is
// (7, 20, 0) in the frame. Revolved about Z it is the torus R 20, r 5 centred at (0, 0, 7).
TEST_F(NxModelling, ARevolvedArcLiesWhereItsMatrixsFramePutsIt)
{
    const double c = std::cos(pi / 6), s = std::sin(pi / 6);
    const double rows[9] = {0, 0, 1, c, s, 0, -s, c, 0};
    tag_t matrix = NULL_TAG, circle = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    arc.end_angle = 2 * pi;
    arc.arc_center[0] = 7;
    arc.arc_center[1] = 20;
    arc.radius = 5;
    ASSERT_EQ(UF_CURVE_create_arc(&arc, &circle), 0);
    uf_list_p_t objects = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&objects), 0);
    ASSERT_EQ(UF_MODL_put_list_item(objects, circle), 0);
    char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("360.0")};
    char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    tag_t* features = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, point, 0, 1, point, axis,
                                        UF_NULLSIGN, &features, &count),
              0);
    UF_MODL_delete_list(&objects);
    ASSERT_EQ(count, 1);
    tag_t body = body_of(features[0]);
    UF_free(features);
    // The properties are asked for directly because the volume helper does not give the centroid,
    // which this test needs.
    double props[NX_MASS_PROPS_COUNT] = {};
    const double accuracy[1] = {0.999};
    ASSERT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                        NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
              0);
    const double torus = 2 * pi * pi * 20 * 25;
    // The volume depends on the distance from the axis but not on the height, so it would not
    // notice a circle shifted along Z.
    EXPECT_NEAR(props[NX_MASS_VOLUME] * 1e9, torus, torus * 1e-3);
    const double centroid[3] = {0, 0, 0.007}; // metres
    // The centroid shows the height: 7 mm is 0.007 in metres. A centre whose first coordinate was
    // not carried to absolute Z would fail here.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(props[NX_MASS_CENTROID + i], centroid[i], 1e-6) << i;
}

TEST_F(NxModelling, ClosedChainOfLinesRevolvesFromItsStartAngle)
{
    // The rectangle x 10..20, z 0..10 turned from 90 to 180 degrees: a quarter of a ring.
    const double corners[5][3] = {{10, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}, {10, 0, 0}};
    uf_list_p_t objects = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&objects), 0);
    // Line i runs from corner i to corner i + 1, and the fifth corner repeats the first, so four
    // lines close the chain. They are put in the list in the order in which they join.
    for (int i = 0; i < 4; ++i) {
        UF_CURVE_line_t l;
        for (int k = 0; k < 3; ++k) {
            l.start_point[k] = corners[i][k];
            l.end_point[k] = corners[i + 1][k];
        }
        tag_t line = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
        ASSERT_EQ(UF_MODL_put_list_item(objects, line), 0);
    }
    char* limits[2] = {const_cast<char*>("90"), const_cast<char*>("180")};
    char* offsets[2] = {const_cast<char*>("0"), const_cast<char*>("0")};
    // The axis has length 3, so the direction need not be a unit vector here either.
    double region[3] = {0, 0, 0}, axis_point[3] = {0, 0, 0}, axis[3] = {0, 0, 3};
    tag_t* features = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, region, 0, 1, axis_point,
                                        axis, UF_NULLSIGN, &features, &count),
              0);
    ASSERT_EQ(count, 1);
    const tag_t body = body_of(features[0]);
    EXPECT_EQ(body_type(body), NX_BODY_TYPE_SOLID);
    // A full ring holds pi (20 x 20 - 10 x 10) x 10 = 3000 pi, and the quarter 750 pi, about 2356
    // mm3. The radii are squared, so exact edges matter more than in the other volumes.
    EXPECT_NEAR(volume(body), pi * (400 - 100) * 10 / 4, 1e-3);
    // Turning the profile from the X axis by 90 degrees brings it to +Y and by 180 to -X. A start
    // angle that was ignored would give the same volume but a box on the positive x side.
    double box[6] = {};
    ASSERT_EQ(UF_MODL_ask_bounding_box(body, box), 0);
    EXPECT_NEAR(box[0], -20, 1e-6); // the quarter from +Y round to -X
    EXPECT_NEAR(box[4], 20, 1e-6);
    EXPECT_NEAR(box[3], 0, 1e-6);
    UF_free(features);
    UF_MODL_delete_list(&objects);
}

TEST_F(NxModelling, RevolutionFeatureCountIsScriptable)
{
    UF_CURVE_line_t l;
    l.start_point[0] = 10;
    l.end_point[0] = 10;
    l.end_point[2] = 10;
    tag_t line = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    uf_list_p_t objects = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&objects), 0);
    ASSERT_EQ(UF_MODL_put_list_item(objects, line), 0);
    char* limits[2] = {const_cast<char*>("0.0"), const_cast<char*>("90.0")};
    char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
    double region[3] = {0, 0, 0}, axis_point[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    // Makes the next revolution report two features although the profile is a single line, so that
    // callers that expect one can be tested. The script is set for the first call.
    ASSERT_EQ(nx_inject_faults("UF_MODL_create_revolution=answer:2@1"), 0);
    tag_t* features = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, region, 0, 1, axis_point,
                                        axis, UF_NULLSIGN, &features, &count),
              0);
    EXPECT_EQ(count, 2);
    UF_free(features);
    // Limits the wrong way round or beyond a turn, and offsets, are refused.
    for (const char* end : {"-10", "400"}) {
        // The start stays at 0, so -10 ends before it begins and 400 sweeps more than a full turn
        // of 360.
        limits[1] = const_cast<char*>(end);
        EXPECT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, region, 0, 1,
                                            axis_point, axis, UF_NULLSIGN, &features, &count),
                  NX_status_bad_value)
            << end;
    }
    UF_MODL_delete_list(&objects);
}

// --- Expressions.
TEST_F(NxModelling, ParameterTextsMakeAndReferToExpressions)
{
    // The texts are read in order, so the second can use the name that the first has just made: 10
    // x 20 x 30 = 6000.
    const tag_t first = block(0, 0, 0, "len=10", "len*2", "30");
    EXPECT_NEAR(volume(body_of(first)), 6000, 1e-6);
    int count = 0;
    tag_t* used = nullptr;
    ASSERT_EQ(nx_feature_expressions(first, &count, &used), 0);
    // The feature lists len once, although two of its texts depend on it. The bare "30" and the
    // formula add no entry.
    ASSERT_EQ(count, 1);
    char* text = nullptr;
    ASSERT_EQ(UF_MODL_ask_exp_tag_string(used[0], &text), 0);
    EXPECT_STREQ(text, "len=10");
    UF_free(text);
    // A second "len=..." is refused; the bare name refers to the one made.
    int status = 0;
    block(50, 0, 0, "len=20", "1", "1", UF_NULLSIGN, &status);
    EXPECT_EQ(status, NX_status_bad_value);
    const tag_t second = block(50, 0, 0, "len", "len", "len");
    // All three sides take the value 10 from the first block's expression, giving 1000. The name
    // is shared between the features and not copied under a new one.
    EXPECT_NEAR(volume(body_of(second)), 1000, 1e-6);
    UF_free(used);
}

TEST_F(NxModelling, BareFormulaIsNamedAndDissected)
{
    tag_t exp = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("25", &exp), 0);
    char* text = nullptr;
    ASSERT_EQ(UF_MODL_ask_exp_tag_string(exp, &text), 0);
    const std::string made = text;
    UF_free(text);
    // A formula without a name is given one that starts with p. What follows is not assumed, so
    // the rest of the test takes the name from the text.
    ASSERT_EQ(made.rfind("p", 0), 0u) << made;
    EXPECT_EQ(made.substr(made.find('=')), "=25");
    // The last field is the existing expression of the name on the left, or NULL_TAG when there is
    // none.
    struct Case {
        std::string string;
        const char* lhs; // null: none
        const char* rhs;
        tag_t exp;
    };
    const std::string name = made.substr(0, made.find('='));
    // Taking a text apart creates nothing: "other" has no expression before or after, so its tag
    // is NULL_TAG. The formula comes back without its blanks, "2 * 3" as "2*3".
    const Case cases[] = {
        {made, name.c_str(), "25", exp},
        {"other = 2 * 3", "other", "2*3", NULL_TAG},
        {"12.5", nullptr, "12.5", NULL_TAG},
    };
    for (const Case& c : cases) {
        char *lhs = nullptr, *rhs = nullptr;
        // Starts as 99 so that the two NULL_TAG cases show the call wrote an answer.
        tag_t found = 99;
        ASSERT_EQ(UF_MODL_dissect_exp_string(c.string.c_str(), &lhs, &rhs, &found), 0) << c.string;
        if (c.lhs == nullptr)
            EXPECT_EQ(lhs, nullptr) << c.string;
        else
            EXPECT_STREQ(lhs, c.lhs) << c.string;
        EXPECT_STREQ(rhs, c.rhs) << c.string;
        EXPECT_EQ(found, c.exp) << c.string;
        UF_free(lhs);
        UF_free(rhs);
    }
    char *lhs = nullptr, *rhs = nullptr;
    tag_t found = NULL_TAG;
    // A name may not start with a digit, and a name needs a formula after the equals sign.
    EXPECT_EQ(UF_MODL_dissect_exp_string("1a=2", &lhs, &rhs, &found), NX_status_bad_value);
    EXPECT_EQ(UF_MODL_dissect_exp_string("a=", &lhs, &rhs, &found), NX_status_bad_value);
}

TEST_F(NxModelling, ExpressionInUseCannotBeDeleted)
{
    tag_t a = NULL_TAG, b = NULL_TAG, free_one = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("a=5", &a), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("b=a*2", &b), 0);
    ASSERT_EQ(UF_MODL_create_exp_tag("spare=1", &free_one), 0);
    // Builds a chain: the block uses b, and b uses a. The block does not name a itself, so
    // deleting a is refused on account of b.
    block(0, 0, 0, "b", "1", "1");
    EXPECT_EQ(UF_MODL_delete_exp("a"), NX_status_expression_in_use); // b names it
    EXPECT_EQ(UF_MODL_delete_exp("b"), NX_status_expression_in_use); // the block uses it
    EXPECT_EQ(UF_MODL_delete_exp("spare"), 0);
    EXPECT_FALSE(alive(free_one));
    // A second deletion tells that the name is unknown, which is a different answer from being in
    // use.
    EXPECT_EQ(UF_MODL_delete_exp("spare"), NX_status_not_found);
    EXPECT_TRUE(alive(a));
    // The refused deletions changed nothing: b is still 5 x 2, compared exactly.
    EXPECT_NEAR(expression_value(b), 10, 0);
}

// --- Replay.
TEST_F(NxModelling, EditedExpressionReplaysTheFeatureAndEveryLaterOne)
{
    const tag_t b = block(0, 0, 0, "width=100", "50", "20");
    const double origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    // The cylinder belongs to the block's body, so editing the block's width must also make this
    // cut again.
    cylinder(origin, "30", "hole=20", up, UF_NEGATIVE);
    const tag_t body = body_of(b);
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(body);
    // The block's six faces and the wall of the hole. The hole goes right through, so it has no
    // bottom face.
    ASSERT_EQ(faces.size(), 7u);
    ASSERT_EQ(UF_MODL_edit_exp("width=200"), 0);
    EXPECT_NEAR(volume(body), 100000 - 2000 * pi, 1); // out of date until the update
    ASSERT_EQ(UF_MODL_update(), 0);
    // The block is now 200 x 50 x 20, and the hole at x = 50 still lies inside it and removes the
    // same 2000 pi.
    EXPECT_NEAR(volume(body), 200000 - 2000 * pi, 1);
    // The faces keep their objects, found again by label.
    EXPECT_EQ(nx_bodies_test::faces_of(body), faces);
    ASSERT_EQ(UF_MODL_edit_exp("hole=10"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    // The text is a diameter, so 10 means radius 5 and the hole takes pi x 25 x 20 = 500 pi. This
    // edits the later feature alone, with the width staying at 200.
    EXPECT_NEAR(volume(body), 200000 - 500 * pi, 1);
    EXPECT_EQ(UF_MODL_update(), 0); // nothing changed: nothing to do
}

TEST_F(NxModelling, ReplayKeepsBodiesMadeSinceByOtherCalls)
{
    const tag_t b = block(0, 0, 0, "side=10", "10", "10");
    // A body of the same partition made after the feature, not by one.
    const tag_t other =
        nx_bodies_test::body_object(nx_bodies_test::kernel_block(0.1, 0, 0, 0.02, 0.01, 0.01));
    // Remembered before the replay, since no feature could make this body or its faces again if
    // the replay dropped them.
    const std::vector<tag_t> faces = nx_bodies_test::faces_of(other);
    ASSERT_EQ(UF_MODL_edit_exp("side=30"), 0);
    ASSERT_EQ(UF_MODL_update(), 0);
    EXPECT_NEAR(volume(body_of(b)), 3000, 1e-6);
    ASSERT_TRUE(alive(other));
    // The kernel block is 20 x 10 x 10 mm, given in metres. It stands at x = 100, clear of the
    // feature's block even when that grows to 30.
    EXPECT_NEAR(volume(other), 2000, 1e-6);
    EXPECT_EQ(nx_bodies_test::faces_of(other), faces);
}

TEST_F(NxModelling, ReplayThatFailsKeepsTheModelAsItWas)
{
    const tag_t b = block(0, 0, 0, "depth=10", "10", "10");
    const tag_t body = body_of(b);
    // The edit accepts -5 because it is a valid number for an expression. That it is no length
    // comes out when the update tries to build the block.
    ASSERT_EQ(UF_MODL_edit_exp("depth=-5"), 0);
    EXPECT_EQ(UF_MODL_update(), NX_status_bad_value);
    EXPECT_TRUE(alive(body));
    // The body keeps the size from the last values that worked, 10 x 10 x 10, although the
    // expression now reads -5.
    EXPECT_NEAR(volume(body), 1000, 1e-6);
    // A cycle is refused by the edit itself.
    tag_t c = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_exp_tag("other=depth+1", &c), 0);
    EXPECT_EQ(UF_MODL_edit_exp("depth=other*2"), NX_status_bad_value);
    // depth is still -5 after the failed update, so other is -5 + 1 = -4. The refused edit left it
    // so; had the cycle been taken in, neither value could be worked out.
    EXPECT_NEAR(expression_value(c), -4, 0);
}

TEST_F(NxModelling, ReplayFailingAfterAFeatureThatBuiltKeepsTheModelAsItWas)
{
    // The block builds with the new length, the cut that follows then misses it.
    const tag_t body = body_of(block(0, 0, 0, "side=10", "10", "10"));
    block(5, 0, 0, "10", "10", "10", UF_NEGATIVE);
    // The cutter covers x 5 to 15 and leaves x 0 to 5 of the block. This is the state the failed
    // replay has to come back to.
    ASSERT_NEAR(volume(body), 500, 1e-6);
    ASSERT_EQ(UF_MODL_edit_exp("side=3"), 0);
    // With side 3 the block ends at x = 3 and the cutter starts at x = 5, so the first feature
    // succeeds and the second fails.
    EXPECT_EQ(UF_MODL_update(), NX_status_tool_outside);
    EXPECT_TRUE(alive(body));
    // A replay stopped halfway would leave the shortened block of 300 mm3 here.
    EXPECT_NEAR(volume(body), 500, 1e-6) << "x 0..5 from the values last applied";
}

TEST_F(NxModelling, SuppressionReplaysWithoutTheFeaturesWork)
{
    const tag_t b = block(0, 0, 0, "100", "50", "20");
    const double origin[3] = {50, 25, -5}, up[3] = {0, 0, 1};
    const tag_t hole = cylinder(origin, "30", "20", up, UF_NEGATIVE);
    // Made after the hole, with a body of its own at z = 100, to show what happens to a feature
    // that follows the suppressed one.
    const tag_t later = body_of(block(0, 0, 100, "10", "10", "10"));
    uf_list_p_t list = nullptr;
    ASSERT_EQ(UF_MODL_create_list(&list), 0);
    ASSERT_EQ(UF_MODL_put_list_item(list, hole), 0);
    ASSERT_EQ(UF_MODL_suppress_feature(list), 0);
    // The suppression replays by itself, with no call to UF_MODL_update, and the block is whole
    // again at 100 x 50 x 20.
    EXPECT_NEAR(volume(body_of(b)), 100000, 1e-6);
    EXPECT_TRUE(alive(later)); // the later feature applied again
    EXPECT_NEAR(volume(later), 1000, 1e-6);
    // The same list names the hole again, as a suppressed feature keeps its tag and can be brought
    // back.
    ASSERT_EQ(UF_MODL_unsuppress_feature(list), 0);
    EXPECT_NEAR(volume(body_of(b)), 100000 - 2000 * pi, 1);
    UF_MODL_delete_list(&list);
}

TEST_F(NxModelling, BooleanOfBodiesInTwoPartitionsWorksInTheTargetsPartition)
{
    const tag_t target = body_of(block(0, 0, 0, "10", "10", "10"));
    tag_t partition = NULL_TAG;
    // The order matters: the target is made before the new partition and the tool after it, which
    // is what puts the two bodies in different ones.
    ASSERT_EQ(UF_PS_create_partition(&partition), 0);
    const tag_t tool = body_of(block(5, 0, 0, "10", "10", "10"));
    int count = 0;
    tag_t* results = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(target, tool, &count, &results), 0);
    ASSERT_EQ(count, 1);
    // The tool covers x 5 to 15, so half of the 10-mm cube is left, just as when both bodies share
    // a partition.
    EXPECT_NEAR(volume(target), 500, 1e-6);
    EXPECT_FALSE(alive(tool));
    UF_free(results);
}

// --- Tolerances and vectors.
TEST_F(NxModelling, AngleToleranceAndVectorHelpers)
{
    double t = 0;
    ASSERT_EQ(nx_ask_angle_tolerance(&t), 0);
    EXPECT_EQ(t, NX_DEFAULT_ANGLE_TOLERANCE);
    EXPECT_EQ(nx_set_angle_tolerance(0.25), 0);
    ASSERT_EQ(nx_ask_angle_tolerance(&t), 0);
    // 0.25 is exact in binary, so the value read back can be compared without a tolerance.
    EXPECT_EQ(t, 0.25);
    // Zero and 180 themselves are outside the accepted range. NaN needs its own case because
    // comparisons such as bad <= 0 are false for it, so a plain range test could let it through.
    for (double bad : {0.0, -1.0, 180.0, std::nan("")})
        EXPECT_EQ(nx_set_angle_tolerance(bad), NX_status_bad_value);
    const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double z[3] = {};
    ASSERT_EQ(UF_MTX3_z_vec(m, z), 0);
    EXPECT_EQ(z[2], 1);
    struct Case {
        double b[3];
        double tolerance;
        int equal;
    };
    const double a[3] = {0, 0, -1};
    // Equal vectors pass even at tolerance 0, and a difference of 5e-7 passes at 1e-6. The
    // opposite vector fails, so direction counts, and so does one that is 2e-6 off in y alone.
    for (const Case& c : {Case{{0, 0, -1}, 0, 1}, Case{{0, 0, -1.0000005}, 1e-6, 1},
                          Case{{0, 0, 1}, 1e-6, 0}, Case{{0, 2e-6, -1}, 1e-6, 0}}) {
        // The answer comes through the pointer and the return value is just the status. The -1 is
        // neither answer, so an unwritten result fails.
        int equal = -1;
        ASSERT_EQ(UF_VEC3_is_equal(a, c.b, c.tolerance, &equal), 0);
        EXPECT_EQ(equal, c.equal);
    }
}

} // namespace
