// The member counts of an annotation: how many texts, extension and dimension lines, symbols,
// frames, geometric components and masks its reader makes, as the dimension2 driver sizes them.
#pragma once

struct Annotation_Counts_V4 {
    int texts = 0;
    int extension_lines = 0; // extension or leader line components
    int dimension_lines = 0; // dimension line components
    int symbols = 0;
    int frames = 0;
    int components = 0; // geometric components
    int masks = 0;
    int spare = 0;
};
// All start at 0; those obtained before a failure stay.
void annotation_counts_v4(int entity, Annotation_Counts_V4* counts, int* status);

// The geometric components of the annotation at position: score lines, the dual value's
// separator, the arc-length symbol and the bars of stacked text.
int geometric_component_count_v4(int position, int* count);
