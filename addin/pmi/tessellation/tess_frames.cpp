/*
 * Strokes the text of one note into the ends and coordinate buffers, one character after another.
 * createPolylines measures the text, layoutLines derives the first line's start and the line gap
 * from those counts and the frame attributes, and the text then goes through one of three glyph
 * lookups, picked by font id and by whether a font map is loaded. The lookups treat blanks and
 * absent glyphs differently, but each ends in draw_glyph, which appends the points and moves the
 * cursor. Layout carries the cursor, baseline and markup state between items, so they must be
 * stroked in text order.
 */
#include "addin/pmi/tessellation/tess_frames.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/tessellation/glyph_placement.h"
#include "addin/pmi/fonts/glyph_tables.h"
#include "addin/pmi/tessellation/polyline_buffers.h"
#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/store/drafting_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr float DEFAULT_LINE_SPACING = 0.5f;
constexpr double GLYPH_GAP = 0.2; // added to every advance, in character widths
constexpr const char* FRAME_WIDTH = "FRAME_WIDTH";
constexpr const char* FRAME_HEIGHT = "FRAME_HEIGHT";
constexpr const char* FRAME_RADIUS = "FRAME_RADIUS";

// Markup of the built-in font: a character after a circle is lifted and shrunk.
constexpr float MARKED_LIFT = 0.25f;
// draw_glyph shifts a glyph of scale 0.7 back by (1 - 0.7) / 2 = 0.15, so the lift of 0.25 leaves
// a marked character 0.10 above the baseline.
constexpr float MARKED_SCALE = 0.7f;
constexpr float CIRCLE_ADVANCE = 0.2f;
constexpr float ST_LEAD = 0.5f;
constexpr float ST_HEXAGON_WIDTH = 1.5f;
// A font markup holds a raw byte from 1 to 9, not a digit character, which leaves 0 free to mean
// that no font is pending.
constexpr int NO_PENDING_FONT = 0;
constexpr int MARKUP_FONT_FIRST = 1;
constexpr int MARKUP_FONT_LAST = 9;

// The circle (a closed 12-gon) and the hexagon of the circle and ST markup.
constexpr double circle_points[] = {
    0.568182, 0.977273, 0.295454, 0.977273, 0.022727,  0.840909, -0.113636, 0.568182, -0.113636,
    0.295454, 0.022727, 0.022727, 0.295454, -0.113636, 0.568182, -0.113636, 0.840909, 0.022727,
    0.977273, 0.295454, 0.977273, 0.568182, 0.840909,  0.840909, 0.568182,  0.977273};
constexpr double hexagon_points[] = {0,   0.4, 0.5, -0.2, 1.8, -0.2, 2.3,
                                     0.4, 1.8, 1.0, 0.5,  1.0, 0,    0.4};
constexpr int CIRCLE_POINTS = 13;
constexpr int HEXAGON_POINTS = 7;

// The loaded font for a font id, else the default stroke font's; null after the error line.
const Stroke_Font_Data* loaded_font(int font_id)
{
    int f = find_font_data(font_id);
    // Falling back to the default font is silent; the error line comes only when that font is not
    // loaded either.
    if (f < 0) f = find_font_data(stroke_fonts.default_font_id);
    if (f >= 0) return &stroke_fonts.fonts[f];
    print_error_message("ERROR: Font id %d not found in stroking data files\n", font_id);
    return nullptr;
}

// The glyph of the code, or the unfilled square in its place; -1 when the font has neither.
int glyph_or_square(const Stroke_Font_Data& font, int code)
{
    int g = find_font_glyph(font, code);
    if (g >= 0) return g;
    print_error_message("Error - unable to find unicode '%d' in font file\n", code);
    g = find_font_glyph(font, UNICODE_UNFILLED_SQUARE);
    if (g < 0) {
        print_error_message(
            "Error - unable to find default 'unfilled square' symbol '%d' in font file\n",
            UNICODE_UNFILLED_SQUARE);
        return -1;
    }
    print_error_message("      - using default 'unfilled square' symbol '%d' instead\n",
                        UNICODE_UNFILLED_SQUARE);
    return g;
}

// Draws glyph g at the cursor and advances it. 1, or -1 when the buffers are full.
int draw_glyph(const Glyph_Table& table, int g, int code, const PMIAttrGeneric* attrs, float& x,
               float a, float w, Generic_Short_Buffer& ends, Generic_Float_Buffer& coords, float y,
               float s)
{
    double shrink = (1.0 - s) / 2.0;
    Point_Placement at{s, x - shrink, y - shrink, w, a, glyph_turn(attrs)};
    double width = 0.0;
    int result = append_glyph(table, g, at, code, w / a, ends, coords, &width);
    // The cursor moves only after a successful append, so a glyph that was refused takes no room
    // and the next one starts at the same x. A glyph 0.5 wide moves it by 0.7.
    if (result == 1) x = static_cast<float>(x + width + GLYPH_GAP);
    return result;
}

void skip_blank(float& x, float a, float w)
{
    // A blank takes one full character width: w = 1 and a = 2 move the cursor by 0.5 + 0.2 = 0.7.
    x = static_cast<float>(x + w / a + GLYPH_GAP);
}

float attribute_or(const PMIAttrGeneric* attrs, const char* name, float value)
{
    const char* text = frame_attribute(attrs, name);
    // The fallback covers only an attribute that is not found. A value goes through atof, so "12.5
    // mm" gives 12.5 and a text without a leading number gives 0, not the fallback.
    return text != nullptr ? static_cast<float>(std::atof(text)) : value;
}

} // namespace

// ---------------------------------------------------------------- the frames

PMITessFrame_GCO::PMITessFrame_GCO() : attrs(nullptr), fontId(FONT_ID_BUILTIN) {}

PMITessFrame_GCO::PMITessFrame_GCO(const PMIAttrGeneric* attributes)
    : attrs(attributes), fontId(FONT_ID_BUILTIN)
{}

// Copying a frame copies the pointers, not the records: both frames then read the same attributes,
// and the font id is carried over.
PMITessFrame_GCO::PMITessFrame_GCO(const PMITessFrame_GCO& other) = default;
PMITessFrame_GCO& PMITessFrame_GCO::operator=(const PMITessFrame_GCO& other) = default;
PMITessFrame_GCO::~PMITessFrame_GCO() = default;

// The note is kept by address and read when createPolylines runs, so changes made to the record
// after construction still count.
PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMIAttrNote& n) : PMITessFrame_GCO(), note(&n) {}

PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMIAttrNote& n, const PMIAttrGeneric* attributes)
    : PMITessFrame_GCO(attributes), note(&n)
{}

PMITessNoteFrame_GCO::PMITessNoteFrame_GCO(const PMITessNoteFrame_GCO& other) = default;
PMITessNoteFrame_GCO& PMITessNoteFrame_GCO::operator=(const PMITessNoteFrame_GCO& other) = default;
PMITessNoteFrame_GCO::~PMITessNoteFrame_GCO() = default;

// ---------------------------------------------------------------- glyph lookups

int PMITessFrame_GCO::_getPolylineForGcoChar(int gco_char, int font_id, float& x, float a, float w,
                                             Generic_Short_Buffer& ends,
                                             Generic_Float_Buffer& coords, float y, float s)
{
    const Stroke_Font_Data* font = loaded_font(font_id);
    if (font == nullptr) return -1;
    // The blank is recognised by its code before any glyph lookup, so it draws nothing even where
    // the font has a glyph for it. The font test comes first: without a usable font a blank gives
    // -1 and the cursor stays.
    if (zid_char_code(gco_char) == ZID_CHAR_BLANK) {
        skip_blank(x, a, w);
        return 0;
    }
    uint16_t code = 0;
    gco_char_to_unicode(gco_char, &code);
    print_debug_message("INFO : unicode value for gcochar %d is %d (%x)\n", gco_char, code, code);
    int g = glyph_or_square(*font, code);
    if (g < 0) return -1;
    return draw_glyph(glyph_table_of(*font), g, code, attrs, x, a, w, ends, coords, y, s);
}

int PMITessFrame_GCO::_getPolylineForUTF8(const char* text, int font_id, float& x, float a, float w,
                                          Generic_Short_Buffer& ends, Generic_Float_Buffer& coords,
                                          float y, float s)
{
    const Stroke_Font_Data* font = loaded_font(font_id);
    if (font == nullptr) return -1;
    int code = 0;
    if (text == nullptr || utf8_code_at(text, UTF8_MAX_SEQUENCE, &code) == 0) return 0;
    int g = find_font_glyph(*font, code);
    // Here the font has the first say: a space is drawn from its own glyph when there is one and
    // becomes a plain skip only when there is none. Testing before glyph_or_square keeps a space
    // from turning into a square.
    if (g < 0 && text[0] == ' ') {
        skip_blank(x, a, w);
        return 0;
    }
    if (g < 0) g = glyph_or_square(*font, code);
    if (g < 0) return -1;
    return draw_glyph(glyph_table_of(*font), g, code, attrs, x, a, w, ends, coords, y, s);
}

int PMITessFrame_GCO::_getPolylineForSymbol2(int code, int font_id, float& x, float a, float w,
                                             Generic_Short_Buffer& ends,
                                             Generic_Float_Buffer& coords, float y, float s)
{
    int f = find_font_data(font_id);
    Glyph_Table table = f >= 0 ? glyph_table_of(stroke_fonts.fonts[f]) : builtin_stroke_font();
    // An id that is not loaded goes to the built-in tables, not to the default stroke font, and an
    // absent glyph is reported without a square in its place. Markup font numbers reach the
    // built-in fonts this way.
    int g =
        f >= 0 ? find_font_glyph(stroke_fonts.fonts[f], code) : builtin_glyph_index(font_id, code);
    if (g < 0) {
        print_error_message("Error - unable to find symbol '%d' in font file\n", code);
        return -1;
    }
    return draw_glyph(table, g, code, attrs, x, a, w, ends, coords, y, s);
}

// ---------------------------------------------------------------- the note's layout

struct PMITessNoteFrame_GCO::Layout {
    float a, w, d;    // character height and width (model units), line spacing (heights)
    float W, H, R;    // frame width, height and radius
    int lines;        // L
    int longest;      // N, in bytes
    float t, l;       // line start (widths) and baseline offset (heights)
    float x;          // the cursor
    int pending_font; // from a font markup, for the next item only
    float lift, scale;
};

// Steps 5 and 6: where the first line starts, and the line gap of a note of several lines.
void PMITessNoteFrame_GCO::layoutLines(Layout* L) const
{
    float a = L->a;
    if (note->justification < 0) {
        L->t = 0.2f;
        // Exact float comparison works because attribute_or hands back the very defaults w and a
        // when the frame attributes are absent. The height is then made up from the text: one line
        // with d = 0.5 and a = 2 gives 2 * 1 + 2 = 4.
        if (L->W == L->w && L->H == a) L->H = (L->lines + 1) * L->d * a + L->lines * a;
        if (program_source_system == NOTE_TOP_SOURCE_SYSTEM) {
            L->l = L->H / a - 1 - L->d;
        } else {
            L->H = L->d * a;
            L->l = -(a / L->H);
        }
    } else {
        L->l = 0;
        // With W = 20, a = 2 and a longest line of 6, right gives 10 - 6 = 4 and centred gives 10
        // * 0.5 - 3 = 2. In a circle the text is centred on the origin, here from -3. The halving
        // is in integers, so 7 also gives 3.
        if (note->circle_frame)
            L->t = static_cast<float>(-(L->longest / 2));
        else if (note->justification == NOTE_JUSTIFY_RIGHT)
            L->t = L->W / a - L->longest;
        else if (note->justification == NOTE_JUSTIFY_LEFT)
            L->t = 0.2f;
        else
            L->t = (L->W / a) * 0.5f - static_cast<float>(L->longest / 2);
    }
    // A single line keeps the offset set above; with more lines l is replaced below, and the early
    // return also keeps lines - 1 from being 0 as a divisor.
    if (L->lines <= 1) return;
    float V = L->H;
    if (note->circle_frame) {
        V = 2 * L->R;
        float half = L->longest * a / 2;
        // The usable height in a circle is the chord at half the text width: R = 10, 6 characters
        // and a = 2 give half = 6 and V = 2 * sqrt(100 - 36) = 16. Text wider than the diameter
        // would put a negative number under the root, so V then stays 2R.
        if (2 * L->R > L->longest * a) V = 2 * std::sqrt(L->R * L->R - half * half);
    }
    V -= 2 * L->d * a;
    float gap = (V - L->lines * a) / (L->lines - 1);
    // When the margins of one old line spacing at top and bottom leave no room between the lines,
    // they are given up and the whole frame height is shared out.
    if (gap <= 0) gap = (L->H - L->lines * a) / (L->lines - 1);
    L->d = gap / a;
    L->l = note->circle_frame ? V * 0.5f / a - 1 : -(a / L->H);
}

int PMITessNoteFrame_GCO::createPolylines(Generic_Short_Buffer& ends, Generic_Float_Buffer& coords)
{
    if (note == nullptr || note->note_text == nullptr) return 1;
    const char* text = note->note_text;
    Layout L{};
    L.a = note->head.char_height;
    L.w = L.a * note->head.width_factor;
    L.d = note->line_spacing > 0 ? note->line_spacing : DEFAULT_LINE_SPACING;
    // The first polyline needs a start entry before it. Buffers that already hold polylines must
    // not get a second 0, as it would break the running ends.
    if (ends.getCount() == 0) ends.addTo(0);
    L.W = attribute_or(attrs, FRAME_WIDTH, L.w);
    L.H = attribute_or(attrs, FRAME_HEIGHT, L.a);
    L.R = attribute_or(attrs, FRAME_RADIUS, L.a);
    L.lines = 1;
    // The terminator closes the last line just as a line end does, so "AB\nC" gives 2 lines with
    // the longest 2. A trailing line end counts as one more, empty line.
    for (int run = 0, k = 0;; ++k) {
        if (text[k] == '\n' || text[k] == '\0') {
            if (run > L.longest) L.longest = run;
            run = 0;
            if (text[k] == '\0') break;
            ++L.lines;
        } else {
            ++run;
        }
    }
    layoutLines(&L);
    L.x = L.t;
    // Markup is parsed only in the last branch. The results of the single characters are dropped,
    // so one that cannot be drawn does not stop the rest.
    if (fontId <= FONT_ID_KOREAN) {
        _getPolylineForUTF8(text, fontId, L.x, L.a, L.w, ends, coords, L.l, 1.0f);
    } else if (stroke_fonts.map.count > 0) {
        // Every byte is a character of the loaded fonts: no markup, no line end.
        for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
            _getPolylineForGcoChar(*p, fontId, L.x, L.a, L.w, ends, coords, L.l, 1.0f);
    } else {
        strokeMarkup(&L, ends, coords);
    }
    return 1;
}

void PMITessNoteFrame_GCO::strokeMarkup(Layout* L, Generic_Short_Buffer& ends,
                                        Generic_Float_Buffer& coords)
{
    L->pending_font = NO_PENDING_FONT;
    L->lift = 0;
    L->scale = 1;
    // Unsigned bytes keep codes above 127 positive. Each item takes 1, 3 or 4 bytes, all of them
    // matched as non-zero, so the loop always advances and cannot step over the terminator.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(note->note_text);
    while (*p != '\0') p += strokeMarkupItem(p, L, ends, coords);
}

// One item of the built-in font's markup at p; the number of bytes it took.
int PMITessNoteFrame_GCO::strokeMarkupItem(const unsigned char* p, Layout* L,
                                           Generic_Short_Buffer& ends, Generic_Float_Buffer& coords)
{
    Glyph_Turn turn = glyph_turn(attrs);
    if (p[0] == '\n') {
        L->x = L->t;
        L->l = L->l - 1 - L->d;
        L->pending_font = NO_PENDING_FONT;
        return 1;
    }
    // The comparisons stop at the first mismatch, and the terminator matches none of them, so
    // nothing past the end of the text is read.
    if (p[0] == '<' && p[1] == 'F' && p[2] >= MARKUP_FONT_FIRST && p[2] <= MARKUP_FONT_LAST &&
        p[3] == '>') {
        L->pending_font = p[2];
        return 4;
    }
    if (p[0] == '<' && p[1] == 'c' && p[2] == '>') {
        // The circle is drawn at full size and the cursor moves by just 0.2, less than the
        // circle's width, so that the next character lands inside it.
        append_shape(circle_points, CIRCLE_POINTS, {1.0, L->x, L->l, L->w, L->a, turn}, p[0], ends,
                     coords);
        L->x += CIRCLE_ADVANCE;
        L->lift = MARKED_LIFT;
        L->scale = MARKED_SCALE;
        L->pending_font = NO_PENDING_FONT;
        return 3;
    }
    // The pending font is taken and cleared before the item is looked at, so it serves one item
    // even if that item has no glyph.
    int font = L->pending_font != NO_PENDING_FONT ? L->pending_font : fontId;
    L->pending_font = NO_PENDING_FONT;
    if (font == FONT_ID_BUILTIN_SYMBOLS && p[0] == '<' && p[1] == 's' && p[2] == '>' &&
        p[3] == 'S') {
        L->x += ST_LEAD;
        append_shape(hexagon_points, HEXAGON_POINTS, {1.0, L->x, L->l, L->a, L->a, turn}, p[0],
                     ends, coords);
        L->x += ST_HEXAGON_WIDTH;
        float y = L->l + MARKED_LIFT;
        // The markup ends in S, but both letters are drawn from here; the T is not in the text.
        // They use the marked size directly, without touching the lift and scale held in the
        // layout.
        _getPolylineForSymbol2('S', font, L->x, L->a, L->w, ends, coords, y, MARKED_SCALE);
        _getPolylineForSymbol2('T', font, L->x, L->a, L->w, ends, coords, y, MARKED_SCALE);
        return 4;
    }
    // A '<' that starts no known markup also arrives here and is stroked as a character. Lift and
    // scale go back to normal afterwards, so a circle marks one character only.
    _getPolylineForSymbol2(p[0], font, L->x, L->a, L->w, ends, coords, L->l + L->lift, L->scale);
    L->lift = 0;
    L->scale = 1;
    return 1;
}
