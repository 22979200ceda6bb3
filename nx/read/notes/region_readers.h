// The region readers: an NX PMI region of each kind into the neutral model, as complete entities
// from slots[*gco_id] on, *gco_id advanced past them. Until they are built each reads nothing,
// writes "ERROR : <reader> not available - NX tag %d not read\n", sets the read status and
// answers -1 (region_readers.cpp).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// A cylindrical region, with PMI pcurves on or off.
int get_cylindrical_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
// An arbitrary region: with PMI pcurves off as lines in its plane, on as a record of pcurves.
int get_arbitrary_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
int get_arbitrary_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id);
// Any other region: with PMI pcurves off as a planar record, on as a record of pcurves.
int get_planar_region_data(tag_t tag, GCO_Data* slots, int* gco_id);
int get_rectangular_region_data_pcurves(tag_t tag, GCO_Data* slots, int* gco_id);
