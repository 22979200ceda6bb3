// Sub-records, identifiers, the annotation cache and the volume tables.
#include "catia4/read/model/subrecords.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

struct AnnotationCache {
    int kind = 0;
    int n = 0;
    int length = 0; // 8-byte units
    const unsigned char* buffer = nullptr;
};

AnnotationCache cache;

bool cache_holds(int kind)
{
    return cache.kind == kind && cache.buffer != nullptr && cache.length >= 0;
}

bool record_of(long long n, int* r)
{
    if (!valid_catia_id_v4(n)) return false;
    *r = static_cast<int>((n - 1) * 8);
    return true;
}

} // namespace

void clear_cached_entity_v4()
{
    cache = AnnotationCache{};
}

void set_cached_entity_v4(int kind, int n, int length_units, const unsigned char* buffer)
{
    cache.kind = kind;
    cache.n = n;
    cache.length = length_units;
    cache.buffer = buffer;
}

void get_cached_entity_v4(int* kind, int* n, int* length_units, const unsigned char** buffer)
{
    *kind = cache.kind;
    *n = cache.n;
    *length_units = cache.length;
    *buffer = cache.buffer;
}

int find_subrecord_v4(int r, int type, int occurrence, int* data_offset, int* data_length)
{
    *data_offset = 0;
    *data_length = 0;
    if (r < 0) return -3;
    if (occurrence <= 0) return -4;
    int found = 0;
    bool continued = false;
    for (;;) {
        int c;
        if (!read_data_i16_v4(static_cast<long long>(r) + 10, &c)) return -2;
        long long h = static_cast<long long>(r) + 16;
        for (int i = 0; i < c; ++i) {
            int t;
            int32_t length;
            if (!read_data_i16_v4(h + 2, &t) || !read_data_i32_v4(h + 4, &length)) return -2;
            if (t == type && ++found == occurrence) {
                const long long off = h + 8;
                const long long len = static_cast<long long>(length) * 8 - 8;
                // The sub-record's own length is untrusted: its data must lie in the block.
                if (len < 0 || off + len > get_block_size_v4(DATA_BLOCK_V4)) return -2;
                *data_offset = static_cast<int>(off);
                *data_length = static_cast<int>(len);
                return 0;
            }
            h += static_cast<long long>(length) * 8;
        }
        if (continued) return found > 0 ? -6 : -5;
        const int next = find_continuation_record_v4(r);
        if (next < 0) return found > 0 ? -6 : -5;
        continued = true;
        r = next;
    }
}

int read_data_bytes_v4(int offset, int length, void* destination)
{
    if (offset < 16) return -3;
    return get_block_bytes_v4(DATA_BLOCK_V4, offset, length, destination) == 0 ? 0 : -2;
}

unsigned char* get_subrecord_v4(int r, int type, int occurrence, int* length, int* ier)
{
    *length = 0;
    *ier = 0;
    if (cache_holds(98)) {
        long long offset = 0;
        long long count = cache.length;
        if (type >= 160 && type <= 166) {
            long long units = 8; // the directory of seven slots and its pad
            for (int k = 160; k <= type; ++k) {
                const long long slot = (k - 160) * 8LL + 4;
                if (slot + 4 > static_cast<long long>(cache.length) * 8) {
                    *ier = -2;
                    return nullptr;
                }
                const int32_t len = be_int32_v4(cache.buffer + slot);
                if (len < 0) {
                    *ier = -2;
                    return nullptr;
                }
                if (k < type)
                    units += len;
                else
                    count = len;
            }
            offset = units * 8;
        }
        if (offset + count * 8 > static_cast<long long>(cache.length) * 8 || count * 8 > INT_MAX) {
            *ier = -2;
            return nullptr;
        }
        unsigned char* copy = static_cast<unsigned char*>(std::malloc(count > 0 ? count * 8 : 1));
        if (!copy) {
            *ier = -9999;
            return nullptr;
        }
        if (count > 0) std::memcpy(copy, cache.buffer + offset, count * 8);
        *length = static_cast<int>(count * 8);
        return copy;
    }
    int off, len;
    *ier = find_subrecord_v4(r, type, occurrence, &off, &len);
    if (*ier != 0) return nullptr;
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    if (!copy) {
        *ier = -9999;
        return nullptr;
    }
    *ier = read_data_bytes_v4(off, len, copy);
    if (*ier != 0) {
        std::free(copy);
        return nullptr;
    }
    *length = len;
    return copy;
}

void read_subrecord_v4(int r, int type, void* destination, int capacity, int* ier)
{
    int off, len;
    *ier = find_subrecord_v4(r, type, 1, &off, &len);
    if (*ier != 0) return;
    if (len > capacity) len = capacity < 0 ? 0 : capacity;
    *ier = get_block_bytes_v4(DATA_BLOCK_V4, off, len, destination);
}

int find_continuation_record_v4(int r)
{
    const int e = get_index_entry_offset_v4(r);
    if (e <= 0) return -3;
    const int c = find_nth_link_v4(e, 122, 2);
    if (c < 0) return -9;
    const int a = entity_ptype_at_v4(e);
    const int b = entity_ptype_at_v4(c);
    const bool allowed = (a == 2 && b == -10) || (a == 3 && b == -9) || (a == 103 && b == -8) ||
                         ((a == 117 || a == 317) && b == -2);
    if (!allowed) return -9;
    // A continuation entry without a Data record has none to search (its slot
    // would read as the record of element 1).
    int32_t n;
    if (!read_index_i32_v4(static_cast<long long>(c) + 20, &n) || n == 0) return -9;
    return get_entity_slot_v4(c);
}

void get_ident_raw_v4(const int*, const int* n, int* length, char* buffer, int buffer_size,
                      int* ier)
{
    *length = 0;
    *ier = 0;
    int r;
    if (!record_of(*n, &r)) {
        *ier = 1992;
        return;
    }
    int off, len;
    const int found = find_subrecord_v4(r, 1, 1, &off, &len);
    if (found == -5 || found == -6) return;
    if (found != 0) {
        *ier = 1992;
        return;
    }
    if (len > buffer_size) len = buffer_size < 0 ? 0 : buffer_size;
    if (read_data_bytes_v4(off, len, buffer) != 0) {
        *ier = 1992;
        return;
    }
    *length = len;
}

void get_ident(const int* ignored, const int* n, int* length, char* buffer, int buffer_size,
               int* ier)
{
    if (buffer_size < 1) {
        *length = 0;
        *ier = 1992;
        return;
    }
    get_ident_raw_v4(ignored, n, length, buffer, buffer_size - 1, ier);
    if (*ier != 0) *length = 0;
    if (mainframe_model == 1)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(buffer), *length, 0);
    buffer[*length] = 0;
}

void get_entry_ident_v4(const int* ignored, const int* p, int* length, char* buffer,
                        int buffer_size, int* ier)
{
    *length = 0;
    if (buffer_size > 0) buffer[0] = 0;
    if (*p < 1) {
        *ier = 8001;
        return;
    }
    int32_t n;
    if (!read_index_i32_v4((static_cast<long long>(*p) - 1) * 8 + 20, &n)) {
        *ier = 8001;
        return;
    }
    uint32_t u = static_cast<uint32_t>(n);
    if (u > 0xFFFFFFu && std::getenv("KW_QOV_FULL_DRA")) u &= 0xFFFFFFu;
    const int id = static_cast<int>(u);
    get_ident(ignored, &id, length, buffer, buffer_size, ier);
    if (*length > 80) {
        *length = 80;
        buffer[80] = 0;
    }
}

void get_subrecord75_count_v4(const int*, const int* n, int* count, int* ier)
{
    int r;
    if (!record_of(*n, &r)) {
        *ier = -2;
        return;
    }
    int len;
    unsigned char* data = get_subrecord_v4(r, 75, 1, &len, ier);
    if (!data) return;
    if (len < 2) {
        std::free(data);
        *ier = -2;
        return;
    }
    int v = be_int16_v4(data);
    // Some writers stored this halfword with its bytes the other way round.
    if (static_cast<long long>(len) < static_cast<long long>(v) * 8)
        v = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
    *count = v;
    std::free(data);
}

int read_entity_subrecord_bytes_v4(int r, int size, void* destination)
{
    if (cache_holds(99)) {
        const int bytes = (size / 4) * 4;
        if (bytes < 0 || bytes > static_cast<long long>(cache.length) * 8) return -3;
        std::memcpy(destination, cache.buffer, bytes);
        return 0;
    }
    int off, len;
    if (find_subrecord_v4(r, 2, 1, &off, &len) != 0) return -2;
    return read_data_bytes_v4(off, size, destination) == 0 ? 0 : -3;
}

int get_geometry_subrecord_len_v4(int r)
{
    if (cache_holds(91)) return cache.length;
    int off, len;
    if (find_subrecord_v4(r, 2, 1, &off, &len) != 0) return -1;
    return len / 8;
}

void read_volume_shells_v4(const int*, const int* n, int* value, int* count, double box[6],
                           int** table, int* status)
{
    *count = 0;
    *table = nullptr;
    const int w = element_entry_word_v4(*n);
    if (w < 0 || entity_ptype_v4(w) != -2 || entity_stype_v4(w) != 0) {
        *status = -1;
        return;
    }
    int r = (*n - 1) * 8;
    int off, len;
    const int found = find_subrecord_v4(r, 2, 1, &off, &len);
    if (found != 0) {
        *status = found == -2 ? -3 : -2;
        return;
    }
    unsigned char* data = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    if (!data || read_data_bytes_v4(off, len, data) != 0 || len < 40) {
        std::free(data);
        *status = -3;
        return;
    }
    const int groups = be_int32_v4(data);
    *value = be_int32_v4(data + 4);
    for (int i = 0; i < 6; ++i)
        box[i] = mainframe_model == 1 ? ibm_to_ieee_single(data + 16 + 4 * i)
                                      : read_be_float(data + 16 + 4 * i);
    // The group and face counts are checked against the sub-record before use.
    long long total = 0;
    long long pos = 40;
    for (int g = 0; g < groups; ++g) {
        if (pos + 16 > len) {
            std::free(data);
            *status = -3;
            return;
        }
        const int f = be_int16_v4(data + pos + 2);
        const long long size = 16 + 8LL * ((f + 1) / 2);
        if (f < 0 || pos + 16 + 4LL * f > len) {
            std::free(data);
            *status = -3;
            return;
        }
        total += f;
        pos += size;
    }
    int* t = static_cast<int*>(std::calloc(total > 0 ? total : 1, sizeof(int)));
    if (!t) {
        std::free(data);
        *status = -3;
        return;
    }
    pos = 40;
    for (int g = 0; g < groups; ++g) {
        const int f = be_int16_v4(data + pos + 2);
        const int flag = data[pos + 4];
        const int shell = data[pos + 5];
        for (int i = 0; i < f; ++i) {
            const long long k = be_int32_v4(data + pos + 16 + 4LL * i);
            if (k >= 1 && k <= total) t[k - 1] = flag == 128 ? shell + 1 : 0;
        }
        pos += 16 + 8LL * ((f + 1) / 2);
    }
    std::free(data);
    *count = static_cast<int>(total);
    *table = t;
    *status = 0;
}

void read_volume_faces_v4(const int*, const int* n, int* shell_count, int* faces_per_shell,
                          int* members, int* orientations, int capacity, int* ier)
{
    *shell_count = 0;
    *ier = 0;
    int r;
    if (!record_of(*n, &r)) {
        *ier = -2;
        return;
    }
    int len;
    unsigned char* data = get_subrecord_v4(r, 59, 1, &len, ier);
    if (!data) data = get_subrecord_v4(r, 2, 1, &len, ier);
    if (!data) return;
    if (len < 2) {
        std::free(data);
        *ier = 1889;
        return;
    }
    const int s = be_int16_v4(data);
    if (s < 0 || s > capacity || 2LL * (s + 1) > len) {
        std::free(data);
        *ier = 1889;
        return;
    }
    long long total = 0;
    for (int i = 0; i < s; ++i) {
        faces_per_shell[i] = be_int16_v4(data + 2 * (i + 1));
        if (faces_per_shell[i] < 0) {
            std::free(data);
            *ier = 1889;
            return;
        }
        total += faces_per_shell[i];
    }
    const long long start = 8LL * ((s + 1) / 4) + 8;
    if (total > capacity || start + total > len) {
        std::free(data);
        *ier = 1889;
        return;
    }
    int previous = 0;
    bool walking = true;
    for (long long i = 0; i < total; ++i) {
        orientations[i] = data[start + i] != 0 ? 1 : 2;
        if (!walking) continue;
        int member = 0, end = 0, status = 0;
        next_member_v4(n, &previous, &member, &end, &status);
        if (status != 0 || end != 0) {
            walking = false;
            continue;
        }
        members[i] = member;
        previous = member;
    }
    *shell_count = s;
    std::free(data);
}
