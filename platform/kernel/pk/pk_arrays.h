// Arrays the PK calls give out: one malloc block each, freed with PK_MEMORY_free.
#pragma once

#include "platform/kernel/kernel_tokens.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace kernel {

// The values copied into a new array (null for none). 0, or KI_kernel_failure
// when the memory cannot be had.
template <typename T>
int give_array(const std::vector<T>& values, int* n, T** out)
{
    *n = static_cast<int>(values.size());
    *out = nullptr;
    if (values.empty()) return 0;
    *out = static_cast<T*>(std::malloc(values.size() * sizeof(T)));
    if (*out == nullptr) return KI_kernel_failure;
    std::memcpy(*out, values.data(), values.size() * sizeof(T));
    return 0;
}

} // namespace kernel
