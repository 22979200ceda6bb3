/*
 * Holds the one run-state object and restores its defaults by assignment.
 */
#include "nx/write/settings/nx_write_run.h"

Nx_Write_Run nx_write_run;

void reset_nx_write_run()
{
    nx_write_run = Nx_Write_Run{};
}
