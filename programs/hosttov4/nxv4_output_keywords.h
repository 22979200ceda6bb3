// The CATIA V4 output rows of hosttov4's keyword passes (pass D: the model's form and tolerances;
// pass E: the output, solids, displays, drafting and texts). Their settings belong to the CATIA V4
// writer and its write driver, whose own keyword functions set them; this unit adds what the
// program takes differently (and the add-in's variant, nxv4_keywords.h) and the drafting mode
// both legs read.
#pragma once

// The drafting mode (-1 not given, 0 none, 1 one named draft, 2 all drafts): the read leg reads
// the read-back's `draft`, the write leg `catia_write_settings.drafting_mode`; both take it here.
void set_nxv4_drafting_mode(int mode);
// The mode given so far by either leg's keyword (-1 when neither gave one), given to both.
int settle_nxv4_drafting_mode();
