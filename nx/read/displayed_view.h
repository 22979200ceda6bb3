// Making a model view the displayed work view (the display set-up and the view readers).
#pragma once

#include "platform/nx/nx_tokens.h"

// 0, or -1 after an exception (written to standard output, never passed on).
int make_displayed_view(tag_t view, const char* name);
