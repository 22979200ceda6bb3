// What the two forms of the CSG history walk share: the solid's history and
// map, the step trace, the checks of step references and single steps, and
// the rollback of a solid given up.
#pragma once

#include <vector>

struct GCO_Block;

struct Csg_Walk_V4 {
    int model = 0, solid = 0, layer = 0, workspace = 0;
    const int* saved_mask = nullptr;
    int* gco_ids = nullptr;
    GCO_Block* block = nullptr;
    int* num_ents = nullptr;
    int rollback = 0; // the slots in use when the solid started
    int n = 0;
    std::vector<int> history; // 3 words a step: code, operand 1, operand 2
    std::vector<int> status;  // per step
    int* map = nullptr;       // the history map's local solid of each history word, or null
    bool table_read = false;
};

// The walk of one solid, its rollback point the slots in use now.
Csg_Walk_V4 csg_walk_begin(int model, int solid, int layer, int workspace, const int* saved_mask,
                           int* gco_ids, GCO_Block* block, int* num_ents);
// The history size, and what a solid without one becomes (an isolated solid
// when the Isol entry allows it). True when the walk goes on with the steps.
bool csg_walk_start(Csg_Walk_V4& w);
// The history table into w.history (zeroed first); table_read false when it failed.
void csg_walk_read_table(Csg_Walk_V4& w);
// The history map with its warnings and, at the feature debug level, the table.
void csg_walk_build_map(Csg_Walk_V4& w);
void csg_walk_free(Csg_Walk_V4& w);
// "<FEAT> : History step -%d ..." of step k at the feature debug level.
void csg_walk_trace_step(const Csg_Walk_V4& w, int k);
// A reference -m of step k (0-based) must name an earlier step: false after
// the error line otherwise.
bool csg_step_reference_ok(const Csg_Walk_V4& w, int k, int m);
// The local solid of operand word b + j takes that of step m's result.
void csg_walk_map_reference(Csg_Walk_V4& w, int b, int j, int m);
// The map's local solid of a history word; 0 without a map.
int csg_walk_local_solid(const Csg_Walk_V4& w, int word);
// "<FEAT> : Unable to get local solid for" when neither operand word of step b has one.
void csg_walk_trace_local_solids(const Csg_Walk_V4& w, int b);
// A single step without a primitive, or a single Split+ve without its second
// operand: rolled back and reported. True when it was.
bool csg_walk_single_step_rejected(Csg_Walk_V4& w);
// Every slot made for the solid emptied, map entries naming them reset to -1,
// the slots in use back to the rollback point.
void csg_walk_rollback(Csg_Walk_V4& w);
// Room for one more slot at *num_ents; false when the block cannot grow.
bool csg_walk_room(Csg_Walk_V4& w);
