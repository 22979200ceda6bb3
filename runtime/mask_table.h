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

// The frame of a table "Print of Selected and Default Options": in plain mode
// the system line, the title box and the column heads, closed by the rule and
// an empty line; in XML mode, only while the options channel is on, the
// options section and its kw_options element.
void open_option_table();
void close_option_table();
