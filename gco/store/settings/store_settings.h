// The store's own settings: the layer range mapping of the drafting writers and the switches
// read from the environment once per run. The program parsers set the layer options.
#pragma once

// Layers fold into the target range by cycling (on) or only the ones outside it move (off).
extern bool cycle_layer;
// The layer that layers below the range (and, without cycling, beyond it) take; -1: the top
// of the range.
extern int base_layer;
// Environment switches: KWL_DEBUG (extra traces of the drafting moves), KW_DIM2_ALL_GRAPHICS
// (the dimension2 dump shows every graphics entry).
extern bool kwl_debug;
extern bool dim2_all_graphics;
// KW_DONT_FREE_BLOCK: the run's model is left to the process exit (free_run_model).
extern bool keep_run_model;

void reset_store_settings();
void apply_store_environment();
