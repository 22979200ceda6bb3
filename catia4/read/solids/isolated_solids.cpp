/*
 * Turns an isolated solid, one stored as faceted bodies, into entities of the GCO block, one slot
 * for each body. The entry point reads the solid's attributes and identifier once into a shared
 * record, counts the bodies and takes either the single-body or the multi-body path. Both fetch
 * the raw values, place them in the slot at the current entity count, add the colour and only then
 * raise the count. A failure therefore leaves the count at the bodies already finished.
 */
#include "catia4/read/solids/isolated_solids.h"

#include <cstdlib>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/elements/element_dispatch.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_elements.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int MASS_VALUES = 11;
constexpr int SURFACE_AREA_VALUE = 10;

// Shared by all bodies of one solid. It owns nothing: the block, id map and entity count belong to
// the caller and are changed through these pointers.
struct Isolated {
    int model, solid;
    GCO_Block* block;
    int* gco_ids;
    int* num_ents;
    int ptype = 0, stype = 0, lmat = 0, lay = 0, sho = 0, col = 0, coldef = 0;
    char ident[IDENT_BUFFER] = "";
    int ident_length = 0;
};

// One body's values into the next slot; false when the element reader refuses them.
bool place_body(Isolated& s, unsigned char* values, int count, const char* kind)
{
    // The count is read but not raised here; the caller raises it once the attributes are on, so a
    // slot that fails is simply used again.
    const int slot = *s.num_ents;
    if (!brep_room(s.block, slot, 1)) return false;
    // The slot is cleared before the element reader fills it, so nothing from an earlier use shows
    // through.
    empty_brep_slot(s.block->gco_data, slot);
    if (read_element_gco(s.model, s.solid, values, count, s.ptype, s.stype, s.lay, 'n',
                         &s.block->gco_data[slot]) != 0)
        return false;
    set_gco_id(s.gco_ids, s.solid, slot);
    // Every body of a multi-body solid carries the same CATIA id.
    s.block->gco_data[slot].he_id = s.solid;
    log_processed_entity(s.model, s.solid, s.lay, kind, slot);
    if (s.ident_length > 0) add_tag_attribute(s.block->gco_data, slot, s.ident);
    return true;
}

void single_body_mass_properties(Isolated& s, int slot)
{
    double p[MASS_VALUES];
    int ier = 0;
    get_mass_properties_v4(&s.model, &s.solid, p, &ier);
    if (ier != V4_OK) {
        print_warn_message("Warning: No mass props available for facetted solid ");
        print_message_continuation("%s\ncatia id %d\n", s.ident, s.solid);
        return;
    }
    // Reordered for the attribute: volume, surface area, then the centre of gravity. The area
    // comes from index 10, the last of the 11 values read.
    const double values[5] = {p[0], p[SURFACE_AREA_VALUE], p[1], p[2], p[3]};
    add_named_double_array_attribute(s.block->gco_data, slot, GCO_ATTR_MPROPS_CODE,
                                     GCO_ATTR_MPROPS_NAME, 5, values);
    print_info_message("Mass props for solid %s catia id %d\n", s.ident, s.solid);
    print_info_message("    Volume       %g\n", values[0]);
    print_info_message("    Surface Area %g\n", values[1]);
    print_info_message("    X c.o.g.     %g\n", values[2]);
    print_info_message("    Y c.o.g.     %g\n", values[3]);
    print_info_message("    Z c.o.g.     %g\n", values[4]);
}

// Returns 0, or -1 with the entity count unchanged. Missing mass properties only warn and do not
// fail the solid.
int single_body(Isolated& s)
{
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_isol_CATIA single body solid\n");
    Face_Values values;
    // A failed allocation is given its own code, so that it goes through the same error branch as
    // a failed read.
    const int ier = start_face_values(&values)
                        ? read_face_element_values(s.model, s.solid, s.lmat, &values)
                        : V4_COPY_NO_MEMORY;
    if (ier != V4_OK) {
        print_error_message(ier == V4_INVALID_VALUES ? "Error: isolated solid data is invalid\n"
                                                     : "Error: processing isolated solid data\n");
        free_face_values(&values);
        return -1;
    }
    const bool placed = place_body(s, values.data, s.lmat, "solid");
    // Released before the result is looked at, so success and failure share one release.
    free_face_values(&values);
    if (!placed) {
        report_entity_error(s.model, s.solid, s.ptype);
        run_status.read_status = 1;
        return -1;
    }
    const int slot = *s.num_ents;
    // Holds the colour index going in and the RGB value coming out, as the conversion works in
    // place.
    int rgb = s.col;
    colour_index_to_rgb_v4(s.model, &rgb);
    add_colour_attribute(s.block->gco_data, slot, GCO_COLOUR_SOURCE_RGB, rgb);
    if (catia4_solid_settings.mprops) single_body_mass_properties(s, slot);
    ++*s.num_ents;
    return 0;
}

// Body k counts from 1. Size and data are fetched by separate calls, the first giving the length
// of the buffer for the second.
int one_of_bodies(Isolated& s, int k, int rgb)
{
    int size = 0, ier = 0;
    get_isol_body_sizes_v4(&s.model, &s.solid, &k, &size, &ier);
    if (ier != V4_OK || size <= 0) {
        print_error_message("Error: multi body isolated solid data error\n");
        return -1;
    }
    // The size counts 8-byte values, not bytes: 120 values need 960 bytes.
    unsigned char* values = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(size) * 8));
    int count = size;
    ier = V4_COPY_NO_MEMORY;
    if (values) get_isol_body_data_v4(&s.model, &s.solid, &k, &count, values, &ier);
    if (ier != V4_OK) {
        print_error_message(ier == V4_INVALID_VALUES
                                ? "Error: multi-body isolated solid data is invalid\n"
                                : "Error: processing multi-body isolated solid data\n");
        std::free(values);
        return -1;
    }
    const bool placed = place_body(s, values, count, "multi-body solid");
    std::free(values);
    if (!placed) {
        print_error_message("Error: isolated solid data read - catia id %d type %d\n", s.solid,
                            s.ptype);
        return -1;
    }
    // The mass properties are read for the solid as a whole and cannot be given to one body, so
    // this path only warns, once for each body.
    if (catia4_solid_settings.mprops) {
        print_warn_message("Warning: Unable to read mass props for facetted solid %s", s.ident);
        print_message_continuation("catia id %d as consists of more than 1 Body\n", s.solid);
    }
    add_colour_attribute(s.block->gco_data, *s.num_ents, GCO_COLOUR_SOURCE_RGB, rgb);
    ++*s.num_ents;
    return 0;
}

} // namespace

// Returns 0 on success, the status of entity_info when the attributes cannot be read, and -1 when
// a body fails.
int RD_isol_CATIA(int model, int catia_id, GCO_Block* block, int* gco_ids, int* num_ents)
{
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in RD_isol_CATIA \n");
    Isolated s{model, catia_id, block, gco_ids, num_ents};
    const int status = entity_info(model, catia_id, &s.ptype, &s.stype, &s.lmat, &s.lay, &s.sho,
                                   &s.col, &s.coldef);
    if (status != V4_OK) {
        print_error_message("Error: in isolated solid processing read %d\n", status);
        return status;
    }
    s.ident_length = element_identifier(model, catia_id, s.ident, IDENT_BUFFER);
    int count = 0, ier = 0;
    count_isol_bodies_v4(&model, &catia_id, &count, &ier);
    // A failed count is treated like a count of 0 or 1: the solid is read as a single body, whose
    // own checks then decide.
    if (ier != V4_OK || count < 2) return single_body(s);
    // Converted once here, since all bodies take the colour of the solid.
    int rgb = s.col;
    colour_index_to_rgb_v4(model, &rgb);
    // The first failing body stops the loop. If the third fails, the first two stay in the block
    // and remain counted although -1 is returned.
    for (int k = 1; k <= count; ++k)
        if (one_of_bodies(s, k, rgb) != 0) return -1;
    return 0;
}
