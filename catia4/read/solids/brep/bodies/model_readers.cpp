/*
 * Steps through the elements of a model and reads the volumes, skins, SKDs and faces that pass the
 * filters into the GCO block, then adds tags, colours, sub-part data and mass values to the filled
 * slots. The four readers share one loop shape: next_model_entity moves the element on,
 * Member_Seen ends the walk on a repeat, element_wanted filters, and a reader of one element fills
 * slots from the current count on. A body that fails is counted and the walk goes on, with
 * run_status.read_status set to 1 at the end. A search error or a no-memory status ends the walk
 * at once.
 */
#include "catia4/read/solids/brep/bodies/model_readers.h"

#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/brep/bodies/member_walk.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/brep/faces/standalone_face.h"
#include "catia4/read/solids/brep/bodies/volume_reader.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "geometry/face_split/degenerate_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// This size goes to element_identifier with the bare pointer, so an ident array handed to tag_slot
// must be this long.
constexpr int IDENT_BUFFER = 257;
constexpr int MASS_VALUES = 11;
// The area is the last of the 11 values, apart from the volume at 0 and the centre of gravity at 1
// to 3.
constexpr int SURFACE_AREA_VALUE = 10;

int identifier(int model, int element, char* ident)
{
    return element_identifier(model, element, ident, IDENT_BUFFER);
}

// The text stays in ident for the caller's later messages. A caller that prints it starts it as an
// empty string, for an element without an identifier.
void tag_slot(GCO_Block* block, int model, int element, int slot, char* ident)
{
    if (identifier(model, element, ident) > 0) add_tag_attribute(block->gco_data, slot, ident);
}

// The result of the add is dropped. Where add_or_set_colour in the skin reader answers -2 with a
// set call, this leaves the slot as the add left it.
void colour_if_none(GCO_Block* block, int model, int slot, int colour_index)
{
    int rgb = colour_index;
    // Converted in place: the index goes in and the RGB value comes out of the same int.
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(block->gco_data, slot, GCO_COLOUR_SOURCE_RGB, rgb);
}

void heal_degenerate_surfaces(GCO_Block* block, int brep)
{
    const Catia4_Solid_Settings& s = catia4_solid_settings;
    // The tolerance is divided by units_factor first: a setting of 0.01 with a factor of 10 heals
    // at 0.001.
    if (s.heal_degen_surf && brep_record<GCO_Brep>(block, brep, GCO_BREP))
        process_degenerate_surfaces(block, brep, nullptr, s.heal_degen_tolerance / units_factor);
}

// The stored mass properties of a volume on its B-rep, with their read lines.
void volume_mass_properties(GCO_Block* block, int model, int volume, int slot, const char* ident)
{
    double p[MASS_VALUES];
    int ier = 0;
    get_mass_properties_v4(&model, &volume, p, &ier);
    // Missing properties cost only the attribute and a warning; the volume itself stays read.
    if (ier != V4_OK) {
        print_warn_message("Warning: No mass props available for volume %s catia id %d\n", ident,
                           volume);
        return;
    }
    // The area moves from place 10 to place 1, which gives volume, area, centre.
    // skin_validation_props writes the same layout under the same code, so the two must change
    // together.
    const double values[5] = {p[0], p[SURFACE_AREA_VALUE], p[1], p[2], p[3]};
    add_named_double_array_attribute(block->gco_data, slot, GCO_ATTR_MPROPS_CODE,
                                     GCO_ATTR_MPROPS_NAME, 5, values);
    print_read_message("Mass props for volume %s catia id %d\n", ident, volume);
    print_read_message("    Volume       %g\n", values[0]);
    print_read_message("    Surface Area %g\n", values[1]);
    print_read_message("    X c.o.g.     %g\n", values[2]);
    print_read_message("    Y c.o.g.     %g\n", values[3]);
    print_read_message("    Z c.o.g.     %g\n", values[4]);
}

struct Walk {
    int model;
    int* gco_ids;
    GCO_Block* block;
    int drawing_count;
    const int* drawing_ids;
    // Elements that failed without ending the walk; the walks turn a count above 0 into
    // read_status 1.
    int failures = 0;
};

// One standalone volume and its decoration. false when the walk must end (-5000).
bool read_one_volume(Walk& w, const Element_V4& e)
{
    GCO_Block* block = w.block;
    // Taken before the read, because the reader moves block->num_ents through the pointer. It
    // names the slot that gets the decoration.
    const int first = block->num_ents;
    const int status = RD_volume_CATIA(w.model, e.jent, w.gco_ids, e.col, block, &block->num_ents);
    // Must come before the test for a negative status, which would count this as an ordinary
    // failure and let the walk go on.
    if (status == FACE_NO_MEMORY) return false;
    char ident[IDENT_BUFFER] = "";
    if (status < 0) {
        print_error_message("Error: processing body %d\n", e.jent);
        // The second attempt as loose faces is made only when the face mask lets faces through.
        // The body counts as failed either way.
        if (entity_mask[MASK_FACE] > 0) {
            print_error_message("Re read body %d as separate faces\n", e.jent);
            RD_volume_faces_CATIA(w.model, e.jent, w.gco_ids, block, &block->num_ents);
        }
        ++w.failures;
    } else {
        if (status > 0) {
            print_error_message("Error: processing body %d transfering as open solid\n", e.jent);
            run_status.read_status = 1;
        }
        tag_slot(block, w.model, e.jent, first, ident);
        if (catia4_solid_settings.mprops)
            volume_mass_properties(block, w.model, e.jent, first, ident);
        print_read_message("Catia volume %s catia id %d gco entid %d\n", ident, e.jent, first);
    }
    // Nothing was added, so slot `first` is not in use. After a re-read as faces it can be: with
    // first 40 and faces filling 40 to 59, slot 40 gets the colour and sub-part data below.
    if (first >= block->num_ents) return true;
    colour_if_none(block, w.model, first, e.col);
    read_entity_subparts_v4(w.model, block->gco_data, block->num_ents, first, e.jent, nullptr, 0,
                            V4_CODE_CSG_SOLID, w.drawing_count, w.drawing_ids);
    heal_degenerate_surfaces(block, first);
    return true;
}

// A face read into its open solid from *count on; its decoration. The face
// reader's status.
int read_one_face(Walk& w, const Element_V4& e, int* count, bool model_read)
{
    // The reader moves *count only; block->num_ents stays where it was until the caller takes the
    // new count over.
    const int status = read_face_gco(w.model, e.jent, e.lmat, e.lay, w.gco_ids, w.block, count);
    // The solid's slot comes from the map, since *count has already moved past it.
    const int solid = gco_id_of(w.gco_ids, e.jent);
    if (status != BREP_OK || solid <= 0) return status;
    char ident[IDENT_BUFFER];
    tag_slot(w.block, w.model, e.jent, solid, ident);
    colour_if_none(w.block, w.model, solid, e.col);
    const GCO_Brep* b = brep_record<GCO_Brep>(w.block, solid, GCO_BREP);
    // The solid holds this one face, so the first entry of its list is the face's slot. -1 stands
    // for none, and the tests below also turn away 0.
    const int face = b && b->faceid ? b->faceid[0] : -1;
    // A detail read ends here, with tag and colour on the solid alone.
    if (!model_read) return status;
    if (face > 0) colour_if_none(w.block, w.model, face, e.col);
    read_entity_subparts_v4(w.model, w.block->gco_data, *count, solid, e.jent, nullptr, 0,
                            V4_CODE_FACE, w.drawing_count, w.drawing_ids);
    if (face > 0)
        read_entity_subparts_v4(w.model, w.block->gco_data, *count, face, e.jent, nullptr, 0,
                                V4_CODE_FACE, w.drawing_count, w.drawing_ids);
    return status;
}

// The validation props of a skin or SKD from its faces' accumulated mass properties.
void skin_validation_props(GCO_Block* block, int slot, int skin, const char* ident, double* acc)
{
    // Written as a negated comparison so that an area that is not a number is turned away along
    // with 0, before the division below.
    if (!catia4_solid_settings.mprops || !(acc[1] > 0)) return;
    // Places 2 to 4 hold area-weighted sums until here: an area of 4 and a sum of 10 give a
    // coordinate of 2.5. The caller's array is changed in place, so this may run only once per
    // accumulator.
    for (int c = 2; c < 5; ++c) acc[c] /= acc[1];
    add_named_double_array_attribute(block->gco_data, slot, GCO_ATTR_MPROPS_CODE,
                                     GCO_ATTR_MPROPS_NAME, 5, acc);
    print_read_message("Validation props for skin %s catia id %d\n", ident, skin);
    print_read_message("    Surface Area %g\n", acc[1]);
    print_read_message("    X c.o.g.     %g\n", acc[2]);
    print_read_message("    Y c.o.g.     %g\n", acc[3]);
    print_read_message("    Z c.o.g.     %g\n", acc[4]);
}

// The order of the tests matters: element_wanted is asked only about elements with a positive
// number and the right type.
bool wanted_of_type(int model, const int* gco_ids, Element_V4* e, int type)
{
    return e->jent > 0 && e->ptype == type && element_wanted(model, gco_ids, e);
}

// The highest entity number the map knows (0 without one).
int highest_entity(const int* gco_ids)
{
    // Entry 0 of the map holds the highest number negated: -500 gives 500, and Member_Seen then
    // keeps 501 bits. With 0 it puts the numbers it meets in its hash set instead.
    return gco_ids && gco_ids[0] < 0 ? -gco_ids[0] : 0;
}

} // namespace

bool grow_for_solids(GCO_Block* block, int drawing_count, const int* drawing_ids)
{
    // With 1000 slots in use, room for 1500 is enough, while room for 1499 makes the block grow to
    // 3000.
    if (1.5 * block->num_ents <= block->max_ents) return true;
    return realloc_gco_data(block, 3 * block->num_ents, drawing_count, drawing_ids) == 0;
}

int next_model_entity(int model, Element_V4* e)
{
    Catia4_Driver_Settings& s = catia4_driver_settings;
    // The level is a global setting, so it is put back straight after the one search call, before
    // the status is looked at. Otherwise later readers would run with drafting switched off.
    const int draft = s.drafting_level;
    s.drafting_level = 0;
    const int status = next_entity(model, e);
    s.drafting_level = draft;
    return status;
}

int read_body_entities_cat(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids)
{
    Walk w{model, gco_ids, block, drawing_count, drawing_ids};
    Element_V4 e;
    Member_Seen seen(highest_entity(gco_ids)); // a damaged ring that leads back ends the walk
    // max_ents is read again at each step, so the step limit rises when the block grows.
    for (long long step = 0; step < block->max_ents && e.jent >= 0; ++step) {
        grow_for_solids(block, drawing_count, drawing_ids);
        const int status = next_model_entity(model, &e);
        if (status != V4_OK) {
            print_error_message("Error: next entity search error %d entity %d\n", status, e.jent);
            run_status.read_status = 1;
            return -2;
        }
        if (e.jent > 0 && seen.again(e.jent)) break;
        // A negative jent from the search passes the repeat test and is turned away here; the loop
        // condition then ends the walk.
        if (!wanted_of_type(model, gco_ids, &e, V4_CODE_CSG_SOLID)) continue;
        if (!read_one_volume(w, e)) return -1;
    }
    if (w.failures > 0) run_status.read_status = 1;
    return 0;
}

int read_fac_gco_block(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                       const int* drawing_ids)
{
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in read_fac_gco_block\n");
    Walk w{model, gco_ids, block, drawing_count, drawing_ids};
    Element_V4 e;
    Member_Seen seen(highest_entity(gco_ids)); // a damaged ring that leads back ends the walk
    // Taken once before the loop, so growth of the block does not raise the number of steps.
    const long long limit = block->max_ents;
    for (long long step = 0; step < limit && e.jent >= 0; ++step) {
        grow_for_solids(block, drawing_count, drawing_ids);
        const int status = next_model_entity(model, &e);
        // V4_ANOTHER_PLANE is no error in this walk, while the other walks accept V4_OK alone.
        if (status != V4_OK && status != V4_ANOTHER_PLANE) {
            print_error_message("Error: next entity search error %d entity %d\n", status, e.jent);
            run_status.read_status = 1;
            return -2;
        }
        if (e.jent > 0 && seen.again(e.jent)) break;
        if (debug_level == BREP_DEBUG_TRACE)
            print_debug_message("Debug: in read_fac_gco_block jent %d\n", e.jent);
        if (!wanted_of_type(model, gco_ids, &e, V4_CODE_FACE)) continue;
        if (debug_level == BREP_DEBUG_TRACE)
            print_debug_message("Debug: in read_fac_gco_block ichk 1\n");
        // The face is read against a local count. On a no-memory return block->num_ents still has
        // its value from before this face.
        int count = block->num_ents;
        const int result = read_one_face(w, e, &count, true);
        if (result == FACE_NO_MEMORY) return -1;
        if (result < 0) ++w.failures;
        block->num_ents = count;
    }
    if (w.failures > 0) run_status.read_status = 1;
    return 0;
}

int read_face_entities_cat(int model, int count, int* gco_ids, GCO_Block* block, int* num_ents)
{
    Walk w{model, gco_ids, block, 0, nullptr};
    Element_V4 e;
    Member_Seen seen(highest_entity(gco_ids)); // a damaged ring that leads back ends the walk
    // The caller's count is written back after each face and before each return, so it covers the
    // faces read up to then whichever way the walk ends. The block is not grown here, so the
    // caller must provide the room.
    int local = *num_ents;
    for (long long step = 0; step < count && e.jent >= 0; ++step) {
        const int status = next_model_entity(model, &e);
        if (status != V4_OK) {
            print_error_message("Error: next entity search error %d entity %d\n", status, e.jent);
            run_status.read_status = 1;
            *num_ents = local;
            return -2;
        }
        if (e.jent > 0 && seen.again(e.jent)) break;
        if (!wanted_of_type(model, gco_ids, &e, V4_CODE_FACE)) continue;
        const int result = read_one_face(w, e, &local, false);
        if (result == FACE_NO_MEMORY) {
            *num_ents = local;
            return -1;
        }
        if (result < 0) ++w.failures;
        *num_ents = local;
    }
    *num_ents = local;
    if (w.failures > 0) run_status.read_status = 1;
    return 0;
}

int read_skin_entities_cat(int model, int, int* gco_ids, GCO_Block* block, int drawing_count,
                           const int* drawing_ids)
{
    Element_V4 e;
    Member_Seen seen(highest_entity(gco_ids)); // a damaged ring that leads back ends the walk
    int failures = 0;
    for (long long step = 0; step < block->max_ents && e.jent >= 0; ++step) {
        grow_for_solids(block, drawing_count, drawing_ids);
        const int status = next_model_entity(model, &e);
        if (status != V4_OK) {
            print_error_message("Error: next entity search error %d", status);
            print_message_continuation(" entity %d\n", e.jent);
            run_status.read_status = 1;
            return -2;
        }
        if (e.jent > 0 && seen.again(e.jent)) break;
        const bool skd = e.ptype == V4_CODE_SKIN_2;
        if (e.jent < 1 || (e.ptype != V4_CODE_SKIN && !skd) || !element_wanted(model, gco_ids, &e))
            continue;
        const int first = block->num_ents;
        // A fresh accumulator for each skin or SKD keeps the area and centre of one out of the
        // next.
        double acc[FACE_ACCUMULATOR_SIZE];
        start_face_accumulator(acc);
        // An SKD sums the faces of all the skins it reads into the one accumulator. The 0 given to
        // RD_skin_CATIA says the skin is not inside an SKD, so a member that is not a face fails
        // it.
        const int result = skd ? RD_skd_CATIA(model, e.jent, e.col, e.colour_defaulted, gco_ids,
                                              block, &block->num_ents, acc)
                               : RD_skin_CATIA(model, e.jent, 0, e.col, e.colour_defaulted,
                                               SKIN_ELEMENT, gco_ids, block, &block->num_ents, acc);
        if (result == FACE_NO_MEMORY) return -1;
        if (result < 0) ++failures;
        // Positive results, such as 4351 for an SKD without members, are neither failures nor
        // decorated. The second test catches a skin given up with result 0, such as a Limit 2
        // offset skin, which leaves the count unmoved.
        if (result != 0 || block->num_ents <= first) continue;
        char ident[IDENT_BUFFER] = "";
        tag_slot(block, model, e.jent, first, ident);
        read_entity_subparts_v4(model, block->gco_data, block->num_ents, first, e.jent, nullptr, 0,
                                e.ptype, drawing_count, drawing_ids);
        skin_validation_props(block, first, e.jent, ident, acc);
        print_read_message("Catia skin %s catia id", ident);
        print_message_continuation(" %d gco entid %d\n", e.jent, first);
    }
    if (failures > 0) run_status.read_status = 1;
    return 0;
}
