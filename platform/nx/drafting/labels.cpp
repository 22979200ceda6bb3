// Labels and GD&T symbols: not built yet in this build, each call answers NX_status_not_built.
#include "platform/nx/nx_uf_labels.h"

int UF_DRF_create_label(int, const char (*)[NX_NOTE_ROW_SIZE], const double*, int,
                        const UF_DRF_object_s*, const double*, tag_t* label)
{
    if (label != nullptr) *label = NULL_TAG;
    return NX_status_not_built;
}
int UF_DRF_create_gdt_symbol(int, const char (*)[NX_NOTE_ROW_SIZE], const double*, int, int,
                             const UF_DRF_object_s*, const double*, int, tag_t* symbol)
{
    if (symbol != nullptr) *symbol = NULL_TAG;
    return NX_status_not_built;
}
int UF_DRF_set_text_above_leader(int)
{
    return NX_status_not_built;
}
int UF_DRF_ask_text_above_leader(int* value)
{
    if (value != nullptr) *value = 0;
    return NX_status_not_built;
}
int nx_ask_label(tag_t, Nx_Label_Data*)
{
    return NX_status_not_built;
}
