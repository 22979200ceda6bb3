/*
 * Turns the numbers and strings stored in a dimension block into a flat list of short texts, each
 * with a length, a kind and a position. list_dim_texts works out byte offsets from the block's
 * counts, reads the values and tolerances, then adds the value texts followed by the free texts;
 * each step rests on the offsets found first. format_dim_value makes the text of a single number
 * and can be called alone. merge_dim_value_texts works on a finished list and needs one made in
 * building mode. The block's short_read flag is tested after groups of reads, not after each one.
 */
#include "catia4/read/dimensions/dimension_texts.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "catia4/read/dimensions/dimension_block.h"
#include "catia4/read/dimensions/dimension_codes.h"
#include "catia4/read/dimensions/dimension_layout.h"
#include "catia4/read/model/reader_state.h"
#include "runtime/byte_order.h"
#include "runtime/settings.h"

namespace {

constexpr double INCH = 25.4;
constexpr double UNIT_TOLERANCE = 1e-9;
constexpr double SYMMETRIC_TOLERANCE = 1e-5;
constexpr float MINUTES = 60.0f;
// Digits are counted on finite numbers only; a double has fewer than this.
constexpr int MAX_DIGITS = 400;
constexpr int TWO_DIGITS = 2;
constexpr int EBCDIC_TO_ASCII = 0;
constexpr int BLOCK_FIRST_VALUE = 40; // a distance's area after the fixed part

// ---------------------------------------------------------------- numbers

// Nearest whole number, an exact half going down; never -0, which would
// print its sign.
double round_half_down(double x)
{
    // 2.5 gives ceil(2.0) = 2 and 2.6 gives 3. For -0.3 ceil yields -0, which adding +0.0 turns
    // into plain 0.
    return std::ceil(x - 0.5) + 0.0;
}

// How many times x can be divided by 10 while it is at least 1.
int digits(double x)
{
    // 0 and fractions give 0, 9 gives 1 and 10 gives 2. Callers that must print at least one digit
    // raise the 0 themselves.
    int n = 0;
    if (!std::isfinite(x)) return 1;
    while (x >= 1.0 && n < MAX_DIGITS) {
        x /= 10.0;
        ++n;
    }
    return n;
}

// With units_factor at 25.4 a second-slot value of 2 becomes 50.8; with a factor of 1 a value of
// 50.8 becomes 2. Under other factors, and in the other slots, the value is returned unchanged.
double in_unit_slot(double value, int slot)
{
    if (slot != DIM_UNIT_SECOND) return value;
    if (std::fabs(units_factor - INCH) < UNIT_TOLERANCE) return value * INCH;
    if (std::fabs(units_factor - 1.0) < UNIT_TOLERANCE) return value / INCH;
    return value;
}

// Degrees, minutes and, below -2, seconds. Parts that round to 60 carry.
std::string degrees_text(double value, int precision)
{
    // The sign is dropped here, so the text shows the size of the angle only.
    const float x = std::fabs(static_cast<float>(value));
    float d = std::floor(x), m = MINUTES * (x - d), s = 0.0f;
    const bool seconds = precision != -ANGULAR_MINUTES;
    if (seconds) {
        const float whole = std::floor(m);
        s = static_cast<float>(round_half_down(MINUTES * (m - whole)));
        m = whole;
        // Seconds carry before minutes, because a carried second can itself fill the minutes:
        // 29.9999 splits into 29, 59 and a rounded 60, which becomes 29, 60, 0 here and 30, 0, 0
        // in the next test.
        if (s >= MINUTES) {
            s -= MINUTES;
            m += 1.0f;
        }
    } else {
        m = static_cast<float>(round_half_down(m));
    }
    if (m >= MINUTES) {
        m -= MINUTES;
        d += 1.0f;
    }
    const int dd = digits(d) < 1 ? 1 : digits(d);
    // A one-digit part gets a leading zero, but a part of 0 stays a single 0: 0 has width 1, 5 is
    // shown as 05 and 12 as 12.
    const int md = digits(m) < TWO_DIGITS ? digits(m) + 1 : digits(m);
    const int sd = digits(s) < TWO_DIGITS ? digits(s) + 1 : digits(s);
    // The 2 stands for the degree and minute signs and the extra 1 for the second sign. The buffer
    // is one longer for the terminator snprintf writes, and the resize below cuts it off again.
    const int length = dd + md + 2 + (seconds ? sd + 1 : 0);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    // Each part zero-padded to its digit count.
    if (seconds)
        std::snprintf(text.data(), text.size(), "%0*.0f%c%0*.0f%c%0*.0f%c", dd,
                      static_cast<double>(d), CHAR_DEGREE, md, static_cast<double>(m), CHAR_MINUTE,
                      sd, static_cast<double>(s), CHAR_SECOND);
    else
        std::snprintf(text.data(), text.size(), "%0*.0f%c%0*.0f%c", dd, static_cast<double>(d),
                      CHAR_DEGREE, md, static_cast<double>(m), CHAR_MINUTE);
    text.resize(static_cast<size_t>(length));
    return text;
}

// The decimals shown: the last p digits of the scaled whole number, from its
// first non-zero digit (from the right) on.
int shown_decimals(double scaled, int p)
{
    // 12.50 with p = 2 arrives as 1250: one zero is stripped and 1 decimal is left. 1200 loses
    // both zeros and shows none, and so does 0, where the bound on zeros ends the loop.
    double y = std::fabs(scaled);
    int zeros = 0;
    while (zeros < p && std::fmod(y, 10.0) == 0.0) {
        y = std::floor(y / 10.0);
        ++zeros;
    }
    return p - zeros;
}

std::string decimal_text(int dim_class, double value, int p)
{
    // For 12.5 with p = 2 the scaled number is 1250, m is 1, n is 2 and the width 4, which gives
    // 12.5. Scaling up and rounding comes first so that trailing zeros can be tested on a whole
    // number; the value is then scaled back down with the same p.
    double scaled = value;
    for (int k = 0; k < p; ++k) scaled *= 10.0;
    scaled = round_half_down(scaled);
    // A number the decimals would carry past the doubles is shown whole.
    if (!std::isfinite(scaled)) p = 0, scaled = round_half_down(value);
    const int m = shown_decimals(scaled, p);
    for (int k = 0; k < p; ++k) scaled /= 10.0;
    const double a = std::fabs(scaled);
    const int n = digits(std::floor(a)) < 1 ? 1 : digits(std::floor(a));
    const int width = m + n + (m > 0 ? 1 : 0);
    std::string text(static_cast<size_t>(width) + MAX_DIGITS + 16, '\0');
    std::snprintf(text.data(), text.size(), "%*.*f", width, m, a);
    text.resize(static_cast<size_t>(width));
    // The separator lies right after the n whole digits, so index n is overwritten with the one
    // from the run state, whatever snprintf put there.
    if (m > 0)
        text[static_cast<size_t>(n)] =
            read_run_state_v4.decimal_separator == DIM_DECIMAL_COMMA ? ',' : '.';
    if (dim_class == DIM_CLASS_ANGLE) text.push_back(static_cast<char>(CHAR_DEGREE));
    return text;
}

} // namespace

int format_dim_value(int dim_class, double value, int precision, int unit_slot, int mode,
                     int* length, std::string* text)
{
    try {
        // The unit conversion comes before the finite test, so a product that overflows also ends
        // up as 0.
        double v = in_unit_slot(value, unit_slot);
        if (!std::isfinite(v)) v = 0.0;
        const std::string t =
            precision < 0 ? degrees_text(v, precision) : decimal_text(dim_class, v, precision);
        *length = static_cast<int>(t.size());
        if (mode == DIM_TEXT_BUILD && text) *text = t;
    } catch (const std::bad_alloc&) {
        return -1;
    }
    return 0;
}

// ---------------------------------------------------------------- the list

namespace {

// Where the numbers and strings of a class lie, and what the list needs of them.
struct Text_Layout {
    // Filled once by read_layout and only read afterwards. The offsets are in bytes from the start
    // of the block, and value, tolerance and cell numbers count from 0.
    int dim_class = 0, subkind = 0;
    int nbfree = 0, nbval = 0;
    bool dual = false;
    int precision = 0, tolerance = 0;
    long long value_at = 0, value_step = 0; // value k at value_at + k * value_step
    long long upper_at = 0, lower_at = 0;   // tolerance k 4k bytes on
    long long strings = 0;
    long long places = 0; // the two placement bytes of an angle or radius
    int cells = 0;        // the witness cells of a distance
};

void locate(Dim_Block& b, int W, Text_Layout& l)
{
    const long long nbfree = l.nbfree, nbval = l.nbval;
    if (l.dim_class == DIM_CLASS_DISTANCE) {
        // A distance stores its witness cells, one cell per value, one per free text, then the
        // numbers, the upper tolerances, the lower ones and the strings. With 2 witness cells, 1
        // value and 1 free text, t is 4: the number lies 4 cells past the fixed part, the upper
        // tolerance 5, the lower one 4 bytes after that, and the strings 6.
        l.cells = walk_witness_cells(b, W, Witness_Walk::SIGNED, nullptr);
        const long long t = l.cells + nbval + nbfree;
        l.value_at = BLOCK_FIRST_VALUE + DIM_CELL_BYTES * t;
        l.value_step = DIM_CELL_BYTES;
        l.upper_at = BLOCK_FIRST_VALUE + DIM_CELL_BYTES * (t + nbval);
        l.lower_at = l.upper_at + 4 * nbval;
        l.strings = BLOCK_FIRST_VALUE + DIM_CELL_BYTES * (t + 2 * nbval);
        return;
    }
    long long base = 0, g = 0;
    if (l.dim_class == DIM_CLASS_ANGLE) {
        base = l.subkind == DIM_STYPE_ANGLE_PLAIN ? DIM_ANGLE_WORD_BASE_PLAIN : DIM_ANGLE_WORD_BASE;
        // An angle has two more words per value ahead of its numbers than a radius has; base and g
        // count 4-byte words, hence the factor 4.
        l.value_at = 4 * (base + 2 * nbfree + 2 * nbval);
        g = base + 2 * nbfree + 4 * nbval;
    } else {
        const bool bent = l.subkind == DIM_DIAMETER_BENT || l.subkind == DIM_RADIUS_BENT;
        base = (bent ? DIM_RADIUS_WORD_BASE_BENT : DIM_RADIUS_WORD_BASE) +
               (l.dual ? DIM_DUAL_WORDS : 0);
        l.value_at = 4 * (base + 2 * nbfree);
        g = base + 2 * nbfree + 2 * nbval;
    }
    l.value_step = DIM_CELL_BYTES;
    l.upper_at = 4 * g;
    l.lower_at = 4 * (g + nbval);
    l.strings = 4 * (g + 2 * nbval);
    // The placement bytes sit in the word just before the upper tolerances.
    l.places = 4 * g - 4;
}

bool read_layout(Dim_Block& b, int dim_class, int subkind, int W, Text_Layout& l)
{
    l.dim_class = dim_class;
    l.subkind = subkind;
    l.nbfree = b.u8(DIM_NBFREE);
    l.nbval = b.u8(DIM_NBVAL);
    l.dual = dim_is_dual(b);
    const int format = b.u8(DIM_FORMAT);
    if (dim_class == DIM_CLASS_ANGLE) {
        // A non-decimal angle format is stored negated, which is how format_dim_value tells
        // degrees and minutes from a count of decimals.
        l.precision = format == ANGULAR_DECIMAL ? b.u8(DIM_ANGLE_DECIMALS) : -format;
        l.tolerance = b.u8(DIM_ANGLE_TOLERANCE);
    } else {
        l.precision = format & DIM_LOW_NIBBLE;
        l.tolerance =
            b.u8(dim_class == DIM_CLASS_DISTANCE ? DIM_DISTANCE_TOLERANCE : DIM_RADIUS_TOLERANCE);
    }
    // This must come last, since locate uses the class, subkind, counts and dual flag set above.
    locate(b, W, l);
    return !b.short_read;
}

// The three vectors run in parallel with one entry per value; a tolerance stays 0 when the block
// has none.
struct Numbers {
    std::vector<double> values, lower, upper;
};

bool read_numbers(Dim_Block& b, const Text_Layout& l, Numbers& n)
{
    n.values.assign(static_cast<size_t>(l.nbval), 0.0);
    n.lower = n.upper = n.values;
    for (int k = 0; k < l.nbval; ++k) {
        n.values[k] = b.real(l.value_at + l.value_step * k);
        // Only the value is converted to degrees; the tolerances are used as stored.
        if (l.dim_class == DIM_CLASS_ANGLE) n.values[k] *= DIM_DEGREES_PER_RADIAN;
        if (l.tolerance == 0) continue;
        n.lower[k] = b.real(l.lower_at + 4LL * k);
        n.upper[k] = b.real(l.upper_at + 4LL * k);
    }
    // One value whose tolerances are its limits.
    if (l.nbval == 1 && (l.tolerance & DIM_LOW_NIBBLE) == DIM_TOLERANCE_LIMITS) {
        // A value of 10 with tolerances -0.1 and 0.2 gets the limits 9.9 and 10.2, which are then
        // shown instead of the differences.
        n.lower[0] += n.values[0];
        n.upper[0] += n.values[0];
    }
    return !b.short_read;
}

// The list under construction.
struct Builder {
    Dim_Text_List* list;
    // Keeps lengths, kinds and positions in step, one entry per call. A text has no stored offset:
    // its start is the sum of the lengths before it.
    void add(int kind, float position, const std::string& text)
    {
        list->lengths.push_back(static_cast<int>(text.size()));
        list->kinds.push_back(kind);
        list->positions.push_back(position);
        list->chars.insert(list->chars.end(), text.begin(), text.end());
        ++list->nbtxt;
    }
};

std::string formatted(const Text_Layout& l, double value, int slot)
{
    std::string t;
    int length = 0;
    // A failed format is raised again as bad_alloc so that the one handler in list_dim_texts
    // clears the half-built list and returns -1.
    if (format_dim_value(l.dim_class, value, l.precision, slot, DIM_TEXT_BUILD, &length, &t) != 0)
        throw std::bad_alloc();
    return t;
}

// A tolerance's text: its sign (or the blank that stands for it), then the value.
std::string signed_value(const char* sign, const Text_Layout& l, double value, int slot)
{
    // The formatted number carries no sign of its own, so the one shown comes from the caller.
    std::string t = sign;
    t += formatted(l, value, slot);
    return t;
}

void add_tolerances(Builder& out, const Text_Layout& l, const Numbers& n, int k, int slot,
                    bool below)
{
    const bool limits = (l.tolerance & DIM_LOW_NIBBLE) == DIM_TOLERANCE_LIMITS;
    const double lower = n.lower[k], upper = n.upper[k];
    const int shift = below ? TEXT_LIST_SHIFT : 0;
    // Compares magnitudes, so -0.1 and 0.1 give a plus-minus sign and a blank followed by 0.1, as
    // two entries of the same kind. Limits are kept out, because two nearly equal limits must
    // still appear as two numbers.
    if (std::fabs(std::fabs(lower) - std::fabs(upper)) < SYMMETRIC_TOLERANCE && !limits) {
        out.add(TEXT_SYMMETRIC + shift, 0.0f, std::string(1, static_cast<char>(CHAR_PLUS_MINUS)));
        out.add(TEXT_SYMMETRIC + shift, 0.0f, signed_value(" ", l, std::fabs(lower), slot));
        return;
    }
    out.add(TEXT_UPPER + shift, 0.0f, signed_value(limits ? " " : "+", l, upper, slot));
    out.add(TEXT_LOWER + shift, 0.0f, signed_value(limits ? " " : "-", l, lower, slot));
}

void add_values(Builder& out, Dim_Block& b, const Text_Layout& l, const Numbers& n)
{
    const bool diameter = l.subkind >= DIM_DIAMETER_INNER && l.subkind <= DIM_DIAMETER_BENT;
    for (int k = 0; k < l.nbval; ++k) {
        // In a dual dimension the values alternate, so values 0 and 2 are in the first unit and 1
        // and 3 in the second.
        const int slot = l.dual && k % 2 == 1 ? DIM_UNIT_SECOND : DIM_UNIT_FIRST;
        std::string text = formatted(l, n.values[k], slot);
        int kind = TEXT_VALUE;
        float position = 0.0f;
        if (l.dim_class == DIM_CLASS_RADIUS) text.insert(0, diameter ? "  " : " ");
        if (l.dim_class == DIM_CLASS_DISTANCE) {
            // The cell of value k follows the witness cells; it holds the position along the line
            // and the flag that moves the value, and with it its tolerances, below.
            position = static_cast<float>(b.real(dim_cell(l.cells + k, DIM_CELL_REAL)));
            if (b.i16(dim_cell(l.cells + k, DIM_CELL_COUNT)) == FLAG_BELOW) kind = TEXT_VALUE_BELOW;
        }
        out.add(kind, position, text);
        // The prefix goes in directly after its value and before the tolerances; merge_depth looks
        // for it as the second text.
        if (l.dim_class == DIM_CLASS_RADIUS)
            out.add(TEXT_PREFIX, 0.0f,
                    diameter ? std::string(1, static_cast<char>(CHAR_DIAMETER)) : "R");
        if (l.tolerance != 0) add_tolerances(out, l, n, k, slot, kind == TEXT_VALUE_BELOW);
    }
}

int place_kind(int byte)
{
    // A byte with neither code hides the text.
    return byte == PLACE_BEFORE ? TEXT_BEFORE : byte == PLACE_AFTER ? TEXT_AFTER : TEXT_HIDDEN;
}

// The kind of free text j (from 0) and its position.
int free_kind(Dim_Block& b, const Text_Layout& l, int j, float* position)
{
    *position = 0.0f;
    if (l.dim_class != DIM_CLASS_DISTANCE) {
        // Here first is already a kind while second is still the raw byte, so they are compared
        // with different constants below.
        const int first = place_kind(b.u8(l.places)), second = b.u8(l.places + 1);
        // A radius with a single free text may leave the first byte without a place; a before code
        // in the second byte then puts that text after the value.
        if (j == 0 && first == TEXT_HIDDEN && l.dim_class == DIM_CLASS_RADIUS && l.nbfree == 1 &&
            second == PLACE_BEFORE)
            return TEXT_AFTER;
        return j == 0 ? first : j == 1 ? place_kind(second) : TEXT_BEFORE;
    }
    // The cells of the free texts follow those of the values, in the order of the strings.
    const long long cell = l.cells + l.nbval + j;
    *position = static_cast<float>(b.real(dim_cell(cell, DIM_CELL_REAL)));
    switch (b.i16(dim_cell(cell, DIM_CELL_COUNT))) {
    case FLAG_BELOW: return TEXT_FREE_BELOW;
    case FLAG_ABOVE: return TEXT_FREE_ABOVE;
    case FLAG_BESIDE: {
        // Without a value there is nothing to be beside, and the last-value cell below would fall
        // ahead of the value cells.
        if (l.nbval == 0) return TEXT_HIDDEN;
        const float first = static_cast<float>(b.real(dim_cell(l.cells, DIM_CELL_REAL)));
        const float last =
            static_cast<float>(b.real(dim_cell(l.cells + l.nbval - 1, DIM_CELL_REAL)));
        // With values at 10 and 30, a text at 5 goes before, one at 35 after, and one from 10 to
        // 30 is hidden.
        if (*position < first) return TEXT_BEFORE;
        if (*position > last) return TEXT_AFTER;
        return TEXT_HIDDEN;
    }
    default: return TEXT_HIDDEN;
    }
}

// The free strings in block order: a length byte and that many characters;
// what lies past the block is not read (a string cut there keeps what fits).
void add_free_texts(Builder& out, Dim_Block& b, const Text_Layout& l, int count)
{
    long long at = l.strings;
    for (int j = 0; j < count; ++j) {
        std::string text;
        if (b.holds(at, 1)) {
            const long long n = b.bytes[static_cast<size_t>(at)];
            const long long end = at + 1 + n < b.size() ? at + 1 + n : b.size();
            text.assign(b.bytes.begin() + at + 1, b.bytes.begin() + end);
            // Advances by the stated length even if the string was cut, so the strings after it
            // lie past the block and are listed as empty texts.
            at += 1 + n;
        }
        // Only the strings from the block are converted; the value texts are made in this
        // program's own characters.
        if (mainframe_model == 1)
            convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text.data()),
                                 static_cast<int>(text.size()), EBCDIC_TO_ASCII);
        float position = 0.0f;
        const int kind = free_kind(b, l, j, &position);
        out.add(kind, position, text);
    }
}

} // namespace

int list_dim_texts(int dim_class, int subkind, int W, int mode, Dim_Block& b, Dim_Text_List* list)
{
    *list = Dim_Text_List{};
    if (dim_class != DIM_CLASS_DISTANCE && dim_class != DIM_CLASS_ANGLE &&
        dim_class != DIM_CLASS_RADIUS)
        return -2;
    Text_Layout l;
    Numbers n;
    // The numbers are read at the offsets of the layout, so the order matters, and a short block
    // stops here before any text is made.
    if (!read_layout(b, dim_class, subkind, W, l) || !read_numbers(b, l, n)) return -3;
    // The limits of one value need no free text beside them.
    const bool dropped = (l.tolerance & DIM_LOW_NIBBLE) == DIM_TOLERANCE_LIMITS && l.nbfree == 1;
    try {
        Builder out{list};
        add_values(out, b, l, n);
        add_free_texts(out, b, l, dropped ? 0 : l.nbfree);
    } catch (const std::bad_alloc&) {
        *list = Dim_Text_List{};
        return -1;
    }
    // Adding the texts reads more of the block, namely the cells and placement bytes, so the flag
    // is tested again and an incomplete list is thrown away.
    if (b.short_read) {
        *list = Dim_Text_List{};
        return -3;
    }
    // The texts are built in full in either case, so the lengths agree between a counting call and
    // a building call.
    if (mode != DIM_TEXT_BUILD) {
        list->kinds.clear();
        list->positions.clear();
        list->chars.clear();
    }
    return 0;
}

// ---------------------------------------------------------------- merging

namespace {

// A number at the start of the text (after blanks): an optional sign, then
// digits or a point and a digit.
bool reads_as_number(const unsigned char* t, int n)
{
    int i = 0;
    while (i < n && t[i] == ' ') ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (i < n && t[i] >= '0' && t[i] <= '9') return true;
    // The bound on i + 1 keeps a lone point at the end from reading past the text.
    return i + 1 < n && t[i] == '.' && t[i + 1] >= '0' && t[i + 1] <= '9';
}

// Returns how many texts after the first are to be joined to it, 0 for none. Each joining case
// takes in the whole list: 1 for a list of two, 2 for a list of three.
int merge_depth(int dim_class, const Dim_Text_List& l, const std::vector<size_t>& at)
{
    const bool applies = (dim_class == DIM_CLASS_DISTANCE && l.nbtxt >= 2) ||
                         (dim_class == DIM_CLASS_RADIUS && l.nbtxt >= 3);
    if (!applies || l.kinds[0] != TEXT_VALUE) return 0;
    const unsigned char* second = l.chars.data() + at[1];
    if (l.nbtxt == 2 && reads_as_number(second, l.lengths[1])) return 1;
    if (l.nbtxt != 3) return 0;
    if (l.lengths[1] == 1 && second[0] == ' ') return 2;
    if (l.lengths[1] == 1 && second[0] == 'R' &&
        (l.kinds[2] == TEXT_HIDDEN || reads_as_number(l.chars.data() + at[2], l.lengths[2])))
        return 2;
    return 0;
}

} // namespace

void merge_dim_value_texts(int dim_class, Dim_Text_List* list)
{
    Dim_Text_List& l = *list;
    // A list made outside building mode has no kinds or characters and is left alone.
    if (l.nbtxt < 2 || static_cast<int>(l.kinds.size()) < l.nbtxt) return;
    std::vector<size_t> at(static_cast<size_t>(l.nbtxt) + 1, 0);
    // Lengths 2, 1, 2 give the starts 0, 2, 3 and the end 5.
    for (int k = 0; k < l.nbtxt; ++k) at[k + 1] = at[k] + static_cast<size_t>(l.lengths[k]);
    const int q = merge_depth(dim_class, l, at);
    if (q == 0) return;
    std::vector<unsigned char> merged;
    // The joined texts are put together in reverse order: the value " 5", the prefix "R" and the
    // free text "2x" become "2xR 5". A separate buffer is needed because the source and target
    // ranges overlap.
    for (int k = q; k >= 0; --k)
        merged.insert(merged.end(), l.chars.begin() + at[k], l.chars.begin() + at[k + 1]);
    std::copy(merged.begin(), merged.end(), l.chars.begin());
    l.lengths[0] = static_cast<int>(merged.size());
    // The joined text now begins with text q, so it takes that text's position along the line.
    if (dim_class == DIM_CLASS_DISTANCE) l.positions[0] = l.positions[q];
    for (int k = 1; k <= q; ++k) {
        // The emptied entries stay in the list, so nbtxt and the numbering of the texts do not
        // change.
        l.kinds[k] = TEXT_HIDDEN;
        l.lengths[k] = 0;
    }
}
