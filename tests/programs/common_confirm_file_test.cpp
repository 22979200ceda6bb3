// The confirm code of a read and a write status, and the confirm file that
// gains one line per write.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "programs/common/confirm_file.h"
#include "runtime/settings.h"

TEST(ConfirmStatusCode, ReadCodeThenWriteStatusDecides)
{
    struct Case {
        int read, write, code;
    };
    const Case cases[] = {
        {0, 0, 0},     {1, 0, 1},        {0, 1, 2},     {1, 1, 3},     {-998, 0, 13},
        {-997, 0, 14}, {-998, 1, 15},    {-997, 1, 16}, {-996, 0, 15}, {-999, 0, 10},
        {5, -998, 12}, {-997, -999, 11}, {-999, 7, 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(confirm_status_code(c.read, c.write), c.code) << c.read << " " << c.write;
}
