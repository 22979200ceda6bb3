// Tallowmere.cmd, the configuration manager's double: each call's arguments appended to its log,
// one a line, whole (blanks, '&' and '"' kept in one argument); the end is 0 in every case.
#include <gtest/gtest.h>

#include <string>

#include "tests/tools/doubles/doubles_fixture.h"

namespace {

using quillon_test::read_all;

class Tallowmere : public doubles_test::Doubles_Test {};

TEST_F(Tallowmere, ItRecordsEachCallsArgumentsAndEndsWithZero)
{
    set_env(TALLOWMERE_ARGS_LOG_VAR, path("args.log"));
    const std::string self = doubles_test::double_path(TALLOWMERE_PROGRAM_NAME);
    EXPECT_EQ(run(TALLOWMERE_PROGRAM_NAME, {"-display", "NX2606_CATIA"}), 0);
    EXPECT_EQ(run(TALLOWMERE_PROGRAM_NAME, {"-display", "a & \"b\" c"}), 0);
    EXPECT_EQ(run(TALLOWMERE_PROGRAM_NAME, {}), 0);
    EXPECT_EQ(read_all(path("args.log")), self + "\n-display\nNX2606_CATIA\n" + self +
                                              "\n-display\na & \"b\" c\n" + self + "\n");
}

TEST_F(Tallowmere, WithoutALogOrWithOneItCannotWriteItStillEndsWithZero)
{
    EXPECT_EQ(run(TALLOWMERE_PROGRAM_NAME, {"-display", "X"}), 0);
    set_env(TALLOWMERE_ARGS_LOG_VAR, path("")); // a folder is no file to append to
    EXPECT_EQ(run(TALLOWMERE_PROGRAM_NAME, {"-display", "X"}), 0);
}

} // namespace
