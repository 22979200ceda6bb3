// The control-code parser of drafting object text strings. Every buffer here grows with the
// text: the codes of a sub-text, the argument of a bracket code and a symbol name come from the
// part file and have no fixed size.
#include "nx/read/notes/gdt_text_codes.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/annotation_text.h"
#include "runtime/messages.h"

namespace {

constexpr int kCodeBlank = 32;
constexpr int kCodeHash = 35;
constexpr int kCodeDollar = 36;
constexpr int kCodePercent = 37;
constexpr int kCodeAmpersand = 38;
constexpr int kCodeOpenParen = 40;
constexpr int kCodeCloseParen = 41;
constexpr int kCodeSlash = 47;
constexpr int kCodeLess = 60;
constexpr int kCodeBar = 124;

// The frame a "<+>" opens: set by "<&70>" and "<&60>", cleared by "<&90>".
enum Frame_Kind { FRAME_KIND_NONE = 0, FRAME_KIND_SINGLE = 1, FRAME_KIND_COMPOSITE = 2 };

// Score line types (GCO_Text_Score::type) the toggles make.
constexpr int SCORE_UNDER = 0;
constexpr int SCORE_OVER = 2;

// The "<&n>" numbers that drive frames and lines rather than give a symbol.
constexpr int AMP_COMPOSITE_FRAME = 60;
constexpr int AMP_SINGLE_FRAME = 70;
constexpr int AMP_NEW_LINE = 80;
constexpr int AMP_FRAME_END = 90;

// A blank run of "<Bn>" beyond this is taken as damage: a hostile count must not exhaust memory.
constexpr int kMaxBlankRun = 4096;

constexpr double kFrameLineSpacingGrowth = 4.0 / 3.0;
constexpr double kFractionLineSpacingGrowth = 1.5;
constexpr double kLineSpacingDamping = 1.5;

struct Char_Code {
    char key;
    int code;
};

// "$c": the character after the dollar and its code.
constexpr Char_Code kDollarCodes[] = {
    {'$', 36},  {'<', 60},  {'>', 62},  {'a', 152}, {'b', 151}, {'c', 153}, {'d', 154}, {'e', 155},
    {'f', 156}, {'g', 160}, {'h', 159}, {'i', 158}, {'j', 157}, {'k', 163}, {'l', 161}, {'m', 162},
    {'n', 165}, {'o', 167}, {'p', 170}, {'q', 168}, {'r', 131}, {'s', 130}, {'t', 132}, {'u', 135}};
// "<#c>", "<$c>" and "<&c>" with a letter c.
constexpr Char_Code kHashCodes[] = {{'b', 137}, {'c', 133}, {'d', 139}, {'e', 143},
                                    {'f', 150}, {'g', 144}, {'h', 145}};
constexpr Char_Code kDollarBracketCodes[] = {{'s', 130}, {'t', 132}};
constexpr Char_Code kAmpersandLetterCodes[] = {{'E', 176}, {'F', 175}, {'S', 173}, {'T', 174}};
// Bracket codes without an argument that give one code.
constexpr Char_Code kSingleCodes[] = {{'(', kCodeOpenParen},
                                      {')', kCodeCloseParen},
                                      {'E', 169},
                                      {'J', 146},
                                      {'M', 167},
                                      {'O', 131},
                                      {'P', 170},
                                      {'S', 168}};

template <size_t N>
int find_code(const Char_Code (&table)[N], char key)
{
    for (const Char_Code& c : table)
        if (c.key == key) return c.code;
    return -1;
}

// "<&n>" for n 1..15: the numbered symbols (14 and 15 swap places).
int ampersand_number_code(long n)
{
    if (n >= 1 && n <= 13) return 150 + static_cast<int>(n);
    if (n == 14) return 165;
    if (n == 15) return 164;
    return -1;
}

struct Base_Params {
    int font_id;
    int text_density;
    double angle_degrees;
    double size;
    double width;
    double inter_char_spacing;
    double line_spacing;
};

struct Parse {
    Gco_char_block2* block = nullptr;
    Base_Params base{};
    int start = 0;   // the sub-text current at the start
    int current = 0; // the sub-text codes go to (always the block's last)
    std::vector<int32_t> pending;
    bool empty = true;
    int frame_kind = FRAME_KIND_NONE;
    bool frame_open = false;
    bool score_open = false;
    bool fraction = false;
    bool failed = false;
};

GCO_Dim2_Subtext* cur(Parse& p)
{
    return p.block->stxt[p.current];
}

int signed_byte(char c)
{
    return static_cast<signed char>(c);
}

// ---- sub-text steps

void append_code(Parse& p, int code)
{
    p.pending.push_back(code);
    p.empty = false;
}

void append_chars(Parse& p, std::string_view text)
{
    for (char c : text) append_code(p, signed_byte(c));
}

// Replaces the string's codes by count codes (one cell at least, as every string of the store).
bool set_string(GCO_Dim2_Subtext* s, const int32_t* codes, size_t count)
{
    if (s->string == nullptr)
        s->string = static_cast<GCO_Char_String*>(gco_calloc(1, sizeof(GCO_Char_String)));
    auto* cells = static_cast<int32_t*>(gco_calloc(count > 0 ? count : 1, sizeof(int32_t)));
    if (s->string == nullptr || cells == nullptr) {
        gco_free(cells);
        return false;
    }
    if (count > 0) std::memcpy(cells, codes, count * sizeof(int32_t));
    gco_free(s->string->gco_chars);
    s->string->gco_chars = cells;
    s->string->nchars = static_cast<int32_t>(count);
    return true;
}

void flush(Parse& p)
{
    if (p.failed || p.pending.empty()) return;
    if (!set_string(cur(p), p.pending.data(), p.pending.size())) p.failed = true;
    p.pending.clear();
}

void new_subtext(Parse& p)
{
    if (p.failed) return;
    Gco_char_block2* b = p.block;
    auto* grown = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(b->stxt, static_cast<size_t>(b->nstxt + 1) * sizeof(*b->stxt)));
    if (grown != nullptr) b->stxt = grown;
    GCO_Dim2_Subtext* s = grown != nullptr ? copy_dim2_subtext(cur(p)) : nullptr;
    if (s == nullptr || !set_string(s, nullptr, 0)) {
        free_dim2_subtext(&s);
        p.failed = true;
        return;
    }
    gco_free(s->score);
    s->score = nullptr;
    if (!p.frame_open) free_text_frame(&s->frame);
    b->stxt[b->nstxt] = s;
    p.current = b->nstxt++;
    p.empty = true;
}

void new_segment(Parse& p)
{
    flush(p);
    if (!p.empty) new_subtext(p);
}

GCO_Text_Score* new_score(int type, int colour)
{
    auto* s = static_cast<GCO_Text_Score*>(gco_calloc(1, sizeof(GCO_Text_Score)));
    if (s == nullptr) return nullptr;
    s->type = type;
    s->colour = colour;
    s->line_font = LINE_FONT_SOLID;
    s->line_density = LINE_DENSITY_NORMAL;
    s->graphics = -1;
    return s;
}

// ---- frames, score lines, lines

void frame_cell(Parse& p)
{
    flush(p);
    if (p.frame_open || !p.empty) new_subtext(p);
    if (p.failed || p.frame_open) return; // an open frame: the copy is the next cell
    GCO_Dim2_Subtext* s = cur(p);
    int type = p.frame_kind == FRAME_KIND_COMPOSITE ? TEXT_FRAME_COMPOSITE : TEXT_FRAME_RECTANGULAR;
    GCO_Text_Frame* f = new_dim2_text_frame(type, s->params.colour);
    if (f == nullptr) {
        p.failed = true;
        return;
    }
    free_text_frame(&s->frame); // a frame copied before a new line is replaced, not leaked
    s->frame = f;
    p.frame_open = true;
    // A framed line needs more room from the unframed line before it.
    if (p.current > 0 && p.block->stxt[p.current - 1]->frame == nullptr) {
        s->params.line_spacing *= kFrameLineSpacingGrowth;
        p.block->stxt[p.current - 1]->params.line_spacing *= kFrameLineSpacingGrowth;
    }
}

void frame_end(Parse& p)
{
    // The buffered codes stay with this sub-text: it loses its frame with them.
    free_text_frame(&cur(p)->frame);
    p.frame_open = false;
    p.frame_kind = FRAME_KIND_NONE;
}

void new_line(Parse& p)
{
    new_segment(p);
    if (p.failed) return;
    cur(p)->nline = ++p.block->nlines;
    p.frame_open = false;
}

void score_toggle(Parse& p, int type)
{
    flush(p);
    if (p.score_open || !p.empty) new_subtext(p);
    if (p.failed) return;
    if (p.score_open) {
        p.score_open = false;
        return;
    }
    GCO_Dim2_Subtext* s = cur(p);
    gco_free(s->score);
    s->score = new_score(type, s->params.colour);
    if (s->score == nullptr) p.failed = true;
    p.score_open = true;
}

void fraction_split(Parse& p)
{
    flush(p);
    if (p.empty) return;
    new_subtext(p);
    if (p.failed) return;
    Gco_char_block2* b = p.block;
    GCO_Dim2_Subtext* s = cur(p);
    s->nline = ++b->nlines;
    s->params.line_spacing *= kFractionLineSpacingGrowth;
    b->stxt[p.current - 1]->params.line_spacing *= kFractionLineSpacingGrowth;
    b->origin.y += s->params.height * std::cos(b->params.base_angle);
}

// ---- arguments

// A decimal real from the start of the argument; fallback when it is empty.
double real_arg(const std::string& a, double fallback)
{
    return a.empty() ? fallback : std::strtod(a.c_str(), nullptr);
}

// A decimal integer from the start of the argument, held to the int range; fallback when empty.
int int_arg(const std::string& a, int fallback)
{
    if (a.empty()) return fallback;
    errno = 0;
    long v = std::strtol(a.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The first character of an argument as printed in a warning: none for an empty argument.
int shown_length(const std::string& a)
{
    return a.empty() ? 0 : 1;
}

// ---- bracket codes

void hash_code(Parse& p, const std::string& a)
{
    int code = a.empty() ? -1 : find_code(kHashCodes, a[0]);
    if (code >= 0) return append_code(p, code);
    append_code(p, kCodeHash);
    print_warn_message("Warning - Unknown control character <#%.*s> found in Text\n",
                       shown_length(a), a.c_str());
}

void dollar_bracket_code(Parse& p, const std::string& a)
{
    int code = a.empty() ? -1 : find_code(kDollarBracketCodes, a[0]);
    if (code >= 0) return append_code(p, code);
    append_code(p, kCodeDollar);
    print_warn_message("Warning - Unknown control character <$%.*s> found in Text\n",
                       shown_length(a), a.c_str());
}

void ampersand_code(Parse& p, const std::string& a)
{
    if (!a.empty() && std::isalpha(static_cast<unsigned char>(a[0]))) {
        int code = find_code(kAmpersandLetterCodes, a[0]);
        if (code >= 0) return append_code(p, code);
        append_code(p, kCodeAmpersand);
        print_warn_message("Warning - Unknown control character <&%c> found in Text\n", a[0]);
        return;
    }
    const int n = int_arg(a, 0);
    if (int code = ampersand_number_code(n); code >= 0) return append_code(p, code);
    switch (n) {
    case AMP_COMPOSITE_FRAME: p.frame_kind = FRAME_KIND_COMPOSITE; return;
    case AMP_SINGLE_FRAME: p.frame_kind = FRAME_KIND_SINGLE; return;
    case AMP_NEW_LINE: return new_line(p);
    case AMP_FRAME_END: return frame_end(p);
    default:
        append_code(p, kCodeAmpersand);
        print_warn_message("Warning - Unknown control character <&%d> found in Text\n", n);
    }
}

void blank_code(Parse& p, const std::string& a)
{
    const double n = real_arg(a, 0.0);
    if (n - 0.001 > std::trunc(n)) print_warn_message("Warning - Non integer in <B> Text\n");
    const double rounded = n + 0.5;
    // Not a number, or below one: one blank; a count beyond reason is held.
    int count = 1;
    if (rounded >= kMaxBlankRun)
        count = kMaxBlankRun;
    else if (rounded >= 1)
        count = static_cast<int>(rounded);
    for (int i = 0; i < count; ++i) append_code(p, kCodeBlank);
}

void fraction_text_code(Parse& p, const std::string& a)
{
    print_warn_message("Warning - Fraction via <R> or <Q> or <V> \n");
    for (char c : a) append_code(p, c == '!' ? kCodeSlash : signed_byte(c));
}

// Codes that start a new segment and set a character parameter of it.
bool parameter_code(Parse& p, char k, const std::string& a, bool whole_string)
{
    const Base_Params& base = p.base;
    if (k == 'Z' && whole_string) append_code(p, kCodeBlank);
    if (std::strchr("CDFGHLIZ", k) == nullptr || k == '\0') return false;
    new_segment(p);
    if (p.failed) return true;
    GCO_Dim2_Subtext_Params& s = cur(p)->params;
    switch (k) {
    case 'C': {
        const double f = real_arg(a, 1.0);
        s.height = base.size * f;
        s.width = base.width * f;
        break;
    }
    case 'D': {
        const int d = int_arg(a, base.text_density);
        s.text_density = d >= 1 && d <= 3 ? d : 1;
        break;
    }
    case 'F': s.font_id = int_arg(a, base.font_id); break;
    case 'G': s.inter_char_spacing = base.inter_char_spacing * real_arg(a, 1.0); break;
    case 'H':
    case 'L':
        s.height = base.size * 0.5;
        s.width = base.width * 0.5;
        break;
    case 'I': s.slant = real_arg(a, base.angle_degrees) * std::atan(1.0) / 45.0; break;
    default: { // 'Z'
        const double f = real_arg(a, 1.0);
        s.line_spacing = base.line_spacing * (f > 1 ? f / kLineSpacingDamping : f);
    }
    }
    return true;
}

// One bracket code: k its first character, a the rest, code the whole "<...>".
void bracket_code(Parse& p, char k, const std::string& a, std::string_view code, bool whole_string)
{
    if (parameter_code(p, k, a, whole_string)) return;
    if (int single = find_code(kSingleCodes, k); single >= 0) return append_code(p, single);
    switch (k) {
    case '#': return hash_code(p, a);
    case '$': return dollar_bracket_code(p, a);
    case '%':
        print_warn_message("Warning - UD symbol %%%s unsupported \n", a.c_str());
        append_code(p, kCodePercent);
        return append_chars(p, a);
    case '&': return ampersand_code(p, a);
    case '+':
        if (p.frame_kind != FRAME_KIND_NONE) return frame_cell(p);
        return append_code(p, kCodeBar);
    case 'A': return score_toggle(p, SCORE_OVER);
    case 'U': return score_toggle(p, SCORE_UNDER);
    case 'B': return blank_code(p, a);
    case 'N': return;
    case 'Q':
    case 'R':
    case 'V': return fraction_text_code(p, a);
    default:
        print_warn_message("Warning - Unknown control character <%.*s> found in Text\n",
                           k == '\0' ? 0 : 1, &k);
        append_chars(p, code);
    }
}

// ---- scanning

// The character at i and what follows; returns where scanning goes on.
size_t scan_bracket(Parse& p, std::string_view text, size_t i)
{
    const size_t close = text.find('>', i + 1);
    if (close == std::string_view::npos) {
        append_code(p, kCodeLess);
        print_error_message("Error - Mismatched <> in text string\n");
        return i + 1;
    }
    const std::string_view inner = text.substr(i + 1, close - i - 1);
    if (!inner.empty() && inner[0] == 'T') {
        // The rest of the code is read as text, in fraction mode.
        p.fraction = true;
        return i + 2;
    }
    const char k = inner.empty() ? '\0' : inner[0];
    const std::string a(inner.empty() ? inner : inner.substr(1));
    const bool whole_string = i == 0 && close == text.size() - 1;
    bracket_code(p, k, a, text.substr(i, close - i + 1), whole_string);
    return close + 1;
}

size_t scan_dollar(Parse& p, std::string_view text, size_t i)
{
    const int code = i + 1 < text.size() ? find_code(kDollarCodes, text[i + 1]) : -1;
    if (code < 0) {
        append_code(p, kCodeDollar);
        return i + 1;
    }
    append_code(p, code);
    return i + 2;
}

void scan(Parse& p, std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && !p.failed) {
        const char c = text[i];
        if (c == '<')
            i = scan_bracket(p, text, i);
        else if (c == '!' && p.fraction)
            fraction_split(p), ++i;
        else if (c == '>' && p.fraction)
            ++i;
        else if (c == '$')
            i = scan_dollar(p, text, i);
        else
            append_code(p, signed_byte(c)), ++i;
    }
}

// ---- end of the string

void finish(Parse& p)
{
    Gco_char_block2* b = p.block;
    if (p.empty && b->nstxt > 1) {
        free_dim2_subtext(&b->stxt[b->nstxt - 1]);
        --b->nstxt;
    } else {
        flush(p);
    }
    if (b->nstxt <= 1) return;
    // Move the origin down for every line the string started.
    const int first = p.start > 0 ? p.start : 1;
    int last_line = b->stxt[first - 1]->nline;
    const double ca = std::cos(b->params.base_angle), sa = std::sin(b->params.base_angle);
    for (int i = first; i < b->nstxt; ++i) {
        const GCO_Dim2_Subtext& s = *b->stxt[i];
        if (s.nline == last_line) continue;
        const double ls = s.params.line_spacing;
        const double extra = ls > 1 ? s.params.height * (ls - 1) : 0.0;
        const double step = 2 * s.params.height + extra;
        b->origin.x += step * sa;
        b->origin.y -= step * ca;
        last_line = s.nline;
    }
}

} // namespace

int util_gdt_parse_text(Gco_char_block2* block, const char* string, int count, int font_id,
                        int text_density, double angle_degrees, double size, double width,
                        double inter_char_spacing, double line_spacing)
{
    if (block == nullptr || block->nstxt < 1 || block->stxt == nullptr ||
        block->stxt[block->nstxt - 1] == nullptr || (string == nullptr && count > 0))
        return -1;
    Parse p;
    p.block = block;
    p.base = {font_id, text_density, angle_degrees, size, width, inter_char_spacing, line_spacing};
    p.start = p.current = block->nstxt - 1;
    const std::string_view text =
        count > 0 ? std::string_view(string, static_cast<size_t>(count)) : std::string_view();
    scan(p, text);
    if (!p.failed) finish(p);
    return p.failed ? -1 : 0;
}
