// The kernel's interface parameters 12 (attached geometry not checked against its neighbours) and
// 10 (geometry checked for self-intersection) switched while faces get their geometry with the
// checker off (`nocheck`), and set back afterwards. Every builder that attaches geometry under
// `nocheck` uses this one pair; each writes its own message from the two kernel codes.
#pragma once

#include "platform/kernel/kernel_tokens.h"

// The values the parameters take while `nocheck` is on.
constexpr int NOCHECK_ATTACH_LENIENT = 1; // parameter KI_param_attach_lenient (12)
constexpr int NOCHECK_SELF_INT_CHECK = 0; // parameter KI_param_self_int_check (10)

struct Nocheck_Parameters {
    int saved12;  // the value read of parameter 12
    int saved10;  // the value read of parameter 10
    bool applied; // both reads succeeded: the saved values are to be put back
};

// While `nocheck` is on: reads 12 and 10 (OUINTP); when both reads succeed, sets them to 1 and 0
// (SEINTP) and marks the state applied. *code12 and *code10 get the kernel code of each
// parameter (the read's when it failed, else the set's; 0 when all went well). With `nocheck`
// off nothing is called, the state is not applied and both codes are 0. Returns 0 when both codes
// are 0, else -1.
int apply_nocheck_parameters(Nocheck_Parameters* state, int* code12, int* code10);

// When the state is applied: sets 12 and 10 back to the values read (SEINTP) and clears the
// state; the codes as above. Otherwise nothing is called and both codes are 0. Returns 0 when
// both codes are 0, else -1.
int restore_nocheck_parameters(Nocheck_Parameters* state, int* code12, int* code10);
