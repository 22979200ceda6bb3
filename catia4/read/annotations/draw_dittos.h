// Draw dittos and draw symbols, exploded: every member of the placed
// workspace or symbol definition becomes an entity of its own, moved by the
// instance's placement. The read driver then places the new slots on the
// instance's plane.
#pragma once

#include <vector>

struct GCO_Block;
struct Transform4x3;

// A draw ditto: its workspace read again at block->num_ents and moved by its
// placement; the parent workspace (0: the master workspace) is current again
// afterwards. 0, the placement query's status, or -1 when the contents failed
// (a ditto of a workspace being read is refused).
int RD_dditto_CATIA(int model, int ditto, int parent, int colour, GCO_Block* block, int* gco_ids,
                    int bpln);
// The elements of the current workspace (the ditto's) into new slots: 0 or -1.
int dr_cat_dditto(int model, int workspace, const double placement[6], int colour, GCO_Block* block,
                  int* gco_ids, int bpln);

// A draw symbol: its definition's members at block->num_ents, each moved by
// the instance placement. The status of the placement query (reported) or of
// dr_cat_dsymbol.
int RD_dsymbol_CATIA(int model, int jele, int layer, int show, int unused, int colour,
                     GCO_Block* block, int* gco_ids, int bpln);
// The status of the last member read, of the stack read when it fails, -1
// without memory; with no member read, the status of the suppression lookup.
int dr_cat_dsymbol(int model, int jele, int jsym, int layer, int show, int colour,
                   const double placement[6], GCO_Block* block, int* gco_ids, int bpln);

// The members the instance suppresses (its sub-record 42), as stored; ier the
// read's status (none without the sub-record).
void get_symbol_members_v4(int model, int jele, std::vector<int>* members, int* ier);

// The transform of an instance placement a, b, c, d, x0, y0.
Transform4x3 instance_transform(const double placement[6]);
