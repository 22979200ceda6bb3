// The segments of a pipe element, walked once along the ring of its segments.
#pragma once

#include <vector>

// The segments of the pipe (CATIA id n) in the order next_pipe_segment_v4
// gives them; for a pipe that is one curve segment, the pipe itself. The
// status count_pipe_segments_v4 reports: 0, 3001 or a walk status + 1000.
// graphics (when given): each segment's graphic element, as next_pipe_segment_v4
// gives it (0 when none).
int list_pipe_segments_v4(const int* model, int n, std::vector<int>* segments,
                          std::vector<int>* graphics = nullptr);

// lmat of a pipe: 4 per segment + 1, plus each segment's number of geometry
// values; 0 on any error. The pipe is classified once, not once per segment.
long long pipe_value_count_v4(const int* model, int n);
