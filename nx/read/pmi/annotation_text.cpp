// An annotation text into a dimension2's text record: the record set up from the annotation's
// text preferences and font, each line parsed (text_codes.cpp) or kept as UTF-8 for a CJK font,
// then the text origin moved down over the lines, the plane's orient and the text orientation.
#include "nx/read/pmi/annotation_text.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/text_orientation.h"
#include "nx/read/pmi/text_parse.h"
#include "nx/read/reader_environment.h"
#include "nx/write/dimensions/dim_value_text.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "runtime/messages.h"

using namespace pmi_text;

namespace {

// NX's spacing factors against the neutral model's; with KW_UG_STEP_GAP_FIX the spacing is
// 1 + STEP_GAP_FACTOR x the gap factor.
constexpr double LINE_SPACING_SCALE = 1.5;
constexpr double CHAR_SPACING_SCALE = 1.333;
constexpr double STEP_GAP_FACTOR = 0.1;
constexpr int FIRST_LINE = 1;
// The flag vector gets two zeroed entries for each input line, so a text of 3 lines starts with 6.
constexpr int F_LINES_PER_LINE = 2;
constexpr int ENTITY_SITE_FIRST = 1, ENTITY_SITE_LAST = 9;
// vertical_offset takes a frame size at or below this as no size at all and then uses half the
// text height as the margin.
constexpr double GDT_FRAME_SIZE_MIN = 1.0;
constexpr int DEBUG_FLAGS_PER_ROW = 10;
constexpr unsigned char DIAGS_PLUS_MINUS_BYTE = 0xB1;
constexpr const char* DIAGS_PLUS_MINUS_CODE = "<$t>";
constexpr int MATRIX_ROWS = 3;

// The form codes of an NX dimension's text entries.
struct Form_Text_Type {
    int form;
    int text_type;
};
// This form does double duty: it picks the value text type here, and read_line takes the
// dimension's number from a text of this form.
constexpr int FORM_VALUE = 1;
constexpr Form_Text_Type FORM_TEXT_TYPES[] = {{FORM_VALUE, TEXT_KIND_VALUE},
                                              {2, TEXT_KIND_DUAL_VALUE},
                                              {3, TEXT_KIND_UPPER_TOL},
                                              {4, TEXT_KIND_DUAL_UPPER_TOL},
                                              {5, TEXT_KIND_PREFIX}};
// Appended texts placed by the appended text site, and those only below or after.
constexpr int APPENDED_BY_SITE_FORMS[] = {6, 7, 18, 29, 42, 44, 52};
constexpr int APPENDED_BELOW_OR_AFTER_FORMS[] = {30, 41, 43, 53};
constexpr int TOLERANCE_FORMS[] = {3, 4};
// A site missing from this table gives an after text. Site 6 means above for the forms placed by
// site, but below for the forms of the shorter list, so the two cases in text_type_of cannot share
// one lookup.
constexpr Form_Text_Type APPENDED_SITES[] = {{1, TEXT_KIND_BELOW},
                                             {3, TEXT_KIND_ABOVE},
                                             {6, TEXT_KIND_ABOVE},
                                             {4, TEXT_KIND_BEFORE},
                                             {5, TEXT_KIND_BEFORE}};
constexpr int APPENDED_SITE_BELOW_ONLY = 6;

template <size_t N>
bool among(const int (&forms)[N], int form)
{
    for (int f : forms)
        if (f == form) return true;
    return false;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// Filled in stages: ask_setup gives the preferences and the slant, dr_ug_dim2_text the kind, and
// set_font the CJK mark. The kind's bases are offsets into mpi and mpr, so it must be set before
// set_up_subtext reads sizes, colour or font through them.
struct Text_Setup {
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    double slant = 0; // degrees
    Drf_Text_Kind kind = DRF_DIMENSION_TEXT;
    bool cjk = false;
};

// --- Setting up.

void ask_setup(Text_Setup* s, tag_t tag)
{
    char radius[NX_DRF_SYMBOL_BUFSIZE] = "", diameter[NX_DRF_SYMBOL_BUFSIZE] = "";
    // Without the object's preferences the reader's fixed defaults stand in: never zero sizes.
    if (report_uf_failure("UF_DRF_ask_object_preferences",
                          UF_DRF_ask_object_preferences(tag, s->mpi, s->mpr, radius, diameter)) !=
        0)
        dr_ug_drafting_preference_defaults(s->mpi, s->mpr);
    // When this query fails the slant stays 0 and the text is built upright.
    int integers[NX_TEXT_PARAMETER_INTEGERS] = {};
    double reals[NX_TEXT_PARAMETER_REALS] = {};
    if (report_uf_failure("uf5523", uf5523(integers, reals)) == 0)
        s->slant = reals[DRF_TEXT_BLOCK_SLANT];
}

// Outside dimension mode the form code plays no part: an associative DIM2_TEXT record gets a value
// text and anything else a simple one. For a dimension the fixed forms are tried first, then the
// appended forms by site, and an unlisted form ends as a simple text. Form 7 at site 4, for
// example, is a before text, while form 30 at site 4 is an after text.
int text_type_of(const GCO_Dimension2* d, int mode, int form, const int* mpi)
{
    if (mode != NX_DIM2_MODE_DIMENSION)
        return d->dim_type == DIM2_TEXT && d->associative == DRAFT_YES ? TEXT_KIND_VALUE
                                                                       : TEXT_KIND_SIMPLE;
    for (const Form_Text_Type& f : FORM_TEXT_TYPES)
        if (f.form == form) return f.text_type;
    const int site = mpi[DRF_I_APPENDED_SITE];
    if (among(APPENDED_BY_SITE_FORMS, form)) {
        for (const Form_Text_Type& s : APPENDED_SITES)
            if (s.form == site) return s.text_type;
        return TEXT_KIND_AFTER;
    }
    if (among(APPENDED_BELOW_OR_AFTER_FORMS, form))
        return site == APPENDED_SITE_BELOW_ONLY ? TEXT_KIND_BELOW : TEXT_KIND_AFTER;
    return TEXT_KIND_SIMPLE;
}

// The kind chosen here decides which group of preferences sizes and colours the text, whereas
// text_type_of decides what the record says the text is. A tolerance form must be caught before
// the final return or it would take the dimension text's size.
Drf_Text_Kind text_kind_of(int mode, int form)
{
    if (mode != NX_DIM2_MODE_DIMENSION) return DRF_AID_TEXT;
    if (among(TOLERANCE_FORMS, form)) return DRF_TOLERANCE_TEXT;
    if (among(APPENDED_BY_SITE_FORMS, form) || among(APPENDED_BELOW_OR_AFTER_FORMS, form))
        return DRF_APPENDED_TEXT;
    return DRF_DIMENSION_TEXT;
}

void set_up_block(Gco_char_block2* b, const Text_Setup& s, int mode)
{
    b->nlines = FIRST_LINE;
    dr_ug_text_block_params(b, s.mpi, s.mpr);
    // A site outside 1 to 9 is reported for dimensions but changes nothing: the block is already
    // set up by then.
    const int site = s.mpi[DRF_I_ENTITY_SITE];
    if (mode == NX_DIM2_MODE_DIMENSION && (site < ENTITY_SITE_FIRST || site > ENTITY_SITE_LAST))
        print_warn_message("Warning - Unexpected value %d for Entity Site\n", site);
}

// The CJK fonts by their NX names, and the name the record gives them.
struct Cjk_Font {
    const char* name;
    bool prefix; // the name begins so
    const char* record_name;
};
constexpr Cjk_Font CJK_FONTS[] = {{"kanji", true, "KANJ"},
                                  {"hirag", true, "KANJ"},
                                  {"chinese", true, "chinese"},
                                  {"korean", false, "KOHG"},
                                  {"ko_bok", false, "KOHG"}};
constexpr const char* PROPORTIONAL_FONT = "full_leroy";

void set_font(GCO_Dim2_Subtext_Params* q, Text_Setup* s, Gco_char_block2* b)
{
    std::string name;
    const bool named = ask_font_name(q->font_id, &name);
    // This replaces the spacing set_up_subtext has just stored, so it must come after that
    // assignment and before the base parameters are copied. A gap factor of 2 gives 1 + 0.1 x 2 =
    // 1.2 here, against 2 x 1.333 = 2.666 without the setting.
    if (nx_reader_environment.step_gap_fix)
        q->inter_char_spacing = 1 + STEP_GAP_FACTOR * s->mpr[s->kind.real_base + DRF_KIND_GAP];
    if (name == PROPORTIONAL_FONT) b->params.proportional = DRAFT_YES;
    // Without a name the record's font name is left as it was and the text is not marked CJK, so
    // its lines go through the code parser.
    if (!named) return;
    std::string record_name = name;
    // The first match wins. Prefix entries also catch longer names, so "kanji2" becomes "KANJ",
    // while the Korean names must match in full.
    for (const Cjk_Font& f : CJK_FONTS)
        if (f.prefix ? name.compare(0, std::strlen(f.name), f.name) == 0 : name == f.name) {
            record_name = f.record_name;
            s->cjk = true;
            break;
        }
    std::snprintf(q->font_name, sizeof q->font_name, "%s", record_name.c_str());
}

// Sets the first sub-text from the preferences of the text's kind and copies the same values into
// base, the parse's record of the unchanged parameters. The copy is taken after set_font, so that
// it holds the final character spacing.
void set_up_subtext(GCO_Dim2_Subtext* sub, Text_Setup* s, Gco_char_block2* b, Base_Params* base)
{
    sub->nline = FIRST_LINE;
    sub->origin_in_use = DIM2_ORIGIN_RELATIVE;
    GCO_Dim2_Subtext_Params& q = sub->params;
    const int k = s->kind.real_base, c = s->kind.integer_base;
    q.height = s->mpr[k + DRF_KIND_SIZE];
    // The aspect is a share of the height: an aspect of 0.8 at height 3.5 gives a width of 2.8.
    q.width = s->mpr[k + DRF_KIND_ASPECT] * q.height;
    q.line_spacing = s->mpr[k + DRF_KIND_LINE_SPACING] * LINE_SPACING_SCALE;
    q.inter_char_spacing = s->mpr[k + DRF_KIND_GAP] * CHAR_SPACING_SCALE;
    q.colour = ug_colour_to_rgb(s->mpi[c + DRF_KIND_COLOUR]);
    q.font_id = s->mpi[c + DRF_KIND_FONT];
    const int density = s->mpi[c + DRF_KIND_DENSITY];
    q.text_density = density;
    set_font(&q, s, b);
    *base = Base_Params{q.height, q.width, q.inter_char_spacing, q.line_spacing, q.font_id,
                        density,  s->slant};
    // The base above holds the density as NX gave it and the slant in degrees. The sub-text itself
    // gets a density that falls back to normal when out of range, and a slant in radians.
    q.text_density =
        density >= DRF_DENSITY_NORMAL && density <= DRF_DENSITY_THIN ? density : DRF_DENSITY_NORMAL;
    q.slant = radians(s->slant);
}

// A text record of one empty sub-text; null when memory runs out.
Gco_char_block2* new_block()
{
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return nullptr;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(gco_calloc(1, sizeof(GCO_Dim2_Subtext*)));
    if (b->stxt != nullptr) b->stxt[0] = create_dim2_subtext(GCO_MODE_EMPTY);
    if (b->stxt == nullptr || b->stxt[0] == nullptr) {
        free_dimension2_text(&b);
        return nullptr;
    }
    // The count is raised once the sub-text exists, so a block handed to a caller has a real entry
    // behind its count.
    b->nstxt = 1;
    return b;
}

void set_text_mode(int mode, const char* context, bool* utf8)
{
    const int status = UF_TEXT_set_text_mode(mode);
    report_uf_failure(context, status);
    // The flag follows the status, so after a failed switch to UTF-8 the lines are parsed as
    // ordinary text.
    if (utf8 != nullptr) *utf8 = status == 0;
}

// --- The lines.

// Line i (from 0): the caller's, or the entry's line i + 1 asked of NX, whole.
std::string text_line(char** strings, int i, const int* ann_data)
{
    // With the caller's strings NX is not asked at all, and a null entry counts as an empty line
    // rather than ending the text.
    if (strings != nullptr) return strings[i] != nullptr ? strings[i] : "";
    if (ann_data == nullptr) return "";
    char cut[NX_ANN_TEXT_BUFSIZE] = "";
    int length = 0;
    report_uf_failure("uc5574", uc5574(i + 1, ann_data, cut, &length));
    // uc5574 cuts a long line: the whole one comes with its length.
    char* whole = nullptr;
    int whole_length = 0, size = 0;
    const int status = UF_DRF_ask_text_data(i + 1, ann_data, &whole, &whole_length, &size);
    report_uf_failure("UF_DRF_ask_text_data", status);
    // The whole text is built from its length, not up to a NUL. If the query fails, the shorter
    // text from uc5574 stands in, so a line is lost only when both calls give nothing.
    std::string line = status == 0 && whole != nullptr
                           ? std::string(whole, static_cast<size_t>(whole_length))
                           : std::string(cut);
    UF_free(whole);
    return line;
}

void trace_line(std::string* line, int i)
{
    if (addin_options.run.rddim_diags == 0) return;
    if (line->size() == 1 && static_cast<unsigned char>((*line)[0]) == DIAGS_PLUS_MINUS_BYTE)
        *line = DIAGS_PLUS_MINUS_CODE;
    print_debug_message(".............Text Line %d = %s (%d characters)\n", i + 1, line->c_str(),
                        static_cast<int>(line->size()));
    print_debug_message("....UF_DRF_ask_text_data %s\n", line->c_str());
    // The second figure is the signed byte value, so bytes from 128 up show as negative numbers:
    // 0xB1 prints as -79.
    for (size_t j = 0; j < line->size(); ++j)
        print_debug_message("char %d = '%c' '%d'\n", static_cast<int>(j), (*line)[j],
                            static_cast<signed char>((*line)[j]));
}

// Closes the sub-text left open by a line and, unless it was the last line, opens the next line's.
// The fresh flag marks an open sub-text that has nothing to keep yet; such a one is reused for the
// next line or dropped at the end of the text.
void end_of_line(Text_Parse& t, bool last)
{
    Gco_char_block2* b = t.block;
    if (last) {
        // The sole sub-text stays even when fresh, because vertical_offset reads the first entry
        // without checking the count.
        if (t.fresh && b->nstxt > 1)
            drop_last_subtext(t);
        else if (!t.fresh)
            end_text_string(t);
        return;
    }
    if (!t.fresh) {
        end_text_string(t);
        new_subtext(t);
    }
    // After a failure the current sub-text cannot be relied on, so the line number is not written.
    if (t.failed) return;
    current_subtext(t)->nline = ++b->nlines;
}

void read_line(Text_Parse& t, std::string line, int i, int line_count, int form, double* value)
{
    t.pending.clear();
    trace_line(&line, i);
    if (form == FORM_VALUE && value != nullptr) {
        // The number is parsed from a NUL-ended copy, which leaves the line itself unchanged for
        // the text parsing below.
        std::vector<char> text(line.begin(), line.end());
        text.push_back('\0');
        parse_dim_value_text(text.data(), value);
    }
    // Clearing the flag makes end_of_line close and keep an empty sub-text, so a blank line still
    // takes its place in the line count.
    if (line.empty()) t.fresh = false;
    if (t.utf8 && !line.empty()) {
        // The first line uses the sub-text the block was created with; a further UTF-8 line needs
        // its own.
        if (i > 0) new_subtext(t);
        return set_utf8_string(t, line);
    }
    parse_text_line(t, line);
    end_of_line(t, i == line_count - 1);
}

// --- After the last line.

void trace_f_lines(const Text_Parse& t)
{
    if (!nx_reader_environment.debug) return;
    print_debug_message("f_lines settings :-\n");
    for (size_t i = 0; i < t.f_lines.size(); ++i) {
        const bool row_end = (i + 1) % DEBUG_FLAGS_PER_ROW == 0 || i + 1 == t.f_lines.size();
        print_debug_message("%d%c", t.f_lines[i], row_end ? '\n' : ' ');
    }
}

// Removes a closing separator that has no text after it. It must be the last sub-text and hold
// exactly one '|'; a separator followed by more text stays.
void drop_separator(Text_Parse& t)
{
    const Gco_char_block2* b = t.block;
    if (t.separator == NO_SUBTEXT || t.separator != b->nstxt - 1) return;
    const GCO_Char_String* s = b->stxt[t.separator]->string;
    if (s->nchars == 1 && s->gco_chars[0] == '|') drop_last_subtext(t);
}

// How far the first line's base lies below the text's origin: each further line's height and
// gap, a frame line's frame margin, and the stacked parts of a line.
double vertical_offset(const Text_Parse& t, double frame_size)
{
    // Walks the sub-texts in order and adds one step whenever the line number changes. Two
    // unframed lines of height 3.5 with line spacing 1.5 give a gap of 3.5 x 1.5 - 3.5 = 1.75 and
    // an offset of 5.25. A single line without stacked parts gives 0.
    const Gco_char_block2* b = t.block;
    const int first = b->stxt[0]->nline, last = b->stxt[b->nstxt - 1]->nline;
    const double f = frame_size > GDT_FRAME_SIZE_MIN ? frame_size : -1;
    // The state keeps several stacked pieces on one line from being counted again: a run of upper
    // parts adds one height, not one each. Upper parts count on lines after the first and lower
    // parts on lines before the last, as those are the ones that push lines apart.
    enum { PLAIN, UPPER_SEEN, LOWER_SEEN } state = PLAIN;
    double y = 0;
    int cur = first;
    for (int i = 0; i < b->nstxt; ++i) {
        const GCO_Dim2_Subtext& s = *b->stxt[i];
        const double h = s.params.height;
        const bool upper = s.origin_in_use == DIM2_ORIGIN_UPPER;
        if (s.nline == cur) {
            if (cur > first && state == PLAIN && upper) {
                state = UPPER_SEEN;
                y += h;
            } else if (last > first && cur < last && state != LOWER_SEEN &&
                       s.origin_in_use == DIM2_ORIGIN_LOWER) {
                state = LOWER_SEEN;
                y += h;
            }
            continue;
        }
        // A line that opens with an upper part adds its height at once, and the state records it
        // so that later upper parts on that line add nothing.
        state = upper ? UPPER_SEEN : PLAIN;
        if (upper) y += h;
        cur = s.nline;
        const double ls = s.params.line_spacing;
        const double gap = ls > 1.0 ? h * ls - h : 0;
        // With height 3.5 and frame size 2 the margin is 0.5 x (2 - 1) x 3.5 = 1.75. Between two
        // framed lines it counts twice and the gap is dropped, giving 7; with one framed line it
        // counts once beside the gap.
        const double half = f > 0 ? 0.5 * (f - 1) * h : 0.5 * h;
        const int framed = (line_flag(t, cur) ? 1 : 0) + (line_flag(t, cur - 1) ? 1 : 0);
        y += framed == 2 ? h + 2 * half : framed == 1 ? h + half + gap : h + gap;
        if (cur == b->nlines) break;
    }
    return y;
}

void finish_block(Text_Parse& t, const Text_Setup& s, const double origin[3])
{
    Gco_char_block2* b = t.block;
    trace_f_lines(t);
    // The separator must go before the offset is taken, since its sub-text would otherwise count
    // among the lines.
    drop_separator(t);
    const double y = vertical_offset(t, s.mpr[DRF_R_GDT_FRAME_SIZE]);
    const double a = b->params.base_angle;
    // The shift runs down the page as the text sees it, at right angles to its baseline. At angle
    // 0 an offset of 5.25 lowers y by 5.25; at a quarter turn it raises x by 5.25 instead. The
    // origin is read here, after parsing, because stacked line breaks may have raised its y.
    b->origin = Vec3{origin[0] + y * std::sin(a), origin[1] - y * std::cos(a), origin[2]};
    dr_ug_text_orient(b, t.tag);
    if (nx_reader_environment.debug)
        for (int i = 0; i < MATRIX_ROWS; ++i)
            print_debug_message("dr_ug_dim2_text matrix orient : %f, %f, %f\n", b->orient.m[i][0],
                                b->orient.m[i][1], b->orient.m[i][2]);
    dr_ug_text_orientation(b, s.mpi, s.mpr);
    b->frame = nullptr;
    b->score = nullptr;
}

} // namespace

// Builds the block apart from the record and hands it over as the last step, so a failure on the
// way leaves the record's texts untouched. A line count of 0 is accepted and appends a block with
// one empty sub-text.
int dr_ug_dim2_text(GCO_Dimension2* dimension2, int mode, tag_t tag,
                    const int ann_data[NX_ANN_DATA_SIZE], char** strings, int line_count, int form,
                    double origin[3], double* value)
{
    if (dimension2 == nullptr || origin == nullptr || line_count < 0) return -1;
    const bool tracing = nx_read_tracing();
    if (tracing) print_debug_message("DEBG : Begin dr_ug_dim2_text\n");
    Text_Parse t;
    t.block = new_block();
    if (t.block == nullptr) return -1;
    t.tag = tag;
    t.origin = origin;
    t.f_lines.assign(static_cast<size_t>(F_LINES_PER_LINE) * static_cast<size_t>(line_count), 0);
    Text_Setup s;
    // The order matters from here: the text type needs the preferences, the sub-text needs the
    // kind, and the CJK mark is known once the font has been looked up.
    ask_setup(&s, tag);
    t.block->text_type = text_type_of(dimension2, mode, form, s.mpi);
    s.kind = text_kind_of(mode, form);
    set_up_block(t.block, s, mode);
    set_up_subtext(t.block->stxt[0], &s, t.block, &t.base);
    // The switch must precede the loop, because text_line asks NX for the lines there and they
    // should arrive as UTF-8.
    if (s.cjk) set_text_mode(NX_TEXT_MODE_UTF8, "UF_TEXT_set_text_mode to UTF8", &t.utf8);
    for (int i = 0; i < line_count && !t.failed; ++i)
        read_line(t, text_line(strings, i, ann_data), i, line_count, form, value);
    if (!t.failed) finish_block(t, s, origin);
    // The mode is put back even when parsing failed, before the return below, so that later NX
    // calls do not inherit UTF-8.
    if (s.cjk) set_text_mode(NX_TEXT_MODE_LOCALE, "UF_TEXT_set_text_mode to LOCALE", nullptr);
    // A failed parse skips the append, and a failed append leaves the block here; in both cases it
    // is still this function's to free.
    if (t.failed || !append_dim2_text(dimension2, t.block)) {
        free_dimension2_text(&t.block);
        print_error_message("ERROR : dr_ug_dim2_text - out of memory\n");
        return -1;
    }
    if (tracing) print_debug_message("DEBG : End dr_ug_dim2_text [0]\n");
    return 0;
}
