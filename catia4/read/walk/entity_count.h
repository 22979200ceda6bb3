// The estimate of how many neutral-model entities a model's workspace makes,
// which sizes the block and bounds the loops of details, the entities of one
// CSG primitive, and the type list of the element search.
#pragma once

#include "catia4/read/driver_codes.h"

struct Element_V4;

// The type list of the read: n entries of primary types (every secondary
// type 0), drafting types only when the drafting level is above 0.
int default_entity_types(int drafting_level, int types[TYPE_LIST_ENTRIES],
                         int stypes[TYPE_LIST_ENTRIES]);

// The estimate for the current workspace; largest receives the largest element
// pointer the walk passed. Leaves the master workspace current.
int count_ents_catia(int model, int* largest);
// The estimate for the ditto's workspace, or -1 when it cannot be found or
// made current; back is made current afterwards (0: the master workspace).
int count_ents_ditto(int model, int* largest, int ditto, int spare, int back);
// The estimate for a draw ditto's workspace, or -1.
int cnt_ents_dditto(int model, int* largest, int draw_ditto, int back);
// The estimate for a CSG solid: the entities of the primitives its history
// combines (the bodies of the solid itself when it has no history).
int count_ents_csg(int model, int solid, int workspace);

// What one wanted element can make: its counting weight (a ditto its
// workspace's estimate, a composite curve its members, a pipe its segments),
// at least 1. The block is grown by it before the element is read.
int element_weight(int model, const Element_V4& e);

// While a guard lives, the estimates of workspaces are kept and reused (the
// model does not change during a read); they are dropped with the last guard.
struct Count_Session_V4 {
    Count_Session_V4();
    ~Count_Session_V4();
    Count_Session_V4(const Count_Session_V4&) = delete;
    Count_Session_V4& operator=(const Count_Session_V4&) = delete;
};

// The bodies of the primitive's isolated solid (primitive 0: of the solid
// itself); 1 when it cannot be counted.
int count_primitive_bodies_v4(const int* mnum, const int* solid, const int* primitive);
// The neutral entities reading the primitive makes; 1 (and the status) when
// its data cannot be read. workspace: made current again after a macro's count.
void count_primitive_entities_v4(const int* mnum, const int* solid, const int* primitive,
                                 const int* workspace, int* count, int* ier);
