// How the history takes an NX feature type: its ftype_id class (the first instance of an instance
// set classed as its master), the first instance of a set, and the csol operation code of a
// feature's boolean.
#pragma once

#include "nx/read/features/feature_records.h"

// The Feature_Class of the feature's type ("SWP104" also by its name); FEAT_UNSUPPORTED always
// warns "<FEAT> Warning - feat_type = '%s' unsupported\n" with the feature's own type.
int feature_type_id(tag_t feature, const char* type, const char* name);
// The first instance of the instance's set: 0, else 1.
int get_first_instance_tag(tag_t instance, tag_t* first);
// The csol operation code (Csg_Op_Code) of a feature: a "META" by its name ("UNITE..." union,
// "SUBTRACT..." subtract, "INTERSECT..." intersect), any other by ug_boolean (6, 7, 8); else
// CSG_NULL. 0.
int csol_operation_of_boolean(const char* type, const char* name, int ug_boolean, int* operation);
