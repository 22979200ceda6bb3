// The table of entity masks (and layers) printed with the option table.
#pragma once

// entity_mask: entries 0 to 32 (1 to 32 are the kinds); layer_mask: 1025
// layer states. Rows go to the options channel.
void print_mask_table(const int* entity_mask, const int* layer_mask, bool with_layers);
