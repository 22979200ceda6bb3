// The working state of the dimension consistency check, shared by its steps: the per-dimension
// state (process-wide, reset at the start of each check), the per-text parameter table, and the
// report writer. A report is one modification of the dimension: a line "<ERR-DIM2> : " + text on
// the debug channel, counted.
#pragma once

struct GCO_Dimension2;

// Dimension kinds that make a dimension2 a true dimension (with at least one such text).
constexpr int TRUE_DIM_KINDS[] = {0, 1, 2, 3, 10};

struct Dim_Check_State {
    double dim_extents[4][2]; // corners 1 (x0,y0), 2 (x1,y0), 3 (x0,y1), 4 (x1,y1)
    int dim_ext_found;
    int frame_ext_found;
    double box_min[3], box_max[3];
    double ext_width, ext_height;
    double base_angle;
    int rotated;
    int angle_from_graphics;
    int true_dim;
    // Index of the last text in each role; -1 for none.
    int value_text, simple_text, prefix_text, suffix_text, tol_text, above_text, below_text;
    // Texts found in each role; classified = value + simple + above + below.
    int value_count, simple_count, prefix_count, suffix_count, tol_count, above_count, below_count,
        classified;
    int tol_mask; // 1 per upper tolerance text, 2 per lower
    int value_lines, prefix_lines, suffix_lines, above_lines, below_lines, extra_lines, total_lines;
    double half_gap, below_offset, prefix_width, tol_width, saved_line_spacing;
    int framed;
    // Indices of the framed texts, in order.
    int nframed;
    int framed_capacity;
    int* framed_texts;
};

extern Dim_Check_State dim_check_state;

// Every field 0, the role indices -1; the framed list released.
void reset_dim_check_state(Dim_Check_State* state);
// Appends a text index to the framed list. 0, or -1 when memory runs out.
int add_framed_text(Dim_Check_State* state, int text);

struct Dim2_Text_Param {
    double height;
    double width;
    double line_spacing;
    double inter_char_spacing;
    double base_angle;
    double origin[3];
    int colour;
    int is_stxt;
    int err_stxt;
    int stxt_frame;
    int characteristic;
    int tot_chars;
    int tot_chars_actual;
    int err_text;
    int text_frame;
    int nl_char;
    int tol_val;
    int tol_type;
    char tol_show;
    char justification, vjustification, horiz_just, proportional, mirror, direction;
};

// Writes "<ERR-DIM2> : " + text + a line end on the debug channel and adds 1 to *count.
void report_dim2_error(const char* text, int* count);
// Entry index of the table to its initial values: is_stxt 1, every character ' ', the rest 0.
void init_text_param(Dim2_Text_Param* table, int index);
// The sub-text list of every text without sub-texts set to null. 1 when any changed, else 0.
int clear_empty_stxt_lists(GCO_Dimension2* d);
// The table dumped on the debug channel.
void print_text_params(int gco_id, const Dim2_Text_Param* table, int ntext);
