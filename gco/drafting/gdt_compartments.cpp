// A frame line written as one sub-text split into its compartments, and the report of ids that
// lie outside the block, shared by the GD&T readings.
#include <cstddef>
#include <vector>

#include "gco/drafting/gdt_queries.h"
#include "gco/drafting/gdt_query_slots.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace gdt_query {

bool report_outside(int value, int id)
{
    print_error_message("Error - gco id %d met in GD&T annotation %d is outside the model\n", value,
                        id);
    return true;
}

} // namespace gdt_query

using namespace gdt_query;

namespace {

struct Piece {
    int start;
    int length; // trailing blanks left out
};

// The compartments between the separators: one more than there are separators, an empty one
// wherever two separators meet.
std::vector<Piece> compartments_of(const GCO_Char_String* s)
{
    std::vector<Piece> pieces;
    int start = 0;
    for (int i = 0; i <= s->nchars; ++i) {
        if (i < s->nchars && zid_char_code(s->gco_chars[i]) != ZID_CHAR_DIVISION) continue;
        int end = i;
        while (end > start && zid_char_code(s->gco_chars[end - 1]) == ZID_CHAR_BLANK) --end;
        pieces.push_back({start, end - start});
        start = i + 1;
    }
    return pieces;
}

// A closed border of the sub-text's colour for a compartment whose source had none.
GCO_Text_Frame* plain_frame(const GCO_Dim2_Subtext_Params& p)
{
    auto* f = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (f == nullptr) return nullptr;
    f->type = TEXT_FRAME_RECTANGULAR;
    f->colour = p.colour;
    f->int_colour = p.colour;
    f->line_font = LINE_FONT_SOLID;
    f->line_density = LINE_DENSITY_NORMAL;
    return f;
}

// One compartment as a sub-text placed and styled like its source; null when memory runs out.
GCO_Dim2_Subtext* compartment(const GCO_Dim2_Subtext* source, const Piece& p)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    if (s == nullptr) return nullptr;
    s->nline = source->nline;
    s->origin_in_use = source->origin_in_use;
    s->origin = source->origin;
    s->radius = source->radius;
    s->params = source->params;
    s->frame =
        source->frame != nullptr ? copy_text_frame(source->frame) : plain_frame(source->params);
    // A closing 0 unit even for an empty compartment, as every string of the store has.
    auto* units =
        static_cast<int32_t*>(gco_calloc(static_cast<size_t>(p.length) + 1, sizeof(int32_t)));
    if (s->frame == nullptr || units == nullptr) {
        gco_free(units);
        free_dim2_subtext(&s);
        return nullptr;
    }
    for (int k = 0; k < p.length; ++k) units[k] = source->string->gco_chars[p.start + k];
    gco_free(s->string->gco_chars);
    s->string->gco_chars = units;
    s->string->nchars = p.length;
    return s;
}

// The line's sub-texts become the compartments; false (the line unchanged) when memory runs
// out.
bool replace_by_compartments(Gco_char_block2* b, const std::vector<Piece>& pieces)
{
    auto** list =
        static_cast<GCO_Dim2_Subtext**>(gco_calloc(pieces.size(), sizeof(GCO_Dim2_Subtext*)));
    bool made = list != nullptr;
    for (size_t k = 0; made && k < pieces.size(); ++k)
        made = (list[k] = compartment(b->stxt[0], pieces[k])) != nullptr;
    if (!made) {
        for (size_t k = 0; list != nullptr && k < pieces.size(); ++k) free_dim2_subtext(&list[k]);
        gco_free(list);
        return false;
    }
    free_dim2_subtext(&b->stxt[0]);
    gco_free(b->stxt);
    b->stxt = list;
    b->nstxt = static_cast<int32_t>(pieces.size());
    return true;
}

} // namespace

int split_dim2_text_compartments(GCO_Data* slots, int count, int id, int line)
{
    GCO_Dimension2* d = Query_Slots{slots, count}.dimension2(id);
    Gco_char_block2* b = d != nullptr ? text_line(d, line) : nullptr;
    if (b == nullptr) return -2;
    if (b->nstxt != 1 || b->stxt == nullptr || b->stxt[0] == nullptr) return 0;
    const GCO_Dim2_Subtext* source = b->stxt[0];
    const GCO_Char_String* s = source->string;
    // UTF-8 bytes are no character codes: the byte 200 there leads a character.
    if (s == nullptr || s->gco_chars == nullptr || source->params.font_id == DIM2_FONT_UTF8)
        return 0;
    const std::vector<Piece> pieces = compartments_of(s);
    if (pieces.size() < 2) return 0;
    print_dimension2(d);
    if (!replace_by_compartments(b, pieces)) return -1;
    print_dimension2(d);
    return 0;
}
