// Facet models asked back, and a solid faceted into a new model. A facet id is its place in
// its model (0, 1 ...); a facet face id is the place of the solid's face in the solid's face
// order when the model was made (imported models have no facet faces). Every call writes its
// journal line and answers the faults injected under its name.
#pragma once

#include "platform/nx/nx_uf_attributes.h"

// The number of facets of the model.
int UF_FACET_ask_n_facets_in_model(tag_t model, int* count);
// *facet_id: NX_FACET_CYCLE_END starts, and comes back after the last facet; any id that is no
// facet of the model is refused (NX_status_bad_value).
int UF_FACET_cycle_facets(tag_t model, int* facet_id);
int UF_FACET_ask_num_verts_in_facet(tag_t model, int facet_id, int* count);
// The facet's vertices into the caller's array, which holds one entry per vertex that
// UF_FACET_ask_num_verts_in_facet gives.
int UF_FACET_ask_vertices_of_facet(tag_t model, int facet_id, int* count, double vertices[][3]);
// One normal per vertex: those stored with the facet, else the facet's own unit normal (its
// vertices anticlockwise) at each.
int UF_FACET_ask_normals_of_facet(tag_t model, int facet_id, int* count, double normals[][3]);

// The facet faces of the model (0 for an imported model).
int UF_FACET_ask_num_faces(tag_t model, int* count);
// The solid the model was faceted from while it is alive, else NULL_TAG.
int UF_FACET_ask_available_solid(tag_t model, tag_t* solid);
// The solid the model was faceted from (alive or not), or NULL_TAG.
int UF_FACET_ask_solid_of_model(tag_t model, tag_t* solid);
// The alive models faceted from the solid, in creation order (allocated: UF_free; null when
// none).
int UF_FACET_ask_models_of_solid(tag_t solid, int* count, tag_t** models);

// The solid body's faces meshed by the kernel into a new finished model of the solid's part:
// a facet face per face in the solid's face order, facets of at most max_facet_edges vertices,
// within the tolerances when specified (else NX_FACET_DEFAULT_CHORD part units and
// NX_FACET_DEFAULT_ANGLE radians); with store_face_tags the model keeps each facet face's face,
// for UF_FACET_ask_face_id_of_solid_face. Null parameters take the session's defaults. A
// refusal of the kernel is NX_status_kernel_failed and leaves no model.
int UF_FACET_facet_solid(tag_t solid, const UF_FACET_parameters_s* parameters, tag_t* model);
// The facet face id of a face of the model's solid; refused (NX_status_bad_value) when the model
// kept no face tags or the face is not one of them.
int UF_FACET_ask_face_id_of_solid_face(tag_t model, tag_t face, int* face_id);
int UF_FACET_ask_num_facets_in_face(tag_t model, int face_id, int* count);
// As UF_FACET_cycle_facets over the facets of one facet face.
int UF_FACET_cycle_facets_in_face(tag_t model, int face_id, int* facet_id);
