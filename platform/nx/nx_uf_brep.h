// The function interface of the NX stand-in, continued: what reading bodies through the kernel asks
// of bodies beyond nx_uf.h: a face extracted as a sheet body, the live-body check uf6542, a body
// occurrence's transform and the parts' clean-up after a read. The rules of nx_uf.h's opening hold (journalled, injectable).
#pragma once

#include "platform/nx/nx_tokens.h"

// The only mode of UF_MODL_extract_face we make: a sheet body of the face alone, unassociated.
constexpr int NX_EXTRACT_FACE_SHEET = 0;
// uf6542's question: is the object a live solid or sheet body of ours.
constexpr int NX_LIVE_BODY_QUERY = 1;
// uf6542's answer for a live body: the first integer 0 and the second 1.
constexpr int NX_LIVE_BODY_STATUS = 0;
constexpr int NX_LIVE_BODY_YES = 1;

// The one clean-up the reader asks of UF_PART_cleanup once a read.
constexpr int NX_PART_CLEANUP_READ = 16;

// A new sheet body object of the face's part, a copy of the face alone (its surface and loops);
// the face's body is unchanged. NX_status_wrong_type for an object that is no face, or a mode
// other than NX_EXTRACT_FACE_SHEET (NX_status_bad_value); NX_status_kernel_failed when the kernel
// refused the copy (nothing made).
int UF_MODL_extract_face(tag_t face, int mode, tag_t* sheet);
// *status and *answer: NX_LIVE_BODY_STATUS, NX_LIVE_BODY_YES for an alive solid or sheet body
// object with its kernel body; NX_LIVE_BODY_STATUS, 0 for any other alive object; a status and 0
// for a tag of no alive object or a query other than NX_LIVE_BODY_QUERY (NX_status_bad_value).
void uf6542(const tag_t* object, const int* query, int* status, int* answer);
// The 4x4 transform (rows; rotation in the upper 3x3, translation in the fourth column) that
// takes a body occurrence's prototype into the root part's coordinates: its part occurrence's;
// of a part occurrence, its own. NX_status_bad_tag for a tag that is no occurrence.
int UF_ASSEM_ask_transform_of_occ(tag_t occurrence, double transform[4][4]);
// The session's parts tidied after a read: our parts keep nothing to tidy, so the call is
// journalled and answers 0 for NX_PART_CLEANUP_READ; another mode is NX_status_bad_value.
int UF_PART_cleanup(int mode);

// --- B-rep topology graphs: a body's topology as shared nodes, checked and made into a new body.
struct UF_BREP_state_s;

// The kinds of node. A solid's or sheet's root has shells; a shell faces; a face loops; a loop
// edges, or one vertex; an edge one or two vertices (start, then end). Faces, edges and vertices
// carry geometry.
constexpr int NX_BREP_KIND_SOLID = 1;
constexpr int NX_BREP_KIND_SHEET = 2;
constexpr int NX_BREP_KIND_SHELL = 4;
constexpr int NX_BREP_KIND_FACE = 5;
constexpr int NX_BREP_KIND_LOOP = 6;
constexpr int NX_BREP_KIND_EDGE = 8;
constexpr int NX_BREP_KIND_VERTEX = 9;
// A child's orientation: along its own direction, or (an edge in a loop) against it.
constexpr int NX_BREP_FORWARD = 1;
constexpr int NX_BREP_REVERSED = -1;
// What a node's geometry is; the sense of a surface or curve: 1 along the face's normal or the
// edge's direction, 0 against it.
constexpr int NX_BREP_GEOMETRY_NONE = 0;
constexpr int NX_BREP_GEOMETRY_SURFACE = 1;
constexpr int NX_BREP_GEOMETRY_CURVE = 2;
constexpr int NX_BREP_GEOMETRY_POINT = 3;
constexpr int NX_BREP_SENSE_ALONG = 1;
constexpr int NX_BREP_SENSE_AGAINST = 0;
// The problem states these calls report (UF_BREP_state_t codes, with NX_HEAL_STATE_FIXED).
constexpr int NX_BREP_STATE_BAD_LOOP = 209;
constexpr int NX_BREP_STATE_DISJOINT_SHELL = 210;
constexpr int NX_BREP_STATE_NON_MANIFOLD = 211;
constexpr int NX_BREP_STATE_TOPOLOGY_ERROR = 212;
constexpr int NX_BREP_STATE_INVALID_GEOMETRY = 217;
constexpr int NX_BREP_STATE_VERTEX_NOT_ON_CURVE = 220;
constexpr int NX_BREP_STATE_VERTEX_NOT_ON_SURFACE = 222;
constexpr int NX_BREP_STATE_EDGE_NOT_ON_SURFACE = 223;
constexpr int NX_BREP_STATE_INCONSISTENT_GEOMETRY = 228;
constexpr int NX_BREP_STATE_GEOMETRY_FAILS_CHECKS = 229;
constexpr int NX_BREP_STATE_LAST = 229;

// A node's geometry: its kind, its sense and the kernel geometry (ours: a surface, curve or
// point of the kernel session).
struct UF_BREP_geometry_s {
    int kind = NX_BREP_GEOMETRY_NONE;
    int sense = NX_BREP_SENSE_ALONG;
    int entity = 0;
};
using UF_BREP_geometry_t = UF_BREP_geometry_s;

struct UF_BREP_topology_s;
struct UF_BREP_oriented_child_s {
    UF_BREP_topology_s* child = nullptr;
    int orientation = NX_BREP_FORWARD;
};
using UF_BREP_oriented_child_t = UF_BREP_oriented_child_s;

// A node: its kind, the NX tag of its object (the body, a face or an edge object; NULL_TAG for
// shells, loops and vertices, and in a graph the caller builds), its children, the caller's
// data, and the geometry attached to it (a graph asked of a body carries the body's own).
struct UF_BREP_topology_s {
    int type = 0;
    tag_t tag = NULL_TAG;
    int num_children = 0;
    UF_BREP_oriented_child_t* children = nullptr;
    void* user_data = nullptr;
    UF_BREP_geometry_t geometry;
};
using UF_BREP_topology_t = UF_BREP_topology_s;
// Called once per node (a shared node once) as a graph is released.
using UF_BREP_release_fn_t = void (*)(UF_BREP_topology_t* node);

// The topology graph of a solid or sheet body object: one node per kernel entity, shared where
// the kernel shares it (an edge by its two loops), every user_data null. Its geometry is a
// kernel copy of the body's, kept until the graph is released. NX_status_wrong_type for an
// object that is no solid or sheet body of a part (an occurrence included),
// NX_status_kernel_failed when the kernel refused an enquiry (nothing kept).
int UF_BREP_ask_topology(tag_t body, UF_BREP_topology_t** topology);
// The states of a graph as a body's topology (no geometry is looked at): none when the kernel
// would make the body; a loop that does not chain NX_BREP_STATE_BAD_LOOP, a shell in pieces
// NX_BREP_STATE_DISJOINT_SHELL, faces not joined at a vertex NX_BREP_STATE_NON_MANIFOLD, any
// other fault (a kind out of place, a null child) NX_BREP_STATE_TOPOLOGY_ERROR; none fixed.
// UF_free the states. An injected list "faults:C/F,..." answers the states C with flags F.
int UF_BREP_validate_topology(const UF_BREP_topology_t* topology, int* num_states,
                              UF_BREP_state_s** states);
// A new body object of the work part made from the graph (a solid's or sheet's root, or a face:
// a sheet of that face alone) by the kernel's topology builder, its nodes' geometry attached,
// then checked. *body NULL_TAG with the states that stopped it: the topology's (as validated),
// a geometry node without geometry NX_BREP_STATE_INVALID_GEOMETRY, geometry that does not fit
// (a face's NX_BREP_STATE_EDGE_NOT_ON_SURFACE, an edge's NX_BREP_STATE_VERTEX_NOT_ON_CURVE, a
// vertex's NX_BREP_STATE_VERTEX_NOT_ON_SURFACE), of the wrong kind or another session's
// NX_BREP_STATE_INCONSISTENT_GEOMETRY, refused by the geometry checks
// NX_BREP_STATE_GEOMETRY_FAILS_CHECKS, or the checker's faults as healing names them. An
// injected list "faults:C/F,..." answers those states: the body is made only when each is fixed.
// NX_status_no_work_part without a work part. UF_free the states.
int UF_BREP_make_body(const UF_BREP_topology_t* topology, tag_t* body, int* num_states,
                      UF_BREP_state_s** states);
// Releases a graph from its root. A graph asked of a body: each node handed to free_node first
// (when given), then its nodes and its kernel copy dropped. A graph the caller built: each
// distinct node handed to free_node, which must be given (NX_status_bad_value without it; a
// node of ours that is not a root also NX_status_bad_value).
int UF_BREP_release_topology(UF_BREP_topology_t* topology, UF_BREP_release_fn_t free_node);
// The geometry of a face, edge or vertex node (allocated: UF_BREP_free_geometry_data).
// NX_status_wrong_type for another kind, NX_status_not_found when it carries none.
int UF_BREP_ask_geometry(const UF_BREP_topology_t* node, UF_BREP_geometry_t** geometry);
// Attaches geometry to a face, edge or vertex node (a surface, curve or point in turn; else
// NX_status_bad_value), replacing what it had.
int UF_BREP_attach_geometry(UF_BREP_topology_t* node, const UF_BREP_geometry_t* geometry);
// NX_status_bad_value for geometry UF_BREP_ask_geometry did not give.
int UF_BREP_free_geometry_data(UF_BREP_geometry_t* geometry);
