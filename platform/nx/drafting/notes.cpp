// Font tables and notes as the part holds them, made by the calls (note_calls.cpp, fonts.cpp)
// or loaded from a part file.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/drafting/text_layout.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numbers>

using namespace nx;

namespace {

// The block of the texts and, after them, their lines and the lines' characters.
size_t block_size(const std::vector<Note_Text>& texts)
{
    // Must count exactly what hand_out_texts writes. One text with the lines "AB" and "C" takes
    // one info, two line records and 3 + 2 = 5 characters, each line with its NUL.
    size_t size = texts.size() * sizeof(UF_DRF_draft_aid_text_info_t);
    for (const Note_Text& t : texts)
        for (const std::string& line : t.lines)
            size += sizeof(UF_DRF_draft_aid_text_line_s) + line.size() + 1;
    return size;
}

// Gives the line twice: whole through string, and cut to NX_DRF_TEXT_LINE_MAX bytes in
// full_string. The characters must have room for line.size() + 1 bytes.
void fill_line(UF_DRF_draft_aid_text_line_s* out, const std::string& line, char* characters)
{
    std::memcpy(characters, line.c_str(), line.size() + 1);
    out->string = characters;
    out->num_chars = static_cast<int>(line.size());
    // Only the inline copy is cut, so for a long line full_num_chars is smaller than num_chars.
    const size_t inline_count = std::min(line.size(), static_cast<size_t>(NX_DRF_TEXT_LINE_MAX));
    std::memcpy(out->full_string, line.data(), inline_count);
    out->full_string[inline_count] = '\0';
    out->full_num_chars = static_cast<int>(inline_count);
}

void fill_info(UF_DRF_draft_aid_text_info_t* info, const Note_Text& t)
{
    info->text_type = t.type;
    info->text_font = t.font;
    std::copy_n(t.origin, 3, info->origin);
    info->size = t.size;
    info->height = t.height;
    info->aspect_ratio = t.aspect_ratio;
    info->gap = t.gap;
    info->line_spacing = t.line_spacing;
    // Notes keep degrees and this record gives radians: 90 becomes about 1.5708.
    info->angle = t.angle * std::numbers::pi / 180;
    info->num_lines = static_cast<int>(t.lines.size());
    size_t longest = 0;
    for (const std::string& line : t.lines) longest = std::max(longest, line.size());
    // An estimate from the longest line, counted in bytes, at one size per byte: lines of 2 and 5
    // bytes at size 3 give 15. The gap and aspect ratio do not enter, and a text without lines
    // gets 0.
    info->length = static_cast<double>(longest) * t.size;
}

} // namespace

// Packs everything into one block, infos first, then line records, then characters, so that a
// single release of the returned pointer (UF_DRF_free_text) frees it all. Null means no memory.
UF_DRF_draft_aid_text_info_t* nx::hand_out_texts(const std::vector<Note_Text>& texts)
{
    char* block = static_cast<char*>(allocate(block_size(texts)));
    if (block == nullptr) return nullptr;
    size_t line_count = 0;
    for (const Note_Text& t : texts) line_count += t.lines.size();
    auto* infos = new (block) UF_DRF_draft_aid_text_info_t[texts.size()];
    auto* lines = new (block + texts.size() * sizeof(UF_DRF_draft_aid_text_info_t))
        UF_DRF_draft_aid_text_line_s[line_count];
    // The characters start right behind the last line record, so line_count must be the total over
    // all texts.
    char* characters = reinterpret_cast<char*>(lines + line_count);
    for (size_t i = 0; i < texts.size(); ++i) {
        fill_info(&infos[i], texts[i]);
        // Points at this text's first record; the loop below then moves lines on, leaving it at
        // the next text's first one.
        infos[i].text = texts[i].lines.empty() ? nullptr : lines;
        for (const std::string& line : texts[i].lines) {
            fill_line(lines++, line, characters);
            // Steps over the NUL as well, or the next line would overwrite it.
            characters += line.size() + 1;
        }
    }
    return infos;
}

int UF_UGFONT_ask_number_of_fonts(tag_t font_table, int* count)
{
    Call c("UF_UGFONT_ask_number_of_fonts");
    c.in_tag("font_table", font_table);
    if (!c.proceed()) return c.status();
    if (count == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive_of_type(font_table, UF_font_table_type, &status);
    if (o == nullptr) return c.finish(status);
    *count = static_cast<int>(o->fonts.size());
    // *count is written only on success; after a failure it keeps what the caller had there.
    c.out("count", *count);
    return c.finish(0);
}

// Hands out a copy that the caller owns, so it outlives changes to the font table.
int UF_UGFONT_ask_font_name(tag_t font_table, int font, char** name)
{
    Call c("UF_UGFONT_ask_font_name");
    c.in_tag("font_table", font_table).in("font", font);
    if (!c.proceed()) return c.status();
    if (name == nullptr) return c.finish(NX_status_null_argument);
    *name = nullptr;
    int status = 0;
    const Object* o = alive_of_type(font_table, UF_font_table_type, &status);
    if (o == nullptr) return c.finish(status);
    // Fonts count from 1: in a table of three, 1 to 3 pass and font 1 is entry 0. The test for
    // less than 1 comes first because a negative number turns huge when cast to size_t.
    if (font < 1 || static_cast<size_t>(font) > o->fonts.size())
        return c.finish(NX_status_bad_value);
    *name = allocate_text(o->fonts[static_cast<size_t>(font) - 1]);
    if (*name == nullptr) return c.finish(NX_status_no_memory);
    c.out_text("name", *name);
    return c.finish(0);
}

int UF_DRF_free_text(int count, UF_DRF_draft_aid_text_info_t** info)
{
    Call c("UF_DRF_free_text");
    c.in("count", count);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    // A null *info is accepted, so freeing twice through the same variable succeeds. A pointer
    // that release refuses is left as it was. The count is only journalled, since the texts share
    // one block.
    if (*info != nullptr && !release(*info)) return c.finish(NX_status_bad_value);
    *info = nullptr;
    return c.finish(0);
}
