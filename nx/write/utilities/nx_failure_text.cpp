/*
 * Fetches NX's text for a status through one function that turns a failed lookup into an empty
 * string, which the other two replace with a fixed sentence or leave unprinted.
 */
#include "nx/write/utilities/nx_failure_text.h"

#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

std::string nx_fail_text(int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    if (UF_get_fail_message(status, text) != 0) return std::string();
    return text;
}

std::string nx_fail_text_or_unknown(int status)
{
    const std::string text = nx_fail_text(status);
    return text.empty() ? std::string("Unable to obtain UF error message") : text;
}

void print_nx_fail_line(int status)
{
    const std::string text = nx_fail_text(status);
    if (!text.empty()) print_error_message("ERROR : %s\n", text.c_str());
}
