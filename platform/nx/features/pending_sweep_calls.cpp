// Interim answers until the free-form sweeps, path extrusions, tubes and string lists are built:
// each refuses with NX_status_not_built and makes nothing.
#include "platform/nx/nx_uf.h"

// Gives the string list, sweep, path extrusion and tube calls one fixed status, after setting the
// outputs they name to an empty state. Inputs are never read, and null output pointers are
// skipped. No state links the calls, so they may come in any order.
int UF_MODL_init_string_list(UF_STRING_p_t list)
{
    if (list != nullptr) *list = UF_STRING_s{};
    return NX_status_not_built;
}
int UF_MODL_create_string_list(int, int, UF_STRING_p_t)
{
    return NX_status_not_built;
}
// The list is not touched: whatever it points to stays as the caller left it.
int UF_MODL_free_string_list(UF_STRING_p_t)
{
    return NX_status_not_built;
}
int UF_MODL_create_sweep(UF_STRING_p_t, UF_STRING_p_t, UF_STRING_p_t, UF_METHOD_s*, UF_METHOD_s*,
                         int*, int*, int*, UF_FEATURE_SIGN, double[3], tag_t* body)
{
    if (body != nullptr) *body = NULL_TAG;
    return NX_status_not_built;
}
int UF_MODL_create_extrusion_path1(uf_list_s*, uf_list_s*, UF_MODL_SWEEP_TRIM_object_s*, char* [2],
                                   double[3], logical, logical, int, UF_FEATURE_SIGN,
                                   tag_t** features, int* count)
{
    if (features != nullptr) *features = nullptr;
    // Cleared along with the array, so a loop over the count never reads the null pointer.
    if (count != nullptr) *count = 0;
    return NX_status_not_built;
}
int UF_MODL_create_tube(uf_list_s*, char* [2], UF_FEATURE_SIGN, uf_list_s** features)
{
    if (features != nullptr) *features = nullptr;
    return NX_status_not_built;
}
