/*
 * Hands the command line to v4toneutral_main and returns its result as the exit code.
 */
#include "programs/v4toneutral/neutral_run.h"

int main(int argc, char** argv)
{
    return v4toneutral_main(argc, argv);
}
