// The menu actions the routers call. Each returns what ufusr turns into the summary: 0 success, 1
// a failure shown in a box, -1 a set-up failure, 101 the progress file or a refused save, the
// dialog's result (1 to 5, 99 cancelled), or minus the run script's exit code.
#pragma once

#include "platform/nx/nx_tokens.h"

// The part as saved on disk, through the export dialog and the run script.
int translate_saved_part(const char* run_name, int input_code, int output_code,
                         const char* part_name, tag_t part_tag, const char* extension);

// Not yet built: each answers -1 and shows no box.
int translate_loaded_part(const char* run_name, int input_code, int output_code,
                          const char* part_name, tag_t part_tag, const char* extension);
int translate_saved_part_to_3dpdf(const char* run_name, int input_code, int output_code,
                                  const char* part_name, tag_t part_tag);
int translate_loaded_part_to_3dpdf(const char* run_name, int input_code, int output_code,
                                   const char* part_name);
int upload_saved_part(const char* run_name, int input_code, int output_code, const char* part_name,
                      tag_t part_tag);
int upload_loaded_part(const char* run_name, int input_code, int output_code,
                       const char* part_name);
int translate_import(const char* run_name, int input_code, int output_code, const char* part_name,
                     const char* file_filter);
