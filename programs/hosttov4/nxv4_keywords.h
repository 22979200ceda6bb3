// The keyword passes of hosttov4's command line. Each word is offered to the passes A to E in
// turn; within a pass the run rows, the NX reading rows and the CATIA V4 output rows are tried in
// that order and the first row that matches applies.
#pragma once

#include "programs/common/keyword_rules.h"

enum Nxv4_Pass : int { NXV4_PASS_A, NXV4_PASS_B, NXV4_PASS_C, NXV4_PASS_D, NXV4_PASS_E };

// The rows each unit gives a pass (an empty view when it gives none).
Keyword_Table_View nxv4_run_rows(Nxv4_Pass pass);
Keyword_Table_View nxv4_reading_rows(Nxv4_Pass pass);
Keyword_Table_View nxv4_output_rows(Nxv4_Pass pass);

// Every setting of a unit back at its default, before each parse.
void reset_nxv4_reading_settings();
void reset_nxv4_output_settings();
// After the keyword loop: what a unit settles once all words are seen.
void finish_nxv4_reading_settings();
void finish_nxv4_output_settings();
