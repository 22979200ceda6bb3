#include "gco/drafting/dim2_helpers.h"

#include <cstdint>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/entity_types.h"

namespace {

void reset_subtext_line(Gco_char_block2* b, GCO_Dim2_Subtext* s)
{
    if (s->origin_in_use == DIM2_ORIGIN_UPPER) {
        s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    } else if (s->origin_in_use == DIM2_ORIGIN_LOWER) {
        s->origin_in_use = DIM2_ORIGIN_RELATIVE;
        // A damaged line number at the top of the range stays where it is.
        if (s->nline < INT32_MAX) ++s->nline;
        if (b->nlines < s->nline) b->nlines = s->nline;
    }
}

} // namespace

int reset_text_line_flags(GCO_Data* slots, int id)
{
    const GCO_Data& slot = slots[id];
    if (slot.header == nullptr || slot.header->entity_type != GCO_DIMENSION2) return 0;
    auto* d = static_cast<GCO_Dimension2*>(slot.entity);
    for (int t = 0; d != nullptr && d->text != nullptr && t < d->ntext; ++t) {
        Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->nlines <= 0 || b->stxt == nullptr) continue;
        for (int k = 0; k < b->nstxt; ++k)
            if (b->stxt[k] != nullptr) reset_subtext_line(b, b->stxt[k]);
    }
    return 0;
}

int apply_rotation_to_point(const Mat3& m, Vec3* point)
{
    if (point == nullptr) return -1;
    Vec3 turned;
    mat3_apply(m, *point, &turned);
    *point = turned;
    return 0;
}

bool grow_dim2_graphics(GCO_Dimension2* d, int n)
{
    if (d->ngraphics < 0 || n < 0) return false;
    // Never a request of no bytes: that would release the list and leave the record holding it.
    const long long room = static_cast<long long>(d->ngraphics) + n;
    const size_t needed = static_cast<size_t>(room > 0 ? room : 1) * sizeof(GCO_Dim2_Graphics*);
    // Graphics are appended one at a time by the thousand: the list grows by doubling, and a block
    // that already holds the room (whoever allocated it) is kept.
    if (d->graphics != nullptr && gco_usable_size(d->graphics) >= needed) return true;
    const size_t doubled = 2 * static_cast<size_t>(d->ngraphics) * sizeof(GCO_Dim2_Graphics*);
    auto* grown = static_cast<GCO_Dim2_Graphics**>(
        gco_realloc(d->graphics, needed > doubled ? needed : doubled));
    if (grown == nullptr) return false;
    d->graphics = grown;
    return true;
}

GCO_Dim2_Graphics* new_dim2_graphic(int role, int sub_type, const Dim2_Graphic_Style& style)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    g->type = role;
    g->sub_type = sub_type;
    g->visible = DRAFT_YES;
    g->colour = style.colour;
    g->line_font = style.line_font;
    g->line_density = style.line_density;
    g->line_width = style.line_width;
    return g;
}

GCO_Dim2_Graphics* append_dim2_graphic(GCO_Dimension2* d, int role, int sub_type,
                                       const Dim2_Graphic_Style& style)
{
    if (!grow_dim2_graphics(d, 1)) return nullptr;
    GCO_Dim2_Graphics* g = new_dim2_graphic(role, sub_type, style);
    if (g == nullptr) return nullptr;
    d->graphics[d->ngraphics++] = g;
    return g;
}
