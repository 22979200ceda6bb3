// Whether a model entity is hidden in a drawing view (its type switched off, its bit clear in the
// erased-entity mask, a look that hides it whole, or an erased face of an open solid) and its
// erase from the NX view current_view_name names.
#include "nx/write/views/view_erase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gco/drafting/drafting_visibility.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "nx/write/views/visual_attributes.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_components.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// How near to 0 and 1 a row's start and end must lie for the row to count as covering the whole
// entity.
constexpr double BLANK_TOLERANCE = 1e-4;

// The entity-mask numbers that stand for a ZID entity type; none for other types.
struct Mask_Numbers {
    int type;
    int numbers[3];
    // Only the first count entries of numbers are looked at; the rest of a shorter list is zero
    // filling, not mask number 0.
    int count;
};
constexpr Mask_Numbers MASK_NUMBERS[] = {
    {GCO_POINT, {2}, 1},
    {GCO_CONIC, {5, 6}, 2},
    {GCO_STRING, {3, 70}, 2},
    {GCO_PCURVE, {7, 8, 12}, 3},
};

// A slot without a header gives 0, so callers can compare types without testing the header first.
int entity_type(const GCO_Data& s)
{
    return s.header != nullptr ? static_cast<int>(s.header->entity_type) : 0;
}

const char* view_name()
{
    return nx_write_run.current_view_name.c_str();
}

// Ids read from model records pass through here before they index gco_data. num_ents itself is
// already outside.
bool in_block(const GCO_Block* block, int id)
{
    return id >= 0 && id < block->num_ents;
}

bool type_switched_off(GCO_Block* block, int view_id, int id)
{
    const int type = entity_type(block->gco_data[id]);
    // One erased number is enough: a conic counts as switched off when either 5 or 6 is. A type
    // that is not in the table is never switched off here, and an answer of -1 from the mask check
    // counts as shown.
    for (const Mask_Numbers& m : MASK_NUMBERS) {
        if (m.type != type) continue;
        for (int k = 0; k < m.count; ++k)
            if (is_ent_type_erased_in_view(block->gco_data, view_id, m.numbers[k]) == 1)
                return true;
    }
    return false;
}

// Erased by the view's bit mask or hidden whole by a look in the view's number.
bool erased_or_blanked(GCO_Block* block, int view_id, int id)
{
    GCO_Data* slots = block->gco_data;
    // The slot must be a view with a record, which erase_ent_in_view_ug checks before this is
    // reached. The bit mask is asked by entity id, but looks name their view by its number, so
    // both are needed.
    const int number = static_cast<const GCO_View*>(slots[view_id].entity)->number;
    return is_ent_erased_in_view(slots[view_id].attributes, id) == 1 ||
           is_ent_blanked_by_visattr(static_cast<tag_t>(slots[id].tg_id), slots, block->num_ents,
                                     id, number) == 1;
}

// The face or surface of an open solid that hides it in the view, or -1. Face and surface ids
// come from the model: one outside the block, or naming no face, skips its entry.
int hiding_face(GCO_Block* block, int view_id, int id)
{
    const GCO_Brep* brep = static_cast<const GCO_Brep*>(block->gco_data[id].entity);
    if (brep == nullptr || brep->nfaces == nullptr || brep->faceid == nullptr) return -1;
    // faceid is one flat list over all shells, so this index runs on from shell to shell and is
    // not reset: with nfaces of 2 and 3, the second shell reads entries 2 to 4.
    int at = 0;
    for (int shell = 0; shell < brep->nshells; ++shell) {
        for (int k = 0; k < brep->nfaces[shell]; ++k, ++at) {
            const int face = brep->faceid[at];
            if (!in_block(block, face) || entity_type(block->gco_data[face]) != GCO_FACE ||
                block->gco_data[face].entity == nullptr) {
                print_error_message("Error - open solid %d lists face %d that is not a face\n", id,
                                    face);
                // The loop header still moves the flat index on, so skipping an entry does not
                // shift the faces after it.
                continue;
            }
            if (erased_or_blanked(block, view_id, face)) return face;
            const int surface = static_cast<const GCO_Face*>(block->gco_data[face].entity)->surfid;
            if (!in_block(block, surface)) {
                print_error_message("Error - face %d has surface %d outside the model\n", face,
                                    surface);
                continue;
            }
            // A surface can carry the erased bit or the look instead of its face, so it is asked
            // once the face itself has proved visible. The id returned may therefore be a
            // surface's.
            if (erased_or_blanked(block, view_id, surface)) return surface;
        }
    }
    return -1;
}

bool is_hidden(GCO_Block* block, int view_id, int id)
{
    GCO_Data& s = block->gco_data[id];
    // The type mask counts only when gco_source_system is 0; for other values the test goes
    // straight to the entity's own bit and looks.
    if (nx_write_run.gco_source_system == 0 && type_switched_off(block, view_id, id)) {
        if (nx_write_environment.debug)
            print_debug_message("INFO : gco entity %d (type %d) is erased in view '%s'\n", id,
                                entity_type(s), view_name());
        return true;
    }
    if (erased_or_blanked(block, view_id, id)) return true;
    // Only an open solid can be hidden through its parts, and one hidden face or surface is enough
    // to hide all of it.
    if (entity_type(s) != GCO_OPEN_SOLID) return false;
    const int face = hiding_face(block, view_id, id);
    if (face < 0) return false;
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> - opensol, gco id '%d', has face/surfid (gco %d, tg_id %d) "
                            "erased in view\n",
                            id, face, block->gco_data[face].tg_id);
    return true;
}

// A feature that uc6400 would not take: its solid body erased in its place; the status of that,
// or not_erasable when there is none.
int erase_feature_body(tag_t feature, int not_erasable)
{
    // Each way out without a solid body hands not_erasable back, so the caller still sees the
    // status that uc6400 gave for the feature.
    tag_t body = NULL_TAG;
    if (report_uf_failure("calling UF_MODL_ask_feat_body", UF_MODL_ask_feat_body(feature, &body)) !=
            0 ||
        body == NULL_TAG)
        return not_erasable;
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(body, &type, &subtype) != 0) return not_erasable;
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> body tag %d for feature %d - type %d, stype %d\n", body,
                            feature, type, subtype);
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) return not_erasable;
    return erase_body_in_view_ug(body, view_name());
}

// Any other object: uc6400, an edge or face of a body erased already left alone.
int erase_object(GCO_Block* block, int id, tag_t tag, int type, int subtype)
{
    // An edge or face goes from the view together with its body, so a body already erased there
    // makes this a success with nothing to do. Any answer but 1, the -1 for a bad tag included,
    // goes on to uc6400.
    const int gco_type = entity_type(block->gco_data[id]);
    if ((gco_type == GCO_EDGE || gco_type == GCO_FACE) &&
        is_parent_body_erased(block->gco_data, id, tag, view_name()) == 1)
        return 0;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    if (nx_write_environment.debug) {
        int length = 0;
        ask_ent_name_ug(tag, name, &length);
        // An unnamed object is given a name so that the debug messages can point to it; the second
        // query then fetches that name.
        if (length == 0) set_ent_name_ug(tag);
        ask_ent_name_ug(tag, name, &length);
    }
    int status = uc6400(view_name(), tag);
    // The not-erasable status is left out of this message because a feature gets a second try
    // through its body below. For other objects it goes back to erase_hidden, which reports it.
    if (status != 0 && status != NX_VIEW_STATUS_NOT_ERASABLE)
        print_error_message("Error %d calling uc6400 for UG ent %d (type %d, stype %d)\n", status,
                            tag, type, subtype);
    if (status == NX_VIEW_STATUS_NOT_ERASABLE && type == UF_feature_type)
        status = erase_feature_body(tag, status);
    if (status == 0 && nx_write_environment.debug)
        print_debug_message("<DIAGS> gco_id %d (name '%s') successfully erased from  view %s\n", id,
                            name, view_name());
    return status;
}

int erase_hidden(GCO_Block* block, int view_id, int id)
{
    GCO_Data& s = block->gco_data[id];
    const auto tag = static_cast<tag_t>(s.tg_id);
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> gco_id (%d, layer %d, type %d) erased in view %s\n", id,
                            s.header->layer_number, entity_type(s), view_name());
    // The header is read above without a test, so the caller must have checked it. From here on
    // the NX type and subtype, not the GCO type, choose the way to erase: solid bodies and part
    // occurrences have their own routines, and everything else goes through erase_object.
    int type = 0, subtype = 0, status = UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
    if (status != 0) {
        print_error_message("Error %d getting object type for gco entity %d, UG tag %d (status "
                            "%d)\n",
                            status, id, tag, UF_OBJ_ask_status(tag));
        report_uf_failure("UF_OBJ_ask_type_and_subtype", status);
        run_status.write_status = RUN_STATUS_FAILED;
    } else {
        if (nx_write_environment.debug)
            print_debug_message("<DIAGS> gco_id %d of type %d, subtype %d\n", id, type, subtype);
        if (type == UF_solid_type && subtype == UF_solid_body_subtype)
            status = erase_body_in_view_ug(tag, view_name());
        else if (type == UF_component_type && subtype == UF_part_occurrence_subtype)
            status = erase_component_ents_in_view_ug(tag, view_name(), view_id);
        else
            status = erase_object(block, id, tag, type, subtype);
    }
    // A failed type query comes through here as well as a failed erase, so both end with the run
    // marked as failed and the status returned.
    if (status != 0) {
        print_error_message("Error %d erasing gco entity %d, (type %d, stype %d), UG tag %d from "
                            "view %d\n",
                            status, id, type, subtype, tag, view_id);
        run_status.write_status = RUN_STATUS_FAILED;
    }
    return status;
}

// Whether a look of the slot hides it whole in the view number.
bool blanked_by_rows(GCO_Data* slots, int id, int view_number)
{
    // Starting at -1 puts the search before row 0. The search moves row on with each hit and ends
    // the loop with a nonzero result.
    int row = -1;
    while (find_next_attribute(slots, id, GCO_ATTR_ENT_VIS_CODE, &row) == 0) {
        Ent_Vis_Row r;
        // A row that cannot be read is passed over here, whereas the pass in wr_visattr_ug stops
        // on one.
        if (!read_ent_vis_row(slots, id, row, &r)) continue;
        if (nx_write_environment.debug)
            print_debug_message("INFO : gco id %d (type %d), font %d, params (%f %f) in view num "
                                "%d (%d)\n",
                                id, entity_type(slots[id]), r.font, r.start, r.end, r.view,
                                view_number);
        // The row must name this very view number, and its two segments must both be 0. With the
        // tolerance, a stretch from 0.00005 to 0.99995 hides the whole entity, while 0 to 0.5 does
        // not and is left to wr_visattr_ug.
        if (r.view == view_number && r.font == ENT_VIS_FONT_HIDDEN && r.start_segment == 0 &&
            r.end_segment == 0 && std::fabs(r.start) < BLANK_TOLERANCE &&
            std::fabs(r.end - 1) < BLANK_TOLERANCE) {
            if (nx_write_environment.debug)
                print_debug_message("INFO : gco id %d is totally blanked in view number %d\n", id,
                                    view_number);
            return true;
        }
    }
    return false;
}

// Takes model-realm dimensions, texts and cross hatches whose he_id is not negative. The header
// test has to stand before the realm is read.
bool drafting_slot(const GCO_Data& s)
{
    const int type = entity_type(s);
    return s.he_id >= 0 && s.header != nullptr && s.header->realm == GCO_REALM_MODEL &&
           (type == GCO_DIMENSION2 || type == GCO_TEXT || type == GCO_XHATCH);
}

// The drafting entities of the range erased where the view hides them, then their looks in it;
// the last look's result.
int drafting_in_view(GCO_Block* block, int first_id, int end_id, int v)
{
    GCO_Data* slots = block->gco_data;
    char name[UF_OBJ_NAME_BUFSIZE] = {};
    // The erase and the looks below take their view from current_view_name, so it has to be set
    // before them. It keeps this view's name after the return.
    report_uf_failure("UF_OBJ_ask_name", UF_OBJ_ask_name(static_cast<tag_t>(slots[v].tg_id), name));
    nx_write_run.current_view_name = name;
    if (nx_write_environment.debug)
        print_info_message("<INFO> - View tag '%d', obj name '%s'\n", slots[v].tg_id, name);
    // The status of an erase is not passed on from here; erase_hidden marks the run as failed by
    // itself.
    for (int j = first_id; j < end_id; ++j)
        if (drafting_slot(slots[j])) erase_ent_in_view_ug(block, v, j, first_id);
    int result = 0;
    // end_id is handed over as the slot count, so an id at or beyond it is out of range for the
    // looks, even if the block holds more entities.
    for (int j = first_id; j < end_id; ++j)
        if (drafting_slot(slots[j]))
            result = wr_visattr_ug(static_cast<tag_t>(slots[j].tg_id), slots, end_id, j, v);
    return result;
}

} // namespace

// A result of 0 means that nothing failed, not that something was erased: it also comes back for a
// missing block, an id out of range, a slot that is not a view with a record, and an entity that
// is visible.
int erase_ent_in_view_ug(GCO_Block* block, int view_id, int id, int)
{
    if (block == nullptr || !in_block(block, view_id) || !in_block(block, id) ||
        entity_type(block->gco_data[view_id]) != GCO_VIEW ||
        block->gco_data[view_id].entity == nullptr)
        return 0;
    GCO_Data& s = block->gco_data[id];
    // is_hidden and erase_hidden rely on this test: the first reads the slot's type and the second
    // its layer number through the header.
    if (s.he_id >= 0 && s.header != nullptr && is_hidden(block, view_id, id))
        return erase_hidden(block, view_id, id);
    if (nx_write_environment.debug)
        print_debug_message("<DIAGS> gco_id (%d layer %d) NOT erased in view\n", id,
                            s.header != nullptr ? s.header->layer_number : 0);
    return 0;
}

int is_ent_type_erased_in_view(GCO_Data* slots, int view_id, int type_number)
{
    // A null array or a negative id ends in the error below with -1. There is no slot count to
    // test against, so the caller must keep view_id within the array.
    const GCO_Data* s = slots != nullptr && view_id >= 0 ? &slots[view_id] : nullptr;
    int bits = 0;
    const uint16_t* mask = nullptr;
    if (s != nullptr && s->entity != nullptr && entity_type(*s) == GCO_VIEW) {
        bits = static_cast<const GCO_View*>(s->entity)->entity_mask_count;
        mask = static_cast<const GCO_View*>(s->entity)->entity_mask;
    } else if (s != nullptr && s->entity != nullptr && entity_type(*s) == GCO_DRAWING) {
        bits = static_cast<const GCO_Drawing*>(s->entity)->entity_mask_count;
        mask = static_cast<const GCO_Drawing*>(s->entity)->entity_mask;
    } else {
        print_error_message("Error - wrong ZID type for entity type visibility check\n");
        return -1;
    }
    // A mask too short to hold the number says nothing about the type, which then counts as shown:
    // number 70 needs at least 71 bits.
    if (mask == nullptr || type_number < 0 || bits < type_number + 1) return 0;
    // Bits count from the high end of each byte, in memory order. Number 5 is in byte 0, shifted
    // by 2; number 70 is in byte 8, shifted by 1. A clear bit means switched off, hence the
    // inversion in the result.
    const auto* bytes = reinterpret_cast<const unsigned char*>(mask);
    const int bit = (bytes[type_number / 8] >> (7 - type_number % 8)) & 1;
    return bit == 0 ? 1 : 0;
}

int is_ent_blanked_by_visattr(tag_t, GCO_Data* slots, int count, int id, int view_number)
{
    if (slots == nullptr || id < 0 || id >= count) return 0;
    // The entity's own rows are asked first. An edge without a hiding row is then judged by the
    // rows of its curve, where the look may be stored instead.
    if (blanked_by_rows(slots, id, view_number)) return 1;
    if (entity_type(slots[id]) != GCO_EDGE || slots[id].entity == nullptr) return 0;
    const int curve = static_cast<const GCO_Edge*>(slots[id].entity)->curvid;
    if (curve < 0 || curve >= count) return 0;
    if (nx_write_environment.debug)
        print_debug_message("INFO : checking vis attrs of edge curve %d\n", curve);
    return blanked_by_rows(slots, curve, view_number) ? 1 : 0;
}

int erase_component_ents_in_view_ug(tag_t component, const char* name, int)
{
    if (component == NULL_TAG) return 0;
    const char* view = name != nullptr ? name : "";
    int result = 0;
    // NULL_TAG both starts the cycle and marks its end. A failure is remembered but does not stop
    // the loop, so the remaining objects are still erased.
    for (tag_t o = UF_ASSEM_cycle_ents_in_part_occ(component, NULL_TAG); o != NULL_TAG;
         o = UF_ASSEM_cycle_ents_in_part_occ(component, o)) {
        int type = 0, subtype = 0;
        if (const int status = UF_OBJ_ask_type_and_subtype(o, &type, &subtype); status != 0) {
            result = status;
            continue;
        }
        if (type == UF_solid_type && subtype == UF_solid_body_subtype) continue;
        if (const int status = uc6400(view, o); status != 0) result = status;
    }
    return result;
}

int erase_drafting_in_views_ug(int first_id, int end_id, GCO_Block* block)
{
    if (block == nullptr) return 0;
    // The clamping lets the loops here and in drafting_in_view index the slots without further
    // tests. A range that ends up empty returns 0.
    first_id = std::max(first_id, 0);
    end_id = std::min(end_id, block->num_ents);
    int result = 0;
    bool uncounted = false; // a failed view whose failure is not counted yet
    for (int v = first_id; v < end_id; ++v) {
        // A failure is counted when the next slot is reached, before the limit is tested, so a
        // view that brings the count to max_nerr stops the loop ahead of further views. Clearing
        // the flag keeps it from being counted again after the loop.
        if (uncounted) ++nx_write_run.error_count;
        uncounted = false;
        if (nx_write_run.error_count >= nx_write_settings.max_nerr) break;
        const GCO_Data& s = block->gco_data[v];
        // Takes only views with an NX object to work on and with the visible flag at 'y'; a tag of
        // 0 or below has none.
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_VIEW ||
            s.tg_id <= 0 || s.header->visible != 'y')
            continue;
        result = drafting_in_view(block, first_id, end_id, v);
        uncounted = result != 0;
    }
    // The last view's failure counts as the others' do.
    if (uncounted) ++nx_write_run.error_count;
    return result;
}
