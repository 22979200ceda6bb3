// The solid writers the entity dispatch calls: faces, B-rep solids, open
// solids (skins), facetted solids and routed primitives. They come with the
// solid writers of catia4/write/solids (the face writer is there:
// solids/face_writer.h); until the others are built each of their entries
// writes nothing and gives its own failure, so that no solid passes for
// written.
#pragma once

#include <cstdint>

struct GCO_Block;
struct GCO_Data;

// The face writer (catia4/write/solids/face_writer.h).
int wr_face_catia(int model, GCO_Block* block, int gco_id, int member, int32_t* element,
                  int32_t* solide_element);
// Until built: -1 (the working lists), nothing written, *element untouched.
int WR_solide_CATIA(int context, GCO_Block* block, int gco_id, int32_t* element);
// Until built: -1, *element untouched.
int write_open_solid_catia(int context, GCO_Data* slots, int gco_id, int32_t* element);
// Until built: -1 (a non-zero status), *element untouched.
int write_fsol_catia(int context, GCO_Data* slot, int32_t* element);
// No result: the element number tells (above 0 when written). Until built it
// stays as it was.
void write_routed_solid_catia(int context, GCO_Block* block, int gco_id, int32_t* element);

// The writers the dispatch calls (the functions above by default).
struct Catia_Solid_Writers {
    int (*face)(int, GCO_Block*, int, int, int32_t*, int32_t*) = wr_face_catia;
    int (*solide)(int, GCO_Block*, int, int32_t*) = WR_solide_CATIA;
    int (*open_solid)(int, GCO_Data*, int, int32_t*) = write_open_solid_catia;
    int (*fsol)(int, GCO_Data*, int32_t*) = write_fsol_catia;
    void (*routed)(int, GCO_Block*, int, int32_t*) = write_routed_solid_catia;
};
extern Catia_Solid_Writers catia_solid_writers;
