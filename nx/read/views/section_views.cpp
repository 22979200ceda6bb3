/*
 * Answers from at most two label lookups; an empty lookup finds nothing instead of throwing.
 */
#include "nx/read/views/section_views.h"

int section_view_labels_found(const Section_Label_Lookup& lookup)
{
    if (!lookup) return 0;
    std::string value;
    if (lookup(SECTION_VIEW_LABEL_LIGHTWEIGHT, &value) == 1) return 1;
    return lookup(SECTION_VIEW_LABEL_INPUT, &value) == 1 ? 1 : 0;
}
