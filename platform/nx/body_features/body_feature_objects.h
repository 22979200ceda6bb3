// What the body features share: the feature as data made over its body, its reference parents,
// and the checks of the bodies and curves it takes. These helpers run inside the stand-in's
// calls: they write no journal line of their own (the kernel calls they make do).
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx {

// A new feature of the kind in the part whose body (reference and one made object) is body, or
// null without tags.
Object* add_body_feature(Part& part, const char* kind, tag_t body);

// The parent with its description joins the feature's reference parents.
void add_parent(Object& feature, tag_t parent, const char* text);

// The kernel body type (KI_body_solid, KI_body_sheet) of a body object; 0 when it has none.
int kernel_body_type(const Object& body);

// The alive body object (UF_solid_type, a body, no occurrence) of the part, or null with
// *status (NX_status_bad_tag, NX_status_wrong_type).
Object* part_body(const Part& part, tag_t tag, int* status);

// Whether a modelling feature of the part made or changed the body (its replay would make the
// body again).
bool modelling_body(const Part& part, tag_t body);

// Whether an alive feature of the part has the body as its body.
bool body_has_feature(const Part& part, tag_t body);

// The alive curves of the part (lines, arcs, conics, splines), each once; NX_status_bad_tag,
// NX_status_wrong_type or NX_status_bad_value (a curve twice).
int part_curves(const Part& part, const std::vector<tag_t>& curves);

// A new body object of the part for the kernel body, or null (the body left to the caller).
Object* new_body_object(Part& part, int kernel_body);

// The kernel bodies sewn into one body (the first one's tag); NX_status_form_failed with what is
// left deleted (every body deleted when the kernel refused the sew).
int sew_kernel_bodies(const std::vector<int>& bodies, double tolerance, int* sewn);

} // namespace nx
