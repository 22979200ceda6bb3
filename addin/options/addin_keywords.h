// The keyword groups of the add-in's option sets. The loop tests the word at
// the position against each group in turn; a row that consumes a value moves
// the position onto it, and the groups that follow test that word. Within a
// group the first matching row wins.
#pragma once

#include "addin/options/option_cursor.h"

// Shared by every set: group 1 (run, files, messages, units and most
// value-taking reading keywords, case-sensitive), group 2 (the progress
// switches, then the read switches of addin_group2), group 3 and group 4 up to
// jt_read_diags.
extern const Keyword_Group addin_group1;
extern const Keyword_Group addin_group2;
extern const Keyword_Group addin_group3;
extern const Keyword_Group addin_group4;

// The progress switches that open group 2 (the neutral set tests them again).
extern const Keyword_Group progress_switch_group;

// The sets' own keywords: CADDS; the neutral-file words of the CATIA V5 and
// neutral sets (form, facet preparation and forced units, then force,
// tolerances and diagnostics); 3D PDF.
extern const Keyword_Group cadds_group;
extern const Keyword_Group neutral_form_group;
extern const Keyword_Group neutral_facet_group;
extern const Keyword_Group pdf3d_group;
