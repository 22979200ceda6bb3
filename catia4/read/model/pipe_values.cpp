// Pipe value records: the segment table and each segment's geometry.
#include "catia4/read/model/pipe_values.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/model/pipe_segments.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/walk_guard.h"
#include "catia4/read/reader_codes.h"

namespace {

// These are the link numbers given to get_index_link_v4. WORD_DATA yields a word offset into the
// data block, so its result is multiplied by 4 before it is used as a byte offset.
enum { WORD_DATA = 5, LINK_NEXT = 11, LINK_FIRST_NODE = 12, LINK_SECOND_NODE = 13 };
enum { LINK_GRAPHIC_A = 14, LINK_GRAPHIC_B = 15 };
constexpr int NODE_STEP = 10; // the second node's statuses follow the first's by 10
constexpr int POINT_BYTES = 24, NODE_BYTES = 48;
// An arc's sub-record holds 7 conic reals (56 bytes) followed by 9 plane reals (72 bytes), 128
// bytes or 16 values in all.
constexpr int ARC_CONIC_BYTES = 56, ARC_PLANE_BYTES = 72;
constexpr int LIMIT_BYTES = 24;
constexpr int CURVE_LIMIT_VALUES = 3;
constexpr double COINCIDENT_SQUARED = 1e-6;
// The graphic element search: entries with this many extra pointers lead on.
constexpr int SEARCH_POINTERS = 5;
constexpr int GRAPHIC_STYPE = 4;

// Where a search of one record's sub-records ended.
enum class In_Record { FOUND, EMPTY, WITHOUT };
// Both fields are set only when search_record returns FOUND. data is the byte offset just past the
// sub-record's 8-byte header, and bytes is the length of what follows that header.
struct Found {
    long long data = 0;
    long long bytes = 0;
};

// The first sub-record of the type in the record at byte rec, its sub-records
// stepped by their 16-bit lengths; the record alone, without continuation.
In_Record search_record(long long rec, int type, Found* f)
{
    int c = 0;
    // A count that cannot be read, or one below 1, makes the record EMPTY. This depends on the
    // record alone and not on the type asked for, which is why callers can give it a status of its
    // own.
    if (!read_data_i16_v4(rec + 10, &c) || c < 1) return In_Record::EMPTY;
    long long h = rec + 16;
    for (int i = 0; i < c; ++i) {
        int t = 0, l16 = 0;
        if (!read_data_i16_v4(h + 2, &t) || !read_data_i16_v4(h + 6, &l16)) break;
        // The length counts 8-byte units and is taken as unsigned, so a sub-record of 32768 units
        // or more does not step backwards.
        const long long units = static_cast<uint16_t>(l16);
        if (t == type) {
            // The length includes the header: 4 units are 32 bytes, of which 24 are data, just
            // enough for a point. A zero length still counts as found but with no bytes, so
            // callers must test bytes before copying.
            f->data = h + 8;
            f->bytes = units > 0 ? 8 * units - 8 : 0;
            return In_Record::FOUND;
        }
        // A header that does not move on would be read again for every count.
        if (units == 0) break;
        h += 8 * units;
    }
    // A header that cannot be read or has no length ends the search here as well, so WITHOUT also
    // covers a chain of sub-records that breaks off early.
    return In_Record::WITHOUT;
}

bool copy_bytes(long long from, int bytes, unsigned char* to)
{
    return get_block_bytes_v4(DATA_BLOCK_V4, static_cast<int>(from), bytes, to) == 0;
}

int model_now()
{
    int model = 0;
    get_current_model_v4(&model);
    return model;
}

// The Index entry (word offset) of the record at byte rec; -1 when none.
int entry_of_record(long long rec)
{
    // The Index lookup works in bytes while the entry functions take word offsets, hence the
    // division by 4.
    const int e = get_index_entry_offset_v4(static_cast<int>(rec));
    return e < 0 ? -1 : e / 4;
}

// The records of the two end nodes of the segment entry w; false when a link
// does not lead to a node with a record.
bool node_records(int w, long long records[2])
{
    const int links[2] = {LINK_FIRST_NODE, LINK_SECOND_NODE};
    for (int i = 0; i < 2; ++i) {
        const int node = w >= 0 ? get_index_link_v4(w, links[i]) : -1;
        if (node < 0 || entity_ptype_v4(node) != V4_CODE_PIPE_NODE) return false;
        const int r = get_index_link_v4(node, WORD_DATA);
        if (r < 0) return false;
        // The output can be half filled when the second node fails, so records may be used only
        // after a true result.
        records[i] = static_cast<long long>(r) * 4;
    }
    return true;
}

void put_be32(unsigned char* at, uint32_t v)
{
    // Shifting writes the most significant byte first whatever the host's byte order: 0x01020304
    // becomes 1, 2, 3, 4.
    for (int k = 0; k < 4; ++k) at[k] = static_cast<unsigned char>(v >> (24 - 8 * k));
}

int entry_catia_id(int w)
{
    int32_t word5 = 0;
    // Byte 20 is word 5 of the entry, read here as it is stored. A negative entry or a failed read
    // gives id 0.
    return w >= 0 && read_index_i32_v4(static_cast<long long>(w) * 4 + 20, &word5) ? word5 : 0;
}

} // namespace

void line_values_from_points_v4(const double points[6], unsigned char* values, int* ier)
{
    // The block is laid out as start and end parameter (0 and 1), unit direction (2 to 4) and
    // start point (5 to 7). Points (0,0,0) and (3,4,0) give 0, 5, then 0.6, 0.8, 0, then 0, 0, 0.
    double v[PIPE_STRAIGHT_VALUES];
    double s = 0.0;
    for (int q = 0; q < 3; ++q) {
        v[5 + q] = points[q];
        v[2 + q] = points[3 + q] - points[q];
        s += v[2 + q] * v[2 + q];
    }
    // The limit applies to the squared distance, so points closer than 0.001 are rejected before
    // the division by the length. The negated comparison also rejects a NaN coordinate, which a
    // plain "less than" would let through.
    if (!(s >= COINCIDENT_SQUARED)) {
        *ier = 1;
        return;
    }
    const double length = std::sqrt(s);
    for (int q = 2; q < 5; ++q) v[q] /= length;
    v[0] = 0.0;
    v[1] = length;
    // Conversion to model reals comes last, so values is left untouched when the points coincide.
    for (int k = 0; k < PIPE_STRAIGHT_VALUES; ++k) get_cat_double(v[k], values + 8 * k);
    *ier = V4_OK;
}

void read_straight_segment_v4(const int* record, unsigned char* values, int* ier)
{
    long long nodes[2];
    // The geometry record does not give the nodes; they hang on the segment's Index entry. The
    // record's word offset is therefore turned into bytes and traced back to that entry first.
    if (!node_records(entry_of_record(4LL * *record), nodes)) {
        *ier = PIPE_NODES_NOT_NODES;
        return;
    }
    double points[6];
    for (int i = 0; i < 2; ++i) {
        Found f;
        // The loop index also selects the status: the second node reports the first node's code
        // plus NODE_STEP, so a caller can tell which end failed.
        const In_Record in = search_record(nodes[i], V4_SUB_GEOMETRY, &f);
        unsigned char raw[POINT_BYTES];
        if (in == In_Record::EMPTY) {
            *ier = PIPE_NODE_NO_SUBRECORDS + NODE_STEP * i;
            return;
        }
        if (in == In_Record::WITHOUT || f.bytes < POINT_BYTES ||
            !copy_bytes(f.data, POINT_BYTES, raw)) {
            *ier = PIPE_NODE_NO_GEOMETRY + NODE_STEP * i;
            return;
        }
        for (int q = 0; q < 3; ++q) cat_real8_to_host(raw + 8 * q, &points[3 * i + q]);
    }
    int status = 0;
    // The helper's plain 1 is turned into the pipe status for coinciding nodes below.
    line_values_from_points_v4(points, values, &status);
    *ier = status == 0 ? static_cast<int>(V4_OK) : static_cast<int>(PIPE_NODES_COINCIDE);
}

void read_arc_end_nodes_v4(const int* record, unsigned char* values, int* ier)
{
    long long nodes[2];
    if (!node_records(entry_of_record(4LL * *record), nodes)) {
        *ier = PIPE_NODES_NOT_NODES;
        return;
    }
    for (int i = 0; i < 2; ++i) {
        Found f;
        const In_Record in = search_record(nodes[i], V4_SUB_GEOMETRY, &f);
        if (in == In_Record::EMPTY) {
            *ier = PIPE_ARC_NODE_NO_SUBRECORDS + NODE_STEP * i;
            return;
        }
        // Each node gives six reals, the first node at values 0 to 5 and the second at 6 to 11.
        // They stay in the model's own form and are not converted. If the second node fails, the
        // first one's reals have already been written.
        if (in == In_Record::WITHOUT || f.bytes < NODE_BYTES ||
            !copy_bytes(f.data, NODE_BYTES, values + 6 * 8 * i)) {
            *ier = PIPE_ARC_NODE_NO_GEOMETRY + NODE_STEP * i;
            return;
        }
    }
    *ier = V4_OK;
}

void read_arc_segment_v4(const int* record, unsigned char* values, int* kind, int* ier)
{
    Found f;
    const In_Record in = search_record(4LL * *record, V4_SUB_GEOMETRY, &f);
    if (in == In_Record::EMPTY) {
        *ier = PIPE_ARC_NO_SUBRECORDS;
        return;
    }
    // An arc record without geometry is described by its end nodes instead. kind changes only when
    // that succeeds, and it is the caller's sole sign that values holds the twelve node reals and
    // not the plane and conic layout.
    if (in == In_Record::WITHOUT) {
        read_arc_end_nodes_v4(record, values, ier);
        if (*ier == V4_OK) *kind = PIPE_ARC_BY_NODES;
        return;
    }
    // The conic reals first, then the plane block: both must lie in the sub-record.
    if (f.bytes < ARC_CONIC_BYTES + ARC_PLANE_BYTES ||
        !copy_bytes(f.data, ARC_CONIC_BYTES, values + 8 * 9) ||
        !copy_bytes(f.data + ARC_CONIC_BYTES, ARC_PLANE_BYTES, values)) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    *ier = V4_OK;
}

void read_curve_segment_v4(const int* record, unsigned char* values, long long capacity, int* ier)
{
    const long long rec = 4LL * *record;
    Found limits, geometry;
    // One EMPTY test serves both searches below, since EMPTY does not depend on the sub-record
    // type.
    if (search_record(rec, V4_SUB_LIMITS, &limits) == In_Record::EMPTY) {
        *ier = PIPE_CURVE_NO_SUBRECORDS;
        return;
    }
    const bool has_limits = search_record(rec, V4_SUB_LIMITS, &limits) == In_Record::FOUND;
    // The block is three limit reals followed by the whole geometry. With 80 bytes of geometry
    // that is 3 + 10 = 13 values, the same figure pipe_segment_size_v4 reports; the two must stay
    // in agreement because that size is passed in as the capacity.
    const bool has_geometry = search_record(rec, V4_SUB_GEOMETRY, &geometry) == In_Record::FOUND;
    if (!has_limits || !has_geometry) {
        *ier = PIPE_CURVE_INCOMPLETE;
        return;
    }
    // The limits' 24 bytes and the whole geometry, within the room given.
    if (limits.bytes < LIMIT_BYTES || CURVE_LIMIT_VALUES + geometry.bytes / 8 > capacity ||
        !copy_bytes(limits.data, LIMIT_BYTES, values) ||
        !copy_bytes(geometry.data, static_cast<int>(geometry.bytes),
                    values + 8 * CURVE_LIMIT_VALUES)) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    *ier = V4_OK;
}

namespace {

// The entry that stands for the segment: the segment's own for a pipe of
// segments, the pipe's for a pipe that is one curve segment. Statuses: the
// pipe is no pipe, the segment no segment (0 when it is both).
struct Segment_Entry {
    int w = -1;
    int status = V4_OK;
};

// The caller supplies the two failure codes, so the size and the values functions each report
// their own. For a pipe that is one curve, the segment argument is ignored.
Segment_Entry segment_entry(const Pipe_Ref_V4& pipe, int segment, int not_pipe, int not_segment)
{
    Segment_Entry s;
    if (pipe.code == V4_CODE_PIPE_CURVE) {
        s.w = pipe.word;
        return s;
    }
    // The entry is looked up even when the pipe turns out to be none, so w can be valid while
    // status holds an error.
    s.w = element_entry_word_v4(segment);
    if (pipe.code != V4_CODE_PIPE)
        s.status = not_pipe;
    else if (s.w < 0 || entity_ptype_v4(s.w) != V4_CODE_PIPE_SEGMENT)
        s.status = not_segment;
    return s;
}

bool is_graphic_element(int w)
{
    return w >= 0 && entity_ptype_v4(w) == V4_CODE_PIPE_SEGMENT &&
           entity_stype_v4(w) == GRAPHIC_STYPE;
}

// The colour passed in is the fallback, returned unchanged when cirvis reports an error.
int colour_of(int model, int catia_id, int colour)
{
    int sho = 0, pic = 0, col = 0, blnk = 0, thk = 0, lng = 0, ier = 0;
    cirvis(&model, &catia_id, &sho, &pic, &col, &blnk, &thk, &lng, &ier);
    return ier == V4_OK ? col : colour;
}

// The colour of the segment's graphic element, found through links 14 and 15
// of the segment's entry and of the entries they lead to; the walk is bounded
// by the Index and ends where it comes back.
int graphic_colour(int model, int d, int colour)
{
    Walk_Guard_V4 guard;
    int e = d;
    for (int step = 0; step < reader_state_v4.index_count; ++step) {
        // A missing link from the previous step is caught here too, as next may be negative.
        if (e < 0 || get_index_pointer_count_v4(e * 4) < SEARCH_POINTERS || guard.revisits(e))
            return colour;
        const int a = get_index_link_v4(e, LINK_GRAPHIC_A);
        if (is_graphic_element(a)) return colour_of(model, entry_catia_id(a), colour);
        const int b = get_index_link_v4(e, LINK_GRAPHIC_B);
        if (is_graphic_element(b)) return colour_of(model, entry_catia_id(b), colour);
        // When both links lead back to the entry, it stands for its own graphic element and
        // supplies the colour.
        if (e == a && e == b) return colour_of(model, entry_catia_id(b), colour);
        if (b < 0 || get_index_pointer_count_v4(b * 4) != SEARCH_POINTERS) return colour;
        // This step follows the same links as search_step in pipe_segments.cpp, so a change to one
        // route needs the other. With four or more pointers it goes on through link 13, with two
        // or three through link 11, otherwise it stays at the entry link 14 gave.
        int next = get_index_link_v4(b, LINK_GRAPHIC_A);
        const int pointers = next >= 0 ? get_index_pointer_count_v4(next * 4) : -1;
        if (pointers >= 4)
            next = get_index_link_v4(next, LINK_SECOND_NODE);
        else if (pointers == 2 || pointers == 3)
            next = get_index_link_v4(next, LINK_NEXT);
        // A return to the start or a standstill keeps the fallback colour rather than raising an
        // error; longer loops are left to the guard.
        if (next == d || next == e) return colour;
        e = next;
    }
    return colour;
}

} // namespace

Pipe_Ref_V4 pipe_ref_v4(int pipe)
{
    Pipe_Ref_V4 r;
    r.word = element_entry_word_v4(pipe);
    r.code = r.word >= 0 ? entity_ptype_v4(r.word) : V4_CODE_NONE;
    return r;
}

void get_pipe_segment_size_v4(const int*, const int* pipe, const int* segment, int* size, int* ier)
{
    // The pipe is classified anew on each call; a loop over segments should call pipe_ref_v4 once
    // and use pipe_segment_size_v4.
    pipe_segment_size_v4(pipe_ref_v4(*pipe), *segment, size, ier);
}

void pipe_segment_size_v4(const Pipe_Ref_V4& pipe, int segment, int* size, int* ier)
{
    *size = 0;
    const Segment_Entry s =
        segment_entry(pipe, segment, PIPE_SIZE_NOT_A_PIPE, PIPE_SIZE_NOT_A_SEGMENT);
    const int kind = s.w >= 0 ? entity_stype_v4(s.w) : 0;
    *ier = s.status;
    // This test runs whatever the status so far, so a bad kind replaces a "not a pipe" or "not a
    // segment" status.
    if (kind < PIPE_STRAIGHT || (kind > PIPE_CURVE && kind != PIPE_CURVE_103))
        *ier = PIPE_SIZE_BAD_KIND;
    if (*ier != V4_OK) return;
    if (kind == PIPE_STRAIGHT) {
        *size = PIPE_STRAIGHT_VALUES;
        return;
    }
    if (kind == PIPE_ARC) {
        *size = PIPE_ARC_VALUES;
        return;
    }
    const int r = get_index_link_v4(s.w, WORD_DATA);
    Found f;
    // For a curve the size has to be read from its geometry; an entry without a record is treated
    // like a record without sub-records.
    const In_Record in = r >= 0 ? search_record(4LL * r, V4_SUB_GEOMETRY, &f) : In_Record::EMPTY;
    if (in == In_Record::EMPTY)
        *ier = PIPE_SIZE_NO_SUBRECORDS;
    else if (in == In_Record::WITHOUT || f.bytes < 8)
        *ier = PIPE_SIZE_NO_GEOMETRY;
    else
        *size = static_cast<int>(f.bytes / 8 + 1 + 2);
}

void get_pipe_diameter_v4(const int*, const int* segment, unsigned char diameter[8], int* ier)
{
    const int w = element_entry_word_v4(*segment);
    const int code = w >= 0 ? entity_ptype_v4(w) : V4_CODE_NONE;
    if (code != V4_CODE_PIPE_SEGMENT && code != V4_CODE_PIPE_CURVE) {
        *ier = PIPE_DIAMETER_NOT_A_SEGMENT;
        return;
    }
    // An id maps to its record at 8 bytes per step: id 5 lies at byte 32. A curve pipe has a
    // single record, used for both ends, so the comparison further down cannot fail for it.
    long long records[2] = {(static_cast<long long>(*segment) - 1) * 8, 0};
    records[1] = records[0];
    if (code == V4_CODE_PIPE_SEGMENT) {
        const int links[2] = {LINK_FIRST_NODE, LINK_SECOND_NODE};
        for (int i = 0; i < 2; ++i) {
            const int node = get_index_link_v4(w, links[i]);
            if (node < 0) {
                *ier = PIPE_DIAMETER_NO_END;
                return;
            }
            if (entity_ptype_v4(node) != V4_CODE_PIPE_NODE) {
                *ier = PIPE_DIAMETER_END_NOT_NODE;
                return;
            }
            const int r = get_index_link_v4(node, WORD_DATA);
            if (r < 0) {
                *ier = PIPE_DIAMETER_NODE_NO_RECORD;
                return;
            }
            records[i] = 4LL * r;
        }
    }
    unsigned char ends[2][8];
    for (int i = 0; i < 2; ++i) {
        Found f;
        const In_Record in = search_record(records[i], V4_SUB_PAIRS, &f);
        if (in == In_Record::EMPTY) {
            *ier = PIPE_DIAMETER_NO_SUBRECORDS;
            return;
        }
        long long at = -1;
        if (in == In_Record::FOUND && code == V4_CODE_PIPE_CURVE && f.bytes >= 16) {
            at = f.data + f.bytes - 16; // the last 8-byte unit but one
        } else if (in == In_Record::FOUND && code == V4_CODE_PIPE_SEGMENT && f.bytes >= 32) {
            // The flag stays 0 if it cannot be read, which selects offset 16. The 32 bytes
            // required above cover the larger choice, 24 + 8.
            int flag = 0;
            read_data_i16_v4(f.data + 14, &flag);
            at = f.data + (flag > 0 ? 24 : 16);
        }
        if (at < 0 || !copy_bytes(at, 8, ends[i])) {
            *ier = PIPE_DIAMETER_NO_41;
            return;
        }
    }
    // The first words of the two doubles, read as stored (big-endian): two
    // diameters that differ only in their low bits pass, others do not.
    const long long a = be_int32_v4(ends[0]), b = be_int32_v4(ends[1]);
    if (a - b > 1 || b - a > 1) {
        *ier = PIPE_DIAMETER_ENDS_DIFFER;
        return;
    }
    std::memcpy(diameter, ends[0], 8);
    *ier = V4_OK;
}

namespace {

// The segment's geometry block, colour and kind, of a pipe found before.
void segment_values(int model, const Pipe_Ref_V4& pipe, int segment, int* colour,
                    unsigned char* values, long long capacity, int* kind, int* ier)
{
    const Segment_Entry s =
        segment_entry(pipe, segment, PIPE_VALUES_NOT_A_PIPE, PIPE_VALUES_NOT_A_SEGMENT);
    *ier = s.status;
    if (*ier != V4_OK) return;
    *kind = entity_stype_v4(s.w);
    // Model 0 stands for the model currently loaded.
    const int m = model != 0 ? model : model_now();
    *colour = colour_of(m, entry_catia_id(s.w), 0);
    // The segment's own colour is fetched first and serves as the fallback. Kind PIPE_CURVE_103
    // skips the graphic element search and keeps its own colour.
    if (*kind == PIPE_STRAIGHT || *kind == PIPE_ARC || *kind == PIPE_CURVE)
        *colour = graphic_colour(m, s.w, *colour);
    const int r = get_index_link_v4(s.w, WORD_DATA);
    const int needed = *kind == PIPE_STRAIGHT ? PIPE_STRAIGHT_VALUES : PIPE_ARC_VALUES;
    if (*kind == PIPE_STRAIGHT || *kind == PIPE_ARC) {
        if (r < 0 || capacity < needed) {
            *ier = V4_INVALID_VALUES;
            return;
        }
        if (*kind == PIPE_STRAIGHT)
            read_straight_segment_v4(&r, values, ier);
        else
            read_arc_segment_v4(&r, values, kind, ier);
    } else if (*kind == PIPE_CURVE || *kind == PIPE_CURVE_103) {
        if (r < 0) {
            *ier = PIPE_CURVE_NO_SUBRECORDS;
            return;
        }
        read_curve_segment_v4(&r, values, capacity, ier);
    } else {
        *ier = PIPE_VALUES_BAD_KIND;
    }
}

// One segment's table entry and geometry at its place in the values. 0 or the status.
int read_one_segment(int model, const Pipe_Ref_V4& pipe, int segment, int graphic,
                     unsigned char* values, long long capacity, int index, long long* position)
{
    // The size comes first because it fixes the room the geometry may take and the place of the
    // next block.
    int m = 0, ier = 0;
    pipe_segment_size_v4(pipe, segment, &m, &ier);
    if (ier != V4_OK) return ier;
    unsigned char diameter[8];
    get_pipe_diameter_v4(&model, &segment, diameter, &ier);
    if (ier != V4_OK) return ier;
    // The geometry block must fit in the values.
    if (*position + m > capacity) return V4_INVALID_VALUES;
    int colour = 0, kind = 0;
    // Only m values are offered as capacity, not the rest of the buffer, so a segment cannot spill
    // into the next one's block.
    segment_values(model, pipe, segment, &colour, values + 8 * *position, m, &kind, &ier);
    if (ier != V4_OK) return ier;
    if (kind == PIPE_CURVE_103) kind = PIPE_CURVE;
    // The layer's status is not tested, so a failed layer query does not stop the pipe from being
    // read.
    int layer = 0, lier = 0;
    cirlay(&model, &segment, &layer, &lier);
    // The added 1 skips the header value. A row is six 4-byte words and the 8-byte diameter, 32
    // bytes or four values.
    unsigned char* w = values + 8 * (PIPE_TABLE_VALUES * static_cast<long long>(index) + 1);
    const uint32_t words[6] = {static_cast<uint32_t>(kind),    static_cast<uint32_t>(colour),
                               static_cast<uint32_t>(m),       static_cast<uint32_t>(segment),
                               static_cast<uint32_t>(graphic), static_cast<uint32_t>(layer)};
    for (int k = 0; k < 6; ++k) put_be32(w + 4 * k, words[k]);
    std::memcpy(w + 24, diameter, 8);
    *position += m;
    return V4_OK;
}

} // namespace

void read_pipe_segment_values_v4(const int* model, const int* pipe, const int* segment, int* colour,
                                 unsigned char* values, long long capacity, int* kind, int* ier)
{
    segment_values(*model, pipe_ref_v4(*pipe), *segment, colour, values, capacity, kind, ier);
}

void read_pipe_values_v4(const int* record, unsigned char* values, long long capacity, int* ier)
{
    const int model = model_now();
    // This is the inverse of the id-to-record step: word offset 8, which is byte 32, gives id 5.
    const int pipe = *record / 2 + 1;
    // One walk of the ring gives every segment and its graphic element.
    std::vector<int> segments, graphics;
    *ier = list_pipe_segments_v4(&model, pipe, &segments, &graphics);
    if (*ier != V4_OK) return;
    const long long n = static_cast<long long>(segments.size());
    // The header and the table first: both must fit in the values.
    if (capacity < 1 + PIPE_TABLE_VALUES * n) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    // The first value is not a real: its upper word holds the segment count and its lower word is
    // zero.
    put_be32(values, static_cast<uint32_t>(n));
    put_be32(values + 4, 0);
    // Geometry starts right after the table, so with two segments and four values per row the
    // first block begins at value 9. read_one_segment moves position on by each block's size, and
    // only on success.
    long long position = 1 + PIPE_TABLE_VALUES * n;
    const Pipe_Ref_V4 ref = pipe_ref_v4(pipe);
    for (int i = 0; i < static_cast<int>(n); ++i) {
        *ier = read_one_segment(model, ref, segments[static_cast<size_t>(i)],
                                graphics[static_cast<size_t>(i)], values, capacity, i, &position);
        // The first failing segment ends the read; the header and the segments before it remain
        // written.
        if (*ier != V4_OK) return;
    }
}
