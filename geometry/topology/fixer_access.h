// Checked access to the slots of a gco block for the solid fixer. Every id the
// fixer reads from a record (a face's entries, an edge's faces and vertices, a
// vertex's edges) comes from a file, so it is checked against the block before
// its slot is read.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

// The entity type of slot id, or -1 when the id lies outside the block or the
// slot holds no entity.
inline int fixer_slot_type(const GCO_Block* block, int id)
{
    if (!block || !block->gco_data || id < 0 || id >= block->num_ents) return -1;
    const GCO_Data& s = block->gco_data[id];
    if (!s.header || !s.entity) return -1;
    return s.header->entity_type;
}

// The record of slot id when it holds an entity of the type, else null.
template <typename T>
T* fixer_record(GCO_Block* block, int id, int type)
{
    return fixer_slot_type(block, id) == type ? static_cast<T*>(block->gco_data[id].entity)
                                              : nullptr;
}

inline GCO_Vertex* fixer_vertex(GCO_Block* block, int id)
{
    return fixer_record<GCO_Vertex>(block, id, GCO_VERTEX);
}
inline GCO_Edge* fixer_edge(GCO_Block* block, int id)
{
    return fixer_record<GCO_Edge>(block, id, GCO_EDGE);
}
inline GCO_Face* fixer_face(GCO_Block* block, int id)
{
    return fixer_record<GCO_Face>(block, id, GCO_FACE);
}
// A brep solid or an open solid.
inline GCO_Brep* fixer_solid(GCO_Block* block, int id)
{
    const int type = fixer_slot_type(block, id);
    return type == GCO_BREP || type == GCO_OPEN_SOLID
               ? static_cast<GCO_Brep*>(block->gco_data[id].entity)
               : nullptr;
}
// A curve the fixer can measure: conic, string or pcurve.
inline bool fixer_is_curve(const GCO_Block* block, int id)
{
    const int type = fixer_slot_type(block, id);
    return type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE;
}

// The surface of a face, or -1 when the face or its surface slot is missing.
inline int fixer_face_surface(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face || fixer_slot_type(block, face->surfid) < 0) return -1;
    return face->surfid;
}
