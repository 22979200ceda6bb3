// The GD&T writers the GD&T pass calls: a feature control frame, a size tolerance, a datum
// identifier, each made NX GD&T on the faces the annotation names, or the annotation made a
// plain one on its faces (its relations turned into face datums) when it cannot be.
#pragma once

struct GCO_Data;

// The frame(s) of the "gdt" annotation ids[index] from text line *text_line (counted from 1) on;
// *frame_row and *text_line name the last frame consumed on return. 0, or -1 when the
// annotation fell back to a plain one.
int create_fcf_ug(GCO_Data* slots, int count, int* ids, int index, int* frame_row, int* text_line);
// The size symbol of the annotation ids[index] as an NX size tolerance. 0.
int create_size_tolerance_ug(GCO_Data* slots, int count, int* ids, int index);
// The datum identifier of a datum feature annotation (written once: its tg_id keeps the tag):
// the tag, or -1.
int create_datum_identifier_ug(GCO_Data* slots, int count, int id);
