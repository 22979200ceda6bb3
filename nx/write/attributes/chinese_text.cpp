/*
 * Decides whether an object's text is set in one of the two Chinese fonts. The NX object is asked
 * first: if it is a drafting note, the number of its first text font is turned into a name through
 * the display part's font table. If that gives no match, the entity in the slot is examined, and a
 * dimension2 is searched sub-text by sub-text. Both name comparisons are exact and case-sensitive.
 */
#include "nx/write/attributes/chinese_text.h"

#include <cstring>

#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The name of the note's first font in the display part's font table.
bool note_in_chinese_font(tag_t note)
{
    int count = 0;
    UF_DRF_draft_aid_text_info_t* info = nullptr;
    if (UF_DRF_ask_draft_aid_text_info(note, &count, &info) != 0 || count <= 0 || info == nullptr) {
        UF_DRF_free_text(count, &info);
        return false;
    }
    // The font number is copied out before the free, after which info may no longer be read.
    const int font = info[0].text_font;
    UF_DRF_free_text(count, &info);
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    char* name = nullptr;
    if (table == NULL_TAG || UF_UGFONT_ask_font_name(table, font, &name) != 0) return false;
    if (nx_write_environment.debug)
        print_info_message("<INFO> - Font in attr note (tag = %d, font_id = %d) = '%s'\n",
                           static_cast<int>(note), font, name != nullptr ? name : "");
    // Compared before UF_free, which releases the string that name points to.
    const bool chinese = name != nullptr && std::strcmp(name, NX_CHINESE_NOTE_FONT) == 0;
    UF_free(name);
    return chinese;
}

bool dimension2_in_chinese_font(const GCO_Dimension2* dim)
{
    for (int t = 0; dim->text != nullptr && t < dim->ntext; ++t) {
        const Gco_char_block2* block = dim->text[t];
        for (int k = 0; block != nullptr && block->stxt != nullptr && k < block->nstxt; ++k) {
            const GCO_Dim2_Subtext* sub = block->stxt[k];
            // A sub-text in another font just moves the search on, so one Chinese sub-text among
            // many is enough.
            if (sub == nullptr || std::strcmp(sub->params.font_name, ZID_CHINESE_FONT) != 0)
                continue;
            print_info_message("<INFO> - Chinese text in string - attributes not applicable\n");
            return true;
        }
    }
    return false;
}

} // namespace

bool holds_chinese_text(GCO_Data* slots, int id, tag_t tag)
{
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) == 0 && type == UF_drafting_entity_type &&
        subtype == UF_draft_note_subtype && note_in_chinese_font(tag))
        return true;
    // Also reached by a note whose own font did not match.
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr)
        return false;
    return dimension2_in_chinese_font(static_cast<const GCO_Dimension2*>(s.entity));
}
