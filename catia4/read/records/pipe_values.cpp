#include "catia4/read/records/pipe_values.h"

#include "catia4/read/reader_codes.h"

// The pipe segment readers are not built yet. Until they are, every segment
// answers as one whose record holds no geometry sub-record (1105), so that a
// pipe is reported as unreadable instead of being read with made-up values.
namespace {
constexpr int SEGMENT_WITHOUT_GEOMETRY = V4_SEGMENT_WITHOUT_GEOMETRY;
}

void read_pipe_values_v4(const int*, unsigned char*, int* ier)
{
    *ier = SEGMENT_WITHOUT_GEOMETRY;
}

void get_pipe_segment_size_v4(const int*, const int*, const int*, int* size, int* ier)
{
    *size = 0;
    *ier = SEGMENT_WITHOUT_GEOMETRY;
}
