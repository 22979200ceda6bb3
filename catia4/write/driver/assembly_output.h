// The outputs of an assembly that keep its structure (session and ps_assy output): the detail
// model of each ditto, the product structure file and the session procedure file. The write
// driver owns the run's detail file list and hands it to each.
#pragma once

struct GCO_Block;
struct GCO_Data;
struct Detail_File_Entry;

// The detail model of one ditto (its transformation as four rows of three: rotation rows, then
// translation). 0 when the model was written, reused, skipped or ended by a signal; non-zero when
// the detail could not be copied or scaled or the model could not be created.
int write_detail_model_catia(const char* catia_file_name, char* title, double dimension,
                             int* written, int* errors, GCO_Data* slots, int count, int detail_id,
                             const double transform[4][3], double scale, int* models,
                             Detail_File_Entry** list);
// The structure file of ps_assy output and its status box. 0; a structure file that failed
// sets the write status.
int write_product_structure_catia(const char* catia_file_name, GCO_Block* block,
                                  Detail_File_Entry** list);
// The session construction file and its companions (session_file.cpp). 0, 1 when a file could
// not be opened or a model block failed, 2 when no memory for the file name.
int write_session_iua(const char* catia_file_name, GCO_Block* block, Detail_File_Entry** list,
                      int* errors);
