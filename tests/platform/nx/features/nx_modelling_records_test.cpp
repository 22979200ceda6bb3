// The part file's feature_model records: modelling features saved with their bodies, reopened in
// another process as made, and a damaged record refusing the file with its line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// Each feature of the part in order: kind, sign, parents, expressions and its body's volume
// (mm3, to 0.01).
std::string describe(tag_t part)
{
    std::ostringstream out;
    tag_t f = NULL_TAG;
    // The cycle reads f as the place to go on from and writes the next feature into it, so f must
    // start as NULL_TAG and must not be changed in the loop body. NULL_TAG coming back ends the
    // walk.
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char* kind = nullptr;
        // The statuses of the queries below are not looked at. The starting values are what gets
        // printed when a query writes nothing: sign -1, kind "?", no parents, volume 0.00.
        UF_FEATURE_SIGN sign = -1;
        int parents = 0, expressions = 0;
        tag_t *p = nullptr, *e = nullptr, body = NULL_TAG;
        nx_feature_kind(f, &kind);
        nx_feature_sign(f, &sign);
        nx_feature_parents(f, &parents, &p);
        nx_feature_expressions(f, &expressions, &e);
        UF_MODL_ask_feat_body(f, &body);
        // Rounding to two decimals keeps tiny numeric differences out of the text, so descriptions
        // made in two processes can be compared as plain strings.
        char v[64];
        std::snprintf(v, sizeof v, "%.2f", body == NULL_TAG ? 0.0 : body_volume_mm3(body));
        out << (kind == nullptr ? "?" : kind) << " sign " << sign << " parents " << parents
            << " expressions " << expressions << " volume " << v << "\n";
        // The order in which the feature lists its expressions becomes part of the text, so a
        // reopened part must give them in the same order to match.
        for (int i = 0; i < expressions; ++i) {
            char* text = nullptr;
            UF_MODL_ask_exp_tag_string(e[i], &text);
            out << "  uses " << (text == nullptr ? "?" : text) << "\n";
            UF_free(text);
        }
        UF_free(kind);
        UF_free(p);
        UF_free(e);
    }
    return out.str();
}

// Makes the same three-feature part for the tests that need it, either left open to be described
// or saved and read back as text. make_bracket takes no part argument, so new_part has to come
// before it.
class NxModellingRecords : public Nx_Test {
protected:
    // The bracket of the end-to-end check: a block 100 x 50 x 20 less a cylinder of radius 10
    // through it, and a sphere of radius 10 apart from it.
    void make_bracket()
    {
        double corner[3] = {0, 0, 0}, origin[3] = {50, 25, -5}, up[3] = {0, 0, 1},
               centre[3] = {300, 0, 0};
        // Of the three texts just "length=100" names an expression. The plain numbers show up
        // nowhere in the expected description, which is why the block counts one expression and
        // not three.
        char* lengths[3] = {const_cast<char*>("length=100"), const_cast<char*>("50"),
                            const_cast<char*>("20")};
        tag_t f = NULL_TAG;
        // ASSERT_EQ needs a function returning void, and on failure it leaves this helper, not the
        // test that called it.
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        // The cylinder runs from z = -5 to z = 25 and so passes both faces of the block, z = 0 and
        // z = 20. It must come straight after the block, whose body it cuts.
        ASSERT_EQ(UF_MODL_create_cyl1(UF_NEGATIVE, origin, const_cast<char*>("30"),
                                      const_cast<char*>("bore=20"), up, &f),
                  0);
        // Diameter 20 at x = 300 covers x 290 to 310, clear of the block's end at x = 100. Without
        // a sign it gets a body of its own and no parents.
        ASSERT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, const_cast<char*>("20"), &f), 0);
    }

    std::string saved_text()
    {
        const tag_t part = new_part("bracket.prt");
        make_bracket();
        // EXPECT_EQ is used because this helper returns a string, which ASSERT_EQ does not allow.
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
        return quillon_test::read_all(path("bracket.prt"));
    }
};

TEST(NxModellingRecordsChild, DescribesThePartItIsGiven)
{
    // The same describe prints on both sides, so a difference between the texts comes from the
    // part and not from two ways of printing. The suite name must match the one the parent test
    // passes to reopened_in_child.
    nx_test::describe_in_child("NxModellingRecords", describe);
}

TEST_F(NxModellingRecords, FeaturesReopenInAnotherProcessWithTheirBodies)
{
    const tag_t part = new_part("bracket.prt");
    make_bracket();
    const std::string expected = describe(part);
    char block_volume[64], sphere_volume[64];
    // 100 x 50 x 20 less pi x 10 x 10 x 20 gives 93716.81. The sphere of radius 10 gives 4188.79.
    std::snprintf(block_volume, sizeof block_volume, "%.2f", 100000 - 2000 * pi);
    std::snprintf(sphere_volume, sizeof sphere_volume, "%.2f", 4000 * pi / 3);
    // Block and cylinder show the same volume because they share one body, the one already cut.
    EXPECT_EQ(expected, std::string("BLOCK sign 0 parents 0 expressions 1 volume ") + block_volume +
                            "\n  uses length=100\n"
                            "CYLINDER sign 2 parents 1 expressions 1 volume " +
                            block_volume +
                            "\n  uses bore=20\n"
                            "SPHERE sign 0 parents 0 expressions 0 volume " +
                            sphere_volume + "\n");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("NxModellingRecordsChild", path("bracket.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(NxModellingRecords, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    const std::string good = saved_text();
    // The cylinder's record: the second feature_model line.
    const size_t first = good.find("\nfeature_model ");
    ASSERT_NE(first, std::string::npos) << good;
    // Searching with the newline in front finds the word just at the start of a line. The + 1 then
    // steps over that newline to the record's first character.
    const size_t at = good.find("\nfeature_model ", first + 1) + 1;
    const size_t end = good.find('\n', at);
    const std::string record = good.substr(at, end - at);
    const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
    // Gives a copy of the record with the first match replaced. A text that is not found fails the
    // test, so a change in the record's format cannot leave a case running on an undamaged record.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string r = record;
        const size_t p = r.find(from);
        EXPECT_NE(p, std::string::npos) << from << " in " << record;
        return p == std::string::npos ? r : r.replace(p, from.size(), to);
    };
    // The search takes the first "parents=" in the record, and "made_parents=" holds the same
    // letters, so the order of the two fields decides which one is read.
    const size_t parents = record.find("parents=") + 8;
    const std::string parent = record.substr(parents, record.find(' ', parents) - parents);
    // The cylinder's own label. Put in as its parent, it breaks the rule that a parent is made
    // before the feature that names it.
    const size_t of = record.find("of=@") + 4;
    const std::string own = record.substr(of, record.find(' ', of) - of);
    struct Case {
        std::string record;
        std::string reason;
    };
    const Case cases[] = {
        {with("kind=\"CYLINDER\"", "kind=\"WIDGET\""), "unknown modelling feature kind \"WIDGET\""},
        {with("kind=\"CYLINDER\"", "kind=\"BLOCK\""), "the kind differs"},
        {with("parents=" + parent, "parents=9999"), "@9999 names no feature"},
        {with("parents=" + parent, "parents=" + own), "made after the feature"},
        {with("made_parents=" + parent, "made_parents=" + own), "made after the feature"},
        {with("made_parents=" + parent, "made_parents=9999"), "@9999 names no feature"},
        {with("sign=2", "sign=7"), "bad feature sign"},
        {with("faces=", "faces=-1,"), "bad face or edge label"},
        {with("of=@" + own, "of=@9999"), "@9999 names no object"},
    };
    for (const Case& k : cases) {
        // The newline at end stays in place, so the damage does not move any line and the expected
        // number holds for each case.
        const std::string text = good.substr(0, at) + k.record + good.substr(end);
        // Starts as a value other than NULL_TAG, so the check below shows that a refused load
        // clears it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
    }
    // The undamaged text loads in the same session after the refusals, which shows that the damage
    // caused them and that they left nothing in the way.
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

TEST_F(NxModellingRecords, TheModellingFuzzSeedLoads)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/modelling.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "modelling.prt", &part, &message), 0)
        << message;
    EXPECT_NE(describe(part).find("CYLINDER sign 2 parents 1"), std::string::npos);
    // Its damaged twin: the cylinder made its own parent.
    const std::string damaged = quillon_test::read_all(
        std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/modelling_late_parent.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "late.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    // The line and the label belong to the seed file's contents. Editing that file means editing
    // them here too.
    EXPECT_NE(message.find("late.prt: line 45: parent @22 made after the feature"),
              std::string::npos)
        << message;
}

// The cylinder's reference parent and the parents it was made with: loaded and answered; a
// made parent later than the feature refuses the file.
TEST_F(NxModellingRecords, TheReferencesFuzzSeedsLoadOrAreRefused)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(seeds + "modelling_references.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "refs.prt", &part, &message), 0)
        << message;
    tag_t cylinder = NULL_TAG, block = NULL_TAG;
    // The loop has no step expression, since the cycle call itself moves f on. It ends on
    // NULL_TAG, and the block and cylinder tags stay behind for the checks below.
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f;) {
        char* type = nullptr;
        ASSERT_EQ(UF_MODL_ask_feat_type(f, &type), 0);
        if (std::string(type) == "CYLINDER") cylinder = f;
        if (std::string(type) == "BLOCK") block = f;
        UF_free(type);
    }
    ASSERT_NE(cylinder, NULL_TAG);
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    ASSERT_EQ(UF_MODL_ask_references_of_features(&cylinder, 1, &parents, &texts, &count), 0);
    ASSERT_EQ(count, 1);
    // The text is compared with its leading space, so a loader that trimmed it would fail here.
    EXPECT_STREQ(texts[0], " target");
    // The texts are an array of strings and need the call that takes their count, while the array
    // of tags goes back through UF_free.
    UF_free_string_array(count, texts);
    UF_free(parents);
    int np = 0, nc = 0;
    tag_t *up = nullptr, *down = nullptr;
    ASSERT_EQ(UF_MODL_ask_feat_relatives(cylinder, &np, &up, &nc, &down), 0);
    ASSERT_EQ(np, 1);
    // The parent answered here is the block's feature, not its body.
    EXPECT_EQ(up[0], block);
    UF_free(up);
    UF_free(down);
    const std::string damaged = quillon_test::read_all(seeds + "modelling_late_made_parent.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "late.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("late.prt: line 46: parent @28 made after the feature"),
              std::string::npos)
        << message;
}

} // namespace
