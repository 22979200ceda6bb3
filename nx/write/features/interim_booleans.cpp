// Interim answers until the Boolean, split and sew operations are built.
#include "nx/write/features/csg_features.h"

namespace {
// Clears both outputs before failing, so a caller that loops over the count or frees the array
// despite the -1 meets zero items and a null pointer.
int none(int* count, tag_t** result)
{
    *count = 0;
    *result = nullptr;
    return -1;
}
} // namespace

int wr_boolean_ug(int, int, tag_t*, int, tag_t*, int* count, tag_t** result)
{
    return none(count, result);
}
int boolean_bodies_ug(int, tag_t, int, const tag_t*, int* count, tag_t** result)
{
    return none(count, result);
}
// The char buffer is left unwritten, so its content means nothing after the -1.
int wr_split_ug(int, tag_t, int, const tag_t*, char*, int* count, tag_t** result)
{
    return none(count, result);
}
int wr_sew_ug(int, tag_t, int, const tag_t*, char*, int* count, tag_t** result)
{
    return none(count, result);
}
