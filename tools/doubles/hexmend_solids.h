// The converter double's solids: which solids of the neutral model it takes, and each one made
// into kernel bodies by the bridge's builders (B-rep solids, and the feature primitives the
// bridge builds: close, offset, pipe, projection, linear and rotational sweeps).
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct Hexmend_Request;

struct Hexmend_Solid {
    int gco_id = -1;
    int faces = 0;           // a B-rep's faces (0 for a primitive)
    bool built = false;      // every body of it made
    std::vector<int> bodies; // the kernel bodies made
};

// The solids to convert: without a pick every live B-rep solid of the model; with one, the
// solids of gco ids from..to of a kind the bridge builds. *skipped counts the solids of the
// range it cannot make.
std::vector<Hexmend_Solid> select_hexmend_solids(const GCO_Block& model,
                                                 const Hexmend_Request& request, int* skipped);

// Builds each solid's bodies in the current kernel partition (failures reported by the bridge).
void build_hexmend_solids(GCO_Block* model, std::vector<Hexmend_Solid>* solids);
