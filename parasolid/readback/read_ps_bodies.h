// The read-back driver: one kernel body into ZID slots after the caller's last one. The body's
// product label is reported, the body optionally checked and merged, then each region read: per
// group of shells a brep solid or open solid, per sheet shell an open solid, a wire body's curves,
// a minimum body's point; with surf_check on the new faces are checked against the kernel's.
#pragma once

#include "gco/store/gco_block.h"

// The MERGEN status when MERGEN did not run.
constexpr int MERGEN_NOT_RUN = 1;

// The body (a kernel tag) into the slots from *num_ents on; block->max_ents is the capacity the
// readers keep to. *mergen_status: MERGEN_NOT_RUN, or MERGEN's code (0 merged, 48 nothing to
// merge). 0 when the body was read; -1 when its type, its regions or a region's sense or shells
// cannot be enquired (the slots already added stay); else the status of the last reader. A
// status other than 0 sets the read status. A group or sheet shell that fails is read again
// face by face; the solids its failed reading made (the body's breps, the open solids of faces
// read alone) then get he_id -1 with what they use, so that no face is kept twice.
int read_ps_bodies(int body, GCO_Block* block, int* num_ents, int* mergen_status);

// The kernel check of the body before it is read: its faults reported one by one (error
// channel), the read status set on a fault or a failed check.
void check_ps_body_before_read(int body);

// The one- and two-face open solids (and brep solids) of the slots first .. end - 1 gathered
// into the first of them, the others left with he_id -1; solids with more faces, or more than
// one shell, are left as they are.
void regroup_liteprep_open_solids(GCO_Data* slots, int first, int end);
