// The walk of an NX annotation's data into a dimension2: its origin in the plane of its text,
// then each line, arc, text and arrow NX's annotation data gives, handed to the reader of its
// kind; and the text strings of a PMI annotation's text components.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;

// What the walk reads: an NX dimension (whose 2D texts may take the dimension's origin), or any
// other annotation.
constexpr int NX_DIM2_MODE_DIMENSION = 1;
constexpr int NX_DIM2_MODE_ANNOTATION = 2;

// The annotation's origin, then its annotation data walked into the record. In
// NX_DIM2_MODE_ANNOTATION, or for a dimension whose origin lies off its plane (3D), the origin is
// the annotation-plane origin (dr_ug_dim2_annotation_plane_origin, traced with KWL_DEBUG); a 2D
// dimension in modelling display takes the dimension's origin; in drawing display none is known.
// *value (may be null) is set to 0 and then holds the number of a dimension value text. Each
// entry the mask selects (lines, arcs, texts, arrows) goes to its reader; a text entry takes the
// known origin's depth, and a PMI annotation's text component strings (the k-th text entry the
// k-th component's) in place of NX's lines. With rddim_diags each entry is listed. Nothing for a
// null record or mask.
void dr_ug_dim2_origin(tag_t tag, int mode, GCO_Dimension2* dimension2,
                       const int mask[NX_ANN_MASK_SIZE], const int* mpi, const double* mpr,
                       double* value);

// One entry of NX's annotation data listed as rddim_diags lists it, on the info channel: its
// part and kind after "Dimension <tag>" for the first (index 0), dots for the others, then its
// origin and radius or angle.
void list_ann_entry(tag_t tag, int index, int type, int form, int segments, const double origin[3],
                    double radius_angle);

// The texts of text component k (from 0) of the annotation, read through the class interface:
// their count, and in *strings an array of that many new C strings (each with room for its
// length and 5 bytes more; free them with free_annotation_text_strings). 0, *strings as it was,
// when there are none (no component k, no annotation, or an NXException, which is written on the
// error channel; what was kept before it is returned).
int get_annotation_text_component_data(tag_t tag, int k, char*** strings);
// Frees what get_annotation_text_component_data gave and clears *strings.
void free_annotation_text_strings(char*** strings, int count);
