/*
 * Turns one draw text of a model into a GCO_Dimension2 placed in the slot at *num_ents.
 * dr_cat_draw_text reads the general data and chooses by text kind: plain text goes to
 * dr_cat_text, a note to dr_cat_note, which runs dr_cat_text first and then adds leader lines and
 * their end symbols. dr_cat_text builds a single character block, adding sub-texts from 1 upwards
 * while a Text_Layout carries the running offset from one to the next, so their order matters. A
 * failure frees what was built, and the slot count moves only on success.
 */
#include "catia4/read/drafting/draw_texts.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/kanji.h"
#include "catia4/read/drafting/text_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// Divided by units_factor where it is used, unlike the text sizes, which are divided by the
// drawing's scale.
constexpr double TEXT_LINE_WIDTH = 0.2;
constexpr int FONT_KIND_BY_NAME = 6;
constexpr int FONT_NUMBER_NONE = -1;
constexpr int KANJI_PREFIX = 4;
// The values of ityptx that are told apart. Only TEXT_NOTE and TEXT_PLAIN are converted; the
// others give a warning and the entity fails with -1.
enum Text_Kind : int {
    TEXT_NOTE = 0,
    TEXT_PLAIN = 1,
    TEXT_GDT_FEATURE = 2,
    TEXT_DATUM_TARGET = 3,
    TEXT_FIELD = 4,
    TEXT_NODE = 5
};

// An equality, not a threshold: a debug level above DRAFT_DEBUG_STEPS does not print these lines.
bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// Degrees brought to the readable side: 0 to 90 or 270 to 360.
double readable_degrees(double a)
{
    // An angle within a degree of a full turn counts as level: 359.5 gives 0, not a slight tilt.
    // An angle just above 0, such as 0.5, is left as it is.
    if (std::fabs(360.0 - a) < 1.0) a = 0.0;
    if (a > 360.0)
        a -= 360.0;
    else if (a < 0.0)
        a += 360.0;
    // Text that would read upside down is turned by half a turn: 135 becomes 315, 200 becomes 20
    // and 180 becomes 0. Exactly 90 and exactly 270 stay.
    if (a > 90.0) {
        if (a < 180.0)
            a += 180.0;
        else if (a < 270.0)
            a -= 180.0;
    }
    return a;
}

// The ranks of a justification: left or bottom, centre or middle, right or top.
enum Justification_Rank : int { RANK_FIRST = 1, RANK_CENTRE = 2, RANK_LAST = 3 };

// A rank other than centre or last, 0 included, falls back to left.
char justification_of(int iusth)
{
    return iusth == RANK_CENTRE ? 'c' : iusth == RANK_LAST ? 'r' : 'l';
}

// The same fallback as for the horizontal rank: an unknown value gives bottom.
char vjustification_of(int iustv)
{
    return iustv == RANK_CENTRE ? 'm' : iustv == RANK_LAST ? 't' : 'b';
}

// Only the first four characters count, so a longer name that starts with either prefix matches
// too.
bool is_kanji_font(const char* font)
{
    return std::strncmp(font, "KANK", KANJI_PREFIX) == 0 ||
           std::strncmp(font, "KANJ", KANJI_PREFIX) == 0;
}

// Where the next sub-text of the block goes.
struct Text_Layout {
    // Built by new_text_block and filled by add_subtext. dr_cat_text frees it on failure or hands
    // it to the dimension.
    Gco_char_block2* block = nullptr;
    Text_Settings settings;
    // Used as a divisor, so it must not be 0; drawing_scale sees to that.
    double scale = 1.0; // of the drawing of the plane
    double xlinsp = 0.0;
    // previous_line -1 means that no sub-text has been placed yet. line_count is the zero-based
    // line reached, so the first sub-text brings it from -1 to 0.
    int previous_line = -1, line_count = -1;
    // Offset from a sub-text's own point to its origin: dx is added to x, but dy is subtracted
    // from y, so a positive dy moves down.
    double dx = 0.0, dy = 0.0;
    int colour = 0;
};

// The characters of the sub-text into its string; the width divisor.
int set_characters(GCO_Dim2_Subtext* t, Draw_Subtext& s, const char* font)
{
    // What the character count is divided by to get the advance along the line: 2 for a kanji
    // font, otherwise 1.
    int divisor = 1;
    // The font is tested before the mainframe flag, so kanji text never goes through the EBCDIC
    // conversion. Either conversion works in place and has to come before the characters are
    // mapped to codes.
    if (is_kanji_font(font)) {
        convert_kanji_text_v4(s.ltext, s.nbchar);
        divisor = 2;
    } else if (mainframe_model == 1) {
        convert_ebcdic_ascii(s.ltext, s.nbchar, 0);
    }
    // At least one element is asked for, because calloc of zero elements may return null and an
    // empty sub-text would then look like a lack of memory.
    int32_t* codes =
        static_cast<int32_t*>(std::calloc(s.nbchar > 0 ? s.nbchar : 1, sizeof(int32_t)));
    if (codes != nullptr && t->string != nullptr) {
        map_text_chars_by_font(FONT_KIND_BY_NAME, s.ltext, s.nbchar, FONT_NUMBER_NONE, font, codes);
        // The string's earlier array is released before the new one takes its place; from here the
        // string holds codes.
        std::free(t->string->gco_chars);
        t->string->gco_chars = codes;
        t->string->nchars = s.nbchar;
    } else {
        // Without memory or a string, the sub-text keeps the string it was created with. The
        // divisor is still returned, so placement of the sub-texts that follow does not change.
        std::free(codes);
    }
    return divisor;
}

void set_parameters(GCO_Dim2_Subtext* t, const Draw_Subtext& s, const Text_Layout& layout,
                    const char* font)
{
    t->nline = s.numlin;
    t->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // Sizes are divided by the drawing's scale: a height of 3 at scale 0.5 is stored as 6.
    t->params.height = s.size[0] / layout.scale;
    t->params.width = s.size[1] / layout.scale;
    t->params.slant = s.slant * PI / 180.0;
    // A text of no height has no line pitch of its own: its lines follow one another.
    t->params.line_spacing = t->params.height != 0.0 ? 1.0 + layout.xlinsp / t->params.height : 1.0;
    t->params.inter_char_spacing = s.cspa1;
    t->params.colour = layout.colour;
    // No font number is given: the font is identified by font_name alone.
    t->params.font_id = FONT_NUMBER_NONE;
    std::snprintf(t->params.font_name, sizeof t->params.font_name, "%s", font);
    t->params.text_density = DIM2_DENSITY_SPECIFIED;
    t->params.text_width = TEXT_LINE_WIDTH / units_factor;
}

// Sub-text l: placed on its line, after the sub-texts before it on that line.
bool add_subtext(int model, int entity, int l, Text_Layout& layout)
{
    GCO_Dim2_Subtext* t = create_dim2_subtext(GCO_MODE_EMPTY);
    if (t == nullptr) return false;
    Gco_char_block2* b = layout.block;
    // Hooked into the block before anything is read, so that on a later failure the caller has
    // only the block to free. The array has room for nstext pointers and each call adds one.
    b->stxt[b->nstxt++] = t;
    Draw_Subtext s;
    int ier = 0;
    cirdts(model, entity, l, &s, &ier);
    if (trace()) {
        print_debug_message("Debug: cirdts - mnum %d jent %d, l %d, numlin %d, nbchar %d, ltext[0] "
                            "%c, pt1 %f %f, ang %f, icset1 %d, size[] %f,%f, cspa1 %f, slant %f\n",
                            model, entity, l, s.numlin, s.nbchar, s.ltext[0], s.pt1[0], s.pt1[1],
                            s.ang, s.icset1, s.size[0], s.size[1], s.cspa1, s.slant);
        print_debug_message("Debug: cirdts returned nbchar %d\n", s.nbchar);
    }
    // A sub-text the record does not hold fails the text: nothing of it is made up.
    if (ier != 0) return false;
    const double a = readable_degrees(s.ang) * PI / 180.0;
    // The first sub-text sets the angle of the whole block; later ones use their own angle only
    // for their placement.
    if (l == 1) b->params.base_angle = a;
    // icset1 counts from 1, so 1 to 4 select fonts 0 to 3. Any other value gives four blanks,
    // which also means the text is not treated as kanji.
    const char* font =
        s.icset1 >= 1 && s.icset1 <= 4 ? layout.settings.fonts[s.icset1 - 1] : "    ";
    // Has to come before the line step below, which reads the height and line spacing stored here.
    set_parameters(t, s, layout, font);
    if (s.numlin != layout.previous_line) {
        // Line numbers come from the file: the step between them is taken in 64 bits and the
        // count held below the int range, so a wild number cannot overflow it.
        const long long step =
            layout.previous_line == -1
                ? 1
                : std::llabs(static_cast<long long>(s.numlin) - layout.previous_line);
        // The step is an absolute difference, so line numbers 1, 1, 3 give counts 0, 0, 2: a
        // repeated number stays on its line and a skipped number leaves a gap.
        layout.line_count = static_cast<int>(
            std::min<long long>(layout.line_count + step, std::numeric_limits<int>::max() - 1));
        // Height times spacing is height plus xlinsp: height 2, xlinsp 1 and line_count 2 give 1.5
        // * 2 * 2 = 6. At angle 0 this makes dx 0 and dy 6. Both offsets are overwritten, which
        // also drops the advance gathered along the line before.
        const double d = t->params.line_spacing * layout.line_count * t->params.height;
        layout.dx = d * std::sin(a);
        layout.dy = d * std::cos(a);
    }
    layout.previous_line = s.numlin;
    t->origin = Vec2{s.pt1[0] + layout.dx, s.pt1[1] - layout.dy};
    // The block's origin is that of its first sub-text, with z at 0.
    if (l == 1) b->origin = Vec3{t->origin.x, t->origin.y, 0.0};
    if (trace()) print_debug_message("Debug: using text font icset %d %s\n", s.icset1, font);
    const int divisor = set_characters(t, s, font);
    // Along the line: the origin moves in the text's direction.
    const double w = s.nbchar * t->params.width / divisor;
    layout.dx += w * std::cos(a);
    layout.dy -= w * std::sin(a);
    return true;
}

// nstext must be above 0, which dr_cat_text checks first. The pointers start out null and nothing
// is left allocated when null is returned.
Gco_char_block2* new_text_block(int nstext)
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(nstext, sizeof(GCO_Dim2_Subtext*)));
    if (b->stxt == nullptr) {
        free_dimension2_text(&b);
        return nullptr;
    }
    b->text_type = DIM2_TEXT_SIMPLE;
    b->params.proportional = DRAFT_NO;
    b->params.mirror = DRAFT_NO;
    b->params.direction = 'l';
    b->params.horiz_just = 'l';
    b->orient = Mat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    b->orientation_relative_to = DIM2_ORIENT_VIEW;
    b->text_orientation = DIM2_TEXT_BY_ANGLE;
    return b;
}

// Gives 1 when no drawing is found for the plane or when its scale is 0, so callers can divide by
// the result.
double drawing_scale(const GCO_Data* slots, int start, int bpln)
{
    const int drawing = find_drawing_gco(slots, start, bpln);
    const double scale =
        drawing >= 0 ? static_cast<const GCO_Drawing*>(slots[drawing].entity)->scale : 1.0;
    return scale != 0.0 ? scale : 1.0;
}

void read_settings(int model, Text_Layout& layout)
{
    if (trace()) print_debug_message("Debug: calling cinrgc - mnum %d\n", model);
    int ier = 0;
    cinrgc(model, &layout.settings, &ier);
    const Text_Settings& t = layout.settings;
    if (debug_level > DRAFT_DEBUG_DUMPS)
        print_debug_message("Debug: cinrgc - mnum %d ivisu %d symang %f symlen %f\n", model,
                            t.ivisu, t.symang, t.symlen);
    if (trace())
        for (int k = 0; k < 4; ++k)
            print_debug_message("Debug: font name %d is %s\n", k, t.fonts[k]);
}

bool append_block(GCO_Dimension2* d, Gco_char_block2* b)
{
    void* grown =
        std::realloc(d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(Gco_char_block2*));
    // When realloc fails, the old array is still valid and still held by d, and b remains the
    // caller's to free.
    if (grown == nullptr) return false;
    d->text = static_cast<Gco_char_block2**>(grown);
    d->text[d->ntext++] = b;
    // Only the first block sets the dimension's angle, turned back into degrees. Any change to
    // base_angle must therefore be made before this call.
    if (d->ntext == 1) d->dim_angle = b->params.base_angle * 180.0 / PI;
    return true;
}

} // namespace

// Adds one block to d and returns 0, or -1 with d's text as it was. view_angle is in degrees;
// layer and usage serve only the debug output.
int dr_cat_text(int model, int entity, int layer, int usage, double view_angle, int bpln,
                int colour, int start, GCO_Data* slots, GCO_Dimension2* d)
{
    if (debug_level == DRAFT_DEBUG_INNER)
        print_debug_message(
            "Debug: in dr_cat_text mnum %d,jent %d, layer %d, usage %d, ingco %d,bpln %d\n", model,
            entity, layer, usage, start, bpln);
    Text_Layout layout;
    layout.scale = drawing_scale(slots, start, bpln);
    layout.colour = colour;
    read_settings(model, layout);
    if (trace()) print_debug_message("Debug: calling cirdtg - mnum %d\n", model);
    Draw_Text_General g;
    int ier = 0;
    cirdtg(model, entity, &g, &ier);
    if (trace()) {
        print_debug_message("Debug: cirdtg - mnum %d jent %d ityptx %d iboxed %d nstext %d ipar %d "
                            "pt %f %f ang %f istand %d xlinsp %f iustv %d iusth %d\n",
                            model, entity, g.ityptx, g.iboxed, g.nstext, g.ipar, g.pt[0], g.pt[1],
                            g.ang, g.istand, g.xlinsp, g.iustv, g.iusth);
        print_debug_message("Debug: returned nstext %d\n", g.nstext);
    }
    if (g.nstext <= 0) return -1;
    layout.block = new_text_block(g.nstext);
    if (layout.block == nullptr) {
        print_warn_message("Warning: mallocing memory for text\n");
        return -1;
    }
    // Must be set before the loop, since each sub-text's line spacing is worked out from it.
    layout.xlinsp = g.xlinsp;
    for (int l = 1; l <= g.nstext; ++l)
        if (!add_subtext(model, entity, l, layout)) {
            free_dimension2_text(&layout.block);
            return -1;
        }
    Gco_char_block2* b = layout.block;
    // line_count is zero-based, so one is added: a last count of 2 gives 3 lines, skipped ones
    // included.
    b->nlines = layout.line_count + 1;
    b->params.justification = justification_of(g.iusth);
    b->params.vjustification = vjustification_of(g.iustv);
    // Done before append_block, which copies the base angle into dim_angle for the first block.
    if (g.istand == 1) b->params.base_angle -= view_angle * PI / 180.0;
    if (!append_block(d, b)) {
        free_dimension2_text(&b);
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- notes

namespace {

constexpr double LEADER_THICKNESS = 0.2;
constexpr double NOTE_ARROW_LENGTH = 3.0, NOTE_ARROW_DIAMETER = 2.0;
enum { SYMBOL_ARROW = 1, SYMBOL_CIRCLE = 2, SYMBOL_NONE = 3 };

// A value of isymb other than arrow or circle still yields a symbol, but of type TERM_NONE. The
// angle is in degrees.
GCO_Dim2_Term_Symbol* note_arrow(int isymb, int colour, const double at[2], double angle)
{
    GCO_Dim2_Term_Symbol* t =
        static_cast<GCO_Dim2_Term_Symbol*>(std::calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (t == nullptr) return nullptr;
    t->type = isymb == SYMBOL_ARROW ? TERM_ARROW : isymb == SYMBOL_CIRCLE ? TERM_CIRCLE : TERM_NONE;
    t->sub_type = isymb == SYMBOL_ARROW    ? TERM_OPEN
                  : isymb == SYMBOL_CIRCLE ? TERM_CLOSED
                                           : TERM_VARIANT_NONE;
    t->location = TERM_LOCATION_START;
    t->visible = DRAFT_YES;
    t->length = NOTE_ARROW_LENGTH / units_factor;
    t->diam = NOTE_ARROW_DIAMETER / units_factor;
    t->angle = angle;
    t->colour = colour;
    t->line_font = LINE_FONT_SOLID;
    t->line_width = LEADER_THICKNESS;
    t->position = Vec2{at[0], at[1]};
    return t;
}

// Draws one straight line and passes on the result of dr_cat_dim_grapics, which side_leaders needs
// for attaching the symbol; a negative value is taken as failure.
int leader(GCO_Dimension2* d, int colour, const double from[2], const double to[2])
{
    const double p[6] = {from[0], from[1], to[0], to[1], 0.0, 0.0};
    return dr_cat_dim_grapics(DIM2_ROLE_LEADER, LEADER_THICKNESS, colour, TEXTURE_SOLID,
                              PLOT_LINEAR, p, &d->ngraphics, &d->graphics);
}

// The leaders of one side from its anchor, each from the end of the one
// before; an arrow at the last end.
void side_leaders(GCO_Dimension2* d, const Note_Geometry& g, int first, int count,
                  const double anchor[2], int colour)
{
    double from[2] = {anchor[0], anchor[1]};
    int last = -1;
    for (int i = first; i < first + count; ++i) {
        const double to[2] = {g.ends[2 * i], g.ends[2 * i + 1]};
        last = leader(d, colour, from, to);
        // Not advanced after the last leader, so that from still holds that leader's start when
        // the angle is computed.
        if (i + 1 < first + count) {
            from[0] = to[0];
            from[1] = to[1];
        }
    }
    if (count <= 0 || last < 0) return;
    // ends holds x, y pairs with the left side first: with 2 left and 1 right, the right side has
    // first = 2 and its last end is at ends[4] and ends[5].
    const double* end = &g.ends[2 * (first + count - 1)];
    // Half a turn is added so that the angle points from the end back along the leader: a leader
    // from (0, 0) to (10, 0) gives 180.
    const double angle = 180.0 + std::atan2(end[1] - from[1], end[0] - from[0]) * 180.0 / PI;
    add_dim_term_symbol(d, note_arrow(g.isymb, colour, end, angle), last);
}

void trace_note(const Note_Geometry& g)
{
    print_debug_message("Debug: note geom : isymb %d, naleft %d, naright %d\n", g.isymb, g.naleft,
                        g.naright);
    print_debug_message("                : ptleft  %f %f\n", g.ptleft[0], g.ptleft[1]);
    print_debug_message("                : ptright %f %f\n", g.ptright[0], g.ptright[1]);
    // The bound needs both coordinates of a pair to be present, so ends is never read past its
    // size.
    for (int i = 0; 2 * i + 1 < static_cast<int>(g.ends.size()); ++i)
        print_debug_message(i < g.naleft ? "                : left end %f %f\n"
                                         : "                : right end %f %f\n",
                            g.ends[2 * i], g.ends[2 * i + 1]);
}

} // namespace

// The text comes first and its failure ends the note. When the geometry fails, its nonzero code is
// returned with the text already in d, and dr_cat_draw_text frees the whole dimension.
int dr_cat_note(int model, int entity, int layer, int usage, double view_angle, double view_scale,
                int bpln, int colour, int start, GCO_Data* slots, GCO_Dimension2* d)
{
    if (debug_level == DRAFT_DEBUG_DETAIL) print_debug_message("Debug: in dr_cat_note \n");
    const int text =
        dr_cat_text(model, entity, layer, usage, view_angle, bpln, colour, start, slots, d);
    if (text != 0) return text;
    Note_Geometry g;
    int ier = 0;
    read_note_geometry_v4(model, entity, view_scale, &g, &ier);
    if (ier != 0) {
        print_error_message("Error: %d reading note geometry \n", ier);
        return ier;
    }
    // A note without leaders is complete as text alone; the line between the two anchors is left
    // out as well.
    if (g.naleft + g.naright <= 0) return 0;
    if (debug_level == DRAFT_DEBUG_DETAIL) trace_note(g);
    leader(d, colour, g.ptleft, g.ptright);
    side_leaders(d, g, 0, g.naleft, g.ptleft, colour);
    side_leaders(d, g, g.naleft, g.naright, g.ptright, colour);
    return 0;
}

// Returns 0 when a slot was filled, otherwise -1. The slots are not grown here, so the caller must
// provide room at *num_ents.
int dr_cat_draw_text(int model, int entity, int layer, int usage, double view_angle,
                     double view_scale, int colour, int* num_ents, GCO_Data* slots, int bpln)
{
    Draw_Text_General g;
    int ier = 0;
    cirdtg(model, entity, &g, &ier);
    if (ier != 0) {
        print_error_message("Error: in cirdtg reading text general data\n");
        return -1;
    }
    GCO_Dimension2* d = create_dimension2(GCO_MODE_DEFAULT);
    if (d == nullptr) return -1;
    d->dim_type = DIM2_TEXT;
    d->sub_type = DIM2_SUB_TEXT_PLAIN;
    d->picture_number = bpln;
    d->nvals = 0;
    d->associative = DRAFT_NO;
    // Stays -1 for the kinds that are only reported, so they take the same cleanup path as a
    // failed read.
    int result = -1;
    switch (g.ityptx) {
    case TEXT_NOTE:
        if (trace()) print_debug_message("Debug: NOTE text processed\n");
        result = dr_cat_note(model, entity, layer, usage, view_angle, view_scale, bpln, colour,
                             *num_ents, slots, d);
        break;
    case TEXT_PLAIN:
        if (trace()) print_debug_message("Debug: Text processed\n");
        result =
            dr_cat_text(model, entity, layer, usage, view_angle, bpln, colour, *num_ents, slots, d);
        break;
    case TEXT_GDT_FEATURE:
        print_warn_message("Warning: v3 G.D.&T. FEATURE text not processed\n");
        break;
    case TEXT_DATUM_TARGET:
        print_warn_message("Warning: v3 DATUM TARGET text not processed\n");
        break;
    case TEXT_FIELD: print_warn_message("Warning: v3 TEXT FIELD not processed\n"); break;
    case TEXT_NODE: print_warn_message("Warning: v3 TEXT NODE not processed\n"); break;
    default:
        print_error_message("Error: unrecognised text type %d jent %d\n", g.ityptx, entity);
        break;
    }
    GCO_Data& s = slots[*num_ents];
    if (result == 0)
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, layer, GCO_REALM_VIEW,
                                        DRAFT_YES, DRAFT_YES, usage);
    // result is tested first, because the header is created only when the text succeeded.
    if (result != 0 || s.header == nullptr) {
        free_dimension2(&d);
        return -1;
    }
    s.header->realm_id = bpln;
    s.entity = d;
    s.he_id = entity;
    // Counted only once the slot is complete; after a failure the next entity uses the same slot.
    ++*num_ents;
    return 0;
}
