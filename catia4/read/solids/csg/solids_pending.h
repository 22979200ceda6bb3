// Stand-ins for the readers and state of the smart-solid reader that the CSG
// road calls and that come with other work: the history map, the walk's position,
// the fillet and chamfer value list, the feature readers and their
// post-processing of the smart-solid readers. Each carries the name of what it
// stands for with "_pending" and answers as a model without that reader would:
// the reader's failure, no map, nothing to divide. Wiring the real ones in is
// a matter of dropping the suffix.
#pragma once

#include "geometry/vecmath.h"

struct GCO_Block;

// ---- smart-solid side
// No map: status 2001 (not a smart solid), *slot_map null, *updated 1.
void build_history_map_pending(int model, int solid, int** slot_map, int* updated, int* status);
void print_history_table_pending(int model, int solid, int n, const int* history,
                                 const int* slot_map);
void free_history_map_pending();
// The walk's position while a primitive operand is read: 3 x the step's index and the operand.
void set_history_position_pending(int step_base, int operand);
// Empties and frees the fillet and chamfer values of the solid read last.
void clear_fillet_chamfer_list_pending();
// Division of fillets, chamfers and thicknesses with several values: nothing to divide.
void split_fillet_chamfer_operations_pending(GCO_Block* block, int csol_id);
void split_thickness_operations_pending(GCO_Block* block, int csol_id);
// The emulated primitive queries: no identifier, every primitive active.
void get_primitive_ident_stub_pending(int model, int solid, int primitive, int* length,
                                      char* buffer, int* status);
void get_primitive_active_stub_pending(int model, int primitive, int* active, int* status);

// Feature readers: status -1 (the primitive is unsupported until they come).
struct Csg_Feature_Call_V4 {
    int model = 0, solid = 0, primitive = 0;
    Transform4x3 trasfc{}, traspa{};
    int* gco_ids = nullptr;
    GCO_Block* block = nullptr;
    int* next = nullptr;
    int* gco_id = nullptr; // out
};
void read_fillet_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_var_fillet_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_draft_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_chamfer_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_shell_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_thickness_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_transform_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
void read_until_feature_cat_pending(const Csg_Feature_Call_V4& c, int* status);
// The until's limiting faces joined to the limited primitive at limited_id.
void read_until_parent_faces_cat_pending(int model, int solid, int until,
                                         const unsigned char trasfc[96],
                                         const unsigned char traspa[96], int* gco_ids,
                                         GCO_Block* block, int limited_id, int* status);
// A macro: the workspace and the saved entity mask besides.
void read_macro_feature_cat_pending(const Csg_Feature_Call_V4& c, int workspace,
                                    const int* saved_mask, int* status);
