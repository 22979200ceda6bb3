// The topology graph of bodies: making entities, walking them, invalidating a
// body's cached shape when anything in it changes, deleting bodies.
#pragma once

#include "platform/kernel/core/store.h"

#include <gp_Trsf.hxx>

#include <vector>

namespace kernel {

// A new topological entity of the class, owned by owner, in body.
int new_topology(int cls, int owner, int body);
// A new body of the type (KI_body_*), without regions.
int new_body(int body_type);

// A body's region outside its material (every body has one).
int new_void_region(int body);
// The one shell of a wire or minimum body, in its void region: it has no faces, and the
// body's edges and vertices are its own.
int new_wireframe_shell(int body);
// A minimum body: one vertex without a point (given back), its void region and shell.
int new_minimum_body(int* vertex);
// Geometry onto topology without checks (the builders' own attachments).
int attach_record(int topology, int geometry);

// The body a topological entity belongs to (0 when none).
int body_of(int tag);
// Drops the body's cached shape and adjacency: called by every change of its
// topology.
void touch_body(int body);
// Drops the cached shape only: for changes of geometry and tolerances.
void touch_geometry(int body);
// Who uses what in the body (built once, until its topology changes).
const Adjacency& adjacency_of(int body);
// Touches the bodies of every entity that carries the geometry.
void touch_users_of(int geometry);
// Topology entities carrying the geometry (faces, edges, vertices, fins).
std::vector<int> users_of(int geometry);

// Walks, in the entities' own order.
std::vector<int> children_of(int tag);
std::vector<int> regions_of(int body);
std::vector<int> shells_of(int body);
std::vector<int> faces_of(int body);
std::vector<int> loops_of_body(int body);
std::vector<int> fins_of_body(int body);
// Fins using the edge, the positive one first.
std::vector<int> fins_of_edge(int edge);
// The face of a loop or fin, the loop of a fin.
int face_of(int tag);
// The edge of a fin.
int edge_of_fin(int fin);
// Every entity of the body (regions, shells, faces, loops, fins, edges,
// vertices), the body last.
std::vector<int> entities_of(int body);

// Deletes the body with everything it owns: topology, the geometry attached to
// it (unless other topology still uses it) and the attributes.
void delete_body(int body);
// The same, keeping the body record (its tag and attributes) when keep_body.
void delete_body_contents(int body, bool keep_body);
// Deletes one entity's attributes.
void delete_attributes(int tag);

// Reverses the run of each loop of a face (fins in the other order, each
// against its edge the other way).
void reverse_loops(int face);
// Reverses a face: its sense against its surface and the run of its loops.
void reverse_face(int face);

// Moves a point, curve or surface record (a new Open CASCADE handle).
void transform_geometry(int tag, const gp_Trsf& trsf);
// Moves every geometry record attached to the body.
int transform_body(int body, const gp_Trsf& trsf);

// The geometry attached to a topological entity (0 when none).
int geometry_of(int tag);

} // namespace kernel
