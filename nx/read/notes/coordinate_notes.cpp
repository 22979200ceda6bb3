// The coordinate note reader: the point (the only leader's arrow, else the tracking point), the
// value texts in the note's precision, one line per element switched on, those lines in place
// of the main text block's sub-texts, within the note reading frame.
#include "nx/read/notes/coordinate_notes.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/notes/note_frame.h"
#include "nx/read/notes/pmi_note_readers.h"
#include "platform/nx/nx_open.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

namespace NXA = NXOpen::Annotations;
using Coordinate_Builder = NXA::CoordinateNoteBuilder;

// The value texts: x, y, z of the point, and the direction text the I, J and K elements show.
enum Value_Text : int { VALUE_X = 0, VALUE_Y, VALUE_Z, VALUE_DIRECTION, VALUE_TEXTS, VALUE_NONE };

// One row of the table that element_lines walks: toggle, prefix and suffix are builder methods
// called through b->*, value is the index into Value_Texts::text (VALUE_NONE for an element of
// prefix and suffix alone), and message must take an int and a string, in that order.
struct Coordinate_Element {
    bool (Coordinate_Builder::*toggle)();
    NXOpen::NXString (Coordinate_Builder::*prefix)();
    NXOpen::NXString (Coordinate_Builder::*suffix)();
    int value;
    const char* message;
};
// Row order is line order in the finished note. The I, J and K rows share the one VALUE_DIRECTION
// text.
constexpr Coordinate_Element ELEMENTS[] = {
    {&Coordinate_Builder::ToggleX, &Coordinate_Builder::StringPrefixX,
     &Coordinate_Builder::StringSuffixX, VALUE_X, "INFO : x-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleY, &Coordinate_Builder::StringPrefixY,
     &Coordinate_Builder::StringSuffixY, VALUE_Y, "INFO : y-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleZ, &Coordinate_Builder::StringPrefixZ,
     &Coordinate_Builder::StringSuffixZ, VALUE_Z, "INFO : z-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleI, &Coordinate_Builder::StringPrefixI,
     &Coordinate_Builder::StringSuffixI, VALUE_DIRECTION, "INFO : i-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleJ, &Coordinate_Builder::StringPrefixJ,
     &Coordinate_Builder::StringSuffixJ, VALUE_DIRECTION, "INFO : j-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleK, &Coordinate_Builder::StringPrefixK,
     &Coordinate_Builder::StringSuffixK, VALUE_DIRECTION, "INFO : k-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleLabel, &Coordinate_Builder::StringPrefixLabel,
     &Coordinate_Builder::StringSuffixLabel, VALUE_NONE, "INFO : label-coord text[%d] = '%s'\n"},
    {&Coordinate_Builder::ToggleLevel, &Coordinate_Builder::StringPrefixLevel,
     &Coordinate_Builder::StringSuffixLevel, VALUE_NONE, "INFO : level-coord text[%d] = '%s'\n"},
};

// The texts are formatted once and then looked up by Value_Text, so places has to be set before
// anything is formatted.
struct Value_Texts {
    int places = 0;
    std::string text[VALUE_TEXTS];
};

// Overwrites only the X, Y and Z texts, so it can run again with another point without touching
// the direction text.
void format_point(Value_Texts* v, const NXOpen::Point3d& p)
{
    v->text[VALUE_X] = format_coordinate_value(p.X, v->places);
    v->text[VALUE_Y] = format_coordinate_value(p.Y, v->places);
    v->text[VALUE_Z] = format_coordinate_value(p.Z, v->places);
}

// Step: the leaders' count and, with one at least, the first one's arrow location.
NXOpen::Point3d leader_point(Coordinate_Builder* b, int* n)
{
    NXOpen::Point3d at;
    *n = b->Leader()->Leaders()->Length();
    if (*n == 0)
        print_error_message("WARN : Coordinate note has no leader - using the tracking "
                            "point\n");
    if (*n > 1)
        print_error_message("WARN : Coordinate note has %d leaders - using the tracking point\n",
                            *n);
    // With several leaders the first arrow is still read, as the reader falls back on it when the
    // note has no tracking point.
    if (*n < 1) return at;
    NXA::LeaderData* leader = b->Leader()->Leaders()->FindItem(0);
    if (leader != nullptr && leader->Leader() != nullptr) {
        NXOpen::TaggedObject* object = nullptr;
        NXOpen::View* view = nullptr;
        leader->Leader()->GetValue(&object, &view, &at);
    }
    print_debug_message("INFO : Arrow location %f %f %f\n", at.X, at.Y, at.Z);
    return at;
}

// Step: the decimal places, a note that shows none given the default.
int decimal_places(Coordinate_Builder* b)
{
    int places = b->DecimalPlace();
    print_debug_message("INFO : No of decimal places displayed = %d\n", places);
    // The default goes through the builder and is asked back, so the value returned is the
    // builder's own. A note with 2 places stays at 2, while one with 0 gets 4 and shows 12.5 as
    // "12.5000".
    if (places == 0) {
        b->SetDecimalPlace(COORDINATE_PLACES_DEFAULT);
        places = b->DecimalPlace();
        print_debug_message("INFO : No of decimal places displayed = %d\n", places);
    }
    return places;
}

// The pointer belongs to the NXString. Callers pass a temporary, which lives only to the end of
// the full expression, so the result must be used within that same call and not stored.
const char* locale_text(const NXOpen::NXString& s)
{
    const char* t = s.GetLocaleText();
    return t != nullptr ? t : "";
}

// Step: the lines of the elements switched on, in order.
Note_Lines element_lines(Coordinate_Builder* b, const Value_Texts& v)
{
    Note_Lines lines;
    int k = 0;
    for (const Coordinate_Element& e : ELEMENTS) {
        if (!(b->*e.toggle)()) continue;
        append_text_to_line(&lines, k, locale_text((b->*e.prefix)()));
        if (e.value != VALUE_NONE) append_text_to_line(&lines, k, v.text[e.value].c_str());
        append_text_to_line(&lines, k, locale_text((b->*e.suffix)()));
        if (static_cast<int>(lines.size()) > k && !lines[k].empty()) {
            print_debug_message(e.message, k, lines[k].c_str());
            ++k;
        }
    }
    return lines;
}

// The style the new lines are copied from: the main block's first sub-text without its
// characters; a main block without sub-texts gives a plain sub-text in the lettering, so that
// the note's text is kept. Null when memory runs out.
GCO_Dim2_Subtext* line_style(const Gco_char_block2* main, const Note_Lettering& lettering)
{
    if (main->nstxt > 0 && main->stxt != nullptr && main->stxt[0] != nullptr) {
        GCO_Dim2_Subtext* s = copy_dim2_subtext(main->stxt[0]);
        if (s != nullptr && s->string != nullptr) {
            // The characters go but the string stays, with a null pointer and a count of 0 so that
            // the two agree. The rest of the copied style is kept.
            gco_free(s->string->gco_chars);
            s->string->gco_chars = nullptr;
            s->string->nchars = 0;
        }
        return s;
    }
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    if (s == nullptr) return nullptr;
    s->params.height = s->params.width = lettering.size;
    s->params.colour = lettering.colour;
    return s;
}

void remove_subtexts(Gco_char_block2* main)
{
    for (int k = 0; k < main->nstxt && main->stxt != nullptr; ++k)
        free_dim2_subtext(&main->stxt[k]);
    gco_free(main->stxt);
    main->stxt = nullptr;
    // Both counts return to 0, so add_line fills the array from index 0 and numbers its lines from
    // 1.
    main->nstxt = 0;
    main->nlines = 0;
}

// Step: the lines in place of the main block's sub-texts (the other blocks kept).
void replace_main_text(GCO_Dimension2* record, const Note_Lettering& lettering,
                       const Note_Lines& lines)
{
    GCO_Dim2_Subtext* style = nullptr;
    if (record != nullptr && record->ntext > 0 && record->text != nullptr &&
        record->text[0] != nullptr) {
        // The style must be copied before remove_subtexts frees the sub-text it comes from. When
        // the copy fails, the function returns with the old text still in place.
        style = line_style(record->text[0], lettering);
        if (style == nullptr) {
            print_error_message("ERROR: out of memory adding coordinate note line %d\n", 0);
            run_status.read_status = RUN_STATUS_FAILED;
            return;
        }
        remove_subtexts(record->text[0]);
    }
    // Without a main text block style is still null here; add_text_lines_to_dim2 tests the record
    // first, reports the missing block and returns 1, which marks the read as failed.
    if (add_text_lines_to_dim2(record, style, lines) != 0)
        run_status.read_status = RUN_STATUS_FAILED;
    // Each added line holds its own copy of the style, so this one is still owned here.
    free_dim2_subtext(&style);
}

// Null means memory ran out; an empty line gives a zeroed string instead. The caller owns the
// result.
GCO_Char_String* line_string(const std::string& line)
{
    auto* s = static_cast<GCO_Char_String*>(gco_calloc(1, sizeof(GCO_Char_String)));
    if (s == nullptr || line.empty()) return s;
    s->gco_chars = static_cast<int32_t*>(gco_malloc(line.size() * sizeof(int32_t)));
    if (s->gco_chars == nullptr) {
        gco_free(s);
        return nullptr;
    }
    // One code per byte, not per character: byte 0xE9 is stored as -23, and a two-byte character
    // takes two codes. No terminator is written, so nchars alone gives the length.
    for (size_t i = 0; i < line.size(); ++i)
        s->gco_chars[i] = static_cast<int32_t>(static_cast<signed char>(line[i]));
    s->nchars = static_cast<int32_t>(line.size());
    return s;
}

// One line as a new sub-text at the end of the block; false when memory runs out.
bool add_line(Gco_char_block2* block, const GCO_Dim2_Subtext* style, const std::string& line)
{
    auto* grown = static_cast<GCO_Dim2_Subtext**>(
        gco_realloc(block->stxt, (static_cast<size_t>(block->nstxt) + 1) * sizeof(*block->stxt)));
    if (grown == nullptr) return false;
    // Stored at once, since the old array may have moved. If a later step fails, nstxt is
    // unchanged and the extra entry is simply not counted.
    block->stxt = grown;
    GCO_Dim2_Subtext* s = copy_dim2_subtext(style);
    GCO_Char_String* chars = s != nullptr ? line_string(line) : nullptr;
    if (chars == nullptr) {
        free_dim2_subtext(&s);
        return false;
    }
    // The copy's own string is released before the new one takes its place, otherwise it would
    // leak.
    if (s->string != nullptr) gco_free(s->string->gco_chars);
    gco_free(s->string);
    s->string = chars;
    block->stxt[block->nstxt++] = s;
    // The line count is raised first, so the first line after remove_subtexts gets nline 1 and the
    // next 2.
    s->nline = ++block->nlines;
    return true;
}

} // namespace

std::string format_coordinate_value(double value, int places)
{
    places = std::clamp(places, 0, COORDINATE_PLACES_MAX);
    // The first call only measures. For 12.5 with 2 places n is 5, the buffer gets 6 bytes to hold
    // the terminator, and the resize below drops it again to leave "12.50".
    const int n = std::snprintf(nullptr, 0, "%.*f", places, value);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), "%.*f", places, value);
    s.resize(static_cast<size_t>(n));
    return s;
}

int append_text_to_line(Note_Lines* lines, int n, const char* text)
{
    // Tested before the list and the index, so empty text returns 1 even with a null list.
    if (text == nullptr || text[0] == '\0') return 1;
    if (lines == nullptr || n < 0) return -1;
    if (static_cast<size_t>(n) >= lines->size()) lines->resize(static_cast<size_t>(n) + 1);
    (*lines)[static_cast<size_t>(n)] += text;
    return 0;
}

int add_text_lines_to_dim2(GCO_Dimension2* record, const GCO_Dim2_Subtext* style,
                           const Note_Lines& lines)
{
    if (record == nullptr || record->ntext <= 0 || record->text == nullptr ||
        record->text[0] == nullptr) {
        print_error_message("ERROR: NO main text block\n");
        return 1;
    }
    if (style == nullptr) return -1;
    Gco_char_block2* main = record->text[0];
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].empty()) continue;
        if (!add_line(main, style, lines[k])) {
            print_error_message("ERROR: out of memory adding coordinate note line %d\n",
                                static_cast<int>(k));
            return -1;
        }
    }
    return 0;
}

// Returns 0 on every path; a failed text replacement shows only in run_status.read_status.
int get_pmi_coordinate_note_data(tag_t tag, GCO_Data* slots, int* counter)
{
    static constexpr Note_Reader_Names names = {
        "get_pmi_coordinate_note_data",
        "ERROR : Unknown Exception thown for Coordinate Note PMI Tag "};
    int gco_id = 0;
    if (!note_frame_entry(names, tag, counter, &gco_id)) return 0;
    GCO_Dimension2* record = note_record(slots, gco_id);
    Note_Read_State state;
    const auto body = [&] {
        Coordinate_Builder* b = create_note_builder(
            tag, &NXA::PmiAttributeCollection::CreateCoordinateNoteBuilder, &state);
        Note_Builder_End end(b);
        int n = 0;
        const NXOpen::Point3d arrow = leader_point(b, &n);
        Value_Texts v;
        v.places = decimal_places(b);
        format_point(&v, arrow);
        v.text[VALUE_DIRECTION] = format_coordinate_value(0.0, v.places);
        const Note_Lettering lettering = read_note_lettering(b);
        // Comes before replace_main_text, which takes its style from the record's first sub-text
        // as this call leaves it.
        apply_note_lettering(record, lettering, lettering.size);
        const NXOpen::Point* tracking = b->TrackingPoint();
        // Only a single leader's arrow is kept as the point. Otherwise the X, Y and Z texts are
        // overwritten here, which must happen before element_lines copies them into the lines.
        if (n != 1) format_point(&v, tracking != nullptr ? tracking->Coordinates() : arrow);
        const Note_Lines lines = element_lines(b, v);
        // With no line to show, the record keeps the text it already had.
        if (!lines.empty()) replace_main_text(record, lettering, lines);
        add_note_leaders(b, slots, gco_id, counter, tag);
        // Stays last, since the leaders are still read from the builder just above.
        end.destroy();
    };
    run_note_reader(names, tag, body, &state);
    return 0;
}
