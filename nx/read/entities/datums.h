// NX trace lines, datum axes, datum planes, B-surfaces and planes as neutral records. The
// trace-line, datum-axis and datum-plane readers complete their slots themselves (header, he_id,
// their own attributes) and advance the count; the surface readers fill only the slot's record.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The datum axis's attribute: CSYS_TYPE (GCO_ATTR_CSYS_TYPE_CODE) with the text "Axis".
constexpr const char* NX_READ_CSYS_TYPE_NAME = "CSYS_TYPE";
constexpr const char* NX_READ_AXIS_CSYS_TYPE = "Axis";
// The length of a datum axis NX gives neither a size nor a box for, in the part's units.
constexpr double NX_READ_DATUM_AXIS_DEFAULT_LENGTH = 100;
// The border lines of a datum plane, and the TAG texts of the lines and of a trace line.
constexpr int NX_READ_DATUM_PLANE_BORDER_LINES = 4;
constexpr const char* NX_READ_BORDER_LINE_TAG = "LINE_DATUM%d_%d"; // plane tag, line 1..4
constexpr const char* NX_READ_TRACE_LINE_TAG = "TRACE_LINE_%d";    // trace line tag
// The bounds of a B-surface read: poles in one direction, and in all (four doubles a pole).
constexpr int NX_READ_BSURF_POLES_MAX = 10000;
constexpr long long NX_READ_BSURF_TOTAL_POLES_MAX = 1000000;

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
// As get_datum_plane_data with slots 0..capacity-1 only: no room for the plane gives -1 and
// nothing; a border line without room ends the lines as a line that cannot be made does (its
// error, 0). get_datum_plane_data leaves the room to its caller (no bound).
int get_datum_plane_data_within(tag_t tag, GCO_Data* slots, int* count, int capacity);
// A B-surface (43) or plane (46) into the slot's record, with the ZID type (7 or 22), the type
// word ("bsurface", "plane"; at least 16 bytes) and the NX type; 0 or -1.
int read_surface_ug(tag_t tag, GCO_Data* slot, int* zid_type, char* type_word, int* nx_type);
int read_bsurface_ug(tag_t tag, GCO_Data* slot);
// Whether uf5464's counts may size the B-surface's buffers: each direction at least one pole, an
// order of at least 1 and no more than its poles, at most NX_READ_BSURF_POLES_MAX poles and
// NX_READ_BSURF_TOTAL_POLES_MAX in all. 0, or -1.
int check_bsurface_counts_ug(int poles_u, int poles_v, int order_u, int order_v);
