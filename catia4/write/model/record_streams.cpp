#include "catia4/write/model/record_streams.h"

#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/writer_codes.h"

namespace {

// The T5 counter stays a 24-bit address: every ring pointer holds one.
constexpr int64_t MAX_INDEX_COUNTER = 0xFFFFFF;
// The Data section head holds 8 × the T3 counter in one 32-bit word.
constexpr int64_t MAX_DATA_COUNTER = 0xFFFFFFFFLL / 8;

int append(FILE* stream, const unsigned char* record, int64_t length, int32_t* counter,
           int64_t max_counter)
{
    if (length <= 0 || *counter + length > max_counter) return CATIA_APPEND_FAILED;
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

// Seeks to the word; false when it is no word of a stream or the seek fails.
bool seek_word(FILE* stream, int64_t word_address)
{
    const long offset = word_offset(word_address);
    return offset >= 0 && catia_fseek(stream, offset, SEEK_SET) == 0;
}

// Classifies a short read and clears the stream's indicators for the appends.
int short_read_status(FILE* stream, int other)
{
    int status = other;
    if (catia_ferror(stream))
        status = CATIA_WORD_READ_ERROR;
    else if (std::feof(stream))
        status = CATIA_WORD_END;
    catia_clearerr(stream);
    return status;
}

} // namespace

int put_long_record_catia(FILE* stream, const unsigned char* record)
{
    const int64_t length =
        static_cast<int32_t>((uint32_t(record[4]) << 24) | (uint32_t(record[5]) << 16) |
                             (uint32_t(record[6]) << 8) | record[7]);
    return append(stream, record, length, &catia_output_model.t3_counter, MAX_DATA_COUNTER);
}

int put_short_record_catia(FILE* stream, const unsigned char* entry)
{
    // A signed halfword: a negative length is no length, as 0 is.
    const int64_t length = static_cast<int16_t>((entry[0] << 8) | entry[1]);
    return append(stream, entry, length, &catia_output_model.t5_counter, MAX_INDEX_COUNTER);
}

int read_word_catia(FILE* stream, const char* path, int64_t word_address, void* buffer)
{
    (void)path;
    if (stream == nullptr) return CATIA_WORD_NO_POSITION;
    const long position = catia_ftell(stream);
    if (position < 0) return CATIA_WORD_NO_POSITION;
    int status = CATIA_OK;
    if (!seek_word(stream, word_address))
        status = CATIA_WORD_READ_ERROR;
    else if (catia_fread(buffer, 4, 1, stream) != 1)
        status = short_read_status(stream, CATIA_WORD_SHORT_READ);
    catia_fseek(stream, position, SEEK_SET);
    return status;
}

int read_words_catia(FILE* stream, const char* path, int64_t word_address, int count, void* buffer)
{
    (void)path;
    if (stream == nullptr) return CATIA_WORD_NO_POSITION;
    const long position = catia_ftell(stream);
    if (position < 0) return CATIA_WORD_NO_POSITION;
    int status = CATIA_OK;
    if (count < 0 || !seek_word(stream, word_address))
        status = CATIA_WORD_READ_ERROR;
    else if (count > 0 && catia_fread(buffer, 4, static_cast<size_t>(count), stream) !=
                              static_cast<size_t>(count))
        status = short_read_status(stream, CATIA_WORD_END);
    catia_fseek(stream, position, SEEK_SET);
    return status;
}

int write_word_catia(FILE* stream, const char* path, int64_t word_address, uint32_t value)
{
    (void)path;
    if (stream == nullptr) return CATIA_WRITE_NO_POSITION;
    const long position = catia_ftell(stream);
    if (position < 0) return CATIA_WRITE_NO_POSITION;
    int status = CATIA_OK;
    if (!seek_word(stream, word_address) || catia_fwrite(&value, 4, 1, stream) != 1)
        status = CATIA_WORD_NOT_WRITTEN;
    catia_fseek(stream, position, SEEK_SET);
    return status;
}

int write_words_catia(FILE* stream, const char* path, int64_t word_address, int count,
                      const void* words)
{
    (void)path;
    if (stream == nullptr) return CATIA_WRITE_NO_POSITION;
    const long position = catia_ftell(stream);
    if (position < 0) return CATIA_WRITE_NO_POSITION;
    int status = CATIA_OK;
    if (count < 0 || !seek_word(stream, word_address))
        status = CATIA_WRITE_SEEK_FAILED;
    else if (count > 0 && catia_fwrite(words, 4, static_cast<size_t>(count), stream) !=
                              static_cast<size_t>(count))
        status = CATIA_WORD_NOT_WRITTEN;
    catia_fseek(stream, position, SEEK_SET);
    return status;
}

int read_block_catia(void* buffer, int length, FILE* stream)
{
    if (length <= 0) return CATIA_BLOCK_OK;
    if (catia_fread(buffer, static_cast<size_t>(length), 1, stream) == 1) return CATIA_BLOCK_OK;
    // fread comes back short only at the end or on an error; anything else
    // is counted an error rather than a block read.
    const int status = catia_ferror(stream) ? CATIA_BLOCK_ERROR
                       : std::feof(stream)  ? CATIA_BLOCK_END
                                            : CATIA_BLOCK_ERROR;
    return status;
}

int int_power_catia(int base, int exponent)
{
    int result = 1;
    for (int i = 0; i < exponent; ++i) result *= base;
    return result;
}
