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
    std::string file_name;   // the generated path, without ".model"; set when the entry is made
    double scale = 1.0;      // the scale the file was made for
    Detail_File_Entry* next = nullptr;
    int detail_id = -1; // the gco id of the detail the file was made for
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

// Limits of the names: a generated base name (after the last separator, without ".model"), and
// the whole path with ".model".
constexpr int DETAIL_BASE_NAME_LIMIT = 68;
constexpr int DETAIL_PATH_LIMIT = 255;
constexpr const char* DETAIL_MODEL_EXTENSION = ".model";
// A scale this close to 1 is 1; an entry's scale this close to the one asked for is the same.
constexpr double DETAIL_UNIT_SCALE_TOLERANCE = 1e-7;
constexpr double DETAIL_SAME_SCALE_TOLERANCE = 1e-5;

// The run's settings the names follow: the options and the environment read when the write
// started (catia_write_settings, catia_write_run_environment).
struct Detail_Name_Options {
    bool concat_assy = false; // the whole output name and "_" before every name
    bool ps_assy = false;     // product structure output: MPARTNAME names, its special characters
    bool catia_prefix_set = false;
    std::string catia_prefix; // KW_CATIA_PREFIX: put with "." before every base name
    char replacement = '_';   // KW_CATIA_REPCHAR's first character
    bool outchars_set = false;
    std::string outchars; // KW_CATIA_OUTCHARS: the special characters that may stay
};
Detail_Name_Options detail_name_options_of_run();

// What one name is made from.
struct Detail_Name_Request {
    std::string catia_file_name; // the output file name as given
    std::string prefix;          // folder (or top-level name), then KW_CATIA_PREFIX
    std::string detail_name;     // the TAG; empty for an unnamed detail
    std::string working_name;    // the MPARTNAME in ps_assy mode when real, else the TAG
    int detail_id = -1;
    double scale = 1.0;
};

// The prefix of the request's names for the output file name.
std::string detail_name_prefix(const char* catia_file_name, const Detail_Name_Options& options);

// The unique base (the path without ".model") of the request, tried in the order name[_scale],
// name[_scale]_gcoid, gcoid[_scale], registered in the list when new. 1 made now, 0 found in the
// list (or the same detail and scale asked again after an unresolved clash, with its warning),
// DETAIL_NAME_FAILED (write status set) when the only name left is another detail's file or
// the name cannot be brought within the limits.
int make_unique_detail_name(const Detail_Name_Request& request, const Detail_Name_Options& options,
                            Detail_File_Entry** list, std::string* base);

// The name made acceptable to CATIA V4, in place: trailing blanks off (a name of blanks only
// keeps them), digits, upper-case letters and the replacement character kept, the mode's special
// characters kept (narrowed by KW_CATIA_OUTCHARS), lower-case letters raised, any other
// character replaced.
void clean_catia_name(std::string* name, const Detail_Name_Options& options);
