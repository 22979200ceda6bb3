// What the entity writers share among themselves: NX's text of a failed call with the fallback
// each message uses, and the switches read once per write.
#pragma once

#include <string>

// NX's text, or "Unable to obtain UF error message" when NX has none.
std::string nx_entity_fail_text(int status);
// NX's text, or "Unable to obtain error message" when NX has none (the line and list messages).
std::string nx_entity_fail_text_short(int status);

// The KWL_DEBUG switch, and blanking switches that only count with the qex option on.
bool entity_debug();
bool blank_points_on();
bool blank_wcs_symbol_on();
bool blank_planes_on();
// The routine trace option (dev_debug, print_routine).
bool entity_routine_trace();
