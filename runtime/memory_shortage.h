// The run's memory-shortage flag: set when a writer could not get the memory its validation
// properties need, so that the run knows those checks were left out.
#pragma once

// 0 at the start of the process; 1 once memory ran short.
extern int memory_shortage_flag;
