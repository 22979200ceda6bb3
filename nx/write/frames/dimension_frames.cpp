// The frame analysis of a dimension with appended texts: which texts lie inside the drawn frame,
// single or composite, its rows, and frame lists rewritten on a copy of the dimension2 so that
// each sub-text frame names the separator before it and each text frame says whether a row or
// the whole frame ends after it.
#include <algorithm>
#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_analysis_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

// One text group's texts, sub-text count, framed texts and line positions.
struct Group_Scan {
    // Ascending, because scan_text adds indices in text order; within_list relies on this when it
    // looks at the front and back alone.
    std::vector<int> texts;
    int subtexts = 0;
    // Counts texts that carry a frame of their own; frames on sub-texts do not add to it. It is
    // the starting counter of the group's pass.
    int framed = 0;
    std::vector<double> lines;
};

// The working state of one analysis, filled step by step by the functions below, so a field holds
// its default until its step has run. It owns frame_template and frees it; copy is the caller's
// record and is left alone by the destructor.
struct Dim_Frames {
    GCO_Dimension2* copy = nullptr;
    Frame_Line_Axis axis = Frame_Line_Axis::y;
    int frame_lines = 0;
    Frame_Box box;
    // the scan of the texts
    int first_framed = -1;
    // A text with three such characters appears three times, so a loop over this list can visit
    // the same text more than once.
    std::vector<int> gdt; // a text index per GD&T character
    bool has_value = false;
    // Both stay 0 when there is no value text, which looks the same as a value text at index 0;
    // has_value tells the two apart.
    int first_value = 0, last_value = 0;
    Group_Scan value, before, after;
    int others = 0;
    GCO_Text_Frame* frame_template = nullptr;
    // the frame
    Frame_Lines lines;
    Frame_Pass before_pass, after_pass;
    // Raised by a pass that found its range or by a GD&T character in the group. In the steps here
    // they steer the messages, while tidying and assignment go by the pass counters.
    bool before_flag = false, value_flag = false, after_flag = false;
    int kind = FRAME_KIND_SINGLE, line_count = 0;
    // -1 means not found. s1 is set for both frame kinds, s2 for a composite frame with a second
    // separator.
    int s1 = -1, s2 = -1; // graphics indices
    double s1_position = 0, s2_position = 0;
    Separator_Rows rows;
    // the separator assignment
    int row = 0;
    // Set by note_row_change for the sub-text being assigned; take_separator reads it to tell
    // whether the row boundary has already been written.
    bool row_change = false;
    // Stays in force from text to text until choose_range replaces it; after the loop it tells
    // analyse which text ends the frame.
    Frame_Text_Range current;

    Dim_Frames() = default;
    // A member-wise copy would hold the same frame_template pointer, and the two destructors would
    // free it twice.
    Dim_Frames(const Dim_Frames&) = delete;
    Dim_Frames& operator=(const Dim_Frames&) = delete;
    ~Dim_Frames() { free_text_frame(&frame_template); }
};

// Null stands for a text type outside the three groups; scan_text then counts the text under
// others.
Group_Scan* group_scan(Dim_Frames& f, Frame_Text_Group group)
{
    switch (group) {
    case Frame_Text_Group::value: return &f.value;
    case Frame_Text_Group::before: return &f.before;
    case Frame_Text_Group::after: return &f.after;
    default: return nullptr;
    }
}

void print_index_list(bool always, const char* head, int count, const std::vector<int>& list)
{
    if (!always && !nx_write_environment.debug) return;
    print_debug_message(head, count);
    for (int t : list) print_debug_message("%d ", t);
    print_debug_message("\n");
}

// ---- steps 2 to 5: the texts

void run_all_pass(Dim_Frames& f)
{
    // Besides its trace, this step fills f.box, which run_appended_passes needs later, so it has
    // to come first. The pass below is local and its result is only printed.
    if (!frame_lines_box(f.copy, &f.box)) return;
    frame_debug("<DEBUG> - Frame min xy (%f %f), max xy (%f %f)\n", f.box.min_x, f.box.min_y,
                f.box.max_x, f.box.max_y);
    std::vector<int> all(static_cast<size_t>(f.copy->ntext));
    for (int t = 0; t < f.copy->ntext; ++t) all[t] = t;
    Frame_Pass pass;
    find_texts_within_frame(f.copy, nullptr, all, f.box, &pass, "all");
    if (pass.counter != 0)
        frame_debug("<DEBUG> - text within frames from text[%d], stxt[%d] to text[%d], "
                    "stxt[%d]\n",
                    pass.range.first_text, pass.range.first_stxt, pass.range.last_text,
                    pass.range.last_stxt);
}

// The frame and GD&T checks come before the group is known, so a text of another type can still
// supply the template frame or a GD&T index although it joins no group.
void scan_text(Dim_Frames& f, int t)
{
    const Gco_char_block2* text = f.copy->text[t];
    if (text->frame != nullptr && f.first_framed < 0) f.first_framed = t;
    for (int s = 0; s < text->nstxt; ++s) {
        const GCO_Char_String* str = text->stxt[s]->string;
        for (int c = 0; c < str->nchars; ++c)
            if (is_gdt_char(str->gco_chars[c])) f.gdt.push_back(t);
    }
    const Frame_Text_Group group = frame_text_group(text->text_type);
    Group_Scan* scan = group_scan(f, group);
    if (scan == nullptr) {
        f.others += 1;
        return;
    }
    if (group == Frame_Text_Group::value) {
        if (!f.has_value) f.first_value = t;
        f.has_value = true;
        f.last_value = t;
    }
    scan->texts.push_back(t);
    scan->subtexts += text->nstxt;
    if (text->frame != nullptr) scan->framed += 1;
}

void scan_texts(Dim_Frames& f)
{
    for (int t = 0; t < f.copy->ntext; ++t) scan_text(f, t);
    print_index_list(false, "<DEBUG> - No. of GDT type chars = %d at pos ",
                     static_cast<int>(f.gdt.size()), f.gdt);
    frame_debug("<DEBUG> - 1st text value at pos %d\n", f.first_value);
    frame_debug("<DEBUG> - Last text value at pos %d\n", f.last_value);
    frame_debug("<DEBUG> - 1st text with frame at pos %d\n", f.first_framed);
    frame_debug("<DEBUG> - No. of main text types = %d, prefix types = %d, suffix types = %d\n",
                static_cast<int>(f.value.texts.size()), static_cast<int>(f.before.texts.size()),
                static_cast<int>(f.after.texts.size()));
    if (f.others > 0) frame_debug("<DEBUG> - No. of other txt types = %d\n", f.others);
    // The template is taken before the separator assignment rewrites or frees text frames. It
    // stays null when no text has a frame, and ensure_template tries once more.
    if (f.first_framed >= 0)
        f.frame_template = make_frame_template(f.copy->text[f.first_framed]->frame);
}

void collect_line_positions(Dim_Frames& f)
{
    f.value.lines = get_text_line_positions(f.copy, f.axis, Frame_Text_Group::value);
    frame_debug("<DEBUG> - No of different xy lines of value txt = %d\n",
                static_cast<int>(f.value.lines.size()));
    if (f.before.subtexts > 0) {
        f.before.lines = get_text_line_positions(f.copy, f.axis, Frame_Text_Group::before);
        frame_debug("<DEBUG> - No of different xy lines of prefix txt = %d\n",
                    static_cast<int>(f.before.lines.size()));
    }
    if (f.after.subtexts > 0) {
        f.after.lines = get_text_line_positions(f.copy, f.axis, Frame_Text_Group::after);
        frame_debug("<DEBUG> - No of different xy lines of suffix txt = %d\n",
                    static_cast<int>(f.after.lines.size()));
    }
}

// ---- steps 6 to 10: the frame lines, the appended texts inside, the kind

void gather_frame_lines(Dim_Frames& f)
{
    f.lines = get_frame_lines_and_separators(f.copy, f.axis, f.frame_lines);
    if (!nx_write_environment.debug) return;
    print_debug_message("<DEBUG> - No of different xy frame lines = %d\n",
                        static_cast<int>(f.lines.coordinates.size()));
    for (double c : f.lines.coordinates) print_debug_message("%f ", c);
    print_debug_message("\n<DEBUG> - x-min/max frame coords = %f, %f\n", f.lines.run_min,
                        f.lines.run_max);
    print_debug_message("<DEBUG> - No of different separator frame lines = %d\n",
                        static_cast<int>(f.lines.separators.size()));
    for (const Frame_Separator& s : f.lines.separators)
        print_debug_message("%d (len=%f),(pos=%f), ", s.graphics, s.length, s.position);
    print_debug_message("\n<DEBUG> - min_sep_len = %f, max_sep_len = %f\n", f.lines.sep_min,
                        f.lines.sep_max);
}

void print_pass(const char* name, const Frame_Pass& pass)
{
    print_debug_message("<DEBUG> - %s = %d, frame start at text[%d], stxt[%d]\n", name,
                        pass.counter, pass.range.first_text, pass.range.first_stxt);
    print_debug_message("<DEBUG> -                   frame ends  at text[%d], stxt[%d]\n",
                        pass.range.last_text, pass.range.last_stxt);
}

void run_appended_passes(Dim_Frames& f)
{
    // The counters start from the texts that already have frames, and this must precede the calls,
    // which receive the passes. A group without texts keeps 0 and is left out of tidying and
    // assignment.
    f.before_pass.counter = f.before.framed;
    f.after_pass.counter = f.after.framed;
    if (!f.before.texts.empty())
        find_texts_within_frame(f.copy, f.frame_template, f.before.texts, f.box, &f.before_pass,
                                "prefix");
    if (!f.after.texts.empty())
        find_texts_within_frame(f.copy, f.frame_template, f.after.texts, f.box, &f.after_pass,
                                "suffix");
    print_pass("nsuff_frame", f.after_pass);
    print_pass("npref_frame", f.before_pass);
    f.before_flag = f.before_pass.found;
    f.after_flag = f.after_pass.found;
    // Reported but not fatal: the analysis goes on, and analyse decides at the end by whether a
    // range was ever chosen.
    if (!f.before_flag && !f.after_flag)
        print_error_message("Error - unable to resolve frames into either prefix or suffix "
                            "text\n");
}

// Tests the span from first to last index, not membership: for the list {0, 3}, index 2 is within.
// An empty list contains nothing, and that check must come first because front and back need an
// element.
bool within_list(const std::vector<int>& list, int t)
{
    return !list.empty() && t >= list.front() && t <= list.back();
}

// The first match wins, in the order prefix, main, suffix, so an index inside two spans is put
// down to the earlier one. Without any value text, text 0 counts as the main text.
void classify_gdt(Dim_Frames& f)
{
    print_index_list(true, "<DEBUG> - %d Prefix text at pos ",
                     static_cast<int>(f.before.texts.size()), f.before.texts);
    print_index_list(true, "<DEBUG> - %d Value text at pos ",
                     static_cast<int>(f.value.texts.size()), f.value.texts);
    print_index_list(true, "<DEBUG> - %d Suffix text at pos ",
                     static_cast<int>(f.after.texts.size()), f.after.texts);
    if (f.gdt.empty()) return;
    print_debug_message("<DEBUG> - %d gdt chars at pos\n", static_cast<int>(f.gdt.size()));
    for (int t : f.gdt) {
        print_debug_message("<DEBUG> -   %d - ", t);
        if (within_list(f.before.texts, t)) {
            print_debug_message("(Prefix)\n");
            f.before_flag = true;
        } else if (f.has_value ? (t >= f.first_value && t <= f.last_value) : t == 0) {
            print_debug_message("(Main)\n");
            f.value_flag = true;
        } else if (within_list(f.after.texts, t)) {
            print_debug_message("(Suffix)\n");
            f.after_flag = true;
        } else {
            print_debug_message("\n");
        }
    }
}

void sort_lines_and_decide(Dim_Frames& f)
{
    for (Group_Scan* g : {&f.value, &f.before, &f.after})
        std::sort(g->lines.begin(), g->lines.end());
    if (f.before_pass.counter != 0 || f.after_pass.counter != 0)
        print_info_message("INFO - prefix/suffix text within frame\n");
    // The number of text lines printed comes from one group: prefix before suffix before value, or
    // 0 when no flag is up.
    const Group_Scan* first = f.before_flag  ? &f.before
                              : f.after_flag ? &f.after
                              : f.value_flag ? &f.value
                                             : nullptr;
    print_debug_message("nfrm_pos = %d, ntxt_pos = %d\n",
                        static_cast<int>(f.lines.coordinates.size()),
                        first != nullptr ? static_cast<int>(first->lines.size()) : 0);
    // Separators of differing lengths are what makes a frame composite. The line count is then the
    // composite kind's own code and not a number of rows; a single frame reports its real rows.
    if (f.lines.lengths_differ()) {
        f.kind = FRAME_KIND_COMPOSITE;
        f.line_count = FRAME_KIND_COMPOSITE;
    } else {
        f.kind = FRAME_KIND_SINGLE;
        f.line_count = f.lines.rows();
    }
}

void clean_composite_gdt(Dim_Frames& f)
{
    if (f.kind != FRAME_KIND_COMPOSITE) {
        frame_debug("<DEBUG> -  Frame is type 'single' with %d lines\n", f.line_count);
        return;
    }
    frame_debug("<DEBUG> -  Frame is type 'composite'\n");
    frame_debug("<DEBUG> - checking gdt nstxt\n");
    // Runs once per GD&T character, so a text with two of them is passed twice.
    for (int t : f.gdt) clean_gdt_text_blanks(f.copy, t);
}

// ---- steps 12 to 17: the separators, the framed range, the appended texts' blanks

bool find_separators(Dim_Frames& f)
{
    // A first separator is required, since every later row refers to s1. A second is looked for in
    // a composite frame alone, and its absence is no failure: s2 then stays -1 and both positions
    // stay 0.
    const int first = find_first_separator(f.lines);
    if (first < 0) {
        print_warn_message("Warning - unable to determine 1st frame separator\n");
        return false;
    }
    f.s1 = f.lines.separators[first].graphics;
    if (f.kind != FRAME_KIND_COMPOSITE) return true;
    const int second = find_second_separator(f.lines, first);
    if (second < 0) return true;
    // References, so that the used marks land in f.lines itself, from which analyse builds the
    // separator rows next.
    Frame_Separator& a = f.lines.separators[first];
    Frame_Separator& b = f.lines.separators[second];
    frame_debug("<DEBUG> - 2nd composite frame separator graphics[%d]\n", b.graphics);
    f.s2 = b.graphics;
    f.s1_position = a.position;
    f.s2_position = b.position;
    a.used = b.used = true;
    frame_debug("<DEBUG> - sep1 = %d, sep2 = %d\n", f.s1, f.s2);
    frame_debug("<DEBUG> - sep1_pos = %f, sep2_pos = %f\n", f.s1_position, f.s2_position);
    return true;
}

void report_framed_range(Dim_Frames& f)
{
    int first = -1, last = -1;
    for (int t = 0; t < f.copy->ntext; ++t) {
        if (f.copy->text[t]->frame == nullptr) continue;
        if (first < 0) first = t;
        last = t;
    }
    frame_debug("<DEBUG> - Frames start in text[%d] and end in text[%d]\n", first, last);
    int val1 = first, val2 = last;
    // A later flagged group overwrites an earlier one: with prefix texts 0 to 1 and suffix texts 3
    // to 4 both flagged, the trace shows 3 and 4. Nothing but the trace uses these values.
    for (const auto& [flag, list] :
         {std::pair{f.before_flag, &f.before.texts}, std::pair{f.value_flag, &f.value.texts},
          std::pair{f.after_flag, &f.after.texts}}) {
        if (!flag || list->empty()) continue;
        val1 = list->front();
        val2 = list->back();
    }
    frame_debug("<DEBUG> - val1 = %d, val2 = %d\n", val1, val2);
}

void tidy_appended_texts(Dim_Frames& f)
{
    // The counter is tested and not the flag, because a GD&T character alone can raise the flag
    // without the pass having given a range.
    if (f.before_pass.counter != 0)
        tidy_framed_group(f.copy, Frame_Text_Group::before, f.before_pass.range);
    if (f.after_pass.counter != 0)
        tidy_framed_group(f.copy, Frame_Text_Group::after, f.after_pass.range);
}

// No text frame to copy means no frame to write: the caller's fallback.
bool ensure_template(Dim_Frames& f)
{
    if (f.frame_template == nullptr) {
        const int first = first_framed_text(f.copy);
        if (first >= 0) f.frame_template = make_frame_template(f.copy->text[first]->frame);
        frame_debug("<DEBUG> - No. of GDT type chars = %d\n", static_cast<int>(f.gdt.size()));
        frame_debug("<DEBUG> - 1st text value at pos %d\n", f.first_value);
    }
    return f.frame_template != nullptr;
}

// ---- step 18: the separator assignment

// The range a text is assigned in; false when its group has no framed text.
bool choose_range(Dim_Frames& f, int t)
{
    // A value or other text leaves f.current as it was, so it is assigned in the range of the
    // appended text before it. With a framed prefix at text 0 and a value at text 1, the value
    // continues the prefix's range.
    switch (frame_text_group(f.copy->text[t]->text_type)) {
    case Frame_Text_Group::before:
        if (f.before_pass.counter == 0) return false;
        f.current = f.before_pass.range;
        return true;
    case Frame_Text_Group::after:
        if (f.after_pass.counter == 0) return false;
        f.current = f.after_pass.range;
        return true;
    default: return true;
    }
}

void open_range(Dim_Frames& f, int t)
{
    // Each range starts again at the top row; without this a suffix would begin on the row where
    // the prefix ended.
    f.row = 0;
    Gco_char_block2* text = f.copy->text[t];
    if (text->frame != nullptr) {
        frame_debug("<DEBUG> - a frame at 1st frame val - OK\n");
        return;
    }
    print_warn_message("Warning - need a frame at 1st frame val\n");
    const int first = first_framed_text(f.copy);
    // A frame still present on the copy is preferred as the source; the template serves when no
    // text has one.
    const GCO_Text_Frame* source = first >= 0 ? f.copy->text[first]->frame : f.frame_template;
    text->frame = preprocess_dim_frames(source);
}

// A composite frame's first text: its first framed sub-text opens the frame at S1, its last
// sub-text ends the first cell at S2. False for the sub-texts in between.
bool open_composite(Dim_Frames& f, int t, int v)
{
    Gco_char_block2* text = f.copy->text[t];
    const GCO_Text_Frame* source = text->frame != nullptr ? text->frame : f.frame_template;
    // Tested before the last sub-text, so with a single sub-text at index 0 only S1 is written.
    // With three sub-texts and first_stxt 0, sub-text 0 gets S1, sub-text 1 goes on to the
    // ordinary assignment, and sub-text 2 puts S2 on the text's frame.
    if (v == f.current.first_stxt) {
        frame_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, v);
        give_frame(&text->stxt[v]->frame, source, {f.s1});
        return true;
    }
    if (v != text->nstxt - 1) return false;
    frame_debug("<DEBUG> - inserting sep into txt[%d]          \n", t);
    if (text->frame != nullptr)
        set_frame_list(text->frame, {f.s2});
    else
        give_frame(&text->frame, source, {f.s2});
    return true;
}

// Gives the frame the entries, as a copy of the template when there is none yet.
void list_or_give(GCO_Text_Frame** holder, const GCO_Text_Frame* frame_template,
                  std::initializer_list<int> entries)
{
    if (*holder == nullptr)
        give_frame(holder, frame_template, entries);
    else
        set_frame_list(*holder, entries);
}

void note_row_change(Dim_Frames& f, int t, int v)
{
    Gco_char_block2* text = f.copy->text[t];
    // A break inside a text is written on the sub-text that starts the row, with S1. A break at a
    // text's first sub-text is written on the text before it, as that row's last separator entered
    // twice. Text 0 has no predecessor, so nothing is written for it, but the change is still
    // noted.
    if (v != 0) {
        frame_debug("<DEBUG> - new frame row after text[%d], stxt[%d]\n", t, v);
        list_or_give(&text->stxt[v]->frame, f.frame_template, {f.s1});
        frame_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, v);
    } else if (t > 0) {
        frame_debug("<DEBUG> - new frame row after text[%d]\n", t - 1);
        Gco_char_block2* previous = f.copy->text[t - 1];
        if (previous->frame == nullptr) frame_debug("<DEBUG> - No frame on text[%d]\n", t - 1);
        // f.row is still the row being left here, which is why check_new_row advances it only
        // after this call.
        const int last = last_separator_of_row(f.rows, f.row);
        list_or_give(&previous->frame, f.frame_template, {last, last});
    }
    f.row_change = true;
}

// Moves down the rows to the sub-text's; a row above the current one holds the row at the last.
void check_new_row(Dim_Frames& f, int t, int v, double line)
{
    // The bound guarantees an end whatever next_frame_row returns. With three rows, a sub-text on
    // row 2 and the current row 0, stepping one row at a time notes two changes and then stops. A
    // sub-text on row 0 while the current row is 1 moves on to row 2 and stays there.
    for (int k = 0; k < static_cast<int>(f.lines.coordinates.size()); ++k) {
        const int row = frame_row_of(f.lines, line);
        if (row == f.row || f.row >= f.lines.rows() - 1) return;
        note_row_change(f, t, v);
        f.row = next_frame_row(f.lines, f.row);
    }
}

void take_separator(Dim_Frames& f, int t, int v, double run, double width)
{
    if (f.row < 0 || f.row >= static_cast<int>(f.rows.size())) return;
    Gco_char_block2* text = f.copy->text[t];
    for (Row_Separator& s : f.rows[f.row]) {
        // The separator must lie at or before the sub-text's origin, no further off than the
        // sub-text's width. For a separator at 10 and a width of 6, an origin at 14 takes it (4),
        // while 9 (-1) and 17 (7) do not.
        const double d = run - s.position;
        if (s.used || d < 0 || d > width) continue;
        // At the first sub-text after a row change the separator is used up without being written,
        // as the previous text's frame already marks the boundary. For a later sub-text,
        // note_row_change has already given it a frame, so the null test keeps that one.
        if (!f.row_change || v != 0) {
            if (text->stxt[v]->frame == nullptr) {
                give_frame(&text->stxt[v]->frame, f.frame_template, {s.graphics});
                frame_debug("<DEBUG> - inserting sep into txt[%d], stxt[%d]\n", t, v);
            }
            // The sub-text now carries the separator, so the text's own frame goes. If the next
            // text starts a new row, note_row_change gives this text a frame again, which works
            // because texts are handled in order.
            if (text->frame != nullptr) {
                frame_debug("<DEBUG> - freeing text[%d]->frame\n", t);
                free_text_frame(&text->frame);
            }
        } else {
            f.row_change = false;
        }
        // Marked through the reference, so a later sub-text cannot take the same separator again.
        s.used = true;
        return;
    }
}

void assign_subtext(Dim_Frames& f, int t, int v)
{
    const GCO_Dim2_Subtext* sub = f.copy->text[t]->stxt[v];
    // An estimate from the character count: 4 characters of width 2.5 give 10. It is the reach
    // within which take_separator looks back for a separator.
    const double width = sub->string->nchars * sub->params.width;
    frame_debug("<DEBUG> - txt[%d], stxt[%d], new width = %f\n", t, v, width);
    const double run = run_coordinate(sub->origin, f.axis);
    const double line = line_coordinate(sub->origin, f.axis);
    frame_debug("<DEBUG> - text[%d], stxt[%d], xpos=%f, ypos=%f\n", t, v, run, line);
    // A negative row means that the sub-text's line is outside the frame's rows; it is left as it
    // is and the current row does not move.
    if (frame_row_of(f.lines, line) < 0) return;
    if (f.kind == FRAME_KIND_COMPOSITE && t == f.current.first_text && open_composite(f, t, v))
        return;
    // A row change speaks for the sub-text where it happened only: carried on, it would take
    // the separator from a later text's first cell.
    f.row_change = false;
    // Must run before take_separator, which searches the row and reads the row_change flag that
    // this call sets.
    check_new_row(f, t, v, line);
    take_separator(f, t, v, run, width);
}

void assign_separators(Dim_Frames& f)
{
    f.row = 0;
    f.row_change = false;
    f.current = Frame_Text_Range{};
    for (int t = 0; t < f.copy->ntext; ++t) {
        // choose_range has to be called first, since it may replace the range whose first_text is
        // compared next. There is no test against last_text here; texts past it are sorted out by
        // the row and separator tests.
        if (!choose_range(f, t) || t < f.current.first_text) continue;
        if (t == f.current.first_text) open_range(f, t);
        for (int v = 0; v < f.copy->text[t]->nstxt; ++v) assign_subtext(f, t, v);
    }
}

// ---- steps 19 and 20

void harmonise_fonts(Dim_Frames& f)
{
    if (!nx_write_environment.set_frame_font_to_def) return;
    int first = -1, last = -1;
    // Without a framed text there is no span to set, and the fonts are left alone.
    if (!framed_text_span(f.copy, &first, &last)) return;
    int font = 0;
    // Guarded by has_value because first_value is 0 when there is no value text; text 0 is then
    // used through the second branch.
    const Gco_char_block2* value = f.has_value ? f.copy->text[f.first_value] : nullptr;
    if (value != nullptr && value->nstxt > 0) {
        font = value->stxt[0]->params.font_id;
        if (font == FRAME_FONT_UNSET) font = FRAME_FONT_DEFAULT;
        frame_debug("<DEBUG> - Font id at 1st dim text val (%d) is %d\n", f.first_value, font);
    } else if (f.copy->text[0]->nstxt > 0) {
        font = f.copy->text[0]->stxt[0]->params.font_id;
        frame_debug("<DEBUG> - Font id set to text[0] font id (%d)\n", font);
    } else {
        return;
    }
    set_span_font(f.copy, first, last, font);
}

// The order matters: the box and text lists come before the passes, the passes before the kind,
// and the separators before their rows. A failure can come after the copy has been changed, since
// tidying and assignment work on it directly.
int analyse(Dim_Frames& f)
{
    run_all_pass(f);
    scan_texts(f);
    collect_line_positions(f);
    gather_frame_lines(f);
    run_appended_passes(f);
    classify_gdt(f);
    sort_lines_and_decide(f);
    clean_composite_gdt(f);
    if (!find_separators(f)) return FRAME_ANALYSIS_FAILED;
    f.rows = build_separator_rows(f.lines, f.s1_position);
    print_separator_rows(f.rows);
    report_framed_range(f);
    tidy_appended_texts(f);
    if (!ensure_template(f)) {
        print_warn_message("Warning - no text frame to copy, frames left to the dimension\n");
        return FRAME_ANALYSIS_FAILED;
    }
    assign_separators(f);
    // No range was ever chosen, so no text is known after which the frame could be closed.
    if (f.current.last_text < 0) {
        print_warn_message("Warning - no framed appended text, frame not completed\n");
        return FRAME_ANALYSIS_FAILED;
    }
    // Uses the range chosen last: when both a framed prefix and, after it, a framed suffix exist,
    // the frame is completed at the suffix's last text. It follows the assignment because it needs
    // the final range.
    complete_frame(f.copy, f.current.last_text, f.frame_template, f.rows);
    harmonise_fonts(f);
    return 0;
}

} // namespace

// A result of 0 does not promise a copy: the caller must also test *copy for null. On failure
// *copy may still hold a partly rewritten copy, which stays with the caller to release. The kind
// and line count are written only when the analysis succeeds.
int resolve_dim2_text_frames(const GCO_Dimension2* dimension, GCO_Dimension2** copy,
                             int* frame_kind, int* frame_line_count, int frame_lines)
{
    // Cleared before the other arguments are checked, so that a caller with a valid pointer never
    // reads an old value after an early return.
    if (copy != nullptr) *copy = nullptr;
    if (copy == nullptr || frame_kind == nullptr || frame_line_count == nullptr ||
        !frame_record_usable(dimension))
        return FRAME_ANALYSIS_FAILED;
    Dim_Frames f;
    // The usable check above has to come first, as text[0] is read here. An angle that gives no
    // line axis ends without a copy and without an error.
    if (!frame_line_axis(dimension->text[0]->params.base_angle, &f.axis)) return 0;
    // The cast only fits the parameter type of copy_dimension2; the steps below work on the copy.
    GCO_Dimension2* given = const_cast<GCO_Dimension2*>(dimension);
    *copy = copy_dimension2(&given);
    if (*copy == nullptr) {
        print_error_message("Error - no memory for the copy of the framed dimension\n");
        return FRAME_ANALYSIS_FAILED;
    }
    f.copy = *copy;
    f.frame_lines = frame_lines;
    const int result = analyse(f);
    if (result != 0) return result;
    *frame_kind = f.kind;
    *frame_line_count = f.line_count;
    return 0;
}
