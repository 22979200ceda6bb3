// The drawing dimension writer's own steps around the creation by kind.
#pragma once

#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_dimensions.h"

struct GCO_Data;
struct GCO_Dimension2;

// 1 when the record's split dimension lines leave gaps, 0 none.
int has_dim_line_gaps(const GCO_Dimension2* dimension, int dimension_lines);
// Whether the datums' views fit a linear dimension: 0, 1 (the draw datum's object took the model
// datum's view), 2 (the same view), DIM_ASSOC_VIEWS_DIFFER (-99).
int check_datum_views(GCO_Data* slots, int count, int drawing, const int datum_ids[], int datums,
                      UF_DRF_object_s objects[]);
// The lowest tolerance text's origin (less the drawing's minimum extent) and the tolerance
// adjust: 0 when tolerance texts were found, 1 otherwise.
int get_tolerance_text_origin(GCO_Data* slots, int drawing, const GCO_Dimension2* dimension,
                              double origin[3], double* adjust);
// The dimension's preferences set again as they are (regenerate), or with the extension lines
// switched off and on (reapply; tag 0 only asks the current ones): 0 or -1.
int regenerate_dim_prefs_ug(tag_t dimension);
int reapply_dim_prefs_ug(tag_t dimension);
