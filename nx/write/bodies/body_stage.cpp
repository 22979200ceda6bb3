/*
 * Deletes the import list it is handed and clears the caller's tag, then answers with the failure
 * code -1.
 */
#include "nx/write/bodies/body_stage.h"

// Interim until the stage lands: a failure.
int process_imported_bodies(Imported_Solid& solid, tag_t* first_body)
{
    if (first_body != nullptr) *first_body = NULL_TAG;
    if (solid.bodies != nullptr) UF_MODL_delete_list(&solid.bodies);
    return -1;
}
int heal_imported_body_ug(tag_t, double)
{
    return -1;
}
const char* heal_state_text(int)
{
    return "";
}
