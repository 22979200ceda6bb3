// The body feature lists of the history replay: the roll-back and its exceptions, the tool and
// target lists of a boolean taken on real bodies, the model left as it was found, the name
// look-up with its reversed instance form, and the target of a primitive booleaned when made.
#include <cmath>
#include <string>
#include <vector>

#include "nx/read/history/reference_replay.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/read/history/history_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

using history_test::has;
using history_test::History_Test;

constexpr double PI = 3.14159265358979323846;
// The refusal the injected faults give (their "ifail:947005").
constexpr int REFUSED = 947005;

int as_int(tag_t t)
{
    return static_cast<int>(t);
}

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Reference_Replay_Test : public History_Test {
protected:
    // A block 100 x 50 x 20 less a cylinder of diameter 20 through it (its own body, then
    // subtracted): the records block, cylinder, subtraction as the work ids leave them before the
    // replay (the block the final target, the cylinder's body still to be found).
    struct Bored_Block {
        tag_t block, cylinder, subtract, body, tool;
        std::vector<Feat_struc> feat;
    };
    Bored_Block bored_block()
    {
        Bored_Block b{};
        b.block = block_feature(0, 0, 0, "100", "50", "20");
        b.body = body_of(b.block);
        b.cylinder = cylinder_feature(50, 25, 0, "20", "20", UF_NULLSIGN);
        b.tool = body_of(b.cylinder);
        b.subtract = subtract(b.body, b.tool);
        b.feat = records({b.block, b.cylinder, b.subtract}, {FEAT_PRIM, FEAT_PRIM, FEAT_BOOL});
        b.feat[0].work_id = as_int(b.body);
        b.feat[1].work_id = 0;
        b.feat[2].target_ref = as_int(b.body);
        b.feat[2].tool_ref = as_int(b.tool);
        return b;
    }

    // The subtraction's feature (the last of the target's body).
    static tag_t subtract(tag_t target, tag_t tool)
    {
        int n = 0;
        tag_t* results = nullptr;
        EXPECT_EQ(UF_MODL_subtract_bodies(target, tool, &n, &results), 0);
        UF_free(results);
        return body_features(target).back();
    }
    static tag_t unite(tag_t target, tag_t tool)
    {
        EXPECT_EQ(UF_MODL_unite_bodies(target, tool), 0);
        return body_features(target).back();
    }

    static std::vector<int> states(const std::vector<tag_t>& features)
    {
        std::vector<int> s;
        for (tag_t f : features) s.push_back(suppressed(f));
        return s;
    }

    static std::string name_of(tag_t feature)
    {
        char* name = nullptr;
        EXPECT_EQ(UF_MODL_ask_feat_name(feature, &name), 0);
        const std::string text = name != nullptr ? name : "";
        UF_free(name);
        return text;
    }
};

// The tool body of one cylinder names the cylinder (its work id was 0); the target body's one
// primitive, the final target, keeps the body tag it has. Both lists hold the feature tags.
TEST_F(Reference_Replay_Test, AOneCylinderToolBodyGivesTheCylinderItsTag)
{
    Bored_Block b = bored_block();
    const std::string journal =
        journal_of([&] { EXPECT_EQ(get_reference_body_lists(b.feat.data(), 3), 0); });
    EXPECT_EQ(b.feat[2].tool_ref_feats, std::vector<int>{as_int(b.cylinder)});
    EXPECT_EQ(b.feat[2].target_ref_feats, std::vector<int>{as_int(b.block)});
    EXPECT_EQ(b.feat[1].work_id, as_int(b.tool));
    EXPECT_EQ(b.feat[0].work_id, as_int(b.body));
    EXPECT_TRUE(has(journal, "UF_MODL_suppress_feature")) << "rolled back";
}

// Every feature active again, the records' marks cleared and the body's volume that of the
// bored block; a feature the user had suppressed stays suppressed (the replay brings back only
// what it suppressed itself).
TEST_F(Reference_Replay_Test, TheModelIsLeftAsItWasFound)
{
    Bored_Block b = bored_block();
    const tag_t second = cylinder_feature(20, 25, 0, "20", "10", UF_NULLSIGN);
    const tag_t second_tool = body_of(second);
    const tag_t second_subtract = subtract(b.body, second_tool);
    ASSERT_EQ(UF_MODL_suppress_feature(list_of({second_subtract})), 0);
    const std::vector<tag_t> all = {b.block, b.cylinder, b.subtract, second, second_subtract};
    std::vector<Feat_struc> feat =
        records(all, {FEAT_PRIM, FEAT_PRIM, FEAT_BOOL, FEAT_PRIM, FEAT_BOOL});
    feat[0].work_id = as_int(b.body);
    feat[2].target_ref = feat[4].target_ref = as_int(b.body);
    feat[2].tool_ref = as_int(b.tool);
    feat[4].tool_ref = as_int(second_tool);
    const std::vector<int> before = states(all);
    const double volume = body_volume_mm3(b.body);
    EXPECT_NEAR(volume, 100.0 * 50 * 20 - PI * 10 * 10 * 20, 1.0);
    get_reference_body_lists(feat.data(), 5);
    EXPECT_EQ(states(all), before);
    EXPECT_EQ(before, (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_NEAR(body_volume_mm3(b.body), volume, 1e-6);
    for (const Feat_struc& f : feat) EXPECT_EQ(f.suppressed, 0) << f.fname;
}

// Bodies that hold a promotion or a linked body are taken as they stand, and a single feature is
// neither rolled back nor replayed: no suppression changes, and the tool body consumed by the
// active subtraction gives no list.
TEST_F(Reference_Replay_Test, NoRollBackWithPromotionLinkedBodyOrOneFeature)
{
    struct Case {
        const char* extra; // a feature of this kind after the subtraction; null: none
        bool single;       // the subtraction's record alone
    };
    const Case cases[] = {{"PROMOTION", false}, {"LINKED_BODY", false}, {nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra != nullptr ? c.extra : "one feature");
        Bored_Block b = bored_block();
        std::vector<Feat_struc> feat = b.feat;
        if (c.extra != nullptr) {
            std::vector<Feat_struc> more = records({feature(c.extra)}, {FEAT_NOPROCESS});
            feat.push_back(more.front());
        }
        if (c.single) feat.erase(feat.begin(), feat.begin() + 2);
        const std::string journal = journal_of(
            [&] { get_reference_body_lists(feat.data(), static_cast<int>(feat.size())); });
        EXPECT_FALSE(has(journal, "UF_MODL_suppress_feature")) << journal;
        EXPECT_FALSE(has(journal, "UF_MODL_unsuppress_feature")) << journal;
        const Feat_struc& boolean = c.single ? feat[0] : feat[2];
        EXPECT_TRUE(boolean.tool_ref_feats.empty());
        if (!c.single) {
            EXPECT_EQ(feat[1].work_id, 0);
        }
    }
}

// A tool body whose features stop matching the records part way (cylinders c1, c2, c3 united
// as they are made, c2 unknown to the records): the list ends at c2, with no room written past
// what was counted, and the later primitive c3 is not listed (nor given the body).
TEST_F(Reference_Replay_Test, ABodyListEndsAtTheFirstUnknownFeature)
{
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    const tag_t c1 = cylinder_feature(20, 25, 0, "20", "10", UF_NULLSIGN);
    const tag_t c2 = cylinder_feature(25, 25, 0, "20", "10", UF_POSITIVE);
    const tag_t c3 = cylinder_feature(30, 25, 0, "20", "10", UF_POSITIVE);
    const tag_t tool = body_of(c1);
    ASSERT_EQ(body_features(tool), (std::vector<tag_t>{c1, c2, c3}));
    const tag_t s = subtract(body, tool);
    std::vector<Feat_struc> feat = records(
        {block, c1, c2, c3, s}, {FEAT_PRIM, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_PRIM, FEAT_BOOL});
    feat[2].fname = "NOT_IN_NX(99)"; // c2's record answers no body feature's name
    feat[0].work_id = as_int(body);
    for (int i = 1; i <= 3; ++i) feat[i].work_id = 0;
    feat[2].target_ref = as_int(tool);
    feat[4].target_ref = as_int(body);
    feat[4].tool_ref = as_int(tool);
    const std::string text = messages([&] { get_reference_body_lists(feat.data(), 5); });
    EXPECT_EQ(feat[4].tool_ref_feats, std::vector<int>{as_int(c1)});
    EXPECT_EQ(feat[1].work_id, as_int(tool)) << "the one primitive counted";
    EXPECT_EQ(feat[3].work_id, 0);
    EXPECT_TRUE(has(text, "<FEAT> -    Unable to get_name_index for '" + name_of(c2) + "'\n"))
        << "written without the debug switch";
}

// A refused roll-back is tried once more without its first feature; a second refusal leaves
// everything active. Errors are written whatever the debug switch says, and the lists are taken
// from what was rolled back.
TEST_F(Reference_Replay_Test, ARefusedRollBackIsRetriedWithoutItsFirstFeature)
{
    struct Case {
        const char* fault;
        int suppress_calls;
        bool second_error;
    };
    const Case cases[] = {
        {"UF_MODL_suppress_feature=ifail:947005@1", 2, false},
        {"UF_MODL_suppress_feature=ifail:947005@1+", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        Bored_Block b = bored_block();
        ASSERT_EQ(nx_inject_faults(c.fault), 0);
        std::string journal;
        const std::string text = messages(
            [&] { journal = journal_of([&] { get_reference_body_lists(b.feat.data(), 3); }); });
        nx_clear_faults();
        EXPECT_EQ(occurrences(journal, "UF_MODL_suppress_feature"), c.suppress_calls);
        EXPECT_TRUE(has(journal, "UF_MODL_delete_list_item"));
        EXPECT_TRUE(
            has(text, "<FEAT> - ERROR - suppressing features in 'get_reference_body_lists'\n"));
        EXPECT_EQ(
            has(text, "<FEAT> - ERROR - Suppressing features in 'get_reference_body_lists'\n"),
            c.second_error);
        EXPECT_EQ(states({b.block, b.cylinder, b.subtract}), (std::vector<int>{0, 0, 0}));
        // Rolled back (first case): the cylinder's body was alive before the subtraction.
        EXPECT_EQ(b.feat[2].tool_ref_feats.empty(), c.second_error);
    }
}

// A refused unsuppression is diagnosed item by item without the debug switch; what stays behind
// is brought back once more at the end, so the model is still left as it was.
TEST_F(Reference_Replay_Test, ARefusedUnsuppressionIsDiagnosedAndMendedAtTheEnd)
{
    Bored_Block b = bored_block();
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947005@1"), 0);
    const double volume = body_volume_mm3(b.body);
    const std::string text = messages([&] { get_reference_body_lists(b.feat.data(), 3); });
    nx_clear_faults();
    EXPECT_TRUE(has(text, "<FEAT> - ERROR - unsuppressing Features to feat 1\n")) << text;
    EXPECT_TRUE(has(text, "<FEAT> -         - No in unsuppress list = 1\n"));
    EXPECT_TRUE(has(text, "<FEAT> - list item 0 = Tag " + std::to_string(b.block) + "\n"));
    EXPECT_TRUE(
        has(text, "<FEAT> - feature (" + std::to_string(b.block) + ") suppress flag = 1\n"));
    EXPECT_EQ(states({b.block, b.cylinder, b.subtract}), (std::vector<int>{0, 0, 0}));
    EXPECT_NEAR(body_volume_mm3(b.body), volume, 1e-6);
    for (const Feat_struc& f : b.feat) EXPECT_EQ(f.suppressed, 0) << f.fname;
}

// An unsuppression NX refuses for good: the failure is the result, with the error line, and the
// records keep the mark of what stays suppressed.
TEST_F(Reference_Replay_Test, AnUnsuppressionRefusedForGoodIsTheResult)
{
    Bored_Block b = bored_block();
    ASSERT_EQ(nx_inject_faults("UF_MODL_unsuppress_feature=ifail:947005@1+"), 0);
    int result = 0;
    const std::string text = messages([&] { result = get_reference_body_lists(b.feat.data(), 3); });
    nx_clear_faults();
    EXPECT_EQ(result, REFUSED);
    EXPECT_EQ(occurrences(text, "<FEAT> - ERROR - unsuppressing last features \n"), 2) << text;
    for (const Feat_struc& f : b.feat) EXPECT_EQ(f.suppressed, suppressed(f.ug_tag)) << f.fname;
    EXPECT_EQ(b.feat[0].suppressed, 1);
}

// A record standing for a first instance (its tool_ref the instance feature) is rolled back
// through that feature, and a target list names it by that feature's tag; a tool list keeps the
// records' own tags.
TEST_F(Reference_Replay_Test, AFirstInstanceIsRolledBackAndListedByItsInstance)
{
    Bored_Block b = bored_block();
    const tag_t instance = feature("INSTANCE");
    b.feat[0].tool_ref = as_int(instance);
    nx_reader_environment.debug = true;
    std::string journal;
    const std::string text = messages(
        [&] { journal = journal_of([&] { get_reference_body_lists(b.feat.data(), 3); }); });
    nx_reader_environment.debug = false;
    EXPECT_TRUE(has(text, "<FEAT> - feature tag id " + std::to_string(b.block) +
                              " is a master instance, using " + std::to_string(instance) +
                              " instead\n"))
        << text;
    EXPECT_EQ(b.feat[2].target_ref_feats, std::vector<int>{as_int(instance)});
    EXPECT_EQ(b.feat[2].tool_ref_feats, std::vector<int>{as_int(b.cylinder)});
    EXPECT_EQ(states({b.block, b.cylinder, b.subtract, instance}), (std::vector<int>{0, 0, 0, 0}));
}

// References that give no list: not a body, a body NX cannot list (its status the result), and
// a roll-back list NX cannot make (nothing suppressed, the lists taken as the model stands).
TEST_F(Reference_Replay_Test, ReferencesThatAreNoListableBodyGiveNoList)
{
    struct Case {
        const char* what;
        const char* fault; // null: none
        bool tool_is_a_feature;
        const char* reported; // the failure text reported, null: none
        bool rolled_back;
    };
    const Case cases[] = {
        {"a feature for a tool body", nullptr, true, nullptr, true},
        {"the body's features refused", "UF_MODL_ask_body_feats=ifail:947005@1+", false,
         "Failure to get body feature list", true},
        {"no list for the roll-back", "UF_MODL_create_list=ifail:947005@1", false,
         "Failure to suppress feature list", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bored_Block b = bored_block();
        if (c.tool_is_a_feature) b.feat[2].tool_ref = as_int(b.cylinder);
        if (c.fault != nullptr) {
            ASSERT_EQ(nx_inject_faults(c.fault), 0);
        }
        std::string journal;
        const std::string text = messages(
            [&] { journal = journal_of([&] { get_reference_body_lists(b.feat.data(), 3); }); });
        nx_clear_faults();
        EXPECT_TRUE(b.feat[2].tool_ref_feats.empty());
        EXPECT_EQ(b.feat[1].work_id, 0);
        if (c.reported != nullptr) {
            EXPECT_TRUE(has(text, c.reported)) << text;
        } else {
            EXPECT_FALSE(has(text, "ERROR")) << text;
        }
        EXPECT_EQ(states({b.block, b.cylinder, b.subtract}), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(has(journal, "UF_MODL_suppress_feature"), c.rolled_back);
    }
}

// A body list of more than four records is traced four to a line, primitives by tag and the
// others by index.
TEST_F(Reference_Replay_Test, ALongBodyListIsTracedFourToALine)
{
    const tag_t block = block_feature(0, 0, 0, "100", "50", "20");
    const tag_t body = body_of(block);
    std::vector<tag_t> all{block};
    for (int k = 0; k < 4; ++k)
        all.push_back(cylinder_feature(10 + 20 * k, 10, 0, "20", "5", UF_NEGATIVE));
    const tag_t cyl = cylinder_feature(50, 35, 0, "20", "10", UF_NULLSIGN);
    const tag_t tool = body_of(cyl);
    all.push_back(cyl);
    all.push_back(subtract(body, tool));
    std::vector<Feat_struc> feat =
        records(all, {FEAT_PRIM, FEAT_PRIMBOOL, FEAT_PRIMBOOL, FEAT_PRIMBOOL, FEAT_PRIMBOOL,
                      FEAT_PRIM, FEAT_BOOL});
    for (int k = 1; k <= 4; ++k) feat[k].target_ref = as_int(body);
    feat[6].target_ref = as_int(body);
    feat[6].tool_ref = as_int(tool);
    nx_reader_environment.debug = true;
    const std::string text = messages([&] { get_reference_body_lists(feat.data(), 7); });
    nx_reader_environment.debug = false;
    std::string expected = "<FEAT> -      Target feature body list tags are \n<FEAT> -      " +
                           std::to_string(block) + "(" + feat[0].fname + ") ";
    for (int k = 1; k <= 4; ++k) {
        expected += "<indx=" + std::to_string(k) + "(" + feat[k].fname + ")> ";
        if (k == 3) expected += "\n<FEAT> -      ";
    }
    EXPECT_TRUE(has(text, expected + "\n")) << expected << "\n---\n" << text;
    EXPECT_EQ(feat[6].target_ref_feats, std::vector<int>{as_int(block)});
}

// The first record of the name; an "INSTANCE[0]" name A/B also found as B/A (cut at its first
// "/"); without "/" or without the mark there is no second form.
TEST_F(Reference_Replay_Test, NamesAreFoundAsTheyStandOrInReversedInstanceForm)
{
    std::vector<Feat_struc> feat(5);
    init_feature_records(feat.data(), 5);
    feat[0].fname = "BLOCK(1)";
    feat[1].fname = "INSTANCE[0](4)/CYLINDER(2)";
    feat[2].fname = "B(3)/C(4)/INSTANCE[0](5)";
    feat[3].fname = "A(6)/B(7)";
    feat[4].fname = "BLOCK(1)";
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {
        {"BLOCK(1)", 0},                   // the first of two
        {"CYLINDER(2)/INSTANCE[0](4)", 1}, // reversed
        {"INSTANCE[0](4)/CYLINDER(2)", 1}, // as it stands
        {"INSTANCE[0](5)/B(3)/C(4)", 2},   // cut at the first "/"
        {"B(7)/A(6)", -1},                 // no instance mark: not reversed
        {"INSTANCE[0](9)", -1},            // no "/": no reversed form
        {"X(1)/INSTANCE[0](2)", -1},       // neither form a record's
        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(get_name_index(c.name, feat.data(), 5), c.index);
    }
    EXPECT_EQ(get_name_index(nullptr, feat.data(), 5), -1);
    EXPECT_EQ(get_name_index("BLOCK(1)", feat.data(), 0), -1);
}

// A body feature named in the reversed instance form is mapped onto its record in the replay.
TEST_F(Reference_Replay_Test, AReversedInstanceNameIsFoundInTheReplay)
{
    Bored_Block b = bored_block();
    const std::string own = name_of(b.cylinder);
    const std::string nx_name = "INSTANCE[0](7)/" + own;
    Nx_Feature_Data data;
    data.name = nx_name.c_str();
    ASSERT_EQ(nx_set_feature_data(b.cylinder, &data), 0);
    ASSERT_EQ(name_of(b.cylinder), nx_name);
    b.feat[1].fname = own + "/INSTANCE[0](7)";
    get_reference_body_lists(b.feat.data(), 3);
    EXPECT_EQ(b.feat[2].tool_ref_feats, std::vector<int>{as_int(b.cylinder)});
    EXPECT_EQ(b.feat[1].work_id, as_int(b.tool));
}

// --- Targets of primitives booleaned when made, from the records alone (features as data) ---

class Primitive_Target_Test : public Reference_Replay_Test {
protected:
    // Records of data features of the kinds, each of the class given.
    std::vector<Feat_struc> made(const std::vector<const char*>& kinds,
                                 const std::vector<int>& classes)
    {
        std::vector<tag_t> tags;
        for (const char* k : kinds) tags.push_back(feature(k));
        return records(tags, classes);
    }
};

// A primitive with a "META" child, an earlier primitive whose first child is that boolean and
// another with a "META" child of its own: only the one sharing the boolean counts.
TEST_F(Primitive_Target_Test, TheEarlierPrimitiveSharingTheFirstBooleanChildIsTheTarget)
{
    std::vector<Feat_struc> feat =
        made({"BLOCK", "BLOCK", "CYLINDER", "META", "META"},
             {FEAT_PRIM, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_BOOL, FEAT_BOOL});
    const tag_t m1 = feat[3].ug_tag, m2 = feat[4].ug_tag;
    feat[0].child_tags = {m2};
    feat[1].child_tags = {m1};
    feat[2].child_tags = {m1};
    EXPECT_EQ(check_for_previous_prim_target(feat.data(), 2, 5), 1);
    feat[1].child_tags = {feature("BLEND"), m1}; // m1 no longer its first child
    EXPECT_EQ(check_for_previous_prim_target(feat.data(), 2, 5), -1);
}

// The other ways to the one earlier primitive: records A (0), a boolean before the feature
// (1), B (2), the feature (3), a boolean after it (4).
TEST_F(Primitive_Target_Test, TheEarlierPrimitiveIsChosenByItsChildren)
{
    enum Kid { META_AFTER, BLEND, META_BEFORE };
    struct Case {
        const char* what;
        std::vector<Kid> kids_a, kids_b, kids_p;
        int expected;
    };
    const Case cases[] = {
        {"one primitive unbooleaned at the position", {META_BEFORE}, {META_AFTER}, {}, 2},
        {"no META child of the feature: the primitive without one",
         {BLEND},
         {META_AFTER},
         {BLEND},
         0},
        {"the same, the other way round", {META_AFTER}, {BLEND}, {BLEND}, 2},
        {"a childless feature: the childless primitive", {META_AFTER}, {}, {}, 2},
        {"two childless primitives", {}, {}, {}, -1},
        {"two primitives without META child", {BLEND}, {BLEND}, {BLEND}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Feat_struc> feat =
            made({"BLOCK", "META", "BLOCK", "CYLINDER", "META"},
                 {FEAT_PRIM, FEAT_BOOL, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_BOOL});
        const tag_t pool[] = {feat[4].ug_tag, feature("BLEND"), feat[1].ug_tag};
        auto kids = [&](const std::vector<Kid>& k) {
            std::vector<tag_t> t;
            for (Kid i : k) t.push_back(pool[i]);
            return t;
        };
        feat[0].child_tags = kids(c.kids_a);
        feat[2].child_tags = kids(c.kids_b);
        feat[3].child_tags = kids(c.kids_p);
        EXPECT_EQ(check_for_previous_prim_target(feat.data(), 3, 5), c.expected);
    }
}

// A failing type query ends the search; out of range positions find nothing.
TEST_F(Primitive_Target_Test, AFailedTypeQueryOrABadPositionFindsNothing)
{
    std::vector<Feat_struc> feat = made({"BLOCK", "BLOCK", "CYLINDER", "META"},
                                        {FEAT_PRIM, FEAT_PRIM, FEAT_PRIMBOOL, FEAT_BOOL});
    feat[0].child_tags = {feat[3].ug_tag};
    feat[1].child_tags = {feat[3].ug_tag};
    feat[2].child_tags = {feat[3].ug_tag};
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=ifail:947005@1+"), 0);
    EXPECT_EQ(check_for_previous_prim_target(feat.data(), 2, 4), -1);
    nx_clear_faults();
    EXPECT_EQ(check_for_previous_prim_target(feat.data(), 4, 4), -1);
    EXPECT_EQ(check_for_previous_prim_target(feat.data(), -1, 4), -1);
    EXPECT_EQ(check_for_previous_prim_target(nullptr, 0, 0), -1);
}

// 0 only when the primitive's first "META" child is a record at or before the position.
TEST_F(Primitive_Target_Test, APrimitiveIsBooleanedOnceItsFirstMetaChildIsReached)
{
    std::vector<Feat_struc> feat =
        made({"BLOCK", "BLEND", "META", "META"}, {FEAT_PRIM, FEAT_OPER, FEAT_BOOL, FEAT_BOOL});
    const tag_t blend = feat[1].ug_tag, m2 = feat[2].ug_tag, m3 = feat[3].ug_tag;
    const tag_t stranger = feature("META");
    struct Case {
        std::vector<tag_t> children;
        int pos, expected;
    };
    const Case cases[] = {
        {{}, 3, 1},          {{blend}, 3, 1},  {{stranger, m2}, 3, 1}, {{blend, m3}, 2, 1},
        {{blend, m3}, 3, 0}, {{m2, m3}, 2, 0}, {{m3, m2}, 2, 1}, // the first META child decides
    };
    for (size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(k);
        feat[0].child_tags = cases[k].children;
        EXPECT_EQ(is_prim_unbooleaned_at(feat.data(), 0, cases[k].pos, 4), cases[k].expected);
    }
    feat[0].child_tags = {m2};
    ASSERT_EQ(nx_inject_faults("UF_MODL_ask_feat_type=ifail:947005@1"), 0);
    EXPECT_EQ(is_prim_unbooleaned_at(feat.data(), 0, 3, 4), 1);
    nx_clear_faults();
    EXPECT_EQ(is_prim_unbooleaned_at(feat.data(), 4, 3, 4), 1);
}

TEST_F(Primitive_Target_Test, ThePreviousPrimitiveIsTheNearestAtOrBelow)
{
    std::vector<Feat_struc> feat(4);
    init_feature_records(feat.data(), 4);
    const int classes[] = {FEAT_OPER, FEAT_PRIM, FEAT_BOOL, FEAT_PRIMBOOL};
    for (int i = 0; i < 4; ++i) feat[i].ftype_id = classes[i];
    EXPECT_EQ(find_previous_primitive(feat.data(), 3), 1);
    EXPECT_EQ(find_previous_primitive(feat.data(), 1), 1);
    EXPECT_EQ(find_previous_primitive(feat.data(), 0), -1);
    EXPECT_EQ(find_previous_primitive(nullptr, 3), -1);
}

// In the replay a booleaned primitive without target takes the earlier primitive, else the last
// operation, else the nearest primitive with a warning on the screen; a work id of 1 or more is
// the target, else minus the feature's tag.
TEST_F(Primitive_Target_Test, ABooleanedPrimitiveWithoutTargetTakesOneFromEarlierFeatures)
{
    enum Route { EARLIER, LAST_OPERATION, NEAREST, NONE };
    struct Case {
        Route route;
        int work_id; // of the feature that becomes the target
    };
    const Case cases[] = {
        {EARLIER, 0},  {EARLIER, 55}, {LAST_OPERATION, 0}, {LAST_OPERATION, 66}, {NEAREST, 0},
        {NEAREST, 77}, {NONE, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.route << " " << c.work_id);
        std::vector<Feat_struc> feat =
            c.route == EARLIER ? made({"BLOCK", "CYLINDER"}, {FEAT_PRIM, FEAT_PRIMBOOL})
            : c.route == NONE  ? made({"BLEND", "CYLINDER"}, {FEAT_OPER, FEAT_PRIMBOOL})
                               : made({"BLOCK", "BLOCK", "META", "CYLINDER"},
                                      {FEAT_PRIM, FEAT_PRIM, FEAT_BOOL, FEAT_PRIMBOOL});
        const int n = static_cast<int>(feat.size());
        const int p = n - 1;
        int target = 0;
        if (c.route == EARLIER) target = 0;
        if (c.route == LAST_OPERATION || c.route == NEAREST) {
            // both primitives booleaned before the feature, which has no children
            feat[0].child_tags = feat[1].child_tags = {feat[2].ug_tag};
            target = c.route == LAST_OPERATION ? 2 : 1;
            if (c.route == LAST_OPERATION) feat[2].hist_proc_no = -1;
        }
        feat[static_cast<size_t>(target)].work_id = c.work_id;
        feat[static_cast<size_t>(p)].target_ref = 0;
        std::string text;
        const std::string shown =
            screen([&] { text = messages([&] { get_reference_body_lists(feat.data(), n); }); });
        if (c.route == NONE) {
            EXPECT_EQ(feat[static_cast<size_t>(p)].target_ref, 0);
            EXPECT_TRUE(has(text, "<FEAT> - Error - target_ref = 0, and unable to determine\n"));
            continue;
        }
        const Feat_struc& t = feat[static_cast<size_t>(target)];
        EXPECT_EQ(feat[static_cast<size_t>(p)].target_ref,
                  c.work_id >= 1 ? c.work_id : -as_int(t.ug_tag));
        const std::string warning =
            "<FEAT> - Warning - Unable to determine target for Primitive '" +
            feat[static_cast<size_t>(p)].fname +
            "' booleaned at create time,\n                     assuming last operation '" +
            t.fname + "'\n";
        EXPECT_EQ(has(shown, warning), c.route == NEAREST) << shown << text;
    }
}

// The traces of a replay, with the debug switch on: the list of a body four tags to a line.
TEST_F(Reference_Replay_Test, TheReplayIsTracedWithTheDebugSwitch)
{
    Bored_Block b = bored_block();
    nx_reader_environment.debug = true;
    const std::string text = messages([&] { get_reference_body_lists(b.feat.data(), 3); });
    nx_reader_environment.debug = false;
    const std::string tool = std::to_string(b.tool);
    for (const std::string& line :
         {std::string("<FEAT> - Processing reference_body_lists for 3 features\n"),
          "<FEAT> - suppressing feature tag id " + std::to_string(b.block) + "\n",
          "<FEAT> - <DIAGS> - processing feat 2 (" + b.feat[2].fname + ")\n",
          "<FEAT> -   processing tool parent ref " + tool + "\n",
          "<FEAT> -   Initial body feature count for " + tool + " = 1\n",
          "<FEAT> -      Tool feature body list tags are \n<FEAT> -      " +
              std::to_string(b.cylinder) + "(" + b.feat[1].fname + ") \n",
          "<FEAT> -   Final Tool body feature count for " + tool + " = 1\n",
          "<FEAT> - work_id (" + tool + ") assigned to feat[1]\n",
          "<FEAT> -       Initial body feature count for " + std::to_string(b.body),
          "<FEAT> - unsuppressing feature tag id " + std::to_string(b.subtract) + " (" +
              b.feat[2].fname + ")\n"})
        EXPECT_TRUE(has(text, line)) << line << "\n---\n" << text;
    EXPECT_FALSE(
        has(messages([&] { get_reference_body_lists(b.feat.data(), 3); }), "<FEAT> - Processing"))
        << "nothing without the switch";
}

} // namespace
