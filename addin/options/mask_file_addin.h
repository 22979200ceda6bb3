// The add-in's own mask file: a line a state word (ON/on, OFF/off) and a key
// (ALL, LAY, POI, LIN, ARC, CON, CUR, SUR, FAC, SOL, CSG, NOSHOW, AXI, by their
// first three letters, six for NOSHOW, in upper or in lower case). It fills the
// readers' entity and layer masks and the no-show switch; the CADDS and 3D PDF
// exports read it, the other sets use the CATIA V4 program's form.
#pragma once

// 0 when no name was given (every mask on, the mask-file-given flag 0) or the
// file was read (flag 1); -1 when it cannot be opened ("    Mask file defined -
// cannot be opened => <name>\n" on the standard output), every mask then on.
int read_mask_file_addin(const char* mask_file_path);
