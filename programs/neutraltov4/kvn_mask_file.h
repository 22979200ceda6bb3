// The mask file of neutraltov4: which kinds of entity and which layers the
// CATIA V4 writer takes, and whether drawings are written. Each line holds a
// state word (ON..., OFF..., or RD_FACE..., which does nothing) and a key,
// both compared by their first letters in capitals: ALL (with ENT, LAY or DRA
// after it, or alone for kinds and layers together), LAY with a list of layers
// and ranges, or a kind (POI, LIN, ARC, CON, CUR, CSG, SUR, FAC, AXIS, SKIN,
// PIPE, BREP, ISOL, SOL, DIM, TEX). Later lines override earlier ones.
#pragma once

// Sets every kind (entries 0 to 32 of the writer's entity mask) and every
// layer on, then applies the file. An empty path: no mask file (the writer
// ignores the masks), 0. A file that cannot be opened: "    Mask file defined
// - cannot be opened => %s\n" on the screen, -1, every kind and layer on and
// no mask file. Otherwise the masks are the file's, 0.
int read_mask_file_abbreviated(const char* path);

// Applies one line (without its line end) to the writer's masks.
void apply_kvn_mask_line(const char* line);
