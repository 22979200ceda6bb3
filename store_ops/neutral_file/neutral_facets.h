// The facet section of the neutral file: the facetted surfaces of the model (faces of solids,
// surfaces, pipe primitives, facetted solids), two records per item (fine and coarse), after the
// last entity frame when facet_section_on is set.
#pragma once

#include "geometry/facets/ogl_fsurf.h"

struct GcoFileWriter;
struct GCO_Block;

constexpr const char* KVN_FACET_SECTION_TAG = "KWL OGL ";
constexpr int KVN_FACET_SECTION_FORM = 1;
constexpr int KVN_FSURF_FORM = 1;
// The faceting mode of the section: records in pairs, fine then coarse.
constexpr int OGL_FSURF_PAIRS = 1;

// What the section asks of the faceting services.
struct Ogl_Facet_Services {
    // Number n of facetted items of the block, each item's first index stored in its slot's
    // tg_id; -1 on failure.
    int (*count)(GCO_Block* block);
    // Fills the records (mode OGL_FSURF_PAIRS: 2n records, fine and coarse); 0, or non-zero.
    int (*build)(GCO_Block* block, int mode, OGL_Fsurf** fsurfs, int n);
    // The box of every point of the records.
    void (*bounds)(OGL_Fsurf* const* fsurfs, int n, Box3* box);
};
// The services in use (by default the faceting of the model's geometry); a null argument
// restores the default.
void set_ogl_facet_services(const Ogl_Facet_Services* services);

// Every slot's tg_id to -1, then the records of the block's facetted items: the number of records
// (2n) with *fsurfs an array of pointers into one block of records, or -1 (nothing allocated is
// left behind) after the faceting failed or memory ran out.
int build_ogl_fsurf_section(GCO_Block* block, OGL_Fsurf*** fsurfs);
// Releases what build_ogl_fsurf_section made; *fsurfs becomes null.
void free_ogl_fsurf_section(OGL_Fsurf*** fsurfs, int n);

// One record: form, point count, facet count, points, (u,v) pairs, facets.
void put_ogl_fsurf(GcoFileWriter* w, const OGL_Fsurf* fsurf, int* status);
// The section: a new line, the tag, the form, the record count and the records.
void put_ogl_fsurf_section(GcoFileWriter* w, OGL_Fsurf* const* fsurfs, int n, int* status);
