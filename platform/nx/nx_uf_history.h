// The function interface of the NX stand-in, continued: what reading a body through its feature
// history asks of features: placement, parameters and expressions of a feature, the part's
// expressions, instance sets and mirror sets. Suppression (nx_uf_reading.h) takes a feature's
// dependants with it; relatives (nx_uf_datums.h) and reference parents answer what the creators
// made. The rules of nx_uf.h's opening hold (journalled, injectable, UF_free what is handed out).
#pragma once

#include "platform/nx/nx_uf.h"

// --- Placement: a feature's X and Y directions and its location as it was made (block: corner,
// the WCS X and Y; cylinder, cone: base centre, X the axis; sphere: centre; placed features:
// location, X into the body, Y the length direction; an instance: its master's, moved to its
// place; a circular instance set: the axis point, X
// the axis; a linear instance set: no location, X and Y the WCS axes it was made along; a kind
// made along one axis answers as Y the absolute axis least along X, made square).
// NX_status_no_feature_direction (no directions) and NX_status_no_feature_location (no location)
// for a feature made without one.
int UF_MODL_ask_feat_direction(tag_t feature, double x_dir[3], double y_dir[3]);
int UF_MODL_ask_feat_location(tag_t feature, double location[3]);
// The expressions of the feature, in the order it made them (UF_free the array; null for none).
int UF_MODL_ask_exps_of_feature(tag_t feature, int* count, tag_t** expressions);
// The expressions of the part, in creation order (UF_free the array; null for none).
int UF_MODL_ask_exps_of_part(tag_t part, int* count, tag_t** expressions);

// --- Primitive parameters: edit NX_PARMS_EDIT gives each as its expression's "name=formula"
// text as it reads now (UF_free each); a parameter given as a plain formula has no expression of
// its own and answers that formula; the cone's half angle (degrees) is computed from its sizes.
// NX_status_wrong_type for a feature of another kind (or one made as data), NX_status_bad_value
// for another edit flag.
constexpr int NX_PARMS_EDIT = 1;
int UF_MODL_ask_cylinder_parms(tag_t feature, int edit, char** diameter, char** height);
int UF_MODL_ask_sphere_parms(tag_t feature, int edit, char** diameter);
int UF_MODL_ask_cone_parms(tag_t feature, int edit, char** base_diameter, char** top_diameter,
                           char** height, char** half_angle);
int UF_MODL_ask_block_parms(tag_t feature, int edit, char* sizes[3]);

// --- Instance sets: the set an instance feature belongs to (NX_status_wrong_type for a feature
// that is no NX_FEATURE_INSTANCE, NX_status_not_found for one of no alive set), and the set's
// alive instances in creation order (a new list: UF_MODL_delete_list it; NX_status_wrong_type
// for a feature that is no instance set). An instance is named "INSTANCE[k](n)/" and its
// master's name, k its place in that list from 0, n its own number as in "KIND(n)". Instance [0]
// is the master at its own place: it takes the master's position in UF_MODL_ask_body_feats (the
// master is not listed on its own) and goes and comes with the master in suppression; every
// instance answers the master's placement moved to its place.
int UF_MODL_ask_instance_iset(tag_t instance, tag_t* iset);
int UF_MODL_ask_instance(tag_t iset, uf_list_p_t* instances);

// --- Mirror sets (NX_FEATURE_MIRROR_SET): the features a set mirrors, the features it made (its
// members; of an instance set, its instances), and the instance and mirror sets a feature is a
// member of, in creation order (UF_free each array; null for none). NX_status_wrong_type for a
// feature that is no set of the kind asked.
int UF_MODL_ask_features_of_mirror_set(tag_t set, tag_t** features, int* count);
int UF_MODL_ask_all_members_of_set(tag_t set, tag_t** members, int* count);
int UF_MODL_ask_sets_of_member(tag_t member, tag_t** sets, int* count);
// Ours, for tests: a MIRROR_SET feature of the work part over alive features of one solid body,
// none a set: the mirrored features (its parents) and the members it made (its children), each
// once over both lists, counts above 0, every member made after every mirrored feature
// (NX_status_bad_value otherwise; NX_status_wrong_type for an object that is no such feature).
// It changes no body; saved with the part.
int nx_create_mirror_set(const tag_t* mirrored, int mirrored_count, const tag_t* members,
                         int member_count, tag_t* set);

// --- Deletion of features: the listed features and every feature built on one of them leave
// their bodies' feature lists and the part's history, the model replayed without them (a deleted
// Boolean's tool is a body of its own again); their records stay, not alive, until the part
// closes, and an undo mark set before brings them back. NX_status_null_argument or
// NX_status_bad_value for a bad list, the status of the first item that is no alive feature, or
// that of a replay that fails: nothing changes.
int UF_MODL_delete_feature(uf_list_p_t features);
