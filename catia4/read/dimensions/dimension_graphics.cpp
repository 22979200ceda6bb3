/*
 * Sizes and fills the graphic tables of a dimension in two calls. cirdgl decodes the block and
 * reports counts and table lengths, from which Dim_Table_Store::make allocates; cirdgv decodes the
 * block again, lets the generator of its class draw lines and symbols, and then places the texts.
 * Both calls decode through read_and_decode, so their counts agree as long as the block and the
 * defaults do not change in between. A failing step sets *ier and returns at once, which can leave
 * tables partly filled.
 */
#include "catia4/read/dimensions/dimension_graphics.h"

#include <cmath>
#include <new>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_generators.h"
#include "catia4/read/dimensions/dimension_layout.h"
#include "catia4/read/dimensions/dimension_texts.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/reader_codes.h"
#include "runtime/messages.h"

namespace {

// Must equal the factor in the generators, or nbsmb would count symbols for values they skip, or
// miss some they draw.
constexpr double THRESHOLD_FACTOR = 1.1;
constexpr double QUARTER_PI = 0.7853981;
constexpr int VALUE_AREA = 40; // a distance's area after the fixed part

// The symbol code and the magnitude a distance value needs for its symbols.
void symbols_of(Dim_Block& defaults, Dim_Header* h, double* threshold)
{
    switch (defaults.u8(DEFAULTS_SYMBOL_KIND)) {
    case SYMBOL_KIND_DOT:
        h->symbol = SYMBOL_DOT;
        *threshold = THRESHOLD_FACTOR * defaults.real(DEFAULTS_DOT_DIAMETER);
        break;
    case SYMBOL_KIND_SLASH:
        h->symbol = SYMBOL_SLASH;
        *threshold = THRESHOLD_FACTOR * defaults.real(DEFAULTS_ARROW_LENGTH) * std::cos(QUARTER_PI);
        break;
    // With a threshold of 0 no value is too small, so all measured values count.
    default: h->symbol = SYMBOL_ARROWHEAD; *threshold = 0.0;
    }
}

void decode_distance(Dim_Block& b, int stype, double threshold, Dim_Header* h)
{
    h->nbldl = 1;
    const bool dual = dim_is_dual(b);
    // There is one witness line more than there are measured values: 3 values give 4 lines, and a
    // dual block with 6 stored values also gives 6 / 2 + 1 = 4.
    if (stype != DIM_STYPE_DISTANCE_PLAIN) h->W = dual ? h->nbval / 2 + 1 : h->nbval + 1;
    int lines = 0;
    const int cells = walk_witness_cells(b, h->W, Witness_Walk::SIGNED, &lines);
    // Runs adding up past the witness lines there are draw no more lines.
    h->nbwit = lines < h->W ? lines : h->W;
    const long long values = VALUE_AREA + DIM_CELL_BYTES * (cells + h->nbval + b.u8(DIM_NBFREE));
    // Only the first value of a dual pair is tested, and one that passes adds two symbols. With
    // dots of diameter 3 the threshold is 3.3, so values 3 and 10 add 2 in all.
    for (int k = 0; k < h->nbval; k += dual ? 2 : 1)
        if (std::fabs(b.real(values + DIM_CELL_BYTES * k)) >= threshold) h->nbsmb += 2;
}

void decode_angle(Dim_Block& b, int stype, Dim_Header* h)
{
    h->subkind = stype;
    h->nbcdl = 1;
    h->nbsmb = 2 * h->nbval;
    // Witness lines are all or none: the stored count must be exactly nbval + 1 and the common
    // length not 0. The plain type is ruled out first, so those fields are not read for it.
    const bool witnessed = stype != DIM_STYPE_ANGLE_PLAIN &&
                           b.u8(DIM_ANGLE_WITNESS_COUNT) == h->nbval + 1 &&
                           b.real(DIM_ANGLE_WITNESS_LENGTH) != 0.0;
    h->W = h->nbwit = witnessed ? h->nbval + 1 : 0;
}

void decode_radius(int stype, Dim_Header* h)
{
    // The range of k is not tested here; dim_radius_graphics rejects a subkind it does not know.
    const int k = stype - DIM_STYPE_RADIUS_BASE;
    h->subkind = k;
    const bool two_symbols = k == DIM_DIAMETER_INNER || (k == DIM_DIAMETER_OUTER && h->ansi);
    h->nbsmb = two_symbols ? 2 : 1;
    const bool bent = k == DIM_DIAMETER_BENT || k == DIM_RADIUS_BENT;
    h->nbldl = bent || h->ansi ? 2 : 1;
}

} // namespace

int decode_dim_graphic_header(int data_offset, Dim_Block& b, Dim_Header* h)
{
    *h = Dim_Header{};
    h->nbval = b.u8(DIM_NBVAL);
    h->ansi = b.u8(DIM_ANSI) != 0 ? 1 : 0;
    Dim_Block defaults;
    // A failure to read the defaults is held back while the header is decoded. An unknown class, a
    // class without graphics or a short block is reported in preference to it.
    int result = read_dim_defaults(DEFAULTS_GRAPHIC_BYTES, &defaults) == 0 ? 0 : DIM_DECODE_UNKNOWN;
    double threshold = 0.0;
    symbols_of(defaults, h, &threshold);
    // Turns the byte offset back into an element number, the reverse of 8 * jent - 8: element 5
    // has offset 32, and 32 / 8 + 1 is 5.
    const int stype = dim_secondary_type(data_offset / 8 + 1);
    h->dim_class = dim_class_of(stype);
    switch (h->dim_class) {
    case DIM_CLASS_DISTANCE: decode_distance(b, stype, threshold, h); break;
    case DIM_CLASS_ANGLE: decode_angle(b, stype, h); break;
    case DIM_CLASS_RADIUS: decode_radius(stype, h); break;
    case DIM_CLASS_UNKNOWN:
        print_error_message("Error: Dimension has unknown secondary type of %d\n", stype);
        return DIM_DECODE_UNKNOWN;
    default: return DIM_DECODE_NO_GRAPHICS;
    }
    return b.short_read ? DIM_DECODE_SHORT : result;
}

namespace {

// Unreadable defaults share DIM_DECODE_UNKNOWN with an unknown type, so both come out as
// DRAFT_DIM_UNKNOWN_TYPE.
int graphic_status(int decoded)
{
    switch (decoded) {
    case 0: return 0;
    case DIM_DECODE_NO_GRAPHICS: return DRAFT_DIM_NOT_CONVERTED;
    case DIM_DECODE_SHORT: return V4_NO_DRAFT_DATA;
    default: return DRAFT_DIM_UNKNOWN_TYPE;
    }
}

// The block of jent and its decoded header: 0 or cirdgl's status.
int read_and_decode(int jent, Dim_Block* b, Dim_Header* h)
{
    // Element numbers start at 1; a lower one would give a negative offset.
    if (jent < 1) return V4_NO_DRAFT_DATA;
    const int status = load_dim_block(jent, b);
    if (status != 0) return status;
    return graphic_status(decode_dim_graphic_header(8 * jent - 8, *b, h));
}

int words_of(const std::vector<int>& lengths)
{
    long long n = 1;
    // Characters are packed eight to a word and rounded up: a text of 10 takes 2 words besides the
    // fixed ones. The initial 1 is the header.
    for (int length : lengths) n += TEXT_FIXED_WORDS + (length + 7) / 8;
    return static_cast<int>(n);
}

} // namespace

// The counts are cleared first, so a block that cannot be decoded leaves them reset. If only the
// text listing fails, the line and symbol counts are already set, and *ier must be checked before
// they are used.
void cirdgl(const void*, int jent, Dim_Graphic_Counts* c, int* ier)
{
    *c = Dim_Graphic_Counts{};
    Dim_Block b;
    Dim_Header h;
    *ier = read_and_decode(jent, &b, &h);
    if (*ier != 0) return;
    c->nbwit = h.nbwit;
    c->nbldl = h.nbldl;
    c->nbcdl = h.nbcdl;
    c->nbvdl = h.nbvdl;
    c->nbsmb = h.nbsmb;
    c->lenwit = LINE_WORDS * h.nbwit + 1;
    c->lenldl = LINE_WORDS * h.nbldl + 1;
    c->lencdl = ARC_WORDS * h.nbcdl + 1;
    c->lenvdl = 1;
    const int s = h.symbol == SYMBOL_DOT     ? DOT_WORDS
                  : h.symbol == SYMBOL_SLASH ? SLASH_WORDS
                                             : ARROWHEAD_WORDS;
    c->lensmb = s * h.nbsmb + 1;
    Dim_Text_List list;
    if (list_dim_texts(h.dim_class, h.subkind, h.W, DIM_TEXT_COUNT, b, &list) != 0) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    c->nbtxt = list.nbtxt;
    c->lentxt = words_of(list.lengths);
}

namespace {

// Counts that fit the class, then its generator: 0 or cirdgv's status.
int generate(Dim_Block& b, Dim_Header& h, Dim_Tables* t, std::vector<float>& angles)
{
    switch (h.dim_class) {
    case DIM_CLASS_DISTANCE:
        if (h.nbwit < 0 || h.nbldl != 1 || h.nbcdl != 0 || h.nbvdl != 0) return DIM_BAD_COUNTS;
        return dim_distance_graphics(h.nbval, h.W, h.nbwit, h.nbldl, h.nbsmb, b, t->wit, t->ldl,
                                     t->smb) == 0
                   ? 0
                   : V4_NO_DRAFT_DATA;
    case DIM_CLASS_ANGLE:
        if (h.nbwit < 0 || h.nbldl != 0 || h.nbcdl > 1 || h.nbcdl < 0 || h.nbvdl != 0)
            return DIM_BAD_COUNTS;
        try {
            // Sized before the call because the generator writes nbval floats through the bare
            // pointer.
            angles.assign(static_cast<size_t>(h.nbval), 0.0f);
        } catch (const std::bad_alloc&) {
            return V4_NO_MEMORY;
        }
        return dim_angle_graphics(h.nbval, h.subkind, h.W, h.nbwit, h.nbcdl, h.nbsmb, b, t->wit,
                                  t->cdl, t->smb, angles.data()) == 0
                   ? 0
                   : V4_NO_DRAFT_DATA;
    case DIM_CLASS_RADIUS:
        if (h.nbwit != 0 || h.nbldl < 1 || h.nbldl > 2 || h.nbcdl != 0 || h.nbvdl != 0)
            return DIM_BAD_COUNTS;
        // h goes on to place_dim_texts, so nbldl is read back from the table header afterwards to
        // match the lines really drawn.
        if (dim_radius_graphics(h.nbval, h.nbldl, h.nbsmb, h.subkind, h.ansi, b, t->ldl, t->smb) !=
            0)
            return V4_NO_DRAFT_DATA;
        // The generator may have drawn one line of two.
        if (t->ldl.length > 0) h.nbldl = table_first(t->ldl.words[0]);
        return 0;
    default: return DRAFT_DIM_UNKNOWN_TYPE;
    }
}

void empty_headers(const Dim_Header& h, Dim_Tables* t)
{
    // A count of 0 and a length of 1, the header word alone. A generator may not touch a table it
    // has no entries for, so the empty ones get their header here.
    const double empty = table_pair(0, 1);
    if (h.nbwit == 0) t->wit.put(0, empty);
    if (h.nbldl == 0) t->ldl.put(0, empty);
    if (h.nbcdl == 0) t->cdl.put(0, empty);
    if (h.nbvdl == 0) t->vdl.put(0, empty);
    if (h.nbsmb == 0) t->smb.put(0, empty);
}

} // namespace

void cirdgv(const void*, int jent, Dim_Tables* t, int* ier)
{
    Dim_Block b;
    Dim_Header h;
    *ier = read_and_decode(jent, &b, &h);
    if (*ier != 0) return;
    empty_headers(h, t);
    std::vector<float> angles;
    *ier = generate(b, h, t, angles);
    if (*ier != 0) return;
    Dim_Text_List list;
    Dim_Block defaults;
    const int size = b.u8(DIM_TEXT_SIZE);
    // A text size the defaults hold no height and width for is not read past them.
    if (list_dim_texts(h.dim_class, h.subkind, h.W, DIM_TEXT_BUILD, b, &list) != 0 ||
        read_dim_defaults(DEFAULTS_TEXT_BYTES, &defaults) != 0 || size >= DEFAULTS_TEXT_SIZES) {
        *ier = V4_NO_DRAFT_DATA;
        return;
    }
    // Heights and widths are rows of 4-byte reals indexed by the text size, so size 2 is 8 bytes
    // in. The size test above must come first.
    const double height = defaults.real(DEFAULTS_TEXT_HEIGHT + 4 * size);
    const double width = defaults.real(DEFAULTS_CHAR_WIDTH + 4 * size);
    merge_dim_value_texts(h.dim_class, &list);
    // Must follow generate, which fills angles for the angle class and may lower h.nbldl; for
    // other classes angles is empty.
    place_dim_texts(b, h, list, height, width, angles, t);
}

// Lengths below 1 become 1, so there is a slot 0 for the header. ldl_factor enlarges the line
// table alone and must be at least 1. On false some tables may already have their new size.
bool Dim_Table_Store::make(const Dim_Graphic_Counts& c, int ldl_factor)
{
    try {
        wit.assign(static_cast<size_t>(c.lenwit > 0 ? c.lenwit : 1), 0.0);
        ldl.assign(static_cast<size_t>(c.lenldl > 0 ? c.lenldl : 1) * ldl_factor, 0.0);
        cdl.assign(static_cast<size_t>(c.lencdl > 0 ? c.lencdl : 1), 0.0);
        vdl.assign(static_cast<size_t>(c.lenvdl > 0 ? c.lenvdl : 1), 0.0);
        smb.assign(static_cast<size_t>(c.lensmb > 0 ? c.lensmb : 1), 0.0);
        txt.assign(static_cast<size_t>(c.lentxt > 0 ? c.lentxt : 1), 0.0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The views do not own their words: they hold until make runs again or the store is destroyed.
Dim_Tables Dim_Table_Store::tables()
{
    auto view = [](std::vector<double>& v) {
        return Dim_Table{v.data(), static_cast<int>(v.size())};
    };
    return Dim_Tables{view(wit), view(ldl), view(cdl), view(vdl), view(smb), view(txt)};
}
