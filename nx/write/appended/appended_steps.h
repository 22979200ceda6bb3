// What the two appended-text line builders share: appends to one line of a location's table (so
// that only that line's length limits them), the separator test of the frame text rules, a
// sub-text's characters, and the warning of a location out of lines.
#pragma once

#include "nx/write/frames/frame_text.h"

struct GCO_Dim2_Subtext;

inline constexpr const char* APPENDED_LINES_FULL =
    "Warning TEXT ignored - for associative Dimension\n";

// The piece onto the line (an empty piece is appended as nothing): append_fixed_text_row's
// result on a table of that one line.
int appended_append(char lines[][TEXT_ROW_SIZE], int line, const char* piece);
// Whether the line is longer than a separator and ends with one.
bool appended_ends_with_separator(char lines[][TEXT_ROW_SIZE], int line);
// The NX text of each of the sub-text's characters onto the line, the rest skipped after a
// refused append.
void appended_append_chars(char lines[][TEXT_ROW_SIZE], int line, const GCO_Dim2_Subtext& s);
