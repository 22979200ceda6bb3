// The temporary record streams held in memory blocks. A held stream keeps its
// bytes in blocks of CATIA_HELD_BLOCK_BYTES: its first block (the master
// records, patched all through the write) and its newest blocks stay in
// memory; when more are held than the budget allows, the oldest of the others
// is written out to the stream's file in one write and read or patched there
// from then on. The file seam (file_ops.h) sends every read, write, seek and
// flush of a held stream here, so appends and word patches land in memory and
// each block reaches the file once: the file ends with the bytes that writing
// the stream through it would have left.
//
// A held stream keeps a position of its own for the sequential reads and
// writes; the positional ones leave it where it is. The file itself is only
// written at positions, so its stdio position means nothing while it is held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr int64_t CATIA_HELD_BLOCK_BYTES = 64 * 1024;
constexpr int CATIA_HELD_DEFAULT_BUDGET = 16; // 1 MiB a stream
constexpr int CATIA_HELD_STREAMS = 8;         // streams held at one time, at most

// Blocks of each held stream kept in memory (the first block included, at
// least 2 used); a test lowers it to see blocks written out.
extern int catia_held_block_budget;

struct Catia_Held_Stream;

// Holds a stream that is new and empty (a file open for update). 0, or -1
// when CATIA_HELD_STREAMS are held already or memory runs out (the stream is
// then used through the file as it is).
int hold_stream_catia(FILE* stream);
// The hold of a stream; null when it is not held.
Catia_Held_Stream* held_stream_catia(FILE* stream);
// Writes out the blocks still in memory and ends the hold: the file then holds
// every byte, positioned at the stream's position. 0, or -1 when a block could
// not be written (the hold ends anyway). A stream not held: 0.
int release_stream_catia(FILE* stream);
// Writes every block in memory to the file, keeping the hold, so that the file
// holds the stream's bytes so far. 0 or -1.
int write_out_held_stream_catia(Catia_Held_Stream* held);

// Bytes at a byte offset, the position unmoved: the count done (short at the
// stream's end), or -1 with errno set when the file refused.
long held_pread_catia(Catia_Held_Stream* held, void* buffer, size_t count, int64_t offset);
long held_pwrite_catia(Catia_Held_Stream* held, const void* buffer, size_t count, int64_t offset);
// At the position, which moves on by the bytes done: whole items, as fread and
// fwrite count them. A short read marks the end, a failure the error.
size_t held_fread_catia(Catia_Held_Stream* held, void* buffer, size_t size, size_t count);
size_t held_fwrite_catia(Catia_Held_Stream* held, const void* buffer, size_t size, size_t count);
// As fseek and ftell; a seek clears the end mark. -1 for a position below 0.
int held_fseek_catia(Catia_Held_Stream* held, long offset, int whence);
long held_ftell_catia(const Catia_Held_Stream* held);
bool held_eof_catia(const Catia_Held_Stream* held);
bool held_error_catia(const Catia_Held_Stream* held);
// The stream's length in bytes.
int64_t held_size_catia(const Catia_Held_Stream* held);
