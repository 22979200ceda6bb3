// Calls of the assembly reading not yet built: each refuses with a status and changes nothing.
#include "platform/nx/nx_uf.h"

// The pointer is set to null before the refusal, so a caller that frees or tests it does not meet
// an old value.
int UF_get_customer_default(const char*, int, char** value)
{
    if (value != nullptr) *value = nullptr;
    return NX_status_not_found;
}
int nx_set_customer_default(const char*, const char*)
{
    return NX_status_bad_value;
}
int UF_PART_open_quiet(const char*, tag_t* part, UF_PART_load_status_s*)
{
    if (part != nullptr) *part = NULL_TAG;
    return NX_status_file_missing;
}
int UF_PART_is_loaded(const char*)
{
    return NX_PART_NOT_LOADED;
}
// Each output is tested by itself, so a caller may pass null for those it does not want. The zero
// count makes a loop over the directories do nothing.
int UF_ASSEM_ask_search_directories(int* count, char*** directories, logical** sub_dirs)
{
    if (count != nullptr) *count = 0;
    if (directories != nullptr) *directories = nullptr;
    if (sub_dirs != nullptr) *sub_dirs = nullptr;
    return NX_status_not_found;
}
// With no root occurrence the part reads as one without components.
tag_t UF_ASSEM_ask_root_part_occ(tag_t)
{
    return NULL_TAG;
}
// The result is -1, which cannot be taken for a count of no children.
int UF_ASSEM_ask_part_occ_children(tag_t, tag_t** children)
{
    if (children != nullptr) *children = nullptr;
    return -1;
}
// None of the outputs is written here, so the caller must go by the status.
int UF_ASSEM_ask_component_data(tag_t, char*, char*, char*, double*, double*, double (*)[4])
{
    return NX_status_bad_tag;
}
tag_t UF_ASSEM_ask_inst_of_part_occ(tag_t)
{
    return NULL_TAG;
}
// A plain no, with no way to tell it from an error.
logical UF_ASSEM_is_occurrence(tag_t)
{
    return 0;
}
tag_t UF_ASSEM_ask_prototype_of_occ(tag_t)
{
    return NULL_TAG;
}
tag_t UF_ASSEM_ask_part_occurrence(tag_t)
{
    return NULL_TAG;
}
int UF_ASSEM_ask_explosions(tag_t, int* count, tag_t** explosions)
{
    if (count != nullptr) *count = 0;
    if (explosions != nullptr) *explosions = nullptr;
    return NX_status_bad_tag;
}
logical UF_OBJ_is_object_a_promotion(tag_t)
{
    return 0;
}
int UF_MODL_prom_map_object_down(tag_t, tag_t* base)
{
    if (base != nullptr) *base = NULL_TAG;
    return NX_status_bad_tag;
}
