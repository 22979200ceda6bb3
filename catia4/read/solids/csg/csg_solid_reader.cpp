/*
 * Finds the solids of the current workspace and turns each one that passes the masks into a CSG
 * solid with attributes. read_csg_gco steps through the elements and narrows them by type.
 * selected tests the masks, read_solid runs the history walk, and add_solid_attributes completes
 * the CSOL that the walk left in its first slot. The steps share global settings: the Solid mask
 * entry is changed only during the test, while the draft level stays 0 until Reader_Scope ends. A
 * solid that fails does not stop the search, because read_solid drops the walk's return code.
 */
#include "catia4/read/solids/csg/csg_solid_reader.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "catia4/read/solids/csg/csg_walk.h"
#include "catia4/read/solids/solid_phases.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int MASS_VALUES = 11;
// Index into the values of get_mass_properties_v4, where the area comes last of the eleven.
constexpr int SURFACE_AREA_VALUE = 10;
constexpr int CSG_TREE_FORM = -1;

void trace(const char* text)
{
    if (debug_level == V4_DEBUG_STEPS) print_debug_message("%s", text);
}

// The draft option and the flag of the primitives' type mapping, put back
// however the reader ends.
struct Reader_Scope {
    // This initialiser runs before the constructor body, so it catches the caller's level before
    // that is set to 0.
    int draft = catia4_driver_settings.drafting_level;
    Reader_Scope()
    {
        catia4_driver_settings.drafting_level = 0;
        // Only the presence of the variable counts, so a value of 0 turns the option on too.
        csg_var_fill_v4 = std::getenv("KW_CATIA_VAR_FILL") != nullptr;
    }
    ~Reader_Scope()
    {
        catia4_driver_settings.drafting_level = draft;
        reader_state_v4.reading_csg_primitives = 0;
    }
};

// Layer, show state, set and tag decide; the Solid entry is forced on for the test.
bool selected(int model, Element_V4& e)
{
    // The flag stays on after the return so that it covers read_solid as well; the loop in
    // read_csg_gco clears it once the solid is done.
    reader_state_v4.reading_csg_primitives = 1;
    const int solid_entry = entity_mask[MASK_SOLID];
    entity_mask[MASK_SOLID] = 1;
    const bool ok = gcheck_mask_cat(e.ptype, e.stype, &e.lay, e.sho) != 0 &&
                    match_set_mask(model, e.jent) != 0 && match_ent_tag_mask(model, e.jent) != 0;
    entity_mask[MASK_SOLID] = solid_entry;
    return ok;
}

void add_mass_properties(int model, const Element_V4& e, GCO_Data* slots, int id, const char* ident)
{
    double p[MASS_VALUES];
    int ier = 0;
    get_mass_properties_v4(&model, &e.jent, p, &ier);
    if (ier != V4_OK) {
        print_warn_message("Warning: No mass props available for solid %s catia id %d\n", ident,
                           e.jent);
        return;
    }
    // The area moves from index 10 to second place, ahead of the centre of gravity in p[1] to
    // p[3]. The messages below read the values in this new order.
    const double values[GCO_MPROPS_VALUES] = {p[0], p[SURFACE_AREA_VALUE], p[1], p[2], p[3]};
    add_named_double_array_attribute(slots, id, GCO_ATTR_MPROPS_CODE, GCO_ATTR_MPROPS_NAME,
                                     GCO_MPROPS_VALUES, values);
    print_info_message("Mass props for solid %s catia id %d\n", ident, e.jent);
    print_info_message("    Volume       %g\n", values[0]);
    print_info_message("    Surface Area %g\n", values[1]);
    print_info_message("    X c.o.g.     %g\n", values[2]);
    print_info_message("    Y c.o.g.     %g\n", values[3]);
    print_info_message("    Z c.o.g.     %g\n", values[4]);
}

void add_solid_attributes(int model, const Element_V4& e, GCO_Block* block, int id)
{
    char ident[IDENT_BUFFER];
    const int length = element_identifier(model, e.jent, ident, IDENT_BUFFER);
    if (catia4_solid_settings.mprops) add_mass_properties(model, e, block->gco_data, id, ident);
    if (length > 0) add_tag_attribute(block->gco_data, id, ident);
    // The conversion overwrites its argument, so it works on a copy and the element keeps its
    // colour index.
    int rgb = e.col;
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb);
}

void read_solid(int model, int workspace, const int* saved_mask, int* gco_ids, GCO_Block* block,
                int* num_ents, const Element_V4& e)
{
    trace("Debug: in read_csg_gco() ichk==1\n");
    // The walk reserves one slot before it reads any operand. With 40 entities on entry the CSOL
    // belongs in slot 40 and its primitives start at 41.
    const int first = *num_ents;
    if (csg_entity == CSG_TREE_FORM)
        read_csg_history_tree(model, e.jent, e.lay, workspace, saved_mask, gco_ids, block,
                              num_ents);
    else
        read_csg_history(model, e.jent, e.lay, workspace, saved_mask, gco_ids, block, num_ents);
    if (*num_ents <= first) return;
    // The first slot may have been left without a CSOL, so the header is tested before attributes
    // are hung on it.
    const GCO_Header* h = block->gco_data[first].header;
    if (h && h->entity_type == GCO_CSOL) add_solid_attributes(model, e, block, first);
}

} // namespace

int read_csg_gco(int model, int count, int workspace, const int* saved_mask, int* gco_ids,
                 GCO_Block* block, int* num_ents)
{
    trace("Debug: in read_csg_gco()\n");
    // The tree form is read even with the CSG mask and the smart setting both off; the plain form
    // needs one of them. A skipped read returns 0, like a read that found nothing.
    if (entity_mask[MASK_CSG] == 0 && catia4_driver_settings.smart == 0 &&
        csg_entity != CSG_TREE_FORM)
        return 0;
    if (csg_entity != 0 && csg_entity != CSG_TREE_FORM) return 0;
    Reader_Scope scope;
    Element_V4 e;
    // The count is the block's estimate, which nested dittos can make huge: the walk is also
    // bounded by the Index, and a search that brings an element back has turned round.
    const int bound = std::min(count, reader_state_v4.index_count + 1);
    // A negative first word of gco_ids carries the table's size: -500 gives 500, and met gets 501
    // entries so that ids 1 to 500 index it directly. Widening before the negation keeps the
    // smallest int from overflowing. Without a size, met has one entry and only the bound stops a
    // search that goes round.
    const long long ids =
        gco_ids != nullptr && gco_ids[0] < 0 ? -static_cast<long long>(gco_ids[0]) : 0;
    std::vector<bool> met(static_cast<size_t>(ids) + 1, false);
    for (int visited = 0; visited < bound && e.jent >= 0; ++visited) {
        const int status = next_entity(model, &e);
        if (status != V4_OK) {
            print_error_message("Error: CSG solids processsing - locating next entity - %d\n",
                                status);
            return -1;
        }
        if (e.jent > 0 && static_cast<size_t>(e.jent) < met.size()) {
            // Meeting an element again ends the whole walk, since a search that has turned round
            // would only bring back elements already handled.
            if (met[static_cast<size_t>(e.jent)]) break;
            met[static_cast<size_t>(e.jent)] = true;
        }
        // Only the local copy of the type changes. It lets a polyhedral solid with a negative gco
        // id through the type test below, and the masks then see it as a faceted solid.
        if (e.ptype == V4_CODE_POLYHEDRAL_SOLID && gco_id_of(gco_ids, e.jent) < 0)
            e.ptype = V4_CODE_FACETED_SOLID;
        const bool info = e.info_status == V4_OK || e.info_status == V4_ANOTHER_PLANE;
        if (e.jent <= 0 || !info ||
            (e.ptype != V4_CODE_SOLID && e.ptype != V4_CODE_FACETED_SOLID)) {
            if (debug_level == V4_DEBUG_STEPS && e.jent > 0)
                print_debug_message("Debug: in read_csg_gco() type %d not reqd\n", e.ptype);
            continue;
        }
        if (selected(model, e))
            read_solid(model, workspace, saved_mask, gco_ids, block, num_ents, e);
        // Cleared whether or not the solid was selected, because selected sets it in both cases.
        reader_state_v4.reading_csg_primitives = 0;
    }
    return 0;
}
