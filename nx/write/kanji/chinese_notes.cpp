// Chinese texts as notes: the dispatch between pure and mixed texts, and a pure Chinese text as
// one note whose lines start where its sub-texts' positions move on by a pitch.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/kanji/kanji_notes.h"
#include "nx/write/kanji/note_frame.h"
#include "nx/write/kanji/note_tables.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_prefs.h"
#include "runtime/messages.h"

namespace {

// Turns a dimension's texts into NX notes, handing the whole dimension to the mixed writer when a
// sub-text is in another font. For a pure text, characters are gathered as code units together
// with the indices where lines start, then split into UTF-8 lines and given to the shared run as
// one note. Line starts come from a reference position that follows the sub-texts and carries over
// from one text to the next, so both must be visited in stored order. The run must be started
// before its first note.
constexpr const char* CSYS_DELETE_MESSAGE = "Error %d deleting coordinate system UG tag %d \n";

// Whether a sub-text of the dimension is in another font than a Chinese one (warned once a
// text).
bool has_other_font(const GCO_Dimension2* d)
{
    bool other = false;
    for (int i = 0; i < cjk_text_count(d); ++i) {
        const Gco_char_block2* t = d->text[i];
        for (int k = 0; k < cjk_subtext_count(t); ++k) {
            if (t->stxt[k] == nullptr || cjk_font_begins(t->stxt[k], CJK_CHINESE_PREFIX)) continue;
            print_warn_message("<WARNING> - Non-chinese text in chinese text string\n");
            other = true;
            break;
        }
    }
    return other;
}

// One pure Chinese text being converted: its code units and where its lines start.
struct Chinese_Lines {
    std::vector<uint16_t> units;
    // Ascending indices into units; the first line has no entry, so the note gets starts.size() +
    // 1 lines.
    std::vector<size_t> starts;
    const GCO_Dim2_Subtext* first = nullptr; // the first Chinese sub-text: position, size
    bool cut = false;
};

// Adds one character, its line start first; false once the text is cut (warned once).
bool add_character(Chinese_Lines* lines, bool new_line, uint16_t unit, int id)
{
    if (lines->cut) return false;
    // Both limits are tested before anything is stored, so a refused character leaves no line
    // start without a character behind it. With 99 starts stored, a character on the current line
    // still fits; one that needs a 100th start cuts the text.
    if (new_line && lines->starts.size() >= static_cast<size_t>(CHINESE_LINE_STARTS_MAX)) {
        print_warn_message("Warning : ZID Chinese Text %d has > %d lines - truncated\n", id,
                           CHINESE_LINE_STARTS_MAX + 1);
        lines->cut = true;
        return false;
    }
    if (lines->units.size() >= static_cast<size_t>(CHINESE_TEXT_UNITS_MAX)) {
        print_warn_message("Warning : ZID Chinese Text %d has > %d characters - truncated\n", id,
                           CHINESE_TEXT_UNITS_MAX);
        lines->cut = true;
        return false;
    }
    if (new_line) {
        lines->starts.push_back(lines->units.size());
        print_info_message("<INFO> - New line at char pos %d\n",
                           static_cast<int>(lines->units.size()));
    }
    lines->units.push_back(unit);
    return true;
}

void convert_subtext(const GCO_Dim2_Subtext* st, char orientation, Vec2* reference,
                     Chinese_Lines* lines, int id)
{
    if (lines->first == nullptr) lines->first = st;
    const GCO_Char_String* s = st->string;
    const int n = s != nullptr && s->gco_chars != nullptr ? s->nchars : 0;
    for (int c = 0; c < n; ++c) {
        // Preset so that a character the conversion stores no unit for still takes one place in
        // the text.
        uint16_t unit = NOTE_MISSING_CHAR;
        cadds_chinese_to_unicode(st->params.font_id, s->gco_chars[c], &unit);
        // Called for each character, yet a sub-text starts at most one line: the first call moves
        // the reference onto the sub-text, so the next one measures no distance. It runs before
        // the limit tests, so the reference also follows sub-texts whose characters are cut.
        const bool new_line =
            count_chinese_new_lines(orientation, st, &reference->x, &reference->y) != 0;
        if (!add_character(lines, new_line, unit, id)) return;
    }
}

std::vector<std::string> split_lines(const Chinese_Lines& lines)
{
    // Each start closes the line before it, and the rest forms the last line. With 12 units and
    // starts 5 and 9 the lines hold units 0-4, 5-8 and 9-11; without starts the whole text is one
    // line.
    std::vector<std::string> out;
    size_t from = 0;
    for (size_t start : lines.starts) {
        out.push_back(cjk_utf8({lines.units.begin() + from, lines.units.begin() + start}));
        from = start;
    }
    out.push_back(cjk_utf8({lines.units.begin() + from, lines.units.end()}));
    return out;
}

Vec2 lines_position(const Gco_char_block2* text, const Chinese_Lines& lines)
{
    const GCO_Dim2_Subtext* st = lines.first;
    const GCO_Dim2_Subtext_Params& p = st->params;
    const double angle = text->params.base_angle;
    Vec2 at = st->origin;
    // An absolute origin is taken as it stands. Otherwise the text's origin moves one line advance
    // per line start in the text's own downward direction: 2 starts, spacing 1.5 and height 4 give
    // l = 12, which lowers y by 12 at angle 0 and raises x by 12 at 90 degrees.
    if (st->origin_in_use != DIM2_ORIGIN_ABSOLUTE) {
        const double l = static_cast<double>(lines.starts.size()) * p.line_spacing * p.height;
        at = {text->origin.x + l * std::sin(angle), text->origin.y - l * std::cos(angle)};
    }
    const double u = p.width;
    const double c = p.inter_char_spacing * u - u;
    if (nx_write_environment.debug)
        print_debug_message("char ht = %f, width = %f, char_space = %f\n", p.height, u, c);
    const double n = static_cast<double>(lines.units.size());
    at.x -= cjk_horizontal_factor(text->params.justification) * (n * (u + c) - u);
    at.y -= cjk_vertical_factor(text->params.vjustification) * p.height;
    return at;
}

void log_created(tag_t note)
{
    if (nx_write_environment.debug)
        print_debug_message("<INFO> - Chinese note 'ENT%d' created\n", static_cast<int>(note));
}

// The note of one text: 0 or -1.
int write_lines_text(Cjk_Note_Run* run, const Gco_char_block2* text, char orientation,
                     Vec2* reference, int font)
{
    Chinese_Lines lines;
    for (int k = 0; k < cjk_subtext_count(text); ++k) {
        const GCO_Dim2_Subtext* st = text->stxt[k];
        if (st == nullptr) continue;
        // Reached when this writer is called directly, since wr_chinese_note_ug sends such a
        // dimension to the mixed writer. The text's other sub-texts are still converted.
        if (!cjk_font_begins(st, CJK_CHINESE_PREFIX)) {
            print_error_message("<ERROR> - Non-chinese text in chinese text string\n");
            continue;
        }
        convert_subtext(st, orientation, reference, &lines, run->id);
    }
    if (lines.first == nullptr) return 0;
    const Vec2 at = lines_position(text, lines);
    Cjk_Note_Look look;
    look.font = font;
    look.angle = text->params.base_angle;
    look.sized = lines.first;
    Text_Wcs wcs(CSYS_DELETE_MESSAGE);
    // The text's coordinate system is entered for model notes alone; on a drawing, placed() shifts
    // the position instead.
    if (!run->in_drawing() && wcs.enter(text->orient) != 0) return -1;
    tag_t note = NULL_TAG;
    if (run->make_note(split_lines(lines), run->placed(at.x, at.y, text->origin.z), look,
                       CJK_CHINESE_CALLS, &note) != 0)
        return -1;
    log_created(note);
    return wcs.leave() == 0 ? 0 : -1;
}

// A pitch that counts no line, for a pitch that is not positive or a distance not a number.
int pitches(double distance, double pitch)
{
    // Negated comparisons, because a comparison with NaN is false: NaN is caught here along with
    // the values out of range.
    if (!(pitch > 0) || !(distance >= 0)) return 0;
    // Truncated, not rounded: distance 7.9 at pitch 4 gives 1. The limit is applied before the
    // cast, since converting a double beyond the range of int is undefined.
    const double n = distance / pitch;
    // Far beyond any note's lines: any answer that large starts one new line.
    return n >= static_cast<double>(CHINESE_TEXT_UNITS_MAX) ? CHINESE_TEXT_UNITS_MAX
                                                            : static_cast<int>(n);
}

} // namespace

int count_chinese_new_lines(char orientation, const GCO_Dim2_Subtext* subtext, double* x, double* y)
{
    if (subtext == nullptr || x == nullptr || y == nullptr) return 0;
    const GCO_Dim2_Subtext_Params& p = subtext->params;
    // Height 5 with spacing 0.8 gives pitch 5, not 4; with spacing 1.5 it gives 7.5 unless the
    // setting asks for the font height.
    const bool font_height = nx_write_environment.newline_chk_use_font_ht || p.line_spacing < 1;
    const double pitch = font_height ? p.height : p.height * p.line_spacing;
    const Vec2 o = subtext->origin;
    int n = 0;
    // The reference moves even when the count is 0, so small steps do not add up: two steps of 3
    // at pitch 5 both count 0.
    if (orientation == DIM2_DIRECTION_X_AXIS) {
        n = pitches(std::fabs(*y - o.y), pitch);
        *y = o.y;
    } else if (orientation == DIM2_DIRECTION_Y_AXIS) {
        n = pitches(std::fabs(*x - o.x), pitch);
        *x = o.x;
    } else {
        n = pitches(std::hypot(*x - o.x, *y - o.y), pitch);
        *x = o.x;
        *y = o.y;
    }
    return n;
}

int wr_chinese_note_lines_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    // Cleared before the first check and written again only after the last text, so an error
    // return leaves NULL_TAG even when earlier notes were made.
    if (tag != nullptr) *tag = NULL_TAG;
    GCO_Dimension2* d = cjk_dimension(slots, count, id);
    if (d == nullptr) return -1;
    Cjk_Note_Run run(slots, count, id, drawing, d);
    std::vector<int> fonts;
    if (run.start({CJK_CHINESE_FONT}, {true, false}, &fonts) != 0) return -1;
    const char orientation = dim2_text_direction(d);
    Vec2 reference = {0, 0};
    const Gco_char_block2* t0 = cjk_text_count(d) > 0 ? d->text[0] : nullptr;
    // Starting at the first sub-text makes its distance 0, so its first character opens no line.
    // This is done once, outside the loop, so later texts are measured from the sub-text reached
    // before them.
    if (cjk_subtext_count(t0) > 0 && t0->stxt[0] != nullptr) reference = t0->stxt[0]->origin;
    for (int i = 0; i < cjk_text_count(d); ++i) {
        if (d->text[i] == nullptr) continue;
        if (write_lines_text(&run, d->text[i], orientation, &reference, fonts[0]) != 0) return -1;
    }
    run.finish();
    if (tag != nullptr) *tag = run.last;
    return 0;
}

int wr_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    const GCO_Dimension2* d = cjk_dimension(slots, count, id);
    if (d == nullptr) return -1;
    return has_other_font(d) ? wr_mixed_chinese_notes_ug(slots, count, id, drawing, tag)
                             : wr_chinese_note_lines_ug(slots, count, id, drawing, tag);
}
