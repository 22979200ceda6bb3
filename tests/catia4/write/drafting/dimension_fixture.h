// Small dimension2 annotations for the drafting writer tests, built from
// calloc'd records the store frees: sub-texts of ASCII strings, text blocks,
// line and arc graphics, termination symbols, frames, scores and cross
// hatches.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"

namespace dimension_fixture {

// The memory is zeroed but no constructor runs, so T has to be a plain C record. Builders set only
// the fields that must differ from zero; the rest read as 0 or null.
template <class T>
T* fresh()
{
    return static_cast<T*>(std::calloc(1, sizeof(T)));
}

// Only the pointers are copied. The records they point to then belong to whichever record receives
// the array, so an item must not be handed to two of them. An empty list gives null, to go with a
// count of 0.
template <class T>
T** array_of(const std::vector<T*>& items)
{
    if (items.empty()) return nullptr;
    T** a = static_cast<T**>(std::calloc(items.size(), sizeof(T*)));
    for (size_t i = 0; i < items.size(); ++i) a[i] = items[i];
    return a;
}

// The copy is on the C heap because the vector is gone before the record is used. An empty vector
// gives null rather than an allocation of no size.
inline int32_t* ints_of(const std::vector<int32_t>& v)
{
    if (v.empty()) return nullptr;
    int32_t* a = static_cast<int32_t*>(std::calloc(v.size(), sizeof(int32_t)));
    std::memcpy(a, v.data(), v.size() * sizeof(int32_t));
    return a;
}

// Going through unsigned char keeps bytes above 127 as 128 to 255; a signed char could turn them
// into negative codes.
inline std::vector<int32_t> codes_of(const std::string& s)
{
    std::vector<int32_t> out;
    for (unsigned char c : s) out.push_back(c);
    return out;
}

// Values for one sub-text, with defaults that keep sizes easy to work out by hand: a character is
// 1 wide and 2 high, and a line step is 1.5 * 2 = 3.
struct Subtext_Spec {
    std::vector<int32_t> codes;
    double x = 0.0, y = 0.0;
    int nline = 1;
    int origin_use = 0;
    double height = 2.0, width = 1.0, line_spacing = 1.5, spacing = 1.0;
    int colour = 0;
    const char* font = "";
    int font_id = 0;
};

inline GCO_Dim2_Subtext* subtext(const Subtext_Spec& s)
{
    auto* st = fresh<GCO_Dim2_Subtext>();
    st->nline = s.nline;
    st->string = fresh<GCO_Char_String>();
    // The codes have no terminator, so nchars alone tells where the string ends.
    st->string->nchars = static_cast<int32_t>(s.codes.size());
    st->string->gco_chars = ints_of(s.codes);
    st->origin_in_use = s.origin_use;
    st->origin = Vec2{s.x, s.y};
    st->params.height = s.height;
    st->params.width = s.width;
    st->params.line_spacing = s.line_spacing;
    st->params.inter_char_spacing = s.spacing;
    st->params.colour = s.colour;
    st->params.font_id = s.font_id;
    // At most one byte less than the size is copied into a zeroed field, so a font name that is
    // too long is cut but still ends in a null byte.
    std::strncpy(st->params.font_name, s.font, DIM2_FONT_NAME_SIZE - 1);
    return st;
}

// Short form for plain text. The position is stored, but origin_in_use stays 0; a test that needs
// it set, or another font or size, fills a Subtext_Spec.
inline GCO_Dim2_Subtext* subtext(const std::string& text, double x = 0, double y = 0, int nline = 1)
{
    Subtext_Spec s;
    s.codes = codes_of(text);
    s.x = x;
    s.y = y;
    s.nline = nline;
    return subtext(s);
}

inline Gco_char_block2* text_block(const std::vector<GCO_Dim2_Subtext*>& subs, double x, double y,
                                   int nlines = 1, char just = 'l', char vjust = 'b',
                                   double angle = 0.0)
{
    auto* b = fresh<Gco_char_block2>();
    // The line count is taken as given and not worked out from the sub-texts, so a caller with
    // several lines has to pass it along with each sub-text's nline.
    b->nlines = nlines;
    b->nstxt = static_cast<int32_t>(subs.size());
    b->stxt = array_of(subs);
    b->origin = Vec3{x, y, 0.0};
    b->params.justification = just;
    b->params.vjustification = vjust;
    b->params.mirror = 'n';
    b->params.base_angle = angle;
    // The matrix is already zeroed, so setting the diagonal makes it the identity: the block is
    // not turned by its orientation.
    for (int i = 0; i < 3; ++i) b->orient.m[i][i] = 1.0;
    return b;
}

// The graphic is marked visible with 'y' explicitly, since the zeroed byte would be neither 'y'
// nor 'n'. A test that wants a hidden line changes the field afterwards.
inline GCO_Dim2_Graphics* line_graphic(double x0, double y0, double x1, double y1, int colour = 0)
{
    auto* g = fresh<GCO_Dim2_Graphics>();
    g->type = DIM2_ROLE_DIMENSION;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = Dim2_Line{{x0, y0}, {x1, y1}};
    g->visible = 'y';
    g->colour = colour;
    g->line_font = 1;
    g->line_density = 1;
    return g;
}

// The angles are in radians and stored as passed, so the end may be smaller than the start, as
// with an arc from pi to pi / 2.
inline GCO_Dim2_Graphics* arc_graphic(double cx, double cy, double r, double a0, double a1)
{
    auto* g = fresh<GCO_Dim2_Graphics>();
    g->type = DIM2_ROLE_DIMENSION;
    g->sub_type = DIM2_GEOM_ARC;
    g->dim_graphics.dim_arc = Dim2_Arc{{cx, cy}, r, a0, a1};
    g->visible = 'y';
    g->line_font = 1;
    g->line_density = 1;
    return g;
}

// Unlike the arcs, the angle here is in degrees. The graphics are indices into the list of the
// dimension that will own the symbol, so {0} means its first graphic.
inline GCO_Dim2_Term_Symbol* term_symbol(int type, int sub_type, double x, double y,
                                         double length = 3.0, double angle = 0.0,
                                         std::vector<int32_t> graphics = {}, double diam = 2.0)
{
    auto* t = fresh<GCO_Dim2_Term_Symbol>();
    t->type = type;
    t->sub_type = sub_type;
    t->visible = 'y';
    t->length = length;
    t->diam = diam;
    t->angle = angle;
    t->position = Vec2{x, y};
    t->line_font = 1;
    t->line_density = 1;
    t->ngraphics = static_cast<int32_t>(graphics.size());
    t->graphics = ints_of(graphics);
    return t;
}

inline GCO_Text_Frame* frame(std::vector<int32_t> graphics = {}, int colour = 0)
{
    auto* f = fresh<GCO_Text_Frame>();
    f->colour = colour;
    f->line_font = 1;
    f->line_density = 1;
    f->ngraphics = static_cast<int32_t>(graphics.size());
    f->graphics = ints_of(graphics);
    return f;
}

// A score refers to one graphic by index, not to a list. The default is -1 because 0 is itself a
// valid index.
inline GCO_Text_Score* score(int type, int graphics = -1)
{
    auto* s = fresh<GCO_Text_Score>();
    s->type = type;
    s->line_font = 1;
    s->line_density = 1;
    s->graphics = graphics;
    return s;
}

// Takes over all the records passed in. Each count comes from the same vector as its array, so the
// two cannot disagree; an empty vector leaves a count of 0 and a null array.
inline GCO_Dimension2* dimension(const std::vector<Gco_char_block2*>& texts,
                                 const std::vector<GCO_Dim2_Graphics*>& graphics = {},
                                 const std::vector<GCO_Dim2_Term_Symbol*>& symbols = {},
                                 int dim_type = DIM2_LINEAR)
{
    auto* d = fresh<GCO_Dimension2>();
    d->record_type = 37;
    d->dim_type = dim_type;
    d->ntext = static_cast<int32_t>(texts.size());
    d->text = array_of(texts);
    d->ngraphics = static_cast<int32_t>(graphics.size());
    d->graphics = array_of(graphics);
    d->nsymbols = static_cast<int32_t>(symbols.size());
    d->term_symbols = array_of(symbols);
    return d;
}

inline GCO_Xhatch* xhatch(const std::vector<GCO_Dim2_Graphics*>& boundary,
                          const std::vector<std::pair<Vec2, Vec2>>& lines)
{
    auto* x = fresh<GCO_Xhatch>();
    x->record_type = 38;
    x->ngraphics = static_cast<int32_t>(boundary.size());
    x->graphics = array_of(boundary);
    // The line records are made one by one and their pointers gathered here, because array_of
    // needs the final number of items.
    std::vector<Xhatch_Line*> ls;
    for (const auto& [a, b] : lines) {
        auto* l = fresh<Xhatch_Line>();
        l->start = a;
        l->end = b;
        ls.push_back(l);
    }
    x->nlines = static_cast<int32_t>(ls.size());
    x->lines = array_of(ls);
    return x;
}

inline GCO_Point* point_record(double x, double y)
{
    auto* p = fresh<GCO_Point>();
    p->record_type = 1;
    p->x = x;
    p->y = y;
    return p;
}

// A string of one section through the (x, y) pairs.
inline GCO_String* string_record(const std::vector<double>& xy)
{
    // The pairs are widened to x, y, z triples with z left at 0: four values make two points and
    // six doubles. An odd value at the end is dropped, and npts is 16 bits wide, which limits a
    // section to 32767 points.
    auto* s = fresh<GCO_String>();
    s->record_type = 3;
    s->nsections = 1;
    s->sections = fresh<GCO_String_Section>();
    s->sections->npts = static_cast<int16_t>(xy.size() / 2);
    s->sections->points = static_cast<double*>(std::calloc(xy.size() / 2 * 3, sizeof(double)));
    for (size_t i = 0; i < xy.size() / 2; ++i) {
        s->sections->points[3 * i] = xy[2 * i];
        s->sections->points[3 * i + 1] = xy[2 * i + 1];
    }
    return s;
}

} // namespace dimension_fixture
