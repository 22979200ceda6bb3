// Colours of the CATIA V4 reader: the model's RGB table (or the built-in
// default table), the packed RGB of a colour index, the colour an element
// without one of its own takes from the model's colour visualisation mode,
// and the release of the per-model colour tables.
#pragma once

// The default table's RGB of an index 0..125 (others as 1).
void default_colour_rgb_v4(int index, double rgb[3]);

// Replaces the index by its packed 0xRRGGBB; an index outside 1..125 is taken
// as 1. Without a usable table of the model, the default table (one warning
// per run).
void colour_index_to_rgb_v4(int model, int* colour_index);

// The RGB (0 to 1) of an index from the model's table; status 0, or 466 when
// the model has no usable table. An index outside 0..125 becomes 1.
void get_colour_rgb_v4(int model, int* colour_index, double* red, double* green, double* blue,
                       int* status);

// The colour index (1-based; 0 when none) of an element that carries none of
// its own, by the colour visualisation mode.
int colour_from_visualisation_mode(int model, int catia_id, int element_type);

// The colour index of a set (mode 1), layer (2), element type (3) or view (4).
// Status 0, 351 layer out of range, 408 element type without a colour, 463
// bad mode, or the status of the table's read.
void colour_index_source_v4(int model, int id, int mode, int* colour_index, int* status);

// The view (its Index pointer) of the element's background plane under the
// element's set-type owner. Status -1 when the owner has secondary type 36,
// 1999 when no view was found.
void find_view_for_plane_v4(int model, int catia_id, int* owner, int* view, int* status);

void release_colour_index_table();
void release_mode_colour_cache();
void release_view_cache();
