/*
 * Hands the command line to neutraltov4_main and returns its completion code.
 */
#include "programs/neutraltov4/kvn_run.h"

int main(int argc, char** argv)
{
    return neutraltov4_main(argc, argv);
}
