// The steps of put_UG_gco_block, in the files that hold them: the set-up before NX starts, the
// preparation passes of the output range, the entity passes under the error budget, and the
// finish with the clean-up and the final report. Shared by those files only.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;
struct GCO_Data;

// One write of the driver: the part, the output range, the count of view copies appended for
// shared view numbers, the last pass and NX statuses, the error budget.
struct Driver_Run {
    const char* part_name = "";
    GCO_Block* block = nullptr;
    int start = 0, end = 0; // the output range, end exclusive
    int extra = 0;
    int pass_status = 0; // the status the last budgeted pass kept (non-zero: a pass failed)
    int nx_status = 0;   // the last NX status checked
    tag_t part = NULL_TAG;
    bool range_has_dittos = false;
    bool debug = false;
};

// The labels of the budget checks.
constexpr const char* BUDGET_LEAF_GEOM = "LEAF_GEOM";
constexpr const char* BUDGET_CSG = "CSG";
constexpr const char* BUDGET_DITTO = "DITTO";
constexpr const char* BUDGET_EXTRA = "EXTRA";
constexpr const char* BUDGET_DWGS = "DWGS";
constexpr const char* BUDGET_DRAW = "DRAW";
constexpr const char* BUDGET_DIMS = "DIMS";

// "<ERROR-<label>> - Max number of errors (%d) encountered - aborting\n" on the error channel.
void print_budget_spent(const char* label);
// True when the budget is spent (with the line under KWL_DEBUG).
bool budget_spent_check(const Driver_Run& run, const char* label);

// A walk over gco ids under the error budget: before each id the walk stops once the count has
// reached max_nerr; a failure of the id before is counted first.
struct Budgeted_Pass {
    int kept = 0; // the status of the last handled id
    bool any = false;

    // False when the walk stops here.
    bool admit();
    void handled(int status)
    {
        kept = status;
        any = true;
    }
    // A pass that handled an id leaves its kept status as the run's pass status.
    void close(Driver_Run& run) const
    {
        if (any) run.pass_status = kept;
    }
};

// Steps 1 to 20: the switches, the environment, the drafting set-up, the mapping files and the
// model's preparation. False when the write ends here (JT output: *result is its result).
bool set_up_before_nx(Driver_Run& run, int* result);
// Step 37: the three dimension colours of qex.
void set_dimension_colours();

// Steps 29 to 33: empty-part details, leaf geometry, scaled macros and details. 0, 1 to go to the
// clean-up, -1 to return -1 at once.
int prepare_dittos(Driver_Run& run);

// Steps 39 to 52: expressions, part attributes and the entity passes. False to go to the
// clean-up.
bool write_entities(Driver_Run& run);

// Steps 53 to 66: the occurrences, the visibility, tolerance, instance colours, layer status, the
// saves and the display state.
void finish_part(Driver_Run& run);
// Steps 67 to 74: the clean-up and the final report; the status to return.
int clean_up(Driver_Run& run);

// Whether a slot holds an entity of the type (he_id not negative).
bool slot_is(const GCO_Data& slot, int type);
