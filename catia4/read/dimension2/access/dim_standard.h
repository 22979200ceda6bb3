// Dimension-standard parameters by 8-character key: the few keys the reader
// answers from the annotation or from fixed values; every other key is
// refused (1994) and the caller takes its own default.
#pragma once

// Value size codes.
enum Parameter_Size_V4 : int { PARAM_INT = 4, PARAM_REAL = 8, PARAM_TEXT = 18 };
constexpr int PARAM_ENTRY_BYTES = 16; // every entry's room in the value array

// A new zero-filled array of count entries (ints at a stride of 4 bytes, reals
// of 8, texts of 16 ended at their ninth byte) that the caller frees, with
// *second 2; or null with a non-zero *status (warned at debug level 20).
void* util_dim_yrepn(int model, int entity, const char* key, int size, int count,
                     const char* description, int* second, int* status);

// The lookup itself into the caller's array (count x 16 bytes): *status 0, or
// 1994 for a key it does not answer at that size, a count below 1 or a query
// that failed.
void dim_std_parameter_v4(int entity, const char* key, int size, int count, void* values,
                          int* second, int* status);
