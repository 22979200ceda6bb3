// Body records of the feature audit file (KW_FEATURE_AUDIT_FILE), shared by
// many runs: a reader appends one line per solid body, open or closed; the
// writer that rebuilds the body as features completes the open line in place,
// at the same length, so the lines after it never move.
#pragma once

// Appends a record to the open feature audit file: open when `closed` is 0.
// Only the part of `name` after its last '/' (or '\') is written. Returns the
// result of moving to the end of the file (0 on success).
int write_body_record(int closed, const char* name, int body_id, int seconds, int reader_count_1,
                      int reader_count_2, int reader_count_3, int reader_count_4,
                      int reader_count_5);

// Completes the first open record of this model and body: the model name is
// compared too (after its last '/' or '\'), since runs of other models share
// the file; a null or empty name matches by body id alone. The record's
// seconds grow by seconds_to_add. A record written earlier in the same run is
// completed in place as one of an earlier run. Returns 0 when the record was
// rewritten; -1 when nothing was: no feature audit file open, no open record
// matches, or the completed text would not fit the room the open record
// reserved (the record stays open); or the failed repositioning's result.
int complete_body_record(const char* name, int body_id, int seconds_to_add, int writer_count_1,
                         int writer_count_2, double writer_value_1, double writer_value_2,
                         double writer_value_3);
