// hosttov4's table "Print of Selected and Default Options", printed on the options channel after
// the options and the mask file are read and before the read leg opens. The add-in prints its
// CATIA V4 option table with it too.
#pragma once

// The NX reading rows (mask through jt_read_diags) and the CATIA V4 output rows (force_cont
// through the NOSHOW file). Whatever the channels, it turns exploded-view reading off when 3D views
// are not read, and an unknown drafting point, line or curve type back to 0.
void print_nx_to_catia_options(const char* mask_file_path);
