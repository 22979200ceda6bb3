// The solvers' trace lines: formatted with their numbers, a line end added, and written only
// while the fixer's debug switch is on.
#include "fixer/solvers/fix_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fixer/core/fixer_settings.h"
#include "runtime/messages.h"

namespace {

// The debug channel into a scratch file with the switch as given.
std::string traced(int on, void (*write)())
{
    reset_progress_log_switches();
    progress_log.debug_on = 1;
    FILE* file = std::tmpfile();
    if (file == nullptr) return "no scratch file";
    progress_log.progress_file = file;
    fix_solid_debug = on;
    write();
    fix_solid_debug = 0;
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int ch; (ch = std::fgetc(file)) != EOF;) text += static_cast<char>(ch);
    progress_log.progress_file = nullptr;
    std::fclose(file);
    reset_progress_log_switches();
    return text;
}

} // namespace

TEST(FixTrace, NumbersTheFormatNamesAndALineEnd)
{
    struct Case {
        const char* what;
        void (*write)();
        const char* expected;
    } cases[] = {
        {"one", [] { fix_trace("Tcyl solver type %d required", 5); },
         "Tcyl solver type 5 required\n"},
        {"two", [] { fix_trace("constraint %d (%d others)", 2, 3); }, "constraint 2 (3 others)\n"},
        {"three", [] { fix_trace("%d-%d-%d", 1, -2, 30); }, "1--2-30\n"},
        {"none named", [] { fix_trace("plain", 9, 9, 9); }, "plain\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(traced(1, c.write), c.expected) << c.what;
        EXPECT_EQ(traced(0, c.write), "") << c.what;
    }
}
