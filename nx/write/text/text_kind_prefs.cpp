// One text kind's drafting preferences from a dimension2 text, the line style of a dimension
// item, and the "CR" text of a radius dimension turned into NX's radius symbol.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/record_frees.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/font_table.h"
#include "nx/write/text/text_codes.h"
#include "nx/write/text/text_prefs.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Matches only a sub-text of exactly two codes, a capital C and then the radius character; with a
// blank or anything else beside them it is left alone, and a null sub-text never matches.
bool reads_cr(const GCO_Dim2_Subtext* s)
{
    static const std::vector<int> cr = {'C', ZID_CHAR_RADIUS};
    return s != nullptr && dim2_subtext_codes(s) == cr;
}

} // namespace

// Font and density are written as a pair: index addresses an item's font preference, and the
// density lies as far from it as DRF_STYLE_DENSITY does from DRF_STYLE_FONT. A null array or an
// index that does not fit leaves both untouched, and the caller is not told.
void set_line_font_density_ug(int* mpi, int index, int line_font, int density, double line_width)
{
    // Both preferences must lie inside the array: an index from a caller's table is not trusted.
    if (mpi == nullptr || index < 0 ||
        index + DRF_STYLE_DENSITY - DRF_STYLE_FONT >= NX_DRF_INTEGER_PREFERENCES)
        return;
    // A font number outside this range is written as solid, so the preference never receives a
    // number beyond DRF_LINE_FONT_LAST from the record.
    const bool nx_font = line_font >= DRF_LINE_FONT_FIRST_OTHER && line_font <= DRF_LINE_FONT_LAST;
    mpi[index] = nx_font ? line_font : DRF_LINE_FONT_SOLID;
    mpi[index + DRF_STYLE_DENSITY - DRF_STYLE_FONT] = nx_density_of(density, line_width);
}

// Works on outer and inner radial dimensions only and changes the dimension itself: the CR
// sub-text goes and the radius symbol preference takes over its meaning. With a null mpi the text
// still goes but no symbol is recorded. The result is 0 on every path, so it does not tell whether
// anything was removed.
int strip_cr_radius_text(GCO_Dimension2* dimension, int* mpi)
{
    GCO_Dimension2* d = dimension;
    if (d == nullptr || d->dim_type != DIM2_RADIAL ||
        (d->sub_type != DIM2_SUB_RADIAL_OUTER && d->sub_type != DIM2_SUB_RADIAL_INNER))
        return 0;
    for (int i = 0; i < d->ntext; ++i) {
        Gco_char_block2* t = dim2_text_at(d, i);
        for (int j = 0; t != nullptr && j < t->nstxt; ++j) {
            if (!reads_cr(dim2_subtext_of(t, j))) continue;
            if (mpi != nullptr) mpi[DRF_I_RADIUS_SYMBOL] = DRF_RADIUS_SYMBOL_CR;
            // When CR is the text's only sub-text the whole text goes, so that no text without
            // sub-texts stays behind; with two or more, just sub-text j is taken out.
            if (t->nstxt < 2)
                remove_dimension2_text(d, i);
            else
                remove_dim2_subtext(t, j);
            // The removal changes the list being walked, so the search ends here instead of going
            // on with t, i and j. A second CR sub-text would stay in the dimension.
            return 0;
        }
    }
    return 0;
}

namespace {

// With qex on, a sub-text must be wider than this share of its height to be chosen: width 0.2 at
// height 3.5 gives 0.057 and is passed over, width 2.5 gives 0.71 and is taken.
constexpr double DEFAULT_MIN_TEXT0_ASPECT = 0.1;
constexpr double DEFAULT_LINE_SPACE_FAC = 1.5;
// NX's gap factor of a ZID inter-character spacing when no fitting rule is asked for; the rules
// give (spacing - 1) x 10, or 0, 1, 2 for spacings 1, 2, 3.
constexpr double GAP_SPACING_DIVISOR = 1.333;
constexpr double STEP_GAP_LINEAR_SCALE = 10;
constexpr int STEP_GAP_STEP_COUNT = 3;
constexpr double STEP_GAP_MATCH = 0.001;
// A tolerance text of the dimension text's height is one that sits on the value's line.
constexpr double SAME_HEIGHT = 0.0001;
// How near to 1 width over height must be before a qex font gets the configured aspect factor.
constexpr double FONT_OWN_ASPECT = 0.001;
constexpr double GAP_OWN_ASPECT = 1e-8;
constexpr double LINE_SPACING_MIN = 0.0001;
constexpr double DEFAULT_LINE_SPACING = 1;
constexpr double FULL_TURN_DEGREES = 360;
// NX's font positions count from 1.
constexpr int FIRST_FONT_POSITION = 1;
constexpr const char* QEX_FONT_PREFIX = "qex_";
constexpr const char* GET_ERROR = "Error in getting drafting parameters for dimension \n";
constexpr const char* SET_ERROR = "Error in setting drafting parameters for dimension \n";

// The environment as one call uses it: qex-gated variables only with qex on, unset or
// unreadable ones at their defaults.
struct Kind_Settings {
    bool qex = false;
    int gap_fix = STEP_GAP_FIX_NONE;
    // Each _set flag tells a variable that was really read from one left at its default. The two
    // size factors divide a height, so 1 means no change.
    bool tol_size_set = false, one_line_set = false;
    double tol_size_fac = 1, one_line_fac = 1;
    double min_aspect = DEFAULT_MIN_TEXT0_ASPECT;
    bool no_gap_adjust = false;
    double gap_aspect_fac = 1, aspect_fac = 1;
    bool default_font_set = false;
    int default_font = 0;
    bool line_space_set = false, app_line_space_set = false, tol_line_space_set = false;
    double line_space_fac = DEFAULT_LINE_SPACE_FAC, app_line_space_fac = DEFAULT_LINE_SPACE_FAC;
    double tol_line_space = 0;
};

// compare clips its range at the end of the text, so a text shorter than head is simply unequal
// and needs no length check.
bool starts_with(const std::string& text, const char* head)
{
    return text.compare(0, std::strlen(head), head) == 0;
}

// Parses as strtol does: "12abc" counts as 12, while a text that does not begin with a number is
// refused. On false *value is untouched, which lets the caller's default stand.
bool integer_setting(const Nx_Env_Text& t, int* value)
{
    if (!t.set) return false;
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str()) return false;
    *value = static_cast<int>(v);
    return true;
}

// A snapshot for one call: add_qex_fonts changes nx_write_settings.qex halfway through, and the
// copy keeps all later steps on the same settings.
Kind_Settings read_kind_settings()
{
    const Nx_Write_Environment& e = nx_write_environment;
    Kind_Settings k;
    k.qex = nx_write_settings.qex != 0;
    k.gap_fix = step_gap_fix_mode(e.step_gap_fix);
    // The gap rule is read above this return because it applies with or without qex; everything
    // below is left at its default when qex is off.
    if (!k.qex) return k;
    k.tol_size_set = text_setting_factor(e.tol_text_size_fac, &k.tol_size_fac);
    k.one_line_set = text_setting_factor(e.one_line_apptext_size_fac, &k.one_line_fac);
    text_setting_number(e.min_text0_aspect, &k.min_aspect);
    k.no_gap_adjust = e.no_txt_gap_adjust;
    if (k.no_gap_adjust) text_setting_number(e.txt_gap_aspect_fac, &k.gap_aspect_fac);
    text_setting_number(e.txt_aspect_fac, &k.aspect_fac);
    k.default_font_set = integer_setting(e.default_font_id, &k.default_font);
    k.line_space_set = text_setting_factor(e.line_space_fac, &k.line_space_fac);
    k.app_line_space_set = text_setting_factor(e.app_line_space_fac, &k.app_line_space_fac);
    k.tol_line_space_set = text_setting_number(e.tol_line_space, &k.tol_line_space);
    return k;
}

struct Kind_Call {
    const Gco_char_block2* text;
    int m, r; // the kind's integer and real bases
    int tolerance_type;
};

// The sub-text a kind takes its look from, the last aspect looked at, and the call's result.
struct Chosen {
    const GCO_Dim2_Subtext* s = nullptr;
    // kind_aspect falls back on this only when the chosen sub-text has no positive height; 1 is
    // the neutral answer when no sub-text has one.
    double aspect = 1;
    int result = 0;
};

// Without qex the first non-null sub-text is the choice. With qex the search goes on to the first
// one whose aspect exceeds min_aspect, so that a very narrow leading sub-text does not set the
// look of the whole kind. If none qualifies the first is kept and the result says so; s stays null
// only when there is no sub-text at all.
Chosen choose_subtext(const Gco_char_block2& t, const Kind_Settings& k)
{
    Chosen c;
    int first = -1;
    for (int j = 0; j < t.nstxt; ++j) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(&t, j);
        if (s == nullptr) continue;
        if (first < 0) {
            first = j;
            c.s = s;
        }
        if (!k.qex) return c;
        // Guards the division below; the negated comparison also skips a height that is not a
        // number.
        if (!(s->params.height > 0)) continue;
        // Kept even when the sub-text is then rejected, so after a fruitless search this is the
        // aspect of the last sub-text with a height, not necessarily that of c.s.
        c.aspect = s->params.width / s->params.height;
        if (c.aspect > k.min_aspect) {
            if (j != first)
                print_debug_message(
                    "INFO : subtxt %d used to specify def char height, width, aspect etc\n", j);
            c.s = s;
            return c;
        }
    }
    if (c.s != nullptr && k.qex) c.result = TEXT_PREFS_FIRST_SUBTEXT_USED;
    return c;
}

// The qex fonts go into the part's font table once per run, before any text kind's font.
void add_qex_fonts()
{
    if (nx_write_settings.qex != QEX_FONTS_PENDING) return;
    for (int number : QEX_FONTS) {
        char name[1] = "";
        char nx_name[NX_FONT_NAME_SIZE] = "";
        const int position = map_text_font_ug(number, name, nx_name, 1);
        print_debug_message("<FONT> - Font %d ('%s') at pos %d\n", number, nx_name, position);
    }
    // Leaving the pending state is what stops the loop from running again for the next text.
    nx_write_settings.qex = QEX_FONTS_ADDED;
}

// Besides setting preferences this fills nx_name, which kind_aspect tests for the qex prefix, so
// it has to run first.
void set_colour_font_density(const Kind_Call& c, const GCO_Dim2_Subtext& s, const Kind_Settings& k,
                             int* mpi, char nx_name[NX_FONT_NAME_SIZE])
{
    map_catia_colour(NX_COLOUR_KIND_RGB, s.params.colour, &mpi[c.m + DRF_KIND_COLOUR]);
    add_qex_fonts();
    // The font mapping may lower-case the name: a copy, ended within its field.
    char name[DIM2_FONT_NAME_SIZE] = "";
    int number = k.default_font;
    // A configured default font replaces the sub-text's own, and then the sub-text's font name is
    // not passed to the mapping either.
    if (!(k.qex && k.default_font_set)) {
        // One byte less than the field is copied, so the zero from the initialiser still ends a
        // name that fills its field.
        std::memcpy(name, s.params.font_name, DIM2_FONT_NAME_SIZE - 1);
        number = s.params.font_id;
    }
    const int position = map_text_font_ug(number, name, nx_name, 1);
    // Positions below 1 are no valid place in NX's font table; the first font stands in for them.
    mpi[c.m + DRF_KIND_FONT] = position < FIRST_FONT_POSITION ? FIRST_FONT_POSITION : position;
    // With qex on, the density keeps the value just read from NX.
    if (!k.qex)
        mpi[c.m + DRF_KIND_DENSITY] = nx_density_of(s.params.text_density, s.params.text_width);
}

template <size_t N>
bool listed(int value, const int (&list)[N])
{
    for (int v : list)
        if (v == value) return true;
    return false;
}

// A one-line suffix is a tolerance when it has a sign, or when it holds nothing but a number's
// characters.
bool tolerance_like(const Gco_char_block2& t)
{
    // All sub-texts are joined before any test, so a sign in a later one decides before an earlier
    // letter can rule the text out: "H7 +0.1" passes, "(12.5)" passes, "12 mm" fails at the m. A
    // text without codes passes too.
    std::vector<int> codes;
    for (int j = 0; j < t.nstxt; ++j) {
        const std::vector<int> more = dim2_subtext_codes(dim2_subtext_of(&t, j));
        codes.insert(codes.end(), more.begin(), more.end());
    }
    for (int code : codes)
        if (is_dim2_sign(code) || code == ZID_CHAR_PLUS_MINUS) return true;
    for (int code : codes) {
        if (is_dim2_digit(code) || is_dim2_separator(code) || code == '(' || code == ')' ||
            code == ZID_CHAR_BLANK)
            continue;
        print_debug_message(
            "<DIM_INFO> - Suffix text contains char '%c'(%d), non tolerance type assumed\n", code,
            code);
        return false;
    }
    return true;
}

// Starts from the full height that set_size has stored, which stays when neither rule applies.
// Height 3.5 with a tol_size_fac of 1.4 becomes 2.5.
void set_tolerance_size(const Kind_Call& c, double height, bool on_value_line,
                        const Kind_Settings& k, double* mpr)
{
    print_debug_message("<DIM_INFO> - tolerance type = %d\n", c.tolerance_type);
    if (k.tol_size_set && listed(c.tolerance_type, ZID_TWO_LINE_TOLERANCES)) {
        mpr[c.r + DRF_KIND_SIZE] = height / k.tol_size_fac;
        print_debug_message("<DIM_INFO> - tol text height adjusted\n");
    }
    // Divides the original height, not the result above, so the two factors never multiply.
    if (k.one_line_set && on_value_line && listed(c.tolerance_type, ZID_ONE_LINE_TOLERANCES)) {
        mpr[c.r + DRF_KIND_SIZE] = height / k.one_line_fac;
        print_debug_message("<DIM_INFO> - 1 line tol text height adjusted\n");
    }
}

void set_size(const Kind_Call& c, const GCO_Dim2_Subtext& s, const Kind_Settings& k, double* mpr)
{
    const double height = s.params.height;
    if (!(height > 0)) return;
    mpr[c.r + DRF_KIND_SIZE] = height;
    // Read after the store above. For the dimension text this is the height just written; for the
    // other kinds it is what the current preferences hold, so the dimension text must be set
    // before its tolerance and appended texts for the comparison to mean anything.
    const double value_size = mpr[DRF_DIMENSION_TEXT.real_base + DRF_KIND_SIZE];
    const bool on_value_line = std::fabs(value_size - height) < SAME_HEIGHT;
    if (c.r == DRF_TOLERANCE_TEXT.real_base && (k.tol_size_set || k.one_line_set)) {
        set_tolerance_size(c, height, on_value_line, k, mpr);
        return;
    }
    const int type = c.text->text_type;
    // An appended text is reduced only if it could be a tolerance typed as a suffix: one line,
    // placed after the value and of the same height.
    if (c.r != DRF_APPENDED_TEXT.real_base || !k.one_line_set || !on_value_line ||
        (type != TEXT_KIND_SUFFIX && type != TEXT_KIND_AFTER) || c.text->nlines != 1)
        return;
    if (!tolerance_like(*c.text)) return;
    mpr[c.r + DRF_KIND_SIZE] = height / k.one_line_fac;
    print_debug_message("<DIM_INFO> - suffix text height adjusted\n");
}

const Nx_Font_Aspect* font_aspect_of(int font_id)
{
    for (const Nx_Font_Aspect& f : nx_mapping_tables.font_aspects)
        if (f.font_id == font_id) return &f;
    return nullptr;
}

// The font table's factor has priority over the qex font rule, so the two are never combined:
// width 3 at height 4 with a table aspect of 0.9 gives 0.675. Without a positive height the aspect
// from choose_subtext is returned.
double kind_aspect(const GCO_Dim2_Subtext& s, const Kind_Settings& k, double aspect,
                   const char* nx_name)
{
    const double height = s.params.height;
    if (!(height > 0)) return aspect;
    double a = s.params.width / height;
    if (!k.qex) return a;
    if (const Nx_Font_Aspect* f = font_aspect_of(s.params.font_id)) {
        a *= f->aspect;
        print_debug_message("<DIM_INFO> - Aspect ratio for font_id %d set to %f\n",
                            s.params.font_id, a);
    } else if (starts_with(nx_name, QEX_FONT_PREFIX) && std::fabs(a - 1) < FONT_OWN_ASPECT) {
        a = s.params.width / height * k.aspect_fac;
    }
    return a;
}

// The no-adjust mode comes first and hides the gap fix rules. In it, spacing 1.2 at aspect 0.5 and
// factor 1 gives 0.6. Otherwise STEP turns 1.2 into 2, and the plain division turns 1 into about
// 0.75.
double kind_gap(double spacing, double aspect, const Kind_Settings& k)
{
    if (k.no_gap_adjust) {
        if (std::fabs(aspect - 1) < GAP_OWN_ASPECT) return spacing;
        const double gap = spacing * aspect * k.gap_aspect_fac;
        print_debug_message("<DIM_INFO> - Adj gap fac = %f, (inter_char = %f, aspect = %f)\n", gap,
                            spacing, aspect);
        return gap;
    }
    if (k.gap_fix == STEP_GAP_FIX_STEP) return (spacing - 1) * STEP_GAP_LINEAR_SCALE;
    if (k.gap_fix == STEP_GAP_FIX_UNIT) {
        // Only spacings within 0.001 of 1, 2 or 3 match; 1.5, say, drops through to the division
        // below.
        for (int step = 0; step < STEP_GAP_STEP_COUNT; ++step)
            if (std::fabs(spacing - (step + 1)) < STEP_GAP_MATCH) return step;
    }
    return spacing / GAP_SPACING_DIVISOR;
}

void set_line_spacing(const Kind_Call& c, const GCO_Dim2_Subtext& s, const Kind_Settings& k,
                      double* mpr)
{
    double f = DEFAULT_LINE_SPACE_FAC;
    if (k.line_space_set) {
        f = k.line_space_fac;
        print_debug_message("<DIM_INFO> - Line space fac = %f\n", f);
    }
    // Tested after the general factor so that the appended texts' own factor wins over it.
    if (c.r == DRF_APPENDED_TEXT.real_base && k.app_line_space_set) {
        f = k.app_line_space_fac;
        print_debug_message("<DIM_INFO> - Appended Line space fac = %f\n", f);
    }
    // With the default factor a ZID spacing of 3 becomes 2 in NX. A spacing of about 0 becomes 1,
    // so that lines do not fall on top of each other.
    const double spacing = s.params.line_spacing / f;
    mpr[c.r + DRF_KIND_LINE_SPACING] =
        std::fabs(spacing) < LINE_SPACING_MIN ? DEFAULT_LINE_SPACING : spacing;
    if (c.r == DRF_TOLERANCE_TEXT.real_base && k.tol_line_space_set) {
        mpr[DRF_R_TOLERANCE_LINE_SPACE] = k.tol_line_space;
        print_debug_message("<DIM_INFO> - Tol line space set to = %s\n",
                            nx_write_environment.tol_line_space.c_str());
    }
}

// atan(1) is pi / 4, so 45 over it is 180 / pi.
double degrees_of(double radians)
{
    return radians * 45 / std::atan(1.0);
}

// The failure exit of the change call: message, failed run status and the -1 to return, kept
// together so that none is forgotten.
int fail(const char* message)
{
    print_error_message("%s", message);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

// The slant block is the preferences' too: a failure to read or write it is one.
int slant_failure(const char* call, int status, const char* message)
{
    report_uf_failure(call, status);
    return fail(message);
}

// A caller's bases that would put one of the kind's preferences outside the arrays.
bool bases_fit(int m, int r)
{
    // Tests only the density and line spacing offsets; a kind preference placed beyond them would
    // have to be tested here as well.
    return m >= 0 && m + DRF_KIND_DENSITY < NX_DRF_INTEGER_PREFERENCES && r >= 0 &&
           r + DRF_KIND_LINE_SPACING < NX_DRF_REAL_PREFERENCES;
}

} // namespace

// Reads the current preferences, changes the entries of one text kind plus the common text angle
// and slant, and writes everything back. A null text is no error and gives 0; otherwise the result
// is 0, TEXT_PREFS_FIRST_SUBTEXT_USED or -1.
int change_drafting_text2_ug(const Gco_char_block2* text, int integer_base, int real_base,
                             int /*colour_mode*/, int tolerance_type)
{
    const Kind_Settings k = read_kind_settings();
    if (text == nullptr) return 0;
    if (!bases_fit(integer_base, real_base)) return fail(SET_ERROR);
    Drf_Preference_Arrays p;
    // NULL_TAG addresses the current preferences rather than one object. They are read whole
    // because they are written back whole, so that entries not touched here keep their values.
    if (ask_drf_preferences(NULL_TAG, &p) != 0) return fail(GET_ERROR);
    int block_integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double block_reals[NX_TEXT_PARAMETER_REALS] = {};
    if (const int st = uf5523(block_integers, block_reals); st != 0)
        return slant_failure("uf5523", st, GET_ERROR);
    const Chosen chosen = choose_subtext(*text, k);
    // Nothing has been written yet, so a text without sub-texts leaves NX unchanged; unlike the
    // other failures this -1 brings no message and no failed status.
    if (chosen.s == nullptr) return -1;
    const GCO_Dim2_Subtext& s = *chosen.s;
    const Kind_Call c{text, integer_base, real_base, tolerance_type};
    char nx_name[NX_FONT_NAME_SIZE] = "";
    set_colour_font_density(c, s, k, p.integers, nx_name);
    set_size(c, s, k, p.reals);
    // The gap below depends on this aspect, and the aspect on nx_name from the font step, so the
    // order matters.
    const double aspect = kind_aspect(s, k, chosen.aspect, nx_name);
    p.reals[c.r + DRF_KIND_ASPECT] = aspect;
    p.reals[c.r + DRF_KIND_GAP] = kind_gap(s.params.inter_char_spacing, aspect, k);
    set_line_spacing(c, s, k, p.reals);
    const double angle = degrees_of(text->params.base_angle);
    // A negative angle is moved up by one turn: -pi / 2 is -90 degrees and is stored as 270.
    p.reals[DRF_R_TEXT_ANGLE] = angle < 0 ? angle + FULL_TURN_DEGREES : angle;
    block_reals[DRF_TEXT_BLOCK_SLANT] = degrees_of(s.params.slant);
    // Two separate writes: the slant lives in the uf5523/uf5524 block, and when that second write
    // fails the drafting preferences have already been set.
    if (set_drf_preferences(NULL_TAG, p) != 0) return fail(SET_ERROR);
    if (const int st = uf5524(block_integers, block_reals); st != 0)
        return slant_failure("uf5524", st, SET_ERROR);
    return chosen.result;
}
