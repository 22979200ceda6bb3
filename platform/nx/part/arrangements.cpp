// Arrangements of assembly parts: which components they place and where, the part's default and
// active ones, and the one each part occurrence uses.
#include "platform/nx/nx_uf_arrangements.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

using namespace nx;

int UF_ASSEM_ask_default_arrangement(tag_t part, tag_t* arrangement)
{
    Call c("UF_ASSEM_ask_default_arrangement");
    c.in_tag("part", part);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_ASSEM_ask_active_arrangement(tag_t part, tag_t* arrangement)
{
    Call c("UF_ASSEM_ask_active_arrangement");
    c.in_tag("part", part);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_ASSEM_set_active_arrangement(tag_t arrangement)
{
    Call c("UF_ASSEM_set_active_arrangement");
    c.in_tag("arrangement", arrangement);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_ASSEM_ask_used_arrangement(tag_t part_occ, tag_t* arrangement)
{
    Call c("UF_ASSEM_ask_used_arrangement");
    c.in_tag("part_occ", part_occ);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_ASSEM_set_used_arrangement(tag_t part_occ, tag_t arrangement)
{
    Call c("UF_ASSEM_set_used_arrangement");
    c.in_tag("part_occ", part_occ).in_tag("arrangement", arrangement);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int UF_ASSEM_ask_arrangements_in_part(tag_t part, int* count, tag_t** arrangements)
{
    Call c("UF_ASSEM_ask_arrangements_in_part");
    c.in_tag("part", part);
    if (count != nullptr) *count = 0;
    if (arrangements != nullptr) *arrangements = nullptr;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int nx_create_arrangement(tag_t part, const char* name, tag_t* arrangement)
{
    Call c("nx_create_arrangement");
    c.in_tag("part", part).in_text("name", name);
    if (arrangement != nullptr) *arrangement = NULL_TAG;
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}

int nx_set_arrangement_position(tag_t arrangement, tag_t instance, const double origin[3],
                                const double matrix[9])
{
    Call c("nx_set_arrangement_position");
    c.in_tag("arrangement", arrangement).in_tag("instance", instance);
    if (origin != nullptr) c.in("origin", origin, 3);
    if (matrix != nullptr) c.in("matrix", matrix, 9);
    if (!c.proceed()) return c.status();
    return c.finish(NX_status_not_found);
}
