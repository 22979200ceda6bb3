// Colours of the CATIA V4 reader: the colour of an element from the model's
// colour visualisation mode, and the release of the per-model colour tables.
#pragma once

// The colour index (1-based) of an element that carries none of its own;
// 0 when none could be found.
int colour_from_visualisation_mode(int model, int catia_id, int element_type);

void release_colour_index_table();
void release_mode_colour_cache();
void release_view_cache();
