/*
 * Answers a cross-hatch request with -1 and, where the caller gave a place for it, the null tag.
 */
#include "nx/write/driver/pending_writers.h"

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/driver/process_entity.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int no_creator(tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}

} // namespace

int wr_xhatch_ug(GCO_Data*, int, int, tag_t* tag)
{
    return no_creator(tag);
}
