// What a created model annotation gets after it is made: the source's annotation names and datum
// references as NX attributes, and on request its check against the source's PMI polyline data
// and points that show its stored extents.
#pragma once

#include "platform/nx/nx_tokens.h"

struct Dim3d_Plane;
struct GCO_Data;
struct GCO_Dimension2;

// "annotation_name" (from the source's annotation name), "annotation_user_name" (user name),
// then for every datum that names a source entity "Associated_step_entity_name" ("..._<n>" from 1
// with two or more datums) = "#<he_id>", and with the entity-type marker "Associated_entity_type"
// of the last such datum. NX failures are reported and do not stop the others.
void assign_dim3d_names_ug(GCO_Data* slots, int id, const GCO_Dimension2& dimension, tag_t tag);

// With pmi_attr: the created annotation measured against the source's PMI polyline length and
// centre (a point at the centre with KW_PLOT_DIM_COG_PT) and the PMI attributes copied. With
// KW_PLOT_DIM_EXTENT_PTS: points at the corners of the stored dimension and frame extents, in
// the model by the annotation plane. Nothing here changes the result of the write.
void check_created_dim3d_ug(GCO_Data* slots, int id, const Dim3d_Plane& plane, tag_t tag);
