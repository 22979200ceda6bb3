/*
 * Passes the command line to hosttov4_main and returns its result as the exit status.
 */
#include "programs/hosttov4/nxv4_run.h"

int main(int argc, char** argv)
{
    return hosttov4_main(argc, argv);
}
