// The steps of the face writer (face_writer.h), over one face's job.
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/solids/faces/face_scan.h"
#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;
struct GCO_Face;

struct Face_Job {
    int model = 0;
    GCO_Block* block = nullptr;
    int face_id = 0;
    int member = 0;
    GCO_Data* slot = nullptr;
    GCO_Face* face = nullptr;
    int surface_id = 0;
    bool plane = false;
    int32_t surface[2] = {0, 0};
    int patches_u = 1, patches_v = 1;
    int edge_total = 0;          // E: the face's edges over all loops
    std::vector<int32_t> edges;  // 2E: ordinary copies, then the solid copies
    std::vector<int> loop_edges; // edges written per loop
    int written = 0;             // j
    std::vector<Catia_Scan_Item> scan;
};

// The source label and the face's he_id in messages.
const char* face_label();

// Every id the face leads to names a slot of the block of the right kind: 0,
// or -1 after a line naming the first that does not.
int check_face_ids_catia(const Face_Job& job);

// The edges of the face, loop by loop (step 11 of the face writer): 0 or the
// first failure's code.
int write_face_edges_catia(Face_Job& job);

// The identifier of an element as text (converted from EBCDIC in the
// mainframe flavour), at most 79 characters; empty when it has none.
void element_ident_text_catia(int32_t element, char text[80]);

// The surface-check file entry of a written face (normal or solid form).
void write_face_check_entry_catia(const Face_Job& job, const int32_t face[2]);
