// Formatted consistency reports and the list growth the repairs share.
#pragma once

#include <cstdint>

#include "runtime/messages.h"

struct GCO_Dimension2;
struct GCO_Dim2_Graphics;
struct GCO_Dim2_Subtext;
struct GCO_Dim2_Term_Symbol;

// The formatted text through report_dim2_error (one report, counted).
void report_dim2(int* count, const char* format, ...) QUILLON_PRINTF(2, 3);

// Appends a value to a list of n ints. False (list unchanged) when memory runs out.
bool append_int_value(int32_t** list, int32_t* n, int32_t value);
// Appends a new graphics entry (taken over) to the dimension. False (not taken) when memory runs
// out.
bool append_graphics_entry(GCO_Dimension2* d, GCO_Dim2_Graphics* g);
// The sub-text ti/si of the dimension, or null when either index is outside its lists.
GCO_Dim2_Subtext* dim2_subtext_at(const GCO_Dimension2* d, int ti, int si);
