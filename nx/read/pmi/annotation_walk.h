// The walk of an NX annotation's data into a dimension2: its origin in the plane of its text,
// then each line, arc, text and arrow NX's annotation data gives, handed to the reader of its
// kind; and the text strings of a PMI annotation's text components.
#pragma once

#include "platform/nx/nx_tokens.h"

// What the walk reads: an NX dimension (whose 2D texts may take the dimension's origin), or any
// other annotation.
constexpr int NX_DIM2_MODE_DIMENSION = 1;
constexpr int NX_DIM2_MODE_ANNOTATION = 2;

// The texts of text component k (from 0) of the annotation, read through the class interface:
// their count, and in *strings an array of that many new C strings (each with room for its
// length and 5 bytes more; free them with free_annotation_text_strings). 0, *strings as it was,
// when there are none (no component k, no annotation, or an NXException, which is written on the
// error channel; what was kept before it is returned).
int get_annotation_text_component_data(tag_t tag, int k, char*** strings);
// Frees what get_annotation_text_component_data gave and clears *strings.
void free_annotation_text_strings(char*** strings, int count);
