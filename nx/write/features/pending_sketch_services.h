// Services the sketch passes call that this build does not have yet: the edge matcher of the
// form features and the drafting text preferences of the text writer. Each answers a failure
// (-1) and makes nothing, so that its callers take their own failure paths.
#pragma once

#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct Gco_char_block2;

// The NX edges of body that match the parent edges of the primitive prim_id: an NX list into
// *list (null when none), its length into *count and one sense per listed edge into
// *orientation (malloc'd, the caller's). ribbon 1 matches one chain from *start onwards. Until
// the matcher is built: -1 with no list.
int select_feature_edges_ug(GCO_Data* slots, int prim_id, tag_t body, int body_index, int ribbon,
                            int* start, int* count, uf_list_p_t* list, int** orientation);

// The drafting text preferences of the next annotation from the text block. Until the text
// writer is built: -1, nothing set.
int change_drafting_text2_ug(const Gco_char_block2* text, int integer_base, int real_base,
                             int colour_mode, int tolerance_type);
