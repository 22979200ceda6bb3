// Dittos: a workspace placed into its parent, read once as a detail with a
// ditto entity per placement, or read again for every ditto and moved.
#pragma once

struct GCO_Block;

// A ditto (CATIA id `ditto`) inside workspace `parent` (0: the master
// workspace): a detail and a ditto entity, or the workspace read again and
// placed. 0 something made, 1 nothing made, -1 a fatal error of the
// workspace's read or a ditto refused (of a workspace being read, nested too
// deep, or a placement without scale: reported, read status 1), else the
// status of the ditto's queries. matrix receives the 12 numbers of the
// placement. The parent (or the master workspace) is current on return.
int read_ditto_gco(int model, int ditto, int parent, const int* saved_mask, int spare,
                   double matrix[12], GCO_Block* block, int* gco_ids, int drawing_count,
                   const int* drawing_ids);
// The workspace as a detail (once: found again by its he_id) and a ditto
// entity of it placed by matrix: 0 a ditto entity was made, 1 not, -1 fatal.
// num_ents receives the block's entity count.
int read_detail_workspace_gco(int model, int ditto, int spare, int workspace,
                              const double matrix[12], const int* saved_mask, GCO_Block* block,
                              int* gco_ids, int* num_ents, int drawing_count,
                              const int* drawing_ids);
// The workspace's elements read again and every new slot moved by matrix:
// 0, or -1 fatal.
int read_ditto_workspace_gco(int model, int workspace, const double matrix[12],
                             const int* saved_mask, GCO_Block* block, int* gco_ids, int* num_ents,
                             int drawing_count, const int* drawing_ids);
