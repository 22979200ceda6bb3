// The element queries of the interface: type codes (cirtps), number of values
// (cirsiz), layer (cirlay), graphic attributes (cirvis) and all four at once
// (entity_info).
#include <climits>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/pipe_segments.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subelement_chain.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Bytes of an Index entry that the graphic attributes come from.
enum { BYTE_LAYER = 10, BYTE_FLAGS = 12, BYTE_COLOUR = 13, BYTE_THICKNESS = 14, BYTE_LINE = 15 };
// Colour indexes from 125 on mark elements of the other system.
constexpr int FIRST_FOREIGN_COLOUR = 125;
constexpr int FOREIGN_COLOUR_127 = 127;

int byte_of(int w, int at)
{
    int v;
    return read_index_u8_v4(static_cast<long long>(w) * 4 + at, &v) ? v : 0;
}

bool is_draw_element(int t)
{
    switch (t) {
    case V4_CODE_DRAW_POINT:
    case V4_CODE_DRAW_LINE:
    case V4_CODE_BACKGROUND_PLANE:
    case V4_CODE_DRAW_CURVE:
    case V4_CODE_DRAW_CIRCLE:
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_PARABOLA:
    case V4_CODE_DRAW_HYPERBOLA: return true;
    default: return false;
    }
}

// D: data bytes of occurrence 1 of the sub-record in the record and its continuation; -1 when missing.
long long data_length(int n, int type)
{
    int off, len;
    if (!valid_catia_id_v4(n)) return -1;
    if (find_subrecord_v4((n - 1) * 8, type, 1, &off, &len) != 0) return -1;
    return len;
}

int clamp_int(long long v)
{
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

// Sizes that do not depend on the element's records; -1 for the others.
long long fixed_size(int t)
{
    switch (t) {
    case V4_CODE_POINT: return 3;
    case V4_CODE_LINE:
    case V4_CODE_LINE_PRIMITIVE: return 8;
    case V4_CODE_PLANE: return 9;
    case V4_CODE_AXIS_SYSTEM: return 12;
    case V4_CODE_DRAW_POINT: return 2;
    case V4_CODE_DRAW_LINE: return 5;
    case V4_CODE_BACKGROUND_PLANE: return 6;
    case V4_CODE_165: return 14;
    case V4_CODE_DRAW_CIRCLE: return 5;
    case V4_CODE_DRAW_ELLIPSE:
    case V4_CODE_DRAW_PARABOLA:
    case V4_CODE_DRAW_HYPERBOLA: return 7;
    default: return -1;
    }
}

// L - 1 of the sub-record along the chain, 0 when there is none.
long long chain_size_less_one(int n, int type, Length_Word word)
{
    const long long l = subelement_chain_length_v4(n, type, word, Empty_Record::ENDS);
    return l > 0 ? l - 1 : 0;
}

long long curve_size(int w, int n, int* ier)
{
    const int c = element_data_kind_v4(w);
    if (c == V4_CODE_CONIC) return 16;
    if (c == V4_CODE_CURVE) {
        // Here a record without sub-records passes the walk on along the chain.
        const long long l = subelement_chain_length_v4(n, V4_SUB_GEOMETRY, Length_Word::LOW_16,
                                                       Empty_Record::CONTINUES);
        return l > 0 ? l + 2 : 0;
    }
    *ier = V4_NOTHING_TO_READ;
    return 0;
}

long long type18_size(int n, int* ier)
{
    int off, len;
    if (find_subrecord_v4((n - 1) * 8, V4_SUB_PAIRS, 1, &off, &len) != 0) return 0;
    int m;
    if (len < 34 || !read_data_i16_v4(off + 32LL, &m)) return 0;
    // The pair count must fit in the sub-record that holds the pairs.
    if (m < 0 || 40LL + 16LL * m > len) {
        *ier = V4_INVALID_VALUES;
        return 0;
    }
    return 2LL * m + 14;
}

// The whole length word of the last sub-record 2 met along the chain, less one.
long long faceted_size(int n)
{
    Chain_Walk walk;
    walk.type = V4_SUB_GEOMETRY;
    walk.qualifier = Chain_Qualifier::NEGATIVE_NOT_CONVERTED;
    walk.keep_last = true;
    walk.whole_length = true;
    Chain_Hit hit;
    // Only a chain that ends at an entry that does not qualify gives the last one found.
    if (walk_subelement_chain_v4(n, walk, &hit) != CHAIN_NO_QUALIFYING || hit.header < 0) return 0;
    int32_t l;
    if (!read_data_i32_v4(hit.header + 4, &l)) return 0;
    // The 32-bit length is untrusted: a sub-record that runs out of the Data
    // block has no size that a caller could allocate for.
    if (hit.header + 8LL * l > get_block_size_v4(DATA_BLOCK_V4)) return 0;
    return l > 1 ? static_cast<long long>(l) - 1 : 0;
}

// Sizes from the element's own records (D of a sub-record).
long long record_size(int t, int n)
{
    switch (t) {
    case V4_CODE_EDGE: {
        const long long d = data_length(n, V4_SUB_GEOMETRY);
        return d < 0 ? 0 : d / 8 + 3;
    }
    case V4_CODE_CONSTRAINT: {
        const long long d = data_length(n, V4_SUB_GEOMETRY);
        return d < 0 ? 0 : d / 8;
    }
    case V4_CODE_DRAW_CURVE: {
        const long long d = data_length(n, V4_SUB_GEOMETRY);
        return d < 0 ? -1 : d / 8 + 3;
    }
    case V4_CODE_94: {
        const long long d = data_length(n, V4_SUB_VALUES_49);
        return d < 0 ? -1 : d / 8;
    }
    case V4_CODE_ANNOTATION_100: {
        const long long d2 = data_length(n, V4_SUB_GEOMETRY);
        const long long d194 = data_length(n, V4_SUB_SECOND_PART);
        return d2 < 0 ? -1 : d194 < 0 ? d2 / 8 + 1 : (d2 + d194) / 8;
    }
    case V4_CODE_ANNOTATION_102: {
        const long long d = data_length(n, V4_SUB_GEOMETRY);
        return d < 0 ? -1 : d / 8 + 1;
    }
    default: return 0;
    }
}

// lmat by type code; ier set for a type without a size rule and the like.
long long element_size(const int* model, int w, int n, int t, int* ier)
{
    const long long fixed = fixed_size(t);
    if (fixed >= 0) return fixed;
    switch (t) {
    case V4_CODE_CURVE:
    case V4_CODE_CURVE_PRIMITIVE: return curve_size(w, n, ier);
    case V4_CODE_SURFACE: return chain_size_less_one(n, V4_SUB_GEOMETRY, Length_Word::WHOLE_32);
    case V4_CODE_FACE:
    case V4_CODE_CSG_SOLID: return chain_size_less_one(n, V4_SUB_GEOMETRY, Length_Word::LOW_16);
    case V4_CODE_VOLUME: return chain_size_less_one(n, V4_SUB_FACES, Length_Word::LOW_16);
    case V4_CODE_STR: return type18_size(n, ier);
    case V4_CODE_FACETED_SOLID:
    case V4_CODE_FACETED_PRIMITIVE: return faceted_size(n);
    case V4_CODE_PIPE:
    case V4_CODE_PIPE_CURVE: {
        const long long size = pipe_value_count_v4(model, n);
        if (size == 0) *ier = V4_NO_MEMORY;
        return size;
    }
    case V4_CODE_EDGE:
    case V4_CODE_CONSTRAINT:
    case V4_CODE_DRAW_CURVE:
    case V4_CODE_94:
    case V4_CODE_ANNOTATION_100:
    case V4_CODE_ANNOTATION_102: return record_size(t, n);
    default: *ier = V4_NO_SIZE_RULE; return 0;
    }
}

} // namespace

// ---------------------------------------------------------------- types

void cirtps(const int*, const int* n, int* ptype, int* stype, int* reserved, int* ier)
{
    *ier = V4_OK;
    *stype = 1;
    *reserved = 0;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ptype = 0;
        *ier = V4_BROKEN_LINK;
        return;
    }
    *ptype = entity_ptype_v4(w);
    if (*ptype == V4_CODE_CURVE || *ptype == V4_CODE_CURVE_PRIMITIVE) {
        const int c = element_data_kind_v4(w);
        if (*ptype == V4_CODE_CURVE)
            *ptype = c;
        else
            *ptype = c == 0               ? 0
                     : c == V4_CODE_CONIC ? V4_CODE_CONIC_PRIMITIVE
                                          : V4_CODE_CURVE_PRIMITIVE;
    }
    if (*ptype == V4_CODE_CURVE || *ptype == V4_CODE_SURFACE) {
        int count = 0, status = 0;
        get_subrecord75_count_v4(nullptr, n, &count, &status);
        if (status == 0 && count > 0) *stype = V4_STYPE_BSPLINE;
    }
    if (*ptype == V4_CODE_ANNOTATION || *ptype == V4_CODE_ANNOTATION_100 ||
        *ptype == V4_CODE_LINKED_ANNOTATION || *ptype == V4_CODE_SKIN_PART)
        *stype = static_cast<int8_t>(entity_stype_v4(w));
}

// ---------------------------------------------------------------- number of values

void cirsiz(const int* model, const int* n, int* lmat, int* ier)
{
    *ier = V4_OK;
    *lmat = 0;
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    const int t = entity_ptype_v4(w);
    if (is_draw_element(t) && get_entry_plane_v4(w * 4) != reader_state_v4.background_plane) {
        *ier = V4_ANOTHER_PLANE;
        return;
    }
    const long long size = element_size(model, w, *n, t, ier);
    if (*ier != V4_OK) return;
    *lmat = clamp_int(size);
    if (*lmat == 0) *ier = V4_NOTHING_TO_READ;
}

// ---------------------------------------------------------------- layer and graphic attributes

void cirlay(const int*, const int* n, int* lay, int* ier)
{
    const int w = element_entry_word_v4(*n);
    *ier = V4_OK;
    *lay = w >= 0 ? byte_of(w, BYTE_LAYER) : 0;
    if (w < 0) *ier = V4_BROKEN_LINK;
}

void cirvis(const int*, const int* n, int* sho, int* pic, int* col, int* blnk, int* thk, int* lng,
            int* ier)
{
    if (*n <= 0) {
        *ier = V4_PIPE_NO_PROGRESS;
        return;
    }
    const int w = element_entry_word_v4(*n);
    if (w < 0) {
        *ier = V4_BROKEN_LINK;
        return;
    }
    *ier = V4_OK;
    const int t = entity_ptype_v4(w);
    const int f = byte_of(w, BYTE_FLAGS);
    const int h = byte_of(w, BYTE_COLOUR);
    *sho = (t == V4_CODE_SKIN || t == V4_CODE_PIPE) ? (f >> 6) & 1 : (f >> 2) & 1;
    *pic = (f >> 1) & 1;
    *blnk = (h >> 7) & 1;
    const int c = h & 0x7f;
    *col = (f & 0x80) ? c + 1 : 0;
    if (c >= FIRST_FOREIGN_COLOUR) {
        const Catia4_Read_Environment& env = catia4_read_environment;
        if (t == V4_CODE_CSG_SOLID || t == V4_CODE_SKIN || t == V4_CODE_DITTO ||
            t == V4_CODE_FACETED_SOLID || t == V4_CODE_POLYHEDRAL_SOLID ||
            (t == V4_CODE_FACE && env.catia5_faces)) {
            *col = 0;
        } else if (c == FOREIGN_COLOUR_127 && env.catia5_colour) {
            *col = t == V4_CODE_VOLUME ? FOREIGN_COLOUR_127 : 0;
        } else {
            *sho = 0;
            *pic = 0;
        }
    }
    *thk = byte_of(w, BYTE_THICKNESS);
    *lng = (byte_of(w, BYTE_LINE) >> 4) + 1;
}
