// Tallowmere.cmd, the double of the installation's configuration manager: the dialogs start it
// to show the configurations of a translator ("-display" and the translator id) and wait for its
// end, relying on nothing else. It records its arguments and ends with 0.
#include "tools/doubles/double_env.h"

int main(int argc, char** argv)
{
    // A log that cannot be written is told on standard error; the end is still the manager's.
    log_double_arguments(TALLOWMERE_ARGS_LOG_VAR, argc, argv);
    return 0;
}
