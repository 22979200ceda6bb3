// Every file and memory operation of the CATIA V4 model writer goes through
// these few calls, so that a test can make the n-th call of one kind fail and
// watch the writer report it. Outside tests nothing is armed and each call is
// the C library's own, or, on a stream held in memory (held_streams.h), the
// hold's: a call on a held stream counts as the call it stands for.
#pragma once

#include <cstddef>
#include <cstdio>

enum Catia_File_Op {
    CATIA_OP_OPEN = 0, // fopen and the exclusive creation of a temporary stream
    CATIA_OP_READ,     // fread and the positional reads of words
    CATIA_OP_WRITE,    // fwrite and the positional writes of words
    CATIA_OP_FLUSH,
    CATIA_OP_CLOSE,
    CATIA_OP_REMOVE,
    CATIA_OP_ACCESS,      // the readability test of a file
    CATIA_OP_ALLOC,       // calloc and realloc
    CATIA_OP_BLOCK_WRITE, // a held stream's block written out to its file
    CATIA_FILE_OPS
};

// calls[k] counts the calls of kind k since it was last armed or reset;
// the call whose count reaches fail_at[k] fails (0: none fails).
struct Catia_File_Faults {
    long calls[CATIA_FILE_OPS];
    long fail_at[CATIA_FILE_OPS];
    FILE* failed_stream; // the stream a failed read or write marked in error
};
extern Catia_File_Faults catia_file_faults;

// Disarms every kind and zeroes the counts.
void reset_catia_file_faults();
// The n-th call of the kind from now on fails (n >= 1); its count restarts.
void arm_catia_file_fault(Catia_File_Op op, long n);

FILE* catia_fopen(const char* path, const char* mode);
// The same for a file that must be a regular one (null for a pipe or a device).
FILE* catia_fopen_regular(const char* path, const char* mode);
// Creates a new file "<directory>/<prefix>XXXXXX" that no other call can get
// (mode 0600) and opens it for update ("wb+"); the name goes into path. 0 or
// an errno value.
int catia_create_stream(const char* directory, const char* prefix, char* path, size_t size,
                        FILE** stream);
size_t catia_fread(void* buffer, size_t size, size_t count, FILE* stream);
size_t catia_fwrite(const void* buffer, size_t size, size_t count, FILE* stream);
int catia_fflush(FILE* stream);
// Reads or writes bytes at a byte offset of the stream's file without moving
// the stream's position (the stream is flushed first, so its buffer and the
// file agree). The count done, or -1 with errno set (ESPIPE: the stream has
// no position, as a pipe).
long catia_pread(FILE* stream, void* buffer, size_t count, long offset);
long catia_pwrite(FILE* stream, const void* buffer, size_t count, long offset);
// Closes the stream in every case (a held one written out first); EOF when the
// close, the write-out or the armed fault failed.
int catia_fclose(FILE* stream);
// As fseek, ftell and feof.
int catia_fseek(FILE* stream, long offset, int whence);
long catia_ftell(FILE* stream);
int catia_feof(FILE* stream);
// Counts a held stream's block write-out; true when it is the armed one.
bool catia_block_write_fails();
int catia_remove(const char* path);
// 1 when the file can be read by this user.
int catia_readable(const char* path);
// The stream's error indicator, also set by a failed read or write of the seam.
int catia_ferror(FILE* stream);

void* catia_calloc(size_t count, size_t size);
void* catia_realloc(void* pointer, size_t size);
