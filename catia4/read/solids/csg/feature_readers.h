// The feature readers of smart-solid primitives: thickness, shell, draft,
// transform, until, fillet, variable fillet, chamfer and macro, each making
// its psol (a macro: the ditto of a workspace) in the block, and the face
// reading they share. trasfc and traspa are the primitive's placements.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

#include <vector>

struct Feature_Read {
    int model = 1;
    int solid = 0;     // the CSG solid's identifier
    int primitive = 0; // its element number
    Transform4x3 trasfc{};
    Transform4x3 traspa{};
    int* gco_ids = nullptr;
    GCO_Block* block = nullptr;
};

// Reads the faces the primitive's picks name into the block and appends them
// to the feature information of the psol at psol_id. mode: the primitive's
// secondary type (28 draft, 32 shell, 36 until, 40 thickness).
void read_feature_faces_cat(const Feature_Read& r, int mode, int psol_id, int* status);

void read_thickness_feature_cat(const Feature_Read& r, int* gco_id, int* status);
void read_shell_feature_cat(const Feature_Read& r, int* gco_id, int* status);
void read_draft_feature_cat(const Feature_Read& r, int* gco_id, int* status);
// The draft's neutral element (an element number), taper angle and direction.
void read_draft_data_v4(const Feature_Read& r, int* neutral, double* angle, double direction[3],
                        int* status);
// The origin of the psol's feature information from a plane or a planar
// functional surface.
void read_feature_position_cat(const Feature_Read& r, int element, int psol_id, int* status);

void read_transform_feature_cat(const Feature_Read& r, int* gco_id, int* status);
// The transform type (1 rotation, 2 translation, 3 scale, 4 mirror, -1
// unknown), its number and its 12 matrix values (columns).
void read_transform_data_v4(const Feature_Read& r, int* type, int* number, double matrix[12],
                            int* status);
void read_until_feature_cat(const Feature_Read& r, int* gco_id, int* status);
// The limiting faces of an until primitive added to the limited psol.
void read_until_parent_faces_cat(const Feature_Read& r, int limited_id, int* status);

// ---- fillets, chamfers and macros (their value records join
// fillet_chamfer_list)

// The fillet's values pushed on three new stacks (0 when never made). status
// 1 when sub-record 14 cannot be read or is shorter than its counts.
void get_fillet_values_v4(int model, int primitive, int* radius_stack, int* number_stack,
                          int* edge_stack, int* status);
void read_fillet_feature_cat(const Feature_Read& r, int* gco_id, int* status);

// The emulated reads of a variable fillet. The defaults answer that the
// model holds no variable fillet data (status 1); tests feed their own.
struct Var_Fillet_Source {
    void (*fillet)(int model, int primitive, int* blocks, int* status);
    void (*block)(int model, int primitive, int block, int* constraints, int* propagation,
                  int* status);
    void (*constraint)(int model, int primitive, int block, int constraint, int* type,
                       int* definition_stack, int* radii, int* radius_stack, int* lambda_stack,
                       int* tangency_type_stack, int* tangent_stack, int* status);
};
void get_var_fillet_stub(int model, int primitive, int* blocks, int* status);
void get_var_fillet_block_stub(int model, int primitive, int block, int* constraints,
                               int* propagation, int* status);
void get_var_fillet_constraint_stub(int model, int primitive, int block, int constraint, int* type,
                                    int* definition_stack, int* radii, int* radius_stack,
                                    int* lambda_stack, int* tangency_type_stack, int* tangent_stack,
                                    int* status);
extern Var_Fillet_Source var_fillet_source;
// status -99 when every constraint is constant (the constant reader then
// reads the primitive), non-zero when the data cannot be read.
void read_var_fillet_feature_cat(const Feature_Read& r, int* gco_id, int* status);

// The chamfer's value sets: type codes, first and second values.
void get_chamfer_values_v4(int model, int primitive, int* count, std::vector<int>* types,
                           std::vector<double>* first, std::vector<double>* second, int* status);
void read_chamfer_feature_cat(const Feature_Read& r, int* gco_id, int* status);

// The macro's ditto of a workspace; with the ditto structure exploded, the
// CSG solids it brings are united. status 1 (gco id -1) for an exploded
// macro that brings no CSG solid.
// The CSG solids (he_id above 0) among the slots from first on, usage 'g',
// united in a new CSG solid when there are several: the macro's entity, or
// -1 when there is none.
int unite_macro_solids_gco(GCO_Block* block, int first, int* status);
void read_macro_feature_cat(const Feature_Read& r, int workspace, const int* entity_mask,
                            int* gco_id, int* status);
