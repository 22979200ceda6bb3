// Reading user attributes through an iterator, and setting the date/time and reference kinds.
// Part of the function interface (included from nx_uf.h); the same conventions hold: a journal
// line per call, a status for a null pointer or a stale tag, nothing changed on failure, and
// texts handed out from the one allocator.
#pragma once

#include "platform/nx/nx_tokens.h"

// What an iteration visits, and where it stands. Fill it with UF_ATTR_init_user_attribute_iterator.
struct UF_ATTR_iterator_s {
    logical unset = 0;  // also visit attributes without a value (the null kind)
    logical system = 0; // ours: also visit system attributes (the store keeps none of them yet)
    // Ours, kept by the calls: the object iterated and the position of the next attribute.
    tag_t object = NULL_TAG;
    int next = 0;
};
using UF_ATTR_iterator_t = UF_ATTR_iterator_s;
using UF_ATTR_iterator_p_t = UF_ATTR_iterator_s*;

// One attribute. title and, for a string or reference, value.value.string are allocated: give
// them back with UF_ATTR_free_user_attribute_info_strings.
struct UF_ATTR_info_s {
    char* title = nullptr;
    int type = 0; // UF_ATTR_integer .. UF_ATTR_string, UF_ATTR_reference
    UF_ATTR_value_t value;
    logical array = 0; // an entry of an array: entries of one title follow each other by index
    int index = UF_ATTR_NOT_ARRAY;
    logical unset = 0;  // no value (the null kind)
    logical system = 0; // a system attribute
};
using UF_ATTR_info_t = UF_ATTR_info_s;
using UF_ATTR_info_p_t = UF_ATTR_info_s*;

int UF_ATTR_init_user_attribute_iterator(UF_ATTR_iterator_p_t iterator);
// The number of the object's attributes the iterator would visit.
int UF_ATTR_count_user_attributes(tag_t object, const UF_ATTR_iterator_s* iterator, int* count);
int UF_ATTR_init_user_attribute_info(UF_ATTR_info_p_t info);
// The first attribute of the object (creation order) the iterator visits into *info, *found 1;
// *found 0 and *info unchanged when there is none. The iterator then stands after it.
int UF_ATTR_get_user_attribute(tag_t object, UF_ATTR_iterator_p_t iterator, UF_ATTR_info_p_t info,
                               logical* found);
// The next one after the last given; an iterator no get has started is refused.
int UF_ATTR_get_next_user_attribute(UF_ATTR_iterator_p_t iterator, UF_ATTR_info_p_t info,
                                    logical* found);
int UF_ATTR_free_user_attribute_info_strings(UF_ATTR_info_p_t info);
// The value of the object's first attribute of the title (of the type, or any with NX_ATTR_any;
// the null kind never): value->type 0 when there is none; a string or reference text allocated
// (UF_free it).
int UF_ATTR_read_value(tag_t object, const char* title, int type, UF_ATTR_value_t* value);
// The iterator holds no texts of its own yet: this ends the iteration.
int UF_ATTR_free_user_attribute_iterator_strings(UF_ATTR_iterator_p_t iterator);

// Ours: the date/time kind (two values: date, time) and the reference kind (a text).
int UF_ATTR_set_time_user_attribute(tag_t object, const char* title, int index,
                                    const int date_time[2], logical update);
int UF_ATTR_set_reference_user_attribute(tag_t object, const char* title, int index,
                                         const char* value, logical update);

// --- Part-level data: layer categories and the GD&T tolerancing standard.
struct UF_LAYER_category_info_s {
    char name[NX_LAYER_CATEGORY_NAME_MAX + 1] = {};
    char descr[NX_LAYER_CATEGORY_DESC_MAX + 1] = {};
    logical layer_mask[NX_LAYER_MAX] = {}; // layer n at n - 1: 1 in the category
};
using UF_LAYER_category_info_t = UF_LAYER_category_info_s;
using UF_LAYER_category_info_p_t = UF_LAYER_category_info_s*;
// Ours: a category of the work part (a UF_layer_category_type object) of a name no other alive
// category there has, a description and the layers whose flag is not 0.
int UF_LAYER_create_category(const char* name, const char* description,
                             const logical layer_mask[NX_LAYER_MAX], tag_t* category);
int UF_LAYER_ask_category_info(tag_t category, UF_LAYER_category_info_p_t info);
// The work part's standard (NX_GDT_STANDARD_MIN..MAX), as UF_GDT_set_tolerancing_standard set it.
int UF_GDT_ask_tolerancing_standard(int* standard);

// --- The session's facet parameters: what faceting a body takes unless told otherwise. A
// session starts with triangles, no tolerances specified and face tags not kept.
struct UF_FACET_parameters_s {
    int max_facet_edges = NX_FACET_DEFAULT_MAX_EDGES; // NX_FACET_VERTICES_MIN..NX_FACET_EDGES_MAX
    logical specify_surface_tolerance = 0; // 1: the two surface tolerances below are used
    double surface_dist_tolerance = 0;     // above 0 when specified
    double surface_angular_tolerance = 0;  // radians, above 0 when specified
    logical specify_curve_tolerance = 0;   // 1: the two curve tolerances below are used
    double curve_dist_tolerance = 0;
    double curve_angular_tolerance = 0;
    logical store_face_tags = 0; // 1: each facet keeps the tag of the face it lies on
};
using UF_FACET_parameters_t = UF_FACET_parameters_s;
using UF_FACET_parameters_p_t = UF_FACET_parameters_s*;
int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters);
// Refused whole (nothing changed) when a member is out of its range.
int UF_FACET_set_default_parameters(const UF_FACET_parameters_s* parameters);
