// The one allocator of everything the NX calls hand out: what it gave and has not had back is
// counted (nx_allocated_count), and a pointer it never gave is refused, not freed.
#pragma once

#include "platform/nx/nx_tokens.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace nx {

void* allocate(std::size_t size); // null when memory runs out
char* allocate_text(const std::string& text);
bool owns(const void* data);
// The size of a block given (0 for a pointer never given): what an array handed back holds.
std::size_t owned_size(const void* data);
bool release(void* data); // false for a pointer not given (nothing freed)
// A copy of the values into a block of ours in *out (null for none); false, *out null, when
// memory runs out.
template <typename T>
bool hand_out(const std::vector<T>& values, T** out)
{
    *out = nullptr;
    if (values.empty()) return true;
    *out = static_cast<T*>(allocate(values.size() * sizeof(T)));
    if (*out == nullptr) return false;
    std::copy(values.begin(), values.end(), *out);
    return true;
}
inline bool hand_out_tags(const std::vector<tag_t>& tags, tag_t** out)
{
    return hand_out(tags, out);
}

} // namespace nx
