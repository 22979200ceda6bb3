// The sub-text steps of the annotation text parser: pending codes stored, sub-texts started as
// copies of the current one, UTF-8 lines, the frame line flags.
#include <cstring>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/text_parse.h"
#include "platform/nx/nx_uf.h"

namespace pmi_text {

namespace {

// A string of count cells (at least one, so that a UTF-8 line's terminator always fits).
int32_t* new_cells(size_t count)
{
    return static_cast<int32_t*>(gco_calloc(count > 0 ? count : 1, sizeof(int32_t)));
}

// Takes ownership of cells and frees the string held until now, so a caller checks cells for null
// first and keeps the old string when memory runs out.
void replace_string(GCO_Char_String* s, int32_t* cells, int nchars)
{
    gco_free(s->gco_chars);
    s->gco_chars = cells;
    s->nchars = nchars;
}

} // namespace

// Looked up by index at each use, because new_subtext may move the stxt array and advances
// current.
GCO_Dim2_Subtext* current_subtext(Text_Parse& t)
{
    return t.block->stxt[t.current];
}

// The code only waits in pending; clearing fresh already makes the next close_subtext start a new
// sub-text.
void add_text_char(Text_Parse& t, int code)
{
    t.pending.push_back(code);
    t.fresh = false;
}

void add_text_chars(Text_Parse& t, const std::string& text)
{
    // The cast keeps the sign the same whatever the platform's plain char is: byte 0xE9 becomes
    // -23, not 233.
    for (char c : text) add_text_char(t, static_cast<signed char>(c));
}

// Replaces the current string rather than appending to it: a second call on the same sub-text
// leaves only the codes gathered since the first, and with none pending it stores an empty string.
void end_text_string(Text_Parse& t)
{
    if (t.failed) return;
    int32_t* cells = new_cells(t.pending.size());
    if (cells == nullptr) {
        t.failed = true;
        return;
    }
    if (!t.pending.empty())
        std::memcpy(cells, t.pending.data(), t.pending.size() * sizeof(int32_t));
    replace_string(current_subtext(t)->string, cells, static_cast<int>(t.pending.size()));
    t.pending.clear();
}

// Starts from a copy of the current sub-text, so its parameters carry over; the string and score
// do not, and the frame does only while one is open. Pending codes are left alone, so they must be
// stored first or they end up in the new sub-text.
void new_subtext(Text_Parse& t)
{
    if (t.failed) return;
    Gco_char_block2* b = t.block;
    auto* grown = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(b->stxt, static_cast<size_t>(b->nstxt + 1) * sizeof(*b->stxt)));
    // The grown array is the block's at once: the old one is gone.
    if (grown != nullptr) b->stxt = grown;
    GCO_Dim2_Subtext* s = grown != nullptr ? copy_dim2_subtext(current_subtext(t)) : nullptr;
    int32_t* cells = s != nullptr ? new_cells(0) : nullptr;
    if (cells == nullptr) {
        free_dim2_subtext(&s);
        t.failed = true;
        return;
    }
    replace_string(s->string, cells, 0);
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    gco_free(s->score);
    s->score = nullptr;
    if (!t.frame_open) free_text_frame(&s->frame);
    // The count rises only here, after every allocation has succeeded, so a failure above leaves
    // the block with its old sub-texts. With nstxt 1 the new one lands at index 1 and nstxt
    // becomes 2.
    b->stxt[b->nstxt] = s;
    t.current = b->nstxt++;
    t.fresh = true;
}

void close_subtext(Text_Parse& t, bool also)
{
    // Storing comes first because new_subtext moves current on. If storing fails, new_subtext
    // returns at once on failed.
    if (!t.pending.empty()) end_text_string(t);
    if (!t.fresh || also) new_subtext(t);
}

void set_utf8_string(Text_Parse& t, const std::string& line)
{
    if (t.failed) return;
    // The bytes and their terminator in the cells' 4 x nchars bytes (nchars the byte count).
    int32_t* cells = new_cells(line.size());
    if (cells == nullptr) {
        t.failed = true;
        return;
    }
    // One cell per byte leaves room to spare: 5 bytes lie at the start of 20. Here nchars counts
    // bytes, while end_text_string counts codes.
    std::memcpy(cells, line.data(), line.size());
    GCO_Dim2_Subtext* s = current_subtext(t);
    replace_string(s->string, cells, static_cast<int>(line.size()));
    s->params.font_id = DIM2_FONT_UTF8;
}

void set_line_flag(Text_Parse& t, int line)
{
    if (line < 0) return;
    if (static_cast<size_t>(line) >= t.f_lines.size())
        t.f_lines.resize(static_cast<size_t>(line) + 1, 0);
    t.f_lines[static_cast<size_t>(line)] = 1;
}

void clear_line_flag(Text_Parse& t, int line)
{
    if (line >= 0 && static_cast<size_t>(line) < t.f_lines.size())
        t.f_lines[static_cast<size_t>(line)] = 0;
}

bool line_flag(const Text_Parse& t, int line)
{
    return line >= 0 && static_cast<size_t>(line) < t.f_lines.size() &&
           t.f_lines[static_cast<size_t>(line)] != 0;
}

// The block keeps at least one sub-text, so current_subtext has something to return; current is
// pulled back when it pointed at the one dropped.
void drop_last_subtext(Text_Parse& t)
{
    Gco_char_block2* b = t.block;
    if (b->nstxt <= 1) return;
    free_dim2_subtext(&b->stxt[--b->nstxt]);
    if (t.current >= b->nstxt) t.current = b->nstxt - 1;
}

bool ask_font_name(int font_id, std::string* name)
{
    // The cycle starts from NULL_TAG, which asks for the first table.
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    if (table == NULL_TAG) return false;
    char* asked = nullptr;
    const int status = UF_UGFONT_ask_font_name(table, font_id, &asked);
    const bool named = status == 0 && asked != nullptr;
    // Copied before UF_free releases NX's string; on false, *name stays as the caller had it.
    if (named) *name = asked;
    UF_free(asked);
    return named;
}

} // namespace pmi_text
