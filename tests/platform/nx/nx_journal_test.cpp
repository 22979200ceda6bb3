// The one journal: NX lines and kernel lines in call order, in memory and in the file the
// environment names, with inputs as passed, arrays in full, outputs and statuses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Compares journal text with the calls that produced it. The first test replaces the fixture's
// session with one started from the environment, mixes NX calls with a direct kernel call and
// looks for their lines in one file, in call order. The second stays with the journal in memory
// and checks how injected results are written and that the object keeps its state.
class NxJournal : public Nx_Test {};

// Calls the kernel directly, with no UF function between, so the journal gets a line only the
// kernel side can have written. Returns the kernel's ifail, 0 on success.
int kernel_point()
{
    const double x = 4, y = 5, z = 6;
    int point = 0, ifail = 0;
    CRCAPO(&x, &y, &z, &point, &ifail);
    return ifail;
}

TEST_F(NxJournal, OneFileHoldsNxAndKernelLinesInCallOrder)
{
    // The fixture's session ignores the environment and keeps its journal in memory, so it has to
    // end before UF_initialize can start one that reads the variables.
    nx_stop();
    const std::string file = path("journal.txt");
    setenv("QUILLON_NX_JOURNAL", file.c_str(), 1);
    // Settings inherited from the shell could inject faults or send the kernel's lines to another
    // file.
    unsetenv("QUILLON_NX_FAULTS");
    unsetenv("QUILLON_KERNEL_JOURNAL");
    unsetenv("QUILLON_KERNEL_FAULTS");
    ASSERT_EQ(UF_initialize(), 0);
    // Needed only while the session starts; left set, it would reach later tests in the same
    // process.
    unsetenv("QUILLON_NX_JOURNAL");
    tag_t part = NULL_TAG;
    ASSERT_EQ(UF_PART_new(path("j.prt").c_str(), UF_PART_METRIC, &part), 0);
    const double xyz[3] = {1, 2.5, 3};
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(xyz, &p), 0);
    ASSERT_EQ(kernel_point(), 0);
    EXPECT_EQ(UF_OBJ_set_layer(p, 0), NX_status_bad_value);
    ASSERT_EQ(UF_terminate(), 0);
    // Read after UF_terminate, whose own line is the last one expected.
    const std::string text = quillon_test::read_all(file);
    const std::string lines[] = {
        "UF_initialize() -> status=0",
        "UF_PART_new(file_name=\"" + path("j.prt") +
            "\", units=1) -> part=" + std::to_string(part) + " status=0",
        "UF_CURVE_create_point(point=[1, 2.5, 3]) -> point=" + std::to_string(p) + " status=0",
        "CRCAPO(",
        "UF_OBJ_set_layer(object=" + std::to_string(p) +
            ", layer=0) -> status=" + std::to_string(NX_status_bad_value),
        "UF_terminate() -> status=0",
    };
    // Each search begins behind the previous match, so a line that stands too early counts as
    // missing. After a miss the position stays, and the remaining lines are still looked for.
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        if (found != std::string::npos) at = found + line.size();
    }
}

TEST_F(NxJournal, InjectedFailuresAreMarkedAndChangeNothing)
{
    new_part("f.prt");
    const tag_t p = point(0, 0, 0);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_set_color=ifail:77@1;UF_OBJ_ask_status=answer:1@1"), 0);
    // Drops the lines of the part and the point, leaving only the calls under test.
    nx_journal_clear();
    EXPECT_EQ(UF_OBJ_set_color(p, 9), 77);
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(p, &d), 0);
    EXPECT_EQ(d.color, NX_DEFAULT_COLOR) << "the injected failure changed nothing";
    EXPECT_EQ(UF_OBJ_ask_status(p), 1) << "an injected answer";
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE) << "only the first use";
    const std::string text = nx_journal_text();
    EXPECT_NE(text.find("UF_OBJ_set_color(object=" + std::to_string(p) +
                        ", color=9) -> status=77 (injected)"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("UF_OBJ_ask_status(object=" + std::to_string(p) + ") -> state=1 status=0"),
              std::string::npos)
        << text;
}

} // namespace
