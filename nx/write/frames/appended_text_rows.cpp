// The appended texts of an associative dimension: where NX must place them (the text position
// code), NX's appended-text preferences from the first of them, the warnings for texts NX cannot
// place there, their rows and the origin of the dimension text.
#include <cmath>
#include <cstdio>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_codes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

void set_appended_text_preferences(tag_t object, const GCO_Dim2_Subtext& s, double factor)
{
    Drf_Preference_Arrays p;
    if (report_uf_failure("UF_DRF_ask_preferences", ask_drf_preferences(object, &p)) != 0) return;
    const int base = DRF_APPENDED_TEXT.real_base;
    const GCO_Dim2_Subtext_Params& q = s.params;
    // A height of 0 or below gives no size and no ratio (it would divide by zero): NX keeps its
    // own.
    if (q.height > 0) {
        p.reals[base + DRF_KIND_SIZE] = q.height;
        p.reals[base + DRF_KIND_ASPECT] = q.width / q.height;
    }
    p.reals[base + DRF_KIND_GAP] = q.inter_char_spacing;
    p.reals[base + DRF_KIND_LINE_SPACING] = q.line_spacing / factor;
    report_uf_failure("UF_DRF_set_preferences", set_drf_preferences(object, p));
}

int count_appended_texts(const GCO_Dimension2* dimension)
{
    int n = 0;
    for (int i = 0; dimension != nullptr && i < dimension->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(dimension, i);
        if (t == nullptr) continue;
        switch (t->text_type) {
        case TEXT_KIND_PREFIX:
        case TEXT_KIND_SUFFIX:
        case TEXT_KIND_BEFORE:
        case TEXT_KIND_AFTER:
        case TEXT_KIND_ABOVE:
        case TEXT_KIND_BELOW: ++n; break;
        default: break;
        }
    }
    return n;
}

namespace {

// The font the appended texts are written in under the qex option.
constexpr int QEX_BASE_FONT = 17;

// The coordinate along which a new line of text moves: 'y' for horizontal text, 'x' for text at
// a right angle, 'n' for any other angle (both).
enum Line_Axis : char {
    LINE_AXIS_Y = 'y',
    LINE_AXIS_X = 'x',
    LINE_AXIS_ANY = 'n',
};

// Where an appended text goes, by its kind.
enum Appended_Side : int { SIDE_NONE, SIDE_BEFORE, SIDE_AFTER, SIDE_ABOVE, SIDE_BELOW };

Appended_Side side_of(int text_type)
{
    switch (text_type) {
    case TEXT_KIND_PREFIX:
    case TEXT_KIND_BEFORE:
    case TEXT_KIND_DUAL_BEFORE: return SIDE_BEFORE;
    case TEXT_KIND_SUFFIX:
    case TEXT_KIND_AFTER:
    case TEXT_KIND_DUAL_AFTER:
    case DIM2_TEXT_UPPER_LIMIT:
    case DIM2_TEXT_LOWER_LIMIT: return SIDE_AFTER;
    case TEXT_KIND_ABOVE:
    case TEXT_KIND_DUAL_ABOVE: return SIDE_ABOVE;
    case TEXT_KIND_BELOW:
    case TEXT_KIND_DUAL_BELOW: return SIDE_BELOW;
    default: return SIDE_NONE;
    }
}

struct Side_Counts {
    int before = 0, after = 0, above = 0, below = 0;
};

int text_position_code(const Side_Counts& c)
{
    if (c.before + c.after < c.above + c.below) {
        if (c.above == 0) return NX_TEXT_POSITION_BELOW;
        return c.below == 0 ? NX_TEXT_POSITION_ABOVE : NX_TEXT_POSITION_BEFORE_BELOW;
    }
    if (c.before == 0) return c.after == 0 ? NX_TEXT_POSITION_NONE : NX_TEXT_POSITION_AFTER;
    if (c.after > 0) return NX_TEXT_POSITION_BEFORE_AFTER;
    return c.below == 0 ? NX_TEXT_POSITION_BEFORE : NX_TEXT_POSITION_BEFORE_BELOW;
}

// The position codes under which NX places a text kind, one bit a code.
constexpr unsigned code_bit(int code)
{
    return 1u << code;
}
constexpr unsigned NEVER = 0;
constexpr unsigned BEFORE_CODES = code_bit(NX_TEXT_POSITION_BEFORE) |
                                  code_bit(NX_TEXT_POSITION_BEFORE_AFTER) |
                                  code_bit(NX_TEXT_POSITION_BEFORE_BELOW);
constexpr unsigned DUAL_BEFORE_CODES =
    code_bit(NX_TEXT_POSITION_BEFORE) | code_bit(NX_TEXT_POSITION_BEFORE_AFTER);
constexpr unsigned AFTER_CODES =
    code_bit(NX_TEXT_POSITION_AFTER) | code_bit(NX_TEXT_POSITION_BEFORE_AFTER);
constexpr unsigned ABOVE_CODES =
    code_bit(NX_TEXT_POSITION_ABOVE) | code_bit(NX_TEXT_POSITION_BEFORE_BELOW);
constexpr unsigned BELOW_CODES =
    code_bit(NX_TEXT_POSITION_BELOW) | code_bit(NX_TEXT_POSITION_BEFORE_BELOW);

struct Acceptance {
    int text_type;
    unsigned codes;
    const char* warning;
};

constexpr const char* BEFORE_IGNORED =
    "Warning BEFORE/PREFIX TEXT ignored - for associative Dimension\n";
constexpr const char* AFTER_IGNORED =
    "Warning AFTER/SUFFIX TEXT ignored - for associative Dimension\n";

constexpr Acceptance ACCEPTANCE[] = {
    {TEXT_KIND_PREFIX, BEFORE_CODES, BEFORE_IGNORED},
    {TEXT_KIND_BEFORE, BEFORE_CODES, BEFORE_IGNORED},
    {TEXT_KIND_SUFFIX, AFTER_CODES, AFTER_IGNORED},
    {TEXT_KIND_AFTER, AFTER_CODES, AFTER_IGNORED},
    {DIM2_TEXT_UPPER_LIMIT, AFTER_CODES, AFTER_IGNORED},
    {DIM2_TEXT_LOWER_LIMIT, AFTER_CODES, AFTER_IGNORED},
    {TEXT_KIND_INSERT, NEVER, "Warning INSERT TEXT ignored - for associative Dimension\n"},
    {TEXT_KIND_ABOVE, ABOVE_CODES, "Warning ABOVE TEXT ignored - for associative Dimension\n"},
    {TEXT_KIND_BELOW, BELOW_CODES, "Warning BELOW TEXT ignored - for associative Dimension\n"},
    {TEXT_KIND_DUAL_BEFORE, DUAL_BEFORE_CODES,
     "Warning DUAL_BEFORE TEXT ignored -for associative Dimension\n"},
    {TEXT_KIND_DUAL_AFTER, AFTER_CODES,
     "Warning DUAL_AFTER TEXT ignored -for associative Dimension\n"},
    {TEXT_KIND_DUAL_INSERT, NEVER,
     "Warning DUAL_INSERT TEXT ignored - for associative Dimension\n"},
    {TEXT_KIND_DUAL_ABOVE, ABOVE_CODES,
     "Warning DUAL_ABOVE TEXT ignored -for associative Dimension\n"},
    {TEXT_KIND_DUAL_BELOW, BELOW_CODES,
     "Warning DUAL_BELOW TEXT ignored -for associative Dimension\n"},
};

void warn_if_not_placed(int text_type, int position_code)
{
    for (const Acceptance& a : ACCEPTANCE)
        if (a.text_type == text_type) {
            if ((a.codes & code_bit(position_code)) == 0) print_warn_message("%s", a.warning);
            return;
        }
}

bool is_limit(int text_type)
{
    return text_type == DIM2_TEXT_UPPER_LIMIT || text_type == DIM2_TEXT_LOWER_LIMIT;
}

// Consecutive texts of one of these kinds share a row.
bool shares_row(int text_type)
{
    switch (text_type) {
    case TEXT_KIND_PREFIX:
    case TEXT_KIND_SUFFIX:
    case TEXT_KIND_BEFORE:
    case TEXT_KIND_AFTER: return true;
    default: return false;
    }
}

constexpr const char* ROWS_FULL = "Warning TEXT ignored - for associative Dimension\n";

struct Appended_Rows {
    const GCO_Dimension2* dimension = nullptr;
    int limit = 0;
    char (*rows)[TEXT_ROW_SIZE] = nullptr;
    int row = 0;
    char axis = LINE_AXIS_Y;
    double angle = 0;
    Vec2 last_line = {0, 0};
    double* origin = nullptr;
    int base_font = 0;
    bool qex = false;
    bool debug = false;
};

char line_axis_of(double angle)
{
    switch (dim2_direction_of_angle(angle)) {
    case Dim2_Text_Direction::horizontal: return LINE_AXIS_Y;
    case Dim2_Text_Direction::vertical: return LINE_AXIS_X;
    case Dim2_Text_Direction::inclined: break;
    }
    return LINE_AXIS_ANY;
}

// Only an absolute sub-text's origin is a drawing position; any other is placed by its text.
void take_origin(const Gco_char_block2& text, const GCO_Dim2_Subtext& subtext, double origin[2])
{
    const bool absolute = subtext.origin_in_use == DIM2_ORIGIN_ABSOLUTE;
    origin[0] = absolute ? subtext.origin.x : text.origin.x;
    origin[1] = absolute ? subtext.origin.y : text.origin.y;
}

// The part's appended-text preferences, the line spacing over KWL_LINE_SPACE_FAC's factor.
void set_appended_preferences(const GCO_Dim2_Subtext& s, bool qex, bool debug)
{
    const double factor = line_space_factor();
    if (qex && debug) print_debug_message("<DIM_INFO> - Line Space fac = %f\n", factor);
    set_appended_text_preferences(NULL_TAG, s, factor);
}

// The first pass: the origin, base font and last line from text 0's first sub-text, the kinds
// counted, the preferences set once at the first text with sub-texts from the first appended
// text on. The text position code.
int first_pass(Appended_Rows& a)
{
    const Gco_char_block2* first = dim2_text_at(a.dimension, 0);
    const GCO_Dim2_Subtext* s0 = dim2_subtext_of(first, 0);
    a.last_line = s0->origin;
    take_origin(*first, *s0, a.origin);
    a.base_font = a.qex ? QEX_BASE_FONT : s0->params.font_id;
    Side_Counts c;
    bool preferences_set = false;
    for (int i = 0; i < a.dimension->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(a.dimension, i);
        if (t == nullptr) continue;
        switch (side_of(t->text_type)) {
        case SIDE_BEFORE: ++c.before; break;
        case SIDE_AFTER: ++c.after; break;
        case SIDE_ABOVE: ++c.above; break;
        case SIDE_BELOW: ++c.below; break;
        case SIDE_NONE: break;
        }
        const GCO_Dim2_Subtext* s = dim2_subtext_of(t, 0);
        if (preferences_set || s == nullptr || c.before + c.after + c.above + c.below == 0)
            continue;
        set_appended_preferences(*s, a.qex, a.debug);
        preferences_set = true;
    }
    const int code = text_position_code(c);
    if (a.debug)
        print_debug_message("INFO : before/after/above/below = %d/%d/%d/%d (text_pos = %d)\n",
                            c.before, c.after, c.above, c.below, code);
    return code;
}

// Text at any other angle: a new line only when the sub-text moved along both axes, then by
// the relative rule or by its distance across the text's direction.
bool starts_line_at_angle(const Appended_Rows& a, const GCO_Dim2_Subtext& s, bool relative,
                          double bound)
{
    const double dx = a.last_line.x - s.origin.x;
    const double dy = a.last_line.y - s.origin.y;
    if (a.debug) {
        print_debug_message("<DIM_INFO> - last_stxt_xcoord, last_stxt_ycoord = (%f,%f)\n",
                            a.last_line.x, a.last_line.y);
        print_debug_message("<DIM_INFO> - subtxt->origin.x, subtxt->origin.y = (%f,%f)\n",
                            s.origin.x, s.origin.y);
    }
    if (dx == 0 || dy == 0) return false;
    const double across = dx * std::sin(a.angle);
    if (a.debug)
        print_debug_message("<DIM_INFO> - calc ldiff = %f, tan(ang) = %f\n", across,
                            std::tan(a.angle));
    return relative || across > bound;
}

bool starts_line(const Appended_Rows& a, const GCO_Dim2_Subtext& s, int index)
{
    const bool relative = s.origin_in_use == DIM2_ORIGIN_RELATIVE && index > 0;
    const double bound = s.params.height * s.params.line_spacing;
    switch (a.axis) {
    case LINE_AXIS_Y: return relative || std::fabs(s.origin.y - a.last_line.y) > bound;
    case LINE_AXIS_X: return relative || std::fabs(s.origin.x - a.last_line.x) > bound;
    default: return starts_line_at_angle(a, s, relative, bound);
    }
}

// The sub-text's line becomes the last one and the next row is begun: false when the rows are
// full (warned).
bool new_line(Appended_Rows& a, const Gco_char_block2& text, const GCO_Dim2_Subtext& s)
{
    if (a.axis != LINE_AXIS_X) a.last_line.y = s.origin.y;
    if (a.axis != LINE_AXIS_Y) a.last_line.x = s.origin.x;
    take_origin(text, s, a.origin);
    // Under qex an empty row is used for the new line rather than left blank.
    if (!a.qex || a.rows[a.row][0] != '\0') ++a.row;
    if (a.row >= a.limit) {
        print_warn_message("%s", ROWS_FULL);
        return false;
    }
    a.rows[a.row][0] = '\0';
    return true;
}

// Pieces go onto the current row alone, so only its own length bounds them.
int append_piece(Appended_Rows& a, const char* piece)
{
    if (piece[0] == '\0') return FIXED_ROW_APPENDED;
    return append_fixed_text_row(a.rows + a.row, 1, piece, 0);
}

void append_subtext(Appended_Rows& a, int text_type, const GCO_Dim2_Subtext& s)
{
    const bool limit = a.qex && is_limit(text_type);
    if (limit) {
        char code[LIMIT_TEXT_CODE_SIZE];
        get_limit_text_code(&s, text_type, code);
        append_piece(a, code);
    } else {
        char codes[TEXT_PARAM_CODES_SIZE];
        build_text_param_codes_ug(&s, 1, codes);
        append_piece(a, codes);
    }
    for (const int code : dim2_subtext_codes(&s)) {
        char piece[NX_CHAR_TEXT_SIZE];
        map_gco_char_ug(code, piece);
        if (append_piece(a, piece) != FIXED_ROW_APPENDED) break;
    }
    if (limit)
        append_piece(a, text_type == DIM2_TEXT_UPPER_LIMIT ? "<H><C>" : "<L><C>");
    else if (s.params.font_id != a.base_font)
        append_piece(a, SUBTEXT_END_CODE);
}

// One text's sub-texts onto the rows: false when the rows ran out (warned).
bool append_text(Appended_Rows& a, const Gco_char_block2& text)
{
    for (int k = 0; k < text.nstxt; ++k) {
        const GCO_Dim2_Subtext* s = dim2_subtext_of(&text, k);
        if (s == nullptr) continue;
        if (starts_line(a, *s, k) && !new_line(a, text, *s)) return false;
        append_subtext(a, text.text_type, *s);
    }
    return true;
}

// The second pass: every text checked against the position code and written onto the rows, a
// row a text unless it continues a text of its kind; stops, warned, when the rows are full.
void second_pass(Appended_Rows& a, int position_code)
{
    int previous_type = -1;
    bool have_previous = false;
    for (int i = 0; i < a.dimension->ntext; ++i) {
        const Gco_char_block2* t = dim2_text_at(a.dimension, i);
        if (t == nullptr) continue;
        if (a.row >= a.limit) {
            print_warn_message("%s", ROWS_FULL);
            return;
        }
        warn_if_not_placed(t->text_type, position_code);
        a.rows[a.row][0] = '\0';
        if (have_previous && previous_type == t->text_type && shares_row(t->text_type) && a.row > 0)
            --a.row;
        previous_type = t->text_type;
        have_previous = true;
        if (!append_text(a, *t)) return;
        ++a.row;
    }
}

} // namespace

int make_appended_text_rows(const GCO_Dimension2* dimension, int row_limit, int* row_count,
                            int* position_code, char rows[][TEXT_ROW_SIZE], double origin[2])
{
    *row_count = 0;
    *position_code = NX_TEXT_POSITION_NONE;
    // Text 0's first sub-text gives the origin and the font the others are measured against.
    if (dimension == nullptr || dim2_subtext_of(dim2_text_at(dimension, 0), 0) == nullptr)
        return -1;
    Appended_Rows a;
    a.dimension = dimension;
    a.limit = row_limit;
    a.rows = rows;
    a.angle = dim2_text_at(dimension, 0)->params.base_angle;
    a.axis = line_axis_of(a.angle);
    a.origin = origin;
    a.qex = nx_write_settings.qex != 0;
    a.debug = nx_write_environment.debug;
    *position_code = first_pass(a);
    second_pass(a, *position_code);
    *row_count = a.row < row_limit ? a.row : (row_limit > 0 ? row_limit : 0);
    return 0;
}
