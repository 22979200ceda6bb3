// The blanked points and lines the datum creators leave in the part: each named "ENT<tag>",
// blanked and carrying KW_BLANKED, made in whatever display NX is in.
#pragma once

#include "platform/nx/nx_tokens.h"

// Names, blanks and marks a construction object; the status of the blanking.
int mark_construction_ug(tag_t tag);
// A point at point (coordinates of the current display); marked when NX made it. The status of
// UF_CURVE_create_point, reported; *tag NULL_TAG when nothing was made.
int create_construction_point_ug(const double point[3], tag_t* tag);
// The same for a line from start to end (UF_CURVE_create_line).
int create_construction_line_ug(const double start[3], const double end[3], tag_t* tag);
