// The semantic display instance reader: the drafting objects an instance draws become text blocks
// of its record, in NX's order, and its frame lines and arcs the record's graphics.
#include "nx/read/notes/gdt_display_readers.h"

#include <vector>

#include "gco/store/drafting_records.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A record's sub_type once its texts come from a display instance.
constexpr int kInstanceTextsSubType = 1;

bool is_text_kind(int type, int subtype)
{
    if (type == UF_dimension_type) return true;
    return type == UF_drafting_entity_type &&
           (subtype == UF_draft_gdt_subtype || subtype == UF_draft_note_subtype ||
            subtype == UF_draft_label_subtype);
}

// The drafting objects read into text blocks, in NX's order.
std::vector<tag_t> kept_texts(const tag_t* texts, int count)
{
    std::vector<tag_t> kept;
    for (int k = 0; k < count; ++k) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(texts[k], &type, &subtype) != 0) continue;
        print_debug_message("INFO : text %d tag %d is type, subtype (%d, %d)\n", k,
                            static_cast<int>(texts[k]), type, subtype);
        if (is_text_kind(type, subtype)) kept.push_back(texts[k]);
    }
    return kept;
}

// false when memory ran out: the reader ends with what it has.
bool read_blocks(const std::vector<tag_t>& kept, tag_t instance, GCO_Dimension2* record)
{
    tag_t font_table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &font_table);
    if (!kept.empty() && record->ntext == 0) record->sub_type = kInstanceTextsSubType;
    for (tag_t object : kept) {
        const Gdt_Block_Result r = read_gdt_text_block(object, instance, font_table, record);
        if (r == Gdt_Block_Result::no_memory) return false;
        if (r == Gdt_Block_Result::stop) {
            run_status.read_status = RUN_STATUS_FAILED; // the texts after it are lost
            break;
        }
    }
    return true;
}

void read_curves(const tag_t* curves, int count, GCO_Dimension2* record)
{
    for (int k = 0; k < count; ++k) {
        const int tag = static_cast<int>(curves[k]);
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(curves[k], &type, &subtype);
        if (type == UF_line_type) {
            if (util_gdt_fcf_line(curves[k], record) == 0)
                print_debug_message("FCF line %d read successful\n", tag);
            else
                print_debug_message("FCF line %d read error\n", tag);
        } else if (type == UF_circle_type) {
            if (util_gdt_fcf_arc(curves[k], record) == 0)
                print_debug_message("FCF arc %d read successful\n", tag);
            else
                print_debug_message("FCF arc %d read error\n", tag);
        } else {
            print_debug_message("INFO : curve %d tag %d is type, subtype (%d, %d)\n", k, tag, type,
                                subtype);
        }
    }
}

} // namespace

void util_gdt_display_instance(tag_t instance, GCO_Dimension2* record)
{
    if (record == nullptr) return;
    int ncurves = 0, ntexts = 0;
    tag_t *curves = nullptr, *texts = nullptr;
    if (report_uf_failure("UF_GDT_ask_tags",
                          UF_GDT_ask_tags(instance, &ncurves, &curves, &ntexts, &texts)) != 0) {
        run_status.read_status = RUN_STATUS_FAILED; // nothing of the instance is read
        return;
    }
    if (curves == nullptr) ncurves = 0;
    if (texts == nullptr) ntexts = 0;
    print_debug_message("UF_GDT_ask_tags (util_gdt_display_instance) for tag %d returns %d "
                        "curves, %d texts\n",
                        static_cast<int>(instance), ncurves, ntexts);
    if (ntexts > 1) log_gdt_text_origins(texts, ntexts);
    if (read_blocks(kept_texts(texts, ntexts), instance, record))
        read_curves(curves, ncurves, record);
    else
        run_status.read_status = RUN_STATUS_FAILED; // the rest of the instance is lost
    UF_free(curves);
    UF_free(texts);
}

void log_gdt_text_origins(const tag_t* texts, int count)
{
    for (int k = 0; k < count; ++k) {
        double origin[3] = {0, 0, 0};
        if (ask_drafting_object_origin_ug(texts[k], origin) != 0) return;
        print_debug_message("INFO : text %d tag %d has org (%f, %f %f)\n", k,
                            static_cast<int>(texts[k]), origin[0], origin[1], origin[2]);
    }
}
