// Handles that find objects again after a reopen, a copy of a loaded part's file refused, values
// of every attribute kind and texts with line ends kept through a save, and the answers and
// texts a fault list injects in place of the store's.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Checks what outlasts a session's tags: handles, attributes and names are saved with a part, the
// part is closed and opened again, and the answers are compared with what was set before. Tags
// taken before reopen() are spent afterwards, so a test has to find its objects again, by handle
// or with first_point(). The copy test covers the other side, that two loaded files may not both
// claim the same handles. The last test leaves files alone and lets a fault list answer in place
// of the store for one use of each function.
class NxHandles : public Nx_Test {
protected:
    // Reads the part back from its file, so the caller must have saved it first; closing
    // everything beforehand makes sure that no answer comes from the part still in memory. A
    // failed open is reported but does not end the test.
    tag_t reopen(const std::string& name)
    {
        EXPECT_EQ(UF_PART_close_all(), 0);
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path(name).c_str(), &part, &status), 0) << nx_last_load_error();
        // Freed after a successful open as well as a failed one, as the caller owns the status
        // either way.
        UF_PART_free_load_status(&status);
        return part;
    }

    // Cycling from NULL_TAG asks for the first object of the type; the result is NULL_TAG when the
    // part has no point.
    tag_t first_point(tag_t part)
    {
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &p), 0);
        return p;
    }
};

// Copies the text before freeing it, since the handle is the caller's memory. An object without a
// handle gives an empty string, which the tests can compare without looking at a null pointer.
std::string handle(tag_t object)
{
    char* h = UF_TAG_ask_handle_of_tag(object);
    const std::string text = h == nullptr ? std::string() : h;
    UF_free(h);
    return text;
}

TEST_F(NxHandles, AHandleFindsItsObjectAgainAfterAReopen)
{
    new_part("handles.prt");
    const tag_t p = point(1, 2, 3), q = point(4, 5, 6);
    const std::string hp = handle(p), hq = handle(q);
    ASSERT_FALSE(hp.empty());
    EXPECT_NE(hp, hq);
    EXPECT_EQ(UF_TAG_ask_tag_of_handle(hp.c_str()), p);
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t part = reopen("handles.prt");
    const tag_t again = UF_TAG_ask_tag_of_handle(hp.c_str());
    ASSERT_NE(again, NULL_TAG);
    EXPECT_NE(again, p) << "a new tag";
    double xyz[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(again, xyz), 0);
    // The z value tells the two points apart: 3 belongs to p, while q has 6.
    EXPECT_EQ(xyz[2], 3.0) << "the same point";
    EXPECT_EQ(handle(again), hp);
    ASSERT_EQ(UF_OBJ_delete_object(again), 0);
    EXPECT_EQ(UF_TAG_ask_tag_of_handle(hp.c_str()), NULL_TAG) << "a deleted object is not found";
    EXPECT_EQ(UF_TAG_ask_tag_of_handle("no-such-part:1"), NULL_TAG);
    EXPECT_EQ(UF_TAG_ask_tag_of_handle(nullptr), NULL_TAG);
    EXPECT_EQ(UF_TAG_ask_handle_of_tag(NULL_TAG), nullptr);
    // Deleting the first point must not take the second one's handle with it.
    EXPECT_NE(UF_TAG_ask_tag_of_handle(hq.c_str()), NULL_TAG);
    EXPECT_NE(part, NULL_TAG);
}

TEST_F(NxHandles, ACopyOfALoadedPartsFileIsRefused)
{
    new_part("original.prt");
    point(1, 1, 1);
    ASSERT_EQ(UF_PART_save(), 0);
    {
        // The inner scope closes the stream, so the copied bytes are all in the file before
        // UF_PART_open reads it.
        std::ofstream copy(path("copy.prt"), std::ios::binary);
        copy << quillon_test::read_all(path("original.prt"));
    }
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open(path("copy.prt").c_str(), &part, &status), NX_status_part_loaded)
        << "its objects' handles would be given twice";
    EXPECT_EQ(status.failed, 1);
    UF_PART_free_load_status(&status);
    // The refused file must not stay behind as a loaded part under its path.
    EXPECT_EQ(UF_PART_ask_part_tag(path("copy.prt").c_str()), NULL_TAG);
    EXPECT_EQ(UF_PART_open(path("copy.prt").c_str(), nullptr, &status), NX_status_null_argument);
    UF_PART_free_load_status(&status);
}

TEST_F(NxHandles, EveryAttributeKindAndTextsWithLineEndsSurviveASave)
{
    new_part("kinds.prt");
    const tag_t p = point(0, 0, 0);
    UF_ATTR_value_t when;
    when.type = UF_ATTR_time;
    when.value.time[0] = 20261230;
    when.value.time[1] = 2359;
    UF_ATTR_value_t real;
    real.type = UF_ATTR_real;
    // One third has no exact decimal form, so a writer that kept too few digits would fail the
    // exact comparison after the reopen.
    real.value.real = 1.0 / 3.0;
    UF_ATTR_value_t none;
    none.type = UF_ATTR_string;
    none.value.string = nullptr;
    ASSERT_EQ(UF_ATTR_assign(p, "WHEN", when), 0);
    ASSERT_EQ(UF_ATTR_assign(p, "THIRD", real), 0);
    EXPECT_NE(UF_ATTR_assign(p, "NONE", none), 0) << "a string attribute without its text";
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(p, "MARK", UF_ATTR_NOT_ARRAY, 1), 0);
    // Line feed, carriage return, quote and backslash would each break a record that is one line
    // with quoted texts, unless the writer escapes them and the reader undoes it.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(p, "NOTE", -3, "two\nlines\r\n\"q\" \\", 1), 0);
    ASSERT_EQ(UF_OBJ_set_name(p, "A\nB"), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    const tag_t again = first_point(reopen("kinds.prt"));
    int count = 0;
    ASSERT_EQ(nx_attribute_count(again, &count), 0);
    // WHEN, THIRD, MARK and NOTE, at indexes 0 to 3 in the order they were set; the refused NONE
    // has left nothing.
    ASSERT_EQ(count, 4);
    Nx_Attribute_View a;
    ASSERT_EQ(nx_attribute_at(again, 0, &a), 0);
    EXPECT_STREQ(a.title, "WHEN");
    EXPECT_EQ(a.type, UF_ATTR_time);
    EXPECT_EQ(a.value.value.time[0], 20261230);
    EXPECT_EQ(a.value.value.time[1], 2359);
    ASSERT_EQ(nx_attribute_at(again, 1, &a), 0);
    EXPECT_EQ(a.value.value.real, 1.0 / 3.0) << "to the bit";
    ASSERT_EQ(nx_attribute_at(again, 2, &a), 0);
    EXPECT_EQ(a.type, UF_ATTR_null);
    ASSERT_EQ(nx_attribute_at(again, 3, &a), 0);
    EXPECT_STREQ(a.value.value.string, "two\nlines\r\n\"q\" \\");
    EXPECT_EQ(nx_attribute_at(again, 4, &a), NX_status_bad_index);
    EXPECT_EQ(nx_attribute_at(again, -1, &a), NX_status_bad_index);
    char name[UF_OBJ_NAME_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(again, name), 0);
    EXPECT_STREQ(name, "A\nB");
}

TEST_F(NxHandles, InjectedAnswersAndTextsStandInForTheStore)
{
    const tag_t part = new_part("answers.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(UF_OBJ_set_name(p, "REAL"), 0);
    // Each entry is function=kind:value@use, with semicolons between entries. In the last one the
    // text is "h:1", so only the first colon after the equals sign separates kind from value.
    ASSERT_EQ(
        nx_inject_faults("UF_PART_is_modified=answer:0@1;UF_PART_ask_units=answer:2@1;"
                         "UF_OBJ_ask_type_and_subtype=answer:70@1;UF_is_initialized=answer:0@1;"
                         "UF_OBJ_ask_name=text:OTHER@1;UF_PART_ask_part_name=text:x.prt@1;"
                         "UF_TAG_ask_handle_of_tag=text:h:1@1"),
        0);
    EXPECT_EQ(UF_PART_is_modified(part), 0);
    EXPECT_EQ(UF_PART_is_modified(part), 1) << "the store's answer from the second use";
    int units = 0, type = 0, subtype = 0;
    ASSERT_EQ(UF_PART_ask_units(part, &units), 0);
    // The part was made metric, the fixture's default, so English units can only be the injected
    // answer.
    EXPECT_EQ(units, UF_PART_ENGLISH);
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(p, &type, &subtype), 0);
    EXPECT_EQ(type, 70);
    EXPECT_EQ(UF_is_initialized(), 0);
    EXPECT_EQ(UF_is_initialized(), 1);
    char name[MAX_FSPEC_BUFSIZE];
    ASSERT_EQ(UF_OBJ_ask_name(p, name), 0);
    EXPECT_STREQ(name, "OTHER");
    ASSERT_EQ(UF_PART_ask_part_name(part, name), 0);
    EXPECT_STREQ(name, "x.prt");
    // handle() passes what it gets to UF_free, so an injected text has to be allocated like a real
    // one.
    EXPECT_EQ(handle(p), "h:1");
    ASSERT_EQ(UF_OBJ_ask_name(p, name), 0);
    EXPECT_STREQ(name, "REAL") << "the store unchanged";
}

} // namespace
