// NX points, lines, arcs, conics and splines as neutral records, and the builders other readers
// use for the same records from plain values. A reader fills only the slot's entity record: no
// header, no he_id, the counter untouched; its caller finishes the slot.
#pragma once

#include "nx/read/reader_state.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Readers of one NX object into the slot's entity record: 0, or -1 when NX cannot give the data
// ("Error %d asking ... - %s \n", read status 1; the spline reader reports its own line and
// leaves the read status) or the record cannot be made. The slot is untouched on -1.
int get_point_data(tag_t tag, GCO_Data* slot);
int get_line_data(tag_t tag, GCO_Data* slot);
int get_arc_data(tag_t tag, GCO_Data* slot);
int get_conic_data(tag_t tag, GCO_Data* slot);
int get_spline_data(tag_t tag, GCO_Data* slot);
// An NX line, arc, conic or spline by its NX type into the slot's entity record: that reader's
// result, with *entity_type its ZID type (string, conic, conic, pcurve) when it succeeds. -1 after
// "Error - unsupported curve type %d\n" (error channel) for another type.
int get_curve_data(tag_t tag, GCO_Data* slot, int* entity_type);

// A two-point string; 0, or -1 when no record results.
int dr_ug_line(const double start[3], const double end[3], void** record);
// A circular arc: vertex the centre, hmajor the radius, orient the transpose of NX's matrix (its
// rows become orient's columns); 0 or -1.
int dr_ug_arc(double start_angle, double end_angle, const double centre[3], double radius,
              const double matrix[9], void** record);
// A pcurve from NX spline data: n poles of four values (x·w, y·w, z·w, w), n + order knots. 0;
// -1 no memory; -2 the pcurve could not be made; -3 trimming failed.
int dr_ug_bcurve(int num_poles, int order, double start, double end, const double* knots,
                 const double* poles, void** record);

// Replaces a conic or string of the block by an equal pcurve: 1 replaced, 0 left as it was (another
// type, or a conic the exact conversion refuses), -1 a retired slot or one without header.
int convert_curve_to_pcurve(GCO_Data* slots, int gco_id);
