/*
 * Turns ZID text into NX's terms: single characters into note text, a sub-text's parameters into
 * inline codes, and a whole text's parameters into drafting preferences. The inline codes are
 * relative: each value is compared with the preference in force, and a code is written only where
 * the two differ. The preference path instead reads the complete set from NX, changes the entries
 * of one text kind and writes the set back. The qex setting changes several choices along the way,
 * among them the line space factor, the density code and the bytes above the symbols.
 */
#include "nx/write/text/text_codes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gco/store/drafting_records.h"
#include "gco/store/structure_records.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// What a drafting symbol becomes: a text, the code's own byte or the default character.
enum Symbol_Form : int { SYMBOL_TEXT, SYMBOL_OWN_BYTE, SYMBOL_DEFAULT };
// `text` is set only for SYMBOL_TEXT. `result` is what map_gco_char_ug returns with it: 0 for the
// codes, and -1 where an ordinary character merely stands in, so a caller can get -1 together with
// text that is fit to use.
struct Symbol_Text {
    Symbol_Form form;
    const char* text;
    int result;
};
constexpr Symbol_Text OWN_BYTE = {SYMBOL_OWN_BYTE, nullptr, 0};

// Codes GCO_CHAR_SYMBOL_FIRST..GCO_CHAR_SYMBOL_LAST in order.
constexpr Symbol_Text SYMBOL_TEXTS[] = {
    {SYMBOL_TEXT, "C", -1},
    {SYMBOL_TEXT, "$", -1},
    {SYMBOL_TEXT, "<$s>", 0},
    {SYMBOL_TEXT, "<O>", 0},
    {SYMBOL_TEXT, "<$t>", 0},
    {SYMBOL_TEXT, "<#c>", 0},
    {SYMBOL_TEXT, "<=", -1},
    {SYMBOL_TEXT, "<%CLINE>", 0},
    {SYMBOL_TEXT, "u", -1},
    {SYMBOL_TEXT, "<#b>", 0},
    {SYMBOL_TEXT, "=>", -1},
    {SYMBOL_TEXT, "<#d>", 0},
    {SYMBOL_TEXT, "O", -1},
    {SYMBOL_TEXT, ".", -1},
    {SYMBOL_TEXT, "~", -1},
    {SYMBOL_TEXT, "<#e>", 0},
    {SYMBOL_TEXT, "<#g>", 0},
    {SYMBOL_TEXT, "<#h>", 0},
    {SYMBOL_TEXT, "<J>", 0},
    {SYMBOL_TEXT, "<(>", 0},
    {SYMBOL_TEXT, "<)>", 0},
    {SYMBOL_DEFAULT, nullptr, -1},
    {SYMBOL_TEXT, "<#f>", 0},
    {SYMBOL_TEXT, "<&1>", 0},
    {SYMBOL_TEXT, "<&2>", 0},
    {SYMBOL_TEXT, "<&3>", 0},
    {SYMBOL_TEXT, "<&4>", 0},
    {SYMBOL_TEXT, "<&5>", 0},
    {SYMBOL_TEXT, "<&6>", 0},
    {SYMBOL_TEXT, "<&7>", 0},
    {SYMBOL_TEXT, "<&8>", 0},
    {SYMBOL_TEXT, "<&9>", 0},
    {SYMBOL_TEXT, "<&10>", 0},
    {SYMBOL_TEXT, "<&11>", 0},
    {SYMBOL_TEXT, "<&12>", 0},
    {SYMBOL_TEXT, "<&13>", 0},
    {SYMBOL_TEXT, "<&15>", 0},
    {SYMBOL_TEXT, "<&14>", 0},
    {SYMBOL_TEXT, "X", -1},
    {SYMBOL_TEXT, "<M>", 0},
    {SYMBOL_TEXT, "<S>", 0},
    {SYMBOL_TEXT, "<E>", 0},
    {SYMBOL_TEXT, "<P>", 0},
    {SYMBOL_TEXT, "<%PLUS>", 0},
    {SYMBOL_TEXT, "<%MINUS>", 0},
    {SYMBOL_TEXT, "<&S>", 0},
    {SYMBOL_TEXT, "<&T>", 0},
    {SYMBOL_TEXT, "<&F>", 0},
    {SYMBOL_TEXT, "<&E>", 0},
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    {SYMBOL_TEXT, "<&C>", 0},
    {SYMBOL_TEXT, "<&G>", 0},
    {SYMBOL_TEXT, "<&N>", 0},
    {SYMBOL_TEXT, "<&X>", 0},
    {SYMBOL_TEXT, "<&A>", 0},
    {SYMBOL_TEXT, "<&DP>", 0},
    OWN_BYTE,
    OWN_BYTE,
    OWN_BYTE,
    {SYMBOL_TEXT, "<+>", 0},
};
// The lookup subtracts GCO_CHAR_SYMBOL_FIRST without a further check, so an entry added or lost
// without changing the range has to stop the build.
static_assert(sizeof(SYMBOL_TEXTS) / sizeof(SYMBOL_TEXTS[0]) ==
              GCO_CHAR_SYMBOL_LAST - GCO_CHAR_SYMBOL_FIRST + 1);

// Answers -1 but still leaves a one-character string, so the note shows that something stood
// there.
int default_char(char text[NX_CHAR_TEXT_SIZE])
{
    text[0] = nx_write_run.invalid_char;
    text[1] = '\0';
    return -1;
}

int own_byte(int code, char text[NX_CHAR_TEXT_SIZE])
{
    text[0] = static_cast<char>(code);
    text[1] = '\0';
    return 0;
}

// NX's escape character, and the characters that must follow it to stand for themselves.
constexpr char NX_ESCAPE = '$';
// NX reads < and > as the bounds of a code; a plain '<' in the text therefore has to go out as
// "$<".
bool is_escaped(int code)
{
    return code == '<' || code == '>' || code == NX_ESCAPE;
}

} // namespace

double line_space_factor()
{
    // The environment value counts only in a qex run. atof gives 0 for text such as "abc", which
    // ends in the default like a negative number does.
    const Nx_Env_Text& v = nx_write_environment.line_space_fac;
    if (nx_write_settings.qex == 0 || !v.set) return LINE_SPACE_FACTOR_DEFAULT;
    const double f = atof(v.c_str());
    // A factor that does not read as a positive number would divide by zero or flip the sign.
    return f > 0 ? f : LINE_SPACE_FACTOR_DEFAULT;
}

// The tests run upwards through the code ranges and each relies on those before it, so their order
// matters.
int map_gco_char_ug(int code, char text[NX_CHAR_TEXT_SIZE])
{
    if (code < GCO_CHAR_PRINTABLE_FIRST) return default_char(text);
    // Must come before the ASCII test, which would pass these three through without the escape.
    if (is_escaped(code)) {
        text[0] = NX_ESCAPE;
        text[1] = static_cast<char>(code);
        text[2] = '\0';
        return 0;
    }
    if (code <= GCO_CHAR_ASCII_LAST) return own_byte(code, text);
    if (code <= GCO_CHAR_SYMBOL_LAST) {
        // The ASCII test above is the only lower bound here: the symbols have to begin right after
        // GCO_CHAR_ASCII_LAST, or the index would be negative.
        const Symbol_Text& s = SYMBOL_TEXTS[code - GCO_CHAR_SYMBOL_FIRST];
        if (s.form == SYMBOL_DEFAULT) return default_char(text);
        if (s.form == SYMBOL_OWN_BYTE) return own_byte(code, text);
        snprintf(text, NX_CHAR_TEXT_SIZE, "%s", s.text);
        return s.result;
    }
    // Single bytes above the symbols pass unchanged in a qex run only; otherwise they end as the
    // default character.
    if (code <= GCO_CHAR_SINGLE_BYTE_LAST && nx_write_settings.qex != 0) {
        return own_byte(code, text);
    }
    return default_char(text);
}

namespace {

// Text widths below these are thin and normal when the density is taken from the width.
constexpr double DENSITY_THIN_WIDTH = 0.2;
constexpr double DENSITY_NORMAL_WIDTH = 0.5;
// A ZID density that asks for the width's.
constexpr int GCO_DENSITY_BY_WIDTH = 0;

} // namespace

int nx_density_of(int density, double width)
{
    if (density == DRF_DENSITY_NORMAL || density == DRF_DENSITY_HEAVY ||
        density == DRF_DENSITY_THIN) {
        return density;
    }
    if (density != GCO_DENSITY_BY_WIDTH) return DRF_DENSITY_NORMAL;
    if (width < DENSITY_THIN_WIDTH) return DRF_DENSITY_THIN;
    if (width < DENSITY_NORMAL_WIDTH) return DRF_DENSITY_NORMAL;
    return DRF_DENSITY_HEAVY;
}

// The setting may be a number or a word. strtol gives 0 for a word, so only then are the words
// compared, and by their beginning: "ON" and "STEPS" both select the step mode. An unset value,
// another number or another word selects none.
int step_gap_fix_mode(const Nx_Env_Text& value)
{
    if (!value.set) return STEP_GAP_FIX_NONE;
    const char* text = value.c_str();
    // strtol reports an overflow through errno but never clears it, so an old error would
    // otherwise be taken for its own.
    errno = 0;
    const long number = strtol(text, nullptr, 10);
    if (errno != 0) return STEP_GAP_FIX_NONE;
    if (number == 0 && (strncmp(text, "ON", 2) == 0 || strncmp(text, "STEP", 4) == 0)) {
        return STEP_GAP_FIX_STEP;
    }
    if (number == STEP_GAP_FIX_STEP) return STEP_GAP_FIX_STEP;
    if (number == STEP_GAP_FIX_UNIT) return STEP_GAP_FIX_UNIT;
    return STEP_GAP_FIX_NONE;
}

namespace {

// A ratio inside this band of 1 needs no code.
constexpr double RATIO_BAND_LOW = 0.999;
// The codes print three decimals, so a ratio this close to 1 would change next to nothing.
constexpr double RATIO_BAND_HIGH = 1.001;
// A slant inside this band of 0 degrees needs no code.
constexpr double SLANT_BAND = 0.001;
// The spacing a gap factor of 1 stands for.
constexpr double SPACING_PER_GAP = 1.333;
constexpr double STEP_GAP_SCALE = 10.0;

// One more than the longest code, for the terminating zero.
constexpr int PIECE_SIZE = TEXT_PARAM_PIECE_MAX + 1;
using Piece = char[PIECE_SIZE];

// atan(1.0) is the angle of 45 degrees in radians, so the quotient is degrees per radian: pi / 2
// gives 90.
double to_degrees(double radians)
{
    return radians * 45.0 / atan(1.0);
}

// A NaN fails both comparisons and counts as inside, so it gets no code.
bool outside_band(double ratio)
{
    return ratio < RATIO_BAND_LOW || ratio > RATIO_BAND_HIGH;
}

// One code into its piece; a value that is not finite or would print past the piece (a ratio of
// 10^12 or more) leaves the piece empty, so no code ever holds a cut number.
void format_piece(Piece piece, const char* format, double value)
{
    piece[0] = '\0';
    if (!std::isfinite(value)) return;
    // snprintf returns the length the full text would have had, so a result of PIECE_SIZE or more
    // means that the number was cut.
    const int n = snprintf(piece, PIECE_SIZE, format, value);
    if (n < 0 || n >= PIECE_SIZE) piece[0] = '\0';
}

double gap_ratio(double spacing, double preferred)
{
    switch (step_gap_fix_mode(nx_write_environment.step_gap_fix)) {
    case STEP_GAP_FIX_STEP: return (spacing - 1) * STEP_GAP_SCALE / preferred;
    case STEP_GAP_FIX_UNIT: return 1;
    default: return spacing / SPACING_PER_GAP / preferred;
    }
}

int subtext_chars(const GCO_Dim2_Subtext* s)
{
    return s->string != nullptr ? s->string->nchars : 0;
}

// The sub-text's NX font position; the record's name is copied so that its end is known and the
// keyword rules may lower-case it.
int subtext_font(const GCO_Dim2_Subtext_Params& p)
{
    // The record's field may be filled to its last byte without a terminator, hence the bounded
    // length and the extra byte.
    char name[DIM2_FONT_NAME_SIZE + 1];
    const size_t n = strnlen(p.font_name, DIM2_FONT_NAME_SIZE);
    memcpy(name, p.font_name, n);
    name[n] = '\0';
    char nx_name[NX_FONT_NAME_SIZE];
    const int font = map_text_font_ug(p.font_id, name, nx_name, 1);
    // A failed mapping also gives a number below 1, so font 1 stands in and the code never names
    // an impossible font.
    return font < 1 ? 1 : font;
}

// All pieces start empty, so one that is not needed adds nothing to the joined string.
struct Param_Pieces {
    Piece font = "", density = "", line_space = "", gap = "", size = "", slant = "";
};

void size_and_spacing(const GCO_Dim2_Subtext* s, const double* base, Param_Pieces* out)
{
    const GCO_Dim2_Subtext_Params& p = s->params;
    // Both sides must be positive: the preference is a divisor, and a height of 0 or less means
    // keeping the preference. Height 5 over 3.5 gives 1.4286, so "<C1.429>".
    if (p.height > 0 && base[DRF_KIND_SIZE] > 0) {
        const double r = p.height / base[DRF_KIND_SIZE];
        if (outside_band(r)) format_piece(out->size, "<C%.3f>", r);
    }
    // A single character has no gap to its neighbour, so the code is left out.
    if (subtext_chars(s) > 1 && p.inter_char_spacing > 0 && base[DRF_KIND_GAP] > 0) {
        const double g = gap_ratio(p.inter_char_spacing, base[DRF_KIND_GAP]);
        if (outside_band(g)) format_piece(out->gap, "<G%.3f>", g);
    }
    if (p.line_spacing > 0 && base[DRF_KIND_LINE_SPACING] > 0) {
        // The line space factor brings the record's spacing to the preference's measure before the
        // two are compared.
        const double z = p.line_spacing / line_space_factor() / base[DRF_KIND_LINE_SPACING];
        if (outside_band(z)) format_piece(out->line_space, "<Z%.3f>", z);
    }
    // The slant is an angle of its own and not a ratio, so no preference is looked at: 0.2618
    // radians become "<I15.000>".
    const double a = to_degrees(p.slant);
    if (a < -SLANT_BAND || a > SLANT_BAND) format_piece(out->slant, "<I%.3f>", a);
}

void font_and_density(const GCO_Dim2_Subtext_Params& p, const int* base, Param_Pieces* out)
{
    const int font = subtext_font(p);
    // Position numbers cannot be scaled, so the code carries the font itself and is left out when
    // the preference already names it.
    if (font != base[DRF_KIND_FONT]) snprintf(out->font, PIECE_SIZE, "<F%d>", font);
    // A qex run writes no density code at all.
    if (nx_write_settings.qex != 0) return;
    const int density = nx_density_of(p.text_density, p.text_width);
    if (density != base[DRF_KIND_DENSITY]) snprintf(out->density, PIECE_SIZE, "<D%d>", density);
}

} // namespace

void build_text_param_codes_ug(const GCO_Dim2_Subtext* subtext, int appended,
                               char codes[TEXT_PARAM_CODES_SIZE])
{
    codes[0] = '\0';
    if (subtext == nullptr) return;
    // Must precede every comparison below, since the pieces are measured against
    // nx_drafting_preferences.
    read_drafting_preferences_ug();
    const Drf_Text_Kind kind = appended != 0 ? DRF_APPENDED_TEXT : DRF_AID_TEXT;
    const Nx_Drafting_Preferences& prefs = nx_drafting_preferences;

    Param_Pieces pieces;
    // The kind's base shifts the pointer, so the same DRF_KIND_ indices reach the appended text's
    // values or the aid text's.
    size_and_spacing(subtext, prefs.reals + kind.real_base, &pieces);
    font_and_density(subtext->params, prefs.integers + kind.integer_base, &pieces);
    // Emptied after the fact, so the other codes are the same with or without the gap adjustment.
    if (nx_write_environment.no_txt_gap_adjust && nx_write_settings.qex != 0) {
        pieces.gap[0] = '\0';
    }
    // The order is fixed: font, density, line space, gap, size, slant. A sub-text that differs
    // only in font and size gives, for example, "<F2><C1.429>".
    snprintf(codes, TEXT_PARAM_CODES_SIZE, "%s%s%s%s%s%s", pieces.font, pieces.density,
             pieces.line_space, pieces.gap, pieces.size, pieces.slant);
}

namespace {

// The entity site's rows (top, middle, bottom) and columns (left, centre, right); a letter of
// neither puts the sum outside the sites.
constexpr int SITE_ROW_SIZE = 3;
constexpr int SITE_FIRST = 1;
constexpr int SITE_LAST = 9;
constexpr int SITE_UNKNOWN = -100;
// The character font NX gives a "DSUS" text, and any other named one.
constexpr int DSUS_CHARACTER_FONT = 3;
constexpr int NAMED_CHARACTER_FONT = 1;
// The character slant's place in the text parameter block.
constexpr int TEXT_BLOCK_SLANT = 0;

int site_row(char v)
{
    switch (v) {
    case 't': return 0;
    case 'm': return 1;
    case 'b': return 2;
    default: return SITE_UNKNOWN;
    }
}

// Columns count from 1 and rows from 0, so that row * 3 + column starts at 1 for top left.
int site_column(char h)
{
    switch (h) {
    case 'l': return 1;
    case 'c': return 2;
    case 'r': return 3;
    default: return SITE_UNKNOWN;
    }
}

// A name wins over the id. The length is compared as well as the bytes, so "DSUS2" is just another
// named font; the bounded length also copes with a field that has no terminator.
int character_font(const GCO_Text& t)
{
    const size_t n = strnlen(t.font_name, GCO_FONT_NAME_SIZE);
    if (n == 0) return t.font_id;
    if (n == strlen("DSUS") && memcmp(t.font_name, "DSUS", n) == 0) return DSUS_CHARACTER_FONT;
    return NAMED_CHARACTER_FONT;
}

// Room for everything NX hands out, because the setting calls take whole arrays and not single
// entries.
struct Text_Preferences {
    int integers[NX_DRF_INTEGER_PREFERENCES] = {};
    double reals[NX_DRF_REAL_PREFERENCES] = {};
    char radius_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
    char diameter_symbol[NX_DRF_SYMBOL_BUFSIZE] = {};
    int block_integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double block_reals[NX_TEXT_PARAMETER_REALS] = {};
};

// Overwrites the entries of the kind that starts at `a` in the integers and at `r` in the reals;
// all others keep what NX reported.
void apply_text(const GCO_Text& t, int a, int r, Text_Preferences* p)
{
    // Middle and centre give 1 * 3 + 2 = 5. An unknown row with a right column gives -297 and a
    // top row with an unknown column -100, so neither passes the test below and the site stays as
    // it is.
    const int site =
        site_row(t.params.vjustification) * SITE_ROW_SIZE + site_column(t.params.justification);
    if (site >= SITE_FIRST && site <= SITE_LAST) p->integers[DRF_I_ENTITY_SITE] = site;
    p->integers[a + DRF_KIND_FONT] = character_font(t);
    const GCO_Text_Params& q = t.params;
    // The height is also the divisor of the aspect, so without a positive one both entries keep
    // their preference. Width 3.5 and height 5 give an aspect of 0.7.
    if (q.height > 0) {
        p->reals[r + DRF_KIND_SIZE] = q.height;
        if (q.width > 0) p->reals[r + DRF_KIND_ASPECT] = q.width / q.height;
    }
    p->reals[r + DRF_KIND_GAP] = q.inter_char_spacing;
    p->reals[r + DRF_KIND_LINE_SPACING] = q.line_spacing;
    p->reals[DRF_R_TEXT_ANGLE] = to_degrees(q.base_angle);
    // The slant lives in the separate text parameter block, which is why that block is read and
    // written besides the preferences.
    p->block_reals[TEXT_BLOCK_SLANT] = to_degrees(q.slant);
}

// Returns the -1 of its callers, so a failing step can report, mark the run as failed and leave in
// a single statement.
int preference_failure(const char* message, const char* call, int status)
{
    print_error_message("%s", message);
    report_uf_failure(call, status);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

constexpr const char* GET_ERROR = "Error in getting drafting parameters for dimension \n";
constexpr const char* SET_ERROR = "Error in setting drafting parameters for dimension \n";

} // namespace

// A null text is a success that changes nothing. Otherwise the order is read, change, write: a
// value that the text does not give goes back to NX just as it was read.
int set_text_drafting_params_ug(const GCO_Text* text, int integer_base, int real_base)
{
    if (text == nullptr) return 0;
    // A kind's three integers and four reals must lie inside the arrays.
    if (integer_base < 0 || integer_base + DRF_KIND_DENSITY >= NX_DRF_INTEGER_PREFERENCES ||
        real_base < 0 || real_base + DRF_KIND_LINE_SPACING >= NX_DRF_REAL_PREFERENCES) {
        // No NX call has been made yet, so the status passed on is 0.
        return preference_failure(SET_ERROR, "set_text_drafting_params_ug", 0);
    }
    Text_Preferences p;
    int s = uc5520(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    if (s != 0) return preference_failure(GET_ERROR, "uc5520", s);
    uf5523(p.block_integers, p.block_reals);

    apply_text(*text, integer_base, real_base, &p);

    s = uc5521(p.integers, p.reals, p.radius_symbol, p.diameter_symbol);
    // Leaving here keeps the text parameter block unwritten when NX has refused the preferences.
    if (s != 0) return preference_failure(SET_ERROR, "uc5521", s);
    uf5524(p.block_integers, p.block_reals);
    return 0;
}
