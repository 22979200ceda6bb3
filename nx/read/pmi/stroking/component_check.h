// The lines of a PMI annotation that leave its plane (extension lines drawn out to the model,
// say): the stroked readers draw in the annotation's 2D plane and would lose them, so each is
// kept as a model curve of its own that a graphic of the dimension2 refers to.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// A line component more than this far from the annotation's plane at either end leaves it.
constexpr double PMI_COMPONENT_OFF_PLANE = 0.1;

// NX's line components of the annotation against the plane of the dimension2's first text (its
// orient's third column the normal, orient times its origin a point): each line with an end
// more than PMI_COMPONENT_OFF_PLANE off the plane becomes a pcurve entity (he_id the annotation,
// usage 'g', layer 0, a COLOUR attribute of the first sub-text's colour) in the next gco id after
// *cur_id, and the dimension2 a graphic (role unknown, geometry pcurve, that colour, solid,
// normal, default width) referring to it, in the lines' order; *cur_id then names the last
// entity made. The block is never grown: a line that finds no free slot below the reader's
// initial capacity is reported and nothing more is made. A line that cannot be made whole
// (memory, or no pcurve) is reported, its slot given back. When any line was kept the
// dimension2 becomes the record of slot gco_id. -1, nothing asked of NX, for a dimension2
// without text or without a sub-text in its first text (or null arguments); otherwise the
// status of the last projection (-1 for a degenerate normal) or conversion (1 converted), -1
// after a line that could not be made. NX's exceptions are written to the standard output;
// what was made before one stays.
int check_annotation_component_data(tag_t annotation, GCO_Dimension2* dimension2, int gco_id,
                                    GCO_Data* gco_data, int* cur_id);
