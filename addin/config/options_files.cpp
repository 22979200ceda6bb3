// Interim until the options-file readers land.
#include "addin/config/options_files.h"

int merge_configuration_arguments(const char*, const char*, bool)
{
    return MERGE_NO_OPTIONS_FILE;
}
int read_options_file_lines(const char*, const char*, int, int* count, char*** list)
{
    *count = 0;
    *list = nullptr;
    return 0;
}
int read_input_options_file(int, const char* const*, int, int, int* count, char*** list)
{
    *count = 0;
    *list = nullptr;
    return INPUT_OPTIONS_NO_FILE_ARGUMENT;
}
int read_line_stripped(FILE*, char*, int)
{
    return LINE_READ_END;
}
