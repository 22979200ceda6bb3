// The solid writers the entity dispatch calls: faces, B-rep solids, open
// solids (skins), facetted solids and routed primitives. They are the solid
// writers of catia4/write/solids (face_writer.h, solid_writer.h,
// skin_writer.h, polyhedral_solids.h, routed_solids.cpp).
#pragma once

#include <cstdint>

struct GCO_Block;
struct GCO_Data;

// The face writer (catia4/write/solids/faces/face_writer.h).
int wr_face_catia(int model, GCO_Block* block, int gco_id, int member, int32_t* element,
                  int32_t* solide_element);
// A B-rep solid (type 26) as a volume, and in the solide modes a solid
// element over it (solids/solid_writer.h). 0 with the solid or volume
// element; -1 (its working lists), -5 (a face failed: a skin of the others)
// and -99 (no volume) leave *element untouched; another status is the solid
// element's, with the volume as *element.
int WR_solide_CATIA(int context, GCO_Block* block, int gco_id, int32_t* element);
// An open solid (type 27) as faces and skins (solids/skin_writer.h): 0 with
// the last element written, or -1 when anything failed (*element untouched).
int write_open_solid_catia(int context, GCO_Block* block, int gco_id, int32_t* element);
// An fsol (type 28) as a polyhedral solid (solids/polyhedral_solids.h): 0
// with the solid element, or its failure (*element untouched).
int write_fsol_catia(int context, GCO_Data* slot, int32_t* element);
// A routed primitive (psol of sub type 6 rotational sweep, 7 pipe, 8 linear
// sweep) converted to a B-rep solid in a block of its own, prepared there
// (brep_preparation.h) and written from its slot 0 by the solid writer, or by
// the facetted solid writer when the planar fix made it one. No result: the
// element number tells (above 0 when written); nothing is written with
// "no_routed", for another sub type ("PRIM SOLID : gco sub type [%d] not
// supported\n"), a failed conversion or an invalid B-rep.
void write_routed_solid_catia(int context, GCO_Block* block, int gco_id, int32_t* element);

// The faces the last B-rep solid written with "split_brep" left as elements of
// their own (0 after any other write): the solid writer sets it, and the
// dispatch counts them as written, since such a solid has no element of its own.
extern int catia_split_brep_faces;

// The writers the dispatch calls (the functions above by default).
struct Catia_Solid_Writers {
    int (*face)(int, GCO_Block*, int, int, int32_t*, int32_t*) = wr_face_catia;
    int (*solide)(int, GCO_Block*, int, int32_t*) = WR_solide_CATIA;
    int (*open_solid)(int, GCO_Block*, int, int32_t*) = write_open_solid_catia;
    int (*fsol)(int, GCO_Data*, int32_t*) = write_fsol_catia;
    void (*routed)(int, GCO_Block*, int, int32_t*) = write_routed_solid_catia;
};
extern Catia_Solid_Writers catia_solid_writers;
