// The growing table of text rows.
#include "runtime/text_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/progress_capture.h"

using quillon_test::Progress_Capture;

TEST(TextRows, RowsGrowByAppendingAndEmptyRowsStartFresh)
{
    // Rows start as null pointers, and null goes on meaning that a row was never started, unlike
    // an empty text.
    char* rows[3] = {};
    EXPECT_EQ(append_text_row(rows, 3, "<&70><+>", 1), 0);
    EXPECT_EQ(append_text_row(rows, 3, "A", 1), 0);
    EXPECT_EQ(append_text_row(rows, 3, nullptr, 1), 0); // nothing to add
    EXPECT_EQ(append_text_row(rows, 3, "", 2), 0);      // an empty text still starts the row
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_STREQ(rows[1], "<&70><+>A");
    EXPECT_STREQ(rows[2], "");
    // Freeing also resets the entries to null, so no stale pointer is left in the table.
    free_text_rows(rows, 3);
    EXPECT_EQ(rows[1], nullptr);
}

TEST(TextRows, ARowOutsideTheTableIsRefusedWithTheWarningPair)
{
    Progress_Capture capture;
    char* rows[2] = {};
    // With two rows the valid indices are 0 and 1, so 2 is the first one past the end. A refusal
    // returns 1 and prints both lines each time.
    for (int row : {2, 100, -1}) {
        std::string out =
            capture.written([&] { EXPECT_EQ(append_text_row(rows, 2, "X", row), 1) << row; });
        EXPECT_EQ(out, "Warning : ZID Dimension Text has too many Rows\nText will be truncated\n")
            << row;
    }
    EXPECT_EQ(rows[0], nullptr);
    EXPECT_EQ(rows[1], nullptr);
}
