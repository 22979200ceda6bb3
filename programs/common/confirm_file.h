// The confirm file of the batch programs: one line per write holding one number that
// tells a calling script how the read and the write ended.
#pragma once

// The code of a read and a write status: the read gives 0, 1, 10, 13, 14 or
// 15; a write status of -999 gives 11, -998 12, any other non-zero value the
// read code plus 2.
int confirm_status_code(int read_status, int write_status);

// Appends the code of run_status to the confirm file of number n: 0 (also for
// n of 0 or less, when nothing is written), -1 when the file cannot be opened.
int write_confirm_file(int n);

// At the first argument "confirm" followed by a positive number: a run with
// no failure recorded is marked as an empty read, and that confirm file is written.
void report_status_to_confirm_file(int argc, char** argv);

// The signal handler may not build a path or format a number with stdio: the
// path of the run's confirm file is made once the options are known, and the
// handler writes the code with write(2).
void prepare_signal_confirm_file(int n);
void write_confirm_file_from_signal();
