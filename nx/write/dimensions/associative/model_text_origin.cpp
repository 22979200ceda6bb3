// Where a model dimension is placed from its texts: at its value text, moved left to a text
// before it or a leading hole symbol on its row, and down to its lowest text.
#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/associative/associative_3d.h"

namespace {

// The symbols NX writes as "<#c>" and "<#b>" (ZID_CHAR_DIAMETER is "<O>").
constexpr int ZID_CHAR_COUNTERBORE = 133;
constexpr int ZID_CHAR_COUNTERSINK = 137;
// A text this close to the origin's y stands on its row.
constexpr double SAME_ROW = 0.1;

const GCO_Dim2_Subtext* first_subtext(const Gco_char_block2& t)
{
    return t.nstxt > 0 && t.stxt != nullptr ? t.stxt[0] : nullptr;
}

// A first sub-text that opens with a diameter or hole symbol. UTF-8 bytes hold no such codes.
bool starts_with_hole_symbol(const Gco_char_block2& t)
{
    const GCO_Dim2_Subtext* s = first_subtext(t);
    if (s == nullptr || s->string == nullptr || s->string->nchars <= 0 ||
        s->string->gco_chars == nullptr || s->params.font_id == DIM2_FONT_UTF8)
        return false;
    const int code = zid_char_code(s->string->gco_chars[0]);
    return code == ZID_CHAR_DIAMETER || code == ZID_CHAR_COUNTERBORE ||
           code == ZID_CHAR_COUNTERSINK;
}

bool is_basic(const GCO_Dimension2& d)
{
    return d.appearance != nullptr && d.appearance->first_value != nullptr &&
           d.appearance->first_value->tolerance_type == TOL_TYPE_BASIC;
}

// Half the height of the first framed sub-text, 0 without one.
double framed_half_height(const Gco_char_block2& t)
{
    if (t.stxt == nullptr) return 0;
    for (int k = 0; k < t.nstxt; ++k)
        if (t.stxt[k] != nullptr && t.stxt[k]->frame != nullptr)
            return t.stxt[k]->params.height / 2;
    return 0;
}

void move_left(const GCO_Dimension2& d, double origin[3])
{
    for (int k = 0; k < d.ntext; ++k) {
        const Gco_char_block2* t = d.text[k];
        if (t == nullptr) continue;
        if (t->text_type == TEXT_KIND_BEFORE) {
            if (t->origin.x < origin[0]) origin[0] = t->origin.x;
        } else if (std::fabs(t->origin.y - origin[1]) <= SAME_ROW && t->origin.x < origin[0] &&
                   starts_with_hole_symbol(*t)) {
            origin[0] = t->origin.x;
        }
    }
}

} // namespace

int get_dim2_text_origin(const GCO_Dimension2* d, double origin[3])
{
    if (d == nullptr || d->text == nullptr) return 0;
    for (int k = 1; k < d->ntext; ++k) {
        const Gco_char_block2* t = d->text[k];
        if (t != nullptr && t->text_type == TEXT_KIND_VALUE) {
            origin[0] = t->origin.x;
            origin[1] = t->origin.y;
        }
    }
    move_left(*d, origin);
    if (is_basic(*d)) {
        // The box of a basic value reaches half a text height below its row.
        const GCO_Dim2_Subtext* s =
            d->ntext > 0 && d->text[0] != nullptr ? first_subtext(*d->text[0]) : nullptr;
        if (s != nullptr) origin[1] -= s->params.height / 2;
        return 0;
    }
    for (int k = 0; k < d->ntext; ++k) {
        const Gco_char_block2* t = d->text[k];
        if (t == nullptr || !(t->origin.y < origin[1])) continue;
        origin[1] = t->origin.y - framed_half_height(*t);
    }
    return 0;
}
