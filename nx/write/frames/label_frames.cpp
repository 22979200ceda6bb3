// The frame analysis of labels. A label's texts are retyped around the frame first (texts inside
// it become its value texts), the GD&T text is put first, and the frame kind follows from how
// many text lines the frame rows hold; separators then go to value texts only.
#include <algorithm>
#include <cmath>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_analysis_steps.h"
#include "nx/write/frames/label_frame_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

using label_frames::Label_Groups;
using label_frames::Label_Work;

namespace {

bool debug_on()
{
    return nx_write_environment.debug;
}

bool is_value(const Gco_char_block2* text)
{
    return text->text_type == TEXT_KIND_VALUE;
}

void replace_template(Label_Work* w, const GCO_Text_Frame* frame)
{
    GCO_Text_Frame* made = make_frame_template(frame);
    if (made == nullptr) return;
    free_text_frame(&w->frame_template);
    w->frame_template = made;
}

void debug_list(const char* head, const std::vector<double>& values)
{
    if (!debug_on()) return;
    if (head[0] != '\0') print_debug_message("%s", head);
    for (double v : values) print_debug_message("%f ", v);
    print_debug_message("\n");
}

int count_of(const std::vector<double>& list)
{
    return static_cast<int>(list.size());
}

// Text indices of the group's pass ranges follow the texts when one is removed or moved.
template <class Remap>
void remap_pass_ranges(Label_Work* w, Remap remap)
{
    for (Frame_Pass* pass : {&w->before_pass, &w->after_pass}) {
        pass->range.first_text = remap(pass->range.first_text);
        pass->range.last_text = remap(pass->range.last_text);
    }
}

// The value lines again after texts were removed, moved or retyped, sorted.
void recompute_value_lines(Label_Work* w)
{
    w->value_lines = get_text_line_positions(w->copy, w->axis, Frame_Text_Group::value);
    std::sort(w->value_lines.begin(), w->value_lines.end());
    frame_debug("<DEBUG> - No of different xy lines of value txt = %d\n", count_of(w->value_lines));
    debug_list("<DEBUG> -  text pos = ", w->value_lines);
}

// Removes the value texts holding only blanks and brings the scan up to date; how many went.
int remove_blank_values(Label_Work* w)
{
    std::vector<int> removed;
    const int count = label_frames::remove_blank_value_texts(w->copy, &removed);
    if (count == 0) return 0;
    for (int r : removed) {
        remap_pass_ranges(w, [r](int i) { return label_frames::index_after_removal(i, r); });
    }
    w->groups = label_frames::scan_label_groups(w->copy, false);
    recompute_value_lines(w);
    return count;
}

// ---- the steps, in order

// The line axis and the copy; false with *result set when the analysis stops here.
bool start_copy(const GCO_Dimension2* dimension, GCO_Dimension2** copy, Label_Work* w, int* result)
{
    *result = FRAME_ANALYSIS_FAILED;
    if (!frame_record_usable(dimension)) return false;
    if (!frame_line_axis(dimension->text[0]->params.base_angle, &w->axis)) {
        *result = 0;
        return false;
    }
    GCO_Dimension2* holder = const_cast<GCO_Dimension2*>(dimension);
    *copy = copy_dimension2(&holder);
    if (*copy == nullptr) return false;
    w->given = dimension;
    w->copy = *copy;
    return true;
}

// The first template comes from the given texts; texts outside the frame lose their frames, and
// when that happened the texts are retyped around the frame.
void run_all_pass(Label_Work* w)
{
    const int framed = first_framed_text(w->given);
    if (framed >= 0) replace_template(w, w->given->text[framed]->frame);
    if (!frame_lines_box(w->copy, &w->box)) return;
    frame_debug("<DEBUG> - Frame min xy (%f %f), max xy (%f %f)\n", w->box.min_x, w->box.min_y,
                w->box.max_x, w->box.max_y);
    std::vector<int> all(static_cast<size_t>(w->copy->ntext));
    for (int t = 0; t < w->copy->ntext; ++t) all[static_cast<size_t>(t)] = t;
    Frame_Pass pass;
    find_texts_within_frame(w->copy, nullptr, all, w->box, &pass, "all");
    if (pass.counter == 0) return;
    const Frame_Text_Range& r = pass.range;
    frame_debug("<DEBUG> - text within frames from text[%d], stxt[%d] to text[%d], stxt[%d]\n",
                r.first_text, r.first_stxt, r.last_text, r.last_stxt);
    label_frames::retype_around_frame(w->copy, r.first_text, r.last_text);
}

void scan_texts(Label_Work* w)
{
    label_frames::choose_value_texts(w->copy);
    w->groups = label_frames::scan_label_groups(w->copy, true);
    const int framed_value = w->groups.first_framed_value;
    if (framed_value >= 0) replace_template(w, w->copy->text[framed_value]->frame);
}

void collect_geometry(Label_Work* w, int frame_lines)
{
    w->value_lines = get_text_line_positions(w->copy, w->axis, Frame_Text_Group::value);
    if (w->groups.before_subtexts > 0)
        w->before_lines = get_text_line_positions(w->copy, w->axis, Frame_Text_Group::before);
    if (w->groups.after_subtexts > 0)
        w->after_lines = get_text_line_positions(w->copy, w->axis, Frame_Text_Group::after);
    frame_debug("<DEBUG> - No of different xy lines of value txt = %d\n", count_of(w->value_lines));
    frame_debug("<DEBUG> - No of different xy lines of prefix txt = %d\n",
                count_of(w->before_lines));
    frame_debug("<DEBUG> - No of different xy lines of suffix txt = %d\n",
                count_of(w->after_lines));
    w->lines = get_frame_lines_and_separators(w->copy, w->axis, frame_lines);
    const Frame_Lines& l = w->lines;
    frame_debug("<DEBUG> - No of different xy frame lines = %d\n", count_of(l.coordinates));
    debug_list("", l.coordinates);
    frame_debug("<DEBUG> - x-min/max frame coords = %f, %f\n", l.run_min, l.run_max);
    frame_debug("<DEBUG> - No of different separator frame lines = %d\n",
                static_cast<int>(l.separators.size()));
    if (debug_on()) {
        for (const Frame_Separator& s : l.separators)
            print_debug_message("%d (len=%f),(pos=%f), ", s.graphics, s.length, s.position);
        print_debug_message("\n");
    }
    frame_debug("<DEBUG> - min_sep_len = %f, max_sep_len = %f\n", l.sep_min, l.sep_max);
}

// The before and after passes, each only when its group has a framed text.
void run_group_passes(Label_Work* w)
{
    if (w->groups.before_framed > 0) {
        w->before_pass.counter = w->groups.before_framed;
        find_texts_within_frame(w->copy, w->frame_template, w->groups.before, w->box,
                                &w->before_pass, "prefix");
    }
    if (w->groups.after_framed > 0) {
        w->after_pass.counter = w->groups.after_framed;
        find_texts_within_frame(w->copy, w->frame_template, w->groups.after, w->box, &w->after_pass,
                                "suffix");
    }
}

// A lone GD&T text in a composite frame that is not yet the first value text: empty value
// texts before it go, then it moves to the front with a frame.
void put_gdt_text_first(Label_Work* w)
{
    const Label_Groups& g = w->groups;
    const int nc = count_of(w->lines.coordinates);
    if (g.gdt.size() == 1 && w->lines.lengths_differ() && nc > 2 && g.gdt[0] != g.first_value)
        remove_blank_values(w);
    if (w->groups.gdt.size() != 1) return;
    const int from = w->groups.gdt[0];
    const int to = w->groups.first_value;
    if (from == to || from < 0 || to < 0) return;
    frame_debug("<DEBUG> - moving gdt char at text[%d] to text[%d]\n", from, to);
    label_frames::move_text_forward(w->copy, from, to);
    remap_pass_ranges(w, [from, to](int i) { return label_frames::index_after_move(i, from, to); });
    Gco_char_block2* moved = w->copy->text[to];
    if (moved->frame == nullptr && w->frame_template != nullptr) {
        give_frame(&moved->frame, w->frame_template, {0});
    } else if (moved->frame == nullptr) {
        moved->frame = preprocess_dim_frames(w->given->text[0]->frame);
        if (moved->frame != nullptr) replace_template(w, moved->frame);
    }
    w->groups = label_frames::scan_label_groups(w->copy, false);
    w->groups.gdt.assign(1, w->groups.first_value);
}

void sort_lines(Label_Work* w)
{
    std::sort(w->value_lines.begin(), w->value_lines.end());
    std::sort(w->before_lines.begin(), w->before_lines.end());
    std::sort(w->after_lines.begin(), w->after_lines.end());
    if (w->groups.before_framed > 0 || w->groups.after_framed > 0)
        print_warn_message(
            "Warning - prefix/suffix text within frame - need to re-assign text type\n");
    const std::vector<double>& flagged = w->before_pass.found  ? w->before_lines
                                         : w->after_pass.found ? w->after_lines
                                                               : w->value_lines;
    print_debug_message("nfrm_pos = %d, ntxt_pos = %d\n", count_of(w->lines.coordinates),
                        count_of(flagged));
}

bool kind_fits(Label_Work* w)
{
    return label_frames::kind_from_line_counts(count_of(w->lines.coordinates),
                                               count_of(w->value_lines), &w->kind, &w->line_count);
}

// Value texts beyond the frame are retyped and the lines counted again; in a composite frame the
// first value text's line (the tall cell) does not count as a row's line.
bool retype_outliers_and_retry(Label_Work* w)
{
    const std::vector<double>& c = w->lines.coordinates;
    if (c.empty()) return false;
    if (label_frames::retype_outlying_values(w->copy, w->axis, c.front(), c.back()) == 0)
        return false;
    w->groups = label_frames::scan_label_groups(w->copy, false);
    recompute_value_lines(w);
    const int first = w->groups.first_value;
    if (w->lines.lengths_differ() && first >= 0 && w->copy->text[first]->nstxt > 0) {
        const double l = line_coordinate(w->copy->text[first]->stxt[0]->origin, w->axis);
        std::erase_if(w->value_lines,
                      [l](double v) { return std::fabs(v - l) <= FRAME_COORD_TOL; });
        debug_list("<DEBUG> -  new text pos = ", w->value_lines);
    }
    return kind_fits(w);
}

// The frame kind from the line counts, with its two retries; false after the warning.
bool decide_kind(Label_Work* w)
{
    if (kind_fits(w) || retype_outliers_and_retry(w)) return true;
    debug_list("<DEBUG> -  text pos = ", w->value_lines);
    debug_list("<DEBUG> -  frame pos = ", w->lines.coordinates);
    if (remove_blank_values(w) > 0 && kind_fits(w)) return true;
    print_warn_message("Warning - num frame lines vs num lines of text inconsistent\n");
    debug_list("<DEBUG> -  text pos = ", w->value_lines);
    debug_list("<DEBUG> -  frame pos = ", w->lines.coordinates);
    return false;
}

// A composite frame's GD&T text loses its blanks (only the first GD&T entry's text).
void clean_gdt_text(Label_Work* w)
{
    if (w->kind != FRAME_KIND_COMPOSITE) {
        frame_debug("<DEBUG> -  Frame is type 'single' with %d lines\n", w->line_count);
        if (w->lines.lengths_differ())
            frame_debug("Warning - more than one length of separator, and non composite\n");
        return;
    }
    frame_debug("<DEBUG> -  Frame is type 'composite'\n");
    frame_debug("<DEBUG> - checking gdt nstxt\n");
    if (!w->groups.gdt.empty()) clean_gdt_text_blanks(w->copy, w->groups.gdt[0]);
}

// The first separator and, in a composite frame, the second; false after the warning.
bool find_separators(Label_Work* w)
{
    std::vector<Frame_Separator>& seps = w->lines.separators;
    const int first = find_first_separator(w->lines);
    if (first < 0) {
        print_warn_message("Warning - unable to determine 1st frame separator\n");
        return false;
    }
    w->first_separator = seps[static_cast<size_t>(first)].graphics;
    if (w->kind != FRAME_KIND_COMPOSITE) return true;
    const int second = find_second_separator(w->lines, first);
    if (second < 0) return true;
    Frame_Separator& s1 = seps[static_cast<size_t>(first)];
    Frame_Separator& s2 = seps[static_cast<size_t>(second)];
    frame_debug("<DEBUG> - 2nd composite frame separator graphics[%d]\n", s2.graphics);
    w->second_separator = s2.graphics;
    w->first_position = s1.position;
    s1.used = s2.used = true;
    frame_debug("<DEBUG> - sep1 = %d, sep2 = %d\n", s1.graphics, s2.graphics);
    frame_debug("<DEBUG> - sep1_pos = %f, sep2_pos = %f\n", s1.position, s2.position);
    return true;
}

// The framed value texts' range for the record, and the framed appended texts lose blanks.
void tidy_framed_texts(Label_Work* w)
{
    int first = -1;
    int last = -1;
    for (int t = 0; t < w->copy->ntext; ++t) {
        if (!is_value(w->copy->text[t]) || w->copy->text[t]->frame == nullptr) continue;
        if (first < 0) first = t;
        last = t;
    }
    frame_debug("<DEBUG> - Frames start in text[%d] and end in text[%d]\n", first, last);
    frame_debug("<DEBUG> - val1 = %d, val2 = %d\n", w->groups.first_value, w->groups.last_value);
    if (w->groups.before_framed > 0)
        tidy_framed_group(w->copy, Frame_Text_Group::before, w->before_pass.range);
    if (w->groups.after_framed > 0)
        tidy_framed_group(w->copy, Frame_Text_Group::after, w->after_pass.range);
}

// A template from the first framed value text when none exists; false when none can be made.
bool ensure_template(Label_Work* w)
{
    if (w->frame_template != nullptr) return true;
    const int framed = w->groups.first_framed_value;
    if (framed >= 0) replace_template(w, w->copy->text[framed]->frame);
    frame_debug("<DEBUG> - No. of GDT type chars = %d\n", static_cast<int>(w->groups.gdt.size()));
    frame_debug("<DEBUG> - 1st text value at pos %d\n", w->groups.first_value);
    return w->frame_template != nullptr;
}

// With KW_SET_FRAME_FONT_TO_DEF the framed texts take text 0's font (none given: the default).
void harmonise_fonts(Label_Work* w)
{
    GCO_Dimension2* copy = w->copy;
    if (!nx_write_environment.set_frame_font_to_def || copy->text[0]->nstxt <= 0) return;
    int font = copy->text[0]->stxt[0]->params.font_id;
    if (font == FRAME_FONT_UNSET) font = FRAME_FONT_DEFAULT;
    int first = -1;
    int last = -1;
    if (framed_text_span(copy, &first, &last)) set_span_font(copy, first, last, font);
}

// Steps after the copy exists; the result.
int analyse_label(Label_Work* w, int frame_lines)
{
    run_all_pass(w);
    scan_texts(w);
    collect_geometry(w, frame_lines);
    run_group_passes(w);
    put_gdt_text_first(w);
    sort_lines(w);
    if (!decide_kind(w)) return FRAME_ANALYSIS_FAILED;
    clean_gdt_text(w);
    if (!find_separators(w)) return FRAME_ANALYSIS_FAILED;
    w->rows = build_separator_rows(w->lines, w->first_position);
    print_separator_rows(w->rows);
    tidy_framed_texts(w);
    if (!ensure_template(w)) {
        print_warn_message("Warning - no framed value text to take the frame from\n");
        return FRAME_ANALYSIS_FAILED;
    }
    label_frames::assign_value_separators(w);
    complete_frame(w->copy, w->groups.last_value, w->frame_template, w->rows);
    harmonise_fonts(w);
    return 0;
}

} // namespace

int resolve_label_text_frames(const GCO_Dimension2* dimension, GCO_Dimension2** copy,
                              int* frame_kind, int* frame_line_count, int frame_lines)
{
    if (copy == nullptr) return FRAME_ANALYSIS_FAILED;
    *copy = nullptr;
    Label_Work w;
    int result = 0;
    if (!start_copy(dimension, copy, &w, &result)) return result;
    result = analyse_label(&w, frame_lines);
    if (result != 0) return result;
    if (frame_kind != nullptr) *frame_kind = w.kind;
    if (frame_line_count != nullptr) *frame_line_count = w.line_count;
    return 0;
}
