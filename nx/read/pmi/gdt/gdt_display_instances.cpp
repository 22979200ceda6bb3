// The display instances that show a GD&T object (rendered in PMI read mode 1, else the first one
// as a temporary record the caller merges), and a feature control frame's display texts.
#include <cstdlib>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/display_props.h"
#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/annotation_walk.h"
#include "nx/read/pmi/gdt/gdt_readers.h"
#include "nx/read/pmi/gdt/gdt_slots.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// State shared by the visits of one walk. The slots and gco_id say where a display instance is
// stored, subtype says which kind is wanted, and taken tells the first match from later ones.
struct Instance_Walk {
    tag_t object;
    GCO_Data* slots;
    int* gco_id;
    int subtype;
    bool rendered; // PMI read mode 1
    // Counts matching instances only, so an instance of another kind earlier in the list does not
    // use up the first place.
    int taken = 0;
};

// The first instance of the asked kind becomes the temporary record of the current slot, which
// must hold nothing the block owns.
void take_first(Instance_Walk& w, tag_t instance)
{
    // Rendered instances skip the slot checks below: the renderer gets gco_id itself and no
    // temporary record is made.
    if (w.rendered) {
        util_gdt_render_display_instance(instance, w.slots, w.gco_id);
        return;
    }
    // The bound is tested before the slot is indexed on the next line.
    if (!gdt_slot_in_block(*w.gco_id, "display instance", w.object)) return;
    if (w.slots[*w.gco_id].header != nullptr) {
        // An entity of the block stands there: the instance is not read over it.
        print_error_message("ERROR : gco id %d is not free for display instance of GDT tag %d\n",
                            *w.gco_id, static_cast<int>(w.object));
        // The instance is lost, so the run is marked failed. visit has already counted it, so a
        // later match goes to take_later and is not tried here instead.
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    GCO_Dimension2* record = create_dimension2(GCO_DIM2_EMPTY);
    if (check_alloc(record, "read_gdt_display_instances") != 0) return;
    util_gdt_display_instance(instance, record);
    // The record is stored without a header and gco_id is not advanced. That is how read_display
    // finds it at the current slot, merges it and frees it.
    w.slots[*w.gco_id].entity = record;
}

// Without rendering, gco_id still points at the slot holding the first instance's record, so a
// second one would have to overwrite it; it is dropped with a warning.
void take_later(Instance_Walk& w, tag_t instance)
{
    print_warn_message("Multiple Display Instances found for GDT Tag Id %d\n",
                       static_cast<int>(w.object));
    if (!w.rendered) {
        print_warn_message("Ignoring subsequent display instance\n");
        return;
    }
    print_warn_message("adding subsequent display instance\n");
    util_gdt_render_display_instance(instance, w.slots, w.gco_id);
}

// Only type and subtype decide whether an instance is taken; layer and show are just logged. With
// a list of one other kind followed by two matches, the first is skipped with taken at 0, the
// second goes to take_first and the third to take_later.
void visit(Instance_Walk& w, int k, tag_t instance)
{
    int type = 0, subtype = 0, layer = 0, show = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(instance, &type, &subtype, &layer, &show, &colour, &font, &width);
    print_debug_message("INFO : instance %d (tag %d), layer=%d, show=%d\n", k,
                        static_cast<int>(instance), layer, show);
    print_debug_message("INFO : instance %d (tag %d) is type, subtype (%d, %d)\n", k,
                        static_cast<int>(instance), type, subtype);
    if (type != UF_gdt_instance_type || subtype != w.subtype) return;
    if (w.taken++ == 0)
        take_first(w, instance);
    else
        take_later(w, instance);
}

// The current slot's record pointer cleared: a headerless record left there is a temporary one
// no entity owns, freed rather than lost.
void clear_current(GCO_Data* slots, int id)
{
    // A full block leaves the current id equal to the capacity, one past the last slot.
    if (id < 0 || id >= nx_reader_state.initial_capacity) return;
    GCO_Data& s = slots[id];
    // A slot with a header belongs to the block and is left alone; take_first then refuses to
    // write over it.
    if (s.header == nullptr && s.entity != nullptr)
        free_dimension2(reinterpret_cast<GCO_Dimension2**>(&s.entity));
    if (s.header == nullptr) s.entity = nullptr;
}

} // namespace

// Without rendering, the current slot afterwards holds either a new temporary record, which the
// caller must merge and free, or no headerless record at all.
void read_gdt_display_instances(tag_t tag, GCO_Data* slots, int* gco_id, int subtype)
{
    if (slots == nullptr || gco_id == nullptr) return;
    int count = 0;
    tag_t* instances = nullptr;
    const int status = UF_GDT_ask_tol_feat_instance(tag, &count, &instances);
    // Done before the status is looked at, so that a failed query cannot leave an earlier object's
    // temporary record for the caller to merge into this one.
    clear_current(slots, *gco_id);
    if (report_uf_failure(" UF_GDT_ask_tol_feat_instance", status) != 0) return;
    print_debug_message(" UF_GDT_ask_tol_feat_instance returns %d instances (req type,subtype = "
                        "(248, %d))\n",
                        count, subtype);
    Instance_Walk w{tag, slots, gco_id, subtype, addin_options.view.read_pmi == PMI_READ_RENDERED};
    for (int k = 0; instances != nullptr && k < count; ++k) visit(w, k, instances[k]);
    UF_free(instances);
}

namespace {

// The text's box and associativity, for the log only.
void log_text_box(tag_t text)
{
    double upper_left[3] = {0, 0, 0}, length = 0, height = 0;
    if (report_uf_failure("UF_DRF_ask_annotation_text_box",
                          UF_DRF_ask_annotation_text_box(text, upper_left, &length, &height)) == 0)
        print_debug_message("INFO : Text box upper left pt (%f %f %f), len=%f,ht=%f\n",
                            upper_left[0], upper_left[1], upper_left[2], length, height);
    int count = 0;
    UF_DRF_assoc_data_t* items = nullptr;
    // A failure here goes unreported, as only log lines depend on it.
    if (UF_DRF_ask_associativity_data(text, &count, &items) != 0) return;
    print_debug_message("INFO : number of associative items %d\n", count);
    for (int k = 0; items != nullptr && k < count; ++k)
        print_debug_message("INFO : associative items %d\n",
                            static_cast<int>(items[k].assoc_object_1));
    UF_free(items);
}

// Each text's origin and orientation into the record, walked with its own preferences.
void read_texts(const tag_t* texts, int count, GCO_Dimension2* record)
{
    static const int kAll[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    for (int k = 0; k < count; ++k) {
        // Asked for each text, since the texts of one frame need not share preferences.
        const Nx_Drafting_Preferences p =
            read_annotation_preferences(texts[k], "UF_DRF_ask_object_preferences");
        dr_ug_dim2_origin(texts[k], NX_DIM2_MODE_ANNOTATION, record, kAll, p.mpi, p.mpr, nullptr);
        log_text_box(texts[k]);
    }
}

} // namespace

// read_frame_tag calls this before read_display, so gdt_merge_display_record later replaces the
// record's texts only if there are none or the first has no orientation. With a null record the
// texts are only logged.
void util_gdt_fcf_display_instance(tag_t fcf, GCO_Dimension2* record)
{
    int ncurves = 0, ntexts = 0;
    tag_t *curves = nullptr, *texts = nullptr;
    if (report_uf_failure("UF_GDT_ask_tags",
                          UF_GDT_ask_tags(fcf, &ncurves, &curves, &ntexts, &texts)) != 0)
        return;
    print_debug_message("UF_GDT_ask_tags (util_gdt_fcf_display_instance) for tag %d returns %d "
                        "curves, %d texts\n",
                        static_cast<int>(fcf), ncurves, ntexts);
    // A null list counts as no texts, whatever count came with it.
    if (texts == nullptr) ntexts = 0;
    if (ntexts > 1) log_gdt_text_origins(texts, ntexts);
    tag_t* list = ntexts > 0
                      ? static_cast<tag_t*>(std::calloc(static_cast<size_t>(ntexts), sizeof(tag_t)))
                      : nullptr;
    // The count is tested again because a null list is normal when there are no texts and must not
    // pass for a failed allocation.
    if (ntexts > 0 && check_alloc(list, "util_gdt_fcf_display_instance") != 0) {
        UF_free(curves);
        UF_free(texts);
        return;
    }
    for (int k = 0; k < ntexts; ++k) {
        list[k] = texts[k];
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(list[k], &type, &subtype);
        print_debug_message("INFO : text %d tag %d is type, subtype (%d, %d)\n", k,
                            static_cast<int>(list[k]), type, subtype);
    }
    if (record != nullptr) read_texts(list, ntexts, record);
    // The list comes from calloc and goes back through free, while the arrays NX returned go back
    // through UF_free.
    std::free(list);
    UF_free(curves);
    UF_free(texts);
}
