// NX trace lines, datum axes, datum planes, B-surfaces and planes as neutral records. The
// trace-line, datum-axis and datum-plane readers complete their slots themselves (header, he_id,
// their own attributes) and advance the count; the surface readers fill only the slot's record.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// A spline trace line as one pcurve with COLOUR and TAG "TRACE_LINE_%d"; -1 for a shape that is
// no spline (nothing added). The layer is not used.
int read_traceline_ug(tag_t tag, int layer, GCO_Data* slots, int* count);
int get_traceline_data(tag_t tag, GCO_Data* slots, int* count);
// A stand-alone datum axis as a two-point string on the caller's layer with CSYS_TYPE "Axis":
// 0, the bounding box's status when neither size nor box could be had (100 long then), -1 or
// NX's status when the axis is not read.
int read_datum_axis_ug(tag_t tag, int layer, GCO_Data* slots, int* count);
// A datum plane as a plane (type 22) and, with PMI mode 1 and the border option, four border
// lines; 0, or -1 when the plane record cannot be built. The layer is not used.
int read_datum_plane_ug(tag_t tag, int layer, GCO_Data* slots, int* count);
int get_datum_plane_data(tag_t tag, GCO_Data* slots, int* count);
// A B-surface (43) or plane (46) into the slot's record, with the ZID type (7 or 22), the type
// word ("bsurface", "plane"; at least 16 bytes) and the NX type; 0 or -1.
int read_surface_ug(tag_t tag, GCO_Data* slot, int* zid_type, char* type_word, int* nx_type);
int read_bsurface_ug(tag_t tag, GCO_Data* slot);
int ask_plane_data_ug(tag_t tag, GCO_Data* slot);
