// Kanji texts as notes: the Shift-JIS pairs of a text's "KAN" sub-texts as one UTF-8 line in
// the "kanji" font, placed and justified from the text's first sub-text.
#include "nx/write/kanji/kanji_notes.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/kanji/note_frame.h"
#include "nx/write/kanji/note_tables.h"
#include "nx/write/text/note_support.h"
#include "runtime/messages.h"

namespace {

// The spacing a Kanji cell is drawn with by default: a gap of none.
constexpr double KANJI_SPACING_BASE = 1.25;
constexpr const char* CSYS_DELETE_MESSAGE = "Error %d deleting coordinate system UG tag %d \n";

// The characters of the text's Kanji sub-texts in order, as stored byte values.
std::vector<int> kanji_bytes(const Gco_char_block2* text)
{
    std::vector<int> bytes;
    for (int k = 0; k < cjk_subtext_count(text); ++k) {
        const GCO_Dim2_Subtext* st = text->stxt[k];
        if (!cjk_font_begins(st, CJK_KANJI_PREFIX) || st->string == nullptr ||
            st->string->gco_chars == nullptr)
            continue;
        for (int c = 0; c < st->string->nchars; ++c)
            bytes.push_back(zid_char_code(st->string->gco_chars[c]));
    }
    return bytes;
}

// The pairs' code units, at most KANJI_NOTE_UNITS_MAX (an odd last byte has no pair).
std::vector<uint16_t> kanji_units(const std::vector<int>& bytes)
{
    const size_t pairs = bytes.size() / 2;
    if (pairs > static_cast<size_t>(KANJI_NOTE_UNITS_MAX))
        print_warn_message("ERROR : Max length of Kanji string (512) exceeded (%d) - truncated\n",
                           static_cast<int>(pairs));
    std::vector<uint16_t> units;
    for (size_t i = 0; i < pairs && units.size() < static_cast<size_t>(KANJI_NOTE_UNITS_MAX); ++i) {
        uint16_t unit = NOTE_MISSING_CHAR;
        sjis_to_unicode(bytes[2 * i], bytes[2 * i + 1], &unit);
        units.push_back(unit);
    }
    return units;
}

// The note's position from the text's first sub-text, justified for n characters.
Vec2 kanji_position(const Gco_char_block2* text, const GCO_Dim2_Subtext* first, size_t n)
{
    const GCO_Dim2_Subtext_Params& p = first->params;
    const double angle = text->params.base_angle;
    Vec2 at = first->origin;
    if (first->origin_in_use != DIM2_ORIGIN_ABSOLUTE) {
        const double pitch = p.line_spacing * p.height + (p.line_spacing - 1) * p.height;
        const double l = (first->nline - 1) * pitch;
        at = {text->origin.x + l * std::sin(angle), text->origin.y - l * std::cos(angle)};
    }
    const double u = p.width;
    const double g = (p.inter_char_spacing - KANJI_SPACING_BASE) / KANJI_SPACING_BASE * u;
    at.x -=
        cjk_horizontal_factor(text->params.justification) * (static_cast<double>(n) * (u + g) + u);
    at.y -= cjk_vertical_factor(text->params.vjustification) * p.height;
    return at;
}

// The note of one text (none for a text without Kanji characters): 0 or -1.
int write_kanji_text(Cjk_Note_Run* run, const Gco_char_block2* text, int font)
{
    const std::vector<int> bytes = kanji_bytes(text);
    if (bytes.size() < 2 || cjk_subtext_count(text) == 0 || text->stxt[0] == nullptr) return 0;
    const std::vector<uint16_t> units = kanji_units(bytes);
    const GCO_Dim2_Subtext* first = text->stxt[0];
    const Vec2 at = kanji_position(text, first, units.size());
    Cjk_Note_Look look;
    look.font = font;
    look.angle = text->params.base_angle;
    look.sized = first;
    Text_Wcs wcs(CSYS_DELETE_MESSAGE);
    if (!run->in_drawing() && wcs.enter(text->orient) != 0) return -1;
    tag_t note = NULL_TAG;
    if (run->make_note({cjk_utf8(units)}, run->placed(at.x, at.y, text->origin.z), look,
                       CJK_KANJI_CALLS, &note) != 0)
        return -1;
    return wcs.leave() == 0 ? 0 : -1;
}

} // namespace

int wr_kanji_note_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    GCO_Dimension2* d = cjk_dimension(slots, count, id);
    if (d == nullptr) return -1;
    Cjk_Note_Run run(slots, count, id, drawing, d);
    std::vector<int> fonts;
    if (run.start({CJK_KANJI_FONT}, {}, &fonts) != 0) return -1;
    run.print_preferences = true;
    for (int i = 0; i < cjk_text_count(d); ++i) {
        if (d->text[i] == nullptr) continue;
        if (write_kanji_text(&run, d->text[i], fonts[0]) != 0) return -1;
    }
    run.finish();
    if (tag != nullptr) *tag = run.last;
    return 0;
}
