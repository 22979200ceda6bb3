// The loops of a face read from a CATIA V4 model, checked before its edges
// and vertices are made: a single-edge loop oriented by its (u,v) area (the
// outer one also checked closed in 3D), every other loop chained end to end
// (directions decided, ends joined, gaps closed, a null edge inserted where a
// gap lies on a degenerate side of the surface) and turned the right way:
// counter-clockwise in (u,v) for the outer loop, clockwise for inner ones.
// After the check every (u,v) curve of a loop runs in loop order.
#pragma once

struct GCO_Block;
struct GCO_Face;

// Orients and checks every domain in place. capacity is the room of the
// face's slot arrays (inserted null edges use it). 0, or -1 at the first
// domain that fails (the domains before it stay checked).
int check_face_domains(GCO_Face* face, GCO_Block* block, int capacity);

// Chains one domain (its first slot face-wide). flag: 0 outer loop, 1 inner
// loop on entry; -1 on return when every direction was negated (the caller
// then reverses the order of the domain's slots). 0 or -1.
int chain_domain_edges(GCO_Face* face, int domain, int first_slot, int capacity, int* flag,
                       GCO_Block* block);

// Gives every slot of the face with a 3D curve its edge record (one face:
// this one, vertices -1); a slot without one becomes a null edge. 0, or -1
// when a record cannot be made.
int create_face_edges(int slot_count, GCO_Face* face, int face_id, GCO_Block* block);
