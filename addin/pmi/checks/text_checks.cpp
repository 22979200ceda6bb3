/*
 * Checks and repairs the parameters of one text or sub-text at a time; a repair goes to the
 * dimension, to the caller's parameter table, or to both. Entry t of the table belongs to text t,
 * and a faulty value may be replaced from an entry before it, so texts must be worked through from
 * 0 upwards. Error counters in the entries tell which earlier ones can lend. The remaining
 * functions cut code strings into one sub-text per line and step through UTF-8 strings by lead
 * byte, to count characters and to recognise symbols.
 */
#include "addin/pmi/checks/text_checks.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "addin/pmi/fonts/char_codes.h"
#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/checks/dim_reports.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

constexpr double SPACING_LOW = 1.0;
constexpr double SPACING_HIGH = 1.7;
constexpr double SPACING_DEFAULT = 1.3;
constexpr double LINE_SPACING_DEFAULT = 1.5;
constexpr double SIZE_TOLERANCE = 1e-6;
constexpr double ANGLE_TOLERANCE = 1e-6;
constexpr double FLAT_TOLERANCE = 1e-5;
// Pi/2 rounded to four decimals, about 3.7e-6 above the exact value. That is more than
// ANGLE_TOLERANCE, so an exact pi/2 does not compare equal to it.
constexpr double QUARTER_TURN = 1.5708;
// The last byte of the field is kept for the terminator.
constexpr int FONT_NAME_MAX = DIM2_FONT_NAME_SIZE - 1;
constexpr int ROUGHNESS_SLOTS = 7;
constexpr int ORIENT_HORIZONTAL = 1;
constexpr int ORIENT_VERTICAL = 2;

// The 14 geometric characteristic symbols of the UTF-8 form.
constexpr int GDT_CODE_POINTS[] = {9188, 9189,  9675, 9005, 8978, 8979, 8736,
                                   9162, 11005, 8982, 9678, 9007, 8599, 9008};

// The first entry before t without sub-text errors, or -1.
int lender(const Dim2_Text_Param* table, int t)
{
    // The search starts at text 0, so the earliest entry without errors lends, not the nearest
    // one. For t = 0 the loop does not run and there is no lender.
    for (int k = 0; k < t; ++k)
        if (table[k].err_stxt == 0) return k;
    return -1;
}

// A height or width below 1e-6: reported, then borrowed from an earlier entry when one has no
// errors.
void repair_size(int gco_id, int t, int s, const char* what, double Dim2_Text_Param::*field,
                 double* param, Dim2_Text_Param* table, int* count)
{
    Dim2_Text_Param& E = table[t];
    if (E.*field >= SIZE_TOLERANCE) return;
    report_dim2(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid %s (%f)", gco_id, t, s, what,
                E.*field);
    // The counter goes up before the search and comes down only after a loan, so an entry left
    // with a bad size keeps err_stxt above 0 and is passed over as a lender for later texts. A
    // zero height in text 0 stays as it is, since nothing precedes it.
    ++E.err_stxt;
    int k = lender(table, t);
    if (k < 0) return;
    E.*field = *param = table[k].*field;
    --E.err_stxt;
}

void cut_font_name(int gco_id, int t, int s, GCO_Dim2_Subtext_Params* P, int* count)
{
    // The field may lack its terminator: measured and shown within its 16 bytes.
    size_t length = strnlen(P->font_name, DIM2_FONT_NAME_SIZE);
    // strnlen returns 16 only when none of the bytes is zero. A name of 15 characters passes; a
    // full field without terminator is cut and loses its last character.
    if (length <= static_cast<size_t>(FONT_NAME_MAX)) return;
    // One byte longer than the field and zeroed, so %s finds an end even when the field has none.
    char shown[DIM2_FONT_NAME_SIZE + 1] = {};
    std::memcpy(shown, P->font_name, DIM2_FONT_NAME_SIZE);
    report_dim2(count,
                "GCO_ID=%d, dim2->text[%d]->stxt[%d]->params.font_name(%s) - invalid length "
                "(max=16)",
                gco_id, t, s, shown);
    P->font_name[FONT_NAME_MAX] = '\0';
}

// ---- check_text_params

struct Justification_Row {
    const char* name;
    // The two member pointers name the same setting in the table entry and in the text, so one
    // loop can fill and repair every row without a branch per setting.
    char Dim2_Text_Param::*entry;
    char GCO_Dim2_Block_Params::*text;
    // Used for text 0 alone, which has no earlier entry to borrow from.
    char text0_default;
};

// A further justification character needs just one row here: check_text_params copies and repairs
// whatever the array lists, in this order.
const Justification_Row JUSTIFICATIONS[] = {
    {"justification", &Dim2_Text_Param::justification, &GCO_Dim2_Block_Params::justification, 'l'},
    {"vjustification", &Dim2_Text_Param::vjustification, &GCO_Dim2_Block_Params::vjustification,
     'b'},
    {"horiz_just", &Dim2_Text_Param::horiz_just, &GCO_Dim2_Block_Params::horiz_just, 'l'},
    {"proportional", &Dim2_Text_Param::proportional, &GCO_Dim2_Block_Params::proportional, 'n'},
    {"mirror", &Dim2_Text_Param::mirror, &GCO_Dim2_Block_Params::mirror, 'n'},
    {"direction", &Dim2_Text_Param::direction, &GCO_Dim2_Block_Params::direction, 'l'},
};

void repair_justification(int gco_id, int t, Gco_char_block2* T, Dim2_Text_Param* table,
                          const Justification_Row& row, int* count)
{
    Dim2_Text_Param& E = table[t];
    if (E.*row.entry != '\0') return;
    // The report shows the empty character as it is: the text ends there.
    report_dim2(count, "GCO_ID=%d, dim2->text[%d] - invalid %s (%d, '%c')", gco_id, t, row.name, 0,
                '\0');
    if (t == 0) {
        E.*row.entry = T->params.*row.text = row.text0_default;
        return;
    }
    // Raised first and taken back only when an earlier entry lends, as err_stxt is for sizes. A
    // missing character in text 0 does not get here, because its default is set above without
    // touching err_text.
    ++E.err_text;
    for (int k = 0; k < t; ++k) {
        if (table[k].err_text != 0) continue;
        E.*row.entry = T->params.*row.text = table[k].*row.entry;
        --E.err_text;
        return;
    }
}

bool orients_by_dim_line(int dim_type)
{
    // The range test relies on the type codes from linear to arc length being consecutive; the
    // ordinate code is tested apart.
    return (dim_type >= DIM2_LINEAR && dim_type <= DIM2_ARC_LENGTH) ||
           dim_type == DIM2_KIND_ORDINATE;
}

// The base angle of text 0 from the last dimension or leader line.
void angle_from_graphics(int gco_id, GCO_Dimension2* d, Gco_char_block2* T, Dim2_Text_Param* E,
                         int* count)
{
    // There is no early exit: each matching line overwrites the entry's angle and is reported, so
    // the last one in the list decides.
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr || g->sub_type != DIM2_GEOM_LINE) continue;
        bool dim_line = g->type == DIM2_ROLE_DIMENSION;
        if (!dim_line && g->type != DIM2_ROLE_LEADER) continue;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y;
        double angle = E->base_angle;
        // A dx below 1e-5 counts as upright, which also keeps the division below away from zero. A
        // dimension line without length is treated as upright too, while a leader without length
        // leaves the angle as it was.
        if (std::fabs(dx) < FLAT_TOLERANCE && (dim_line || std::fabs(dy) > FLAT_TOLERANCE))
            angle = QUARTER_TURN;
        else if (std::fabs(dx) >= FLAT_TOLERANCE)
            angle = std::atan(dy / dx);
        // atan does not depend on which end is the start: a line from (0,0) to (10,10) and its
        // reverse both give 0.785. Vertical text adds the quarter turn, here 2.356.
        if (T->text_orientation == ORIENT_VERTICAL) angle += QUARTER_TURN;
        E->base_angle = angle;
        dim_check_state.angle_from_graphics = 1;
        report_dim2(count,
                    dim_line ? "GCO_ID=%d, dim2->text[%d], dim line (graphics %d) is at angle %f"
                             : "GCO_ID=%d, dim2->text[%d], dim leader (graphics %d) is at angle %f",
                    gco_id, 0, k, angle);
    }
}

void check_angles(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t, int* count)
{
    Gco_char_block2* T = d->text[t];
    Dim2_Text_Param& E = table[t];
    // This case is only reported; the angle is not changed.
    if (d->dim_type == DIM2_KIND_ROUGHNESS && t == 0 && T->nstxt == ROUGHNESS_SLOTS &&
        std::fabs(T->params.base_angle) > ANGLE_TOLERANCE)
        report_dim2(count,
                    "GCO_ID=%d, dim2->text[%d] - Roughness dim2_type base_angle (%f) != 0.0 ??",
                    gco_id, t, T->params.base_angle);
    // Entry 0 must be filled before any later text is checked. Its angle may be the one found from
    // the graphics, and then that angle is what the later texts are given.
    if (t > 0 && std::fabs(E.base_angle - table[0].base_angle) > ANGLE_TOLERANCE) {
        report_dim2(count, "GCO_ID=%d, dim2->text[%d] - base_angle (%f) differs from text[0] (%f)",
                    gco_id, t, E.base_angle, table[0].base_angle);
        E.base_angle = T->params.base_angle = table[0].base_angle;
    }
    bool aligned =
        T->text_orientation == ORIENT_HORIZONTAL || T->text_orientation == ORIENT_VERTICAL;
    if (t != 0 || !orients_by_dim_line(d->dim_type) || !aligned ||
        T->orientation_relative_to == DIM2_ORIENT_DIM_LINE)
        return;
    report_dim2(count,
                "GCO_ID=%d, dim2->text[%d] - Orientation_relative_to = %d, resetting to dim_line",
                gco_id, t, T->orientation_relative_to);
    T->orientation_relative_to = DIM2_ORIENT_DIM_LINE;
    // An angle is derived only when text 0 has practically none of its own and neither state flag
    // is set. Because of the return above, a text that already refers to the dimension line does
    // not get here and keeps its angle.
    if (std::fabs(T->params.base_angle) < FLAT_TOLERANCE && !dim_check_state.rotated &&
        !dim_check_state.dim_ext_found)
        angle_from_graphics(gco_id, d, T, &E, count);
}

// ---- split_subtexts_at_newlines

bool is_line_break(int32_t code)
{
    return code == ZID_CHAR_LINE_FEED || code == ZID_CHAR_RETURN;
}

// The codes [from, to) of the string, or a single blank when there are none. False when memory
// runs out.
bool keep_codes(GCO_Char_String* s, const int32_t* codes, int from, int to)
{
    // An empty range still yields one code, a blank, so a line break at the very start or end of a
    // string leaves a sub-text with something in it.
    int n = to > from ? to - from : 1;
    auto* kept = static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n), sizeof(int32_t)));
    if (kept == nullptr) return false;
    if (to > from)
        std::memcpy(kept, codes + from, sizeof(int32_t) * static_cast<size_t>(n));
    else
        kept[0] = ZID_CHAR_BLANK;
    // The old codes are released only after the copy, because codes may point into this same
    // string, as it does when split_at shortens the head.
    std::free(s->gco_chars);
    s->gco_chars = kept;
    s->nchars = n;
    return true;
}

// Sub-text j split at its first line break k; false when memory runs out (nothing changed).
bool split_at(Gco_char_block2* T, int j, int k)
{
    GCO_Dim2_Subtext* s = T->stxt[j];
    GCO_Dim2_Subtext* rest = copy_dim2_subtext(s);
    auto* grown =
        rest == nullptr
            ? nullptr
            : static_cast<GCO_Dim2_Subtext**>(gco_realloc(
                  T->stxt, (static_cast<size_t>(T->nstxt) + 1) * sizeof(GCO_Dim2_Subtext*)));
    int n = s->string->nchars;
    const int32_t* codes = s->string->gco_chars;
    if (grown == nullptr || !keep_codes(rest->string, codes, k + 1, n)) {
        // The reallocation succeeded, so the former array pointer may no longer be used and T must
        // take the new one although the split fails. nstxt is unchanged, and the extra slot is
        // simply not counted.
        if (grown != nullptr) T->stxt = grown;
        free_dim2_subtext(&rest);
        return false;
    }
    T->stxt = grown;
    // The head after the tail: the tail reads the codes the head drops.
    if (!keep_codes(s->string, codes, 0, k)) {
        free_dim2_subtext(&rest);
        return false;
    }
    // Moving from the end down keeps each pointer from being overwritten before it is moved. With
    // 4 sub-texts and j = 1, entries 3 and 2 go to slots 4 and 3, each one line lower, and slot 2
    // is free for the tail.
    for (int m = T->nstxt; m > j + 1; --m) {
        T->stxt[m] = T->stxt[m - 1];
        ++T->stxt[m]->nline;
    }
    rest->nline = s->nline + 1;
    T->stxt[j + 1] = rest;
    ++T->nstxt;
    ++T->nlines;
    return true;
}

// UTF-8 sub-texts give -1 and are therefore not split: their buffer holds bytes, not one code per
// cell.
int first_line_break(const GCO_Dim2_Subtext* s)
{
    if (s == nullptr || s->params.font_id == DIM2_FONT_UTF8 || s->string == nullptr ||
        s->string->gco_chars == nullptr)
        return -1;
    for (int k = 0; k < s->string->nchars; ++k)
        if (is_line_break(s->string->gco_chars[k])) return k;
    return -1;
}

// The bytes of a UTF-8 sub-text and their length within its buffer; null for a code string.
const unsigned char* utf8_bytes(const GCO_Dim2_Subtext* s, size_t* length)
{
    if (s == nullptr || s->params.font_id != DIM2_FONT_UTF8 || s->string == nullptr ||
        s->string->gco_chars == nullptr || s->string->nchars <= 0)
        return nullptr;
    // The scan is bounded by the 4 bytes of each of the nchars cells, so a missing terminator does
    // not lead it further.
    const char* chars = dim2_string_chars(s->string);
    *length = strnlen(chars, 4 * static_cast<size_t>(s->string->nchars));
    return reinterpret_cast<const unsigned char*>(chars);
}

} // namespace

// One entry serves all sub-texts of its text. Sizes, spacings and colour are overwritten by each
// call, so those of the last sub-text checked remain, while err_stxt and stxt_frame add up over
// the calls.
int check_subtext_params(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t, int s,
                         int* count)
{
    GCO_Dim2_Subtext* sub = dim2_subtext_at(d, t, s);
    if (sub == nullptr) return 0;
    Dim2_Text_Param& E = table[t];
    GCO_Dim2_Subtext_Params& P = sub->params;
    E.height = P.height;
    E.width = P.width;
    E.line_spacing = P.line_spacing;
    // The bounds themselves pass, so the <= test near the end of this function fires for exactly
    // 1.0 alone.
    if (P.inter_char_spacing < SPACING_LOW || P.inter_char_spacing > SPACING_HIGH)
        P.inter_char_spacing = SPACING_DEFAULT;
    E.inter_char_spacing = P.inter_char_spacing;
    E.colour = P.colour;
    cut_font_name(gco_id, t, s, &P, count);
    if (sub->frame != nullptr) ++E.stxt_frame;
    // Must follow the copying above, since repair_size tests the entry and not the sub-text; a
    // loan is then written to both.
    repair_size(gco_id, t, s, "height", &Dim2_Text_Param::height, &P.height, table, count);
    repair_size(gco_id, t, s, "width", &Dim2_Text_Param::width, &P.width, table, count);
    if (E.line_spacing <= 1.0) {
        report_dim2(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid line_spacing (%f)",
                    gco_id, t, s, E.line_spacing);
        double old = E.line_spacing;
        // A value strictly between 0 and 1 gets 1 added, so 0.2 becomes 1.2. Zero, negative values
        // and exactly 1.0 become 1.5.
        E.line_spacing = P.line_spacing = old > 0.0 && old < 1.0 ? old + 1.0 : LINE_SPACING_DEFAULT;
    }
    if (E.inter_char_spacing <= SPACING_LOW) {
        report_dim2(count, "GCO_ID=%d, dim2->text[%d]->stxt[%d] - invalid inter_char_spacing (%f)",
                    gco_id, t, s, E.inter_char_spacing);
        E.inter_char_spacing = P.inter_char_spacing = SPACING_DEFAULT;
    }
    return 0;
}

int check_text_params(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t, int* count)
{
    if (d->text == nullptr || t < 0 || t >= d->ntext || d->text[t] == nullptr) return 0;
    Gco_char_block2* T = d->text[t];
    Dim2_Text_Param& E = table[t];
    for (const Justification_Row& row : JUSTIFICATIONS) E.*row.entry = T->params.*row.text;
    E.base_angle = T->params.base_angle;
    // A frame without graphics of its own that is of the use-graphics type counts only when the
    // entry has a characteristic. That field is read here and not set, so it must be filled before
    // the call.
    if (T->frame != nullptr &&
        !(T->frame->ngraphics == 0 && T->frame->type == TEXT_FRAME_USE_GRAPHICS &&
          E.characteristic == 0))
        ++E.text_frame;
    for (const Justification_Row& row : JUSTIFICATIONS)
        repair_justification(gco_id, t, T, table, row, count);
    check_angles(gco_id, d, table, t, count);
    return 0;
}

int split_subtexts_at_newlines(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t)
{
    (void)table;
    if (d->text == nullptr || t < 0 || t >= d->ntext || d->text[t] == nullptr) return 0;
    Gco_char_block2* T = d->text[t];
    // nstxt is read again on each pass and j + 1 is the tail just split off, so a string is worked
    // off one break at a time: A, line feed, B, line feed, C become three sub-texts. Two breaks in
    // a row leave a blank one between them.
    for (int j = 0; T->stxt != nullptr && j < T->nstxt; ++j) {
        int k = first_line_break(T->stxt[j]);
        if (k < 0) continue;
        if (!split_at(T, j, k)) {
            print_error_message("ERROR: Out of memory splitting dim2 (%d) text[%d]->stxt[%d]\n",
                                gco_id, t, j);
            return -1;
        }
    }
    return 0;
}

// Each branch returns at least 1, which the loop in count_subtext_chars needs in order to end.
int subtext_lead_byte_step(unsigned char lead)
{
    if (lead < 0x80) return 1;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    // Leads that get here are 0x80 or more, so the first number is the negative signed reading and
    // the second the byte itself: 0xC3 is shown as -61 195.
    print_debug_message("INFO : First byte = %d %d (Outside 3-byte range)\n",
                        static_cast<signed char>(lead), static_cast<signed char>(lead) + 256);
    if (lead >= 0xC0 && lead <= 0xDF) return 2;
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    // Only 0x80 to 0xBF are left under this bound, bytes that continue a UTF-8 sequence and cannot
    // begin one. 0xF8 and above fall through to the step of 3.
    if (lead <= 0xBF) {
        print_debug_message("INFO : assuming ascii (1-byte) special char\n");
        return 1;
    }
    print_debug_message("Error - Invalid 1st byte in sequence\n");
    return 3;
}

int count_subtext_chars(int gco_id, const GCO_Dimension2* d, int t, int s)
{
    const GCO_Dim2_Subtext* sub = dim2_subtext_at(d, t, s);
    if (sub == nullptr || sub->string == nullptr || sub->string->nchars <= 0) return 0;
    size_t length = 0;
    const unsigned char* bytes = utf8_bytes(sub, &length);
    if (bytes == nullptr) return sub->string->nchars;
    // A difference is only traced; the count below goes by the bytes found, not by nchars.
    if (length != static_cast<size_t>(sub->string->nchars))
        print_debug_message(
            "ERROR_???: (gco id=%d), dim2->text[%d]->stxt[%d]->nchars mis-match (%d %d)\n", gco_id,
            t, s, static_cast<int>(length), sub->string->nchars);
    int n = 0;
    // A sequence cut off by the end still counts as one character, as i may pass length but is not
    // used to read there. For one ASCII letter and a 3-byte symbol, i runs 0, 1, 4 and n is 2.
    for (size_t i = 0; i < length; ++n) i += static_cast<size_t>(subtext_lead_byte_step(bytes[i]));
    return n;
}

int subtext_characteristic(int gco_id, const GCO_Dimension2* d, int t, int s)
{
    (void)gco_id;
    const GCO_Dim2_Subtext* sub = dim2_subtext_at(d, t, s);
    if (sub == nullptr || sub->string == nullptr || sub->string->nchars <= 0) return 0;
    size_t length = 0;
    const unsigned char* bytes = utf8_bytes(sub, &length);
    if (bytes != nullptr) {
        // The limit of 3 fits the symbols in GDT_CODE_POINTS, each of which takes three bytes in
        // UTF-8.
        if (sub->string->nchars > 3 || d->text[t]->nstxt <= 1 || length == 0) return 0;
        int step = subtext_lead_byte_step(bytes[0]);
        // Only the first character is decoded, and n never exceeds the bytes that exist.
        int n = static_cast<size_t>(step) < length ? step : static_cast<int>(length);
        return gdt_characteristic_code(bytes, n);
    }
    int found = 0;
    for (int k = 0; sub->string->gco_chars != nullptr && k < sub->string->nchars; ++k) {
        int code = sub->string->gco_chars[k];
        if (code >= ZID_CHAR_GDT_FIRST && code <= ZID_CHAR_GDT_LAST) found = code;
    }
    return found;
}

int gdt_characteristic_code(const unsigned char* bytes, int n)
{
    // Sixteen bits hold every listed symbol, the largest being 11005.
    uint16_t code = 0;
    if (bytes == nullptr || utf8_to_unicode(bytes, n, &code) != 0) return 0;
    for (int known : GDT_CODE_POINTS)
        if (known == code) return code;
    return 0;
}
