// The grammar of NX annotation texts: control codes in angle brackets (symbols, sizes, fonts,
// frames, scores, stacked texts, attribute values), the '$' escapes and the UTF-8 byte pairs NX
// writes for a few symbols. Texts come from part files: every code is read within its line, and
// numbers out of range fall back as a missing one does.
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <string>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/annotation_text.h"
#include "nx/read/pmi/text_parse.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace pmi_text {

namespace {

constexpr char CODE_OPEN = '<';
constexpr char CODE_CLOSE = '>';
constexpr char STACK_BREAK = '!';
constexpr char ESCAPE = '$';
constexpr int CHAR_FRACTION_BAR = '/';
constexpr int CHAR_BAR = '|';
// A 'B' code's blanks: at most this many (a damaged number must not fill memory).
constexpr int MAX_CODE_BLANKS = 1000;
// A number this little above a whole one still counts as whole: 2.0005 passes quietly, 2.01 brings
// the warning.
constexpr double NON_INTEGER_SLACK = 0.001;
// NX's spacing factors against the neutral model's.
constexpr double CHAR_SPACING_SCALE = 1.333;
// Used in both directions: spacing_code divides a factor above 1 by it, and stacked_break
// multiplies the spacing of two neighbouring sub-texts by it.
constexpr double LINE_SPACING_SCALE = 1.5;
constexpr double HALF_SIZE = 0.5;
// The '&' numbers.
constexpr int AMP_SYMBOL_BASE = 150; // 1 .. 13 give 150 + n
constexpr int AMP_SYMBOL_LAST = 13;
constexpr int AMP_FRAME_COMPOSITE = 60;
constexpr int AMP_FRAME_SINGLE = 70;
constexpr int AMP_FRAME_RETURN = 80;
constexpr int AMP_FRAME_END = 90;
// Byte rules: E2 8C x and C2 B1.
constexpr unsigned char UTF8_LEAD_E2 = 0xE2, UTF8_8C = 0x8C, UTF8_LEAD_C2 = 0xC2, UTF8_B1 = 0xB1;
constexpr int UTF8_TRIPLE = 3, UTF8_PAIR = 2;
// The separator sequence around a frame-less '+': its '>' sits this far into it.
constexpr const char* SEPARATOR_SEQUENCE = "<&90><+><&90>";
// Counted from the first '<' of the sequence, the '>' of "<+>" is character 7, and the closing
// "<&90>" adds 5 more. Both numbers must change with the sequence.
constexpr size_t SEPARATOR_CLOSE_AT = 7;
constexpr size_t SEPARATOR_AFTER = 5;
// The last row's special codes.
constexpr size_t SPECIAL_CODE_MIN = 5;
constexpr const char* FCF_PREFIX = "!FCF";

// The key is a character in most tables and a small number in AMP_NUMBERS. find_code compares it
// as an int, so both kinds share one lookup.
struct Char_Code {
    char key;
    int code;
};

constexpr Char_Code HASH_CODES[] = {{'B', 137}, {'b', 137}, {'C', 133}, {'c', 133}, {'D', 139},
                                    {'d', 139}, {'E', 143}, {'e', 143}, {'F', 150}, {'f', 150},
                                    {'G', 144}, {'g', 144}, {'H', 145}, {'h', 145}};
constexpr Char_Code DOLLAR_CODES[] = {{'s', ZID_CHAR_DEGREE}, {'t', ZID_CHAR_PLUS_MINUS}};
constexpr Char_Code AMP_LETTERS[] = {{'A', 195}, {'C', 191}, {'E', 176}, {'F', 175}, {'G', 192},
                                     {'N', 193}, {'S', 173}, {'T', 174}, {'X', 194}};
constexpr char AMP_D = 'D', AMP_DP = 'P';
constexpr int AMP_DP_CODE = 196;
// These two keys are the numbers 14 and 15, not characters. They stand apart because they do not
// follow the 150 + n rule: 14 gives 165 and 15 gives 164.
constexpr Char_Code AMP_NUMBERS[] = {{14, 165}, {15, 164}};
// Every row of CODE_ROWS handled by letter_code needs its letter here, since that handler uses the
// lookup's result without a null test.
constexpr Char_Code LETTER_CODES[] = {{'(', '('}, {')', ')'}, {'E', 169}, {'J', 146},
                                      {'M', 167}, {'O', 131}, {'P', 170}, {'S', 168}};
constexpr Char_Code ESCAPES[] = {
    {'$', '$'}, {'<', '<'}, {'>', '>'}, {'a', 152}, {'b', 151}, {'c', 153}, {'d', 154}, {'e', 155},
    {'f', 156}, {'g', 160}, {'h', 159}, {'i', 158}, {'j', 157}, {'k', 163}, {'l', 161}, {'m', 162},
    {'n', 165}, {'o', 167}, {'p', 170}, {'q', 168}, {'r', 131}, {'s', 130}, {'t', 132}, {'u', 135}};
// Keyed by the third byte of the UTF-8 triple. E2 8C 96 is U+2316, for example, and gives 160, the
// code that ug_symbol_to_unicode turns back into 2316.
constexpr Char_Code E2_8C_CODES[] = {{'\x80', 131}, {'\x93', 156}, {'\x96', 160}, {'\xA2', 155}};
constexpr int C2_B1_CODE = ZID_CHAR_PLUS_MINUS;

// Returns the first row with the key, or null. Callers decide what an unknown key means: a
// warning, a plain character or 0.
const Char_Code* find_code(const Char_Code* begin, const Char_Code* end, int key)
{
    for (const Char_Code* c = begin; c != end; ++c)
        if (c->key == key) return c;
    return nullptr;
}
template <size_t N>
const Char_Code* find_code(const Char_Code (&table)[N], int key)
{
    return find_code(table, table + N, key);
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// One control code: the text between p's '<' and q's '>'.
struct Code {
    Text_Parse& t;
    // A reference to the caller's line, so a Code must not outlive the parse of that line.
    const std::string& line;
    size_t p, q;
    // A copy without the brackets. Its first character is the code letter, so a value starts at
    // index 1.
    std::string text;

    bool has_value() const { return text.size() > 1; }
    // The number after the code letter; missing (or not finite) when there is none.
    double real(double missing) const
    {
        // A bare letter gives the missing value. A value that does not begin with a number is read
        // by strtod as 0, so "<Cx>" yields 0.
        if (!has_value()) return missing;
        const double x = std::strtod(text.c_str() + 1, nullptr);
        return std::isfinite(x) ? x : missing;
    }
    long integer(const char* from) const { return std::strtol(from, nullptr, 10); }
    int integer_value(int missing) const
    {
        if (!has_value()) return missing;
        const long n = integer(text.c_str() + 1);
        // The range is checked on the long, before the cast, so a number too big for an int
        // becomes the missing value instead of some other number.
        return n < INT_MIN || n > INT_MAX ? missing : static_cast<int>(n);
    }
    std::string whole() const { return line.substr(p, q - p + 1); }
    GCO_Dim2_Subtext* sub() const { return current_subtext(t); }
};

// --- Rows of the table.

void hash_code(Code& c)
{
    // Character p is '<' and p + 1 is '#'. For a bare "<#>" this reads the '>' itself, which is
    // still inside the line and ends as an unknown code.
    const char x = c.line[c.p + 2];
    if (const Char_Code* found = find_code(HASH_CODES, x)) {
        add_text_char(c.t, found->code);
        return;
    }
    // An unknown code leaves just its '#' in the text. The character after it appears in the
    // warning alone.
    add_text_char(c.t, '#');
    print_warn_message("Warning - Unknown control character <#%c> found in Text\n", x);
}

void dollar_code(Code& c)
{
    const char x = c.line[c.p + 2];
    if (const Char_Code* found = find_code(DOLLAR_CODES, x)) {
        add_text_char(c.t, found->code);
        return;
    }
    add_text_char(c.t, '$');
    print_warn_message("Warning - Unknown control character <$%c> found in Text\n", x);
}

void percent_code(Code& c)
{
    // The symbol cannot be drawn, so its name stays readable in the text: "<%ABC>" becomes "%ABC".
    const std::string name = c.text.substr(1);
    print_warn_message("Warning - UD symbol %%%s unsupported in dim_tag %d \n", name.c_str(),
                       c.t.tag);
    add_text_char(c.t, '%');
    add_text_chars(c.t, name);
}

// Only records which kind of frame is wanted and flags the line. The frame itself is made by the
// next "<+>", in plus_code.
void set_frame_mode(Code& c, int mode)
{
    c.t.frame_mode = mode;
    const int n = c.t.block->nlines;
    set_line_flag(c.t, n);
    print_debug_message(mode == FRAME_COMPOSITE ? "setting composite f_lines[%d]\n"
                                                : "setting non-composite f_lines[%d]\n",
                        n);
}

void frame_return(Code& c)
{
    // The text so far belongs to the old line, so its sub-text is closed before the line count
    // goes up. The new current sub-text then gets the new line number.
    close_subtext(c.t);
    if (c.t.failed) return;
    const int n = ++c.t.block->nlines;
    print_debug_message("setting ret f_lines[%d]\n", n);
    set_line_flag(c.t, n);
    c.sub()->nline = n;
    // The mode stays as it was, so the next "<+>" opens another frame of the same kind on the new
    // line.
    c.t.frame_open = false;
}

// Drops the frame from the current sub-text without closing that sub-text. With the mode back at
// none, a later "<+>" writes a bar again.
void frame_end(Code& c)
{
    free_text_frame(&c.sub()->frame);
    c.t.frame_open = false;
    c.t.frame_mode = FRAME_NONE;
}

// D is handled ahead of the table because it needs a second letter: "<&DP>" gives 196, while
// "<&DX>" adds nothing and brings no warning.
void amp_letter(Code& c, char x)
{
    if (x == AMP_D) {
        // Only "&DP" means something; any other D code adds nothing.
        if (c.text.size() > 2 && c.text[2] == AMP_DP) add_text_char(c.t, AMP_DP_CODE);
        return;
    }
    if (const Char_Code* found = find_code(AMP_LETTERS, x)) {
        add_text_char(c.t, found->code);
        return;
    }
    add_text_char(c.t, '&');
    print_warn_message("Warning - Unknown control character <&%c> found in Text\n", x);
}

void amp_code(Code& c)
{
    // A bare "<&>" gives a zero here, which is not a letter. Its number then reads as 0 and ends
    // as an unknown code.
    const char x = c.text.size() > 1 ? c.text[1] : '\0';
    if (std::isalpha(static_cast<unsigned char>(x))) return amp_letter(c, x);
    // The whole number is read: a long one is never cut into another.
    const long n = c.integer(c.text.c_str() + 1);
    // Symbols come before frame codes, and the two ranges do not meet: "<&10>" gives symbol 160,
    // while "<&60>" gets 0 from the lookup and goes on to the switch.
    if (const int symbol = amp_number_symbol(n)) return add_text_char(c.t, symbol);
    switch (n) {
    case AMP_FRAME_COMPOSITE: return set_frame_mode(c, FRAME_COMPOSITE);
    case AMP_FRAME_SINGLE: return set_frame_mode(c, FRAME_SINGLE);
    case AMP_FRAME_RETURN: return frame_return(c);
    case AMP_FRAME_END: return frame_end(c);
    default: break;
    }
    add_text_char(c.t, '&');
    print_warn_message("Warning - Unknown control character <&%ld> found in Text\n", n);
}

// Whether the frame-less '+' closing at q sits in a "<&90><+><&90>" sequence.
bool separator_at(const std::string& line, size_t q)
{
    const size_t length = std::strlen(SEPARATOR_SEQUENCE);
    // The bounds are tested before compare, which starts 7 characters before q. With one character
    // ahead of the sequence, q is 8, the comparison starts at 1 and the line must reach past index
    // 13.
    return q > SEPARATOR_CLOSE_AT && q + SEPARATOR_AFTER < line.size() &&
           line.compare(q - SEPARATOR_CLOSE_AT, length, SEPARATOR_SEQUENCE) == 0;
}

// Its meaning depends on the state. Without a frame mode it writes a bar, with a mode and no open
// frame it opens one, and inside an open frame it just closes the current sub-text, which
// separates the cells.
void plus_code(Code& c)
{
    Text_Parse& t = c.t;
    if (t.frame_mode == FRAME_NONE) {
        add_text_char(t, CHAR_BAR);
        // Remembers the index of the sub-text that holds the bar, for later use as a separator.
        if (separator_at(c.line, c.q)) t.separator = t.current;
        return;
    }
    close_subtext(t, t.frame_open);
    if (t.failed || t.frame_open) return;
    GCO_Dim2_Subtext* s = c.sub();
    // The current sub-text may already own a frame. It is released before the pointer is replaced,
    // or it would leak.
    free_text_frame(&s->frame);
    s->frame = new_dim2_text_frame(t.frame_mode == FRAME_COMPOSITE ? TEXT_FRAME_COMPOSITE
                                                                   : TEXT_FRAME_RECTANGULAR,
                                   s->params.colour);
    // The failure is noted in t, which stops parse_text_line after this code. Setting frame_open
    // below does no harm then.
    if (s->frame == nullptr) t.failed = true;
    t.frame_open = true;
}

// Works as a switch: the first code opens a score over ('A') or under ('U') the text, and the next
// one of either letter ends it. The sub-text is closed both times, so the score covers exactly the
// text between.
void score_code(Code& c)
{
    Text_Parse& t = c.t;
    const bool over = c.text[0] == 'A';
    close_subtext(t, t.score_open);
    if (t.failed) return;
    if (t.score_open) {
        t.score_open = false;
        return;
    }
    GCO_Dim2_Subtext* s = c.sub();
    // Releases a score the sub-text may already hold before the new one takes its place.
    gco_free(s->score);
    s->score = static_cast<GCO_Text_Score*>(gco_calloc(1, sizeof(GCO_Text_Score)));
    if (s->score == nullptr) {
        t.failed = true;
        return;
    }
    s->score->type = over ? TEXT_SCORE_OVER : TEXT_SCORE_UNDER;
    s->score->colour = s->params.colour;
    s->score->line_font = LINE_FONT_SOLID;
    s->score->line_density = LINE_DENSITY_NORMAL;
    s->score->graphics = -1;
    t.score_open = true;
}

// "<B3>" gives three blanks. A bare "<B>" reads as 0.0, which blank_count raises to one.
void blank_code(Code& c)
{
    bool non_integer = false;
    int k = blank_count(c.real(0.0), &non_integer);
    if (non_integer) print_warn_message("Warning - Non integer in <B> Text\n");
    for (; k > 0; --k) add_text_char(c.t, ZID_CHAR_BLANK);
}

void size_code(Code& c)
{
    const double x = c.real(1.0);
    close_subtext(c.t);
    if (c.t.failed) return;
    // Scaled from the base size, not the current one, so sizes do not build up: "<C2>" then
    // "<C1.5>" ends at 1.5 times the base. A bare "<C>" returns to it.
    c.sub()->params.height = c.t.base.height * x;
    c.sub()->params.width = c.t.base.width * x;
}

void density_code(Code& c)
{
    const int n = c.integer_value(c.t.base.density);
    close_subtext(c.t);
    if (c.t.failed) return;
    // Without a value the base density comes back. A value outside the DRF range becomes the
    // normal density.
    c.sub()->params.text_density =
        !c.has_value()
            ? c.t.base.density
            : (n >= DRF_DENSITY_NORMAL && n <= DRF_DENSITY_THIN ? n : DRF_DENSITY_NORMAL);
}

void font_code(Code& c)
{
    const int n = c.integer_value(c.t.base.font_id);
    close_subtext(c.t);
    if (c.t.failed) return;
    GCO_Dim2_Subtext_Params& q = c.sub()->params;
    // The number is stored even when no name can be found for it. The sub-text then keeps the font
    // name it had before.
    q.font_id = n;
    std::string name;
    if (!ask_font_name(n, &name)) return;
    if (name == "kanji") name = "KANJ";
    std::snprintf(q.font_name, sizeof q.font_name, "%s", name.c_str());
}

void gap_code(Code& c)
{
    const double x = c.real(1.0);
    close_subtext(c.t);
    if (c.t.failed) return;
    // With a base gap of 0.2, "<G3>" gives 0.2 * 4 / 1.333, about 0.6. A bare "<G>" counts as 1
    // and so doubles the gap before the division.
    c.sub()->params.inter_char_spacing = c.t.base.gap * (x + 1) / CHAR_SPACING_SCALE;
}

// Serves both 'H' and 'L'. It halves the base size, so a repeated code does not halve it again.
void half_code(Code& c)
{
    close_subtext(c.t);
    if (c.t.failed) return;
    c.sub()->params.height = c.t.base.height * HALF_SIZE;
    c.sub()->params.width = c.t.base.width * HALF_SIZE;
}

void slant_code(Code& c)
{
    const double x = c.real(c.t.base.slant);
    close_subtext(c.t);
    if (c.t.failed) return;
    // The code gives degrees and the record holds radians: "<I30>" becomes about 0.524.
    c.sub()->params.slant = radians(x);
}

// Without this row, "<N>" codes would reach other_code, which warns and writes the whole code into
// the text.
void ignored_code(Code&) {}

void fraction_code(Code& c)
{
    print_warn_message("Warning - Fraction via <R> or <Q> or <V> \n");
    // Starts after the code letter and turns the stack break into a slash, so "<R1!2>" reads as
    // 1/2. Other bytes go in as signed characters, just as parse_text_line adds them.
    for (size_t i = 1; i < c.text.size(); ++i)
        add_text_char(c.t, c.text[i] == STACK_BREAK ? CHAR_FRACTION_BAR
                                                    : static_cast<signed char>(c.text[i]));
}

void spacing_code(Code& c)
{
    const double x = c.real(1.0);
    // When the line is nothing but this code, a blank goes in before the sub-text is closed, so
    // the line still has some text to carry the spacing.
    if (c.p == 0 && c.q + 1 == c.line.size()) add_text_char(c.t, ZID_CHAR_BLANK);
    close_subtext(c.t);
    if (c.t.failed) return;
    const double ls = c.t.base.line_spacing;
    // Factors above 1 are brought to the neutral model's scale and smaller ones are taken as they
    // are: from a base of 1.0, "<Z3>" gives 2.0 and "<Z0.8>" gives 0.8.
    c.sub()->params.line_spacing = x > 1.0 ? ls * x / LINE_SPACING_SCALE : ls * x;
}

// Opens a stack written as "<Tupper!lower>". Text already pending is ended in its own sub-text
// first, so that only the stack's upper part gets the upper origin. With nothing pending, the
// current sub-text is reused.
void stacked_code(Code& c)
{
    Text_Parse& t = c.t;
    t.stacked = t.stacked_start = true;
    if (!t.pending.empty()) {
        end_text_string(t);
        new_subtext(t);
    }
    if (!t.failed) c.sub()->origin_in_use = DIM2_ORIGIN_UPPER;
}

void letter_code(Code& c)
{
    // The result is used unchecked: each letter that leads here from CODE_ROWS has an entry in
    // LETTER_CODES.
    add_text_char(c.t, find_code(LETTER_CODES, c.text[0])->code);
}

bool starts_with(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Takes everything without a row in CODE_ROWS, an empty "<>" included. Whatever cannot be resolved
// is written into the text whole, brackets and all, so no content is lost.
void other_code(Code& c)
{
    Text_Parse& t = c.t;
    const std::string whole = c.whole();
    const size_t u = c.text.size();
    if (u > SPECIAL_CODE_MIN && starts_with(c.text, FCF_PREFIX)) {
        // The code itself stays in the text, and the flag marks its line the same way the frame
        // codes do.
        set_line_flag(t, t.block->nlines);
        return add_text_chars(t, whole);
    }
    if (u > SPECIAL_CODE_MIN && (starts_with(c.text, "W!") || starts_with(c.text, "W&!"))) {
        std::string value;
        // An attribute that cannot be read and one that is empty are treated alike: the code stays
        // visible in the text instead of disappearing.
        if (get_attr_text_value(whole.c_str(), &value) == 0 && !value.empty()) {
            print_debug_message("INFO : Adding attr text '%s' for draft ent %d\n", value.c_str(),
                                t.tag);
            return add_text_chars(t, value);
        }
        return add_text_chars(t, whole);
    }
    print_warn_message("Warning - Unknown control character <%c> found in Text\n", c.line[c.p + 1]);
    add_text_chars(t, whole);
}

struct Code_Row {
    char letter;
    void (*handle)(Code&);
};

// Letters match in upper case only, so "<c2>" goes to other_code. Each letter has one row, which
// makes the order free.
constexpr Code_Row CODE_ROWS[] = {
    {'#', hash_code},     {'$', dollar_code},   {'%', percent_code},  {'&', amp_code},
    {'(', letter_code},   {')', letter_code},   {'+', plus_code},     {'A', score_code},
    {'U', score_code},    {'B', blank_code},    {'C', size_code},     {'D', density_code},
    {'E', letter_code},   {'J', letter_code},   {'M', letter_code},   {'O', letter_code},
    {'P', letter_code},   {'S', letter_code},   {'F', font_code},     {'G', gap_code},
    {'H', half_code},     {'L', half_code},     {'I', slant_code},    {'N', ignored_code},
    {'Q', fraction_code}, {'R', fraction_code}, {'V', fraction_code}, {'Z', spacing_code},
    {'T', stacked_code},
};

// The code opening at p; where parsing goes on.
size_t control_code(Text_Parse& t, const std::string& line, size_t p)
{
    // Takes the nearest '>', which for a stack may close a code nested inside it. That does no
    // harm, since a stack only needs some '>' to exist and does not use where it is.
    const size_t q = line.find(CODE_CLOSE, p + 1);
    // An unclosed '<' becomes plain text and parsing goes on right behind it, so the rest of the
    // line is still read.
    if (q == std::string::npos) {
        add_text_char(t, CODE_OPEN);
        print_error_message("Error - Mismatched <> in text string\n");
        return p + 1;
    }
    Code c{t, line, p, q, line.substr(p + 1, q - p - 1)};
    void (*handle)(Code&) = other_code;
    // An empty code has no first letter to look up, so it keeps other_code.
    if (!c.text.empty())
        for (const Code_Row& row : CODE_ROWS)
            if (row.letter == c.text[0]) handle = row.handle;
    handle(c);
    // A stacked text's parts are read as the line goes on, up to its '>'.
    return handle == stacked_code ? p + 2 : q + 1;
}

// The first '!' of a stack starts its lower part. Each further one starts a new text line, with
// wider spacing on both sides of the break.
void stacked_break(Text_Parse& t)
{
    if (!t.pending.empty()) end_text_string(t);
    // Checked once the pending text has been ended: a sub-text that is still fresh is used as it
    // is. stacked_start stays set then, so the next '!' can still begin the lower part.
    if (t.fresh) return;
    new_subtext(t);
    if (t.failed) return;
    GCO_Dim2_Subtext* s = current_subtext(t);
    if (t.stacked_start) {
        s->origin_in_use = DIM2_ORIGIN_LOWER;
        t.stacked_start = false;
        return;
    }
    const int n = ++t.block->nlines;
    s->nline = n;
    // Clears the new line's flag, so that the line does not count as a frame line.
    clear_line_flag(t, n);
    s->params.line_spacing *= LINE_SPACING_SCALE;
    t.block->stxt[t.current - 1]->params.line_spacing *= LINE_SPACING_SCALE;
    // Moves the origin by the height of the new sub-text along y only: with a height of 3.5 and a
    // base angle of 0, y grows by 3.5. Callers without an origin pass null.
    if (t.origin != nullptr) t.origin[1] += s->params.height * std::cos(t.block->params.base_angle);
}

// A '$' escape at i; where parsing goes on.
size_t escape(Text_Parse& t, const std::string& line, size_t i)
{
    // The length is tested first, since a '$' may be the last character of the line. It is then
    // written as a plain '$'.
    const Char_Code* found = i + 1 < line.size() ? find_code(ESCAPES, line[i + 1]) : nullptr;
    if (found == nullptr) {
        add_text_char(t, ESCAPE);
        // Only the '$' is consumed, so the character behind it is parsed as usual.
        return i + 1;
    }
    add_text_char(t, found->code);
    return i + 2;
}

// The E2 8C x symbols: every one doubles the record's first sub-text's size, as NX draws them.
void e2_8c_symbol(Text_Parse& t, char x)
{
    if (const Char_Code* found = find_code(E2_8C_CODES, x)) add_text_char(t, found->code);
    // This is the record's first sub-text, not the current one, and the doubling adds up: two
    // symbols take a height of 3.5 to 14. A third byte missing from the table adds no character
    // but still doubles the size.
    GCO_Dim2_Subtext_Params& first = t.block->stxt[0]->params;
    first.height *= 2;
    first.width *= 2;
}

bool byte_at(const std::string& line, size_t i, unsigned char b)
{
    // An index past the end is simply no match, so callers may ask for i + 1 freely. The cast is
    // needed because a signed char holds 0xE2 as a negative number.
    return i < line.size() && static_cast<unsigned char>(line[i]) == b;
}

} // namespace

// Gives code outside this parser the same table the "<#x>" codes use, with 0 for a character it
// does not hold.
int hash_symbol(char x)
{
    const Char_Code* c = find_code(HASH_CODES, x);
    return c != nullptr ? c->code : 0;
}

int dollar_code_symbol(char x)
{
    const Char_Code* c = find_code(DOLLAR_CODES, x);
    return c != nullptr ? c->code : 0;
}

// Answers for single letters only: 'D' gives 0, although amp_letter makes a symbol of "<&DP>".
int amp_letter_symbol(char x)
{
    const Char_Code* c = find_code(AMP_LETTERS, x);
    return c != nullptr ? c->code : 0;
}

int amp_number_symbol(long n)
{
    // 13 gives 163, while 14 and 15 come from the table below and 16 gives 0. The range is tested
    // on the long, so the cast cannot cut a big number into a valid one.
    if (n >= 1 && n <= AMP_SYMBOL_LAST) return AMP_SYMBOL_BASE + static_cast<int>(n);
    for (const Char_Code& number : AMP_NUMBERS)
        if (number.key == n) return number.code;
    return 0;
}

int letter_symbol(char x)
{
    const Char_Code* c = find_code(LETTER_CODES, x);
    return c != nullptr ? c->code : 0;
}

int escape_symbol(char x)
{
    const Char_Code* c = find_code(ESCAPES, x);
    return c != nullptr ? c->code : 0;
}

int blank_count(double x, bool* non_integer)
{
    // The count is bounded before it is converted: a damaged number neither overflows nor fills
    // memory.
    const double rounded = x + 0.5;
    *non_integer = x - NON_INTEGER_SLACK > std::trunc(x);
    // Rounds to the nearest whole number within 1 and MAX_CODE_BLANKS: 0 gives 1, 2.4 gives 2, 2.5
    // gives 3 and 1e9 gives 1000.
    return rounded >= MAX_CODE_BLANKS ? MAX_CODE_BLANKS
           : rounded >= 1             ? static_cast<int>(rounded)
                                      : 1;
}

// Reads one line from left to right, each branch moving i past what it used, and stops once
// t.failed is set. Characters still pending at the end are left in t and not ended here.
void parse_text_line(Text_Parse& t, const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && !t.failed) {
        const char c = line[i];
        // Tested before the stack characters, so codes nested in a stacked text are handled and
        // their '>' is not taken for the end of the stack.
        if (c == CODE_OPEN) {
            i = control_code(t, line, i);
        } else if (t.stacked && c == STACK_BREAK) {
            stacked_break(t);
            ++i;
        } else if (t.stacked && c == CODE_CLOSE) {
            // Text behind the stack needs a sub-text of its own. When the '>' ends the line none
            // is made, so no empty one is left over.
            if (i + 1 < line.size()) {
                end_text_string(t);
                new_subtext(t);
            }
            ++i;
        } else if (c == ESCAPE) {
            i = escape(t, line, i);
        } else if (byte_at(line, i, UTF8_LEAD_E2) && byte_at(line, i + 1, UTF8_8C) &&
                   i + 2 < line.size()) {
            // The condition makes sure the third byte exists. A triple cut off by the end of the
            // line falls through and is added byte by byte.
            e2_8c_symbol(t, line[i + 2]);
            i += UTF8_TRIPLE;
        } else if (byte_at(line, i, UTF8_LEAD_C2) && byte_at(line, i + 1, UTF8_B1)) {
            add_text_char(t, C2_B1_CODE);
            i += UTF8_PAIR;
        } else {
            // Bytes from 0x80 up become negative codes: 0x82 is stored as -126, which
            // ug_symbol_to_unicode folds back to 130.
            add_text_char(t, static_cast<signed char>(c));
            ++i;
        }
    }
}

} // namespace pmi_text

namespace {

// The shortest usable code: "<W!", one digit, one separator, a title of one character and the '>'
// make 7.
constexpr size_t ATTR_CODE_MIN = 7;
// digits_at is the length of the prefix and has to change with it.
struct Attr_Form {
    const char* prefix;
    size_t digits_at;
};
constexpr Attr_Form ATTR_FORMS[] = {{"<W!", 3}, {"<W&!", 4}};
// Held as long long so that the digit loop can pass INT_MAX by one more digit without overflow
// before it stops.
constexpr long long MAX_TAG = INT_MAX;

} // namespace

// Returns -1 for a code it cannot read, the NX status when the attribute read fails, and 0
// otherwise. *value is written only in the last case.
int get_attr_text_value(const char* code, std::string* value)
{
    if (code == nullptr || value == nullptr || std::strlen(code) < ATTR_CODE_MIN) return -1;
    const std::string c = code;
    const Attr_Form* form = nullptr;
    for (const Attr_Form& f : ATTR_FORMS)
        if (c.compare(0, std::strlen(f.prefix), f.prefix) == 0) form = &f;
    if (form == nullptr) return -1;
    print_debug_message("INFO : attr_string is '%s'\n", code);
    size_t at = form->digits_at;
    long long tag = 0;
    // A tag beyond any NX tag names no object: the digits are not read on past it.
    while (at < c.size() && std::isdigit(static_cast<unsigned char>(c[at])) && tag <= MAX_TAG)
        tag = tag * 10 + (c[at++] - '0');
    // Turns down a code without digits, the null tag 0 and a number above MAX_TAG before NX is
    // asked about it.
    if (at == form->digits_at || tag == 0 || tag > MAX_TAG) return -1;
    ++at; // the character after the digits
    // The length leaves out the last character, the closing '>'. In "<W!123@NAME>" the title
    // starts at 7 of 12 characters, so 12 - 7 - 1 = 4 are taken. When nothing follows the digits,
    // at may lie past the end, where substr would throw.
    const std::string title = at < c.size() ? c.substr(at, c.size() - at - 1) : std::string();
    print_debug_message("INFO : getting value for obj id %d, attr_title '%s'\n",
                        static_cast<int>(tag), title.c_str());
    UF_ATTR_value_t v;
    const int status =
        UF_ATTR_read_value(static_cast<tag_t>(tag), title.c_str(), UF_ATTR_string, &v);
    report_uf_failure("UF_ATTR_read_value", status);
    if (status != 0) return status;
    // An attribute without a string counts as an empty text and still returns 0. other_code then
    // keeps the code itself.
    const char* text = v.type == UF_ATTR_string && v.value.string != nullptr ? v.value.string : "";
    print_debug_message("INFO : attr string value = '%s'\n", text);
    *value = text;
    // NX allocated the string, so UF_free releases it, and only after *value has its copy, because
    // text points into it.
    if (v.type == UF_ATTR_string) UF_free(v.value.string);
    return status;
}

// The caller owns the result. plus_code hands it to a sub-text, whose frame free_text_frame later
// releases. Null means no memory, which plus_code turns into a failed parse.
GCO_Text_Frame* new_dim2_text_frame(int type, int colour)
{
    // Zeroed memory, so fields not set below start at 0.
    auto* f = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (f == nullptr) return nullptr;
    f->type = type;
    f->length = f->height = f->end_size = -1.0;
    f->colour = f->int_colour = colour;
    f->line_font = LINE_FONT_SOLID;
    f->line_density = LINE_DENSITY_NORMAL;
    return f;
}
