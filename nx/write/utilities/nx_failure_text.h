// NX's text for a failed call, as the driver's and the set-up's messages show it.
#pragma once

#include <string>

// NX's text for the status, "" when NX has none.
std::string nx_fail_text(int status);
// NX's text, or "Unable to obtain UF error message" when NX has none.
std::string nx_fail_text_or_unknown(int status);
// "ERROR : <NX's text>\n" on the error channel, only when NX has a text.
void print_nx_fail_line(int status);
