// The topology edit log: the removals that the B-rep repairs make (entity, its he_id, how it went,
// its entity type), kept while the log's switch is on so that the caller can tell afterwards what
// left the model.
#pragma once

#include <vector>

// How an entity left the model.
enum Topology_Edit_Flag {
    TOPOLOGY_EDIT_REMOVED = 1, // deleted by a removal
    TOPOLOGY_EDIT_CLEARED = 2, // its slot emptied with the face or edge that held it
    TOPOLOGY_EDIT_MERGED = 3,  // a vertex merged away at a corner
};

// The kinds the log counts: vertices, edges, faces, solids (brep and open).
enum Topology_Edit_Kind {
    TOPOLOGY_EDIT_VERTICES,
    TOPOLOGY_EDIT_EDGES,
    TOPOLOGY_EDIT_FACES,
    TOPOLOGY_EDIT_SOLIDS,
    TOPOLOGY_EDIT_KIND_COUNT
};

struct Topology_Edit_Node {
    int gco_id;
    int he_id;
    int flag;
    int entity_type;
};

struct Topology_Edit_Log {
    bool exists = false; // made by the first node
    bool failed = false; // a node could not be made; nothing more is appended
    std::vector<Topology_Edit_Node> nodes;
    int counts[TOPOLOGY_EDIT_KIND_COUNT] = {};
    int total = 0;
};

// The switch: removals are logged only while it is 1.
extern int topology_edit_log_on;
extern Topology_Edit_Log topology_edit_log;

// Appends a node (making the log when there is none) and counts it by its kind; types other than
// 23 to 27 are kept but not counted by kind. A node that cannot be made marks the log failed.
void log_topology_edit(int gco_id, int he_id, int flag, int entity_type);

// Takes node i out of the log and lowers its kind's count and the total. False for a bad index.
bool drop_topology_edit_node(int i);

// An empty log (the switch is left as it is).
void reset_topology_edit_log();
