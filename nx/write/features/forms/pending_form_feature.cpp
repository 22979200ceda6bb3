// The answer of failure until form features are written: the callers go on with the operand's
// bodies unchanged, so it hands back a copy of them.
#include "nx/write/features/form_features.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int NOT_WRITTEN = -1;

void no_bodies(int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
}
} // namespace

int wr_form_feature_ug(int, GCO_Data*, int, int, int body_count, const tag_t* bodies, Csg_Outcome*,
                       char*, uf_list_p_t*, int* count, tag_t** result)
{
    no_bodies(count, result);
    if (body_count < 1 || bodies == nullptr) return NOT_WRITTEN;
    auto* copy = static_cast<tag_t*>(std::malloc(sizeof(tag_t) * static_cast<size_t>(body_count)));
    if (copy == nullptr) return NOT_WRITTEN;
    std::memcpy(copy, bodies, sizeof(tag_t) * static_cast<size_t>(body_count));
    *count = body_count;
    *result = copy;
    return NOT_WRITTEN;
}
