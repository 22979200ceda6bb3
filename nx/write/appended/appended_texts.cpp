// The two ways a dimension2's appended texts reach an NX dimension: each sorts the texts into
// the four locations, sets the appended-text preferences once from the first appended text,
// builds each location's lines and stores them as one entry a location used.
#include <cstdlib>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/appended/appended_texts.h"
#include "nx/write/drafting/dim2_text_access.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/frames/text_rows.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/text_codes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"

// Both entry points start an Appended_State from the first text and hand it to write_plain or
// write_framed, which fills a fresh Appended_Tables. One pass over the texts sets the preferences,
// a second routes each text to the rows of its location, and store_tables passes the used
// locations to NX in a single call. The state runs on from text to text, across locations too, so
// the order of the texts in the record matters. The plain path retypes and merges the record's
// texts first; the framed path takes the record as const and goes by the types it finds.
static_assert(APPENDED_LINES <= NX_APPENDED_TEXT_LINES_MAX);
// A row also holds the terminating null, so a full row is exactly the longest line NX takes.
static_assert(TEXT_ROW_SIZE == NX_APPENDED_TEXT_LINE_MAX + 1);

namespace {

constexpr int NO_LOCATION = -1;
constexpr int NO_ENTRY = -1;

// The location a text type writes to; Upper and Lower Limit texts count with the after texts
// for the preferences but are never written.
int written_location(int text_type)
{
    switch (text_type) {
    case TEXT_KIND_PREFIX:
    case TEXT_KIND_BEFORE:
    case TEXT_KIND_DUAL_BEFORE: return NX_APPENDED_TEXT_BEFORE;
    case TEXT_KIND_SUFFIX:
    case TEXT_KIND_AFTER:
    case TEXT_KIND_DUAL_AFTER: return NX_APPENDED_TEXT_AFTER;
    case TEXT_KIND_ABOVE:
    case TEXT_KIND_DUAL_ABOVE: return NX_APPENDED_TEXT_ABOVE;
    case TEXT_KIND_BELOW:
    case TEXT_KIND_DUAL_BELOW: return NX_APPENDED_TEXT_BELOW;
    // Types not listed are written nowhere: the value itself, for one, and DIM2_TEXT_FAKE, which
    // classification gives a lone diameter sign left of the value.
    default: return NO_LOCATION;
    }
}

int counted_location(int text_type)
{
    // A limit text can thus open the way for the preferences although no row comes of it.
    if (text_type == DIM2_TEXT_UPPER_LIMIT || text_type == DIM2_TEXT_LOWER_LIMIT)
        return NX_APPENDED_TEXT_AFTER;
    return written_location(text_type);
}

struct Location_Lines {
    char lines[APPENDED_LINES][TEXT_ROW_SIZE] = {};
    // On the plain path this is the next free row, on the framed path the row in use, so the two
    // derive count from it differently.
    int line = 0;
    // Index into the array handed to NX; it stays NO_ENTRY until the location is first used.
    int entry = NO_ENTRY;
    int texts = 0;
    int count = 0; // lines stored
};

struct Appended_Tables {
    Location_Lines at[NX_APPENDED_TEXT_LOCATIONS];
    int entries = 0;
    void take_entry(int location)
    {
        // Entries are numbered without gaps in order of first use, not by location: an after text
        // followed by a before text gives after 0, before 1 and entries 2. Later calls for the
        // same location change nothing.
        if (at[location].entry == NO_ENTRY) at[location].entry = entries++;
    }
};

// ---- preferences

double appended_line_space_factor(bool qex, bool debug)
{
    double f = LINE_SPACE_FACTOR_DEFAULT;
    // A factor that does not read as a positive number would divide by zero or flip the sign.
    if (qex && text_setting_factor(nx_write_environment.app_line_space_fac, &f) && debug)
        print_debug_message("<DIM_INFO> - Line Space fac = %f\n", f);
    return f;
}

// The texts counted by location, and the preferences from the first sub-text of the first text
// with one at or after the first appended text.
void count_and_set_preferences(tag_t dimension, const GCO_Dimension2* d, Appended_Tables* t,
                               const Appended_State& state)
{
    bool appended_seen = false, set = false;
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* text = dim2_text_at(d, i);
        if (text == nullptr) continue;
        const int location = counted_location(text->text_type);
        if (location != NO_LOCATION) {
            ++t->at[location].texts;
            appended_seen = true;
        }
        const GCO_Dim2_Subtext* s = dim2_subtext_of(text, 0);
        // With the texts value, before, after, the value is passed over and the before text sets
        // the preferences. If that before text had no sub-text, the next text with one would set
        // them, whatever its type.
        if (!appended_seen || set || s == nullptr) continue;
        set_appended_text_preferences(dimension, *s,
                                      appended_line_space_factor(state.qex, state.debug));
        set = true;
    }
}

// ---- storing

constexpr const char* LOCATION_NAMES[NX_APPENDED_TEXT_LOCATIONS] = {"before", "after", "above",
                                                                    "below"};

void log_tables(const Appended_Tables& t)
{
    print_info_message("<INFO> - num_app_texts = %d\n", t.entries);
    for (const int l : {NX_APPENDED_TEXT_BELOW, NX_APPENDED_TEXT_AFTER, NX_APPENDED_TEXT_ABOVE,
                        NX_APPENDED_TEXT_BEFORE})
        print_info_message("<INFO> - %s = %d, num_%s_texts = %d\n", LOCATION_NAMES[l],
                           t.at[l].entry, LOCATION_NAMES[l], t.at[l].count);
}

void store_tables(tag_t dimension, const Appended_Tables& t, bool debug)
{
    if (debug) log_tables(t);
    if (t.entries == 0) return;
    // These three tables must live until the UF call returns: entries point into pointers, which
    // point into the strings of copies.
    std::vector<std::vector<std::string>> copies(NX_APPENDED_TEXT_LOCATIONS);
    std::vector<std::vector<char*>> pointers(NX_APPENDED_TEXT_LOCATIONS);
    std::vector<UF_DRF_appended_text_t> entries(static_cast<size_t>(t.entries));
    for (int l = 0; l < NX_APPENDED_TEXT_LOCATIONS; ++l) {
        const Location_Lines& at = t.at[l];
        if (at.entry == NO_ENTRY) continue;
        for (int k = 0; k < at.count; ++k) {
            copies[l].emplace_back(at.lines[k]);
            if (debug)
                print_info_message("<INFO> %s_str[%d] = '%s', %s_text[%d] = '%s'\n",
                                   LOCATION_NAMES[l], k, at.lines[k], LOCATION_NAMES[l], k,
                                   copies[l].back().c_str());
        }
        // Pointers are taken only once all lines of the location are copied, because a growing
        // vector moves its strings and would leave earlier pointers dangling.
        for (std::string& line : copies[l]) pointers[l].push_back(line.data());
        UF_DRF_appended_text_t& e = entries[static_cast<size_t>(at.entry)];
        e.location = l;
        e.num_lines = at.count;
        e.text = pointers[l].data();
    }
    // A failure goes to report_uf_failure alone; both entry points still return 0.
    report_uf_failure("UF_DRF_set_appended_text",
                      UF_DRF_set_appended_text(dimension, t.entries, entries.data()));
}

// ---- the two paths

char letter_of(double angle)
{
    switch (dim2_direction_of_angle(angle)) {
    // Horizontal text stacks its lines along y, so a change of y is what marks a new line;
    // vertical text does the same along x.
    case Dim2_Text_Direction::horizontal: return TEXT_LETTER_Y;
    case Dim2_Text_Direction::vertical: return TEXT_LETTER_X;
    case Dim2_Text_Direction::inclined: break;
    }
    return TEXT_LETTER_NONE;
}

Appended_State start_state(const Gco_char_block2& first)
{
    Appended_State s;
    s.angle = first.params.base_angle;
    s.letter = letter_of(s.angle);
    s.qex = nx_write_settings.qex != 0;
    s.debug = nx_write_environment.debug;
    return s;
}

void write_plain(tag_t dimension, GCO_Dimension2* d, Appended_State& state)
{
    Appended_Tables t;
    count_and_set_preferences(dimension, d, &t, state);
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* text = dim2_text_at(d, i);
        const int location = text != nullptr ? written_location(text->text_type) : NO_LOCATION;
        if (location == NO_LOCATION) continue;
        Location_Lines& at = t.at[location];
        const int before = at.line;
        // Tolerance and frame groups are closed before this returns, so none stays open into the
        // next text, which may belong to another location.
        build_appended_rows(state, &at.line, APPENDED_LINES, text, at.lines);
        // The line stays put when the location was already full, and such a text must not claim an
        // entry.
        if (at.line != before) t.take_entry(location);
        at.count = at.line < APPENDED_LINES ? at.line : APPENDED_LINES;
    }
    store_tables(dimension, t, state.debug);
}

void write_framed(tag_t dimension, const GCO_Dimension2* d, Appended_State& state, int frame_kind,
                  int frame_line_count)
{
    Appended_Tables t;
    count_and_set_preferences(dimension, d, &t, state);
    bool started[NX_APPENDED_TEXT_LOCATIONS] = {};
    for (int i = 0; i < d->ntext; ++i) {
        const Gco_char_block2* text = dim2_text_at(d, i);
        const GCO_Dim2_Subtext* s0 = dim2_subtext_of(text, 0);
        const int location = s0 != nullptr ? written_location(text->text_type) : NO_LOCATION;
        if (location == NO_LOCATION) continue;
        // Only the first text of a location sets the reference; its later texts leave it alone.
        if (!started[location])
            state.reference = line_axis_of(s0->origin.x, s0->origin.y, state.letter);
        started[location] = true;
        Location_Lines& at = t.at[location];
        build_framed_appended_rows(state, &at.line, APPENDED_LINES, text, i, at.lines, frame_kind,
                                   frame_line_count);
        t.take_entry(location);
        at.count = at.line < APPENDED_LINES ? at.line + 1 : APPENDED_LINES;
    }
    store_tables(dimension, t, state.debug);
}

} // namespace

int set_appended_text_ug(tag_t dimension, GCO_Dimension2* record)
{
    const Gco_char_block2* first = dim2_text_at(record, 0);
    if (first == nullptr) return 0;
    // Angle and direction letter come from the first text as the drawing has it, before
    // classification can swap or merge texts.
    Appended_State state = start_state(*first);
    classify_appended_texts(record);
    // The first text may have been merged away: its successor is the first now.
    first = dim2_text_at(record, 0);
    if (first == nullptr) return 0;
    // Seeding the last position with the first sub-text's own origin keeps that sub-text from
    // counting as a step to a new line.
    if (const GCO_Dim2_Subtext* s = dim2_subtext_of(first, 0)) {
        state.last_x = s->origin.x;
        state.last_y = s->origin.y;
        state.reference_font = s->params.font_id;
    }
    // This must follow the assignment above, since under qex the fixed font wins; sub-texts in any
    // other font are then closed with SUBTEXT_END_CODE.
    if (state.qex) state.reference_font = APPENDED_QEX_FONT;
    write_plain(dimension, record, state);
    return 0;
}

int set_framed_appended_text_ug(tag_t dimension, const GCO_Dimension2* record, int frame_kind,
                                int frame_line_count)
{
    const Gco_char_block2* first = dim2_text_at(record, 0);
    if (first == nullptr) return 0;
    Appended_State state = start_state(*first);
    // Inclined text is refused before the preferences are set, so the dimension is left as it was.
    if (state.letter == TEXT_LETTER_NONE) {
        print_error_message("Error - only horiz/vertical appended text supported\n");
        return APPENDED_NOT_ORTHOGONAL;
    }
    if (const GCO_Dim2_Subtext* s = dim2_subtext_of(first, 0))
        state.reference_font = s->params.font_id;
    const Nx_Env_Text& font = nx_write_environment.default_frame_font_id;
    // A setting that does not begin with a number reads as font 0.
    if (state.qex && font.set) state.reference_font = std::atoi(font.c_str());
    // Copied only after the qex override, so that both fonts start out equal.
    state.last_font = state.reference_font;
    state.last_text_type = first->text_type;
    write_framed(dimension, record, state, frame_kind, frame_line_count);
    return 0;
}
