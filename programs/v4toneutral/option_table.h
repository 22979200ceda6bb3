// Around the read of v4toneutral: the program's default masks with the mask
// file applied, and the table of selected and default options.
#pragma once

// 0, or the failure of read_mask_file (-1 when the file cannot be opened).
int reset_neutral_masks(const char* mask_name);

void print_neutral_options(const char* mask_name);
