// The session's object lists for the calls that hand one out or fill one: no journal line of
// their own (the calling call writes its line).
#pragma once

#include "platform/nx/nx_uf.h"

#include <vector>

namespace nx {

// A new list of the items, in order (UF_MODL_delete_list frees it).
uf_list_p_t new_object_list(const std::vector<tag_t>& items);
// Whether the list is one the session made and still holds.
bool known_object_list(uf_list_p_t list);
// The items of a list the session made that holds at least one, in order, asked through the list
// calls (their lines in the journal): 0, or NX_status_bad_value for a list not known or empty.
int object_list_items(uf_list_p_t list, std::vector<tag_t>* items);
// Appends the items not yet in the list, in order; a list not known is left alone.
void append_to_object_list(uf_list_p_t list, const std::vector<tag_t>& items);

} // namespace nx
