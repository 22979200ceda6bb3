#include "catia4/write/model/record_streams.h"

#include <cerrno>

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/writer_codes.h"

namespace {

// A record the section has no room for marks the model full: the refusal is
// the model's limit, not the disk's.
int append(FILE* stream, const unsigned char* record, int64_t length, int32_t* counter,
           int64_t max_counter, Catia_Full_Section section)
{
    if (length <= 0) return CATIA_APPEND_FAILED;
    if (*counter + length > max_counter) {
        if (catia_output_model.full == CATIA_NOT_FULL) catia_output_model.full = section;
        return CATIA_APPEND_FAILED;
    }
    if (catia_fwrite(record, static_cast<size_t>(8 * length), 1, stream) != 1)
        return CATIA_APPEND_FAILED;
    if (catia_fflush(stream) != 0) return CATIA_APPEND_FAILED;
    *counter += static_cast<int32_t>(length);
    return CATIA_OK;
}

// Byte offset of a word address; negative for addresses below 1.
long word_offset(int64_t word_address)
{
    return word_address < 1 ? -1 : static_cast<long>(4 * (word_address - 1));
}

// A failed positional read or write: a stream without a position (a pipe)
// tells so; anything else is the operation's own failure.
int failure_status(int no_position, int other)
{
    return errno == ESPIPE ? no_position : other;
}

} // namespace

int put_long_record_catia(FILE* stream, const unsigned char* record)
{
    const int64_t length =
        static_cast<int32_t>((uint32_t(record[4]) << 24) | (uint32_t(record[5]) << 16) |
                             (uint32_t(record[6]) << 8) | record[7]);
    return append(stream, record, length, &catia_output_model.t3_counter, CATIA_MAX_DATA_COUNTER,
                  CATIA_DATA_FULL);
}

int put_short_record_catia(FILE* stream, const unsigned char* entry)
{
    // A signed halfword: a negative length is no length, as 0 is.
    const int64_t length = static_cast<int16_t>((entry[0] << 8) | entry[1]);
    return append(stream, entry, length, &catia_output_model.t5_counter, CATIA_MAX_INDEX_COUNTER,
                  CATIA_INDEX_FULL);
}

// Word access reads and writes at the word's offset without moving the
// stream: the appends after it still land at the end, and no seek back can fail.
int read_word_catia(FILE* stream, const char* path, int64_t word_address, void* buffer)
{
    (void)path;
    if (stream == nullptr) return CATIA_WORD_NO_POSITION;
    const long offset = word_offset(word_address);
    if (offset < 0) return CATIA_WORD_READ_ERROR;
    const long n = catia_pread(stream, buffer, 4, offset);
    if (n == 4) return CATIA_OK;
    // Fewer bytes than a word: the stream ended (a read of a word never stops short otherwise).
    return n < 0 ? failure_status(CATIA_WORD_NO_POSITION, CATIA_WORD_READ_ERROR) : CATIA_WORD_END;
}

int read_words_catia(FILE* stream, const char* path, int64_t word_address, int count, void* buffer)
{
    (void)path;
    if (stream == nullptr) return CATIA_WORD_NO_POSITION;
    const long offset = word_offset(word_address);
    if (count < 0 || offset < 0) return CATIA_WORD_READ_ERROR;
    if (count == 0) return CATIA_OK;
    const long bytes = 4L * count;
    const long n = catia_pread(stream, buffer, static_cast<size_t>(bytes), offset);
    if (n == bytes) return CATIA_OK;
    return n < 0 ? failure_status(CATIA_WORD_NO_POSITION, CATIA_WORD_READ_ERROR) : CATIA_WORD_END;
}

int write_word_catia(FILE* stream, const char* path, int64_t word_address, uint32_t value)
{
    (void)path;
    if (stream == nullptr) return CATIA_WRITE_NO_POSITION;
    const long offset = word_offset(word_address);
    if (offset < 0) return CATIA_WORD_NOT_WRITTEN;
    const long n = catia_pwrite(stream, &value, 4, offset);
    if (n == 4) return CATIA_OK;
    return n < 0 ? failure_status(CATIA_WRITE_NO_POSITION, CATIA_WORD_NOT_WRITTEN)
                 : CATIA_WORD_NOT_WRITTEN;
}

int write_words_catia(FILE* stream, const char* path, int64_t word_address, int count,
                      const void* words)
{
    (void)path;
    if (stream == nullptr) return CATIA_WRITE_NO_POSITION;
    const long offset = word_offset(word_address);
    if (count < 0 || offset < 0) return CATIA_WRITE_SEEK_FAILED;
    if (count == 0) return CATIA_OK;
    const long bytes = 4L * count;
    const long n = catia_pwrite(stream, words, static_cast<size_t>(bytes), offset);
    if (n == bytes) return CATIA_OK;
    return n < 0 ? failure_status(CATIA_WRITE_NO_POSITION, CATIA_WORD_NOT_WRITTEN)
                 : CATIA_WORD_NOT_WRITTEN;
}

int read_block_catia(void* buffer, int length, FILE* stream)
{
    if (length <= 0) return CATIA_BLOCK_OK;
    if (catia_fread(buffer, static_cast<size_t>(length), 1, stream) == 1) return CATIA_BLOCK_OK;
    // fread comes back short only at the end or on an error; anything else
    // is counted an error rather than a block read.
    const int status = catia_ferror(stream) ? CATIA_BLOCK_ERROR
                       : catia_feof(stream) ? CATIA_BLOCK_END
                                            : CATIA_BLOCK_ERROR;
    return status;
}

int int_power_catia(int base, int exponent)
{
    int result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}
