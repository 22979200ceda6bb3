// The texts of an ANSI distance dimension, placed in the frame of their view:
// the dimension line is broken around them, or an extension segment of it
// stops at their box; then they are centred where that was decided and turned
// to read level in the view.
#pragma once

struct Dim_Table;

// points: the symbol points (x, y each; the first two end the first
// dimension line), point_count of them. segments: segment_count extension
// segments (start x, y, end x, y each), clipped in place. breaks: the two
// break points (x, y each) when the line is broken. b: the view angle in
// radians. The line count is not used. Returns 0.
int place_ansi_dim_text(Dim_Table& txt, int line_count, const double* points, double breaks[4],
                        int segment_count, double* segments, int point_count, double b);
