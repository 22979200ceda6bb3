// The output status box (and its XML kw_foot element) and the confirm file.
#pragma once

#include <cstddef>
#include <cstdio>

// Status of an output file, as its writer hands it to print_output_status.
enum {
    OUTPUT_WRITTEN_WITH_ERRORS = -3,
    OUTPUT_UPDATE_INCOMPLETE = -2,
    OUTPUT_UPDATED = -1,
    OUTPUT_INCOMPLETE = 0,
    OUTPUT_CREATED = 1,
    OUTPUT_NO_DATA = 2,
    OUTPUT_WRITE_FAILED = 3,
    OUTPUT_SOLIDS_MAY_BE_OPEN = 4
};

int print_output_status(const char* output_type, const char* release_text, const char* name,
                        int number_of_files, int status);
// The confirm file of the number: TEMP (or the host's temporary folder), then
// "kw_confirm" and the number. 0, or -1 when it does not fit size bytes.
int confirm_file_path(int number, char* path, size_t size);
int append_confirm_file(const char* text);
void report_to_confirm_file(int argument_count, char** argument_values, const char* text);
void write_text_line(FILE* file, const char* text);
int close_text_file(FILE* file);
