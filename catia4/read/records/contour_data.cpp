// Contour fields of the five contour kinds.
#include "catia4/read/records/contour_data.h"

#include <cstdlib>

#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/solid_record_codes.h"

namespace {

// Where each kind keeps its fields in sub-record 14 (bytes of its data).
struct Contour_Layout {
    int kind;
    int closed_at;  // -1: always closed
    int domains_at; // -1: the fixed number below
    int fixed_domains;
    int curves_at;   // the first domain's count (the only one but for kind 4)
    int equation_at; // -1: no plane equation
};
// The offsets leave room for the four 8-byte reals of an equation: the prism's runs from 112 to
// 143, just before its domain count at 144, and the vase's from 88 to 119, just before its closure
// flag at 120.
const Contour_Layout layouts[] = {
    {CONTOUR_PRISM, -1, 144, 0, 146, 112}, {CONTOUR_PYRAMID, -1, -1, 1, 82, 48},
    {CONTOUR_PIPE, 32, -1, 0, 34, -1},     {CONTOUR_VASE, 120, -1, 1, 122, 88},
    {CONTOUR_SWEEP, -1, -1, 1, 42, -1},
};
constexpr int SUPPORT_REFERENCE = 13;
constexpr int PLANE_BLOCK_BYTES = 72;

// A sub-record copy read within its length.
struct Fields {
    // Borrowed from the sub-record copy, so a Fields must not be used after that copy is freed.
    const unsigned char* data;
    int length;
    bool i16(int at, int* value) const
    {
        // A refused read leaves *value untouched; the caller has to test the result.
        if (at < 0 || at + 2 > length) return false;
        *value = be_int16_v4(data + at);
        return true;
    }
};

// The fields of the layout; 0 or 1889.
int decode(const Fields& f, const Contour_Layout& l, int* curves, int* closed, int* domains)
{
    *closed = 1;
    if (l.closed_at >= 0 && !f.i16(l.closed_at, closed)) return V4_INVALID_VALUES;
    *domains = l.fixed_domains;
    if (l.domains_at >= 0 && !f.i16(l.domains_at, domains)) return V4_INVALID_VALUES;
    if (*domains < 0) return V4_INVALID_VALUES;
    // A kind without a domain field still has one curve count to read, even the pipe, whose fixed
    // domain number is 0.
    const int counts = l.domains_at >= 0 ? *domains : 1;
    long long sum = 0;
    for (int i = 0; i < counts; ++i) {
        int c = 0;
        // Counts follow one another every two bytes: a prism with 3 domains reads bytes 146, 148
        // and 150, and counts 4, 2 and 1 give 7 curves. A domain number too large for the record
        // ends here at the first read past its length.
        if (!f.i16(l.curves_at + 2 * i, &c) || c < 0) return V4_INVALID_VALUES;
        sum += c;
    }
    *curves = static_cast<int>(sum);
    return V4_OK;
}

// The plane block of the primitive's support element; the xy plane when it names none.
int support_plane(int primitive, double plane[9])
{
    static const double xy[9] = {0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int w = element_entry_word_v4(primitive);
    int number = 0, status = 0;
    int* picks = get_pick_elements_v4(SUPPORT_REFERENCE, 1, w * 4, &number, &status);
    // The pick is copied out before the array is freed; a null or empty array counts as no
    // support.
    const int element = picks && number > 0 ? picks[0] : 0;
    std::free(picks);
    if (status != V4_OK) return status;
    // The default goes in first, so a primitive without a support element can return at once.
    // Later failures leave these values in the plane beside a non-zero status.
    for (int k = 0; k < 9; ++k) plane[k] = xy[k];
    if (element <= 0) return V4_OK;
    int surface = 0, type = 0;
    get_face_base_surface_v4(&element, &surface, &type, &status);
    if (status != V4_OK) return status;
    int length = 0;
    unsigned char* block =
        valid_catia_id_v4(surface)
            ? get_subrecord_v4((surface - 1) * 8, V4_SUB_GEOMETRY, 1, &length, &status)
            : nullptr;
    // An invalid surface id skips the read and leaves status at V4_OK, so the missing block needs
    // an error of its own.
    if (!block) return status != V4_OK ? status : V4_BROKEN_LINK;
    if (length < PLANE_BLOCK_BYTES) status = V4_INVALID_VALUES;
    // Testing status in the loop condition keeps a short block from being read while still
    // reaching the free below.
    for (int k = 0; k < 9 && status == V4_OK; ++k) plane[k] = model_double_v4(block + 8 * k);
    std::free(block);
    return status;
}

} // namespace

// Copies sub-record 14, picks the layout by the entry's secondary type, decodes the counts, then
// fills the plane from one of three sources: the record's own equation, zeros for a pipe, or the
// support element. The outputs are meaningful only when status is 0, since a late failure can
// leave some already written.
void get_contour_data_v4(int, int primitive, int* curves, double plane[9], int* closed,
                         int* domains, int* status)
{
    *status = V4_OK;
    int length = 0;
    unsigned char* copy =
        valid_catia_id_v4(primitive)
            ? get_subrecord_v4((primitive - 1) * 8, V4_SUB_CHARACTERISTICS, 1, &length, status)
            : nullptr;
    if (!copy) {
        if (*status == V4_OK) *status = V4_BROKEN_LINK;
        return;
    }
    const int kind = entity_stype_v4(element_entry_word_v4(primitive));
    const Contour_Layout* layout = nullptr;
    for (const Contour_Layout& l : layouts)
        if (l.kind == kind) layout = &l;
    const Fields f{copy, length};
    *status = layout ? decode(f, *layout, curves, closed, domains) : V4_UNSUPPORTED_PRIMITIVE;
    // V4_OK here implies that a layout was found, so the status test must stay ahead of the
    // dereference.
    if (*status == V4_OK && layout->equation_at >= 0) {
        double equation[4];
        if (layout->equation_at + 32 > length) {
            *status = V4_INVALID_VALUES;
        } else {
            for (int k = 0; k < 4; ++k)
                equation[k] = model_double_v4(copy + layout->equation_at + 8 * k);
            plane_block_from_equation(equation, plane);
        }
    } else if (*status == V4_OK && kind == CONTOUR_PIPE) {
        for (int k = 0; k < 9; ++k) plane[k] = 0.0;
    } else if (*status == V4_OK) {
        *status = support_plane(primitive, plane);
    }
    // Every path after a successful read ends here; an early return added above would leak the
    // copy.
    std::free(copy);
}
