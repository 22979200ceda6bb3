// Chinese texts that hold sub-texts of other fonts: a note of one line per Chinese sub-text at
// its own origin, and the other sub-texts as notes of their own in "qex_latin".
#include <cstdint>
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/kanji/kanji_notes.h"
#include "nx/write/kanji/note_frame.h"
#include "nx/write/kanji/note_tables.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/note_support.h"
#include "nx/write/text/text_codes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"

namespace {

constexpr const char* CSYS_DELETE_MESSAGE = "Error %d deleting coordinate system UG tag %d \n";
constexpr int FONT_PREFERENCE = DRF_AID_TEXT.integer_base + DRF_KIND_FONT;
constexpr unsigned char FIRST_NON_ASCII = 0x80;

bool debug_on()
{
    return nx_write_environment.debug;
}

// The sub-text's characters, at most CHINESE_TEXT_UNITS_MAX (warned beyond).
std::vector<uint16_t> chinese_units(const GCO_Dim2_Subtext* st, int id)
{
    std::vector<uint16_t> units;
    const GCO_Char_String* s = st->string;
    const int n = s != nullptr && s->gco_chars != nullptr ? s->nchars : 0;
    if (n > CHINESE_TEXT_UNITS_MAX)
        print_warn_message("Warning : ZID Chinese Text %d has > %d characters - truncated\n", id,
                           CHINESE_TEXT_UNITS_MAX);
    for (int c = 0; c < n && c < CHINESE_TEXT_UNITS_MAX; ++c) {
        uint16_t unit = NOTE_MISSING_CHAR;
        cadds_chinese_to_unicode(st->params.font_id, s->gco_chars[c], &unit);
        units.push_back(unit);
    }
    return units;
}

// One Chinese sub-text as a note at its origin: 0 or -1.
int write_chinese_subtext(Cjk_Note_Run* run, const Gco_char_block2* text,
                          const GCO_Dim2_Subtext* st, const std::vector<int>& fonts)
{
    Cjk_Note_Look look;
    look.font = cjk_font_begins(st, CJK_CHINESE_KANJI_PREFIX) ? fonts[1] : fonts[0];
    look.angle = text->params.base_angle;
    look.sized = st;
    tag_t note = NULL_TAG;
    if (run->make_note({cjk_utf8(chinese_units(st, run->id))},
                       run->placed(st->origin.x, st->origin.y, text->origin.z), look,
                       CJK_CHINESE_CALLS, &note) != 0)
        return -1;
    if (debug_on())
        print_debug_message("<INFO> - Chinese note 'ENT%d' created\n", static_cast<int>(note));
    return 0;
}

int write_mixed_text(Cjk_Note_Run* run, int text_index, const std::vector<int>& fonts)
{
    const Gco_char_block2* text = run->dimension->text[text_index];
    Text_Wcs wcs(CSYS_DELETE_MESSAGE);
    if (!run->in_drawing() && wcs.enter(text->orient) != 0) return -1;
    for (int k = 0; k < cjk_subtext_count(text); ++k) {
        const GCO_Dim2_Subtext* st = text->stxt[k];
        if (st == nullptr) continue;
        if (cjk_font_begins(st, CJK_CHINESE_PREFIX)) {
            if (write_chinese_subtext(run, text, st, fonts) != 0) return -1;
            continue;
        }
        print_warn_message("<WARNING> - Non-chinese text in chinese text string\n");
        tag_t note = NULL_TAG;
        if (wr_non_chinese_note_ug(run->slots, run->count, run->id, run->drawing, text, k, &note) !=
            0)
            print_error_message("Error - Create of Non-chinese text in chinese text string "
                                "failed\n");
        else
            run->last = note;
    }
    return wcs.leave() == 0 ? 0 : -1;
}

// The mapped characters as the text mode in force takes them: bytes above ASCII (Latin-1) as
// UTF-8 when the Chinese notes around them have NX in UTF-8 mode.
std::string latin_line(const GCO_Dim2_Subtext* st)
{
    std::string line;
    const GCO_Char_String* s = st->string;
    const int n = s != nullptr && s->gco_chars != nullptr ? s->nchars : 0;
    for (int c = 0; c < n; ++c) {
        char text[NX_CHAR_TEXT_SIZE] = "";
        map_gco_char_ug(zid_char_code(s->gco_chars[c]), text);
        line += text;
    }
    if (nx_ask_text_mode() != NX_TEXT_MODE_UTF8) return line;
    std::string utf8;
    for (unsigned char b : line) {
        if (b < FIRST_NON_ASCII) {
            utf8 += static_cast<char>(b);
            continue;
        }
        utf8 += static_cast<char>(0xC0 | (b >> 6));
        utf8 += static_cast<char>(0x80 | (b & 0x3F));
    }
    return utf8;
}

// The font preference set to the Latin font's position at once.
void set_latin_font(int font)
{
    Drf_Preference_Arrays p;
    if (report_uf_failure(
            "UF_DRF_ask_preferences",
            UF_DRF_ask_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol)) != 0)
        return;
    p.integers[FONT_PREFERENCE] = font;
    report_uf_failure(
        "UF_DRF_set_preferences",
        UF_DRF_set_preferences(p.integers, p.reals, p.radius_symbol, p.diameter_symbol));
}

} // namespace

int wr_mixed_chinese_notes_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    GCO_Dimension2* d = cjk_dimension(slots, count, id);
    if (d == nullptr) return -1;
    Cjk_Note_Run run(slots, count, id, drawing, d);
    std::vector<int> fonts;
    if (run.start({CJK_CHINESE_FONT, CJK_KANJI_FONT}, {true, false}, &fonts) != 0) return -1;
    for (int i = 0; i < cjk_text_count(d); ++i) {
        if (d->text[i] == nullptr) continue;
        if (write_mixed_text(&run, i, fonts) != 0) return -1;
    }
    run.finish();
    if (tag != nullptr) *tag = run.last;
    return 0;
}

int wr_non_chinese_note_ug(GCO_Data* slots, int count, int id, int drawing,
                           const Gco_char_block2* text, int subtext, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    GCO_Dimension2* d = cjk_dimension(slots, count, id);
    if (d == nullptr) return -1;
    if (text == nullptr || subtext < 0 || subtext >= cjk_subtext_count(text) ||
        text->stxt[subtext] == nullptr)
        return -1;
    const GCO_Dim2_Subtext* st = text->stxt[subtext];
    Cjk_Note_Run run(slots, count, id, drawing, d);
    if (run.prepare() != 0) return -1;
    Cjk_Note_Look look;
    look.font = cjk_find_font(CJK_LATIN_FONT, {true, true});
    look.angle = text->params.base_angle;
    look.sized = st;
    look.bottom_left = false;
    look.tag_name = false;
    if (look.font != CJK_NO_FONT)
        set_latin_font(look.font);
    else
        print_warn_message("Warning - '%s' font not in font table - note %d keeps the font in "
                           "force\n",
                           CJK_LATIN_FONT, id);
    Text_Wcs wcs(CSYS_DELETE_MESSAGE);
    if (!run.in_drawing() && wcs.enter(text->orient) != 0) return -1;
    tag_t note = NULL_TAG;
    if (run.make_note({latin_line(st)}, run.placed(st->origin.x, st->origin.y, text->origin.z),
                      look, CJK_LATIN_CALLS, &note) != 0)
        return -1;
    if (debug_on())
        print_info_message("<INFO> - Non- chinese note 'ENT%d' created\n", static_cast<int>(note));
    if (wcs.leave() != 0) return -1;
    if (tag != nullptr) *tag = note;
    return 0;
}
