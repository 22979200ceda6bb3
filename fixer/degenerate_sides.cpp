/*
 * Answers -1 to both operations, reading none of the arguments.
 */
#include "fixer/degenerate_sides.h"

int process_degenerate_u_sides(int, GCO_Face*, GCO_Block*, int*)
{
    return -1;
}

int process_degenerate_v_sides(int, GCO_Face*, GCO_Block*, int*)
{
    return -1;
}
