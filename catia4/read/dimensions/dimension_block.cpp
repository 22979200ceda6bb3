/*
 * Gives access to the raw bytes of a dimension: its sub-record is loaded into a block, and fields
 * are then read from it by byte offset in big-endian order. A read outside the block yields 0 and
 * raises a flag instead of failing, so callers read what they need and test the flag afterwards.
 * On top of this come the secondary type and its class, the drafting defaults, the walk over the
 * witness cells, and the packing of two integers into one table word.
 */
#include "catia4/read/dimensions/dimension_block.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>

#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/drafting_state.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

// A run length whose witness length is below this draws no line.
constexpr float WITNESS_MIN_LENGTH = 1e-4f;
constexpr int LOW_BYTE = 0xFF;

// True only when the cache holds a dimension and also has bytes for it.
bool cached_dimension()
{
    int kind = 0, n = 0, length = 0;
    const unsigned char* buffer = nullptr;
    get_cached_entity_v4(&kind, &n, &length, &buffer);
    return kind == V4_CACHE_DIMENSION && buffer != nullptr;
}

} // namespace

int Dim_Block::u8(long long at)
{
    if (!holds(at, 1)) {
        // The flag is never cleared by a read, only when a block is loaded again.
        short_read = true;
        return 0;
    }
    return bytes[static_cast<size_t>(at)];
}

int Dim_Block::i16(long long at)
{
    if (!holds(at, 2)) {
        short_read = true;
        return 0;
    }
    return be_int16_v4(bytes.data() + at);
}

double Dim_Block::real(long long at)
{
    if (!holds(at, 4)) {
        short_read = true;
        return 0.0;
    }
    const unsigned char* p = bytes.data() + at;
    // The model's origin decides the decoding, and the difference is not small: the bytes 41 10 00
    // 00 are 1.0 as an IBM single and 9.0 as an IEEE one.
    return mainframe_model == 1 ? ibm_to_ieee_single(p) : static_cast<double>(read_be_float(p));
}

int load_dim_block(int jdim, Dim_Block* b)
{
    b->bytes.clear();
    b->short_read = false;
    // jdim counts 8-byte units from 1, so 1 is byte 0 and 5 is byte 32. The product is formed in
    // 64 bits so that the range test below sees its true value.
    const long long position = 8LL * jdim - 8;
    if (jdim < 1 || position > INT32_MAX) return V4_NO_DRAFT_DATA;
    const int units = get_geometry_subrecord_len_v4(static_cast<int>(position));
    if (units <= 0) return V4_NO_DRAFT_DATA;
    try {
        b->bytes.assign(static_cast<size_t>(units) * 8, 0);
    } catch (const std::bad_alloc&) {
        return V4_NO_MEMORY;
    }
    // A failed read leaves the block sized and its flag clear, so the returned status has to be
    // checked, not the flag.
    if (read_dim_geometry_v4(static_cast<int>(position), b->bytes.data(), units) != 0)
        return V4_NO_DRAFT_DATA;
    return 0;
}

int dim_entity_types(int jdim, int* type, int* stype)
{
    // A member of a symbol is read from its cached values: its Index entry is
    // the symbol's, which says nothing of the member.
    if (cached_dimension()) {
        *type = V4_CODE_DIMENSION;
        *stype = reader_state_v4.drafting.member_stype;
        return 0;
    }
    if (jdim < 1 || 8LL * jdim - 8 > INT32_MAX) return V4_NO_DRAFT_DATA;
    const int e = get_index_entry_offset_v4(8 * jdim - 8);
    int plane = 0;
    const int status = get_index_types_v4(e, type, stype, &plane);
    return status == 0 ? 0 : V4_NO_DRAFT_DATA;
}

int dim_secondary_type(int jdim)
{
    int type = 0, stype = 0;
    return dim_entity_types(jdim, &type, &stype) == 0 ? stype : -1;
}

int dim_class_of(int stype)
{
    if (stype >= DIM_STYPE_DISTANCE_PLAIN && stype <= DIM_STYPE_DISTANCE_LAST)
        return DIM_CLASS_DISTANCE;
    if (stype >= DIM_STYPE_CUMULATIVE_FIRST && stype <= DIM_STYPE_CUMULATIVE_LAST)
        return DIM_CLASS_CUMULATIVE;
    if (stype == DIM_STYPE_CURVILINEAR) return DIM_CLASS_CURVILINEAR;
    if (stype >= DIM_STYPE_ANGLE_PLAIN && stype <= DIM_STYPE_ANGLE_LAST) return DIM_CLASS_ANGLE;
    if (stype >= DIM_STYPE_RADIUS_FIRST && stype <= DIM_STYPE_RADIUS_LAST) return DIM_CLASS_RADIUS;
    if (stype == DIM_STYPE_COORDINATES) return DIM_CLASS_COORDINATES;
    return DIM_CLASS_UNKNOWN;
}

int read_dim_defaults(int bytes, Dim_Block* defaults)
{
    // Filled before the lookups, so after a failed lookup the block reads as zeros without raising
    // the flag; only the result tells.
    defaults->bytes.assign(static_cast<size_t>(bytes), 0);
    defaults->short_read = false;
    int position = 0, offset = 0, length = 0;
    if (find_misc1_v4(DRAFT_MISC_DEFAULTS_KIND, &position) != 0) return -1;
    if (find_subrecord_v4(position, DRAFT_SUB_DRAFTING_DEFAULTS, 1, &offset, &length) != 0)
        return -1;
    // Defaults shorter than the fields read: the bytes after them belong to
    // another sub-record.
    if (length < bytes) return -1;
    return read_data_bytes_v4(offset, bytes, defaults->bytes.data()) == 0 ? 0 : -1;
}

// Counts the cells needed to cover the wanted number of lines, each cell standing for a run of
// them. Runs of 2, 2 and 1 cover 5 in 3 cells; if the second has no length, lines is 3.
int walk_witness_cells(Dim_Block& b, int wanted, Witness_Walk rule, int* lines)
{
    int taken = 0, sum = 0, drawn = 0;
    // The bound on taken ends the walk even when the runs are 0 and the sum never grows.
    while (sum < wanted && taken < wanted) {
        int run = b.i16(dim_cell(taken, DIM_CELL_COUNT));
        if (b.short_read) break;
        // Only the low byte is the count under this rule: 0x0102 is a run of 2.
        if (rule == Witness_Walk::LOW_BYTE) run &= LOW_BYTE;
        if (rule == Witness_Walk::SIGNED && run <= 0) break;
        const float length = static_cast<float>(b.real(dim_cell(taken, DIM_CELL_REAL)));
        if (b.short_read) break;
        // A run too short to draw still counts towards the sum below.
        if (std::fabs(length) >= WITNESS_MIN_LENGTH) drawn += run;
        sum += run;
        ++taken;
    }
    if (lines) *lines = drawn;
    return taken;
}

// The word is a container for two integers, not a number: its value as a double means nothing, and
// only the two functions below take it apart. A pair of 7 and 12 gives back 7 as first and 12 as
// second.
double table_pair(int first, int second)
{
    int32_t halves[2] = {first, second};
    double word;
    std::memcpy(&word, halves, sizeof word);
    return word;
}

int table_first(double word)
{
    int32_t halves[2];
    std::memcpy(halves, &word, sizeof word);
    return halves[0];
}

int table_second(double word)
{
    int32_t halves[2];
    std::memcpy(halves, &word, sizeof word);
    return halves[1];
}
