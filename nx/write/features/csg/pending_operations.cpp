// Answers of failure until the form features, component bodies, transforms and instances are
// written: the form feature's callers go on with the operand's bodies unchanged, so it hands back
// a copy of them.
#include "nx/write/features/pending_operations.h"

#include <cstdlib>
#include <cstring>

namespace {
constexpr int NOT_WRITTEN = -1;

int no_bodies(int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    return NOT_WRITTEN;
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

int wr_macroprimitive_ug(const char*, GCO_Data*, int, int, int* count, tag_t** tags)
{
    return no_bodies(count, tags);
}

int wr_transform_ug(const char*, GCO_Data*, int, int, int, int* count, tag_t** tags)
{
    return no_bodies(count, tags);
}

int find_instanced_feature(GCO_Data*, int, int, int, int* operation, int* operand)
{
    *operation = -1;
    *operand = -1;
    return NOT_WRITTEN;
}

int wr_instance_ug(GCO_Data*, int, Csg_Operation_Record*, uf_list_p_t, char*, tag_t* tag)
{
    *tag = NULL_TAG;
    return NOT_WRITTEN;
}
