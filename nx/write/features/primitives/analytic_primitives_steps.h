// What the analytic primitive creators share: the record of a primitive slot, the diameter text
// of a radius, and the unit axis between two points.
#pragma once

struct GCO_Data;
struct GCO_Psol;
struct GCO_Prot;
struct Vec3;

// A radius times this is the diameter NX takes.
constexpr double DIAMETER_FACTOR = 2.0;
// An axis whose squared length is below this is degenerate.
constexpr double PRIMITIVE_AXIS_MIN_SQUARED = 1e-9;

// The psol of the slot when it is a primitive of the kind (Psol_Prim_Type), else null.
const GCO_Psol* primitive_psol(const GCO_Data& slot, int kind);
// Its rotational record; null with "ERROR : in <what> definition - no primitive record\n".
GCO_Prot* primitive_prot(const GCO_Data& slot, int kind, const char* what);

// The diameter of the radius and its text as "name=formula" (NX's; UF_free it), the scratch
// expression already deleted so that the feature call makes it; null when NX made none.
char* diameter_string_ug(double radius, const char* exp);

// The unit axis from `from` to `to` and its length; false for a degenerate axis.
bool primitive_axis(const Vec3& from, const Vec3& to, Vec3* axis, double* length);
