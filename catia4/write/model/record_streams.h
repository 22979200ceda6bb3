// Appends and word access on the temporary record streams (output_model.h
// gives the units). Appends go to the end of a stream; word access reads and
// writes at a word address without moving the stream, so the next append
// still lands at the end.
//
// The path argument of the word operations names the stream's file for the
// callers' messages; the operations do not use it. A stream that is not open,
// or that has no position (a pipe), gives the "no position" status.
#pragma once

#include <cstdint>
#include <cstdio>

// Appends a Data record to T3: its length in doublewords is the big-endian
// word at byte 4. One write, a flush, then the T3 counter rises by the
// length. 4 when the length is not above 0, the write or the flush fails, or
// the section would outgrow its 32-bit byte count (CATIA_MAX_DATA_COUNTER; the
// model is then marked full, output_model.h); the counter is then unchanged.
int put_long_record_catia(FILE* stream, const unsigned char* record);

// Appends an Index entry to T5: its length in doublewords is the big-endian
// signed halfword at byte 0. As put_long_record_catia with the T5 counter; 4
// and the model marked full also when the counter would pass 0xFFFFFF
// (CATIA_MAX_INDEX_COUNTER), the largest address a 24-bit ring pointer holds.
int put_short_record_catia(FILE* stream, const unsigned char* entry);

// Reads the 4 bytes at the word address as stored (big-endian). 0; -3 on a
// read error or a word address below 1; -1 when the stream ends before the
// word does; -2 when the stream has no position.
int read_word_catia(FILE* stream, const char* path, int64_t word_address, void* buffer);

// Reads count words from the word address. 0; -3 on a read error; -1 when
// the stream ends first; -2 when the stream has no position.
int read_words_catia(FILE* stream, const char* path, int64_t word_address, int count, void* buffer);

// Writes one word, already in stream byte order. 0; -4 when it is not written
// (a word address below 1 included); -1 when the stream has no position.
int write_word_catia(FILE* stream, const char* path, int64_t word_address, uint32_t value);

// Writes count words, already in stream byte order. 0; -3 for a word address
// below 1 (nothing written); -4 on a failed or short write; -1 when the
// stream has no position.
int write_words_catia(FILE* stream, const char* path, int64_t word_address, int count,
                      const void* words);

// Reads length bytes from the stream's current position. 0; -1 at the end of
// the stream; -99 on a read error.
int read_block_catia(void* buffer, int length, FILE* stream);

// base to the power exponent; 1 for an exponent of 0 or less.
int int_power_catia(int base, int exponent);

// The word at the word address as a host number (read_word_catia's statuses).
inline int read_host_word_catia(FILE* stream, const char* path, int64_t word_address,
                                uint32_t* value)
{
    unsigned char bytes[4];
    const int status = read_word_catia(stream, path, word_address, bytes);
    if (status == 0)
        *value = (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) |
                 (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
    return status;
}

// Writes a host number as a big-endian word (write_word_catia's statuses).
inline int write_host_word_catia(FILE* stream, const char* path, int64_t word_address,
                                 uint32_t value)
{
    return write_word_catia(stream, path, word_address, __builtin_bswap32(value));
}

// The word address of byte b of the record or entry at address a.
inline int64_t catia_word_address(int64_t address, int byte)
{
    return 2 * address - 1 + byte / 4;
}
