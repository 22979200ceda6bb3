// Point (*PT) and line (*LN) elements.
#pragma once

#include <cstdint>

#include "catia4/write/elements/element_frame.h"

// A point: one part (identifier, the three values, the identifier display
// with point_ids, the pending view visibility block, which stays pending).
// The element number in *element; 0 or the frame's status.
int wr_point_element_catia(const double point[3], int32_t* element);

// The two steps of a point element that texts share: its Data record from
// the model values (identifier, values, identifier display, pending view
// visibility), null when memory runs out; its entry (list 1), 0 or 3. The
// entry takes the record's length as it is when the entry is made.
unsigned char* build_point_record_catia(Catia_Element_Build* build,
                                        const Catia_Element_Ident& ident, const double* values);
int add_point_entry_catia(Catia_Element_Build* build);

// The eight values of a line from p to q: 0.0, the length, the unit
// direction, the origin (the end nearer the model origin; when that is q the
// pending view trim entries are mirrored).
void prep_line_element_catia(const double p[3], const double q[3], double values[8]);

// A line: header and geometry part; in solid-writing modes 2 and 3 a solid
// copy of both (list 4) after them, in mode 3 the copy alone. element[0] gets
// the ordinary line's number (left untouched in mode 3), element[1] the
// copy's. 0, the frame's status, or 100 for a line of no length.
int wr_line_element_catia(const double p[3], const double q[3], int32_t element[2]);
