// How the write of a CATIA V4 model went: the error lines of a failed write
// (screen and error channel) and the status box of the output file.
#pragma once

// name: the model's title; written: elements written; code: the status of the
// model-file operation; status: the status of the write; errors: entity write
// errors. The box: 3 when status is set, 2 when nothing was written, 1 for a
// clean write, else 0 (incomplete).
void print_write_summary_catia(const char* name, int written, int code, int status, int errors);
