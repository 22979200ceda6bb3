// Mass properties, transparency, exact solid bodies and isolated solid bodies.
#include "catia4/read/records/solid_records.h"

#include <cstdlib>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subelement_chain.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/solid_record_codes.h"

namespace {

// Fields of the records (bytes of a sub-record's data).
constexpr int MASS_FIRST_BYTE = 8;
constexpr int MASS_VALUES = 11;
constexpr int TRANSPARENCY_WORD_BYTE = 24;
constexpr int SEMI_TRANSPARENT = 1;
// Links of an exact solid's entry from this one on may lead to its body group.
constexpr int FIRST_BODY_LINK = 10;
enum { BODY_GROUP_STYPE = 1, BODY_STYPE = 0 };
// The faceted data: the solid header (nv, nf, ne) and the vertex block from word 10.
constexpr int MIN_VERTICES = 4, MIN_FACES = 1, MIN_EDGES = 6;
constexpr long long VERTEX_BLOCK_END = 9; // the last vertex word is 6 nv + 9

// Ids count from 1 and records are 8 units apart: id 1 starts at 0 and id 3 at 16. The product is
// formed in 64 bits; callers narrow it only after valid_catia_id_v4 has accepted the id.
long long record_of(int id)
{
    return (static_cast<long long>(id) - 1) * 8;
}

// The entries an exact solid's links 10 onward lead to, while visit returns false.
template <typename Visit>
int visit_body_links(int w, Visit visit)
{
    // The entry's length word counts pairs of links, so a length of 8 gives links 10 to 15. The
    // result is the entry at which visit returned true, -1 when the entry can't be read or is too
    // short to have a link 10, and -2 when all links were passed without a stop.
    int length = 0;
    if (w < 0 || !read_index_i16_v4(static_cast<long long>(w) * 4, &length)) return -1;
    if (2 * length < FIRST_BODY_LINK + 1) return -1;
    for (int k = FIRST_BODY_LINK; k < 2 * length; ++k) {
        const int linked = get_index_link_v4(w, k);
        if (linked >= 0 && visit(linked)) return linked;
    }
    return -2;
}

bool is_volume_of_stype(int w, int stype)
{
    return entity_ptype_v4(w) == V4_CODE_VOLUME && entity_stype_v4(w) == stype;
}

// The bodies of an exact solid, listed while room remains; their number or -1.
int walk_solid_bodies(int id, int* ids, int room)
{
    // Two steps: the first volume of the group type among the solid's links is the body group, and
    // that group's own links then lead to the bodies.
    const int w = element_entry_word_v4(id);
    const int group = visit_body_links(
        w, [](int linked) { return is_volume_of_stype(linked, BODY_GROUP_STYPE); });
    if (group < 0) return -1;
    int count = 0;
    const int end = visit_body_links(group, [&](int linked) {
        uint32_t n = 0;
        int32_t word5 = 0;
        // Word 5 with all its 32 bits, so that the solid itself is never its own body.
        if (!is_volume_of_stype(linked, BODY_STYPE) ||
            !read_index_i32_v4(static_cast<long long>(linked) * 4 + 20, &word5))
            return false;
        n = static_cast<uint32_t>(word5);
        if (n == static_cast<uint32_t>(id)) return false;
        // Counting goes on after the list is full, so the result is the true number. With 5 bodies
        // and room for 3, three ids are written and 5 is returned; a null ids just counts.
        if (ids && count < room) ids[count] = static_cast<int>(n);
        ++count;
        return false;
    });
    // The visitor never stops this second walk, so -2 is its normal end. Only -1, an unreadable
    // group entry, is a failure.
    return end == -1 ? -1 : count;
}

// The chain of an isolated solid: continuations of any negative code but -99,
// records without sub-records passed over, sub-records stepped by 16 bits.
Chain_Walk isol_walk()
{
    Chain_Walk walk;
    walk.type = V4_SUB_GEOMETRY;
    walk.qualifier = Chain_Qualifier::NEGATIVE_NOT_CONVERTED;
    walk.empty_record_continues = true;
    return walk;
}

// The status of a chain walk that ended without what it looked for.
int walk_status(Chain_End end, bool without_data)
{
    // CHAIN_NO_QUALIFYING is a success here because a walk that visits every body is meant to run
    // to the end of the chain. Callers searching for one body must replace this V4_OK with their
    // own status.
    switch (end) {
    case CHAIN_FOUND:
    case CHAIN_NO_QUALIFYING: return V4_OK;
    case CHAIN_BOUND: return V4_WALK_BOUND;
    case CHAIN_NO_DATA: return without_data ? V4_NOTHING_FOUND : V4_BROKEN_LINK;
    default: return V4_BROKEN_LINK;
    }
}

// The valid body k of an isolated solid: its header and measured size.
struct Body_Search {
    Chain_End end = CHAIN_NO_QUALIFYING;
    bool without_data = false;
    bool found = false;
    long long header = -1;
    int size = 0;
};

// k counts from 1 and only over bodies that measure correctly. If the first and third geometry
// sub-records are valid and the second is not, k = 2 finds the third; a k of 0 or less finds
// nothing.
Body_Search find_isol_body(int id, int k)
{
    Body_Search s;
    int valid = 0;
    s.end = visit_subelement_chain_v4(
        id, isol_walk(),
        [&](long long h, int type, int) {
            if (type != V4_SUB_GEOMETRY) return false;
            const int position = static_cast<int>(h / 4);
            int size = 0, ier = 0;
            measure_facet_data_v4(&position, &size, &ier);
            // The order of the two tests matters: valid must not be raised for a sub-record that
            // failed to measure.
            if (ier != 0 || ++valid != k) return false;
            s.found = true;
            s.header = h;
            s.size = size;
            return true;
        },
        &s.without_data);
    return s;
}

} // namespace

void get_mass_properties_v4(const int*, const int* id, double props[11], int* ier)
{
    int length = 0;
    unsigned char* copy = valid_catia_id_v4(*id)
                              ? get_subrecord_v4(static_cast<int>(record_of(*id)),
                                                 V4_SUB_MASS_PROPERTIES, 1, &length, ier)
                              : nullptr;
    // *ier holds the status of get_subrecord_v4 only when the id was valid, which is why the id is
    // tested again before *ier is read.
    if (!copy) {
        *ier = valid_catia_id_v4(*id) && *ier == V4_OK ? static_cast<int>(V4_MASS_NO_COPY)
                                                       : static_cast<int>(V4_NOTHING_TO_READ);
        return;
    }
    // The record must hold all eleven values.
    if (length < MASS_FIRST_BYTE + 8 * MASS_VALUES) {
        // The copy belongs to this function and is freed on each way out. The required length is 8
        // + 8 * 11 = 96 bytes; props is not touched when it is shorter.
        std::free(copy);
        *ier = V4_NOTHING_TO_READ;
        return;
    }
    for (int k = 0; k < MASS_VALUES; ++k)
        props[k] = model_double_v4(copy + MASS_FIRST_BYTE + 8 * k);
    std::free(copy);
    *ier = V4_OK;
}

void get_solid_subrecord_value_v4(const int*, const int* id, int* flag, int* ier)
{
    *flag = 1;
    if (*id <= 0) {
        *ier = V4_ID_NOT_POSITIVE;
        return;
    }
    int length = 0, status = 0;
    unsigned char* copy = valid_catia_id_v4(*id)
                              ? get_subrecord_v4(static_cast<int>(record_of(*id)),
                                                 V4_SUB_TRANSPARENCY, 1, &length, &status)
                              : nullptr;
    if (!copy || length < TRANSPARENCY_WORD_BYTE + 4) {
        // Freeing a null copy does nothing, so the missing and the too short record can share this
        // branch. The flag keeps its starting value 1.
        std::free(copy);
        *ier = V4_TRANSPARENCY_UNREADABLE;
        return;
    }
    *flag = be_int32_v4(copy + TRANSPARENCY_WORD_BYTE) == SEMI_TRANSPARENT ? 0 : 1;
    std::free(copy);
    *ier = V4_OK;
}

void count_solide_bodies_v4(const int* id, int* count)
{
    *count = walk_solid_bodies(*id, nullptr, 0);
}

void list_solide_bodies_v4(const int* id, int* count, int* ids)
{
    // *count is the room in ids on entry and the number of ids listed on return. It must be read
    // before it is overwritten, and -1 means that the bodies could not be reached.
    const int room = *count;
    const int found = walk_solid_bodies(*id, ids, room);
    *count = found < 0 ? -1 : (found < room ? found : room);
}

void measure_facet_data_v4(const int* position, int* size, int* ier)
{
    *size = 0;
    *ier = V4_FACET_DATA_INVALID;
    // The position is a word number of the sub-record's header, hence the factor 4. The field
    // positions below are bytes.
    const long long h = static_cast<long long>(*position) * 4;
    int32_t l32 = 0;
    if (*position < 0 || !read_data_i32_v4(h + 4, &l32)) return;
    // The length counts pairs of words including the two header words, so D is the number of data
    // words: a length of 57 gives D = 112.
    const long long D = 2LL * l32 - 2, data = h + 8;
    // The data words must lie in the Data block.
    if (D < 2 || data + 4 * D > get_block_size_v4(DATA_BLOCK_V4)) return;
    int nv = 0, nf = 0, ne = 0;
    read_data_i16_v4(data, &nv);
    read_data_i16_v4(data + 2, &nf);
    read_data_i16_v4(data + 4, &ne);
    if (nv < MIN_VERTICES || nf < MIN_FACES || ne < MIN_EDGES || !(6LL * nv + 11 < D)) return;
    // pos is the index of the last word used so far. With 8 vertices it starts at 6 * 8 + 9 = 57.
    long long pos = 6LL * nv + VERTEX_BLOCK_END;
    for (int f = 0; f < nf && pos < D; ++f) {
        const long long first = pos + 1;
        int length = 0;
        if (first >= D || !read_data_i16_v4(data + 4 * first, &length)) {
            // Setting pos to D makes the final test fail, so a face starting outside the data
            // gives the invalid status.
            pos = D;
            break;
        }
        // A face's length counts pairs of words from its own first word. A face starting at word
        // 58 with length 3 ends at word 63. A length of 0 does not move pos, and the loop still
        // ends because f is bounded by nf.
        pos = first + 2LL * static_cast<uint16_t>(length) - 1;
    }
    // The edge block takes three values per edge, four to a pair of words, rounded up. With 8
    // vertices, 6 faces of length 3 and 12 edges, pos is 93 and the size is 94 + 18 = 112 words,
    // which just fits D = 112.
    const long long measured = pos + 1 + 2 * ((3LL * ne + 3) / 4);
    if (measured - 1 < D) {
        *size = static_cast<int>(measured);
        *ier = V4_OK;
    }
}

void count_isol_bodies_v4(const int*, const int* id, int* count, int* ier)
{
    *count = 0;
    int last = V4_OK;
    bool without_data = false;
    const Chain_End end = visit_subelement_chain_v4(
        *id, isol_walk(),
        [&](long long h, int type, int) {
            if (type != V4_SUB_GEOMETRY) return false;
            const int position = static_cast<int>(h / 4);
            int size = 0;
            measure_facet_data_v4(&position, &size, &last);
            if (last == V4_OK) ++*count;
            // Returning false keeps the walk going to the end of the chain, so that every valid
            // body is counted.
            return false;
        },
        &without_data);
    const int status = walk_status(end, without_data);
    *ier = status != V4_OK ? status : last;
}

void get_isol_body_sizes_v4(const int*, const int* id, const int* k, int* size, int* ier)
{
    *size = 0;
    const Body_Search s = find_isol_body(*id, *k);
    // A walk stopped by the bound answers V4_BODY_NOT_FOUND here, whereas get_isol_body_data_v4
    // passes on V4_WALK_BOUND for the same case.
    if (s.found) {
        *size = s.size;
        *ier = V4_OK;
    } else if (s.end == CHAIN_BOUND) {
        *ier = V4_BODY_NOT_FOUND;
    } else {
        const int status = walk_status(s.end, s.without_data);
        *ier = status != V4_OK ? status : V4_BODY_CHAIN_ENDED;
    }
}

void get_isol_body_data_v4(const int*, const int* id, const int* k, int* count,
                           unsigned char* values, int* ier)
{
    // *count carries the room of values in and the written amount out. It is cleared before the
    // search, so it reads 0 after any failure, even if the compaction had already reported a
    // number.
    const int room = *count;
    *count = 0;
    const Body_Search s = find_isol_body(*id, *k);
    if (!s.found) {
        const int status = walk_status(s.end, s.without_data);
        *ier = status != V4_OK ? status : V4_BODY_CHAIN_ENDED;
        return;
    }
    int written = 0;
    *ier = compact_faceted_subrecord_v4(s.header, values, room, &written);
    if (*ier == V4_OK) *count = written;
}
