// The parameters of placed features as a history reader asks them: a made feature's texts in
// each call's own order (not its creator's), its through flag from the faces it runs through,
// refusals, and features as data given their texts (some missing) kept across a reopen.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace nx_form_test;

// Lets literals be passed where the UF calls want char*. The characters must not be changed
// through the result.
char* text(const char* t)
{
    return const_cast<char*>(t);
}

// What one ask call answered: its status, each text (nullopt: null) and its through flag.
struct Asked {
    int status = -1;
    // An optional keeps a null text apart from an empty one: a parameter that was never given is
    // nullopt, while "" would be a text that was given and is empty.
    std::vector<std::optional<std::string>> texts;
    int through = -1;
};

// Takes over the texts of one ask call: each is copied into the answer and its buffer released, so
// a caller must not use its pointers afterwards. The order of the list becomes the order that the
// tests compare.
Asked take(int status, std::vector<char*> texts, int through)
{
    Asked a;
    a.status = status;
    a.through = through;
    for (char* t : texts) {
        a.texts.push_back(t != nullptr ? std::optional<std::string>(t) : std::nullopt);
        UF_free(t);
    }
    return a;
}

// The edit flag has a default because nearly all callers want the same one; the refusal test
// passes 0 to see it rejected.
Asked ask_simple_hole(tag_t f, int edit = NX_PARMS_EDIT)
{
    char *d = nullptr, *depth = nullptr, *tip = nullptr;
    int through = -1;
    // The call needs a statement of its own. Written as an argument of take, it could run after
    // the list had already copied the pointers, because the order in which arguments are evaluated
    // is not fixed, and the answer would hold nulls.
    const int s = UF_MODL_ask_simple_hole_parms(f, edit, &d, &depth, &tip, &through);
    return take(s, {d, depth, tip}, through);
}

Asked ask_rect_pocket(tag_t f)
{
    char* sizes[3] = {};
    char *corner = nullptr, *floor = nullptr, *taper = nullptr;
    const int s = UF_MODL_ask_rect_pocket_parms(f, NX_PARMS_EDIT, sizes, &corner, &floor, &taper);
    // The three sizes come first, then corner, floor and taper, which is also the order of the six
    // texts given to nx_set_placed_feature_parms below. The call returns no through flag, so 0
    // stands in for it.
    return take(s, {sizes[0], sizes[1], sizes[2], corner, floor, taper}, 0);
}

// Turns plain texts into an expected answer in which no text is missing; the iterator range
// converts each string to a filled optional.
std::vector<std::optional<std::string>> all(std::vector<std::string> texts)
{
    return {texts.begin(), texts.end()};
}

class NxPlacedParms : public Form_Reading_Test {
protected:
    // Looks the face up at every call and stores no tag, so it follows block_ when a test replaces
    // the cube.
    tag_t top() { return cube_face(block_, 2, 100); }
    // The point lies in the middle of the top face, and the direction leads from there into the
    // cube. Features that add material need the opposite direction, as the boss below does.
    double at_[3] = {50, 50, 100}, down_[3] = {0, 0, -1}, along_x_[3] = {1, 0, 0};
};

TEST_F(NxPlacedParms, MadeFeaturesAnswerTheirTextsInEachCallsOrder)
{
    // A case pairs the creator with the ask call of the same kind. The values within a case all
    // differ, so two swapped texts cannot go unnoticed.
    struct Case {
        const char* name;
        std::function<int(tag_t*)> make;
        std::function<Asked(tag_t)> ask;
        std::vector<std::string> texts;
        int through;
    };
    // Each on a cube of its own, made before the case is.
    tag_t bottom = NULL_TAG, x0 = NULL_TAG, x100 = NULL_TAG;
    // The creators capture by reference, so they read bottom, x0, x100 and block_ when they run in
    // the loop and not when this table is built. Captured by value, the face tags would still be
    // NULL_TAG.
    const Case cases[] = {
        {"a through hole, its diameter named",
         [&](tag_t* f) {
             // The depth of 150 exceeds the cube's 100, and the bottom face is passed as the face
             // to run through; the through flag is then 1. The text "hd=10" must come back with
             // its name and not as the bare value.
             return UF_MODL_create_simple_hole(at_, down_, text("hd=10"), text("150"), text("0"),
                                               top(), bottom, f);
         },
         [](tag_t f) { return ask_simple_hole(f); },
         {"hd=10", "150", "0"},
         1},
        {"a counterbored hole: its counterbore first",
         [&](tag_t* f) {
             // The creator gets 10, 30, cd=20, 5, 118 and the ask call answers cd=20, 10, 5, 30,
             // 118: the diameters change places and so do the depths. No through face is given,
             // hence the flag 0.
             return UF_MODL_create_c_bore_hole(at_, down_, text("10"), text("30"), text("cd=20"),
                                               text("5"), text("118"), top(), NULL_TAG, f);
         },
         [](tag_t f) {
             char *cd = nullptr, *d = nullptr, *cdep = nullptr, *dep = nullptr, *tip = nullptr;
             int th = -1;
             const int s =
                 UF_MODL_ask_c_bore_hole_parms(f, NX_PARMS_EDIT, &cd, &d, &cdep, &dep, &tip, &th);
             return take(s, {cd, d, cdep, dep, tip}, th);
         },
         {"cd=20", "10", "5", "30", "118"},
         0},
        {"a countersunk hole: its countersink diameter first, its angle after the depth",
         [&](tag_t* f) {
             // The creator gets 10, 30, 20, 90, 118 and the answer is 20, 10, 30, 90, 118: only
             // the countersink diameter moves, to the front.
             return UF_MODL_create_c_sunk_hole(at_, down_, text("10"), text("30"), text("20"),
                                               text("90"), text("118"), top(), NULL_TAG, f);
         },
         [](tag_t f) {
             char *cd = nullptr, *d = nullptr, *dep = nullptr, *ca = nullptr, *tip = nullptr;
             int th = -1;
             const int s =
                 UF_MODL_ask_c_sunk_hole_parms(f, NX_PARMS_EDIT, &cd, &d, &dep, &ca, &tip, &th);
             return take(s, {cd, d, dep, ca, tip}, th);
         },
         {"20", "10", "30", "90", "118"},
         0},
        {"a T slot through both ends: the neck first",
         [&](tag_t* f) {
             // The creator takes the pair 20, 6 before the pair 10, 4, and the ask call answers
             // them the other way round. Both x faces are passed as the ends, so the flag is 1.
             return UF_MODL_create_t_slot(at_, down_, along_x_, text("20"), text("6"), text("10"),
                                          text("4"), text("40"), top(), x0, x100, f);
         },
         [](tag_t f) {
             char *tw = nullptr, *td = nullptr, *bw = nullptr, *bd = nullptr, *dist = nullptr;
             int th = -1;
             const int s =
                 UF_MODL_ask_t_slot_parms(f, NX_PARMS_EDIT, &tw, &td, &bw, &bd, &dist, &th);
             return take(s, {tw, td, bw, bd, dist}, th);
         },
         {"10", "4", "20", "6", "40"},
         1},
        {"a rectangular pocket",
         [&](tag_t* f) {
             // The sizes travel as one array of three texts both ways, and the middle one is named
             // to show that the name is kept inside the array too.
             char* sizes[3] = {text("40"), text("pw=30"), text("10")};
             return UF_MODL_create_rect_pocket(at_, down_, along_x_, sizes, text("2"), text("1"),
                                               text("0"), top(), f);
         },
         [](tag_t f) { return ask_rect_pocket(f); },
         {"40", "pw=30", "10", "2", "1", "0"},
         0},
        {"a boss",
         [&](tag_t* f) {
             // A boss rises from the face, so its direction points out of the cube, unlike down_
             // in the other cases.
             double up[3] = {0, 0, 1};
             return UF_MODL_create_boss(at_, up, text("20"), text("15"), text("0"), top(), f);
         },
         [](tag_t f) {
             char *d = nullptr, *h = nullptr, *a = nullptr;
             const int s = UF_MODL_ask_boss_parms(f, NX_PARMS_EDIT, &d, &h, &a);
             return take(s, {d, h, a}, 0);
         },
         {"20", "15", "0"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The distance of c from the start of the table is its index, which gives the files
        // made0.prt, made1.prt and so on. With a part for each case, no feature or named
        // expression of one case can disturb the next.
        new_part((std::string("made") + std::to_string(&c - cases) + ".prt").c_str());
        block_ = cube();
        // The faces must be looked up again for the new cube and before c.make runs, because the
        // creators read these variables through their references.
        bottom = cube_face(block_, 2, 0);
        x0 = cube_face(block_, 0, 0);
        x100 = cube_face(block_, 0, 100);
        tag_t f = NULL_TAG;
        ASSERT_EQ(c.make(&f), 0);
        const Asked a = c.ask(f);
        ASSERT_EQ(a.status, 0);
        EXPECT_EQ(a.texts, all(c.texts));
        EXPECT_EQ(a.through, c.through);
    }
}

TEST_F(NxPlacedParms, AnotherKindADeadTagOrAnotherEditFlagAnswersNothing)
{
    tag_t hole = NULL_TAG;
    ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("10"), text("20"), text("0"), top(),
                                         NULL_TAG, &hole),
              0);
    // The outputs start at values that a refusal should not leave: texts that are not null and a
    // flag of 7. Null and 0 afterwards therefore come from the call.
    char *w = text("x"), *d = text("x"), *dist = text("x");
    int through = 7;
    EXPECT_EQ(UF_MODL_ask_rect_slot_parms(hole, NX_PARMS_EDIT, &w, &d, &dist, &through),
              NX_status_wrong_type);
    EXPECT_EQ(w, nullptr);
    EXPECT_EQ(dist, nullptr);
    EXPECT_EQ(through, 0);
    // The feature is of the right kind here, so the status can only come from the edit flag.
    EXPECT_EQ(ask_simple_hole(hole, 0).status, NX_status_bad_value);
    EXPECT_EQ(ask_simple_hole(block_feature_).status, NX_status_wrong_type);
    const Asked dead = ask_simple_hole(static_cast<tag_t>(999999));
    // Only a failure is required of a tag that names nothing; which status it gives is left open.
    // The three nulls show that no text comes with it.
    EXPECT_NE(dead.status, 0);
    EXPECT_EQ(dead.texts,
              (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, std::nullopt}));
}

TEST_F(NxPlacedParms, AFeatureAsDataAnswersItsTextsMissingOnesNullAcrossAReopen)
{
    const tag_t pocket = data_feature(NX_FEATURE_RECT_POCKET, {}, {});
    EXPECT_EQ(ask_rect_pocket(pocket).status, NX_status_wrong_type); // never given texts
    // One slot for each text of the pocket, in the order of the ask call; nullptr marks a text
    // that is not given. Gaps in the middle matter, because a reader that dropped them would move
    // "5" and "2" to earlier places.
    const char* texts[6] = {"l=30", nullptr, "5", nullptr, nullptr, "2"};
    ASSERT_EQ(nx_set_placed_feature_parms(pocket, texts, 6, 0), 0);
    const tag_t hole = data_feature(NX_FEATURE_SIMPLE_HOLE, {}, {});
    const char* hole_texts[3] = {nullptr, "12", "118"};
    // The last argument is the through flag. Here it is stored as given, since a feature that is
    // only data has no faces from which it could be worked out.
    ASSERT_EQ(nx_set_placed_feature_parms(hole, hole_texts, 3, 1), 0);
    const std::vector<std::optional<std::string>> pocket_answer = {"l=30",       std::nullopt, "5",
                                                                   std::nullopt, std::nullopt, "2"};
    EXPECT_EQ(ask_rect_pocket(pocket).texts, pocket_answer);
    const std::vector<tag_t> reopened = reopen();
    // The file gives back the block first, then the pocket and the hole, in the order they were
    // made. The size has to be checked before the indexing below, and the answers are asked of the
    // new tags, not of those from before the reopen.
    ASSERT_EQ(reopened.size(), 3u);
    const Asked p = ask_rect_pocket(reopened[1]);
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(p.texts, pocket_answer);
    const Asked h = ask_simple_hole(reopened[2]);
    ASSERT_EQ(h.status, 0);
    EXPECT_EQ(h.texts, (std::vector<std::optional<std::string>>{std::nullopt, "12", "118"}));
    EXPECT_EQ(h.through, 1);
}

TEST_F(NxPlacedParms, TheFixtureRefusesWhatNoFeatureOfTheKindCouldAnswer)
{
    const tag_t pocket = data_feature(NX_FEATURE_RECT_POCKET, {}, {});
    const tag_t blend = data_feature(NX_FEATURE_BLEND, {}, {});
    const char* six[6] = {"1", "2", "3", "4", "5", "6"};
    // One character more than the limit, so the shortest text that must be refused.
    const std::string too_long(NX_EXPRESSION_TEXT_MAX + 1, '7');
    // Holds a pointer into too_long, which therefore has to live as long as the table of cases.
    const char* long_one[6] = {"1", too_long.c_str(), "3", "4", "5", "6"};
    // The first three rows use a fitting feature with one bad value each. The last two have good
    // values and a feature that cannot take them: one that was really made, and one that is data
    // but of no placed kind.
    struct Case {
        const char* name;
        tag_t feature;
        const char* const* texts;
        int count;
        int through;
        int status;
    } cases[] = {
        {"a count not the kind's", pocket, six, 5, 0, NX_status_bad_value},
        {"a through flag for a pocket", pocket, six, 6, 1, NX_status_bad_value},
        {"a text longer than NX's buffer", pocket, long_one, 6, 0, NX_status_bad_value},
        {"a made feature", block_feature_, six, 6, 0, NX_status_wrong_type},
        {"no placed kind", blend, six, 6, 0, NX_status_wrong_type},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nx_set_placed_feature_parms(c.feature, c.texts, c.count, c.through), c.status)
            << c.name;
    EXPECT_EQ(ask_rect_pocket(pocket).status, NX_status_wrong_type); // nothing kept
}

} // namespace

namespace {

using namespace nx_form_test;

// The seed of the part fuzzer loads and answers its texts; each damage to a placed_parms record
// refuses the file, naming the line and the fault.
TEST_F(NxPlacedParms, DamagedPlacedParmsRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "placed_parms.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The whole seed must load first, so that the refusals below can be traced to the single
    // change made in each case.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    tag_t f = NULL_TAG;
    // The search starts from NULL_TAG and each step continues from the feature found last, until
    // NULL_TAG comes back. This gives the features in the part's order, on which the index below
    // depends.
    std::vector<tag_t> features;
    while ((f = next_of_type(part, UF_feature_type, f)) != NULL_TAG) features.push_back(f);
    ASSERT_EQ(features.size(), 4u);
    char *d = nullptr, *w = nullptr, *r = nullptr;
    ASSERT_EQ(UF_MODL_ask_u_groove_parms(features[2], NX_PARMS_EDIT, &d, &w, &r), 0);
    EXPECT_STREQ(r, "r=1");
    UF_free(d);
    UF_free(w);
    UF_free(r);
    // Closes the good part before the damaged copies are loaded.
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        std::string record; // the start of the line changed
        std::string from, to;
        std::string reason;
    };
    // In the file a record has one given flag for each text, and the texts are joined by a
    // backslash and an n, not by a real line break. So "given=0,1,1" needs an empty first text,
    // and a 9 there contradicts its flag. The last case points the record of @4 at @3; it is well
    // formed by itself and refused because @3 already has one.
    const Case cases[] = {
        {"a given flag of 2", "placed_parms of=@2 ", "given=1,0,1,0,0,1", "given=1,0,1,0,0,2",
         "a placed_parms given flag not 0 or 1"},
        {"a text past the kind's", "placed_parms of=@4 ", "r=1\"", "r=1\\n7\"",
         "a placed_parms whose texts are not its kind's"},
        {"a text not given", "placed_parms of=@3 ", "given=0,1,1 texts=\"\\n",
         "given=0,1,1 texts=\"9\\n", "a placed_parms text that is not given"},
        {"a pocket through a face", "placed_parms of=@2 ", "through=0", "through=1",
         "a bad placed_parms through flag"},
        {"a block's", "placed_parms of=@4 ", "of=@4", "of=@5",
         "placed_parms of a feature that is no placed feature"},
        {"a second of the hole", "placed_parms of=@4 ",
         "of=@4 through=0 given=1,1,1 texts=\"d=40\\n5\\nr=1\"",
         "of=@3 through=0 given=1,1,1 texts=\"1\\n2\\n3\"", "a second placed_parms of the feature"},
    };
    for (const Case& c : cases) {
        // The line break put in front makes the search match only at the start of a line, and
        // adding 1 steps over it. If nothing is found, npos + 1 wraps round to 0, which is what
        // the next line tests for.
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u) << c.what;
        const size_t end = good.find('\n', at);
        std::string line_text = good.substr(at, end - at);
        // The change is looked for in this line alone, since texts such as "through=0" can occur
        // in other records too.
        const size_t p = line_text.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << line_text;
        line_text.replace(p, c.from.size(), c.to);
        const std::string text = good.substr(0, at) + line_text + good.substr(end);
        const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(bad, NULL_TAG) << c.what;
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": " + c.reason),
                  std::string::npos)
            << c.what << ": " << message;
    }
    // This seed is damaged as it is stored, so its line number is written out, not counted.
    const std::string damaged = quillon_test::read_all(seeds + "placed_parms_bad_count.prt");
    tag_t refused = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "seed.prt", &refused, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("seed.prt: line 7: a placed_parms whose texts are not its kind's"),
              std::string::npos)
        << message;
}

} // namespace

namespace {

using namespace nx_form_test;

// Each hole and rectangular pocket of the part: its kind, texts ("null" for none) and through
// flag as the ask calls answer them.
std::string describe_placed(tag_t part)
{
    std::string out;
    for (tag_t f = next_of_type(part, UF_feature_type); f != NULL_TAG;
         f = next_of_type(part, UF_feature_type, f)) {
        char* kind = nullptr;
        if (UF_MODL_ask_feat_type(f, &kind) != 0) continue;
        // Copied before the release, because the kind is still compared and written afterwards.
        const std::string k = kind;
        UF_free(kind);
        // Features of other kinds are left out, so the block does not appear in the text. The
        // status is written as well, so a refused ask shows up as a difference and not as a
        // missing line.
        Asked a;
        if (k == NX_FEATURE_SIMPLE_HOLE)
            a = ask_simple_hole(f);
        else if (k == NX_FEATURE_RECT_POCKET)
            a = ask_rect_pocket(f);
        else
            continue;
        out += k + " " + std::to_string(a.status);
        for (const auto& t : a.texts) out += " " + (t ? *t : std::string("null"));
        out += " through " + std::to_string(a.through) + "\n";
    }
    return out;
}

// Started by the next test in a child process under this suite name. It describes the part with
// the same function as the parent, so equal texts mean equal answers.
TEST(NxPlacedParmsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxPlacedParms", describe_placed);
}

TEST_F(NxPlacedParms, MadeAndDataFeaturesAnswerTheSameInAnotherProcess)
{
    tag_t hole = NULL_TAG;
    // The through flag of this hole comes from the bottom face it was given, while the flag of the
    // pocket below was stored by hand. Both have to survive the trip through the file.
    ASSERT_EQ(UF_MODL_create_simple_hole(at_, down_, text("hd=10"), text("150"), text("0"), top(),
                                         cube_face(block_, 2, 0), &hole),
              0);
    const tag_t pocket = data_feature(NX_FEATURE_RECT_POCKET, {}, {});
    const char* texts[6] = {"l=30", nullptr, "5", nullptr, nullptr, "2"};
    ASSERT_EQ(nx_set_placed_feature_parms(pocket, texts, 6, 0), 0);
    const std::string expected = describe_placed(part_);
    // Comparing with a fixed text first makes sure that the child is not held to an answer that
    // was already wrong in this process.
    EXPECT_EQ(expected, "SIMPLE HOLE 0 hd=10 150 0 through 1\n"
                        "RECT_POCKET 0 l=30 null 5 null null 2 through 0\n");
    // The child opens the file, so whatever is not saved here cannot reach it.
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("NxPlacedParmsChild", path("forms.prt"), path("child.txt")),
        expected);
}

} // namespace
