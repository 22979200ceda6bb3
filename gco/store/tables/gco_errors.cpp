/*
 * Looks up the fixed text of a numbered error and prints it with the routine's name on standard
 * output.
 */
#include "gco/store/tables/gco_errors.h"

#include <cstdio>

namespace {
// Indexed by Gco_Error_Code, so the order matters; a ninth text also needs the bound 7 raised.
const char* const kErrorTexts[] = {
    "NO ERROR FOUND",
    "BAD OBJECT TYPE",
    "BAD ARGUMENT SENT TO CREATELIB",
    "BAD ARGUMENT SENT TO MODIFYLIB",
    "BAD ARGUMENT SENT TO COPYLIB",
    "BAD ZID POINTER FOUND",
    "MALLOC / REALLOC RETURNED A NULL POINTER",
    "NULL POINTER",
};
}

const char* gco_error_text(int code)
{
    if (code < 0 || code > 7) return "";
    return kErrorTexts[code];
}

void print_gco_error(int code, const char* routine)
{
    std::printf("\n%%GCO_ERR%% %d in Function [%s]\n [%s]\n", code, routine ? routine : "",
                gco_error_text(code));
    std::fflush(stdout);
}
