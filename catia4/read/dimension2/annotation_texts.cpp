/*
 * Turns the annotation texts of a dimension member into sub-texts grouped under the text records
 * of a GCO_Dimension2. For each text, add_text finds or creates the record for its kind, builds
 * the sub-text, and lets a character comparison with the member's stored part texts choose between
 * the main and the dual record. A new record belongs to add_text until append_text puts it in the
 * list, and what is not used must be freed. Failures are reported and skip the text concerned, not
 * the whole member. Text_Reader_V4 carries the shared inputs, codes and outlines from text to
 * text.
 */
#include "catia4/read/dimension2/annotation_texts.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/dimension2/access/progress_lines.h"
#include "catia4/read/dimension2/dim_text_query.h"
#include "catia4/read/dimension2/frames.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/drafting/kanji.h"
#include "catia4/read/model/queries.h"
#include "gco/store/drafting_records.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// ---------------------------------------------------------------- text lines

namespace {

constexpr int DEBUG_TRACE = 10;
constexpr int NO_PART = -1;
constexpr int PART_SIMPLE = 0, PART_LAST_ENTRY = 10, PART_FAKE = 11, PART_DUAL_FAKE = 12;
constexpr int SUBTEXT_STRING = 1;
constexpr int SCORE_UNDEFINED = -1, SCORE_NO_GRAPHICS = -1;
constexpr double SCORE_DISTANCE = 1.0;

bool tracing()
{
    return debug_level == DEBUG_TRACE;
}

// Text types of the dimension2 text records.
enum Dim2_Text_Type_V4 {
    TT_NONE = -1,
    TT_SIMPLE = 0,
    TT_VALUE = 1,
    TT_UPPER = 2,
    TT_LOWER = 3,
    TT_PREFIX = 4,
    TT_SUFFIX = 5,
    TT_BEFORE = 6,
    TT_AFTER = 7,
    TT_INSERT = 8,
    TT_ABOVE = 9,
    TT_BELOW = 10,
    TT_FAKE = 11,
    // The dual types are the main types plus 10, except the dual prefix, which is 26 and not 14. A
    // dual type therefore has to be looked up, not calculated.
    TT_DUAL_SUFFIX = 15,
    TT_DUAL_BEFORE = 16,
    TT_DUAL_AFTER = 17,
    TT_DUAL_INSERT = 18,
    TT_DUAL_ABOVE = 19,
    TT_DUAL_BELOW = 20,
    TT_DUAL_FAKE = 21,
    TT_DUAL_PREFIX = 26,
};

int part_code_of(int text_type)
{
    // Parts 1 to 5 are main texts and 6 to 10 their duals, in the order in which
    // text_kind_flags_v4 is indexed. Types without a part, such as TT_BEFORE and TT_AFTER, give
    // NO_PART, and the line search then returns 0 without touching its outputs.
    switch (text_type) {
    case TT_SIMPLE: return 0;
    case TT_PREFIX: return 1;
    case TT_SUFFIX: return 2;
    case TT_INSERT: return 3;
    case TT_ABOVE: return 4;
    case TT_BELOW: return 5;
    case TT_DUAL_PREFIX: return 6;
    case TT_DUAL_SUFFIX: return 7;
    case TT_DUAL_INSERT: return 8;
    case TT_DUAL_ABOVE: return 9;
    case TT_DUAL_BELOW: return 10;
    case TT_FAKE: return PART_FAKE;
    case TT_DUAL_FAKE: return PART_DUAL_FAKE;
    default: return NO_PART;
    }
}

// The emulated line and sub-text queries (status 0 or 1994).
int get_text_part_line_count_v4(int position, int part, int* lines)
{
    *lines = 0;
    if (part < PART_SIMPLE || part > PART_DUAL_FAKE) return ANN_FAILED;
    if (part == PART_SIMPLE)
        return get_simple_text_line_count_v4(position, lines) == 0 ? ANN_OK : ANN_FAILED;
    // The two fake parts succeed with no lines, so a search through them finds no match.
    if (part > PART_LAST_ENTRY) return ANN_OK;
    // The flags start at part 1, hence part - 1 as the index. Such a part has one line or none;
    // only a simple text can have more.
    int flags[TEXT_KIND_FLAGS];
    if (text_kind_flags_v4(position, flags) != 0) return ANN_FAILED;
    *lines = flags[part - 1] == FLAG_PRESENT ? 1 : 0;
    return ANN_OK;
}

int get_subtext_chars_v4(int position, int part, int line, std::string* chars)
{
    if (part > PART_LAST_ENTRY) {
        *chars = " ";
        return ANN_OK;
    }
    return get_text_part_chars_v4(position, part, line, chars) == 0 ? ANN_OK : ANN_FAILED;
}

int get_subtext_details_v4(int position, int part, int line, Text_Details_V4* d)
{
    *d = Text_Details_V4{};
    if (part > PART_LAST_ENTRY) return ANN_OK;
    return get_text_part_details_v4(position, part, line, d) == 0 ? ANN_OK : ANN_FAILED;
}

void trace_chars(const char* head, const std::string& chars)
{
    print_debug_message("%s", head);
    // Only printable characters go on this line; the loop below lists all of them with their
    // codes, showing a blank for the others.
    for (unsigned char c : chars)
        if (std::isprint(c)) print_debug_message("%c", c);
    print_debug_message("\n");
    for (size_t k = 0; k < chars.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(chars[k]);
        print_debug_message("Debug: character %i - %c %i\n", static_cast<int>(k),
                            std::isprint(c) ? c : ' ', c);
    }
}

int rgb(int model, int index, int colour)
{
    // Index 0 stands for no colour of its own and takes the caller's colour. Other indexes are
    // converted in place, in this function's own copy.
    if (index == 0) return colour;
    colour_index_to_rgb_v4(model, &index);
    return index;
}

void set_score(int model, int member, GCO_Dim2_Subtext* s, const Text_Details_V4& d, int colour)
{
    auto* score = static_cast<GCO_Text_Score*>(std::calloc(1, sizeof(GCO_Text_Score)));
    // Without memory the sub-text simply keeps the score it had.
    if (score == nullptr) return;
    score->type = SCORE_UNDEFINED;
    score->colour = rgb(model, d.colours[2], colour);
    score->dist = SCORE_DISTANCE;
    score->line_font = LINE_FONT_SOLID;
    score->line_density = 0;
    score->line_width = d.sizes[2];
    score->graphics = SCORE_NO_GRAPHICS;
    int second = 0, status = 0;
    std::free(util_dim_yrepn(model, member, "ISTDIS  ", PARAM_REAL, 1, "score position", &second,
                             &status));
    // Several matching lines can set a score on the same sub-text; the earlier one is freed and
    // the last one stays.
    std::free(s->score);
    s->score = score;
}

} // namespace

void convert_text_chars_v4(unsigned char* chars, int count, bool kanji)
{
    // Kanji text takes its own conversion and skips the EBCDIC one, even for a mainframe model.
    // Both work in place, so the character count stays the same.
    if (kanji)
        convert_kanji_text_v4(chars, count);
    else if (mainframe_model == 1)
        convert_ebcdic_ascii(chars, count, 0);
}

int dr_cat_dim_text_lines_v4(int model, int member, int text_type, const Placed_Text_V4& text,
                             GCO_Dim2_Subtext* subtext, int* lines, int colour)
{
    const int part = part_code_of(text_type);
    if (part == NO_PART) return 0;
    // Members count from 1 and positions in steps of 8 from 0: member 3 is at 16.
    const int position = (member - 1) * 8;
    int status = get_text_part_line_count_v4(position, part, lines);
    // After a failed count the line number is set to 1, but the status stays set, so the loop
    // below stops on its first pass and the result is 0.
    if (status != 0) {
        if (tracing()) trace_cat_error(&status);
        print_warn_message("Warning: reading no. line of text %d\n", status);
        *lines = 1;
    } else if (tracing()) {
        print_debug_message("Debug: Number of lines %d\n", *lines);
    }
    int result = 0;
    for (int i = 1; i <= *lines; ++i) {
        // The status also survives from the line before: a line whose characters or details could
        // not be read is skipped by its own continue, and this test then ends the search at the
        // next line.
        if (status != 0) {
            print_warn_message("Warning: reading no. sub texts on line %d\n", status);
            break;
        }
        if (tracing()) print_debug_message("Debug: Line %d has %d sub texts\n", i, 1);
        const int j = SUBTEXT_STRING; // every line has one sub-text, a character string
        std::string chars;
        status = get_subtext_chars_v4(position, part, i, &chars);
        if (status != 0) {
            if (tracing()) print_debug_message("Warning: reading sub text %d on line %d\n", j, i);
            continue;
        }
        if (tracing()) {
            print_debug_message("Debug: Line %d Sub text %d\n", i, j);
            print_debug_message("Debug: text string has %i characters\n",
                                static_cast<int>(chars.size()));
            print_debug_message("Debug: sub text string is: %s\n", chars.c_str());
            trace_chars("Debug: ", chars);
        }
        // Compared in the code of the placed text: converted as it was.
        convert_text_chars_v4(reinterpret_cast<unsigned char*>(chars.data()),
                              static_cast<int>(chars.size()), text.kanji);
        // The loop goes on after a match, so when two lines hold the same characters, nline and
        // the score come from the later one.
        if (std::strcmp(chars.c_str(), text.chars) != 0) continue;
        // Set before the details are read, so the text counts as found even if they fail; nline
        // and the score are then left as they were.
        result = 1;
        Text_Details_V4 d;
        status = get_subtext_details_v4(position, part, i, &d);
        if (status != 0) {
            if (tracing()) print_debug_message("Warning: reading sub text details %d\n", status);
            continue;
        }
        subtext->nline = i;
        set_score(model, member, subtext, d, colour);
    }
    return result;
}

// ---------------------------------------------------------------- text parameters

namespace {

constexpr int ANCHOR_FIRST = 1, ANCHOR_LAST = 9, ANCHOR_GROUP = 3;
constexpr int CODE_UNKNOWN = -2;
constexpr int RULE_FULL = 1, RULE_HALF = 2, RULE_GEOMETRIC = 3;
constexpr int FLAG_SET = 1, FLAG_PROPORTIONAL = 2;

// An int parameter of the standard, or false.
bool int_param(int model, int member, const char* key, const char* label, int* value)
{
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, key, PARAM_INT, 1, label, &second, &status);
    // *value is left alone when the standard has no answer, so a caller that ignores the result
    // must set a default first. The returned buffer is the caller's to free.
    if (v == nullptr) return false;
    std::memcpy(value, v, sizeof *value);
    std::free(v);
    return true;
}

void justify(int model, int member, Gco_char_block2* t, Text_Codes_V4* codes)
{
    static const char horizontal[] = {'l', 'c', 'r'};
    static const char vertical[] = {'t', 'm', 'b'};
    // Anchors count from the top down and the codes from the bottom up, so the order is reversed
    // here: top is 2, bottom 0.
    static const int vertical_codes[] = {2, 1, 0};
    // Without validation the standard is not asked, and the text is centred both ways with
    // matching codes.
    if (!catia4_drafting_settings.validate) {
        t->params.justification = 'c', t->params.vjustification = 'm';
        codes->horizontal = codes->vertical = 1;
        return;
    }
    int anchor = 0;
    // The text is centred here too, but the codes say unknown, so the trace does not report a
    // centring that the standard never gave.
    if (!int_param(model, member, "SPTACT  ", "justification", &anchor)) {
        t->params.justification = 'c', t->params.vjustification = 'm';
        codes->horizontal = codes->vertical = CODE_UNKNOWN;
        return;
    }
    // An anchor outside 1 to 9 leaves both the record and the codes unchanged, and keeps the
    // arrays below from being read out of range.
    if (anchor < ANCHOR_FIRST || anchor > ANCHOR_LAST) return;
    // Anchors run down one column before the next starts: 6 gives h = 5 / 3 = 1 and v = 5 % 3 = 2,
    // which is centre and bottom.
    const int h = (anchor - 1) / ANCHOR_GROUP, v = (anchor - 1) % ANCHOR_GROUP;
    t->params.justification = horizontal[h];
    t->params.vjustification = vertical[v];
    codes->horizontal = h;
    codes->vertical = vertical_codes[v];
}

// The angle of a simple text by its writing rule.
double written_angle(int model, int member, double angle)
{
    int rule = 0;
    if (!int_param(model, member, "SECRIT  ", "writing justification", &rule)) return angle;
    const char* name = "UNKNOWN";
    if (rule == RULE_FULL) {
        name = "0 - 360";
    } else if (rule == RULE_HALF) {
        name = "-90 - 90";
        // Turns text that would read upside down by half a circle: 120 becomes 300 (the same as
        // -60) and 200 becomes 20. Exactly 90 is kept, while 270 becomes 90.
        if (angle > 90 && angle <= 180)
            angle += 180;
        else if (angle > 180 && angle <= 270)
            angle -= 180;
    } else if (rule == RULE_GEOMETRIC) {
        name = "geometrical";
        if (tracing()) progress_line_v4("WARNING text writing rule geometrical mode not handled\n");
    }
    if (tracing()) progress_line_v4("Debug: text writing rule application %s\n", name);
    return angle;
}

} // namespace

void dr_cat_dim_text_params_v4(int model, int member, Gco_char_block2* t, const double sizes[5],
                               const int flags[5], Text_Codes_V4* codes)
{
    justify(model, member, t, codes);
    int writing = 0;
    int_param(model, member, "SJUSTE  ", "writing justification", &writing);
    t->params.horiz_just = 'l'; // the standard's writing justification is not had
    t->params.proportional = flags[0] == FLAG_PROPORTIONAL ? 'y' : 'n';
    // A set flag means "not mirrored" in that direction. Both set give 'n'; only the horizontal
    // one set leaves a vertical mirroring, 'y'; only the vertical one set gives 'x'; neither gives
    // 'b'.
    const bool h = flags[1] == FLAG_SET, v = flags[2] == FLAG_SET;
    t->params.mirror = h && v ? 'n' : h ? 'y' : v ? 'x' : 'b';
    t->params.direction = flags[3] == FLAG_SET ? 'l' : 'r';
    double angle = sizes[4];
    // Only simple texts follow the writing rule, so t->text_type has to be set before this
    // function is called.
    if (t->text_type == TT_SIMPLE) angle = written_angle(model, member, angle);
    // Sizes hold the angle in degrees, while base_angle and the matrix use radians. The matrix
    // turns about z: at 90 degrees its first two rows are (0, -1, 0) and (1, 0, 0).
    const double a = angle * M_PI / 180.0;
    t->params.base_angle = a;
    t->orient =
        Mat3{{{std::cos(a), -std::sin(a), 0.0}, {std::sin(a), std::cos(a), 0.0}, {0.0, 0.0, 1.0}}};
}

// ---------------------------------------------------------------- texts of a member

namespace {

constexpr double DEFAULT_LINE_SPACING = 1.2, LINE_SPACING_MIN = 1e-5;
constexpr int FONT_KIND_TEXT = 6, FONT_BY_NAME = -1, FONT_NAME_CHARS = 8;
constexpr int WRITING_LINEAR = 1, WRITING_CIRCULAR = 2;
constexpr int KIND_SIMPLE = 17;
constexpr char KANJI_K[] = "KANK", KANJI_J[] = "KANJ";

struct Kind_Row {
    // The record types for a main and a dual text of one kind, with TT_NONE where there is no
    // dual.
    int type, dual;
    // Set when the text is looked up among the member's part texts, which supplies its line and,
    // where there is a dual, decides between the records.
    bool lines;
};
Kind_Row kind_row(int kind)
{
    switch (kind) {
    case 1: return {TT_VALUE, TT_NONE, false};
    // Kinds 2 and 4 share the upper record and kinds 3 and 5 the lower one, so their texts become
    // sub-texts side by side in one record.
    case 2:
    case 4: return {TT_UPPER, TT_NONE, false};
    case 3:
    case 5: return {TT_LOWER, TT_NONE, false};
    case 6: return {TT_FAKE, TT_DUAL_FAKE, true};
    case 7: return {TT_BEFORE, TT_DUAL_BEFORE, true};
    case 8: return {TT_AFTER, TT_DUAL_AFTER, true};
    case 9: return {TT_ABOVE, TT_DUAL_ABOVE, true};
    case 10: return {TT_BELOW, TT_DUAL_BELOW, true};
    case 11: return {TT_INSERT, TT_DUAL_INSERT, true};
    case 15: return {TT_PREFIX, TT_NONE, false};
    case 16: return {TT_SUFFIX, TT_NONE, false};
    case KIND_SIMPLE: return {TT_SIMPLE, TT_NONE, true};
    default: return {TT_NONE, TT_NONE, false};
    }
}

Gco_char_block2* find_text(const GCO_Dimension2* d, int type)
{
    // Null entries in the list are stepped over; with two records of a type the first one is used.
    for (int k = 0; k < d->ntext; ++k)
        if (d->text[k] != nullptr && d->text[k]->text_type == type) return d->text[k];
    return nullptr;
}

// A record of the list, or a new one (created set).
Gco_char_block2* find_or_create(const GCO_Dimension2* d, int type, bool* created)
{
    Gco_char_block2* t = find_text(d, type);
    *created = t == nullptr;
    // A new record is not in the list yet. The result can be null with created set, a case that
    // free_if_new accepts.
    return t != nullptr ? t : create_dim2_text(0);
}

void free_if_new(Gco_char_block2* t, bool created)
{
    if (created && t != nullptr) free_dimension2_text(&t);
}

using Member = Text_Reader_V4;

const char* reference_word(int code)
{
    switch (code) {
    case 1: return "screen";
    case 3: return "dim line";
    case 4: return "view";
    default: return "unknown";
    }
}
const char* orientation_word(int code)
{
    static const char* const words[] = {"parallel", "perpendicular", "horizontal", "vertical",
                                        "angle"};
    // Codes count from 1 and the array from 0; the range test guards the index.
    return code >= 1 && code <= 5 ? words[code - 1] : "unknown";
}

void new_primary(Member& m, Gco_char_block2* t, int type, const Ann_Text_V4& a)
{
    // The type goes in first because dr_cat_dim_text_params_v4 reads it to decide whether the
    // writing rule applies.
    t->text_type = type;
    dr_cat_dim_text_params_v4(m.model, m.member, t, a.sizes, a.flags, &m.codes);
    int reference = 0, mode = 0;
    // The view is the default and stays for a missing parameter or any code other than 1 (screen)
    // and 3 (dimension line).
    t->orientation_relative_to = DIM2_ORIENT_VIEW;
    if (int_param(m.model, m.member, "SRFDI6  ", "dimension text directional reference",
                  &reference)) {
        if (reference == 1) t->orientation_relative_to = DIM2_ORIENT_SCREEN;
        if (reference == 3) t->orientation_relative_to = DIM2_ORIENT_DIM_LINE;
        if (tracing())
            progress_line_v4("Debug: dimension text direction reference wrt %s\n",
                             reference_word(reference));
    }
    t->text_orientation = 1;
    if (int_param(m.model, m.member, "SMODO6  ", "dimension text orientation mode", &mode)) {
        // Perpendicular and vertical share orientation 2 and an angle is 3; parallel, horizontal
        // and a missing mode keep the 1 set above.
        if (mode == 2 || mode == 4) t->text_orientation = 2;
        if (mode == 5) t->text_orientation = 3;
        if (tracing())
            progress_line_v4("Debug: dimension text orientation reference wrt %s\n",
                             orientation_word(mode));
    }
}

// The font name without its trailing blanks.
std::string font_name_of(const char* font)
{
    // The field may use all 8 characters without a closing NUL, so the length is bounded instead
    // of searched for without limit.
    std::string name(font, strnlen(font, FONT_NAME_CHARS));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

bool kanji_font(const std::string& name)
{
    // Only the first four characters count, so longer names with these beginnings match, and a
    // name shorter than four does not.
    return name.compare(0, 4, KANJI_K) == 0 || name.compare(0, 4, KANJI_J) == 0;
}

void trace_text(const std::string& chars)
{
    if (!tracing()) return;
    progress_line_v4("Debug: text string has %d chars\n", static_cast<int>(chars.size()));
    std::string printable;
    for (unsigned char c : chars)
        if (std::isprint(c)) printable += static_cast<char>(c);
    progress_line_v4("Debug: text string is: %s\n", printable.c_str());
    for (size_t k = 0; k < chars.size(); ++k) {
        const unsigned char c = static_cast<unsigned char>(chars[k]);
        progress_line_v4("Debug: character %i - %c %i\n", static_cast<int>(k),
                         std::isprint(c) ? c : ' ', c);
    }
}

// The sub-text's characters (its buffer sized from the count) and font.
void fill_chars(GCO_Dim2_Subtext* s, std::string* chars, const std::string& font)
{
    if (s->string == nullptr) {
        progress_line_v4("Warning: string structure not allocated\n");
        return;
    }
    const int n = static_cast<int>(chars->size());
    s->string->nchars = n;
    // Room for at least one element, because calloc of nothing may return null, and an empty text
    // would then look like a failed allocation.
    s->string->gco_chars = static_cast<int32_t*>(std::calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (s->string->gco_chars == nullptr) {
        progress_line_v4("Warning: allocating char structre\n");
        // The count goes back to 0 so that it does not promise characters in a buffer that does
        // not exist.
        s->string->nchars = 0;
        return;
    }
    trace_text(*chars);
    // Converts the caller's string itself. add_text later compares those converted characters with
    // the part texts, so converting a private copy here would make the comparison fail. The trace
    // above still shows the characters as read.
    convert_text_chars_v4(reinterpret_cast<unsigned char*>(chars->data()), n, kanji_font(font));
    map_text_chars_by_font(FONT_KIND_TEXT, reinterpret_cast<const unsigned char*>(chars->data()), n,
                           FONT_BY_NAME, font.c_str(), s->string->gco_chars);
}

double line_spacing(int model, int member)
{
    int second = 0, status = 0;
    void* v = util_dim_yrepn(model, member, "UPACLN  ", PARAM_REAL, 1, "interline spacing", &second,
                             &status);
    if (v == nullptr) return DEFAULT_LINE_SPACING;
    double spacing = 0.0;
    std::memcpy(&spacing, v, sizeof spacing);
    std::free(v);
    // A spacing of zero, or so near it that lines would fall on each other, is replaced by the
    // default of 1.2.
    return std::fabs(spacing) > LINE_SPACING_MIN ? spacing : DEFAULT_LINE_SPACING;
}

void set_params(const Member& m, GCO_Dim2_Subtext* s, const Ann_Text_V4& a, int colour)
{
    const double L = a.sizes[0], h = a.sizes[1], c = a.sizes[3];
    const int n = a.count;
    s->params.height = h;
    s->params.slant = a.sizes[2];
    // Per character: an empty text has no width to spread.
    const double per_char = n > 0 ? L / n : 0.0;
    // The length is shared out per character and the gap, a fraction c of the height, is taken
    // off. For L = 30, n = 5, h = 5 and c = 0.2, the share is 6, the width 6 - 1 = 5 and the
    // spacing ratio 6 / 5 = 1.2.
    s->params.width = n > 0 ? per_char - c * h : 0.0;
    // The test avoids a division by zero for an empty text and for a gap as wide as the share
    // itself.
    s->params.inter_char_spacing = s->params.width != 0.0 ? per_char / s->params.width : 0.0;
    s->params.colour = colour;
    s->params.text_density = 0;
    s->params.text_width = a.thickness;
    s->params.line_spacing = line_spacing(m.model, m.member);
}

void trace_params(const Member& m, const GCO_Dim2_Subtext* s, const Ann_Text_V4& a)
{
    if (!tracing()) return;
    static const char* const h_words[] = {"left", "centre", "right"};
    static const char* const v_words[] = {"bottom", "centre", "top"};
    progress_line_v4("Debug: positioning point x %8.4f y %8.4f\n", s->origin.x, s->origin.y);
    progress_line_v4("Debug: text length is %8.4f\n", a.sizes[0]);
    progress_line_v4("Debug: text height is %8.4f\n", a.sizes[1]);
    progress_line_v4("Debug: text slant is %8.4f\n", a.sizes[2]);
    progress_line_v4("Debug: character spacing %8.4f\n", a.sizes[3]);
    progress_line_v4("Debug: text at an angle %8.4f\n", a.sizes[4]);
    progress_line_v4("Debug: interline spacing %8.4f\n", s->params.line_spacing);
    const int hc = m.codes.horizontal, vc = m.codes.vertical;
    if (hc >= 0 && hc <= 2) progress_line_v4("Debug: horizontal just %s\n", h_words[hc]);
    if (hc == CODE_UNKNOWN) progress_line_v4("Debug: horizontal just unknown\n");
    if (vc >= 0 && vc <= 2) progress_line_v4("Debug: vertical just   %s\n", v_words[vc]);
    if (vc == CODE_UNKNOWN) progress_line_v4("Debug: vertical just unknown\n");
    progress_line_v4(a.flags[0] == FLAG_SET ? "Debug: font is fixed spacing\n"
                                            : "Debug: font is proportionally spaced\n");
    progress_line_v4(a.flags[1] == FLAG_SET ? "Debug: no horizontal mirroring\n"
                                            : "Debug: text is mirrored horizontally\n");
    progress_line_v4(a.flags[2] == FLAG_SET ? "Debug: no vertical mirroring\n"
                                            : "Debug: text is mirrored vertically\n");
    progress_line_v4(a.flags[3] == FLAG_SET ? "Debug: text written left to right\n"
                                            : "Debug: text written right to left\n");
    progress_line_v4("Debug: text thickness is %8.4f\n", a.thickness);
    progress_line_v4("Debug: text colour code is %d\n", a.colour);
    progress_line_v4("Debug: text texture code is %d\n", a.texture);
}

// The sub-text of text i: characters, font, origin and character parameters.
GCO_Dim2_Subtext* make_subtext(Member& m, int i, Ann_Text_V4& a, int colour, std::string* placed)
{
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    if (s == nullptr) {
        progress_line_v4("Warning: allocating sub text structure\n");
        return nullptr;
    }
    // Stays 0 until dr_cat_dim_text_lines_v4 finds the text among the part lines.
    s->nline = 0;
    const std::string font = font_name_of(a.font);
    *placed = a.chars;
    // From here on *placed holds the converted characters, not those of the annotation.
    fill_chars(s, placed, font);
    s->params.font_id = -1;
    std::snprintf(s->params.font_name, sizeof s->params.font_name, "%s", font.c_str());
    if (tracing()) progress_line_v4("Debug: font name is %s\n", s->params.font_name);
    s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // The first pair of coordinates is for linear writing and the second for circular; for any
    // other mode the origin stays as create_dim2_subtext left it.
    if (a.writing_mode == WRITING_LINEAR) {
        s->origin = {a.position[0], a.position[1]};
        if (tracing()) progress_line_v4("Debug: writing is linear\n");
    } else if (a.writing_mode == WRITING_CIRCULAR) {
        s->origin = {a.position[2], a.position[3]};
        if (tracing()) progress_line_v4("Debug: writing is circular\n");
    }
    set_params(m, s, a, colour);
    trace_params(m, s, a);
    s->frame =
        dr_cat_dim_frames_v4(m.model, m.member, m.frames, i, m.record, m.colour, &m.outlines);
    return s;
}

bool append_subtext(Gco_char_block2* t, GCO_Dim2_Subtext* s)
{
    // The result goes into a separate pointer so that the old list survives a failed realloc. The
    // count rises only once the new entry is stored, and on false the sub-text is still the
    // caller's to free.
    void* list = std::realloc(t->stxt, (static_cast<size_t>(t->nstxt) + 1) * sizeof(void*));
    if (list == nullptr) return false;
    t->stxt = static_cast<GCO_Dim2_Subtext**>(list);
    t->stxt[t->nstxt++] = s;
    return true;
}

bool append_text(GCO_Dimension2* d, Gco_char_block2* t)
{
    // Works like append_subtext; until it returns true the record belongs to the caller.
    void* list = std::realloc(d->text, (static_cast<size_t>(d->ntext) + 1) * sizeof(void*));
    if (list == nullptr) return false;
    d->text = static_cast<Gco_char_block2**>(list);
    d->text[d->ntext++] = t;
    return true;
}

struct Choice {
    Gco_char_block2 *primary = nullptr, *dual = nullptr;
    // These flags tell which candidate was made for this text and may be freed. One that was found
    // belongs to the dimension's list.
    bool primary_new = false, dual_new = false;
};

// The record that receives the sub-text, and its line count.
Gco_char_block2* receiver(Member& m, const Kind_Row& row, int kind, const Placed_Text_V4& placed,
                          GCO_Dim2_Subtext* s, Choice& c, int* lines)
{
    *lines = 1;
    if (!row.lines) return c.primary;
    // The main text is tried first, so characters found in both go to the main record. For a
    // simple text the result does not matter, but the call is still needed, because it sets the
    // line, the score and the line count.
    if (dr_cat_dim_text_lines_v4(m.model, m.member, row.type, placed, s, lines, m.colour) == 1 ||
        kind == KIND_SIMPLE || c.dual == nullptr)
        return c.primary;
    if (dr_cat_dim_text_lines_v4(m.model, m.member, row.dual, placed, s, lines, m.colour) == 1)
        return c.dual;
    // A text found in neither place falls back to the main record.
    return c.primary;
}

void add_text(Member& m, int i, Ann_Text_V4 a)
{
    const int colour = rgb(m.model, a.colour, m.colour);
    const Kind_Row row = kind_row(a.kind);
    Choice c;
    // Both candidates have to exist before the sub-text is built, because the one that receives it
    // is known only after the line search, which writes into the sub-text.
    c.primary = find_or_create(m.record, row.type, &c.primary_new);
    if (c.primary == nullptr) {
        progress_line_v4("Warning: mallocing memory for text\n");
        return;
    }
    // Shuts out TT_NONE, which is negative.
    if (row.dual > 0) {
        c.dual = find_or_create(m.record, row.dual, &c.dual_new);
        if (c.dual == nullptr) {
            progress_line_v4("Warning: mallocing memory for dual text\n");
            // The main record is not in the list yet if it was made above, so nothing else would
            // free it.
            free_if_new(c.primary, c.primary_new);
            return;
        }
    }
    if (c.primary_new) new_primary(m, c.primary, row.type, a);
    if (c.dual_new) {
        c.dual->text_type = row.dual;
        dr_cat_dim_text_params_v4(m.model, m.member, c.dual, a.sizes, a.flags, &m.codes);
    }
    std::string chars;
    GCO_Dim2_Subtext* s = make_subtext(m, i, a, colour, &chars);
    if (s == nullptr) {
        free_if_new(c.primary, c.primary_new);
        free_if_new(c.dual, c.dual_new);
        return;
    }
    int lines = 1;
    // Borrows the buffer of chars, which must not change or go away before receiver returns.
    const Placed_Text_V4 placed{chars.c_str(), kanji_font(font_name_of(a.font))};
    Gco_char_block2* t = receiver(m, row, a.kind, placed, s, c, &lines);
    // Tells whether the chosen record still has to join the list; one that was found is there
    // already.
    const bool t_new = t == c.primary ? c.primary_new : c.dual_new;
    // The candidate not chosen is dropped if it was made for this text, so no empty record reaches
    // the list.
    if (t == c.primary)
        free_if_new(c.dual, c.dual_new);
    else
        free_if_new(c.primary, c.primary_new);
    if (!append_subtext(t, s)) {
        progress_line_v4("Warning: allocating sub text pointers\n");
        // The sub-text found no owner and is freed, but the record is still kept and processed
        // below.
        free_dim2_subtext(&s);
    }
    t->nlines = lines;
    // A record found in the list has been through the steps below before; repeating them would
    // list it twice.
    if (!t_new) return;
    if (!append_text(m.record, t)) {
        progress_line_v4("Warning: allocating text pointers\n");
        free_dimension2_text(&t);
        return;
    }
    // An index of -1 in place of the text's number: this frame is stored on the record, the one
    // from make_subtext on the sub-text.
    t->frame =
        dr_cat_dim_frames_v4(m.model, m.member, m.frames, -1, m.record, m.colour, &m.outlines);
    GCO_Dim2_Appearance* ap = m.record->appearance;
    // A new upper or lower record means that a tolerance is present, so its display is switched on
    // for the first value, where the dimension has such an appearance.
    if (ap != nullptr && ap->first_value != nullptr &&
        (t->text_type == TT_UPPER || t->text_type == TT_LOWER))
        ap->first_value->tolerance_show = DRAFT_YES;
}

} // namespace

void dr_cat_dim_add_text_v4(Text_Reader_V4* r, int i, const Ann_Text_V4& text)
{
    // add_text takes the text by value, so the caller's text stays unchanged.
    add_text(*r, i, text);
}

double text_line_spacing_v4(bool had, double spacing)
{
    // Applies the same limit as line_spacing to a spacing already read; had says whether there was
    // one.
    return had && std::fabs(spacing) > LINE_SPACING_MIN ? spacing : DEFAULT_LINE_SPACING;
}

void dr_cat_dim_texts_v4(int model, int member, int texts, int frames, GCO_Dimension2* record,
                         GCO_Data*, int colour)
{
    // One reader serves all the texts, so codes and outlines gathered for one are still there for
    // the next.
    Text_Reader_V4 m;
    m.model = model, m.member = member, m.frames = frames, m.colour = colour, m.record = record;
    for (int i = 1; i <= texts; ++i) {
        Ann_Text_V4 a;
        // Texts count from 1. An unreadable one is left out and the rest are still added.
        if (get_ann_text_v4(model, member, i, &a) != 0) {
            progress_line_v4("Warning: reading annotation text %d information\n", i);
            continue;
        }
        add_text(m, i, a);
    }
    // With pt_assoc the record itself also needs a position and takes that of its first sub-text.
    // The loop covers the whole list, including records from before this call, and leaves those
    // without a sub-text alone.
    if (!catia4_drafting_settings.pt_assoc) return;
    for (int k = 0; k < record->ntext; ++k) {
        Gco_char_block2* t = record->text[k];
        if (t == nullptr || t->nstxt < 1 || t->stxt[0] == nullptr) continue;
        t->origin.x = t->stxt[0]->origin.x;
        t->origin.y = t->stxt[0]->origin.y;
    }
}
