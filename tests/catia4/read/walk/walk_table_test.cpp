// The kept walk: later walks of a workspace are given the first walk's answers, exactly as a
// search would give them, and search again wherever an answer printed, failed or the model
// changed.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "catia4/read/model/model_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/entity_count.h"
#include "catia4/read/walk/walk_table.h"
#include "runtime/messages.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

namespace {

using Answer = std::tuple<int, int, int, int, int, int, int, int, int, int, int>;

// Every answer of one walk of the model's workspace among the default types, in order.
std::vector<Answer> walk(int model)
{
    int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    const int n = default_entity_types(0, types, stypes);
    std::vector<Answer> answers;
    Element_V4 e;
    for (int round = 0; round < 100 && e.jent >= 0; ++round) {
        const int status = next_entity_of(model, types, n, &e);
        answers.emplace_back(e.jent, e.ptype, e.stype, e.lmat, e.lay, e.sho, e.col,
                             e.colour_defaulted, e.info_status, status,
                             reader_state_v4.last_search_entry);
        if (status != V4_OK) break;
    }
    return answers;
}

class WalkTable : public Catia4DriverTest {
protected:
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> ids;

    // Points, lines, a plane and a surface on two layers, some coloured, some not shown.
    void add_elements()
    {
        const Bytes point = model_doubles({1.0, 2.0, 3.0}, b.flavour);
        const Bytes limits = model_doubles({0.0, 10.0}, b.flavour);
        const Bytes line = model_doubles({1.0, 0.0, 0.0, 4.0, 5.0, 6.0}, b.flavour);
        for (int i = 0; i < 6; ++i) {
            Catia4Entry p = catia4_typed_entry(i % 2 == 0 ? V4_CODE_POINT : V4_CODE_LINE);
            p.flags = i == 3 ? 0x80 : 0x86; // the fourth is not shown
            p.colour = i;
            p.layer = i % 2;
            ids.push_back(i % 2 == 0 ? catia4_add_element(b, p, {{2, point}})
                                     : catia4_add_element(b, p, {{3, limits}, {2, line}}));
        }
    }

    void TearDown() override
    {
        release_walk_table();
        release_walk_behind(false);
        Catia4DriverTest::TearDown();
    }
};

} // namespace

TEST_F(WalkTable, LaterWalksGetTheFirstWalksAnswersAsASearchGivesThem)
{
    add_elements();
    ASSERT_EQ(load_single(b), 0);
    release_walk_table();
    const std::vector<Answer> first = walk(1);
    ASSERT_EQ(first.size(), ids.size() + 1) << "every element, then the end";
    EXPECT_EQ(std::get<0>(first.back()), -1);
    EXPECT_EQ(kept_walk_steps(), static_cast<long long>(first.size()));
    // Given again: no answer differs from the kept one nor from a search made afresh.
    reader_state_v4.last_search_entry = -7;
    EXPECT_EQ(walk(1), first);
    release_walk_table();
    reader_state_v4.last_search_entry = -7;
    EXPECT_EQ(walk(1), first);
}

TEST_F(WalkTable, AnAnswerThatPrintsIsSearchedAgainWithItsMessage)
{
    add_elements();
    // The fourth element's Index entry names a CATIA id beyond the Data block.
    put_be32(b.index, (static_cast<size_t>(catia4_entry_of(b, ids[3])) - 1) * 8 + 20, 0x7fffff);
    ASSERT_EQ(load_single(b), 0);
    release_walk_table();
    capture_all();
    const std::vector<Answer> first = walk(1);
    const std::string first_log = take_log();
    ASSERT_NE(first_log.find("is outside the model data"), std::string::npos) << first_log;
    EXPECT_LT(kept_walk_steps(), static_cast<long long>(first.size()));
    EXPECT_EQ(walk(1), first);
    EXPECT_EQ(take_log(), first_log) << "the message comes again with the answer";
}

TEST_F(WalkTable, AChangedModelOrWorkspaceIsSearchedAgain)
{
    add_elements();
    ASSERT_EQ(load_single(b), 0);
    release_walk_table();
    const std::vector<Answer> first = walk(1);
    // A type rewrite that keeps the Index tables: the second element is read as a point now.
    const int entry = (static_cast<int>(catia4_entry_of(b, ids[1])) - 1) * 8;
    ASSERT_EQ(put_entry_type_bytes_v4(entry, V4_CODE_POINT, 0), 0);
    const std::vector<Answer> second = walk(1);
    ASSERT_EQ(second.size(), first.size());
    EXPECT_EQ(std::get<1>(second[1]), V4_CODE_POINT);
    EXPECT_NE(second, first);
    // A walk under another key (the single entity mode) is searched and leaves the table alone.
    const long long kept = kept_walk_steps();
    reader_state_v4.single_entity_id = 5;
    const std::vector<Answer> single = walk(1);
    EXPECT_EQ(std::get<5>(single[3]), 1) << "the single entity mode shows every element";
    reader_state_v4.single_entity_id = 0;
    EXPECT_EQ(kept_walk_steps(), kept);
}

TEST_F(WalkTable, TheLastWalkLetsGoOfWhatItHasPassed)
{
    const Bytes point = model_doubles({1.0, 2.0, 3.0}, b.flavour);
    Catia4Entry p = catia4_typed_entry(V4_CODE_POINT);
    p.flags = 0x86;
    for (int i = 0; i < 10000; ++i) catia4_add_element(b, p, {{2, point}});
    ASSERT_EQ(load_single(b), 0);
    release_walk_table();
    int types[TYPE_LIST_ENTRIES], stypes[TYPE_LIST_ENTRIES];
    const int n = default_entity_types(0, types, stypes);
    Element_V4 e;
    while (e.jent >= 0 && next_entity_of(1, types, n, &e) == V4_OK) {}
    EXPECT_EQ(kept_walk_steps(), 10001);
    release_walk_behind(true);
    Element_V4 again;
    int walked = 0;
    while (again.jent >= 0 && next_entity_of(1, types, n, &again) == V4_OK) ++walked;
    EXPECT_EQ(walked, 10001);
    EXPECT_LT(kept_walk_steps(), 4096) << "only the last part of the answers is still held";
}

TEST_F(WalkTable, TheLastWalkKeepsNoAnswerOfItsOwn)
{
    add_elements();
    ASSERT_EQ(load_single(b), 0);
    release_walk_table();
    const std::vector<Answer> searched = walk(1);
    release_walk_table();
    // The read's last walk over a workspace no earlier walk was kept for: searched, not kept.
    release_walk_behind(true);
    reader_state_v4.last_search_entry = -7;
    EXPECT_EQ(walk(1), searched);
    EXPECT_EQ(kept_walk_steps(), 0);
    // Kept by an earlier walk, it is given them and lets them go as before.
    release_walk_behind(false);
    EXPECT_EQ(walk(1), searched);
    release_walk_behind(true);
    EXPECT_EQ(walk(1), searched);
    EXPECT_LE(kept_walk_steps(), static_cast<long long>(searched.size()));
}
