// Element values of pipes.
#pragma once

// record: word position of the pipe's Data record.
void read_pipe_values_v4(const int* record, unsigned char* values, int* ier);
// Number of geometry values of one segment of a pipe.
void get_pipe_segment_size_v4(const int* model, const int* pipe, const int* segment, int* size,
                              int* ier);
