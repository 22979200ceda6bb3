// A model view told to be a lightweight section view by its information listing: the view made
// the work view, its listing searched for the section view labels, the session taken back.
#pragma once

#include "platform/nx/nx_tokens.h"

// 1 when the view's listing holds one of the labels, else 0. The view is made the work view of
// the layout while it is listed and the session is taken back to how it was afterwards. An
// exception is written on standard output and leaves the answer found so far.
int is_a_section_view(tag_t view);
