// The outputs of an assembly that keep its structure (session and ps_assy output): the detail
// model of each ditto, the product structure file and the session procedure file. The write
// driver owns the run's detail file list and hands it to each.
#pragma once

struct GCO_Block;
struct GCO_Data;
struct Detail_File_Entry;

// Set once the run has announced that it uses detail model files already there; the write driver
// clears it as each write begins.
extern bool detail_reuse_announced_catia;

// Results of write_detail_model_catia besides 0 and the statuses of the detail copy, its scaling
// and the model write.
enum Detail_Model_Result {
    DETAIL_MODEL_SIGNAL = 1,   // a signal ended the detail model (the write status is set)
    DETAIL_MODEL_NO_NAME = -7, // no file name could be made for the detail
};

// The detail model of one ditto (its transformation as four rows of three: rotation rows, then
// translation), once per detail and scale (a mirroring ditto shares the file): the detail in its
// own axes at the ditto's scale, mirrored when the first ditto of the file mirrors. 0 when the
// model was written, reused or skipped; non-zero when the detail could not be named, copied or
// scaled, the model could not be created, or a signal ended it (the walk is to end then).
int write_detail_model_catia(const char* catia_file_name, char* title, double dimension,
                             int* written, int* errors, GCO_Data* slots, int count, int detail_id,
                             const double transform[4][3], double scale, int* models,
                             Detail_File_Entry** list);
// The structure file of ps_assy output and its status box. 0; PRODUCT_STRUCTURE_FAILED when the
// table could not be built or the file not written (the write status is then set).
constexpr int PRODUCT_STRUCTURE_FAILED = 3;
int write_product_structure_catia(const char* catia_file_name, GCO_Block* block,
                                  Detail_File_Entry** list);
// The session construction file and its companions (session_file.cpp). 0, 1 when a file could
// not be opened or a model block failed, 2 when no memory for the file name.
int write_session_iua(const char* catia_file_name, GCO_Block* block, Detail_File_Entry** list,
                      int* errors);
