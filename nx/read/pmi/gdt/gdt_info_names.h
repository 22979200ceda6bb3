// Inside the semantic GD&T reader: the line it logs for a tolerance feature's type.
#pragma once

#include <string>

#include "platform/nx/nx_uf_gdt.h"

// "tol %d feature type UF_GDT_<NAME>_FEATURE\n" for NX's types 0 .. UF_GDT_FEATURE_TYPE_MAX,
// "tol %d unknown feature type %d\n" for any other.
std::string gdt_feature_type_message(int tolerance, int feature_type);
