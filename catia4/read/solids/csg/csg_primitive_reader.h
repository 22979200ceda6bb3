// The primitive reader of the CSG road: one primitive of a CATIA V4 CSG
// solid into the gco block, by a table of kind readers, with its placements,
// its identifier (TAG) and its colour (COLOUR).
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;

// What a kind reader is given and gives back.
struct Csg_Primitive_Call_V4 {
    int model = 0, solid = 0, primitive = 0;
    int workspace = 0;                 // macros only
    const int* saved_mask = nullptr;   // macros only
    int colour = 0;                    // the primitive's colour index
    unsigned char raw_trasfc[96] = {}; // as get_primitive_data_v4 delivers them
    unsigned char raw_traspa[96] = {};
    Transform4x3 trasfc{}, traspa{};
    int* gco_ids = nullptr;
    GCO_Block* block = nullptr;
    int* next = nullptr; // the next free gco id; readers append there and raise it
    int gco_id = 0;      // in: the primitive read before; out: the primitive's entity, 0 none
    int status = 0;
};
using Csg_Kind_Reader_V4 = void (*)(Csg_Primitive_Call_V4& c);

// The reader of a primitive kind code; null for a code outside the table.
Csg_Kind_Reader_V4 csg_kind_reader_v4(int kind);
// Replaces the reader of a kind in the table (the previous one returned):
// tests stand a reader of their own in for a kind.
Csg_Kind_Reader_V4 set_csg_kind_reader_v4(int kind, Csg_Kind_Reader_V4 reader);

// The skin a skin primitive names: its element and primary type, or type 35
// (no skin) when the primitive's entry has no extra pointer. third and status 0.
void get_primitive_skin_v4(int model, int solid, int primitive, int* skin, int* skin_type,
                           int* third, int* status);
constexpr int NO_SKIN_TYPE = 35;

// Reads the primitive (a CATIA id) of the solid into slots from *next on.
// *type: its kind code; *gco_id: in, the primitive read before; out, the
// entity made for it (0 for none); *status 0, or the failure after its message.
void read_csg_primitive_cat(int model, int solid, int primitive, int workspace,
                            const int* saved_mask, int* gco_ids, GCO_Block* block, int* next,
                            int* type, int* gco_id, int* status);

// The readers the skin and close kinds call, by their arguments; tests stand
// readers of their own in.
struct Csg_Primitive_Services_V4 {
    int (*skin)(int model, int skin, int inside_skd, int colour, int colour_defaulted, int type,
                int* gco_ids, GCO_Block* block, int* next, double* accumulator);
    void (*close)(int model, int solid, int primitive, const Transform4x3& trasfc,
                  const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                  int* import_request, int* ier);
    void (*import)(int model, int solid, int primitive, const Transform4x3& trasfc,
                   const Transform4x3& traspa, int placed, int* gco_ids, GCO_Block* block,
                   int* next, int* result_id, int* ier);
};
extern Csg_Primitive_Services_V4 csg_primitive_services_v4;
// The services as a read uses them.
Csg_Primitive_Services_V4 default_csg_primitive_services_v4();

// KW_CATIA_VAR_FILL, read when a CSG read starts: fillets tried as variable fillets first.
extern bool csg_var_fill_v4;
