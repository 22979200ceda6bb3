// The face and edge objects of bodies (UF_solid_type with UF_solid_face_subtype or
// UF_solid_edge_subtype): one per kernel face or edge, made when first asked, in the kernel's
// order of the body. Each kernel face or edge carries a label of ours (an integer attribute of
// our own type, unique in its body), so that the same face or edge finds its object again after
// a save and reopen, or after the kernel changed the body (heal, merge). These helpers run inside
// the stand-in's calls: they write no journal line of their own (the kernel calls they make do).
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

// The kinds of topology object; the values are the object subtypes.
enum class Topology { face = UF_solid_face_subtype, edge = UF_solid_edge_subtype };

// Brings the face or edge objects of the body object up to date with its kernel body and gives
// them in the kernel's order of the body: an object per kernel face (edge), made when missing,
// found again by its label, a consumed one alive again; objects whose label the body no longer
// holds are consumed (NX_OBJ_CONSUMED, kept in the body's links with their labels). 0, or
// NX_status_no_kernel_entity (no kernel body), NX_status_kernel_failed (a kernel enquiry or
// label failed; nothing made) or NX_status_tags_exhausted.
int body_topology_objects(Object& body, Topology kind, std::vector<tag_t>* objects);

// The alive face or edge object of a kernel face or edge of a body object of a loaded part,
// made (with its body's others) when missing; NULL_TAG when the entity is no face or edge of a
// body object.
tag_t topology_object_of_entity(int entity);

// The kernel face or edge of an alive face or edge object, or of a consumed one whose label its
// body holds again (brought back); 0 for any other object.
int kernel_entity_of(const Object& object);

// The kind of an alive edge object's curve (UF_MODL_ask_edge_type's answer, no journal line):
// 0, NX_status_bad_tag, NX_status_wrong_type (not an edge), NX_status_no_kernel_entity or
// NX_status_kernel_failed.
int edge_type(tag_t edge, int* type);

// The alive body object of a face or edge object (alive or consumed), or null.
Object* body_of_topology(const Object& object);

// The kernel checker's faults of a kernel body as the problem states healing names them
// (UF_BREP_heal_body's codes), in the checker's order. 0, or NX_status_bad_value when the
// checker refused the body.
int body_check_states(int kernel_body, std::vector<int>* codes);

} // namespace nx
