/*
 * Hands the command line to v4tohost_main and returns its result as the exit code.
 */
#include "programs/v4tohost/host_run.h"

int main(int argc, char** argv)
{
    return v4tohost_main(argc, argv);
}
