// What the read driver calls of the drafting reader: the drafts and the
// annotations of a model, draw dittos and symbols, point and line grids, the
// 3D texts of an element and the transform of a background plane.
#pragma once

struct GCO_Data;
struct GCO_Block;
struct Transform4x3;

// Every draft of the model into drawings and views: 0; the drawings made are
// appended to the list (count and gco ids). A failing draft sets the read status.
int read_drafts_cat(int model, int capacity, int* gco_ids, GCO_Block* block, int* drawing_count,
                    int** drawing_ids);
// The dimensions and annotations of the model: 0 ok.
int read_annotations_cat(int model, int capacity, int* gco_ids, GCO_Block* block, int drawing_count,
                         const int* drawing_ids);
// A draw ditto's workspace, or a draw symbol, into new slots: status.
int RD_dditto_CATIA(int model, int catia_id, int colour, GCO_Block* block, int* gco_ids, int plane,
                    int drawing_count, const int* drawing_ids);
int RD_dsymbol_CATIA(int model, int catia_id, int* layer, int show, int colour, GCO_Block* block,
                     int* gco_ids, int plane, int drawing_count, const int* drawing_ids);
// A draw point grid or line grid into new slots: status.
int dr_cat_dpg(int model, int catia_id, int count, const unsigned char* values, int layer,
               GCO_Block* block, int drawing_count, const int* drawing_ids);
int dr_cat_dlg(int model, int catia_id, int count, const unsigned char* values, int layer,
               GCO_Block* block, int drawing_count, const int* drawing_ids);
// With the Text mask on, the 3D texts of the element into new slots from
// *next on. Returns 0.
int read_text_gco(int model, int catia_id, int layer, int colour, int* next, GCO_Data* slots,
                  int type, int drawing_count, const int* drawing_ids);
// The transform that places a background plane's drafting into its view:
// status 0, else the identity.
int get_bpln_transform(int model, int plane, Transform4x3* transform);
