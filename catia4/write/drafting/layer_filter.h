// Layer filters: the element built from a view's 255 layer flags, and the
// copy of a filter's 32 layer bytes into a view's layer sub-record (type 21)
// in T3. Layer bit k is bit (7 - k mod 8) of byte k / 8, 0 when the layer is
// shown; layer 255 is always shown.
#pragma once

#include <cstdint>

constexpr int CATIA_FILTER_LAYERS = 255;
constexpr int CATIA_FILTER_BYTES = 32;

// Status 0, or 1994 when a record cannot be built or appended. Gives the
// filter element.
void create_layer_filter_catia(int context, const int* name_length, const char* name,
                               const int flags[CATIA_FILTER_LAYERS], int32_t* filter, int* status);

// Encoders: an allocated record or entry (freed by the caller). 0 or -1
// (memory); the entry builder gives the result of adding its Index address
// to element address list 2.
int build_layer_filter_data_record_catia(int name_length, const char* name,
                                         const int flags[CATIA_FILTER_LAYERS],
                                         unsigned char** record, int* bytes);
int build_layer_filter_index_entry_catia(unsigned char** entry, int record_bytes, int plane,
                                         int32_t* filter);

// Copies the filter bits of record s (its type-2 sub-record) into the type-21
// sub-record of record t, both in T3 (records by their T3 address). Nothing
// when skip is set or either sub-record is missing. Status 0; 901 (s's head),
// 902 (an s sub-record head), 903 (the bits), 904 / 905 (t's heads), 906
// (the bits not written).
void copy_layer_filter_catia(int32_t source, int skip, int32_t target, int* status);

// The view form: mode 0 copies the filter's bits into the view; any other
// mode does nothing. Status 0 or copy_layer_filter_catia's.
void apply_layer_filter_catia(int context, const int32_t* filter, const int* mode,
                              const int32_t* view, int* status);

// The model write's form (a filter number and a workspace): the copy with
// its skip flag set, so no effect; a status other than 0 would be reported.
void apply_layer_filter_catia(int model, int filter, int workspace);
