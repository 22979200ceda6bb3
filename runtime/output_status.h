// The output status box (and its XML kw_foot element) and the confirm file.
#pragma once

#include <cstdio>

int print_output_status(const char* output_type, const char* release_text, const char* name,
                        int number_of_files, int status);
int append_confirm_file(const char* text);
void report_to_confirm_file(int argument_count, char** argument_values, const char* text);
void write_text_line(FILE* file, const char* text);
int close_text_file(FILE* file);
