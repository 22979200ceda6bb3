// The sewing of the whole-topology driver (within parasolid/open_solids/ only): up to four tries
// under roll-back marks, single-face sheets set aside between tries, void bodies subtracted from
// the largest solid, and the mass report.
#pragma once

#include <vector>

// The sewing modes: a brep solid none of whose faces failed, one with failed faces, an open solid.
enum Topology_Sew_Mode {
    TOPOLOGY_SEW_NONE = 0,
    TOPOLOGY_SEW_BREP_WHOLE = 1,
    TOPOLOGY_SEW_BREP_PARTIAL = 2,
    TOPOLOGY_SEW_OPEN = 3,
};

// bodies and wires: the tags made, sorted by kind; *tags gets the result (the sewn bodies, then
// the unsewn ones, then the wire assemblies and the single-face sheets set aside). Messages on the
// info channel; a refused sew raises the write status.
void sew_topology_bodies(int mode, const std::vector<int>& bodies, const std::vector<int>& wires,
                         std::vector<int>* tags);
