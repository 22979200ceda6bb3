// A framed text drawn by line graphics (a feature control frame, say) reaches the model as texts
// whose frames are of type "Use graphics"; NX draws a frame from control codes in the text. The
// frame analysis works on a deep copy of the dimension2 and turns the drawn frame into what the
// frame text writers need: which texts lie inside the frame box, whether the frame is single (all
// separators of one length) or composite (two lengths), its rows, and frame lists rewritten so
// that each sub-text frame names the separator before its sub-text and each text frame says
// whether a row or the whole frame ends after it (FRAME_LIST_* entries).
#pragma once

struct GCO_Dimension2;
struct GCO_Text_Frame;

// What a rewritten frame list's length says downstream.
constexpr int FRAME_LIST_SEPARATOR = 1; // a separator (cell boundary) before or after the text
constexpr int FRAME_LIST_ROW_END = 2;   // the row's last separator twice: a row ends after it
constexpr int FRAME_LIST_FRAME_END = 3; // one separator three times: the frame ends after it

// The frame kinds the analysis reports.
constexpr int FRAME_KIND_SINGLE = 1;
constexpr int FRAME_KIND_COMPOSITE = 2;

// Result of either variant when no first frame separator exists (and, for labels, when frame rows
// and value lines disagree): the caller gives up the copy and falls back.
constexpr int FRAME_ANALYSIS_FAILED = 99;

// The box of graphics: the smallest values start here, the largest at FRAME_BOX_START_MAX.
constexpr double FRAME_BOX_START_MIN = 100000.0;
constexpr double FRAME_BOX_START_MAX = 0.0;
// get_dim2_graphics_box when no graphic matches.
constexpr int GRAPHICS_BOX_EMPTY = 1;
// Two line coordinates (or lengths, or positions) within this are one.
constexpr double FRAME_COORD_TOL = 0.001;
// A frame line whose run coordinates agree within this runs across the text: a separator.
constexpr double FRAME_SEPARATOR_TOL = 1e-4;
// The GD&T characters among the character codes.
constexpr int FRAME_GDT_CHAR_FIRST = 150;
constexpr int FRAME_GDT_CHAR_LAST = 165;
// The font a frame takes in place of "no font" when fonts are harmonised.
constexpr int FRAME_FONT_UNSET = -1;
constexpr int FRAME_FONT_DEFAULT = 1;

// Both variants: the dimension is never changed. With text 0 at neither 0 nor 90 degrees: 0, no
// copy (*copy null), the outputs as they were. Otherwise *copy is a deep copy (the caller's from
// then on, whatever the result) on which the analysis ran: 0 with the frame kind and frame line
// count; FRAME_ANALYSIS_FAILED (copy still handed out). frame_lines is the caller's count of
// frame and separator line graphics, which sizes the work lists; the lists are sized from the
// counts they hold, so a damaged record cannot run past them. A record the analysis cannot work
// on (no text list, a missing entry) is FRAME_ANALYSIS_FAILED too.
// For dimensions with appended texts (the associative writers).
int resolve_dim2_text_frames(const GCO_Dimension2* dimension, GCO_Dimension2** copy,
                             int* frame_kind, int* frame_line_count, int frame_lines);
// For labels.
int resolve_label_text_frames(const GCO_Dimension2* dimension, GCO_Dimension2** copy,
                              int* frame_kind, int* frame_line_count, int frame_lines);

// The box of the start and end points of every graphic of that type and sub-type: 0; 1 and four
// zeros when there is none. The smallest values start at 100000, the largest at 0.
int get_dim2_graphics_box(const GCO_Dimension2* dimension, double* min_x, double* min_y,
                          double* max_x, double* max_y, int type, int sub_type);

// A deep copy of a frame (its graphics list copied, none for ngraphics 0 or less); null for null.
// No memory: "Error from malloc (frame_copy)\n", code 1 reported, null; for the list "Error from
// malloc (frame->graphics)\n", code 1, the copy with an empty list.
GCO_Text_Frame* preprocess_dim_frames(const GCO_Text_Frame* frame);
