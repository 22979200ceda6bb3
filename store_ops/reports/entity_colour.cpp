/*
 * Overwrites the colours stored in an entity's record and attributes with one requested RGB
 * colour. apply_entity_colour is the way in: it checks the slot and the shared request, packs the
 * three components into one integer, and picks the setter by entity type before turning to the
 * attributes. The request is judged once and remembers the outcome, so later entities neither
 * repeat the messages nor test the values again.
 */
#include "store_ops/reports/entity_colour.h"

#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

Entity_Colour_Request entity_colour_request;

namespace {

constexpr int ATTR_COLOUR_CODE = 1002;
constexpr int ATTR_COLOUR_ROW_CODE = 2; // eight integers, the eighth a colour
constexpr int COLOUR_ROW_VALUES = 8;

void colour_frame(GCO_Text_Frame* f, int colour)
{
    if (f == nullptr) return;
    f->colour = colour;
    f->int_colour = colour;
}

void colour_score(GCO_Text_Score* s, int colour)
{
    if (s != nullptr) s->colour = colour;
}

// The first call looks at the values once: all three 0 or more, or none used.
bool colour_accepted()
{
    Entity_Colour_Request& r = entity_colour_request;
    if (r.checked) return r.red >= 0;
    r.checked = true;
    if (r.red >= 0 && r.green >= 0 && r.blue >= 0) {
        print_info_message("INFO : colour change [%d %d %d] applied to entities\n", r.red, r.green,
                           r.blue);
        return true;
    }
    print_info_message("INFO : NO colour change applied to entities\n");
    print_info_message("     :    Invalid RGB values supplied [%d %d %d]\n", r.red, r.green,
                       r.blue);
    // Must follow the message, which prints the values as supplied.
    r.red = -1;
    return false;
}

// Changes colours the slot already has: the colour attribute is set only when find_attribute
// reports one with 0, and an entity without any is given none.
int colour_attributes(GCO_Data* slots, int id, int colour)
{
    GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr) return 0;
    int result = 0, row = 0;
    if (find_attribute(slots, id, ATTR_COLOUR_CODE, &row) == 0)
        result = set_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, colour);
    for (int r = 0; r < list->count; ++r) {
        GCO_Attribute& a = list->rows[r];
        // Type, count and pointer are all tested because the write goes straight to index 7; a row
        // of the same code with another shape is left alone.
        if (a.code == ATTR_COLOUR_ROW_CODE && a.value_type == 'i' &&
            a.nvalues == COLOUR_ROW_VALUES && a.values != nullptr)
            a.values[COLOUR_ROW_VALUES - 1].i = colour;
    }
    return result;
}

} // namespace

// Covers the subtexts with their frames and scores, the graphics entries and the termination
// symbols. Each array and each pointer in it may be null and is then passed over, but d itself
// must not be.
int set_dim2_colour(GCO_Dimension2* d, int colour)
{
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        Gco_char_block2* block = d->text[t];
        for (int k = 0; block != nullptr && block->stxt != nullptr && k < block->nstxt; ++k) {
            GCO_Dim2_Subtext* s = block->stxt[k];
            if (s == nullptr) continue;
            s->params.colour = colour;
            colour_frame(s->frame, colour);
            colour_score(s->score, colour);
        }
    }
    for (int g = 0; d->graphics != nullptr && g < d->ngraphics; ++g)
        if (d->graphics[g] != nullptr) d->graphics[g]->colour = colour;
    for (int s = 0; d->term_symbols != nullptr && s < d->nsymbols; ++s)
        if (d->term_symbols[s] != nullptr) {
            d->term_symbols[s]->colour = colour;
            d->term_symbols[s]->int_colour = colour;
        }
    return 0;
}

// The facets are stored by value, so the array is the only pointer to test.
int set_fsol_colour(GCO_Fsol* f, int colour)
{
    for (int k = 0; f->facets != nullptr && k < f->nfac; ++k) f->facets[k].colour = colour;
    return 0;
}

int set_fsol2_colour(GCO_Fsol2* f, int colour)
{
    for (int k = 0; f->facets != nullptr && k < f->nfac; ++k) f->facets[k].colour = colour;
    return 0;
}

int set_view_colour(GCO_View* v, int colour)
{
    if (v->parms != nullptr) v->parms->hidden_line_colour = v->parms->smooth_edge_colour = colour;
    return 0;
}

int apply_entity_colour(GCO_Data* slots, int id)
{
    GCO_Data& s = slots[id];
    if (s.header == nullptr || s.he_id < 0 || entity_colour_request.red < 0) return 0;
    if (!colour_accepted()) return 0;
    const Entity_Colour_Request& r = entity_colour_request;
    // Red takes the high part, then green, then blue: 255, 128, 0 gives 16711680 + 32768 + 0 =
    // 16744448.
    const int colour = r.red * 65536 + r.green * 256 + r.blue;
    int result = 0;
    if (s.entity != nullptr) switch (s.header->entity_type) {
        case GCO_DIMENSION2:
            result = set_dim2_colour(static_cast<GCO_Dimension2*>(s.entity), colour);
            break;
        case GCO_FSOL: result = set_fsol_colour(static_cast<GCO_Fsol*>(s.entity), colour); break;
        case GCO_FSOL2: result = set_fsol2_colour(static_cast<GCO_Fsol2*>(s.entity), colour); break;
        case GCO_VIEW: result = set_view_colour(static_cast<GCO_View*>(s.entity), colour); break;
        default: break;
        }
    // Runs for every entity type, also when the slot has no record. Its result replaces the
    // setter's, which loses nothing because the setters above return 0.
    if (s.attributes != nullptr) result = colour_attributes(slots, id, colour);
    return result;
}
