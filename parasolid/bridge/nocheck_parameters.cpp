/*
 * Switches two kernel parameters for the time geometry is attached and puts the old values back,
 * carrying them between the two calls in the caller's Nocheck_Parameters. Apply has to run first,
 * since restore trusts the applied flag that apply writes in every case.
 */
#include "parasolid/bridge/nocheck_parameters.h"

#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"

namespace {

constexpr int PARAMETER_12 = KI_param_attach_lenient;
constexpr int PARAMETER_10 = KI_param_self_int_check;

int read_parameter(int parameter, int* value)
{
    int ifail = 0;
    return ps_call(OUINTP, &parameter, value, &ifail);
}

int set_parameter(int parameter, int value)
{
    int ifail = 0;
    return ps_call(SEINTP, &parameter, &value, &ifail);
}

int both_or_fail(int code12, int code10)
{
    return code12 == 0 && code10 == 0 ? 0 : -1;
}

} // namespace

int apply_nocheck_parameters(Nocheck_Parameters* state, int* code12, int* code10)
{
    state->applied = false;
    *code12 = 0;
    *code10 = 0;
    if (!nocheck) return 0;

    // Read both first: nothing is switched unless both old values are known to be put back.
    *code12 = read_parameter(PARAMETER_12, &state->saved12);
    *code10 = read_parameter(PARAMETER_10, &state->saved10);
    if (*code12 != 0 || *code10 != 0) return -1;

    // Set before the two writes: if one of them fails, restore still puts both parameters back.
    state->applied = true;
    *code12 = set_parameter(PARAMETER_12, NOCHECK_ATTACH_LENIENT);
    *code10 = set_parameter(PARAMETER_10, NOCHECK_SELF_INT_CHECK);
    return both_or_fail(*code12, *code10);
}

int restore_nocheck_parameters(Nocheck_Parameters* state, int* code12, int* code10)
{
    *code12 = 0;
    *code10 = 0;
    if (!state->applied) return 0;
    // Cleared before the writes, so a second restore makes no kernel call, even after a failed
    // one.
    state->applied = false;
    *code12 = set_parameter(PARAMETER_12, state->saved12);
    *code10 = set_parameter(PARAMETER_10, state->saved10);
    return both_or_fail(*code12, *code10);
}
