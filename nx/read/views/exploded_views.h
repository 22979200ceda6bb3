// Exploded model views: a view that shows an explosion gets "VIEW_TYPE" "Exploded", and every
// ditto it shows a "KW_ATTR_EXPLODED" row with the view's name and the transform of the ditto's
// part occurrence in the explosion. The explosion stays NX's: dittos keep their assembled
// transforms, and no slot is made.
#pragma once

#include <string>
#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// The "VIEW_TYPE" row of an exploded view.
constexpr int NX_ATTR_VIEW_TYPE_CODE = 30312;
constexpr const char* NX_ATTR_VIEW_TYPE_NAME = "VIEW_TYPE";
constexpr const char* NX_VIEW_TYPE_EXPLODED = "Exploded";

// One ditto slot of the model (a ditto with a positive he_id), in gco id order: its gco id,
// whether it got its row in the view being worked (reset after each view) and its TAG name.
struct Exploded_Ditto {
    int gco_id = 0;
    int done = 0;
    bool named = false;
    std::string name;
};
using Exploded_Ditto_Table = std::vector<Exploded_Ditto>;

// Every view_3d slot from first_view on: when NX gives it an explosion, the view and the dittos
// it shows get their rows. The status of the last NX query made: 0 when there is no ditto or
// when every query succeeded.
int process_exploded_views(GCO_Block* block, int first_view);
// A member ditto of a ditto's detail, in the view: its own members first (depth first); a ditto
// without child dittos gets its row, from NX's matrix as given, when it is not done yet and not
// erased in the view. 0, or the failed position query's status.
int process_child_ditto_explosion(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                                  Exploded_Ditto_Table* table);
// The row of the ditto for the view from the part occurrence's position in the explosion, rows
// 0 to 2 divided by e[3][3]. 0, or the failed position query's status (-1 for an e[3][3] of 0,
// which places nothing).
int add_exploded_ditto_transform(GCO_Block* block, int view_id, int ditto_id, tag_t explosion,
                                 const char* name, tag_t part_occ);
// 1 when the part occurrence's position in the explosion is not the identity (rotation) with a
// zero translation; 0 when it is, and when NX cannot give the position (reported).
int is_moved_in_explosion(tag_t explosion, tag_t part_occ);
