// Booleans of a CSG solid's history on real bodies of the stand-in: the announcement, the pairs
// chosen by the clash table (volume, touching, apart, a failed check), tools missing their target,
// the refused union tried the other way round, the lists renamed during a union, a failing pair,
// and operands of the wrong kind. Volumes are those of the blocks' own arithmetic.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "nx/write/features/csg_features.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/settings.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace {

using writer_test::has;
using writer_test::occurrences;

constexpr int UNION = 1, INTERSECT = 2, SUBTRACT = 3;

class Booleans : public writer_test::Writer_Test {
protected:
    // The body of a block feature: corner and edge lengths in millimetres.
    static tag_t block(double x, double y, double z, double dx, double dy, double dz)
    {
        double corner[3] = {x, y, z};
        const std::string t[3] = {std::to_string(dx), std::to_string(dy), std::to_string(dz)};
        char* lengths[3] = {const_cast<char*>(t[0].c_str()), const_cast<char*>(t[1].c_str()),
                            const_cast<char*>(t[2].c_str())};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }
    static tag_t cube(double x, double y = 0, double z = 0) { return block(x, y, z, 10, 10, 10); }

    static double volume(tag_t body)
    {
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[1] = {0.999};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9; // mm3
    }

    static bool alive(tag_t t) { return UF_OBJ_ask_status(t) == UF_OBJ_ALIVE; }

    struct Outcome {
        int status = 0;
        std::vector<tag_t> bodies;
        std::string messages;
    };

    Outcome boolean(int code, std::vector<tag_t>& tags1, std::vector<tag_t>& tags2)
    {
        Outcome out;
        int count = -1;
        tag_t* result = nullptr;
        out.messages = messages([&] {
            out.status =
                wr_boolean_ug(code, static_cast<int>(tags1.size()), tags1.data(),
                              static_cast<int>(tags2.size()), tags2.data(), &count, &result);
        });
        if (count > 0) out.bodies.assign(result, result + count);
        std::free(result);
        return out;
    }

    Outcome pair(int code, tag_t target, std::vector<tag_t> tools)
    {
        Outcome out;
        int count = -1;
        tag_t* result = nullptr;
        out.messages = messages([&] {
            out.status = boolean_bodies_ug(code, target, static_cast<int>(tools.size()),
                                           tools.data(), &count, &result);
        });
        if (count > 0) out.bodies.assign(result, result + count);
        std::free(result);
        return out;
    }

    static std::string tag_text(tag_t t) { return std::to_string(t); }

    static tag_t point(double x, double y, double z)
    {
        const double p[3] = {x, y, z};
        tag_t tag = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_point(p, &tag), 0);
        return tag;
    }
};

// --- The announcement names a subtraction's tools first, a single body by its tag.
TEST_F(Booleans, SubtractingTwoClashingToolsCutsTheTargetPairByPair)
{
    const tag_t target = block(0, 0, 0, 30, 10, 10);
    std::vector<tag_t> targets = {target};
    std::vector<tag_t> tools = {block(-5, 0, 0, 10, 10, 10), block(25, 0, 0, 10, 10, 10)};
    const std::vector<tag_t> given_tools = tools;
    nx_journal_clear();
    const Outcome out = boolean(SUBTRACT, targets, tools);
    ASSERT_EQ(out.status, 0) << out.messages;
    EXPECT_TRUE(has(out.messages, "INFO : Subtract 2 bodies from " + tag_text(target) + "\n"))
        << out.messages;
    EXPECT_EQ(out.bodies, std::vector<tag_t>{target});
    EXPECT_NEAR(volume(target), 2000, 1e-6); // 3000 less 500 at each end
    EXPECT_FALSE(alive(given_tools[0]));
    EXPECT_FALSE(alive(given_tools[1]));
    // The first tool's pair runs first.
    const std::string journal = nx_journal_text();
    const size_t first = journal.find("UF_MODL_subtract_bodies(target=" + tag_text(target) +
                                      ", tool=" + tag_text(given_tools[0]));
    const size_t second = journal.find("UF_MODL_subtract_bodies(target=" + tag_text(target) +
                                       ", tool=" + tag_text(given_tools[1]));
    ASSERT_NE(first, std::string::npos) << journal;
    ASSERT_NE(second, std::string::npos) << journal;
    EXPECT_LT(first, second);
}

TEST_F(Booleans, AnnouncementFormsForEveryShapeOfTheLists)
{
    struct Case {
        int code;
        int targets;
        int tools;
        std::string line; // %1 the first target's tag, %2 the first tool's
    };
    const Case cases[] = {
        {UNION, 1, 1, "INFO : Union %1 and %2\n"},
        {INTERSECT, 2, 1, "INFO : Intersect 2 bodies with %2\n"},
        {UNION, 1, 2, "INFO : Union %1 and 2 bodies\n"},
        {SUBTRACT, 1, 2, "INFO : Subtract 2 bodies from %1\n"},
        {SUBTRACT, 2, 1, "INFO : Subtract %2 from 2 bodies\n"},
        {INTERSECT, 2, 3, "INFO : Intersect 2 bodies with 3 bodies\n"},
        {UNION, 1, 0, "INFO : Union %1 and 0 bodies\n"},
    };
    for (const Case& c : cases) {
        // Far apart: nothing clashes, so the words are all that happens to the targets.
        std::vector<tag_t> targets, tools;
        for (int k = 0; k < c.targets; ++k) targets.push_back(cube(100.0 * k));
        for (int k = 0; k < c.tools; ++k) tools.push_back(cube(100.0 * k, 500));
        std::string line = c.line;
        if (size_t at = line.find("%1"); at != std::string::npos)
            line.replace(at, 2, tag_text(targets[0]));
        if (size_t at = line.find("%2"); at != std::string::npos)
            line.replace(at, 2, tag_text(tools[0]));
        const Outcome out = boolean(c.code, targets, tools);
        EXPECT_EQ(out.status, 0) << c.line;
        EXPECT_EQ(out.bodies.size(), targets.size() + (c.code == UNION ? tools.size() : 0))
            << c.line << ": the targets, and a union's tools beside them";
        EXPECT_TRUE(has(out.messages, line)) << line << " in " << out.messages;
    }
}

// --- Which pairs combine: touching bodies only in a union; a tool that clashes with nothing
// stays beside a union and is deleted by the others.
TEST_F(Booleans, ClashCodesChooseThePairs)
{
    struct Case {
        const char* what;
        int code;
        double tool_x;
        int bodies;           // in the result
        double target_volume; // after
        bool tool_alive;
    };
    const Case cases[] = {
        {"union, touching (clash 3)", UNION, 10, 1, 2000, false},
        {"intersect, touching: skipped, tool deleted", INTERSECT, 10, 1, 1000, false},
        {"subtract, touching: skipped, tool deleted", SUBTRACT, 10, 1, 1000, false},
        {"union, apart: both kept", UNION, 50, 2, 1000, true},
        {"intersect, apart: tool deleted", INTERSECT, 50, 1, 1000, false},
        {"subtract, apart: tool deleted", SUBTRACT, 50, 1, 1000, false},
        {"intersect, overlapping", INTERSECT, 5, 1, 500, false},
    };
    for (const Case& c : cases) {
        const tag_t target = cube(0), tool = cube(c.tool_x);
        std::vector<tag_t> targets = {target}, tools = {tool};
        const Outcome out = boolean(c.code, targets, tools);
        ASSERT_EQ(out.status, 0) << c.what << out.messages;
        ASSERT_EQ(static_cast<int>(out.bodies.size()), c.bodies) << c.what;
        EXPECT_EQ(out.bodies[0], target) << c.what;
        if (c.bodies == 2) {
            EXPECT_EQ(out.bodies[1], tool) << c.what;
        }
        EXPECT_NEAR(volume(target), c.target_volume, 1e-6) << c.what;
        EXPECT_EQ(alive(tool), c.tool_alive) << c.what;
        EXPECT_FALSE(has(out.messages, "ERROR")) << c.what << out.messages;
        UF_OBJ_delete_object(target);
        if (alive(tool)) UF_OBJ_delete_object(tool);
    }
}

// --- A body that takes part in later pairs goes to NX through uf6511: the target of an
// intersection with later tools of its row, the tool of a subtraction with later targets of its
// column. The counterpart is a copy, so each pair works on the whole body.
TEST_F(Booleans, BodiesOfLaterPairsAreAskedForTheirCounterpart)
{
    const tag_t target = cube(0);
    std::vector<tag_t> targets = {target};
    std::vector<tag_t> tools = {cube(5), block(-5, 0, 0, 13, 10, 10)};
    nx_journal_clear();
    Outcome out = boolean(INTERSECT, targets, tools);
    ASSERT_EQ(out.status, 0) << out.messages;
    std::string journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "uf6511(body=" + tag_text(target) + ")"), 1) << journal;
    // The copy meets the first tool (x 5..10), the target itself the second (x 0..8).
    ASSERT_EQ(out.bodies.size(), 2u);
    EXPECT_NE(out.bodies[0], target);
    EXPECT_EQ(out.bodies[1], target);
    EXPECT_NEAR(volume(out.bodies[0]), 500, 1e-6);
    EXPECT_NEAR(volume(target), 800, 1e-6);

    std::vector<tag_t> two = {cube(100), cube(115)}, tool = {block(105, 0, 0, 15, 10, 10)};
    const tag_t given = tool[0];
    nx_journal_clear();
    out = boolean(SUBTRACT, two, tool);
    ASSERT_EQ(out.status, 0) << out.messages;
    journal = nx_journal_text();
    EXPECT_EQ(occurrences(journal, "uf6511(body=" + tag_text(given) + ")"), 1) << journal;
    EXPECT_NEAR(volume(two[0]), 500, 1e-6);
    EXPECT_NEAR(volume(two[1]), 500, 1e-6);
}

// --- A union: both lists name the surviving body, so a tool joined to the first target
// brings that target into the second target's body.
TEST_F(Booleans, UnionRenamesTheListsSoChainedPairsJoinOneBody)
{
    const tag_t a = cube(0), b = cube(20), bridge = block(5, 0, 0, 20, 10, 10);
    std::vector<tag_t> targets = {a, b}, tools = {bridge};
    const Outcome out = boolean(UNION, targets, tools);
    ASSERT_EQ(out.status, 0) << out.messages;
    // (a, bridge) makes a; the tool's entry then names a, so (b, a) unites a into b.
    EXPECT_EQ(out.bodies, std::vector<tag_t>{b});
    EXPECT_NEAR(volume(b), 3000, 1e-6); // x 0..30
    EXPECT_FALSE(alive(a));
    EXPECT_FALSE(alive(bridge));
    EXPECT_EQ(tools[0], b);
    EXPECT_EQ(targets[0], a) << "a dead target keeps its entry";
}

TEST_F(Booleans, RefusedUnionIsRetriedAsToolAndTarget)
{
    const tag_t target = cube(0), tool = cube(5);
    std::vector<tag_t> targets = {target}, tools = {tool};
    ASSERT_EQ(nx_inject_faults("UF_MODL_unite_bodies=ifail:875283@1"), 0);
    nx_journal_clear();
    const Outcome out = boolean(UNION, targets, tools);
    ASSERT_EQ(out.status, 0) << out.messages;
    EXPECT_EQ(out.bodies, std::vector<tag_t>{tool}) << "the tool's tag is the united body";
    EXPECT_NEAR(volume(tool), 1500, 1e-6);
    EXPECT_FALSE(alive(target));
    EXPECT_EQ(targets[0], tool);
    const std::string journal = nx_journal_text();
    EXPECT_TRUE(has(journal,
                    "UF_MODL_unite_bodies(target=" + tag_text(tool) + ", tool=" + tag_text(target)))
        << journal;
    // Refused both ways: the second refusal is the operation's status, both bodies kept.
    const tag_t a = cube(100), b = cube(105);
    ASSERT_EQ(nx_inject_faults("UF_MODL_unite_bodies=ifail:875283@1;UF_MODL_unite_bodies=ifail:"
                               "875283@2"),
              0);
    const Outcome refused = pair(UNION, a, {b});
    EXPECT_EQ(refused.status, NX_status_unite_refused);
    EXPECT_TRUE(refused.bodies.empty());
    EXPECT_TRUE(alive(a) && alive(b));
}

// --- A tool completely outside its target (boolean_bodies_ug alone: the clash table keeps
// such pairs from wr_boolean_ug).
TEST_F(Booleans, ToolOutsideTheTargetKeepsTheTarget)
{
    struct Case {
        int code;
        bool both_kept;
    };
    for (const Case& c : {Case{UNION, true}, Case{INTERSECT, false}, Case{SUBTRACT, false}}) {
        const tag_t target = cube(0), tool = cube(50);
        const Outcome out = pair(c.code, target, {tool});
        ASSERT_EQ(out.status, 0) << c.code << out.messages;
        EXPECT_TRUE(has(out.messages, "WARNING : Tool body completely outside target body\n"))
            << out.messages;
        EXPECT_EQ(has(out.messages, "INFO : Continuing with both bodies\n"), c.both_kept);
        const std::vector<tag_t> expected =
            c.both_kept ? std::vector<tag_t>{target, tool} : std::vector<tag_t>{target};
        EXPECT_EQ(out.bodies, expected) << c.code;
        EXPECT_EQ(alive(tool), c.both_kept) << c.code;
        EXPECT_NEAR(volume(target), 1000, 1e-6);
        UF_OBJ_delete_object(target);
        if (alive(tool)) UF_OBJ_delete_object(tool);
    }
    // A tool that cannot be deleted ends the loop with NX's status.
    const tag_t target = cube(0), tool = cube(50), later = cube(5);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_delete_object=ifail:77@1"), 0);
    const Outcome out = pair(SUBTRACT, target, {tool, later});
    EXPECT_EQ(out.status, 77);
    EXPECT_TRUE(alive(later)) << "the tools after it are not tried";
    EXPECT_NEAR(volume(target), 1000, 1e-6);
}

TEST_F(Booleans, OneTargetTakesEachToolInTurnAndGivesEveryPieceOnce)
{
    // A bar x 0..30 cut in two by a middle tool: the bar keeps x 0..10, a new body holds
    // x 20..30. The end tool (x 25..35) meets only that new piece, so for the bar it lies
    // outside: it is deleted and the piece stays whole.
    const tag_t bar = block(0, 0, 0, 30, 10, 10);
    const tag_t middle = block(10, -1, -1, 10, 12, 12), end = block(25, -1, -1, 10, 12, 12);
    const Outcome out = pair(SUBTRACT, bar, {middle, end});
    ASSERT_EQ(out.status, 0) << out.messages;
    ASSERT_EQ(out.bodies.size(), 2u);
    EXPECT_EQ(out.bodies[0], bar);
    EXPECT_NEAR(volume(out.bodies[0]), 1000, 1e-6);
    EXPECT_NEAR(volume(out.bodies[1]), 1000, 1e-6);
    EXPECT_TRUE(has(out.messages, "WARNING : Tool body completely outside target body\n"));
    EXPECT_FALSE(alive(middle));
    EXPECT_FALSE(alive(end));
}

// --- Failures.
TEST_F(Booleans, FailedClashCheckIsRedoneBodyByBody)
{
    // The row check fails; each tool is then checked alone, and the second's own check fails
    // too, which makes that pair a clash.
    const tag_t target = block(0, 0, 0, 30, 10, 10);
    const tag_t inside = block(-5, 0, 0, 10, 10, 10), touching = cube(30);
    std::vector<tag_t> targets = {target}, tools = {inside, touching};
    ASSERT_EQ(nx_inject_faults("uf6544=ifail:77@1;uf6544=ifail:78@3"), 0);
    const Outcome out = boolean(SUBTRACT, targets, tools);
    ASSERT_EQ(out.status, 0) << out.messages;
    EXPECT_TRUE(has(out.messages, "ERROR : 77 checking multiple body clashes\n")) << out.messages;
    EXPECT_EQ(occurrences(out.messages, "checking multiple body clashes"), 1);
    EXPECT_EQ(run_status.write_status, RUN_STATUS_FAILED);
    EXPECT_NEAR(volume(target), 2500, 1e-6);
    // The touching tool, taken as clashing, misses the target's volume and is deleted.
    EXPECT_TRUE(has(out.messages, "WARNING : Tool body completely outside target body\n"));
    EXPECT_FALSE(alive(touching));
    EXPECT_EQ(out.bodies, std::vector<tag_t>{target});
}

TEST_F(Booleans, FailingPairEndsTheOperationWithItsStatus)
{
    const tag_t target = block(0, 0, 0, 30, 10, 10);
    const tag_t first = block(-5, 0, 0, 10, 10, 10), second = block(25, 0, 0, 10, 10, 10);
    std::vector<tag_t> targets = {target}, tools = {first, second};
    ASSERT_EQ(nx_inject_faults("UF_MODL_subtract_bodies=ifail:77@2"), 0);
    const Outcome out = boolean(SUBTRACT, targets, tools);
    EXPECT_EQ(out.status, 77);
    EXPECT_EQ(out.bodies, std::vector<tag_t>{target}) << "the first pair's result stays";
    EXPECT_NEAR(volume(target), 2500, 1e-6);
    EXPECT_TRUE(alive(second)) << "no later step deletes the tool of the failed pair";
}

TEST_F(Booleans, OperandsOfTheWrongKindAreRefused)
{
    const tag_t body = cube(0), other = cube(5);
    const tag_t point_tag = point(0, 0, 0);
    struct Case {
        const char* what;
        tag_t target;
        tag_t tool;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"point as target", point_tag, other, -1,
         "ERROR : solid 1 tag " + tag_text(point_tag) + " is invalid for boolean\n"},
        {"point as tool", body, point_tag, -1,
         "ERROR : solid 2 tag " + tag_text(point_tag) + " is invalid for boolean\n"},
    };
    for (const Case& c : cases) {
        const Outcome out = pair(SUBTRACT, c.target, {c.tool});
        EXPECT_EQ(out.status, c.status) << c.what;
        EXPECT_TRUE(has(out.messages, c.message)) << c.what << ": " << out.messages;
        EXPECT_TRUE(out.bodies.empty()) << c.what;
    }
    EXPECT_NEAR(volume(body), 1000, 1e-6);
    EXPECT_NEAR(volume(other), 1000, 1e-6);
    // A feature without a body.
    Nx_Feature_Spec spec;
    spec.kind = "DATUM_AXIS";
    tag_t bodiless = NULL_TAG;
    ASSERT_EQ(nx_create_feature(&spec, &bodiless), 0);
    const Outcome none_body = pair(SUBTRACT, body, {bodiless});
    EXPECT_EQ(none_body.status, -1);
    EXPECT_TRUE(has(none_body.messages,
                    "ERROR : solid 2 tag " + tag_text(bodiless) + " is invalid for boolean\n"));
    // A tag that is no object at all fails the type question with NX's status.
    EXPECT_NE(pair(UNION, NULL_TAG, {other}).status, 0);
    // A code that is no Boolean, and lists that are not there.
    EXPECT_EQ(pair(5, body, {other}).status, -1);
    std::vector<tag_t> one = {body}, none;
    EXPECT_EQ(boolean(4, one, none).status, -1);
    int count = 3;
    tag_t* result = nullptr;
    EXPECT_EQ(wr_boolean_ug(UNION, 2, nullptr, 0, nullptr, &count, &result), -1);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(result, nullptr);
    EXPECT_NEAR(volume(body), 1000, 1e-6);
}

TEST_F(Booleans, FeaturesStandForTheirBodies)
{
    double corner[3] = {0, 0, 0};
    char* lengths[3] = {const_cast<char*>("10"), const_cast<char*>("10"), const_cast<char*>("10")};
    tag_t target_feature = NULL_TAG, body = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &target_feature), 0);
    ASSERT_EQ(UF_MODL_ask_feat_body(target_feature, &body), 0);
    const Outcome out = pair(SUBTRACT, target_feature, {cube(5)});
    ASSERT_EQ(out.status, 0) << out.messages;
    EXPECT_EQ(out.bodies, std::vector<tag_t>{body});
    EXPECT_NEAR(volume(body), 500, 1e-6);
    // A feature whose body cannot be found gives NX's status.
    const tag_t tool = cube(5);
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_body=ifail:77@1"), 0);
    EXPECT_EQ(pair(UNION, target_feature, {tool}).status, 77);
    EXPECT_TRUE(alive(tool));
}

// --- A tool clashing several targets cuts every one of them: each pair but the last takes a
// copy of the tool, the last the tool itself; nothing of the tool is left at the end.
TEST_F(Booleans, SubtractionToolClashingSeveralTargetsCutsThemAll)
{
    struct Case {
        const char* what;
        std::vector<double> target_x; // cubes of 10
        double tool[6];               // corner, lengths
        std::vector<double> volumes;  // of the targets after
    };
    const Case cases[] = {
        // x 5..25 takes half of each cube.
        {"two targets", {0, 20}, {5, -1, -1, 20, 12, 12}, {500, 500}},
        // y -1..5 through x 5..45: a quarter of the outer cubes, half of the middle one.
        {"three targets", {0, 20, 40}, {5, -1, -1, 40, 6, 12}, {750, 500, 750}},
    };
    for (const Case& c : cases) {
        std::vector<tag_t> targets,
            tools = {block(c.tool[0], c.tool[1], c.tool[2], c.tool[3], c.tool[4], c.tool[5])};
        for (double x : c.target_x) targets.push_back(cube(x));
        const std::vector<tag_t> given_targets = targets;
        const tag_t tool = tools[0];
        nx_journal_clear();
        const Outcome out = boolean(SUBTRACT, targets, tools);
        ASSERT_EQ(out.status, 0) << c.what << out.messages;
        EXPECT_EQ(out.bodies, given_targets) << c.what;
        for (size_t k = 0; k < c.volumes.size(); ++k)
            EXPECT_NEAR(volume(given_targets[k]), c.volumes[k], 1e-6) << c.what << " target " << k;
        EXPECT_FALSE(alive(tool)) << c.what;
        const std::string journal = nx_journal_text();
        EXPECT_EQ(occurrences(journal, "uf6511(body=" + tag_text(tool) + ")"),
                  static_cast<int>(c.target_x.size()) - 1)
            << c.what;
        EXPECT_EQ(occurrences(journal, "UF_MODL_subtract_bodies("),
                  static_cast<int>(c.target_x.size()))
            << c.what;
        // Every copy was consumed by its subtraction.
        for (size_t at = journal.find("used="); at != std::string::npos;
             at = journal.find("used=", at + 1))
            EXPECT_FALSE(alive(static_cast<tag_t>(std::atoi(journal.c_str() + at + 5)))) << c.what;
        for (tag_t t : given_targets) UF_OBJ_delete_object(t);
    }
}

// --- One target intersected with several tools gives one piece per tool: copies of the target
// meet all but the last tool, the target itself the last.
TEST_F(Booleans, IntersectionOfOneTargetWithSeveralToolsGivesEachPiece)
{
    struct Case {
        const char* what;
        std::vector<double> tool_x;  // cubes of 10 against the bar x 0..30
        std::vector<double> volumes; // of the pieces in the order of the tools
    };
    const Case cases[] = {
        {"two tools at the ends", {-5, 25}, {500, 500}},
        {"three tools, the middle one inside", {-5, 12, 25}, {500, 1000, 500}},
    };
    for (const Case& c : cases) {
        const tag_t bar = block(0, 0, 0, 30, 10, 10);
        ASSERT_EQ(UF_OBJ_set_color(bar, 5), 0);
        std::vector<tag_t> targets = {bar}, tools;
        for (double x : c.tool_x) tools.push_back(cube(x));
        const std::vector<tag_t> given_tools = tools;
        const Outcome out = boolean(INTERSECT, targets, tools);
        ASSERT_EQ(out.status, 0) << c.what << out.messages;
        ASSERT_EQ(out.bodies.size(), c.volumes.size()) << c.what;
        EXPECT_EQ(out.bodies.back(), bar) << c.what;
        for (size_t k = 0; k < c.volumes.size(); ++k) {
            EXPECT_NEAR(volume(out.bodies[k]), c.volumes[k], 1e-6) << c.what << " piece " << k;
            UF_OBJ_disp_props_t props;
            ASSERT_EQ(UF_OBJ_ask_display_properties(out.bodies[k], &props), 0);
            EXPECT_EQ(props.color, 5) << c.what << ": a piece shows as its target";
        }
        for (tag_t t : given_tools) EXPECT_FALSE(alive(t)) << c.what;
        for (tag_t t : out.bodies) UF_OBJ_delete_object(t);
    }
}

// --- Without a counterpart the pair would use the body itself up and lose the later pairs:
// the operation fails, and a counterpart made for a failing pair is not left in the part.
TEST_F(Booleans, PairWithoutItsCounterpartFailsAndLeavesNoCopy)
{
    std::vector<tag_t> targets = {cube(0), cube(20)}, tools = {block(5, -1, -1, 20, 12, 12)};
    const tag_t tool = tools[0];
    ASSERT_EQ(nx_inject_faults("uf6511=ifail:77@1"), 0);
    Outcome out = boolean(SUBTRACT, targets, tools);
    EXPECT_EQ(out.status, -1);
    EXPECT_TRUE(
        has(out.messages, "ERROR : no counterpart of body " + tag_text(tool) + " for boolean\n"))
        << out.messages;
    EXPECT_TRUE(alive(tool));
    EXPECT_NEAR(volume(targets[0]), 1000, 1e-6);
    EXPECT_NEAR(volume(targets[1]), 1000, 1e-6);

    // The copy is made, its subtraction fails: the copy goes, the targets stay whole.
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("UF_MODL_subtract_bodies=ifail:77@1"), 0);
    out = boolean(SUBTRACT, targets, tools);
    EXPECT_EQ(out.status, 77);
    const std::string journal = nx_journal_text();
    const size_t at = journal.find("used=");
    ASSERT_NE(at, std::string::npos) << journal;
    EXPECT_FALSE(alive(static_cast<tag_t>(std::atoi(journal.c_str() + at + 5))));
    EXPECT_TRUE(alive(tool));
    EXPECT_NEAR(volume(targets[0]), 1000, 1e-6);

    // An intersection's target copy whose pair fails goes too.
    std::vector<tag_t> bar = {block(0, 0, 50, 30, 10, 10)},
                       ends = {cube(-5, 0, 50), cube(25, 0, 50)};
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("UF_MODL_intersect_bodies=ifail:78@1"), 0);
    out = boolean(INTERSECT, bar, ends);
    EXPECT_EQ(out.status, 78);
    const std::string again = nx_journal_text();
    const size_t copy_at = again.find("used=");
    ASSERT_NE(copy_at, std::string::npos) << again;
    EXPECT_FALSE(alive(static_cast<tag_t>(std::atoi(again.c_str() + copy_at + 5))));
    EXPECT_NEAR(volume(bar[0]), 3000, 1e-6);

    // Both operands of an intersection pair need a copy: the tool's refused, the target's goes.
    std::vector<tag_t> bars = {block(0, 0, 100, 30, 10, 10), block(0, 5, 100, 30, 10, 10)};
    std::vector<tag_t> caps = {cube(-5, 0, 100), cube(25, 0, 100)};
    nx_journal_clear();
    ASSERT_EQ(nx_inject_faults("uf6511=ifail:77@2"), 0);
    out = boolean(INTERSECT, bars, caps);
    EXPECT_EQ(out.status, -1);
    EXPECT_TRUE(
        has(out.messages, "ERROR : no counterpart of body " + tag_text(caps[0]) + " for boolean\n"))
        << out.messages;
    const std::string both = nx_journal_text();
    const size_t target_copy = both.find("used=");
    ASSERT_NE(target_copy, std::string::npos) << both;
    EXPECT_FALSE(alive(static_cast<tag_t>(std::atoi(both.c_str() + target_copy + 5))));
    EXPECT_NEAR(volume(bars[0]), 3000, 1e-6);
    EXPECT_TRUE(alive(caps[0]));
}

} // namespace
