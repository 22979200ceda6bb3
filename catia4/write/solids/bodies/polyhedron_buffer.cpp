/*
 * Turns a facetted solid into a little-endian working buffer in three calls: the check, the size,
 * then the fill. The check must come first, since the other two walk each facet's loops by the
 * counts stored in them and test nothing. The fill derives one colour byte per facet before it
 * writes facets, because the sign of a written loop count, which marks the start of a shell,
 * depends on those bytes. They stay in a global vector that the optional text listing reads as
 * well. The halfword and double accessors at the end are the way back into the finished buffer.
 */
#include "catia4/write/solids/bodies/polyhedron_buffer.h"

#include <cstdio>
#include <cstring>

#include "catia4/write/write_settings.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

std::vector<unsigned char> catia_facet_colour_bytes;

namespace {

constexpr int64_t COUNTS_BYTES = 8;
constexpr int64_t POINT_BYTES = 24;
constexpr int64_t FACET_HEAD_BYTES = 32; // four halfwords and the normal
constexpr int COLOUR_LOW_BYTE = 0xFF;
// The c4x listing breaks a loop's vertex line after the 9th, then every 10.
constexpr int C4X_FIRST_LINE = 9, C4X_LINE = 10;

// Drops the sign of a facet's stored loop count. The sign that goes into the buffer and the
// listing comes from starts_shell instead, so an incoming sign has no effect on the shells.
int magnitude(int v)
{
    return v < 0 ? -v : v;
}

bool facet_colours_on()
{
    return !catia_write_settings.no_facet_colour;
}

// Halfwords of a facet's loops (counts and vertices), rounded up to whole units.
int64_t loop_halfwords(const Fsol_Facet& f)
{
    // A triangle takes 1 + 3 = 4 halfwords, just one unit. A triangle with a second loop of four
    // vertices takes 4 + 5 = 9, which rounds up to 12.
    int64_t h = 0;
    const int32_t* l = f.loops;
    for (int k = 0; k < magnitude(f.nloops); ++k) {
        h += 1 + l[0];
        l += 1 + l[0];
    }
    return (h + 3) / 4 * 4;
}

int refuse_facet(int facet, const char* what)
{
    print_error_message("Error - facet %d of facetted solid %s - solid not written\n", facet, what);
    return CATIA_POLYHEDRON_INVALID;
}

// The loops of facet j, walked only as far as their counts hold.
int check_facet(const GCO_Fsol& fsol, int j)
{
    const Fsol_Facet& f = fsol.facets[j];
    const int loops = magnitude(f.nloops);
    // The null test has to precede the first read of a loop count below.
    if (loops < 1 || loops > CATIA_POLYHEDRON_LIMIT || f.loops == nullptr)
        return refuse_facet(j, "has no valid loop count");
    const int32_t* l = f.loops;
    for (int k = 0; k < loops; ++k) {
        const int n = l[0];
        // The count is checked before the vertices are read because it bounds the inner loop and
        // also gives the step to the next loop.
        if (n < CATIA_POLYHEDRON_LOOP_MIN || n > CATIA_POLYHEDRON_LIMIT)
            return refuse_facet(j, "has a loop of an invalid vertex count");
        for (int v = 1; v <= n; ++v)
            if (l[v] < 0 || l[v] >= fsol.npts)
                return refuse_facet(j, "uses a point it does not have");
        l += 1 + n;
    }
    return 0;
}

void put_le_double(unsigned char* b, int64_t at, double value)
{
    // Shifting the bits out instead of copying the bytes gives the same order on any host.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; ++i) b[at + i] = static_cast<unsigned char>(bits >> (8 * i));
}

void set_colour_bytes(const GCO_Fsol& fsol)
{
    catia_facet_colour_bytes.assign(static_cast<size_t>(fsol.nfac), 0);
    for (int j = 0; j < fsol.nfac; ++j) {
        const int32_t c = fsol.facets[j].colour;
        // A colour of 0x112 keeps 0x12, which is below 0x80 and starts a shell; 0x190 keeps 0x90
        // and does not.
        catia_facet_colour_bytes[static_cast<size_t>(j)] = static_cast<unsigned char>(
            c == FACET_NO_COLOUR ? CATIA_FACET_CONTINUES : c & COLOUR_LOW_BYTE);
    }
}

bool starts_shell(int j)
{
    // With colours off the vector may be empty or belong to an earlier fsol, so the switch is
    // tested before it is indexed.
    return j == 0 || (facet_colours_on() &&
                      catia_facet_colour_bytes[static_cast<size_t>(j)] < CATIA_FACET_CONTINUES);
}

// One loop of the listing: its count, then its vertices from 0.
void list_loop(FILE* file, const int32_t* l)
{
    std::fprintf(file, " %5d", l[0]);
    bool ended = false;
    for (int v = 1; v <= l[0]; ++v) {
        std::fprintf(file, " %5d", l[v]);
        // Lines end after vertex 9, 19, 29 and so on. The flag keeps a loop of exactly 9 vertices
        // from getting a second line break.
        ended = v == C4X_FIRST_LINE || (v > C4X_FIRST_LINE && (v - C4X_FIRST_LINE) % C4X_LINE == 0);
        if (ended) std::fputc('\n', file);
    }
    if (!ended) std::fputc('\n', file);
}

void list_fsol(FILE* file, const GCO_Fsol& fsol)
{
    std::fprintf(file, " %5d %5d\n", fsol.npts, fsol.nfac);
    for (int i = 0; i < fsol.npts; ++i)
        std::fprintf(file, " %12.6f %12.6f %12.6f\n", fsol.points[3 * i], fsol.points[3 * i + 1],
                     fsol.points[3 * i + 2]);
    for (int j = 0; j < fsol.nfac; ++j) {
        const Fsol_Facet& f = fsol.facets[j];
        const int loops = magnitude(f.nloops);
        std::fprintf(file, " %5d\n", starts_shell(j) ? -loops : loops);
        const int32_t* l = f.loops;
        for (int k = 0; k < loops; ++k, l += 1 + l[0]) list_loop(file, l);
    }
}

} // namespace

int polyhedron_halfword(const unsigned char* buffer, int64_t at)
{
    // The cast restores the sign: bytes FE FF read back as -2, a facet of two loops that starts a
    // shell.
    return static_cast<int16_t>(buffer[at] | (buffer[at + 1] << 8));
}

void put_polyhedron_halfword(unsigned char* buffer, int64_t at, int value)
{
    buffer[at] = static_cast<unsigned char>(value);
    buffer[at + 1] = static_cast<unsigned char>(value >> 8);
}

double polyhedron_double(const unsigned char* buffer, int64_t at)
{
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i) bits |= uint64_t(buffer[at + i]) << (8 * i);
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int check_polyhedron_fsol_catia(const GCO_Fsol& fsol)
{
    if (fsol.npts > CATIA_POLYHEDRON_LIMIT || fsol.nfac > CATIA_POLYHEDRON_LIMIT) {
        print_error_message(
            "Error - limit on number of points or facets reached - model too big\n");
        return CATIA_POLYHEDRON_TOO_BIG;
    }
    // Negative counts pass the limit test above and are caught here, before the facets are
    // indexed.
    if (fsol.npts < 1 || fsol.nfac < 1 || fsol.points == nullptr || fsol.facets == nullptr) {
        print_error_message(
            "Error - facetted solid without points or facets - solid not written\n");
        return CATIA_POLYHEDRON_INVALID;
    }
    for (int j = 0; j < fsol.nfac; ++j) {
        const int status = check_facet(fsol, j);
        if (status != 0) return status;
    }
    return 0;
}

int64_t polyhedron_buffer_size(const GCO_Fsol& fsol)
{
    // Three points and one triangular facet need 8 + 72 + 32 + 8 = 120 bytes, or 15 units.
    int64_t size = COUNTS_BYTES + POINT_BYTES * fsol.npts + FACET_HEAD_BYTES * fsol.nfac;
    for (int j = 0; j < fsol.nfac; ++j) size += 2 * loop_halfwords(fsol.facets[j]);
    return size;
}

void fill_polyhedron_buffer(const GCO_Fsol& fsol, unsigned char* buffer)
{
    if (facet_colours_on()) set_colour_bytes(fsol);
    put_polyhedron_halfword(buffer, 0, fsol.npts);
    put_polyhedron_halfword(buffer, 2, fsol.nfac);
    int64_t at = COUNTS_BYTES;
    for (int i = 0; i < 3 * fsol.npts; ++i, at += 8) put_le_double(buffer, at, fsol.points[i]);
    for (int j = 0; j < fsol.nfac; ++j) {
        const Fsol_Facet& f = fsol.facets[j];
        const int loops = magnitude(f.nloops);
        put_polyhedron_halfword(buffer, at, starts_shell(j) ? -loops : loops);
        put_polyhedron_halfword(buffer, at + 2, 1);
        put_le_double(buffer, at + 8, f.normal.x);
        put_le_double(buffer, at + 16, f.normal.y);
        put_le_double(buffer, at + 24, f.normal.z);
        // A second cursor walks the loops while the facet's start stays in place. The next facet
        // is found from the rounded size, so padding halfwords are skipped and keep the caller's
        // zeros.
        int64_t h = at + FACET_HEAD_BYTES;
        const int32_t* l = f.loops;
        for (int k = 0; k < loops; ++k, l += 1 + l[0]) {
            put_polyhedron_halfword(buffer, h, l[0]);
            h += 2;
            // Vertices go from 0-based to 1-based; the highest checked index, 32766, becomes 32767
            // and still fits a signed halfword.
            for (int v = 1; v <= l[0]; ++v, h += 2) put_polyhedron_halfword(buffer, h, l[v] + 1);
        }
        at += FACET_HEAD_BYTES + 2 * loop_halfwords(f);
    }
    if (catia_write_settings.c4x_data != nullptr) list_fsol(catia_write_settings.c4x_data, fsol);
}
