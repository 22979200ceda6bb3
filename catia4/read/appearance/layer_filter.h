// The model's named layer filters and the layer filter request of the mask
// file: the filter's layers get the request's state in the layer mask.
#pragma once

// Applies the requested filter (nothing without a request); status 0, or the
// error met while looking for it. A filter that is not found is skipped.
void dr_cat_filter(int model, int entity_count, int* status);

// The filter element's bit map (sub-record 2) as one flag per layer 0..1024,
// most significant bit first: 1 for a clear bit. Status -2 when the
// sub-record cannot be located, -3 when it cannot be read.
void read_layer_filter_v4(int model, int catia_id, unsigned char flags[1025], int* status);
