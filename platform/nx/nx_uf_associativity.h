// The function interface of the NX stand-in, continued: what a drafting object is associated
// with, a smart point's parents and the part occurrence an exploded view's shadow stands for. The
// rules of nx_uf.h's opening hold.
#pragma once

#include "platform/nx/nx_tokens.h"

// One associativity entry of a drafting object: the object it is attached to (NULL_TAG: none),
// a second object (an intersection's), the view it was attached in and how a point is taken on
// the object (a dimension's association type, NX_DRF_ASSOC_* of nx_uf_dimensions.h).
struct UF_DRF_assoc_data_s {
    tag_t assoc_object_1 = NULL_TAG;
    tag_t assoc_object_2 = NULL_TAG;
    tag_t object_view = NULL_TAG;
    int point_type = 0;
};
using UF_DRF_assoc_data_t = UF_DRF_assoc_data_s;

// The most entries a drafting object keeps, and the most parents a point keeps (ours).
constexpr int NX_ASSOC_ENTRIES_MAX = 10000;
constexpr int NX_POINT_PARENTS_MAX = 1000;

// The associativity entries of an alive drafting object (a type nx_create_pmi_object takes): an
// associative dimension's from its associations (object, second object, view, association
// type), a label's or GD&T symbol's from its leader's object (when it has one), any other's
// those nx_set_associativity_data gave it. The entries come as kept, an object since deleted
// among them. An allocated array the caller frees with UF_free (count 0 and null for none).
// NX_status_bad_tag for a dead tag, NX_status_wrong_type for another object,
// NX_status_null_argument for a missing output.
int UF_DRF_ask_associativity_data(tag_t object, int* count, UF_DRF_assoc_data_t** entries);

// Ours, for tests: the associativity entries of a drafting object that is no associative
// dimension and no label (those answer from what they were made with), replacing any before
// (count 0 clears them). Each entry's object 1 and object 2 are NULL_TAG (none: a position, say)
// or alive objects of the drafting object's part, its view NULL_TAG or a model view of that part. NX_status_bad_tag for a dead drafting object or entry
// object or view, NX_status_wrong_type for another object (or a view that is none),
// NX_status_null_argument for entries missing with a count, NX_status_bad_value for a count
// outside 0..NX_ASSOC_ENTRIES_MAX or an object or view of another part. Nothing changes on a
// refusal.
int nx_set_associativity_data(tag_t object, int count, const UF_DRF_assoc_data_t* entries);

// Parent selectors of UF_SO_ask_parents: the faces and edges a point was made on, with whatever
// else it was made from, in the order given.
constexpr int UF_SO_ASK_FACES_AND_EDGES = 26;
// Ours: an object type a smart point may list among its parents that is no model object (its
// readers pass it over).
constexpr int NX_smart_scalar_type = 215;

// The parents of an alive point (UF_point_type) by the selector: those that are still alive or
// consumed, in the order given. An allocated array the caller frees with UF_free (count 0 and
// null for none). NX_status_bad_tag for a dead tag, NX_status_wrong_type for another object,
// NX_status_bad_value for another selector, NX_status_null_argument for a missing output.
int UF_SO_ask_parents(tag_t object, int selector, int* count, tag_t** parents);

// Ours, for tests: the parents of an alive point (replacing any before; count 0 clears them):
// alive objects of the point's part, the point itself not among them. NX_status_bad_tag for a dead
// point or parent, NX_status_wrong_type for another object, NX_status_null_argument for parents
// missing with a count, NX_status_bad_value for a count outside 0..NX_POINT_PARENTS_MAX, the
// point among its parents or a parent of another part. Nothing changes on a refusal.
int nx_set_point_parents(tag_t point, int count, const tag_t* parents);

// Ours: the other object types an annotation may be associated with: an instance seen through an
// assembly, a PMI object of the class interface; and a part occurrence's subtype that stands, in
// an exploded view, for another part occurrence (UF_ASSEM_ask_exploded_object).
constexpr int NX_instance_occurrence_type = 68;
constexpr int NX_pmi_object_type = 144;
constexpr int NX_shadow_part_occurrence_subtype = 2;

// The part occurrence that a shadow part occurrence (UF_component_type of subtype
// NX_shadow_part_occurrence_subtype, an exploded view's stand-in for a part occurrence) stands
// for. The stand-in makes no shadow part occurrences: any other alive object is
// NX_status_wrong_type, a dead tag NX_status_bad_tag, a null output NX_status_null_argument;
// *part_occ NULL_TAG on a failure.
int UF_ASSEM_ask_exploded_object(tag_t shadow, tag_t* part_occ);
