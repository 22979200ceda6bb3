// Workspaces: making one current, its background plane and its name, and the
// way the readers below the driver reach its reading of dittos.
#pragma once

struct GCO_Block;

// Makes the workspace (a 1-based Index pointer) current, and its background
// plane when it has one. ier 0.
void make_workspace_current_v4(int model, int workspace, int* ier);
// The background plane of a workspace: the first type-83 entry along link 7;
// 0 when there is none or it is negative.
void find_workspace_bpln_v4(int workspace, int* plane);
// The entity in word 5 of Index entry n (the workspace's name is its
// identifier); ier 8001 when n < 1.
void get_workspace_ident_entity_v4(int model, int workspace, int* entity, int* ier);

// The driver reads dittos (driver/dittos.h). A reader below the driver that places a
// workspace (a macro's variable fillet) reads it through the routine the driver hands in once,
// when the program starts; -1 (a fatal error) while none has been handed in.
using Ditto_Reader_V4 = int (*)(int model, int ditto, int parent, const int* saved_mask, int spare,
                                double matrix[12], GCO_Block* block, int* gco_ids,
                                int drawing_count, const int* drawing_ids);
// Returns the reader it replaces.
Ditto_Reader_V4 set_ditto_reader_v4(Ditto_Reader_V4 reader);
int read_ditto_through_driver_v4(int model, int ditto, int parent, const int* saved_mask, int spare,
                                 double matrix[12], GCO_Block* block, int* gco_ids,
                                 int drawing_count, const int* drawing_ids);
