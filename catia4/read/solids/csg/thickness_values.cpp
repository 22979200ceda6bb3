/*
 * Reads thickness and shell values by byte offset from a primitive's characteristics sub-record. A
 * caller gets the count from girsec, sizes its arrays by it and hands the same count to girseg.
 * Each call reads the sub-record afresh and checks its length before taking a value.
 */
#include "catia4/read/solids/csg/thickness_values.h"

#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"

namespace {
// Offset i starts at 32 + 24 * i: the third, i = 2, fills bytes 80 to 87.
constexpr int COUNT_BYTE = 18, FIRST_OFFSET = 32, OFFSET_STRIDE = 24;
constexpr int SHELL_OFFSET = 24, SHELL_OFFSET2 = 32, SHELL_STACK = 42;
constexpr int NO_STACK = -1;
} // namespace

void girsec(const int*, const int* primitive, int* nbcst, int* status)
{
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(*primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    *status = s.holds(COUNT_BYTE, 2) ? 0 : 1;
    // On failure nbcst keeps the caller's value.
    if (*status == 0) *nbcst = s.i16(COUNT_BYTE);
}

void girseg(const int*, const int* primitive, const int* nbcst, int* propagation, double* offsets,
            int* stacks, int* status)
{
    *propagation = 1;
    const int n = *nbcst;
    // Only the first stack number is written, and none when the count is 0.
    if (n >= 1) stacks[0] = NO_STACK;
    for (int i = 0; i < n; ++i) offsets[i] = 0;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(*primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    if (!s.holds(COUNT_BYTE, 2) || s.i16(COUNT_BYTE) != n) {
        *status = 1;
        return;
    }
    *status = 0;
    for (int i = 0; i < n; ++i) {
        const long long at = FIRST_OFFSET + static_cast<long long>(OFFSET_STRIDE) * i;
        if (!s.holds(at, 8)) {
            *status = 1;
            return;
        }
        // Offsets read before a failing one stay set; the rest remain 0.
        offsets[i] = s.real(at);
    }
}

void get_shell_values_v4(const int*, const int* primitive, const int*, double* offset,
                         double* offset2, const int*, int* stack, const int*, const int*,
                         int* status)
{
    *offset = 1.0;
    *offset2 = 0.0;
    *stack = 0;
    Csg_Subrecord_V4 s;
    read_csg_subrecord_v4(*primitive, CSG_SUB_CHARACTERISTICS, 1, &s);
    // The stack number lies last, so 44 bytes cover all three values.
    if (!s.holds(0, SHELL_STACK + 2)) {
        *status = 1;
        return;
    }
    *offset = s.real(SHELL_OFFSET);
    *offset2 = s.real(SHELL_OFFSET2);
    *stack = s.i16(SHELL_STACK);
    *status = 0;
}
