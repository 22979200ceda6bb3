/*
 * Packs constraint points into one byte array and writes it as the value subrecord of a CST
 * element. A cst record is first split into parallel arrays, then packed in host order, turned
 * big-endian and, for mainframe output, converted to IBM doubles. The two conversions work in
 * place and share one walk, which finds its way by the counts and kinds in the headers, so their
 * order is fixed. Packing and walking must agree on the layout: a change to one needs the same
 * change in the other.
 */
#include "catia4/write/elements/simple/cst_elements.h"

#include <cstring>

#include "catia4/write/elements/element_frame.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "gco/store/curve_records.h"
#include "runtime/byte_order.h"

namespace {

constexpr int POINT_UNITS = 4;  // header and the point
constexpr int VECTOR_UNITS = 4; // header and three doubles
constexpr int CURVE_UNITS = 2;  // header and one double
constexpr int POINT_MARK = 0x0300;
constexpr int FIRST_VECTOR_KIND = 1;  // + inv_dir
constexpr int SECOND_VECTOR_KIND = 3; // + inv_dir
constexpr int CURVE_KIND = 5;
constexpr int LAST_VECTOR_KIND = 4;
constexpr int CST_TYPE = 14;
constexpr int CST_SUBTYPE = 1;
constexpr int ENTRY_UNITS = 5;
constexpr int FIRST_VECTOR_CODE = 100;
constexpr int SECOND_VECTOR_CODE = 10;

uint16_t host16_at(const unsigned char* p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

void put_host16(unsigned char* p, int v)
{
    const auto h = static_cast<uint16_t>(v);
    std::memcpy(p, &h, sizeof h);
}

void put_block_header(unsigned char* at, int a, int b, int c, int d)
{
    put_host16(at, a);
    put_host16(at + 2, b);
    put_host16(at + 4, c);
    put_host16(at + 6, d);
}

// Returns the address just past the copied doubles, so the packing can chain its blocks.
unsigned char* put_doubles(unsigned char* at, const double* v, int n)
{
    std::memcpy(at, v, 8 * static_cast<size_t>(n));
    return at + 8 * n;
}

// The walk both conversion steps share: visit(double address) for every
// double; the headers are turned by turn_header when given, and each
// header's counts are read by read16 (before or after its turn).
template <class Read16, class Header, class Visit>
void walk_cst_values(unsigned char* values, Read16 read16, Header turn_header, Visit visit)
{
    const int points = read16(values + 2);
    turn_header(values);
    unsigned char* at = values + 8;
    for (int p = 0; p < points; ++p) {
        // The low byte holds the number of blocks and the high byte the point's length in units,
        // so the length has to be masked off.
        const int blocks = read16(at) & 0xFF;
        turn_header(at);
        at += 8;
        for (int c = 0; c < 3; ++c, at += 8) visit(at);
        for (int b = 0; b < blocks; ++b) {
            const int kind = read16(at);
            turn_header(at);
            at += 8;
            // The kind alone tells how many doubles follow: 1 to 4 are vectors with three, and the
            // curve kind 5 has one. Vector kinds are inv_dir plus 1 or 3, so inv_dir has to be 0
            // or 1 for the second vector to stay within this range.
            const int n = kind >= FIRST_VECTOR_KIND && kind <= LAST_VECTOR_KIND ? 3 : 1;
            for (int c = 0; c < n; ++c, at += 8) visit(at);
        }
    }
}

} // namespace

std::vector<unsigned char> pack_cst_values_catia(const Catia_Cst_Points& points, int* units)
{
    // The first unit is the array header, present even with no points. One point with both vectors
    // and a curve value makes 1 + 4 + 4 + 4 + 2 = 15 units, or 120 bytes. The buffer is sized from
    // this sum, so it must match what the second loop writes.
    int total = 1;
    for (int p = 0; p < points.count(); ++p)
        total += POINT_UNITS + (points.has_first[p] ? VECTOR_UNITS : 0) +
                 (points.has_second[p] ? VECTOR_UNITS : 0) +
                 (points.has_curve[p] ? CURVE_UNITS : 0);
    std::vector<unsigned char> out(8 * static_cast<size_t>(total), 0);
    put_block_header(out.data(), 1, points.count(), 0, 0);
    unsigned char* at = out.data() + 8;
    for (int p = 0; p < points.count(); ++p) {
        // The flags are added up as numbers, so they must be exactly 0 or 1; another non-zero
        // value would still write one block but spoil the count.
        const int blocks = points.has_first[p] + points.has_second[p] + points.has_curve[p];
        const int length = POINT_UNITS + (points.has_first[p] ? VECTOR_UNITS : 0) +
                           (points.has_second[p] ? VECTOR_UNITS : 0) +
                           (points.has_curve[p] ? CURVE_UNITS : 0);
        // A point with a first vector and a curve value has length 4 + 4 + 2 = 10 and 2 blocks,
        // which gives 0x0A02. The greatest length is 14, so it fits its byte.
        put_block_header(at, (length << 8) | blocks, 0, points.lock[p] & 0xFF, POINT_MARK);
        at = put_doubles(at + 8, &points.coords[3 * p], 3);
        if (points.has_first[p]) {
            put_block_header(at, points.inv_dir + FIRST_VECTOR_KIND, 0, 3, 0);
            at = put_doubles(at + 8, &points.first[3 * p], 3);
        }
        if (points.has_second[p]) {
            put_block_header(at, points.inv_dir + SECOND_VECTOR_KIND, 0, 3, 0);
            at = put_doubles(at + 8, &points.second[3 * p], 3);
        }
        if (points.has_curve[p]) {
            put_block_header(at, CURVE_KIND, 0, 1, 0);
            at = put_doubles(at + 8, &points.curve[p], 1);
        }
    }
    *units = total;
    return out;
}

void swap_cst_values_catia(unsigned char* values)
{
    walk_cst_values(
        values, host16_at,
        [](unsigned char* h) {
            for (int k = 0; k < 4; ++k) put_host16(h + 2 * k, swap_bytes2(host16_at(h + 2 * k)));
        },
        [](unsigned char* d) { swap_bytes8(d); });
}

void ibm_cst_values_catia(unsigned char* values)
{
    // The headers are big-endian by now, so they are read that way and left unturned; only the
    // doubles change.
    walk_cst_values(
        values, [](const unsigned char* p) { return be16_at(p, 0); }, [](unsigned char*) {},
        [](unsigned char* d) { ieee_to_ibm_double(d); });
}

int wr_cst_element_catia(const Catia_Cst_Points& points, int32_t* element)
{
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_CST, "*CST", &ident);
    int n = 0;
    std::vector<unsigned char> values = pack_cst_values_catia(points, &n);
    // The swap must come first, since the IBM step expects big-endian headers and doubles.
    swap_cst_values_catia(values.data());
    if (catia_output_model.mainframe) ibm_cst_values_catia(values.data());
    Catia_Element_Build build;
    start_element_build_catia(&build);
    if (status == CATIA_OK) {
        unsigned char* record = new_part_record_catia(&build, 2 + ident.length / 8 + 1 + n + 1,
                                                      CATIA_RECORD_FLAG_PLAIN, 2);
        if (record == nullptr) {
            status = CATIA_RECORD_NO_MEMORY;
        } else {
            const int at = put_ident_subrecord_catia(record, CATIA_RECORD_HEAD_BYTES, 1, ident);
            put_bytes_subrecord_catia(record, at, 2, CATIA_SUB_VALUES, values.data(), 8 * n);
        }
    }
    if (status == CATIA_OK) {
        const Catia_Display_Bytes display = element_display_bytes_catia(false);
        Catia_Entry_Frame frame;
        frame.units = ENTRY_UNITS;
        frame.type = CST_TYPE;
        frame.subtype = CST_SUBTYPE;
        frame.layer = catia_output_model.current_layer;
        frame.flags = display.flags;
        frame.colour_byte = display.colour;
        status = add_part_entry_catia(&build, frame, CATIA_LIST_SET);
    }
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    // Set after the append has succeeded, so a failure leaves the caller's number as it was.
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    free_element_ident_catia(&ident);
    return status;
}

int wr_cst_catia(const GCO_Cst* cst, int32_t* element)
{
    Catia_Cst_Points points;
    points.inv_dir = cst->inv_dir;
    // A missing block or a count of zero or less gives no points; the element is then still
    // written, with just the array header as its values.
    const int n = cst->num_points > 0 && cst->cst_pt_blk != nullptr ? cst->num_points : 0;
    points.coords.assign(3 * static_cast<size_t>(n), 0.0);
    points.first = points.coords;
    points.second = points.coords;
    points.curve.assign(static_cast<size_t>(n), 0.0);
    points.has_first.assign(static_cast<size_t>(n), 0);
    points.has_second = points.has_first;
    points.has_curve = points.has_first;
    // The size of lock is what count() returns, so it must be set along with the other arrays.
    points.lock.assign(static_cast<size_t>(n), 0);
    for (int p = 0; p < n; ++p) {
        const Cst_Point_Block& b = cst->cst_pt_blk[p];
        std::memcpy(&points.coords[3 * p], b.cst_pt, sizeof b.cst_pt);
        points.lock[p] = b.pt_lock_con;
        // The code is read by decimal places: hundreds for the first vector, tens for the second,
        // and what remains for the curve value. So 111 asks for all three, and 101 for the first
        // vector and the curve.
        int c = b.constraints;
        int next_vector = 0;
        // Without a vector array the count is 0 and no vector is flagged, but the places are still
        // taken off the code so that the curve test below sees the right remainder.
        const int vectors = b.cst_vec != nullptr ? cst_vector_count(b.constraints) : 0;
        if (c >= FIRST_VECTOR_CODE) {
            c -= FIRST_VECTOR_CODE;
            if (next_vector < vectors) {
                const Cst_Vector& v = b.cst_vec[next_vector++];
                points.first[3 * p] = v.i, points.first[3 * p + 1] = v.j,
                                 points.first[3 * p + 2] = v.k;
                points.has_first[p] = 1;
            }
        }
        if (c >= SECOND_VECTOR_CODE) {
            c -= SECOND_VECTOR_CODE;
            // Vectors are stored without gaps: with code 10 the second vector is entry 0 of the
            // array, with 110 it is entry 1.
            if (next_vector < vectors) {
                const Cst_Vector& v = b.cst_vec[next_vector++];
                points.second[3 * p] = v.i, points.second[3 * p + 1] = v.j,
                                  points.second[3 * p + 2] = v.k;
                points.has_second[p] = 1;
            }
        }
        if (c > 0 && b.cst_crv != nullptr) {
            points.curve[p] = *b.cst_crv;
            points.has_curve[p] = 1;
        }
    }
    return wr_cst_element_catia(points, element);
}
