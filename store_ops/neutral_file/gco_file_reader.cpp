#include "store_ops/neutral_file/gco_file_reader.h"

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/files.h"
#include "runtime/messages.h"

namespace {

// A file that is no regular file tells no size: its counts are bounded by what a 32-bit count
// can say.
constexpr long long kUnknownFileSize = INT_MAX;

bool is_blank(char c)
{
    return c == ' ';
}

long long size_of(FILE* file)
{
    struct stat st;
    if (fstat(fileno(file), &st) != 0 || !S_ISREG(st.st_mode)) return kUnknownFileSize;
    return (long long)st.st_size;
}

const char* shown(const char* path)
{
    return path != nullptr ? path : "";
}

// The file read in blocks of KVN_STREAM_BLOCK_SIZE rather than pages.
void block_buffered(GcoFileReader* r)
{
    r->stream_buffer = static_cast<char*>(std::malloc(KVN_STREAM_BLOCK_SIZE));
    if (r->stream_buffer != nullptr)
        std::setvbuf(r->file, r->stream_buffer, _IOFBF, KVN_STREAM_BLOCK_SIZE);
}

int close_stream(GcoFileReader* r)
{
    const int closed = std::fclose(r->file);
    r->file = nullptr;
    std::free(r->stream_buffer);
    r->stream_buffer = nullptr;
    return closed;
}

} // namespace

// ---- opening and records

int open_gco_read_file(const char* path, GcoFileReader* r)
{
    *r = GcoFileReader{};
    // Only a regular file: a device or a pipe could be read for ever.
    r->file = path != nullptr ? open_regular_file(path, "rb") : nullptr;
    if (r->file == nullptr) {
        print_error_message("Error - failure to open file %s for read access\n", shown(path));
        return -1;
    }
    block_buffered(r);
    r->file_size = size_of(r->file);
    char magic[KVN_MAGIC_SIZE];
    size_t got = std::fread(magic, 1, sizeof magic, r->file);
    r->consumed = (long long)got;
    int failure = 0;
    if (got != sizeof magic) {
        print_error_message("Error - failure to read header from file %s \n", shown(path));
        failure = -1;
    } else if (std::memcmp(magic, KVN_TEXT_MAGIC, KVN_MAGIC_SIZE) == 0) {
        r->mode = KVN_MODE_TEXT;
    } else if (std::memcmp(magic, KVN_BINARY_MAGIC, KVN_MAGIC_SIZE) == 0) {
        r->mode = KVN_MODE_BINARY;
    } else {
        print_error_message("Error - failure to find gco header in file %s \n", shown(path));
        failure = -1;
    }
    if (failure == 0) failure = read_gco_record(r);
    if (failure != 0) close_stream(r);
    return failure;
}

int close_gco_read_file(GcoFileReader* r)
{
    if (r->file == nullptr) return 0;
    int closed = close_stream(r);
    if (closed != 0) {
        print_error_message("Error in close of gco file\n");
        return -1;
    }
    return 0;
}

int read_gco_text_line(FILE* file, char* buffer, int* length, int* taken)
{
    int n = 0, raw = 0, c = 0;
    while (n < KVN_TEXT_PIECE_SIZE && (c = getc_unlocked(file)) != EOF) {
        ++raw;
        if (c == '\n') break;
        buffer[n++] = (char)c;
    }
    if (raw == 0) return std::ferror(file) ? KVN_READ_ERROR : KVN_READ_END;
    // The line's end: a CR before the LF, or before the end of the file, is dropped.
    bool line_end = c == '\n' || c == EOF;
    if (line_end && n > 0 && buffer[n - 1] == '\r') --n;
    *length = n;
    *taken = raw;
    return 0;
}

int read_gco_record(GcoFileReader* r)
{
    if (r->mode == KVN_MODE_TEXT) {
        int length = 0, taken = 0;
        int result = read_gco_text_line(r->file, r->buffer, &length, &taken);
        if (result != 0) return result;
        r->length = length;
        r->position = 0;
        r->consumed += taken;
        return 0;
    }
    size_t got = std::fread(r->buffer, 1, sizeof r->buffer, r->file);
    if (got == 0) return std::ferror(r->file) ? KVN_READ_ERROR : KVN_READ_END;
    r->length = (int)got;
    r->position = 0;
    r->consumed += (long long)got;
    return 0;
}

long long kvn_bytes_left(const GcoFileReader* r)
{
    long long left = r->file_size - r->consumed + (r->length - r->position);
    return left > 0 ? left : 0;
}

int kvn_check_count(const GcoFileReader* r, long long n, int item_bytes, int item_chars)
{
    if (n < 0) return -1;
    long long size = r->mode == KVN_MODE_TEXT ? item_chars : item_bytes;
    if (size < 1) size = 1;
    return n <= kvn_bytes_left(r) / size ? 0 : -1;
}

int kvn_take_unbacked(GcoFileReader* r, long long bytes)
{
    constexpr long long kSlack = 1 << 20;
    constexpr long long kPerFileByte = 16;
    if (bytes < 0) return -1;
    r->unbacked += bytes;
    return r->unbacked <= kSlack + kPerFileByte * r->file_size ? 0 : -1;
}

// ---- the binary form

namespace {

// n bytes from the stream, across blocks; a field cut by the end of the file fails.
int take_bytes(GcoFileReader* r, unsigned char* out, int n)
{
    if (n == 1 && r->position < r->length) {
        *out = (unsigned char)r->buffer[r->position++];
        return 0;
    }
    while (n > 0) {
        if (r->position >= r->length) {
            int result = read_gco_record(r);
            if (result != 0) return result;
        }
        int take = r->length - r->position < n ? r->length - r->position : n;
        std::memcpy(out, r->buffer + r->position, (size_t)take);
        r->position += take;
        out += take;
        n -= take;
    }
    return 0;
}

int take_big_endian(GcoFileReader* r, uint64_t* value, int n)
{
    if (n >= 1 && n <= 8 && r->length - r->position >= n) { // mostly: it lies in the block
        uint64_t raw = 0;
        std::memcpy(&raw, r->buffer + r->position, (size_t)n);
        r->position += n;
        *value = __builtin_bswap64(raw) >> (8 * (8 - n));
        return 0;
    }
    unsigned char bytes[8];
    int result = take_bytes(r, bytes, n);
    if (result != 0) return result;
    uint64_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | bytes[i];
    *value = v;
    return 0;
}

// ---- the text form

// Over the ',' that separates the next field and any blanks, onto the next line when this one
// is used up.
int skip_separator(GcoFileReader* r)
{
    if (r->position < r->length && r->buffer[r->position] == ',') r->position++;
    while (r->position < r->length && is_blank(r->buffer[r->position])) r->position++;
    while (r->position >= r->length) {
        int result = read_gco_record(r);
        if (result != 0) return result;
        while (r->position < r->length && is_blank(r->buffer[r->position])) r->position++;
    }
    return 0;
}

// Moves to the first character of the next number field; a line used up is left first, so that
// one that begins with the separator is read as one.
int seek_field(GcoFileReader* r)
{
    if (r->position >= r->length) {
        int result = read_gco_record(r);
        if (result != 0) return result;
    }
    return skip_separator(r);
}

// The characters of the field at the position, up to the next ',' or blank or the line's end;
// the position moves past them.
void take_token(GcoFileReader* r, const char** first, const char** last)
{
    const char* p = r->buffer + r->position;
    const char* end = r->buffer + r->length;
    const char* q = p;
    while (q < end && *q != ',' && !is_blank(*q)) ++q;
    *first = p;
    *last = q;
    r->position = (int)(q - r->buffer);
}

// A decimal int that fills the whole token ("%d" would stop early and leave a damaged field
// unseen).
bool parse_integer(const char* first, const char* last, long long* value)
{
    if (first < last && *first == '+') ++first;
    std::from_chars_result p = std::from_chars(first, last, *value);
    return p.ec == std::errc() && p.ptr == last;
}

bool parse_real(const char* first, const char* last, double* value)
{
    if (first < last && *first == '+') ++first;
    std::from_chars_result p = std::from_chars(first, last, *value, std::chars_format::general);
    return p.ec == std::errc() && p.ptr == last;
}

bool in_int32(long long v)
{
    return v >= INT32_MIN && v <= INT32_MAX;
}

// The next field of the text form as a 32-bit int.
int text_int32(GcoFileReader* r, int32_t* value)
{
    int result = seek_field(r);
    if (result != 0) return result;
    const char *first, *last;
    take_token(r, &first, &last);
    long long v = 0;
    if (!parse_integer(first, last, &v) || !in_int32(v)) return KVN_READ_END;
    *value = (int32_t)v;
    return 0;
}

} // namespace

// ---- fields

int get_gco_int(GcoFileReader* r, int32_t* value)
{
    if (r->mode == KVN_MODE_TEXT) return text_int32(r, value);
    uint64_t v = 0;
    int result = take_big_endian(r, &v, 4);
    if (result == 0) *value = (int32_t)(uint32_t)v;
    return result;
}

// A value no record may hold: an infinity or a NaN would reach every conversion of the write as
// a number, and an int or a float made of it is undefined.
int get_gco_double(GcoFileReader* r, double* value)
{
    double v = 0.0;
    if (r->mode == KVN_MODE_TEXT) {
        int result = seek_field(r);
        if (result != 0) return result;
        const char *first, *last;
        take_token(r, &first, &last);
        if (!parse_real(first, last, &v)) return KVN_READ_END;
    } else {
        uint64_t bits = 0;
        int result = take_big_endian(r, &bits, 8);
        if (result != 0) return result;
        std::memcpy(&v, &bits, sizeof bits);
    }
    if (!std::isfinite(v)) return KVN_READ_END;
    *value = v;
    return 0;
}

int get_gco_float(GcoFileReader* r, float* value)
{
    double d = 0.0;
    int result = get_gco_double(r, &d);
    if (result != 0) return result;
    if (std::fabs(d) > FLT_MAX) return KVN_READ_END;
    *value = (float)d;
    return 0;
}

int get_gco_byte(GcoFileReader* r, int32_t* value)
{
    if (r->mode == KVN_MODE_TEXT) {
        int result = text_int32(r, value);
        if (result == 0) *value &= 0xFF;
        return result;
    }
    unsigned char b = 0;
    int result = take_bytes(r, &b, 1);
    if (result == 0) *value = b;
    return result;
}

int get_gco_id(GcoFileReader* r, int32_t* value)
{
    if (r->mode != KVN_MODE_TEXT) {
        uint64_t v = 0;
        int result = take_big_endian(r, &v, 4);
        if (result != 0) return result;
        if ((unsigned char)(v >> 24) == (unsigned char)r->id_marker) v &= 0xFFFFFF;
        *value = (int32_t)(uint32_t)v;
        return 0;
    }
    int result = skip_separator(r);
    if (result != 0) return result;
    if (r->buffer[r->position] != r->id_marker) return KVN_READ_END;
    r->position++;
    const char *first, *last;
    take_token(r, &first, &last);
    long long v = 0;
    if (!parse_integer(first, last, &v) || !in_int32(v)) return KVN_READ_END;
    *value = (int32_t)v;
    return 0;
}

namespace {

// The text form: the ',' after the length, then the characters on this line, or from the start
// of the next when they do not fit here; long strings run on over as many lines as they need.
int text_string_chars(GcoFileReader* r, int32_t n, char* out)
{
    bool stepped = false;
    if (r->position < r->length) {
        if (r->buffer[r->position] != ',') return KVN_READ_END;
        r->position++;
        stepped = true;
    }
    if (n > r->length - r->position || (n == 0 && r->position >= r->length)) {
        int result = read_gco_record(r);
        if (result != 0) return n > 0 ? result : 0;
        if (!stepped) {
            // The separator could not end the length's line: it starts this one.
            if (r->length == 0 || r->buffer[0] != ',') return KVN_READ_END;
            r->position = 1;
        }
    }
    int done = 0;
    while (done < n) {
        if (r->position >= r->length) {
            int result = read_gco_record(r);
            if (result != 0) return result;
        }
        int take = r->length - r->position < n - done ? r->length - r->position : n - done;
        std::memcpy(out + done, r->buffer + r->position, (size_t)take);
        r->position += take;
        done += take;
    }
    return 0;
}

} // namespace

int get_gco_string_chars(GcoFileReader* r, int32_t length, char** text)
{
    if (kvn_check_count(r, length, 1) != 0) return KVN_READ_END;
    char* s = static_cast<char*>(gco_malloc((size_t)length + 1));
    if (s == nullptr) return KVN_READ_END;
    int result = r->mode == KVN_MODE_TEXT ? text_string_chars(r, length, s)
                                          : take_bytes(r, (unsigned char*)s, length);
    if (result != 0) {
        std::free(s);
        return result;
    }
    s[length] = '\0';
    *text = s;
    return 0;
}

int get_gco_string(GcoFileReader* r, char** text)
{
    int32_t length = 0;
    int result = get_gco_int(r, &length);
    if (result != 0) return result;
    return get_gco_string_chars(r, length, text);
}

int get_gco_slot_ids(GcoFileReader* r, GCO_Data* slot)
{
    int result = get_gco_int(r, &slot->he_id);
    return result != 0 ? result : get_gco_int(r, &slot->tg_id);
}

namespace {

int get_doubles(GcoFileReader* r, double* values, int n)
{
    for (int i = 0; i < n; ++i) {
        int result = get_gco_double(r, &values[i]);
        if (result != 0) return result;
    }
    return 0;
}

} // namespace

int get_gco_point(GcoFileReader* r, double point[3])
{
    return get_doubles(r, point, 3);
}

int get_gco_point4(GcoFileReader* r, double point[4])
{
    return get_doubles(r, point, 4);
}

int get_gco_vectors(GcoFileReader* r, double nine[9])
{
    return get_doubles(r, nine, 9);
}

int get_gco_point_list(GcoFileReader* r, int32_t* count, double** points)
{
    int result = get_gco_int(r, count);
    if (result != 0) return result;
    if (kvn_check_count(r, 3LL * *count, 8) != 0) return KVN_READ_END;
    if (*count == 0) return 0;
    double* p = static_cast<double*>(gco_malloc(3 * (size_t)*count * sizeof(double)));
    if (p == nullptr) return KVN_READ_END;
    result = get_doubles(r, p, 3 * *count);
    if (result != 0) {
        std::free(p);
        return result;
    }
    *points = p;
    return 0;
}
