/*
 * Defines the process-wide memory-shortage flag, which starts out clear.
 */
#include "runtime/memory_shortage.h"

int memory_shortage_flag = 0;
