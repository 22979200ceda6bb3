// The texts of a dimension2 as NX's appended texts see them: by where they lie about the value
// text rather than by the type the drawing gave them, and like texts merged into one.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/drafting/dim2_text_access.h"

namespace {

// Where the value lies: its text's origin, the height of its first sub-text and the band
// factor (2 for a value over two-line limits, whose line is taken one height lower).
struct Value_Band {
    double x = 0, y = 0, h = 0, b = 1;
};

bool two_line_limits(const GCO_Dimension2* d)
{
    const GCO_Dim2_Value_Format* f = dim2_first_format(d);
    if (f == nullptr) return false;
    for (const int t : ZID_TWO_LINE_LIMIT_TOLERANCES)
        if (f->tolerance_type == t) return true;
    return false;
}

bool find_value(const GCO_Dimension2* d, Value_Band* v)
{
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || t->text_type != TEXT_KIND_VALUE) continue;
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        if (s == nullptr) continue;
        v->h = s->params.height;
        v->x = t->origin.x;
        v->y = t->origin.y;
        if (t->nstxt > 1 && two_line_limits(d)) {
            v->y -= v->h;
            v->b = 2;
        }
        return true;
    }
    return false;
}

bool upper_first(const Gco_char_block2& t)
{
    const GCO_Dim2_Subtext* s = dim2_subtext_of(&t, 0);
    return s != nullptr && s->origin_in_use == DIM2_ORIGIN_UPPER;
}

// On the line through y0: within half a band, or within one and a half heights above it when
// the text begins with an upper part.
bool on_line(const Gco_char_block2& t, double y0, double h, double b)
{
    const double dy = std::fabs(t.origin.y - y0);
    return dy < 0.5 * h * b || (dy < 1.5 * h && t.origin.y > y0 && upper_first(t));
}

bool lone_diameter_sign(const Gco_char_block2& t)
{
    const std::vector<int> codes = dim2_subtext_codes(dim2_subtext_of(&t, 0));
    return codes.size() == 1 && codes[0] == ZID_CHAR_DIAMETER;
}

// The value's own texts and the limits keep their types.
bool keeps_type(int type)
{
    return type == TEXT_KIND_VALUE || type == TEXT_KIND_UPPER_TOL || type == TEXT_KIND_LOWER_TOL ||
           type == DIM2_TEXT_UPPER_LIMIT || type == DIM2_TEXT_LOWER_LIMIT;
}

void reclassify(GCO_Dimension2* d, const Value_Band& v)
{
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr || dim2_subtext_of(t, 0) == nullptr || keeps_type(t->text_type)) continue;
        if (on_line(*t, v.y, v.h, v.b)) {
            if (v.x > t->origin.x)
                t->text_type = lone_diameter_sign(*t) ? DIM2_TEXT_FAKE : TEXT_KIND_BEFORE;
            else if (t->origin.x > v.x)
                t->text_type = TEXT_KIND_AFTER;
        } else if (t->origin.y < v.y - v.h) {
            t->text_type = TEXT_KIND_BELOW;
        }
    }
}

// Merges text j into text i, the left of the two receiving (they swap places first when i lies
// right of j), and takes j out. False when memory ran out (both kept).
bool merge_into(GCO_Dimension2* d, int i, int j)
{
    if (d->text[i]->origin.x > d->text[j]->origin.x) std::swap(d->text[i], d->text[j]);
    if (merge_dim2_texts(d->text[i], d->text[j]) != 0) return false;
    remove_dimension2_text(d, j);
    return true;
}

// Every later text of the type into text i.
void merge_all_later(GCO_Dimension2* d, int i)
{
    const int type = d->text[i]->text_type;
    for (int j = i + 1; j < d->ntext;) {
        const Gco_char_block2* t = dim2_text_at(d, j);
        if (t == nullptr || t->text_type != type) {
            ++j;
            continue;
        }
        // The text that moves into j's place is looked at next.
        if (!merge_into(d, i, j)) return;
    }
}

// The nearest later below text on text i's line, one at a time, until none is left.
void merge_below_on_line(GCO_Dimension2* d, int i, double h)
{
    for (;;) {
        const Gco_char_block2& a = *d->text[i];
        int nearest = -1;
        double distance = 0;
        for (int j = i + 1; j < d->ntext; ++j) {
            const Gco_char_block2* t = dim2_text_at(d, j);
            if (t == nullptr || t->text_type != TEXT_KIND_BELOW || !on_line(*t, a.origin.y, h, 1))
                continue;
            const double dx = std::fabs(t->origin.x - a.origin.x);
            if (nearest < 0 || dx < distance) {
                nearest = j;
                distance = dx;
            }
        }
        if (nearest < 0 || !merge_into(d, i, nearest)) return;
    }
}

void merge_like_texts(GCO_Dimension2* d, double h)
{
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(d, i);
        if (t == nullptr) continue;
        if (t->text_type == TEXT_KIND_BEFORE || t->text_type == TEXT_KIND_AFTER)
            merge_all_later(d, i);
        else if (t->text_type == TEXT_KIND_BELOW)
            merge_below_on_line(d, i, h);
    }
}

// ---- merging two texts

size_t char_count(const GCO_Char_String* s)
{
    return s != nullptr && s->gco_chars != nullptr && s->nchars > 0 ? static_cast<size_t>(s->nchars)
                                                                    : 0;
}

bool near(double a, double b, double of)
{
    return std::fabs(a - b) < 0.1 * std::fabs(of);
}

// Two single sub-texts that read as one run of characters. UTF-8 strings are byte strings in
// the same buffer: they are never joined code by code.
bool joinable(const GCO_Dim2_Subtext& a, const GCO_Dim2_Subtext& b)
{
    const GCO_Dim2_Subtext_Params& p = a.params;
    const GCO_Dim2_Subtext_Params& q = b.params;
    return near(p.height, q.height, p.height) && near(p.width, q.width, p.width) &&
           p.colour == q.colour &&
           std::strncmp(p.font_name, q.font_name, DIM2_FONT_NAME_SIZE) == 0 &&
           p.font_id != DIM2_FONT_UTF8 && q.font_id != DIM2_FONT_UTF8 && a.string != nullptr;
}

int join_strings(GCO_Char_String* a, const GCO_Char_String* b)
{
    const size_t na = char_count(a), nb = char_count(b);
    if (nb == 0) return 0;
    if (na + nb > static_cast<size_t>(INT32_MAX)) return -1;
    auto* chars = static_cast<int32_t*>(
        gco_realloc(na > 0 ? a->gco_chars : nullptr, (na + nb + 1) * sizeof(int32_t)));
    if (chars == nullptr) return -1;
    if (na == 0 && a->gco_chars != nullptr) gco_free(a->gco_chars);
    std::memcpy(chars + na, b->gco_chars, nb * sizeof(int32_t));
    chars[na + nb] = 0;
    a->gco_chars = chars;
    a->nchars = static_cast<int32_t>(na + nb);
    return 0;
}

int append_subtexts(Gco_char_block2* a, Gco_char_block2* b)
{
    const size_t na = static_cast<size_t>(a->nstxt), nb = static_cast<size_t>(b->nstxt);
    auto* list = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(a->stxt, (na + nb + 1) * sizeof(GCO_Dim2_Subtext*)));
    if (list == nullptr) return -1;
    std::memcpy(list + na, b->stxt, nb * sizeof(GCO_Dim2_Subtext*));
    list[na + nb] = nullptr;
    a->stxt = list;
    a->nstxt = static_cast<int32_t>(na + nb);
    gco_free(b->stxt);
    b->stxt = nullptr;
    b->nstxt = 0;
    return 0;
}

int subtext_count(const Gco_char_block2* t)
{
    return t->stxt != nullptr && t->nstxt > 0 ? t->nstxt : 0;
}

} // namespace

int merge_dim2_texts(Gco_char_block2* a, Gco_char_block2* b)
{
    if (a == nullptr || b == nullptr) return 0;
    const int na = subtext_count(a), nb = subtext_count(b);
    if (nb == 0) return 0;
    if (na == 0) {
        gco_free(a->stxt);
        a->stxt = b->stxt;
        a->nstxt = b->nstxt;
        b->stxt = nullptr;
        b->nstxt = 0;
        return 0;
    }
    if (na == 1 && nb == 1 && a->stxt[0] != nullptr && b->stxt[0] != nullptr &&
        joinable(*a->stxt[0], *b->stxt[0]))
        return join_strings(a->stxt[0]->string, b->stxt[0]->string);
    if (static_cast<long long>(na) + nb > INT32_MAX) return -1;
    return append_subtexts(a, b);
}

int classify_appended_texts(GCO_Dimension2* dimension)
{
    if (dimension == nullptr || dimension->ntext < 2 || dimension->text == nullptr) return 0;
    Value_Band v;
    if (!find_value(dimension, &v)) return 0;
    reclassify(dimension, v);
    merge_like_texts(dimension, v.h);
    return 0;
}
