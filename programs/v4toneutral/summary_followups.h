// What v4toneutral's options start after the end-of-read list of entities.
#pragma once

struct GCO_Block;

// The analysis (option analyse), then the steps of the other options; a step
// this build cannot make is reported as an error of the run.
void run_summary_followups(GCO_Block* block, int* count);
