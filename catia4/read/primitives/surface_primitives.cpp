// Surface-based CSG primitives: polyhedral, planar face, offset, close, import.
#include "catia4/read/primitives/surface_primitives.h"

#include <utility>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/contours/surface_redefinition.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/primitives/designated_elements.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/primitives/solid_primitives.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/local_solids.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/walk/entity_count.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Fields of sub-record 14.
enum Surface_Field { COUNT_U = 16, COUNT_V = 18, OFFSET_FIRST = 24, OFFSET_SECOND = 32 };
// Each size is the end of the last field read: the v count at 18 takes two bytes, so 20, and the
// second offset at 32 takes eight, so 40. A field added further on needs a larger size here.
constexpr int COUNTS_BYTES = 20, OFFSET_BYTES = 40;
// Counts of the redefinition: at least 3 spans, and no more than this.
constexpr int REDEFINE_MIN_SPANS = 3, REDEFINE_MAX_SPANS = 256;
// Number of the extra pointer, in the index entry of an import's source element, that
// get_import_volume_v4 follows to the volume.
constexpr int IMPORT_SOURCE_POINTER = 3;
constexpr const char* CONTACT = "Contact Quillon Solutions for information\n";

// Shared start of get_prim_surface_ref_v4 and get_offset_data_v4. The caller passes the length its
// own fields need, so once this returns V4_OK the offsets can be read from s without a second
// length test. On failure element is 0, while cu and cv may not have been written.
int surface_ref(int primitive, int bytes, Primitive_Subrecord_V4* s, int* element, int* cu, int* cv)
{
    *element = 0;
    int ier = find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, s);
    if (ier != V4_OK) return ier;
    // The length is tested before the counts are read, and a short sub-record gives the same
    // V4_INVALID_VALUES as an unreadable count.
    if (s->bytes < bytes || !subrecord_i16_v4(*s, COUNT_U, cu) ||
        !subrecord_i16_v4(*s, COUNT_V, cv))
        return V4_INVALID_VALUES;
    *element = subrecord_link10_element_v4(*s);
    return V4_OK;
}

// The designated element carried by traspa then trasfc; 0 or -1.
int carry_both(GCO_Block* block, const Designated_V4& d, const Transform4x3& trasfc,
               const Transform4x3& traspa)
{
    // The two placements do not commute, so traspa has to come first. When it fails, trasfc is not
    // tried and the element stays in the block without its final position.
    return carry_designated_v4(block, d, traspa) == 0 && carry_designated_v4(block, d, trasfc) == 0
               ? 0
               : -1;
}

// A mirroring trasfc turns what was read: a face's sense, or the surface.
void reverse_when_mirrored(GCO_Block* block, const Designated_V4& d, const Transform4x3& trasfc)
{
    // A negative determinant marks a mirror: a scaling by (1, 1, -1) has -1 and goes on, a pure
    // rotation has +1 and leaves the element as read.
    if (placement_determinant_v4(trasfc) >= 0.0) return;
    GCO_Data& s = block->gco_data[d.first];
    int face_id = -1;
    // A designated face was read as a solid, so its face 0 is looked up and its sense turned. A
    // surface has no such sense, so its own parametrisation or plane is reversed instead. Other
    // entity types pass through unchanged.
    if (d.ptype == DESIGNATED_FACE) {
        if (GCO_Face* face = solid_face_v4(block, d.first, 0, &face_id)) reverse_face_sense(face);
    } else if (s.header->entity_type == GCO_PLANE) {
        reverse_plane(static_cast<GCO_Plane*>(s.entity));
    } else if (s.header->entity_type == GCO_PSURFACE) {
        reverse_psurface_u(static_cast<GCO_Psurface*>(s.entity));
    }
}

// The header is tested before its type is read. A slot whose header says psurface but which holds
// no entity is refused too, since the later steps work on the entity itself.
bool is_psurface_slot(GCO_Block* block, int id)
{
    const GCO_Data& s = block->gco_data[id];
    return s.header && s.header->entity_type == GCO_PSURFACE && s.entity;
}

} // namespace

// For primitives that need no more than the reference and the counts: the sub-record is dropped on
// return, and ier is the status of surface_ref.
void get_prim_surface_ref_v4(int primitive, int* element, int* cu, int* cv, int* ier)
{
    Primitive_Subrecord_V4 s;
    *ier = surface_ref(primitive, COUNTS_BYTES, &s, element, cu, cv);
}

// The offsets come back in the model's own eight-byte form, so the caller converts them with
// cat_real8_to_host. On failure neither buffer is written, so ier has to be tested before they are
// converted.
void get_offset_data_v4(int primitive, int* element, unsigned char first[8],
                        unsigned char second[8], int* cu, int* cv, int* ier)
{
    Primitive_Subrecord_V4 s;
    *ier = surface_ref(primitive, OFFSET_BYTES, &s, element, cu, cv);
    if (*ier != V4_OK) return;
    subrecord_bytes_v4(s, OFFSET_FIRST, 8, first);
    subrecord_bytes_v4(s, OFFSET_SECOND, 8, second);
    // The sign is changed by way of a host double and written back into the same bytes: a stored
    // 2.5 leaves here as -2.5. The second offset keeps its sign.
    double value = 0.0;
    cat_real8_to_host(first, &value);
    get_cat_double(-value, first);
}

// Follows primitive, source element, index entry, extra pointer, volume id. A step that finds
// nothing hands on -1, so the single test below catches a break anywhere in the chain, and volume
// is then still 0.
void get_import_volume_v4(int primitive, int* volume, int* ier)
{
    *volume = 0;
    const int source = get_import_source_v4(primitive);
    const int w = source > 0 ? element_entry_word_v4(source) : -1;
    // Entries are found by word but pointers are read by byte offset, hence the times 4 here and
    // the division by 4 when the pointer is followed.
    const int e = w >= 0 ? get_index_extra_pointer_v4(w * 4, IMPORT_SOURCE_POINTER) : -1;
    uint32_t n = 0;
    if (e <= 0 || !entry_catia_id_v4(e / 4, &n) || n == 0) {
        *ier = PRIMITIVE_FAILED;
        return;
    }
    *volume = static_cast<int>(n);
    *ier = V4_OK;
}

// Touches no solid and ignores its first argument; a caller has to be ready for the failure status
// on every call.
void delete_solid_stub(int, int* status)
{
    *status = PRIMITIVE_FAILED;
}

// Samples the old surface on a grid of cu by cv spans, turns the grid into a bicubic control net
// and swaps the new psurface into the slot. The old entity is kept until the new one exists, which
// is what lets each failure return -1 with the slot unchanged.
int redefine_prim_surface(GCO_Data* slots, int id, int cu, int cv)
{
    // Counts that are too small, zero and negative ones included, are raised rather than refused:
    // 0 by 5 becomes 3 by 5.
    if (cu < REDEFINE_MIN_SPANS) cu = REDEFINE_MIN_SPANS;
    if (cv < REDEFINE_MIN_SPANS) cv = REDEFINE_MIN_SPANS;
    // The counts are the file's: a grid beyond this is refused, not evaluated.
    if (cu > REDEFINE_MAX_SPANS || cv > REDEFINE_MAX_SPANS) return -1;
    // n spans have n + 1 stations. One length, that of the larger direction, serves all four
    // boundary arrays: 5 by 3 spans give 6.
    const int m = (cu > cv ? cu : cv) + 1;
    std::vector<double> u_min(m), v_min(m), u_max(m), v_max(m);
    double spans[4] = {0, 0, 0, 0};
    if (util_redefine_surf(slots, id, cu, cv, u_min.data(), v_min.data(), u_max.data(),
                           v_max.data(), spans) != 0)
        return -1;
    // Three coordinates for each grid point: 5 by 3 spans give 6 by 4 points and 72 doubles.
    std::vector<double> grid(3 * static_cast<size_t>(cu + 1) * (cv + 1));
    if (blend_boundary_grid(slots, id, cu, cv, u_min.data(), v_min.data(), u_max.data(),
                            v_max.data(), grid.data()) != 0)
        return -1;
    print_debug_message("Generating control points\n");
    // A cubic with double inner knots has two control points per span and two more: 5 by 3 spans
    // give 12 columns and 8 rows. These sizes have to agree with the knot vectors below.
    const int cols = 2 * cu + 2, rows = 2 * cv + 2;
    // Four doubles for each control point, so a 12 by 8 net takes 384.
    std::vector<double> net(4 * static_cast<size_t>(cols) * rows);
    grid_to_bicubic_net(cu, cv, grid.data(), spans, net.data());
    // End knots are written three times and inner ones twice, so n spans give 2n + 4 knots, two
    // more than the control points of that direction. For n = 3 this is 0 0 0 1 1 2 2 3 3 3, ten
    // knots for eight points. Double inner knots keep a cubic's first derivative continuous across
    // the joins.
    auto knots_of = [](int n) {
        std::vector<double> k = {0.0, 0.0, 0.0};
        for (int i = 1; i < n; ++i) k.insert(k.end(), {double(i), double(i)});
        k.insert(k.end(), {double(n), double(n), double(n)});
        return k;
    };
    const std::vector<double> uk = knots_of(cu), vk = knots_of(cv);
    const double origin[3] = {0.0, 0.0, 0.0};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_NURBS, 3, 3, cols, rows, net.data(), 0.0,
                                       uk.data(), vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    if (!ps) return -1;
    // Reached only once the replacement exists. The pointer in the slot is overwritten straight
    // away, so the slot does not keep the freed surface.
    free_psurface(reinterpret_cast<GCO_Psurface**>(&slots[id].entity));
    slots[id].entity = ps;
    return 0;
}

// Adds no psol: result_id is the slot of the designated element itself, and it is written only on
// success. Slots filled before a later failure stay in the block.
void read_polyhedral_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                              const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                              int* result_id, int* ier)
{
    int element = 0, cu = 0, cv = 0;
    get_prim_surface_ref_v4(primitive, &element, &cu, &cv, ier);
    if (*ier != V4_OK) {
        print_error_message("Error: reading split surface data - solid %d\n", solid);
        return;
    }
    Designated_V4 d;
    *ier = designated_info_v4(model, element, &d);
    if (*ier != V4_OK) {
        print_error_message("Split surface processing read error %d\n", *ier);
        return;
    }
    *ier = PRIMITIVE_FAILED;
    // A face failure has its own status, PRIMITIVE_FACE_FAILED, so the caller can tell it from the
    // PRIMITIVE_FAILED set just above, which stands for the other failures from here on.
    if (d.ptype == DESIGNATED_FACE) {
        if (read_designated_face_v4(model, &d, gco_ids, block, next) != 0) {
            print_error_message(" Error - polyhedral face - read face failure\n");
            *ier = PRIMITIVE_FACE_FAILED;
            return;
        }
    } else if (read_designated_element_v4(model, &d, 'n', gco_ids, block, next) !=
                   DESIGNATED_READ ||
               !is_psurface_slot(block, d.first)) {
        // The placement and the mirror reversal are those of a psurface.
        return;
    }
    if (carry_both(block, d, trasfc, traspa) != 0) return;
    // Done after the carrying, so it is the placed geometry that is turned.
    reverse_when_mirrored(block, d, trasfc);
    *result_id = d.first;
    *ier = V4_OK;
}

// Runs like the polyhedral reader, but it accepts a plane or a face and reports a face that cannot
// be read as plain PRIMITIVE_FAILED. The result is again the element's own slot, without a psol.
void read_planar_face_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                               const Transform4x3& traspa, int* gco_ids, GCO_Block* block,
                               int* next, int* result_id, int* ier)
{
    int element = 0;
    get_volume_prim_data_v4(primitive, &element, ier);
    if (*ier != V4_OK) {
        print_error_message("Error: reading plane approximation data - solid %d\n", solid);
        return;
    }
    Designated_V4 d;
    *ier = designated_info_v4(model, element, &d);
    if (*ier != V4_OK) {
        print_error_message("Plane approximation processing read error %d\n", *ier);
        return;
    }
    *ier = PRIMITIVE_FAILED;
    // The lookup above also lets solids through, so the type is narrowed here. The test comes
    // before the reads, so a refused element adds no slots.
    if (d.ptype != DESIGNATED_FACE && d.ptype != DESIGNATED_PLANE) {
        print_error_message("Plane approximation processing type error\n");
        return;
    }
    if (d.ptype == DESIGNATED_FACE) {
        if (read_designated_face_v4(model, &d, gco_ids, block, next) != 0) {
            print_error_message("Error - planar face approximation - read face failure\n");
            return;
        }
    } else if (read_designated_element_v4(model, &d, 'n', gco_ids, block, next) !=
               DESIGNATED_READ) {
        return;
    }
    if (carry_both(block, d, trasfc, traspa) != 0) return;
    reverse_when_mirrored(block, d, trasfc);
    *result_id = d.first;
    *ier = V4_OK;
}

namespace {

// The offset's designated element read and simplified; the slot the offset
// refers to before placing (a surface), or -2 for a face or skin (its first
// face once placed), -1 on failure.
int read_offset_element(int model, Designated_V4* d, int cu, int cv, int* gco_ids, GCO_Block* block,
                        int* next)
{
    // Each case marks its slot with usage 'g' after the read and before the simplification. A
    // surface's slot is known at once, whereas a face or skin comes as a solid whose first face
    // the caller looks up later, hence the -2.
    switch (d->ptype) {
    case DESIGNATED_SURFACE: {
        const int read = read_designated_element_v4(model, d, 'n', gco_ids, block, next);
        if (read == DESIGNATED_REFUSED)
            print_error_message("Error: Failure to read offset surface\n");
        // Only DESIGNATED_REFUSED prints a message here, but any result other than DESIGNATED_READ
        // ends the offset.
        if (read != DESIGNATED_READ) return -1;
        block->gco_data[d->first].header->usage = 'g';
        print_info_message("Offset simplification of surf id %d\n", d->first);
        simplify_prim_surface_v4(block, d->first, cu, cv);
        return d->first;
    }
    case DESIGNATED_FACE:
        if (read_designated_face_v4(model, d, gco_ids, block, next) != 0) {
            print_error_message(" Error - offset face - read face failure\n");
            return -1;
        }
        block->gco_data[d->first].header->usage = 'g';
        // One face is simplified, since the solid stands for a single face; the skin case below
        // passes the face count of its first shell instead.
        simplify_solid_faces_v4(block, d->first, 1, "Offset simplification of face.  surf id %d\n",
                                cu, cv);
        return -2;
    case DESIGNATED_SKIN:
        if (read_designated_skin_v4(model, d, gco_ids, block, next) != 0) {
            print_info_message("Offset of CATIA skin entity not supported\n");
            print_info_message(CONTACT);
            return -1;
        }
        block->gco_data[d->first].header->usage = 'g';
        simplify_solid_faces_v4(block, d->first, solid_first_shell_faces_v4(block, d->first),
                                "Offset simplification of face.  surf id %d\n", cu, cv);
        return -2;
    default:
        print_info_message("Offset of CATIA entity type %d not supported\n", d->ptype);
        print_info_message(CONTACT);
        return -1;
    }
}

} // namespace

// Reads the element, carries it, then builds a pofst with two ordered offsets and wraps it in a
// psol. From the type lookup on, ier stays PRIMITIVE_FAILED until the psol has its slot, so every
// early return reports failure.
void read_offset_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                          int* ier)
{
    int element = 0, cu = 0, cv = 0;
    unsigned char first[8], second[8];
    get_offset_data_v4(primitive, &element, first, second, &cu, &cv, ier);
    if (*ier != V4_OK) {
        print_error_message("Error: reading offset data - solid %d\n", solid);
        return;
    }
    double o1 = 0.0, o2 = 0.0;
    cat_real8_to_host(first, &o1);
    cat_real8_to_host(second, &o2);
    Designated_V4 d;
    *ier = designated_info_v4(model, element, &d);
    if (*ier != V4_OK) {
        print_error_message("Offset surface processing read error %d\n", *ier);
        return;
    }
    *ier = PRIMITIVE_FAILED;
    int ref = read_offset_element(model, &d, cu, cv, gco_ids, block, next);
    if (ref == -1 || carry_both(block, d, trasfc, traspa) != 0) return;
    // Replaces the -2 with the slot of the solid's first face, which is what the pofst has to
    // refer to.
    if (ref == -2 && !solid_face_v4(block, d.first, 0, &ref)) return;
    // A mirror is taken up by the offsets instead of by turning the surface. File values 2 and 5
    // arrive as -2 and 5, a mirroring trasfc makes them 2 and -5, and the swap below gives -5 and
    // 2.
    if (placement_determinant_v4(trasfc) < 0.0) {
        o1 = -o1;
        o2 = -o2;
    }
    // The pofst is given the lower offset first; equal values stay as they are.
    if (o1 > o2) std::swap(o1, o2);
    // The texts are written after the sign change and the swap, so that they match the numbers
    // they go with.
    char t1[32], t2[32];
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pofst* pofst =
        create_pofst(GCO_FEATURE_FULL, fi, ref, Feature_Value{o1, value_text_v4(o1, t1)},
                     Feature_Value{o2, value_text_v4(o2, t2)});
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_OFFSET, pofst);
    // With no psol to hold it, the pofst still belongs to this function and has to be freed here.
    if (!psol) free_pofst(&pofst);
    if (new_psol_slot_v4(block, next, psol, d.layer, solid) >= 0) *ier = V4_OK;
}

namespace {

// The level has to be equal: a higher debug level does not turn these traces on.
bool feature_debug()
{
    return debug_level == PRIMITIVE_FEATURE_DEBUG;
}

// The close's surface read with its tag and colour; the slot, or -1.
int read_close_surface(int model, Designated_V4* d, int cu, int cv, int* gco_ids, GCO_Block* block,
                       int* next)
{
    // The surface is read with usage 'g' directly, so unlike the offset's it needs no marking
    // afterwards.
    if (read_designated_element_v4(model, d, 'g', gco_ids, block, next) != DESIGNATED_READ)
        return -1;
    const int id = d->first;
    if (feature_debug())
        print_debug_message("<FEAT> : Close surface catia id %d type %d - gco id %d\n", d->element,
                            d->ptype, id);
    print_info_message("Close simplification of surf id %d\n", id);
    simplify_prim_surface_v4(block, id, cu, cv);
    // The element's identifier becomes a tag only in these two node modes; the colour further down
    // is added in every mode.
    const int mode = catia4_driver_settings.node_mode;
    if (mode == NODE_MODE_CNODE || mode == NODE_MODE_PPOINT) {
        char ident[257];
        int length = 0, status = 0;
        get_ident(&model, &d->element, &length, ident, sizeof ident, &status);
        while (length > 0 && (ident[length - 1] == ' ' || ident[length - 1] == 0)) --length;
        // Trailing blanks and nulls have been dropped, so "SUR1" followed by three blanks goes
        // from length 7 to 4. A length outside 1 to 256 gives an empty text, and then no tag is
        // added.
        ident[length > 0 && length < 257 ? length : 0] = 0;
        if (status == 0 && ident[0]) add_tag_attribute(block->gco_data, id, ident);
    }
    // The same variable goes in as the element's colour and comes out as the RGB value that the
    // attribute stores.
    int rgb = d->colour;
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb);
    return id;
}

// The close's face read: the slot of its solid, or the status to fail with.
int read_close_face(int model, Designated_V4* d, int cu, int cv, int* gco_ids, GCO_Block* block,
                    int* next, int* ier)
{
    // The identifier is fetched for the trace alone; its status is not tested and does not affect
    // the read.
    if (feature_debug()) {
        print_debug_message("<FEAT> : close surface type %d\n", d->ptype);
        char ident[257];
        int length = 0, status = 0;
        get_ident(&model, &d->element, &length, ident, sizeof ident, &status);
        ident[length > 0 && length < 257 ? length : 0] = 0;
        print_debug_message("<FEAT> : catia face entity  %s\n", ident);
    }
    if (read_designated_face_v4(model, d, gco_ids, block, next) != 0) {
        print_error_message("ERROR  : close face - read face failure\n");
        *ier = PRIMITIVE_FACE_FAILED;
        return -1;
    }
    if (feature_debug()) print_debug_message("<FEAT> :  gco id of face is %d\n", d->first);
    block->gco_data[d->first].header->usage = 'g';
    simplify_solid_faces_v4(block, d->first, 1, nullptr, cu, cv);
    return d->first;
}

// ier is PRIMITIVE_FAILED on return even when a slot is found, because the close is not built yet.
// The caller therefore judges by the returned slot, and ier matters only when that is -1. A failed
// face and an unsupported type replace it with their own status.
int read_close_element(int model, Designated_V4* d, int cu, int cv, int* gco_ids, GCO_Block* block,
                       int* next, int* ier)
{
    *ier = PRIMITIVE_FAILED;
    switch (d->ptype) {
    case DESIGNATED_SURFACE: return read_close_surface(model, d, cu, cv, gco_ids, block, next);
    case DESIGNATED_FACE: return read_close_face(model, d, cu, cv, gco_ids, block, next, ier);
    case DESIGNATED_SKIN:
        if (read_designated_skin_v4(model, d, gco_ids, block, next) != 0) {
            print_info_message(CONTACT);
            return -1;
        }
        block->gco_data[d->first].header->usage = 'g';
        simplify_solid_faces_v4(block, d->first, solid_first_shell_faces_v4(block, d->first),
                                nullptr, cu, cv);
        return d->first;
    default:
        print_error_message("ERROR: Close of CATIA entity type %d not supported\n", d->ptype);
        print_error_message("       Contact Quillon Solutions for information\n");
        *ier = PRIMITIVE_TYPE_REFUSED;
        return -1;
    }
}

} // namespace

// The pclos refers to the slot that was read, which for a face or skin is the whole solid and not
// its first face as in the offset.
void read_close_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                         const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                         int* import_request, int* ier)
{
    *import_request = 0;
    int element = 0, cu = 0, cv = 0;
    get_prim_surface_ref_v4(primitive, &element, &cu, &cv, ier);
    if (*ier != V4_OK) {
        print_error_message("ERROR  : reading close data - solid %d\n", solid);
        return;
    }
    Designated_V4 d;
    *ier = designated_info_v4(model, element, &d);
    if (*ier != V4_OK) {
        print_error_message("ERROR  : Close surface processing read error %d\n", *ier);
        return;
    }
    const int ref = read_close_element(model, &d, cu, cv, gco_ids, block, next, ier);
    // ier already holds the reason, so it is left alone here.
    if (ref < 0) return;
    *ier = PRIMITIVE_FAILED;
    if (carry_both(block, d, trasfc, traspa) != 0) return;
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pclos* pclos = create_pclos(GCO_FEATURE_FULL, fi, ref);
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_CLOSE, pclos);
    // As with the offset, the record is freed here only when no psol took it over.
    if (!psol) free_pclos(&pclos);
    if (new_psol_slot_v4(block, next, psol, d.layer, solid) < 0) return;
    if (feature_debug()) print_debug_message("<FEAT> : close complete \n");
    *ier = V4_OK;
}

// A count of zero or less asks for no growth and succeeds. With a count of 120 the block is
// enlarged by 120 slots.
int grow_block_for_import_v4(int model, int solid, GCO_Block* block)
{
    int largest = 0;
    const int count = count_ents_catia(model, &largest);
    if (feature_debug())
        print_debug_message("<FEAT>: increasing gco_block by %d for primitive - solid %d\n", count,
                            solid);
    // The volume read needs the room: a failed growth fails the primitive
    // rather than letting the read run past the slots.
    return count > 0 && expand_gco_block(block, count) != 0 ? -1 : 0;
}

// The volume is looked up first, so an import without one returns before the block is enlarged.
void read_import_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int placed, int* gco_ids, GCO_Block* block,
                          int* next, int* result_id, int* ier)
{
    int volume = 0;
    get_import_volume_v4(primitive, &volume, ier);
    if (*ier != V4_OK) return;
    // The slots may move: what follows takes them from the block afresh.
    if (grow_block_for_import_v4(model, solid, block) != 0) {
        *ier = PRIMITIVE_FAILED;
        return;
    }
    // The psol is the last slot this call fills, so result_id is next - 1: if next ends at 42, the
    // result is 41. It is set after a failure too, so ier has to be tested before it is used.
    make_volume_prim_gco(model, solid, volume, trasfc, traspa, placed, gco_ids, block, next, ier);
    *result_id = *next - 1;
}
