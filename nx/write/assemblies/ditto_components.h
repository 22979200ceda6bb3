// Dittos written as components of the part being written (the check of a ditto's matrix is
// nx/write/utilities/ditto_transform.h's): the component with its keys, and the mass-property check of the bodies it places.
#pragma once

#include <cstddef>

#include "nx/write/utilities/ditto_transform.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The most of a component name NX is given: its last characters.
constexpr size_t DITTO_NODE_NAME_MAX = 384;
// The ZID code of the DITTO_ID rows a ditto's slot is given (a user attribute's).
constexpr int DITTO_ID_ATTR_CODE = 0;
// The header's visible letter of a ditto whose occurrence is blanked.
constexpr char DITTO_HIDDEN = 'n';
// Bodies the mass-property check collects at a time.
constexpr int DITTO_BODY_ARRAY_STEP = 50;

// One ditto of the part part_name as a component placed from its sub-part: 0, -1 on failure
// (a refused matrix or part counts one write error; a ditto no sub-part holds counts none), or
// the status of a component NX refused (one write error). *tag: the part occurrence, else the
// instance, else NULL_TAG. transform: the outer 3x3 matrix and translation; scale the outer
// scale factor.
int wr_ditto_ug(const char* part_name, GCO_Data* slots, int count, int id, double scale,
                const double transform[12], tag_t* tag);

// The validation properties of the ditto slot against the solid bodies placed by the part
// occurrence and those below it: the status of check_mass_props_ug (0 when it places none), or
// -1 when memory runs out.
int apply_ditto_valprops(tag_t part_occ, GCO_Data* slots, int count, int ditto_id);

// Appends the solid body occurrences of the part occurrence, then of its children in order, to
// (*tags, *count), growing the malloc'ed array (*capacity entries) by 50 when full. 0, or -1 when
// it cannot grow (the memory-shortage flag set, warned).
int collect_occ_solid_bodies_ug(tag_t part_occ, int* count, tag_t** tags, int* capacity);
