// The smart model instance reader's own routines: the surface finish symbol's angle, the turn
// about a plane's normal, and the PMI note reader chosen by a product attribute's type.
// RD_smart_model_instance_UG itself is declared with the other PMI readers (pmi_readers.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct UF_PD_product_attribute_s;

// The angle (degrees) of a surface finish symbol through the display part's SurfaceFinishBuilder:
// 0 with *angle set. An NXException is written to the standard output, 0 with *angle unchanged;
// any other exception is written too, -1. An object that is no surface finish symbol has no
// angle: 0, *angle unchanged, nothing written.
int get_pmi_surface_finish_symbol_angle(tag_t tag, double* angle);

// The rotation (nine doubles by rows) by angle_degrees about the unit axis, pi taken as
// 3.14159265: 0; -1, matrix untouched, for an axis that is not of unit length.
int rotation_about_normal_degrees(const double axis[3], double angle_degrees, double matrix[9]);

// The PMI note reader of the attribute's type (1 by its first value's type: integer, number,
// string, URL note; 2 to 13 and 15 to 17 their own; 0 and 14 none) on the record in
// slots[*counter]; for types 0, 1 and 14 with the type name "Coordinate Note" the coordinate
// note reader as well, its answer then the answer. The reader's answer; -1 when no reader is
// called (no attribute, a type outside 0..17, a type 1 whose first value has another type or
// that has no value).
int get_pmi_note_data(tag_t tag, const UF_PD_product_attribute_s* attribute, GCO_Data* slots,
                      int* counter);
