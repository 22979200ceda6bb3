#include "store_ops/neutral_file/neutral_writer.h"

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/neutral_facets.h"
#include "store_ops/neutral_file/number_text.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "runtime/messages.h"
#include "runtime/output_status.h"
#include "runtime/settings.h"

int put_gco_debug_level = 0;

namespace {

// ---- the record buffer

// The line and its newline in one write into the stream's block buffer (see open_gco_file): a
// file is written out in blocks, not line by line; an unfinished one is removed anyway.
int write_out_text(GcoFileWriter* w)
{
    w->record[w->record_length] = '\n';
    const size_t n = (size_t)w->record_length + 1;
    return fwrite_unlocked(w->record, 1, n, w->file) == n ? 0 : -1;
}

// Adds n characters as one item of the text form: the line is written out first when the item
// would make it longer than a line; an item longer than a line is split over as many lines as it
// needs. With blank_line_ends, CR and LF characters become blanks.
int add_text_item(GcoFileWriter* w, const char* s, int n, bool blank_line_ends = false)
{
    if (n > 0 && !blank_line_ends && w->record_length + n <= w->record_capacity) { // fits
        std::memcpy(w->record + w->record_length, s, (size_t)n);
        w->record_length += n;
        return 0;
    }
    if (w->record_length > 0 && w->record_length + n > w->record_capacity) {
        if (flush_gco_record(w) != 0) return -1;
    }
    while (n > 0) {
        int room = w->record_capacity - w->record_length;
        if (room == 0) {
            if (flush_gco_record(w) != 0) return -1;
            continue;
        }
        int take = n < room ? n : room;
        char* at = w->record + w->record_length;
        std::memcpy(at, s, (size_t)take);
        if (blank_line_ends)
            for (int i = 0; i < take; ++i)
                if (at[i] == '\r' || at[i] == '\n') at[i] = ' ';
        w->record_length += take;
        s += take;
        n -= take;
    }
    return 0;
}

// The comma that separates an item from what the line already holds (an item of its own).
int add_separator(GcoFileWriter* w)
{
    return w->record_length > 0 ? add_text_item(w, ",", 1) : 0;
}

// A number field of the text form: its separator and its characters. When both fit the line
// they go in at once, as the two items would; otherwise each as an item of its own.
int add_text_field(GcoFileWriter* w, const char* s, int n)
{
    const int comma = w->record_length > 0 ? 1 : 0;
    if (w->record_length + comma + n <= w->record_capacity) {
        char* at = w->record + w->record_length;
        *at = ',';
        std::memcpy(at + comma, s, (size_t)n);
        w->record_length += comma + n;
        return 0;
    }
    if (add_separator(w) != 0) return -1;
    return add_text_item(w, s, n);
}

// The binary form is a plain byte stream: the buffer is written out only when full.
int add_binary_bytes(GcoFileWriter* w, const unsigned char* p, int n)
{
    if (n <= 0) return 0;
    if (w->record_length + n <= w->record_capacity) { // the common case: the item fits
        std::memcpy(w->record + w->record_length, p, (size_t)n);
        w->record_length += n;
        return 0;
    }
    while (n > 0) {
        int room = w->record_capacity - w->record_length;
        if (room == 0) {
            if (flush_gco_record(w) != 0) return -1;
            continue;
        }
        int take = n < room ? n : room;
        std::memcpy(w->record + w->record_length, p, (size_t)take);
        w->record_length += take;
        p += take;
        n -= take;
    }
    return 0;
}

// The low `bytes` bytes of value, most significant first; straight into the buffer when they
// fit, as they mostly do.
int add_big_endian(GcoFileWriter* w, uint64_t value, int bytes)
{
    const uint64_t big = __builtin_bswap64(value << (8 * (8 - bytes)));
    if (w->record_length + bytes <= w->record_capacity) {
        std::memcpy(w->record + w->record_length, &big, (size_t)bytes);
        w->record_length += bytes;
        return 0;
    }
    unsigned char out[8];
    std::memcpy(out, &big, sizeof out);
    return add_binary_bytes(w, out, bytes);
}

int add_decimal(GcoFileWriter* w, long long value)
{
    char digits[24];
    std::to_chars_result r = std::to_chars(digits, digits + sizeof digits, value);
    return add_text_field(w, digits, (int)(r.ptr - digits));
}

} // namespace

// ---- encoders

int flush_gco_record(GcoFileWriter* w)
{
    if (w == nullptr || w->file == nullptr) return -1;
    if (w->record_length == 0) return 0;
    int result = 0;
    if (w->text_mode)
        result = write_out_text(w);
    else if (fwrite_unlocked(w->record, 1, (size_t)w->record_length, w->file) !=
             (size_t)w->record_length)
        result = -1;
    w->record_length = 0;
    return result;
}

int put_gco_bytes(GcoFileWriter* w, const void* data, int n)
{
    if (n <= 0) return 0;
    if (w->text_mode) return add_text_item(w, static_cast<const char*>(data), n);
    return add_binary_bytes(w, static_cast<const unsigned char*>(data), n);
}

int put_gco_int(GcoFileWriter* w, int value)
{
    if (w->text_mode) return add_decimal(w, value);
    return add_big_endian(w, (uint32_t)value, 4);
}

int put_gco_double(GcoFileWriter* w, double value)
{
    if (!w->text_mode) {
        uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        return add_big_endian(w, bits, 8);
    }
    char text[KVN_NUMBER_TEXT_SIZE];
    int n = format_kvn_number(value, text);
    return add_text_field(w, text, n);
}

int put_gco_double_array(GcoFileWriter* w, const double* values, long long n)
{
    if (w->text_mode) {
        for (long long i = 0; i < n; ++i)
            if (put_gco_double(w, values[i]) != 0) return -1;
        return 0;
    }
    // Whole runs of doubles converted straight into the record buffer.
    while (n > 0) {
        long long room = (w->record_capacity - w->record_length) / 8;
        if (room == 0) {
            if (put_gco_double(w, *values) != 0) return -1; // straddles the buffer's end
            ++values;
            --n;
            continue;
        }
        const long long take = n < room ? n : room;
        char* at = w->record + w->record_length;
        for (long long i = 0; i < take; ++i) {
            uint64_t bits;
            std::memcpy(&bits, values + i, sizeof bits);
            bits = __builtin_bswap64(bits);
            std::memcpy(at + 8 * i, &bits, sizeof bits);
        }
        w->record_length += (int)(8 * take);
        values += take;
        n -= take;
    }
    return 0;
}

int put_gco_byte(GcoFileWriter* w, char value)
{
    if (w->text_mode) return add_decimal(w, (signed char)value);
    if (w->record_length < w->record_capacity) {
        w->record[w->record_length++] = value;
        return 0;
    }
    unsigned char b = (unsigned char)value;
    return add_binary_bytes(w, &b, 1);
}

int put_gco_short(GcoFileWriter* w, int16_t value)
{
    return put_gco_int(w, value);
}

int put_gco_ushort(GcoFileWriter* w, uint16_t value)
{
    return put_gco_int(w, value);
}

int put_gco_id(GcoFileWriter* w, int id)
{
    if (!w->text_mode) {
        uint32_t v = (uint32_t)id;
        // Ids below 2^24 carry the marker in their (zero) top byte.
        if ((v >> 24) == 0) v |= (uint32_t)(unsigned char)w->id_marker << 24;
        return add_big_endian(w, v, 4);
    }
    char text[24];
    text[0] = w->id_marker;
    std::to_chars_result r = std::to_chars(text + 1, text + sizeof text, id);
    return add_text_field(w, text, (int)(r.ptr - text));
}

int put_gco_text_field(GcoFileWriter* w, const char* text, int n)
{
    int length = text != nullptr ? (int)strnlen(text, (size_t)n) : 0;
    if (put_gco_int(w, length) != 0) return -1;
    if (!w->text_mode) return add_binary_bytes(w, (const unsigned char*)text, length);
    // The comma after the length is an item of its own, so it may end a full line.
    if (add_text_item(w, ",", 1) != 0) return -1;
    return add_text_item(w, text, length, true);
}

int put_gco_string(GcoFileWriter* w, const char* text)
{
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > (size_t)INT32_MAX) return -1;
    return put_gco_text_field(w, text, (int)length);
}

int put_gco_point(GcoFileWriter* w, double x, double y, double z)
{
    if (put_gco_double(w, x) != 0 || put_gco_double(w, y) != 0) return -1;
    return put_gco_double(w, z);
}

int put_gco_vectors(GcoFileWriter* w, const double* nine)
{
    for (int i = 0; i < 9; ++i)
        if (put_gco_double(w, nine[i]) != 0) return -1;
    return 0;
}

int put_gco_point_list(GcoFileWriter* w, int16_t count, const double* points)
{
    if (put_gco_short(w, count) != 0) return -1;
    for (int i = 0; i < count; ++i) {
        const double* p = points != nullptr ? points + 3 * i : nullptr;
        if (put_gco_point(w, p ? p[0] : 0.0, p ? p[1] : 0.0, p ? p[2] : 0.0) != 0) return -1;
    }
    return 0;
}

// ---- the status rule

void put_int(GcoFileWriter* w, int* status, int value)
{
    if (*status == KVN_STATUS_OK && put_gco_int(w, value) != 0) *status = KVN_STATUS_FAILED;
}

void put_double(GcoFileWriter* w, int* status, double value)
{
    if (*status == KVN_STATUS_OK && put_gco_double(w, value) != 0) *status = KVN_STATUS_FAILED;
}

void put_doubles(GcoFileWriter* w, int* status, const double* values, long long n)
{
    if (values != nullptr) {
        if (*status == KVN_STATUS_OK && put_gco_double_array(w, values, n) != 0)
            *status = KVN_STATUS_FAILED;
        return;
    }
    for (long long i = 0; i < n && *status == KVN_STATUS_OK; ++i)
        put_double(w, status, values != nullptr ? values[i] : 0.0);
}

void put_ints(GcoFileWriter* w, int* status, const int32_t* values, long long n)
{
    for (long long i = 0; i < n && *status == KVN_STATUS_OK; ++i)
        put_int(w, status, values != nullptr ? values[i] : 0);
}

void put_byte(GcoFileWriter* w, int* status, char value)
{
    if (*status == KVN_STATUS_OK && put_gco_byte(w, value) != 0) *status = KVN_STATUS_FAILED;
}

void put_string(GcoFileWriter* w, int* status, const char* text)
{
    if (*status == KVN_STATUS_OK && put_gco_string(w, text) != 0) *status = KVN_STATUS_FAILED;
}

void put_text_field(GcoFileWriter* w, int* status, const char* text, int n)
{
    if (*status == KVN_STATUS_OK && put_gco_text_field(w, text, n) != 0)
        *status = KVN_STATUS_FAILED;
}

void put_new_line(GcoFileWriter* w, int* status)
{
    if (*status == KVN_STATUS_OK && w->text_mode && flush_gco_record(w) != 0)
        *status = KVN_STATUS_FAILED;
}
