// Our failure text of a status into message (UF_UI_MAX_STRING_BUFSIZE bytes): 0, or
// NX_status_not_found and an empty text for a status that has none.
#pragma once

int nx_fail_text(int status, char* message);
