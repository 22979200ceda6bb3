#include "nx/read/views/section_text_curves.h"

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_convert.h"
#include "maths/vecmath.h"

namespace {

// The graphics entry of a lifted stroke: a leader-role pcurve, drawn plain.
constexpr int TEXT_CURVE_ROLE = DIM2_ROLE_LEADER;
constexpr int TEXT_CURVE_LAYER = 0;
constexpr double TEXT_CURVE_LINE_WIDTH = -1.0;

// The next free slot from *count (one in use is stepped over), the block grown when full; -1
// when it cannot grow.
int next_slot(GCO_Block* block, int* count)
{
    if (*count < block->max_ents && block->gco_data[*count].he_id >= 0) ++*count;
    if (*count >= block->max_ents && expand_gco_block(block, *count - block->max_ents + 1) != 0)
        return -1;
    return *count;
}

// The slot holding the pcurve, its header made; false (the slot left empty) when the header
// cannot be made.
bool fill_pcurve_slot(GCO_Data* slot, int id, GCO_Pcurve* pcurve)
{
    slot->header = create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, TEXT_CURVE_LAYER,
                                        GCO_REALM_MODEL, DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (slot->header == nullptr) return false;
    slot->entity = pcurve;
    slot->he_id = id;
    return true;
}

bool append_pcurve_entry(GCO_Dimension2* symbol, int id, int colour)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr || !grow_dim2_graphics(symbol, 1)) {
        gco_free(g);
        return false;
    }
    g->type = TEXT_CURVE_ROLE;
    g->sub_type = DIM2_GEOM_PCURVE;
    g->dim_graphics.dim_pcurve = id;
    g->visible = DRAFT_YES;
    g->colour = colour;
    g->line_font = LINE_FONT_SOLID;
    g->line_density = LINE_DENSITY_NORMAL;
    g->line_width = TEXT_CURVE_LINE_WIDTH;
    symbol->graphics[symbol->ngraphics++] = g;
    return true;
}

// One stroke into its slot and entry: 1 made, 0 no pcurve for it (left out), -1 out of memory.
int lift_stroke(GCO_Block* block, int* count, GCO_Dimension2* symbol, const Mat3& m, double z,
                const Dim2_Line& line, int colour)
{
    Vec3 p1, p2;
    mat3_apply(m, {line.start.x, line.start.y, z}, &p1);
    mat3_apply(m, {line.end.x, line.end.y, z}, &p2);
    GCO_Pcurve* pcurve = nullptr;
    if (line_pcurve_from_points(p1.x, p1.y, p1.z, p2.x, p2.y, p2.z, &pcurve) != 0) return 0;
    const int id = next_slot(block, count);
    GCO_Pcurve* kept = id < 0 ? nullptr : copy_pcurve(&pcurve);
    free_pcurve(&pcurve);
    if (kept == nullptr) return -1;
    if (!fill_pcurve_slot(&block->gco_data[id], id, kept)) {
        free_pcurve(&kept);
        return -1;
    }
    // The slot is made: listed or not, the count moves past it.
    ++*count;
    return append_pcurve_entry(symbol, id, colour) ? 1 : -1;
}

} // namespace

int add_text_pcurves_to_dim2(GCO_Block* block, int* count, GCO_Dimension2* symbol,
                             const GCO_Dimension2* text)
{
    if (block == nullptr || count == nullptr || symbol == nullptr || text == nullptr ||
        text->ntext < 1 || text->text == nullptr || text->text[0] == nullptr)
        return -1;
    const Gco_char_block2* first = text->text[0];
    if (first->nstxt < 1 || first->stxt == nullptr || first->stxt[0] == nullptr) return -1;
    if (*count < 0) return -1;
    const int colour = first->stxt[0]->params.colour;
    for (int g = 0; g < text->ngraphics && text->graphics != nullptr; ++g) {
        const GCO_Dim2_Graphics* entry = text->graphics[g];
        if (entry == nullptr || entry->sub_type != DIM2_GEOM_LINE) continue;
        if (lift_stroke(block, count, symbol, first->orient, first->origin.z,
                        entry->dim_graphics.dim_line, colour) < 0)
            return -1;
    }
    return 0;
}
