// Feature primitives of a CSG solid written as NX features or bodies: the dispatcher by
// primitive kind, the analytic creators (sphere, block, cylinder, cone, torus) and the pyramid.
#pragma once

#include "nx/write/features/csg_features.h"

struct GCO_Data;

// The primitive that operand `operand` (0 or 1) of the record names: its solid bodies into
// *count and *tags (malloc'd, the caller's), its features into the record's feature list of that
// operand, its label and feature name into the caller's buffers (CSG_LABEL_SIZE and
// CSG_FEATURE_NAME_SIZE bytes). 0, an NX status or -1.
int wr_primitive_ug(GCO_Data* slots, int* entity_count, Csg_Operation_Record* record, int operand,
                    char* label, char* feature_name, int* count, tag_t** tags);

// The analytic creators: the last feature made (a Parasolid body for a block that is not
// orthogonal, *parasolid then 1) into *tag. 0, an NX status or -1.
int create_sphere_feature_ug(GCO_Data slot, tag_t* tag);
int create_block_feature_ug(GCO_Data slot, tag_t* tag, int* parasolid);
int create_cylinder_feature_ug(GCO_Data slot, tag_t* tag);
int create_cone_feature_ug(GCO_Data slot, tag_t* tag);
int create_torus_feature_ug(GCO_Data slot, tag_t* tag);

// The pyramid as a B-rep solid through the kernel: its NX body into *tag. slots holds
// entity_count slots, which bound the base curves' ids. 0, -1 or the solid writer's status.
int create_pyramid_solid_ug(GCO_Data slot, GCO_Data* slots, int entity_count, tag_t* tag);
