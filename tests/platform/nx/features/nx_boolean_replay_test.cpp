// What a reader replaying a block less cylinders sees at each step: every feature suppressed,
// then each brought back in history order. A feature's body keeps its tag; a Boolean's tool body
// is not alive while the Boolean is active and is its own body, with its own feature, while the
// Boolean is suppressed; the Booleans name their target and tool bodies by those tags.
#include "tests/platform/nx/features/nx_boolean_fixture.h"

#include "platform/nx/nx_uf_modl.h"

#include <string>
#include <utility>
#include <vector>

using namespace nx_boolean_test;

namespace {

class NxBooleanReplay : public Nx_Test {};

struct Step {
    bool suppress;
    std::vector<int> features; // places in the made features
    std::string after;         // model_state, worked out by hand
};

const std::string whole_block = mm3(block_volume);
const std::string one_bore = mm3(block_volume - bore_volume);
const std::string two_bores = mm3(block_volume - 2 * bore_volume);
const std::string cylinder = mm3(cylinder_volume);

TEST_F(NxBooleanReplay, EachStepOfTheReplayAnswersTheModelAsItStands)
{
    struct Case {
        const char* what;
        std::vector<double> xs;
        std::string made;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"one cylinder",
         {50},
         "block " + one_bore + " [f0 f1 f2] | tool gone",
         {
             {true, {0, 1, 2}, "block gone | tool gone"},
             {false, {0}, "block " + whole_block + " [f0 f2s] | tool gone"},
             {false, {1}, "block " + whole_block + " [f0 f2s] | tool " + cylinder + " [f1]"},
             {false, {2}, "block " + one_bore + " [f0 f1 f2] | tool gone"},
         }},
        {"two cylinders",
         {25, 75},
         "block " + two_bores + " [f0 f1 f2 f3 f4] | tool gone | tool gone",
         {
             {true, {0, 1, 2, 3, 4}, "block gone | tool gone | tool gone"},
             {false, {0}, "block " + whole_block + " [f0 f2s f4s] | tool gone | tool gone"},
             {false,
              {1},
              "block " + whole_block + " [f0 f2s f4s] | tool " + cylinder + " [f1] | tool gone"},
             {false, {2}, "block " + one_bore + " [f0 f1 f2 f4s] | tool gone | tool gone"},
             {false,
              {3},
              "block " + one_bore + " [f0 f1 f2 f4s] | tool gone | tool " + cylinder + " [f3]"},
             {false, {4}, "block " + two_bores + " [f0 f1 f2 f3 f4] | tool gone | tool gone"},
             // The second Boolean alone rolled back: its tool alone comes apart.
             {true,
              {4},
              "block " + one_bore + " [f0 f1 f2 f4s] | tool gone | tool " + cylinder + " [f3]"},
             {false, {4}, "block " + two_bores + " [f0 f1 f2 f3 f4] | tool gone | tool gone"},
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_part(std::string(c.what) + ".prt");
        const Block_Less_Cylinders m = block_less_cylinders(c.xs);
        ASSERT_EQ(m.features.size(), 1 + 2 * c.xs.size());
        EXPECT_EQ(model_state(m), c.made);
        for (const Step& s : c.steps) {
            std::vector<tag_t> listed;
            for (int i : s.features) listed.push_back(m.features[static_cast<size_t>(i)]);
            EXPECT_EQ(suppress(listed, s.suppress), 0);
            EXPECT_EQ(model_state(m), s.after);
        }
    }
}

// A used-up tool body is not alive: its status is the deleted one's, and it still has its tag.
TEST_F(NxBooleanReplay, AnActiveBooleansToolBodyIsNotAlive)
{
    new_part("status.prt");
    const Block_Less_Cylinders m = block_less_cylinders({50});
    EXPECT_EQ(UF_OBJ_ask_status(m.tools[0]), NX_OBJ_DELETED);
    EXPECT_EQ(UF_OBJ_ask_status(m.body), UF_OBJ_ALIVE);
    ASSERT_EQ(suppress({m.features[2]}, true), 0);
    EXPECT_EQ(UF_OBJ_ask_status(m.tools[0]), UF_OBJ_ALIVE);
    EXPECT_EQ(body_of(m.features[1]), m.tools[0]);
}

using References = std::vector<std::pair<tag_t, std::string>>;

References references_of(tag_t feature)
{
    tag_t* parents = nullptr;
    char** texts = nullptr;
    int count = 0;
    References out;
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents, &texts, &count) != 0) return out;
    for (int i = 0; i < count; ++i) out.emplace_back(parents[i], texts[i]);
    UF_free(parents);
    UF_free_string_array(count, texts);
    return out;
}

// Each Boolean names the block's body and its own cylinder's body, active or rolled back.
TEST_F(NxBooleanReplay, BooleansNameTheirTargetAndToolBodiesByTheirTags)
{
    new_part("references.prt");
    const Block_Less_Cylinders m = block_less_cylinders({25, 75});
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const tag_t boolean = m.features[2 + 2 * k];
        const References expected = {{m.body, "Target Body"}, {m.tools[k], "Tool Body"}};
        EXPECT_EQ(references_of(boolean), expected);
        ASSERT_EQ(suppress({boolean}, true), 0);
        EXPECT_EQ(references_of(boolean), expected);
        ASSERT_EQ(suppress({boolean}, false), 0);
    }
}

// Reopened, the part file holds no used-up tool body: the reader still finds the cylinder in the
// block's features and the Boolean's tool named, a dead body that comes alive when rolled back.
TEST_F(NxBooleanReplay, AReopenedPartAnswersTheHistoryAsItWasMade)
{
    tag_t part = new_part("reopened.prt");
    block_less_cylinders({50});
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("reopened.prt").c_str(), &part, &status), 0);
    Block_Less_Cylinders m;
    for (tag_t f = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f;)
        m.features.push_back(f);
    ASSERT_EQ(m.features.size(), 3u);
    m.body = body_of(m.features[0]);
    const References refs = references_of(m.features[2]);
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[0], (std::pair<tag_t, std::string>{m.body, "Target Body"}));
    EXPECT_EQ(refs[1].second, "Tool Body");
    m.tools.push_back(refs[1].first);
    EXPECT_EQ(model_state(m), "block " + one_bore + " [f0 f1 f2] | tool gone");
    ASSERT_EQ(suppress({m.features[2]}, true), 0);
    EXPECT_EQ(model_state(m), "block " + whole_block + " [f0 f2s] | tool " + cylinder + " [f1]");
    ASSERT_EQ(suppress({m.features[2]}, false), 0);
    EXPECT_EQ(model_state(m), "block " + one_bore + " [f0 f1 f2] | tool gone");
}

} // namespace
