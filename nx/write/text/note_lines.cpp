// Where a dimension2 sub-text goes among its note's lines, and the making of one note from the
// lines of a text.
#include <cmath>
#include <vector>

#include "gco/store/drafting_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/text/dimension_note_steps.h"
#include "nx/write/text/note_support.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/text_rows.h"

namespace {

// The allowance that lets a sub-text placed a little above its pitch still count a line.
constexpr double LINE_ALLOWANCE_FACTOR = 0.1;
constexpr const char* NO_VIEW = "";

// Number of notes created since the last reset. It goes up only after NX has made a note and
// before that note is named, so the first name ends in "#1" and a failed creation uses up no
// number.
int note_counter = 0;

bool debug_on()
{
    return nx_write_environment.debug;
}

// Lines over a distance; a pitch that is not positive (or a distance that is not a number)
// keeps the sub-text on the same line, and a count is never past the line buffers.
int lines_over(double distance, double pitch)
{
    // Written as negated comparisons because a NaN fails both `> 0` and `>= 0` and so ends here
    // too.
    if (!(pitch > 0) || !(distance >= 0)) return 0;
    // The limit is tested on the double, before the conversion: casting a value too large for an
    // int is undefined. A distance of 10.5 over a pitch of 5 gives 2.1, so 2 lines.
    const double n = distance / pitch;
    return n >= DIM2_NOTE_LINES ? DIM2_NOTE_LINES : static_cast<int>(n);
}

// Moves the two positions that depend on the last placed sub-text: the reference the next distance
// is measured from, and the candidate origin of the note. Along an axis only the coordinate across
// the reading direction follows the sub-text; the candidate's other coordinate comes from the
// text, so a row that starts further right does not shift the whole note.
void follow_subtext(Dim2_Note_Run* run, const Gco_char_block2* text, const GCO_Dim2_Subtext* st,
                    Dim2_Note_Lines* lines)
{
    if (run->orientation == DIM2_DIRECTION_X_AXIS) {
        run->reference.y = st->origin.y;
        lines->candidate = {text->origin.x, st->origin.y};
    } else if (run->orientation == DIM2_DIRECTION_Y_AXIS) {
        run->reference.x = st->origin.x;
        lines->candidate = {st->origin.x, text->origin.y};
    } else {
        run->reference = st->origin;
        lines->candidate = st->origin;
    }
}

void trace_inserted(int n, int k)
{
    if (n != 0 && debug_on())
        print_debug_message("<DIAGS> - Inserting %d new line in Note for subtext %d\n", n, k + 1);
}

void log_lines(char** lines, int line_count)
{
    if (!debug_on()) return;
    for (int i = 0; i < line_count; ++i)
        print_debug_message("INFO : Row %d, text_str[%d] = '%s'\n", i, i,
                            lines[i] != nullptr ? lines[i] : "");
}

} // namespace

// Lines between the point (x, y) and the sub-text, from the distance across the reading direction.
// With height 5 and line spacing 1.5 the pitch is 7.5 and the allowance 0.5: a sub-text 7.2 away
// gives 7.7 / 7.5, so 1 line, where 7.2 alone would give 0. The result is never negative,
// whichever side the sub-text lies on.
int count_inserted_lines(char orientation, const GCO_Dim2_Subtext* subtext, double x, double y)
{
    if (subtext == nullptr) return 0;
    const GCO_Dim2_Subtext_Params& p = subtext->params;
    // A line spacing below 1 would make the pitch smaller than the characters and count too many
    // lines, so the bare height is the pitch then, without allowance.
    const bool font_height = nx_write_environment.newline_chk_use_font_ht || p.line_spacing < 1;
    const double pitch = font_height ? p.height : p.height * p.line_spacing;
    const double allowance = font_height ? 0 : LINE_ALLOWANCE_FACTOR * p.height;
    if (orientation == DIM2_DIRECTION_X_AXIS)
        return lines_over(std::fabs(y - subtext->origin.y) + allowance, pitch);
    if (orientation == DIM2_DIRECTION_Y_AXIS)
        return lines_over(std::fabs(x - subtext->origin.x) + allowance, pitch);
    // With no axis to measure along, the straight distance counts, and no allowance is added.
    return lines_over(std::hypot(x - subtext->origin.x, y - subtext->origin.y), pitch);
}

int dim2_text_count(const GCO_Dimension2* dimension)
{
    return dimension != nullptr && dimension->text != nullptr && dimension->ntext > 0
               ? dimension->ntext
               : 0;
}

int dim2_subtext_count(const Gco_char_block2* text)
{
    return text != nullptr && text->stxt != nullptr && text->nstxt > 0 ? text->nstxt : 0;
}

bool is_box_frame(const GCO_Text_Frame* frame)
{
    return frame != nullptr &&
           (frame->type == TEXT_FRAME_RECTANGULAR || frame->type == TEXT_FRAME_SQUARE);
}

// The same code opens and closes a score, so callers append it once before and once after the
// characters. Null means there is nothing to write, for a missing score as well as for another
// type.
const char* score_code(const GCO_Text_Score* score)
{
    if (score == nullptr) return nullptr;
    if (score->type == TEXT_SCORE_UNDER) return "<U>";
    if (score->type == TEXT_SCORE_OVER) return "<A>";
    return nullptr;
}

// Appends to the current row; a result other than 0 means that the row did not take the text.
int append_note_text(Dim2_Note_Lines* lines, const char* text)
{
    return append_text_row(lines->lines, DIM2_NOTE_ROWS, text, lines->line);
}

void advance_note_line(Dim2_Note_Lines* lines, int n)
{
    if (n <= 0) return;
    // Compared with the rows left instead of adding first, so a large n cannot overflow. If
    // DIM2_NOTE_ROWS were 10 and the current row 3, a step of 6 would still reach row 9 and a step
    // of 7 would be cut.
    if (n >= DIM2_NOTE_ROWS - lines->line) {
        // The rows past the last are dropped: the rest of the text stays on the last row.
        print_warn_message("Warning : ZID Dimension Text has too many Rows\n");
        print_warn_message("Text will be truncated\n");
        lines->line = DIM2_NOTE_ROWS - 1;
        return;
    }
    lines->line += n;
}

// Chooses the row of sub-text k before its codes are appended. A line number past the current row
// asks for a new row outright; otherwise a positioned run may still move down because of the
// distance from the reference.
void place_subtext_line(Dim2_Note_Run* run, const Gco_char_block2* text, int k,
                        Dim2_Note_Lines* lines)
{
    const GCO_Dim2_Subtext* st = text->stxt[k];
    // `nline` counts from 1 and `line` from 0: on row 0 a sub-text with nline 1 stays, and one
    // with nline 2 moves on.
    if (st->nline > lines->line + 1) {
        // Inside an open box the break is a code within the same row, so neither the row index nor
        // the reference moves.
        if (lines->sub_box && is_box_frame(st->frame)) {
            append_note_text(lines, "<&80>");
            return;
        }
        // A positioned run trusts the distance, which may give 0 or several rows; without
        // positions it is one row, however far `nline` is ahead.
        const int n = run->positioned ? count_inserted_lines(run->orientation, st, run->reference.x,
                                                             run->reference.y)
                                      : 1;
        advance_note_line(lines, n);
        trace_inserted(n, k);
        follow_subtext(run, text, st, lines);
        return;
    }
    if (k == 0 || !run->positioned) return;
    const int n = count_inserted_lines(run->orientation, st, run->reference.x, run->reference.y);
    // The reference stays put when no line is counted, so small steps add up. With a height of 10,
    // line spacing 1 and the X axis, a first step of 6 gives 7 / 10, so 0, and a second one gives
    // 13 / 10, so 1.
    if (n == 0) return;
    advance_note_line(lines, n);
    // Only a line found by distance alone makes close_text place the note at the candidate instead
    // of the text's origin.
    lines->use_candidate = true;
    trace_inserted(n, k);
    follow_subtext(run, text, st, lines);
}

void create_note_from_lines_ug(const Gco_char_block2*, char** lines, int line_count, double x,
                               double y, double z, double offset_x, double offset_y, int drawing,
                               tag_t* tag)
{
    tag_t made = NULL_TAG;
    // A caller that does not want the tag may pass null; the local then takes its place and the
    // rest can write through `tag` freely.
    if (tag == nullptr) tag = &made;
    *tag = NULL_TAG;
    log_lines(lines, line_count);
    static char empty[] = "";
    // Copies the row pointers, not the strings, so that null rows can be replaced by an empty one
    // without changing the caller's array.
    std::vector<char*> texts(lines, lines + line_count);
    for (char*& t : texts)
        if (t == nullptr) t = empty;
    const double origin[3] = {x - offset_x, y - offset_y, z};
    tag_t note = NULL_TAG;
    dim2_note_services.create_note(line_count, texts.data(), origin, NX_NOTE_ORIENTATION_HORIZONTAL,
                                   &note);
    if (note == NULL_TAG) {
        print_error_message("Error : Failure creating ZID Text \n");
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    *tag = note;
    // From here the caller already holds the tag: if the view cannot be detached, the note still
    // exists but gets neither colour nor name, and the write status is failed.
    ++note_counter;
    if (drawing < 0) {
        const int status = dim2_note_services.detach_view(NO_VIEW, note);
        if (status != 0) {
            print_error_message("Error %d removing view dependency from UG entity %d \n", status,
                                static_cast<int>(note));
            run_status.write_status = RUN_STATUS_FAILED;
            return;
        }
    }
    // Without a stored name null is passed, which makes name_note_ug fall back to the default
    // entity name.
    const Dim2_Note_Attributes& a = dim2_note_attributes;
    if (a.has_colour) UF_OBJ_set_color(note, a.colour);
    name_note_ug(note, a.has_name ? a.base_name.c_str() : nullptr, note_counter);
}

int dim2_note_count()
{
    return note_counter;
}

// Numbering and attributes go back together, so the next note is number 1 and does not take over
// the colour or name of the previous entity.
void reset_dim2_notes()
{
    note_counter = 0;
    dim2_note_attributes = Dim2_Note_Attributes{};
}

namespace {

bool qex_on()
{
    return nx_write_settings.qex != 0;
}

// The score's code, or the warning for a score type that is not written.
void open_score(const GCO_Text_Score* score, Dim2_Note_Lines* lines, bool* open)
{
    const char* code = score_code(score);
    if (code == nullptr) {
        // `open` keeps its value, so no closing code is written for a score that never began.
        print_warn_message("Warning - Score type not available \n");
        return;
    }
    append_note_text(lines, code);
    *open = true;
}

// Must run before the first sub-text, while the current row is still 0, so that the opening codes
// stand in front of all characters.
void open_text(const Gco_char_block2* text, Dim2_Note_Lines* lines)
{
    if (is_box_frame(text->frame)) {
        append_note_text(lines, "<&70><+>");
        lines->text_box = true;
    }
    if (text->score != nullptr) open_score(text->score, lines, &lines->text_score);
}

// Only the first text sets the run's reference and font; the texts after it carry on with what the
// run holds.
void start_subtext(Dim2_Note_Run* run, int text_index, const Gco_char_block2* text, int k)
{
    if (text_index != 0) return;
    const GCO_Dim2_Subtext* st = text->stxt[k];
    if (k == 0)
        run->reference = run->positioned ? st->origin : Vec2{text->origin.x, text->origin.y};
    // -1 means that no font has been chosen yet, so the first sub-text to get here decides for the
    // whole run.
    if (run->reference_font == -1)
        run->reference_font = qex_on() ? DIM2_NOTE_QEX_FONT : st->params.font_id;
}

// The sub-text's codes and characters; the rest of the string is dropped once an append fails.
void append_subtext(const Dim2_Note_Run& run, const GCO_Dim2_Subtext* st, Dim2_Note_Lines* lines)
{
    char codes[TEXT_PARAM_CODES_SIZE] = "";
    dim2_note_services.param_codes(st, DIM2_CODES_AID_TEXT, codes);
    bool refused = append_note_text(lines, codes) != 0;
    const GCO_Char_String* s = st->string;
    const int n = s != nullptr && s->gco_chars != nullptr ? s->nchars : 0;
    for (int c = 0; c < n && !refused; ++c) {
        char text[NX_CHAR_TEXT_SIZE] = "";
        dim2_note_services.map_char(zid_char_code(s->gco_chars[c]), text);
        refused = append_note_text(lines, text) != 0;
    }
    // A sub-text in another font than the run's is followed by the size and font codes without a
    // number.
    if (st->params.font_id != run.reference_font) append_note_text(lines, "<C><F>");
}

// `sub_box` outlives the call: neighbouring framed sub-texts share one box, which the first
// unframed one closes. Framed a, framed b and plain c on one row give "<&70><+>a<+>b<+><&90>c". A
// score, in contrast, is opened and closed within its own sub-text.
void subtext_codes(const Dim2_Note_Run& run, const GCO_Dim2_Subtext* st, Dim2_Note_Lines* lines)
{
    const bool boxed = is_box_frame(st->frame);
    if (lines->sub_box && !boxed) {
        append_note_text(lines, "<&90>");
        lines->sub_box = false;
    }
    if (!lines->sub_box && boxed) {
        append_note_text(lines, "<&70><+>");
        lines->sub_box = true;
    }
    if (!lines->sub_score && st->score != nullptr) open_score(st->score, lines, &lines->sub_score);
    append_subtext(run, st, lines);
    if (lines->sub_box && boxed) append_note_text(lines, "<+>");
    if (lines->sub_score && st->score != nullptr) {
        const char* code = score_code(st->score);
        if (code != nullptr) append_note_text(lines, code);
        lines->sub_score = false;
    }
}

// `line` is an index, hence the + 1 for the row count. `run->last` keeps the previous note when
// this one could not be made.
void make_note(Dim2_Note_Run* run, const Gco_char_block2* text, Dim2_Note_Lines* lines, Vec2 at)
{
    tag_t note = NULL_TAG;
    create_note_from_lines_ug(text, lines->lines, lines->line + 1, at.x, at.y, text->origin.z,
                              run->offset.x, run->offset.y, run->drawing, &note);
    if (note != NULL_TAG) run->last = note;
}

// An absolute sub-text is a note of its own at its own position. It is built in lines of its
// own, so that the text's other lines (line 0 among them) keep what they hold.
void write_absolute_subtext(Dim2_Note_Run* run, const Gco_char_block2* text,
                            const GCO_Dim2_Subtext* st)
{
    // No close_text follows for these rows, so an open box is closed here, and the rows are freed
    // once the note has been made.
    Dim2_Note_Lines own;
    subtext_codes(*run, st, &own);
    if (own.sub_box) append_note_text(&own, "<&90>");
    make_note(run, text, &own, st->origin);
    free_text_rows(own.lines, DIM2_NOTE_LINES);
}

bool has_text(const Dim2_Note_Lines& lines)
{
    for (int i = 0; i <= lines.line; ++i)
        if (lines.lines[i] != nullptr && lines.lines[i][0] != '\0') return true;
    return false;
}

void close_text(Dim2_Note_Run* run, const Gco_char_block2* text, Dim2_Note_Lines* lines)
{
    // Without any characters or codes, for instance when all sub-texts of a plain text were
    // absolute, no empty note is made.
    if (!has_text(*lines)) return;
    if (lines->text_box) append_note_text(lines, "<+><&90>");
    if (lines->sub_box) append_note_text(lines, "<&90>");
    if (lines->text_score) {
        const char* code = score_code(text->score);
        if (code != nullptr) append_note_text(lines, code);
    }
    const Vec2 at = lines->use_candidate ? lines->candidate : Vec2{text->origin.x, text->origin.y};
    make_note(run, text, lines, at);
}

} // namespace

// Makes the notes of one text, whose entry must not be null. For each sub-text start_subtext comes
// first, since the codes need the reference font, then the row is chosen, then the codes are
// appended to it. Absolute sub-texts skip the row step and become notes at once; the others are
// gathered and made into one note by close_text.
void write_text_notes(Dim2_Note_Run* run, int text_index)
{
    const Gco_char_block2* text = run->dimension->text[text_index];
    Dim2_Note_Lines lines;
    open_text(text, &lines);
    const int n = dim2_subtext_count(text);
    for (int k = 0; k < n; ++k) {
        const GCO_Dim2_Subtext* st = text->stxt[k];
        if (st == nullptr) continue;
        start_subtext(run, text_index, text, k);
        const bool absolute = st->origin_in_use == DIM2_ORIGIN_ABSOLUTE && !qex_on();
        if (absolute) {
            write_absolute_subtext(run, text, st);
            continue;
        }
        place_subtext_line(run, text, k, &lines);
        subtext_codes(*run, st, &lines);
    }
    close_text(run, text, &lines);
    free_text_rows(lines.lines, DIM2_NOTE_LINES);
}
