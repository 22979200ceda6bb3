// The walk of an NX annotation's data into a dimension2: its origin in the plane of its text,
// then each line, arc, text and arrow NX's annotation data gives, handed to the reader of its
// kind; and the text strings of a PMI annotation's text components.
#pragma once

#include "platform/nx/nx_tokens.h"

// What the walk reads: an NX dimension (whose 2D texts may take the dimension's origin), or any
// other annotation.
constexpr int NX_DIM2_MODE_DIMENSION = 1;
constexpr int NX_DIM2_MODE_ANNOTATION = 2;
