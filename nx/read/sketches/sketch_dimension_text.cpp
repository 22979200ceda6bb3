// A sketch dimension's text block styled from the drafting preferences the dimension was made
// with: one line of one sub-text, its size, spacing, colour, font and slant, and where the text
// stands against the dimension line.
#include <cstdio>
#include <cstring>
#include <numbers>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/sketches/sketches.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sket_reading.h"

namespace {

// The preferences read (indexes of UF_DRF_ask_preferences' arrays).
constexpr int PREF_TEXT_ORIENTATION = 9;
constexpr int PREF_TEXT_COLOUR = 78;
constexpr int PREF_TEXT_FONT = 79;
constexpr int PREF_TEXT_DENSITY = 80;
constexpr int PREF_TEXT_ANGLE = 3; // degrees
constexpr int PREF_TEXT_TO_DIM_LINE = 6;
constexpr int PREF_TEXT_HEIGHT = 32;
constexpr int PREF_TEXT_WIDTH_FACTOR = 33; // of the height
constexpr int PREF_CHAR_SPACING = 34;
constexpr int PREF_LINE_SPACING = 35;
// NX's spacing factors against the neutral model's.
constexpr double LINE_SPACING_SCALE = 1.5;
constexpr double CHAR_SPACING_SCALE = 1.333;
// Densities kept as NX gives them; any other is normal.
constexpr int TEXT_DENSITY_HEAVY = 2;
constexpr int TEXT_DENSITY_THIN = 3;
// NX's kanji font, and the name the neutral model knows it by.
constexpr const char* NX_KANJI_FONT = "kanji";
constexpr const char* ZID_KANJI_FONT = "KANJ";
constexpr int SLANT_REAL = 0; // of uf5523's reals
constexpr char TEXT_LEFT_TO_RIGHT = 'l';

// Where the text stands by NX's text orientation preference.
struct Text_Orientation {
    int preference;
    int relative_to;
    int text_orientation;
    bool at_distance; // text_to_dim_line_dist from the preference
};
constexpr int DIM2_TEXT_HORIZONTAL = 1; // or aligned
constexpr int DIM2_TEXT_VERTICAL = 2;   // or perpendicular
constexpr int DIM2_TEXT_BY_ANGLE = 3;
constexpr Text_Orientation TEXT_ORIENTATIONS[] = {
    {1, DIM2_ORIENT_SCREEN, DIM2_TEXT_HORIZONTAL, false},
    {2, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_HORIZONTAL, false},
    {3, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_HORIZONTAL, true},
    {4, DIM2_ORIENT_SCREEN, DIM2_TEXT_BY_ANGLE, false},
    {5, DIM2_ORIENT_DIM_LINE, DIM2_TEXT_VERTICAL, false},
};

struct Dimension_Preferences {
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "";
    char diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
};

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// The name of the font in the display part's font table into the sub-text (a bounded copy);
// the field keeps what it holds when NX cannot name the font.
void set_font_name(GCO_Dim2_Subtext_Params* p)
{
    tag_t table = NULL_TAG;
    UF_OBJ_cycle_objs_in_part(UF_PART_ask_display_part(), UF_font_table_type, &table);
    char* name = nullptr;
    if (table == NULL_TAG || UF_UGFONT_ask_font_name(table, p->font_id, &name) != 0 ||
        name == nullptr) {
        UF_free(name);
        return;
    }
    const char* given = std::strcmp(name, NX_KANJI_FONT) == 0 ? ZID_KANJI_FONT : name;
    std::snprintf(p->font_name, sizeof p->font_name, "%s", given);
    UF_free(name);
}

double slant()
{
    int integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double reals[NX_TEXT_PARAMETER_REALS] = {};
    if (report_uf_failure("Failure to ask text parameters", uf5523(integers, reals)) != 0) return 0;
    return radians(reals[SLANT_REAL]);
}

void style_subtext(GCO_Dim2_Subtext* s, const Dimension_Preferences& p)
{
    s->nline = 1;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    GCO_Dim2_Subtext_Params& q = s->params;
    q.height = p.reals[PREF_TEXT_HEIGHT];
    q.width = p.reals[PREF_TEXT_WIDTH_FACTOR] * q.height;
    q.line_spacing = p.reals[PREF_LINE_SPACING] * LINE_SPACING_SCALE;
    q.inter_char_spacing = p.reals[PREF_CHAR_SPACING] * CHAR_SPACING_SCALE;
    q.colour = ug_colour_to_rgb(p.integers[PREF_TEXT_COLOUR]);
    q.font_id = p.integers[PREF_TEXT_FONT];
    const int density = p.integers[PREF_TEXT_DENSITY];
    q.text_density = density == TEXT_DENSITY_HEAVY || density == TEXT_DENSITY_THIN
                         ? density
                         : LINE_DENSITY_NORMAL;
    q.slant = slant();
    set_font_name(&q);
}

void orient_block(Gco_char_block2* b, const Dimension_Preferences& p)
{
    const Text_Orientation* found = &TEXT_ORIENTATIONS[0];
    for (const Text_Orientation& o : TEXT_ORIENTATIONS)
        if (o.preference == p.integers[PREF_TEXT_ORIENTATION]) found = &o;
    b->orientation_relative_to = found->relative_to;
    b->text_orientation = found->text_orientation;
    b->text_to_dim_line_dist = found->at_distance ? p.reals[PREF_TEXT_TO_DIM_LINE] : 0.0;
}

} // namespace

void set_sketch_dimension_text_ug(GCO_Dimension2* dimension, tag_t dimension_tag)
{
    if (dimension == nullptr || dimension->ntext < 1 || dimension->text == nullptr ||
        dimension->text[0] == nullptr)
        return;
    Gco_char_block2* b = dimension->text[0];
    Dimension_Preferences p;
    if (report_uf_failure("Failure to ask dimension preferences",
                          UF_DRF_ask_object_preferences(dimension_tag, p.integers, p.reals,
                                                        p.radius, p.diameter)) != 0)
        return;
    // A block styled before keeps its one sub-text, restyled.
    if (b->stxt == nullptr || b->nstxt < 1 || b->stxt[0] == nullptr) {
        gco_free(b->stxt);
        b->nstxt = 0;
        b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
        if (b->stxt == nullptr) return;
        b->stxt[0] = create_dim2_subtext(GCO_MODE_EMPTY);
        if (b->stxt[0] == nullptr) return;
        b->nstxt = 1;
    }
    b->nlines = 1;
    b->params.proportional = DRAFT_NO;
    b->params.mirror = DRAFT_NO;
    b->params.direction = TEXT_LEFT_TO_RIGHT;
    b->params.base_angle = radians(p.reals[PREF_TEXT_ANGLE]);
    style_subtext(b->stxt[0], p);
    orient_block(b, p);
}
