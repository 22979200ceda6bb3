// What the CATIA V4 programs' options start after the end-of-read list of entities.
#pragma once

struct GCO_Block;
struct Shared_Options;

// The analysis (option analyse), then the steps of the other options; a step
// this build cannot make is reported as an error of the run.
void run_summary_followups(Shared_Options& options, GCO_Block* block, int* count);
