// The rows of the table of selected and default options that both programs writing CATIA V4
// (neutraltov4 and hosttov4) print after their reading rows: facetting, file type and model form,
// displays, solids, routed geometry and drafting, from force_cont to the NOSHOW file. They read the
// CATIA V4 writer's settings and the faceting's, and bring the drafting point, line and curve types
// back into the range the writer takes (an unknown type is shown as such and becomes 0), whether or
// not the options channel is on.
#pragma once

void print_catia_output_option_rows();
