// Calls of the reading of objects, views and features not yet built: each refuses with a status
// and changes nothing.
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"

// Placeholder answers for calls that read objects, views, features and links. Output pointers are
// tested for null, and those passed are set to an empty value (NULL_TAG, 0, nullptr or an empty
// string) before a failure status goes back. The calls share no state and touch no store, so their
// order does not matter. This walk has no status to give: its NULL_TAG looks to the caller like
// the end of the objects.
tag_t UF_OBJ_cycle_all(tag_t, tag_t)
{
    return NULL_TAG;
}
int UF_MODL_ask_object(int, int, tag_t* object)
{
    if (object != nullptr) *object = NULL_TAG;
    return NX_status_bad_value;
}
int UF_OBJ_is_displayable(tag_t, int* displayable)
{
    if (displayable != nullptr) *displayable = 0;
    return NX_status_bad_tag;
}
int UF_OBJ_ask_translucency(tag_t, int* translucency)
{
    if (translucency != nullptr) *translucency = 0;
    return NX_status_bad_tag;
}
int UF_OBJ_set_translucency(tag_t, int)
{
    return NX_status_bad_tag;
}
int uc6409(tag_t, int* view_dependent, char* view_name)
{
    if (view_dependent != nullptr) *view_dependent = 0;
    if (view_name != nullptr) view_name[0] = '\0';
    return NX_status_bad_tag;
}
void uf6546(const tag_t*, int* flag, int* count)
{
    // No return value here, so the refusal travels in the flag: nonzero means failure, and the
    // count is 0 beside it.
    if (flag != nullptr) *flag = 1;
    if (count != nullptr) *count = 0;
}
int uf5411(tag_t)
{
    return NX_status_bad_tag;
}
void uf5363(const tag_t*, int* count, int* flag)
{
    // Neither output can carry a status. The caller sees no loops and a clear flag, the same pair
    // the built call leaves when it refuses.
    if (count != nullptr) *count = 0;
    if (flag != nullptr) *flag = 0;
}
void uf5364(const tag_t*, const int*, int* count)
{
    if (count != nullptr) *count = 0;
}
int UF_DISP_load_color_table()
{
    return NX_status_bad_value;
}
int uc6448(char* view_name)
{
    if (view_name != nullptr) view_name[0] = '\0';
    return NX_status_not_found;
}
int uc6449(const char*)
{
    return NX_status_not_found;
}
int UF_VIEW_ask_tag_of_view_name(const char*, tag_t* view)
{
    if (view != nullptr) *view = NULL_TAG;
    return NX_status_not_found;
}
int UF_VIEW_ask_type(tag_t, int*, int*)
{
    // Both outputs keep whatever the caller had in them; only the status tells that nothing was
    // answered.
    return NX_status_bad_tag;
}
int UF_VIEW_ask_work_view(tag_t* view)
{
    if (view != nullptr) *view = NULL_TAG;
    return NX_status_not_found;
}
int UF_VIEW_cycle_objects(tag_t, int, tag_t* object)
{
    if (object != nullptr) *object = NULL_TAG;
    return NX_status_bad_tag;
}
int UF_MODL_ask_body_feats(tag_t, uf_list_s** features)
{
    // An empty list head, so a caller that walks or frees the list regardless of the status does
    // not start from a stale pointer.
    if (features != nullptr) *features = nullptr;
    return NX_status_bad_tag;
}
int UF_MODL_ask_feat_type(tag_t, char** type)
{
    if (type != nullptr) *type = nullptr;
    return NX_status_bad_tag;
}
int UF_MODL_ask_feat_name(tag_t, char** name)
{
    if (name != nullptr) *name = nullptr;
    return NX_status_bad_tag;
}
int UF_MODL_ask_prom_feat_of_solid(tag_t, tag_t* feature)
{
    if (feature != nullptr) *feature = NULL_TAG;
    return NX_status_bad_tag;
}
int UF_MODL_ask_references_of_features(const tag_t*, int, tag_t** parents, char*** descriptions,
                                       int* count)
{
    // Both arrays and their count are cleared together, so a loop over count entries never reaches
    // the null arrays.
    if (parents != nullptr) *parents = nullptr;
    if (descriptions != nullptr) *descriptions = nullptr;
    if (count != nullptr) *count = 0;
    return NX_status_bad_tag;
}
int UF_MODL_ask_suppress_feature(tag_t, int* suppressed)
{
    if (suppressed != nullptr) *suppressed = 0;
    return NX_status_bad_tag;
}
int UF_MODL_suppress_feature(uf_list_s*)
{
    return NX_status_bad_value;
}
int UF_MODL_unsuppress_feature(uf_list_s*)
{
    return NX_status_bad_value;
}
int UF_WAVE_ask_link_source(tag_t, logical, tag_t* source)
{
    if (source != nullptr) *source = NULL_TAG;
    return NX_status_bad_tag;
}
int UF_WAVE_is_link_broken(tag_t, logical* broken)
{
    if (broken != nullptr) *broken = 0;
    return NX_status_bad_tag;
}
