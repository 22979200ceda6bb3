/*
 * Turns one dimension element into a dimension2 entity in the caller's slot array.
 * dr_cat_dimension first has cirdig check the plane, load the block and classify the secondary
 * type, then creates the record, lets the reader of that class fill it, and only then makes the
 * header. The slot count moves last, so a failure on the way leaves the next slot still free for
 * another entity. read_dim_geometry_v4 stands apart from this path and copies the raw block, from
 * the cache when that holds a dimension.
 */
#include "catia4/read/dimensions/dimension_reader.h"

#include <cmath>
#include <cstring>

#include "catia4/read/dimensions/angle_dimensions.h"
#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_common.h"
#include "catia4/read/dimensions/dimension_values.h"
#include "catia4/read/dimensions/distance_dimensions.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/dimensions/radius_dimensions.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Results of the geometry copy.
enum { GEOMETRY_NONE = -2, GEOMETRY_UNREADABLE = -3 };

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

bool drafting_type(int type)
{
    return (type >= DRAFTING_TYPE_FIRST && type <= DRAFTING_TYPE_FIRST_LAST) ||
           (type >= DRAFTING_TYPE_SECOND && type <= DRAFTING_TYPE_SECOND_LAST) ||
           type == V4_CODE_DRAW_SYMBOL || type == V4_CODE_DRAW_TEXT;
}

// nbwit, iwitns and the tolerance byte of a converted kind.
void converted_kind(Dim_Block& b, int stype, Dim_General* g, int* tolerance)
{
    // A distance has one witness line more than it has values, so 2 values give 3, except for the
    // plain type, which has none. iwitns counts from 1 at the plain type of its class.
    if (g->ityp == DIM_CLASS_DISTANCE) {
        g->nbwit = stype == DIM_STYPE_DISTANCE_PLAIN ? 0 : g->nbval + 1;
        g->iwitns = stype - (DIM_STYPE_DISTANCE_PLAIN - 1);
        *tolerance = b.u8(DIM_DISTANCE_TOLERANCE);
    } else if (g->ityp == DIM_CLASS_ANGLE) {
        const double length = b.real(DIM_ANGLE_WITNESS_LENGTH);
        // A NaN length is not zero: the lines are there.
        const bool witnessed = stype != DIM_STYPE_ANGLE_PLAIN &&
                               b.u8(DIM_ANGLE_WITNESS_COUNT) == g->nbval + 1 && !(length == 0.0);
        g->nbwit = witnessed ? g->nbval + 1 : 0;
        g->iwitns = stype - (DIM_STYPE_ANGLE_PLAIN - 1);
        *tolerance = b.u8(DIM_ANGLE_TOLERANCE);
    } else {
        g->nbwit = 0;
        g->iwitns = 1;
        *tolerance = b.u8(DIM_RADIUS_TOLERANCE);
    }
}

// The class and its status: 0 for a converted kind.
int classify(int jdim, int stype, Dim_General* g)
{
    // ityp is stored before the status is known, so a caller that gets an error still sees which
    // class was found. Only the unknown type prints an error line; a known class without a
    // converter fails silently with its own status.
    g->ityp = dim_class_of(stype);
    switch (g->ityp) {
    case DIM_CLASS_DISTANCE:
    case DIM_CLASS_ANGLE:
    case DIM_CLASS_RADIUS: return 0;
    case DIM_CLASS_UNKNOWN:
        print_error_message("Error: Dimension %d has unknown secondary type of %d\n", jdim, stype);
        return DRAFT_DIM_UNKNOWN_TYPE;
    default: return DRAFT_DIM_NOT_CONVERTED;
    }
}

// The links of type 74 of the element's Index entry, counted in one walk: a
// link chain that cannot be read gives 1994.
int count_parents(int jdim, int* count)
{
    *count = 0;
    // Index entries are 8 bytes long and elements count from 1, so element 1 starts at offset 0
    // and element 3 at 16.
    const int e = get_index_entry_offset_v4(8 * jdim - 8);
    for (int b = 1;; ++b) {
        int type = 0;
        const int r = get_link_typed_v4(e, b, &type);
        // -1 is the normal end of the chain, and the count so far stands; anything lower means
        // that the chain could not be read.
        if (r < -1) return V4_NO_DRAFT_DATA;
        if (r < 0) return 0;
        if (type == DIM_LINK_PARENT) ++*count;
    }
}

} // namespace

int check_dim_bpln_v4(int, int jdim)
{
    // w is an offset in 4-byte words, negative when there is no entry, and is multiplied by 4
    // below because the plane query takes bytes. The type is tested first, so a non-drafting
    // element gives -1 and never a plane mismatch.
    const int w = element_entry_word_v4(jdim);
    if (w < 0 || !drafting_type(entity_ptype_v4(w))) return DRAFT_FAILED;
    int current = 0;
    get_background_plane_v4(&current);
    return get_entry_plane_v4(w * 4) == current ? 0 : V4_ANOTHER_PLANE;
}

int read_dim_geometry_v4(int position, unsigned char* buffer, int capacity)
{
    int kind = 0, n = 0, units = 0;
    const unsigned char* cached = nullptr;
    get_cached_entity_v4(&kind, &n, &units, &cached);
    if (kind == V4_CACHE_DIMENSION && cached != nullptr) {
        // units counts 8-byte units, as capacity does. It is tested before the copy because a
        // negative count would turn into a huge size_t.
        if (units < 0 || units > capacity) return GEOMETRY_UNREADABLE;
        std::memcpy(buffer, cached, static_cast<size_t>(units) * 8);
        return 0;
    }
    int offset = 0, length = 0;
    if (find_subrecord_v4(position, V4_SUB_GEOMETRY, 1, &offset, &length) != 0)
        return GEOMETRY_NONE;
    // Here length is in bytes: a capacity of 100 takes up to 800. The long long factor keeps the
    // product from overflowing an int.
    if (length > 8LL * capacity) return GEOMETRY_UNREADABLE;
    return read_data_bytes_v4(offset, length, buffer) == 0 ? 0 : GEOMETRY_UNREADABLE;
}

void cirdig(int model, int jdim, Dim_General* g, int* ier)
{
    *g = Dim_General{};
    *ier = check_dim_bpln_v4(model, jdim);
    // Each step returns on its first error, and later steps rely on the earlier ones: the counts
    // need the block, and converted_kind needs the class. After a late failure g keeps what was
    // read so far.
    if (*ier != 0) return;
    Dim_Block b;
    *ier = load_dim_block(jdim, &b);
    if (*ier != 0) return;
    g->nbval = b.u8(DIM_NBVAL);
    g->nbtxt = b.u8(DIM_NBFREE);
    int type = 0, stype = 0;
    if (dim_entity_types(jdim, &type, &stype) != 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *ier = classify(jdim, stype, g);
    if (*ier != 0) return;
    int tolerance = 0;
    converted_kind(b, stype, g, &tolerance);
    // The fixed part of a block of its class must be there.
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // The byte holds two 4-bit codes: 0x21, which is 33, gives itolm[0] = 1 and itolm[1] = 2.
    g->itolm[0] = tolerance % DIM_NIBBLE;
    g->itolm[1] = tolerance / DIM_NIBBLE;
    *ier = count_parents(jdim, &g->nbpar);
}

namespace {

void trace_general(int jdim, const Dim_General& g, int ier)
{
    if (!trace()) return;
    print_debug_message("Debug: cirdig - jdim %d ityp %d nbval %d nbtxt %d", jdim, g.ityp, g.nbval,
                        g.nbtxt);
    print_debug_message("nbpar %d nbwit %d iwitns %d itolm %d %d ier %d\n", g.nbpar, g.nbwit,
                        g.iwitns, g.itolm[0], g.itolm[1], ier);
}

int read_kind(int model, int jdim, int ityp, const Dim_Reader_Place& p, GCO_Dimension2* d)
{
    switch (ityp) {
    case DIM_CLASS_DISTANCE:
        if (trace()) print_debug_message("Debug: DISTANCE dimension\n");
        return dr_cat_distance_dim(model, jdim, p, d);
    case DIM_CLASS_ANGLE:
        if (trace()) print_debug_message("Debug: ANGLE dimension.\n");
        return dr_cat_angle_dim(model, jdim, p, d);
    case DIM_CLASS_RADIUS:
        if (trace()) print_debug_message("Debug: RADIUS/DIAMETER dimension.\n");
        return dr_cat_radius_dim(model, jdim, p, d);
    default: return DRAFT_DIM_NOT_CONVERTED;
    }
}

} // namespace

int dr_cat_dimension(int model, int jdim, int layer, int usage, int bpln, int colour, int* num_ents,
                     GCO_Data* slots)
{
    int ier = 0;
    cicbpl(&model, &bpln, &ier);
    // A failure here is only traced. cirdig sets ier afresh, and its own plane check decides
    // whether the dimension is read.
    if (ier != 0 && trace()) print_debug_message("Debug: cicbpl - bpln %d ier %d\n", bpln, ier);
    Dim_General g;
    cirdig(model, jdim, &g, &ier);
    // Traced before the test of ier, so that a rejected dimension shows up in the trace too.
    trace_general(jdim, g, ier);
    if (ier != 0) return ier;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_LINEAR_STYLED);
    // Without its record nothing may be made: the caller would take the last
    // slot for the new dimension.
    if (d == nullptr) return DRAFT_FAILED;
    const char realm =
        drawing_exists_gco(slots, *num_ents, bpln) ? GCO_REALM_DRAWING : GCO_REALM_VIEW;
    // The place carries the slot count before this dimension is added, so the class readers see
    // the entities made so far and not the new one.
    const Dim_Reader_Place place{bpln, realm, colour, *num_ents, slots};
    int status = read_kind(model, jdim, g.ityp, place, d);
    GCO_Data& s = slots[*num_ents];
    if (status == 0) {
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, layer, realm, DRAFT_YES,
                                        DRAFT_YES, usage);
        if (s.header == nullptr) status = DRAFT_FAILED;
    }
    // One exit for a failed reader and a failed header: the record is freed here because no slot
    // owns it yet. It passes to the slot below, after the last step that can fail.
    if (status != 0) {
        free_dimension2(&d);
        return status;
    }
    s.header->realm_id = bpln;
    s.entity = d;
    s.he_id = jdim;
    ++*num_ents;
    return 0;
}
