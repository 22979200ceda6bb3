// The keyword passes of hosttov4's command line. Each word is offered to the passes A to E in
// turn; within a pass the run rows, the NX reading rows and the CATIA V4 output rows are tried in
// that order and the first row that matches applies.
#pragma once

#include "programs/common/keyword_rules.h"

enum Nxv4_Pass : int { NXV4_PASS_A, NXV4_PASS_B, NXV4_PASS_C, NXV4_PASS_D, NXV4_PASS_E };
constexpr int NXV4_PASS_COUNT = 5;

// The parse under way is the add-in's CATIA V4 option set, which leaves a few words out; set
// by the parser for each parse, before any row runs (the resets below leave it alone).
extern bool nxv4_addin_variant;

// The main routine's mask file name buffer, as large as the other programs' (MASK_NAME_SIZE).
constexpr int NXV4_MASK_NAME_SIZE = 1024;

// The progress channel rows every program shares (pass B).
Keyword_Table_View nxv4_channel_rows();

// hosttov4 keeps no Shared_Options: every setting lives in its reader's, writer's or the run's
// home, so the cursor's `shared` is null and no row may use it.

// The rows each unit gives a pass (an empty view when it gives none).
Keyword_Table_View nxv4_run_rows(Nxv4_Pass pass);
Keyword_Table_View nxv4_reading_rows(Nxv4_Pass pass);
Keyword_Table_View nxv4_output_rows(Nxv4_Pass pass);

// Every setting of a unit back at its default, before each parse.
void reset_nxv4_run_settings();
void reset_nxv4_reading_settings();
void reset_nxv4_output_settings();
// After the keyword loop: what a unit settles once all words are seen.
void finish_nxv4_reading_settings();
void finish_nxv4_output_settings();
