// Facetting of one B-rep face into a facetted surface record, face by face on
// its base surface.
#pragma once

struct GCO_Block;
struct OGL_Fsurf;

// Appends the facets of face face_id to fsurf (the caller owns and frees it).
// -1 when the slot is not a face, or when the face cannot be prepared for
// facetting. The facetting pipeline is not built yet: every face answers -1,
// and the record is left as it was.
int create_face_ogl_facets(GCO_Block* block, int face_id, OGL_Fsurf* fsurf);
