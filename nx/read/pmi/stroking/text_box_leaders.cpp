// Leaders from a model point to an annotation's text box or text origin.
#include "nx/read/pmi/stroking/text_box_leaders.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "maths/vecmath.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

// A drawn leader has no line width of its own.
constexpr double LEADER_LINE_WIDTH = -1.0;
// A roughness record's stub shorter than this is sized from its texts.
constexpr double ROUGHNESS_STUB_MIN = 0.01;
constexpr double ROUGHNESS_STUB_NONE = 1e-5;
// The sub-texts a roughness stub is sized by.
constexpr int ROUGHNESS_STUB_TEXTS = 3;
// Of a stub, the part on the leader's side of where it starts.
constexpr double STUB_LEADER_SHARE = 0.75;
constexpr double STUB_FAR_SHARE = 0.25;
constexpr int TEXT_BOX_SIDE_LEFT = 1;

const GCO_Dim2_Subtext* first_subtext(const GCO_Dimension2* d)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr || d->text[0] == nullptr) return nullptr;
    const Gco_char_block2* t = d->text[0];
    if (t->nstxt < 1 || t->stxt == nullptr) return nullptr;
    return t->stxt[0];
}

// What both builders decide before drawing.
struct Leader_Plan {
    Vec2 start, end;
    bool stub = false;
    Vec2 stub_start, stub_end;
    double arrow = 0; // 0: none
    int colour = 0, line_font = 0;
};

double arrow_size_of(const GCO_Dim2_Subtext& s, double arrow_size)
{
    const double b = arrow_size < 0 ? s.params.height / 2 : arrow_size;
    return std::fabs(b) < LEADER_ARROW_MIN ? 0.0 : b;
}

// The stub's length, 0 for none.
double stub_length(const GCO_Dimension2& d, const GCO_Dim2_Subtext& s, double stub)
{
    if (d.dim_type != DIM2_KIND_ROUGHNESS) return stub > LEADER_STUB_MIN ? stub : 0.0;
    if (stub >= ROUGHNESS_STUB_MIN) return stub;
    const Gco_char_block2* t = d.text[0];
    int longest = 0;
    for (int i = 0; i < std::min(t->nstxt, ROUGHNESS_STUB_TEXTS); ++i) {
        const GCO_Dim2_Subtext* k = t->stxt[i];
        if (k != nullptr && k->string != nullptr) longest = std::max(longest, k->string->nchars);
    }
    const double a = longest * s.params.width;
    return a < ROUGHNESS_STUB_NONE ? 0.0 : a;
}

// The model point in the text plane: the transpose of the orient (its columns the plane's axes).
Vec2 in_text_plane(const Gco_char_block2& t, const double point[3])
{
    const Mat3& m = t.orient;
    Vec2 p{};
    p.x = m.m[0][0] * point[0] + m.m[1][0] * point[1] + m.m[2][0] * point[2];
    p.y = m.m[0][1] * point[0] + m.m[1][1] * point[1] + m.m[2][1] * point[2];
    return p;
}

Leader_Plan plan_start(const GCO_Dimension2& d, const GCO_Dim2_Subtext& s, const double point[3],
                       double arrow_size, int line_font)
{
    Leader_Plan plan;
    plan.start = in_text_plane(*d.text[0], point);
    plan.arrow = arrow_size_of(s, arrow_size);
    plan.colour = s.params.colour;
    plan.line_font = line_font;
    return plan;
}

GCO_Dim2_Graphics* new_line(const Leader_Plan& plan, Vec2 start, Vec2 end)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    g->type = DIM2_ROLE_LEADER;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = {start, end};
    g->visible = DRAFT_YES;
    g->colour = plan.colour;
    g->line_font = plan.line_font;
    g->line_density = LINE_DENSITY_NORMAL;
    g->line_width = LEADER_LINE_WIDTH;
    return g;
}

// The arrow at the leader's start, pointing back along it from the text.
GCO_Dim2_Term_Symbol* new_arrow(const Leader_Plan& plan, int leader)
{
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return nullptr;
    double d =
        std::atan2(plan.start.y - plan.end.y, plan.start.x - plan.end.x) * 180.0 / std::numbers::pi;
    if (d < 0) d += 360.0;
    s->type = TERM_ARROW;
    s->sub_type = TERM_CLOSED;
    s->assoc_graphics = leader;
    s->location = TERM_AT_START;
    s->visible = DRAFT_YES;
    s->length = s->diam = plan.arrow;
    s->angle = 180.0 + d;
    s->symbol_in = TERM_POINTS_IN;
    s->colour = s->int_colour = plan.colour;
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->line_width = LEADER_LINE_WIDTH;
    s->position = plan.start;
    return s;
}

struct Leader_Parts {
    GCO_Dim2_Graphics* leader = nullptr;
    GCO_Dim2_Graphics* stub = nullptr;
    GCO_Dim2_Term_Symbol* arrow = nullptr;
    int32_t* arrow_index = nullptr;
};

void free_parts(Leader_Parts* p)
{
    free_dim2_graphics(&p->leader);
    free_dim2_graphics(&p->stub);
    gco_free(p->arrow);
    gco_free(p->arrow_index);
}

// Room for them all before any is added: memory running out leaves the record as it was.
bool make_parts(const Leader_Plan& plan, GCO_Dimension2* d, Leader_Parts* p)
{
    if (!grow_dim2_graphics(d, plan.stub ? 2 : 1)) return false;
    p->leader = new_line(plan, plan.start, plan.end);
    if (p->leader == nullptr) return false;
    if (plan.stub && (p->stub = new_line(plan, plan.stub_start, plan.stub_end)) == nullptr)
        return false;
    if (plan.arrow == 0.0) return true;
    auto* symbols = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    if (symbols == nullptr) return false;
    d->term_symbols = symbols;
    p->arrow = new_arrow(plan, d->ngraphics);
    p->arrow_index = static_cast<int32_t*>(gco_calloc(1, sizeof(int32_t)));
    return p->arrow != nullptr && p->arrow_index != nullptr;
}

int add_leader(const Leader_Plan& plan, GCO_Dimension2* d, GCO_Data* gco_data, int gco_id)
{
    Leader_Parts p;
    if (!make_parts(plan, d, &p)) {
        free_parts(&p);
        return -1;
    }
    if (p.arrow != nullptr) {
        p.arrow_index[0] = d->nsymbols;
        p.leader->nsymbols = 1;
        p.leader->term_symbols = p.arrow_index;
        d->term_symbols[d->nsymbols++] = p.arrow;
    }
    d->graphics[d->ngraphics++] = p.leader;
    if (p.stub != nullptr) d->graphics[d->ngraphics++] = p.stub;
    gco_data[gco_id].entity = d;
    return 0;
}

bool arguments_usable(const GCO_Dimension2* d, const double point[3], const GCO_Data* gco_data,
                      int gco_id)
{
    return first_subtext(d) != nullptr && point != nullptr && gco_data != nullptr && gco_id >= 0 &&
           d->ngraphics >= 0 && d->nsymbols >= 0;
}

// NX's box without a side, sized from sub-text 0 (a record that has graphics only).
bool box_from_subtext(const Gco_char_block2& t, double* length, double* height)
{
    if (t.nstxt < 1 || t.stxt == nullptr || t.stxt[0] == nullptr) return false;
    const GCO_Dim2_Subtext& s = *t.stxt[0];
    const int chars = s.string != nullptr ? s.string->nchars : 0;
    *height = s.params.height * s.params.line_spacing;
    *length = chars * s.params.width * s.params.inter_char_spacing;
    return std::fabs(*length) >= TEXT_BOX_MIN_SIZE && std::fabs(*height) >= TEXT_BOX_MIN_SIZE;
}

} // namespace

int get_annotation_extenst(tag_t annotation, const GCO_Dimension2* record,
                           double extents[TEXT_BOX_VALUES])
{
    if (record == nullptr || extents == nullptr || record->ntext < 1 || record->text == nullptr ||
        record->text[0] == nullptr)
        return -1;
    const Gco_char_block2& t = *record->text[0];
    double p[3] = {0, 0, 0}, length = 0, height = 0;
    const int status = UF_DRF_ask_annotation_text_box(annotation, p, &length, &height);
    if (nx_read_debugging())
        report_uf_failure("calling UF_DRF_ask_annotation_text_box (get_annotation_extenst)",
                          status);
    if (status != 0) return -1;
    print_debug_message("INFO : text box origin (%f %f %f), box_height = %f, box_length = %f\n",
                        p[0], p[1], p[2], height, length);
    if (record->ngraphics > 0 &&
        (std::fabs(length) < TEXT_BOX_MIN_SIZE || std::fabs(height) < TEXT_BOX_MIN_SIZE) &&
        !box_from_subtext(t, &length, &height))
        return -1;
    const Vec2 ul = in_text_plane(t, p);
    const double a = t.params.base_angle;
    const Vec2 l{length * std::cos(a), length * std::sin(a)};
    const Vec2 h{height * std::sin(a), -height * std::cos(a)};
    const Vec2 corners[4] = {{ul.x + h.x, ul.y + h.y},
                             {ul.x + h.x + l.x, ul.y + h.y + l.y},
                             ul,
                             {ul.x + l.x, ul.y + l.y}};
    for (int k = 0; k < 4; ++k) {
        extents[2 * k] = corners[k].x;
        extents[2 * k + 1] = corners[k].y;
    }
    return 0;
}

int add_dim2_leader_to_text_box(GCO_Dimension2* dimension2, const double point[3], double stub,
                                double arrow_size, int line_font, int side,
                                const double box[TEXT_BOX_VALUES], GCO_Data* gco_data, int gco_id)
{
    if (!arguments_usable(dimension2, point, gco_data, gco_id) || box == nullptr) return -1;
    const GCO_Dim2_Subtext& s = *first_subtext(dimension2);
    Leader_Plan plan = plan_start(*dimension2, s, point, arrow_size, line_font);
    const Gco_char_block2& t = *dimension2->text[0];
    if (dimension2->dim_type == DIM2_KIND_ROUGHNESS)
        plan.end = {t.origin.x, t.origin.y};
    else
        plan.end = {side == TEXT_BOX_SIDE_LEFT ? box[0] : box[2], (box[1] + box[7]) / 2};
    const double a = stub_length(*dimension2, s, stub);
    if (a > 0) {
        plan.stub = true;
        plan.stub_start = plan.end;
        plan.end.x += side == TEXT_BOX_SIDE_LEFT ? -STUB_LEADER_SHARE * a : STUB_LEADER_SHARE * a;
        plan.stub_end = plan.end;
    }
    return add_leader(plan, dimension2, gco_data, gco_id);
}

int add_dim2_leader_to_text_origin(GCO_Dimension2* dimension2, const double point[3], double stub,
                                   double arrow_size, int line_font, GCO_Data* gco_data, int gco_id)
{
    if (!arguments_usable(dimension2, point, gco_data, gco_id)) return -1;
    const GCO_Dim2_Subtext& s = *first_subtext(dimension2);
    Leader_Plan plan = plan_start(*dimension2, s, point, arrow_size, line_font);
    const Gco_char_block2& t = *dimension2->text[0];
    plan.end = {t.origin.x, t.origin.y};
    const double a = stub_length(*dimension2, s, stub);
    if (a > 0) {
        plan.stub = true;
        const double ox = t.origin.x;
        // The stub crosses the origin; the leader meets it on the point's side.
        const bool point_left = ox > plan.start.x;
        plan.end.x = point_left ? ox - STUB_LEADER_SHARE * a : ox + STUB_FAR_SHARE * a;
        plan.stub_start = {point_left ? ox + STUB_FAR_SHARE * a : ox - STUB_LEADER_SHARE * a,
                           t.origin.y};
        plan.stub_end = plan.end;
    }
    return add_leader(plan, dimension2, gco_data, gco_id);
}
