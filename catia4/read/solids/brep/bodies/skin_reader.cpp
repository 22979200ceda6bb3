/*
 * Reads a skin, or the shown skins of an SKD, into open solids. RD_skin_CATIA keeps the slot at
 * *next for the solid, reads the faces into the slots after it, stitches their edges, builds the
 * solid over the face slots and colours the result. *next moves only when all of this has worked;
 * otherwise roll_back empties the slots and resets the map. The steps share one Skin_Read and
 * reader_state_v4.item_start, which must name the solid's slot before the first face is read.
 * RD_skd_CATIA runs this for one skin after another with a single accumulator.
 */
#include "catia4/read/solids/brep/bodies/skin_reader.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/gco_ids.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/solids/brep/bodies/face_stitching.h"
#include "catia4/read/solids/brep/bodies/member_walk.h"
#include "catia4/read/solids/brep/bodies/volume_check.h"
#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/face_reader.h"
#include "catia4/read/solids/brep/faces/surface_check_points.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/transform_settings.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/stack_store.h"

namespace {

constexpr int SKIN_ORIENTATION_SUBRECORD = 31;
// Entries start at this byte in both kinds of table, sub-record 31 and 59.
constexpr int SUBRECORD_FIRST_VALUE = 8;
// Offsets up to this size count as none; a larger one in either direction makes face_list report
// the skin as Limit 2.
constexpr double LIMIT_2_OFFSET = 1e-5;
// Used when the model gives no curve tolerance above 0.
constexpr double DEFAULT_SEWING_TOLERANCE = 0.1;
constexpr int IDENT_BUFFER = 257;
constexpr int WANTED_SKINS = 3;
// Positive on purpose of the callers' tests: read_skin_entities_cat counts only negative results
// as failures.
enum Skd_Status { SKD_NO_MEMBERS = 4351, SKD_ALL_HIDDEN = 4352 };
// ITEM_BYTES fits the ints and the floats pushed here alike, both 4 bytes long.
enum { COMPLETE = 1, ONE_SHELL = 1, ITEM_BYTES = 4 };

// The orientation and offset table of a skin: sub-record 31 (or 59).
struct Skin_Table {
    // Owned by whoever called skin_table, and released with std::free.
    unsigned char* data = nullptr;
    int length = 0;
    int type = 0; // 31, 59 or 0 for none
    // Multiplies the values of sub-record 31 into offsets. It stays 0 for the other table, whose
    // faces have no offset.
    int scale = 0;
};

Skin_Table skin_table(int skin)
{
    Skin_Table t;
    // Eight per entity, counted from 0: skin 1 gives 0 and skin 5 gives 32.
    const int r = (skin - 1) * 8;
    int ier = 0;
    t.data = get_subrecord_v4(r, SKIN_ORIENTATION_SUBRECORD, 1, &t.length, &ier);
    if (t.data) {
        t.type = SKIN_ORIENTATION_SUBRECORD;
        if (t.length >= 2) t.scale = be_int16_v4(t.data);
        return t;
    }
    // Tried only when the skin has no sub-record 31, so that one wins where both exist.
    t.data = get_subrecord_v4(r, V4_SUB_FACES, 1, &t.length, &ier);
    if (t.data) t.type = V4_SUB_FACES;
    return t;
}

// Face k's orientation and offset; false when the table holds no entry for it.
bool table_entry(const Skin_Table& t, int k, int* orientation, float* offset)
{
    if (t.type == SKIN_ORIENTATION_SUBRECORD) {
        // k counts from 0 with 4 bytes an entry: k = 2 takes bytes 16 to 19, so the table must be
        // at least 20 bytes long.
        const long long at = SUBRECORD_FIRST_VALUE + 4LL * k;
        if (at + 4 > t.length) return false;
        // Mainframe models store IBM floats, the others big-endian IEEE ones. The sign gives the
        // orientation and the scaled value the offset: -0.5 with scale 10 gives orientation -1 and
        // offset -5.
        const float f = mainframe_model == 1 ? static_cast<float>(ibm_to_ieee_single(t.data + at))
                                             : read_be_float(t.data + at);
        // A value of 0 has no sign: it is taken as along.
        *orientation = f < 0 ? -1 : 1;
        *offset = f * static_cast<float>(t.scale);
        return true;
    }
    // One byte per face in this table: k = 2 reads byte 10, where any value but 0 means along and
    // 0 means against.
    const long long at = SUBRECORD_FIRST_VALUE + static_cast<long long>(k);
    if (at >= t.length) return false;
    *orientation = t.data[at] != 0 ? 1 : -1;
    *offset = 0.0f;
    return true;
}

} // namespace

// Handle 0 stands for a stack that nothing was pushed on. It is answered as empty with STACK_OK,
// so a skin without faces is not taken for a failure.
void stack_ask_ptr(const int* stack, int* length, int* count, int* ier)
{
    *length = *count = 0;
    *ier = *stack == 0 ? STACK_OK : stack_ask(*stack, length, count);
}

void stack_get_ptr(const int* stack, const int* index, void* item, int* ier)
{
    *ier = stack_get(*stack, *index, item);
}

// Pushes the skin's members and, where it has a table, one orientation and one offset for each.
// The three stacks then run in step, and position k in one belongs to position k in the others.
// Without a table the last two stay at handle 0.
void get_skin_faces_v4(int, int skin, int* faces, int* orientations, int* offsets, int* ier)
{
    *ier = V4_OK;
    Skin_Table t = skin_table(skin);
    int previous = 0;
    Member_Seen seen;
    for (int k = 0; k < MEMBER_WALK_STEPS && *ier == V4_OK; ++k) {
        int member = 0, end = 0, status = 0;
        next_member_v4(&skin, &previous, &member, &end, &status);
        // Each of these ends the list with *ier still V4_OK, so the faces pushed before stand.
        if (status != V4_OK || end != 0 || seen.again(member)) break;
        previous = member;
        *ier = stack_push(ITEM_BYTES, faces, &member);
        if (t.type == 0 || *ier != V4_OK) continue;
        int orientation = 1;
        float offset = 0.0f;
        // The table must hold an entry for every member.
        if (!table_entry(t, k, &orientation, &offset)) {
            *ier = V4_INVALID_VALUES;
            break;
        }
        *ier = stack_push(ITEM_BYTES, orientations, &orientation);
        // The offset is pushed as the 4 bytes of a float, and face_list must read it back into a
        // float.
        if (*ier == V4_OK) *ier = stack_push(ITEM_BYTES, offsets, &offset);
    }
    // Reached from every way out of the loop, so the table is released on failure too.
    std::free(t.data);
}

void get_skd_skins_v4(int model, int kind, int visibility_off, int owner, int* stack, int* ier)
{
    *ier = V4_OK;
    int previous = 0, taken = 0, members = 0;
    Member_Seen seen;
    for (int k = 0; k < MEMBER_WALK_STEPS; ++k) {
        int member = 0, end = 0, status = 0;
        next_member_v4(&owner, &previous, &member, &end, &status);
        // Only at the first step does this status mean an owner without members; later it just
        // ends the list.
        if (status == V4_NOTHING_TO_READ && k == 0) {
            *ier = SKD_NO_MEMBERS;
            return;
        }
        if (status != V4_OK || end != 0 || seen.again(member)) break;
        previous = member;
        ++members;
        int ptype = 0, stype = 0, reserved = 0;
        cirtps(&model, &member, &ptype, &stype, &reserved, &status);
        if (status != V4_OK) break;
        if (kind != WANTED_SKINS || ptype != V4_CODE_SKIN) continue;
        // With visibility_off at 0, a member whose show flag is 0, or cannot be had, is left out.
        if (!visibility_off) {
            int sho = 0, pic, col, blnk, thk, lng;
            cirvis(&model, &member, &sho, &pic, &col, &blnk, &thk, &lng, &status);
            if (status != V4_OK || sho == 0) continue;
        }
        if (stack_push(ITEM_BYTES, stack, &member) != STACK_OK) break;
        ++taken;
    }
    // Tells an owner whose members gave nothing from one without members: 3 members and none
    // pushed give 4352, not 4351.
    if (members > 0 && taken == 0) *ier = SKD_ALL_HIDDEN;
}

int util_skin_sort(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids)
{
    // The default options suit an open skin: a border edge may stay without a partner, and lone
    // edges are not matched by comparing curves.
    return stitch_face_edges(nfaces, faces, block, N, gco_ids, Stitch_Options{});
}

namespace {

// One skin being read: its element, colours, faces and the slots it fills.
struct Skin_Read {
    // `type` decides how the element is read: SKIN_ELEMENT has a list of member faces, anything
    // else is taken as a single face itself.
    int model, skin, inside_skd, colour, colour_defaulted, type;
    int* gco_ids;
    GCO_Block* block;
    double* acc;
    // s is the solid's slot and ngco the next free one. The slots from s up to but not including
    // ngco belong to this skin.
    int s = 0, ngco = 0;
    int face_stack = 0, orientation_stack = 0, offset_stack = 0;
    // Set when the skin had a table; without one every face gets orientation 1.
    bool oriented = false;
    // GCO slots, not CATIA ids, in the order the faces were read.
    std::vector<int> faces{};
};

void delete_stacks(Skin_Read& r)
{
    for (int* stack : {&r.face_stack, &r.orientation_stack, &r.offset_stack})
        if (*stack != 0) stack_delete(*stack);
    // Handles set back to 0 stand for no stack, so a second call deletes nothing.
    r.face_stack = r.orientation_stack = r.offset_stack = 0;
}

// Positions count from 1, as the loops over the stacks here do.
int stack_int(int stack, int index)
{
    int value = 0, ier = 0;
    stack_get_ptr(&stack, &index, &value, &ier);
    return value;
}

// Step: the skin's faces; -1 when they cannot be had; limit_2 for a skin
// with an offset face.
int face_list(Skin_Read& r, int* count, bool* limit_2)
{
    *count = 0;
    *limit_2 = false;
    // A single face needs no stacks; read_skin_face takes r.skin itself in that case.
    if (r.type != SKIN_ELEMENT) {
        *count = 1;
        return 0;
    }
    int ier = 0, length = 0;
    get_skin_faces_v4(r.model, r.skin, &r.face_stack, &r.orientation_stack, &r.offset_stack, &ier);
    if (ier != V4_OK) return -1;
    stack_ask_ptr(&r.face_stack, &length, count, &ier);
    if (ier != STACK_OK) return -1;
    r.oriented = r.orientation_stack != 0;
    // Stops at the first real offset, since one such face is enough to leave out the whole skin:
    // 0.5 or -0.5 does it, 0.000001 does not.
    for (int k = 1; r.oriented && k <= *count && !*limit_2; ++k) {
        float offset = 0.0f;
        stack_get_ptr(&r.offset_stack, &k, &offset, &ier);
        *limit_2 = ier == STACK_OK && std::fabs(offset) > LIMIT_2_OFFSET;
    }
    return 0;
}

// A skin given up: its slots emptied and every map entry naming one reset.
void roll_back(Skin_Read& r)
{
    // RD_skin_CATIA set this to the solid's slot before any face was read. With 100 here and ngco
    // 140, slots 100 to 139 are emptied and map entries naming them become -1.
    const int first = reader_state_v4.item_start;
    if (r.gco_ids && r.gco_ids[0] < 0) {
        // Entry 0 holds the number of entries negated; it is widened before the sign is turned so
        // that the smallest int cannot overflow.
        const long long M = -static_cast<long long>(r.gco_ids[0]);
        for (long long n = 1; n <= M; ++n)
            if (r.gco_ids[n] >= first && r.gco_ids[n] < r.ngco) r.gco_ids[n] = -1;
    }
    // The second bound keeps the loop inside the block should ngco have run past its end.
    for (int id = first; id < r.ngco && id < r.block->max_ents; ++id)
        empty_brep_slot(r.block->gco_data, id);
    // Comes after the loop, which may have set this same entry to -1; the skin's own entry must
    // end as 0.
    set_gco_id(r.gco_ids, r.skin, 0);
}

// A colour set on the skin itself wins over its faces. Under a defaulted skin colour a face shows
// its own, but one whose colour is defaulted too does so only with the face_colours setting on.
int face_colour(const Skin_Read& r, int face_colour_index, int face_defaulted)
{
    if (r.colour_defaulted == 0) return r.colour;
    if (face_defaulted && !catia4_solid_settings.face_colours) return r.colour;
    return face_colour_index;
}

// Step: one face of the skin read, coloured and oriented. 0, 1 to skip it,
// or the failure to return.
int read_skin_face(Skin_Read& r, int k)
{
    const int face = r.type == SKIN_ELEMENT ? stack_int(r.face_stack, k) : r.skin;
    const int orientation = r.oriented ? stack_int(r.orientation_stack, k) : 1;
    int ptype, stype, lmat, lay, sho, col, coldef;
    if (entity_info(r.model, face, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK) {
        print_error_message("Error Skin %d face %d processing failed\n", r.skin, face);
        return SKIN_FACE_INFO_FAILED;
    }
    if (ptype != V4_CODE_FACE) {
        // Inside an SKD a member that is no face is passed over: 1 is not negative, so
        // read_skin_faces goes on. In a skin on its own it fails the whole skin.
        if (r.inside_skd) return 1;
        print_error_message("Error: skin %d face %d is not face\n", r.skin, face);
        return SKIN_MEMBER_NOT_FACE;
    }
    // The reader moves r.ngco past the slots it fills and adds the face's share to r.acc.
    const int status =
        RD_face_CATIA(r.model, face, lmat, lay, r.s, r.gco_ids, r.block, &r.ngco, r.acc);
    if (status < 0) {
        print_error_message("Error: whilst reading face %d for skin %d\n", face, r.skin);
        return status - READER_STATUS_OFFSET;
    }
    int rgb = face_colour(r, col, coldef);
    colour_index_to_rgb_v4(r.model, &rgb);
    // A face that ended up without a face slot is left out of r.faces and does not fail the skin.
    const int slot = gco_id_of(r.gco_ids, face);
    GCO_Face* f = slot > 0 ? brep_face(r.block, slot) : nullptr;
    if (f) {
        f->dirn = orientation;
        if (add_colour_attribute(r.block->gco_data, slot, GCO_COLOUR_SOURCE_RGB, rgb) == -1)
            print_error_message("Error: setting colour for face %d for skin %d", face, r.skin);
        r.faces.push_back(slot);
    }
    return 0;
}

// An add that answers -2 is followed by a set, so the skin's colour replaces the one given when
// the face was read. Ids with a negative slot type are passed over.
void add_or_set_colour(GCO_Block* block, int id, int rgb)
{
    if (brep_slot_type(block, id) < 0) return;
    if (add_colour_attribute(block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb) == -2)
        set_colour_attribute(block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb);
}

// Step: the open solid in slot s with its attributes.
bool make_skin_solid(Skin_Read& r, char* ident)
{
    int ptype, stype, lmat, lay = 0, sho, col, coldef;
    // Only the layer is used from this query, for the solid's header.
    entity_info(r.model, r.skin, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef);
    // One shell, so one count: a skin of 12 faces gives {12}.
    const int32_t nfaces[1] = {static_cast<int32_t>(r.faces.size())};
    GCO_Brep* b = create_bsolid(GCO_BSOLID_FULL, COMPLETE, ONE_SHELL, nfaces, r.faces.data());
    GCO_Header* h = brep_header(GCO_OPEN_SOLID, lay, 'n');
    // Both records must exist before the slot is touched. If either is missing both are released,
    // and the caller rolls the skin back.
    if (!b || !h) {
        free_brep(&b);
        free_entity_header(&h);
        return false;
    }
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_skin_CATIA() after create_bsolid()\n");
    empty_brep_slot(r.block->gco_data, r.s);
    GCO_Data& slot = r.block->gco_data[r.s];
    // From here the slot holds both records, and emptying it is what gives them up.
    slot.entity = b;
    slot.header = h;
    slot.he_id = r.skin;
    set_gco_id(r.gco_ids, r.skin, r.s);
    const double tolerance = model_curve_tolerance_v4();
    set_sewing_tolerance_attribute(r.block->gco_data, r.s,
                                   tolerance > 0 ? tolerance : DEFAULT_SEWING_TOLERANCE);
    if (element_identifier(r.model, r.skin, ident, IDENT_BUFFER) > 0)
        add_tag_attribute(r.block->gco_data, r.s, ident);
    if (r.type == SKIN_ELEMENT && r.faces.size() == 1)
        add_single_face_skin_attribute(r.block->gco_data, r.s);
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_skin_CATIA() after util_vol_io()\n");
    return true;
}

// Step: the skin's colour on its solid, and on its faces, surfaces, edges
// and curves unless they keep their own.
void colour_skin(Skin_Read& r, const char* ident)
{
    int rgb = r.colour;
    colour_index_to_rgb_v4(r.model, &rgb);
    // Faces keep their own colours only when the setting is on and the skin's colour is a
    // defaulted one; an explicit skin colour goes over them.
    const bool faces_keep_own = catia4_solid_settings.face_colours && r.colour_defaulted;
    // The surface checks bound ids by the block's count.
    Counted_Slots counted(r.block, r.ngco);
    // Covers the solid and everything read for it: surfaces and curves are reached through the
    // face or edge that names them, not by their own slots.
    for (int id = r.s; id < r.ngco; ++id) {
        switch (brep_slot_type(r.block, id)) {
        case GCO_OPEN_SOLID:
            if (add_colour_attribute(r.block->gco_data, id, GCO_COLOUR_SOURCE_RGB, rgb) == -1)
                print_error_message("Error: setting colour for skin %s gco entity %d\n", ident, id);
            break;
        case GCO_FACE: {
            // Placed before the break below so that the surface check also runs when faces keep
            // their colours.
            if (surf_check) check_face_surface(nullptr, r.block, id);
            if (faces_keep_own) break;
            add_or_set_colour(r.block, id, rgb);
            const GCO_Face* f = brep_face(r.block, id);
            if (f) add_or_set_colour(r.block, f->surfid, rgb);
            break;
        }
        case GCO_EDGE: {
            if (faces_keep_own) break;
            add_or_set_colour(r.block, id, rgb);
            const GCO_Edge* e = brep_edge(r.block, id);
            if (e) add_or_set_colour(r.block, e->curvid, rgb);
            break;
        }
        // Edges and vertices merged away by the stitching have type 0 and end up here without a
        // colour.
        default: break;
        }
    }
}

int read_skin_faces(Skin_Read& r, int count)
{
    for (int k = 1; k <= count; ++k) {
        const int status = read_skin_face(r, k);
        // Only a negative status ends the loop; 1 means the member was skipped.
        if (status < 0) return status;
    }
    return 0;
}

} // namespace

int RD_skin_CATIA(int model, int skin, int inside_skd, int colour, int colour_defaulted, int type,
                  int* gco_ids, GCO_Block* block, int* next, double* accumulator)
{
    Skin_Read r{model, skin,    inside_skd, colour,     colour_defaulted,
                type,  gco_ids, block,      accumulator};
    r.s = *next;
    // Must precede the faces, as roll_back starts from it. With *next at 100 the solid gets slot
    // 100 and the faces start at 101.
    reader_state_v4.item_start = r.s;
    r.ngco = r.s + 1;
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in RD_skin_CATIA()\n");
    int count = 0;
    bool limit_2 = false;
    int status = face_list(r, &count, &limit_2);
    // Three outcomes without a solid: an offset skin and an empty one warn and return 0, anything
    // else is FACE_READ_ERROR. No slot has been filled yet, so only the stacks need releasing, and
    // *next stays put.
    if (status != 0 || count < 1 || limit_2 || !brep_room(block, r.s, 1)) {
        if (limit_2) {
            print_warn_message("\n");
            print_message_continuation("Warning: Limit 2 Offset Skin %d not processed\n\n", skin);
            status = 0;
        } else if (status == 0 && count == 0) {
            print_warn_message("\n");
            print_message_continuation("Warning: SKD %d sub-entity found with no faces\n\n", skin);
        } else {
            status = FACE_READ_ERROR;
        }
        delete_stacks(r);
        return status;
    }
    empty_brep_slot(block->gco_data, r.s);
    status = read_skin_faces(r, count);
    if (debug_level == BREP_DEBUG_TRACE)
        print_debug_message("Debug: in RD_skin_CATIA() after loop thro faces\n");
    // The stitching may merge edges and vertices, so it runs once all faces are in and before the
    // solid is built over them. r.ngco is the bound above every id it may meet.
    if (status == 0 && !catia4_solid_environment.dont_check_skins &&
        util_skin_sort(static_cast<int>(r.faces.size()), r.faces.data(), block, r.ngco, gco_ids) !=
            0)
        status = FACE_READ_ERROR;
    char ident[IDENT_BUFFER] = "";
    if (status == 0) {
        close_volume_surfaces(static_cast<int>(r.faces.size()), r.faces.data(), block);
        if (debug_level == BREP_DEBUG_TRACE)
            print_debug_message("Debug: in RD_skin_CATIA() after util_skin_sort()\n");
        if (!make_skin_solid(r, ident)) status = FACE_READ_ERROR;
    }
    // A failure in any step from the face loop on ends here. *next has not moved, so the next
    // element reuses the same slots.
    if (status != 0) {
        roll_back(r);
        delete_stacks(r);
        return status;
    }
    colour_skin(r, ident);
    *next = r.ngco;
    // Moved on together with *next, so that it no longer names slots of the finished skin.
    reader_state_v4.item_start = r.ngco;
    delete_stacks(r);
    return 0;
}

int RD_skd_CATIA(int model, int skd, int colour, int colour_defaulted, int* gco_ids,
                 GCO_Block* block, int* next, double* accumulator)
{
    // The flag holds while the member skins are read, and each way out must put it back to 0, the
    // early return in the loop included.
    reader_state_v4.reading_skin = 1;
    if (debug_level == BREP_DEBUG_TRACE) print_debug_message("Debug: in RD_skin_CATIA()\n");
    int stack = 0, ier = 0, count = 0, length = 0, read = 0, status = 0;
    get_skd_skins_v4(model, WANTED_SKINS, 0, skd, &stack, &ier);
    if (ier == V4_OK) stack_ask_ptr(&stack, &length, &count, &status);
    // The first skin with a status other than 0 ends the loop; skins finished before it stay in
    // the block.
    for (int k = 1; ier == V4_OK && status == 0 && k <= count; ++k) {
        const int skin = stack_int(stack, k);
        int ptype, stype, lmat, lay, sho, col, coldef;
        if (entity_info(model, skin, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) != V4_OK) {
            print_error_message("Error: Skd %d %d processing failed\n", skd, skin);
            if (stack != 0) stack_delete(stack);
            reader_state_v4.reading_skin = 0;
            return SKIN_FACE_INFO_FAILED;
        }
        // A skin with colour 0 takes the SKD's colour together with its defaulted flag, because
        // face_colour and colour_skin decide by the flag.
        if (col == 0) {
            col = colour;
            coldef = colour_defaulted;
        }
        // Each skin becomes an open solid of its own and moves *next on for the one after it. The
        // shared accumulator lets the caller work out one area and centre for the whole SKD.
        status =
            RD_skin_CATIA(model, skin, 1, col, coldef, ptype, gco_ids, block, next, accumulator);
        if (status == 0) ++read;
    }
    int result = 0;
    // One skin read is enough for a result of 0; the reasons below are sorted out only when none
    // was.
    if (read == 0) {
        if (ier == SKD_NO_MEMBERS || ier == V4_OK) {
            print_warn_message("Warning: SKD found with no history\n");
            result = ier;
        } else if (ier == SKD_ALL_HIDDEN) {
            print_warn_message("Warning: SKD found with all subordinate entities in NOSHOW\n");
            result = SKD_ALL_HIDDEN;
        } else {
            result = FACE_READ_ERROR;
        }
    }
    if (stack != 0) stack_delete(stack);
    reader_state_v4.reading_skin = 0;
    return result;
}
