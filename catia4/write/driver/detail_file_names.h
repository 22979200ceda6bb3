// The model file names of the details of one CATIA V4 write in session or ps_assy output: one
// file per distinct detail and scale (a mirrored placement shares its detail's file), named
// uniquely, of characters CATIA V4 takes, short enough for it. The names of one run are kept in
// the detail file list, which the write driver owns and frees at the end of the write.
#pragma once

#include <string>

struct GCO_Block;

// One entry of the detail file list, in order of creation. Names are held whole: no fixed room.
struct Detail_File_Entry {
    std::string detail_name; // the detail's TAG; empty for an unnamed detail
    std::string file_name;   // the generated path, without ".model"; empty after an unresolved clash
    double scale = 1.0;      // the scale the file was made for
    Detail_File_Entry* next = nullptr;
};

// Every entry freed; *head null.
void free_detail_file_list(Detail_File_Entry** head);

// The detail model path (".model" included) of the detail at detail_id placed with the mirror
// sign (1, or -1 for a mirroring placement) at the scale, for the output file name as given.
// 1: made now and registered (the caller is to write that file); 0: already in the list;
// DETAIL_NAME_FAILED: no name can be made (an id that is no detail of the block, a path over
// the limit), with its error line.
constexpr int DETAIL_NAME_FAILED = -1;
int build_detail_file_name(const char* catia_file_name, GCO_Block* block, int detail_id,
                           int mirror_sign, double scale, Detail_File_Entry** list,
                           std::string* path);
