// A drawing dimension2 as an NX assorted parts dimension. Being the last resort of every
// dimension, it takes whatever the record holds: lists and indices read from the file are
// checked before use, and what cannot be drawn is left out with an error line and the write
// status set, so that the dimension is still made from the rest.
#include "nx/write/dimensions/assorted_dimension.h"

#include "addin/pmi/pmi_codes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/assorted_sets.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/drafting/text_preprocess.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

#include <climits>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace {

constexpr double RADIANS_PER_DEGREE = std::numbers::pi / 180.0;
constexpr int ANY_VARIANT = INT_MIN;
// The text preferences are set from the entity's own record, for no value, datum or site.
constexpr int TEXT_VALUE_INDEX = 0;
constexpr int TEXT_NO_DATUM = 0;
constexpr int TEXT_NO_SITE = 0;

struct Arrowhead_Rule {
    int symbol_type;
    int variant; // ANY_VARIANT: every variant
    int arrowhead;
};

// The first rule of the symbol's type and variant gives its arrowhead.
constexpr Arrowhead_Rule DRAWING_ARROWHEADS[] = {
    {TERM_NONE, ANY_VARIANT, NX_ARROWHEAD_NONE},
    {TERM_ARROW, TERM_OPEN, NX_ARROWHEAD_OPEN},
    {TERM_ARROW, ANY_VARIANT, NX_ARROWHEAD_CLOSED},
    {TERM_CROSS, ANY_VARIANT, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_X, ANY_VARIANT, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_SLASH, ANY_VARIANT, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_DOT, ANY_VARIANT, NX_ARROWHEAD_DOT},
    {TERM_CIRCLE, ANY_VARIANT, NX_ARROWHEAD_ORIGIN_SYMBOL},
    {TERM_TRIANGLE, ANY_VARIANT, NX_ARROWHEAD_FILLED},
};

// The dimension being drawn, the drawing corner its positions are taken from, and whether its
// frame graphics are left to the frame codes of its texts.
struct Source {
    GCO_Dimension2* d;
    int id;
    Vec2 corner;
    bool skip_frames = false;
};

void record_loss()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

int failed()
{
    print_error_message("Error creating non-associative UG dimension \n");
    record_loss();
    return -1;
}

// The graphics the symbol's list names, marked as drawn by its arrow. An entry naming no
// graphics entry of the dimension, or a list missing for its count, is skipped.
void mark_drawn(const Source& src, const GCO_Dim2_Term_Symbol& s, int symbol,
                std::vector<char>& drawn)
{
    if (s.ngraphics > 0 && s.graphics == nullptr) {
        print_error_message("Error - Dimension %d Symbol %d has no list of its %d graphics - list "
                            "skipped\n",
                            src.id, symbol, s.ngraphics);
        record_loss();
        return;
    }
    const int last = static_cast<int>(drawn.size()) - 1;
    for (int k = 0; k < s.ngraphics; ++k) {
        const int g = s.graphics[k];
        if (g < 0 || g > last) {
            print_error_message("Error - Dimension %d Symbol %d lists graphics %d outside 0 to %d "
                                "- entry skipped\n",
                                src.id, symbol, g, last);
            record_loss();
            continue;
        }
        drawn[g] = 1;
    }
}

bool all_finite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// NX takes no value that is not finite, and one such would cost the whole dimension.
bool finite_or_skipped(const Source& src, const char* what, int index,
                       std::initializer_list<double> values)
{
    if (all_finite(values)) return true;
    print_error_message("Error - Dimension %d %s %d has values that are not finite - skipped\n",
                        src.id, what, index);
    record_loss();
    return false;
}

// Every visible symbol with an arrowhead as an NX arrow; the others stay graphics. The flags
// say which graphics entries the arrows drew.
std::vector<char> add_arrows(const Source& src, Assorted_Sets& sets)
{
    const GCO_Dimension2& d = *src.d;
    std::vector<char> drawn(d.ngraphics > 0 ? d.ngraphics : 0, 0);
    for (int k = 0; k < d.nsymbols; ++k) {
        const GCO_Dim2_Term_Symbol* s = d.term_symbols != nullptr ? d.term_symbols[k] : nullptr;
        if (s == nullptr) {
            print_error_message("Error - Dimension %d Symbol %d missing - skipped\n", src.id, k);
            record_loss();
            continue;
        }
        if (s->visible != DRAFT_YES) continue;
        const int arrowhead = drawing_arrowhead_type(s->type, s->sub_type);
        if (arrowhead == NX_ARROWHEAD_AS_GRAPHICS) {
            print_warn_message("Warning - Dimension %d Symbol %d - processed as graphics\n", src.id,
                               k);
            continue;
        }
        const double x = s->position.x - src.corner.x, y = s->position.y - src.corner.y;
        const double angle = s->angle * RADIANS_PER_DEGREE;
        if (!finite_or_skipped(src, "Symbol", k, {x, y, angle})) continue;
        add_assorted_arrow(sets, arrowhead, x, y, angle);
        mark_drawn(src, *s, k, drawn);
    }
    return drawn;
}

// A line or an arc, less the drawing corner; other geometry cannot be drawn here.
void add_graphic(const Source& src, int index, const GCO_Dim2_Graphics& g, Assorted_Sets& sets)
{
    const Vec2 c = src.corner;
    if (g.sub_type == DIM2_GEOM_LINE) {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        const double x0 = l.start.x - c.x, y0 = l.start.y - c.y;
        const double x1 = l.end.x - c.x, y1 = l.end.y - c.y;
        if (finite_or_skipped(src, "Graphics", index, {x0, y0, x1, y1}))
            add_assorted_line(sets, x0, y0, x1, y1);
    } else if (g.sub_type == DIM2_GEOM_ARC) {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        const double x = a.origin.x - c.x, y = a.origin.y - c.y;
        if (finite_or_skipped(src, "Graphics", index, {x, y, a.radius, a.start_angle, a.end_angle}))
            add_assorted_arc(sets, x, y, a.radius, a.start_angle, a.end_angle);
    } else {
        print_error_message("Error - Invalid DIM2 Graphics subtype %d dimension %d\n", g.sub_type,
                            src.id);
        record_loss();
    }
}

// Every visible graphics entry no arrow drew.
void add_graphics(const Source& src, const std::vector<char>& drawn, Assorted_Sets& sets)
{
    const GCO_Dimension2& d = *src.d;
    for (int k = 0; k < d.ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d.graphics != nullptr ? d.graphics[k] : nullptr;
        if (g == nullptr) {
            print_error_message("Error - Dimension %d Graphics %d missing - skipped\n", src.id, k);
            record_loss();
            continue;
        }
        if (g->visible != DRAFT_YES || drawn[k]) continue;
        if (src.skip_frames && g->type == DIM2_ROLE_FRAME) continue;
        add_graphic(src, k, *g, sets);
    }
}

// Every text's rows, relative to the drawing corner. A text whose rows cannot be made is left
// out (reported there), so the dimension then shows its graphics without it.
void add_texts(const Source& src, Assorted_Sets& sets)
{
    const GCO_Dimension2& d = *src.d;
    for (int k = 0; k < d.ntext; ++k) {
        const Gco_char_block2* t = d.text != nullptr ? d.text[k] : nullptr;
        add_dim2_text_rows(sets, t, src.id, k, src.corner.x, src.corner.y,
                           nx_write_environment.debug);
    }
}

// The record's own preparation before its pieces are gathered.
void prepare(GCO_Data* slots, int count, const Source& src)
{
    if (nx_write_environment.debug) {
        print_debug_message("<DEBUG> - Dim in 'create_non_associative_dimension2_ug'\n");
        print_dimension2(src.d);
    }
    if (nx_write_settings.qex) adjust_prefix_origin(src.d);
    src.d->associative = DRAFT_NO;
    // The text preferences the dimension is made with; NX makes it with those in force when
    // they cannot be set.
    set_dimension2_text_ug(slots, count, src.id, TEXT_VALUE_INDEX, TEXT_NO_DATUM, TEXT_NO_SITE,
                           nullptr);
}

} // namespace

int drawing_arrowhead_type(int symbol_type, int symbol_variant)
{
    for (const Arrowhead_Rule& r : DRAWING_ARROWHEADS) {
        if (r.symbol_type != symbol_type) continue;
        if (r.variant == ANY_VARIANT || r.variant == symbol_variant) return r.arrowhead;
    }
    return NX_ARROWHEAD_AS_GRAPHICS;
}

void add_dim2_arrows_and_graphics(GCO_Dimension2* dimension, int id, Vec2 corner, bool skip_frames,
                                  Assorted_Sets& sets)
{
    if (dimension == nullptr) return;
    const Source src{dimension, id, corner, skip_frames};
    const std::vector<char> drawn = add_arrows(src, sets);
    add_graphics(src, drawn, sets);
}

int create_non_associative_dimension2_ug(GCO_Data* slots, int count, int id, int drawing,
                                         tag_t* tag)
{
    if (tag == nullptr) return failed();
    *tag = NULL_TAG;
    auto* d = slot_record<GCO_Dimension2>(slots, count, id, GCO_DIMENSION2);
    if (d == nullptr) {
        print_error_message("Error - Dimension %d is not a dimension2 entity\n", id);
        return failed();
    }
    d->associative = DRAFT_NO;
    const auto* sheet = slot_record<const GCO_Drawing>(slots, count, drawing, GCO_DRAWING);
    if (sheet == nullptr) {
        print_error_message("Error - Drawing %d of dimension %d is not a drawing entity\n", drawing,
                            id);
        return failed();
    }
    const Source src{d, id, sheet->extents.min_extent};
    prepare(slots, count, src);

    Assorted_Sets sets;
    add_dim2_arrows_and_graphics(d, id, src.corner, false, sets);
    add_texts(src, sets);

    const int status = create_assorted_object(sets, Assorted_Kind::dimension, tag);
    if (status != 0) report_uf_failure("UF_DRF_create_assortpart_dim", status);
    if (*tag == NULL_TAG) return failed();
    return 0;
}
