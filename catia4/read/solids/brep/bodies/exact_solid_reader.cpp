/*
 * Turns the selected exact solids of a model into entities of the GCO block, volume by volume, in
 * two passes over one Solide_Read. The search pass applies the masks and makes a row of each
 * volume; the read pass converts the rows in order at the end of the block and decorates each
 * result. All rows must exist before the first volume is read, because tags and mass properties
 * depend on how many rows share a solid. A failed volume sets run_status and reading goes on,
 * while a failed body count ends everything with -1.
 */
#include "catia4/read/solids/brep/bodies/exact_solid_reader.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/appearance/model_attributes.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/texts_3d.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/solid_records.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/bodies/model_readers.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/solids/brep/bodies/volume_reader.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "store_ops/operations/feature_attributes.h"
#include "geometry/face_split/degenerate_brep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int IDENT_BUFFER = 257;
constexpr int MASS_VALUES = 11;
// Index into the 11 mass values: the area is the last of them, after the volume at 0, the centre
// of gravity at 1 to 3 and six values that are not used here.
constexpr int SURFACE_AREA_VALUE = 10;
constexpr int SOLID_SECONDARY_EXACT = 2;
constexpr int FALLBACK_LAYER = 1;
constexpr int TRANSPARENT_FLAG = 0;
constexpr int ALPHA_TRANSPARENT = 100, ALPHA_OPAQUE = 255;
constexpr double OPACITY_VALUE = 100.0, OPACITY_ALPHA = 100.0;
// Wide enough for the longest numbered tag: 256 characters of identifier, the # sign, ten digits
// and the terminator make 268.
constexpr int TAG_BUFFER = 300;

// One volume of a selected exact solid.
struct Body_Row {
    // A tag_mask of 0 means the volume is read and then removed again. colour is the CATIA colour
    // index, not yet RGB, and colour_defaulted is 0 when the solid carries a colour of its own.
    int tag_mask, volume, solid, colour, alpha, colour_defaulted, layer;
};

// State shared by both passes. The id table, the block and the drawing ids belong to the caller;
// only the rows are owned here.
struct Solide_Read {
    int model;
    int* gco_ids;
    GCO_Block* block;
    int drawing_count;
    const int* drawing_ids;
    std::vector<Body_Row> rows{};
    bool multi_volume_warned = false;
};

// Step: one exact solid met by the search; its volumes become rows. false
// when its volumes cannot be counted.
bool select_solid(Solide_Read& r, int solid)
{
    // These defaults describe a visible exact solid on the fallback layer. They are set again
    // after a failed entity_info, which may have written some of them, so that the solid still
    // goes through the masks.
    int ptype = V4_CODE_POLYHEDRAL_SOLID, stype = 0, lmat, lay = FALLBACK_LAYER, sho = 1, col = 0,
        coldef = 0;
    if (entity_info(r.model, solid, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK) {
        if (debug_level == BREP_DEBUG_TRACE)
            print_debug_message("Debug: in read_solide_gco entity_info error\n");
        ptype = V4_CODE_POLYHEDRAL_SOLID;
        lay = FALLBACK_LAYER;
        sho = 1;
    }
    // A plain solid with the exact secondary type is treated as an exact solid from here on, both
    // in the mask test and in the CSG branch below.
    if (ptype == V4_CODE_SOLID && stype == SOLID_SECONDARY_EXACT) ptype = V4_CODE_POLYHEDRAL_SOLID;
    // The layer goes in by address, so the rows store it as it stands after this call.
    const bool selected =
        gcheck_mask_cat(ptype, stype, &lay, sho) > 0 && match_set_mask(r.model, solid) != 0;
    // An id of 0 or more means the solid was already taken, as the end of this function marks it
    // with 0. The csg_brep setting reads it all the same.
    const bool read =
        selected && (gco_id_of(r.gco_ids, solid) < 0 || catia4_driver_settings.csg_brep);
    const int tag_mask = match_ent_tag_mask(r.model, solid);
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in read_solide_gco ichk %d\n", read ? 1 : 0);
    // A solid that is passed over is no failure, so the search goes on. With CSG solids being
    // read, its faces, surfaces and curves are still marked.
    if (!read) {
        if (ptype == V4_CODE_POLYHEDRAL_SOLID && entity_mask[MASK_CSG] == 1)
            set_nosolide_gco(r.model, solid, r.gco_ids);
        return true;
    }
    char ident[IDENT_BUFFER];
    element_identifier(r.model, solid, ident, IDENT_BUFFER);
    print_read_message("Solide %s brep evaluation.\n", ident);
    int flag = 1, ier = 0;
    get_solid_subrecord_value_v4(&r.model, &solid, &flag, &ier);
    // Only a sub-record that was read and holds flag 0 gives transparency; when the query fails
    // the solid stays opaque.
    const int alpha = ier == V4_OK && flag == TRANSPARENT_FLAG ? ALPHA_TRANSPARENT : ALPHA_OPAQUE;
    int count = 0;
    count_solide_bodies_v4(&solid, &count);
    // A negative count stops the whole search, and since no volume has been read yet, the block
    // has gained no body. A count of 0 is accepted: the solid adds no rows but is still marked
    // below.
    if (count < 0) {
        print_error_message("Error: counting number of bodies in solid\n");
        return false;
    }
    if (count >= 1) {
        print_read_message("Solide contains %d bodies\n", count);
        std::vector<int> volumes(static_cast<size_t>(count));
        // listed goes in as the room in the array and comes back as the number written. The loop
        // takes the smaller of the two, so a short list leaves no unset ids in the rows.
        int listed = count;
        list_solide_bodies_v4(&solid, &listed, volumes.data());
        for (int i = 0; i < std::min(listed, count); ++i)
            r.rows.push_back(Body_Row{tag_mask, volumes[i], solid, col, alpha, coldef, lay});
    }
    set_gco_id(r.gco_ids, solid, 0);
    return true;
}

// Phase: the exact solids of the workspace and their volumes.
bool search_solids(Solide_Read& r)
{
    const int types[1] = {V4_CODE_POLYHEDRAL_SOLID};
    const int ntypes = 1;
    int after = 0, previous = -1;
    // Each found id is the starting point of the next query. An id that comes back twice running
    // is skipped but uses up a step, so the step limit ends a walk that no longer advances. A
    // failed query ends the search like a normal end, and the solids found so far are kept.
    for (int step = 0; step < MEMBER_WALK_STEPS; ++step) {
        int found = 0, end = 0, ier = 0;
        gisetl(&r.model, &ntypes, types, nullptr, &after, &found, &end, &ier);
        if (ier != V4_OK || end != 0) break;
        after = found;
        if (found == previous) continue;
        previous = found;
        if (!select_solid(r, found)) return false;
    }
    return true;
}

void solid_mass_properties(Solide_Read& r, const Body_Row& row, int rows_of_solid, int first,
                           const char* ident)
{
    // The sub-record describes the solid as a whole, so its values cannot be given to one volume
    // among several. The warning appears once per read, for the first such solid, and later ones
    // are passed over silently.
    if (rows_of_solid > 1) {
        if (!r.multi_volume_warned)
            print_warn_message("Warning: Unable to read mass props for solid %s\ncatia id %d as "
                               "consists of more than 1 volume\n",
                               ident, row.solid);
        r.multi_volume_warned = true;
        return;
    }
    double p[MASS_VALUES];
    int ier = 0, solid = row.solid;
    get_mass_properties_v4(&r.model, &solid, p, &ier);
    if (ier != V4_OK) {
        print_warn_message("Warning: No mass props available for solid %s\ncatia id %d\n", ident,
                           row.solid);
        return;
    }
    // The attribute has its own order: volume, surface area, then the centre of gravity, so p[10]
    // moves to second place.
    const double values[5] = {p[0], p[SURFACE_AREA_VALUE], p[1], p[2], p[3]};
    add_named_double_array_attribute(r.block->gco_data, first, GCO_ATTR_MPROPS_CODE,
                                     GCO_ATTR_MPROPS_NAME, 5, values);
    print_read_message("Validation props for solid %s catia id %d\n", ident, row.solid);
    print_read_message("    Volume       %g\n", values[0]);
    print_read_message("    Surface Area %g\n", values[1]);
    print_read_message("    X c.o.g.     %g\n", values[2]);
    print_read_message("    Y c.o.g.     %g\n", values[3]);
    print_read_message("    Z c.o.g.     %g\n", values[4]);
}

void add_or_set_colour(GCO_Data* slots, int id, int rgb)
{
    // A result of -2 from the add is the one case that switches to setting the colour instead.
    if (add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb) == -2)
        set_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
}

// The solid's colour and transparency on its B-rep and faces.
void colour_brep(Solide_Read& r, const Body_Row& row, int first, int rgb)
{
    GCO_Data* slots = r.block->gco_data;
    add_or_set_colour(slots, first, rgb);
    const GCO_Brep* b = brep_record<GCO_Brep>(r.block, first, GCO_BREP);
    // An entity that is not a B-rep has no face list to walk, so it gets the colour on itself
    // only.
    if (!b) return;
    const int total = static_cast<int>(brep_face_count(b));
    // The solid's colour covers the faces unless face colours are wanted and the solid's own
    // colour is only a default. With face_colours on and colour_defaulted 1 the faces are left
    // alone; with colour_defaulted 0 they are painted over.
    const bool solid_colour = !catia4_solid_settings.face_colours || row.colour_defaulted == 0;
    for (int i = 0; i < total; ++i) {
        if (brep_slot_type(r.block, b->faceid[i]) != GCO_FACE) continue;
        if (solid_colour) add_or_set_colour(slots, b->faceid[i], rgb);
        if (row.alpha == ALPHA_TRANSPARENT)
            add_render_attributes_cat(slots, b->faceid[i], OPACITY_VALUE, OPACITY_ALPHA,
                                      RENDER_OPACITY);
    }
}

// The decoration of a volume read for a solid: identity, layer, visibility,
// texts, attributes, mass properties, tag, colours and healing.
void decorate_body(Solide_Read& r, const Body_Row& row, int rows_of_solid, int position, int first,
                   int rgb)
{
    GCO_Block* block = r.block;
    char ident[IDENT_BUFFER];
    const int length = element_identifier(r.model, row.solid, ident, IDENT_BUFFER);
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in read_solide_cat get_ident ier %d\n", 0);
    print_read_message("Catia solid %s catia id %d gco entid %d layer %d\n", ident, row.solid,
                       first, row.layer);
    GCO_Data& slot = block->gco_data[first];
    slot.he_id = row.solid;
    if (slot.header) slot.header->layer_number = row.layer;
    read_entity_subparts_v4(r.model, block->gco_data, block->num_ents, first, row.solid, nullptr, 0,
                            V4_CODE_POLYHEDRAL_SOLID, r.drawing_count, r.drawing_ids);
    int text_status = 0;
    const int texts = count_texts_v4(r.model, row.solid, &text_status);
    // Texts are appended behind the body and advance num_ents, so room for them is secured first;
    // without room they are left out and the body is kept.
    if (texts > 0 && brep_room(block, block->num_ents, texts))
        read_text_gco(r.model, row.solid, row.layer, rgb, &block->num_ents, block->gco_data,
                      V4_CODE_POLYHEDRAL_SOLID, r.drawing_count, r.drawing_ids);
    read_model_attributes(r.model, row.solid, V4_CODE_POLYHEDRAL_SOLID, &block->gco_data[first]);
    if (catia4_solid_settings.mprops) solid_mass_properties(r, row, rows_of_solid, first, ident);
    char tag[TAG_BUFFER];
    // The first volume keeps the plain identifier and later ones get their position: three volumes
    // of PART become PART, PART#1 and PART#2.
    if (position == 0)
        std::snprintf(tag, sizeof tag, "%s", ident);
    else
        std::snprintf(tag, sizeof tag, "%s#%d", ident, position);
    if (length > 0) add_tag_attribute(block->gco_data, first, tag);
    colour_brep(r, row, first, rgb);
    const Catia4_Solid_Settings& s = catia4_solid_settings;
    // The tolerance is divided by units_factor to bring it into the units of the block.
    if (s.heal_degen_surf && brep_record<GCO_Brep>(block, first, GCO_BREP))
        process_degenerate_surfaces(block, first, nullptr, s.heal_degen_tolerance / units_factor);
}

// Phase: one row, its volume read and decorated.
void read_body(Solide_Read& r, size_t i)
{
    const Body_Row& row = r.rows[i];
    int rows_of_solid = 0, position = 0;
    // position counts the earlier rows of the same solid and rows_of_solid counts them all. For
    // rows of solids 7, 7, 9 the second row gets position 1 of 2 and the third gets 0 of 1.
    for (size_t k = 0; k < r.rows.size(); ++k)
        if (r.rows[k].solid == row.solid) {
            if (k < i) ++position;
            ++rows_of_solid;
        }
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in read_solide_gco processing SOL/VOL %d\n", row.volume);
    print_read_message("Processing body number %d\n", static_cast<int>(i) + 1);
    GCO_Block* block = r.block;
    grow_for_solids(block, r.drawing_count, r.drawing_ids);
    // Taken after the block has grown and before the volume is read: everything from this id on
    // belongs to this row, which the removal at the end relies on.
    const int first = block->num_ents;
    const int status =
        RD_volume_CATIA(r.model, row.volume, r.gco_ids, row.colour, block, &block->num_ents);
    // A negative status leaves no body to decorate. The volume is then read as loose faces, but
    // only when the tag mask would have kept it.
    if (status < 0) {
        print_error_message("Error: processing body %d\n", row.volume);
        if (row.tag_mask != 0) {
            print_info_message("Re read body %d as separate faces\n", row.volume);
            RD_volume_faces_CATIA(r.model, row.volume, r.gco_ids, block, &block->num_ents);
        }
        run_status.read_status = 1;
        return;
    }
    // The volume reader is given the colour index; the decoration needs RGB, so a copy is
    // converted in place.
    int rgb = row.colour;
    colour_index_to_rgb_v4(r.model, &rgb);
    // A positive status still delivers a body, an open one, so the error is recorded and the
    // decoration goes ahead.
    if (status > 0) {
        print_error_message("Error: processing body %d transfering as open solid\n", row.solid);
        run_status.read_status = 1;
    }
    decorate_body(r, row, rows_of_solid, position, first, rgb);
    if (row.tag_mask != 0) return;
    // The body was needed only while it was read. Its texts go with it, since they also lie at or
    // after first.
    for (int id = first; id < block->num_ents; ++id) remove_gco_entity(block->gco_data, id);
    block->num_ents = first;
}

// The members of an owner (a volume's faces, a face's edges), at most the walk's steps.
std::vector<int> members_of(int owner)
{
    // A previous of 0 asks for the first member, and each member found then asks for its
    // successor. A failed query returns what was collected so far.
    std::vector<int> out;
    int previous = 0;
    for (int step = 0; step < MEMBER_WALK_STEPS; ++step) {
        int member = 0, end = 0, ier = 0;
        next_member_v4(&owner, &previous, &member, &end, &ier);
        // A failed query gives the same answer again: the walk ends there.
        if (end != 0 || ier != V4_OK) break;
        out.push_back(member);
        previous = member;
    }
    return out;
}

} // namespace

int read_solide_gco(int model, int* gco_ids, GCO_Block* block, int drawing_count,
                    const int* drawing_ids)
{
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in read_solide_gco\n");
    // Any one of the three masks is enough to start; the choice between them is made solid by
    // solid in select_solid.
    if (entity_mask[MASK_SOLID] == 0 && entity_mask[MASK_CSG] == 0 && entity_mask[MASK_BREP] == 0)
        return 0;
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in read_solide_gco MASK_SOLID or MASK_CSG set to 1\n");
    Solide_Read r{model, gco_ids, block, drawing_count, drawing_ids};
    if (!search_solids(r)) return -1;
    for (size_t i = 0; i < r.rows.size(); ++i) read_body(r, i);
    if (catia4_solid_settings.face_feat_attr && debug_level == BREP_DEBUG_FEATURES)
        collect_face_feature_attributes(block->gco_data, block->num_ents, 1);
    return 0;
}

int set_nosolide_gco(int model, int solid, int* gco_ids)
{
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in set_nosolide_gco\n");
    int count = 0;
    count_solide_bodies_v4(&solid, &count);
    // A failed count (-1) and a solid without bodies end alike, with nothing marked.
    if (count <= 0) return 0;
    std::vector<int> volumes(static_cast<size_t>(count));
    int listed = count;
    list_solide_bodies_v4(&solid, &listed, volumes.data());
    (void)model;
    for (int i = 0; i < std::min(listed, count); ++i)
        for (int face : members_of(volumes[i])) {
            // The value 0 is the same mark select_solid gives a solid it takes. The ids of the
            // solid and its volumes are not touched here.
            set_gco_id(gco_ids, face, 0);
            int surface = 0, type = 0, ier = 0;
            get_face_base_surface_v4(&face, &surface, &type, &ier);
            if (ier == V4_OK && surface > 0) set_gco_id(gco_ids, surface, 0);
            for (int edge : members_of(face)) {
                int curve = 0, kind = 0;
                cirmnp(&edge, &curve, &kind, &ier);
                // Only curves reported with kind 1 are marked; edges of another kind leave the
                // table as it is.
                if (ier == V4_OK && kind == 1) set_gco_id(gco_ids, curve, 0);
            }
        }
    return 0;
}
