// Positions of a face's entries (counted over all its loops, loop 0 the outer
// one) and what they hold, for the face quality checks. Every id an entry
// names is checked against the block before its slot is read.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/fixer_access.h"

// Entries of the loops, a negative count taken as none.
inline int loop_entry_count(const GCO_Face* face, int domain)
{
    return face && face->nedges && domain >= 0 && domain < face->ndom && face->nedges[domain] > 0
               ? face->nedges[domain]
               : 0;
}

inline int face_position_count(const GCO_Face* face)
{
    int n = 0;
    for (int d = 0; face && d < face->ndom; ++d) n += loop_entry_count(face, d);
    return n;
}

struct Loop_Bounds {
    int domain, first, last;
};

// The loop that holds the position. 0, or -1 for a position in none.
inline int position_loop(const GCO_Face* face, int position, Loop_Bounds* out)
{
    int first = 0;
    for (int d = 0; face && d < face->ndom; ++d) {
        const int count = loop_entry_count(face, d);
        if (position >= first && position < first + count) {
            *out = Loop_Bounds{d, first, first + count - 1};
            return 0;
        }
        first += count;
    }
    return -1;
}

// The edge record at the position, or null for an entry that is no edge.
inline GCO_Edge* position_edge(GCO_Block* block, const GCO_Face* face, int position)
{
    if (!face || position < 0 || position >= face_position_count(face)) return nullptr;
    const int id = face->edgeptr[position];
    return id > 0 ? fixer_edge(block, id) : nullptr;
}

// The edge's curve when its slot holds a conic, string or pcurve, else -1.
inline int edge_curve_id(GCO_Block* block, const GCO_Edge* edge)
{
    return edge && fixer_is_curve(block, edge->curvid) ? edge->curvid : -1;
}

// +1 when the position uses its edge along the edge's curve, else -1.
inline int position_sign(const GCO_Face* face, int position)
{
    return face->direction[position] >= 1 ? 1 : -1;
}

// The vertex the position starts from in loop order.
inline int position_start_vertex(const GCO_Face* face, int position, const GCO_Edge* edge)
{
    return face->direction[position] >= 1 ? edge->vertid[0] : edge->vertid[1];
}
