// Lists of NX tags the reader keeps sorted to test membership quickly (objects a walk skips).
#pragma once

#include <algorithm>

#include "platform/nx/nx_tokens.h"

// 1 when tag is among the first count tags of list (ascending); else 0, also for a null list or a
// count below 1.
inline int tag_in_sorted_list(tag_t tag, const tag_t* list, int count)
{
    if (list == nullptr || count < 1) return 0;
    return std::binary_search(list, list + count, tag) ? 1 : 0;
}
