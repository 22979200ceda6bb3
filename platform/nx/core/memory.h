// The one allocator of everything the NX calls hand out: what it gave and has not had back is
// counted (nx_allocated_count), and a pointer it never gave is refused, not freed.
#pragma once

#include <cstddef>
#include <string>

namespace nx {

void* allocate(std::size_t size); // null when memory runs out
char* allocate_text(const std::string& text);
bool owns(const void* data);
bool release(void* data); // false for a pointer not given (nothing freed)

} // namespace nx
