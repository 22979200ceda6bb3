// Copy of an NX assembly's part files into a fresh folder, packing of the
// folder into a data package (.wqx) by the upload tool Corvalink, and the
// background upload of the package to the data pipeline service.
//
// The tool is "<KW_INST>bin/Corvalink.exe". Every value reaches it as one
// argument of its own. The password never appears in an argument or in the
// log: the upload command carries "-" in its place (argument 5) and the tool
// reads the password as one line from its standard input.
#pragma once

#include <cstdint>

// One part file of the loaded assembly, listed by the NX reader while it walks
// the assembly; the reader owns and frees the list.
struct Loaded_Part {
    char* path;
    int32_t detail_id;
    int32_t occurrence_tag;
    Loaded_Part* next;
};

// The list copy_wqx_files reads (null when the reader listed nothing).
extern Loaded_Part* loaded_part_list;

struct Wqx_Upload_Settings {
    char* server_url;
    char* user_email;
    char* password;
    char* folder;
    char* project_name;
    char* project_id;
    char* config_name;
    int32_t only_top_level;
    int32_t output_format_count;
    char** output_formats;
};

struct Wqx_Copy_Job {
    char* input_dir;
    char* output_dir;
    char* files_dir;
    int32_t copied_count;
    char** copied_files; // the top-level part's copy last
    char* wqx_name;
    char* root_copy;
};

// The password argument of the upload command: read it from standard input.
constexpr const char* WQX_PASSWORD_FROM_INPUT = "-";

// Results of the package steps.
enum {
    WQX_OK = 0,
    WQX_UNUSABLE_FOLDERS = -1,
    WQX_TOOL_MISSING = -2,
    WQX_NO_PACKAGE = -3,
    WQX_UPLOAD_NOT_STARTED = -4
};

// WQX_OK on success; WQX_UNUSABLE_FOLDERS, WQX_TOOL_MISSING, WQX_NO_PACKAGE or
// WQX_UPLOAD_NOT_STARTED; or the number of failed copies when they stopped the
// step (the top-level part counted when it could not be copied).
int make_wqx_package(const char* part_path, const char* output_folder);

// Reads the connection values and removes the KW_INTERNAL_* variables from the
// process environment. Returns 0.
int read_wqx_settings(Wqx_Upload_Settings* settings);
// Each returns 0 when the step succeeded, else 1 with its code in *result (or
// the counts in *copied / *failed).
int prepare_wqx_directories(const char* part_path, const char* output_folder, Wqx_Copy_Job* job,
                            int* result);
int copy_wqx_files(const char* part_path, Wqx_Copy_Job* job, int only_top_level, int* copied,
                   int* failed);
int create_and_upload_wqx(const Wqx_Upload_Settings* settings, Wqx_Copy_Job* job, int* result);

void free_wqx_settings(Wqx_Upload_Settings* settings);
void free_wqx_job(Wqx_Copy_Job* job);
