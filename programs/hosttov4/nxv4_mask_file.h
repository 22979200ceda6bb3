// The mask file of hosttov4: lines that switch kinds of entity, layers, drafting and the reading
// of hidden entities on or off. A line is a state word (its first letters "ON" or "on", "OFF" or
// "off") and a key matched by its leading letters in upper or in lower case: ALL (alone, or with
// ENT, LAY or DRA), LAY with a list of layers and ranges, a kind (POI, LIN, ARC, CON, CUR, SUR,
// FAC, SOL, BREP, DIM, TEXT, AXI), NOSHOW, or DRA (alone: all drafts; with a name: that draft).
// Later lines override earlier ones. The masks are the NX reader's (catia4/read/driver_settings.h
// and noshow_option); the CATIA V4 writer is handed the same states.
#pragma once

// The one draft to translate, from a line ON DRAW <name>, is the read-back's draft_name (drafting
// mode DRAFT_NAMED), held whole whatever its length.

// Every kind and layer on and hidden entities not read, then the file's lines. An empty path: no
// mask file (the mask-file-given flag off), 0. A file that cannot be opened: "    Mask file
// defined - cannot be opened => %s\n" on standard output, -1, every mask on and the flag as it
// was. Otherwise the flag on and 0.
int read_mask_file_on_off(const char* path);

// Applies one line (its line end, LF or CR LF, allowed) to the masks.
void apply_nxv4_mask_line(const char* line);
