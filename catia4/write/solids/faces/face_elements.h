// Face elements: a Data record (T3) and an Index entry (T5) per copy, over the
// edge elements of the face's loops.
//
// Data record of the ordinary copy, sub-records in order: 1 the identifier
// ("*FAC" and the face counter, or the kept name); 2 the loop table (halfword
// loop count, one halfword per loop with its edges written, zero halfwords to
// whole doublewords); 32 the boundary scan data (face_scan.h; left out
// without items or with QOV_DONT_INCLUDE_SR32); 4 the identifier display at
// the face centre (STDFACE AUTOID); 177 the shading (STDFACE DISPMODE with
// BOUNDSHO or ISOSHO); 173 the display body; 44 the pending view visibility
// block (when not empty). The solid copy: 2 the loop table, 180 the face box
// widened by 0.02 mm as IEEE singles, 32 the scan data.
//
// Index entry: 40 + 4R bytes (R the edge references rounded up to even), type
// 6 and 1 (ordinary) or 0 (solid copy), the references' Index addresses from
// byte 40. Each referenced edge's use count (its entry's bytes 34-35) rises
// by one.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/solids/faces/face_scan.h"
#include "maths/vecmath.h"

enum Catia_Face_Element_Status {
    CATIA_FACE_NO_EDGES = 2000,         // no loops, or none written in the first loop
    CATIA_FACE_EDGE_ENTRY_UNREAD = 951, // an edge's Index address (T3)
    CATIA_FACE_EDGE_COUNT_UNREAD = 952,
    CATIA_FACE_EDGE_COUNT_UNWRITTEN = 953
};

constexpr int CATIA_FACE_ENTRY_TYPE = 6;

struct Catia_Face_Element_Input {
    int loops = 0;
    const int* loop_edges = nullptr; // edges written per loop
    // The edge elements: the R ordinary copies, then the R solid copies.
    const int32_t* edges = nullptr;
    const std::vector<Catia_Scan_Item>* scan = nullptr;
    double centre[3] = {}; // the identifier display's position
    Box3 box{};            // the face box of the solid copy
    bool shading = false;  // the display body's shading word (a free face with DISPMODE)
};

// Writes the face's copies as the solid-writing mode asks; element[0] the
// ordinary copy's number, element[1] the solid copy's (0 when not written).
// 0, 2000, 1001, 1002, 1 (a record), 3 (an entry), 951-953, 4 or the list's
// status.
int put_face_element_catia(const Catia_Face_Element_Input& in, int32_t element[2]);
