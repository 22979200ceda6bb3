// The face writer: one ZID face (type 25) as a CATIA V4 face element, with
// its surface as a surface element, the 3D curves of its edges as curve
// elements (or only proven writable), one edge element per face edge and the
// face element over them (edge_curves.h, edge_elements.h, face_scan.h,
// face_elements.h). The entity dispatch calls it for free faces (member 0),
// the skin and solid writers for theirs.
//
// In a solid-writing mode made positive by the solid writer (2: both copies,
// 3: the solid copies only) every face and edge has its solid copy; with
// "create_edge_curves" or in those modes edges are linked through their curve
// elements, else straight to their mate edges (GCO_Edge catia_edge and
// catia_curve per face side).
#pragma once

#include <cstdint>

#include "maths/vecmath.h"

struct GCO_Block;

// What the face writer keeps between faces: the last face's box and point
// (its centre, then in the solid modes' check entry its inside point), and
// the sum of the face centres the skin and solid writers read and reset.
struct Catia_Face_Writer_State {
    Box3 box{};
    double point[3] = {};
    double centre_sum[3] = {};
};
extern Catia_Face_Writer_State catia_face_writer_state;

// Failure codes beside those of the encoders and the face element.
enum Catia_Face_Status {
    CATIA_FACE_FAILED = -1,           // bad ids, continuity, scan data, written-curve table
    CATIA_FACE_CURVE_NOT_WRITABLE = 1 // an edge curve failed its check
};

// Writes the face: element and solide_element get the copies' numbers (0 when
// not written). The face's layer is made current; a face not visible, or any
// face in a positive solid-writing mode or written as a member with
// "create_edge_curves", has its ordinary copy hidden ("Warning failed to
// noshow face entity\n" and the hiding status when that fails). 0 or the
// first failure's code.
int wr_face_catia(int model, GCO_Block* block, int face_id, int member, int32_t* element,
                  int32_t* solide_element);

// The work of wr_face_catia, without the layer, the surface display and the
// hiding of the face.
int create_face_catia(int model, GCO_Block* block, int face_id, int member, int32_t face[2]);
