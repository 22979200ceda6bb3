// The body checker behind CHCKEN: Open CASCADE's analysis of the body's shape,
// mapped to the fault tokens, plus the checks of its own (inside out, touching
// vertices, missing geometry).
#pragma once

#include <gp_Pnt.hxx>

#include <vector>

namespace kernel {

struct Check_Fault {
    int token = 0;
    int entity = 0;        // the entity at fault (0 when `pair` names two faces)
    std::vector<int> pair; // face-to-face faults: the two faces
    gp_Pnt where;          // a point that locates the fault
};

// The faults of a body (an empty list for a sound one). 0, or the code of a
// failure that kept the body from being checked at all.
int check_body(int body, std::vector<Check_Fault>* faults);

// The faults an injected fault list names, with their default entities.
std::vector<Check_Fault> injected_faults(int body, const std::vector<std::pair<int, int>>& list);

// A point on the entity (vertex point, edge middle, face middle, body box centre).
gp_Pnt locate(int tag);

} // namespace kernel
