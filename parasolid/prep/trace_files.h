// Trace files: the message log redirected into a temporary file while a tentative step runs, so
// that its messages can be kept (appended to the log) or dropped afterwards. Trace files nest:
// each keeps the stream that was current when it was opened, and they are closed in the reverse
// order of opening.
#pragma once

#include <cstdio>

struct Trace_File {
    FILE* saved = nullptr; // the log's stream before the trace
    char* path = nullptr;  // the trace file; null when no trace is open (the open failed)
};

// Creates "kwtmp" + a unique suffix exclusively in the temporary folder and makes it the log's
// stream. 0; -1 when no file can be made (the log unchanged, *trace in its no-trace state).
int open_trace_file(Trace_File* trace);

// Appends the trace's lines to the saved stream, deletes the file and makes the saved stream
// current again (flushed). Without a trace nothing changes. 0.
int commit_trace_file(Trace_File* trace);

// Drops the trace's lines: the file deleted and the saved stream current again. Without a trace
// nothing changes. 0.
int discard_trace_file(Trace_File* trace);

// Empties the trace file and goes on writing into it. Without a trace nothing changes; when the
// file cannot be opened again the trace ends as discarded. 0.
int restart_trace_file(Trace_File* trace);

// The stream the trace was opened over (itself a trace, opened before it) emptied, then the
// trace committed into it: the outer trace keeps only this trace's lines. 0.
int replace_outer_with_trace_file(Trace_File* trace);
