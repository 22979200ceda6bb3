// Sub-records, identifiers, the annotation cache and the volume tables.
#include "catia4/read/model/subrecords.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_codes.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

// Statuses of the sub-record search.
enum {
    // These values are returned to callers, so changing one changes what they must test for. The
    // two -3 codes come from different searches.
    SUB_READ_ERROR = -2,
    SUB_NEGATIVE_RECORD = -3,
    SUB_BAD_OCCURRENCE = -4,
    SUB_NONE = -5,
    // At least one sub-record of the type was seen, but fewer than the occurrence asked for;
    // SUB_NONE means that none was.
    SUB_TOO_FEW = -6,
    CONTINUATION_NO_ENTRY = -3,
    CONTINUATION_NONE = -9,
};

// This is a reference into the shared reader state, so each change made through it is seen by
// other users of that state.
Annotation_Cache_V4& cache = reader_state_v4.annotation;

// The cached id is not compared with anything. While a buffer of the matching kind is set, the
// readers that ask here answer from it, whatever record they were given.
bool cache_holds(int kind)
{
    return cache.kind == kind && cache.buffer != nullptr && cache.length >= 0;
}

// Turns a valid id into the byte offset of its Data record: id 3 gives 16. On false, *r is left
// unset and must not be used.
bool record_of(long long n, int* r)
{
    if (!valid_catia_id_v4(n)) return false;
    *r = static_cast<int>((n - 1) * 8);
    return true;
}

} // namespace

// Drops the pointer without freeing the buffer, which belongs to the caller, and resets the
// dimension state that was remembered for it.
void clear_cached_entity_v4()
{
    cache = Annotation_Cache_V4{};
    reader_state_v4.dimension2.stack_cached = false;
    reader_state_v4.dimension2.warned_position = -1;
}

// Only the pointer is stored, so the buffer must outlive its use here, until the cache is cleared
// or set again.
void set_cached_entity_v4(int kind, int n, int length_units, const unsigned char* buffer)
{
    cache.kind = kind;
    cache.n = n;
    cache.length = length_units;
    cache.buffer = buffer;
    // What is remembered by position would answer for the new annotation.
    reader_state_v4.dimension2.stack_cached = false;
    reader_state_v4.dimension2.warned_position = -1;
}

void get_cached_entity_v4(int* kind, int* n, int* length_units, const unsigned char** buffer)
{
    *kind = cache.kind;
    *n = cache.n;
    *length_units = cache.length;
    *buffer = cache.buffer;
}

namespace {

// Walks the sub-record headers of the record at r for occurrence `wanted` of
// the type, counting from *found. 0 found (*at = its header), 1 not in this
// record, else the read error.
int find_in_record(long long r, int type, int wanted, int* found, long long* at)
{
    int c;
    if (!read_data_i16_v4(r + 10, &c)) return SUB_READ_ERROR;
    long long h = r + 16;
    // A count of zero or less runs no pass and gives 1, so the caller may still try the
    // continuation record.
    for (int i = 0; i < c; ++i) {
        int t;
        int32_t length;
        if (!read_data_i16_v4(h + 2, &t) || !read_data_i32_v4(h + 4, &length))
            return SUB_READ_ERROR;
        // *found rises only on a matching type, and it belongs to the caller, so the count carries
        // over into the next record. The length of a match is not judged here; find_subrecord_v4
        // does that.
        if (t == type && ++*found == wanted) {
            *at = h;
            return 0;
        }
        // A header that does not move on would be read again for every count.
        if (length <= 0) return SUB_READ_ERROR;
        // The length includes the header and counts 8-byte units: a header at 16 with length 3
        // puts the next one at 40.
        h += static_cast<long long>(length) * 8;
    }
    return 1;
}

} // namespace

int find_subrecord_v4(int r, int type, int occurrence, int* data_offset, int* data_length)
{
    *data_offset = 0;
    *data_length = 0;
    if (r < 0) return SUB_NEGATIVE_RECORD;
    if (occurrence <= 0) return SUB_BAD_OCCURRENCE;
    // One count serves both records: if the first holds two of the type, occurrence 3 is the first
    // one in the continuation record.
    int found = 0;
    for (int record = 0; record < 2; ++record) {
        long long h = -1;
        const int res = find_in_record(r, type, occurrence, &found, &h);
        if (res < 0) return res;
        if (res == 0) {
            int32_t length;
            // find_in_record has just read this same word successfully, so the result is not
            // tested again.
            read_data_i32_v4(h + 4, &length);
            const long long off = h + 8;
            // The 8 header bytes are taken off: length 3 at h = 40 gives 16 data bytes from offset
            // 48. Length 1 is a valid empty sub-record, while 0 gives -8 and is refused below.
            const long long len = static_cast<long long>(length) * 8 - 8;
            // The sub-record's own length is untrusted: its data must lie in the block.
            if (len < 0 || off + len > get_block_size_v4(DATA_BLOCK_V4)) return SUB_READ_ERROR;
            *data_offset = static_cast<int>(off);
            *data_length = static_cast<int>(len);
            return 0;
        }
        // At most the element's record and one continuation record.
        if (record == 1) break;
        r = find_continuation_record_v4(r);
        if (r < 0) break;
    }
    return found > 0 ? SUB_TOO_FEW : SUB_NONE;
}

int read_data_bytes_v4(int offset, int length, void* destination)
{
    // Offsets from find_subrecord_v4 start at 24 at the earliest (r = 0, 16 to the first header, 8
    // for the header), so they pass this test.
    if (offset < 16) return SUB_NEGATIVE_RECORD;
    return get_block_bytes_v4(DATA_BLOCK_V4, offset, length, destination) == 0 ? 0 : SUB_READ_ERROR;
}

namespace {

// The part of the cached annotation that sub-record `type` stands for: for
// the annotation types its slice by the directory, otherwise the whole buffer.
bool cached_part(int type, long long* offset, long long* count)
{
    *offset = 0;
    *count = cache.length;
    const long long bytes = static_cast<long long>(cache.length) * 8;
    if (type >= V4_SUB_ANNOTATION_FIRST && type <= V4_SUB_ANNOTATION_LAST) {
        // Everything is summed in 8-byte units from the buffer start. If the first three slots
        // hold 2, 3 and 4, the third type starts at unit 8 + 2 + 3 = 13, which is byte 104, and
        // has 32 bytes.
        long long units = 8; // the directory of seven slots and its pad
        for (int k = V4_SUB_ANNOTATION_FIRST; k <= type; ++k) {
            // The length is the second 4-byte word of each 8-byte slot, hence the + 4.
            const long long slot = (k - V4_SUB_ANNOTATION_FIRST) * 8LL + 4;
            if (slot + 4 > bytes) return false;
            const int32_t len = be_int32_v4(cache.buffer + slot);
            if (len < 0) return false;
            if (k < type)
                units += len;
            else
                *count = len;
        }
        *offset = units * 8;
    }
    // The slice must end inside the buffer, and its byte count must fit the int that
    // get_subrecord_v4 returns.
    return *offset + *count * 8 <= bytes && *count * 8 <= INT_MAX;
}

// A new buffer with a copy of length bytes from `from`; null when there is no memory.
unsigned char* copy_of(const unsigned char* from, long long length)
{
    // At least one byte is requested because malloc(0) may return null, which callers would take
    // for lack of memory.
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(length > 0 ? length : 1));
    if (copy && length > 0) std::memcpy(copy, from, static_cast<size_t>(length));
    return copy;
}

} // namespace

unsigned char* get_subrecord_v4(int r, int type, int occurrence, int* length, int* ier)
{
    *length = 0;
    *ier = 0;
    // On this path r and occurrence play no part; only the type selects what is returned.
    if (cache_holds(V4_CACHE_ANNOTATION)) {
        long long offset, count;
        if (!cached_part(type, &offset, &count)) {
            *ier = SUB_READ_ERROR;
            return nullptr;
        }
        // The cached bytes are copied so that the caller can free the result in the same way on
        // both paths, without touching the cache's buffer.
        unsigned char* copy = copy_of(cache.buffer + offset, count * 8);
        if (!copy) {
            *ier = V4_COPY_NO_MEMORY;
            return nullptr;
        }
        *length = static_cast<int>(count * 8);
        return copy;
    }
    int off, len;
    *ier = find_subrecord_v4(r, type, occurrence, &off, &len);
    if (*ier != 0) return nullptr;
    unsigned char* copy = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    if (!copy) {
        *ier = V4_COPY_NO_MEMORY;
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

// Goes straight to the Data block and does not consult the annotation cache, unlike
// get_subrecord_v4.
void read_subrecord_v4(int r, int type, void* destination, int capacity, int* ier)
{
    int off, len;
    *ier = find_subrecord_v4(r, type, 1, &off, &len);
    if (*ier != 0) return;
    // The cut is silent: the caller is not told the real length. A negative capacity is treated as
    // 0.
    if (len > capacity) len = capacity < 0 ? 0 : capacity;
    *ier = get_block_bytes_v4(DATA_BLOCK_V4, off, len, destination);
}

int find_continuation_record_v4(int r)
{
    const int e = get_index_entry_offset_v4(r);
    if (e <= 0) return CONTINUATION_NO_ENTRY;
    const int c = find_nth_link_v4(e, V4_LINK_CONTINUATION, 2);
    if (c < 0) return CONTINUATION_NONE;
    const int a = entity_ptype_at_v4(e);
    const int b = entity_ptype_at_v4(c);
    // The types of both entries must form a known pair: a line continues only into a line
    // continuation, and so on. A linked entry of another type is not searched.
    const bool allowed =
        (a == V4_CODE_LINE && b == V4_CODE_CONTINUATION_LINE) ||
        (a == V4_CODE_CURVE && b == V4_CODE_CONTINUATION_CURVE) ||
        (a == V4_CODE_CONIC && b == V4_CODE_CONTINUATION_CONIC) ||
        ((a == V4_CODE_FACETED_SOLID || a == V4_CODE_POLYHEDRAL_SOLID) && b == V4_CODE_VOLUME);
    if (!allowed) return CONTINUATION_NONE;
    // A continuation entry without a Data record has none to search (its slot
    // would read as the record of element 1).
    int32_t n;
    if (!read_index_i32_v4(static_cast<long long>(c) + 20, &n) || n == 0) return CONTINUATION_NONE;
    return get_entity_slot_v4(c);
}

void get_ident_raw_v4(const int*, const int* n, int* length, char* buffer, int buffer_size,
                      int* ier)
{
    *length = 0;
    *ier = 0;
    int r;
    if (!record_of(*n, &r)) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    int off, len;
    const int found = find_subrecord_v4(r, V4_SUB_IDENTIFIER, 1, &off, &len);
    // An element without an identifier is no error: length and ier both stay 0.
    if (found == SUB_NONE || found == SUB_TOO_FEW) return;
    if (found != 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    // The cut is by bytes and adds no terminator, so the raw buffer must be used with *length.
    if (len > buffer_size) len = buffer_size < 0 ? 0 : buffer_size;
    if (read_data_bytes_v4(off, len, buffer) != 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    *length = len;
}

void get_ident(const int* ignored, const int* n, int* length, char* buffer, int buffer_size,
               int* ier)
{
    // Even an empty result needs one byte for the terminator, so a smaller buffer is refused
    // before anything is written to it.
    if (buffer_size < 1) {
        *length = 0;
        *ier = V4_BROKEN_LINK;
        return;
    }
    // One byte is held back for the terminator; a buffer of size 1 therefore yields an empty
    // string.
    get_ident_raw_v4(ignored, n, length, buffer, buffer_size - 1, ier);
    if (*ier != 0) *length = 0;
    // Conversion works on exactly *length bytes and comes before the terminator is written. After
    // a failed read the length is 0, so the buffer ends up as an empty string.
    if (mainframe_model == 1)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(buffer), *length, 0);
    buffer[*length] = 0;
}

void get_entry_ident_v4(const int* ignored, const int* p, int* length, char* buffer,
                        int buffer_size, int* ier)
{
    *length = 0;
    if (buffer_size > 0) buffer[0] = 0;
    uint32_t u;
    // Entry numbers are 1-based and entries are addressed two words apart: number 4 gives word
    // offset 6. The multiplication is done in 64 bits so that a large number cannot overflow.
    if (*p < 1 || !entry_catia_id_v4((static_cast<long long>(*p) - 1) * 2, &u)) {
        *ier = V4_NO_ENTRY;
        return;
    }
    const int id = static_cast<int>(u);
    get_ident(ignored, &id, length, buffer, buffer_size, ier);
    // get_ident keeps *length below buffer_size, so a length above 80 proves that buffer[80] lies
    // inside the buffer.
    if (*length > 80) {
        *length = 80;
        buffer[80] = 0;
    }
}

// On each failing path *count keeps its old value, so ier must be tested before the count is used.
void get_subrecord75_count_v4(const int*, const int* n, int* count, int* ier)
{
    int r;
    if (!record_of(*n, &r)) {
        *ier = SUB_READ_ERROR;
        return;
    }
    int len;
    unsigned char* data = get_subrecord_v4(r, V4_SUB_COUNT_75, 1, &len, ier);
    if (!data) return;
    if (len < 2) {
        std::free(data);
        *ier = -2;
        return;
    }
    // The count is believed if that many 8-byte items fit the data. Bytes 03 00 read as 768, which
    // would need 6144 bytes; with 32 bytes of data the halves are swapped and the count becomes 3.
    int v = be_int16_v4(data);
    // Some writers stored this halfword with its bytes the other way round.
    if (static_cast<long long>(len) < static_cast<long long>(v) * 8)
        v = static_cast<int16_t>(static_cast<uint16_t>(data[0] | (data[1] << 8)));
    *count = v;
    std::free(data);
}

int read_entity_subrecord_bytes_v4(int r, int size, void* destination)
{
    if (cache_holds(V4_CACHE_DRAW_TEXT)) {
        // The cached text is copied in whole 4-byte words: a size of 10 copies 8 bytes and leaves
        // the last two of the destination untouched.
        const int bytes = (size / 4) * 4;
        if (bytes < 0 || bytes > static_cast<long long>(cache.length) * 8) return -3;
        std::memcpy(destination, cache.buffer, bytes);
        return 0;
    }
    int off, len;
    // Each search failure becomes -2, while -3 stands for a size that does not fit or a failed
    // read.
    if (find_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &off, &len) != 0) return -2;
    // Bytes beyond the sub-record belong to the next record: not its data.
    if (size > len) return -3;
    return read_data_bytes_v4(off, size, destination) == 0 ? 0 : -3;
}

int get_geometry_subrecord_len_v4(int r)
{
    // The cached length is already in 8-byte units, the same unit as the division below returns.
    if (cache_holds(V4_CACHE_DIMENSION)) return cache.length;
    int off, len;
    if (find_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &off, &len) != 0) return -1;
    // find_subrecord_v4 gives lengths that are multiples of 8, so nothing is lost here: 16 bytes
    // give 2.
    return len / 8;
}

namespace {

enum { SHELLS_NOT_A_VOLUME = -1, SHELLS_NO_SUBRECORD = -2, SHELLS_READ_ERROR = -3 };
// Data bytes of a volume's sub-record 2: the header of 40 bytes, then the groups.
constexpr int SHELL_HEADER_BYTES = 40;
constexpr int GROUP_HEADER_BYTES = 16;
constexpr int GROUP_FLAG_IN_SHELL = 128;

// Face numbers take 4 bytes each and are padded to an even count, so that each group starts on an
// 8-byte step: 3 faces take 16 + 16 = 32 bytes, not 28.
long long group_bytes(int faces)
{
    return GROUP_HEADER_BYTES + 8LL * ((faces + 1) / 2);
}

// The number of faces over all groups; -1 when a group runs out of the data.
long long count_group_faces(const unsigned char* data, int len, int groups)
{
    long long total = 0;
    long long pos = SHELL_HEADER_BYTES;
    for (int g = 0; g < groups; ++g) {
        if (pos + GROUP_HEADER_BYTES > len) return -1;
        const int f = be_int16_v4(data + pos + 2);
        // Only the face numbers themselves must fit, not the padding after an odd count, so the
        // last group may end without it. A group of 3 needs 28 bytes here.
        if (f < 0 || pos + GROUP_HEADER_BYTES + 4LL * f > len) return -1;
        total += f;
        pos += group_bytes(f);
    }
    return total;
}

// Has no bounds checks on the data, so it must run only after count_group_faces has accepted the
// same data and group count. The table must hold total entries.
void fill_shell_table(const unsigned char* data, int groups, long long total, int* table)
{
    long long pos = SHELL_HEADER_BYTES;
    for (int g = 0; g < groups; ++g) {
        const int f = be_int16_v4(data + pos + 2);
        const int flag = data[pos + 4];
        const int shell = data[pos + 5];
        for (int i = 0; i < f; ++i) {
            // Face numbers are 1-based and come from the file, so one outside 1 to total is
            // skipped rather than used as an index. If a number appears twice, the later group
            // wins.
            const long long k = be_int32_v4(data + pos + GROUP_HEADER_BYTES + 4LL * i);
            // The stored shell number is shifted by one so that 0 can mean no shell: flag 128,
            // shell 2 and face 5 set table[4] to 3.
            if (k >= 1 && k <= total) table[k - 1] = flag == GROUP_FLAG_IN_SHELL ? shell + 1 : 0;
        }
        pos += group_bytes(f);
    }
}

} // namespace

void read_volume_shells_v4(const int*, const int* n, int* value, int* count, double box[6],
                           int** table, int* status)
{
    *count = 0;
    *table = nullptr;
    const int w = element_entry_word_v4(*n);
    if (w < 0 || entity_ptype_v4(w) != V4_CODE_VOLUME || entity_stype_v4(w) != 0) {
        *status = SHELLS_NOT_A_VOLUME;
        return;
    }
    int off, len;
    const int found = find_subrecord_v4((*n - 1) * 8, V4_SUB_GEOMETRY, 1, &off, &len);
    if (found != 0) {
        *status = found == SUB_READ_ERROR ? SHELLS_READ_ERROR : SHELLS_NO_SUBRECORD;
        return;
    }
    unsigned char* data = static_cast<unsigned char*>(std::malloc(len > 0 ? len : 1));
    // The order matters: a null buffer is never read into. The 40-byte minimum covers the header
    // reads below, whose last float ends at byte 40.
    if (!data || read_data_bytes_v4(off, len, data) != 0 || len < SHELL_HEADER_BYTES) {
        std::free(data);
        *status = SHELLS_READ_ERROR;
        return;
    }
    const int groups = be_int32_v4(data);
    *value = be_int32_v4(data + 4);
    for (int i = 0; i < 6; ++i)
        box[i] = mainframe_model == 1 ? ibm_to_ieee_single(data + 16 + 4 * i)
                                      : read_be_float(data + 16 + 4 * i);
    // The group and face counts are checked against the sub-record before use.
    const long long total = count_group_faces(data, len, groups);
    // calloc zeroes the table, so a face that no group names reads as being in no shell. With no
    // faces one int is still allocated, which keeps a null pointer for failure.
    int* t =
        total < 0 ? nullptr : static_cast<int*>(std::calloc(total > 0 ? total : 1, sizeof(int)));
    if (t) fill_shell_table(data, groups, total, t);
    std::free(data);
    // A group that overruns the data and a lack of memory both end here as a read error. By then
    // *value and box have been written, but *count is still 0 and *table null.
    if (!t) {
        *status = SHELLS_READ_ERROR;
        return;
    }
    *count = static_cast<int>(total);
    *table = t;
    *status = 0;
}

namespace {

// The shell count and faces per shell at the start of a face table; the
// total number of faces, or -1 when the counts do not fit the data or the arrays.
long long read_shell_counts(const unsigned char* data, int len, int capacity, int* faces_per_shell)
{
    if (len < 2) return -1;
    const int s = be_int16_v4(data);
    // The count and s further halfwords must fit: 3 shells need 8 bytes. The capacity test comes
    // before the loop because the loop writes to the caller's array.
    if (s < 0 || s > capacity || 2LL * (s + 1) > len) return -1;
    long long total = 0;
    for (int i = 0; i < s; ++i) {
        faces_per_shell[i] = be_int16_v4(data + 2 * (i + 1));
        if (faces_per_shell[i] < 0) return -1;
        total += faces_per_shell[i];
    }
    return total;
}

} // namespace

void read_volume_faces_v4(const int*, const int* n, int* shell_count, int* faces_per_shell,
                          int* members, int* orientations, int capacity, int* ier)
{
    *shell_count = 0;
    *ier = 0;
    int r;
    if (!record_of(*n, &r)) {
        *ier = SUB_READ_ERROR;
        return;
    }
    int len;
    unsigned char* data = get_subrecord_v4(r, V4_SUB_FACES, 1, &len, ier);
    // Any failure of the first search leads to this second one, which overwrites ier, so the
    // caller sees only the last result.
    if (!data) data = get_subrecord_v4(r, V4_SUB_GEOMETRY, 1, &len, ier);
    if (!data) return;
    const long long total = read_shell_counts(data, len, capacity, faces_per_shell);
    const int s = total < 0 ? 0 : be_int16_v4(data);
    // The orientation bytes start after the halfwords, on an 8-byte step: 2 shells give 8, while 3
    // give 16.
    const long long start = 8LL * ((s + 1) / 4) + 8;
    // After this refusal *shell_count is still 0, but faces_per_shell may already be partly
    // filled.
    if (total < 0 || total > capacity || start + total > len) {
        std::free(data);
        *ier = V4_INVALID_VALUES;
        return;
    }
    int previous = 0;
    bool walking = true;
    for (long long i = 0; i < total; ++i) {
        // A non-zero byte gives orientation 1 and a zero byte gives 2.
        orientations[i] = data[start + i] != 0 ? 1 : 2;
        // When the member walk stops early, the loop still fills the remaining orientations. The
        // matching entries of members are not written and ier stays 0.
        if (!walking) continue;
        int member = 0, end = 0, status = 0;
        next_member_v4(n, &previous, &member, &end, &status);
        if (status != 0 || end != 0) {
            walking = false;
            continue;
        }
        members[i] = member;
        // The next call continues from the member just found; the initial 0 starts the walk.
        previous = member;
    }
    *shell_count = s;
    std::free(data);
}
