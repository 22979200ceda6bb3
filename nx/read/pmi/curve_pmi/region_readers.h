// The region readers: an NX PMI region of each kind into the neutral model from slots[*gco_id]
// on, *gco_id advanced past what they add. The curve entities of a region take the ids from the
// first gco id up (boundary curves, then hatch curves, in NX's order; a curve that cannot be read
// leaves no gap); a region record takes the id after them (header with the region's layer, or
// the slot before's when NX cannot give it; he_id the region's tag; dumped with the dimension
// diagnostics). Each answers -1 for a region of another kind or an object that is no region (its
// error line, nothing added), else the status of its last NX call or curve read. No slot past the
// block the part reader sized is taken (curve_pmi_slot_in_block: one error line, the read status
// set, nothing stored past it). An exception ends the reader (written on standard output, the
// read status set); what it added stays, a record not yet stored goes, its builder is ended.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Kind 3. PMI pcurves on: the curves as pcurve entities (SET "CYLINDRICAL_REGION_<first id>",
// usage 'g') and a dimension2 of dim_type 17 drawing them (sub_type 99 for PMI read modes 1 and
// 3, else 0; colour the first curve's COLOUR attribute's). Off: the curves as they are with their
// SET attribute, no record.
int get_cylindrical_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
// Kind 4, PMI pcurves off: a planar record (make_planar_dim2_from_curves) when every curve is a
// line (within 0.01 mm, or 0.1 mm) or an arc (within 0.01 mm) and they lie in one plane, else the
// curves copied as plain entities (SET "ARBITRARY_REGION_<first id>"). The curves are read into
// a temporary block first, whose entities are removed whatever the outcome.
int get_arbitrary_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
// Kind 4, PMI pcurves on: as the cylindrical reader's pcurve form (SET "ARBITRARY_REGION_...");
// -1 for a region without curves.
int get_arbitrary_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id);
// Any other kind, PMI pcurves off: a dimension2 of dim_type 17 in the region's annotation plane
// (orient its orientation's transpose, origin the orientation times the builder's origin point or
// the annotation origin; without a model plane the placement its plane origin's text has) whose
// graphics are its lines, arcs and splines; nothing stored when it draws none.
int get_planar_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
// Kinds 0, 1 and 2, PMI pcurves on: as the cylindrical reader's pcurve form (SET
// "RECTANGULAR_REGION_..."); -1 for a region without curves.
int get_rectangular_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id);
