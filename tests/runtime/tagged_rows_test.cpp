#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/text_rows.h"

namespace {

// Rows with equal tags keep the order they were added in; texts move with their tags.
TEST(Tagged_Rows, SortsByTagKeepingTheOrderOfEqualTags)
{
    std::vector<int> tags = {30, 10, 30, 20, 10, 10};
    std::vector<std::string> names = {"c1", "a1", "c2", "b1", "a2", "a3"};
    std::vector<char*> texts;
    for (std::string& n : names) texts.push_back(n.data());
    sort_tagged_rows(tags.data(), texts.data(), static_cast<int>(tags.size()));
    EXPECT_EQ(tags, (std::vector<int>{10, 10, 10, 20, 30, 30}));
    std::vector<std::string> order(texts.begin(), texts.end());
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "a3", "b1", "c1", "c2"}));
}

TEST(Tagged_Rows, EmptyOneAndNullTablesAreLeftAlone)
{
    int tag = 5;
    char text[] = "x";
    char* texts[] = {text};
    sort_tagged_rows(&tag, texts, 1);
    sort_tagged_rows(&tag, texts, 0);
    sort_tagged_rows(nullptr, nullptr, 3);
    EXPECT_EQ(tag, 5);
    EXPECT_EQ(texts[0], text);
}

} // namespace

namespace {

// Thousands of rows (a bad body's table): sorted by tag, each tag's rows in their first order.
TEST(Tagged_Rows, ALargeTableIsSortedStably)
{
    const int n = 5000;
    std::vector<int> tags(n);
    std::vector<std::string> names(n);
    std::vector<char*> texts(n);
    for (int i = 0; i < n; ++i) {
        tags[i] = (i * 7919) % 13;
        names[i] = std::to_string(i);
        texts[i] = names[i].data();
    }
    EXPECT_TRUE(sort_tagged_rows(tags.data(), texts.data(), n));
    for (int i = 1; i < n; ++i) {
        ASSERT_LE(tags[i - 1], tags[i]) << i;
        if (tags[i - 1] == tags[i]) {
            ASSERT_LT(std::stoi(texts[i - 1]), std::stoi(texts[i])) << i;
        }
    }
}

} // namespace
