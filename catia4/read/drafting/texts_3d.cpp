/*
 * Turns the text blocks of an element's sub-record 4 into dimension2 texts placed in model space.
 * The raw bytes are first cut into block offsets, then each block is checked and decoded into a
 * plain Text_3d_V4, and from that a dimension2 with one block and one sub-text is built. Counting
 * and reading a single text stop at the decoded form; the conversion goes on to fill one output
 * slot per text. The decoding and the character mapping both depend on the global mainframe_model,
 * which must be set before any of this runs.
 */
#include "catia4/read/drafting/texts_3d.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/kanji.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// Bytes of a text block.
enum { BLOCK_LENGTH = 2, BLOCK_POSITION = 8, BLOCK_COUNT = 34, BLOCK_ANGLE = 36, BLOCK_CHARS = 40 };
// Bytes of the attribute part, from its start A.
enum {
    ATTR_COLOUR = 1,
    ATTR_SIZE = 2,
    ATTR_THICKNESS = 3,
    ATTR_FLAGS = 4,
    ATTR_STYLE = 6,
    ATTR_ITALIC = 7,
    ATTR_FONT = 8,
    ATTR_BASE = 16,
    ATTR_UP = 40,
    ATTR_BYTES = 64,
};
// The FLAG_ values are bits of the byte at ATTR_FLAGS and the STYLE_ values bits of the byte at
// ATTR_STYLE; both sets use 0x01, so they must not be mixed.
enum { FLAG_CENTRED = 0x01, FLAG_NO_COLOUR = 0x80, STYLE_FIXED = 0x01, STYLE_SHOWN = 0x02 };
constexpr int FONT_BYTES = 8;
constexpr double CROSS_TOLERANCE = 1e-9;
constexpr double ITALIC_SLANT = PI / 6;
constexpr int FONT_KIND_BY_NAME = 6, FONT_NUMBER_NONE = -1, FONT_FAMILY_AT = 4;

// Owns the sub-record's bytes and frees them on every way out of the caller. A copy would free the
// same bytes twice, so pass it by pointer or reference.
struct Text_Blocks {
    unsigned char* data = nullptr;
    long long length = 0;
    std::vector<long long> starts; // offsets of the blocks
    ~Text_Blocks() { std::free(data); }
};

// The blocks of the element's sub-record 4; the read status.
int text_blocks(int entity, Text_Blocks* b)
{
    if (!valid_catia_id_v4(entity)) return V4_NO_DRAFT_DATA;
    int length = 0, ier = 0;
    b->data = get_subrecord_v4((entity - 1) * 8, V4_SUB_TEXT, 1, &length, &ier);
    // With no data the list of starts stays empty, so the callers' loops do nothing whatever the
    // status is.
    if (b->data == nullptr) return ier;
    b->length = length;
    // The test covers only the two length bytes, so they can be read near the end of the
    // sub-record. Whether the whole block fits is left to parse_block.
    for (long long at = 0; at < b->length && at + BLOCK_LENGTH + 2 <= b->length;) {
        const int units = be_uint16_v4(b->data + at + BLOCK_LENGTH);
        // Lengths are in 8-byte words: 15 means the next block starts 120 bytes on. A zero length
        // ends the list; without this stop the offset would never advance.
        if (units == 0) break;
        b->starts.push_back(at);
        at += 8LL * units;
    }
    return 0;
}

void read_attributes(const unsigned char* a, Text_3d_V4* t)
{
    // The stored colour byte is shifted up by one so that 0 can mean "no colour of its own": byte
    // 4 gives 5, and the flag gives 0, which fill_subtext replaces with the element's colour.
    t->colour = (a[ATTR_FLAGS] & FLAG_NO_COLOUR) ? 0 : a[ATTR_COLOUR] + 1;
    t->size = a[ATTR_SIZE] + 1;
    t->thickness = a[ATTR_THICKNESS] + 1;
    t->centre = (a[ATTR_FLAGS] & FLAG_CENTRED) ? 1 : 0;
    t->fixed = (a[ATTR_STYLE] & STYLE_FIXED) ? 1 : 0;
    t->show = (a[ATTR_STYLE] & STYLE_SHOWN) ? 1 : 0;
    t->italic = a[ATTR_ITALIC];
    unsigned char font[FONT_BYTES];
    std::memcpy(font, a + ATTR_FONT, FONT_BYTES);
    // The name is converted before the terminator is added; later comparisons with "KANJ" or
    // "$$OLD" expect ASCII.
    if (mainframe_model == 1) convert_ebcdic_ascii(font, FONT_BYTES, 0);
    std::memcpy(t->font, font, FONT_BYTES);
    t->font[FONT_BYTES] = 0;
    for (int k = 0; k < 3; ++k) {
        t->base[k] = model_double_v4(a + ATTR_BASE + 8 * k);
        t->up[k] = model_double_v4(a + ATTR_UP + 8 * k);
    }
}

// Block j (from 1); 1994 when it does not hold what it claims.
int parse_block(const Text_Blocks& b, int j, Text_3d_V4* t)
{
    if (j < 1 || j > static_cast<int>(b.starts.size())) return V4_NO_DRAFT_DATA;
    const long long at = b.starts[j - 1];
    const long long bytes = 8LL * be_uint16_v4(b.data + at + BLOCK_LENGTH);
    if (at + bytes > b.length || bytes < BLOCK_CHARS) return V4_NO_DRAFT_DATA;
    const unsigned char* p = b.data + at;
    const long long n = be_uint16_v4(p + BLOCK_COUNT);
    // The characters are padded to a multiple of 8 before the attribute part. With n = 10 they
    // take 16 bytes, so the attributes start at 40 + 16 = 56.
    const long long attributes = BLOCK_CHARS + 8 * ((n + 7) / 8);
    // The attribute part is optional. For n = 10, a block of 56 bytes has none and keeps the
    // defaults of Text_3d_V4, one of 120 bytes holds all 64, and a length in between is refused.
    if (BLOCK_CHARS + n > bytes || (attributes < bytes && attributes + ATTR_BYTES > bytes))
        return V4_NO_DRAFT_DATA;
    // Decoded into a local first, and copied out only at the end, so a refused block leaves the
    // caller's text untouched.
    Text_3d_V4 r;
    r.characters.assign(reinterpret_cast<const char*>(p + BLOCK_CHARS), static_cast<size_t>(n));
    for (int k = 0; k < 3; ++k) r.position[k] = model_double_v4(p + BLOCK_POSITION + 8 * k);
    r.angle = be_int32_v4(p + BLOCK_ANGLE);
    if (attributes < bytes) read_attributes(p + attributes, &r);
    *t = r;
    return 0;
}

void log_text(int entity, int j, const Text_3d_V4& t, int ier)
{
    // The caller logs before it tests the status, so a refused block shows up here too, with
    // default values; the status itself is printed only at the detail level.
    if (debug_level != DRAFT_DEBUG_DETAIL) {
        print_info_message("Info: 3D txt: %s\n", t.characters.c_str());
        print_info_message("Info: 3D pos: %f %f %f\n", t.position[0], t.position[1], t.position[2]);
        return;
    }
    print_debug_message("Debug: entity %d text %d\n", entity, j);
    print_debug_message("Debug: number of chars %d\n", static_cast<int>(t.characters.size()));
    print_debug_message("Debug: characters %s\n", t.characters.c_str());
    print_debug_message("Debug: position %f %f %f\n", t.position[0], t.position[1], t.position[2]);
    print_debug_message("Debug: base %f %f %f\n", t.base[0], t.base[1], t.base[2]);
    print_debug_message("Debug: up %f %f %f\n", t.up[0], t.up[1], t.up[2]);
    print_debug_message("Debug: font %s\n", t.font);
    print_debug_message("Debug: colour %d\n", t.colour);
    print_debug_message("Debug: angle %d\n", t.angle);
    print_debug_message("Debug: thickness %d\n", t.thickness);
    print_debug_message("Debug: size %d\n", t.size);
    print_debug_message("Debug: centre %d\n", t.centre);
    print_debug_message("Debug: fixed %d\n", t.fixed);
    print_debug_message("Debug: italic %d\n", t.italic);
    print_debug_message("Debug: show %d\n", t.show);
    print_debug_message("Debug: error %d\n", ier);
}

// The text's frame: unit base, unit up and unit normal; the text lies in the
// xz plane when its directions give no frame.
void text_frame(const Text_3d_V4& t, Vec3* base, Vec3* up, Vec3* normal)
{
    *base = Vec3{t.base[0], t.base[1], t.base[2]};
    const Vec3 given_up{t.up[0], t.up[1], t.up[2]};
    // The normal is base x up, and up is then rebuilt as normal x base, so the frame is square
    // even when the given directions are not. Base (1,0,0) and up (0,0,1) give normal (0,-1,0),
    // the same frame as the fallback. The fallback sets all three vectors because a failed step
    // may already have changed some.
    if (vec_normalise(base) == 0 && vec_cross_unit(*base, given_up, normal, CROSS_TOLERANCE) == 0 &&
        vec_cross_unit(*normal, *base, up, CROSS_TOLERANCE) == 0)
        return;
    *base = Vec3{1, 0, 0};
    *up = Vec3{0, 0, 1};
    *normal = Vec3{0, -1, 0};
}

void fill_block(Gco_char_block2* b, const Text_3d_V4& t)
{
    Vec3 base{}, up{}, normal{};
    text_frame(t, &base, &up, &normal);
    b->text_type = DIM2_TEXT_SIMPLE;
    b->nlines = 1;
    b->params.justification = t.centre == 1 ? 'c' : 'l';
    b->params.vjustification = 'b';
    // Must come after the centring choice: a text in this font family gets 'l' and 'm' even when
    // its centred flag is set.
    if (std::strncmp(t.font, "$$OLD", FONT_FAMILY_AT) == 0) {
        b->params.justification = 'l';
        b->params.vjustification = 'm';
    }
    b->params.proportional = t.fixed == 1 ? DRAFT_NO : DRAFT_YES;
    b->params.base_angle = t.angle * PI / 180.0;
    const Vec3* columns[3] = {&base, &up, &normal};
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) b->orient.m[r][c] = (*columns[c])[r];
    const Vec3 p{t.position[0], t.position[1], t.position[2]};
    // The origin is given along the text's own axes, not the model's. In the fallback frame the
    // position (1,2,3) becomes (1,3,-2), and orient times that gives (1,2,3) again; this holds
    // only because the frame is orthonormal.
    b->origin = Vec3{point_dot(p, base), point_dot(p, up), point_dot(p, normal)};
}

void fill_subtext(int model, GCO_Dim2_Subtext* s, const Text_3d_V4& t, const char* font, int colour)
{
    s->nline = 1;
    s->origin_in_use = DIM2_ORIGIN_RELATIVE;
    s->params.height = s->params.width = t.size;
    s->params.line_spacing = 0.0;
    s->params.inter_char_spacing = 1.0;
    if (t.italic == 1) s->params.slant = ITALIC_SLANT;
    int c = t.colour;
    // A colour of its own is an index and is converted in place to RGB; the element's colour is
    // already packed and is used as it is.
    if (c != 0)
        colour_index_to_rgb_v4(model, &c);
    else
        c = colour;
    s->params.colour = c;
    s->params.text_width = t.thickness;
    s->params.text_density = LINE_DENSITY_NORMAL;
    s->params.font_id = FONT_NUMBER_NONE;
    std::snprintf(s->params.font_name, sizeof s->params.font_name, "%s", font);
}

// The characters as codes of the font (then of its family), into the string.
bool fill_characters(GCO_Dim2_Subtext* s, const Text_3d_V4& t, const char* font)
{
    std::vector<unsigned char> bytes(t.characters.begin(), t.characters.end());
    const int n = static_cast<int>(bytes.size());
    // Kanji fonts go through their own conversion instead of the EBCDIC one, never through both.
    if (std::strncmp(font, "KANK", 4) == 0 || std::strncmp(font, "KANJ", 4) == 0)
        convert_kanji_text_v4(bytes.data(), n);
    else if (mainframe_model == 1)
        convert_ebcdic_ascii(bytes.data(), n, 0);
    // One code per byte. n must be above 0, since an allocation of zero bytes may return null and
    // look like a failure; read_text_gco skips empty texts beforehand.
    int32_t* codes = static_cast<int32_t*>(std::calloc(n, sizeof(int32_t)));
    if (codes == nullptr) return false;
    // The full name is tried first, then the part after its first four characters: "CHR_DSUS",
    // then "DSUS". The length test keeps that second pointer inside the string. If both fail there
    // is only a warning, and the text is still made.
    if (map_text_chars_by_font(FONT_KIND_BY_NAME, bytes.data(), n, FONT_NUMBER_NONE, font, codes) !=
            0 &&
        (std::strlen(font) < FONT_FAMILY_AT ||
         map_text_chars_by_font(FONT_KIND_BY_NAME, bytes.data(), n, FONT_NUMBER_NONE,
                                font + FONT_FAMILY_AT, codes) != 0))
        print_warn_message("Warning: failed to translate font %s\n", font);
    // The old codes are released only once the new ones exist; from here the sub-text's string
    // owns the array.
    std::free(s->string->gco_chars);
    s->string->gco_chars = codes;
    s->string->nchars = n;
    return true;
}

// The dimension2 of one text; null when its records cannot be made.
GCO_Dimension2* text_record(int model, const Text_3d_V4& t, int colour)
{
    GCO_Dimension2* d = create_dimension2(GCO_MODE_DEFAULT);
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext* s = create_dim2_subtext(GCO_MODE_EMPTY);
    GCO_Dim2_Subtext** list =
        static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
    Gco_char_block2** texts =
        static_cast<Gco_char_block2**>(std::calloc(1, sizeof(Gco_char_block2*)));
    char font[FONT_BYTES + 1];
    std::snprintf(font, sizeof font, "%s", t.font);
    // Stored names are padded to 8 bytes, so trailing blanks are cut: "KANJ    " becomes "KANJ".
    for (int k = static_cast<int>(std::strlen(font)); k > 0 && font[k - 1] == ' '; --k)
        font[k - 1] = 0;
    // fill_characters stands last because it writes through s->string. The records are linked
    // together only after all of this succeeds, so on failure each piece is still separate and is
    // freed on its own below.
    if (d && b && s && list && texts && s->string && fill_characters(s, t, font)) {
        fill_subtext(model, s, t, font, colour);
        fill_block(b, t);
        list[0] = s;
        b->stxt = list;
        b->nstxt = 1;
        texts[0] = b;
        d->text = texts;
        d->ntext = 1;
        d->dim_type = DIM2_TEXT;
        return d;
    }
    std::free(texts);
    std::free(list);
    free_dim2_subtext(&s);
    free_dimension2_text(&b);
    free_dimension2(&d);
    return nullptr;
}

} // namespace

int count_texts_v4(int, int entity, int* ier)
{
    Text_Blocks b;
    *ier = text_blocks(entity, &b);
    return static_cast<int>(b.starts.size());
}

int read_text_v4(int, int entity, int j, Text_3d_V4* t)
{
    // Each call reads the sub-record again, so going through many texts this way repeats the read;
    // read_text_gco reads it once for all.
    Text_Blocks b;
    const int ier = text_blocks(entity, &b);
    return ier != 0 ? ier : parse_block(b, j, t);
}

int read_text_gco(int model, int entity, int layer, int colour, int* slot, GCO_Data* slots,
                  int type, int drawing_count, const int* drawing_list)
{
    if (entity_mask[MASK_TEXT] == 0) return 0;
    Text_Blocks b;
    int ier = text_blocks(entity, &b);
    // The first refused block ends the loop, since the status is tested again before the next one.
    // Texts already stored stay, and the function still returns 0.
    for (int j = 1; j <= static_cast<int>(b.starts.size()) && ier == 0; ++j) {
        Text_3d_V4 t;
        ier = parse_block(b, j, &t);
        log_text(entity, j, t, ier);
        if (ier != 0 || t.characters.empty()) continue;
        // *slot moves on only after a text is complete, so a text that is skipped or cannot be
        // made leaves no gap: the next one uses the same slot.
        GCO_Data& s = slots[*slot];
        s.header =
            create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, layer, GCO_REALM_MODEL, DRAFT_YES,
                                 t.show == 1 ? DRAFT_YES : DRAFT_NO, DRAFT_USAGE_NORMAL);
        if (s.header == nullptr) continue;
        GCO_Dimension2* d = text_record(model, t, colour);
        if (d == nullptr) {
            free_entity_header(&s.header);
            continue;
        }
        s.entity = d;
        s.he_id = entity;
        // The slot carries the element's colour, while the sub-text inside may hold its own.
        add_colour_attribute(slots, *slot, DRAFT_COLOUR_SOURCE, colour);
        read_entity_subparts_v4(model, slots, *slot, *slot, entity, nullptr, 0, type, drawing_count,
                                drawing_list);
        if (debug_level == DRAFT_DEBUG_DETAIL) print_dimension2(d);
        ++*slot;
    }
    return 0;
}
