// Building assemblies in the session: components added to a loaded part, the part occurrence of
// an instance, the objects of a part occurrence, a closed child loaded again, undo marks dropped.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

using namespace nx;

int UF_ASSEM_add_part_to_assembly(tag_t parent_part, const char* part_name, const char* refset_name,
                                  const char* instance_name, const double origin[3],
                                  const double csys_matrix[6], int layer, tag_t* instance,
                                  UF_PART_load_status_s* error_status)
{
    Call c("UF_ASSEM_add_part_to_assembly");
    c.in_tag("parent_part", parent_part).in_text("part_name", part_name);
    if (instance != nullptr) *instance = NULL_TAG;
    if (error_status != nullptr) *error_status = UF_PART_load_status_t{};
    (void)refset_name, (void)instance_name, (void)origin, (void)csys_matrix, (void)layer;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

tag_t UF_ASSEM_ask_part_occ_of_inst(tag_t parent_part_occ, tag_t instance)
{
    Call c("UF_ASSEM_ask_part_occ_of_inst");
    c.in_tag("parent_part_occ", parent_part_occ).in_tag("instance", instance);
    if (!c.proceed()) return NULL_TAG;
    return c.finish(NX_status_not_found), NULL_TAG;
}

tag_t UF_ASSEM_cycle_ents_in_part_occ(tag_t part_occ, tag_t object)
{
    Call c("UF_ASSEM_cycle_ents_in_part_occ");
    c.in_tag("part_occ", part_occ).in_tag("object", object);
    if (!c.proceed()) return NULL_TAG;
    return c.finish(NX_status_not_found), NULL_TAG;
}

int UF_ASSEM_ensure_child_loaded(tag_t part_occ, UF_PART_load_status_s* error_status)
{
    Call c("UF_ASSEM_ensure_child_loaded");
    c.in_tag("part_occ", part_occ);
    if (error_status != nullptr) *error_status = UF_PART_load_status_t{};
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_UNDO_delete_all_marks()
{
    Call c("UF_UNDO_delete_all_marks");
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
