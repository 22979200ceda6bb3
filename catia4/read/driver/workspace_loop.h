// The reading of a workspace other than the main one, for a detail or for
// the copies of an exploded ditto: its solids phases, then its elements, each
// by the road the main dispatch gives it, with the usage letters, the slot
// table entries and the extras of a workspace's read.
#pragma once

#include <vector>

#include "catia4/read/driver/read_context.h"

struct Workspace_Loop_V4 {
    bool detail = false;                 // a detail's read; else an exploded ditto's
    int workspace = 0;                   // its Index pointer: the parent of its nested dittos
    int usage = 'n';                     // of its elements and axes
    int ccv_usage = 'n';                 // of its composite curves' members
    std::vector<int>* members = nullptr; // a detail's member slots, appended to
};

// The CSG, exact solid, volume, skin and face phases over the current
// workspace with r.count. 0, or -1 after a volume or skin failure (fatal).
int workspace_solid_phases(Read_Context_V4& r);
// At most r.count elements of the current workspace. 0, or -1 (fatal: a
// failing element search, a value buffer that cannot grow, a member list
// that cannot grow).
int workspace_element_loop(Read_Context_V4& r, const Workspace_Loop_V4& w);
