// The PMI route of read_ug_gco: drafting aids, dimensions, drafting regions, smart model
// instances, tabular notes and GD&T objects handed to the PMI readers (nx_pmi_readers) in their
// stroked form, their semantic form or both linked, as the PMI mode asks; what is skipped or gives
// no entity goes onto the unread PMI list that the naming pass after the loop passes over.
#include <optional>
#include <string>

#include "addin/options/addin_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/entity_attributes.h"
#include "nx/read/entities/entity_read_state.h"
#include "nx/read/pmi/pmi_readers.h"
#include "runtime/messages.h"

namespace {

bool reads_stroked(int mode)
{
    return mode == PMI_READ_RENDERED || mode == PMI_READ_LINKED;
}
bool reads_semantic(int mode)
{
    return mode == PMI_READ_SEMANTIC || mode == PMI_READ_LINKED;
}
// PMI of this part is read: the top part, or any part with read assembly PMI on.
bool part_reads_pmi(const Nx_Entity_Read* read, const Nx_Entity_Settings& s)
{
    return read->top_part || s.read_assy_pmi;
}
bool gate_passes(const Nx_Entity_Read* read, const Nx_Entity_Settings& s)
{
    return part_reads_pmi(read, s) && s.pmi_mode > PMI_READ_NONE;
}

// Room for a reader at the counter (the readers write from the counter on).
bool room_at_counter(const Nx_Entity_Read* read, int slots_needed)
{
    return *read->counter + slots_needed <= read->capacity;
}
// "Stored": the slot at the id holds an entity record.
bool stored(const Nx_Entity_Read* read, int id)
{
    return id >= 0 && id < read->capacity && read->slots[id].entity != nullptr;
}

// A reader that read at `start` may have taken slots after its record for its members (a
// leader's pcurves, say) and left the counter on the last of them: the counter goes past them,
// so that the next object is not read over them. Without members the counter stays at the
// record, which the post-processing finishes and steps over.
void step_past_members(Nx_Entity_Read* read, int start)
{
    int* counter = read->counter;
    if (*counter > start && *counter < read->capacity && read->slots[*counter].header != nullptr)
        ++*counter;
}

// Skipped: nothing to report; listed unless told otherwise.
void skip(Nx_Entity_Read* read, Nx_Entity_Object* object, bool list)
{
    object->result = ENTITY_SKIPPED;
    object->failed = false;
    if (list) list_unread_pmi(read, object->tag);
}
// Gave nothing where an entity was owed: listed, and the failure flag left set so that the
// object is reported as failed.
void not_read(Nx_Entity_Read* read, Nx_Entity_Object* object)
{
    object->result = ENTITY_SKIPPED;
    list_unread_pmi(read, object->tag);
}

// A slot above the counter that no entity owns any longer, emptied: a headerless record is the
// PMI reader's dimension2, the rest the block's own.
void discard_slot(GCO_Data* slots, int id)
{
    GCO_Data& slot = slots[id];
    if (slot.header == nullptr && slot.entity != nullptr)
        free_dimension2(reinterpret_cast<GCO_Dimension2**>(&slot.entity));
    free_gco_entity(slots, id);
    gco_free(slot.header);
    if (slot.attributes != nullptr) free_attributes(&slot.attributes);
    slot = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

// The semantic form of a drafting aid; in mode 3 into the slot kept before the stroked record,
// without pcurves. A linked pair whose semantic half failed is not kept half: what either reader
// left is freed and the counter goes back to the kept slot, so that no later reader writes over
// records no entity owns.
void read_semantic_drafting_aid(Nx_Entity_Read* read, Nx_Entity_Object* object, bool linked)
{
    int* counter = read->counter;
    const int semantic_id = linked ? object->start_id - 1 : object->start_id;
    const int kept = *counter;
    const int kept_pcurves = addin_options.view.pmi_pcurves;
    if (linked) {
        *counter = semantic_id;
        addin_options.view.pmi_pcurves = 0; // the stroked record has the graphics
    }
    object->result =
        nx_pmi_readers.drafting_aid2(object->tag, object->subtype, read->slots, counter);
    object->semantic_pmi_id = *counter;
    if (linked) {
        addin_options.view.pmi_pcurves = kept_pcurves;
        // Without members of the stroked record both finishes step the counter on from the
        // semantic slot; with them it is already past them.
        *counter = kept == semantic_id + 1 ? semantic_id : kept;
    } else {
        step_past_members(read, semantic_id);
    }
    if (object->result == ENTITY_READ && !stored(read, semantic_id)) not_read(read, object);
    if (!linked) return;
    if (object->result != ENTITY_READ) {
        for (int id = semantic_id; id <= kept && id < read->capacity; ++id)
            discard_slot(read->slots, id);
        *counter = semantic_id;
        return;
    }
    finish_read_entity(read, object, semantic_id, object->zid_type, object->kind);
    object->linked_pmi_id = semantic_id;
}

// Drafting aid (25): in mode 3 the slot at the start id is kept for the semantic record, the
// stroked one read after it and linked to it.
void read_drafting_aid(Nx_Entity_Read* read, Nx_Entity_Object* object, const Nx_Entity_Settings& s)
{
    int* counter = read->counter;
    const bool linked = s.pmi_mode == PMI_READ_LINKED;
    if (linked && !room_at_counter(read, 2)) {
        not_read(read, object); // no room for the pair: reported, not half read
        return;
    }
    object->start_id = *counter;
    if (linked) ++*counter;
    if (reads_stroked(s.pmi_mode)) {
        object->start_id = *counter;
        object->result =
            nx_pmi_readers.drafting_aid2_stroke(object->tag, object->subtype, read->slots, counter);
        if (!stored(read, object->start_id)) {
            if (linked && *counter == object->start_id) --*counter; // the kept slot given back
            skip(read, object, true);
            return;
        }
        step_past_members(read, object->start_id);
        object->stroked_pmi_id = object->start_id;
        object->semantic_pmi_id = 0;
    }
    if (object->result == ENTITY_READ && reads_semantic(s.pmi_mode))
        read_semantic_drafting_aid(read, object, linked);
}

// Dimension (26): the semantic record first, linked in mode 3, then the stroked one after it.
void read_dimension(Nx_Entity_Read* read, Nx_Entity_Object* object, const Nx_Entity_Settings& s)
{
    int* counter = read->counter;
    object->start_id = *counter;
    if (reads_semantic(s.pmi_mode)) {
        object->result = nx_pmi_readers.dimension2(object->tag, read->slots, counter);
        if (!stored(read, object->start_id)) {
            not_read(read, object);
            return;
        }
        object->semantic_pmi_id = *counter;
    }
    if (object->result != ENTITY_READ) return;
    if (s.pmi_mode == PMI_READ_LINKED) {
        finish_read_entity(read, object, object->start_id, object->zid_type, object->kind);
        object->linked_pmi_id = object->start_id;
    }
    if (!reads_stroked(s.pmi_mode)) return;
    if (!room_at_counter(read, 1)) {
        // The block filled with the semantic record: the loop reports the full block.
        skip(read, object, true);
        return;
    }
    object->start_id = *counter;
    object->result =
        nx_pmi_readers.dimension2_stroke(object->tag, object->subtype, read->slots, counter);
    if (!stored(read, object->start_id)) {
        not_read(read, object);
        return;
    }
    step_past_members(read, object->start_id);
    object->stroked_pmi_id = object->start_id;
    object->semantic_pmi_id = 0;
}

// Drafting region (151): the same reader in every mode.
void read_drafting_region(Nx_Entity_Read* read, Nx_Entity_Object* object,
                          const Nx_Entity_Settings& s)
{
    int* counter = read->counter;
    object->start_id = *counter;
    read->slots[object->start_id].entity = nullptr;
    object->result =
        nx_pmi_readers.drafting_region(object->tag, object->subtype, read->slots, counter);
    if (*counter > object->start_id) {
        // The reader completed its entities itself.
        skip(read, object, false);
        int added = 0;
        if (s.read_attrs) get_ug_attr(read->slots, object->start_id, object->tag, &added);
        return;
    }
    if (!stored(read, object->start_id)) skip(read, object, true);
}

// Smart model instance (158): the reader completes its entities; they get their attributes here.
void read_smart_instance(Nx_Entity_Read* read, Nx_Entity_Object* object,
                         const Nx_Entity_Settings& s)
{
    int* counter = read->counter;
    const int start = object->start_id = *counter;
    const int result = nx_pmi_readers.smart_instance(object->tag, object->subtype, read->slots,
                                                     counter, object->layer, read->top_part);
    skip(read, object, false);
    if (*counter <= start) {
        list_unread_pmi(read, object->tag);
        return;
    }
    if (result == ENTITY_READ)
        log_entity_processed_ug(object->tag, object->layer, object->kind, start, object->colour);
    int added = 0;
    if (s.read_attrs) get_ug_attr(read->slots, start, object->tag, &added);
    add_common_rows(read, object, start);
    if (object->take_it == 0 && read->slots[start].header) read->slots[start].header->visible = 'n';
}

// Tabular note (165): only subtype 1, and only stroked.
void read_tabular_note(Nx_Entity_Read* read, Nx_Entity_Object* object, const Nx_Entity_Settings& s)
{
    if (object->subtype != NX_READ_TABULAR_NOTE_SUBTYPE || !gate_passes(read, s)) {
        skip(read, object, object->subtype != 0);
        return;
    }
    if (s.pmi_mode != PMI_READ_RENDERED) {
        object->result = ENTITY_SKIPPED; // no semantic form: reported as failed
        return;
    }
    int* counter = read->counter;
    object->start_id = *counter;
    object->result =
        nx_pmi_readers.tabular_note_stroke(object->tag, object->subtype, read->slots, counter);
    if (!stored(read, object->start_id)) {
        skip(read, object, true);
        return;
    }
    object->stroked_pmi_id = object->start_id;
    object->semantic_pmi_id = 0;
}

// One form of a GD&T object; its reader completes what it stores.
void read_gdt_form(Nx_Entity_Read* read, Nx_Entity_Object* object, Nx_Pmi_Reader reader)
{
    if (!room_at_counter(read, 1)) {
        list_unread_pmi(read, object->tag);
        return;
    }
    object->start_id = *read->counter;
    reader(object->tag, object->subtype, read->slots, read->counter);
    if (stored(read, object->start_id))
        log_entity_processed_ug(object->tag, object->layer, object->kind, object->start_id,
                                object->colour);
    else
        list_unread_pmi(read, object->tag);
}

// GD&T (251): both forms in mode 3, not linked; never post-processed.
void read_gdt(Nx_Entity_Read* read, Nx_Entity_Object* object, const Nx_Entity_Settings& s)
{
    if (!part_reads_pmi(read, s)) {
        skip(read, object, true);
        return;
    }
    if (reads_semantic(s.pmi_mode)) read_gdt_form(read, object, nx_pmi_readers.gdt_info);
    if (reads_stroked(s.pmi_mode)) read_gdt_form(read, object, nx_pmi_readers.gdt_stroke_info);
    skip(read, object, s.pmi_mode == PMI_READ_NONE);
}

const char* kind_of(int nx_type)
{
    switch (nx_type) {
    case UF_dimension_type: return NX_PMI_KIND_DIMENSION;
    case UF_smart_object_type: return NX_PMI_KIND_SMART;
    case UF_gdt_type: return NX_PMI_KIND_GDT;
    default: return NX_PMI_KIND_DRAFTING_AID;
    }
}

} // namespace

void read_pmi_route_ug(Nx_Entity_Read* read, Nx_Entity_Object* object)
{
    const Nx_Entity_Settings& s = read->settings;
    object->kind = kind_of(object->type);
    object->zid_type = GCO_DIMENSION2;
    object->result = ENTITY_READ;
    if (!room_at_counter(read, 1)) {
        not_read(read, object); // a full block: no reader writes past it
        return;
    }
    switch (object->type) {
    case UF_tabular_note_type: read_tabular_note(read, object, s); return;
    case UF_gdt_type: read_gdt(read, object, s); return;
    case UF_smart_object_type:
        if (s.pmi_mode == PMI_READ_RENDERED && !s.stroke_pmi) {
            skip(read, object, true);
            return;
        }
        break;
    default: break;
    }
    if (!gate_passes(read, s)) {
        skip(read, object, true);
        return;
    }
    switch (object->type) {
    case UF_drafting_entity_type: read_drafting_aid(read, object, s); return;
    case UF_dimension_type: read_dimension(read, object, s); return;
    case UF_drafting_region_type: read_drafting_region(read, object, s); return;
    case UF_smart_object_type: read_smart_instance(read, object, s); return;
    default: skip(read, object, false); return;
    }
}
