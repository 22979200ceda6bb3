// A list of boundary curves (a cross-hatch boundary, a sweep's profile) put end to end: each
// curve followed by one whose end meets it, the list turned round when no curve meets the one
// before, the chain's free ends compared last. What the callers do with a chain left open or
// not completed is theirs; the chain only says which it is.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

enum Boundary_Chain_Result : int {
    BOUNDARY_CHAIN_CLOSED = 0,        // every curve meets the next, the last meets the first
    BOUNDARY_CHAIN_OPEN = 1,          // a chain whose free ends lie apart (given in first, last)
    BOUNDARY_CHAIN_NOT_COMPLETED = 2, // no chain within the rounds: the lists as they came
    BOUNDARY_CHAIN_FAILED = -1,       // crossing curves, a last curve meeting nothing, no ends
    BOUNDARY_CHAIN_NO_MEMORY = -2,    // the copy of the lists could not be made; nothing moved
};

// One finished trace line ("...\n"); each caller sends it to its own channel.
using Boundary_Chain_Trace = void (*)(const char* line);

struct Boundary_Chain_Options {
    tag_t* tags = nullptr;                // moved with the ids when given
    bool positions_from_one = true;       // how "Boundary curves %d and %d re-ordered" counts
    Boundary_Chain_Trace trace = nullptr; // null: no trace lines
};

// ids[0..count) (count >= 3; gco ids of conics, strings, pcurves) put in place into one chain,
// ends joined within curve_joint_limit, in at most count - 2 rounds. On BOUNDARY_CHAIN_OPEN
// first and last get the free ends of the first and the last curve. A crossing found on the way
// may leave the lists partly reordered; a chain not completed gives them back as they came. No
// block, no list or count below 3: an error line and BOUNDARY_CHAIN_FAILED.
int chain_boundary_curves(GCO_Data* slots, int* ids, int count,
                          const Boundary_Chain_Options& options, double first[3], double last[3]);
