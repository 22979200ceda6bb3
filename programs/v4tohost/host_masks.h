// The masks of v4tohost's read: their defaults, then the mask file.
#pragma once

// Every entity kind and every layer on but solids, hidden elements not read, no layer filter;
// then the mask file. 0 when it was read or none was named, -1 when it cannot be opened.
int reset_masks_and_read_mask_file(const char* mask_name);
