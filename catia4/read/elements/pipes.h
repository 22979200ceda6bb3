// Pipe elements, pipe groups and swept profile elements (str, gpr). Each fills
// slots from *next on and advances it; status 0 when every piece was made.
#pragma once

struct GCO_Data;

void read_pipe_cat(const unsigned char* values, int count, int catia_id, int layer, int colour,
                   GCO_Data* slots, int* next, int* status);
void read_pipe_group_cat(const unsigned char* values, int count, int catia_id, int layer,
                         int colour, GCO_Data* slots, int* next, int* status);
void read_str_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status);
void read_gpr_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status);
