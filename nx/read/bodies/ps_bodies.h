// NX bodies read through the kernel read-back into brep solids mapped to NX face and edge tags,
// rebuilt or healed on request, and bodies read as faces.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_BREP_topology_s;

// Appends the brep of the body (or body occurrence) at *count: 0, -1, or the failing status of
// the solid transform. layer 0: the body's own; colour 0: the body's own colours.
int RD_ps_solid_UG(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                   int* merge_status, int colour);
// 0 and the new body, 1 when making it failed, or the failing NX status of the topology request.
int regenerate_brep_ug(tag_t body, tag_t* new_body);
// Copies the topology graph below source depth first, each node once (a node copied before is
// linked again): tag 0, the source's kind, children and geometry; the source's user data then
// points at its copy. The copy is linked into parent_copy's child slot child_index with the
// orientation of source_parent's (both null for the root). Nodes are new'd: release the copy
// with free_brep_copy_node.
void copy_brep_topology_ug(const UF_BREP_topology_s* source_parent, UF_BREP_topology_s* source,
                           int child_index, UF_BREP_topology_s* parent_copy,
                           UF_BREP_topology_s** copy);
// The release callback of a copied node: its children array and the node itself.
void free_brep_copy_node(UF_BREP_topology_s* node);
// NX's status of its last request (callers ignore it).
int heal_body_ug(tag_t body);
void add_face_feature_attribute_ug(int face_gco_id, tag_t face, int layer, GCO_Data* slots,
                                   int capacity, int* count, int colour, int* merge_status);
// -99 when the object does not qualify, else extract_solid_faces_ug's result.
int read_solid_faces_ug(tag_t object, int layer, GCO_Data* slots, int capacity, int* count,
                        int* merge_status);
// -99 no faces; -1 no face list; else the outcome of the last face (0 read, -1 failed).
int extract_solid_faces_ug(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                           int* merge_status);
