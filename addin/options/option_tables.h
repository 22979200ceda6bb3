// The add-in's tables "Print of Selected and Default Options", one per option
// set, written on the options channel of the progress file after the parse and
// the mask file. They share one frame and one body of rows (the shared
// keywords and the mask) and differ in a tail for the set's own keywords.
#pragma once

void print_nx_to_cadds_options(const char* mask_file_path);
void print_nx_to_3dpdf_options(const char* mask_file_path);
void print_nx_to_catia5_options(const char* mask_file_path);
void print_nx_to_gco_options(const char* mask_file_path);

// The body alone: the mask row through the jt_read_diags row, from the NX
// reading settings. The NX to CATIA V4 table prints it too. With 3D views not
// read it switches exploded-view reading off, the one setting a table changes. The one draft
// processed is one_draft_name when the caller keeps it (hosttov4's mask file), else the CATIA V4
// reader's first draft while one draft is read.
void print_nx_reading_option_rows(const char* mask_file_path, const char* one_draft_name = nullptr);
