// The text entries of a display instance's drafting object in one form, whichever NX query gives
// them (a GD&T symbol's, a note's or label's, a dimension's), their order by x, and the names of
// their fonts as a record keeps them.
#include <algorithm>
#include <cstring>
#include <numbers>
#include <utility>

#include "nx/read/notes/gdt_instance_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/messages.h"

namespace {

// Turns the differing answers of three NX queries into one list of text entries, and shortens font
// names to fit a record. The reader picks the query, keeps NX's pointer in the caller's
// Gdt_Object_Texts and appends an entry for each text. The entries borrow their strings from that
// data, so they must be used before the free function runs. Ordering moves only the entries, not
// NX's data.
constexpr const char* kKanjiFont = "kanji";
constexpr const char* kKanjiRecordName = "KANJ";

// A drafting aid's entry (its angle NX's radians) or a symbol's, which is one of those.
Gdt_Text_Entry aid_entry(const UF_DRF_draft_aid_text_info_t& t)
{
    Gdt_Text_Entry e;
    e.font = t.text_font;
    e.size = t.size;
    // Pi / 6 becomes 30 here.
    e.angle_degrees = t.angle * 180.0 / std::numbers::pi;
    std::copy(t.origin, t.origin + 3, e.origin);
    e.aspect_ratio = t.aspect_ratio;
    e.gap = t.gap;
    e.line_spacing = t.line_spacing;
    // Only the first line is taken. Without one, string stays null and count 0.
    if (t.text != nullptr && t.num_lines > 0) {
        // The line whole; the inline copy only when NX gave no pointer (it is cut).
        const UF_DRF_draft_aid_text_line_s& line = t.text[0];
        e.string = line.string != nullptr ? line.string : line.full_string;
        // The count is chosen by the same test as the pointer, so the length belongs to the string
        // beside it.
        e.count = line.string != nullptr ? line.num_chars : line.full_num_chars;
        if (e.count < 0 || e.string == nullptr) e.count = 0;
    }
    return e;
}

// Unlike a drafting aid's angle, this one is taken over unconverted: 30 stays 30. There is no
// inline copy to fall back on, so a null string leaves the entry without text.
Gdt_Text_Entry dim_entry(const UF_DRF_dim_text_info_s& t)
{
    Gdt_Text_Entry e;
    e.font = t.text_font;
    e.size = t.size;
    e.angle_degrees = t.angle;
    std::copy(t.origin, t.origin + 3, e.origin);
    e.aspect_ratio = t.aspect_ratio;
    e.gap = t.gap;
    e.line_spacing = t.line_spacing;
    if (t.text != nullptr && t.num_lines > 0 && t.text[0].string != nullptr) {
        e.string = t.text[0].string;
        e.count = t.text[0].num_chars > 0 ? t.text[0].num_chars : 0;
    }
    return e;
}

void add_aid_entries(Gdt_Object_Texts* o, const UF_DRF_draft_aid_text_info_t* info, int count)
{
    for (int k = 0; info != nullptr && k < count; ++k) o->entries.push_back(aid_entry(info[k]));
}

} // namespace

// An object without texts gives true and an empty list, which sets it apart from a failed query.
// Only the entries are cleared here, so free an already filled o before using it again.
bool read_gdt_object_texts(tag_t object, int subtype, bool dimension, Gdt_Object_Texts* o)
{
    o->entries.clear();
    if (dimension) {
        int type = 0;
        double origin[3] = {0, 0, 0};
        // The query needs places for type and origin, but only the text entries are used.
        const int status = UF_DRF_ask_dim_info(object, &type, origin, &o->dimension);
        if (report_uf_failure("UF_DRF_ask_dim_info", status) != 0) return false;
        const UF_DRF_dimension_info_t* d = o->dimension;
        for (int k = 0; d != nullptr && d->text_info != nullptr && k < d->num_text; ++k)
            o->entries.push_back(dim_entry(d->text_info[k]));
        return true;
    }
    if (subtype == UF_draft_gdt_subtype) {
        const int status = UF_DRF_ask_gdt_symbol_info(object, &o->symbol);
        if (report_uf_failure("UF_DRF_ask_gdt_symbol_info", status) != 0) return false;
        if (o->symbol != nullptr) add_aid_entries(o, o->symbol->text_info, o->symbol->num_text);
        return true;
    }
    const int status = UF_DRF_ask_draft_aid_text_info(object, &o->aid_count, &o->aid);
    if (report_uf_failure("UF_DRF_ask_draft_aid_text_info", status) != 0) return false;
    add_aid_entries(o, o->aid, o->aid_count);
    return true;
}

// Resetting the pointers and the count lets a second call find nothing to free.
void free_gdt_object_texts(Gdt_Object_Texts* o)
{
    o->entries.clear(); // they point into what is freed
    if (o->symbol != nullptr) UF_DRF_free_gdtsymbol(&o->symbol);
    if (o->aid != nullptr) UF_DRF_free_text(o->aid_count, &o->aid);
    if (o->dimension != nullptr) UF_DRF_free_dimension(&o->dimension);
    o->symbol = nullptr;
    o->aid = nullptr;
    o->aid_count = 0;
    o->dimension = nullptr;
}

void order_gdt_text_entries(std::vector<Gdt_Text_Entry>* entries)
{
    std::vector<Gdt_Text_Entry>& e = *entries;
    // Writing i + 1 < size keeps an empty list from wrapping below zero. x values 3, 1, 2 become
    // 1, 3, 2 and then 1, 2, 3. Equal values can still change places through a swap: 5a, 5b, 1
    // ends as 1, 5b, 5a.
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        std::size_t least = i;
        for (std::size_t j = i + 1; j < e.size(); ++j)
            if (e[j].origin[0] < e[least].origin[0]) least = j;
        if (least != i) std::swap(e[i], e[least]);
    }
}

void gdt_record_font_name(const char* asked, char* name, int room)
{
    if (name == nullptr || room <= 0) return;
    name[0] = '\0';
    if (asked == nullptr) return;
    const char* kept = std::strcmp(asked, kKanjiFont) == 0 ? kKanjiRecordName : asked;
    // One place is held back for the NUL: with room 5, "roman" is kept as "roma", and with room 1
    // the name is empty. The kanji match is exact, case included.
    const std::size_t n = std::min(std::strlen(kept), static_cast<std::size_t>(room - 1));
    std::memcpy(name, kept, n);
    name[n] = '\0';
}

void gdt_font_name(tag_t font_table, int font, char* name, int room)
{
    char* asked = nullptr;
    if (font_table != NULL_TAG && UF_UGFONT_ask_font_name(font_table, font, &asked) != 0)
        asked = nullptr; // NX gives no name: none kept
    // The name is copied out before NX's string is freed.
    gdt_record_font_name(asked, name, room);
    UF_free(asked);
}
