// Parts: saved as QPRT, reopened by another process with everything but the tags; the modified
// flag; injected open failures; damaged files refused whole with the line at fault.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_describe.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Follows parts from creation through saving, closing and reopening, and compares a text
// description taken before with one taken after. Reopening is also done in a second process, which
// hands its description back through a file, so nothing can survive in memory. Damage is tested on
// edited copies of one saved example, whose record order and line positions the expected messages
// rely on. Injected faults cover failures of the open call that no file causes.
class NxPart : public Nx_Test {};

// The part of the example: a named point, a blanked line, a csys, four attributes.
void build_example()
{
    const double p[3] = {1, 2, 3};
    tag_t point = NULL_TAG, line = NULL_TAG, matrix = NULL_TAG, csys = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &point), 0);
    ASSERT_EQ(UF_OBJ_set_layer(point, 10), 0);
    ASSERT_EQ(UF_OBJ_set_color(point, 6), 0);
    ASSERT_EQ(UF_OBJ_set_name(point, "P1"), 0);
    ASSERT_EQ(UF_ATTR_set_integer_user_attribute(point, "COUNT", UF_ATTR_NOT_ARRAY, 7, 1), 0);
    // Indexes 0 and 1 under one title build a single array, described below as size 2 with the
    // values 1.5 and 2.5.
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(point, "SIZES", 0, 1.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_real_user_attribute(point, "SIZES", 1, 2.5, 1), 0);
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(point, "KIND", UF_ATTR_NOT_ARRAY, "BOLT", 1), 0);
    UF_CURVE_line_t l{{0, 0, 0}, {100, 0, 0}};
    ASSERT_EQ(UF_CURVE_create_line(&l, &line), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(line, UF_OBJ_BLANKED), 0);
    // Quotes and a backslash make the name depend on correct escaping when the file is written and
    // read.
    ASSERT_EQ(UF_OBJ_set_name(line, "Say \"hi\" \\ there"), 0);
    const double axes[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {0.1, 0.2, 1.0 / 3.0};
    ASSERT_EQ(UF_CSYS_create_matrix(axes, &matrix), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
    // This attribute sits on the part itself, not on an object, so the example still counts four
    // objects. The -3 is what UF_ATTR_NOT_ARRAY appears as in the description checked below.
    ASSERT_EQ(UF_ATTR_set_string_user_attribute(UF_PART_ask_display_part(), "TITLE", -3, "A", 1),
              0);
}

// The other process's side: opens the part and writes its description, then its tags.
TEST(NxReopenChild, DescribesThePartItIsGiven)
{
    // The text returned is the description, then a line of tags, then the modified flag on a line
    // of its own. The parent takes it apart in that order, so both sides must change together.
    nx_test::describe_in_child("NxPart", [](tag_t part) {
        std::vector<tag_t> tags;
        std::string s = nx_test::describe_part(part, &tags) + "tags";
        for (tag_t t : tags) s += " " + std::to_string(t);
        return s + "\n" + std::to_string(UF_PART_is_modified(part)) + "\n";
    });
}

TEST_F(NxPart, ASavedPartReopensInAnotherProcessWithNewTags)
{
    const tag_t part = new_part("example.prt");
    build_example();
    EXPECT_EQ(UF_PART_is_modified(part), 1);
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(UF_PART_is_modified(part), 0);
    std::vector<tag_t> tags;
    const std::string expected = nx_test::describe_part(part, &tags);
    ASSERT_EQ(tags.size(), 4u);
    // Numbers are described in hexadecimal floating point, which is exact: 0x1.8p+1 is 1.5 times
    // 2, the z of 3, and 0x1.4p+1 is 1.25 times 2, the second size of 2.5.
    EXPECT_NE(
        expected.find("display 10,6,0,1,0 name P1 at 0x1p+0,0x1p+1,0x1.8p+1 attr COUNT 1 -3 7 "
                      "attr SIZES 2 0 0x1.8p+0 attr SIZES 2 1 0x1.4p+1 attr KIND 5 -3 BOLT"),
        std::string::npos)
        << expected;
    // Made after the description was taken and never saved. The child must still show the old
    // colour, which proves that it read the file.
    ASSERT_EQ(UF_OBJ_set_color(tags[1], 7), 0);
    EXPECT_EQ(UF_PART_is_modified(part), 1) << "a change after the save";
    // The last argument forces the close; without it a modified part is kept.
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);

    const std::string child =
        nx_test::reopened_in_child("NxReopenChild", path("example.prt"), path("child.txt"));
    // Only the start is compared, because the child adds its tags and the modified flag after the
    // description.
    ASSERT_EQ(child.compare(0, expected.size(), expected), 0) << child << "\nexpected\n"
                                                              << expected;
    std::string tail = child.substr(expected.size());
    ASSERT_EQ(tail.compare(0, 4, "tags"), 0) << tail;
    // Tags belong to one session, so the reopened objects are expected to have others; a program
    // must not store tags and use them after reopening.
    for (tag_t t : tags)
        EXPECT_EQ(tail.find(" " + std::to_string(t) + " "), std::string::npos)
            << "tag " << t << " was given again in the other process";
    EXPECT_EQ(tail.substr(tail.size() - 2), "0\n") << "a reopened part is unmodified";
}

TEST_F(NxPart, OpeningReturnsTheLoadedPartAndInjectedFailuresAddNothing)
{
    const tag_t part = new_part("first.prt");
    point(1, 1, 1);
    ASSERT_EQ(UF_PART_save(), 0);
    // Saving under another name also renames the loaded part, while first.prt stays on disk from
    // the save before. Both files are needed for the opens below.
    ASSERT_EQ(UF_PART_save_as(path("second.prt").c_str()), 0);
    char name[MAX_FSPEC_BUFSIZE];
    ASSERT_EQ(UF_PART_ask_part_name(part, name), 0);
    EXPECT_EQ(std::string(name), path("second.prt"));
    ASSERT_EQ(UF_PART_close_all(), 0);

    // Only the second open from here fails, with status 1: first.prt opens, second.prt fails, and
    // the next try at second.prt succeeds.
    ASSERT_EQ(nx_inject_faults("UF_PART_open=ifail:1@2"), 0);
    UF_PART_load_status_t status;
    tag_t a = NULL_TAG, b = NULL_TAG, c = NULL_TAG;
    ASSERT_EQ(UF_PART_open(path("first.prt").c_str(), &a, &status), 0);
    EXPECT_EQ(UF_PART_open(path("second.prt").c_str(), &b, &status), 1);
    EXPECT_EQ(status.failed, 1);
    EXPECT_EQ(UF_PART_ask_part_tag(path("second.prt").c_str()), NULL_TAG) << "nothing added";
    // The load status has to be freed after a failed open too, since it then holds an entry for
    // the failure.
    EXPECT_EQ(UF_PART_free_load_status(&status), 0);
    ASSERT_EQ(UF_PART_open(path("second.prt").c_str(), &b, &status), 0) << "only the second fails";
    EXPECT_NE(a, b);
    EXPECT_EQ(UF_PART_open(path("first.prt").c_str(), &c, &status), 0);
    EXPECT_EQ(c, a) << "a loaded part is answered, not loaded twice";
    EXPECT_EQ(UF_PART_ask_display_part(), a);

    ASSERT_EQ(UF_PART_close_all(), 0);
    // The earlier rule is dropped first, so that the new one counts its uses from the beginning.
    nx_clear_faults();
    // The plus extends the failure to the second open and all after it.
    ASSERT_EQ(nx_inject_faults("UF_PART_open=ifail:1@2+"), 0);
    // Taken before the successful open, whose status is not freed. The count still has to match at
    // the end, so neither that open nor the three failed ones may leave anything allocated.
    const std::size_t before = nx_allocated_count();
    EXPECT_EQ(UF_PART_open(path("first.prt").c_str(), &a, &status), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(UF_PART_open(path("second.prt").c_str(), &b, &status), 1) << "use " << i + 2;
        EXPECT_EQ(UF_PART_free_load_status(&status), 0);
    }
    EXPECT_EQ(nx_allocated_count(), before) << "each failed open's status went back";
}

TEST_F(NxPart, NewSaveAndCloseRefuseWhatTheyCannotDo)
{
    tag_t part = NULL_TAG;
    // Units of 3 are refused, and the next line shows through the missing work part that no part
    // was left behind.
    EXPECT_EQ(UF_PART_new(path("units.prt").c_str(), 3, &part), NX_status_bad_value);
    EXPECT_EQ(UF_PART_save(), NX_status_no_work_part);
    part = new_part("inch.prt", UF_PART_ENGLISH);
    int units = 0;
    ASSERT_EQ(UF_PART_ask_units(part, &units), 0);
    EXPECT_EQ(units, UF_PART_ENGLISH);
    tag_t again = NULL_TAG;
    // The file is not on disk yet, as the part is unsaved, so the refusal comes from the part in
    // memory. After the save and close below, the same name is refused because of the file
    // instead.
    EXPECT_EQ(UF_PART_new(path("inch.prt").c_str(), UF_PART_METRIC, &again), NX_status_part_loaded);
    // A new part that was never saved counts as modified. Once it has been saved, the same call
    // succeeds.
    EXPECT_EQ(UF_PART_close(part, 0, 0), NX_status_part_modified) << "mode 0 keeps a modified part";
    EXPECT_EQ(UF_PART_close(part, 2, 1), NX_status_bad_value);
    ASSERT_EQ(UF_PART_save(), 0);
    EXPECT_EQ(UF_PART_close(part, 0, 0), 0);
    EXPECT_EQ(UF_PART_new(path("inch.prt").c_str(), UF_PART_METRIC, &again), NX_status_file_exists);
    // The tag still has its old value but its part is closed, so it names no part any more.
    EXPECT_EQ(UF_PART_set_display_part(part), NX_status_not_part);
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open(path("inch.prt").c_str(), &part, &status), 0);
    ASSERT_EQ(UF_PART_ask_units(part, &units), 0);
    EXPECT_EQ(units, UF_PART_ENGLISH);
    // The folder does not exist, so writing fails. The part keeps its old name, and a later save
    // still goes to the file it came from.
    ASSERT_EQ(UF_PART_save_as((dir_ + "/no/such/folder.prt").c_str()), NX_status_file_write);
    char name[MAX_FSPEC_BUFSIZE];
    ASSERT_EQ(UF_PART_ask_part_name(part, name), 0);
    EXPECT_EQ(std::string(name), path("inch.prt")) << "a failed save as keeps the name";
}

TEST_F(NxPart, DamagedFilesAreRefusedWholeWithTheLineAtFault)
{
    new_part("good.prt");
    build_example();
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string good = quillon_test::read_all(path("good.prt"));
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    std::string message;
    // The unedited text must load first; otherwise the refusals below could come from the example
    // and not from the damage.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good", &part, &message), 0) << message;
    ASSERT_EQ(UF_PART_close_all(), 0);
    const size_t csys_at = good.find("csys id=");
    ASSERT_NE(csys_at, std::string::npos);
    // The text is a std::string so that its length travels with it and embedded NUL bytes reach
    // the loader.
    struct Case {
        const char* what;
        std::string text;
        const char* message;
    };
    // Changes the first match only. A pattern that is missing gives a text that is no part at all
    // instead of the unchanged good file, which would load.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = good;
        const size_t at = t.find(from);
        return at == std::string::npos ? std::string("not found: ") + from
                                       : t.replace(at, from.size(), to);
    };
    using namespace std::string_literals;
    // Each row makes one change and names the line, counted from 1, where the loader must stop.
    // The s suffix keeps the characters after an embedded NUL, which a plain literal would lose on
    // conversion. The value 1e999 is too large for a double. The row at index 3 is used again
    // below for the file on disk, so new rows should go after it or that index must change.
    const Case cases[] = {
        {"truncated record", good.substr(0, good.size() - 3), "line 16: a truncated record"},
        {"cut mid-record", good.substr(0, csys_at + 20) + "\n",
         "line 15: bad value of field \"origin\""},
        {"unknown kind", replaced("name of=@1", "nome of=@1"),
         "line 6: unknown record kind \"nome\""},
        {"@id of no object", replaced("matrix=@3", "matrix=@9"), "line 15: @9 names no matrix"},
        {"owner of no object", replaced("name of=@1", "name of=@7"), "line 6: @7 names no object"},
        {"count beyond the data", replaced("objects=4", "objects=40"),
         "line 2: the object count is beyond"},
        {"count short of the data", replaced("objects=4", "objects=3"),
         "line 2: the part announces 3"},
        {"bad number", replaced("at=1,2,3", "at=1,2,x"), "line 4: bad value of field \"at\""},
        {"a number too few", replaced("at=1,2,3", "at=1,2"), "line 4: bad value of field \"at\""},
        {"an infinite number", replaced("at=1,2,3", "at=1,2,1e999"), "line 4: bad value"},
        {"layer out of range", replaced("layer=10", "layer=257"), "line 5: a display value"},
        {"id twice", replaced("line id=2", "line id=1"), "line 11: object id given twice"},
        {"id beyond next", replaced("line id=2", "line id=99"), "line 11: object id out of range"},
        {"attribute twice", replaced("title=\"COUNT\"", "title=\"KIND\""),
         "refused or given twice"},
        {"a NUL in a title", replaced("title=\"COUNT\"", "title=\"CO\0NT\""s),
         "line 7: a NUL in an attribute's title or text"},
        {"a NUL in a text", replaced("value=\"BOLT\"", "value=\"BO\0T\""s),
         "line 10: a NUL in an attribute's title or text"},
        {"a NUL in a name", replaced("text=\"P1\"", "text=\"P\0\""s), "line 6: bad name"},
        {"a bad escape", replaced("name of=@1 text=\"P1\"", "name of=@1 text=\"P\\q\""),
         "line 6: bad value"},
        {"not QPRT", replaced("QPRT version=1", "QPRT version=2"), "line 1: not a QPRT 1 file"},
        {"an empty line", replaced("\npoint", "\n\npoint"), "line 4: an empty line"},
        {"empty", std::string(), "line 1: an empty file"},
    };
    for (const Case& c : cases) {
        message.clear();
        // Set to a non-null value each time, so that a refusal has to clear it; clearing the
        // message likewise keeps one row's text from satisfying the next.
        part = 5;
        EXPECT_EQ(nx_load_part_text(c.text.data(), c.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(part, NULL_TAG) << c.what;
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(message.rfind("bad.prt: ", 0), 0u) << c.what << ": " << message;
        EXPECT_NE(message.find(c.message), std::string::npos) << c.what << ": " << message;
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << c.what << ": the session keeps nothing";
    }
    // A name the part-name buffer of UF_PART_ask_part_name could not hold is refused.
    const std::string long_name(NX_FILE_NAME_MAX + 1, 'a');
    // The text is the good one, so the length of the name is the only reason to refuse.
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), long_name.c_str(), &part, &message),
              NX_status_bad_value);
    EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG);
    {
        // The stream lives in its own block so that the file is flushed and closed before it is
        // opened as a part.
        std::ofstream f(path("damaged.prt"));
        f << cases[3].text;
    }
    UF_PART_load_status_t status;
    EXPECT_EQ(UF_PART_open(path("damaged.prt").c_str(), &part, &status), NX_status_file_damaged);
    // The open call returns only a status, so the text with the line number is fetched separately.
    // It is searched rather than compared because the folder comes before the file name.
    EXPECT_NE(nx_last_load_error().find("damaged.prt: line 15: @9 names no matrix"),
              std::string::npos)
        << nx_last_load_error();
    EXPECT_EQ(UF_PART_free_load_status(&status), 0);
    EXPECT_EQ(UF_PART_ask_part_tag(path("damaged.prt").c_str()), NULL_TAG);
}

// The fuzz target's seeds are whole parts, so that the fuzzer starts from files that load.
TEST_F(NxPart, TheFuzzSeedsLoad)
{
    // Nothing is closed between loads, so each seed must load beside the ones before it. The last
    // one becomes the display part, which the check at the end relies on: a seed added after
    // kinds.prt must be named there.
    const char* seeds[] = {"example.prt", "empty.prt", "assembly.prt", "kinds.prt"};
    for (const char* seed : seeds) {
        const std::string text =
            quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/" + seed);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), seed, &part, &message), 0)
            << seed << ": " << message;
    }
    EXPECT_EQ(UF_PART_ask_display_part(), UF_PART_ask_part_tag("kinds.prt"));
}

// A part file name of MAX_FSPEC_NCHARS characters is made, saved, named back whole and reopened;
// one character more is refused before anything is made.
TEST_F(NxPart, ANameOfTheLongestLengthIsAPartName)
{
    std::string name = dir_;
    // The length is spread over nested folders because file systems limit a single path component,
    // commonly to 255 bytes. Each pass adds 240 characters, a slash and 239 letters, and the loop
    // stops once at most 241 are left for the file name.
    while (name.size() + 240 + 1 < static_cast<size_t>(MAX_FSPEC_NCHARS)) {
        name += "/" + std::string(239, 'd');
        ASSERT_EQ(mkdir(name.c_str(), 0700), 0);
    }
    // The 5 stands for the slash and ".prt". With 100 characters left, 95 letters are added, and 1
    // + 95 + 4 fills the limit exactly.
    name +=
        "/" + std::string(static_cast<size_t>(MAX_FSPEC_NCHARS) - name.size() - 5, 'p') + ".prt";
    ASSERT_EQ(name.size(), static_cast<size_t>(MAX_FSPEC_NCHARS));
    tag_t part = NULL_TAG;
    // One character over the limit is tried first; the exact length then succeeds with the same
    // folders in place, so the length alone decides.
    EXPECT_EQ(UF_PART_new((name + "x").c_str(), UF_PART_METRIC, &part), NX_status_bad_value);
    ASSERT_EQ(UF_PART_new(name.c_str(), UF_PART_METRIC, &part), 0);
    point(1, 2, 3);
    ASSERT_EQ(UF_PART_save(), 0);
    // The buffer must hold the longest name and its terminator, so a name cut short would fail the
    // comparison below.
    char back[MAX_FSPEC_BUFSIZE];
    ASSERT_EQ(UF_PART_ask_part_name(part, back), 0);
    EXPECT_EQ(back, name);
    ASSERT_EQ(UF_PART_close_all(), 0);
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(name.c_str(), &part, &status), 0);
    // A clean open reports no entries in its load status.
    EXPECT_EQ(status.n_parts, 0);
    EXPECT_EQ(UF_PART_is_loaded(name.c_str()), NX_PART_FULLY_LOADED);
}

} // namespace
