// Reading user attributes through the iterator: creation order, arrays, the null-value flag,
// every kind, the same after save and reopen, faults and null arguments changing nothing, and
// every text handed out given back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// The tests set attributes through the typed setters, then read them back as flat strings, so one
// vector comparison covers order, type, index, array flag, null flag and value together. Two
// helpers do the reading: iterate walks with a get followed by nexts, and count asks for the total
// under the same flag. set_every_kind and the expected list below it describe the same nine
// entries and have to change together. Tests that read texts end by checking the session's
// allocation count, so a missed free in a helper shows up as a failure there.
class NxAttributesRead : public Nx_Test {};

// "title/type/index/array/unset=value" of each attribute the iterator gives, strings freed.
std::vector<std::string> iterate(tag_t object, logical unset)
{
    // The get call yields the first attribute and the next call yields the later ones; both report
    // through found, so an object without attributes skips the loop and gives an empty vector.
    std::vector<std::string> out;
    UF_ATTR_iterator_t it;
    EXPECT_EQ(UF_ATTR_init_user_attribute_iterator(&it), 0);
    // The flag is set after the init call, so that init cannot overwrite the caller's choice.
    it.unset = unset;
    UF_ATTR_info_t info;
    EXPECT_EQ(UF_ATTR_init_user_attribute_info(&info), 0);
    logical found = 0;
    EXPECT_EQ(UF_ATTR_get_user_attribute(object, &it, &info, &found), 0);
    while (found) {
        // Stays empty for a kind that none of the tests below matches, which is why the null
        // attribute is listed with nothing after its equals sign.
        std::string v;
        if (info.type == UF_ATTR_integer) v = std::to_string(info.value.value.integer);
        if (info.type == UF_ATTR_real) v = std::to_string(info.value.value.real);
        if (info.type == UF_ATTR_time)
            v = std::to_string(info.value.value.time[0]) + "," +
                std::to_string(info.value.value.time[1]);
        // A reference's text is read from the same string member as a plain string; only the type
        // number tells the two apart in the listing.
        if (info.type == UF_ATTR_string || info.type == UF_ATTR_reference)
            v = info.value.value.string;
        EXPECT_EQ(info.system, 0);
        out.push_back(std::string(info.title) + "/" + std::to_string(info.type) + "/" +
                      std::to_string(info.index) + "/" + std::to_string(info.array) + "/" +
                      std::to_string(info.unset) + "=" + v);
        // The texts are given back before info is reused, because the next call fills the same
        // structure and the old pointers would be lost. The title must be null afterwards, so a
        // stale pointer cannot be read.
        EXPECT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
        EXPECT_EQ(info.title, nullptr);
        EXPECT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 0);
    }
    EXPECT_EQ(UF_ATTR_free_user_attribute_iterator_strings(&it), 0);
    return out;
}

int count(tag_t object, logical unset)
{
    // No init call and no get come first: counting is expected to work from the unset flag alone,
    // without a started iteration.
    UF_ATTR_iterator_t it;
    it.unset = unset;
    // Starts at -1 so that a call which fails to write its result is not mistaken for a count of
    // zero.
    int n = -1;
    EXPECT_EQ(UF_ATTR_count_user_attributes(object, &it, &n), 0);
    return n;
}

// One attribute of every kind, an array of three between them, and a null one.
void set_every_kind(tag_t p)
{
    // A time value is a pair of ints, listed by iterate as the two numbers joined by a comma.
    const int when[2] = {20261231, 1040};
    // UF_ATTR_NOT_ARRAY is read back as index -3 with the array flag 0. A failed ASSERT here
    // leaves only this helper, and the calling test carries on to its own comparisons.
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "COUNT", UF_ATTR_NOT_ARRAY, 7, 1), 0);
    // Array elements are added from index 0 upwards without a gap; a setter given index 1 for a
    // title that has no index 0 is refused, as a case further down shows.
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "HOLES", 0, 1, 1), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "HOLES", 1, 2, 1), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "HOLES", 2, 3, 1), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "NOTHING", UF_ATTR_NOT_ARRAY, 1), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(p, "SIZE", UF_ATTR_NOT_ARRAY, 2.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_time_user_attribute(p, "MADE", UF_ATTR_NOT_ARRAY, when, 1), 0);
    // The quotes inside the value make the reopen test cover a text that itself contains quote
    // characters.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "KIND", UF_ATTR_NOT_ARRAY, "BOLT \"M8\"", 1), 0);
    ASSERT_EQ(UF_ATTR_set_reference_user_attribute(p, "LINK", UF_ATTR_NOT_ARRAY, "<W$=COUNT>", 1),
              0);
}

// In the order set_every_kind creates them. For example, the real 2.5 appears as 2.500000 because
// std::to_string writes six decimals, and the three HOLES elements are separate entries with
// indexes 0, 1 and 2.
const std::vector<std::string> every_kind_with_null = {"COUNT/1/-3/0/0=7",
                                                       "HOLES/1/0/1/0=1",
                                                       "HOLES/1/1/1/0=2",
                                                       "HOLES/1/2/1/0=3",
                                                       "NOTHING/4/-3/0/1=",
                                                       "SIZE/2/-3/0/0=2.500000",
                                                       "MADE/3/-3/0/0=20261231,1040",
                                                       "KIND/5/-3/0/0=BOLT \"M8\"",
                                                       "LINK/7/-3/0/0=<W$=COUNT>"};

std::vector<std::string> without_null()
{
    std::vector<std::string> v = every_kind_with_null;
    // Position 4 is the NOTHING entry, after COUNT and the three HOLES elements. Adding or moving
    // an entry ahead of it means changing this offset.
    v.erase(v.begin() + 4);
    return v;
}

TEST_F(NxAttributesRead, EveryKindInCreationOrderWithArraysAndTheNullValueFlag)
{
    new_part("read.prt");
    const tag_t p = point(0, 0, 0);
    set_every_kind(p);
    EXPECT_EQ(iterate(p, 1), every_kind_with_null);
    // Array elements count one by one: three for HOLES plus six single attributes make 9, and
    // leaving out the null one makes 8.
    EXPECT_EQ(count(p, 1), 9);
    EXPECT_EQ(iterate(p, 0), without_null()) << "without the flag the null one is not visited";
    EXPECT_EQ(count(p, 0), 8);
    EXPECT_EQ(nx_allocated_count(), 0u) << "every text given back";
    // An object that never had an attribute reads as an empty result with status 0, not as an
    // error.
    const tag_t bare = point(1, 0, 0);
    EXPECT_EQ(count(bare, 1), 0);
    EXPECT_TRUE(iterate(bare, 1).empty());
}

TEST_F(NxAttributesRead, EveryKindIsTheSameAfterSaveAndReopen)
{
    const tag_t part = new_part("kept.prt");
    const tag_t p = point(0, 0, 0);
    set_every_kind(p);
    // The part itself carries an attribute too, so the reopen also covers attributes that do not
    // belong to an object inside the part.
    ASSERT_EQ(UF_ATTR_set_reference_user_attribute(part, "OWNER", UF_ATTR_NOT_ARRAY, "<ref>", 1),
              0);
    // The point is found again by its handle, since its tag belongs to the session state that
    // closing the part ends. The handle is copied into a string before the allocated text is
    // freed.
    char* handle = UF_TAG_ask_handle_of_tag(p);
    ASSERT_NE(handle, nullptr);
    const std::string kept = handle;
    UF_free(handle);
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t reopened = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("kept.prt").c_str(), &reopened, &status), 0);
    UF_PART_free_load_status(&status);
    const tag_t again = UF_TAG_ask_tag_of_handle(kept.c_str());
    ASSERT_NE(again, NULL_TAG);
    EXPECT_EQ(iterate(again, 1), every_kind_with_null);
    EXPECT_EQ(iterate(reopened, 1), (std::vector<std::string>{"OWNER/7/-3/0/0=<ref>"}));
    // A lookup by title and type must also work on the reloaded attributes, and it reports the
    // type through the last argument.
    int title_type = 0;
    EXPECT_EQ(UF_ATTR_find_attribute(again, UF_ATTR_reference, "LINK", &title_type), 0);
    EXPECT_EQ(title_type, UF_ATTR_reference);
}

TEST_F(NxAttributesRead, ANewGetStartsAgainAndTheIteratorStopsAtTheEnd)
{
    new_part("again.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", UF_ATTR_NOT_ARRAY, 1, 1), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "B", UF_ATTR_NOT_ARRAY, 2, 1), 0);
    UF_ATTR_iterator_t it;
    ASSERT_EQ(UF_ATTR_init_user_attribute_iterator(&it), 0);
    UF_ATTR_info_t info;
    logical found = 0;
    ASSERT_EQ(UF_ATTR_get_user_attribute(p, &it, &info, &found), 0);
    ASSERT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
    ASSERT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 0);
    EXPECT_EQ(std::string(info.title), "B");
    ASSERT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
    ASSERT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 0);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(info.title, nullptr) << "nothing found leaves the info as it was";
    ASSERT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 0);
    EXPECT_EQ(found, 0) << "past the end stays at the end";
    ASSERT_EQ(UF_ATTR_get_user_attribute(p, &it, &info, &found), 0);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(std::string(info.title), "A") << "a get starts from the first again";
    ASSERT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
    // Working on a copy leaves the real iterator just after A, ready for the deletion check below.
    UF_ATTR_iterator_t moved = it;
    moved.next = -5;
    ASSERT_EQ(UF_ATTR_get_next_user_attribute(&moved, &info, &found), 0);
    EXPECT_EQ(found, 0) << "a position before the start reads as past the end, never out of range";
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), NX_status_bad_tag)
        << "the object deleted during the iteration";
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(NxAttributesRead, RefusedCallsChangeNothing)
{
    new_part("refused.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", UF_ATTR_NOT_ARRAY, 1, 1), 0);
    const tag_t gone = point(1, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    // fresh is kept out of the other calls so that it still has no get behind it when it is passed
    // to next.
    UF_ATTR_iterator_t it, fresh;
    UF_ATTR_info_t info;
    // The value 7 is neither of the results a successful call reports here, so any write to found
    // by a refused call would show.
    logical found = 7;
    int n = -1;
    const int when[2] = {1, 2};
    struct Case {
        const char* what;
        int status, expected;
    };
    // The calls run while this array is being built, in the order listed, so the statuses are
    // already fixed when the loop compares them. The checks after the loop then see the combined
    // effect of all the refusals.
    const Case cases[] = {
        {"a null iterator to init", UF_ATTR_init_user_attribute_iterator(nullptr),
         NX_status_null_argument},
        {"a null info to init", UF_ATTR_init_user_attribute_info(nullptr), NX_status_null_argument},
        {"a null count", UF_ATTR_count_user_attributes(p, &it, nullptr), NX_status_null_argument},
        {"a null iterator to count", UF_ATTR_count_user_attributes(p, nullptr, &n),
         NX_status_null_argument},
        {"a deleted object counted", UF_ATTR_count_user_attributes(gone, &it, &n),
         NX_status_bad_tag},
        {"a null info", UF_ATTR_get_user_attribute(p, &it, nullptr, &found),
         NX_status_null_argument},
        {"a null found", UF_ATTR_get_user_attribute(p, &it, &info, nullptr),
         NX_status_null_argument},
        {"a deleted object read", UF_ATTR_get_user_attribute(gone, &it, &info, &found),
         NX_status_bad_tag},
        {"a stale tag read", UF_ATTR_get_user_attribute(0x7fffff, &it, &info, &found),
         NX_status_bad_tag},
        {"next before any get", UF_ATTR_get_next_user_attribute(&fresh, &info, &found),
         NX_status_bad_value},
        {"a null iterator to next", UF_ATTR_get_next_user_attribute(nullptr, &info, &found),
         NX_status_null_argument},
        {"a null info to free", UF_ATTR_free_user_attribute_info_strings(nullptr),
         NX_status_null_argument},
        {"a null date", UF_ATTR_set_time_user_attribute(p, "T", UF_ATTR_NOT_ARRAY, nullptr, 1),
         NX_status_null_argument},
        {"a null reference",
         UF_ATTR_set_reference_user_attribute(p, "R", UF_ATTR_NOT_ARRAY, nullptr, 1),
         NX_status_null_argument},
        {"a reference on a deleted object",
         UF_ATTR_set_reference_user_attribute(gone, "R", UF_ATTR_NOT_ARRAY, "x", 1),
         NX_status_bad_tag},
        {"a date with a gap in the array", UF_ATTR_set_time_user_attribute(p, "T", 1, when, 1),
         NX_status_bad_index},
    };
    for (const Case& c : cases) EXPECT_EQ(c.status, c.expected) << c.what;
    EXPECT_EQ(n, -1);
    EXPECT_EQ(found, 7);
    EXPECT_EQ(info.title, nullptr);
    // The one attribute left is A; the refused T and R setters on this point would have raised the
    // count.
    EXPECT_EQ(count(p, 1), 1) << "no refused setter added an attribute";
    EXPECT_EQ(nx_allocated_count(), 0u);
}

TEST_F(NxAttributesRead, InjectedFailuresChangeNothingAndAreJournalled)
{
    new_part("faults.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "A", UF_ATTR_NOT_ARRAY, 1, 1), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(p, "B", UF_ATTR_NOT_ARRAY, 2, 1), 0);
    // Each entry names a function, the status to return and, after the @, which call fails. With
    // @1 the first call fails and later ones go through, and the different codes show which fault
    // was hit.
    ASSERT_EQ(nx_inject_faults("UF_ATTR_count_user_attributes=ifail:71@1;"
                               "UF_ATTR_get_next_user_attribute=ifail:72@1;"
                               "UF_ATTR_set_reference_user_attribute=ifail:73@1"),
              0);
    UF_ATTR_iterator_t it;
    ASSERT_EQ(UF_ATTR_init_user_attribute_iterator(&it), 0);
    int n = -1;
    EXPECT_EQ(UF_ATTR_count_user_attributes(p, &it, &n), 71);
    EXPECT_EQ(n, -1);
    UF_ATTR_info_t info;
    logical found = 0;
    // No fault is set for the get, so the iteration starts normally on A and the first next is the
    // call that fails.
    ASSERT_EQ(UF_ATTR_get_user_attribute(p, &it, &info, &found), 0);
    ASSERT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
    EXPECT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 72);
    EXPECT_EQ(info.title, nullptr);
    ASSERT_EQ(UF_ATTR_get_next_user_attribute(&it, &info, &found), 0);
    EXPECT_EQ(std::string(info.title), "B") << "a failed next does not move the iterator";
    ASSERT_EQ(UF_ATTR_free_user_attribute_info_strings(&info), 0);
    EXPECT_EQ(UF_ATTR_set_reference_user_attribute(p, "R", UF_ATTR_NOT_ARRAY, "x", 1), 73);
    // This is the second count call, so its fault is already spent. A and B remain, and the failed
    // reference setter added nothing.
    EXPECT_EQ(count(p, 1), 2);
    // Both journal lines show next=1, the zero-based position of B: the injected failure and the
    // successful retry began from the same place.
    const std::string journal = nx_journal_text();
    EXPECT_NE(journal.find("UF_ATTR_get_next_user_attribute(object=" + std::to_string(p) +
                           ", next=1) -> status=72 (injected)"),
              std::string::npos)
        << journal;
    EXPECT_NE(journal.find("next=1) -> found=1, title=\"B\", type=1, index=-3 status=0"),
              std::string::npos)
        << journal;
}

} // namespace
