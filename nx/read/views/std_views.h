// Standard views told from user views: Back, Bottom, Front, Left, Right, Top and Isometric in any
// case, Trimetric only as NX spells it.
#pragma once

#include "platform/nx/nx_tokens.h"

// 1 when the name is a standard view's; with check_contents 1 and a view tag, 0 when
// the view shows a drafting entity or a dimension.
int is_a_std_view(tag_t view, const char* name, int check_contents);
