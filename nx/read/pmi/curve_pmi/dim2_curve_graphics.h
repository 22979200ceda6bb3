// NX curves drawn into the graphics of a dimension2 record, in two forms: in the plane of the
// record's first text (line and arc graphics, x and y of T x p where T is the transpose of text
// 0's orient; no origin subtracted) or as pcurve entities of the model that pcurve graphics
// reference by gco id (header usage 'g'). Graphics are appended (font 1, density 1, width -1.0,
// visible, no symbols); nothing else of an existing record changes. The custom symbol, centre line
// and region readers draw with them.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// Whether gco id lies inside the block the part reader sized (nx_reader_state.initial_capacity):
// the readers here never grow it. When not: "ERROR : No room in the entity block for %s (gco id
// %d)\n" with the routine's name, the read status set, false.
bool curve_pmi_slot_in_block(int gco_id, const char* routine);

// --- the plane form
// An NX line (NX type 3), arc (5) or spline (9) by its type; 0 and nothing added for another
// type. -1 after "ERROR: Can't add line to dim2 - no text (orient)\n" without text 0 (any type).
// Otherwise the adder's answer.
int add_curve_to_dim2(GCO_Dimension2* record, tag_t curve, int type, int subtype);
// A line graphic from start to end in the plane, its colour the line's NX colour as RGB (0 when
// its display cannot be asked). 0; -1 without text 0 ("ERROR: Can't add line to dim2 - no text
// (orient)\n") or when NX cannot give the line.
int add_line_to_dim2(tag_t line, GCO_Dimension2* record);
// An arc graphic: its centre in the plane, its radius and NX's start and end angles; centre and
// radius scaled from the part's units to the model's (1/25.4 for a metric part into an inch
// model, 25.4 the other way; lines are not scaled). 0; -1 without text 0 ("ERROR: Can't add arc
// to dim2 - no text (orient)\n"), or when NX cannot give the arc or its matrix.
int add_arc_to_dim2(tag_t arc, GCO_Dimension2* record);
// The sketch's straight pieces as line graphics (each one-segment two-point string, or each
// two-point segment of a string whose first segment has two points), colours by their COLOUR
// attributes; other geometry reported and passed over. The last NX status; -1 without text 0
// ("ERROR: Can't add sketch to dim2 - no text (orient)\n").
int add_sketch_to_dim2(tag_t sketch, GCO_Dimension2* record);
// A new dimension2 of dim_type 17 (sub_type 99 for PMI read modes 1 and 3, else 0) in the common
// plane of count curve entities of a temporary block (he_id each curve's NX tag): text 0 from
// the region's plane origin, orient the plane's axes orthonormalised, origin T x the first curve's
// start; each curve drawn by add_curve_to_dim2. Stored in slots[*gco_id] (he_id the region, header
// with its layer, usage 'n'), *record set and *gco_id advanced: the region's display status.
// 0, *record null, nothing stored, when the curves do not lie in one plane within 0.01 mm or no
// plane can be formed (also when a curve cannot be sampled); -1, nothing stored, when memory
// runs out, no first text can be made for the region, or slot *gco_id lies outside the block or
// is in use (an error line).
int make_planar_dim2_from_curves(tag_t region, GCO_Data* curves, int count, GCO_Dimension2** record,
                                 GCO_Data* slots, int* gco_id);

// --- the pcurve form (*gco_id names the last slot in use on entry and exit but where said)
// The curve as a pcurve entity at *gco_id + 1 and a pcurve graphic (type 2) referencing it in
// its COLOUR attribute's colour (0 without); *gco_id then names it. A spline, read as a pcurve
// already, is kept as it is. 0 when a graphic was added; negative, no entity left and *gco_id as
// it was, otherwise (also when slot *gco_id + 1 is past the block or in use: an error line).
int add_curve_pcurves_data_to_dim2(tag_t curve, GCO_Dimension2* record, GCO_Data* slots,
                                   int* gco_id);
// Each of the sketch's curves that is or becomes a pcurve copied into the model into the first
// free slot from *gco_id on (a slot with a header, or with an he_id of 0 or more, is in use:
// datum target points keep a negative he_id), with a pcurve graphic (type 2) referencing it;
// *gco_id names the last one copied. Past the block nothing is stored (the room check's line).
// The last status; -1 without text 0 ("ERROR: Can't add sketch to dim2 - no text (orient)\n").
int add_sketch_pcurves_to_dim2(tag_t sketch, GCO_Dimension2* record, GCO_Data* slots, int* gco_id);
// Each segment of the polyline (count points, x y z each) as a pcurve entity from slot *gco_id
// on, each referenced by a pcurve graphic of type -1 in the colour of the record's first graphic
// (else text 0's first sub-text's, else 0); *gco_id ends one past the last slot stored. Fewer than
// two points add nothing; at the end of the block (or a slot in use) the rest is dropped after
// an error line. 0.
int add_polyline_pcurves_to_dim2(GCO_Data* slots, int* gco_id, GCO_Dimension2* record,
                                 const double* points, int count);
