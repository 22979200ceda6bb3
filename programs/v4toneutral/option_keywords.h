// The keyword tables of v4toneutral's option parser. Each argument is tested
// in two stages: the option keywords (the rows whose settings the CATIA V4
// reader keeps, then the tables both programs share), then (on the word the
// first stage ended on: the keyword itself or the last value it took) the
// progress-channel and reader keywords.
#pragma once

#include "programs/common/keyword_rules.h"

// 1 when the word at the cursor was an option keyword of the stage.
int apply_stage_one_keyword(Option_Cursor& c);
int apply_stage_two_keyword(Option_Cursor& c);

// The n-th table of each stage: stage 1 the reader's rows, then names,
// numbers, switches; stage 2 progress channels, reader keywords.
Keyword_Table_View stage_one_keyword_table(int n);
Keyword_Table_View stage_two_keyword_table(int n);
