// The numbered store errors: each code's text on the standard output under the routine's name.
#include "gco/store/tables/gco_errors.h"

#include <gtest/gtest.h>

#include "gco/store/gco_header.h"
#include "tests/support/progress_capture.h"

using quillon_test::gco_err;
using quillon_test::stdout_of;

// The loop prints each code directly, while the last check reaches code 1 through a real call, so
// both paths must give the same line.
TEST(GcoErrors, EightTextsOnStandardOutput)
{
    // The position in the array is the code, so the order matters: index 5 must hold the text for
    // code 5.
    const char* texts[] = {"NO ERROR FOUND",
                           "BAD OBJECT TYPE",
                           "BAD ARGUMENT SENT TO CREATELIB",
                           "BAD ARGUMENT SENT TO MODIFYLIB",
                           "BAD ARGUMENT SENT TO COPYLIB",
                           "BAD ZID POINTER FOUND",
                           "MALLOC / REALLOC RETURNED A NULL POINTER",
                           "NULL POINTER"};
    for (int code = 0; code < 8; ++code)
        EXPECT_EQ(stdout_of([&] { print_gco_error(code, "free_entity_header"); }),
                  gco_err(code, "free_entity_header", texts[code]));
    // The argument itself is a valid address; only the header pointer it leads to is null, and
    // that is expected to report code 1, not code 7.
    GCO_Header* none = nullptr;
    EXPECT_EQ(stdout_of([&] { free_entity_header(&none); }),
              gco_err(1, "free_entity_header", "BAD OBJECT TYPE"));
}
