// The values of thickness and shell primitives (their sub-record 14), read
// as the emulated CATIA interface gives them.
#pragma once

// The number of thickness constraints; status 0, or 1 when the sub-record
// cannot be read.
void girsec(const int* setting, const int* primitive, int* nbcst, int* status);
// The propagation (1), nbcst offsets and stack numbers (the first -1: no
// stacks); status 1 when the sub-record cannot be read, its count differs
// from nbcst or an offset lies outside it.
void girseg(const int* setting, const int* primitive, const int* nbcst, int* propagation,
            double* offsets, int* stacks, int* status);
// The shell's offset (1.0 when not read), second offset (0), stack number
// (0); status 1 when the sub-record cannot be read, else 0.
void get_shell_values_v4(const int* model, const int* primitive, const int* unused1, double* offset,
                         double* offset2, const int* unused2, int* stack, const int* unused3,
                         const int* unused4, int* status);
