// The explosion of placed dittos into transformed copies of their details, and the compaction
// that follows.
#pragma once

struct GCO_Block;

// Replaces every ditto with usage 'n' among the block's slots by transformed copies of its
// detail's members (nested dittos first, the last ditto of a detail consuming the detail
// itself), then compacts the block so that every gco id may change. 0, or -1 when a step failed
// (the explosion goes on after failures). A block without such dittos is left as it is.
int explode_details(GCO_Block* block);
// Explodes the dittos among the members of detail_id into it: afterwards its member list holds
// the nested dittos' instances in their place and no ditto. 0; -1 when memory runs out or the
// detail reaches itself.
int explode_detail(GCO_Block* block, int detail_id);
