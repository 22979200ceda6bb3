/*
 * Drives the two passes over a model's dimension2 records and writes a snapshot after each. The
 * preprocessing repairs and splits the records one at a time; the stroking loads the fonts, hands
 * the block to stroke_dim2_entities and drops the font tables. The preprocessing comes first, so
 * with both switches on the stroking sees the split and checked texts. The shared debug flag is
 * set for the passes and restored at the end.
 */
#include "addin/pmi/postprocess/pmi_postprocess.h"

#include <cstdlib>
#include <string>

#include "addin/pmi/consistency/dim_consistency.h"
#include "addin/pmi/stroking/dim_stroking.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/postprocess/text_splitting.h"
#include "gco/attributes/named_attributes.h"
#include "gco/drafting/dim2_helpers.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

constexpr const char* PREPROCESSED_SUFFIX = ".pp";
constexpr const char* STROKED_SUFFIX = ".stroked";

bool is_dim2_slot(const GCO_Data& slot)
{
    return slot.header != nullptr && slot.header->entity_type == GCO_DIMENSION2;
}

// Selects the records the preprocessing takes. The realm is not tested here, unlike in the
// stroking, which draws model-realm dimensions only.
bool is_preprocessed(const GCO_Data& slot)
{
    if (slot.he_id < 0 || !is_dim2_slot(slot) || slot.entity == nullptr) return false;
    const auto* d = static_cast<const GCO_Dimension2*>(slot.entity);
    return d->dim_type != DIM2_KIND_RENDERED_TEXT && d->dim_type != DIM2_KIND_RENDERED_DIM &&
           d->sub_type != DIM2_SUB_RENDERED_FORM && d->sub_type != DIM2_SUB_RENDERED;
}

void trace_dimension(const GCO_Data& slot)
{
    if (progress_log.debug_on) print_dimension2(static_cast<GCO_Dimension2*>(slot.entity));
}

void preprocess_dimension(GCO_Block* model, int id, int* total)
{
    GCO_Data* slots = model->gco_data;
    print_debug_message("\nINFO : Preprocessing dim2 id %d", id);
    char* tag = dup_tag_attribute(slots, id);
    if (tag != nullptr)
        print_debug_message(" '%s'\n", tag);
    else
        print_debug_message("\n");
    // The tag is a duplicate owned here.
    std::free(tag);
    trace_dimension(slots[id]);
    reset_text_line_flags(slots, id);
    split_dim2_texts(model, id);
    // Read from the slot again: the split may have freed the earlier record and put a copy in its
    // place.
    auto* d = static_cast<GCO_Dimension2*>(slots[id].entity);
    if (d->ngraphics < 0) d->ngraphics = 0;
    int mods = check_dim2_consistency(slots, id);
    // A negative result is dropped here as well, so it cannot lower the total.
    if (mods <= 0) return;
    print_debug_message("INFO : %d mods made to dim2 id %d\n", mods, id);
    trace_dimension(slots[id]);
    *total += mods;
}

void write_snapshot(GCO_Block* model, const char* name, const char* suffix)
{
    if (name == nullptr) return;
    std::string path = std::string(name) + suffix;
    put_gco(path.c_str(), KVN_MODE_BINARY, model, model != nullptr ? model->num_ents : 0);
}

// Only headers are looked at, so a slot counts even when it has no entity.
bool has_model_dimension(const GCO_Block* model)
{
    for (int id = 0; id < model->num_ents; ++id) {
        const GCO_Data& slot = model->gco_data[id];
        if (is_dim2_slot(slot) && slot.header->realm == GCO_REALM_MODEL) return true;
    }
    return false;
}

} // namespace

int preprocess_dim2_entities(GCO_Block* model)
{
    int total = 0;
    for (int id = 0; model != nullptr && id < model->num_ents; ++id)
        if (is_preprocessed(model->gco_data[id])) preprocess_dimension(model, id, &total);
    return total;
}

int run_stroke_engine(GCO_Block* model)
{
    if (model == nullptr) {
        print_debug_message("Stroke Engine : Null ZID Block\n");
        return 0;
    }
    print_debug_message("INFO : Gco file contains %d entities\n", model->num_ents);
    if (model->num_ents <= 0) {
        print_debug_message("Stroke Engine : No entities found\n");
        return 0;
    }
    // Leaving here keeps a model without such dimensions from searching for a font map or loading
    // any table.
    if (!has_model_dimension(model)) return 0;
    // The search reports its own outcome; the stroking goes on with the built-in font.
    if (stroke_fonts.map_path == nullptr) set_stroked_font_map_file(&stroke_fonts.map_path);
    Dim2_Stroke_Options options;
    options.stroke_all = pmi_stroke_settings.stroke_all != 0;
    stroke_dim2_entities(model, options);
    // Every table goes, not the font data alone: a second model of the same session starts
    // from a clean map, code lists and default font.
    clear_stroke_font_tables();
    // The result of the stroking is not looked at: 1 tells that there was something to stroke, not
    // that every record was stroked.
    return 1;
}

void postprocess_pmi_block(GCO_Block* model, const char* name)
{
    const Pmi_Stroke_Settings& s = pmi_stroke_settings;
    int saved = progress_log.debug_on;
    // Set from the switch either way, so a debug channel that was on goes quiet during the passes
    // when stroke_debug is off.
    progress_log.debug_on = s.stroke_debug ? 1 : 0;
    if (s.preprocess) {
        preprocess_dim2_entities(model);
        write_snapshot(model, name, PREPROCESSED_SUFFIX);
    }
    if (s.stroke) {
        if (run_stroke_engine(model) != 0) print_info_message("INFO : PMI has been stroked\n");
        // Written even when nothing was stroked; it also holds the changes of the preprocessing if
        // that ran.
        write_snapshot(model, name, STROKED_SUFFIX);
    }
    progress_log.debug_on = saved;
}
