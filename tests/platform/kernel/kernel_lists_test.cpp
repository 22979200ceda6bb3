// Lists: positions count from 1; reads outside 1..length, tags of no entity
// and tags of the wrong class are failures that leave the list as it was.
#include <gtest/gtest.h>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/platform/kernel/kernel_fixture.h"

namespace {

// Exercises the list calls for creating, writing, reading, counting and joining, mostly on short
// lists built by list_of. That helper creates a list of the given type and fills it from position
// 1 with the writer that suits the type. The tests then check the failure code of each call and,
// where it matters, that the list or the caller's buffer is unchanged.
class Lists : public Kernel_Test {
protected:
    int list_of(int type, std::vector<int> values)
    {
        int list = 0, ifail = 0, one = 1, n = static_cast<int>(values.size());
        CRLIST(&type, &list, &ifail);
        EXPECT_EQ(ifail, 0);
        if (type == KI_list_tags)
            PTTGLI(&list, &one, &n, values.data(), &ifail);
        else
            PTINLI(&list, &one, &n, values.data(), &ifail);
        EXPECT_EQ(ifail, 0);
        return list;
    }
};

TEST_F(Lists, ReadsCountFromOneAndStayInsideTheList)
{
    const int list = list_of(KI_list_integers, {10, 20, 30});
    // A read is good when position + count - 1 stays within the length: (2, 2) ends at 3 and
    // passes, (2, 3) would end at 4 and fails. A count of zero is a valid read of nothing, a
    // negative one a bad argument.
    struct Case {
        int position, count, ifail;
        std::vector<int> values;
    } cases[] = {
        {1, 3, 0, {10, 20, 30}},
        {2, 2, 0, {20, 30}},
        {3, 1, 0, {30}},
        {1, 0, 0, {}},
        {0, 1, KI_outside_list, {}},
        {4, 1, KI_outside_list, {}},
        {2, 3, KI_outside_list, {}},
        {1, -1, KI_bad_argument, {}},
    };
    for (const Case& c : cases) {
        // The filler -7 is in none of the lists, so a refused read that wrote even one value would
        // show.
        std::vector<int> got(3, -7);
        int ifail = 0;
        GTINLI(&list, &c.position, &c.count, got.data(), &ifail);
        EXPECT_EQ(ifail, c.ifail) << c.position << "," << c.count;
        if (ifail == 0)
            EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + c.count), c.values);
        else
            EXPECT_EQ(got, std::vector<int>(3, -7)) << "nothing read past the list";
    }
}

TEST_F(Lists, WritesAppendAtTheEndButNotBeyondIt)
{
    const int list = list_of(KI_list_integers, {1, 2});
    // Position 3 is one past the length of 2, the place where a write appends. The list then has
    // length 3, so position 5 would leave a gap at 4 and is refused.
    int ifail = 0, count = 0, position = 3, one = 1;
    const int more = 3;
    PTINLI(&list, &position, &one, &more, &ifail);
    EXPECT_EQ(ifail, 0);
    position = 5;
    PTINLI(&list, &position, &one, &more, &ifail);
    EXPECT_EQ(ifail, KI_outside_list);
    COLIST(&list, &count, &ifail);
    EXPECT_EQ(count, 3);
}

TEST_F(Lists, ATagOfNoEntityOrOfTheWrongClassIsAFailure)
{
    // The tag list holds the tag of the integer list, so both lists are live and the failures
    // below come from the list's type alone.
    const int ints = list_of(KI_list_integers, {1}), tags = list_of(KI_list_tags, {ints});
    int value = 0, ifail = 0, one = 1, dead = 999999, count = 0;
    GTTGLI(&ints, &one, &one, &value, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class) << "an integer list read as tags";
    GTINLI(&tags, &one, &one, &value, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class);
    GTINLI(&dead, &one, &one, &value, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
    int bad_type = 12345, list = 0;
    CRLIST(&bad_type, &list, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
    COLIST(&dead, &count, &ifail);
    EXPECT_EQ(ifail, KI_bad_tag);
}

TEST_F(Lists, ConcatenationAppendsTheOtherListAndKeepsIt)
{
    const int a = list_of(KI_list_tags, {5, 6}), b = list_of(KI_list_tags, {7});
    int ifail = 0, count = 0;
    CCLIST(&a, &b, &ifail);
    ASSERT_EQ(ifail, 0);
    COLIST(&a, &count, &ifail);
    // 2 + 1 tags: the second list's items are added to the first, while the second keeps its
    // single item.
    EXPECT_EQ(count, 3);
    COLIST(&b, &count, &ifail);
    EXPECT_EQ(count, 1);
    const int ints = list_of(KI_list_integers, {1});
    CCLIST(&a, &ints, &ifail);
    EXPECT_EQ(ifail, KI_wrong_class) << "lists of two types";
}

TEST_F(Lists, ANullArgumentIsAFailureNotACrash)
{
    int ifail = 0;
    CRLIST(nullptr, nullptr, &ifail);
    EXPECT_EQ(ifail, KI_bad_argument);
    // The session is ended on purpose so that a call with good arguments meets none; a new one is
    // started below so that the test does not end without a session.
    kernel_stop();
    int type = KI_list_tags, list = 0;
    CRLIST(&type, &list, &ifail);
    EXPECT_EQ(ifail, KI_no_session);
    Kernel_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(kernel_start(&options), 0);
}

} // namespace
