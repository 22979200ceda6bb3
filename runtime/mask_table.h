// The table of entity masks (and layers) printed with the option table, and
// the writer of one whole option row.
#pragma once

#include "runtime/messages.h"

// Formats a whole row and writes it on the options channel as text: in the
// XML form the row's bars then separate name, value and description, whatever
// the texts or values hold (a '%' among them included).
void print_option_row(const char* format, ...) QUILLON_PRINTF(1, 2);

// entity_mask: entries 0 to 32 (1 to 32 are the kinds); layer_mask: 1025
// layer states. Rows go to the options channel.
void print_mask_table(const int* entity_mask, const int* layer_mask, bool with_layers);
