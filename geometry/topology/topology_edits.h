// Small edits of B-rep topology in a gco block: merging vertices, taking an
// edge off a vertex, finding an edge in a face's loops, removing one loop and
// deleting a face from its solid. Slots are never renumbered: an entity that
// goes leaves its slot emptied, either
//   cleared  (clear_gco_entity: entity type 0, he_id -1, tg_id -999), or
//   released (release_gco_slot: entity type 0, he_id -1, tg_id kept).
// Ids read from records are checked against the block; an id outside it is
// treated like a slot of another type.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Vertex;

// Frees the slot's record, attributes and relations; entity null, entity
// type 0 (the header stays), he_id -1, tg_id unchanged.
void release_gco_slot(GCO_Data* slots, int id);

// Merges gone into kept: gone's edges take kept in its place, kept's edge list
// becomes its own followed by gone's (duplicates kept), gone's slot is
// released. 0 (also for the same id twice, unchanged); -1 and nothing changed
// when either is not a vertex, their solids differ, they lie farther apart
// than tol, one of gone's edges does not end at gone, or memory runs out.
int merge_vertices(GCO_Block* block, int kept, int gone, double tol);

// Removes every occurrence of the edge from the vertex's list (order kept,
// storage not shrunk). 0.
int remove_edge_from_vertex(GCO_Vertex* vertex, int edge);

// First entry equal to the edge, scanning domain after domain: its domain, its
// position in the domain and in the face. 0, or -1 with *domain -1 (the other
// results untouched).
int find_edge_in_face(const GCO_Face* face, int edge, int* domain, int* position,
                      int* face_position);

// Removes one domain: its (u,v) curves freed, later entries and counts moved
// down. 0; -3 with "Error - face domain removal is required for a non" /
// "existing face domain" for a domain the face does not have.
constexpr int REMOVE_DOMAIN_MISSING = -3;
int remove_face_domain(int domain, GCO_Face* face);

// Deletes a face and what only it used (its one-face edges with their curves,
// vertices left without edges, its vertex loops, its surface unless another
// face of the block still uses it); its two-face edges keep the other face.
// The solid becomes an open solid (type 27, complet 1). 0; -1 not a face; -2 the face's solid is missing, not a solid,
// has no faces or does not list it.
constexpr int DELETE_FACE_NOT_FACE = -1;
constexpr int DELETE_FACE_BAD_SOLID = -2;
int delete_face_from_solid(GCO_Block* block, int face_id);

// Helpers of the edits that callers share.
// Removes entry pos (face-wide) of the face: its (u,v) curve freed, later
// entries moved down, its domain's count reduced. 1 when the domain is left
// empty (the caller removes it with remove_face_domain), else 0.
int remove_face_entry(GCO_Face* face, int domain, int pos);
// Removes the first occurrence of the face from the solid's face list (shell
// by shell). 1 when found, else 0.
int remove_face_from_solid_list(GCO_Block* block, int solid_id, int face_id);
// Clears the solid when it is left with one shell and no faces.
void clear_solid_if_empty(GCO_Block* block, int solid_id);
