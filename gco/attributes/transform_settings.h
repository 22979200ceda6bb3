// Options and environment switches of the model transforms, kept in their own keyword table.
#pragma once

// The surface check switch ("surf_check", "surf_chck", "surf_check_file"): the FACET_POINT
// points stored on surfaces and faces travel with them. 0 or 1; off by default.
extern int surf_check;
// KW_TGROUP_OFF set: brep and open solids inside groups keep their usage mark, so the block
// transforms leave them where they are.
extern int tgroup_off;
// KW_SCALE_FSOL set: facetted solids get their point entries scaled once more after their
// transform.
extern int scale_fsol;

void reset_transform_settings();
void apply_transform_environment();
// 1 for "surf_check" and "surf_chck". "surf_check_file" also switches the check on but gives 0,
// so that the table of the reader that takes its file name still sees the word.
int apply_transform_keyword(int word_count, char** words, int* position);
