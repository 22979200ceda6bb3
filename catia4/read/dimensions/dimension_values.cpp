/*
 * Answers single questions about a stored dimension and builds text blocks from a finished text
 * table. The cir functions each load the dimension's block anew, check their arguments and report
 * through ier. Parents are found through the links of the dimension's index entry, not through the
 * block. build_dim_texts is independent of these queries: it walks a table of doubles, makes one
 * text block per usable entry and hands it to the dimension record.
 */
#include "catia4/read/dimensions/dimension_values.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_layout.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/drafting/kanji.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/reader_codes.h"
#include "gco/store/drafting_records.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double DECIMAL_STEP = 0.1;

// The block of element jdim with its count of values, refusing a value index
// outside 1 to nbval: 0, or the status of the common start or 5996.
int start_value_query(int jdim, int i, Dim_Block* b, int* nbval)
{
    const int status = load_dim_block(jdim, b);
    if (status != 0) return status;
    *nbval = b->u8(DIM_NBVAL);
    // Values are numbered from 1, so a block without values refuses each index.
    return i < 1 || i > *nbval ? DIM_NO_SUCH_VALUE : 0;
}

// The number of decimals and the angular format code of a secondary type.
void decimals_of(Dim_Block& b, int stype, int* n, int* itprec)
{
    *n = 0;
    *itprec = 0;
    // A secondary type of any other class leaves both results at 0.
    const int cls = dim_class_of(stype);
    if (cls == DIM_CLASS_DISTANCE || cls == DIM_CLASS_RADIUS) {
        *n = b.u8(DIM_FORMAT) & DIM_LOW_NIBBLE;
    } else if (cls == DIM_CLASS_ANGLE) {
        *itprec = b.u8(DIM_FORMAT);
        *n = *itprec == ANGULAR_DECIMAL ? b.u8(DIM_ANGLE_DECIMALS) : 0;
    }
}

} // namespace

void cirdis(int, int jdim, Dim_Standard* s, int* ier)
{
    *s = Dim_Standard{};
    // The units are set before the first check, so they are filled even when the call fails.
    const double unit = catia4_drafting_settings.pt_assoc ? 1.0 : 0.0;
    s->unit[0] = s->unit[1] = unit;
    int type = 0, stype = 0;
    *ier = dim_entity_types(jdim, &type, &stype);
    if (*ier != 0) return;
    if (type != V4_CODE_DIMENSION) {
        *ier = DIM_NOT_A_DIMENSION;
        return;
    }
    Dim_Block b;
    *ier = load_dim_block(jdim, &b);
    if (*ier != 0) return;
    const int istand = b.u8(DIM_ANSI) != 0 ? 1 : 0;
    int n = 0, itprec = 0;
    decimals_of(b, stype, &n, &itprec);
    // The fields from the block are stored only after this test, so a short block leaves them at
    // their defaults.
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    s->istand = istand;
    s->itprec = itprec;
    s->preci[0] = 1.0;
    // 3 decimals give a step of about 0.001. An angle in a non-decimal format has n = 0 and keeps
    // the step 1, with itprec giving its format.
    for (int k = 0; k < n; ++k) s->preci[0] *= DECIMAL_STEP;
}

void cirdiv(int, int jdim, int i, double* value, int* ier)
{
    Dim_Block b;
    int nbval = 0;
    *ier = start_value_query(jdim, i, &b, &nbval);
    if (*ier != 0) return;
    const int stype = dim_secondary_type(jdim);
    const long long word = value_word_v4(b, stype, i);
    // A negative word has two causes, told apart by short_read: the block ended too early, or the
    // type has no values that can be located.
    if (word < 0) {
        *ier = b.short_read ? static_cast<int>(V4_NO_DRAFT_DATA) : DRAFT_DIM_UNKNOWN_TYPE;
        return;
    }
    double v = b.real(4 * word);
    if (b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // Angles are stored in radians and returned in degrees. On a failure value is left unchanged.
    if (dim_class_of(stype) == DIM_CLASS_ANGLE) v *= DIM_DEGREES_PER_RADIAN;
    *value = v;
}

void cirdit(int, int jdim, int i, double* lower, double* upper, int* ier)
{
    Dim_Block b;
    int nbval = 0;
    *ier = start_value_query(jdim, i, &b, &nbval);
    if (*ier != 0) return;
    const int stype = dim_secondary_type(jdim);
    const int byte = tolerance_byte_of(dim_class_of(stype));
    if (byte < 0) {
        *ier = DRAFT_DIM_UNKNOWN_TYPE;
        return;
    }
    // A dimension without tolerances returns status 0 and leaves lower and upper untouched, so the
    // caller must set them beforehand.
    if (b.u8(byte) == 0) return;
    const long long base = tolerance_word_v4(b, stype);
    // The upper tolerances come first, then the lower ones, one word each: with 2 values, value 1
    // has its upper tolerance at base and its lower one at base + 2.
    const double l = b.real(4 * (base + nbval + i - 1));
    const double u = b.real(4 * (base + i - 1));
    if (base < 0 || b.short_read) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    *lower = l;
    *upper = u;
}

namespace {

// The parent a link of type 74 leads to: a continuation of the linked entry
// stands for it. 0 and the element number, or the failing status.
int parent_of_link(int link, int* parent)
{
    if (link > 0) {
        const int c = find_nth_link_v4(link, V4_LINK_CONTINUATION, 1);
        if (c != -1) link = c;
    }
    // -1 means that there is no such link, while lower numbers mean that the lookup failed; the
    // two get different statuses.
    if (link < -1) return V4_NO_DRAFT_DATA;
    if (link == -1) return DIM_NO_PARENT;
    const int p = get_entity_slot_v4(link);
    if (p < 0) return V4_NO_DRAFT_DATA;
    *parent = p / 8 + 1;
    return 0;
}

int entry_of(int jdim)
{
    // Element numbers start at 1 with 8 bytes per slot, so element 5 has offset 32; parent_of_link
    // goes back with 32 / 8 + 1.
    return jdim < 1 ? -2 : get_index_entry_offset_v4(8 * jdim - 8);
}

} // namespace

void cirdie(int, int jdim, int i, int* parent, int* ier)
{
    const int e = entry_of(jdim);
    // An index below 1 is treated as a link that does not exist and ends in DIM_NO_PARENT.
    const int link = i < 1 ? -1 : find_nth_link_v4(e, DIM_LINK_PARENT, i);
    *ier = parent_of_link(link, parent);
}

int dim_parents_v4(int jdim, std::vector<int>* parents)
{
    parents->clear();
    const int e = entry_of(jdim);
    // b counts links of all types, and those that lead to no parent are skipped. On a failure the
    // parents found so far stay in the vector.
    for (int b = 1;; ++b) {
        int type = 0;
        const int link = get_link_typed_v4(e, b, &type);
        // The end of the links: the next parent asked for is not there.
        if (link == -1) return 0;
        if (link < -1) return V4_NO_DRAFT_DATA;
        if (type != DIM_LINK_PARENT) continue;
        int parent = 0;
        const int status = parent_of_link(link, &parent);
        if (status != 0) return status;
        parents->push_back(parent);
    }
}

// ---------------------------------------------------------------- texts

namespace {

// The text_type of a table block type; -1 for a block that is no text.
int text_type_of(int block)
{
    // The value, tolerance and free text kinds listed here map to record types; build_dim_texts
    // steps over the rest. A symmetric tolerance is stored as a lower one.
    switch (block) {
    case TEXT_VALUE: return DIM2_TEXT_VALUE;
    case TEXT_UPPER: return DIM2_TEXT_UPPER;
    case TEXT_LOWER:
    case TEXT_SYMMETRIC: return DIM2_TEXT_LOWER;
    case TEXT_BEFORE: return DIM2_TEXT_PREFIX;
    case TEXT_AFTER: return DIM2_TEXT_SUFFIX;
    case TEXT_SIMPLE: return DIM2_TEXT_SIMPLE;
    default: return -1;
    }
}

// Positions of the doubles within one table entry. Word 0 packs the kind and the entry's length in
// words, and the characters fill the words from WORD_CHARS on.
enum Text_Word : int {
    WORD_X = 1,
    WORD_Y = 2,
    WORD_HEIGHT = 3,
    WORD_WIDTH = 4,
    WORD_ANGLE = 5,
    WORD_SLANT = 6,
    WORD_SPACING = 7,
    WORD_FONT = 8,
    WORD_COUNT = 9,
    WORD_CHARS = 10,
};
constexpr int FONT_BYTES = 4;
constexpr double LINE_SPACING = 1.5;
constexpr double TEXT_WIDTH = 0.2;
constexpr char KANJI_FONTS[][5] = {"KANK", "KANJ"};

bool kanji_font(const char* name)
{
    for (const char* k : KANJI_FONTS)
        if (std::strncmp(name, k, FONT_BYTES) == 0) return true;
    return false;
}

// The n characters from word `first` on, 8 a word, each chunk mapped by the font.
bool fill_string(GCO_Char_String* s, const double* table, int first, int n, const char* font)
{
    // At least one element is requested, so a null pointer means lack of memory even for an empty
    // text.
    s->gco_chars = static_cast<int32_t*>(std::calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (s->gco_chars == nullptr) return false;
    s->nchars = n;
    for (int c = 0; 8 * c < n; ++c) {
        // The characters are copied out because the table is const and the kanji conversion works
        // in place.
        unsigned char chunk[8];
        std::memcpy(chunk, &table[first + c], sizeof chunk);
        // 10 characters take two chunks, the first using 8 and the second 2.
        const int used = n - 8 * c < 8 ? n - 8 * c : 8;
        if (kanji_font(font)) convert_kanji_text_v4(chunk, used);
        map_text_chars_by_font(DIM_FONT_KIND_BY_NAME, chunk, used, DIM_FONT_NUMBER_NONE, font,
                               s->gco_chars + 8 * c);
    }
    return true;
}

void fill_block(Gco_char_block2* t, int type, const double* w)
{
    t->text_type = type;
    t->nlines = 1;
    t->origin = Vec3{w[WORD_X], w[WORD_Y], 0.0};
    t->params.justification = 'l';
    t->params.vjustification = 'b';
    t->params.horiz_just = 'l';
    t->params.proportional = DRAFT_NO;
    t->params.mirror = DRAFT_NO;
    t->params.direction = 'l';
    const double a = w[WORD_ANGLE] * PI / 180.0;
    t->params.base_angle = a;
    // Rotation about the z axis by the same angle as base_angle, converted from degrees to
    // radians.
    t->orient = Mat3{{{std::cos(a), -std::sin(a), 0}, {std::sin(a), std::cos(a), 0}, {0, 0, 1}}};
    t->orientation_relative_to = DIM2_ORIENT_VIEW;
    t->text_orientation = DIM2_TEXT_BY_ANGLE;
}

void fill_subtext(GCO_Dim2_Subtext* s, int colour, const double* w, const char* font)
{
    s->nline = 0;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    s->origin = catia4_drafting_settings.pt_assoc ? Vec2{w[WORD_X], w[WORD_Y]} : Vec2{0.0, 0.0};
    s->params.height = w[WORD_HEIGHT];
    s->params.slant = w[WORD_SLANT] * PI / 180.0;
    s->params.width = w[WORD_WIDTH];
    s->params.line_spacing = LINE_SPACING;
    s->params.inter_char_spacing = w[WORD_SPACING];
    s->params.colour = colour;
    s->params.font_id = 0;
    // Copies the terminator as well, which the zeroed fifth byte in make_text provides.
    std::memcpy(s->params.font_name, font, FONT_BYTES + 1);
    s->params.text_density = DIM2_DENSITY_SPECIFIED;
    s->params.text_width = TEXT_WIDTH;
}

// One text of the table block at w (its words, `words` of them) into a new
// text block; null when it cannot be made.
Gco_char_block2* make_text(int type, const double* w, int words, int colour)
{
    char font[FONT_BYTES + 1] = {};
    std::memcpy(font, &w[WORD_FONT], FONT_BYTES);
    // The characters the block's own words hold, whatever its count says.
    const long long room = 8LL * (words - WORD_CHARS);
    long long n = table_first(w[WORD_COUNT]);
    if (n < 0) n = 0;
    if (n > room) n = room;
    Gco_char_block2* t = create_dim2_text(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext* s = t ? create_dim2_subtext(GCO_MODE_EMPTY) : nullptr;
    if (t) t->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
    if (s == nullptr || t->stxt == nullptr ||
        !fill_string(s->string, w, WORD_CHARS, static_cast<int>(n), font)) {
        // The subtext is not yet attached to the text here, so both have to be freed; either
        // pointer may be null.
        free_dim2_subtext(&s);
        free_dimension2_text(&t);
        return nullptr;
    }
    t->stxt[0] = s;
    t->nstxt = 1;
    fill_block(t, type, w);
    fill_subtext(s, colour, w, font);
    return t;
}

bool append_text(GCO_Dimension2* d, Gco_char_block2* t)
{
    // The result goes to a separate pointer, so the old array stays valid if realloc fails. The
    // dimension owns t only when true is returned.
    void* grown =
        std::realloc(d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(Gco_char_block2*));
    if (grown == nullptr) return false;
    d->text = static_cast<Gco_char_block2**>(grown);
    d->text[d->ntext++] = t;
    return true;
}

} // namespace

int build_dim_texts(GCO_Dimension2* d, int colour, const double* table, int length)
{
    // Word 0 of the table is not an entry, and length counts doubles, not characters.
    for (int k = 1; k < length;) {
        const int type = table_first(table[k]);
        const int words = table_second(table[k]);
        // A block that does not move on, or runs past the table, ends it.
        if (words < 1 || words > length - k) break;
        const int text_type = text_type_of(type);
        if (text_type >= 0 && words > WORD_COUNT) {
            Gco_char_block2* t = make_text(text_type, table + k, words, colour);
            // A text that cannot be made or stored costs only itself: a warning is printed, the
            // walk goes on and the function still returns 0.
            if (t == nullptr || !append_text(d, t)) {
                free_dimension2_text(&t);
                print_warn_message("Warning: mallocing memory for text\n");
            }
        }
        k += words;
    }
    return 0;
}
