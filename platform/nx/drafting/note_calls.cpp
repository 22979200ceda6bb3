// Notes made by the calls: plain notes from rows (uc5540) or lines (UF_DRF_create_note), in the
// session's text mode, and Kanji notes from codes (uf5505), each placed as an assorted parts
// object is, with its one text taking the drafting-aid text preferences; the text mode; and what
// a note was made from, asked back.
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/core/session.h"
#include "platform/nx/drafting/drawings.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

using namespace nx;

namespace {

// For the makers that return a tag instead of a status: the status goes into the call, and the
// NULL_TAG result tells the caller to look for it there.
tag_t refuse(Call& c, int status)
{
    c.finish(status);
    return NULL_TAG;
}

// The note's one text from the preferences in force, at the origin as given.
Note_Text text_in_force(const Part& part, const double origin[3])
{
    // Values are copied out of the part's settings, so changing the preferences later leaves this
    // note as it was made.
    const Drafting_Preferences& d = part.settings.drafting;
    Note_Text t;
    t.type = NX_NOTE_TEXT_USER;
    t.font = d.integers[NX_NOTE_FONT_INTEGER];
    std::copy_n(origin, 3, t.origin);
    // One preference feeds both numbers: with a size of 3.5 the text gets size 3.5 and height 3.5.
    t.size = t.height = d.reals[NX_NOTE_SIZE_REAL];
    t.aspect_ratio = d.reals[NX_NOTE_ASPECT_REAL];
    t.gap = d.reals[NX_NOTE_GAP_REAL];
    t.line_spacing = d.reals[NX_NOTE_LINE_SPACING_REAL];
    t.angle = d.reals[NX_NOTE_ANGLE_REAL];
    return t;
}

// A new note of the work part holding the lines, placed and given its preferences, the text
// parameter block among them; its tag or NULL_TAG with the call finished.
tag_t add_note(Call& c, const std::vector<std::string>& lines, const double origin[3],
               const Kanji_Note* kanji)
{
    Part* part = work_part(store());
    if (part == nullptr) return refuse(c, NX_status_no_work_part);
    // A Kanji note ignores the session's text mode, so the same codes give the same note whatever
    // UF_TEXT_set_text_mode was last given.
    const int mode = kanji != nullptr ? NX_TEXT_MODE_LOCALE : session()->text_mode;
    // Everything that can be refused on the input is refused before add_object, so a bad line
    // leaves no half-made note in the part.
    if (!lines_fit_text_mode(mode, lines)) return refuse(c, NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_drafting_entity_type, UF_draft_note_subtype);
    if (o == nullptr) return refuse(c, NX_status_tags_exhausted);
    place_drafting_object(*part, *o);
    // The note keeps its own copy of the text parameter block; fill_note_data later reads the
    // slant from this copy, not from the part.
    o->drafting.preferences.text_integers = part->settings.drafting.text_integers;
    o->drafting.preferences.text_reals = part->settings.drafting.text_reals;
    Note_Text t = text_in_force(*part, origin);
    t.lines = lines;
    t.text_mode = mode;
    // Exactly one text, even for a Kanji note, whose text has no lines but still carries the
    // origin and text mode that fill_note_data reads from the front text.
    o->texts = {std::move(t)};
    if (kanji != nullptr) o->drafting.kanji = *kanji;
    c.out_tag("note", o->tag);
    c.finish(0);
    return o->tag;
}

// A note's line holds no line break (its lines are kept apart by them).
bool plain_line(const std::string& line)
{
    // The line "A\nB" is refused, since it would read back as two lines where the caller gave one.
    return line.find('\n') == std::string::npos;
}

void journal_lines(Call& c, const std::vector<std::string>& lines)
{
    c.in_raw("lines", quoted_list(lines));
}

bool valid_origin(const double origin[3])
{
    return finite_values(origin, 3);
}

// The lines handed out as NUL-ended strings of ours; false without memory.
bool hand_out_lines(const Object& o, Nx_Note_Data* data)
{
    // Pointers to the note's own strings, good only while the note is unchanged; they spare a copy
    // before the real one. The lines of all texts run on in order, so texts of 2 and 1 lines give
    // 3 entries.
    std::vector<const std::string*> lines;
    for (const Note_Text& t : o.texts)
        for (const std::string& line : t.lines) lines.push_back(&line);
    // No lines is a success that leaves the pointer null and the count 0, as for a Kanji note.
    if (lines.empty()) return true;
    data->lines = static_cast<char**>(allocate(lines.size() * sizeof(char*)));
    if (data->lines == nullptr) return false;
    // Nulls first, because a later allocation may fail: if the third of five strings fails,
    // nx_free_note_data still walks all five entries and must find null there, not garbage.
    std::fill_n(data->lines, lines.size(), nullptr);
    data->line_count = static_cast<int>(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
        if ((data->lines[i] = allocate_text(*lines[i])) == nullptr) return false;
    return true;
}

// Expects data freshly reset: the origin, text mode, slant and lines are written only when the
// note has them. On false, data may hold part of the memory, which the caller must give back
// through nx_free_note_data.
bool fill_note_data(const Object& o, Nx_Note_Data* data)
{
    const Kanji_Note& k = o.drafting.kanji;
    data->kanji = k.made;
    data->mode = k.mode, data->flag = k.flag;
    data->scale = k.scale, data->angle = k.angle;
    data->height = k.height, data->width = k.width, data->gap = k.gap;
    data->code_count = static_cast<int>(k.codes.size());
    if (!o.texts.empty()) {
        std::copy_n(o.texts.front().origin, 3, data->origin);
        data->text_mode = o.texts.front().text_mode;
    }
    const std::vector<double>& block = o.drafting.preferences.text_reals;
    // The block may be empty or short, so the slant is read only when its index lies inside it;
    // otherwise the reset value stays.
    if (block.size() > static_cast<size_t>(NX_TEXT_PARAMETER_SLANT))
        data->slant = block[NX_TEXT_PARAMETER_SLANT];
    // The codes come first; if they fail, the lines are not tried.
    return hand_out(k.codes, &data->codes) && hand_out_lines(o, data);
}

} // namespace

tag_t uc5540(int line_count, const char (*rows)[NX_NOTE_ROW_SIZE], const double origin[3])
{
    // The result is the tag itself, so each failure below goes through refuse or add_note, which
    // finish the call and give NULL_TAG.
    Call c("uc5540");
    c.in("line_count", line_count);
    if (!c.proceed()) return NULL_TAG;
    if (rows == nullptr || origin == nullptr) return refuse(c, NX_status_null_argument);
    // The count is bounded before rows_as_lines walks the rows, so no more than NX_NOTE_ROWS_MAX
    // rows are read.
    if (line_count < 1 || line_count > NX_NOTE_ROWS_MAX) return refuse(c, NX_status_bad_value);
    std::vector<std::string> lines;
    // The outcome is held back until the lines and origin are journalled, so a refused call still
    // shows what it was given.
    const bool rows_read = rows_as_lines(line_count, rows, &lines);
    journal_lines(c, lines);
    c.in("origin", origin, 3);
    if (!rows_read || !valid_origin(origin)) return refuse(c, NX_status_bad_value);
    return add_note(c, lines, origin, nullptr);
}

int UF_DRF_create_note(int line_count, char* lines[], const double origin[3], int orientation,
                       tag_t* note)
{
    Call c("UF_DRF_create_note");
    c.in("line_count", line_count).in("orientation", orientation);
    // Cleared even before proceed, so no way out leaves an old tag in the caller's variable.
    if (note != nullptr) *note = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (note == nullptr || lines == nullptr || origin == nullptr)
        return c.finish(NX_status_null_argument);
    if (line_count < 1 || line_count > NX_NOTE_ROWS_MAX) return c.finish(NX_status_bad_value);
    std::vector<std::string> given;
    for (int i = 0; i < line_count; ++i) {
        // A null entry ends the call before the lines are journalled, as a std::string cannot be
        // built from it.
        if (lines[i] == nullptr) return c.finish(NX_status_null_argument);
        given.emplace_back(lines[i]);
    }
    journal_lines(c, given);
    c.in("origin", origin, 3);
    if (orientation != NX_NOTE_ORIENTATION_HORIZONTAL || !valid_origin(origin) ||
        !std::all_of(given.begin(), given.end(), plain_line))
        return c.finish(NX_status_bad_value);
    *note = add_note(c, given, origin, nullptr);
    // add_note has already finished the call, so its status is returned as it stands; finishing
    // again here would replace a failure.
    return c.status();
}

int uf5505(const int* codes, int mode, double scale, double angle, const double origin[3], int flag,
           double height, double width, double gap, tag_t* note)
{
    Call c("uf5505");
    c.in("mode", mode).in("scale", scale).in("angle", angle).in("flag", flag);
    c.in("height", height).in("width", width).in("gap", gap);
    if (note != nullptr) *note = NULL_TAG;
    if (!c.proceed()) return c.status();
    if (note == nullptr || codes == nullptr || origin == nullptr)
        return c.finish(NX_status_null_argument);
    // Walked by their counts, never past NX_KANJI_CODES_MAX ints.
    const int length = kanji_code_length(codes, NX_KANJI_CODES_MAX);
    // Filled by position, so the order must match the members of Kanji_Note; the leading true sets
    // made, which fill_note_data hands back as kanji.
    Kanji_Note k{
        true, std::vector<int>(codes, codes + length), mode, flag, scale, angle, height, width,
        gap};
    c.in("codes", k.codes.data(), length).in("origin", origin, 3);
    // The five reals are gathered so that one finite_values call covers them; mode and flag are
    // kept without a check here.
    const double values[NX_KANJI_NOTE_VALUES] = {scale, angle, height, width, gap};
    // A length of 0 means no usable codes, and no note is made of them.
    if (length == 0 || !valid_origin(origin) || !finite_values(values, NX_KANJI_NOTE_VALUES))
        return c.finish(NX_status_bad_value);
    *note = add_note(c, {}, origin, &k);
    return c.status();
}

int UF_TEXT_set_text_mode(int mode)
{
    Call c("UF_TEXT_set_text_mode");
    c.in("mode", mode);
    if (!c.proceed()) return c.status();
    if (!valid_text_mode(mode)) return c.finish(NX_status_bad_value);
    // Affects only plain notes made from now on; each note stores the mode it was made in.
    session()->text_mode = mode;
    return c.finish(0);
}

// Opens no Call, so asking leaves no journal line and works without a session, answering
// NX_TEXT_MODE_LOCALE then.
int nx_ask_text_mode()
{
    const Session* s = session();
    return s != nullptr ? s->text_mode : NX_TEXT_MODE_LOCALE;
}

// Resets *data before the tag is looked at, so a failed ask leaves it empty. Pointers from an
// earlier answer are overwritten, not released: call nx_free_note_data before using the same
// struct again.
int nx_ask_note_data(tag_t note, Nx_Note_Data* data)
{
    Call c("nx_ask_note_data");
    c.in_tag("note", note);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = Nx_Note_Data{};
    int status = 0;
    const Object* o = alive_of_type(note, UF_drafting_entity_type, &status);
    if (o == nullptr) return c.finish(status);
    if (o->subtype != UF_draft_note_subtype) return c.finish(NX_status_wrong_type);
    if (!fill_note_data(*o, data)) {
        // Gives back whatever was allocated before memory ran out and empties the struct again.
        nx_free_note_data(data);
        return c.finish(NX_status_no_memory);
    }
    c.out("kanji", data->kanji ? 1 : 0).out("line_count", data->line_count);
    c.out("text_mode", data->text_mode);
    c.out("codes", data->codes, data->code_count).out("origin", data->origin, 3);
    return c.finish(0);
}

void nx_free_note_data(Nx_Note_Data* data)
{
    if (data == nullptr) return;
    // An array that is not from our allocator is neither walked nor released.
    if (data->lines != nullptr && owns(data->lines)) {
        // The number of strings comes from the size of the block, not from line_count, which the
        // caller may have changed. The strings must go before the array that points to them.
        const size_t n = owned_size(data->lines) / sizeof(char*);
        for (size_t i = 0; i < n; ++i) release(data->lines[i]);
        release(data->lines);
    }
    release(data->codes);
    *data = Nx_Note_Data{};
}
