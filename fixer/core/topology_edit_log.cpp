/*
 * Keeps one global log whose nodes, counts by kind and total change together here, so that the
 * total matches the number of nodes.
 */
#include "fixer/core/topology_edit_log.h"

#include <cstddef>
#include <new>

#include "gco/store/gco_header.h"

int topology_edit_log_on = 0;
Topology_Edit_Log topology_edit_log;

namespace {

// The counted kind of an entity type, or -1.
int kind_of(int entity_type)
{
    switch (entity_type) {
    case GCO_VERTEX: return TOPOLOGY_EDIT_VERTICES;
    case GCO_EDGE: return TOPOLOGY_EDIT_EDGES;
    case GCO_FACE: return TOPOLOGY_EDIT_FACES;
    case GCO_BREP:
    case GCO_OPEN_SOLID: return TOPOLOGY_EDIT_SOLIDS;
    default: return -1;
    }
}

} // namespace

// The switch is not tested here: a caller must look at topology_edit_log_on first.
void log_topology_edit(int gco_id, int he_id, int flag, int entity_type)
{
    Topology_Edit_Log& log = topology_edit_log;
    log.exists = true;
    if (log.failed) return;
    try {
        // Comes before the counting, so a node that cannot be made leaves counts and total as they
        // were.
        log.nodes.push_back({gco_id, he_id, flag, entity_type});
    } catch (const std::bad_alloc&) {
        log.failed = true;
        return;
    }
    const int kind = kind_of(entity_type);
    if (kind >= 0) ++log.counts[kind];
    ++log.total;
}

bool drop_topology_edit_node(int i)
{
    Topology_Edit_Log& log = topology_edit_log;
    if (i < 0 || i >= static_cast<int>(log.nodes.size())) return false;
    // Read before the erase, which moves later nodes down: once node 2 is dropped, the old node 3
    // is node 2.
    const int kind = kind_of(log.nodes[static_cast<size_t>(i)].entity_type);
    if (kind >= 0) --log.counts[kind];
    --log.total;
    log.nodes.erase(log.nodes.begin() + i);
    return true;
}

void reset_topology_edit_log()
{
    topology_edit_log = Topology_Edit_Log{};
}
