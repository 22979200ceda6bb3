// Features on solids and sheets for the NX stand-in: edge blends of constant or varying radius,
// chamfers, a sheet thickened into a solid, a solid shelled, faces offset and faces tapered.
// Each call returns 0 or a failure code of kernel_tokens.h, writes its journal line (inputs as
// passed, edge and face lists in full, and outputs), answers the faults injected under its own
// name and changes nothing when it fails: a set of edges or faces is done as one or not at all.
// The body keeps its tag; faces and edges that survive keep their tags and attributes, faces the
// feature makes carry none and are given back in new_faces (may be null). Lengths are kernel units
// (metres), angles radians; tags are those of kernel_ki.h.
//
// Every list of edges or faces names entities of one body (KI_not_in_same_body otherwise), each
// once (KI_duplicate_item); a tag of another class is KI_wrong_class. A radius, offset or
// thickness that must be positive answers KI_radius_eq_0 or KI_bad_thickness at 0 and
// KI_bad_argument below it. What the engine refuses answers the call's own failure
// (KI_blend_failed, KI_chamfer_failed, ...).
#pragma once

#include <vector>

// --- The two faces of an edge. The first face is the face of the edge's positive fin: the face
// whose loop runs along the edge in the edge's own direction; the second is the other. An edge
// of fewer than two faces is KI_edge_one_face.
int kernel_edge_faces(int edge, int* first, int* second);

// --- Blends: each edge rounded by a surface tangent to its two faces; the blend runs on along
// the edges that continue it tangentially (a rim already rounded at a corner). A set that cannot
// be blended as one fails whole (KI_blend_failed), though a part of it may succeed alone.
int kernel_blend_edges(int n_edges, const int* edges, double radius, std::vector<int>* new_faces);

// A radius varying along each edge: (t, radius) points, t from 0 at the edge's start to 1 at its
// end (along the whole run when the blend runs on), in increasing order, each radius above 0;
// the radius between them is interpolated, held at the first and last radius beyond them.
struct Kernel_Radius_Point {
    double t = 0;
    double radius = 0;
};
int kernel_blend_edges_varying(int n_edges, const int* edges, int n_points,
                               const Kernel_Radius_Point* points, std::vector<int>* new_faces);

// --- Chamfers: a flat face cut across each edge. Its legs: offset on both faces; first_offset
// on the edge's first face and second_offset on its second; or offset on the first face and
// offset * tan(angle) on the second (the angle measured from the first face, in (0, pi/2)).
int kernel_chamfer_edges(int n_edges, const int* edges, double offset, std::vector<int>* new_faces);
int kernel_chamfer_edges_two(int n_edges, const int* edges, double first_offset,
                             double second_offset, std::vector<int>* new_faces);
int kernel_chamfer_edges_angle(int n_edges, const int* edges, double offset, double angle,
                               std::vector<int>* new_faces);

// --- A sheet body made a solid between its faces offset by first_offset along their normals
// and by second_offset against them (their sum above 0, KI_bad_thickness otherwise); the
// sheet's faces go on as the solid's faces on the normal side. A solid body is KI_solid_body.
// An offset that would carry a face through its centre of curvature is KI_thicken_failed (so
// for the shell and the face offsets: KI_shell_failed, KI_face_offset_failed).
int kernel_thicken_sheet(int sheet, double first_offset, double second_offset,
                         std::vector<int>* new_faces);

// --- A solid hollowed to walls of the thickness, inward (outward for a negative thickness),
// open where the faces removed were (at least one, not all: KI_all_faces_in_body).
int kernel_shell_body(int body, int n_faces, const int* removed, double thickness,
                      std::vector<int>* new_faces);

// --- Faces of a solid moved by the distance along their outward normals (inward below 0), the
// faces around them extended or trimmed to meet them; every face keeps its tag. A distance of 0
// changes nothing.
int kernel_offset_faces(int n_faces, const int* faces, double distance);

// --- Faces of a solid tapered by the angle (in (-pi/2, pi/2)) about the neutral plane through
// origin normal to direction: each face keeps its line on the plane and turns so that, going
// along direction, it moves into the body for a positive angle (out of it for a negative one).
int kernel_draft_faces(int n_faces, const int* faces, const double origin[3],
                       const double direction[3], double angle);
