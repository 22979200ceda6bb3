// The session: starting and ending it on the kernel layer's session, injected faults at the
// start, failure texts, the program name and the one allocator.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Sets a variable for one test and puts back what was there.
class Scoped_Env {
public:
    // The old value is copied into a string before setenv runs, because a later setenv may
    // invalidate the pointer getenv returned. name_ keeps only the pointer it was given, so the
    // name must outlive the object, as a string literal does.
    Scoped_Env(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            old_ = old;
        }
        // The last argument asks for overwriting; with 0 a variable that is already set would keep
        // its old value.
        setenv(name, value, 1);
    }
    ~Scoped_Env()
    {
        // had_ tells a variable that was set to nothing from one that was not set: the first is
        // put back as empty, the second is removed.
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    bool had_ = false;
    std::string old_;
};

// Can be called in any state, since each stop is guarded. The NX session goes first because it
// runs on the kernel's; if it had started that kernel session itself, nx_stop ends it too, and the
// second check then finds nothing to do.
void end_everything()
{
    if (nx_started()) nx_stop();
    if (kernel_started()) kernel_stop();
}

TEST(NxSession, InitializeStartsTheSessionAndTerminateLeavesAKernelItDidNotStart)
{
    // UF_initialize takes no arguments and reads its faults from the environment, so a list left
    // in the caller's environment could otherwise fail the calls below.
    Scoped_Env none("QUILLON_NX_FAULTS", "");
    EXPECT_EQ(UF_is_initialized(), 0);
    EXPECT_EQ(UF_initialize(), 0);
    EXPECT_EQ(UF_is_initialized(), 1);
    EXPECT_TRUE(kernel_started()) << "the NX session runs on a kernel session";
    EXPECT_EQ(UF_initialize(), 0) << "a second initialize is a no-op";
    EXPECT_EQ(UF_terminate(), 0);
    EXPECT_EQ(UF_is_initialized(), 0);
    EXPECT_FALSE(kernel_started()) << "the kernel session it started ends with it";

    // In the second half the kernel session is running before UF_initialize, so it belongs to the
    // test and UF_terminate must leave it alone.
    Kernel_Start_Options k;
    k.ignore_environment = true;
    ASSERT_EQ(kernel_start(&k), 0);
    EXPECT_EQ(UF_initialize(), 0);
    EXPECT_EQ(UF_terminate(), 0);
    EXPECT_TRUE(kernel_started()) << "a kernel session already running survives UF_terminate";
    EXPECT_EQ(UF_terminate(), NX_status_not_initialized);
    end_everything();
}

TEST(NxSession, AnInjectedInitializeFailureLeavesNoSession)
{
    {
        // An entry reads function=kind:value@call, so this one makes the first UF_initialize
        // return 1. The block ends the variable's life before the malformed lists are tried.
        Scoped_Env faults("QUILLON_NX_FAULTS", "UF_initialize=ifail:1@1");
        EXPECT_EQ(UF_initialize(), 1);
        EXPECT_EQ(UF_is_initialized(), 0);
        EXPECT_FALSE(nx_started());
        EXPECT_FALSE(kernel_started()) << "the kernel session started for it is ended too";
    }
    // Each list breaks the form in one place: no "=" part, a failure code of 0, a call number of
    // 0, a code that is not a number, an unknown kind and an empty function name.
    const char* lists[] = {"UF_initialize", "UF_initialize=ifail:0@1",
                           "X=ifail:1@0",   "X=ifail:one@1",
                           "X=bogus:1@1",   "=ifail:1@1"};
    for (const char* list : lists) {
        Scoped_Env faults("QUILLON_NX_FAULTS", list);
        EXPECT_EQ(UF_initialize(), NX_status_bad_fault_list) << list;
        EXPECT_EQ(UF_is_initialized(), 0) << list;
        EXPECT_FALSE(kernel_started()) << list;
    }
    end_everything();
}

TEST(NxSession, StartOptionsAndInjectedListsAreCheckedBeforeAnythingStarts)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    // The first entry is well formed and the second is not; one bad entry refuses the whole list,
    // and the session with it.
    options.faults = "UF_OBJ_ask_status=answer:7@1;bad";
    EXPECT_EQ(nx_start(&options), NX_status_bad_fault_list);
    EXPECT_FALSE(nx_started());
    EXPECT_FALSE(kernel_started());
    options.faults = "UF_PART_ask_display_part=ifail:5@1";
    ASSERT_EQ(nx_start(&options), 0);
    // Unlike a second UF_initialize, which returns 0, a second nx_start on a running session is an
    // error.
    EXPECT_EQ(nx_start(&options), NX_status_session_running);
    EXPECT_EQ(nx_inject_faults("UF_PART_new=ifail:3"), NX_status_bad_fault_list);
    // The ";" separates entries, so a text cannot hold one: "A;B" is cut into
    // "UF_OBJ_ask_name=text:A", which has no call number, and "B@1", which has no function.
    EXPECT_EQ(nx_inject_faults("UF_PART_new=ifail:3@1; UF_OBJ_ask_name=text:A;B@1"),
              NX_status_bad_fault_list);
    tag_t part = NULL_TAG;
    char name[] = "/tmp/quillon_nx_never_made.prt";
    // Had the good first entry of the refused list been kept, this first call would return 3.
    EXPECT_EQ(UF_PART_new(name, UF_PART_METRIC, &part), 0) << "the refused lists added nothing";
    EXPECT_EQ(UF_PART_close_all(), 0);
    end_everything();
}

TEST(NxSession, TheDialogScriptIsReadOnceAtTheStart)
{
    {
        Scoped_Env none("QUILLON_NX_FAULTS", "");
        Scoped_Env script("QUILLON_NX_SCRIPT", "/tmp/answers.txt");
        // A null options pointer makes the start take its settings from the environment.
        ASSERT_EQ(nx_start(nullptr), 0);
        setenv("QUILLON_NX_SCRIPT", "/tmp/later.txt", 1);
        EXPECT_STREQ(nx_script_path(), "/tmp/answers.txt") << "read once, not per call";
        nx_stop();
        EXPECT_STREQ(nx_script_path(), "") << "no session, no script";
    }
    // The same variable is set again, so the empty path below can only come from
    // ignore_environment.
    Scoped_Env script("QUILLON_NX_SCRIPT", "/tmp/answers.txt");
    Nx_Start_Options options;
    options.ignore_environment = true;
    ASSERT_EQ(nx_start(&options), 0);
    EXPECT_STREQ(nx_script_path(), "") << "a start that ignores the environment";
    end_everything();
}

TEST(NxSession, AJournalThatCannotBeWrittenRefusesTheStart)
{
    Scoped_Env none("QUILLON_NX_FAULTS", "");
    {
        Scoped_Env journal("QUILLON_NX_JOURNAL", "/nonexistent-folder/journal.txt");
        EXPECT_EQ(nx_start(nullptr), NX_status_file_write);
        EXPECT_FALSE(nx_started());
        EXPECT_FALSE(kernel_started()) << "the kernel session started for it is ended too";
    }
    // A kernel session that runs keeps running, its journal no longer sent to the NX file.
    char pattern[] = "/tmp/quillon_nx_journal_XXXXXX";
    // mkdtemp writes the folder's real name over the X's, which is why pattern is a writable array
    // and is used as the path from here on.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string file = std::string(pattern) + "/journal.txt";
    Kernel_Start_Options k;
    k.ignore_environment = true;
    ASSERT_EQ(kernel_start(&k), 0);
    {
        // The variable is set only while nx_start runs. Calls made after the block still reach the
        // file, because the journal is opened for the session and not looked up at each call.
        Scoped_Env journal("QUILLON_NX_JOURNAL", file.c_str());
        ASSERT_EQ(nx_start(nullptr), 0);
    }
    // This call also leaves the line that is looked for in the journal file at the end.
    EXPECT_EQ(UF_is_initialized(), 1);
    ASSERT_EQ(nx_stop(), 0);
    EXPECT_TRUE(kernel_started());
    EXPECT_FALSE(kernel_journal_on()) << "the journal file ends with the NX session that set it";
    end_everything();
    EXPECT_NE(quillon_test::read_all(file).find("UF_is_initialized() -> initialized=1 status=0"),
              std::string::npos);
    // The file goes first, since rmdir removes only an empty folder.
    std::remove(file.c_str());
    rmdir(pattern);
}

TEST(NxSession, FailureTextsCoverOurStatusesOnly)
{
    char message[UF_UI_MAX_STRING_BUFSIZE];
    const int ours[] = {UF_ATTR_reserved_title, UF_ATTR_several_values, NX_status_bad_tag,
                        NX_status_file_damaged, NX_status_not_part,     NX_status_no_kernel_entity};
    for (int status : ours) {
        // Without the fill, the text of the status before would still be in the buffer and would
        // pass for one that was never written.
        std::memset(message, 'x', sizeof message);
        EXPECT_EQ(UF_get_fail_message(status, message), 0) << status;
        EXPECT_GT(std::strlen(message), 0u) << status;
        EXPECT_LT(std::strlen(message), sizeof message) << status;
    }
    EXPECT_NE(UF_get_fail_message(1, message), 0) << "no text for a status that is not ours";
    EXPECT_STREQ(message, "");
    EXPECT_NE(UF_get_fail_message(0, nullptr), 0);
}

TEST_F(Nx_Test, InjectedTextsAnswerInPlaceOfTheStore)
{
    // The "@2" leaves the first call its ordinary answer; the second returns 0 and the injected
    // text even for a number that has no text of its own.
    ASSERT_EQ(nx_inject_faults("UF_get_fail_message=text:No such luck@2"), 0);
    char message[UF_UI_MAX_STRING_BUFSIZE];
    EXPECT_EQ(UF_get_fail_message(NX_status_bad_tag, message), 0);
    EXPECT_STRNE(message, "No such luck");
    EXPECT_EQ(UF_get_fail_message(123456, message), 0) << "the injected text is an answer";
    EXPECT_STREQ(message, "No such luck");
}

TEST_F(Nx_Test, ProgramNameIsKeptWithOrWithoutASession)
{
    EXPECT_EQ(UF_MISC_set_program_name("v4tohost"), 0);
    EXPECT_STREQ(nx_program_name(), "v4tohost");
    // The name is set again with no session running, and the refused null after it must leave that
    // name in place.
    nx_stop();
    EXPECT_EQ(UF_MISC_set_program_name("hosttov4"), 0);
    EXPECT_STREQ(nx_program_name(), "hosttov4");
    EXPECT_EQ(UF_MISC_set_program_name(nullptr), NX_status_null_argument);
    EXPECT_STREQ(nx_program_name(), "hosttov4");
}

TEST_F(Nx_Test, EverythingHandedOutGoesBackThroughTheFrees)
{
    // Counts are compared with this starting point, so the test does not depend on what the
    // fixture has already allocated.
    const std::size_t before = nx_allocated_count();
    new_part("memory.prt");
    const tag_t p = point(1, 2, 3);
    char* handle = UF_TAG_ask_handle_of_tag(p);
    ASSERT_NE(handle, nullptr);
    UF_PART_load_status_t status;
    tag_t part = NULL_TAG;
    EXPECT_NE(UF_PART_open(path("missing.prt").c_str(), &part, &status), 0);
    EXPECT_EQ(status.failed, 1);
    ASSERT_EQ(status.n_parts, 1);
    EXPECT_EQ(std::string(status.file_names[0]), path("missing.prt"));
    EXPECT_EQ(status.statuses[0], NX_status_file_missing);
    // The four are the handle, the array of file names, the one name in it and the array of
    // statuses.
    EXPECT_EQ(nx_allocated_count(), before + 4);
    int foreign = 0;
    UF_free(&foreign); // not ours: refused, nothing freed
    EXPECT_EQ(UF_EVAL_free(reinterpret_cast<UF_EVAL_p_t>(&foreign)), NX_status_bad_value);
    UF_free(handle);
    EXPECT_EQ(UF_PART_free_load_status(&status), 0);
    EXPECT_EQ(nx_allocated_count(), before) << "nothing handed out is left";
    EXPECT_EQ(status.n_parts, 0);
    // A count beyond the array is bounded by what was given: nothing past its end is read.
    ASSERT_NE(UF_PART_open(path("missing.prt").c_str(), &part, &status), 0);
    // The array holds one name although the count says 5. That name and the array are freed here
    // and the statuses below, which takes all three allocations of the failed open back.
    UF_free_string_array(5, status.file_names);
    UF_free(status.statuses);
    EXPECT_EQ(nx_allocated_count(), before);
    ASSERT_NE(UF_PART_open(path("missing.prt").c_str(), &part, &status), 0);
    // The name's pointer is saved first: once the array alone is freed, nothing else leads to the
    // name, which still has to be freed. The two left over are this name and the statuses.
    char* name = status.file_names[0];
    UF_free_string_array(-1, status.file_names);
    EXPECT_EQ(nx_allocated_count(), before + 2) << "a negative count frees the array alone";
    UF_free(status.file_names); // already gone: refused
    UF_free(name);
    UF_free(status.statuses);
    EXPECT_EQ(nx_allocated_count(), before);
}

} // namespace
