// The NX writer's simplest geometry: points, strings as lines or degree-1 splines, datum axes
// and coordinate systems, with the two small services every writer uses (the ZID type of an NX
// object, and the mark of a blanked object). Every creator sets its output tag to 0 first,
// except create_datum_axis, create_csys and wr_espace_ug, which write it only on success.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Point;
struct GCO_String;

// The tolerance of the orthogonality check of an espace's axes.
constexpr double NX_CSYS_ORTHOGONAL_TOLERANCE = 1e-10;
// The title of the null attribute that marks a blanked object.
constexpr const char* NX_BLANKED_TITLE = "KW_BLANKED";

// 0, or -1 when NX makes no point (write status 1). Blanked and marked with KW_BLANK_POINTS
// and the qex option; a blanking failure never fails the point.
int create_point_ug(const GCO_Point* point, tag_t* tag);

// One line per two-point section, a degree-1 spline for any other section, in order; *tag the
// last curve made. 0; -1 when a line fails (write status 1); else the spline's result.
int create_string_ug(const GCO_String* string, tag_t* tag);

// A datum axis feature from start to end, *tag its axis. Always 0: *tag is written only when an
// axis was made (the caller falls back to a fixed datum axis when it stays 0).
int create_datum_axis(const double start[3], const double end[3], tag_t* tag);

// The espace of the slot as a datum coordinate system, or a plain one when NX refuses that. 0;
// -1 for a left-handed matrix, with nothing made (write status 1); else create_csys_ug's result.
int wr_espace_ug(GCO_Data* slot, tag_t* tag);

// Axis matrices: row-major, the X, Y and Z axis directions in columns 0, 1 and 2.
// A datum coordinate system feature, *tag its coordinate system: 0, or 1 when NX raised an
// exception.
int create_csys(const double origin[3], const Mat3& axes, tag_t* tag);
// A plain coordinate system: 0 or -1 (write status 1). Blanked with KW_BLANK_WCS_SYMBOL and qex.
int create_csys_ug(const double origin[3], const Mat3& axes, tag_t* tag);
// The NX matrix object of columns 0 and 1 (made orthonormal by NX): 0 or -1.
int create_csys_matrix_ug(const Mat3& axes, tag_t* tag);

// The ZID entity type of an NX object type and subtype, or 0 with a warning.
int gco_type_of_ug_object(int type, int subtype);

// The null attribute KW_BLANKED on the object: the status of the assignment.
int assign_blanked_attr_ug(tag_t tag);
