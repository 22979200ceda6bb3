// The five temporary record streams T1..T5 of the model being written, and
// the scratch stream T6. Each is created new with a name no other process can
// take ("T1" .. "T6" followed by six unique characters, in the temporary
// folder of the writer state), so a shared folder cannot hand the writer a
// file someone else made.
#pragma once

#include <cstdio>

// Creates and opens T1 to T5 for update, in that order, naming them in the
// writer state, and holds each in memory blocks (held_streams.h); streams an
// earlier model left open are closed first. Stops at the first failure: 311
// to 315 (the streams created before it stay open).
int open_temp_streams_catia();

// Closes every open stream of T1..T5, even after a failure, and clears the
// handles. 99 when any close failed.
int close_temp_streams_catia();

// Opens the five files again for reading. 711 to 715 for the first that fails.
int reopen_temp_streams_catia();

// Removes the files T1..T5 (all are tried), unless the option tmp_files keeps
// them. 98 when a removal failed, else 0. Names never created are skipped.
int remove_model_temp_files_catia();

// Creates the scratch stream T6 for update and names it in the writer state:
// 0, or 316 when it cannot be created (stream set to null).
int open_scratch_stream_catia(FILE** stream);
