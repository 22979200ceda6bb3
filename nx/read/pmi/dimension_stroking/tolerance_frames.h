// The four lines of a basic tolerance box and the six of the dual brackets among a stroked
// dimension's graphics (roles 8 "basic tol" and 7 "dual bracket", lines only), found and moved
// onto the texts once the dimension faces its view and its texts were laid out again.
//
// Index lists are malloc'd int arrays that belong to the caller, filled from the last graphic
// backwards (the highest index first); a finder that finds nothing leaves the list null. Boxes
// are eight doubles, corners (xmin, ymin), (xmax, ymin), (xmin, ymax), (xmax, ymax).
#pragma once

struct GCO_Dimension2;
struct UF_DRF_draft_aid_text_info_s;

constexpr int BASIC_TOL_LINES = 4;
constexpr int DUAL_BRACKET_LINES = 6;
constexpr int TOL_FRAME_BOX_VALUES = 8;

// The dimension2's line graphics of role dual bracket (basic tol): 1 with *count and *list when
// at least one was found, 0 with count 0 and no list when none, -1 with its error line for a
// record without graphics or when memory runs out (nothing handed out).
int find_dual_bracket_graphics(const GCO_Dimension2* dimension2, int* count, int** list);
int find_basic_tol_graphics(const GCO_Dimension2* dimension2, int* count, int** list);

// The box of the four listed basic tolerance lines: 0; -1 with its error line for another count,
// too few graphics, an index outside the graphics or a graphic that is no basic tol line.
int basic_tol_box_extents(const GCO_Dimension2* dimension2, int count, const int* list,
                          double box[TOL_FRAME_BOX_VALUES]);
// Moves the four listed basic tolerance lines onto the reference text (the last of type 5 in
// NX's order, else of type 1, else of type 2) when they no longer span the text box (length,
// height). 0; -1 with its error line as basic_tol_box_extents', or without a reference text.
int reposition_basic_tol_lines(GCO_Dimension2* dimension2,
                               const UF_DRF_draft_aid_text_info_s* texts, int ntexts,
                               double box_length, double box_height, int count, const int* list);
// Moves the six listed dual bracket lines onto the dual text (texts[dual_text], which must exist)
// in x with the X flip, in y with the Y flip. 0; -1 with its error line for another count, too
// few graphics, no texts or a negative dual text, an index outside the graphics or a graphic that
// is no dual bracket line. Every check is made before any line moves: a refused call moves none.
// Extents are measured from the lines themselves (a box far out is never clipped to the running
// extremes' start values).
int reposition_dual_brackets(GCO_Dimension2* dimension2, int x_flip, int y_flip,
                             const UF_DRF_draft_aid_text_info_s* texts, int dual_text, int count,
                             const int* list);
