// ZID strings as elements: each section of two points a line element, each
// longer one a curve element through its points.
#pragma once

#include <cstdint>

struct GCO_String;

// Writes the sections in order while all goes well. element[0] is set to -3
// first and then holds the number of the last element written (element[1]
// a solid copy's, as the line and curve writers give it). nurbs_allowed is
// passed to the curve writer. 0; 100 for a two-point section shorter than 1e-7
// of the model dimension ("Error - line length too small - %f\n") or a
// section of fewer than two points; or the first failing writer's status. The
// sections before a failing one stay written.
int wr_string_lines_catia(bool nurbs_allowed, const GCO_String* string, int32_t element[2]);
