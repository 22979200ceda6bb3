// What a history reader asks of form features and of the objects they consumed: the alive face
// or edge that stands for one a feature consumed, the edges a feature made, the parameters of
// blends and chamfers as their creators (nx_uf_forms.h) or the fixtures below left them, smart
// containers of faces and edges, the plane of a mirror set, the parameters of a datum plane
// feature, the mirror matrix, and the FLANGE fixture. The rules of nx_uf.h's opening hold
// (journalled, injectable); texts and arrays handed out come from the one allocator (UF_free).
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_forms.h"

struct uf_list_s;

// --- Alive objects. A face or edge whose label its body no longer holds (a feature consumed it)
// is not alive; it is alive again, the same tag, while its label is back (the feature that
// consumed it suppressed and the model replayed). *alive: the face (edge) object itself when it
// is alive again, else the object standing for it now (a script's answer: names one), else
// NULL_TAG. NX_status_wrong_type for an object that is no face (edge) of a body.
int UF_MODL_ask_alive_edge(tag_t edge, tag_t* alive);
int UF_MODL_ask_alive_face(tag_t face, tag_t* alive);
// A new list (UF_MODL_delete_list it) of the edges of its body that the feature made, in the
// body's order; an empty list when it made none.
int UF_MODL_ask_feat_edges(tag_t feature, uf_list_s** edges);

// --- Blends and chamfers made by their creators (nx_uf_forms.h) or as features as data given
// their data by the fixtures below. edit must be NX_PARMS_EDIT (NX_status_bad_value otherwise):
// a made feature's texts it applies answer as the "name=formula" of the expression they name,
// as it reads now (a plain formula as given), the rest as given. NX_status_wrong_type for a
// feature of another kind, NX_status_not_found for one as data whose data was never set.
// A blend's (NX_FEATURE_BLEND) radius text (its default radius of an edge blend).
int UF_MODL_ask_blend_parms(tag_t feature, int edit, char** radius);
// A blend's edge blend data: the default radius text, flags, options and tolerance it was made
// with, and its edges (each its edge, cliff edge or NULL_TAG, two texts, radius points). A blend
// of UF_MODL_create_blend: its radius, flags 0, one entry per edge, without points or cliff edge.
// A made blend's edges are its blend edge reference parents in order (an edge it consumed keeps
// its tag), or, when they are not one an edge it blends, the edges of its body by label. data->edges and each edge's points come from the
// one allocator (UF_free each; null for none); a text longer than its buffer holds
// (NX_EXPRESSION_TEXT_MAX) answers NX_status_bad_value with nothing handed out.
int UF_MODL_ask_edge_blend(tag_t feature, UF_MODL_edge_blend_data_s* data);
// A face blend's (NX_FEATURE_FACE_BLEND) data and its limits; radius from the one allocator.
struct UF_MODL_blend_face_data_s {
    char* radius = nullptr;
    // The faces joined, as its reference parents list them: a face each, a face container its
    // members.
    int face_count = 0;
};
struct UF_MODL_blend_face_limits_s {
    int limit_count = 0; // limits are not kept: always 0
};
int UF_MODL_ask_blend_face_data(tag_t feature, UF_MODL_blend_face_data_s* data,
                                UF_MODL_blend_face_limits_s* limits);
// A chamfer's subtype (NX_CHAMFER_*) and its three texts (each allocated): those its subtype
// applies as their expressions read now, the others as given.
int UF_MODL_ask_chamfer_parms(tag_t feature, int edit, int* subtype, char** offset1, char** offset2,
                              char** angle);
// Ours, for tests: the blend, face blend or chamfer data of a feature as data (nx_create_feature)
// of that kind, kept as given and saved with its part; NX_status_wrong_type for a made feature or
// another kind. NX_status_bad_value for a text longer than NX_EXPRESSION_TEXT_MAX (a buffer
// without its end), a count below 0 or a list missing, a parameter outside 0..1 or a tolerance
// not finite, a subtype other than NX_CHAMFER_*; each edge and cliff edge (NULL_TAG none) an edge
// of the feature's part, alive or consumed by a feature.
int nx_set_edge_blend_data(tag_t feature, const UF_MODL_edge_blend_data_s* data);
int nx_set_face_blend_data(tag_t feature, const char* radius);
int nx_set_chamfer_data(tag_t feature, int subtype, const char* offset1, const char* offset2,
                        const char* angle);

// --- Smart containers (UF_smart_container_type): faces or edges collected by rules. The
// container's rule count and its members (faces of bodies, or edges), in order.
int UF_MODL_ask_smart_face_container(tag_t container, int* rule_count, tag_t** faces,
                                     int* face_count);
int UF_MODL_ask_smart_wireframe_container(tag_t container, int* rule_count, tag_t** edges,
                                          int* edge_count);
// NX_status_wrong_type for another object or a container of the other subtype.
// Ours, for tests: a container of the work part (subtype NX_SMART_FACE_CONTAINER of faces,
// NX_SMART_WIREFRAME_CONTAINER of edges of its bodies, alive or consumed by a feature (as they
// were), each once; NX_status_wrong_type for
// another object, NX_status_bad_value for a member twice or a bad subtype or count) with the rule
// count (0 or more) and members; saved with its part. A feature as data may name it among its
// reference parents.
int nx_create_smart_container(int subtype, int rule_count, const tag_t* members, int count,
                              tag_t* container);

// --- Mirror sets, datum planes, the mirror matrix.
// The plane object a mirror set mirrors in (a datum plane), NX_status_not_found when none (or it
// was deleted since), NX_status_wrong_type for a feature that is no mirror set.
int UF_MODL_ask_plane_of_mirror_set(tag_t set, tag_t* plane);
// Ours, for tests: the mirror set's plane (a datum plane of its part, else NX_status_wrong_type),
// saved with the set.
int nx_set_mirror_set_plane(tag_t set, tag_t plane);
// A DATUM_PLANE feature's plane (the first datum plane among its objects; NX_status_not_found
// when none): origin and unit normal; its offset and angle texts (from the one allocator, ""
// when it has none, as a fixed plane has). NX_status_wrong_type for another kind of feature.
// A datum plane of a DATUM_CSYS feature is read through UF_CSYS_ask_matrix_of_object instead.
int UF_MODL_ask_datum_plane_parms(tag_t feature, double origin[3], double normal[3], char** offset,
                                  char** angle);
// The 4x4 row-major matrix of the mirror in the plane through origin with the normal (made
// unit; a zero one refused with NX_status_bad_value): I - 2nn^T, translation 2(n.o)n in values
// 3, 7 and 11, last row 0 0 0 1.
int UF_MTX4_mirror(const double origin[3], const double normal[3], double matrix[16]);

// --- Feature sets (NX_FEATURE_SET), ours for tests: a feature of the work part whose members,
// alive features of that part (nested sets among them), each once, at least one, are its parent
// features (UF_MODL_ask_feat_relatives: a member has the set among its children). It makes no
// body and no object, and goes with a member that is suppressed or deleted. Saved as its
// feature record's inputs. NX_status_bad_value for a member that is none of these, nothing
// made.
int nx_create_feature_set(const tag_t* members, int count, tag_t* set);

// --- FLANGE (NX_FEATURE_FLANGE), ours for tests: the planar attachment face of a solid body of
// the work part (any other object NX_status_wrong_type) swept along its outward normal by the
// height text (a formula or "name=formula", as the form features' texts; not above 0
// NX_status_bad_value) and united with the body in place, a modelling feature replayed as the
// others; the faces it adds are its faces (a side in the plane of a face of the body merges
// with it and stays that face), the attachment face its reference parent ("Attachment Face f "
// and the name of the face's feature), consumed while it is active. Nothing made on a failure.
int nx_create_flange(tag_t attachment_face, const char* height, tag_t* feature);
