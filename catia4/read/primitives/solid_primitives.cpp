// Isolate and volume primitives.
#include "catia4/read/primitives/solid_primitives.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/bodies/volume_reader.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"

namespace {

// Reads isolated solids as facetted bodies and volumes as B-reps, and follows each with a psol
// that refers to it by slot id. An isolated solid with two or more bodies goes through a loop that
// also adds colour and, in some node modes, a name; otherwise it is read as one body from a single
// buffer. Bodies are stored first and then moved by traspa and trasfc, in that order. Results go
// into the shared block at *next, and what was made before a failure stays there.
constexpr int IDENT_BUFFER = 257;
constexpr int ISOLATE_BUFFER_VALUES = 500;

// What entity_info tells of the isolated solid element.
struct Element_Info {
    // lmat is the element's length in 8-byte values and is passed on as the count when it is read
    // as one body. The layer goes to both the body and its psol.
    int ptype = 0, stype = 0, lmat = 0, layer = 0, sho = 0, colour = 0, coldef = 0;
};

int info_of(int model, int element, Element_Info* e)
{
    return entity_info(model, element, &e->ptype, &e->stype, &e->lmat, &e->layer, &e->sho,
                       &e->colour, &e->coldef);
}

// The facetted solid of one body's values in the next slot; its gco id, or -1 (ier set).
int read_body(int model, int solid, int element, const Element_Info& e, unsigned char* values,
              int count, int* gco_ids, GCO_Block* block, int* next, int* ier)
{
    // Two slots, one for the body and one for its psol: placing the body takes the second without
    // a check of its own.
    if (!primitive_room_v4(block, next, 2)) {
        *ier = PRIMITIVE_FAILED;
        return -1;
    }
    // The id is provisional: *next moves only after the read succeeds, so a failed body leaves its
    // slot to be used again.
    const int id = *next;
    if (read_element_gco(model, element, values, count, e.ptype, e.stype, e.layer, 'g',
                         &block->gco_data[id]) != 0) {
        print_error_message("Error: in isolated solid data read - catia id %d type %d\n", solid,
                            e.ptype);
        *ier = PRIMITIVE_FAILED;
        return -1;
    }
    set_gco_id(gco_ids, element, id);
    // The body keeps the id of the isolated element, whereas its psol gets that of the CSG solid.
    block->gco_data[id].he_id = element;
    ++*next;
    return id;
}

// The body carried by traspa then trasfc, then its psol of kind 15. 0, or -2
// when it cannot be carried (the body stays, unplaced, and no psol is made).
int place_body(int solid, int body, const Element_Info& e, const Transform4x3& trasfc,
               const Transform4x3& traspa, GCO_Block* block, int* next)
{
    // This pointer stays usable throughout because nothing below grows the block.
    GCO_Data* slot = &block->gco_data[body];
    const int kind = get_cgr_texture_flag(slot);
    if (carry_fsol_v4(slot, kind, traspa) != 0 || carry_fsol_v4(slot, kind, trasfc) != 0) {
        print_error_message("Error: in transformation of facetted solid\n");
        return PRIMITIVE_NOT_PLACED;
    }
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_ISOL);
    // Only the slot id is kept in the psol; the facetted record remains in the body's own slot.
    if (psol) psol->prim.solid_id = body;
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_PSOL, e.layer, 'm', 'y', 'y', 'n');
    if (!psol || !header) {
        // Neither has reached a slot yet, so both are released here, whichever of the two is
        // missing.
        free_psol(&psol);
        free_entity_header(&header);
        return PRIMITIVE_FAILED;
    }
    // Uses the second slot reserved when the body was read; calling this without that room would
    // write past the block.
    GCO_Data& p = block->gco_data[(*next)++];
    p.entity = psol;
    p.header = header;
    p.he_id = solid;
    return V4_OK;
}

bool node_mode_on()
{
    const int mode = catia4_driver_settings.node_mode;
    return mode == NODE_MODE_CNODE || mode == NODE_MODE_PPOINT;
}

} // namespace

void read_isolate_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* ier)
{
    int element = 0;
    get_primitive_solid_v4(&model, nullptr, &primitive, &element, ier);
    if (*ier != V4_OK) {
        print_error_message("Error: reading isolated solid identifier - solid %d\n", solid);
        return;
    }
    int count = 0, counted = 0;
    count_isol_bodies_v4(&model, &element, &count, &counted);
    // A count of 0 or 1 also falls through to the single-body path, not just a failed count.
    if (counted == V4_OK && count >= 2) {
        read_isolate_bodies_gco(model, solid, element, count, trasfc, traspa, gco_ids, block, next,
                                ier);
        return;
    }
    // A body count that cannot be had reads the element as one body, whose
    // own values are checked as they are read.
    Element_Info e;
    *ier = info_of(model, element, &e);
    if (*ier != V4_OK) {
        print_error_message("Error: in isolated solid processing read %d\n", *ier);
        return;
    }
    // Starts with room for 500 values, 4000 bytes. If that cannot be had the read still goes ahead
    // with a capacity of 0.
    unsigned char* values = static_cast<unsigned char*>(std::malloc(8 * ISOLATE_BUFFER_VALUES));
    int capacity = values ? ISOLATE_BUFFER_VALUES : 0;
    // The buffer goes in by address, so values may point elsewhere afterwards; it is the pointer
    // to free on every path from here.
    const int status = read_element_buffer_v4(&model, &element, e.lmat, &values, &capacity);
    if (status != V4_OK) {
        // The first text has no place for the status, and an extra printf-style argument is simply
        // ignored.
        print_error_message(status == V4_INVALID_VALUES
                                ? "Error: isolated solid data is invalid\n"
                                : "Error: isolated solid processing data read %d\n",
                            status);
        std::free(values);
        *ier = PRIMITIVE_FAILED;
        return;
    }
    const int body = read_body(model, solid, element, e, values, e.lmat, gco_ids, block, next, ier);
    std::free(values);
    if (body < 0) return;
    *ier = place_body(solid, body, e, trasfc, traspa, block, next);
}

void read_isolate_bodies_gco(int model, int solid, int element, int count,
                             const Transform4x3& trasfc, const Transform4x3& traspa, int* gco_ids,
                             GCO_Block* block, int* next, int* ier)
{
    Element_Info e;
    *ier = info_of(model, element, &e);
    if (*ier != V4_OK) {
        print_error_message("Error: in isolated solid processing read %d\n", *ier);
        return;
    }
    char ident[IDENT_BUFFER] = "";
    int length = 0, status = 0;
    if (node_mode_on()) get_ident(&model, &element, &length, ident, IDENT_BUFFER, &status);
    // With the node modes off, or after a failed lookup, the length is 0 and the name becomes
    // empty, which later means no tag.
    if (status != V4_OK || length < 0) length = 0;
    // Ends the text inside the buffer whatever length is reported: a length of 300 puts the zero
    // at index 256, the last one.
    ident[length < IDENT_BUFFER ? length : IDENT_BUFFER - 1] = 0;
    // Bodies are numbered from 1. A failure at body k ends the loop but leaves the earlier bodies
    // and their psols in place.
    for (int k = 1; k <= count; ++k) {
        int size = 0;
        get_isol_body_sizes_v4(&model, &element, &k, &size, &status);
        if (status != V4_OK || size < 1) {
            print_error_message("Error: multi body isolated solid data error\n");
            *ier = PRIMITIVE_FAILED;
            return;
        }
        unsigned char* values = static_cast<unsigned char*>(std::malloc(8LL * size));
        // Goes in as the capacity in values and is used afterwards as the count to read; it is 0
        // when the allocation failed, a case the test on values below catches.
        int written = values ? size : 0;
        get_isol_body_data_v4(&model, &element, &k, &written, values, &status);
        if (status != V4_OK || !values) {
            print_error_message(status == V4_INVALID_VALUES
                                    ? "Error: multi-body isolated solid data is invalid\n"
                                    : "Error: processing multi-body isolated solid data\n");
            std::free(values);
            *ier = PRIMITIVE_FAILED;
            return;
        }
        const int body =
            read_body(model, solid, element, e, values, written, gco_ids, block, next, ier);
        std::free(values);
        if (body < 0) return;
        // gco_data is fetched from the block anew for each body, since making room for it may have
        // moved the array.
        if (ident[0]) add_tag_attribute(block->gco_data, body, ident);
        // Holds the colour index at first and is overwritten in place by the RGB value.
        int rgb = e.colour;
        colour_index_to_rgb_v4(model, &rgb);
        add_colour_attribute(block->gco_data, body, GCO_COLOUR_SOURCE_RGB, rgb);
        *ier = place_body(solid, body, e, trasfc, traspa, block, next);
        if (*ier != V4_OK) return;
        // *next - 1 is the psol just made, as placing the body took the last slot. The final body
        // prints nothing here.
        if (k < count)
            print_info_message("catia csol id %d - gco id %d - isolate primitive processed\n",
                               solid, *next - 1);
    }
}

void get_volume_prim_data_v4(int primitive, int* element, int* ier)
{
    *element = 0;
    Primitive_Subrecord_V4 found;
    *ier = find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, &found);
    if (*ier != V4_OK) return;
    *element = subrecord_link10_element_v4(found);
    // The type is read from the linked element's index entry, without reading the element itself.
    // An unsupported type sets ier, but *element keeps the link.
    const int type = entity_ptype_v4(element_entry_word_v4(*element));
    if (type != DESIGNATED_PLANE && type != DESIGNATED_FACE && type != DESIGNATED_SOLID)
        *ier = V4_UNSUPPORTED_PRIMITIVE;
}

void make_volume_prim_gco(int model, int solid, int element, const Transform4x3& trasfc,
                          const Transform4x3& traspa, int placed, int* gco_ids, GCO_Block* block,
                          int* next, int* ier)
{
    *ier = PRIMITIVE_FAILED;
    if (RD_volume_CATIA(model, element, gco_ids, 0, block, next) < 0) return;
    // The volume reader is given gco_ids, and the B-rep's slot is looked up there under the
    // element's id; the range and header tests guard against an id that names no filled slot.
    const int brep = gco_id_of(gco_ids, element);
    if (brep < 0 || brep >= block->max_ents || !block->gco_data[brep].header) return;
    block->gco_data[brep].header->usage = 'g';
    // Copied out before the psol is made, because a new slot may move the block's array.
    const int layer = block->gco_data[brep].header->layer_number;
    // Any value other than 1 leaves the volume where it was read, with neither transform applied.
    if (placed == 1 &&
        (carry_brep_v4(block, brep, traspa) != 0 || carry_brep_v4(block, brep, trasfc) != 0))
        return;
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
    if (psol) psol->prim.solid_id = brep;
    // This slot function also refuses a null psol and, on failure, leaves the record with the
    // caller, hence the free below.
    if (new_primitive_slot_v4(block, next, GCO_PSOL, layer, 'n', psol, solid) < 0) {
        free_psol(&psol);
        return;
    }
    *ier = V4_OK;
}
