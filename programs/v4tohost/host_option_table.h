// The table of selected and default options of v4tohost, on the options channel.
#pragma once

void print_options_table(const char* mask_name);
